// The blob editor: display texts per kind and paint style, comparing display values, the kind
// taken from the data, icons, keys and the close rules of the popup, the popup's buttons in the
// four grip corners, the memo edited in the popup by keys, and a handler that frees the editor.

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

#include "ButtonTestUtil.h"
#include "platform/gdi/Rects.h"
#include "platform/gdi/Resources.h"
#include "platform/vcl/Dialogs.h"
#include "platform/vcl/ImgList.h"
#include "platform/gdi/Blit.h"
#include "platform/win/Keys.h"
#include "platform/win/ScreenReference.h"
#include "ui/editorset/cxBlobEdit.h"
#include "ui/editorset/cxButtons.h"

using namespace estest;

namespace {

class BlobEditTest : public EditorSetTest {
protected:
  TForm* Form = nullptr;
  void SetUp() override {
    EditorSetTest::SetUp();
    cxBlobEditStart();
  }
  void TearDown() override {
    EditorSetTest::TearDown();
    cxBlobEditStop();
  }
  TcxBlobEdit* MakeBlob(TcxBlobEditKind AKind, const Variant& AValue, int AX = 10, int AY = 10) {
    if (!Form) {
      Form = MakeForm(0, 0, 420, 320);
      Form->Show();
    }
    auto* E = new TcxBlobEdit(Form);
    E->SetParent(Form);
    E->SetBounds(AX, AY, 160, 21);
    E->Properties()->SetBlobEditKind(AKind);
    E->SetEditValue(AValue);
    Pump();
    return E;
  }
  static int Icon(TcxBlobEdit* E) { return static_cast<TcxBlobEditViewInfo*>(E->ViewInfo())->IconIndex; }
  void Key(UINT AKey, bool ACtrl = false) {
    if (ACtrl) InjectKey(VK_CONTROL, true);
    InjectKeyPress(AKey);
    if (ACtrl) InjectKey(VK_CONTROL, false);
    Pump();
  }
  void OpenPopup(TcxBlobEdit* E) {
    E->SetFocus();
    Pump();
    E->SetDroppedDown(true);
    Pump();
  }
};

TEST(BlobEditTexts, DisplayTextsPerKindAndStyle) {
  TcxBlobEditProperties p(nullptr);
  const struct {
    TcxBlobEditKind Kind;
    TcxBlobPaintStyle Style;
    Variant Value;
    bool Editing;
    const char* Text;
  } cases[] = {
      {bekMemo, bpsDefault, Null(), false, "(memo)"},
      {bekMemo, bpsDefault, Variant(""), false, "(MEMO)"},
      {bekMemo, bpsDefault, Variant("x"), false, "(MEMO)"},
      {bekPict, bpsDefault, Null(), false, "(picture)"},
      {bekPict, bpsDefault, Variant("\x89PNG"), false, "(PICTURE)"},
      {bekOle, bpsDefault, Variant("o"), false, ""},
      {bekBlob, bpsDefault, Variant("b"), false, ""},
      {bekMemo, bpsText, Variant("abc\r\ndef"), false, "abc"},
      {bekMemo, bpsText, Variant("abc\ndef"), false, "abc"},
      {bekMemo, bpsText, Variant("\rdef"), false, ""},
      {bekMemo, bpsText, Variant("one line"), false, "one line"},
      {bekMemo, bpsText, Null(), false, ""},
      {bekPict, bpsText, Variant("abc"), false, ""},
      {bekMemo, bpsIcon, Variant("abc"), false, ""},
      {bekMemo, bpsIcon, Variant("abc\r\ndef"), true, "abc\r\ndef"},
      {bekMemo, bpsDefault, Variant("abc"), true, "abc"},
  };
  for (const auto& c : cases) {
    p.SetBlobEditKind(c.Kind);
    p.SetBlobPaintStyle(c.Style);
    EXPECT_EQ(GetBlobDisplayText(c.Value, &p, c.Editing), c.Text) << int(c.Kind) << "/" << int(c.Style) << " "
                                                                  << VarToStr(c.Value);
  }
  // The framework's display text of a value.
  const struct {
    TcxBlobEditKind Kind;
    Variant Value;
    const char* Text;
  } display[] = {{bekOle, Variant("o"), "OLE"},      {bekBlob, Variant("b"), "BLOB"},   {bekPict, Variant("p"), "(PICTURE)"},
                 {bekOle, Null(), ""},               {bekAuto, Variant("a"), ""},       {bekMemo, Null(), ""}};
  p.SetBlobPaintStyle(bpsDefault);
  for (const auto& d : display) {
    p.SetBlobEditKind(d.Kind);
    EXPECT_EQ(p.GetDisplayText(d.Value), d.Text) << int(d.Kind);
  }
}

TEST(BlobEditTexts, DisplayValuesCompareOnlyAsMemoTexts) {
  TcxBlobEditProperties p(nullptr);
  p.SetBlobEditKind(bekMemo);
  p.SetBlobPaintStyle(bpsText);
  EXPECT_FALSE(p.CompareDisplayValues(Variant("A"), Variant("a")));
  EXPECT_TRUE(p.CompareDisplayValues(Variant("A"), Variant("A")));
  EXPECT_FALSE(p.CompareDisplayValues(Null(), Null()));
  p.SetBlobPaintStyle(bpsIcon);
  EXPECT_FALSE(p.CompareDisplayValues(Variant("A"), Variant("A")));
}

TEST(BlobEditTexts, SettingsAndTheKindTakenFromTheData) {
  TcxBlobEditProperties p(nullptr);
  EXPECT_TRUE(p.AlwaysSaveData());
  EXPECT_EQ(p.BlobEditKind(), bekAuto);
  EXPECT_EQ(p.BlobPaintStyle(), bpsIcon);
  EXPECT_TRUE(p.ImmediatePopup());
  EXPECT_EQ(p.PopupMinWidth(), 160);
  EXPECT_EQ(p.PopupMinHeight(), 140);
  EXPECT_EQ(p.PopupWidth(), 250);
  EXPECT_EQ(p.PopupHeight(), 200);
  EXPECT_TRUE(p.MemoWantReturns());
  EXPECT_EQ(p.Buttons()->Items(0)->Kind(), bkEllipsis);
  const struct {
    TcxBlobEditKind Kind;
    TcxEditButtonKind Button;
  } buttons[] = {{bekMemo, bkDown}, {bekPict, bkDown}, {bekOle, bkEllipsis}, {bekBlob, bkEllipsis}};
  for (const auto& b : buttons) {
    p.SetBlobEditKind(b.Kind);
    EXPECT_EQ(p.Buttons()->Items(0)->Kind(), b.Button) << int(b.Kind);
  }
  // Assign copies every setting.
  p.SetAlwaysSaveData(false);
  p.SetMemoAutoReplace(true);
  p.SetBlobPaintStyle(bpsText);
  TcxBlobEditProperties q(nullptr);
  q.Assign(&p);
  EXPECT_FALSE(q.AlwaysSaveData());
  EXPECT_TRUE(q.MemoAutoReplace());
  EXPECT_EQ(q.BlobEditKind(), bekBlob);
  EXPECT_EQ(q.BlobPaintStyle(), bpsText);
  // Without a provider an automatic kind reads BLOB; a provider without data leaves it automatic;
  // with data the provider's BLOB kind decides.
  TcxBlobEditProperties a(nullptr);
  a.ResolveBlobEditKind();
  EXPECT_EQ(a.BlobEditKind(), bekBlob);
  struct TNoData : TcxCustomEditDefaultValuesProvider {
    bool Data = false;
    int Kind = 3;
    bool IsDataAvailable() override { return Data; }
    int GetDefaultBlobKind() override { return Kind; }
  } provider;
  const struct {
    int Code;
    TcxBlobEditKind Kind;
  } codes[] = {{0, bekBlob}, {1, bekBlob}, {2, bekPict}, {3, bekMemo}, {4, bekOle}};
  for (const auto& c : codes) {
    TcxBlobEditProperties b(nullptr);
    b.AssignDefaultValuesProvider(&provider);
    provider.Data = false;
    b.ResolveBlobEditKind();
    EXPECT_EQ(b.BlobEditKind(), bekAuto);
    provider.Data = true;
    provider.Kind = c.Code;
    b.ResolveBlobEditKind();
    EXPECT_EQ(b.BlobEditKind(), c.Kind) << c.Code;
    b.AssignDefaultValuesProvider(nullptr);
  }
}

TEST(BlobEditPopup, KeyResults) {
  const struct {
    uint16_t Key;
    TShiftState Shift;
    bool EnterCloses, AlwaysSave;
    int Result;
  } cases[] = {
      {VK_F4, {}, false, true, mrOk},           {VK_F4, {}, false, false, mrCancel},
      {VK_F4, {ssAlt}, false, true, 0},         {VK_ESCAPE, {}, false, true, mrCancel},
      {VK_UP, {ssAlt}, false, true, mrOk},      {VK_DOWN, {ssAlt}, false, false, mrCancel},
      {VK_UP, {}, false, true, 0},              {VK_RETURN, {}, false, true, 0},
      {VK_RETURN, {}, true, false, mrOk},       {VK_RETURN, {ssCtrl}, false, false, mrOk},
      {'A', {}, true, true, 0},
  };
  for (const auto& c : cases) {
    uint16_t key = c.Key;
    EXPECT_EQ(GetPopupKeyResult(key, c.Shift, c.EnterCloses, c.AlwaysSave), c.Result) << c.Key;
    EXPECT_EQ(key, c.Result != 0 ? 0 : c.Key) << c.Key;
  }
}

TEST(BlobEditPopup, TheCloseMatrix) {
  // Modal result x AlwaysSaveData x changed x the editing request.
  for (int result : {mrNone, mrOk, mrCancel})
    for (bool always : {false, true})
      for (bool changed : {false, true})
        for (bool granted : {false, true}) {
          int asked = 0;
          const bool keep = BlobPopupKeepsContent(result, always, changed, [&] {
            ++asked;
            return granted;
          });
          const bool closesKeeping = changed && (result == mrOk || (result != mrCancel && always));
          EXPECT_EQ(keep, closesKeeping && granted) << result << always << changed << granted;
          EXPECT_EQ(asked, closesKeeping ? 1 : 0) << "asked only when the content would be kept";
        }
}

TEST(BlobEditPopup, ButtonsInTheFourGripCorners) {
  // A 300 wide window, grip 12 x 12, panel 30 high, buttons 24 x 60.
  const struct {
    TcxEditPopupCorner Corner;
    TRect Grip;
    TRect Cancel, Ok;
    bool Bottom;
  } cases[] = {
      {ecoBottomRight, {288, 188, 300, 200}, {224, 175, 284, 199}, {156, 175, 216, 199}, true},
      {ecoTopRight, {288, 0, 300, 12}, {224, 1, 284, 25}, {156, 1, 216, 25}, false},
      {ecoBottomLeft, {0, 188, 12, 200}, {232, 175, 292, 199}, {164, 175, 224, 199}, true},
      {ecoTopLeft, {0, 0, 12, 12}, {232, 1, 292, 25}, {164, 1, 224, 25}, false},
  };
  for (const auto& c : cases) {
    const TcxBlobPopupButtonPlacement p = CalcBlobPopupButtons(c.Corner, 300, c.Grip, 30, 24, 60, true);
    EXPECT_EQ(p.Cancel, c.Cancel) << int(c.Corner);
    EXPECT_EQ(p.Ok, c.Ok) << int(c.Corner);
    EXPECT_EQ(p.AnchoredToBottom, c.Bottom) << int(c.Corner);
    // The grip stays free.
    TRect overlap{};
    EXPECT_FALSE(IntersectRect(&overlap, &p.Cancel, &c.Grip)) << int(c.Corner);
  }
  // A left grip that starts further in than the margin pushes the margin out to it.
  const TcxBlobPopupButtonPlacement wide = CalcBlobPopupButtons(ecoTopLeft, 300, TRect{20, 0, 32, 12}, 30, 24, 60, false);
  EXPECT_EQ(wide.Cancel.left, 300 - (20 + 60));
  EXPECT_TRUE(IsRectEmpty(&wide.Ok));
}

TEST_F(BlobEditTest, TheIconsBlobImagesAndTheirNames) {
  ASSERT_NE(BlobImages(), nullptr);
  EXPECT_EQ(BlobImages()->Count(), 8);
  for (const char* name : {"CXBMBLOB_BLOB_NULL", "CXBMBLOB_BLOB", "CXBMBLOB_MEMO_NULL", "CXBMBLOB_MEMO",
                           "CXBMBLOB_PICT_NULL", "CXBMBLOB_PICT", "CXBMBLOB_OLE_NULL", "CXBMBLOB_OLE"})
    EXPECT_TRUE(HasResource(TResourceKind::Bitmap, TResourceKey::FromName(name))) << name;
  const struct {
    TcxBlobEditKind Kind;
    Variant Value;
    int Icon;
  } cases[] = {{bekMemo, Null(), 2},   {bekMemo, Variant(""), 2}, {bekMemo, Variant("m"), 3},
               {bekPict, Null(), 4},   {bekPict, Variant("p"), 5}, {bekOle, Null(), 6},
               {bekOle, Variant("o"), 7}, {bekBlob, Null(), 0},   {bekBlob, Variant("b"), 1}};
  int x = 10, y = 10;
  for (const auto& c : cases) {
    TcxBlobEdit* E = MakeBlob(c.Kind, c.Value, x, y);
    EXPECT_EQ(Icon(E), c.Icon) << int(c.Kind) << " " << VarToStr(c.Value);
    y += 24;
    if (y > 250) y = 10, x += 180;
  }
  // Text styles show no icon.
  TcxBlobEdit* T = MakeBlob(bekMemo, Variant("first\nsecond"), 200, 280);
  T->Properties()->SetBlobPaintStyle(bpsText);
  Pump();
  EXPECT_EQ(Icon(T), -1);
  EXPECT_EQ(static_cast<TcxBlobEditViewInfo*>(T->ViewInfo())->Text, "first");
}

TEST_F(BlobEditTest, AMemoEditedInThePopup) {
  struct TCase {
    const char* Name;
    bool AlwaysSave;
    UINT Key;
    bool Ctrl;
    const char* Value;
  };
  const TCase cases[] = {{"Ctrl+Enter", false, VK_RETURN, true, "ab!"}, {"F4 saving", true, VK_F4, false, "ab!"},
                         {"F4 not saving", false, VK_F4, false, "ab"},   {"Esc", true, VK_ESCAPE, false, "ab"}};
  for (const TCase& c : cases) {
    TcxBlobEdit* E = MakeBlob(bekMemo, Variant("ab"));
    E->Properties()->SetAlwaysSaveData(c.AlwaysSave);
    OpenPopup(E);
    ASSERT_TRUE(E->DroppedDown()) << c.Name;
    ASSERT_NE(E->PopupContent(), nullptr);
    ASSERT_NE(E->OkButton(), nullptr);
    EXPECT_FALSE(E->OkButton()->Enabled()) << "nothing changed yet";
    EXPECT_EQ(E->CancelButton()->Caption(), "&Cancel");
    Key(VK_END, true);
    InjectText("!");
    Pump();
    EXPECT_TRUE(E->OkButton()->Enabled()) << c.Name;
    Key(c.Key, c.Ctrl);
    Pump();
    EXPECT_FALSE(E->DroppedDown()) << c.Name;
    EXPECT_EQ(VarToStr(E->EditValue()), c.Value) << c.Name;
    delete E;
    Pump();
  }
  // Enter adds a line while the memo wants returns; without, it closes keeping the text.
  TcxBlobEdit* E = MakeBlob(bekMemo, Variant("x"));
  OpenPopup(E);
  Key(VK_END, true);
  Key(VK_RETURN);
  EXPECT_TRUE(E->DroppedDown());
  Key(VK_ESCAPE);
  E->Properties()->SetMemoWantReturns(false);
  OpenPopup(E);
  Key(VK_END, true);
  InjectText("y");
  Pump();
  Key(VK_RETURN);
  EXPECT_FALSE(E->DroppedDown());
  EXPECT_EQ(VarToStr(E->EditValue()), "xy");
}

TEST_F(BlobEditTest, ReadOnlyContentHasOnlyAClosingButton) {
  TcxBlobEdit* E = MakeBlob(bekMemo, Variant("fixed"));
  E->Properties()->SetReadOnly(true);
  OpenPopup(E);
  ASSERT_TRUE(E->DroppedDown());
  ASSERT_NE(E->CancelButton(), nullptr);
  EXPECT_EQ(E->CancelButton()->Caption(), "&Close");
  EXPECT_EQ(E->OkButton(), nullptr);
  Key(VK_ESCAPE);
  EXPECT_EQ(VarToStr(E->EditValue()), "fixed");
  // Kinds without popup content open nothing.
  TcxBlobEdit* O = MakeBlob(bekOle, Variant("o"), 10, 40);
  OpenPopup(O);
  EXPECT_FALSE(O->DroppedDown());
}

TEST_F(BlobEditTest, ATypedCharacterOpensThePopup) {
  for (bool replace : {false, true}) {
    TcxBlobEdit* E = MakeBlob(bekMemo, Variant("old"));
    E->Properties()->SetMemoAutoReplace(replace);
    E->SetFocus();
    Pump();
    InjectChar('z');
    Pump();
    ASSERT_TRUE(E->DroppedDown()) << replace;
    Key(VK_RETURN, true);
    // Replayed, the character lands at the memo's caret (its start); replacing, it is the text.
    EXPECT_EQ(VarToStr(E->EditValue()), replace ? "z" : "zold") << replace;
    delete E;
    Pump();
  }
}

TEST_F(BlobEditTest, LooksOfTheClosedEditorAndItsPopup) {
  // Columns: flat, standard, ultra-flat, Office 11, themed. Rows: memo icon, empty picture icon,
  // OLE icon, BLOB icon of no value, the memo's first line, "(MEMO)", and a focused memo editor
  // (focus frame around the icon).
  const struct {
    TcxLookAndFeelKind Kind;
    bool Native;
  } looks[] = {{lfFlat, false}, {lfStandard, false}, {lfUltraFlat, false}, {lfOffice11, false}, {lfStandard, true}};
  const struct {
    TcxBlobEditKind Kind;
    TcxBlobPaintStyle Style;
    Variant Value;
  } rows[] = {{bekMemo, bpsIcon, Variant("memo")},          {bekPict, bpsIcon, Null()},
              {bekOle, bpsIcon, Variant("ole")},            {bekBlob, bpsIcon, Null()},
              {bekMemo, bpsText, Variant("First line\r\nsecond")}, {bekMemo, bpsDefault, Variant("x")},
              {bekMemo, bpsIcon, Variant("focused")}};
  const int W = 120, H = 21, Gap = 4, Rows = int(std::size(rows));
  TBitmap sheet(5 * (W + Gap) + Gap, Rows * (H + Gap) + Gap);
  sheet.Canvas()->Brush()->SetColor(clWhite);
  sheet.Canvas()->FillRect(TRect{0, 0, sheet.Width(), sheet.Height()});
  for (int look = 0; look < 5; ++look) {
    SetVisualStyles(looks[look].Native);
    for (int row = 0; row < Rows; ++row) {
      TcxBlobEdit* E = MakeBlob(rows[row].Kind, rows[row].Value);
      E->SetBounds(10, 10, W, H);
      E->Style()->LookAndFeel()->SetKind(looks[look].Kind);
      E->Style()->LookAndFeel()->SetNativeStyle(looks[look].Native);
      E->Properties()->SetBlobPaintStyle(rows[row].Style);
      if (row == Rows - 1) E->SetFocus();
      Pump();
      std::unique_ptr<TBitmap> image = Capture(E);
      BitBlt(sheet.Canvas()->Handle(), Gap + look * (W + Gap), Gap + row * (H + Gap), image->Width(), image->Height(),
             image->Canvas()->Handle(), 0, 0, SRCCOPY);
      delete E;
      Pump();
    }
  }
  SetVisualStyles(false);
  ExpectBitmapMatchesReference(sheet.Handle(), "tests/ui/editorset", "ui_editorset", "cxBlobEditLooks");
}

TEST_F(BlobEditTest, ThePopupMemoWithItsButtons) {
  TcxBlobEdit* E = MakeBlob(bekMemo, Variant("Runway 09/27\r\nasphalt"));
  E->Style()->LookAndFeel()->SetKind(lfStandard);
  E->Properties()->SetPopupWidth(200);
  E->Properties()->SetPopupHeight(150);
  OpenPopup(E);
  ASSERT_TRUE(E->DroppedDown());
  InjectText("!");
  Pump();
  TWinControl* popup = E->PopupWindow();
  ASSERT_NE(popup, nullptr);
  UpdateScreen();
  const TPoint at = popup->ClientToScreen(TPoint{0, 0});
  TBitmap shot(popup->Width(), popup->Height());
  Surface* S = GetBitmapSurface(shot.Handle());
  for (int y = 0; y < popup->Height(); ++y)
    for (int x = 0; x < popup->Width(); ++x) S->SetPixel32(x, y, 0xFF000000u | ScreenPixel(at.x + x, at.y + y));
  ExpectBitmapMatchesReference(shot.Handle(), "tests/ui/editorset", "ui_editorset", "cxBlobEditPopup");
  Key(VK_ESCAPE);
}

struct TBlobFreer {
  TcxBlobEdit* Edit = nullptr;
  void Editing(TObject*, bool& CanEdit) {
    CanEdit = true;
    delete Edit;
    Edit = nullptr;
  }
};

TEST_F(BlobEditTest, AnEditingHandlerThatFreesTheEditorOnClose) {
  TcxBlobEdit* E = MakeBlob(bekMemo, Variant("ab"));
  TBlobFreer freer;
  freer.Edit = E;
  OpenPopup(E);
  Key(VK_END, true);
  InjectText("c");
  Pump();
  E->OnEditing = TcxEditEditingEvent(&freer, &TBlobFreer::Editing);
  Key(VK_RETURN, true);
  Pump();
  EXPECT_EQ(freer.Edit, nullptr);
}

}  // namespace
