// Quick customization and the list of toolbars: "Add or Remove Buttons" at the end of a
// toolbar's quick drop-down (a check row per toolbar link that shows or hides it, "Customize..."
// when the manager allows customizing), the drop-down's close timer, and the right-click list
// of toolbars. A reference image shows the drop-down with "Add or Remove Buttons" open.

#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "ui/bars/BarsTestUtil.h"
#include "ui/bars/dxBarCustForm.h"
#include "ui/bars/dxBarDockControl.h"
#include "ui/bars/dxBarOffice11Colors.h"
#include "ui/bars/dxBarQuickCustomize.h"
#include "ui/bars/dxBarShadow.h"
#include "ui/foundation/LookAndFeelTestUtil.h"

using namespace bartest;

namespace {

class QuickCustomizeTest : public BarsTest {
protected:
  // Eight caption buttons "Build".."Hide" on a toolbar on its own row under the main menu, on
  // a form of AWidth (220: the last ones have no room); the manager may allow customizing.
  void MakeQuickToolsForm(int AWidth, bool ACanCustomize = false) {
    TForm* form = MakeForm(20, 20, AWidth, 220);
    MakeMainMenu(form);
    FMenu.Manager->SetCanCustomize(ACanCustomize);
    FQuickTools = FMenu.Manager->Bars()->Add();
    FQuickTools->SetCaption("Tools");
    FQuickTools->SetDockingStyle(dsTop);
    FQuickTools->SetRow(1);
    FQuickTools->SetOneOnRow(true);
    TNotifyEvent click(&FMenu, &TAppMenu::Clicked);
    for (const char* caption : {"Build", "Check", "Clean", "Deploy", "Export", "Filter", "Group", "Hide"}) {
      TdxBarButton* b = Button(FMenu.Manager, caption, caption, ivAlways);
      b->OnClick = click;
      FQuickTools->ItemLinks()->AddItem(b)->SetUserPaintStyle(psCaption);
    }
    form->Show();
    Pump();
    FQuickTools->SetVisible(true);
    Pump();
  }
  TdxBarControl* QuickTools() const { return FQuickTools->Control(); }
  TPoint QuickMarkCentre() const {
    const TRect r = QuickTools()->GetMarkScreenRect();
    return TPoint{(r.left + r.right) / 2, (r.top + r.bottom) / 2};
  }
  static std::vector<std::string> ShownCaptions(TdxBarItemLinks* ALinks) {
    std::vector<std::string> result;
    for (int i = 0; i < ALinks->VisibleItemCount(); ++i) result.push_back(ALinks->VisibleItems(i)->Caption());
    return result;
  }
  // Opens the quick drop-down and in it "Add or Remove Buttons"; answers its menu.
  TdxBarSubMenuControl* OpenAddOrRemove() {
    ClickAt(QuickMarkCentre());
    TdxBarQuickControl* quick = QuickTools()->QuickControl();
    if (!quick) return nullptr;
    TdxBarItemLinks* links = quick->ItemLinks();
    TdxBarItemLink* last = links->VisibleItems(links->VisibleItemCount() - 1);
    auto* sub = dynamic_cast<TdxBarQuickSubItem*>(last->Item());
    if (!sub) return nullptr;
    ClickAt(Centre(last));
    return MenuOf(sub);
  }
  // The open list of toolbars (null when none is shown).
  static TdxBarToolbarsPopup* OpenToolbarsPopup() {
    for (TCustomdxBarControl* c : BarControlList())
      if (auto* p = dynamic_cast<TdxBarToolbarsPopup*>(c); p && p->IsShown()) return p;
    return nullptr;
  }
  TdxBar* FQuickTools = nullptr;
};

}  // namespace

// The drop-down lists the links without room, then "Add or Remove Buttons" beginning a group,
// enabled only while the toolbar allows quick customizing; a toolbar with room for everything
// still offers it.
TEST_F(QuickCustomizeTest, TheQuickDropDownEndsWithAddOrRemoveButtons) {
  const struct {
    int FormWidth;
    bool Allow;
    std::vector<std::string> Listed;
  } cases[] = {
      {700, true, {"&Add or Remove Buttons"}},
      {220, true, {"Export", "Filter", "Group", "Hide", "&Add or Remove Buttons"}},
      {220, false, {"Export", "Filter", "Group", "Hide", "&Add or Remove Buttons"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.FormWidth) + (c.Allow ? " allowed" : " not allowed"));
    MakeQuickToolsForm(c.FormWidth, true);
    FQuickTools->SetAllowQuickCustomizing(c.Allow);
    Pump();
    ASSERT_TRUE(QuickTools()->HasMark());
    ClickAt(QuickMarkCentre());
    TdxBarQuickControl* quick = QuickTools()->QuickControl();
    ASSERT_TRUE(quick && quick->IsShown());
    TdxBarItemLinks* links = quick->ItemLinks();
    EXPECT_EQ(ShownCaptions(links), c.Listed);
    TdxBarItemLink* last = links->VisibleItems(links->VisibleItemCount() - 1);
    if (c.Listed.size() > 1) {
      EXPECT_TRUE(last->BeginGroup());
    }
    EXPECT_EQ(last->Item()->Enabled(), c.Allow);
    Key(VK_ESCAPE);
    EXPECT_FALSE(QuickTools()->QuickControl());
    FForms.clear();
  }
}

// "Add or Remove Buttons" lists every link of the toolbar with a check while it is visible;
// a click hides or shows the link on the toolbar and leaves the menu open with the row's check
// changed. "Customize..." follows in a group of its own only when the manager allows
// customizing.
TEST_F(QuickCustomizeTest, AddOrRemoveButtonsShowsAndHidesTheToolbarsLinks) {
  for (bool canCustomize : {false, true}) {
    SCOPED_TRACE(canCustomize ? "can customize" : "cannot customize");
    MakeQuickToolsForm(220, canCustomize);
    TdxBarSubMenuControl* menu = OpenAddOrRemove();
    ASSERT_TRUE(menu && menu->IsShown());
    TdxBarItemLinks* rows = menu->ItemLinks();
    std::vector<std::string> expected{"Build", "Check", "Clean", "Deploy", "Export", "Filter", "Group", "Hide"};
    if (canCustomize) expected.push_back("&Customize...");
    ASSERT_EQ(ShownCaptions(rows), expected);
    if (canCustomize) {
      EXPECT_TRUE(rows->VisibleItems(8)->BeginGroup());
    }
    for (int i = 0; i < 8; ++i)
      EXPECT_EQ(TdxBarQuickCustItem::SourceOf(rows->VisibleItems(i)), FQuickTools->ItemLinks()->Items(i)) << i;

    // The check column of "Clean": the painted row with the check, without it, with it again.
    // The row is selected throughout (the looks that draw a selection frame the column too).
    TdxBarItemLink* clean = rows->VisibleItems(2);
    MoveTo(Centre(clean));
    const TRect r = clean->ItemRect();
    const int side = r.bottom - r.top;
    const TPoint at = menu->ClientToScreen(TPoint{r.left, r.top});
    const std::vector<uint32_t> checked = ScreenPixels(TRect{at.x, at.y, at.x + side, at.y + side});
    ClickAt(Centre(clean));
    EXPECT_FALSE(FQuickTools->ItemLinks()->Items(2)->Visible());
    EXPECT_EQ(FQuickTools->ItemLinks()->Items(2)->VisibleIndex(), -1) << "gone from the toolbar";
    ASSERT_TRUE(menu->IsShown()) << "the menu stays open";
    Pump();
    EXPECT_NE(ScreenPixels(TRect{at.x, at.y, at.x + side, at.y + side}), checked);
    ClickAt(Centre(clean));
    EXPECT_TRUE(FQuickTools->ItemLinks()->Items(2)->Visible());
    Pump();
    EXPECT_EQ(ScreenPixels(TRect{at.x, at.y, at.x + side, at.y + side}), checked);
    EXPECT_TRUE(FMenu.Clicks.empty()) << "the buttons themselves never ran";
    FForms.clear();
  }
}

// The rows are wider than plain menu rows by the check column.
TEST_F(QuickCustomizeTest, RowsMakeRoomForTheCheckColumn) {
  MakeQuickToolsForm(220);
  TdxBarSubMenuControl* menu = OpenAddOrRemove();
  ASSERT_TRUE(menu);
  EXPECT_EQ(QuickCheckColumnWidth(menu), menu->GlyphColumnWidth());
  // The drop-down is a toolbar window; it and the menu of "Add or Remove Buttons" count as the
  // quick-customization menu.
  TdxBarQuickControl* quick = QuickTools()->QuickControl();
  ASSERT_TRUE(quick);
  EXPECT_FALSE(quick->IsMenuLike());
  EXPECT_TRUE(quick->IsQuickCustomizationMenu());
  EXPECT_TRUE(menu->IsQuickCustomizationMenu());
  EXPECT_EQ(menu->ParentBar(), quick);
  EXPECT_GE(menu->ItemLinks()->VisibleItems(0)->ItemRect().right - menu->ItemLinks()->VisibleItems(0)->ItemRect().left,
            menu->LinkWidth(menu->ItemLinks()->VisibleItems(0)) - 1);
}

// Where the drop-down opens: under the mark with its right edge on the mark's on a horizontal
// bar, right of the mark at its top on a vertical one, and above the mark when a bar near the
// bottom of the work area leaves no room below.
TEST_F(QuickCustomizeTest, TheDropDownOpensBesideTheMarkInsideTheWorkArea) {
  const struct {
    const char* What;
    TdxBarDockingStyle Dock;
    int FormTop, FormHeight;
  } cases[] = {
      {"top dock", dsTop, 20, 220},
      {"left dock", dsLeft, 20, 220},
      {"bottom dock at the screen's bottom", dsBottom, 600 - 160, 160},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.What);
    TForm* form = MakeForm(20, c.FormTop, 220, c.FormHeight);
    MakeMainMenu(form);
    FQuickTools = FMenu.Manager->Bars()->Add();
    FQuickTools->SetCaption("Tools");
    FQuickTools->SetDockingStyle(c.Dock);
    for (const char* caption : {"Build", "Check", "Clean", "Deploy", "Export", "Filter", "Group", "Hide", "Index"})
      FQuickTools->ItemLinks()->AddItem(Button(FMenu.Manager, caption, caption, ivAlways))->SetUserPaintStyle(psCaption);
    form->Show();
    Pump();
    FQuickTools->SetVisible(true);
    Pump();
    ASSERT_TRUE(QuickTools()->HasMark());
    const TRect mark = QuickTools()->GetMarkScreenRect();
    ClickAt(QuickMarkCentre());
    TdxBarQuickControl* quick = QuickTools()->QuickControl();
    ASSERT_TRUE(quick && quick->IsShown());
    RECT w;
    GetWindowRect(quick->Handle(), &w);
    if (c.Dock == dsLeft) {
      EXPECT_EQ(w.left, mark.right);
      EXPECT_EQ(w.top, mark.top);
    } else if (c.Dock == dsTop) {
      EXPECT_EQ(w.top, mark.bottom);
      EXPECT_EQ(w.right, mark.right);
    } else {
      EXPECT_EQ(w.bottom, mark.top);
      EXPECT_EQ(w.right, mark.right);
    }
    Key(VK_ESCAPE);
    FForms.clear();
  }
}

// Moving from the quick drop-down to an item of another toolbar closes the drop-down 200 ms
// later (on the test clock), not before.
TEST_F(QuickCustomizeTest, SelectingOnAnotherToolbarClosesTheDropDownAfter200ms) {
  MakeQuickToolsForm(220);
  TdxBar* other = FMenu.Manager->Bars()->Add();
  other->SetCaption("Other");
  other->SetDockingStyle(dsTop);
  other->SetRow(2);
  other->SetOneOnRow(true);
  other->ItemLinks()->AddItem(Button(FMenu.Manager, "Zoom", "Zoom", ivAlways))->SetUserPaintStyle(psCaption);
  other->SetVisible(true);
  Pump();
  ClickAt(QuickMarkCentre());
  ASSERT_TRUE(QuickTools()->QuickControl());
  TdxBarItemLink* zoom = other->ItemLinks()->Items(0);
  ASSERT_TRUE(zoom->Control());
  other->Control()->SelectItem(zoom->Control());
  Wait(190);
  EXPECT_TRUE(QuickTools()->QuickControl()) << "still open after 190 ms";
  Wait(20);
  EXPECT_FALSE(QuickTools()->QuickControl());
  EXPECT_NE(QuickTools()->MarkState(), 2);
}

// A right click on a toolbar or on an empty part of the dock site lists the bars the user may
// close (not hidden ones, not the main menu, not one that does not allow closing), checked
// while visible, then "Customize..." when the manager allows customizing; a pick shows or
// hides the bar. With nothing to list no menu shows.
TEST_F(QuickCustomizeTest, ARightClickListsTheToolbars) {
  MakeQuickToolsForm(420);
  TdxBar* secret = FMenu.Manager->Bars()->Add();
  secret->SetCaption("Secret");
  secret->SetHidden(true);
  TdxBar* fixed = FMenu.Manager->Bars()->Add();
  fixed->SetCaption("Fixed");
  fixed->SetAllowClose(false);
  FMenu.Manager->SetCanCustomize(true);
  const TPoint onTools = QuickTools()->ClientToScreen(TPoint{3, 3});
  ClickAt(onTools, 1);
  TdxBarToolbarsPopup* popup = OpenToolbarsPopup();
  ASSERT_TRUE(popup);
  TdxBarItemLinks* links = popup->ItemLinks();
  EXPECT_EQ(ShownCaptions(links), (std::vector<std::string>{"Standard", "Tools", "&Customize..."}));
  auto down = [&](int i) { return static_cast<TdxBarButton*>(links->VisibleItems(i)->Item())->Down(); };
  EXPECT_FALSE(down(0));
  EXPECT_TRUE(down(1));
  EXPECT_TRUE(links->VisibleItems(2)->BeginGroup());
  ClickAt(Centre(links->VisibleItems(0)));
  EXPECT_TRUE(FMenu.Standard->Visible());
  EXPECT_FALSE(OpenToolbarsPopup());
  // Through the dock site, without customizing: the bars only; a pick hides "Tools".
  FMenu.Manager->SetCanCustomize(false);
  TdxDockControl* site = FMenu.Manager->Bars()->DockControls(dsTop);
  SendMessage(site->Handle(), WM_RBUTTONDOWN, 0, MAKELPARAM(site->Width() - 2, site->Height() - 2));
  Pump();
  popup = OpenToolbarsPopup();
  ASSERT_TRUE(popup);
  EXPECT_EQ(ShownCaptions(popup->ItemLinks()), (std::vector<std::string>{"Standard", "Tools"}));
  ClickAt(Centre(popup->ItemLinks()->VisibleItems(1)));
  EXPECT_FALSE(FQuickTools->Visible());
  // Nothing to list: no menu.
  FMenu.Standard->SetAllowClose(false);
  FQuickTools->SetAllowClose(false);
  EXPECT_FALSE(ShowToolbarsPopup(site, FMenu.Manager, site->ClientToScreen(TPoint{5, 5})));
  EXPECT_FALSE(OpenToolbarsPopup());
}

TEST_F(QuickCustomizeTest, ReferenceImageAddOrRemoveButtonsOpen) {
  MakeQuickToolsForm(220);
  TdxBarSubMenuControl* menu = OpenAddOrRemove();
  ASSERT_TRUE(menu);
  MoveTo(Centre(menu->ItemLinks()->VisibleItems(1)));
  const TPoint origin = QuickTools()->ClientToScreen(TPoint{0, 0});
  TBarsSheet sheet(380, 290);
  sheet.Snap(origin);
  sheet.ExpectMatches("dxBarQuickAddOrRemove");
}

// The rows of "Add or Remove Buttons" take their check column and their selection from the
// look: the flat looks ring the column of an idle row and, for the selected row, frame the whole
// row and join the column to the selected button with a strip in the selected colour; the
// classic looks leave the column alone and select the button only.
TEST_F(QuickCustomizeTest, TheCheckColumnAndSelectionFollowTheLook) {
  const struct {
    const char* What;
    TdxBarManagerStyle Style;
    bool VisualStyles;
    bool Ringed;
  } looks[] = {
      {"enhanced", bmsEnhanced, false, false},
      {"flat", bmsFlat, false, true},
      {"office 2003", bmsOffice11, false, true},
      {"visual styles", bmsXP, true, false},
  };
  for (const auto& look : looks) {
    SCOPED_TRACE(look.What);
    UseVisualStyles(look.VisualStyles);
    MakeQuickToolsForm(220);
    FMenu.Manager->SetStyle(look.Style);
    Pump();
    ASSERT_EQ(QuickTools()->Painter() == TdxBarItemControlXPPainter::Instance(), look.VisualStyles);
    TdxBarSubMenuControl* menu = OpenAddOrRemove();
    ASSERT_TRUE(menu && menu->IsShown());
    TdxBarItemLinks* rows = menu->ItemLinks();
    MoveTo(Centre(rows->VisibleItems(1)));
    Pump();
    ASSERT_EQ(Selected(menu), "Check");
    // Rows "Build" (idle) and "Check" (selected), both checked: the column and the row's
    // middle line on the screen.
    const TRect idle = rows->VisibleItems(0)->ItemRect(), hot = rows->VisibleItems(1)->ItemRect();
    const int side = idle.bottom - idle.top;
    auto column = [&](const TRect& R) {
      const TPoint at = menu->ClientToScreen(TPoint{R.left, R.top});
      return ScreenPixels(TRect{at.x, at.y, at.x + side, at.y + side});
    };
    auto middle = [&](const TRect& R) {
      const TPoint at = menu->ClientToScreen(TPoint{R.left, (R.top + R.bottom) / 2});
      return ScreenPixels(TRect{at.x, at.y, at.x + (R.right - R.left), at.y + 1});
    };
    const std::vector<uint32_t> idleLine = middle(idle), hotLine = middle(hot);
    ASSERT_EQ(hotLine.size(), size_t(hot.right - hot.left));
    const uint32_t selectedFill = hotLine[size_t(side) + 3];  // inside the selected button
    if (look.Ringed) {
      EXPECT_NE(column(idle), column(hot)) << "the selection frames the column too";
      EXPECT_EQ(hotLine.front(), hotLine.back()) << "one frame round the whole row";
      EXPECT_NE(hotLine.front(), selectedFill);
      EXPECT_EQ(hotLine[size_t(side)], selectedFill) << "the strip joins column and button";
      EXPECT_EQ(hotLine[size_t(side) + 1], selectedFill);
      EXPECT_NE(hotLine[1], selectedFill) << "the column's inside keeps its colour";
      EXPECT_EQ(idleLine.front(), idleLine[size_t(side) - 1]) << "the ring of an idle column";
    } else {
      EXPECT_EQ(column(idle), column(hot)) << "the selection leaves the column alone";
      EXPECT_NE(hotLine[size_t(side) - 1], selectedFill);
    }
    Key(VK_ESCAPE);
    Key(VK_ESCAPE);
    FForms.clear();
  }
  UseVisualStyles(false);
}

namespace {

// The Office 2003 look in the XP blue scheme besides the plain looks.
enum class TQuickLook { Enhanced, Office11, Office11Blue };

class QuickCustomizeLooksTest : public QuickCustomizeTest, public testing::WithParamInterface<TQuickLook> {};

}  // namespace

// The quick drop-down with "Add or Remove Buttons" open and "Check" selected, in each look that
// offers quick customizing (the standard look's mark opens nothing).
TEST_P(QuickCustomizeLooksTest, AddOrRemoveButtonsOpen) {
  if (!std::filesystem::exists(TestFontFile())) GTEST_SKIP() << "test font missing";
  const TQuickLook look = GetParam();
  std::unique_ptr<lftest::SchemeScope> blue;
  if (look == TQuickLook::Office11Blue) {
    blue = std::make_unique<lftest::SchemeScope>(u"C:\\Windows\\Resources\\Themes\\Luna\\Luna.msstyles", u"NormalColor");
    ASSERT_TRUE(IsOffice11SchemeThemed());
  }
  MakeQuickToolsForm(220, true);
  FMenu.Manager->SetStyle(look == TQuickLook::Enhanced ? bmsEnhanced : bmsOffice11);
  Pump();
  TdxBarSubMenuControl* menu = OpenAddOrRemove();
  ASSERT_TRUE(menu);
  MoveTo(Centre(menu->ItemLinks()->VisibleItems(1)));
  TBarsSheet sheet(380, 320);
  sheet.Snap(QuickTools()->ClientToScreen(TPoint{0, 0}));
  Key(VK_ESCAPE);
  Key(VK_ESCAPE);
  sheet.ExpectMatches(std::string("dxBarQuickAddOrRemove") +
                      (look == TQuickLook::Enhanced   ? "Enhanced"
                       : look == TQuickLook::Office11 ? "Office11"
                                                      : "Office11Blue"));
}

INSTANTIATE_TEST_SUITE_P(Looks, QuickCustomizeLooksTest,
                         testing::Values(TQuickLook::Enhanced, TQuickLook::Office11, TQuickLook::Office11Blue),
                         [](const testing::TestParamInfo<TQuickLook>& AInfo) {
                           return std::string(AInfo.param == TQuickLook::Enhanced   ? "Enhanced"
                                              : AInfo.param == TQuickLook::Office11 ? "Office11"
                                                                                   : "Office11Blue");
                         });

namespace {

std::vector<std::pair<TdxBarManager*, bool>> GCustomizeFormCalls;
void RecordCustomizeForm(TdxBarManager* AManager, bool AShow) { GCustomizeFormCalls.emplace_back(AManager, AShow); }

// Registers the recording dialog for a scope.
struct TCustomizeFormScope {
  TCustomizeFormScope() {
    GCustomizeFormCalls.clear();
    SetCustomizingFormHandler(&RecordCustomizeForm);
  }
  ~TCustomizeFormScope() { SetCustomizingFormHandler(&ShowCustomizingForm); }
};

}  // namespace

// Customizing mode comes with the customize dialog: without one nothing switches on. With it,
// "Customize..." in the list of toolbars closes the menu and switches on; links shown only
// while customizing appear, the dialog is shown, and no other manager can start customizing
// meanwhile; switching off hides the links again and closes the dialog.
TEST_F(QuickCustomizeTest, CustomizingModeComesWithItsDialog) {
  MakeQuickToolsForm(700, true);
  TdxBarItemLink* extra = FQuickTools->ItemLinks()->AddItem(Button(FMenu.Manager, "Extra", "Extra", ivInCustomizing));
  Pump();
  EXPECT_EQ(extra->VisibleIndex(), -1);
  SetCustomizingFormHandler(nullptr);
  FMenu.Manager->SetCustomizing(true);
  EXPECT_FALSE(FMenu.Manager->IsCustomizing()) << "no dialog, no customizing";

  TCustomizeFormScope dialog;
  ClickAt(QuickTools()->ClientToScreen(TPoint{3, 3}), 1);
  TdxBarToolbarsPopup* popup = OpenToolbarsPopup();
  ASSERT_TRUE(popup);
  TdxBarItemLinks* links = popup->ItemLinks();
  TdxBarItemLink* customize = links->VisibleItems(links->VisibleItemCount() - 1);
  ASSERT_EQ(customize->Caption(), "&Customize...");
  EXPECT_TRUE(customize->Item()->Enabled());
  ClickAt(Centre(customize));
  EXPECT_FALSE(OpenToolbarsPopup());
  EXPECT_TRUE(FMenu.Manager->IsCustomizing());
  ASSERT_EQ(GCustomizeFormCalls.size(), 1u);
  EXPECT_EQ(GCustomizeFormCalls[0], std::make_pair(FMenu.Manager, true));
  EXPECT_GE(extra->VisibleIndex(), 0) << "shown while customizing";
  // Another manager waits until this one is done.
  TForm* other = MakeForm(300, 300, 200, 100);
  auto* second = new TdxBarManager(other);
  second->SetCanCustomize(true);
  second->SetCustomizing(true);
  EXPECT_FALSE(second->IsCustomizing());
  // Off again.
  FMenu.Manager->SetCustomizing(false);
  EXPECT_FALSE(FMenu.Manager->IsCustomizing());
  ASSERT_EQ(GCustomizeFormCalls.size(), 2u);
  EXPECT_EQ(GCustomizeFormCalls[1], std::make_pair(FMenu.Manager, false));
  EXPECT_EQ(extra->VisibleIndex(), -1);
  second->SetCustomizing(true);
  EXPECT_TRUE(second->IsCustomizing());
  second->SetCustomizing(false);
}

namespace {

// The screen's colour at a point as a colour reference.
COLORREF QuickScreenColour(int X, int Y) {
  const uint32_t v = ScreenPixel(X, Y);
  return RGB((v >> 16) & 0xFF, (v >> 8) & 0xFF, v & 0xFF);
}

}  // namespace

// The drop-down is a toolbar window over a temporary hidden bar of the manager (gone with the
// window): the hidden buttons lie side by side and wrap, "Add or Remove Buttons" on a line of
// its own below them; the frame round the links is the manager's bar border and answers as a
// border; a right click on it lists no toolbars.
TEST_F(QuickCustomizeTest, TheDropDownIsAToolbarOverATemporaryHiddenBar) {
  MakeQuickToolsForm(220);
  TdxBars* bars = FMenu.Manager->Bars();
  const int before = bars->Count();
  ClickAt(QuickMarkCentre());
  TdxBarQuickControl* quick = QuickTools()->QuickControl();
  ASSERT_TRUE(quick && quick->IsShown());
  EXPECT_FALSE(quick->IsMenuLike());
  EXPECT_EQ(quick->OwnerBarControl(), QuickTools());
  EXPECT_EQ(quick->OwnerForm(), FMenu.Manager->OwnerForm());
  EXPECT_TRUE(quick->AdjoinsOwner());
  TdxBar* bar = quick->Bar();
  ASSERT_TRUE(bar);
  ASSERT_EQ(bars->Count(), before + 1);
  EXPECT_EQ(bars->Items(before), bar);
  EXPECT_TRUE(bar->Hidden());
  EXPECT_FALSE(bar->AllowQuickCustomizing());
  EXPECT_EQ(bar->UseOwnFont(), FQuickTools->UseOwnFont());
  EXPECT_EQ(bar->ItemLinks(), quick->ItemLinks());

  TdxBarItemLinks* links = quick->ItemLinks();
  ASSERT_EQ(links->VisibleItemCount(), 5);
  const TRect client = quick->ClientRect();
  const TRect first = links->VisibleItems(0)->ItemRect(), second = links->VisibleItems(1)->ItemRect();
  EXPECT_EQ(second.top, first.top) << "toolbar buttons side by side";
  EXPECT_GE(second.left, first.right);
  EXPECT_GT(links->VisibleItems(3)->ItemRect().top, first.top) << "the buttons wrap";
  const TRect add = links->VisibleItems(4)->ItemRect();
  for (int i = 0; i < 5; ++i) {
    const TRect r = links->VisibleItems(i)->ItemRect();
    EXPECT_TRUE(r.right > r.left && r.right <= client.right && r.bottom <= client.bottom) << i;
    if (i < 4) {
      EXPECT_LE(r.bottom, add.top) << i;
    }
  }

  RECT w;
  GetWindowRect(quick->Handle(), &w);
  EXPECT_EQ(w.right - w.left, client.right + 2 * FMenu.Manager->BarBorderWidth());
  EXPECT_EQ(w.bottom - w.top, client.bottom + 2 * FMenu.Manager->BarBorderHeight());
  auto hit = [&](const TPoint& P) { return SendMessage(quick->Handle(), WM_NCHITTEST, 0, MAKELPARAM(P.x, P.y)); };
  EXPECT_EQ(hit(TPoint{w.left, w.top}), HTBORDER);
  EXPECT_EQ(hit(TPoint{w.right - 1, (w.top + w.bottom) / 2}), HTBORDER);
  EXPECT_EQ(hit(Centre(links->VisibleItems(0))), HTCLIENT);

  ClickAt(Centre(links->VisibleItems(0)), 1);
  EXPECT_FALSE(OpenToolbarsPopup());
  ASSERT_EQ(QuickTools()->QuickControl(), quick) << "still open";
  Key(VK_ESCAPE);
  EXPECT_FALSE(QuickTools()->QuickControl());
  // The bar goes as the drop-down closes: a layout stored before the window is freed (a picked
  // button may close the form) never holds it.
  EXPECT_EQ(bars->Count(), before);
  Pump();
  EXPECT_FALSE(IsLiveBarControl(quick));
  EXPECT_EQ(bars->Count(), before);
}

// The drop-down lies on the look's quick-control brush (the classic looks: the toolbar's own
// face; flat: the window colour; Office 2003: the menu colour, without the toolbar gradient)
// inside the look's frame (flat: its border colour; Office 2003: the border colour), rings of
// the brush down to the links.
TEST_F(QuickCustomizeTest, TheDropDownLiesOnTheLooksQuickBrushInsideItsFrame) {
  const struct {
    const char* What;
    TdxBarManagerStyle Style;
    COLORREF Brush;
    int Outer;  // the frame's outer colour (-1: not checked)
  } looks[] = {
      {"enhanced", bmsEnhanced, COLORREF(GetSysColor(COLOR_BTNFACE)), -1},
      {"flat", bmsFlat, COLORREF(GetSysColor(COLOR_WINDOW)), -2},
      {"office 2003", bmsOffice11, COLORREF(ColorToRGB(dxBarOffice11::Color(dxBarOffice11::MenuColor))),
       int(ColorToRGB(dxBarOffice11::Color(dxBarOffice11::BorderColor)))},
  };
  for (const auto& look : looks) {
    SCOPED_TRACE(look.What);
    MakeQuickToolsForm(220);
    FMenu.Manager->SetStyle(look.Style);
    Pump();
    ClickAt(QuickMarkCentre());
    TdxBarQuickControl* quick = QuickTools()->QuickControl();
    ASSERT_TRUE(quick && quick->IsShown());
    UpdateScreen();
    const COLORREF outer = look.Outer == -2 ? ColorToRGB(FMenu.Manager->FlatBorderColor()) : COLORREF(look.Outer);
    TdxBarItemLinks* links = quick->ItemLinks();
    // The top-left corner of the first (idle) button, and beside the last button of a line.
    const TRect hide = links->VisibleItems(3)->ItemRect();
    const TPoint corner = quick->ClientToScreen(TPoint{0, 0});
    const TPoint beside = quick->ClientToScreen(TPoint{hide.right + 2, hide.bottom - 2});
    ASSERT_LT(hide.right + 2, quick->ClientRect().right);
    EXPECT_EQ(QuickScreenColour(corner.x, corner.y), look.Brush);
    EXPECT_EQ(QuickScreenColour(beside.x, beside.y), look.Brush);
    RECT w;
    GetWindowRect(quick->Handle(), &w);
    const int mid = (w.top + w.bottom) / 2, frame = FMenu.Manager->BarBorderWidth();
    EXPECT_EQ(QuickScreenColour(w.left + frame - 1, mid), look.Brush) << "the ring next to the links";
    if (look.Outer != -1) {
      EXPECT_EQ(QuickScreenColour(w.left, mid), outer);
      EXPECT_EQ(QuickScreenColour(w.right - 1, w.bottom - 1), outer);
    }
    if (look.Style == bmsFlat) {
      EXPECT_NE(look.Brush, COLORREF(ColorToRGB(FMenu.Manager->FlatFaceColor()))) << "not the toolbar's face";
    }
    Key(VK_ESCAPE);
    FForms.clear();
  }
}

// Office 2003 on the quick drop-down: a hot button is filled with the hot colour and the opened
// "Add or Remove Buttons" with the face colour, each solid (no gradient across the item).
TEST_F(QuickCustomizeTest, Office11FillsItemsOfTheDropDownSolid) {
  using namespace dxBarOffice11;
  MakeQuickToolsForm(220);
  FMenu.Manager->SetStyle(bmsOffice11);
  Pump();
  ClickAt(QuickMarkCentre());
  TdxBarQuickControl* quick = QuickTools()->QuickControl();
  ASSERT_TRUE(quick);
  TdxBarItemLinks* links = quick->ItemLinks();
  auto fill = [&](TdxBarItemLink* ALink) {
    UpdateScreen();
    const TRect r = ALink->ItemRect();
    const TPoint top = quick->ClientToScreen(TPoint{r.left + 2, r.top + 1});
    const TPoint bottom = quick->ClientToScreen(TPoint{r.left + 2, r.bottom - 2});
    return std::make_pair(QuickScreenColour(top.x, top.y), QuickScreenColour(bottom.x, bottom.y));
  };
  MoveTo(Centre(links->VisibleItems(0)));
  ASSERT_EQ(Selected(quick), "Export");
  const COLORREF hot = ColorToRGB(Color(HotColor1));
  EXPECT_EQ(fill(links->VisibleItems(0)), std::make_pair(hot, hot));
  TdxBarItemLink* add = links->VisibleItems(4);
  ClickAt(Centre(add));
  TdxBarSubMenuControl* menu = MenuOf(static_cast<TdxBarQuickSubItem*>(add->Item()));
  ASSERT_TRUE(menu && menu->IsShown());
  const COLORREF face = ColorToRGB(Color(FaceColor));
  EXPECT_EQ(fill(add), std::make_pair(face, face));
  Key(VK_ESCAPE);
  Key(VK_ESCAPE);
}

// The keys in the drop-down: either pair of arrows walks the wrapped buttons, Right (or Enter)
// on "Add or Remove Buttons" opens its menu beside it with its first row selected, Esc closes
// one level; Enter runs the selected button and closes everything; Alt closes the drop-down.
TEST_F(QuickCustomizeTest, KeysWalkTheDropDownAndOpenAddOrRemoveButtons) {
  MakeQuickToolsForm(220);
  ClickAt(QuickMarkCentre());
  TdxBarQuickControl* quick = QuickTools()->QuickControl();
  ASSERT_TRUE(quick && quick->IsActive());
  EXPECT_EQ(Selected(quick), "");
  Key(VK_DOWN);
  EXPECT_EQ(Selected(quick), "Export");
  Key(VK_RIGHT);
  EXPECT_EQ(Selected(quick), "Filter");
  Key(VK_DOWN);
  EXPECT_EQ(Selected(quick), "Group");
  Key(VK_UP);
  EXPECT_EQ(Selected(quick), "Filter");
  Key(VK_LEFT);
  EXPECT_EQ(Selected(quick), "Export");
  Key(VK_END);
  EXPECT_EQ(Selected(quick), "&Add or Remove Buttons");
  Key(VK_RIGHT);
  TdxBarItemLink* add = quick->ItemLinks()->VisibleItems(4);
  TdxBarSubMenuControl* menu = MenuOf(static_cast<TdxBarQuickSubItem*>(add->Item()));
  ASSERT_TRUE(menu && menu->IsShown());
  EXPECT_EQ(Selected(menu), "Build");
  RECT m;
  GetWindowRect(menu->Handle(), &m);
  EXPECT_EQ(m.left, quick->ClientToScreen(TPoint{add->ItemRect().right, 0}).x) << "beside the item";
  Key(VK_ESCAPE);
  EXPECT_FALSE(MenuOf(static_cast<TdxBarQuickSubItem*>(add->Item())));
  ASSERT_EQ(QuickTools()->QuickControl(), quick);
  Key(VK_ESCAPE);
  EXPECT_FALSE(QuickTools()->QuickControl());

  ClickAt(QuickMarkCentre());
  ASSERT_TRUE(QuickTools()->QuickControl());
  Key(VK_DOWN);
  Key(VK_RIGHT);
  Key(VK_RETURN);
  EXPECT_EQ(FMenu.Clicks, std::vector<std::string>{"Filter"});
  EXPECT_FALSE(QuickTools()->QuickControl());
  EXPECT_FALSE(ActiveBarControl());

  ClickAt(QuickMarkCentre());
  ASSERT_TRUE(QuickTools()->QuickControl());
  Key(VK_MENU);
  EXPECT_FALSE(QuickTools()->QuickControl());
  EXPECT_FALSE(ActiveBarControl());

  // An accelerator runs its button.
  FQuickTools->ItemLinks()->Items(6)->SetUserCaption("G&roup");
  Pump();
  ClickAt(QuickMarkCentre());
  ASSERT_TRUE(QuickTools()->QuickControl());
  Key('R');
  EXPECT_EQ(FMenu.Clicks, (std::vector<std::string>{"Filter", "Group"}));
  EXPECT_FALSE(QuickTools()->QuickControl());
}

// Hidden by someone else while not in menu mode, the drop-down is dropped by its bar's mark.
TEST_F(QuickCustomizeTest, HiddenOutsideMenuModeTheMarkDropsIt) {
  MakeQuickToolsForm(220);
  ClickAt(QuickMarkCentre());
  TdxBarQuickControl* quick = QuickTools()->QuickControl();
  ASSERT_TRUE(quick);
  quick->SetActive(false);
  ShowWindow(quick->Handle(), SW_HIDE);
  Pump();
  EXPECT_FALSE(QuickTools()->QuickControl());
  EXPECT_EQ(QuickTools()->MarkState(), 0);
}

// The manager's menu animation: sliding grows the hidden drop-down from the mark frame by
// frame to its place; a key ends it at once (and acts). The flat look casts its shadow.
TEST_F(QuickCustomizeTest, TheDropDownSlidesOpenAndCastsTheLooksShadow) {
  MakeQuickToolsForm(220);
  ClickAt(QuickMarkCentre());
  TdxBarQuickControl* quick = QuickTools()->QuickControl();
  ASSERT_TRUE(quick);
  EXPECT_FALSE(quick->Animating()) << "no animation by default";
  ASSERT_TRUE(quick->Painter()->HasShadow());
  EXPECT_TRUE(quick->Shadow()->Visible());
  RECT final;
  GetWindowRect(quick->Handle(), &final);
  Key(VK_ESCAPE);

  FMenu.Manager->SetMenuAnimations(maSlide);
  ClickAt(QuickMarkCentre());
  quick = QuickTools()->QuickControl();
  ASSERT_TRUE(quick && quick->Animating());
  RECT w;
  GetWindowRect(quick->Handle(), &w);
  EXPECT_TRUE(!IsWindowVisible(quick->Handle()) || w.bottom - w.top < final.bottom - final.top);
  Wait(20);
  ASSERT_TRUE(quick->Animating());
  GetWindowRect(quick->Handle(), &w);
  EXPECT_TRUE(IsWindowVisible(quick->Handle()));
  EXPECT_EQ(w.top, final.top) << "it grows downwards from the mark";
  EXPECT_LT(w.bottom - w.top, final.bottom - final.top);
  Wait(300);
  EXPECT_FALSE(quick->Animating());
  GetWindowRect(quick->Handle(), &w);
  EXPECT_TRUE(w.left == final.left && w.top == final.top && w.right == final.right && w.bottom == final.bottom);
  Key(VK_ESCAPE);

  ClickAt(QuickMarkCentre());
  quick = QuickTools()->QuickControl();
  ASSERT_TRUE(quick && quick->Animating());
  Key(VK_DOWN);
  EXPECT_FALSE(quick->Animating());
  GetWindowRect(quick->Handle(), &w);
  EXPECT_TRUE(w.left == final.left && w.top == final.top && w.right == final.right && w.bottom == final.bottom);
  EXPECT_EQ(Selected(quick), "Export");
  Key(VK_ESCAPE);
}

// In keyboard menu mode the mark follows the last shown button: Right from it selects the mark
// (drawn hot, no button selected) and Enter or Down drops the drop-down down with its first
// button selected. Esc there goes back to the mark in the bar's menu mode, Right wraps to the
// first button; a button run from the drop-down ends menu mode altogether.
TEST_F(QuickCustomizeTest, TheKeysReachTheMarkAndOpenTheDropDown) {
  MakeQuickToolsForm(220);
  TdxBarControl* bar = QuickTools();
  const TRect mark = bar->GetMarkScreenRect();
  UpdateScreen();
  const std::vector<uint32_t> idle = ScreenPixels(mark);
  bar->EnterMenuMode(nullptr);
  ASSERT_TRUE(bar->IsActive());
  Key(VK_END);
  ASSERT_EQ(Selected(bar), "Deploy");
  Key(VK_RIGHT);
  EXPECT_TRUE(bar->MarkSelected());
  EXPECT_EQ(Selected(bar), "");
  UpdateScreen();
  EXPECT_NE(ScreenPixels(mark), idle) << "the selected mark is drawn hot";
  Key(VK_RETURN);
  TdxBarQuickControl* quick = bar->QuickControl();
  ASSERT_TRUE(quick && quick->IsShown());
  EXPECT_EQ(Selected(quick), "Export");
  EXPECT_EQ(ActiveBarControl(), quick);
  Key(VK_ESCAPE);
  EXPECT_FALSE(bar->QuickControl());
  EXPECT_EQ(ActiveBarControl(), bar);
  EXPECT_TRUE(bar->MarkSelected());
  Key(VK_RIGHT);
  EXPECT_FALSE(bar->MarkSelected());
  EXPECT_EQ(Selected(bar), "Build");
  Key(VK_END);
  Key(VK_RIGHT);
  ASSERT_TRUE(bar->MarkSelected());
  Key(VK_DOWN);
  ASSERT_TRUE(bar->QuickControl());
  Key(VK_RIGHT);
  Key(VK_RETURN);
  EXPECT_EQ(FMenu.Clicks, std::vector<std::string>{"Filter"});
  EXPECT_FALSE(bar->QuickControl());
  EXPECT_FALSE(bar->IsActive());
  EXPECT_FALSE(bar->MarkSelected());
  EXPECT_FALSE(ActiveBarControl());
}

// The form (and its manager with the drop-down's bar) goes while the drop-down is open, or while
// it waits to be freed after closing: nothing is freed twice or used after it went.
TEST_F(QuickCustomizeTest, TheFormGoesQuietlyWithTheDropDownOpenOrClosing) {
  for (bool closeFirst : {false, true}) {
    SCOPED_TRACE(closeFirst ? "closing" : "open");
    MakeQuickToolsForm(220);
    ClickAt(QuickMarkCentre());
    ASSERT_TRUE(QuickTools()->QuickControl());
    if (closeFirst) Key(VK_ESCAPE);
    FForms.clear();
    Pump();
    EXPECT_FALSE(ActiveBarControl());
    for (TCustomdxBarControl* c : BarControlList()) EXPECT_FALSE(IsA<TdxBarQuickControl>(c));
  }
}

namespace {

int GQuickBarsAtClick = -1;
void RecordBarsAtClick(TObject* Sender) {
  if (auto* item = dynamic_cast<TdxBarItem*>(Sender)) GQuickBarsAtClick = item->BarManager()->Bars()->Count();
}

}  // namespace

// A button picked from the drop-down runs once the drop-down closed: by then the temporary bar
// is gone from the manager's bars (a layout the button stores, or a form it closes, never finds
// it).
TEST_F(QuickCustomizeTest, APickedButtonRunsWithoutTheTemporaryBar) {
  MakeQuickToolsForm(220);
  const int before = FMenu.Manager->Bars()->Count();
  FMenu.Manager->ItemByName("Filter")->OnClick = TNotifyEvent(&RecordBarsAtClick);
  GQuickBarsAtClick = -1;
  ClickAt(QuickMarkCentre());
  TdxBarQuickControl* quick = QuickTools()->QuickControl();
  ASSERT_TRUE(quick);
  ASSERT_EQ(FMenu.Manager->Bars()->Count(), before + 1);
  ClickAt(Centre(quick->ItemLinks()->VisibleItems(1)));
  EXPECT_EQ(GQuickBarsAtClick, before);
}

// A floating toolbar under the menu of "Add or Remove Buttons": once the menu and the drop-down
// are closed, the toolbar's shadow lies over the form again, with nothing of the menu left in it.
TEST_F(QuickCustomizeTest, AFloatingBarsShadowKeepsNothingOfTheClosedMenu) {
  MakeQuickToolsForm(220);
  TdxBarSubMenuControl* probe = OpenAddOrRemove();
  ASSERT_TRUE(probe);
  RECT m;
  GetWindowRect(probe->Handle(), &m);
  Key(VK_ESCAPE);
  Key(VK_ESCAPE);
  Key(VK_ESCAPE);
  TdxBar* floating = FMenu.Manager->Bars()->Add();
  floating->SetCaption("Find");
  floating->ItemLinks()->AddItem(Button(FMenu.Manager, "Next", "Next", ivAlways))->SetUserPaintStyle(psCaption);
  floating->SetFloatLeft(m.left + 2);
  floating->SetFloatTop(m.top + 10);
  floating->SetDockingStyle(dsNone);
  floating->SetVisible(true);
  Pump();
  ASSERT_TRUE(floating->Control() && floating->Control()->Shadow() && floating->Control()->Shadow()->Visible());
  RECT f;
  GetWindowRect(floating->Control()->Handle(), &f);
  ASSERT_LT(f.bottom + 4, m.bottom) << "the menu covers the bar's shadow";
  const TRect shadow{f.left, f.bottom, f.right + 4, f.bottom + 4};
  const std::vector<uint32_t> before = ScreenPixels(shadow);
  ASSERT_TRUE(OpenAddOrRemove());
  EXPECT_NE(ScreenPixels(shadow), before);
  Key(VK_ESCAPE);
  Key(VK_ESCAPE);
  Key(VK_ESCAPE);
  Pump();
  EXPECT_EQ(ScreenPixels(shadow), before);
}

// The menu of "Add or Remove Buttons" sets its image column right of the check column; the
// separator above "Customize..." keeps that column unbroken (Office 2003: its gradient band)
// and draws its line right of it, as in any menu.
TEST_F(QuickCustomizeTest, TheSeparatorOfTheCheckMenuKeepsTheImageColumn) {
  MakeQuickToolsForm(220, true);  // "Customize..." is set apart below the toolbar's buttons
  FMenu.Manager->SetStyle(bmsOffice11);
  Pump();
  TdxBarSubMenuControl* menu = OpenAddOrRemove();
  ASSERT_TRUE(menu);
  // The row below the separator: the first one set apart from the row above it.
  TdxBarItemLinks* links = menu->ItemLinks();
  TRect row{}, above{};
  for (int i = 1; i < links->VisibleItemCount() && row.bottom == 0; ++i)
    if (links->VisibleItems(i)->ItemRect().top - links->VisibleItems(i - 1)->ItemRect().bottom > 1) {
      row = links->VisibleItems(i)->ItemRect();
      above = links->VisibleItems(i - 1)->ItemRect();
    }
  ASSERT_GT(row.bottom, 0) << "a separator";
  const int check = menu->GlyphColumnWidth(), column = menu->GlyphColumnWidth();
  for (int dx : {2, column / 2, column - 2}) {
    const TPoint band = menu->ClientToScreen(TPoint{row.left + check + dx, (row.top + row.bottom) / 2});
    const TPoint gap = menu->ClientToScreen(TPoint{row.left + check + dx, (above.bottom + row.top) / 2});
    EXPECT_EQ(ScreenPixels(TRect{gap.x, gap.y, gap.x + 1, gap.y + 1}),
              ScreenPixels(TRect{band.x, band.y, band.x + 1, band.y + 1}))
        << "image column " << dx << " pixels in";
  }
  Key(VK_ESCAPE);
  Key(VK_ESCAPE);
}

namespace {

// A button that notes whether the manager's updates were locked when its Enabled changed.
class TQuickLockProbe : public TdxBarButton {
  BX_CLASS(TQuickLockProbe, TdxBarButton)
public:
  explicit TQuickLockProbe(TComponent* AOwner) : TdxBarButton(AOwner) {}
  std::vector<bool> LockedAtChange;
  void EnabledChanged() override {
    TdxBarButton::EnabledChanged();
    LockedAtChange.push_back(BarManager() && BarManager()->LockUpdate());
  }
};

}  // namespace

// A group switched on or off while a quick drop-down is open leaves the manager's updates alone
// (unlocking would rebuild every bar, the open drop-down's too); otherwise it locks them for
// the walk. Either way the members take the value and the drop-down stays as it was.
TEST_F(QuickCustomizeTest, AGroupSwitchedWhileTheDropDownIsOpenTakesNoUpdateLock) {
  enum TOpen { kClosed, kDropDown, kAddOrRemove };
  for (TOpen open : {kClosed, kDropDown, kAddOrRemove}) {
    SCOPED_TRACE(int(open));
    MakeQuickToolsForm(220);
    TdxBarManager* M = FMenu.Manager;
    auto* probe = new TQuickLockProbe(M->OwnerForm());
    TdxBarGroup* group = M->CreateGroup();
    group->Add(probe);
    group->Add(M->ItemByName("Filter"));
    TdxBarSubMenuControl* menu = nullptr;
    if (open == kDropDown) ClickAt(QuickMarkCentre());
    if (open == kAddOrRemove) {
      menu = OpenAddOrRemove();
      ASSERT_TRUE(menu);
    }
    TdxBarQuickControl* quick = QuickTools()->QuickControl();
    ASSERT_EQ(quick != nullptr, open != kClosed);

    group->SetEnabled(false);
    EXPECT_EQ(probe->LockedAtChange, std::vector<bool>{open == kClosed});
    EXPECT_FALSE(M->LockUpdate());
    EXPECT_FALSE(M->ItemByName("Filter")->Enabled());
    EXPECT_FALSE(probe->Enabled());
    if (open != kClosed) {
      EXPECT_EQ(QuickTools()->QuickControl(), quick);
      EXPECT_TRUE(quick->IsShown());
    }
    if (menu) {
      EXPECT_TRUE(menu->IsShown());
    }
    group->SetEnabled(true);
    EXPECT_TRUE(M->ItemByName("Filter")->Enabled());
    Key(VK_ESCAPE);
    Key(VK_ESCAPE);
    FForms.clear();
  }
}

namespace {

// The number an INI layout file stores after "BarCount=" (-1 when none).
int QuickStoredBarCount(const std::string& AFile) {
  std::ifstream in(AFile);
  std::string line;
  while (std::getline(in, line))
    if (line.rfind("BarCount=", 0) == 0) return std::stoi(line.substr(9));
  return -1;
}

}  // namespace

// A button picked from the drop-down whose handler frees its item, the toolbar's bar, the
// manager or the whole form: the drop-down and its temporary bar go quietly, nothing is used
// after it went, and a layout the handler stores holds no temporary bar.
TEST_F(QuickCustomizeTest, APickedButtonMayFreeWhatTheDropDownHangsOn) {
  enum TFree { kNothing, kItem, kBar, kManager, kForm };
  for (TFree what : {kNothing, kItem, kBar, kManager, kForm}) {
    SCOPED_TRACE(int(what));
    MakeQuickToolsForm(220);
    TdxBarManager* M = FMenu.Manager;
    const int before = M->Bars()->Count();
    const std::string file = std::string(BX_TEST_OUTPUT_DIR) + "/ui_bars/quick_pick_layout.ini";
    std::remove(file.c_str());
    int stored = -1;
    TCall handler{[&](TObject* Sender) {
      M->SaveLayoutToIniFile(file);
      stored = QuickStoredBarCount(file);
      if (what == kItem) delete Sender;
      if (what == kBar) delete FQuickTools;
      if (what == kManager) delete M;
      if (what == kForm) FForms.clear();
    }};
    M->ItemByName("Filter")->OnClick = handler.Event();
    ClickAt(QuickMarkCentre());
    TdxBarQuickControl* quick = QuickTools()->QuickControl();
    ASSERT_TRUE(quick);
    ClickAt(Centre(quick->ItemLinks()->VisibleItems(1)));
    Pump();
    EXPECT_EQ(stored, before);
    for (TCustomdxBarControl* c : BarControlList()) EXPECT_FALSE(IsA<TdxBarQuickControl>(c));
    EXPECT_FALSE(ActiveBarControl());
    if (what != kManager && what != kForm) {
      EXPECT_EQ(M->Bars()->Count(), before - (what == kBar ? 1 : 0));
      // The toolbar (when kept) still opens its drop-down.
      if (what != kBar) {
        ClickAt(QuickMarkCentre());
        ASSERT_TRUE(QuickTools()->QuickControl());
        Key(VK_ESCAPE);
      }
    }
    FForms.clear();
  }
}

// The owning toolbar hidden, undocked or freed by code, or its manager freed, while the
// drop-down is open (a timer's handler, say): the drop-down closes with its temporary bar, and
// the keys and the mouse reach nothing that went.
TEST_F(QuickCustomizeTest, TheOwningToolbarChangedByCodeClosesTheDropDown) {
  enum TChange { kHide, kUndock, kFreeBar, kFreeManager };
  for (TChange change : {kHide, kUndock, kFreeBar, kFreeManager}) {
    for (bool addOrRemoveOpen : {false, true}) {
      SCOPED_TRACE(std::to_string(int(change)) + (addOrRemoveOpen ? " with Add or Remove Buttons open" : ""));
      MakeQuickToolsForm(220);
      TdxBarManager* M = FMenu.Manager;
      const int before = M->Bars()->Count();
      if (addOrRemoveOpen) {
        ASSERT_TRUE(OpenAddOrRemove());
      } else {
        ClickAt(QuickMarkCentre());
      }
      ASSERT_TRUE(QuickTools()->QuickControl());
      switch (change) {
        case kHide: FQuickTools->SetVisible(false); break;
        case kUndock: FQuickTools->SetDockingStyle(dsNone); break;
        case kFreeBar: delete FQuickTools; break;
        case kFreeManager: delete M; break;
      }
      Pump();
      for (TCustomdxBarControl* c : BarControlList()) {
        auto* quick = dynamic_cast<TdxBarQuickControl*>(c);
        EXPECT_FALSE(quick && quick->IsShown());
      }
      if (change != kFreeManager) {
        EXPECT_EQ(M->Bars()->Count(), before - (change == kFreeBar ? 1 : 0));
      }
      Key(VK_DOWN);
      Key(VK_RETURN);
      Key(VK_ESCAPE);
      Key(VK_ESCAPE);
      ClickAt(TPoint{40, 225});
      Pump();
      EXPECT_TRUE(FMenu.Clicks.empty() || change == kFreeManager);
      FForms.clear();
    }
  }
}

// Every button toggled off in "Add or Remove Buttons" (the toolbar left with no shown link):
// the menu stays open with its rows unchecked; closed, the mark still drops the drop-down down
// and the rows bring the buttons back.
TEST_F(QuickCustomizeTest, TheLastButtonToggledOffLeavesAWorkingDropDown) {
  MakeQuickToolsForm(220);
  TdxBarSubMenuControl* menu = OpenAddOrRemove();
  ASSERT_TRUE(menu);
  for (int i = 0; i < 8; ++i) {
    ASSERT_TRUE(menu->IsShown()) << i;
    ClickAt(Centre(menu->ItemLinks()->VisibleItems(i)));
    Pump();
  }
  EXPECT_EQ(FQuickTools->ItemLinks()->VisibleItemCount(), 0);
  Key(VK_ESCAPE);
  Key(VK_ESCAPE);
  Pump();
  EXPECT_FALSE(QuickTools()->QuickControl());
  if (QuickTools()->HasMark()) {
    menu = OpenAddOrRemove();
    ASSERT_TRUE(menu);
    ClickAt(Centre(menu->ItemLinks()->VisibleItems(0)));
    Pump();
    EXPECT_EQ(ShownCaptions(FQuickTools->ItemLinks()), std::vector<std::string>{"Build"});
    Key(VK_ESCAPE);
    Key(VK_ESCAPE);
  }
  for (TCustomdxBarControl* c : BarControlList()) {
    auto* quick = dynamic_cast<TdxBarQuickControl*>(c);
    EXPECT_FALSE(quick && quick->IsShown());
  }
}

// "Customize..." picked in "Add or Remove Buttons" while the drop-down is open: the drop-down
// and its temporary bar go before the dialog shows; the dialog works with the manager's own
// bars only, and switching customizing off leaves nothing behind.
TEST_F(QuickCustomizeTest, CustomizeFromTheDropDownClosesItFirst) {
  MakeQuickToolsForm(220, true);
  TdxBarManager* M = FMenu.Manager;
  const int before = M->Bars()->Count();
  TdxBarSubMenuControl* menu = OpenAddOrRemove();
  ASSERT_TRUE(menu);
  TdxBarItemLinks* rows = menu->ItemLinks();
  TdxBarItemLink* customize = rows->VisibleItems(rows->VisibleItemCount() - 1);
  ASSERT_EQ(customize->Caption(), "&Customize...");
  ClickAt(Centre(customize));
  Pump();
  EXPECT_TRUE(M->IsCustomizing());
  EXPECT_FALSE(QuickTools()->QuickControl());
  EXPECT_EQ(M->Bars()->Count(), before);
  for (TCustomdxBarControl* c : BarControlList()) EXPECT_FALSE(IsA<TdxBarQuickControl>(c));
  M->SetCustomizing(false);
  Pump();
  EXPECT_FALSE(M->IsCustomizing());
  EXPECT_EQ(M->Bars()->Count(), before);
}

// The toolbar's links changed by code while the drop-down is open (a link the drop-down shows
// a copy of deleted, or all of them cleared): a copy still shown runs its item without reaching
// the link that went.
TEST_F(QuickCustomizeTest, LinksTheDropDownStandsForMayGoWhileItIsOpen) {
  enum TChange { kDeleteFilterLink, kClearLinks, kDeleteOtherLink };
  for (TChange change : {kDeleteFilterLink, kClearLinks, kDeleteOtherLink}) {
    SCOPED_TRACE(int(change));
    MakeQuickToolsForm(220);
    FMenu.Manager->ItemByName("Filter")->OnClick = TNotifyEvent(&FMenu, &TAppMenu::Clicked);
    ClickAt(QuickMarkCentre());
    TdxBarQuickControl* quick = QuickTools()->QuickControl();
    ASSERT_TRUE(quick);
    ASSERT_EQ(quick->ItemLinks()->VisibleItems(1)->Caption(), "Filter");
    TcxObjectLinkScope quickAlive(quick);
    TdxBarItemLinks* own = FQuickTools->ItemLinks();
    switch (change) {
      case kDeleteFilterLink: delete own->Items(5); break;
      case kClearLinks: own->Clear(); break;
      case kDeleteOtherLink: delete own->Items(0); break;
    }
    Pump();
    ASSERT_TRUE(quickAlive.Alive() && quick->IsShown() && quick->ItemLinks()->VisibleItemCount() > 1);
    {
      TdxBarItemLink* second = quick->ItemLinks()->VisibleItems(1);
      const std::string caption = second->Caption();
      ClickAt(Centre(second));
      Pump();
      EXPECT_EQ(caption, "Filter");
      EXPECT_EQ(FMenu.Clicks, std::vector<std::string>{"Filter"});
    }
    Key(VK_ESCAPE);
    Key(VK_ESCAPE);
    Pump();
    FForms.clear();
  }
}

// A layout stored while the drop-down is open (by code: a timer's handler, or the form going
// with it open) holds the manager's own bars only, never the drop-down's temporary bar.
TEST_F(QuickCustomizeTest, ALayoutStoredWhileTheDropDownIsOpenLeavesItsBarOut) {
  MakeQuickToolsForm(220);
  TdxBarManager* M = FMenu.Manager;
  const int before = M->Bars()->Count();
  const std::string file = std::string(BX_TEST_OUTPUT_DIR) + "/ui_bars/quick_open_layout.ini";
  std::remove(file.c_str());
  ClickAt(QuickMarkCentre());
  ASSERT_TRUE(QuickTools()->QuickControl());
  const String key = "Software\\Brelvox\\QuickOpenLayout";
  M->SaveLayoutToIniFile(file);
  M->SaveLayoutToRegistry(key);
  EXPECT_EQ(QuickStoredBarCount(file), before);
  EXPECT_TRUE(QuickTools()->QuickControl());
  Key(VK_ESCAPE);
  // Read back from either store, the bars are the ones there were.
  M->LoadLayoutFromIniFile(file);
  EXPECT_EQ(M->Bars()->Count(), before);
  M->LoadLayoutFromRegistry(key);
  EXPECT_EQ(M->Bars()->Count(), before);
}
