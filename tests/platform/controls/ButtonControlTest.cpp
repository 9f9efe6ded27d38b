#include "ControlTestUtil.h"

#include <memory>
#include <vector>

#include "platform/controls/UxTheme.h"
#include "platform/gdi/DC.h"
#include "platform/gdi/SysColors.h"

namespace {

uint32_t Rgb(COLORREF c) { return (uint32_t(GetRValue(c)) << 16) | (uint32_t(GetGValue(c)) << 8) | GetBValue(c); }

// A scroll-bar control over 0..99 showing 10 at a time, at pos.
void SetRange(HWND bar, int pos) {
  SCROLLINFO si;
  si.fMask = SIF_RANGE | SIF_PAGE | SIF_POS;
  si.nMin = 0;
  si.nMax = 99;
  si.nPage = 10;
  si.nPos = pos;
  SendMessage(bar, SBM_SETSCROLLINFO, TRUE, reinterpret_cast<LPARAM>(&si));
}

class ButtonTest : public ControlTest {
protected:
  void SetUp() override {
    ControlTest::SetUp();
    FConfig = std::make_unique<TFreshSettingsScope>(std::string(BX_TEST_OUTPUT_DIR) + "/controls/button-config");
  }
  void TearDown() override {
    FConfig.reset();
    ControlTest::TearDown();
  }
  std::unique_ptr<TFreshSettingsScope> FConfig;
};

std::vector<DRAWITEMSTRUCT> gButtonDraws;
LRESULT RecordButtonDraw(const DRAWITEMSTRUCT* dis) {
  gButtonDraws.push_back(*dis);
  DC_FillSolidRect(dis->hDC, dis->rcItem, (dis->itemState & ODS_SELECTED) ? RGB(0, 160, 0) : RGB(160, 0, 160));
  return TRUE;
}

}  // namespace

TEST_F(ButtonTest, PushButtonClicksByMouseKeyAndMessage) {
  HWND b = Make(WC_BUTTON, "OK", BS_PUSHBUTTON, 10, 10, 80, 24, 3);
  InjectMouseMove(30, 20);
  InjectMouseButton(0, true);
  Pump();
  EXPECT_TRUE(SendMessage(b, BM_GETSTATE, 0, 0) & BST_PUSHED);
  EXPECT_EQ(GetFocus(), b);
  InjectMouseButton(0, false);
  Pump();
  EXPECT_FALSE(SendMessage(b, BM_GETSTATE, 0, 0) & BST_PUSHED);
  EXPECT_EQ(Count(BN_CLICKED), 1);
  ASSERT_FALSE(Notes().empty());
  EXPECT_EQ(Notes().back().id, 3);
  EXPECT_EQ(Notes().back().from, b);
  // Pressed, dragged off and released: no click.
  FClock.Advance(1000);
  InjectMouseMove(30, 20);
  InjectMouseButton(0, true);
  InjectMouseMove(200, 200);
  InjectMouseButton(0, false);
  Pump();
  EXPECT_EQ(Count(BN_CLICKED), 1);
  // Space and BM_CLICK.
  InjectKeyPress(VK_SPACE);
  Pump();
  EXPECT_EQ(Count(BN_CLICKED), 2);
  SendMessage(b, BM_CLICK, 0, 0);
  EXPECT_EQ(Count(BN_CLICKED), 3);
  // A disabled button ignores BM_CLICK.
  EnableWindow(b, FALSE);
  SendMessage(b, BM_CLICK, 0, 0);
  EXPECT_EQ(Count(BN_CLICKED), 3);
  // Dialog codes tell default and plain push buttons apart.
  HWND def = Make(WC_BUTTON, "Go", BS_DEFPUSHBUTTON, 100, 10, 80, 24, 4);
  EXPECT_EQ(SendMessage(def, WM_GETDLGCODE, 0, 0), 0x2000 | 0x0010);
  EXPECT_EQ(SendMessage(b, WM_GETDLGCODE, 0, 0), 0x2000 | 0x0020);
  SendMessage(b, BM_SETSTYLE, BS_DEFPUSHBUTTON, TRUE);
  EXPECT_EQ(SendMessage(b, WM_GETDLGCODE, 0, 0), 0x2000 | 0x0010);
}

TEST_F(ButtonTest, CheckBoxesAndRadioGroups) {
  HWND check = Make(WC_BUTTON, "check", BS_AUTOCHECKBOX, 10, 10, 100, 20, 1);
  HWND three = Make(WC_BUTTON, "three", BS_AUTO3STATE, 10, 40, 100, 20, 2);
  HWND plain = Make(WC_BUTTON, "plain", BS_CHECKBOX, 10, 70, 100, 20, 3);
  SendMessage(check, BM_CLICK, 0, 0);
  EXPECT_EQ(SendMessage(check, BM_GETCHECK, 0, 0), BST_CHECKED);
  SendMessage(check, BM_CLICK, 0, 0);
  EXPECT_EQ(SendMessage(check, BM_GETCHECK, 0, 0), BST_UNCHECKED);
  for (WPARAM want : {BST_CHECKED, BST_INDETERMINATE, BST_UNCHECKED}) {
    SendMessage(three, BM_CLICK, 0, 0);
    EXPECT_EQ(SendMessage(three, BM_GETCHECK, 0, 0), LRESULT(want));
  }
  SendMessage(plain, BM_CLICK, 0, 0);
  EXPECT_EQ(SendMessage(plain, BM_GETCHECK, 0, 0), BST_UNCHECKED);  // the owner decides
  EXPECT_EQ(Count(BN_CLICKED), 6);
  SendMessage(check, BM_SETCHECK, BST_INDETERMINATE, 0);  // two-state: taken as checked
  EXPECT_EQ(SendMessage(check, BM_GETCHECK, 0, 0), BST_CHECKED);

  HWND r1 = Make(WC_BUTTON, "r1", BS_AUTORADIOBUTTON | WS_GROUP, 150, 10, 80, 20, 11);
  HWND r2 = Make(WC_BUTTON, "r2", BS_AUTORADIOBUTTON, 150, 40, 80, 20, 12);
  HWND r3 = Make(WC_BUTTON, "r3", BS_AUTORADIOBUTTON, 150, 70, 80, 20, 13);
  HWND other = Make(WC_BUTTON, "other", BS_AUTORADIOBUTTON | WS_GROUP, 150, 100, 80, 20, 14);
  // Groups run along the sibling order (GW_HWNDNEXT): put the radios in creation order.
  for (HWND h : {r1, r2, r3, other}) SetWindowPos(h, HWND_BOTTOM, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
  SendMessage(r1, BM_CLICK, 0, 0);
  SendMessage(other, BM_CLICK, 0, 0);
  InjectClick(160, 50);  // r2 by mouse
  Pump();
  EXPECT_EQ(SendMessage(r1, BM_GETCHECK, 0, 0), BST_UNCHECKED);
  EXPECT_EQ(SendMessage(r2, BM_GETCHECK, 0, 0), BST_CHECKED);
  EXPECT_EQ(SendMessage(r3, BM_GETCHECK, 0, 0), BST_UNCHECKED);
  EXPECT_EQ(SendMessage(other, BM_GETCHECK, 0, 0), BST_CHECKED);  // another group
  EXPECT_TRUE(GetWindowLongPtr(r2, GWL_STYLE) & WS_TABSTOP);
  EXPECT_FALSE(GetWindowLongPtr(r1, GWL_STYLE) & WS_TABSTOP);
  // A radio button's double click is reported.
  FClock.Advance(1000);
  InjectClick(160, 80);
  InjectClick(160, 80);
  Pump();
  EXPECT_EQ(Count(BN_DOUBLECLICKED), 1);
}

TEST_F(ButtonTest, OwnerDrawnButtonAsksItsParent) {
  ParentHooks().drawItem = RecordButtonDraw;
  gButtonDraws.clear();
  HWND b = Make(WC_BUTTON, "owner", BS_OWNERDRAW, 10, 10, 60, 30, 21);
  UpdateScreen();
  ASSERT_FALSE(gButtonDraws.empty());
  EXPECT_EQ(gButtonDraws.back().CtlType, ODT_BUTTON);
  EXPECT_EQ(gButtonDraws.back().CtlID, 21u);
  EXPECT_EQ(gButtonDraws.back().itemAction, ODA_DRAWENTIRE);
  EXPECT_EQ(gButtonDraws.back().rcItem, (RECT{0, 0, 60, 30}));
  EXPECT_EQ(ScreenPixel(30, 20), 0xA000A0u);
  gButtonDraws.clear();
  SendMessage(b, BM_SETSTATE, TRUE, 0);
  ASSERT_FALSE(gButtonDraws.empty());
  EXPECT_EQ(gButtonDraws.back().itemAction, ODA_SELECT);
  EXPECT_TRUE(gButtonDraws.back().itemState & ODS_SELECTED);
  EXPECT_EQ(ScreenPixel(30, 20), 0x00A000u);
  SendMessage(b, BM_SETSTATE, FALSE, 0);
  // Double clicks reach the parent; a click still clicks.
  ClearNotes();
  InjectClick(30, 20);
  InjectClick(30, 20);
  Pump();
  EXPECT_EQ(Count(BN_DOUBLECLICKED), 1);
  EXPECT_EQ(Count(BN_CLICKED), 2);
}

TEST_F(ButtonTest, PushButtonAndCheckBoxInBothLooks) {
  // Visual styles on: the theme's colours.
  ASSERT_TRUE(UxTheme::IsThemeActive());
  HWND push = Make(WC_BUTTON, "", BS_PUSHBUTTON, 10, 10, 60, 24, 1);
  HWND check = Make(WC_BUTTON, "", BS_AUTOCHECKBOX, 100, 10, 60, 20, 2);
  SendMessage(check, BM_SETCHECK, BST_CHECKED, 0);
  UpdateScreen();
  UxTheme::HTHEME t = UxTheme::OpenThemeData(nullptr, "Button");
  COLORREF fill = 0, border = 0, boxBorder = 0;
  UxTheme::GetThemeColor(t, UxTheme::BP_PUSHBUTTON, UxTheme::PBS_NORMAL, UxTheme::TMT_FILLCOLOR, &fill);
  UxTheme::GetThemeColor(t, UxTheme::BP_PUSHBUTTON, UxTheme::PBS_NORMAL, UxTheme::TMT_BORDERCOLOR, &border);
  UxTheme::GetThemeColor(t, UxTheme::BP_CHECKBOX, UxTheme::CBS_CHECKEDNORMAL, UxTheme::TMT_BORDERCOLOR, &boxBorder);
  UxTheme::CloseThemeData(t);
  EXPECT_EQ(ScreenPixel(40, 22), Rgb(fill));
  EXPECT_EQ(ScreenPixel(10, 10), Rgb(border));
  // The check box's 13-pixel box sits at the left, centred vertically: (100, 13) .. (112, 25).
  EXPECT_EQ(ScreenPixel(100, 20), Rgb(boxBorder));
  const uint32_t themedBox = ScreenPixel(100, 20);

  // Off: the classic look, and a WM_THEMECHANGED reached the buttons.
  UxTheme::SetVisualStylesEnabled(false);
  UpdateScreen();
  EXPECT_EQ(ScreenPixel(40, 22), Rgb(GetSysColor(COLOR_BTNFACE)));
  EXPECT_NE(ScreenPixel(10, 10), Rgb(border));
  EXPECT_NE(ScreenPixel(100, 20), themedBox);
  EXPECT_EQ(ScreenPixel(40, 33), Rgb(GetSysColor(COLOR_3DDKSHADOW)));  // the raised edge's outer bottom line
  UxTheme::SetVisualStylesEnabled(true);
  UpdateScreen();
  EXPECT_EQ(ScreenPixel(40, 22), Rgb(fill));
  (void)push;
}

TEST_F(ButtonTest, StaticAndGroupBox) {
  HWND quiet = Make(WC_STATIC, "label", SS_LEFT, 10, 10, 80, 20, 31);
  HWND loud = Make(WC_STATIC, "click me", SS_NOTIFY, 10, 40, 80, 20, 32);
  HWND group = Make(WC_BUTTON, "Group", BS_GROUPBOX, 120, 10, 120, 80, 33);
  InjectClick(20, 15);
  Pump();
  EXPECT_EQ(Count(STN_CLICKED), 0);
  EXPECT_EQ(WindowFromPoint(POINT{20, 15}), FParent);  // a plain label is transparent to the mouse
  InjectClick(20, 45);
  Pump();
  EXPECT_EQ(Count(STN_CLICKED), 1);
  EXPECT_EQ(Notes().back().from, loud);
  EXPECT_EQ(WindowFromPoint(POINT{180, 50}), FParent);  // so is a group box
  UpdateScreen();
  // The label's text is drawn: some dark pixels in its box.
  int dark = 0;
  for (int y = 10; y < 30; ++y)
    for (int x = 10; x < 90; ++x) dark += (ScreenPixel(x, y) & 0xFF) < 0x60;
  EXPECT_GT(dark, 10);
  SetWindowText(quiet, "");
  UpdateScreen();
  dark = 0;
  for (int y = 10; y < 30; ++y)
    for (int x = 10; x < 90; ++x) dark += (ScreenPixel(x, y) & 0xFF) < 0x60;
  EXPECT_EQ(dark, 0);
  (void)group;
}

// Without visual styles the track is the classic checker of button face and highlight.
TEST_F(ButtonTest, ClassicScrollBarControlTrackIsAChecker) {
  UxTheme::SetVisualStylesEnabled(false);
  HWND bar = Make(WC_SCROLLBAR, "", SBS_VERT, 10, 10, 16, 160, 42);
  SetRange(bar, 0);
  UpdateScreen();
  const uint32_t face = Rgb(GetSysColor(COLOR_BTNFACE)), light = Rgb(GetSysColor(COLOR_BTNHIGHLIGHT));
  POINT o{0, 0};
  ClientToScreen(bar, &o);
  for (int y = 120; y < 124; ++y)
    for (int x = 0; x < 15; ++x) {
      SCOPED_TRACE(std::to_string(x) + "," + std::to_string(y));
      const uint32_t here = ScreenPixel(o.x + x, o.y + y);
      ASSERT_TRUE(here == face || here == light);
      ASSERT_NE(here, ScreenPixel(o.x + x + 1, o.y + y));
    }
  UxTheme::SetVisualStylesEnabled(true);
}

TEST_F(ButtonTest, ScrollBarControlReportsToItsParent) {
  HWND bar = Make(WC_SCROLLBAR, "", SBS_VERT, 10, 10, 16, 160, 41);
  SetRange(bar, 20);
  EXPECT_EQ(SendMessage(bar, SBM_GETPOS, 0, 0), 20);
  EXPECT_EQ(SendMessage(bar, SBM_SETPOS, 500, TRUE), 20);
  EXPECT_EQ(SendMessage(bar, SBM_GETPOS, 0, 0), 90);  // clamped to max - page + 1
  SendMessage(bar, SBM_SETPOS, 0, TRUE);

  // The lower arrow: one line now, then repeats while held.
  InjectMouseMove(18, 160);
  InjectMouseButton(0, true);
  Pump();
  ASSERT_EQ(Scrolls().size(), 1u);
  EXPECT_EQ(Scrolls()[0].msg, WM_VSCROLL);
  EXPECT_EQ(Scrolls()[0].code, SB_LINEDOWN);
  EXPECT_EQ(Scrolls()[0].from, bar);
  FClock.Advance(400);
  Pump();
  FClock.Advance(50);
  Pump();
  EXPECT_EQ(Scrolls().size(), 3u);
  InjectMouseButton(0, false);
  Pump();
  EXPECT_EQ(Scrolls().back().code, SB_ENDSCROLL);
  // The page area below the thumb pages down.
  ClearNotes();
  FClock.Advance(1000);
  InjectClick(18, 120);
  Pump();
  ASSERT_GE(Scrolls().size(), 1u);
  EXPECT_EQ(Scrolls()[0].code, SB_PAGEDOWN);
  // Dragging the thumb tracks, then sets the position.
  ClearNotes();
  FClock.Advance(1000);
  InjectMouseMove(18, 30);  // inside the thumb at the top of the track
  InjectMouseButton(0, true);
  InjectMouseMove(18, 90);
  InjectMouseButton(0, false);
  Pump();
  ASSERT_GE(Scrolls().size(), 3u);
  EXPECT_EQ(Scrolls()[0].code, SB_THUMBTRACK);
  EXPECT_GT(Scrolls()[0].pos, 0);
  EXPECT_EQ(Scrolls()[Scrolls().size() - 2].code, SB_THUMBPOSITION);
  EXPECT_EQ(Scrolls()[Scrolls().size() - 2].pos, Scrolls()[Scrolls().size() - 3].pos);
  EXPECT_EQ(Scrolls().back().code, SB_ENDSCROLL);
  // The control did not move itself.
  EXPECT_EQ(SendMessage(bar, SBM_GETPOS, 0, 0), 0);
  // Keys.
  ClearNotes();
  SetFocus(bar);
  InjectKeyPress(VK_NEXT);
  Pump();
  ASSERT_EQ(Scrolls().size(), 2u);
  EXPECT_EQ(Scrolls()[0].code, SB_PAGEDOWN);
}
