// The tree-list controller: keys, mouse, selection, expansion, sorting by header clicks,
// incremental search, node drags with drag-expand, scrolling and hot tracking; and the cell
// navigator. Every focus move reaches the node at a visible index through the visible
// numbering, so keys cost the rows on screen, never the number of nodes.

#include <algorithm>

#include "platform/rtl/SysUtils.h"
#include "platform/vcl/ExtCtrls.h"
#include "platform/vcl/Forms.h"
#include "platform/win/Keys.h"
#include "ui/grids/cxTLInternal.h"
#include "ui/grids/cxTLViewInfo.h"

using namespace bx_ui_grids;

TcxTreeListController::TcxTreeListController(TcxEditingControl* AOwner) : TcxCustomControlController(AOwner) {
  FDragExpandTimer = std::make_unique<TTimer>(nullptr);
  FDragExpandTimer->SetEnabled(false);
  FDragExpandTimer->OnTimer = TNotifyEvent(this, &TcxTreeListController::DragExpandTimerFired);
}

TcxTreeListController::~TcxTreeListController() = default;

TcxCustomTreeListControl* TcxTreeListController::TreeList() const {
  return static_cast<TcxCustomTreeListControl*>(EditingControl());
}

TcxTreeListHitTest* TcxTreeListController::HitTest() const {
  return static_cast<TcxTreeListHitTest*>(HitTestController());
}

TClass TcxTreeListController::GetNavigatorClass() { return TcxTreeListCellNavigator::StaticClass(); }

TcxTreeListNode* TcxTreeListController::GetFocusedNode() const { return TreeList()->GetFocusedNode(); }

void TcxTreeListController::ForgetNode(TcxTreeListNode* ANode) {
  // Every place the controller keeps a node: a deleted node leaves them all.
  if (HotNode == ANode) HotNode = nullptr;
  if (Anchor == ANode) Anchor = nullptr;
  if (SearchNode == ANode) SearchNode = nullptr;
  if (DragOriginNode == ANode) {
    DragOriginNode = nullptr;
    DragOriginColumn = nullptr;
  }
  if (DragExpandNode == ANode) StopDragExpand();
  std::replace(DragNodes.begin(), DragNodes.end(), ANode, static_cast<TcxTreeListNode*>(nullptr));
}

TcxEditCellViewInfo* TcxTreeListController::GetFocusedCellViewInfo(TcxCustomInplaceEditContainer* AItem) {
  TcxCustomTreeListControl* TL = TreeList();
  if (!AItem || !TL->ViewInfo()) return nullptr;
  TcxTreeListNodeViewInfo* Row = TL->ViewInfo()->NodesViewInfo()->RowOf(GetFocusedNode());
  return Row ? Row->CellOf(AItem) : nullptr;
}

void TcxTreeListController::MakeFocusedItemVisible() {
  if (auto* C = dynamic_cast<TcxTreeListColumn*>(FocusedItem())) C->MakeVisible();
}

void TcxTreeListController::MakeFocusedRecordVisible() {
  if (TcxTreeListNode* N = GetFocusedNode()) N->MakeVisible();
}

void TcxTreeListController::FocusNodeAtVisibleIndex(int AIndex, TShiftState Shift) {
  TcxCustomTreeListControl* TL = TreeList();
  int I = AIndex;
  if (TcxTreeListNode* N = TL->Nodes()->GetVisibleNode(I)) TL->SetFocusedNode(N, Shift);
}

// ---- Selection ----------------------------------------------------------------------------------------------------

void TcxTreeListController::ResetSelection() {
  TcxCustomTreeListControl* TL = TreeList();
  if (!TL->IsMultiSelect()) return;
  TL->LockSelectionChanged();
  Anchor = nullptr;
  TL->ClearSelection();
  if (TcxTreeListNode* F = GetFocusedNode()) TL->AddToSelection(F);
  TL->UnlockSelectionChanged();
}

namespace {
struct TreeListRange {
  int First, Last;
};
bool TreeListNodeOutsideRange(TcxTreeListNode* ANode, void* AData) {
  auto* R = static_cast<TreeListRange*>(AData);
  const int V = ANode->GetVisibleIndex();
  return V < R->First || V > R->Last;
}
}  // namespace

void TcxTreeListController::SelectNode(TcxTreeListNode* ANode, TShiftState Shift, bool AMouse) {
  TcxCustomTreeListControl* TL = TreeList();
  if (!TL->IsMultiSelect()) return;
  if (!ANode) {
    TL->SetFocusedNode(nullptr);
    return;
  }
  TcxTreeListNodesViewInfo* Rows = TL->ViewInfo()->NodesViewInfo();
  const bool Edge = Rows->Count() > 0 && (ANode == Rows->Row(0)->Node || ANode == Rows->Row(Rows->Count() - 1)->Node);
  if (!(!ANode->GetSelected() || Shift.Contains(ssCtrl) || (!Edge && TL->GetSelectionCount() != 1))) return;
  if (!ANode->IsVisible()) return;
  const bool Ctrl = Shift.Contains(ssCtrl), ShiftKey = Shift.Contains(ssShift);
  TL->LockSelectionChanged();
  try {
    if (ShiftKey) {
      TcxTreeListNode* From = Anchor ? Anchor : GetFocusedNode();
      while (From && !From->IsVisible()) From = From->Parent();
      if (!From || From->IsRoot()) From = ANode;
      int A = From->GetVisibleIndex(), B = ANode->GetVisibleIndex();
      if (A > B) std::swap(A, B);
      if (!Ctrl) {
        // The selected nodes outside the range leave the selection in one pass.
        TreeListRange Range{A, B};
        for (int I = 0; I < TL->GetSelectionCount(); ++I) {
          TcxTreeListNode* S = TL->GetSelection(I);
          if (S && TreeListNodeOutsideRange(S, &Range)) TL->RemoveFromSelection(S);
        }
        TL->CompactSelection();
      }
      for (int I = A; I <= B; ++I)
        if (TcxTreeListNode* N = TL->Nodes()->VisibleNodeAt(I))
          if (!N->InSelection() && TL->DoCanSelectNode(N)) TL->AddToSelection(N);
    } else if (Ctrl) {
      if (AMouse) {
        if (ANode->InSelection())
          TL->RemoveFromSelection(ANode);
        else if (TL->DoCanSelectNode(ANode))
          TL->AddToSelection(ANode);
      } else if (!ANode->InSelection() && TL->DoCanSelectNode(ANode)) {
        TL->AddToSelection(ANode);
      }
    } else {
      Anchor = nullptr;
      TL->ClearSelection();
      if (TcxTreeListNode* F = GetFocusedNode()) TL->AddToSelection(F);
    }
    if (Ctrl && ANode->InSelection()) Anchor = ANode;
  } catch (...) {
    TL->UnlockSelectionChanged();
    throw;
  }
  TL->UnlockSelectionChanged();
}

// ---- Keys ---------------------------------------------------------------------------------------------------------

bool TcxTreeListController::DoKeyDown(uint16_t& Key, TShiftState Shift) {
  TcxCustomTreeListControl* TL = TreeList();
  TcxTreeListNode* Node = GetFocusedNode();
  const bool Ctrl = Shift.Contains(ssCtrl);
  switch (Key) {
    case VK_END:
      if (Ctrl) {
        const int Count = TL->Nodes()->GetVisibleCount();
        if (Count > 0) {
          TL->ViewInfo()->NodesViewInfo()->ScrollBy(Count);
          FocusNodeAtVisibleIndex(Count - 1, Shift);
        }
      } else if (TL->VisibleColumnCount() > 0) {
        SetFocusedItem(TL->VisibleColumn(TL->VisibleColumnCount() - 1));
      }
      return true;
    case VK_HOME:
      if (Ctrl) {
        TL->ViewInfo()->NodesViewInfo()->ScrollBy(-TL->Nodes()->TopIndex());
        FocusNodeAtVisibleIndex(0, Shift);
      } else if (TL->VisibleColumnCount() > 0) {
        SetFocusedItem(TL->VisibleColumn(0));
      }
      return true;
    case VK_INSERT: {
      if (!Node || !TL->OptionsData()->Inserting()) return false;
      TcxCustomDataController* DC = TL->DataController();
      if ((DC->GetEditState() & 1) != 0 && (DC->GetEditState() & 8) == 0) return false;
      DC->PostEditingData();
      TL->InsertNode(Ctrl);
      return true;
    }
    case VK_DELETE: {
      if (!Ctrl) return false;
      if (!TL->OptionsData()->Deleting() || EditingController()->IsEditing()) return true;
      if (TL->OptionsBehavior()->ConfirmDelete() &&
          !ConfirmMessage(cxTreeListText(scxDeleteRecordsQuestion), cxTreeListText(scxConfirmCaption)))
        return true;
      const int Top = TL->Nodes()->TopIndex();
      TcxObjectLinkScope Link(TL);
      try {
        TL->DeleteSelection();
        if (Link.Alive()) TL->DataController()->Post();
      } catch (...) {
        if (Link.Alive()) {
          TL->Nodes()->SetTopIndexField(Top);
          if (TcxTreeListNode* F = GetFocusedNode()) F->MakeVisible();
        }
        throw;
      }
      if (!Link.Alive()) return true;
      TL->Nodes()->SetTopIndexField(Top);
      TL->Nodes()->SetTopNodeField(nullptr);
      TL->LayoutChanged();
      if (TcxTreeListNode* F = GetFocusedNode()) F->MakeVisible();
      return true;
    }
    case VK_MULTIPLY:
      if (Node && Node->GetHasChildren()) Node->Expand(true);
      return Node != nullptr;
    case VK_ADD:
    case VK_SUBTRACT:
      if (IsIncSearching() || !Node || !Node->GetHasChildren()) return false;
      Node->SetExpanded(Key == VK_ADD);
      return true;
    default: return false;
  }
}

bool TcxTreeListController::IsControllerKey(uint16_t Key, TShiftState Shift) {
  if (TcxCustomControlController::IsControllerKey(Key, Shift)) return true;
  const bool Editing = EditingController()->Edit() != nullptr;
  switch (Key) {
    case VK_END:
    case VK_HOME:
    case VK_MULTIPLY:
    case VK_ADD:
    case VK_SUBTRACT: return !Editing || Shift.Contains(ssCtrl);
    default: return false;
  }
}

void TcxTreeListController::KeyDown(uint16_t& Key, TShiftState Shift) {
  TcxCustomTreeListControl* TL = TreeList();
  TcxObjectLinkScope Link(TL);
  CurrentShift = Shift;
  ++EventDepth;
  struct TDepth {
    TcxObjectLinkScope& L;
    TcxTreeListController* C;
    ~TDepth() {
      if (L.Alive()) --C->EventDepth;
    }
  } Depth{Link, this};
  const uint16_t Original = Key;
  if (DoKeyDown(Key, Shift)) {
    if (!Link.Alive()) return;
    EatKeyPress = true;
    Key = 0;
  }
  if (!Link.Alive()) return;
  TcxTreeListNode* Node = GetFocusedNode();
  if (Key == VK_SPACE && Node && TL->IsMultiSelect() && (Shift.Contains(ssShift) || Shift.Contains(ssCtrl))) {
    if (Shift.Contains(ssCtrl)) {
      TL->LockSelectionChanged();
      if (Node->InSelection())
        TL->RemoveFromSelection(Node);
      else if (TL->DoCanSelectNode(Node)) {
        TL->AddToSelection(Node);
        Anchor = Node;
      }
      TL->UnlockSelectionChanged();
    } else {
      SelectNode(Node, Shift, false);
    }
    EatKeyPress = true;
    Key = 0;
    return;
  }
  if (TL->VisibleColumnCount() == 1 && Node && Node->GetHasChildren() &&
      ((Key == VK_LEFT && Node->GetExpanded()) || (Key == VK_RIGHT && !Node->GetExpanded()))) {
    Node->SetExpanded(Key == VK_RIGHT);
    Key = 0;
    return;
  }
  if (Key != 0) TcxCustomControlController::KeyDown(Key, Shift);
  if (!Link.Alive()) return;
  if (Original == VK_SHIFT || Original == VK_CONTROL || Original == VK_MENU) SetHotNode(HotNode, Shift);
  if (!TL->IsMultiSelect()) return;
  TcxTreeListNode* NewFocus = GetFocusedNode();
  switch (Original) {
    case VK_UP:
    case VK_DOWN:
    case VK_LEFT:
    case VK_RIGHT:
      if (NewFocus && (Shift.Contains(ssShift) || Shift.Contains(ssCtrl))) SelectNode(NewFocus, Shift, false);
      break;
    case VK_PRIOR:
    case VK_NEXT:
    case VK_END:
    case VK_HOME:
      if (NewFocus && Shift.Contains(ssShift)) {
        TcxTreeListNode* A = Anchor;
        TL->LockSelectionChanged();
        TL->ClearSelection();
        if (A) TL->AddToSelection(A);
        TL->UnlockSelectionChanged();
        Anchor = A;
        SelectNode(NewFocus, Shift, false);
      }
      break;
    default: break;
  }
}

void TcxTreeListController::KeyUp(uint16_t& Key, TShiftState Shift) {
  if (Key == VK_SHIFT || Key == VK_CONTROL || Key == VK_MENU) SetHotNode(HotNode, Shift);
}

void TcxTreeListController::KeyPress(uint32_t& Key) { TcxCustomControlController::KeyPress(Key); }

void TcxTreeListController::FocusNextPage(bool AForward, TShiftState Shift) {
  TcxObjectLinkScope Link(TreeList());
  GoToPage(AForward, true, Shift);
  if (Link.Alive()) TreeList()->Update();
}

void TcxTreeListController::GoToPage(bool ADown, bool AMoveFocus, TShiftState Shift) {
  TcxCustomTreeListControl* TL = TreeList();
  TcxTreeListNodesViewInfo* Rows = TL->ViewInfo()->NodesViewInfo();
  TcxTreeListNodes* Nodes = TL->Nodes();
  if (Rows->Count() == 0) return;
  const int Page = std::max(1, Rows->VisibleCount());
  const int Top = Nodes->TopIndex();
  const int Bottom = std::min(Nodes->GetVisibleCount() - 1, Top + Page - 1);
  TcxTreeListNode* F = GetFocusedNode();
  const int FocusIndex = F && F->IsVisible() ? F->GetVisibleIndex() : Top;
  auto Step = [&](int AIndex, int ADir) { return Page == 1 ? AIndex + ADir : AIndex; };
  if (ADown) {
    const int Last = Nodes->GetVisibleCount() - 1;
    if (AMoveFocus) {
      if (Bottom == Last && FocusIndex == Bottom) return;
      const int NewTop = Step(FocusIndex, 1);
      if (FocusIndex == Bottom || Page == 1) Rows->ScrollBy(NewTop - Top);
      const int NewBottom = std::min(Last, Nodes->TopIndex() + std::max(1, Rows->VisibleCount()) - 1);
      FocusNodeAtVisibleIndex(NewBottom, Shift);
    } else {
      Rows->ScrollBy(Step(Bottom, 1) - Top);
    }
  } else {
    if (AMoveFocus) {
      if (Top == 0 && FocusIndex == 0) return;
      if (FocusIndex == Top || Page == 1) {
        const int NewBottom = Step(FocusIndex, -1);
        Rows->ScrollBy(std::max(0, NewBottom - Page + 1) - Top);
      }
      FocusNodeAtVisibleIndex(Nodes->TopIndex(), Shift);
    } else {
      Rows->ScrollBy(std::max(0, Step(Top, -1) - Page + 1) - Top);
    }
  }
}

// ---- Mouse -----------------------------------------------------------------------------------------------------

void TcxTreeListController::BeforeMouseDown(TMouseButton Button, TShiftState Shift, int X, int Y) {
  TcxCustomControlController::BeforeMouseDown(Button, Shift, X, Y);
  TcxCustomTreeListControl* TL = TreeList();
  HitTest()->HitTestAt(X, Y, Shift);
  TcxTreeListHitTest* H = HitTest();
  if (!TL->Focused() && !GetFocusedNode() && H->HitCode(tlhc_HitAtNode) && !H->HitCode(tlhc_HitAtButton)) {
    ClickItem(Shift);
    if (GetFocusedNode() && TL->VisibleColumnCount() > 0 && !FocusedItem()) SetFocusedItem(TL->VisibleColumn(0));
  }
}

void TcxTreeListController::ClickItem(TShiftState Shift) {
  TcxCustomTreeListControl* TL = TreeList();
  TcxTreeListHitTest* H = HitTest();
  TcxTreeListNode* N = H->HitNode;
  if (!N) return;
  TcxTreeListColumn* C = H->HitColumn && !H->HitColumn->IsPreviewColumn() ? H->HitColumn : TL->GetFocusedColumn();
  CurrentShift = Shift;
  SetFocusedRecordItem(N->RecordIndex(), C);
}

void TcxTreeListController::MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y) {
  TcxCustomTreeListControl* TL = TreeList();
  TcxObjectLinkScope Link(TL);
  CurrentShift = Shift;
  ++EventDepth;
  struct TDepth {
    TcxObjectLinkScope& L;
    TcxTreeListController* C;
    ~TDepth() {
      if (L.Alive()) --C->EventDepth;
    }
  } Depth{Link, this};
  HitTest()->HitTestAt(X, Y, Shift);
  TcxTreeListHitTest* H = HitTest();
  const bool Sizing = H->HitCode(tlhc_HitAtSizingHorz) || H->HitCode(tlhc_HitAtSizingVert);
  if (Sizing && EditingController()->Edit()) EditingController()->HideEdit(true);
  if (!Link.Alive()) return;
  // Headers: pressed now, clicked on release.
  if (Button == mbLeft && !Sizing && !TL->IsDesigning() &&
      (H->HitCode(tlhc_HitAtColumnHeader) || H->HitCode(tlhc_HitAtBandHeader))) {
    H->SetPressedHeader(dynamic_cast<TcxTreeListHeaderViewInfo*>(H->HitObject));
    return;
  }
  if (!H->HitCode(tlhc_HitAtNode) || Sizing) {
    TcxCustomControlController::MouseDown(Button, Shift, X, Y);
    return;
  }
  TcxTreeListNode* N = H->HitNode;
  if (H->HitCode(tlhc_HitAtButton)) {
    if (Button == mbLeft && N) {
      N->SetExpanded(!N->GetExpanded());
      if (Link.Alive()) TL->DoChange(true);
    }
    return;
  }
  const bool OnIndent = H->HitCode(tlhc_HitAtIndent);
  const bool OnImage = H->HitAtNodeImage();
  // Selection by click.
  if (TL->IsMultiSelect() && (!OnIndent || OnImage)) {
    if (Shift.Contains(ssShift) || Shift.Contains(ssCtrl)) {
      if (!Shift.Contains(ssShift) || GetFocusedNode()) {
        TcxTreeListNode* Target = N;
        if (Shift.Contains(ssShift)) {
          if (!Anchor && GetFocusedNode()) Anchor = GetFocusedNode();
          TcxTreeListNode* A = Anchor;
          SetFocusedRecordItem(N->RecordIndex(), FocusedItem());
          if (!Link.Alive()) return;
          Anchor = A;
        } else {
          SetFocusedRecordItem(N->RecordIndex(), FocusedItem());
          if (!Link.Alive()) return;
        }
        SelectNode(Target, Shift, true);
        if (Link.Alive()) TL->DoChange(true);
        return;
      }
    } else if (!GetFocusedNode() || !GetFocusedNode()->GetSelected()) {
      // Plain click outside the selection: the selection follows the focus below.
    }
  }
  if (!Link.Alive()) return;
  if (H->HitCode(tlhc_HitAtColumn) && H->HasHitCell()) {
    ImmediateEditClick = TcxCustomControlController::IsImmediateEditor();
    FInMouseDown = true;
    try {
      TcxCustomControlController::MouseDown(Button, Shift, X, Y);
    } catch (...) {
      if (Link.Alive()) FInMouseDown = false;
      throw;
    }
    if (!Link.Alive()) return;
    FInMouseDown = false;
  } else if (Button != mbMiddle) {
    ClickItem(Shift);
  }
  if (Link.Alive()) TL->DoChange(true);
}

void TcxTreeListController::MouseMove(TShiftState Shift, int X, int Y) {
  TcxCustomControlController::MouseMove(Shift, X, Y);
  TcxCustomTreeListControl* TL = TreeList();
  if (TL->OptionsBehavior()->HotTrack()) SetHotNode(HitTest()->HitCode(tlhc_HitAtNode) ? HitTest()->HitNode : nullptr, Shift);
}

void TcxTreeListController::MouseUp(TMouseButton Button, TShiftState Shift, int X, int Y) {
  TcxCustomTreeListControl* TL = TreeList();
  TcxObjectLinkScope Link(TL);
  CurrentShift = Shift;
  if (TcxTreeListHeaderViewInfo* P = HitTest()->PressedHeader) {
    HitTest()->HitTestAt(X, Y, Shift);
    const bool Over = HitTest()->HitObject == P;
    HitTest()->SetPressedHeader(nullptr);
    if (Over && Button == mbLeft) P->PressedChanged(true);
    if (!Link.Alive()) return;
    HeaderDragging = false;
    return;
  }
  HeaderDragging = false;
  HitTest()->HitTestAt(X, Y, Shift);
  TcxTreeListHitTest* H = HitTest();
  if (Button == mbLeft && TL->IsMultiSelect() && !Shift.Contains(ssShift) && !Shift.Contains(ssCtrl) &&
      H->HitCode(tlhc_HitAtNode) && !H->HitCode(tlhc_HitAtButton) && TL->DragAndDropState() == ddsNone &&
      (TL->GetSelectionCount() > 1 || (GetFocusedNode() && !GetFocusedNode()->GetSelected())))
    ResetSelection();
  if (!Link.Alive()) return;
  TcxCustomControlController::MouseUp(Button, Shift, X, Y);
}

void TcxTreeListController::MouseLeave() {
  TcxCustomControlController::MouseLeave();
  SetHotNode(nullptr, {});
}

void TcxTreeListController::DblClick() {
  TcxCustomTreeListControl* TL = TreeList();
  TcxObjectLinkScope Link(TL);
  if (EditingController()->Edit()) {
    EditingController()->HideEdit(true);
    if (!Link.Alive()) return;
  }
  TcxTreeListHitTest* H = HitTest();
  H->Recalculate();
  if (H->HitCode(tlhc_HitAtSizingHorz) && (H->HitCode(tlhc_HitAtColumnHeader) || H->HitCode(tlhc_HitAtBandHeader))) {
    if (H->HitCode(tlhc_HitAtColumnHeader) && H->HitColumn)
      H->HitColumn->ApplyBestFit();
    else if (H->HitBand)
      H->HitBand->ApplyBestFit();
    return;
  }
  if (H->HitCode(tlhc_HitAtNode) && !H->HitCode(tlhc_HitAtButton) && TL->OptionsBehavior()->ExpandOnDblClick())
    if (TcxTreeListNode* N = H->HitNode) {
      N->SetExpanded(!N->GetExpanded());
      if (Link.Alive()) TL->DoChange(true);
    }
}

TCursor TcxTreeListController::GetCursor(int X, int Y) {
  HitTest()->HitTestAt(X, Y, {});
  const TCursor C = HitTest()->GetCurrentCursor();
  return C != crDefault ? C : TcxCustomControlController::GetCursor(X, Y);
}

void TcxTreeListController::SetHotNode(TcxTreeListNode* ANode, TShiftState Shift) {
  TcxCustomTreeListControl* TL = TreeList();
  if (!TL->OptionsBehavior()->HotTrack() || TL->IsDesigning() || TL->IsControlDestroying()) ANode = nullptr;
  if (ANode == HotNode && Shift == HotShift) return;
  TcxTreeListNode* Old = HotNode;
  if (!Old && ANode) SavedCursor = TL->Cursor();
  HotNode = ANode;
  HotShift = Shift;
  TcxObjectLinkScope Link(TL);
  if (Old) Old->Repaint(true);
  if (ANode) {
    ANode->Repaint(true);
    TCursor C = TL->Cursor();
    TL->MarkChanged();
    TL->OnHotTrackNode(TL, ANode, Shift, C);
    if (Link.Alive()) TL->SetCursor(C);
  } else if (Old && Link.Alive()) {
    TL->SetCursor(SavedCursor);
  }
}

// ---- Focus --------------------------------------------------------------------------------------------------------

void TcxTreeListController::FocusedRecordChanged(int APrevRecord, int ARecord) {
  TcxCustomTreeListControl* TL = TreeList();
  TcxObjectLinkScope Link(TL);
  TcxCustomControlController::FocusedRecordChanged(APrevRecord, ARecord);
  if (!Link.Alive()) return;
  if (!SearchFocusing && IsIncSearching()) CancelIncSearch();
  TcxTreeListNode* Prev = TL->GetNodeByRecord(APrevRecord);
  TcxTreeListNode* New = TL->GetNodeByRecord(ARecord);
  TL->DoFocusedRecordChanged(APrevRecord, ARecord);
  if (!Link.Alive()) return;
  if (TL->IsMultiSelect()) {
    const bool Extending = EventDepth > 0 && (CurrentShift.Contains(ssShift) || CurrentShift.Contains(ssCtrl) ||
                                              CurrentShift.Contains(ssLeft) || CurrentShift.Contains(ssRight));
    if (!Extending)
      ResetSelection();
    else if (!Anchor)
      Anchor = Prev;
  }
  if (!Link.Alive()) return;
  if (TL->ViewInfo()) TL->ViewInfo()->NodesViewInfo()->RefreshNodes(Prev, New);
  if (New) New->MakeVisible();
  if (!Link.Alive()) return;
  TL->NotifyNavigator();
  TL->DoChange(true);
}

void TcxTreeListController::FocusedItemChanged(TcxCustomInplaceEditContainer* APrevFocusedItem) {
  TcxCustomTreeListControl* TL = TreeList();
  TcxObjectLinkScope Link(TL);
  TcxCustomControlController::FocusedItemChanged(APrevFocusedItem);
  if (!Link.Alive()) return;
  if (TL->ViewInfo())
    if (TcxTreeListNodeViewInfo* Row = TL->ViewInfo()->NodesViewInfo()->RowOf(GetFocusedNode())) Row->RefreshState(true);
  TL->DoFocusedColumnChanged(dynamic_cast<TcxTreeListColumn*>(APrevFocusedItem),
                             dynamic_cast<TcxTreeListColumn*>(FocusedItem()));
}

void TcxTreeListController::FocusChanged() {
  TcxCustomTreeListControl* TL = TreeList();
  TcxObjectLinkScope Link(TL);
  TcxCustomControlController::FocusChanged();
  if (!Link.Alive()) return;
  HitTest()->SetPressedHeader(nullptr);
  if (!TL->Focused()) SetHotNode(nullptr, {});
  if (TL->Focused() && !GetFocusedNode() && !TL->IsLoading()) {
    TcxTreeListNode* N = nullptr;
    if (TL->IsMultiSelect() && TL->GetSelectionCount() > 0) N = TL->GetSelection(0);
    if (!N) N = TL->Nodes()->Root()->GetFirstChild();
    if (N && N->IsVisible()) {
      TcxTreeListColumn* C = TL->GetFocusedColumn();
      if (!C && TL->VisibleColumnCount() > 0) C = TL->VisibleColumn(0);
      SetFocusedRecordItem(N->RecordIndex(), C);
    }
  }
  if (Link.Alive() && TL->ViewInfo()) TL->Invalidate();
}

void TcxTreeListController::RefreshSelectionParams() {
  TcxCustomControlController::RefreshSelectionParams();
  // The cells keep the colours they were laid out with: the selected rows on screen take the
  // selection or the inactive colours anew.
  TcxCustomTreeListControl* TL = TreeList();
  if (TL->ViewInfo() && !TL->IsLoading()) TL->ViewInfo()->NodesViewInfo()->RefreshSelectedRows();
}

void TcxTreeListController::BeforePaint() {
  TcxCustomControlController::BeforePaint();
  TcxCustomTreeListControl* TL = TreeList();
  const int Top = TL->Nodes()->TopIndex();
  if (Top != LastTopIndex) {
    LastTopIndex = Top;
    TL->MarkChanged();
    TL->OnTopRecordIndexChanged(TL);
  }
}

// ---- Sorting -------------------------------------------------------------------------------------------------------

void TcxTreeListController::ChangeSortOrder(TcxTreeListColumn* AColumn, TcxDataSortOrder AOrder, TShiftState Shift) {
  TcxCustomTreeListControl* TL = TreeList();
  if (!AColumn || !TL->OptionsBehavior()->Sorting() || !AColumn->Options()->Sorting()) return;
  if (EventDepth > 0) Shift = CurrentShift;
  TL->BeginSortUpdate();
  try {
    const bool Keep = (Shift.Contains(ssShift) || Shift.Contains(ssCtrl)) && TL->OptionsBehavior()->MultiSort();
    if (!Keep) TL->ClearSortOrders(AColumn);
    AColumn->SetSortOrder(Shift.Contains(ssCtrl) ? soNone : AOrder);
  } catch (...) {
    TL->EndSortUpdate();
    throw;
  }
  TL->EndSortUpdate();
}

// ---- Incremental search -------------------------------------------------------------------------------------------

TcxCustomInplaceEditContainer* TcxTreeListController::GetIncSearchingItem() {
  return SearchText.empty() ? nullptr : GetIncSearchItem();
}

bool TcxTreeListController::IncSearchNode(const String& AText, bool AForward, bool ANext) {
  TcxCustomTreeListControl* TL = TreeList();
  auto* Column = dynamic_cast<TcxTreeListColumn*>(GetIncSearchItem());
  if (!Column || AText.empty()) return false;
  const bool AllNodes = TL->OptionsBehavior()->ExpandOnIncSearch();
  TcxTreeListWalk Walk;
  Walk.ExpandedOnly = !AllNodes;
  const String Lower = AnsiLowerCase(AText);
  auto Matches = [&](TcxTreeListNode* N) {
    const String T = AnsiLowerCase(N->GetText(Column->ItemIndex()));
    return T.compare(0, Lower.size(), Lower) == 0;
  };
  auto Step = [&](TcxTreeListNode* N, bool AFwd) { return AFwd ? NextNodeInWalk(N, Walk) : PrevNodeInWalk(N, Walk); };
  TcxTreeListNode* Start = GetFocusedNode();
  if (!Start) Start = TL->Nodes()->Root()->GetFirstChild();
  if (ANext && Start) Start = Step(Start, AForward);
  TcxTreeListNode* Found = nullptr;
  for (TcxTreeListNode* N = Start; N && !Found; N = Step(N, AForward))
    if (Matches(N)) Found = N;
  if (!Found && !ANext)
    for (TcxTreeListNode* N = Start ? Step(Start, !AForward) : nullptr; N && !Found; N = Step(N, !AForward))
      if (Matches(N)) Found = N;
  if (!Found) return false;
  TcxTreeListNode* Prev = SearchNode;
  SearchNode = Found;
  SearchFocusing = true;
  TcxObjectLinkScope Link(TL);
  try {
    Found->MakeVisible();
    if (Link.Alive()) TL->SetFocusedNode(Found);
  } catch (...) {
    if (Link.Alive()) SearchFocusing = false;
    throw;
  }
  if (!Link.Alive()) return true;
  SearchFocusing = false;
  if (TL->ViewInfo()) TL->ViewInfo()->NodesViewInfo()->RefreshNodes(Prev, Found);
  return true;
}

void TcxTreeListController::DoIncSearch(TcxCustomInplaceEditContainer*, const String& AText) {
  const String Old = SearchText;
  SearchText = AText;
  if (!IncSearchNode(AText, true, false)) {
    SearchText = Old;
    if (!SearchNode) CancelIncSearch();
  }
}

void TcxTreeListController::DoIncSearchNext(TcxCustomInplaceEditContainer*, bool AForward) {
  if (!SearchText.empty()) IncSearchNode(SearchText, AForward, true);
}

void TcxTreeListController::CancelIncSearch() {
  if (SearchText.empty() && !SearchNode) return;
  SearchText.clear();
  TcxTreeListNode* N = SearchNode;
  SearchNode = nullptr;
  if (N) N->Repaint(true);
}

// ---- Node drags -------------------------------------------------------------------------------------------------

TClass TcxTreeListController::GetDragAndDropObjectClass() {
  TcxTreeListHitTest* H = HitTest();
  if (H->HitCode(tlhc_HitAtSizingHorz) || H->HitCode(tlhc_HitAtSizingVert)) return TcxSizingDragAndDropObject::StaticClass();
  if (H->CanStartHeaderDrag()) return TcxTreeListDragAndDropObject::StaticClass();
  return nullptr;
}

bool TcxTreeListController::StartDragAndDrop(const TPoint& P) {
  HitTest()->HitTestAt(P.x, P.y, {});
  TcxTreeListHitTest* H = HitTest();
  if (H->HitCode(tlhc_HitAtSizingHorz) || H->HitCode(tlhc_HitAtSizingVert)) {
    // The row, column or band whose edge is under the mouse is what the sizing drag sizes.
    DragItem = dynamic_cast<TObject*>(H->GetSizingObject());
    return DragItem != nullptr;
  }
  // A movable header: the header view info is the dragged item.
  if (!TreeList()->IsDesigning() && H->CanStartHeaderDrag()) {
    DragItem = H->HitObject;
    return DragItem != nullptr;
  }
  return false;
}

bool TcxTreeListController::CanBeginAutoDrag(int X, int Y) {
  TcxCustomTreeListControl* TL = TreeList();
  HitTest()->HitTestAt(X, Y, {});
  TcxTreeListHitTest* H = HitTest();
  if (H->HitCode(tlhc_HitAtSizingHorz) || H->HitCode(tlhc_HitAtSizingVert) || TL->IsDesigning() ||
      EditingController()->Edit())
    return false;
  TcxTreeListNode* N = H->HitNode;
  if (!H->HitCode(tlhc_HitAtNode) || !N || H->HitCode(tlhc_HitAtIndent) || H->HitCode(tlhc_HitAtButton)) return false;
  // Only a selected row starts a drag: the drag carries the selection, and a row pressed outside it
  // joins the selection only on release.
  if (!N->GetSelected()) return false;
  TL->DragNode = N;
  return true;
}

void TcxTreeListController::StartDrag(TDragObject*&) {
  TcxCustomTreeListControl* TL = TreeList();
  DragNodes.clear();
  TL->GetSelectedNodes(DragNodes);
  if (DragNodes.empty())
    if (TcxTreeListNode* F = GetFocusedNode()) DragNodes.push_back(F);
  DragOriginColumn = HitTest()->HitColumn;
  DragOriginNode = HitTest()->HitCode(tlhc_HitAtColumn) ? HitTest()->HitNode : nullptr;
}

void TcxTreeListController::StopDragExpand() {
  FDragExpandTimer->SetEnabled(false);
  DragExpandNode = nullptr;
}

void TcxTreeListController::CheckDragExpand(const TPoint& P) {
  TcxCustomTreeListControl* TL = TreeList();
  TcxTreeListHitTest* H = HitTest();
  H->HitTestAt(P.x, P.y, {});
  if (!H->HitCode(tlhc_HitAtButton)) {
    StopDragExpand();
    return;
  }
  TcxTreeListNode* N = H->HitNode;
  if (DragExpandNode && DragExpandNode != N) StopDragExpand();
  if (DragExpandNode || !N) return;
  const bool Expanded = N->GetExpanded();
  if ((!Expanded && TL->OptionsBehavior()->DragExpand()) || (Expanded && TL->OptionsBehavior()->DragCollapse())) {
    DragExpandNode = N;
    FDragExpandTimer->SetInterval(unsigned(std::max(1, TL->OptionsBehavior()->WaitForExpandNodeTime())));
    FDragExpandTimer->SetEnabled(true);
  }
}

void TcxTreeListController::DragExpandTimerFired(TObject*) {
  FDragExpandTimer->SetEnabled(false);
  TcxTreeListNode* N = DragExpandNode;
  if (!N) return;
  HitTest()->RecalculateAtCursor();
  if (HitTest()->HitCode(tlhc_HitAtButton) && HitTest()->HitNode == N) {
    DragExpandNode = nullptr;
    N->SetExpanded(!N->GetExpanded());
  } else {
    DragExpandNode = nullptr;
  }
}

void TcxTreeListController::UpdateAutoScroll(bool ACreate) {
  FAutoScrollStrips.clear();
  if (!ACreate) return;
  const TRect R = TreeList()->ViewInfo()->NodesViewInfo()->RowsRect;
  constexpr int Strip = 10;
  struct TStrip {
    TRect Area;
    TScrollBarKind Kind;
    TScrollCode Code;
  } Strips[] = {{TRect{R.left, R.top, R.left + Strip, R.bottom}, sbHorizontal, scLineUp},
                {TRect{R.left, R.top, R.right, R.top + Strip}, sbVertical, scLineUp},
                {TRect{R.right - Strip, R.top, R.right, R.bottom}, sbHorizontal, scLineDown},
                {TRect{R.left, R.bottom - Strip, R.right, R.bottom}, sbVertical, scLineDown}};
  for (const TStrip& S : Strips) {
    auto O = std::make_unique<TcxControllerAutoScrollingObject>(this);
    O->SetParams(S.Area, S.Kind, 1, S.Code);
    FAutoScrollStrips.push_back(std::move(O));
  }
}

void TcxTreeListController::DragOver(TObject* Source, int X, int Y, TDragState State, bool& Accept) {
  TcxCustomControlController::DragOver(Source, X, Y, State, Accept);
  TcxCustomTreeListControl* TL = TreeList();
  if (State == dsDragLeave) {
    StopDragExpand();
    UpdateAutoScroll(false);
    return;
  }
  if (State == dsDragEnter || FAutoScrollStrips.empty()) UpdateAutoScroll(true);
  for (auto& S : FAutoScrollStrips) S->Check(TPoint{X, Y});
  CheckDragExpand(TPoint{X, Y});
  if (TL->OptionsBehavior()->DragFocusing() && HitTest()->HitCode(tlhc_HitAtNode) && HitTest()->HitNode &&
      !HitTest()->HitNode->GetFocused())
    TL->SetFocusedNode(HitTest()->HitNode, TShiftState{ssLeft});
}

bool TcxTreeListController::IsDragCopy() const {
  TcxCustomTreeListControl* TL = TreeList();
  return TL->OptionsBehavior()->AutoDragCopy() && (GetKeyState(VK_CONTROL) & 0x8000) != 0;
}

void TcxTreeListController::DropNodes(TcxTreeListNode* ATarget, TcxTreeListNodeAttachMode AMode, bool ACopy) {
  TcxCustomTreeListControl* TL = TreeList();
  std::vector<TcxTreeListNode*> L = DragNodes;
  std::erase(L, nullptr);
  if (TL->OptionsBehavior()->DragFocusing() && TL->DragNode && std::find(L.begin(), L.end(), TL->DragNode) == L.end())
    L.push_back(TL->DragNode);
  DragNodes.clear();
  TcxObjectLinkScope Link(TL);
  TL->MoveNodes(ATarget, AMode, L, ACopy);
  if (Link.Alive()) ResetSelection();
}

void TcxTreeListController::DragDrop(TObject* Source, int X, int Y) {
  TcxCustomTreeListControl* TL = TreeList();
  StopDragExpand();
  UpdateAutoScroll(false);
  if (Source != TL) return;
  HitTest()->HitTestAt(X, Y, {});
  TcxTreeListHitTest* H = HitTest();
  if (!H->HitCode(tlhc_HitAtNode) || !H->HitNode) return;
  const bool OnCells = H->HitCode(tlhc_HitAtColumn) || H->HitCode(tlhc_HitAtNodePreview);
  const bool OnIndents = H->HitCode(tlhc_HitAtIndent) || H->HitCode(tlhc_HitAtIndicator) || H->HitAtNodeImage();
  if (!OnCells && !OnIndents) return;
  DropNodes(H->HitNode, OnCells ? tlamAddChild : tlamInsert, IsDragCopy());
}

void TcxTreeListController::EndDrag(TObject* Target, int X, int Y) {
  TcxCustomTreeListControl* TL = TreeList();
  TcxObjectLinkScope Link(TL);
  StopDragExpand();
  UpdateAutoScroll(false);
  DragNodes.clear();
  const TShiftState S = KeyboardStateToShiftState();
  if (!S.Contains(ssShift) && !S.Contains(ssCtrl)) ResetSelection();
  if (!Link.Alive()) return;
  TcxCustomControlController::EndDrag(Target, X, Y);
}

// ---- Scrolling ----------------------------------------------------------------------------------------------------

void TcxTreeListController::InitScrollBarsParameters() {
  TcxCustomTreeListControl* TL = TreeList();
  TcxTreeListViewInfo* VI = TL->ViewInfo();
  if (!VI) return;
  TcxTreeListNodesViewInfo* Rows = VI->NodesViewInfo();
  const int Count = TL->Nodes()->GetVisibleCount();
  const int Page = std::max(1, Rows->VisibleCount() > 0 ? Rows->VisibleCount() : Rows->RowsPerPage());
  TL->SetScrollBarInfo(sbVertical, 0, std::max(0, Count - 1), 1, Page, TL->Nodes()->TopIndex(), true, true);
  TL->SetScrollBarInfo(sbHorizontal, 0, std::max(0, VI->TotalBandsWidth - 1), VI->WidthOfW, std::max(1, VI->VisibleWidth),
                       VI->LeftPos, true, true);
}

void TcxTreeListController::Scroll(TScrollBarKind AKind, TScrollCode ACode, int& APosition) {
  TcxCustomTreeListControl* TL = TreeList();
  if (TL->IsLocked() || ACode == scEndScroll) return;
  TcxTreeListViewInfo* VI = TL->ViewInfo();
  if (AKind == sbHorizontal) {
    const int Max = VI->TotalBandsWidth, Page = VI->VisibleWidth;
    int Pos = VI->LeftPos;
    switch (ACode) {
      case scLineUp: Pos -= VI->WidthOfW; break;
      case scLineDown: Pos += VI->WidthOfW; break;
      case scPageUp: Pos -= Page; break;
      case scPageDown: Pos += Page; break;
      case scTop: Pos = 0; break;
      case scBottom: Pos = Max; break;
      default: Pos = std::clamp(APosition, 0, std::max(0, Max)); break;
    }
    Pos = std::clamp(Pos, 0, std::max(0, Max - Page));
    if (Pos != VI->LeftPos) VI->SetLeftPos(Pos);
    APosition = VI->LeftPos;
  } else {
    TcxTreeListNodesViewInfo* Rows = VI->NodesViewInfo();
    const int Top = TL->Nodes()->TopIndex();
    const int Max = TL->Nodes()->GetVisibleCount(), Page = std::max(1, Rows->VisibleCount());
    int Pos = Top;
    switch (ACode) {
      case scLineUp: Pos -= 1; break;
      case scLineDown: Pos += 1; break;
      case scPageUp:
      case scPageDown:
        GoToPage(ACode == scPageDown, false, {});
        Pos = TL->Nodes()->TopIndex();
        break;
      case scTop: Pos = 0; break;
      case scBottom: Pos = Max; break;
      default: Pos = std::clamp(APosition, 0, std::max(0, Max)); break;
    }
    Pos = std::clamp(Pos, 0, std::max(0, Max - Page));
    if (Pos != TL->Nodes()->TopIndex()) VI->ScrollRows(Pos - TL->Nodes()->TopIndex());
    APosition = TL->Nodes()->TopIndex();
  }
  HitTest()->Recalculate();
  TL->RecalcScrollBars();
  TL->Update();
}

// ---- Cell navigator -----------------------------------------------------------------------------------------------

TcxCustomTreeListControl* TcxTreeListCellNavigator::TreeList() const {
  return static_cast<TcxCustomTreeListControl*>(Controller()->EditingControl());
}

int TcxTreeListCellNavigator::GetCount(int ARow) {
  TcxCustomTreeListControl* TL = TreeList();
  TcxTreeListNode* N = TL->Nodes()->VisibleNodeAt(ARow);
  if (N && N->GetIsGroupNode()) return 1;
  return TL->VisibleColumnCount();
}

TcxCustomInplaceEditContainer* TcxTreeListCellNavigator::GetItem(int ARow, int ACol) {
  TcxCustomTreeListControl* TL = TreeList();
  TcxTreeListNode* N = TL->Nodes()->VisibleNodeAt(ARow);
  if (N && N->GetIsGroupNode()) return ACol == 0 ? TL->OptionsView()->GetCategorizedColumn() : nullptr;
  return TL->VisibleColumn(ACol);
}

void TcxTreeListCellNavigator::Init(int& ARow, int& ACol, int& ARowCount) {
  TcxCustomTreeListControl* TL = TreeList();
  ARowCount = TL->Nodes()->GetVisibleCount();
  TcxTreeListNode* F = TL->GetFocusedNode();
  ARow = F && F->IsVisible() ? F->GetVisibleIndex() : 0;
  auto* C = TL->GetFocusedColumn();
  ACol = C ? std::max(0, C->GetVisibleIndex()) : 0;
}

void TcxTreeListCellNavigator::SetFocusedCell(int ARow, int ACol, TShiftState Shift) {
  TcxCustomTreeListControl* TL = TreeList();
  int Row = ARow;
  TcxTreeListNode* N = TL->Nodes()->GetVisibleNode(Row);
  if (!N) return;
  auto* C = static_cast<TcxTreeListController*>(Controller());
  const TShiftState Saved = C->CurrentShift;
  if (C->EventDepth > 0) C->CurrentShift = Shift;
  TcxCustomInplaceEditContainer* Item =
      N->GetIsGroupNode() ? TL->OptionsView()->GetCategorizedColumn() : TL->VisibleColumn(ACol);
  if (!TL->OptionsSelection()->CellSelect()) Item = Controller()->FocusedItem();
  Controller()->SetFocusedRecordItem(N->RecordIndex(), Item);
  C->CurrentShift = Saved;
}

void TcxTreeListCellNavigator::CalcNextRow(bool AForward, int& ARow, int& ACol) {
  TcxCustomTreeListControl* TL = TreeList();
  TcxTreeListNode* N = TL->Nodes()->VisibleNodeAt(ARow);
  TcxTreeListColumn* C = TL->VisibleColumn(ACol);
  if (N && !N->GetIsGroupNode() && C && C->Band() && C->Band()->RowCount() >= 2) {
    TcxTreeListBand* B = C->Band();
    for (int R = C->Position()->RowIndex() + (AForward ? 1 : -1); R >= 0 && R < B->RowCount(); R += AForward ? 1 : -1) {
      TcxTreeListBandRow* Row = B->Row(R);
      if (Row->Columns.empty()) continue;
      const int Col = std::min(C->Position()->ColIndex(), int(Row->Columns.size()) - 1);
      ACol = Row->Columns[size_t(Col)]->GetVisibleIndex();
      return;
    }
  }
  const int Count = TL->Nodes()->GetVisibleCount();
  const int NewRow = ARow + (AForward ? 1 : -1);
  if (NewRow >= 0 && NewRow < Count) {
    ARow = NewRow;
    TcxTreeListNode* M = TL->Nodes()->VisibleNodeAt(ARow);
    if (M && M->GetIsGroupNode()) ACol = 0;
    return;
  }
  if (!AForward || NewRow < Count) return;
  TcxCustomDataController* DC = TL->DataController();
  const int State = DC->GetEditState();
  if ((State & 2) != 0 || (State & 4) != 0) DC->Post();
  if ((State & 1) != 0) {
    if ((State & 12) == 0) return;
    DC->Post();
  }
  if (TL->OptionsData()->Inserting() && (DC->GetEditState() & 3) == 0) {
    TL->InsertNode(true);
    ARow = TL->Nodes()->GetVisibleCount() + 1;
  }
}

TcxCustomInplaceEditContainer* TcxTreeListCellNavigator::FindNextItem(bool AForward, bool AVertical, int& ACol,
                                                                       int& ARow) {
  TcxCustomTreeListControl* TL = TreeList();
  TcxTreeListNode* F = TL->GetFocusedNode();
  if (F && F->GetIsGroupNode() && (AVertical || Controller()->IsFocusCellOnCycle())) {
    ACol = (AForward || AVertical) ? 0 : GetCount(ARow) - 1;
    if (!AVertical) ARow += AForward ? 1 : -1;
  }
  return TcxCustomCellNavigator::FindNextItem(AForward, AVertical, ACol, ARow);
}

void TcxTreeListCellNavigator::KeyDown(uint16_t& Key, TShiftState Shift) {
  TcxCustomTreeListControl* TL = TreeList();
  auto* C = static_cast<TcxTreeListController*>(Controller());
  ++C->EventDepth;
  TcxObjectLinkScope Link(TL);
  try {
    if (TL->OptionsSelection()->CellSelect() && !Shift.Contains(ssShift) && !Shift.Contains(ssCtrl)) {
      TcxCustomCellNavigator::KeyDown(Key, Shift);
    } else {
      switch (Key) {
        case VK_LEFT:
        case VK_RIGHT:
          if (TL->ViewInfo() && TL->ViewInfo()->TotalBandsWidth > TL->ViewInfo()->VisibleWidth) {
            int Pos = 0;
            TL->ViewInfo()->SetLeftPos(TL->ViewInfo()->LeftPos + (Key == VK_LEFT ? -1 : 1) * TL->ViewInfo()->WidthOfW);
            (void)Pos;
          }
          Key = 0;
          break;
        case VK_UP:
        case VK_DOWN: {
          TcxTreeListNode* F = TL->GetFocusedNode();
          TcxTreeListNode* N = nullptr;
          if (!F) {
            N = TL->Nodes()->Root()->GetFirstChild();
          } else {
            const int V = F->GetVisibleIndex();
            N = TL->Nodes()->VisibleNodeAt(V + (Key == VK_DOWN ? 1 : -1));
            if (!N && Key == VK_DOWN) {
              int Row = V, Col = 0;
              CalcNextRow(true, Row, Col);
              if (!Link.Alive()) return;
              if (Row != V) N = TL->Nodes()->VisibleNodeAt(TL->Nodes()->GetVisibleCount() - 1);
            }
          }
          if (N) TL->SetFocusedNode(N, Shift);
          Key = 0;
          break;
        }
        case VK_TAB:
        case VK_RETURN:
        case VK_F2: TcxCustomCellNavigator::KeyDown(Key, Shift); break;
        default: break;
      }
    }
  } catch (...) {
    if (Link.Alive()) --C->EventDepth;
    throw;
  }
  if (Link.Alive()) --C->EventDepth;
}
