#include "ControlTestUtil.h"

#include <filesystem>
#include <fstream>
#include <functional>

#include "platform/controls/CommDlg.h"

namespace fs = std::filesystem;

namespace {

std::function<void(HWND)> gOnInit;
std::vector<std::string> gStatus;  // the status line after each OK

LRESULT FileDialogHook(HWND dlg, UINT msg, WPARAM w, LPARAM l) {
  if (msg == WM_INITDIALOG && gOnInit) gOnInit(dlg);
  return 0;
}

void PostOk(HWND dlg) {
  PostMessage(dlg, WM_COMMAND, MAKEWPARAM(IDC_FILEDLG_OK, BN_CLICKED),
              reinterpret_cast<LPARAM>(GetDlgItem(dlg, IDC_FILEDLG_OK)));
}

class FileDialogTest : public ControlTest {
protected:
  void SetUp() override {
    ControlTest::SetUp();
    FDir = fs::path(BX_TEST_OUTPUT_DIR) / "controls" / "filedialog";
    fs::remove_all(FDir);
    fs::create_directories(FDir / "sub");
    for (const char* n : {"a.kml", "b.KML", "notes.txt", "project.brelvox"}) std::ofstream(FDir / n) << "x";
    gOnInit = nullptr;
  }
  OPENFILENAME Ofn(const char* filter, DWORD flags) {
    OPENFILENAME o;
    o.hwndOwner = FParent;
    o.Filter = filter;
    o.InitialDir = FDir.string();
    o.Flags = flags;
    o.lpfnHook = FileDialogHook;
    return o;
  }
  fs::path FDir;
};

int ItemCount(HWND list) { return int(SendMessage(list, LB_GETCOUNT, 0, 0)); }

}  // namespace

TEST_F(FileDialogTest, OpenListsTheFilterAndReturnsTheChosenFile) {
  OPENFILENAME o = Ofn("KML files|*.KML|All files|*.*", OFN_FILEMUSTEXIST | OFN_PATHMUSTEXIST);
  int listed = -1;
  bool ownerDisabled = false;
  gOnInit = [&](HWND dlg) {
    listed = ItemCount(GetDlgItem(dlg, IDC_FILEDLG_LIST));
    ownerDisabled = !IsWindowEnabled(FParent);
    // Choose b.KML in the list (entries: [sub], a.kml, b.KML) and press OK.
    SendMessage(GetDlgItem(dlg, IDC_FILEDLG_LIST), LB_SETCURSEL, 2, 0);
    SendMessage(dlg, WM_COMMAND, MAKEWPARAM(IDC_FILEDLG_LIST, LBN_SELCHANGE),
                reinterpret_cast<LPARAM>(GetDlgItem(dlg, IDC_FILEDLG_LIST)));
    PostOk(dlg);
  };
  ASSERT_TRUE(GetOpenFileName(&o));
  EXPECT_EQ(listed, 3);  // the folder and the two KML files
  EXPECT_TRUE(ownerDisabled);
  EXPECT_TRUE(IsWindowEnabled(FParent));
  EXPECT_EQ(o.File, (FDir / "b.KML").string());
  EXPECT_EQ(o.nFilterIndex, 1u);
  EXPECT_EQ(FindWindow("BxFileDialog", nullptr), nullptr);
}

TEST_F(FileDialogTest, MissingFileStaysOpenAndCancelReturnsFalse) {
  OPENFILENAME o = Ofn("All|*.*", OFN_FILEMUSTEXIST);
  std::string status;
  gOnInit = [&](HWND dlg) {
    SetWindowText(GetDlgItem(dlg, IDC_FILEDLG_NAME), "nothere.kml");
    SendMessage(dlg, WM_COMMAND, MAKEWPARAM(IDC_FILEDLG_OK, BN_CLICKED), 0);
    status = GetWindowTextString(GetDlgItem(dlg, IDC_FILEDLG_STATUS));
    PostMessage(dlg, WM_COMMAND, MAKEWPARAM(IDC_FILEDLG_CANCEL, BN_CLICKED), 0);
  };
  EXPECT_FALSE(GetOpenFileName(&o));
  EXPECT_NE(status.find("File not found"), std::string::npos);
  EXPECT_TRUE(o.File.empty());
}

TEST_F(FileDialogTest, SaveAddsTheDefaultExtensionAndAsksBeforeReplacing) {
  OPENFILENAME o = Ofn("Brelvox project file (*.brelvox)|*.brelvox|All files (*.*)|*.*", OFN_OVERWRITEPROMPT);
  o.DefExt = "brelvox";
  gOnInit = [&](HWND dlg) {
    SetWindowText(GetDlgItem(dlg, IDC_FILEDLG_NAME), "newproject");
    PostOk(dlg);
  };
  ASSERT_TRUE(GetSaveFileName(&o));
  EXPECT_EQ(o.File, (FDir / "newproject.brelvox").string());

  std::string first;
  bool stillOpen = false;
  gOnInit = [&](HWND dlg) {
    SetWindowText(GetDlgItem(dlg, IDC_FILEDLG_NAME), "project");
    SendMessage(dlg, WM_COMMAND, MAKEWPARAM(IDC_FILEDLG_OK, BN_CLICKED), 0);
    first = GetWindowTextString(GetDlgItem(dlg, IDC_FILEDLG_STATUS));
    stillOpen = IsWindowVisible(dlg);
    PostOk(dlg);  // the second OK confirms
  };
  ASSERT_TRUE(GetSaveFileName(&o));
  EXPECT_NE(first.find("already exists"), std::string::npos);
  EXPECT_TRUE(stillOpen);
  EXPECT_EQ(o.File, (FDir / "project.brelvox").string());
}

TEST_F(FileDialogTest, MultipleSelectionFolderNavigationAndKeys) {
  OPENFILENAME o = Ofn("KML|*.kml", OFN_ALLOWMULTISELECT | OFN_FILEMUSTEXIST);
  gOnInit = [&](HWND dlg) {
    SetWindowText(GetDlgItem(dlg, IDC_FILEDLG_NAME), "\"a.kml\" \"b.KML\"");
    PostOk(dlg);
  };
  ASSERT_TRUE(GetOpenFileName(&o));
  EXPECT_EQ(o.Files, (std::vector<std::string>{(FDir / "a.kml").string(), (FDir / "b.KML").string()}));

  // Typing a folder's name opens it; Up goes back; Enter in the name box is OK.
  std::ofstream(FDir / "sub" / "inner.kml") << "x";
  int inSub = -1;
  std::string folderAfterUp;
  gOnInit = [&](HWND dlg) {
    SetWindowText(GetDlgItem(dlg, IDC_FILEDLG_NAME), "sub");
    SendMessage(dlg, WM_COMMAND, MAKEWPARAM(IDC_FILEDLG_OK, BN_CLICKED), 0);
    inSub = ItemCount(GetDlgItem(dlg, IDC_FILEDLG_LIST));
    SendMessage(dlg, WM_COMMAND, MAKEWPARAM(IDC_FILEDLG_UP, BN_CLICKED), 0);
    folderAfterUp = GetWindowTextString(GetDlgItem(dlg, IDC_FILEDLG_FOLDER));
    SetFocus(GetDlgItem(dlg, IDC_FILEDLG_NAME));
    InjectText("sub/inner.kml");
    InjectKeyPress(VK_RETURN);
  };
  ASSERT_TRUE(GetOpenFileName(&o));
  EXPECT_EQ(inSub, 1);
  EXPECT_EQ(folderAfterUp, FDir.string());
  EXPECT_EQ(o.File, (FDir / "sub" / "inner.kml").string());
}
