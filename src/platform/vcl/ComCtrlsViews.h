#pragma once
// Tree view and list view over the native tree-view and list-view controls.
//
// The nodes of a tree view (TTreeNode) and the items of a list view (TListItem) are the class
// library's objects: they keep their text, images, data and children themselves, and the native
// control shows them (its items carry the object in lParam and ask for text and images through
// TVN_GETDISPINFO / LVN_GETDISPINFO). The nodes and items exist before the window does and
// survive a re-created window; selection, expansion and focus live in the window while it
// exists. The native notifications come back reflected as CN_NOTIFY and become the events.
//
// Deleting a node or item (also by Clear, by deleting its parent, or with the control) tells
// OnDeletion first, so a handler can free what Data points to; the object is freed afterwards.
//
// A virtual list view (OwnerData) holds no items: Items.Count sets the number of rows, and each
// row is asked for through OnData with a scratch item (Items.Item(Index) returns that item,
// filled, valid until the next request).

#include <functional>
#include <memory>
#include <unordered_set>
#include <vector>

#include "platform/controls/CommCtrl.h"
#include "platform/vcl/Controls.h"
#include "platform/vcl/ExtCtrls.h"  // TAlignment
#include "platform/vcl/Forms.h"     // TBorderStyle

class TStrings;
class TTreeNode;
class TTreeNodes;
class TCustomTreeView;
class TListItem;
class TListItems;
class TListColumn;
class TListColumns;
class TCustomListView;

// ---- Shared ---------------------------------------------------------------------------------------
enum THitTest { htAbove, htBelow, htNowhere, htOnItem, htOnButton, htOnIcon, htOnIndent, htOnLabel,
                htOnRight, htOnStateIcon, htToLeft, htToRight };
using THitTests = TSet<THitTest>;
enum TSortType { stNone, stData, stText, stBoth };
BX_ENUM_NAMES(TSortType, "stNone", "stData", "stText", "stBoth")
enum TCustomDrawStateItem { cdsSelected, cdsGrayed, cdsDisabled, cdsChecked, cdsFocused, cdsDefault, cdsHot,
                            cdsMarked, cdsIndeterminate };
using TCustomDrawState = TSet<TCustomDrawStateItem>;

// ---- Tree view ------------------------------------------------------------------------------------
enum TNodeAttachMode { naAdd, naAddFirst, naAddChild, naAddChildFirst, naInsert };
enum TNodeStateItem { nsCut, nsDropHilited, nsFocused, nsSelected, nsExpanded };
using TNodeState = TSet<TNodeStateItem>;

// Compares two nodes (lParam1, lParam2 are TTreeNode*): negative, zero or positive.
using TTVCompare = int (*)(LPARAM lParam1, LPARAM lParam2, LPARAM lParamSort);

using TTVChangingEvent = Event<void(TObject* Sender, TTreeNode* Node, bool& AllowChange)>;
using TTVChangedEvent = Event<void(TObject* Sender, TTreeNode* Node)>;
using TTVExpandingEvent = Event<void(TObject* Sender, TTreeNode* Node, bool& AllowExpansion)>;
using TTVCollapsingEvent = Event<void(TObject* Sender, TTreeNode* Node, bool& AllowCollapse)>;
using TTVExpandedEvent = Event<void(TObject* Sender, TTreeNode* Node)>;
using TTVEditingEvent = Event<void(TObject* Sender, TTreeNode* Node, bool& AllowEdit)>;
using TTVEditedEvent = Event<void(TObject* Sender, TTreeNode* Node, String& S)>;
using TTVCompareEvent = Event<void(TObject* Sender, TTreeNode* Node1, TTreeNode* Node2, int Data, int& Compare)>;
using TTVCustomDrawEvent = Event<void(TCustomTreeView* Sender, const TRect& ARect, bool& DefaultDraw)>;
using TTVCustomDrawItemEvent =
    Event<void(TCustomTreeView* Sender, TTreeNode* Node, TCustomDrawState State, bool& DefaultDraw)>;
using TTVCheckChangedEvent = Event<void(TObject* Sender, TTreeNode* Node)>;

class TTreeNode : public TPersistent {
  BX_CLASS(TTreeNode, TPersistent)
public:
  explicit TTreeNode(TTreeNodes* AOwner);
  ~TTreeNode() override;

  TTreeNodes* Owner() const { return FOwner; }
  TCustomTreeView* TreeView() const;
  // The native item (null while the tree has no window).
  HTREEITEM ItemId() const { return FItemId; }

  const String& Text() const { return FText; }
  void SetText(const String& Value);
  void* Data() const { return FData; }
  void SetData(void* Value) { FData = Value; }
  // -1: none (a tree with images then draws none for the node).
  int ImageIndex() const { return FImageIndex; }
  void SetImageIndex(int Value);
  // The image while selected; -1: the node's ImageIndex.
  int SelectedIndex() const { return FSelectedIndex; }
  void SetSelectedIndex(int Value);
  // The state image (the tree's StateImages; 1 and 2 are the check boxes with CheckBoxes); 0 or
  // -1: none.
  int StateIndex() const;
  void SetStateIndex(int Value);
  // The overlay (0..14, drawn from the images' overlay list); -1: none.
  int OverlayIndex() const { return FOverlayIndex; }
  void SetOverlayIndex(int Value);
  // With CheckBoxes: the node's check box.
  bool Checked() const { return StateIndex() == 2; }
  void SetChecked(bool Value) { SetStateIndex(Value ? 2 : 1); }

  // A button shows before any child exists (filled in OnExpanding); true while it has children.
  bool HasChildren() const;
  void SetHasChildren(bool Value);
  bool Expanded() const { return GetState(nsExpanded); }
  void SetExpanded(bool Value) { Value ? Expand(false) : Collapse(false); }
  bool Selected() const { return GetState(nsSelected); }
  void SetSelected(bool Value);
  bool Focused() const { return GetState(nsFocused); }
  void SetFocused(bool Value);
  bool Cut() const { return GetState(nsCut); }
  void SetCut(bool Value);
  bool DropTarget() const { return GetState(nsDropHilited); }
  void SetDropTarget(bool Value);
  bool Deleting() const { return FDeleting; }

  TTreeNode* Parent() const { return FParent; }
  int Count() const { return int(FChildren.size()); }
  TTreeNode* Item(int Index) const;
  int Index() const;
  int Level() const;
  // The position among all nodes in tree order.
  int AbsoluteIndex() const;
  int IndexOf(const TTreeNode* Node) const;
  bool HasAsParent(const TTreeNode* Value) const;
  TTreeNode* GetFirstChild() const { return FChildren.empty() ? nullptr : FChildren.front(); }
  TTreeNode* GetLastChild() const { return FChildren.empty() ? nullptr : FChildren.back(); }
  TTreeNode* GetNextSibling() const;
  TTreeNode* GetPrevSibling() const;
  // Tree order (children first, then siblings, then the parent's next sibling).
  TTreeNode* GetNext() const;
  TTreeNode* GetPrev() const;
  // The next / previous node shown (every parent expanded).
  TTreeNode* GetNextVisible() const;
  TTreeNode* GetPrevVisible() const;
  // Every parent expanded.
  bool IsVisible() const;

  void Expand(bool Recurse);
  void Collapse(bool Recurse);
  void MakeVisible();
  // The node's rectangle in the tree's client coordinates (the label only with TextOnly);
  // empty when it is not shown.
  TRect DisplayRect(bool TextOnly) const;
  // Starts editing the label (true when the edit box came); EndEdit ends it.
  bool EditText();
  void EndEdit(bool Cancel);
  bool AlphaSort(bool ARecurse = false);
  bool CustomSort(TTVCompare SortProc, LPARAM Data, bool ARecurse = false);
  void MoveTo(TTreeNode* Destination, TNodeAttachMode Mode);
  void Delete();
  void DeleteChildren();
  // Text, images, data and children (copied) of another node.
  void Assign(TPersistent* Source) override;

private:
  friend class TTreeNodes;
  friend class TCustomTreeView;
  bool GetState(TNodeStateItem Which) const;
  void SetNativeState(UINT State, UINT Mask);
  UINT NativeState(UINT Mask) const;

  TTreeNodes* FOwner;
  TTreeNode* FParent = nullptr;
  std::vector<TTreeNode*> FChildren;  // owned (freed through the owner's deletion)
  HTREEITEM FItemId = nullptr;
  String FText;
  void* FData = nullptr;
  int FImageIndex = -1, FSelectedIndex = -1, FOverlayIndex = -1, FStateIndex = -1;
  bool FHasChildren = false;
  UINT FSavedState = 0;  // expansion, cut and selection kept while there is no window
  bool FDeleting = false;  // being freed by its owner
  mutable size_t FAt = 0;  // where Index last found the node (checked before use)
};

class TTreeNodes : public TPersistent {
  BX_CLASS(TTreeNodes, TPersistent)
public:
  explicit TTreeNodes(TCustomTreeView* AOwner);
  ~TTreeNodes() override;

  TCustomTreeView* Owner() const { return FOwner; }
  // Every node in the tree.
  int Count() const { return FCount; }
  // The node at an absolute index (tree order); raises EListError for a bad index.
  TTreeNode* Item(int Index) const;
  TTreeNode* GetFirstNode() const { return FRoots.empty() ? nullptr : FRoots.front(); }
  // The node of a native item (null for none).
  TTreeNode* GetNode(HTREEITEM ItemId) const;
  // The node a native item's lParam names; null unless it is one of these nodes.
  TTreeNode* FromParam(LPARAM Param) const;
  // The top-level nodes.
  int RootCount() const { return int(FRoots.size()); }
  TTreeNode* Root(int Index) const;

  // Sibling: a node of the level to add to (null: the top level).
  TTreeNode* Add(TTreeNode* Sibling, const String& S) { return AddObject(Sibling, S, nullptr); }
  TTreeNode* AddObject(TTreeNode* Sibling, const String& S, void* Ptr);
  TTreeNode* AddFirst(TTreeNode* Sibling, const String& S) { return AddObjectFirst(Sibling, S, nullptr); }
  TTreeNode* AddObjectFirst(TTreeNode* Sibling, const String& S, void* Ptr);
  TTreeNode* AddChild(TTreeNode* Parent, const String& S) { return AddChildObject(Parent, S, nullptr); }
  TTreeNode* AddChildObject(TTreeNode* Parent, const String& S, void* Ptr);
  TTreeNode* AddChildFirst(TTreeNode* Parent, const String& S) { return AddChildObjectFirst(Parent, S, nullptr); }
  TTreeNode* AddChildObjectFirst(TTreeNode* Parent, const String& S, void* Ptr);
  // Before Sibling (null: appended at the top level).
  TTreeNode* Insert(TTreeNode* Sibling, const String& S) { return InsertObject(Sibling, S, nullptr); }
  TTreeNode* InsertObject(TTreeNode* Sibling, const String& S, void* Ptr);
  void Delete(TTreeNode* Node);
  void Clear();
  void Assign(TPersistent* Source) override;

  // Stops drawing while many nodes change; the last EndUpdate draws once.
  void BeginUpdate();
  void EndUpdate();
  int UpdateCount() const { return FUpdateCount; }

private:
  friend class TTreeNode;
  friend class TCustomTreeView;
  TTreeNode* AddNode(TTreeNode* Parent, int Position, const String& S, void* Ptr);
  // A node freed directly (not through Delete): its children and native item go, the tree is
  // told, and it leaves the tree.
  void Unlink(TTreeNode* Node);
  std::vector<TTreeNode*>& Siblings(TTreeNode* Parent) { return Parent ? Parent->FChildren : FRoots; }
  // Deletes the node's children, tells OnDeletion and takes the node out of the tree (not freed).
  void Detach(TTreeNode* Node);
  // Detaches the node and frees it.
  void Release(TTreeNode* Node);
  void DeleteNode(TTreeNode* Node);
  // Deletes whole branches whose native items DropNative deletes: the nodes are marked first (so
  // the native deletion notices leave them alone), OnDeletion hears of each node in the native
  // order (children first, front to back) while the branches are whole, and the nodes are freed
  // from the end of each list, so that no list is shifted per node.
  void DeleteBranches(const std::vector<TTreeNode*>& Branches, const std::function<void()>& DropNative);
  void TellDeletion(TTreeNode* Node);
  void FreeBranch(TTreeNode* Node);
  // Takes a node without children out of its list and frees it.
  void FreeLeaf(TTreeNode* Node);
  bool IsLive(const TTreeNode* Node) const { return FLive.count(Node) > 0; }

  TCustomTreeView* FOwner;
  std::vector<TTreeNode*> FRoots;
  std::unordered_set<const TTreeNode*> FLive;  // every node of the tree
  int FCount = 0;
  int FUpdateCount = 0;
};

class TCustomTreeView : public TWinControl {
  BX_CLASS(TCustomTreeView, TWinControl)
public:
  static void PublishProperties(TPublisher<TCustomTreeView>& P);
  explicit TCustomTreeView(TComponent* AOwner);
  ~TCustomTreeView() override;

  TTreeNodes* Items() const { return FTreeNodes.get(); }
  void SetItems(TTreeNodes* Value);
  TTreeNode* Selected() const;
  void SetSelected(TTreeNode* Value);
  TTreeNode* TopItem() const;
  void SetTopItem(TTreeNode* Value);
  TTreeNode* DropTarget() const;
  void SetDropTarget(TTreeNode* Value);

  TCustomImageList* Images() const { return FImages; }
  void SetImages(TCustomImageList* Value);
  TCustomImageList* StateImages() const { return FStateImages; }
  void SetStateImages(TCustomImageList* Value);

  bool ShowButtons() const { return FShowButtons; }
  void SetShowButtons(bool Value);
  bool ShowLines() const { return FShowLines; }
  void SetShowLines(bool Value);
  bool ShowRoot() const { return FShowRoot; }
  void SetShowRoot(bool Value);
  // No label editing (by the user or EditText).
  bool ReadOnly() const { return FReadOnly; }
  void SetReadOnly(bool Value);
  bool HideSelection() const { return FHideSelection; }
  void SetHideSelection(bool Value);
  bool RowSelect() const { return FRowSelect; }
  void SetRowSelect(bool Value);
  // Selecting a node with the mouse expands it and collapses the branch left.
  bool AutoExpand() const { return FAutoExpand; }
  void SetAutoExpand(bool Value);
  bool HotTrack() const { return FHotTrack; }
  void SetHotTrack(bool Value);
  bool ToolTips() const { return FToolTips; }
  void SetToolTips(bool Value);
  // Info tips: the tree asks TVN_GETINFOTIP for a node's tip (see OnGetInfoTip).
  bool ShowInfoTips() const { return FShowInfoTips; }
  void SetShowInfoTips(bool Value);
  bool CheckBoxes() const { return FCheckBoxes; }
  void SetCheckBoxes(bool Value);
  // Dragging nodes with the mouse starts a drag (TVN_BEGINDRAG) when DragMode is dmAutomatic.
  TBorderStyle BorderStyle() const { return FBorderStyle; }
  void SetBorderStyle(TBorderStyle Value);
  int Indent() const;
  void SetIndent(int Value);
  // A right click selects the node under the mouse.
  bool RightClickSelect() const { return FRightClickSelect; }
  void SetRightClickSelect(bool Value) { FRightClickSelect = Value; }
  TSortType SortType() const { return FSortType; }
  void SetSortType(TSortType Value);
  // Milliseconds between a selection change and Change (OnChange); 0: at once. A later change
  // within the delay restarts it, so moving through the nodes announces only where it stopped.
  int ChangeDelay() const { return FChangeDelay; }
  void SetChangeDelay(int Value) { FChangeDelay = Value < 0 ? 0 : Value; }

  // What lies under a client point; the node there (only on its icons and label, or the whole
  // row with RowSelect).
  THitTests GetHitTestInfoAt(int X, int Y);
  TTreeNode* GetNodeAt(int X, int Y);
  bool IsEditing() const;
  // The edit box while a label is edited (null otherwise).
  HWND EditHandle() const;
  void FullExpand();
  void FullCollapse();
  bool AlphaSort(bool ARecurse = true);
  bool CustomSort(TTVCompare SortProc, LPARAM Data, bool ARecurse = true);
  TCanvas* Canvas() const { return FCanvas.get(); }
  // Whether the nodes outlive the window and come back with the next one (default); otherwise
  // they go with the window (each told through OnDeletion).
  bool CreateWndRestores() const { return FCreateWndRestores; }
  void SetCreateWndRestores(bool Value) { FCreateWndRestores = Value; }

  TTVChangingEvent OnChanging;
  TTVChangedEvent OnChange;
  TTVExpandingEvent OnExpanding;
  TTVExpandedEvent OnExpanded;
  TTVCollapsingEvent OnCollapsing;
  TTVExpandedEvent OnCollapsed;
  TTVEditingEvent OnEditing;
  TTVEditedEvent OnEdited;
  TTVExpandedEvent OnGetImageIndex;
  TTVExpandedEvent OnGetSelectedIndex;
  TTVCompareEvent OnCompare;
  TTVCustomDrawEvent OnCustomDraw;
  TTVCustomDrawItemEvent OnCustomDrawItem;
  TTVExpandedEvent OnDeletion;
  TTVExpandedEvent OnAddition;
  TTVCheckChangedEvent OnCheckChanged;

  // With DragMode dmAutomatic a press selects as usual; dragging starts once the tree tells
  // that a node is dragged.
  void WndProc(TMessage& Message) override;
  void Dispatch(TMessage& Message) override;
  void Notification(TComponent* AComponent, TOperation Operation) override;

protected:
  void CreateParams(TCreateParams& Params) override;
  void CreateWnd() override;
  void DestroyWnd() override;
  // The reflected WM_NOTIFY of the native tree.
  virtual void CNNotify(TMessage& Message);
  virtual bool CanExpand(TTreeNode* Node);
  virtual void Expand(TTreeNode* Node);
  virtual bool CanCollapse(TTreeNode* Node);
  virtual void Collapse(TTreeNode* Node);
  virtual bool CanChange(TTreeNode* Node);
  virtual void Change(TTreeNode* Node);
  virtual bool CanEdit(TTreeNode* Node);
  // The end of label editing: S the new text (Accepted false when cancelled); OnEdited may
  // change S; an accepted text becomes the node's.
  virtual void Edit(TTreeNode* Node, String& S, bool Accepted);
  virtual void Delete(TTreeNode* Node);
  virtual void Added(TTreeNode* Node);
  virtual void GetImageIndex(TTreeNode* Node);
  virtual void GetSelectedIndex(TTreeNode* Node);
  virtual bool CustomDraw(const TRect& ARect, int Stage);
  virtual bool CustomDrawItem(TTreeNode* Node, TCustomDrawState State, int Stage, bool& PaintImages);
  virtual bool IsCustomDrawn(int Stage) const;
  // The info tip of a node (empty: none).
  virtual String GetInfoTip(TTreeNode* Node) { return String(); }
  virtual void CheckChanged(TTreeNode* Node) { OnCheckChanged(this, Node); }

private:
  friend class TTreeNode;
  friend class TTreeNodes;
  DWORD ViewStyle() const;
  void UpdateStyle();
  void ImageListChange(TObject* Sender);
  void SetImageList(HIMAGELIST List, WPARAM Which);
  void InsertNative(TTreeNode* Node, HTREEITEM After);
  void InsertSubtree(TTreeNode* Node);
  void SaveNativeState(TTreeNode* Node);
  void SaveOneNativeState(TTreeNode* Node);
  bool ExpandNode(TTreeNode* Node, bool Expanding);
  bool SortNodes(TTreeNode* Parent, const std::function<int(TTreeNode*, TTreeNode*)>& Less, bool Recurse);
  void ReorderNative(TTreeNode* Parent);
  int CompareNodes(TTreeNode* A, TTreeNode* B);

  std::unique_ptr<TTreeNodes> FTreeNodes;
  std::unique_ptr<TControlCanvas> FCanvas;
  std::unique_ptr<TChangeLink> FImageChangeLink, FStateChangeLink;
  TCustomImageList* FImages = nullptr;
  TCustomImageList* FStateImages = nullptr;
  bool FShowButtons = true, FShowLines = true, FShowRoot = true, FReadOnly = false, FHideSelection = true;
  bool FRowSelect = false, FAutoExpand = false, FHotTrack = false, FToolTips = true, FShowInfoTips = false;
  bool FCheckBoxes = false, FRightClickSelect = false, FCreateWndRestores = true;
  TBorderStyle FBorderStyle = bsSingle;
  int FIndent = 19;
  TSortType FSortType = stNone;
  int FChangeDelay = 0;
  TTreeNode* FPendingChange = nullptr;  // the node a delayed Change is for
  bool FChangePending = false;
  bool FManualNotify = false;  // our own expand or collapse: the notifications fire no events
  bool FRecreating = false;    // the window goes but the nodes stay
  bool FCreatingWnd = false;
  TTreeNode* FSavedSelection = nullptr;
  TTreeNode* FSavedTop = nullptr;
  String FEditText;
};

class TTreeView : public TCustomTreeView {
  BX_CLASS(TTreeView, TCustomTreeView)
public:
  explicit TTreeView(TComponent* AOwner) : TCustomTreeView(AOwner) {}
};

// ---- List view ------------------------------------------------------------------------------------
enum TViewStyle { vsIcon, vsSmallIcon, vsList, vsReport };
BX_ENUM_NAMES(TViewStyle, "vsIcon", "vsSmallIcon", "vsList", "vsReport")
enum TItemChange { ctText, ctImage, ctState };
enum TItemStateItem { isNone, isCut, isDropHilited, isFocused, isSelected, isActivating };
using TItemStates = TSet<TItemStateItem>;
enum TDisplayCode { drBounds, drIcon, drLabel, drSelectBounds };
enum TItemFind { ifData, ifPartialString, ifExactString, ifNearest };
enum TSearchDirection { sdLeft, sdRight, sdAbove, sdBelow, sdAll };

using TLVChangeEvent = Event<void(TObject* Sender, TListItem* Item, TItemChange Change)>;
using TLVChangingEvent = Event<void(TObject* Sender, TListItem* Item, TItemChange Change, bool& AllowChange)>;
using TLVSelectItemEvent = Event<void(TObject* Sender, TListItem* Item, bool Selected)>;
using TLVColumnClickEvent = Event<void(TObject* Sender, TListColumn* Column)>;
using TLVCompareEvent = Event<void(TObject* Sender, TListItem* Item1, TListItem* Item2, int Data, int& Compare)>;
using TLVDeletedEvent = Event<void(TObject* Sender, TListItem* Item)>;
using TLVEditingEvent = Event<void(TObject* Sender, TListItem* Item, bool& AllowEdit)>;
using TLVEditedEvent = Event<void(TObject* Sender, TListItem* Item, String& S)>;
using TLVOwnerDataEvent = Event<void(TObject* Sender, TListItem* Item)>;
using TLVOwnerDataFindEvent =
    Event<void(TObject* Sender, TItemFind Find, const String& FindString, const TPoint& FindPosition, void* FindData,
               int StartIndex, TSearchDirection Direction, bool Wrap, int& Index)>;
using TLVOwnerDataHintEvent = Event<void(TObject* Sender, int StartIndex, int EndIndex)>;
using TLVCustomDrawEvent = Event<void(TCustomListView* Sender, const TRect& ARect, bool& DefaultDraw)>;
using TLVCustomDrawItemEvent =
    Event<void(TCustomListView* Sender, TListItem* Item, TCustomDrawState State, bool& DefaultDraw)>;
using TLVCustomDrawSubItemEvent =
    Event<void(TCustomListView* Sender, TListItem* Item, int SubItem, TCustomDrawState State, bool& DefaultDraw)>;
using TLVCompareProc = int (*)(LPARAM lParam1, LPARAM lParam2, LPARAM lParamSort);
using TLVInfoTipEvent = Event<void(TObject* Sender, TListItem* Item, String& InfoTip)>;

class TListColumn : public TCollectionItem {
  BX_CLASS(TListColumn, TCollectionItem)
public:
  static void PublishProperties(TPublisher<TListColumn>& P);
  explicit TListColumn(TCollection* Collection);
  const String& Caption() const { return FCaption; }
  void SetCaption(const String& Value);
  int Width() const;
  void SetWidth(int Value);
  TAlignment Alignment() const { return FAlignment; }
  void SetAlignment(TAlignment Value);
  // Sized to the widest text once the items are in (LVSCW_AUTOSIZE_USEHEADER).
  bool AutoSize() const { return FAutoSize; }
  void SetAutoSize(bool Value);
  int MinWidth() const { return FMinWidth; }
  void SetMinWidth(int Value) { FMinWidth = std::max(0, Value); }
  void* Tag() const { return FTag; }
  void SetTag(void* Value) { FTag = Value; }
  String GetDisplayName() const override { return FCaption.empty() ? TCollectionItem::GetDisplayName() : FCaption; }
  void Assign(TPersistent* Source) override;

private:
  friend class TCustomListView;
  String FCaption;
  int FWidth = 50;
  TAlignment FAlignment = taLeftJustify;
  bool FAutoSize = false;
  int FMinWidth = 0;
  void* FTag = nullptr;
};

class TListColumns : public TOwnedCollection {
  BX_CLASS(TListColumns, TOwnedCollection)
public:
  explicit TListColumns(TCustomListView* AOwner);
  TListColumn* Add() { return static_cast<TListColumn*>(TCollection::Add()); }
  TListColumn* Items(int Index) const { return ItemsAs<TListColumn>(Index); }
  TCustomListView* Owner() const;

protected:
  void Update(TCollectionItem* Item) override;
};

class TListItem : public TPersistent {
  BX_CLASS(TListItem, TPersistent)
public:
  explicit TListItem(TListItems* AOwner);
  ~TListItem() override;

  TListItems* Owner() const { return FOwner; }
  TCustomListView* ListView() const;
  const String& Caption() const { return FCaption; }
  void SetCaption(const String& Value);
  // The texts of the report view's further columns (column n shows SubItems[n - 1]).
  TStrings* SubItems() const { return FSubItems.get(); }
  void SetSubItems(TStrings* Value);
  void* Data() const { return FData; }
  void SetData(void* Value) { FData = Value; }
  int ImageIndex() const { return FImageIndex; }
  void SetImageIndex(int Value);
  int StateIndex() const { return FStateIndex; }
  void SetStateIndex(int Value);
  int OverlayIndex() const { return FOverlayIndex; }
  void SetOverlayIndex(int Value);
  int Indent() const { return FIndent; }
  void SetIndent(int Value);
  bool Selected() const { return GetState(LVIS_SELECTED); }
  void SetSelected(bool Value) { SetState(LVIS_SELECTED, Value); }
  bool Focused() const { return GetState(LVIS_FOCUSED); }
  void SetFocused(bool Value) { SetState(LVIS_FOCUSED, Value); }
  bool Cut() const { return GetState(LVIS_CUT); }
  void SetCut(bool Value) { SetState(LVIS_CUT, Value); }
  bool DropTarget() const { return GetState(LVIS_DROPHILITED); }
  void SetDropTarget(bool Value) { SetState(LVIS_DROPHILITED, Value); }
  int Index() const;
  bool Deleting() const { return FDeleting; }

  TRect DisplayRect(TDisplayCode Code) const;
  void MakeVisible(bool PartialOK = false);
  bool EditCaption();
  void CancelEdit();
  // Draws the item again.
  void Update();
  void Delete();
  void Assign(TPersistent* Source) override;

private:
  friend class TListItems;
  friend class TCustomListView;
  bool GetState(UINT Which) const;
  void SetState(UINT Which, bool Value);
  void SubItemsChanged(TObject* Sender);

  TListItems* FOwner;
  String FCaption;
  std::unique_ptr<TStrings> FSubItems;
  void* FData = nullptr;
  int FImageIndex = -1, FStateIndex = -1, FOverlayIndex = -1, FIndent = 0;
  int FIndex = -1;       // the scratch item of a virtual list: the row it was filled for
  mutable int FIndexHint = -1;  // where a plain item was last found
  UINT FSavedState = 0;  // kept while there is no window
  bool FDeleting = false;  // being freed by its owner
  bool FScratchItem = false;
};

class TListItems : public TPersistent {
  BX_CLASS(TListItems, TPersistent)
public:
  explicit TListItems(TCustomListView* AOwner);
  ~TListItems() override;

  TCustomListView* Owner() const { return FOwner; }
  int Count() const;
  // A virtual list's number of rows (a plain list ignores it).
  void SetCount(int Value);
  // Raises EListError for a bad index; a virtual list answers its scratch item, filled through
  // OnData.
  TListItem* Item(int Index) const;
  TListItem* Add();
  TListItem* AddItem(TListItem* Item, int Index = -1);
  TListItem* Insert(int Index);
  void Delete(int Index);
  void Clear();
  int IndexOf(const TListItem* Value) const;
  void Assign(TPersistent* Source) override;
  void BeginUpdate();
  void EndUpdate();

private:
  friend class TListItem;
  friend class TCustomListView;
  void InsertNative(int Index);
  void Release(TListItem* Item);
  // An item freed directly (not through Delete): the list is told and the item leaves it.
  void Unlink(TListItem* Item);

  TCustomListView* FOwner;
  std::vector<TListItem*> FItems;  // owned
  std::unordered_set<const TListItem*> FLive;
  int FVirtualCount = 0;
  std::unique_ptr<TListItem> FScratch;
  int FUpdateCount = 0;
  bool FClearing = false;
};

class TCustomListView : public TWinControl {
  BX_CLASS(TCustomListView, TWinControl)
public:
  static void PublishProperties(TPublisher<TCustomListView>& P);
  explicit TCustomListView(TComponent* AOwner);
  ~TCustomListView() override;

  TListItems* Items() const { return FListItems.get(); }
  void SetItems(TListItems* Value);
  TListColumns* Columns() const { return FListColumns.get(); }
  void SetColumns(TListColumns* Value);
  TListColumn* Column(int Index) const { return FListColumns->Items(Index); }

  TViewStyle ViewStyle() const { return FViewStyle; }
  void SetViewStyle(TViewStyle Value);
  bool OwnerData() const { return FOwnerData; }
  void SetOwnerData(bool Value);
  bool MultiSelect() const { return FMultiSelect; }
  void SetMultiSelect(bool Value);
  bool ReadOnly() const { return FReadOnly; }
  void SetReadOnly(bool Value);
  bool HideSelection() const { return FHideSelection; }
  void SetHideSelection(bool Value);
  bool RowSelect() const { return FRowSelect; }
  void SetRowSelect(bool Value);
  bool GridLines() const { return FGridLines; }
  void SetGridLines(bool Value);
  bool ShowColumnHeaders() const { return FShowColumnHeaders; }
  void SetShowColumnHeaders(bool Value);
  // Clicks on the column headers tell OnColumnClick.
  bool ColumnClick() const { return FColumnClick; }
  void SetColumnClick(bool Value);
  bool ShowInfoTips() const { return FShowInfoTips; }
  void SetShowInfoTips(bool Value);
  TBorderStyle BorderStyle() const { return FBorderStyle; }
  void SetBorderStyle(TBorderStyle Value);
  TSortType SortType() const { return FSortType; }
  void SetSortType(TSortType Value);

  TCustomImageList* LargeImages() const { return FLargeImages; }
  void SetLargeImages(TCustomImageList* Value);
  TCustomImageList* SmallImages() const { return FSmallImages; }
  void SetSmallImages(TCustomImageList* Value);
  TCustomImageList* StateImages() const { return FStateImages; }
  void SetStateImages(TCustomImageList* Value);

  // The first selected item (a virtual list: its scratch item), null for none; setting it
  // selects that one only (null: none).
  TListItem* Selected() const;
  void SetSelected(TListItem* Value);
  TListItem* ItemFocused() const;
  void SetItemFocused(TListItem* Value);
  int ItemIndex() const;
  void SetItemIndex(int Value);
  int SelCount() const;
  void SelectAll();
  void ClearSelection();
  // The next item from Start (null: from the first) in a direction with the given states.
  TListItem* GetNextItem(TListItem* StartItem, TSearchDirection Direction, TItemStates States) const;
  TListItem* TopItem() const;
  int VisibleRowCount() const;

  TListItem* GetItemAt(int X, int Y) const;
  THitTests GetHitTestInfoAt(int X, int Y) const;
  TListItem* FindCaption(int StartIndex, const String& Value, bool Partial, bool Inclusive, bool Wrap) const;
  TListItem* FindData(int StartIndex, void* Value, bool Inclusive, bool Wrap) const;
  // Scrolls by pixels (the list view by whole columns, the report view by whole rows).
  void Scroll(int DX, int DY);
  bool IsEditing() const;
  HWND EditHandle() const;
  bool AlphaSort();
  bool CustomSort(TLVCompareProc SortProc, LPARAM Data);
  // Lays the icons out again.
  void Arrange();
  // Redraws the items First..Last.
  void UpdateItems(int FirstIndex, int LastIndex);
  TCanvas* Canvas() const { return FCanvas.get(); }

  TLVChangeEvent OnChange;
  TLVChangingEvent OnChanging;
  TLVSelectItemEvent OnSelectItem;
  TLVColumnClickEvent OnColumnClick;
  TLVCompareEvent OnCompare;
  TLVDeletedEvent OnDeletion;
  TLVDeletedEvent OnInsert;
  TLVEditingEvent OnEditing;
  TLVEditedEvent OnEdited;
  TLVOwnerDataEvent OnData;
  TLVOwnerDataFindEvent OnDataFind;
  TLVOwnerDataHintEvent OnDataHint;
  TLVCustomDrawEvent OnCustomDraw;
  TLVCustomDrawItemEvent OnCustomDrawItem;
  TLVCustomDrawSubItemEvent OnCustomDrawSubItem;
  TLVOwnerDataEvent OnGetImageIndex;
  TLVInfoTipEvent OnInfoTip;  // with ShowInfoTips: the tip of the item under the mouse

  // With DragMode dmAutomatic a press selects as usual; dragging starts once the list tells
  // that an item is dragged.
  void WndProc(TMessage& Message) override;
  void Dispatch(TMessage& Message) override;
  void Notification(TComponent* AComponent, TOperation Operation) override;

protected:
  void CreateParams(TCreateParams& Params) override;
  void CreateWnd() override;
  void DestroyWnd() override;
  virtual void CNNotify(TMessage& Message);
  // A virtual list's row: OnData fills the item; false when nothing answered.
  virtual bool OwnerDataFetch(TListItem* Item);
  virtual int OwnerDataFind(TItemFind Find, const String& FindString, const TPoint& FindPosition, void* FindData,
                            int StartIndex, TSearchDirection Direction, bool Wrap);
  virtual void OwnerDataHint(int StartIndex, int EndIndex) { OnDataHint(this, StartIndex, EndIndex); }
  virtual bool CanChange(TListItem* Item, TItemChange Change);
  virtual void Change(TListItem* Item, TItemChange Change);
  virtual void DoSelectItem(TListItem* Item, bool Selected) { OnSelectItem(this, Item, Selected); }
  virtual void ColClick(TListColumn* Column) { OnColumnClick(this, Column); }
  virtual bool CanEdit(TListItem* Item);
  virtual void Edit(TListItem* Item, String& S, bool Accepted);
  virtual void Delete(TListItem* Item);
  virtual void InsertItem(TListItem* Item) { OnInsert(this, Item); }
  virtual bool CustomDraw(const TRect& ARect, int Stage);
  virtual bool CustomDrawItem(TListItem* Item, TCustomDrawState State, int Stage);
  virtual bool CustomDrawSubItem(TListItem* Item, int SubItem, TCustomDrawState State, int Stage);
  virtual bool IsCustomDrawn(int Target, int Stage) const;
  // The info tip of an item (empty: none); OnInfoTip by default.
  virtual String GetInfoTip(TListItem* Item);

private:
  friend class TListItem;
  friend class TListItems;
  friend class TListColumn;
  friend class TListColumns;
  void UpdateStyle();
  void UpdateColumns();
  void UpdateColumn(int Index);
  // Hands column Index to the window (Msg: LVM_SETCOLUMN or LVM_INSERTCOLUMN).
  void SendColumn(int Index, UINT Msg);
  void ImageListChange(TObject* Sender);
  void SetImageList(TCustomImageList*& Slot, TCustomImageList* Value, TChangeLink* Link, WPARAM Which);
  TListItem* ItemOf(int Index) const;  // a plain item or the filled scratch item; null for a bad index
  TListItem* ItemFromParam(LPARAM Param) const;
  void SyncOrder();
  int CompareItems(TListItem* A, TListItem* B, int Data);

  std::unique_ptr<TListItems> FListItems;
  std::unique_ptr<TListColumns> FListColumns;
  std::unique_ptr<TControlCanvas> FCanvas;
  std::unique_ptr<TChangeLink> FLargeLink, FSmallLink, FStateLink;
  TCustomImageList* FLargeImages = nullptr;
  TCustomImageList* FSmallImages = nullptr;
  TCustomImageList* FStateImages = nullptr;
  TViewStyle FViewStyle = vsIcon;
  bool FOwnerData = false, FMultiSelect = false, FReadOnly = false, FHideSelection = true, FRowSelect = false;
  bool FGridLines = false, FShowColumnHeaders = true, FColumnClick = true, FShowInfoTips = false;
  TBorderStyle FBorderStyle = bsSingle;
  TSortType FSortType = stNone;
  bool FRecreating = false;
  bool FCreatingWnd = false;
  int FFetching = -1;  // the virtual row being asked for (its notifications keep the scratch item)
};

class TListView : public TCustomListView {
  BX_CLASS(TListView, TCustomListView)
public:
  explicit TListView(TComponent* AOwner) : TCustomListView(AOwner) {}
};

// Registers the tree view and list view for form streaming (done once when the program loads).
void RegisterComCtrlsViews();
