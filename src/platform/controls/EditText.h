#pragma once
// The text model of the edit control: the text in code points, the selection as anchor and
// caret, editing with the limit and case rules, a one-step undo (a second undo redoes, as
// users of the classic edit control know it), and the layout of the text in rows (line
// breaks and word wrap).
//
// Positions count code points from 0 to Length(). In multi-line text a line break is "\r\n"
// or a lone "\n"; a position never falls between the "\r" and "\n" of a pair. Text inserted
// into single-line text is cut at its first break (text set as a whole is kept as it is).
//
// The model knows nothing of windows or drawing; its layout measures through a callback.

#include <functional>
#include <string>
#include <string_view>
#include <vector>

// UTF-8 <-> code points (invalid sequences become U+FFFD).
std::u32string EditUtf8ToUtf32(std::string_view s);
std::string EditUtf32ToUtf8(std::u32string_view s);
// The bytes EditUtf32ToUtf8 makes of s, counted without making them.
size_t EditUtf8Length(std::u32string_view s);
// EditUtf32ToUtf8 of s written straight into a buffer of size bytes: at most size - 1 bytes,
// never part of a character, then a terminating NUL. Answers the bytes written (0 without room).
int EditUtf32ToUtf8Buffer(std::u32string_view s, char* buffer, int size);

enum class TEditCase { Normal, Upper, Lower };

class TEditText {
public:
  // Widths of every prefix of a run of text: widths[i] = the extent of the first i + 1 code
  // points. The run holds no line break.
  using TMeasure = std::function<void(std::u32string_view run, std::vector<int>& widths)>;

  struct TRow {
    int start = 0;  // first position of the row
    int end = 0;    // end of its text (before a line break)
    int next = 0;   // start of the next row (after the break); == end without one
    int width = 0;  // pixels
  };

  explicit TEditText(bool multiLine = false);

  // ---- Options ----------------------------------------------------------------------------
  bool MultiLine() const { return FMultiLine; }
  void SetMultiLine(bool value);
  // Code points the text may hold through editing (setting the text ignores it).
  int Limit() const { return FLimit; }
  void SetLimit(int value);
  TEditCase CaseMode() const { return FCase; }
  void SetCaseMode(TEditCase value) { FCase = value; }

  // ---- Text and selection -----------------------------------------------------------------
  const std::u32string& Text() const { return FText; }
  std::string TextUtf8() const { return EditUtf32ToUtf8(FText); }
  size_t TextUtf8Length() const { return EditUtf8Length(FText); }
  int Length() const { return int(FText.size()); }
  // Replaces the whole text; caret to 0, undo emptied. True when the text changed.
  bool SetText(std::u32string text);
  bool SetText(std::string_view utf8) { return SetText(EditUtf8ToUtf32(utf8)); }

  int Anchor() const { return FAnchor; }
  int Caret() const { return FCaret; }
  int SelStart() const { return FAnchor < FCaret ? FAnchor : FCaret; }
  int SelEnd() const { return FAnchor < FCaret ? FCaret : FAnchor; }
  bool HasSelection() const { return FAnchor != FCaret; }
  std::u32string SelText() const { return FText.substr(size_t(SelStart()), size_t(SelEnd() - SelStart())); }
  // Clamped to the text and kept off the middle of a "\r\n".
  void SetSelection(int anchor, int caret);
  // Moves the caret; with extend the anchor stays.
  void MoveCaret(int pos, bool extend);
  void SelectAll() { SetSelection(0, Length()); }

  // ---- Editing ----------------------------------------------------------------------------
  // Result of an edit: whether the text changed and whether the limit cut the insertion.
  struct TEditResult {
    bool changed = false;
    bool truncated = false;
  };
  // Replaces the selection by text: case conversion, single-line cut, then cut to the limit
  // (never inside a "\r\n"). The caret ends after the insertion. typing merges consecutive
  // typed characters into one undo step.
  TEditResult ReplaceSelection(std::u32string text, bool canUndo = true, bool typing = false);
  TEditResult ReplaceSelection(std::string_view utf8, bool canUndo = true) {
    return ReplaceSelection(EditUtf8ToUtf32(utf8), canUndo);
  }
  // Backspace / Delete: the selection, else the code point (a whole "\r\n") or word before /
  // after the caret.
  bool DeleteBackward(bool word);
  bool DeleteForward(bool word);

  bool CanUndo() const { return FUndo.valid; }
  // Swaps the text and selection with the undo step (so undoing twice redoes).
  bool Undo();
  void EmptyUndo() { FUndo = {}; FTyping = false; }
  bool Modified() const { return FModified; }
  void SetModified(bool value) { FModified = value; }

  // ---- Positions --------------------------------------------------------------------------
  int PrevPosition(int pos) const;   // one code point (or "\r\n") back
  int NextPosition(int pos) const;
  int PrevWordStart(int pos) const;  // Ctrl+Left
  int NextWordStart(int pos) const;  // Ctrl+Right
  // The word (or run of spaces / punctuation) around pos: [start, end).
  void WordAt(int pos, int& start, int& end) const;

  // ---- Layout -----------------------------------------------------------------------------
  // Lays the text out in rows: at every line break, and with wrapWidth > 0 (multi-line only)
  // at word boundaries so that rows fit the width (a word wider than the width is broken).
  // The rows are made as they are asked for, whole logical lines from the start of the text on:
  // a long text costs the rows up to the one asked for, not its length.
  void Layout(const TMeasure& measure, int wrapWidth);
  // Every row: lays out the whole text.
  const std::vector<TRow>& Rows() const;
  int RowCount() const;
  // A row that exists (row < RowCountUpTo(row + 1)).
  const TRow& Row(int row) const;
  // The number of rows, counted no further than limit: lays out no more than limit rows.
  int RowCountUpTo(int limit) const;
  // The row count for a scroll bar: exact for a text whose rest is short enough to lay out
  // (kCountedText code points); past that, the rows so far and the rest at their average length.
  int EstimatedRowCount() const;
  // The row holding pos (a position at a wrap point belongs to the row it starts).
  int RowOf(int pos) const;
  // x of pos within its row (pixels from the row start).
  int XOf(int pos) const;
  // The position in row nearest to x.
  int PositionAt(int row, int x) const;
  // The position in row of the character x falls on (its start); the row's end past it.
  int PositionUnder(int row, int x) const;
  // The widest row laid out so far.
  int MaxRowWidth() const;

private:
  struct TUndo {
    bool valid = false;
    std::u32string text;
    int anchor = 0, caret = 0;
  };

  bool FMultiLine;
  int FLimit;
  TEditCase FCase = TEditCase::Normal;
  std::u32string FText;
  int FAnchor = 0, FCaret = 0;
  TUndo FUndo;
  bool FTyping = false;  // the undo step holds the state before a run of typing
  bool FModified = false;
  // The rows laid out so far (whole logical lines from the start) and their prefix widths.
  mutable std::vector<TRow> FRows;
  mutable std::vector<std::vector<int>> FRowWidths;
  // The first position of the first line not laid out yet; kLaidAll once the rows reach the end
  // of the text, and before any layout (no measure: no rows).
  static constexpr int kLaidAll = 0x7FFFFFFF;
  static constexpr int kCountedText = 65536;
  mutable int FLaidEnd = kLaidAll;
  TMeasure FMeasure;
  int FWrapWidth = 0;

  int Snap(int pos) const;
  void SaveUndo();
  std::u32string Prepare(std::u32string text) const;
  void ReplaceRange(int start, int end, const std::u32string& with);
  bool IsBreakAt(int pos, int* length) const;
  // Lays out the logical lines from lineStart (a line's first position) on, until the text
  // ends (answers kLaidAll) or the next line would start at or after stopAt (answers its start).
  int LayLines(int lineStart, int stopAt, std::vector<TRow>& rows, std::vector<std::vector<int>>& rowWidths) const;
  // Lays out further until the line holding pos is laid out and there are at least rows rows
  // (or the text ends).
  void LayUntil(int pos, int rows) const;
  void LayAll() const { LayUntil(kLaidAll - 1, kLaidAll); }
};
