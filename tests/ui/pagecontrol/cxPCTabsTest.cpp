// Tabs, the tab list and the visible-tab list: insertion, the visible-index search, tab
// properties and how their changes reach the control, deletion, and the error texts.

#include "PageControlTestUtil.h"

using namespace pctest;

namespace {

class TabsTest : public PageControlTest {
protected:
  void SetUp() override {
    PageControlTest::SetUp();
    Form = MakeForm(40, 40, 420, 260);
    TC = MakeTabControl(Form, {});
    TC->OnChange = TNotifyEvent(this, &TabsTest::Changed);
    Form->Show();
    Pump();
  }
  void Changed(TObject*) { ++Changes; }
  void AddTabs(std::initializer_list<const char*> ACaptions) {
    for (const char* C : ACaptions) TC->Tabs()->Add(C);
  }
  String ErrorOf(const std::function<void()>& AAction) {
    try {
      AAction();
    } catch (const Exception& E) {
      return E.Message();
    }
    return "no error";
  }

  TForm* Form = nullptr;
  TcxCustomTabControl* TC = nullptr;
  int Changes = 0;
};

}  // namespace

TEST_F(TabsTest, FirstInsertSelectsTheFirstTabWithoutAnEvent) {
  AddTabs({"One"});
  EXPECT_EQ(TC->TabIndex(), 0);
  EXPECT_EQ(TC->MainTabVisibleIndex(), 0);
  AddTabs({"Two", "Three"});
  EXPECT_EQ(TC->TabIndex(), 0);
  EXPECT_EQ(Changes, 0);
  TC->SetTabIndex(2);
  EXPECT_EQ(Changes, 1);
  TC->SetTabIndex(2);
  EXPECT_EQ(Changes, 1) << "the same index fires nothing";
}

TEST_F(TabsTest, FindReportsTheInsertionPositionBetweenVisibleIndexes) {
  AddTabs({"0", "1", "2", "3", "4", "5", "6", "7", "8", "9", "10"});
  for (int I : {0, 1, 3, 4, 6, 7, 8, 10}) TC->Tabs()->Tabs(I)->SetVisible(false);
  // Visible tabs: 2, 5, 9.
  struct TCase {
    int TabIndex;
    bool Found;
    int Position;
  };
  const TCase Cases[] = {{1, false, 0}, {2, true, 0}, {3, false, 1}, {5, true, 1},
                         {7, false, 2}, {9, true, 2}, {10, false, 3}};
  for (const TCase& C : Cases) {
    int Position = -1;
    EXPECT_EQ(TC->VisibleTabList()->Find(C.TabIndex, Position), C.Found) << C.TabIndex;
    EXPECT_EQ(Position, C.Position) << C.TabIndex;
  }
  TC->Tabs()->Tabs(5)->SetVisible(false);
  TC->Tabs()->Tabs(2)->SetVisible(false);
  TC->Tabs()->Tabs(9)->SetVisible(false);
  int Position = -1;
  EXPECT_FALSE(TC->VisibleTabList()->Find(4, Position));
  EXPECT_EQ(Position, 0) << "an empty list";
}

TEST_F(TabsTest, ImageIndexIsStoredOnlyWhenItDiffersFromTheIndex) {
  AddTabs({"A", "B"});
  TcxTab* Tab = TC->Tabs()->Tabs(1);
  EXPECT_EQ(Tab->StoredImageIndex(), 1);
  EXPECT_FALSE(Tab->IsImageIndexStored());
  EXPECT_EQ(Tab->ImageIndex(), -1) << "without images no index is usable";
  Tab->SetImageIndex(-5);
  EXPECT_EQ(Tab->StoredImageIndex(), -1);
  EXPECT_TRUE(Tab->IsImageIndexStored());
}

TEST_F(TabsTest, CaptionChangesRelayoutOnlyWhenTheSizeChanges) {
  AddTabs({"Alpha", "Beta"});
  Pump();
  TcxTab* Tab = TC->Tabs()->Tabs(0);
  const int Relayouts = TC->RelayoutCount();
  Tab->SetCaption("Alpha");
  EXPECT_EQ(TC->RelayoutCount(), Relayouts) << "the same caption";
  Tab->SetCaption("Alpha and much more");
  EXPECT_EQ(TC->RelayoutCount(), Relayouts + 1) << "a wider caption";
  TC->SetTabWidth(90);
  const int Fixed = TC->RelayoutCount();
  Tab->SetCaption("Gamma");
  EXPECT_EQ(TC->RelayoutCount(), Fixed) << "a fixed tab width keeps the size: only a repaint";
  EXPECT_EQ(TC->Tabs()->Get(0), "Gamma");
}

TEST_F(TabsTest, SelectedNeedsAMultiSelectPainterForOtherTabs) {
  AddTabs({"A", "B", "C"});
  TC->Tabs()->Tabs(1)->SetSelected(true);
  EXPECT_FALSE(TC->Tabs()->Tabs(1)->Selected());
  TC->Tabs()->Tabs(0)->SetSelected(true);
  EXPECT_TRUE(TC->Tabs()->Tabs(0)->Selected());
  TC->SetTabIndex(2);
  EXPECT_FALSE(TC->Tabs()->Tabs(0)->Selected()) << "a new selection clears every mark";
  EXPECT_FALSE(TC->MultiSelectMode());
}

TEST_F(TabsTest, ATabFreedDirectlyLeavesTheList) {
  AddTabs({"A", "B", "C", "D"});
  delete TC->Tabs()->Tabs(1);
  ASSERT_EQ(TC->Tabs()->Count(), 3);
  EXPECT_EQ(TC->Tabs()->Get(1), "C");
  EXPECT_EQ(TC->Tabs()->Tabs(1)->Index(), 1);
  EXPECT_EQ(TC->Tabs()->Tabs(2)->Index(), 2);
  EXPECT_EQ(TC->VisibleTabList()->Count(), 3);
  EXPECT_EQ(TC->VisibleTabList()->GetTab(2)->Caption(), "D");
}

TEST_F(TabsTest, AFailedDeleteLeavesLaterDeletesWorking) {
  AddTabs({"A", "B", "C"});
  EXPECT_THROW(TC->Tabs()->Delete(7), Exception);
  TC->Tabs()->Delete(0);
  EXPECT_EQ(TC->Tabs()->Count(), 2);
  delete TC->Tabs()->Tabs(0);
  EXPECT_EQ(TC->Tabs()->Count(), 1) << "a freed tab still drops its entry";
  EXPECT_EQ(TC->Tabs()->Get(0), "C");
}

TEST_F(TabsTest, MoveKeepsTheTabObject) {
  AddTabs({"A", "B", "C"});
  TcxTab* A = TC->Tabs()->Tabs(0);
  TC->Tabs()->Move(0, 2);
  EXPECT_EQ(TC->Tabs()->Tabs(2), A);
  EXPECT_EQ(A->Index(), 2);
  EXPECT_EQ(TC->Tabs()->Get(0), "B");
}

TEST_F(TabsTest, ClearAndDestructionRelayoutOnce) {
  TC->Tabs()->BeginUpdate();
  for (int I = 0; I < 200; ++I) TC->Tabs()->Add("Tab " + std::to_string(I));
  TC->Tabs()->EndUpdate();
  const int Relayouts = TC->RelayoutCount();
  TC->Tabs()->Clear();
  EXPECT_EQ(TC->RelayoutCount(), Relayouts + 1);
  EXPECT_EQ(TC->VisibleTabList()->Count(), 0);
  EXPECT_EQ(TC->TabIndex(), -1);
}

TEST_F(TabsTest, AssignCopiesATabsSettings) {
  AddTabs({"A", "B"});
  TcxTab* Source = TC->Tabs()->Tabs(0);
  Source->SetCaption("Copied");
  Source->SetEnabled(false);
  Source->SetHighlighted(true);
  TcxTab* Dest = TC->Tabs()->Tabs(1);
  Dest->Assign(Source);
  EXPECT_EQ(Dest->Caption(), "Copied");
  EXPECT_FALSE(Dest->Enabled());
  EXPECT_TRUE(Dest->Highlighted());
  EXPECT_THROW(Dest->Assign(TC->TabSlants()), Exception);
}

TEST_F(TabsTest, ErrorTexts) {
  AddTabs({"A", "B", "C"});
  TcxTabs* Tabs = TC->Tabs();
  struct TCase {
    std::function<void()> Action;
    const char* Message;
  };
  const TCase Cases[] = {
      {[&] { Tabs->Get(5); }, "TcxTabs.Get: Tab's index (5) out of bounds"},
      {[&] { Tabs->Tabs(-1); }, "TcxTabs.GetTab: Tab's index (-1) out of bounds"},
      {[&] { Tabs->Delete(3); }, "TcxTabs.Delete: Tab's index (3) out of bounds"},
      {[&] { Tabs->Insert(9, "X"); }, "TcxTabs.Insert: Tab's index (9) out of bounds"},
      {[&] { Tabs->VisibleTabs(3); }, "TcxTabs.GetVisibleTab: TabVisibleIndex (3) must be between 0 and 2"},
      {[&] { TC->VisibleTabList()->GetTab(4); },
       "TcxVisibleTabList.GetTab: TabVisibleIndex (4) must be between 0 and 2"},
  };
  for (const TCase& C : Cases) EXPECT_EQ(ErrorOf(C.Action), C.Message);
  Tabs->Clear();
  EXPECT_EQ(ErrorOf([&] { TC->VisibleTabList()->GetTab(0); }), "TcxVisibleTabList.GetTab: There are no visible tabs");
  EXPECT_EQ(ErrorOf([&] { TC->CalculateTabNormalSizes(); }),
            "TcxCustomTabControl.CalculateTabNormalSizes: Tabs.Count = 0");
}
