// Tree-list nodes: the tree under the root, walks, expansion, focus and selection, deletion;
// the node store with the visible numbering.

#include <algorithm>

#include "platform/rtl/Streams.h"
#include "ui/grids/cxTLInternal.h"
#include "ui/grids/cxTLViewInfo.h"

// ---- Free routines ------------------------------------------------------------------------------------------

TcxTreeListNode* GetChildByIndex(TcxTreeListNode* AFirst, TcxTreeListNode* ALast, int AIndex, int ACount) {
  RaiseErrorIf(AIndex < 0 || AIndex >= ACount || !AFirst || !ALast || AIndex < AFirst->Index() ||
                   AIndex > ALast->Index(),
               cxTreeListText(scxIndexOutOfBounds), AIndex);
  TcxTreeListNode* N;
  if (AIndex < ALast->Index() / 2) {
    N = AFirst;
    while (N && N->Index() != AIndex) N = N->GetNextSibling();
  } else {
    N = ALast;
    while (N && N->Index() != AIndex) N = N->GetPrevSibling();
  }
  return N;
}

bool CanAttachNode(TcxTreeListNode* ANode, TcxTreeListNode* ATarget, TcxTreeListNodeAttachMode AMode) {
  if (!ATarget || !ANode) return false;
  if (ANode == ATarget && (AMode == tlamAddChild || AMode == tlamAddChildFirst || AMode == tlamInsert)) return false;
  return !ATarget->HasAsParent(ANode);
}

bool WalkDescends(TcxTreeListNode* ANode, const TcxTreeListWalk& AWalk) {
  if (!ANode) return false;
  if (!AWalk.ExpandedOnly && ANode->Count() == 0 && ANode->GetHasChildren() && !ANode->GetExpanded()) {
    // Lets the expanding handlers create the children.
    ANode->SetExpanded(true);
    ANode->SetExpanded(false);
  }
  return ANode->Count() > 0 && (ANode->GetExpanded() || !AWalk.ExpandedOnly);
}

TcxTreeListNode* NextNodeInWalk(TcxTreeListNode* ANode, const TcxTreeListWalk& AWalk) {
  if (!ANode) return nullptr;
  if (WalkDescends(ANode, AWalk)) return ANode->GetFirstChild();
  for (TcxTreeListNode* N = ANode; N && !N->IsRoot(); N = N->Parent())
    if (N->GetNextSibling()) return N->GetNextSibling();
  return nullptr;
}

TcxTreeListNode* PrevNodeInWalk(TcxTreeListNode* ANode, const TcxTreeListWalk& AWalk) {
  if (!ANode) return nullptr;
  if (TcxTreeListNode* N = ANode->GetPrevSibling()) {
    while (WalkDescends(N, AWalk)) N = N->GetLastChild();
    return N;
  }
  TcxTreeListNode* P = ANode->Parent();
  return P && !P->IsRoot() ? P : nullptr;
}

TcxTreeListNode* LastDescendant(TcxTreeListNode* ANode, bool AExpandedOnly) {
  if (!ANode) return nullptr;
  while (ANode->Count() > 0 && (!AExpandedOnly || (ANode->State() & tlnsCollapsed) == 0)) ANode = ANode->GetLastChild();
  return ANode;
}

// ---- Nodes ----------------------------------------------------------------------------------------------------

TcxTreeListNode::TcxTreeListNode(TcxTreeListNodes* AOwner) : FOwner(AOwner) {
  if (FOwner && (FOwner->State() & tlnssLoading) == 0 && FOwner->Root()) FRecordIndex = AllocateRecord();
}

int TcxTreeListNode::AllocateRecord() {
  TcxCustomTreeListControl* C = GetTreeList();
  if (!C) return -1;
  const int R = C->DataController()->AppendRecord();
  C->AbsoluteItems().push_back(this);
  return R;
}

TcxTreeListRootNode::TcxTreeListRootNode(TcxTreeListNodes* AOwner) : TcxTreeListNode(AOwner) {
  FState = 0;
  FRecordIndex = -1;
}

TcxUnboundTreeListNode::TcxUnboundTreeListNode(TcxTreeListNodes* AOwner) : TcxTreeListNode(AOwner) {
  FImageIndexes[0] = 0;
  FImageIndexes[1] = 0;
  FImageIndexes[2] = -1;
}

void TcxUnboundTreeListNode::Assign(TPersistent* Source) {
  if (auto* S = dynamic_cast<TcxUnboundTreeListNode*>(Source))
    for (int I = 0; I < 3; ++I) FImageIndexes[I] = S->FImageIndexes[I];
  TcxTreeListNode::Assign(Source);
}

TcxTreeListNode::~TcxTreeListNode() {
  if (FDeleted || !FOwner) return;
  try {
    bx_ui_grids::DeleteNodeSteps(this, false);
  } catch (...) {
    // A destructor cannot pass a failure on; the node is gone either way.
  }
}

void TcxTreeListNode::Delete() {
  if (FDeleted) return;
  bx_ui_grids::DeleteNodeSteps(this, true);
  delete this;
}

TcxCustomTreeListControl* TcxTreeListNode::GetTreeList() const { return FOwner ? FOwner->Owner() : nullptr; }

TcxCustomDataController* TcxTreeListNode::GetDataController() const {
  TcxCustomTreeListControl* C = GetTreeList();
  return C ? C->DataController() : nullptr;
}

int TcxTreeListNode::GetValueCount() const {
  TcxCustomTreeListControl* C = GetTreeList();
  return C ? C->GetColumnCount() : 0;
}

TcxTreeListNode* TcxTreeListNode::GetItem(int AIndex) const {
  RaiseErrorIf(AIndex < 0 || AIndex >= FChildCount, cxTreeListText(scxIndexOutOfBounds), AIndex);
  // Children read by index in a loop step from the child found last.
  if (FChildIndexesStale) RenumberChildren();
  TcxTreeListNode* From = nullptr;
  int Distance = std::min(AIndex, FChildCount - 1 - AIndex);
  if (FLastFound && FLastFound->FParent == this && std::abs(FLastFound->FIndex - AIndex) < Distance) From = FLastFound;
  TcxTreeListNode* N;
  if (From) {
    N = From;
    while (N && N->FIndex < AIndex) N = N->FNext;
    while (N && N->FIndex > AIndex) N = N->FPrev;
  } else {
    N = GetChildByIndex(FFirst, FLast, AIndex, FChildCount);
  }
  FLastFound = N;
  return N;
}

TcxTreeListNode* TcxTreeListNode::GetNext() const {
  if (FFirst) return FFirst;
  for (const TcxTreeListNode* N = this; N; N = N->FParent)
    if (N->FNext) return N->FNext;
  return nullptr;
}

TcxTreeListNode* TcxTreeListNode::GetPrev() const {
  if (FPrev) return LastDescendant(FPrev, false);
  return FParent && !FParent->IsRoot() ? FParent : nullptr;
}

TcxTreeListNode* TcxTreeListNode::GetNextVisible() const {
  if (GetExpanded()) return FFirst;
  for (const TcxTreeListNode* N = this; N; N = N->FParent)
    if (N->FNext) return N->FNext;
  return nullptr;
}

TcxTreeListNode* TcxTreeListNode::GetPrevVisible() const {
  if (FPrev) {
    TcxTreeListNode* N = FPrev;
    while (N->GetExpanded()) N = N->FLast;
    return N;
  }
  return FParent && !FParent->IsRoot() ? FParent : nullptr;
}

int TcxTreeListNode::GetLevel() const {
  int Level = 0;
  for (const TcxTreeListNode* N = FParent; N && N->FParent; N = N->FParent) ++Level;
  return FParent ? Level : 0;
}

bool TcxTreeListNode::HasAsParent(const TcxTreeListNode* ANode) const {
  if (!ANode) return false;
  for (const TcxTreeListNode* N = FParent; N; N = N->FParent)
    if (N == ANode) return true;
  return false;
}

bool TcxTreeListNode::IsVisible() const {
  if (!FParent) return false;
  for (const TcxTreeListNode* N = FParent; N && N->FParent; N = N->FParent)
    if (N->FState & tlnsCollapsed) return false;
  return true;
}

int TcxTreeListNode::GetVisibleIndex() const {
  if (!IsVisible()) return -1;
  if (FOwner && !FOwner->IsNumberingValid()) FOwner->UpdateVisibleIndexes(false);
  return FVisibleIndex;
}

bool TcxTreeListNode::IsFirstVisible() const { return IsVisible() && FOwner && FOwner->Root()->FFirst == this; }

bool TcxTreeListNode::IsLastVisible() const { return IsVisible() && !GetNextVisible(); }

bool TcxTreeListNode::IsDeleting() const {
  for (const TcxTreeListNode* N = this; N; N = N->FParent)
    if (N->FState & tlnsDeleting) return true;
  return false;
}

bool TcxTreeListNode::GetHotTrack() const {
  TcxCustomTreeListControl* C = GetTreeList();
  return C && C->Controller() && C->Controller()->HotNode == this;
}

bool TcxTreeListNode::GetIsGroupNode() const {
  TcxCustomTreeListControl* C = GetTreeList();
  return C && C->IsGroupNode(const_cast<TcxTreeListNode*>(this));
}

TRect TcxTreeListNode::GetDisplayRect(bool ACells) const {
  TcxCustomTreeListControl* C = GetTreeList();
  if (!C || !C->ViewInfo()) return TRect{};
  if (TcxTreeListNodeViewInfo* Row = C->ViewInfo()->NodesViewInfo()->RowOf(this))
    return ACells ? Row->CellsRect : Row->ContentRect;
  return TRect{};
}

Variant TcxTreeListNode::GetValue(int AIndex) const {
  TcxCustomDataController* DC = GetDataController();
  if (!DC || FRecordIndex < 0 || FRecordIndex >= DC->GetRecordCount() || AIndex < 0 || AIndex >= DC->GetItemCount())
    return Variant();
  return DC->GetValue(FRecordIndex, AIndex);
}

void TcxTreeListNode::SetValue(int AIndex, const Variant& AValue) {
  TcxCustomDataController* DC = GetDataController();
  if (!DC || FRecordIndex < 0 || AIndex < 0 || AIndex >= DC->GetItemCount()) return;
  if ((DC->GetEditState() & 3) != 0 && DC->GetEditingRecordIndex() == FRecordIndex)
    DC->SetEditValue(AIndex, AValue, TcxEditValueKind(0));
  else
    DC->SetValue(FRecordIndex, AIndex, AValue);
}

String TcxTreeListNode::GetText(int AIndex) const {
  TcxCustomTreeListControl* C = GetTreeList();
  if (!C || AIndex < 0 || AIndex >= C->GetColumnCount()) return String();
  Variant V;
  C->GetColumn(AIndex)->GetDisplayValueOf(const_cast<TcxTreeListNode*>(this), true, V);
  return VarToStr(V);
}

int TcxTreeListNode::GetImageIndex(TcxTreeListImageIndexType AKind) const {
  TcxCustomTreeListControl* C = GetTreeList();
  return C ? C->GetNodeImageIndex(const_cast<TcxTreeListNode*>(this), AKind) : FImageIndexes[AKind];
}

void TcxTreeListNode::Repaint(bool ARecalculate) {
  TcxCustomTreeListControl* C = GetTreeList();
  if (!C || !C->ViewInfo()) return;
  if (TcxTreeListNodeViewInfo* Row = C->ViewInfo()->NodesViewInfo()->RowOf(this)) {
    if (ARecalculate) Row->RefreshState(true);
    Row->Invalidate();
  }
}

TcxTreeListNode* TcxTreeListNode::AddChild() { return GetTreeList()->AddNode(nullptr, this, tlamAddChild, nullptr); }

TcxTreeListNode* TcxTreeListNode::AddChildFirst() {
  return GetTreeList()->AddNode(nullptr, this, tlamAddChildFirst, nullptr);
}

TcxTreeListNode* TcxTreeListNode::InsertChild(TcxTreeListNode* ABeforeNode) {
  return GetTreeList()->AddNode(nullptr, ABeforeNode, tlamInsert, nullptr);
}

void TcxTreeListNode::MoveTo(TcxTreeListNode* ADestination, TcxTreeListNodeAttachMode AMode) {
  if (!ADestination || ADestination == this) return;
  if (AMode == tlamAdd || AMode == tlamAddFirst) ADestination = ADestination->FParent;
  if (!ADestination || ADestination->HasAsParent(this)) return;
  GetTreeList()->MoveNode(this, ADestination, AMode);
}

// ---- Linking --------------------------------------------------------------------------------------------------

void TcxTreeListNode::RenumberChildren() const {
  int I = 0;
  for (TcxTreeListNode* N = FFirst; N; N = N->FNext) N->FIndex = I++;
  FChildIndexesStale = false;
}

void TcxTreeListNode::LinkAsLastChild(TcxTreeListNode* ANode) {
  ANode->DetachNode(ANode);
  ANode->FPrev = FLast;
  ANode->FNext = nullptr;
  if (FLast)
    FLast->FNext = ANode;
  else
    FFirst = ANode;
  FLast = ANode;
  AttachChild(ANode);
}

void TcxTreeListNode::LinkAsFirstChild(TcxTreeListNode* ANode) {
  ANode->DetachNode(ANode);
  ANode->FPrev = nullptr;
  ANode->FNext = FFirst;
  if (FFirst)
    FFirst->FPrev = ANode;
  else
    FLast = ANode;
  FFirst = ANode;
  AttachChild(ANode);
}

void TcxTreeListNode::InsertBefore(TcxTreeListNode* ATarget) {
  if (FParent) DetachNode(this);
  TcxTreeListNode* P = ATarget->FParent;
  FPrev = ATarget->FPrev;
  FNext = ATarget;
  if (FPrev)
    FPrev->FNext = this;
  else if (P)
    P->FFirst = this;
  ATarget->FPrev = this;
  if (P) P->AttachChild(this);
}

void TcxTreeListNode::AttachChild(TcxTreeListNode* ANode) {
  ANode->FParent = this;
  ++FChildCount;
  // Appending numbers the new child alone; anything else leaves the list to be numbered on use.
  if (!ANode->FNext && !FChildIndexesStale)
    ANode->FIndex = ANode->FPrev ? ANode->FPrev->FIndex + 1 : 0;
  else
    FChildIndexesStale = true;
  if (FOwner) FOwner->NodeChanged(nullptr);
}

void TcxTreeListNode::DetachNode(TcxTreeListNode* ANode) {
  if (IsDeleting() || !ANode || !ANode->FParent) return;
  TcxTreeListNode* P = ANode->FParent;
  if (ANode->FNext) P->FChildIndexesStale = true;
  --P->FChildCount;
  if (P->FFirst == ANode) P->FFirst = ANode->FNext;
  if (P->FLast == ANode) P->FLast = ANode->FPrev;
  if (P->FLastFound == ANode) P->FLastFound = nullptr;
  if (P->FChildCount == 0) {
    P->FState &= ~tlnsHasChildren;
    P->FState |= tlnsCollapsed;
  }
  if (ANode->FPrev) ANode->FPrev->FNext = ANode->FNext;
  if (ANode->FNext) ANode->FNext->FPrev = ANode->FPrev;
  ANode->FPrev = ANode->FNext = ANode->FParent = nullptr;
}

void TcxTreeListNode::DeleteChildren() {
  if (!FFirst) return;
  TcxCustomTreeListControl* C = GetTreeList();
  const bool Destroying = C && C->IsControlDestroying();
  std::exception_ptr Failure;
  auto Collect = [&Failure] {
    if (!Failure) Failure = std::current_exception();
  };
  if (C) C->BeginUpdate();
  // The whole subtree goes in one walk with the parents still emptying their child lists on a
  // stack, since its depth is whatever the application or a stream made it. Each node reports
  // its deletion before any child of it is touched, and is freed after its children.
  std::vector<TcxTreeListNode*> Emptying{this};
  auto FinishChildList = [](TcxTreeListNode* P) {
    P->FChildCount = 0;
    P->FChildIndexesStale = false;
    P->FState &= ~tlnsHasChildren;
    P->FFirst = P->FLast = P->FLastFound = nullptr;
  };
  auto FreeNode = [&](TcxTreeListNode* N) {
    if (C) {
      try {
        C->NodeDeleted(N);
      } catch (...) {
        Collect();
      }
      TcxTreeListNodes* Store = N->FOwner;
      Store->MarkNumberingDirty();
      if (Store->TopNodeField() == N) Store->SetTopNodeField(nullptr);
    }
    N->FParent = nullptr;
    delete N;
  };
  FLastFound = nullptr;
  while (!Emptying.empty()) {
    TcxTreeListNode* P = Emptying.back();
    TcxTreeListNode* N = P->FFirst;
    if (!N) {
      FinishChildList(P);
      Emptying.pop_back();
      if (P != this) FreeNode(P);
      continue;
    }
    N->FState |= tlnsDeleting;
    P->FFirst = N->FNext;
    N->FDeleted = true;
    if (C && !Destroying) {
      try {
        C->DoDeletion(N);
      } catch (...) {
        Collect();
      }
    }
    if (N->FFirst)
      Emptying.push_back(N);
    else
      FreeNode(N);
  }
  if (C) C->EndUpdate();
  if (Failure) std::rethrow_exception(Failure);
}

void TcxTreeListNode::SetHasChildren(bool Value) {
  if (Value == GetHasChildren()) return;
  if (Value)
    FState |= tlnsHasChildren;
  else if (FChildCount == 0)
    FState &= ~tlnsHasChildren;
  if (FOwner) FOwner->NodeChanged(this);
}

void TcxTreeListNode::SetExpanded(bool Value) {
  if (Value == GetExpanded()) return;
  if (FOwner) FOwner->MarkNumberingDirty();
  if (TcxCustomTreeListControl* C = GetTreeList()) C->SetNodeExpanded(this, Value);
}

void TcxTreeListNode::Expand(bool ARecursive) { SetExpandedInSubtree(true, ARecursive); }

void TcxTreeListNode::Collapse(bool ARecursive) { SetExpandedInSubtree(false, ARecursive); }

void TcxTreeListNode::SetExpandedInSubtree(bool AExpanded, bool ARecursive) {
  if (!GetHasChildren()) return;
  TcxCustomTreeListControl* C = GetTreeList();
  C->BeginUpdate();
  try {
    SetExpanded(AExpanded);
    // The descendants in pre-order by their links, without a call per level: each node is
    // expanded before its children are looked at, so children its handlers create are visited.
    TcxTreeListNode* N = ARecursive ? FFirst : nullptr;
    while (N) {
      if (N->GetHasChildren()) N->SetExpanded(AExpanded);
      if (N->FFirst) {
        N = N->FFirst;
        continue;
      }
      while (N && N != this && !N->FNext) N = N->FParent;
      N = N && N != this ? N->FNext : nullptr;
    }
  } catch (...) {
    C->EndUpdate();
    throw;
  }
  C->EndUpdate();
}

void TcxTreeListNode::MakeVisible() {
  TcxCustomTreeListControl* C = GetTreeList();
  if (!C || C->IsExpanding() || !FParent) return;
  if (!IsVisible()) {
    C->BeginUpdate();
    try {
      for (TcxTreeListNode* P = FParent; P && P->FParent; P = P->FParent) {
        P->SetExpanded(true);
        if (P->FState & tlnsCollapsed) break;
      }
    } catch (...) {
      C->EndUpdate();
      throw;
    }
    C->EndUpdate();
  }
  if (IsVisible()) C->MakeNodeVisible(this);
}

bool TcxTreeListNode::CanExpand() { return GetTreeList()->DoCanExpand(this); }

bool TcxTreeListNode::CanCollapse() { return GetTreeList()->DoCanCollapse(this); }

void TcxTreeListNode::CustomSort(TcxTreeListCompareFunc ACompare, bool ARecursive) {
  if (FChildCount > 0) cxTreeListSortingManager().Sort(this, ACompare, ARecursive);
}

void TcxTreeListNode::Assign(TPersistent* Source) {
  auto* S = dynamic_cast<TcxTreeListNode*>(Source);
  if (!S) {
    TPersistent::Assign(Source);
    return;
  }
  Data = S->Data;
  SetFocused(S->GetFocused());
  SetHasChildren(S->GetHasChildren());
  for (int I = 0; I < S->GetValueCount(); ++I) SetValue(I, S->GetValue(I));
}

bool TcxTreeListNode::GetFocused() const {
  TcxCustomDataController* DC = GetDataController();
  return DC && FRecordIndex >= 0 && DC->GetFocusedRecordIndex() == FRecordIndex;
}

void TcxTreeListNode::SetFocused(bool Value) {
  if (Value == GetFocused()) return;
  TcxCustomTreeListControl* C = GetTreeList();
  if (!C) return;
  if (!Value)
    C->DataController()->FocusRecord(-1);
  else
    C->Controller()->SetFocusedRecordIndex(FRecordIndex);
}

bool TcxTreeListNode::GetSelected() const {
  TcxCustomTreeListControl* C = GetTreeList();
  if (!C) return false;
  if (!C->IsMultiSelect()) return GetFocused();
  return FSelectionIndex >= 0;
}

void TcxTreeListNode::SetSelected(bool Value) {
  TcxCustomTreeListControl* C = GetTreeList();
  if (!C || !C->IsMultiSelect() || Value == GetSelected()) return;
  TcxObjectLinkScope Link(C);
  if (Value && !C->DoCanSelectNode(this)) {
    if (Link.Alive()) Repaint(false);
    return;
  }
  if (!Link.Alive()) return;
  if (Value)
    C->AddToSelection(this);
  else
    C->RemoveFromSelection(this);
  C->DoSelectionChanged();
  if (Link.Alive()) Repaint(true);
}

// ---- Row sizing -------------------------------------------------------------------------------------------------

bool TcxTreeListNode::CanResize(int ADirection) {
  TcxCustomTreeListControl* C = GetTreeList();
  return C && ADirection == 1 && C->OptionsCustomizing()->RowSizing() && !C->OptionsView()->CellAutoHeight();
}

TRect TcxTreeListNode::GetResizeBounds(int) {
  TcxCustomTreeListControl* C = GetTreeList();
  TRect R = C->GetClientBounds();
  const TRect Content = GetDisplayRect(false);
  R.top = Content.top + 4;
  R.bottom = R.top + C->ClientHeight();
  return R;
}

void TcxTreeListNode::ApplyResizeDelta(int, int ADelta) {
  TcxCustomTreeListControl* C = GetTreeList();
  if (C && ADelta != 0) C->SetDefaultRowHeight(C->DefaultRowHeight() + ADelta);
}

// ---- The node record of the stream ---------------------------------------------------------------------------

void TcxTreeListNode::LoadFromStream(TStream& AStream) {
  FRecordIndex = AStream.ReadInteger();
  FState = AStream.ReadInteger() & (tlnsHasChildren | tlnsCollapsed);
  FChildCount = (FState & tlnsHasChildren) ? AStream.ReadInteger() : 0;
}

void TcxTreeListNode::SaveToStream(TStream& AStream) {
  if (FChildCount > 0) FState |= tlnsHasChildren;
  AStream.WriteInteger(FRecordIndex);
  AStream.WriteInteger(FState & ~tlnsDeleting);
  if (FState & tlnsHasChildren) AStream.WriteInteger(FChildCount);
}

void TcxUnboundTreeListNode::LoadFromStream(TStream& AStream) {
  TcxTreeListNode::LoadFromStream(AStream);
  for (int& I : FImageIndexes) I = AStream.ReadInteger();
}

void TcxUnboundTreeListNode::SaveToStream(TStream& AStream) {
  TcxTreeListNode::SaveToStream(AStream);
  for (int I : FImageIndexes) AStream.WriteInteger(I);
}

// ---- Deleting ------------------------------------------------------------------------------------------------

namespace bx_ui_grids {

void DeleteNodeSteps(TcxTreeListNode* ANode, bool APropagateOwnEvent) {
  TcxCustomTreeListControl* C = ANode->GetTreeList();
  ANode->FDeleted = true;
  if (!C) return;
  const bool Destroying = C->IsControlDestroying();
  if (!Destroying) C->BeginUpdate();
  std::exception_ptr Failure;
  if (!Destroying && ANode->Parent() != nullptr) {
    // The node's own handler first, before any child is touched.
    try {
      C->DoDeletion(ANode);
    } catch (...) {
      if (APropagateOwnEvent) {
        ANode->FDeleted = false;
        C->EndUpdate();
        throw;
      }
      Failure = std::current_exception();
    }
  }
  try {
    if (ANode->FChildCount > 0) ANode->DeleteChildren();
  } catch (...) {
    if (!Failure) Failure = std::current_exception();
  }
  C->NodeDeleted(ANode);
  TcxTreeListNodes* Store = ANode->FOwner;
  Store->MarkNumberingDirty();
  const bool WasDeleting = (ANode->FState & tlnsDeleting) != 0;
  ANode->FState |= tlnsDeleting;
  if (Store->TopNodeField() == ANode) Store->SetTopNodeField(nullptr);
  if (!WasDeleting) {
    ANode->FState &= ~tlnsDeleting;
    if (ANode->FParent) ANode->DetachNode(ANode);
  }
  if (!Destroying) C->EndUpdate();
  if (Failure) std::rethrow_exception(Failure);
}

}  // namespace bx_ui_grids

// ---- The node store --------------------------------------------------------------------------------------------

TcxTreeListNodes::TcxTreeListNodes(TcxCustomTreeListControl* AOwner) : FOwner(AOwner) {
  FRoot = std::make_unique<TcxTreeListRootNode>(this);
}

TcxTreeListNodes::~TcxTreeListNodes() {
  FState |= tlnssDestroying;
  FRoot.reset();
}

TcxTreeListNode* TcxTreeListNodes::AddNode(TcxTreeListNode* ANode, TcxTreeListNode* ARelative,
                                           TcxTreeListNodeAttachMode AMode) {
  if (!ANode) ANode = FOwner->CreateNode();
  if (!ARelative && AMode == tlamInsert) AMode = tlamAdd;
  if (!ARelative) ARelative = FRoot.get();
  static const int LinkKinds[] = {0, 1, 0, 1, 2};
  AttachNode(ANode, ARelative, LinkKinds[AMode]);
  StructureChanged();
  return ANode;
}

void TcxTreeListNodes::AttachNode(TcxTreeListNode* ANode, TcxTreeListNode* ARelative, int ALinkKind) {
  switch (ALinkKind) {
    case 0: ARelative->LinkAsLastChild(ANode); break;
    case 1: ARelative->LinkAsFirstChild(ANode); break;
    default:
      if (ARelative->Parent())
        ANode->InsertBefore(ARelative);
      else
        ARelative->LinkAsLastChild(ANode);
      break;
  }
}

void TcxTreeListNodes::Clear() {
  if (FOwner->AbsoluteCount() == 0 && !FRoot->GetFirstChild()) return;
  if (!FOwner->IsControlDestroying()) FOwner->SaveFocusedIndex();
  FOwner->BeginUpdate();
  try {
    if (FOwner->ViewInfo()) FOwner->ViewInfo()->NodesViewInfo()->Clear();
    FRoot->DeleteChildren();
  } catch (...) {
    FTopIndex = 0;
    FTopNode = nullptr;
    FState = tlnssVisibleDirty;
    FOwner->PurgeDeletedRecords();
    FOwner->EndUpdate();
    throw;
  }
  FTopIndex = 0;
  FTopNode = nullptr;
  FState = tlnssVisibleDirty;
  FOwner->PurgeDeletedRecords();
  FOwner->EndUpdate();
}

void TcxTreeListNodes::UpdateVisibleIndexes(bool ALocked) {
  if (IsNumberingValid() && FTopNode) return;
  if (ALocked) {
    FMaxLevel = 0;
    FVisibleCount = -1;
    FTopIndex = 0;
    FTopNode = nullptr;
    return;
  }
  FMaxLevel = -1;
  if (FTopIndex < 0) FTopIndex = 0;
  FVisibleNodes.clear();
  // Depth-first through expanded nodes; each visited node takes the next visible index.
  TcxTreeListNode* N = FRoot->FFirst;
  int Level = 0;
  TcxTreeListNode* Top = nullptr;
  while (N) {
    FMaxLevel = std::max(FMaxLevel, Level);
    N->FVisibleIndex = int(FVisibleNodes.size());
    if (FTopIndex >= N->FVisibleIndex) Top = N;
    FVisibleNodes.push_back(N);
    if (N->FFirst && (N->FState & tlnsCollapsed) == 0) {
      N = N->FFirst;
      ++Level;
      continue;
    }
    while (N && !N->FNext) {
      N = N->FParent;
      --Level;
      if (N == FRoot.get()) N = nullptr;
    }
    if (N) N = N->FNext;
  }
  FVisibleCount = int(FVisibleNodes.size());
  FTopNode = Top;
  if (FTopIndex >= FVisibleCount) FTopIndex = std::max(0, FVisibleCount - 1);
  if (FTopNode) FTopIndex = FTopNode->FVisibleIndex;
  FState &= ~tlnssVisibleDirty;
}

void TcxTreeListNodes::StructureChanged() {
  MarkNumberingDirty();
  FTopNode = nullptr;
  FOwner->LayoutChanged();
}

void TcxTreeListNodes::NodeChanged(TcxTreeListNode* ANode) {
  if (ANode)
    FOwner->LayoutChanged();
  else
    StructureChanged();
}

TcxTreeListNode* TcxTreeListNodes::GetVisibleNode(int& AIndex) {
  UpdateVisibleIndexes(false);
  if (FVisibleNodes.empty()) {
    AIndex = 0;
    return nullptr;
  }
  ClampInto(AIndex, 0, int(FVisibleNodes.size()) - 1);
  return FVisibleNodes[size_t(AIndex)];
}

TcxTreeListNode* TcxTreeListNodes::VisibleNodeAt(int AIndex) {
  UpdateVisibleIndexes(false);
  return AIndex >= 0 && AIndex < int(FVisibleNodes.size()) ? FVisibleNodes[size_t(AIndex)] : nullptr;
}

void TcxTreeListNodes::SetTopVisibleIndex(int AIndex) {
  if (AIndex < 0) return;
  TcxTreeListNode* N = GetVisibleNode(AIndex);
  FTopNode = N;
  FTopIndex = AIndex;
  FOwner->LayoutChanged();
}

int TcxTreeListNodes::GetVisibleCount() {
  UpdateVisibleIndexes(FOwner->IsUpdateLocked());
  return std::max(0, FVisibleCount);
}

int TcxTreeListNodes::GetMaxLevel() {
  UpdateVisibleIndexes(FOwner->IsUpdateLocked());
  return FMaxLevel;
}

TcxTreeListNode* TcxTreeListNodes::GetTopNode() {
  UpdateVisibleIndexes(FOwner->IsUpdateLocked());
  return FTopNode;
}

int TcxTreeListNodes::GetAbsoluteCount() const { return FOwner->AbsoluteCount(); }

TcxTreeListNode* TcxTreeListNodes::GetAbsoluteItem(int AIndex) const {
  RaiseErrorIf(AIndex < 0 || AIndex >= FOwner->AbsoluteCount(), cxTreeListText(scxIndexOutOfBounds), AIndex);
  return FOwner->AbsoluteItem(AIndex);
}

void TcxTreeListNodes::Assign(TPersistent* Source) {
  if (auto* S = dynamic_cast<TcxTreeListNodes*>(Source)) {
    auto* Target = dynamic_cast<TcxTreeList*>(FOwner);
    auto* From = dynamic_cast<TcxTreeList*>(S->FOwner);
    if (Target && From) Target->AssignNodes(From);
    return;
  }
  TPersistent::Assign(Source);
}

bool TcxTreeListNode::IsRoot() const { return FOwner && FOwner->Root() == this; }
