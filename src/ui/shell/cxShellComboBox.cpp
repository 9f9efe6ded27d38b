// The shell combo box: settings with the cached resolution of values, the icon room of the view
// data and the icon painting, the drop-down tree with its visible numbering and keys, the value
// flow (shown value, typed text, stored value) and the links with a shell list and tree view.

#include "ui/shell/cxShellComboBox.h"

#include <algorithm>

#include "platform/controls/CommCtrl.h"
#include "platform/controls/ImageList.h"
#include "platform/vcl/Forms.h"
#include "ui/editors/cxEditStartUp.h"

namespace {

constexpr UINT ShellComboIconFlags =
    SHGFI_PIDL | SHGFI_SYSICONINDEX | SHGFI_SMALLICON | SHGFI_ATTRIBUTES | SHGFI_ATTR_SPECIFIED;

// The small icon of a list and its overlay (1 link, 0 share, -1 none); -1 and -1 when the item
// is gone.
void ShellComboPidlIcon(LPCITEMIDLIST List, int& Icon, int& Overlay) {
  Icon = Overlay = -1;
  if (!List) return;
  SHFILEINFOA Info{};
  Info.dwAttributes = SFGAO_LINK | SFGAO_SHARE;
  if (!SHGetFileInfoA(reinterpret_cast<const char*>(List), 0, &Info, sizeof Info, ShellComboIconFlags)) return;
  Icon = Info.iIcon;
  Overlay = (Info.dwAttributes & SFGAO_LINK) ? 1 : (Info.dwAttributes & SFGAO_SHARE) ? 0 : -1;
}

String ShellComboPidlKey(LPCITEMIDLIST List) {
  return List ? String(reinterpret_cast<const char*>(List), size_t(PidlSize(List))) : String();
}

// The folder of an absolute list (the desktop for the empty list); empty when it cannot be bound.
TComPtr<IShellFolder> ShellComboBindFolder(LPCITEMIDLIST List) {
  TComPtr<IShellFolder> Desktop = DesktopFolder();
  if (!List || PidlItemCount(List) == 0) return Desktop;
  TComPtr<IShellFolder> Folder;
  if (FAILED(Desktop->BindToObject(List, nullptr, IID_IShellFolder, Folder.ReceiveVoid()))) return {};
  return Folder;
}

// What follows the last "/" or "\" (a trailing one not counted).
String ShellComboLastPart(const String& Text) {
  String S = Text;
  if (S.size() > 1 && (S.back() == '/' || S.back() == '\\')) S.pop_back();
  const size_t Cut = S.find_last_of("/\\");
  return Cut == String::npos ? S : S.substr(Cut + 1);
}

struct TFlagScope {
  bool& Flag;
  bool Old;
  explicit TFlagScope(bool& F) : Flag(F), Old(F) { Flag = true; }
  ~TFlagScope() { Flag = Old; }
};

}  // namespace

HIMAGELIST cxShellComboBoxImages() {
  static HIMAGELIST Images = [] {
    TPidlPtr Desktop(EmptyPidl());
    SHFILEINFOA Info{};
    return reinterpret_cast<HIMAGELIST>(SHGetFileInfoA(reinterpret_cast<const char*>(Desktop.get()), 0, &Info,
                                                       sizeof Info, SHGFI_PIDL | SHGFI_SYSICONINDEX | SHGFI_SMALLICON));
  }();
  return Images;
}

// ---- Root --------------------------------------------------------------------------------------------

TcxShellComboBoxRoot::TcxShellComboBoxRoot(TcxCustomShellComboBoxProperties* AProperties, HWND AParentWindow)
    : TcxCustomShellRoot(AProperties, AParentWindow), FProperties(AProperties) {}

void TcxShellComboBoxRoot::RootUpdated() {
  TcxCustomShellRoot::RootUpdated();
  if (FProperties) FProperties->RootChanged();
  if (OnChange) OnChange(this);
}

// ---- Settings ----------------------------------------------------------------------------------------

TcxCustomShellComboBoxProperties::TcxCustomShellComboBoxProperties(TPersistent* AOwner)
    : TcxCustomPopupEditProperties(AOwner) {
  FRoot = std::make_unique<TcxShellComboBoxRoot>(this, nullptr);
  FTreeViewOptions = {tvoContextMenus, tvoHotTrack, tvoShowButtons, tvoShowLines, tvoShowRoot, tvoShowToolTip};
  SetImmediateDropDown(false);
  SetPopupAutoSize(false);
  BeginUpdate();
  SetIncrementalSearch(false);
  SetPopupSysPanelStyle(PopupSizeable());
  EndUpdate(false);
  SetValidateOnEnter(true);
}

TcxCustomShellComboBoxProperties::~TcxCustomShellComboBoxProperties() = default;

void TcxCustomShellComboBoxProperties::SetDropDownSizeable(bool Value) {
  if (Value == PopupSizeable()) return;
  // The grip sits on the popup's own panel, below the tree.
  BeginUpdate();
  SetPopupSizeable(Value);
  SetPopupSysPanelStyle(Value);
  EndUpdate();
}

void TcxCustomShellComboBoxProperties::SetDropDownWidth(int Value) {
  if (Value == PopupWidth()) return;
  BeginUpdate();
  SetPopupWidth(Value);
  EndUpdate();
}

void TcxCustomShellComboBoxProperties::SetFastSearch(bool Value) {
  if (Value == FFastSearch) return;
  FFastSearch = Value;
  Changed();
}

void TcxCustomShellComboBoxProperties::SetShowFullPath(TcxShellComboBoxShowFullPath Value) {
  if (Value == FShowFullPath) return;
  FShowFullPath = Value;
  Changed();
}

void TcxCustomShellComboBoxProperties::SetStoreRelativePath(bool Value) {
  if (Value == FStoreRelativePath) return;
  FStoreRelativePath = Value;
  Changed();
}

void TcxCustomShellComboBoxProperties::SetTreeViewOptions(TcxPopupShellTreeViewOptions Value) {
  if (Value == FTreeViewOptions) return;
  FTreeViewOptions = Value;
  Changed();
}

void TcxCustomShellComboBoxProperties::SetViewOptions(TcxShellComboBoxViewOptions Value) {
  if (Value == FViewOptions) return;
  FViewOptions = Value;
  Changed();
}

int TcxCustomShellComboBoxProperties::LookupFlags() const {
  int Flags = cxEnumFolders;
  if (FViewOptions.Contains(scvoShowFiles)) Flags |= cxEnumNonFolders;
  if (FViewOptions.Contains(scvoShowHidden)) Flags |= cxEnumHidden;
  return Flags;
}

void TcxCustomShellComboBoxProperties::RootChanged() {
  FResolutions.clear();
  Changed();
}

void TcxCustomShellComboBoxProperties::ClearResolutionCache() { FResolutions.clear(); }

const TcxCustomShellComboBoxProperties::TResolution& TcxCustomShellComboBoxProperties::Resolve(const String& Value) {
  FRoot->EnsureResolved();
  const String RootKey = ShellComboPidlKey(FRoot->Pidl());
  const int Flags = LookupFlags();
  if (RootKey != FResolvedRoot || Flags != FResolvedFlags) {
    FResolutions.clear();
    FResolvedRoot = RootKey;
    FResolvedFlags = Flags;
  }
  auto Found = FResolutions.find(Value);
  if (Found != FResolutions.end()) return Found->second;
  // A grid of many different folders keeps the cache bounded.
  if (FResolutions.size() >= 1024) FResolutions.clear();
  TResolution R;
  R.Pidl.reset(ResolvePath(Value, FRoot.get(), Flags, true));
  if (R.Pidl) {
    R.ShortText = PidlDisplayText(R.Pidl.get(), false);
    R.FullText = PidlDisplayText(R.Pidl.get(), true);
    ShellComboPidlIcon(R.Pidl.get(), R.IconIndex, R.OverlayIndex);
  }
  return FResolutions.emplace(Value, std::move(R)).first->second;
}

LPITEMIDLIST TcxCustomShellComboBoxProperties::EditValueToPidl(const Variant& Value) {
  FRoot->EnsureResolved();
  if (VarIsNull(Value) || Value.IsEmpty()) return nullptr;
  const String Text = VarToStr(Value);
  if (Text.empty()) return nullptr;
  const TResolution& R = Resolve(Text);
  return R.Pidl ? CopyPidl(R.Pidl.get()) : nullptr;
}

TcxShellComboBoxDisplay TcxCustomShellComboBoxProperties::GetDisplayText(const Variant& Value, bool Focused) {
  TcxShellComboBoxDisplay D;
  if (VarIsNull(Value) || Value.IsEmpty()) return D;
  const String Text = VarToStr(Value);
  if (!FFastSearch) {
    // The empty value stands for the root itself (what choosing the root stores).
    const TResolution& R = Resolve(Text);
    if (R.Pidl) {
      const bool Full = FShowFullPath == sfpAlways || (FShowFullPath == sfpNotFocused && !Focused);
      D.Text = Full ? R.FullText : R.ShortText;
      D.IconIndex = R.IconIndex;
      D.OverlayIndex = R.OverlayIndex;
    } else {
      D.Text = Text;
    }
  } else if (Text.empty()) {
    FRoot->EnsureResolved();
    D.Text = FRoot->Pidl() ? PidlDisplayText(FRoot->Pidl(), false) : String();
  } else {
    String Kind = Text;
    if (ClassifyPath(Kind, String(), false) == pkShellPath) {
      if (LPITEMIDLIST Item = FindChildByName(DesktopFolder().Get(), Text, LookupFlags())) {
        D.Text = PidlDisplayText(Item, false);
        FreePidl(Item);
      } else {
        D.Text = ShellComboLastPart(Text);
      }
    } else {
      D.Text = ShellComboLastPart(Text);
    }
  }
  TransformDisplayText(D.Text);
  return D;
}

bool TcxCustomShellComboBoxProperties::CompareDisplayValues(const Variant& AValue1, const Variant& AValue2) {
  const TcxShellComboBoxDisplay A = GetDisplayText(AValue1, false), B = GetDisplayText(AValue2, false);
  // Exact: names that differ in case are two folders here.
  if (A.Text != B.Text) return false;
  return FFastSearch || (A.IconIndex == B.IconIndex && A.OverlayIndex == B.OverlayIndex);
}

void TcxCustomShellComboBoxProperties::Assign(TPersistent* Source) {
  auto* S = dynamic_cast<TcxCustomShellComboBoxProperties*>(Source);
  if (!S) {
    TcxCustomPopupEditProperties::Assign(Source);
    return;
  }
  BeginUpdate();
  try {
    TcxCustomPopupEditProperties::Assign(Source);
    SetDropDownSizeable(S->DropDownSizeable());
    SetDropDownWidth(S->DropDownWidth());
    SetFastSearch(S->FFastSearch);
    FRoot->Assign(S->FRoot.get());
    SetShowFullPath(S->FShowFullPath);
    SetStoreRelativePath(S->FStoreRelativePath);
    SetTreeViewOptions(S->FTreeViewOptions);
    SetViewOptions(S->FViewOptions);
    OnAddFolder = S->OnAddFolder;
  } catch (...) {
    EndUpdate();
    throw;
  }
  EndUpdate();
}

TClass TcxCustomShellComboBoxProperties::GetContainerClass() { return TcxShellComboBox::StaticClass(); }
TClass TcxCustomShellComboBoxProperties::GetViewInfoClass() { return TcxShellComboBoxViewInfo::StaticClass(); }
TcxCustomEditViewDataClass TcxCustomShellComboBoxProperties::GetViewDataClass() {
  return cxEditViewDataClass<TcxShellComboBoxViewData>();
}

void TcxShellComboBoxProperties::PublishProperties(TPublisher<TcxShellComboBoxProperties>& P) {
  using T = TcxShellComboBoxProperties;
  P.Property("DropDownSizeable", &T::DropDownSizeable, &T::SetDropDownSizeable).Default(true);
  P.Property("DropDownWidth", &T::DropDownWidth, &T::SetDropDownWidth).Default(250);
  P.Property("FastSearch", &T::FastSearch, &T::SetFastSearch).Default(false);
  P.Property("ImmediatePost", &T::ImmediatePost, &T::SetImmediatePost).Default(false);
  P.Property("IncrementalSearch", &T::IncrementalSearch, &T::SetIncrementalSearch).Default(false);
  P.Property("ReadOnly", [](const T& p) { return const_cast<T&>(p).GetReadOnly(); }, &T::SetReadOnly)
      .StoredFunction([](const TObject* o) { return static_cast<const T*>(o)->IsReadOnlyStored(); });
  P.Property("ShowFullPath", &T::ShowFullPath, &T::SetShowFullPath).Default(sfpNever);
  P.Property("StoreRelativePath", &T::StoreRelativePath, &T::SetStoreRelativePath).Default(true);
  P.Property("TreeViewOptions", &T::TreeViewOptions, &T::SetTreeViewOptions);
  P.Property("ValidateOnEnter", &T::ValidateOnEnter, &T::SetValidateOnEnter).Default(true);
  P.Property("ViewOptions", &T::ViewOptions, &T::SetViewOptions);
}

// ---- Painting ----------------------------------------------------------------------------------------

TcxShellComboBoxViewData::TcxShellComboBoxViewData(TcxCustomEditProperties* AProperties, TcxCustomEditStyle* AStyle,
                                                   bool AIsInplace)
    : TcxCustomDropDownEditViewData(AProperties, AStyle, AIsInplace) {
  // The base took its offsets before this class was complete: the icon's room comes in now.
  GetInnerEditOffsets(InnerEditOffsets);
}

// FastSearch shows no icon, so it keeps no room for one (the inner edit keeps its place whether
// the editor is focused or not).
bool TcxShellComboBoxViewData::ReservesIcon() {
  auto* P = dynamic_cast<TcxCustomShellComboBoxProperties*>(Properties);
  return !P || !P->FastSearch();
}

void TcxShellComboBoxViewData::GetContentOffsets(TRect& R) {
  TcxCustomDropDownEditViewData::GetContentOffsets(R);
  if (!ReservesIcon()) return;
  int W = 16, H = 16;
  ImageList_GetIconSize(cxShellComboBoxImages(), &W, &H);
  R.left += W + 4;
}

void TcxShellComboBoxViewData::GetContentSize(TcxCanvas& ACanvas, const Variant& AEditValue, TSize& ASize,
                                              const TcxEditSizeProperties& AEditSizeProperties) {
  TcxCustomDropDownEditViewData::GetContentSize(ACanvas, AEditValue, ASize, AEditSizeProperties);
  int W = 16, H = 16;
  ImageList_GetIconSize(cxShellComboBoxImages(), &W, &H);
  if (ReservesIcon() && ASize.cy < H) ASize.cy = H;
}

void TcxShellComboBoxViewData::EditValueToDrawValue(TcxCanvas& ACanvas, const Variant& AEditValue,
                                                    TcxCustomEditViewInfo* AViewInfo) {
  TcxCustomDropDownEditViewData::EditValueToDrawValue(ACanvas, AEditValue, AViewInfo);
  auto* V = dynamic_cast<TcxShellComboBoxViewInfo*>(AViewInfo);
  auto* P = dynamic_cast<TcxCustomShellComboBoxProperties*>(Properties);
  if (!V || !P) return;
  const TcxShellComboBoxDisplay D = P->GetDisplayText(AEditValue, Focused);
  if (!IsValueSample) V->Text = D.Text;
  V->IconIndex = D.IconIndex;
  V->OverlayIndex = D.OverlayIndex;
}

void TcxShellComboBoxViewData::CalculateViewInfo(TcxCanvas& ACanvas, const TRect& ABounds, bool AIsMouseEvent,
                                                 TcxCustomEditViewInfo* AViewInfo, TShiftState AShift, int AButton,
                                                 const TPoint& P) {
  TcxCustomDropDownEditViewData::CalculateViewInfo(ACanvas, ABounds, AIsMouseEvent, AViewInfo, AShift, AButton, P);
  auto* V = dynamic_cast<TcxShellComboBoxViewInfo*>(AViewInfo);
  if (!V) return;
  if (auto* Combo = dynamic_cast<TcxCustomShellComboBox*>(Edit)) {
    V->IconIndex = Combo->IconIndex();
    V->OverlayIndex = Combo->OverlayIndex();
  }
  if (!ReservesIcon()) {
    V->IconRect = TRect{};
    return;
  }
  int W = 16, H = 16;
  ImageList_GetIconSize(cxShellComboBoxImages(), &W, &H);
  const TRect& C = V->ClientRect;
  const int Top = C.top + (C.bottom - C.top - H) / 2;
  V->IconRect = TRect{C.left + 1, Top, C.left + 1 + W, Top + H};
}

void TcxShellComboBoxViewInfo::PaintFrameAndBackground(TcxCanvas& ACanvas) {
  TcxCustomTextEditViewInfo::PaintFrameAndBackground(ACanvas);
  if (IconRect.right <= IconRect.left) return;
  if (!Transparent) ACanvas.FillRect(IconRect, BackgroundColor);
  if (IconIndex >= 0)
    ImageList_Draw(cxShellComboBoxImages(), IconIndex, ACanvas.Handle(), IconRect.left, IconRect.top,
                   ILD_TRANSPARENT | INDEXTOOVERLAYMASK(UINT(OverlayIndex + 1)));
  ACanvas.ExcludeClipRect(IconRect);
}

void TcxShellComboBoxViewInfo::Offset(int DX, int DY) {
  TcxCustomTextEditViewInfo::Offset(DX, DY);
  IconRect = OffsetRectBy(IconRect, DX, DY);
}

// ---- The drop-down tree ------------------------------------------------------------------------------

TcxPopupShellTreeView::TcxPopupShellTreeView(TComponent* AOwner, TcxCustomShellComboBox* AComboBox)
    : TcxShellTreeView(AOwner), FComboBox(AComboBox) {
  FOldWindowProc = InnerTreeView()->WindowProc;
  InnerTreeView()->WindowProc = TWndMethod(this, &TcxPopupShellTreeView::InnerWindowProc);
}

TcxPopupShellTreeView::~TcxPopupShellTreeView() {
  if (InnerTreeView()) InnerTreeView()->WindowProc = FOldWindowProc;
}

int TcxPopupShellTreeView::VisibleIndexOf(TTreeNode* Node) {
  if (!Node) return -1;
  if (FNumbersStale) {
    FNumbers.clear();
    int N = 0;
    for (TTreeNode* V = InnerTreeView()->Items()->GetFirstNode(); V; V = V->GetNextVisible()) FNumbers[V] = N++;
    FNumbersStale = false;
    ++FNumberingCount;
  }
  auto Found = FNumbers.find(Node);
  return Found == FNumbers.end() ? -1 : Found->second;
}

void TcxPopupShellTreeView::InnerWindowProc(TMessage& M) {
  switch (M.Msg) {
    case TVM_EXPAND: case TVM_INSERTITEM: case TVM_DELETEITEM:
      FNumbersStale = true;
      break;
    case CN_NOTIFY: {
      const UINT Code = reinterpret_cast<const NMHDR*>(M.LParam)->code;
      if (Code == TVN_ITEMEXPANDED || Code == TVN_DELETEITEM) FNumbersStale = true;
      break;
    }
    case WM_KEYDOWN: case WM_SYSKEYDOWN:
      HandleKey(M);
      if (M.Result == 1) return;
      break;
    case WM_LBUTTONUP: case WM_RBUTTONUP: {
      TcxCustomShellComboBox* Combo = FComboBox;
      TcxCustomShellComboBoxProperties* P = Combo ? Combo->ActiveProperties() : nullptr;
      const bool Right = M.Msg == WM_RBUTTONUP;
      if (P && (!Right || P->TreeViewOptions().Contains(tvoRightClickSelect))) {
        const int X = int(int16_t(LOWORD(M.LParam))), Y = int(int16_t(HIWORD(M.LParam)));
        TcxObjectLinkScope Link(this);
        FOldWindowProc(M);
        if (!Link.Alive()) return;
        // Only a release over a node's label chooses it (not over its icon or button).
        if (InnerTreeView()->GetHitTestInfoAt(X, Y).Contains(htOnLabel) && InnerTreeView()->GetNodeAt(X, Y))
          Combo->PostClosePopup(crEnter);
        return;
      }
      break;
    }
    default: break;
  }
  FOldWindowProc(M);
}

void TcxPopupShellTreeView::HandleKey(TMessage& M) {
  M.Result = 0;
  TcxCustomShellComboBox* Combo = FComboBox;
  if (!Combo) return;
  const uint16_t Key = uint16_t(M.WParam);
  const bool Alt = GetKeyState(VK_MENU) < 0 || M.Msg == WM_SYSKEYDOWN;
  const bool Shift = GetKeyState(VK_SHIFT) < 0, Ctrl = GetKeyState(VK_CONTROL) < 0;
  TcxEditCloseUpReason Reason;
  if (Key == VK_TAB) {
    Reason = crTab;
  } else if (Key == VK_RETURN && !Alt && !Shift && !Ctrl && InnerTreeView()->Selected()) {
    Reason = crEnter;
  } else if (Key == VK_ESCAPE) {
    Reason = crCancel;
  } else if ((Key == VK_UP || Key == VK_DOWN) && Alt) {
    Reason = crClose;
  } else if (Key == VK_F4 && !Alt) {
    Reason = crClose;
  } else {
    return;
  }
  Combo->PostClosePopup(Reason);
  M.Result = 1;
}

// ---- The editor --------------------------------------------------------------------------------------

TcxCustomShellComboBox::TcxCustomShellComboBox(TComponent* AOwner) : TcxCustomPopupEdit(AOwner) { Construct(); }

TcxCustomShellComboBox::TcxCustomShellComboBox(TComponent* AOwner, bool AIsInplace)
    : TcxCustomPopupEdit(AOwner, AIsInplace) {
  Construct();
}

void TcxCustomShellComboBox::Construct() {
  UpdateEditorClasses();
  RecreatePopupWindow();
  // After a root change the linked views take the new root (not while loading, and not when the
  // root came from them).
  Properties()->Root()->OnRootChanged = [this](TObject*) { RootChanged(); };
}

TcxCustomShellComboBox::~TcxCustomShellComboBox() {
  if (Properties()) Properties()->Root()->OnRootChanged = nullptr;
  SetShellListView(nullptr);
  SetShellTreeView(nullptr);
  if (FPopupTree) FPopupTree->RemoveFreeNotification(this);
}

void TcxCustomShellComboBox::RootChanged() {
  if (IsLoading()) return;
  auto* Root = static_cast<TcxCustomShellRoot*>(Properties()->Root());
  if (FShellListView && FShellListView->InnerListView()->HandleAllocated())
    SendMessage(FShellListView->InnerListView()->Handle(), SHM_ROOTCHANGED, WPARAM(Root), 0);
  if (FShellTreeView && FShellTreeView->InnerTreeView()->HandleAllocated())
    SendMessage(FShellTreeView->InnerTreeView()->Handle(), SHM_ROOTCHANGED, WPARAM(Root), 0);
}

void TcxCustomShellComboBox::HandlePropertiesChanged(TObject* Sender) {
  TcxObjectLinkScope Link(this);
  TcxCustomPopupEdit::HandlePropertiesChanged(Sender);
  if (!Link.Alive()) return;
  TcxCustomShellComboBoxProperties* P = ActiveProperties();
  if (!P || P->UpdateCount() > 0) return;
  // FastSearch on or off moves the text.
  CalcInnerEditOffsets();
  if (HandleAllocated()) PositionInnerControl();
  // A new root: the drop-down tree starts there and the value is shown again under it.
  const String Key = ShellComboPidlKey(P->Root()->Pidl()) + char(P->LookupFlags());
  if (Key == FRootKey) return;
  FRootKey = Key;
  if (FPopupTree) FPopupTree->Root()->Assign(P->Root());
  if (!Link.Alive() || IsLoading()) return;
  SynchronizeDisplayValue();
}

void TcxCustomShellComboBox::Notification(TComponent* AComponent, TOperation Operation) {
  TcxCustomPopupEdit::Notification(AComponent, Operation);
  if (Operation != opRemove) return;
  if (AComponent == FPopupTree) FPopupTree = nullptr;
  if (AComponent == FShellListView) FShellListView = nullptr;
  if (AComponent == FShellTreeView) FShellTreeView = nullptr;
}

void TcxCustomShellComboBox::SetShellListView(TcxCustomShellListView* Value) {
  if (Value == FShellListView) return;
  if (FShellListView) {
    if (!FShellListView->IsDestroying()) FShellListView->InnerListView()->SetComboBox(nullptr);
    FShellListView->RemoveFreeNotification(this);
  }
  FShellListView = Value;
  if (!Value) return;
  Value->FreeNotification(this);
  Value->InnerListView()->SetComboBox(this);
  SynchronizeLinked();
}

void TcxCustomShellComboBox::SetShellTreeView(TcxCustomShellTreeView* Value) {
  if (Value == FShellTreeView) return;
  if (FShellTreeView) {
    if (!FShellTreeView->IsDestroying()) FShellTreeView->InnerTreeView()->SetComboBox(nullptr);
    FShellTreeView->RemoveFreeNotification(this);
  }
  FShellTreeView = Value;
  if (!Value) return;
  Value->FreeNotification(this);
  Value->InnerTreeView()->SetComboBox(this);
  SynchronizeLinked();
}

void TcxCustomShellComboBox::SetCurrentFolder(LPCITEMIDLIST List) {
  if (PidlsEqual(List, FCurrentFolder.get())) return;
  FCurrentFolder.reset(List ? CopyPidl(List) : nullptr);
  SynchronizeLinked();
}

void TcxCustomShellComboBox::SynchronizeLinked() {
  if (FSynchronizing || FNavigating || !FCurrentFolder) return;
  TFlagScope Own(FSynchronizing);
  TFlagScope All(cxShellSynchronizing());
  TcxObjectLinkScope Link(this);
  if (FShellTreeView && FShellTreeView->InnerTreeView()->HandleAllocated()) {
    TPidlPtr Copy(CopyPidl(FCurrentFolder.get()));
    SendMessage(FShellTreeView->InnerTreeView()->Handle(), SHM_SELECTFOLDER, WPARAM(Copy.get()), 0);
    if (!Link.Alive() || !FCurrentFolder) return;
  }
  if (FShellListView) {
    TPidlPtr Copy(CopyPidl(FCurrentFolder.get()));
    FShellListView->NavigateTo(Copy.get());
    if (!Link.Alive() || !FCurrentFolder) return;
  }
  if (FPopupTree && FPopupTree->Parent() && FPopupTree->InnerTreeView()->HandleAllocated()) {
    TPidlPtr Copy(CopyPidl(FCurrentFolder.get()));
    SendMessage(FPopupTree->InnerTreeView()->Handle(), SHM_SELECTFOLDER, WPARAM(Copy.get()), 0);
  }
}

void TcxCustomShellComboBox::LinkedSelectFolder(LPCITEMIDLIST List) {
  if (FSynchronizing || FNavigating) return;
  TFlagScope Navigating(FNavigating);
  TcxObjectLinkScope Link(this);
  TPidlPtr Folder;
  if (FShellTreeView && FShellTreeView->InnerTreeView()->Selected())
    Folder.reset(FShellTreeView->InnerTreeView()->GetNodePidl(FShellTreeView->InnerTreeView()->Selected()));
  else if (FShellListView && FShellListView->Root()->Pidl())
    Folder.reset(CopyPidl(FShellListView->Root()->Pidl()));
  else if (List)
    Folder.reset(CopyPidl(List));
  TcxCustomShellRoot* Root = ActiveProperties()->Root();
  Root->EnsureResolved();
  if (!Folder || !Root->Pidl() || !PidlStartsWith(Root->Pidl(), Folder.get())) return;
  if (FPopupTree && FPopupTree->Parent() && FPopupTree->InnerTreeView()->HandleAllocated()) {
    SendMessage(FPopupTree->InnerTreeView()->Handle(), SHM_SELECTFOLDER, WPARAM(Folder.get()), 0);
    if (!Link.Alive()) return;
  }
  SetEditValueFromPidl(Folder.get(), String());
}

void TcxCustomShellComboBox::Dispatch(TMessage& Message) {
  switch (Message.Msg) {
    case SHM_SELECTFOLDER: LinkedSelectFolder(reinterpret_cast<LPCITEMIDLIST>(Message.WParam)); return;
    case SHM_ROOTCHANGED:
      if (!IsLoading() && Message.WParam)
        ActiveProperties()->Root()->AssignFromLinked(reinterpret_cast<TcxCustomShellRoot*>(Message.WParam));
      return;
    default: break;
  }
  TcxCustomPopupEdit::Dispatch(Message);
}

void TcxCustomShellComboBox::ShowDisplay(const String& Text) {
  TcxObjectLinkScope Link(this);
  SaveModifiedFlags();
  FSynchronizingDisplayValue = true;
  try {
    DataBinding()->SetDisplayValue(Variant(Text));
  } catch (...) {
    if (Link.Alive()) {
      FSynchronizingDisplayValue = false;
      RestoreModifiedFlags();
    }
    throw;
  }
  if (!Link.Alive()) return;
  FSynchronizingDisplayValue = false;
  RestoreModifiedFlags();
  HandleFocusStateChange();
  if (Link.Alive()) Invalidate();
}

void TcxCustomShellComboBox::SynchronizeDisplayValue() {
  TcxCustomShellComboBoxProperties* P = ActiveProperties();
  if (!P) return;
  TcxObjectLinkScope Link(this);
  const Variant Value = GetEditValue();
  TPidlPtr List;
  if (VarIsNull(Value) || Value.IsEmpty() || VarToStr(Value).empty()) {
    P->Root()->EnsureResolved();
    List.reset(P->Root()->Pidl() ? CopyPidl(P->Root()->Pidl()) : nullptr);
  } else {
    List.reset(P->EditValueToPidl(Value));
  }
  SetCurrentFolder(List.get());
  if (!Link.Alive()) return;
  String Text;
  if (List) {
    const TcxShellComboBoxDisplay D = P->GetDisplayText(VarIsNull(Value) ? Variant(String()) : Value, Focused());
    Text = D.Text;
    FIconIndex = D.IconIndex;
    FOverlayIndex = D.OverlayIndex;
  } else {
    Text = VarIsNull(Value) ? String() : VarToStr(Value);
    FIconIndex = FOverlayIndex = -1;
  }
  ShowDisplay(Text);
}

void TcxCustomShellComboBox::DisplayValueToEditValue(const Variant& ADisplayValue) {
  const String Text = VarToStr(ADisplayValue);
  TPidlPtr List(ResolveTypedText(Text));
  SetEditValueFromPidl(List.get(), Text);
}

LPITEMIDLIST TcxCustomShellComboBox::ResolveTypedText(const String& Text) {
  TcxCustomShellComboBoxProperties* P = ActiveProperties();
  TcxCustomShellRoot* Root = P->Root();
  Root->EnsureResolved();
  if (!Root->Pidl()) return nullptr;
  if (Text.empty()) return CopyPidl(Root->Pidl());
  const int Flags = P->LookupFlags();
  // Relative text is seen from the drop-down's selection when there is one, else from the root.
  TPidlPtr Current;
  TTreeNode* Selected = FPopupTree ? FPopupTree->InnerTreeView()->Selected() : nullptr;
  if (Selected) Current.reset(FPopupTree->InnerTreeView()->GetNodePidl(Selected));
  if (!Current) Current.reset(CopyPidl(Root->Pidl()));
  // Typed text is parsed as typed: names of the file system differ by case.
  String Path = Text;
  TPidlPtr Result;
  switch (ClassifyPath(Path, PidlToPath(Current.get()), true)) {
    case pkRelative: {
      // Inside the selected folder, else inside the root (what a stored relative value means).
      for (LPCITEMIDLIST Base : {static_cast<LPCITEMIDLIST>(Current.get()), Root->Pidl()}) {
        TComPtr<IShellFolder> Folder = ShellComboBindFolder(Base);
        if (LPITEMIDLIST Child = Folder ? FindChildByName(Folder.Get(), Path, Flags) : nullptr) {
          Result.reset(ConcatPidls(Base, Child));
          FreePidl(Child);
          break;
        }
        if (PidlsEqual(Base, Root->Pidl())) break;
      }
      if (Result) break;
      // A node of the drop-down with that text: the selected one first, then every expanded
      // node from the top, depth first.
      if (FPopupTree) {
        TcxCustomInnerShellTreeView* Tree = FPopupTree->InnerTreeView();
        TTreeNode* Match = Selected && Selected->Text() == Path ? Selected : nullptr;
        std::vector<TTreeNode*> Stack;
        for (TTreeNode* N = Tree->Items()->GetFirstNode(); N; N = N->GetNextSibling()) Stack.push_back(N);
        std::reverse(Stack.begin(), Stack.end());
        while (!Match && !Stack.empty()) {
          TTreeNode* N = Stack.back();
          Stack.pop_back();
          if (N->Text() == Path) {
            Match = N;
            break;
          }
          if (!N->Expanded()) continue;
          for (int I = N->Count(); I-- > 0;) Stack.push_back(N->Item(I));
        }
        if (Match) {
          Result.reset(Tree->GetNodePidl(Match));
          if (Result) break;
        }
      }
      for (const auto& Row : cxShellSpecialFolderTable())
        if (Row.Pidl && Row.DisplayName == Path && IsVisibleUnderFlags(Flags, Row.Attributes)) {
          Result.reset(CopyPidl(Row.Pidl));
          break;
        }
      break;
    }
    case pkNamesFromDesktop:
    case pkNamesFromRoot:
      Result.reset(ResolveNamesPath(Path, Root, Flags));
      break;
    case pkInvalid:
      return nullptr;
    default:
      Result.reset(FindChildByName(DesktopFolder().Get(), Path, Flags));
      break;
  }
  if (Result && !PidlStartsWith(Root->Pidl(), Result.get())) return nullptr;
  return Result.release();
}

void TcxCustomShellComboBox::SetEditValueFromPidl(LPCITEMIDLIST List, const String& TypedText) {
  TcxObjectLinkScope Link(this);
  TcxCustomShellComboBoxProperties* P = ActiveProperties();
  TcxCustomShellRoot* Root = P->Root();
  Root->EnsureResolved();
  SetCurrentFolder(List);
  if (!Link.Alive()) return;
  String Stored, Display;
  int Icon = -1, Overlay = -1;
  if (!List) {
    Stored = TypedText;
    Display = TypedText;
  } else {
    ShellComboPidlIcon(List, Icon, Overlay);
    const bool Full = P->ShowFullPath() == sfpAlways || (P->ShowFullPath() == sfpNotFocused && !Focused());
    const bool UnderRoot = Root->Pidl() && PidlStartsWith(Root->Pidl(), List);
    if (P->StoreRelativePath() && Root->Pidl() && PidlsEqual(List, Root->Pidl())) {
      Display = PidlDisplayText(List, Full);
    } else {
      const String Path = PidlToPath(List);
      // A path that names another item (or none) when parsed back cannot stand for the folder.
      bool ByNames = Path.empty();
      if (!ByNames) {
        LPITEMIDLIST Back = FindChildByName(DesktopFolder().Get(), Path, cxEnumFolders | cxEnumNonFolders | cxEnumHidden);
        int BackIcon = -1, BackOverlay = -1;
        ShellComboPidlIcon(Back, BackIcon, BackOverlay);
        ByNames = !Back || BackIcon != Icon || BackOverlay != Overlay;
        FreePidl(Back);
      }
      if (ByNames) {
        const bool Relative = P->StoreRelativePath() && UnderRoot;
        Stored = Relative ? cxNamesFromRootMarker : cxNamesFromDesktopMarker;
        LPCITEMIDLIST Item = List;
        TComPtr<IShellFolder> Folder = DesktopFolder();
        if (Relative) {
          for (int I = PidlItemCount(Root->Pidl()); I > 0; --I) Item = NextItem(Item);
          Folder = ShellComboBindFolder(Root->Pidl());
        }
        for (; Folder && Item && PidlItemCount(Item) > 0; Item = NextItem(Item)) {
          TPidlPtr One(FirstItemPidl(Item));
          Display = GetDisplayNameInFolder(Folder.Get(), One.get());
          Stored += "\\" + Display;
          TComPtr<IShellFolder> Next;
          if (PidlItemCount(NextItem(Item)) > 0 &&
              FAILED(Folder->BindToObject(One.get(), nullptr, IID_IShellFolder, Next.ReceiveVoid())))
            break;
          Folder = Next;
        }
        if (Display.empty()) Display = PidlDisplayText(List, false);
      } else {
        Stored = Path;
        // Only where the path goes on below the root's at a separator is the rest relative.
        const String RootPath = Root->Pidl() ? PidlToPath(Root->Pidl()) : String();
        if (P->StoreRelativePath() && !RootPath.empty() && Path.size() > RootPath.size() &&
            Path.compare(0, RootPath.size(), RootPath) == 0) {
          if (RootPath.back() == '/')
            Stored = Path.substr(RootPath.size());
          else if (Path[RootPath.size()] == '/')
            Stored = Path.substr(RootPath.size() + 1);
        }
        Display = PidlDisplayText(List, Full);
      }
    }
  }
  FIconIndex = Icon;
  FOverlayIndex = Overlay;
  const Variant Old = FEditValue;
  const bool Changed = !VarIsStr(Old) || VarToStr(Old) != Stored;
  FEditValue = Variant(Stored);
  ShowDisplay(Display);
  if (!Link.Alive() || !Changed) return;
  FireEditValueChanged();
  if (Link.Alive()) FireChange();
}

// ---- The drop-down -------------------------------------------------------------------------------------

void TcxCustomShellComboBox::ApplyTreeOptions() {
  TcxCustomShellComboBoxProperties* P = ActiveProperties();
  TcxPopupShellTreeView* T = FPopupTree;
  const TcxPopupShellTreeViewOptions O = P->TreeViewOptions();
  T->Options()->SetContextMenus(O.Contains(tvoContextMenus));
  T->Options()->SetShowToolTip(O.Contains(tvoShowToolTip));
  T->SetRightClickSelect(O.Contains(tvoRightClickSelect));
  T->SetShowButtons(O.Contains(tvoShowButtons));
  T->SetShowInfoTips(O.Contains(tvoShowInfoTips));
  T->SetShowLines(O.Contains(tvoShowLines));
  T->SetShowRoot(O.Contains(tvoShowRoot));
  T->SetTreeHotTrack(O.Contains(tvoHotTrack));
  T->Options()->SetShowNonFolders(P->ViewOptions().Contains(scvoShowFiles));
  T->Options()->SetShowHidden(P->ViewOptions().Contains(scvoShowHidden));
  T->Style()->SetColor(GetCurrentStateStyle()->Color());
  if (PopupWindow()) PopupWindow()->Font()->Assign(GetCurrentStateStyle()->GetEffectiveFont());
}

void TcxCustomShellComboBox::SetupPopupWindow() {
  TcxObjectLinkScope Link(this);
  TcxCustomShellComboBoxProperties* P = ActiveProperties();
  if (!FPopupTree && PopupWindow()) {
    FPopupTree = new TcxPopupShellTreeView(PopupWindow(), this);
    FPopupTree->FreeNotification(this);
    FPopupTree->Style()->LookAndFeel()->SetMasterLookAndFeel(PopupControlsLookAndFeel());
    FPopupTree->Style()->SetBorderStyle(cbsNone);
    FPopupTree->Style()->SetHotTrack(false);
    FPopupTree->Style()->SetTransparentBorder(false);
    FPopupTree->SetTreeHotTrack(true);
    FPopupTree->SetShowInfoTips(false);
    FPopupTree->Options()->SetShowNonFolders(false);
    FPopupTree->OnAddFolder = [this](TObject*, TcxShellFolder* F, bool& Can) {
      if (TcxCustomShellComboBoxProperties* Q = ActiveProperties(); Q && Q->OnAddFolder) Q->OnAddFolder(this, F, Can);
    };
    FPopupTree->OnChange = TTVChangedEvent(this, &TcxCustomShellComboBox::PopupTreeChange);
    FPopupTree->Root()->Assign(P->Root());
    FPopupTree->SetParent(PopupWindow());
  }
  if (FPopupTree) ApplyTreeOptions();
  TcxCustomPopupEdit::SetupPopupWindow();
}

TSize TcxCustomShellComboBox::GetPopupContentSize() {
  TcxCustomShellComboBoxProperties* P = ActiveProperties();
  return TSize{std::max(Width(), P->DropDownWidth()), P->PopupHeight() > 0 ? P->PopupHeight() : 200};
}

void TcxCustomShellComboBox::PositionPopupContent(const TRect& AClientRect) {
  if (FPopupTree) FPopupTree->SetBoundsRect(AClientRect);
}

TWinControl* TcxCustomShellComboBox::GetPopupFocusControl() {
  return FPopupTree ? static_cast<TWinControl*>(FPopupTree->InnerTreeView()) : nullptr;
}

void TcxCustomShellComboBox::HandlePopupShown(TObject* Sender) {
  TcxObjectLinkScope Link(this);
  TcxCustomPopupEdit::HandlePopupShown(Sender);
  if (!Link.Alive() || !FPopupTree) return;
  FTreeChangedWhileOpen = false;
  TcxCustomInnerShellTreeView* Tree = FPopupTree->InnerTreeView();
  if (Tree->HandleAllocated()) {
    // The tree selects the folder shown; only the lookup index follows this selection.
    TFlagScope Navigating(FNavigating);
    TPidlPtr Current(FCurrentFolder ? CopyPidl(FCurrentFolder.get()) : nullptr);
    if (Current) SendMessage(Tree->Handle(), SHM_SELECTFOLDER, WPARAM(Current.get()), 0);
    if (!Link.Alive()) return;
    if (TTreeNode* Top = Tree->Items()->GetFirstNode()) Top->Expand(false);
    if (!Link.Alive()) return;
  }
  FPopupOpen = true;
}

void TcxCustomShellComboBox::PopupTreeChange(TObject*, TTreeNode* Node) { TreeNodeChanged(Node); }

void TcxCustomShellComboBox::TreeNodeChanged(TTreeNode* Node) {
  if (!FPopupTree || !(FPopupOpen || FNavigating)) return;
  FLookupIndex = FPopupTree->VisibleIndexOf(Node);
  if (FClosing || !FPopupOpen || !Node) return;
  TPidlPtr List(FPopupTree->InnerTreeView()->GetNodePidl(Node));
  if (!List) return;
  TcxObjectLinkScope Link(this);
  ShowDisplay(PidlDisplayText(List.get(), true));
  if (!Link.Alive()) return;
  SetPendingChange(true);
  ShellComboPidlIcon(List.get(), FIconIndex, FOverlayIndex);
  FTreeChangedWhileOpen = true;
  Invalidate();
  if (ActiveProperties()->ImmediatePost()) {
    SetEditValueFromPidl(List.get(), String());
    if (Link.Alive()) CommitEditValue(false);
  }
}

void TcxCustomShellComboBox::HandlePopupClosed(TObject* Sender) {
  TcxObjectLinkScope Link(this);
  const bool WasOpen = FPopupOpen;
  FPopupOpen = false;
  const TcxEditCloseUpReason Reason = LastCloseReason();
  const bool Accept = WasOpen && (Reason == crEnter || Reason == crTab || Reason == crClose);
  TPidlPtr Chosen;
  if (Accept && FPopupTree && FPopupTree->InnerTreeView()->Selected())
    Chosen.reset(FPopupTree->InnerTreeView()->GetNodePidl(FPopupTree->InnerTreeView()->Selected()));
  const bool Changed = FTreeChangedWhileOpen;
  FTreeChangedWhileOpen = false;
  {
    TFlagScope Closing(FClosing);
    TcxCustomPopupEdit::HandlePopupClosed(Sender);
  }
  if (!Link.Alive()) return;
  if (Chosen && (Changed || Reason == crEnter)) {
    SetEditValueFromPidl(Chosen.get(), String());
    if (!Link.Alive()) return;
    // The choice is the user's: it is posted like a validated edit.
    FModifiedAfterEnter = FEditModified = true;
    FValidated = true;
    if (ActiveProperties()->ImmediatePost()) CommitEditValue(false);
  } else if (Changed) {
    // Cancelled: the value that was there is shown again.
    SynchronizeDisplayValue();
    if (Link.Alive()) SetChangedInSession(false);
  }
}

// ---- Published editor and registration ----------------------------------------------------------------

void TcxShellComboBox::PublishProperties(TPublisher<TcxShellComboBox>& P) {
  using T = TcxShellComboBox;
  P.Property("AutoSize", &T::AutoSize, &T::SetAutoSize).Default(true);
  P.Property("Properties", &T::Properties, &T::SetProperties);
  P.Property("ShellListView", &T::ShellListView, &T::SetShellListView);
  P.Property("ShellTreeView", &T::ShellTreeView, &T::SetShellTreeView);
  P.Property("Text", [](const T& c) { return const_cast<T&>(c).Text(); }, &T::SetText);
}

void cxShellComboBoxRegister() {
  TcxRegisteredClasses* Registry = GetEditPropertiesRegistry();
  if (Registry->GetIndexByClass(TcxShellComboBoxProperties::StaticClass()) < 0)
    Registry->Register(TcxShellComboBoxProperties::StaticClass(),
                       "ShellComboBox|Represents a combo box with a dropdown shell tree view");
  RegisterFilterEditHelper(TcxShellComboBoxProperties::StaticClass(), TcxFilterShellComboBoxHelper::StaticClass());
}

void cxShellComboBoxUnregister() {
  GetEditPropertiesRegistry()->Unregister(TcxShellComboBoxProperties::StaticClass());
  UnregisterFilterEditHelper(TcxShellComboBoxProperties::StaticClass(), TcxFilterShellComboBoxHelper::StaticClass());
}

void cxProvideShellComboBoxUnit() {
  cxSetEditUnitSteps(TcxEditUnit::ShellComboBox, "cxShellComboBox", &cxShellComboBoxRegister,
                     &cxShellComboBoxUnregister);
}
