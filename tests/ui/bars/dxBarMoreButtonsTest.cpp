// The "More Buttons" mark of a docked toolbar too short for its buttons: where it lies and
// what a point there hits, its hot state with the hint, its drop-down of the hidden buttons,
// and how the drop-down closes (a pick, the mark again, Esc). Reference images show the mark
// normal, hot and open, flat and with visual styles.

#include <gtest/gtest.h>

#include "platform/win/MMSystem.h"
#include "ui/bars/BarsTestUtil.h"
#include "ui/bars/dxBarDockControl.h"
#include "ui/bars/dxBarHints.h"

using namespace bartest;

namespace {

class MoreButtonsTest : public BarsTest {
protected:
  // A toolbar of eight caption buttons on its own row under the main menu, on a form of
  // AWidth.
  TForm* MakeToolbarForm(int AWidth) {
    TForm* form = MakeForm(20, 20, AWidth, 200);
    MakeMainMenu(form);
    FTools = FMenu.Manager->Bars()->Add();
    FTools->SetCaption("Tools");
    FTools->SetDockingStyle(dsTop);
    FTools->SetRow(1);
    FTools->SetOneOnRow(true);
    TNotifyEvent click(&FMenu, &TAppMenu::Clicked);
    for (const char* caption : {"Build", "Check", "Clean", "Deploy", "Export", "Filter", "Group", "Hide"}) {
      TdxBarButton* b = Button(FMenu.Manager, caption, caption, ivAlways);
      b->OnClick = click;
      FTools->ItemLinks()->AddItem(b)->SetUserPaintStyle(psCaption);
    }
    form->Show();
    Pump();
    FTools->SetVisible(true);
    Pump();
    return form;
  }
  TdxBarControl* Tools() const { return FTools->Control(); }
  TPoint MarkCentre() const {
    const TRect r = Tools()->GetMarkScreenRect();
    return TPoint{(r.left + r.right) / 2, (r.top + r.bottom) / 2};
  }
  // The captions of the links without a place on the toolbar.
  std::vector<std::string> HiddenCaptions() const {
    std::vector<std::string> result;
    TdxBarItemLinks* links = FTools->ItemLinks();
    for (int i = 0; i < links->VisibleItemCount(); ++i) {
      const TRect r = links->VisibleItems(i)->ItemRect();
      if (r.right <= r.left) result.push_back(links->VisibleItems(i)->Caption());
    }
    return result;
  }
  static std::vector<std::string> Captions(TdxBarItemLinks* ALinks) {
    std::vector<std::string> result;
    for (int i = 0; i < ALinks->VisibleItemCount(); ++i) result.push_back(ALinks->VisibleItems(i)->Caption());
    return result;
  }
  // Normal, hot, and open with the second hidden button selected.
  // Each picture is the screen from the toolbar's top-left corner.
  void SnapMarkStates(const std::string& AName) {
    TBarsSheet sheet(Tools()->Width() + 4, 150);
    const TPoint origin = Tools()->ClientToScreen(TPoint{0, 0});
    sheet.Snap(origin);
    MoveTo(MarkCentre());
    sheet.Snap(origin);
    ClickAt(MarkCentre());
    ASSERT_TRUE(Tools()->QuickControl());
    Key(VK_DOWN);
    Key(VK_DOWN);
    sheet.Snap(origin);
    sheet.ExpectMatches(AName);
  }
  TdxBar* FTools = nullptr;
};

}  // namespace

TEST_F(MoreButtonsTest, ATruncatedBarShowsTheMarkAtItsEndAndItsItemsStopBeforeIt) {
  struct {
    int FormWidth;
    bool Truncated;
  } cases[] = {{700, false}, {220, true}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.FormWidth);
    MakeToolbarForm(c.FormWidth);
    TdxBarControl* bar = Tools();
    ASSERT_TRUE(bar);
    // A child of the top dock site, under the main menu.
    EXPECT_EQ(GetParent(bar->Handle()), FMenu.Manager->Bars()->DockControls(dsTop)->Handle());
    EXPECT_EQ(bar->Top(), MainMenuWindow()->Top() + MainMenuWindow()->Height());
    EXPECT_EQ(bar->HasHiddenItems(), c.Truncated);
    EXPECT_EQ(bar->HasMark(), c.Truncated);
    EXPECT_EQ(HiddenCaptions().empty(), !c.Truncated);
    const TRect mark = bar->GetMarkRect();
    if (!c.Truncated) {
      EXPECT_TRUE(mark.right <= mark.left);
      continue;
    }
    // Flat: a strip 11 wide over the bar's height inside its border, at the right end.
    const TRect client = bar->ClientRect();
    EXPECT_EQ(mark.right - mark.left, 11);
    EXPECT_GT(mark.bottom - mark.top, 11);
    EXPECT_LE(mark.right, client.right);
    EXPECT_GE(mark.right, client.right - 3);
    TdxBarItemLinks* links = FTools->ItemLinks();
    for (int i = 0; i < links->VisibleItemCount(); ++i)
      EXPECT_LE(links->VisibleItems(i)->ItemRect().right, mark.left) << links->VisibleItems(i)->Caption();
    // Hit codes: the mark, an item, the grip.
    const TPoint inMark{(mark.left + mark.right) / 2, (mark.top + mark.bottom) / 2};
    const TRect first = links->VisibleItems(0)->ItemRect();
    EXPECT_EQ(bar->DockedHitTest(inMark), 0);
    EXPECT_EQ(bar->DockedHitTest(TPoint{(first.left + first.right) / 2, (first.top + first.bottom) / 2}), HTCLIENT);
    EXPECT_EQ(bar->DockedHitTest(TPoint{2, (mark.top + mark.bottom) / 2}), HTCAPTION);
    FForms.clear();
  }
}

TEST_F(MoreButtonsTest, HoveringLightsTheMarkAndHintsMoreButtons) {
  MakeToolbarForm(220);
  TdxBarControl* bar = Tools();
  MoveTo(MarkCentre());
  EXPECT_EQ(bar->MarkState(), 1);
  Wait(1100);
  TdxBarHintWindow* hint = BarHintWindow();
  ASSERT_TRUE(hint && hint->HandleAllocated() && IsWindowVisible(hint->Handle()));
  EXPECT_EQ(hint->Text(), "More Buttons");
  // Leaving the mark for an item puts it back.
  MoveTo(Centre(FTools->ItemLinks()->VisibleItems(0)));
  EXPECT_EQ(bar->MarkState(), 0);
}

TEST_F(MoreButtonsTest, TheDropDownListsTheHiddenButtonsAndAPickRunsOne) {
  MakeToolbarForm(220);
  TdxBarControl* bar = Tools();
  const std::vector<std::string> hidden = HiddenCaptions();
  ASSERT_GE(hidden.size(), 2u);
  ClearPlayedSounds();
  ClickAt(MarkCentre());
  EXPECT_EQ(bar->MarkState(), 2);
  TdxBarQuickControl* quick = bar->QuickControl();
  ASSERT_TRUE(quick && quick->IsShown());
  // The hidden buttons, then "Add or Remove Buttons" in a group of its own.
  std::vector<std::string> listed = hidden;
  listed.push_back("&Add or Remove Buttons");
  EXPECT_EQ(Captions(quick->ItemLinks()), listed);
  EXPECT_EQ(PlayedSounds(), std::vector<std::string>{"MenuPopup"});
  // Under the mark, its right edge on the mark's.
  RECT w;
  GetWindowRect(quick->Handle(), &w);
  const TRect mark = bar->GetMarkScreenRect();
  EXPECT_EQ(w.top, mark.bottom);
  EXPECT_EQ(w.right, mark.right);
  // A pick runs the button it stands for and closes the drop-down; it counts as a use of the
  // toolbar's own link.
  TdxBarItemLink* picked = quick->ItemLinks()->VisibleItems(1);
  TdxBarItemLink* source = picked->SourceLink();
  ASSERT_TRUE(source && source->Links() == FTools->ItemLinks());
  const int uses = source->UseCount();
  ClickAt(Centre(picked));
  EXPECT_EQ(FMenu.Clicks, std::vector<std::string>{hidden[1]});
  EXPECT_FALSE(bar->QuickControl());
  EXPECT_NE(bar->MarkState(), 2);
  EXPECT_EQ(source->UseCount(), uses + 1);
  EXPECT_FALSE(ActiveBarControl());
}

TEST_F(MoreButtonsTest, TheMarkAgainOrEscClosesTheDropDown) {
  MakeToolbarForm(220);
  TdxBarControl* bar = Tools();
  // The mark again: closed, and the same press does not open it again.
  ClickAt(MarkCentre());
  ASSERT_TRUE(bar->QuickControl());
  ClickAt(MarkCentre());
  EXPECT_FALSE(bar->QuickControl());
  EXPECT_EQ(bar->MarkState(), 1);
  EXPECT_FALSE(ActiveBarControl());
  // Esc.
  ClickAt(MarkCentre());
  ASSERT_TRUE(bar->QuickControl());
  Key(VK_ESCAPE);
  EXPECT_FALSE(bar->QuickControl());
  EXPECT_FALSE(ActiveBarControl());
  // A press elsewhere.
  ClickAt(MarkCentre());
  ASSERT_TRUE(bar->QuickControl());
  ClickAt(FForms.back()->ClientToScreen(TPoint{5, 150}));
  EXPECT_FALSE(bar->QuickControl());
  EXPECT_EQ(bar->MarkState(), 0);
  EXPECT_TRUE(FMenu.Clicks.empty());
}

TEST_F(MoreButtonsTest, ThePressedMarkFreesItsBarQuietly) {
  MakeToolbarForm(220);
  ClickAt(MarkCentre());
  ASSERT_TRUE(Tools()->QuickControl());
  delete FTools;
  FTools = nullptr;
  Pump();
  EXPECT_FALSE(ActiveBarControl());
}

TEST_F(MoreButtonsTest, ReferenceImageFlat) {
  if (!std::filesystem::exists(TestFontFile())) GTEST_SKIP() << "test font missing";
  MakeToolbarForm(220);
  ASSERT_EQ(FMenu.Manager->PainterClass(), TdxBarItemControlFlatPainter::Instance());
  SnapMarkStates("dxBarMoreButtonsFlat");
}

TEST_F(MoreButtonsTest, ReferenceImageWithVisualStyles) {
  if (!std::filesystem::exists(TestFontFile())) GTEST_SKIP() << "test font missing";
  UseVisualStyles(true);
  MakeToolbarForm(220);
  FMenu.Manager->LookAndFeel()->SetNativeStyle(true);
  Pump();
  ASSERT_EQ(FMenu.Manager->PainterClass(), TdxBarItemControlXPPainter::Instance());
  SnapMarkStates("dxBarMoreButtonsXP");
}
