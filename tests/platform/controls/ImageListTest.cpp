// Image lists in their own pixel form (as the class library keeps its images): inserting with
// overlays following their images, swapping and copying, resizing, and drawing without the mask.

#include <gtest/gtest.h>

#include <vector>

#include "platform/controls/ImageList.h"
#include "platform/gdi/Gdi.h"
#include "platform/win/Screen.h"

namespace {

// A 2 x 2 image of one colour (0xRRGGBB) with the top-left pixel transparent.
std::vector<uint32_t> Image(uint32_t rgb) {
  std::vector<uint32_t> px(4, 0xFF000000u | rgb);
  px[0] = rgb;  // alpha 0
  return px;
}

class Target {
public:
  Target() {
    HDC screen = GetDC(nullptr);
    bitmap = CreateCompatibleBitmap(screen, 4, 4);
    ReleaseDC(nullptr, screen);
    dc = CreateCompatibleDC(nullptr);
    old = SelectObject(dc, bitmap);
    Fill();
  }
  ~Target() {
    SelectObject(dc, old);
    DeleteDC(dc);
    DeleteObject(bitmap);
  }
  void Fill() {
    RECT all{0, 0, 4, 4};
    HBRUSH white = CreateSolidBrush(RGB(255, 255, 255));
    FillRect(dc, &all, white);
    DeleteObject(white);
  }
  HDC dc = nullptr;

private:
  HBITMAP bitmap = nullptr;
  HGDIOBJ old = nullptr;
};

}  // namespace

TEST(ImageListPixelsTest, InsertReplaceSwapAndOverlays) {
  HIMAGELIST list = ImageList_Create(2, 2, ILC_COLOR32 | ILC_MASK, 4, 4);
  ASSERT_NE(list, nullptr);
  EXPECT_EQ(ImageList_InsertPixels(list, -1, Image(0xFF0000).data()), 0);
  EXPECT_EQ(ImageList_InsertPixels(list, -1, Image(0x0000FF).data()), 1);
  EXPECT_TRUE(ImageList_SetOverlayImage(list, 1, 3));
  // Inserted before the overlay's image: the overlay follows its image.
  EXPECT_EQ(ImageList_InsertPixels(list, 0, Image(0x00FF00).data()), 0);
  EXPECT_EQ(ImageList_GetOverlayImage(list, 3), 2);
  EXPECT_EQ(ImageList_GetOverlayImage(list, 4), -1);
  EXPECT_EQ(ImageList_GetOverlayImage(list, 16), -1);
  EXPECT_EQ(ImageList_InsertPixels(list, 9, Image(0).data()), -1);
  EXPECT_EQ(ImageList_InsertPixels(list, 0, nullptr), -1);

  std::vector<uint32_t> got(4);
  ASSERT_TRUE(ImageList_GetImagePixels(list, 1, got.data()));
  EXPECT_EQ(got, Image(0xFF0000));
  EXPECT_FALSE(ImageList_GetImagePixels(list, 3, got.data()));

  // Swapping keeps the overlays' numbers; ILCF_MOVE copies one image over another.
  EXPECT_TRUE(ImageList_Copy(list, 0, list, 2, ILCF_SWAP));
  ASSERT_TRUE(ImageList_GetImagePixels(list, 0, got.data()));
  EXPECT_EQ(got, Image(0x0000FF));
  EXPECT_EQ(ImageList_GetOverlayImage(list, 3), 2);
  EXPECT_TRUE(ImageList_Copy(list, 1, list, 0, ILCF_MOVE));
  ASSERT_TRUE(ImageList_GetImagePixels(list, 1, got.data()));
  EXPECT_EQ(got, Image(0x0000FF));
  EXPECT_FALSE(ImageList_Copy(list, 0, list, 3, ILCF_SWAP));
  HIMAGELIST other = ImageList_Create(2, 2, ILC_COLOR32, 1, 1);
  EXPECT_FALSE(ImageList_Copy(other, 0, list, 0, ILCF_MOVE));
  ImageList_Destroy(other);

  EXPECT_TRUE(ImageList_ReplacePixels(list, 2, Image(0xFFFF00).data()));
  ASSERT_TRUE(ImageList_GetImagePixels(list, 2, got.data()));
  EXPECT_EQ(got, Image(0xFFFF00));
  EXPECT_FALSE(ImageList_ReplacePixels(list, 3, Image(0).data()));

  // A new size empties the list.
  EXPECT_FALSE(ImageList_SetIconSize(list, 0, 2));
  EXPECT_TRUE(ImageList_SetIconSize(list, 3, 3));
  EXPECT_EQ(ImageList_GetImageCount(list), 0);
  EXPECT_EQ(ImageList_GetOverlayImage(list, 3), -1);
  int cx = 0, cy = 0;
  EXPECT_TRUE(ImageList_GetIconSize(list, &cx, &cy));
  EXPECT_EQ(cx, 3);

  EXPECT_TRUE(ImageList_Destroy(list));
  EXPECT_EQ(ImageList_InsertPixels(list, -1, Image(0).data()), -1);
  EXPECT_FALSE(ImageList_GetImagePixels(list, 0, got.data()));
  EXPECT_FALSE(ImageList_SetIconSize(list, 2, 2));
  EXPECT_EQ(ImageList_GetOverlayImage(list, 1), -1);
}

TEST(ImageListPixelsTest, ImageStyleDrawsWithoutTheMask) {
  InitScreen(50, 50);
  {
    HIMAGELIST list = ImageList_Create(2, 2, ILC_COLOR32 | ILC_MASK, 1, 1);
    ImageList_InsertPixels(list, -1, Image(0xFF0000).data());
    Target t;
    EXPECT_TRUE(ImageList_Draw(list, 0, t.dc, 0, 0, ILD_TRANSPARENT));
    EXPECT_EQ(GetPixel(t.dc, 0, 0), RGB(255, 255, 255));
    EXPECT_EQ(GetPixel(t.dc, 1, 1), RGB(255, 0, 0));
    EXPECT_TRUE(ImageList_Draw(list, 0, t.dc, 0, 0, ILD_TRANSPARENT | ILD_IMAGE));
    EXPECT_EQ(GetPixel(t.dc, 0, 0), RGB(255, 0, 0));
    // The mask stays the mask.
    EXPECT_TRUE(ImageList_Draw(list, 0, t.dc, 0, 0, ILD_MASK | ILD_IMAGE));
    EXPECT_EQ(GetPixel(t.dc, 0, 0), RGB(255, 255, 255));
    EXPECT_EQ(GetPixel(t.dc, 1, 1), RGB(0, 0, 0));
    ImageList_Destroy(list);
  }
  ShutdownScreen();
}
