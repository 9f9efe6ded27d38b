// Tree-list services: searching nodes, focus steps, navigator buttons, tree text for the
// clipboard, the hourglass, the platform's drag and drop, and best-fit measuring.

#include <algorithm>

#include "platform/rtl/SysUtils.h"
#include "platform/vcl/Forms.h"
#include "platform/win/Windows.h"
#include "ui/foundation/cxLookAndFeelPainters.h"
#include "ui/grids/cxTLInternal.h"
#include "ui/grids/cxTLViewInfo.h"

using namespace bx_ui_grids;

// ---- Searching ---------------------------------------------------------------------------------------------------

TcxTreeListNode* TcxCustomTreeListControl::FindNode(void* AData, TcxTreeListNode* AStart, bool AExpandedOnly,
                                                    bool AForward, TcxTreeListFindFunc ATest) {
  if (!ATest) return nullptr;
  if (!AStart) AStart = FNodes->Root()->GetFirstChild();
  TcxTreeListNode* Found = nullptr;
  InTreeListUpdate(this, [&] {
    TcxTreeListWalk Walk;
    Walk.ExpandedOnly = AExpandedOnly;
    for (TcxTreeListNode* N = AStart; N && !Found;) {
      if (ATest(N, AData))
        Found = N;
      else
        N = AForward ? NextNodeInWalk(N, Walk) : PrevNodeInWalk(N, Walk);
    }
  });
  return Found;
}

namespace {
bool TreeListTextMatches(TcxTreeListNode* ANode, void* AData) {
  auto* Info = static_cast<TFindTextInfo*>(AData);
  if (!Info->Column || Info->Text.empty()) return false;
  const String Text = ANode->GetText(Info->Column->ItemIndex());
  return !Text.empty() && AnsiStrPos(Text.c_str(), Info->Text.c_str()) != nullptr;
}
}  // namespace

TcxTreeListNode* TcxCustomTreeListControl::FindNodeByText(const String& AText, TcxTreeListColumn* AColumn,
                                                          TcxTreeListNode* AStart, bool AExpandedOnly, bool AForward) {
  TFindTextInfo Info{AText, AColumn};
  return FindNode(&Info, AStart, AExpandedOnly, AForward, &TreeListTextMatches);
}

// ---- Focus steps ------------------------------------------------------------------------------------------------

void TcxCustomTreeListControl::GotoFirst() { SetFocusedNode(FNodes->Root()->GetFirstChild()); }

void TcxCustomTreeListControl::GotoLast() { SetFocusedNode(LastDescendant(FNodes->Root()->GetLastChild(), true)); }

void TcxCustomTreeListControl::GotoNext() {
  TcxTreeListNode* F = GetFocusedNode();
  if (F && !F->IsLastVisible()) SetFocusedNode(F->GetNextVisible());
}

void TcxCustomTreeListControl::GotoPrev() {
  TcxTreeListNode* F = GetFocusedNode();
  if (F && !F->IsFirstVisible()) SetFocusedNode(F->GetPrevVisible());
}

void TcxCustomTreeListControl::PageDown() { Controller()->FocusNextPage(true, {}); }

void TcxCustomTreeListControl::PageUp() { Controller()->FocusNextPage(false, {}); }

bool TcxCustomTreeListControl::IsFirstFocused() {
  TcxTreeListNode* F = GetFocusedNode();
  return F && !F->GetPrevVisible();
}

bool TcxCustomTreeListControl::IsLastFocused() {
  TcxTreeListNode* F = GetFocusedNode();
  return F && !F->GetNextVisible();
}

bool TcxCustomTreeListControl::HasData() const { return !FShownColumns.empty() && !FAbsoluteItems.empty(); }

void TcxCustomTreeListControl::NotifyNavigator() {
  if (IsLoading() || IsControlDestroying() || !FNavigatorNotifier) return;
  FNavigatorNotifier->RefreshNavigators();
}

void TcxCustomTreeListControl::DoNavigatorButton(int AIndex) {
  switch (AIndex) {
    case 0: GotoFirst(); break;
    case 1: PageUp(); break;
    case 2: GotoPrev(); break;
    case 3: GotoNext(); break;
    case 4: PageDown(); break;
    case 5: GotoLast(); break;
    case 6: {
      TcxTreeListNode* F = GetFocusedNode();
      TcxTreeListNode* N = F ? AddNode(nullptr, F, tlamInsert, nullptr) : AddNode(nullptr, nullptr, tlamAdd, nullptr);
      N->SetFocused(true);
      break;
    }
    case 7: DeleteSelection(); break;
    case 8:
      if (OptionsData()->Editing()) {
        DataController()->Edit();
        Controller()->EditingController()->ShowEdit();
      }
      break;
    case 9:
      DataController()->UpdateData();
      DataController()->Post();
      break;
    case 10:
      DataController()->Cancel();
      Controller()->EditingController()->UpdateEditValue();
      break;
    case 11: DataController()->Refresh(); break;
    case 12: DataController()->SaveBookmark(); break;
    case 13: DataController()->GotoBookmark(); break;
    default: break;
  }
}

// ---- Tree text -------------------------------------------------------------------------------------------------

void TcxCustomTreeListControl::GetHeaderText(String& AText) {
  for (TcxTreeListColumn* C : FShownColumns) {
    if (!AText.empty()) AText += '\t';
    AText += C->Caption()->GetText();
  }
}

void TcxCustomTreeListControl::GetNodeText(TcxTreeListNode* ANode, String& AText) {
  for (TcxTreeListColumn* C : FShownColumns) {
    if (!AText.empty()) AText += '\t';
    AText += C->GetDisplayText(ANode->RecordIndex());
  }
}

bool TcxCustomTreeListControl::GetTreeText(bool ASelectedOnly, String& AText) {
  AText.clear();
  if (OptionsView()->Headers()) GetHeaderText(AText);
  for (TcxTreeListNode* N = FNodes->Root()->GetFirstChild(); N; N = N->GetNext()) {
    if (ASelectedOnly && !N->GetSelected()) continue;
    AText += "\r\n";
    String Line;
    GetNodeText(N, Line);
    AText += Line;
  }
  return !AText.empty();
}

void TcxCustomTreeListControl::CopyToClipboard(bool ASelectedOnly) {
  String Text;
  if (GetTreeText(ASelectedOnly, Text)) SetClipboardText(Text);
}

// ---- Hourglass --------------------------------------------------------------------------------------------------

void TcxCustomTreeListControl::ShowHourglass() {
  if (FHourglassCount > 0 || !OptionsBehavior()->ShowHourGlass()) return;
  FHourglassCount = 1;
  if (OptionsBehavior()->HotTrack() && Controller()->HotNode)
    FSavedCursor = Controller()->SavedCursor;
  else
    FSavedCursor = Screen().Cursor();
  Screen().SetCursor(crHourGlass);
}

void TcxCustomTreeListControl::RestoreCursor() {
  if (FHourglassCount != 1) return;
  FHourglassCount = 0;
  Screen().SetCursor(FSavedCursor);
}

// ---- Drag and drop ------------------------------------------------------------------------------------------------

void TcxCustomTreeListControl::DragDrop(TObject* Source, int X, int Y) {
  TcxObjectLinkScope Link(this);
  if (HitTest()) HitTest()->HitTestAt(X, Y, {});
  const int Remembered = DragNode ? DragNode->RecordIndex() : -1;
  auto Finish = [&] {
    if (!Link.Alive()) return;
    DragNode = nullptr;
    if (Remembered < DataController()->GetRecordCount()) DataController()->FocusRecord(Remembered);
    if (TcxTreeListNode* F = GetFocusedNode()) F->MakeVisible();
  };
  try {
    TcxControl::DragDrop(Source, X, Y);
    if (Link.Alive() && Controller()) Controller()->DragDrop(Source, X, Y);
    if (Link.Alive())
      if (TcxTreeListNode* F = GetFocusedNode()) F->MakeVisible();
  } catch (...) {
    Finish();
    throw;
  }
  Finish();
}

void TcxCustomTreeListControl::DoStartDrag(TDragObject*& DragObject) {
  if (HitTest() && !DragNode) DragNode = HitTest()->HitNode;
  TcxExtEditingControl::DoStartDrag(DragObject);
}

bool TcxCustomTreeListControl::AcceptsDragStart() {
  if (!HitTest()) return false;
  HitTest()->RecalculateAtCursor();
  TcxTreeListNode* N = HitTest()->HitNode;
  return HitTest()->HitCode(tlhc_HitAtNode) && N && N->GetSelected() && !HitTest()->HitCode(tlhc_HitAtIndent);
}

TcxViewParams TcxCustomTreeListControl::GetDragStyle() {
  TcxViewParams R = Styles()->GetContentParams(DragNode, VisibleColumn(0));
  TcxViewParams S = Styles()->GetSelectionParams();
  R.Color = S.Color;
  R.TextColor = S.TextColor;
  if (Styles()->SelectionFontAssigned()) R.Font = S.Font;
  return R;
}

String TcxCustomTreeListControl::GetDragText() {
  TcxTreeListColumn* C = VisibleColumn(0);
  return C && DragNode ? C->GetDisplayText(DragNode->RecordIndex()) : String();
}

TRect TcxCustomTreeListControl::GetDragImageBounds() {
  const TcxViewParams VP = GetDragStyle();
  TcxTreeListColumn* C = VisibleColumn(0);
  const int W = C ? C->GetRealWidth() : 100;
  const int H = TreeListTextHeight(this, VP.Font, "Wg");
  const TPoint P = DragPos();
  TRect R{P.x + 20, P.y, P.x + 20 + W, P.y + H};
  return TRect{R.left - 2, R.top - 2, R.right + 2, R.bottom + 2};
}

void TcxCustomTreeListControl::DrawDragImage(TBitmap* ABitmap, TcxCanvas* ACanvas) {
  const TcxViewParams VP = GetDragStyle();
  ApplyViewParamsToCanvas(*ACanvas, VP);
  const TRect R{0, 0, ABitmap->Width(), ABitmap->Height()};
  ACanvas->FillRect(R, VP.Color);
  ACanvas->FrameRect(R, clBlack);
  ACanvas->DrawTextWithFlags(GetDragText(), R, 97, true);
}

// ---- Measuring cell widths ---------------------------------------------------------------------------------------

int CalculateCellWidth(TcxTemporaryCellViewInfo* ACell, TcxTreeListColumn* AColumn, TcxTreeListNode* ANode,
                       bool AFocused, int AHeight) {
  TcxCustomTreeListControl* TL = AColumn->TreeList();
  ACell->TempNode = ANode;
  ACell->TempFocused = AFocused;
  ACell->Row = nullptr;
  ACell->PreparedProperties = nullptr;
  ACell->ReleaseViewData();
  AColumn->PrepareEditCell(ACell);
  ACell->DisplayRect = TRect{0, 0, 0, AHeight};
  int W = AColumn->CalculateEditWidth(ACell) + 2;
  if (TL && TL->OptionsView()->HasVertGridLines()) W += 2;
  W = std::max(W, AColumn->MinWidth());
  AColumn->BestFitWidth = std::max(AColumn->BestFitWidth, W);
  return W;
}

bool TcxCustomTreeListControl::CanStartAutoDrag(int X, int Y) {
  return TcxExtEditingControl::CanStartAutoDrag(X, Y) && Controller() && Controller()->CanBeginAutoDrag(X, Y);
}

bool TcxCustomTreeListControl::AcceptsDragObject(TDragObject*) { return true; }
