// A combo item's drop-down list used with the mouse: the form keeps the activation and the
// focus goes back where it was once an entry is chosen.

#include <gtest/gtest.h>

#include "platform/vcl/StdCtrls.h"
#include "ui/bars/BarsTestUtil.h"

using namespace bartest;

namespace {

class ComboListActivationTest : public BarsTest {
protected:
  void SetUp() override {
    BarsTest::SetUp();
    FForm = MakeMenuForm();
    FEdit = new TEdit(FForm);
    FEdit->SetParent(FForm);
    FEdit->SetBounds(20, 120, 150, 24);
    FCombo = new TdxBarCombo(FForm);
    FCombo->SetCaption("Kind");
    FCombo->SetWidth(90);
    for (const char* s : {"Building", "Tree", "Road"}) FCombo->Items()->Add(s);
    FCombo->SetItemIndex(0);
    TdxBar* tools = FMenu.Manager->Bars()->Add();
    tools->SetCaption("Tools");
    tools->ItemLinks()->AddItem(FCombo);
    tools->SetRow(1);
    tools->SetDockingStyle(dsTop);
    tools->SetVisible(true);
    FTools = tools;
    Pump();
    FEdit->SetFocus();
    Pump();
    ASSERT_EQ(GetActiveWindow(), FForm->Handle());
    ASSERT_EQ(GetFocus(), FEdit->Handle());
    FLink = tools->ItemLinks()->VisibleItems(0);
  }
  TdxBarComboControl* Control() const { return dynamic_cast<TdxBarComboControl*>(FLink->Control()); }
  // Clicks the combo's button and waits for its list.
  HWND DropByMouse() {
    TdxBarComboControl* control = Control();
    if (!control) return nullptr;
    const TRect b = control->ButtonRect();
    ClickAt(FLink->BarControl()->ClientToScreen(TPoint{(b.left + b.right) / 2, (b.top + b.bottom) / 2}));
    HWND list = FCombo->GetDropDownWindow();
    return list && IsWindowVisible(list) ? list : nullptr;
  }
  // The screen centre of a row of the open list.
  static TPoint RowCentre(HWND AList, int ARow) {
    RECT r{};
    SendMessage(AList, LB_GETITEMRECT, WPARAM(ARow), reinterpret_cast<LPARAM>(&r));
    POINT p{(r.left + r.right) / 2, (r.top + r.bottom) / 2};
    ClientToScreen(AList, &p);
    return TPoint{p.x, p.y};
  }
  TForm* FForm = nullptr;
  TEdit* FEdit = nullptr;
  TdxBarCombo* FCombo = nullptr;
  TdxBarItemLink* FLink = nullptr;
  TdxBar* FTools = nullptr;
};

TEST_F(ComboListActivationTest, ChoosingWithTheMouseKeepsTheFormActiveAndGivesTheFocusBack) {
  HWND list = DropByMouse();
  ASSERT_TRUE(list);
  HWND editor = Control()->Window();
  ASSERT_EQ(GetFocus(), editor);
  // The press leaves the list open, the form active and the editor focused.
  const TPoint tree = RowCentre(list, 1), road = RowCentre(list, 2);
  MoveTo(tree);
  InjectMouseButton(0, true);
  Pump();
  EXPECT_TRUE(IsWindowVisible(list));
  EXPECT_EQ(GetActiveWindow(), FForm->Handle());
  EXPECT_EQ(GetFocus(), editor);
  // Dragged to another entry and let go there, that entry is chosen.
  MoveTo(road);
  InjectMouseButton(0, false);
  Pump();
  EXPECT_FALSE(IsWindowVisible(list));
  EXPECT_EQ(FCombo->ItemIndex(), 2);
  EXPECT_EQ(GetActiveWindow(), FForm->Handle());
  EXPECT_EQ(GetFocus(), FEdit->Handle());
  EXPECT_FALSE(FLink->BarControl()->IsActive());
}

TEST_F(ComboListActivationTest, TheListTakesTheFontOfTheBarShowingTheClickedLink) {
  FTools->SetUseOwnFont(true);
  FTools->Font()->SetSize(20);
  Pump();
  HWND list = DropByMouse();
  ASSERT_TRUE(list);
  // The rows are as high as the bar's font, not the manager's smaller one.
  HDC dc = GetDC(nullptr);
  SIZE bar{0, 0}, manager{0, 0};
  {
    TSelectObject font(dc, FTools->Font()->Handle());
    GetTextExtentPoint32(dc, "Qq", &bar);
  }
  {
    TSelectObject font(dc, FMenu.Manager->BarFontHandle());
    GetTextExtentPoint32(dc, "Qq", &manager);
  }
  ReleaseDC(nullptr, dc);
  ASSERT_GT(bar.cy, manager.cy);
  EXPECT_EQ(int(SendMessage(list, LB_GETITEMHEIGHT, 0, 0)), bar.cy);
  Key(VK_ESCAPE);
}

TEST_F(ComboListActivationTest, APressHeldFromTheButtonIntoTheListTracksLikeAPressInTheList) {
  TdxBarComboControl* control = Control();
  ASSERT_TRUE(control);
  const TRect b = control->ButtonRect();
  MoveTo(FLink->BarControl()->ClientToScreen(TPoint{(b.left + b.right) / 2, (b.top + b.bottom) / 2}));
  InjectMouseButton(0, true);
  Pump();
  HWND list = FCombo->GetDropDownWindow();
  ASSERT_TRUE(list && IsWindowVisible(list));
  // Into the list on the first row, then below it with the button still down: the list keeps
  // tracking, so the last row is taken, as a press in the list would.
  MoveTo(RowCentre(list, 0));
  RECT w;
  GetWindowRect(list, &w);
  MoveTo(TPoint{(w.left + w.right) / 2, w.bottom + 15});
  InjectMouseButton(0, false);
  Pump();
  EXPECT_FALSE(IsWindowVisible(list));
  EXPECT_EQ(FCombo->ItemIndex(), 2);
}

}  // namespace
