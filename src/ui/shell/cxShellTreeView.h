#pragma once
// The shell tree view: the suite's container (border, look and feel, its own scroll bars) around
// the inner shell tree, publishing the tree's properties and raising its events with itself as
// Sender.

#include "ui/shell/cxShellControls.h"
#include "ui/shell/cxShellListView.h"

class TcxCustomShellTreeView : public TcxContainer {
  BX_CLASS(TcxCustomShellTreeView, TcxContainer)
public:
  explicit TcxCustomShellTreeView(TComponent* AOwner);
  ~TcxCustomShellTreeView() override;

  TcxInnerShellTreeView* InnerTreeView() const { return FInnerTreeView; }
  String Path() const { return FInnerTreeView->Path(); }
  void SetPath(const String& Value) { FInnerTreeView->SetPath(Value); }

  bool AutoExpand() const { return FInnerTreeView->AutoExpand(); }
  void SetAutoExpand(bool Value) { FInnerTreeView->SetAutoExpand(Value); }
  int ChangeDelay() const { return FInnerTreeView->ChangeDelay(); }
  void SetChangeDelay(int Value) { FInnerTreeView->SetChangeDelay(Value); }
  TcxDragDropSettings* DragDropSettings() const { return FInnerTreeView->DragDropSettings(); }
  void SetDragDropSettings(TcxDragDropSettings* Value) { FInnerTreeView->DragDropSettings()->Assign(Value); }
  bool HideSelection() const { return FInnerTreeView->HideSelection(); }
  void SetHideSelection(bool Value) { FInnerTreeView->SetHideSelection(Value); }
  int Indent() const { return FInnerTreeView->Indent(); }
  void SetIndent(int Value);
  TcxShellOptions* Options() const { return FInnerTreeView->Options(); }
  void SetOptions(TcxShellOptions* Value) { FInnerTreeView->Options()->Assign(Value); }
  bool RightClickSelect() const { return FInnerTreeView->RightClickSelect(); }
  void SetRightClickSelect(bool Value) { FInnerTreeView->SetRightClickSelect(Value); }
  TcxShellTreeRoot* Root() const { return FInnerTreeView->Root(); }
  void SetRoot(TcxCustomShellRoot* Value) { FInnerTreeView->Root()->Assign(Value); }
  // The linked list view: it shows the folder selected here, and its navigation selects here.
  TcxCustomShellListView* ShellListView() const {
    TcxCustomInnerShellListView* L = FInnerTreeView->ListView();
    return L ? dynamic_cast<TcxCustomShellListView*>(L->Container()) : nullptr;
  }
  void SetShellListView(TcxCustomShellListView* Value) {
    FInnerTreeView->SetListView(Value ? Value->InnerListView() : nullptr);
  }
  bool ShowButtons() const { return FInnerTreeView->ShowButtons(); }
  void SetShowButtons(bool Value) { FInnerTreeView->SetShowButtons(Value); }
  bool ShowInfoTips() const { return FInnerTreeView->ShellInfoTips(); }
  void SetShowInfoTips(bool Value) { FInnerTreeView->SetShellInfoTips(Value); }
  bool ShowLines() const { return FInnerTreeView->ShowLines(); }
  void SetShowLines(bool Value) { FInnerTreeView->SetShowLines(Value); }
  bool ShowRoot() const { return FInnerTreeView->ShowRoot(); }
  void SetShowRoot(bool Value) { FInnerTreeView->SetShowRoot(Value); }
  TCustomImageList* StateImages() const { return FInnerTreeView->StateImages(); }
  void SetStateImages(TCustomImageList* Value) { FInnerTreeView->SetStateImages(Value); }
  bool TreeHotTrack() const { return FInnerTreeView->HotTrack(); }
  void SetTreeHotTrack(bool Value) { FInnerTreeView->SetHotTrack(Value); }

  TcxShellAddFolderEvent OnAddFolder;
  TTVChangedEvent OnChange;
  TTVChangingEvent OnChanging;
  TTVExpandedEvent OnCollapsed;
  TTVCollapsingEvent OnCollapsing;
  TTVEditedEvent OnEdited;
  TTVEditingEvent OnEditing;
  TTVExpandedEvent OnExpanded;
  TTVExpandingEvent OnExpanding;

  bool HasScrollBars() const override { return true; }
  void SetFocus() override;

protected:
  void HandleScroll(TScrollBarKind AKind, TScrollCode ACode, int& APosition) override;

private:
  void InnerChange(TObject*, TTreeNode* Node) { OnChange(this, Node); }
  void InnerChanging(TObject*, TTreeNode* Node, bool& Allow) { OnChanging(this, Node, Allow); }
  void InnerCollapsed(TObject*, TTreeNode* Node) { OnCollapsed(this, Node); }
  void InnerCollapsing(TObject*, TTreeNode* Node, bool& Allow) { OnCollapsing(this, Node, Allow); }
  void InnerEdited(TObject*, TTreeNode* Node, String& S) { OnEdited(this, Node, S); }
  void InnerEditing(TObject*, TTreeNode* Node, bool& Allow) { OnEditing(this, Node, Allow); }
  void InnerExpanded(TObject*, TTreeNode* Node) { OnExpanded(this, Node); }
  void InnerExpanding(TObject*, TTreeNode* Node, bool& Allow) { OnExpanding(this, Node, Allow); }

  TcxInnerShellTreeView* FInnerTreeView;
};

class TcxShellTreeView : public TcxCustomShellTreeView {
  BX_CLASS(TcxShellTreeView, TcxCustomShellTreeView)
public:
  using TcxCustomShellTreeView::TcxCustomShellTreeView;
};
