#include <gtest/gtest.h>

#include "platform/controls/SettingsScope.h"
#include "platform/controls/UxTheme.h"
#include "platform/gdi/Text.h"
#include "platform/vcl/StdCtrls.h"
#include "platform/win/ScreenReference.h"
#include "ShellControlsTestUtil.h"
#include "ui/foundation/cxLookAndFeels.h"
#include "ui/foundation/dxUxThemePlatform.h"
#include "ui/shell/cxShellBrowser.h"
#include "ui/shell/cxShellBrowserDialog.h"

using namespace shelltest;
using cxtest::TIdleScript;
using cxtest::TSteps;

namespace {

// Ends a modal form from a step of the idle script (a message wakes its loop to see it).
void CloseWith(TForm* AForm, int AResult) {
  AForm->SetModalResult(AResult);
  PostMessage(AForm->Handle(), WM_NULL, 0, 0);
}

const char* kShellTestFont = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";

class cxShellBrowserDialogTest : public ShellTest {
protected:
  void SetUp() override {
    ShellTest::SetUp();
    if (std::filesystem::exists(kShellTestFont)) SetTextFontFileOverride(kShellTestFont);
    FConfig = std::make_unique<TFreshSettingsScope>(std::string(BX_TEST_OUTPUT_DIR) + "/ui_shell/config");
  }
  void TearDown() override {
    dxSetThemeProvider(nullptr);
    FConfig.reset();
    SetTextFontFileOverride("");
    ShellTest::TearDown();
  }
  // A step that waits (real time) until the condition holds, then goes on.
  static std::function<void()> Check(std::function<void()> F) { return F; }
  std::unique_ptr<TFreshSettingsScope> FConfig;
};

// The build page's folder rows: each button copies its edit into the dialog's Path, runs the
// dialog and on OK copies the Path back.
struct TFolderRows {
  explicit TFolderRows(TForm* AForm) {
    for (int I = 0; I < 5; ++I) {
      auto* E = new TEdit(AForm);
      E->SetParent(AForm);
      E->SetBounds(10, 10 + I * 30, 300, 21);
      Edits.push_back(E);
      auto* D = new TcxShellBrowserDialog(AForm);
      D->Root()->SetBrowseFolder(bfDrives);
      D->LookAndFeel()->SetNativeStyle(true);
      Dialogs.push_back(D);
    }
  }
  bool Choose(int Row) {
    TcxShellBrowserDialog* D = Dialogs[size_t(Row)];
    D->SetPath(Edits[size_t(Row)]->Text());
    if (!D->Execute()) return false;
    Edits[size_t(Row)]->SetText(D->Path());
    return true;
  }
  std::vector<TEdit*> Edits;
  std::vector<TcxShellBrowserDialog*> Dialogs;
};

TEST_F(cxShellBrowserDialogTest, FolderRowsOfTheBuildPage) {
  FTree->MakeDir("home/scenery/output/tiles");
  FTree->MakeDir("home/scenery/source");
  TForm* Main = MakeForm(0, 0, 400, 300);
  Main->Show();
  TFolderRows Rows(Main);
  const String Output = FTree->Path("home/scenery/output");
  Rows.Edits[0]->SetText(Output);
  TcxShellBrowserDialog* D = Rows.Dialogs[0];
  TcxInnerShellTreeView* Tree = nullptr;
  {
    // Opens on the folder, selected and visible; Right expands it, Down picks its child, Enter is OK.
    TIdleScript Script(TSteps{
        [&] {
          Tree = D->DialogForm()->cxStv->InnerTreeView();
          ASSERT_TRUE(Tree->Selected());
          EXPECT_EQ(Tree->Selected()->Text(), "output");
          EXPECT_TRUE(Tree->Selected()->IsVisible());
          EXPECT_EQ(D->DialogForm()->Caption(), "Browse for Folder");
          EXPECT_EQ(D->DialogForm()->lblFolder->Caption(), "Current Folder");
          EXPECT_FALSE(D->DialogForm()->cxTeFolder->Text().empty());
          InjectKeyPress(VK_RIGHT);
        },
        [&] { InjectKeyPress(VK_DOWN); },
        [&] {
          EXPECT_EQ(Tree->Selected()->Text(), "tiles");
          InjectKeyPress(VK_RETURN);
        },
    });
    EXPECT_TRUE(Rows.Choose(0));
  }
  EXPECT_EQ(Rows.Edits[0]->Text(), FTree->Path("home/scenery/output/tiles"));
  EXPECT_EQ(D->DialogForm(), nullptr);  // the form went
  // Cancel keeps the field.
  {
    TIdleScript Script(TSteps{[&] { InjectKeyPress(VK_ESCAPE); }});
    EXPECT_FALSE(Rows.Choose(0));
  }
  EXPECT_EQ(Rows.Edits[0]->Text(), FTree->Path("home/scenery/output/tiles"));
  // A Windows default names nothing here: nothing is selected.
  Rows.Edits[1]->SetText("C:\\Program Files\\Brelvox\\Output");
  {
    TIdleScript Script(TSteps{[&] {
      EXPECT_EQ(Rows.Dialogs[1]->DialogForm()->cxStv->InnerTreeView()->Selected(), nullptr);
      EXPECT_EQ(Rows.Dialogs[1]->DialogForm()->cxTeFolder->Text(), "");
      CloseWith(Rows.Dialogs[1]->DialogForm(), mrCancel);
    }});
    EXPECT_FALSE(Rows.Choose(1));
  }
  EXPECT_EQ(Rows.Edits[1]->Text(), "C:\\Program Files\\Brelvox\\Output");
  // OK on Computer itself empties the field.
  Rows.Edits[2]->SetText(Output);
  {
    TIdleScript Script(TSteps{[&] {
      auto* T = Rows.Dialogs[2]->DialogForm()->cxStv->InnerTreeView();
      T->SetSelected(T->Items()->GetFirstNode());
      CloseWith(Rows.Dialogs[2]->DialogForm(), mrOk);
    }});
    EXPECT_TRUE(Rows.Choose(2));
  }
  EXPECT_EQ(Rows.Edits[2]->Text(), "");
  // A folder made while the dialog is open appears.
  Rows.Edits[3]->SetText(FTree->Path("home/scenery/source"));
  bool Appeared = false;
  {
    TIdleScript Script(TSteps{
        [&] { FTree->MakeDir("home/scenery/source/made-meanwhile"); },
        [&] {
          auto* T = Rows.Dialogs[3]->DialogForm()->cxStv->InnerTreeView();
          Appeared = PumpUntil([&] {
            TTreeNode* S = T->Selected();
            for (TTreeNode* C = S ? S->GetFirstChild() : nullptr; C; C = C->GetNextSibling())
              if (C->Text() == "made-meanwhile") return true;
            return false;
          });
          CloseWith(Rows.Dialogs[3]->DialogForm(), mrCancel);
        },
    });
    Rows.Choose(3);
  }
  EXPECT_TRUE(Appeared);
}

TEST_F(cxShellBrowserDialogTest, InvalidRootRaisesAndFreesTheForm) {
  TcxShellBrowserDialog D(nullptr);
  D.Root()->SetBrowseFolder(bfCustomPath);
  D.Root()->SetCustomPath(FTree->Path("home/missing"));
  EXPECT_THROW(D.Execute(), Exception);
  EXPECT_EQ(D.DialogForm(), nullptr);
  EXPECT_EQ(Screen().Cursor(), crDefault);
}

TEST_F(cxShellBrowserDialogTest, FormGeometryGripAndMinimumSize) {
  TcxShellBrowserDlg Dlg(nullptr);
  EXPECT_EQ(Dlg.Width(), 316);
  EXPECT_EQ(Dlg.Height(), 392);
  Dlg.Show();
  ProcessMessages();
  const TRect Grip = Dlg.SizeGripRect();
  TRect C = Dlg.ClientRect();
  EXPECT_EQ(Grip.right, C.right);
  EXPECT_EQ(Grip.bottom, C.bottom);
  EXPECT_EQ(Grip.right - Grip.left, GetSystemMetrics(SM_CXVSCROLL));
  POINT P{Grip.left + 2, Grip.top + 2};
  ::ClientToScreen(Dlg.Handle(), &P);
  EXPECT_EQ(SendMessage(Dlg.Handle(), WM_NCHITTEST, 0, MAKELPARAM(P.x, P.y)), HTBOTTOMRIGHT);
  // Never smaller than 250 by 300; the controls follow their anchors.
  const int ButtonRight = C.right - Dlg.cxButton2->Left();
  const int TreeMargin = C.right - (Dlg.cxStv->Left() + Dlg.cxStv->Width());
  Dlg.SetBounds(Dlg.Left(), Dlg.Top(), 100, 100);
  EXPECT_EQ(Dlg.Width(), 250);
  EXPECT_EQ(Dlg.Height(), 300);
  EXPECT_EQ(Dlg.ClientRect().right - Dlg.cxButton2->Left(), ButtonRight);
  EXPECT_EQ(Dlg.ClientRect().right - (Dlg.cxStv->Left() + Dlg.cxStv->Width()), TreeMargin);
}

TEST_F(cxShellBrowserDialogTest, LooksNativeAndUnthemed) {
  if (!std::filesystem::exists(kShellTestFont)) GTEST_SKIP() << "test font missing";
  FTree->MakeDir("home/maps/.cache");
  FTree->MakeDir("home/maps/regions/north");
  FTree->MakeLink("home/maps/regions", "home/maps/linked regions");
  for (bool Native : {false, true}) {
    SCOPED_TRACE(Native);
    UxTheme::SetVisualStylesEnabled(Native);
    if (Native) dxInstallPlatformThemeProvider();
    else dxSetThemeProvider(nullptr);
    TcxShellBrowserDialog D(nullptr);
    D.Root()->SetBrowseFolder(bfCustomPath);
    D.Root()->SetCustomPath(FTree->Path("home/maps"));
    D.Options()->ShowHidden = true;
    D.LookAndFeel()->SetNativeStyle(Native);
    D.SetPath(FTree->Path("home/maps/regions/north"));
    TIdleScript Script(TSteps{[&] {
      TcxShellBrowserDlg* F = D.DialogForm();
      ProcessMessages();
      // The path is shortened from the left: the folder's own name stays.
      const String Shown = F->cxTeFolder->Text();
      EXPECT_EQ(Shown.substr(0, 5), "/\xE2\x80\xA6/");
      EXPECT_EQ(Shown.substr(Shown.size() - 14), "/regions/north");
      UpdateScreen();
      RECT R;
      GetWindowRect(F->Handle(), &R);
      auto Bitmap = std::make_unique<TBitmap>(int(R.right - R.left), int(R.bottom - R.top));
      Surface* S = GetBitmapSurface(Bitmap->Handle());
      std::vector<uint32_t> Row(size_t(R.right - R.left));
      for (int Y = 0; Y < R.bottom - R.top; ++Y) {
        for (int X = 0; X < R.right - R.left; ++X) Row[size_t(X)] = 0xFF000000u | ScreenPixel(R.left + X, R.top + Y);
        S->WriteRow(Y, 0, int(Row.size()), Row.data());
      }
      ExpectBitmapMatchesReference(Bitmap->Handle(), "tests/ui/shell", "ui_shell",
                                   Native ? "cxShellBrowserNative" : "cxShellBrowserUnthemed");
      CloseWith(F, mrCancel);
    }});
    D.Execute();
  }
}

}  // namespace
