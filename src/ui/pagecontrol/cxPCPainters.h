#pragma once
// The tab painters: the standard painter that every style builds on (navigator buttons, tab
// metrics of the three tab families, tab drawing inside its clip region, the raised page frame),
// and the Slanted and OneNote styles. The unit registers its styles with the painter registry
// when it starts (cxInitializePCPainters) and unregisters them when it ends.

#include <vector>

#include "ui/pagecontrol/cxPC.h"

// ---- Unit start and end ------------------------------------------------------------------------

// Picks the OneNote colours, makes the unit's palette notifier and registers the styles (once).
void cxInitializePCPainters();
// Unregisters the styles (the registry goes with the last one), frees the palette notifier and
// the measuring canvas.
void cxFinalizePCPainters();

// ---- Shared routines ------------------------------------------------------------------------------

TRect GetControlBounds(TControl* AControl);
// One-pixel lines along the listed sides, in order, each in its colour; each line moves its side
// one pixel inwards (R ends up shrunk). With AExcludeFromClip the ring drawn leaves the clip.
void DrawSideLines(TcxCanvas& ACanvas, TRect& R, const std::vector<TcxBorder>& ASides,
                   const std::vector<TColor>& AColors, bool AExcludeFromClip);
// Brightness raised by APercent (at most full brightness), hue and saturation kept. Black and
// the greys (no hue) stay without hue and saturation.
TColor LightenColor(TColor AColor, int APercent);
void ColorToHueSatBright(TColor AColor, double& AHue, double& ASaturation, double& ABrightness);
TColor HueSatBrightToColor(double AHue, double ASaturation, double ABrightness);
void GetOrientedRectSize(const TRect& R, bool AHorizontal, int& AWidth, int& AHeight);
TPoint SwapTabsDistance(const TPoint& ADistance);

// The navigator button glyphs: scroll arrows, the go-dialog arrow and the close cross (normal or
// small), at the glyph origin, in the brush and pen colours of the canvas.
enum TcxPCGlyph { pgArrowUp, pgArrowDown, pgArrowLeft, pgArrowRight, pgGoDialog, pgClose, pgSmallClose };
// An arrow is filled with AFillColor when one is given (a hollow arrow), else with AColor.
void DrawNavigatorGlyph(TcxCanvas& ACanvas, TcxPCGlyph AGlyph, const TPoint& AOrigin, bool AVerticalControl,
                        TColor AColor, TColor AFillColor = clNone);

// ---- The standard painter --------------------------------------------------------------------------

struct TcxPCButtonDrawParams {
  TColor BrushColor = clBtnText;
  TColor PenColor = clBtnText;
  bool Enabled = true;
  bool SmallCloseGlyph = false;
};

class TcxPCStandardPainter : public TcxPCCustomPainter {
public:
  class TPainterClass : public TcxPCPainterClassInfo {
  public:
    const char* ClassName() const override { return "TcxPCStandardPainter"; }
    bool MirrorsTabMargins() const override { return GetTabsKind() == 0; }
    bool AllowsMultiSelect() const override { return GetTabsKind() != 0; }
    bool HasPushButtonTabs() const override { return GetTabsKind() != 0; }
  };

  explicit TcxPCStandardPainter(TcxCustomTabControl* AParent);

  // A shown navigator button and its rectangle.
  struct TButtonPosition {
    TcxPCNavigatorButton Button;
    TRect Bounds;
  };
  const std::vector<TButtonPosition>& ButtonPositions() const { return FButtonPositions; }
  TRect ButtonsRegion() const { return FButtonsRegion; }

  // ---- Operations the standard painter adds
  virtual void DrawTab(int AVisibleIndex);
  virtual TcxPCButtonDrawParams GetButtonDrawParams(TcxPCNavigatorButton AButton);
  virtual void CalculateButtonsRegion(TcxPCNavigatorButtons AButtons);
  virtual void CalculateButtonsPositions(TcxPCNavigatorButtons AButtons);
  virtual int GetButtonsRegionLength(TcxPCNavigatorButtons AButtons);
  virtual TColor GetButtonColor(TcxPCNavigatorButtonState AState) { return clBtnFace; }
  virtual TColor GetButtonGlyphColor(TcxPCNavigatorButtonState AState);
  // The glyph's offset from the button's top-left; returns the button's state.
  virtual TcxPCNavigatorButtonState GetButtonGlyphOffset(TcxPCNavigatorButton AButton, TPoint& AOffset);
  virtual int GetButtonHeight() { return 20; }
  virtual int GetButtonWidth(TcxPCNavigatorButton AButton);
  virtual int GetMinTabHeight();
  virtual int GetMinTabWidth() { return 42; }
  virtual TColor GetBackgroundColor();
  virtual int GetMinPageSize() { return 2 * GetFrameWidth(); }
  virtual void GetControlBoundsMargins(TRect& AMargins) { AMargins = cxEmptyRect; }
  virtual int GetTabContentHeight();
  virtual void DrawNavigatorButton(TcxPCNavigatorButton AButton, const TRect& R);
  virtual void FillButton(const TRect& R, TcxPCNavigatorButtonState AState);
  // Draws the frame and shrinks R to the part inside it.
  virtual void DrawButtonFrame(TRect& R, TcxPCNavigatorButtonState AState);
  virtual void DrawPageFrame(const TRect& R);
  virtual void DrawTabFrame(int AVisibleIndex) = 0;
  virtual void DrawNativeTabBackground(int AVisibleIndex) {}
  virtual void GetNavigatorButtons(TcxPCNavigatorButtons AButtons, std::vector<TcxPCNavigatorButton>& AList);

  // ---- Base operations answered here
  int CalculateTabNormalWidth(TcxTab* ATab) override;
  int CalculateTabNormalHeight() override;
  int GetMinTabNormalWidth() override;
  void GetTabImageMargins(int AVisibleIndex, TRect& AMargins) override;
  void GetTabTextMargins(int AVisibleIndex, TRect& AMargins) override;
  int GetFrameWidth() override { return 2; }
  int GetImageTextDistance() override { return 6; }
  TPoint GetTabsDistance() override;
  void CalculateTabsArea(TcxPCNavigatorButtons AButtons, TcxPCTabsAreaInfo& AInfo) override;
  void SetTabContentRects(int AVisibleIndex, const TRect& AImageRect, const TRect& ATextRect) override;
  bool GetNavigatorButtonAt(int X, int Y, TcxPCNavigatorButton& AButton) override;
  bool IsTabPressedLook(int AVisibleIndex) override;
  void PaintControl() override;
  void DrawNavigatorButtons() override;
  void DrawFrame() override;
  void DrawTabs() override;
  void RepaintNavigatorButton(TcxPCNavigatorButton AButton, TcxPCNavigatorButtonState APreviousState) override;
  void InvalidateNavigatorArea() override;
  void RepaintTab(int AVisibleIndex, TcxTabChange AKind) override;
  TRect GetGoDialogButtonBounds() override;

  // The dotted focus mark of the main tab while the control has the focus.
  void DrawTabFocusRect(int AVisibleIndex, const TRect& R);
  // The raised (or, pressed, sunken) 3-D frame; flat: the outer lines only.
  void Draw3DFrame(const TRect& R, bool APressed, bool AFlat);

protected:
  bool IsVerticalControl() const;
  TRect ButtonBounds(TcxPCNavigatorButton AButton) const;
  // The image part of a tab's normal width (0 without images).
  int ImagePartWidth();
  // The listed buttons' widths and the distances between them.
  int ButtonsLength(TcxPCNavigatorButtons AButtons);

private:
  std::vector<TButtonPosition> FButtonPositions;
  TRect FButtonsRegion{};
};

// ---- Tabs and Flat ------------------------------------------------------------------------------------

// The classic raised tabs of the platform's tab control; natively themed through the "Tab" theme
// class when the look and feel asks for it and the theme is there.
class TcxPCTabsPainter : public TcxPCStandardPainter {
public:
  class TPainterClass : public TcxPCStandardPainter::TPainterClass {
  public:
    const char* ClassName() const override { return "TcxPCTabsPainter"; }
    TcxPCStyleID GetStyleID() const override { return 1; }
    String GetStyleName() const override { return "Tabs"; }
    bool IsDefaultForLookAndFeel(TcxLookAndFeel* ALookAndFeel) const override;
    bool IsDefaultForNativeStyle(TcxLookAndFeel* ALookAndFeel) const override;
    std::unique_ptr<TcxPCCustomPainter> Create(TcxCustomTabControl* AParent) const override;
  };
  static TcxPCPainterClass Class();
  TcxPCPainterClass ClassType() const override { return Class(); }
  explicit TcxPCTabsPainter(TcxCustomTabControl* AParent) : TcxPCStandardPainter(AParent) {}

  // ---- Operations the tabs painter adds
  virtual TColor GetTabCornerColor() { return clBtnFace; }
  virtual void DrawTabCorners(int AVisibleIndex);
  virtual void DrawTabEdges(int AVisibleIndex);

  // ---- Answers
  bool IsNativePainting() override;
  bool IsFramePainted() override { return true; }
  int GetButtonHeight() override;
  int GetButtonWidth(TcxPCNavigatorButton AButton) override;
  TcxPCNavigatorButtonState GetButtonGlyphOffset(TcxPCNavigatorButton AButton, TPoint& AOffset) override;
  int GetTabContentHeight() override { return TcxPCStandardPainter::GetTabContentHeight() - 3; }
  TcxRegionOperation GetTabClipRegionOperation(int AVisibleIndex) override;
  TColor GetTabColor(int AVisibleIndex) override;
  void GetTabCorrection(int AVisibleIndex, TRect& AOffsets) override;
  void GetTabImageMargins(int AVisibleIndex, TRect& AMargins) override;
  void GetTabTextMargins(int AVisibleIndex, TRect& AMargins) override;
  void GetTabTextOffsets(int AVisibleIndex, int& ABefore, int& AAfter) override;
  void GetTabCompressedTextOffsets(int AVisibleIndex, int& ABefore, int& AAfter) override;
  void CalculateTabsArea(TcxPCNavigatorButtons AButtons, TcxPCTabsAreaInfo& AInfo) override;
  void GetFrameBounds(TRect& AMargins) override;
  void GetPageBounds(TRect& AMargins) override;
  void GetTabThemeParams(int AVisibleIndex, int& APart, int& AState) override;
  std::unique_ptr<TcxRegion> GetTabClipRegion(int AVisibleIndex) override;
  void DrawTabs() override;
  void DrawTabFrame(int AVisibleIndex) override;
  void DrawNativeTabBackground(int AVisibleIndex) override;
  void DrawNavigatorButton(TcxPCNavigatorButton AButton, const TRect& R) override;
  void DrawPageArea() override;
  void PaintControl() override;
  void SetTabContentRects(int AVisibleIndex, const TRect& AImageRect, const TRect& ATextRect) override;
  void RepaintTab(int AVisibleIndex, TcxTabChange AKind) override;

protected:
  // The tab's rectangle in the native drawing: the active tab one pixel longer towards the page.
  TRect NativeTabRect(int AVisibleIndex);
  // The side of the page the tab's row lies on, as a tab position.
  TcxTabPosition TabSide(int AVisibleIndex);

private:
  void DrawActiveTabBase(int AVisibleIndex, const TRect& R);
  void DrawThemedPage(HDC DC, bool AOnControl);
  // The memory device context of one native paint (null outside it).
  HDC FMemoryDC = nullptr;
};

// Native tab drawing: the (turn, mirror) that brings a tab's themed picture, drawn as for a tab
// on top, into the tab's orientation, and the turn that then brings its upright content into
// place, both by the tab's content position.
void GetNativeTabBackgroundTurn(int AContentPosition, int& ATurn, bool& AMirror);
int GetNativeTabContentTurn(int AContentPosition);

// The tabs painter's shapes with single edges.
class TcxPCFlatPainter : public TcxPCTabsPainter {
public:
  class TPainterClass : public TcxPCTabsPainter::TPainterClass {
  public:
    const char* ClassName() const override { return "TcxPCFlatPainter"; }
    TcxPCStyleID GetStyleID() const override { return 7; }
    String GetStyleName() const override { return "Flat"; }
    bool IsDefaultForLookAndFeel(TcxLookAndFeel* ALookAndFeel) const override;
    std::unique_ptr<TcxPCCustomPainter> Create(TcxCustomTabControl* AParent) const override;
  };
  static TcxPCPainterClass Class();
  TcxPCPainterClass ClassType() const override { return Class(); }
  explicit TcxPCFlatPainter(TcxCustomTabControl* AParent) : TcxPCTabsPainter(AParent) {}

  TColor GetTabCornerColor() override;
  void DrawTabEdges(int AVisibleIndex) override;
  int GetFrameWidth() override { return 1; }
  int GetButtonHeight() override { return TcxPCTabsPainter::GetButtonHeight() - 2; }
  int GetButtonWidth(TcxPCNavigatorButton AButton) override { return TcxPCTabsPainter::GetButtonWidth(AButton) - 2; }
  TcxPCNavigatorButtonState GetButtonGlyphOffset(TcxPCNavigatorButton AButton, TPoint& AOffset) override;
  TcxRegionOperation GetTabClipRegionOperation(int AVisibleIndex) override { return roIntersect; }
  std::unique_ptr<TcxRegion> GetTabClipRegion(int AVisibleIndex) override;
  void DrawButtonFrame(TRect& R, TcxPCNavigatorButtonState AState) override;
  void DrawPageFrame(const TRect& R) override;
};

// ---- Buttons and FlatButtons -----------------------------------------------------------------------------

// What the two push-button styles share.
class TcxPCButtonedPainter : public TcxPCStandardPainter {
public:
  explicit TcxPCButtonedPainter(TcxCustomTabControl* AParent) : TcxPCStandardPainter(AParent) {}
  TColor GetTabColor(int AVisibleIndex) override;
  bool IsTabPressedLook(int AVisibleIndex) override;
  TcxPCNavigatorButtonState GetButtonGlyphOffset(TcxPCNavigatorButton AButton, TPoint& AOffset) override;
  void GetFrameBounds(TRect& AMargins) override;
};

class TcxPCButtonsPainter : public TcxPCButtonedPainter {
public:
  class TPainterClass : public TcxPCStandardPainter::TPainterClass {
  public:
    const char* ClassName() const override { return "TcxPCButtonsPainter"; }
    int GetTabsKind() const override { return 1; }
    TcxPCStyleID GetStyleID() const override { return 2; }
    String GetStyleName() const override { return "Buttons"; }
    std::unique_ptr<TcxPCCustomPainter> Create(TcxCustomTabControl* AParent) const override;
  };
  static TcxPCPainterClass Class();
  TcxPCPainterClass ClassType() const override { return Class(); }
  explicit TcxPCButtonsPainter(TcxCustomTabControl* AParent) : TcxPCButtonedPainter(AParent) {}
  bool IsTabPressedLook(int AVisibleIndex) override;
  void GetTabTextOffsets(int AVisibleIndex, int& ABefore, int& AAfter) override;
  void GetTabCompressedTextOffsets(int AVisibleIndex, int& ABefore, int& AAfter) override;
  void DrawTabFrame(int AVisibleIndex) override;
};

class TcxPCFlatButtonsPainter : public TcxPCButtonedPainter {
public:
  class TPainterClass : public TcxPCStandardPainter::TPainterClass {
  public:
    const char* ClassName() const override { return "TcxPCFlatButtonsPainter"; }
    int GetTabsKind() const override { return 2; }
    TcxPCStyleID GetStyleID() const override { return 3; }
    String GetStyleName() const override { return "FlatButtons"; }
    std::unique_ptr<TcxPCCustomPainter> Create(TcxCustomTabControl* AParent) const override;
  };
  static TcxPCPainterClass Class();
  TcxPCPainterClass ClassType() const override { return Class(); }
  explicit TcxPCFlatButtonsPainter(TcxCustomTabControl* AParent) : TcxPCButtonedPainter(AParent) {}
  void GetTabTextOffsets(int AVisibleIndex, int& ABefore, int& AAfter) override;
  void GetTabCompressedTextOffsets(int AVisibleIndex, int& ABefore, int& AAfter) override;
  void DrawTab(int AVisibleIndex) override;
  void DrawTabFrame(int AVisibleIndex) override;
};

// ---- ExtraFlat, UltraFlat and Office11 ---------------------------------------------------------------------

// The light tint of the button face that inactive flat tabs and their band take: each channel
// of 236 or more becomes 255, any other gains 20. Computed when the painters start.
TColor LightTabColor();
void ComputeLightTabColor();

// Tabs standing on a band across the control; only the active tab is outlined.
class TcxPCExtraFlatPainter : public TcxPCStandardPainter {
public:
  class TPainterClass : public TcxPCStandardPainter::TPainterClass {
  public:
    const char* ClassName() const override { return "TcxPCExtraFlatPainter"; }
    TcxPCStyleID GetStyleID() const override { return 5; }
    String GetStyleName() const override { return "ExtraFlat"; }
    std::unique_ptr<TcxPCCustomPainter> Create(TcxCustomTabControl* AParent) const override;
  };
  static TcxPCPainterClass Class();
  TcxPCPainterClass ClassType() const override { return Class(); }
  explicit TcxPCExtraFlatPainter(TcxCustomTabControl* AParent) : TcxPCStandardPainter(AParent) {}

  // ---- Operations the flat styles add
  virtual int GetRowBandDepth() { return 3; }
  virtual TRect GetActiveTabFocusBounds(int AVisibleIndex);
  virtual void GetTabSeparatorInsets(int& ALeading, int& ATrailing);
  virtual void FillTabBand(TcxCanvas& ACanvas, const TRect& R, int AVisibleIndex);
  virtual void AdjustPageBounds(TRect& AMargins);
  virtual TColor GetPageStripColor() { return clBtnFace; }
  virtual TRect GetPageStripBounds();
  virtual TRect GetTabBandBounds(int AVisibleIndex, bool ANormal);
  virtual int GetTabSeparatorWidth() { return 1; }
  virtual bool HasFrameAroundRows() { return false; }
  virtual void DrawActiveTabBorder(TRect& R);
  virtual void FillTabSeparator(const TRect& R);
  virtual void DrawRowBand(const TRect& R, int ARow);

  // ---- Answers
  int GetFrameWidth() override { return 1; }
  int GetMinTabHeight() override { return 17; }
  int GetImageTextDistance() override { return 6; }
  void GetTabImageMargins(int AVisibleIndex, TRect& AMargins) override;
  void GetTabTextMargins(int AVisibleIndex, TRect& AMargins) override;
  void GetTabTextOffsets(int AVisibleIndex, int& ABefore, int& AAfter) override;
  void GetTabCompressedTextOffsets(int AVisibleIndex, int& ABefore, int& AAfter) override;
  void GetTabCorrection(int AVisibleIndex, TRect& AOffsets) override;
  TColor GetTabColor(int AVisibleIndex) override;
  TColor GetPageColor() override;
  TColor GetBackgroundColor() override { return clBtnFace; }
  int GetButtonHeight() override { return 13; }
  int GetButtonWidth(TcxPCNavigatorButton AButton) override { return 13; }
  int GetButtonsDistance(TcxPCNavigatorButton AButton1, TcxPCNavigatorButton AButton2) override;
  int GetButtonsRegionSideOffset() override { return 6; }
  int GetButtonsRegionEndOffset() override;
  TColor GetButtonColor(TcxPCNavigatorButtonState AState) override;
  TColor GetButtonGlyphColor(TcxPCNavigatorButtonState AState) override;
  TcxPCButtonDrawParams GetButtonDrawParams(TcxPCNavigatorButton AButton) override;
  TcxPCNavigatorButtonState GetButtonGlyphOffset(TcxPCNavigatorButton AButton, TPoint& AOffset) override;
  void DrawButtonFrame(TRect& R, TcxPCNavigatorButtonState AState) override;
  int CalculateTabNormalWidth(TcxTab* ATab) override;
  int GetMinTabNormalWidth() override;
  int GetTabContentHeight() override { return TcxPCStandardPainter::GetTabContentHeight() - 3; }
  int CalculateTabNormalHeight() override;
  TPoint GetTabsDistance() override;
  void CalculateTabsArea(TcxPCNavigatorButtons AButtons, TcxPCTabsAreaInfo& AInfo) override;
  void GetPageBounds(TRect& AMargins) override;
  void GetFrameBounds(TRect& AMargins) override;
  void PaintTabControl() override;
  void DrawPageArea() override;
  void DrawFrame() override;
  void DrawTabs() override;
  void DrawTabFrame(int AVisibleIndex) override;
  void RepaintTab(int AVisibleIndex, TcxTabChange AKind) override;

protected:
  // The light tint, the active-tab border colours (left or up, right or down).
  virtual void GetActiveTabBorderColors(TColor& AFirst, TColor& ASecond);
  bool TabsShown();
  TcxTabPosition TabSide(int AVisibleIndex);
  // The band rectangle of a row: its first tab's band across the whole control.
  TRect RowBandBounds(int AFirstVisibleIndex);
  // The row that holds the active tab, or the row next to the page without one.
  int ActiveRowPosition();
};

class TcxPCUltraFlatPainter : public TcxPCExtraFlatPainter {
public:
  class TPainterClass : public TcxPCExtraFlatPainter::TPainterClass {
  public:
    const char* ClassName() const override { return "TcxPCUltraFlatPainter"; }
    TcxPCStyleID GetStyleID() const override { return 6; }
    String GetStyleName() const override { return "UltraFlat"; }
    bool IsDefaultForLookAndFeel(TcxLookAndFeel* ALookAndFeel) const override;
    std::unique_ptr<TcxPCCustomPainter> Create(TcxCustomTabControl* AParent) const override;
  };
  static TcxPCPainterClass Class();
  TcxPCPainterClass ClassType() const override { return Class(); }
  explicit TcxPCUltraFlatPainter(TcxCustomTabControl* AParent) : TcxPCExtraFlatPainter(AParent) {}

  TRect GetActiveTabFocusBounds(int AVisibleIndex) override;
  void GetTabSeparatorInsets(int& ALeading, int& ATrailing) override;
  void DrawRowBand(const TRect& R, int ARow) override;
  int GetButtonHeight() override { return 15; }
  int GetButtonWidth(TcxPCNavigatorButton AButton) override;
  int GetButtonsDistance(TcxPCNavigatorButton AButton1, TcxPCNavigatorButton AButton2) override;
  int GetButtonsRegionSideOffset() override { return 3; }
  TColor GetButtonColor(TcxPCNavigatorButtonState AState) override;
  TcxPCButtonDrawParams GetButtonDrawParams(TcxPCNavigatorButton AButton) override;
  TcxPCNavigatorButtonState GetButtonGlyphOffset(TcxPCNavigatorButton AButton, TPoint& AOffset) override;
  void DrawButtonFrame(TRect& R, TcxPCNavigatorButtonState AState) override;
  void DrawFrame() override;

protected:
  void GetActiveTabBorderColors(TColor& AFirst, TColor& ASecond) override;
};

class TcxPCOffice11Painter : public TcxPCUltraFlatPainter {
public:
  class TPainterClass : public TcxPCUltraFlatPainter::TPainterClass {
  public:
    const char* ClassName() const override { return "TcxPCOffice11Painter"; }
    TcxPCStyleID GetStyleID() const override { return 8; }
    String GetStyleName() const override { return "Office11"; }
    bool IsDefaultForLookAndFeel(TcxLookAndFeel* ALookAndFeel) const override;
    std::unique_ptr<TcxPCCustomPainter> Create(TcxCustomTabControl* AParent) const override;
  };
  static TcxPCPainterClass Class();
  TcxPCPainterClass ClassType() const override { return Class(); }
  explicit TcxPCOffice11Painter(TcxCustomTabControl* AParent) : TcxPCUltraFlatPainter(AParent) {}

  static TColor GetOffice11BorderColor();

  int GetRowBandDepth() override { return 1; }
  int GetTabSeparatorWidth() override { return 2; }
  void GetTabSeparatorInsets(int& ALeading, int& ATrailing) override;
  bool HasFrameAroundRows() override { return IsFramePainted(); }
  TColor GetPageStripColor() override;
  TRect GetPageStripBounds() override;
  TColor GetBackgroundColor() override { return GetOffice11BorderColor(); }
  TColor GetButtonGlyphColor(TcxPCNavigatorButtonState AState) override;
  bool NeedsRedrawOnResize() override;
  bool IsTabDrawnByEvent(int AVisibleIndex) override;
  void AdjustPageBounds(TRect& AMargins) override;
  void DrawPageArea() override;
  void DrawFrame() override;
  void FillPageArea() override;
  void FillTabBand(TcxCanvas& ACanvas, const TRect& R, int AVisibleIndex) override;
  void FillTabSeparator(const TRect& R) override;
  void DrawRowBand(const TRect& R, int ARow) override;
  void DrawButtonFrame(TRect& R, TcxPCNavigatorButtonState AState) override;
  void FillButton(const TRect& R, TcxPCNavigatorButtonState AState) override;
  void PrepareTabTextBitmap(TBitmap* ABitmap, const TRect& ARect, int AVisibleIndex) override;

protected:
  void GetActiveTabBorderColors(TColor& AFirst, TColor& ASecond) override;
  // The two ends of a gradient: the pair, or (without pcoGradient) their blend twice.
  void GradientEnds(TColor A1, TColor A2, TColor& AFrom, TColor& ATo);
  // Fills R with the band gradient by the tab side (vertical controls band the other way).
  void FillGradient(TcxCanvas& ACanvas, const TRect& R, TColor AFrom, TColor ATo);
};

// ---- Slanted and OneNote ------------------------------------------------------------------------------

// Positions of an outline segment on a tab: left, left-top, top, right-top, right, right-bottom,
// bottom, left-bottom.
enum TLinePosition { lpL, lpLT, lpT, lpRT, lpR, lpRB, lpB, lpLB };
using TLinePositions = std::vector<TLinePosition>;
using TPoints = std::vector<TPoint>;
void AppendOutlinePoints(TPoints& APoints, TLinePositions& APositions, std::initializer_list<TPoint> ANewPoints,
                         std::initializer_list<TLinePosition> ANewPositions);
bool HasLinePosition(const TLinePositions& APositions, TLinePosition APosition);

class TcxPCSlantedPainter : public TcxPCStandardPainter {
public:
  class TPainterClass : public TcxPCStandardPainter::TPainterClass {
  public:
    const char* ClassName() const override { return "TcxPCSlantedPainter"; }
    TcxPCStyleID GetStyleID() const override { return 9; }
    String GetStyleName() const override { return "Slanted"; }
    std::unique_ptr<TcxPCCustomPainter> Create(TcxCustomTabControl* AParent) const override;
  };
  static TcxPCPainterClass Class();
  TcxPCPainterClass ClassType() const override { return Class(); }
  explicit TcxPCSlantedPainter(TcxCustomTabControl* AParent) : TcxPCStandardPainter(AParent) {}

  // ---- Operations the slanted painter adds
  virtual bool HasHotActiveTabGradient() { return false; }
  virtual void FillTabBackground(TcxCanvas& ACanvas, const TRect& R, bool ASwap, bool AVertical, int AVisibleIndex);
  virtual void DrawActiveTabBase(int AVisibleIndex);
  virtual void GetTabGradientColors(int AVisibleIndex, TColor& AFrom, TColor& ATo);
  virtual int GetSlantWidth();
  virtual int GetMinSlantedTabWidth();
  virtual TColor GetTabBorderColor() { return clBtnShadow; }
  virtual int GetTabMinWidth(int AVisibleIndex);
  virtual TcxTabSlantPositions GetSlantedSides();
  virtual TSize GetImageSizeWithBorder();
  virtual std::unique_ptr<TcxRegion> CreateTabRegion(int AVisibleIndex, bool AInner);
  virtual void DrawTabOutline(int AVisibleIndex, const TRect& R);
  virtual void DrawTabHighlight(int AVisibleIndex);

  // The outline of a tab as for a tab on top, in R (oriented: base at the bottom).
  void BuildTabOutline(const TRect& R, TPoints& APoints, TLinePositions& APositions);

  // ---- Answers
  int CalculateTabNormalWidth(TcxTab* ATab) override;
  int GetTabContentHeight() override;
  int GetMinTabHeight() override { return 0; }
  int GetFrameWidth() override { return 1; }
  int GetImageTextDistance() override { return 3; }
  int GetButtonHeight() override { return 17; }
  int GetButtonWidth(TcxPCNavigatorButton AButton) override;
  int GetButtonsDistance(TcxPCNavigatorButton AButton1, TcxPCNavigatorButton AButton2) override;
  int GetButtonsRegionIndent() override { return 1; }
  int GetButtonsRegionSideOffset() override { return 1; }
  int GetButtonsRegionEndOffset() override { return 0; }
  bool IsTabPressedLook(int AVisibleIndex) override { return false; }
  TColor GetTabColor(int AVisibleIndex) override;
  void GetTabImageMargins(int AVisibleIndex, TRect& AMargins) override;
  void GetTabTextMargins(int AVisibleIndex, TRect& AMargins) override;
  TPoint GetTabsDistance() override;
  void GetControlBoundsMargins(TRect& AMargins) override;
  void GetTabTextOffsets(int AVisibleIndex, int& ABefore, int& AAfter) override;
  void GetTabCompressedTextOffsets(int AVisibleIndex, int& ABefore, int& AAfter) override;
  TColor GetButtonColor(TcxPCNavigatorButtonState AState) override;
  TColor GetButtonGlyphColor(TcxPCNavigatorButtonState AState) override;
  TcxPCButtonDrawParams GetButtonDrawParams(TcxPCNavigatorButton AButton) override;
  void DrawButtonFrame(TRect& R, TcxPCNavigatorButtonState AState) override;
  std::unique_ptr<TcxRegion> GetTabClipRegion(int AVisibleIndex) override;
  bool IsPointInTab(int AVisibleIndex, int X, int Y) override;
  void DrawTabs() override;
  void DrawTabFrame(int AVisibleIndex) override;
  void PrepareTabTextBitmap(TBitmap* ABitmap, const TRect& ARect, int AVisibleIndex) override;
  void DrawFrame() override;
  void GetPageBounds(TRect& AMargins) override;

protected:
  // The tabs' common height (the last layout's, or computed when there is none yet).
  int NormalTabHeight();
  // The side of the page the tab's row lies on, as a tab position.
  TcxTabPosition TabSideAsPosition(int AVisibleIndex);
  void DrawRowBaseLines(int ARowPosition, int AFirst, int ALast);
};

// The OneNote colours in use (picked from the Office 2003 colour scheme).
struct TcxPCOneNoteColors {
  TColor Border;
  TColor OtherTabsOutline;
  TColor HotTabOutline;
  TColor OtherTabsInnerTint;
};
const TcxPCOneNoteColors& OneNoteTabColors();
void SelectOneNoteTabColors();

class TcxPCOneNotePainter : public TcxPCSlantedPainter {
public:
  class TPainterClass : public TcxPCSlantedPainter::TPainterClass {
  public:
    const char* ClassName() const override { return "TcxPCOneNotePainter"; }
    bool AllowRotate() const override { return false; }
    TcxPCStyleID GetStyleID() const override { return 10; }
    String GetStyleName() const override { return "OneNote"; }
    std::unique_ptr<TcxPCCustomPainter> Create(TcxCustomTabControl* AParent) const override;
  };
  static TcxPCPainterClass Class();
  TcxPCPainterClass ClassType() const override { return Class(); }
  explicit TcxPCOneNotePainter(TcxCustomTabControl* AParent) : TcxPCSlantedPainter(AParent) {}

  bool HasHotActiveTabGradient() override { return true; }
  TColor GetTabBorderColor() override { return OneNoteTabColors().Border; }
  TcxTabSlantPositions GetSlantedSides() override { return TcxTabSlantPositions{spLeft}; }
  int GetSlantWidth() override { return NormalTabHeight() + 2; }
  int GetMinSlantedTabWidth() override { return GetSlantWidth() + 4; }
  int GetButtonsRegionSideOffset() override { return 0; }
  void GetTabImageMargins(int AVisibleIndex, TRect& AMargins) override;
  void GetTabTextMargins(int AVisibleIndex, TRect& AMargins) override;
  TPoint GetTabsDistance() override;
  void GetControlBoundsMargins(TRect& AMargins) override;
  void GetTabTextOffsets(int AVisibleIndex, int& ABefore, int& AAfter) override;
  void GetTabCompressedTextOffsets(int AVisibleIndex, int& ABefore, int& AAfter) override;
  std::unique_ptr<TcxRegion> CreateTabRegion(int AVisibleIndex, bool AInner) override;
  void DrawTabOutline(int AVisibleIndex, const TRect& R) override;
  void DrawTabHighlight(int AVisibleIndex) override {}
  void DrawActiveTabBase(int AVisibleIndex) override;

private:
  // The page colour of the tab under the point, or the control's colour.
  TColor ColorUnder(const TPoint& P);
};
