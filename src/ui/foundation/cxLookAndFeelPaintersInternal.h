#pragma once
// Helpers shared by the painter sources (not for other units).

#include <memory>
#include <vector>

#include "ui/foundation/cxLookAndFeelPainters.h"

namespace bx_ui_foundation {

// Filled and outlined in one colour.
void FillPolygon(TcxCanvas& ACanvas, const std::vector<TPoint>& APoints, TColor AColor);
// A one-pixel line including both end points.
void Line(TcxCanvas& ACanvas, int X1, int Y1, int X2, int Y2, TColor AColor);
void Frame(TcxCanvas& ACanvas, const TRect& R, TColor AColor, TcxBorders ABorders = cxBordersAll);
void Fill(TcxCanvas& ACanvas, const TRect& R, TColor AColor);
void FillFromViewParams(TcxCanvas& ACanvas, const TRect& R, const TcxViewParams& AViewParams);
// A splitter with a one-colour line on each long side, the rest filled from the view params.
void DrawFlatSplitter(TcxCanvas& ACanvas, const TRect& ARect, bool AHorizontal, TColor ALineColor,
                      const TcxViewParams& AViewParams);
// Text with a clear brush in the font and colour (the brush is solid again afterwards).
void DrawText(TcxCanvas& ACanvas, const String& AText, const TRect& R, int AFlags, const TFont* AFont,
              TColor ATextColor, bool AEnabled);
int Round(double V);

// The shared resources of the painters, made on first use.
struct TPainterResources {
  TPainterResources();
  ~TPainterResources();
  std::vector<HBITMAP> Indicators;
  TSize IndicatorSize{};
  HBITMAP PageNormal = nullptr;
  HBITMAP PagePressed = nullptr;
  std::unique_ptr<TBitmap> AutoHideOn, AutoHideOff;
  std::unique_ptr<TcxSystemPaletteChangedNotifier> PaletteNotifier;
  TSize CheckBoxGlyphSize{13, 13};
  std::unique_ptr<TcxRadioButtonImageList> RadioImages;
};
TPainterResources& PainterResources();
void FillPageBitmaps(TPainterResources& ARes);

}  // namespace bx_ui_foundation
