// Searches over item links: an accelerator many captions share steps cyclically through the
// links a menu can show or a toolbar fits; and the standard style keeps no use statistics.

#include <gtest/gtest.h>

#include "ui/bars/BarsTestUtil.h"

using namespace bartest;

namespace {

class LinkSearchTest : public BarsTest {};

}  // namespace

TEST_F(LinkSearchTest, ASharedAcceleratorStepsThroughTheLinksAMenuCanShow) {
  TForm* form = MakeMenuForm();
  TdxBarSubItem* tools = Sub(FMenu.Manager, "miTools", "&Tools");
  const char* captions[] = {"&Alpha", "&Beta", "&Axe", "A&nt", "&apple", "Tool &a"};
  std::vector<TdxBarItemLink*> l;
  for (const char* caption : captions) {
    l.push_back(tools->ItemLinks()->AddItem(Button(FMenu.Manager, "", caption, ivAlways)));
  }
  l[2]->SetVisible(false);  // "&Axe" cannot be shown
  TdxBarItemLinks* links = tools->ItemLinks();
  const TShiftState none;
  struct TCase {
    int Start;  // index into l, -1 for none
    int Found;
  } cases[] = {{-1, 0}, {0, 4}, {4, 5}, {5, 0}, {1, 4}, {2, 0}, {3, 4}};
  for (const TCase& c : cases) {
    SCOPED_TRACE(testing::Message() << "from " << (c.Start < 0 ? "none" : captions[c.Start]));
    EXPECT_EQ(links->FindAccel('A', none, c.Start < 0 ? nullptr : l[size_t(c.Start)]), l[size_t(c.Found)]);
  }
  // With Shift only the upper-case accelerators answer.
  TShiftState shift;
  shift.Include(ssShift);
  EXPECT_EQ(links->FindAccel('A', shift, l[0]), l[0]);
  EXPECT_EQ(links->FindAccel('Q', none, nullptr), nullptr);
  (void)form;
}

TEST_F(LinkSearchTest, AToolbarSearchesOnlyTheLinksThatFitItsLine) {
  TForm* form = MakeMenuForm();
  TdxBar* tools = FMenu.Manager->Bars()->Add();
  tools->SetCaption("Tools");
  tools->SetDockingStyle(dsTop);
  std::vector<TdxBarItemLink*> l;
  for (int i = 0; i < 40; ++i) {
    TdxBarButton* b = Button(FMenu.Manager, "", ("&Item " + std::to_string(i)).c_str(), ivAlways);
    b->SetPaintStyle(psCaption);
    l.push_back(tools->ItemLinks()->AddItem(b));
  }
  tools->SetVisible(true);
  Pump();
  TdxBarItemLinks* links = tools->ItemLinks();
  const int fitting = links->FittingItemCount();
  ASSERT_GT(fitting, 2);
  ASSERT_LT(fitting, 40);
  const TShiftState none;
  EXPECT_EQ(links->FindAccel('I', none, nullptr), l[0]);
  EXPECT_EQ(links->FindAccel('I', none, l[0]), l[1]);
  // From the last fitting link back to the first; a start past the line counts as none.
  EXPECT_EQ(links->FindAccel('I', none, l[size_t(fitting - 1)]), l[0]);
  EXPECT_EQ(links->FindAccel('I', none, l[39]), l[0]);
  // A caption past the line is never found.
  l[39]->SetUserCaption("&Zed");
  EXPECT_EQ(links->FindAccel('Z', none, nullptr), nullptr);
  l[1]->SetUserCaption("&Zed");
  EXPECT_EQ(links->FindAccel('Z', none, nullptr), l[1]);
  // A hidden toolbar answers nothing.
  tools->SetVisible(false);
  Pump();
  EXPECT_EQ(links->FindAccel('I', none, nullptr), nullptr);
  (void)form;
}

TEST_F(LinkSearchTest, TheStandardStyleKeepsNoUseCountsAndShowsWholeMenus) {
  MakeMenuForm();
  // The standard style shows whole menus and keeps no counts.
  TdxBarItemLinks* help = FMenu.Help->ItemLinks();
  FMenu.Manager->SetStyle(bmsStandard);
  TdxBarItemLink* about = help->Items(0);
  const int aboutBefore = about->UseCount();
  for (int i = 0; i < 30; ++i) about->RegisterUse(true);
  EXPECT_EQ(about->UseCount(), aboutBefore);
  EXPECT_FALSE(help->UsesRecentItems());
  EXPECT_EQ(help->CalcRecentItemCount(), -1);
  FMenu.Manager->SetStyle(bmsUseLookAndFeel);
  for (int i = 0; i < 30; ++i) about->RegisterUse(true);
  EXPECT_EQ(about->UseCount(), aboutBefore + 30);
  EXPECT_EQ(help->CalcRecentItemCount(), 1);
}
