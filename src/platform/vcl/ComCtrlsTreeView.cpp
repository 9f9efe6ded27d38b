#include <algorithm>
#include <unordered_map>

#include "platform/controls/TreeView.h"
#include "platform/gdi/DC.h"
#include "platform/gdi/Objects.h"
#include "platform/rtl/Exceptions.h"
#include "platform/rtl/SysUtils.h"
#include "platform/vcl/ComCtrlsViewsInternal.h"
#include "platform/vcl/ControlsInternal.h"

using namespace bx_vcl;
using namespace bx_vcl;

namespace {

// The timer of a delayed Change.
constexpr UINT_PTR kChangeDelayTimer = 0x5C1D;


constexpr UINT kTreeStyleMask = TVS_HASBUTTONS | TVS_HASLINES | TVS_LINESATROOT | TVS_EDITLABELS | TVS_SHOWSELALWAYS |
                            TVS_FULLROWSELECT | TVS_SINGLEEXPAND | TVS_TRACKSELECT | TVS_NOTOOLTIPS | TVS_INFOTIP |
                            TVS_CHECKBOXES;

}  // namespace

// ---- TTreeNode -------------------------------------------------------------------------------------

TTreeNode::TTreeNode(TTreeNodes* AOwner) : FOwner(AOwner) {}

TTreeNode::~TTreeNode() {
  if (FDeleting) return;
  FDeleting = true;
  FOwner->Unlink(this);
}

TCustomTreeView* TTreeNode::TreeView() const { return FOwner->Owner(); }

void TTreeNode::SetText(const String& Value) {
  FText = Value;
  TCustomTreeView* tv = TreeView();
  if (FItemId && tv->HandleAllocated()) {
    TVITEM item;
    item.mask = TVIF_HANDLE | TVIF_TEXT;
    item.hItem = FItemId;
    item.pszText = const_cast<char*>(FText.c_str());
    TreeView_SetItem(tv->Handle(), &item);
  }
}

void TTreeNode::SetImageIndex(int Value) {
  if (Value == FImageIndex) return;
  FImageIndex = Value;
  if (FItemId) TreeView()->Invalidate();
}

void TTreeNode::SetSelectedIndex(int Value) {
  if (Value == FSelectedIndex) return;
  FSelectedIndex = Value;
  if (FItemId) TreeView()->Invalidate();
}

int TTreeNode::StateIndex() const {
  if (!FItemId) return FStateIndex;
  UINT index = NativeState(TVIS_STATEIMAGEMASK) >> 12;
  return index ? int(index) : -1;
}

void TTreeNode::SetStateIndex(int Value) {
  FStateIndex = Value;
  SetNativeState(INDEXTOSTATEIMAGEMASK(UINT(std::clamp(Value, 0, 15))), TVIS_STATEIMAGEMASK);
}

void TTreeNode::SetOverlayIndex(int Value) {
  FOverlayIndex = Value;
  SetNativeState(INDEXTOOVERLAYMASK(UINT(std::clamp(Value + 1, 0, 15))), TVIS_OVERLAYMASK);
}

UINT TTreeNode::NativeState(UINT Mask) const {
  TCustomTreeView* tv = TreeView();
  if (!FItemId || !tv->HandleAllocated()) return FSavedState & Mask;
  return TreeView_GetItemState(tv->Handle(), FItemId, Mask);
}

void TTreeNode::SetNativeState(UINT State, UINT Mask) {
  FSavedState = (FSavedState & ~Mask) | (State & Mask);
  TCustomTreeView* tv = TreeView();
  if (!FItemId || !tv->HandleAllocated()) return;
  TVITEM item;
  item.mask = TVIF_HANDLE | TVIF_STATE;
  item.hItem = FItemId;
  item.state = State;
  item.stateMask = Mask;
  TreeView_SetItem(tv->Handle(), &item);
}

bool TTreeNode::GetState(TNodeStateItem Which) const {
  TCustomTreeView* tv = TreeView();
  switch (Which) {
    case nsCut: return NativeState(TVIS_CUT) != 0;
    case nsDropHilited: return tv->DropTarget() == this;
    case nsFocused: return tv->Selected() == this && tv->Focused();
    case nsSelected: return tv->Selected() == this;
    case nsExpanded: return NativeState(TVIS_EXPANDED) != 0;
  }
  return false;
}

bool TTreeNode::HasChildren() const {
  if (!FChildren.empty()) return true;
  TCustomTreeView* tv = TreeView();
  if (!FItemId || !tv->HandleAllocated()) return FHasChildren;
  TVITEM item;
  item.mask = TVIF_HANDLE | TVIF_CHILDREN;
  item.hItem = FItemId;
  return TreeView_GetItem(tv->Handle(), &item) && item.cChildren != 0;
}

void TTreeNode::SetHasChildren(bool Value) {
  FHasChildren = Value;
  TCustomTreeView* tv = TreeView();
  if (!FItemId || !tv->HandleAllocated()) return;
  TVITEM item;
  item.mask = TVIF_HANDLE | TVIF_CHILDREN;
  item.hItem = FItemId;
  item.cChildren = Value ? 1 : 0;
  TreeView_SetItem(tv->Handle(), &item);
}

void TTreeNode::SetSelected(bool Value) {
  TCustomTreeView* tv = TreeView();
  if (Value) tv->SetSelected(this);
  else if (tv->Selected() == this) tv->SetSelected(nullptr);
}

void TTreeNode::SetFocused(bool Value) {
  if (Value) SetSelected(true);
}

void TTreeNode::SetCut(bool Value) { SetNativeState(Value ? TVIS_CUT : 0, TVIS_CUT); }

void TTreeNode::SetDropTarget(bool Value) {
  TCustomTreeView* tv = TreeView();
  if (Value) tv->SetDropTarget(this);
  else if (tv->DropTarget() == this) tv->SetDropTarget(nullptr);
}

TTreeNode* TTreeNode::Item(int Index) const {
  if (Index < 0 || Index >= Count()) throw EListError("List index out of bounds (" + std::to_string(Index) + ")");
  return FChildren[size_t(Index)];
}

int TTreeNode::IndexOf(const TTreeNode* Node) const {
  auto it = std::find(FChildren.begin(), FChildren.end(), Node);
  return it == FChildren.end() ? -1 : int(it - FChildren.begin());
}

int TTreeNode::Index() const {
  const auto& sibs = FParent ? FParent->FChildren : FOwner->FRoots;
  if (FAt < sibs.size() && sibs[FAt] == this) return int(FAt);
  // Renumbered once after a change, so that walking the siblings stays linear.
  for (size_t n = 0; n < sibs.size(); ++n) sibs[n]->FAt = n;
  return FAt < sibs.size() && sibs[FAt] == this ? int(FAt) : -1;
}

int TTreeNode::Level() const {
  int n = 0;
  for (TTreeNode* p = FParent; p; p = p->FParent) ++n;
  return n;
}

int TTreeNode::AbsoluteIndex() const {
  int n = 0;
  for (TTreeNode* p = FOwner->GetFirstNode(); p; p = p->GetNext(), ++n)
    if (p == this) return n;
  return -1;
}

bool TTreeNode::HasAsParent(const TTreeNode* Value) const {
  if (!Value) return false;
  for (TTreeNode* p = FParent; p; p = p->FParent)
    if (p == Value) return true;
  return false;
}

TTreeNode* TTreeNode::GetNextSibling() const {
  const auto& sibs = FParent ? FParent->FChildren : FOwner->FRoots;
  int i = Index();
  return i >= 0 && i + 1 < int(sibs.size()) ? sibs[size_t(i + 1)] : nullptr;
}

TTreeNode* TTreeNode::GetPrevSibling() const {
  const auto& sibs = FParent ? FParent->FChildren : FOwner->FRoots;
  int i = Index();
  return i > 0 ? sibs[size_t(i - 1)] : nullptr;
}

TTreeNode* TTreeNode::GetNext() const {
  if (!FChildren.empty()) return FChildren.front();
  for (const TTreeNode* n = this; n; n = n->FParent)
    if (TTreeNode* s = n->GetNextSibling()) return s;
  return nullptr;
}

TTreeNode* TTreeNode::GetPrev() const {
  TTreeNode* p = GetPrevSibling();
  if (!p) return FParent;
  while (!p->FChildren.empty()) p = p->FChildren.back();
  return p;
}

bool TTreeNode::IsVisible() const {
  for (TTreeNode* p = FParent; p; p = p->FParent)
    if (!p->Expanded()) return false;
  return true;
}

TTreeNode* TTreeNode::GetNextVisible() const {
  if (!FChildren.empty() && Expanded()) return FChildren.front();
  for (const TTreeNode* n = this; n; n = n->FParent)
    if (TTreeNode* s = n->GetNextSibling()) return s;
  return nullptr;
}

TTreeNode* TTreeNode::GetPrevVisible() const {
  TTreeNode* p = GetPrevSibling();
  if (!p) return FParent;
  while (!p->FChildren.empty() && p->Expanded()) p = p->FChildren.back();
  return p;
}

void TTreeNode::Expand(bool Recurse) {
  if (!Recurse) {
    TreeView()->ExpandNode(this, true);
    return;
  }
  // Each node before the nodes below it, with an explicit stack: a branch is as deep as what it
  // shows. A node freed by a handler meanwhile is passed over.
  TTreeNodes* owner = FOwner;
  std::vector<TTreeNode*> pending{this};
  while (!pending.empty()) {
    TTreeNode* n = pending.back();
    pending.pop_back();
    if (!owner->IsLive(n)) continue;
    n->TreeView()->ExpandNode(n, true);
    if (!owner->IsLive(n)) continue;
    for (auto k = n->FChildren.rbegin(); k != n->FChildren.rend(); ++k) pending.push_back(*k);
  }
}

void TTreeNode::Collapse(bool Recurse) {
  if (!Recurse) {
    TreeView()->ExpandNode(this, false);
    return;
  }
  // The nodes below first, then the node itself, with an explicit stack of (node, next child).
  TTreeNodes* owner = FOwner;
  std::vector<std::pair<TTreeNode*, size_t>> stack{{this, 0}};
  while (!stack.empty()) {
    auto [n, next] = stack.back();
    if (!owner->IsLive(n)) {
      stack.pop_back();
      continue;
    }
    if (next < n->FChildren.size()) {
      ++stack.back().second;
      stack.emplace_back(n->FChildren[next], 0);
      continue;
    }
    stack.pop_back();
    n->TreeView()->ExpandNode(n, false);
  }
}

void TTreeNode::MakeVisible() {
  TCustomTreeView* tv = TreeView();
  if (FItemId && tv->HandleAllocated()) TreeView_EnsureVisible(tv->Handle(), FItemId);
  else
    for (TTreeNode* p = FParent; p; p = p->FParent) p->Expand(false);
}

TRect TTreeNode::DisplayRect(bool TextOnly) const {
  TCustomTreeView* tv = TreeView();
  RECT r{};
  if (FItemId && tv->HandleAllocated() && TreeView_GetItemRect(tv->Handle(), FItemId, &r, TextOnly)) return r;
  return TRect{};
}

bool TTreeNode::EditText() {
  TCustomTreeView* tv = TreeView();
  tv->HandleNeeded();
  return FItemId && TreeView_EditLabel(tv->Handle(), FItemId) != nullptr;
}

void TTreeNode::EndEdit(bool Cancel) {
  TCustomTreeView* tv = TreeView();
  if (tv->HandleAllocated()) TreeView_EndEditLabelNow(tv->Handle(), Cancel);
}

bool TTreeNode::AlphaSort(bool ARecurse) {
  TCustomTreeView* tv = TreeView();
  return tv->SortNodes(this, [tv](TTreeNode* a, TTreeNode* b) { return tv->CompareNodes(a, b); }, ARecurse);
}

bool TTreeNode::CustomSort(TTVCompare SortProc, LPARAM Data, bool ARecurse) {
  if (!SortProc) return AlphaSort(ARecurse);
  return TreeView()->SortNodes(
      this, [SortProc, Data](TTreeNode* a, TTreeNode* b) { return SortProc(LPARAM(a), LPARAM(b), Data); }, ARecurse);
}

void TTreeNode::Delete() { FOwner->Delete(this); }

void TTreeNode::DeleteChildren() {
  TTreeNodes* owner = FOwner;
  owner->BeginUpdate();
  while (!FChildren.empty()) owner->Delete(FChildren.back());
  owner->EndUpdate();
}

void TTreeNode::MoveTo(TTreeNode* Destination, TNodeAttachMode Mode) {
  if (Destination == this || (Destination && Destination->HasAsParent(this))) return;  // not into itself
  TCustomTreeView* tv = TreeView();
  TTreeNode* newParent = nullptr;
  int position = 0;
  if (!Destination) {
    newParent = nullptr;
    position = (Mode == naAddFirst || Mode == naAddChildFirst) ? 0 : int(FOwner->FRoots.size());
  } else if (Mode == naAddChild || Mode == naAddChildFirst) {
    newParent = Destination;
    position = Mode == naAddChildFirst ? 0 : Destination->Count();
  } else {
    newParent = Destination->FParent;
    const auto& sibs = FOwner->Siblings(newParent);
    int at = int(std::find(sibs.begin(), sibs.end(), Destination) - sibs.begin());
    position = Mode == naAddFirst ? 0 : Mode == naInsert ? at : int(sibs.size());
  }
  bool wasSelected = tv->Selected() == this || (tv->Selected() && tv->Selected()->HasAsParent(this));
  TTreeNode* selected = tv->Selected();
  // The native items go and come again; the nodes stay.
  if (FItemId && tv->HandleAllocated()) {
    tv->SaveNativeState(this);
    TFlagScope keep(tv->FRecreating);
    TreeView_DeleteItem(tv->Handle(), FItemId);
  }
  std::function<void(TTreeNode*)> forget = [&](TTreeNode* n) {
    n->FItemId = nullptr;
    for (TTreeNode* k : n->FChildren) forget(k);
  };
  forget(this);
  auto& oldSibs = FOwner->Siblings(FParent);
  int oldIndex = Index();
  if (oldIndex >= 0) oldSibs.erase(oldSibs.begin() + oldIndex);
  else oldIndex = int(oldSibs.size());
  if (newParent == FParent && oldIndex < position) --position;
  auto& newSibs = FOwner->Siblings(newParent);
  position = std::clamp(position, 0, int(newSibs.size()));
  newSibs.insert(newSibs.begin() + position, this);
  FParent = newParent;
  if (tv->HandleAllocated() && (!newParent || newParent->FItemId)) {
    tv->InsertSubtree(this);
    if (newParent) newParent->SetHasChildren(true);
    if (wasSelected && selected) {
      TFlagScope quiet(tv->FCreatingWnd);
      tv->SetSelected(selected);
    }
  }
}

void TTreeNode::Assign(TPersistent* Source) {
  auto* n = dynamic_cast<TTreeNode*>(Source);
  if (!n) {
    TPersistent::Assign(Source);
    return;
  }
  SetText(n->Text());
  FData = n->FData;
  SetImageIndex(n->FImageIndex);
  SetSelectedIndex(n->FSelectedIndex);
  SetOverlayIndex(n->FOverlayIndex);
  if (n->StateIndex() > 0) SetStateIndex(n->StateIndex());
  SetHasChildren(n->HasChildren());
  DeleteChildren();
  for (TTreeNode* k : n->FChildren) FOwner->AddChild(this, String())->Assign(k);
}

// ---- TTreeNodes ------------------------------------------------------------------------------------

TTreeNodes::TTreeNodes(TCustomTreeView* AOwner) : FOwner(AOwner) {}

TTreeNodes::~TTreeNodes() {
  // Quietly: the tree view told its nodes goodbye already.
  std::function<void(TTreeNode*)> free = [&](TTreeNode* n) {
    for (TTreeNode* k : n->FChildren) free(k);
    n->FDeleting = true;
    delete n;
  };
  for (TTreeNode* r : FRoots) free(r);
  FRoots.clear();
  FLive.clear();
}

TTreeNode* TTreeNodes::Item(int Index) const {
  if (Index >= 0 && Index < FCount) {
    int n = 0;
    for (TTreeNode* p = GetFirstNode(); p; p = p->GetNext(), ++n)
      if (n == Index) return p;
  }
  throw EListError("List index out of bounds (" + std::to_string(Index) + ")");
}

TTreeNode* TTreeNodes::Root(int Index) const {
  if (Index < 0 || Index >= RootCount()) throw EListError("List index out of bounds (" + std::to_string(Index) + ")");
  return FRoots[size_t(Index)];
}

TTreeNode* TTreeNodes::GetNode(HTREEITEM ItemId) const {
  if (!ItemId || !FOwner->HandleAllocated()) return nullptr;
  TVITEM item;
  item.mask = TVIF_HANDLE | TVIF_PARAM;
  item.hItem = ItemId;
  if (!TreeView_GetItem(FOwner->Handle(), &item)) return nullptr;
  return FromParam(item.lParam);
}

TTreeNode* TTreeNodes::FromParam(LPARAM Param) const {
  auto* node = reinterpret_cast<const TTreeNode*>(Param);
  return node && FLive.count(node) ? const_cast<TTreeNode*>(node) : nullptr;
}

TTreeNode* TTreeNodes::AddNode(TTreeNode* Parent, int Position, const String& S, void* Ptr) {
  auto node = std::make_unique<TTreeNode>(this);
  node->FParent = Parent;
  node->FText = S;
  node->FData = Ptr;
  auto& sibs = Siblings(Parent);
  if (FOwner->SortType() != stNone) {
    Position = 0;
    while (Position < int(sibs.size()) && FOwner->CompareNodes(sibs[size_t(Position)], node.get()) <= 0) ++Position;
  }
  Position = std::clamp(Position, 0, int(sibs.size()));
  TTreeNode* raw = node.release();
  sibs.insert(sibs.begin() + Position, raw);
  FLive.insert(raw);
  ++FCount;
  if (FOwner->HandleAllocated() && (!Parent || Parent->FItemId)) {
    HTREEITEM after = Position == 0 ? TVI_FIRST : sibs[size_t(Position - 1)]->FItemId;
    FOwner->InsertNative(raw, after);
  }
  FOwner->Added(raw);
  return raw;
}

TTreeNode* TTreeNodes::AddObject(TTreeNode* Sibling, const String& S, void* Ptr) {
  TTreeNode* parent = Sibling ? Sibling->FParent : nullptr;
  return AddNode(parent, int(Siblings(parent).size()), S, Ptr);
}

TTreeNode* TTreeNodes::AddObjectFirst(TTreeNode* Sibling, const String& S, void* Ptr) {
  return AddNode(Sibling ? Sibling->FParent : nullptr, 0, S, Ptr);
}

TTreeNode* TTreeNodes::AddChildObject(TTreeNode* Parent, const String& S, void* Ptr) {
  return AddNode(Parent, int(Siblings(Parent).size()), S, Ptr);
}

TTreeNode* TTreeNodes::AddChildObjectFirst(TTreeNode* Parent, const String& S, void* Ptr) { return AddNode(Parent, 0, S, Ptr); }

TTreeNode* TTreeNodes::InsertObject(TTreeNode* Sibling, const String& S, void* Ptr) {
  if (!Sibling) return AddObject(nullptr, S, Ptr);
  return AddNode(Sibling->FParent, Sibling->Index(), S, Ptr);
}

void TTreeNodes::Delete(TTreeNode* Node) {
  if (!Node || Node->FOwner != this || Node->FDeleting) return;
  if (Node->FItemId && FOwner->HandleAllocated()) {
    HTREEITEM item = Node->FItemId;
    DeleteBranches({Node}, [&] { TreeView_DeleteItem(FOwner->Handle(), item); });
    return;
  }
  DeleteNode(Node);
}

void TTreeNodes::DeleteBranches(const std::vector<TTreeNode*>& Branches, const std::function<void()>& DropNative) {
  // Every walk over a branch keeps its own stack: a branch is as deep as what it shows.
  std::vector<TTreeNode*> marking(Branches.begin(), Branches.end());
  while (!marking.empty()) {
    TTreeNode* n = marking.back();
    marking.pop_back();
    n->FDeleting = true;
    marking.insert(marking.end(), n->FChildren.begin(), n->FChildren.end());
  }
  DropNative();
  for (TTreeNode* b : Branches) TellDeletion(b);
  for (size_t i = Branches.size(); i-- > 0;) FreeBranch(Branches[i]);
}

void TTreeNodes::TellDeletion(TTreeNode* Node) {
  // The nodes below first, by index: a handler may add nodes (they are told and freed too).
  std::vector<std::pair<TTreeNode*, size_t>> stack{{Node, 0}};
  while (!stack.empty()) {
    auto [n, next] = stack.back();
    if (next < n->FChildren.size()) {
      ++stack.back().second;
      stack.emplace_back(n->FChildren[next], 0);
      continue;
    }
    stack.pop_back();
    n->FItemId = nullptr;
    FOwner->Delete(n);
  }
}

void TTreeNodes::FreeBranch(TTreeNode* Top) {
  // The last child first, each node after the nodes below it.
  std::vector<TTreeNode*> stack{Top};
  while (!stack.empty()) {
    TTreeNode* n = stack.back();
    n->FDeleting = true;
    if (!n->FChildren.empty()) {
      stack.push_back(n->FChildren.back());
      continue;
    }
    stack.pop_back();
    FreeLeaf(n);
  }
}

void TTreeNodes::FreeLeaf(TTreeNode* Node) {
  auto& sibs = Siblings(Node->FParent);
  if (int at = Node->Index(); at >= 0) sibs.erase(sibs.begin() + at);
  --FCount;
  if (FOwner->FSavedSelection == Node) FOwner->FSavedSelection = nullptr;
  if (FOwner->FSavedTop == Node) FOwner->FSavedTop = nullptr;
  FLive.erase(Node);
  delete Node;
}

void TTreeNodes::DeleteNode(TTreeNode* Top) {
  // The last child first, each node after the nodes below it, with an explicit stack.
  std::vector<TTreeNode*> stack{Top};
  while (!stack.empty()) {
    TTreeNode* n = stack.back();
    n->FDeleting = true;
    if (!n->FChildren.empty()) {
      stack.push_back(n->FChildren.back());
      continue;
    }
    stack.pop_back();
    Release(n);
  }
}

void TTreeNodes::Detach(TTreeNode* Node) {
  while (!Node->FChildren.empty()) DeleteNode(Node->FChildren.back());
  FOwner->Delete(Node);
  auto& sibs = Siblings(Node->FParent);
  if (int at = Node->Index(); at >= 0) sibs.erase(sibs.begin() + at);
  --FCount;
  if (FOwner->FSavedSelection == Node) FOwner->FSavedSelection = nullptr;
  if (FOwner->FSavedTop == Node) FOwner->FSavedTop = nullptr;
  FLive.erase(Node);
}

void TTreeNodes::Release(TTreeNode* Node) {
  Node->FDeleting = true;
  Detach(Node);
  delete Node;
}

void TTreeNodes::Unlink(TTreeNode* Node) {
  if (Node->FItemId && FOwner->HandleAllocated()) {
    // The native items go first (quietly); the nodes below are freed next.
    TFlagScope keep(FOwner->FRecreating);
    TreeView_DeleteItem(FOwner->Handle(), Node->FItemId);
  }
  Detach(Node);
}

void TTreeNodes::Clear() {
  BeginUpdate();
  try {
    if (FOwner->HandleAllocated()) {
      std::vector<TTreeNode*> roots = FRoots;
      DeleteBranches(roots, [&] { TreeView_DeleteAllItems(FOwner->Handle()); });
    }
    while (!FRoots.empty()) DeleteNode(FRoots.back());
  } catch (...) {
    EndUpdate();
    throw;
  }
  EndUpdate();
}

void TTreeNodes::Assign(TPersistent* Source) {
  auto* other = dynamic_cast<TTreeNodes*>(Source);
  if (!other) {
    TPersistent::Assign(Source);
    return;
  }
  BeginUpdate();
  Clear();
  for (TTreeNode* r : other->FRoots) AddObject(nullptr, r->Text(), nullptr)->Assign(r);
  EndUpdate();
}

void TTreeNodes::BeginUpdate() {
  if (FUpdateCount++ == 0 && FOwner->HandleAllocated()) SendMessage(FOwner->Handle(), WM_SETREDRAW, FALSE, 0);
}

void TTreeNodes::EndUpdate() {
  if (FUpdateCount <= 0 || --FUpdateCount > 0 || !FOwner->HandleAllocated()) return;
  SendMessage(FOwner->Handle(), WM_SETREDRAW, TRUE, 0);
  FOwner->Invalidate();
}

// ---- TCustomTreeView -------------------------------------------------------------------------------

void TCustomTreeView::PublishProperties(TPublisher<TCustomTreeView>& P) {
  P.Property("ShowButtons", &TCustomTreeView::ShowButtons, &TCustomTreeView::SetShowButtons).Default(true);
  P.Property("ShowLines", &TCustomTreeView::ShowLines, &TCustomTreeView::SetShowLines).Default(true);
  P.Property("ShowRoot", &TCustomTreeView::ShowRoot, &TCustomTreeView::SetShowRoot).Default(true);
  P.Property("ReadOnly", &TCustomTreeView::ReadOnly, &TCustomTreeView::SetReadOnly).Default(false);
  P.Property("HideSelection", &TCustomTreeView::HideSelection, &TCustomTreeView::SetHideSelection).Default(true);
  P.Property("RowSelect", &TCustomTreeView::RowSelect, &TCustomTreeView::SetRowSelect).Default(false);
  P.Property("AutoExpand", &TCustomTreeView::AutoExpand, &TCustomTreeView::SetAutoExpand).Default(false);
  P.Property("HotTrack", &TCustomTreeView::HotTrack, &TCustomTreeView::SetHotTrack).Default(false);
  P.Property("ToolTips", &TCustomTreeView::ToolTips, &TCustomTreeView::SetToolTips).Default(true);
  P.Property("CheckBoxes", &TCustomTreeView::CheckBoxes, &TCustomTreeView::SetCheckBoxes).Default(false);
  P.Property("RightClickSelect", &TCustomTreeView::RightClickSelect, &TCustomTreeView::SetRightClickSelect).Default(false);
  P.Property("BorderStyle", &TCustomTreeView::BorderStyle, &TCustomTreeView::SetBorderStyle).Default(bsSingle);
  P.Property("Indent", [](const TCustomTreeView& t) { return t.Indent(); },
             [](TCustomTreeView& t, int v) { t.SetIndent(v); })
      .Default(19);
  P.Property("SortType", &TCustomTreeView::SortType, &TCustomTreeView::SetSortType).Default(stNone);
  P.Property("Images", &TCustomTreeView::Images, &TCustomTreeView::SetImages);
  P.Property("StateImages", &TCustomTreeView::StateImages, &TCustomTreeView::SetStateImages);
  P.Property("OnChange", [](const TCustomTreeView& t) { return t.OnChange; },
             [](TCustomTreeView& t, TTVChangedEvent v) { t.OnChange = v; });
  P.Property("OnChanging", [](const TCustomTreeView& t) { return t.OnChanging; },
             [](TCustomTreeView& t, TTVChangingEvent v) { t.OnChanging = v; });
  P.Property("OnExpanding", [](const TCustomTreeView& t) { return t.OnExpanding; },
             [](TCustomTreeView& t, TTVExpandingEvent v) { t.OnExpanding = v; });
  P.Property("OnExpanded", [](const TCustomTreeView& t) { return t.OnExpanded; },
             [](TCustomTreeView& t, TTVExpandedEvent v) { t.OnExpanded = v; });
  P.Property("OnCollapsing", [](const TCustomTreeView& t) { return t.OnCollapsing; },
             [](TCustomTreeView& t, TTVCollapsingEvent v) { t.OnCollapsing = v; });
  P.Property("OnCollapsed", [](const TCustomTreeView& t) { return t.OnCollapsed; },
             [](TCustomTreeView& t, TTVExpandedEvent v) { t.OnCollapsed = v; });
  P.Property("OnEditing", [](const TCustomTreeView& t) { return t.OnEditing; },
             [](TCustomTreeView& t, TTVEditingEvent v) { t.OnEditing = v; });
  P.Property("OnEdited", [](const TCustomTreeView& t) { return t.OnEdited; },
             [](TCustomTreeView& t, TTVEditedEvent v) { t.OnEdited = v; });
  P.Property("OnDeletion", [](const TCustomTreeView& t) { return t.OnDeletion; },
             [](TCustomTreeView& t, TTVExpandedEvent v) { t.OnDeletion = v; });
  P.Property("OnGetImageIndex", [](const TCustomTreeView& t) { return t.OnGetImageIndex; },
             [](TCustomTreeView& t, TTVExpandedEvent v) { t.OnGetImageIndex = v; });
  P.Property("OnGetSelectedIndex", [](const TCustomTreeView& t) { return t.OnGetSelectedIndex; },
             [](TCustomTreeView& t, TTVExpandedEvent v) { t.OnGetSelectedIndex = v; });
  P.Property("OnCompare", [](const TCustomTreeView& t) { return t.OnCompare; },
             [](TCustomTreeView& t, TTVCompareEvent v) { t.OnCompare = v; });
}

TCustomTreeView::TCustomTreeView(TComponent* AOwner)
    : TWinControl(AOwner),
      FTreeNodes(std::make_unique<TTreeNodes>(this)),
      FCanvas(std::make_unique<TControlCanvas>()),
      FImageChangeLink(std::make_unique<TChangeLink>()),
      FStateChangeLink(std::make_unique<TChangeLink>()) {
  FCanvas->SetControl(this);
  FImageChangeLink->OnChange = TNotifyEvent(this, &TCustomTreeView::ImageListChange);
  FStateChangeLink->OnChange = TNotifyEvent(this, &TCustomTreeView::ImageListChange);
  FControlStyle = TControlStyle{csCaptureMouse, csClickEvents, csDoubleClicks};
  FWidth = 121;
  FHeight = 97;
  FTabStop = true;
  FParentColor = false;
  FColor = clWindow;
}

TCustomTreeView::~TCustomTreeView() {
  // Every node is told goodbye (OnDeletion frees what the nodes point to) while this is still
  // a tree view.
  FTreeNodes->Clear();
  SetImages(nullptr);
  SetStateImages(nullptr);
  FCanvas->FreeHandle();
}

DWORD TCustomTreeView::ViewStyle() const {
  DWORD s = 0;
  if (FShowButtons) s |= TVS_HASBUTTONS;
  if (FShowLines) s |= TVS_HASLINES;
  if (FShowRoot) s |= TVS_LINESATROOT;
  if (!FReadOnly) s |= TVS_EDITLABELS;
  if (!FHideSelection) s |= TVS_SHOWSELALWAYS;
  if (FRowSelect) s |= TVS_FULLROWSELECT;
  if (FAutoExpand) s |= TVS_SINGLEEXPAND;
  if (FHotTrack) s |= TVS_TRACKSELECT;
  if (!FToolTips) s |= TVS_NOTOOLTIPS;
  if (FShowInfoTips) s |= TVS_INFOTIP;
  if (FCheckBoxes) s |= TVS_CHECKBOXES;
  return s;
}

void TCustomTreeView::CreateParams(TCreateParams& P) {
  TWinControl::CreateParams(P);
  InitCommonControls();
  CreateSubClass(P, WC_TREEVIEW);
  P.Style |= ViewStyle();
  if (FBorderStyle == bsSingle) P.Style |= WS_BORDER;
}

void TCustomTreeView::UpdateStyle() {
  if (!HandleAllocated()) return;
  DWORD s = DWORD(GetWindowLongPtr(Handle(), GWL_STYLE));
  DWORD want = (s & ~kTreeStyleMask) | ViewStyle();
  if (want != s) SetWindowLongPtr(Handle(), GWL_STYLE, LONG_PTR(want));
}

void TCustomTreeView::SetShowButtons(bool Value) {
  FShowButtons = Value;
  UpdateStyle();
}
void TCustomTreeView::SetShowLines(bool Value) {
  FShowLines = Value;
  UpdateStyle();
}
void TCustomTreeView::SetShowRoot(bool Value) {
  FShowRoot = Value;
  UpdateStyle();
}
void TCustomTreeView::SetReadOnly(bool Value) {
  FReadOnly = Value;
  UpdateStyle();
}
void TCustomTreeView::SetHideSelection(bool Value) {
  FHideSelection = Value;
  UpdateStyle();
}
void TCustomTreeView::SetRowSelect(bool Value) {
  FRowSelect = Value;
  UpdateStyle();
}
void TCustomTreeView::SetAutoExpand(bool Value) {
  FAutoExpand = Value;
  UpdateStyle();
}
void TCustomTreeView::SetHotTrack(bool Value) {
  FHotTrack = Value;
  UpdateStyle();
}
void TCustomTreeView::SetToolTips(bool Value) {
  FToolTips = Value;
  UpdateStyle();
}
void TCustomTreeView::SetShowInfoTips(bool Value) {
  FShowInfoTips = Value;
  UpdateStyle();
}
void TCustomTreeView::SetCheckBoxes(bool Value) {
  FCheckBoxes = Value;
  UpdateStyle();
}
void TCustomTreeView::SetBorderStyle(TBorderStyle Value) {
  if (Value == FBorderStyle) return;
  FBorderStyle = Value;
  RecreateWnd();
}

int TCustomTreeView::Indent() const {
  return HandleAllocated() ? int(SendMessage(const_cast<TCustomTreeView*>(this)->Handle(), TVM_GETINDENT, 0, 0))
                           : FIndent;
}

void TCustomTreeView::SetIndent(int Value) {
  FIndent = Value;
  if (HandleAllocated()) SendMessage(Handle(), TVM_SETINDENT, WPARAM(std::max(0, Value)), 0);
}

void TCustomTreeView::SetSortType(TSortType Value) {
  if (Value == FSortType) return;
  FSortType = Value;
  if (Value != stNone) AlphaSort(true);
}

void TCustomTreeView::SetItems(TTreeNodes* Value) { FTreeNodes->Assign(Value); }

void TCustomTreeView::SetImageList(HIMAGELIST List, WPARAM Which) {
  if (HandleAllocated()) TreeView_SetImageList(Handle(), List, Which);
}

void TCustomTreeView::SetImages(TCustomImageList* Value) {
  if (!SwapImageList(this, FImages, Value, FImageChangeLink.get())) return;
  SetImageList(FImages ? FImages->Handle() : nullptr, TVSIL_NORMAL);
}

void TCustomTreeView::SetStateImages(TCustomImageList* Value) {
  if (!SwapImageList(this, FStateImages, Value, FStateChangeLink.get())) return;
  SetImageList(FStateImages ? FStateImages->Handle() : nullptr, TVSIL_STATE);
}

void TCustomTreeView::ImageListChange(TObject* Sender) {
  // The images may have a new size: hand the lists over again so the rows are measured anew.
  if (Sender == FImages) SetImageList(FImages ? FImages->Handle() : nullptr, TVSIL_NORMAL);
  else if (Sender == FStateImages) SetImageList(FStateImages ? FStateImages->Handle() : nullptr, TVSIL_STATE);
  Invalidate();
}

void TCustomTreeView::Notification(TComponent* AComponent, TOperation Operation) {
  TWinControl::Notification(AComponent, Operation);
  if (Operation != opRemove) return;
  // A list that goes has let go of our links already: only forget it.
  if (AComponent == FImages) {
    FImages = nullptr;
    SetImageList(nullptr, TVSIL_NORMAL);
  }
  if (AComponent == FStateImages) {
    FStateImages = nullptr;
    SetImageList(nullptr, TVSIL_STATE);
  }
}

void TCustomTreeView::InsertNative(TTreeNode* Node, HTREEITEM After) {
  TVINSERTSTRUCT is;
  is.hParent = Node->FParent ? Node->FParent->FItemId : TVI_ROOT;
  is.hInsertAfter = After ? After : TVI_LAST;
  TVITEM& item = is.item;
  item.mask = TVIF_TEXT | TVIF_IMAGE | TVIF_SELECTEDIMAGE | TVIF_PARAM | TVIF_CHILDREN | TVIF_STATE;
  item.pszText = const_cast<char*>(Node->FText.c_str());
  item.iImage = I_IMAGECALLBACK;
  item.iSelectedImage = I_IMAGECALLBACK;
  item.cChildren = Node->FHasChildren ? 1 : 0;
  item.lParam = reinterpret_cast<LPARAM>(Node);
  UINT state = Node->FSavedState & (TVIS_CUT | TVIS_BOLD | TVIS_EXPANDED | TVIS_EXPANDEDONCE);
  if (Node->FOverlayIndex >= 0) state |= INDEXTOOVERLAYMASK(UINT(std::clamp(Node->FOverlayIndex + 1, 0, 15)));
  if (Node->FStateIndex > 0) state |= INDEXTOSTATEIMAGEMASK(UINT(std::min(Node->FStateIndex, 15)));
  item.state = state;
  item.stateMask = 0xFFFF;
  Node->FItemId = TreeView_InsertItem(Handle(), &is);
}

namespace {
// Each node of a branch before the nodes below it, front to back, with an explicit stack (a
// branch is as deep as what the tree shows).
template <class F>
void ForEachInBranch(TTreeNode* Top, F&& Visit) {
  std::vector<TTreeNode*> pending{Top};
  while (!pending.empty()) {
    TTreeNode* n = pending.back();
    pending.pop_back();
    Visit(n);
    for (int i = n->Count(); i-- > 0;) pending.push_back(n->Item(i));
  }
}
}  // namespace

void TCustomTreeView::InsertSubtree(TTreeNode* Top) {
  ForEachInBranch(Top, [this](TTreeNode* Node) {
    const auto& sibs = FTreeNodes->Siblings(Node->FParent);
    int at = Node->Index();
    HTREEITEM after = at <= 0 ? TVI_FIRST : sibs[size_t(at - 1)]->FItemId;
    InsertNative(Node, after);
  });
}

void TCustomTreeView::SaveNativeState(TTreeNode* Top) {
  ForEachInBranch(Top, [this](TTreeNode* Node) { SaveOneNativeState(Node); });
}

void TCustomTreeView::SaveOneNativeState(TTreeNode* Node) {
  if (Node->FItemId && HandleAllocated()) {
    TVITEM item;
    item.mask = TVIF_HANDLE | TVIF_STATE | TVIF_CHILDREN;
    item.hItem = Node->FItemId;
    item.stateMask = 0xFFFF;
    if (TreeView_GetItem(Handle(), &item)) {
      Node->FSavedState = item.state & ~UINT(TVIS_SELECTED);
      UINT index = (item.state & TVIS_STATEIMAGEMASK) >> 12;
      Node->FStateIndex = index ? int(index) : -1;
      Node->FHasChildren = Node->FChildren.empty() ? item.cChildren != 0 : Node->FHasChildren;
    }
  }
}

void TCustomTreeView::CreateWnd() {
  TFlagScope quiet(FCreatingWnd);
  TWinControl::CreateWnd();
  SendMessage(Handle(), WM_SETFONT, reinterpret_cast<WPARAM>(Font()->Handle()), 0);
  SendMessage(Handle(), TVM_SETINDENT, WPARAM(std::max(0, FIndent)), 0);
  if (FStateImages) SetImageList(FStateImages->Handle(), TVSIL_STATE);
  if (FImages) SetImageList(FImages->Handle(), TVSIL_NORMAL);
  for (TTreeNode* r : FTreeNodes->FRoots) InsertSubtree(r);
  if (FSavedSelection) TreeView_SelectItem(Handle(), FSavedSelection->FItemId);
  if (FSavedTop) SendMessage(Handle(), TVM_SELECTITEM, TVGN_FIRSTVISIBLE, reinterpret_cast<LPARAM>(FSavedTop->FItemId));
  FSavedSelection = FSavedTop = nullptr;
}

void TCustomTreeView::DestroyWnd() {
  // The nodes stay and come back with the next window (WM_DESTROY keeps them).
  TWinControl::DestroyWnd();
}

TTreeNode* TCustomTreeView::Selected() const {
  if (!HandleAllocated()) return FSavedSelection;
  return FTreeNodes->GetNode(TreeView_GetSelection(const_cast<TCustomTreeView*>(this)->Handle()));
}

void TCustomTreeView::SetSelected(TTreeNode* Value) {
  if (Value && Value->FOwner != FTreeNodes.get()) return;
  if (!HandleAllocated()) {
    FSavedSelection = Value;
    return;
  }
  TreeView_SelectItem(Handle(), Value ? Value->FItemId : nullptr);
}

TTreeNode* TCustomTreeView::TopItem() const {
  if (!HandleAllocated()) return FSavedTop ? FSavedTop : FTreeNodes->GetFirstNode();
  return FTreeNodes->GetNode(TreeView_GetFirstVisible(const_cast<TCustomTreeView*>(this)->Handle()));
}

void TCustomTreeView::SetTopItem(TTreeNode* Value) {
  if (!Value) return;
  if (!HandleAllocated()) {
    FSavedTop = Value;
    return;
  }
  SendMessage(Handle(), TVM_SELECTITEM, TVGN_FIRSTVISIBLE, reinterpret_cast<LPARAM>(Value->FItemId));
}

TTreeNode* TCustomTreeView::DropTarget() const {
  if (!HandleAllocated()) return nullptr;
  return FTreeNodes->GetNode(
      TreeView_GetNextItem(const_cast<TCustomTreeView*>(this)->Handle(), nullptr, TVGN_DROPHILITE));
}

void TCustomTreeView::SetDropTarget(TTreeNode* Value) {
  if (HandleAllocated()) TreeView_Select(Handle(), Value ? Value->FItemId : nullptr, TVGN_DROPHILITE);
}

THitTests TCustomTreeView::GetHitTestInfoAt(int X, int Y) {
  THitTests r;
  TVHITTESTINFO ht;
  ht.pt = POINT{X, Y};
  TreeView_HitTest(Handle(), &ht);
  UINT f = ht.flags;
  if (f & TVHT_ABOVE) r.Include(htAbove);
  if (f & TVHT_BELOW) r.Include(htBelow);
  if (f & TVHT_NOWHERE) r.Include(htNowhere);
  if (f & TVHT_ONITEMICON) r.Include(htOnIcon);
  if (f & TVHT_ONITEMLABEL) r.Include(htOnLabel);
  if (f & TVHT_ONITEMSTATEICON) r.Include(htOnStateIcon);
  if (f & TVHT_ONITEM) r.Include(htOnItem);
  if (f & TVHT_ONITEMBUTTON) r.Include(htOnButton);
  if (f & TVHT_ONITEMINDENT) r.Include(htOnIndent);
  if (f & TVHT_ONITEMRIGHT) r.Include(htOnRight);
  if (f & TVHT_TOLEFT) r.Include(htToLeft);
  if (f & TVHT_TORIGHT) r.Include(htToRight);
  return r;
}

TTreeNode* TCustomTreeView::GetNodeAt(int X, int Y) {
  TVHITTESTINFO ht;
  ht.pt = POINT{X, Y};
  HTREEITEM item = TreeView_HitTest(Handle(), &ht);
  bool on = (ht.flags & TVHT_ONITEM) || (FRowSelect && (ht.flags & (TVHT_ONITEMRIGHT | TVHT_ONITEMINDENT)));
  return on ? FTreeNodes->GetNode(item) : nullptr;
}

bool TCustomTreeView::IsEditing() const { return EditHandle() != nullptr; }

HWND TCustomTreeView::EditHandle() const {
  return HandleAllocated() ? TreeView_GetEditControl(const_cast<TCustomTreeView*>(this)->Handle()) : nullptr;
}

void TCustomTreeView::FullExpand() {
  for (TTreeNode* n = FTreeNodes->GetFirstNode(); n; n = n->GetNextSibling()) n->Expand(true);
}

void TCustomTreeView::FullCollapse() {
  for (TTreeNode* n = FTreeNodes->GetFirstNode(); n; n = n->GetNextSibling()) n->Collapse(true);
}

int TCustomTreeView::CompareNodes(TTreeNode* A, TTreeNode* B) {
  if (OnCompare) {
    int c = 0;
    OnCompare(this, A, B, 0, c);
    return c;
  }
  return AnsiCompareText(A->Text(), B->Text());
}

bool TCustomTreeView::AlphaSort(bool ARecurse) {
  return SortNodes(nullptr, [this](TTreeNode* a, TTreeNode* b) { return CompareNodes(a, b); }, ARecurse);
}

bool TCustomTreeView::CustomSort(TTVCompare SortProc, LPARAM Data, bool ARecurse) {
  if (!SortProc) return AlphaSort(ARecurse);
  return SortNodes(
      nullptr, [SortProc, Data](TTreeNode* a, TTreeNode* b) { return SortProc(LPARAM(a), LPARAM(b), Data); }, ARecurse);
}

bool TCustomTreeView::SortNodes(TTreeNode* Parent, const std::function<int(TTreeNode*, TTreeNode*)>& Compare,
                                bool Recurse) {
  auto& sibs = FTreeNodes->Siblings(Parent);
  std::stable_sort(sibs.begin(), sibs.end(), [&](TTreeNode* a, TTreeNode* b) { return Compare(a, b) < 0; });
  ReorderNative(Parent);
  if (Recurse) {
    std::vector<TTreeNode*> kids = sibs;
    for (TTreeNode* k : kids)
      if (!k->FChildren.empty()) SortNodes(k, Compare, true);
  }
  return true;
}

namespace {
int ByPosition(LPARAM a, LPARAM b, LPARAM positions) {
  auto& pos = *reinterpret_cast<std::unordered_map<LPARAM, int>*>(positions);
  return pos[a] - pos[b];
}
}  // namespace

void TCustomTreeView::ReorderNative(TTreeNode* Parent) {
  if (!HandleAllocated() || (Parent && !Parent->FItemId)) return;
  const auto& sibs = FTreeNodes->Siblings(Parent);
  std::unordered_map<LPARAM, int> positions;
  for (size_t i = 0; i < sibs.size(); ++i) positions[reinterpret_cast<LPARAM>(sibs[i])] = int(i);
  TVSORTCB cb;
  cb.hParent = Parent ? Parent->FItemId : TVI_ROOT;
  cb.lpfnCompare = &ByPosition;
  cb.lParam = reinterpret_cast<LPARAM>(&positions);
  SendMessage(Handle(), TVM_SORTCHILDRENCB, 0, reinterpret_cast<LPARAM>(&cb));
}

bool TCustomTreeView::ExpandNode(TTreeNode* Node, bool Expanding) {
  if (!HandleAllocated() || !Node->FItemId) {
    bool now = Node->FSavedState & TVIS_EXPANDED;
    if (now == Expanding) return true;
    if (Expanding ? !CanExpand(Node) : !CanCollapse(Node)) return false;
    if (Expanding && Node->FChildren.empty()) {
      Node->FHasChildren = false;
      return false;
    }
    Node->FSavedState = Expanding ? (Node->FSavedState | TVIS_EXPANDED | TVIS_EXPANDEDONCE) : (Node->FSavedState & ~UINT(TVIS_EXPANDED));
    Expanding ? Expand(Node) : Collapse(Node);
    return true;
  }
  if ((Node->NativeState(TVIS_EXPANDED) != 0) == Expanding) return true;
  if (Expanding ? !CanExpand(Node) : !CanCollapse(Node)) return false;
  if (!Node->FItemId) return false;
  {
    TFlagScope manual(FManualNotify);
    TreeView_Expand(Handle(), Node->FItemId, Expanding ? TVE_EXPAND : TVE_COLLAPSE);
  }
  if (!Node->FItemId || (Node->NativeState(TVIS_EXPANDED) != 0) != Expanding) return false;
  Expanding ? Expand(Node) : Collapse(Node);
  return true;
}

bool TCustomTreeView::CanExpand(TTreeNode* Node) {
  bool allow = true;
  OnExpanding(this, Node, allow);
  return allow;
}

void TCustomTreeView::Expand(TTreeNode* Node) { OnExpanded(this, Node); }

bool TCustomTreeView::CanCollapse(TTreeNode* Node) {
  bool allow = true;
  OnCollapsing(this, Node, allow);
  return allow;
}

void TCustomTreeView::Collapse(TTreeNode* Node) { OnCollapsed(this, Node); }

bool TCustomTreeView::CanChange(TTreeNode* Node) {
  bool allow = true;
  OnChanging(this, Node, allow);
  return allow;
}

void TCustomTreeView::Change(TTreeNode* Node) { OnChange(this, Node); }

bool TCustomTreeView::CanEdit(TTreeNode* Node) {
  if (FReadOnly) return false;
  bool allow = true;
  OnEditing(this, Node, allow);
  return allow;
}

void TCustomTreeView::Edit(TTreeNode* Node, String& S, bool Accepted) {
  if (!Accepted) return;
  OnEdited(this, Node, S);
  Node->SetText(S);
}

void TCustomTreeView::Delete(TTreeNode* Node) { OnDeletion(this, Node); }

void TCustomTreeView::Added(TTreeNode* Node) { OnAddition(this, Node); }

void TCustomTreeView::GetImageIndex(TTreeNode* Node) { OnGetImageIndex(this, Node); }

void TCustomTreeView::GetSelectedIndex(TTreeNode* Node) { OnGetSelectedIndex(this, Node); }

bool TCustomTreeView::IsCustomDrawn(int Stage) const {
  // Stage 0: the control's; 1: the items'.
  return Stage == 0 ? bool(OnCustomDraw) : bool(OnCustomDrawItem);
}

bool TCustomTreeView::CustomDraw(const TRect& ARect, int) {
  bool defaultDraw = true;
  OnCustomDraw(this, ARect, defaultDraw);
  return defaultDraw;
}

bool TCustomTreeView::CustomDrawItem(TTreeNode* Node, TCustomDrawState State, int, bool& PaintImages) {
  bool defaultDraw = true;
  PaintImages = true;
  OnCustomDrawItem(this, Node, State, defaultDraw);
  return defaultDraw;
}

void TCustomTreeView::CNNotify(TMessage& M) {
  auto* hdr = reinterpret_cast<NMHDR*>(M.LParam);
  if (!hdr) return;
  M.Result = 0;
  switch (hdr->code) {
    case TVN_GETDISPINFO: {
      auto* di = reinterpret_cast<TVDISPINFO*>(hdr);
      TTreeNode* node = FTreeNodes->FromParam(di->item.lParam);
      if (!node || node->FDeleting) return;
      if (di->item.mask & TVIF_IMAGE) {
        GetImageIndex(node);
        di->item.iImage = node->FImageIndex;
      }
      if (di->item.mask & TVIF_SELECTEDIMAGE) {
        GetSelectedIndex(node);
        // Without a selected image of its own the node keeps its image when selected.
        di->item.iSelectedImage = node->FSelectedIndex >= 0 ? node->FSelectedIndex : node->FImageIndex;
      }
      if (di->item.mask & TVIF_CHILDREN) di->item.cChildren = node->HasChildren() ? 1 : 0;
      return;
    }
    case TVN_ITEMEXPANDING: {
      auto* nm = reinterpret_cast<NMTREEVIEW*>(hdr);
      TTreeNode* node = FTreeNodes->FromParam(nm->itemNew.lParam);
      if (FManualNotify || !node) return;
      bool allow = (nm->action & 3) == TVE_COLLAPSE ? CanCollapse(node) : CanExpand(node);
      M.Result = allow ? 0 : 1;
      return;
    }
    case TVN_ITEMEXPANDED: {
      auto* nm = reinterpret_cast<NMTREEVIEW*>(hdr);
      TTreeNode* node = FTreeNodes->FromParam(nm->itemNew.lParam);
      if (FManualNotify || !node) return;
      if ((nm->action & 3) == TVE_COLLAPSE) Collapse(node);
      else Expand(node);
      return;
    }
    case TVN_SELCHANGING: {
      if (FCreatingWnd) return;
      auto* nm = reinterpret_cast<NMTREEVIEW*>(hdr);
      M.Result = CanChange(FTreeNodes->FromParam(nm->itemNew.lParam)) ? 0 : 1;
      return;
    }
    case TVN_SELCHANGED: {
      if (FCreatingWnd) return;
      auto* nm = reinterpret_cast<NMTREEVIEW*>(hdr);
      if (FChangeDelay > 0 && HandleAllocated()) {
        FPendingChange = FTreeNodes->FromParam(nm->itemNew.lParam);
        FChangePending = true;
        SetTimer(Handle(), kChangeDelayTimer, UINT(FChangeDelay), nullptr);
        return;
      }
      Change(FTreeNodes->FromParam(nm->itemNew.lParam));
      return;
    }
    case TVN_DELETEITEM: {
      auto* nm = reinterpret_cast<NMTREEVIEW*>(hdr);
      TTreeNode* node = FTreeNodes->FromParam(nm->itemOld.lParam);
      if (!node) return;
      node->FItemId = nullptr;
      // A window that goes (or a node that moves) keeps its nodes.
      if (FRecreating || node->FDeleting) return;
      FTreeNodes->Release(node);
      return;
    }
    case TVN_BEGINLABELEDIT: {
      auto* di = reinterpret_cast<TVDISPINFO*>(hdr);
      TTreeNode* node = FTreeNodes->FromParam(di->item.lParam);
      M.Result = node && CanEdit(node) ? 0 : 1;
      return;
    }
    case TVN_ENDLABELEDIT: {
      auto* di = reinterpret_cast<TVDISPINFO*>(hdr);
      TTreeNode* node = FTreeNodes->FromParam(di->item.lParam);
      if (!node) return;
      String s = di->item.pszText ? String(di->item.pszText) : node->Text();
      Edit(node, s, di->item.pszText != nullptr);
      M.Result = 0;  // the node sets its text itself
      return;
    }
    case TVN_ITEMCHANGED: {
      auto* nm = reinterpret_cast<NMTVITEMCHANGE*>(hdr);
      TTreeNode* node = FTreeNodes->FromParam(nm->lParam);
      if (node && !node->FDeleting && ((nm->uStateNew ^ nm->uStateOld) & TVIS_STATEIMAGEMASK)) CheckChanged(node);
      return;
    }
    case TVN_GETINFOTIP: {
      auto* tip = reinterpret_cast<NMTVGETINFOTIP*>(hdr);
      TTreeNode* node = FTreeNodes->FromParam(tip->lParam);
      if (node && FShowInfoTips) CopyToBuffer(GetInfoTip(node), tip->pszText, tip->cchTextMax);
      return;
    }
    case TVN_BEGINDRAG:
      if (DragMode() == dmAutomatic && DragKind() == dkDrag && !Dragging()) {
        if (TTreeNode* node = FTreeNodes->FromParam(reinterpret_cast<NMTREEVIEW*>(hdr)->itemNew.lParam)) SetSelected(node);
        BeginDrag(true);
      }
      return;
    case NM_RCLICK: {
      if (!FRightClickSelect) return;
      POINT p;
      GetCursorPos(&p);
      ::ScreenToClient(Handle(), &p);
      if (TTreeNode* node = GetNodeAt(p.x, p.y)) SetSelected(node);
      return;
    }
    case NM_CUSTOMDRAW: {
      auto* cd = reinterpret_cast<NMTVCUSTOMDRAW*>(hdr);
      DWORD stage = cd->nmcd.dwDrawStage;
      if (stage == CDDS_PREPAINT) {
        M.Result = CustomDrawControlStage(FCanvas.get(), Font(), cd->nmcd, IsCustomDrawn(0), IsCustomDrawn(1),
                                               [&](const TRect& r) { return CustomDraw(r, 0); });
        return;
      }
      if (stage == CDDS_ITEMPREPAINT) {
        TTreeNode* node = FTreeNodes->FromParam(cd->nmcd.lItemlParam);
        if (!node || node->FDeleting) return;
        M.Result = CustomDrawItemStage(FCanvas.get(), Font(), cd->nmcd, cd->clrText, cd->clrTextBk,
                                            [&](TCustomDrawState state) {
                                              bool paintImages = true;
                                              return CustomDrawItem(node, state, 0, paintImages);
                                            });
        return;
      }
      return;
    }
    default: break;
  }
}


void TCustomTreeView::WndProc(TMessage& M) { AutoDragWndProc(*this, M); }

void TCustomTreeView::Dispatch(TMessage& M) {
  if (M.Msg == WM_TIMER && M.WParam == kChangeDelayTimer) {
    KillTimer(Handle(), kChangeDelayTimer);
    if (!FChangePending) return;
    FChangePending = false;
    // The node may have gone meanwhile.
    TTreeNode* Node = FTreeNodes->FromParam(reinterpret_cast<LPARAM>(FPendingChange));
    FPendingChange = nullptr;
    Change(Node);
    return;
  }
  if (RouteToNativeView(*this, M)) return;
  switch (M.Msg) {
    case CN_NOTIFY: CNNotify(M); return;
    case WM_DESTROY: {
      if (!FCreateWndRestores) {
        // The nodes go with the window.
        TWinControl::Dispatch(M);
        FSavedSelection = FSavedTop = nullptr;
        while (!FTreeNodes->FRoots.empty()) FTreeNodes->DeleteNode(FTreeNodes->FRoots.back());
        return;
      }
      // The native items go with the window; the nodes stay for the next one.
      for (TTreeNode* r : FTreeNodes->FRoots) SaveNativeState(r);
      if (!FSavedSelection) FSavedSelection = Selected();
      if (!FSavedTop) FSavedTop = TopItem();
      FIndent = Indent();
      TFlagScope keep(FRecreating);
      TWinControl::Dispatch(M);
      for (TTreeNode* r : FTreeNodes->FRoots) ForEachInBranch(r, [](TTreeNode* n) { n->FItemId = nullptr; });
      return;
    }
    default: break;
  }
  TWinControl::Dispatch(M);
}

// ---- Registration ------------------------------------------------------------------------------------

void RegisterComCtrlsViews() { RegisterClasses({TTreeView::StaticClass(), TListView::StaticClass()}); }

namespace {
// Form resources name the tree view and list view: register them with the program.
const bool kTreeViewRegistered = (RegisterComCtrlsViews(), true);
}  // namespace
