#include "ui/shell/cxShellCommon.h"

#include <cstring>
#include <mutex>

#include "platform/controls/NativeMenus.h"
#include "platform/controls/NativeControls.h"
#include "platform/vcl/Controls.h"
#include "ui/foundation/cxControls.h"

// ---- Item ID lists -------------------------------------------------------------------------------

namespace {

uint16_t ItemSize(LPCITEMIDLIST Item) {
  auto* P = reinterpret_cast<const uint8_t*>(Item);
  return uint16_t(P[0] | P[1] << 8);
}

LPITEMIDLIST AllocList(size_t Bytes) { return static_cast<LPITEMIDLIST>(CoTaskMemAlloc(Bytes)); }

}  // namespace

LPCITEMIDLIST NextItem(LPCITEMIDLIST Item) {
  if (!Item || ItemSize(Item) == 0) return nullptr;
  return reinterpret_cast<LPCITEMIDLIST>(reinterpret_cast<const uint8_t*>(Item) + ItemSize(Item));
}

int PidlSize(LPCITEMIDLIST List) {
  int Size = 0;
  for (LPCITEMIDLIST P = List; P && ItemSize(P); P = NextItem(P)) Size += ItemSize(P);
  return Size;
}

int PidlItemCount(LPCITEMIDLIST List) {
  int Count = 0;
  for (LPCITEMIDLIST P = List; P && ItemSize(P); P = NextItem(P))
    if (++Count > 260) return -1;
  return Count;
}

LPITEMIDLIST CopyPidl(LPCITEMIDLIST List) {
  if (!List) return nullptr;
  size_t Size = size_t(PidlSize(List)) + 2;
  LPITEMIDLIST R = AllocList(Size);
  std::memcpy(R, List, Size);
  return R;
}

LPITEMIDLIST ConcatPidls(LPCITEMIDLIST First, LPCITEMIDLIST Second) {
  if (!First && !Second) return nullptr;
  if (!First) return CopyPidl(Second);
  if (!Second) return CopyPidl(First);
  size_t A = size_t(PidlSize(First)), B = size_t(PidlSize(Second));
  LPITEMIDLIST R = AllocList(A + B + 2);
  std::memcpy(R, First, A);
  std::memcpy(reinterpret_cast<uint8_t*>(R) + A, Second, B + 2);
  return R;
}

LPCITEMIDLIST LastItem(LPCITEMIDLIST List) {
  if (!List) return nullptr;
  LPCITEMIDLIST Last = List;
  for (LPCITEMIDLIST P = List; P && ItemSize(P); P = NextItem(P)) Last = P;
  return Last;
}

LPITEMIDLIST ParentPidl(LPCITEMIDLIST List) {
  if (!List) return nullptr;
  size_t Size = size_t(reinterpret_cast<const uint8_t*>(LastItem(List)) - reinterpret_cast<const uint8_t*>(List));
  LPITEMIDLIST R = AllocList(Size + 2);
  std::memcpy(R, List, Size);
  reinterpret_cast<uint8_t*>(R)[Size] = reinterpret_cast<uint8_t*>(R)[Size + 1] = 0;
  return R;
}

LPITEMIDLIST FirstItemPidl(LPCITEMIDLIST List) {
  if (!List || ItemSize(List) == 0) return nullptr;
  size_t Size = ItemSize(List);
  LPITEMIDLIST R = AllocList(Size + 2);
  std::memcpy(R, List, Size);
  reinterpret_cast<uint8_t*>(R)[Size] = reinterpret_cast<uint8_t*>(R)[Size + 1] = 0;
  return R;
}

bool PidlsEqual(LPCITEMIDLIST A, LPCITEMIDLIST B) {
  if (A == B) return true;
  if (!A || !B) return false;
  int Size = PidlSize(A);
  return Size == PidlSize(B) && std::memcmp(A, B, size_t(Size)) == 0;
}

bool PidlStartsWith(LPCITEMIDLIST Prefix, LPCITEMIDLIST List) {
  int P = PidlSize(Prefix);
  if (P == 0) return true;
  return List && PidlSize(List) >= P && std::memcmp(Prefix, List, size_t(P)) == 0;
}

LPITEMIDLIST EmptyPidl() {
  LPITEMIDLIST R = AllocList(2);
  reinterpret_cast<uint8_t*>(R)[0] = reinterpret_cast<uint8_t*>(R)[1] = 0;
  return R;
}

LPCITEMIDLIST* PidlArrayFromList(const std::vector<LPITEMIDLIST>& Lists) {
  if (Lists.empty()) return nullptr;
  auto* R = static_cast<LPCITEMIDLIST*>(CoTaskMemAlloc(Lists.size() * sizeof(LPCITEMIDLIST)));
  for (size_t I = 0; I < Lists.size(); ++I) R[I] = Lists[I];
  return R;
}

void FreePidl(LPITEMIDLIST List) {
  if (List) CoTaskMemFree(List);
}

// ---- Names and paths -----------------------------------------------------------------------------

TComPtr<IShellFolder> DesktopFolder() {
  TComPtr<IShellFolder> F;
  OleCheck(SHGetDesktopFolder(F.Receive()));
  return F;
}

String StrRetToString(STRRET& StrRet, LPCITEMIDLIST Pidl) {
  switch (StrRet.uType) {
    case STRRET_WSTR: {
      String S = OleToUtf8(StrRet.pOleStr);
      CoTaskMemFree(StrRet.pOleStr);
      StrRet.pOleStr = nullptr;
      return S;
    }
    case STRRET_OFFSET: {
      if (!Pidl) return String();
      int Len = int(ItemSize(Pidl)) - int(StrRet.uOffset);
      if (Len <= 0) return String();
      const char* Text = reinterpret_cast<const char*>(Pidl) + StrRet.uOffset;
      // The text ends at its terminator or at the end of the item.
      return String(Text, strnlen(Text, size_t(Len)));
    }
    case STRRET_CSTR:
      return String(StrRet.cStr, strnlen(StrRet.cStr, sizeof StrRet.cStr));
    default:
      return String();
  }
}

String GetDisplayNameInFolder(IShellFolder* Folder, LPCITEMIDLIST RelativePidl, DWORD Flags) {
  STRRET S;
  if (!Folder || FAILED(Folder->GetDisplayNameOf(RelativePidl, Flags, &S))) return String();
  return StrRetToString(S, RelativePidl);
}

String PidlToPath(LPCITEMIDLIST List) {
  if (!List) return String();
  // The full path, also beyond the fixed buffers of the path queries.
  TComPtr<IShellFolder> D;
  if (FAILED(SHGetDesktopFolder(D.Receive()))) return String();
  ULONG A = 0;
  LPCITEMIDLIST Items[] = {List};
  if (PidlItemCount(List) > 0 && (FAILED(D->GetAttributesOf(1, Items, &A)) || !(A & SFGAO_FILESYSTEM)))
    return String();
  if (PidlItemCount(List) == 0) {
    char Buf[MAX_PATH + 1];
    return SHGetPathFromIDListA(List, Buf) ? String(Buf) : String();
  }
  return GetDisplayNameInFolder(D.Get(), List, SHGDN_FORPARSING);
}

int cxBrowseFolderToCsidl(TcxBrowseFolder Value) {
  // Indexed by the enumeration's order.
  static const int Table[] = {-1,   0x07, 0x0A, 0x19, 0x2E, 0x1F, 0x17, 0x16, 0x18, 0x2D, 0x03, 0x00, 0x10, 0x11,
                              0x04, 0x06, 0x14, 0x22, 0x0D, 0x27, 0x12, 0x28, 0x26, 0x02, 0x08, 0x0B, 0x07, 0x15};
  return Table[int(Value)];
}

// ---- TcxShellFolder ------------------------------------------------------------------------------

TcxShellFolder::TcxShellFolder(LPCITEMIDLIST AbsolutePIDL) : FAbsolutePIDL(AbsolutePIDL) {
  TComPtr<IShellFolder> Desktop;
  SHGetDesktopFolder(Desktop.Receive());
  if (PidlItemCount(AbsolutePIDL) > 1) {
    TPidlPtr Parent(ParentPidl(AbsolutePIDL));
    Desktop->BindToObject(Parent.get(), nullptr, IID_IShellFolder, FParentShellFolder.ReceiveVoid());
    FRelativePIDL = CopyPidl(LastItem(AbsolutePIDL));
  } else {
    FParentShellFolder = Desktop;
    FRelativePIDL = CopyPidl(AbsolutePIDL);
  }
}

TcxShellFolder::~TcxShellFolder() { FreePidl(FRelativePIDL); }

// ---- TcxCustomShellRoot --------------------------------------------------------------------------

void TcxCustomShellRoot::PublishProperties(TPublisher<TcxCustomShellRoot>& P) {
  P.Property("BrowseFolder", &TcxCustomShellRoot::BrowseFolder, &TcxCustomShellRoot::SetBrowseFolder).Default(bfDesktop);
  P.Property("CustomPath", &TcxCustomShellRoot::CustomPath, &TcxCustomShellRoot::SetCustomPath);
}

TcxCustomShellRoot::TcxCustomShellRoot(TPersistent* AOwner, HWND AParentWindow)
    : FOwner(AOwner), FParentWindow(AParentWindow) {
  cxShellCommonInitialize();
}

TcxCustomShellRoot::~TcxCustomShellRoot() {
  FFolder.reset();
  FShellFolder.Reset();
  FreePidl(FPidl);
}

// Raises the changing count for a setter's resolution.
struct TcxCustomShellRoot::TChanging {
  explicit TChanging(TcxCustomShellRoot& R) : Root(R) { ++Root.FChangingCount; }
  ~TChanging() { --Root.FChangingCount; }
  TcxCustomShellRoot& Root;
};

void TcxCustomShellRoot::DoRootChanged() {
  if (!FUpdating && OnRootChanged) OnRootChanged(this);
}

void TcxCustomShellRoot::SetBrowseFolder(TcxBrowseFolder Value) {
  TcxBrowseFolder Old = FBrowseFolder;
  try {
    {
      TChanging C(*this);
      if (Value != FBrowseFolder) {
        FBrowseFolder = Value;
        CheckRoot();
      } else if (!FPidl) {
        CheckRoot();
      }
    }
    DoRootChanged();
  } catch (...) {
    FBrowseFolder = Old;
    CheckRoot();
    throw;
  }
}

void TcxCustomShellRoot::SetCustomPath(const String& Value) {
  String Old = FCustomPath;
  FCustomPath = Value;
  try {
    {
      TChanging C(*this);
      if (FBrowseFolder == bfCustomPath) CheckRoot();
    }
    DoRootChanged();
  } catch (...) {
    FCustomPath = Old;
    CheckRoot();
    throw;
  }
}

void TcxCustomShellRoot::Assign(TPersistent* Source) {
  auto* S = dynamic_cast<TcxCustomShellRoot*>(Source);
  if (!S) {
    TPersistent::Assign(Source);
    return;
  }
  TcxBrowseFolder OldFolder = FBrowseFolder;
  String OldPath = FCustomPath;
  FBrowseFolder = S->FBrowseFolder;
  FCustomPath = S->FCustomPath;
  try {
    {
      TChanging C(*this);
      CheckRoot();
    }
    DoRootChanged();
  } catch (...) {
    FBrowseFolder = OldFolder;
    FCustomPath = OldPath;
    CheckRoot();
    throw;
  }
}

void TcxCustomShellRoot::AssignFromLinked(TcxCustomShellRoot* Source) {
  if (FUpdating) return;
  FUpdating = true;
  try {
    Assign(Source);
  } catch (...) {
    FUpdating = false;
    throw;
  }
  FUpdating = false;
}

void TcxCustomShellRoot::CheckRoot() {
  if (FChecking) return;
  TComPtr<IShellFolder> Desktop = DesktopFolder();
  FIsValid = false;
  FShellFolder.Reset();
  FreePidl(FPidl);
  FPidl = nullptr;
  TcxBrowseFolder Kind = FBrowseFolder;
  if (Kind == bfCustomPath && FCustomPath.empty()) Kind = bfDesktop;
  FChecking = true;
  LPITEMIDLIST Got = nullptr;
  struct TEnd {
    TcxCustomShellRoot& R;
    LPITEMIDLIST& P;
    ~TEnd() {
      R.FChecking = false;
      FreePidl(P);
    }
  } End{*this, Got};
  try {
    if (Kind == bfCustomPath) {
      std::u16string W = Utf8ToOle(FCustomPath);
      OleCheck(Desktop->ParseDisplayName(FParentWindow, nullptr, W.c_str(), nullptr, &Got, nullptr));
    } else {
      int Csidl = cxBrowseFolderToCsidl(Kind);
      auto* GetFolderLocation = reinterpret_cast<decltype(&SHGetFolderLocation)>(ShellGetProcAddress("SHGetFolderLocation"));
      if (GetFolderLocation)
        OleCheck(GetFolderLocation(FParentWindow, Csidl, nullptr, 0, &Got));
      else
        OleCheck(SHGetSpecialFolderLocation(FParentWindow, Csidl, &Got));
    }
  } catch (const EOleSysError& E) {
    if (FChangingCount > 0) throw Exception(E.Message());
    RootUpdated();
    return;
  }
  if (Kind == bfDesktop) {
    FShellFolder = Desktop;
    FPidl = CopyPidl(Got);
    FIsValid = true;
    FAttributes = SFGAO_FILESYSTEM;
    RootUpdated();
  } else {
    SetPidl(Got);
  }
}

void TcxCustomShellRoot::EnsureResolved() {
  if (!FShellFolder) CheckRoot();
}

void TcxCustomShellRoot::SetPidl(LPCITEMIDLIST Value) {
  if (!Value) return;
  LPITEMIDLIST Copy = CopyPidl(Value);  // Value may be our own list
  FreePidl(FPidl);
  FPidl = Copy;
  FIsValid = false;
  FAttributes = 0;
  TComPtr<IShellFolder> Desktop = DesktopFolder();
  TComPtr<IShellFolder> Bound;
  if (SUCCEEDED(Desktop->BindToObject(FPidl, nullptr, IID_IShellFolder, Bound.ReceiveVoid())) && Bound) {
    FShellFolder = Bound;
    ULONG A = 0;
    LPCITEMIDLIST Items[] = {FPidl};
    FAttributes = SUCCEEDED(Desktop->GetAttributesOf(1, Items, &A)) ? A : 0;
  } else {
    FShellFolder = Desktop;
    FAttributes = SFGAO_FILESYSTEM;
  }
  FIsValid = true;
  RootUpdated();
}

String TcxCustomShellRoot::GetParsingPath() {
  if (!FPidl) return String();
  return GetDisplayNameInFolder(DesktopFolder().Get(), FPidl, SHGDN_FORPARSING);
}

void TcxCustomShellRoot::RootUpdated() {
  FFolder.reset();
  if (FPidl) FFolder = std::make_unique<TcxShellFolder>(FPidl);
}

// ---- Change notices -------------------------------------------------------------------------------

void RegisterShellChangeNotify(LPCITEMIDLIST List, HWND Window, UINT Message, TcxShellChangeRegistration& Record,
                               bool Recursive) {
  if (PidlsEqual(Record.WatchedPidl, List)) return;
  UnregisterShellChangeNotify(Record);
  Record.WatchedPidl = CopyPidl(List);
  auto* Register = reinterpret_cast<decltype(&SHChangeNotifyRegister)>(ShellGetProcAddressByOrdinal(2));
  if (!Register) return;
  SHChangeNotifyEntry Entry{List, Recursive ? TRUE : FALSE};
  Record.NotifyId = Register(Window, SHCNRF_InterruptLevel | SHCNRF_ShellLevel, cxShellNotifyEvents, Message, 1, &Entry);
}

void UnregisterShellChangeNotify(TcxShellChangeRegistration& Record) {
  if (Record.NotifyId != 0) {
    if (auto* Deregister = reinterpret_cast<decltype(&SHChangeNotifyDeregister)>(ShellGetProcAddressByOrdinal(4)))
      Deregister(Record.NotifyId);
    Record.NotifyId = 0;
  }
  // The watched list goes also when registering failed, so that a later try is made again.
  FreePidl(Record.WatchedPidl);
  Record.WatchedPidl = nullptr;
}

// ---- Context menus --------------------------------------------------------------------------------

namespace {

std::function<void(HWND)>& ShellContextMenuWindowHook() {
  static std::function<void(HWND)> Hook;
  return Hook;
}

// The hidden owner of a menu whose items the shell draws itself: the menu's drawing messages go
// back to the menu object.
class TcxContextMenuMessageWindow : public TcxMessageWindow {
public:
  explicit TcxContextMenuMessageWindow(IContextMenu2* AMenu) : FMenu(AMenu) {}

protected:
  void HandleMessage(TMessage& Message) override {
    switch (Message.Msg) {
      case WM_DRAWITEM:
      case WM_MEASUREITEM:
        FMenu->HandleMenuMsg(Message.Msg, Message.WParam, Message.LParam);
        Message.Result = 1;
        return;
      case WM_INITMENUPOPUP:
        FMenu->HandleMenuMsg(Message.Msg, Message.WParam, Message.LParam);
        Message.Result = 0;
        return;
      default: break;
    }
    TcxMessageWindow::HandleMessage(Message);
  }

private:
  IContextMenu2* FMenu;
};

}  // namespace

void SetShellContextMenuWindowHook(std::function<void(HWND)> Hook) { ShellContextMenuWindowHook() = std::move(Hook); }

void ShowShellContextMenu(HWND Window, IShellFolder* ParentFolder, const std::vector<LPCITEMIDLIST>& Items,
                          const TPoint& ScreenPoint) {
  if (!ParentFolder || Items.empty()) return;
  std::vector<LPCITEMIDLIST> Array(Items);
  TComPtr<IContextMenu> Menu;
  if (FAILED(ParentFolder->GetUIObjectOf(Window, UINT(Array.size()), Array.data(), IID_IContextMenu, nullptr,
                                         Menu.ReceiveVoid())) ||
      !Menu)
    return;
  struct TMenuHandle {
    HMENU H = CreatePopupMenu();
    ~TMenuHandle() { DestroyMenu(H); }
  } PopupMenu;
  if (!PopupMenu.H || FAILED(Menu->QueryContextMenu(PopupMenu.H, 0, 1, 0x7FFF, CMF_NORMAL))) return;
  TComPtr<IContextMenu2> Menu2;
  std::unique_ptr<TcxContextMenuMessageWindow> MessageWindow;
  if (SUCCEEDED(Menu->QueryInterface(IID_IContextMenu2, Menu2.ReceiveVoid())) && Menu2) {
    MessageWindow = std::make_unique<TcxContextMenuMessageWindow>(Menu2.Get());
    if (ShellContextMenuWindowHook()) ShellContextMenuWindowHook()(MessageWindow->Handle());
  }
  const int Command = int(TrackPopupMenu(PopupMenu.H, TPM_RETURNCMD | TPM_RIGHTBUTTON, ScreenPoint.x, ScreenPoint.y, 0,
                                         MessageWindow ? MessageWindow->Handle() : Window, nullptr));
  if (Command > 0) {
    CMINVOKECOMMANDINFO Info;
    Info.hwnd = Window;
    Info.lpVerb = MakeIntVerb(UINT(Command - 1));
    Info.nShow = SW_SHOWNORMAL;
    Menu->InvokeCommand(&Info);
  }
}

// ---- Dragging items out ----------------------------------------------------------------------------

HRESULT TcxDropSource::QueryInterface(const IID& Iid, void** Object) {
  if (!Object) return E_POINTER;
  *Object = nullptr;
  if (Iid != IID_IUnknown && Iid != IID_IDropSource) return E_NOINTERFACE;
  *Object = static_cast<IDropSource*>(this);
  AddRef();
  return S_OK;
}

HRESULT TcxDropSource::QueryContinueDrag(BOOL EscapePressed, DWORD KeyState) {
  if (EscapePressed) return DRAGDROP_S_CANCEL;
  return (KeyState & (MK_LBUTTON | MK_RBUTTON)) ? S_OK : DRAGDROP_S_DROP;
}

HRESULT TcxDropSource::GiveFeedback(DWORD) { return DRAGDROP_S_USEDEFAULTCURSORS; }

HRESULT cxShellDragItems(TWinControl* Owner, HWND Window, IShellFolder* Folder, const std::vector<LPCITEMIDLIST>& Items,
                         DWORD AllowedEffects, DWORD* Effect) {
  if (Effect) *Effect = DROPEFFECT_NONE;
  if (!Folder || Items.empty() || !Effect) return E_INVALIDARG;
  std::vector<LPCITEMIDLIST> Array(Items);
  TComPtr<IDataObject> Data;
  const HRESULT R =
      Folder->GetUIObjectOf(Window, UINT(Array.size()), Array.data(), IID_IDataObject, nullptr, Data.ReceiveVoid());
  if (FAILED(R)) return R;
  if (!Data) return E_FAIL;
  TComPtr<TcxDropSource> Source(new TcxDropSource(Owner));
  return DoDragDrop(Data.Get(), Source.Get(), AllowedEffects & 7, Effect);
}

// ---- Drag and drop settings ------------------------------------------------------------------------

void TcxDragDropSettings::PublishProperties(TPublisher<TcxDragDropSettings>& P) {
  P.Property("AllowDragObjects", &TcxDragDropSettings::AllowDragObjects, &TcxDragDropSettings::SetAllowDragObjects)
      .Default(true);
  P.Property("DefaultDropEffect", &TcxDragDropSettings::DefaultDropEffect, &TcxDragDropSettings::SetDefaultDropEffect)
      .Default(deMove);
  P.Property("DropEffect", &TcxDragDropSettings::DropEffect, &TcxDragDropSettings::SetDropEffect);
  P.Property("Scroll", &TcxDragDropSettings::Scroll, &TcxDragDropSettings::SetScroll).Default(false);
}

void TcxDragDropSettings::Assign(TPersistent* Source) {
  if (auto* S = dynamic_cast<TcxDragDropSettings*>(Source)) {
    FDefaultDropEffect = S->FDefaultDropEffect;
    FDropEffect = S->FDropEffect;
    FScroll = S->FScroll;
    SetAllowDragObjects(S->FAllowDragObjects);
  } else {
    TPersistent::Assign(Source);
  }
}

void TcxDragDropSettings::SetAllowDragObjects(bool Value) {
  if (FAllowDragObjects == Value) return;
  FAllowDragObjects = Value;
  if (OnChange) OnChange(this);
}

DWORD TcxDragDropSettings::DropEffectValue() const {
  DWORD R = 0;
  for (TcxDropEffect E : {deCopy, deMove, deLink})
    if (FDropEffect.Contains(E)) R |= DWORD(1) << int(E);
  return R;
}

// ---- Options -------------------------------------------------------------------------------------

void TcxShellOptions::PublishProperties(TPublisher<TcxShellOptions>& P) {
  P.Property("ContextMenus", &TcxShellOptions::ContextMenus, &TcxShellOptions::SetContextMenus).Default(true);
  P.Property("ShowFolders", &TcxShellOptions::ShowFolders, &TcxShellOptions::SetShowFolders).Default(true);
  P.Property("ShowToolTip", &TcxShellOptions::ShowToolTip, &TcxShellOptions::SetShowToolTip).Default(true);
  P.Property("ShowNonFolders", &TcxShellOptions::ShowNonFolders, &TcxShellOptions::SetShowNonFolders).Default(true);
  P.Property("ShowHidden", &TcxShellOptions::ShowHidden, &TcxShellOptions::SetShowHidden).Default(false);
  P.Property("TrackShellChanges", &TcxShellOptions::TrackShellChanges, &TcxShellOptions::SetTrackShellChanges)
      .Default(true);
}

void TcxShellOptions::NotifyOwner() {
  if (FOwner && FOwner->HandleAllocated()) SendMessage(FOwner->Handle(), SHM_OPTIONSCHANGED, 0, 0);
}

void TcxShellOptions::SetShowFolders(bool Value) {
  if (FShowFolders == Value) return;
  FShowFolders = Value;
  NotifyOwner();
}

void TcxShellOptions::SetShowNonFolders(bool Value) {
  if (FShowNonFolders == Value) return;
  FShowNonFolders = Value;
  NotifyOwner();
}

void TcxShellOptions::SetShowHidden(bool Value) {
  if (FShowHidden == Value) return;
  FShowHidden = Value;
  NotifyOwner();
}

void TcxShellOptions::SetShowToolTip(bool Value) {
  if (FShowToolTip == Value) return;
  FShowToolTip = Value;
  if (OnShowToolTipChanged) OnShowToolTipChanged(this);
}

void TcxShellOptions::Assign(TPersistent* Source) {
  auto* S = dynamic_cast<TcxShellOptions*>(Source);
  if (!S) {
    TPersistent::Assign(Source);
    return;
  }
  FContextMenus = S->FContextMenus;
  FShowFolders = S->FShowFolders;
  SetShowToolTip(S->FShowToolTip);
  FShowNonFolders = S->FShowNonFolders;
  FShowHidden = S->FShowHidden;
  FTrackShellChanges = S->FTrackShellChanges;
  NotifyOwner();
}

DWORD TcxShellOptions::GetEnumFlags() const {
  DWORD R = 0;
  if (FShowFolders) R |= SHCONTF_FOLDERS;
  if (FShowNonFolders) R |= SHCONTF_NONFOLDERS;
  if (FShowHidden) R |= SHCONTF_INCLUDEHIDDEN;
  return R;
}
