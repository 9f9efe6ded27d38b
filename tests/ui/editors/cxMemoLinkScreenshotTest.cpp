// What the user sees of a memo with both scroll bars and of a hyperlink cell, captured from the
// headless screen and compared with the reference image beside this test: the memo's text with
// its bars and the corner between them, a link editor on the form (unfocused) and a link painted
// as a grid cell.
// With BX_UPDATE_REFERENCES=1 the reference is rewritten.

#include <gtest/gtest.h>

#include "TextEditTestUtil.h"
#include "platform/controls/SettingsScope.h"
#include "platform/gdi/Surface.h"
#include "platform/gdi/SysColors.h"
#include "platform/win/ScreenReference.h"
#include "ui/editors/cxHyperLinkEdit.h"
#include "ui/editors/cxMemo.h"

using namespace texttest;

namespace {

class MemoLinkScreenshotTest : public TextEditTest {
protected:
  void SetUp() override {
    TextEditTest::SetUp();
    ResetSysColors();
    Settings = std::make_unique<TFreshSettingsScope>(std::string(BX_TEST_OUTPUT_DIR) + "/ui_editors/memo-shots-config");
    Form = MakeForm(0, 0, 400, 300);
    Form->SetBorderStyle(bsNone);
    Form->SetColor(clBtnFace);
    Form->Show();
    Pump();
  }
  void TearDown() override {
    FForms.clear();
    Form = nullptr;
    Settings.reset();
    TextEditTest::TearDown();
  }
  std::unique_ptr<TFreshSettingsScope> Settings;
};

TEST_F(MemoLinkScreenshotTest, MemoWithBothBarsALinkAndALinkCell) {
  auto* Memo = new TcxMemo(Form);
  Memo->SetParent(Form);
  Memo->SetBounds(10, 10, 160, 90);
  Memo->Properties()->SetScrollBars(ssBoth);
  Memo->Properties()->SetWordWrap(false);
  for (int I = 0; I < 12; ++I)
    Memo->Lines()->Add("Tile " + std::to_string(I) + " written with a long line of vertices");
  auto* Link = new TcxHyperLinkEdit(Form);
  Link->SetParent(Form);
  Link->SetBounds(10, 145, 160, 21);
  Link->SetText("example.org/airfields");
  Pump();

  TBitmap Sheet;
  Sheet.SetSize(180, 175);
  TcxCanvas C(Sheet.Canvas());
  C.FillRect(TRect{0, 0, 180, 175}, clBtnFace);
  UpdateScreen();
  Surface* S = GetBitmapSurface(Sheet.Handle());
  for (TControl* Control : std::initializer_list<TControl*>{Memo, Link}) {
    const TPoint TL = Control->ClientToScreen(TPoint{0, 0});
    for (int Row = 0; Row < Control->Height(); ++Row)
      for (int Col = 0; Col < Control->Width(); ++Col)
        S->SetPixel32(Control->Left() + Col, Control->Top() + Row, 0xFF000000u | ScreenPixel(TL.x + Col, TL.y + Row));
  }
  // A cell of a grid: the link drawn without an editor.
  TcxHyperLinkEditProperties Cell(nullptr);
  TcxEditStyle Style(nullptr, false);
  std::unique_ptr<TcxCustomEditViewData> Data = Cell.CreateViewData(&Style, true);
  std::unique_ptr<TcxCustomEditViewInfo> View(
      static_cast<TcxCustomEditViewInfo*>(Cell.GetViewInfoClass()->CreateInstance(nullptr)));
  Data->EditValueToDrawValue(C, Variant("example.org/tiles"), View.get());
  Data->CalculateAtOrigin(C, TRect{10, 115, 170, 135}, false, View.get());
  View->PaintAtOrigin(C);
  ExpectBitmapMatchesReference(Sheet.Handle(), "tests/ui/editors", "ui_editors", "MemoAndLinks");
}

}  // namespace
