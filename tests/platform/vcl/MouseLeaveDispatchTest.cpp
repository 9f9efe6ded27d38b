// A windowed control that asked for WM_MOUSELEAVE with TrackMouseEvent gets it in its own
// message handling, not only the class library's mouse-control bookkeeping.

#include <gtest/gtest.h>

#include "VclTestUtil.h"

namespace {
class MouseLeaveDispatchTest : public VclTest {};
}  // namespace

TEST_F(MouseLeaveDispatchTest, MouseLeaveReachesTheControlsOwnHandler) {
  TForm* f = MakeForm(0, 0, 400, 300);
  auto* p = new TProbe(f);
  p->SetParent(f);
  p->SetBounds(10, 10, 100, 50);
  p->Watch = {WM_MOUSELEAVE};
  f->Show();
  Pump();
  const TPoint in = At(p, 20, 20), out = At(f, 300, 200);
  InjectMouseMove(in.x, in.y);
  Pump();
  EXPECT_EQ(p->Count(WM_MOUSELEAVE, 0), 0);
  InjectMouseMove(out.x, out.y);
  Pump();
  EXPECT_EQ(p->Count(WM_MOUSELEAVE, 0), 1);
  EXPECT_EQ(MouseControl(), f);
}
