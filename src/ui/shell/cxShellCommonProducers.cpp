// Items of a folder, their producers and the item-information thread.

#include <algorithm>
#include <chrono>
#include <cstring>
#include <mutex>
#include <thread>

#include "platform/rtl/Lists.h"
#include "platform/vcl/Controls.h"
#include "platform/vcl/Forms.h"
#include "ui/shell/cxShellCommon.h"

namespace {

// Sorts read the folder they compare in: one sort at a time.
std::mutex ShellSortMutex;

// Shows the hourglass while it lives.
class TShellHourGlass {
public:
  TShellHourGlass() : FOld(Screen().Cursor()) { Screen().SetCursor(crHourGlass); }
  ~TShellHourGlass() { Screen().SetCursor(FOld); }

private:
  TCursor FOld = crDefault;
};

}  // namespace

// ---- TcxShellItemInfo ----------------------------------------------------------------------------

TcxShellItemInfo::TcxShellItemInfo(IShellFolder* ParentFolder, LPCITEMIDLIST RelativePidl, LPCITEMIDLIST FolderPidl)
    : Details(std::make_unique<TStringList>()) {
  Pidl = CopyPidl(RelativePidl);
  TakeBasicInfo(ParentFolder, RelativePidl);
  FullPidl = ConcatPidls(FolderPidl, RelativePidl);
  Folder = std::make_unique<TcxShellFolder>(FullPidl);
}

TcxShellItemInfo::~TcxShellItemInfo() {
  Folder.reset();
  FreePidl(FullPidl);
  FreePidl(Pidl);
}

void TcxShellItemInfo::TakeBasicInfo(IShellFolder* ParentFolder, LPCITEMIDLIST RelativePidl) {
  if (Initialized) return;
  Initialized = true;
  ULONG A = SFGAO_FOLDER;
  LPCITEMIDLIST Items[] = {RelativePidl};
  if (ParentFolder && SUCCEEDED(ParentFolder->GetAttributesOf(1, Items, &A))) {
    IsFolder = A & SFGAO_FOLDER;
  } else {
    IsFolder = IsFilesystem = false;
    IsDropTarget = CanRename = true;
  }
  HasSubfolder = IsFolder;
  Name = GetDisplayNameInFolder(ParentFolder, RelativePidl);
  cxShellCommonInitialize();
  IconIndex = IsFolder ? cxShellClosedFolderIconIndex() : cxShellFileIconIndex();
  OpenIconIndex = IsFolder ? cxShellOpenFolderIconIndex() : cxShellFileIconIndex();
}

void TcxShellItemInfo::FetchInfo(IShellFolder* ParentFolder, LPCITEMIDLIST FolderPidl) {
  // Both threads may ask at once: only the one that moves the item from idle fetches.
  int Expected = kIdle;
  if (!FState.compare_exchange_strong(Expected, kProcessing)) return;
  TPidlPtr Absolute;
  try {
    Absolute.reset(ConcatPidls(FolderPidl, Pidl));
    TakeBasicInfo(ParentFolder, Pidl);
    LPCITEMIDLIST Items[] = {Pidl};
    ULONG A = 0;
    if (ParentFolder && SUCCEEDED(ParentFolder->GetAttributesOf(1, Items, &A))) IsFilesystem = A & SFGAO_FILESYSTEM;
    A = 0x20B0000;
    if (ParentFolder && SUCCEEDED(ParentFolder->GetAttributesOf(1, Items, &A))) {
      IsHidden = A & SFGAO_HIDDEN;
      IsShare = A & SFGAO_SHARE;
      IsLink = A & SFGAO_LINK;
      IsRemovable = A & SFGAO_REMOVABLE;
    }
    A = SFGAO_CAPABILITYMASK;
    if (ParentFolder && SUCCEEDED(ParentFolder->GetAttributesOf(1, Items, &A))) {
      IsDropTarget = A & SFGAO_DROPTARGET;
      CanRename = A & SFGAO_CANRENAME;
    }
    SHFILEINFOA Info;
    if (SHGetFileInfoA(reinterpret_cast<const char*>(Absolute.get()), 0, &Info, sizeof Info,
                       SHGFI_PIDL | SHGFI_SYSICONINDEX | SHGFI_TYPENAME))
      IconIndex = Info.iIcon;
    if (IsFolder) {
      if (SHGetFileInfoA(reinterpret_cast<const char*>(Absolute.get()), 0, &Info, sizeof Info,
                         SHGFI_PIDL | SHGFI_SYSICONINDEX | SHGFI_TYPENAME | SHGFI_OPENICON))
        OpenIconIndex = Info.iIcon;
    } else {
      OpenIconIndex = IconIndex;
    }
  } catch (...) {
    FState = kIdle;
    throw;
  }
  FState = kUpdated;
}

void TcxShellItemInfo::ReplacePidl(IShellFolder* ParentFolder, LPCITEMIDLIST FolderPidl,
                                   LPCITEMIDLIST NewRelativePidl) {
  if (!NewRelativePidl) return;
  LPITEMIDLIST Copy = CopyPidl(NewRelativePidl);
  FreePidl(Pidl);
  Pidl = Copy;
  // The name and the absolute list follow the item: a later refresh of its node (or a watch of
  // its folder) must not bring back the old ones.
  if (ParentFolder) {
    String NewName = GetDisplayNameInFolder(ParentFolder, Pidl);
    if (!NewName.empty()) Name = NewName;
  }
  if (FolderPidl) {
    Folder.reset();
    FreePidl(FullPidl);
    FullPidl = ConcatPidls(FolderPidl, Pidl);
    Folder = std::make_unique<TcxShellFolder>(FullPidl);
  }
  FState = kIdle;
  FetchInfo(ParentFolder, FolderPidl);
}

// ---- Details -------------------------------------------------------------------------------------

void TcxShellDetails::Fill(int WidthUnit, IShellFolder*, bool IsFilesystemFolder) {
  // The folders of this system offer no column interfaces: the fixed columns serve.
  Clear();
  FItems.push_back({"Name", 25 * WidthUnit, daLeft, 0});
  if (IsFilesystemFolder) {
    FItems.push_back({"Size", 10 * WidthUnit, daRight, 1});
    FItems.push_back({"Type", 10 * WidthUnit, daLeft, 2});
    FItems.push_back({"Modified", 14 * WidthUnit, daLeft, 3});
  }
}

// ---- Sorting -------------------------------------------------------------------------------------

int cxCompareShellItems(IShellFolder* Folder, TcxShellItemInfo* A, TcxShellItemInfo* B) {
  if (!A || !B) return 0;
  if (A->IsFolder != B->IsFolder) return A->IsFolder ? -1 : 1;
  return int16_t(HRESULT_CODE(Folder->CompareIDs(0, A->Pidl, B->Pidl)));
}

void cxSortShellItems(IShellFolder* Folder, std::vector<std::unique_ptr<TcxShellItemInfo>>& Items) {
  std::lock_guard<std::mutex> Guard(ShellSortMutex);
  std::sort(Items.begin(), Items.end(), [Folder](const auto& A, const auto& B) {
    return cxCompareShellItems(Folder, A.get(), B.get()) < 0;
  });
}

// ---- TcxCustomItemProducer -----------------------------------------------------------------------

TcxCustomItemProducer::TcxCustomItemProducer(TWinControl* AOwner)
    : FDetails(std::make_unique<TcxShellDetails>()), FOwner(AOwner) {}

TcxCustomItemProducer::~TcxCustomItemProducer() {
  if (!FItems.empty()) ClearItems();
  FShellFolder.Reset();
  FreePidl(FFolderPidl);
}

HWND TcxCustomItemProducer::OwnerWindow() const {
  return FOwner && FOwner->HandleAllocated() ? FOwner->Handle() : nullptr;
}

void TcxCustomItemProducer::SetFolderPidl(LPITEMIDLIST Owned) {
  if (Owned == FFolderPidl) return;
  FreePidl(FFolderPidl);
  FFolderPidl = Owned;
}

void TcxCustomItemProducer::ProcessItems(IShellFolder* AFolder, LPCITEMIDLIST AFolderPidl, int PrefetchCount) {
  FShellFolder = TComPtr<IShellFolder>(AFolder);
  SetFolderPidl(CopyPidl(AFolderPidl));
  FetchDetails(AFolder, PrefetchCount);
  EnumerateItems(PrefetchCount);
  if (CanQueueAll()) QueueUnfetched();
}

void TcxCustomItemProducer::FetchDetails(IShellFolder* AFolder, int WidthUnit) {
  ULONG A = 0;
  LPCITEMIDLIST Items[] = {FFolderPidl};
  bool FileSystem = PidlItemCount(FFolderPidl) > 0 && SUCCEEDED(DesktopFolder()->GetAttributesOf(1, Items, &A)) &&
                    (A & SFGAO_FILESYSTEM);
  FDetails->Fill(WidthUnit, AFolder, FileSystem);
}

void TcxCustomItemProducer::EnumerateItems(int PrefetchCount) {
  FEnumerationResult = S_OK;
  if (!FShellFolder) return;
  HWND ParentWindow = FOwner && FOwner->Parent() && FOwner->Parent()->HandleAllocated() ? FOwner->Parent()->Handle() : nullptr;
  TComPtr<IEnumIDList> Enum;
  const HRESULT Listed = FShellFolder->EnumObjects(ParentWindow, GetEnumFlags(), Enum.Receive());
  if (FAILED(Listed) || !Enum) {
    FEnumerationResult = FAILED(Listed) ? Listed : E_FAIL;
    return;
  }
  TShellHourGlass HourGlass;
  {
    BeginWrite();
    struct TEndWrite {
      TcxCustomItemProducer* P;
      ~TEndWrite() { P->EndWrite(); }
    } End{this};
    int Kept = 0;
    for (;;) {
      LPITEMIDLIST Item = nullptr;
      ULONG Got = 0;
      HRESULT R = Enum->Next(1, &Item, &Got);
      if (R == E_INVALIDARG) R = Enum->Next(1, &Item, &Got);
      if (FAILED(R) || R == S_FALSE || Got == 0 || !Item) {
        FreePidl(Item);
        break;
      }
      TPidlPtr Fetched(Item);
      auto Info = std::make_unique<TcxShellItemInfo>(FShellFolder.Get(), Item, FFolderPidl);
      if (Info->Name.empty() || !AcceptItem(Info->Folder.get())) continue;
      if (Kept++ < PrefetchCount)
        Info->FetchInfo(FShellFolder.Get(), FFolderPidl);
      else
        ItemAdded(Info.get());
      FItems.push_back(std::move(Info));
    }
  }
  cxSortShellItems(FShellFolder.Get(), FItems);
  NotifyItemsPopulated(int(FItems.size()));
}

void TcxCustomItemProducer::ClearItems() {
  CancelRequests();
  BeginWrite();
  FItems.clear();
  EndWrite();
  FShellFolder.Reset();
  FreePidl(FFolderPidl);
  FFolderPidl = nullptr;
  FEnumerationResult = S_OK;
}

void TcxCustomItemProducer::QueueUnfetched() {
  TcxShellItemsInfoGatherer* G = GetGatherer();
  if (!G) return;
  G->Pause();
  BeginRead();
  for (int I = 0; I < int(FItems.size()); ++I)
    if (!FItems[size_t(I)]->Updated()) G->RequestItemInfo(this, I, false);
  EndRead();
  G->Resume();
}

int TcxCustomItemProducer::IndexOfPidl(LPCITEMIDLIST RelativePidl) {
  if (!FShellFolder || !RelativePidl) return -1;
  BeginRead();
  int Result = -1;
  for (int I = 0; I < int(FItems.size()); ++I)
    if (HRESULT_CODE(FShellFolder->CompareIDs(0, FItems[size_t(I)]->Pidl, RelativePidl)) == 0) {
      Result = I;
      break;
    }
  EndRead();
  return Result;
}

void TcxCustomItemProducer::RequestItemInfo(int Index, bool Priority) {
  if (TcxShellItemsInfoGatherer* G = GetGatherer()) G->RequestItemInfo(this, Index, Priority);
}

void TcxCustomItemProducer::CancelRequests() {
  if (TcxShellItemsInfoGatherer* G = GetGatherer()) G->CancelRequests(this);
}

void TcxCustomItemProducer::GetInfoTip(HWND Window, int Index, int MaxLength, char* Buffer) {
  if (!Buffer || MaxLength <= 0) return;
  if (!GetShowInfoTips()) {
    Buffer[0] = 0;
    return;
  }
  if (Index < 0 || Index >= int(FItems.size()) || !FShellFolder) return;
  TComPtr<IQueryInfo> Query;
  LPCITEMIDLIST Items[] = {FItems[size_t(Index)]->Pidl};
  if (FAILED(FShellFolder->GetUIObjectOf(Window, 1, Items, IID_IQueryInfo, nullptr, Query.ReceiveVoid())) || !Query)
    return;
  char16_t* Tip = nullptr;
  if (FAILED(Query->GetInfoTip(0, &Tip)) || !Tip) return;
  String Text = OleToUtf8(Tip);
  CoTaskMemFree(Tip);
  // At most MaxLength - 1 bytes and the terminator, never cutting a character in two.
  size_t Len = std::min(Text.size(), size_t(MaxLength - 1));
  while (Len > 0 && Len < Text.size() && (uint8_t(Text[Len]) & 0xC0) == 0x80) --Len;
  std::memcpy(Buffer, Text.data(), Len);
  Buffer[Len] = 0;
}

void TcxCustomItemProducer::NotifyItemsPopulated(int Count) {
  if (HWND W = OwnerWindow()) SendMessage(W, SHM_ITEMSPOPULATED, WPARAM(Count), 0);
}

void TcxCustomItemProducer::NotifyItemRemoved(int Index) {
  if (HWND W = OwnerWindow()) SendMessage(W, SHM_ITEMREMOVED, WPARAM(Index), 0);
}

void TcxCustomItemProducer::NotifyItemAdded(int Index) {
  if (HWND W = OwnerWindow()) SendMessage(W, SHM_ITEMADDED, WPARAM(Index), 0);
}

// ---- TcxShellItemsInfoGatherer -------------------------------------------------------------------

TcxShellItemsInfoGatherer::TcxShellItemsInfoGatherer()
    : FPauseAck(true, false), FPauseEvent(true, false), FStopEvent(true, false) {
  FThread = TThread::CreateAnonymousThread([this] { ThreadProc(); });
}

TcxShellItemsInfoGatherer::~TcxShellItemsInfoGatherer() {
  StopThread();
  FThread.reset();
  std::lock_guard<std::recursive_mutex> Guard(FLock);
  for (TRequest* R : FQueue) delete R;
  FQueue.clear();
  FIndex.clear();
  FByProducer.clear();
}

void TcxShellItemsInfoGatherer::StopThread() {
  FStopEvent.SetEvent();
  FWakeEvent.SetEvent();
  if (FThread) FThread->WaitFor();
}

void TcxShellItemsInfoGatherer::Pause() {
  if (FPauseCount++ != 0) return;
  // A stale acknowledgement of the last pause must not count for this one.
  FPauseAck.ResetEvent();
  FPauseEvent.SetEvent();
  FWakeEvent.SetEvent();  // an idle worker acknowledges at once, not at its next round
  if (FThread && !FThread->Finished()) FPauseAck.WaitFor(INFINITE);
}

void TcxShellItemsInfoGatherer::Resume() {
  if (FPauseCount <= 0) return;
  if (--FPauseCount == 0) {
    FPauseEvent.ResetEvent();
    FWakeEvent.SetEvent();  // requests queued meanwhile start now
  }
}

int TcxShellItemsInfoGatherer::QueuedCount() {
  std::lock_guard<std::recursive_mutex> Guard(FLock);
  return int(FIndex.size());
}

void TcxShellItemsInfoGatherer::Unindex(TRequest* Request) {
  FIndex.erase(TRequestKey{Request->Producer, Request->ItemIndex});
  auto It = FByProducer.find(Request->Producer);
  if (It != FByProducer.end()) {
    It->second.erase(Request);
    if (It->second.empty()) FByProducer.erase(It);
  }
}

void TcxShellItemsInfoGatherer::RequestItemInfo(TcxCustomItemProducer* Producer, int ItemIndex, bool Priority) {
  Pause();
  struct TEnd {
    TcxShellItemsInfoGatherer* G;
    ~TEnd() { G->Resume(); }
  } End{this};
  std::lock_guard<std::recursive_mutex> Guard(FLock);
  auto Found = FIndex.find(TRequestKey{Producer, ItemIndex});
  if (Found != FIndex.end() && (!Priority || Found->second->InProgress)) return;
  auto R = std::make_unique<TRequest>();
  R->ItemIndex = ItemIndex;
  R->Producer = Producer;
  R->Priority = Priority;
  if (Found != FIndex.end()) {
    // Moved to the front: the old record stays behind, dropped.
    Found->second->Dropped = true;
    Unindex(Found->second);
  }
  if (Priority) FQueue.push_front(R.get());
  else FQueue.push_back(R.get());
  TRequest* Raw = R.release();
  FIndex.emplace(TRequestKey{Producer, ItemIndex}, Raw);
  FByProducer[Producer].insert(Raw);
}

void TcxShellItemsInfoGatherer::CancelRequests(TcxCustomItemProducer* Producer) {
  if (FCancelling) return;
  FCancelling = true;
  Pause();
  for (;;) {
    bool Busy = false;
    {
      std::lock_guard<std::recursive_mutex> Guard(FLock);
      auto It = FByProducer.find(Producer);
      if (It != FByProducer.end()) {
        std::vector<TRequest*> Own(It->second.begin(), It->second.end());
        for (TRequest* R : Own) {
          if (R->InProgress) {
            Busy = true;
            continue;
          }
          R->Dropped = true;
          Unindex(R);
        }
      }
    }
    if (!Busy) break;
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  FCancelling = false;
  Resume();
}

void TcxShellItemsInfoGatherer::ThreadProc() {
  CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED);
  for (;;) {
    if (!FStopEvent.IsSet() && !FPauseEvent.IsSet()) {
      FPauseAck.ResetEvent();
      if (QueuedCount() > 0) ProcessBatch();
    }
    if (FStopEvent.IsSet()) break;
    if (FPauseEvent.IsSet()) FPauseAck.SetEvent();
    // Until a pause, a resume or the stop wakes it (the state is looked at again after every
    // wake, so none is lost); a queue filled otherwise is seen within 10 ms.
    FWakeEvent.WaitFor(10);
  }
  // A pause asked while stopping is acknowledged too.
  FPauseAck.SetEvent();
  CoUninitialize();
}

void TcxShellItemsInfoGatherer::ProcessBatch() {
  std::lock_guard<std::recursive_mutex> Guard(FLock);
  while (!FQueue.empty()) {
    TRequest* R = FQueue.front();
    if (!R->Dropped) {
      if (!ProcessRequest(R)) break;
      Unindex(R);
    }
    FQueue.pop_front();
    delete R;
    if (FStopEvent.IsSet() || FPauseEvent.IsSet()) break;
  }
}

bool TcxShellItemsInfoGatherer::ProcessRequest(TRequest* Request) {
  Request->InProgress = true;
  TcxCustomItemProducer* P = Request->Producer;
  // The window thread may hold the producer for writing and wait for this thread to pause: a
  // busy producer keeps its record for a later batch.
  if (!P->TryBeginRead()) {
    Request->InProgress = false;
    return false;
  }
  if (Request->ItemIndex >= P->ItemCount()) {
    P->EndRead();
    return true;
  }
  try {
    TcxShellItemInfo* Item = P->Item(Request->ItemIndex);
    Item->FetchInfo(P->ShellFolder(), P->FolderPidl());
    P->ItemInfoFetched(Item);
    Item->SetUpdated();
  } catch (...) {
  }
  P->EndRead();
  P->NotifyItemInfoReady(Request->ItemIndex, Request->Priority);
  return true;
}
