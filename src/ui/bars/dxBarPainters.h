#pragma once
// The item-control painters: everything of the bar system whose look depends on the drawing
// style is drawn or measured by a painter. Painters keep no state: each class has one
// instance, reached through Instance(), and the manager's "painter class" is a pointer to it.
// The base class gives a plain look made of system colours, 3-D edges and system metrics; the
// style classes override what makes their style.
//
// Here: the class tree, the metrics the manager caches and the frame metrics the bars and
// dock sites read, and the dock-site background.

#include "platform/vcl/Graphics.h"
#include "platform/win/Windows.h"
#include "ui/bars/dxBarTypes.h"

class TCustomImageList;

class TdxBarItemControlPainter {
public:
  virtual ~TdxBarItemControlPainter() = default;
  static const TdxBarItemControlPainter* Instance();
  virtual const char* ClassName() const { return "TdxBarItemControlPainter"; }

  // ---- Metrics the manager caches ----
  virtual int GetGripOffset(TdxBarManager* ABarManager) const { return 0; }
  virtual int GetGripSize(TdxBarManager* ABarManager) const { return 0; }
  virtual int GetMenuSeparatorIndent(TdxBarManager* ABarManager) const { return 0; }
  // ButtonArrowWidth, doubled with LargeIcons; an even result is made odd.
  virtual int GetArrowWidth(TdxBarManager* ABarManager) const;
  // LargeButtonArrowWidth as it is.
  virtual int GetLargeArrowWidth(TdxBarManager* ABarManager) const;
  virtual int GetButtonWidthPadding(TdxBarManager* ABarManager) const { return 7; }
  virtual int GetButtonHeightPadding(TdxBarManager* ABarManager) const { return 6; }

  // ---- Frames of bars ----
  virtual int GetFloatingFrameWidth(TdxBarManager* ABarManager) const;
  virtual int GetFloatingFrameHeight(TdxBarManager* ABarManager) const;
  virtual int GetNoGripIndent(TdxBarManager* ABarManager) const { return 0; }
  // The border of a docked bar with bbsSingle, per side (left, top, right, bottom).
  virtual TRect GetBorderSizes(TdxBar* ABar, TdxBarDockingStyle AStyle) const { return TRect{2, 2, 2, 2}; }
  // The small caption height of the non-client metrics.
  virtual int GetSmallCaptionHeight(TdxBarManager* ABarManager) const;
  virtual int GetCaptionHeight(TdxBarManager* ABarManager) const { return GetSmallCaptionHeight(ABarManager) + 1; }
  // A floating caption less than 17 pixels high is drawn small.
  virtual bool IsSmallCaption(const TRect& ACaption) const { return ACaption.bottom - ACaption.top < 17; }
  // The check mark's size in a menu row of a text height.
  virtual int GetMenuCheckSize(int ATextHeight) const { return (ATextHeight - 6) / 2; }
  virtual int GetFloatingSideInset() const { return 0; }
  virtual int GetFloatingTopInset() const { return 0; }
  virtual int GetFloatingBottomInset() const { return 0; }
  // The width of the customize button in a floating caption of height ACaptionHeight.
  virtual int GetFloatingMarkWidth(int ACaptionHeight) const { return ACaptionHeight; }
  virtual int GetStatusBarTopInset() const { return 2; }
  // The system metrics of the horizontal scroll arrow.
  virtual TSize GetSizeGripSize(TdxBarManager* ABarManager) const;
  virtual bool HasShadow() const { return false; }
  // The close button of a floating bar's caption: its size (a square of the small caption's
  // height), whether it lights up under the cursor, and its drawing in a state (0 normal, 1 hot,
  // 2 pressed).
  virtual TSize GetCloseButtonSize(TdxBarManager* ABarManager) const;
  virtual bool HotTracksCloseButton() const { return false; }
  virtual void DrawCloseButton(TdxBarControl* ABar, HDC DC, const TRect& R, int AState) const;

  // ---- Dock sites and bars ----
  virtual bool PaintsOwnBackgrounds() const { return false; }
  // A dock site's background: its colour (the manager's bar background bitmap is tiled by the
  // dock site itself before it asks).
  virtual void DrawDockBackground(TdxDockControl* ADockControl, HDC DC, const TRect& R) const;
  virtual bool AllowsQuickCustomizing() const { return false; }
  // The manager's flat face brush.
  virtual HBRUSH GetBarOwnerBrush(TdxBarManager* ABarManager) const;

  // ---- Items ----
  // What the item painting needs of one shown link.
  struct TItemState {
    TRect R{};
    String Caption;
    String ShortCutText;
    bool Enabled = true;
    bool Selected = false;   // hot, or the keyboard selection
    bool Pressed = false;    // the mouse holds it down
    bool Down = false;       // a checked button
    bool DroppedDown = false;  // its menu is open
    bool SubItem = false;    // opens a menu
    bool InMenu = false;
    bool MainMenu = false;   // on the main menu bar
    bool ShowAccel = true;   // underline the accelerator
    bool Rotated = false;    // on a bar docked at a side that turns its captions
    bool RarelyUsed = false; // a menu item shown only because the menu was expanded
    bool Lowered = false;    // a button drawn inside a sunken frame
    // A drop-down button's arrow part: its width at the right end of R (0: the item has none)
    // and whether its menu can open.
    int ArrowWidth = 0;
    bool ArrowEnabled = true;
    // In a menu, the width of the image column at the row's left (0: as wide as the row is
    // high).
    int Column = 0;
    TBitmap* Glyph = nullptr;  // the link's glyph (null or empty: none)
    // On a toolbar: whether the item shows its image (the glyph, else Images[ImageIndex]) and
    // its caption; with both the image takes the first ImageArea pixels along the bar.
    bool ShowsImage = false;
    bool ShowsCaption = true;
    int ImageArea = 0;
    TCustomImageList* Images = nullptr;
    int ImageIndex = -1;
  };
  // The text height of "0" in the bar's font plus 6.
  static int ItemTextHeight(HFONT AFont);
  // The menu's item height (its scroll buttons, expand button and arrow column follow it)
  // for the text height of "0" + 6.
  virtual int GetMenuItemHeight(int AItemTextHeight) const { return AItemTextHeight; }
  // A button's height in a menu, from the text height of "0" + 6 (the image column is as
  // wide); a sub-item's height in a menu, from the menu's item height.
  virtual int AdjustMenuGlyphSize(int AItemTextHeight) const { return AItemTextHeight; }
  virtual int GetSubItemMenuHeight(int AMenuItemHeight) const { return AMenuItemHeight; }
  // The frame a lowered button adds on each side.
  virtual int GetButtonFrameWidth() const { return 0; }
  // The menu's text starts here (the image column is square, as high as an item).
  virtual int GetMenuTextIndent(int AItemHeight) const { return AItemHeight + 1; }
  virtual int AdjustMenuButtonWidth(int AWidth) const { return AWidth; }
  // The height of the group separator above a menu entry that begins a group.
  virtual int GetMenuSeparatorHeight() const { return 10; }
  // How far a sub-menu opened from a menu entry rises above the entry's top.
  virtual int GetSubMenuRaise() const { return 3; }
  // Insets of a menu's items from its window edges (left, top, right, bottom).
  virtual TRect GetMenuItemsMargins() const { return TRect{2, 2, 2, 2}; }
  // Extra width and height CalcMenuSize adds to the items' extent.
  virtual TSize GetMenuFrameExtra() const { return TSize{6, 4}; }
  virtual int GetSubItemArrowSize(bool AMainMenu) const { return 7; }
  virtual int GetToolbarSeparatorSize() const { return 6; }
  // A bar window's background (docked or floating).
  virtual void DrawBarBackground(TCustomdxBarControl* ABar, HDC DC, const TRect& R) const;
  // The size grip of a status-bar-like bar: the bar's background, then the grip's lines.
  virtual void DrawSizeGrip(TCustomdxBarControl* ABar, HDC DC, const TRect& R) const;
  // The border inside a docked bar window (and the grip of a movable bar).
  virtual void DrawDockedBarBorder(TdxBarControl* ABar, HDC DC, const TRect& R) const;
  virtual void DrawFloatingBarFrame(TdxBarControl* ABar, HDC DC, const TRect& R, int ACaptionHeight) const;
  virtual void DrawToolbarItem(TCustomdxBarControl* ABar, HDC DC, const TItemState& S) const;
  virtual void DrawToolbarSeparator(TCustomdxBarControl* ABar, HDC DC, const TRect& R, bool AVertical) const;
  virtual void DrawMenuBackground(TCustomdxBarControl* ABar, HDC DC, const TRect& R, int AItemHeight) const;
  virtual void DrawMenuBorder(TCustomdxBarControl* ABar, HDC DC, const TRect& R) const;
  virtual void DrawMenuItem(TCustomdxBarControl* ABar, HDC DC, const TItemState& S) const;
  // A button in a menu: its image column, background, caption and shortcut. The plain look
  // draws it as any menu item.
  virtual void DrawMenuButtonItem(TCustomdxBarControl* ABar, HDC DC, const TItemState& S) const {
    DrawMenuItem(ABar, DC, S);
  }
  // The frame of a lowered button, drawn before the button; R shrinks to the inside. The plain
  // look has none.
  virtual void DrawSunkenFrame(HDC DC, TRect& R) const {}
  // The arrow part of a drop-down button (S.ArrowWidth wide at the right end of S.R), drawn after
  // the item: in a menu a column with an arrow pointing right, on a bar a part with an arrow
  // pointing down.
  virtual void DrawDropDownPart(TCustomdxBarControl* ABar, HDC DC, const TItemState& S) const;
  static TRect DropDownPartRect(const TItemState& S) {
    return TRect{S.R.right - S.ArrowWidth, S.R.top, S.R.right, S.R.bottom};
  }
  virtual void DrawMenuSeparator(TCustomdxBarControl* ABar, HDC DC, const TRect& R, int AItemHeight) const;
  // Runs of rarely used entries in an expanded menu, drawn round an entry R once the entries are
  // painted: ABeginsRun, the entry starts a run of rarely used or of other entries; its strips
  // reach down to AStripsBottom (below the last entry, the menu's bottom). Nothing in the base.
  virtual void DrawMenuGroupSeparatorExtra(TCustomdxBarControl* ABar, HDC DC, const TRect& R, bool ARarelyUsed,
                                           bool ABeginsRun, int AStripsBottom) const {}
  // The expand button at the bottom of a menu that shows only its recent items: a double
  // arrow pointing down, in a state (0 normal, 1 hot, 2 pressed).
  virtual void DrawMenuExpandButton(TCustomdxBarControl* ABar, HDC DC, const TRect& R, int AState) const;
  // The expand button's row height for the text height of "0" + 6: the height of "0" + 1, made
  // so that the check size of the row (the glyph's size) is even.
  virtual int GetMenuExpandRowHeight(int AItemTextHeight) const;
  // The expand button's glyph: two chevrons pointing down, centred in R, of the check size of
  // R's height; button text, or button face on a white button face while the row is hot.
  virtual void DrawMenuExpandGlyph(HDC DC, const TRect& R, bool ASelected) const;
  // The detach bar of a detachable menu: its height for the menu's text height, its place
  // inside the window rectangle, and its drawing (hot under the cursor).
  virtual int GetDetachCaptionHeight(int ATextHeight) const;
  virtual TRect InflateMenuDetachBounds(const TRect& R) const;
  virtual void DrawMenuDetachCaption(TCustomdxBarControl* ABar, HDC DC, const TRect& R, bool AHot) const;
  // A check mark centred in R.
  virtual void DrawCheckMark(HDC DC, const TRect& R, bool AEnabled, TColor AColor) const;
  // ---- The caption buttons of a maximized MDI child on the main menu ----
  // AKind 0 minimize, 1 restore, 2 close; pressed counts only while the cursor is on it.
  virtual void DrawMdiButton(TdxBarControl* ABar, HDC DC, const TRect& R, int AKind, bool AEnabled, bool AHot,
                             bool APressed) const;
  // ---- The "More Buttons" mark at the far end of a docked toolbar ----
  // Its rectangle inside AInner (the bar's client area inside border and grip): a corner of
  // 11 x 9 at the top right (9 x 11 at the bottom right of a vertical bar).
  virtual TRect CalcMarkButtonBounds(const TRect& AInner, bool AVertical) const;
  // The mark in a floating bar's caption, by state (0 normal, 1 hot, 2 pressed).
  virtual void DrawFloatingMarkButton(TdxBarControl*, HDC, const TRect&, int) const {}
  // The mark in a state (0 normal, 1 hot, 2 its drop-down open): the face, the customize arrow
  // where the painter offers quick customizing, and two chevrons when the bar hides items.
  virtual void DrawMarkButton(TdxBarControl* ABar, HDC DC, const TRect& R, int AState, bool AVertical,
                              bool AHidesItems) const;
  // A toolbar item's caption centred in R: turned to read from the top down on a rotated bar.
  static void DrawToolbarText(HDC DC, const TItemState& S, const TRect& R, TColor AColor);
  // A toolbar item's image centred in its area, over what is on the canvas; a disabled one
  // faded toward ADisabledColor, or with clNone as its silhouette, embossed unless
  // AFlatDisabled. Answers the rest of R for the caption.
  // With AFlatLift (the flat look) a hot image that is not pressed is lifted over its shadow
  // and one neither hot nor down is lightened.
  static TRect DrawToolbarImage(HDC DC, const TItemState& S, bool AFlatDisabled, TColor ADisabledColor = clNone,
                                bool AFlatLift = false);
  // The colour disabled images fade toward: with the manager's MakeDisabledImagesFaded 70 %
  // button shadow and 30 % white, else clNone (drawn as silhouettes).
  virtual TColor GetDisabledImageColor(TdxBarManager* ABarManager) const;
  // The caption with its accelerator, in AColor.
  static void DrawItemText(HDC DC, const String& AText, TRect R, UINT AFormat, TColor AColor, bool AShowAccel);

  // ---- Edit and combo items ----
  // The horizontal room an edit keeps round its text.
  virtual int GetEditBorderSpace() const { return 6; }
  // The height of an edit item: the height of "0" in the bar font + GetEditBorderSpace.
  int GetEditControlHeight(TdxBarManager* ABarManager) const;
  // The combo button: twice the width of "0" in the bar font, less 1.
  virtual int GetComboButtonWidth(TdxBarManager* ABarManager) const;
  virtual int GetComboButtonGap() const { return 1; }
  virtual int GetEditCaptionWidth(int ATextWidth, bool AInMenu) const { return ATextWidth + 6; }
  // The caption part left of the editor; R becomes the editor's part.
  virtual void DrawEditWithCaption(TCustomdxBarControl* ABar, HDC DC, const TItemState& S, int ACaptionWidth,
                                   TRect& R) const;
  // The editor's frame; R shrinks to the inside.
  virtual void DrawEditFrame(TCustomdxBarControl* ABar, HDC DC, const TItemState& S, bool AReadOnly, TRect& R) const;
  // The value of an edit item that is not being edited: colours, clip and font set for the
  // item's own drawing.
  virtual void GetEditColors(TCustomdxBarControl* ABar, bool AEnabled, bool AReadOnly, TColor& AText,
                             TColor& ABack) const;
  void DrawEditText(TCustomdxBarControl* ABar, HDC DC, TdxBarItemControl* AControl, const TItemState& S,
                    bool AReadOnly, const TRect& R) const;
  virtual DWORD GetEditStyle() const;
  virtual void SetupEditWindow(HWND AEdit) const;
  virtual void SelectEditText(HWND AEdit, bool ATextChanged) const;
  // The drop-down button at the right end of R.
  virtual void DrawComboButton(TCustomdxBarControl* ABar, HDC DC, const TItemState& S, const TRect& R,
                               bool ADroppedDown) const {}
  // A combo's value in a bar: the brush fill, the text 2 pixels in, without prefixes.
  virtual void DrawComboListItem(HDC DC, const TRect& R, const String& AText) const;
  // One string of a combo's drop-down list.
  virtual void DrawComboItemText(HDC DC, const TRect& R, const String& AText) const;
  // The frame of a combo's drop-down list window.
  virtual int GetDropDownListBorderWidth() const { return 1; }
  virtual void DrawDropDownListBorder(HDC DC, const TRect& R) const;

  // ---- Edit-like items with buttons: spin, ellipsis and push buttons, progress bars, headers ----
  // Button states: 0 normal, 1 hot, 2 pressed.
  // A disabled block (a dot of an ellipsis): button shadow.
  virtual void DrawEtchedBlock(HDC DC, const TRect& R) const;
  // The face of a small button inside an edit: none in the plain look.
  virtual void DrawEditButtonFace(TCustomdxBarControl* ABar, HDC DC, const TRect& R, bool AEnabled, int AState) const {}
  // The face, then three square dots (side = width div 7, two sides apart) near the bottom.
  virtual void DrawEllipsisButton(TCustomdxBarControl* ABar, HDC DC, const TRect& R, bool AEnabled, int AState) const;
  // A push button with its caption centred, moved by one pixel while pressed.
  virtual void DrawPushButton(TCustomdxBarControl* ABar, HDC DC, const TRect& R, const String& ACaption, bool AEnabled,
                              int AState) const;
  // The two arrows of a spin button, up in the upper half and down in the lower one; the half
  // under the mouse (0 none, 1 up, 2 down) is hot, and pressed while held.
  virtual void DrawSpinArrows(TCustomdxBarControl* ABar, HDC DC, const TRect& R, bool AEnabled, int AHotHalf,
                              int APressedHalf) const;
  // One pixel of the bar's background on the left and right; R shrinks by them.
  virtual void DrawSpinSides(TCustomdxBarControl* ABar, HDC DC, TRect& R) const;
  virtual TColor GetProgressColor(TdxBarManager* ABarManager) const { return clHighlight; }
  virtual int GetProgressMinHeight(TdxBarManager* ABarManager) const { return 12; }
  // The share (APosition - AMin) / (AMax - AMin) of the bar, from the left (from the bottom
  // when vertical): solid, or in blocks two thirds of the thickness long with 2-pixel gaps; the
  // rest shows the bar's background.
  virtual void DrawProgressBar(TCustomdxBarControl* ABar, HDC DC, const TRect& R, int AMin, int AMax, int APosition,
                               bool ASolid, bool AVertical) const;
  virtual HBRUSH GetHeaderBrush(TdxBarManager* ABarManager) const;
  // A header band (the selected brush when selected), the caption 5 pixels in, an arrow at the
  // right end when enabled.
  virtual void DrawHeaderItem(TCustomdxBarControl* ABar, HDC DC, const TRect& R, const String& ACaption, bool AEnabled,
                              bool ASelected) const;
  // The quick-customize menu: the square check column at the left of an entry R (side = R's
  // height) becomes R; then the selection of the entry.
  virtual void DrawCustomizeCheckColumn(TCustomdxBarControl* ABar, HDC DC, TRect& R, bool ASelected) const;
  virtual void DrawCustomizeSelection(TCustomdxBarControl* ABar, HDC DC, const TRect& R, bool ASelected) const {}
  // The background of a quick drop-down window (the owning toolbar's bar brush here); a quick
  // drop-down's bar brush is this one, so its items lie on it.
  virtual HBRUSH GetQuickControlBrush(TCustomdxBarControl* ABar) const;
  // The frame of a quick drop-down window: R is the window rectangle (window coordinates) and
  // the frame AWidth wide at the sides, AHeight at the top and bottom. Here rings in the
  // quick-control brush.
  virtual void DrawQuickControlFrame(TCustomdxBarControl* ABar, HDC DC, const TRect& R, int AWidth, int AHeight) const;
  // The quick-control brush when ABar is a quick drop-down window, else null.
  HBRUSH QuickBrushOf(TCustomdxBarControl* ABar) const;

protected:
  // The caption and arrow colours of a header item.
  virtual TColor GetHeaderTextColor(bool ASelected) const;
  virtual HBRUSH GetMenuBrush(TdxBarManager* ABarManager) const;
  virtual HBRUSH GetBarBrush(TCustomdxBarControl* ABar) const;
  // What a bar shows before any look: its own background bitmap tiled from its client origin,
  // else its own colour. False when it has neither (the look paints).
  static bool DrawBarOwnBackground(TCustomdxBarControl* ABar, HDC DC, const TRect& R);
  // The bitmap a bar or menu tiles in the plain looks: a toolbar the manager's bar background,
  // a menu its popup menu's own bitmap, else the manager's sub-menu background; null when empty.
  static TBitmap* BackgroundBitmapOf(TCustomdxBarControl* ABar);
};

// The classic look: one-pixel 3-D edges by state (hot raised, pressed or down sunken), checked
// buttons on the checkerboard, two grip bars, the system's caption close button.
class TdxBarItemControlStandardPainter : public TdxBarItemControlPainter {
public:
  static const TdxBarItemControlStandardPainter* Instance();
  const char* ClassName() const override { return "TdxBarItemControlStandardPainter"; }
  int GetGripOffset(TdxBarManager* ABarManager) const override { return 2; }
  // The offset, two grip bars and a pixel.
  int GetGripSize(TdxBarManager* ABarManager) const override { return GetGripOffset(ABarManager) + 2 * 3 + 1; }
  int GetMenuSeparatorIndent(TdxBarManager* ABarManager) const override { return 2; }
  int GetButtonFrameWidth() const override { return 1; }
  // A floating bar keeps a ring of its background round its items: 4 at the sides, 2 under the
  // caption, 1 at the bottom.
  int GetFloatingSideInset() const override { return 4; }
  int GetFloatingTopInset() const override { return 2; }
  int GetFloatingBottomInset() const override { return 1; }
  // The customize button of the floating caption is narrower than the caption is high.
  int GetFloatingMarkWidth(int) const override { return 13; }
  bool IsSmallCaption(const TRect&) const override { return false; }
  void DrawMenuButtonItem(TCustomdxBarControl* ABar, HDC DC, const TItemState& S) const override;
  // A one-pixel line right above an entry that starts a run, in button highlight (button shadow
  // above rarely used ones); a rarely used entry's strips in the menu's side insets (2 pixels
  // each side, down to the menu's bottom after the last entry) lie on the rare-items colour.
  void DrawMenuGroupSeparatorExtra(TCustomdxBarControl* ABar, HDC DC, const TRect& R, bool ARarelyUsed,
                                   bool ABeginsRun, int AStripsBottom) const override;
  void DrawSunkenFrame(HDC DC, TRect& R) const override;
  // A checked button lies on the checkerboard (button face under the mouse); the edge by state;
  // the content moves one pixel while down and one more while pressed.
  void DrawToolbarItem(TCustomdxBarControl* ABar, HDC DC, const TItemState& S) const override;
  // A raised edge round the bar, then the grip bars of a movable bar.
  void DrawDockedBarBorder(TdxBarControl* ABar, HDC DC, const TRect& R) const override;
  // The raised edge, two button-face frames, then the caption.
  void DrawFloatingBarFrame(TdxBarControl* ABar, HDC DC, const TRect& R, int ACaptionHeight) const override;
  void DrawQuickControlFrame(TCustomdxBarControl* ABar, HDC DC, const TRect& R, int AWidth, int AHeight) const override;
  // A frame in the caption colour round the system's caption close button, pushed while pressed.
  void DrawCloseButton(TdxBarControl* ABar, HDC DC, const TRect& R, int AState) const override;
  // The three-dimensional check mark: silver, black and white strokes, or the disabled relief.
  void DrawCheckMark(HDC DC, const TRect& R, bool AEnabled, TColor AColor) const override;
  // Highlight one pixel right and down, button shadow in place.
  void DrawEtchedBlock(HDC DC, const TRect& R) const override;
  // Hot: a raised edge, sunken while pressed; else a frame in the bar brush; the bar brush inside.
  void DrawEditButtonFace(TCustomdxBarControl* ABar, HDC DC, const TRect& R, bool AEnabled, int AState) const override;
  // A combo's button R: selected and enabled a raised edge (sunken while dropped down), else a
  // frame in button highlight (the bar brush when disabled); a strip of that border left of it,
  // the bar brush inside and the arrow in button text (embossed when disabled).
  void DrawComboButton(TCustomdxBarControl* ABar, HDC DC, const TItemState& S, const TRect& R,
                       bool ADroppedDown) const override;
  // A combo's drop-down list: a raised edge, outer and inner.
  int GetDropDownListBorderWidth() const override { return 2; }
  void DrawDropDownListBorder(HDC DC, const TRect& R) const override;
  // The system's caption buttons; with the manager's FlatCloseButton the close button is flat,
  // one pixel inside a raised edge (sunken while pressed with the cursor on it).
  void DrawMdiButton(TdxBarControl* ABar, HDC DC, const TRect& R, int AKind, bool AEnabled, bool AHot,
                     bool APressed) const override;

protected:
  // The number of grip bars and how much shorter than the bar's thickness they are at each end.
  virtual int GripBarCount() const { return 2; }
  virtual int GripBarShortening() const { return 0; }
};

// The classic look with one grip bar, a full-length mark with the customize arrow and quick
// customization.
class TdxBarItemControlEnhancedPainter : public TdxBarItemControlStandardPainter {
public:
  static const TdxBarItemControlEnhancedPainter* Instance();
  const char* ClassName() const override { return "TdxBarItemControlEnhancedPainter"; }
  int GetGripOffset(TdxBarManager* ABarManager) const override { return 1; }
  int GetGripSize(TdxBarManager* ABarManager) const override { return GetGripOffset(ABarManager) + 3 + 2; }
  int GetMenuSeparatorIndent(TdxBarManager* ABarManager) const override { return 12; }
  bool AllowsQuickCustomizing() const override { return true; }
  // A strip 11 pixels across the bar's whole thickness at its far end.
  TRect CalcMarkButtonBounds(const TRect& AInner, bool AVertical) const override;
  // The edge by state (hot raised, open sunken), else a frame in the bar's background; the
  // customize arrow and the chevrons in button text.
  void DrawMarkButton(TdxBarControl* ABar, HDC DC, const TRect& R, int AState, bool AVertical,
                      bool AHidesItems) const override;
  // The mark in a floating bar's caption is drawn as the docked one: the edge by state round
  // the bar's background, the customize arrow.
  void DrawFloatingMarkButton(TdxBarControl* ABar, HDC DC, const TRect& R, int AState) const override;

protected:
  int GripBarCount() const override { return 1; }
  int GripBarShortening() const override { return 1; }
};

class TdxBarItemControlFlatPainter : public TdxBarItemControlPainter {
public:
  static const TdxBarItemControlFlatPainter* Instance();
  const char* ClassName() const override { return "TdxBarItemControlFlatPainter"; }
  int GetGripOffset(TdxBarManager* ABarManager) const override { return 1; }
  int GetGripSize(TdxBarManager* ABarManager) const override { return 6; }
  int GetMenuSeparatorIndent(TdxBarManager* ABarManager) const override { return 8; }
  int GetArrowWidth(TdxBarManager* ABarManager) const override;
  int GetLargeArrowWidth(TdxBarManager* ABarManager) const override;
  bool HasShadow() const override { return true; }
  bool AllowsQuickCustomizing() const override { return true; }
  HBRUSH GetBarOwnerBrush(TdxBarManager* ABarManager) const override;
  int GetButtonFrameWidth() const override { return 1; }
  int GetMenuItemHeight(int AItemTextHeight) const override { return AItemTextHeight + 1; }
  int AdjustMenuGlyphSize(int AItemTextHeight) const override { return AItemTextHeight + 2; }
  int GetSubItemMenuHeight(int AMenuItemHeight) const override { return AMenuItemHeight + 2; }
  int GetMenuTextIndent(int AItemHeight) const override { return AItemHeight + 3; }
  int AdjustMenuButtonWidth(int AWidth) const override { return AWidth + 9; }
  int GetMenuSeparatorHeight() const override { return 5; }
  int GetSubMenuRaise() const override { return 2; }
  TRect GetMenuItemsMargins() const override { return TRect{1, 1, 1, 1}; }
  TSize GetMenuFrameExtra() const override { return TSize{4, 3}; }
  int GetSubItemArrowSize(bool AMainMenu) const override {
    return AMainMenu ? 8 : TdxBarItemControlPainter::GetSubItemArrowSize(AMainMenu);
  }
  int GetToolbarSeparatorSize() const override { return 5; }
  void DrawBarBackground(TCustomdxBarControl* ABar, HDC DC, const TRect& R) const override;
  void DrawDockedBarBorder(TdxBarControl* ABar, HDC DC, const TRect& R) const override;
  void DrawFloatingBarFrame(TdxBarControl* ABar, HDC DC, const TRect& R, int ACaptionHeight) const override;
  HBRUSH GetQuickControlBrush(TCustomdxBarControl* ABar) const override;
  void DrawQuickControlFrame(TCustomdxBarControl* ABar, HDC DC, const TRect& R, int AWidth, int AHeight) const override;
  bool HotTracksCloseButton() const override { return true; }
  void DrawCloseButton(TdxBarControl* ABar, HDC DC, const TRect& R, int AState) const override;
  void DrawToolbarItem(TCustomdxBarControl* ABar, HDC DC, const TItemState& S) const override;
  void DrawToolbarSeparator(TCustomdxBarControl* ABar, HDC DC, const TRect& R, bool AVertical) const override;
  void DrawMenuBackground(TCustomdxBarControl* ABar, HDC DC, const TRect& R, int AItemHeight) const override;
  void DrawMenuBorder(TCustomdxBarControl* ABar, HDC DC, const TRect& R) const override;
  void DrawMenuItem(TCustomdxBarControl* ABar, HDC DC, const TItemState& S) const override;
  void DrawMenuButtonItem(TCustomdxBarControl* ABar, HDC DC, const TItemState& S) const override {
    DrawMenuItem(ABar, DC, S);
  }
  // One-pixel frame in the button shadow.
  void DrawSunkenFrame(HDC DC, TRect& R) const override;
  void DrawDropDownPart(TCustomdxBarControl* ABar, HDC DC, const TItemState& S) const override;
  void DrawMenuSeparator(TCustomdxBarControl* ABar, HDC DC, const TRect& R, int AItemHeight) const override;
  void DrawCheckMark(HDC DC, const TRect& R, bool AEnabled, TColor AColor) const override;
  void DrawMenuExpandButton(TCustomdxBarControl* ABar, HDC DC, const TRect& R, int AState) const override;
  int GetEditBorderSpace() const override { return 7; }
  int GetEditCaptionWidth(int ATextWidth, bool AInMenu) const override { return ATextWidth + 11; }
  void DrawEditWithCaption(TCustomdxBarControl* ABar, HDC DC, const TItemState& S, int ACaptionWidth,
                           TRect& R) const override;
  void DrawEditFrame(TCustomdxBarControl* ABar, HDC DC, const TItemState& S, bool AReadOnly, TRect& R) const override;
  DWORD GetEditStyle() const override;
  void SetupEditWindow(HWND AEdit) const override;
  void SelectEditText(HWND AEdit, bool ATextChanged) const override;
  void DrawComboButton(TCustomdxBarControl* ABar, HDC DC, const TItemState& S, const TRect& R,
                       bool ADroppedDown) const override;
  void DrawComboItemText(HDC DC, const TRect& R, const String& AText) const override;
  int GetDropDownListBorderWidth() const override { return 2; }
  int GetDetachCaptionHeight(int ATextHeight) const override;
  int GetMenuCheckSize(int ATextHeight) const override {
    const int n = (ATextHeight - 4) / 2;
    return n >= 5 && n % 2 ? n + 1 : n;
  }
  // The expand row starts from the height of "0" less 1.
  int GetMenuExpandRowHeight(int AItemTextHeight) const override;
  TRect InflateMenuDetachBounds(const TRect& R) const override;
  void DrawMenuDetachCaption(TCustomdxBarControl* ABar, HDC DC, const TRect& R, bool AHot) const override;
  void DrawDropDownListBorder(HDC DC, const TRect& R) const override;
  // Hot: the selection frame round the selected brush (down-hot while pressed); else the bar brush.
  void DrawEditButtonFace(TCustomdxBarControl* ABar, HDC DC, const TRect& R, bool AEnabled, int AState) const override;
  // A frame in button shadow, a frame in button face, the caption centred.
  void DrawPushButton(TCustomdxBarControl* ABar, HDC DC, const TRect& R, const String& ACaption, bool AEnabled,
                      int AState) const override;
  // Arrows without relief: button text (button face while hot on a white button face), button
  // shadow when disabled.
  void DrawSpinArrows(TCustomdxBarControl* ABar, HDC DC, const TRect& R, bool AEnabled, int AHotHalf,
                      int APressedHalf) const override;
  // Unselected: the band framed and filled in the header brush; selected: the selection frame
  // round the selected brush.
  void DrawHeaderItem(TCustomdxBarControl* ABar, HDC DC, const TRect& R, const String& ACaption, bool AEnabled,
                      bool ASelected) const override;
  // Unselected, a ring in the column brush round the square; R becomes the square shrunk by 1.
  void DrawCustomizeCheckColumn(TCustomdxBarControl* ABar, HDC DC, TRect& R, bool ASelected) const override;
  // Selected: the selection frame and a 2-pixel strip in the selected brush right of the column.
  void DrawCustomizeSelection(TCustomdxBarControl* ABar, HDC DC, const TRect& R, bool ASelected) const override;
  // One-pixel frame in the highlight colour (highlight text on a black button face).
  virtual void DrawSelectionFrame(HDC DC, const TRect& R) const;
  // The glyph flat on the bar, the face in the selected or pressed colours.
  void DrawMdiButton(TdxBarControl* ABar, HDC DC, const TRect& R, int AKind, bool AEnabled, bool AHot,
                     bool APressed) const override;
  // A strip 11 wide over the whole thickness at the bar's far end.
  TRect CalcMarkButtonBounds(const TRect& AInner, bool AVertical) const override;
  void DrawFloatingMarkButton(TdxBarControl* ABar, HDC DC, const TRect& R, int AState) const override;
  void DrawMarkButton(TdxBarControl* ABar, HDC DC, const TRect& R, int AState, bool AVertical,
                      bool AHidesItems) const override;

protected:
  HBRUSH GetMenuBrush(TdxBarManager* ABarManager) const override;
  HBRUSH GetBarBrush(TCustomdxBarControl* ABar) const override;
  virtual HBRUSH GetSelectedBrush(TdxBarManager* M) const;
  virtual HBRUSH GetDownBrush(TdxBarManager* M) const;
  virtual HBRUSH GetDownHotBrush(TdxBarManager* M) const;
  virtual HBRUSH GetBorderBrush(TdxBarManager* M) const;
  // The line of a menu's group separator.
  virtual HBRUSH GetSeparatorBrush(TdxBarManager* M) const;
  // A part (APart) of a menu's image column (AColumn, the whole column of the row): the flat
  // face.
  virtual void FillMenuColumn(TCustomdxBarControl* ABar, HDC DC, const TRect& APart, const TRect& AColumn) const;
  // Whether the 2-pixel strip after a menu item's image column looks like the column.
  virtual bool StripFollowsColumn() const { return true; }
  // The edge of a menu that touches the opened item (AItem, in AParent's client coordinates) of
  // the bar it opened from: the flat face.
  virtual void FillOpenedJoint(TCustomdxBarControl* ABar, HDC DC, const TRect& AJoint, TCustomdxBarControl* AParent,
                               const TRect& AItem) const;
  // Leaves a menu's edge open where it touches the opened item of the bar above.
  void DrawMenuJoint(TCustomdxBarControl* ABar, HDC DC, const TRect& R) const;
  // The ring round the quick-customize menu's check column: the flat face.
  virtual HBRUSH GetCustomizeColumnBrush(TdxBarManager* M) const;
  TColor GetHeaderTextColor(bool ASelected) const override;
};

// The Office 2003 look: gradient toolbars with rounded ends on a gradient dock, gradient hot
// and pressed buttons framed in the scheme's border colour, dotted grips, menus with a gradient
// image column; every colour from the Office 2003 colour set (see dxBarOffice11Colors).
class TdxBarItemControlOffice11Painter : public TdxBarItemControlFlatPainter {
public:
  static const TdxBarItemControlOffice11Painter* Instance();
  const char* ClassName() const override { return "TdxBarItemControlOffice11Painter"; }
  // The flat grip offset and the gripper's indent of 2.
  int GetGripOffset(TdxBarManager* ABarManager) const override { return 1 + 2; }
  int GetGripSize(TdxBarManager* ABarManager) const override { return GetGripOffset(ABarManager) + 3 + 2; }
  int GetFloatingFrameWidth(TdxBarManager*) const override { return 3; }
  int GetFloatingFrameHeight(TdxBarManager*) const override { return 3; }
  int GetNoGripIndent(TdxBarManager*) const override { return 2; }
  // The main menu has borders only across its thickness (2 pixels); other bars 2 all round.
  TRect GetBorderSizes(TdxBar* ABar, TdxBarDockingStyle AStyle) const override;
  bool PaintsOwnBackgrounds() const override { return true; }
  HBRUSH GetBarOwnerBrush(TdxBarManager* ABarManager) const override;
  TColor GetDisabledImageColor(TdxBarManager* ABarManager) const override;
  int GetComboButtonWidth(TdxBarManager*) const override { return 13; }
  // While visual styles are available the size grip is the visual-styles look's.
  TSize GetSizeGripSize(TdxBarManager* ABarManager) const override;
  void DrawSizeGrip(TCustomdxBarControl* ABar, HDC DC, const TRect& R) const override;
  // The dock: a horizontal gradient of the two dock colours (one colour on a dock at a side).
  void DrawDockBackground(TdxDockControl* ADockControl, HDC DC, const TRect& R) const override;
  // Docked bordered toolbars: the toolbar gradient across their thickness; the main menu lies on
  // the dock's gradient; other bars a top-to-bottom gradient of the toolbar colours.
  void DrawBarBackground(TCustomdxBarControl* ABar, HDC DC, const TRect& R) const override;
  // The rounded ends and the dotted grip of a docked bar.
  void DrawDockedBarBorder(TdxBarControl* ABar, HDC DC, const TRect& R) const override;
  void DrawFloatingBarFrame(TdxBarControl* ABar, HDC DC, const TRect& R, int ACaptionHeight) const override;
  HBRUSH GetQuickControlBrush(TCustomdxBarControl* ABar) const override;
  void DrawQuickControlFrame(TCustomdxBarControl* ABar, HDC DC, const TRect& R, int AWidth, int AHeight) const override;
  void DrawCloseButton(TdxBarControl* ABar, HDC DC, const TRect& R, int AState) const override;
  void DrawFloatingMarkButton(TdxBarControl* ABar, HDC DC, const TRect& R, int AState) const override;
  void DrawToolbarItem(TCustomdxBarControl* ABar, HDC DC, const TItemState& S) const override;
  void DrawToolbarSeparator(TCustomdxBarControl* ABar, HDC DC, const TRect& R, bool AVertical) const override;
  void DrawMenuBackground(TCustomdxBarControl* ABar, HDC DC, const TRect& R, int AItemHeight) const override;
  void DrawMenuBorder(TCustomdxBarControl* ABar, HDC DC, const TRect& R) const override;
  void DrawMarkButton(TdxBarControl* ABar, HDC DC, const TRect& R, int AState, bool AVertical,
                      bool AHidesItems) const override;
  void DrawSelectionFrame(HDC DC, const TRect& R) const override;
  void DrawEditFrame(TCustomdxBarControl* ABar, HDC DC, const TItemState& S, bool AReadOnly, TRect& R) const override;
  void GetEditColors(TCustomdxBarControl* ABar, bool AEnabled, bool AReadOnly, TColor& AText,
                     TColor& ABack) const override;
  void DrawDropDownListBorder(HDC DC, const TRect& R) const override;
  // Hot as Flat; disabled: a frame in the disabled text colour round button face; otherwise a
  // frame in the bar brush round the face colour.
  void DrawEditButtonFace(TCustomdxBarControl* ABar, HDC DC, const TRect& R, bool AEnabled, int AState) const override;
  // While visual styles are available the visual-styles look's push button, else Flat's.
  void DrawPushButton(TCustomdxBarControl* ABar, HDC DC, const TRect& R, const String& ACaption, bool AEnabled,
                      int AState) const override;
  HBRUSH GetHeaderBrush(TdxBarManager* ABarManager) const override;
  // A combo's button R: selected, the scheme's frame round R grown by one and the hot gradient
  // (the down gradient while dropped down); otherwise a window-coloured frame and strip round the
  // face colour in a menu, the bar's own background on a toolbar. The arrow in the item's text
  // colour.
  void DrawComboButton(TCustomdxBarControl* ABar, HDC DC, const TItemState& S, const TRect& R,
                       bool ADroppedDown) const override;
  // As Flat; an idle part in a menu is framed in the dark separator colour.
  void DrawDropDownPart(TCustomdxBarControl* ABar, HDC DC, const TItemState& S) const override;
  // Half the text height (odd) + 5; the bar 2 pixels in from the sides and 4 from the top.
  int GetDetachCaptionHeight(int ATextHeight) const override;
  TRect InflateMenuDetachBounds(const TRect& R) const override;
  // Hot: the scheme's frame round the selected brush; else the detach caption colour. A row of
  // gripper dots in the middle, a quarter of the width in from each side.
  void DrawMenuDetachCaption(TCustomdxBarControl* ABar, HDC DC, const TRect& R, bool AHot) const override;
  // The expand button's glyph is the colour set's expand mark (recoloured to the scheme),
  // centred one pixel inside the button; its row is the mark's height + 2.
  int GetMenuExpandRowHeight(int AItemTextHeight) const override;
  void DrawMenuExpandGlyph(HDC DC, const TRect& R, bool ASelected) const override;

protected:
  HBRUSH GetCustomizeColumnBrush(TdxBarManager* M) const override;
  HBRUSH GetMenuBrush(TdxBarManager* ABarManager) const override;
  HBRUSH GetBarBrush(TCustomdxBarControl* ABar) const override;
  HBRUSH GetSelectedBrush(TdxBarManager* M) const override;
  HBRUSH GetDownBrush(TdxBarManager* M) const override;
  HBRUSH GetDownHotBrush(TdxBarManager* M) const override;
  HBRUSH GetBorderBrush(TdxBarManager* M) const override;
  HBRUSH GetSeparatorBrush(TdxBarManager* M) const override;
  void FillMenuColumn(TCustomdxBarControl* ABar, HDC DC, const TRect& APart, const TRect& AColumn) const override;
  bool StripFollowsColumn() const override { return false; }
  void FillOpenedJoint(TCustomdxBarControl* ABar, HDC DC, const TRect& AJoint, TCustomdxBarControl* AParent,
                       const TRect& AItem) const override;
};

// The visual-styles look: toolbar buttons, separators, grips, caption and MDI buttons, edits,
// combo buttons and the dock and floating backgrounds are theme parts, measured from the theme;
// menus keep the plain menu colours with the highlight for the selected entry.
class TdxBarItemControlXPPainter : public TdxBarItemControlFlatPainter {
public:
  static const TdxBarItemControlXPPainter* Instance();
  const char* ClassName() const override { return "TdxBarItemControlXPPainter"; }
  // The metrics below are read from the theme's part sizes and margins; without the part they
  // keep the flat look's values.
  int GetGripOffset(TdxBarManager* ABarManager) const override { return 0; }
  // The grip offset, the width of the "Rebar" gripper part and 2.
  int GetGripSize(TdxBarManager* ABarManager) const override;
  int GetMenuSeparatorIndent(TdxBarManager* ABarManager) const override { return 0; }
  // Three pixels wider than the plain look's arrows.
  int GetArrowWidth(TdxBarManager* ABarManager) const override;
  int GetLargeArrowWidth(TdxBarManager* ABarManager) const override;
  // The vertical content margins of the "ToolBar" split button, across and along.
  int GetButtonWidthPadding(TdxBarManager* ABarManager) const override;
  int GetButtonHeightPadding(TdxBarManager* ABarManager) const override;
  TSize GetSizeGripSize(TdxBarManager* ABarManager) const override;
  TSize GetCloseButtonSize(TdxBarManager* ABarManager) const override;
  // The width of the "ToolBar" separator part; a menu's group separator is as high as the
  // vertical separator part.
  int GetToolbarSeparatorSize() const override;
  int GetMenuSeparatorHeight() const override;
  int GetButtonFrameWidth() const override { return 0; }
  // Menus measure as the base look does, with one pixel more for a button.
  int GetMenuItemHeight(int AItemTextHeight) const override { return AItemTextHeight; }
  int AdjustMenuGlyphSize(int AItemTextHeight) const override { return AItemTextHeight + 1; }
  int GetSubItemMenuHeight(int AMenuItemHeight) const override { return AMenuItemHeight; }
  int AdjustMenuButtonWidth(int AWidth) const override { return AWidth; }
  int GetSubItemArrowSize(bool AMainMenu) const override {
    return TdxBarItemControlPainter::GetSubItemArrowSize(AMainMenu);
  }
  int GetSubMenuRaise() const override { return 1; }
  bool PaintsOwnBackgrounds() const override { return true; }
  void DrawDockBackground(TdxDockControl* ADockControl, HDC DC, const TRect& R) const override;
  // Docked bars in the toolbar fill, floating bars on the "Status" background part.
  void DrawBarBackground(TCustomdxBarControl* ABar, HDC DC, const TRect& R) const override;
  // The bar's background, then the "Status" gripper part.
  void DrawSizeGrip(TCustomdxBarControl* ABar, HDC DC, const TRect& R) const override;
  // The "Rebar" gripper of a movable bar, 2 pixels inside the bar.
  void DrawDockedBarBorder(TdxBarControl* ABar, HDC DC, const TRect& R) const override;
  // The flat frame round a caption in the caption colours of the owner form's state.
  void DrawFloatingBarFrame(TdxBarControl* ABar, HDC DC, const TRect& R, int ACaptionHeight) const override;
  void DrawCloseButton(TdxBarControl* ABar, HDC DC, const TRect& R, int AState) const override;
  // The "ToolBar" button part by state (the split button for a drop-down button); sub-items on
  // the main menu show the highlight colour instead.
  void DrawToolbarItem(TCustomdxBarControl* ABar, HDC DC, const TItemState& S) const override;
  void DrawToolbarSeparator(TCustomdxBarControl* ABar, HDC DC, const TRect& R, bool AVertical) const override;
  void DrawMenuBorder(TCustomdxBarControl* ABar, HDC DC, const TRect& R) const override;
  // Sub-items in menus are drawn as buttons, with the arrow at the right.
  void DrawMenuItem(TCustomdxBarControl* ABar, HDC DC, const TItemState& S) const override;
  // Buttons in menus as in the classic look, in the menu colours; lowered buttons as in the
  // classic look.
  void DrawMenuButtonItem(TCustomdxBarControl* ABar, HDC DC, const TItemState& S) const override;
  void DrawSunkenFrame(HDC DC, TRect& R) const override;
  void DrawMenuSeparator(TCustomdxBarControl* ABar, HDC DC, const TRect& R, int AItemHeight) const override;
  void DrawMenuExpandButton(TCustomdxBarControl* ABar, HDC DC, const TRect& R, int AState) const override {
    TdxBarItemControlPainter::DrawMenuExpandButton(ABar, DC, R, AState);
  }
  // Menus measure their check size and expand row as the plain look does.
  int GetMenuCheckSize(int ATextHeight) const override {
    return TdxBarItemControlPainter::GetMenuCheckSize(ATextHeight);
  }
  int GetMenuExpandRowHeight(int AItemTextHeight) const override {
    return TdxBarItemControlPainter::GetMenuExpandRowHeight(AItemTextHeight);
  }
  void DrawMenuDetachCaption(TCustomdxBarControl* ABar, HDC DC, const TRect& R, bool AHot) const override {
    TdxBarItemControlPainter::DrawMenuDetachCaption(ABar, DC, R, AHot);
  }
  // Disabled images in menus are faded towards 70 % of the toolbar fill and 30 % of the button
  // shadow.
  TColor GetDisabledImageColor(TdxBarManager* ABarManager) const override;
  // The "Window" MDI button part by state over the bar background.
  void DrawMdiButton(TdxBarControl* ABar, HDC DC, const TRect& R, int AKind, bool AEnabled, bool AHot,
                     bool APressed) const override;
  void DrawDropDownPart(TCustomdxBarControl* ABar, HDC DC, const TItemState& S) const override;
  void DrawMenuBackground(TCustomdxBarControl* ABar, HDC DC, const TRect& R, int AItemHeight) const override;
  int GetEditBorderSpace() const override;
  int GetComboButtonWidth(TdxBarManager* ABarManager) const override;
  int GetComboButtonGap() const override { return 0; }
  void DrawEditWithCaption(TCustomdxBarControl* ABar, HDC DC, const TItemState& S, int ACaptionWidth,
                           TRect& R) const override;
  void DrawEditFrame(TCustomdxBarControl* ABar, HDC DC, const TItemState& S, bool AReadOnly, TRect& R) const override;
  void GetEditColors(TCustomdxBarControl* ABar, bool AEnabled, bool AReadOnly, TColor& AText,
                     TColor& ABack) const override;
  void DrawComboButton(TCustomdxBarControl* ABar, HDC DC, const TItemState& S, const TRect& R,
                       bool ADroppedDown) const override;
  // The themed toolbar button by state, 2 pixels in across the bar (except on the main menu).
  void DrawMarkButton(TdxBarControl* ABar, HDC DC, const TRect& R, int AState, bool AVertical,
                      bool AHidesItems) const override;
  // A caption button: the caption colour, hot or pressed the selection frame round the selected
  // or down-hot brush; a drop arrow 7 wide and 4 high in the caption text colour.
  void DrawFloatingMarkButton(TdxBarControl* ABar, HDC DC, const TRect& R, int AState) const override;
  // Edit-like items: the plain look's edit-button face (none), etched block, header and quick
  // customize column; the ellipsis, push button, spin and progress bar as theme parts.
  void DrawEditButtonFace(TCustomdxBarControl*, HDC, const TRect&, bool, int) const override {}
  void DrawEllipsisButton(TCustomdxBarControl* ABar, HDC DC, const TRect& R, bool AEnabled, int AState) const override;
  void DrawPushButton(TCustomdxBarControl* ABar, HDC DC, const TRect& R, const String& ACaption, bool AEnabled,
                      int AState) const override;
  void DrawSpinArrows(TCustomdxBarControl* ABar, HDC DC, const TRect& R, bool AEnabled, int AHotHalf,
                      int APressedHalf) const override;
  void DrawSpinSides(TCustomdxBarControl*, HDC, TRect&) const override {}
  // The fill colour of the "Progress" chunk part (the highlight without one); the chunk's height
  // and the bar's vertical content margins.
  TColor GetProgressColor(TdxBarManager* ABarManager) const override;
  int GetProgressMinHeight(TdxBarManager* ABarManager) const override;
  void DrawProgressBar(TCustomdxBarControl* ABar, HDC DC, const TRect& R, int AMin, int AMax, int APosition,
                       bool ASolid, bool AVertical) const override;
  void DrawHeaderItem(TCustomdxBarControl* ABar, HDC DC, const TRect& R, const String& ACaption, bool AEnabled,
                      bool ASelected) const override {
    TdxBarItemControlPainter::DrawHeaderItem(ABar, DC, R, ACaption, AEnabled, ASelected);
  }
  void DrawCustomizeCheckColumn(TCustomdxBarControl* ABar, HDC DC, TRect& R, bool ASelected) const override {
    TdxBarItemControlPainter::DrawCustomizeCheckColumn(ABar, DC, R, ASelected);
  }
  void DrawCustomizeSelection(TCustomdxBarControl*, HDC, const TRect&, bool) const override {}

protected:
  // Menus keep the plain menu colours: the menu brush, the highlight for a selected entry.
  HBRUSH GetMenuBrush(TdxBarManager* ABarManager) const override;
  HBRUSH GetBarBrush(TCustomdxBarControl* ABar) const override;
  HBRUSH GetSelectedBrush(TdxBarManager* M) const override;
  // The checkerboard of a checked button, the button face under the mouse.
  HBRUSH GetDownBrush(TdxBarManager* M) const override;
  HBRUSH GetDownHotBrush(TdxBarManager* M) const override;
  TColor GetHeaderTextColor(bool ASelected) const override {
    return TdxBarItemControlPainter::GetHeaderTextColor(ASelected);
  }
};
