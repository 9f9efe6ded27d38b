// The calculator control and its editor: keys by mouse (press, drag off and back, release, grayed
// memory keys, hot keys per painter), by keyboard (one action per held key, Backspace repeating,
// the focused "=" look), sizing and the automatic font, handlers freeing the control; the editor's
// typing filter, number formats, precision, the popup (200 + 10 % by mouse, QuickClose, "Error",
// the reset at every opening), paste; reference images of the control in five looks and of the
// editor open.

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "DropDownTestUtil.h"
#include "platform/gdi/Blit.h"
#include "platform/gdi/DC.h"
#include "platform/rtl/FormatSettings.h"
#include "platform/rtl/Variants.h"
#include "platform/win/ScreenReference.h"
#include "platform/win/Windows.h"
#include "ui/editorset/cxButtons.h"
#include "ui/editorset/cxCalc.h"
#include "ui/foundation/cxLookAndFeels.h"

namespace {

// A calculator with a display of its own and a look and feel for its keys.
class TDisplayCalculator : public TcxCustomCalculator {
public:
  explicit TDisplayCalculator(TComponent* AOwner) : TcxCustomCalculator(AOwner), Look(std::make_unique<TcxLookAndFeel>(nullptr)) {}
  String GetDisplayText() override { return Display; }
  void SetDisplayText(const String& Value) override { Display = Value; }
  TcxLookAndFeelPainterClass GetPainter() const override { return GetButtonPainter(Look.get()); }
  String Display = "0";
  std::unique_ptr<TcxLookAndFeel> Look;
};

class TPrecisionProvider : public TcxCustomEditDefaultValuesProvider {
public:
  int GetDefaultPrecision() override { return 10; }
};

class CalcControlTest : public ddtest::DropDownTest {
protected:
  void SetUp() override {
    DropDownTest::SetUp();
    TFormatSettings S = NeutralFormatSettings();
    S.DecimalSeparator = '.';
    S.ThousandSeparator = ',';
    S.CurrencyString = "$";
    FSettings = std::make_unique<TFormatSettingsScope>(S);
  }
  void TearDown() override {
    DropDownTest::TearDown();
    FSettings.reset();
  }
  TForm* EnsureForm() {
    if (!Form) {
      Form = MakeForm(0, 0, 560, 420);
      Form->SetBorderStyle(bsNone);
      Form->Font()->SetName("Tahoma");
      Form->Font()->SetHeight(-11);
      Form->Show();
    }
    return Form;
  }
  TDisplayCalculator* MakeCalculator(int AX = 10, int AY = 10) {
    auto* C = new TDisplayCalculator(EnsureForm());
    C->SetParent(Form);
    C->SetLeft(AX);
    C->SetTop(AY);
    C->HandleNeeded();
    Pump();
    return C;
  }
  TcxCalcEdit* MakeCalcEdit(int AX = 10, int AY = 10, int AWidth = 121) {
    auto* E = new TcxCalcEdit(EnsureForm());
    E->SetParent(Form);
    E->SetBounds(AX, AY, AWidth, 21);
    Watch(E);
    Pump();
    return E;
  }
  static TPoint Middle(const TRect& R) { return TPoint{(R.left + R.right) / 2, (R.top + R.bottom) / 2}; }
  void MoveTo(TControl* C, const TPoint& P) {
    const TPoint S = C->ClientToScreen(P);
    InjectMouseMove(S.x, S.y);
    Pump();
  }
  void PressOn(TcxCustomCalculator* C, int AButton) {
    MoveTo(C, Middle(C->ButtonRect(AButton)));
    InjectMouseButton(0, true);
    Pump();
  }
  void Release() {
    InjectMouseButton(0, false);
    Pump();
  }
  void ClickOn(TcxCustomCalculator* C, int AButton) {
    PressOn(C, AButton);
    Release();
  }
  static void SetClipboard(const std::string& AText) {
    ASSERT_TRUE(OpenClipboard(nullptr));
    EmptyClipboard();
    SetClipboardText(AText);
    CloseClipboard();
  }
  std::unique_ptr<TFormatSettingsScope> FSettings;
};

// ---- Mouse ---------------------------------------------------------------------------------------------------

TEST_F(CalcControlTest, PressDragAndRelease) {
  TDisplayCalculator* C = MakeCalculator();
  const int Seven = cbNum0 + 7;
  PressOn(C, Seven);
  EXPECT_TRUE(C->Tracking());
  EXPECT_EQ(C->DownButton(), Seven);
  EXPECT_EQ(C->ButtonState(Seven), cxbsPressed);
  EXPECT_EQ(C->Display, "0");  // nothing acts before the release
  MoveTo(C, Middle(C->ButtonRect(cbNum0 + 8)));
  EXPECT_EQ(C->ButtonState(Seven), cxbsNormal);
  EXPECT_EQ(C->ButtonState(cbNum0 + 8), cxbsNormal);
  MoveTo(C, Middle(C->ButtonRect(Seven)));
  EXPECT_EQ(C->ButtonState(Seven), cxbsPressed);
  Release();
  EXPECT_FALSE(C->Tracking());
  EXPECT_EQ(C->DownButton(), cbNone);
  EXPECT_EQ(C->Display, "7");
  // Released off the key: nothing acts.
  PressOn(C, cbNum0 + 8);
  MoveTo(C, TPoint{2, 2});
  Release();
  EXPECT_EQ(C->Display, "7");
  EXPECT_EQ(C->ButtonState(cbNum0 + 8), cxbsNormal);
  EXPECT_FALSE(C->Tracking());
}

TEST_F(CalcControlTest, MemoryKeysAreGrayedWhileTheMemoryHoldsZero) {
  TDisplayCalculator* C = MakeCalculator();
  for (int B : {cbMC, cbMR}) {
    EXPECT_TRUE(C->IsButtonGrayed(B));
    EXPECT_EQ(C->ButtonState(B), cxbsDisabled);
    PressOn(C, B);  // a grayed key is not pressed
    EXPECT_FALSE(C->Tracking());
    EXPECT_FALSE(C->IsButtonDown(B));
    Release();
  }
  ClickOn(C, cbNum0 + 5);
  ClickOn(C, cbMS);
  EXPECT_FALSE(C->IsButtonGrayed(cbMC));
  EXPECT_EQ(C->ButtonState(cbMR), cxbsNormal);
  ClickOn(C, cbClear);
  ClickOn(C, cbMR);
  EXPECT_EQ(C->Display, "5");
  ClickOn(C, cbMC);
  EXPECT_TRUE(C->IsButtonGrayed(cbMR));
  // Disabled, every key is drawn disabled.
  C->SetEnabled(false);
  EXPECT_EQ(C->ButtonState(cbNum0), cxbsDisabled);
}

TEST_F(CalcControlTest, HotKeysWhereThePainterTracksThem) {
  const struct {
    TcxLookAndFeelKind Kind;
    bool Native;
  } Looks[] = {{lfFlat, false}, {lfStandard, false}, {lfUltraFlat, false}, {lfOffice11, false}, {lfStandard, true}};
  for (const auto& L : Looks) {
    SetVisualStyles(L.Native);
    TDisplayCalculator* C = MakeCalculator();
    C->Look->SetKind(L.Kind);
    C->Look->SetNativeStyle(L.Native);
    const bool Tracks = C->GetPainter()->ButtonsTrackHot();
    MoveTo(C, Middle(C->ButtonRect(cbAdd)));
    EXPECT_EQ(C->HotButton(), Tracks ? cbAdd : cbNone) << int(L.Kind) << L.Native;
    EXPECT_EQ(C->ButtonState(cbAdd), Tracks ? cxbsHot : cxbsNormal);
    // The hot key pressed is drawn pressed.
    InjectMouseButton(0, true);
    Pump();
    EXPECT_EQ(C->ButtonState(cbAdd), cxbsPressed);
    Release();
    MoveTo(C, Middle(C->ButtonRect(cbSub)));
    EXPECT_EQ(C->HotButton(), Tracks ? cbSub : cbNone);
    MoveTo(Form, TPoint{Form->ClientWidth() - 2, Form->ClientHeight() - 2});
    EXPECT_EQ(C->HotButton(), cbNone);
    delete C;
    Pump();
  }
  SetVisualStyles(false);
}

TEST_F(CalcControlTest, AClickFocusesTheCalculatorAndTheEqualKeyShowsIt) {
  TDisplayCalculator* C = MakeCalculator();
  EXPECT_FALSE(C->Focused());
  EXPECT_EQ(C->ButtonState(cbEqual), cxbsNormal);
  ClickOn(C, cbNum0 + 1);
  EXPECT_TRUE(C->Focused());
  EXPECT_EQ(C->ButtonState(cbEqual), cxbsDefault);
  // The focus rectangle 3 pixels inside "=" is drawn; without ShowFocusRect it is not.
  const TRect R = C->ButtonRect(cbEqual);
  auto Row = [&] {
    std::string Pixels;
    for (int X = R.left + 3; X < R.right - 3; ++X) Pixels += std::to_string(PixelOf(C, X, R.top + 3)) + " ";
    return Pixels;
  };
  const std::string WithRect = Row();
  C->SetShowFocusRect(false);
  Pump();
  const std::string Without = Row();
  EXPECT_NE(WithRect, Without);
  C->SetShowFocusRect(true);
  Pump();
  EXPECT_EQ(Row(), WithRect);
}

// ---- Keyboard ------------------------------------------------------------------------------------------------

TEST_F(CalcControlTest, KeysActOnceWhileHeldAndBackspaceRepeats) {
  TDisplayCalculator* C = MakeCalculator();
  C->SetFocus();
  Pump();
  Type("12+3");
  Key(VK_RETURN);
  EXPECT_EQ(C->Display, "15");
  Key(VK_ESCAPE);
  EXPECT_EQ(C->Display, "0");
  // "7" held: the keyboard repeats its character, the key acts once.
  InjectKey('7', true);
  Pump();
  EXPECT_EQ(C->KeyPressedButton(), cbNum0 + 7);
  EXPECT_TRUE(C->IsButtonDown(cbNum0 + 7));
  InjectKey('7', true);
  InjectKey('7', true);
  Pump();
  InjectKey('7', false);
  Pump();
  EXPECT_EQ(C->Display, "7");
  EXPECT_EQ(C->KeyPressedButton(), cbNone);
  EXPECT_FALSE(C->IsButtonDown(cbNum0 + 7));
  Type("654321");
  EXPECT_EQ(C->Display, "7654321");
  // Backspace held deletes once per repeat.
  InjectKey(VK_BACK, true);
  InjectKey(VK_BACK, true);
  InjectKey(VK_BACK, true);
  Pump();
  EXPECT_TRUE(C->IsButtonDown(cbBack));
  InjectKey(VK_BACK, false);
  Pump();
  EXPECT_EQ(C->Display, "7654");
  EXPECT_FALSE(C->IsButtonDown(cbBack));
  // Keys of the key table: F9 changes the sign, Delete clears the entry.
  Key(VK_F9);
  EXPECT_EQ(C->Display, "-7654");
  Key(VK_DELETE);
  EXPECT_EQ(C->Display, "0");
}

// ---- Sizing and font -----------------------------------------------------------------------------------------

TEST_F(CalcControlTest, TheClientSizeChoosesTheKeysAndTheFont) {
  TDisplayCalculator* C = MakeCalculator();
  struct Case {
    int W, H;
  } cases[] = {{198, 131}, {100, 60}, {300, 200}, {400, 150}, {600, 400}};
  for (const Case& c : cases) {
    C->SetBounds(10, 10, c.W, c.H);
    const int Height = CalculatorAutoButtonHeight(c.W, c.H);
    const TcxCalculatorLayout L = CalculateCalculatorLayout(Height);
    EXPECT_EQ(C->Layout().ButtonHeight, Height) << c.W << "x" << c.H;
    EXPECT_EQ(C->ClientWidth(), L.Width) << c.W << "x" << c.H;
    EXPECT_EQ(C->ClientHeight(), L.Height) << c.W << "x" << c.H;
    EXPECT_EQ(C->PaintFontSize(), MulDiv(Height, 8, 22));
    EXPECT_EQ(C->ButtonRect(cbEqual), L.Buttons[cbEqual]);
  }
  // Without the automatic size the keys are twice the height of the font's text.
  C->SetAutoFontSize(false);
  C->Font()->SetSize(14);
  C->SetBounds(10, 10, 50, 50);
  TBitmap Measure(1, 1);
  Measure.Canvas()->Font()->Assign(C->Font());
  const int H = 2 * Measure.Canvas()->TextHeight("Qq");
  EXPECT_EQ(C->Layout().ButtonHeight, H);
  EXPECT_EQ(C->ClientHeight(), CalculateCalculatorLayout(H).Height);
  EXPECT_EQ(C->PaintFontSize(), 14);
  EXPECT_FALSE(C->ParentFont());
}

TEST_F(CalcControlTest, ResizingResetsTheEngine) {
  TDisplayCalculator* C = MakeCalculator();
  C->SetFocus();
  Pump();
  Type("5");
  Key('M' ); // M without Ctrl does nothing
  C->PressButton(cbMS);
  C->PressButton(cbAdd);
  EXPECT_EQ(C->Engine()->Memory(), 5);
  C->SetBounds(10, 10, 300, 200);
  EXPECT_EQ(C->Engine()->Memory(), 0);
  EXPECT_EQ(C->Engine()->PendingOperator(), cbEqual);
  EXPECT_EQ(C->Engine()->Status(), csFirst);
  EXPECT_EQ(C->Display, "5");
}

// ---- Handlers that free the control --------------------------------------------------------------------------

TEST_F(CalcControlTest, HandlersMayFreeTheCalculator) {
  enum { Press, Result, Display, Close };
  for (int Which : {Press, Result, Display, Close}) {
    auto* C = new TDisplayCalculator(EnsureForm());
    C->SetParent(Form);
    C->HandleNeeded();
    int Calls = 0;
    struct Freer {
      TDisplayCalculator* C;
      int* Calls;
      void Free(TObject*) {
        ++*Calls;
        delete C;
      }
      void FreeOnPress(TObject* S, int&) { Free(S); }
      void FreeOnClose(TObject* S, TcxEditCloseUpReason) { Free(S); }
    } F{C, &Calls};
    switch (Which) {
      case Press: C->OnButtonPress = TcxButtonPressEvent(&F, &Freer::FreeOnPress); break;
      case Result: C->OnResultReady = TNotifyEvent(&F, &Freer::Free); break;
      case Display: C->OnDisplayChanged = TNotifyEvent(&F, &Freer::Free); break;
      case Close: C->OnCloseRequest = Event<void(TObject*, TcxEditCloseUpReason)>(&F, &Freer::FreeOnClose); break;
    }
    if (Which == Close) {
      C->RequestClose(crEnter);
    } else {
      C->SetFocus();
      Pump();
      // "2", "+", "3", "%": every event fires on the way; the control is gone after the first.
      Type("2+3%");
    }
    EXPECT_EQ(Calls, 1) << Which;
  }
}

// ---- Editor --------------------------------------------------------------------------------------------------

TEST_F(CalcControlTest, TypingKeepsANumberText) {
  TcxCalcEdit* E = MakeCalcEdit();
  E->SetFocus();
  Pump();
  E->SelectAll();
  const struct {
    const char* Typed;
    const char* Text;
    int Beeps;
  } cases[] = {
      {"-", "-", 0},           // a "-" into an empty text is taken
      {"12", "-12", 0},
      {"x", "-12", 1},         // a letter other than e: a beep
      {",5", "-12.5", 0},      // "," becomes the decimal separator
      {".", "-12.5", 1},       // a second separator reads as no number
      {"E", "-12.5", 1},       // "-12.5E" is no number yet
  };
  for (const auto& c : cases) {
    const int Before = MessageBeepCount();
    Type(c.Typed);
    EXPECT_EQ(E->Text(), c.Text) << c.Typed;
    EXPECT_EQ(MessageBeepCount() - Before, c.Beeps) << c.Typed;
  }
  E->ActiveProperties()->SetBeepOnError(false);
  const int Before = MessageBeepCount();
  Type("q");
  EXPECT_EQ(MessageBeepCount(), Before);
  E->Properties()->SetValidateOnEnter(true);
  Key(VK_RETURN);
  EXPECT_DOUBLE_EQ(E->Value(), -12.5);
}

TEST_F(CalcControlTest, ValuesAndTexts) {
  TcxCalcEditProperties P(nullptr);
  struct Case {
    bool Scientific, Thousand;
    double Value;
    const char* Editing;
  } cases[] = {
      {false, false, 2.5, "2.5"},
      {false, false, 1500, "1500"},
      {false, true, 1234567.5, "1,234,567.5"},
      {true, false, 1500, "1.5E+3"},
      {true, false, 0.000125, "1.25E-4"},
      {true, true, 1500, "1.5E+3"},  // thousand separators are ignored in exponent form
  };
  for (const Case& c : cases) {
    P.SetScientificFormat(c.Scientific);
    P.SetUseThousandSeparator(c.Thousand);
    EXPECT_EQ(P.FormatDisplayValue(Variant(c.Value), true), c.Editing) << c.Value;
  }
  P.SetScientificFormat(false);
  P.SetUseThousandSeparator(true);
  EXPECT_DOUBLE_EQ(P.TextToValue("1,234.5").AsDouble(), 1234.5);
  EXPECT_TRUE(VarIsNull(P.TextToValue("  ")));
  EXPECT_TRUE(VarIsNull(P.TextToValue("abc")));
  EXPECT_TRUE(VarIsNull(P.TextToValue("1e400")));  // beyond the double range: no value
  EXPECT_EQ(P.FormatDisplayValue(Null(), true), "");
  EXPECT_EQ(P.FormatDisplayValue(Variant(String()), false), "");
  EXPECT_TRUE(P.AcceptsEditValue(Variant(String("12.5"))));
  EXPECT_FALSE(P.AcceptsEditValue(Variant(String("twelve"))));
  // Precision: assigned above 15 reads 15; unassigned, the provider's.
  EXPECT_EQ(P.Precision(), 15);
  TPrecisionProvider Provider;
  P.AssignDefaultValuesProvider(&Provider);
  EXPECT_EQ(P.Precision(), 10);
  EXPECT_EQ(P.FormatDisplayValue(Variant(1.0 / 3), true), "0.3333333333");
  P.SetPrecision(20);
  EXPECT_EQ(P.Precision(), 15);
  EXPECT_TRUE(P.IsPrecisionStored());
  P.AssignDefaultValuesProvider(nullptr);
  TcxCalcEditProperties Copy(nullptr);
  Copy.Assign(&P);
  EXPECT_TRUE(Copy.IsPrecisionStored());
  EXPECT_TRUE(Copy.UseThousandSeparator());
}

TEST_F(CalcControlTest, ADisplayFormatShowsWhileNotFocused) {
  TcxCalcEdit* E = MakeCalcEdit();
  auto* Other = MakeCalcEdit(10, 50);
  E->Properties()->SetDisplayFormat("0.00");
  E->SetValue(2.5);
  Pump();
  EXPECT_EQ(E->Text(), "2.50");
  E->SetFocus();
  Pump();
  EXPECT_EQ(E->Text(), "2.5");
  Other->SetFocus();
  Pump();
  EXPECT_EQ(E->Text(), "2.50");
}

// A settings change hands BeepOnError and the precision to the popup calculator; a change of the
// system's number formats leaves the calculator as it is.
TEST_F(CalcControlTest, OnlySettingsChangesReachTheCalculator) {
  TcxCalcEdit* E = MakeCalcEdit();
  TcxPopupCalculator* C = E->Calculator();
  ASSERT_NE(C, nullptr);
  E->Properties()->SetPrecision(6);
  EXPECT_EQ(C->Precision(), 6);
  C->SetPrecision(3);
  C->SetBeepOnError(!E->Properties()->BeepOnError());
  E->Properties()->FormatChanged();
  EXPECT_EQ(C->Precision(), 3);
  EXPECT_NE(C->BeepOnError(), E->Properties()->BeepOnError());
  E->Properties()->SetQuickClose(!E->Properties()->QuickClose());
  EXPECT_EQ(C->Precision(), 6);
  EXPECT_EQ(C->BeepOnError(), E->Properties()->BeepOnError());
}

TEST_F(CalcControlTest, PopupCalculatesOnTheText) {
  TcxCalcEdit* E = MakeCalcEdit();
  E->SetValue(200);
  Open(E);
  ASSERT_TRUE(E->DroppedDown());
  TcxPopupCalculator* C = E->Calculator();
  ASSERT_TRUE(C->Visible());
  EXPECT_FALSE(C->AutoFontSize());
  // 200 + 10 % by mouse: the text follows every key.
  for (int B : {int(cbNum0) + 2, int(cbNum0), int(cbNum0), int(cbAdd), int(cbNum0) + 1, int(cbNum0), int(cbPercent)})
    ClickOn(C, B);
  EXPECT_EQ(E->Text(), "220");
  EXPECT_TRUE(E->DroppedDown());
  Key(VK_RETURN);
  EXPECT_FALSE(E->DroppedDown());
  EXPECT_DOUBLE_EQ(E->Value(), 220);  // posted when the popup closed
  EXPECT_GT(Changes, 0);
}

TEST_F(CalcControlTest, EveryOpeningResetsTheCalculatorButKeepsTheText) {
  TcxCalcEdit* E = MakeCalcEdit();
  E->SetValue(7);
  Open(E);
  TcxPopupCalculator* C = E->Calculator();
  Type("+");
  C->PressButton(cbMS);
  AltKey(VK_UP);
  ASSERT_FALSE(E->DroppedDown());
  EXPECT_EQ(C->Engine()->PendingOperator(), cbAdd);
  Open(E);
  EXPECT_EQ(C->Engine()->Memory(), 0);
  EXPECT_EQ(C->Engine()->PendingOperator(), cbEqual);
  EXPECT_EQ(C->Engine()->Status(), csFirst);
  EXPECT_EQ(E->Text(), "7");
  // The keys follow the editor's font.
  TBitmap Measure(1, 1);
  Measure.Canvas()->Font()->Assign(C->Font());
  EXPECT_EQ(C->Layout().ButtonHeight, 2 * Measure.Canvas()->TextHeight("Qq"));
  Key(VK_ESCAPE);
}

TEST_F(CalcControlTest, QuickCloseAndError) {
  TcxCalcEdit* E = MakeCalcEdit();
  E->Properties()->SetQuickClose(true);
  Open(E);
  Type("6*7=");
  EXPECT_FALSE(E->DroppedDown());
  EXPECT_EQ(E->Text(), "42");
  EXPECT_DOUBLE_EQ(E->Value(), 42);
  // An error leaves "Error" in the text; closing makes it 0.
  E->Properties()->SetQuickClose(false);
  Open(E);
  Type("5/0=");
  EXPECT_EQ(E->Text(), "Error");
  AltKey(VK_UP);
  EXPECT_FALSE(E->DroppedDown());
  EXPECT_EQ(E->Text(), "0");
  EXPECT_DOUBLE_EQ(E->Value(), 0);
}

TEST_F(CalcControlTest, PasteDropsTheCurrencySymbol) {
  TcxCalcEdit* E = MakeCalcEdit();
  E->SetFocus();
  Pump();
  SetClipboard("$1,234.50");
  E->PasteFromClipboard();
  EXPECT_EQ(E->Text(), "1234.5");
  SetClipboard("no number");
  E->PasteFromClipboard();
  EXPECT_EQ(E->Text(), "0");
  // Ctrl+Insert in the popup copies the text.
  E->SetValue(42);
  Open(E);
  InjectKey(VK_CONTROL, true);
  Key(VK_INSERT);
  InjectKey(VK_CONTROL, false);
  Pump();
  EXPECT_EQ(GetClipboardText(), "42");
  AltKey(VK_UP);
  E->ActiveProperties()->SetReadOnly(true);
  SetClipboard("12");
  E->PasteFromClipboard();
  EXPECT_EQ(E->Text(), "42");
}

TEST_F(CalcControlTest, RegistrationText) {
  cxCalcEditRegister();
  TcxRegisteredClasses* R = GetEditPropertiesRegistry();
  const int I = R->GetIndexByClass(TcxCalcEditProperties::StaticClass());
  ASSERT_GE(I, 0);
  EXPECT_EQ(R->CaptionOf(I), "CalcEdit|Represents an edit control with a dropdown calculator window");
  cxCalcEditUnregister();
  EXPECT_LT(R->GetIndexByClass(TcxCalcEditProperties::StaticClass()), 0);
}

// ---- Reference images ----------------------------------------------------------------------------------------

TEST_F(CalcControlTest, CalculatorLooks) {
  // Columns: flat, standard, ultra-flat, Office 11, themed. In each: "+" hot (where the painter
  // tracks hot keys), "7" pressed, MC and MR grayed, the calculator focused ("=" in its default
  // look with the focus rectangle).
  const struct {
    TcxLookAndFeelKind Kind;
    bool Native;
  } Looks[] = {{lfFlat, false}, {lfStandard, false}, {lfUltraFlat, false}, {lfOffice11, false}, {lfStandard, true}};
  const int Gap = 6;
  const TcxCalculatorLayout L = CalculateCalculatorLayout(22);
  TBitmap Sheet(5 * (L.Width + Gap) + Gap, L.Height + 2 * Gap);
  Sheet.Canvas()->Brush()->SetColor(clWhite);
  Sheet.Canvas()->FillRect(TRect{0, 0, Sheet.Width(), Sheet.Height()});
  int Column = 0;
  for (const auto& Look : Looks) {
    SetVisualStyles(Look.Native);
    TDisplayCalculator* C = MakeCalculator();
    C->Look->SetKind(Look.Kind);
    C->Look->SetNativeStyle(Look.Native);
    C->SetBounds(10, 10, L.Width, L.Height);
    ASSERT_EQ(C->Layout().ButtonHeight, 22);
    C->SetFocus();
    MoveTo(C, Middle(C->ButtonRect(cbAdd)));
    InjectKey('7', true);
    Pump();
    std::unique_ptr<TBitmap> Image = Capture(C);
    InjectKey('7', false);
    Pump();
    BitBlt(Sheet.Canvas()->Handle(), Gap + Column * (L.Width + Gap), Gap, Image->Width(), Image->Height(),
           Image->Canvas()->Handle(), 0, 0, SRCCOPY);
    ++Column;
    delete C;
    Pump();
  }
  SetVisualStyles(false);
  ExpectBitmapMatchesReference(Sheet.Handle(), "tests/ui/editorset", "ui_editorset", "cxCalculatorLooks");
}

TEST_F(CalcControlTest, CalcEditOpen) {
  Form = MakeForm(0, 0, 260, 200);
  Form->SetBorderStyle(bsNone);
  Form->SetColor(clBtnFace);
  Form->Font()->SetName("Tahoma");
  Form->Font()->SetHeight(-11);
  Form->Show();
  TcxCalcEdit* E = MakeCalcEdit(10, 10, 121);
  E->SetValue(1234.5);
  Open(E);
  Type("*2");
  ASSERT_TRUE(E->DroppedDown());
  InjectMouseMove(255, 195);
  Pump();
  ExpectBitmapMatchesReference(Capture(Form)->Handle(), "tests/ui/editorset", "ui_editorset", "cxCalcEditOpen");
  Key(VK_ESCAPE);
}

}  // namespace
