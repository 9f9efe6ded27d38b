#include <gtest/gtest.h>

#include <cstring>

#include "checks/FuzzCheck.h"
#include "platform/gdi/Png.h"
#include "platform/gdi/Surface.h"
#include "platform/rtl/Exceptions.h"
#include "platform/rtl/Streams.h"
#include "platform/vcl/Clipbrd.h"
#include "platform/vcl/Graphics.h"
#include "platform/vcl/Jpeg.h"
#include "platform/vcl/PngImage.h"
#include "platform/win/Windows.h"

namespace {

class ClipbrdTest : public ::testing::Test {
protected:
  void SetUp() override { Clipboard()->Clear(); }
  void TearDown() override { Clipboard()->Clear(); }
};

// A 3 x 2 bitmap, a different colour in every pixel.
void Paint(TBitmap& b) {
  b.SetPixelFormat(pf24bit);
  b.SetSize(3, 2);
  for (int i = 0; i < 6; ++i) b.Canvas()->SetPixels(i % 3, i / 3, TColor(0x101010 * (i + 1)));
}

void ExpectPainted(TBitmap* b) {
  ASSERT_NE(b, nullptr);
  ASSERT_EQ(b->Width(), 3);
  ASSERT_EQ(b->Height(), 2);
  for (int i = 0; i < 6; ++i) EXPECT_EQ(b->Canvas()->Pixels(i % 3, i / 3), TColor(0x101010 * (i + 1))) << i;
}

}  // namespace

TEST_F(ClipbrdTest, TextAndFormats) {
  EXPECT_FALSE(Clipboard()->HasFormat(CF_PICTURE));
  EXPECT_NE(CF_PICTURE, 0u);
  EXPECT_EQ(CF_PICTURE, RegisterClipboardFormat("Picture")) << "one registered format";
  Clipboard()->SetAsText("line one\nzwei");
  EXPECT_EQ(Clipboard()->AsText(), "line one\nzwei");
  EXPECT_TRUE(Clipboard()->HasFormat(CF_TEXT));
  EXPECT_FALSE(Clipboard()->HasFormat(CF_BITMAP));
  EXPECT_FALSE(Clipboard()->HasFormat(CF_PICTURE));
  TPicture pic;
  EXPECT_THROW(pic.Assign(Clipboard()), EInvalidGraphic);
  EXPECT_EQ(pic.Graphic(), nullptr);
}

TEST_F(ClipbrdTest, PicturesGoAsBitmapsOfTheirPixels) {
  TBitmap b;
  Paint(b);
  Clipboard()->Assign(&b);
  EXPECT_TRUE(Clipboard()->HasFormat(CF_BITMAP));
  EXPECT_TRUE(Clipboard()->HasFormat(CF_PICTURE));
  EXPECT_FALSE(Clipboard()->HasFormat(CF_METAFILEPICT));
  EXPECT_TRUE(Clipboard()->AsText().empty()) << "the clipboard was cleared first";
  TPicture pic;
  pic.Assign(Clipboard());
  ASSERT_NE(dynamic_cast<TBitmap*>(pic.Graphic()), nullptr);
  ExpectPainted(pic.Bitmap());
  EXPECT_EQ(pic.Bitmap()->PixelFormat(), pf24bit) << "the depth is kept";
  TMemoryStream a, c;
  b.SaveToStream(a);
  pic.Bitmap()->SaveToStream(c);
  EXPECT_EQ(a.Size(), c.Size()) << "the same bytes back";

  // Any other graphic: its pixels. The clipboard takes a picture too, and into any graphic.
  TPngImage png;
  png.Assign(&b);
  TPicture holder;
  holder.SetGraphic(&png);
  Clipboard()->Clear();
  Clipboard()->Assign(&holder);
  TBitmap out;
  out.Assign(Clipboard());
  ExpectPainted(&out);
  TPngImage pngOut;
  pngOut.Assign(Clipboard());
  EXPECT_EQ(pngOut.Width(), 3);
  EXPECT_EQ(reinterpret_cast<const uint32_t*>(pngOut.Image()->ScanLine(1))[2], 0xFF606060u);

  // An empty picture only clears the clipboard.
  TPicture empty;
  Clipboard()->Assign(&empty);
  EXPECT_FALSE(Clipboard()->HasFormat(CF_PICTURE));
}

TEST_F(ClipbrdTest, OpeningNests) {
  Clipboard()->Open();
  Clipboard()->Open();
  Clipboard()->SetAsText("a");
  Clipboard()->Close();
  // Still open: setting more works without opening again.
  EXPECT_TRUE(SetClipboardBytes(CF_METAFILEPICT + 100, "x"));
  Clipboard()->Close();
  EXPECT_FALSE(SetClipboardBytes(CF_METAFILEPICT + 100, "x")) << "closed with the last Close";
  Clipboard()->Close();  // one too many: nothing
  EXPECT_EQ(Clipboard()->AsText(), "a");
}

namespace {

void PutLe(std::string& s, uint32_t v, int bytes) {
  for (int i = 0; i < bytes; ++i) s += char((v >> (8 * i)) & 0xFF);
}

// A packed DIB of one row of two pixels: header of the given size, the masks as given (after
// the header for a 40-byte one, inside it for the larger ones), then the pixel row.
std::string TwoPixelDib(uint32_t headerSize, int bits, uint32_t compression, std::vector<uint32_t> masks,
                        std::vector<uint32_t> pixels) {
  std::string d;
  PutLe(d, headerSize, 4);
  PutLe(d, 2, 4);  // width
  PutLe(d, 1, 4);  // height
  PutLe(d, 1, 2);
  PutLe(d, uint32_t(bits), 2);
  PutLe(d, compression, 4);
  PutLe(d, uint32_t(bits / 8 * 2 + 3) & ~3u, 4);
  d += std::string(16, '\0');  // resolution, colours used and important
  if (headerSize > 40) {
    masks.resize(4, 0);
    for (uint32_t m : masks) PutLe(d, m, 4);
    d.resize(headerSize, '\0');
  } else {
    for (uint32_t m : masks) PutLe(d, m, 4);
  }
  for (uint32_t p : pixels) PutLe(d, p, bits / 8);
  while (d.size() % 4) d += '\0';
  return d;
}

}  // namespace

// A DIB on the clipboard pastes with its masks skipped as its compression says: three after a
// 40-byte header for bit fields, four for bit fields with alpha, none inside larger headers.
TEST_F(ClipbrdTest, DibsPasteWithTheirColourMasksSkipped) {
  const struct {
    const char* name;
    std::string dib;
  } cases[] = {
      {"24 bits", TwoPixelDib(40, 24, 0, {}, {0xFF0000, 0x0000FF})},
      {"16 bits, 5-6-5 fields", TwoPixelDib(40, 16, 3, {0xF800, 0x07E0, 0x001F}, {0xF800, 0x001F})},
      {"32 bits, three fields", TwoPixelDib(40, 32, 3, {0xFF0000, 0xFF00, 0xFF}, {0xFF0000, 0x0000FF})},
      {"32 bits, four fields with alpha", TwoPixelDib(40, 32, 6, {0xFF0000, 0xFF00, 0xFF, 0xFF000000},
                                                      {0xFFFF0000, 0xFF0000FF})},
      {"v5 header, fields inside", TwoPixelDib(124, 32, 3, {0xFF0000, 0xFF00, 0xFF}, {0xFF0000, 0x0000FF})},
  };
  for (const auto& c : cases) {
    Clipboard()->Clear();
    TBitmap placeholder;
    placeholder.SetSize(1, 1);
    Clipboard()->Open();
    SetClipboardBitmap(placeholder.Handle());
    SetClipboardBytes(CF_DIB, c.dib);
    Clipboard()->Close();
    TBitmap pasted;
    pasted.Assign(Clipboard());
    ASSERT_EQ(pasted.Width(), 2) << c.name;
    ASSERT_EQ(pasted.Height(), 1) << c.name;
    EXPECT_EQ(pasted.Canvas()->Pixels(0, 0), TColor(0x0000FF)) << c.name << ": red";
    EXPECT_EQ(pasted.Canvas()->Pixels(1, 0), TColor(0xFF0000)) << c.name << ": blue";
  }
  // The saved finding: compression 6 after a 40-byte header, pasted as a picture.
  const std::string finding = fuzzcheck::ReadInput(std::string(BX_SOURCE_DIR) +
                                                   "/tests/platform/vcl/data/fuzz/clipboard--c1-dib-bitfields-six.bin");
  ASSERT_GT(finding.size(), 1u);
  Clipboard()->Clear();
  TBitmap placeholder;
  placeholder.SetSize(1, 1);
  Clipboard()->Open();
  SetClipboardBitmap(placeholder.Handle());
  SetClipboardBytes(CF_DIB, finding.substr(1));  // the first byte names the format
  Clipboard()->Close();
  TPicture picture;
  picture.Assign(Clipboard());
  ASSERT_NE(picture.Bitmap(), nullptr);
  ASSERT_EQ(picture.Width(), 2);
  EXPECT_EQ(picture.Bitmap()->Canvas()->Pixels(0, 0), TColor(0x0000FF));
  EXPECT_EQ(picture.Bitmap()->Canvas()->Pixels(1, 0), TColor(0xFF0000));
}
