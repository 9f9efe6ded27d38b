#include <algorithm>

#include "platform/controls/ListView.h"
#include "platform/gdi/DC.h"
#include "platform/gdi/Objects.h"
#include "platform/rtl/Exceptions.h"
#include "platform/rtl/Lists.h"
#include "platform/rtl/SysUtils.h"
#include "platform/vcl/ComCtrlsViewsInternal.h"
#include "platform/vcl/ControlsInternal.h"

using namespace bx_vcl;
using namespace bx_vcl;

namespace {

constexpr DWORD kStyleMask = LVS_TYPEMASK | LVS_SINGLESEL | LVS_EDITLABELS | LVS_SHOWSELALWAYS | LVS_OWNERDATA |
                             LVS_NOCOLUMNHEADER | LVS_NOSORTHEADER;

[[noreturn]] void IndexError(int Index) { throw EListError("List index out of bounds (" + std::to_string(Index) + ")"); }

}  // namespace

// ---- TListColumn -------------------------------------------------------------------------------------

void TListColumn::PublishProperties(TPublisher<TListColumn>& P) {
  P.Property("Caption", [](const TListColumn& c) { return c.Caption(); },
             [](TListColumn& c, const String& v) { c.SetCaption(v); });
  P.Property("Width", [](const TListColumn& c) { return c.Width(); }, [](TListColumn& c, int v) { c.SetWidth(v); })
      .Default(50);
  P.Property("Alignment", &TListColumn::Alignment, &TListColumn::SetAlignment).Default(taLeftJustify);
  P.Property("AutoSize", &TListColumn::AutoSize, &TListColumn::SetAutoSize).Default(false);
  P.Property("MinWidth", &TListColumn::MinWidth, &TListColumn::SetMinWidth).Default(0);
}

TListColumn::TListColumn(TCollection* Collection) : TCollectionItem(Collection) {}

void TListColumn::SetCaption(const String& Value) {
  if (Value == FCaption) return;
  FCaption = Value;
  Changed(false);
}

int TListColumn::Width() const {
  auto* cols = dynamic_cast<TListColumns*>(Collection());
  TCustomListView* lv = cols ? cols->Owner() : nullptr;
  if (lv && lv->HandleAllocated() && lv->ViewStyle() == vsReport) {
    int w = int(SendMessage(lv->Handle(), LVM_GETCOLUMNWIDTH, WPARAM(Index()), 0));
    if (w > 0) return w;
  }
  return FWidth;
}

void TListColumn::SetWidth(int Value) {
  Value = std::max(Value, FMinWidth);
  FWidth = Value;
  Changed(false);
}

void TListColumn::SetAlignment(TAlignment Value) {
  if (Value == FAlignment) return;
  FAlignment = Value;
  Changed(false);
}

void TListColumn::SetAutoSize(bool Value) {
  FAutoSize = Value;
  Changed(false);
}

void TListColumn::Assign(TPersistent* Source) {
  auto* c = dynamic_cast<TListColumn*>(Source);
  if (!c) {
    TCollectionItem::Assign(Source);
    return;
  }
  FCaption = c->FCaption;
  FWidth = c->Width();
  FAlignment = c->FAlignment;
  FAutoSize = c->FAutoSize;
  FMinWidth = c->FMinWidth;
  FTag = c->FTag;
  Changed(false);
}

TListColumns::TListColumns(TCustomListView* AOwner) : TOwnedCollection(AOwner, TListColumn::StaticClass()) {}

TCustomListView* TListColumns::Owner() const { return static_cast<TCustomListView*>(TOwnedCollection::Owner()); }

void TListColumns::Update(TCollectionItem* Item) {
  TCustomListView* lv = Owner();
  if (Item) lv->UpdateColumn(Item->Index());
  else lv->UpdateColumns();
}

// ---- TListItem ---------------------------------------------------------------------------------------

TListItem::TListItem(TListItems* AOwner) : FOwner(AOwner), FSubItems(std::make_unique<TStringList>()) {
  static_cast<TStringList*>(FSubItems.get())->SetOnChange(TNotifyEvent(this, &TListItem::SubItemsChanged));
}

TListItem::~TListItem() {
  if (FDeleting || FScratchItem) return;
  FDeleting = true;
  FOwner->Unlink(this);
}

void TListItem::SubItemsChanged(TObject*) { Update(); }

TCustomListView* TListItem::ListView() const { return FOwner->Owner(); }

void TListItem::SetCaption(const String& Value) {
  if (Value == FCaption) return;
  FCaption = Value;
  // The window asks for the label again (and measures it anew).
  TCustomListView* lv = ListView();
  int i = FScratchItem ? -1 : Index();
  if (lv->HandleAllocated() && i >= 0) ListView_SetItemText(lv->Handle(), i, 0, LPSTR_TEXTCALLBACK);
  Update();
}

void TListItem::SetSubItems(TStrings* Value) {
  if (Value) FSubItems->Assign(*Value);
  else FSubItems->Clear();
}

void TListItem::SetImageIndex(int Value) {
  if (Value == FImageIndex) return;
  FImageIndex = Value;
  Update();
}

void TListItem::SetStateIndex(int Value) {
  FStateIndex = Value;
  UINT state = INDEXTOSTATEIMAGEMASK(UINT(std::clamp(Value, 0, 15)));
  FSavedState = (FSavedState & ~LVIS_STATEIMAGEMASK) | state;
  TCustomListView* lv = ListView();
  int i = Index();
  if (lv->HandleAllocated() && i >= 0) ListView_SetItemState(lv->Handle(), i, state, LVIS_STATEIMAGEMASK);
}

void TListItem::SetOverlayIndex(int Value) {
  if (Value == FOverlayIndex) return;
  FOverlayIndex = Value;
  Update();
}

void TListItem::SetIndent(int Value) {
  FIndent = std::max(0, Value);
  TCustomListView* lv = ListView();
  int i = Index();
  if (lv->HandleAllocated() && i >= 0 && !lv->OwnerData()) {
    LVITEM item;
    item.mask = LVIF_INDENT;
    item.iItem = i;
    item.iIndent = FIndent;
    ListView_SetItem(lv->Handle(), &item);
  }
}

int TListItem::Index() const {
  if (this == FOwner->FScratch.get()) return FIndex;
  return FOwner->IndexOf(this);
}

bool TListItem::GetState(UINT Which) const {
  TCustomListView* lv = ListView();
  int i = Index();
  if (lv->HandleAllocated() && i >= 0) return ListView_GetItemState(lv->Handle(), i, Which) != 0;
  return (FSavedState & Which) != 0;
}

void TListItem::SetState(UINT Which, bool Value) {
  TCustomListView* lv = ListView();
  int i = Index();
  if (lv->HandleAllocated() && i >= 0) {
    ListView_SetItemState(lv->Handle(), i, Value ? Which : 0, Which);
    return;
  }
  if (Value && (Which & LVIS_SELECTED) && !lv->MultiSelect())
    for (TListItem* other : FOwner->FItems) other->FSavedState &= ~UINT(LVIS_SELECTED);
  if (Value && (Which & LVIS_FOCUSED))
    for (TListItem* other : FOwner->FItems) other->FSavedState &= ~UINT(LVIS_FOCUSED);
  FSavedState = Value ? (FSavedState | Which) : (FSavedState & ~Which);
}

TRect TListItem::DisplayRect(TDisplayCode Code) const {
  TCustomListView* lv = ListView();
  int i = Index();
  RECT r{};
  static const int codes[] = {LVIR_BOUNDS, LVIR_ICON, LVIR_LABEL, LVIR_SELECTBOUNDS};
  if (lv->HandleAllocated() && i >= 0 && ListView_GetItemRect(lv->Handle(), i, &r, codes[Code])) return r;
  return TRect{};
}

void TListItem::MakeVisible(bool PartialOK) {
  TCustomListView* lv = ListView();
  int i = Index();
  if (lv->HandleAllocated() && i >= 0) ListView_EnsureVisible(lv->Handle(), i, PartialOK);
}

bool TListItem::EditCaption() {
  TCustomListView* lv = ListView();
  lv->HandleNeeded();
  int i = Index();
  return i >= 0 && SendMessage(lv->Handle(), LVM_EDITLABEL, WPARAM(i), 0) != 0;
}

void TListItem::CancelEdit() {
  TCustomListView* lv = ListView();
  if (lv->HandleAllocated()) SendMessage(lv->Handle(), LVM_CANCELEDITLABEL, 0, 0);
}

void TListItem::Update() {
  TCustomListView* lv = ListView();
  if (!lv->HandleAllocated() || this == FOwner->FScratch.get()) return;
  TRect r = DisplayRect(drBounds);
  if (lv->ViewStyle() == vsReport) {
    RECT client;
    GetClientRect(lv->Handle(), &client);
    r.left = 0;
    r.right = client.right;
  }
  RECT rr = r;
  InvalidateRect(lv->Handle(), &rr, TRUE);
}

void TListItem::Delete() {
  int i = Index();
  if (i >= 0 && this != FOwner->FScratch.get()) FOwner->Delete(i);
}

void TListItem::Assign(TPersistent* Source) {
  auto* i = dynamic_cast<TListItem*>(Source);
  if (!i) {
    TPersistent::Assign(Source);
    return;
  }
  FCaption = i->FCaption;
  FSubItems->Assign(*i->FSubItems);
  FData = i->FData;
  FImageIndex = i->FImageIndex;
  FOverlayIndex = i->FOverlayIndex;
  FIndent = i->FIndent;
  if (i->FStateIndex >= 0) SetStateIndex(i->FStateIndex);
  Update();
}

// ---- TListItems --------------------------------------------------------------------------------------

TListItems::TListItems(TCustomListView* AOwner) : FOwner(AOwner), FScratch(std::make_unique<TListItem>(this)) {
  FScratch->FScratchItem = true;
}

TListItems::~TListItems() {
  for (TListItem* i : FItems) {
    i->FDeleting = true;
    delete i;
  }
  FItems.clear();
}

void TListItems::Unlink(TListItem* Item) {
  FOwner->Delete(Item);
  auto it = std::find(FItems.begin(), FItems.end(), Item);
  if (it == FItems.end()) return;
  int index = int(it - FItems.begin());
  if (FOwner->HandleAllocated()) ListView_DeleteItem(FOwner->Handle(), index);  // quiet: the item is going
  FItems.erase(FItems.begin() + index);
  FLive.erase(Item);
}

int TListItems::Count() const { return FOwner->OwnerData() ? FVirtualCount : int(FItems.size()); }

void TListItems::SetCount(int Value) {
  if (!FOwner->OwnerData()) return;
  FVirtualCount = std::max(0, Value);
  if (FOwner->HandleAllocated()) SendMessage(FOwner->Handle(), LVM_SETITEMCOUNT, WPARAM(FVirtualCount), 0);
}

TListItem* TListItems::Item(int Index) const {
  TListItem* i = FOwner->ItemOf(Index);
  if (!i) IndexError(Index);
  return i;
}

int TListItems::IndexOf(const TListItem* Value) const {
  if (!Value) return -1;
  if (Value == FScratch.get()) return Value->FIndex;
  int hint = Value->FIndexHint;
  if (hint >= 0 && hint < int(FItems.size()) && FItems[size_t(hint)] == Value) return hint;
  auto it = std::find(FItems.begin(), FItems.end(), Value);
  if (it == FItems.end()) return -1;
  Value->FIndexHint = int(it - FItems.begin());
  return Value->FIndexHint;
}

TListItem* TListItems::Add() { return Insert(int(FItems.size())); }

TListItem* TListItems::AddItem(TListItem* Item, int Index) {
  TListItem* n = Insert(Index < 0 ? int(FItems.size()) : Index);
  if (Item) n->Assign(Item);
  return n;
}

TListItem* TListItems::Insert(int Index) {
  if (FOwner->OwnerData()) throw EInvalidOperation("A virtual list view holds no items of its own");
  Index = std::clamp(Index, 0, int(FItems.size()));
  TListItem* item = new TListItem(this);
  FItems.insert(FItems.begin() + Index, item);
  item->FIndexHint = Index;
  FLive.insert(item);
  if (FOwner->HandleAllocated()) InsertNative(Index);
  FOwner->InsertItem(item);
  return item;
}

void TListItems::InsertNative(int Index) {
  TListItem* item = FItems[size_t(Index)];
  LVITEM lv;
  lv.mask = LVIF_TEXT | LVIF_IMAGE | LVIF_PARAM | LVIF_STATE | LVIF_INDENT;
  lv.iItem = Index;
  lv.pszText = LPSTR_TEXTCALLBACK;
  lv.iImage = I_IMAGECALLBACK;
  lv.lParam = reinterpret_cast<LPARAM>(item);
  lv.state = item->FSavedState & (LVIS_SELECTED | LVIS_FOCUSED | LVIS_CUT | LVIS_STATEIMAGEMASK);
  lv.stateMask = lv.state;
  lv.iIndent = item->FIndent;
  ListView_InsertItem(FOwner->Handle(), &lv);
}

void TListItems::Delete(int Index) {
  if (FOwner->OwnerData()) return;
  if (Index < 0 || Index >= int(FItems.size())) IndexError(Index);
  if (FOwner->HandleAllocated()) {
    // The list tells of the item it drops (LVN_DELETEITEM): it goes then.
    ListView_DeleteItem(FOwner->Handle(), Index);
    return;
  }
  Release(FItems[size_t(Index)]);
}

void TListItems::Release(TListItem* Item) {
  Item->FDeleting = true;
  FOwner->Delete(Item);
  auto it = std::find(FItems.begin(), FItems.end(), Item);
  if (it != FItems.end()) FItems.erase(it);
  FLive.erase(Item);
  delete Item;
}

void TListItems::Clear() {
  if (FOwner->OwnerData()) {
    SetCount(0);
    return;
  }
  TFlagScope clearing(FClearing);
  // Every item is told goodbye first, in order; then they go at once.
  std::vector<TListItem*> items = FItems;
  for (TListItem* i : items) {
    i->FDeleting = true;
    FOwner->Delete(i);
  }
  if (FOwner->HandleAllocated()) ListView_DeleteAllItems(FOwner->Handle());
  for (TListItem* i : items) {
    auto it = std::find(FItems.begin(), FItems.end(), i);
    if (it != FItems.end()) FItems.erase(it);
    FLive.erase(i);
    delete i;  // FDeleting: quietly
  }
}

void TListItems::Assign(TPersistent* Source) {
  auto* other = dynamic_cast<TListItems*>(Source);
  if (!other) {
    TPersistent::Assign(Source);
    return;
  }
  BeginUpdate();
  Clear();
  for (int i = 0; i < other->Count(); ++i) Add()->Assign(other->Item(i));
  EndUpdate();
}

void TListItems::BeginUpdate() {
  if (FUpdateCount++ == 0 && FOwner->HandleAllocated()) SendMessage(FOwner->Handle(), WM_SETREDRAW, FALSE, 0);
}

void TListItems::EndUpdate() {
  if (FUpdateCount <= 0 || --FUpdateCount > 0 || !FOwner->HandleAllocated()) return;
  SendMessage(FOwner->Handle(), WM_SETREDRAW, TRUE, 0);
  FOwner->Invalidate();
}

// ---- TCustomListView ---------------------------------------------------------------------------------

void TCustomListView::PublishProperties(TPublisher<TCustomListView>& P) {
  P.Property("Columns", [](const TCustomListView& l) { return l.Columns(); },
             [](TCustomListView& l, TListColumns* v) { l.SetColumns(v); });
  P.Property("ViewStyle", &TCustomListView::ViewStyle, &TCustomListView::SetViewStyle).Default(vsIcon);
  P.Property("OwnerData", &TCustomListView::OwnerData, &TCustomListView::SetOwnerData).Default(false);
  P.Property("MultiSelect", &TCustomListView::MultiSelect, &TCustomListView::SetMultiSelect).Default(false);
  P.Property("ReadOnly", &TCustomListView::ReadOnly, &TCustomListView::SetReadOnly).Default(false);
  P.Property("HideSelection", &TCustomListView::HideSelection, &TCustomListView::SetHideSelection).Default(true);
  P.Property("RowSelect", &TCustomListView::RowSelect, &TCustomListView::SetRowSelect).Default(false);
  P.Property("GridLines", &TCustomListView::GridLines, &TCustomListView::SetGridLines).Default(false);
  P.Property("ShowColumnHeaders", &TCustomListView::ShowColumnHeaders, &TCustomListView::SetShowColumnHeaders)
      .Default(true);
  P.Property("ColumnClick", &TCustomListView::ColumnClick, &TCustomListView::SetColumnClick).Default(true);
  P.Property("BorderStyle", &TCustomListView::BorderStyle, &TCustomListView::SetBorderStyle).Default(bsSingle);
  P.Property("SortType", &TCustomListView::SortType, &TCustomListView::SetSortType).Default(stNone);
  P.Property("LargeImages", &TCustomListView::LargeImages, &TCustomListView::SetLargeImages);
  P.Property("SmallImages", &TCustomListView::SmallImages, &TCustomListView::SetSmallImages);
  P.Property("StateImages", &TCustomListView::StateImages, &TCustomListView::SetStateImages);
  P.Property("OnChange", [](const TCustomListView& l) { return l.OnChange; },
             [](TCustomListView& l, TLVChangeEvent v) { l.OnChange = v; });
  P.Property("OnSelectItem", [](const TCustomListView& l) { return l.OnSelectItem; },
             [](TCustomListView& l, TLVSelectItemEvent v) { l.OnSelectItem = v; });
  P.Property("OnColumnClick", [](const TCustomListView& l) { return l.OnColumnClick; },
             [](TCustomListView& l, TLVColumnClickEvent v) { l.OnColumnClick = v; });
  P.Property("OnCompare", [](const TCustomListView& l) { return l.OnCompare; },
             [](TCustomListView& l, TLVCompareEvent v) { l.OnCompare = v; });
  P.Property("OnDeletion", [](const TCustomListView& l) { return l.OnDeletion; },
             [](TCustomListView& l, TLVDeletedEvent v) { l.OnDeletion = v; });
  P.Property("OnEditing", [](const TCustomListView& l) { return l.OnEditing; },
             [](TCustomListView& l, TLVEditingEvent v) { l.OnEditing = v; });
  P.Property("OnEdited", [](const TCustomListView& l) { return l.OnEdited; },
             [](TCustomListView& l, TLVEditedEvent v) { l.OnEdited = v; });
  P.Property("OnData", [](const TCustomListView& l) { return l.OnData; },
             [](TCustomListView& l, TLVOwnerDataEvent v) { l.OnData = v; });
  P.Property("OnDataHint", [](const TCustomListView& l) { return l.OnDataHint; },
             [](TCustomListView& l, TLVOwnerDataHintEvent v) { l.OnDataHint = v; });
}

TCustomListView::TCustomListView(TComponent* AOwner)
    : TWinControl(AOwner),
      FListItems(std::make_unique<TListItems>(this)),
      FListColumns(std::make_unique<TListColumns>(this)),
      FCanvas(std::make_unique<TControlCanvas>()),
      FLargeLink(std::make_unique<TChangeLink>()),
      FSmallLink(std::make_unique<TChangeLink>()),
      FStateLink(std::make_unique<TChangeLink>()) {
  FCanvas->SetControl(this);
  for (TChangeLink* l : {FLargeLink.get(), FSmallLink.get(), FStateLink.get()})
    l->OnChange = TNotifyEvent(this, &TCustomListView::ImageListChange);
  FControlStyle = TControlStyle{csCaptureMouse, csClickEvents, csDoubleClicks};
  FWidth = 250;
  FHeight = 150;
  FTabStop = true;
  FParentColor = false;
  FColor = clWindow;
}

TCustomListView::~TCustomListView() {
  // Every item is told goodbye (OnDeletion frees what the items point to) while this is still a
  // list view.
  if (!FOwnerData) FListItems->Clear();
  SetLargeImages(nullptr);
  SetSmallImages(nullptr);
  SetStateImages(nullptr);
  FCanvas->FreeHandle();
}

namespace {
DWORD ListStyle(TViewStyle v) {
  static const DWORD styles[] = {LVS_ICON, LVS_SMALLICON, LVS_LIST, LVS_REPORT};
  return styles[v];
}
}  // namespace

void TCustomListView::CreateParams(TCreateParams& P) {
  TWinControl::CreateParams(P);
  InitCommonControls();
  CreateSubClass(P, WC_LISTVIEW);
  P.Style |= ListStyle(FViewStyle) | LVS_SHAREIMAGELISTS;
  if (!FMultiSelect) P.Style |= LVS_SINGLESEL;
  if (!FReadOnly) P.Style |= LVS_EDITLABELS;
  if (!FHideSelection) P.Style |= LVS_SHOWSELALWAYS;
  if (FOwnerData) P.Style |= LVS_OWNERDATA;
  if (!FShowColumnHeaders) P.Style |= LVS_NOCOLUMNHEADER;
  if (!FColumnClick) P.Style |= LVS_NOSORTHEADER;
  if (FBorderStyle == bsSingle) P.Style |= WS_BORDER;
}

void TCustomListView::UpdateStyle() {
  if (!HandleAllocated()) return;
  TCreateParams p;
  CreateParams(p);
  DWORD s = DWORD(GetWindowLongPtr(Handle(), GWL_STYLE));
  DWORD want = (s & ~kStyleMask) | (p.Style & kStyleMask);
  if (want != s) SetWindowLongPtr(Handle(), GWL_STYLE, LONG_PTR(want));
  DWORD ex = (FRowSelect ? LVS_EX_FULLROWSELECT : 0) | (FGridLines ? LVS_EX_GRIDLINES : 0) |
             (FShowInfoTips ? LVS_EX_INFOTIP : 0);
  SendMessage(Handle(), LVM_SETEXTENDEDLISTVIEWSTYLE, LVS_EX_FULLROWSELECT | LVS_EX_GRIDLINES | LVS_EX_INFOTIP, LPARAM(ex));
}

void TCustomListView::UpdateColumn(int Index) {
  if (!HandleAllocated() || Index < 0 || Index >= FListColumns->Count()) return;
  LVCOLUMN probe;
  if (!SendMessage(Handle(), LVM_GETCOLUMN, WPARAM(Index), reinterpret_cast<LPARAM>(&probe))) {
    UpdateColumns();  // a column the window does not have yet
    return;
  }
  SendColumn(Index, LVM_SETCOLUMN);
}

void TCustomListView::UpdateColumns() {
  if (!HandleAllocated()) return;
  while (SendMessage(Handle(), LVM_DELETECOLUMN, 0, 0)) {
  }
  for (int i = 0; i < FListColumns->Count(); ++i) SendColumn(i, LVM_INSERTCOLUMN);
}

void TCustomListView::SendColumn(int Index, UINT Msg) {
  TListColumn* c = FListColumns->Items(Index);
  LVCOLUMN lc;
  lc.mask = LVCF_TEXT | LVCF_FMT | LVCF_WIDTH;
  lc.pszText = const_cast<char*>(c->FCaption.c_str());
  lc.fmt = c->FAlignment == taRightJustify ? LVCFMT_RIGHT : c->FAlignment == taCenter ? LVCFMT_CENTER : LVCFMT_LEFT;
  lc.cx = c->FWidth;
  SendMessage(Handle(), Msg, WPARAM(Index), reinterpret_cast<LPARAM>(&lc));
  if (c->FAutoSize) SendMessage(Handle(), LVM_SETCOLUMNWIDTH, WPARAM(Index), MAKELPARAM(LVSCW_AUTOSIZE_USEHEADER, 0));
}

void TCustomListView::CreateWnd() {
  TFlagScope quiet(FCreatingWnd);
  TWinControl::CreateWnd();
  SendMessage(Handle(), WM_SETFONT, reinterpret_cast<WPARAM>(Font()->Handle()), 0);
  UpdateStyle();
  if (FLargeImages) ListView_SetImageList(Handle(), FLargeImages->Handle(), LVSIL_NORMAL);
  if (FSmallImages) ListView_SetImageList(Handle(), FSmallImages->Handle(), LVSIL_SMALL);
  if (FStateImages) ListView_SetImageList(Handle(), FStateImages->Handle(), LVSIL_STATE);
  UpdateColumns();
  if (FOwnerData) SendMessage(Handle(), LVM_SETITEMCOUNT, WPARAM(FListItems->FVirtualCount), 0);
  else
    for (int i = 0; i < int(FListItems->FItems.size()); ++i) FListItems->InsertNative(i);
}

void TCustomListView::DestroyWnd() { TWinControl::DestroyWnd(); }

void TCustomListView::SetItems(TListItems* Value) { FListItems->Assign(Value); }
void TCustomListView::SetColumns(TListColumns* Value) {
  if (Value) FListColumns->Assign(Value);
}

void TCustomListView::SetViewStyle(TViewStyle Value) {
  if (Value == FViewStyle) return;
  FViewStyle = Value;
  UpdateStyle();
}

void TCustomListView::SetOwnerData(bool Value) {
  if (Value == FOwnerData) return;
  if (!FOwnerData) FListItems->Clear();
  if (HandleAllocated()) {
    TFlagScope clearing(FListItems->FClearing);
    ListView_DeleteAllItems(Handle());
  }
  FOwnerData = Value;
  FListItems->FVirtualCount = 0;
  UpdateStyle();
}

void TCustomListView::SetMultiSelect(bool Value) {
  FMultiSelect = Value;
  UpdateStyle();
}
void TCustomListView::SetReadOnly(bool Value) {
  FReadOnly = Value;
  UpdateStyle();
}
void TCustomListView::SetHideSelection(bool Value) {
  FHideSelection = Value;
  UpdateStyle();
}
void TCustomListView::SetRowSelect(bool Value) {
  FRowSelect = Value;
  UpdateStyle();
}
void TCustomListView::SetGridLines(bool Value) {
  FGridLines = Value;
  UpdateStyle();
}
void TCustomListView::SetShowColumnHeaders(bool Value) {
  FShowColumnHeaders = Value;
  UpdateStyle();
}
void TCustomListView::SetColumnClick(bool Value) {
  FColumnClick = Value;
  UpdateStyle();
}
void TCustomListView::SetShowInfoTips(bool Value) {
  FShowInfoTips = Value;
  UpdateStyle();
}
void TCustomListView::SetBorderStyle(TBorderStyle Value) {
  if (Value == FBorderStyle) return;
  FBorderStyle = Value;
  RecreateWnd();
}
void TCustomListView::SetSortType(TSortType Value) {
  if (Value == FSortType) return;
  FSortType = Value;
  if (Value != stNone) AlphaSort();
}

void TCustomListView::SetImageList(TCustomImageList*& Slot, TCustomImageList* Value, TChangeLink* Link, WPARAM Which) {
  if (!SwapImageList(this, Slot, Value, Link)) return;
  if (HandleAllocated()) ListView_SetImageList(Handle(), Slot ? Slot->Handle() : nullptr, Which);
}

void TCustomListView::SetLargeImages(TCustomImageList* Value) { SetImageList(FLargeImages, Value, FLargeLink.get(), LVSIL_NORMAL); }
void TCustomListView::SetSmallImages(TCustomImageList* Value) { SetImageList(FSmallImages, Value, FSmallLink.get(), LVSIL_SMALL); }
void TCustomListView::SetStateImages(TCustomImageList* Value) { SetImageList(FStateImages, Value, FStateLink.get(), LVSIL_STATE); }

void TCustomListView::ImageListChange(TObject* Sender) {
  if (!HandleAllocated()) return;
  // A new image size lays the items out again.
  if (Sender == FLargeImages) ListView_SetImageList(Handle(), FLargeImages->Handle(), LVSIL_NORMAL);
  if (Sender == FSmallImages) ListView_SetImageList(Handle(), FSmallImages->Handle(), LVSIL_SMALL);
  if (Sender == FStateImages) ListView_SetImageList(Handle(), FStateImages->Handle(), LVSIL_STATE);
  Invalidate();
}

void TCustomListView::Notification(TComponent* AComponent, TOperation Operation) {
  TWinControl::Notification(AComponent, Operation);
  if (Operation != opRemove) return;
  // A list that goes has let go of our links already: only forget it.
  auto forget = [&](TCustomImageList*& slot, WPARAM which) {
    if (AComponent != slot) return;
    slot = nullptr;
    if (HandleAllocated()) ListView_SetImageList(Handle(), nullptr, which);
  };
  forget(FLargeImages, LVSIL_NORMAL);
  forget(FSmallImages, LVSIL_SMALL);
  forget(FStateImages, LVSIL_STATE);
}

TListItem* TCustomListView::ItemOf(int Index) const {
  if (Index < 0) return nullptr;
  if (!FOwnerData) return Index < int(FListItems->FItems.size()) ? FListItems->FItems[size_t(Index)] : nullptr;
  if (Index >= FListItems->FVirtualCount) return nullptr;
  TListItem* s = FListItems->FScratch.get();
  // Asked again while the row is being filled (a state the handler set tells its change): the
  // item as far as it is.
  if (FFetching == Index && s->FIndex == Index) return s;
  s->FCaption.clear();
  s->FSubItems->Clear();
  s->FData = nullptr;
  s->FImageIndex = s->FOverlayIndex = s->FStateIndex = -1;
  s->FIndent = 0;
  s->FIndex = Index;
  auto* self = const_cast<TCustomListView*>(this);
  int outer = FFetching;
  self->FFetching = Index;
  try {
    self->OwnerDataFetch(s);
  } catch (...) {
    self->FFetching = outer;
    throw;
  }
  self->FFetching = outer;
  return s;
}

TListItem* TCustomListView::ItemFromParam(LPARAM Param) const {
  auto* item = reinterpret_cast<const TListItem*>(Param);
  return item && FListItems->FLive.count(item) ? const_cast<TListItem*>(item) : nullptr;
}

bool TCustomListView::OwnerDataFetch(TListItem* Item) {
  if (!OnData) return false;
  OnData(this, Item);
  return true;
}

int TCustomListView::OwnerDataFind(TItemFind Find, const String& FindString, const TPoint& FindPosition, void* FindData,
                                   int StartIndex, TSearchDirection Direction, bool Wrap) {
  int index = -1;
  OnDataFind(this, Find, FindString, FindPosition, FindData, StartIndex, Direction, Wrap, index);
  return index;
}

bool TCustomListView::CanChange(TListItem* Item, TItemChange Change) {
  bool allow = true;
  OnChanging(this, Item, Change, allow);
  return allow;
}

void TCustomListView::Change(TListItem* Item, TItemChange Change) { OnChange(this, Item, Change); }

bool TCustomListView::CanEdit(TListItem* Item) {
  if (FReadOnly) return false;
  bool allow = true;
  OnEditing(this, Item, allow);
  return allow;
}

void TCustomListView::Edit(TListItem* Item, String& S, bool Accepted) {
  if (!Accepted) return;
  OnEdited(this, Item, S);
  if (Item != FListItems->FScratch.get()) Item->SetCaption(S);
}

void TCustomListView::Delete(TListItem* Item) { OnDeletion(this, Item); }

String TCustomListView::GetInfoTip(TListItem* Item) {
  String tip;
  OnInfoTip(this, Item, tip);
  return tip;
}

bool TCustomListView::IsCustomDrawn(int Target, int) const {
  // Target 0: the control; 1: the items; 2: the subitems.
  if (Target == 0) return bool(OnCustomDraw);
  if (Target == 1) return OnCustomDrawItem || OnCustomDrawSubItem;
  return bool(OnCustomDrawSubItem);
}

bool TCustomListView::CustomDraw(const TRect& ARect, int) {
  bool defaultDraw = true;
  OnCustomDraw(this, ARect, defaultDraw);
  return defaultDraw;
}

bool TCustomListView::CustomDrawItem(TListItem* Item, TCustomDrawState State, int) {
  bool defaultDraw = true;
  OnCustomDrawItem(this, Item, State, defaultDraw);
  return defaultDraw;
}

bool TCustomListView::CustomDrawSubItem(TListItem* Item, int SubItem, TCustomDrawState State, int) {
  bool defaultDraw = true;
  OnCustomDrawSubItem(this, Item, SubItem, State, defaultDraw);
  return defaultDraw;
}

TListItem* TCustomListView::Selected() const {
  if (!HandleAllocated()) {
    for (TListItem* i : FListItems->FItems)
      if (i->FSavedState & LVIS_SELECTED) return i;
    return nullptr;
  }
  return ItemOf(ListView_GetNextItem(const_cast<TCustomListView*>(this)->Handle(), -1, LVNI_SELECTED));
}

void TCustomListView::SetSelected(TListItem* Value) {
  ClearSelection();
  if (Value) Value->SetSelected(true);
}

TListItem* TCustomListView::ItemFocused() const {
  if (!HandleAllocated()) {
    for (TListItem* i : FListItems->FItems)
      if (i->FSavedState & LVIS_FOCUSED) return i;
    return nullptr;
  }
  return ItemOf(ListView_GetNextItem(const_cast<TCustomListView*>(this)->Handle(), -1, LVNI_FOCUSED));
}

void TCustomListView::SetItemFocused(TListItem* Value) {
  if (Value) Value->SetFocused(true);
  else if (TListItem* f = ItemFocused()) f->SetFocused(false);
}

int TCustomListView::ItemIndex() const {
  if (HandleAllocated()) return ListView_GetNextItem(const_cast<TCustomListView*>(this)->Handle(), -1, LVNI_SELECTED);
  TListItem* s = Selected();
  return s ? s->Index() : -1;
}

void TCustomListView::SetItemIndex(int Value) { SetSelected(Value >= 0 ? ItemOf(Value) : nullptr); }

int TCustomListView::SelCount() const {
  if (HandleAllocated()) return int(ListView_GetSelectedCount(const_cast<TCustomListView*>(this)->Handle()));
  int n = 0;
  for (TListItem* i : FListItems->FItems) n += (i->FSavedState & LVIS_SELECTED) ? 1 : 0;
  return n;
}

void TCustomListView::SelectAll() {
  if (!FMultiSelect) return;
  if (HandleAllocated()) ListView_SetItemState(Handle(), -1, LVIS_SELECTED, LVIS_SELECTED);
  else
    for (TListItem* i : FListItems->FItems) i->FSavedState |= LVIS_SELECTED;
}

void TCustomListView::ClearSelection() {
  if (HandleAllocated()) ListView_SetItemState(Handle(), -1, 0, LVIS_SELECTED);
  else
    for (TListItem* i : FListItems->FItems) i->FSavedState &= ~UINT(LVIS_SELECTED);
}

TListItem* TCustomListView::GetNextItem(TListItem* StartItem, TSearchDirection Direction, TItemStates States) const {
  if (!HandleAllocated()) return nullptr;
  LPARAM flags = 0;
  if (States.Contains(isCut)) flags |= LVNI_CUT;
  if (States.Contains(isDropHilited)) flags |= LVNI_DROPHILITED;
  if (States.Contains(isFocused)) flags |= LVNI_FOCUSED;
  if (States.Contains(isSelected)) flags |= LVNI_SELECTED;
  static const LPARAM dirs[] = {LVNI_TOLEFT, LVNI_TORIGHT, LVNI_ABOVE, LVNI_BELOW, LVNI_ALL};
  flags |= dirs[Direction];
  int start = StartItem ? StartItem->Index() : -1;
  return ItemOf(ListView_GetNextItem(const_cast<TCustomListView*>(this)->Handle(), start, flags));
}

TListItem* TCustomListView::TopItem() const {
  if (!HandleAllocated()) return ItemOf(0);
  return ItemOf(ListView_GetTopIndex(const_cast<TCustomListView*>(this)->Handle()));
}

int TCustomListView::VisibleRowCount() const {
  if (!HandleAllocated()) return 0;
  return int(SendMessage(const_cast<TCustomListView*>(this)->Handle(), LVM_GETCOUNTPERPAGE, 0, 0));
}

TListItem* TCustomListView::GetItemAt(int X, int Y) const {
  if (!HandleAllocated()) return nullptr;
  LVHITTESTINFO ht;
  ht.pt = POINT{X, Y};
  int i = ListView_HitTest(const_cast<TCustomListView*>(this)->Handle(), &ht);
  return (ht.flags & LVHT_ONITEM) ? ItemOf(i) : nullptr;
}

THitTests TCustomListView::GetHitTestInfoAt(int X, int Y) const {
  THitTests r;
  if (!HandleAllocated()) return r;
  LVHITTESTINFO ht;
  ht.pt = POINT{X, Y};
  ListView_HitTest(const_cast<TCustomListView*>(this)->Handle(), &ht);
  UINT f = ht.flags;
  // LVHT_ABOVE shares its bit with LVHT_ONITEMSTATEICON: an item was hit or the point is above.
  bool onItem = ht.iItem >= 0;
  if (f & LVHT_NOWHERE) r.Include(htNowhere);
  if (onItem) {
    r.Include(htOnItem);
    if (f & LVHT_ONITEMICON) r.Include(htOnIcon);
    if (f & LVHT_ONITEMLABEL) r.Include(htOnLabel);
    if (f & LVHT_ONITEMSTATEICON) r.Include(htOnStateIcon);
  } else {
    if (f & LVHT_ABOVE) r.Include(htAbove);
    if (f & LVHT_BELOW) r.Include(htBelow);
    if (f & LVHT_TOLEFT) r.Include(htToLeft);
    if (f & LVHT_TORIGHT) r.Include(htToRight);
  }
  return r;
}

TListItem* TCustomListView::FindCaption(int StartIndex, const String& Value, bool Partial, bool Inclusive, bool Wrap) const {
  int start = Inclusive ? StartIndex - 1 : StartIndex;
  if (FOwnerData) {
    int i = const_cast<TCustomListView*>(this)->OwnerDataFind(Partial ? ifPartialString : ifExactString, Value, TPoint{},
                                                              nullptr, start + 1, sdAll, Wrap);
    return ItemOf(i);
  }
  const auto& items = FListItems->FItems;
  int n = int(items.size());
  auto fits = [&](int i) {
    const String& c = items[size_t(i)]->Caption();
    return Partial ? AnsiCompareText(c.substr(0, std::min(c.size(), Value.size())), Value) == 0
                   : AnsiCompareText(c, Value) == 0;
  };
  for (int i = std::max(0, start + 1); i < n; ++i)
    if (fits(i)) return items[size_t(i)];
  if (Wrap)
    for (int i = 0; i <= start && i < n; ++i)
      if (fits(i)) return items[size_t(i)];
  return nullptr;
}

TListItem* TCustomListView::FindData(int StartIndex, void* Value, bool Inclusive, bool Wrap) const {
  int start = Inclusive ? StartIndex - 1 : StartIndex;
  if (FOwnerData) {
    int i = const_cast<TCustomListView*>(this)->OwnerDataFind(ifData, String(), TPoint{}, Value, start + 1, sdAll, Wrap);
    return ItemOf(i);
  }
  const auto& items = FListItems->FItems;
  int n = int(items.size());
  for (int i = std::max(0, start + 1); i < n; ++i)
    if (items[size_t(i)]->Data() == Value) return items[size_t(i)];
  if (Wrap)
    for (int i = 0; i <= start && i < n; ++i)
      if (items[size_t(i)]->Data() == Value) return items[size_t(i)];
  return nullptr;
}

void TCustomListView::Scroll(int DX, int DY) {
  if (HandleAllocated()) SendMessage(Handle(), LVM_SCROLL, WPARAM(intptr_t(DX)), LPARAM(DY));
}

bool TCustomListView::IsEditing() const { return EditHandle() != nullptr; }

HWND TCustomListView::EditHandle() const {
  if (!HandleAllocated()) return nullptr;
  return reinterpret_cast<HWND>(SendMessage(const_cast<TCustomListView*>(this)->Handle(), LVM_GETEDITCONTROL, 0, 0));
}

int TCustomListView::CompareItems(TListItem* A, TListItem* B, int Data) {
  if (OnCompare) {
    int c = 0;
    OnCompare(this, A, B, Data, c);
    return c;
  }
  if (FSortType == stData) return A->Data() < B->Data() ? -1 : A->Data() > B->Data() ? 1 : 0;
  return AnsiCompareText(A->Caption(), B->Caption());
}

namespace {
struct TSortContext {
  TCustomListView* View;
  std::function<int(TListItem*, TListItem*)> Compare;
};
int SortThunk(LPARAM a, LPARAM b, LPARAM context) {
  auto* c = reinterpret_cast<TSortContext*>(context);
  return c->Compare(reinterpret_cast<TListItem*>(a), reinterpret_cast<TListItem*>(b));
}
}  // namespace

bool TCustomListView::AlphaSort() {
  if (FOwnerData) return false;
  return CustomSort(nullptr, 0);
}

bool TCustomListView::CustomSort(TLVCompareProc SortProc, LPARAM Data) {
  if (FOwnerData) return false;
  TSortContext ctx{this, {}};
  if (SortProc)
    ctx.Compare = [SortProc, Data](TListItem* a, TListItem* b) { return SortProc(LPARAM(a), LPARAM(b), Data); };
  else
    ctx.Compare = [this, Data](TListItem* a, TListItem* b) { return CompareItems(a, b, int(Data)); };
  auto& items = FListItems->FItems;
  if (!HandleAllocated()) {
    std::stable_sort(items.begin(), items.end(), [&](TListItem* a, TListItem* b) { return ctx.Compare(a, b) < 0; });
    return true;
  }
  SendMessage(Handle(), LVM_SORTITEMS, WPARAM(&ctx), reinterpret_cast<LPARAM>(&SortThunk));
  SyncOrder();
  return true;
}

void TCustomListView::SyncOrder() {
  auto& items = FListItems->FItems;
  int n = ListView_GetItemCount(Handle());
  std::vector<TListItem*> order;
  order.reserve(size_t(n));
  for (int i = 0; i < n; ++i) {
    LVITEM lv;
    lv.mask = LVIF_PARAM;
    lv.iItem = i;
    if (ListView_GetItem(Handle(), &lv))
      if (TListItem* item = ItemFromParam(lv.lParam)) order.push_back(item);
  }
  if (order.size() == items.size()) items = std::move(order);
}

void TCustomListView::Arrange() {
  if (HandleAllocated()) SendMessage(Handle(), LVM_ARRANGE, LVA_DEFAULT, 0);
}

void TCustomListView::UpdateItems(int, int) {
  if (HandleAllocated()) Invalidate();
}

void TCustomListView::CNNotify(TMessage& M) {
  auto* hdr = reinterpret_cast<NMHDR*>(M.LParam);
  if (!hdr) return;
  M.Result = 0;
  auto itemFor = [&](int index, LPARAM param) -> TListItem* {
    // A plain list's items are known by their lParam only (an item someone else put in the
    // window is none of ours).
    return FOwnerData ? ItemOf(index) : ItemFromParam(param);
  };
  switch (hdr->code) {
    case LVN_GETDISPINFO: {
      auto* di = reinterpret_cast<NMLVDISPINFO*>(hdr);
      TListItem* item = itemFor(di->item.iItem, di->item.lParam);
      if (!item || item->FDeleting) return;
      if (di->item.mask & LVIF_TEXT) {
        int sub = di->item.iSubItem;
        String text = sub == 0 ? item->Caption()
                               : (sub - 1 < item->SubItems()->Count() ? item->SubItems()->Get(sub - 1) : String());
        CopyToBuffer(text, di->item.pszText, di->item.cchTextMax);
      }
      if (di->item.mask & LVIF_IMAGE) {
        if (!FOwnerData) OnGetImageIndex(this, item);
        di->item.iImage = item->ImageIndex();
        di->item.mask |= LVIF_STATE;
        di->item.stateMask |= LVIS_OVERLAYMASK;
        di->item.state = (di->item.state & ~LVIS_OVERLAYMASK) |
                         (item->OverlayIndex() >= 0 ? INDEXTOOVERLAYMASK(UINT(std::min(item->OverlayIndex() + 1, 15))) : 0);
      }
      return;
    }
    case LVN_ITEMCHANGING: {
      if (FCreatingWnd) return;
      auto* nm = reinterpret_cast<NMLISTVIEW*>(hdr);
      TListItem* item = itemFor(nm->iItem, nm->lParam);
      if (item && !item->FDeleting) M.Result = CanChange(item, ctState) ? 0 : 1;
      return;
    }
    case LVN_ITEMCHANGED: {
      if (FCreatingWnd) return;
      auto* nm = reinterpret_cast<NMLISTVIEW*>(hdr);
      TListItem* item = itemFor(nm->iItem, nm->lParam);
      if (!item || item->FDeleting) return;
      Change(item, ctState);
      if ((nm->uNewState ^ nm->uOldState) & LVIS_SELECTED) DoSelectItem(item, (nm->uNewState & LVIS_SELECTED) != 0);
      return;
    }
    case LVN_DELETEITEM: {
      if (FRecreating || FListItems->FClearing || FOwnerData) return;
      auto* nm = reinterpret_cast<NMLISTVIEW*>(hdr);
      if (TListItem* item = ItemFromParam(nm->lParam); item && !item->FDeleting) FListItems->Release(item);
      return;
    }
    case LVN_DELETEALLITEMS:
      // Clearing told every item already; a window that goes keeps its items.
      M.Result = (FRecreating || FListItems->FClearing || FOwnerData) ? 1 : 0;
      return;
    case LVN_BEGINLABELEDIT: {
      auto* di = reinterpret_cast<NMLVDISPINFO*>(hdr);
      TListItem* item = itemFor(di->item.iItem, di->item.lParam);
      M.Result = item && CanEdit(item) ? 0 : 1;
      return;
    }
    case LVN_ENDLABELEDIT: {
      auto* di = reinterpret_cast<NMLVDISPINFO*>(hdr);
      TListItem* item = itemFor(di->item.iItem, di->item.lParam);
      if (!item) return;
      String s = di->item.pszText ? String(di->item.pszText) : item->Caption();
      Edit(item, s, di->item.pszText != nullptr);
      return;
    }
    case LVN_COLUMNCLICK: {
      auto* nm = reinterpret_cast<NMLISTVIEW*>(hdr);
      if (nm->iSubItem >= 0 && nm->iSubItem < FListColumns->Count()) ColClick(FListColumns->Items(nm->iSubItem));
      return;
    }
    case LVN_ODFINDITEM: {
      auto* f = reinterpret_cast<NMLVFINDITEM*>(hdr);
      TItemFind find = (f->lvfi.flags & LVFI_PARAM)     ? ifData
                       : (f->lvfi.flags & LVFI_PARTIAL) ? ifPartialString
                                                        : ifExactString;
      String text = (f->lvfi.flags & LVFI_STRING) && f->lvfi.psz ? String(f->lvfi.psz) : String();
      M.Result = OwnerDataFind(find, text, TPoint{}, reinterpret_cast<void*>(f->lvfi.lParam), f->iStart, sdAll,
                               (f->lvfi.flags & LVFI_WRAP) != 0);
      return;
    }
    case LVN_ODCACHEHINT: {
      auto* h = reinterpret_cast<NMLVCACHEHINT*>(hdr);
      OwnerDataHint(h->iFrom, h->iTo);
      return;
    }
    case LVN_BEGINDRAG:
      if (DragMode() == dmAutomatic && DragKind() == dkDrag && !Dragging()) BeginDrag(true);
      return;
    case LVN_GETINFOTIP: {
      auto* tip = reinterpret_cast<NMLVGETINFOTIP*>(hdr);
      TListItem* item = itemFor(tip->iItem, tip->lParam);
      if (item && FShowInfoTips) CopyToBuffer(GetInfoTip(item), tip->pszText, tip->cchTextMax);
      return;
    }
    case NM_CUSTOMDRAW: {
      auto* cd = reinterpret_cast<NMLVCUSTOMDRAW*>(hdr);
      DWORD stage = cd->nmcd.dwDrawStage;
      if (stage == CDDS_PREPAINT) {
        M.Result = CustomDrawControlStage(FCanvas.get(), Font(), cd->nmcd, IsCustomDrawn(0, 0),
                                               IsCustomDrawn(1, 0), [&](const TRect& r) { return CustomDraw(r, 0); });
        return;
      }
      if (stage == CDDS_ITEMPREPAINT || stage == (CDDS_ITEMPREPAINT | CDDS_SUBITEM)) {
        TListItem* item = itemFor(int(cd->nmcd.dwItemSpec), cd->nmcd.lItemlParam);
        if (!item || item->FDeleting) return;
        bool draw = true;
        LRESULT r = CustomDrawItemStage(FCanvas.get(), Font(), cd->nmcd, cd->clrText, cd->clrTextBk,
                                             [&](TCustomDrawState state) {
                                               draw = stage == CDDS_ITEMPREPAINT
                                                          ? CustomDrawItem(item, state, 0)
                                                          : CustomDrawSubItem(item, cd->iSubItem, state, 0);
                                               return draw;
                                             });
        if (stage == CDDS_ITEMPREPAINT && draw && IsCustomDrawn(2, 0)) r |= CDRF_NOTIFYSUBITEMDRAW;
        M.Result = r;
        return;
      }
      return;
    }
    default: break;
  }
}


void TCustomListView::WndProc(TMessage& M) { AutoDragWndProc(*this, M); }

void TCustomListView::Dispatch(TMessage& M) {
  if (RouteToNativeView(*this, M)) return;
  switch (M.Msg) {
    case CN_NOTIFY: CNNotify(M); return;
    case WM_DESTROY: {
      // The native items go with the window; the items stay for the next one.
      if (!FOwnerData)
        for (int i = 0; i < int(FListItems->FItems.size()); ++i)
          FListItems->FItems[size_t(i)]->FSavedState =
              ListView_GetItemState(Handle(), i, LVIS_SELECTED | LVIS_FOCUSED | LVIS_CUT | LVIS_STATEIMAGEMASK);
      TFlagScope keep(FRecreating);
      TWinControl::Dispatch(M);
      return;
    }
    default: break;
  }
  TWinControl::Dispatch(M);
}
