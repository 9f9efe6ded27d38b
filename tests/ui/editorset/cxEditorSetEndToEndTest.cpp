// The editor set on a build page as the main window wires it: the three option boxes with the
// handler that ties the copy box to "Run SDK tools" (also while the settings load), the build
// button with a two-image glyph disabled and enabled again, and an OK/Cancel dialog answered by
// Enter and Esc.

#include <string>

#include "ButtonTestUtil.h"
#include "platform/win/Keys.h"
#include "platform/win/Screen.h"
#include "ui/editorset/cxButtons.h"
#include "ui/editorset/cxCheckBoxEdit.h"

using namespace estest;

namespace {

class BuildPageTest : public EditorSetTest {
protected:
  // cbRunSDKToolsClick: the copy box only with the tools.
  void RunSDKToolsClick(TObject*) {
    cbCopyToFSX->SetEnabled(cbRunSDKTools->Checked());
    if (!cbRunSDKTools->Checked()) cbCopyToFSX->SetChecked(false);
  }
  void BuildClick(TObject*) { ++Builds; }
  TcxCheckBox* Box(const char* ACaption, int AY) {
    auto* B = new TcxCheckBox(Form);
    B->SetParent(Form);
    B->SetBounds(10, AY, 300, 21);
    B->SetCaption(ACaption);
    B->SetChecked(true);
    return B;
  }
  void MakePage() {
    Form = MakeForm(0, 0, 420, 240);
    Form->Show();
    cbAutoReverse = Box("Automatically reverse order of vertices in polygon holes", 10);
    cbRunSDKTools = Box("Run SDK tools", 40);
    cbCopyToFSX = Box("Copy generated scenery to FSX addon scenery folder", 70);
    cbAutoReverse->OnClick = cbRunSDKTools->OnClick = TNotifyEvent(this, &BuildPageTest::RunSDKToolsClick);
    butBuild = new TcxButton(Form);
    butBuild->SetParent(Form);
    butBuild->SetBounds(10, 110, 100, 25);
    butBuild->SetCaption("Build");
    butBuild->LookAndFeel()->SetNativeStyle(true);
    // Enabled and disabled images side by side on a transparent ground (the bottom-left pixel).
    TBitmap Glyph(32, 16);
    Glyph.Canvas()->Brush()->SetColor(clFuchsia);
    Glyph.Canvas()->FillRect(TRect{0, 0, 32, 16});
    Glyph.Canvas()->Brush()->SetColor(clGreen);
    Glyph.Canvas()->FillRect(TRect{3, 3, 13, 13});
    Glyph.Canvas()->Brush()->SetColor(clGray);
    Glyph.Canvas()->FillRect(TRect{19, 3, 29, 13});
    butBuild->SetGlyph(&Glyph);
    butBuild->SetNumGlyphs(2);
    butBuild->SetEnabled(false);
    butBuild->OnClick = TNotifyEvent(this, &BuildPageTest::BuildClick);
    Pump();
  }
  void Click(TControl* C, int X = 8, int Y = 10) {
    const TPoint P = C->ClientToScreen(TPoint{X, Y});
    InjectClick(P.x, P.y);
    Pump();
  }
  TForm* Form = nullptr;
  TcxCheckBox *cbAutoReverse = nullptr, *cbRunSDKTools = nullptr, *cbCopyToFSX = nullptr;
  TcxButton* butBuild = nullptr;
  int Builds = 0;
};

TEST_F(BuildPageTest, RunOffUnchecksAndDisablesCopyAndLoadingKeepsAStoredCopyTicked) {
  MakePage();
  Click(cbRunSDKTools);
  EXPECT_FALSE(cbRunSDKTools->Checked());
  EXPECT_FALSE(cbCopyToFSX->Checked());
  EXPECT_FALSE(cbCopyToFSX->Enabled());
  // The other box runs the same handler, which looks at "Run SDK tools" only.
  Click(cbAutoReverse);
  EXPECT_FALSE(cbAutoReverse->Checked());
  EXPECT_FALSE(cbCopyToFSX->Enabled());
  Click(cbRunSDKTools);
  EXPECT_TRUE(cbCopyToFSX->Enabled());
  EXPECT_FALSE(cbCopyToFSX->Checked());
  // Loading Run 0 then Copy 1: a state change runs the handler, so copy ends ticked but disabled.
  cbRunSDKTools->SetChecked(false);
  cbCopyToFSX->SetChecked(true);
  EXPECT_TRUE(cbCopyToFSX->Checked());
  EXPECT_FALSE(cbCopyToFSX->Enabled());
  // A disabled box ignores the user.
  Click(cbCopyToFSX);
  EXPECT_TRUE(cbCopyToFSX->Checked());
}

TEST_F(BuildPageTest, TheBuildButtonShowsItsDisabledImageUntilEnabledThenBuildsOnAClick) {
  MakePage();
  Click(butBuild, 50, 12);
  EXPECT_EQ(Builds, 0);
  // The glyph's second image stands for the disabled button.
  auto GlyphPixel = [&] {
    const std::unique_ptr<TBitmap> Shot = Capture(butBuild);
    for (int Y = 0; Y < Shot->Height(); ++Y)
      for (int X = 0; X < Shot->Width(); ++X) {
        const TColor C = Shot->Canvas()->Pixels(X, Y);
        if (C == clGreen || C == clGray) return C;
      }
    return clNone;
  };
  const TColor Disabled = GlyphPixel();
  butBuild->SetEnabled(true);
  Pump();
  EXPECT_EQ(GlyphPixel(), clGreen);
  EXPECT_NE(Disabled, clGreen);
  Click(butBuild, 50, 12);
  EXPECT_EQ(Builds, 1);
}

TEST_F(BuildPageTest, AnOkCancelDialogAnswersEnterAndEsc) {
  for (UINT Key : {UINT(VK_RETURN), UINT(VK_ESCAPE)}) {
    TForm* Dialog = MakeForm(100, 100, 240, 120);
    auto* Ok = new TcxButton(Dialog);
    Ok->SetParent(Dialog);
    Ok->SetBounds(20, 60, 80, 25);
    Ok->SetCaption("OK");
    Ok->SetDefault(true);
    Ok->SetModalResult(mrOk);
    auto* Cancel = new TcxButton(Dialog);
    Cancel->SetParent(Dialog);
    Cancel->SetBounds(120, 60, 80, 25);
    Cancel->SetCaption("Cancel");
    Cancel->SetCancel(true);
    Cancel->SetModalResult(mrCancel);
    cxtest::TIdleScript Script({[&] { InjectKeyPress(Key); }});
    const int Result = Dialog->ShowModal();
    EXPECT_EQ(Result, Key == VK_RETURN ? mrOk : mrCancel);
  }
}

}  // namespace
