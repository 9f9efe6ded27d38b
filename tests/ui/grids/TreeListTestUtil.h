#pragma once
// A shown form with a tree list of text columns for the tree-list tests, and a recorder of the
// tree list's events.

#include <string>
#include <vector>

#include "platform/win/Keys.h"
#include "ui/editors/EditTestUtil.h"
#include "ui/editors/cxTextEdit.h"
#include "ui/grids/cxTL.h"
#include "ui/grids/cxTLViewInfo.h"

namespace tltest {

// Records the events it is connected to, one line each.
class TTreeListEvents : public TObject {
  BX_CLASS(TTreeListEvents, TObject)
public:
  std::vector<std::string> Log;
  bool AllowExpanding = true;
  bool AllowSelecting = true;
  static std::string Name(TcxTreeListNode* N) { return N ? VarToStr(N->GetValue(0)) : std::string("nil"); }
  void Deletion(TObject*, TcxTreeListNode* N) { Log.push_back("delete " + Name(N)); }
  void Expanding(TObject*, TcxTreeListNode* N, bool& Allow) {
    Log.push_back("expanding " + Name(N));
    Allow = AllowExpanding;
  }
  void Expanded(TObject*, TcxTreeListNode* N) { Log.push_back("expanded " + Name(N)); }
  void Collapsed(TObject*, TcxTreeListNode* N) { Log.push_back("collapsed " + Name(N)); }
  void FocusedNodeChanged(TObject*, TcxTreeListNode* P, TcxTreeListNode* N) {
    Log.push_back("focus " + Name(P) + ">" + Name(N));
  }
  void SelectionChanged(TObject*) { Log.push_back("selection"); }
  void Change(TObject*) { Log.push_back("change"); }
  void CanSelect(TObject*, TcxTreeListNode*, bool& Allow) { Allow = AllowSelecting; }
  void Attach(TcxTreeList* T) {
    T->OnDeletion = TcxTreeListNodeChangedEvent(this, &TTreeListEvents::Deletion);
    T->OnExpanding = TcxTreeListNodeChangingEvent(this, &TTreeListEvents::Expanding);
    T->OnExpanded = TcxTreeListNodeChangedEvent(this, &TTreeListEvents::Expanded);
    T->OnCollapsed = TcxTreeListNodeChangedEvent(this, &TTreeListEvents::Collapsed);
    T->OnFocusedNodeChanged = TcxTreeListFocusedChangedEvent(this, &TTreeListEvents::FocusedNodeChanged);
    T->OnSelectionChanged = TNotifyEvent(this, &TTreeListEvents::SelectionChanged);
  }
  std::string Joined() const {
    std::string S;
    for (const std::string& L : Log) S += (S.empty() ? "" : ",") + L;
    return S;
  }
};

class TreeListTest : public edittest::EditTest {
protected:
  void TearDown() override {
    edittest::EditTest::TearDown();
    cxFinalizeInplaceContainer();
  }
  // A shown, focused tree list with text columns named "C0", "C1", ...
  TcxTreeList* MakeTree(int AColumns = 2, int AWidth = 300, int AHeight = 200) {
    if (!Form) {
      Form = MakeForm(0, 0, 520, 420);
      Form->Show();
    }
    auto* T = new TcxTreeList(Form);
    T->SetParent(Form);
    T->SetBounds(10, 10, AWidth, AHeight);
    for (int I = 0; I < AColumns; ++I) {
      TcxTreeListColumn* C = T->CreateColumn();
      C->SetPropertiesClass(TcxTextEditProperties::StaticClass());
      C->Caption()->SetText("C" + std::to_string(I));
    }
    Pump();
    return T;
  }
  // A node with its first column's text.
  static TcxTreeListNode* Add(TcxTreeList* T, const std::string& AText, TcxTreeListNode* AParent = nullptr) {
    TcxTreeListNode* N = AParent ? AParent->AddChild() : T->Add();
    N->SetValue(0, Variant(AText));
    return N;
  }
  static std::string Text(TcxTreeListNode* N) { return TTreeListEvents::Name(N); }
  // The first-column texts of a node's children, in order.
  static std::string Children(TcxTreeListNode* AParent) {
    std::string S;
    for (TcxTreeListNode* N = AParent->GetFirstChild(); N; N = N->GetNextSibling())
      S += (S.empty() ? "" : ",") + Text(N);
    return S;
  }
  // The texts of the rows on screen.
  static std::string Rows(TcxTreeList* T) {
    std::string S;
    TcxTreeListNodesViewInfo* R = T->ViewInfo()->NodesViewInfo();
    for (int I = 0; I < R->Count(); ++I) S += (S.empty() ? "" : ",") + Text(R->Row(I)->Node);
    return S;
  }
  // The client point in the middle of a node's cell (the node's row must be on screen).
  static TPoint CellCenter(TcxTreeList* T, TcxTreeListNode* N, int AColumn) {
    TcxTreeListNodeViewInfo* Row = T->ViewInfo()->NodesViewInfo()->RowOf(N);
    if (!Row) return TPoint{-1, -1};
    const TRect R = Row->Cells[size_t(AColumn)]->DisplayRect;
    return TPoint{(R.left + R.right) / 2, (R.top + R.bottom) / 2};
  }
  void ClickAt(TcxTreeList* T, TPoint P, TShiftState Shift = {}) {
    const TPoint S = At(T, P.x, P.y);
    HoldShift(Shift, true);
    InjectClick(S.x, S.y, 0);
    HoldShift(Shift, false);
    Pump();
  }
  void HoldShift(TShiftState Shift, bool ADown) {
    if (Shift.Contains(ssShift)) InjectKey(VK_SHIFT, ADown);
    if (Shift.Contains(ssCtrl)) InjectKey(VK_CONTROL, ADown);
  }
  void Key(UINT AKey, TShiftState Shift = {}) {
    HoldShift(Shift, true);
    InjectKeyPress(AKey);
    HoldShift(Shift, false);
    Pump();
  }
};

}  // namespace tltest
