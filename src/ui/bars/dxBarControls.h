#pragma once
// The bar windows: TCustomdxBarControl shows one list of item links (every toolbar, the main
// menu, every drop-down and popup menu), owns one item control per shown link, tracks the hot
// item and keeps the chain of bar controls in menu mode; TdxBarControl is the window of a bar
// (docked in a dock site or floating); TdxBarSubMenuControl the window of a sub-menu or popup
// menu.
//
// The layout of the items, the painting, the frames and the menu mode's keys of these windows
// are simple here: what the bar manager, the bars, the dock sites, the hooks and the popup
// menus rely on is in place with its behaviour.

#include <functional>
#include <memory>
#include <utility>
#include <vector>

#include "platform/vcl/Controls.h"
#include "ui/bars/dxBarPainters.h"
#include "ui/bars/dxBarTypes.h"

class TdxBarShadow;
class TcxObjectLink;
class TdxBarQuickControl;
class TdxBarQuickSubItem;
class TCustomForm;

class TCustomdxBarControl : public TCustomControl {
  BX_CLASS(TCustomdxBarControl, TCustomControl)
public:
  // The manager owns the window; it joins the list of live bar controls.
  explicit TCustomdxBarControl(TdxBarManager* ABarManager);
  ~TCustomdxBarControl() override;

  TdxBarManager* BarManager() const { return FBarManager; }
  TdxBarManager* GetBarManager() const { return FBarManager; }
  TdxBarItemControlPainterClass Painter() const;
  TdxBarItemLinks* ItemLinks() const { return FItemLinks; }
  void SetItemLinks(TdxBarItemLinks* Value);
  bool IsDestroying() const;

  // ---- Menu mode: the chain of active bar controls ----
  bool IsActive() const { return FActive; }
  // Every call first cancels the manager's hint; becoming active pushes the control on the
  // chain (ActiveBarControl) and updates the actions of its items; becoming inactive clears the
  // selection and pops the control.
  virtual void SetActive(bool Value);
  TCustomdxBarControl* NextActive() const { return FNextActive; }
  // Leaves menu mode and closes the parent bar control the same way, so the whole chain goes.
  virtual void CloseChain();
  // The bar control whose item opened this menu (null for toolbars and root popup menus).
  TCustomdxBarControl* ParentBar() const { return FParentBar; }
  void SetParentBar(TCustomdxBarControl* Value) { FParentBar = Value; }
  TCustomdxBarControl* ChildMenu() const { return FChildMenu; }
  void SetChildMenu(TCustomdxBarControl* Value) { FChildMenu = Value; }
  // Menus are drop-down or popup menu windows.
  virtual bool IsMenuLike() const { return false; }
  // The manager is customizing or designing.
  virtual bool IsCustomizing() const;
  // The links belong to the "Add or Remove Buttons" sub-item of a quick drop-down (the quick
  // drop-down itself answers true as well).
  virtual bool IsQuickCustomizationMenu() const;

  // ---- Selection ----
  TdxBarItemControl* SelectedControl() const { return FSelectedControl; }
  virtual void SetSelectedControl(TdxBarItemControl* AControl);
  // Keyboard selection: the old selection drops its pressed state, then SetSelectedControl.
  virtual void SelectItem(TdxBarItemControl* AControl);
  // SetSelectedControl, and a sub-item's menu opens.
  void SelectAndOpen(TdxBarItemControl* AControl);
  virtual void HotItemChanged(TdxBarItemControl* AControl);
  // The selected control goes away: the selection is dropped without repainting it.
  void ForgetSelection();
  int MarkState() const { return FMarkState; }
  virtual void SetMarkState(int AState) { FMarkState = AState; }
  // Set on the root of a menu chain once a menu of it expanded: every menu the chain opens
  // afterwards shows all its links; cleared when the root leaves menu mode.
  bool MenusExpanded = false;

  // ---- Items ----
  // Makes the item controls of the available links (the window does it when it gets a handle).
  virtual void CreateControls();
  virtual void DestroyControls();
  // Lays the window out again (nothing while the window or its bar is locked or has no handle).
  virtual void Rebuild();
  TdxBarItemControl* ItemControlAt(const TPoint& AClientPoint) const;
  // The first visible link that may have a place (a scrolled menu's top link).
  virtual int FirstShownIndex() const { return 0; }
  // The visible links, from the first to before the second index, that may lie in AArea
  // (client coordinates); a walk over them still ends at the first link without a place.
  virtual std::pair<int, int> LinksInArea(const TRect& AArea) const;
  bool GetItemRect(TdxBarItemControl* AControl, TRect& R) const;
  bool ContainsControl(TdxBarItemControl* AControl) const;
  // The window under the cursor is this window.
  bool IsCursorOver() const;
  // No mouse position is recorded: the next mouse move is handled even where the cursor rests.
  void ForgetCursorPos() { FLastMouse = TPoint{-1, -1}; }
  bool ContainsCursor() const { return IsCursorOver(); }
  virtual void RepaintItem(TdxBarItemControl* AControl);
  virtual void UpdateFont() {}
  // Refreshes colours, background and shadow after a style or colour change.
  virtual void RefreshColors() { Invalidate(); }
  virtual void RefreshShadow();

  // ---- Shadow ----
  // The window's drop shadow; it follows the window's moves, sizes, showing and hiding.
  TdxBarShadow* Shadow() const { return FShadow.get(); }
  // The item that opened this window (screen coordinates; empty for none): a shadow runs
  // round item and window together when they touch.
  TRect ParentItemRect{};
  bool IsParentItemAdjacent() const;
  // The painter casts shadows and the window is visible.
  virtual bool ShadowWanted() const;
  void UpdateShadow();

  // ---- Docking ----
  TdxDockControl* DockControl() const { return FDockControl; }
  virtual void SetDockControl(TdxDockControl* Value);
  TdxBarDockingStyle DockingStyle() const { return FDockingStyle; }
  virtual void SetDockingStyle(TdxBarDockingStyle Value) { FDockingStyle = Value; }
  bool IsVertical() const { return FDockingStyle == dsLeft || FDockingStyle == dsRight; }
  bool IsDockedVertically() const { return IsVertical(); }
  // SetWindowPos with SWP_FRAMECHANGED and nothing else changed.
  void FrameChanged();

  // ---- Dropping dragged links while customizing (dxBarDragLinks.cpp) ----
  // Links may be dropped on the window: the manager customizes.
  virtual bool IsCustomizable() const;
  // The separator strip in front of a control that begins a group (empty when it shows none).
  virtual TRect SeparatorRect(TdxBarItemControl* AControl) const { return TRect{}; }
  // The item control a drop at the client point goes to (null for none): the first whose item
  // rectangle or separator holds the point; AInSeparator: the point lies on the separator;
  // ABefore: on the leading half (of the item, or of its separator); AVertical: the links are
  // stacked downwards.
  virtual TdxBarItemControl* GetDropTarget(const TPoint& AClientPoint, bool& AInSeparator, bool& AVertical,
                                           bool& ABefore) const;

  // Posted when a link became visible or hidden: Rebuild.
  static constexpr UINT WM_DXBAR_RECALC = WM_USER + 1;
  void Dispatch(TMessage& Message) override;

  // The font the items are measured and drawn with: the manager's bar font (a toolbar's own
  // font when its bar uses one).
  virtual HFONT BarFontHandle() const;
  // The text height of "0" in the bar font plus 6 (kept until the next layout).
  int ItemTextHeight() const;
  // What the painter needs of a shown link.
  TdxBarItemControlPainter::TItemState ItemState(TdxBarItemLink* ALink) const;
  // Opens the menu of a sub-item control (closing another open one first).
  void OpenSubMenu(TdxBarItemControl* AControl, bool AByMouse);
  void CloseChildMenu();
  // Enter: a sub-item opens its menu, any other item is clicked.
  void ChooseSelected();
  // The press that closed a drop-down on its button's arrow: that press and its release are
  // swallowed, so the menu does not open again.
  bool IgnoreButtonUp = false;
  // Ctrl+Tab (Ctrl+Shift+Tab backwards): menu mode moves from the chain's toolbar to the next
  // of the manager's bars that has a window and a link to select, with wrap-around.
  void SwitchToNextBar(bool AForward);

protected:
  void CreateParams(TCreateParams& Params) override;
  void CreateWnd() override;
  void DestroyWnd() override;
  void Paint() override;
  virtual void PaintBar(HDC DC);
  virtual void KeyDownMessage(TMessage& Message);
  // Arrows, Home, End, Enter, Esc and the menu keys; true when the key was taken.
  virtual bool HandleNavigationKey(UINT AKey, TdxBarItemLink* ASelected);
  virtual void MouseMoveOver(TdxBarItemControl* AControl);
  virtual void MousePress(TdxBarItemControl* AControl);
  virtual void MouseRelease(TdxBarItemControl* AControl);

  TdxBarManager* FBarManager;
  mutable int FItemTextHeight = 0;
  TPoint FLastMouse{-1, -1};
  TdxBarItemLinks* FItemLinks = nullptr;
  TdxBarItemControl* FSelectedControl = nullptr;
  TdxDockControl* FDockControl = nullptr;
  TdxBarDockingStyle FDockingStyle = dsNone;
  TCustomdxBarControl* FParentBar = nullptr;
  TCustomdxBarControl* FChildMenu = nullptr;
  bool FActive = false;
  TCustomdxBarControl* FNextActive = nullptr;
  int FMarkState = 0;
  bool FLocked = false;
  std::unique_ptr<TdxBarShadow> FShadow;
};

// The head of the chain of active bar controls (the one with the menu focus), or null.
TCustomdxBarControl* ActiveBarControl();
// From a bar control up to the one that is not a menu: a menu's parent bar, or the bar of the
// link whose drop-down opened it; stops at a control being destroyed.
TCustomdxBarControl* RootBarControl(TCustomdxBarControl* AControl);
// The same, null when the root is a menu.
TdxBarControl* RootToolbarControl(TCustomdxBarControl* AControl);
TCustomdxBarControl* ItemControlRootBar(TdxBarItemControl* AItemControl);
TdxBarControl* ItemControlRootToolbar(TdxBarItemControl* AItemControl);
// A toolbar window docked at the left or right; rotated: and its bar turns its captions.
bool IsVerticalBar(TCustomdxBarControl* AControl);
bool IsRotatedBar(TCustomdxBarControl* AControl);
// True while a popup menu of any manager is shown.
bool AnyPopupMenuShown();

class TdxBarControl : public TCustomdxBarControl {
  BX_CLASS(TdxBarControl, TCustomdxBarControl)
public:
  TdxBarControl(TdxBarManager* ABarManager, TdxBar* ABar);
  ~TdxBarControl() override;
  TdxBar* Bar() const { return FBar; }
  HFONT BarFontHandle() const override;
  // A control of an edit or combo made for a turn of the items other than the one the bar's
  // controls were last checked for: the next Rebuild checks them all again.
  void WindowItemControlMade(bool ARotated) {
    if (FControlsTurn != int(ARotated)) FControlsTurn = -1;
  }

  // ---- Placed by code: dock sites then use the bar's Row and OneOnRow ----
  void BeginInternalChange() { ++FInternalChangeCount; }
  void EndInternalChange() {
    if (FInternalChangeCount > 0) --FInternalChangeCount;
  }
  bool IsInternalChange() const { return FInternalChangeCount > 0; }

  // ---- Docking and floating ----
  // Enters or leaves moving mode for a drag (the bars collection's dragged window follows);
  // leaving stores the position in the bar.
  virtual void SetMoving(bool AMoving);
  bool Moving() const { return FMoving; }
  // Moves the window to a side and dock site (none for floating), recreating or re-parenting
  // its handle and rebuilding; nothing without a bar or while the window is destroyed.
  virtual void ChangeDocking(TdxBarDockingStyle AStyle, TdxDockControl* ADockControl);
  // The window size for a side: floating from the bar's FloatClientWidth, docked from its items
  // (a WholeRow bar takes the dock site's length).
  virtual void CalcDockedSize(TdxBarDockingStyle AStyle, TSize& ASize);
  // Where the cursor lies inside the window for a side while it is dragged.
  virtual void GetDragOffset(TdxBarDockingStyle AStyle, TPoint& APoint);
  // A visible bar outside moving mode and outside the manager's destruction stores its place.
  virtual void StoreBarPosition();
  virtual void RefreshFrame();
  void RecalcFrame() { RefreshFrame(); }
  virtual void UpdateCaption();
  void SetDockingStyle(TdxBarDockingStyle Value) override;
  virtual void UpdateAlphaBlend();
  // Floating or MultiLine: the window wraps and is never truncated.
  bool IsMultiLine() const;
  bool CanWrap() const { return IsMultiLine(); }
  // The bar shows the mark when it is truncated (or the painter offers quick customizing).
  virtual bool HasMark() const;
  // Set by the dock layout when the window got less length than its items need.
  bool HasHiddenItems() const { return FHasHiddenItems; }
  void SetHasHiddenItems(bool Value) { FHasHiddenItems = Value; }
  virtual void UpdateMark() {}
  int GetRowIndex() const;
  int GetColIndex() const;
  TdxDockCol* GetDockCol() const;
  void SetDockControl(TdxDockControl* Value) override;
  // A double click on the caption or empty space: a docked bar floats, a floating one docks
  // where it was docked last (at the top when never), when the manager allows it.
  void ToggleDocking();
  // Whether the caption's close button may act.
  virtual bool CloseButtonAllowed() const { return true; }
  // Drops while customizing: also the bar's AllowCustomizing; past the last link of a line the
  // drop goes behind the line's end.
  bool IsCustomizable() const override;
  TRect SeparatorRect(TdxBarItemControl* AControl) const override;
  TdxBarItemControl* GetDropTarget(const TPoint& AClientPoint, bool& AInSeparator, bool& AVertical,
                                   bool& ABefore) const override;

  // ---- Minimize, restore and close of a maximized MDI child, at the main menu's end ----
  // The bar is the main menu, the manager knows a maximized child and the active child has
  // a window menu.
  bool HasMDIButtons() const;
  // The three buttons, or the main menu's lone close button (the manager's ShowCloseButton).
  bool HasCaptionButtons() const;
  // One button: the system's menu-bar button less 2 wide and 4 high.
  TSize CaptionButtonSize() const;
  // The length the buttons take along the bar and across it.
  int CaptionButtonsWidth() const;
  int CaptionButtonsHeight() const;
  // AIndex 0 minimize, 1 restore, 2 close, in client coordinates (empty when not shown).
  TRect GetCaptionButtonRect(int AIndex) const;
  // Restore and the lone close always; minimize and close as the child's window menu has
  // them: no bit of AMask (3 disabled or grayed, for clicks; 1 grayed, for hot tracking).
  bool IsCaptionButtonEnabled(int AIndex, UINT AMask) const;
  // The shown button at a client point (-1 for none).
  int CaptionButtonAt(const TPoint& AClientPoint) const;
  // The button held down (-1 none) and the one under the cursor (-1 none).
  int PressedCaptionButton() const { return FPressedCaptionButton; }
  int HotCaptionButton() const { return FHotCaptionButton; }

  // ---- The "More Buttons" mark at the far end of a docked bar ----
  // Its rectangle in client coordinates (empty unless the bar is docked and shows the mark).
  TRect GetMarkRect() const;
  TRect GetMarkScreenRect() const;
  // Where a client point of a docked bar lies: HTCLIENT over an item, 0 over the mark,
  // HTCAPTION on the grip and on empty space.
  int DockedHitTest(const TPoint& AClientPoint) const;
  // 1 hot (with the hint "More Buttons"), 2 the drop-down of the links the bar has no room
  // for open (nothing to list leaves it hot), 0 normal; the mark is redrawn.
  void SetMarkState(int AState) override;
  TdxBarQuickControl* QuickControl() const { return FQuickControl; }
  // In keyboard menu mode the mark follows the last shown link: it is selected (drawn hot) with
  // no link selected, and Enter or the opening arrow drops its drop-down down with the first
  // link selected.
  bool MarkSelected() const { return FMarkSelected; }
  // The drop-down tells its bar it closed; APressOnMark: the click that closed it lies on the
  // mark and must not open it again.
  void QuickControlClosed(TdxBarQuickControl* AControl, bool APressOnMark);

  // ---- The floating frame: caption, close button and sizing edges ----
  // The bar floats with a caption whose close button may act: the bar allows closing and is
  // not the main menu.
  bool CanClose() const;
  // The caption in client coordinates (empty when docked).
  TRect GetCaptionClientRect() const;
  // The close button in client coordinates: the painter's size centred in a square of the
  // caption's height at its right end (empty when the bar cannot be closed).
  TRect GetCloseButtonRect() const;
  // 0 normal, 1 hot, 2 pressed.
  int CloseButtonState() const { return FCloseButtonState; }
  // Where a client point of a floating bar lies: the sizing edges (HTLEFT, HTRIGHT, HTTOP,
  // HTBOTTOM; corners keep their size), the close button (HTCLOSE), the caption or empty
  // space (HTCAPTION), an item (HTCLIENT).
  int FloatingHitTest(const TPoint& AClientPoint) const;
  // The client size of a floating bar for a requested client height: the narrowest wrap of
  // the items that is not taller (tried only at the widths where the wrap changes).
  TSize CalcFloatingSizeForHeight(int AHeight);
  // A floating bar moved or sized off every monitor comes back to the edge of the work area
  // under the cursor.
  void KeepFloatingOnScreen(WINDOWPOS& APos);
  // Only a floating bar casts a shadow.
  bool ShadowWanted() const override;

  // ---- Sizes the dock layout asks (lengths along a row for the side) ----
  virtual int GetMinWidth(TdxBarDockingStyle AStyle);
  virtual int GetMinHeight(TdxBarDockingStyle AStyle);
  virtual int GetSingleLineWidth(TdxBarDockingStyle AStyle);
  virtual int GetSingleLineHeight(TdxBarDockingStyle AStyle);
  virtual void CalcSizeForWidth(TdxBarDockingStyle AStyle, int AWidth, TSize& ASize);
  virtual void CalcSizeForHeight(TdxBarDockingStyle AStyle, int AHeight, TSize& ASize);

  // ---- Menu mode from the keyboard ----
  // Selects AControl, or the first selectable link, and enters menu mode; the manager's
  // keyboard-menu bar control becomes this one.
  virtual void EnterMenuMode(TdxBarItemControl* AControl);
  virtual void ExitMenuMode();
  void SetActive(bool Value) override;
  void CloseChain() override;
  void Rebuild() override;

  void Dispatch(TMessage& Message) override;
  // The recorded grab of a drag start.
  int GrabX = 0, GrabY = 0, GrabWidth = 0, GrabHeight = 0;

  // The size of a link's item as width and height, on either side: a vertical bar stacks its
  // items as they are; only one that turns its captions makes a caption run downwards.
  virtual TSize LinkSize(TdxBarItemLink* ALink, bool AVertical) const;
  // The frame around the items: the border and grip of a docked bar, the frame and caption of
  // a floating one.
  TRect FrameInsets() const;
  // A floating bar's caption with the line below it.
  int FloatingCaptionHeight() const;
  // A status bar's size grip at its bottom-right end (empty without one), client coordinates.
  TRect GetSizeGripRect() const;

protected:
  void CreateParams(TCreateParams& Params) override;
  void CreateWnd() override;
  void PaintBar(HDC DC) override;
  bool HandleNavigationKey(UINT AKey, TdxBarItemLink* ASelected) override;
  void MouseMoveOver(TdxBarItemControl* AControl) override;
  // The placed links lie in lines whose links share their extent across the bar, one line
  // after the other (downwards, or leftwards in a vertical bar): the lines that reach the area
  // are found by halving, so a hit test or the paint of a part costs what lies there.
  std::pair<int, int> LinksInArea(const TRect& AArea) const override;
  virtual int ItemLength(TdxBarItemLink* ALink, bool AVertical) const;
  virtual int ItemThickness(TdxBarItemLink* ALink, bool AVertical) const;
  // Lays the shown links out in ALength along the bar (wrapping when the bar can); the extent
  // across the bar, and when AApply the links' rectangles.
  int LayoutItems(int ALength, bool AVertical, bool AApply);
  // The press that starts a bar drag.
  virtual bool IsDragPoint(const TPoint& AClientPoint) const;
  // What every left press on the bar does first: a floating bar's form is activated, and a
  // press that lands on no enabled item ends menu mode.
  void PressStarts(const TPoint& AClientPoint);
  // A docked bar whose form is inactive (an MDI frame: the program) takes no hot tracking.
  bool IgnoresMouseMoves() const;
  void WMDestroyHandle();
  void SetCloseButtonState(int AState);
  // The window a press on the size grip sizes.
  HWND SizeGripTarget() const;
  // Press on the close button: the button follows the cursor until the release; released on
  // it, the bar is hidden and the manager's OnBarClose fires.
  void TrackCloseButton();
  // Press on a sizing edge: the bar is sized from its items until the release (Esc keeps the
  // size it had).
  void TrackFloatingSize(int AHitCode, const TPoint& AScreenPoint);
  // The thickness of the wrapped items for a client length and the longest line.
  int WrapExtent(int ALength, int& ALongest);

  void InvalidateMark();
  // A floating bar's hot mark is watched every 50 ms: once the window is hidden or the cursor
  // left the mark, it is normal again.
  void StopMarkTimer();
  void MarkTimerTick();
  bool FMarkTimer = false;
  void InvalidateCaptionButtons();
  // The mouse over and on the caption buttons; true when the message was theirs.
  bool CaptionButtonsMouse(TMessage& Message);
  int FPressedCaptionButton = -1, FHotCaptionButton = -1;
  bool FCaptionButtonInside = false;
  TdxBarQuickControl* FQuickControl = nullptr;
  bool FIgnoreMarkPress = false;
  bool FMarkSelected = false;
  void SetMarkSelected(bool Value);
  // The mark's state as drawn: hot while selected by the keys.
  int MarkPaintState() const { return FMarkState == 0 && FMarkSelected ? 1 : FMarkState; }
  TdxBar* FBar;
  int FInternalChangeCount = 0;
  bool FMoving = false;
  // Set while Rebuild gives a floating bar the size of its items.
  bool FFittingFloatingSize = false;
  // Whether the bar's edit and combo controls were made for turned items (1) or not (0), as
  // the last Rebuild found them; -1: not known.
  int FControlsTurn = -1;
  // The single-line length of the links when the bar was last laid out docked (-1: not yet).
  int FDockedFullLength = -1;
  bool FHasHiddenItems = false;
  bool FSavedFocusValid = false;
  int FCloseButtonState = 0;
  HWND FSavedFocus = nullptr;
};

class TdxBarSubMenuControl : public TCustomdxBarControl {
  BX_CLASS(TdxBarSubMenuControl, TCustomdxBarControl)
public:
  explicit TdxBarSubMenuControl(TdxBarManager* ABarManager);
  ~TdxBarSubMenuControl() override;
  bool IsMenuLike() const override { return true; }
  // A menu opened from a menu that works as a plain menu while customizing (a customizing
  // popup's "Add Item") works as a plain menu too.
  bool IsCustomizing() const override;
  // Drops while customizing: only menus of a popup menu or of a sub-item that allows
  // customizing; none over a scroll arrow or the expand button.
  bool IsCustomizable() const override;
  TRect SeparatorRect(TdxBarItemControl* AControl) const override;
  TdxBarItemControl* GetDropTarget(const TPoint& AClientPoint, bool& AInSeparator, bool& AVertical,
                                   bool& ABefore) const override;
  // Stops the hover delay that would open or close a sub-menu (a press or key acts at once).
  void CancelSubMenuDelay();

  // What a popup menu hands over before showing.
  TRect ExclusionRect{};
  int ButtonWidth = 0, ButtonHeight = 0;
  HWND OwnerWindow = nullptr;
  bool AllowAnimation = true;
  // The menu's right edge lines up with the opener's (ExclusionRect) instead of its left.
  bool AlignToOpenerRight = false;
  std::function<void()> OnPopupCallback;
  std::function<void()> OnCloseUpCallback;
  // The screen point the menu is shown at.
  void SetPosition(const TPoint& AScreenPoint) { FPosition = AScreenPoint; }
  const TPoint& Position() const { return FPosition; }

  // Shows the menu and enters menu mode: the kind of animation is chosen from the manager of
  // the chain's root toolbar; a fade goes through the window system's animation where it has
  // one (never on the 9x family), unfolding and sliding grow the window frame by frame on its
  // timer. A popup menu's OnPopup fires once the window shows.
  virtual void ShowAnimated();
  // Ends a running animation of this menu at once: final place and size, repainted.
  void StopAnimation();
  // Asks for a frame animation (set until the menu shows); it stays set only for the unfolding
  // and sliding kinds of a menu with links outside customizing, and while the animation runs.
  bool Animate = true;
  // Paints the whole client area into DC (the image the animation shows part by part).
  void PaintInto(HDC DC);
  // The kind chosen for this showing.
  TdxBarMenuAnimations AnimationKind() const { return FAnimationKind; }
  // maRandom: R (below 100) chooses unfold below 33, slide below 66, else fade.
  static TdxBarMenuAnimations RandomAnimationKind(int R) { return R < 33 ? maUnfold : R < 66 ? maSlide : maFade; }
  int ItemHeight() const;
  // The height of the expand button's row at the bottom of a menu that shows its recent items.
  int ExpandRowHeight() const;
  // The column at the right end of the rows where a drop-down button has its arrow part:
  // three quarters of the item height, plus 1.
  int ArrowColumnWidth() const { return ItemHeight() / 4 * 3 + 1; }
  // The image column at the left of the rows: as wide as a button row is high.
  int GlyphColumnWidth() const;
  // The item's height in the menu (a separator above it not included).
  int LinkHeight(TdxBarItemLink* ALink) const;
  int LinkWidth(TdxBarItemLink* ALink) const;
  // The opening item's width (a menu beside it) and height (a menu below it), 0 when the menu
  // does not hang on an item: the menu flips to the other side of its opener by these amounts.
  int OpenerWidth = 0, OpenerHeight = 0;
  // The sides taken while both would fit.
  bool PreferRight = true, PreferDown = true;
  // Places the menu inside the work area of its point's monitor: it flips beside or above its
  // opener where more room lies there, a popup menu near the bottom opens upward from its
  // point, and a menu that fits on neither side gets shorter (it scrolls).
  void CalcPosition(TSize& ASize, TPoint& APos) const;
  // The delay before a hot sub-item opens its menu.
  static constexpr int SubMenuDelay = 400;
  // A menu taller than the screen scrolls: the first shown link, and the arrows at the top and
  // the bottom while links lie above or below (resting on one scrolls a link every 80 ms).
  int TopIndex() const { return FTopIndex; }
  void SetTopIndex(int Value);
  bool CanScrollUp() const { return FTopIndex > 0; }
  bool CanScrollDown() const { return FCanScrollDown; }
  static constexpr int ScrollInterval = 80;
  // Scrolls so that the link shows, in one step.
  void MakeVisible(TdxBarItemLink* ALink);
  void SelectItem(TdxBarItemControl* AControl) override;
  int FirstShownIndex() const override { return FTopIndex; }
  // Hides the menu and closes the chain below it; the window goes once its message returns.
  virtual void CloseMenu();
  void CloseChain() override;
  // An open menu lays its links out again and repaints: placed from the point it was asked
  // for, scrolled back while everything fits, the selection kept (or moved to the nearest
  // shown link when its link went).
  void Rebuild() override;
  // A container item shown here changed its content while the menu is open: the links it
  // produced are made again (without asking for its data), then the menu rebuilds.
  void ContainersChanged();
  bool IsShown() const { return FShown; }
  // A menu makes the controls of the links it shows as it lays them out.
  void CreateControls() override {}

  // ---- Personalized menus: the most recently used links first ----
  // The manager shows recent items first and its style allows it.
  bool RecentMode() const;
  // The chain this menu belongs to was expanded.
  bool IsExpanded() const;
  // Fewer links are shown than could be: the expand button at the bottom offers the rest.
  bool HasExpandButton() const;
  TRect GetExpandButtonRect() const;
  // Shows every link, here and in every menu the chain opens afterwards.
  void Expand();
  // The expand button: 0 normal, 1 hot, 2 pressed (which expands the menu).
  void SetMarkState(int AState) override;
  void SetSelectedControl(TdxBarItemControl* AControl) override;
  // A menu left open this long expands; the expand button, hot this long under the cursor.
  static constexpr int ExpandDelay = 4000, ExpandHoverDelay = 1000;
  // A link beyond the recent split, shown because the chain was expanded.
  bool IsRarelyUsed(TdxBarItemLink* ALink) const;
  // The menu shows its rarely used links (expanded, with links beyond the recent split).
  bool ShowsRarelyUsedItems() const { return FRecentSplit > 0 && IsExpanded(); }
  void Dispatch(TMessage& Message) override;

  // ---- Tearing off: a detachable sub-item's menu has a detach bar on top ----
  // The sub-item whose links the menu shows (null for other menus).
  TCustomdxBarSubItem* OwnerSubItem() const;
  bool IsDetachable() const;
  // Detachable, with a detaching bar that is not the toolbar the menu opened from.
  bool CanDetach() const;
  // The detach bar's height (0 when not detachable) and place in client coordinates.
  int GetDetachBarHeight() const;
  TRect GetDetachBarRect() const;
  bool DetachBarHot() const { return FDetachBarHot; }
  // A press on the hot detach bar: dragging out of the bar's zone closes the menu and shows the
  // detaching bar floating under the cursor; back into the zone the menu opens again; Esc
  // reopens it too; the release leaves the bar floating.
  void DetachMenu();
  static constexpr int DetachZone = 15;
  // Right presses and releases act as left ones: always in a menu shown at a point, and in a
  // menu beside or below an item only while its parent menu allows them.
  virtual bool AllowsRightClick() const;
  // The cursor in this menu: the parent keeps the sub-item that opened it selected.
  void KeepOpenerSelected();
  // The popup menu's own background bitmap when this is a popup menu's window (null else).
  TBitmap* PopupBackgroundBitmap() const;
  // The width of the side bar at the left: the BarSize of the popup menu or sub-item whose
  // links the menu shows.
  int GetBarSize() const;

protected:
  void CreateParams(TCreateParams& Params) override;
  void PaintBar(HDC DC) override;
  // The side bar, painted by the owner's OnPaintBar.
  void PaintSideBar(HDC DC, const TRect& R);
  bool HandleNavigationKey(UINT AKey, TdxBarItemLink* ASelected) override;
  void MouseMoveOver(TdxBarItemControl* AControl) override;
  // The size the links need, measured down to the bottom of the work area: a longer menu
  // scrolls, and links below that are measured when they come on screen.
  virtual TSize CalcMenuSize();
  void LayoutMenu();
  void Release();
  // The links show the recent split while the chain is not expanded, else all of them.
  void UpdateVisibleCount();
  // AKind 0 makes the expand button hot when it runs out, 1 expands the menu.
  void StartExpandTimer(int AInterval, int AKind);
  void StopExpandTimer();
  int FExpandTimerKind = -1;
  // The recent split while the chain is expanded: the links that can show and come later in the
  // recent order are drawn as rarely used; -1 when none is.
  int FRecentSplit = -1;
  // -1 above, 1 below the links, 0 elsewhere.
  int ScrollArrowAt(const TPoint& AClientPoint) const;
  UINT_PTR FOpenTimer = 0;
  int FTopIndex = 0;
  bool FCanScrollDown = false;
  int FScrollDirection = 0;

  TPoint FPosition{};
  TdxBarMenuAnimations FAnimationKind = maNone;
  bool FShown = false;
  bool FClosing = false;
  bool FDetachBarHot = false;
  // Container items (lists and the like) stand aside in an open menu for the links they
  // produce; closing the menu gives the places back.
  void ExpandContainerItems(bool AGetData = true);
  void CollapseContainerItems();
  // Sizes and places the window for the shown links and lays them out.
  void PlaceMenu();
  void RebuildMenu(bool ARefreshContainers);
  // The shown position of the selected link when it was selected.
  int FSelectedIndex = -1;
  struct TExpandedContainer {
    TcxObjectLink* Link = nullptr;          // the container's own link
    std::vector<TcxObjectLink*> Produced;  // the links it put after it
  };
  std::vector<TExpandedContainer> FContainerLinks;
  bool FContainerItemsExpanding = false;
  void SetDetachBarHot(bool Value);
  // The room the detach bar takes above the items (0 when not detachable).
  int DetachOffset() const;
};

// The drop-down of a toolbar's "More Buttons" mark: a toolbar window over a temporary hidden
// bar of the manager (freed with the window) whose links are copies of the owning bar's links
// that have no room there, each standing for its own link (a click counts as a use of it),
// wrapped in lines, then "&Add or Remove Buttons". It opens at the mark in menu mode, on the
// look's quick-control brush inside its frame, and closes like a root menu.
class TdxBarQuickControl : public TdxBarControl {
  BX_CLASS(TdxBarQuickControl, TdxBarControl)
public:
  TdxBarQuickControl(TdxBarManager* ABarManager, TdxBarControl* AOwnerBar);
  ~TdxBarQuickControl() override;
  TdxBarControl* OwnerBarControl() const { return FOwnerBar; }
  // The "&Add or Remove Buttons" sub-item (null when the look offers no quick customizing).
  TdxBarQuickSubItem* QuickSubItem() const;
  bool IsQuickCustomizationMenu() const override { return true; }
  // The window touches the rectangle of the mark that opened it, or the owning bar names it as
  // its open drop-down.
  bool AdjoinsOwner() const;
  // The owning toolbar's form.
  TCustomForm* OwnerForm() const;
  // Sizes the window for its links (plus the frame), places it at the mark's screen rectangle
  // (right of it on a vertical bar, else below it, right-aligned unless the look opens
  // drop-downs at the left), kept inside the work area, and shows it without activation in
  // menu mode.
  void ShowAt(const TRect& AButtonRect);
  bool IsShown() const { return FShown; }
  // Hides the window, leaves menu mode and tells the owning bar; the window goes once its
  // message returns.
  void CloseMenu();
  void CloseChain() override;
  // The owning bar goes: the drop-down closes without telling it.
  void DetachOwner() { FOwnerBar = nullptr; }
  // The owning bar's links changed: a copy whose link went stands for itself from then on.
  void SourcesChanged();
  bool ShadowWanted() const override;
  void Dispatch(TMessage& Message) override;
  // The frame round the links (the manager's bar border width and height on each side).
  TSize FrameSize() const;
  // The manager's unfolding or sliding menu animation (a random kind chosen once per showing)
  // grows the hidden window frame by frame from the mark's side on its timer; a key or closing
  // ends it at once.
  bool Animating() const;
  void StopAnimation();

protected:
  void CreateParams(TCreateParams& Params) override;
  bool HandleNavigationKey(UINT AKey, TdxBarItemLink* ASelected) override;
  bool IsDragPoint(const TPoint&) const override { return false; }
  void PaintBar(HDC DC) override;

private:
  void PaintFrame();
  // Lets the links go and frees the temporary bar (unless the manager freed it already).
  void FreeQuickBar();
  void StartAnimation(TdxBarMenuAnimations AKind, bool AGrowLeft, bool AGrowUp);
  void AnimationTick();
  TdxBarControl* FOwnerBar;
  // The temporary bar, watched: the manager may free it first while it goes.
  TdxBar* FQuickBar;
  TcxObjectLink* FQuickBarLink = nullptr;
  // Each copy of a hidden link and the link it stands for, both watched.
  std::vector<std::pair<TcxObjectLink*, TcxObjectLink*>> FSourceWatches;
  void ReleaseSourceWatches();
  bool FShown = false;
  bool FClosing = false;
};

// The window classes CreateBarControl makes (tests put recording descendants in their place).
using TdxBarControlFactory = std::function<TdxBarControl*(TdxBarManager* ABarManager, TdxBar* ABar)>;
using TdxBarSubMenuControlFactory = std::function<TdxBarSubMenuControl*(TdxBarManager* ABarManager)>;
void SetBarControlFactory(TdxBarControlFactory AFactory);
void SetSubMenuControlFactory(TdxBarSubMenuControlFactory AFactory);
TdxBarControl* MakeBarControl(TdxBarManager* ABarManager, TdxBar* ABar);
TdxBarSubMenuControl* MakeSubMenuControl(TdxBarManager* ABarManager);
