#include <gtest/gtest.h>

#include <atomic>

#include "platform/vcl/Forms.h"
#include "ShellControlsTestUtil.h"

using namespace shelltest;

namespace {

// A list of items with the given one-byte names ('F' entries).
LPITEMIDLIST MakeList(const std::vector<std::string>& Names) {
  std::vector<uint8_t> Bytes;
  for (const std::string& N : Names) {
    size_t Size = 3 + N.size();
    Bytes.push_back(uint8_t(Size));
    Bytes.push_back(uint8_t(Size >> 8));
    Bytes.push_back('F');
    Bytes.insert(Bytes.end(), N.begin(), N.end());
  }
  Bytes.push_back(0);
  Bytes.push_back(0);
  auto* P = static_cast<uint8_t*>(CoTaskMemAlloc(Bytes.size()));
  std::copy(Bytes.begin(), Bytes.end(), P);
  return reinterpret_cast<LPITEMIDLIST>(P);
}

TEST(cxShellPidlTest, ListRoutines) {
  long Blocks = ShellTaskAllocations();
  {
    TPidlPtr A(MakeList({"a", "bb"})), B(MakeList({"c"})), Empty(EmptyPidl());
    EXPECT_EQ(CopyPidl(nullptr), nullptr);
    EXPECT_EQ(ConcatPidls(nullptr, nullptr), nullptr);
    TPidlPtr OneNil(ConcatPidls(nullptr, B.get()));
    EXPECT_TRUE(PidlsEqual(OneNil.get(), B.get()));
    EXPECT_NE(OneNil.get(), B.get());  // a copy
    TPidlPtr AB(ConcatPidls(A.get(), B.get()));
    EXPECT_EQ(PidlItemCount(AB.get()), 3);
    EXPECT_EQ(PidlSize(AB.get()), 4 + 5 + 4);
    TPidlPtr Parent(ParentPidl(AB.get()));
    EXPECT_TRUE(PidlsEqual(Parent.get(), A.get()));
    TPidlPtr ParentOfOne(ParentPidl(B.get()));
    EXPECT_TRUE(PidlsEqual(ParentOfOne.get(), Empty.get()));  // the desktop
    EXPECT_EQ(FirstItemPidl(Empty.get()), nullptr);
    EXPECT_EQ(FirstItemPidl(nullptr), nullptr);
    TPidlPtr First(FirstItemPidl(AB.get()));
    EXPECT_EQ(PidlItemCount(First.get()), 1);
    EXPECT_TRUE(PidlsEqual(LastItem(AB.get()), B.get()));
    EXPECT_EQ(PidlItemCount(NextItem(LastItem(AB.get()))), 0);
    EXPECT_TRUE(PidlsEqual(nullptr, nullptr));
    EXPECT_FALSE(PidlsEqual(nullptr, A.get()));
    EXPECT_TRUE(PidlStartsWith(Empty.get(), B.get()));
    EXPECT_TRUE(PidlStartsWith(nullptr, A.get()));
    EXPECT_TRUE(PidlStartsWith(A.get(), AB.get()));
    EXPECT_FALSE(PidlStartsWith(AB.get(), A.get()));
    EXPECT_EQ(PidlItemCount(nullptr), 0);
    EXPECT_EQ(PidlItemCount(Empty.get()), 0);
    TPidlPtr Long(MakeList(std::vector<std::string>(261, "x")));
    EXPECT_EQ(PidlItemCount(Long.get()), -1);
    TPidlPtr Exactly(MakeList(std::vector<std::string>(260, "x")));
    EXPECT_EQ(PidlItemCount(Exactly.get()), 260);
    LPCITEMIDLIST* Array = PidlArrayFromList({A.get(), B.get()});
    EXPECT_EQ(Array[1], B.get());
    CoTaskMemFree(Array);
    EXPECT_EQ(PidlArrayFromList({}), nullptr);
    FreePidl(nullptr);
  }
  EXPECT_EQ(ShellTaskAllocations(), Blocks);
}

TEST(cxShellPidlTest, StrRetKinds) {
  TPidlPtr P(MakeList({"abcdef"}));
  struct TCase {
    UINT Kind;
    UINT Offset;
    const char* Text;
    String Expected;
  } Cases[] = {
      {STRRET_OFFSET, 3, nullptr, "abcdef"},  // from the offset to the item's end
      {STRRET_OFFSET, 6, nullptr, "def"},
      {STRRET_OFFSET, 9, nullptr, ""},  // past the item
      {STRRET_CSTR, 0, "plain", "plain"},
      {STRRET_WSTR, 0, "wide \xC3\xA9", "wide \xC3\xA9"},
  };
  for (const TCase& C : Cases) {
    STRRET S;
    S.uType = C.Kind;
    if (C.Kind == STRRET_OFFSET) S.uOffset = C.Offset;
    if (C.Kind == STRRET_CSTR) std::strcpy(S.cStr, C.Text);
    if (C.Kind == STRRET_WSTR) {
      std::u16string W = Utf8ToOle(C.Text);
      S.pOleStr = static_cast<char16_t*>(CoTaskMemAlloc((W.size() + 1) * 2));
      std::copy(W.c_str(), W.c_str() + W.size() + 1, S.pOleStr);
    }
    EXPECT_EQ(StrRetToString(S, P.get()), C.Expected);
  }
}

TEST(cxShellPathTest, ClassifyPathTable) {
  struct TCase {
    String Path, Current;
    bool AllowRelative;
    TcxPathKind Kind;
    String Rewritten;
  } Cases[] = {
      {"/", "", false, pkAbsolute, "/"},
      {"/a/", "", false, pkAbsolute, "/a"},
      {"/a//", "", false, pkAbsolute, "/a"},
      {"a", "", false, pkRelative, "a"},
      {"a/b", "", false, pkRelative, "a/b"},
      {"", "", false, pkInvalid, ""},
      {"C:\\", "", false, pkAbsolute, "C:\\"},
      {"C:\\DIR\\", "", false, pkAbsolute, "C:\\DIR"},
      {"C:", "", true, pkInvalid, "C:"},  // no drive to stand on
      {"C:", "C:\\WORK", true, pkAbsolute, "C:\\WORK"},
      {"C:", "C:\\WORK", false, pkInvalid, "C:"},
      {"C:SUB", "C:\\WORK", true, pkRelative, "SUB"},
      {"D:SUB", "C:\\WORK", true, pkInvalid, "D:SUB"},
      {"\\", "D:\\DATA", false, pkAbsolute, "D:\\"},
      {"\\X", "D:\\DATA", false, pkAbsolute, "D:\\X"},
      {"\\", "/home", false, pkInvalid, "\\"},
      {"\\\\srv\\share", "", false, pkNetwork, "\\\\srv\\share"},
      {"::{ABC}", "", false, pkShellPath, "::{ABC}"},
      {String(cxNamesFromDesktopMarker) + "\\Home", "", false, pkNamesFromDesktop, ""},
      {"::{63be9adb-e4b5-4623-96aa-57440b4ef5a8}\\x", "", false, pkNamesFromRoot, ""},
  };
  for (const TCase& C : Cases) {
    String P = C.Path;
    EXPECT_EQ(ClassifyPath(P, C.Current, C.AllowRelative), C.Kind) << C.Path;
    if (!C.Rewritten.empty()) {
      EXPECT_EQ(P, C.Rewritten) << C.Path;
    }
  }
}

TEST(cxShellPathTest, VisibilityUnderFlags) {
  EXPECT_TRUE(IsVisibleUnderFlags(cxEnumFolders, SFGAO_FOLDER));
  EXPECT_FALSE(IsVisibleUnderFlags(cxEnumFolders, SFGAO_FOLDER | SFGAO_HIDDEN));
  EXPECT_TRUE(IsVisibleUnderFlags(cxEnumFolders | cxEnumHidden, SFGAO_FOLDER | SFGAO_HIDDEN));
  EXPECT_FALSE(IsVisibleUnderFlags(cxEnumFolders, 0));
  EXPECT_TRUE(IsVisibleUnderFlags(cxEnumNonFolders, 0));
  EXPECT_FALSE(IsVisibleUnderFlags(cxEnumNonFolders, SFGAO_FOLDER));
}

class cxShellRootTest : public ShellTest {
protected:
  // A root that counts its resolutions.
  class TCountingRoot : public TcxCustomShellRoot {
  public:
    TCountingRoot() : TcxCustomShellRoot(nullptr, nullptr) {}
    int Updates = 0;

  protected:
    void RootUpdated() override {
      TcxCustomShellRoot::RootUpdated();
      ++Updates;
    }
  };
};

TEST_F(cxShellRootTest, BrowseFolderAndCustomPathRules) {
  TCountingRoot R;
  int Changes = 0;
  R.OnRootChanged = [&](TObject*) { ++Changes; };
  R.SetBrowseFolder(bfDesktop);  // the same value, but nothing resolved yet
  EXPECT_EQ(R.Updates, 1);
  EXPECT_EQ(PidlItemCount(R.Pidl()), 0);
  EXPECT_TRUE(R.IsValid());
  EXPECT_EQ(R.Attributes(), SFGAO_FILESYSTEM);
  R.SetBrowseFolder(bfDesktop);  // resolved: nothing again
  EXPECT_EQ(R.Updates, 1);
  EXPECT_EQ(Changes, 2);

  R.SetCustomPath(FTree->Path("home"));  // stored only
  EXPECT_EQ(R.Updates, 1);
  R.SetBrowseFolder(bfCustomPath);
  EXPECT_EQ(PidlToPath(R.Pidl()), FTree->Path("home"));
  EXPECT_EQ(R.GetParsingPath(), FTree->Path("home"));
  ASSERT_TRUE(R.Folder());
  EXPECT_EQ(R.Folder()->PathName(), FTree->Path("home"));

  // An empty custom path is the desktop.
  R.SetCustomPath("");
  EXPECT_EQ(PidlItemCount(R.Pidl()), 0);

  // An invalid root through a property raises and keeps the old one.
  R.SetCustomPath(FTree->Path("home"));
  EXPECT_THROW(R.SetCustomPath(FTree->Path("missing")), Exception);
  EXPECT_EQ(R.CustomPath(), FTree->Path("home"));
  EXPECT_EQ(PidlToPath(R.Pidl()), FTree->Path("home"));
  EXPECT_THROW(R.SetBrowseFolder(bfHistory), Exception);  // a folder this system has not
  EXPECT_EQ(R.BrowseFolder(), bfCustomPath);

  // Resolved lazily, an invalid root stays empty without a word.
  TCountingRoot Lazy;
  Lazy.SetCustomPath(FTree->Path("missing"));
  TCountingRoot Source;
  EXPECT_EQ(cxBrowseFolderToCsidl(bfAltStartup), cxBrowseFolderToCsidl(bfStartUp));
  EXPECT_EQ(cxBrowseFolderToCsidl(bfDrives), 0x11);
  EXPECT_EQ(cxBrowseFolderToCsidl(bfProfile), 0x28);

  // Assign takes both values; a linked root sends no change notice back.
  Source.SetBrowseFolder(bfDrives);
  int Before = Changes;
  R.AssignFromLinked(&Source);
  EXPECT_EQ(R.BrowseFolder(), bfDrives);
  EXPECT_EQ(Changes, Before);
  R.Assign(&Source);
  EXPECT_EQ(Changes, Before + 1);
}

TEST_F(cxShellRootTest, SetPidlOfAFileKeepsTheDesktopAsFolder) {
  TCountingRoot R;
  FTree->MakeFile("home/file.txt");
  TPidlPtr File(ParsePath(FTree->Path("home/file.txt")));
  R.SetPidl(File.get());
  EXPECT_TRUE(R.IsValid());
  EXPECT_EQ(R.Attributes(), SFGAO_FILESYSTEM);
  R.SetPidl(nullptr);  // nothing
  EXPECT_TRUE(PidlsEqual(R.Pidl(), File.get()));
  R.SetPidl(R.Pidl());  // its own list
  EXPECT_TRUE(PidlsEqual(R.Pidl(), File.get()));
}

TEST_F(cxShellRootTest, ResolvePathOnTheTestTree) {
  FTree->MakeDir("home/Data/x");
  FTree->MakeDir("home/data");
  FTree->MakeDir("home/Music/x");
  FTree->MakeDir("home/.hidden");
  FTree->MakeDir("media/usb/photos");
  TCountingRoot Home;
  Home.SetCustomPath(FTree->Path("home"));
  Home.SetBrowseFolder(bfCustomPath);
  TCountingRoot Computer;
  Computer.SetBrowseFolder(bfDrives);
  const int Flags = cxEnumFolders | cxEnumHidden;
  struct TCase {
    String Text;
    TcxCustomShellRoot* Root;
    bool Under;
    String Path;  // "" : nothing
  } Cases[] = {
      {"", &Home, true, FTree->Path("home")},
      {FTree->Path("home/Data") + "/", &Home, true, FTree->Path("home/Data")},
      {FTree->Path("home/Data"), &Home, true, FTree->Path("home/Data")},
      {FTree->Path("home/data"), &Home, true, FTree->Path("home/data")},
      {"Data", &Home, true, FTree->Path("home/Data")},
      {"data", &Home, true, FTree->Path("home/data")},
      {"MUSIC", &Home, true, FTree->Path("home/Music")},  // no such entry: found by its shown name
      {"Data/x", &Home, true, FTree->Path("home/Data/x")},
      {".hidden", &Home, true, FTree->Path("home/.hidden")},
      {FTree->Path("media/usb"), &Home, true, ""},  // outside the root
      {FTree->Path("media/usb"), &Home, false, FTree->Path("media/usb")},
      {FTree->Path("media/usb/photos"), &Computer, true, FTree->Path("media/usb/photos")},
      {"USB Stick", &Computer, true, FTree->Path("media/usb")},  // the label
      {"C:\\", &Computer, true, ""},
      {"C:\\Program Files", &Computer, true, ""},
      {"\\", &Computer, true, ""},
      {FTree->Path("home/missing"), &Home, true, ""},
  };
  for (const TCase& C : Cases) {
    TPidlPtr P(ResolvePath(C.Text, C.Root, Flags, C.Under));
    EXPECT_EQ(P ? PidlToPath(P.get()) : String(), C.Path) << C.Text;
  }
  // Without hidden items in the flags, a hidden folder is not found.
  TPidlPtr Hidden(ResolvePath(".hidden", &Home, cxEnumFolders, true));
  EXPECT_EQ(Hidden, nullptr);
  // Names from the desktop and from the root, as the combo box writes them.
  TPidlPtr Names(ResolveNamesPath(String(cxNamesFromDesktopMarker) + "\\Computer\\USB Stick\\photos", &Home, Flags));
  EXPECT_EQ(PidlToPath(Names.get()), FTree->Path("media/usb/photos"));
  TPidlPtr FromRoot(ResolveNamesPath(String(cxNamesFromRootMarker) + "\\MUSIC\\X", &Home, Flags));
  EXPECT_EQ(PidlToPath(FromRoot.get()), FTree->Path("home/Music/x"));
  TPidlPtr Bare(ResolveNamesPath(cxNamesFromDesktopMarker, &Home, Flags));
  EXPECT_EQ(PidlItemCount(Bare.get()), 0);
  EXPECT_EQ(PidlDisplayText(Names.get(), false), "photos");
  EXPECT_EQ(PidlDisplayText(Names.get(), true), FTree->Path("media/usb/photos"));
  TPidlPtr Comp(ResolvePath("", &Computer, Flags, true));
  EXPECT_EQ(PidlDisplayText(Comp.get(), true), "Computer");
  EXPECT_TRUE(PidlHasIcon(Names.get()));
}

TEST_F(cxShellRootTest, SpecialFolderTable) {
  const auto& Table = cxShellSpecialFolderTable();
  ASSERT_EQ(Table.size(), 35u);
  EXPECT_EQ(Table[0x00].DisplayName, "Desktop");
  EXPECT_EQ(Table[0x11].DisplayName, "Computer");
  EXPECT_EQ(Table[0x11].UpperPath, "");
  EXPECT_EQ(Table[0x11].Attributes, SFGAO_FOLDER);
  EXPECT_EQ(Table[0x22].Pidl, nullptr);  // none here: the row is empty
  EXPECT_EQ(Table[0x22].DisplayName, "");
  // A special folder's name finds it from a root that does not hold it.
  TCountingRoot Computer;
  Computer.SetBrowseFolder(bfDrives);
  TPidlPtr Desktop(ResolvePath("desktop", &Computer, cxEnumFolders, false));
  ASSERT_TRUE(Desktop);
  EXPECT_EQ(PidlItemCount(Desktop.get()), 0);
}

// ---- Producers and the item-information thread -------------------------------------------------------

class TTestProducer : public TcxCustomItemProducer {
public:
  TTestProducer(TWinControl* AOwner, TcxShellItemsInfoGatherer* AGatherer)
      : TcxCustomItemProducer(AOwner), FGatherer(AGatherer) {}
  ~TTestProducer() override {
    if (!Items().empty()) ClearItems();
  }
  bool CanQueueAll() override { return QueueAll; }
  DWORD GetEnumFlags() override { return Flags; }
  TcxShellItemsInfoGatherer* GetGatherer() override { return FGatherer; }
  bool GetShowInfoTips() override { return true; }
  void NotifyItemInfoReady(int ItemIndex, bool) override { Ready.fetch_add(1); }
  bool QueueAll = false;
  DWORD Flags = SHCONTF_FOLDERS | SHCONTF_NONFOLDERS;
  std::atomic<int> Ready{0};

private:
  TcxShellItemsInfoGatherer* FGatherer;
};

class cxShellProducerTest : public ShellTest {
protected:
  TForm* Host() {
    if (!FForm) FForm = MakeForm(0, 0, 200, 200);
    return FForm;
  }
  TPidlPtr Folder(const String& Rel) { return TPidlPtr(ParsePath(FTree->Path(Rel))); }
  TComPtr<IShellFolder> Bind(LPCITEMIDLIST P) {
    TComPtr<IShellFolder> F;
    DesktopFolder()->BindToObject(P, nullptr, IID_IShellFolder, F.ReceiveVoid());
    return F;
  }
  TForm* FForm = nullptr;
};

TEST_F(cxShellProducerTest, EnumerationSortsFoldersFirstAndQueuesTheRest) {
  FTree->MakeFile("home/p/alpha.txt");
  FTree->MakeDir("home/p/Zeta");
  FTree->MakeDir("home/p/beta");
  FTree->MakeFile("home/p/Beta.txt");
  TPidlPtr P = Folder("home/p");
  TcxShellItemsInfoGatherer G;
  TTestProducer Producer(Host(), &G);
  Producer.QueueAll = true;
  Producer.ProcessItems(Bind(P.get()).Get(), P.get(), 1);
  std::vector<String> Names;
  for (auto& I : Producer.Items()) Names.push_back(I->Name);
  EXPECT_EQ(Names, (std::vector<String>{"beta", "Zeta", "alpha.txt", "Beta.txt"}));
  int Prefetched = 0;
  for (auto& I : Producer.Items()) Prefetched += I->Updated();
  EXPECT_GE(Prefetched, 1);
  // The thread fetches the rest and tells each.
  ASSERT_TRUE(PumpUntil([&] { return Producer.Ready.load() >= 3; }));
  for (auto& I : Producer.Items()) EXPECT_TRUE(I->Updated()) << I->Name;
  EXPECT_TRUE(Producer.Item(0)->IsFolder && Producer.Item(0)->IsFilesystem);
  EXPECT_EQ(Producer.Item(0)->IconIndex, int(siFolder));
  EXPECT_EQ(Producer.Item(0)->OpenIconIndex, int(siFolderOpen));
  EXPECT_EQ(Producer.Item(2)->IconIndex, int(siFile));
  TPidlPtr Beta(FirstItemPidl(LastItem(Producer.Item(3)->FullPidl)));
  EXPECT_EQ(Producer.IndexOfPidl(Beta.get()), 3);
  // Details: the fixed columns of a file-system folder.
  ASSERT_EQ(Producer.Details()->Count(), 4);
  EXPECT_EQ(Producer.Details()->Item(3).Text, "Modified");
  EXPECT_EQ(Producer.Details()->Item(1).Alignment, daRight);

  // A folder that cannot be enumerated leaves the items as they were.
  TTestProducer Gone(Host(), &G);
  Gone.ProcessItems(Bind(P.get()).Get(), P.get(), 0);
  std::filesystem::remove_all(FTree->Path("home/p"));
  size_t Before = Gone.Items().size();
  Gone.ProcessItems(Bind(P.get()).Get(), P.get(), 0);
  EXPECT_EQ(Gone.Items().size(), Before);
}

TEST_F(cxShellProducerTest, GathererQueueRules) {
  FTree->MakeDir("home/q/a");
  FTree->MakeDir("home/q/b");
  FTree->MakeDir("home/q/c");
  TPidlPtr P = Folder("home/q");
  TcxShellItemsInfoGatherer G;
  TTestProducer Producer(Host(), &G);
  G.Pause();  // the thread stands still while the queue is looked at
  G.Pause();
  EXPECT_EQ(G.PauseCount(), 2);
  Producer.ProcessItems(Bind(P.get()).Get(), P.get(), 0);
  G.RequestItemInfo(&Producer, 1, false);
  G.RequestItemInfo(&Producer, 2, false);
  G.RequestItemInfo(&Producer, 1, false);  // one record per item
  EXPECT_EQ(G.QueuedCount(), 2);
  G.RequestItemInfo(&Producer, 2, true);  // moves to the head
  G.RequestItemInfo(&Producer, 99, false);  // past the end: dropped silently later
  EXPECT_EQ(G.QueuedCount(), 3);
  G.Resume();
  std::this_thread::sleep_for(std::chrono::milliseconds(40));
  EXPECT_EQ(G.QueuedCount(), 3);  // still paused once
  G.Resume();
  G.Resume();  // one too many does nothing
  EXPECT_EQ(G.PauseCount(), 0);
  ASSERT_TRUE(PumpUntil([&] { return G.QueuedCount() == 0; }));
  EXPECT_EQ(Producer.Ready.load(), 2);  // the dropped request tells nothing
  EXPECT_TRUE(Producer.Item(1)->Updated());
  EXPECT_TRUE(Producer.Item(2)->Updated());
  EXPECT_FALSE(Producer.Item(0)->Updated());
  // Cancelling removes a producer's records.
  G.Pause();
  G.RequestItemInfo(&Producer, 0, false);
  G.Resume();
  Producer.CancelRequests();
  EXPECT_EQ(G.QueuedCount(), 0);
}

TEST_F(cxShellProducerTest, ThreadDoesNotWaitForAWritingWindowThread) {
  // The window thread holds a producer for writing and cancels requests of it: the thread, which
  // wants to read that producer, gives way instead of blocking the pause forever.
  for (int I = 0; I < 20; ++I) FTree->MakeDir("home/w/d" + std::to_string(I));
  TPidlPtr P = Folder("home/w");
  TcxShellItemsInfoGatherer G;
  TTestProducer Producer(Host(), &G);
  Producer.ProcessItems(Bind(P.get()).Get(), P.get(), 0);
  for (int Round = 0; Round < 20; ++Round) {
    G.Pause();
    for (int I = 0; I < 20; ++I) G.RequestItemInfo(&Producer, I, false);
    for (auto& Item : Producer.Items()) Item->ReplacePidl(nullptr, nullptr, nullptr);
    G.Resume();
    Producer.BeginWrite();
    std::this_thread::sleep_for(std::chrono::milliseconds(Round % 3));
    Producer.CancelRequests();
    Producer.EndWrite();
  }
  SUCCEED();
}

TEST_F(cxShellProducerTest, FetchInfoRunsOnceWhenBothThreadsAsk) {
  for (int I = 0; I < 50; ++I) FTree->MakeDir("home/f/d" + std::to_string(I));
  TPidlPtr P = Folder("home/f");
  TComPtr<IShellFolder> F = Bind(P.get());
  TcxShellItemsInfoGatherer G;
  TTestProducer Producer(Host(), &G);
  Producer.ProcessItems(F.Get(), P.get(), 0);
  G.Pause();
  for (int I = 0; I < Producer.ItemCount(); ++I) G.RequestItemInfo(&Producer, I, false);
  G.Resume();
  Producer.BeginRead();
  for (int I = Producer.ItemCount() - 1; I >= 0; --I) Producer.Item(I)->FetchInfo(F.Get(), P.get());
  Producer.EndRead();
  ASSERT_TRUE(PumpUntil([&] { return G.QueuedCount() == 0; }));
  for (auto& Item : Producer.Items()) EXPECT_TRUE(Item->Updated());
}

TEST_F(cxShellProducerTest, InfoTipFitsTheBufferWithoutSplittingACharacter) {
  FTree->MakeDir("home/t/\xC3\xA9t\xC3\xA9");  // the tip is the path: ends in two-byte characters
  TPidlPtr P = Folder("home/t");
  TcxShellItemsInfoGatherer G;
  TTestProducer Producer(Host(), &G);
  Producer.ProcessItems(Bind(P.get()).Get(), P.get(), 0);
  const String Full = FTree->Path("home/t/\xC3\xA9t\xC3\xA9");
  struct TCase {
    int Max;
    String Expected;
  } Cases[] = {
      {int(Full.size()) + 1, Full},
      {int(Full.size()), Full.substr(0, Full.size() - 2)},  // the last character would not fit whole
      {int(Full.size()) - 1, Full.substr(0, Full.size() - 2)},
      {1, ""},
  };
  for (const TCase& C : Cases) {
    std::vector<char> Buffer(size_t(C.Max) + 8, '#');
    Producer.GetInfoTip(nullptr, 0, C.Max, Buffer.data());
    EXPECT_EQ(String(Buffer.data()), C.Expected) << C.Max;
    EXPECT_EQ(Buffer[size_t(C.Max)], '#') << C.Max;  // nothing written past the buffer
  }
  char Keep[8] = "keep";
  Producer.GetInfoTip(nullptr, 5, 8, Keep);  // a bad index leaves the buffer
  EXPECT_STREQ(Keep, "keep");
}

TEST_F(cxShellProducerTest, DestroyingWithQueuedRequestsEnds) {
  for (int I = 0; I < 200; ++I) FTree->MakeDir("home/m/d" + std::to_string(I));
  TPidlPtr P = Folder("home/m");
  auto G = std::make_unique<TcxShellItemsInfoGatherer>();
  auto Producer = std::make_unique<TTestProducer>(Host(), G.get());
  Producer->ProcessItems(Bind(P.get()).Get(), P.get(), 0);
  Producer->QueueUnfetched();
  Producer.reset();  // cancels its requests first
  G.reset();
  SUCCEED();
}

}  // namespace
