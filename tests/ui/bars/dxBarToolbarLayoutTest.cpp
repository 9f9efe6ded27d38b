// How a toolbar places its items: only its last link may be centred, right-aligned or
// stretched, and it ends its line; wrapping moves a group whose start does not fit to the next
// line as a whole, breaks a group longer than a line inside and starts the next group anew; a
// bar narrower than its widest item shows one item per line; the lines of a vertical bar run
// from its right edge. The item under a point and the items a repaint of a part draws are found
// by the lines they lie in, in every layout; the count of links that fit, kept for keyboard
// moves, follows every change of the layout.

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "platform/gdi/Primitives.h"
#include "platform/gdi/SysColors.h"
#include "ui/bars/BarsTestUtil.h"
#include "ui/bars/dxBarDockControl.h"

using namespace bartest;

namespace {

class ToolbarLayoutTest : public BarsTest {
protected:
  // A floating bar of caption-only buttons of equal width, AClientWidth wide.
  TdxBar* FloatingBar(TForm* AForm, int ACount, int AClientWidth) {
    TdxBar* bar = FMenu.Manager->Bars()->Add();
    bar->SetCaption("Tools");
    for (int i = 0; i < ACount; ++i) {
      const std::string caption(4, char('A' + i));
      auto* b = Button(FMenu.Manager, ("b" + caption).c_str(), caption.c_str(), ivAlways);
      FButtons.push_back(b);
      bar->ItemLinks()->AddItem(b)->SetUserPaintStyle(psCaption);
    }
    bar->SetFloatLeft(AForm->Left() + 20);
    bar->SetFloatTop(AForm->Top() + 80);
    bar->SetFloatClientWidth(AClientWidth);
    bar->SetDockingStyle(dsNone);
    bar->SetVisible(true);
    Pump();
    return bar;
  }
  static TRect R(TdxBar* ABar, int AIndex) { return ABar->ItemLinks()->Items(AIndex)->ItemRect(); }
  // The lines of a horizontal bar: the indexes of the items sharing a top, top to bottom.
  static std::vector<std::vector<int>> Lines(TdxBar* ABar) {
    std::vector<std::vector<int>> lines;
    int top = -1;
    for (int i = 0; i < ABar->ItemLinks()->Count(); ++i) {
      const TRect r = R(ABar, i);
      if (r.right <= r.left) continue;
      if (lines.empty() || r.top != top) lines.emplace_back();
      top = r.top;
      lines.back().push_back(i);
    }
    return lines;
  }
  std::vector<TdxBarButton*> FButtons;
};

// A docked bar follows its links: a link added to the shown bar gets its place at the end (the
// bar grows), and the bar shrinks back when a link goes; on a top and on a left dock.
TEST_F(ToolbarLayoutTest, ADockedBarGrowsAndShrinksWithItsLinks) {
  for (TdxBarDockingStyle side : {dsTop, dsLeft}) {
    SCOPED_TRACE(int(side));
    TForm* form = MakeForm(20, 20, 420, 300);
    MakeMainMenu(form);
    TdxBar* bar = FMenu.Manager->Bars()->Add();
    bar->SetCaption("Docked");
    for (const char* caption : {"AAAA", "BBBB", "CCCC"}) {
      auto* b = Button(FMenu.Manager, (std::string("d") + caption).c_str(), caption, ivAlways);
      if (caption[0] != 'C') bar->ItemLinks()->AddItem(b)->SetUserPaintStyle(psCaption);
      else FButtons.push_back(b);
    }
    bar->SetDockingStyle(side);
    bar->SetRow(1);
    form->Show();
    bar->SetVisible(true);
    Pump();
    ASSERT_TRUE(bar->Control());
    const bool vertical = side == dsLeft;
    const auto length = [&] { return vertical ? bar->Control()->Height() : bar->Control()->Width(); };
    const int before = length();
    TdxBarItemLink* added = bar->ItemLinks()->AddItem(FButtons.back());
    added->SetUserPaintStyle(psCaption);
    Pump();
    const TRect r = added->ItemRect();
    EXPECT_TRUE(r.right > r.left && r.bottom > r.top) << "the new link has no place";
    EXPECT_GT(length(), before);
    EXPECT_FALSE(bar->Control()->HasHiddenItems());
    delete added;
    Pump();
    EXPECT_EQ(length(), before);
    FButtons.clear();
    FForms.clear();
    dxBarFinalize();
  }
}

TEST_F(ToolbarLayoutTest, OnlyTheLastLinkIsAlignedAndItEndsTheLine) {
  TForm* form = MakeMenuForm();
  TdxBar* bar = FloatingBar(form, 3, 300);
  TdxBarControl* control = bar->Control();
  ASSERT_TRUE(control);
  const TRect insets = control->FrameInsets();
  const int end = control->ClientWidth() - insets.right;
  const TRect first = R(bar, 0), second = R(bar, 1), plain = R(bar, 2);
  const int w = plain.right - plain.left;
  ASSERT_LT(plain.right + 2 * w, end);
  struct Case {
    TdxBarItemAlign Align;
    int Left, Right;
  };
  const Case cases[] = {
      {iaLeft, plain.left, plain.right},
      {iaCenter, plain.left + (end - plain.right) / 2, plain.left + (end - plain.right) / 2 + w},
      {iaRight, end - w, end},
      {iaClient, plain.left, end},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(int(c.Align));
    FButtons[2]->SetAlign(c.Align);
    Pump();
    EXPECT_EQ(R(bar, 2).left, c.Left);
    EXPECT_EQ(R(bar, 2).right, c.Right);
    EXPECT_EQ(R(bar, 2).top, plain.top);
  }
  // Aligning any other link changes nothing.
  FButtons[2]->SetAlign(iaLeft);
  FButtons[1]->SetAlign(iaRight);
  FButtons[0]->SetAlign(iaClient);
  Pump();
  EXPECT_EQ(R(bar, 0), first);
  EXPECT_EQ(R(bar, 1), second);
  EXPECT_EQ(R(bar, 2), plain);
}

TEST_F(ToolbarLayoutTest, GroupsMoveToTheNextLineWholeOrBreakWhenLongerThanALine) {
  TForm* form = MakeMenuForm();
  TdxBar* bar = FloatingBar(form, 5, 400);
  const int w = R(bar, 0).right - R(bar, 0).left;
  bar->ItemLinks()->Items(2)->SetBeginGroup(true);
  Pump();
  const int sep = R(bar, 2).left - R(bar, 1).right;
  ASSERT_GT(sep, 0);
  ASSERT_LT(sep, w / 2);
  EXPECT_EQ(Lines(bar), (std::vector<std::vector<int>>{{0, 1, 2, 3, 4}}));
  struct Case {
    const char* Name;
    std::vector<int> Groups;  // the links that begin a group
    int Width;
    std::vector<std::vector<int>> Lines;
  };
  const Case cases[] = {
      // C and D are a group: D does not fit, so C goes down with it.
      {"group moves whole", {2}, 3 * w + sep + w / 2, {{0, 1}, {2, 3, 4}}},
      // B, C, D are a group longer than the line: it breaks inside, and E, a new group, starts
      // a line although it would fit after D.
      {"group broken inside", {1, 4}, 2 * w + sep + w / 2, {{0}, {1, 2}, {3}, {4}}},
      // Without groups every line is filled.
      {"no groups", {}, 2 * w + w / 2, {{0, 1}, {2, 3}, {4}}},
      // Narrower than an item: one item per line.
      {"narrower than an item", {2}, w / 2, {{0}, {1}, {2}, {3}, {4}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Name);
    for (int i = 0; i < 5; ++i) bar->ItemLinks()->Items(i)->SetBeginGroup(false);
    for (int g : c.Groups) bar->ItemLinks()->Items(g)->SetBeginGroup(true);
    bar->SetVisible(false);
    bar->SetFloatClientWidth(c.Width);
    bar->SetVisible(true);
    Pump();
    ASSERT_TRUE(bar->Control());
    EXPECT_EQ(Lines(bar), c.Lines);
    // Every line starts at the left of the items' area.
    for (const std::vector<int>& line : Lines(bar))
      EXPECT_EQ(R(bar, line.front()).left, bar->Control()->FrameInsets().left) << line.front();
  }
}

TEST_F(ToolbarLayoutTest, TheLinesOfAVerticalBarRunFromItsRightEdge) {
  TForm* form = MakeMenuForm();
  TdxBar* bar = FMenu.Manager->Bars()->Add();
  bar->SetCaption("Tools");
  for (int i = 0; i < 20; ++i) {
    const std::string caption = "T" + std::to_string(i);
    bar->ItemLinks()->AddItem(Button(FMenu.Manager, ("t" + std::to_string(i)).c_str(), caption.c_str(), ivAlways))
        ->SetUserPaintStyle(psCaption);
  }
  // Multi-line over the whole height of the left side.
  bar->SetMultiLine(true);
  bar->SetWholeRow(true);
  bar->SetDockingStyle(dsLeft);
  bar->SetVisible(true);
  Pump();
  TdxBarControl* control = bar->Control();
  ASSERT_TRUE(control);
  ASSERT_TRUE(control->IsVertical());
  const TRect first = R(bar, 0), last = R(bar, 19);
  ASSERT_GT(first.bottom, first.top);
  ASSERT_GT(last.bottom, last.top);
  // More than one column: the first at the right edge, the last further left.
  EXPECT_LT(last.left, first.left);
  EXPECT_EQ(first.right, control->ClientWidth() - control->FrameInsets().right);
  (void)form;
}

TEST_F(ToolbarLayoutTest, TheItemUnderAPointAndTheItemsOfARepaintedPartAreFoundInEveryLayout) {
  TForm* form = MakeMenuForm();
  form->SetHeight(420);
  Pump();
  // Each layout with 60 caption buttons, every fifth beginning a group.
  const std::vector<std::pair<const char*, std::function<void(TdxBar*)>>> layouts = {
      {"floating", [&](TdxBar* b) {
         b->SetFloatLeft(form->Left() + 20);
         b->SetFloatTop(form->Top() + 80);
         b->SetFloatClientWidth(260);
         b->SetDockingStyle(dsNone);
       }},
      {"top, one line", [](TdxBar* b) { b->SetDockingStyle(dsTop); }},
      {"top, many lines", [](TdxBar* b) {
         b->SetMultiLine(true);
         b->SetDockingStyle(dsTop);
       }},
      {"left, many columns", [](TdxBar* b) {
         b->SetMultiLine(true);
         b->SetWholeRow(true);
         b->SetDockingStyle(dsLeft);
       }},
  };
  int made = 0;
  for (const auto& [name, place] : layouts) {
    SCOPED_TRACE(name);
    TdxBar* bar = FMenu.Manager->Bars()->Add();
    bar->SetCaption("Tools");
    for (int i = 0; i < 60; ++i) {
      const std::string n = std::to_string(made++);
      TdxBarItemLink* l = bar->ItemLinks()->AddItem(Button(FMenu.Manager, ("w" + n).c_str(), ("W" + n).c_str(), ivAlways));
      l->SetBeginGroup(i % 5 == 0);
      l->SetUserPaintStyle(psCaption);
    }
    place(bar);
    bar->SetVisible(true);
    Pump();
    TdxBarControl* control = bar->Control();
    ASSERT_TRUE(control);
    TdxBarItemLinks* links = bar->ItemLinks();
    // Every placed link is found at its centre; the separator before a group start, the space
    // after the last link and a point outside find none.
    int placed = 0;
    for (int i = 0; i < links->VisibleItemCount(); ++i) {
      TdxBarItemLink* l = links->VisibleItems(i);
      const TRect r = l->ItemRect();
      if (r.right <= r.left) break;
      ++placed;
      EXPECT_EQ(control->ItemControlAt(TPoint{(r.left + r.right) / 2, (r.top + r.bottom) / 2}), l->Control()) << i;
      const TRect p = i > 0 ? links->VisibleItems(i - 1)->ItemRect() : TRect{};
      if (l->EffectiveBeginGroup() && (control->IsVertical() ? p.left == r.left : p.top == r.top)) {
        const TPoint gap = control->IsVertical() ? TPoint{(r.left + r.right) / 2, r.top - 2}
                                                 : TPoint{r.left - 2, (r.top + r.bottom) / 2};
        EXPECT_EQ(control->ItemControlAt(gap), nullptr) << i;
      }
    }
    ASSERT_GT(placed, 5);
    const TRect last = links->VisibleItems(placed - 1)->ItemRect();
    const TPoint after = control->IsVertical() ? TPoint{(last.left + last.right) / 2, last.bottom + 3}
                                               : TPoint{last.right + 3, (last.top + last.bottom) / 2};
    if (control->IsVertical() ? after.y < control->ClientHeight() : after.x < control->ClientWidth()) {
      EXPECT_EQ(control->ItemControlAt(after), nullptr);
    }
    EXPECT_EQ(control->ItemControlAt(TPoint{-5, -5}), nullptr);
    // A repaint of a part draws what a whole paint draws there: a part round the first item of
    // a later line, one across the border of that line and the one before, and the frame beside
    // them.
    int first = placed * 2 / 3;
    auto lineOf = [&](int AIndex) {
      const TRect r = links->VisibleItems(AIndex)->ItemRect();
      return control->IsVertical() ? r.left : r.top;
    };
    while (first > 0 && lineOf(first - 1) == lineOf(first)) --first;
    const TRect mid = links->VisibleItems(first)->ItemRect();
    // The first part keeps off the line before by more than a separator's room.
    const TRect parts[] = {
        control->IsVertical() ? TRect{mid.left + 1, mid.top + 1, mid.right - 10, mid.bottom - 1}
                              : TRect{mid.left + 1, mid.top + 10, mid.right - 1, mid.bottom - 1},
        control->IsVertical() ? TRect{mid.left - 4, mid.top, mid.left + 4, mid.bottom}
                              : TRect{mid.left, mid.top - 4, mid.right, mid.top + 4},
        // The frame beside the line, with the grip's stripes on a docked bar.
        control->IsVertical() ? TRect{mid.left + 3, 0, mid.left + 8, control->FrameInsets().top}
                              : TRect{0, mid.top + 3, control->FrameInsets().left, mid.top + 8},
    };
    const TPoint origin = control->ClientToScreen(TPoint{mid.left - 16, mid.top - 16});
    const TRect around{origin.x, origin.y, origin.x + (mid.right - mid.left) + 24, origin.y + (mid.bottom - mid.top) + 24};
    control->Invalidate();
    control->Update();
    const std::vector<uint32_t> whole = ScreenPixels(around);
    for (const TRect& part : parts) {
      // The part is filled first so that anything the repaint misses shows.
      HDC dc = GetDC(control->Handle());
      RECT fill = part;
      FillRect(dc, &fill, GetSysColorBrush(COLOR_HIGHLIGHT));
      ReleaseDC(control->Handle(), dc);
      InvalidateRect(control->Handle(), &fill, FALSE);
      UpdateWindow(control->Handle());
      EXPECT_EQ(ScreenPixels(around), whole) << part.left << "," << part.top;
    }
    bar->SetVisible(false);
    Pump();
  }
}

TEST_F(ToolbarLayoutTest, TheKeptFittingCountFollowsEveryChangeOfTheLayout) {
  TForm* form = MakeMenuForm();
  TdxBar* bar = FMenu.Manager->Bars()->Add();
  bar->SetCaption("Tools");
  std::vector<TdxBarButton*> buttons;
  for (int i = 0; i < 40; ++i) {
    const std::string n = std::to_string(i);
    buttons.push_back(Button(FMenu.Manager, ("f" + n).c_str(), ("F" + n).c_str(), ivAlways));
    bar->ItemLinks()->AddItem(buttons.back())->SetUserPaintStyle(psCaption);
  }
  bar->SetDockingStyle(dsTop);
  bar->SetVisible(true);
  Pump();
  TdxBarItemLinks* links = bar->ItemLinks();
  // The leading shown links that lie wholly in the client area, counted afresh.
  auto fresh = [&] {
    const TRect client{0, 0, bar->Control()->ClientWidth(), bar->Control()->ClientHeight()};
    int n = 0;
    for (; n < links->VisibleItemCount(); ++n) {
      const TRect r = links->VisibleItems(n)->ItemRect();
      if (r.left >= r.right || r.top >= r.bottom || r.left < client.left || r.top < client.top ||
          r.right > client.right || r.bottom > client.bottom)
        break;
    }
    return n;
  };
  const std::vector<std::pair<const char*, std::function<void()>>> changes = {
      {"narrower", [&] { form->SetWidth(form->Width() - 120); }},
      {"wider", [&] { form->SetWidth(form->Width() + 60); }},
      {"a longer caption", [&] { buttons[1]->SetCaption("A much longer caption"); }},
      {"a link hidden", [&] { links->Items(0)->SetVisible(false); }},
      {"an item hidden", [&] { buttons[2]->SetVisible(ivNever); }},
      {"a link deleted", [&] { delete links->Items(3); }},
      {"a link added first", [&] { links->AddItem(buttons[5])->SetIndex(0); }},
      {"many lines", [&] { bar->SetMultiLine(true); }},
      {"one line", [&] { bar->SetMultiLine(false); }},
      {"left side", [&] { bar->SetDockingStyle(dsLeft); }},
  };
  EXPECT_EQ(links->FittingItemCount(), fresh());
  for (const auto& [name, change] : changes) {
    links->FittingItemCount();
    change();
    Pump();
    EXPECT_EQ(links->FittingItemCount(), fresh()) << name;
  }
}

}  // namespace

// A narrowed form wraps the main menu onto more lines: the top dock grows to hold every row of
// its bars (each bar lies wholly inside it, the rows following one another), and shrinks back
// when the form widens again; whether customizing or not.
TEST_F(ToolbarLayoutTest, TheDockGrowsWithABarThatWrapsOnAResize) {
  for (const bool customizing : {false, true}) {
    SCOPED_TRACE(customizing);
    TForm* form = MakeForm(20, 20, 420, 260);
    MakeMainMenu(form);
    TdxBar* tools = FMenu.Manager->Bars()->Add();
    tools->SetCaption("Tools");
    tools->SetDockingStyle(dsTop);
    tools->SetRow(1);
    tools->SetOneOnRow(true);
    for (const char* caption : {"Alpha", "Beta", "Gamma", "Delta"}) {
      auto* b = Button(FMenu.Manager, caption, caption, ivAlways);
      tools->ItemLinks()->AddItem(b)->SetUserPaintStyle(psCaption);
    }
    form->Show();
    Pump();
    tools->SetVisible(true);
    Pump();
    if (customizing) {
      FMenu.Manager->SetCanCustomize(true);
      FMenu.Manager->SetCustomizing(true);
      Pump();
    }
    TdxBarControl* menu = FMenu.MainMenu->Control();
    TdxBarControl* bar = tools->Control();
    ASSERT_TRUE(menu && bar);
    TdxDockControl* dock = bar->DockControl();
    ASSERT_TRUE(dock);
    ASSERT_EQ(menu->DockControl(), dock);
    const int wideMenu = menu->Height();
    const int wideDock = dock->Height();
    for (const int width : {140, 200, 420, 140, 420}) {
      SCOPED_TRACE(width);
      form->SetBounds(20, 20, width, 260);
      Pump();
      if (width == 140) {
        EXPECT_GT(menu->Height(), wideMenu) << "the menu does not wrap";
      } else if (width == 420) {
        EXPECT_EQ(menu->Height(), wideMenu);
        EXPECT_EQ(dock->Height(), wideDock);
      }
      EXPECT_EQ(menu->Top(), 0);
      EXPECT_EQ(bar->Top(), menu->Top() + menu->Height());
      EXPECT_EQ(dock->ClientHeight(), menu->Height() + bar->Height());
    }
    if (customizing) FMenu.Manager->SetCustomizing(false);
    FForms.clear();
    dxBarFinalize();
  }
}
