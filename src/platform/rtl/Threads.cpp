#include "platform/rtl/Threads.h"

#include <chrono>
#include <map>
#include <unordered_map>

#include "platform/rtl/Exceptions.h"

// ---- TEvent ---------------------------------------------------------------------------------------

TEvent::TEvent(bool ManualReset, bool InitialState) : FManualReset(ManualReset), FState(InitialState) {}

void TEvent::SetEvent() {
  {
    std::lock_guard<std::mutex> Guard(FLock);
    FState = true;
  }
  FCondition.notify_all();
}

void TEvent::ResetEvent() {
  std::lock_guard<std::mutex> Guard(FLock);
  FState = false;
}

TWaitResult TEvent::WaitFor(Cardinal Timeout) {
  std::unique_lock<std::mutex> Guard(FLock);
  auto Ready = [this] { return FState; };
  if (Timeout == INFINITE)
    FCondition.wait(Guard, Ready);
  else if (!FCondition.wait_for(Guard, std::chrono::milliseconds(Timeout), Ready))
    return wrTimeout;
  if (!FManualReset) FState = false;
  return wrSignaled;
}

bool TEvent::IsSet() const {
  std::lock_guard<std::mutex> Guard(FLock);
  return FState;
}

// ---- TThread --------------------------------------------------------------------------------------

TThread::TThread(bool CreateSuspended) {
  if (!CreateSuspended) Start();
}

TThread::~TThread() {
  Terminate();
  WaitFor();
}

void TThread::Start() {
  if (FStarted) throw EInvalidOperation("Cannot call Start on a running or suspended thread");
  FStarted = true;
  FThread = std::thread([this] { Run(); });
}

void TThread::Run() {
  try {
    Execute();
  } catch (...) {
    // A thread has nobody to report to: the failure ends it.
  }
  FFinished = true;
}

int TThread::WaitFor() {
  if (FThread.joinable()) {
    if (FThread.get_id() == std::this_thread::get_id())
      throw EInvalidOperation("A thread cannot wait for itself");
    FThread.join();
  }
  return FReturnValue;
}

namespace {

class TAnonymousThread : public TThread {
public:
  explicit TAnonymousThread(std::function<void()> Proc) : TThread(true), FProc(std::move(Proc)) {}
  ~TAnonymousThread() override { WaitFor(); }

protected:
  void Execute() override { FProc(); }

private:
  std::function<void()> FProc;
};

}  // namespace

std::unique_ptr<TThread> TThread::CreateAnonymousThread(std::function<void()> Proc) {
  auto Result = std::make_unique<TAnonymousThread>(std::move(Proc));
  Result->Start();
  return Result;
}

// ---- TThreadList ----------------------------------------------------------------------------------

namespace bx_rtl {

// A list that counts its non-null items as they come and go.
class TCountedList final : public TList {
public:
  int CountOf(void* Item) const {
    auto It = FCounts.find(Item);
    return It == FCounts.end() ? 0 : It->second;
  }

protected:
  void Notify(void* Ptr, TListNotification Action) override {
    if (Action == lnAdded) {
      ++FCounts[Ptr];
    } else if (auto It = FCounts.find(Ptr); It != FCounts.end() && --It->second == 0) {
      FCounts.erase(It);
    }
  }

private:
  std::unordered_map<void*, int> FCounts;
};

}  // namespace bx_rtl

namespace {
bx_rtl::TCountedList& Counted(const std::unique_ptr<TList>& List) { return static_cast<bx_rtl::TCountedList&>(*List); }
}  // namespace

TThreadList::TThreadList() : FList(std::make_unique<bx_rtl::TCountedList>()) {}
TThreadList::~TThreadList() = default;

TList* TThreadList::LockList() {
  FLock.lock();
  return FList.get();
}

void TThreadList::UnlockList() { FLock.unlock(); }

void TThreadList::Add(void* Item) {
  std::lock_guard<std::recursive_mutex> Guard(FLock);
  if (Item ? Counted(FList).CountOf(Item) == 0 : FList->IndexOf(Item) < 0) FList->Add(Item);
}

void TThreadList::Remove(void* Item) {
  std::lock_guard<std::recursive_mutex> Guard(FLock);
  if (!Item || Counted(FList).CountOf(Item) != 1) {
    FList->Remove(Item);
    return;
  }
  // The only one: found from the end, where the latest items are (and usually go first).
  const std::vector<void*>& Items = FList->List();
  for (size_t I = Items.size(); I-- > 0;)
    if (Items[I] == Item) {
      FList->Delete(Integer(I));
      return;
    }
}

void TThreadList::Clear() {
  std::lock_guard<std::recursive_mutex> Guard(FLock);
  FList->Clear();
}

bool TThreadList::Contains(void* Item) {
  std::lock_guard<std::recursive_mutex> Guard(FLock);
  return Item ? Counted(FList).CountOf(Item) > 0 : FList->IndexOf(Item) >= 0;
}

// ---- TMultiReadExclusiveWriteSynchronizer ---------------------------------------------------------

struct TMultiReadExclusiveWriteSynchronizer::TState {
  std::mutex Lock;
  std::condition_variable Changed;
  std::map<std::thread::id, int> Readers;  // read depth of each reading thread
  std::thread::id Writer;                 // the writing thread (default id: none)
  int WriteDepth = 0;
};

TMultiReadExclusiveWriteSynchronizer::TMultiReadExclusiveWriteSynchronizer()
    : FState(std::make_unique<TState>()) {}
TMultiReadExclusiveWriteSynchronizer::~TMultiReadExclusiveWriteSynchronizer() = default;

void TMultiReadExclusiveWriteSynchronizer::BeginRead() {
  std::unique_lock<std::mutex> Guard(FState->Lock);
  auto Me = std::this_thread::get_id();
  // A writer reads its own data; a reader re-enters; others wait for the writer to finish.
  FState->Changed.wait(Guard, [&] { return FState->WriteDepth == 0 || FState->Writer == Me; });
  ++FState->Readers[Me];
}

bool TMultiReadExclusiveWriteSynchronizer::TryBeginRead() {
  std::lock_guard<std::mutex> Guard(FState->Lock);
  auto Me = std::this_thread::get_id();
  if (FState->WriteDepth != 0 && FState->Writer != Me) return false;
  ++FState->Readers[Me];
  return true;
}

void TMultiReadExclusiveWriteSynchronizer::EndRead() {
  {
    std::lock_guard<std::mutex> Guard(FState->Lock);
    auto It = FState->Readers.find(std::this_thread::get_id());
    if (It == FState->Readers.end()) return;
    if (--It->second == 0) FState->Readers.erase(It);
  }
  FState->Changed.notify_all();
}

bool TMultiReadExclusiveWriteSynchronizer::BeginWrite() {
  std::unique_lock<std::mutex> Guard(FState->Lock);
  auto Me = std::this_thread::get_id();
  if (FState->WriteDepth > 0 && FState->Writer == Me) {
    ++FState->WriteDepth;
    return true;
  }
  auto OthersRead = [&] {
    for (auto& R : FState->Readers)
      if (R.first != Me) return true;
    return false;
  };
  if (FState->Readers.count(Me))
    throw EInvalidOperation("A reading thread cannot take the write lock");
  FState->Changed.wait(Guard, [&] { return FState->WriteDepth == 0 && !OthersRead(); });
  FState->Writer = Me;
  FState->WriteDepth = 1;
  return true;
}

void TMultiReadExclusiveWriteSynchronizer::EndWrite() {
  {
    std::lock_guard<std::mutex> Guard(FState->Lock);
    if (FState->WriteDepth == 0 || FState->Writer != std::this_thread::get_id()) return;
    if (--FState->WriteDepth == 0) FState->Writer = std::thread::id();
  }
  FState->Changed.notify_all();
}

bool TMultiReadExclusiveWriteSynchronizer::WritingThread() const {
  std::lock_guard<std::mutex> Guard(FState->Lock);
  return FState->WriteDepth > 0 && FState->Writer == std::this_thread::get_id();
}
