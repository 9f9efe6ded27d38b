#include <gtest/gtest.h>

#include <filesystem>
#include <optional>

#include "platform/gdi/Gdi.h"
#include "platform/gdi/GdiTestUtil.h"
#include "platform/gdi/Text.h"
#include "platform/rtl/SysUtils.h"
#include "ui/editors/cxEditTextUtils.h"

namespace {

const char* kMonoFont = "/usr/share/fonts/truetype/dejavu/DejaVuSansMono.ttf";
constexpr COLORREF kWhite = RGB(255, 255, 255);
constexpr COLORREF kRed = RGB(255, 0, 0);
constexpr COLORREF kBlue = RGB(0, 0, 255);

// Two white 32-bit canvases with the fixed monospaced test font (no antialiasing), black text:
// one for the engine, one for the reference drawn by hand.
class TextRowsTest : public ::testing::Test {
protected:
  static constexpr int W = 200, H = 160;

  void SetUp() override {
    if (!std::filesystem::exists(kMonoFont)) GTEST_SKIP() << "test font missing: " << kMonoFont;
    SetTextFontFileOverride(kMonoFont);
    LOGFONT lf;
    lf.lfHeight = -16;
    lf.lfQuality = NONANTIALIASED_QUALITY;
    SetLogFontFaceName(lf, "Courier New");
    FFont = CreateFontIndirect(&lf);
    ASSERT_NE(FFont, nullptr);
    for (TCanvasWithFont* c : {&FA, &FB}) {
      c->old2 = SelectObject(c->dc, FFont);
      SetTextColor(c->dc, RGB(0, 0, 0));
      SetBkMode(c->dc, TRANSPARENT);
    }
    SIZE size;
    GetTextExtentPoint32(FA.dc, "a", &size);
    CW = size.cx;
    TEXTMETRIC tm;
    GetTextMetrics(FA.dc, &tm);
    RH = tm.tmHeight;
    ASSERT_GT(CW, 0);
    SIZE wide;
    GetTextExtentPoint32(FA.dc, "MMMMiiii", &wide);
    ASSERT_EQ(wide.cx, 8 * CW) << "the test font is monospaced";
  }
  void TearDown() override {
    if (!FFont) return;
    for (TCanvasWithFont* c : {&FA, &FB}) SelectObject(c->dc, c->old2);
    DeleteObject(FFont);
    SetTextFontFileOverride("");
  }

  struct TCanvasWithFont : TestCanvas {
    using TestCanvas::TestCanvas;
    HGDIOBJ old2 = nullptr;
  };

  // The rows of a text laid out in a rectangle of `cols` characters by `rows` rows.
  std::vector<String> Rows(const String& text, Integer flags, double cols, double rows, Integer maxRows = 0,
                           TcxTextRows* out = nullptr) {
    TcxTextLayoutParams params;
    PrepareTextParams(FA.dc, flags, params);
    RECT r{10, 10, 10 + int(cols * CW), 10 + int(rows * RH)};
    TcxTextRows list;
    Integer count = 0;
    MakeTextRows(FA.dc, text, r, maxRows, count, list, params);
    std::vector<String> result;
    for (Integer i = 0; i < count; ++i) result.emplace_back(list[i].View());
    if (out) *out = list;
    return result;
  }
  RECT Cells(int left, int top, double cols, double rows) const {
    return RECT{left, top, left + int(cols * CW), top + int(rows * RH)};
  }
  bool SamePixels() const { return FA.Art() == FB.Art(); }

  TCanvasWithFont FA{W, H}, FB{W, H};
  HFONT FFont = nullptr;
  int CW = 0, RH = 0;
};

using Strings = std::vector<String>;

TEST_F(TextRowsTest, BreaksTextsIntoRows) {
  const Integer wrap = cxtlWordBreak;
  struct Case {
    const char* Text;
    Integer Flags;
    double Cols;
    Strings Expected;
  } cases[] = {
      {"aaa bbb ccc", wrap, 8, {"aaa bbb ", "ccc"}},
      {"a b", wrap, 2.5, {"a ", "b"}},                            // the blank stays on the row
      {"abcdefghij kl", wrap, 4, {"abcdefghij ", "kl"}},          // a long word stays whole
      {"abcdefghij", wrap | cxtlCharBreak, 4, {"abcd", "efgh", "ij"}},
      {"ab\r\ncd\ref\ngh\r\n\r\nij", 0, 20, {"ab", "cd", "ef", "gh", "", "ij"}},
      {"ab  \n  cd", 0, 20, {"ab  ", "  cd"}},
      {"ab cd", 0, 2, {"ab cd"}},                                 // no wrapping: nothing measured
      {"abcdefgh", cxtlSingleLine, 4, {"abcde"}},                 // the first character past the width stays
      {"ab\ncd", cxtlSingleLine, 20, {"ab\ncd"}},
      {"ab\r\n", 0, 20, {"ab"}},
      {"x  \t\tyy", wrap | cxtlExpandTabs, 9, {"x  \t\t", "yy"}},  // the overflowing tab ends the row
  };
  for (const Case& c : cases) EXPECT_EQ(Rows(c.Text, c.Flags, c.Cols, 20), c.Expected) << c.Text;
}

TEST_F(TextRowsTest, JustifiedRowsAndTheirBreaks) {
  TcxTextRows rows;
  EXPECT_EQ(Rows("aa bb cc dd\nee ff", cxtlJustify, 6, 20, 0, &rows), (Strings{"aa bb", "cc dd", "ee ff"}));
  EXPECT_EQ(rows[0].BreakCount, 1);
  EXPECT_EQ(rows[1].BreakCount, 0) << "last row of a paragraph";
  EXPECT_EQ(rows[2].BreakCount, 0) << "last row of the text";
  EXPECT_EQ(Rows("aa bb cc dd\nee ff", cxtlDistribute, 6, 20, 0, &rows), (Strings{"aa bb", "cc dd", "ee ff"}));
  EXPECT_EQ(rows[1].BreakCount, 1);
  EXPECT_EQ(rows[2].BreakCount, 1);

  // Pixels: the first row is stretched to both edges, the paragraph's last row is not.
  RECT r = Cells(10, 10, 7, 5);
  DrawTextInRect(FA.dc, "aa bb cc dd\nee ff", r, cxtlJustify);
  TextOut(FB.dc, r.left, r.top, "aa");
  TextOut(FB.dc, r.right - 2 * CW, r.top, "bb");
  TextOut(FB.dc, r.left, r.top + RH, "cc dd");
  TextOut(FB.dc, r.left, r.top + 2 * RH, "ee ff");
  EXPECT_TRUE(SamePixels()) << FA.Art() << "\n" << FB.Art();
}

TEST_F(TextRowsTest, LastRowRulesAndEndEllipsis) {
  // Top alignment: the row that passes the height is the last and keeps the rest of the text.
  TcxTextRows rows;
  const Integer flags = cxtlWordBreak | cxtlEndEllipsis;
  EXPECT_EQ(Rows("aaaa bbbb cccc", flags, 6, 1.5, 0, &rows), (Strings{"aaaa ", "bbbb cc"}));
  EXPECT_EQ(Rows("aaaa bbbb cccc", flags | cxtlWholeRowsOnly, 6, 1.5), (Strings{"aaaa "}));
  EXPECT_EQ(Rows("aaaa bbbb cccc", cxtlWordBreak | cxtlVCenter, 6, 1.5), (Strings{"aaaa ", "bbbb ", "cccc"}));
  EXPECT_EQ(Rows("aaaa bbbb cccc", cxtlWordBreak | cxtlVCenter, 6, 1.5, 2), (Strings{"aaaa ", "bbbb "}));

  RECT r = Cells(10, 10, 6, 1.5);
  DrawTextInRect(FA.dc, "aaaa bbbb cccc", r, flags);
  TextOut(FB.dc, r.left, r.top, "aaaa");
  HRGN clip = CreateRectRgn(r.left, r.top, r.right, r.bottom);
  SelectClipRgn(FB.dc, clip);
  TextOut(FB.dc, r.left, r.top + RH, "bbb...");
  SelectClipRgn(FB.dc, nullptr);
  DeleteObject(clip);
  EXPECT_TRUE(SamePixels()) << FA.Art() << "\n" << FB.Art();
}

TEST_F(TextRowsTest, RowLimits) {
  const String text = "aa\nbb\ncc\ndd\nee";
  // Vertically centred, whole rows, a limit of 2: the second row ends in "..." although it fits.
  RECT r = Cells(10, 10, 8, 6);
  const Integer centred = cxtlVCenter | cxtlEndEllipsis | cxtlWholeRowsOnly;
  EXPECT_EQ(DrawTextInRect(FA.dc, text, r, centred, 0, 0, 0, 0, 2), 2 * RH + (r.bottom - r.top - 2 * RH) / 2);
  const int top = r.top + (r.bottom - r.top - 2 * RH) / 2;
  TextOut(FB.dc, r.left, top, "aa");
  TextOut(FB.dc, r.left, top + RH, "bb...");
  EXPECT_TRUE(SamePixels()) << FA.Art() << "\n" << FB.Art();

  // Top aligned: laid out to the height, then cut to 2 rows; no ellipsis for a row that fits.
  FA.Fill(kWhite);
  FB.Fill(kWhite);
  EXPECT_EQ(DrawTextInRect(FA.dc, text, r, cxtlEndEllipsis | cxtlWholeRowsOnly, 0, 0, 0, 0, 2), 2 * RH);
  TextOut(FB.dc, r.left, r.top, "aa");
  TextOut(FB.dc, r.left, r.top + RH, "bb");
  EXPECT_TRUE(SamePixels()) << FA.Art() << "\n" << FB.Art();

  RECT count = r;
  EXPECT_EQ(DrawTextInRect(FA.dc, text, count, cxtlCalcRowCount), 5);
  EXPECT_EQ(DrawTextInRect(FA.dc, text, count, cxtlCalcRowCount, 0, 0, 0, 0, 3), 3);
}

TEST_F(TextRowsTest, EllipsisKeepsTheAlignmentOfItsRow) {
  // One row of a two-row text, centred: the row and its "..." are centred together.
  RECT r = Cells(10, 10, 9, 1);
  DrawTextInRect(FA.dc, "ab\ncd", r, cxtlHCenter | cxtlVCenter | cxtlEndEllipsis | cxtlWholeRowsOnly, 0, 0, 0, 0, 1);
  TextOut(FB.dc, r.left + 2 * CW, r.top, "ab...");
  EXPECT_TRUE(SamePixels()) << FA.Art() << "\n" << FB.Art();

  // A cut right-aligned row fills the rectangle as a left-aligned one does.
  FA.Fill(kWhite);
  FB.Fill(kWhite);
  RECT a = Cells(10, 10, 6, 1), b = a;
  DrawTextInRect(FA.dc, "abcdefghij", a, cxtlRight | cxtlSingleLine | cxtlEndEllipsis);
  DrawTextInRect(FB.dc, "abcdefghij", b, cxtlSingleLine | cxtlEndEllipsis);
  EXPECT_TRUE(SamePixels()) << FA.Art() << "\n" << FB.Art();
  FB.Fill(kWhite);
  TextOut(FB.dc, a.left, a.top, "abc...");
  EXPECT_TRUE(SamePixels()) << FA.Art() << "\n" << FB.Art();
}

TEST_F(TextRowsTest, VerticalPlacement) {
  TcxTextLayoutParams params;
  PrepareTextParams(FA.dc, cxtlVJustify, params);
  RECT r{0, 10, 100, 10 + 5 * RH + 3};
  TcxTextRows rows;
  Integer count = 0;
  MakeTextRows(FA.dc, "a\nb\nc", r, 0, count, rows, params);
  ASSERT_EQ(count, 3);
  PlaceTextRows(FA.dc, r, params, count, rows);
  EXPECT_EQ(rows[0].Y, r.top);
  EXPECT_EQ(rows[2].Y + RH, r.bottom) << "the last row meets the bottom";
  EXPECT_EQ(rows[1].Y - rows[0].Y, rows[2].Y - rows[1].Y + 1) << "the odd pixel goes to the first gap";

  PrepareTextParams(FA.dc, cxtlBottom | cxtlRight, params);
  MakeTextRows(FA.dc, "a\nbb", r, 0, count, rows, params);
  PlaceTextRows(FA.dc, r, params, count, rows);
  EXPECT_EQ(rows[1].Y + RH, r.bottom);
  EXPECT_EQ(rows[0].X, r.right - CW);
  EXPECT_EQ(rows[1].X, r.right - 2 * CW);

  RECT small{0, 10, CW, 10 + RH};
  PrepareTextParams(FA.dc, cxtlVCenter | cxtlHCenter | cxtlKeepLeftInside | cxtlKeepTopInside, params);
  MakeTextRows(FA.dc, "aaaa\nb\nc", small, 0, count, rows, params);
  PlaceTextRows(FA.dc, small, params, count, rows);
  EXPECT_EQ(rows[0].X, 0);
  EXPECT_EQ(rows[0].Y, 10);
}

TEST_F(TextRowsTest, SelectionHighlight) {
  auto redColumns = [&](int y) {
    std::vector<int> xs;
    for (int x = 0; x < W; ++x)
      if (FA.At(x, y) == kRed) xs.push_back(x);
    return xs;
  };
  RECT r = Cells(10, 10, 10, 2);
  DrawTextInRect(FA.dc, "abcdef", r, 0, 2, 2, kRed, kBlue);
  auto xs = redColumns(r.top + 1);
  ASSERT_FALSE(xs.empty());
  EXPECT_EQ(xs.front(), r.left + 2 * CW);
  EXPECT_EQ(xs.back(), r.left + 4 * CW - 1);
  int blue = 0;
  for (int y = r.top; y < r.top + RH; ++y)
    for (int x = r.left; x < r.left + 6 * CW; ++x) blue += FA.At(x, y) == kBlue;
  EXPECT_GT(blue, 0) << "selected characters in the selection colour";

  FA.Fill(kWhite);
  DrawTextInRect(FA.dc, "abcdef", r, 0, 6, 3, kRed, kBlue);
  EXPECT_TRUE(redColumns(r.top + 1).empty()) << "a selection past the end";
  DrawTextInRect(FA.dc, "abcdef", r, 0, 4, 100, kRed, kBlue);
  xs = redColumns(r.top + 1);
  ASSERT_FALSE(xs.empty());
  EXPECT_EQ(xs.back(), r.left + 6 * CW - 1) << "cut at the end of the text";

  // A selection across a hard line break highlights both rows.
  FA.Fill(kWhite);
  DrawTextInRect(FA.dc, "abc\ndef", r, 0, 2, 3, kRed, kBlue);
  EXPECT_EQ(redColumns(r.top + 1).size(), size_t(CW));
  EXPECT_EQ(redColumns(r.top + RH + 1).size(), size_t(CW));
}

TEST_F(TextRowsTest, MeasuringAndEmptyRectangles) {
  RECT r = Cells(10, 10, 8, 5);
  EXPECT_EQ(DrawTextInRect(FA.dc, "aaa bbb ccc", r, cxtlWordBreak | cxtlCalcRect), 2 * RH);
  EXPECT_EQ(r.right - r.left, 8 * CW);
  EXPECT_EQ(r.bottom, 10 + 2 * RH);

  RECT indented = Cells(10, 10, 20, 5);
  DrawTextInRect(FA.dc, "abc", indented, cxtlSingleLine | cxtlCalcRect, 0, 0, 0, 0, 0, 4, 6);
  EXPECT_EQ(indented.left, 10);
  EXPECT_EQ(indented.right, 10 + 4 + 3 * CW + 6);

  RECT empty{10, 10, 10, 50};
  EXPECT_EQ(DrawTextInRect(FA.dc, "abc", empty, 0), 0);
  RECT flat{10, 10, 50, 10};
  EXPECT_EQ(DrawTextInRect(FA.dc, "abc", flat, 0), 0);
  RECT squeezed = Cells(10, 10, 2, 1);
  EXPECT_EQ(DrawTextInRect(FA.dc, "abc", squeezed, 0, 0, 0, 0, 0, 0, CW, CW), 0) << "the indents leave no room";
  EXPECT_EQ(DrawTextInRect(FA.dc, "", r, 0), 0);
  EXPECT_EQ(FA.Count(kWhite), W * H);

  TcxTextRows rows;
  Rows("a\nbbb\ncc", 0, 10, 5, 0, &rows);
  EXPECT_EQ(GetTextRowsMaxWidth(rows, 3), 3 * CW);
  EXPECT_EQ(GetTextRowsMaxWidth(rows, 1), CW);
  EXPECT_EQ(GetTextRowsMaxWidth(rows, 0), 0);
  EXPECT_EQ(MeasureTextExtent(FA.dc, "a\tb", true).cx, 8 * CW + CW);
}

TEST_F(TextRowsTest, ClipsLongRowsAndKeepsTheCallersClip) {
  RECT r = Cells(10, 10, 4, 1);
  DrawTextInRect(FA.dc, "abcdefghij", r, cxtlSingleLine);
  for (int y = 0; y < H; ++y)
    for (int x = r.right; x < W; ++x) ASSERT_EQ(FA.At(x, y), kWhite) << x << "," << y;
  FA.Fill(kWhite);
  DrawTextInRect(FA.dc, "abcdefghij", r, cxtlSingleLine | cxtlNoClip);
  bool inkRight = false;
  for (int y = r.top; y < r.bottom; ++y)
    for (int x = r.right; x < W; ++x) inkRight |= FA.At(x, y) != kWhite;
  EXPECT_TRUE(inkRight);

  HRGN outer = CreateRectRgn(0, 0, 30, H);
  SelectClipRgn(FA.dc, outer);
  DeleteObject(outer);
  FA.Fill(kWhite);
  DrawTextInRect(FA.dc, "abcdefghij", r, cxtlSingleLine | cxtlEndEllipsis, 0, 3, kRed, kBlue);
  HRGN after = CreateRectRgn(0, 0, 0, 0);
  ASSERT_EQ(GetClipRgn(FA.dc, after), 1);
  RECT box;
  GetRgnBox(after, &box);
  EXPECT_EQ(box, (RECT{0, 0, 30, H}));
  DeleteObject(after);
  SelectClipRgn(FA.dc, nullptr);
}

}  // namespace

namespace {

// Random texts, flags and rectangles: the layout always ends, every row is the piece of the
// text at its start index, rows follow each other, and drawing stays inside the sanitizers.
TEST_F(TextRowsTest, RandomTextsLayOutConsistently) {
  const char* const pieces[] = {"a", "bb", " ", "\t", "\r", "\n", "\r\n", "é", "ww"};
  const Integer flagSets[] = {0,
                              cxtlWordBreak,
                              cxtlWordBreak | cxtlCharBreak,
                              cxtlJustify,
                              cxtlDistribute | cxtlExpandTabs,
                              cxtlSingleLine | cxtlEndEllipsis,
                              cxtlWordBreak | cxtlEndEllipsis | cxtlHCenter,
                              cxtlRight | cxtlEndEllipsis | cxtlWholeRowsOnly | cxtlVCenter,
                              cxtlVJustify | cxtlWordBreak | cxtlExpandTabs};
  uint32_t seed = 12345;
  auto next = [&](uint32_t range) {
    seed = seed * 1103515245u + 12345u;
    return (seed >> 8) % range;
  };
  for (int round = 0; round < 300; ++round) {
    String text;
    const int count = int(next(16));
    for (int i = 0; i < count; ++i) text += pieces[next(9)];
    const Integer flags = flagSets[next(9)];
    const double cols = next(12) + 0.5;
    const double height = next(6) + 0.5;
    const Integer maxRows = Integer(next(4));

    TcxTextLayoutParams params;
    PrepareTextParams(FA.dc, flags, params);
    if (params.VertAlignment == 0) params.VertAlignment = 1;  // not top aligned: every row is made
    RECT r = Cells(10, 10, cols, height);
    TcxTextRows rows;
    Integer rowCount = 0;
    MakeTextRows(FA.dc, text, r, 0, rowCount, rows, params);
    ASSERT_LE(rowCount, Integer(Utf8Length(text)) + 1) << text;
    Integer expectedStart = 0;
    for (Integer i = 0; i < rowCount; ++i) {
      const TcxTextRowData& row = rows[i];
      ASSERT_GE(row.StartIndex, expectedStart) << text;
      ASSERT_EQ(String(row.View()), Utf8Copy(text, row.StartIndex, row.Length)) << text;
      expectedStart = row.StartIndex + row.Length;
    }

    RECT drawRect = r;
    DrawTextInRect(FA.dc, text, drawRect, flags, Integer(next(20)) - 2, Integer(next(20)) - 2, kRed, kBlue,
                   maxRows, Integer(next(3)), Integer(next(3)));
    RECT calc = r;
    DrawTextInRect(FA.dc, text, calc, flags | cxtlCalcRect, 0, 0, 0, 0, maxRows);
  }
}

}  // namespace
