#pragma once
// The look-and-feel painters: everything the suite's controls draw of their standard elements
// (borders, buttons, arrows, check boxes, radio buttons, expand buttons, headers, footers,
// filter buttons, tabs, indicators, scroll-bar parts, splitters) goes through the painter that
// the control's look and feel picks. Painters have no state: each class has one instance,
// reached through Instance(), and the "painter class" the look and feel hands out is a pointer
// to it. Every operation is virtual and calls the others virtually, so an override changes
// everything built on it.
//
// Names other units use for the same operations are inline aliases at the end of the base
// class (DefaultContentColor, PaintButtonFace, ButtonContentColor, DrawSortArrow...).

#include <vector>

#include "platform/vcl/ExtCtrls.h"  // TAlignment
#include "ui/foundation/cxGraphics.h"
#include "ui/foundation/cxLookAndFeels.h"
#include "ui/foundation/dxThemeManager.h"

enum TcxButtonState { cxbsDefault, cxbsNormal, cxbsHot, cxbsPressed, cxbsDisabled };
enum TcxArrowDirection { adUp, adDown, adLeft, adRight };
enum TcxScrollBarElement { sbeNone, sbeLineUp, sbeLineDown, sbeThumb, sbePageUp, sbePageDown };
// Row indicator images: 0 none, then the images of the shared indicator list.
enum TcxIndicatorKind { ikNone, ikArrow, ikEdit, ikInsert, ikMultiDot, ikMultiArrow, ikFilter };
// Arrows of DrawArrowHeader: 1 left, 2 right, 3 both.
constexpr int cxArrowLeft = 1, cxArrowRight = 2, cxArrowBoth = 3;

// A custom-draw handler for a background; returns true when it drew it.
using TcxDrawBackgroundEvent = Event<bool(TcxCanvas* ACanvas, const TRect& ABounds)>;

// Style codes.
constexpr int cxStyleFlat = 0, cxStyleStandard = 1, cxStyleUltraFlat = 2, cxStyleWinXP = 3, cxStyleOffice11 = 4;
// The kind whose radio images a style code uses (the themed painter falls back to standard).
TcxLookAndFeelKind LookAndFeelKindOfStyle(int AStyleCode);

// The check-mark border width of a kind (flat and standard 2, ultra-flat and Office 2003 1).
int GetLookAndFeelKindBorderWidth(TcxLookAndFeelKind AKind);

// The three corners of an arrow triangle in R (squared first when asked).
void CalcArrowPoints(const TRect& R, TPoint (&P)[3], bool ASquare, TcxArrowDirection ADirection);

// The text flags of the header and section drawing.
int cxHeaderTextFlags(TAlignment AAlignmentHorz, TcxAlignmentVert AAlignmentVert, bool AMultiLine,
                      bool AShowEndEllipsis);

// The colour operations: GetFaceColor and the colours the design knows only by number
// (PainterColor1 ...), listed once so that every painter declares and defines them alike.
#define CX_PAINTER_COLORS(X)                                                                         \
  X(PainterColor1) X(PainterColor2) X(PainterColor3) X(PainterColor4) X(PainterColor5) X(PainterColor6) \
  X(PainterColor7) X(PainterColor8) X(PainterColor9) X(PainterColor10) X(PainterColor11)                \
  X(PainterColor12) X(PainterColor13) X(PainterColor14) X(PainterColor15) X(PainterColor16)             \
  X(PainterColor17) X(PainterColor18) X(PainterColor19) X(PainterColor20) X(PainterColor21)             \
  X(GetFaceColor) X(PainterColor23) X(PainterColor24) X(PainterColor25) X(PainterColor26)               \
  X(PainterColor27) X(PainterColor28) X(PainterColor29) X(PainterColor30) X(PainterColor31)             \
  X(PainterColor32) X(PainterColor33) X(PainterColor34) X(PainterColor35) X(PainterColor36)             \
  X(PainterColor37) X(PainterColor38) X(PainterColor39) X(PainterColor40) X(PainterColor41)             \
  X(PainterColor42) X(PainterColor43) X(PainterColor44) X(PainterColor45) X(PainterColor46)             \
  X(PainterColor47) X(PainterColor48) X(PainterColor49) X(PainterColor50) X(PainterColor51)

class TcxCustomLookAndFeelPainter {
public:
  virtual ~TcxCustomLookAndFeelPainter() = default;
  static const TcxCustomLookAndFeelPainter* Instance();
  // The class name ("TcxStandardLookAndFeelPainter" ...).
  virtual const char* ClassName() const { return "TcxCustomLookAndFeelPainter"; }

  // ---- Header content, footer bounds and the style code
  virtual void DrawDropDownTriangle(TcxCanvas& ACanvas, const TRect& R, TColor AColor) const;
  virtual void DrawHeaderContent(TcxCanvas& ACanvas, const TRect& ABounds, const TRect& ATextAreaBounds,
                                 TcxButtonState AState, TAlignment AAlignmentHorz, TcxAlignmentVert AAlignmentVert,
                                 bool AMultiLine, bool AShowEndEllipsis, const String& AText,
                                 const TFont* AFont, TColor ATextColor, TColor ABkColor,
                                 const TcxDrawBackgroundEvent& AOnDrawBackground, bool AIsSolid) const;
  virtual TRect FooterContentBounds(const TRect& R) const;
  virtual TRect FooterTextBounds(const TRect& R) const;
  virtual int StyleCode() const { return cxStyleStandard; }

  // ---- Colours
#define CX_DECLARE_COLOR(Name) virtual TColor Name() const;
  CX_PAINTER_COLORS(CX_DECLARE_COLOR)
#undef CX_DECLARE_COLOR

  // ---- Arrows and buttons
  virtual void DrawFilledArrow(TcxCanvas& ACanvas, const TRect& R, TColor AColor, TcxArrowDirection ADirection) const;
  virtual void DrawArrowButton(TcxCanvas& ACanvas, const TRect& R, bool AWithFrame, TcxArrowDirection ADirection,
                               TcxButtonState AState) const;
  virtual void DrawPlainButton(TcxCanvas& ACanvas, const TRect& R, TcxButtonState AState) const;
  virtual void DrawScrollArrow(TcxCanvas& ACanvas, const TRect& R, TcxArrowDirection ADirection,
                               TcxButtonState AState) const;
  virtual int BorderWidth() const { return 0; }
  virtual void DrawEditBorder(TcxCanvas& ACanvas, const TRect& R) const {}
  virtual TRect GroupButtonDisplayRect(const TRect& R, int AButtonCount, int AButtonIndex) const { return R; }
  virtual int ButtonBorderWidth(TcxButtonState AState = cxbsNormal) const { return 0; }
  virtual TColor ButtonBackgroundColor(TcxButtonState AState) const;
  virtual TRect ButtonFocusBounds(TcxCanvas& ACanvas, const TRect& R) const;
  virtual TRect ButtonGroupBorderWidths(int AButtonCount, int AButtonIndex) const;
  virtual int ButtonTextIndent() const { return 0; }
  virtual int ButtonPressedShift() const { return 0; }
  virtual TColor ButtonGlyphColor(TcxButtonState AState, TColor ADefaultColor = clDefault) const;
  virtual TcxButtonState ButtonGlyphState(TcxButtonState AState) const { return AState; }
  virtual void DrawButton(TcxCanvas& ACanvas, const TRect& R, TColor ATextColor, TColor ABkColor, bool AWithFrame,
                          TcxButtonState AState, const String& ACaption = String()) const;
  virtual void DrawGroupButton(TcxCanvas& ACanvas, const TRect& R, TColor AFrameColor, int AButtonIndex,
                               int AButtonCount, TcxButtonState AState) const;
  virtual void DrawButtonFrame(TcxCanvas& ACanvas, const TRect& R, TcxButtonState AState) const {}
  virtual void DrawButtonGroupFrame(TcxCanvas& ACanvas, const TRect& R, bool AHighlighted, bool ADark) const {}

  // ---- Expand buttons
  virtual void DrawNodeExpandButton(TcxCanvas& ACanvas, const TRect& R, TColor AColor, bool AExpanded) const {}
  virtual bool ExpandButtonDrawnFirst() const { return true; }
  virtual void DrawGroupExpandButton(TcxCanvas& ACanvas, const TRect& R, TcxButtonState AState, bool AExpanded) const;
  virtual void DrawSmallExpandButton(TcxCanvas& ACanvas, const TRect& R, TColor AInnerColor, TColor AFrameColor,
                                     bool AExpanded) const;
  virtual int ExpandButtonWidth() const { return 0; }
  virtual int GroupExpandButtonWidth() const { return 15; }
  virtual bool ButtonsTrackHot() const { return false; }
  virtual bool PointInGroupExpandButton(const TRect& R, const TPoint& P) const;
  virtual int SmallExpandButtonWidth() const { return 9; }

  // ---- Check boxes and radio buttons
  virtual int CheckBorderWidth() const { return 2; }
  virtual TColor CheckBoxFillColor(TcxButtonState AState) const;
  virtual TSize CheckBoxGlyphSize() const;
  virtual void DrawCheckMark(TcxCanvas& ACanvas, const TRect& R, TColor AMarkColor, bool AChecked,
                             TcxButtonState AState) const;
  virtual void DrawCheckFrame(TcxCanvas& ACanvas, const TRect& R, TcxButtonState AState) const {}
  virtual void DrawCheckBox(TcxCanvas& ACanvas, const TRect& R, bool AChecked, TcxButtonState AState) const;
  virtual void DrawRadioButton(TcxCanvas& ACanvas, int X, int Y, TcxButtonState AState, bool AChecked, bool AFocused,
                               bool AHighlighted, TColor ABackgroundColor = clDefault) const;
  virtual TSize RadioButtonSize() const;

  // ---- Headers and sections
  virtual void DrawHeader(TcxCanvas& ACanvas, const TRect& ABounds, const TRect& ATextAreaBounds,
                          TcxBorders ANeighbors, TcxBorders ABorders, TcxButtonState AState, TAlignment AAlignmentHorz,
                          TcxAlignmentVert AAlignmentVert, bool AMultiLine, bool AShowEndEllipsis, const String& AText,
                          const TFont* AFont, TColor ATextColor, TColor ABkColor,
                          const TcxDrawBackgroundEvent& AOnDrawBackground, bool AIsLast = false) const;
  virtual void DrawHeaderCell(TcxCanvas& ACanvas, const TRect& ABounds, const TRect& ATextAreaBounds,
                              TcxBorders ANeighbors, TcxBorders ABorders, TcxButtonState AState,
                              TAlignment AAlignmentHorz, TcxAlignmentVert AAlignmentVert, bool AMultiLine,
                              bool AShowEndEllipsis, const String& AText, const TFont* AFont,
                              TColor ATextColor, TColor ABkColor, const TcxDrawBackgroundEvent& AOnDrawBackground) const;
  virtual void DrawHeaderBorder(TcxCanvas& ACanvas, const TRect& R, TcxBorders ANeighbors, TcxBorders ABorders) const {}
  virtual void DrawHeaderPressedMark(TcxCanvas& ACanvas, const TRect& R) const;
  virtual void DrawSection(TcxCanvas& ACanvas, const TRect& ABounds, const String& AText, TcxButtonState AState,
                           TcxBorders ABorders, TColor ATextColor, TColor ABkColor, const TFont* AFont,
                           TAlignment AAlignmentHorz, TcxAlignmentVert AAlignmentVert) const;
  virtual void DrawSectionFrame(TcxCanvas& ACanvas, const TRect& R, TcxButtonState AState, TcxBorders ABorders) const {}
  virtual void DrawSectionContent(TcxCanvas& ACanvas, const TRect& R, TColor ABkColor, const String& AText,
                                  TcxButtonState AState, TColor ATextColor, const TFont* AFont,
                                  TAlignment AAlignmentHorz, TcxAlignmentVert AAlignmentVert) const;
  virtual void DrawSectionText(TcxCanvas& ACanvas, const TRect& R, TColor ATextColor, const String& AText,
                               const TFont* AFont, TAlignment AAlignmentHorz, TcxAlignmentVert AAlignmentVert,
                               TcxButtonState AState) const;
  virtual void DrawSortMark(TcxCanvas& ACanvas, const TRect& R, bool AAscending) const {}
  virtual TcxBorders HeaderBorders(TcxBorders ANeighbors) const { return cxBordersAll; }
  virtual int HeaderBorderWidth() const { return 0; }
  virtual TRect HeaderDrawBounds(const TRect& R, TcxBorders ANeighbors, TcxBorders ABorders) const;
  virtual TRect HeaderContentBounds(const TRect& R, TcxBorders ABorders) const;
  virtual bool HeaderOptionA() const { return true; }
  virtual int HeaderWidthForText(int ATextWidth) const { return 2 * HeaderBorderWidth() + ATextWidth + 4; }
  virtual int SectionBorderWidth(TcxButtonState AState) const { return 1; }
  virtual TRect SectionTextBounds(const TRect& ABounds, TcxButtonState AState) const;
  virtual TRect SectionContentBounds(const TRect& ABounds, TcxButtonState AState) const;
  virtual int SectionWidthForText(TcxCanvas& ACanvas, TcxBorders ABorders, const TFont* AFont,
                                  const String& AText) const;
  virtual bool HeaderOptionB() const { return false; }
  virtual TSize SortMarkAreaSize() const { return TSize{16, SortMarkSize().cy}; }
  virtual TSize SortMarkSize() const { return TSize{0, 0}; }

  // ---- Footers
  virtual void DrawFooterCell(TcxCanvas& ACanvas, const TRect& R, TAlignment AAlignmentHorz,
                              TcxAlignmentVert AAlignmentVert, bool AMultiLine, const String& AText,
                              const TFont* AFont, TColor ATextColor, TColor ABkColor,
                              const TcxDrawBackgroundEvent& AOnDrawBackground) const;
  virtual int FooterMetricA() const { return 15; }
  virtual int FooterMetricB() const { return 0; }
  virtual int FooterCellBorderWidth() const { return 0; }
  virtual int FooterMetricC() const { return 0; }
  virtual bool FooterOption() const { return true; }
  virtual TColor FooterBorderColor() const { return clBtnShadow; }
  virtual int FooterMetricD() const { return 1; }
  virtual void DrawFooterBorder(TcxCanvas& ACanvas, const TRect& R) const {}
  virtual void DrawFooterCellBorder(TcxCanvas& ACanvas, const TRect& R) const {}
  virtual void DrawFooterLine(TcxCanvas& ACanvas, const TRect& R) const;

  // ---- Filter buttons
  virtual void DrawFilterCheckBox(TcxCanvas& ACanvas, const TRect& R, bool AChecked, TcxButtonState AState) const;
  virtual void DrawFilterCloseButton(TcxCanvas& ACanvas, const TRect& R, TcxButtonState AState) const;
  virtual void DrawFilterDropDownButton(TcxCanvas& ACanvas, const TRect& R, TcxButtonState AState, bool AActive) const {}
  virtual TPoint FilterCheckButtonSize() const { return TPoint{13, 13}; }
  virtual TPoint FilterCloseGlyphSize() const { return TPoint{16, 14}; }
  virtual TPoint FilterArrowButtonSize() const { return TPoint{15, 0}; }
  virtual bool FilterOption() const { return true; }

  // ---- Tabs, indicators, scroll bars, arrow headers, borders, flat buttons and splitters
  virtual void DrawTab(TcxCanvas& ACanvas, const TRect& R, const String& AText, TcxButtonState AState, bool AVertical,
                       TcxBorders ABorders, const TFont* AFont, TColor ATextColor, TColor ABkColor) const {}
  virtual void DrawTabEdge(TcxCanvas& ACanvas, const TRect& R, bool AVertical, TcxBorders ABorders,
                           TcxBorder ASide) const {}
  virtual void DrawTabArea(TcxCanvas& ACanvas, const TRect& R, bool AVertical, TcxBorders ABorders) const {}
  virtual int TabMetricA(bool AVertical) const { return 0; }
  virtual int TabMetricB(bool AVertical) const { return 0; }
  virtual int TabEdgeWidth(bool AVertical) const { return 0; }
  virtual void DrawIndicator(TcxCanvas& ACanvas, const TRect& R, TColor ABkColor, TColor ATextColor,
                             TcxIndicatorKind AKind) const;
  virtual void DrawIndicatorCell(TcxCanvas& ACanvas, const TRect& R, TColor ABkColor, TColor ATextColor,
                                 TcxIndicatorKind AKind) const;
  virtual bool IndicatorOption() const { return true; }
  virtual void DrawScrollBarElement(TcxCanvas& ACanvas, bool AHorizontal, const TRect& R, TcxScrollBarElement APart,
                                    TcxButtonState AState) const {}
  virtual void DrawArrowHeader(TcxCanvas& ACanvas, const TRect& R, const TcxDrawBackgroundEvent& AOnDrawBackground,
                               int AArrows, int AArrowWidth, const TcxViewParams& AViewParams, TcxBorders ANeighbors,
                               const String& AText) const;
  virtual void DrawContainerBorder(TcxCanvas& ACanvas, const TRect& R) const { DrawEditBorder(ACanvas, R); }
  virtual void DrawFlatButton(TcxCanvas& ACanvas, const TRect& R, TcxButtonState AState) const;
  virtual void DrawSplitter(TcxCanvas& ACanvas, const TRect& R, bool AHorizontal, const TcxViewParams& AViewParams) const {}
  virtual int SplitterMetric() const { return 1; }

  // ---- Shared helpers (not painter-specific)
  // The plus and minus glyph of the expand buttons.
  void DrawExpandGlyph(TcxCanvas& ACanvas, const TRect& R, TColor AColor, bool AExpanded) const;
  // The outline sort-mark triangle of SortMarkSize centred in R.
  void DrawSortMarkTriangle(TcxCanvas& ACanvas, const TRect& R, bool AAscending, TColor AColor1, TColor AColor2) const;
  // The side arrows of an arrow header.
  void DrawHeaderSideArrows(TcxCanvas& ACanvas, TRect R, int AArrows, int AArrowWidth) const;
  // The arrow corners, as the free CalcArrowPoints (called on a painter by other units).
  void CalcArrowPoints(const TRect& R, TPoint (&P)[3], bool ASquare, TcxArrowDirection ADirection) const {
    ::CalcArrowPoints(R, P, ASquare, ADirection);
  }
  // Up / down / left / right of a line button.
  static TcxArrowDirection ScrollArrowDirection(bool AHorizontal, TcxScrollBarElement APart);

  // ---- The names other units use for these operations
  int PainterStyleCode() const { return StyleCode(); }
  int LookAndFeelStyleCode() const { return StyleCode(); }
  TColor ButtonContentColor(TcxButtonState AState, TColor ADefaultColor) const {
    return ButtonGlyphColor(AState, ADefaultColor);
  }
  void PaintButtonFace(TcxCanvas& ACanvas, const TRect& R, const String& ACaption, TcxButtonState AState,
                       bool ADrawBorder, TColor AFaceColor, TColor ATextColor) const {
    DrawButton(ACanvas, R, ATextColor, AFaceColor, ADrawBorder, AState, ACaption);
  }
  // The solid arrow of a drop-down or spin button (moved by ButtonPressedShift when pressed).
  void PaintButtonArrow(TcxCanvas& ACanvas, const TRect& R, TcxButtonState AState, TcxArrowDirection ADirection) const {
    DrawScrollArrow(ACanvas, R, ADirection, AState);
  }
  TRect GetButtonFocusBounds(TcxCanvas& ACanvas, const TRect& R) const { return ButtonFocusBounds(ACanvas, R); }
  bool ButtonHotTracking() const { return ButtonsTrackHot(); }
  bool HeaderHotTracks() const { return ButtonsTrackHot(); }
  TColor DefaultContentColor() const { return PainterColor1(); }
  TColor DefaultContentTextColor() const { return PainterColor2(); }
  TColor DefaultFooterColor() const { return PainterColor6(); }
  TColor DefaultFooterTextColor() const { return PainterColor7(); }
  TColor DefaultHeaderColor() const { return PainterColor13(); }
  TColor DefaultHeaderTextColor() const { return PainterColor14(); }
  TColor DefaultHeaderBackgroundColor() const { return PainterColor15(); }
  TColor DefaultHeaderBackgroundTextColor() const { return PainterColor16(); }
  TColor DefaultSelectionColor() const { return PainterColor23(); }
  TColor DefaultSelectionTextColor() const { return PainterColor24(); }
  TColor DefaultInactiveColor() const { return PainterColor39(); }
  TColor DefaultInactiveTextColor() const { return PainterColor40(); }
  TColor DefaultFaceTextColor() const { return PainterColor19(); }
  TColor DefaultFixedSeparatorColor() const { return PainterColor11(); }
  TColor DefaultGridLineColor() const { return PainterColor21(); }
  int BoxExpandButtonSize() const { return ExpandButtonWidth(); }
  int NodeExpandButtonSize() const { return ExpandButtonWidth(); }
  void DrawBoxExpandButton(TcxCanvas& ACanvas, const TRect& R, TColor AColor, bool AExpanded) const {
    DrawNodeExpandButton(ACanvas, R, AColor, AExpanded);
  }
  void DrawHeaderPressedOverlay(TcxCanvas& ACanvas, const TRect& R) const { DrawHeaderPressedMark(ACanvas, R); }
  void DrawSortArrow(TcxCanvas& ACanvas, const TRect& R, bool AAscending) const { DrawSortMark(ACanvas, R, AAscending); }
  TSize SortArrowSize() const { return SortMarkSize(); }
  // A header covers its whole rectangle.
  bool IsHeaderOpaque() const { return true; }
  int HeaderHeightForFont(int ATextHeight) const { return ATextHeight + 2 * HeaderBorderWidth() + 4; }
  int FooterBorderWidth() const { return FooterMetricB(); }
  int FooterCellOffset() const { return FooterMetricC(); }
  bool IsFooterCellOpaque() const { return true; }
  void DrawFooterPanelBorder(TcxCanvas& ACanvas, const TRect& R) const { DrawFooterBorder(ACanvas, R); }
  void DrawFooterSeparator(TcxCanvas& ACanvas, const TRect& R) const { DrawFooterLine(ACanvas, R); }
  void DrawIndicatorItem(TcxCanvas& ACanvas, const TRect& R, TColor ABkColor, TcxIndicatorKind AKind) const {
    DrawIndicator(ACanvas, R, ABkColor, clDefault, AKind);
  }
  void DrawIndicatorItemEx(TcxCanvas& ACanvas, const TRect& R, TColor ABkColor, TcxIndicatorKind AKind) const {
    DrawIndicatorCell(ACanvas, R, ABkColor, clDefault, AKind);
  }
  // A grid's header cell (DrawHeader), and its extended look (DrawHeaderCell).
  void DrawHeaderItem(TcxCanvas& ACanvas, const TRect& ABounds, const TcxDrawBackgroundEvent& AOnDrawBackground,
                      TColor ABkColor, TColor ATextColor, const TFont* AFont, const String& AText,
                      bool AShowEndEllipsis, bool AMultiLine, TcxAlignmentVert AAlignmentVert,
                      TAlignment AAlignmentHorz, TcxButtonState AState, TcxBorders ABorders, TcxBorders ANeighbors,
                      const TRect& ATextAreaBounds) const {
    DrawHeader(ACanvas, ABounds, ATextAreaBounds, ANeighbors, ABorders, AState, AAlignmentHorz, AAlignmentVert,
               AMultiLine, AShowEndEllipsis, AText, AFont, ATextColor, ABkColor, AOnDrawBackground);
  }
  void DrawHeaderItemEx(TcxCanvas& ACanvas, const TRect& ABounds, const TcxDrawBackgroundEvent& AOnDrawBackground,
                        TColor ABkColor, TColor ATextColor, const TFont* AFont, const String& AText,
                        bool AShowEndEllipsis, bool AMultiLine, TcxAlignmentVert AAlignmentVert,
                        TAlignment AAlignmentHorz, TcxButtonState AState, TcxBorders ABorders, TcxBorders ANeighbors,
                        const TRect& ATextAreaBounds) const {
    DrawHeaderCell(ACanvas, ABounds, ATextAreaBounds, ANeighbors, ABorders, AState, AAlignmentHorz, AAlignmentVert,
                   AMultiLine, AShowEndEllipsis, AText, AFont, ATextColor, ABkColor, AOnDrawBackground);
  }

protected:
  TcxCustomLookAndFeelPainter() = default;
};

class TcxStandardLookAndFeelPainter : public TcxCustomLookAndFeelPainter {
public:
  static const TcxStandardLookAndFeelPainter* Instance();
  const char* ClassName() const override { return "TcxStandardLookAndFeelPainter"; }
  int StyleCode() const override { return cxStyleStandard; }
  TColor PainterColor29() const override { return clWindow; }
  int BorderWidth() const override { return 2; }
  void DrawEditBorder(TcxCanvas& ACanvas, const TRect& R) const override;
  int ButtonBorderWidth(TcxButtonState AState = cxbsNormal) const override { return AState == cxbsDefault ? 3 : 2; }
  int ButtonTextIndent() const override { return 1; }
  int ButtonPressedShift() const override { return 1; }
  void DrawButtonFrame(TcxCanvas& ACanvas, const TRect& R, TcxButtonState AState) const override;
  void DrawNodeExpandButton(TcxCanvas& ACanvas, const TRect& R, TColor AColor, bool AExpanded) const override;
  void DrawGroupExpandButton(TcxCanvas& ACanvas, const TRect& R, TcxButtonState AState, bool AExpanded) const override;
  int ExpandButtonWidth() const override { return 12; }
  void DrawCheckFrame(TcxCanvas& ACanvas, const TRect& R, TcxButtonState AState) const override;
  void DrawHeaderBorder(TcxCanvas& ACanvas, const TRect& R, TcxBorders ANeighbors, TcxBorders ABorders) const override;
  int HeaderBorderWidth() const override { return 1; }
  int SectionBorderWidth(TcxButtonState AState) const override { return AState == cxbsPressed ? 1 : 2; }
  void DrawSectionFrame(TcxCanvas& ACanvas, const TRect& R, TcxButtonState AState, TcxBorders ABorders) const override;
  void DrawSortMark(TcxCanvas& ACanvas, const TRect& R, bool AAscending) const override;
  TSize SortMarkSize() const override { return TSize{8, 7}; }
  int FooterMetricB() const override { return 1; }
  int FooterCellBorderWidth() const override { return 1; }
  int FooterMetricC() const override { return 1; }
  void DrawFooterBorder(TcxCanvas& ACanvas, const TRect& R) const override;
  void DrawFooterCellBorder(TcxCanvas& ACanvas, const TRect& R) const override;
  void DrawFilterDropDownButton(TcxCanvas& ACanvas, const TRect& R, TcxButtonState AState, bool AActive) const override;
  void DrawTabEdge(TcxCanvas& ACanvas, const TRect& R, bool AVertical, TcxBorders ABorders,
                   TcxBorder ASide) const override;
  void DrawTabArea(TcxCanvas& ACanvas, const TRect& R, bool AVertical, TcxBorders ABorders) const override;
  int TabEdgeWidth(bool AVertical) const override { return 1; }
  void DrawScrollBarElement(TcxCanvas& ACanvas, bool AHorizontal, const TRect& R, TcxScrollBarElement APart,
                            TcxButtonState AState) const override;
  void DrawArrowHeader(TcxCanvas& ACanvas, const TRect& R, const TcxDrawBackgroundEvent& AOnDrawBackground,
                       int AArrows, int AArrowWidth, const TcxViewParams& AViewParams, TcxBorders ANeighbors,
                       const String& AText) const override;
  void DrawSplitter(TcxCanvas& ACanvas, const TRect& R, bool AHorizontal, const TcxViewParams& AViewParams) const override;

protected:
  TcxStandardLookAndFeelPainter() = default;
  void DrawScrollButtonFrame(TcxCanvas& ACanvas, const TRect& R, bool APressedLineButton) const;
};

class TcxFlatLookAndFeelPainter : public TcxCustomLookAndFeelPainter {
public:
  static const TcxFlatLookAndFeelPainter* Instance();
  const char* ClassName() const override { return "TcxFlatLookAndFeelPainter"; }
  int StyleCode() const override { return cxStyleFlat; }
  int BorderWidth() const override { return 1; }
  void DrawEditBorder(TcxCanvas& ACanvas, const TRect& R) const override;
  int ButtonBorderWidth(TcxButtonState AState = cxbsNormal) const override { return AState == cxbsDefault ? 2 : 1; }
  int ButtonTextIndent() const override { return 1; }
  int ButtonPressedShift() const override { return 1; }
  void DrawButtonFrame(TcxCanvas& ACanvas, const TRect& R, TcxButtonState AState) const override;
  void DrawNodeExpandButton(TcxCanvas& ACanvas, const TRect& R, TColor AColor, bool AExpanded) const override;
  int ExpandButtonWidth() const override { return 11; }
  void DrawCheckFrame(TcxCanvas& ACanvas, const TRect& R, TcxButtonState AState) const override;
  void DrawHeaderBorder(TcxCanvas& ACanvas, const TRect& R, TcxBorders ANeighbors, TcxBorders ABorders) const override;
  int HeaderBorderWidth() const override { return 1; }
  void DrawSectionFrame(TcxCanvas& ACanvas, const TRect& R, TcxButtonState AState, TcxBorders ABorders) const override;
  void DrawSortMark(TcxCanvas& ACanvas, const TRect& R, bool AAscending) const override;
  TSize SortMarkSize() const override { return TSize{8, 7}; }
  int FooterMetricB() const override { return 1; }
  int FooterCellBorderWidth() const override { return 1; }
  int FooterMetricC() const override { return 1; }
  void DrawFooterBorder(TcxCanvas& ACanvas, const TRect& R) const override;
  void DrawFooterCellBorder(TcxCanvas& ACanvas, const TRect& R) const override;
  void DrawFilterDropDownButton(TcxCanvas& ACanvas, const TRect& R, TcxButtonState AState, bool AActive) const override;
  void DrawTabEdge(TcxCanvas& ACanvas, const TRect& R, bool AVertical, TcxBorders ABorders,
                   TcxBorder ASide) const override;
  void DrawTabArea(TcxCanvas& ACanvas, const TRect& R, bool AVertical, TcxBorders ABorders) const override;
  int TabEdgeWidth(bool AVertical) const override { return 1; }
  void DrawScrollBarElement(TcxCanvas& ACanvas, bool AHorizontal, const TRect& R, TcxScrollBarElement APart,
                            TcxButtonState AState) const override;
  void DrawSplitter(TcxCanvas& ACanvas, const TRect& R, bool AHorizontal, const TcxViewParams& AViewParams) const override;

protected:
  TcxFlatLookAndFeelPainter() = default;
};

class TcxUltraFlatLookAndFeelPainter : public TcxCustomLookAndFeelPainter {
public:
  static const TcxUltraFlatLookAndFeelPainter* Instance();
  const char* ClassName() const override { return "TcxUltraFlatLookAndFeelPainter"; }
  int StyleCode() const override { return cxStyleUltraFlat; }
  TColor PainterColor27() const override { return clBtnShadow; }
  int BorderWidth() const override { return 1; }
  void DrawEditBorder(TcxCanvas& ACanvas, const TRect& R) const override;
  int ButtonBorderWidth(TcxButtonState AState = cxbsNormal) const override { return AState == cxbsDefault ? 2 : 1; }
  TColor ButtonBackgroundColor(TcxButtonState AState) const override;
  TRect ButtonFocusBounds(TcxCanvas& ACanvas, const TRect& R) const override;
  TRect ButtonGroupBorderWidths(int AButtonCount, int AButtonIndex) const override;
  int ButtonTextIndent() const override { return 2; }
  TColor ButtonGlyphColor(TcxButtonState AState, TColor ADefaultColor = clDefault) const override;
  TcxButtonState ButtonGlyphState(TcxButtonState AState) const override { return cxbsNormal; }
  void DrawGroupButton(TcxCanvas& ACanvas, const TRect& R, TColor AFrameColor, int AButtonIndex, int AButtonCount,
                       TcxButtonState AState) const override;
  void DrawButtonFrame(TcxCanvas& ACanvas, const TRect& R, TcxButtonState AState) const override;
  void DrawButtonGroupFrame(TcxCanvas& ACanvas, const TRect& R, bool AHighlighted, bool ADark) const override;
  void DrawNodeExpandButton(TcxCanvas& ACanvas, const TRect& R, TColor AColor, bool AExpanded) const override;
  int ExpandButtonWidth() const override { return 11; }
  bool ButtonsTrackHot() const override { return true; }
  void DrawCheckFrame(TcxCanvas& ACanvas, const TRect& R, TcxButtonState AState) const override;
  void DrawHeaderCell(TcxCanvas& ACanvas, const TRect& ABounds, const TRect& ATextAreaBounds, TcxBorders ANeighbors,
                      TcxBorders ABorders, TcxButtonState AState, TAlignment AAlignmentHorz,
                      TcxAlignmentVert AAlignmentVert, bool AMultiLine, bool AShowEndEllipsis, const String& AText,
                      const TFont* AFont, TColor ATextColor, TColor ABkColor,
                      const TcxDrawBackgroundEvent& AOnDrawBackground) const override;
  void DrawHeaderBorder(TcxCanvas& ACanvas, const TRect& R, TcxBorders ANeighbors, TcxBorders ABorders) const override;
  TcxBorders HeaderBorders(TcxBorders ANeighbors) const override;
  int HeaderBorderWidth() const override { return 1; }
  void DrawSectionFrame(TcxCanvas& ACanvas, const TRect& R, TcxButtonState AState, TcxBorders ABorders) const override;
  void DrawSectionContent(TcxCanvas& ACanvas, const TRect& R, TColor ABkColor, const String& AText,
                          TcxButtonState AState, TColor ATextColor, const TFont* AFont,
                          TAlignment AAlignmentHorz, TcxAlignmentVert AAlignmentVert) const override;
  void DrawSortMark(TcxCanvas& ACanvas, const TRect& R, bool AAscending) const override;
  TSize SortMarkSize() const override { return TSize{7, 8}; }
  int FooterMetricA() const override { return 12; }
  int FooterMetricB() const override { return 1; }
  int FooterCellBorderWidth() const override { return 1; }
  int FooterMetricC() const override { return 2; }
  void DrawFooterBorder(TcxCanvas& ACanvas, const TRect& R) const override;
  void DrawFooterCellBorder(TcxCanvas& ACanvas, const TRect& R) const override;
  void DrawFilterDropDownButton(TcxCanvas& ACanvas, const TRect& R, TcxButtonState AState, bool AActive) const override;
  TPoint FilterCloseGlyphSize() const override { return TPoint{16, 15}; }
  void DrawTabEdge(TcxCanvas& ACanvas, const TRect& R, bool AVertical, TcxBorders ABorders,
                   TcxBorder ASide) const override;
  void DrawTabArea(TcxCanvas& ACanvas, const TRect& R, bool AVertical, TcxBorders ABorders) const override;
  int TabEdgeWidth(bool AVertical) const override { return 1; }
  void DrawScrollBarElement(TcxCanvas& ACanvas, bool AHorizontal, const TRect& R, TcxScrollBarElement APart,
                            TcxButtonState AState) const override;
  void DrawFlatButton(TcxCanvas& ACanvas, const TRect& R, TcxButtonState AState) const override;
  void DrawSplitter(TcxCanvas& ACanvas, const TRect& R, bool AHorizontal, const TcxViewParams& AViewParams) const override;

  // Added by this painter.
  virtual TColor ButtonFrameColor(TcxButtonState AState) const;
  virtual TColor TabFrameColor() const { return clBtnShadow; }
  virtual TColor TabSelectedEdgeColor() const { return clBtnText; }
  virtual TColor HighlightBorderColor() const { return clHighlight; }

protected:
  TcxUltraFlatLookAndFeelPainter() = default;
};

class TcxOffice11LookAndFeelPainter : public TcxUltraFlatLookAndFeelPainter {
public:
  static const TcxOffice11LookAndFeelPainter* Instance();
  const char* ClassName() const override { return "TcxOffice11LookAndFeelPainter"; }
  int StyleCode() const override { return cxStyleOffice11; }
  TColor PainterColor3() const override;
  TColor PainterColor4() const override;
  TColor PainterColor6() const override;
  TColor PainterColor7() const override { return PainterColor14(); }
  TColor PainterColor9() const override;
  TColor PainterColor11() const override;
  TColor PainterColor12() const override;
  TColor PainterColor13() const override { return HeaderTopColor(); }
  TColor PainterColor15() const override { return PainterColor11(); }
  TColor GetFaceColor() const override;
  TColor PainterColor23() const override;
  TColor PainterColor24() const override { return clWindowText; }
  TColor PainterColor27() const override;
  TColor PainterColor28() const override;
  TColor PainterColor34() const override;
  TColor PainterColor36() const override { return PainterColor34(); }
  TColor PainterColor39() const override;
  TColor PainterColor41() const override { return PainterColor28(); }

  void DrawEditBorder(TcxCanvas& ACanvas, const TRect& R) const override;
  void DrawContainerBorder(TcxCanvas& ACanvas, const TRect& R) const override;
  TColor ButtonBackgroundColor(TcxButtonState AState) const override;
  TColor CheckBoxFillColor(TcxButtonState AState) const override;
  TColor ButtonGlyphColor(TcxButtonState AState, TColor ADefaultColor = clDefault) const override;
  void DrawButtonFrame(TcxCanvas& ACanvas, const TRect& R, TcxButtonState AState) const override;
  void DrawNodeExpandButton(TcxCanvas& ACanvas, const TRect& R, TColor AColor, bool AExpanded) const override;
  void DrawSmallExpandButton(TcxCanvas& ACanvas, const TRect& R, TColor AInnerColor, TColor AFrameColor,
                             bool AExpanded) const override;
  int SmallExpandButtonWidth() const override { return ExpandButtonWidth(); }
  bool ExpandButtonDrawnFirst() const override { return false; }
  void DrawHeaderContent(TcxCanvas& ACanvas, const TRect& ABounds, const TRect& ATextAreaBounds, TcxButtonState AState,
                         TAlignment AAlignmentHorz, TcxAlignmentVert AAlignmentVert, bool AMultiLine,
                         bool AShowEndEllipsis, const String& AText, const TFont* AFont, TColor ATextColor,
                         TColor ABkColor, const TcxDrawBackgroundEvent& AOnDrawBackground,
                         bool AIsSolid) const override;
  void DrawHeader(TcxCanvas& ACanvas, const TRect& ABounds, const TRect& ATextAreaBounds, TcxBorders ANeighbors,
                  TcxBorders ABorders, TcxButtonState AState, TAlignment AAlignmentHorz, TcxAlignmentVert AAlignmentVert,
                  bool AMultiLine, bool AShowEndEllipsis, const String& AText, const TFont* AFont,
                  TColor ATextColor, TColor ABkColor, const TcxDrawBackgroundEvent& AOnDrawBackground,
                  bool AIsLast = false) const override;
  void DrawHeaderCell(TcxCanvas& ACanvas, const TRect& ABounds, const TRect& ATextAreaBounds, TcxBorders ANeighbors,
                      TcxBorders ABorders, TcxButtonState AState, TAlignment AAlignmentHorz,
                      TcxAlignmentVert AAlignmentVert, bool AMultiLine, bool AShowEndEllipsis, const String& AText,
                      const TFont* AFont, TColor ATextColor, TColor ABkColor,
                      const TcxDrawBackgroundEvent& AOnDrawBackground) const override;
  void DrawHeaderBorder(TcxCanvas& ACanvas, const TRect& R, TcxBorders ANeighbors, TcxBorders ABorders) const override;
  TcxBorders HeaderBorders(TcxBorders ANeighbors) const override { return cxBordersAll; }
  void DrawSection(TcxCanvas& ACanvas, const TRect& ABounds, const String& AText, TcxButtonState AState,
                   TcxBorders ABorders, TColor ATextColor, TColor ABkColor, const TFont* AFont,
                   TAlignment AAlignmentHorz, TcxAlignmentVert AAlignmentVert) const override;
  void DrawSortMark(TcxCanvas& ACanvas, const TRect& R, bool AAscending) const override;
  bool HeaderOptionB() const override { return true; }
  TColor FooterBorderColor() const override { return HeaderDarkEdgeColor(); }
  void DrawScrollBarElement(TcxCanvas& ACanvas, bool AHorizontal, const TRect& R, TcxScrollBarElement APart,
                            TcxButtonState AState) const override;
  void DrawFlatButton(TcxCanvas& ACanvas, const TRect& R, TcxButtonState AState) const override;
  void DrawArrowHeader(TcxCanvas& ACanvas, const TRect& R, const TcxDrawBackgroundEvent& AOnDrawBackground,
                       int AArrows, int AArrowWidth, const TcxViewParams& AViewParams, TcxBorders ANeighbors,
                       const String& AText) const override;

  TColor ButtonFrameColor(TcxButtonState AState) const override;
  TColor TabFrameColor() const override { return HeaderDarkEdgeColor(); }
  TColor HighlightBorderColor() const override;

  // Added by this painter.
  virtual TColor HeaderBottomColor() const;
  virtual TColor HeaderDarkEdgeColor() const;
  virtual TColor HeaderLightEdgeColor() const;
  virtual TColor HeaderTopColor() const;

protected:
  TcxOffice11LookAndFeelPainter() = default;
};

class TcxWinXPLookAndFeelPainter : public TcxStandardLookAndFeelPainter {
public:
  static const TcxWinXPLookAndFeelPainter* Instance();
  const char* ClassName() const override { return "TcxWinXPLookAndFeelPainter"; }
  int StyleCode() const override { return cxStyleWinXP; }
  TColor PainterColor27() const override;
  TColor PainterColor29() const override;

  void DrawArrowButton(TcxCanvas& ACanvas, const TRect& R, bool AWithFrame, TcxArrowDirection ADirection,
                       TcxButtonState AState) const override;
  void DrawPlainButton(TcxCanvas& ACanvas, const TRect& R, TcxButtonState AState) const override;
  void DrawButton(TcxCanvas& ACanvas, const TRect& R, TColor ATextColor, TColor ABkColor, bool AWithFrame,
                  TcxButtonState AState, const String& ACaption = String()) const override;
  int BorderWidth() const override;
  void DrawEditBorder(TcxCanvas& ACanvas, const TRect& R) const override;
  TRect GroupButtonDisplayRect(const TRect& R, int AButtonCount, int AButtonIndex) const override;
  int ButtonBorderWidth(TcxButtonState AState = cxbsNormal) const override;
  TColor ButtonBackgroundColor(TcxButtonState AState) const override;
  TRect ButtonFocusBounds(TcxCanvas& ACanvas, const TRect& R) const override;
  TRect ButtonGroupBorderWidths(int AButtonCount, int AButtonIndex) const override;
  int ButtonTextIndent() const override { return 2; }
  int ButtonPressedShift() const override { return 0; }
  TColor ButtonGlyphColor(TcxButtonState AState, TColor ADefaultColor = clDefault) const override;
  void DrawNodeExpandButton(TcxCanvas& ACanvas, const TRect& R, TColor AColor, bool AExpanded) const override;
  void DrawSmallExpandButton(TcxCanvas& ACanvas, const TRect& R, TColor AInnerColor, TColor AFrameColor,
                             bool AExpanded) const override;
  bool ExpandButtonDrawnFirst() const override { return false; }
  int ExpandButtonWidth() const override;
  int SmallExpandButtonWidth() const override;
  void DrawGroupExpandButton(TcxCanvas& ACanvas, const TRect& R, TcxButtonState AState, bool AExpanded) const override;
  int GroupExpandButtonWidth() const override;
  bool PointInGroupExpandButton(const TRect& R, const TPoint& P) const override;
  bool ButtonsTrackHot() const override { return true; }
  int CheckBorderWidth() const override;
  TSize CheckBoxGlyphSize() const override;
  void DrawCheckFrame(TcxCanvas& ACanvas, const TRect& R, TcxButtonState AState) const override;
  void DrawCheckMark(TcxCanvas& ACanvas, const TRect& R, TColor AMarkColor, bool AChecked,
                     TcxButtonState AState) const override;
  void DrawRadioButton(TcxCanvas& ACanvas, int X, int Y, TcxButtonState AState, bool AChecked, bool AFocused,
                       bool AHighlighted, TColor ABackgroundColor = clDefault) const override;
  TSize RadioButtonSize() const override;
  void DrawHeader(TcxCanvas& ACanvas, const TRect& ABounds, const TRect& ATextAreaBounds, TcxBorders ANeighbors,
                  TcxBorders ABorders, TcxButtonState AState, TAlignment AAlignmentHorz, TcxAlignmentVert AAlignmentVert,
                  bool AMultiLine, bool AShowEndEllipsis, const String& AText, const TFont* AFont,
                  TColor ATextColor, TColor ABkColor, const TcxDrawBackgroundEvent& AOnDrawBackground,
                  bool AIsLast = false) const override;
  void DrawHeaderPressedMark(TcxCanvas& ACanvas, const TRect& R) const override {}
  void DrawSection(TcxCanvas& ACanvas, const TRect& ABounds, const String& AText, TcxButtonState AState,
                   TcxBorders ABorders, TColor ATextColor, TColor ABkColor, const TFont* AFont,
                   TAlignment AAlignmentHorz, TcxAlignmentVert AAlignmentVert) const override;
  int HeaderBorderWidth() const override;
  int SectionBorderWidth(TcxButtonState AState) const override { return HeaderBorderWidth(); }
  TRect SectionContentBounds(const TRect& ABounds, TcxButtonState AState) const override;
  bool HeaderOptionA() const override { return false; }
  bool HeaderOptionB() const override { return true; }
  void DrawSortMark(TcxCanvas& ACanvas, const TRect& R, bool AAscending) const override;
  TSize SortMarkSize() const override { return TSize{7, 8}; }
  void DrawArrowHeader(TcxCanvas& ACanvas, const TRect& R, const TcxDrawBackgroundEvent& AOnDrawBackground,
                       int AArrows, int AArrowWidth, const TcxViewParams& AViewParams, TcxBorders ANeighbors,
                       const String& AText) const override;
  void DrawFooterCell(TcxCanvas& ACanvas, const TRect& R, TAlignment AAlignmentHorz, TcxAlignmentVert AAlignmentVert,
                      bool AMultiLine, const String& AText, const TFont* AFont, TColor ATextColor,
                      TColor ABkColor, const TcxDrawBackgroundEvent& AOnDrawBackground) const override;
  void DrawFooterBorder(TcxCanvas& ACanvas, const TRect& R) const override;
  int FooterMetricB() const override { return 1; }
  int FooterCellBorderWidth() const override;
  int FooterMetricC() const override { return 1; }
  bool FooterOption() const override { return false; }
  void DrawFilterCloseButton(TcxCanvas& ACanvas, const TRect& R, TcxButtonState AState) const override;
  void DrawFilterDropDownButton(TcxCanvas& ACanvas, const TRect& R, TcxButtonState AState, bool AActive) const override;
  TPoint FilterCheckButtonSize() const override;
  TPoint FilterCloseGlyphSize() const override;
  void DrawTab(TcxCanvas& ACanvas, const TRect& R, const String& AText, TcxButtonState AState, bool AVertical,
               TcxBorders ABorders, const TFont* AFont, TColor ATextColor, TColor ABkColor) const override;
  void DrawTabEdge(TcxCanvas& ACanvas, const TRect& R, bool AVertical, TcxBorders ABorders,
                   TcxBorder ASide) const override;
  void DrawTabArea(TcxCanvas& ACanvas, const TRect& R, bool AVertical, TcxBorders ABorders) const override;
  int TabMetricA(bool AVertical) const override;
  int TabMetricB(bool AVertical) const override;
  void DrawIndicator(TcxCanvas& ACanvas, const TRect& R, TColor ABkColor, TColor ATextColor,
                     TcxIndicatorKind AKind) const override;
  void DrawScrollBarElement(TcxCanvas& ACanvas, bool AHorizontal, const TRect& R, TcxScrollBarElement APart,
                            TcxButtonState AState) const override;
  void DrawFlatButton(TcxCanvas& ACanvas, const TRect& R, TcxButtonState AState) const override;
  void DrawSplitter(TcxCanvas& ACanvas, const TRect& R, bool AHorizontal, const TcxViewParams& AViewParams) const override;

  // Added by this painter: text through the theme's text drawing.
  virtual void DrawThemedText(TcxCanvas& ACanvas, HTHEME ATheme, TColor ATextColor, const TFont* AFont,
                              const String& AText, TAlignment AAlignmentHorz, TcxAlignmentVert AAlignmentVert,
                              bool AMultiLine, bool AShowEndEllipsis, bool AShowPrefix, const TRect& R, int AStateId,
                              int APartId) const;

protected:
  TcxWinXPLookAndFeelPainter() = default;
};

// ---- Shared painter resources ---------------------------------------------------------------

// Draws indicator image AKind - 1 centred in R (nothing for ikNone).
void DrawIndicatorImage(TcxCanvas& ACanvas, const TRect& R, TcxIndicatorKind AKind);
TSize cxIndicatorImageSize();
// Refills the scroll-bar page checkerboards from the current system colours.
void FillScrollBarPageBitmaps();
// The 8 x 8 checkerboard bitmaps of scroll-bar page areas (normal / pressed).
HBITMAP cxScrollBarPageBitmap(bool APressed);
// The pin-button bitmaps "CX_AUTOHIDEON" / "CX_AUTOHIDEOFF".
TBitmap* cxAutoHideBitmap(bool AOn);

// The radio-button images of every kind, state and flag, made to match the system's radio
// button; rebuilt when the system colours change.
class TcxRadioButtonImageList {
public:
  TcxRadioButtonImageList();
  int Width() const { return FWidth; }
  int Height() const { return FHeight; }
  // The image index of (kind, state cxbsNormal..cxbsDisabled, selected, focused, highlighted).
  static int ImageIndex(TcxLookAndFeelKind AKind, TcxButtonState AState, bool AChecked, bool AFocused,
                        bool AHighlighted);
  // The pattern values 0..6 (W x H, row by row).
  const std::vector<uint8_t>& Pattern() const { return FPattern; }
  // The colour of one image pixel (0x00BBGGRR); outside the mask: CLR_INVALID.
  COLORREF PixelColor(int AIndex, int X, int Y) const;
  void Draw(HDC DC, int X, int Y, int AIndex) const;
  void Draw(TcxCanvas& ACanvas, int X, int Y, TcxLookAndFeelKind AKind, TcxButtonState AState, bool AChecked,
            bool AFocused, bool AHighlighted, TColor ABackgroundColor) const;
  // Clears and rebuilds the images with the current colours.
  void Rebuild();
  int Count() const { return int(FImages.size()); }

private:
  void MeasureSystemRadio();
  void BuildPattern();
  int FWidth = 13, FHeight = 13;
  TRect FDotBox{};
  std::vector<uint8_t> FPattern;
  std::vector<std::vector<COLORREF>> FImages;
};

TcxRadioButtonImageList& SharedRadioButtonImages();
