#pragma once
// The inner shell tree: a tree view whose nodes are the shell namespace below a root. Each
// listed node owns a producer holding its children as items; the item-information thread fills
// in icons and attributes. The tree follows the file system through change notices (rebuilding
// with expanded folders, top item and selection kept), renames folders in place and lists a
// folder again after a drop on it.

#include <functional>
#include <memory>
#include <mutex>
#include <unordered_set>
#include <vector>

#include "platform/vcl/ComCtrlsViews.h"
#include "ui/foundation/cxContainer.h"
#include "ui/shell/cxShellCommon.h"

class TcxCustomInnerShellTreeView;
class TcxCustomInnerShellListView;

// Set while linked shell controls follow each other, so that none echoes the move back.
bool& cxShellSynchronizing();

using TcxShellAddFolderEvent = std::function<void(TObject* Sender, TcxShellFolder* AFolder, bool& ACanAdd)>;

class TcxShellTreeItemProducer : public TcxCustomItemProducer {
  BX_CLASS(TcxShellTreeItemProducer, TcxCustomItemProducer)
public:
  explicit TcxShellTreeItemProducer(TcxCustomInnerShellTreeView* AOwner);
  ~TcxShellTreeItemProducer() override;

  bool CanQueueAll() override;
  bool AcceptItem(TcxShellFolder* AFolder) override;
  DWORD GetEnumFlags() override;
  TcxShellItemsInfoGatherer* GetGatherer() override;
  bool GetShowInfoTips() override;
  void ItemAdded(TcxShellItemInfo* Item) override;
  void ItemInfoFetched(TcxShellItemInfo* Item) override;
  void NotifyItemsPopulated(int Count) override;
  void NotifyItemInfoReady(int ItemIndex, bool Priority) override;
  void NotifyItemRemoved(int Index) override;
  void NotifyItemAdded(int Index) override;

  TTreeNode* Node() const { return FNode; }
  void SetNode(TTreeNode* Value) { FNode = Value; }
  TcxCustomInnerShellTreeView* Tree() const { return FTree; }
  // Called first in the destructor.
  std::function<void(TcxShellTreeItemProducer*)> OnDestroy;

private:
  TcxCustomInnerShellTreeView* FTree;
  TTreeNode* FNode = nullptr;
};

// Whether a folder item has sub-items to show under the enumeration flags (the tree's button).
bool cxShellItemHasSubItems(IShellFolder* ParentFolder, TcxShellItemInfo* Item, DWORD EnumFlags);

class TcxShellTreeRoot : public TcxCustomShellRoot {
  BX_CLASS(TcxShellTreeRoot, TcxCustomShellRoot)
public:
  TcxShellTreeRoot(TcxCustomInnerShellTreeView* ATree, HWND AParentWindow);

protected:
  void RootUpdated() override;

private:
  TcxCustomInnerShellTreeView* FTree;
};

class TcxShellTreeDropTarget;
class TcxShellListDropTarget;

class TcxCustomInnerShellTreeView : public TCustomTreeView, public IcxContainerInnerControl {
  BX_CLASS(TcxCustomInnerShellTreeView, TCustomTreeView)
public:
  explicit TcxCustomInnerShellTreeView(TComponent* AOwner);
  ~TcxCustomInnerShellTreeView() override;

  TWinControl* GetControl() override { return this; }
  TcxContainer* GetControlContainer() override { return FContainer; }
  TcxContainer* Container() const { return FContainer; }
  void SetContainer(TcxContainer* Value) { FContainer = Value; }

  TcxShellTreeRoot* Root() const { return FRoot.get(); }
  TcxShellOptions* Options() const { return FOptions.get(); }
  TcxDragDropSettings* DragDropSettings() const { return FDragDropSettings.get(); }
  TcxShellItemsInfoGatherer* ItemsInfoGatherer() const { return FItemsInfoGatherer.get(); }
  // The selected folder's path ("" without one or for a virtual folder); setting it selects the
  // folder when it lies below the root.
  String Path();
  void SetPath(const String& Value);
  bool ShellInfoTips() const { return FShowInfoTips; }
  void SetShellInfoTips(bool Value);

  // A copy of a node's absolute list (the caller frees it).
  LPITEMIDLIST GetNodePidl(TTreeNode* Node);
  // The node of an absolute list among the nodes that exist (nothing is listed); null for none.
  TTreeNode* FindNodeByPidl(LPCITEMIDLIST List);
  TcxShellTreeItemProducer* ProducerOf(TTreeNode* Node) const;
  // Whether the producer is one of this tree's live producers.
  bool IsLiveProducer(TcxCustomItemProducer* Producer);
  // Lists a node's children again and merges them; false when the folder cannot be enumerated.
  bool RefreshNodeItems(TcxShellTreeItemProducer* Producer);
  void BuildTree(TTreeNode* Node, bool ByUser = false);
  // Enumeration flags of a lookup (bits of cxEnumFolders ...).
  int EnumFlags() const;
  bool Navigating() const { return FNavigating; }
  bool Rebuilding() const { return FRebuilding; }
  bool ContextMenuOpen() const { return FContextMenuOpen; }
  // A drag of the shell's items is over the tree (its notices wait until it ends).
  bool DraggingOver() const { return FDraggingOver; }
  // The node shown as the drop target (null when none).
  TTreeNode* DropNode() const { return FDropNode; }
  // The watched folder's registration (tests).
  const TcxShellChangeRegistration& ChangeRegistration() const { return FChangeRegistration; }
  void RegisterShellChanges(TTreeNode* Node);
  // The linked list view: it shows the folder selected here, and its navigation selects here.
  TcxCustomInnerShellListView* ListView() const { return FListView; }
  void SetListView(TcxCustomInnerShellListView* Value);
  // The linked shell combo box: it gets the folder shown here (45378) and root changes (45379).
  TWinControl* ComboBox() const { return FComboBox; }
  void SetComboBox(TWinControl* Value);
  // Moves the linked controls to the selected folder (the top node's without a selection).
  void SynchronizeLinked();
  void Notification(TComponent* AComponent, TOperation Operation) override;

  TcxShellAddFolderEvent OnAddFolder;
  std::function<void(TObject*)> OnRootChangedHook;

  void WndProc(TMessage& Message) override;

protected:
  friend class TcxShellTreeItemProducer;
  friend class TcxShellTreeRoot;
  friend class TcxShellTreeDropTarget;
  void CreateWnd() override;
  void DestroyWnd() override;
  void Loaded() override;
  bool CanExpand(TTreeNode* Node) override;
  void Change(TTreeNode* Node) override;
  bool CanEdit(TTreeNode* Node) override;
  void Edit(TTreeNode* Node, String& S, bool Accepted) override;
  void Delete(TTreeNode* Node) override;
  void KeyDown(uint16_t& Key, TShiftState Shift) override;
  String GetInfoTip(TTreeNode* Node) override;
  // With context menus on, a node below the top gets the shell's menu; no node, or the option
  // off, the control's own popup menu.
  void DoContextPopup(TPoint MousePos, bool& Handled) override;
  void RootChanged();
  void DoAddFolder(TcxShellFolder* AFolder, bool& ACanAdd);

private:
  void ItemsPopulated(TTreeNode* Node, int Count);
  void ItemInfoReady(TTreeNode* Node, int Index);
  void ItemRemoved(TTreeNode* Node, int Index);
  void ItemAdded(TTreeNode* Node, int Index);
  void SelectFolder(LPCITEMIDLIST List);
  void ShellChangeNotify(WPARAM WParam, LPARAM LParam);
  void RestoreSelection(LPITEMIDLIST List);
  void DropQueuedRestores();
  void RefreshAfterDrop(TcxShellTreeItemProducer* Producer);
  void SetupChild(TTreeNode* Child, TcxShellItemInfo* Item);
  TTreeNode* AddChildFor(TTreeNode* Parent, TcxShellItemInfo* Item, TTreeNode* Before);
  bool ListedNode(TTreeNode* Node);
  void UpdateToolTips();
  void DragSettingsChanged(TObject* Sender);
  // The drop target of the item under a screen point (a new reference; null for none), and the
  // node it belongs to.
  IDropTarget* FindItemDropTarget(const POINTL& Point, TTreeNode*& Node);
  void SetDropNode(TTreeNode* Node);
  // Drags a node's item out of the tree (begin-drag notification of either button).
  void DragNodeOut(TTreeNode* Node);

  std::unique_ptr<TcxShellItemsInfoGatherer> FItemsInfoGatherer;
  std::unique_ptr<TcxShellTreeRoot> FRoot;
  std::unique_ptr<TcxDragDropSettings> FDragDropSettings;
  std::unique_ptr<TcxShellOptions> FOptions;
  // Every producer of this tree's nodes, for the live checks of queued messages (hashed: the
  // nodes of a folder come and go by the hundred thousand).
  std::mutex FProducersLock;
  std::unordered_set<TcxCustomItemProducer*> FProducers;
  HIMAGELIST FSystemImages = nullptr;
  TcxContainer* FContainer = nullptr;
  bool FContextMenuOpen = false;
  bool FRebuilding = false;
  bool FNavigating = false;
  bool FRegistering = false;
  bool FShowInfoTips = false;
  bool FDraggingOver = false;
  TTreeNode* FDropNode = nullptr;
  TcxShellTreeDropTarget* FDropTarget = nullptr;  // counted: released with the tree
  TcxShellChangeRegistration FChangeRegistration;
  TcxCustomInnerShellListView* FListView = nullptr;  // guarded by free notification
  TWinControl* FComboBox = nullptr;                  // guarded by free notification
};

class TcxInnerShellTreeView : public TcxCustomInnerShellTreeView {
  BX_CLASS(TcxInnerShellTreeView, TcxCustomInnerShellTreeView)
public:
  using TcxCustomInnerShellTreeView::TcxCustomInnerShellTreeView;
};

// ---- The inner shell list ----------------------------------------------------------------------------

// The report view's texts of an item after its name: size in kilobytes, type and modification
// time for a file-system item (Item->Details).
void cxShellFillDetails(TcxShellItemInfo* Item, IShellFolder* Folder);
// "1 205 633 KB": the ceiling of Bytes / 1024, digits in groups of three.
String cxShellKilobytesText(uint64_t Bytes);

class TcxShellListViewProducer : public TcxCustomItemProducer {
  BX_CLASS(TcxShellListViewProducer, TcxCustomItemProducer)
public:
  explicit TcxShellListViewProducer(TcxCustomInnerShellListView* AOwner);
  ~TcxShellListViewProducer() override;
  bool CanQueueAll() override { return true; }
  bool AcceptItem(TcxShellFolder* AFolder) override;
  DWORD GetEnumFlags() override;
  TcxShellItemsInfoGatherer* GetGatherer() override;
  bool GetShowInfoTips() override;
  void FetchDetails(IShellFolder* AFolder, int WidthUnit) override;
  // From the item-information thread: posted for priority requests only.
  void NotifyItemInfoReady(int ItemIndex, bool Priority) override;

private:
  TcxCustomInnerShellListView* FList;
};

class TcxShellListRoot : public TcxCustomShellRoot {
  BX_CLASS(TcxShellListRoot, TcxCustomShellRoot)
public:
  TcxShellListRoot(TcxCustomInnerShellListView* AList, HWND AParentWindow);

protected:
  void RootUpdated() override;

private:
  TcxCustomInnerShellListView* FList;
};

class TcxShellListViewOptions : public TcxShellOptions {
  BX_CLASS(TcxShellListViewOptions, TcxShellOptions)
public:
  static void PublishProperties(TPublisher<TcxShellListViewOptions>& P);
  using TcxShellOptions::TcxShellOptions;
  void Assign(TPersistent* Source) override;
  // Double click and Enter open folders, Backspace goes up.
  bool AutoNavigate() const { return FAutoNavigate; }
  void SetAutoNavigate(bool Value) { FAutoNavigate = Value; }

private:
  bool FAutoNavigate = true;
};

// Before navigating: the new folder's absolute list and parsing path; after: the same of the
// folder now shown.
using TcxShellNavigationEvent = std::function<void(TObject* Sender, LPCITEMIDLIST APidl, const String& APath)>;

class TcxCustomInnerShellListView : public TCustomListView, public IcxContainerInnerControl {
  BX_CLASS(TcxCustomInnerShellListView, TCustomListView)
public:
  explicit TcxCustomInnerShellListView(TComponent* AOwner);
  ~TcxCustomInnerShellListView() override;

  TWinControl* GetControl() override { return this; }
  TcxContainer* GetControlContainer() override { return FContainer; }
  TcxContainer* Container() const { return FContainer; }
  void SetContainer(TcxContainer* Value) { FContainer = Value; }

  TcxShellListRoot* Root() const { return FRoot.get(); }
  TcxShellListViewOptions* Options() const { return FOptions.get(); }
  TcxDragDropSettings* DragDropSettings() const { return FDragDropSettings.get(); }
  TcxShellItemsInfoGatherer* ItemsInfoGatherer() const { return FItemsInfoGatherer.get(); }
  TcxShellListViewProducer* Producer() const { return FProducer.get(); }

  // Lists the root folder again from scratch.
  void Refill();
  // Shows the folder of an absolute list (nothing for a list that is no folder, or the one shown).
  void NavigateTo(LPCITEMIDLIST List);
  // F5: lists again and selects the item that was selected when it is still there.
  void RefreshKeepingSelection();
  // Opens the item at Index: a folder is navigated into, anything else handed to the desktop.
  void OpenItem(int Index);
  // Goes to the folder above the one shown (nothing on the desktop).
  void NavigateUp();
  // A change notice came while a menu, an edit or a drag ran: one refill follows at its end.
  bool Stale() const { return FStale; }
  // The item shown as the drop target (-1: none, or the folder itself).
  int DropIndex() const;
  // The drop target of an item (-1: the folder shown); a new reference, null for none.
  IDropTarget* FindItemDropTarget(int Index);
  // Drags the selected items out as shell items (begin-drag notification of either button).
  void DragSelectionOut();
  void SetViewStyle(TViewStyle Value);
  // The linked tree (set through the tree's SetListView).
  TcxCustomInnerShellTreeView* TreeView() const { return FTreeView; }
  // The linked shell combo box: it gets the folder shown here (45378) and root changes (45379).
  TWinControl* ComboBox() const { return FComboBox; }
  void SetComboBox(TWinControl* Value);
  void Notification(TComponent* AComponent, TOperation Operation) override;

  TcxShellAddFolderEvent OnAddFolder;
  TcxShellNavigationEvent OnBeforeNavigation;
  TcxShellNavigationEvent OnAfterNavigation;
  std::function<void(TObject*)> OnRootChangedHook;

  void WndProc(TMessage& Message) override;

protected:
  friend class TcxShellListViewProducer;
  friend class TcxShellListRoot;
  void CreateWnd() override;
  void DestroyWnd() override;
  bool OwnerDataFetch(TListItem* Item) override;
  void KeyDown(uint16_t& Key, TShiftState Shift) override;
  void DblClick() override;
  bool CanEdit(TListItem* Item) override;
  void Edit(TListItem* Item, String& S, bool Accepted) override;
  // With context menus on and items selected, the shell's menu of the selected items; else the
  // control's own popup menu.
  void DoContextPopup(TPoint MousePos, bool& Handled) override;
  // The shell's description of the item (with Options.ShowToolTip).
  String GetInfoTip(TListItem* Item) override;
  void RootChanged();
  void DoAddFolder(TcxShellFolder* AFolder, bool& ACanAdd);
  void UpdateColumnsFromDetails();

private:
  void Navigate(LPCITEMIDLIST List);
  void ShellNotice(WPARAM WParam, LPARAM LParam);
  // The list shows ACount items with none selected or focused.
  void ShowItemCount(int ACount);
  // The text an empty list shows in its place: why the folder could not be listed, if so.
  bool EmptyListText(char* ABuffer, size_t ASize) const;
  // A menu or an edit ended: the refill that waited for it runs now.
  void EndBusy();

  std::unique_ptr<TcxShellItemsInfoGatherer> FItemsInfoGatherer;
  std::unique_ptr<TcxShellListRoot> FRoot;
  std::unique_ptr<TcxDragDropSettings> FDragDropSettings;
  std::unique_ptr<TcxShellListViewOptions> FOptions;
  std::unique_ptr<TcxShellListViewProducer> FProducer;
  HIMAGELIST FSmallImages = nullptr;
  HIMAGELIST FLargeImages = nullptr;
  TcxContainer* FContainer = nullptr;
  TcxShellChangeRegistration FChangeRegistration;
  bool FRefilling = false;
  int FBusy = 0;
  bool FStale = false;
  // The relative list of the item being renamed, taken when its edit began.
  TPidlPtr FEditPidl;
  TcxShellListDropTarget* FDropTarget = nullptr;  // counted: released with the list
  friend class TcxShellListDropTarget;
  TcxCustomInnerShellTreeView* FTreeView = nullptr;  // guarded by free notification
  TWinControl* FComboBox = nullptr;                  // guarded by free notification
  friend class TcxCustomInnerShellTreeView;
};

class TcxInnerShellListView : public TcxCustomInnerShellListView {
  BX_CLASS(TcxInnerShellListView, TcxCustomInnerShellListView)
public:
  using TcxCustomInnerShellListView::TcxCustomInnerShellListView;
};
