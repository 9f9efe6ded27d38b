// Bars on their dock sites: values read from a form resource wait for the manager's Loaded,
// bars that may not move or may not float, the rows a point means (the strip between rows
// makes a new one), the catch zone around a site, a client-aligned site working as a top one,
// and a row too short for its bars.

#include <gtest/gtest.h>

#include "platform/classes/Classes.h"
#include "platform/win/Screen.h"
#include "ui/bars/BarsTestUtil.h"
#include "ui/bars/dxBarDockControl.h"

using namespace bartest;

namespace {

class BarSitesTest : public BarsTest {
protected:
  // A toolbar of caption buttons docked on the top site at a row and position.
  TdxBar* Toolbar(const char* ACaption, int ARow, int ADockedLeft, std::initializer_list<const char*> AButtons,
                  bool AOneOnRow = false) {
    TdxBarManager* m = FMenu.Manager;
    TdxBar* bar = m->Bars()->Add();
    bar->SetCaption(ACaption);
    bar->SetDockingStyle(dsTop);
    bar->SetRow(ARow);
    bar->SetOneOnRow(AOneOnRow);
    bar->SetDockedLeft(ADockedLeft);
    for (const char* caption : AButtons)
      bar->ItemLinks()->AddItem(Button(m, caption, caption, ivAlways))->SetUserPaintStyle(psCaption);
    bar->SetVisible(true);
    Pump();
    return bar;
  }
  TdxDockControl* Site(TdxBarDockingStyle AStyle) const { return FMenu.Manager->Bars()->DockControls(AStyle); }
  static TRect ScreenRect(TWinControl* AControl) {
    RECT r;
    GetWindowRect(AControl->Handle(), &r);
    return r;
  }
  // Presses on the bar's grip, moves to a screen point and releases there, the move and the
  // release coming while the press's drag loop waits (or after the press when no loop runs).
  void DragByGrip(TdxBar* ABar, const TPoint& ATo) {
    TdxBarControl* c = ABar->Control();
    const TPoint from = c->ClientToScreen(TPoint{2, c->ClientHeight() / 2});
    FClock.Advance(1000);  // no double click with the press before
    InjectMouseMove(from.x, from.y);
    Pump();
    if (!ABar->CanMove()) {
      InjectMouseButton(0, true);
      Pump();
      InjectMouseMove(ATo.x, ATo.y);
      InjectMouseButton(0, false);
      Pump();
      return;
    }
    cxtest::TIdleScript script({
        [&] { InjectMouseMove(ATo.x, ATo.y); },
        [&] { InjectMouseButton(0, false); },
    });
    InjectMouseButton(0, true);
    Pump();
    Pump();
    EXPECT_TRUE(script.Done());
  }
  // A screen point at a client offset across the rows of a top site (and 40 pixels along).
  TPoint AcrossTop(int AY) const { return Site(dsTop)->ClientToScreen(TPoint{40, AY}); }
};

struct TBarEventRecorder {
  TdxBarManager* Manager = nullptr;
  std::vector<std::string> Events;
  void VisibleChange(TdxBarManager*, TdxBar* ABar) {
    TdxBarControl* c = ABar->Control();
    Events.push_back(std::string(Manager->IsLoading() ? "loading " : "") + "visible " + ABar->Caption() + " " +
                     (c ? std::to_string(int(c->DockingStyle())) : "none"));
  }
  void DockingStyleChange(TdxBarManager*, TdxBar* ABar) {
    Events.push_back(std::string(Manager->IsLoading() ? "loading " : "") + "side " + ABar->Caption() + " " +
                     std::to_string(int(ABar->DockingStyle())));
  }
};

}  // namespace

// ---- Values read from a form resource ----------------------------------------------------------------

TEST_F(BarSitesTest, BarValuesReadFromAFormWaitForLoaded) {
  TForm* form = MakeForm(20, 20, 420, 260);
  form->Show();
  Pump();
  auto* manager = new TdxBarManager(form);
  TBarEventRecorder events;
  events.Manager = manager;
  manager->OnBarVisibleChange = TdxBarEvent(&events, &TBarEventRecorder::VisibleChange);
  manager->OnBarDockingStyleChange = TdxBarEvent(&events, &TBarEventRecorder::DockingStyleChange);
  // Visible comes before the side in this text: read as it comes, the bar would be shown
  // floating first and then moved.
  TextToComponent(
      "object dxBarManager1: TdxBarManager\n"
      "  Bars = <\n"
      "    item\n"
      "      Caption = 'Tools'\n"
      "      Visible = True\n"
      "      DockingStyle = dsBottom\n"
      "      Row = 0\n"
      "    end\n"
      "    item\n"
      "      Caption = 'Hidden'\n"
      "      DockingStyle = dsLeft\n"
      "    end>\n"
      "end\n",
      manager);
  Pump();
  TdxBar* tools = manager->BarByCaption("Tools");
  TdxBar* hidden = manager->BarByCaption("Hidden");
  ASSERT_TRUE(tools && hidden);
  // One showing, after loading, with the window made on its side at once; side changes are not
  // announced while the bars load.
  EXPECT_EQ(events.Events, (std::vector<std::string>{"visible Tools 4"}));
  ASSERT_TRUE(tools->Control());
  EXPECT_EQ(tools->Control()->DockingStyle(), dsBottom);
  EXPECT_EQ(tools->Control()->DockControl(), manager->Bars()->DockControls(dsBottom));
  EXPECT_EQ(hidden->DockingStyle(), dsLeft);
  EXPECT_FALSE(hidden->Control());
  // Read from a form resource once: its bars may be reset.
  EXPECT_TRUE(manager->CanResetBars());
  EXPECT_TRUE(tools->CanReset());
  TdxBar* added = manager->Bars()->Add();
  EXPECT_FALSE(added->CanReset());
}

// ---- Bars that may not move or not float ------------------------------------------------------------

TEST_F(BarSitesTest, NotDockingDecidesWhetherABarMovesAndWhetherItFloats) {
  TdxBarDockingStyles all, floatOnly;
  for (TdxBarDockingStyle s : {dsNone, dsLeft, dsTop, dsRight, dsBottom}) all.Include(s);
  floatOnly.Include(dsNone);
  struct Case {
    const char* What;
    TdxBarDockingStyles NotDocking;
    bool CanMove;
    TdxBarDockingStyle AfterBottom, AfterMiddle;
  };
  const Case cases[] = {
      {"all sides refused: no drag at all", all, false, dsTop, dsTop},
      {"only floating refused: moves between sites, never floats", floatOnly, true, dsBottom, dsBottom},
      {"nothing refused", TdxBarDockingStyles{}, true, dsBottom, dsNone},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.What);
    TForm* form = MakeMenuForm();
    TdxBar* tools = Toolbar("Tools", 1, 0, {"Build", "Check", "Run"}, true);
    tools->SetNotDocking(c.NotDocking);
    ASSERT_TRUE(tools->Control());
    EXPECT_EQ(tools->CanMove(), c.CanMove);
    const TRect before = ScreenRect(tools->Control());
    // Onto the bottom site.
    const TRect zone = Site(dsBottom)->GetCatchZone();
    DragByGrip(tools, TPoint{(zone.left + zone.right) / 2, zone.top + 10});
    ASSERT_TRUE(tools->Control());
    EXPECT_EQ(tools->Control()->DockingStyle(), c.AfterBottom);
    if (!c.CanMove) {
      const TRect after = ScreenRect(tools->Control());
      EXPECT_EQ(after.left, before.left);
      EXPECT_EQ(after.top, before.top);
    }
    // Into the middle of the form, far from every site.
    DragByGrip(tools, form->ClientToScreen(TPoint{200, 110}));
    ASSERT_TRUE(tools->Control());
    EXPECT_EQ(tools->Control()->DockingStyle(), c.AfterMiddle);
    EXPECT_EQ(tools->DockingStyle(), c.AfterMiddle);
    EXPECT_EQ(GetCapture(), nullptr);
    FForms.clear();
    FClock.Advance(1000);
  }
}

// ---- Rows and zones --------------------------------------------------------------------------------------

TEST_F(BarSitesTest, TheStripOfARowMakesANewRowAndTheRestJoins) {
  MakeMenuForm();
  TdxBar* a = Toolbar("A", 1, 0, {"Build", "Check"}, true);
  TdxBar* b = Toolbar("B", 2, 0, {"Run", "Stop"}, true);
  TdxDockControl* top = Site(dsTop);
  ASSERT_EQ(top->RowCount(), 3);
  const TRect row1 = top->GetRowRect(1);
  const int lo = row1.top, extent = top->GetRowsExtent();
  ASSERT_GT(row1.bottom - row1.top, 14);
  struct Case {
    const char* What;
    int Y, Row;
    bool NewRow;
  };
  // A row's band: its first 9 pixels join it, the 5-pixel strip after them makes a new row
  // behind it, the rest joins the row behind it. Past the last row is a new last row.
  const Case cases[] = {
      {"row 1, first zone", lo + 2, 1, false},
      {"row 1, last pixel of the first zone", lo + 8, 1, false},
      {"row 1, strip", lo + 9, 2, true},
      {"row 1, end of the strip", lo + 13, 2, true},
      {"row 1, after the strip", lo + 14, 2, false},
      {"after the last row", extent + 3, 3, true},
  };
  for (const Case& c : cases) {
    bool newRow = false;
    EXPECT_EQ(top->RowAtPoint(AcrossTop(c.Y), newRow), c.Row) << c.What;
    EXPECT_EQ(newRow, c.NewRow) << c.What;
  }
  // Moved onto the strip of A's row, a third bar gets a row of its own between A and B; onto
  // the first zone of A's row, it joins A.
  TdxBar* c = Toolbar("C", 3, 0, {"Deploy"}, true);
  ASSERT_EQ(top->RowCount(), 4);
  FMenu.Manager->Bars()->MoveBarTo(c->Control(), AcrossTop(top->GetRowRect(1).top + 10));
  Pump();
  ASSERT_EQ(top->RowCount(), 4);
  EXPECT_EQ(a->Control()->GetRowIndex(), 1);
  EXPECT_EQ(c->Control()->GetRowIndex(), 2);
  EXPECT_EQ(b->Control()->GetRowIndex(), 3);
  FMenu.Manager->Bars()->MoveBarTo(c->Control(), AcrossTop(top->GetRowRect(1).top + 2));
  Pump();
  ASSERT_EQ(top->RowCount(), 3);
  EXPECT_EQ(c->Control()->GetRowIndex(), 1);
  EXPECT_EQ(a->Control()->GetRowIndex(), 1);
  EXPECT_EQ(b->Control()->GetRowIndex(), 2);
  EXPECT_EQ(c->Control()->Top(), a->Control()->Top());
}

TEST_F(BarSitesTest, TheCatchZoneWidensAlongTheRowsAlwaysAndAcrossOnlyOnHorizontalSites) {
  MakeMenuForm();
  for (TdxBarDockingStyle side : {dsLeft, dsTop, dsRight, dsBottom}) {
    TdxDockControl* site = Site(side);
    const TRect bounds = ScreenRect(site);
    const TRect zone = site->GetCatchZone();
    const bool horizontal = side == dsTop || side == dsBottom;
    EXPECT_EQ(zone.left, bounds.left - 23) << int(side);
    EXPECT_EQ(zone.right, bounds.right + 23) << int(side);
    EXPECT_EQ(zone.top, bounds.top - (horizontal ? 23 : 0)) << int(side);
    EXPECT_EQ(zone.bottom, bounds.bottom + (horizontal ? 23 : 0)) << int(side);
  }
}

TEST_F(BarSitesTest, TheSunkenBorderFramesEverySiteOutsideItsRows) {
  TForm* form = MakeMenuForm();
  TdxDockControl* top = Site(dsTop);
  const int menuHeight = MainMenuWindow()->Height();
  ASSERT_EQ(top->Height(), menuHeight);
  FMenu.Manager->SetSunkenBorder(true);
  Pump();
  // One pixel on every side: the rows keep their client coordinates.
  EXPECT_EQ(top->Height(), menuHeight + 2);
  EXPECT_EQ(top->ClientHeight(), menuHeight);
  EXPECT_EQ(top->ClientWidth(), top->Width() - 2);
  EXPECT_EQ(MainMenuWindow()->Top(), 0);
  EXPECT_EQ(MainMenuWindow()->Left(), 0);
  const TRect site = ScreenRect(top);
  const TRect menu = ScreenRect(MainMenuWindow());
  EXPECT_EQ(menu.top, site.top + 1);
  EXPECT_EQ(menu.left, site.left + 1);
  // Drawn sunken: shadow at the top-left, highlight at the bottom-right.
  UpdateScreen();
  EXPECT_EQ(ScreenPixel(site.left, site.top) & 0xFFFFFFu, ColorToRGB(clBtnShadow) & 0xFFFFFFu);
  EXPECT_EQ(ScreenPixel(site.right - 1, site.bottom - 1) & 0xFFFFFFu, ColorToRGB(clBtnHighlight) & 0xFFFFFFu);
  // The empty bottom site stays without a frame.
  EXPECT_EQ(Site(dsBottom)->Height(), 0);
  // The catch zone lies around the whole window, frame included.
  const TRect zone = top->GetCatchZone();
  EXPECT_EQ(zone.top, site.top - 23);
  EXPECT_EQ(zone.bottom, site.bottom + 23);
  FMenu.Manager->SetSunkenBorder(false);
  Pump();
  EXPECT_EQ(top->Height(), menuHeight);
  EXPECT_EQ(ScreenRect(MainMenuWindow()).top, ScreenRect(top).top);
  // A click on a site leaves the activation where it is.
  EXPECT_EQ(SendMessage(top->Handle(), WM_MOUSEACTIVATE, WPARAM(form->Handle()), MAKELPARAM(HTCLIENT, WM_LBUTTONDOWN)),
            MA_NOACTIVATE);
}

TEST_F(BarSitesTest, ASiteCoveredBySiblingsOfItsParentCatchesNothingThere) {
  TForm* form = MakeMenuForm();
  auto* holder = new TProbe(form);
  holder->SetParent(form);
  holder->SetBounds(20, 80, 300, 100);
  auto* site = new TdxBarDockControl(form);
  site->SetParent(holder);
  site->SetManager(FMenu.Manager);
  auto* cover = new TProbe(form);
  cover->SetParent(form);
  cover->SetBounds(10, 70, 150, 60);
  cover->BringToFront();
  Pump();
  TdxBars* bars = FMenu.Manager->Bars();
  TdxBar* tools = bars->Add();  // free to dock anywhere
  // Over the site's left part the cover lies on top; its right part is free.
  const TPoint covered = site->ClientToScreen(TPoint{40, 0});
  const TPoint free = site->ClientToScreen(TPoint{250, 0});
  struct Case {
    const char* What;
    bool CoverVisible;
    TPoint Point;
    bool Caught;
  };
  for (Case c : {Case{"under the cover", true, covered, false}, Case{"beside the cover", true, free, true},
                 Case{"cover hidden", false, covered, true}}) {
    cover->SetVisible(c.CoverVisible);
    Pump();
    TdxDockControl* found = nullptr;
    const TdxBarDockingStyle side = bars->FindDockSite(tools, c.Point, found);
    EXPECT_EQ(found == site, c.Caught) << c.What;
    if (c.Caught) {
      EXPECT_EQ(side, dsTop) << c.What;
    }
  }
}

TEST_F(BarSitesTest, AClientAlignedSiteWorksAsATopSite) {
  TForm* form = MakeMenuForm();
  auto* site = new TdxBarDockControl(form);
  site->SetParent(form);
  site->SetManager(FMenu.Manager);
  site->SetAlign(alClient);
  Pump();
  EXPECT_EQ(site->DockingStyle(), dsTop);
  EXPECT_TRUE(site->IsHorizontal());
  EXPECT_TRUE(site->IsLeftOrTop());
  TdxBar* tools = FMenu.Manager->Bars()->Add();
  tools->SetCaption("Tools");
  for (const char* caption : {"Build", "Check", "Run"})
    tools->ItemLinks()->AddItem(Button(FMenu.Manager, caption, caption, ivAlways))->SetUserPaintStyle(psCaption);
  tools->SetDockControl(site);
  tools->SetVisible(true);
  Pump();
  EXPECT_EQ(tools->DockingStyle(), dsTop);
  TdxBarControl* c = tools->Control();
  ASSERT_TRUE(c);
  EXPECT_EQ(c->DockingStyle(), dsTop);
  EXPECT_EQ(GetParent(c->Handle()), site->Handle());
  // Laid out as a horizontal row at the site's top-left corner.
  EXPECT_GT(c->Width(), c->Height());
  EXPECT_EQ(c->Left(), 0);
  EXPECT_EQ(c->Top(), 0);
  // The form's own top site stays a top site when aligned to the client.
  TdxDockControl* top = Site(dsTop);
  top->SetAlign(alClient);
  Pump();
  EXPECT_EQ(top->DockingStyle(), dsTop);
  EXPECT_TRUE(top->IsHorizontal());
  ASSERT_TRUE(MainMenuWindow());
  EXPECT_EQ(MainMenuWindow()->DockingStyle(), dsTop);
  EXPECT_EQ(MainMenuWindow()->Top(), 0);
  EXPECT_GT(MainMenuWindow()->Width(), MainMenuWindow()->Height());
}

TEST_F(BarSitesTest, ARowTooShortKeepsTheOrderAndMarksTheCutBars) {
  TForm* form = MakeForm(20, 20, 700, 200);
  MakeMainMenu(form);
  form->Show();
  Pump();
  // A opens the row under the main menu, B and C join it.
  TdxBar* a = Toolbar("A", 1, 0, {"Build", "Check", "Clean"}, true);
  TdxBar* b = Toolbar("B", 1, 250, {"Deploy", "Export", "Filter"});
  TdxBar* c = Toolbar("C", 1, 500, {"Group", "Hide", "Index"});
  TdxBar* bars[] = {a, b, c};
  struct Case {
    int FormWidth;
    bool Cut;
  };
  for (Case k : {Case{700, false}, Case{260, true}, Case{700, false}}) {
    SCOPED_TRACE(k.FormWidth);
    form->SetWidth(k.FormWidth);
    Pump();
    TdxDockControl* top = Site(dsTop);
    ASSERT_EQ(top->RowCount(), 2);
    ASSERT_EQ(top->Rows(1)->ColCount(), 3);
    const int room = top->ClientWidth();
    bool anyCut = false;
    for (int i = 0; i < 3; ++i) {
      TdxBarControl* w = bars[i]->Control();
      ASSERT_TRUE(w);
      // The order stays A, B, C, each after the one before; the first never starts before 0.
      EXPECT_EQ(top->Rows(1)->Cols(i)->BarControl(), w) << i;
      if (i == 0) {
        EXPECT_GE(w->Left(), 0);
      } else {
        EXPECT_GE(w->Left(), bars[i - 1]->Control()->Left() + bars[i - 1]->Control()->Width()) << i;
      }
      EXPECT_LE(w->Left() + w->Width(), room) << i;
      // A cut bar shows its mark.
      EXPECT_EQ(w->HasMark(), w->HasHiddenItems()) << i;
      anyCut = anyCut || w->HasHiddenItems();
    }
    EXPECT_EQ(anyCut, k.Cut);
  }
}

// ---- Floating bars of an inactive form ---------------------------------------------------------------

TEST_F(BarSitesTest, AFloatingBarShownWhileItsFormIsInactiveWaitsForTheForm) {
  TForm* form = MakeMenuForm();
  TForm* other = MakeForm(500, 20, 200, 150);
  other->Show();
  Pump();
  ASSERT_EQ(GetActiveWindow(), other->Handle());
  struct Case {
    bool HideWhenInactive, ShownAtOnce;
  };
  for (Case c : {Case{true, false}, Case{false, true}}) {
    SCOPED_TRACE(c.HideWhenInactive);
    FMenu.Manager->SetHideFloatingBarsWhenInactive(c.HideWhenInactive);
    TdxBar* standard = FMenu.Standard;
    standard->SetNotDocking(TdxBarDockingStyles());
    standard->SetFloatLeft(300);
    standard->SetFloatTop(300);
    standard->SetDockingStyle(dsNone);
    standard->SetVisible(true);
    Pump();
    // The window is made either way, and the other form keeps the activation.
    ASSERT_TRUE(standard->Control());
    EXPECT_EQ(IsWindowVisible(standard->Control()->Handle()) != 0, c.ShownAtOnce);
    EXPECT_EQ(GetActiveWindow(), other->Handle());
    SetActiveWindow(form->Handle());
    Pump();
    EXPECT_TRUE(IsWindowVisible(standard->Control()->Handle()));
    standard->SetVisible(false);
    SetActiveWindow(other->Handle());
    Pump();
  }
}

// ---- A status bar's size grip -------------------------------------------------------------------------

TEST_F(BarSitesTest, AStatusBarHasItsSizeGripOnlyInTheFormsCorner) {
  TForm* form = MakeMenuForm();
  TdxBar* status = FMenu.Manager->Bars()->Add();
  status->SetCaption("Status");
  status->SetBorderStyle(bbsNone);
  status->SetDockingStyle(dsBottom);
  status->SetWholeRow(true);
  status->ItemLinks()->AddItem(Button(FMenu.Manager, "Ready", "Ready", ivAlways))->SetUserPaintStyle(psCaption);
  status->SetVisible(true);
  Pump();
  ASSERT_TRUE(status->Control());
  EXPECT_TRUE(status->IsStatusBar());
  const int grip = FMenu.Manager->PainterClass()->GetSizeGripSize(FMenu.Manager).cx;
  ASSERT_GT(grip, 0);
  struct Step {
    const char* What;
    std::function<void()> Do;
    bool Grip;
  };
  const Step steps[] = {
      {"in the corner", [] {}, true},
      {"maximized", [&] { form->SetWindowState(wsMaximized); }, false},
      {"restored", [&] { form->SetWindowState(wsNormal); }, true},
      // A panel at the right edge holds the corner: the bar ends before it.
      {"a panel beside it",
       [&] {
         auto* panel = new TProbe(form);
         panel->SetParent(form);
         panel->SetBounds(form->ClientWidth() - 40, 0, 40, form->ClientHeight());
         panel->SetAlign(alRight);
         Site(dsBottom)->SetAlign(alNone);
         Site(dsBottom)->SetBounds(0, form->ClientHeight() - Site(dsBottom)->Height(), form->ClientWidth() - 40,
                                   Site(dsBottom)->Height());
       },
       false},
      {"without its grip", [&] { status->SetSizeGrip(false); }, false},
  };
  for (const Step& s : steps) {
    s.Do();
    Pump();
    EXPECT_EQ(status->HasSizeGrip(), s.Grip) << s.What;
    EXPECT_EQ(status->GetNonClientWidth(dsBottom), s.Grip ? grip : 0) << s.What;
  }
  // A bordered bar at the bottom is no status bar.
  status->SetBorderStyle(bbsSingle);
  EXPECT_FALSE(status->IsStatusBar());
}
