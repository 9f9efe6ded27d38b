#pragma once
// Threads and their synchronisation: a thread object with its Execute, events (manual or
// automatic reset), the locked list the threads share, and the multi-reader, single-writer lock.

#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>

#include "platform/rtl/Lists.h"
#include "platform/rtl/System.h"

constexpr Cardinal INFINITE = 0xFFFFFFFFu;

enum TWaitResult { wrSignaled, wrTimeout, wrAbandoned, wrError };

// An event: set, it lets every waiter through (manual reset) or one (automatic reset, which
// resets it again). Waits are real time, not the test clock.
class TEvent {
public:
  explicit TEvent(bool ManualReset = true, bool InitialState = false);
  TEvent(const TEvent&) = delete;
  TEvent& operator=(const TEvent&) = delete;
  void SetEvent();
  void ResetEvent();
  TWaitResult WaitFor(Cardinal Timeout = INFINITE);
  // Whether it is set now (without waiting or resetting).
  bool IsSet() const;

private:
  mutable std::mutex FLock;
  std::condition_variable FCondition;
  bool FManualReset, FState;
};

// A thread running Execute. Created suspended it waits for Start. The destructor of a derived
// class must end the thread (Terminate and WaitFor) before its own members go; the base
// destructor waits as well, for threads of CreateAnonymousThread.
class TThread {
public:
  explicit TThread(bool CreateSuspended);
  virtual ~TThread();
  TThread(const TThread&) = delete;
  TThread& operator=(const TThread&) = delete;

  void Start();
  // Asks Execute to stop: Terminated becomes true; Execute polls it.
  void Terminate() { FTerminated = true; }
  bool Terminated() const { return FTerminated; }
  // Waits for the end of Execute; its ReturnValue. A thread never started returns at once.
  int WaitFor();
  bool Finished() const { return FFinished; }
  std::thread::id ThreadID() const { return FThread.get_id(); }
  // A started thread that runs Proc.
  static std::unique_ptr<TThread> CreateAnonymousThread(std::function<void()> Proc);

protected:
  virtual void Execute() = 0;
  void SetReturnValue(int Value) { FReturnValue = Value; }

private:
  void Run();
  std::thread FThread;
  std::atomic<bool> FTerminated{false}, FFinished{false};
  bool FStarted = false;
  int FReturnValue = 0;
};

// A list of pointers shared between threads: LockList gives the list with the lock held. The
// list keeps a count of each item, so Add, Remove and Contains cost no walk over the list
// (whatever was changed through LockList).
class TThreadList {
public:
  TThreadList();
  ~TThreadList();
  TList* LockList();
  void UnlockList();
  // Each under the lock. Add keeps no duplicates (dupIgnore).
  void Add(void* Item);
  void Remove(void* Item);
  void Clear();
  bool Contains(void* Item);

private:
  std::recursive_mutex FLock;
  std::unique_ptr<TList> FList;
};

// Many readers or one writer. A thread may re-enter: read inside its read or its write, write
// inside its write. A reader asking to write while others read is not supported (it would wait
// for itself) and raises EInvalidOperation instead of hanging.
class TMultiReadExclusiveWriteSynchronizer {
public:
  TMultiReadExclusiveWriteSynchronizer();
  ~TMultiReadExclusiveWriteSynchronizer();
  void BeginRead();
  // Takes the read lock only when it is free of writers now (or the caller writes).
  bool TryBeginRead();
  void EndRead();
  bool BeginWrite();
  void EndWrite();
  // Whether the calling thread holds the write lock.
  bool WritingThread() const;

private:
  struct TState;
  std::unique_ptr<TState> FState;
};
