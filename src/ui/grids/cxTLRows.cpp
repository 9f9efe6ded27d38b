// The row layout: one reused row object per visible row, from the top node down, with level and
// image indents, tree lines, expand buttons, the cells of the shown columns and the indicator.
// Only rows on screen exist; scrolling moves the top index and lays out the rows on screen.

#include <algorithm>

#include "platform/vcl/ImgList.h"
#include "ui/foundation/cxLookAndFeelPainters.h"
#include "ui/grids/cxTLInternal.h"
#include "ui/grids/cxTLViewInfo.h"

using namespace bx_ui_grids;

// ---- Cells -------------------------------------------------------------------------------------------------------

TcxTreeListColumn* TcxTreeListEditCellViewInfo::GetColumn() { return dynamic_cast<TcxTreeListColumn*>(Owner()); }

TcxTreeListNode* TcxTreeListEditCellViewInfo::GetNode() const { return Row ? Row->Node : nullptr; }

int TcxTreeListEditCellViewInfo::GetRecordIndex() {
  TcxTreeListNode* N = GetNode();
  return N ? N->RecordIndex() : -1;
}

bool TcxTreeListEditCellViewInfo::IsSelected() {
  TcxTreeListNode* N = GetNode();
  TcxTreeListColumn* C = GetColumn();
  if (!N || !C || !C->TreeList()) return false;
  TcxCustomTreeListControl* TL = C->TreeList();
  TcxTreeListOptionsSelection* OS = TL->OptionsSelection();
  if (OS->HideSelection() && !TL->Focused() && !TL->Controller()->IsFocused()) return false;
  // The preview and the group cell show the selection of their node.
  if (!Row->Focused || Role != crData) return N->GetSelected();
  if (!N->GetSelected()) return false;
  if (OS->CellSelect()) {
    const bool FocusedColumn = TL->GetFocusedColumn() == C;
    if (OS->InvertSelect()) return !FocusedColumn;
    return FocusedColumn;
  }
  return OS->InvertSelect();
}

void TcxTreeListEditCellViewInfo::GetViewParams(TcxViewParams& AParams) {
  TcxTreeListColumn* C = GetColumn();
  TcxCustomTreeListControl* TL = C ? C->TreeList() : nullptr;
  if (!TL) return;
  AParams = IsPreview() ? TL->Styles()->GetPreviewParams(GetNode()) : TL->Styles()->GetContentParams(GetNode(), C);
  if (Row && IsSelected()) {
    const TcxViewParams S = TL->Styles()->GetSelectionParams();
    AParams.Color = S.Color;
    AParams.TextColor = S.TextColor;
    if (TL->Styles()->SelectionFontAssigned()) AParams.Font = S.Font;
  }
  if (AParams.Color == clDefault) AParams.Color = clWindow;
  if (AParams.TextColor == clDefault) AParams.TextColor = clWindowText;
}

bool TcxTreeListEditCellViewInfo::IsFocused() {
  TcxTreeListColumn* C = GetColumn();
  return Row && Row->Focused && C && C->TreeList() && C->TreeList()->GetFocusedColumn() == C;
}

TRect TcxTreeListEditCellViewInfo::GetEditIndents() {
  if (IsPreview())
    if (TcxTreeListColumn* C = GetColumn(); C && C->TreeList()) {
      TcxTreeListPreview* P = C->TreeList()->Preview();
      return TRect{P->LeftIndent(), 1, P->RightIndent(), 1};
    }
  return TRect{2, 1, 2, 1};
}

TcxEditButtonTransparency TcxTreeListEditCellViewInfo::GetButtonTransparency() {
  return TcxEditCellViewInfo::GetButtonTransparency();
}

bool TcxTreeListEditCellViewInfo::IsAutoHeight() {
  TcxTreeListColumn* C = GetColumn();
  TcxCustomTreeListControl* TL = C ? C->TreeList() : nullptr;
  if (!TL) return false;
  if (IsPreview()) return TL->Preview()->AutoHeight();
  if (Role == crGroup) return false;
  return TL->OptionsView()->CellAutoHeight() && TL->HeaderLineCount() == 1;
}

bool TcxTreeListEditCellViewInfo::IsEndEllipsis() {
  return !IsPreview() && TcxEditCellViewInfo::IsEndEllipsis();
}

int TcxTreeListEditCellViewInfo::GetMaxLineCount() {
  if (IsPreview())
    if (TcxTreeListColumn* C = GetColumn(); C && C->TreeList())
      return C->TreeList()->Preview()->AutoHeight() ? C->TreeList()->Preview()->MaxLineCount() : 1;
  return TcxEditCellViewInfo::GetMaxLineCount();
}

bool TcxTreeListEditCellViewInfo::Refresh(bool ARecalculate) {
  if (!Row || !Row->Node) return false;
  return TcxEditCellViewInfo::Refresh(ARecalculate);
}

// ---- Indents -----------------------------------------------------------------------------------------------------

void TcxTreeListIndentViewInfo::CalculateGeometry(int AButtonSize) {
  const TRect R = DisplayRect;
  const int CX = (R.left + R.right) / 2;
  const int CY = (R.top + R.bottom) / 2;
  HorzLine = TRect{CX, CY - 1, R.right, CY};
  VertLine = TRect{CX, (LineFlags & 1) ? R.top : CY - 1, CX + 1, (LineFlags & 2) ? R.bottom : CY - 1};
  if (HasButton) {
    int L = CX - AButtonSize / 2, T = CY - AButtonSize / 2 - 1;
    if ((R.right - R.left) % 2 == 0) ++L;
    if ((R.bottom - R.top) % 2 == 0) ++T;
    ButtonRect = TRect{L, T, L + AButtonSize, T + AButtonSize};
  } else {
    ButtonRect = TRect{};
  }
}

// ---- Rows --------------------------------------------------------------------------------------------------------

TcxTreeListNodeViewInfo::TcxTreeListNodeViewInfo(TcxTreeListNodesViewInfo* AOwner) : Owner(AOwner) {
  Indicator = std::make_unique<TcxTreeListIndicatorViewInfo>(this, AOwner->TreeList());
}

TcxTreeListNodeViewInfo::~TcxTreeListNodeViewInfo() = default;

void TcxTreeListNodeViewInfo::ReleaseCells() {
  TcxTreeListViewInfo* VI = Owner->Owner;
  for (TcxTreeListEditCellViewInfo* C : Cells) VI->RemoveCell(C);
  Cells.clear();
  FColumns.clear();
  FocusedCell = nullptr;
  ReleaseSpecialCell(PreviewCell);
  ReleaseSpecialCell(GroupCell);
}

void TcxTreeListNodeViewInfo::ReleaseSpecialCell(TcxTreeListEditCellViewInfo*& ACell) {
  if (!ACell) return;
  Owner->Owner->RemoveCell(ACell);
  ACell = nullptr;
}

TcxTreeListEditCellViewInfo* TcxTreeListNodeViewInfo::EnsureSpecialCell(TcxTreeListEditCellViewInfo*& ACell,
                                                                        TcxTreeListColumn* AColumn, int ARole) {
  if (ACell && ACell->Owner() == AColumn) return ACell;
  ReleaseSpecialCell(ACell);
  if (!AColumn) return nullptr;
  ACell = static_cast<TcxTreeListEditCellViewInfo*>(
      Owner->Owner->AddCell(TcxTreeListEditCellViewInfo::StaticClass(), AColumn));
  ACell->Row = this;
  ACell->Role = ARole;
  return ACell;
}

void TcxTreeListNodeViewInfo::EnsureCells(const std::vector<TcxTreeListColumn*>& AColumns) {
  if (FColumns == AColumns) return;
  ReleaseCells();
  TcxTreeListViewInfo* VI = Owner->Owner;
  for (TcxTreeListColumn* C : AColumns) {
    auto* Cell = static_cast<TcxTreeListEditCellViewInfo*>(VI->AddCell(TcxTreeListEditCellViewInfo::StaticClass(), C));
    Cell->Row = this;
    Cells.push_back(Cell);
  }
  FColumns = AColumns;
}

TcxTreeListEditCellViewInfo* TcxTreeListNodeViewInfo::CellOf(TcxCustomInplaceEditContainer* AItem) const {
  for (size_t I = 0; I < FColumns.size(); ++I)
    if (FColumns[I] == AItem) return Cells[I];
  return nullptr;
}

int TcxTreeListNodeViewInfo::GetIndicatorKind() const {
  TcxCustomTreeListControl* TL = Owner->TreeList();
  if (!Focused) return Selected && TL->IsMultiSelect() ? 4 : 0;
  if (TL->Controller()->EditingController()->IsEditing()) return 2;
  if ((TL->DataController()->GetEditState() & 1) != 0) return 3;
  if (Selected && TL->IsMultiSelect() && TL->GetSelectionCount() > 1) return 5;
  return 1;
}

void TcxTreeListNodeViewInfo::CalculateIndents() {
  TcxCustomTreeListControl* TL = Owner->TreeList();
  TcxTreeListViewInfo* VI = Owner->Owner;
  const int W = Owner->IndentWidth;
  const int Count = TL->GetNodeIndentCount(Level, true, Node);
  int Left = CellsRect.left;
  TcxTreeListColumn* Tree = nullptr;
  for (TcxTreeListColumn* C : TL->ShownColumns())
    if (C->IsTreeColumn()) {
      Tree = C;
      break;
    }
  if (Tree) Left = Tree->ViewInfo()->XOffset;
  IndentLeft = Left + Count * W;
  const TRect Clip = Tree && Tree->Band() && Tree->Band()->FixedKind() != tlbfNone ? Owner->RowsRect : Owner->ScrollRect;
  // Only the indents that reach into the clip get a view info: a deep node's row costs what
  // it shows, not one object per level.
  int First = 0, Last = Count;
  if (W > 0) {
    First = std::clamp((int(Clip.left) - Left) / W, 0, Count);
    Last = std::clamp((int(Clip.right) - Left + W - 1) / W, First, Count);
  }
  Indents.resize(size_t(Last - First));
  for (auto& I : Indents)
    if (!I) I = std::make_unique<TcxTreeListIndentViewInfo>(this, TL);
  if (Last == First) return;
  const int LevelCount = Level + (TL->OptionsView()->ShowRoot() ? 1 : 0);
  const bool ShowLines = TL->OptionsView()->TreeLineStyle() != tllsNone;
  const bool HorzGrid = TL->OptionsView()->HasHorzGridLines();
  const int ParentCount = Node->Parent() && !Node->Parent()->IsRoot()
                              ? TL->GetNodeIndentCount(Level - 1, true, Node->Parent())
                              : 0;
  int Index = First;
  size_t Slot = 0;
  // Level indents from the left: level 0 is the outermost ancestor's. Their nodes are found in
  // one walk up from the row's node.
  const int LevelEnd = std::min(Last, LevelCount);
  std::vector<TcxTreeListNode*> Owners;
  if (First < LevelEnd) {
    Owners.assign(size_t(LevelEnd - First), nullptr);
    TcxTreeListNode* Owned = Node;
    for (int K = 0; K < LevelCount - LevelEnd && Owned; ++K) Owned = Owned->Parent();
    for (int L = LevelEnd; L-- > First && Owned;) {
      Owners[size_t(L - First)] = Owned;
      Owned = Owned->Parent();
    }
  }
  for (int L = First; L < LevelEnd; ++L, ++Index) {
    TcxTreeListIndentViewInfo* I = Indents[Slot++].get();
    const int Depth = LevelCount - 1 - L;
    TcxTreeListNode* Owned = Owners[size_t(L - First)];
    I->IsLevel = true;
    I->Level = L;
    I->Node = Owned;
    I->ImageVisible = false;
    I->HasButton = Depth == 0 && HasButton;
    I->LineFlags = 0;
    if (ShowLines && Owned) {
      if (Depth == 0) {
        I->LineFlags = 1 | 4;
        if (Owned->GetNextSibling()) I->LineFlags |= 2;
        if (Owned == TL->Nodes()->Root()->GetFirstChild()) I->LineFlags &= ~1;
      } else if (Owned->GetNextSibling()) {
        I->LineFlags = 1 | 2;
      }
    }
    I->Borders = HorzGrid && (Index >= ParentCount || !Node->Parent() || Node->Parent()->IsRoot()) ? TcxBorders{bBottom}
                                                                                                   : TcxBorders{};
    I->ViewParams = TL->Styles()->GetNodeIndentParams(Node, L);
    I->SetBounds(TRect{Left + Index * W, Top, Left + (Index + 1) * W, Top + Height}, Clip);
    I->CalculateGeometry(VI->ExpandButtonSize);
  }
  // The image indents follow the levels; like them, only those in the clip are laid out.
  Index = LevelCount;
  auto ImageIndent = [&](bool AState) {
    if (Index < First || Index >= Last) {
      ++Index;
      return;
    }
    TcxTreeListIndentViewInfo* I = Indents[Slot++].get();
    I->IsLevel = false;
    I->HasButton = false;
    I->LineFlags = 0;
    I->Node = Node;
    I->StateImage = AState;
    I->Images = AState ? TL->StateImages() : TL->Images();
    I->ImageIndex = AState ? TL->GetNodeImageIndex(Node, tlitStateIndex)
                           : TL->GetNodeImageIndex(Node, Selected ? tlitSelectedIndex : tlitImageIndex);
    I->ImageVisible = I->Images && I->ImageIndex >= 0 && I->ImageIndex < I->Images->Count();
    I->Borders = HorzGrid ? TcxBorders{bBottom} : TcxBorders{};
    I->ViewParams = TL->Styles()->GetContentParams(Node, nullptr);
    I->SetBounds(TRect{Left + Index * W, Top, Left + (Index + 1) * W, Top + Height}, Clip);
    ++Index;
  };
  if (TL->StateImages() && TL->GetNodeImageIndex(Node, tlitStateIndex) >= 0 && Index < Count) ImageIndent(true);
  if (TL->Images() && Index < Count) ImageIndent(false);
}

void TcxTreeListNodeViewInfo::CalculateCells() {
  TcxCustomTreeListControl* TL = Owner->TreeList();
  TcxTreeListViewInfo* VI = Owner->Owner;
  const int LineHeight = Owner->RowHeight;
  const bool Vert = TL->OptionsView()->HasVertGridLines(), Horz = TL->OptionsView()->HasHorzGridLines();
  FocusedCell = nullptr;
  for (size_t I = 0; I < Cells.size(); ++I) {
    TcxTreeListEditCellViewInfo* Cell = Cells[I];
    TcxTreeListColumn* C = FColumns[I];
    TcxTreeListColumnViewInfo* CV = C->ViewInfo();
    const int Width = C->GetRealWidth() + C->GetIndentWidth();
    TRect R{CV->XOffset, CellsOffset + CV->YOffset * LineHeight, CV->XOffset + Width,
            CellsOffset + (CV->YOffset + C->Position()->LineCount()) * LineHeight};
    // One line of headers and automatic heights: every cell spans the cells' height.
    if (CellsHeight > 0 && TL->HeaderLineCount() == 1) R.bottom = CellsOffset + CellsHeight;
    if (C->IsTreeColumn()) R.left = std::max(int(R.left), IndentLeft);
    TcxBorders B;
    if (Vert) B.Include(bRight);
    if (Horz) B.Include(bBottom);
    Cell->Borders = B;
    const bool Fixed = C->Band() && C->Band()->FixedKind() != tlbfNone;
    // A group row shows its group cell instead of the cells.
    Cell->SetBounds(IsGroup ? TRect{} : R, Fixed ? Owner->RowsRect : Owner->ScrollRect);
    if (Cell->Visible) Cell->Calculate();
    if (Focused && Cell->IsFocused() && TL->OptionsSelection()->CellSelect()) FocusedCell = Cell;
  }
  (void)VI;
}

int TcxTreeListNodeViewInfo::CalculateCellsHeight() {
  TcxCustomTreeListControl* TL = Owner->TreeList();
  int H = Owner->RowHeight;
  if (IsGroup) {
    CalculateGroupCell();
    if (GroupCell) {
      GroupCell->EditContainer()->PrepareEditCell(GroupCell);
      H = std::max(H, GroupCell->EditContainer()->CalculateEditHeight(GroupCell));
    }
    return H;
  }
  if (!TL->OptionsView()->CellAutoHeight() || TL->HeaderLineCount() != 1) return H;
  // The cells placed at the line height give the widths their texts wrap in.
  for (size_t I = 0; I < Cells.size(); ++I) {
    TcxTreeListEditCellViewInfo* Cell = Cells[I];
    if (!Cell->Visible) continue;
    TcxCustomInplaceEditContainer* Item = Cell->EditContainer();
    Item->PrepareEditCell(Cell);
    H = std::max(H, Item->CalculateEditHeight(Cell));
  }
  return H;
}

int TcxTreeListNodeViewInfo::CalculatePreview(int ATop) {
  TcxCustomTreeListControl* TL = Owner->TreeList();
  TcxTreeListPreview* P = TL->Preview();
  HasPreview = false;
  if (!P->IsShown()) {
    ReleaseSpecialCell(PreviewCell);
    return 0;
  }
  TcxTreeListEditCellViewInfo* Cell = EnsureSpecialCell(PreviewCell, P->Column(), TcxTreeListEditCellViewInfo::crPreview);
  TcxCustomInplaceEditContainer* Item = Cell->EditContainer();
  TcxBorders B;
  if (TL->OptionsView()->HasHorzGridLines()) B.Include(bBottom);
  if (TL->OptionsView()->HasVertGridLines()) B.Include(bRight);
  Cell->Borders = B;
  const TRect Clip = Owner->RowsRect;
  const int Left = IndentLeft, Right = ContentRect.right;
  Cell->SetBounds(TRect{Left, ATop, Right, ATop + Owner->RowHeight}, Clip);
  Item->PrepareEditCell(Cell);
  int H = Item->CalculateEditHeight(Cell);
  const Variant Shown = Cell->Value;
  const bool Empty = Shown.IsNull() || Shown.IsEmpty() || VarToStr(Shown).empty();
  if (Empty) H = 0;
  TcxObjectLinkScope Link(TL);
  TL->OnGetNodePreviewHeight(TL, Node, Shown, H);
  if (!Link.Alive()) return 0;
  // A preview with no room for a line of text is hidden.
  if (H <= (B.Contains(bBottom) ? 1 : 0) + 2) {
    Cell->SetBounds(TRect{}, Clip);
    return 0;
  }
  HasPreview = true;
  Cell->SetBounds(TRect{Left, ATop, Right, ATop + H}, Clip);
  Cell->Calculate();
  return H;
}

void TcxTreeListNodeViewInfo::CalculateGroupCell() {
  TcxCustomTreeListControl* TL = Owner->TreeList();
  if (!IsGroup) {
    ReleaseSpecialCell(GroupCell);
    return;
  }
  TcxTreeListEditCellViewInfo* Cell =
      EnsureSpecialCell(GroupCell, TL->OptionsView()->GetCategorizedColumn(), TcxTreeListEditCellViewInfo::crGroup);
  if (!Cell) return;
  TcxBorders B;
  if (TL->OptionsView()->HasHorzGridLines()) B.Include(bBottom);
  if (TL->OptionsView()->HasVertGridLines()) B.Include(bRight);
  Cell->Borders = B;
  Cell->SetBounds(TRect{IndentLeft, CellsOffset, ContentRect.right, CellsOffset + std::max(CellsHeight, Owner->RowHeight)},
                  Owner->RowsRect);
  if (Cell->Visible) Cell->Calculate();
}

void TcxTreeListNodeViewInfo::Calculate(TcxTreeListNode* ANode, int ATop) {
  TcxCustomTreeListControl* TL = Owner->TreeList();
  TcxTreeListViewInfo* VI = Owner->Owner;
  Node = ANode;
  Top = ATop;
  const int LineRowHeight = Owner->RowHeight * std::max(1, TL->HeaderLineCount());
  Height = LineRowHeight;
  Level = ANode->GetLevel();
  Focused = ANode->GetFocused();
  Selected = ANode->GetSelected();
  HasButton = TL->OptionsView()->Buttons() && ANode->GetHasChildren();
  Expanded = HasButton && ANode->GetExpanded();
  IsGroup = TL->IsGroupNode(ANode);
  ContentRect = TRect{VI->BandsExtent.left, Top, std::min(VI->BandsExtent.right, Owner->RowsRect.right), Top + Height};
  CellsRect = ContentRect;
  CalculateIndents();
  CellsRect.left = std::max(CellsRect.left, IndentLeft);
  CellsOffset = Top;
  CellsHeight = 0;
  PreviewHeight = 0;
  const bool PreviewOnTop = TL->Preview()->Place() == tlppTop;
  if (PreviewOnTop) {
    PreviewHeight = CalculatePreview(Top);
    CellsOffset = Top + PreviewHeight;
  }
  // The cells at the line height first; automatic heights and group rows measure them there.
  CalculateCells();
  const int Needed = CalculateCellsHeight();
  CellsHeight = std::max(Needed, LineRowHeight);
  if (Needed != Owner->RowHeight || IsGroup) CalculateCells();
  if (!PreviewOnTop) PreviewHeight = CalculatePreview(CellsOffset + CellsHeight);
  if (!HasPreview) PreviewHeight = 0;
  Height = CellsHeight + PreviewHeight;
  ContentRect.bottom = Top + Height;
  CellsRect.top = CellsOffset;
  CellsRect.bottom = CellsOffset + CellsHeight;
  // The indents span the whole row.
  if (Height != LineRowHeight) CalculateIndents();
  CalculateGroupCell();
  if (TL->OptionsView()->Indicator()) {
    const TRect C = VI->ClientRect();
    Indicator->SetBounds(TRect{C.left, Top, C.left + TL->OptionsView()->IndicatorWidth(), Top + Height}, Owner->RowsRect.left > C.left ? TRect{C.left, Owner->RowsRect.top, C.right, Owner->RowsRect.bottom} : Owner->RowsRect);
    Indicator->ViewParams = VI->IndicatorParams;
    Indicator->Node = ANode;
    Indicator->Kind = GetIndicatorKind();
  } else {
    Indicator->SetBounds(TRect{}, TRect{});
  }
}

void TcxTreeListNodeViewInfo::RefreshState(bool AForce) {
  if (!Node) return;
  const bool F = Node->GetFocused(), S = Node->GetSelected();
  if (F != Focused || S != Selected || Focused || AForce) {
    Focused = F;
    Selected = S;
    for (auto& I : Indents)
      if (I->IsLevel) I->ViewParams = Owner->TreeList()->Styles()->GetNodeIndentParams(Node, I->Level);
    CalculateCells();
    for (TcxTreeListEditCellViewInfo* Special : {GroupCell, PreviewCell})
      if (Special && Special->Visible) Special->Calculate();
    Invalidate();
  }
  Indicator->SetKind(GetIndicatorKind());
}

void TcxTreeListNodeViewInfo::Invalidate() {
  TcxCustomTreeListControl* TL = Owner->TreeList();
  if (!TL->HandleAllocated() || TL->IsUpdateLocked()) return;
  const TRect C = Owner->Owner->ClientRect();
  TL->InvalidateArea(TRect{C.left, Top, C.right, Top + Height}, false);
}

// ---- The rows ----------------------------------------------------------------------------------------------------

TcxTreeListNodesViewInfo::TcxTreeListNodesViewInfo(TcxTreeListViewInfo* AOwner) : Owner(AOwner) {}

TcxTreeListNodesViewInfo::~TcxTreeListNodesViewInfo() {
  // The cells belong to the view info's cell list, which frees them.
  for (auto& R : FRows) R->Cells.clear();
}

TcxCustomTreeListControl* TcxTreeListNodesViewInfo::TreeList() const { return Owner->TreeList(); }

void TcxTreeListNodesViewInfo::Clear() {
  for (auto& R : FRows) R->ReleaseCells();
  FRows.clear();
  FColumns.clear();
  FCount = FVisibleCount = 0;
  FTopNode = nullptr;
}

TcxTreeListNodeViewInfo* TcxTreeListNodesViewInfo::RowOf(const TcxTreeListNode* ANode) const {
  if (!ANode) return nullptr;
  for (int I = 0; I < FCount; ++I)
    if (FRows[size_t(I)]->Node == ANode) return FRows[size_t(I)].get();
  return nullptr;
}

int TcxTreeListNodesViewInfo::RowsPerPage() const {
  TcxCustomTreeListControl* TL = TreeList();
  const int H = std::max(1, (RowHeight > 0 ? RowHeight : Owner->DataLineHeight()) * std::max(1, TL->HeaderLineCount()));
  return std::max(1, (RowsRect.bottom - RowsRect.top) / H);
}

void TcxTreeListNodesViewInfo::Calculate() {
  TcxCustomTreeListControl* TL = TreeList();
  RowsRect = Owner->RowsArea;
  RowsRect.left = Owner->ClientRect().left;
  if (!IntersectRects(ScrollRect, RowsRect, Owner->ScrollArea)) ScrollRect = TRect{};
  RowHeight = Owner->DataLineHeight();
  IndentWidth = TL->IndentWidth();
  if (FColumns != TL->ShownColumns()) {
    for (auto& R : FRows) R->ReleaseCells();
    FColumns = TL->ShownColumns();
  }
  FCount = FVisibleCount = 0;
  FTopNode = nullptr;
  TcxTreeListNodes* Nodes = TL->Nodes();
  const int Visible = Nodes->GetVisibleCount();
  if (Visible == 0 || TL->VisibleBands().empty() || FColumns.empty()) {
    SpaceArea = TRect{Owner->ClientRect().left, RowsRect.top, Owner->ClientRect().right, RowsRect.bottom};
    Nodes->SetTopIndexField(0);
    return;
  }
  // The last page is filled: the last node sits at the bottom when there are enough nodes.
  FillRows(LastPageTop(std::max(0, Nodes->TopIndex())));
}

bool TcxTreeListNodesViewInfo::HasVariableRowHeights() const {
  TcxCustomTreeListControl* TL = TreeList();
  return TL->Preview()->IsShown() || (TL->OptionsView()->CellAutoHeight() && TL->HeaderLineCount() == 1) ||
         TL->OptionsView()->IsCategorized();
}

int TcxTreeListNodesViewInfo::MeasureRowsFrom(int AIndex, bool ABackwards, int AStopIndex, int& ASum) {
  TcxTreeListNodes* Nodes = TreeList()->Nodes();
  const int Area = std::max(0, int(RowsRect.bottom - RowsRect.top));
  // Rows are measured on a spare row object after the rows in use. Its cells come and go with
  // it and change nothing laid out: the layout keeps its state, or a paint before the next
  // layout would take it for stale and leave the rows blank.
  struct TSpareRow {
    TcxTreeListNodesViewInfo* Rows;
    bool WasDirty;
    ~TSpareRow() {
      Rows->FRows.back()->ReleaseCells();
      Rows->FRows.pop_back();
      if (!WasDirty) Rows->Owner->SetState(cvis_IsDirty, false);
    }
  } Guard{this, Owner->GetState(cvis_IsDirty)};
  FRows.push_back(std::make_unique<TcxTreeListNodeViewInfo>(this));
  TcxTreeListNodeViewInfo* M = FRows.back().get();
  M->EnsureCells(FColumns);
  auto Measure = [&](int I) {
    TcxTreeListNode* N = Nodes->VisibleNodeAt(I);
    if (!N) return 0;
    M->Calculate(N, RowsRect.top);
    return M->Height;
  };
  int I = AIndex;
  if (!ABackwards) {
    while (ASum < Area && I < AStopIndex) ASum += Measure(I++);
  } else {
    while (I > AStopIndex) {
      const int H = Measure(I - 1);
      if (ASum + H > Area) break;
      ASum += H;
      --I;
    }
  }
  return I;
}

int TcxTreeListNodesViewInfo::LastPageTop(int ATopIndex) {
  TcxCustomTreeListControl* TL = TreeList();
  const int Visible = TL->Nodes()->GetVisibleCount();
  if (!HasVariableRowHeights() || TL->IsUpdateLocked()) return std::max(0, std::min(ATopIndex, Visible - RowsPerPage()));
  ATopIndex = std::max(0, std::min(ATopIndex, Visible - 1));
  int Sum = 0;
  MeasureRowsFrom(ATopIndex, false, Visible, Sum);
  const int Area = std::max(0, int(RowsRect.bottom - RowsRect.top));
  if (Sum >= Area) return ATopIndex;
  // The nodes ran out first: rows above fill the area upward.
  return MeasureRowsFrom(ATopIndex, true, 0, Sum);
}

int TcxTreeListNodesViewInfo::TopWithNodeAtBottom(int AVisibleIndex) {
  TcxCustomTreeListControl* TL = TreeList();
  if (!HasVariableRowHeights() || TL->IsUpdateLocked()) return std::max(0, AVisibleIndex - RowsPerPage() + 1);
  int Sum = 0;
  return MeasureRowsFrom(AVisibleIndex + 1, true, 0, Sum);
}

void TcxTreeListNodesViewInfo::FillRows(int ATopIndex) {
  TcxCustomTreeListControl* TL = TreeList();
  TcxTreeListNodes* Nodes = TL->Nodes();
  const int Visible = Nodes->GetVisibleCount();
  // Rows are added while the area is not full (rows may differ in height).
  int Y = RowsRect.top;
  FCount = 0;
  for (int I = 0; ATopIndex + I < Visible && (I == 0 || Y < RowsRect.bottom); ++I) {
    TcxTreeListNode* N = Nodes->VisibleNodeAt(ATopIndex + I);
    if (!N) break;
    if (int(FRows.size()) <= I) FRows.push_back(std::make_unique<TcxTreeListNodeViewInfo>(this));
    TcxTreeListNodeViewInfo* Row = FRows[size_t(I)].get();
    Row->Index = I;
    Row->EnsureCells(FColumns);
    Row->Calculate(N, Y);
    Y += Row->Height;
    ++FCount;
  }
  FVisibleCount = FCount;
  if (FCount > 1 && Y > RowsRect.bottom) --FVisibleCount;
  FTopNode = FCount > 0 ? FRows[0]->Node : nullptr;
  Nodes->SetTopIndexField(ATopIndex);
  Nodes->SetTopNodeField(FTopNode);
  SpaceArea = TRect{Owner->ClientRect().left, Y, Owner->ClientRect().right, RowsRect.bottom};
  if (SpaceArea.top > SpaceArea.bottom) SpaceArea.top = SpaceArea.bottom;
  NeedUpdatePositions = false;
}

void TcxTreeListNodesViewInfo::ScrollBy(int ADelta) {
  TcxCustomTreeListControl* TL = TreeList();
  TcxTreeListNodes* Nodes = TL->Nodes();
  int Top = LastPageTop(std::max(0, Nodes->TopIndex() + ADelta));
  if (Top == Nodes->TopIndex() && FCount > 0) return;
  Nodes->SetTopIndexField(Top);
  if (TL->IsUpdateLocked()) return;
  FillRows(Top);
  if (TL->HandleAllocated()) TL->InvalidateArea(TRect{Owner->ClientRect().left, RowsRect.top, Owner->ClientRect().right, RowsRect.bottom}, false);
  SynchronizeScrollBar();
  TL->Controller()->EditingController()->UpdateEditPosition();
}

void TcxTreeListNodesViewInfo::MakeNodeVisible(TcxTreeListNode* ANode) {
  if (!ANode || !ANode->IsVisible()) return;
  const int V = ANode->GetVisibleIndex();
  const int Top = TreeList()->Nodes()->TopIndex();
  const int Rows = std::max(1, FVisibleCount > 0 ? FVisibleCount : RowsPerPage());
  if (V >= Top && V < Top + Rows && FCount > 0) return;
  if (V < Top)
    ScrollBy(V - Top);
  else
    MakeNodeBottom(ANode);
}

void TcxTreeListNodesViewInfo::MakeNodeBottom(TcxTreeListNode* ANode) {
  const int V = ANode->GetVisibleIndex();
  ScrollBy(std::max(0, TopWithNodeAtBottom(V)) - TreeList()->Nodes()->TopIndex());
}

void TcxTreeListNodesViewInfo::RefreshNodes(TcxTreeListNode* AOld, TcxTreeListNode* ANew) {
  if (AOld == ANew || TreeList()->IsUpdateLocked()) return;
  if (TcxTreeListNodeViewInfo* R = RowOf(AOld)) R->RefreshState(false);
  if (TcxTreeListNodeViewInfo* R = RowOf(ANew)) R->RefreshState(false);
}

void TcxTreeListNodesViewInfo::RefreshAll() {
  if (TreeList()->IsUpdateLocked()) return;
  for (int I = 0; I < FCount; ++I) FRows[size_t(I)]->RefreshState(false);
}

void TcxTreeListNodesViewInfo::RefreshSelectedRows() {
  if (TreeList()->IsUpdateLocked()) return;
  // An empty list shows or drops the frame that marks its focus.
  if (FCount == 0) {
    const TRect R = EmptyFocusRect();
    if (R.right > R.left && R.bottom > R.top && TreeList()->HandleAllocated()) TreeList()->InvalidateArea(R, false);
    return;
  }
  for (int I = 0; I < FCount; ++I) {
    TcxTreeListNodeViewInfo* R = FRows[size_t(I)].get();
    if (R->Node && (R->Node->GetSelected() || R->Node->GetFocused())) R->RefreshState(true);
  }
}

TRect TcxTreeListNodesViewInfo::EmptyFocusRect() const {
  if (FCount > 0 || SpaceArea.right <= SpaceArea.left) return TRect{};
  TRect R = SpaceArea;
  // As wide as the columns when they end inside the client.
  if (Owner->BandsExtent.right > R.left && Owner->BandsExtent.right < R.right) R.right = Owner->BandsExtent.right;
  R.bottom = std::min<int>(R.bottom, R.top + std::max(RowHeight, 1));
  return R.bottom > R.top ? R : TRect{};
}

void TcxTreeListNodesViewInfo::UpdateIndicators() {
  if (!TreeList()->OptionsView()->Indicator()) return;
  for (int I = 0; I < FCount; ++I) FRows[size_t(I)]->Indicator->SetKind(FRows[size_t(I)]->GetIndicatorKind());
}

void TcxTreeListNodesViewInfo::SynchronizeScrollBar() { TreeList()->RecalcScrollBars(); }

void TcxTreeListNodesViewInfo::ScrollHorizontally(int) { TreeList()->LayoutChanged(); }
