#include "ControlTestUtil.h"

#include <algorithm>
#include <vector>

#include "platform/gdi/DC.h"
#include "platform/gdi/SysColors.h"

namespace {

class ListBoxTest : public ControlTest {
protected:
  HWND List(DWORD style, std::initializer_list<const char*> items, int h = 100) {
    HWND lb = Make(WC_LISTBOX, "", style, 10, 10, 120, h, 5);
    for (const char* s : items) SendMessage(lb, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(s));
    ClearNotes();
    return lb;
  }
  std::string ItemText(HWND lb, int i) {
    const int n = int(SendMessage(lb, LB_GETTEXTLEN, WPARAM(i), 0));
    std::string s(size_t(n) + 1, '\0');
    SendMessage(lb, LB_GETTEXT, WPARAM(i), reinterpret_cast<LPARAM>(s.data()));
    s.resize(size_t(n));
    return s;
  }
  std::vector<int> Selected(HWND lb) {
    std::vector<int> out(size_t(SendMessage(lb, LB_GETCOUNT, 0, 0)));
    out.resize(size_t(SendMessage(lb, LB_GETSELITEMS, WPARAM(out.size()), reinterpret_cast<LPARAM>(out.data()))));
    return out;
  }
  int ItemH(HWND lb) { return int(SendMessage(lb, LB_GETITEMHEIGHT, 0, 0)); }
  // Screen point in the middle of item i (with the top index at 0).
  void ClickItem(HWND lb, int i) { InjectClick(10 + 20, 10 + i * ItemH(lb) + ItemH(lb) / 2); }
};

std::vector<DRAWITEMSTRUCT> gDrawn;
LRESULT RecordDraw(const DRAWITEMSTRUCT* dis) {
  gDrawn.push_back(*dis);
  // Paint the item in a colour keyed by its data so the test can find it.
  DC_FillSolidRect(dis->hDC, dis->rcItem, (dis->itemState & ODS_SELECTED) ? RGB(200, 0, 0) : RGB(0, 0, 200));
  return TRUE;
}
void MeasureByIndex(MEASUREITEMSTRUCT* mis) { mis->itemHeight = 10 + mis->itemID * 5; }

}  // namespace

TEST_F(ListBoxTest, ItemsSortingAndFinding) {
  HWND lb = List(LBS_SORT | LBS_NOTIFY, {"pear", "Apple", "banana", "apricot"});
  ASSERT_EQ(SendMessage(lb, LB_GETCOUNT, 0, 0), 4);
  EXPECT_EQ(ItemText(lb, 0), "Apple");
  EXPECT_EQ(ItemText(lb, 1), "apricot");
  EXPECT_EQ(ItemText(lb, 3), "pear");
  EXPECT_EQ(SendMessage(lb, LB_FINDSTRING, WPARAM(-1), reinterpret_cast<LPARAM>("AP")), 0);
  EXPECT_EQ(SendMessage(lb, LB_FINDSTRING, 0, reinterpret_cast<LPARAM>("ap")), 1);  // starts after item 0
  EXPECT_EQ(SendMessage(lb, LB_FINDSTRING, 1, reinterpret_cast<LPARAM>("ap")), 0);  // wraps around
  EXPECT_EQ(SendMessage(lb, LB_FINDSTRING, WPARAM(-1), reinterpret_cast<LPARAM>("cherry")), LB_ERR);
  EXPECT_EQ(SendMessage(lb, LB_FINDSTRINGEXACT, WPARAM(-1), reinterpret_cast<LPARAM>("BANANA")), 2);
  EXPECT_EQ(SendMessage(lb, LB_FINDSTRINGEXACT, WPARAM(-1), reinterpret_cast<LPARAM>("ban")), LB_ERR);
  // Searches repeated without a change go through an index; a change is seen by the next search.
  SendMessage(lb, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>("cherry"));
  EXPECT_EQ(SendMessage(lb, LB_FINDSTRING, WPARAM(-1), reinterpret_cast<LPARAM>("cher")), 3);
  EXPECT_EQ(SendMessage(lb, LB_FINDSTRING, 3, reinterpret_cast<LPARAM>("PE")), 4);
  SendMessage(lb, LB_DELETESTRING, 3, 0);
  EXPECT_EQ(SendMessage(lb, LB_FINDSTRING, WPARAM(-1), reinterpret_cast<LPARAM>("cher")), LB_ERR);
  EXPECT_EQ(SendMessage(lb, LB_FINDSTRING, WPARAM(-1), reinterpret_cast<LPARAM>("pe")), 3);
  // Insert at a position (no sorting), delete, item data.
  EXPECT_EQ(SendMessage(lb, LB_INSERTSTRING, 1, reinterpret_cast<LPARAM>("zzz")), 1);
  EXPECT_EQ(SendMessage(lb, LB_INSERTSTRING, 99, reinterpret_cast<LPARAM>("x")), LB_ERR);
  SendMessage(lb, LB_SETITEMDATA, 1, 1234);
  EXPECT_EQ(SendMessage(lb, LB_GETITEMDATA, 1, 0), 1234);
  SendMessage(lb, LB_SETCURSEL, 3, 0);
  EXPECT_EQ(SendMessage(lb, LB_DELETESTRING, 1, 0), 4);
  EXPECT_EQ(SendMessage(lb, LB_GETCURSEL, 0, 0), 2);  // the selection follows its item
  EXPECT_EQ(SendMessage(lb, LB_DELETESTRING, 2, 0), 3);
  EXPECT_EQ(SendMessage(lb, LB_GETCURSEL, 0, 0), LB_ERR);
  EXPECT_EQ(SendMessage(lb, LB_DELETESTRING, 7, 0), LB_ERR);
  EXPECT_EQ(Count(LBN_SELCHANGE), 0);  // programmatic changes do not notify
  SendMessage(lb, LB_RESETCONTENT, 0, 0);
  EXPECT_EQ(SendMessage(lb, LB_GETCOUNT, 0, 0), 0);
}

TEST_F(ListBoxTest, SingleSelectionByMouseAndKeys) {
  HWND lb = List(LBS_NOTIFY, {"a", "b", "c", "d"});
  ClickItem(lb, 2);
  Pump();
  EXPECT_EQ(SendMessage(lb, LB_GETCURSEL, 0, 0), 2);
  EXPECT_EQ(Count(LBN_SELCHANGE), 1);
  EXPECT_EQ(GetFocus(), lb);
  FClock.Advance(1000);  // not a double click
  ClickItem(lb, 2);     // same item: no change
  Pump();
  EXPECT_EQ(Count(LBN_SELCHANGE), 1);
  InjectKeyPress(VK_DOWN);
  Pump();
  EXPECT_EQ(SendMessage(lb, LB_GETCURSEL, 0, 0), 3);
  InjectKeyPress(VK_HOME);
  Pump();
  EXPECT_EQ(SendMessage(lb, LB_GETCURSEL, 0, 0), 0);
  EXPECT_EQ(Count(LBN_SELCHANGE), 3);
  // A double click notifies.
  FClock.Advance(1000);
  ClickItem(lb, 1);
  ClickItem(lb, 1);
  Pump();
  EXPECT_EQ(Count(LBN_DBLCLK), 1);
  // Without LBS_NOTIFY nothing is sent.
  HWND quiet = Make(WC_LISTBOX, "", 0, 200, 10, 100, 60, 6);
  SendMessage(quiet, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>("x"));
  ClearNotes();
  InjectClick(220, 15);
  Pump();
  EXPECT_EQ(SendMessage(quiet, LB_GETCURSEL, 0, 0), 0);
  EXPECT_EQ(Count(LBN_SELCHANGE), 0);
}

TEST_F(ListBoxTest, MultipleAndExtendedSelection) {
  HWND multi = List(LBS_MULTIPLESEL | LBS_NOTIFY, {"a", "b", "c", "d"});
  ClickItem(multi, 0);
  ClickItem(multi, 2);
  Pump();
  EXPECT_EQ(Selected(multi), (std::vector<int>{0, 2}));
  ClickItem(multi, 0);  // toggles off
  Pump();
  EXPECT_EQ(Selected(multi), (std::vector<int>{2}));
  EXPECT_EQ(SendMessage(multi, LB_GETSELCOUNT, 0, 0), 1);
  EXPECT_EQ(SendMessage(multi, LB_SETCURSEL, 1, 0), LB_ERR);
  SendMessage(multi, LB_SELITEMRANGE, TRUE, MAKELPARAM(1, 3));
  EXPECT_EQ(Selected(multi), (std::vector<int>{1, 2, 3}));
  SendMessage(multi, LB_SETSEL, FALSE, -1);
  EXPECT_EQ(Selected(multi), (std::vector<int>{}));
  DestroyWindow(multi);

  HWND ext = List(LBS_EXTENDEDSEL | LBS_NOTIFY, {"a", "b", "c", "d", "e"});
  ClickItem(ext, 1);
  InjectKey(VK_SHIFT, true);
  ClickItem(ext, 3);
  InjectKey(VK_SHIFT, false);
  Pump();
  EXPECT_EQ(Selected(ext), (std::vector<int>{1, 2, 3}));
  InjectKey(VK_CONTROL, true);
  ClickItem(ext, 2);  // Ctrl toggles one
  InjectKey(VK_CONTROL, false);
  Pump();
  EXPECT_EQ(Selected(ext), (std::vector<int>{1, 3}));
  ClickItem(ext, 4);  // a plain click selects only it
  Pump();
  EXPECT_EQ(Selected(ext), (std::vector<int>{4}));
  // Shift+Up extends from the anchor.
  Keys({VK_SHIFT}, VK_UP);
  EXPECT_EQ(Selected(ext), (std::vector<int>{3, 4}));
  EXPECT_EQ(SendMessage(ext, LB_GETCARETINDEX, 0, 0), 3);
}

TEST_F(ListBoxTest, OwnerDrawFixedAndVariable) {
  ParentHooks().drawItem = RecordDraw;
  ParentHooks().measureItem = MeasureByIndex;
  gDrawn.clear();
  HWND fixed = Make(WC_LISTBOX, "", LBS_OWNERDRAWFIXED, 10, 10, 100, 60, 11);
  EXPECT_EQ(SendMessage(fixed, LB_GETITEMHEIGHT, 0, 0), 10);  // measured once, for item 0
  for (LPARAM d : {100, 200, 300}) SendMessage(fixed, LB_ADDSTRING, 0, d);  // data items (no strings)
  EXPECT_EQ(SendMessage(fixed, LB_GETITEMDATA, 1, 0), 200);
  SendMessage(fixed, LB_SETCURSEL, 1, 0);
  UpdateScreen();
  ASSERT_GE(gDrawn.size(), 3u);
  const DRAWITEMSTRUCT& d1 = gDrawn[1];
  EXPECT_EQ(d1.CtlType, ODT_LISTBOX);
  EXPECT_EQ(d1.CtlID, 11u);
  EXPECT_EQ(d1.itemID, 1u);
  EXPECT_EQ(d1.itemData, 200u);
  EXPECT_TRUE(d1.itemState & ODS_SELECTED);
  EXPECT_EQ(d1.rcItem.top, 10);
  EXPECT_EQ(d1.rcItem.bottom, 20);
  EXPECT_EQ(ScreenPixel(20, 10 + 15), 0xC80000u);  // the owner's drawing of the selected item
  EXPECT_EQ(ScreenPixel(20, 10 + 5), 0x0000C8u);

  HWND var = Make(WC_LISTBOX, "", LBS_OWNERDRAWVARIABLE | LBS_HASSTRINGS, 150, 10, 100, 40, 12);
  for (const char* s : {"a", "b", "c", "d"}) SendMessage(var, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(s));
  EXPECT_EQ(SendMessage(var, LB_GETITEMHEIGHT, 0, 0), 10);
  EXPECT_EQ(SendMessage(var, LB_GETITEMHEIGHT, 3, 0), 25);
  RECT r;
  SendMessage(var, LB_GETITEMRECT, 2, reinterpret_cast<LPARAM>(&r));
  EXPECT_EQ(r.top, 25);
  EXPECT_EQ(r.bottom, 45);
  SendMessage(var, LB_SETITEMHEIGHT, 0, MAKELPARAM(30, 0));
  SendMessage(var, LB_GETITEMRECT, 1, reinterpret_cast<LPARAM>(&r));
  EXPECT_EQ(r.top, 30);
  EXPECT_EQ(LOWORD(uintptr_t(SendMessage(var, LB_ITEMFROMPOINT, 0, MAKELPARAM(5, 35)))), 1);
  EXPECT_EQ(ItemText(var, 2), "c");
  EXPECT_EQ(SendMessage(var, LB_SETITEMHEIGHT, 0, MAKELPARAM(300, 0)), LB_ERR);

  // A virtual list: only a count, the owner draws.
  HWND virt = Make(WC_LISTBOX, "", LBS_OWNERDRAWFIXED | LBS_NODATA, 260, 10, 100, 60, 13);
  EXPECT_EQ(SendMessage(virt, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>("x")), LB_ERR);
  EXPECT_EQ(SendMessage(virt, LB_SETCOUNT, 1000, 0), 0);
  EXPECT_EQ(SendMessage(virt, LB_GETCOUNT, 0, 0), 1000);
  SendMessage(virt, LB_SETCURSEL, 999, 0);
  // The last item shows whole at the bottom: one more row above would push it out.
  RECT client, lastRect;
  GetClientRect(virt, &client);
  SendMessage(virt, LB_GETITEMRECT, 999, reinterpret_cast<LPARAM>(&lastRect));
  EXPECT_LE(lastRect.bottom, client.bottom);
  EXPECT_GT(lastRect.bottom + 10, client.bottom);
  gDrawn.clear();
  UpdateScreen();
  UINT last = 0;
  for (const DRAWITEMSTRUCT& d : gDrawn)
    if (d.hwndItem == virt) last = std::max(last, d.itemID);
  EXPECT_EQ(last, 999u);
  EXPECT_EQ(SendMessage(fixed, LB_SETCOUNT, 10, 0), LB_ERR);
}

// Rows of one height are placed by arithmetic, far above and below the top as near it; the point
// test agrees with the rectangles.
TEST_F(ListBoxTest, FixedRowsArePlacedAtAnyDistanceFromTheTop) {
  HWND lb = List(WS_VSCROLL, {}, 100);
  for (int i = 0; i < 5000; ++i) SendMessage(lb, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>("row"));
  const int h = int(SendMessage(lb, LB_GETITEMHEIGHT, 0, 0));
  ASSERT_GT(h, 0);
  SendMessage(lb, LB_SETTOPINDEX, 2500, 0);
  ASSERT_EQ(SendMessage(lb, LB_GETTOPINDEX, 0, 0), 2500);
  for (int index : {0, 2499, 2500, 2503, 4999}) {
    RECT r;
    ASSERT_EQ(SendMessage(lb, LB_GETITEMRECT, WPARAM(index), reinterpret_cast<LPARAM>(&r)), 1);
    EXPECT_EQ(r.top, (index - 2500) * h) << index;
    EXPECT_EQ(r.bottom - r.top, h) << index;
  }
  for (int y : {0, h - 1, h, 3 * h + 1}) {
    const LRESULT at = SendMessage(lb, LB_ITEMFROMPOINT, 0, MAKELPARAM(5, y));
    EXPECT_EQ(LOWORD(uintptr_t(at)), 2500 + y / h) << y;
    EXPECT_EQ(HIWORD(uintptr_t(at)), 0) << y;
  }
  // Below the last row the point is outside, on the last item.
  SendMessage(lb, LB_SETTOPINDEX, 4999, 0);
  const int top = int(SendMessage(lb, LB_GETTOPINDEX, 0, 0));
  const LRESULT below = SendMessage(lb, LB_ITEMFROMPOINT, 0, MAKELPARAM(5, (5000 - top) * h + 2));
  EXPECT_EQ(LOWORD(uintptr_t(below)), 4999);
  EXPECT_EQ(HIWORD(uintptr_t(below)), 1);
}

TEST_F(ListBoxTest, TopIndexScrollingAndHorizontalExtent) {
  HWND lb = List(WS_VSCROLL | WS_HSCROLL | LBS_NOTIFY, {}, 60);
  for (int i = 0; i < 20; ++i) SendMessage(lb, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(std::to_string(i).c_str()));
  EXPECT_EQ(SendMessage(lb, LB_GETTOPINDEX, 0, 0), 0);
  EXPECT_EQ(SendMessage(lb, LB_SETTOPINDEX, 5, 0), 0);
  EXPECT_EQ(SendMessage(lb, LB_GETTOPINDEX, 0, 0), 5);
  EXPECT_EQ(GetScrollPos(lb, SB_VERT), 5);
  SendMessage(lb, LB_SETTOPINDEX, 19, 0);  // no empty room below the last item
  const int top = int(SendMessage(lb, LB_GETTOPINDEX, 0, 0));
  EXPECT_LT(top, 19);
  EXPECT_GT(top, 10);
  EXPECT_EQ(SendMessage(lb, LB_SETTOPINDEX, 40, 0), LB_ERR);
  // Selecting an item scrolls it into view.
  SendMessage(lb, LB_SETCURSEL, 0, 0);
  EXPECT_EQ(SendMessage(lb, LB_GETTOPINDEX, 0, 0), 0);
  SendMessage(lb, WM_VSCROLL, SB_LINEDOWN, 0);
  EXPECT_EQ(SendMessage(lb, LB_GETTOPINDEX, 0, 0), 1);
  // Horizontal extent: the bar appears when the extent is wider than the box.
  EXPECT_EQ(SendMessage(lb, LB_GETHORIZONTALEXTENT, 0, 0), 0);
  SendMessage(lb, LB_SETHORIZONTALEXTENT, 500, 0);
  EXPECT_EQ(SendMessage(lb, LB_GETHORIZONTALEXTENT, 0, 0), 500);
  SCROLLBARINFO sbi;
  GetScrollBarInfo(lb, OBJID_HSCROLL, &sbi);
  EXPECT_FALSE(sbi.rgstate[0] & STATE_SYSTEM_INVISIBLE);
  SendMessage(lb, WM_HSCROLL, SB_LINEDOWN, 0);
  EXPECT_EQ(GetScrollPos(lb, SB_HORZ), 8);
}

TEST_F(ListBoxTest, TypingSelectsByPrefix) {
  HWND lb = List(LBS_NOTIFY, {"alpha", "beta", "bravo", "brick", "charlie"});
  SetFocus(lb);
  InjectText("b");
  Pump();
  EXPECT_EQ(SendMessage(lb, LB_GETCURSEL, 0, 0), 1);
  InjectText("r");  // "br" quickly after
  Pump();
  EXPECT_EQ(SendMessage(lb, LB_GETCURSEL, 0, 0), 2);
  InjectText("i");
  Pump();
  EXPECT_EQ(SendMessage(lb, LB_GETCURSEL, 0, 0), 3);
  FClock.Advance(1500);  // a pause starts a new prefix
  InjectText("c");
  Pump();
  EXPECT_EQ(SendMessage(lb, LB_GETCURSEL, 0, 0), 4);
}

TEST_F(ListBoxTest, SeveralColumnsRunDownAndAcross) {
  // 100 pixels high: rows of the item height per column, columns of 40 pixels.
  HWND lb = List(LBS_MULTICOLUMN | WS_HSCROLL | LBS_NOTIFY, {}, 100);
  for (int i = 0; i < 40; ++i) SendMessage(lb, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(std::to_string(i).c_str()));
  SendMessage(lb, LB_SETCOLUMNWIDTH, 40, 0);
  RECT client;
  GetClientRect(lb, &client);
  const int h = ItemH(lb), rows = int(client.bottom) / h;
  ASSERT_GT(rows, 1);
  RECT r;
  SendMessage(lb, LB_GETITEMRECT, WPARAM(rows + 1), reinterpret_cast<LPARAM>(&r));
  EXPECT_EQ(r.left, 40);
  EXPECT_EQ(r.top, h);
  EXPECT_EQ(r.right, 80);
  // The item under a point is found by column and row.
  EXPECT_EQ(LOWORD(SendMessage(lb, LB_ITEMFROMPOINT, 0, MAKELPARAM(45, h + 1))), rows + 1);
  EXPECT_EQ(LOWORD(SendMessage(lb, LB_ITEMFROMPOINT, 0, MAKELPARAM(5, 1))), 0);
  // The side keys move a column over; Down moves one item.
  SendMessage(lb, LB_SETCURSEL, 0, 0);
  SetFocus(lb);
  InjectKeyPress(VK_RIGHT);
  Pump();
  EXPECT_EQ(SendMessage(lb, LB_GETCURSEL, 0, 0), rows);
  InjectKeyPress(VK_DOWN);
  Pump();
  EXPECT_EQ(SendMessage(lb, LB_GETCURSEL, 0, 0), rows + 1);
  // The columns scroll sideways a column at a time; the top index is a column's first item.
  SendMessage(lb, WM_HSCROLL, SB_LINEDOWN, 0);
  EXPECT_EQ(SendMessage(lb, LB_GETTOPINDEX, 0, 0), rows);
  EXPECT_EQ(GetScrollPos(lb, SB_HORZ), 1);
  SendMessage(lb, LB_SETTOPINDEX, WPARAM(2 * rows + 1), 0);
  EXPECT_EQ(SendMessage(lb, LB_GETTOPINDEX, 0, 0) % rows, 0);
  // Selecting an item in a column out of sight scrolls it in.
  SendMessage(lb, LB_SETCURSEL, 39, 0);
  SendMessage(lb, LB_GETITEMRECT, 39, reinterpret_cast<LPARAM>(&r));
  EXPECT_GE(r.left, 0);
  EXPECT_LE(r.right, client.right);
  SendMessage(lb, LB_SETCURSEL, 0, 0);
  EXPECT_EQ(SendMessage(lb, LB_GETTOPINDEX, 0, 0), 0);
}

TEST_F(ListBoxTest, TabStopsExpandTabsInTheItems) {
  // Without LBS_USETABSTOPS the stops are refused.
  HWND plain = List(0, {"a"});
  INT stop = 20;
  EXPECT_FALSE(SendMessage(plain, LB_SETTABSTOPS, 1, reinterpret_cast<LPARAM>(&stop)));
  DestroyWindow(plain);
  HWND lb = List(LBS_USETABSTOPS, {"\tX"});
  // The text after the tab starts at the stop: 20 dialog units are five average characters.
  auto FirstInk = [&]() {
    UpdateWindow(lb);
    Pump();
    RECT r;
    SendMessage(lb, LB_GETITEMRECT, 0, reinterpret_cast<LPARAM>(&r));
    POINT p{r.left, (r.top + r.bottom) / 2};
    ClientToScreen(lb, &p);
    for (int x = 0; x < 115; ++x)
      if ((ScreenPixel(p.x + x, p.y) & 0xFFFFFF) != 0xFFFFFFu) return x;
    return -1;
  };
  EXPECT_TRUE(SendMessage(lb, LB_SETTABSTOPS, 1, reinterpret_cast<LPARAM>(&stop)));
  InvalidateRect(lb, nullptr, TRUE);
  const int At20 = FirstInk();
  stop = 40;
  EXPECT_TRUE(SendMessage(lb, LB_SETTABSTOPS, 1, reinterpret_cast<LPARAM>(&stop)));
  InvalidateRect(lb, nullptr, TRUE);
  const int At40 = FirstInk();
  ASSERT_GT(At20, 2);
  EXPECT_GT(At40, At20 + 10);
}
