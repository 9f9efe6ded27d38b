// Image lists: adding with masks and mask colours, the four draw styles checked by pixels,
// overlays, replace/delete, change links, handles and streaming.

#include <gtest/gtest.h>

#include "platform/gdi/SysColors.h"
#include "platform/rtl/Exceptions.h"
#include "platform/rtl/Streams.h"
#include "platform/vcl/ImgList.h"

namespace {

// A 4 x 4 glyph strip of n images: image k has a 2 x 2 centre of colour k's and an olive
// border (the mask colour).
std::unique_ptr<TBitmap> Strip(std::initializer_list<TColor> centres) {
  auto b = std::make_unique<TBitmap>();
  b->SetPixelFormat(pf24bit);
  b->SetSize(4 * int(centres.size()), 4);
  b->Canvas()->Brush()->SetColor(clOlive);
  b->Canvas()->FillRect(Rect(0, 0, b->Width(), 4));
  int k = 0;
  for (TColor c : centres) {
    b->Canvas()->Brush()->SetColor(c);
    b->Canvas()->FillRect(Rect(4 * k + 1, 1, 4 * k + 3, 3));
    ++k;
  }
  return b;
}

std::unique_ptr<TBitmap> Target(TColor background) {
  auto t = std::make_unique<TBitmap>();
  t->SetPixelFormat(pf32bit);
  t->SetSize(8, 8);
  t->Canvas()->Brush()->SetColor(background);
  t->Canvas()->FillRect(Rect(0, 0, 8, 8));
  return t;
}

int Channel(TColor c, int shift) { return int((ColorToRGB(c) >> shift) & 0xFF); }

struct Counter {
  int n = 0;
  void Hit(TObject*) { ++n; }
};

}  // namespace

TEST(ImageList, AddWithMaskColourAndMaskBitmap) {
  TImageList list(4, 4);
  auto strip = Strip({clRed, clBlue});
  EXPECT_EQ(list.AddMasked(strip.get(), clOlive), 0);
  EXPECT_EQ(list.Count(), 2);
  // clDefault takes the bitmap's top-left pixel (olive here).
  EXPECT_EQ(list.AddMasked(strip.get(), clDefault), 2);
  EXPECT_EQ(list.Count(), 4);

  // An explicit mask: white is transparent.
  TBitmap mask;
  mask.SetPixelFormat(pf1bit);
  mask.SetSize(4, 4);  // white
  mask.Canvas()->Brush()->SetColor(clBlack);
  mask.Canvas()->FillRect(Rect(0, 0, 2, 4));
  auto one = Strip({clLime});
  EXPECT_EQ(list.Add(one.get(), &mask), 4);

  auto t = Target(clWhite);
  list.Draw(t->Canvas(), 0, 0, 4, dsTransparent, itImage);
  EXPECT_EQ(t->Canvas()->Pixels(0, 0), clOlive);  // opaque half, border pixel
  EXPECT_EQ(t->Canvas()->Pixels(1, 1), clLime);
  EXPECT_EQ(t->Canvas()->Pixels(2, 1), clWhite);  // masked half
  EXPECT_EQ(t->Canvas()->Pixels(3, 3), clWhite);

  // Without a mask every pixel is opaque; an empty bitmap adds nothing.
  EXPECT_EQ(list.Add(one.get(), nullptr), 5);
  TBitmap empty;
  EXPECT_EQ(list.Add(&empty, nullptr), -1);
  EXPECT_EQ(list.Count(), 6);

  // GetBitmap draws an image over white.
  TBitmap got;
  ASSERT_TRUE(list.GetBitmap(1, &got));
  EXPECT_EQ(got.Width(), 4);
  EXPECT_EQ(got.Canvas()->Pixels(0, 0), clWhite);
  EXPECT_EQ(got.Canvas()->Pixels(1, 1), clBlue);
  EXPECT_FALSE(list.GetBitmap(99, &got));
  TBitmap m;
  ASSERT_TRUE(list.GetMask(1, &m));
  EXPECT_EQ(m.Canvas()->Pixels(0, 0), clWhite);
  EXPECT_EQ(m.Canvas()->Pixels(1, 1), clBlack);
}

TEST(ImageList, FourDrawStylesByPixels) {
  TImageList list(4, 4);
  auto strip = Strip({clRed});
  list.AddMasked(strip.get(), clOlive);

  // Normal without a background colour: the transparent pixels keep the target.
  auto t = Target(clGreen);
  list.Draw(t->Canvas(), 2, 2, 0);
  EXPECT_EQ(t->Canvas()->Pixels(2, 2), clGreen);
  EXPECT_EQ(t->Canvas()->Pixels(3, 3), clRed);
  // Normal with a background colour fills them; transparent never does.
  list.SetBkColor(clYellow);
  list.Draw(t->Canvas(), 2, 2, 0, dsNormal, itImage);
  EXPECT_EQ(t->Canvas()->Pixels(2, 2), clYellow);
  t = Target(clGreen);
  list.Draw(t->Canvas(), 2, 2, 0, dsTransparent, itImage);
  EXPECT_EQ(t->Canvas()->Pixels(2, 2), clGreen);
  EXPECT_EQ(t->Canvas()->Pixels(4, 4), clRed);
  list.SetBkColor(clNone);

  // Selected: the image blended half and half with the highlight colour.
  t = Target(clGreen);
  list.Draw(t->Canvas(), 0, 0, 0, dsSelected, itImage);
  const TColor hl = TColor(GetSysColor(COLOR_HIGHLIGHT));
  TColor sel = t->Canvas()->Pixels(1, 1);
  for (int sh : {0, 8, 16}) {
    int expect = (Channel(clRed, sh) + Channel(hl, sh)) / 2;
    EXPECT_NEAR(Channel(sel, sh), expect, 2) << sh;
  }
  EXPECT_EQ(t->Canvas()->Pixels(0, 0), clGreen);
  // Partly outside the target: the visible part is drawn.
  auto edge = Target(clGreen);
  list.Draw(edge->Canvas(), -2, -2, 0, dsTransparent, itImage);
  list.Draw(edge->Canvas(), 6, 6, 0, dsTransparent, itImage);
  EXPECT_EQ(edge->Canvas()->Pixels(0, 0), clRed);
  EXPECT_EQ(edge->Canvas()->Pixels(7, 7), clRed);
  EXPECT_EQ(edge->Canvas()->Pixels(1, 1), clGreen);
  // Focus blends a quarter; an own blend colour replaces the highlight.
  list.SetBlendColor(clBlack);
  list.Draw(t->Canvas(), 0, 0, 0, dsFocus, itImage);
  EXPECT_NEAR(Channel(t->Canvas()->Pixels(1, 1), 0), 0xFF * 3 / 4, 2);
  list.SetBlendColor(clNone);

  // The mask type draws black for opaque, white for transparent pixels.
  t = Target(clGreen);
  list.Draw(t->Canvas(), 0, 0, 0, dsNormal, itMask);
  EXPECT_EQ(t->Canvas()->Pixels(0, 0), clWhite);
  EXPECT_EQ(t->Canvas()->Pixels(1, 1), clBlack);

  // Disabled: the shape embossed, shadow in place and highlight one pixel down and right.
  t = Target(clGreen);
  list.Draw(t->Canvas(), 2, 2, 0, false);
  const TColor shadow = TColor(GetSysColor(COLOR_BTNSHADOW));
  const TColor light = TColor(GetSysColor(COLOR_BTNHIGHLIGHT));
  EXPECT_EQ(t->Canvas()->Pixels(3, 3), shadow);
  EXPECT_EQ(t->Canvas()->Pixels(4, 4), shadow);
  EXPECT_EQ(t->Canvas()->Pixels(5, 5), light);
  EXPECT_EQ(t->Canvas()->Pixels(5, 4), light);
  EXPECT_EQ(t->Canvas()->Pixels(2, 2), clGreen);
  EXPECT_EQ(t->Canvas()->Pixels(6, 6), clGreen);
}

TEST(ImageList, OverlaysReplaceDeleteAndMove) {
  TImageList list(4, 4);
  auto strip = Strip({clRed, clBlue, clLime});
  list.AddMasked(strip.get(), clOlive);
  // An overlay image with one opaque corner pixel.
  TBitmap corner;
  corner.SetPixelFormat(pf24bit);
  corner.SetSize(4, 4);
  corner.Canvas()->SetPixels(3, 0, clBlack);
  int ov = list.AddMasked(&corner, clWhite);
  EXPECT_TRUE(list.Overlay(ov, 0));
  EXPECT_FALSE(list.Overlay(ov, 15));
  EXPECT_FALSE(list.Overlay(99, 1));
  auto t = Target(clWhite);
  list.DrawOverlay(t->Canvas(), 0, 0, 0, 0);
  EXPECT_EQ(t->Canvas()->Pixels(1, 1), clRed);
  EXPECT_EQ(t->Canvas()->Pixels(3, 0), clBlack);
  EXPECT_EQ(t->Canvas()->Pixels(0, 0), clWhite);
  // Through the handle, as the controls draw: the overlay mask is the overlay number + 1.
  EXPECT_TRUE(list.Overlay(ov, 9));
  t = Target(clWhite);
  ImageList_Draw(list.Handle(), 1, t->Canvas()->Handle(), 0, 0, ILD_TRANSPARENT | INDEXTOOVERLAYMASK(10));
  EXPECT_EQ(t->Canvas()->Pixels(1, 1), clBlue);
  EXPECT_EQ(t->Canvas()->Pixels(3, 0), clBlack);

  auto yellow = Strip({clYellow});
  list.ReplaceMasked(1, yellow.get(), clOlive);
  t = Target(clWhite);
  list.Draw(t->Canvas(), 0, 0, 1);
  EXPECT_EQ(t->Canvas()->Pixels(1, 1), clYellow);
  EXPECT_THROW(list.Replace(17, yellow.get(), nullptr), EInvalidOperation);

  list.Move(2, 0);
  list.Draw(t->Canvas(), 0, 0, 0);
  EXPECT_EQ(t->Canvas()->Pixels(1, 1), clLime);
  list.Delete(0);
  EXPECT_EQ(list.Count(), 3);
  EXPECT_THROW(list.Delete(3), EInvalidOperation);
  list.Delete(-1);
  EXPECT_EQ(list.Count(), 0);
  // Drawing a missing index draws nothing.
  list.Draw(t->Canvas(), 0, 0, 5);
}

TEST(ImageList, ChangeLinksHandlesAndStreaming) {
  auto list = std::make_unique<TImageList>(4, 4);
  Counter onChange, linked;
  list->OnChange = TNotifyEvent(&onChange, &Counter::Hit);
  auto link = std::make_unique<TChangeLink>();
  link->OnChange = TNotifyEvent(&linked, &Counter::Hit);
  list->RegisterChanges(link.get());
  EXPECT_EQ(link->Sender(), list.get());
  auto strip = Strip({clRed, clBlue});
  list->AddMasked(strip.get(), clOlive);
  EXPECT_EQ(onChange.n, 1);
  EXPECT_EQ(linked.n, 1);
  list->BeginUpdate();
  list->Delete(0);
  list->AddMasked(strip.get(), clOlive);
  EXPECT_EQ(linked.n, 1);
  list->EndUpdate();
  EXPECT_EQ(linked.n, 2);

  HIMAGELIST h = list->Handle();
  EXPECT_EQ(ImageList_GetImageCount(h), 3);
  int cx = 0, cy = 0;
  EXPECT_TRUE(ImageList_GetIconSize(h, &cx, &cy));
  EXPECT_EQ(cx, 4);
  auto t = Target(clWhite);
  EXPECT_TRUE(ImageList_DrawEx(h, 0, t->Canvas()->Handle(), 0, 0, 0, 0, CLR_NONE, CLR_NONE, ILD_TRANSPARENT));
  EXPECT_EQ(t->Canvas()->Pixels(1, 1), clBlue);
  EXPECT_FALSE(ImageList_Draw(h, 7, t->Canvas()->Handle(), 0, 0, ILD_NORMAL));

  // Streaming of the images through the component's "Bitmap" data.
  auto copy = std::make_unique<TImageList>(nullptr);
  copy->Assign(list.get());
  EXPECT_EQ(copy->Count(), 3);
  TMemoryStream ms;
  WriteComponent(ms, list.get());
  ms.SetPosition(0);
  auto read = std::make_unique<TImageList>(nullptr);
  RegisterClass(TImageList::StaticClass());
  ReadComponent(ms, read.get());
  EXPECT_EQ(read->Count(), 3);
  EXPECT_EQ(read->Width(), 4);
  auto t2 = Target(clWhite);
  read->Draw(t2->Canvas(), 0, 0, 2);
  EXPECT_EQ(t2->Canvas()->Pixels(1, 1), clBlue);
  EXPECT_EQ(t2->Canvas()->Pixels(0, 0), clWhite);

  // A list going away leaves its links without a sender and its handle dead; a link going
  // away unregisters itself.
  list.reset();
  EXPECT_EQ(link->Sender(), nullptr);
  EXPECT_EQ(ImageList_GetImageCount(h), 0);
  EXPECT_FALSE(ImageList_Draw(h, 0, t->Canvas()->Handle(), 0, 0, ILD_NORMAL));
  auto link2 = std::make_unique<TChangeLink>();
  read->RegisterChanges(link2.get());
  link2.reset();
  read->Clear();  // would touch the freed link otherwise
  EXPECT_EQ(read->Count(), 0);
}

TEST(ImageList, HandleIsTheControlsListAndOutlivesResizing) {
  TImageList list(4, 4);
  HIMAGELIST h = list.Handle();
  ASSERT_TRUE(list.HandleAllocated());
  auto strip = Strip({clRed, clBlue});
  list.AddMasked(strip.get(), clOlive);
  // The controls' calls see the class library's images and overlays, and the reverse.
  EXPECT_TRUE(list.Overlay(1, 2));
  EXPECT_EQ(ImageList_GetOverlayImage(h, 3), 1);
  EXPECT_TRUE(ImageList_SetOverlayImage(h, 0, 4));
  EXPECT_EQ(list.OverlayImage(3), 0);
  // An image inserted before them moves the overlays with their images.
  auto lime = Strip({clLime});
  list.InsertMasked(0, lime.get(), clOlive);
  EXPECT_EQ(list.OverlayImage(2), 2);
  EXPECT_EQ(list.OverlayImage(3), 1);
  auto t = Target(clWhite);
  EXPECT_TRUE(ImageList_Draw(h, 0, t->Canvas()->Handle(), 0, 0, ILD_TRANSPARENT));
  EXPECT_EQ(t->Canvas()->Pixels(1, 1), clLime);
  EXPECT_EQ(t->Canvas()->Pixels(0, 0), clWhite);
  // The background colour reaches the handle's draws.
  list.SetBkColor(clYellow);
  EXPECT_EQ(ImageList_GetBkColor(h), ColorToRGB(clYellow));
  EXPECT_TRUE(ImageList_Draw(h, 0, t->Canvas()->Handle(), 0, 0, ILD_NORMAL));
  EXPECT_EQ(t->Canvas()->Pixels(0, 0), clYellow);
  ImageList_SetBkColor(h, RGB(0, 0, 255));
  EXPECT_EQ(ColorToRGB(list.BkColor()), RGB(0, 0, 255));
  list.SetBkColor(clNone);
  EXPECT_EQ(ImageList_GetBkColor(h), CLR_NONE);
  // A bad size fails without losing the handle.
  EXPECT_THROW(TImageList(0, 4), EInvalidOperation);
  // A new size empties the list, keeping its handle.
  list.SetSize(8, 8);
  EXPECT_EQ(list.Handle(), h);
  EXPECT_EQ(ImageList_GetImageCount(h), 0);
  int cx = 0, cy = 0;
  EXPECT_TRUE(ImageList_GetIconSize(h, &cx, &cy));
  EXPECT_EQ(cx, 8);
}
