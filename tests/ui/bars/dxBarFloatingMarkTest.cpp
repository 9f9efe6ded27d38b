// The "More Buttons" mark of a floating bar: a square at the right of its caption, left of the
// close button; hot under the cursor and watched every 50 ms once hot, so that it turns normal
// when the cursor left it or the bar was hidden; a press with nothing to list leaves it hot.

#include <gtest/gtest.h>

#include <vector>

#include "platform/gdi/Surface.h"
#include "platform/win/ScreenReference.h"
#include "ui/bars/BarsTestUtil.h"

using namespace bartest;

namespace {

class FloatingMarkTest : public BarsTest {
protected:
  TdxBar* FloatingTools(TForm* AForm) {
    FMenu.Manager->SetCanCustomize(true);
    TdxBar* tools = FMenu.Manager->Bars()->Add();
    tools->SetCaption("Tools");
    for (const char* caption : {"Build", "Check"})
      tools->ItemLinks()->AddItem(Button(FMenu.Manager, caption, caption, ivAlways))->SetUserPaintStyle(psCaption);
    tools->SetFloatLeft(AForm->Left() + 60);
    tools->SetFloatTop(AForm->Top() + 90);
    tools->SetDockingStyle(dsNone);
    tools->SetVisible(true);
    Pump();
    return tools;
  }
  static TPoint ScreenCentre(TdxBarControl* ABar, const TRect& R) {
    return ABar->ClientToScreen(TPoint{(R.left + R.right) / 2, (R.top + R.bottom) / 2});
  }
};

TEST_F(FloatingMarkTest, TheMarkSitsInTheCaptionLeftOfTheCloseButton) {
  TForm* form = MakeMenuForm();
  TdxBar* tools = FloatingTools(form);
  TdxBarControl* bar = tools->Control();
  ASSERT_TRUE(bar);
  ASSERT_TRUE(bar->HasMark());
  const TRect caption = bar->GetCaptionClientRect(), close = bar->GetCloseButtonRect(), mark = bar->GetMarkRect();
  const int side = caption.bottom - caption.top;
  EXPECT_EQ(mark, (TRect{caption.right - 2 * side, caption.top, caption.right - side, caption.bottom}));
  EXPECT_LE(mark.right, close.left);
  EXPECT_EQ(bar->FloatingHitTest(TPoint{(mark.left + mark.right) / 2, (mark.top + mark.bottom) / 2}), HTCLIENT);
  // Without a close button it takes the caption's right end.
  tools->SetAllowClose(false);
  Pump();
  EXPECT_EQ(bar->GetMarkRect(), (TRect{caption.right - side, caption.top, caption.right, caption.bottom}));
  // No quick customizing: no mark.
  FMenu.Manager->SetCanCustomize(false);
  Pump();
  EXPECT_FALSE(bar->HasMark());
  EXPECT_EQ(bar->GetMarkRect(), TRect{});
}

TEST_F(FloatingMarkTest, AHotMarkIsWatchedEvery50Milliseconds) {
  TForm* form = MakeMenuForm();
  TdxBar* tools = FloatingTools(form);
  TdxBarControl* bar = tools->Control();
  ASSERT_TRUE(bar);
  // The cursor on the mark: hot, and it stays hot.
  MoveTo(ScreenCentre(bar, bar->GetMarkRect()));
  EXPECT_EQ(bar->MarkState(), 1);
  Wait(200);
  EXPECT_EQ(bar->MarkState(), 1);
  // Hot while the cursor is elsewhere (no move reaches the bar): the next tick turns it normal.
  const TPoint away = form->ClientToScreen(TPoint{380, 220});
  SetCursorPos(away.x, away.y);
  Pump();
  bar->SetMarkState(0);
  bar->SetMarkState(1);
  Wait(30, 5);
  EXPECT_EQ(bar->MarkState(), 1);
  Wait(60, 5);
  EXPECT_EQ(bar->MarkState(), 0);
  // Hidden with the cursor still on the mark: normal as well.
  MoveTo(ScreenCentre(bar, bar->GetMarkRect()));
  ASSERT_EQ(bar->MarkState(), 1);
  ShowWindow(bar->Handle(), SW_HIDE);
  Wait(80, 5);
  EXPECT_EQ(bar->MarkState(), 0);
}

TEST_F(FloatingMarkTest, APressWithEveryButtonShownListsOnlyAddOrRemoveButtons) {
  TForm* form = MakeMenuForm();
  TdxBar* tools = FloatingTools(form);
  TdxBarControl* bar = tools->Control();
  ASSERT_TRUE(bar);
  const TPoint on = ScreenCentre(bar, bar->GetMarkRect());
  MoveTo(on);
  ClickAt(on);
  // Every button has its place on the bar: the drop-down offers "Add or Remove Buttons" alone;
  // Esc closes it and the mark under the cursor is hot again.
  EXPECT_EQ(bar->MarkState(), 2);
  TdxBarQuickControl* quick = bar->QuickControl();
  ASSERT_TRUE(quick);
  ASSERT_EQ(quick->ItemLinks()->VisibleItemCount(), 1);
  EXPECT_EQ(quick->ItemLinks()->VisibleItems(0)->Caption(), "&Add or Remove Buttons");
  Key(VK_ESCAPE);
  EXPECT_FALSE(bar->QuickControl());
  EXPECT_EQ(bar->MarkState(), 1);
  EXPECT_TRUE(tools->Visible());
  UpdateScreen();
  // The hot mark in the flat caption, beside the close button.
  const TRect mark = bar->GetMarkRect();
  const TPoint origin = bar->ClientToScreen(TPoint{mark.left - 2, mark.top - 2});
  const int w = mark.right - mark.left + 4 + (bar->GetCloseButtonRect().right - mark.right), h = mark.bottom - mark.top + 4;
  TBitmap shot(w, h);
  Surface* s = GetBitmapSurface(shot.Handle());
  std::vector<uint32_t> row(static_cast<size_t>(w));
  for (int y = 0; y < h; ++y) {
    for (int x = 0; x < w; ++x) row[size_t(x)] = 0xFF000000u | ScreenPixel(origin.x + x, origin.y + y);
    s->WriteRow(y, 0, w, row.data());
  }
  ExpectBitmapMatchesReference(shot.Handle(), "tests/ui/bars", "ui_bars", "dxBarFloatingMarkHot");
}

}  // namespace
