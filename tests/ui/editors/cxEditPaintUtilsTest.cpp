// The solid brush cache: lookups, eviction of the least used brush, the system-colour brushes and
// the palette change that empties it.

#include <gtest/gtest.h>

#include "platform/gdi/Objects.h"
#include "platform/gdi/SysColors.h"
#include "ui/editors/cxEditPaintUtils.h"
#include "ui/foundation/ControlsTestUtil.h"
#include "ui/foundation/cxLookAndFeels.h"

namespace {

class BrushCacheTest : public cxtest::ControlsTest {
protected:
  void TearDown() override {
    cxFinalizeEditPaintUtils();
    cxtest::ControlsTest::TearDown();
  }
};

TEST_F(BrushCacheTest, TheLeastUsedColourMakesRoomAndItsBrushIsDeleted) {
  cxSolidBrushCache();  // the system brushes exist from now on
  TcxSolidBrushCache Cache(128);
  // 128 colours, descending so that the table has to keep sorting them.
  for (int I = 128; I >= 1; --I) Cache.GetBrush(TColor(I * 3));
  ASSERT_EQ(Cache.Count(), 128);
  for (int I = 1; I < Cache.Count(); ++I) EXPECT_LT(Cardinal(Cache.ColorAt(I - 1)), Cardinal(Cache.ColorAt(I)));
  // Every colour but 60 and 90 is asked for again: those two are the least used, 60 the lower.
  for (int I = 1; I <= 128; ++I)
    if (I != 20 && I != 30) Cache.GetBrush(TColor(I * 3));
  const HBRUSH Sixty = Cache.GetBrush(60);  // now 60 has been used once as well ...
  const HBRUSH Ninety = Cache.BrushAt(29);
  ASSERT_EQ(Cache.ColorAt(29), 90);
  EXPECT_EQ(Cache.UseCountAt(19), 1u);
  EXPECT_EQ(Cache.UseCountAt(29), 0u);  // ... and 90 has never been asked for again
  // The 129th colour evicts 90 and deletes its brush.
  const HBRUSH New = Cache.GetBrush(1000);
  EXPECT_EQ(Cache.Count(), 128);
  EXPECT_EQ(GetObjectType(Ninety), 0u);
  EXPECT_NE(GetObjectType(Sixty), 0u);
  EXPECT_NE(GetObjectType(New), 0u);
  // The newcomer starts at 0: it is the next one to go, however old the others are.
  EXPECT_EQ(Cache.UseCountAt(127), 0u);
  Cache.GetBrush(2000);
  for (int I = 0; I < Cache.Count(); ++I) EXPECT_NE(Cache.ColorAt(I), 1000);
  // An evicted colour asked for again gets a new brush.
  EXPECT_NE(GetObjectType(Cache.GetBrush(90)), 0u);
}

TEST_F(BrushCacheTest, TiesGoToTheLowestColour) {
  cxSolidBrushCache();
  TcxSolidBrushCache Cache(3);
  Cache.GetBrush(300);
  Cache.GetBrush(100);
  Cache.GetBrush(200);
  Cache.GetBrush(400);  // all three at 0: 100 goes
  ASSERT_EQ(Cache.Count(), 3);
  EXPECT_EQ(Cache.ColorAt(0), 200);
  EXPECT_EQ(Cache.ColorAt(1), 300);
  EXPECT_EQ(Cache.ColorAt(2), 400);
}

TEST_F(BrushCacheTest, SystemColoursUpToIndex30ComeFromThePlatform) {
  TcxSolidBrushCache* Cache = cxSolidBrushCache();
  Cache->Clear();
  EXPECT_EQ(GetSolidBrush(clBtnFace), GetSysColorBrush(COLOR_BTNFACE));
  EXPECT_EQ(GetSolidBrush(TColor(0xFF00001E)), GetSysColorBrush(30));
  EXPECT_EQ(Cache->Count(), 0);
  // Above the last system index a value goes through the cache.
  const HBRUSH Above = GetSolidBrush(TColor(0xFF00001F));
  EXPECT_EQ(Cache->Count(), 1);
  EXPECT_EQ(Cache->ColorAt(0), TColor(0xFF00001F));
  EXPECT_EQ(GetSolidBrush(TColor(0xFF00001F)), Above);
  EXPECT_EQ(Cache->UseCountAt(0), 1u);
}

TEST_F(BrushCacheTest, APaletteChangeEmptiesTheCache) {
  TcxSolidBrushCache* Cache = cxSolidBrushCache();
  const HBRUSH Red = GetSolidBrush(clRed);
  ASSERT_EQ(Cache->Count(), 1);
  cxSystemPaletteChangedWndProc(cxWM_SYSCOLORCHANGE, 0, 0);
  EXPECT_EQ(Cache->Count(), 0);
  EXPECT_EQ(GetObjectType(Red), 0u);
  // Finalising frees what was cached again.
  const HBRUSH Green = GetSolidBrush(clGreen);
  cxFinalizeEditPaintUtils();
  EXPECT_EQ(GetObjectType(Green), 0u);
}

}  // namespace
