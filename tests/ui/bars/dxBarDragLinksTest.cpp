// Dragging links while customizing, with the injected mouse and Ctrl: moves and copies within a
// toolbar, into a menu and out of every bar, the separator given or taken by a small sideways
// drag, the cursors, the drop places the bar windows answer, the insertion mark's rules and
// pixels, and drops whose target goes away or refuses the link. Reference images show the mark
// on a toolbar and in a menu.

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/gdi/SysColors.h"
#include "ui/bars/BarsCustomizingTestUtil.h"
#include "ui/bars/dxBarDragLinks.h"
#include "ui/bars/dxBarQuickCustomize.h"

using namespace bartest;

namespace {
using DragLinksTest = CustomizingTest;
}  // namespace

// Moves, copies and removals as the user drags: each row starts afresh.
TEST_F(DragLinksTest, LinksMoveCopyAndLeaveAsTheyAreDropped) {
  const struct {
    const char* Name;
    const char* Dragged;
    const char* Target;  // "" for the empty desktop
    double X;
    bool Ctrl;
    std::vector<std::string> Result;
  } cases[] = {
      {"behind a link further on", "Alpha", "Gamma", 0.8, false, {"Beta", "|Gamma", "Alpha", "Delta"}},
      {"in front of a link further back", "Delta", "Beta", 0.2, false, {"Alpha", "Delta", "Beta", "|Gamma"}},
      {"in front of a group's first link takes the group", "Alpha", "Gamma", 0.2, false, {"Beta", "|Alpha", "Gamma", "Delta"}},
      {"copied with Ctrl", "Alpha", "Gamma", 0.8, true, {"Alpha", "Beta", "|Gamma", "Alpha", "Delta"}},
      {"dropped on the desktop", "Beta", "", 0, false, {"Alpha", "|Gamma", "Delta"}},
      {"dropped on the desktop with Ctrl", "Beta", "", 0, true, {"Alpha", "Beta", "|Gamma", "Delta"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Name);
    MakeToolsForm();
    const TPoint from = At(ToolLink(c.Dragged), 0.5);
    const TPoint to = *c.Target ? At(ToolLink(c.Target), c.X) : TPoint{700, 500};
    cxtest::TSteps steps;
    if (c.Ctrl) steps.push_back([] { InjectKey(VK_CONTROL, true); });
    steps.push_back([to] { InjectMouseMove(to.x, to.y); });
    Drag(from, TPoint{from.x + 5, from.y}, steps);
    if (c.Ctrl) {
      InjectKey(VK_CONTROL, false);
      Pump();
    }
    EXPECT_EQ(Captions(FTools->ItemLinks()), c.Result);
    FForms.clear();
    FMenu = {};
  }
}

// A small drag of a link onto itself: more than 3 pixels towards the end of the bar gives it a
// separator, towards its start takes it away, 3 pixels change nothing; Esc changes nothing.
TEST_F(DragLinksTest, ASmallDragOntoItselfSetsOrClearsTheGroup) {
  const struct {
    const char* Dragged;
    int Dx;
    bool Escape;
    bool BeginGroup;
  } cases[] = {
      {"Beta", 4, false, true}, {"Beta", 3, false, false}, {"Gamma", -4, false, false},
      {"Gamma", -3, false, true}, {"Beta", 4, true, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.Dragged) + " by " + std::to_string(c.Dx) + (c.Escape ? " then Esc" : ""));
    MakeToolsForm();
    const TPoint from = At(ToolLink(c.Dragged), 0.5);
    cxtest::TSteps steps;
    if (c.Escape) steps.push_back([] { InjectKey(VK_ESCAPE, true); });
    Drag(from, TPoint{from.x + c.Dx, from.y}, steps, c.Escape);
    EXPECT_EQ(ToolLink(c.Dragged)->BeginGroup(), c.BeginGroup);
    EXPECT_EQ(FTools->ItemLinks()->Count(), 4);
    FForms.clear();
    FMenu = {};
  }
}

// The cursor says what a drop would do: moving over a bar, copying with Ctrl (switched at once by
// pressing and releasing it), refused over the desktop.
TEST_F(DragLinksTest, TheCursorFollowsCtrlAndThePlace) {
  MakeToolsForm();
  const TPoint from = At(ToolLink("Alpha"), 0.5);
  const TPoint over = At(ToolLink("Delta"), 0.5);
  std::vector<HCURSOR> seen;
  auto note = [&] { seen.push_back(GetCursor()); };
  Drag(from, over,
       {note, [] { InjectKey(VK_CONTROL, true); }, note, [] { InjectKey(VK_CONTROL, false); }, note,
        [] { InjectMouseMove(700, 500); }, note, [] { InjectKey(VK_ESCAPE, true); }},
       true);
  const std::vector<HCURSOR> expected{Screen().Cursors(crdxBarDrag), Screen().Cursors(crdxBarDragCopy),
                                      Screen().Cursors(crdxBarDrag), Screen().Cursors(crdxBarDragNoDrop)};
  EXPECT_EQ(seen, expected);
  EXPECT_NE(Screen().Cursors(crdxBarDrag), Screen().Cursors(crdxBarDragCopy));
  EXPECT_NE(Screen().Cursors(crdxBarDrag), Screen().Cursors(crdxBarDragNoDrop));
  EXPECT_EQ(Captions(FTools->ItemLinks()), (std::vector<std::string>{"Alpha", "Beta", "|Gamma", "Delta"}));
}

// The place a drop goes to: the link under the point, on its leading or trailing half, on the
// separator in front of a group, or behind the last link of the line.
TEST_F(DragLinksTest, TheToolbarAnswersTheDropPlace) {
  MakeToolsForm();
  TdxBarControl* bar = FTools->Control();
  const TRect gamma = ToolLink("Gamma")->ItemRect();
  const TRect delta = ToolLink("Delta")->ItemRect();
  const int y = (gamma.top + gamma.bottom) / 2;
  const struct {
    const char* Name;
    TPoint P;
    const char* Target;
    bool InSeparator, Before;
  } cases[] = {
      {"leading half", {gamma.left + 2, y}, "Gamma", false, true},
      {"trailing half", {gamma.right - 2, y}, "Gamma", false, false},
      {"the middle counts as after", {gamma.left + (gamma.right - gamma.left) / 2, y}, "Gamma", false,
       (gamma.right - gamma.left) % 2 != 0},
      {"separator, near its start", {gamma.left - 4, y}, "Gamma", true, true},
      {"separator, near its end", {gamma.left - 1, y}, "Gamma", true, false},
      {"the last link", {delta.right - 1, y}, "Delta", false, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Name);
    bool inSeparator = true, vertical = true, before = !c.Before;
    TdxBarItemControl* control = bar->GetDropTarget(c.P, inSeparator, vertical, before);
    ASSERT_TRUE(control);
    EXPECT_EQ(control->Link()->Caption(), c.Target);
    EXPECT_EQ(inSeparator, c.InSeparator);
    EXPECT_EQ(before, c.Before);
    EXPECT_FALSE(vertical);
  }
  // A toolbar that does not allow customizing takes no drops.
  EXPECT_TRUE(bar->IsCustomizable());
  FTools->SetAllowCustomizing(false);
  EXPECT_FALSE(bar->IsCustomizable());
}

// The mark shows only where a drop would change something.
TEST_F(DragLinksTest, TheMarkShowsOnlyWhereADropMovesTheLink) {
  MakeToolsForm();
  auto place = [&](const char* ATarget, bool AAtBoundary, bool ABefore) {
    TdxBarDropPlace p;
    p.Control = ATarget ? ToolLink(ATarget)->Control() : nullptr;
    p.AtGroupBoundary = AAtBoundary;
    p.Before = ABefore;
    return p;
  };
  TdxBarItemLink* alpha = ToolLink("Alpha");
  TdxBarItemLink* beta = ToolLink("Beta");
  TdxBarItemLink* gamma = ToolLink("Gamma");
  const struct {
    const char* Name;
    TdxBarItemLink* Dragged;
    bool Copy;
    TdxBarDropPlace Place;
    bool Shown;
  } cases[] = {
      {"no control", beta, false, place(nullptr, false, false), false},
      {"a command", nullptr, false, place("Beta", false, false), true},
      {"a copy onto itself", beta, true, place("Beta", false, false), true},
      {"onto itself", beta, false, place("Beta", false, true), false},
      {"onto itself at its group boundary, before", gamma, false, place("Gamma", true, true), true},
      {"behind the link in front", beta, false, place("Alpha", false, false), false},
      {"behind the link in front of a group's start", gamma, false, place("Beta", false, false), true},
      {"in front of the next link", alpha, false, place("Beta", false, true), false},
      {"in front of the next link that starts a group", beta, false, place("Gamma", false, true), true},
      {"at the next link's group boundary, before", beta, false, place("Gamma", true, true), false},
      {"further on", alpha, false, place("Gamma", false, false), true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Name);
    EXPECT_EQ(dxBarInsertionMarkShown(c.Dragged, c.Copy, c.Place), c.Shown);
  }
}

// The I-beam: six strokes inverted on the bar, gone again when hidden; it stands at the leading
// edge of the next link, or 6 pixels inside the trailing edge of a link that ends a group.
TEST_F(DragLinksTest, TheMarkIsAnInvertedIBeam) {
  MakeToolsForm();
  TdxBarControl* bar = FTools->Control();
  TdxBarDropPlace behindAlpha;
  behindAlpha.Control = ToolLink("Alpha")->Control();
  TRect strokes[6];
  dxBarInsertionMarkStrokes(behindAlpha, strokes);
  const TRect beta = ToolLink("Beta")->ItemRect();
  EXPECT_EQ(strokes[0], (TRect{beta.left, beta.top, beta.left + 6, beta.top + 1}));
  EXPECT_EQ(strokes[4], (TRect{beta.left + 2, beta.top + 2, beta.left + 3, beta.bottom - 2}));
  TdxBarDropPlace behindBeta;
  behindBeta.Control = ToolLink("Beta")->Control();
  dxBarInsertionMarkStrokes(behindBeta, strokes);
  EXPECT_EQ(strokes[3], (TRect{beta.right - 6, beta.bottom - 1, beta.right, beta.bottom}));

  const TRect area{beta.left, beta.top, beta.right, beta.bottom};
  const TRect screenArea{bar->ClientToScreen(TPoint{area.left, area.top}).x,
                         bar->ClientToScreen(TPoint{area.left, area.top}).y,
                         bar->ClientToScreen(TPoint{area.right, area.bottom}).x,
                         bar->ClientToScreen(TPoint{area.right, area.bottom}).y};
  const std::vector<uint32_t> before = ScreenPixels(screenArea);
  dxBarShowInsertionMark(bar, behindBeta);
  EXPECT_TRUE(dxBarInsertionMarkVisible());
  const std::vector<uint32_t> shown = ScreenPixels(screenArea);
  int inverted = 0;
  for (size_t i = 0; i < before.size(); ++i)
    if (shown[i] != before[i]) {
      ++inverted;
      EXPECT_EQ(shown[i] & 0xFFFFFFu, ~before[i] & 0xFFFFFFu);
    }
  const int h = beta.bottom - beta.top;
  EXPECT_EQ(inverted, 6 + 4 + 4 + 6 + 2 * (h - 4));
  // A repaint of the bar keeps the mark.
  InvalidateRect(bar->Handle(), nullptr, TRUE);
  Pump();
  EXPECT_EQ(ScreenPixels(screenArea), shown);
  dxBarHideInsertionMark();
  EXPECT_EQ(ScreenPixels(screenArea), before);
}

// While the drag runs the mark shows where the link would go: behind "Beta" on the toolbar
// (at Beta's trailing edge: Gamma starts a group), then in the File menu opened by the drag,
// between "Exit" and the link in front of it.
TEST_F(DragLinksTest, MarksOnAToolbarAndInAMenu) {
  MakeToolsForm();
  ShowAllFileCommands();
  TdxBarItemLink* file = FMenu.MainMenu->ItemLinks()->Items(0);
  ASSERT_EQ(file->Item(), FMenu.File);
  RECT w;
  GetWindowRect(FTools->Control()->Handle(), &w);
  TBarsSheet toolbar(w.right - w.left, w.bottom - w.top);
  std::unique_ptr<TBarsSheet> menu;
  TPoint menuAt{};
  const TPoint from = At(ToolLink("Delta"), 0.5);
  Drag(from, At(ToolLink("Beta"), 0.7),
       {[&] { toolbar.Snap(TPoint{w.left, w.top}); }, [&] {
          const TPoint p = At(file, 0.5);
          InjectMouseMove(p.x, p.y);
        },
        [&] {
          TdxBarSubMenuControl* open = MenuOf(FMenu.File);
          ASSERT_TRUE(open && open->IsShown());
          TdxBarItemLink* exit = nullptr;
          for (int i = 0; i < FMenu.File->ItemLinks()->VisibleItemCount(); ++i)
            if (FMenu.File->ItemLinks()->VisibleItems(i)->Item() == FMenu.Exit) exit = FMenu.File->ItemLinks()->VisibleItems(i);
          ASSERT_TRUE(exit);
          const TPoint p = At(exit, 0.5, 0.2);
          InjectMouseMove(p.x, p.y);
          RECT m;
          GetWindowRect(open->Handle(), &m);
          menuAt = TPoint{m.left, m.top};
          menu = std::make_unique<TBarsSheet>(m.right - m.left, m.bottom - m.top);
        },
        [&] {
          EXPECT_TRUE(dxBarInsertionMarkVisible());
          menu->Snap(menuAt);
          InjectKey(VK_ESCAPE, true);
        }},
       true);
  toolbar.ExpectMatches("dxBarDragMarkToolbar");
  ASSERT_TRUE(menu);
  menu->ExpectMatches("dxBarDragMarkMenu");
  EXPECT_FALSE(dxBarInsertionMarkVisible());
}

// A link dragged into a menu lands there; a sub-item dragged into its own menu is refused (the
// cursor says so) and nothing changes.
TEST_F(DragLinksTest, IntoAMenuAndNeverIntoItsOwnMenu) {
  for (bool own : {false, true}) {
    SCOPED_TRACE(own ? "the sub-item into its own menu" : "a button into a menu");
    MakeToolsForm();
    FMenu.File->SetCategory(0);
    TdxBarItemLink* file = FMenu.MainMenu->ItemLinks()->Items(0);
    const int fileLinks = FMenu.File->ItemLinks()->Count();
    const TPoint from = own ? At(file, 0.5) : At(ToolLink("Alpha"), 0.5);
    HCURSOR inMenu = nullptr;
    Drag(from, own ? TPoint{from.x + 4, from.y} : At(file, 0.5),
         {[&] {
            if (!own) {
              const TPoint p = At(file, 0.5);
              InjectMouseMove(p.x + 1, p.y);
            }
          },
          [&] {
            TdxBarSubMenuControl* open = MenuOf(FMenu.File);
            ASSERT_TRUE(open && open->IsShown());
            TdxBarItemLinks* links = FMenu.File->ItemLinks();
            const TPoint p = At(links->VisibleItems(links->VisibleItemCount() - 1), 0.5, 0.8);
            InjectMouseMove(p.x, p.y);
          },
          [&] { inMenu = GetCursor(); }});
    if (own) {
      EXPECT_EQ(inMenu, Screen().Cursors(crdxBarDragNoDrop));
      EXPECT_EQ(FMenu.File->ItemLinks()->Count(), fileLinks);
      EXPECT_EQ(FMenu.MainMenu->ItemLinks()->Items(0)->Item(), FMenu.File);
    } else {
      EXPECT_EQ(inMenu, Screen().Cursors(crdxBarDrag));
      ASSERT_EQ(FMenu.File->ItemLinks()->Count(), fileLinks + 1);
      EXPECT_EQ(FMenu.File->ItemLinks()->Items(fileLinks)->Caption(), "Alpha");
      EXPECT_FALSE(ToolLink("Alpha"));
    }
    FForms.clear();
    FMenu = {};
  }
}

// The menu under the cursor closes while the drag runs: the drop is decided where the button
// goes up, and the dead menu is never drawn on (here the release lands on the form: the link
// leaves its toolbar).
TEST_F(DragLinksTest, AMenuThatClosesDuringTheDragIsNoTarget) {
  MakeToolsForm();
  ShowAllFileCommands();
  TdxBarItemLink* file = FMenu.MainMenu->ItemLinks()->Items(0);
  const TPoint from = At(ToolLink("Alpha"), 0.5);
  TPoint inMenu{};
  Drag(from, At(file, 0.5),
       {[&] {
          const TPoint p = At(file, 0.5);
          InjectMouseMove(p.x + 1, p.y);
        },
        [&] {
          TdxBarSubMenuControl* open = MenuOf(FMenu.File);
          ASSERT_TRUE(open && open->IsShown());
          TdxBarItemLinks* links = FMenu.File->ItemLinks();
          inMenu = At(links->VisibleItems(links->VisibleItemCount() - 1), 0.5, 0.8);
          InjectMouseMove(inMenu.x, inMenu.y);
        },
        [&] {
          EXPECT_TRUE(dxBarInsertionMarkVisible());
          // The menu goes without the drag being told.
          if (TdxBarSubMenuControl* open = MenuOf(FMenu.File)) delete open;
        }});
  EXPECT_FALSE(dxBarInsertionMarkVisible());
  EXPECT_EQ(Captions(FMenu.File->ItemLinks()).size(), size_t(FMenu.File->ItemLinks()->Count()));
  EXPECT_FALSE(ToolLink("Alpha"));
}

// However the drop ends, the dragged item and link are let go, the mouse is free and the mark
// is gone: here the manager's link event fails while the new link is made.
TEST_F(DragLinksTest, TheDragEndsCleanlyWhenTheDropFails) {
  MakeToolsForm();
  struct TFailingAdd {
    void Added(TdxBarManager*, TdxBarItemLink*) { throw Exception("refused"); }
  } failing;
  FMenu.Manager->OnItemLinkAdd = TdxBarItemLinkEvent(&failing, &TFailingAdd::Added);
  const TPoint from = At(ToolLink("Alpha"), 0.5);
  const TPoint to = At(ToolLink("Delta"), 0.8);
  try {
    Drag(from, TPoint{from.x + 5, from.y}, MoveTo(to));
  } catch (const Exception&) {
  }
  EXPECT_FALSE(FMenu.Manager->IsDragging());
  EXPECT_FALSE(GetCapture());
  EXPECT_FALSE(dxBarInsertionMarkVisible());
  EXPECT_TRUE(ToolLink("Alpha"));
  FMenu.Manager->OnItemLinkAdd = {};
}

// A command dragged from a list (no link) onto an empty toolbar becomes its only link.
TEST_F(DragLinksTest, ACommandDroppedOnAnEmptyToolbar) {
  MakeToolsForm();
  TdxBar* empty = FMenu.Manager->Bars()->Add();
  empty->SetCaption("Empty");
  empty->SetDockingStyle(dsNone);
  empty->SetFloatLeft(200);
  empty->SetFloatTop(200);
  empty->SetVisible(true);
  Pump();
  ASSERT_TRUE(empty->Control());
  RECT w;
  GetWindowRect(empty->Control()->Handle(), &w);
  const TPoint target{(w.left + w.right) / 2, w.bottom - 6};
  TdxBarButton* command = Button(FMenu.Manager, "Command", "Command", ivAlways);
  command->SetCategory(0);
  InjectMouseMove(600, 400);
  Pump();
  HCURSOR over = nullptr;
  {
    cxtest::TIdleScript script({[&] { InjectMouseMove(target.x, target.y); }, [&] { over = GetCursor(); },
                                [] { InjectMouseButton(0, false); }});
    InjectMouseButton(0, true);
    dxBarDragCommand(FMenu.Manager, command);
    EXPECT_TRUE(script.Done());
  }
  EXPECT_EQ(over, Screen().Cursors(crdxBarDragCopy));
  ASSERT_EQ(empty->ItemLinks()->Count(), 1);
  EXPECT_EQ(empty->ItemLinks()->Items(0)->Item(), command);
  EXPECT_FALSE(FMenu.Manager->IsDragging());
}

// In a wrapped floating bar a point past the last link of a shorter line drops behind that link.
TEST_F(DragLinksTest, PastTheEndOfALineTheLinesLastLinkTakesTheDrop) {
  MakeToolsForm();
  const TRect gamma = ToolLink("Gamma")->ItemRect();
  const TRect delta = ToolLink("Delta")->ItemRect();
  FTools->SetFloatLeft(150);
  FTools->SetFloatTop(150);
  FTools->SetFloatClientWidth((gamma.right - gamma.left) + (delta.right - delta.left) + 2);
  FTools->SetDockingStyle(dsNone);
  Pump();
  TdxBarControl* bar = FTools->Control();
  ASSERT_TRUE(bar && bar->DockingStyle() == dsNone);
  const TRect alpha = ToolLink("Alpha")->ItemRect();
  const TRect beta = ToolLink("Beta")->ItemRect();
  const TRect gamma2 = ToolLink("Gamma")->ItemRect();
  ASSERT_EQ(alpha.top, beta.top);
  ASSERT_GT(gamma2.top, beta.top) << "the group moved to the second line";
  RECT client;
  GetClientRect(bar->Handle(), &client);
  ASSERT_LT(beta.right + 2, client.right) << "the first line is the shorter one";
  bool inSeparator = true, vertical = true, before = true;
  TdxBarItemControl* control =
      bar->GetDropTarget(TPoint{beta.right + 1, (beta.top + beta.bottom) / 2}, inSeparator, vertical, before);
  ASSERT_TRUE(control);
  EXPECT_EQ(control->Link()->Caption(), "Beta");
  EXPECT_FALSE(inSeparator);
  EXPECT_FALSE(before);
}

// The mark in each look: inverted over what the look paints (Standard, Enhanced, Office 11),
// behind "Alpha" at Beta's leading edge.
TEST_F(DragLinksTest, TheMarkInEachLook) {
  MakeToolsForm();
  TBarsSheet sheet(240, 30);
  for (TdxBarManagerStyle style : {bmsStandard, bmsEnhanced, bmsOffice11}) {
    FMenu.Manager->SetStyle(style);
    Pump();
    TdxBarControl* bar = FTools->Control();
    ASSERT_TRUE(bar);
    TdxBarDropPlace place;
    place.Control = ToolLink("Alpha")->Control();
    dxBarShowInsertionMark(bar, place);
    RECT w;
    GetWindowRect(bar->Handle(), &w);
    sheet.Snap(TPoint{w.left, w.top});
    dxBarHideInsertionMark();
  }
  sheet.ExpectMatches("dxBarDragMarkLooks");
}

// A drop outside every bar leaves no link selected, whether the link went or (copied with
// Ctrl) stayed; the drag passed over "Delta" on the way, which it selected meanwhile.
TEST_F(DragLinksTest, ADropOutsideEveryBarLeavesNoSelection) {
  for (bool ctrl : {false, true}) {
    SCOPED_TRACE(ctrl ? "with Ctrl" : "moved");
    MakeToolsForm();
    const TPoint from = At(ToolLink("Beta"), 0.5);
    const TPoint over = At(ToolLink("Delta"), 0.5);
    cxtest::TSteps steps;
    if (ctrl) steps.push_back([] { InjectKey(VK_CONTROL, true); });
    steps.push_back([over] { InjectMouseMove(over.x, over.y); });
    steps.push_back([this] {
      ASSERT_TRUE(FMenu.Manager->SelectedItemControl());
      EXPECT_EQ(FMenu.Manager->SelectedItemControl()->Link(), ToolLink("Delta"));
      InjectMouseMove(700, 500);
    });
    Drag(from, TPoint{from.x + 5, from.y}, steps);
    if (ctrl) {
      InjectKey(VK_CONTROL, false);
      Pump();
    }
    EXPECT_EQ(FTools->ItemLinks()->Count(), ctrl ? 4 : 3);
    EXPECT_FALSE(FMenu.Manager->SelectedItemControl());
    EXPECT_FALSE(FTools->Control()->SelectedControl());
    FForms.clear();
    FMenu = {};
  }
}

// A link dragged out of a menu whose window closes on the way (the cursor opens another menu of
// the main menu, which closes the first: one open menu per bar) lands in the new menu; the
// closed menu is freed during the drag and nothing touches it afterwards.
TEST_F(DragLinksTest, ALinkDraggedOutOfAMenuThatClosesOnTheWay) {
  MakeToolsForm();
  TdxBarItemLinks* main = FMenu.MainMenu->ItemLinks();
  ClickAt(At(main->Items(0), 0.5));
  TdxBarSubMenuControl* file = MenuOf(FMenu.File);
  ASSERT_TRUE(file && file->IsShown());
  TdxBarItemLink* exit = nullptr;
  for (int i = 0; i < FMenu.File->ItemLinks()->Count(); ++i)
    if (FMenu.File->ItemLinks()->Items(i)->Item() == FMenu.Exit) exit = FMenu.File->ItemLinks()->Items(i);
  ASSERT_TRUE(exit && exit->Control());
  TcxObjectLinkScope fileAlive(file);
  const TPoint from = At(exit, 0.5);
  const TPoint options = At(main->Items(1), 0.5);
  Drag(from, TPoint{from.x + 5, from.y},
       {[options] { InjectMouseMove(options.x, options.y); },
        [options] { InjectMouseMove(options.x + 1, options.y); },
        [&] {
          TdxBarSubMenuControl* open = MenuOf(FMenu.Options);
          ASSERT_TRUE(open && open->IsShown());
          EXPECT_FALSE(fileAlive.Alive() && file->IsShown()) << "the File menu closed";
          const TPoint p = At(FMenu.Options->ItemLinks()->Items(0), 0.5, 0.8);
          InjectMouseMove(p.x, p.y);
        }});
  Pump();
  EXPECT_FALSE(fileAlive.Alive()) << "the closed menu was freed";
  EXPECT_EQ(Captions(FMenu.Options->ItemLinks()),
            (std::vector<std::string>{"Save &Backups", "&Exit", "Remember &Window Position and Size"}));
  for (int i = 0; i < FMenu.File->ItemLinks()->Count(); ++i)
    EXPECT_NE(FMenu.File->ItemLinks()->Items(i)->Item(), FMenu.Exit);
}

// A drag ended by Esc changes nothing; the control it passed over last, which it selected,
// shows the customizing selection's frame at once, as a fresh paint of the bar shows it.
TEST_F(DragLinksTest, AfterEscTheSelectionShowsItsFrame) {
  MakeToolsForm();
  const TPoint from = At(ToolLink("Alpha"), 0.5);
  const TPoint over = At(ToolLink("Delta"), 0.5);
  Drag(from, TPoint{from.x + 5, from.y}, {[over] { InjectMouseMove(over.x, over.y); }, [] { InjectKey(VK_ESCAPE, true); }},
       true);
  Pump();
  EXPECT_EQ(Captions(FTools->ItemLinks()), (std::vector<std::string>{"Alpha", "Beta", "|Gamma", "Delta"}));
  ASSERT_TRUE(FMenu.Manager->SelectedItemControl());
  EXPECT_EQ(FMenu.Manager->SelectedItemControl()->Link(), ToolLink("Delta"));
  HWND bar = FTools->Control()->Handle();
  const TRect delta = ToolLink("Delta")->ItemRect();
  const TPoint edge = FTools->Control()->ClientToScreen(TPoint{delta.left, (delta.top + delta.bottom) / 2});
  const COLORREF text = GetSysColor(COLOR_WINDOWTEXT);
  EXPECT_EQ(ScreenPixels(TRect{edge.x, edge.y, edge.x + 1, edge.y + 1}),
            (std::vector<uint32_t>{0xFF000000u | uint32_t(GetRValue(text)) << 16 | uint32_t(GetGValue(text)) << 8 | GetBValue(text)}));
  RECT w;
  GetWindowRect(bar, &w);
  const std::vector<uint32_t> shown = ScreenPixels(TRect(w));
  RedrawWindow(bar, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_FRAME | RDW_UPDATENOW);
  Pump();
  EXPECT_EQ(shown, ScreenPixels(TRect(w)));
}

// The manager's link event (user code) frees a link while the drop makes the new one: the
// dragged link itself (nothing is made, nothing freed twice) or the target's (the new link
// stays at the end of the bar).
TEST_F(DragLinksTest, ALinkEventFreeingALinkDuringTheDrop) {
  const struct {
    const char* Name;
    const char* Freed;
    bool Ctrl;
    std::vector<std::string> Result;
  } cases[] = {
      {"the dragged link, moved", "Alpha", false, {"Beta", "|Gamma", "Delta"}},
      {"the dragged link, copied", "Alpha", true, {"Beta", "|Gamma", "Delta"}},
      {"the target's link", "Gamma", false, {"Beta", "Delta", "Alpha"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Name);
    MakeToolsForm();
    struct TFreeing {
      std::function<void()> Free;
      void Added(TdxBarManager*, TdxBarItemLink*) { Free(); }
    } freeing{[this, &c] {
      if (TdxBarItemLink* l = ToolLink(c.Freed)) delete l;
    }};
    FMenu.Manager->OnItemLinkAdd = TdxBarItemLinkEvent(&freeing, &TFreeing::Added);
    const TPoint from = At(ToolLink("Alpha"), 0.5);
    const TPoint to = At(ToolLink("Gamma"), 0.8);
    cxtest::TSteps steps;
    if (c.Ctrl) steps.push_back([] { InjectKey(VK_CONTROL, true); });
    steps.push_back([to] { InjectMouseMove(to.x, to.y); });
    Drag(from, TPoint{from.x + 5, from.y}, steps);
    if (c.Ctrl) {
      InjectKey(VK_CONTROL, false);
      Pump();
    }
    FMenu.Manager->OnItemLinkAdd = {};
    EXPECT_EQ(Captions(FTools->ItemLinks()), c.Result);
    EXPECT_FALSE(FMenu.Manager->IsDragging());
    FForms.clear();
    FMenu = {};
  }
}

// In a toolbar docked at the side the small drag onto itself runs down the bar: 4 pixels down
// gives a separator, 4 up takes it away, 4 sideways change nothing.
TEST_F(DragLinksTest, ASmallDragOntoItselfInAVerticalToolbar) {
  const struct {
    const char* Dragged;
    int Dx, Dy;
    bool BeginGroup;
  } cases[] = {{"Beta", 0, 4, true}, {"Gamma", 0, -4, false}, {"Beta", 4, 0, false}, {"Gamma", -4, 0, true}};
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.Dragged) + " by " + std::to_string(c.Dx) + "," + std::to_string(c.Dy));
    MakeToolsForm();
    FTools->SetDockingStyle(dsLeft);
    Pump();
    ASSERT_TRUE(FTools->Control() && FTools->Control()->IsVertical());
    const TPoint from = At(ToolLink(c.Dragged), 0.5);
    Drag(from, TPoint{from.x + c.Dx, from.y + c.Dy});
    EXPECT_EQ(ToolLink(c.Dragged)->BeginGroup(), c.BeginGroup);
    EXPECT_EQ(FTools->ItemLinks()->Count(), 4);
    FForms.clear();
    FMenu = {};
  }
}
