// What the user sees of text editors, captured from the headless screen into one sheet per look
// and compared with the reference images beside this test: unfocused editors aligned left, centre
// and right, a password, an empty text, a focused fixed list with the completed tail selected and
// its focus rectangle, and grid cells painted through one view info: a wrapped text and a cut one
// with an ellipsis. With BX_UPDATE_REFERENCES=1 the references are rewritten.

#include <gtest/gtest.h>

#include "TextEditTestUtil.h"
#include "platform/controls/SettingsScope.h"
#include "platform/gdi/Surface.h"
#include "platform/gdi/SysColors.h"
#include "platform/win/ScreenReference.h"
#include "ui/foundation/dxUxThemePlatform.h"

using namespace texttest;

namespace {

class TTextEditSheet {
public:
  TTextEditSheet(int W, int H) : FBitmap(W, H) {
    TcxCanvas C(FBitmap.Canvas());
    C.FillRect(TRect{0, 0, W, H}, clWhite);
  }
  void PasteControl(TControl* AControl, int X, int Y) {
    UpdateScreen();
    const TPoint TL = AControl->ClientToScreen(TPoint{0, 0});
    Surface* S = GetBitmapSurface(FBitmap.Handle());
    for (int Row = 0; Row < AControl->Height(); ++Row)
      for (int Col = 0; Col < AControl->Width(); ++Col)
        S->SetPixel32(X + Col, Y + Row, 0xFF000000u | ScreenPixel(TL.x + Col, TL.y + Row));
  }
  TBitmap& Bitmap() { return FBitmap; }
  void ExpectMatches(const std::string& AName) {
    ExpectBitmapMatchesReference(FBitmap.Handle(), "tests/ui/editors", "ui_editors", AName);
  }

private:
  TBitmap FBitmap;
};

struct TTextEditLook {
  const char* Name;
  TcxLookAndFeelKind Kind;
  bool Native;
};

class TextEditScreenshotTest : public TextEditTest {
protected:
  void SetUp() override {
    TextEditTest::SetUp();
    ResetSysColors();
    Settings = std::make_unique<TFreshSettingsScope>(std::string(BX_TEST_OUTPUT_DIR) + "/ui_editors/shots-config");
    dxInstallPlatformThemeProvider();
    Form = MakeForm(0, 0, 400, 300);
    Form->SetBorderStyle(bsNone);
    Form->SetColor(clBtnFace);
    Form->Show();
    Pump();
  }
  void TearDown() override {
    FForms.clear();
    Form = nullptr;
    dxSetThemeProvider(nullptr);
    Settings.reset();
    TextEditTest::TearDown();
  }
  std::unique_ptr<TFreshSettingsScope> Settings;
};

TEST_F(TextEditScreenshotTest, EditorsAndCellsInEveryLook) {
  const TTextEditLook Looks[] = {{"TextEditStandard", lfStandard, false},
                                 {"TextEditUltraFlat", lfUltraFlat, false},
                                 {"TextEditOffice11", lfOffice11, false},
                                 {"TextEditNative", lfUltraFlat, true}};
  for (const TTextEditLook& Look : Looks) {
    SCOPED_TRACE(Look.Name);
    std::vector<TcxCustomTextEdit*> Editors;
    auto Add = [&](TcxCustomTextEdit* E) {
      E->Style()->LookAndFeel()->SetKind(Look.Kind);
      E->Style()->LookAndFeel()->SetNativeStyle(Look.Native);
      Editors.push_back(E);
      return E;
    };
    const TAlignment Alignments[] = {taLeftJustify, taCenter, taRightJustify};
    for (int I = 0; I < 3; ++I) {
      TcxTextEdit* E = MakeTextEdit(10, 10 + 26 * I);
      Add(E);
      E->Properties()->GetAlignment()->SetHorz(Alignments[I]);
      E->SetText("Text");
    }
    TcxTextEdit* Password = MakeTextEdit(10, 88);
    Add(Password);
    Password->Properties()->SetEchoMode(eemPassword);
    Password->SetText("secret");
    Add(MakeTextEdit(10, 114));  // empty
    auto* List = MakeTextEdit<TListTextEdit>(10, 140, {"Apple", "Banana"});
    Add(List);
    List->SetStyle(esFixedList);
    List->SetFocus();
    Pump();
    Type("b");
    ASSERT_EQ(List->Text(), "Banana");
    ASSERT_TRUE(List->IsSearchMatch());
    TTextEditSheet Sheet(250, 230);
    for (size_t I = 0; I < Editors.size(); ++I) Sheet.PasteControl(Editors[I], 4, 4 + 26 * int(I));
    // Grid cells: one view info, calculated at (0, 0) and painted at each cell.
    TcxTextEditProperties Column(nullptr);
    TcxEditStyle Style(nullptr, false);
    Style.LookAndFeel()->SetKind(Look.Kind);
    Style.LookAndFeel()->SetNativeStyle(Look.Native);
    std::unique_ptr<TcxCustomEditViewData> Data = Column.CreateViewData(&Style, true);
    TcxCustomTextEditViewInfo View;
    TcxCanvas Canvas(Sheet.Bitmap().Canvas());
    const TRect Wrapped{130, 4, 230, 60}, Cut{130, 66, 190, 86};
    Data->PaintOptions = epoAutoHeight;
    Data->EditValueToDrawValue(Canvas, Variant("A long text that wraps in the cell"), &View);
    Data->CalculateAtOrigin(Canvas, Wrapped, false, &View);
    View.PaintAtOrigin(Canvas);
    Data->PaintOptions = epoShowEndEllipsis;
    Data->EditValueToDrawValue(Canvas, Variant("Cut off with an ellipsis"), &View);
    Data->CalculateAtOrigin(Canvas, Cut, false, &View);
    View.PaintAtOrigin(Canvas);
    Sheet.ExpectMatches(Look.Name);
    for (TcxCustomTextEdit* E : Editors) delete E;
  }
}

}  // namespace
