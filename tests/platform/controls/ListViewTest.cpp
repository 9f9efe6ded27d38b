#include "ControlTestUtil.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "platform/controls/ListView.h"
#include "platform/controls/UxTheme.h"
#include "platform/gdi/Gdi.h"
#include "platform/gdi/Text.h"
#include "platform/rtl/Clock.h"
#include "platform/win/Keys.h"
#include "platform/win/Messages.h"
#include "platform/win/Screen.h"

namespace {

struct TLvNote {
  UINT code;
  int item;
  int sub;
  UINT newState;
  UINT oldState;
  std::string text = {};
};

std::vector<TLvNote> gLvNotes;
std::function<LRESULT(NMHDR*)> gLvHook;

LRESULT LvParentProc(HWND h, UINT m, WPARAM w, LPARAM l) {
  if (m == WM_NOTIFY) {
    auto* hdr = reinterpret_cast<NMHDR*>(l);
    // Painting asks too: those notes are only for the hook.
    if (hdr->code == NM_CUSTOMDRAW || hdr->code == LVN_ODCACHEHINT || hdr->code == LVN_GETEMPTYMARKUP)
      return gLvHook ? gLvHook(hdr) : 0;
    TLvNote note{hdr->code, -1, 0, 0, 0};
    switch (hdr->code) {
      case LVN_ITEMCHANGING:
      case LVN_ITEMCHANGED:
      case LVN_INSERTITEM:
      case LVN_DELETEITEM:
      case LVN_DELETEALLITEMS:
      case LVN_COLUMNCLICK: {
        auto* nm = reinterpret_cast<NMLISTVIEW*>(l);
        note = TLvNote{hdr->code, nm->iItem, nm->iSubItem, nm->uNewState, nm->uOldState};
        break;
      }
      case LVN_BEGINDRAG:
      case LVN_BEGINRDRAG: note.item = reinterpret_cast<NMLISTVIEW*>(l)->iItem; break;
      case LVN_GETINFOTIP: note.item = reinterpret_cast<NMLVGETINFOTIP*>(l)->iItem; break;
      case LVN_BEGINLABELEDIT:
      case LVN_ENDLABELEDIT: {
        auto* di = reinterpret_cast<NMLVDISPINFO*>(l);
        note.item = di->item.iItem;
        note.text = di->item.pszText ? di->item.pszText : "<null>";
        break;
      }
      case NM_CLICK:
      case NM_DBLCLK:
      case LVN_ITEMACTIVATE: {
        auto* nm = reinterpret_cast<NMITEMACTIVATE*>(l);
        note.item = nm->iItem;
        note.sub = nm->iSubItem;
        break;
      }
    }
    gLvNotes.push_back(note);
    return gLvHook ? gLvHook(hdr) : 0;
  }
  return DefWindowProc(h, m, w, l);
}

class ListViewTest : public CommonControlTest {
protected:
  void SetUp() override {
    OpenScreen(LvParentProc, "ListTestParent");
    if (HasFatalFailure()) return;
    gLvNotes.clear();
    gLvHook = nullptr;
  }
  void TearDown() override {
    gLvHook = nullptr;
    CloseScreen();
    gLvNotes.clear();
  }
  HWND Make(DWORD style, int w = 300, int h = 200) {
    HWND l = CreateWindowEx(0, WC_LISTVIEW, "", WS_CHILD | WS_VISIBLE | style, 0, 0, w, h, FParent,
                            reinterpret_cast<HMENU>(intptr_t(5)), nullptr, nullptr);
    EXPECT_TRUE(l);
    return l;
  }
  static void Column(HWND l, int i, const char* text, int cx) {
    LVCOLUMN c;
    c.mask = LVCF_TEXT | LVCF_WIDTH;
    c.pszText = const_cast<char*>(text);
    c.cx = cx;
    EXPECT_EQ(ListView_InsertColumn(l, i, &c), i);
  }
  static int Add(HWND l, int at, const char* text, LPARAM param = 0) {
    LVITEM it;
    it.mask = LVIF_TEXT | LVIF_PARAM;
    it.iItem = at;
    it.pszText = const_cast<char*>(text);
    it.lParam = param;
    return ListView_InsertItem(l, &it);
  }
  static std::string Text(HWND l, int i, int sub = 0) {
    char buffer[64] = {};
    ListView_GetItemText(l, i, sub, buffer, sizeof(buffer));
    return buffer;
  }
  void Click(HWND l, int x, int y) {
    POINT p{x, y};
    ClientToScreen(l, &p);
    InjectClick(p.x, p.y);
    ProcessMessages();
  }
  static RECT Rect(HWND l, int i, int code) {
    RECT rc;
    EXPECT_TRUE(ListView_GetItemRect(l, i, &rc, code));
    return rc;
  }
  std::vector<int> Selected(HWND l) {
    std::vector<int> out;
    for (int i = ListView_GetNextItem(l, -1, LVNI_SELECTED); i >= 0; i = ListView_GetNextItem(l, i, LVNI_SELECTED))
      out.push_back(i);
    return out;
  }
  int CountOf(UINT code) const {
    int n = 0;
    for (auto& note : gLvNotes) n += note.code == code;
    return n;
  }

};

TEST_F(ListViewTest, ReportItemsSubItemsAndColumns) {
  HWND l = Make(LVS_REPORT);
  Column(l, 0, "Name", 100);
  Column(l, 1, "Size", 60);
  EXPECT_EQ(Add(l, 0, "b"), 0);
  EXPECT_EQ(Add(l, 0, "a"), 0);
  EXPECT_EQ(Add(l, 99, "c"), 2);  // past the end: appended
  ListView_SetItemText(l, 1, 1, "12 KB");
  EXPECT_EQ(ListView_GetItemCount(l), 3);
  EXPECT_EQ(Text(l, 0), "a");
  EXPECT_EQ(Text(l, 1), "b");
  EXPECT_EQ(Text(l, 1, 1), "12 KB");
  EXPECT_EQ(Text(l, 2, 1), "");
  EXPECT_EQ(CountOf(LVN_INSERTITEM), 3);

  char buffer[16] = {};
  LVCOLUMN c;
  c.mask = LVCF_TEXT | LVCF_WIDTH;
  c.pszText = buffer;
  c.cchTextMax = sizeof(buffer);
  ASSERT_TRUE(SendMessage(l, LVM_GETCOLUMN, 1, reinterpret_cast<LPARAM>(&c)));
  EXPECT_STREQ(buffer, "Size");
  EXPECT_EQ(c.cx, 60);
  EXPECT_TRUE(SendMessage(l, LVM_SETCOLUMNWIDTH, 1, 80));
  EXPECT_EQ(SendMessage(l, LVM_GETCOLUMNWIDTH, 1, 0), 80);

  // Rows lie under the header, one after the other; the label starts the row.
  RECT r0 = Rect(l, 0, LVIR_BOUNDS), r1 = Rect(l, 1, LVIR_BOUNDS);
  EXPECT_GT(r0.top, 0);
  EXPECT_EQ(r1.top, r0.bottom);
  EXPECT_EQ(r0.right - r0.left, 180);

  // Deleting shifts the indices; a bad index fails.
  gLvNotes.clear();
  EXPECT_TRUE(ListView_DeleteItem(l, 0));
  EXPECT_EQ(Text(l, 0), "b");
  EXPECT_FALSE(ListView_DeleteItem(l, 5));
  EXPECT_FALSE(ListView_DeleteItem(l, -1));
  ASSERT_EQ(CountOf(LVN_DELETEITEM), 1);
  EXPECT_TRUE(ListView_DeleteAllItems(l));
  EXPECT_EQ(ListView_GetItemCount(l), 0);
  EXPECT_EQ(CountOf(LVN_DELETEALLITEMS), 1);
  EXPECT_EQ(CountOf(LVN_DELETEITEM), 3);
}

TEST_F(ListViewTest, SortedStyleInsertsInOrder) {
  HWND l = Make(LVS_REPORT | LVS_SORTASCENDING);
  Column(l, 0, "Name", 100);
  Add(l, 0, "pear");
  Add(l, 0, "Apple");
  Add(l, 0, "fig");
  EXPECT_EQ(Text(l, 0), "Apple");
  EXPECT_EQ(Text(l, 1), "fig");
  EXPECT_EQ(Text(l, 2), "pear");
}

TEST_F(ListViewTest, ClicksSelectWithNotificationsAndHeaderClicksNameTheColumn) {
  HWND l = Make(LVS_REPORT | LVS_SHOWSELALWAYS);
  Column(l, 0, "Name", 100);
  Column(l, 1, "Kind", 80);
  for (const char* s : {"zero", "one", "two", "three"}) Add(l, ListView_GetItemCount(l), s);
  RECT r1 = Rect(l, 1, LVIR_LABEL);
  Click(l, r1.left + 4, (r1.top + r1.bottom) / 2);
  EXPECT_EQ(Selected(l), (std::vector<int>{1}));
  EXPECT_EQ(ListView_GetNextItem(l, -1, LVNI_FOCUSED), 1);
  bool sawChanged = false;
  for (auto& n : gLvNotes) {
    if (n.code == LVN_ITEMCHANGED && n.item == 1) {
      EXPECT_EQ(n.oldState, 0u);
      EXPECT_EQ(n.newState, LVIS_SELECTED | LVIS_FOCUSED);
      sawChanged = true;
    }
  }
  EXPECT_TRUE(sawChanged);
  EXPECT_EQ(gLvNotes.back().code, NM_CLICK);
  EXPECT_EQ(gLvNotes.back().item, 1);

  // Ctrl adds, Shift takes the range from the mark.
  RECT r3 = Rect(l, 3, LVIR_LABEL);
  InjectKey(VK_CONTROL, true);
  Click(l, r3.left + 4, (r3.top + r3.bottom) / 2);
  InjectKey(VK_CONTROL, false);
  EXPECT_EQ(Selected(l), (std::vector<int>{1, 3}));
  RECT r0 = Rect(l, 0, LVIR_LABEL);
  InjectKey(VK_SHIFT, true);
  Click(l, r0.left + 4, (r0.top + r0.bottom) / 2);
  InjectKey(VK_SHIFT, false);
  EXPECT_EQ(Selected(l), (std::vector<int>{0, 1, 2, 3}));
  EXPECT_EQ(ListView_GetSelectedCount(l), 4u);

  // A refused change leaves the selection; a click on empty space clears it.
  gLvHook = [](NMHDR* h) -> LRESULT { return h->code == LVN_ITEMCHANGING; };
  Click(l, r0.left + 4, (r0.top + r0.bottom) / 2);
  EXPECT_EQ(Selected(l).size(), 4u);
  gLvHook = nullptr;
  Click(l, 20, 190);
  EXPECT_TRUE(Selected(l).empty());

  // The header.
  gLvNotes.clear();
  Click(l, 120, 3);
  ASSERT_EQ(CountOf(LVN_COLUMNCLICK), 1);
  for (auto& n : gLvNotes) {
    if (n.code == LVN_COLUMNCLICK) {
      EXPECT_EQ(n.sub, 1);
    }
  }
}

TEST_F(ListViewTest, KeyboardMovesFocusAndSelection) {
  HWND l = Make(LVS_REPORT | LVS_SINGLESEL, 300, 80);
  Column(l, 0, "Name", 100);
  for (int n = 0; n < 20; ++n) Add(l, n, "row");
  SetFocus(l);
  InjectKeyPress(VK_DOWN);  // nothing focused yet: the first item
  ProcessMessages();
  EXPECT_EQ(Selected(l), (std::vector<int>{0}));
  InjectKeyPress(VK_DOWN);
  ProcessMessages();
  EXPECT_EQ(Selected(l), (std::vector<int>{1}));
  InjectKeyPress(VK_END);
  ProcessMessages();
  EXPECT_EQ(Selected(l), (std::vector<int>{19}));
  EXPECT_GT(ListView_GetTopIndex(l), 0);  // scrolled into view
  RECT r = Rect(l, 19, LVIR_BOUNDS);
  RECT client;
  GetClientRect(l, &client);
  EXPECT_LE(r.bottom, client.bottom);
  InjectKeyPress(VK_HOME);
  ProcessMessages();
  EXPECT_EQ(Selected(l), (std::vector<int>{0}));
  EXPECT_EQ(ListView_GetTopIndex(l), 0);
  // Single selection: Shift does not extend.
  InjectKey(VK_SHIFT, true);
  InjectKeyPress(VK_DOWN);
  InjectKey(VK_SHIFT, false);
  ProcessMessages();
  EXPECT_EQ(Selected(l), (std::vector<int>{1}));
}

TEST_F(ListViewTest, IconViewLaysItemsOutInRowsOfCells) {
  HIMAGELIST big = ImageList_Create(32, 32, ILC_COLOR32, 1, 1);
  HWND l = Make(LVS_ICON, 240, 200);
  ListView_SetImageList(l, big, LVSIL_NORMAL);
  for (int n = 0; n < 7; ++n) Add(l, n, "item");
  RECT a = Rect(l, 0, LVIR_BOUNDS), b = Rect(l, 1, LVIR_BOUNDS);
  int cell = a.right - a.left;
  int perRow = 240 / cell;
  ASSERT_GE(perRow, 2);
  EXPECT_EQ(b.left, a.right);
  EXPECT_EQ(b.top, a.top);
  RECT wrap = Rect(l, perRow, LVIR_BOUNDS);
  EXPECT_EQ(wrap.left, 0);
  EXPECT_EQ(wrap.top, a.bottom);
  // The icon sits above the label, both inside the cell; hit tests tell them apart.
  RECT icon = Rect(l, 1, LVIR_ICON), label = Rect(l, 1, LVIR_LABEL);
  EXPECT_LE(icon.bottom, label.top);
  LVHITTESTINFO ht;
  ht.pt = POINT{(icon.left + icon.right) / 2, (icon.top + icon.bottom) / 2};
  EXPECT_EQ(ListView_HitTest(l, &ht), 1);
  EXPECT_EQ(ht.flags, LVHT_ONITEMICON);
  ht.pt = POINT{(label.left + label.right) / 2, (label.top + label.bottom) / 2};
  EXPECT_EQ(ListView_HitTest(l, &ht), 1);
  EXPECT_EQ(ht.flags, LVHT_ONITEMLABEL);
  ht.pt = POINT{200, 190};
  EXPECT_EQ(ListView_HitTest(l, &ht), -1);
  EXPECT_EQ(ht.flags, LVHT_NOWHERE);
  // Arrow keys move by cells: right to the next, down a whole row.
  SetFocus(l);
  ListView_SetItemState(l, 0, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
  InjectKeyPress(VK_RIGHT);
  ProcessMessages();
  EXPECT_EQ(ListView_GetNextItem(l, -1, LVNI_FOCUSED), 1);
  InjectKeyPress(VK_DOWN);
  ProcessMessages();
  EXPECT_EQ(ListView_GetNextItem(l, -1, LVNI_FOCUSED), 1 + perRow);
  EXPECT_EQ(ListView_GetNextItem(l, 1 + perRow, LVNI_ABOVE), 1);
  DestroyWindow(l);
  ImageList_Destroy(big);
}

TEST_F(ListViewTest, VirtualItemsAskForTextImageAndOverlay) {
  HIMAGELIST small = ImageList_Create(16, 16, ILC_COLOR32, 1, 1);
  HWND l = Make(LVS_REPORT | LVS_OWNERDATA);
  ListView_SetImageList(l, small, LVSIL_SMALL);
  Column(l, 0, "Name", 100);
  Column(l, 1, "Size", 60);
  EXPECT_TRUE(SendMessage(l, LVM_SETITEMCOUNT, 100000, 0));
  EXPECT_EQ(ListView_GetItemCount(l), 100000);
  EXPECT_EQ(Add(l, 0, "not here"), -1);  // a virtual list takes no items
  std::vector<int> asked;
  UINT overlayMask = 0;
  gLvHook = [&](NMHDR* h) -> LRESULT {
    if (h->code != LVN_GETDISPINFO) return 0;
    auto* di = reinterpret_cast<NMLVDISPINFO*>(h);
    asked.push_back(di->item.iItem);
    if (di->item.mask & LVIF_TEXT)
      std::snprintf(di->item.pszText, size_t(di->item.cchTextMax), "%d/%d", di->item.iItem, di->item.iSubItem);
    if (di->item.mask & LVIF_IMAGE) {
      di->item.iImage = 0;
      di->item.state = INDEXTOOVERLAYMASK(2);
      overlayMask = di->item.stateMask;
    }
    return 0;
  };
  EXPECT_EQ(Text(l, 99999, 1), "99999/1");
  UpdateScreen();
  EXPECT_EQ(overlayMask, LVIS_OVERLAYMASK);
  // Only the items on the screen were asked for.
  EXPECT_LT(*std::max_element(asked.begin(), asked.end()), 100000);
  EXPECT_LT(int(asked.size()), 200);
  // Selection state is the list's own.
  ListView_SetItemState(l, 5000, LVIS_SELECTED, LVIS_SELECTED);
  EXPECT_EQ(ListView_GetNextItem(l, -1, LVNI_SELECTED), 5000);
  EXPECT_TRUE(ListView_EnsureVisible(l, 5000, FALSE));
  EXPECT_GT(ListView_GetTopIndex(l), 4000);
  EXPECT_FALSE(SendMessage(l, LVM_SETITEMCOUNT, WPARAM(-5), 0));
  EXPECT_TRUE(SendMessage(l, LVM_SETITEMCOUNT, 10, 0));
  EXPECT_EQ(ListView_GetNextItem(l, -1, LVNI_SELECTED), -1);
  DestroyWindow(l);
  ImageList_Destroy(small);
}

TEST_F(ListViewTest, LabelEditingAcceptedAndCancelled) {
  HWND l = Make(LVS_REPORT | LVS_EDITLABELS);
  Column(l, 0, "Name", 120);
  Add(l, 0, "old");
  Add(l, 1, "other");
  gLvHook = [](NMHDR* h) -> LRESULT { return h->code == LVN_ENDLABELEDIT; };
  HWND e = reinterpret_cast<HWND>(SendMessage(l, LVM_EDITLABEL, 0, 0));
  ASSERT_TRUE(e);
  EXPECT_EQ(GetFocus(), e);
  InjectText("new");
  ProcessMessages();
  InjectKeyPress(VK_RETURN);
  ProcessMessages();
  EXPECT_FALSE(IsWindow(e));
  EXPECT_EQ(Text(l, 0), "new");
  EXPECT_EQ(GetFocus(), l);

  // Escape cancels; F2 edits the focused item.
  ListView_SetItemState(l, 1, LVIS_FOCUSED | LVIS_SELECTED, LVIS_FOCUSED | LVIS_SELECTED);
  InjectKeyPress(VK_F2);
  ProcessMessages();
  e = reinterpret_cast<HWND>(SendMessage(l, LVM_GETEDITCONTROL, 0, 0));
  ASSERT_TRUE(e);
  EXPECT_EQ(GetWindowTextString(e), "other");
  InjectText("x");
  ProcessMessages();
  InjectKeyPress(VK_ESCAPE);
  ProcessMessages();
  EXPECT_FALSE(IsWindow(e));
  EXPECT_EQ(Text(l, 1), "other");
  std::string last;
  for (auto& n : gLvNotes)
    if (n.code == LVN_ENDLABELEDIT) last = n.text;
  EXPECT_EQ(last, "<null>");

  // Deleting the edited item ends the editing.
  e = reinterpret_cast<HWND>(SendMessage(l, LVM_EDITLABEL, 1, 0));
  ASSERT_TRUE(e);
  ListView_DeleteItem(l, 1);
  EXPECT_FALSE(IsWindow(e));
  EXPECT_EQ(SendMessage(l, LVM_GETEDITCONTROL, 0, 0), 0);
}

TEST_F(ListViewTest, DragsAndInfoTips) {
  HWND l = Make(LVS_REPORT);
  Column(l, 0, "Name", 120);
  Add(l, 0, "zero");
  Add(l, 1, "one");
  SendMessage(l, LVM_SETEXTENDEDLISTVIEWSTYLE, LVS_EX_INFOTIP, LVS_EX_INFOTIP);
  RECT r1 = Rect(l, 1, LVIR_LABEL);
  POINT p{r1.left + 4, (r1.top + r1.bottom) / 2};
  ClientToScreen(l, &p);
  InjectMouseMove(p.x, p.y);
  ProcessMessages();
  ASSERT_EQ(CountOf(LVN_GETINFOTIP), 1);
  InjectMouseButton(0, true);
  InjectMouseMove(p.x + 15, p.y + 8);
  InjectMouseButton(0, false);
  ProcessMessages();
  ASSERT_EQ(CountOf(LVN_BEGINDRAG), 1);
  for (auto& n : gLvNotes) {
    if (n.code == LVN_BEGINDRAG || n.code == LVN_GETINFOTIP) {
      EXPECT_EQ(n.item, 1);
    }
  }
  EXPECT_EQ(CountOf(NM_CLICK), 0);  // a drag is no click
}

uint32_t ListViewRgb(COLORREF c) { return (uint32_t(GetRValue(c)) << 16) | (uint32_t(GetGValue(c)) << 8) | GetBValue(c); }

// An empty list asks its parent for the text to show in its place, under the header: drawn in
// the text colour, centred when asked, and neither asked for nor drawn once the list has items;
// a parent that does not answer leaves the list blank.
TEST_F(ListViewTest, AnEmptyListShowsItsParentsText) {
  const uint32_t back = ListViewRgb(GetSysColor(COLOR_WINDOW));
  // The columns of a band of the list's client area that hold pixels other than the background.
  auto inked = [&](HWND l, int top, int bottom) {
    UpdateScreen();
    RECT c;
    GetClientRect(l, &c);
    int first = -1, last = -1;
    for (int y = top; y < bottom; ++y)
      for (int x = 0; x < c.right; ++x) {
        POINT p{x, y};
        ClientToScreen(l, &p);
        if (ScreenPixel(p.x, p.y) != back) {
          if (first < 0 || x < first) first = x;
          last = std::max(last, x);
        }
      }
    return std::pair<int, int>{first, last};
  };
  int asked = 0;
  DWORD flags = 0;
  const char* text = "This folder cannot be opened.";
  gLvHook = [&](NMHDR* hdr) -> LRESULT {
    if (hdr->code != LVN_GETEMPTYMARKUP) return 0;
    ++asked;
    if (!text) return FALSE;
    auto* markup = reinterpret_cast<NMLVEMPTYMARKUP*>(hdr);
    markup->dwFlags = flags;
    std::snprintf(markup->szMarkup, sizeof markup->szMarkup, "%s", text);
    return TRUE;
  };
  HWND l = Make(LVS_REPORT);
  Column(l, 0, "Name", 120);
  const int header = 24;
  UpdateScreen();
  EXPECT_GT(asked, 0);
  const auto left = inked(l, header, 60);
  EXPECT_GE(left.first, 0) << "the text is drawn";
  EXPECT_LT(left.first, 20) << "at the left";
  flags = EMF_CENTERED;
  InvalidateRect(l, nullptr, TRUE);
  const auto centred = inked(l, header, 60);
  EXPECT_NEAR((centred.first + centred.second) / 2, 150, 6) << "centred";
  // No answer: nothing drawn.
  text = nullptr;
  InvalidateRect(l, nullptr, TRUE);
  EXPECT_EQ(inked(l, header, 60).first, -1);
  // With items the parent is not asked.
  text = "This folder cannot be opened.";
  Add(l, 0, "first");
  asked = 0;
  InvalidateRect(l, nullptr, TRUE);
  UpdateScreen();
  EXPECT_EQ(asked, 0);
  DestroyWindow(l);
}

TEST_F(ListViewTest, ReportPaintsHeaderSelectionAndSmallIcons) {
  HIMAGELIST small = ImageList_Create(16, 16, ILC_COLOR32, 1, 1);
  HDC screen = GetDC(nullptr);
  HBITMAP bmp = CreateCompatibleBitmap(screen, 16, 16);
  ReleaseDC(nullptr, screen);
  HDC dc = CreateCompatibleDC(nullptr);
  HGDIOBJ old = SelectObject(dc, bmp);
  RECT all{0, 0, 16, 16};
  HBRUSH green = CreateSolidBrush(RGB(0, 160, 0));
  FillRect(dc, &all, green);
  SelectObject(dc, old);
  DeleteDC(dc);
  ASSERT_EQ(ImageList_Add(small, bmp, nullptr), 0);
  DeleteObject(bmp);
  DeleteObject(green);

  HWND l = Make(LVS_REPORT);
  ListView_SetImageList(l, small, LVSIL_SMALL);
  Column(l, 0, "Name", 120);
  Add(l, 0, "first");
  Add(l, 1, "second");
  SetFocus(l);
  ListView_SetItemState(l, 1, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
  UpdateScreen();
  RECT icon0 = Rect(l, 0, LVIR_ICON), label1 = Rect(l, 1, LVIR_LABEL), label0 = Rect(l, 0, LVIR_LABEL);
  EXPECT_EQ(ScreenPixel(icon0.left + 8, icon0.top + 8), 0x00A000u);
  EXPECT_EQ(ScreenPixel(label1.right - 3, label1.top + 2), ListViewRgb(GetSysColor(COLOR_HIGHLIGHT)));
  EXPECT_EQ(ScreenPixel(label0.right - 3, label0.top + 2), ListViewRgb(GetSysColor(COLOR_WINDOW)));
  // The header band: classic button face; with visual styles the theme's items, the area after
  // the last column an empty item of its own.
  const bool styled = UxTheme::VisualStylesEnabled();
  for (bool on : {false, true}) {
    UxTheme::SetVisualStylesEnabledForSession(on);
    InvalidateRect(l, nullptr, TRUE);
    UpdateScreen();
    const uint32_t band = on ? 0xFFFFFFu : ListViewRgb(GetSysColor(COLOR_BTNFACE));
    EXPECT_EQ(ScreenPixel(60, 3), band) << on;
    EXPECT_EQ(ScreenPixel(200, 3), band) << on;
  }
  UxTheme::SetVisualStylesEnabledForSession(styled);
  DestroyWindow(l);
  ImageList_Destroy(small);
}

}  // namespace

namespace {

TEST_F(ListViewTest, SmallIconViewFillsRowsAndListViewFillsColumns) {
  HIMAGELIST small = ImageList_Create(16, 16, ILC_COLOR32, 1, 1);
  HWND l = Make(LVS_SMALLICON, 400, 100);
  ListView_SetImageList(l, small, LVSIL_SMALL);
  for (const char* s : {"a", "bb", "a much longer label", "d", "e", "f", "g", "h", "i", "j"}) Add(l, ListView_GetItemCount(l), s);
  // One cell width for all, wide enough for the longest label.
  RECT a = Rect(l, 0, LVIR_BOUNDS), b = Rect(l, 1, LVIR_BOUNDS), longest = Rect(l, 2, LVIR_LABEL);
  int cell = a.right - a.left;
  EXPECT_EQ(b.left, a.right);
  EXPECT_EQ(b.top, a.top);
  EXPECT_LE(longest.right, Rect(l, 2, LVIR_BOUNDS).right);
  char buffer[64] = {};
  ListView_GetItemText(l, 2, 0, buffer, sizeof(buffer));
  EXPECT_GE(longest.right - longest.left, int(std::strlen(buffer)) * 3);
  RECT client;
  GetClientRect(l, &client);
  int perRow = client.right / cell;
  ASSERT_GE(perRow, 2);
  EXPECT_EQ(Rect(l, perRow, LVIR_BOUNDS).left, 0);
  EXPECT_EQ(Rect(l, perRow, LVIR_BOUNDS).top, a.bottom);
  // The icon sits left of the label.
  RECT icon = Rect(l, 1, LVIR_ICON), label = Rect(l, 1, LVIR_LABEL);
  EXPECT_LE(icon.right, label.left);
  EXPECT_EQ(icon.top - b.top, (b.bottom - b.top - 16) / 2);

  // The list view: top to bottom, then the next column; scrolled sideways.
  SetWindowLongPtr(l, GWL_STYLE, (GetWindowLongPtr(l, GWL_STYLE) & ~LVS_TYPEMASK) | LVS_LIST);
  SetWindowPos(l, nullptr, 0, 0, 300, 100, SWP_NOZORDER | SWP_NOMOVE);
  SendMessage(l, LVM_SETCOLUMNWIDTH, 0, 120);
  EXPECT_EQ(SendMessage(l, LVM_GETCOLUMNWIDTH, 0, 0), 120);
  GetClientRect(l, &client);
  int rowH = Rect(l, 0, LVIR_BOUNDS).bottom - Rect(l, 0, LVIR_BOUNDS).top;
  int rows = client.bottom / rowH;
  ASSERT_GE(rows, 2);
  EXPECT_EQ(Rect(l, 1, LVIR_BOUNDS).left, 0);
  EXPECT_EQ(Rect(l, 1, LVIR_BOUNDS).top, rowH);
  EXPECT_EQ(Rect(l, rows, LVIR_BOUNDS).left, 120);
  EXPECT_EQ(Rect(l, rows, LVIR_BOUNDS).top, 0);
  EXPECT_EQ(ListView_GetNextItem(l, 0, LVNI_TORIGHT), rows);
  EXPECT_EQ(ListView_GetNextItem(l, rows, LVNI_ABOVE), rows - 1);
  // Keys: Right moves a column, Down an item.
  SetFocus(l);
  ListView_SetItemState(l, 0, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
  InjectKeyPress(VK_RIGHT);
  ProcessMessages();
  EXPECT_EQ(ListView_GetNextItem(l, -1, LVNI_FOCUSED), rows);
  InjectKeyPress(VK_DOWN);
  ProcessMessages();
  EXPECT_EQ(ListView_GetNextItem(l, -1, LVNI_FOCUSED), rows + 1);
  // The last item is beyond the client width: EnsureVisible and LVM_SCROLL move by whole columns.
  EXPECT_TRUE(ListView_EnsureVisible(l, 9, FALSE));
  RECT last = Rect(l, 9, LVIR_BOUNDS);
  EXPECT_LE(last.right, client.right);
  EXPECT_EQ(last.left % 120, 0);
  EXPECT_GT(ListView_GetTopIndex(l), 0);
  SendMessage(l, LVM_SCROLL, WPARAM(-1000), 0);
  EXPECT_EQ(Rect(l, 0, LVIR_BOUNDS).left, 0);
  SendMessage(l, LVM_SCROLL, 10, 0);
  EXPECT_EQ(Rect(l, 0, LVIR_BOUNDS).left, -120);
  // Vertical scrolling goes by whole rows, rounded to the nearest.
  SetWindowLongPtr(l, GWL_STYLE, (GetWindowLongPtr(l, GWL_STYLE) & ~LVS_TYPEMASK) | LVS_REPORT);
  SendMessage(l, LVM_SCROLL, 0, rowH * 2 + rowH / 2 - 1);
  EXPECT_EQ(ListView_GetTopIndex(l), 2);
  SendMessage(l, LVM_SCROLL, 0, 1);
  EXPECT_EQ(ListView_GetTopIndex(l), 3);
  SendMessage(l, LVM_SCROLL, 0, -rowH * 3);
  EXPECT_EQ(ListView_GetTopIndex(l), 0);
  SetWindowLongPtr(l, GWL_STYLE, (GetWindowLongPtr(l, GWL_STYLE) & ~LVS_TYPEMASK) | LVS_LIST);
  SendMessage(l, LVM_SCROLL, 120, 0);
  // Hit tests follow the columns.
  LVHITTESTINFO ht;
  RECT r = Rect(l, rows + 1, LVIR_LABEL);
  ht.pt = POINT{r.left + 2, (r.top + r.bottom) / 2};
  EXPECT_EQ(ListView_HitTest(l, &ht), rows + 1);
  EXPECT_TRUE(SendMessage(l, LVM_ARRANGE, LVA_DEFAULT, 0) == FALSE);  // nothing to arrange in a list
  DestroyWindow(l);
  ImageList_Destroy(small);
}

TEST_F(ListViewTest, CustomDrawColoursItemsAndSubItems) {
  HWND l = Make(LVS_REPORT, 300, 100);
  Column(l, 0, "Name", 100);
  Column(l, 1, "Kind", 100);
  Add(l, 0, "plain", 10);
  Add(l, 1, "coloured", 11);
  ListView_SetItemText(l, 1, 1, "sub");
  std::vector<std::pair<DWORD, int>> stages;  // (stage, item or subitem)
  gLvHook = [&](NMHDR* h) -> LRESULT {
    if (h->code != NM_CUSTOMDRAW) return 0;
    auto* cd = reinterpret_cast<NMLVCUSTOMDRAW*>(h);
    DWORD stage = cd->nmcd.dwDrawStage;
    stages.emplace_back(stage, stage & CDDS_SUBITEM ? cd->iSubItem : int(cd->nmcd.dwItemSpec));
    if (stage == CDDS_PREPAINT) return CDRF_NOTIFYITEMDRAW | CDRF_NOTIFYPOSTPAINT;
    if (stage == CDDS_ITEMPREPAINT) {
      EXPECT_EQ(cd->nmcd.lItemlParam, 10 + LPARAM(cd->nmcd.dwItemSpec));
      return cd->nmcd.dwItemSpec == 1 ? CDRF_NOTIFYSUBITEMDRAW : CDRF_DODEFAULT;
    }
    if (stage == (CDDS_ITEMPREPAINT | CDDS_SUBITEM)) {
      cd->clrTextBk = cd->iSubItem == 1 ? RGB(0, 200, 0) : RGB(0, 0, 200);
      return CDRF_DODEFAULT;
    }
    return CDRF_DODEFAULT;
  };
  UpdateScreen();
  EXPECT_EQ(stages, (std::vector<std::pair<DWORD, int>>{{CDDS_PREPAINT, 0},
                                                         {CDDS_ITEMPREPAINT, 0},
                                                         {CDDS_ITEMPREPAINT, 1},
                                                         {CDDS_ITEMPREPAINT | CDDS_SUBITEM, 0},
                                                         {CDDS_ITEMPREPAINT | CDDS_SUBITEM, 1},
                                                         {CDDS_POSTPAINT, 0}}));
  RECT row = Rect(l, 1, LVIR_BOUNDS);
  POINT label{Rect(l, 1, LVIR_LABEL).right - 3, row.top + 2}, sub{180, row.top + 2};
  ClientToScreen(l, &label);
  ClientToScreen(l, &sub);
  EXPECT_EQ(ScreenPixel(label.x, label.y) & 0xFFFFFF, 0x0000C8u);
  EXPECT_EQ(ScreenPixel(sub.x, sub.y) & 0xFFFFFF, 0x00C800u);
  // Skipping the default drawing at the first stage leaves the background only.
  gLvHook = [](NMHDR* h) -> LRESULT { return h->code == NM_CUSTOMDRAW ? CDRF_SKIPDEFAULT : 0; };
  InvalidateRect(l, nullptr, TRUE);
  UpdateScreen();
  POINT blank{290, 90};
  ClientToScreen(l, &blank);
  EXPECT_EQ(ScreenPixel(label.x, label.y), ScreenPixel(blank.x, blank.y));
  EXPECT_EQ(ScreenPixel(sub.x, sub.y), ScreenPixel(blank.x, blank.y));
  DestroyWindow(l);
}

TEST_F(ListViewTest, FindItemAndTypingAskAVirtualListsParent) {
  HWND plain = Make(LVS_REPORT);
  Column(plain, 0, "Name", 100);
  for (const char* s : {"Apple", "banana", "Blueberry", "cherry"}) Add(plain, ListView_GetItemCount(plain), s, LPARAM(s[0]));
  LVFINDINFO fi;
  fi.flags = LVFI_STRING | LVFI_PARTIAL;
  fi.psz = "b";
  EXPECT_EQ(SendMessage(plain, LVM_FINDITEM, WPARAM(-1), reinterpret_cast<LPARAM>(&fi)), 1);
  EXPECT_EQ(SendMessage(plain, LVM_FINDITEM, 1, reinterpret_cast<LPARAM>(&fi)), 2);
  EXPECT_EQ(SendMessage(plain, LVM_FINDITEM, 2, reinterpret_cast<LPARAM>(&fi)), -1);
  fi.flags |= LVFI_WRAP;
  EXPECT_EQ(SendMessage(plain, LVM_FINDITEM, 2, reinterpret_cast<LPARAM>(&fi)), 1);
  fi.flags = LVFI_STRING;
  fi.psz = "BANANA";
  EXPECT_EQ(SendMessage(plain, LVM_FINDITEM, WPARAM(-1), reinterpret_cast<LPARAM>(&fi)), 1);
  fi.flags = LVFI_PARAM;
  fi.lParam = 'c';
  EXPECT_EQ(SendMessage(plain, LVM_FINDITEM, WPARAM(-1), reinterpret_cast<LPARAM>(&fi)), 3);
  // Typing moves the focus: "bl" goes on from banana to Blueberry; a pause starts over.
  SetFocus(plain);
  for (char c : std::string("bl")) {
    SendMessage(plain, WM_CHAR, WPARAM(c), 0);
  }
  EXPECT_EQ(ListView_GetNextItem(plain, -1, LVNI_FOCUSED), 2);
  FClock.Advance(2000);
  SendMessage(plain, WM_CHAR, 'c', 0);
  EXPECT_EQ(ListView_GetNextItem(plain, -1, LVNI_FOCUSED), 3);
  DestroyWindow(plain);

  HWND l = Make(LVS_REPORT | LVS_OWNERDATA);
  Column(l, 0, "Name", 100);
  SendMessage(l, LVM_SETITEMCOUNT, 500, 0);
  int start = -2;
  std::string asked;
  std::vector<std::pair<int, int>> hints;
  gLvHook = [&](NMHDR* h) -> LRESULT {
    if (h->code == LVN_ODFINDITEM) {
      auto* f = reinterpret_cast<NMLVFINDITEM*>(h);
      start = f->iStart;
      asked = f->lvfi.psz ? f->lvfi.psz : "";
      return 250;
    }
    if (h->code == LVN_ODCACHEHINT) {
      auto* c = reinterpret_cast<NMLVCACHEHINT*>(h);
      hints.emplace_back(c->iFrom, c->iTo);
    }
    return 0;
  };
  fi.flags = LVFI_STRING;
  fi.psz = "x";
  EXPECT_EQ(SendMessage(l, LVM_FINDITEM, 9, reinterpret_cast<LPARAM>(&fi)), 250);
  EXPECT_EQ(start, 10);
  EXPECT_EQ(asked, "x");
  UpdateScreen();
  ASSERT_FALSE(hints.empty());
  EXPECT_EQ(hints.back().first, 0);
  EXPECT_GT(hints.back().second, 3);
  EXPECT_LT(hints.back().second, 30);
  DestroyWindow(l);
}

}  // namespace
