// The hit codes of a floating bar's own frame: the corners answer top or bottom within the
// frame height of those edges, else left or right; the close button, the caption and the
// items; and the sizing limits it gives the system.

#include <gtest/gtest.h>

#include "ui/bars/BarsTestUtil.h"

using namespace bartest;

namespace {

TEST_F(BarsTest, AFloatingBarAnswersTheHitCodesOfItsFrame) {
  TForm* form = MakeMenuForm();
  TdxBar* tools = FMenu.Manager->Bars()->Add();
  tools->SetCaption("Tools");
  for (const char* caption : {"Build", "Check"}) {
    TdxBarItemLink* l = tools->ItemLinks()->AddItem(Button(FMenu.Manager, caption, caption, ivAlways));
    l->SetUserPaintStyle(psCaption);
  }
  tools->SetFloatLeft(form->Left() + 60);
  tools->SetFloatTop(form->Top() + 90);
  tools->SetDockingStyle(dsNone);
  tools->SetVisible(true);
  Pump();
  TdxBarControl* bar = tools->Control();
  ASSERT_TRUE(bar);
  const TdxBarItemControlPainter* painter = FMenu.Manager->PainterClass();
  const int f = painter->GetFloatingFrameWidth(FMenu.Manager), fh = painter->GetFloatingFrameHeight(FMenu.Manager);
  const int w = bar->ClientWidth(), h = bar->ClientHeight();
  ASSERT_GT(f, 0);
  ASSERT_GT(fh, 0);
  const TRect close = bar->GetCloseButtonRect(), caption = bar->GetCaptionClientRect();
  const TRect build = tools->ItemLinks()->VisibleItems(0)->ItemRect(), check = tools->ItemLinks()->VisibleItems(1)->ItemRect();
  ASSERT_GT(close.right, close.left);
  struct Case {
    const char* Where;
    TPoint P;
    int Code;
  };
  const Case cases[] = {
      {"top-left corner", {0, 0}, HTTOP},
      {"top-right corner", {w - 1, fh - 1}, HTTOP},
      {"left edge below the top", {0, fh}, HTLEFT},
      {"right edge", {w - 1, h / 2}, HTRIGHT},
      {"bottom-left corner", {0, h - 1}, HTBOTTOM},
      {"bottom-right corner", {w - 1, h - fh}, HTBOTTOM},
      {"close button", {(close.left + close.right) / 2, (close.top + close.bottom) / 2}, HTCLOSE},
      {"caption", {caption.left + 4, (caption.top + caption.bottom) / 2}, HTCAPTION},
      {"item", {(build.left + build.right) / 2, (build.top + build.bottom) / 2}, HTCLIENT},
      {"another item", {(check.left + check.right) / 2, (check.top + check.bottom) / 2}, HTCLIENT},
      {"outside", {w + 3, h / 2}, HTNOWHERE},
  };
  for (const Case& c : cases) EXPECT_EQ(bar->FloatingHitTest(c.P), c.Code) << c.Where;
  // The sizing limits the system asks for: 10 x 10 at least, 30000 at most.
  MINMAXINFO mmi{};
  SendMessage(bar->Handle(), WM_GETMINMAXINFO, 0, reinterpret_cast<LPARAM>(&mmi));
  EXPECT_EQ(mmi.ptMinTrackSize.x, 10);
  EXPECT_EQ(mmi.ptMinTrackSize.y, 10);
  EXPECT_EQ(mmi.ptMaxTrackSize.x, 30000);
  EXPECT_EQ(mmi.ptMaxSize.y, 30000);
  EXPECT_EQ(mmi.ptMaxPosition.x, 30000);
  // A bar that may not be closed has no close button: its place is caption.
  tools->SetAllowClose(false);
  Pump();
  EXPECT_EQ(bar->FloatingHitTest(TPoint{(close.left + close.right) / 2, (close.top + close.bottom) / 2}), HTCAPTION);
}

}  // namespace
