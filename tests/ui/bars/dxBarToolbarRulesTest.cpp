// Rules of a toolbar window: ShowMark decides the mark whatever offers it; a press beside the
// items ends menu mode; a press on a floating bar activates its form; leaving menu mode lights
// the item under the cursor again and gives the focus back only to a window still shown in the
// active form; a bar alone in its row comes back alone; the menu bar of a form behind others
// lights nothing, and a click on it brings the form forward; a status bar keeps its top border
// and its size grip, which sizes the form; a bar with its own font sizes its items by it.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ui/bars/BarsTestUtil.h"
#include "ui/bars/dxBarDockControl.h"

using namespace bartest;

namespace {

class ToolbarRulesTest : public BarsTest {
protected:
  TdxBar* AddBar(const char* ACaption, TdxBarDockingStyle ASide, std::initializer_list<const char*> AButtons) {
    TdxBar* bar = FMenu.Manager->Bars()->Add();
    bar->SetCaption(ACaption);
    for (const char* caption : AButtons)
      bar->ItemLinks()->AddItem(Button(FMenu.Manager, caption, caption, ivAlways))->SetUserPaintStyle(psCaption);
    bar->SetDockingStyle(ASide);
    return bar;
  }
  TProbe* FocusedProbe(TForm* AForm) {
    auto* probe = new TProbe(AForm);
    probe->SetParent(AForm);
    probe->SetBounds(20, 80, 60, 20);
    Pump();
    probe->SetFocus();
    Pump();
    return probe;
  }
  static TPoint ScreenCentre(TdxBarControl* ABar, const TRect& R) {
    return ABar->ClientToScreen(TPoint{(R.left + R.right) / 2, (R.top + R.bottom) / 2});
  }
};

}  // namespace

TEST_F(ToolbarRulesTest, ShowMarkOffLeavesNoMarkEvenWhereQuickCustomizingIsOffered) {
  MakeMenuForm();
  TdxBar* tools = AddBar("Tools", dsTop, {"Build", "Check"});
  tools->SetVisible(true);
  Pump();
  TdxBarControl* bar = tools->Control();
  ASSERT_TRUE(bar);
  ASSERT_TRUE(FMenu.Manager->PainterClass()->AllowsQuickCustomizing());
  const struct {
    bool ShowMark, CanCustomize, Mark;
  } cases[] = {{true, true, true}, {true, false, false}, {false, true, false}, {false, false, false}};
  for (const auto& c : cases) {
    FMenu.Manager->SetCanCustomize(c.CanCustomize);
    tools->SetShowMark(c.ShowMark);
    Pump();
    const std::string what = std::string("ShowMark ") + (c.ShowMark ? "on" : "off") + ", customizing " +
                             (c.CanCustomize ? "allowed" : "refused");
    EXPECT_EQ(bar->HasMark(), c.Mark) << what;
    const TRect mark = bar->GetMarkRect();
    EXPECT_EQ(mark.right > mark.left, c.Mark) << what;
    // Without a mark the bar keeps no room for it at its end.
    EXPECT_EQ(bar->GetSingleLineWidth(dsTop) - bar->GetSingleLineWidth(dsNone), c.Mark ? 11 : 0) << what;
  }
}

TEST_F(ToolbarRulesTest, APressBesideTheItemsEndsMenuMode) {
  MakeMenuForm();
  TdxBarControl* bar = MainMenuWindow();
  ASSERT_TRUE(bar);
  FMenu.Help->SetEnabled(false);
  Pump();
  const TRect help = FMenu.MainMenu->ItemLinks()->VisibleItems(2)->ItemRect();
  const struct {
    const char* Where;
    TPoint P;
    bool OpenFile;
  } cases[] = {
      {"empty space", {bar->ClientWidth() - 20, bar->ClientHeight() / 2}, false},
      {"empty space with File open", {bar->ClientWidth() - 20, bar->ClientHeight() / 2}, true},
      {"a disabled item", {(help.left + help.right) / 2, (help.top + help.bottom) / 2}, false},
  };
  for (const auto& c : cases) {
    Key(VK_MENU);
    if (c.OpenFile) Key(VK_DOWN);
    ASSERT_TRUE(bar->IsActive()) << c.Where;
    ASSERT_EQ(MenuOf(FMenu.File) != nullptr, c.OpenFile) << c.Where;
    ClickAt(bar->ClientToScreen(c.P));
    EXPECT_FALSE(bar->IsActive()) << c.Where;
    EXPECT_EQ(ActiveBarControl(), nullptr) << c.Where;
    EXPECT_EQ(MenuOf(FMenu.File), nullptr) << c.Where;
  }
}

TEST_F(ToolbarRulesTest, APressOnAFloatingBarActivatesItsForm) {
  TForm* form = MakeMenuForm();
  FMenu.Manager->SetHideFloatingBarsWhenInactive(false);
  TdxBar* tools = AddBar("Tools", dsNone, {"Build", "Check"});
  tools->SetFloatLeft(form->Left() + 60);
  tools->SetFloatTop(form->Top() + 90);
  tools->SetVisible(true);
  Pump();
  TForm* other = MakeForm(600, 500, 200, 150);
  other->Show();
  Pump();
  TdxBarControl* bar = tools->Control();
  ASSERT_TRUE(bar);
  const TRect caption = bar->GetCaptionClientRect();
  const struct {
    const char* Where;
    TPoint P;
  } cases[] = {
      {"caption", bar->ClientToScreen(TPoint{caption.left + 5, (caption.top + caption.bottom) / 2})},
      {"item", Centre(tools->ItemLinks()->VisibleItems(0))},
  };
  for (const auto& c : cases) {
    SetActiveWindow(other->Handle());
    Pump();
    ASSERT_EQ(GetActiveWindow(), other->Handle()) << c.Where;
    ClickAt(c.P);
    EXPECT_EQ(GetActiveWindow(), form->Handle()) << c.Where;
  }
}

TEST_F(ToolbarRulesTest, LeavingMenuModeLightsTheItemUnderTheCursor) {
  MakeMenuForm();
  TdxBarControl* bar = MainMenuWindow();
  MoveTo(Centre(FMenu.MainMenu->ItemLinks()->VisibleItems(1)));
  ASSERT_EQ(Selected(bar), "&Options");
  Key(VK_MENU);
  ASSERT_EQ(Selected(bar), "&File");
  Key(VK_MENU);
  EXPECT_FALSE(bar->IsActive());
  EXPECT_EQ(Selected(bar), "&Options");
}

TEST_F(ToolbarRulesTest, TheFocusGoesBackOnlyToAWindowStillShown) {
  TForm* form = MakeMenuForm();
  TProbe* probe = FocusedProbe(form);
  TProbe* other = FocusedProbe(form);
  probe->SetFocus();
  Pump();
  ASSERT_EQ(GetFocus(), probe->Handle());
  Key(VK_MENU);
  ASSERT_TRUE(MainMenuWindow()->IsActive());
  // The window that had the focus is hidden while the menu is open.
  probe->SetVisible(false);
  Pump();
  Key(VK_MENU);
  EXPECT_EQ(ActiveBarControl(), nullptr);
  EXPECT_NE(GetFocus(), probe->Handle());
  (void)other;
}

TEST_F(ToolbarRulesTest, ABarAloneInItsRowComesBackAlone) {
  MakeMenuForm();
  // Rows at the bottom: [A, B], [C]; A goes, so B is alone in its row.
  TdxBar* a = AddBar("A", dsBottom, {"A1"});
  TdxBar* b = AddBar("B", dsBottom, {"B1"});
  TdxBar* c = AddBar("C", dsBottom, {"C1"});
  a->SetOneOnRow(true);
  c->SetRow(1);
  c->SetOneOnRow(true);
  for (TdxBar* bar : {a, b, c}) {
    bar->SetVisible(true);
    Pump();
  }
  TdxDockControl* site = FMenu.Manager->Bars()->DockControls(dsBottom);
  ASSERT_EQ(site->RowCount(), 2);
  ASSERT_EQ(b->Control()->GetRowIndex(), 0);
  a->SetVisible(false);
  Pump();
  ASSERT_EQ(site->RowCount(), 2);
  // Hidden and shown again, B takes its own row before C's, not C's row.
  b->SetVisible(false);
  Pump();
  ASSERT_EQ(site->RowCount(), 1);
  b->SetVisible(true);
  Pump();
  EXPECT_EQ(site->RowCount(), 2);
  EXPECT_EQ(b->Control()->GetRowIndex(), 0);
  EXPECT_EQ(c->Control()->GetRowIndex(), 1);
  // And the reverse: sharing a row again, it comes back into that row.
  a->SetRow(0);
  a->SetOneOnRow(false);
  a->SetVisible(true);
  Pump();
  ASSERT_EQ(a->Control()->GetRowIndex(), 0);
  ASSERT_EQ(site->RowCount(), 2);
  b->SetVisible(false);
  Pump();
  b->SetVisible(true);
  Pump();
  EXPECT_EQ(site->RowCount(), 2);
  EXPECT_EQ(b->Control()->GetRowIndex(), 0);
}

TEST_F(ToolbarRulesTest, TheMenuBarOfAFormBehindLightsNothingAndAClickBringsTheFormForward) {
  TForm* form = MakeMenuForm();
  TForm* other = MakeForm(500, 400, 200, 150);
  other->Show();
  Pump();
  SetActiveWindow(other->Handle());
  Pump();
  TdxBarControl* bar = MainMenuWindow();
  const TPoint options = Centre(FMenu.MainMenu->ItemLinks()->VisibleItems(1));
  MoveTo(options);
  EXPECT_EQ(Selected(bar), "");
  ClickAt(Centre(FMenu.MainMenu->ItemLinks()->VisibleItems(0)));
  EXPECT_EQ(GetActiveWindow(), form->Handle());
  EXPECT_TRUE(MenuOf(FMenu.File));
  Key(VK_ESCAPE);
  Key(VK_ESCAPE);
  ASSERT_EQ(ActiveBarControl(), nullptr);
  // The focus the other form had stays out of this one's menu mode: the form stays active.
  EXPECT_EQ(GetActiveWindow(), form->Handle());
  // The form active: the bar follows the cursor again.
  MoveTo(TPoint{options.x + 1, options.y});
  EXPECT_EQ(Selected(bar), "&Options");
}

TEST_F(ToolbarRulesTest, AStatusBarKeepsItsTopBorderAndItsSizeGripSizesTheForm) {
  TForm* form = MakeMenuForm();
  TdxBar* status = AddBar("Status", dsBottom, {"Ready"});
  status->SetBorderStyle(bbsNone);
  status->SetWholeRow(true);
  TdxBarItemLink* ready = status->ItemLinks()->VisibleItems(0);
  ready->Item()->SetAlign(iaClient);
  status->SetVisible(true);
  Pump();
  TdxBarControl* bar = status->Control();
  ASSERT_TRUE(bar && status->HasSizeGrip());
  const TdxBarItemControlPainter* painter = FMenu.Manager->PainterClass();
  const TSize grip = painter->GetSizeGripSize(FMenu.Manager);
  const int inset = painter->GetStatusBarTopInset();
  // The stretched item fills the bar up to the grip and below the top border.
  const TRect r = ready->ItemRect();
  EXPECT_EQ(r.right, bar->ClientWidth() - grip.cx);
  EXPECT_GE(r.top, inset);
  // The grip's lines are drawn in the bar's bottom-right corner.
  UpdateWindow(bar->Handle());
  const TPoint corner = bar->ClientToScreen(TPoint{bar->ClientWidth() - grip.cx, bar->ClientHeight() - grip.cy});
  const std::vector<uint32_t> pixels = ScreenPixels(TRect{corner.x, corner.y, corner.x + grip.cx, corner.y + grip.cy});
  const uint32_t shadow = 0xFF000000u | (ColorToRGB(clBtnShadow) & 0xFFFFFFu);
  EXPECT_NE(std::find(pixels.begin(), pixels.end(), shadow), pixels.end());
  // A drag from the grip sizes the form from its bottom-right corner.
  RECT before;
  GetWindowRect(form->Handle(), &before);
  const TPoint from{corner.x + grip.cx / 2, corner.y + grip.cy / 2};
  InjectMouseMove(from.x, from.y);
  Pump();
  InjectMouseButton(0, true);
  InjectMouseMove(from.x + 30, from.y + 20);
  InjectMouseButton(0, false);
  Pump();
  RECT after;
  GetWindowRect(form->Handle(), &after);
  EXPECT_EQ(after.left, before.left);
  EXPECT_EQ(after.top, before.top);
  EXPECT_EQ(after.right - before.right, 30);
  EXPECT_EQ(after.bottom - before.bottom, 20);
  EXPECT_EQ(GetCapture(), nullptr);
}

TEST_F(ToolbarRulesTest, ABarWithItsOwnFontSizesItsItemsByIt) {
  MakeMenuForm();
  TdxBar* plain = AddBar("Plain", dsTop, {"Build"});
  // The same button on both bars.
  TdxBar* own = AddBar("Own", dsBottom, {});
  own->ItemLinks()->AddItem(plain->ItemLinks()->VisibleItems(0)->Item())->SetUserPaintStyle(psCaption);
  own->Font()->SetSize(FMenu.Manager->Font()->Size() * 2);
  ASSERT_TRUE(own->UseOwnFont());
  for (TdxBar* bar : {plain, own}) bar->SetVisible(true);
  Pump();
  const TRect p = plain->ItemLinks()->VisibleItems(0)->ItemRect(), o = own->ItemLinks()->VisibleItems(0)->ItemRect();
  ASSERT_EQ(own->ItemLinks()->VisibleItems(0)->Caption(), "Build");
  EXPECT_GT(o.right - o.left, p.right - p.left);
  EXPECT_GT(o.bottom - o.top, p.bottom - p.top);
  // Back to the manager's font: the same size as the other bar's.
  own->SetUseOwnFont(false);
  Pump();
  const TRect back = own->ItemLinks()->VisibleItems(0)->ItemRect();
  EXPECT_EQ(back.right - back.left, p.right - p.left);
  EXPECT_EQ(back.bottom - back.top, p.bottom - p.top);
}
