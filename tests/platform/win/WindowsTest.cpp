#include "WinTestUtil.h"

TEST_F(WinTest, CreateSendsTheCreationSequence) {
  HWND h = MakeTop(10, 20, 200, 100);
  ASSERT_TRUE(h);
  int nc = Log().Find(h, WM_NCCREATE), cs = Log().Find(h, WM_NCCALCSIZE), cr = Log().Find(h, WM_CREATE);
  EXPECT_GE(nc, 0);
  EXPECT_GT(cs, nc);
  EXPECT_GT(cr, cs);
  EXPECT_EQ(GetWindowTextString(h), "top");
}
