#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>

#include "platform/gdi/Png.h"
#include "platform/gdi/Surface.h"
#include "platform/rtl/Exceptions.h"
#include "platform/rtl/Streams.h"
#include "platform/vcl/Graphics.h"
#include "platform/vcl/Jpeg.h"
#include "platform/vcl/PngImage.h"

namespace {

// A w x h picture of the given 0xAARRGGBB pixels, row by row.
std::string PngBytes(int w, int h, const std::vector<uint32_t>& argb) {
  Surface s(w, h, 32);
  for (int y = 0; y < h; ++y) std::memcpy(s.ScanLine(y), argb.data() + size_t(y) * size_t(w), size_t(w) * 4);
  std::vector<uint8_t> v = EncodePng(s, true);
  return std::string(v.begin(), v.end());
}

void LoadPng(TPngImage& p, const std::string& bytes) {
  TMemoryStream ms;
  ms.WriteBytes(bytes);
  ms.SetPosition(0);
  p.LoadFromStream(ms);
}

std::string SavedBytes(TGraphic& g) {
  TMemoryStream ms;
  g.SaveToStream(ms);
  ms.SetPosition(0);
  return ms.ReadBytes(ms.Size());
}

uint32_t PixelOf(const TPngImage& p, int x, int y) {
  return reinterpret_cast<const uint32_t*>(p.Image()->ScanLine(y))[x];
}

}  // namespace

TEST(PngImage, ReadsKeepsTheBytesAndTheAlpha) {
  const std::vector<uint32_t> px = {0xFFFF0000, 0x8000FF00, 0x00000000, 0xFF0000FF, 0x40102030, 0xFFFFFFFF};
  const std::string bytes = PngBytes(3, 2, px);
  TPngImage p;
  LoadPng(p, bytes);
  ASSERT_FALSE(p.Empty());
  EXPECT_EQ(p.Width(), 3);
  EXPECT_EQ(p.Height(), 2);
  for (int i = 0; i < 6; ++i) EXPECT_EQ(PixelOf(p, i % 3, i / 3), px[size_t(i)]) << i;
  EXPECT_TRUE(p.HasAlpha());
  EXPECT_TRUE(p.Transparent());
  EXPECT_EQ(SavedBytes(p), bytes) << "written back unchanged";
  EXPECT_THROW(p.SetWidth(5), EInvalidGraphic);

  // An opaque picture is not transparent; a copy keeps everything.
  TPngImage opaque;
  LoadPng(opaque, PngBytes(2, 1, {0xFF112233, 0xFF445566}));
  EXPECT_FALSE(opaque.HasAlpha());
  EXPECT_FALSE(opaque.Transparent());
  TPngImage copy;
  copy.Assign(&p);
  EXPECT_EQ(SavedBytes(copy), bytes);
  EXPECT_EQ(PixelOf(copy, 1, 0), 0x8000FF00u);
}

TEST(PngImage, DamagedOrOversizedFilesRaiseAndLeaveThePictureEmpty) {
  const std::string good = PngBytes(4, 4, std::vector<uint32_t>(16, 0xFF00FF00));
  // A header that claims more pixels than any picture may have: refused before decoding.
  std::string huge = good;
  huge[16] = 0x00, huge[17] = 0x01, huge[18] = 0x00, huge[19] = 0x00;  // width 65536
  std::string big = good;
  big[16] = 0x00, big[17] = 0x00, big[18] = 0x40, big[19] = 0x00;  // 16384 x 16384
  big[20] = 0x00, big[21] = 0x00, big[22] = 0x40, big[23] = 0x00;
  std::string zero = good;
  zero[19] = 0;
  zero[18] = 0;
  std::string badCrc = good;
  badCrc[30] = char(badCrc[30] ^ 0x55);
  std::string badData = good;
  for (size_t i = 41; i < badData.size() - 12; ++i) badData[i] = char(0xA5);
  const struct {
    const char* name;
    std::string bytes;
  } cases[] = {
      {"empty", ""},
      {"signature only", good.substr(0, 8)},
      {"header cut", good.substr(0, 20)},
      {"cut in the data", good.substr(0, good.size() / 2)},
      {"not a PNG", std::string("GIF89a") + std::string(40, '\0')},
      {"width 65536", huge},
      {"16384 x 16384", big},
      {"width 0", zero},
      {"header checksum wrong", badCrc},
      {"data damaged", badData},
  };
  for (const auto& c : cases) {
    TPngImage p;
    LoadPng(p, good);
    EXPECT_THROW(LoadPng(p, c.bytes), EInvalidGraphic) << c.name;
    EXPECT_TRUE(p.Empty()) << c.name;
    EXPECT_EQ(SavedBytes(p), "") << c.name;
  }
}

TEST(PngImage, DrawsBlendedAndGoesToAndFromBitmaps) {
  TPngImage p;
  LoadPng(p, PngBytes(2, 1, {0x80FF0000, 0x00000000}));
  TBitmap canvas;
  canvas.SetPixelFormat(pf24bit);
  canvas.SetSize(4, 2);  // white
  p.Draw(canvas.Canvas(), TRect{0, 0, 4, 2});
  const TColor half = canvas.Canvas()->Pixels(0, 0);  // half red over white: (255, 127, 127)
  EXPECT_EQ(GetRValue(ColorToRGB(half)), 255);
  EXPECT_NEAR(GetGValue(ColorToRGB(half)), 127, 2);
  EXPECT_NEAR(GetBValue(ColorToRGB(half)), 127, 2);
  EXPECT_EQ(canvas.Canvas()->Pixels(3, 1), clWhite) << "a clear pixel leaves the canvas alone";
  // Drawn opaque when told so: the colour as stored.
  p.SetTransparent(false);
  p.Draw(canvas.Canvas(), TRect{0, 0, 4, 2});
  EXPECT_EQ(canvas.Canvas()->Pixels(0, 0), clRed);

  // To a bitmap and back: 32 bits with the alpha; from a bitmap without alpha: opaque.
  TBitmap b;
  b.Assign(&p);
  EXPECT_EQ(b.PixelFormat(), pf32bit);
  EXPECT_EQ(b.Width(), 2);
  EXPECT_EQ(static_cast<const uint32_t*>(b.ScanLine(0))[0], 0x80FF0000u);
  TBitmap rgb;
  rgb.SetPixelFormat(pf24bit);
  rgb.SetSize(2, 2);
  rgb.Canvas()->SetPixels(1, 1, clBlue);
  TPngImage fromBitmap;
  fromBitmap.Assign(&rgb);
  EXPECT_FALSE(fromBitmap.HasAlpha());
  EXPECT_EQ(PixelOf(fromBitmap, 1, 1), 0xFF0000FFu);
  TPngImage back;
  LoadPng(back, SavedBytes(fromBitmap));  // encoded on saving
  EXPECT_EQ(PixelOf(back, 1, 1), 0xFF0000FFu);
  EXPECT_EQ(PixelOf(back, 0, 0), 0xFFFFFFFFu);
  // A JPEG made of a PNG: compressed from its pixels.
  TJPEGImage jpeg;
  jpeg.Assign(&back);
  EXPECT_EQ(jpeg.Width(), 2);
  EXPECT_EQ(SavedBytes(jpeg).substr(0, 2), "\xFF\xD8");
}

TEST(PngImage, RegisteredForPngFiles) {
  EXPECT_EQ(GraphicClassForExtension(".PNG"), TPngImage::StaticClass());
  EXPECT_EQ(GraphicExtension(TPngImage::StaticClass()), "png");
  EXPECT_NE(dynamic_cast<TPngImage*>(NewGraphic(TPngImage::StaticClass()).get()), nullptr);
  const auto file = std::filesystem::path(BX_TEST_OUTPUT_DIR) / "pngimage-registered.png";
  const std::string bytes = PngBytes(3, 1, {0xFF010203, 0x7F040506, 0x00000000});
  std::ofstream(file, std::ios::binary) << bytes;
  TPicture pic;
  pic.LoadFromFile(file.string());
  ASSERT_NE(dynamic_cast<TPngImage*>(pic.Graphic()), nullptr);
  EXPECT_EQ(pic.Width(), 3);
  // Streamed in a form: the class name and the bytes.
  TPicture copy;
  copy.Assign(&pic);
  EXPECT_EQ(SavedBytes(*copy.Graphic()), bytes);
}
