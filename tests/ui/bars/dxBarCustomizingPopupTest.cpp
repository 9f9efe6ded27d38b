// The customizing popup of a link (a right click while customizing): its run-time entries and
// their states, what each entry does to the link, the name entry (a blank name is refused with a
// message), "Delete" freeing the link the popup was opened for, and a reference image.

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "ui/bars/BarsCustomizingTestUtil.h"
#include "ui/bars/dxBarCustomizingPopup.h"
#include "ui/bars/dxBarDragLinks.h"

using namespace bartest;

namespace {

class CustomizingPopupTest : public CustomizingTest {
protected:
  // While it lives the window stands for the open customize dialog.
  class TDialogStandIn {
  public:
    explicit TDialogStandIn(HWND AWindow) {
      Window() = AWindow;
      SetCustomizingFormWindowQuery([](TdxBarManager*) { return Window(); });
    }
    ~TDialogStandIn() { SetCustomizingFormWindowQuery(FPrevious); }
    TDialogStandIn(const TDialogStandIn&) = delete;
    TDialogStandIn& operator=(const TDialogStandIn&) = delete;

  private:
    static HWND& Window() {
      static HWND window = nullptr;
      return window;
    }
    TdxBarCustomizingFormWindowQuery FPrevious = CustomizingFormWindowQuery();
  };
  // Right-clicks the link and answers the popup it opened (null when none).
  TdxBarCustomizingPopup* OpenPopup(TdxBarItemLink* ALink) {
    ClickAt(At(ALink, 0.5), 1);
    TdxBarCustomizingPopup* popup = CurrentCustomizingPopup();
    return popup && popup->IsShown() ? popup : nullptr;
  }
  static TdxBarItemLink* Entry(TdxBarCustomizingPopup* APopup, const std::string& ACaption) {
    TdxBarItemLinks* links = APopup->OwnLinks();
    for (int i = 0; i < links->VisibleItemCount(); ++i)
      if (links->VisibleItems(i)->Caption() == ACaption) return links->VisibleItems(i);
    return nullptr;
  }
  // Each entry as "|" (begins a group) "caption" "+" (down) "-" (disabled).
  static std::vector<std::string> Entries(TdxBarCustomizingPopup* APopup) {
    std::vector<std::string> result;
    TdxBarItemLinks* links = APopup->OwnLinks();
    for (int i = 0; i < links->VisibleItemCount(); ++i) {
      TdxBarItemLink* l = links->VisibleItems(i);
      std::string s = (l->StoredBeginGroup() ? "|" : "") + l->Caption();
      if (auto* b = dynamic_cast<TdxBarButton*>(l->Item()); b && b->Down()) s += "+";
      if (!l->Item()->Enabled()) s += "-";
      result.push_back(s);
    }
    return result;
  }
};

}  // namespace

// The run-time entries: reset, delete, the name, the four paint styles (enabled only for a button,
// the link's own style down) and "Begin a Group" (disabled for a bar's first link, down for a link
// that begins a group).
TEST_F(CustomizingPopupTest, TheRunTimeEntriesFollowTheLink) {
  MakeToolsForm();
  ToolLink("Gamma")->SetUserPaintStyle(psCaptionGlyph);
  const struct {
    const char* Name;
    std::function<TdxBarItemLink*()> Link;
    std::vector<std::string> Entries;
  } cases[] = {
      {"the first link of a bar",
       [&] { return ToolLink("Alpha"); },
       {"|&Reset", "&Delete", "|&Name:", "|Defa&ult style", "&Text Only (Always)+", "Text &Only (in Menus)",
        "Image &and Text", "|Begin a &Group-"}},
      {"a link that begins a group",
       [&] { return ToolLink("Gamma"); },
       {"|&Reset", "&Delete", "|&Name:", "|Defa&ult style", "&Text Only (Always)", "Text &Only (in Menus)",
        "Image &and Text+", "|Begin a &Group+"}},
      {"a sub-item of the menu bar",
       [&] { return FMenu.MainMenu->ItemLinks()->Items(1); },
       {"|&Reset", "&Delete", "|&Name:", "|Defa&ult style+-", "&Text Only (Always)-", "Text &Only (in Menus)-",
        "Image &and Text-", "|Begin a &Group"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Name);
    TdxBarItemLink* link = c.Link();
    TdxBarCustomizingPopup* popup = OpenPopup(link);
    ASSERT_TRUE(popup);
    EXPECT_EQ(popup->EntryOffset(), 0);
    EXPECT_EQ(Entries(popup), c.Entries);
    EXPECT_EQ(CustomizingPopupLink(), link);
    EXPECT_EQ(CustomizingPopupLinks(), link->Links());
    // The name entry shows the link's caption.
    auto* name = dynamic_cast<TdxBarEdit*>(Entry(popup, "&Name:")->Item());
    ASSERT_TRUE(name);
    EXPECT_EQ(name->Text(), link->Caption());
    // The right click selected the link.
    EXPECT_EQ(FMenu.Manager->SelectedItemControl(), link->Control());
    Key(VK_ESCAPE);
    EXPECT_FALSE(CurrentCustomizingPopup() && CurrentCustomizingPopup()->IsShown());
  }
}

// Each entry acts on the link it was opened for.
TEST_F(CustomizingPopupTest, TheEntriesChangeTheLink) {
  MakeToolsForm();
  const struct {
    const char* Entry;
    const char* Link;
    std::function<bool(TdxBarItemLink*)> Done;
  } cases[] = {
      {"&Reset", "Beta", [](TdxBarItemLink* l) { return l->UserDefine().Empty() && l->Caption() == "Beta"; }},
      {"Image &and Text", "Beta", [](TdxBarItemLink* l) { return l->UserPaintStyle() == psCaptionGlyph; }},
      {"Defa&ult style", "Beta", [](TdxBarItemLink* l) { return l->UserPaintStyle() == psStandard; }},
      {"Begin a &Group", "Beta", [](TdxBarItemLink* l) { return l->BeginGroup(); }},
      {"Begin a &Group", "Gamma", [](TdxBarItemLink* l) { return !l->BeginGroup(); }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.Entry) + " on " + c.Link);
    TdxBarItemLink* link = ToolLink(c.Link);
    link->SetUserCaption("Renamed");
    ASSERT_TRUE(link->UserDefine().Contains(udCaption));
    TdxBarCustomizingPopup* popup = OpenPopup(link);
    ASSERT_TRUE(popup);
    TdxBarItemLink* entry = Entry(popup, c.Entry);
    ASSERT_TRUE(entry);
    ClickAt(Centre(entry));
    EXPECT_FALSE(CurrentCustomizingPopup() && CurrentCustomizingPopup()->IsShown());
    EXPECT_TRUE(c.Done(link));
    link->SetUserDefine(TdxBarUserDefines{});
    link->SetBeginGroup(std::string(c.Link) == "Gamma");
  }
}

// "Delete" frees the link; the popup's link then answers nothing rather than the freed link.
TEST_F(CustomizingPopupTest, DeleteFreesTheLinkAndThePopupForgetsIt) {
  MakeToolsForm();
  TdxBarCustomizingPopup* popup = OpenPopup(ToolLink("Beta"));
  ASSERT_TRUE(popup);
  ClickAt(Centre(Entry(popup, "&Delete")));
  EXPECT_FALSE(ToolLink("Beta"));
  EXPECT_EQ(Captions(FTools->ItemLinks()), (std::vector<std::string>{"Alpha", "|Gamma", "Delta"}));
  EXPECT_EQ(CustomizingPopupLink(), nullptr);
  EXPECT_EQ(CustomizingPopupLinks(), FTools->ItemLinks());
  EXPECT_FALSE(CurrentCustomizingPopup() && CurrentCustomizingPopup()->IsShown());
}

// A confirmed name becomes the link's caption; a blank one is refused with a message, closes the
// popup and changes nothing.
TEST_F(CustomizingPopupTest, TheNameEntryRenamesTheLinkButNeverToBlank) {
  MakeToolsForm();
  TdxBarItemLink* beta = ToolLink("Beta");
  for (const std::string text : {"Second", ""}) {
    SCOPED_TRACE("\"" + text + "\"");
    FResponder.Requests.clear();
    TdxBarCustomizingPopup* popup = OpenPopup(beta);
    ASSERT_TRUE(popup);
    auto* name = dynamic_cast<TdxBarEdit*>(Entry(popup, "&Name:")->Item());
    ASSERT_TRUE(name);
    name->SetText(text);
    Pump();
    EXPECT_EQ(beta->Caption(), "Second");
    if (text.empty()) {
      ASSERT_EQ(FResponder.Requests.size(), 1u);
      EXPECT_EQ(FResponder.Requests[0].Text, "A command name cannot be blank. Please enter a name.");
      EXPECT_EQ(FResponder.Requests[0].Caption, Application().Title());
      EXPECT_EQ(FResponder.Requests[0].Flags, UINT(MB_OK | MB_ICONERROR));
      EXPECT_FALSE(CurrentCustomizingPopup() && CurrentCustomizingPopup()->IsShown());
    } else {
      EXPECT_TRUE(FResponder.Requests.empty());
      Key(VK_ESCAPE);
    }
  }
}

// Outside customizing a right click on a link lists the toolbars instead.
TEST_F(CustomizingPopupTest, OnlyWhileCustomizing) {
  MakeToolsForm();
  FMenu.Manager->SetCustomizing(false);
  Pump();
  ClickAt(At(ToolLink("Beta"), 0.5), 1);
  EXPECT_FALSE(CurrentCustomizingPopup());
  Key(VK_ESCAPE);
}

// The popup of "Gamma", a button shown as image and text that begins a group.
TEST_F(CustomizingPopupTest, TheCustomizingPopupOfALink) {
  MakeToolsForm();
  ToolLink("Gamma")->SetUserPaintStyle(psCaptionGlyph);
  Pump();
  TdxBarCustomizingPopup* popup = OpenPopup(ToolLink("Gamma"));
  ASSERT_TRUE(popup);
  ExpectWindowShot(popup->Handle(), 2, "dxBarCustomizingPopup");
  Key(VK_ESCAPE);
}

namespace {

// A form being designed: its components (the manager among them) are designing.
class TDesignedForm : public TForm {
public:
  explicit TDesignedForm(TComponent* AOwner) : TForm(AOwner) {}
  void StartDesigning() { SetDesigning(true); }
};

}  // namespace

// At design time the popup also adds items and offers the link's visibility and recent use; new
// items are named after their class with the smallest number no item uses in any letter case,
// and land behind the link.
TEST_F(CustomizingPopupTest, AtDesignTimeNewItemsAreNamedAfterTheirClass) {
  auto* form = new TDesignedForm(nullptr);
  FForms.emplace_back(form);
  form->SetBounds(20, 20, 420, 260);
  form->StartDesigning();
  auto* manager = new TdxBarManager(form);
  manager->SetName("dxBarManager1");
  manager->Categories()->Add("Default");
  ASSERT_TRUE(manager->IsDesigning());
  TdxBar* bar = manager->Bars()->Add();
  bar->SetCaption("Tools");
  bar->SetDockingStyle(dsTop);
  TdxBarButton* taken = Button(manager, "DXBARBUTTON1", "Taken", ivAlways);
  TdxBarItemLink* first = bar->ItemLinks()->AddItem(taken);
  bar->ItemLinks()->AddItem(Button(manager, "Other", "Other", ivAlways));
  // A component of the form that is no item holds a name too: it is skipped, not refused.
  (new TComponent(form))->SetName("dxBarButton2");
  form->Show();
  Pump();
  bar->SetVisible(true);
  Pump();
  ASSERT_TRUE(bar->Control());
  for (int round = 0; round < 2; ++round) {
    TdxBarCustomizingPopup* popup = OpenPopup(first);
    ASSERT_TRUE(popup);
    EXPECT_EQ(popup->EntryOffset(), 3);
    const std::vector<std::string> entries = Entries(popup);
    ASSERT_GE(entries.size(), 3u);
    EXPECT_EQ(std::vector<std::string>(entries.begin(), entries.begin() + 3),
              (std::vector<std::string>{"Add &SubItem", "Add &Button", "Add &Item"}));
    EXPECT_TRUE(Entry(popup, "&Caption:"));
    EXPECT_TRUE(Entry(popup, "&Visible"));
    EXPECT_TRUE(Entry(popup, "&Most recently used"));
    ClickAt(Centre(Entry(popup, "Add &Button")));
  }
  std::vector<std::string> names;
  for (int i = 0; i < bar->ItemLinks()->Count(); ++i) names.push_back(bar->ItemLinks()->Items(i)->Item()->Name());
  EXPECT_EQ(names, (std::vector<std::string>{"DXBARBUTTON1", "dxBarButton4", "dxBarButton3", "Other"}));
  TdxBarItem* made = manager->ItemByName("dxBarButton3");
  ASSERT_TRUE(made);
  EXPECT_EQ(made->Caption(), "New Item");
  EXPECT_EQ(made->Category(), 0);
  EXPECT_EQ(made->Owner(), form);
  // "Add Item" lists the item classes as a plain menu; choosing one adds an item of it.
  TdxBarCustomizingPopup* popup = OpenPopup(first);
  ASSERT_TRUE(popup);
  auto* addItem = dynamic_cast<TCustomdxBarSubItem*>(Entry(popup, "Add &Item")->Item());
  ASSERT_TRUE(addItem);
  ClickAt(Centre(Entry(popup, "Add &Item")));
  TdxBarSubMenuControl* classes = MenuOf(addItem);
  ASSERT_TRUE(classes && classes->IsShown());
  EXPECT_FALSE(classes->IsCustomizing());
  TdxBarItemLink* firstClass = addItem->ItemLinks()->VisibleItems(0);
  const std::string className = firstClass->Caption();
  ClickAt(Centre(firstClass));
  ASSERT_EQ(bar->ItemLinks()->Count(), 5);
  EXPECT_EQ(std::string(bar->ItemLinks()->Items(1)->Item()->ClassName()), className);
}

// A press on a menu of the menu bar opens it while customizing; a right click on a link in it
// opens that link's popup, whose "Delete" takes the link out of the menu.
TEST_F(CustomizingPopupTest, ALinkInAnOpenMenuHasItsPopupToo) {
  MakeToolsForm();
  TdxBarItemLink* file = FMenu.MainMenu->ItemLinks()->Items(0);
  ClickAt(At(file, 0.5));
  TdxBarSubMenuControl* menu = MenuOf(FMenu.File);
  ASSERT_TRUE(menu && menu->IsShown());
  TdxBarItemLinks* links = FMenu.File->ItemLinks();
  TdxBarItemLink* exit = links->VisibleItems(links->VisibleItemCount() - 1);
  ASSERT_EQ(exit->Item(), FMenu.Exit);
  const int count = links->Count();
  TdxBarCustomizingPopup* popup = OpenPopup(exit);
  ASSERT_TRUE(popup);
  EXPECT_EQ(CustomizingPopupLink(), exit);
  EXPECT_EQ(CustomizingPopupLinks(), links);
  ClickAt(Centre(Entry(popup, "&Delete")));
  EXPECT_EQ(links->Count(), count - 1);
  EXPECT_FALSE(links->HasItem(FMenu.Exit));
  EXPECT_EQ(CustomizingPopupLink(), nullptr);
}

// At run time only a link has a customizing popup: a right click on the empty end of a toolbar
// opens nothing, even while the customize dialog is open (its entries would act on no link).
TEST_F(CustomizingPopupTest, AtRunTimeARightClickBesideTheLinksOpensNothing) {
  MakeToolsForm();
  TDialogStandIn dialog(FForms.back()->Handle());
  // Floating and wide: room beside the links.
  FTools->SetFloatLeft(60);
  FTools->SetFloatTop(150);
  FTools->SetFloatClientWidth(360);
  FTools->SetDockingStyle(dsNone);
  Pump();
  const TRect delta = ToolLink("Delta")->ItemRect();
  RECT client;
  GetClientRect(FTools->Control()->Handle(), &client);
  ASSERT_LT(delta.right + 12, int(client.right)) << "room beside the links";
  ClickAt(FTools->Control()->ClientToScreen(TPoint{delta.right + 8, (delta.top + delta.bottom) / 2}), 1);
  EXPECT_FALSE(CurrentCustomizingPopup() && CurrentCustomizingPopup()->IsShown());
  // A link still has its popup.
  EXPECT_TRUE(OpenPopup(ToolLink("Beta")));
  Key(VK_ESCAPE);
}

// Customizing shows the links kept for customizing in popup menus too, and hides them again.
TEST_F(CustomizingPopupTest, CustomizingShowsTheLinksKeptForItInPopupMenus) {
  MakeToolsForm();
  FMenu.Manager->SetCustomizing(false);
  auto* popup = new TdxBarPopupMenu(FForms.back().get());
  popup->SetBarManager(FMenu.Manager);
  TdxBarButton* always = Button(FMenu.Manager, "PopAlways", "Always", ivAlways);
  TdxBarButton* kept = Button(FMenu.Manager, "PopKept", "Kept", ivInCustomizing);
  popup->ItemLinks()->AddItem(always);
  popup->ItemLinks()->AddItem(kept);
  EXPECT_EQ(popup->ItemLinks()->CanVisibleItemCount(), 1);
  FMenu.Manager->SetCustomizing(true);
  EXPECT_EQ(popup->ItemLinks()->CanVisibleItemCount(), 2);
  FMenu.Manager->SetCustomizing(false);
  EXPECT_EQ(popup->ItemLinks()->CanVisibleItemCount(), 1);
}

// The manager's OnShowCustomizingPopup (user code) hides the toolbar that was right-clicked,
// which frees its window: the popup is not shown for the gone window, and nothing touches it.
TEST_F(CustomizingPopupTest, AHandlerHidingTheToolbarWhileThePopupIsMade) {
  MakeToolsForm();
  struct THiding {
    std::function<void()> Hide;
    void Show(TdxBarManager*, TdxBarItemLinks*) { Hide(); }
  } hiding{[this] { FTools->SetVisible(false); }};
  FMenu.Manager->OnShowCustomizingPopup = TdxBarShowPopupEvent(&hiding, &THiding::Show);
  ClickAt(At(ToolLink("Beta"), 0.5), 1);
  FMenu.Manager->OnShowCustomizingPopup = {};
  EXPECT_FALSE(FTools->Visible());
  EXPECT_FALSE(CurrentCustomizingPopup() && CurrentCustomizingPopup()->IsShown());
  Pump();
}

// Likewise for the list of toolbars: its OnShowToolbarsPopup hides the toolbar that was
// right-clicked; the list still opens (at the point), and nothing touches the gone window.
TEST_F(CustomizingPopupTest, AHandlerHidingTheToolbarWhileTheToolbarsListIsMade) {
  MakeToolsForm();
  FMenu.Manager->SetCustomizing(false);
  Pump();
  struct THiding {
    std::function<void()> Hide;
    void Show(TdxBarManager*, TdxBarItemLinks*) { Hide(); }
  } hiding{[this] { FTools->SetVisible(false); }};
  FMenu.Manager->OnShowToolbarsPopup = TdxBarShowPopupEvent(&hiding, &THiding::Show);
  ClickAt(At(ToolLink("Beta"), 0.5), 1);
  FMenu.Manager->OnShowToolbarsPopup = {};
  EXPECT_FALSE(FTools->Visible());
  bool listed = false;
  for (TCustomdxBarControl* c : BarControlList())
    if (auto* list = dynamic_cast<TdxBarToolbarsPopup*>(c); list && list->IsShown()) listed = true;
  EXPECT_TRUE(listed);
  Key(VK_ESCAPE);
  Pump();
}

// The mark of a docked toolbar too short for its links is no link: while customizing (the
// dialog open) a right click on it opens no customizing popup and no quick drop-down, in each look.
TEST_F(CustomizingPopupTest, TheMarkOfAShortToolbarOpensNothing) {
  MakeToolsForm();
  TDialogStandIn dialog(FForms.back()->Handle());
  for (const TdxBarManagerStyle style : {bmsStandard, bmsEnhanced, bmsFlat, bmsXP, bmsOffice11}) {
    SCOPED_TRACE(int(style));
    FMenu.Manager->SetStyle(style);
    FMenu.Manager->OwnerForm()->SetBounds(20, 20, 200, 260);
    Pump();
    TdxBarControl* bar = FTools->Control();
    ASSERT_TRUE(bar);
    ASSERT_TRUE(bar->HasHiddenItems());
    const TRect mark = bar->GetMarkRect();
    ASSERT_LT(mark.left, mark.right);
    for (const TPoint p : {TPoint{mark.left, (mark.top + mark.bottom) / 2},
                           TPoint{(mark.left + mark.right) / 2, (mark.top + mark.bottom) / 2}}) {
      const TPoint screen = bar->ClientToScreen(p);
      // The press lands on the bar (its mark is in sight).
      ASSERT_EQ(WindowFromPoint(POINT{screen.x, screen.y}), bar->Handle());
      ClickAt(screen, 1);
      EXPECT_FALSE(CurrentCustomizingPopup() && CurrentCustomizingPopup()->IsShown());
      EXPECT_FALSE(bar->QuickControl());
      EXPECT_NE(bar->MarkState(), 2);
      if (CurrentCustomizingPopup() && CurrentCustomizingPopup()->IsShown()) Key(VK_ESCAPE);
    }
    FMenu.Manager->OwnerForm()->SetBounds(20, 20, 420, 260);
    Pump();
  }
}
