#pragma once
// Text output and measuring on a device context, shaped as the classic interface.
//
// Strings are UTF-8; every count, index, fit count and per-character width is in code points.
// The DC's selected font, text colour, background mode and colour, text alignment, character
// extra and justification apply as on the classic platform. Between BeginPath and EndPath the
// text output adds the glyph outlines to the path instead of drawing.
//
// Fonts: a negative height is the character (em) height in pixels, a positive one the cell
// height (ascent + descent), 0 a default size (the default GUI font's, -11). A font with
// NONANTIALIASED_QUALITY renders in plain pixels (no antialiasing); all others render with
// grayscale antialiasing. Escapement rotates the text (tenths of a degree, counter-clockwise).

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/gdi/Types.h"

struct LOGFONT;
class TFontInstance;

// ---- ExtTextOut options ------------------------------------------------------------------------
constexpr UINT ETO_OPAQUE = 0x0002;
constexpr UINT ETO_CLIPPED = 0x0004;
constexpr UINT ETO_RTLREADING = 0x0080;      // accepted, ignored
constexpr UINT ETO_IGNORELANGUAGE = 0x1000;  // accepted, ignored

// ---- DrawText formats ------------------------------------------------------------------------
constexpr UINT DT_TOP = 0x00000000;
constexpr UINT DT_LEFT = 0x00000000;
constexpr UINT DT_CENTER = 0x00000001;
constexpr UINT DT_RIGHT = 0x00000002;
constexpr UINT DT_VCENTER = 0x00000004;  // single line only
constexpr UINT DT_BOTTOM = 0x00000008;   // single line only
constexpr UINT DT_WORDBREAK = 0x00000010;
constexpr UINT DT_SINGLELINE = 0x00000020;
constexpr UINT DT_EXPANDTABS = 0x00000040;
// Bits 8..15 give the tab length in average character widths; then DT_NOCLIP,
// DT_EXTERNALLEADING, DT_CALCRECT, DT_NOPREFIX, DT_INTERNAL, DT_EDITCONTROL, DT_PATH_ELLIPSIS
// and DT_END_ELLIPSIS (which share those bits) are off.
constexpr UINT DT_TABSTOP = 0x00000080;
constexpr UINT DT_NOCLIP = 0x00000100;
constexpr UINT DT_EXTERNALLEADING = 0x00000200;
constexpr UINT DT_CALCRECT = 0x00000400;
constexpr UINT DT_NOPREFIX = 0x00000800;
constexpr UINT DT_INTERNAL = 0x00001000;     // accepted, ignored
constexpr UINT DT_EDITCONTROL = 0x00002000;  // no partly visible last line; long words break
constexpr UINT DT_PATH_ELLIPSIS = 0x00004000;
constexpr UINT DT_END_ELLIPSIS = 0x00008000;
constexpr UINT DT_MODIFYSTRING = 0x00010000;  // DrawTextEx with a string to modify
constexpr UINT DT_RTLREADING = 0x00020000;    // accepted, ignored
constexpr UINT DT_WORD_ELLIPSIS = 0x00040000;
constexpr UINT DT_NOFULLWIDTHCHARBREAK = 0x00080000;  // accepted, ignored
constexpr UINT DT_HIDEPREFIX = 0x00100000;
constexpr UINT DT_PREFIXONLY = 0x00200000;

struct DRAWTEXTPARAMS {
  UINT cbSize = sizeof(DRAWTEXTPARAMS);
  int iTabLength = 0;    // in average character widths (0 = 8)
  int iLeftMargin = 0;   // pixels
  int iRightMargin = 0;  // pixels
  UINT uiLengthDrawn = 0;  // out: code points processed
};

// ---- Text metrics ------------------------------------------------------------------------------
// tmPitchAndFamily bits (note: TMPF_FIXED_PITCH set means a VARIABLE pitch font, as on the
// classic platform).
constexpr BYTE TMPF_FIXED_PITCH = 0x01;
constexpr BYTE TMPF_VECTOR = 0x02;
constexpr BYTE TMPF_TRUETYPE = 0x04;
constexpr BYTE TMPF_DEVICE = 0x08;

struct TEXTMETRIC {
  LONG tmHeight = 0;
  LONG tmAscent = 0;
  LONG tmDescent = 0;
  LONG tmInternalLeading = 0;
  LONG tmExternalLeading = 0;
  LONG tmAveCharWidth = 0;
  LONG tmMaxCharWidth = 0;
  LONG tmWeight = 0;
  LONG tmOverhang = 0;
  LONG tmDigitizedAspectX = 96;
  LONG tmDigitizedAspectY = 96;
  char32_t tmFirstChar = 0;
  char32_t tmLastChar = 0;
  char32_t tmDefaultChar = 0;
  char32_t tmBreakChar = 0;
  BYTE tmItalic = 0;
  BYTE tmUnderlined = 0;
  BYTE tmStruckOut = 0;
  BYTE tmPitchAndFamily = 0;
  BYTE tmCharSet = 0;
};

// The basics of the outline metrics (scalable fonts).
struct OUTLINETEXTMETRIC {
  UINT otmSize = sizeof(OUTLINETEXTMETRIC);
  TEXTMETRIC otmTextMetrics;
  UINT otmEMSquare = 0;   // the em size in pixels of this font
  int otmAscent = 0;
  int otmDescent = 0;     // negative, below the baseline
  UINT otmLineGap = 0;
  int otmsStrikeoutSize = 0;
  int otmsStrikeoutPosition = 0;  // above the baseline
  int otmsUnderscoreSize = 0;
  int otmsUnderscorePosition = 0; // negative, below the baseline
  RECT otmrcFontBox;
  std::string otmpFamilyName;
  std::string otmpFaceName;
};

// ---- Output ------------------------------------------------------------------------------------
BOOL TextOut(HDC dc, int x, int y, std::string_view text);
// rect: the opaque box (ETO_OPAQUE) and clip box (ETO_CLIPPED), logical; may be nullptr.
// dx: optional distances between character origins, one per code point of text.
BOOL ExtTextOut(HDC dc, int x, int y, UINT options, const RECT* rect, std::string_view text,
                const INT* dx = nullptr);
// Tab stops: none = every 8 average character widths; one = every tabStops[0] pixels; more =
// those positions (relative to tabOrigin), then every 8 average widths. Returns
// the width of the output in the low word and its height in the high word.
LONG TabbedTextOut(HDC dc, int x, int y, std::string_view text, int tabCount, const INT* tabStops,
                   int tabOrigin);

// Formatted text in a rectangle. Returns the text height (with DT_VCENTER / DT_BOTTOM the
// offset from rect->top to the bottom of the text); 0 on failure or for an empty text.
// count: code points of text to use (-1 = all).
int DrawText(HDC dc, std::string_view text, int count, RECT* rect, UINT format);
int DrawText(HDC dc, std::string_view text, RECT* rect, UINT format);
// As DrawText; with DT_MODIFYSTRING and an ellipsis applied, *text receives the shortened text
// (hot-key prefixes kept). params (optional) give tab length and margins.
int DrawTextEx(HDC dc, std::string* text, RECT* rect, UINT format, DRAWTEXTPARAMS* params);

// ---- Measuring ---------------------------------------------------------------------------------
BOOL GetTextExtentPoint32(HDC dc, std::string_view text, SIZE* size);
// With fit != nullptr: *fit = how many leading code points fit in maxExtent. partialWidths
// (optional) receives the extent of every prefix (one entry per code point; only the fitting
// ones when fit is asked for).
BOOL GetTextExtentExPoint(HDC dc, std::string_view text, int maxExtent, INT* fit,
                          std::vector<INT>* partialWidths, SIZE* size);
DWORD GetTabbedTextExtent(HDC dc, std::string_view text, int tabCount, const INT* tabStops);
BOOL GetTextMetrics(HDC dc, TEXTMETRIC* metrics);
// The number of bytes copied (including the terminator), or the size needed when name is
// nullptr; the name is truncated on a whole code point.
int GetTextFace(HDC dc, int count, char* name);
std::string GetTextFace(HDC dc);
// The character set of the DC's selected font; DEFAULT_CHARSET is resolved to the system's
// (ANSI_CHARSET). DEFAULT_CHARSET for a bad DC.
int GetTextCharset(HDC dc);
BOOL GetCharWidth32(HDC dc, UINT first, UINT last, INT* widths);
// Returns the size of the record filled, 0 on failure.
UINT GetOutlineTextMetrics(HDC dc, UINT size, OUTLINETEXTMETRIC* metrics);

// ---- Font list ---------------------------------------------------------------------------------
constexpr DWORD RASTER_FONTTYPE = 0x0001;
constexpr DWORD DEVICE_FONTTYPE = 0x0002;
constexpr DWORD TRUETYPE_FONTTYPE = 0x0004;

// Calls proc for every font family (family == nullptr or empty) or for the styles of one
// family, with a logical font (height 0) and its metrics at the DC's default size. proc returns
// non-zero to go on; the result is the last value proc returned (1 when it was never called
// with a family, 0 for an unknown family).
using FONTENUMPROC = std::function<int(const LOGFONT& font, const TEXTMETRIC& metrics, DWORD fontType)>;
int EnumFontFamilies(HDC dc, const char* family, const FONTENUMPROC& proc);

// ---- For the class library and tests -----------------------------------------------------------
// The realized font of a logical font / of the DC's selected font (nullptr on a bad handle).
std::shared_ptr<TFontInstance> GetFontInstance(const LOGFONT& font);
std::shared_ptr<TFontInstance> GetDCFontInstance(HDC dc);
// Makes every face resolve to one font file (tests: stable metrics); "" restores fontconfig.
void SetTextFontFileOverride(const std::string& path);
