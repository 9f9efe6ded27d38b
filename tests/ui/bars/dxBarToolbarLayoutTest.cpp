// How a toolbar places its items: only its last link may be centred, right-aligned or
// stretched, and it ends its line; wrapping moves a group whose start does not fit to the next
// line as a whole, breaks a group longer than a line inside and starts the next group anew; a
// bar narrower than its widest item shows one item per line; the lines of a vertical bar run
// from its right edge.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ui/bars/BarsTestUtil.h"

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

}  // namespace
