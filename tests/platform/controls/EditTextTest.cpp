#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "platform/controls/EditText.h"

namespace {

// Every code point 10 pixels wide.
void Fixed(std::u32string_view run, std::vector<int>& widths) {
  widths.clear();
  for (size_t i = 0; i < run.size(); ++i) widths.push_back(int(i + 1) * 10);
}

std::string S(const TEditText& t) { return t.TextUtf8(); }

}  // namespace

TEST(EditText, Utf8RoundTripAndInvalidBytes) {
  EXPECT_EQ(EditUtf8ToUtf32("a\xC3\xA9\xE2\x82\xAC\xF0\x9F\x98\x80"), (std::u32string{U'a', 0xE9, 0x20AC, 0x1F600}));
  EXPECT_EQ(EditUtf32ToUtf8(EditUtf8ToUtf32("a\xC3\xA9\xE2\x82\xAC\xF0\x9F\x98\x80")),
            "a\xC3\xA9\xE2\x82\xAC\xF0\x9F\x98\x80");
  EXPECT_EQ(EditUtf8ToUtf32("\xC3"), std::u32string(1, 0xFFFD));
  EXPECT_EQ(EditUtf8ToUtf32("\xC0\xAF"), (std::u32string{0xFFFD, 0xFFFD}));  // overlong
  EXPECT_EQ(EditUtf8ToUtf32("\xED\xA0\x80x").back(), U'x');                  // surrogate
}

// The length and the buffer copy agree with the full conversion, invalid code points included,
// and a short buffer ends before a character that does not fit whole.
TEST(EditText, Utf8LengthAndBufferCopy) {
  const std::u32string text{U'a', 0xE9, 0x20AC, 0x1F600, 0xD800, 0x110000, U'z'};
  const std::string full = EditUtf32ToUtf8(text);
  EXPECT_EQ(EditUtf8Length(text), full.size());
  EXPECT_EQ(EditUtf8Length(U""), 0u);
  struct Case {
    int Size;
    size_t Written;
  } cases[] = {{0, 0}, {1, 0}, {2, 1}, {3, 1}, {4, 3}, {6, 3}, {7, 6}, {10, 6}, {11, 10}, {14, 13}, {17, 16},
               {18, 17}, {100, 17}};
  for (const Case& c : cases) {
    std::string buffer(size_t(std::max(c.Size, 1)), '#');
    const int n = EditUtf32ToUtf8Buffer(text, c.Size ? buffer.data() : nullptr, c.Size);
    EXPECT_EQ(size_t(n), c.Written) << c.Size;
    if (c.Size > 0) {
      EXPECT_EQ(std::string(buffer.data(), size_t(n)), full.substr(0, c.Written)) << c.Size;
      EXPECT_EQ(buffer[size_t(n)], '\0') << c.Size;
    }
  }
}

TEST(EditText, ReplaceSelectionCountsCodePointsAndKeepsTheLimit) {
  TEditText t;
  t.SetText("h\xC3\xA9llo");
  EXPECT_EQ(t.Length(), 5);
  t.SetSelection(1, 2);
  EXPECT_EQ(EditUtf32ToUtf8(t.SelText()), "\xC3\xA9");
  t.SetLimit(7);
  // 5 - 1 selected + 4 typed = 8 > 7: cut to fit.
  auto r = t.ReplaceSelection("WXYZ");
  EXPECT_TRUE(r.changed);
  EXPECT_TRUE(r.truncated);
  EXPECT_EQ(S(t), "hWXYllo");
  EXPECT_EQ(t.Caret(), 4);
  EXPECT_EQ(t.Anchor(), 4);
  // Full: nothing more goes in, nothing changes.
  r = t.ReplaceSelection("Q");
  EXPECT_FALSE(r.changed);
  EXPECT_TRUE(r.truncated);
  EXPECT_EQ(S(t), "hWXYllo");
  // Setting the text ignores the limit.
  t.SetText("0123456789");
  EXPECT_EQ(t.Length(), 10);
}

TEST(EditText, SingleLineCutsAtTheFirstBreakAndCaseConverts) {
  TEditText t;
  t.ReplaceSelection("first\r\nsecond");
  EXPECT_EQ(S(t), "first");
  t.SetCaseMode(TEditCase::Upper);
  t.ReplaceSelection(" \xC3\xA9t\xC3\xA9");
  EXPECT_EQ(S(t), "first \xC3\x89T\xC3\x89");
  t.SetCaseMode(TEditCase::Lower);
  t.SelectAll();
  t.ReplaceSelection("MiXeD");
  EXPECT_EQ(S(t), "mixed");
}

TEST(EditText, LineBreakPairsAreOnePosition) {
  TEditText t(true);
  t.SetText("ab\r\ncd");
  t.SetSelection(3, 3);  // between \r and \n: snapped before the pair
  EXPECT_EQ(t.Caret(), 2);
  EXPECT_EQ(t.NextPosition(2), 4);
  EXPECT_EQ(t.PrevPosition(4), 2);
  t.MoveCaret(4, false);
  EXPECT_TRUE(t.DeleteBackward(false));
  EXPECT_EQ(S(t), "abcd");
  // A limit never keeps half of a pair.
  t.SetText("");
  t.SetLimit(3);
  t.ReplaceSelection("ab\r\ncd");
  EXPECT_EQ(S(t), "ab");
}

TEST(EditText, UndoMergesTypingAndASecondUndoRedoes) {
  TEditText t;
  t.SetText("x");
  t.MoveCaret(1, false);
  for (char32_t c : U"abc") {
    if (c) t.ReplaceSelection(std::u32string(1, c), true, true);
  }
  EXPECT_EQ(S(t), "xabc");
  ASSERT_TRUE(t.CanUndo());
  t.Undo();
  EXPECT_EQ(S(t), "x");
  t.Undo();
  EXPECT_EQ(S(t), "xabc");
  // Moving the caret ends the typing run.
  t.MoveCaret(0, false);
  t.ReplaceSelection(U"1", true, true);
  t.ReplaceSelection(U"2", true, true);
  t.Undo();
  EXPECT_EQ(S(t), "xabc");
  // A replacement without undo empties it.
  t.ReplaceSelection("q", false);
  EXPECT_FALSE(t.CanUndo());
}

TEST(EditText, WordMovesAndWordAt) {
  TEditText t;
  t.SetText("one two,three  four");
  EXPECT_EQ(t.NextWordStart(0), 4);
  EXPECT_EQ(t.NextWordStart(4), 7);  // stops at the comma
  EXPECT_EQ(t.NextWordStart(7), 8);
  EXPECT_EQ(t.NextWordStart(8), 15);
  EXPECT_EQ(t.PrevWordStart(19), 15);
  EXPECT_EQ(t.PrevWordStart(15), 8);
  EXPECT_EQ(t.PrevWordStart(4), 0);
  int s = 0, e = 0;
  t.WordAt(9, s, e);
  EXPECT_EQ(s, 8);
  EXPECT_EQ(e, 15);
  t.MoveCaret(19, false);
  EXPECT_TRUE(t.DeleteBackward(true));
  EXPECT_EQ(S(t), "one two,three  ");
}

TEST(EditText, WordWrapReflowsWithTheWidth) {
  TEditText t(true);
  t.SetText("alpha beta gamma\r\ndelta");
  t.Layout(Fixed, 110);  // 11 characters
  ASSERT_EQ(t.RowCount(), 3);
  EXPECT_EQ(t.Rows()[0].start, 0);
  EXPECT_EQ(t.Rows()[0].end, 11);  // "alpha beta " (the space stays on the row)
  EXPECT_EQ(t.Rows()[1].start, 11);
  EXPECT_EQ(t.Rows()[1].end, 16);
  EXPECT_EQ(t.Rows()[1].next, 18);
  EXPECT_EQ(t.Rows()[2].start, 18);
  EXPECT_EQ(t.RowOf(11), 1);  // a wrap point belongs to the row it starts
  EXPECT_EQ(t.RowOf(16), 1);
  EXPECT_EQ(t.XOf(13), 20);
  EXPECT_EQ(t.PositionAt(1, 24), 13);
  EXPECT_EQ(t.PositionAt(1, 26), 14);
  EXPECT_EQ(t.PositionAt(0, 500), 10);  // stays before the wrap point

  t.Layout(Fixed, 60);
  EXPECT_EQ(t.RowCount(), 4);  // alpha / beta / gamma / delta
  t.Layout(Fixed, 0);          // no wrapping
  EXPECT_EQ(t.RowCount(), 2);
  EXPECT_EQ(t.MaxRowWidth(), 160);
  // A word longer than the width is broken.
  t.SetText("abcdefghij");
  t.Layout(Fixed, 40);
  EXPECT_EQ(t.RowCount(), 3);
  // Edits keep the layout current.
  t.SetSelection(10, 10);
  t.ReplaceSelection("\r\nx");
  EXPECT_EQ(t.RowCount(), 4);
}

// Edits lay out only the lines they touch: the rows must be those of a full layout.
TEST(EditText, EditsKeepTheLayoutOfAFullPass) {
  const char* pieces[] = {"a", " ", "bc de", "\r\n", "\n", "\r", "fghijklmno pq", "", "\r\n\r\n"};
  for (int wrap : {0, 40}) {
    TEditText t(true);
    t.SetText("one two\r\nthree\nfour five six");
    t.Layout(Fixed, wrap);
    unsigned seed = 12345;
    auto next = [&](unsigned n) {
      seed = seed * 1103515245u + 12345u;
      return (seed >> 16) % n;
    };
    for (int step = 0; step < 400; ++step) {
      const int len = t.Length();
      const int a = int(next(unsigned(len + 1))), b = std::min(len, a + int(next(4)));
      t.SetSelection(a, b);
      t.ReplaceSelection(pieces[next(std::size(pieces))]);
      TEditText full(true);
      full.SetText(S(t));
      full.Layout(Fixed, wrap);
      ASSERT_EQ(t.RowCount(), full.RowCount()) << "step " << step << " wrap " << wrap;
      for (int r = 0; r < t.RowCount(); ++r) {
        ASSERT_EQ(t.Rows()[size_t(r)].start, full.Rows()[size_t(r)].start) << step;
        ASSERT_EQ(t.Rows()[size_t(r)].end, full.Rows()[size_t(r)].end) << step;
        ASSERT_EQ(t.Rows()[size_t(r)].next, full.Rows()[size_t(r)].next) << step;
        ASSERT_EQ(t.Rows()[size_t(r)].width, full.Rows()[size_t(r)].width) << step;
      }
      ASSERT_EQ(t.XOf(t.Length()), full.XOf(full.Length())) << step;
    }
  }
}

// Edits on a text laid out only in part (the rows up to a position asked for, or none) keep the
// rows of a full pass, and the part not laid out yet follows when it is asked for.
TEST(EditText, EditsOnAPartLaidOutTextKeepTheLayoutOfAFullPass) {
  const char* pieces[] = {"a", " ", "bc de", "\r\n", "\n", "\r", "fghijklmno pq", "", "\r\n\r\n"};
  for (int wrap : {0, 40}) {
    TEditText t(true);
    std::string start;
    for (int i = 0; i < 30; ++i) start += "line " + std::to_string(i) + (i % 3 ? " with more words\r\n" : "\n");
    t.SetText(start);
    unsigned seed = 777;
    auto next = [&](unsigned n) {
      seed = seed * 1103515245u + 12345u;
      return (seed >> 16) % n;
    };
    for (int step = 0; step < 300; ++step) {
      t.Layout(Fixed, wrap);
      const int len = t.Length();
      // Laid out up to somewhere (or not at all), before or after the edit's place.
      if (next(4) != 0) t.RowOf(int(next(unsigned(len + 1))));
      const int a = int(next(unsigned(len + 1))), b = std::min(len, a + int(next(6)));
      t.SetSelection(a, b);
      t.ReplaceSelection(pieces[next(std::size(pieces))]);
      TEditText full(true);
      full.SetText(S(t));
      full.Layout(Fixed, wrap);
      ASSERT_EQ(t.RowCount(), full.RowCount()) << "step " << step << " wrap " << wrap;
      for (int r = 0; r < t.RowCount(); ++r) {
        ASSERT_EQ(t.Rows()[size_t(r)].start, full.Rows()[size_t(r)].start) << step;
        ASSERT_EQ(t.Rows()[size_t(r)].end, full.Rows()[size_t(r)].end) << step;
        ASSERT_EQ(t.Rows()[size_t(r)].next, full.Rows()[size_t(r)].next) << step;
        ASSERT_EQ(t.Rows()[size_t(r)].width, full.Rows()[size_t(r)].width) << step;
      }
    }
  }
}

// A long text is measured as far as its rows are asked for: the first rows measure their own
// lines, a row in the middle the lines up to it; the count for a scroll bar is an estimate until
// the whole text is laid out, then exact (a short text is counted exactly at once).
TEST(EditText, RowsAreLaidOutAsFarAsTheyAreAsked) {
  const int lines = 10000;
  std::string text;
  for (int i = 0; i < lines; ++i) text += "row " + std::to_string(10000 + i) + "\r\n";  // 9 characters a line
  TEditText t(true);
  t.SetText(text);
  int measured = 0;
  auto counting = [&](std::u32string_view run, std::vector<int>& widths) {
    measured += int(run.size());
    Fixed(run, widths);
  };
  t.Layout(counting, 0);
  EXPECT_EQ(measured, 0);
  EXPECT_EQ(t.RowCountUpTo(10), 10);
  EXPECT_EQ(measured, 10 * 9);
  EXPECT_EQ(t.Row(9).start, 9 * 11);
  EXPECT_EQ(t.RowOf(500 * 11 + 3), 500);
  EXPECT_EQ(measured, 501 * 9);
  EXPECT_EQ(t.XOf(500 * 11 + 3), 30);
  EXPECT_NEAR(t.EstimatedRowCount(), lines + 1, 100);  // and the empty row after the last break
  EXPECT_EQ(measured, 501 * 9);
  EXPECT_EQ(t.RowCountUpTo(20000), lines + 1);
  EXPECT_EQ(t.EstimatedRowCount(), lines + 1);
  EXPECT_EQ(measured, lines * 9);
  // Word wrap: the rows of the lines laid out so far only.
  measured = 0;
  t.Layout(counting, 40);
  EXPECT_EQ(t.RowCountUpTo(4), 4);  // "row " / "1000" / "0" of the first line, "row " of the next
  EXPECT_EQ(measured, 2 * 9);
  EXPECT_EQ(t.RowCount(), 3 * lines + 1);
  // A short text is counted exactly for its scroll bar.
  t.SetText("one\r\ntwo\r\nthree");
  t.Layout(counting, 0);
  EXPECT_EQ(t.RowCountUpTo(1), 1);
  EXPECT_EQ(t.EstimatedRowCount(), 3);
}

// The character under an x of a row: its start; before the row the row's start, past it the end.
TEST(EditText, PositionUnderAnX) {
  TEditText t(true);
  t.SetText("abcdef\r\nxy");
  t.Layout(Fixed, 0);
  const struct {
    int Row, X, Position;
  } cases[] = {{0, -5, 0}, {0, 0, 0}, {0, 9, 0}, {0, 10, 1}, {0, 59, 5}, {0, 60, 6}, {0, 500, 6}, {1, 15, 9}, {1, 99, 10}};
  for (const auto& c : cases) EXPECT_EQ(t.PositionUnder(c.Row, c.X), c.Position) << c.Row << " " << c.X;
}
