// Popup menus attached to controls through the manager's links, shown by the real hooks: a
// right release over the control or a child of it, Shift+F10 at the caret or the control's
// origin, the link's action moving the point or refusing; and menus whose handlers free the
// menu or the whole form while the menu's own loop runs.

#include <gtest/gtest.h>

#include "platform/vcl/StdCtrls.h"
#include "ui/bars/BarsTestUtil.h"
#include "ui/bars/dxBarPopupMenu.h"

using namespace bartest;

namespace {

class PopupMenuLinksTest : public BarsTest {
protected:
  // A panel with an edit and a probe inside it on the menu form; the popup menu (holding
  // "&Tool") is linked to the panel.
  void MakePanelWithMenu() {
    FForm = MakeMenuForm();
    FPanel = new TProbe(FForm);
    FPanel->SetParent(FForm);
    FPanel->SetBounds(20, 60, 300, 150);
    FEdit = new TEdit(FForm);
    FEdit->SetParent(FPanel);
    FEdit->SetBounds(10, 10, 150, 24);
    FEdit->SetText("Lakeside");
    FInner = new TProbe(FForm);
    FInner->SetParent(FPanel);
    FInner->SetBounds(10, 60, 100, 40);
    FMenuOfPanel = new TdxBarPopupMenu(FForm);
    // An item of this menu alone, so that no bar runs its shortcut.
    FTool = Button(FMenu.Manager, "miTool", "&Tool", ivAlways);
    FTool->OnClick = TNotifyEvent(&FMenu, &TAppMenu::Clicked);
    FMenuOfPanel->ItemLinks()->AddItem(FTool);
    FLink = FMenu.Manager->PopupMenuLinks()->Add();
    FLink->SetControl(FPanel);
    FLink->SetPopupMenu(FMenuOfPanel);
    FMenuOfPanel->OnPopup = TNotifyEvent(&FShown, &TShown::Popup);
    FShown.Menu = FMenuOfPanel;
    Pump();
  }
  void RightClickAt(const TPoint& P) { ClickAt(P, 1); }

  // Records where the menu came up and closes it, so that its loop ends.
  struct TShown {
    TdxBarPopupMenu* Menu = nullptr;
    std::vector<TPoint> At;
    void Popup(TObject*) {
      const TRect r = Menu->MenuWindow()->BoundsRect();
      At.push_back(TPoint{r.left, r.top});
      Menu->MenuWindow()->CloseChain();
    }
  };

  TForm* FForm = nullptr;
  TProbe *FPanel = nullptr, *FInner = nullptr;
  TEdit* FEdit = nullptr;
  TdxBarPopupMenu* FMenuOfPanel = nullptr;
  TdxBarButton* FTool = nullptr;
  TdxBarPopupMenuLink* FLink = nullptr;
  TShown FShown;
};

// Moves the menu's point or refuses the menu.
struct TLinkAction {
  int Calls = 0, Dx = 0;
  bool Allow = true, ByMouse = false;
  void Action(TdxBarPopupMenuLink*, int& X, int&, bool AClickedByMouse, bool& AAllow) {
    ++Calls;
    ByMouse = AClickedByMouse;
    X += Dx;
    AAllow = Allow;
  }
};

// A control with its own context-popup handling, as editor buttons and containers have.
class TOwnPopupPanel : public TCustomControl {
  BX_CLASS(TOwnPopupPanel, TCustomControl)
public:
  explicit TOwnPopupPanel(TComponent* AOwner) : TCustomControl(AOwner) {}
  bool Handles = true;
  int Calls = 0;

protected:
  void DoContextPopup(TPoint MousePos, bool& Handled) override {
    ++Calls;
    TCustomControl::DoContextPopup(MousePos, Handled);
    if (Handles) Handled = true;
  }
};

}  // namespace

TEST_F(PopupMenuLinksTest, TheControlsOwnContextPopupHandlingComesFirstAndMayKeepTheMenuBack) {
  MakePanelWithMenu();
  auto* own = new TOwnPopupPanel(FForm);
  own->SetParent(FForm);
  own->SetBounds(340, 60, 60, 60);
  struct TEvents {
    int Count = 0;
    void Popup(TObject*, TPoint, bool&) { ++Count; }
  } events;
  own->OnContextPopup = TContextPopupEvent(&events, &TEvents::Popup);
  FLink->SetControl(own);
  Pump();
  // Handled by the control: no menu, and the control's event fired through its own handling.
  RightClickAt(At(own, 20, 20));
  EXPECT_EQ(own->Calls, 1);
  EXPECT_EQ(events.Count, 1);
  EXPECT_TRUE(FShown.At.empty());
  // Left to the link: the menu comes up.
  own->Handles = false;
  RightClickAt(At(own, 20, 20));
  EXPECT_EQ(own->Calls, 2);
  EXPECT_EQ(events.Count, 2);
  EXPECT_EQ(FShown.At.size(), 1u);
  EXPECT_EQ(ActiveBarControl(), nullptr);
}

TEST_F(PopupMenuLinksTest, ARightReleaseOverAChildShowsThePanelsMenuAtTheCursorOnlyWithProcessChildren) {
  MakePanelWithMenu();
  const TPoint onInner = At(FInner, 30, 20), onPanel = At(FPanel, 200, 120);
  struct TCase {
    bool ProcessChildren;
    TPoint Click;
    bool Shown;
  } cases[] = {{true, onInner, true}, {false, onInner, false}, {false, onPanel, true}, {true, onPanel, true}};
  for (const TCase& c : cases) {
    SCOPED_TRACE(testing::Message() << "children " << c.ProcessChildren << " at " << c.Click.x << "," << c.Click.y);
    FLink->SetProcessChildren(c.ProcessChildren);
    FShown.At.clear();
    RightClickAt(c.Click);
    if (c.Shown) {
      ASSERT_EQ(FShown.At.size(), 1u);
      EXPECT_EQ(FShown.At[0].x, c.Click.x);
      EXPECT_EQ(FShown.At[0].y, c.Click.y);
    } else {
      EXPECT_TRUE(FShown.At.empty());
    }
    EXPECT_EQ(ActiveBarControl(), nullptr);
  }
}

TEST_F(PopupMenuLinksTest, TheKeyboardShowsTheMenuAtTheCaretElseAtTheControlsOrigin) {
  MakePanelWithMenu();
  // The edit has a caret: the menu comes up at it.
  FEdit->SetFocus();
  Pump();
  POINT caret{};
  ASSERT_TRUE(GetCaretPos(&caret));
  const TPoint atCaret = FEdit->ClientToScreen(TPoint{caret.x, caret.y});
  Key(VK_F10, {VK_SHIFT});
  ASSERT_EQ(FShown.At.size(), 1u);
  EXPECT_EQ(FShown.At[0].x, atCaret.x);
  EXPECT_EQ(FShown.At[0].y, atCaret.y);
  // The probe has none: at its top-left corner (Apps, on its release).
  FInner->SetFocus();
  Pump();
  FShown.At.clear();
  Key(VK_APPS);
  ASSERT_EQ(FShown.At.size(), 1u);
  EXPECT_EQ(FShown.At[0].x, At(FInner, 0, 0).x);
  EXPECT_EQ(FShown.At[0].y, At(FInner, 0, 0).y);
  // Neither key entered the main menu.
  EXPECT_EQ(ActiveBarControl(), nullptr);
  EXPECT_FALSE(MainMenuWindow()->IsActive());
}

TEST_F(PopupMenuLinksTest, TheLinksActionMovesThePointOrRefusesMenuAndShortcuts) {
  MakePanelWithMenu();
  TLinkAction action;
  FLink->OnAction = TdxBarPopupMenuLinkActionEvent(&action, &TLinkAction::Action);
  const TPoint onPanel = At(FPanel, 100, 100);
  action.Dx = 15;
  RightClickAt(onPanel);
  ASSERT_EQ(FShown.At.size(), 1u);
  EXPECT_EQ(FShown.At[0].x, onPanel.x + 15);
  EXPECT_TRUE(action.ByMouse);
  // Refused: no menu by mouse or keys, and the menu's shortcuts run nothing.
  action.Allow = false;
  FShown.At.clear();
  RightClickAt(onPanel);
  FInner->SetFocus();
  Pump();
  Key(VK_F10, {VK_SHIFT});
  EXPECT_TRUE(FShown.At.empty());
  EXPECT_FALSE(action.ByMouse);
  FTool->SetShortCut(scCtrl | 'B');
  FMenu.Clicks.clear();
  Key('B', {VK_CONTROL});
  EXPECT_TRUE(FMenu.Clicks.empty());
  action.Allow = true;
  Key('B', {VK_CONTROL});
  EXPECT_EQ(FMenu.Clicks, std::vector<std::string>{"miTool"});
}

TEST_F(PopupMenuLinksTest, ALeftReleaseThatClosesNothingLeavesTheMenuOpenAndTheHookGoesOn) {
  MakePanelWithMenu();
  FMenuOfPanel->OnPopup = nullptr;
  std::vector<bool> open;
  const TPoint outside = At(FForm, 380, 200);
  const TPoint overFile = Centre(FMenu.MainMenu->ItemLinks()->VisibleItems(0));
  auto releaseAt = [](const TPoint& P) {
    InjectMouseMove(P.x, P.y);
    InjectMouseButton(0, false);
  };
  cxtest::TIdleScript script({
      [&] { releaseAt(outside); },  // outside the root popup menu, with no press before it
      [&] { open.push_back(FMenuOfPanel->MenuWindow() != nullptr); },
      [&] { releaseAt(overFile); },  // over an item outside the open chain
      [&] { open.push_back(FMenuOfPanel->MenuWindow() != nullptr); },
      [&] {
        InjectMouseMove(outside.x, outside.y);
        InjectMouseButton(0, true);  // a press outside closes it
      },
  });
  FMenuOfPanel->Popup(At(FPanel, 50, 50).x, At(FPanel, 50, 50).y);
  EXPECT_TRUE(script.Done());
  EXPECT_EQ(open, (std::vector<bool>{true, true}));
  EXPECT_EQ(FMenuOfPanel->MenuWindow(), nullptr);
  InjectMouseButton(0, false);
  Pump();
  EXPECT_EQ(ActiveBarControl(), nullptr);
}

TEST_F(PopupMenuLinksTest, AClickHandlerMayFreeTheMenuOrTheWholeFormWhileTheMenusLoopRuns) {
  for (const bool freeForm : {false, true}) {
    SCOPED_TRACE(freeForm ? "the form" : "the popup menu");
    auto* form = new TForm(nullptr, 0);
    form->SetBounds(20, 20, 420, 260);
    TAppMenu& m = MakeMainMenu(form);
    form->Show();
    Pump();
    auto* menu = new TdxBarPopupMenu(form);
    menu->ItemLinks()->AddItem(m.About);
    TcxObjectLinkScope menuAlive(menu);
    bool formFreed = false;
    TCall freeing{[&](TObject*) {
      if (freeForm) {
        delete form;
        formFreed = true;
      } else {
        delete menu;
      }
    }};
    m.About->OnClick = freeing.Event();
    TPoint about{};
    cxtest::TIdleScript script({
        [&] {
          TdxBarItemLink* link = menu->ItemLinks()->VisibleItems(0);
          about = Centre(link);
          InjectMouseMove(about.x, about.y);
        },
        [&] { InjectClick(about.x, about.y); },
    });
    menu->Popup(60, 60);
    EXPECT_TRUE(script.Done());
    EXPECT_FALSE(menuAlive.Alive());
    EXPECT_EQ(formFreed, freeForm);
    Pump();
    EXPECT_EQ(ActiveBarControl(), nullptr);
    if (!freeForm) delete form;
    Pump();
  }
}
