#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <memory>
#include <thread>

#include "platform/controls/ShellTestTree.h"
#include "platform/rtl/MimeInfo.h"
#include "ControlTestUtil.h"

using namespace shelltest;

namespace {

std::string StrRetText(STRRET& S) {
  EXPECT_EQ(S.uType, STRRET_WSTR);
  std::string T = OleToUtf8(S.pOleStr);
  CoTaskMemFree(S.pOleStr);
  return T;
}

std::string NameOf(IShellFolder* F, LPCITEMIDLIST Pidl, DWORD Flags = SHGDN_INFOLDER) {
  STRRET S;
  if (FAILED(F->GetDisplayNameOf(Pidl, Flags, &S))) return "<fail>";
  return StrRetText(S);
}

std::vector<std::string> Names(IShellFolder* F, DWORD Flags) {
  TComPtr<IEnumIDList> E;
  std::vector<std::string> Out;
  if (FAILED(F->EnumObjects(nullptr, Flags, E.Receive()))) return {"<fail>"};
  LPITEMIDLIST Item;
  ULONG Got;
  while (E->Next(1, &Item, &Got) == S_OK && Got == 1) {
    Out.push_back(NameOf(F, Item));
    CoTaskMemFree(Item);
  }
  std::sort(Out.begin(), Out.end());
  return Out;
}

TComPtr<IShellFolder> Bind(LPCITEMIDLIST Pidl) {
  TComPtr<IShellFolder> F;
  Desktop()->BindToObject(Pidl, nullptr, IID_IShellFolder, F.ReceiveVoid());
  return F;
}

TEST(ShellNamespaceTest, DesktopComputerAndFoldersEnumerate) {
  TShellTestTree T;
  T.MakeFile("home/Desktop/notes.txt");
  T.MakeDir("home/Desktop/Project");
  long Blocks = ShellTaskAllocations();
  {
    TComPtr<IShellFolder> D = Desktop();
    EXPECT_EQ(Names(D.Get(), SHCONTF_FOLDERS | SHCONTF_NONFOLDERS),
              (std::vector<std::string>{"Computer", "Home", "Project", "notes.txt"}));
    EXPECT_EQ(Names(D.Get(), SHCONTF_FOLDERS), (std::vector<std::string>{"Computer", "Home", "Project"}));

    LPITEMIDLIST Computer = nullptr;
    ASSERT_EQ(SHGetSpecialFolderLocation(nullptr, CSIDL_DRIVES, &Computer), S_OK);
    TComPtr<IShellFolder> C = Bind(Computer);
    ASSERT_TRUE(C);
    EXPECT_EQ(Names(C.Get(), SHCONTF_FOLDERS), (std::vector<std::string>{"File System", "USB Stick"}));
    EXPECT_EQ(PathOf(Computer), "");  // virtual
    STRRET S;
    ASSERT_EQ(D->GetDisplayNameOf(Computer, SHGDN_FORPARSING, &S), S_OK);
    EXPECT_EQ(StrRetText(S), CLSID_ComputerName);
    CoTaskMemFree(Computer);

    // A folder of the file system: hidden entries only when asked, non-folders only when asked.
    T.MakeDir("home/docs/sub");
    T.MakeDir("home/docs/.hidden");
    T.MakeFile("home/docs/a.txt");
    LPITEMIDLIST Docs = ParsePath(T.Path("home/docs"));
    ASSERT_TRUE(Docs);
    TComPtr<IShellFolder> F = Bind(Docs);
    EXPECT_EQ(Names(F.Get(), SHCONTF_FOLDERS), (std::vector<std::string>{"sub"}));
    EXPECT_EQ(Names(F.Get(), SHCONTF_FOLDERS | SHCONTF_INCLUDEHIDDEN), (std::vector<std::string>{".hidden", "sub"}));
    EXPECT_EQ(Names(F.Get(), SHCONTF_NONFOLDERS), (std::vector<std::string>{"a.txt"}));
    // A folder that cannot be listed fails to enumerate.
    T.MakeFile("home/plain");
    LPITEMIDLIST Plain = ParsePath(T.Path("home/plain"));
    EXPECT_FALSE(Bind(Plain));
    CoTaskMemFree(Plain);
    CoTaskMemFree(Docs);
  }
  EXPECT_EQ(ShellTaskAllocations(), Blocks);  // every list and name went back
}

// A bound folder that can no longer be listed says why: gone or no longer a folder is "not
// found", one the user may not read "access denied" (refused to the super-user too).
TEST(ShellNamespaceTest, AFolderThatCannotBeListedSaysWhy) {
  TShellTestTree T;
  const struct {
    const char* What;
    void (*Spoil)(const std::string& Path);
    HRESULT Result;  // without a spoiler the folder is made unreadable
  } Cases[] = {
      {"removed", [](const std::string& P) { std::filesystem::remove_all(P); }, HRESULT_FILE_NOT_FOUND},
      {"now a file",
       [](const std::string& P) {
         std::filesystem::remove_all(P);
         std::ofstream(P) << "x";
       },
       HRESULT_FILE_NOT_FOUND},
      {"unreadable", nullptr, E_ACCESSDENIED},
  };
  for (const auto& C : Cases) {
    SCOPED_TRACE(C.What);
    T.MakeFile("home/docs/a.txt");
    LPITEMIDLIST Docs = ParsePath(T.Path("home/docs"));
    ASSERT_TRUE(Docs);
    TComPtr<IShellFolder> F = Bind(Docs);
    CoTaskMemFree(Docs);
    ASSERT_TRUE(F);
    std::unique_ptr<TUnreadableFolder> Locked;
    if (C.Spoil) {
      C.Spoil(T.Path("home/docs"));
    } else {
      Locked = std::make_unique<TUnreadableFolder>(T.Path("home/docs"));
      ASSERT_TRUE(Locked->Refused);
    }
    TComPtr<IEnumIDList> E;
    EXPECT_EQ(F->EnumObjects(nullptr, SHCONTF_FOLDERS | SHCONTF_NONFOLDERS, E.Receive()), C.Result);
    EXPECT_FALSE(E);
    Locked.reset();
    std::filesystem::remove_all(T.Path("home/docs"));
  }
}

TEST(ShellNamespaceTest, AbsolutePathsParseThroughComputerAndTheDeepestMount) {
  TShellTestTree T;
  T.MakeDir("media/usb/photos");
  T.MakeDir("home/Data");
  T.MakeDir("home/data");
  struct TCase {
    std::string Text;
    std::string Path;  // "" : no result
    int Items;         // items of the list
  } Cases[] = {
      {T.Path("media/usb/photos"), T.Path("media/usb/photos"), 3},  // Computer, USB, photos
      {T.Path("media/usb"), T.Path("media/usb"), 2},
      {T.Path("home/Data"), T.Path("home/Data"), 0},
      {T.Path("home/data"), T.Path("home/data"), 0},
      {T.Path("home/data/"), T.Path("home/data"), 0},
      {T.Path("home//data"), T.Path("home/data"), 0},
      {"/", "/", 2},
      {T.Path("home/missing"), "", 0},
      // "." and ".." go where the file system goes, never into the list.
      {T.Path("home/../home"), T.Path("home"), 0},
      {T.Path("home/./data"), T.Path("home/data"), 0},
      {T.Path("media/usb/photos/.."), T.Path("media/usb"), 2},
      {T.Path("home/missing/.."), "", 0},
      {"relative/path", "", 0},
      {"C:\\", "", 0},
  };
  for (const TCase& C : Cases) {
    LPITEMIDLIST Pidl = ParsePath(C.Text);
    EXPECT_EQ(PathOf(Pidl), C.Path) << C.Text;
    if (Pidl && C.Items) {
      int N = 0;
      for (auto* P = reinterpret_cast<const uint8_t*>(Pidl); P[0] | P[1]; P += P[0] | P[1] << 8) ++N;
      EXPECT_EQ(N, C.Items) << C.Text;
    }
    CoTaskMemFree(Pidl);
  }
}

TEST(ShellNamespaceTest, AttributesPerEntryKind) {
  TShellTestTree T;
  T.MakeDir("home/f/empty");
  T.MakeDir("home/f/withsub/inner");
  T.MakeDir("home/f/.secret");
  T.MakeFile("home/f/file.txt");
  T.MakeLink("home/f/withsub", "home/f/tofolder");
  T.MakeLink("home/f/file.txt", "home/f/tofile");
  LPITEMIDLIST Folder = ParsePath(T.Path("home/f"));
  TComPtr<IShellFolder> F = Bind(Folder);
  ASSERT_TRUE(F);
  struct TCase {
    const char* Name;
    ULONG Set, Clear;
  } Cases[] = {
      {"empty", SFGAO_FOLDER | SFGAO_FILESYSTEM | SFGAO_CANRENAME | SFGAO_DROPTARGET, SFGAO_HASSUBFOLDER | SFGAO_HIDDEN | SFGAO_LINK},
      {"withsub", SFGAO_FOLDER | SFGAO_HASSUBFOLDER, SFGAO_LINK},
      {".secret", SFGAO_FOLDER | SFGAO_HIDDEN, 0},
      {"file.txt", SFGAO_FILESYSTEM | SFGAO_CANRENAME, SFGAO_FOLDER | SFGAO_DROPTARGET | SFGAO_HASSUBFOLDER},
      {"tofolder", SFGAO_FOLDER | SFGAO_LINK | SFGAO_HASSUBFOLDER, 0},
      {"tofile", SFGAO_LINK, SFGAO_FOLDER},
  };
  for (const TCase& C : Cases) {
    LPITEMIDLIST Item = nullptr;
    std::u16string W = Utf8ToOle(C.Name);
    ASSERT_EQ(F->ParseDisplayName(nullptr, nullptr, W.c_str(), nullptr, &Item, nullptr), S_OK) << C.Name;
    ULONG A = 0xFFFFFFFFu;
    LPCITEMIDLIST Items[] = {Item};
    ASSERT_EQ(F->GetAttributesOf(1, Items, &A), S_OK);
    EXPECT_EQ(A & C.Set, C.Set) << C.Name;
    EXPECT_EQ(A & C.Clear, 0u) << C.Name;
    CoTaskMemFree(Item);
  }
  // The removable mount, and the answer masked by the request.
  LPITEMIDLIST Usb = ParsePath(T.Path("media/usb"));
  TComPtr<IShellFolder> D = Desktop();
  LPCITEMIDLIST UsbItems[] = {Usb};
  ULONG A = SFGAO_REMOVABLE | SFGAO_FOLDER;
  ASSERT_EQ(D->GetAttributesOf(1, UsbItems, &A), S_OK);
  EXPECT_EQ(A, SFGAO_REMOVABLE | SFGAO_FOLDER);
  CoTaskMemFree(Usb);
  CoTaskMemFree(Folder);
}

TEST(ShellNamespaceTest, CompareIdsFoldsCaseThenComparesBytes) {
  TShellTestTree T;
  T.MakeDir("home/c/Data");
  T.MakeDir("home/c/data");
  T.MakeDir("home/c/beta");
  LPITEMIDLIST Folder = ParsePath(T.Path("home/c"));
  TComPtr<IShellFolder> F = Bind(Folder);
  auto Item = [&](const char* N) {
    LPITEMIDLIST P = nullptr;
    std::u16string W = Utf8ToOle(N);
    F->ParseDisplayName(nullptr, nullptr, W.c_str(), nullptr, &P, nullptr);
    return P;
  };
  LPITEMIDLIST Upper = Item("Data"), Lower = Item("data"), Beta = Item("beta"), Lower2 = Item("data");
  auto Cmp = [&](LPCITEMIDLIST A, LPCITEMIDLIST B) { return int16_t(HRESULT_CODE(F->CompareIDs(0, A, B))); };
  EXPECT_LT(Cmp(Beta, Upper), 0);  // "beta" before "Data" whatever the case
  EXPECT_GT(Cmp(Lower, Beta), 0);
  EXPECT_NE(Cmp(Upper, Lower), 0);  // 0 only for the same name
  EXPECT_EQ(Cmp(Upper, Lower), -Cmp(Lower, Upper));
  EXPECT_EQ(Cmp(Lower, Lower2), 0);
  for (LPITEMIDLIST P : {Upper, Lower, Beta, Lower2, Folder}) CoTaskMemFree(P);
}

TEST(ShellNamespaceTest, SpecialFoldersFollowUserDirs) {
  {
    TShellTestTree T;  // no user-dirs.dirs
    T.MakeDir("home/Documents");
    struct TCase {
      int Csidl;
      std::string Path;  // "" : absent
    } Cases[] = {
        {CSIDL_PROFILE, T.Path("home")},
        {CSIDL_DESKTOPDIRECTORY, T.Path("home/Desktop")},
        {CSIDL_PERSONAL, ""},  // not named without user-dirs.dirs
        {CSIDL_BITBUCKET, T.Path("home/.local/share/Trash/files")},
        {CSIDL_APPDATA, T.Path("home/.config")},
        {CSIDL_LOCAL_APPDATA, T.Path("home/.local/share")},
        {0x22, ""},  // history: this system has none
    };
    for (const TCase& C : Cases) {
      LPITEMIDLIST P = nullptr;
      HRESULT R = SHGetSpecialFolderLocation(nullptr, C.Csidl, &P);
      EXPECT_EQ(SUCCEEDED(R), !C.Path.empty()) << C.Csidl;
      EXPECT_EQ(PathOf(P), C.Path) << C.Csidl;
      CoTaskMemFree(P);
    }
  }
  {
    TShellTestTree T(
        "# written by xdg-user-dirs-update\nXDG_DESKTOP_DIR=\"$HOME/Schreibtisch\"\nXDG_DOCUMENTS_DIR=\"$HOME/Dokumente\"\n"
        "XDG_MUSIC_DIR=\"$HOME/\"\nXDG_PICTURES_DIR=\"$HOME/Bilder\"\n");
    auto Dirs = ShellEnvironment().SpecialDirs;
    EXPECT_EQ(Dirs[CSIDL_DESKTOPDIRECTORY], T.Path("home/Schreibtisch"));
    EXPECT_EQ(Dirs[CSIDL_PERSONAL], T.Path("home/Dokumente"));
    EXPECT_EQ(Dirs.count(CSIDL_MYMUSIC), 0u);  // $HOME itself means none
    EXPECT_EQ(Dirs[CSIDL_MYPICTURES], T.Path("home/Bilder"));
    LPITEMIDLIST P = nullptr;
    EXPECT_TRUE(FAILED(SHGetSpecialFolderLocation(nullptr, CSIDL_PERSONAL, &P)));  // named but missing
  }
}

TEST(ShellNamespaceTest, MountTableFilter) {
  std::string Info =
      "22 1 0:21 / /proc rw - proc proc rw\n"
      "25 1 8:1 / / rw - ext4 /dev/sda1 rw\n"
      "26 25 8:2 / /home rw - ext4 /dev/sda2 rw\n"
      "27 25 0:5 / /dev rw - devtmpfs udev rw\n"
      "28 25 8:17 / /media/bob/My\\040Stick rw - vfat /dev/sdb1 rw\n"
      "29 25 8:33 / /run/media/bob/CARD rw - exfat /dev/sdc1 rw\n"
      "30 25 0:40 / /run/user/1000 rw - tmpfs tmpfs rw\n"
      "31 25 0:41 / /mnt/share rw shared:5 - nfs4 srv:/export rw\n"
      "32 25 0:42 / /tmp rw - tmpfs tmpfs rw\n"
      "33 25 7:0 / /snap/core/1 ro - squashfs /dev/loop0 ro\n"
      "garbage line\n";
  auto Mounts = ShellParseMountInfo(Info);
  std::vector<std::pair<std::string, bool>> Got;
  for (auto& M : Mounts) Got.push_back({M.Path, M.Removable});
  EXPECT_EQ(Got, (std::vector<std::pair<std::string, bool>>{{"/", false},
                                                            {"/home", false},
                                                            {"/media/bob/My Stick", true},
                                                            {"/run/media/bob/CARD", true},
                                                            {"/mnt/share", false},
                                                            {"/snap/core/1", false}}));
}

TEST(ShellNamespaceTest, RenameNeverOverwritesAndRefusesPaths) {
  TShellTestTree T;
  T.MakeDir("home/r/old");
  T.MakeFile("home/r/taken", "keep me");
  LPITEMIDLIST Folder = ParsePath(T.Path("home/r"));
  TComPtr<IShellFolder> F = Bind(Folder);
  LPITEMIDLIST Old = nullptr;
  F->ParseDisplayName(nullptr, nullptr, u"old", nullptr, &Old, nullptr);
  for (const char16_t* Bad : {u"taken", u"../escape", u"a/b", u"", u".."}) {
    LPITEMIDLIST Out = nullptr;
    EXPECT_TRUE(FAILED(F->SetNameOf(nullptr, Old, Bad, SHGDN_INFOLDER | SHGDN_FORPARSING, &Out)));
    EXPECT_EQ(Out, nullptr);
  }
  EXPECT_TRUE(std::filesystem::is_directory(T.Path("home/r/old")));
  std::ifstream In(T.Path("home/r/taken"));
  std::string Kept;
  In >> Kept;
  EXPECT_EQ(Kept, "keep");
  LPITEMIDLIST New = nullptr;
  ASSERT_EQ(F->SetNameOf(nullptr, Old, u"new name", SHGDN_INFOLDER | SHGDN_FORPARSING, &New), S_OK);
  EXPECT_EQ(NameOf(F.Get(), New), "new name");
  EXPECT_TRUE(std::filesystem::is_directory(T.Path("home/r/new name")));
  for (LPITEMIDLIST P : {Folder, Old, New}) CoTaskMemFree(P);
}

// The attributes of an item's list: all of them, or only those asked for.
TEST(ShellNamespaceTest, FileInfoAttributesOfAListAllOrAsked) {
  TShellTestTree T;
  T.MakeDir("home/dir");
  T.MakeFile("home/f.txt");
  T.MakeLink("home/f.txt", "home/link.txt");
  struct TCase {
    const char* Rel;
    bool Specified;
    ULONG Asked, Present, Absent;
  } Cases[] = {
      {"home/dir", false, 0, SFGAO_FOLDER | SFGAO_FILESYSTEM, SFGAO_LINK},
      {"home/f.txt", false, 0, SFGAO_FILESYSTEM, SFGAO_FOLDER | SFGAO_LINK},
      {"home/link.txt", true, SFGAO_LINK | SFGAO_SHARE, SFGAO_LINK, ~ULONG(SFGAO_LINK)},
      {"home/dir", true, SFGAO_LINK | SFGAO_SHARE, 0, ~0u},
      {"home/dir", true, SFGAO_FOLDER, SFGAO_FOLDER, ~ULONG(SFGAO_FOLDER)},
  };
  for (const TCase& C : Cases) {
    LPITEMIDLIST P = ParsePath(T.Path(C.Rel));
    ASSERT_TRUE(P) << C.Rel;
    SHFILEINFOA Info;
    Info.dwAttributes = C.Asked;
    ASSERT_NE(SHGetFileInfoA(reinterpret_cast<const char*>(P), 0, &Info, sizeof Info,
                             SHGFI_PIDL | SHGFI_ATTRIBUTES | (C.Specified ? SHGFI_ATTR_SPECIFIED : 0)),
              0u);
    EXPECT_EQ(Info.dwAttributes & C.Present, C.Present) << C.Rel << " asked " << C.Asked;
    EXPECT_EQ(Info.dwAttributes & C.Absent, 0u) << C.Rel << " asked " << C.Asked;
    CoTaskMemFree(P);
  }
}

TEST(ShellNamespaceTest, FileInfoGivesTheImageListAlsoForMissingPaths) {
  TShellTestTree T;
  ShellUseThemeIcons(false);
  SHFILEINFOA Info;
  DWORD_PTR List = SHGetFileInfoA("C:\\", 0, &Info, sizeof Info, SHGFI_SYSICONINDEX | SHGFI_SMALLICON);
  ASSERT_NE(List, 0u);
  // The small and the large list: the same icons at the same indexes, 16 and 32 pixels, with
  // the overlays (the fixed icons, then the generic icons of file types).
  DWORD_PTR Large = SHGetFileInfoA("C:\\", 0, &Info, sizeof Info, SHGFI_SYSICONINDEX);
  ASSERT_NE(Large, 0u);
  EXPECT_NE(Large, List);
  const struct {
    DWORD_PTR Images;
    int Size;
  } Lists[] = {{List, 16}, {Large, 32}};
  for (const auto& L : Lists) {
    auto* H = reinterpret_cast<HIMAGELIST>(L.Images);
    EXPECT_GT(ImageList_GetImageCount(H), int(siIconCount));
    EXPECT_EQ(ImageList_GetImageCount(H), ImageList_GetImageCount(reinterpret_cast<HIMAGELIST>(List)));
    int W = 0, Hh = 0;
    ImageList_GetIconSize(H, &W, &Hh);
    EXPECT_EQ(W, L.Size);
    EXPECT_EQ(Hh, L.Size);
    EXPECT_EQ(ImageList_GetOverlayImage(H, 1), int(siShareOverlay));
    EXPECT_EQ(ImageList_GetOverlayImage(H, 2), int(siLinkOverlay));
  }
  EXPECT_EQ(SHGetFileInfoA("C:\\CXDUMMYFOLDER", FILE_ATTRIBUTE_DIRECTORY, &Info, sizeof Info,
                           SHGFI_SYSICONINDEX | SHGFI_USEFILEATTRIBUTES | SHGFI_OPENICON),
            Large);
  EXPECT_EQ(Info.iIcon, int(siFolderOpen));

  struct TCase {
    std::string Path;  // "" : the list of Computer
    TShellIcon Icon;
  } Cases[] = {{T.Path("home/Desktop"), siFolder}, {T.Path("media/usb"), siRemovable}, {"/", siDrive}, {"", siComputer}};
  T.MakeFile("home/f.txt");
  for (const TCase& C : Cases) {
    LPITEMIDLIST P = nullptr;
    if (C.Path.empty()) SHGetSpecialFolderLocation(nullptr, CSIDL_DRIVES, &P);
    else P = ParsePath(C.Path);
    ASSERT_TRUE(P) << C.Path;
    EXPECT_EQ(SHGetFileInfoA(reinterpret_cast<const char*>(P), 0, &Info, sizeof Info,
                             SHGFI_PIDL | SHGFI_SYSICONINDEX | SHGFI_DISPLAYNAME),
              Large);
    EXPECT_EQ(Info.iIcon, int(C.Icon)) << C.Path;
    CoTaskMemFree(P);
  }
  // The list of an item that has gone gives nothing.
  LPITEMIDLIST Gone = ParsePath(T.Path("home/f.txt"));
  std::filesystem::remove(T.Path("home/f.txt"));
  EXPECT_EQ(SHGetFileInfoA(reinterpret_cast<const char*>(Gone), 0, &Info, sizeof Info, SHGFI_PIDL | SHGFI_SYSICONINDEX), 0u);
  CoTaskMemFree(Gone);
}

// A file's icon is its type's generic icon, by its name alone; a file of no known type, or of a
// type whose generic icon is not among ours, gets the plain file.
TEST(ShellNamespaceTest, FilesGetTheGenericIconOfTheirType) {
  TShellTestTree T;
  ShellUseThemeIcons(false);
  const std::string Data = T.Path("xdg");
  T.MakeFile("xdg/mime/globs2", "50:image/png:*.png\n50:application/x-tar:*.tar\n50:text/x-odd:*.odd\n");
  T.MakeFile("xdg/mime/generic-icons", "image/png:image-x-generic\napplication/x-tar:package-x-generic\n"
                                       "text/x-odd:no-such-generic-icon\n");
  MimeInfoUseDataFolders({Data});
  struct TRestore {
    ~TRestore() { MimeInfoUseDataFolders({}); }
  } Restore;
  T.MakeFile("home/a.png", "not a picture at all");
  T.MakeFile("home/B.PNG");
  T.MakeFile("home/c.tar");
  T.MakeFile("home/d.odd");
  T.MakeFile("home/e.unknown", "\x89PNG\r\n");  // a picture's bytes: the name counts, not these
  SHFILEINFOA Info;
  auto IconOf = [&](const std::string& Rel) {
    LPITEMIDLIST P = ParsePath(T.Path(Rel));
    Info.iIcon = -1;
    SHGetFileInfoA(reinterpret_cast<const char*>(P), 0, &Info, sizeof Info, SHGFI_PIDL | SHGFI_SYSICONINDEX);
    CoTaskMemFree(P);
    return Info.iIcon;
  };
  const int Png = IconOf("home/a.png"), Tar = IconOf("home/c.tar");
  EXPECT_GE(Png, int(siIconCount));
  EXPECT_GE(Tar, int(siIconCount));
  EXPECT_NE(Png, Tar);
  EXPECT_EQ(IconOf("home/B.PNG"), Png);
  EXPECT_EQ(IconOf("home/d.odd"), int(siFile));
  EXPECT_EQ(IconOf("home/e.unknown"), int(siFile));
  // By path without the disk, too; folders stay folders.
  SHGetFileInfoA("C:\\x\\photo.png", FILE_ATTRIBUTE_NORMAL, &Info, sizeof Info,
                 SHGFI_SYSICONINDEX | SHGFI_USEFILEATTRIBUTES);
  EXPECT_EQ(Info.iIcon, Png);
  SHGetFileInfoA("C:\\x\\pics.png", FILE_ATTRIBUTE_DIRECTORY, &Info, sizeof Info,
                 SHGFI_SYSICONINDEX | SHGFI_USEFILEATTRIBUTES);
  EXPECT_EQ(Info.iIcon, int(siFolder));
  // The generic icon is drawn apart from the plain file, in both sizes.
  for (UINT Size : {UINT(SHGFI_SMALLICON), 0u}) {
    auto* H = reinterpret_cast<HIMAGELIST>(SHGetFileInfoA("C:\\", 0, &Info, sizeof Info, SHGFI_SYSICONINDEX | Size));
    int W = 0, Hh = 0;
    ImageList_GetIconSize(H, &W, &Hh);
    std::vector<uint32_t> A(size_t(W * Hh)), B(size_t(W * Hh));
    ASSERT_TRUE(ImageList_GetImagePixels(H, Png, A.data()));
    ASSERT_TRUE(ImageList_GetImagePixels(H, siFile, B.data()));
    EXPECT_NE(A, B) << W;
  }
}

TEST(ShellNamespaceTest, EntriesSwitchOff) {
  EXPECT_NE(ShellGetProcAddress("SHGetPathFromIDListW"), nullptr);
  EXPECT_NE(ShellGetProcAddressByOrdinal(2), nullptr);
  EXPECT_EQ(ShellGetProcAddress("SHNoSuchEntry"), nullptr);
  ShellSetEntriesAvailable(false);
  EXPECT_EQ(ShellGetProcAddress("SHGetFolderLocation"), nullptr);
  EXPECT_EQ(ShellGetProcAddressByOrdinal(4), nullptr);
  ShellSetEntriesAvailable(true);
}

// ---- Change notices on a real folder --------------------------------------------------------------

class ShellNotifyTest : public ControlTest {
protected:
  struct TNote {
    LONG Event;
    std::string First, Second;
  };
  // The notices that come within a short real-time wait, in order.
  std::vector<TNote> Collect(size_t Want, int WaitMs = 3000) {
    std::vector<TNote> Out;
    auto Until = std::chrono::steady_clock::now() + std::chrono::milliseconds(WaitMs);
    while (Out.size() < Want && std::chrono::steady_clock::now() < Until) {
      MSG M;
      if (!PeekMessage(&M, FParent, kMsg, kMsg, PM_REMOVE)) {
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
        continue;
      }
      LPITEMIDLIST* Pidls = nullptr;
      LONG Event = 0;
      HANDLE Lock = SHChangeNotification_Lock(reinterpret_cast<HANDLE>(M.wParam), 0, &Pidls, &Event);
      if (!Lock) continue;
      EXPECT_EQ(Event, LONG(M.lParam));
      Out.push_back({Event, PathOf(Pidls[0]), Pidls[1] ? PathOf(Pidls[1]) : ""});
      SHChangeNotification_Unlock(Lock);
    }
    return Out;
  }
  static constexpr UINT kMsg = 45380;
};

TEST_F(ShellNotifyTest, EachFileSystemEventBecomesItsNotice) {
  TShellTestTree T;
  T.MakeDir("home/w/sub");
  T.MakeFile("home/w/file");
  LPITEMIDLIST Watched = ParsePath(T.Path("home/w"));
  SHChangeNotifyEntry Entry{Watched, TRUE};
  ULONG Id = SHChangeNotifyRegister(FParent, 3, 0x2B81F, kMsg, 1, &Entry);
  ASSERT_NE(Id, 0u);
  std::string W = T.Path("home/w");

  struct TCase {
    std::function<void()> Act;
    LONG Event;
    std::string First, Second;
  } Cases[] = {
      {[&] { T.MakeDir("home/w/newdir"); }, SHCNE_MKDIR, W + "/newdir", ""},
      {[&] { std::filesystem::remove(W + "/newdir"); }, SHCNE_RMDIR, W + "/newdir", ""},
      {[&] { std::filesystem::rename(W + "/file", W + "/renamed"); }, SHCNE_RENAMEITEM, W + "/file", W + "/renamed"},
      {[&] { std::filesystem::rename(W + "/sub", W + "/sub2"); }, SHCNE_RENAMEFOLDER, W + "/sub", W + "/sub2"},
      {[&] { chmod((W + "/renamed").c_str(), 0600); }, SHCNE_ATTRIBUTES, W + "/renamed", ""},
      {[&] { std::filesystem::remove(W + "/renamed"); }, SHCNE_DELETE, W + "/renamed", ""},
  };
  for (const TCase& C : Cases) {
    C.Act();
    auto Notes = Collect(1);
    ASSERT_EQ(Notes.size(), 1u) << C.First;
    EXPECT_EQ(Notes[0].Event, C.Event) << C.First;
    EXPECT_EQ(Notes[0].First, C.First);
    EXPECT_EQ(Notes[0].Second, C.Second);
  }
  // Writing a new file: created, then written.
  T.MakeFile("home/w/new.txt", "abc");
  auto Notes = Collect(2);
  ASSERT_EQ(Notes.size(), 2u);
  EXPECT_EQ(Notes[0].Event, SHCNE_CREATE);
  EXPECT_EQ(Notes[1].Event, SHCNE_UPDATEITEM);

  // Recursive: a folder below counts once it was enumerated, not before.
  T.MakeDir("home/w/deep");
  Collect(1);
  T.MakeFile("home/w/deep/unseen");
  EXPECT_TRUE(Collect(1, 300).empty());
  {
    LPITEMIDLIST Deep = ParsePath(T.Path("home/w/deep"));
    TComPtr<IShellFolder> F;
    Desktop()->BindToObject(Deep, nullptr, IID_IShellFolder, F.ReceiveVoid());
    TComPtr<IEnumIDList> E;
    F->EnumObjects(nullptr, SHCONTF_FOLDERS, E.Receive());
    CoTaskMemFree(Deep);
  }
  T.MakeDir("home/w/deep/seen");
  Notes = Collect(1);
  ASSERT_EQ(Notes.size(), 1u);
  EXPECT_EQ(Notes[0].First, W + "/deep/seen");

  // Ending the registration drops the notices still queued.
  T.MakeDir("home/w/late");
  std::this_thread::sleep_for(std::chrono::milliseconds(100));
  EXPECT_TRUE(SHChangeNotifyDeregister(Id));
  EXPECT_EQ(ShellPendingNotices(), 0);
  EXPECT_FALSE(SHChangeNotifyDeregister(Id));
  CoTaskMemFree(Watched);
}

}  // namespace
