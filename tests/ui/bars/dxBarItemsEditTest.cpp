// Edit, combo and list items: their writers, the in-place edit window on a toolbar (typing,
// committing, leaving), the combo's strings, keys and drop-down list, and the list item's
// generated entries.

#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "platform/controls/NativeControls.h"
#include "ui/bars/BarsTestUtil.h"

using namespace bartest;

namespace {

class BarItemsEditTest : public BarsTest {
protected:
  // A form with the main menu and a floating toolbar "Find" over it holding an edit (with its
  // caption) and a combo of "Apple", "Banana".
  TForm* MakeToolbarForm() {
    TForm* form = MakeMenuForm();
    TdxBarManager* M = FMenu.Manager;
    FEdit = new TdxBarEdit(form);
    FEdit->SetName("edFind");
    FEdit->SetCaption("Fi&nd");
    FEdit->SetShowCaption(true);
    FEdit->SetWidth(90);
    FEdit->OnChange = TNotifyEvent(this, &BarItemsEditTest::Changed);
    FEdit->OnCurChange = TNotifyEvent(this, &BarItemsEditTest::CurChanged);
    FCombo = new TdxBarCombo(form);
    FCombo->SetName("cbFruit");
    FCombo->SetCaption("Fruit");
    FCombo->Items()->Add("Apple");
    FCombo->Items()->Add("Banana");
    FCombo->SetWidth(90);
    FCombo->OnChange = TNotifyEvent(this, &BarItemsEditTest::Changed);
    FBar = M->Bars()->Add();
    FBar->SetCaption("Find");
    FBar->ItemLinks()->AddItem(FEdit);
    FBar->ItemLinks()->AddItem(FCombo);
    const TPoint at = form->ClientToScreen(TPoint{8, 40});
    FBar->SetFloatLeft(at.x);
    FBar->SetFloatTop(at.y);
    FBar->SetDockingStyle(dsNone);
    FBar->SetVisible(true);
    Pump();
    return form;
  }
  TdxBarEditControl* EditControl() const { return dynamic_cast<TdxBarEditControl*>(FEdit->Links(0)->Control()); }
  TdxBarComboControl* ComboControl() const { return dynamic_cast<TdxBarComboControl*>(FCombo->Links(0)->Control()); }
  // A click into the editor part of a link.
  void ClickEditor(TdxBarItemLink* ALink) {
    const TRect r = ALink->ItemRect();
    ClickAt(ALink->BarControl()->ClientToScreen(TPoint{r.right - 30, (r.top + r.bottom) / 2}));
  }
  void Changed(TObject* Sender) { FChanges.push_back(static_cast<TComponent*>(Sender)->Name()); }
  void CurChanged(TObject*) { ++FCurChanges; }

  TdxBarEdit* FEdit = nullptr;
  TdxBarCombo* FCombo = nullptr;
  TdxBar* FBar = nullptr;
  std::vector<std::string> FChanges;
  int FCurChanges = 0;
};

}  // namespace

TEST_F(BarItemsEditTest, WritersClampAndNotify) {
  TForm* form = MakeMenuForm();
  auto* edit = new TdxBarEdit(form);
  edit->SetWidth(5);
  EXPECT_EQ(edit->Width(), 20);
  edit->SetMaxLength(-3);
  EXPECT_EQ(edit->MaxLength(), 0);
  auto* combo = new TdxBarCombo(form);
  combo->SetShowEditor(false);
  EXPECT_TRUE(combo->HideEditor());
  EXPECT_FALSE(combo->IsShortCutClickable());

  // ItemIndex against Text: same index nothing, an equal string still a change, out of range -1.
  combo->Items()->Add("A");
  combo->Items()->Add("A");
  int changes = 0;
  TCall onChange{[&](TObject*) { ++changes; }};
  combo->OnChange = onChange.Event();
  combo->SetItemIndex(0);
  EXPECT_EQ(changes, 1);
  combo->SetItemIndex(0);
  EXPECT_EQ(changes, 1);
  combo->SetItemIndex(1);
  EXPECT_EQ(changes, 2);
  EXPECT_EQ(combo->Text(), "A");
  combo->SetItemIndex(7);
  EXPECT_EQ(combo->ItemIndex(), -1);
  EXPECT_EQ(combo->Text(), "");
  // Text keeps the index in step; a shrinking list drops an index past its end.
  combo->Items()->Add("B");
  combo->SetText("B");
  EXPECT_EQ(combo->ItemIndex(), 2);
  combo->Items()->Delete(2);
  EXPECT_EQ(combo->ItemIndex(), -1);
  combo->Items()->Clear();
  combo->Items()->Add("pear");
  combo->Items()->Add("fig");
  combo->SetText("pear");
  combo->SetSorted(true);
  EXPECT_EQ(combo->ItemIndex(), 1);
}

TEST_F(BarItemsEditTest, PrefixMatchIgnoresCase) {
  TForm* form = MakeMenuForm();
  auto* combo = new TdxBarCombo(form);
  for (const char* s : {"Apple", "Banana", "Bandit", "banjo"}) combo->Items()->Add(s);
  const struct {
    const char* Text;
    int Index;
  } cases[] = {{"", -1}, {"ba", 1}, {"BAND", 2}, {"banj", 3}, {"Bananas", 1}, {"apricot", 0}, {"x", -1}};
  for (const auto& c : cases) EXPECT_EQ(combo->FindPrefix(c.Text), c.Index) << c.Text;
}

TEST_F(BarItemsEditTest, EditorOpensOnClickAndCommitsOnEnter) {
  MakeToolbarForm();
  TdxBarEditControl* control = EditControl();
  ASSERT_TRUE(control && control->Window());
  EXPECT_FALSE(IsWindowVisible(control->Window()));
  ClickEditor(FEdit->Links(0));
  ASSERT_TRUE(control->Editing());
  EXPECT_TRUE(IsWindowVisible(control->Window()));
  EXPECT_EQ(GetFocus(), control->Window());
  // The editor lies inside the item, right of its caption.
  RECT w;
  GetWindowRect(control->Window(), &w);
  const TRect item = FEdit->Links(0)->ItemRect();
  const TPoint itemLeft = FBar->Control()->ClientToScreen(TPoint{item.left, item.top});
  EXPECT_GE(w.left, itemLeft.x + control->CaptionWidth());
  InjectText("hello");
  Pump();
  EXPECT_EQ(FCurChanges, 5);
  EXPECT_EQ(FEdit->Text(), "");
  EXPECT_EQ(FEdit->GetCurText(), "hello");
  Key(VK_RETURN);
  EXPECT_EQ(FEdit->Text(), "hello");
  EXPECT_EQ(FChanges, std::vector<std::string>{"edFind"});
  EXPECT_FALSE(control->Editing());
  EXPECT_FALSE(IsWindowVisible(control->Window()));
  EXPECT_EQ(ActiveBarControl(), nullptr);
}

TEST_F(BarItemsEditTest, LongTextsCommitWhole) {
  MakeToolbarForm();
  ClickEditor(FEdit->Links(0));
  const std::string text(300, 'q');
  SetWindowText(EditControl()->Window(), text.c_str());
  Key(VK_RETURN);
  EXPECT_EQ(FEdit->Text(), text);
}

TEST_F(BarItemsEditTest, LeavingCommitsOnlyWithAlwaysSaveTextAndNeverOnEscape) {
  const struct {
    bool AlwaysSave;
    bool Escape;
    const char* Expected;
  } cases[] = {{false, false, "old"}, {true, false, "typed"}, {true, true, "old"}};
  for (const auto& c : cases) {
    TForm* form = MakeToolbarForm();
    FMenu.Manager->SetAlwaysSaveText(c.AlwaysSave);
    FEdit->SetText("old");
    ClickEditor(FEdit->Links(0));
    ASSERT_TRUE(EditControl()->Editing());
    SetWindowText(EditControl()->Window(), "typed");
    if (c.Escape) Key(VK_ESCAPE);
    else ClickAt(form->ClientToScreen(TPoint{300, 200}));
    EXPECT_FALSE(EditControl()->Editing());
    EXPECT_EQ(FEdit->Text(), c.Expected) << c.AlwaysSave << c.Escape;
    // The idle editor holds the value again.
    EXPECT_EQ(EditControl()->GetWindowText(), c.Expected);
    FForms.clear();
    dxBarFinalize();
  }
}

TEST_F(BarItemsEditTest, ComboTypingMatchesAndEnterCommits) {
  const struct {
    const char* Typed;
    int CurItem;
    int ItemIndex;
    const char* Text;
  } cases[] = {{"ba", 1, -1, "ba"}, {"Banana", 1, 1, "Banana"}, {"Bananas", 1, -1, "Bananas"}};
  for (const auto& c : cases) {
    MakeToolbarForm();
    ClickEditor(FCombo->Links(0));
    TdxBarComboControl* control = ComboControl();
    ASSERT_TRUE(control && control->Editing());
    SendMessage(control->Window(), EM_SETSEL, 0, -1);
    InjectText(c.Typed);
    Pump();
    EXPECT_EQ(control->CurItemIndex(), c.CurItem) << c.Typed;
    Key(VK_RETURN);
    EXPECT_EQ(FCombo->ItemIndex(), c.ItemIndex) << c.Typed;
    EXPECT_EQ(FCombo->Text(), c.Text) << c.Typed;
    FForms.clear();
    dxBarFinalize();
  }
}

TEST_F(BarItemsEditTest, ComboKeysStepAndDropDown) {
  MakeToolbarForm();
  ClickEditor(FCombo->Links(0));
  TdxBarComboControl* control = ComboControl();
  ASSERT_TRUE(control && control->Editing());
  // Up and Down step through the strings while closed, stopping at the ends.
  Key(VK_DOWN);
  EXPECT_EQ(control->CurItemIndex(), 0);
  Key(VK_DOWN);
  Key(VK_DOWN);
  EXPECT_EQ(control->CurItemIndex(), 1);
  EXPECT_EQ(control->GetWindowText(), "Banana");
  Key(VK_UP);
  EXPECT_EQ(control->CurItemIndex(), 0);
  // F4 and Alt+Down toggle the list; open, the arrows go to the list.
  Key(VK_F4);
  ASSERT_TRUE(control->DroppedDown());
  HWND list = FCombo->ListBox()->Handle();
  EXPECT_TRUE(IsWindowVisible(list));
  Key(VK_DOWN);
  EXPECT_EQ(control->CurItemIndex(), 1);
  Key(VK_F4);
  EXPECT_FALSE(control->DroppedDown());
  EXPECT_FALSE(IsWindowVisible(list));
  Key(VK_DOWN, {VK_MENU});
  EXPECT_TRUE(control->DroppedDown());
  Key(VK_DOWN, {VK_MENU});
  EXPECT_FALSE(control->DroppedDown());
  // Read-only: never drops down, the arrows and the wheel step nothing.
  FCombo->SetReadOnly(true);
  const int before = control->CurItemIndex();
  Key(VK_F4);
  Key(VK_DOWN);
  EXPECT_FALSE(control->DroppedDown());
  EXPECT_EQ(control->CurItemIndex(), before);
}

TEST_F(BarItemsEditTest, ChoosingFromTheListClosesTheMenusThenSetsTheIndex) {
  MakeToolbarForm();
  ClickEditor(FCombo->Links(0));
  TdxBarComboControl* control = ComboControl();
  ASSERT_TRUE(control);
  // A press on the button opens the list; its release selects nothing.
  const TPoint button = FBar->Control()->ClientToScreen(
      TPoint{(control->ButtonRect().left + control->ButtonRect().right) / 2,
             (control->ButtonRect().top + control->ButtonRect().bottom) / 2});
  ClickAt(button);
  ASSERT_TRUE(control->DroppedDown());
  EXPECT_EQ(FCombo->ItemIndex(), -1);
  TdxBarDropDownListBox* list = FCombo->ListBox();
  const TRect second = list->ItemRect(1);
  const TPoint p = list->ClientToScreen(TPoint{(second.left + second.right) / 2, (second.top + second.bottom) / 2});
  bool menusClosedFirst = false;
  TCall onChange{[&](TObject*) { menusClosedFirst = ActiveBarControl() == nullptr; }};
  FCombo->OnChange = onChange.Event();
  MoveTo(p);
  ClickAt(p);
  EXPECT_EQ(FCombo->ItemIndex(), 1);
  EXPECT_EQ(FCombo->Text(), "Banana");
  EXPECT_TRUE(menusClosedFirst);
  EXPECT_FALSE(IsWindowVisible(list->Handle()));
}

TEST_F(BarItemsEditTest, DropDownWidthFollowsTheLinkAndTheScrollBar) {
  MakeToolbarForm();
  for (int i = 0; i < 10; ++i) FCombo->Items()->Add("more " + std::to_string(i));
  ClickEditor(FCombo->Links(0));
  ASSERT_TRUE(ComboControl()->Editing());
  const TRect r = FCombo->Links(0)->ItemRect();
  const int scroll = GetSystemMetrics(SM_CXVSCROLL);
  // Wider than DropDownCount: the link less its caption, and the scroll bar added back.
  EXPECT_EQ(FCombo->GetDropDownWidth(), r.right - r.left - ComboControl()->CaptionWidth() - 4 - scroll + 4 + scroll);
  FCombo->SetDropDownWidth(50);
  EXPECT_EQ(FCombo->GetDropDownWidth(), 50 + 4 + scroll);
}

// ---- List items -------------------------------------------------------------------------------------

TEST_F(BarItemsEditTest, ListItemNumbersItsEntriesAndChecksTheCurrentOne) {
  TForm* form = MakeMenuForm();
  auto* list = new TdxBarListItem(form);
  list->SetCaption("&Recent");
  for (const char* s : {"a", "-", "b", "c"}) list->Items()->Add(s);
  list->SetShowCheck(true);
  list->SetItemIndex(2);
  std::vector<int> clicked;
  TCall onClick{[&](TObject*) { clicked.push_back(list->ItemIndex()); }};
  list->OnClick = onClick.Event();
  FMenu.MainMenu->ItemLinks()->AddItem(list);
  Pump();
  TdxBarItemLink* link = FMenu.MainMenu->ItemLinks()->VisibleItems(3);
  ASSERT_EQ(link->Item(), list);
  ClickAt(Centre(link));
  TdxBarSubMenuControl* menu = MenuOf(list);
  ASSERT_TRUE(menu);
  TdxBarItemLinks* entries = list->ItemLinks();
  ASSERT_EQ(entries->Count(), 3);
  const char* captions[] = {"&1 a", "&2 b", "&3 c"};
  for (int i = 0; i < 3; ++i) {
    EXPECT_EQ(entries->Items(i)->Item()->Caption(), captions[i]);
    EXPECT_EQ(entries->Items(i)->SourceLink(), link);
  }
  EXPECT_TRUE(entries->Items(0)->StoredBeginGroup());
  EXPECT_TRUE(entries->Items(1)->StoredBeginGroup());
  EXPECT_FALSE(entries->Items(2)->StoredBeginGroup());
  EXPECT_FALSE(static_cast<TdxBarButton*>(entries->Items(0)->Item())->Down());
  EXPECT_TRUE(static_cast<TdxBarButton*>(entries->Items(1)->Item())->Down());
  ClickAt(Centre(entries->Items(2)));
  EXPECT_EQ(list->ItemIndex(), 3);
  EXPECT_EQ(list->DataIndex(), 2);
  EXPECT_EQ(clicked, std::vector<int>{3});
  // The menu closed: its produced links went, and the next opening makes fresh buttons.
  EXPECT_EQ(entries->Count(), 0);
  ClickAt(Centre(link));
  ASSERT_EQ(entries->Count(), 3);
  EXPECT_TRUE(static_cast<TdxBarButton*>(entries->Items(2)->Item())->Down());
  EXPECT_FALSE(static_cast<TdxBarButton*>(entries->Items(1)->Item())->Down());
}

TEST_F(BarItemsEditTest, ListItemCaptionsPastNineAreLettersAndValidText) {
  TForm* form = MakeMenuForm();
  auto* list = new TdxBarListItem(form);
  const struct {
    int N;
    const char* Caption;
  } cases[] = {{0, "&1 x"}, {8, "&9 x"}, {9, "&A x"}, {34, "&Z x"}, {72, "&\xC2\x80 x"}, {100, "&\xC2\x9C x"},
                 // The last code point before the surrogate block, then the first after it.
                 {55239, "&\xED\x9F\xBF x"}, {55240, "&\xEE\x80\x80 x"}, {63431, "&\xEF\xBF\xBF x"},
                 {63432, "&\xF0\x90\x80\x80 x"}, {1112007, "&\xF4\x8F\xBF\xBF x"}, {1112008, "x"}};
  for (const auto& c : cases) EXPECT_EQ(list->EntryCaption(c.N, "x"), c.Caption) << c.N;
  list->SetShowNumbers(false);
  EXPECT_EQ(list->EntryCaption(3, "x"), "x");
}

TEST_F(BarItemsEditTest, DataIndexCountsOnlyStrings) {
  TForm* form = MakeMenuForm();
  auto* list = new TdxBarListItem(form);
  EXPECT_EQ(list->DataIndex(), -1);
  list->SetDataIndex(0);
  EXPECT_EQ(list->ItemIndex(), -1);
  for (const char* s : {"a", "-", "b"}) list->Items()->Add(s);
  const struct {
    int Data;
    int ItemIndex;
    int ReadBack;
  } cases[] = {{0, 0, 0}, {1, 2, 1}, {5, 3, -1}, {-1, 3, -1}};
  for (const auto& c : cases) {
    list->SetDataIndex(c.Data);
    EXPECT_EQ(list->ItemIndex(), c.ItemIndex) << c.Data;
    EXPECT_EQ(list->DataIndex(), c.ReadBack) << c.Data;
  }
}

TEST_F(BarItemsEditTest, AListFilledWithNothingOpensAgainSafely) {
  TForm* form = MakeMenuForm();
  auto* list = new TdxBarListItem(form);
  list->SetCaption("Empty");
  int asked = 0;
  TCall onGetData{[&](TObject*) { ++asked; }};
  list->OnGetData = onGetData.Event();
  EXPECT_TRUE(list->HasContent());
  FMenu.MainMenu->ItemLinks()->AddItem(list);
  Pump();
  TdxBarItemLink* link = FMenu.MainMenu->ItemLinks()->VisibleItems(3);
  for (int i = 0; i < 3; ++i) {
    ClickAt(Centre(link));
    EXPECT_EQ(list->ItemLinks()->Count(), 0);
    Key(VK_ESCAPE);
    Key(VK_ESCAPE);
  }
  EXPECT_EQ(asked, 3);
  EXPECT_EQ(list->ButtonCount(), 0);

  // A container whose links have no items still has content.
  auto* container = new TdxBarContainerItem(form);
  EXPECT_FALSE(container->HasContent());
  container->ItemLinks()->Add();
  EXPECT_TRUE(container->HasContent());
}
