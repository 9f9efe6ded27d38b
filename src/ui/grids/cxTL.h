#pragma once
// The tree list: nodes under an invisible root (each owning one record of the control's data
// controller), columns grouped in bands, the option objects, preview and styles, and the
// control with its events. Its layout, row layout, painter, hit test and controller are in
// cxTLViewInfo.h. Also the tree list's texts and small shared routines.

#include <memory>
#include <vector>

#include "platform/rtl/Exceptions.h"
#include "ui/foundation/cxGraphics.h"
#include "ui/foundation/cxStyles.h"
#include "ui/grids/cxInplaceContainer.h"

class TcxEditCellViewInfo;

BX_DECLARE_EXCEPTION(EcxTreeList, Exception)

// ---- Texts ---------------------------------------------------------------------------------------------------

inline constexpr const char* scxIndexOutOfBounds = "Index %d out of bounds";
inline constexpr const char* scxInvalidStreamFormat = "Invalid stream format";
inline constexpr const char* scxMultiSelectRequired = "Multi select required";
inline constexpr const char* scxBandsCaption = "Bands...";
inline constexpr const char* scxCustomizeCaption = "Customize";
// The page captions keep their blanks (three and four on each side).
inline constexpr const char* scxColumnsPageCaption = "   Columns   ";
inline constexpr const char* scxBandsPageCaption = "    Bands    ";
inline constexpr const char* scxDeleteRecordsQuestion = "Delete record(s)?";
inline constexpr const char* scxConfirmCaption = "Confirm";

// A text as the program shows it (through the suite's resource-text override).
String cxTreeListText(const char* AText);
// The "Bands..." text as read when the unit started.
const String& cxTreeListBandsText();

// ---- Bits, ranges and rectangles -----------------------------------------------------------------------------

bool IsBitSet(int AValue, int ABit);
// Sets or clears the bit; true when that changed the set.
bool ChangeBit(int& ASet, int ABit, bool AValue);
// {bLeft, bTop} when true, none otherwise.
TcxBorders BordersForFlag(bool AFlag);
// A rectangle given as first row (top) and row count (bottom) becomes pixels.
void UnitsToPixelsVert(TRect& R, int AUnitHeight);
void SetRectVert(TRect& R, int ATop, int AHeight);
void CopyRectVert(TRect& ADest, const TRect& ASource);
void SetRectHeight(TRect& R, int AHeight);
void SetHeightFromRect(TRect& ADest, const TRect& ASource);
void MaxInto(int& AValue, int AOther);
void MinInto(int& AValue, int AOther);
// One pixel less on each side of the border set.
void ExcludeBorders(const TRect& R, TcxBorders ABorders, TRect& AResult);
// The indexes of the other entries around the item: 0 .. count - 1, less the item at an end.
template <class T>
void GetOtherIndexRange(const std::vector<T>& AList, const T& AItem, int& AFirst, int& ALast) {
  AFirst = 0;
  ALast = int(AList.size()) - 1;
  int Index = -1;
  for (size_t I = 0; I < AList.size(); ++I)
    if (AList[I] == AItem) {
      Index = int(I);
      break;
    }
  if (Index < 0) return;
  if (Index == ALast)
    ALast = Index - 1;
  else
    AFirst = Index + 1;
}
// Each of the pair intersected with the clip rectangle.
void IntersectRectPair(TRect (&AResult)[2], const TRect (&APair)[2], const TRect& AClip);
using TcxDefaultColorFunc = TColor (*)(void* AData);
TColor ColorOrDefault(TColor AColor, TcxDefaultColorFunc ADefault, void* AData);
void ClampInto(int& AValue, int AMin, int AMax);
// Clamps the value; true when the clamped value differs from the old one.
bool ClampChanged(int& AValue, int AOld, int AMin, int AMax);
bool InHalfOpenRange(int AValue, int ALow, int AHigh);
void OffsetRectHorz(TRect& R, int ADistance);

// Copies the values the style assigns that the taken set lacks (colour, font when set, text
// colour, bitmap) and returns the grown set; nothing for no style, one being destroyed, or a
// full set.
TcxStyleValues MergeStyleInto(TcxStyle* AStyle, TcxStyleValues ATaken, TcxViewParams& AParams);

// Plain object identity, for sorting lists of objects.
int ComparePointers(const void* A, const void* B);

// Frees the entries from the new count on, then adds new ones made by AMake.
template <class T, class F>
void ResizeObjectList(std::vector<std::unique_ptr<T>>& AList, int ACount, F AMake) {
  if (ACount < 0) ACount = 0;
  while (int(AList.size()) > ACount) AList.pop_back();
  while (int(AList.size()) < ACount) AList.push_back(AMake());
}

// Moves a cell's edit, content and display rectangles; its edit view info's origin follows the
// content rectangle, and its visibility is recomputed in the control's client area.
void OffsetEditCell(TcxEditCellViewInfo* ACell, int DX, int DY);

[[noreturn]] void RaiseTreeListError(const String& AMessage);
// Raises Exception with the formatted message when the condition holds.
void RaiseErrorIf(bool ACondition, const String& AFormat, int AArgument);

// ---- Navigator notifier ------------------------------------------------------------------------------------

// What a data navigator offers the notifier.
class IcxNavigatorControlListener {
public:
  virtual void RefreshNavigatorButtons() = 0;

protected:
  ~IcxNavigatorControlListener() = default;
};

class TcxNavigatorControlNotifier : public TObject {
  BX_CLASS(TcxNavigatorControlNotifier, TObject)
public:
  void AddNavigator(IcxNavigatorControlListener* ANavigator);
  void RemoveNavigator(IcxNavigatorControlListener* ANavigator);
  int Count() const { return int(FList.size()); }
  void RefreshNavigators();

private:
  std::vector<IcxNavigatorControlListener*> FList;
};

// ---- Nodes ----------------------------------------------------------------------------------------------------

class TcxTreeListNode;
class TcxTreeListNodes;
class TcxTreeListColumn;
class TcxTreeListBand;
class TcxTreeListBands;
class TcxCustomTreeListControl;
class TcxTreeListColumnViewInfo;
class TcxTreeListBandViewInfo;
class TcxTreeListEditCellViewInfo;
class TcxTreeListController;
class TcxTreeListViewInfo;
class TcxTreeListHitTest;
class TCustomImageList;
class TChangeLink;
class TTimer;

enum TcxTreeListNodeAttachMode { tlamAdd, tlamAddFirst, tlamAddChild, tlamAddChildFirst, tlamInsert };
BX_ENUM_NAMES(TcxTreeListNodeAttachMode, "tlamAdd", "tlamAddFirst", "tlamAddChild", "tlamAddChildFirst", "tlamInsert")
enum TcxTreeListImageIndexType { tlitImageIndex, tlitSelectedIndex, tlitStateIndex };

// Node state bits.
constexpr int tlnsDeleting = 0x2;
constexpr int tlnsHasChildren = 0x4;
constexpr int tlnsCollapsed = 0x10;
// Node store state bits.
constexpr int tlnssDestroying = 0x2;
constexpr int tlnssLoading = 0x80;
constexpr int tlnssVisibleDirty = 0x1000;

using TcxTreeListCompareFunc = int (*)(TcxTreeListNode* ANode1, TcxTreeListNode* ANode2);

namespace bx_ui_grids {
// The steps of deleting one node (its handler, its children, the control's bookkeeping, detaching).
void DeleteNodeSteps(TcxTreeListNode* ANode, bool APropagateOwnEvent);
}  // namespace bx_ui_grids

class TcxTreeListNode : public TPersistent, public IcxDragSizing {
  BX_CLASS(TcxTreeListNode, TPersistent)
public:
  explicit TcxTreeListNode(TcxTreeListNodes* AOwner);
  ~TcxTreeListNode() override;

  // Structure.
  int Count() const { return FChildCount; }
  // The place among the siblings; numbered again on first use after a change of the list.
  int Index() const {
    if (FParent && FParent->FChildIndexesStale) FParent->RenumberChildren();
    return FIndex;
  }
  TcxTreeListNode* Parent() const { return FParent; }
  int RecordIndex() const { return FRecordIndex; }
  int State() const { return FState; }
  TcxTreeListNodes* Owner() const { return FOwner; }
  TcxTreeListNode* GetFirstChild() const { return FFirst; }
  TcxTreeListNode* GetLastChild() const { return FLast; }
  TcxTreeListNode* GetNextSibling() const { return FNext; }
  TcxTreeListNode* GetPrevSibling() const { return FPrev; }
  // The child at the index, stepping from the child found last when it is near.
  TcxTreeListNode* GetItem(int AIndex) const;
  TcxTreeListNode* GetNext() const;
  TcxTreeListNode* GetPrev() const;
  TcxTreeListNode* GetNextVisible() const;
  TcxTreeListNode* GetPrevVisible() const;
  TcxTreeListNode* GetNextVisibleEx(bool ABackwards) const { return ABackwards ? GetPrevVisible() : GetNextVisible(); }
  int GetLevel() const;
  bool GetIsLast() const { return !FParent || FParent->FLast == this; }
  bool HasAsParent(const TcxTreeListNode* ANode) const;
  bool IsVisible() const;
  int GetVisibleIndex() const;
  virtual bool IsFirstVisible() const;
  virtual bool IsLastVisible() const;
  bool GetExpanded() const { return FChildCount > 0 && (FState & tlnsCollapsed) == 0; }
  void SetExpanded(bool Value);
  bool GetHasChildren() const { return (FState & tlnsHasChildren) != 0 || FChildCount > 0; }
  void SetHasChildren(bool Value);
  bool IsDeleting() const;
  bool IsRoot() const;
  TcxCustomTreeListControl* GetTreeList() const;
  TcxCustomDataController* GetDataController() const;
  int GetValueCount() const;
  bool GetHotTrack() const;
  bool GetIsGroupNode() const;
  TRect GetDisplayRect(bool ACells) const;

  // Values and appearance.
  Variant GetValue(int AIndex) const;
  void SetValue(int AIndex, const Variant& AValue);
  String GetText(int AIndex) const;
  int GetImageIndex(TcxTreeListImageIndexType AKind) const;
  int StoredImageIndex(TcxTreeListImageIndexType AKind) const { return FImageIndexes[AKind]; }
  void SetStoredImageIndex(TcxTreeListImageIndexType AKind, int Value) { FImageIndexes[AKind] = Value; }
  virtual void Repaint(bool ARecalculate);

  // Structure changes.
  virtual TcxTreeListNode* AddChild();
  virtual TcxTreeListNode* AddChildFirst();
  virtual TcxTreeListNode* InsertChild(TcxTreeListNode* ABeforeNode);
  virtual void MoveTo(TcxTreeListNode* ADestination, TcxTreeListNodeAttachMode AMode);
  void DeleteChildren();
  void Expand(bool ARecursive);
  void Collapse(bool ARecursive);
  void MakeVisible();
  bool CanExpand();
  bool CanCollapse();
  void AlphaSort(bool ARecursive = false) { CustomSort(nullptr, ARecursive); }
  void CustomSort(TcxTreeListCompareFunc ACompare, bool ARecursive = false);
  void Assign(TPersistent* Source) override;

  // Focus and selection.
  bool GetFocused() const;
  void SetFocused(bool Value);
  bool GetSelected() const;
  void SetSelected(bool Value);
  // The node's place in the control's selection list (-1 when not selected), kept in step.
  bool InSelection() const { return FSelectionIndex >= 0; }
  // Deletes the node and its subtree; an OnDeletion handler's failure for the node itself
  // leaves everything as it was and propagates.
  void Delete();

  // The node stream.
  virtual void LoadFromStream(TStream& AStream);
  virtual void SaveToStream(TStream& AStream);

  // IcxDragSizing: the bottom edge of a row sizes every row.
  bool CanResize(int ADirection) override;
  TRect GetResizeBounds(int ADirection) override;
  int GetResizeStep(int) override { return 1; }
  bool IsLiveResize() override { return false; }
  void ApplyResizeDelta(int ADirection, int ADelta) override;

  virtual int AllocateRecord();

protected:
  friend class TcxTreeListNodes;
  friend class TcxCustomTreeListControl;
  friend class TcxTreeList;
  friend class TSortingManager;
  friend void bx_ui_grids::DeleteNodeSteps(TcxTreeListNode* ANode, bool APropagateOwnEvent);
  // Detaches the node from where it is, then links it as this node's last (first) child.
  void LinkAsLastChild(TcxTreeListNode* ANode);
  void LinkAsFirstChild(TcxTreeListNode* ANode);
  // This node becomes the previous sibling of the target.
  void InsertBefore(TcxTreeListNode* ATarget);
  void AttachChild(TcxTreeListNode* ANode);
  void DetachNode(TcxTreeListNode* ANode);
  // Numbers the children 0, 1, ... when a change left their numbers stale: inserting before a
  // sibling or removing one only marks the list, so deleting many siblings costs one pass.
  void RenumberChildren() const;
  // Expand and Collapse: this node, then with ARecursive every descendant that has children.
  void SetExpandedInSubtree(bool AExpanded, bool ARecursive);

  // What the walks over all nodes read (the visible numbering, expanding, sorting, selecting)
  // comes first and together: past the processor's caches such a walk waits for memory once
  // per cache line it touches, so these fields share one line where the allocation allows.
  TcxTreeListNode* FFirst = nullptr;
  TcxTreeListNode* FNext = nullptr;
  TcxTreeListNode* FParent = nullptr;
  int FChildCount = 0;
  int FState = tlnsCollapsed;
  int FVisibleIndex = -1;
  int FRecordIndex = -1;
  int FIndex = 0;
  int FSelectionIndex = -1;
  TcxTreeListNode* FLast = nullptr;
  TcxTreeListNode* FPrev = nullptr;
  TcxTreeListNodes* FOwner;
  int FImageIndexes[3] = {-1, -1, -1};
  int FDeleteListIndex = -1;
  bool FDeleted = false;
  // The children's numbers wait for RenumberChildren.
  mutable bool FChildIndexesStale = false;
  // The child found last by index (children read by index in a loop step from it).
  mutable TcxTreeListNode* FLastFound = nullptr;

public:
  // The application's value; the tree list only copies it.
  void* Data = nullptr;
};

class TcxTreeListRootNode : public TcxTreeListNode {
  BX_CLASS(TcxTreeListRootNode, TcxTreeListNode)
public:
  explicit TcxTreeListRootNode(TcxTreeListNodes* AOwner);
  int AllocateRecord() override { return -1; }
};

class TcxUnboundTreeListNode : public TcxTreeListNode {
  BX_CLASS(TcxUnboundTreeListNode, TcxTreeListNode)
public:
  explicit TcxUnboundTreeListNode(TcxTreeListNodes* AOwner);
  void Assign(TPersistent* Source) override;
  void LoadFromStream(TStream& AStream) override;
  void SaveToStream(TStream& AStream) override;
};

// The nodes of one control: the root, the visible numbering (with the nodes in display order)
// and the top node.
class TcxTreeListNodes : public TPersistent {
  BX_CLASS(TcxTreeListNodes, TPersistent)
public:
  explicit TcxTreeListNodes(TcxCustomTreeListControl* AOwner);
  ~TcxTreeListNodes() override;

  TcxCustomTreeListControl* Owner() const { return FOwner; }
  TcxTreeListNode* Root() const { return FRoot.get(); }
  int State() const { return FState; }
  void SetStateBits(int ABits, bool AValue) { FState = AValue ? (FState | ABits) : (FState & ~ABits); }
  int FocusedVisibleIndex = -1;

  TcxTreeListNode* AddNode(TcxTreeListNode* ANode, TcxTreeListNode* ARelative, TcxTreeListNodeAttachMode AMode);
  void AttachNode(TcxTreeListNode* ANode, TcxTreeListNode* ARelative, int ALinkKind);
  void Clear();
  virtual void UpdateVisibleIndexes(bool ALocked);
  virtual void StructureChanged();
  virtual void NodeChanged(TcxTreeListNode* ANode);
  virtual TcxTreeListNode* GetVisibleNode(int& AIndex);
  // The node at a visible index without walking (nil outside the numbering).
  TcxTreeListNode* VisibleNodeAt(int AIndex);
  void SetTopVisibleIndex(int AIndex);
  int GetVisibleCount();
  int GetMaxLevel();
  TcxTreeListNode* GetTopNode();
  int TopIndex() const { return FTopIndex; }
  void SetTopIndexField(int Value) { FTopIndex = Value; }
  void SetTopNodeField(TcxTreeListNode* Value) { FTopNode = Value; }
  TcxTreeListNode* TopNodeField() const { return FTopNode; }
  int GetAbsoluteCount() const;
  TcxTreeListNode* GetAbsoluteItem(int AIndex) const;
  bool IsNumberingValid() const { return (FState & tlnssVisibleDirty) == 0; }
  void MarkNumberingDirty() { FState |= tlnssVisibleDirty; }
  void Assign(TPersistent* Source) override;

private:
  friend class TcxTreeListNode;
  int FMaxLevel = 0;
  TcxCustomTreeListControl* FOwner;
  std::unique_ptr<TcxTreeListNode> FRoot;
  int FState = tlnssVisibleDirty;
  int FVisibleCount = 0;
  int FTopIndex = 0;
  TcxTreeListNode* FTopNode = nullptr;
  std::vector<TcxTreeListNode*> FVisibleNodes;
};

// Raises "Index %d out of bounds" for an index outside the children; else walks from the nearer end.
TcxTreeListNode* GetChildByIndex(TcxTreeListNode* AFirst, TcxTreeListNode* ALast, int AIndex, int ACount);
bool CanAttachNode(TcxTreeListNode* ANode, TcxTreeListNode* ATarget, TcxTreeListNodeAttachMode AMode);

// Walks of the tree: the next and previous node of a full or an expanded-only walk (a full walk
// first lets a collapsed node that reports children create them).
struct TcxTreeListWalk {
  bool ExpandedOnly = false;
};
bool WalkDescends(TcxTreeListNode* ANode, const TcxTreeListWalk& AWalk);
TcxTreeListNode* NextNodeInWalk(TcxTreeListNode* ANode, const TcxTreeListWalk& AWalk);
TcxTreeListNode* PrevNodeInWalk(TcxTreeListNode* ANode, const TcxTreeListWalk& AWalk);
TcxTreeListNode* LastDescendant(TcxTreeListNode* ANode, bool AExpandedOnly);

// ---- Sorting --------------------------------------------------------------------------------------------------

// Sorts sibling lists of a tree list's nodes: per parent, optionally down the subtree.
class TSortingManager : public TObject {
  BX_CLASS(TSortingManager, TObject)
public:
  struct TRun;
  void Sort(TcxTreeListNode* ANode, TcxTreeListCompareFunc ACompare, bool ARecursive);
  int RunCount() const { return FRunCount; }

private:
  void SortNode(TRun& ARun);
  void FillNodes(TRun& ARun);
  void QuickSort(TRun& ARun, int ALeft, int ARight, int ADepth);
  void HeapSort(TRun& ARun, int ALeft, int ARight);
  void Relink(TRun& ARun);
  void ReleaseRun(TRun& ARun);
  int CompareNodes(TRun& ARun, TcxTreeListNode* A, TcxTreeListNode* B);
  int FRunCount = 0;
};
TSortingManager& cxTreeListSortingManager();

// ---- Captions, positions, column options and styles ---------------------------------------------------------------

class TcxTreeListCaption : public TcxOwnedPersistent {
  BX_CLASS(TcxTreeListCaption, TcxOwnedPersistent)
public:
  using TOwnerType = TPersistent;
  explicit TcxTreeListCaption(TPersistent* AOwner);
  ~TcxTreeListCaption() override;
  TAlignment AlignHorz() const { return FAlignHorz; }
  void SetAlignHorz(TAlignment Value);
  TcxAlignmentVert AlignVert() const { return FAlignVert; }
  void SetAlignVert(TcxAlignmentVert Value);
  TBitmap* Glyph() const { return FGlyph.get(); }
  void SetGlyph(TBitmap* Value);
  TAlignment GlyphAlignHorz() const { return FGlyphAlignHorz; }
  void SetGlyphAlignHorz(TAlignment Value);
  TcxAlignmentVert GlyphAlignVert() const { return FGlyphAlignVert; }
  void SetGlyphAlignVert(TcxAlignmentVert Value);
  bool MultiLine() const { return FMultiLine; }
  void SetMultiLine(bool Value);
  bool ShowEndEllipsis() const { return FShowEndEllipsis; }
  void SetShowEndEllipsis(bool Value);
  // The stored text; for a column, the data binding's default caption when it is empty.
  String GetText() const;
  String Text() const { return GetText(); }
  void SetText(const String& Value);
  bool IsTextStored() const;
  TcxCustomTreeListControl* TreeList() const;
  virtual void Changed();
  void Assign(TPersistent* Source) override;

private:
  TAlignment FAlignHorz = taLeftJustify;
  TcxAlignmentVert FAlignVert = vaTop;
  std::unique_ptr<TBitmap> FGlyph;
  TAlignment FGlyphAlignHorz = taLeftJustify;
  TcxAlignmentVert FGlyphAlignVert = vaTop;
  String FText;
  bool FShowEndEllipsis = true, FMultiLine = false;
};

class TcxTreeListColumnPosition : public TcxOwnedPersistent {
  BX_CLASS(TcxTreeListColumnPosition, TcxOwnedPersistent)
public:
  using TOwnerType = TPersistent;
  using TcxOwnedPersistent::TcxOwnedPersistent;
  TcxTreeListColumn* Column() const;
  int ColIndex() const { return FColIndex; }
  void SetColIndex(int Value);
  int LineCount() const { return FLineCount; }
  void SetLineCount(int Value);
  int RowIndex() const { return FRowIndex; }
  void SetRowIndex(int Value);
  int BandIndex() const;
  void SetBandIndex(int Value);
  // Moves the column into the band (-1: none) at the column and row index, optionally into a
  // new band row.
  void SetPosition(int ABandIndex, int AColIndex, bool AInsertRow, int ARowIndex);
  void Changed();
  void SaveBandIndex() { FSavedBandIndex = BandIndex(); }
  void RestoreBandIndex();
  void SetIndexesDirect(int ARowIndex, int AColIndex) {
    FRowIndex = ARowIndex;
    FColIndex = AColIndex;
  }
  void Assign(TPersistent* Source) override;

private:
  int FSavedBandIndex = -1;
  int FColIndex = 0, FLineCount = 1, FRowIndex = 0;
};

class TcxTreeListColumnOptions : public TcxCustomEditContainerItemOptions {
  BX_CLASS(TcxTreeListColumnOptions, TcxCustomEditContainerItemOptions)
public:
  using TOwnerType = TPersistent;
  using TcxCustomEditContainerItemOptions::TcxCustomEditContainerItemOptions;
  bool CellEndEllipsis() const { return IsBitSet(FOptions, 1); }
  void SetCellEndEllipsis(bool Value) { SetBit(1, Value); }
  bool Sizing() const { return IsBitSet(FOptions, 2); }
  void SetSizing(bool Value) { SetBit(2, Value); }
  bool Footer() const { return IsBitSet(FOptions, 3); }
  void SetFooter(bool Value) { SetBit(3, Value); }
  bool Hidden() const { return FHidden; }
  void SetHidden(bool Value) { FHidden = Value; }
  virtual void RestoreDefaults();
  void Assign(TPersistent* Source) override;

private:
  void SetBit(int ABit, bool AValue);
  int FOptions = 0x6;
  bool FHidden = false;
};

class TcxTreeListColumnStyles : public TcxEditContainerStyles {
  BX_CLASS(TcxTreeListColumnStyles, TcxEditContainerStyles)
public:
  using TOwnerType = TPersistent;
  using TcxEditContainerStyles::TcxEditContainerStyles;
  TcxStyle* Header() const { return GetIndexedStyle(1); }
  void SetHeader(TcxStyle* Value) { SetIndexedStyle(1, Value); }
  TcxStyle* Footer() const { return GetIndexedStyle(2); }
  void SetFooter(TcxStyle* Value) { SetIndexedStyle(2, Value); }
  // Content of even and odd rows: the band's (or control's) cached pair with Content over it.
  TcxViewParams CachedContent[2];
  void Assign(TPersistent* Source) override;
};

class TcxTreeListColumnSummaryFooter : public TcxOwnedPersistent {
  BX_CLASS(TcxTreeListColumnSummaryFooter, TcxOwnedPersistent)
public:
  using TOwnerType = TPersistent;
  using TcxOwnedPersistent::TcxOwnedPersistent;
  TcxTreeListColumn* Column() const;
  TcxSummaryKind Kind() const;
  void SetKind(TcxSummaryKind Value);
  String Format() const;
  void SetFormat(const String& Value);
  TAlignment AlignHorz() const { return FAlignHorz; }
  void SetAlignHorz(TAlignment Value);
  TcxAlignmentVert AlignVert() const { return FAlignVert; }
  void SetAlignVert(TcxAlignmentVert Value);
  bool MultiLine() const { return FMultiLine; }
  void SetMultiLine(bool Value);
  TcxDataSummaryItem* GetSummaryItem() const;
  String GetFooterText() const;
  void Changed();
  void Assign(TPersistent* Source) override;

private:
  String FFormat;
  TAlignment FAlignHorz = taLeftJustify;
  TcxAlignmentVert FAlignVert = vaCenter;
  bool FMultiLine = false;
};

// A width with its minimum, taking part in a proportional distribution.
struct TcxTreeListWidthItem {
  int ComputedWidth = -1;
  bool Fixed = false;
  int MinWidth = 0;
  int Width = 0;
};

// Shares a width among items in proportion to their widths, never below their minimal widths.
class TcxTreeListAutoWidthController : public TObject {
  BX_CLASS(TcxTreeListAutoWidthController, TObject)
public:
  void Reset(int AWidth, int ACapacity);
  void AddItem(TcxTreeListWidthItem* AItem);
  void Calculate();
  int Count() const { return int(FItems.size()); }

private:
  std::vector<TcxTreeListWidthItem*> FItems;
  int FWidth = 0, FFreeMinSum = 0, FFirst = 0, FLast = 0, FFreeSum = 0;
};

// ---- Columns --------------------------------------------------------------------------------------------------

using TcxTreeListGetDisplayTextEvent =
    Event<void(TcxTreeListColumn* Sender, TcxTreeListNode* ANode, String& Value)>;
using TcxTreeListGetEditPropertiesEvent =
    Event<void(TcxTreeListColumn* Sender, TcxTreeListNode* ANode, TcxCustomEditProperties*& EditProperties)>;

class TcxTreeListColumn : public TcxCustomInplaceEditContainer, public ILayoutStoredObject, public IcxDragSizing {
  BX_CLASS(TcxTreeListColumn, TcxCustomInplaceEditContainer)
public:
  explicit TcxTreeListColumn(TComponent* AOwner);
  ~TcxTreeListColumn() override;

  TcxTreeListGetDisplayTextEvent OnGetDisplayText;

  TcxCustomTreeListControl* TreeList() const;
  TcxTreeListCaption* Caption() const { return FCaption.get(); }
  TcxTreeListColumnPosition* Position() const { return FPosition.get(); }
  TcxTreeListColumnOptions* Options() const;
  TcxTreeListColumnStyles* Styles() const;
  TcxTreeListColumnSummaryFooter* SummaryFooter() const { return FSummaryFooter.get(); }
  TcxTreeListColumnViewInfo* ViewInfo() const { return FViewInfo.get(); }
  TcxTreeListBand* Band() const { return FBand; }
  bool Visible() const { return FVisible; }
  void SetVisible(bool Value);
  int Width() const { return FWidth; }
  void SetWidth(int Value);
  int MinWidth() const { return FMinWidth; }
  void SetMinWidth(int Value);
  int RealWidthField() const { return FRealWidth; }
  void SetRealWidthField(int Value) { FRealWidth = Value; }
  void SetWidthField(int Value) { FWidth = Value; }
  void SetMinWidthField(int Value) { FMinWidth = Value; }
  TcxDataSortOrder SortOrder() const { return FSortOrder; }
  void SetSortOrder(TcxDataSortOrder Value);
  int VisiblePosition() const { return FVisiblePosition; }
  void SetVisiblePosition(int Value) { FVisiblePosition = Value; }
  TcxTreeListWidthItem& WidthItem() { return FWidthItem; }
  int BestFitWidth = 0;

  int GetItemIndex() const { return ItemIndex(); }
  int GetVisibleIndex() const;
  bool IsVisibleInBand() const;
  bool IsTreeColumn() const;
  bool IsPreviewColumn() const;
  int GetIndentWidth() const;
  int GetRealWidth() const;
  int GetMinWidthWithIndent() const;
  virtual int GetMaxWidth();
  void ApplyBestFit();
  virtual int GetHeaderFooterWidth();
  String GetDisplayText(int ARecordIndex);
  virtual void GetDisplayValueOf(TcxTreeListNode* ANode, bool AAsText, Variant& AValue);
  virtual void DoGetDisplayTextFor(TcxTreeListNode* ANode, String& AText);
  virtual bool CanSort();
  virtual TcxDataSortOrder GetEffectiveSortOrder() { return FSortOrder; }
  virtual bool CanMoving();
  void MakeVisible();
  virtual void RestoreDefaults();
  virtual void RestoreWidths();
  virtual TcxTreeListWidthItem* GetAutoWidthItem();
  virtual void SetBand(TcxTreeListBand* Value);
  virtual void DoSizeChanged();
  // Exchanges the column's place in the control's item list with the item at the index (the
  // values go along with their columns); a shown column moves one place in its band row.
  void SetItemIndexInList(int AIndex);
  // ILayoutStoredObject: the name (or class name and item index); value names without case.
  String GetStoredObjectName() override;
  void GetStoredProperties(std::vector<String>& ANames) override;
  Variant GetStoredPropertyValue(const String& AName) override;
  void SetStoredPropertyValue(const String& AName, const Variant& AValue) override;

  // IcxDragSizing
  bool CanResize(int ADirection) override;
  TRect GetResizeBounds(int ADirection) override;
  int GetResizeStep(int ADirection) override;
  bool IsLiveResize() override;
  void ApplyResizeDelta(int ADirection, int ADelta) override;

  // The in-place container item.
  TClass GetOptionsClass() override;
  TClass GetStylesClass() override;
  bool CanFocus() override;
  bool CanEdit() override;
  void DoGetDisplayText(int ARecordIndex, String& AText) override;
  bool HasDisplayTextHandler() override { return OnGetDisplayText.Assigned(); }
  void SetEditingControl(TcxEditingControl* Value) override;
  void Changed() override;
  void Assign(TPersistent* Source) override;
  void SetName(const String& Value) override;

private:
  friend class TcxTreeListBand;
  TcxTreeListWidthItem FWidthItem;
  int FRealWidth = 100;
  int FMinWidth = 20;
  TcxTreeListBand* FBand = nullptr;
  std::unique_ptr<TcxTreeListColumnPosition> FPosition;
  TcxDataSortOrder FSortOrder = soNone;
  bool FVisible = true;
  std::unique_ptr<TcxTreeListColumnSummaryFooter> FSummaryFooter;
  std::unique_ptr<TcxTreeListColumnViewInfo> FViewInfo;
  int FVisiblePosition = -1;
  int FWidth = 100;
  std::unique_ptr<TcxTreeListCaption> FCaption;
};

// ---- Bands ------------------------------------------------------------------------------------------------------

enum TcxTreeListBandFixedKind { tlbfNone, tlbfLeft, tlbfRight };
BX_ENUM_NAMES(TcxTreeListBandFixedKind, "tlbfNone", "tlbfLeft", "tlbfRight")

class TcxTreeListBandOptions : public TcxOwnedPersistent {
  BX_CLASS(TcxTreeListBandOptions, TcxOwnedPersistent)
public:
  using TOwnerType = TPersistent;
  using TcxOwnedPersistent::TcxOwnedPersistent;
  bool Customizing() const { return IsBitSet(FOptions, 0); }
  void SetCustomizing(bool Value) { SetBit(0, Value); }
  bool Moving() const { return IsBitSet(FOptions, 1); }
  void SetMoving(bool Value) { SetBit(1, Value); }
  bool OnlyOwnColumns() const { return IsBitSet(FOptions, 2); }
  void SetOnlyOwnColumns(bool Value) { SetBit(2, Value); }
  bool Sizing() const { return IsBitSet(FOptions, 3); }
  void SetSizing(bool Value) { SetBit(3, Value); }
  bool Hidden() const { return FHidden; }
  void SetHidden(bool Value) { FHidden = Value; }
  void RestoreDefaults();
  void Assign(TPersistent* Source) override;

private:
  void SetBit(int ABit, bool AValue);
  int FOptions = ~0 & ~0x4;
  bool FHidden = false;
};

class TcxTreeListBandStyles : public TcxStyles {
  BX_CLASS(TcxTreeListBandStyles, TcxStyles)
public:
  using TOwnerType = TPersistent;
  using TcxStyles::TcxStyles;
  TcxStyle* Content() const { return GetIndexedStyle(0); }
  void SetContent(TcxStyle* Value) { SetIndexedStyle(0, Value); }
  TcxStyle* Footer() const { return GetIndexedStyle(1); }
  void SetFooter(TcxStyle* Value) { SetIndexedStyle(1, Value); }
  TcxStyle* Header() const { return GetIndexedStyle(2); }
  void SetHeader(TcxStyle* Value) { SetIndexedStyle(2, Value); }
  TcxStyle* HeaderBackground() const { return GetIndexedStyle(3); }
  void SetHeaderBackground(TcxStyle* Value) { SetIndexedStyle(3, Value); }
  TcxViewParams CachedContent[2];
  void StyleSlotChanged(int AIndex) override;
  void Assign(TPersistent* Source) override;
};

// One row of a band's columns.
class TcxTreeListBandRow : public TObject {
  BX_CLASS(TcxTreeListBandRow, TObject)
public:
  TcxTreeListBand* Band = nullptr;
  std::vector<TcxTreeListColumn*> Columns;
  int LineCount = 1;
  int LineOffset = 0;
  int Index = 0;
  int GetMaxColumnWidth(TcxTreeListColumn* AColumn) const;
  void FixColumnsBefore(TcxTreeListColumn* AColumn);
  void Distribute();
};

class TcxTreeListBand : public TcxInterfacedCollectionItem, public ILayoutStoredObject, public IcxDragSizing {
  BX_CLASS(TcxTreeListBand, TcxInterfacedCollectionItem)
public:
  using TOwnerType = TCollection;
  explicit TcxTreeListBand(TCollection* ACollection);
  ~TcxTreeListBand() override;

  TcxTreeListBands* Bands() const;
  TcxCustomTreeListControl* TreeList() const;
  TcxTreeListCaption* Caption() const { return FCaption.get(); }
  TcxTreeListBandOptions* Options() const { return FOptions.get(); }
  TcxTreeListBandStyles* Styles() const { return FStyles.get(); }
  TcxTreeListBandViewInfo* ViewInfo() const { return FViewInfo.get(); }
  TcxTreeListBandFixedKind FixedKind() const { return FFixedKind; }
  void SetFixedKind(TcxTreeListBandFixedKind Value);
  void SetFixedKindField(TcxTreeListBandFixedKind Value) { FFixedKind = Value; }
  int MinWidth() const { return FMinWidth; }
  void SetMinWidth(int Value);
  bool Visible() const { return FVisible; }
  void SetVisible(bool Value);
  int Width() const { return FWidth; }
  void SetWidth(int Value);
  int RealWidth() const { return FRealWidth; }
  void SetRealWidthField(int Value) { FRealWidth = Value; }
  void SetWidthField(int Value) { FWidth = Value; }
  void SetMinWidthField(int Value) { FMinWidth = Value; }
  int ComputedWidth() const { return FComputedWidth; }
  int MinimalWidth() const { return FMinimalWidth; }
  TcxTreeListWidthItem& WidthItem() { return FWidthItem; }
  // Columns belonging to the band (any order), the shown ones row by row, and the rows.
  const std::vector<TcxTreeListColumn*>& Columns() const { return FColumns; }
  const std::vector<TcxTreeListColumn*>& ShownColumns() const { return FShownColumns; }
  int RowCount() const { return int(FRows.size()); }
  TcxTreeListBandRow* Row(int AIndex) const { return FRows[size_t(AIndex)].get(); }
  int LineCount() const { return FLineCount; }

  int GetVisibleIndex() const;
  void SetVisibleIndex(int Value);
  void MoveToVisiblePosition(int APosition);
  void SetIndex(int Value) override;
  void RebuildRows();
  void UpdateRows();
  void UpdateLineCounts();
  void ApplyWidth(int AValue);
  void ApplyBestFit();
  // The same, measured on the given rows only (see the control's ApplyBestFit).
  void ApplyBestFit(const std::vector<TcxTreeListNode*>& ARows);
  TcxTreeListWidthItem* GetAutoWidthItem();
  void ApplyAutoWidth();
  int GetExtraWidth();
  bool CanMoving();
  void RestoreDefaults();
  void RestoreWidths();
  void VisibleChanged();
  void Changed();
  void AddColumn(TcxTreeListColumn* AColumn);
  void RemoveColumn(TcxTreeListColumn* AColumn);
  void Assign(TPersistent* Source) override;

  // ILayoutStoredObject: "Band" and the collection index; the value names compare with case.
  String GetStoredObjectName() override;
  void GetStoredProperties(std::vector<String>& ANames) override;
  Variant GetStoredPropertyValue(const String& AName) override;
  void SetStoredPropertyValue(const String& AName, const Variant& AValue) override;

  // IcxDragSizing
  bool CanResize(int ADirection) override;
  TRect GetResizeBounds(int ADirection) override;
  int GetResizeStep(int ADirection) override;
  bool IsLiveResize() override;
  void ApplyResizeDelta(int ADirection, int ADelta) override;

private:
  // Best fit on the given rows, or on every visible row for null.
  void FitColumns(const std::vector<TcxTreeListNode*>* ARows);

  TcxTreeListWidthItem FWidthItem;
  std::vector<std::unique_ptr<TcxTreeListBandRow>> FRows;
  std::unique_ptr<TcxTreeListBandViewInfo> FViewInfo;
  int FComputedWidth = 100;
  std::unique_ptr<TcxTreeListCaption> FCaption;
  std::vector<TcxTreeListColumn*> FColumns;
  int FMinimalWidth = 20;
  int FRealWidth = 100;
  int FMinWidth = 20;
  std::unique_ptr<TcxTreeListBandOptions> FOptions;
  bool FVisible = true;
  TcxTreeListBandFixedKind FFixedKind = tlbfNone;
  std::unique_ptr<TcxTreeListBandStyles> FStyles;
  std::vector<TcxTreeListColumn*> FShownColumns;
  int FWidth = 0;
  int FLineCount = 0;
};

class TcxTreeListBands : public TCollection, public ILayoutStoredObject, public ILayoutStoredParent {
  BX_CLASS(TcxTreeListBands, TCollection)
public:
  explicit TcxTreeListBands(TcxCustomTreeListControl* AOwner);
  // The bands go while the collection is still whole.
  ~TcxTreeListBands() override { Clear(); }
  TcxCustomTreeListControl* TreeList() const { return FTreeList; }
  TcxTreeListBand* Add();
  TcxTreeListBand* Items(int AIndex) const { return static_cast<TcxTreeListBand*>(TCollection::Items(AIndex)); }
  TcxTreeListBand* GetFirstOrLastVisible(bool AFirst) const;
  int GetVisibleBandIndex(TcxTreeListBand* ABand) const;
  void SortVisibleBands();
  void RebuildAll(bool ARebuild);
  void RestoreDefaults();
  void RestoreWidths();
  TPersistent* GetOwner() const override;
  void Update(TCollectionItem* Item) override;
  void Notify(TCollectionItem* Item, TCollectionNotification Action) override;

  // ILayoutStoredObject ("Bands", no values) and ILayoutStoredParent (the bands; a missing
  // "TcxTreeListBand" is added, one to delete is freed).
  String GetStoredObjectName() override { return "Bands"; }
  void GetStoredProperties(std::vector<String>&) override {}
  Variant GetStoredPropertyValue(const String&) override { return Variant(); }
  void SetStoredPropertyValue(const String&, const Variant&) override {}
  void GetStoredChildren(std::vector<TObject*>& AChildren) override;
  TObject* CreateStoredChild(const String& AObjectName, const String& AClassName) override;
  void DeleteStoredChild(const String& AObjectName, TObject* AObject) override;

private:
  TcxCustomTreeListControl* FTreeList;
};

// Orders bands by fixed kind (left, none, right), then by collection index.
int CompareBandsByFixedKind(TcxTreeListBand* A, TcxTreeListBand* B);

// ---- Options, preview and styles -------------------------------------------------------------------------------

enum TcxTreeListGridLines { tlglNone, tlglHorz, tlglVert, tlglBoth };
BX_ENUM_NAMES(TcxTreeListGridLines, "tlglNone", "tlglHorz", "tlglVert", "tlglBoth")
enum TcxTreeListTreeLineStyle { tllsNone, tllsDot, tllsSolid };
BX_ENUM_NAMES(TcxTreeListTreeLineStyle, "tllsNone", "tllsDot", "tllsSolid")
enum TcxTreeListPaintStyle { tlpsStandard, tlpsCategorized };
BX_ENUM_NAMES(TcxTreeListPaintStyle, "tlpsStandard", "tlpsCategorized")
enum TcxTreeListPreviewPlace { tlppBottom, tlppTop };
BX_ENUM_NAMES(TcxTreeListPreviewPlace, "tlppBottom", "tlppTop")

// Boolean options are bits of one set per object; each accessor pair names its bit.
#define BX_TL_BIT_OPTION(Name, Bit)                                   \
  bool Name() const { return IsBitSet(FOptions, Bit); }               \
  void Set##Name(bool Value) { SetOptionBit(Bit, Value); }

class TcxTreeListOptionsView : public TcxControlOptionsView {
  BX_CLASS(TcxTreeListOptionsView, TcxControlOptionsView)
public:
  using TOwnerType = TPersistent;
  explicit TcxTreeListOptionsView(TPersistent* AOwner);
  TcxCustomTreeListControl* TreeList() const;
  BX_TL_BIT_OPTION(Bands, 0)
  BX_TL_BIT_OPTION(ColumnAutoWidth, 1)
  BX_TL_BIT_OPTION(Footer, 2)
  BX_TL_BIT_OPTION(Headers, 3)
  BX_TL_BIT_OPTION(Indicator, 4)
  BX_TL_BIT_OPTION(ShowRoot, 5)
  BX_TL_BIT_OPTION(Buttons, 7)
  BX_TL_BIT_OPTION(SimpleCustomizeBox, 8)
  BX_TL_BIT_OPTION(UseNodeColorForIndent, 9)
  bool HeaderSingleLine() const { return IsBitSet(FOptions, 10); }
  void SetHeaderSingleLine(bool Value);
  BX_TL_BIT_OPTION(ExtPaintStyle, 12)
  BX_TL_BIT_OPTION(UseImageIndexForSelected, 13)
  int BandLineCount() const { return FBandLineCount; }
  void SetBandLineCount(int Value);
  TcxTreeListColumn* CategorizedColumn() const { return FCategorizedColumn; }
  void SetCategorizedColumn(TcxTreeListColumn* Value);
  TColor DropArrowColor() const { return FDropArrowColor; }
  void SetDropArrowColor(TColor Value) { FDropArrowColor = Value; }
  TColor FixedSeparatorColor() const { return FFixedSeparatorColor; }
  void SetFixedSeparatorColor(TColor Value);
  int FixedSeparatorWidth() const { return FFixedSeparatorWidth; }
  void SetFixedSeparatorWidth(int Value);
  TColor GridLineColor() const { return FGridLineColor; }
  void SetGridLineColor(TColor Value);
  TcxTreeListGridLines GridLines() const { return FGridLines; }
  void SetGridLines(TcxTreeListGridLines Value);
  int IndicatorWidth() const { return FIndicatorWidth; }
  void SetIndicatorWidth(int Value);
  TcxTreeListPaintStyle PaintStyle() const { return FPaintStyle; }
  void SetPaintStyle(TcxTreeListPaintStyle Value);
  TColor TreeLineColor() const { return FTreeLineColor; }
  void SetTreeLineColor(TColor Value);
  TcxTreeListTreeLineStyle TreeLineStyle() const { return FTreeLineStyle; }
  void SetTreeLineStyle(TcxTreeListTreeLineStyle Value);

  TcxTreeListColumn* GetCategorizedColumn() const;
  bool HasImages() const;
  bool HasStateImages(TcxTreeListNode* ANode) const;
  bool HasHorzGridLines() const { return FGridLines == tlglHorz || FGridLines == tlglBoth; }
  bool HasVertGridLines() const { return FGridLines == tlglVert || FGridLines == tlglBoth; }
  bool IsCategorized() const { return FPaintStyle == tlpsCategorized; }
  virtual void Reset();
  void Assign(TPersistent* Source) override;
  int OptionBits() const { return FOptions; }

private:
  void SetOptionBit(int ABit, bool AValue);
  void Report();
  int FBandLineCount = 1;
  TcxTreeListColumn* FCategorizedColumn = nullptr;
  TColor FDropArrowColor = TColor(0x00FF00);
  TColor FFixedSeparatorColor = clDefault;
  int FFixedSeparatorWidth = 2;
  TColor FGridLineColor = clDefault;
  TcxTreeListGridLines FGridLines = tlglNone;
  int FIndicatorWidth = 15;
  TcxTreeListPaintStyle FPaintStyle = tlpsStandard;
  int FOptions = (1 << 3) | (1 << 5) | (1 << 7) | (1 << 9) | (1 << 13);
  TColor FTreeLineColor = clDefault;
  TcxTreeListTreeLineStyle FTreeLineStyle = tllsDot;
};

class TcxTreeListOptionsCustomizing : public TcxOwnedPersistent {
  BX_CLASS(TcxTreeListOptionsCustomizing, TcxOwnedPersistent)
public:
  using TOwnerType = TPersistent;
  using TcxOwnedPersistent::TcxOwnedPersistent;
  BX_TL_BIT_OPTION(BandCustomizing, 7)
  BX_TL_BIT_OPTION(BandHorzSizing, 1)
  BX_TL_BIT_OPTION(BandMoving, 2)
  BX_TL_BIT_OPTION(BandVertSizing, 3)
  BX_TL_BIT_OPTION(ColumnCustomizing, 4)
  BX_TL_BIT_OPTION(ColumnHorzSizing, 5)
  BX_TL_BIT_OPTION(ColumnMoving, 6)
  BX_TL_BIT_OPTION(ColumnVertSizing, 8)
  BX_TL_BIT_OPTION(DynamicSizing, 9)
  BX_TL_BIT_OPTION(RowSizing, 10)
  void Assign(TPersistent* Source) override;

private:
  void SetOptionBit(int ABit, bool AValue) { ChangeBit(FOptions, ABit, AValue); }
  int FOptions = ~0 & ~(1 << 9) & ~(1 << 10);
};

class TcxTreeListOptionsSelection : public TcxOwnedPersistent {
  BX_CLASS(TcxTreeListOptionsSelection, TcxOwnedPersistent)
public:
  using TOwnerType = TPersistent;
  using TcxOwnedPersistent::TcxOwnedPersistent;
  BX_TL_BIT_OPTION(CellSelect, 0)
  BX_TL_BIT_OPTION(HideFocusRect, 1)
  BX_TL_BIT_OPTION(HideSelection, 2)
  BX_TL_BIT_OPTION(InvertSelect, 3)
  BX_TL_BIT_OPTION(MultiSelect, 4)
  void Assign(TPersistent* Source) override;

private:
  void SetOptionBit(int ABit, bool AValue);
  int FOptions = 0xB;
};

class TcxTreeListOptionsBehavior : public TcxControlOptionsBehavior {
  BX_CLASS(TcxTreeListOptionsBehavior, TcxControlOptionsBehavior)
public:
  using TOwnerType = TPersistent;
  using TcxControlOptionsBehavior::TcxControlOptionsBehavior;
  TcxCustomTreeListControl* TreeList() const;
  BX_TL_BIT_OPTION(DragCollapse, 0)
  BX_TL_BIT_OPTION(DragExpand, 1)
  BX_TL_BIT_OPTION(ExpandOnIncSearch, 2)
  BX_TL_BIT_OPTION(ShowHourGlass, 3)
  BX_TL_BIT_OPTION(AutoDragCopy, 4)
  BX_TL_BIT_OPTION(ConfirmDelete, 6)
  BX_TL_BIT_OPTION(MultiSort, 7)
  BX_TL_BIT_OPTION(Sorting, 8)
  BX_TL_BIT_OPTION(AutomateLeftMostIndent, 9)
  BX_TL_BIT_OPTION(HotTrack, 10)
  BX_TL_BIT_OPTION(DragFocusing, 15)
  BX_TL_BIT_OPTION(ExpandOnDblClick, 16)
  int ChangeDelay() const;
  void SetChangeDelay(int Value);
  int WaitForExpandNodeTime() const { return FWaitForExpandNodeTime; }
  void SetWaitForExpandNodeTime(int Value) { FWaitForExpandNodeTime = Value; }
  void Assign(TPersistent* Source) override;

private:
  void SetOptionBit(int ABit, bool AValue) { ChangeBit(FOptions, ABit, AValue); }
  int FOptions = 0x1 | 0x2 | 0x8 | 0x40 | 0x80 | 0x100 | 0x200 | 0x10000;
  int FWaitForExpandNodeTime = 500;
};

class TcxTreeListOptionsData : public TcxControlOptionsData {
  BX_CLASS(TcxTreeListOptionsData, TcxControlOptionsData)
public:
  using TOwnerType = TPersistent;
  using TcxControlOptionsData::TcxControlOptionsData;
  TcxCustomTreeListControl* TreeList() const;
  bool Deleting() const { return IsBitSet(FOptions, 0); }
  void SetDeleting(bool Value);
  bool Inserting() const { return IsBitSet(FOptions, 1); }
  void SetInserting(bool Value);
  bool AnsiSort() const;
  void SetAnsiSort(bool Value);
  bool CaseInsensitive() const;
  void SetCaseInsensitive(bool Value);
  bool SummaryNullIgnore() const;
  void SetSummaryNullIgnore(bool Value);
  void Changed() override;
  void Assign(TPersistent* Source) override;

private:
  int FOptions = 0x1;
};

class TcxTreeListPreview : public TcxOwnedPersistent {
  BX_CLASS(TcxTreeListPreview, TcxOwnedPersistent)
public:
  using TOwnerType = TPersistent;
  using TcxOwnedPersistent::TcxOwnedPersistent;
  TcxCustomTreeListControl* TreeList() const;
  bool AutoHeight() const { return FAutoHeight; }
  void SetAutoHeight(bool Value);
  TcxTreeListColumn* Column() const { return FColumn; }
  void SetColumn(TcxTreeListColumn* Value);
  int LeftIndent() const { return FLeftIndent; }
  void SetLeftIndent(int Value);
  int MaxLineCount() const { return FMaxLineCount; }
  void SetMaxLineCount(int Value);
  TcxTreeListPreviewPlace Place() const { return FPlace; }
  void SetPlace(TcxTreeListPreviewPlace Value);
  int RightIndent() const { return FRightIndent; }
  void SetRightIndent(int Value);
  bool Visible() const { return FVisible; }
  void SetVisible(bool Value);
  bool IsShown() const { return FVisible && FColumn; }
  virtual void Changed(bool AOnlyWhenShown);
  void Assign(TPersistent* Source) override;

private:
  bool FAutoHeight = true;
  TcxTreeListColumn* FColumn = nullptr;
  int FLeftIndent = 3, FMaxLineCount = 3;
  TcxTreeListPreviewPlace FPlace = tlppBottom;
  int FRightIndent = 5;
  bool FVisible = false;
};

#undef BX_TL_BIT_OPTION

using TcxtlOnGetItemStyleEvent = Event<void(TObject* Sender, TObject* AItem, TcxStyle*& AStyle)>;
using TcxtlOnGetContentStyleEvent =
    Event<void(TObject* Sender, TObject* AItem, TcxTreeListNode* ANode, TcxStyle*& AStyle)>;
using TcxtlOnGetNodeIndentStyleEvent =
    Event<void(TObject* Sender, TcxTreeListNode* ANode, int ALevel, TcxStyle*& AStyle)>;

// Style slots of the tree list, by index.
enum TcxTreeListStyleIndex {
  tlsContent, tlsBackground, tlsInactive, tlsSelection, tlsBandBackground, tlsBandContent, tlsBandHeader,
  tlsColumnFooter, tlsColumnHeader, tlsContentEven, tlsContentOdd, tlsFooter, tlsIncSearch, tlsIndicator,
  tlsPreview, tlsHotTrack
};

class TcxTreeListStyles : public TcxCustomControlStyles {
  BX_CLASS(TcxTreeListStyles, TcxCustomControlStyles)
public:
  using TOwnerType = TPersistent;
  explicit TcxTreeListStyles(TPersistent* AOwner);
  TcxCustomTreeListControl* TreeList() const;
  TcxStyle* Style(TcxTreeListStyleIndex AIndex) const { return GetIndexedStyle(int(AIndex)); }
  void SetStyle(TcxTreeListStyleIndex AIndex, TcxStyle* Value) { SetIndexedStyle(int(AIndex), Value); }

  TcxtlOnGetItemStyleEvent OnGetBandBackgroundStyle, OnGetBandHeaderStyle, OnGetBandFooterStyle,
      OnGetColumnFooterStyle, OnGetColumnHeaderStyle;
  TcxtlOnGetContentStyleEvent OnGetBandContentStyle, OnGetContentStyle, OnGetHotTrackStyle;
  TcxtlOnGetNodeIndentStyleEvent OnGetNodeIndentStyle;
  Event<void(TObject* Sender, TcxTreeListNode* ANode, TcxStyle*& AStyle)> OnGetPreviewStyle;

  // Content of even and odd rows and the preview, rebuilt at each layout.
  TcxViewParams CachedContent[2];
  TcxViewParams CachedPreview;
  virtual void UpdateCachedParams();
  virtual TcxViewParams GetContentParams(TcxTreeListNode* ANode, TcxTreeListColumn* AColumn);
  virtual TcxViewParams GetBandContentParams(TcxTreeListNode* ANode, TcxTreeListBand* ABand);
  TcxViewParams GetPreviewParams(TcxTreeListNode* ANode);
  TcxViewParams GetNodeIndentParams(TcxTreeListNode* ANode, int ALevel);
  TcxViewParams GetBandBackgroundParams(TcxTreeListBand* ABand);
  TcxViewParams GetBandHeaderParams(TcxTreeListBand* ABand);
  TcxViewParams GetBandFooterParams(TcxTreeListBand* ABand);
  TcxViewParams GetColumnHeaderParams(TcxTreeListColumn* AColumn);
  TcxViewParams GetColumnFooterParams(TcxTreeListColumn* AColumn);
  TcxViewParams GetFooterParams();
  TcxViewParams GetIncSearchParams();
  TcxViewParams GetIndicatorParams();
  bool SelectionFontAssigned();
  // Row parity: the even set for an even visible index, the odd set otherwise.
  static int ParityOf(TcxTreeListNode* ANode);

  void GetDefaultStyleValues(int AIndex, TObject* AData, TcxViewParams& AParams) override;
  void Assign(TPersistent* Source) override;

private:
  TcxStyle* AskItemStyle(const TcxtlOnGetItemStyleEvent& AEvent, TObject* AItem);
  TcxStyle* AskContentStyle(const TcxtlOnGetContentStyleEvent& AEvent, TObject* AItem, TcxTreeListNode* ANode);
};

// ---- The control --------------------------------------------------------------------------------------------------

using TcxTreeListNodeChangedEvent = Event<void(TObject* Sender, TcxTreeListNode* ANode)>;
using TcxTreeListNodeChangingEvent = Event<void(TObject* Sender, TcxTreeListNode* ANode, bool& Allow)>;
using TcxTreeListMoveToEvent = Event<void(TObject* Sender, TcxTreeListNode* AttachNode,
                                          TcxTreeListNodeAttachMode AttachMode, std::vector<TcxTreeListNode*>& Nodes,
                                          bool& IsCopy, bool& Done)>;
using TcxTreeListNodeCompareEvent =
    Event<void(TObject* Sender, TcxTreeListNode* ANode1, TcxTreeListNode* ANode2, int& ACompare)>;
using TcxTreeListFocusedChangedEvent =
    Event<void(TObject* Sender, TcxTreeListNode* APrevFocusedNode, TcxTreeListNode* AFocusedNode)>;
using TcxTreeListGetNodeImageIndexEvent =
    Event<void(TObject* Sender, TcxTreeListNode* ANode, TcxTreeListImageIndexType AIndexType, int& AIndex)>;
using TcxTreeListGetNodePreviewHeightEvent =
    Event<void(TObject* Sender, TcxTreeListNode* ANode, const Variant& ADisplayValue, int& AHeight)>;
using TcxTreeListIsGroupNodeEvent = Event<void(TObject* Sender, TcxTreeListNode* ANode, bool& IsGroup)>;
using TcxTreeListEditingEvent = Event<void(TObject* Sender, TcxTreeListColumn* AColumn, bool& Allow)>;
using TcxTreeListColumnChangedEvent = Event<void(TObject* Sender, TcxTreeListColumn* AColumn)>;
using TcxTreeListBandChangedEvent = Event<void(TObject* Sender, TcxTreeListBand* ABand)>;
using TcxTreeListFocusedColumnChanged =
    Event<void(TObject* Sender, TcxTreeListColumn* APrevFocusedColumn, TcxTreeListColumn* AFocusedColumn)>;
using TcxTreeListOnHotTrackNodeEvent =
    Event<void(TObject* Sender, TcxTreeListNode* ANode, TShiftState AShift, TCursor& ACursor)>;
using TcxTreeListItemChangedEvent = Event<void(TObject* Sender, TObject* AItem)>;
using TcxTreeListNodeDataChangedEvent = Event<void(TObject* Sender, TcxTreeListNode* ANode, TcxTreeListColumn* AColumn)>;
using TcxTreeListCustomDrawCellEvent =
    Event<void(TObject* Sender, TcxCanvas* ACanvas, TcxTreeListEditCellViewInfo* AViewInfo, bool& ADone)>;
using TcxTreeListCustomDrawItemEvent =
    Event<void(TObject* Sender, TcxCanvas* ACanvas, TcxCustomViewInfoItem* AViewInfo, bool& ADone)>;
using TcxCustomDrawBackgroundEvent = Event<void(TObject* Sender, TcxCanvas* ACanvas, const TRect& R, bool& ADone)>;
// Tests a node against search data.
using TcxTreeListFindFunc = bool (*)(TcxTreeListNode* ANode, void* AData);

// The data of a text search: the text and the column whose display text is searched.
struct TFindTextInfo {
  String Text;
  TcxTreeListColumn* Column = nullptr;
};

// ---- Customizing ---------------------------------------------------------------------------------------------

// What a shown customizing object hears from its tree list.
class IcxTreeListCustomizingListener {
public:
  virtual void ControlDestroying(TcxCustomTreeListControl* AControl) = 0;
  virtual void ColumnsChanged() = 0;

protected:
  ~IcxTreeListCustomizingListener() = default;
};

class TcxTreeListCustomizationForm;
class TcxTreeListItemsCustomizeListBox;
class TcxTreeListDragAndDropObject;
class TcxTreeListHeaderViewInfo;
class TPageControl;
class TTabSheet;

// The customizing object every tree list owns: the tool window listing the hidden bands and
// columns, which a header dragged onto it hides and a list entry dragged out of it shows. The
// window lives while the object is shown and while the user has only closed it; hiding from code
// frees it and keeps its place for the next showing.
class TcxTreeListCustomizing : public TcxOwnedInterfacedPersistent, public IcxTreeListCustomizingListener {
  BX_CLASS(TcxTreeListCustomizing, TcxOwnedInterfacedPersistent)
public:
  using TOwnerType = TPersistent;
  explicit TcxTreeListCustomizing(TPersistent* AOwner);
  ~TcxTreeListCustomizing() override;

  TcxCustomTreeListControl* TreeList() const;
  // Shown: the flag is set and the window exists and is shown (the flag takes the answer).
  bool Visible();
  void SetVisible(bool Value);
  int RowCount() const { return FRowCount; }
  void SetRowCount(int Value) { FRowCount = Value < 2 ? 2 : Value; }
  // The window's screen position when it was last closed; (-1000, -1000) until then.
  TPoint LastPosition{-1000, -1000};
  // The lists' selected entries remembered over a close (-1 none).
  int LastBandIndex = -1, LastColumnIndex = -1;
  void ShowBandsPage();
  void ShowColumnsPage();
  bool IsPointOverForm(const TPoint& AScreenPoint);
  void Assign(TPersistent* Source) override;
  virtual void Invalidate();
  virtual void InvalidateLists();
  void ControlDestroying(TcxCustomTreeListControl*) override {}
  // Refills the lists that are placed on the window.
  void ColumnsChanged() override { RefillLists(); }
  // A band's or column's header leaves the lists at once (the band or column is being freed).
  void HeaderDestroying(TcxTreeListHeaderViewInfo* AHeader);

  // The window and its parts (null while hidden).
  TcxTreeListCustomizationForm* Form() const { return FForm.get(); }
  TcxTreeListItemsCustomizeListBox* BandList() const { return FBandList; }
  TcxTreeListItemsCustomizeListBox* ColumnList() const { return FColumnList; }
  TPageControl* PageControl() const { return FPageControl; }
  TTabSheet* BandsPage() const { return FBandsPage; }
  TTabSheet* ColumnsPage() const { return FColumnsPage; }
  // The height of a list line: "Wg" in the window's font plus 4.
  int LineHeight() const { return FLineHeight; }
  // The drag that started in one of the lists (null otherwise).
  TcxTreeListDragAndDropObject* ListDragObject() const { return FListDragObject; }
  void SetListDragObject(TcxTreeListDragAndDropObject* Value) { FListDragObject = Value; }

  // The window's width in widths of "0", and what a list line adds to the height of "Wg".
  virtual TSize GetFormMetrics() { return TSize{28, 4}; }

protected:
  friend class TcxTreeListCustomizationForm;
  // Something to list: bands shown in their own list, or headers with at least one column.
  bool CanShow();
  virtual void ShowForm();
  virtual void CreateForm();
  virtual void ArrangeControls();
  virtual void FormActivate(TObject* Sender) {}
  virtual void FormClose(TObject* Sender, TCloseAction& Action);
  void FormVisibleChanged(TObject* Sender);
  // Closes the window and leaves the control's listeners.
  virtual void DestroyForm();
  virtual bool IsFormShown();
  virtual TRect GetFormBounds();
  virtual void ActivatePage(bool ABandsPage);
  virtual void RefillLists();

private:
  TcxTreeListItemsCustomizeListBox* FBandList = nullptr;
  TcxTreeListDragAndDropObject* FListDragObject = nullptr;
  std::unique_ptr<TcxTreeListCustomizationForm> FForm;
  TcxTreeListItemsCustomizeListBox* FColumnList = nullptr;
  int FLineHeight = 0;
  TPageControl* FPageControl = nullptr;
  int FRowCount = 10;
  TTabSheet* FBandsPage = nullptr;
  TTabSheet* FColumnsPage = nullptr;
  bool FVisible = false;
  bool FDestroyingForm = false;
};

class TcxCustomTreeListControl : public TcxExtEditingControl, public ILayoutStoredObject, public ILayoutStoredParent {
  BX_CLASS(TcxCustomTreeListControl, TcxExtEditingControl)
public:
  explicit TcxCustomTreeListControl(TComponent* AOwner);
  ~TcxCustomTreeListControl() override;

  // Events.
  TNotifyEvent OnAfterSorting, OnChange, OnCustomizationFormVisibleChanged, OnDataChanged, OnLayoutChanged,
      OnSelectionChanged, OnSorting, OnTopRecordIndexChanged;
  TcxTreeListBandChangedEvent OnBandHeaderClick;
  TcxTreeListItemChangedEvent OnBandSizeChanged, OnColumnSizeChanged;
  TcxTreeListNodeChangingEvent OnCanSelectNode, OnCollapsing, OnExpanding;
  TcxTreeListNodeChangedEvent OnCollapsed, OnExpanded, OnDeletion;
  TcxTreeListColumnChangedEvent OnColumnHeaderClick, OnEdited, OnEditValueChanged, OnEditChanged;
  TcxTreeListNodeCompareEvent OnCompare;
  TcxTreeListEditingEvent OnEditing;
  TcxTreeListFocusedColumnChanged OnFocusedColumnChanged;
  TcxTreeListFocusedChangedEvent OnFocusedNodeChanged;
  TcxTreeListGetNodeImageIndexEvent OnGetNodeImageIndex;
  TcxTreeListGetNodePreviewHeightEvent OnGetNodePreviewHeight;
  TcxTreeListOnHotTrackNodeEvent OnHotTrackNode;
  TcxTreeListIsGroupNodeEvent OnIsGroupNode;
  TcxTreeListMoveToEvent OnMoveTo;
  TcxTreeListNodeDataChangedEvent OnNodeChanged;
  TcxTreeListCustomDrawCellEvent OnCustomDrawCell, OnCustomDrawPreview;
  TcxTreeListCustomDrawItemEvent OnCustomDrawBandHeader, OnCustomDrawHeader, OnCustomDrawHeaderCell, OnCustomDrawIndentCell,
      OnCustomDrawIndicatorCell, OnCustomDrawFooterCell;
  TcxCustomDrawBackgroundEvent OnCustomDrawBackground;
  TNotifyEvent StylesEvents;

  // Parts.
  TcxTreeListNodes* Nodes() const { return FNodes.get(); }
  TcxTreeListBands* Bands() const { return FBands.get(); }
  TcxTreeListOptionsView* OptionsView() const;
  TcxTreeListOptionsBehavior* OptionsBehavior() const;
  TcxTreeListOptionsData* OptionsData() const;
  TcxTreeListOptionsCustomizing* OptionsCustomizing() const { return FOptionsCustomizing.get(); }
  TcxTreeListOptionsSelection* OptionsSelection() const { return FOptionsSelection.get(); }
  TcxTreeListPreview* Preview() const { return FPreview.get(); }
  TcxTreeListCustomizing* Customizing() const { return FCustomizing.get(); }
  TcxTreeListStyles* Styles() const;
  TcxTreeListController* Controller() const;
  TcxTreeListViewInfo* ViewInfo() const;
  TcxTreeListHitTest* HitTest() const;
  TcxTreeListAutoWidthController* WidthController() const { return FWidthController.get(); }
  TcxNavigatorControlNotifier* NavigatorNotifier() const { return FNavigatorNotifier.get(); }
  TTimer* ChangeTimer() const { return FChangeTimer.get(); }
  TCustomImageList* Images() const { return FImages; }
  void SetImages(TCustomImageList* Value);
  TCustomImageList* StateImages() const { return FStateImages; }
  void SetStateImages(TCustomImageList* Value);
  bool DefaultLayout() const { return FDefaultLayout; }
  void SetDefaultLayout(bool Value);
  void SetDefaultLayoutField(bool Value) { FDefaultLayout = Value; }
  int DefaultRowHeight() const;
  void SetDefaultRowHeight(int Value);
  int StoredDefaultRowHeight() const { return FDefaultRowHeight; }

  // Nodes.
  TcxTreeListNode* Add() { return AddNode(nullptr, nullptr, tlamAdd, nullptr); }
  TcxTreeListNode* AddSibling(TcxTreeListNode* ANode, void* AData = nullptr);
  TcxTreeListNode* Insert(TcxTreeListNode* ANode, void* AData = nullptr);
  virtual TcxTreeListNode* AddNode(TcxTreeListNode* ANode, TcxTreeListNode* ARelative, TcxTreeListNodeAttachMode AMode,
                                   void* AData);
  int GetCount() const;
  TcxTreeListNode* GetItem(int AIndex) const;
  TcxTreeListNode* GetLastNode() const;
  TcxTreeListNode* GetNodeByRecord(int ARecordIndex) const;
  TcxTreeListNode* GetNodeAt(int X, int Y);
  int AbsoluteCount() const { return int(FAbsoluteItems.size()); }
  TcxTreeListNode* AbsoluteItem(int AIndex) const { return FAbsoluteItems[size_t(AIndex)]; }
  void Clear();
  void FullExpand();
  void FullCollapse();
  virtual void DeleteAllNodes();
  // Frees the nodes of the list (last first).
  virtual void DeleteNodes(std::vector<TcxTreeListNode*> AList);
  void DeleteSelection();
  virtual void PurgeDeletedRecords();
  const std::vector<int>& DeletedRecords() const { return FDeletedRecords; }
  void MoveNodes(TcxTreeListNode* AAttachNode, TcxTreeListNodeAttachMode AMode,
                 std::vector<TcxTreeListNode*> AList, bool ACopy);
  virtual void MoveNode(TcxTreeListNode* ANode, TcxTreeListNode* ADestination, TcxTreeListNodeAttachMode AMode);
  virtual TcxTreeListNode* CopyNode(TcxTreeListNode* ANode, TcxTreeListNode* ADestination);
  virtual bool InsertNode(bool ABefore);
  virtual bool IsGroupNode(TcxTreeListNode* ANode);
  int GetNodeImageIndex(TcxTreeListNode* ANode, TcxTreeListImageIndexType AKind);
  virtual void SetNodeImageIndex(TcxTreeListNode* ANode, TcxTreeListImageIndexType AKind, int AIndex) {}

  // Columns.
  int GetColumnCount() const { return ItemCount(); }
  TcxTreeListColumn* GetColumn(int AIndex) const;
  virtual TcxTreeListColumn* CreateColumn(TcxTreeListBand* ABand = nullptr);
  virtual void DeleteAllColumns();
  // Shown columns: every column shown in a visible band, by row, band visible index, column index.
  const std::vector<TcxTreeListColumn*>& ShownColumns() const { return FShownColumns; }
  int VisibleColumnCount() const { return int(FShownColumns.size()); }
  TcxTreeListColumn* VisibleColumn(int AIndex) const;
  void RebuildShownColumns();
  const std::vector<TcxTreeListBand*>& VisibleBands() const { return FVisibleBands; }
  std::vector<TcxTreeListBand*>& VisibleBandList() { return FVisibleBands; }
  int BandLineCount() const { return FBandLineCount; }
  void SetBandLineCountField(int Value) { FBandLineCount = Value; }
  int HeaderLineCount() const { return FHeaderLineCount; }
  void SetHeaderLineCount(int Value) { FHeaderLineCount = Value; }
  int StoredBandLineHeight = 0;
  // The set or order of columns changed: the customizing listeners hear it at once, or at the
  // next layout while the control is locked.
  virtual void ColumnsChanged();
  void NotifyCustomizingListeners();
  void AddCustomizingListener(IcxTreeListCustomizingListener* AListener);
  void RemoveCustomizingListener(IcxTreeListCustomizingListener* AListener);
  bool IsCustomizingNoticePending() const { return FCustomizingNoticePending; }
  // A band or column was shown or hidden: the customizing lists hear of it with the next layout.
  void CustomizingItemsChanged() { FCustomizingNoticePending = true; }
  // How many notices the listeners got so far (a drop tells them once).
  unsigned CustomizingNoticeCount() const { return FCustomizingNoticeCount; }
  // A column going away: the control's lists, the preview and the layout forget it.
  void ForgetColumn(TcxTreeListColumn* AColumn);
  void ApplyBestFit();
  // Every shown column as wide as its widest cell among ARows (and its header): for a caller
  // that knows which few rows hold the widest texts of a large list, where measuring every
  // cell would cost far more than the list itself.
  void ApplyBestFit(const std::vector<TcxTreeListNode*>& ARows);
  void SyncColumnWidths(TcxTreeListBand* ABand);
  void CalculateBandWidths(TcxTreeListBand* AChangedBand = nullptr);
  int GetBandAvailableWidth(TcxTreeListBand* ABand);
  int IndentReserve() const { return FIndentReserve; }
  void SetIndentReserve(int Value) { FIndentReserve = Value; }
  void CalculateIndentReserve();
  int IndentWidth() const { return FIndentWidth; }
  int GetNodeIndentCount(int ALevel, bool AWithImages, TcxTreeListNode* ANode) const;
  int GetNodeIndentWidth(int ALevel, bool AWithImages, TcxTreeListNode* ANode) const;
  int GetImagesWidth() const;
  void RestoreDefaultLayout();
  void DesignerModified();
  virtual void DoColumnSizeChanged(TcxTreeListColumn* AColumn);
  virtual void DoBandSizeChanged(TcxTreeListBand* ABand);

  // Focus and selection.
  TcxTreeListNode* GetFocusedNode() const;
  void SetFocusedNode(TcxTreeListNode* ANode, TShiftState AShift = {});
  virtual void SetNodeFocused(TcxTreeListNode* ANode, bool Value);
  TcxTreeListColumn* GetFocusedColumn() const;
  void SetFocusedColumn(TcxTreeListColumn* Value);
  bool IsMultiSelect() const;
  TcxTreeListNode* GetSelection(int AIndex);
  int GetSelectionCount();
  void Select(TcxTreeListNode* ANode);
  void Unselect(TcxTreeListNode* ANode);
  void SelectNodes(const std::vector<TcxTreeListNode*>& ANodes);
  void RestoreSelection(const std::vector<TcxTreeListNode*>& AList);
  void ClearSelection();
  void SelectAll();
  void GetSelectedNodes(std::vector<TcxTreeListNode*>& AList);
  std::vector<TcxTreeListNode*> GetSelectionWithFocused();
  // The selection list in order; the flags of its nodes are kept in step.
  void AddToSelection(TcxTreeListNode* ANode);
  void RemoveFromSelection(TcxTreeListNode* ANode);
  // Drops every node whose flag was cleared, in one pass (many nodes leaving at once).
  void CompactSelection();
  bool DoCanSelectNode(TcxTreeListNode* ANode);
  void LockSelectionChanged() { ++FSelectionLock; }
  void UnlockSelectionChanged();
  virtual void DoSelectionChanged();
  void SaveFocusedIndex();
  void RefocusAfterDelete();
  void CheckFocusedCell();

  // Sorting.
  void Sort();
  void BeginSortUpdate() { ++FSortUpdateCount; }
  void EndSortUpdate();
  void LockSorting() { ++FSortLock; }
  void UnlockSorting();
  int SortLockCount() const { return FSortLock; }
  void ClearSortOrders(TcxTreeListColumn* AExcept = nullptr);
  const std::vector<TcxTreeListColumn*>& SortedColumns() const { return FSortedColumns; }
  void UpdateSortedColumns(TcxTreeListColumn* AColumn);
  void BuildSortInfo();
  const std::vector<TcxDataSortInfo>& SortInfo() const { return FSortInfo; }
  bool HasSortedColumns() const;
  void SetSortingCleared(bool Value) { FSortingCleared = Value; }
  virtual void NodeValuesChanged(TcxTreeListNode* ANode);
  virtual void DoNodeValueChanged(TcxTreeListNode* ANode, TcxTreeListColumn* AColumn);
  virtual int DoCompare(TcxTreeListNode* ANode1, TcxTreeListNode* ANode2);
  bool HasCompareHandler() const { return OnCompare.Assigned(); }
  void NeedsResort() { FNeedsResort = true; }

  // Expansion.
  virtual void SetNodeExpanded(TcxTreeListNode* ANode, bool AValue);
  virtual bool DoCanExpand(TcxTreeListNode* ANode);
  virtual bool DoCanCollapse(TcxTreeListNode* ANode);
  bool IsExpanding() const { return !FMakeVisibleEnabled; }
  virtual void MakeNodeVisible(TcxTreeListNode* ANode);

  // Change notification.
  void MarkChanged() { FChanged = true; }
  bool IsMarkedChanged() const { return FChanged; }
  virtual void DoChange(bool ADelayed);

  // Services.
  virtual TcxTreeListNode* FindNode(void* AData, TcxTreeListNode* AStart, bool AExpandedOnly, bool AForward,
                                    TcxTreeListFindFunc ATest);
  TcxTreeListNode* FindNodeByText(const String& AText, TcxTreeListColumn* AColumn, TcxTreeListNode* AStart = nullptr,
                                  bool AExpandedOnly = false, bool AForward = true);
  void GotoFirst();
  void GotoLast();
  void GotoNext();
  void GotoPrev();
  void PageDown();
  void PageUp();
  bool IsFirstFocused();
  bool IsLastFocused();
  bool HasData() const;
  virtual void GetHeaderText(String& AText);
  virtual void GetNodeText(TcxTreeListNode* ANode, String& AText);
  bool GetTreeText(bool ASelectedOnly, String& AText);
  virtual void CopyToClipboard(bool ASelectedOnly);
  void ShowHourglass();
  void RestoreCursor();
  int HourglassCount() const { return FHourglassCount; }
  void NotifyNavigator();
  void DoNavigatorButton(int AIndex);

  // The node stream (tag, total size, the data controller's block, the nodes in pre-order).
  virtual void SaveToStream(TStream& AStream);
  virtual void LoadFromStream(TStream& AStream);
  String VersionText() const { return "4.7"; }

  // Notifications from the nodes.
  virtual void NodeDeleted(TcxTreeListNode* ANode);
  void AddDeletedRecord(int ARecordIndex) { FDeletedRecords.push_back(ARecordIndex); }
  std::vector<TcxTreeListNode*>& AbsoluteItems() { return FAbsoluteItems; }
  virtual TcxTreeListNode* CreateNode();
  virtual TcxTreeListNode* CreateNodeObject();
  void DoDeletion(TcxTreeListNode* ANode);
  void DoExpandedEvent(TcxTreeListNode* ANode, bool AExpanded);
  bool IsControlDestroying() const;
  bool IsUpdateLocked() const;
  void ImagesChanged(TObject* Sender);
  bool InsideImageEvent() const { return FInsideImageEvent; }
  TcxTreeListNode* DragNode = nullptr;

  // The editing frame.
  // The customizing window's lists draw in the tree list's look: they repaint with it.
  void HandleLookAndFeelChange(TcxLookAndFeel* Sender, TcxLookAndFeelValues AChangedValues) override;
  TClass GetControllerClass() override;
  TClass GetControlStylesClass() override;
  TClass GetDataControllerClass() override;
  TClass GetHitTestControllerClass() override;
  TClass GetViewInfoClass() override;
  TClass GetPainterClass() override;
  TClass GetOptionsViewClass() override;
  TClass GetOptionsBehaviorClass() override;
  TClass GetOptionsDataClass() override;
  virtual TClass GetCustomizingClass();
  void SetName(const String& Value) override;
  void CreateSubClasses() override;
  void DestroySubClasses() override;
  void CalculateViewInfo() override;
  void UpdateControl(TcxUpdateControlInfo* AInfo) override;
  void DataChanged() override;
  void AfterUpdateUnlocked() override;
  void AfterLayoutChanged() override;
  bool IsLocked() override;
  void DoEditChanged(TcxCustomInplaceEditContainer* AItem) override;
  void DoEdited(TcxCustomInplaceEditContainer* AItem) override;
  bool DoEditing(TcxCustomInplaceEditContainer* AItem) override;
  void DoEditValueChanged(TcxCustomInplaceEditContainer* AItem) override;
  void AddItem(TcxCustomInplaceEditContainer* AItem) override;
  void RemoveItem(TcxCustomInplaceEditContainer* AItem) override;
  TRect GetDragImageBounds() override;
  void DrawDragImage(TBitmap* ABitmap, TcxCanvas* ACanvas) override;
  void DragDrop(TObject* Source, int X, int Y) override;
  void Notification(TComponent* AComponent, TOperation Operation) override;

  // Layout storage: the control (its name, no values) with every column, then the bands. A
  // missing column is made in the first visible band under its stored name; nothing is deleted.
  String GetStoredObjectName() override { return Name(); }
  void GetStoredProperties(std::vector<String>&) override {}
  Variant GetStoredPropertyValue(const String&) override { return Variant(); }
  void SetStoredPropertyValue(const String&, const Variant&) override {}
  void GetStoredChildren(std::vector<TObject*>& AChildren) override;
  TObject* CreateStoredChild(const String& AObjectName, const String& AClassName) override;
  void DeleteStoredChild(const String&, TObject*) override {}
  void Loaded() override;
  // The focused record changed (as record indexes).
  virtual void DoFocusedRecordChanged(int APrevRecord, int ARecord);
  virtual void DoFocusedColumnChanged(TcxTreeListColumn* APrev, TcxTreeListColumn* ANew);
  TcxViewParams GetDragStyle();
  String GetDragText();
  bool AcceptsDragStart();
  bool CanStartAutoDrag(int X, int Y) override;
  bool AcceptsDragObject(TDragObject* ADragObject) override;

protected:
  void DoStartDrag(TDragObject*& DragObject) override;

private:
  friend class TcxTreeListNode;
  friend class TcxTreeListNodes;
  void DoChangeTimer(TObject* Sender);
  void InternalDeleteNode(TcxTreeListNode* ANode);

  std::vector<TcxTreeListNode*> FAbsoluteItems;
  std::vector<int> FDeletedRecords;
  std::unique_ptr<TcxTreeListAutoWidthController> FWidthController;
  std::unique_ptr<TcxTreeListBands> FBands;
  std::vector<TcxTreeListBand*> FVisibleBands;
  std::unique_ptr<TChangeLink> FImagesLink, FStateImagesLink;
  std::vector<TcxTreeListNode*>* FDeletingList = nullptr;
  std::vector<TcxTreeListColumn*> FShownColumns;
  std::unique_ptr<TTimer> FChangeTimer;
  bool FDefaultLayout = false;
  int FDefaultRowHeight = 0;
  int FSortLock = 0;
  int FBandLineCount = 1;
  int FHeaderLineCount = 1;
  TCustomImageList* FImages = nullptr;
  TCustomImageList* FStateImages = nullptr;
  int FIndentWidth = 0;
  bool FInsideImageEvent = false;
  std::unique_ptr<TcxNavigatorControlNotifier> FNavigatorNotifier;
  std::unique_ptr<TcxTreeListNodes> FNodes;
  bool FMakeVisibleEnabled = true;
  bool FNeedsResort = false;
  bool FSortingCleared = false;
  bool FFocusedIndexSaved = false;
  std::unique_ptr<TcxTreeListOptionsCustomizing> FOptionsCustomizing;
  std::unique_ptr<TcxTreeListOptionsSelection> FOptionsSelection;
  bool FChanged = false;
  std::unique_ptr<TcxTreeListPreview> FPreview;
  std::unique_ptr<TcxTreeListCustomizing> FCustomizing;
  std::vector<IcxTreeListCustomizingListener*> FCustomizingListeners;
  bool FCustomizingNoticePending = false;
  unsigned FCustomizingNoticeCount = 0;
  std::vector<TcxTreeListColumn*> FSortedColumns;
  int FSortUpdateCount = 0;
  std::vector<TcxDataSortInfo> FSortInfo;
  // The selection in order; entries of nodes that left it are nil until the next compaction.
  std::vector<TcxTreeListNode*> FSelection;
  int FSelectionStale = 0;
  int FSelectionLock = 0;
  TCursor FSavedCursor = crDefault;
  int FIndentReserve = 0;
  int FSavedTopIndex = -1;
  int FHourglassCount = 0;
  bool FDestroyingNodes = false;
};

// The tree list the forms place.
class TcxTreeList : public TcxCustomTreeListControl {
  BX_CLASS(TcxTreeList, TcxCustomTreeListControl)
public:
  using TOwnerType = TComponent;
  explicit TcxTreeList(TComponent* AOwner);
  ~TcxTreeList() override;
  void SetNodeImageIndex(TcxTreeListNode* ANode, TcxTreeListImageIndexType AKind, int AIndex) override;
  // Copies the nodes and values of another tree list through the node stream.
  void AssignNodes(TcxTreeList* ASource);
  // The stream with the hourglass shown.
  void LoadDataFromStream(TStream& AStream);

  // The nodes travel in a form as the binary property "Data" (written only when there are
  // nodes); what a form holds is kept until Loaded, when every column and band exists.
  void DefineProperties(TFiler* Filer) override;
  void ReadData(TStream& AStream);
  void WriteData(TStream& AStream);
  void Loaded() override;

private:
  std::unique_ptr<TStream> FStoredData;
};
