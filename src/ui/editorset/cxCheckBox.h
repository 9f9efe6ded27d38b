#pragma once
// The check box unit: the three check states shared by the check box, the check list box and
// the check glyph; the encodings of a list of check states as one edit value
// (EncodeCheckStates, DecodeCheckStates): the checked and grayed captions, the indexes, a
// 64-bit mask of the checked items, or one state digit per item; and the check glyph painter: a
// small box with a mark in one of the three states, drawn in the classic, flat, ultra-flat,
// Office 2003 or themed look, or taken from a strip of images. The check box editor itself is in
// cxCheckBoxEdit.h.

#include <vector>

#include "platform/classes/TypInfo.h"
#include "platform/rtl/Variants.h"
#include "platform/vcl/Graphics.h"
#include "ui/foundation/cxContainer.h"
#include "ui/foundation/cxLookAndFeels.h"

class TcxCanvas;

enum TcxCheckBoxState { cbsUnchecked, cbsChecked, cbsGrayed };
BX_ENUM_NAMES(TcxCheckBoxState, "cbsUnchecked", "cbsChecked", "cbsGrayed")
enum TcxCheckBoxNullValueShowingStyle { nssUnchecked, nssInactive, nssGrayedChecked };
BX_ENUM_NAMES(TcxCheckBoxNullValueShowingStyle, "nssUnchecked", "nssInactive", "nssGrayedChecked")

// One state per item, in item order.
using TcxCheckStates = std::vector<TcxCheckBoxState>;

enum TcxCheckStatesValueFormat { cvfCaptions, cvfIndices, cvfInteger, cvfStatesString };
BX_ENUM_NAMES(TcxCheckStatesValueFormat, "cvfCaptions", "cvfIndices", "cvfInteger", "cvfStatesString")

// The items whose states are encoded: their number and captions. The collection's owner keeps
// it alive; the routines use it only during the call.
class IcxCheckItemCaptions {
public:
  virtual String GetCaption(int Index) = 0;
  virtual int GetCount() = 0;

protected:
  ~IcxCheckItemCaptions() = default;
};

// The edit value of the states: a string for captions, indexes and the states string, a 64-bit
// integer for cvfInteger (bit i set when item i is checked; the first 64 items only).
Variant EncodeCheckStates(const TcxCheckStates& AStates, IcxCheckItemCaptions* AItems,
                          TcxCheckStatesValueFormat AFormat);
// Sizes AStates to the item count and fills it from the value. False for a badly formed value
// (every state then unchecked); a value of the wrong type for the format is badly formed.
bool DecodeCheckStates(const Variant& AValue, IcxCheckItemCaptions* AItems, TcxCheckStatesValueFormat AFormat,
                       TcxCheckStates& AStates);

// ---- Check glyph ------------------------------------------------------------------------------

// The glyph's interaction state.
enum TcxCheckGlyphState { cgsNormal, cgsHot, cgsPressed, cgsDisabled };

// The arguments of one glyph, in the order the painter takes them.
struct TcxCheckGlyphParams {
  TcxCheckBoxState State = cbsUnchecked;
  TcxCheckGlyphState GlyphState = cgsNormal;
  TBitmap* Glyph = nullptr;  // a custom strip, or none
  int GlyphCount = 0;
  TcxContainerBorderStyle BorderStyle = cbsNone;
  bool NativeStyle = false;
  TColor BorderColor = clBtnShadow;
  TColor BackgroundColor = clWindow;
  bool BackgroundPainted = true;
  bool Designing = false;
  bool Focused = false;
  bool ThreeStatesPerRow = true;
  TcxCheckBoxNullValueShowingStyle NullStyle = nssGrayedChecked;
};

// Paints one glyph into R. The clip region is restored afterwards.
void PaintCheckGlyph(TcxCanvas& ACanvas, const TRect& R, const TcxCheckGlyphParams& AParams);
// The size of the glyph: one image of a usable strip, else the themed or the standard box.
TSize MeasureCheckGlyph(TcxCanvas& ACanvas, bool ANativeStyle, TBitmap* AGlyph, int AGlyphCount);
// A strip is usable when it has images and pixels.
bool IsCheckGlyphStripUsable(TBitmap* AGlyph, int AGlyphCount);
// The inner gap between the glyph's edge and its frame (0 for native style and strips).
int GetCheckGlyphBorderGap(TcxContainerBorderStyle ABorderStyle, bool ANativeStyle, bool ACustomGlyph);
int GetCheckGlyphKindBorderGap(TcxLookAndFeelKind AKind, bool ANativeStyle, bool ACustomGlyph);
// The image of a strip a state shows.
int SelectCustomGlyphImage(TcxCheckBoxState AState, TcxCheckGlyphState AGlyphState, bool AThreeStatesPerRow,
                           int AGlyphCount);
// The theme state of the check-box part: 1 + 4 * state + glyph state.
int CheckGlyphThemeState(TcxCheckBoxState AState, TcxCheckGlyphState AGlyphState);
// The DrawFrameControl flags of the classic glyph interior.
UINT CheckGlyphFrameControlFlags(TcxCheckBoxState AState, TcxCheckGlyphState AGlyphState,
                                 TcxCheckBoxNullValueShowingStyle ANullStyle, TcxContainerBorderStyle ABorderStyle);
// The check mark: black where the mark is, white elsewhere, made once from the system's check
// boxes (null before the screen exists).
HBITMAP CheckMarkMask();
// Frees the mask (made again on the next use).
void FreeCheckMarkMask();
