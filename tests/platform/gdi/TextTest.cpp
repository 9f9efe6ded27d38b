#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <set>

#include "platform/gdi/DC.h"
#include "platform/gdi/FontEngine.h"
#include "platform/gdi/GdiScope.h"
#include "platform/gdi/GlyphCache.h"
#include "platform/gdi/Objects.h"
#include "platform/gdi/Paths.h"
#include "platform/gdi/Surface.h"
#include "platform/gdi/Text.h"

namespace {

const char* kTextTestFont = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
constexpr uint32_t kTextWhite = 0xFFFFFF;

int Low(DWORD v) { return int(v & 0xFFFF); }
int High(DWORD v) { return int(v >> 16); }

struct TInk {
  int Left = 1 << 20, Top = 1 << 20, Right = -1, Bottom = -1;  // right/bottom exclusive
  bool Empty() const { return Right < 0; }
  bool operator==(const TInk&) const = default;
  int Width() const { return Right - Left; }
  int Height() const { return Bottom - Top; }
};

// A 32-bit memory DC with white pixels, black text, a transparent background and the fixed
// test font.
class TextTest : public ::testing::Test {
protected:
  static constexpr int W = 240, H = 160;

  void SetUp() override {
    if (!std::filesystem::exists(kTextTestFont)) GTEST_SKIP() << "test font missing: " << kTextTestFont;
    SetTextFontFileOverride(kTextTestFont);
    FDC = CreateCompatibleDC(nullptr);
    ASSERT_NE(FDC, nullptr);
    BITMAPINFO bi;
    bi.bmiHeader.biWidth = W;
    bi.bmiHeader.biHeight = -H;
    bi.bmiHeader.biBitCount = 32;
    void* bits = nullptr;
    FBitmap = CreateDIBSection(FDC, &bi, DIB_RGB_COLORS, &bits);
    ASSERT_NE(FBitmap, nullptr);
    FOldBitmap = SelectObject(FDC, FBitmap);
    SetBkMode(FDC, TRANSPARENT);
    SetTextColor(FDC, RGB(0, 0, 0));
    UseFont(-16);
    Clear();
  }

  void TearDown() override {
    if (!FDC) return;
    SelectObject(FDC, FOldFont);
    if (FFont) DeleteObject(FFont);
    SelectObject(FDC, FOldBitmap);
    DeleteObject(FBitmap);
    DeleteDC(FDC);
    SetTextFontFileOverride("");
  }

  void UseFont(int height, BYTE quality = NONANTIALIASED_QUALITY, int escapement = 0, bool underline = false,
               bool strike = false, const char* face = "MS Sans Serif") {
    LOGFONT lf;
    lf.lfHeight = height;
    lf.lfEscapement = escapement;
    lf.lfOrientation = escapement;
    lf.lfQuality = quality;
    lf.lfUnderline = underline;
    lf.lfStrikeOut = strike;
    SetLogFontFaceName(lf, face);
    HFONT font = CreateFontIndirect(&lf);
    ASSERT_NE(font, nullptr);
    HGDIOBJ old = SelectObject(FDC, font);
    if (FFont) DeleteObject(FFont);
    else FOldFont = old;
    FFont = font;
    GetTextMetrics(FDC, &FTm);
  }

  void Clear() { DC_GetSurface(FDC)->Fill(0xFFFFFFFF); }
  uint32_t Pixel(int x, int y) const { return DC_GetSurface(FDC)->GetPixel32(x, y) & 0xFFFFFF; }

  TInk Ink(int x0 = 0, int y0 = 0, int x1 = W, int y1 = H) const {
    TInk ink;
    for (int y = y0; y < y1; ++y)
      for (int x = x0; x < x1; ++x)
        if (Pixel(x, y) != kTextWhite) {
          ink.Left = std::min(ink.Left, x);
          ink.Top = std::min(ink.Top, y);
          ink.Right = std::max(ink.Right, x + 1);
          ink.Bottom = std::max(ink.Bottom, y + 1);
        }
    return ink;
  }
  std::vector<uint32_t> Snapshot() const {
    std::vector<uint32_t> px;
    for (int y = 0; y < H; ++y)
      for (int x = 0; x < W; ++x) px.push_back(Pixel(x, y));
    return px;
  }
  int Extent(std::string_view text) {
    SIZE s;
    EXPECT_TRUE(GetTextExtentPoint32(FDC, text, &s));
    return s.cx;
  }
  bool RowInked(int y, int x0, int x1) const {
    for (int x = x0; x < x1; ++x)
      if (Pixel(x, y) == kTextWhite) return false;
    return true;
  }

  HDC FDC = nullptr;
  HBITMAP FBitmap = nullptr;
  HGDIOBJ FOldBitmap = nullptr;
  HFONT FFont = nullptr;
  HGDIOBJ FOldFont = nullptr;
  TEXTMETRIC FTm;
};

// ---- Metrics and measuring -------------------------------------------------------------------

TEST_F(TextTest, TextMetricsAreConsistent) {
  for (int h : {-11, -13, -16, -24, 12, 20}) {
    SCOPED_TRACE(h);
    UseFont(h);
    EXPECT_EQ(FTm.tmHeight, FTm.tmAscent + FTm.tmDescent);
    if (h > 0) EXPECT_EQ(FTm.tmHeight, h);
    else EXPECT_EQ(FTm.tmHeight - FTm.tmInternalLeading, -h);
    EXPECT_TRUE(FTm.tmPitchAndFamily & TMPF_TRUETYPE);
    EXPECT_EQ(FTm.tmBreakChar, U' ');
    OUTLINETEXTMETRIC otm;
    ASSERT_EQ(GetOutlineTextMetrics(FDC, sizeof otm, &otm), sizeof otm);
    EXPECT_EQ(otm.otmAscent, FTm.tmAscent);
    EXPECT_EQ(otm.otmDescent, -FTm.tmDescent);
  }
  EXPECT_EQ(GetTextFace(FDC), "MS Sans Serif");
  char buf[4];
  EXPECT_EQ(GetTextFace(FDC, sizeof buf, buf), 4);
  EXPECT_STREQ(buf, "MS ");
  EXPECT_EQ(GetTextFace(FDC, 0, nullptr), 14);
}

TEST_F(TextTest, TextCharsetIsTheSelectedFontsWithTheDefaultResolved) {
  for (BYTE charset : {DEFAULT_CHARSET, ANSI_CHARSET, GB2312_CHARSET, CHINESEBIG5_CHARSET, ARABIC_CHARSET}) {
    HFONT f = CreateFont(-13, 0, 0, 0, FW_NORMAL, 0, 0, 0, charset, OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS,
                         DEFAULT_QUALITY, DEFAULT_PITCH, "Tahoma");
    HGDIOBJ old = SelectObject(FDC, f);
    EXPECT_EQ(GetTextCharset(FDC), charset == DEFAULT_CHARSET ? ANSI_CHARSET : charset) << int(charset);
    SelectObject(FDC, old);
    DeleteObject(f);
  }
  EXPECT_EQ(GB2312_CHARSET, 134);
  EXPECT_EQ(CHINESEBIG5_CHARSET, 136);
  EXPECT_EQ(ARABIC_CHARSET, 178);
}

TEST_F(TextTest, TrueTypeOnlyPrecisionGivesARotatableOutlineFace) {
  // Rotated captions ask for an outline face by OUT_TT_ONLY_PRECIS; the request is kept.
  HFONT f = CreateFont(-13, 0, 900, 900, FW_NORMAL, 0, 0, 0, DEFAULT_CHARSET, OUT_TT_ONLY_PRECIS,
                       CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY, DEFAULT_PITCH, "Arial");
  ASSERT_TRUE(f);
  LOGFONT lf;
  ASSERT_EQ(GetObject(f, sizeof lf, &lf), int(sizeof lf));
  EXPECT_EQ(lf.lfOutPrecision, OUT_TT_ONLY_PRECIS);
  EXPECT_EQ(lf.lfEscapement, 900);
  HGDIOBJ old = SelectObject(FDC, f);
  TEXTMETRIC tm;
  ASSERT_TRUE(GetTextMetrics(FDC, &tm));
  EXPECT_TRUE(tm.tmPitchAndFamily & TMPF_TRUETYPE);
  SelectObject(FDC, old);
  DeleteObject(f);
}

TEST_F(TextTest, ExtentsAddCharacterWidthsExtraAndJustification) {
  INT widths[3];
  ASSERT_TRUE(GetCharWidth32(FDC, 'a', 'c', widths));
  EXPECT_EQ(Extent("abc"), widths[0] + widths[1] + widths[2]);
  SIZE s{5, 5};
  GetTextExtentPoint32(FDC, "", &s);
  EXPECT_EQ(s, (SIZE{0, 0}));
  GetTextExtentPoint32(FDC, "abc", &s);
  EXPECT_EQ(s.cy, FTm.tmHeight);
  // Code points, not bytes: "é" is one character.
  INT e;
  GetCharWidth32(FDC, 0xE9, 0xE9, &e);
  EXPECT_EQ(Extent("a\xC3\xA9"), widths[0] + e);

  const int plain = Extent("a b c");
  SetTextCharacterExtra(FDC, 2);
  EXPECT_EQ(Extent("a b c"), plain + 10);
  SetTextCharacterExtra(FDC, 0);
  SetTextJustification(FDC, 7, 2);
  EXPECT_EQ(Extent("a b c"), plain + 7);
  SetTextJustification(FDC, 0, 0);
  EXPECT_EQ(Extent("a b c"), plain);
}

TEST_F(TextTest, ExtentWithFitCountAndPartialWidths) {
  std::vector<INT> partial;
  SIZE size;
  INT fit = -1;
  ASSERT_TRUE(GetTextExtentExPoint(FDC, "Hello", 0, nullptr, &partial, &size));
  ASSERT_EQ(partial.size(), 5u);
  EXPECT_EQ(partial.back(), size.cx);
  EXPECT_EQ(partial[1], Extent("He"));
  EXPECT_TRUE(std::is_sorted(partial.begin(), partial.end()));
  const std::vector<INT> all = partial;

  struct Case {
    int Max;
    int Fit;
  } cases[] = {{0, 0}, {all[0] - 1, 0}, {all[0], 1}, {all[2] - 1, 2}, {all[2], 3}, {all[4], 5}, {1000, 5}};
  for (const auto& c : cases) {
    ASSERT_TRUE(GetTextExtentExPoint(FDC, "Hello", c.Max, &fit, &partial, &size));
    EXPECT_EQ(fit, c.Fit) << c.Max;
    EXPECT_EQ(partial.size(), static_cast<size_t>(c.Fit));
    EXPECT_EQ(size.cx, all[4]);  // the size is the whole text's
  }
}

TEST_F(TextTest, TabbedExtentAndOutput) {
  const int ave = FTm.tmAveCharWidth;
  DWORD ext = GetTabbedTextExtent(FDC, "a\tb", 0, nullptr);
  EXPECT_EQ(Low(ext), 8 * ave + Extent("b"));
  EXPECT_EQ(High(ext), FTm.tmHeight);
  INT stop = 50;
  EXPECT_EQ(Low(GetTabbedTextExtent(FDC, "a\tb\tc", 1, &stop)), 100 + Extent("c"));
  INT stops[] = {30, 90};
  EXPECT_EQ(Low(GetTabbedTextExtent(FDC, "a\tb\tc", 2, stops)), 90 + Extent("c"));
  // The output starts at x; its tab stops count from the tab origin.
  LONG out = TabbedTextOut(FDC, 20, 10, "a\tb", 1, &stop, 0);
  EXPECT_EQ(Low(out), 50 - 20 + Extent("b"));
  TInk ink = Ink();
  EXPECT_GE(ink.Left, 20);
  EXPECT_LE(ink.Right, 50 + Extent("b") + 1);
  EXPECT_GE(ink.Right, 50);
}

// ---- DrawText layout -------------------------------------------------------------------------

TEST_F(TextTest, DrawTextCalcRectSizes) {
  const int h = FTm.tmHeight, ave = FTm.tmAveCharWidth;
  struct Case {
    const char* Text;
    int Width;
    UINT Format;
    int Lines;
    int ExpectedWidth;
  };
  const Case cases[] = {
      {"Hello", 100, DT_SINGLELINE, 1, Extent("Hello")},
      {"ab\ncd e\r\nxyz", 100, 0, 3, std::max({Extent("ab"), Extent("cd e"), Extent("xyz")})},
      {"ab\r\n\r\ncd", 100, 0, 3, Extent("ab")},
      {"ab\ncd", 100, DT_SINGLELINE, 1, Extent("abcd")},
      {"one two three", Extent("one two") + 1, DT_WORDBREAK, 2, Extent("one two")},
      {"one two three", Extent("three") + 1, DT_WORDBREAK, 3, Extent("three")},
      {"one two three", 1000, DT_WORDBREAK, 1, Extent("one two three")},
      {"one two", Extent("one") + 1, DT_WORDBREAK | DT_SINGLELINE, 1, Extent("one two")},
      {"&File", 100, 0, 1, Extent("File")},
      {"&File", 100, DT_NOPREFIX, 1, Extent("&File")},
      {"A&&B", 100, 0, 1, Extent("A&B")},
      {"a\tb", 100, DT_EXPANDTABS, 1, 8 * ave + Extent("b")},
      {"Hello wonderful world", Extent("Hello wo..."), DT_SINGLELINE | DT_END_ELLIPSIS, 1, Extent("Hello wo...")},
      // With an end ellipsis a word too long for the line is shortened, not broken.
      {"abcdefghijkl xy", Extent("abc..."), DT_WORDBREAK | DT_END_ELLIPSIS, 2, Extent("abc...")},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Text);
    RECT r{10, 20, 10 + c.Width, 20};
    int ret = DrawText(FDC, c.Text, &r, c.Format | DT_CALCRECT);
    EXPECT_EQ(ret, c.Lines * h);
    EXPECT_EQ(r, (RECT{10, 20, 10 + c.ExpectedWidth, 20 + c.Lines * h}));
  }
  EXPECT_EQ(Ink().Empty(), true);  // measuring draws nothing

  // A word longer than the line stays whole; an edit control breaks it between characters.
  RECT r{0, 0, Extent("abcd"), 0};
  EXPECT_EQ(DrawText(FDC, "abcdefghijkl mn", &r, DT_WORDBREAK | DT_CALCRECT), 2 * h);
  EXPECT_EQ(r.right, Extent("abcdefghijkl"));
  r = {0, 0, Extent("abcd"), 0};
  int ret = DrawText(FDC, "abcdefghijkl", &r, DT_WORDBREAK | DT_EDITCONTROL | DT_CALCRECT);
  EXPECT_GE(ret, 3 * h);
  EXPECT_LE(r.right, Extent("abcd"));
  // Measuring for any width (no width given) does not wrap.
  r = {0, 0, -1, 0};
  EXPECT_EQ(DrawText(FDC, "one two", &r, DT_WORDBREAK | DT_CALCRECT), h);
  EXPECT_EQ(r.right, Extent("one two"));

  // Empty text: nothing, the rectangle collapses.
  r = {5, 5, 50, 50};
  EXPECT_EQ(DrawText(FDC, "", &r, DT_CALCRECT), 0);
  EXPECT_EQ(r, (RECT{5, 5, 5, 5}));

  // Margins of DrawTextEx and the count of processed characters.
  DRAWTEXTPARAMS p;
  p.iLeftMargin = 3;
  p.iRightMargin = 4;
  std::string text = "Hello";
  r = {0, 0, 100, 0};
  DrawTextEx(FDC, &text, &r, DT_CALCRECT | DT_SINGLELINE, &p);
  EXPECT_EQ(r.right, 3 + Extent("Hello") + 4);
  EXPECT_EQ(p.uiLengthDrawn, 5u);
  // Tab length from the parameters, or from bits 8..15 with DT_TABSTOP (which share those bits
  // with DT_CALCRECT and friends, so that form only draws).
  DRAWTEXTPARAMS tabs;
  tabs.iTabLength = 4;
  text = "a\tb";
  r = {0, 0, 100, 0};
  DrawTextEx(FDC, &text, &r, DT_CALCRECT | DT_EXPANDTABS, &tabs);
  EXPECT_EQ(r.right, 4 * ave + Extent("b"));
  r = {0, 0, 200, 40};
  DrawText(FDC, "\tb", &r, DT_EXPANDTABS | DT_TABSTOP | (4 << 8) | DT_SINGLELINE);
  auto tabbed = Snapshot();
  Clear();
  TextOut(FDC, 4 * ave, 0, "b");
  EXPECT_EQ(Snapshot(), tabbed);
  Clear();
  // A count limits the text.
  r = {0, 0, 100, 0};
  DrawText(FDC, "Hello", 2, &r, DT_CALCRECT | DT_SINGLELINE);
  EXPECT_EQ(r.right, Extent("He"));
}

TEST_F(TextTest, EllipsesShortenTheTextAndModifyTheString) {
  struct Case {
    const char* Text;
    const char* Shown;  // the text the available width is made for
    UINT Format;
    const char* Result;
  };
  const Case cases[] = {
      {"Hello wonderful world", "Hello wo...", DT_END_ELLIPSIS, "Hello wo..."},
      {"Hello wonderful world", "Hello wo...", DT_WORD_ELLIPSIS, "Hello wo..."},
      {"Hello", "Hello", DT_END_ELLIPSIS, "Hello"},  // fits: untouched
      {"&File", "...", DT_END_ELLIPSIS, "&..."},      // nothing fits but the ellipsis
      {"&Open file", "Open...", DT_END_ELLIPSIS, "&Open..."},
      {"C:\\Program Files\\Vendor\\readme.txt", "C:\\Pro...\\readme.txt", DT_PATH_ELLIPSIS,
       "C:\\Pro...\\readme.txt"},
      {"/usr/share/doc/brelvox/notes.txt", "/usr/s.../notes.txt", DT_PATH_ELLIPSIS, "/usr/s.../notes.txt"},
      {"no separators here", "no sepa...", DT_PATH_ELLIPSIS, "no sepa..."},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Text);
    const int avail = Extent(c.Shown);
    std::string text = c.Text;
    RECT r{0, 0, avail, 30};
    DrawTextEx(FDC, &text, &r, DT_SINGLELINE | DT_MODIFYSTRING | DT_CALCRECT | c.Format, nullptr);
    EXPECT_EQ(text, c.Result);
    EXPECT_LE(r.right, avail);
    // Without DT_MODIFYSTRING the string stays.
    text = c.Text;
    r = {0, 0, avail, 30};
    DrawTextEx(FDC, &text, &r, DT_SINGLELINE | DT_CALCRECT | c.Format, nullptr);
    EXPECT_EQ(text, c.Text);
  }
}

TEST_F(TextTest, AlignmentFlagsMoveTheText) {
  const RECT box{10, 5, 190, 45};
  auto draw = [&](UINT format) {
    Clear();
    RECT r = box;
    int ret = DrawText(FDC, "Wg", &r, DT_SINGLELINE | format);
    TInk ink = Ink();
    EXPECT_FALSE(ink.Empty());
    return std::make_pair(ink, ret);
  };
  const int w = Extent("Wg"), h = FTm.tmHeight;
  auto [left, lret] = draw(DT_LEFT);
  EXPECT_EQ(lret, h);
  EXPECT_GE(left.Left, box.left);
  EXPECT_GE(left.Top, box.top);
  struct Case {
    UINT Format;
    int Dx, Dy, Ret;
  } cases[] = {
      {DT_RIGHT, 180 - w, 0, h},
      {DT_CENTER, (180 - w) / 2, 0, h},
      {DT_VCENTER, 0, (40 - h) / 2, (40 - h) / 2 + h},
      {DT_BOTTOM, 0, 40 - h, 40},
      {DT_BOTTOM | DT_RIGHT, 180 - w, 40 - h, 40},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Format);
    auto [ink, ret] = draw(c.Format);
    EXPECT_EQ(ink.Left, left.Left + c.Dx);
    EXPECT_EQ(ink.Right, left.Right + c.Dx);
    EXPECT_EQ(ink.Top, left.Top + c.Dy);
    EXPECT_EQ(ink.Bottom, left.Bottom + c.Dy);
    EXPECT_EQ(ret, c.Ret);
  }
}

TEST_F(TextTest, WordBreakDrawsLinesBelowEachOther) {
  RECT r{10, 10, 10 + Extent("aaa") + 2, 150};
  const int h = FTm.tmHeight;
  EXPECT_EQ(DrawText(FDC, "aaa bbb ccc", &r, DT_WORDBREAK), 3 * h);
  for (int line = 0; line < 3; ++line) {
    TInk ink = Ink(0, 10 + line * h, W, 10 + (line + 1) * h);
    EXPECT_FALSE(ink.Empty()) << line;
    EXPECT_LE(ink.Right, r.right);
  }
  EXPECT_TRUE(Ink(0, 10 + 3 * h, W, H).Empty());

  // An edit control does not show a partly visible last line.
  Clear();
  r = {10, 10, 10 + Extent("aaa") + 2, 10 + 2 * h + h / 2};
  DrawText(FDC, "aaa bbb ccc", &r, DT_WORDBREAK | DT_EDITCONTROL | DT_NOCLIP);
  EXPECT_TRUE(Ink(0, 10 + 2 * h, W, H).Empty());
  Clear();
  DrawText(FDC, "aaa bbb ccc", &r, DT_WORDBREAK | DT_NOCLIP);
  EXPECT_FALSE(Ink(0, 10 + 2 * h, W, H).Empty());
  // ... and with an end ellipsis its last whole line tells that text was cut.
  Clear();
  r.right = 10 + Extent("bbb...") + 1;
  DrawText(FDC, "aaa bbb ccc", &r, DT_WORDBREAK | DT_EDITCONTROL | DT_END_ELLIPSIS);
  TInk second = Ink(0, 10 + h, W, 10 + 2 * h);
  EXPECT_GT(second.Right, 10 + Extent("bbb"));
  EXPECT_TRUE(Ink(0, 10 + 2 * h, W, H).Empty());
}

TEST_F(TextTest, PrefixUnderlinesTheMarkedCharacter) {
  OUTLINETEXTMETRIC otm;
  GetOutlineTextMetrics(FDC, sizeof otm, &otm);
  const int underlineY = 10 + FTm.tmAscent - otm.otmsUnderscorePosition;
  INT wH;
  GetCharWidth32(FDC, 'H', 'H', &wH);
  RECT r{10, 10, 200, 60};

  DrawText(FDC, "&Hi", &r, DT_SINGLELINE);
  EXPECT_TRUE(RowInked(underlineY, 10, 10 + wH));
  EXPECT_FALSE(RowInked(underlineY, 10 + wH, 10 + wH + 2));  // only the H
  auto underlined = Snapshot();

  struct Case {
    const char* Text;
    UINT Format;
    bool Underline;
    bool Glyphs;
  } cases[] = {
      {"Hi", DT_NOPREFIX, false, true},  {"&Hi", DT_HIDEPREFIX, false, true},
      {"&Hi", DT_PREFIXONLY, true, false}, {"&&Hi", 0, false, true},
      {"H&i", 0, false, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Text);
    Clear();
    DrawText(FDC, c.Text, &r, DT_SINGLELINE | c.Format);
    if (std::string(c.Text) != "&&Hi") {
      EXPECT_EQ(RowInked(underlineY, 10, 10 + wH), c.Underline);
    }
    EXPECT_EQ(!Ink(0, 0, W, underlineY).Empty(), c.Glyphs);
  }
  // Hidden prefixes draw exactly the plain text.
  Clear();
  DrawText(FDC, "&Hi", &r, DT_SINGLELINE | DT_HIDEPREFIX);
  auto hidden = Snapshot();
  Clear();
  DrawText(FDC, "Hi", &r, DT_SINGLELINE | DT_NOPREFIX);
  EXPECT_EQ(hidden, Snapshot());
  EXPECT_NE(hidden, underlined);
}

TEST_F(TextTest, ClippingToTheRectangle) {
  RECT r{10, 10, 30, 40};
  DrawText(FDC, "WWWWWWWW", &r, DT_SINGLELINE);
  TInk ink = Ink();
  ASSERT_FALSE(ink.Empty());
  EXPECT_LE(ink.Right, 30);
  Clear();
  DrawText(FDC, "WWWWWWWW", &r, DT_SINGLELINE | DT_NOCLIP);
  EXPECT_GT(Ink().Right, 30);

  Clear();
  RECT clip{20, 0, 40, H};
  ExtTextOut(FDC, 10, 10, ETO_CLIPPED, &clip, "WWWWWWWW");
  ink = Ink();
  EXPECT_GE(ink.Left, 20);
  EXPECT_LE(ink.Right, 40);
}

// ---- Text larger than its target -------------------------------------------------------------

// A 32-bit white canvas with text in a font of the given height and escapement.
struct TLargeTextCanvas {
  TOwnedDC DC;
  TGdiObject<HBITMAP> Bitmap;
  TGdiObject<HFONT> Font;
  int W, H;
  std::vector<uint32_t> Pixels;  // as last drawn
  TLargeTextCanvas(int w, int h, int height, int escapement)
      : DC(CreateCompatibleDC(nullptr)), Bitmap(CreateBitmap(w, h, 1, 32, nullptr)), W(w), H(h) {
    LOGFONT lf;
    lf.lfHeight = height;
    lf.lfEscapement = escapement;
    lf.lfOrientation = escapement;
    SetLogFontFaceName(lf, "MS Sans Serif");
    Font.Reset(CreateFontIndirect(&lf));
    SetBkMode(DC, TRANSPARENT);
    SetTextColor(DC, RGB(20, 40, 60));
  }
  // Clears the canvas and draws the text with its top left at (x, y), through a clip
  // rectangle of the DC or of the call when given.
  void Draw(int x, int y, std::string_view text, const RECT* dcClip = nullptr, const RECT* callClip = nullptr) {
    TSelectObject bitmap(DC, Bitmap), font(DC, Font);
    TSaveDC saved(DC);
    Surface* s = DC_GetSurface(DC);
    s->Fill(0xFFFFFFFF);
    if (dcClip) IntersectClipRect(DC, dcClip->left, dcClip->top, dcClip->right, dcClip->bottom);
    ExtTextOut(DC, x, y, callClip ? ETO_CLIPPED : 0, callClip, text);
    Pixels.resize(size_t(W) * size_t(H));
    for (int row = 0; row < H; ++row) s->ReadRow(row, 0, W, Pixels.data() + size_t(row) * W);
    for (uint32_t& p : Pixels) p &= 0xFFFFFF;
  }
  uint32_t Pixel(int x, int y) const { return Pixels[size_t(y) * W + x]; }
};

// Text far larger than its target paints, through a small target, a clip region or the call's
// clip rectangle, exactly the pixels the whole text paints there; and of its glyphs only what
// the target shows is rendered.
TEST_F(TextTest, LargeTextCutByItsTargetPaintsTheWholeTextsPixels) {
  const std::string text = "Wg@";
  for (int escapement : {0, 300}) {
    SCOPED_TRACE(escapement);
    TLargeTextCanvas whole(900, 460, -300, escapement), small(40, 30, -300, escapement),
        clipped(900, 460, -300, escapement);
    const int x0 = 40, y0 = escapement ? 160 : 20;
    whole.Draw(x0, y0, text);
    int inked = 0, windows = 0;
    for (int wy = 0; wy + 30 <= whole.H; wy += 43) {
      for (int wx = 0; wx + 40 <= whole.W; wx += 61) {
        TGlyphCache::SetBudget(TGlyphCache::SetBudget(0));  // the whole glyphs drawn above go
        const uint64_t before = GlyphPixelsRendered();
        small.Draw(x0 - wx, y0 - wy, text);
        EXPECT_LE(GlyphPixelsRendered() - before, text.size() * 44 * 34);
        int wrong = 0;
        for (int y = 0; y < 30; ++y)
          for (int x = 0; x < 40; ++x) {
            wrong += small.Pixel(x, y) != whole.Pixel(wx + x, wy + y);
            inked += small.Pixel(x, y) != kTextWhite;
          }
        EXPECT_EQ(wrong, 0) << "window at " << wx << "," << wy;
        ++windows;
      }
    }
    EXPECT_GT(windows, 100);
    EXPECT_GT(inked, 20000);

    // Clipped on the large canvas: the same pixels inside, nothing outside.
    for (const RECT& r : {RECT{100, 50, 140, 80}, RECT{250, 130, 300, 170}, RECT{0, 0, 35, 460}}) {
      for (bool byCall : {false, true}) {
        TGlyphCache::SetBudget(TGlyphCache::SetBudget(0));
        clipped.Draw(x0, y0, text, byCall ? nullptr : &r, byCall ? &r : nullptr);
        int wrong = 0;
        for (int y = 0; y < clipped.H; ++y)
          for (int x = 0; x < clipped.W; ++x) {
            const bool in = x >= r.left && x < r.right && y >= r.top && y < r.bottom;
            wrong += clipped.Pixel(x, y) != (in ? whole.Pixel(x, y) : kTextWhite);
          }
        EXPECT_EQ(wrong, 0) << "clip " << r.left << "," << r.top << (byCall ? " of the call" : " of the DC");
      }
    }
  }
}

// Normal text finds its glyphs in the cache: drawn again, whole or cut by a clip, nothing is
// rendered anew.
TEST_F(TextTest, NormalTextIsRenderedOnceAndThenFoundInTheCache) {
  UseFont(-13, DEFAULT_QUALITY);
  const std::string line = "Scenery object 17: runway 09/27";
  TextOut(FDC, 4, 4, line);
  const std::vector<uint32_t> first = Snapshot();
  const uint64_t rendered = GlyphPixelsRendered();
  Clear();
  TextOut(FDC, 4, 4, line);
  EXPECT_EQ(Snapshot(), first);
  RECT cut{0, 0, 60, 12};
  ExtTextOut(FDC, 4, 4, ETO_CLIPPED, &cut, line);
  ExtTextOut(FDC, -30, 80, 0, nullptr, line);
  EXPECT_EQ(GlyphPixelsRendered(), rendered);
  EXPECT_LE(TGlyphCache::TotalBytes(), TGlyphCache::Budget());
}

// ---- Output ----------------------------------------------------------------------------------

TEST_F(TextTest, OpaqueBackgroundFillsTheTextBox) {
  SetBkMode(FDC, OPAQUE);
  SetBkColor(FDC, RGB(255, 0, 0));
  const int w = Extent("Hi"), h = FTm.tmHeight;
  TextOut(FDC, 20, 10, "Hi");
  int red = 0;
  for (int y = 10; y < 10 + h; ++y)
    for (int x = 20; x < 20 + w; ++x) {
      uint32_t p = Pixel(x, y);
      EXPECT_TRUE(p == 0xFF0000 || p == 0) << x << "," << y;
      red += p == 0xFF0000;
    }
  EXPECT_GT(red, w * h / 2);
  EXPECT_EQ(Ink(), (TInk{20, 10, 20 + w, 10 + h}));

  // ETO_OPAQUE fills its rectangle whatever the background mode.
  Clear();
  SetBkMode(FDC, TRANSPARENT);
  RECT box{100, 50, 150, 90};
  ExtTextOut(FDC, 105, 55, ETO_OPAQUE, &box, "x");
  EXPECT_EQ(Ink(), (TInk{100, 50, 150, 90}));
  EXPECT_EQ(Pixel(100, 50), 0xFF0000u);
  EXPECT_EQ(Pixel(149, 89), 0xFF0000u);
  // Without text it is a plain fill.
  Clear();
  SetBkColor(FDC, RGB(0, 0, 255));
  ExtTextOut(FDC, 0, 0, ETO_OPAQUE, &box, "");
  EXPECT_EQ(Ink(), (TInk{100, 50, 150, 90}));
  EXPECT_EQ(Pixel(120, 70), 0x0000FFu);
}

TEST_F(TextTest, TextColourAndAntialiasing) {
  SetTextColor(FDC, RGB(0, 0, 255));
  TextOut(FDC, 10, 10, "Sample");
  std::set<uint32_t> colours;
  for (int y = 0; y < H; ++y)
    for (int x = 0; x < W; ++x) colours.insert(Pixel(x, y));
  EXPECT_EQ(colours, (std::set<uint32_t>{kTextWhite, 0x0000FF}));  // plain pixels

  Clear();
  UseFont(-16, ANTIALIASED_QUALITY);
  TextOut(FDC, 10, 10, "Sample");
  colours.clear();
  for (int y = 0; y < H; ++y)
    for (int x = 0; x < W; ++x) colours.insert(Pixel(x, y));
  EXPECT_GT(colours.size(), 3u);  // shades between blue and white
}

TEST_F(TextTest, TextAlignAndCurrentPosition) {
  const int w = Extent("HH");
  SetTextAlign(FDC, TA_RIGHT | TA_BASELINE);
  TextOut(FDC, 100, 50, "HH");
  TInk ink = Ink();
  EXPECT_LE(ink.Right, 100);
  EXPECT_GE(ink.Left, 100 - w);
  EXPECT_EQ(ink.Bottom, 50);  // H sits on the baseline
  Clear();
  SetTextAlign(FDC, TA_CENTER | TA_BOTTOM);
  TextOut(FDC, 100, 50, "HH");
  ink = Ink();
  EXPECT_EQ(ink.Bottom, 50 - FTm.tmDescent);
  EXPECT_NEAR((ink.Left + ink.Right) / 2.0, 100, 2);

  // Two outputs at the current position draw the same as one.
  Clear();
  SetTextAlign(FDC, TA_LEFT | TA_TOP);
  TextOut(FDC, 10, 10, "abcd");
  auto once = Snapshot();
  Clear();
  SetTextAlign(FDC, TA_UPDATECP);
  MoveToEx(FDC, 10, 10, nullptr);
  TextOut(FDC, 500, 500, "ab");
  TextOut(FDC, 500, 500, "cd");
  POINT cp;
  GetCurrentPositionEx(FDC, &cp);
  EXPECT_EQ(cp, (POINT{10 + Extent("abcd"), 10}));
  EXPECT_EQ(Snapshot(), once);
}

TEST_F(TextTest, ExplicitCharacterDistances) {
  INT dx[] = {20, 20, 20};
  ExtTextOut(FDC, 10, 10, 0, nullptr, "iii", dx);
  TInk ink = Ink();
  EXPECT_GE(ink.Width(), 40);
  // The three strokes are 20 pixels apart.
  int firstCol = ink.Left;
  EXPECT_NE(Pixel(firstCol + 20, 10 + FTm.tmAscent - 2), kTextWhite);
  EXPECT_NE(Pixel(firstCol + 40, 10 + FTm.tmAscent - 2), kTextWhite);
}

TEST_F(TextTest, UnderlineAndStrikeOutBars) {
  UseFont(-16, NONANTIALIASED_QUALITY, 0, true, true);
  OUTLINETEXTMETRIC otm;
  GetOutlineTextMetrics(FDC, sizeof otm, &otm);
  const int w = Extent("ab cd");
  TextOut(FDC, 10, 10, "ab cd");
  const int baseline = 10 + FTm.tmAscent;
  EXPECT_TRUE(RowInked(baseline - otm.otmsUnderscorePosition, 10, 10 + w));
  EXPECT_TRUE(RowInked(baseline - otm.otmsStrikeoutPosition, 10, 10 + w));
  EXPECT_FALSE(RowInked(baseline - otm.otmsUnderscorePosition, 10, 10 + w + 1));
}

TEST_F(TextTest, RotatedTextRunsInTheEscapementDirection) {
  SetTextAlign(FDC, TA_BASELINE);
  UseFont(-16, NONANTIALIASED_QUALITY, 0);
  const int w = Extent("Hello");
  TextOut(FDC, 60, 130, "Hello");
  TInk flat = Ink();
  EXPECT_GT(flat.Width(), flat.Height());

  // 90 degrees: the text goes up from the reference point, its glyph tops to the left.
  Clear();
  UseFont(-16, NONANTIALIASED_QUALITY, 900);
  EXPECT_EQ(Extent("Hello"), w);  // extents are along the baseline
  TextOut(FDC, 60, 130, "Hello");
  TInk up = Ink();
  ASSERT_FALSE(up.Empty());
  EXPECT_GT(up.Height(), up.Width());
  EXPECT_NEAR(up.Height(), flat.Width(), 2);
  EXPECT_LE(up.Bottom, 131);
  EXPECT_GE(up.Top, 130 - w - 1);
  EXPECT_LE(up.Right, 61);  // "Hello" has no descender: all ink left of the baseline
  EXPECT_GE(up.Left, 60 - FTm.tmAscent - 1);

  // 180 degrees: upside down, to the left.
  Clear();
  UseFont(-16, NONANTIALIASED_QUALITY, 1800);
  TextOut(FDC, 160, 60, "Hello");
  TInk down = Ink();
  EXPECT_LE(down.Right, 161);
  EXPECT_GE(down.Left, 160 - w - 1);
  EXPECT_GE(down.Top, 59);  // below the baseline

  // 45 degrees: up and to the right.
  Clear();
  UseFont(-16, NONANTIALIASED_QUALITY, 450);
  TextOut(FDC, 60, 130, "Hello");
  TInk diag = Ink();
  EXPECT_GT(diag.Right, 60 + w / 2);
  EXPECT_LT(diag.Top, 130 - w / 2);

  // A long underlined diagonal line only rasterizes its bar inside the bitmap.
  Clear();
  UseFont(-16, NONANTIALIASED_QUALITY, 450, true);
  TextOut(FDC, 60, 130, std::string(3000, 'x'));
  EXPECT_FALSE(Ink().Empty());

  // Opaque rotated background covers a turned box.
  Clear();
  UseFont(-16, NONANTIALIASED_QUALITY, 900);
  SetBkMode(FDC, OPAQUE);
  SetBkColor(FDC, RGB(0, 255, 0));
  TextOut(FDC, 60, 130, "Hello");
  TInk box = Ink();
  EXPECT_NEAR(box.Width(), FTm.tmHeight, 1);
  EXPECT_NEAR(box.Height(), w, 1);
}

TEST_F(TextTest, TextOutlinesGoIntoThePath) {
  UseFont(-40);
  ASSERT_TRUE(BeginPath(FDC));
  TextOut(FDC, 10, 10, "O");
  ASSERT_TRUE(EndPath(FDC));
  EXPECT_TRUE(Ink().Empty());  // nothing drawn yet
  const int n = GetPath(FDC, nullptr, nullptr, 0);
  ASSERT_GT(n, 4);
  std::vector<POINT> pts(n);
  std::vector<BYTE> types(n);
  GetPath(FDC, pts.data(), types.data(), n);
  EXPECT_EQ(types[0], PT_MOVETO);
  for (const POINT& p : pts) {
    EXPECT_GE(p.x, 10);
    EXPECT_LE(p.x, 10 + Extent("O") + 1);
    EXPECT_GE(p.y, 10);
    EXPECT_LE(p.y, 10 + FTm.tmAscent + 1);
  }
  HGDIOBJ old = SelectObject(FDC, GetStockObject(BLACK_BRUSH));
  ASSERT_TRUE(FillPath(FDC));
  SelectObject(FDC, old);
  TInk ink = Ink();
  ASSERT_FALSE(ink.Empty());
  // The ring of the O is filled, its inside is not (alternate fill).
  const int cx = (ink.Left + ink.Right) / 2, cy = (ink.Top + ink.Bottom) / 2;
  EXPECT_EQ(Pixel(cx, cy), kTextWhite);
  EXPECT_NE(Pixel(ink.Left + 1, cy), kTextWhite);
}

TEST_F(TextTest, FontListEnumeratesFamilies) {
  std::vector<std::string> names;
  int ret = EnumFontFamilies(FDC, nullptr, [&](const LOGFONT& lf, const TEXTMETRIC& tm, DWORD type) {
    names.push_back(lf.lfFaceName);
    EXPECT_GT(tm.tmHeight, 0);
    return 1;
  });
  EXPECT_EQ(ret, 1);
  EXPECT_NE(std::find(names.begin(), names.end(), "Tahoma"), names.end());
  EXPECT_NE(std::find(names.begin(), names.end(), "DejaVu Sans"), names.end());

  int calls = 0;
  EnumFontFamilies(FDC, "courier new", [&](const LOGFONT& lf, const TEXTMETRIC&, DWORD type) {
    ++calls;
    EXPECT_STREQ(lf.lfFaceName, "Courier New");
    EXPECT_EQ(type, TRUETYPE_FONTTYPE);
    return 1;
  });
  EXPECT_EQ(calls, 1);
  EXPECT_EQ(EnumFontFamilies(FDC, "No Such Font", [&](const LOGFONT&, const TEXTMETRIC&, DWORD) { return 1; }), 0);
  // Stopping early returns the callback's value.
  calls = 0;
  EXPECT_EQ(EnumFontFamilies(FDC, nullptr, [&](const LOGFONT&, const TEXTMETRIC&, DWORD) { return ++calls > 2 ? 0 : 1; }), 0);
  EXPECT_EQ(calls, 3);
}

TEST_F(TextTest, NewDeviceContextHasAUsableDefaultFont) {
  HDC dc = CreateCompatibleDC(nullptr);
  TEXTMETRIC tm;
  EXPECT_TRUE(GetTextMetrics(dc, &tm));
  EXPECT_GT(tm.tmHeight, 0);
  SIZE s;
  EXPECT_TRUE(GetTextExtentPoint32(dc, "abc", &s));
  EXPECT_GT(s.cx, 0);
  DeleteDC(dc);
}

TEST_F(TextTest, BadHandlesFailQuietly) {
  HDC bad = reinterpret_cast<HDC>(uintptr_t(0xDEAD));
  SIZE s;
  EXPECT_FALSE(TextOut(bad, 0, 0, "x"));
  EXPECT_FALSE(GetTextExtentPoint32(bad, "x", &s));
  TEXTMETRIC tm;
  EXPECT_FALSE(GetTextMetrics(bad, &tm));
  RECT r{0, 0, 10, 10};
  EXPECT_EQ(DrawText(bad, "x", &r, 0), 0);
  EXPECT_EQ(DrawText(FDC, "x", nullptr, 0), 0);
  EXPECT_EQ(DrawTextEx(FDC, nullptr, &r, 0, nullptr), 0);
}

}  // namespace
