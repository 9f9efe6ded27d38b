// TMetafile: EMF and placeable WMF pictures read, sized, drawn and written back unchanged, and
// metafiles on the clipboard.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "platform/gdi/MetafileTestUtil.h"
#include "platform/rtl/Exceptions.h"
#include "platform/rtl/Streams.h"
#include "platform/vcl/Clipbrd.h"
#include "platform/vcl/Graphics.h"
#include "platform/win/Windows.h"

using namespace mftest;

namespace {

void Load(TGraphic& g, const std::string& bytes) {
  TMemoryStream ms;
  ms.WriteBytes(bytes);
  ms.SetPosition(0);
  g.LoadFromStream(ms);
}

std::string SavedOf(TGraphic& g) {
  TMemoryStream ms;
  g.SaveToStream(ms);
  ms.SetPosition(0);
  return ms.ReadBytes(ms.Size());
}

std::string RedBox() {
  TEmfBuilder b;
  b.Brush(1, RGB(255, 0, 0)).Select(1).Select(0x80000000u | 8).Rec(kEmrRectangle, {10, 10, 40, 30});
  return b.Bytes();
}

}  // namespace

TEST(MetafilePicture, EnhancedMetafileSizeDrawingAndBytes) {
  const std::string bytes = RedBox();
  TMetafile m;
  EXPECT_TRUE(m.Empty());
  Load(m, bytes);
  EXPECT_FALSE(m.Empty());
  EXPECT_TRUE(m.Enhanced());
  EXPECT_EQ(m.Width(), 96);
  EXPECT_EQ(m.Height(), 48);
  EXPECT_TRUE(m.Transparent());
  EXPECT_EQ(SavedOf(m), bytes);
  TBitmap b;
  b.SetPixelFormat(pf24bit);
  b.SetSize(192, 96);
  b.Canvas()->StretchDraw(TRect{0, 0, 192, 96}, &m);
  EXPECT_EQ(b.Canvas()->Pixels(50, 40), clRed);
  EXPECT_EQ(b.Canvas()->Pixels(10, 10), clWhite);
  // A copy, and its pixels as a bitmap of its size.
  TMetafile copy;
  copy.Assign(&m);
  EXPECT_EQ(SavedOf(copy), bytes);
  TBitmap pixels;
  pixels.Assign(&copy);
  EXPECT_EQ(pixels.Width(), 96);
  EXPECT_EQ(pixels.Canvas()->Pixels(20, 20), clRed);
  EXPECT_EQ(pixels.Canvas()->Pixels(60, 20), clWhite);
  // By file, through the picture registry.
  const auto file = std::filesystem::path(BX_TEST_OUTPUT_DIR) / "metafile-box.emf";
  std::ofstream(file, std::ios::binary) << bytes;
  TPicture pic;
  pic.LoadFromFile(file.string());
  ASSERT_NE(dynamic_cast<TMetafile*>(pic.Graphic()), nullptr);
  EXPECT_EQ(pic.Width(), 96);
}

TEST(MetafilePicture, PlaceableWindowsMetafile) {
  TWmfBuilder w(0, 0, 1440, 720, 1440);
  w.Rec(kMetaSetWindowOrg, {0, 0}).Rec(kMetaSetWindowExt, {720, 1440});
  w.Brush(RGB(0, 0, 255)).Rec(kMetaSelectObject, {0}).Rec(kMetaRectangle, {720, 720, 0, 0});
  const std::string bytes = w.Bytes();
  TMetafile m;
  Load(m, bytes);
  EXPECT_FALSE(m.Enhanced());
  EXPECT_EQ(m.Width(), 96) << "1440 units at 1440 per inch";
  EXPECT_EQ(m.Height(), 48);
  EXPECT_EQ(SavedOf(m), bytes);
  TBitmap b;
  b.SetPixelFormat(pf24bit);
  b.SetSize(96, 48);
  m.Draw(b.Canvas(), TRect{0, 0, 96, 48});
  EXPECT_EQ(b.Canvas()->Pixels(20, 20), clBlue);
  EXPECT_EQ(b.Canvas()->Pixels(70, 20), clWhite);
}

TEST(MetafilePicture, DamagedMetafilesRaiseAndLeaveItEmpty) {
  const std::string emf = RedBox();
  std::string badSum = TWmfBuilder().Bytes();
  badSum[20] = char(badSum[20] ^ 1);
  std::string emptyBox = TWmfBuilder(10, 10, 10, 20).Bytes();
  std::string zeroFrame = emf;
  for (int i = 24; i < 40; ++i) zeroFrame[size_t(i)] = 0;
  const struct {
    const char* Name;
    std::string Bytes;
  } Cases[] = {
      {"empty", ""},
      {"text", "not a metafile at all, not at all"},
      {"cut", emf.substr(0, emf.size() - 8)},
      {"placeable header cut", TWmfBuilder().Bytes().substr(0, 16)},
      {"placeable checksum", badSum},
      {"empty box", emptyBox},
      {"metafile after the placeable header cut", TWmfBuilder().Bytes().substr(0, 30)},
      {"frame without a size", zeroFrame},
  };
  for (const auto& c : Cases) {
    TMetafile m;
    Load(m, emf);
    EXPECT_THROW(Load(m, c.Bytes), EInvalidGraphic) << c.Name;
    EXPECT_TRUE(m.Empty()) << c.Name;
    EXPECT_EQ(m.Width(), 0) << c.Name;
    EXPECT_EQ(SavedOf(m), "") << c.Name;
  }
}

TEST(MetafilePicture, MetafilesGoOnTheClipboardAsBothFormats) {
  const std::string bytes = RedBox();
  TMetafile m;
  Load(m, bytes);
  Clipboard()->Assign(&m);
  EXPECT_TRUE(Clipboard()->HasFormat(CF_ENHMETAFILE));
  EXPECT_TRUE(Clipboard()->HasFormat(CF_METAFILEPICT));
  EXPECT_FALSE(Clipboard()->HasFormat(CF_BITMAP));
  EXPECT_TRUE(Clipboard()->HasFormat(CF_PICTURE));
  EXPECT_EQ(GetClipboardBytes(CF_ENHMETAFILE), bytes);
  TPicture pic;
  pic.Assign(Clipboard());
  auto* back = dynamic_cast<TMetafile*>(pic.Graphic());
  ASSERT_NE(back, nullptr);
  EXPECT_EQ(SavedOf(*back), bytes);
  // A bitmap asked of a metafile clipboard gets its pixels.
  TBitmap b;
  b.Assign(Clipboard());
  EXPECT_EQ(b.Width(), 96);
  EXPECT_EQ(b.Canvas()->Pixels(20, 20), clRed);
  Clipboard()->Clear();
}
