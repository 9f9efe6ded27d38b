#pragma once
// The editors' own text layout: breaks a text into rows for a rectangle (word wrap, hard line
// breaks, tabs, character breaking of long words), places the rows by horizontal and vertical
// alignment (justified and vertically spread text included), ends the last visible row with
// "..." when the text is cut, limits the number of rows, clips, and draws a selected character
// range on a highlight background.
//
// Texts are UTF-8; lengths, indexes and selections count characters (code points). Rows point
// into the caller's text, which must outlive them.

#include <string_view>
#include <vector>

#include "platform/gdi/Types.h"
#include "platform/rtl/System.h"

class TCanvas;

// ---- layout flags ------------------------------------------------------------------------------
// Horizontal alignment (bits 0-2).
inline constexpr Integer cxtlLeft = 0;
inline constexpr Integer cxtlHCenter = 1;
inline constexpr Integer cxtlRight = 2;
inline constexpr Integer cxtlJustify = 3;     // wrapping; the last row of a paragraph is not stretched
inline constexpr Integer cxtlDistribute = 4;  // wrapping; every row stretched
// Vertical alignment (bits 4-5).
inline constexpr Integer cxtlTop = 0;
inline constexpr Integer cxtlVCenter = 0x10;
inline constexpr Integer cxtlBottom = 0x20;
inline constexpr Integer cxtlVJustify = 0x30;  // rows spread over the height
inline constexpr Integer cxtlKeepLeftInside = 0x40;
inline constexpr Integer cxtlKeepTopInside = 0x80;
inline constexpr Integer cxtlWordBreak = 0x100;
inline constexpr Integer cxtlSingleLine = 0x200;  // line breaks are ordinary characters
inline constexpr Integer cxtlExpandTabs = 0x400;
inline constexpr Integer cxtlEndEllipsis = 0x800;
inline constexpr Integer cxtlExternalLeading = 0x2000;
inline constexpr Integer cxtlWholeRowsOnly = 0x4000;
inline constexpr Integer cxtlNoClip = 0x8000;
inline constexpr Integer cxtlCharBreak = 0x20000;  // a word longer than the row breaks between characters
inline constexpr Integer cxtlCalcRect = 0x100000;  // measure only: the rectangle shrinks to the text
inline constexpr Integer cxtlCalcRowCount = 0x200000;  // return the row count instead of the height

inline constexpr char cxEndEllipsisChars[] = "...";

struct TcxTextLayoutParams {
  Integer TextHeight = 0;       // the font's height
  Integer ExternalLeading = 0;  // with cxtlExternalLeading, else 0
  Integer RowHeight = 0;        // TextHeight + ExternalLeading (vertical spreading may raise it)
  Integer EllipsisWidth = 0;    // width of "..." with cxtlEndEllipsis, else 0
  char32_t BreakChar = U' ';
  Integer HorzAlignment = 0;    // 0..7
  Integer VertAlignment = 0;    // 0..3
  bool WordBreak = false;
  bool SingleLine = false;
  bool ExpandTabs = false;
  bool EndEllipsis = false;
  bool UseExternalLeading = false;
  bool WholeRowsOnly = false;
  bool NoClip = false;
  bool Bit16 = false;
  bool KeepLeftInside = false;
  bool KeepTopInside = false;
  bool CharBreak = false;
  bool CalcRowCount = false;
  bool CalcRect = false;
  Integer MaxCharWidth = 0;
};

// One laid-out row.
struct TcxTextRowData {
  const char* Text = nullptr;  // the row's first character inside the caller's text
  Integer Length = 0;          // characters
  Integer ByteLength = 0;      // bytes of those characters
  Integer Width = 0;           // measured extent
  Integer Height = 0;
  Integer BreakCount = 0;      // break characters and tabs inside the row (justification)
  Integer X = 0;               // where the row is drawn
  Integer Y = 0;
  Integer StartIndex = 0;      // characters from the start of the text
  std::string_view View() const { return {Text, static_cast<size_t>(ByteLength)}; }
};
using TcxTextRows = std::vector<TcxTextRowData>;

// Lays out and draws (or measures, with cxtlCalcRect) a text in a rectangle. The selection
// (start and length in characters) is drawn in ASelTextColor on ASelBkColor. AMaxLineCount > 0
// limits the rows; the indents narrow the rectangle. Returns the text height, or the row count
// with cxtlCalcRowCount (or when the height is 0); 0 for an empty text or a rectangle without
// room. With cxtlCalcRect ARect receives the text's bounds (indents included) and nothing is
// drawn.
Integer DrawTextInRect(HDC ADC, const String& AText, RECT& ARect, Integer AFlags, Integer ASelStart = 0,
                       Integer ASelLength = 0, COLORREF ASelBkColor = 0, COLORREF ASelTextColor = 0,
                       Integer AMaxLineCount = 0, Integer ALeftIndent = 0, Integer ARightIndent = 0);
Integer DrawTextInCanvasRect(TCanvas& ACanvas, const String& AText, RECT& ARect, Integer AFlags,
                             Integer ASelStart = 0, Integer ASelLength = 0, COLORREF ASelBkColor = 0,
                             COLORREF ASelTextColor = 0, Integer AMaxLineCount = 0,
                             Integer ALeftIndent = 0, Integer ARightIndent = 0);
// Without a selection, in the canvas font's colour.
Integer DrawCanvasText(TCanvas& ACanvas, const String& AText, RECT& ARect, Integer AFlags,
                       Integer AMaxLineCount = 0, Integer ALeftIndent = 0, Integer ARightIndent = 0);

void PrepareTextParams(HDC ADC, Integer AFlags, TcxTextLayoutParams& AParams);
void PrepareCanvasTextParams(TCanvas& ACanvas, Integer AFlags, TcxTextLayoutParams& AParams);

// Breaks the text into rows for the rectangle; returns false only when a last-row rule (the
// height, the row limit) left text over.
bool MakeTextRows(HDC ADC, std::string_view AText, const RECT& ARect, Integer AMaxLineCount,
                  Integer& ARowCount, TcxTextRows& ARows, const TcxTextLayoutParams& AParams);
bool MakeCanvasTextRows(TCanvas& ACanvas, std::string_view AText, const RECT& ARect,
                        Integer AMaxLineCount, Integer& ARowCount, TcxTextRows& ARows,
                        const TcxTextLayoutParams& AParams);
// Sets X and Y of every row; vertical spreading may change AParams.RowHeight.
void PlaceTextRows(HDC ADC, const RECT& ARect, TcxTextLayoutParams& AParams, Integer ARowCount,
                   TcxTextRows& ARows);
// Draws placed rows. An ellipsis row is cut to fit with its "..." (the rows change).
void DrawTextRows(HDC ADC, const RECT& ARect, const TcxTextLayoutParams& AParams, bool AForceEllipsis,
                  COLORREF ASelTextColor, COLORREF ASelBkColor, Integer ASelLength, Integer ASelStart,
                  Integer ARowCount, TcxTextRows& ARows);
// The widest of the first ACount rows (0 for none).
Integer GetTextRowsMaxWidth(const TcxTextRows& ARows, Integer ACount);

// Extent of a text, with default tab stops when AExpandTabs.
SIZE MeasureTextExtent(HDC ADC, std::string_view AText, bool AExpandTabs);
void MeasureTextRow(HDC ADC, TcxTextRowData& ARow, const TcxTextLayoutParams& AParams);

// Intersects the clip region with a rectangle and returns what to restore (nullptr: the DC
// had no clip region); PopClipRect selects it back and deletes it.
HRGN PushClipRect(HDC ADC, const RECT& ARect);
void PopClipRect(HDC ADC, HRGN ASaved);

void ApplyTextIndents(RECT& ARect, Integer ALeftIndent, Integer ARightIndent);
void RemoveTextIndents(RECT& ARect, Integer ALeftIndent, Integer ARightIndent);
