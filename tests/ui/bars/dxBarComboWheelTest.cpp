// The mouse wheel over a combo item's editor: closed, it steps through the strings, stopping at
// the ends; dropped down, it scrolls the list; a read-only combo ignores it.

#include <gtest/gtest.h>

#include "ui/bars/BarsTestUtil.h"

using namespace bartest;

namespace {

class ComboWheelTest : public BarsTest {
protected:
  // A floating toolbar holding a combo of ACount strings "s0", "s1", ...
  TdxBarCombo* MakeCombo(int ACount) {
    TForm* form = MakeMenuForm();
    auto* combo = new TdxBarCombo(form);
    combo->SetCaption("Fruit");
    combo->SetWidth(90);
    for (int i = 0; i < ACount; ++i) combo->Items()->Add("s" + std::to_string(i));
    TdxBar* bar = FMenu.Manager->Bars()->Add();
    bar->SetCaption("Find");
    bar->ItemLinks()->AddItem(combo);
    const TPoint at = form->ClientToScreen(TPoint{8, 40});
    bar->SetFloatLeft(at.x);
    bar->SetFloatTop(at.y);
    bar->SetDockingStyle(dsNone);
    bar->SetVisible(true);
    Pump();
    const TRect r = combo->Links(0)->ItemRect();
    ClickAt(combo->Links(0)->BarControl()->ClientToScreen(TPoint{r.right - 30, (r.top + r.bottom) / 2}));
    return combo;
  }
  static TdxBarComboControl* Control(TdxBarCombo* ACombo) {
    return dynamic_cast<TdxBarComboControl*>(ACombo->Links(0)->Control());
  }
  void Wheel(int ADelta) {
    InjectMouseWheel(ADelta);
    Pump();
  }
};

TEST_F(ComboWheelTest, TheWheelStepsThroughTheStringsWhileClosed) {
  TdxBarCombo* combo = MakeCombo(3);
  TdxBarComboControl* control = Control(combo);
  ASSERT_TRUE(control && control->Editing());
  struct TStep {
    int Delta;
    int CurItem;
    const char* Text;
  };
  // Towards the user: the next string; away: the previous one; both stop at the ends.
  const TStep steps[] = {{-120, 0, "s0"}, {-120, 1, "s1"}, {-120, 2, "s2"}, {-120, 2, "s2"},
                         {120, 1, "s1"},  {120, 0, "s0"},  {120, 0, "s0"}};
  for (const TStep& s : steps) {
    Wheel(s.Delta);
    EXPECT_EQ(control->CurItemIndex(), s.CurItem) << s.Delta;
    EXPECT_EQ(control->GetWindowText(), s.Text) << s.Delta;
  }
  // Only a commit changes the value.
  EXPECT_EQ(combo->ItemIndex(), -1);
  Key(VK_RETURN);
  EXPECT_EQ(combo->ItemIndex(), 0);
}

TEST_F(ComboWheelTest, DroppedDownTheWheelScrollsTheList) {
  TdxBarCombo* combo = MakeCombo(30);
  TdxBarComboControl* control = Control(combo);
  ASSERT_TRUE(control && control->Editing());
  Key(VK_F4);
  ASSERT_TRUE(control->DroppedDown());
  TdxBarDropDownListBox* list = combo->ListBox();
  ASSERT_EQ(list->TopIndex(), 0);
  Wheel(-120);
  EXPECT_EQ(list->TopIndex(), 1);
  EXPECT_EQ(control->CurItemIndex(), -1);
  Wheel(120);
  EXPECT_EQ(list->TopIndex(), 0);
  EXPECT_TRUE(control->DroppedDown());
}

TEST_F(ComboWheelTest, AReadOnlyComboIgnoresTheWheel) {
  TdxBarCombo* combo = MakeCombo(3);
  combo->SetReadOnly(true);
  TdxBarComboControl* control = Control(combo);
  ASSERT_TRUE(control && control->Editing());
  for (int delta : {-120, 120, -120}) {
    Wheel(delta);
    EXPECT_EQ(control->CurItemIndex(), -1) << delta;
    EXPECT_FALSE(control->DroppedDown());
  }
}

}  // namespace
