#pragma once
// The tab control and the page control.
//
// TcxCustomTabControl keeps its tabs in TcxTabs (a string list of captions whose objects are
// TcxTab) and the indexes of the visible ones in TcxVisibleTabList; almost everything addresses
// a tab by its visible index. The control never draws, measures or hit-tests itself: one painter
// object (TcxPCCustomPainter), whose class the painter registry gives for the Style number or
// for the look and feel, does all of it. The control owns the selection protocol (TabIndex,
// CanChange, OnChange and its lock), the navigator buttons (scroll arrows, the go dialog, the
// close button) and the layout of the tabs in one scrolled row or in several balanced rows on
// any side.
//
// TcxPageControl is the tab control whose tabs stand for TcxTabSheet pages: selecting a tab
// shows its page and hides the previous one, and a page's caption, state and image drive its
// tab.
//
// Cost: painting, hit tests, scrolling and selection in a single row touch only the tabs shown;
// a relayout measures every visible tab once; Clear and destruction relayout once.

#include <memory>
#include <vector>

#include "platform/vcl/Menus.h"
#include "ui/foundation/cxControls.h"

class TChangeLink;
class TCustomImageList;
class TcxCustomTabControl;
class TcxPageControl;
class TcxPCCustomPainter;
class TcxPCPainterParentInfo;
class TcxTabs;
class TcxTabSheet;

// ---- Vocabulary ------------------------------------------------------------------------------

enum TcxTabPosition { tpTop, tpBottom, tpLeft, tpRight };
BX_ENUM_NAMES(TcxTabPosition, "tpTop", "tpBottom", "tpLeft", "tpRight")

// The navigator buttons; the order is the order of their states in the control and of the bits
// of a button set.
enum TcxPCNavigatorButton { nbTopLeft, nbBottomRight, nbGoDialog, nbClose };
using TcxPCNavigatorButtons = TSet<TcxPCNavigatorButton>;
using TcxPCNavigatorButtonState = Byte;
constexpr TcxPCNavigatorButtonState nbsNormal = 0;
constexpr TcxPCNavigatorButtonState nbsPressed = 1;
constexpr TcxPCNavigatorButtonState nbsHotTrack = 2;
constexpr TcxPCNavigatorButtonState nbsDisabled = 3;

enum TcxPCNavigatorPosition { npLeftTop, npLeftBottom, npRightTop, npRightBottom };
BX_ENUM_NAMES(TcxPCNavigatorPosition, "npLeftTop", "npLeftBottom", "npRightTop", "npRightBottom")

enum TcxPCOption {
  pcoCloseButton, pcoFixedTabWidthWhenRotated, pcoGoDialog, pcoGradient, pcoGradientClientArea, pcoNoArrows,
  pcoRedrawOnResize, pcoSort, pcoTopToBottomText
};
BX_ENUM_NAMES(TcxPCOption, "pcoCloseButton", "pcoFixedTabWidthWhenRotated", "pcoGoDialog", "pcoGradient",
              "pcoGradientClientArea", "pcoNoArrows", "pcoRedrawOnResize", "pcoSort", "pcoTopToBottomText")
using TcxPCOptions = TSet<TcxPCOption>;
inline constexpr TcxPCOptions cxPCDefaultOptions{pcoGradient, pcoGradientClientArea, pcoRedrawOnResize};

// A style number of the painter registry; 0 follows the look and feel.
using TcxPCStyleID = int;
constexpr TcxPCStyleID cxPCDefaultStyle = 0;

enum TcxTabSlantKind { skCutCorner, skSlant };
BX_ENUM_NAMES(TcxTabSlantKind, "skCutCorner", "skSlant")
enum TcxTabSlantPosition { spLeft, spRight };
BX_ENUM_NAMES(TcxTabSlantPosition, "spLeft", "spRight")
using TcxTabSlantPositions = TSet<TcxTabSlantPosition>;

// What changed of a tab. tcLayout (size or visibility) makes the control relayout; the other
// kinds reach the painter's RepaintTab.
enum TcxTabChange {
  tcContent, tcEnabled, tcControlFocus, tcHighlighted, tcHotTrack, tcMainTab, tcLayout, tcPressed, tcSelected,
  tcFocusedButton
};

// The side of the control a tab's row stands on.
enum TcxTabSide { tsTop, tsBottom, tsLeft, tsRight };
// Caption directions: horizontal, reading bottom to top, reading top to bottom.
constexpr int cxTextHorizontal = 0, cxTextBottomToTop = 1, cxTextTopToBottom = 2;

using TcxPCCanCloseEvent = Event<void(TObject* Sender, bool& ACanClose)>;
using TcxDrawTabEvent = Event<void(TcxCustomTabControl* AControl, class TcxTab* ATab, bool& DefaultDraw)>;
using TcxDrawTabExEvent = Event<void(TcxCustomTabControl* AControl, class TcxTab* ATab, TFont* Font)>;
using TcxGetTabImageEvent = Event<void(TObject* Sender, int TabIndex, int& ImageIndex)>;
using TcxPageChangingEvent = Event<void(TObject* Sender, TcxTabSheet* NewPage, bool& AllowChange)>;

// ---- Tabs ------------------------------------------------------------------------------------

class TcxTab : public TPersistent {
  BX_CLASS(TcxTab, TPersistent)
public:
  static void PublishProperties(TPublisher<TcxTab>& P);
  TcxTab(TcxTabs* ATabs, int AIndex);
  // Drops the tab's entry from its list (unless the list frees it itself).
  ~TcxTab() override;
  void AssignTo(TPersistent* Dest) override;

  const String& Caption() const { return FCaption; }
  void SetCaption(const String& Value);
  bool Enabled() const { return FEnabled; }
  void SetEnabled(bool Value);
  bool Highlighted() const { return FHighlighted; }
  void SetHighlighted(bool Value);
  // Read through the control: the stored index passed through OnGetImageIndex and checked
  // against the image list (-1 without usable images).
  int ImageIndex() const;
  void SetImageIndex(int Value);
  bool IsImageIndexStored() const { return FImageIndex != FIndex; }
  int StoredImageIndex() const { return FImageIndex; }
  bool Selected() const { return FSelected; }
  void SetSelected(bool Value);
  bool Visible() const { return FVisible; }
  void SetVisible(bool Value);
  TObject* Data() const { return FData; }
  void SetData(TObject* Value) { FData = Value; }

  int Index() const { return FIndex; }
  TcxTabs* Tabs() const { return FTabs; }
  TcxCustomTabControl* TabControl() const;
  int VisibleIndex() const;
  void Changed(TcxTabChange AKind);

  // Geometry (valid after a relayout).
  int GetLength() const;
  TRect GetNormalBounds() const;
  TRect GetBounds() const;
  TRect GetVisibleBounds() const;
  bool IsShown() const;
  TcxTabSide GetSide() const;
  int GetContentPosition() const;
  int NormalWidth() const { return FNormalWidth; }
  void SetNormalWidth(int Value) { FNormalWidth = Value; }
  TPoint Position() const { return FPosition; }
  void SetPosition(const TPoint& Value) { FPosition = Value; }
  int RowIndex() const { return FRowIndex; }
  void SetRowIndex(int Value) { FRowIndex = Value; }
  int RowPosition() const { return FRowPosition; }
  void SetRowPosition(int Value) { FRowPosition = Value; }

  bool IsMainTab() const;
  bool IsHotTrack() const;
  bool IsPressed() const;
  bool IsFocused() const;
  bool RealEnabled() const;

  // The bitmap native painting draws the tab into, and the painter's cached rotated caption.
  TBitmap* DrawingBitmap() const { return FDrawingBitmap.get(); }
  TBitmap* CreateDrawingBitmap();
  void FreeDrawingBitmap();
  TBitmap* CaptionBitmap() const { return FCaptionBitmap.get(); }
  TBitmap* CreateCaptionBitmap();
  void FreeCaptionBitmap();

private:
  friend class TcxTabs;
  String FCaption;
  bool FEnabled = true;
  bool FHighlighted = false;
  int FImageIndex;
  int FIndex;
  TObject* FData = nullptr;
  std::unique_ptr<TBitmap> FDrawingBitmap;
  int FRowIndex = 0;
  bool FSelected = false;
  TPoint FPosition{};
  int FNormalWidth = 0;
  TcxTabs* FTabs;
  std::unique_ptr<TBitmap> FCaptionBitmap;
  bool FVisible = true;
  int FRowPosition = 0;
};

// The tab list: strings are the captions, objects the tabs' data objects.
class TcxTabs : public TStrings {
  BX_CLASS(TcxTabs, TStrings)
public:
  explicit TcxTabs(TcxCustomTabControl* AControl);
  ~TcxTabs() override;

  Integer Count() const override { return Integer(FItems.size()); }
  String Get(Integer Index) const override;
  void Put(Integer Index, const String& S) override;
  TObject* GetObject(Integer Index) const override;
  void PutObject(Integer Index, TObject* AObject) override;
  void Insert(Integer Index, const String& S) override;
  void Delete(Integer Index) override;
  void Clear() override;
  void Move(Integer CurIndex, Integer NewIndex) override;

  TcxTab* Tabs(int Index) const;
  TcxTab* VisibleTabs(int AVisibleIndex) const;
  int VisibleTabCount() const;
  TcxCustomTabControl* TabControl() const { return FTabControl; }
  int TabNormalHeight() const { return FTabNormalHeight; }
  void SetTabNormalHeight(int Value) { FTabNormalHeight = Value; }
  bool DestroyingTab() const { return FDestroyingTab; }
  int SelectedCount() const { return FSelectedCount; }

  void TabChanged(int AVisibleIndex, TcxTabChange AKind);
  void SetHotTab(int AVisibleIndex);
  void UpdateMainTab();
  void SetFocusedTab(int AVisibleIndex);
  void FreeCaptionBitmaps();
  void RepaintTabsWithImages();
  // Called by a tab that is being destroyed: drops its entry unless AKeep.
  void DeleteTabObject(int Index, bool AKeep = false);

protected:
  // Relayouts are held back while the list is updated and made once at the last EndUpdate.
  void SetUpdateState(bool Updating) override;

private:
  friend class TcxTab;
  [[noreturn]] void IndexError(const char* AOperation, int Index) const;
  void Renumber(int AFrom, int ATo);
  void CaptionBitmapCreated(TcxTab* ATab);
  void CaptionBitmapFreed(TcxTab* ATab);

  bool FDestroyingTab = false;
  TcxCustomTabControl* FTabControl;
  int FTabNormalHeight = 0;
  std::vector<TcxTab*> FItems;  // owned
  bool FUpdating = false;
  int FSelectedCount = 0;
  // The tabs that hold a cached caption bitmap (only shown tabs get one).
  std::vector<TcxTab*> FCaptionBitmapTabs;
};

// The indexes of the visible tabs in increasing order.
class TcxVisibleTabList : public TObject {
  BX_CLASS(TcxVisibleTabList, TObject)
public:
  explicit TcxVisibleTabList(TcxCustomTabControl* AControl) : FTabControl(AControl) {}
  int Count() const { return int(FItems.size()); }
  TcxTab* GetTab(int AVisibleIndex) const;
  // The tab index at a visible index (unchecked).
  int TabIndexAt(int AVisibleIndex) const { return FItems[size_t(AVisibleIndex)]; }
  // Bisection: true and the position when found; else false and the insertion position.
  bool Find(int ATabIndex, int& APosition) const;
  int IndexOf(int ATabIndex) const;
  void Add(int ATabIndex);
  void Remove(int ATabIndex);
  void Rebuild();

private:
  TcxCustomTabControl* FTabControl;
  std::vector<int> FItems;
};

// ---- Slants, images and the go dialog ---------------------------------------------------------

class TcxTabSlants : public TPersistent {
  BX_CLASS(TcxTabSlants, TPersistent)
public:
  static void PublishProperties(TPublisher<TcxTabSlants>& P);
  explicit TcxTabSlants(TPersistent* AOwner) : FOwner(AOwner) {}
  void Assign(TPersistent* Source) override;
  TPersistent* GetOwner() const override { return FOwner; }
  TcxTabSlantKind Kind() const { return FKind; }
  void SetKind(TcxTabSlantKind Value);
  TcxTabSlantPositions Positions() const { return FPositions; }
  void SetPositions(TcxTabSlantPositions Value);
  TNotifyEvent OnChange;

private:
  TPersistent* FOwner;
  TcxTabSlantKind FKind = skSlant;
  TcxTabSlantPositions FPositions{spLeft};
};

// The control's Images, drawn turned a quarter when captions run vertically and the painter
// does not draw natively. Turned images are cached per background colour.
class TcxPCImageList : public TObject {
  BX_CLASS(TcxPCImageList, TObject)
public:
  explicit TcxPCImageList(TcxCustomTabControl* AControl);
  ~TcxPCImageList() override;
  TCustomImageList* BaseImages() const { return FBaseImages; }
  void SetBaseImages(TCustomImageList* Value);
  int ImageRotation() const { return FImageRotation; }
  void SetImageRotation(int Value);
  void Rebuild();
  TSize GetImageSize() const;
  TSize GetRotatedImageSize() const;
  void Draw(TcxCanvas& ACanvas, int X, int Y, bool AEnabled, TColor ABackgroundColor, int AIndex);
  int CachedImageCount() const { return int(FRotatedImages.size()); }

  TNotifyEvent OnChange;
  Event<void(TBitmap* ABitmap)> OnPrepareBitmap;

private:
  struct TRotatedImage {
    TColor BackgroundColor = clNone;
    std::unique_ptr<TBitmap> Bitmap;
    bool Valid = false;
  };
  void BaseImagesChanged(TObject* Sender);
  void BaseImagesRemoved(TObject* Sender, TComponent* AComponent);
  void UpdateCacheEntry(int AIndex, TColor ABackgroundColor, bool AEnabled);
  [[noreturn]] void DrawError(const String& AMessage) const;

  std::unique_ptr<TChangeLink> FChangeLink;
  TCustomImageList* FBaseImages = nullptr;
  std::unique_ptr<TcxFreeNotificator> FFreeNotificator;
  int FImageRotation = 0;
  TcxCustomTabControl* FTabControl;
  std::vector<TRotatedImage> FRotatedImages;
};

// The text with every accelerator mark dropped ("&&" gives "&").
String RemoveAccelChars(const String& S);

// The popup menu that lists the enabled visible tabs and selects the chosen one.
class TcxPCGoDialog : public TPopupMenu {
  BX_CLASS(TcxPCGoDialog, TPopupMenu)
public:
  explicit TcxPCGoDialog(TcxCustomTabControl* AControl);
  void Popup(bool ASort);
  void FillItems(bool ASort);
  TPoint GetPopupPoint() const;
  Event<void(int ATabIndex)> OnTabClick;

private:
  using TPopupMenu::Popup;
  void ItemClick(TObject* Sender);
  TcxCustomTabControl* FTabControl;
};

// ---- The painter contract ---------------------------------------------------------------------

// The tabs area a painter computes for a set of shown navigator buttons (client coordinates).
struct TcxPCTabsAreaInfo {
  TRect TabsBounds{};
  int TopLeftRowsExtension = 0;
  int BottomRightRowsExtension = 0;
  int RowGroupsMinDistance = 0;
  int RowLength = 0;
  TPoint RowsStart{};
  TPoint RowsEnd{};
};

struct TcxPCTabContentRects {
  TRect ImageRect{};
  TRect TextRect{};
  int TabVisibleIndex = -1;
};

// A painter class: the questions answered without an instance, and the painter's constructor.
class TcxPCPainterClassInfo {
public:
  virtual ~TcxPCPainterClassInfo() = default;
  virtual const char* ClassName() const = 0;
  virtual bool AllowRotate() const { return true; }
  // Family of the style for the metric tables: 0 tabs, 1 buttons, 2 flat buttons.
  virtual int GetTabsKind() const { return 0; }
  virtual TcxPCStyleID GetStyleID() const { return -1; }
  virtual String GetStyleName() const { return String(); }
  virtual bool IsDefaultForLookAndFeel(TcxLookAndFeel* ALookAndFeel) const { return false; }
  virtual bool IsDefaultForNativeStyle(TcxLookAndFeel* ALookAndFeel) const { return false; }
  virtual bool MirrorsTabMargins() const { return true; }
  virtual bool AllowsMultiSelect() const { return false; }
  virtual bool BringsActiveRowToPage() const { return true; }
  virtual bool HasPushButtonTabs() const { return false; }
  // A new painter for the control, owned by the caller.
  virtual std::unique_ptr<TcxPCCustomPainter> Create(TcxCustomTabControl* AParent) const = 0;
};
using TcxPCPainterClass = const TcxPCPainterClassInfo*;

// The painter's read-only view of its control.
class TcxPCPainterParentInfo {
public:
  explicit TcxPCPainterParentInfo(TcxCustomTabControl* AControl) : FControl(AControl) {}
  TcxCustomTabControl* Control() const { return FControl; }
  TWinControl* ActivePage() const;
  TcxCanvas* Canvas() const;
  TFont* Font() const;
  TColor Color() const;
  int Width() const;
  int Height() const;
  TRect TopLeftRowsBounds() const;
  TRect BottomRightRowsBounds() const;
  bool HideTabs() const;
  int ImageBorder() const;
  bool MultiLine() const;
  TcxPCNavigatorPosition NavigatorPosition() const;
  TcxPCOptions Options() const;
  bool RaggedRight() const;
  bool Rotate() const;
  bool ScrollOpposite() const;
  bool ShowFrame() const;
  int TabHeight() const;
  TcxTabPosition TabPosition() const;
  TcxTabSlants* TabSlants() const;
  int TabWidth() const;
  int MainTabVisibleIndex() const;
  TcxPCNavigatorButtons NavigatorButtons() const;
  TcxPCNavigatorButtonState NavigatorButtonState(TcxPCNavigatorButton AButton) const;
  TColor PageColor(int AVisibleIndex) const;
  TWinControl* TabPage(int AVisibleIndex) const;
  int RowCount() const;
  int TopLeftRowCount() const;
  bool HasOppositeRows() const;
  TcxTab* VisibleTabs(int AVisibleIndex) const;
  int VisibleTabCount() const;

private:
  TcxCustomTabControl* FControl;
};

// The base of every tab painter. A painter lives as long as its style is in use and holds no
// state between paints but its (then empty) clip stack and the content rectangles of the last
// tab drawn; descendants may keep what their CalculateTabsArea computed.
class TcxPCCustomPainter {
public:
  explicit TcxPCCustomPainter(TcxCustomTabControl* AParent);
  virtual ~TcxPCCustomPainter();
  TcxPCCustomPainter(const TcxPCCustomPainter&) = delete;
  TcxPCCustomPainter& operator=(const TcxPCCustomPainter&) = delete;

  virtual TcxPCPainterClass ClassType() const = 0;
  TcxPCPainterParentInfo* ParentInfo() const { return FParentInfo.get(); }
  TcxCustomTabControl* ParentControl() const { return FParentControl; }
  const TcxPCTabContentRects& TabContentRects() const { return FTabContentRects; }
  int ClipRegionCount() const { return int(FClipRegions.size()); }

  // Shorthands for the class questions.
  bool AllowRotate() const { return ClassType()->AllowRotate(); }
  bool HasPushButtonTabs() const { return ClassType()->HasPushButtonTabs(); }
  bool MirrorsTabMargins() const { return ClassType()->MirrorsTabMargins(); }
  bool AllowsMultiSelect() const { return ClassType()->AllowsMultiSelect(); }
  bool BringsActiveRowToPage() const { return ClassType()->BringsActiveRowToPage(); }
  String GetStyleName() const { return ClassType()->GetStyleName(); }

  // ---- Metrics and layout
  virtual int CalculateTabNormalWidth(TcxTab* ATab) = 0;
  virtual int CalculateTabNormalHeight() = 0;
  virtual void GetTabCorrection(int AVisibleIndex, TRect& AOffsets);
  virtual int GetButtonsDistance(TcxPCNavigatorButton AButton1, TcxPCNavigatorButton AButton2) { return 0; }
  virtual int GetButtonsRegionIndent() { return 0; }
  virtual int GetButtonsRegionSideOffset() { return 0; }
  virtual int GetButtonsRegionEndOffset() { return 0; }
  virtual TColor GetPageColor();
  virtual void GetPageBounds(TRect& AMargins);
  virtual void GetFrameBounds(TRect& AMargins);
  virtual void GetTabImageMargins(int AVisibleIndex, TRect& AMargins) = 0;
  virtual void GetTabTextMargins(int AVisibleIndex, TRect& AMargins) = 0;
  virtual int GetFrameWidth() { return 0; }
  virtual int GetImageTextDistance() = 0;
  virtual int GetMinTabNormalWidth() = 0;
  virtual TColor GetTabColor(int AVisibleIndex) = 0;
  // A new region (the caller owns it) in which the tab is drawn.
  virtual std::unique_ptr<TcxRegion> GetTabClipRegion(int AVisibleIndex);
  // How the tab's region combines with the clip while the tab is drawn.
  virtual TcxRegionOperation GetTabClipRegionOperation(int AVisibleIndex) { return roIntersect; }
  virtual void GetTabTextOffsets(int AVisibleIndex, int& ABefore, int& AAfter) = 0;
  virtual void GetTabCompressedTextOffsets(int AVisibleIndex, int& ABefore, int& AAfter) = 0;
  virtual void GetTabThemeParams(int AVisibleIndex, int& APart, int& AState);
  virtual void GetTabsAreaMargins(TRect& AMargins) { AMargins = cxEmptyRect; }
  // X: gap between neighbouring tabs of a row, Y: gap between rows (for horizontal tabs).
  virtual TPoint GetTabsDistance() { return TPoint{0, 0}; }
  virtual void CalculateTabsArea(TcxPCNavigatorButtons AButtons, TcxPCTabsAreaInfo& AInfo) = 0;
  virtual bool GetNavigatorButtonAt(int X, int Y, TcxPCNavigatorButton& AButton) = 0;
  virtual bool IsPointInTab(int AVisibleIndex, int X, int Y) { return true; }
  virtual bool IsTabPressedLook(int AVisibleIndex) = 0;
  virtual bool IsTabDrawnByEvent(int AVisibleIndex) { return false; }
  virtual bool IsNativePainting() { return false; }
  virtual bool NeedsRedrawOnResize() { return IsNativePainting(); }
  virtual bool IsFramePainted();
  virtual TRect GetGoDialogButtonBounds() = 0;
  virtual void SetTabContentRects(int AVisibleIndex, const TRect& AImageRect, const TRect& ATextRect) = 0;

  // ---- Painting
  virtual void PaintControl() { PaintTabControl(); }
  virtual void PaintTabControl();
  virtual void DrawNavigatorButtons() = 0;
  virtual void DrawFrame() = 0;
  virtual void DrawTabs() = 0;
  virtual void DrawPageArea();
  virtual void DrawTabContent(int AVisibleIndex) { DrawTabImageAndText(AVisibleIndex); }
  virtual void FillPageArea();
  virtual void DoDrawTabEx(int AVisibleIndex) {}
  virtual void PrepareTabTextBitmap(TBitmap* ABitmap, const TRect& ARect, int AVisibleIndex) {}
  virtual void RepaintNavigatorButton(TcxPCNavigatorButton AButton, TcxPCNavigatorButtonState APreviousState) {}
  virtual void InvalidateNavigatorArea() {}
  virtual void RepaintTab(int AVisibleIndex, TcxTabChange AKind) {}

  // ---- Shared operations
  TRect GetPageBoundsRect();
  TRect GetFrameBoundsRect();
  static TRect CalculateRectFromMargins(const TRect& ABounds, const TRect& AMargins, TcxTabPosition APosition);
  static void MapPointToTabPosition(const TRect& R, TPoint& P, TcxTabPosition APosition);
  static void MapPolylineToTabPosition(const TRect& R, std::vector<TPoint>& APoints, TcxTabPosition APosition);
  void DrawPolyline(const std::vector<TPoint>& APoints, TColor AColor);
  void DrawPolylineForTabPosition(const TRect& R, const std::vector<TPoint>& APoints, TColor AColor,
                                  TcxTabPosition APosition);
  void SaveClipRegion();
  void RestoreClipRegion();
  bool SetClipRect(const TRect& R, bool AIntersect);
  void InvalidateRect(const TRect& R);
  void InvalidateTab(int AVisibleIndex);
  void InvalidateTabRowGroup(int AVisibleIndex);
  bool IsOwnerDrawTabs();
  bool DoOwnerDrawTab(int AVisibleIndex);
  void CalculateTabContentLayout(int AVisibleIndex);
  void DrawTabImageAndText(int AVisibleIndex);
  void ExcludeTabContentFromClip(int AVisibleIndex);
  TBitmap* CreateTabCaptionBitmap(int AVisibleIndex);
  TBitmap* GetTabCaptionBitmap(int AVisibleIndex);

  TColor GetHotTrackColor();
  TColor GetTabTextColor(int AVisibleIndex);
  TColor GetHighlightedTabTextColor(int AVisibleIndex, TColor ADefaultColor);
  int GetTabThemeState(int AVisibleIndex);
  TColor GetDisabledTextHighlightColor() { return clBtnHighlight; }
  TColor GetDisabledTextShadowColor() { return clBtnShadow; }
  TColor GetSelectionColor() { return clHighlight; }
  int GetMaxTabTextHeight();
  void GetThemedPageMargins(TRect& AMargins);
  TSize GetImageSize();
  TSize GetRotatedImageSize();
  bool HasTabImage(int AVisibleIndex);

protected:
  TcxCanvas* Canvas() const;
  TcxPCTabContentRects FTabContentRects;

private:
  void DrawCaption(int AVisibleIndex, bool AEnabled, TColor ABackground);
  void RenderCaption(TBitmap* ABitmap, int AVisibleIndex, bool ANative, bool AEnabled, TColor ABackground);

  std::unique_ptr<TcxPCPainterParentInfo> FParentInfo;
  TcxCustomTabControl* FParentControl;
  // Saved clip regions; null stands for "no clip region".
  std::vector<HRGN> FClipRegions;
};

// ---- Unit routines that painters use -----------------------------------------------------------

bool IsTabTextVertical(TcxCustomTabControl* AControl);
int GetTabTextOrientation(TcxCustomTabControl* AControl);
int GetTabImageRotation(TcxCustomTabControl* AControl);
bool NeedsRotatedTabText(TcxCustomTabControl* AControl);
bool IsBottomToTopTabOrder(TcxCustomTabControl* AControl);
bool IsRightToLeftTabOrder(TcxCustomTabControl* AControl);
// Margins given as for tabs on top, turned for the real position.
TRect RotateMarginsForTabPosition(const TRect& AMargins, TcxTabPosition APosition);
void ExtendRectByOffsets(TRect& R, const TRect& AOffsets);
int GetPointCoordinate(const TPoint& P, bool AVertical);
void SetPointCoordinate(TPoint& P, bool AVertical, int AValue);
void SetRectEdge(TRect& R, bool ALeftTopSide, bool AVertical, int AValue);
bool IsEitherButton(TcxPCNavigatorButton A1, TcxPCNavigatorButton A2, TcxPCNavigatorButton AButton);
int CountNavigatorButtons(TcxPCNavigatorButtons AButtons);
TcxPCNavigatorButton FirstNavigatorButton(TcxPCNavigatorButtons AButtons);
// The one-line extent of a caption in AFont (null: the font the control prepares for the tab).
TSize GetTabCaptionExtent(TcxTab* ATab, const String& ACaption, TFont* AFont = nullptr);
void ValidateRectSize(TRect& R);
bool HasImages(TCustomImageList* AImages);
void PrepareImageBitmap(TBitmap& ABitmap, TcxCanvas& ACanvas, const TSize& ASize, TColor AColor);
// Whether hot tabs take the system's hot-tracking colour (else pure blue): found from the
// platform version when first asked; DetectHotLightColorSupport asks again.
void DetectHotLightColorSupport();
bool IsHotLightColorSupported();
// The screen canvas on which painters measure captions (made on first use).
TcxCanvas& GetMeasureCanvas();
void cxFreeMeasureCanvas();

// ---- The tab control ----------------------------------------------------------------------------

class TcxCustomTabControl : public TcxControl {
  BX_CLASS(TcxCustomTabControl, TcxControl)
public:
  explicit TcxCustomTabControl(TComponent* AOwner);
  ~TcxCustomTabControl() override;

  // Properties.
  bool Focusable() const { return FFocusable; }
  void SetFocusable(bool Value) { FFocusable = Value; }
  bool HideTabs() const { return FHideTabs; }
  void SetHideTabs(bool Value);
  bool HotTrack() const { return FHotTrack; }
  void SetHotTrack(bool Value);
  int ImageBorder() const { return FImageBorder; }
  void SetImageBorder(int Value);
  TCustomImageList* Images() const;
  void SetImages(TCustomImageList* Value);
  int MaxRotatedTabWidth();
  void SetMaxRotatedTabWidth(int Value);
  bool MultiLine() const { return FMultiLine; }
  void SetMultiLine(bool Value);
  TcxPCNavigatorPosition NavigatorPosition() const { return FNavigatorPosition; }
  void SetNavigatorPosition(TcxPCNavigatorPosition Value);
  TcxPCOptions Options() const { return FOptions; }
  void SetOptions(TcxPCOptions Value);
  bool OwnerDraw() const { return FOwnerDraw; }
  void SetOwnerDraw(bool Value);
  bool RaggedRight() const { return FRaggedRight; }
  void SetRaggedRight(bool Value);
  bool Rotate() const { return FRotate; }
  void SetRotate(bool Value);
  bool ScrollOpposite() const { return FScrollOpposite; }
  void SetScrollOpposite(bool Value);
  bool ShowFrame() const { return FShowFrame; }
  void SetShowFrame(bool Value);
  TcxPCStyleID Style() const { return FStyle; }
  void SetStyle(TcxPCStyleID Value);
  Smallint TabHeight() const { return FTabHeight; }
  void SetTabHeight(Smallint Value);
  int TabIndex() const { return FTabIndex; }
  void SetTabIndex(int Value);
  TcxTabPosition TabPosition() const { return FTabPosition; }
  void SetTabPosition(TcxTabPosition Value);
  TcxTabs* Tabs() const { return FTabs.get(); }
  TcxTabSlants* TabSlants() const { return FTabSlants.get(); }
  void SetTabSlants(TcxTabSlants* Value) { FTabSlants->Assign(Value); }
  Smallint TabWidth() const { return FTabWidth; }
  void SetTabWidth(Smallint Value);
  int TabCaptionAlignment() const { return FTabCaptionAlignment; }

  TcxPCCustomPainter* Painter() const { return FPainter.get(); }
  TcxPCImageList* ImageList() const { return FImageList.get(); }
  TcxVisibleTabList* VisibleTabList() const { return FVisibleTabList.get(); }
  TcxPCGoDialog* GoDialog() const { return FGoDialog; }
  TcxTimer* ScrollTimer() const { return FScrollTimer; }

  // State read by the tabs and the painter.
  int MainTabVisibleIndex() const { return FMainTabVisibleIndex; }
  int HotTabVisibleIndex() const { return FHotTabVisibleIndex; }
  int PressedTabVisibleIndex() const { return FPressedTabVisibleIndex; }
  int FocusedTabVisibleIndex() const { return FFocusedTabVisibleIndex; }
  bool MultiSelectMode() const { return FMultiSelectMode; }
  bool GoDialogShowing() const { return FGoDialogShowing; }
  int ChangeLockCount() const { return FChangeLockCount; }
  TcxPCNavigatorButtons NavigatorButtons() const { return FNavigatorButtons; }
  TcxPCNavigatorButtonState NavigatorButtonState(TcxPCNavigatorButton AButton) const {
    return FNavigatorButtonStates[AButton];
  }
  TcxPCNavigatorButtons HotNavigatorButton() const { return FHotNavigatorButton; }
  TcxPCNavigatorButtons PressedNavigatorButton() const { return FPressedNavigatorButton; }

  // Layout state.
  int FirstVisibleTab() const { return FFirstVisibleTab; }
  int LastVisibleTab() const { return FLastVisibleTab; }
  bool IsLastTabFullyShown() const { return FIsLastTabFullyShown; }
  int RowCount() const { return FRowCount; }
  int TopLeftRowCount() const { return FTopLeftRowCount; }
  int RowThickness() const { return FRowThickness; }
  TRect TopLeftRowsBounds() const { return FTopLeftRowsBounds; }
  TRect BottomRightRowsBounds() const { return FBottomRightRowsBounds; }
  const TcxPCTabsAreaInfo& TabsAreaInfo() const { return FTabsArea; }
  int RelayoutCount() const { return FRelayoutCount; }

  // Selection and change events.
  bool IsChangeEventLocked();
  void LockChangeEvent(bool ALock);
  void CloseTab();
  void ClickTab(int AVisibleIndex, bool ACtrl);
  void ScrollTabs(TcxPCNavigatorButton AButton);
  void ShowGoDialog();
  void RedrawAll();
  void UpdateHotTrack(TShiftState AShift);
  void UpdateHotTrack();
  void UpdateNavigatorButtonsState();
  bool CanEnableNavigatorButton(TcxPCNavigatorButton AButton);
  void UpdateImagesRotation();
  void UpdateStyleFromLookAndFeel();

  // Layout.
  virtual void Relayout();
  void CalculateTabsLayout();
  void CalculateTabNormalSizes();
  void CalculateRowThickness();
  void ArrangeRows();
  bool CalculateTabsArea(TcxPCNavigatorButtons AButtons);
  void MakeTabVisible(int AVisibleIndex);
  void GetShownTabRange(int& AFirst, int& ALast) const;
  // One entry per row position: the first and the last visible index shown in it.
  void GetLineIndexBounds(std::vector<std::pair<int, int>>& ABounds) const;
  int VisibleIndexOfTabAt(int X, int Y);
  bool IsCursorOverTabRow(int X, int Y);
  // The gaps between neighbouring tabs of a row and between rows, for the current rotation.
  int AlongGap();
  int AcrossGap();

  // Virtual operations.
  virtual bool CanClose();
  virtual void DoClose();
  virtual bool ProcessAccelerator(char32_t ACharCode);
  virtual bool CanSelectTab(int ATabIndex);
  virtual TWinControl* GetMainPage() { return nullptr; }
  virtual int GetTabImageIndex(int ATabIndex);
  virtual TWinControl* GetTabPage(int ATabIndex) { return nullptr; }
  virtual void SelectTabFromGoDialog(int ATabIndex);
  virtual void ImagesChanged();
  virtual bool ProcessNavigationKey(uint16_t& AKey, TShiftState AShift);
  virtual void PrepareTabFont(TcxTab* ATab, TcxCanvas& ACanvas);
  virtual bool IsTabVisibilityChecked() { return false; }
  virtual bool PrintsClient() { return true; }
  virtual void Change();
  virtual bool CanChange(int ANewTabIndex) { return true; }

  bool CanFocus() override;
  bool HasScrollBars() const override { return false; }
  bool IsBackgroundErased() override { return false; }
  void HandleLookAndFeelChange(TcxLookAndFeel* Sender, TcxLookAndFeelValues AChangedValues) override;
  void DoFocusChanged() override;
  void DoMouseLeave(TControl* AControl) override;
  void AdjustClientRect(TRect& Rect) override;
  void DefineProperties(TFiler* Filer) override;
  void Loaded() override;
  void Dispatch(TMessage& Message) override;

  TcxPCCanCloseEvent OnCanClose;
  TNotifyEvent OnChange;
  TcxDrawTabEvent OnDrawTab;
  TcxDrawTabExEvent OnDrawTabEx;
  TcxGetTabImageEvent OnGetImageIndex;

protected:
  void CreateHandle() override;
  void CreateParams(TCreateParams& Params) override;
  void Paint() override;
  void KeyDown(uint16_t& Key, TShiftState Shift) override;
  void MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y) override;
  void MouseMove(TShiftState Shift, int X, int Y) override;
  void MouseUp(TMouseButton Button, TShiftState Shift, int X, int Y) override;
  void Resize() override;
  bool DoMouseWheel(TShiftState Shift, int WheelDelta, TPoint MousePos) override;
  // Selects the tab without asking CanChange or firing OnChange and without relayout of the
  // page switch (used while pages join and leave).
  void SetTabIndexQuietly(int Value);
  // A relayout after a scroll or selection change: the tabs' sizes are kept when still valid.
  void RelayoutKeepingSizes();

private:
  friend class TcxTab;
  friend class TcxTabs;
  void SetPainterClass(TcxPCPainterClass AClass);
  void TabSlantsChanged(TObject* Sender);
  void ImageListChanged(TObject* Sender);
  void PrepareImageBitmap(TBitmap* ABitmap);
  void ScrollTimerTick(TObject* Sender);
  void StartScrollTimer();
  void StopScrollTimer();
  void SetNavigatorButtonState(TcxPCNavigatorButton AButton, TcxPCNavigatorButtonState AState);
  void PressNavigatorButton(TcxPCNavigatorButton AButton);
  void ReleasePressedNavigatorButton(int X, int Y);
  void NavigatorMouseUp(TcxPCNavigatorButton AButton);
  void GoDialogTabClick(int ATabIndex);
  void ResetGoDialogState();
  int FindNavigationTarget(uint16_t AKey, TShiftState AShift, bool& AWrap);
  void ReadClientRect(TReader* Reader, int AIndex);
  void WriteClientRect(TWriter* Writer, int AIndex);
  TRect StreamedClientRect();

  // Layout steps.
  void ResetLayout();
  void CalculateSingleLineLayout();
  void CalculateMultiLineLayout();
  bool CalculateTabsAreaWithoutButtons();
  void DropHiddenNavigatorButtons();
  void CalculateRowsAlongPositions();
  void PlaceTabsAlongRow(int AFirst, int ALast, bool ANoStop);
  void FitSingleRow();
  void StretchRows();
  void DistributeTabsToRows();
  void BalanceRows(int AFirst, int ALast);
  void CalculateRowsAcrossPositions();
  void DoRelayout(bool AKeepSizes);

  int FChangeLockCount = 0;
  TRect FLoadedClientRect{};
  bool FLoadedClientRectRead = false;
  bool FFocusable = true;
  TcxPCGoDialog* FGoDialog = nullptr;
  bool FHideTabs = false;
  bool FHotTrack = false;
  TcxPCNavigatorButtons FHotNavigatorButton;
  int FHotTabVisibleIndex = -1;
  int FImageBorder = 0;
  std::unique_ptr<TcxPCImageList> FImageList;
  bool FGoDialogShowing = false;
  int FMainTabVisibleIndex = -1;
  int FMaxRotatedTabWidth = 0;
  bool FMultiLine = false;
  bool FMultiSelectMode = false;
  TcxPCNavigatorButtons FNavigatorButtons;
  TcxPCNavigatorButtonState FNavigatorButtonStates[4] = {nbsNormal, nbsNormal, nbsNormal, nbsNormal};
  TcxPCNavigatorPosition FNavigatorPosition = npRightTop;
  TcxPCOptions FOptions = cxPCDefaultOptions;
  bool FOwnerDraw = false;
  std::unique_ptr<TcxPCCustomPainter> FPainter;
  TcxPCNavigatorButtons FPressedNavigatorButton;
  int FPressedTabVisibleIndex = -1;
  bool FRaggedRight = false;
  bool FRotate = false;
  bool FScrollOpposite = false;
  bool FShowFrame = false;
  TcxPCStyleID FStyle = 0;
  int FTabCaptionAlignment = 2;
  int FTabIndex = -1;
  TcxTabPosition FTabPosition = tpTop;
  // The visible list outlives the tabs (a tab being freed still asks for its visible index).
  std::unique_ptr<TcxVisibleTabList> FVisibleTabList;
  std::unique_ptr<TcxTabs> FTabs;
  Smallint FTabWidth = 0;
  Smallint FTabHeight = 0;
  std::unique_ptr<TcxTabSlants> FTabSlants;
  TcxTimer* FScrollTimer = nullptr;
  int FFocusedTabVisibleIndex = -1;
  bool FIsRelayoutRunning = false;

  // Layout fields.
  int FFirstVisibleTab = -1;
  int FLastVisibleTab = -1;
  bool FIsLastTabFullyShown = false;
  int FRowCount = 0;
  int FTopLeftRowCount = 0;
  int FRowThickness = 0;
  TRect FTopLeftRowsBounds{};
  TRect FBottomRightRowsBounds{};
  TcxPCTabsAreaInfo FTabsArea;
  // The tabs' normal sizes and their total length stay valid until a full relayout.
  bool FTabSizesValid = false;
  long long FTotalTabsLength = 0;
  int FRelayoutCount = 0;
};

// ---- The page control ---------------------------------------------------------------------------

// Registers the page control and its pages with the class registry, so that form resources
// can name them (once; the painters unit's start calls it).
void cxRegisterPageControlClasses();

class TcxPageControl : public TcxCustomTabControl {
  BX_CLASS(TcxPageControl, TcxCustomTabControl)
public:
  static void PublishProperties(TPublisher<TcxPageControl>& P);
  explicit TcxPageControl(TComponent* AOwner);
  ~TcxPageControl() override;

  TcxTabSheet* ActivePage() const { return FActivePage; }
  void SetActivePage(TcxTabSheet* Value);
  int ActivePageIndex() const;
  void SetActivePageIndex(int Value);
  int PageCount() const { return int(FPages.size()); }
  TcxTabSheet* Pages(int Index) const;
  int IndexOfPage(const TcxTabSheet* APage) const;
  void SelectNextPage(bool AGoForward, bool ACheckTabVisible = true);
  TcxTabSheet* FindNextPage(TcxTabSheet* APage, bool AGoForward, bool ACheckTabVisible);
  bool DoPageChanging(TcxTabSheet* APage);

  void GetChildren(const TGetChildProc& Proc, TComponent* Root) override;
  void SetChildOrder(TComponent* Child, Integer Order) override;
  void Loaded() override;
  void Relayout() override;
  bool MayFocusOnClick() override;

  TcxPageChangingEvent OnPageChanging;

  // Virtual operations of the tab control.
  void DoClose() override;
  TWinControl* GetMainPage() override;
  TWinControl* GetTabPage(int ATabIndex) override;
  void ImagesChanged() override;
  bool IsTabVisibilityChecked() override { return true; }
  bool PrintsClient() override { return false; }
  bool CanChange(int ANewTabIndex) override;
  void Change() override;

private:
  friend class TcxTabSheet;
  void SyncActivePageWithTabIndex();
  void UpdateTab(TcxTabSheet* APage);
  void UpdateTabs();
  void InsertPage(TcxTabSheet* APage);
  void RemovePage(TcxTabSheet* APage);
  void ChangeActivePage(TcxTabSheet* APage);
  void MovePage(TcxTabSheet* APage, int ANewIndex);
  void CheckActivePageEnabled();

  TcxTabSheet* FActivePage = nullptr;
  bool FInsertingPage = false;
  std::vector<TcxTabSheet*> FPages;
};

class TcxTabSheet : public TCustomControl {
  BX_CLASS(TcxTabSheet, TCustomControl)
public:
  static void PublishProperties(TPublisher<TcxTabSheet>& P);
  explicit TcxTabSheet(TComponent* AOwner);
  ~TcxTabSheet() override;

  bool Highlighted() const { return FHighlighted; }
  void SetHighlighted(bool Value);
  int ImageIndex() const { return FImageIndex; }
  void SetImageIndex(int Value);
  TcxPageControl* PageControl() const { return FPageControl; }
  void SetPageControl(TcxPageControl* Value);
  int PageIndex() const;
  void SetPageIndex(int Value);
  TcxTab* Tab() const { return FTab; }
  bool TabVisible() const { return FTabVisible; }
  void SetTabVisible(bool Value);
  int BorderWidth() const { return FBorderWidth; }
  void SetBorderWidth(int Value);

  void SetParent(TWinControl* AParent) override;
  void ReadState(TReader* Reader) override;
  void Dispatch(TMessage& Message) override;
  void AdjustClientRect(TRect& Rect) override;

  TNotifyEvent OnHide;
  TNotifyEvent OnShow;

protected:
  void CreateParams(TCreateParams& Params) override;

private:
  friend class TcxPageControl;
  void SetPageControlDirect(TcxPageControl* Value);
  void UpdateTab();
  void EraseBackground(TMessage& Message);
  void ShowingChanged();

  bool FHighlighted = false;
  int FImageIndex = -1;
  TcxPageControl* FPageControl = nullptr;
  TcxTab* FTab = nullptr;
  bool FTabVisible = true;
  int FBorderWidth = 0;
};
