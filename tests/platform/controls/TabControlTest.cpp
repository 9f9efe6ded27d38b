// The native tab control: items and the selection, the user's changes with their
// notifications, the display area.

#include "ControlTestUtil.h"
#include "platform/controls/TabControl.h"

namespace {

std::vector<UINT> gCodes;
bool gRefuse = false;

LRESULT TabParentProc(HWND h, UINT msg, WPARAM w, LPARAM l) {
  if (msg == WM_NOTIFY) {
    const NMHDR* hdr = reinterpret_cast<const NMHDR*>(l);
    gCodes.push_back(hdr->code);
    if (hdr->code == TCN_SELCHANGING) return gRefuse ? 1 : 0;
    return 0;
  }
  return DefWindowProc(h, msg, w, l);
}

class TabControlTest : public CommonControlTest {
protected:
  void SetUp() override {
    OpenScreen(TabParentProc, "TabTestParent");
    if (HasFatalFailure()) return;
    InitTabControl();
    gCodes.clear();
    gRefuse = false;
    Tab = CreateWindowEx(0, WC_TABCONTROL, "", WS_CHILD | WS_VISIBLE, 10, 10, 300, 150, FParent,
                         reinterpret_cast<HMENU>(intptr_t(3)), nullptr, nullptr);
    ASSERT_TRUE(Tab);
  }
  void TearDown() override { CloseScreen(); }
  int Insert(int at, const char* text) {
    TCITEM item;
    item.mask = TCIF_TEXT | TCIF_PARAM;
    item.pszText = const_cast<char*>(text);
    item.lParam = at * 10;
    return int(SendMessage(Tab, TCM_INSERTITEM, WPARAM(at), reinterpret_cast<LPARAM>(&item)));
  }
  RECT ItemRect(int i) {
    RECT r{};
    SendMessage(Tab, TCM_GETITEMRECT, WPARAM(i), reinterpret_cast<LPARAM>(&r));
    return r;
  }
  void Click(int i) {
    const RECT r = ItemRect(i);
    POINT p{(r.left + r.right) / 2, (r.top + r.bottom) / 2};
    ClientToScreen(Tab, &p);
    InjectClick(p.x, p.y);
    ProcessMessages();
  }
  int Cur() { return int(SendMessage(Tab, TCM_GETCURSEL, 0, 0)); }
  HWND Tab = nullptr;
};

TEST_F(TabControlTest, ItemsKeepTheSelectionInStep) {
  EXPECT_EQ(Cur(), -1);
  EXPECT_EQ(Insert(0, "One"), 0);
  EXPECT_EQ(Cur(), 0);  // the first tab is selected
  EXPECT_EQ(Insert(5, "Three"), 1);  // past the end: appended
  EXPECT_EQ(Insert(1, "Two"), 1);
  EXPECT_EQ(SendMessage(Tab, TCM_GETITEMCOUNT, 0, 0), 3);
  EXPECT_EQ(SendMessage(Tab, TCM_SETCURSEL, 2, 0), 0);
  EXPECT_EQ(Insert(0, "Zero"), 0);
  EXPECT_EQ(Cur(), 3);
  EXPECT_TRUE(SendMessage(Tab, TCM_DELETEITEM, 1, 0));
  EXPECT_EQ(Cur(), 2);
  EXPECT_FALSE(SendMessage(Tab, TCM_DELETEITEM, 7, 0));
  EXPECT_TRUE(SendMessage(Tab, TCM_DELETEITEM, 2, 0));
  EXPECT_EQ(Cur(), -1);  // the selected tab went
  EXPECT_EQ(SendMessage(Tab, TCM_SETCURSEL, 9, 0), -1);
  // Texts come back cut on a whole code point.
  TCITEM item;
  item.mask = TCIF_TEXT;
  item.pszText = const_cast<char*>("Grüße");
  SendMessage(Tab, TCM_SETITEM, 0, reinterpret_cast<LPARAM>(&item));
  char buf[5] = {};
  item.pszText = buf;
  item.cchTextMax = sizeof buf;
  EXPECT_TRUE(SendMessage(Tab, TCM_GETITEM, 0, reinterpret_cast<LPARAM>(&item)));
  EXPECT_STREQ(buf, "Gr\xC3\xBC");
  EXPECT_TRUE(gCodes.empty());  // nothing of this is told
}

TEST_F(TabControlTest, TheUserSelectsWithMouseAndKeys) {
  for (const char* t : {"Alpha", "Beta", "Gamma"}) Insert(int(SendMessage(Tab, TCM_GETITEMCOUNT, 0, 0)), t);
  Click(1);
  EXPECT_EQ(Cur(), 1);
  EXPECT_EQ(GetFocus(), Tab);
  ASSERT_GE(gCodes.size(), 2u);
  EXPECT_EQ(gCodes[0], TCN_SELCHANGING);
  EXPECT_EQ(gCodes[1], TCN_SELCHANGE);
  gCodes.clear();
  gRefuse = true;
  Click(2);
  EXPECT_EQ(Cur(), 1);
  EXPECT_EQ(std::count(gCodes.begin(), gCodes.end(), TCN_SELCHANGE), 0);
  gRefuse = false;
  InjectKeyPress(VK_RIGHT);
  ProcessMessages();
  EXPECT_EQ(Cur(), 2);
  InjectKeyPress(VK_RIGHT);  // no tab past the last
  InjectKeyPress(VK_HOME);
  ProcessMessages();
  EXPECT_EQ(Cur(), 0);
  // Hit test and display area.
  TCHITTESTINFO info;
  const RECT r = ItemRect(2);
  info.pt = POINT{r.left + 2, r.top + 2};
  EXPECT_EQ(SendMessage(Tab, TCM_HITTEST, 0, reinterpret_cast<LPARAM>(&info)), 2);
  EXPECT_EQ(info.flags, TCHT_ONITEMLABEL);
  info.pt = POINT{290, 140};
  EXPECT_EQ(SendMessage(Tab, TCM_HITTEST, 0, reinterpret_cast<LPARAM>(&info)), -1);
  EXPECT_EQ(info.flags, TCHT_NOWHERE);
  RECT d{0, 0, 300, 150};
  SendMessage(Tab, TCM_ADJUSTRECT, FALSE, reinterpret_cast<LPARAM>(&d));
  EXPECT_GT(d.top, r.bottom - 1);
  RECT back = d;
  SendMessage(Tab, TCM_ADJUSTRECT, TRUE, reinterpret_cast<LPARAM>(&back));
  EXPECT_EQ(back.left, 0);
  EXPECT_EQ(back.top, 0);
  EXPECT_EQ(back.right, 300);
  EXPECT_EQ(back.bottom, 150);
}

TEST_F(TabControlTest, ManyTabsWrapIntoRowsWhenMultiLine) {
  for (int i = 0; i < 12; ++i) Insert(i, "A long caption");
  EXPECT_EQ(SendMessage(Tab, TCM_GETROWCOUNT, 0, 0), 1);
  SetWindowLongPtr(Tab, GWL_STYLE, GetWindowLongPtr(Tab, GWL_STYLE) | TCS_MULTILINE);
  SendMessage(Tab, WM_SIZE, 0, MAKELPARAM(300, 150));
  const int rows = int(SendMessage(Tab, TCM_GETROWCOUNT, 0, 0));
  EXPECT_GT(rows, 2);
  for (int i = 0; i < 12; ++i) EXPECT_LE(ItemRect(i).right, 300) << i;
  EXPECT_GT(ItemRect(11).top, ItemRect(0).top);
}

}  // namespace
