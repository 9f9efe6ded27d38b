#include "ui/editors/cxEditTextUtils.h"

#include <algorithm>

#include "platform/gdi/DC.h"
#include "platform/gdi/Objects.h"
#include "platform/gdi/Primitives.h"
#include "platform/gdi/Rects.h"
#include "platform/gdi/Regions.h"
#include "platform/gdi/Text.h"
#include "platform/rtl/SysUtils.h"
#include "platform/vcl/Graphics.h"

namespace {

// A position in the text: byte offset and character index.
struct TTextCursor {
  size_t Pos = 0;
  Integer Index = 0;
};

char32_t DecodeAt(std::string_view AText, size_t& APos) {
  const String s(AText.substr(APos, std::min<size_t>(4, AText.size() - APos)));
  size_t p = 0;
  const char32_t c = Utf8Decode(s, p);
  APos += p;
  return c;
}

// Byte offset of the character before APos (APos > AStart).
size_t PreviousCharStart(std::string_view AText, size_t AStart, size_t APos) {
  size_t p = APos - 1;
  while (p > AStart && (static_cast<unsigned char>(AText[p]) & 0xC0) == 0x80) --p;
  return p;
}

// Byte length of the first ACount characters.
size_t BytesOfChars(std::string_view AText, Integer ACount) {
  size_t pos = 0;
  for (Integer i = 0; i < ACount && pos < AText.size(); ++i) DecodeAt(AText, pos);
  return pos;
}

Integer CharCount(std::string_view AText) {
  Integer n = 0;
  for (size_t pos = 0; pos < AText.size(); ++n) DecodeAt(AText, pos);
  return n;
}

bool IsJustified(const TcxTextLayoutParams& AParams) {
  return AParams.HorzAlignment == 3 || AParams.HorzAlignment == 4;
}

bool IsBreak(char32_t c, const TcxTextLayoutParams& AParams) { return c == AParams.BreakChar || c == U'\t'; }

Integer CharExtent(HDC ADC, std::string_view AChar) {
  SIZE size{0, 0};
  GetTextExtentPoint32(ADC, AChar, &size);
  return size.cx;
}

// How many leading characters fit in AMaxExtent.
Integer FitCount(HDC ADC, std::string_view AText, Integer AMaxExtent, bool AExpandTabs) {
  if (!AExpandTabs) {
    INT fit = 0;
    GetTextExtentExPoint(ADC, AText, AMaxExtent, &fit, nullptr, nullptr);
    return fit;
  }
  Integer count = 0;
  for (size_t pos = 0; pos < AText.size();) {
    DecodeAt(AText, pos);
    if (MeasureTextExtent(ADC, AText.substr(0, pos), true).cx > AMaxExtent) break;
    ++count;
  }
  return count;
}

void OutputRow(HDC ADC, const TcxTextRowData& ARow, const TcxTextLayoutParams& AParams) {
  if (AParams.ExpandTabs)
    TabbedTextOut(ADC, ARow.X, ARow.Y, ARow.View(), 0, nullptr, ARow.X);
  else
    TextOut(ADC, ARow.X, ARow.Y, ARow.View());
}

// Builds one row from the cursor on and moves the cursor past it.
void MakeTextRow(HDC ADC, std::string_view AText, TTextCursor& ACursor, TcxTextRowData& ARow,
                 const TcxTextLayoutParams& AParams, bool AIsLastRow, Integer ARowWidth) {
  ARow = TcxTextRowData();
  ARow.Text = AText.data() + ACursor.Pos;
  ARow.StartIndex = ACursor.Index;
  if (ACursor.Pos >= AText.size()) return;

  const bool justified = IsJustified(AParams);
  const bool wrap = !AParams.SingleLine && (AParams.WordBreak || justified);
  const bool charBreak = wrap && AParams.CharBreak;
  const bool ellipsisRow = AIsLastRow && AParams.EndEllipsis && !AParams.WholeRowsOnly && !AParams.NoClip && !justified;
  const bool measure = wrap || ellipsisRow || AParams.SingleLine;

  const size_t start = ACursor.Pos;
  size_t pos = start, rowEnd = start;
  Integer chars = 0, breaks = 0, width = 0;
  size_t lastBreakEnd = String::npos;
  Integer lastBreakChars = 0, lastBreakBreaks = 0;
  while (pos < AText.size()) {
    const size_t charStart = pos;
    const char32_t c = DecodeAt(AText, pos);
    if ((c == U'\r' || c == U'\n') && !ellipsisRow && !AParams.SingleLine) {
      if (AParams.HorzAlignment == 3) breaks = 0;
      break;  // the line break stays out of the row
    }
    ++chars;
    rowEnd = pos;
    if (IsBreak(c, AParams)) {
      ++breaks;
      lastBreakEnd = pos;
      lastBreakChars = chars;
      lastBreakBreaks = breaks;
    }
    if (!measure) continue;
    width = AParams.ExpandTabs ? MeasureTextExtent(ADC, AText.substr(start, pos - start), true).cx
                               : width + CharExtent(ADC, AText.substr(charStart, pos - charStart));
    if (width <= ARowWidth) continue;
    if (ellipsisRow || AParams.SingleLine) break;  // the overflowing character stays
    if (lastBreakEnd != String::npos) {
      rowEnd = lastBreakEnd;
      chars = lastBreakChars;
      breaks = lastBreakBreaks;
      break;
    }
    if (charBreak) {
      if (chars > 1) {
        rowEnd = charStart;
        --chars;
      }
      break;
    }
    // without character breaking a word longer than the row stays whole
  }

  if (justified) {
    while (chars > 0) {
      size_t p = PreviousCharStart(AText, start, rowEnd);
      size_t q = p;
      if (!IsBreak(DecodeAt(AText, q), AParams)) break;
      rowEnd = p;
      --chars;
      --breaks;
    }
  }

  ARow.Length = chars;
  ARow.ByteLength = static_cast<Integer>(rowEnd - start);
  ARow.BreakCount = breaks;
  MeasureTextRow(ADC, ARow, AParams);

  // Past the row, the break characters after it, one tab, one CR and one LF.
  size_t next = rowEnd;
  Integer index = ACursor.Index + chars;
  auto skipIf = [&](auto pred) {
    if (next >= AText.size()) return false;
    size_t p = next;
    if (!pred(DecodeAt(AText, p))) return false;
    next = p;
    ++index;
    return true;
  };
  while (skipIf([&](char32_t c) { return c == AParams.BreakChar; })) {
  }
  skipIf([](char32_t c) { return c == U'\t'; });
  const bool crSkipped = skipIf([](char32_t c) { return c == U'\r'; });
  skipIf([](char32_t c) { return c == U'\n'; });
  if (AParams.HorzAlignment == 3 && (crSkipped || next >= AText.size())) ARow.BreakCount = 0;
  if (next == ACursor.Pos) {  // never stand still
    DecodeAt(AText, next);
    ++index;
  }
  ACursor.Pos = next;
  ACursor.Index = index;
}

}  // namespace

// ---- measuring and helpers -------------------------------------------------------------------------

SIZE MeasureTextExtent(HDC ADC, std::string_view AText, bool AExpandTabs) {
  SIZE size{0, 0};
  if (AText.empty()) return size;
  if (AExpandTabs) {
    const DWORD extent = GetTabbedTextExtent(ADC, AText, 0, nullptr);
    size.cx = static_cast<LONG>(extent & 0xFFFF);
    size.cy = static_cast<LONG>((extent >> 16) & 0xFFFF);
  } else {
    GetTextExtentPoint32(ADC, AText, &size);
  }
  return size;
}

void MeasureTextRow(HDC ADC, TcxTextRowData& ARow, const TcxTextLayoutParams& AParams) {
  const SIZE size = MeasureTextExtent(ADC, ARow.View(), AParams.ExpandTabs);
  ARow.Width = size.cx;
  ARow.Height = size.cy;
}

Integer GetTextRowsMaxWidth(const TcxTextRows& ARows, Integer ACount) {
  Integer result = 0;
  for (Integer i = 0; i < ACount && i < static_cast<Integer>(ARows.size()); ++i) result = std::max(result, ARows[i].Width);
  return result;
}

HRGN PushClipRect(HDC ADC, const RECT& ARect) {
  HRGN saved = CreateRectRgn(0, 0, 0, 0);
  if (GetClipRgn(ADC, saved) != 1) {
    DeleteObject(saved);
    saved = nullptr;
  }
  IntersectClipRect(ADC, ARect.left, ARect.top, ARect.right, ARect.bottom);
  return saved;
}

void PopClipRect(HDC ADC, HRGN ASaved) {
  SelectClipRgn(ADC, ASaved);
  if (ASaved) DeleteObject(ASaved);
}

void ApplyTextIndents(RECT& ARect, Integer ALeftIndent, Integer ARightIndent) {
  ARect.left += ALeftIndent;
  ARect.right -= ARightIndent;
}

void RemoveTextIndents(RECT& ARect, Integer ALeftIndent, Integer ARightIndent) {
  ARect.left -= ALeftIndent;
  ARect.right += ARightIndent;
}

// ---- layout ----------------------------------------------------------------------------------------

void PrepareTextParams(HDC ADC, Integer AFlags, TcxTextLayoutParams& AParams) {
  AParams = TcxTextLayoutParams();
  TEXTMETRIC tm;
  if (GetTextMetrics(ADC, &tm)) {
    AParams.TextHeight = tm.tmHeight;
    AParams.BreakChar = tm.tmBreakChar;
    AParams.MaxCharWidth = tm.tmMaxCharWidth;
  }
  AParams.UseExternalLeading = (AFlags & cxtlExternalLeading) != 0;
  AParams.ExternalLeading = AParams.UseExternalLeading ? tm.tmExternalLeading : 0;
  AParams.RowHeight = AParams.TextHeight + AParams.ExternalLeading;
  AParams.EndEllipsis = (AFlags & cxtlEndEllipsis) != 0;
  AParams.EllipsisWidth = AParams.EndEllipsis ? MeasureTextExtent(ADC, cxEndEllipsisChars, false).cx : 0;
  AParams.HorzAlignment = AFlags & 7;
  AParams.VertAlignment = (AFlags >> 4) & 3;
  AParams.WordBreak = (AFlags & cxtlWordBreak) != 0;
  AParams.SingleLine = (AFlags & cxtlSingleLine) != 0;
  AParams.ExpandTabs = (AFlags & cxtlExpandTabs) != 0;
  AParams.WholeRowsOnly = (AFlags & cxtlWholeRowsOnly) != 0;
  AParams.NoClip = (AFlags & cxtlNoClip) != 0;
  AParams.Bit16 = (AFlags & 0x10000) != 0;
  AParams.KeepLeftInside = (AFlags & cxtlKeepLeftInside) != 0;
  AParams.KeepTopInside = (AFlags & cxtlKeepTopInside) != 0;
  AParams.CharBreak = (AFlags & cxtlCharBreak) != 0;
  AParams.CalcRowCount = (AFlags & cxtlCalcRowCount) != 0;
  AParams.CalcRect = (AFlags & cxtlCalcRect) != 0;
}

bool MakeTextRows(HDC ADC, std::string_view AText, const RECT& ARect, Integer AMaxLineCount,
                  Integer& ARowCount, TcxTextRows& ARows, const TcxTextLayoutParams& AParams) {
  ARows.clear();
  ARowCount = 0;
  if (AText.empty()) return true;
  if (AParams.CalcRect && AParams.SingleLine) {
    TcxTextRowData row;
    row.Text = AText.data();
    row.ByteLength = static_cast<Integer>(AText.size());
    row.Length = CharCount(AText);
    MeasureTextRow(ADC, row, AParams);
    ARows.push_back(row);
    ARowCount = 1;
    return true;
  }
  const Integer width = ARect.right - ARect.left;
  const Integer height = ARect.bottom - ARect.top;
  TTextCursor cursor;
  Integer sum = 0;
  bool last = false;
  while (cursor.Pos < AText.size() && !last) {
    ++ARowCount;
    ARows.emplace_back();
    sum += AParams.RowHeight;
    if (AParams.SingleLine)
      last = true;
    else if (AParams.VertAlignment != 0 || AParams.CalcRect)
      last = AMaxLineCount > 0 && ARowCount >= AMaxLineCount;
    else if (AParams.WholeRowsOnly && !AParams.NoClip)
      last = sum + AParams.RowHeight > height;
    else
      last = sum > height;
    MakeTextRow(ADC, AText, cursor, ARows.back(), AParams, last, width);
  }
  return cursor.Pos >= AText.size();
}

void PlaceTextRows(HDC ADC, const RECT& ARect, TcxTextLayoutParams& AParams, Integer ARowCount,
                   TcxTextRows& ARows) {
  ARowCount = std::min<Integer>(ARowCount, static_cast<Integer>(ARows.size()));
  if (ARowCount <= 0) return;
  const Integer width = ARect.right - ARect.left;
  const Integer height = ARect.bottom - ARect.top;
  Integer remainder = 0;
  if (AParams.VertAlignment == 3 && ARowCount > 1) {
    const double spacing = double(height - AParams.TextHeight) / (ARowCount - 1);
    if (AParams.TextHeight < spacing) {
      AParams.RowHeight = (height - AParams.TextHeight) / (ARowCount - 1);
      remainder = (height - AParams.TextHeight) % (ARowCount - 1);
    }
  }
  Integer top = ARect.top;
  if (AParams.VertAlignment == 1)
    top = ARect.top + (height - ARowCount * AParams.RowHeight) / 2;
  else if (AParams.VertAlignment == 2)
    top = ARect.bottom - ARowCount * AParams.RowHeight + AParams.ExternalLeading;
  if (AParams.KeepTopInside) top = std::max<Integer>(top, ARect.top);

  Integer y = top;
  for (Integer i = 0; i < ARowCount; ++i) {
    TcxTextRowData& row = ARows[i];
    if (AParams.HorzAlignment == 1)
      row.X = ARect.left + (width - row.Width) / 2;
    else if (AParams.HorzAlignment == 2)
      row.X = ARect.right - row.Width;
    else
      row.X = ARect.left;
    if (AParams.KeepLeftInside) row.X = std::max<Integer>(row.X, ARect.left);
    row.Y = y;
    y += AParams.RowHeight;
    if (remainder > 0) {
      ++y;
      --remainder;
    }
  }
}

void DrawTextRows(HDC ADC, const RECT& ARect, const TcxTextLayoutParams& AParams, bool AForceEllipsis,
                  COLORREF ASelTextColor, COLORREF ASelBkColor, Integer ASelLength, Integer ASelStart,
                  Integer ARowCount, TcxTextRows& ARows) {
  ARowCount = std::min<Integer>(ARowCount, static_cast<Integer>(ARows.size()));
  const Integer width = ARect.right - ARect.left;
  const int oldBkMode = SetBkMode(ADC, TRANSPARENT);
  HBRUSH selBrush = ASelLength > 0 ? CreateSolidBrush(ASelBkColor) : nullptr;
  const Integer selEnd = ASelStart + ASelLength;

  auto drawEllipsis = [&](const TcxTextRowData& row, const RECT& rowBox) {
    const Integer x = row.X + row.Width;
    if (x >= ARect.right) return;
    const bool clip = !AParams.NoClip && x + AParams.EllipsisWidth > ARect.right;
    HRGN saved = clip ? PushClipRect(ADC, rowBox) : nullptr;
    TextOut(ADC, x, row.Y, cxEndEllipsisChars);
    if (clip) PopClipRect(ADC, saved);
  };

  for (Integer i = 0; i < ARowCount; ++i) {
    TcxTextRowData& row = ARows[i];
    const bool lastRow = i == ARowCount - 1;
    RECT rowBox{ARect.left, row.Y, ARect.right, row.Y + AParams.RowHeight};
    if (row.Length == 0) {
      if (AForceEllipsis && AParams.EndEllipsis && lastRow) drawEllipsis(row, rowBox);
      continue;
    }
    const bool ellipsis = AParams.EndEllipsis && lastRow && (AForceEllipsis || row.Width > width);
    const bool justify = IsJustified(AParams) && !ellipsis && row.BreakCount > 0 && row.Width < width;
    if (justify) SetTextJustification(ADC, width - row.Width, row.BreakCount);

    const bool clip = !AParams.NoClip &&
                      (row.Width > width || row.Y < ARect.top || row.Y + AParams.RowHeight > ARect.bottom);
    HRGN savedClip = nullptr;
    if (clip) {
      RECT box;
      IntersectRect(&box, &rowBox, &ARect);
      savedClip = PushClipRect(ADC, box);
    }

    if (ellipsis) {
      // Cut to what fits beside the "..." (at least one character); the row and its ellipsis
      // then keep the row's alignment together.
      const Integer room = width - AParams.EllipsisWidth;
      if (row.Width > room) {
        const Integer fit = std::max<Integer>(1, FitCount(ADC, row.View(), room, AParams.ExpandTabs));
        row.Length = std::min(row.Length, fit);
        row.ByteLength = static_cast<Integer>(BytesOfChars(row.View(), row.Length));
        MeasureTextRow(ADC, row, AParams);
      }
      const Integer total = row.Width + AParams.EllipsisWidth;
      if (AParams.HorzAlignment == 1)
        row.X = ARect.left + (width - total) / 2;
      else if (AParams.HorzAlignment == 2)
        row.X = ARect.right - total;
      else
        row.X = ARect.left;
      row.X = std::max<Integer>(row.X, ARect.left);
    }

    OutputRow(ADC, row, AParams);

    if (selBrush && ASelStart < row.StartIndex + row.Length && selEnd > row.StartIndex) {
      const Integer from = std::max(ASelStart, row.StartIndex) - row.StartIndex;
      const Integer to = std::min(selEnd, row.StartIndex + row.Length) - row.StartIndex;
      const std::string_view text = row.View();
      const size_t fromBytes = BytesOfChars(text, from);
      const size_t toBytes = BytesOfChars(text, to);
      const Integer x0 = row.X + MeasureTextExtent(ADC, text.substr(0, fromBytes), AParams.ExpandTabs).cx;
      const Integer x1 = row.X + MeasureTextExtent(ADC, text.substr(0, toBytes), AParams.ExpandTabs).cx;
      RECT selBox{x0, row.Y, x1, row.Y + AParams.RowHeight};
      if (!IsRectEmpty(&selBox)) {
        FillRect(ADC, &selBox, selBrush);
        HRGN saved = PushClipRect(ADC, selBox);
        const COLORREF oldColor = SetTextColor(ADC, ASelTextColor);
        OutputRow(ADC, row, AParams);
        SetTextColor(ADC, oldColor);
        PopClipRect(ADC, saved);
      }
    }
    if (justify) SetTextJustification(ADC, 0, 0);
    if (ellipsis) drawEllipsis(row, rowBox);
    if (clip) PopClipRect(ADC, savedClip);
  }

  if (selBrush) DeleteObject(selBrush);
  SetBkMode(ADC, oldBkMode);
}

Integer DrawTextInRect(HDC ADC, const String& AText, RECT& ARect, Integer AFlags, Integer ASelStart,
                       Integer ASelLength, COLORREF ASelBkColor, COLORREF ASelTextColor,
                       Integer AMaxLineCount, Integer ALeftIndent, Integer ARightIndent) {
  if (AText.empty()) return 0;
  TcxTextLayoutParams params;
  PrepareTextParams(ADC, AFlags, params);
  RECT textRect = ARect;
  ApplyTextIndents(textRect, ALeftIndent, ARightIndent);
  if (params.CalcRect ? textRect.right <= textRect.left : IsRectEmpty(&textRect)) return 0;

  TcxTextRows rows;
  Integer count = 0;
  const bool allRows = MakeTextRows(ADC, AText, textRect, AMaxLineCount, count, rows, params);
  if (count == 0) return 0;

  if (params.CalcRect) {
    if (AMaxLineCount > 0) count = std::min(count, AMaxLineCount);
    textRect.right = textRect.left + GetTextRowsMaxWidth(rows, count);
    if (!params.SingleLine) {
      MakeTextRows(ADC, AText, textRect, AMaxLineCount, count, rows, params);
      if (AMaxLineCount > 0) count = std::min(count, AMaxLineCount);
    }
    PlaceTextRows(ADC, textRect, params, count, rows);
    textRect.bottom = rows[count - 1].Y + params.TextHeight;
    ARect = textRect;
    RemoveTextIndents(ARect, ALeftIndent, ARightIndent);
  } else {
    bool forceEllipsis = false;
    if (AMaxLineCount > 0 && count >= AMaxLineCount) {
      count = AMaxLineCount;
      forceEllipsis = !allRows && params.EndEllipsis && params.WholeRowsOnly && !params.SingleLine;
    }
    PlaceTextRows(ADC, textRect, params, count, rows);
    const Integer textLength = static_cast<Integer>(Utf8Length(AText));
    if (ASelStart < 0 || ASelStart > textLength || ASelLength < 0) ASelLength = 0;
    else ASelLength = std::min(ASelLength, textLength - ASelStart);
    DrawTextRows(ADC, textRect, params, forceEllipsis, ASelTextColor, ASelBkColor, ASelLength, ASelStart,
                 count, rows);
  }

  const Integer height = rows[count - 1].Y + params.TextHeight - textRect.top;
  return params.CalcRowCount || height == 0 ? count : height;
}

// ---- canvas forms --------------------------------------------------------------------------------

namespace {
// The canvas's context with its font, pen and brush selected (the layout measures in the font).
HDC CanvasDC(TCanvas& ACanvas) {
  ACanvas.RequiredState({csHandleValid, csFontValid, csPenValid, csBrushValid});
  return ACanvas.Handle();
}
}  // namespace

void PrepareCanvasTextParams(TCanvas& ACanvas, Integer AFlags, TcxTextLayoutParams& AParams) {
  PrepareTextParams(CanvasDC(ACanvas), AFlags, AParams);
}

bool MakeCanvasTextRows(TCanvas& ACanvas, std::string_view AText, const RECT& ARect,
                        Integer AMaxLineCount, Integer& ARowCount, TcxTextRows& ARows,
                        const TcxTextLayoutParams& AParams) {
  ARows.clear();
  return MakeTextRows(CanvasDC(ACanvas), AText, ARect, AMaxLineCount, ARowCount, ARows, AParams);
}

Integer DrawTextInCanvasRect(TCanvas& ACanvas, const String& AText, RECT& ARect, Integer AFlags,
                             Integer ASelStart, Integer ASelLength, COLORREF ASelBkColor,
                             COLORREF ASelTextColor, Integer AMaxLineCount, Integer ALeftIndent,
                             Integer ARightIndent) {
  return DrawTextInRect(CanvasDC(ACanvas), AText, ARect, AFlags, ASelStart, ASelLength, ASelBkColor,
                        ASelTextColor, AMaxLineCount, ALeftIndent, ARightIndent);
}

Integer DrawCanvasText(TCanvas& ACanvas, const String& AText, RECT& ARect, Integer AFlags,
                       Integer AMaxLineCount, Integer ALeftIndent, Integer ARightIndent) {
  HDC dc = CanvasDC(ACanvas);
  const COLORREF oldColor = SetTextColor(dc, ColorToRGB(ACanvas.Font()->Color()));
  const Integer result = DrawTextInRect(dc, AText, ARect, AFlags, 0, 0, 0, 0, AMaxLineCount, ALeftIndent,
                                        ARightIndent);
  SetTextColor(dc, oldColor);
  return result;
}
