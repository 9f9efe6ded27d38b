#include "platform/controls/EditText.h"

#include <limits>

#include <algorithm>

#include "platform/rtl/SysUtils.h"

std::u32string EditUtf8ToUtf32(std::string_view s) {
  std::u32string r;
  r.reserve(s.size());
  size_t i = 0;
  while (i < s.size()) {
    const unsigned char c = static_cast<unsigned char>(s[i]);
    const int extra = c < 0x80 ? 0 : (c >> 5) == 6 ? 1 : (c >> 4) == 14 ? 2 : (c >> 3) == 30 ? 3 : -1;
    if (extra < 0) {
      r.push_back(U'\uFFFD');
      ++i;
      continue;
    }
    char32_t cp = extra == 0 ? c : c & (0x3F >> extra);
    bool ok = true;
    for (int k = 1; k <= extra && ok; ++k) {
      if (i + size_t(k) >= s.size() || (static_cast<unsigned char>(s[i + size_t(k)]) & 0xC0) != 0x80) ok = false;
      else cp = (cp << 6) | (static_cast<unsigned char>(s[i + size_t(k)]) & 0x3F);
    }
    const char32_t minimum[] = {0, 0x80, 0x800, 0x10000};
    if (!ok || cp < minimum[extra] || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) {
      r.push_back(U'\uFFFD');
      ++i;
      continue;
    }
    r.push_back(cp);
    i += size_t(extra) + 1;
  }
  return r;
}

namespace {

// The code point written for c (invalid ones become U+FFFD) and its length in UTF-8.
char32_t Utf8Writable(char32_t c) { return c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF) ? 0xFFFD : c; }
int Utf8Bytes(char32_t c) { return c < 0x80 ? 1 : c < 0x800 ? 2 : c < 0x10000 ? 3 : 4; }

}  // namespace

size_t EditUtf8Length(std::u32string_view s) {
  size_t n = 0;
  for (char32_t c : s) n += size_t(Utf8Bytes(Utf8Writable(c)));
  return n;
}

int EditUtf32ToUtf8Buffer(std::u32string_view s, char* buffer, int size) {
  if (!buffer || size <= 0) return 0;
  int n = 0;
  for (char32_t c : s) {
    c = Utf8Writable(c);
    const int bytes = Utf8Bytes(c);
    if (n + bytes > size - 1) break;
    char* p = buffer + n;
    switch (bytes) {
      case 1: p[0] = char(c); break;
      case 2:
        p[0] = char(0xC0 | (c >> 6));
        p[1] = char(0x80 | (c & 0x3F));
        break;
      case 3:
        p[0] = char(0xE0 | (c >> 12));
        p[1] = char(0x80 | ((c >> 6) & 0x3F));
        p[2] = char(0x80 | (c & 0x3F));
        break;
      default:
        p[0] = char(0xF0 | (c >> 18));
        p[1] = char(0x80 | ((c >> 12) & 0x3F));
        p[2] = char(0x80 | ((c >> 6) & 0x3F));
        p[3] = char(0x80 | (c & 0x3F));
        break;
    }
    n += bytes;
  }
  buffer[n] = '\0';
  return n;
}

std::string EditUtf32ToUtf8(std::u32string_view s) {
  std::string r;
  r.reserve(s.size());
  for (char32_t c : s) {
    if (c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF)) c = 0xFFFD;
    if (c < 0x80) {
      r.push_back(char(c));
    } else if (c < 0x800) {
      r.push_back(char(0xC0 | (c >> 6)));
      r.push_back(char(0x80 | (c & 0x3F)));
    } else if (c < 0x10000) {
      r.push_back(char(0xE0 | (c >> 12)));
      r.push_back(char(0x80 | ((c >> 6) & 0x3F)));
      r.push_back(char(0x80 | (c & 0x3F)));
    } else {
      r.push_back(char(0xF0 | (c >> 18)));
      r.push_back(char(0x80 | ((c >> 12) & 0x3F)));
      r.push_back(char(0x80 | ((c >> 6) & 0x3F)));
      r.push_back(char(0x80 | (c & 0x3F)));
    }
  }
  return r;
}

namespace {

constexpr int kDefaultLimit = 0x7FFFFFFE;

bool IsSpace(char32_t c) { return c == U' ' || c == U'\t' || c == 0xA0 || c == 0x3000; }
bool IsBreakChar(char32_t c) { return c == U'\r' || c == U'\n'; }
bool IsWordChar(char32_t c) {
  if (c >= U'0' && c <= U'9') return true;
  if ((c | 0x20) >= U'a' && (c | 0x20) <= U'z') return true;
  if (c == U'_') return true;
  return c >= 0xC0 && !IsSpace(c) && c != 0x2013 && c != 0x2014 && !(c >= 0x2018 && c <= 0x201F);
}
// 0 space / break, 1 word, 2 punctuation
int Kind(char32_t c) { return IsSpace(c) || IsBreakChar(c) ? 0 : IsWordChar(c) ? 1 : 2; }

}  // namespace

TEditText::TEditText(bool multiLine) : FMultiLine(multiLine), FLimit(kDefaultLimit) {}

void TEditText::SetMultiLine(bool value) { FMultiLine = value; }

void TEditText::SetLimit(int value) { FLimit = value <= 0 ? kDefaultLimit : value; }

bool TEditText::IsBreakAt(int pos, int* length) const {
  if (pos < 0 || pos >= Length()) return false;
  if (FText[size_t(pos)] == U'\r' && pos + 1 < Length() && FText[size_t(pos) + 1] == U'\n') {
    if (length) *length = 2;
    return true;
  }
  if (FText[size_t(pos)] == U'\n') {
    if (length) *length = 1;
    return true;
  }
  return false;
}

int TEditText::Snap(int pos) const {
  pos = std::clamp(pos, 0, Length());
  if (pos > 0 && pos < Length() && FText[size_t(pos) - 1] == U'\r' && FText[size_t(pos)] == U'\n') --pos;
  return pos;
}

std::u32string TEditText::Prepare(std::u32string text) const {
  if (!FMultiLine) {
    const size_t cut = text.find_first_of(U"\r\n");
    if (cut != std::u32string::npos) text.resize(cut);
  }
  if (FCase != TEditCase::Normal) {
    const std::string u8 = EditUtf32ToUtf8(text);
    text = EditUtf8ToUtf32(FCase == TEditCase::Upper ? AnsiUpperCase(u8) : AnsiLowerCase(u8));
  }
  return text;
}

bool TEditText::SetText(std::u32string text) {
  // Set as given, line breaks included (a single-line edit shows them as spaces): nothing the
  // owner stores is lost.
  const bool changed = text != FText;
  FText = std::move(text);
  FAnchor = FCaret = 0;
  EmptyUndo();
  FModified = false;
  if (FMeasure) Layout(FMeasure, -1);
  return changed;
}

void TEditText::SetSelection(int anchor, int caret) {
  FAnchor = Snap(anchor);
  FCaret = Snap(caret);
  FTyping = false;
}

void TEditText::MoveCaret(int pos, bool extend) {
  FCaret = Snap(pos);
  if (!extend) FAnchor = FCaret;
  FTyping = false;
}

void TEditText::SaveUndo() {
  FUndo.valid = true;
  FUndo.text = FText;
  FUndo.anchor = FAnchor;
  FUndo.caret = FCaret;
}

void TEditText::ReplaceRange(int start, int end, const std::u32string& with) {
  if (!FMeasure || start >= FLaidEnd) {
    // No rows, or the change lies after the rows laid out so far: they stay as they are.
    FText.replace(size_t(start), size_t(end - start), with);
    FModified = true;
    return;
  }
  // Only the logical lines the change touches are laid out again (with the line before them,
  // whose break the change may join): appending a line costs that line, not the whole text.
  // A row ending without a break (next == end) is continued by the next row of its line.
  LayUntil(end, 0);
  auto ContinuesLine = [&](int row) { return FRows[size_t(row)].next == FRows[size_t(row)].end; };
  int first = RowOf(start);
  while (first > 0 && ContinuesLine(first - 1)) --first;
  if (first > 0) {
    --first;
    while (first > 0 && ContinuesLine(first - 1)) --first;
  }
  int last = RowOf(end);
  const int lastRow = int(FRows.size()) - 1;
  while (last < lastRow && ContinuesLine(last)) ++last;
  const int from = FRows[size_t(first)].start;
  const int delta = int(with.size()) - (end - start);
  FText.replace(size_t(start), size_t(end - start), with);
  FModified = true;
  // Lines after the changed span keep their layout, moved by delta; so does the part of the
  // text not laid out yet.
  const bool more = last < lastRow || FLaidEnd != kLaidAll;
  const int stopAt = more ? FRows[size_t(last)].next + delta : kLaidAll;
  std::vector<TRow> rows;
  std::vector<std::vector<int>> widths;
  const int laidEnd = LayLines(from, stopAt, rows, widths);
  for (int i = last + 1; i <= lastRow; ++i) {
    TRow& r = FRows[size_t(i)];
    r.start += delta;
    r.end += delta;
    r.next += delta;
  }
  if (last == lastRow) FLaidEnd = laidEnd;
  else if (FLaidEnd != kLaidAll) FLaidEnd += delta;
  FRows.erase(FRows.begin() + first, FRows.begin() + last + 1);
  FRows.insert(FRows.begin() + first, rows.begin(), rows.end());
  FRowWidths.erase(FRowWidths.begin() + first, FRowWidths.begin() + last + 1);
  FRowWidths.insert(FRowWidths.begin() + first, std::make_move_iterator(widths.begin()), std::make_move_iterator(widths.end()));
}

TEditText::TEditResult TEditText::ReplaceSelection(std::u32string text, bool canUndo, bool typing) {
  TEditResult result;
  text = Prepare(std::move(text));
  const int start = SelStart(), end = SelEnd();
  const int room = std::max(0, FLimit - (Length() - (end - start)));
  if (int(text.size()) > room) {
    result.truncated = true;
    int keep = room;
    // Never keep half of a "\r\n".
    if (keep > 0 && text[size_t(keep) - 1] == U'\r' && size_t(keep) < text.size() && text[size_t(keep)] == U'\n')
      --keep;
    text.resize(size_t(keep));
  }
  if (text.empty() && start == end) return result;
  const bool merge = typing && FTyping && FUndo.valid && start == end;
  if (canUndo && !merge) SaveUndo();
  if (!canUndo) EmptyUndo();
  ReplaceRange(start, end, text);
  FAnchor = FCaret = start + int(text.size());
  FTyping = typing && canUndo;
  result.changed = true;
  return result;
}

bool TEditText::DeleteBackward(bool word) {
  int start = SelStart(), end = SelEnd();
  if (start == end) {
    if (FCaret == 0) return false;
    start = word ? PrevWordStart(FCaret) : PrevPosition(FCaret);
  }
  SaveUndo();
  ReplaceRange(start, end, U"");
  FAnchor = FCaret = start;
  FTyping = false;
  return true;
}

bool TEditText::DeleteForward(bool word) {
  int start = SelStart(), end = SelEnd();
  if (start == end) {
    if (FCaret >= Length()) return false;
    end = word ? NextWordStart(FCaret) : NextPosition(FCaret);
  }
  SaveUndo();
  ReplaceRange(start, end, U"");
  FAnchor = FCaret = start;
  FTyping = false;
  return true;
}

bool TEditText::Undo() {
  if (!FUndo.valid) return false;
  TUndo redo{true, FText, FAnchor, FCaret};
  FText = std::move(FUndo.text);
  FAnchor = Snap(FUndo.anchor);
  FCaret = Snap(FUndo.caret);
  FUndo = std::move(redo);
  FTyping = false;
  FModified = true;
  if (FMeasure) Layout(FMeasure, -1);
  return true;
}

int TEditText::PrevPosition(int pos) const {
  pos = Snap(pos);
  if (pos <= 0) return 0;
  return Snap(pos - 1);
}

int TEditText::NextPosition(int pos) const {
  pos = Snap(pos);
  if (pos >= Length()) return Length();
  int len = 1;
  if (IsBreakAt(pos, &len)) return pos + len;
  return pos + 1;
}

int TEditText::PrevWordStart(int pos) const {
  pos = Snap(pos);
  // Skip spaces backwards, then the run of one kind.
  while (pos > 0 && Kind(FText[size_t(pos) - 1]) == 0) --pos;
  if (pos == 0) return 0;
  const int k = Kind(FText[size_t(pos) - 1]);
  while (pos > 0 && Kind(FText[size_t(pos) - 1]) == k) --pos;
  return Snap(pos);
}

int TEditText::NextWordStart(int pos) const {
  pos = Snap(pos);
  const int n = Length();
  if (pos >= n) return n;
  int len = 0;
  if (IsBreakAt(pos, &len)) return pos + len;
  const int k = Kind(FText[size_t(pos)]);
  if (k != 0)
    while (pos < n && Kind(FText[size_t(pos)]) == k) ++pos;
  while (pos < n && IsSpace(FText[size_t(pos)])) ++pos;
  return pos;
}

void TEditText::WordAt(int pos, int& start, int& end) const {
  pos = Snap(pos);
  const int n = Length();
  if (n == 0) {
    start = end = 0;
    return;
  }
  int probe = pos < n && !IsBreakChar(FText[size_t(pos)]) ? pos : pos - 1;
  if (probe < 0 || IsBreakChar(FText[size_t(probe)])) {
    start = end = pos;
    return;
  }
  const int k = Kind(FText[size_t(probe)]);
  start = probe;
  end = probe + 1;
  while (start > 0 && Kind(FText[size_t(start) - 1]) == k && !IsBreakChar(FText[size_t(start) - 1])) --start;
  while (end < n && Kind(FText[size_t(end)]) == k && !IsBreakChar(FText[size_t(end)])) ++end;
  // A word takes the spaces after it, as double-click selection does.
  if (k == 1)
    while (end < n && IsSpace(FText[size_t(end)])) ++end;
}

void TEditText::Layout(const TMeasure& measure, int wrapWidth) {
  if (&measure != &FMeasure) FMeasure = measure;
  if (wrapWidth >= 0) FWrapWidth = wrapWidth;
  FRows.clear();
  FRowWidths.clear();
  FLaidEnd = 0;
}

void TEditText::LayUntil(int pos, int rows) const {
  while (FLaidEnd != kLaidAll && (FLaidEnd <= pos || int(FRows.size()) < rows)) {
    // Up to the line holding pos at once; then a line at a time until there are rows enough.
    const int stopAt = FLaidEnd <= pos ? pos + 1 : FLaidEnd + 1;
    FLaidEnd = LayLines(FLaidEnd, stopAt, FRows, FRowWidths);
  }
}

const std::vector<TEditText::TRow>& TEditText::Rows() const {
  LayAll();
  return FRows;
}

int TEditText::RowCount() const {
  LayAll();
  return int(FRows.size());
}

const TEditText::TRow& TEditText::Row(int row) const {
  LayUntil(-1, row + 1);
  return FRows[size_t(row)];
}

int TEditText::RowCountUpTo(int limit) const {
  LayUntil(-1, limit);
  return std::min(limit, int(FRows.size()));
}

int TEditText::EstimatedRowCount() const {
  // The rest of a text of common length is laid out and counted; only a long one is estimated.
  if (FLaidEnd != kLaidAll && Length() - FLaidEnd <= kCountedText) LayAll();
  if (FLaidEnd == kLaidAll) return int(FRows.size());
  const int laid = std::max<int>(1, int(FRows.size()));
  const double perRow = std::max(1.0, double(FLaidEnd) / laid);
  return int(FRows.size()) + std::max(1, int((Length() - FLaidEnd) / perRow + 0.5));
}

int TEditText::LayLines(int lineStart, int stopAt, std::vector<TRow>& rows, std::vector<std::vector<int>>& rowWidths) const {
  const int wrap = FMultiLine ? FWrapWidth : 0;
  const int n = Length();
  std::vector<int> widths;
  while (true) {
    // One logical line: [lineStart, lineEnd), then a break of breakLen.
    int lineEnd = lineStart, breakLen = 0;
    if (FMultiLine)
      while (lineEnd < n && !IsBreakAt(lineEnd, &breakLen)) ++lineEnd;
    else
      lineEnd = n;
    const std::u32string_view line(FText.data() + lineStart, size_t(lineEnd - lineStart));
    widths.clear();
    if (FMeasure && !line.empty()) FMeasure(line, widths);
    widths.resize(line.size(), 0);
    auto W = [&](int i) { return i <= 0 ? 0 : widths[size_t(i) - 1]; };  // width of the first i
    int rowStart = 0;  // relative to lineStart
    const int len = int(line.size());
    do {
      int rowEnd = len;
      if (wrap > 0 && W(len) - W(rowStart) > wrap) {
        // The longest prefix that fits, at least one code point.
        int fit = rowStart + 1;
        while (fit < len && W(fit + 1) - W(rowStart) <= wrap) ++fit;
        // Break after the last space within it; the spaces after it stay on this row.
        int brk = -1;
        for (int i = fit; i > rowStart; --i)
          if (IsSpace(line[size_t(i) - 1]) && (i == len || !IsSpace(line[size_t(i)]))) {
            brk = i;
            break;
          }
        if (brk < 0 && fit < len && IsSpace(line[size_t(fit)])) {
          brk = fit;
          while (brk < len && IsSpace(line[size_t(brk)])) ++brk;
        }
        rowEnd = brk > rowStart ? brk : fit;
        if (rowEnd < len && IsSpace(line[size_t(rowEnd)]))
          while (rowEnd < len && IsSpace(line[size_t(rowEnd)])) ++rowEnd;
      }
      TRow row;
      row.start = lineStart + rowStart;
      row.end = lineStart + rowEnd;
      row.next = row.end;
      row.width = W(rowEnd) - W(rowStart);
      std::vector<int> rw;
      rw.reserve(size_t(rowEnd - rowStart));
      for (int i = rowStart + 1; i <= rowEnd; ++i) rw.push_back(W(i) - W(rowStart));
      rows.push_back(row);
      rowWidths.push_back(std::move(rw));
      rowStart = rowEnd;
    } while (rowStart < len);
    if (lineEnd >= n || breakLen == 0) return kLaidAll;
    rows.back().next = lineEnd + breakLen;
    lineStart = lineEnd + breakLen;
    if (lineStart >= stopAt) return lineStart;
  }
}

int TEditText::RowOf(int pos) const {
  pos = Snap(pos);
  LayUntil(pos, 0);
  if (FRows.empty()) return 0;
  // The last row starting at or before pos; a row ending in a break owns its end.
  int lo = 0, hi = int(FRows.size()) - 1;
  while (lo < hi) {
    const int mid = (lo + hi + 1) / 2;
    if (FRows[size_t(mid)].start <= pos) lo = mid;
    else hi = mid - 1;
  }
  return lo;
}

int TEditText::XOf(int pos) const {
  const int row = RowOf(pos);
  if (FRows.empty()) return 0;
  const TRow& r = FRows[size_t(row)];
  const int i = std::clamp(pos, r.start, r.end) - r.start;
  return i == 0 ? 0 : FRowWidths[size_t(row)][size_t(i) - 1];
}

int TEditText::PositionAt(int row, int x) const {
  // The row asked for and the one after it (which tells whether this one wraps).
  LayUntil(-1, std::max(0, row) + 2);
  if (FRows.empty()) return 0;
  row = std::clamp(row, 0, int(FRows.size()) - 1);
  const TRow& r = FRows[size_t(row)];
  const std::vector<int>& w = FRowWidths[size_t(row)];
  int last = r.end;
  // A wrapped row's end is the next row's start: stay on this row.
  if (r.next == r.end && row + 1 < int(FRows.size()) && last > r.start) last = r.end - 1;
  // The first character whose middle lies after x (the middles grow along the row).
  int lo = 0, hi = last - r.start;
  while (lo < hi) {
    const int i = (lo + hi) / 2;
    const int prev = i == 0 ? 0 : w[size_t(i) - 1];
    if (x < (prev + w[size_t(i)] + 1) / 2) hi = i;
    else lo = i + 1;
  }
  return r.start + lo;
}

int TEditText::PositionUnder(int row, int x) const {
  LayUntil(-1, std::max(0, row) + 1);
  if (FRows.empty()) return 0;
  row = std::clamp(row, 0, int(FRows.size()) - 1);
  const TRow& r = FRows[size_t(row)];
  const std::vector<int>& w = FRowWidths[size_t(row)];
  // The characters whose right edge lies at or before x.
  const int before = int(std::upper_bound(w.begin(), w.end(), x) - w.begin());
  return r.start + std::min(before, r.end - r.start);
}

int TEditText::MaxRowWidth() const {
  int m = 0;
  for (const TRow& r : FRows) m = std::max(m, r.width);
  return m;
}
