// A floating bar's frame: the close button of its caption and sizing by its edges, where the
// items decide the size; the size it keeps between showings; dragging it by the caption onto
// a dock site.

#include <gtest/gtest.h>

#include "ui/bars/BarsTestUtil.h"
#include "ui/bars/dxBarDockControl.h"

using namespace bartest;

namespace {

class FloatingBarTest : public BarsTest {
protected:
  // A floating toolbar of four caption buttons next to the main menu's form.
  TdxBar* FloatTools(TForm* AForm) {
    TdxBar* bar = FMenu.Manager->Bars()->Add();
    bar->SetCaption("Tools");
    for (const char* caption : {"Build", "Check", "Run", "Stop"}) {
      TdxBarItemLink* l = bar->ItemLinks()->AddItem(Button(FMenu.Manager, caption, caption, ivAlways));
      l->SetUserPaintStyle(psCaption);
    }
    bar->SetFloatLeft(AForm->Left() + 60);
    bar->SetFloatTop(AForm->Top() + 90);
    bar->SetDockingStyle(dsNone);
    bar->SetVisible(true);
    Pump();
    return bar;
  }
  static TRect WindowRect(TdxBarControl* AControl) {
    RECT r;
    GetWindowRect(AControl->Handle(), &r);
    return r;
  }
  // Press at one client point, move to another and release there (all queued, then pumped:
  // the press's own loop takes the rest).
  void Drag(TdxBarControl* AControl, const TPoint& AFrom, const TPoint& ATo, bool AEscape = false) {
    const TPoint from = AControl->ClientToScreen(AFrom), to = AControl->ClientToScreen(ATo);
    InjectMouseMove(from.x, from.y);
    Pump();
    InjectMouseButton(0, true);
    InjectMouseMove(to.x, to.y);
    if (AEscape) InjectKey(VK_ESCAPE, true);
    InjectMouseButton(0, false);
    if (AEscape) InjectKey(VK_ESCAPE, false);
    Pump();
  }
  static TPoint Middle(const TRect& R) { return TPoint{(R.left + R.right) / 2, (R.top + R.bottom) / 2}; }
};

struct TDockingRefuser {
  bool Refuse = false;
  void Docking(TdxBar*, TdxBarDockingStyle, TdxDockControl*, bool& ACanDocking) {
    if (Refuse) ACanDocking = false;
  }
};

struct TBarCloseRecorder {
  std::vector<TdxBar*> Closed;
  void BarClose(TdxBarManager*, TdxBar* ABar) { Closed.push_back(ABar); }
};

}  // namespace

TEST_F(FloatingBarTest, TheCloseButtonHidesTheBarOnlyWhenReleasedOnIt) {
  TForm* form = MakeMenuForm();
  TdxBar* bar = FloatTools(form);
  TdxBarControl* control = bar->Control();
  ASSERT_TRUE(control);
  TBarCloseRecorder recorder;
  FMenu.Manager->OnBarClose = TdxBarEvent(&recorder, &TBarCloseRecorder::BarClose);
  const TRect close = control->GetCloseButtonRect();
  const TRect caption = control->GetCaptionClientRect();
  ASSERT_GT(close.right, close.left);
  // At the right end of the caption, inside it.
  EXPECT_LE(close.right, caption.right);
  EXPECT_GE(close.top, caption.top);
  EXPECT_LE(close.bottom, caption.bottom);
  EXPECT_GT(close.left, (caption.left + caption.right) / 2);
  EXPECT_FALSE(MainMenuWindow()->CanClose());
  // Hot under the cursor (the flat painter lights it), normal elsewhere.
  MoveTo(control->ClientToScreen(Middle(close)));
  EXPECT_EQ(control->CloseButtonState(), 1);
  MoveTo(control->ClientToScreen(TPoint{caption.left + 4, Middle(caption).y}));
  EXPECT_EQ(control->CloseButtonState(), 0);
  // Pressed and released outside: the bar stays.
  Drag(control, Middle(close), TPoint{caption.left + 4, Middle(caption).y});
  EXPECT_TRUE(bar->Visible());
  EXPECT_EQ(control->CloseButtonState(), 0);
  EXPECT_TRUE(recorder.Closed.empty());
  EXPECT_EQ(GetCapture(), nullptr);
  // Released on it: hidden, and the manager tells once.
  Drag(control, Middle(close), Middle(close));
  EXPECT_FALSE(bar->Visible());
  EXPECT_EQ(recorder.Closed, std::vector<TdxBar*>{bar});
  // A bar that does not allow closing shows no button.
  bar->SetVisible(true);
  Pump();
  bar->SetAllowClose(false);
  EXPECT_FALSE(bar->Control()->CanClose());
  const TRect none = bar->Control()->GetCloseButtonRect();
  EXPECT_EQ(none.right - none.left, 0);
}

TEST_F(FloatingBarTest, EdgesSizeTheBarByItsItems) {
  TForm* form = MakeMenuForm();
  TdxBar* bar = FloatTools(form);
  TdxBarControl* control = bar->Control();
  ASSERT_TRUE(control);
  const TRect start = WindowRect(control);
  const int oneLine = start.bottom - start.top;
  const int ncw = bar->GetNonClientWidth(dsNone);
  // The right edge dragged left: the left edge stays, the items wrap into more lines.
  const int midY = control->ClientHeight() / 2 + 6;
  Drag(control, TPoint{control->ClientWidth() - 1, midY}, TPoint{control->ClientWidth() / 2, midY});
  TRect r = WindowRect(control);
  EXPECT_EQ(r.left, start.left);
  EXPECT_LT(r.right - r.left, start.right - start.left);
  EXPECT_GT(r.bottom - r.top, oneLine);
  // The bar keeps the items' area, not the window with its frame and caption.
  EXPECT_EQ(bar->FloatClientWidth(), control->ClientWidth() - ncw);
  // Every placed item lies inside the items' area.
  for (int i = 0; i < bar->ItemLinks()->VisibleItemCount(); ++i) {
    const TRect item = bar->ItemLinks()->VisibleItems(i)->ItemRect();
    EXPECT_GT(item.right, item.left) << i;
    EXPECT_LE(item.right, control->ClientWidth()) << i;
    EXPECT_LE(item.bottom, control->ClientHeight()) << i;
  }
  // The bottom edge dragged up: one line again, as wide as the items need, the top staying.
  const TRect narrow = r;
  Drag(control, TPoint{control->ClientWidth() / 2, control->ClientHeight() - 1},
       TPoint{control->ClientWidth() / 2, 0});
  r = WindowRect(control);
  EXPECT_EQ(r.top, narrow.top);
  EXPECT_EQ(r.bottom - r.top, oneLine);
  EXPECT_GT(r.right - r.left, narrow.right - narrow.left);
  // Esc during a drag puts the size back.
  const TRect before = r;
  Drag(control, TPoint{control->ClientWidth() - 1, midY - 6}, TPoint{20, midY - 6}, true);
  r = WindowRect(control);
  EXPECT_EQ(r.right - r.left, before.right - before.left);
  EXPECT_EQ(r.bottom - r.top, before.bottom - before.top);
  // Shown again, the bar comes back in the size it had.
  bar->SetVisible(false);
  Pump();
  bar->SetVisible(true);
  Pump();
  r = WindowRect(bar->Control());
  EXPECT_EQ(r.right - r.left, before.right - before.left);
  EXPECT_EQ(r.bottom - r.top, before.bottom - before.top);
}

TEST_F(FloatingBarTest, ADraggedBarDocksOnlyAfterRestingAndNeverWithCtrl) {
  TForm* form = MakeMenuForm();
  TdxBar* bar = FloatTools(form);
  TdxBarControl* control = bar->Control();
  ASSERT_TRUE(control);
  TdxDockControl* top = FMenu.Manager->Bars()->DockControls(dsTop);
  ASSERT_TRUE(top);
  const TRect zone = top->GetCatchZone();
  const TPoint target{(zone.left + zone.right) / 2, zone.bottom - 3};
  auto grab = [&] {
    const TRect caption = bar->Control()->GetCaptionClientRect();
    const TPoint p = bar->Control()->ClientToScreen(TPoint{caption.left + 10, Middle(caption).y});
    InjectMouseMove(p.x, p.y);
    Pump();
    InjectMouseButton(0, true);
    Pump();
  };
  // With Ctrl held the bar follows the cursor floating; Esc ends the drag where it is.
  std::vector<TdxBarDockingStyle> seen;
  {
    cxtest::TIdleScript script({
        [&] {
          InjectKey(VK_CONTROL, true);
          InjectMouseMove(target.x, target.y);
        },
        [&] { FClock.Advance(50); },
        [&] {
          seen.push_back(bar->Control()->DockingStyle());
          InjectKey(VK_ESCAPE, true);
        },
    });
    grab();
    EXPECT_TRUE(script.Done());
  }
  InjectKey(VK_ESCAPE, false);
  InjectKey(VK_CONTROL, false);
  InjectMouseButton(0, false);
  Pump();
  EXPECT_EQ(seen, std::vector<TdxBarDockingStyle>{dsNone});
  EXPECT_EQ(bar->Control()->DockingStyle(), dsNone);
  EXPECT_EQ(GetCapture(), nullptr);
  RECT w;
  GetWindowRect(bar->Control()->Handle(), &w);
  EXPECT_LE(w.top, target.y);
  EXPECT_GT(w.bottom, target.y);
  // Without Ctrl: still floating 15 ms after arriving over the site, docked once it rested for
  // the docking wait of 21 ms.
  seen.clear();
  {
    cxtest::TIdleScript script({
        [&] { InjectMouseMove(target.x + 1, target.y); },
        [&] {
          seen.push_back(bar->Control()->DockingStyle());
          FClock.Advance(15);
        },
        [&] {
          seen.push_back(bar->Control()->DockingStyle());
          FClock.Advance(10);
        },
        [&] {
          seen.push_back(bar->Control()->DockingStyle());
          InjectMouseButton(0, false);
        },
    });
    grab();
    EXPECT_TRUE(script.Done());
  }
  Pump();
  EXPECT_EQ(seen, (std::vector<TdxBarDockingStyle>{dsNone, dsNone, dsTop}));
  EXPECT_EQ(bar->Control()->DockingStyle(), dsTop);
  EXPECT_EQ(bar->Control()->DockControl(), top);
  EXPECT_EQ(bar->DockingStyle(), dsTop);
  EXPECT_EQ(GetCapture(), nullptr);
}

TEST_F(FloatingBarTest, ABarMovedOffTheScreenComesBackToTheEdgeUnderTheCursor) {
  TForm* form = MakeMenuForm();
  TdxBar* bar = FloatTools(form);
  TdxBarControl* control = bar->Control();
  ASSERT_TRUE(control);
  const TRect start = WindowRect(control);
  const int w = start.right - start.left, h = start.bottom - start.top;
  MoveTo(TPoint{100, 100});
  struct Case { int X, Y, WantX, WantY; };
  // The screen is 800 x 600: past the right edge, below the bottom, off the left and the top;
  // a bar still touching the screen stays where it was put.
  for (Case c : {Case{900, 50, 800 - w, 50}, Case{50, 700, 50, 600 - h}, Case{-w - 30, 40, 0, 40},
                 Case{40, -h - 5, 40, 0}, Case{-w + 5, 40, -w + 5, 40}}) {
    SetWindowPos(control->Handle(), nullptr, c.X, c.Y, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    const TRect r = WindowRect(control);
    EXPECT_EQ(r.left, c.WantX) << c.X << "," << c.Y;
    EXPECT_EQ(r.top, c.WantY) << c.X << "," << c.Y;
    EXPECT_EQ(r.right - r.left, w);
  }
}

TEST_F(FloatingBarTest, ADoubleClickOnTheCaptionOrEmptySpaceFloatsOrDocksTheBar) {
  TForm* form = MakeMenuForm();
  TdxBar* bar = FloatTools(form);
  TdxDockControl* top = FMenu.Manager->Bars()->DockControls(dsTop);
  auto doubleClick = [&](const TPoint& AClientPoint) {
    const TPoint p = bar->Control()->ClientToScreen(AClientPoint);
    InjectClick(p.x, p.y);
    InjectClick(p.x, p.y);
    Pump();
  };
  auto onCaption = [&] {
    const TRect caption = bar->Control()->GetCaptionClientRect();
    return TPoint{caption.left + 10, Middle(caption).y};
  };
  const TRect floating = WindowRect(bar->Control());
  // Docked last at the top (the default) in a row that is gone: a row of its own after the
  // main menu's.
  bar->SetRow(5);
  doubleClick(onCaption());
  ASSERT_TRUE(bar->Control());
  EXPECT_EQ(bar->DockingStyle(), dsTop);
  EXPECT_EQ(bar->Control()->DockControl(), top);
  EXPECT_TRUE(bar->Visible() && IsWindowVisible(bar->Control()->Handle()));
  EXPECT_GE(bar->Control()->Top(), MainMenuWindow()->Top() + MainMenuWindow()->Height());
  EXPECT_EQ(bar->Row(), 1);
  EXPECT_TRUE(bar->OneOnRow());
  // The grip of the docked bar floats it where it floated before; its caption docks it again.
  doubleClick(TPoint{2, bar->Control()->ClientHeight() / 2});
  EXPECT_EQ(bar->DockingStyle(), dsNone);
  EXPECT_EQ(WindowRect(bar->Control()).left, floating.left);
  EXPECT_EQ(WindowRect(bar->Control()).top, floating.top);
  doubleClick(onCaption());
  EXPECT_EQ(bar->DockingStyle(), dsTop);
  // Refused by the manager's docking event: stays where it is.
  TDockingRefuser refuser;
  FMenu.Manager->OnDocking = TdxBarDockingEvent(&refuser, &TDockingRefuser::Docking);
  refuser.Refuse = true;
  doubleClick(TPoint{2, bar->Control()->ClientHeight() / 2});
  EXPECT_EQ(bar->DockingStyle(), dsTop);
  // Items take their double clicks; the main menu, docking nowhere, stays.
  refuser.Refuse = false;
  const TRect item = bar->ItemLinks()->VisibleItems(0)->ItemRect();
  doubleClick(Middle(item));
  EXPECT_EQ(bar->DockingStyle(), dsTop);
  const TPoint empty = MainMenuWindow()->ClientToScreen(TPoint{MainMenuWindow()->ClientWidth() - 20, 5});
  InjectClick(empty.x, empty.y);
  InjectClick(empty.x, empty.y);
  Pump();
  EXPECT_EQ(FMenu.MainMenu->DockingStyle(), dsTop);
  EXPECT_EQ(GetCapture(), nullptr);
}

// Code run while a bar is dragged may free the bar or its whole manager: the drag ends quietly,
// reading nothing that went, and leaves the mouse free.
TEST_F(FloatingBarTest, FreeingTheBarOrTheManagerDuringADragEndsItQuietly) {
  for (const bool wholeManager : {false, true}) {
    SCOPED_TRACE(wholeManager ? "manager" : "bar");
    TForm* form = MakeMenuForm();
    TdxBar* bar = FloatTools(form);
    ASSERT_TRUE(bar->Control());
    const int bars = FMenu.Manager->Bars()->Count();
    const TRect caption = bar->Control()->GetCaptionClientRect();
    const TPoint p = bar->Control()->ClientToScreen(TPoint{caption.left + 10, Middle(caption).y});
    {
      cxtest::TIdleScript script({
          [&] { InjectMouseMove(p.x + 30, p.y + 20); },
          [&] {
            if (wholeManager) {
              delete FMenu.Manager;
              FMenu = {};
            } else {
              delete bar;
            }
            // The next message reaches the drag's loop after its window went.
            InjectMouseMove(p.x + 40, p.y + 30);
          },
          [&] { InjectMouseButton(0, false); },
      });
      InjectMouseMove(p.x, p.y);
      Pump();
      InjectMouseButton(0, true);
      Pump();
    }
    InjectMouseButton(0, false);
    Pump();
    EXPECT_EQ(GetCapture(), nullptr);
    if (!wholeManager) {
      EXPECT_EQ(FMenu.Manager->Bars()->Count(), bars - 1);
    }
    FForms.clear();
    FMenu = {};
    Pump();
  }
}

TEST_F(FloatingBarTest, AFloatingBarGrowsAndShrinksByLinesForItsLinks) {
  TForm* form = MakeMenuForm();
  TdxBar* bar = FloatTools(form);
  TdxBarControl* control = bar->Control();
  ASSERT_TRUE(control);
  const TRect start = WindowRect(control);
  // A link added to the bar gets a place: the bar keeps its width and grows by a line for it.
  TdxBarItemLink* deploy = bar->ItemLinks()->AddItem(Button(FMenu.Manager, "Deploy", "Deploy", ivAlways));
  deploy->SetUserPaintStyle(psCaption);
  Pump();
  TRect r = WindowRect(control);
  EXPECT_EQ(r.left, start.left);
  EXPECT_EQ(r.top, start.top);
  EXPECT_EQ(r.right - r.left, start.right - start.left);
  EXPECT_GT(r.bottom - r.top, start.bottom - start.top);
  for (int i = 0; i < bar->ItemLinks()->VisibleItemCount(); ++i) {
    const TRect item = bar->ItemLinks()->VisibleItems(i)->ItemRect();
    EXPECT_GT(item.right, item.left) << i;
    EXPECT_LE(item.right, control->ClientWidth()) << i;
    EXPECT_LE(item.bottom, control->ClientHeight()) << i;
  }
  // The link gone, the line goes too.
  delete deploy;
  Pump();
  EXPECT_EQ(WindowRect(control), start);
}

TEST_F(FloatingBarTest, AClickBringsAFloatingBarAboveTheOthersWithoutActivatingIt) {
  TForm* form = MakeMenuForm();
  TdxBar* lower = FloatTools(form);
  TdxBar* upper = FMenu.Manager->Bars()->Add();
  upper->SetCaption("Upper");
  upper->ItemLinks()->AddItem(Button(FMenu.Manager, "Wide", "A wide button", ivAlways))->SetUserPaintStyle(psCaption);
  // Over the lower bar's right half.
  const TRect l = WindowRect(lower->Control());
  upper->SetFloatLeft((l.left + l.right) / 2);
  upper->SetFloatTop(l.top + 4);
  upper->SetDockingStyle(dsNone);
  upper->SetVisible(true);
  Pump();
  const TRect u = WindowRect(upper->Control());
  const POINT overlap{(u.left + l.right) / 2, (u.top + l.bottom) / 2};
  ASSERT_EQ(WindowFromPoint(overlap), upper->Control()->Handle());
  // A press on the lower bar's caption, where the upper one does not cover it.
  const TRect caption = lower->Control()->GetCaptionClientRect();
  ClickAt(lower->Control()->ClientToScreen(TPoint{caption.left + 4, Middle(caption).y}));
  EXPECT_EQ(WindowFromPoint(overlap), lower->Control()->Handle());
  EXPECT_EQ(GetActiveWindow(), form->Handle());
}
