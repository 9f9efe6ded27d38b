#include <gtest/gtest.h>

#include <atomic>
#include <chrono>

#include "platform/rtl/ComObj.h"
#include "platform/rtl/Threads.h"

namespace {

TEST(ThreadsTest, EventsManualAndAutomaticReset) {
  TEvent Manual(true, false), Auto(false, true);
  EXPECT_EQ(Manual.WaitFor(5), wrTimeout);
  Manual.SetEvent();
  EXPECT_EQ(Manual.WaitFor(0), wrSignaled);
  EXPECT_TRUE(Manual.IsSet());  // a manual event stays set
  EXPECT_EQ(Auto.WaitFor(0), wrSignaled);
  EXPECT_FALSE(Auto.IsSet());  // an automatic one lets one waiter through
  EXPECT_EQ(Auto.WaitFor(5), wrTimeout);

  // A waiter on another thread wakes when the event is set.
  TEvent Go(true, false);
  std::atomic<bool> Woke{false};
  auto T = TThread::CreateAnonymousThread([&] {
    Go.WaitFor();
    Woke = true;
  });
  Go.SetEvent();
  T->WaitFor();
  EXPECT_TRUE(Woke);
  EXPECT_TRUE(T->Finished());
}

class TCountingThread : public TThread {
public:
  TCountingThread() : TThread(true) {}
  ~TCountingThread() override {
    Terminate();
    WaitFor();
  }
  std::atomic<int> Loops{0};

protected:
  void Execute() override {
    while (!Terminated()) {
      ++Loops;
      std::this_thread::yield();
    }
    SetReturnValue(7);
  }
};

TEST(ThreadsTest, ThreadRunsUntilTerminatedAndReturnsItsValue) {
  TCountingThread T;
  EXPECT_EQ(T.Loops, 0);  // created suspended
  T.Start();
  while (T.Loops < 3) std::this_thread::yield();
  T.Terminate();
  EXPECT_EQ(T.WaitFor(), 7);
  EXPECT_THROW(T.Start(), EInvalidOperation);
}

TEST(ThreadsTest, ThreadListIsSharedUnderItsLock) {
  TThreadList List;
  std::vector<std::unique_ptr<TThread>> Threads;
  static int Items[400];
  for (int T = 0; T < 4; ++T)
    Threads.push_back(TThread::CreateAnonymousThread([&, T] {
      for (int I = 0; I < 100; ++I) List.Add(&Items[T * 100 + I]);
    }));
  for (auto& T : Threads) T->WaitFor();
  List.Add(&Items[0]);  // no duplicates
  TList* L = List.LockList();
  EXPECT_EQ(L->Count(), 400);
  List.UnlockList();
  List.Remove(&Items[5]);
  EXPECT_FALSE(List.Contains(&Items[5]));
}

// Add, Remove and Contains follow changes made straight to the locked list, duplicates and null
// items included; Remove takes the first of several.
TEST(ThreadsTest, ThreadListFollowsChangesThroughTheLockedList) {
  TThreadList List;
  int A = 0, B = 0, C = 0;
  TList* L = List.LockList();
  L->Add(&A);
  L->Add(&B);
  L->Add(&A);  // a duplicate only the locked list can make
  L->Insert(0, &C);
  L->Add(nullptr);
  List.UnlockList();
  EXPECT_TRUE(List.Contains(&A) && List.Contains(&B) && List.Contains(&C) && List.Contains(nullptr));

  L = List.LockList();
  L->Put(0, &B);  // C goes, a second B comes
  L->Pack();
  List.UnlockList();
  EXPECT_FALSE(List.Contains(&C));
  EXPECT_FALSE(List.Contains(nullptr));

  List.Remove(&A);  // the first of two
  L = List.LockList();
  EXPECT_EQ(L->List(), (std::vector<void*>{&B, &B, &A}));
  List.UnlockList();
  List.Remove(&A);
  List.Remove(&B);
  List.Add(&A);
  List.Add(&A);  // no duplicates
  L = List.LockList();
  EXPECT_EQ(L->List(), (std::vector<void*>{&B, &A}));
  L->Extract(&B);
  L->Delete(0);
  List.UnlockList();
  EXPECT_FALSE(List.Contains(&A));
  EXPECT_FALSE(List.Contains(&B));
  List.Add(&C);
  List.Clear();
  EXPECT_FALSE(List.Contains(&C));
}

TEST(ThreadsTest, MultiReadLockReentersAndExcludesWriters) {
  TMultiReadExclusiveWriteSynchronizer Lock;
  // One thread: read in read, read in write, write in write.
  Lock.BeginRead();
  Lock.BeginRead();
  Lock.EndRead();
  Lock.EndRead();
  Lock.BeginWrite();
  EXPECT_TRUE(Lock.WritingThread());
  Lock.BeginRead();
  Lock.BeginWrite();
  Lock.EndWrite();
  Lock.EndRead();
  Lock.EndWrite();
  EXPECT_FALSE(Lock.WritingThread());
  // A reader asking to write would wait for itself: refused.
  Lock.BeginRead();
  EXPECT_THROW(Lock.BeginWrite(), EInvalidOperation);
  Lock.EndRead();

  // While this thread writes, another's try fails and its read waits until the write ends.
  Lock.BeginWrite();
  std::atomic<int> Stage{0};
  auto Other = TThread::CreateAnonymousThread([&] {
    Stage = Lock.TryBeginRead() ? 10 : 1;
    Lock.BeginRead();
    Stage = 2;
    Lock.EndRead();
  });
  while (Stage == 0) std::this_thread::yield();
  EXPECT_EQ(Stage, 1);
  std::this_thread::sleep_for(std::chrono::milliseconds(20));
  EXPECT_EQ(Stage, 1);
  Lock.EndWrite();
  Other->WaitFor();
  EXPECT_EQ(Stage, 2);

  // Readers of other threads keep a writer out until they end.
  std::atomic<bool> Reading{false}, Release{false};
  auto Reader = TThread::CreateAnonymousThread([&] {
    Lock.BeginRead();
    Reading = true;
    while (!Release) std::this_thread::yield();
    Lock.EndRead();
  });
  while (!Reading) std::this_thread::yield();
  std::atomic<bool> Wrote{false};
  auto Writer = TThread::CreateAnonymousThread([&] {
    Lock.BeginWrite();
    Wrote = true;
    Lock.EndWrite();
  });
  std::this_thread::sleep_for(std::chrono::milliseconds(20));
  EXPECT_FALSE(Wrote);
  Release = true;
  Writer->WaitFor();
  Reader->WaitFor();
  EXPECT_TRUE(Wrote);
}

TEST(ComObjTest, GuidTextsResultsAndRuntimeStarts) {
  GUID G = StringToGUID("{000214E4-0000-0000-C000-000000000046}");
  EXPECT_EQ(G.Data1, 0x000214E4u);
  EXPECT_EQ(G.Data4[0], 0xC0);
  EXPECT_EQ(GUIDToString(G), "{000214E4-0000-0000-C000-000000000046}");
  for (const char* Bad : {"", "{000214E4-0000-0000-C000-00000000004}", "000214E4-0000-0000-C000-000000000046",
                          "{000214E4-0000-0000-C000-00000000004G}"})
    EXPECT_THROW(StringToGUID(Bad), EConvertError) << Bad;

  try {
    OleCheck(E_NOINTERFACE);
    ADD_FAILURE();
  } catch (const EOleSysError& E) {
    EXPECT_EQ(E.ErrorCode(), E_NOINTERFACE);
    EXPECT_EQ(E.Message(), "No such interface supported");
  }
  EXPECT_NO_THROW(OleCheck(S_FALSE));
  EXPECT_EQ(HRESULT_CODE(HRESULT(0x8007FFFFu)), 0xFFFF);

  int Before = CoInitializeCount();
  EXPECT_EQ(OleInitialize(nullptr), Before == 0 ? S_OK : S_FALSE);
  EXPECT_EQ(CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED), S_FALSE);
  CoUninitialize();
  OleUninitialize();
  EXPECT_EQ(CoInitializeCount(), Before);

  EXPECT_EQ(OleToUtf8(Utf8ToOle("a\xC3\xA9\xE2\x82\xAC\xF0\x9F\x98\x80")), "a\xC3\xA9\xE2\x82\xAC\xF0\x9F\x98\x80");
  EXPECT_EQ(Utf8ToOle("\xF0\x9F\x98\x80").size(), 2u);
}

// A file name is any bytes: every one of them comes back from the OLE form as it was, and no
// invalid sequence is read as a character it only resembles.
TEST(ComObjTest, BytesThatAreNoUtf8TravelThroughOleStringsUnchanged) {
  struct TCase {
    const char* What;
    std::string Bytes;
    std::u16string Ole;
  } Cases[] = {
      {"a lone Latin-1 byte", "lat\xE9", u"lat\xDCE9"},
      {"an overlong dot pair", "\xC0\xAE\xC0\xAE", u"\xDCC0\xDCAE\xDCC0\xDCAE"},
      {"only invalid bytes", "\xFF\xFE\x80", u"\xDCFF\xDCFE\xDC80"},
      {"a surrogate in UTF-8", "\xED\xA0\x80", u"\xDCED\xDCA0\xDC80"},
      {"a truncated sequence", "a\xE2\x82", u"a\xDCE2\xDC82"},
      {"a newline", "a\nb", u"a\nb"},
      {"valid text beside", "\xC3\xA9\xE9", u"\x00E9\xDCE9"},
  };
  for (const TCase& C : Cases) {
    EXPECT_EQ(Utf8ToOle(C.Bytes), C.Ole) << C.What;
    EXPECT_EQ(OleToUtf8(Utf8ToOle(C.Bytes)), C.Bytes) << C.What;
  }
  // A lone high surrogate or a low one of no byte keeps its old three-byte form.
  EXPECT_EQ(OleToUtf8(std::u16string(1, char16_t(0xD800))), "\xED\xA0\x80");
  EXPECT_EQ(OleToUtf8(std::u16string(1, char16_t(0xDC10))), "\xED\xB0\x90");
}

}  // namespace
