// The inner shell list: one folder's items as owner-data rows, filled in by the item-information
// thread, with navigation, the report view's details and change notices.

#include <algorithm>
#include <cstdio>
#include <unordered_map>

#include "platform/controls/CommCtrl.h"
#include "platform/controls/ListView.h"
#include "platform/gdi/GdiScope.h"
#include "platform/gdi/Text.h"
#include "platform/rtl/ComObj.h"
#include "platform/rtl/DateTime.h"
#include "platform/rtl/MimeInfo.h"
#include "platform/rtl/SysUtils.h"
#include "platform/vcl/Forms.h"
#include "platform/win/FileApi.h"
#include "ui/shell/cxShellControls.h"

namespace {


// Type names by extension: looked up once per extension.
std::mutex ShellTypeNamesLock;
std::unordered_map<String, String>& ShellTypeNames() {
  static auto* Names = new std::unordered_map<String, String>;
  return *Names;
}

String ShellTypeNameOf(const String& FileName) {
  const size_t Slash = FileName.find_last_of('/');
  const String Name = Slash == String::npos ? FileName : FileName.substr(Slash + 1);
  const size_t Dot = Name.find_last_of('.');
  String Ext = Dot == String::npos || Dot == 0 ? String() : Name.substr(Dot);
  for (char& C : Ext)
    if (C >= 'A' && C <= 'Z') C = char(C - 'A' + 'a');
  if (Ext.empty()) return String();
  std::lock_guard<std::mutex> Guard(ShellTypeNamesLock);
  auto Found = ShellTypeNames().find(Ext);
  if (Found != ShellTypeNames().end()) return Found->second;
  String Text = MimeTypeComment(MimeTypeOfFileName("x" + Ext));
  ShellTypeNames().emplace(Ext, Text);
  return Text;
}

}  // namespace

// What the list registers for drops: it passes the drag on to the drop target of the item under
// the cursor (the shown folder's own where no item is) and shows that item highlighted. The
// targets are the shell's, so its rules (no folder into itself, also through a link or a bind)
// hold here as in the tree.
class TcxShellListDropTarget final : public TInterfacedObject<IDropTarget> {
public:
  explicit TcxShellListDropTarget(TcxCustomInnerShellListView* AList) : FList(AList) {}
  void Detach() {
    LeaveTarget();
    FData = TComPtr<IDataObject>();
    FList = nullptr;
  }
  HRESULT QueryInterface(const IID& Iid, void** Object) override {
    if (!Object) return E_POINTER;
    *Object = nullptr;
    if (Iid != IID_IUnknown && Iid != IID_IDropTarget) return E_NOINTERFACE;
    *Object = static_cast<IDropTarget*>(this);
    AddRef();
    return S_OK;
  }
  HRESULT DragEnter(IDataObject* Data, DWORD Keys, POINTL Point, DWORD* Effect) override {
    if (!FList || !Effect) return E_FAIL;
    FData = TComPtr<IDataObject>(Data);
    if (!FOver) {
      FOver = true;
      ++FList->FBusy;  // notices meanwhile wait for the end of the drag
    }
    if (!Track(Point)) {
      *Effect = DROPEFFECT_NONE;
      return S_OK;
    }
    return FTarget->DragEnter(Data, Keys, Point, Effect);
  }
  HRESULT DragOver(DWORD Keys, POINTL Point, DWORD* Effect) override {
    if (!FList || !Effect) return E_FAIL;
    IDropTarget* Was = FTarget.Get();
    if (!Track(Point)) {
      *Effect = DROPEFFECT_NONE;
      return S_OK;
    }
    if (FTarget.Get() != Was) {
      DWORD Entered = *Effect;
      if (HRESULT R = FTarget->DragEnter(FData.Get(), Keys, Point, &Entered); FAILED(R)) return R;
    }
    return FTarget->DragOver(Keys, Point, Effect);
  }
  HRESULT DragLeave() override {
    FData = TComPtr<IDataObject>();
    LeaveTarget();
    EndOver();
    return S_OK;
  }
  HRESULT Drop(IDataObject* Data, DWORD Keys, POINTL Point, DWORD* Effect) override {
    if (!FList || !Effect) return E_FAIL;
    IDropTarget* Was = FTarget.Get();
    HRESULT R = S_OK;
    if (!Track(Point)) {
      *Effect = DROPEFFECT_NONE;
    } else {
      if (FTarget.Get() != Was) {
        DWORD Entered = *Effect;
        R = FTarget->DragEnter(Data, Keys, Point, &Entered);
      }
      if (SUCCEEDED(R)) R = FTarget->Drop(Data, Keys, Point, Effect);
      // Dropped on the folder shown: it lists its items again.
      if (FList && FDropIndex < 0) FList->FStale = true;
    }
    FData = TComPtr<IDataObject>();
    LeaveTarget();
    EndOver();
    return R;
  }
  int DropIndex() const { return FDropIndex; }

private:
  void EndOver() {
    if (!FOver) return;
    FOver = false;
    if (FList) FList->EndBusy();
  }
  // The target under the point; false for none (the old one is left).
  bool Track(const POINTL& Point) {
    POINT P{Point.x, Point.y};
    ::ScreenToClient(FList->Handle(), &P);
    LVHITTESTINFO Hit{};
    Hit.pt = P;
    const int Index = int(SendMessage(FList->Handle(), LVM_HITTEST, 0, reinterpret_cast<LPARAM>(&Hit)));
    const int Item = Index >= 0 && (Hit.flags & LVHT_ONITEM) ? Index : -1;
    if (Item == FDropIndex && FTarget) return true;
    LeaveTarget();
    IDropTarget* Found = FList->FindItemDropTarget(Item);
    if (!Found) return false;
    FTarget = TComPtr<IDropTarget>(Found);
    Found->Release();  // the pointer holds the one reference
    SetDropIndex(Item);
    return true;
  }
  void SetDropIndex(int Index) {
    if (FList && FList->HandleAllocated() && FDropIndex >= 0)
      ListView_SetItemState(FList->Handle(), FDropIndex, 0, LVIS_DROPHILITED);
    FDropIndex = Index;
    if (FList && FList->HandleAllocated() && Index >= 0)
      ListView_SetItemState(FList->Handle(), Index, LVIS_DROPHILITED, LVIS_DROPHILITED);
  }
  void LeaveTarget() {
    if (FTarget) {
      TComPtr<IDropTarget> T = FTarget;
      FTarget = TComPtr<IDropTarget>();
      T->DragLeave();
    }
    SetDropIndex(-1);
  }
  TcxCustomInnerShellListView* FList;
  TComPtr<IDataObject> FData;
  TComPtr<IDropTarget> FTarget;
  int FDropIndex = -1;
  bool FOver = false;
};

bool& cxShellSynchronizing() {
  static bool Flag = false;
  return Flag;
}

String cxShellKilobytesText(uint64_t Bytes) {
  const uint64_t Kb = Bytes / 1024 + (Bytes % 1024 ? 1 : 0);
  String Digits = std::to_string(Kb), Out;
  for (size_t I = 0; I < Digits.size(); ++I) {
    if (I > 0 && (Digits.size() - I) % 3 == 0) Out += ' ';
    Out += Digits[I];
  }
  return Out + " KB";
}

void cxShellFillDetails(TcxShellItemInfo* Item, IShellFolder* Folder) {
  Item->Details->Clear();
  if (!Item->IsFilesystem || !Folder) return;
  const String Path = GetDisplayNameInFolder(DesktopFolder().Get(), Item->FullPidl, SHGDN_FORPARSING);
  WIN32_FIND_DATAA Data;
  HANDLE Search = FindFirstFileA(Path.c_str(), &Data);
  if (Search == INVALID_HANDLE_VALUE) return;
  FindClose(Search);
  Item->Details->Add(cxShellKilobytesText(uint64_t(Data.nFileSizeHigh) << 32 | Data.nFileSizeLow));
  Item->Details->Add((Data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) ? String() : ShellTypeNameOf(Path));
  FILETIME Local;
  SYSTEMTIME S;
  TDateTime When = -1.0;
  TDateTime D, T;
  if (FileTimeToLocalFileTime(&Data.ftLastWriteTime, &Local) && FileTimeToSystemTime(&Local, &S) &&
      TryEncodeDate(S.wYear, S.wMonth, S.wDay, D) && TryEncodeTime(S.wHour, S.wMinute, S.wSecond, 0, T))
    When = D + T;
  Item->Details->Add(DateTimeToStr(When));
}

// ---- TcxShellListViewProducer ------------------------------------------------------------------------

TcxShellListViewProducer::TcxShellListViewProducer(TcxCustomInnerShellListView* AOwner)
    : TcxCustomItemProducer(AOwner), FList(AOwner) {}

TcxShellListViewProducer::~TcxShellListViewProducer() {
  // While this producer can still name its thread: its requests go first.
  if (!Items().empty()) ClearItems();
  else CancelRequests();
}

bool TcxShellListViewProducer::AcceptItem(TcxShellFolder* AFolder) {
  bool Can = true;
  FList->DoAddFolder(AFolder, Can);
  return Can;
}

DWORD TcxShellListViewProducer::GetEnumFlags() { return FList->Options()->GetEnumFlags(); }
TcxShellItemsInfoGatherer* TcxShellListViewProducer::GetGatherer() { return FList->ItemsInfoGatherer(); }
bool TcxShellListViewProducer::GetShowInfoTips() { return FList->Options()->ShowToolTip(); }

void TcxShellListViewProducer::FetchDetails(IShellFolder* AFolder, int) {
  // The width unit: the width of "X" in the list's font.
  int Unit = 8;
  if (FList->HandleAllocated()) {
    HDC Dc = GetDC(FList->Handle());
    {
      TSelectObject Font(Dc, FList->Font()->Handle());
      SIZE Size{};
      if (GetTextExtentPoint32(Dc, "X", &Size) && Size.cx > 0) Unit = Size.cx;
    }
    ReleaseDC(FList->Handle(), Dc);
  }
  TcxCustomItemProducer::FetchDetails(AFolder, Unit);
  FList->UpdateColumnsFromDetails();
}

void TcxShellListViewProducer::NotifyItemInfoReady(int ItemIndex, bool Priority) {
  if (!Priority) return;
  if (HWND W = OwnerWindow()) PostMessage(W, SHM_ITEMINFOREADY, WPARAM(ItemIndex), 0);
}

// ---- TcxShellListRoot -------------------------------------------------------------------------------

TcxShellListRoot::TcxShellListRoot(TcxCustomInnerShellListView* AList, HWND AParentWindow)
    : TcxCustomShellRoot(AList, AParentWindow), FList(AList) {}

void TcxShellListRoot::RootUpdated() {
  TcxCustomShellRoot::RootUpdated();
  FList->Refill();
  FList->RootChanged();
}

// ---- TcxShellListViewOptions -------------------------------------------------------------------------

void TcxShellListViewOptions::PublishProperties(TPublisher<TcxShellListViewOptions>& P) {
  P.Property("AutoNavigate", &TcxShellListViewOptions::AutoNavigate, &TcxShellListViewOptions::SetAutoNavigate)
      .Default(true);
}

void TcxShellListViewOptions::Assign(TPersistent* Source) {
  if (auto* S = dynamic_cast<TcxShellListViewOptions*>(Source)) FAutoNavigate = S->FAutoNavigate;
  TcxShellOptions::Assign(Source);
}

// ---- TcxCustomInnerShellListView ---------------------------------------------------------------------

TcxCustomInnerShellListView::TcxCustomInnerShellListView(TComponent* AOwner) : TCustomListView(AOwner) {
  FItemsInfoGatherer = std::make_unique<TcxShellItemsInfoGatherer>();
  FRoot = std::make_unique<TcxShellListRoot>(this, nullptr);
  FRoot->OnRootChanged = [this](TObject*) {
    if (Parent() && Parent()->ComponentState().Contains(csLoading)) return;
    TcxObjectLinkScope Link(this);
    if (FTreeView && FTreeView->HandleAllocated())
      SendMessage(FTreeView->Handle(), SHM_ROOTCHANGED, WPARAM(static_cast<TcxCustomShellRoot*>(FRoot.get())), 0);
    if (Link.Alive() && FComboBox && FComboBox->HandleAllocated())
      SendMessage(FComboBox->Handle(), SHM_ROOTCHANGED, WPARAM(static_cast<TcxCustomShellRoot*>(FRoot.get())), 0);
  };
  FDragDropSettings = std::make_unique<TcxDragDropSettings>();
  FOptions = std::make_unique<TcxShellListViewOptions>(this);
  FProducer = std::make_unique<TcxShellListViewProducer>(this);
  FOptions->OnShowToolTipChanged = [this](TObject*) { SetShowInfoTips(FOptions->ShowToolTip()); };
  SetShowInfoTips(FOptions->ShowToolTip());
  SHFILEINFOA Info;
  FSmallImages = reinterpret_cast<HIMAGELIST>(
      SHGetFileInfoA("C:\\", 0, &Info, sizeof Info, SHGFI_SYSICONINDEX | SHGFI_SMALLICON));
  FLargeImages = reinterpret_cast<HIMAGELIST>(SHGetFileInfoA("C:\\", 0, &Info, sizeof Info, SHGFI_SYSICONINDEX));
  SetOwnerData(true);
  SetHideSelection(false);
  SetDragMode(dmManual);
  SetDoubleBuffered(true);
}

TcxCustomInnerShellListView::~TcxCustomInnerShellListView() {
  if (FTreeView) FTreeView->SetListView(nullptr);
  UnregisterShellChangeNotify(FChangeRegistration);
  if (HandleAllocated()) RevokeDragDrop(Handle());
  if (FDropTarget) {
    FDropTarget->Detach();
    FDropTarget->Release();
    FDropTarget = nullptr;
  }
  FProducer.reset();  // cancels its requests first
  FOptions.reset();
  FDragDropSettings.reset();
  FRoot.reset();
  FItemsInfoGatherer.reset();
}

void TcxCustomInnerShellListView::CreateWnd() {
  TCustomListView::CreateWnd();
  ListView_SetImageList(Handle(), FSmallImages, LVSIL_SMALL);
  ListView_SetImageList(Handle(), FLargeImages, LVSIL_NORMAL);
  if (!FDropTarget) {
    FDropTarget = new TcxShellListDropTarget(this);
    FDropTarget->AddRef();
  }
  RegisterDragDrop(Handle(), FDropTarget);
  if (!FRoot->Pidl()) FRoot->CheckRoot();
  Refill();
}

void TcxCustomInnerShellListView::DestroyWnd() {
  UnregisterShellChangeNotify(FChangeRegistration);
  if (HandleAllocated()) RevokeDragDrop(Handle());
  TCustomListView::DestroyWnd();
}

int TcxCustomInnerShellListView::DropIndex() const { return FDropTarget ? FDropTarget->DropIndex() : -1; }

IDropTarget* TcxCustomInnerShellListView::FindItemDropTarget(int Index) {
  IDropTarget* Target = nullptr;
  IShellFolder* Folder = FProducer->ShellFolder();
  if (!Folder) return nullptr;
  if (Index < 0) {
    Folder->CreateViewObject(Handle(), IID_IDropTarget, reinterpret_cast<void**>(&Target));
    return Target;
  }
  TPidlPtr Item;
  bool IsFolder = false;
  FProducer->BeginRead();
  if (Index < FProducer->ItemCount()) {
    Item.reset(CopyPidl(FProducer->Item(Index)->Pidl));
    IsFolder = FProducer->Item(Index)->IsFolder;
  }
  FProducer->EndRead();
  if (!Item) return nullptr;
  if (IsFolder) {
    TComPtr<IShellFolder> Sub;
    if (SUCCEEDED(Folder->BindToObject(Item.get(), nullptr, IID_IShellFolder, Sub.ReceiveVoid())) && Sub)
      Sub->CreateViewObject(Handle(), IID_IDropTarget, reinterpret_cast<void**>(&Target));
    return Target;
  }
  LPCITEMIDLIST Items[] = {Item.get()};
  Folder->GetUIObjectOf(Handle(), 1, Items, IID_IDropTarget, nullptr, reinterpret_cast<void**>(&Target));
  return Target;
}

void TcxCustomInnerShellListView::DragSelectionOut() {
  if (!HandleAllocated()) return;
  // The selected items' lists, copied, and the folder, held for the drag's time.
  std::vector<TPidlPtr> Lists;
  TComPtr<IShellFolder> Folder(FProducer->ShellFolder());
  FProducer->BeginRead();
  for (int I = ListView_GetNextItem(Handle(), -1, LVNI_SELECTED); I >= 0;
       I = ListView_GetNextItem(Handle(), I, LVNI_SELECTED))
    if (I < FProducer->ItemCount()) Lists.emplace_back(CopyPidl(FProducer->Item(I)->Pidl));
  FProducer->EndRead();
  if (Lists.empty() || !Folder) return;
  std::vector<LPCITEMIDLIST> Items;
  for (const TPidlPtr& L : Lists) Items.push_back(L.get());
  TcxObjectLinkScope Link(this);
  ++FBusy;
  DWORD Effect = DROPEFFECT_NONE;
  cxShellDragItems(this, Handle(), Folder.Get(), Items, FDragDropSettings->DropEffectValue(), &Effect);
  if (!Link.Alive()) return;
  // The items moved away (or anything else changed meanwhile): listed again.
  if (Effect == DROPEFFECT_MOVE) FStale = true;
  EndBusy();
}

void TcxCustomInnerShellListView::DoAddFolder(TcxShellFolder* AFolder, bool& ACanAdd) {
  if (OnAddFolder) OnAddFolder(this, AFolder, ACanAdd);
}

void TcxCustomInnerShellListView::RootChanged() {
  if (OnRootChangedHook) OnRootChangedHook(this);
}

void TcxCustomInnerShellListView::Refill() {
  if (FRefilling) return;
  FRefilling = true;
  struct TEnd {
    bool& F;
    ~TEnd() { F = false; }
  } End{FRefilling};
  FStale = false;
  // Requests and notices of the old items are of no use any more.
  FProducer->ClearItems();
  if (HandleAllocated()) {
    MSG M;
    while (PeekMessage(&M, Handle(), SHM_ITEMINFOREADY, SHM_ITEMINFOREADY, PM_REMOVE)) {
    }
    // Notices already queued are seen by this refill: their pairs are freed, no refill follows.
    while (PeekMessage(&M, Handle(), SHM_REFRESHAFTERDROP, SHM_REFRESHAFTERDROP, PM_REMOVE))
      if (M.lParam != 0)
        if (HANDLE Lock = SHChangeNotification_Lock(reinterpret_cast<HANDLE>(M.wParam), 0, nullptr, nullptr))
          SHChangeNotification_Unlock(Lock);
  }
  if (!HandleAllocated()) return;
  TcxObjectLinkScope Link(this);
  if (FRoot->IsValid() && FRoot->ShellFolder() && FProducer->ItemCount() == 0)
    FProducer->ProcessItems(FRoot->ShellFolder(), FRoot->Pidl(), 10);
  else
    ShowItemCount(0);
  if (!Link.Alive()) return;
  // A folder that could not be listed shows nothing of the folder before it (its empty text
  // says why, see EmptyListText).
  if (FAILED(FProducer->EnumerationResult())) ShowItemCount(0);
  if (FOptions->TrackShellChanges() && FProducer->FolderPidl())
    RegisterShellChangeNotify(FProducer->FolderPidl(), Handle(), SHM_REFRESHAFTERDROP, FChangeRegistration, false);
  else
    UnregisterShellChangeNotify(FChangeRegistration);
  Invalidate();
}

void TcxCustomInnerShellListView::UpdateColumnsFromDetails() {
  if (ViewStyle() != vsReport) return;
  TcxShellDetails* D = FProducer->Details();
  Columns()->BeginUpdate();
  Columns()->Clear();
  for (int I = 0; I < D->Count(); ++I) {
    TListColumn* C = Columns()->Add();
    C->SetCaption(D->Item(I).Text);
    C->SetWidth(D->Item(I).Width);
    C->SetAlignment(D->Item(I).Alignment == daRight ? taRightJustify
                    : D->Item(I).Alignment == daCenter ? taCenter
                                                       : taLeftJustify);
  }
  Columns()->EndUpdate();
}

void TcxCustomInnerShellListView::SetViewStyle(TViewStyle Value) {
  if (Value == ViewStyle()) return;
  TCustomListView::SetViewStyle(Value);
  // The report view's columns come from the folder's details as they stand: no refill.
  if (Value == vsReport) UpdateColumnsFromDetails();
  else Columns()->Clear();
}

bool TcxCustomInnerShellListView::OwnerDataFetch(TListItem* Item) {
  const int Index = Item->Index();
  FProducer->BeginRead();
  struct TEnd {
    TcxShellListViewProducer* P;
    ~TEnd() { P->EndRead(); }
  } End{FProducer.get()};
  if (Index < 0 || Index >= FProducer->ItemCount()) return false;
  TcxShellItemInfo* Info = FProducer->Item(Index);
  // Only the row shown: its full information now when the worker has not come to it yet.
  Info->FetchInfo(FProducer->ShellFolder(), FProducer->FolderPidl());
  Item->SetCaption(Info->Name);
  Item->SetImageIndex(Info->IconIndex);
  Item->SetOverlayIndex(Info->OverlayIndex());
  if (ViewStyle() == vsReport) {
    if (Info->Details->Count() == 0) cxShellFillDetails(Info, FProducer->ShellFolder());
    Item->SubItems()->Assign(*Info->Details);
  }
  Item->SetCut(Info->IsHidden);
  // Its fetch ran on the worker at this moment: it redraws the row when done.
  if (!Info->Updated()) FProducer->RequestItemInfo(Index, true);
  return true;
}

void TcxCustomInnerShellListView::Navigate(LPCITEMIDLIST List) {
  if (!List) return;
  TcxObjectLinkScope Link(this);
  TPidlPtr Target(CopyPidl(List));
  if (OnBeforeNavigation)
    OnBeforeNavigation(this, Target.get(), GetDisplayNameInFolder(DesktopFolder().Get(), Target.get(), SHGDN_FORPARSING));
  if (!Link.Alive()) return;
  FRoot->SetPidl(Target.get());
  if (!Link.Alive()) return;
  // The linked tree selects the folder now shown (it does not move this list back).
  if (!cxShellSynchronizing() && FTreeView && FTreeView->HandleAllocated() && FRoot->Pidl()) {
    TPidlPtr Shown(CopyPidl(FRoot->Pidl()));
    SendMessage(FTreeView->Handle(), SHM_SELECTFOLDER, WPARAM(Shown.get()), 0);
    if (!Link.Alive()) return;
  }
  // And the linked combo box shows it.
  if (!cxShellSynchronizing() && FComboBox && FComboBox->HandleAllocated() && FRoot->Pidl()) {
    TPidlPtr Shown(CopyPidl(FRoot->Pidl()));
    SendMessage(FComboBox->Handle(), SHM_SELECTFOLDER, WPARAM(Shown.get()), 0);
    if (!Link.Alive()) return;
  }
  if (OnAfterNavigation) OnAfterNavigation(this, FRoot->Pidl(), FRoot->GetParsingPath());
}

void TcxCustomInnerShellListView::NavigateTo(LPCITEMIDLIST List) {
  if (!List) return;
  bool Old = cxShellSynchronizing();
  cxShellSynchronizing() = true;
  struct TEnd {
    bool Old;
    ~TEnd() { cxShellSynchronizing() = Old; }
  } End{Old};
  SHFILEINFOA Info;
  Info.dwAttributes = SFGAO_FOLDER;
  if (!SHGetFileInfoA(reinterpret_cast<const char*>(List), 0, &Info, sizeof Info,
                      SHGFI_PIDL | SHGFI_ATTRIBUTES))
    return;
  if (!(Info.dwAttributes & SFGAO_FOLDER) || PidlsEqual(List, FRoot->Pidl())) return;
  FRoot->SetPidl(List);
}

void TcxCustomInnerShellListView::OpenItem(int Index) {
  TPidlPtr Absolute;
  bool IsFolder = false;
  FProducer->BeginRead();
  if (Index >= 0 && Index < FProducer->ItemCount()) {
    TcxShellItemInfo* Info = FProducer->Item(Index);
    Absolute.reset(ConcatPidls(FProducer->FolderPidl(), Info->Pidl));
    IsFolder = Info->IsFolder;
  }
  FProducer->EndRead();
  if (!Absolute) return;
  if (IsFolder) {
    Navigate(Absolute.get());
    return;
  }
  SHELLEXECUTEINFOA Exec;
  Exec.fMask = SEE_MASK_INVOKEIDLIST;
  Exec.hwnd = Handle();
  Exec.lpIDList = Absolute.get();
  Exec.nShow = SW_SHOW;
  ShellExecuteExA(&Exec);
}

void TcxCustomInnerShellListView::NavigateUp() {
  LPCITEMIDLIST Folder = FProducer->FolderPidl() ? FProducer->FolderPidl() : FRoot->Pidl();
  if (!Folder) return;
  TPidlPtr Up(ParentPidl(Folder));
  if (!Up || PidlsEqual(Up.get(), Folder)) return;  // the desktop
  Navigate(Up.get());
}

void TcxCustomInnerShellListView::RefreshKeepingSelection() {
  TPidlPtr Kept;
  if (!MultiSelect() && ItemIndex() >= 0) {
    FProducer->BeginRead();
    if (ItemIndex() < FProducer->ItemCount()) Kept.reset(CopyPidl(FProducer->Item(ItemIndex())->Pidl));
    FProducer->EndRead();
  }
  TcxObjectLinkScope Link(this);
  Refill();
  if (!Link.Alive() || !Kept) return;
  const int Index = FProducer->IndexOfPidl(Kept.get());
  if (Index >= 0 && Index < Items()->Count()) {
    SetItemIndex(Index);
    ListView_SetItemState(Handle(), Index, LVIS_FOCUSED, LVIS_FOCUSED);
  }
}

void TcxCustomInnerShellListView::KeyDown(uint16_t& Key, TShiftState Shift) {
  if (Key == VK_F5) {
    RefreshKeepingSelection();
    return;
  }
  if (FOptions->AutoNavigate() && !IsEditing()) {
    if (Key == VK_RETURN && ItemIndex() >= 0) {
      OpenItem(ItemIndex());
      return;
    }
    if (Key == VK_BACK) {
      NavigateUp();
      return;
    }
  }
  TCustomListView::KeyDown(Key, Shift);
}

void TcxCustomInnerShellListView::DblClick() {
  TcxObjectLinkScope Link(this);
  TCustomListView::DblClick();
  if (!Link.Alive() || !FOptions->AutoNavigate()) return;
  const TPoint P = ScreenToClient(Mouse().CursorPos());
  if (TListItem* Item = GetItemAt(P.x, P.y)) OpenItem(Item->Index());
}

void TcxCustomInnerShellListView::EndBusy() {
  if (--FBusy == 0 && FStale) Refill();
}

bool TcxCustomInnerShellListView::CanEdit(TListItem* Item) {
  if (!Item) return TCustomListView::CanEdit(Item);
  bool Can = false;
  FProducer->BeginRead();
  if (Item->Index() < FProducer->ItemCount()) {
    TcxShellItemInfo* Info = FProducer->Item(Item->Index());
    Can = Info->CanRename;
    // The rename finds its item by this list, whatever index it has by then.
    if (Can) FEditPidl.reset(CopyPidl(Info->Pidl));
  }
  FProducer->EndRead();
  if (!Can) return false;
  if (!TCustomListView::CanEdit(Item)) {
    FEditPidl.reset();
    return false;
  }
  ++FBusy;
  return true;
}

void TcxCustomInnerShellListView::Edit(TListItem* Item, String& S, bool Accepted) {
  TcxObjectLinkScope Link(this);
  TPidlPtr Renamed(FEditPidl.release());
  TCustomListView::Edit(Item, S, Accepted);
  if (!Link.Alive()) return;
  if (Accepted && Renamed && FProducer->ShellFolder()) {
    const int Index = FProducer->IndexOfPidl(Renamed.get());
    FProducer->BeginWrite();
    TcxShellItemInfo* Info = Index >= 0 && Index < FProducer->ItemCount() ? FProducer->Item(Index) : nullptr;
    if (Info && S != Info->Name) {
      std::u16string W = Utf8ToOle(S);
      LPITEMIDLIST NewPidl = nullptr;
      if (SUCCEEDED(FProducer->ShellFolder()->SetNameOf(Handle(), Info->Pidl, W.c_str(),
                                                         SHGDN_INFOLDER | SHGDN_FORPARSING, &NewPidl)))
        Info->ReplacePidl(FProducer->ShellFolder(), FProducer->FolderPidl(), NewPidl);
      FreePidl(NewPidl);
    }
    FProducer->EndWrite();
  }
  if (FBusy > 0) EndBusy();
}

void TcxCustomInnerShellListView::DoContextPopup(TPoint MousePos, bool& Handled) {
  if (!FOptions->ContextMenus() || !HandleAllocated() || SelCount() == 0 || !FProducer->ShellFolder()) {
    TCustomListView::DoContextPopup(MousePos, Handled);
    return;
  }
  Handled = true;
  // The folder and copies of the items' lists are held for the menu's time, not the producer's
  // lock: a refill while the menu is open (it only marks the list stale) frees nothing it uses.
  TComPtr<IShellFolder> Folder(FProducer->ShellFolder());
  std::vector<TPidlPtr> Owned;
  FProducer->BeginRead();
  for (int I = ListView_GetNextItem(Handle(), -1, LVNI_SELECTED); I >= 0;
       I = ListView_GetNextItem(Handle(), I, LVNI_SELECTED))
    if (I < FProducer->ItemCount()) Owned.emplace_back(CopyPidl(FProducer->Item(I)->Pidl));
  FProducer->EndRead();
  if (Owned.empty()) return;
  std::vector<LPCITEMIDLIST> Items;
  for (const TPidlPtr& P : Owned) Items.push_back(P.get());
  TPoint At = MousePos;
  if (At.x == -1 && At.y == -1) {
    const int Focus = ListView_GetNextItem(Handle(), -1, LVNI_FOCUSED);
    RECT R{LVIR_LABEL, 0, 0, 0};
    if (Focus >= 0 && SendMessage(Handle(), LVM_GETITEMRECT, WPARAM(Focus), reinterpret_cast<LPARAM>(&R)))
      At = TPoint{R.left, R.bottom};
    else
      At = TPoint{0, 0};
  }
  TcxObjectLinkScope Link(this);
  ++FBusy;
  ShowShellContextMenu(Handle(), Folder.Get(), Items, ClientToScreen(At));
  if (Link.Alive()) EndBusy();
}

String TcxCustomInnerShellListView::GetInfoTip(TListItem* Item) {
  if (!Item || !HandleAllocated()) return String();
  char Buffer[1024] = {};
  FProducer->BeginRead();
  FProducer->GetInfoTip(Handle(), Item->Index(), int(sizeof Buffer), Buffer);
  FProducer->EndRead();
  return Buffer;
}

void TcxCustomInnerShellListView::ShellNotice(WPARAM WParam, LPARAM LParam) {
  if (LParam != 0)
    if (HANDLE Lock = SHChangeNotification_Lock(reinterpret_cast<HANDLE>(WParam), 0, nullptr, nullptr))
      SHChangeNotification_Unlock(Lock);
  if (FRefilling) return;
  // A menu, an edit or a drag holds the items: one refill when it ends.
  if (FBusy > 0) {
    FStale = true;
    return;
  }
  Refill();
}

void TcxCustomInnerShellListView::WndProc(TMessage& M) {
  switch (M.Msg) {
    case SHM_ITEMSPOPULATED: ShowItemCount(int(M.WParam)); return;
    case SHM_ITEMINFOREADY: {
      const int Index = int(M.WParam);
      if (Index >= 0 && Index < Items()->Count() && Index < FProducer->ItemCount()) UpdateItems(Index, Index);
      return;
    }
    case SHM_OPTIONSCHANGED:
      if (!ComponentState().Contains(csLoading)) Refill();
      return;
    case SHM_REFRESHAFTERDROP: ShellNotice(M.WParam, M.LParam); return;
    case WM_DESTROY:
      // The window may go with its parent's, without DestroyWnd.
      RevokeDragDrop(Handle());
      break;
    case CN_NOTIFY: {
      // Items leave the list as shell items, not through the class library's drag.
      const auto* Hdr = reinterpret_cast<const NMHDR*>(M.LParam);
      if (Hdr && Hdr->code == LVN_GETEMPTYMARKUP) {
        auto* Markup = reinterpret_cast<NMLVEMPTYMARKUP*>(M.LParam);
        Markup->dwFlags = EMF_CENTERED;
        M.Result = EmptyListText(Markup->szMarkup, sizeof Markup->szMarkup) ? 1 : 0;
        return;
      }
      if (Hdr && (Hdr->code == LVN_BEGINDRAG || Hdr->code == LVN_BEGINRDRAG) && FDragDropSettings->AllowDragObjects() &&
          ListView_GetSelectedCount(Handle()) > 0) {
        DragSelectionOut();
        return;
      }
      break;
    }
    case SHM_ROOTCHANGED:
      if (!(Parent() && Parent()->ComponentState().Contains(csLoading)) && M.WParam)
        FRoot->AssignFromLinked(reinterpret_cast<TcxCustomShellRoot*>(M.WParam));
      return;
    default: break;
  }
  TCustomListView::WndProc(M);
}

void TcxCustomInnerShellListView::ShowItemCount(int ACount) {
  Items()->SetCount(ACount);
  ClearSelection();
  if (HandleAllocated()) ListView_SetItemState(Handle(), -1, 0, LVIS_FOCUSED);
}

bool TcxCustomInnerShellListView::EmptyListText(char* ABuffer, size_t ASize) const {
  // The shell's failures are never raised or asked about; an empty list says in its place, in
  // passing, why it is empty, so the user is not left guessing.
  const HRESULT Result = FProducer->EnumerationResult();
  if (SUCCEEDED(Result) || ASize == 0) return false;
  const char* Text = Result == E_ACCESSDENIED           ? "This folder cannot be opened: access is denied."
                     : Result == HRESULT_FILE_NOT_FOUND ? "This folder cannot be opened: it no longer exists."
                                                        : "This folder cannot be opened.";
  std::snprintf(ABuffer, ASize, "%s", Text);
  return true;
}

void TcxCustomInnerShellListView::Notification(TComponent* AComponent, TOperation Operation) {
  TCustomListView::Notification(AComponent, Operation);
  if (Operation == opRemove && AComponent == FTreeView) FTreeView = nullptr;
  if (Operation == opRemove && AComponent == FComboBox) FComboBox = nullptr;
}

void TcxCustomInnerShellListView::SetComboBox(TWinControl* Value) {
  if (FComboBox == Value) return;
  if (FComboBox) FComboBox->RemoveFreeNotification(this);
  FComboBox = Value;
  if (FComboBox) FComboBox->FreeNotification(this);
}
