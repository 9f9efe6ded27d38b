// The drawing classes: canvas and its objects, bitmaps in every pixel format, transparency,
// icons, JPEG pictures, metafiles, the picture holder and its registry, damaged files.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "platform/gdi/BmpCodec.h"
#include "platform/gdi/DC.h"
#include "platform/gdi/IcoCodec.h"
#include "platform/gdi/JpegCodec.h"
#include "platform/gdi/Objects.h"
#include "platform/gdi/Surface.h"
#include "platform/gdi/Text.h"
#include "platform/rtl/Exceptions.h"
#include "platform/rtl/Streams.h"
#include "platform/vcl/Graphics.h"
#include "platform/vcl/Jpeg.h"
#include "platform/vcl/PngImage.h"

namespace {

std::string OutDir() {
  std::string d = std::string(BX_TEST_OUTPUT_DIR) + "/pictures";
  std::filesystem::create_directories(d);
  return d;
}

void WriteFile(const std::string& name, const std::vector<uint8_t>& bytes) {
  std::ofstream f(name, std::ios::binary);
  f.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
}

std::unique_ptr<TBitmap> WhiteBitmap(int w, int h) {
  auto b = std::make_unique<TBitmap>();
  b->SetPixelFormat(pf24bit);
  b->SetSize(w, h);
  return b;
}

class FontOverride : public ::testing::Test {
protected:
  void SetUp() override { SetTextFontFileOverride("/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf"); }
  void TearDown() override { SetTextFontFileOverride(""); }
};

}  // namespace

TEST(Canvas, ObjectChangesReachTheContext) {
  auto bmp = WhiteBitmap(20, 20);
  TCanvas* c = bmp->Canvas();
  HDC dc = c->Handle();
  c->Pen()->SetColor(clRed);
  c->MoveTo(0, 0);
  c->LineTo(10, 0);
  EXPECT_EQ(c->Pixels(5, 0), clRed);
  // The changed pen is selected at once, before any drawing.
  c->Pen()->SetColor(clBlue);
  LOGPEN lp;
  ASSERT_GT(GetObject(GetCurrentObject(dc, OBJ_PEN), sizeof lp, &lp), 0);
  EXPECT_EQ(lp.lopnColor, COLORREF(clBlue));
  c->Pen()->SetMode(pmXor);
  EXPECT_EQ(GetROP2(dc), R2_XORPEN);
  c->Pen()->SetMode(pmCopy);

  c->Brush()->SetColor(clLime);
  LOGBRUSH lb;
  ASSERT_GT(GetObject(GetCurrentObject(dc, OBJ_BRUSH), sizeof lb, &lb), 0);
  EXPECT_EQ(lb.lbColor, COLORREF(clLime));
  c->FillRect(Rect(2, 2, 6, 6));
  EXPECT_EQ(c->Pixels(3, 3), clLime);
  EXPECT_EQ(c->Pixels(6, 6), clWhite);
  c->Brush()->SetStyle(bsClear);
  EXPECT_EQ(GetBkMode(dc), TRANSPARENT);

  // The font is selected by the first text call, and follows every change from then on.
  c->TextExtent("x");
  c->Font()->SetSize(20);
  LOGFONT lf;
  ASSERT_GT(GetObject(GetCurrentObject(dc, OBJ_FONT), sizeof lf, &lf), 0);
  EXPECT_EQ(lf.lfHeight, -27);
  c->Font()->SetColor(clMaroon);
  EXPECT_EQ(GetTextColor(dc), COLORREF(clMaroon));

  // Shapes, clip box, change events.
  int changing = 0, changed = 0;
  struct Counter {
    int* n;
    void Hit(TObject*) { ++*n; }
  } a{&changing}, b{&changed};
  c->OnChanging = TNotifyEvent(&a, &Counter::Hit);
  c->OnChange = TNotifyEvent(&b, &Counter::Hit);
  c->Brush()->SetColor(clYellow);
  c->Pen()->SetColor(clBlack);
  c->Rectangle(10, 10, 15, 15);
  EXPECT_EQ(c->Pixels(10, 10), clBlack);
  EXPECT_EQ(c->Pixels(12, 12), clYellow);
  EXPECT_EQ(c->Pixels(15, 15), clWhite);
  EXPECT_EQ(changing, 1);
  EXPECT_EQ(changed, 1);
  TRect clip = c->ClipRect();
  EXPECT_EQ(clip, Rect(0, 0, 20, 20));
  c->SetPixels(19, 19, clNavy);
  EXPECT_EQ(c->Pixels(19, 19), clNavy);
  c->OnChanging = nullptr;
  c->OnChange = nullptr;
}

TEST(Canvas, AllShapesAndFloodFill) {
  auto bmp = WhiteBitmap(40, 40);
  TCanvas* c = bmp->Canvas();
  c->Brush()->SetColor(clRed);
  c->Ellipse(0, 0, 10, 10);
  EXPECT_EQ(c->Pixels(5, 5), clRed);
  EXPECT_EQ(c->Pixels(0, 0), clWhite);
  c->RoundRect(10, 0, 20, 10, 4, 4);
  EXPECT_EQ(c->Pixels(15, 5), clRed);
  c->Polygon({{20, 0}, {30, 0}, {30, 10}});
  EXPECT_EQ(c->Pixels(28, 3), clRed);
  c->Pie(0, 10, 10, 20, 10, 15, 5, 10);
  c->Chord(10, 10, 20, 20, 20, 15, 10, 15);
  c->Arc(20, 10, 30, 20, 30, 15, 20, 15);
  c->Polyline({{0, 30}, {10, 30}});
  EXPECT_EQ(c->Pixels(5, 30), clBlack);
  c->Brush()->SetColor(clGreen);
  c->FrameRect(Rect(30, 30, 40, 40));
  EXPECT_EQ(c->Pixels(30, 35), clGreen);
  EXPECT_EQ(c->Pixels(35, 35), clWhite);
  c->Brush()->SetColor(clBlue);
  c->FloodFill(35, 35, clWhite, fsSurface);
  EXPECT_EQ(c->Pixels(35, 35), clBlue);
  EXPECT_EQ(c->Pixels(30, 35), clGreen);
  EXPECT_EQ(c->Pixels(25, 35), clWhite);  // outside the frame
  c->Brush()->SetColor(clWhite);
  c->DrawFocusRect(Rect(0, 32, 10, 40));
  EXPECT_NE(c->Pixels(0, 32), clWhite);

  // A plain canvas without a context cannot draw.
  TCanvas plain;
  EXPECT_THROW(plain.LineTo(1, 1), EInvalidOperation);
}

TEST(Canvas, AlternateAndUserStylePens) {
  // A horizontal line of 10 pixels: which of them the pen sets.
  struct Case {
    TPenStyle style;
    int width;
    const char* pixels;
  } cases[] = {
      {psAlternate, 1, "x.x.x.x.x."},  // every other pixel
      {psUserStyle, 1, "xxxxxxxxxx"},  // no dash list: solid
      {psAlternate, 3, "xxxxxxxxxx"},  // only one-pixel pens alternate
  };
  for (const Case& k : cases) {
    auto bmp = WhiteBitmap(20, 10);
    TCanvas* c = bmp->Canvas();
    c->Pen()->SetStyle(k.style);
    c->Pen()->SetWidth(k.width);
    EXPECT_EQ(c->Pen()->Style(), k.style);
    c->MoveTo(5, 5);
    c->LineTo(15, 5);
    std::string got;
    for (int x = 5; x < 15; ++x) got += c->Pixels(x, 5) == clBlack ? 'x' : '.';
    EXPECT_EQ(got, k.pixels) << int(k.style) << " width " << k.width;
  }
}

TEST_F(FontOverride, TextOutDrawsAndMeasures) {
  auto bmp = WhiteBitmap(80, 30);
  TCanvas* c = bmp->Canvas();
  c->Font()->SetColor(clBlack);
  c->Font()->SetHeight(-16);
  c->Brush()->SetStyle(bsClear);
  TSize ext = c->TextExtent("Hello");
  EXPECT_GT(ext.cx, 20);
  EXPECT_GE(ext.cy, 16);
  EXPECT_EQ(c->TextWidth("Hello"), ext.cx);
  c->TextOut(2, 2, "Hello");
  int dark = 0;
  for (int y = 0; y < 30; ++y)
    for (int x = 0; x < 80; ++x) dark += (ColorToRGB(c->Pixels(x, y)) & 0xFF) < 128;
  EXPECT_GT(dark, 20);
  EXPECT_EQ(c->PenPos().x, 2 + ext.cx);

  // TextRect fills its rectangle with a solid brush and clips the text.
  c->Brush()->SetColor(clYellow);
  c->TextRect(Rect(0, 20, 10, 30), 0, 20, "      WWWW");
  EXPECT_EQ(c->Pixels(9, 29), clYellow);
  for (int y = 21; y < 30; ++y)
    for (int x = 10; x < 80; ++x) ASSERT_EQ(c->Pixels(x, y), clWhite) << x << "," << y;
}

TEST(Bitmap, EveryPixelFormatRoundTripsAsBmp) {
  const TPixelFormat formats[] = {pf1bit, pf4bit, pf8bit, pf15bit, pf16bit, pf24bit, pf32bit, pfDevice};
  // Colours every format holds: black, white and the VGA ones (bright red is also in the
  // 256-colour default palette; 5-bit channels keep 0xFF and 0x00).
  for (TPixelFormat f : formats) {
    TBitmap a;
    a.SetPixelFormat(f);
    a.SetSize(11, 6);
    TCanvas* c = a.Canvas();
    c->Brush()->SetColor(clBlack);
    c->FillRect(Rect(0, 0, 5, 3));
    if (f != pf1bit) {
      c->Brush()->SetColor(clRed);
      c->FillRect(Rect(5, 3, 11, 6));
    }
    TMemoryStream ms;
    a.SaveToStream(ms);
    ms.SetPosition(0);
    TBitmap b;
    b.LoadFromStream(ms);
    SCOPED_TRACE(GetEnumName(EnumTypeInfo<TPixelFormat>(), f));
    EXPECT_EQ(b.PixelFormat(), f == pfDevice ? pf32bit : f);
    ASSERT_EQ(b.Width(), 11);
    ASSERT_EQ(b.Height(), 6);
    for (int y = 0; y < 6; ++y)
      for (int x = 0; x < 11; ++x) ASSERT_EQ(b.Canvas()->Pixels(x, y), a.Canvas()->Pixels(x, y)) << x << "," << y;
  }
}

TEST(Bitmap, PicturesStoredOneAfterAnotherReadInTurn) {
  TMemoryStream ms;
  for (int w : {3, 5}) {
    TBitmap b;
    b.SetPixelFormat(pf24bit);
    b.SetSize(w, 2);
    b.SaveToStream(ms);
  }
  ms.SetPosition(0);
  TBitmap first, second;
  first.LoadFromStream(ms);
  second.LoadFromStream(ms);
  EXPECT_EQ(first.Width(), 3);
  EXPECT_EQ(second.Width(), 5);
  EXPECT_EQ(ms.Remaining(), 0);
}

TEST(Bitmap, ScanLinesSizesAndFormats) {
  TBitmap b;
  EXPECT_TRUE(b.Empty());
  EXPECT_EQ(b.Handle(), nullptr);
  b.SetPixelFormat(pf24bit);
  b.SetSize(4, 3);
  auto* row = static_cast<uint8_t*>(b.ScanLine(1));
  row[0] = 0x10;  // blue of pixel (0, 1)
  row[1] = 0x20;
  row[2] = 0x30;
  EXPECT_EQ(b.Canvas()->Pixels(0, 1), TColor(0x102030));
  EXPECT_EQ(b.Canvas()->Pixels(3, 2), clWhite);  // a new bitmap is white
  EXPECT_THROW(b.ScanLine(3), EInvalidGraphic);
  EXPECT_THROW(b.ScanLine(-1), EInvalidGraphic);
  // Growing keeps the pixels; the new part is white.
  b.SetSize(6, 5);
  EXPECT_EQ(b.Canvas()->Pixels(0, 1), TColor(0x102030));
  EXPECT_EQ(b.Canvas()->Pixels(5, 4), clWhite);
  b.SetPixelFormat(pf32bit);
  EXPECT_EQ(b.Canvas()->Pixels(0, 1), TColor(0x102030));
  b.SetMonochrome(true);
  EXPECT_TRUE(b.Monochrome());
  EXPECT_EQ(b.Canvas()->Pixels(0, 1), clBlack);
  EXPECT_EQ(b.Canvas()->Pixels(5, 4), clWhite);

  TBitmap copy;
  copy.Assign(&b);
  EXPECT_EQ(copy.PixelFormat(), pf1bit);
  EXPECT_EQ(copy.Width(), 6);
  EXPECT_NE(copy.Handle(), b.Handle());
  copy.Assign(nullptr);
  EXPECT_TRUE(copy.Empty());
}

TEST(Bitmap, BitmapsThatCannotBeMadeRaiseOutOfResources) {
  TBitmap b;
  b.SetSize(4, 4);
  // Beyond what the window system makes at all, and beyond a limit a test sets.
  EXPECT_THROW(b.SetSize(70000, 70000), EOutOfResources);
  const int64_t old = SetBitmapPixelLimit(100);
  EXPECT_THROW(b.SetSize(20, 20), EOutOfResources);
  try {
    b.SetSize(11, 10);
    ADD_FAILURE() << "no exception";
  } catch (const EOutOfMemory&) {  // the kind callers that run out of memory catch
  }
  b.SetSize(10, 10);
  SetBitmapPixelLimit(old);
  EXPECT_EQ(b.Width(), 10);
  b.SetSize(20, 20);
  EXPECT_EQ(b.Width(), 20);
}

TEST(Bitmap, TransparentDrawLeavesTheKeyColourAlone) {
  auto dest = WhiteBitmap(10, 10);
  dest->Canvas()->Brush()->SetColor(clGreen);
  dest->Canvas()->FillRect(Rect(0, 0, 10, 10));

  auto sprite = WhiteBitmap(4, 4);
  sprite->Canvas()->Brush()->SetColor(clFuchsia);
  sprite->Canvas()->FillRect(Rect(0, 0, 4, 4));
  sprite->Canvas()->Brush()->SetColor(clRed);
  sprite->Canvas()->FillRect(Rect(1, 1, 3, 3));
  // tmAuto: the bottom-left pixel is the key.
  EXPECT_EQ(sprite->TransparentMode(), tmAuto);
  EXPECT_EQ(sprite->TransparentColor(), clFuchsia);
  sprite->SetTransparent(true);
  dest->Canvas()->Draw(3, 3, sprite.get());
  EXPECT_EQ(dest->Canvas()->Pixels(3, 3), clGreen);
  EXPECT_EQ(dest->Canvas()->Pixels(6, 6), clGreen);
  EXPECT_EQ(dest->Canvas()->Pixels(4, 4), clRed);
  EXPECT_EQ(dest->Canvas()->Pixels(5, 5), clRed);

  // tmFixed with another key: now the red centre is transparent and the border drawn.
  sprite->SetTransparentColor(clRed);
  EXPECT_EQ(sprite->TransparentMode(), tmFixed);
  dest->Canvas()->Draw(0, 0, sprite.get());
  EXPECT_EQ(dest->Canvas()->Pixels(0, 0), clFuchsia);
  EXPECT_EQ(dest->Canvas()->Pixels(1, 1), clGreen);

  // The mask: white where the key colour is.
  HBITMAP mask = sprite->MaskHandle();
  ASSERT_NE(mask, nullptr);
  Surface* m = GetBitmapSurface(mask);
  EXPECT_EQ(m->GetPixel32(1, 1) & 0xFFFFFF, 0xFFFFFFu);
  EXPECT_EQ(m->GetPixel32(0, 0) & 0xFFFFFF, 0u);

  // Opaque draw with a stretch.
  sprite->SetTransparent(false);
  dest->Canvas()->StretchDraw(Rect(0, 0, 8, 8), sprite.get());
  EXPECT_EQ(dest->Canvas()->Pixels(0, 0), clFuchsia);
  EXPECT_EQ(dest->Canvas()->Pixels(3, 3), clRed);

  // BrushCopy: the key colour's pixels show the brush.
  dest->Canvas()->Brush()->SetColor(clBlue);
  dest->Canvas()->BrushCopy(Rect(0, 0, 4, 4), sprite.get(), Rect(0, 0, 4, 4), clFuchsia);
  EXPECT_EQ(dest->Canvas()->Pixels(0, 0), clBlue);
  EXPECT_EQ(dest->Canvas()->Pixels(1, 1), clRed);

  // CopyRect with a copy mode.
  auto other = WhiteBitmap(4, 4);
  other->Canvas()->SetCopyMode(cmSrcCopy);
  other->Canvas()->CopyRect(Rect(0, 0, 4, 4), dest->Canvas(), Rect(0, 0, 4, 4));
  EXPECT_EQ(other->Canvas()->Pixels(0, 0), clBlue);
}

TEST(Bitmap, PatternBrushRepeatsTheBitmap) {
  TBitmap pattern;
  pattern.SetPixelFormat(pf24bit);
  pattern.SetSize(2, 2);
  pattern.Canvas()->SetPixels(0, 0, clBlack);
  pattern.Canvas()->SetPixels(1, 1, clBlack);
  auto dest = WhiteBitmap(6, 6);
  dest->Canvas()->Brush()->SetBitmap(&pattern);
  dest->Canvas()->FillRect(Rect(0, 0, 6, 6));
  EXPECT_EQ(dest->Canvas()->Pixels(2, 2), clBlack);
  EXPECT_EQ(dest->Canvas()->Pixels(3, 2), clWhite);
  EXPECT_EQ(dest->Canvas()->Pixels(5, 5), clBlack);
  dest->Canvas()->Brush()->SetBitmap(nullptr);
  EXPECT_EQ(dest->Canvas()->Brush()->Bitmap(), nullptr);
}

TEST(Bitmap, PatternBitmapIsACachedCheckerboard) {
  TBitmap* p = AllocPatternBitmap(clBlack, clWhite);
  ASSERT_NE(p, nullptr);
  EXPECT_EQ(p->Width(), 8);
  EXPECT_EQ(p->Height(), 8);
  for (int y = 0; y < 8; ++y)
    for (int x = 0; x < 8; ++x) EXPECT_EQ(p->Canvas()->Pixels(x, y), (x + y) % 2 ? clWhite : clBlack) << x << "," << y;
  EXPECT_EQ(AllocPatternBitmap(clBlack, clWhite), p);  // cached
  TBitmap* q = AllocPatternBitmap(clRed, clBlue);
  EXPECT_NE(q, p);
  EXPECT_EQ(q->Canvas()->Pixels(1, 0), clBlue);
  EXPECT_EQ(p->Canvas()->Pixels(1, 0), clWhite);  // the first one unchanged
}

TEST(Pictures, DamagedFilesRaiseAndLeaveThePictureEmpty) {
  std::vector<uint8_t> junk = {'B', 'M', 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 40, 0, 0, 0, 0xFF, 0xFF};
  TBitmap b;
  b.SetSize(3, 3);
  TCustomMemoryStream s1(junk.data(), Int64(junk.size()));
  EXPECT_THROW(b.LoadFromStream(s1), EInvalidGraphic);
  EXPECT_TRUE(b.Empty());

  TIcon icon;
  TCustomMemoryStream s2(junk.data(), Int64(junk.size()));
  EXPECT_THROW(icon.LoadFromStream(s2), EInvalidGraphic);
  EXPECT_TRUE(icon.Empty());

  TJPEGImage jpg;
  std::vector<uint8_t> badJpeg = {0xFF, 0xD8, 0xFF, 0xE0, 0, 16, 'J', 'F', 'I', 'F', 0, 1};
  TCustomMemoryStream s3(badJpeg.data(), Int64(badJpeg.size()));
  EXPECT_THROW(jpg.LoadFromStream(s3), EInvalidGraphic);
  EXPECT_TRUE(jpg.Empty());

  TMetafile meta;
  TCustomMemoryStream s4(junk.data(), Int64(junk.size()));
  try {
    meta.LoadFromStream(s4);
    ADD_FAILURE() << "metafile read";
  } catch (const EInvalidGraphic& e) {
    EXPECT_EQ(e.Message().rfind("Invalid metafile", 0), 0u) << e.Message();
  }
  EXPECT_TRUE(meta.Empty());

  // The component-stream form: a length beyond the data.
  TMemoryStream ms;
  ms.WriteInteger(1000);
  ms.WriteBytes("BM");
  ms.SetPosition(0);
  EXPECT_THROW(b.ReadData(ms), EInvalidGraphic);
}

TEST(Pictures, IconsLoadDrawAndSave) {
  auto img = std::make_unique<Surface>(8, 8, 32);
  for (int y = 0; y < 8; ++y)
    for (int x = 0; x < 8; ++x) img->SetPixel32(x, y, x < 4 ? 0xFFFF0000u : 0x00000000u);
  std::vector<uint8_t> file = EncodeIcoFile({img.get()});
  TCustomMemoryStream in(file.data(), Int64(file.size()));
  TIcon icon;
  icon.LoadFromStream(in);
  EXPECT_EQ(icon.Width(), 8);
  EXPECT_EQ(icon.ImageCount(), 1);
  EXPECT_THROW(icon.SetWidth(16), EInvalidGraphic);

  auto dest = WhiteBitmap(10, 10);
  dest->Canvas()->Draw(1, 1, &icon);
  EXPECT_EQ(dest->Canvas()->Pixels(2, 2), clRed);
  EXPECT_EQ(dest->Canvas()->Pixels(6, 2), clWhite);

  TMemoryStream out;
  icon.SaveToStream(out);
  ASSERT_EQ(out.Size(), Int64(file.size()));
  EXPECT_EQ(std::memcmp(out.Memory(), file.data(), file.size()), 0);

  TBitmap asBitmap;
  asBitmap.Assign(&icon);
  EXPECT_EQ(asBitmap.PixelFormat(), pf32bit);
  EXPECT_EQ(asBitmap.Width(), 8);
  EXPECT_EQ(asBitmap.Canvas()->Pixels(1, 1), clRed);

  TPicture pic;
  pic.SetGraphic(&icon);
  EXPECT_TRUE(IsA<TIcon>(pic.Graphic()));
  EXPECT_NE(pic.Graphic(), &icon);
}

TEST(Pictures, JpegImageDecodesOurOwnEncoding) {
  auto src = WhiteBitmap(32, 16);
  src->Canvas()->Brush()->SetColor(TColor(0x3060C0));
  src->Canvas()->FillRect(Rect(0, 0, 16, 16));
  TJPEGImage jpg;
  jpg.Assign(src.get());
  jpg.SetCompressionQuality(95);
  TMemoryStream ms;
  jpg.SaveToStream(ms);
  ASSERT_GT(ms.Size(), 100);
  ms.SetPosition(0);
  TJPEGImage back;
  back.LoadFromStream(ms);
  EXPECT_EQ(back.Width(), 32);
  EXPECT_EQ(back.Height(), 16);
  EXPECT_THROW(back.SetWidth(10), EInvalidGraphic);
  TBitmap bmp;
  bmp.Assign(&back);
  auto near = [](TColor a, TColor b) {
    for (int sh : {0, 8, 16})
      if (std::abs(int((a >> sh) & 0xFF) - int((b >> sh) & 0xFF)) > 10) return false;
    return true;
  };
  EXPECT_TRUE(near(bmp.Canvas()->Pixels(4, 4), TColor(0x3060C0))) << std::hex << bmp.Canvas()->Pixels(4, 4);
  EXPECT_TRUE(near(bmp.Canvas()->Pixels(28, 8), clWhite));
  back.SetGrayscale(true);
  TColor grey = back.Bitmap()->Canvas()->Pixels(4, 4);
  EXPECT_EQ(grey & 0xFF, (grey >> 8) & 0xFF);
  EXPECT_EQ(grey & 0xFF, (grey >> 16) & 0xFF);
  back.SetGrayscale(false);
  back.SetScale(jsHalf);
  EXPECT_EQ(back.Width(), 16);

  auto dest = WhiteBitmap(32, 16);
  dest->Canvas()->Draw(0, 0, &back);
  EXPECT_TRUE(near(dest->Canvas()->Pixels(2, 2), TColor(0x3060C0)));
}

TEST(Pictures, PictureChoosesTheClassByExtension) {
  const std::string dir = OutDir();
  TBitmap b;
  b.SetPixelFormat(pf8bit);
  b.SetSize(5, 5);
  b.SaveToFile(dir + "/p.bmp");
  TPicture pic;
  int changes = 0;
  struct Counter {
    int* n;
    void Hit(TObject*) { ++*n; }
  } counter{&changes};
  pic.OnChange = TNotifyEvent(&counter, &Counter::Hit);
  pic.LoadFromFile(dir + "/p.bmp");
  EXPECT_TRUE(IsA<TBitmap>(pic.Graphic()));
  EXPECT_EQ(pic.Width(), 5);
  EXPECT_GE(changes, 1);

  auto s = std::make_unique<Surface>(6, 4, 32);
  s->Fill(0xFF808080u);
  WriteFile(dir + "/p.JPG", EncodeJpeg(*s));
  pic.LoadFromFile(dir + "/p.JPG");
  EXPECT_TRUE(IsA<TJPEGImage>(pic.Graphic()));
  EXPECT_EQ(pic.Height(), 4);
  WriteFile(dir + "/p.ico", EncodeIcoFile({s.get()}));
  pic.LoadFromFile(dir + "/p.ico");
  EXPECT_TRUE(IsA<TIcon>(pic.Graphic()));

  // Unknown extensions and unreadable files: a clear error, the picture keeps its graphic.
  try {
    pic.LoadFromFile(dir + "/p.xyz");
    ADD_FAILURE() << "unknown extension accepted";
  } catch (const EInvalidGraphic& e) {
    EXPECT_EQ(e.Message(), "Unknown picture file extension (.xyz)");
  }
  EXPECT_THROW(pic.LoadFromFile(dir + "/noextension"), EInvalidGraphic);
  WriteFile(dir + "/broken.bmp", {'B', 'M', 0, 0});
  EXPECT_THROW(pic.LoadFromFile(dir + "/broken.bmp"), EInvalidGraphic);
  EXPECT_TRUE(IsA<TIcon>(pic.Graphic()));
  EXPECT_THROW(pic.LoadFromFile(dir + "/p.wmf"), EFOpenError);
  WriteFile(dir + "/p.emf", {1, 2, 3});
  EXPECT_THROW(pic.LoadFromFile(dir + "/p.emf"), EInvalidGraphic);

  // Saving goes through the graphic's own format; a failed save keeps the old file.
  pic.Bitmap()->SetSize(3, 2);
  pic.SaveToFile(dir + "/saved.bmp");
  TPicture again;
  again.LoadFromFile(dir + "/saved.bmp");
  EXPECT_EQ(again.Width(), 3);
  pic.Bitmap()->SetSize(4, 2);
  pic.SaveToFile(dir + "/saved.bmp");  // over the existing file
  again.LoadFromFile(dir + "/saved.bmp");
  EXPECT_EQ(again.Width(), 4);
  EXPECT_THROW(pic.SaveToFile(dir + "/no-such-folder/x.bmp"), EFCreateError);
  for (const auto& e : std::filesystem::directory_iterator(dir))
    EXPECT_EQ(e.path().filename().string().find("saved.bmp."), std::string::npos) << "left behind: " << e.path();
  TJPEGImage empty;
  pic.SetGraphic(&empty);
  EXPECT_TRUE(pic.Graphic()->Empty());
  pic.SetGraphic(nullptr);
  EXPECT_EQ(pic.Graphic(), nullptr);
  pic.OnChange = nullptr;
}

TEST(Pictures, RegistryFiltersAndExtensions) {
  EXPECT_EQ(GraphicExtension(TBitmap::StaticClass()), "bmp");
  EXPECT_EQ(GraphicExtension(TJPEGImage::StaticClass()), "jpg");
  EXPECT_EQ(GraphicExtension(TIcon::StaticClass()), "ico");
  EXPECT_EQ(GraphicFilter(TBitmap::StaticClass()), "Bitmaps (*.bmp)|*.bmp");
  EXPECT_EQ(GraphicFilter(TGraphic::StaticClass()),
            "All (*.png;*.jpg;*.jpeg;*.bmp;*.ico;*.emf;*.wmf)|*.png;*.jpg;*.jpeg;*.bmp;*.ico;*.emf;*.wmf|"
            "Portable Network Graphics (*.png)|*.png|JPEG Image File (*.jpg)|*.jpg|JPEG Image File (*.jpeg)|*.jpeg|Bitmaps (*.bmp)|*.bmp|"
            "Icons (*.ico)|*.ico|Enhanced Metafiles (*.emf)|*.emf|Metafiles (*.wmf)|*.wmf");
  EXPECT_EQ(GraphicClassForExtension(".BMP"), TBitmap::StaticClass());
  EXPECT_EQ(GraphicClassForExtension("png"), TPngImage::StaticClass());
  EXPECT_EQ(GraphicClassForExtension("gif"), nullptr);
  RegisterFileFormat("dib", "Device Independent Bitmaps", TBitmap::StaticClass());
  EXPECT_EQ(GraphicClassForExtension("dib"), TBitmap::StaticClass());
  EXPECT_EQ(GraphicFileMask(TBitmap::StaticClass()), "*.dib;*.bmp");
  EXPECT_EQ(GraphicExtension(TBitmap::StaticClass()), "dib");
  EXPECT_THROW(RegisterFileFormat("x", "X", TPersistent::StaticClass()), EInvalidGraphic);
  // Back to the registry as it was, in the same order.
  UnregisterGraphicClass(TGraphic::StaticClass());
  EXPECT_EQ(GraphicFilter(TGraphic::StaticClass()), "");
  RegisterFileFormat("wmf", "Metafiles", TMetafile::StaticClass());
  RegisterFileFormat("emf", "Enhanced Metafiles", TMetafile::StaticClass());
  RegisterFileFormat("ico", "Icons", TIcon::StaticClass());
  RegisterFileFormat("bmp", "Bitmaps", TBitmap::StaticClass());
  RegisterFileFormat("jpeg", "JPEG Image File", TJPEGImage::StaticClass());
  RegisterFileFormat("jpg", "JPEG Image File", TJPEGImage::StaticClass());
  RegisterFileFormat("png", "Portable Network Graphics", TPngImage::StaticClass());
  EXPECT_EQ(GraphicClassForExtension("dib"), nullptr);
  EXPECT_EQ(GraphicFileMask(TGraphic::StaticClass()), "*.png;*.jpg;*.jpeg;*.bmp;*.ico;*.emf;*.wmf");
}

TEST(Pictures, ColoursByName) {
  EXPECT_EQ(ColorToString(clBtnFace), "clBtnFace");
  EXPECT_EQ(ColorToString(TColor(0x123456)), "$00123456");
  EXPECT_EQ(StringToColor("clRed"), clRed);
  EXPECT_EQ(StringToColor("$00FF0000"), clBlue);
  EXPECT_EQ(StringToColor("255"), clRed);
  EXPECT_THROW(StringToColor("clNoSuchColour"), EConvertError);
  EXPECT_EQ(ColorToRGB(clBlue), 0xFF0000u);
}

namespace {
// A component with a picture and a glyph, as forms store them.
class TPictureHolder : public TComponent {
  BX_CLASS(TPictureHolder, TComponent)
public:
  static void PublishProperties(TPublisher<TPictureHolder>& P) {
    P.Property("Picture", &TPictureHolder::GetPicture, &TPictureHolder::SetPicture);
    P.Property("Glyph", &TPictureHolder::GetGlyph, &TPictureHolder::SetGlyph);
    P.Property("Font", &TPictureHolder::GetFont, &TPictureHolder::SetFont);
  }
  explicit TPictureHolder(TComponent* AOwner) : TComponent(AOwner) {}
  TPicture* GetPicture() const { return FPicture.get(); }
  void SetPicture(TPicture* Value) { FPicture->Assign(Value); }
  TBitmap* GetGlyph() const { return FGlyph.get(); }
  void SetGlyph(TBitmap* Value) { FGlyph->Assign(Value); }
  TFont* GetFont() const { return FFont.get(); }
  void SetFont(TFont* Value) { FFont->Assign(Value); }

private:
  std::unique_ptr<TFont> FFont = std::make_unique<TFont>();
  std::unique_ptr<TPicture> FPicture = std::make_unique<TPicture>();
  std::unique_ptr<TBitmap> FGlyph = std::make_unique<TBitmap>();
};
}  // namespace

TEST(Pictures, ComponentStreamsCarryPictureData) {
  RegisterClass(TPictureHolder::StaticClass());
  TPictureHolder a(nullptr);
  a.SetName("Holder");
  TBitmap* b = a.GetPicture()->Bitmap();
  b->SetPixelFormat(pf24bit);
  b->SetSize(3, 2);
  b->Canvas()->SetPixels(1, 1, clRed);
  a.GetGlyph()->SetSize(2, 2);
  a.GetGlyph()->Canvas()->SetPixels(0, 0, clBlue);
  a.GetFont()->SetColor(clBtnText);
  a.GetFont()->SetCharset(0);
  a.GetFont()->SetStyle({fsBold, fsItalic});
  TMemoryStream ms;
  WriteComponent(ms, &a);

  // The text form names the data properties.
  ms.SetPosition(0);
  TStringStream text;
  ObjectBinaryToText(ms, text);
  EXPECT_NE(text.DataString().find("Picture.Data = {"), std::string::npos) << text.DataString();
  EXPECT_NE(text.DataString().find("Glyph.Data = {"), std::string::npos);
  EXPECT_NE(text.DataString().find("Font.Color = clBtnText"), std::string::npos);
  EXPECT_NE(text.DataString().find("Font.Charset = ANSI_CHARSET"), std::string::npos);
  EXPECT_NE(text.DataString().find("Font.Style = [fsBold, fsItalic]"), std::string::npos);
  // Picture data starts with the class name as a short string: 07 "TBitmap".
  EXPECT_NE(text.DataString().find("07544269746D6170"), std::string::npos);

  ms.SetPosition(0);
  TPictureHolder c(nullptr);
  ReadComponent(ms, &c);
  ASSERT_TRUE(IsA<TBitmap>(c.GetPicture()->Graphic()));
  EXPECT_EQ(c.GetPicture()->Width(), 3);
  EXPECT_EQ(c.GetPicture()->Bitmap()->Canvas()->Pixels(1, 1), clRed);
  EXPECT_EQ(c.GetGlyph()->Width(), 2);
  EXPECT_EQ(c.GetGlyph()->Canvas()->Pixels(0, 0), clBlue);
  EXPECT_EQ(c.GetFont()->Color(), clBtnText);
  EXPECT_EQ(c.GetFont()->Charset(), 0);
  EXPECT_EQ(c.GetFont()->Style(), TFontStyles({fsBold, fsItalic}));

  // Damaged picture data fails the read with a clear error.
  String form = text.DataString();
  size_t at = form.find("07544269746D6170");
  form.replace(at, 2, "05");
  TStringStream in(form), bin;
  ObjectTextToBinary(in, bin);
  bin.SetPosition(0);
  TPictureHolder d(nullptr);
  EXPECT_THROW(ReadComponent(bin, &d), Exception);
}

TEST(Canvas, NoDrawingObjectOutlivesItsOwner) {
  const int before = GdiLiveObjectCount();
  {
    auto bmp = WhiteBitmap(16, 16);
    TCanvas* c = bmp->Canvas();
    for (int i = 0; i < 20; ++i) {
      c->Pen()->SetColor(TColor(i * 0x010203));
      c->Pen()->SetWidth(1 + i % 3);
      c->Brush()->SetColor(TColor(i * 0x030201));
      c->Brush()->SetStyle(TBrushStyle(i % 8));
      c->Font()->SetHeight(-10 - i);
      c->Rectangle(0, 0, 10, 10);
      c->TextExtent("a");
    }
    TBitmap pattern;
    pattern.SetSize(8, 8);
    c->Brush()->SetBitmap(&pattern);
    c->FillRect(Rect(0, 0, 16, 16));
    bmp->SetTransparent(true);
    bmp->MaskHandle();
    bmp->SetSize(20, 20);  // a new image while the canvas holds objects
    c->Ellipse(0, 0, 20, 20);
    TIcon icon;
    icon.Assign(bmp.get());
    bmp->Canvas()->Draw(0, 0, &icon);
  }
  EXPECT_EQ(GdiLiveObjectCount(), before);
}
