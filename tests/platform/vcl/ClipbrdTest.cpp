#include <gtest/gtest.h>

#include <cstring>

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
