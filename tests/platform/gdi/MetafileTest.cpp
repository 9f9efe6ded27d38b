// Metafiles: hand-made EMF and WMF files played into bitmaps, and malformed ones refused.

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <random>

#include "GdiTestUtil.h"
#include "MetafileTestUtil.h"
#include "platform/gdi/FontEngine.h"
#include "platform/gdi/GdiScope.h"
#include "platform/gdi/GlyphCache.h"
#include "platform/gdi/Metafile.h"
#include "platform/rtl/Exceptions.h"

using namespace mftest;

namespace {

const BYTE* MfBytes(const std::string& s) { return reinterpret_cast<const BYTE*>(s.data()); }

HENHMETAFILE MfEmf(const std::string& s) { return SetEnhMetaFileBits(UINT(s.size()), MfBytes(s)); }

// Plays the metafile into a white canvas of w x h over the whole canvas.
void MfPlay(TestCanvas& c, HENHMETAFILE mf, RECT r) { ASSERT_TRUE(PlayEnhMetaFile(c.dc, mf, &r)); }

constexpr COLORREF kMfRed = RGB(255, 0, 0), kMfBlue = RGB(0, 0, 255), kMfGreen = RGB(0, 128, 0), kMfWhite = RGB(255, 255, 255);

}  // namespace

TEST(Metafile, EnhancedShapesPlayAtScaleOneAndTwo) {
  TEmfBuilder b;
  b.Brush(1, kMfRed).Select(1).Pen(2, kMfBlue).Select(2);
  b.Rec(kEmrRectangle, {10, 10, 40, 30});
  b.Select(0x80000000u | 5);  // the stock null brush: outlines only
  b.Rec(kEmrEllipse, {50, 10, 90, 40});
  b.Rec(kEmrMoveTo, {2, 45}).Rec(kEmrLineTo, {40, 45});
  b.Brush(3, kMfGreen).Select(3).Select(0x80000000u | 8);  // no pen
  b.Poly16(kEmrPolygon16, {60, 44, 70, 44, 65, 47});
  const std::string bytes = b.Bytes();
  HENHMETAFILE mf = MfEmf(bytes);
  ASSERT_NE(mf, nullptr);
  ENHMETAHEADER h;
  EXPECT_EQ(GetEnhMetaFileHeader(mf, sizeof h, &h), sizeof h);
  EXPECT_EQ(h.rclFrame.right, 2540);
  EXPECT_EQ(h.nRecords, b.Records.size() + 2);
  // The bits come back as given.
  std::string back(GetEnhMetaFileBits(mf, 0, nullptr), '\0');
  EXPECT_EQ(GetEnhMetaFileBits(mf, UINT(back.size()), reinterpret_cast<BYTE*>(back.data())), bytes.size());
  EXPECT_EQ(back, bytes);

  TestCanvas c(96, 48);
  MfPlay(c, mf, RECT{0, 0, 96, 48});
  EXPECT_EQ(c.At(25, 20), kMfRed) << "filled";
  EXPECT_EQ(c.At(10, 20), kMfBlue) << "outlined by the pen";
  EXPECT_EQ(c.At(70, 25), kMfWhite) << "an ellipse without a fill";
  EXPECT_TRUE(c.At(50, 25) == kMfBlue || c.At(51, 25) == kMfBlue) << "its outline";
  EXPECT_EQ(c.At(65, 45), kMfGreen);
  EXPECT_EQ(c.At(20, 45), kMfBlue);
  EXPECT_EQ(c.At(5, 5), kMfWhite);

  // Twice the size: everything doubles, offset by the rectangle.
  TestCanvas big(200, 100);
  MfPlay(big, mf, RECT{4, 2, 196, 98});
  EXPECT_EQ(big.At(4 + 50, 2 + 40), kMfRed);
  EXPECT_EQ(big.At(4 + 15, 2 + 15), kMfWhite) << "outside the rectangle's (20, 20)";
  EXPECT_EQ(big.At(4 + 21, 2 + 21), kMfRed);
  EXPECT_TRUE(DeleteEnhMetaFile(mf));
}

TEST(Metafile, SaveRestoreClipMappingTextAndPictures) {
  TEmfBuilder b;
  b.Brush(1, kMfRed).Select(1).Select(0x80000000u | 8);
  b.Rec(kEmrSaveDC, {});
  b.Rec(kEmrIntersectClip, {0, 0, 20, 48});
  b.Rec(kEmrRectangle, {0, 0, 40, 10});  // only its left half shows
  b.Rec(kEmrRestoreDC, {-1});
  b.Rec(kEmrRectangle, {0, 20, 40, 30});  // the clip is gone again
  // A window of 960 x 480 units on the whole picture: ten units a pixel.
  b.Rec(kEmrSaveDC, {});
  b.Rec(kEmrSetMapMode, {8});
  b.Rec(kEmrSetWindowExt, {960, 480}).Rec(kEmrSetViewportExt, {96, 48});
  b.Brush(2, kMfBlue).Select(2);
  b.Rec(kEmrRectangle, {500, 0, 600, 100});
  b.Rec(kEmrRestoreDC, {-1});
  // A 2 x 1 picture stretched over 20 x 10 pixels.
  b.Dib(60, 30, 20, 10, 2, 1, {0x00FF00, 0x0000FF});
  b.Rec(kEmrSetTextColor, {int32_t(kMfGreen)}).Rec(kEmrSetBkMode, {1});
  b.Text(2, 34, u"IIII");
  HENHMETAFILE mf = MfEmf(b.Bytes());
  ASSERT_NE(mf, nullptr);
  TestCanvas c(96, 48);
  MfPlay(c, mf, RECT{0, 0, 96, 48});
  EXPECT_EQ(c.At(10, 5), kMfRed);
  EXPECT_EQ(c.At(30, 5), kMfWhite) << "clipped";
  EXPECT_EQ(c.At(30, 25), kMfRed) << "restored: no clip";
  EXPECT_EQ(c.At(55, 5), kMfBlue) << "mapped through the window";
  EXPECT_EQ(c.At(62, 5), kMfWhite);
  EXPECT_EQ(c.At(64, 35), RGB(0, 255, 0));
  EXPECT_EQ(c.At(76, 35), RGB(0, 0, 255));
  int ink = 0;
  for (int y = 34; y < 48; ++y)
    for (int x = 2; x < 50; ++x) ink += c.At(x, y) != kMfWhite;
  EXPECT_GT(ink, 4) << "text drawn";
  // The DC is as it was: no clip left behind.
  RECT box;
  GetClipBox(c.dc, &box);
  EXPECT_EQ(box, (RECT{0, 0, 96, 48}));
  DeleteEnhMetaFile(mf);
}

// A restore record naming a level the metafile never saved (INT_MIN among them) is skipped:
// the clip it would have removed stays, and a later sound restore still works.
TEST(Metafile, RestoreRecordsOutsideTheSavedLevelsAreSkipped) {
  for (int32_t level : {INT32_MIN, INT32_MIN + 1, -2, 0, 2, INT32_MAX}) {
    TEmfBuilder b;
    b.Brush(1, kMfRed).Select(1).Select(0x80000000u | 8);
    b.Rec(kEmrSaveDC, {});
    b.Rec(kEmrIntersectClip, {0, 0, 20, 48});
    b.Rec(kEmrRestoreDC, {level});
    b.Rec(kEmrRectangle, {0, 0, 40, 10});
    b.Rec(kEmrRestoreDC, {1});
    b.Rec(kEmrRectangle, {0, 20, 40, 30});
    HENHMETAFILE mf = MfEmf(b.Bytes());
    ASSERT_NE(mf, nullptr) << level;
    TestCanvas c(96, 48);
    MfPlay(c, mf, RECT{0, 0, 96, 48});
    EXPECT_EQ(c.At(10, 5), kMfRed) << level;
    EXPECT_EQ(c.At(30, 5), kMfWhite) << "still clipped after restore " << level;
    EXPECT_EQ(c.At(30, 25), kMfRed) << "level 1 restored " << level;
    DeleteEnhMetaFile(mf);
  }
  for (int32_t level : {-32768, -2, 0, 2, 32767}) {
    TWmfBuilder w(0, 0, 96, 48, 96);
    w.Brush(kMfRed).Rec(kMetaSelectObject, {0});
    w.Rec(kMetaSaveDC, {});
    w.Rec(kMetaIntersectClip, {48, 20, 0, 0});  // bottom, right, top, left
    w.Rec(kMetaRestoreDC, {level});
    w.Rec(kMetaRectangle, {10, 40, 0, 0});
    const std::string bits = w.Bits();
    HENHMETAFILE mf = bx_gdi::CreateWinMetaFile(MfBytes(bits), bits.size(), RECT{0, 0, 96, 48});
    ASSERT_NE(mf, nullptr) << level;
    TestCanvas c(96, 48);
    MfPlay(c, mf, RECT{0, 0, 96, 48});
    EXPECT_EQ(c.At(10, 5), kMfRed) << level;
    EXPECT_EQ(c.At(30, 5), kMfWhite) << "still clipped after restore " << level;
    DeleteEnhMetaFile(mf);
  }
}

// An object the records delete while a saved state still holds it goes when the play ends:
// painting a picture many times leaks nothing.
TEST(Metafile, ObjectsDeletedWhileSavedGoWhenThePlayEnds) {
  TEmfBuilder b;
  b.Pen(1, kMfBlue, 3).Select(1).Brush(2, kMfRed).Select(2);
  b.Rec(kEmrSaveDC, {});
  b.Rec(kEmrDeleteObject, {1}).Rec(kEmrDeleteObject, {2});
  b.Rec(kEmrRectangle, {10, 10, 40, 30});  // the stock pen and brush in their place
  b.Pen(1, kMfGreen).Select(1);             // the slot is used again
  b.Rec(kEmrMoveTo, {0, 40}).Rec(kEmrLineTo, {90, 40});
  HENHMETAFILE mf = MfEmf(b.Bytes());
  ASSERT_NE(mf, nullptr);
  TestCanvas c(96, 48);
  GetStockObject(WHITE_BRUSH);
  const int before = GdiLiveObjectCount();
  for (int i = 0; i < 3; ++i) MfPlay(c, mf, RECT{0, 0, 96, 48});
  EXPECT_EQ(GdiLiveObjectCount(), before);
  EXPECT_EQ(c.At(20, 20), kMfWhite) << "the stock white brush";
  EXPECT_EQ(c.At(10, 20), RGB(0, 0, 0)) << "the stock black pen";
  EXPECT_EQ(c.At(50, 40), kMfGreen);
  DeleteEnhMetaFile(mf);
}

// An EMF's paths play as the calls they record: a widened outline filled (with a pen of any
// width), a flattened path stroked and filled, a clip path, an aborted path and one left open at
// the end, which paints nothing and does not keep the DC recording.
TEST(Metafile, PathRecordsPlayAsTheCallsTheyRecord) {
  for (int width : {9, 1000000}) {
    TEmfBuilder b;
    b.Pen(1, kMfBlue, width).Select(1).Brush(2, kMfRed).Select(2);
    b.Rec(kEmrBeginPath, {}).Rec(kEmrMoveTo, {10, 40}).Rec(kEmrLineTo, {30, 8}).Rec(kEmrLineTo, {50, 30});
    b.Rec(kEmrCloseFigure, {}).Rec(kEmrMoveTo, {60, 44}).Rec(kEmrLineTo, {90, 30}).Rec(kEmrEndPath, {});
    b.Rec(kEmrWidenPath, {}).Rec(kEmrFillPath, {0, 0, 95, 47});
    b.Pen(3, kMfGreen).Select(3).Brush(4, kMfBlue).Select(4);
    b.Rec(kEmrBeginPath, {}).Rec(kEmrEllipse, {60, 5, 90, 40}).Rec(kEmrEndPath, {});
    b.Rec(kEmrFlattenPath, {}).Rec(kEmrStrokeAndFillPath, {0, 0, 95, 47});
    b.Rec(kEmrBeginPath, {}).Rec(kEmrRectangle, {0, 0, 96, 48}).Rec(kEmrAbortPath, {});
    b.Rec(kEmrBeginPath, {}).Rec(kEmrRectangle, {20, 30, 70, 47}).Rec(kEmrEndPath, {});
    b.Rec(kEmrSelectClipPath, {RGN_COPY}).Rec(kEmrRectangle, {0, 0, 96, 48});
    b.Rec(kEmrBeginPath, {}).Rec(kEmrMoveTo, {0, 0}).Rec(kEmrLineTo, {95, 47});
    HENHMETAFILE mf = MfEmf(b.Bytes());
    ASSERT_NE(mf, nullptr);
    TestCanvas played(96, 48), direct(96, 48);
    MfPlay(played, mf, RECT{0, 0, 96, 48});
    {
      HDC dc = direct.dc;
      TGdiObject<HPEN> pen(CreatePen(PS_SOLID, width, kMfBlue));
      TGdiObject<HBRUSH> brush(CreateSolidBrush(kMfRed));
      TSelectObject penSel(dc, pen.Get()), brushSel(dc, brush.Get());
      BeginPath(dc);
      MoveToEx(dc, 10, 40, nullptr);
      LineTo(dc, 30, 8);
      LineTo(dc, 50, 30);
      CloseFigure(dc);
      MoveToEx(dc, 60, 44, nullptr);
      LineTo(dc, 90, 30);
      EndPath(dc);
      WidenPath(dc);
      FillPath(dc);
      TGdiObject<HPEN> green(CreatePen(PS_SOLID, 1, kMfGreen));
      TGdiObject<HBRUSH> blue(CreateSolidBrush(kMfBlue));
      TSelectObject greenSel(dc, green.Get()), blueSel(dc, blue.Get());
      BeginPath(dc);
      Ellipse(dc, 60, 5, 90, 40);
      EndPath(dc);
      FlattenPath(dc);
      StrokeAndFillPath(dc);
      BeginPath(dc);
      Rectangle(dc, 20, 30, 70, 47);
      EndPath(dc);
      SelectClipPath(dc, RGN_COPY);
      Rectangle(dc, 0, 0, 96, 48);
      SelectClipRgn(dc, nullptr);
    }
    EXPECT_GT(direct.Count(kMfRed), 0) << width;
    EXPECT_GT(direct.Count(kMfBlue), 0) << width;
    for (int y = 0; y < 48; ++y)
      for (int x = 0; x < 96; ++x) ASSERT_EQ(played.At(x, y), direct.At(x, y)) << width << ": " << x << "," << y;
    // The DC draws again once the play is over.
    MoveToEx(played.dc, 0, 47, nullptr);
    LineTo(played.dc, 96, 47);
    EXPECT_EQ(played.At(10, 47), RGB(0, 0, 0)) << width;
    DeleteEnhMetaFile(mf);
  }
}

TEST(Metafile, WindowsMetafilePlaysItsWindowOntoTheRectangle) {
  TWmfBuilder w(0, 0, 960, 480, 960);
  w.Rec(kMetaSetWindowOrg, {0, 0}).Rec(kMetaSetWindowExt, {480, 960});
  w.Brush(kMfRed).Rec(kMetaSelectObject, {0});
  w.Pen(kMfBlue).Rec(kMetaSelectObject, {1});
  w.Rec(kMetaRectangle, {300, 400, 100, 100});  // bottom, right, top, left
  w.Rec(kMetaDeleteObject, {0});
  w.Brush(kMfGreen).Rec(kMetaSelectObject, {0});  // takes the freed slot
  w.Rec(kMetaEllipse, {400, 900, 100, 600});
  w.Rec(kMetaEscape, {1, 2, 3});  // not played
  const std::string bits = w.Bits();
  HENHMETAFILE mf = SetWinMetaFileBits(UINT(bits.size()), MfBytes(bits), nullptr, nullptr);
  ASSERT_NE(mf, nullptr);
  TestCanvas c(96, 48);
  MfPlay(c, mf, RECT{0, 0, 96, 48});
  EXPECT_EQ(c.At(25, 20), kMfRed);
  EXPECT_EQ(c.At(10, 20), kMfBlue);
  EXPECT_EQ(c.At(75, 25), kMfGreen);
  EXPECT_EQ(c.At(5, 45), kMfWhite);
  std::string back(GetEnhMetaFileBits(mf, 0, nullptr), '\0');
  GetEnhMetaFileBits(mf, UINT(back.size()), reinterpret_cast<BYTE*>(back.data()));
  EXPECT_EQ(back, bits);
  DeleteEnhMetaFile(mf);
}

// Damaged metafiles are refused before anything is read from beyond their bytes.
TEST(Metafile, MalformedEnhancedMetafilesAreRefused) {
  TEmfBuilder good;
  good.Brush(1, kMfRed).Select(1).Rec(kEmrRectangle, {1, 1, 5, 5}).Poly16(kEmrPolyline16, {0, 0, 5, 5});
  good.Text(1, 1, u"A").Dib(0, 0, 4, 4, 1, 1, {0xFF0000});
  const std::string g = good.Bytes();
  ASSERT_NO_THROW(CheckEnhMetaFileBits(MfBytes(g), g.size()));
  auto with = [&](size_t at, uint32_t v) {
    std::string s = g;
    Set32(s, at, v);
    return s;
  };
  // Offsets of the records after the 88-byte header.
  std::vector<size_t> rec;
  for (size_t off = 88; off < g.size();) {
    rec.push_back(off);
    off += uint8_t(g[off + 4]) | (uint8_t(g[off + 5]) << 8) | (uint8_t(g[off + 6]) << 16);
  }
  const size_t polyline = rec[3], text = rec[4], dib = rec[5];
  const struct {
    const char* Name;
    std::string Bytes;
  } Cases[] = {
      {"empty", ""},
      {"header cut", g.substr(0, 60)},
      {"no end record", g.substr(0, g.size() - 20)},
      {"wrong signature", with(40, 0x12345678)},
      {"not a header first", with(0, 2)},
      {"bytes field beyond the file", with(48, uint32_t(g.size() + 4))},
      {"more records than bytes", with(52, 0x7FFFFFFF)},
      {"one record more than there is", with(52, uint32_t(rec.size() + 2))},
      {"record size zero", with(rec[0] + 4, 0)},
      {"record size not a multiple of four", with(rec[0] + 4, 22)},
      {"record size beyond the file", with(rec[1] + 4, 0x7FFFFFF0)},
      {"polyline count beyond its record", with(polyline + 24, 0x40000000)},
      {"text beyond its record", with(text + 44, 1000)},
      {"text offset beyond its record", with(text + 48, 0xFFFFFFF0)},
      {"picture bits beyond the record", with(dib + 60, 0x7FFFFFFF)},
      {"picture header beyond the record", with(dib + 48, 0xFFFFFFF0)},
      {"a second header", with(rec[0], 1)},
  };
  for (const auto& c : Cases) {
    EXPECT_THROW(CheckEnhMetaFileBits(MfBytes(c.Bytes), c.Bytes.size()), EInvalidGraphic) << c.Name;
    EXPECT_EQ(MfEmf(c.Bytes), nullptr) << c.Name;
  }
  // Every shorter prefix is refused; random damage is refused or plays without harm.
  for (size_t n = 0; n < g.size(); n += 3) EXPECT_EQ(MfEmf(g.substr(0, n)), nullptr) << n;
  std::mt19937 rng(7);
  TestCanvas canvas(32, 32);
  for (int i = 0; i < 300; ++i) {
    std::string s = g;
    for (int k = 0; k < 4; ++k) s[88 + rng() % (s.size() - 88)] = char(rng());
    if (HENHMETAFILE mf = MfEmf(s)) {
      RECT r{0, 0, 32, 32};
      PlayEnhMetaFile(canvas.dc, mf, &r);
      DeleteEnhMetaFile(mf);
    }
  }
}

TEST(Metafile, MalformedWindowsMetafilesAreRefused) {
  TWmfBuilder good;
  good.Brush(kMfRed).Rec(kMetaSelectObject, {0}).Rec(kMetaPolygon, {2, 0, 0, 5, 5}).Rec(kMetaRectangle, {4, 4, 1, 1});
  const std::string g = good.Bits();
  ASSERT_NO_THROW(CheckWinMetaFileBits(MfBytes(g), g.size()));
  auto with16 = [&](size_t at, uint16_t v) {
    std::string s = g;
    s[at] = char(v & 0xFF);
    s[at + 1] = char(v >> 8);
    return s;
  };
  auto with32 = [&](size_t at, uint32_t v) {
    std::string s = g;
    Set32(s, at, v);
    return s;
  };
  // Records: brush at 18 (7 words), select at 32 (4 words), polygon at 40, rectangle after.
  TWmfBuilder tooMany(0, 0, 96, 48, 96, 1);
  tooMany.Brush(kMfRed).Brush(kMfBlue);
  TWmfBuilder badSelect(0, 0, 96, 48, 96, 2);
  badSelect.Rec(kMetaSelectObject, {5});
  const struct {
    const char* Name;
    std::string Bytes;
  } Cases[] = {
      {"empty", ""},
      {"header cut", g.substr(0, 12)},
      {"wrong header size", with16(2, 8)},
      {"wrong type", with16(0, 7)},
      {"size field beyond the bytes", with32(6, uint32_t(g.size()))},
      {"record of two words", with32(18, 2)},
      {"record beyond the file", with32(18, 0x10000)},
      {"polygon count beyond its record", with16(46, 200)},
      {"no end record", g.substr(0, g.size() - 6)},
      {"more objects than the table", tooMany.Bits()},
      {"object index beyond the table", badSelect.Bits()},
  };
  for (const auto& c : Cases) {
    EXPECT_THROW(CheckWinMetaFileBits(MfBytes(c.Bytes), c.Bytes.size()), EInvalidGraphic) << c.Name;
    EXPECT_EQ(SetWinMetaFileBits(UINT(c.Bytes.size()), MfBytes(c.Bytes), nullptr, nullptr), nullptr) << c.Name;
  }
}

// Whether a column of the canvas holds ink between two rows.
bool MfInkedColumn(const TestCanvas& c, int x, int y0, int y1) {
  for (int y = y0; y < y1; ++y)
    if (c.At(x, y) != kMfWhite) return true;
  return false;
}

// A text record's distances place its characters, whatever the font's advances: three narrow
// letters 20 units apart, at scales one and two, from an enhanced and a Windows metafile.
TEST(Metafile, TextRecordsPlaceTheirCharactersAtTheirDistances) {
  TEmfBuilder e;
  e.Rec(kEmrSetBkMode, {1}).Text(4, 10, u"III", {20, 20, 20});
  HENHMETAFILE emf = MfEmf(e.Bytes());
  TWmfBuilder w;
  w.Rec(kMetaSetWindowOrg, {0, 0}).Rec(kMetaSetWindowExt, {48, 96});
  w.Text(4, 10, "III", {20, 20, 20});
  const std::string bits = w.Bits();
  HENHMETAFILE wmf = SetWinMetaFileBits(UINT(bits.size()), MfBytes(bits), nullptr, nullptr);
  for (HENHMETAFILE mf : {emf, wmf}) {
    ASSERT_NE(mf, nullptr);
    for (int scale : {1, 2}) {
      SCOPED_TRACE(std::string(mf == emf ? "enhanced" : "Windows") + " metafile at scale " + std::to_string(scale));
      TestCanvas c(96 * scale, 48 * scale);
      MfPlay(c, mf, RECT{0, 0, 96 * scale, 48 * scale});
      std::string columns;  // '#' for a column with ink, in steps of 4 units
      for (int x = 0; x < 64 * scale; ++x)
        if (x % (4 * scale) == 0) columns += MfInkedColumn(c, x, 0, 48 * scale) ? '#' : '.';
        else if (MfInkedColumn(c, x, 0, 48 * scale)) columns.back() = '#';
      EXPECT_EQ(columns, ".#....#....#....") << "each letter in the 4 units after its origin";
    }
    DeleteEnhMetaFile(mf);
  }
}

// Pictures with one font a million units high and 200 characters, played into 40 x 30 as the
// picture check plays them: the glyph pixels rendered and the bytes cached follow the target,
// not the font (whole, their glyphs are thousands of pixels high: gigabytes of coverage). The
// enhanced ones are played as saved (their glyphs' ink lies beyond the target) and with their
// text moved 4000 units left and up, so that the 200 glyphs, one unit apart, cover the target.
TEST(Metafile, HugeFontTextCostsWhatTheTargetShows) {
  for (const char* name : {"picture--t1-emf-font-1e6-latin-200.emf", "picture--t1-emf-font-1e6-cjk-200.emf",
                           "picture--t1-wmf-font-1e6-200.wmf"}) {
    std::ifstream in(std::string(BX_SOURCE_DIR) + "/tests/platform/gdi/data/fuzz/" + name, std::ios::binary);
    std::vector<BYTE> bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    ASSERT_GT(bytes.size(), WMF_PLACEABLE_SIZE);
    const bool placeable = bytes[0] == 0xD7;
    for (bool moved : {false, true}) {
      if (moved && placeable) continue;
      SCOPED_TRACE(std::string(name) + (moved ? ", moved" : ""));
      if (moved) {
        // The reference point of the text record.
        auto u32 = [&](size_t at) {
          return uint32_t(bytes[at]) | uint32_t(bytes[at + 1]) << 8 | uint32_t(bytes[at + 2]) << 16 |
                 uint32_t(bytes[at + 3]) << 24;
        };
        size_t at = 0;
        while (at + 8 <= bytes.size() && u32(at) != kEmrExtTextOutW && u32(at + 4) > 0) at += u32(at + 4);
        ASSERT_LT(at + 40, bytes.size());
        for (size_t field : {size_t(36), size_t(40)}) {
          const uint32_t v = uint32_t(int32_t(u32(at + field)) - 4000);
          for (int i = 0; i < 4; ++i) bytes[at + field + size_t(i)] = BYTE(v >> (8 * i));
        }
      }
      auto i16 = [&](size_t at) { return int(int16_t(uint16_t(bytes[at] | (bytes[at + 1] << 8)))); };
      HENHMETAFILE mf = placeable ? bx_gdi::CreateWinMetaFile(bytes.data() + WMF_PLACEABLE_SIZE,
                                                              bytes.size() - WMF_PLACEABLE_SIZE,
                                                              RECT{i16(6), i16(8), i16(10), i16(12)})
                                  : SetEnhMetaFileBits(UINT(bytes.size()), bytes.data());
      ASSERT_NE(mf, nullptr);
      for (int play = 0; play < 2; ++play) {
        TestCanvas c(40, 30);
        const uint64_t rendered = GlyphPixelsRendered();
        const size_t cached = TGlyphCache::TotalBytes();
        MfPlay(c, mf, RECT{1, 1, 39, 29});
        // At most the target and a margin of two pixels for each of the 200 glyphs.
        EXPECT_LE(GlyphPixelsRendered() - rendered, uint64_t(200 * 42 * 32));
        EXPECT_LE(TGlyphCache::TotalBytes(), cached + 64 * 1024);
        if (moved) {
          EXPECT_GT(40 * 30 - c.Count(kMfWhite), 100) << "the glyphs show";
        }
      }
      DeleteEnhMetaFile(mf);
    }
  }
}
