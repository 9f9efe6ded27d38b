// The bar manager's model: construction rules, colours and thresholds, the unit's small
// routines, item links with their three lists, accelerators and shortcuts, bars, painters and
// popup-menu links.

#include <gtest/gtest.h>

#include "platform/gdi/GdiScope.h"
#include "platform/gdi/Objects.h"
#include "platform/gdi/Primitives.h"
#include "platform/gdi/Surface.h"
#include "platform/gdi/SysColors.h"
#include "platform/vcl/Graphics.h"
#include "ui/bars/BarsTestUtil.h"
#include "ui/bars/dxBarDockControl.h"
#include "ui/bars/dxBarPopupMenu.h"

using namespace bartest;

namespace {

class BarManagerTest : public BarsTest {
protected:
  TdxBarManager* Manager(TForm* AForm) { return new TdxBarManager(AForm); }
};

}  // namespace

TEST_F(BarManagerTest, ConstructionNeedsAFormWithoutAManager) {
  TForm* form = MakeForm();
  TdxBarManager* first = Manager(form);
  try {
    new TdxBarManager(form);
    FAIL() << "a second manager was made";
  } catch (const Exception& e) {
    EXPECT_EQ(e.Message(), "A Form should contain only a single TdxBarManager");
  }
  EXPECT_EQ(ManagerOfForm(form), first);
  EXPECT_EQ(BarManagerList()->Count(), 1);
  TComponent plain(nullptr);
  try {
    new TdxBarManager(&plain);
    FAIL() << "a manager without a form was made";
  } catch (const Exception& e) {
    EXPECT_EQ(e.Message(), "TdxBarManager should have as its Owner - TForm (TCustomForm)");
  }
  EXPECT_EQ(BarManagerList()->Count(), 1);
}

TEST_F(BarManagerTest, PopupMenusNeedAManager) {
  TForm* form = MakeForm();
  try {
    TdxBarPopupMenu menu(form);
    FAIL() << "a popup menu without a manager was made";
  } catch (const Exception& e) {
    EXPECT_EQ(e.Message(), "There are no TdxBarManagers available");
  }
  TdxBarManager* m = Manager(form);
  auto* menu = new TdxBarPopupMenu(form);
  EXPECT_EQ(menu->BarManager(), m);
  menu->SetBarManager(nullptr);  // ignored on a live menu
  EXPECT_EQ(menu->BarManager(), m);
}

TEST_F(BarManagerTest, DockColourFollowsTheFormWhileAutomatic) {
  TForm* form = MakeForm();
  form->SetColor(clTeal);
  TdxBarManager* m = Manager(form);
  EXPECT_EQ(m->DockColor(), clTeal);
  // Writing the colour ends the automatic one.
  m->SetDockColor(clRed);
  EXPECT_FALSE(m->AutoDockColor());
  EXPECT_EQ(m->DockColor(), clRed);
  m->SetAutoDockColor(true);
  EXPECT_EQ(m->DockColor(), clTeal);
}

TEST_F(BarManagerTest, RecentItemsThresholdFollowsThePercentage) {
  TdxBarManager* m = Manager(MakeForm());
  struct Case { int Percents, Threshold; };
  for (Case c : {Case{95, 20}, Case{100, 0}, Case{0, 1}, Case{50, 2}}) {
    m->SetMostRecentItemsPercents(Byte(c.Percents));
    EXPECT_EQ(m->RecentItemsThreshold(), c.Threshold) << c.Percents;
  }
}

TEST_F(BarManagerTest, StripAmpersandsKeepsDoubledAndTrailingAmpersands) {
  struct Case { const char* In; const char* Out; };
  for (Case c : {Case{"&File", "File"}, Case{"Save &Backups", "Save Backups"}, Case{"R&&D", "R&D"},
                 Case{"End&", "End&"}, Case{"", ""}, Case{"&&&x", "&x"}})
    EXPECT_EQ(StripAmpersands(c.In), c.Out) << c.In;
}

TEST_F(BarManagerTest, DropArrowSizesAndBarFontFloor) {
  EXPECT_EQ(DropArrowSize(TRect{0, 0, 10, 16}, false), 4);
  EXPECT_EQ(DropArrowSize(TRect{0, 0, 10, 7}, false), 3);
  EXPECT_EQ(DropArrowSize(TRect{0, 0, 20, 5}, true), 5);
  TFont font;
  font.SetHeight(-8);
  HFONT handle = nullptr;
  CreateBarFont(&font, handle, true);
  LOGFONT lf{};
  GetObject(handle, sizeof lf, &lf);
  EXPECT_LE(lf.lfHeight, -11);
  DeleteObject(handle);
}

TEST_F(BarManagerTest, TilesCoverNegativeOriginsWithoutAGap) {
  // A 4 x 4 tile, red on its first column; the tile grid is aligned to an origin 5 pixels
  // up-left of the area, so its red columns fall on x = -3, 1, 5, 9 (none left out).
  TBitmap tile(4, 4);
  RECT all{0, 0, 4, 4};
  FillRect(tile.Canvas()->Handle(), &all, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
  TGdiObject<HBRUSH> red(CreateSolidBrush(RGB(255, 0, 0)));
  RECT column{0, 0, 1, 4};
  FillRect(tile.Canvas()->Handle(), &column, red);
  TBitmap target(12, 12);
  HDC dc = target.Canvas()->Handle();
  FillRectOrTile(dc, TRect{0, 0, 12, 12}, TRect{-5, -5, 7, 7}, &tile, clBlack, nullptr);
  Surface* s = GetBitmapSurface(target.Handle());
  for (int x = 0; x < 12; ++x) {
    const bool redColumn = x % 4 == 1;
    EXPECT_EQ(s->GetPixel32(x, 6) & 0xFFFFFF, redColumn ? 0xFF0000u : 0xFFFFFFu) << x;
  }
}

TEST_F(BarManagerTest, RealStyleAndPainterFollowTheLookAndFeel) {
  TdxBarManager* m = Manager(MakeForm());
  m->SetStyle(bmsUseLookAndFeel);
  struct Case { TcxLookAndFeelKind Kind; bool Native; TdxBarManagerStyle Style; };
  for (Case c : {Case{lfUltraFlat, false, bmsFlat}, Case{lfStandard, false, bmsStandard}, Case{lfFlat, false, bmsEnhanced},
                 Case{lfOffice11, false, bmsOffice11}, Case{lfUltraFlat, true, bmsFlat}}) {
    m->LookAndFeel()->SetKind(c.Kind);
    m->LookAndFeel()->SetNativeStyle(c.Native);
    EXPECT_EQ(m->GetRealStyle(), c.Style) << int(c.Kind) << c.Native;
  }
  // Without visual styles the native wish falls back; with them it gives the XP painter.
  m->LookAndFeel()->SetKind(lfUltraFlat);
  m->LookAndFeel()->SetNativeStyle(true);
  EXPECT_EQ(m->PainterClass(), TdxBarItemControlFlatPainter::Instance());
  UseVisualStyles(true);
  m->StyleChanged();
  EXPECT_EQ(m->GetRealStyle(), bmsXP);
  EXPECT_EQ(m->PainterClass(), TdxBarItemControlXPPainter::Instance());
  UseVisualStyles(false);
  m->StyleChanged();
  EXPECT_EQ(m->PainterClass(), TdxBarItemControlFlatPainter::Instance());
  m->SetStyle(bmsEnhanced);
  EXPECT_EQ(m->PainterClass(), TdxBarItemControlEnhancedPainter::Instance());
}

TEST_F(BarManagerTest, PainterMetrics) {
  TdxBarManager* m = Manager(MakeForm());
  m->SetStyle(bmsEnhanced);
  EXPECT_EQ(m->ButtonWidth(), 23);
  EXPECT_EQ(m->ButtonHeight(), 22);
  m->SetLargeIcons(true);
  EXPECT_EQ(m->ButtonWidth(), 39);
  EXPECT_EQ(m->ButtonHeight(), 38);
  m->SetLargeIcons(false);
  EXPECT_EQ(TdxBarItemControlPainter::Instance()->GetArrowWidth(m), 11);
  EXPECT_EQ(TdxBarItemControlFlatPainter::Instance()->GetArrowWidth(m), 10);
  EXPECT_EQ(TdxBarItemControlXPPainter::Instance()->GetArrowWidth(m), 14);
}

// ---- Item links ----------------------------------------------------------------------------------------

TEST_F(BarManagerTest, LinksKeepThreeListsAndPassHiddenSeparatorsOn) {
  TForm* form = MakeForm();
  TAppMenu& m = MakeMainMenu(form);
  TdxBarItemLinks* help = m.Help->ItemLinks();
  // About, Online Manual (group), Forum, Check for Update (never, group), Debug (never, group).
  EXPECT_EQ(help->Count(), 5);
  EXPECT_EQ(help->AvailableItemCount(), 3);
  EXPECT_EQ(help->VisibleItemCount(), 3);
  EXPECT_TRUE(help->Items(1)->EffectiveBeginGroup());
  EXPECT_FALSE(help->Items(2)->EffectiveBeginGroup());
  // A hidden link's separator passes to the next shown one.
  help->Items(1)->SetVisible(false);
  EXPECT_EQ(help->VisibleItemCount(), 2);
  EXPECT_TRUE(help->Items(2)->EffectiveBeginGroup());
  EXPECT_EQ(help->Items(2)->VisibleIndex(), 1);
  // The first shown link has none.
  m.About->SetVisible(ivNever);
  EXPECT_FALSE(help->Items(2)->EffectiveBeginGroup());
  help->Items(2)->SetVisible(false);
  EXPECT_EQ(help->VisibleItemCount(), 0);
  EXPECT_EQ(help->Items(2)->VisibleIndex(), -1);
}

TEST_F(BarManagerTest, RecentSplitFromUseCounts) {
  TForm* form = MakeForm();
  TAppMenu& m = MakeMainMenu(form);
  TdxBarItemLinks* help = m.Help->ItemLinks();
  m.CheckForUpdate->SetVisible(ivAlways);
  // Use counts 20 and 40: the threshold is 20 + 5 % of 20 = 21; the recent order puts the
  // links above it first.
  help->Items(0)->SetUseCount(20);
  help->Items(1)->SetUseCount(40);
  help->Items(2)->SetUseCount(20);
  help->Items(3)->SetUseCount(40);
  help->Items(3)->MoveInRecentOrder(0);
  help->Items(1)->MoveInRecentOrder(0);
  EXPECT_EQ(help->CalcRecentItemCount(), 2);
  for (int i = 0; i < 4; ++i) help->Items(i)->SetUseCount(40);
  EXPECT_EQ(help->CalcRecentItemCount(), -1);
}

TEST_F(BarManagerTest, AcceleratorsOfCaptions) {
  struct Case { const char* Caption; char32_t Accel; bool Upper; };
  for (Case c : {Case{"&File", U'f', true}, Case{"Save &backups", U'b', false}, Case{"R&&D", 0, false},
                 Case{"End&", 0, false}, Case{"&1 Recent", U'1', false}, Case{"A&&B&c", U'c', false}}) {
    bool upper = false;
    EXPECT_EQ(TdxBarItemLink::CaptionAccel(c.Caption, &upper), c.Accel) << c.Caption;
    if (c.Accel) {
      EXPECT_EQ(upper, c.Upper) << c.Caption;
    }
  }
}

TEST_F(BarManagerTest, ShortcutsSkipUnavailableAndDisabledItemsAndEnterSubMenus) {
  TForm* form = MakeForm();
  TAppMenu& m = MakeMainMenu(form);
  form->Show();
  Pump();
  // The never-shown items keep their shortcuts from running.
  EXPECT_FALSE(m.MainMenu->FindShortCut(scCtrl | 'N'));
  m.NewProject->SetVisible(ivAlways);
  m.NewProject->SetEnabled(false);
  EXPECT_FALSE(m.MainMenu->FindShortCut(scCtrl | 'N'));
  m.NewProject->SetEnabled(true);
  EXPECT_TRUE(m.MainMenu->FindShortCut(scCtrl | 'N'));
  EXPECT_EQ(m.Clicks, std::vector<std::string>{"miFileNewProject"});
  EXPECT_FALSE(m.MainMenu->FindShortCut(0));
}

TEST_F(BarManagerTest, AcceleratorsAndShortcutsFollowLaterChanges) {
  TForm* form = MakeForm();
  TAppMenu& m = MakeMainMenu(form);
  form->Show();
  Pump();
  TdxBarItemLinks* help = m.Help->ItemLinks();
  TdxBarItemLink *about = help->Items(0), *forum = help->Items(2);
  const TShiftState none;
  // Each change comes after a question, so that a kept answer would show.
  EXPECT_EQ(help->FindAccel('A', none, nullptr), about);
  m.About->SetCaption("Abou&t");
  EXPECT_EQ(help->FindAccel('A', none, nullptr), nullptr);
  EXPECT_EQ(help->FindAccel('T', none, nullptr), about);
  forum->SetUserCaption("&Talk");
  EXPECT_EQ(help->FindAccel('T', none, about), forum);
  EXPECT_EQ(help->FindAccel('T', none, forum), about);
  forum->SetVisible(false);
  EXPECT_EQ(help->FindAccel('T', none, about), about);
  forum->SetVisible(true);
  forum->SetUserDefine(TdxBarUserDefines{});
  EXPECT_EQ(help->FindAccel('T', none, about), about);
  // An upper-case accelerator takes the key with or without Shift; a digit only without.
  m.Forum->SetCaption("Forum &2");
  TShiftState shift;
  shift.Include(ssShift);
  EXPECT_EQ(help->FindAccel('2', none, nullptr), forum);
  EXPECT_EQ(help->FindAccel('2', shift, nullptr), nullptr);
  EXPECT_EQ(help->FindAccel('T', shift, nullptr), nullptr);
  m.About->SetCaption("&About");
  EXPECT_EQ(help->FindAccel('A', shift, nullptr), about);

  EXPECT_FALSE(m.MainMenu->FindShortCut(scCtrl | 'M'));
  m.OnlineManual->SetShortCut(scCtrl | 'M');
  EXPECT_TRUE(m.MainMenu->FindShortCut(scCtrl | 'M'));
  m.OnlineManual->SetShortCut(0);
  EXPECT_FALSE(m.MainMenu->FindShortCut(scCtrl | 'M'));
  // A drop-down button searches its menu once it drops down and has one.
  auto* menu = new TdxBarPopupMenu(form);
  auto* tool = Button(m.Manager, "miTool", "&Tool", ivAlways, scCtrl | 'K');
  tool->OnClick = TNotifyEvent(&m, &TAppMenu::Clicked);
  menu->ItemLinks()->AddItem(tool);
  auto* drop = Button(m.Manager, "miDrop", "&Drop", ivAlways);
  m.Options->ItemLinks()->AddItem(drop);
  EXPECT_FALSE(m.MainMenu->FindShortCut(scCtrl | 'K'));
  drop->SetDropDownMenu(menu);
  EXPECT_FALSE(m.MainMenu->FindShortCut(scCtrl | 'K'));
  drop->SetButtonStyle(bsDropDown);
  EXPECT_TRUE(m.MainMenu->FindShortCut(scCtrl | 'K'));
  EXPECT_EQ(m.Clicks, (std::vector<std::string>{"miOnlineManual", "miTool"}));
}

TEST_F(BarManagerTest, TheRecentSplitFollowsUsesOrderAndPercentage) {
  TForm* form = MakeForm();
  TAppMenu& m = MakeMainMenu(form);
  TdxBarSubItem* more = Sub(m.Manager, "miMore", "&More");
  for (const char* name : {"miA", "miB", "miC"}) Link(more->ItemLinks(), Button(m.Manager, name, name, ivAlways));
  TdxBarItemLinks* links = more->ItemLinks();
  TdxBarItemLink *a = links->Items(0), *c = links->Items(2);
  // Each link joined the front of the recent order with the initial use count: C, B, A.
  EXPECT_EQ(links->CalcRecentItemCount(), -1);
  // Each step comes after a question, so that a kept answer would show. C used 20 times: the
  // threshold is 21 and only C (first in the order) reaches it.
  for (int i = 0; i < 20; ++i) c->RegisterUse(true);
  EXPECT_EQ(links->CalcRecentItemCount(), 1);
  a->RegisterUse(true);  // A, C, B
  EXPECT_EQ(links->CalcRecentItemCount(), 2);
  a->MoveInRecentOrder(2);  // C, B, A: the last position reaches the threshold
  EXPECT_EQ(links->CalcRecentItemCount(), -1);
  m.Manager->SetMostRecentItemsPercents(50);  // threshold 30
  EXPECT_EQ(links->CalcRecentItemCount(), 1);
  a->SetUseCount(40);
  EXPECT_EQ(links->CalcRecentItemCount(), -1);
  // A hidden (already last in the order): only C and B count, and B stays below 30.
  a->SetVisible(false);
  EXPECT_EQ(links->CalcRecentItemCount(), 1);
}

TEST_F(BarManagerTest, UsesPropagateAndRecursiveSubItemsAreRefused) {
  TForm* form = MakeForm();
  TAppMenu& m = MakeMainMenu(form);
  form->Show();
  Pump();
  TdxBarItemLink* exit = m.File->ItemLinks()->Items(3);
  TdxBarItemLink* file = m.MainMenu->ItemLinks()->Items(0);
  Key('F', {VK_MENU});
  ASSERT_TRUE(MenuOf(m.File));
  const int exitBefore = exit->UseCount(), fileBefore = file->UseCount();
  exit->RegisterUse(true);
  EXPECT_EQ(exit->UseCount(), exitBefore + 1);
  EXPECT_EQ(exit->RecentIndex(), 0);
  // The use passes up to the link whose menu holds it.
  EXPECT_EQ(file->UseCount(), fileBefore + 1);
  Key(VK_ESCAPE);
  Key(VK_ESCAPE);
  try {
    m.Debug->ItemLinks()->AddItem(m.Help);
    FAIL() << "a sub-item took a menu that holds it";
  } catch (const Exception& e) {
    EXPECT_EQ(e.Message(), "You cannot create recursive subitems");
  }
}

// ---- Bars ---------------------------------------------------------------------------------------------

TEST_F(BarManagerTest, MainMenuMovesAndCaptionsStayUnique) {
  TForm* form = MakeForm();
  TAppMenu& m = MakeMainMenu(form);
  EXPECT_EQ(m.Manager->MainMenuBar(), m.MainMenu);
  EXPECT_TRUE(m.MainMenu->WholeRow());
  EXPECT_TRUE(m.MainMenu->MultiLine());
  m.MainMenu->SetMultiLine(false);  // the main menu keeps wrapping
  EXPECT_TRUE(m.MainMenu->MultiLine());
  m.Standard->SetIsMainMenu(true);
  EXPECT_FALSE(m.MainMenu->IsMainMenu());
  EXPECT_EQ(m.Manager->MainMenuBar(), m.Standard);
  m.Standard->SetCaption("MainMenu");
  EXPECT_EQ(m.Standard->Caption(), "Standard");
  EXPECT_FALSE(m.MainMenu->CanMove());
  TdxBarDockingStyles floatOnly;
  floatOnly.Include(dsNone);
  m.Standard->SetNotDocking(floatOnly);
  EXPECT_TRUE(m.Standard->CanMove());
  EXPECT_EQ(MakeUniqueBarName(m.Manager, "MainMenu"), "MainMenu1");
}

TEST_F(BarManagerTest, DockedBarsFillTheirRowAndHiddenBarsHaveNoWindow) {
  TForm* form = MakeForm();
  TAppMenu& m = MakeMainMenu(form);
  form->Show();
  Pump();
  TdxDockControl* top = m.Manager->Bars()->DockControls(dsTop);
  ASSERT_TRUE(top);
  EXPECT_EQ(top->RowCount(), 1);
  EXPECT_EQ(top->Height(), m.MainMenu->Control()->Height());
  m.MainMenu->SetVisible(false);
  EXPECT_FALSE(m.MainMenu->Control());
  EXPECT_EQ(top->RowCount(), 0);
  EXPECT_EQ(top->Height(), 0);
  m.MainMenu->SetVisible(true);
  ASSERT_TRUE(m.MainMenu->Control());
  EXPECT_EQ(top->RowCount(), 1);
}

// ---- Popup-menu links ----------------------------------------------------------------------------------

TEST_F(BarManagerTest, PopupMenuLinksServeChildrenAndOnActionCanRefuse) {
  TForm* form = MakeForm();
  TAppMenu& m = MakeMainMenu(form);
  auto* panel = new TProbe(form);
  panel->SetParent(form);
  panel->SetBounds(20, 60, 200, 120);
  auto* inner = new TProbe(form);
  inner->SetParent(panel);
  inner->SetBounds(10, 10, 80, 30);
  auto* menu = new TdxBarPopupMenu(form);
  menu->ItemLinks()->AddItem(m.About);
  TdxBarPopupMenuLink* link = m.Manager->PopupMenuLinks()->Add();
  link->SetControl(panel);
  link->SetPopupMenu(menu);
  form->Show();
  Pump();
  struct TRefuse {
    int Calls = 0;
    bool Allow = true;
    void Action(TdxBarPopupMenuLink*, int&, int&, bool, bool& AAllow) {
      ++Calls;
      AAllow = Allow;
    }
  } refuse;
  link->OnAction = TdxBarPopupMenuLinkActionEvent(&refuse, &TRefuse::Action);
  // Refused: no menu and no shortcut.
  refuse.Allow = false;
  m.About->SetShortCut(scCtrl | 'A');
  EXPECT_FALSE(m.Manager->PopupMenuLinks()->LinkForShortCut(inner, scCtrl | 'A'));
  EXPECT_EQ(refuse.Calls, 1);
  refuse.Allow = true;
  EXPECT_TRUE(m.Manager->PopupMenuLinks()->LinkForShortCut(inner, scCtrl | 'A'));
  EXPECT_EQ(m.Clicks, std::vector<std::string>{"miHelpAbout"});
  link->SetProcessChildren(false);
  EXPECT_FALSE(m.Manager->PopupMenuLinks()->LinkForShortCut(inner, scCtrl | 'A'));
}

TEST_F(BarManagerTest, FlatColoursFollowTheColourScheme) {
  MakeMenuForm();
  TdxBarManager* M = FMenu.Manager;
  // A manager built in code was never read from a form resource: it cannot reset its bars.
  EXPECT_FALSE(M->CanResetBars());
  struct {
    COLORREF Face, Shadow, FlatFace, FlatBorder;
  } schemes[] = {
      {RGB(212, 208, 200), RGB(128, 128, 128), RGB(218, 215, 208), RGB(102, 102, 102)},
      {RGB(236, 233, 216), RGB(172, 168, 153), RGB(239, 236, 222), RGB(137, 134, 122)},
  };
  const INT indexes[] = {COLOR_BTNFACE, COLOR_BTNSHADOW};
  const COLORREF saved[] = {GetSysColor(COLOR_BTNFACE), GetSysColor(COLOR_BTNSHADOW)};
  for (const auto& s : schemes) {
    const COLORREF colours[] = {s.Face, s.Shadow};
    SetSysColors(2, indexes, colours);
    // The face moves 16 % of the way to white, the border is the shadow at 8/10.
    EXPECT_EQ(ColorToRGB(M->FlatFaceColor()), s.FlatFace);
    EXPECT_EQ(ColorToRGB(M->FlatBorderColor()), s.FlatBorder);
    // The brushes follow the change.
    SendMessage(FMenu.Manager->OwnerForm()->Handle(), WM_SYSCOLORCHANGE, 0, 0);
    Pump();
    LOGBRUSH face{};
    GetObject(M->FlatFaceBrush(), sizeof face, &face);
    EXPECT_EQ(face.lbColor, s.FlatFace);
  }
  SetSysColors(2, indexes, saved);
}
