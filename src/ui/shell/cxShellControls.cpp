#include "ui/shell/cxShellControls.h"

#include <dirent.h>

#include <string_view>
#include <unordered_map>

#include "platform/controls/CommCtrl.h"
#include "platform/controls/TreeView.h"
#include "platform/rtl/Clock.h"
#include "platform/vcl/Forms.h"

namespace {

// ---- Helpers of this unit ---------------------------------------------------------------------------

// Shows the hourglass while it lives.
class TShellTreeHourGlass {
public:
  TShellTreeHourGlass() : FOld(Screen().Cursor()) { Screen().SetCursor(crHourGlass); }
  ~TShellTreeHourGlass() { Screen().SetCursor(FOld); }

private:
  TCursor FOld;
};

// Whether a folder of the file system holds an entry the flags show.
bool ShellFolderHasEntries(const String& Path, DWORD EnumFlags) {
  DIR* D = opendir(Path.c_str());
  if (!D) return false;
  bool Found = false;
  while (dirent* E = readdir(D)) {
    std::string_view N = E->d_name;
    if (N == "." || N == "..") continue;
    if (N[0] == '.' && !(EnumFlags & SHCONTF_INCLUDEHIDDEN)) continue;
    bool IsDir = E->d_type == DT_DIR;
    if (IsDir && !(EnumFlags & SHCONTF_FOLDERS)) continue;
    Found = true;
    break;
  }
  closedir(D);
  return Found;
}

std::string PidlBytes(LPCITEMIDLIST Pidl) {
  return std::string(reinterpret_cast<const char*>(Pidl), size_t(PidlSize(Pidl)));
}

}  // namespace

bool cxShellItemHasSubItems(IShellFolder* ParentFolder, TcxShellItemInfo* Item, DWORD EnumFlags) {
  if (!Item->IsFolder) return false;
  if (!(EnumFlags & SHCONTF_NONFOLDERS)) {
    ULONG A = SFGAO_HASSUBFOLDER;
    LPCITEMIDLIST Items[] = {Item->Pidl};
    return ParentFolder && SUCCEEDED(ParentFolder->GetAttributesOf(1, Items, &A)) && (A & SFGAO_HASSUBFOLDER);
  }
  String Path = PidlToPath(Item->FullPidl);
  if (!Path.empty()) return ShellFolderHasEntries(Path, EnumFlags);
  TComPtr<IShellFolder> Folder;
  if (!ParentFolder || FAILED(ParentFolder->BindToObject(Item->Pidl, nullptr, IID_IShellFolder, Folder.ReceiveVoid())))
    return false;
  TComPtr<IEnumIDList> Enum;
  if (FAILED(Folder->EnumObjects(nullptr, EnumFlags, Enum.Receive())) || !Enum) return false;
  LPITEMIDLIST First = nullptr;
  ULONG Got = 0;
  bool Result = Enum->Next(1, &First, &Got) == S_OK && Got == 1;
  FreePidl(First);
  return Result;
}

// ---- TcxShellTreeItemProducer ------------------------------------------------------------------------

TcxShellTreeItemProducer::TcxShellTreeItemProducer(TcxCustomInnerShellTreeView* AOwner)
    : TcxCustomItemProducer(AOwner), FTree(AOwner) {
  std::lock_guard<std::mutex> Guard(FTree->FProducersLock);
  FTree->FProducers.insert(this);
}

TcxShellTreeItemProducer::~TcxShellTreeItemProducer() {
  if (OnDestroy) OnDestroy(this);
  if (!Items().empty()) ClearItems();
  std::lock_guard<std::mutex> Guard(FTree->FProducersLock);
  FTree->FProducers.erase(this);
}

bool TcxShellTreeItemProducer::CanQueueAll() { return !FTree->Navigating(); }

bool TcxShellTreeItemProducer::AcceptItem(TcxShellFolder* AFolder) {
  bool Can = true;
  FTree->DoAddFolder(AFolder, Can);
  return Can;
}

DWORD TcxShellTreeItemProducer::GetEnumFlags() { return FTree->Options()->GetEnumFlags(); }
TcxShellItemsInfoGatherer* TcxShellTreeItemProducer::GetGatherer() { return FTree->ItemsInfoGatherer(); }
bool TcxShellTreeItemProducer::GetShowInfoTips() { return FTree->ShellInfoTips(); }

void TcxShellTreeItemProducer::ItemAdded(TcxShellItemInfo* Item) {
  Item->FetchInfo(ShellFolder(), FolderPidl());
  ItemInfoFetched(Item);
}

void TcxShellTreeItemProducer::ItemInfoFetched(TcxShellItemInfo* Item) {
  // Removable drives are not touched: they keep their button.
  if (Item->IsRemovable) return;
  Item->HasSubfolder = cxShellItemHasSubItems(ShellFolder(), Item, GetEnumFlags());
}

void TcxShellTreeItemProducer::NotifyItemsPopulated(int Count) {
  if (HWND W = OwnerWindow(); W && FNode) SendMessage(W, SHM_ITEMSPOPULATED, WPARAM(Count), LPARAM(FNode));
}

void TcxShellTreeItemProducer::NotifyItemInfoReady(int ItemIndex, bool) {
  // From the item-information thread: posted, never sent.
  if (HWND W = OwnerWindow(); W && FNode) PostMessage(W, SHM_ITEMINFOREADY, WPARAM(ItemIndex), LPARAM(FNode));
}

void TcxShellTreeItemProducer::NotifyItemRemoved(int Index) {
  if (HWND W = OwnerWindow(); W && FNode) SendMessage(W, SHM_ITEMREMOVED, WPARAM(Index), LPARAM(FNode));
}

void TcxShellTreeItemProducer::NotifyItemAdded(int Index) {
  if (HWND W = OwnerWindow(); W && FNode) SendMessage(W, SHM_ITEMADDED, WPARAM(Index), LPARAM(FNode));
}

// ---- TcxShellTreeRoot --------------------------------------------------------------------------------

TcxShellTreeRoot::TcxShellTreeRoot(TcxCustomInnerShellTreeView* ATree, HWND AParentWindow)
    : TcxCustomShellRoot(ATree, AParentWindow), FTree(ATree) {}

void TcxShellTreeRoot::RootUpdated() {
  TcxCustomShellRoot::RootUpdated();
  FTree->Items()->Clear();
  FTree->BuildTree(nullptr);
  FTree->RootChanged();
}

// ---- The tree as a drop target ----------------------------------------------------------------------

// What the tree registers for drops: it passes the drag on to the drop target of the item under
// the cursor and shows that node highlighted.
class TcxShellTreeDropTarget final : public TInterfacedObject<IDropTarget> {
public:
  explicit TcxShellTreeDropTarget(TcxCustomInnerShellTreeView* ATree) : FTree(ATree) {}
  void Detach() {
    LeaveTarget();
    FData = TComPtr<IDataObject>();
    FTree = nullptr;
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
    if (!FTree || !Effect) return E_FAIL;
    FData = TComPtr<IDataObject>(Data);
    FTree->FDraggingOver = true;
    *Effect = FTree->FDragDropSettings->DefaultDropEffectValue();
    if (!Track(Point)) {
      *Effect = DROPEFFECT_NONE;
      return S_OK;
    }
    return FTarget->DragEnter(Data, Keys, Point, Effect);
  }
  HRESULT DragOver(DWORD Keys, POINTL Point, DWORD* Effect) override {
    if (!FTree || !Effect) return E_FAIL;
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
    if (FTree) FTree->FDraggingOver = false;
    return S_OK;
  }
  HRESULT Drop(IDataObject* Data, DWORD Keys, POINTL Point, DWORD* Effect) override {
    if (!FTree || !Effect) return E_FAIL;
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
      // The folder dropped on lists its items again once the file operation is done.
      if (FTree && FTree->FDropNode && FTree->HandleAllocated())
        PostMessage(FTree->Handle(), SHM_REFRESHAFTERDROP, WPARAM(FTree->ProducerOf(FTree->FDropNode)), 0);
    }
    FData = TComPtr<IDataObject>();
    LeaveTarget();
    if (FTree) FTree->FDraggingOver = false;
    return R;
  }

private:
  // The target under the point; false for none (the old one is left).
  bool Track(const POINTL& Point) {
    TTreeNode* Node = nullptr;
    POINT P{Point.x, Point.y};
    ::ScreenToClient(FTree->Handle(), &P);
    Node = FTree->GetNodeAt(P.x, P.y);
    if (!Node) {
      LeaveTarget();
      return false;
    }
    if (Node == FTree->FDropNode && FTarget) return true;
    LeaveTarget();
    IDropTarget* Found = FTree->FindItemDropTarget(Point, Node);
    if (!Found) return false;
    FTarget = TComPtr<IDropTarget>(Found);
    Found->Release();  // the pointer holds the one reference
    FTree->SetDropNode(Node);
    return true;
  }
  void LeaveTarget() {
    if (FTarget) {
      TComPtr<IDropTarget> T = FTarget;
      FTarget = TComPtr<IDropTarget>();
      T->DragLeave();
    }
    if (FTree) FTree->SetDropNode(nullptr);
  }
  TcxCustomInnerShellTreeView* FTree;
  TComPtr<IDataObject> FData;
  TComPtr<IDropTarget> FTarget;
};

// ---- TcxCustomInnerShellTreeView: life -------------------------------------------------------------

TcxCustomInnerShellTreeView::TcxCustomInnerShellTreeView(TComponent* AOwner) : TCustomTreeView(AOwner) {
  FItemsInfoGatherer = std::make_unique<TcxShellItemsInfoGatherer>();
  FRoot = std::make_unique<TcxShellTreeRoot>(this, nullptr);
  FRoot->OnRootChanged = [this](TObject*) {
    if (Parent() && Parent()->ComponentState().Contains(csLoading)) return;
    TcxObjectLinkScope Link(this);
    if (FListView && FListView->HandleAllocated())
      SendMessage(FListView->Handle(), SHM_ROOTCHANGED, WPARAM(static_cast<TcxCustomShellRoot*>(FRoot.get())), 0);
    if (Link.Alive() && FComboBox && FComboBox->HandleAllocated())
      SendMessage(FComboBox->Handle(), SHM_ROOTCHANGED, WPARAM(static_cast<TcxCustomShellRoot*>(FRoot.get())), 0);
  };
  FDragDropSettings = std::make_unique<TcxDragDropSettings>();
  FDragDropSettings->OnChange = [this](TObject* S) { DragSettingsChanged(S); };
  FOptions = std::make_unique<TcxShellOptions>(this);
  FOptions->OnShowToolTipChanged = [this](TObject*) { UpdateToolTips(); };
  SHFILEINFOA Info;
  FSystemImages = reinterpret_cast<HIMAGELIST>(
      SHGetFileInfoA("C:\\", 0, &Info, sizeof Info, SHGFI_SYSICONINDEX | SHGFI_SMALLICON));
  SetDoubleBuffered(true);
  SetDragMode(dmAutomatic);
  SetRightClickSelect(true);
  UpdateToolTips();
}

TcxCustomInnerShellTreeView::~TcxCustomInnerShellTreeView() {
  SetListView(nullptr);
  UnregisterShellChangeNotify(FChangeRegistration);
  if (HandleAllocated()) RevokeDragDrop(Handle());
  if (FDropTarget) {
    FDropTarget->Detach();
    FDropTarget->Release();
    FDropTarget = nullptr;
  }
  DropQueuedRestores();
  {
    std::vector<TcxShellTreeItemProducer*> All;
    {
      std::lock_guard<std::mutex> Guard(FProducersLock);
      for (TcxCustomItemProducer* P : FProducers) All.push_back(static_cast<TcxShellTreeItemProducer*>(P));
    }
    // One pause for all: each cancel would otherwise wait for the thread to stand still.
    FItemsInfoGatherer->Pause();
    for (auto* P : All) P->CancelRequests();
    FItemsInfoGatherer->Resume();
  }
  Items()->Clear();
  FOptions.reset();
  FDragDropSettings.reset();
  FRoot.reset();
  FItemsInfoGatherer.reset();
}

void TcxCustomInnerShellTreeView::CreateWnd() {
  TCustomTreeView::CreateWnd();
  if (!FDropTarget) {
    FDropTarget = new TcxShellTreeDropTarget(this);
    FDropTarget->AddRef();
  }
  RegisterDragDrop(Handle(), FDropTarget);
  TreeView_SetImageList(Handle(), FSystemImages, TVSIL_NORMAL);
  if (!FRoot->Pidl()) FRoot->CheckRoot();
  BuildTree(nullptr);
}

void TcxCustomInnerShellTreeView::DestroyWnd() {
  UnregisterShellChangeNotify(FChangeRegistration);
  if (HandleAllocated()) RevokeDragDrop(Handle());
  DropQueuedRestores();
  SetCreateWndRestores(false);
  TCustomTreeView::DestroyWnd();
}

void TcxCustomInnerShellTreeView::Loaded() {
  TCustomTreeView::Loaded();
  BuildTree(nullptr);
}

void TcxCustomInnerShellTreeView::Delete(TTreeNode* Node) {
  if (Node == FDropNode) FDropNode = nullptr;
  TCustomTreeView::Delete(Node);
  delete static_cast<TcxShellTreeItemProducer*>(Node->Data());
  Node->SetData(nullptr);
}

void TcxCustomInnerShellTreeView::DragSettingsChanged(TObject*) {
  SetDragMode(FDragDropSettings->AllowDragObjects() ? dmAutomatic : dmManual);
}

void TcxCustomInnerShellTreeView::UpdateToolTips() {
  SetToolTips(FShowInfoTips || FOptions->ShowToolTip());
  SetShowInfoTips(FShowInfoTips);
}

void TcxCustomInnerShellTreeView::SetShellInfoTips(bool Value) {
  if (FShowInfoTips == Value) return;
  FShowInfoTips = Value;
  UpdateToolTips();
}

void TcxCustomInnerShellTreeView::DoAddFolder(TcxShellFolder* AFolder, bool& ACanAdd) {
  if (OnAddFolder) OnAddFolder(this, AFolder, ACanAdd);
}

void TcxCustomInnerShellTreeView::RootChanged() {
  if (OnRootChangedHook) OnRootChangedHook(this);
}

int TcxCustomInnerShellTreeView::EnumFlags() const {
  int F = 0;
  if (FOptions->ShowFolders()) F |= cxEnumFolders;
  if (FOptions->ShowNonFolders()) F |= cxEnumNonFolders;
  if (FOptions->ShowHidden()) F |= cxEnumHidden;
  return F;
}

TcxShellTreeItemProducer* TcxCustomInnerShellTreeView::ProducerOf(TTreeNode* Node) const {
  return Node ? static_cast<TcxShellTreeItemProducer*>(Node->Data()) : nullptr;
}

bool TcxCustomInnerShellTreeView::IsLiveProducer(TcxCustomItemProducer* Producer) {
  if (!Producer) return false;
  std::lock_guard<std::mutex> Guard(FProducersLock);
  return FProducers.count(Producer) > 0;
}

bool TcxCustomInnerShellTreeView::ListedNode(TTreeNode* Node) {
  // A node named by a message may have gone with a rebuild: only a node whose producer is
  // still live and still its own counts.
  if (!Node || Items()->FromParam(LPARAM(Node)) != Node) return false;
  TcxShellTreeItemProducer* Producer = ProducerOf(Node);
  return IsLiveProducer(Producer) && Producer->Node() == Node;
}

// ---- Building --------------------------------------------------------------------------------------

void TcxCustomInnerShellTreeView::BuildTree(TTreeNode* Node, bool ByUser) {
  if (ComponentState().Contains(csLoading) || !HandleAllocated() || !FRoot->IsValid()) return;
  if (!Node) {
    if (Items()->Count() > 0 && ProducerOf(Items()->GetFirstNode())) Items()->Clear();
    Node = Items()->AddObject(nullptr, "", nullptr);
    Node->SetData(new TcxShellTreeItemProducer(this));
  }
  if (ByUser && Node->Parent()) {
    TcxShellTreeItemProducer* Parent = ProducerOf(Node->Parent());
    TcxShellTreeItemProducer* Own = ProducerOf(Node);
    if (Parent && Own && Node->Index() < Parent->ItemCount()) {
      TcxShellItemInfo* Item = Parent->Item(Node->Index());
      Own->SetFolderPidl(ConcatPidls(Parent->FolderPidl(), Item->Pidl));
      if (Node->Count() == 0) Node->SetHasChildren(cxShellItemHasSubItems(Parent->ShellFolder(), Item, Parent->GetEnumFlags()));
    }
  } else {
    Node->SetHasChildren(true);
  }
  if (!ByUser || !Node->Parent()) CanExpand(Node);
  RegisterShellChanges(Node);
}

bool TcxCustomInnerShellTreeView::CanExpand(TTreeNode* Node) {
  bool Result = true;
  TcxShellTreeItemProducer* Producer = ProducerOf(Node);
  if (Node->Count() == 0 && Producer) {
    TComPtr<IShellFolder> Folder;
    TPidlPtr List;
    TcxShellTreeItemProducer* Parent = ProducerOf(Node->Parent());
    TcxShellItemInfo* Item = nullptr;
    if (Node->Parent()) {
      if (!Parent || Node->Index() >= Parent->ItemCount()) return false;
      Item = Parent->Item(Node->Index());
      Node->SetHasChildren(Item->IsFolder);
      if (!Item->IsFolder || !Parent->ShellFolder() ||
          FAILED(Parent->ShellFolder()->BindToObject(Item->Pidl, nullptr, IID_IShellFolder, Folder.ReceiveVoid())))
        return false;
      List.reset(ConcatPidls(Parent->FolderPidl(), Item->Pidl));
    } else {
      Folder = TComPtr<IShellFolder>(FRoot->ShellFolder());
      List.reset(CopyPidl(FRoot->Pidl()));
    }
    if (!Folder) return false;
    Producer->SetNode(Node);
    if (Producer->ItemCount() > 0) Producer->ClearItems();
    SHFILEINFOA Info;
    SHGetFileInfoA(reinterpret_cast<const char*>(List.get()), 0, &Info, sizeof Info,
                   SHGFI_PIDL | SHGFI_DISPLAYNAME | SHGFI_SYSICONINDEX);
    Node->SetImageIndex(Info.iIcon);
    if (!Node->Parent()) Node->SetText(Info.szDisplayName);
    else Node->SetText(GetDisplayNameInFolder(Parent->ShellFolder(), Item->Pidl));
    SHGetFileInfoA(reinterpret_cast<const char*>(List.get()), 0, &Info, sizeof Info,
                   SHGFI_PIDL | SHGFI_SYSICONINDEX | SHGFI_OPENICON);
    Node->SetSelectedIndex(Info.iIcon);
    TcxObjectLinkScope Link(this);
    Producer->ProcessItems(Folder.Get(), List.get(), 0);
    if (!Link.Alive()) return false;
  }
  return Result && TCustomTreeView::CanExpand(Node);
}

void TcxCustomInnerShellTreeView::SetupChild(TTreeNode* Child, TcxShellItemInfo* Item) {
  Child->SetText(Item->Name);
  Child->SetImageIndex(Item->IconIndex);
  Child->SetSelectedIndex(Item->OpenIconIndex);
  Child->SetHasChildren(Item->HasSubfolder);
  Child->SetCut(Item->IsHidden);
  Child->SetOverlayIndex(Item->OverlayIndex());
}

TTreeNode* TcxCustomInnerShellTreeView::AddChildFor(TTreeNode* Parent, TcxShellItemInfo* Item, TTreeNode* Before) {
  TTreeNode* Child = Before ? Items()->InsertObject(Before, Item->Name, nullptr)
                            : Items()->AddChildObject(Parent, Item->Name, nullptr);
  Child->SetData(new TcxShellTreeItemProducer(this));
  SetupChild(Child, Item);
  return Child;
}

void TcxCustomInnerShellTreeView::ItemsPopulated(TTreeNode* Node, int Count) {
  if (!ListedNode(Node)) return;
  if (Count == 0) {
    Node->DeleteChildren();
    Node->SetHasChildren(false);
    return;
  }
  TcxShellTreeItemProducer* P = ProducerOf(Node);
  P->BeginRead();
  Items()->BeginUpdate();
  FItemsInfoGatherer->Pause();
  struct TEnd {
    TcxCustomInnerShellTreeView* T;
    TcxShellTreeItemProducer* P;
    ~TEnd() {
      T->FItemsInfoGatherer->Resume();
      T->Items()->EndUpdate();
      P->EndRead();
    }
  } End{this, P};
  for (int I = 0; I < P->ItemCount(); ++I) {
    TcxShellItemInfo* Item = P->Item(I);
    if (!Item->Updated()) P->RequestItemInfo(I, false);
    AddChildFor(Node, Item, nullptr);
  }
  if (Node->Count() == 0) Node->SetHasChildren(false);
}

void TcxCustomInnerShellTreeView::ItemInfoReady(TTreeNode* Node, int Index) {
  if (!ListedNode(Node) || Index < 0 || Index >= Node->Count()) return;
  TcxShellTreeItemProducer* P = ProducerOf(Node);
  P->BeginRead();
  if (Index < P->ItemCount()) {
    TTreeNode* Child = Node->Item(Index);
    TcxShellItemInfo* Item = P->Item(Index);
    Child->SetImageIndex(Item->IconIndex);
    Child->SetSelectedIndex(Item->OpenIconIndex);
    Child->SetText(Item->Name);
    if (Child->Count() == 0) Child->SetHasChildren(Item->HasSubfolder);
    Child->SetCut(Item->IsHidden);
    Child->SetOverlayIndex(Item->OverlayIndex());
  }
  P->EndRead();
}

void TcxCustomInnerShellTreeView::ItemRemoved(TTreeNode* Node, int Index) {
  if (!ListedNode(Node) || Index < 0 || Index >= Node->Count()) return;
  Node->Item(Index)->Delete();
}

void TcxCustomInnerShellTreeView::ItemAdded(TTreeNode* Node, int Index) {
  if (!ListedNode(Node)) return;
  TcxShellTreeItemProducer* P = ProducerOf(Node);
  P->BeginRead();
  if (Index >= 0 && Index < P->ItemCount())
    AddChildFor(Node, P->Item(Index), Index < Node->Count() ? Node->Item(Index) : nullptr);
  P->EndRead();
  Node->SetHasChildren(Node->Count() > 0);
}

// ---- Selection and paths ---------------------------------------------------------------------------

void TcxCustomInnerShellTreeView::Change(TTreeNode* Node) {
  TcxObjectLinkScope Link(this);
  TCustomTreeView::Change(Node);
  if (!Link.Alive()) return;
  if (Selected()) BuildTree(Selected(), !FNavigating);
  if (Link.Alive() && !FNavigating) SynchronizeLinked();
}

void TcxCustomInnerShellTreeView::SetListView(TcxCustomInnerShellListView* Value) {
  if (FListView == Value) return;
  if (FListView) {
    FListView->FTreeView = nullptr;
    FListView->RemoveFreeNotification(this);
    RemoveFreeNotification(FListView);
  }
  FListView = Value;
  if (!FListView) return;
  if (FListView->FTreeView && FListView->FTreeView != this) FListView->FTreeView->SetListView(nullptr);
  FListView->FTreeView = this;
  FListView->FreeNotification(this);
  FreeNotification(FListView);
  SynchronizeLinked();
}

void TcxCustomInnerShellTreeView::Notification(TComponent* AComponent, TOperation Operation) {
  TCustomTreeView::Notification(AComponent, Operation);
  if (Operation == opRemove && AComponent == FListView) FListView = nullptr;
  if (Operation == opRemove && AComponent == FComboBox) FComboBox = nullptr;
}

void TcxCustomInnerShellTreeView::SetComboBox(TWinControl* Value) {
  if (FComboBox == Value) return;
  if (FComboBox) FComboBox->RemoveFreeNotification(this);
  FComboBox = Value;
  if (FComboBox) FComboBox->FreeNotification(this);
}

void TcxCustomInnerShellTreeView::SynchronizeLinked() {
  if ((!FListView && !FComboBox) || cxShellSynchronizing() || !HandleAllocated()) return;
  TTreeNode* Node = Selected() ? Selected() : Items()->GetFirstNode();
  if (!Node) return;
  TPidlPtr Folder(GetNodePidl(Node));
  if (!Folder) return;
  if (FComboBox && FComboBox->HandleAllocated()) {
    TcxObjectLinkScope Link(this);
    SendMessage(FComboBox->Handle(), SHM_SELECTFOLDER, WPARAM(Folder.get()), 0);
    if (!Link.Alive() || !FListView) return;
  }
  if (!FListView) return;
  bool Old = cxShellSynchronizing();
  cxShellSynchronizing() = true;
  struct TEnd {
    bool Old;
    ~TEnd() { cxShellSynchronizing() = Old; }
  } End{Old};
  FListView->NavigateTo(Folder.get());
}

LPITEMIDLIST TcxCustomInnerShellTreeView::GetNodePidl(TTreeNode* Node) {
  if (!Node) return nullptr;
  // Up to the nearest node that knows its list (or the top), then down again item by item: a
  // loop each way, whatever the depth.
  std::vector<TTreeNode*> Below;
  TTreeNode* Known = Node;
  for (;;) {
    TcxShellTreeItemProducer* P = ProducerOf(Known);
    if ((P && P->FolderPidl()) || !Known->Parent()) break;
    Below.push_back(Known);
    Known = Known->Parent();
  }
  TcxShellTreeItemProducer* KnownProducer = ProducerOf(Known);
  TPidlPtr List(KnownProducer && KnownProducer->FolderPidl() ? CopyPidl(KnownProducer->FolderPidl())
                                                             : CopyPidl(FRoot->Pidl()));
  for (size_t I = Below.size(); List && I-- > 0;) {
    TTreeNode* N = Below[I];
    TcxShellTreeItemProducer* Parent = ProducerOf(N->Parent());
    if (Parent && N->Index() < Parent->ItemCount()) {
      List.reset(ConcatPidls(List.get(), Parent->Item(N->Index())->Pidl));
      continue;
    }
    // Found by name, binding to each folder from the top down.
    TComPtr<IShellFolder> Folder;
    DesktopFolder()->BindToObject(List.get(), nullptr, IID_IShellFolder, Folder.ReceiveVoid());
    if (PidlItemCount(List.get()) == 0) Folder = DesktopFolder();
    LPITEMIDLIST Child = FindChildByName(Folder.Get(), N->Text(), EnumFlags());
    List.reset(Child ? ConcatPidls(List.get(), Child) : nullptr);
    FreePidl(Child);
  }
  return List.release();
}

TTreeNode* TcxCustomInnerShellTreeView::FindNodeByPidl(LPCITEMIDLIST List) {
  if (!List || !FRoot->Pidl()) return nullptr;
  TTreeNode* Node = Items()->GetFirstNode();
  if (!Node) return nullptr;
  if (PidlsEqual(List, FRoot->Pidl())) return Node;
  if (!PidlStartsWith(FRoot->Pidl(), List)) return nullptr;
  LPCITEMIDLIST Item = List;
  for (int I = PidlItemCount(FRoot->Pidl()); I > 0; --I) Item = NextItem(Item);
  for (; Item && PidlItemCount(Item) > 0; Item = NextItem(Item)) {
    TcxShellTreeItemProducer* P = ProducerOf(Node);
    if (!P) return nullptr;
    TPidlPtr One(FirstItemPidl(Item));
    int Index = P->IndexOfPidl(One.get());
    if (Index < 0 || Index >= Node->Count()) return nullptr;
    Node = Node->Item(Index);
  }
  return Node;
}

String TcxCustomInnerShellTreeView::Path() {
  TPidlPtr List(GetNodePidl(Selected()));
  return List ? PidlToPath(List.get()) : String();
}

void TcxCustomInnerShellTreeView::SetPath(const String& Value) {
  if (!HandleAllocated() || Value == Path()) return;
  TPidlPtr List(ResolvePath(Value, FRoot.get(), EnumFlags() | cxEnumHidden, true));
  if (!List) return;
  SendMessage(Handle(), SHM_SELECTFOLDER, WPARAM(List.get()), 0);
}

void TcxCustomInnerShellTreeView::SelectFolder(LPCITEMIDLIST List) {
  if (!List) return;
  FNavigating = true;
  Items()->BeginUpdate();
  TcxObjectLinkScope Link(this);
  struct TEnd {
    TcxCustomInnerShellTreeView* T;
    TcxObjectLinkScope& L;
    ~TEnd() {
      if (!L.Alive()) return;
      T->Items()->EndUpdate();
      T->FNavigating = false;
    }
  } End{this, Link};
  int RootItems = PidlItemCount(FRoot->Pidl());
  if (PidlItemCount(List) >= RootItems) {
    LPCITEMIDLIST Item = List;
    for (int I = 0; I < RootItems; ++I) Item = NextItem(Item);
    TTreeNode* Top = Items()->GetFirstNode();
    if (!Top) return;
    SetSelected(Top);
    if (!Link.Alive()) return;
    for (; Item && PidlItemCount(Item) > 0; Item = NextItem(Item)) {
      TTreeNode* Node = Selected();
      TcxShellTreeItemProducer* P = ProducerOf(Node);
      if (!P) break;
      TPidlPtr One(FirstItemPidl(Item));
      int Index = P->IndexOfPidl(One.get());
      if (Index < 0 || Index >= Node->Count()) break;
      SetSelected(Node->Item(Index));
      if (!Link.Alive()) return;
    }
    if (Selected() && Selected()->ItemId()) TreeView_EnsureVisible(Handle(), Selected()->ItemId());
  } else {
    FRoot->SetPidl(List);
    if (!Link.Alive()) return;
    if (TTreeNode* Top = Items()->GetFirstNode()) SetSelected(Top);
  }
}

// ---- Change notices --------------------------------------------------------------------------------

void TcxCustomInnerShellTreeView::RegisterShellChanges(TTreeNode* Node) {
  if (FContextMenuOpen || !HandleAllocated()) return;
  FRegistering = true;
  struct TEnd {
    bool& F;
    ~TEnd() { F = false; }
  } End{FRegistering};
  if (!FOptions->TrackShellChanges() || Items()->Count() == 0) {
    UnregisterShellChangeNotify(FChangeRegistration);
    return;
  }
  if (!Node) Node = Selected();
  if (!Node) Node = Items()->GetFirstNode();
  TPidlPtr Watched;
  if (!Node->Parent()) {
    Watched.reset(CopyPidl(FRoot->Pidl()));
  } else {
    TcxShellTreeItemProducer* Parent = ProducerOf(Node->Parent());
    if (Parent && Node->Index() < Parent->ItemCount()) Watched.reset(CopyPidl(Parent->Item(Node->Index())->FullPidl));
  }
  if (Watched) RegisterShellChangeNotify(Watched.get(), Handle(), SHM_SHELLNOTIFY, FChangeRegistration, true);
}

void TcxCustomInnerShellTreeView::ShellChangeNotify(WPARAM WParam, LPARAM LParam) {
  LONG Event = LONG(LParam);
  TPidlPtr First;
  if (Event != 0) {
    // A notice of the shell: its lists are read under its lock and freed with it.
    LPITEMIDLIST* Pidls = nullptr;
    HANDLE Lock = SHChangeNotification_Lock(reinterpret_cast<HANDLE>(WParam), 0, &Pidls, &Event);
    if (!Lock) return;
    First.reset(CopyPidl(Pidls[0]));
    SHChangeNotification_Unlock(Lock);
  }
  if (FRegistering || FRebuilding || FDraggingOver) return;
  if (Event == SHCNE_UPDATEITEM && !FindNodeByPidl(First.get())) return;

  FRebuilding = true;
  Items()->BeginUpdate();
  HWND ParentWnd = Parent() && Parent()->HandleAllocated() ? Parent()->Handle() : nullptr;
  if (ParentWnd) SendMessage(ParentWnd, WM_SETREDRAW, FALSE, 0);
  TcxObjectLinkScope Link(this);

  // What the user sees: the top item, the expanded folders and the selection.
  TTreeNode* Top = TopItem();
  int TopIndex = Top ? Top->AbsoluteIndex() : -1;
  std::vector<TPidlPtr> Expanded;
  if (TTreeNode* First = Items()->GetFirstNode(); First && First->Expanded()) {
    Expanded.emplace_back(EmptyPidl());  // the top node
    // The expanded nodes in tree order, with an explicit stack (as deep as the user opened).
    std::vector<TTreeNode*> Pending;
    for (int I = First->Count(); I-- > 0;) Pending.push_back(First->Item(I));
    while (!Pending.empty()) {
      TTreeNode* N = Pending.back();
      Pending.pop_back();
      if (!N->Expanded()) continue;
      Expanded.emplace_back(GetNodePidl(N));
      for (int I = N->Count(); I-- > 0;) Pending.push_back(N->Item(I));
    }
  }
  TPidlPtr Selection;
  if (TTreeNode* S = Selected()) Selection.reset(S->Parent() ? GetNodePidl(S) : CopyPidl(FRoot->Pidl()));

  Items()->Clear();
  BuildTree(nullptr);
  if (!Link.Alive()) return;

  for (TPidlPtr& L : Expanded) {
    TTreeNode* N = PidlItemCount(L.get()) == 0 ? Items()->GetFirstNode() : FindNodeByPidl(L.get());
    if (N) N->Expand(false);
    if (!Link.Alive()) return;
  }
  if (TopIndex >= 0 && TopIndex < Items()->Count()) SetTopItem(Items()->Item(TopIndex));
  if (Selection) {
    TPidlPtr Deepest(CopyPidl(Selection.get()));
    while (!FindNodeByPidl(Deepest.get()) && PidlItemCount(Deepest.get()) > 0) Deepest.reset(ParentPidl(Deepest.get()));
    if (FindNodeByPidl(Deepest.get())) PostMessage(Handle(), SHM_RESTORESELECTION, WPARAM(Deepest.release()), 0);
  }
  // The notices already queued are seen by this rebuild.
  MSG M;
  while (PeekMessage(&M, Handle(), SHM_SHELLNOTIFY, SHM_SHELLNOTIFY, PM_REMOVE))
    if (M.lParam != 0)
      if (HANDLE Lock = SHChangeNotification_Lock(reinterpret_cast<HANDLE>(M.wParam), 0, nullptr, nullptr))
        SHChangeNotification_Unlock(Lock);

  if (ParentWnd && IsWindow(ParentWnd)) {
    SendMessage(ParentWnd, WM_SETREDRAW, TRUE, 0);
    InvalidateRect(ParentWnd, nullptr, TRUE);
  }
  Items()->EndUpdate();
  FRebuilding = false;
}

void TcxCustomInnerShellTreeView::DropQueuedRestores() {
  // A queued selection restore owns its list; the window going away would drop it unfreed.
  if (!HandleAllocated()) return;
  MSG M;
  while (PeekMessage(&M, Handle(), SHM_RESTORESELECTION, SHM_RESTORESELECTION, PM_REMOVE))
    FreePidl(reinterpret_cast<LPITEMIDLIST>(M.wParam));
}

void TcxCustomInnerShellTreeView::RestoreSelection(LPITEMIDLIST List) {
  TPidlPtr Owned(List);
  if (FContextMenuOpen) {
    PostMessage(Handle(), SHM_RESTORESELECTION, WPARAM(Owned.release()), 0);
    return;
  }
  bool OldAutoExpand = AutoExpand();
  SetAutoExpand(false);
  TcxObjectLinkScope Link(this);
  SendMessage(Handle(), SHM_SELECTFOLDER, WPARAM(Owned.get()), 0);
  if (Link.Alive()) SetAutoExpand(OldAutoExpand);
}

bool TcxCustomInnerShellTreeView::RefreshNodeItems(TcxShellTreeItemProducer* Producer) {
  if (!Producer || !Producer->ShellFolder()) return false;
  HWND ParentWnd = Parent() && Parent()->HandleAllocated() ? Parent()->Handle() : nullptr;
  TComPtr<IEnumIDList> Enum;
  IShellFolder* Folder = Producer->ShellFolder();
  if (FAILED(Folder->EnumObjects(ParentWnd, FOptions->GetEnumFlags(), Enum.Receive())) || !Enum) return false;
  TShellTreeHourGlass HourGlass;
  Producer->BeginWrite();
  struct TEnd {
    TcxShellTreeItemProducer* P;
    ~TEnd() { P->EndWrite(); }
  } End{Producer};
  std::vector<std::unique_ptr<TcxShellItemInfo>> Fresh;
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
    auto Info = std::make_unique<TcxShellItemInfo>(Folder, Item, Producer->FolderPidl());
    if (!Info->Name.empty()) Fresh.push_back(std::move(Info));
  }
  cxSortShellItems(Folder, Fresh);
  // Old and new items pair through their bytes (equal bytes: the same item), one lookup each.
  std::unordered_map<std::string, size_t> FreshIndex;
  FreshIndex.reserve(Fresh.size());
  for (size_t I = 0; I < Fresh.size(); ++I) FreshIndex.emplace(PidlBytes(Fresh[I]->Pidl), I);
  auto& Old = Producer->Items();
  TcxObjectLinkScope Link(this);
  for (size_t I = 0; I < Old.size();) {
    auto It = FreshIndex.find(PidlBytes(Old[I]->Pidl));
    if (It != FreshIndex.end() && Fresh[It->second]) {
      // The item is still there: it keeps what was fetched of it.
      Fresh[It->second].reset();
      ++I;
      continue;
    }
    Old.erase(Old.begin() + long(I));
    Producer->NotifyItemRemoved(int(I));
    if (!Link.Alive()) return true;
  }
  for (auto& Item : Fresh) {
    if (!Item) continue;
    if (!Producer->AcceptItem(Item->Folder.get())) continue;
    Item->FetchInfo(Folder, Producer->FolderPidl());
    Producer->ItemInfoFetched(Item.get());
    Old.push_back(std::move(Item));
    Producer->NotifyItemAdded(int(Old.size()) - 1);
    if (!Link.Alive()) return true;
  }
  return true;
}

void TcxCustomInnerShellTreeView::RefreshAfterDrop(TcxShellTreeItemProducer* Producer) {
  // The shell finishes the file operation meanwhile.
  Sleep(100);
  if (!IsLiveProducer(Producer)) return;
  if (!RefreshNodeItems(Producer)) BuildTree(nullptr);
}

// ---- Renaming --------------------------------------------------------------------------------------

bool TcxCustomInnerShellTreeView::CanEdit(TTreeNode* Node) {
  if (!Node || !Node->Parent()) return false;
  TcxShellTreeItemProducer* Parent = ProducerOf(Node->Parent());
  if (!Parent || Node->Index() >= Parent->ItemCount() || !Parent->Item(Node->Index())->CanRename) return false;
  return TCustomTreeView::CanEdit(Node);
}

void TcxCustomInnerShellTreeView::Edit(TTreeNode* Node, String& S, bool Accepted) {
  TcxObjectLinkScope Link(this);
  TCustomTreeView::Edit(Node, S, Accepted);
  if (!Link.Alive() || !Accepted || !Node->Parent()) return;
  TcxShellTreeItemProducer* Parent = ProducerOf(Node->Parent());
  if (!Parent || Node->Index() >= Parent->ItemCount() || !Parent->ShellFolder()) return;
  TcxShellItemInfo* Item = Parent->Item(Node->Index());
  // The label shows the name (invalid bytes as U+FFFD): left as it was, it renames nothing.
  if (S == Item->Name) return;
  // Our own rename is no change to rebuild for.
  UnregisterShellChangeNotify(FChangeRegistration);
  std::u16string W = Utf8ToOle(S);
  LPITEMIDLIST NewPidl = nullptr;
  if (SUCCEEDED(Parent->ShellFolder()->SetNameOf(Handle(), Item->Pidl, W.c_str(), SHGDN_INFOLDER | SHGDN_FORPARSING,
                                                 &NewPidl))) {
    Item->ReplacePidl(Parent->ShellFolder(), Parent->FolderPidl(), NewPidl);
    if (TcxShellTreeItemProducer* Own = ProducerOf(Node); Own && Own->FolderPidl())
      Own->SetFolderPidl(ConcatPidls(Parent->FolderPidl(), NewPidl));
    FreePidl(NewPidl);
  } else {
    Node->SetText(Item->Name);  // refused: the old name stays
  }
}

// ---- Input and messages ----------------------------------------------------------------------------

void TcxCustomInnerShellTreeView::KeyDown(uint16_t& Key, TShiftState Shift) {
  if (Key == VK_F5) {
    FRoot->EnsureResolved();
    if (HandleAllocated() && FRoot->Pidl()) SendMessage(Handle(), SHM_SHELLNOTIFY, WPARAM(FRoot->Pidl()), 0);
    return;
  }
  TCustomTreeView::KeyDown(Key, Shift);
}

String TcxCustomInnerShellTreeView::GetInfoTip(TTreeNode* Node) {
  if (!FShowInfoTips || !Node || !Node->Parent()) return String();
  TcxShellTreeItemProducer* Parent = ProducerOf(Node->Parent());
  if (!Parent) return String();
  char Buffer[1024] = {};
  Parent->GetInfoTip(Handle(), Node->Index(), int(sizeof Buffer), Buffer);
  return Buffer;
}

void TcxCustomInnerShellTreeView::SetDropNode(TTreeNode* Node) {
  if (FDropNode == Node) return;
  FDropNode = Node;
  SetDropTarget(Node);
}

IDropTarget* TcxCustomInnerShellTreeView::FindItemDropTarget(const POINTL&, TTreeNode*& Node) {
  IDropTarget* Target = nullptr;
  if (!Node) return nullptr;
  if (!Node->Parent()) {
    // The top node: its own folder.
    TcxShellTreeItemProducer* Own = ProducerOf(Node);
    IShellFolder* Folder = Own && Own->ShellFolder() ? Own->ShellFolder() : FRoot->ShellFolder();
    if (Folder) Folder->CreateViewObject(Handle(), IID_IDropTarget, reinterpret_cast<void**>(&Target));
    return Target;
  }
  TcxShellTreeItemProducer* Parent = ProducerOf(Node->Parent());
  if (!Parent || !Parent->ShellFolder()) return nullptr;
  TPidlPtr Item;
  bool IsFolder = false;
  Parent->BeginRead();
  if (Node->Index() < Parent->ItemCount()) {
    Item.reset(CopyPidl(Parent->Item(Node->Index())->Pidl));
    IsFolder = Parent->Item(Node->Index())->IsFolder;
  }
  Parent->EndRead();
  if (!Item) return nullptr;
  if (IsFolder) {
    TComPtr<IShellFolder> Folder;
    if (SUCCEEDED(Parent->ShellFolder()->BindToObject(Item.get(), nullptr, IID_IShellFolder, Folder.ReceiveVoid())) &&
        Folder)
      Folder->CreateViewObject(Handle(), IID_IDropTarget, reinterpret_cast<void**>(&Target));
    return Target;
  }
  LPCITEMIDLIST Items[] = {Item.get()};
  Parent->ShellFolder()->GetUIObjectOf(Handle(), 1, Items, IID_IDropTarget, nullptr, reinterpret_cast<void**>(&Target));
  return Target;
}

void TcxCustomInnerShellTreeView::DragNodeOut(TTreeNode* Node) {
  if (!Node) return;
  TcxObjectLinkScope Link(this);
  SetSelected(Node);
  if (!Link.Alive() || !Node->Parent()) return;  // the top node stays
  TTreeNode* ParentNode = Node->Parent();
  TcxShellTreeItemProducer* Parent = ProducerOf(ParentNode);
  if (!Parent || !Parent->ShellFolder()) return;
  // The folder and a copy of the item's list are held for the drag's time: the drag runs its own
  // message loop, and a rebuild meanwhile frees the producer and its items.
  TComPtr<IShellFolder> Folder(Parent->ShellFolder());
  TPidlPtr Item;
  Parent->BeginRead();
  if (Node->Index() < Parent->ItemCount()) Item.reset(CopyPidl(Parent->Item(Node->Index())->Pidl));
  Parent->EndRead();
  if (!Item) return;
  DWORD Effect = DROPEFFECT_NONE;
  cxShellDragItems(this, Handle(), Folder.Get(), {Item.get()}, FDragDropSettings->DropEffectValue(), &Effect);
  if (!Link.Alive() || !IsLiveProducer(Parent) || Parent->Node() != ParentNode) return;
  // What was dragged may have moved away.
  if (!RefreshNodeItems(Parent)) {
    ParentNode->DeleteChildren();
    BuildTree(ParentNode);
  }
}

void TcxCustomInnerShellTreeView::DoContextPopup(TPoint MousePos, bool& Handled) {
  const bool ByKeyboard = MousePos.x == -1 && MousePos.y == -1;
  TTreeNode* Node = ByKeyboard ? Selected() : GetNodeAt(MousePos.x, MousePos.y);
  if (!FOptions->ContextMenus() || !Node) {
    TCustomTreeView::DoContextPopup(MousePos, Handled);
    return;
  }
  Handled = true;
  if (!Node->Parent()) return;  // the top node has no menu
  TcxShellTreeItemProducer* Parent = ProducerOf(Node->Parent());
  if (!Parent || !Parent->ShellFolder()) return;
  // The folder and a copy of the item's list are held for the menu's time, so a rebuild while
  // it is open frees nothing the menu uses.
  TComPtr<IShellFolder> Folder(Parent->ShellFolder());
  TPidlPtr Item;
  Parent->BeginRead();
  if (Node->Index() < Parent->ItemCount()) Item.reset(CopyPidl(Parent->Item(Node->Index())->Pidl));
  Parent->EndRead();
  if (!Item) return;
  TPoint At = MousePos;
  if (ByKeyboard) {
    TRect R = Node->DisplayRect(true);
    At = TPoint{R.left, R.bottom};
  }
  At = ClientToScreen(At);
  RegisterShellChanges(Node);
  TcxObjectLinkScope Link(this);
  FContextMenuOpen = true;
  ShowShellContextMenu(Handle(), Folder.Get(), {Item.get()}, At);
  if (Link.Alive()) FContextMenuOpen = false;
}

void TcxCustomInnerShellTreeView::WndProc(TMessage& M) {
  auto NodeOf = [&] { return reinterpret_cast<TTreeNode*>(M.LParam); };
  switch (M.Msg) {
    case SHM_ITEMSPOPULATED: ItemsPopulated(NodeOf(), int(M.WParam)); return;
    case SHM_ITEMINFOREADY: ItemInfoReady(NodeOf(), int(M.WParam)); return;
    case SHM_ITEMREMOVED: ItemRemoved(NodeOf(), int(M.WParam)); return;
    case SHM_ITEMADDED: ItemAdded(NodeOf(), int(M.WParam)); return;
    case SHM_OPTIONSCHANGED:
      if (!ComponentState().Contains(csLoading)) BuildTree(nullptr);
      return;
    case SHM_REFRESHAFTERDROP: RefreshAfterDrop(reinterpret_cast<TcxShellTreeItemProducer*>(M.WParam)); return;
    case SHM_SELECTFOLDER: SelectFolder(reinterpret_cast<LPCITEMIDLIST>(M.WParam)); return;
    case SHM_ROOTCHANGED:
      if (!(Parent() && Parent()->ComponentState().Contains(csLoading)) && M.WParam)
        FRoot->AssignFromLinked(reinterpret_cast<TcxCustomShellRoot*>(M.WParam));
      return;
    case SHM_SHELLNOTIFY: ShellChangeNotify(M.WParam, M.LParam); return;
    case SHM_RESTORESELECTION: RestoreSelection(reinterpret_cast<LPITEMIDLIST>(M.WParam)); return;
    case WM_DESTROY:
      // The window may go with its parent's, without DestroyWnd: the drop target's registration
      // (and the reference it holds) ends with the window either way.
      RevokeDragDrop(Handle());
      break;
    case CN_NOTIFY: {
      // Nodes leave the tree as shell items, not through the class library's drag.
      const auto* Hdr = reinterpret_cast<const NMHDR*>(M.LParam);
      if (Hdr && (Hdr->code == TVN_BEGINDRAG || Hdr->code == TVN_BEGINRDRAG)) {
        if (FDragDropSettings->AllowDragObjects())
          DragNodeOut(Items()->FromParam(reinterpret_cast<const NMTREEVIEW*>(Hdr)->itemNew.lParam));
        return;
      }
      break;
    }
    default: break;
  }
  TCustomTreeView::WndProc(M);
}
