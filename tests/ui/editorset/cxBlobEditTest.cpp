// The blob editor: display texts per kind and paint style, comparing display values, the kind
// taken from the data, icons, keys and the close rules of the popup, the popup's buttons in the
// four grip corners, the memo edited in the popup by keys, pictures edited in the popup image
// (its menu, graphic classes, loading a file, the close rules), and handlers that free the editor.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "ButtonTestUtil.h"
#include "PictureTestUtil.h"
#include "platform/controls/SettingsScope.h"
#include "platform/vcl/Clipbrd.h"
#include "platform/vcl/DialogsFile.h"
#include "platform/vcl/Menus.h"
#include "platform/vcl/PngImage.h"
#include "ui/foundation/ControlsTestUtil.h"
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
    Clipboard()->Clear();
    FFileScope.reset();
    FOutFolder.reset();
    EditorSetTest::TearDown();
    cxBlobEditStop();
  }
  // Scripted answers to the file dialogs.
  TScriptedFileResponder& Files() {
    if (!FFileScope) FFileScope = std::make_unique<TModalResponderScope>(FFiles);
    return FFiles;
  }
  // A file in the test's own output folder.
  std::string OutFile(const std::string& AName) {
    if (!FOutFolder)
      FOutFolder = std::make_unique<TRunFolderScope>(std::string(BX_TEST_OUTPUT_DIR) + "/ui_editorset/cxblob");
    return (std::filesystem::path(FOutFolder->Path()) / AName).string();
  }
  std::unique_ptr<TRunFolderScope> FOutFolder;
  static String Bytes(TcxCustomEdit* E) {
    const Variant V = E->EditValue();
    return VarIsNull(V) ? String("<null>") : VarToStr(V);
  }
  TScriptedFileResponder FFiles;
  std::unique_ptr<TModalResponderScope> FFileScope;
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

// The popup memo is kept between popups: opened again after a change, it shows the new value,
// not the text typed into it the time before.
TEST_F(BlobEditTest, APopupMemoOpenedAgainShowsTheValue) {
  TcxBlobEdit* E = MakeBlob(bekMemo, Variant("Runway"));
  for (const char* typed : {" 09", "/27"}) {
    OpenPopup(E);
    Key(VK_END, true);
    InjectText(typed);
    Pump();
    Key(VK_RETURN, true);
  }
  EXPECT_EQ(VarToStr(E->EditValue()), "Runway 09/27");
  // A value set from outside replaces a text typed into a memo.
  auto* M = new TcxMemo(Form);
  M->SetParent(Form);
  M->SetBounds(10, 100, 150, 60);
  Pump();
  M->SetFocus();
  Pump();
  InjectText("x");
  Pump();
  M->SetEditValue(Variant("fresh"));
  EXPECT_EQ(VarToStr(M->EditValue()), "fresh");
  EXPECT_EQ(M->Lines()->Text(), "fresh");
}

TEST_F(BlobEditTest, AnOpenPopupFollowsTheEditorsColourAndFont) {
  TcxBlobEdit* E = MakeBlob(bekMemo, Variant("text"));
  OpenPopup(E);
  ASSERT_TRUE(E->DroppedDown());
  auto* memo = static_cast<TcxMemo*>(E->PopupContent());
  E->Style()->SetColor(clYellow);
  EXPECT_EQ(memo->Style()->Color(), clYellow);
  E->Style()->Font()->SetSize(15);
  EXPECT_EQ(memo->Style()->Font()->Size(), 15);
  EXPECT_EQ(E->OkButton()->Font()->Size(), 15);
  EXPECT_EQ(E->CancelButton()->Font()->Size(), 15);
  // The input method settings reach it as well.
  E->Properties()->SetImeName("Pinyin");
  EXPECT_EQ(static_cast<TcxCustomTextEditProperties*>(memo->Properties())->ImeName(), "Pinyin");
  Key(VK_ESCAPE);
  // Closed, the popup's content is left as it is.
  E->Style()->SetColor(clAqua);
  EXPECT_EQ(memo->Style()->Color(), clYellow);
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

// ---- Pictures in the popup --------------------------------------------------------------------------------------

TEST_F(BlobEditTest, PictureGraphicClassNameStreamsIncludingTheEmptyName) {
  Form = MakeForm(0, 0, 400, 300);
  struct TCase {
    const char* Name;
    TClass Class;
    const char* Stored;  // what the text holds
  };
  const TCase cases[] = {{"default", TBitmap::StaticClass(), nullptr},
                         {"JPEG", TJPEGImage::StaticClass(), "PictureGraphicClassName = 'TJPEGImage'"},
                         {"none", nullptr, "IsPictureGraphicClassNameEmpty = True"}};
  for (const TCase& c : cases) {
    auto* E = new TcxBlobEdit(Form);
    E->SetName("Blob1");
    E->Properties()->SetPictureGraphicClass(c.Class);
    const String text = ComponentToText(E);
    if (c.Stored)
      EXPECT_NE(text.find(c.Stored), String::npos) << c.Name << "\n" << text;
    else
      EXPECT_EQ(text.find("PictureGraphicClass"), String::npos) << c.Name << "\n" << text;
    delete E;
    auto* again = new TcxBlobEdit(Form);
    EXPECT_EQ(again->Properties()->PictureGraphicClass(), TBitmap::StaticClass()) << "made afresh";
    TextToComponent(text, again);
    EXPECT_EQ(again->Properties()->PictureGraphicClass(), c.Class) << c.Name;
    delete again;
  }
  // Names: case ignored, an unknown one changes nothing, an empty one means none.
  TcxBlobEditProperties p(nullptr);
  p.SetPictureGraphicClassName("tjpegimage");
  EXPECT_EQ(p.PictureGraphicClass(), TJPEGImage::StaticClass());
  p.SetPictureGraphicClassName("TNoSuchGraphic");
  EXPECT_EQ(p.PictureGraphicClassName(), "TJPEGImage");
  p.SetPictureGraphicClassName("");
  EXPECT_EQ(p.PictureGraphicClass(), nullptr);
  EXPECT_EQ(p.PictureGraphicClassName(), "");
  // Assign takes the picture settings and both handlers along.
  struct THandlers {
    void Assign(TObject*, TPicture*) {}
    void Class(TObject*, Integer, bool, TClass&) {}
  } h;
  p.SetPictureGraphicClass(TPngImage::StaticClass());
  p.SetPictureTransparency(gtTransparent);
  p.SetPictureFilter("PNG|*.png");
  p.OnAssignPicture = TcxImageAssignPictureEvent(&h, &THandlers::Assign);
  p.OnGetGraphicClass = TcxImageGraphicClassEvent(&h, &THandlers::Class);
  TcxBlobEditProperties q(nullptr);
  q.Assign(&p);
  EXPECT_EQ(q.PictureGraphicClass(), TPngImage::StaticClass());
  EXPECT_EQ(q.PictureTransparency(), gtTransparent);
  EXPECT_EQ(q.PictureFilter(), "PNG|*.png");
  EXPECT_TRUE(q.OnAssignPicture == p.OnAssignPicture);
  EXPECT_TRUE(q.OnGetGraphicClass == p.OnGetGraphicClass);
}

// The editor's text is its memo value, kept nowhere else: a memo of many lines shows its first
// line, reads back whole through Text, and stays byte for byte through focus, validation on
// leaving and a popup closed with or without a change. Other kinds have no text: Text is empty
// and a text given is refused.
TEST_F(BlobEditTest, AMemoValueShowsItsFirstLineAndIsKeptWhole) {
  String memo = "Road_2Lane\r\n";
  for (int i = 0; i < 3000; ++i)
    memo += "<Placemark><name>Feature " + std::to_string(i) + "</name><coordinates>8." + std::to_string(500000 + i) +
            ",47.200000,0</coordinates></Placemark>\r\n";
  TcxBlobEdit* E = MakeBlob(bekMemo, Variant(memo));
  E->Properties()->SetBlobPaintStyle(bpsText);
  auto* other = new TcxBlobEdit(Form);
  other->SetParent(Form);
  other->SetBounds(10, 60, 160, 21);
  Pump();
  EXPECT_EQ(static_cast<TcxBlobEditViewInfo*>(E->ViewInfo())->Text, "Road_2Lane");
  EXPECT_EQ(E->Text(), memo);
  E->SetFocus();
  Pump();
  EXPECT_EQ(E->Text(), memo);
  EXPECT_EQ(static_cast<TcxBlobEditViewInfo*>(E->ViewInfo())->Text, "Road_2Lane");
  other->SetFocus();
  Pump();
  EXPECT_EQ(Bytes(E), memo);
  // A change made in the popup and kept, then leaving: the new text whole.
  OpenPopup(E);
  Key(VK_END, true);
  InjectText("!");
  Pump();
  Key(VK_RETURN, true);
  EXPECT_FALSE(E->DroppedDown());
  other->SetFocus();
  Pump();
  EXPECT_EQ(Bytes(E), memo + "!");
  // Text sets the value.
  E->SetText("one\r\ntwo");
  EXPECT_EQ(Bytes(E), "one\r\ntwo");
  EXPECT_EQ(static_cast<TcxBlobEditViewInfo*>(E->ViewInfo())->Text, "one");
  // Of a first line longer than any editor shows, the view takes the start only.
  const String line = String(6000, 'w') + "\xC3\xA9" + String(6000, 'w');
  E->SetText(line + "\r\nnext");
  Pump();
  EXPECT_EQ(static_cast<TcxBlobEditViewInfo*>(E->ViewInfo())->Text, String(4096, 'w'));
  EXPECT_EQ(E->Text(), line + "\r\nnext");
  // A picture has no text.
  const String picture = pictest::BmpBytes(8, 8);
  TcxBlobEdit* P = MakeBlob(bekPict, Variant(picture), 10, 100);
  EXPECT_EQ(P->Text(), "");
  P->SetText("not a picture");
  EXPECT_EQ(Bytes(P), picture);
}

// A picture changed in the popup is the value after the popup closes and after the editor is
// left (leaving validates what was changed: nothing may take the place of the picture's bytes).
TEST_F(BlobEditTest, APictureChangedInThePopupStaysTheValueAfterLeaving) {
  const String value = pictest::BmpBytes(20, 10);
  TcxBlobEdit* E = MakeBlob(bekPict, Variant(value));
  auto* other = new TcxBlobEdit(Form);
  other->SetParent(Form);
  other->SetBounds(10, 60, 160, 21);
  OpenPopup(E);
  ASSERT_TRUE(E->DroppedDown());
  Clipboard()->Assign(pictest::QuarterBitmap(6, 6).get());
  InjectKey(VK_SHIFT, true);
  InjectKeyPress(VK_INSERT);
  InjectKey(VK_SHIFT, false);
  Pump();
  const String pasted = Bytes(E->PopupImage());
  ASSERT_NE(pasted, value);
  Key(VK_RETURN);
  EXPECT_FALSE(E->DroppedDown());
  EXPECT_EQ(Bytes(E), pasted);
  other->SetFocus();
  Pump();
  EXPECT_EQ(Bytes(E), pasted);
  E->SetFocus();
  Pump();
  other->SetFocus();
  Pump();
  EXPECT_EQ(Bytes(E), pasted);
}

TEST_F(BlobEditTest, APictureOpensInThePopupImage) {
  const String value = pictest::BmpBytes(100, 80);
  TcxBlobEdit* E = MakeBlob(bekPict, Variant(value));
  E->Properties()->SetPictureFilter("Bitmaps|*.bmp");
  E->Properties()->SetPictureTransparency(gtOpaque);
  OpenPopup(E);
  ASSERT_TRUE(E->DroppedDown());
  TcxPopupImage* image = E->PopupImage();
  ASSERT_NE(image, nullptr);
  EXPECT_EQ(image->Parent(), E->PopupWindow());
  EXPECT_TRUE(image->Focused());
  EXPECT_EQ(Bytes(image), value);
  EXPECT_TRUE(image->Properties()->Stretch());
  EXPECT_FALSE(image->Properties()->ShowFocusRect());
  EXPECT_EQ(image->Properties()->CustomFilter(), "Bitmaps|*.bmp");
  EXPECT_EQ(image->Properties()->GraphicTransparency(), gtOpaque);
  EXPECT_EQ(image->Properties()->GraphicClass(), TBitmap::StaticClass());
  EXPECT_EQ(image->Style()->BorderStyle(), ebsNone);
  // The popup takes the picture's size, with the frame of 2 on each side.
  const TSize size = E->GetPopupContentSize();
  EXPECT_EQ(size.cx, 104);
  EXPECT_EQ(size.cy, 84);
  ASSERT_NE(E->OkButton(), nullptr);
  EXPECT_FALSE(E->OkButton()->Enabled()) << "nothing changed yet";
  EXPECT_FALSE(E->OkButton()->Default());
  // A paste changes the content: OK becomes enabled and the default button.
  Clipboard()->Assign(pictest::QuarterBitmap(6, 6).get());
  InjectKey(VK_SHIFT, true);
  InjectKeyPress(VK_INSERT);
  InjectKey(VK_SHIFT, false);
  Pump();
  EXPECT_EQ(image->Picture()->Width(), 6);
  EXPECT_TRUE(E->OkButton()->Enabled());
  EXPECT_TRUE(E->OkButton()->Default());
  EXPECT_EQ(Bytes(E), value) << "the value changes when the popup closes";
  EXPECT_EQ(E->GetEditingValue().StringRef(), Bytes(image)) << "what is being edited is the popup's picture";
  Key(VK_ESCAPE);
  EXPECT_FALSE(E->DroppedDown());
  EXPECT_EQ(Bytes(E), value);
  // Without auto size the popup keeps the size the settings give it.
  E->Properties()->SetPictureAutoSize(false);
  OpenPopup(E);
  EXPECT_NE(E->GetPopupContentSize().cx, 104);
  Key(VK_ESCAPE);
  // A read-only editor shows the picture with only a closing button.
  E->Properties()->SetReadOnly(true);
  OpenPopup(E);
  ASSERT_TRUE(E->DroppedDown());
  EXPECT_TRUE(E->PopupImage()->Properties()->GetReadOnly());
  EXPECT_EQ(E->CancelButton()->Caption(), "&Close");
  EXPECT_EQ(E->OkButton(), nullptr);
  Key(VK_ESCAPE);
  // A change of kind makes the popup content anew.
  E->Properties()->SetReadOnly(false);
  E->Properties()->SetBlobEditKind(bekMemo);
  E->SetEditValue(Variant("text"));
  OpenPopup(E);
  EXPECT_EQ(E->PopupImage(), nullptr);
  EXPECT_NE(dynamic_cast<TcxPopupMemo*>(E->PopupContent()), nullptr);
  Key(VK_ESCAPE);
}

// Modal result x AlwaysSaveData for a changed picture: how the popup closes decides whether the
// pasted picture becomes the value, and the picture is announced when it does.
TEST_F(BlobEditTest, TheCloseMatrixOfAPicture) {
  enum TClose { kEnter, kF4, kEsc, kAltUp, kOk, kCancel, kOutside };
  const struct {
    const char* Name;
    TClose How;
    bool AlwaysSave;
    bool Kept;
  } cases[] = {
      {"Enter", kEnter, false, true},         {"F4 saving", kF4, true, true},
      {"F4 not saving", kF4, false, false},   {"Esc", kEsc, true, false},
      {"Alt+Up saving", kAltUp, true, true},  {"Alt+Up not saving", kAltUp, false, false},
      {"OK", kOk, false, true},               {"Cancel", kCancel, true, false},
      {"outside saving", kOutside, true, true}, {"outside not saving", kOutside, false, false},
  };
  struct TAssigned {
    int Calls = 0;
    TObject* Sender = nullptr;
    int Width = 0;
    void Hit(TObject* S, TPicture* P) {
      ++Calls;
      Sender = S;
      Width = P ? P->Width() : -1;
    }
  };
  const String before = pictest::BmpBytes(8, 8);
  for (const auto& c : cases) {
    TcxBlobEdit* E = MakeBlob(bekPict, Variant(before));
    E->Properties()->SetAlwaysSaveData(c.AlwaysSave);
    TAssigned assigned;
    E->Properties()->OnAssignPicture = TcxImageAssignPictureEvent(&assigned, &TAssigned::Hit);
    OpenPopup(E);
    ASSERT_TRUE(E->DroppedDown()) << c.Name;
    Clipboard()->Assign(pictest::QuarterBitmap(6, 4).get());
    E->PopupImage()->RunMenuCommand(2);
    Pump();
    const String pasted = Bytes(E->PopupImage());
    ASSERT_NE(pasted, before);
    auto click = [&](TControl* C) {
      const TPoint at = C->ClientToScreen(TPoint{C->Width() / 2, C->Height() / 2});
      InjectClick(at.x, at.y);
      Pump();
    };
    switch (c.How) {
      case kEnter: Key(VK_RETURN); break;
      case kF4: Key(VK_F4); break;
      case kEsc: Key(VK_ESCAPE); break;
      case kAltUp:
        InjectKey(VK_MENU, true);
        InjectKeyPress(VK_UP);
        InjectKey(VK_MENU, false);
        Pump();
        break;
      case kOk: click(E->OkButton()); break;
      case kCancel: click(E->CancelButton()); break;
      case kOutside: {
        const TPoint at = Form->ClientToScreen(TPoint{Form->ClientWidth() - 5, Form->ClientHeight() - 5});
        InjectClick(at.x, at.y);
        Pump();
        break;
      }
    }
    Pump();
    EXPECT_FALSE(E->DroppedDown()) << c.Name;
    EXPECT_EQ(Bytes(E), c.Kept ? pasted : before) << c.Name;
    EXPECT_EQ(assigned.Calls, c.Kept ? 1 : 0) << c.Name;
    if (c.Kept) {
      EXPECT_EQ(assigned.Sender, E) << c.Name;
      EXPECT_EQ(assigned.Width, 6) << c.Name;
      EXPECT_TRUE(E->EditModified()) << c.Name;
    }
    delete E;
    Pump();
  }
}

TEST_F(BlobEditTest, ThePopupImagesMenuFollowsTheSettings) {
  // Items: cut, copy, paste, delete, separator, load, save.
  const struct {
    bool ShowPopup, ShowEx;
    const char* Visible;  // one letter per item
  } cases[] = {{true, true, "1111111"}, {true, false, "1111000"}, {false, true, ""}, {false, false, ""}};
  for (const auto& c : cases) {
    TcxBlobEdit* E = MakeBlob(bekPict, Variant(pictest::BmpBytes()));
    E->Properties()->SetShowPicturePopup(c.ShowPopup);
    E->Properties()->SetShowExPopupItems(c.ShowEx);
    OpenPopup(E);
    TcxPopupImage* image = E->PopupImage();
    ASSERT_NE(image, nullptr);
    if (!*c.Visible) {
      EXPECT_TRUE(image->Properties()->PopupMenuLayout()->MenuItems().Empty());
    } else {
      image->PrepareContextMenu();
      std::string visible;
      for (int i = 0; i < 7; ++i) visible += image->ContextMenu()->Items()->Items(i)->Visible() ? '1' : '0';
      EXPECT_EQ(visible, c.Visible) << c.ShowPopup << c.ShowEx;
    }
    Key(VK_ESCAPE);
    delete E;
    Pump();
  }
}

TEST_F(BlobEditTest, TheGraphicClassComesFromTheBlobEditor) {
  // A set class reads and pastes: a bitmap pasted into a JPEG-class popup becomes a JPEG.
  TcxBlobEdit* E = MakeBlob(bekPict, Null());
  E->Properties()->SetPictureGraphicClass(TJPEGImage::StaticClass());
  OpenPopup(E);
  ASSERT_NE(E->PopupImage(), nullptr);
  EXPECT_EQ(E->PopupImage()->Properties()->GraphicClass(), TJPEGImage::StaticClass());
  // A change of the settings reaches the open popup.
  E->Properties()->SetPictureGraphicClass(TPngImage::StaticClass());
  EXPECT_EQ(E->PopupImage()->Properties()->GraphicClass(), TPngImage::StaticClass());
  E->Properties()->SetPictureGraphicClass(TJPEGImage::StaticClass());
  Clipboard()->Assign(pictest::QuarterBitmap(16, 8).get());
  E->PopupImage()->RunMenuCommand(2);
  Key(VK_RETURN);
  String v = Bytes(E);
  ASSERT_GE(v.size(), 2u);
  EXPECT_EQ(uint8_t(v[0]), 0xFF);
  EXPECT_EQ(uint8_t(v[1]), 0xD8) << "a JPEG value";
  // Without a class the editor's own event decides, asked by the popup image both when reading
  // the value and when pasting.
  struct TChooser {
    std::vector<bool> Asked;
    void Choose(TObject* Sender, bool APasting, TClass& AClass) {
      Asked.push_back(APasting);
      EXPECT_TRUE(dynamic_cast<TcxBlobEdit*>(Sender) != nullptr);
      if (APasting) AClass = TPngImage::StaticClass();
      else AClass = TJPEGImage::StaticClass();
    }
  } chooser;
  E->Properties()->SetPictureGraphicClass(nullptr);
  E->OnGetGraphicClass = TcxImageEditGraphicClassEvent(&chooser, &TChooser::Choose);
  OpenPopup(E);
  ASSERT_NE(E->PopupImage(), nullptr);
  EXPECT_NE(dynamic_cast<TJPEGImage*>(E->PopupImage()->Picture()->Graphic()), nullptr) << "read as a JPEG";
  Clipboard()->Assign(pictest::QuarterBitmap(6, 4).get());
  E->PopupImage()->RunMenuCommand(2);
  EXPECT_NE(dynamic_cast<TPngImage*>(E->PopupImage()->Picture()->Graphic()), nullptr) << "pasted as a PNG";
  Key(VK_RETURN);
  v = Bytes(E);
  ASSERT_GE(v.size(), 4u);
  EXPECT_EQ(v.substr(1, 3), "PNG");
  ASSERT_GE(chooser.Asked.size(), 2u);
  EXPECT_FALSE(chooser.Asked.front());
  EXPECT_TRUE(chooser.Asked.back());
  // The settings' rule for cells: the class when set, else the event with the cell's item and
  // record (TBitmap when pasting, none otherwise, to begin with).
  struct TCellChooser {
    TObject* Item = nullptr;
    Integer Record = -2;
    TClass Given = nullptr;
    void Choose(TObject* AItem, Integer ARecord, bool, TClass& AClass) {
      Item = AItem;
      Record = ARecord;
      Given = AClass;
    }
  } cell;
  TcxBlobEditProperties p(nullptr);
  p.OnGetGraphicClass = TcxImageGraphicClassEvent(&cell, &TCellChooser::Choose);
  EXPECT_EQ(p.GetGraphicClass(nullptr, 0, false), TBitmap::StaticClass()) << "a set class answers alone";
  EXPECT_EQ(cell.Record, -2);
  p.SetPictureGraphicClass(nullptr);
  EXPECT_EQ(p.GetGraphicClass(E, 7, true), TBitmap::StaticClass());
  EXPECT_EQ(cell.Item, E);
  EXPECT_EQ(cell.Record, 7);
  EXPECT_EQ(p.GetGraphicClass(E, 8, false), nullptr);
  EXPECT_EQ(cell.Given, nullptr);
}

// A responder for the load dialog that shows a window of its own while it answers, taking the
// activation as a real dialog does (the popup closes behind it).
struct TActivatingResponder : public TScriptedFileResponder {
  std::function<void()> During;
  TFileDialogAnswer FileDialog(const TFileDialogRequest& R) override {
    if (During) During();
    return TScriptedFileResponder::FileDialog(R);
  }
};

TEST_F(BlobEditTest, LoadingAFileFromThePopupsMenuClosesItWithTheFileAsTheValue) {
  const std::string file = OutFile("load.png");
  const String png = pictest::PngBytes(12, 10);
  std::ofstream(file, std::ios::binary) << png;
  const String before = pictest::BmpBytes(8, 8);
  struct TCloses {
    std::vector<TcxEditCloseUpReason> Reasons;
    void Hit(TcxCustomEdit*, TcxEditCloseUpReason R) { Reasons.push_back(R); }
  };
  struct TAssigned {
    int Calls = 0;
    void Hit(TObject*, TPicture*) { ++Calls; }
  };
  // From the keyboard: the menu key, up over Save to Load, Enter.
  auto loadFromMenu = [&] {
    cxtest::TIdleScript script({[&] { InjectKeyPress(VK_UP); }, [&] { InjectKeyPress(VK_UP); },
                                [&] { InjectKeyPress(VK_RETURN); }});
    InjectKeyPress(VK_APPS);
    Pump();
    Pump();
    EXPECT_TRUE(script.Done());
  };
  for (bool activates : {false, true})
    for (bool chosen : {true, false}) {
      const std::string name = std::string(activates ? "a dialog window" : "answered in place") +
                               (chosen ? ", chosen" : ", cancelled");
      TcxBlobEdit* E = MakeBlob(bekPict, Variant(before));
      E->Properties()->SetPictureGraphicClass(nullptr);
      TCloses closes;
      TAssigned assigned;
      E->Properties()->OnClosePopup = TcxEditClosePopupEvent(&closes, &TCloses::Hit);
      E->Properties()->OnAssignPicture = TcxImageAssignPictureEvent(&assigned, &TAssigned::Hit);
      TActivatingResponder responder;
      bool closedBehind = false;
      if (activates)
        responder.During = [&] {
          auto dialog = std::make_unique<TForm>(nullptr, 0);
          dialog->SetBounds(600, 400, 120, 80);
          dialog->Show();
          Pump();
          closedBehind = !E->DroppedDown();
        };
      responder.FileAnswers = {chosen ? TFileDialogAnswer{true, {file}, 0} : TFileDialogAnswer{}};
      TModalResponderScope scope(responder);
      OpenPopup(E);
      ASSERT_TRUE(E->DroppedDown()) << name;
      loadFromMenu();
      Pump();
      ASSERT_EQ(responder.FileRequests.size(), 1u) << name;
      EXPECT_EQ(responder.FileRequests[0].Filter, GraphicFilter(TGraphic::StaticClass())) << name;
      EXPECT_EQ(closedBehind, activates) << name;
      // A chosen file closes the popup and becomes the value; a cancelled dialog leaves the
      // value (and a popup still open stays open).
      EXPECT_EQ(E->DroppedDown(), !activates && !chosen) << name;
      EXPECT_EQ(Bytes(E), chosen ? png : before) << name;
      if (chosen) {
        EXPECT_TRUE(E->EditModified()) << name;
      }
      if (activates) {
        // The popup's own closing behind the dialog reports first; the loading reports last.
        ASSERT_FALSE(closes.Reasons.empty()) << name;
        EXPECT_EQ(closes.Reasons.back(), chosen ? crEnter : crCancel) << name;
      }
      // Closed by its own OK, the popup announces the picture it hands over.
      EXPECT_EQ(assigned.Calls, !activates && chosen ? 1 : 0) << name;
      if (E->DroppedDown()) Key(VK_ESCAPE);
      delete E;
      Pump();
    }
}

// Each handler frees the blob editor (and with it the popup image that called it): what called
// it ends quietly.
TEST_F(BlobEditTest, HandlersThatFreeTheEditorAroundThePopupImage) {
  struct TKiller {
    TcxBlobEdit** Edit;
    void Free() {
      delete *Edit;
      *Edit = nullptr;
    }
    void EditClass(TObject*, bool, TClass&) { Free(); }
    void Assign(TObject*, TPicture*) { Free(); }
    void Close(TcxCustomEdit*, TcxEditCloseUpReason) { Free(); }
    void Notify(TObject*) { Free(); }
  };
  TcxBlobEdit* E = nullptr;
  TKiller killer{&E};
  auto fresh = [&] {
    E = MakeBlob(bekPict, Variant(pictest::BmpBytes(8, 8)));
    return E;
  };
  // Asked for the class while the popup content is made.
  fresh()->Properties()->SetPictureGraphicClass(nullptr);
  E->OnGetGraphicClass = TcxImageEditGraphicClassEvent(&killer, &TKiller::EditClass);
  OpenPopup(E);
  Pump();
  EXPECT_EQ(E, nullptr) << "opening";
  // Asked for the class while pasting in the popup.
  struct TLateKiller {
    TKiller* Killer;
    void EditClass(TObject* S, bool APasting, TClass& C) {
      if (APasting) Killer->EditClass(S, APasting, C);
    }
  } late{&killer};
  fresh()->Properties()->SetPictureGraphicClass(nullptr);
  E->OnGetGraphicClass = TcxImageEditGraphicClassEvent(&late, &TLateKiller::EditClass);
  OpenPopup(E);
  ASSERT_NE(E, nullptr);
  Clipboard()->Assign(pictest::QuarterBitmap(4, 4).get());
  E->PopupImage()->RunMenuCommand(2);
  Pump();
  EXPECT_EQ(E, nullptr) << "pasting";
  // The picture announced on closing.
  fresh()->Properties()->OnAssignPicture = TcxImageAssignPictureEvent(&killer, &TKiller::Assign);
  OpenPopup(E);
  E->PopupImage()->RunMenuCommand(3);
  Key(VK_RETURN);
  EXPECT_EQ(E, nullptr) << "announcing";
  // The value's change handler while the popup's content is saved.
  fresh()->Properties()->OnEditValueChanged = TNotifyEvent(&killer, &TKiller::Notify);
  OpenPopup(E);
  E->PopupImage()->RunMenuCommand(3);
  Key(VK_RETURN);
  EXPECT_EQ(E, nullptr) << "saving";
  // The load dialog's loop, with the popup open.
  const std::string file = OutFile("free.bmp");
  std::ofstream(file, std::ios::binary) << pictest::BmpBytes(5, 5);
  {
    TActivatingResponder responder;
    responder.During = [&] { killer.Free(); };
    responder.FileAnswers = {TFileDialogAnswer{true, {file}, 0}};
    TModalResponderScope scope(responder);
    fresh();
    OpenPopup(E);
    E->PopupImage()->RunMenuCommand(4);
    Pump();
    EXPECT_EQ(E, nullptr) << "the dialog";
  }
  // The close handler after a file was loaded behind a closed popup.
  {
    TActivatingResponder responder;
    responder.During = [&] {
      auto dialog = std::make_unique<TForm>(nullptr, 0);
      dialog->SetBounds(600, 400, 120, 80);
      dialog->Show();
      Pump();
    };
    responder.FileAnswers = {TFileDialogAnswer{true, {file}, 0}};
    TModalResponderScope scope(responder);
    fresh()->Properties()->OnClosePopup = TcxEditClosePopupEvent(&killer, &TKiller::Close);
    OpenPopup(E);
    E->PopupImage()->RunMenuCommand(4);
    Pump();
    EXPECT_EQ(E, nullptr) << "the close handler";
  }
}

// The popup with a picture in each look (flat, standard, ultra-flat, Office 11, themed), then a
// read-only one with its single "&Close" button.
TEST_F(BlobEditTest, ThePicturePopupInEachLook) {
  // The popup's look follows the editor's button style.
  const struct {
    TcxLookAndFeelKind Kind;
    TcxEditButtonStyle Buttons;
    bool Native, ReadOnly;
  } looks[] = {{lfFlat, btsFlat, false, false},         {lfStandard, bts3D, false, false},
               {lfUltraFlat, btsUltraFlat, false, false}, {lfOffice11, btsOffice11, false, false},
               {lfStandard, btsDefault, true, false},     {lfStandard, bts3D, false, true}};
  std::vector<std::unique_ptr<TBitmap>> shots;
  for (const auto& look : looks) {
    SetVisualStyles(look.Native);
    TcxBlobEdit* E = MakeBlob(bekPict, Variant(pictest::BmpBytes(120, 72)));
    E->Style()->LookAndFeel()->SetKind(look.Kind);
    E->Style()->LookAndFeel()->SetNativeStyle(look.Native);
    E->Style()->SetButtonStyle(look.Buttons);
    E->Properties()->SetReadOnly(look.ReadOnly);
    OpenPopup(E);
    ASSERT_TRUE(E->DroppedDown());
    TWinControl* popup = E->PopupWindow();
    UpdateScreen();
    const TPoint at = popup->ClientToScreen(TPoint{0, 0});
    auto shot = std::make_unique<TBitmap>(popup->Width(), popup->Height());
    Surface* S = GetBitmapSurface(shot->Handle());
    for (int y = 0; y < popup->Height(); ++y)
      for (int x = 0; x < popup->Width(); ++x) S->SetPixel32(x, y, 0xFF000000u | ScreenPixel(at.x + x, at.y + y));
    shots.push_back(std::move(shot));
    Key(VK_ESCAPE);
    delete E;
    Pump();
  }
  SetVisualStyles(false);
  // Three to a row on a white sheet.
  const int gap = 4;
  int cellW = 0, cellH = 0;
  for (const auto& s : shots) cellW = std::max(cellW, s->Width()), cellH = std::max(cellH, s->Height());
  TBitmap sheet(3 * (cellW + gap) + gap, 2 * (cellH + gap) + gap);
  sheet.Canvas()->Brush()->SetColor(clWhite);
  sheet.Canvas()->FillRect(TRect{0, 0, sheet.Width(), sheet.Height()});
  for (size_t i = 0; i < shots.size(); ++i)
    BitBlt(sheet.Canvas()->Handle(), gap + int(i % 3) * (cellW + gap), gap + int(i / 3) * (cellH + gap),
           shots[i]->Width(), shots[i]->Height(), shots[i]->Canvas()->Handle(), 0, 0, SRCCOPY);
  ExpectBitmapMatchesReference(sheet.Handle(), "tests/ui/editorset", "ui_editorset", "cxBlobEditPicturePopup");
}

}  // namespace
