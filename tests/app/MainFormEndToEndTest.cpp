// The program as a person uses it, by the mouse and the keys only, with every question and
// dialog answered on the screen: adding the sample files in the file dialog, tagging a
// placemark through the tag drop-down and setting its pitch in the property grid, saving with
// the backup copy, choosing the output folder in the folder dialog, building with the tools
// off, closing and starting again.

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <set>
#include <fcntl.h>
#include <linux/fs.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "MainFormTestUtil.h"
#include "UserAtScreen.h"
#include "app/uMainFormInternal.h"
#include "app/uQor_XMLTreelist.h"
#include "platform/vcl/ComCtrlsBars.h"
#include "platform/vcl/ComCtrlsViews.h"
#include "platform/win/Messages.h"
#include "ui/bars/dxBarItems.h"
#include "qor/uQor_XML.h"
#include "ui/editors/cxMemo.h"
#include "ui/editors/cxTextEdit.h"
#include "ui/editorset/cxButtons.h"
#include "ui/editorset/cxCheckBoxEdit.h"
#include "ui/editorset/cxDropDownEditComboBox.h"
#include "ui/grids/cxTL.h"
#include "ui/grids/cxTLViewInfo.h"
#include "ui/grids/cxVGrid.h"
#include "ui/grids/cxVGridViewInfo.h"
#include "ui/shell/cxShellBrowser.h"
#include "ui/shell/cxShellBrowserDialog.h"
#include "ui/shell/cxShellControls.h"

namespace {

namespace fs = std::filesystem;
using apptest::TUserAtScreen;
using U = apptest::TUserAtScreen;
using apptest::CanWriteInto;
using apptest::TUnwritable;

// Shows every question and message as a dialog on the screen, and keeps what was asked.
class TOnScreenResponder : public IModalResponder {
public:
  std::vector<TMessageBoxRequest> Requests;
  int MessageBox(const TMessageBoxRequest& Request) override {
    Requests.push_back(Request);
    return FForms.MessageBox(Request);
  }

private:
  TFormResponder FForms;
};

class MainFormEndToEndTest : public apptest::MainFormTest {
protected:
  void SetUp() override {
    MainFormTest::SetUp();
    // Questions and messages come up as dialogs on the screen.
    FOnScreen = std::make_unique<TModalResponderScope>(FScreen);
  }
  void TearDown() override {
    FOnScreen.reset();
    MainFormTest::TearDown();
    // The run ended by closing the main window: the next test starts a run of its own.
    Application().Initialize();
  }

  // The program's run: the units, the main window and its message loop, until it closes.
  TMainForm* Launch() {
    FApp = std::make_unique<TBrelvoxApplication>();
    return FApp->CreateMainForm();
  }

  // ---- Where things are on the screen
  static TPoint Centre(const TRect& R) { return TPoint{(R.left + R.right) / 2, (R.top + R.bottom) / 2}; }
  // The middle of a row's cell in a tree list (a null point while the row is not on screen).
  static TPoint CellPoint(TcxTreeList* T, TcxTreeListNode* N, int AColumn, bool ARightEdge = false) {
    TcxTreeListNodeViewInfo* Row = N ? T->ViewInfo()->NodesViewInfo()->RowOf(N) : nullptr;
    if (!Row || size_t(AColumn) >= Row->Cells.size()) return TPoint{-1, -1};
    const TRect R = Row->Cells[size_t(AColumn)]->DisplayRect;
    if (R.bottom > T->ClientHeight() || R.top < 0) return TPoint{-1, -1};
    const TPoint P = ARightEdge ? TPoint{R.right - 6, (R.top + R.bottom) / 2} : Centre(R);
    return T->ClientToScreen(P);
  }
  static bool OnScreen(TPoint P) { return P.x >= 0; }
  // The value cell of a property row.
  static TPoint PropertyValuePoint(TcxVerticalGrid* G, const String& ACaption) {
    TcxCustomRow* Row = G->GetRowByCaption(ACaption);
    if (!Row || !Row->ViewInfo()) return TPoint{-1, -1};
    return G->ClientToScreen(Centre(Row->ViewInfo()->ValueRect));
  }
  // The close box of a window's frame: found by asking the frame what lies under the point.
  static TPoint CloseBox(HWND AWindow) {
    RECT W;
    GetWindowRect(AWindow, &W);
    for (int Y = W.top + 2; Y < W.top + 40; Y += 2)
      for (int X = W.right - 2; X > W.right - 80; X -= 2)
        if (SendMessage(AWindow, WM_NCHITTEST, 0, LPARAM((uint32_t(Y) << 16) | uint16_t(X))) == HTCLOSE)
          return TPoint{X, Y};
    return TPoint{-1, -1};
  }
  // A dialog form in front of the main window (a question, a message, the folder dialog).
  TCustomForm* DialogInFront(TMainForm* F) const {
    TCustomForm* A = Screen().ActiveForm();
    return A && A != F && A->Visible() ? A : nullptr;
  }
  static bool FileDialogInFront() { return GetClassNameString(GetActiveWindow()) == "BxFileDialog"; }

  // One key at a time toward a folder in the folder dialog's tree, as a person looking at the
  // tree would press them: into a folder on the way (opening it first), along the siblings
  // past folders off the way (closing any that are open), up when a level holds no way on.
  // Virtual folders (no path, such as the desktop) are looked into once. True once the folder
  // is selected.
  static bool StepTowardFolder(TcxShellBrowserDlg* ADialog, const std::string& ATarget,
                               std::set<TTreeNode*>& ALookedInto) {
    TcxInnerShellTreeView* Tree = ADialog->cxStv->InnerTreeView();
    TTreeNode* Node = Tree->Selected();
    if (!Node) {
      U::Key(VK_HOME);
      return false;
    }
    const std::string Path = Tree->Path();
    if (Path == ATarget) return true;
    const bool OnTheWay =
        Path == "/" || (!Path.empty() && ATarget.size() > Path.size() && ATarget.compare(0, Path.size(), Path) == 0 &&
                        ATarget[Path.size()] == '/');
    const bool LookInto = OnTheWay || (Path.empty() && !ALookedInto.count(Node));
    if (LookInto) {
      if (!Node->Expanded()) {
        U::Key(VK_RIGHT);  // opens it
        return false;
      }
      if (Node->Count() == 0) return false;  // its folders are still being listed
      if (Path.empty()) ALookedInto.insert(Node);
      U::Key(VK_RIGHT);  // into its first folder
      return false;
    }
    if (Node->Expanded()) {
      U::Key(VK_LEFT);  // closes a folder off the way
      return false;
    }
    U::Key(Node->GetNextSibling() ? VK_DOWN : VK_LEFT);
    return false;
  }

  // The texts shown on the screen so far.
  std::vector<std::string> Asked() const {
    std::vector<std::string> Texts;
    for (const TMessageBoxRequest& R : FScreen.Requests) Texts.push_back(R.Text);
    return Texts;
  }

  TOnScreenResponder FScreen;
  std::unique_ptr<TModalResponderScope> FOnScreen;
};

TEST_F(MainFormEndToEndTest, TagSaveBuildCloseAndStartAgain) {
  CopySample("brelvox_tags.xml");
  const std::string Project = FFolders->Path("project");
  const std::string Out = FFolders->Path("out");
  ForceDirectories(Project);
  ForceDirectories(Out);
  const std::string Lakeside = Project + "/Lakeside.kml", Airfield = Project + "/Airfield.kml";
  WriteFileText(Lakeside, ReadFileText(apptest::SamplePath("project/Lakeside.kml")));
  WriteFileText(Airfield, ReadFileText(apptest::SamplePath("project/Airfield.kml")));

  TMainForm* F = Launch();
  TcxTreeList* Kml = F->tlKML1->TreeList();
  TcxTreeList* Files = F->tlProject;
  auto KmlRow = [&](const char* AName) { return Kml->FindNodeByText(AName, Kml->GetColumn(0)); };
  auto Editing = [](TcxEditingControl* C) { return C->Controller()->EditingController()->IsEditing(); };
  TcxCustomComboBox* Combo = nullptr;
  std::vector<String> LogAfterBuild;
  bool WasRed = false;

  std::set<TTreeNode*> LookedInto;
  TUserAtScreen User(FClock);
  // Add KML: the file dialog opens in the current folder; into "project", both files chosen.
  User.When("main window shown", [&] { return F->Visible() && F->butAddKML->Enabled(); },
            [&] { U::ClickControl(F->butAddKML); });
  User.When("file dialog", [] { return FileDialogInFront(); }, [] {
    U::Type("project");
    U::Key(VK_RETURN);
  });
  User.Pause(200);
  User.When("file dialog in project", [] { return FileDialogInFront(); },
            [] { U::Type("\"Lakeside.kml\" \"Airfield.kml\""); });
  User.Do("open", [] { U::Key(VK_RETURN); });
  // The first chosen file opens; its row is clicked (focused already).
  User.When("rows listed", [&] { return !FileDialogInFront() && Files->GetCount() == 2 && Kml->GetCount() > 0; },
            [&] { U::Click(CellPoint(Files, Files->GetItem(0), 1)); });
  // The untagged point at the end of the tree: a click into the tree, Ctrl+End, then its
  // description cell and the cell's drop-down button.
  User.When("tree filled", [&] { return Kml->GetCount() > 0 && OnScreen(CellPoint(Kml, Kml->GetItem(0), 0)); },
            [&] { U::Click(CellPoint(Kml, Kml->GetItem(0), 0)); });
  User.Do("ctrl+end", [] { U::KeyWith(VK_CONTROL, VK_END); });
  User.When("point focused", [&] { return Kml->GetFocusedNode() == KmlRow("Aussichtspunkt") &&
                                          OnScreen(CellPoint(Kml, KmlRow("Aussichtspunkt"), 1)); },
            [&] {
              WasRed = !F->IsTagResolved(KmlRow("Aussichtspunkt"));
              U::Click(CellPoint(Kml, KmlRow("Aussichtspunkt"), 1));
            });
  User.Pause(600);
  User.Do("drop-down button", [&] { U::Click(CellPoint(Kml, KmlRow("Aussichtspunkt"), 1, true)); });
  User.When(
      "tag list open",
      [&] {
        Combo = dynamic_cast<TcxCustomComboBox*>(Kml->Controller()->EditingController()->Edit());
        return Combo && Combo->DroppedDown() && Combo->ListBox() && Combo->ListBox()->HandleAllocated();
      },
      [&] {
        TCustomListBox* List = Combo->ListBox();
        // The list shows the editor's items (sorted) row by row.
        const int Index = Combo->ActiveProperties()->Items()->IndexOf("Poplar");
        ASSERT_GE(Index, 0);
        ASSERT_EQ(List->Items()->Count(), Combo->ActiveProperties()->Items()->Count());
        U::Click(List->ClientToScreen(Centre(List->ItemRect(Index))));
      });
  User.When("tag chosen", [&] { return Combo && !Combo->DroppedDown() && Combo->Text() == "Poplar"; },
            [] { U::Key(VK_RETURN); });
  // The grid shows a library object now: "Pitch" 45.
  User.When("library object's rows", [&] { return !Editing(Kml) && OnScreen(PropertyValuePoint(F->vgProperties, "Pitch")); },
            [&] { U::Click(PropertyValuePoint(F->vgProperties, "Pitch")); });
  User.When("pitch editor", [&] { return Editing(F->vgProperties); },
            [] {
              U::Key(VK_END);
              for (int I = 0; I < 3; ++I) U::Key(VK_BACK);
              U::Type("45");
              U::Key(VK_RETURN);
            });
  User.When("pitch posted", [&] { return !Editing(F->vgProperties); }, [&] { U::ClickControl(F->butKMLSave); });
  // The Build page: the output folder by its dialog, the tools off, the build.
  User.When("saved", [&] { return !F->IsKmlModified(); },
            [&] { U::Click(Centre(bx_app::PageTabScreenRect(F->tsBuild))); });
  User.When("build page", [&] { return F->butChooseOutputFolder->Visible() && IsWindowVisible(F->butChooseOutputFolder->Handle()); },
            [&] { U::ClickControl(F->butChooseOutputFolder); });
  User.Until(
      "folder dialog at the output folder",
      [&] {
        TcxShellBrowserDlg* D = F->sbOutputFolder->DialogForm();
        return D && D->Visible() && D->cxStv->InnerTreeView()->Path() == Out;
      },
      [&] {
        TcxShellBrowserDlg* D = F->sbOutputFolder->DialogForm();
        if (D && D->Visible()) StepTowardFolder(D, Out, LookedInto);
      },
      3000);
  User.Do("folder OK", [] { U::Key(VK_RETURN); });
  User.When("folder taken", [&] { return !DialogInFront(F) && F->eOutputFolder->Text() == Out; },
            [&] { U::ClickControl(F->cbRunSDKTools); });
  User.When("tools off", [&] { return !F->cbRunSDKTools->Checked(); }, [&] { U::ClickControl(F->butBuild); });
  User.When("build summary", [&] { return DialogInFront(F) != nullptr; },
            [&] {
              LogAfterBuild = F->BuildLog();
              U::Key(VK_RETURN);
            });
  // Closing by the frame's close box.
  User.When("summary answered", [&] { return !DialogInFront(F) && OnScreen(CloseBox(F->Handle())); },
            [&] { U::Click(CloseBox(F->Handle())); });
  User.Describe = [&] {
    std::string S;
    if (TcxTreeListNode* N = Kml->GetFocusedNode()) S += "focused " + N->GetText(0);
    if (TcxTreeListNode* N = KmlRow("Aussichtspunkt")) {
      TcxTreeListNodeViewInfo* Row = Kml->ViewInfo()->NodesViewInfo()->RowOf(N);
      if (Row) {
        const TRect R = Row->Cells[1]->DisplayRect;
        S += " cell " + std::to_string(R.left) + "," + std::to_string(R.top) + "," + std::to_string(R.right) + "," +
             std::to_string(R.bottom) + " client h " + std::to_string(Kml->ClientHeight());
      } else {
        S += " point not on screen";
      }
    }
    S += Editing(Kml) ? " tree editing" : " tree not editing";
    S += " value " + VarToStr(KmlRow("Aussichtspunkt")->GetValue(1));
    TcxCustomRow* Pitch = F->vgProperties->GetRowByCaption("Pitch");
    S += Pitch ? (Pitch->ViewInfo() ? " pitch shown" : " pitch not shown") : " no pitch";
    if (TcxShellBrowserDlg* D = F->sbOutputFolder->DialogForm()) {
      TcxInnerShellTreeView* Tree = D->cxStv->InnerTreeView();
      S += " folder dialog: path '" + Tree->Path() + "'";
      if (TTreeNode* N = Tree->Selected())
        S += " selected '" + N->Text() + "' expanded " + std::to_string(N->Expanded()) + " children " +
             std::to_string(N->Count()) + " level " + std::to_string(N->Level());
      S += " focus " + GetClassNameString(GetFocus());
      S += " roots:";
      for (TTreeNode* N = Tree->Items()->GetFirstNode(); N; N = N->GetNextSibling()) S += " '" + N->Text() + "'";
    }
    return S;
  };
  User.Start();
  FApp->Run();
  SetIdleHandler(nullptr);
  ASSERT_TRUE(User.Stuck().empty()) << "stuck at: " << User.Stuck() << "; done: " << User.Done() << "; "
                                     << User.StuckScreen();
  ASSERT_TRUE(User.Finished()) << User.Done();

  // The placemark was red before; its description is the tag with the pitch line.
  EXPECT_TRUE(WasRed);
  const std::string Saved = ReadFileText(Lakeside);
  EXPECT_NE(Saved.find("Poplar\r\nPitch=45\r\n"), std::string::npos);
  // The backup holds the file as it was.
  std::vector<std::string> Backups;
  for (const auto& E : fs::directory_iterator(Project + "/Backup")) Backups.push_back(E.path().string());
  ASSERT_EQ(Backups.size(), 1u);
  EXPECT_NE(Backups[0].find("Lakeside.kml.Backup_"), std::string::npos);
  EXPECT_EQ(ReadFileText(Backups[0]), ReadFileText(apptest::SamplePath("project/Lakeside.kml")));
  // The build wrote the outputs of both files and said so.
  ASSERT_FALSE(LogAfterBuild.empty());
  for (const std::string& File : {Lakeside, Airfield})
    EXPECT_NE(std::find(LogAfterBuild.begin(), LogAfterBuild.end(), "Processing " + File), LogAfterBuild.end()) << File;
  EXPECT_EQ(LogAfterBuild.back(), "Build completed");
  EXPECT_TRUE(FileExists(Out + "/Run_SDK_Tools.bat"));
  EXPECT_TRUE(FileExists(Out + "/AIRFIELD_Scenery.XML"));
  EXPECT_TRUE(FileExists(Out + "/RDXLAKESIDE.shp"));
  // Nothing was asked but the summary; the settings were written at the close.
  ASSERT_EQ(Asked().size(), 1u);
  EXPECT_NE(Asked()[0].find("Build completed"), std::string::npos) << Asked()[0];
  const std::string Ini = ReadFileText(FFolders->ConfigFile("Brelvox.INI"));
  EXPECT_NE(Ini.find("KMLFILE_001=" + Lakeside), std::string::npos) << Ini;
  EXPECT_NE(Ini.find("KMLFILE_002=" + Airfield), std::string::npos) << Ini;
  EXPECT_NE(Ini.find("OutputFolder=" + Out), std::string::npos) << Ini;
  EXPECT_NE(Ini.find("RunSDKTools=0"), std::string::npos) << Ini;

  // Started again: the rows, the folders and the options come back, the tag resolves.
  Stop();
  F = Launch();
  FApp->PaintFirstFrame();
  EXPECT_EQ(F->ProjectFiles(), (std::vector<String>{Lakeside, Airfield}));
  EXPECT_EQ(F->FocusedProjectRow(), 0);
  EXPECT_EQ(F->eOutputFolder->Text(), Out);
  EXPECT_FALSE(F->cbRunSDKTools->Checked());
  EXPECT_FALSE(F->cbCopyToFSX->Enabled());
  Kml = F->tlKML1->TreeList();
  TcxTreeListNode* Point = Kml->FindNodeByText("Aussichtspunkt", Kml->GetColumn(0));
  ASSERT_TRUE(Point);
  EXPECT_EQ(VarToStr(Point->GetValue(1)), "Poplar");
  EXPECT_TRUE(F->IsTagResolved(Point));
}


// The keyboard alone: an option switched off in its menu, the about box opened from the Help
// menu and closed by Enter, then the program ended from the File menu. Once key by key, once
// typed ahead in one go (the about box's loop then takes its Enter from the same queue as the
// menu that opened it, and the keys after it are still there for the main window).
TEST_F(MainFormEndToEndTest, AboutBoxAndExitByKeysAlone) {
  for (bool TypedAhead : {false, true}) {
    SCOPED_TRACE(TypedAhead ? "typed ahead" : "key by key");
    CopySample("brelvox_tags.xml");
    const std::string Lakeside = CopySample("project/Lakeside.kml");
    ForceDirectories(FFolders->Path("config"));
    WriteFileText(FFolders->ConfigFile("Brelvox.INI"), "[KMLFiles]\r\nKMLFILE_001=" + Lakeside + "\r\n");
    TMainForm* F = nullptr;
    bool AboutSeen = false;
    TUserAtScreen User(FClock);
    User.When("main window shown", [&] { return F && F->Visible() && !DialogInFront(F); }, [] {
      U::KeyWith(VK_MENU, 'O');
      U::Key('W');
    });
    User.When("option off", [&] { return !F->miSaveWindowPositionAndSize->Down(); }, [&] {
      U::KeyWith(VK_MENU, 'H');
      U::Key(VK_RETURN);
      if (TypedAhead) {
        U::Key(VK_RETURN);
        U::KeyWith(VK_MENU, 'F');
        U::Key('E');
      }
    });
    if (!TypedAhead) {
      User.When("about box", [&] { return DialogInFront(F) != nullptr; }, [&] {
        AboutSeen = DialogInFront(F)->Caption().find("About") != std::string::npos;
        U::Key(VK_RETURN);
      });
      User.When("about box closed", [&] { return !DialogInFront(F); }, [] {
        U::KeyWith(VK_MENU, 'F');
        U::Key('E');
      });
    }
    User.Start();
    F = Launch();
    FApp->Run();
    SetIdleHandler(nullptr);
    ASSERT_TRUE(User.Stuck().empty()) << "stuck at: " << User.Stuck() << "; done: " << User.Done();
    ASSERT_TRUE(User.Finished()) << User.Done();
    if (!TypedAhead) {
      EXPECT_TRUE(AboutSeen);
    }
    const std::string Ini = ReadFileText(FFolders->ConfigFile("Brelvox.INI"));
    EXPECT_NE(Ini.find("KMLFILE_001=" + Lakeside), std::string::npos) << Ini;
    EXPECT_NE(Ini.find("RememberWindowPositionAndSize=0"), std::string::npos) << Ini;
    EXPECT_TRUE(Asked().empty());
    FApp.reset();
    Application().Initialize();
  }
}

// Add KML from the keyboard: the File menu's "Add KML..." (Alt+F, A) and its shortcut Ctrl+O
// open the file dialog, where the file is typed; the program then ends by Alt+F, E and its
// settings file lists the file.
TEST_F(MainFormEndToEndTest, AddKmlByKeysAlone) {
  const struct {
    const char* Name;
    void (*Open)();
  } Ways[] = {
      {"Alt+F, A", [] {
         U::KeyWith(VK_MENU, 'F');
         U::Key('A');
       }},
      {"Ctrl+O", [] { U::KeyWith(VK_CONTROL, 'O'); }},
  };
  for (const auto& W : Ways) {
    SCOPED_TRACE(W.Name);
    CopySample("brelvox_tags.xml");
    const std::string Lakeside = CopySample("project/Lakeside.kml");
    std::filesystem::remove(FFolders->ConfigFile("Brelvox.INI"));
    TMainForm* F = nullptr;
    std::string Filter;
    TUserAtScreen User(FClock);
    User.When("main window shown", [&] { return F && F->Visible() && !DialogInFront(F); }, [&] { W.Open(); });
    User.When("file dialog", [] { return FileDialogInFront(); }, [&] {
      Filter = F->fdAddKML->Filter();
      U::Type("Lakeside.kml");
      U::Key(VK_RETURN);
    });
    User.When("row added", [&] { return !FileDialogInFront() && F->tlProject->GetCount() == 1; }, [] {
      U::KeyWith(VK_MENU, 'F');
      U::Key('E');
    });
    User.Start();
    F = Launch();
    FApp->Run();
    SetIdleHandler(nullptr);
    ASSERT_TRUE(User.Stuck().empty()) << "stuck at: " << User.Stuck() << "; done: " << User.Done();
    ASSERT_TRUE(User.Finished()) << User.Done();
    EXPECT_EQ(Filter, "KML files|*.KML|All files|*.*");
    const std::string Ini = ReadFileText(FFolders->ConfigFile("Brelvox.INI"));
    EXPECT_NE(Ini.find("KMLFILE_001=" + Lakeside), std::string::npos) << Ini;
    EXPECT_TRUE(Asked().empty());
    FApp.reset();
    Application().Initialize();
  }
}

// Bad input, answered on the screen: a missing tags file, a malformed KML file and a saving
// that cannot write each show a message that names the file, the window goes on, and no file
// is changed or lost.
TEST_F(MainFormEndToEndTest, BadInputIsShownAndNothingIsLost) {
  const std::string Project = FFolders->Path("project");
  ForceDirectories(Project);
  const std::string Bad = Project + "/Bad.kml", Lakeside = Project + "/Lakeside.kml";
  const std::string BadText = "<kml><Document><Placemark><name>x</name></Document>";
  WriteFileText(Bad, BadText);
  const std::string Sample = ReadFileText(apptest::SamplePath("project/Lakeside.kml"));
  WriteFileText(Lakeside, Sample);
  {
    // The file and its folder can be made unwritable here (for the superuser as well)?
    TUnwritable ProjectLocked(Project, true);
    if (CanWriteInto(Project)) GTEST_SKIP() << "the folder stays writable here";
  }
  // Held only around the saving, so that nothing stays locked whatever happens elsewhere.
  std::unique_ptr<TUnwritable> LakesideLocked, ProjectLocked;
  auto Lock = [&] {
    LakesideLocked = std::make_unique<TUnwritable>(Lakeside, false);
    ProjectLocked = std::make_unique<TUnwritable>(Project, true);
  };
  auto Unlock = [&] {
    ProjectLocked.reset();
    LakesideLocked.reset();
  };

  TMainForm* F = nullptr;
  TcxTreeList* Kml = nullptr;
  TUserAtScreen User(FClock);
  auto AddFile = [&](const std::string& AWhat, const std::string& AName) {
    User.When(AWhat, [&] { return F && F->Visible() && !DialogInFront(F) && !FileDialogInFront(); },
              [&] { U::ClickControl(F->butAddKML); });
    // The dialog opens where the last file was chosen: the whole path is typed.
    User.When(AWhat + ": file dialog", [] { return FileDialogInFront(); }, [Project, AName] {
      U::Type(Project + "/" + AName);
      U::Key(VK_RETURN);
    });
  };
  // The missing tags file is reported while the window opens.
  User.When("tags message", [&] { return DialogInFront(F) != nullptr; }, [] { U::Key(VK_RETURN); });
  AddFile("malformed file", "Bad.kml");
  User.When("parse message", [&] { return DialogInFront(F) != nullptr; }, [] { U::Key(VK_RETURN); });
  AddFile("read-only file", "Lakeside.kml");
  // A change (a copy of the first row) and Save.
  User.When("tree filled",
            [&] { return !DialogInFront(F) && Kml->GetCount() > 0 && OnScreen(CellPoint(Kml, Kml->GetItem(0), 0)); },
            [&] { U::Click(CellPoint(Kml, Kml->GetItem(0), 0)); });
  User.When("row focused", [&] { return F->butCopy->Enabled(); }, [&] { U::ClickControl(F->butCopy); });
  User.When("changed", [&] { return F->IsKmlModified(); }, [&] {
    Lock();
    U::ClickControl(F->butKMLSave);
  });
  User.When("save message", [&] { return DialogInFront(F) != nullptr; }, [&] {
    Unlock();
    U::Key(VK_RETURN);
  });
  // Closing asks to save the changed file; No (the default) closes.
  User.When("closing", [&] { return !DialogInFront(F) && OnScreen(CloseBox(F->Handle())); },
            [&] { U::Click(CloseBox(F->Handle())); });
  User.When("save question", [&] { return DialogInFront(F) != nullptr; }, [] { U::Key(VK_RETURN); });
  // The tags message comes while the window is made: the user is there from the start.
  User.Start();
  F = Launch();
  Kml = F->tlKML1->TreeList();
  FApp->Run();
  SetIdleHandler(nullptr);
  Unlock();
  ASSERT_TRUE(User.Stuck().empty()) << "stuck at: " << User.Stuck() << "; done: " << User.Done();
  ASSERT_TRUE(User.Finished()) << User.Done();

  const std::vector<std::string> Texts = Asked();
  ASSERT_EQ(Texts.size(), 4u);
  EXPECT_NE(Texts[0].find("brelvox_tags.xml"), std::string::npos) << Texts[0];
  EXPECT_NE(Texts[1].find("Bad.kml"), std::string::npos) << Texts[1];
  EXPECT_NE(Texts[2].find("Lakeside.kml"), std::string::npos) << Texts[2];
  EXPECT_EQ(Texts[3], "The file " + Lakeside + " has changed. \r\nDo you wish to save changes?");
  EXPECT_EQ(ReadFileText(Bad), BadText);
  EXPECT_EQ(ReadFileText(Lakeside), Sample);
  EXPECT_FALSE(DirectoryExists(Project + "/Backup"));
  // The project list kept both files for the next start.
  const std::string Ini = ReadFileText(FFolders->ConfigFile("Brelvox.INI"));
  EXPECT_NE(Ini.find("KMLFILE_001=" + Bad), std::string::npos) << Ini;
  EXPECT_NE(Ini.find("KMLFILE_002=" + Lakeside), std::string::npos) << Ini;
}

}  // namespace
