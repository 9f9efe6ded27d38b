#pragma once
// The shell list view: the suite's container (border, look and feel, its own scroll bars) around
// the inner shell list, publishing its settings and raising its events with itself as Sender.

#include "ui/shell/cxShellControls.h"

class TcxCustomShellListView : public TcxContainer {
  BX_CLASS(TcxCustomShellListView, TcxContainer)
public:
  explicit TcxCustomShellListView(TComponent* AOwner);
  ~TcxCustomShellListView() override;

  TcxInnerShellListView* InnerListView() const { return FInnerListView; }
  TcxDragDropSettings* DragDropSettings() const { return FInnerListView->DragDropSettings(); }
  void SetDragDropSettings(TcxDragDropSettings* Value) { FInnerListView->DragDropSettings()->Assign(Value); }
  TcxShellListViewOptions* Options() const { return FInnerListView->Options(); }
  void SetOptions(TcxShellListViewOptions* Value) { FInnerListView->Options()->Assign(Value); }
  TcxShellListRoot* Root() const { return FInnerListView->Root(); }
  void SetRoot(TcxCustomShellRoot* Value) { FInnerListView->Root()->Assign(Value); }
  TViewStyle ViewStyle() const { return FInnerListView->ViewStyle(); }
  void SetViewStyle(TViewStyle Value);
  bool MultiSelect() const { return FInnerListView->MultiSelect(); }
  void SetMultiSelect(bool Value) { FInnerListView->SetMultiSelect(Value); }
  // Shows the folder of an absolute list.
  void NavigateTo(LPCITEMIDLIST List) { FInnerListView->NavigateTo(List); }

  TcxShellAddFolderEvent OnAddFolder;
  TcxShellNavigationEvent OnBeforeNavigation;
  TcxShellNavigationEvent OnAfterNavigation;
  TNotifyEvent OnRootChanged;
  TLVChangeEvent OnChange;
  TLVSelectItemEvent OnSelectItem;

  bool HasScrollBars() const override { return true; }
  void SetFocus() override;
  // The container's bar scrolls the list (tests).
  void HandleScrollForTest(TScrollBarKind AKind, TScrollCode ACode, int& APosition) {
    HandleScroll(AKind, ACode, APosition);
  }

protected:
  void HandleScroll(TScrollBarKind AKind, TScrollCode ACode, int& APosition) override;

private:
  void InnerChange(TObject*, TListItem* Item, TItemChange Change) { OnChange(this, Item, Change); }
  void InnerSelectItem(TObject*, TListItem* Item, bool Selected) { OnSelectItem(this, Item, Selected); }

  TcxInnerShellListView* FInnerListView;
};

class TcxShellListView : public TcxCustomShellListView {
  BX_CLASS(TcxShellListView, TcxCustomShellListView)
public:
  static void PublishProperties(TPublisher<TcxShellListView>& P);
  using TcxCustomShellListView::TcxCustomShellListView;
};
