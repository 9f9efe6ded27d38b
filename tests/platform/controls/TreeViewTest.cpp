#include "ControlTestUtil.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "platform/controls/NativeControls.h"
#include "platform/controls/TreeView.h"
#include "platform/gdi/Gdi.h"
#include "platform/gdi/Text.h"
#include "platform/rtl/Clock.h"
#include "platform/win/Keys.h"
#include "platform/win/Messages.h"
#include "platform/win/Screen.h"

namespace {

struct TNote {
  UINT code;
  UINT action;
  HTREEITEM oldItem;
  HTREEITEM newItem;
  std::string text;  // label editing: the text given, "<null>" when cancelled
};

std::vector<TNote> gNotes;
std::function<LRESULT(NMHDR*)> gHook;

LRESULT TreeParentProc(HWND h, UINT m, WPARAM w, LPARAM l) {
  if (m == WM_NOTIFY) {
    auto* hdr = reinterpret_cast<NMHDR*>(l);
    TNote note{hdr->code, 0, nullptr, nullptr, {}};
    switch (hdr->code) {
      case TVN_SINGLEEXPAND:
      case TVN_SELCHANGING:
      case TVN_SELCHANGED:
      case TVN_ITEMEXPANDING:
      case TVN_ITEMEXPANDED:
      case TVN_DELETEITEM: {
        auto* nm = reinterpret_cast<NMTREEVIEW*>(l);
        note.action = nm->action;
        note.oldItem = nm->itemOld.hItem;
        note.newItem = nm->itemNew.hItem;
        break;
      }
      case TVN_GETDISPINFO:
      case TVN_BEGINLABELEDIT:
      case TVN_ENDLABELEDIT: {
        auto* di = reinterpret_cast<TVDISPINFO*>(l);
        note.newItem = di->item.hItem;
        note.action = di->item.mask;
        note.text = di->item.pszText ? di->item.pszText : "<null>";
        break;
      }
      case TVN_GETINFOTIP: note.newItem = reinterpret_cast<NMTVGETINFOTIP*>(l)->hItem; break;
    }
    gNotes.push_back(note);
    return gHook ? gHook(hdr) : 0;
  }
  return DefWindowProc(h, m, w, l);
}

class TreeViewTest : public CommonControlTest {
protected:
  void SetUp() override {
    OpenScreen(TreeParentProc, "TreeTestParent");
    if (HasFatalFailure()) return;
    gNotes.clear();
    gHook = nullptr;
  }
  void TearDown() override {
    gHook = nullptr;
    CloseScreen();
    gNotes.clear();
  }

  HWND MakeTree(DWORD style, int x = 10, int y = 10, int w = 200, int h = 200) {
    HWND t = CreateWindowEx(0, WC_TREEVIEW, "", WS_CHILD | WS_VISIBLE | style, x, y, w, h, FParent,
                            reinterpret_cast<HMENU>(intptr_t(7)), nullptr, nullptr);
    EXPECT_TRUE(t);
    return t;
  }
  static HTREEITEM Add(HWND t, HTREEITEM parent, const char* text, HTREEITEM after = TVI_LAST, int children = 0,
                       LPARAM param = 0) {
    TVINSERTSTRUCT is;
    is.hParent = parent;
    is.hInsertAfter = after;
    is.item.mask = TVIF_TEXT | TVIF_PARAM | TVIF_CHILDREN;
    is.item.pszText = const_cast<char*>(text);
    is.item.cChildren = children;
    is.item.lParam = param;
    return TreeView_InsertItem(t, &is);
  }
  static std::string Text(HWND t, HTREEITEM i) {
    char buffer[64] = {};
    TVITEM tv;
    tv.mask = TVIF_TEXT;
    tv.hItem = i;
    tv.pszText = buffer;
    tv.cchTextMax = sizeof(buffer);
    return TreeView_GetItem(t, &tv) ? std::string(buffer) : std::string("<fail>");
  }
  static bool Expanded(HWND t, HTREEITEM i) { return SendMessage(t, TVM_GETITEMSTATE, TVIS_EXPANDED, reinterpret_cast<LPARAM>(i)) != 0; }
  // The screen point of a client point of the tree.
  static POINT Screen(HWND t, int x, int y) {
    POINT p{x, y};
    ClientToScreen(t, &p);
    return p;
  }
  static RECT Label(HWND t, HTREEITEM i) {
    RECT rc;
    EXPECT_TRUE(TreeView_GetItemRect(t, i, &rc, TRUE));
    return rc;
  }
  void Click(HWND t, int x, int y) {
    POINT p = Screen(t, x, y);
    InjectClick(p.x, p.y);
    ProcessMessages();
  }
  void Key(UINT vk) {
    InjectKeyPress(vk);
    ProcessMessages();
  }
  static const TNote& Last(UINT code) {
    static const TNote none{0, 0, nullptr, nullptr, "<none>"};
    for (auto it = gNotes.rbegin(); it != gNotes.rend(); ++it)
      if (it->code == code) return *it;
    return none;
  }
  std::vector<UINT> Codes(std::initializer_list<UINT> only) const {
    std::vector<UINT> out;
    for (const TNote& n : gNotes)
      if (std::find(only.begin(), only.end(), n.code) != only.end()) out.push_back(n.code);
    return out;
  }

};

TEST_F(TreeViewTest, ItemsInsertedInOrderAndWalkedWithEveryCode) {
  HWND t = MakeTree(TVS_HASLINES | TVS_HASBUTTONS | TVS_LINESATROOT);
  HTREEITEM b = Add(t, TVI_ROOT, "b");
  HTREEITEM d = Add(t, nullptr, "d");
  HTREEITEM a = Add(t, TVI_ROOT, "a", TVI_FIRST);
  HTREEITEM c = Add(t, TVI_ROOT, "C", TVI_SORT);  // sorted without regard to case
  HTREEITEM b1 = Add(t, b, "b1");
  HTREEITEM b2 = Add(t, b, "b2");
  HTREEITEM b0 = Add(t, b, "b0", TVI_FIRST);
  HTREEITEM b15 = Add(t, b, "b1.5", b1);
  ASSERT_TRUE(a && b && c && d && b0 && b1 && b15 && b2);
  EXPECT_EQ(TreeView_GetCount(t), 8u);

  EXPECT_EQ(TreeView_GetRoot(t), a);
  EXPECT_EQ(TreeView_GetNextSibling(t, a), b);
  EXPECT_EQ(TreeView_GetNextSibling(t, b), c);
  EXPECT_EQ(TreeView_GetNextSibling(t, c), d);
  EXPECT_EQ(TreeView_GetNextSibling(t, d), nullptr);
  EXPECT_EQ(TreeView_GetPrevSibling(t, b), a);
  EXPECT_EQ(TreeView_GetPrevSibling(t, a), nullptr);
  EXPECT_EQ(TreeView_GetChild(t, b), b0);
  EXPECT_EQ(TreeView_GetNextSibling(t, b1), b15);
  EXPECT_EQ(TreeView_GetNextSibling(t, b15), b2);
  EXPECT_EQ(TreeView_GetParent(t, b2), b);
  EXPECT_EQ(TreeView_GetParent(t, b), nullptr);
  EXPECT_EQ(TreeView_GetChild(t, a), nullptr);
  EXPECT_EQ(TreeView_GetChild(t, nullptr), a);

  // Visible order skips collapsed children.
  EXPECT_EQ(TreeView_GetFirstVisible(t), a);
  EXPECT_EQ(TreeView_GetNextItem(t, b, TVGN_NEXTVISIBLE), c);
  EXPECT_EQ(TreeView_GetNextItem(t, b1, TVGN_NEXTVISIBLE), nullptr);
  EXPECT_EQ(TreeView_GetNextItem(t, nullptr, TVGN_LASTVISIBLE), d);
  TreeView_Expand(t, b, TVE_EXPAND);
  EXPECT_EQ(TreeView_GetNextItem(t, b, TVGN_NEXTVISIBLE), b0);
  EXPECT_EQ(TreeView_GetNextItem(t, c, TVGN_PREVIOUSVISIBLE), b2);
  EXPECT_EQ(TreeView_GetNextItem(t, nullptr, TVGN_CARET), nullptr);
  EXPECT_TRUE(TreeView_SelectItem(t, b1));
  EXPECT_EQ(TreeView_GetSelection(t), b1);
  EXPECT_TRUE(TreeView_Select(t, c, TVGN_DROPHILITE));
  EXPECT_EQ(TreeView_GetNextItem(t, nullptr, TVGN_DROPHILITE), c);

  // Deleting a parent deletes its children (one TVN_DELETEITEM each) and the handles die.
  gNotes.clear();
  EXPECT_TRUE(TreeView_DeleteItem(t, b));
  EXPECT_EQ(Codes({TVN_DELETEITEM}).size(), 5u);
  EXPECT_EQ(TreeView_GetCount(t), 3u);
  EXPECT_EQ(TreeView_GetNextSibling(t, a), c);
  EXPECT_EQ(Text(t, b1), "<fail>");
  EXPECT_FALSE(TreeView_DeleteItem(t, b1));
  EXPECT_EQ(TreeView_GetNextItem(t, b2, TVGN_NEXT), nullptr);
  // The selection went to a neighbour of the deleted branch.
  EXPECT_EQ(TreeView_GetSelection(t), c);
}

// Items put into an open branch at its end, after a given item, first or sorted, and items
// deleted from it, leave the sibling order and the shown rows (with their places) in step.
TEST_F(TreeViewTest, InsertsAndDeletesInAnOpenBranchKeepSiblingsAndRowsInStep) {
  HWND t = MakeTree(TVS_HASLINES | TVS_HASBUTTONS | TVS_LINESATROOT, 10, 10, 200, 400);
  HTREEITEM top = Add(t, TVI_ROOT, "top", TVI_LAST, 1);
  HTREEITEM last = Add(t, TVI_ROOT, "z-last");
  std::vector<HTREEITEM> kids;
  auto expect = [&](const char* step) {
    SCOPED_TRACE(step);
    std::vector<HTREEITEM> walked;
    for (HTREEITEM i = TreeView_GetChild(t, top); i; i = TreeView_GetNextSibling(t, i)) walked.push_back(i);
    EXPECT_EQ(walked, kids);
    std::vector<HTREEITEM> back;
    for (HTREEITEM i = kids.empty() ? nullptr : kids.back(); i; i = TreeView_GetPrevSibling(t, i)) back.insert(back.begin(), i);
    EXPECT_EQ(back, kids);
    std::vector<HTREEITEM> rows{top};
    rows.insert(rows.end(), kids.begin(), kids.end());
    rows.push_back(last);
    std::vector<HTREEITEM> shown;
    for (HTREEITEM i = TreeView_GetFirstVisible(t); i; i = TreeView_GetNextItem(t, i, TVGN_NEXTVISIBLE)) shown.push_back(i);
    EXPECT_EQ(shown, rows);
    const int h = int(SendMessage(t, TVM_GETITEMHEIGHT, 0, 0));
    for (size_t r = 0; r < rows.size(); ++r) {
      RECT rc{};
      ASSERT_TRUE(TreeView_GetItemRect(t, rows[r], &rc, FALSE));
      EXPECT_EQ(rc.top, int(r) * h) << r;
    }
  };
  kids.push_back(Add(t, top, "b"));
  TreeView_Expand(t, top, TVE_EXPAND);
  for (const char* name : {"d", "f"}) kids.push_back(Add(t, top, name));
  expect("appended");
  kids.insert(kids.begin() + 1, Add(t, top, "c", kids[0]));
  expect("after the first");
  kids.insert(kids.begin(), Add(t, top, "a", TVI_FIRST));
  expect("first");
  kids.push_back(Add(t, top, "g", TVI_SORT));
  kids.insert(kids.begin() + 4, Add(t, top, "e", TVI_SORT));
  expect("sorted, at the end and inside");
  kids.insert(kids.begin() + 2, Add(t, top, "c2", kids[1]));
  expect("after an item whose place moved");
  EXPECT_TRUE(TreeView_DeleteItem(t, kids[1]));
  kids.erase(kids.begin() + 1);
  EXPECT_TRUE(TreeView_DeleteItem(t, kids.back()));
  kids.pop_back();
  expect("deleted");
  kids.push_back(Add(t, top, "h", kids[kids.size() - 1]));
  expect("after the last");
}

TEST_F(TreeViewTest, TextIsCutOnWholeCodePointsAndCallbacksAskTheParent) {
  HWND t = MakeTree(0);
  HTREEITEM i = Add(t, TVI_ROOT, "h\xC3\xA9llo");  // "héllo"
  char small[3] = {};
  TVITEM tv;
  tv.mask = TVIF_TEXT;
  tv.hItem = i;
  tv.pszText = small;
  tv.cchTextMax = 3;  // room for "h" and half of the é: only "h" fits
  ASSERT_TRUE(TreeView_GetItem(t, &tv));
  EXPECT_STREQ(small, "h");

  TVINSERTSTRUCT is;
  is.hParent = TVI_ROOT;
  is.item.mask = TVIF_TEXT;
  is.item.pszText = LPSTR_TEXTCALLBACK;
  HTREEITEM cb = TreeView_InsertItem(t, &is);
  gHook = [&](NMHDR* hdr) -> LRESULT {
    if (hdr->code == TVN_GETDISPINFO) {
      auto* di = reinterpret_cast<TVDISPINFO*>(hdr);
      if (di->item.mask & TVIF_TEXT) std::snprintf(di->item.pszText, size_t(di->item.cchTextMax), "asked");
    }
    return 0;
  };
  EXPECT_EQ(Text(t, cb), "asked");
}

TEST_F(TreeViewTest, ButtonsOnDemandAskForChildrenAndShowOnlyAnnouncedOnes) {
  HWND t = MakeTree(TVS_HASBUTTONS | TVS_HASLINES | TVS_LINESATROOT);
  HTREEITEM yes = Add(t, TVI_ROOT, "folder", TVI_LAST, I_CHILDRENCALLBACK, 1);
  HTREEITEM no = Add(t, TVI_ROOT, "file", TVI_LAST, I_CHILDRENCALLBACK, 0);
  HTREEITEM plain = Add(t, TVI_ROOT, "plain");
  int asked = 0;
  gHook = [&](NMHDR* hdr) -> LRESULT {
    if (hdr->code == TVN_GETDISPINFO) {
      auto* di = reinterpret_cast<TVDISPINFO*>(hdr);
      if (di->item.mask & TVIF_CHILDREN) {
        ++asked;
        di->item.cChildren = di->item.lParam ? 1 : 0;
      }
    }
    if (hdr->code == TVN_ITEMEXPANDING) {
      auto* nm = reinterpret_cast<NMTREEVIEW*>(hdr);
      if (nm->itemNew.lParam == 1 && !TreeView_GetChild(t, nm->itemNew.hItem)) Add(t, nm->itemNew.hItem, "sub");
    }
    return 0;
  };
  int indent = int(SendMessage(t, TVM_GETINDENT, 0, 0));
  RECT row;
  ASSERT_TRUE(TreeView_GetItemRect(t, yes, &row, FALSE));
  int mid = (row.top + row.bottom) / 2;
  int h = row.bottom - row.top;
  TVHITTESTINFO ht;
  ht.pt = POINT{indent / 2, mid};
  EXPECT_EQ(TreeView_HitTest(t, &ht), yes);
  EXPECT_EQ(ht.flags, TVHT_ONITEMBUTTON);
  EXPECT_GT(asked, 0);
  ht.pt = POINT{indent / 2, mid + h};
  EXPECT_EQ(TreeView_HitTest(t, &ht), no);
  EXPECT_EQ(ht.flags, TVHT_ONITEMINDENT);
  ht.pt = POINT{indent / 2, mid + 2 * h};
  EXPECT_EQ(TreeView_HitTest(t, &ht), plain);
  EXPECT_EQ(ht.flags, TVHT_ONITEMINDENT);

  // A click on the button expands: the parent adds the children when asked.
  Click(t, indent / 2, mid);
  EXPECT_TRUE(Expanded(t, yes));
  ASSERT_NE(TreeView_GetChild(t, yes), nullptr);
  EXPECT_EQ(Text(t, TreeView_GetChild(t, yes)), "sub");
  EXPECT_EQ(Codes({TVN_ITEMEXPANDING, TVN_ITEMEXPANDED}),
            (std::vector<UINT>{TVN_ITEMEXPANDING, TVN_ITEMEXPANDED}));
}

TEST_F(TreeViewTest, ExpandingAsksFirstAndMayBeRefused) {
  HWND t = MakeTree(TVS_HASBUTTONS | TVS_LINESATROOT);
  HTREEITEM p = Add(t, TVI_ROOT, "p");
  HTREEITEM kid = Add(t, p, "kid");
  bool refuse = true;
  gHook = [&](NMHDR* hdr) -> LRESULT { return hdr->code == TVN_ITEMEXPANDING && refuse; };
  EXPECT_FALSE(TreeView_Expand(t, p, TVE_EXPAND));
  EXPECT_FALSE(Expanded(t, p));
  EXPECT_EQ(Codes({TVN_ITEMEXPANDING, TVN_ITEMEXPANDED}), (std::vector<UINT>{TVN_ITEMEXPANDING}));

  refuse = false;
  gNotes.clear();
  EXPECT_TRUE(TreeView_Expand(t, p, TVE_EXPAND));
  EXPECT_TRUE(Expanded(t, p));
  ASSERT_EQ(gNotes.size(), 2u);
  EXPECT_EQ(gNotes[0].code, TVN_ITEMEXPANDING);
  EXPECT_EQ(gNotes[0].action, UINT(TVE_EXPAND));
  EXPECT_EQ(gNotes[0].newItem, p);
  EXPECT_EQ(gNotes[1].code, TVN_ITEMEXPANDED);

  // Collapsing hides a selected child: the selection moves up to the collapsed item.
  TreeView_SelectItem(t, kid);
  gNotes.clear();
  EXPECT_TRUE(TreeView_Expand(t, p, TVE_COLLAPSE));
  EXPECT_EQ(TreeView_GetSelection(t), p);
  EXPECT_EQ(Codes({TVN_ITEMEXPANDING, TVN_SELCHANGING, TVN_SELCHANGED, TVN_ITEMEXPANDED}),
            (std::vector<UINT>{TVN_ITEMEXPANDING, TVN_SELCHANGING, TVN_SELCHANGED, TVN_ITEMEXPANDED}));

  // Once expanded, the message no longer notifies when expanding again.
  gNotes.clear();
  EXPECT_TRUE(TreeView_Expand(t, p, TVE_EXPAND));
  EXPECT_TRUE(Codes({TVN_ITEMEXPANDING, TVN_ITEMEXPANDED}).empty());

  // Collapse-reset removes the children.
  EXPECT_TRUE(TreeView_Expand(t, p, TVE_COLLAPSE | TVE_COLLAPSERESET));
  EXPECT_EQ(TreeView_GetChild(t, p), nullptr);
  EXPECT_EQ(SendMessage(t, TVM_GETITEMSTATE, TVIS_EXPANDEDONCE, reinterpret_cast<LPARAM>(p)), 0);
}

TEST_F(TreeViewTest, ClickSelectsWithNotificationsAndDoubleClickToggles) {
  HWND t = MakeTree(TVS_HASBUTTONS | TVS_LINESATROOT);
  HTREEITEM a = Add(t, TVI_ROOT, "alpha");
  HTREEITEM b = Add(t, TVI_ROOT, "beta");
  Add(t, b, "child");
  RECT rb = Label(t, b);
  Click(t, rb.left + 3, (rb.top + rb.bottom) / 2);
  EXPECT_EQ(TreeView_GetSelection(t), b);
  EXPECT_EQ(GetFocus(), t);
  ASSERT_EQ(Codes({TVN_SELCHANGING, TVN_SELCHANGED}), (std::vector<UINT>{TVN_SELCHANGING, TVN_SELCHANGED}));
  for (const TNote& n : gNotes) {
    if (n.code == TVN_SELCHANGED) {
      EXPECT_EQ(n.action, TVC_BYMOUSE);
      EXPECT_EQ(n.newItem, b);
      EXPECT_EQ(n.oldItem, nullptr);
    }
  }
  EXPECT_EQ(Codes({NM_CLICK}).size(), 1u);

  // A refused change keeps the selection.
  gHook = [](NMHDR* hdr) -> LRESULT { return hdr->code == TVN_SELCHANGING; };
  RECT ra = Label(t, a);
  Click(t, ra.left + 3, (ra.top + ra.bottom) / 2);
  EXPECT_EQ(TreeView_GetSelection(t), b);
  gHook = nullptr;

  // A double click on the label toggles the item.
  FClock.Advance(1000);
  POINT p = Screen(t, rb.left + 3, (rb.top + rb.bottom) / 2);
  InjectClick(p.x, p.y);
  InjectClick(p.x, p.y);
  ProcessMessages();
  EXPECT_TRUE(Expanded(t, b));
  EXPECT_EQ(Codes({NM_DBLCLK}).size(), 1u);
}

TEST_F(TreeViewTest, HitTestsNameThePartUnderThePoint) {
  HIMAGELIST images = ImageList_Create(16, 16, ILC_COLOR32 | ILC_MASK, 1, 1);
  HWND t = MakeTree(TVS_HASBUTTONS | TVS_HASLINES | TVS_LINESATROOT);
  TreeView_SetImageList(t, images, TVSIL_NORMAL);
  HTREEITEM p = Add(t, TVI_ROOT, "parent");
  HTREEITEM k = Add(t, p, "kid");
  TreeView_Expand(t, p, TVE_EXPAND);
  int indent = int(SendMessage(t, TVM_GETINDENT, 0, 0));
  RECT lk = Label(t, k);
  RECT lp = Label(t, p);
  int midP = (lp.top + lp.bottom) / 2, midK = (lk.top + lk.bottom) / 2;
  struct TCase {
    POINT pt;
    UINT flags;
    HTREEITEM item;
  } cases[] = {
      {{indent / 2, midP}, TVHT_ONITEMBUTTON, p},
      {{indent + 4, midP}, TVHT_ONITEMICON, p},
      {{lp.left + 2, midP}, TVHT_ONITEMLABEL, p},
      {{lp.right + 5, midP}, TVHT_ONITEMRIGHT, p},
      {{indent / 2, midK}, TVHT_ONITEMINDENT, k},
      {{indent + indent / 2, midK}, TVHT_ONITEMINDENT, k},  // no button: the kid has no children
      {{2 * indent + 4, midK}, TVHT_ONITEMICON, k},
      {{lk.left + 1, midK}, TVHT_ONITEMLABEL, k},
      {{20, lk.bottom + 30}, TVHT_NOWHERE, nullptr},
      {{20, -3}, TVHT_ABOVE, nullptr},
      {{20, 500}, TVHT_BELOW, nullptr},
      {{-4, 10}, TVHT_TOLEFT, nullptr},
      {{900, 10}, TVHT_TORIGHT, nullptr},
  };
  for (const TCase& c : cases) {
    TVHITTESTINFO ht;
    ht.pt = c.pt;
    EXPECT_EQ(TreeView_HitTest(t, &ht), c.item) << c.pt.x << "," << c.pt.y;
    EXPECT_EQ(ht.flags, c.flags) << c.pt.x << "," << c.pt.y;
  }
  EXPECT_EQ(lk.left - lp.left, indent);
  DestroyWindow(t);
  ImageList_Destroy(images);
}

TEST_F(TreeViewTest, KeyboardNavigation) {
  HWND t = MakeTree(TVS_HASBUTTONS | TVS_LINESATROOT, 10, 10, 200, 80);
  HTREEITEM a = Add(t, TVI_ROOT, "a");
  HTREEITEM a1 = Add(t, a, "a1");
  HTREEITEM a1x = Add(t, a1, "a1x");
  HTREEITEM b = Add(t, TVI_ROOT, "b");
  std::vector<HTREEITEM> many;
  for (int n = 0; n < 12; ++n) many.push_back(Add(t, TVI_ROOT, "item"));
  SetFocus(t);
  TreeView_SelectItem(t, a);
  gNotes.clear();

  Key(VK_DOWN);
  EXPECT_EQ(TreeView_GetSelection(t), b);
  for (const TNote& n : gNotes) {
    if (n.code == TVN_SELCHANGED) {
      EXPECT_EQ(n.action, TVC_BYKEYBOARD);
    }
  }
  Key(VK_UP);
  EXPECT_EQ(TreeView_GetSelection(t), a);
  Key(VK_RIGHT);  // expands
  EXPECT_TRUE(Expanded(t, a));
  EXPECT_EQ(TreeView_GetSelection(t), a);
  Key(VK_RIGHT);  // into the first child
  EXPECT_EQ(TreeView_GetSelection(t), a1);
  Key(VK_LEFT);  // a1 is collapsed: up to the parent
  EXPECT_EQ(TreeView_GetSelection(t), a);
  Key(VK_RIGHT);
  Key(VK_BACK);  // Backspace: to the parent as well
  EXPECT_EQ(TreeView_GetSelection(t), a);
  Key(VK_LEFT);  // collapses
  EXPECT_FALSE(Expanded(t, a));
  Key(VK_MULTIPLY);  // everything below
  EXPECT_TRUE(Expanded(t, a));
  EXPECT_TRUE(Expanded(t, a1));
  Key(VK_SUBTRACT);
  EXPECT_FALSE(Expanded(t, a));
  Key(VK_ADD);
  EXPECT_TRUE(Expanded(t, a));
  Key(VK_END);
  EXPECT_EQ(TreeView_GetSelection(t), many.back());
  // The last item was scrolled into view.
  EXPECT_NE(TreeView_GetFirstVisible(t), a);
  RECT rc;
  ASSERT_TRUE(TreeView_GetItemRect(t, many.back(), &rc, FALSE));
  RECT client;
  GetClientRect(t, &client);
  EXPECT_LE(rc.bottom, client.bottom);
  Key(VK_HOME);
  EXPECT_EQ(TreeView_GetSelection(t), a);
  EXPECT_EQ(TreeView_GetFirstVisible(t), a);
  Key(VK_NEXT);
  HTREEITEM afterPage = TreeView_GetSelection(t);
  EXPECT_NE(afterPage, a);
  Key(VK_PRIOR);
  EXPECT_EQ(TreeView_GetSelection(t), a);
  EXPECT_EQ(Codes({TVN_KEYDOWN}).size(), 15u);
  (void)a1x;
}

// Typing finds items by the typed prefix: "tmp" selects tmp, not the next item with t; after a
// pause a letter starts a new search; the same letter again steps through its items.
TEST_F(TreeViewTest, TypingSearchesByThePrefix) {
  HWND t = MakeTree(TVS_HASBUTTONS | TVS_LINESATROOT, 10, 10, 200, 200);
  HTREEITEM root = Add(t, TVI_ROOT, "/");
  std::map<std::string, HTREEITEM> at;
  for (const char* n : {"bin", "proc", "root", "sys", "tmp", "Tools", "usr"}) at[n] = Add(t, root, n);
  TreeView_Expand(t, root, TVE_EXPAND);
  SetFocus(t);
  TreeView_SelectItem(t, root);
  ProcessMessages();
  auto Type = [&](const char* AText) {
    for (const char* c = AText; *c; ++c) InjectChar(uint32_t(*c));
    ProcessMessages();
  };
  Type("tmp");
  EXPECT_EQ(TreeView_GetSelection(t), at["tmp"]);
  FClock.Advance(1500);
  Type("t");  // a new search after the pause: the next item with t
  EXPECT_EQ(TreeView_GetSelection(t), at["Tools"]);
  Type("t");  // the same letter steps on, round to the first
  EXPECT_EQ(TreeView_GetSelection(t), at["tmp"]);
  FClock.Advance(1500);
  Type("PR");
  EXPECT_EQ(TreeView_GetSelection(t), at["proc"]);
  FClock.Advance(1500);
  Type("sx");  // nothing starts with "sx": the selection stays on sys
  EXPECT_EQ(TreeView_GetSelection(t), at["sys"]);
}

TEST_F(TreeViewTest, ScrollingFollowsTheScrollBarAndEnsureVisible) {
  HWND t = MakeTree(TVS_HASBUTTONS | TVS_LINESATROOT, 10, 10, 150, 100);
  HTREEITEM last = nullptr;
  HTREEITEM p = Add(t, TVI_ROOT, "p");
  for (int n = 0; n < 30; ++n) last = Add(t, p, "kid");
  EXPECT_TRUE(TreeView_EnsureVisible(t, last));
  EXPECT_TRUE(Expanded(t, p));
  RECT rc;
  ASSERT_TRUE(TreeView_GetItemRect(t, last, &rc, FALSE));
  RECT client;
  GetClientRect(t, &client);
  EXPECT_GE(rc.top, 0);
  EXPECT_LE(rc.bottom, client.bottom);
  SCROLLINFO si;
  si.fMask = SIF_ALL;
  ASSERT_TRUE(GetScrollInfo(t, SB_VERT, &si));
  EXPECT_EQ(si.nMax, 30);
  EXPECT_GT(si.nPos, 0);
  SendMessage(t, WM_VSCROLL, SB_TOP, 0);
  EXPECT_EQ(TreeView_GetFirstVisible(t), p);
  SendMessage(t, WM_VSCROLL, SB_LINEDOWN, 0);
  EXPECT_EQ(TreeView_GetFirstVisible(t), TreeView_GetChild(t, p));
  EXPECT_EQ(GetScrollPos(t, SB_VERT), 1);
  // A replayed thumb request carries its position.
  SendMessage(t, WM_VSCROLL, MAKEWPARAM(SB_THUMBPOSITION, 5), 0);
  EXPECT_EQ(GetScrollPos(t, SB_VERT), 5);
  HTREEITEM fifth = TreeView_GetChild(t, p);
  for (int n = 0; n < 4; ++n) fifth = TreeView_GetNextSibling(t, fifth);
  EXPECT_EQ(TreeView_GetFirstVisible(t), fifth);
  EXPECT_EQ(int(SendMessage(t, TVM_GETVISIBLECOUNT, 0, 0)), client.bottom / int(SendMessage(t, TVM_GETITEMHEIGHT, 0, 0)));
}

TEST_F(TreeViewTest, LabelEditingAcceptedAndCancelled) {
  HWND t = MakeTree(TVS_EDITLABELS);
  HTREEITEM i = Add(t, TVI_ROOT, "old");
  BOOL accept = TRUE;
  gHook = [&](NMHDR* hdr) -> LRESULT { return hdr->code == TVN_ENDLABELEDIT ? accept : 0; };

  HWND e = TreeView_EditLabel(t, i);
  ASSERT_TRUE(e);
  EXPECT_EQ(TreeView_GetEditControl(t), e);
  EXPECT_EQ(GetFocus(), e);
  EXPECT_EQ(GetWindowTextString(e), "old");
  InjectText("new");  // replaces the selected text
  ProcessMessages();
  Key(VK_RETURN);
  EXPECT_FALSE(IsWindow(e));
  EXPECT_EQ(TreeView_GetEditControl(t), nullptr);
  EXPECT_EQ(Text(t, i), "new");
  EXPECT_EQ(GetFocus(), t);
  ASSERT_EQ(Codes({TVN_BEGINLABELEDIT, TVN_ENDLABELEDIT}),
            (std::vector<UINT>{TVN_BEGINLABELEDIT, TVN_ENDLABELEDIT}));
  EXPECT_EQ(Last(TVN_ENDLABELEDIT).text, "new");

  // Escape cancels: the notification gets no text and the label stays.
  gNotes.clear();
  e = TreeView_EditLabel(t, i);
  ASSERT_TRUE(e);
  InjectText("other");
  ProcessMessages();
  Key(VK_ESCAPE);
  EXPECT_FALSE(IsWindow(e));
  EXPECT_EQ(Text(t, i), "new");
  EXPECT_EQ(Last(TVN_ENDLABELEDIT).text, "<null>");

  // The parent may refuse the new text, or the editing itself.
  accept = FALSE;
  e = TreeView_EditLabel(t, i);
  ASSERT_TRUE(e);
  InjectText("refused");
  ProcessMessages();
  Key(VK_RETURN);
  EXPECT_EQ(Text(t, i), "new");
  gHook = [](NMHDR* hdr) -> LRESULT { return hdr->code == TVN_BEGINLABELEDIT; };
  EXPECT_EQ(TreeView_EditLabel(t, i), nullptr);

  // Deleting the item being edited ends the editing first.
  gHook = nullptr;
  e = TreeView_EditLabel(t, i);
  ASSERT_TRUE(e);
  TreeView_DeleteItem(t, i);
  EXPECT_FALSE(IsWindow(e));
  EXPECT_EQ(TreeView_GetEditControl(t), nullptr);
}

TEST_F(TreeViewTest, DraggingAnItemStartsADragInsteadOfAClick) {
  HWND t = MakeTree(0);
  HTREEITEM a = Add(t, TVI_ROOT, "alpha");
  RECT ra = Label(t, a);
  POINT p = Screen(t, ra.left + 3, (ra.top + ra.bottom) / 2);
  InjectMouseMove(p.x, p.y);
  InjectMouseButton(0, true);
  InjectMouseMove(p.x + 1, p.y);  // below the drag distance
  ProcessMessages();
  EXPECT_EQ(Codes({TVN_BEGINDRAG}).size(), 0u);
  InjectMouseMove(p.x + 12, p.y + 6);
  InjectMouseMove(p.x + 20, p.y + 6);
  InjectMouseButton(0, false);
  ProcessMessages();
  ASSERT_EQ(Codes({TVN_BEGINDRAG}).size(), 1u);
  EXPECT_EQ(Last(TVN_BEGINDRAG).code, TVN_BEGINDRAG);
  EXPECT_EQ(Codes({NM_CLICK}).size(), 0u);

  // Not with drag and drop turned off.
  gNotes.clear();
  SetWindowLongPtr(t, GWL_STYLE, GetWindowLongPtr(t, GWL_STYLE) | TVS_DISABLEDRAGDROP);
  FClock.Advance(1000);  // no double click
  InjectMouseMove(p.x, p.y);
  InjectMouseButton(0, true);
  InjectMouseMove(p.x + 20, p.y + 6);
  InjectMouseButton(0, false);
  ProcessMessages();
  EXPECT_EQ(Codes({TVN_BEGINDRAG}).size(), 0u);
  EXPECT_EQ(Codes({NM_CLICK}).size(), 1u);
}

TEST_F(TreeViewTest, TheRightButtonClicksAtItsReleaseOrDrags) {
  HWND t = MakeTree(0);
  HTREEITEM a = Add(t, TVI_ROOT, "alpha");
  RECT ra = Label(t, a);
  POINT p = Screen(t, ra.left + 3, (ra.top + ra.bottom) / 2);
  InjectMouseMove(p.x, p.y);
  InjectMouseButton(1, true);
  ProcessMessages();
  EXPECT_EQ(Codes({NM_RCLICK}).size(), 0u);  // not yet: it may become a drag
  InjectMouseButton(1, false);
  ProcessMessages();
  EXPECT_EQ(Codes({NM_RCLICK}).size(), 1u);

  gNotes.clear();
  FClock.Advance(1000);  // no double click
  InjectMouseButton(1, true);
  InjectMouseMove(p.x + 12, p.y + 6);
  InjectMouseButton(1, false);
  ProcessMessages();
  EXPECT_EQ(Codes({TVN_BEGINRDRAG}).size(), 1u);
  EXPECT_EQ(Codes({NM_RCLICK}).size(), 0u);
}

TEST_F(TreeViewTest, ClickOnTheSelectedLabelEditsAfterTheDoubleClickTime) {
  HWND t = MakeTree(TVS_EDITLABELS);
  HTREEITEM a = Add(t, TVI_ROOT, "alpha");
  SetFocus(t);
  TreeView_SelectItem(t, a);
  RECT ra = Label(t, a);
  Click(t, ra.left + 3, (ra.top + ra.bottom) / 2);
  EXPECT_EQ(TreeView_GetEditControl(t), nullptr);  // not yet: it may be a double click
  FClock.Advance(GetDoubleClickTime() + 10);
  ProcessMessages();
  HWND e = TreeView_GetEditControl(t);
  ASSERT_TRUE(e);
  EXPECT_EQ(GetWindowTextString(e), "alpha");
  // Clicking elsewhere in the tree accepts the edit.
  Click(t, 150, 150);
  EXPECT_FALSE(IsWindow(e));
  EXPECT_EQ(Last(TVN_ENDLABELEDIT).text, "alpha");
}

TEST_F(TreeViewTest, HotTrackingColoursTheItemUnderTheMouse) {
  HWND t = MakeTree(TVS_TRACKSELECT, 0, 0, 200, 100);
  HTREEITEM a = Add(t, TVI_ROOT, "Hot item");
  RECT ra = Label(t, a);
  uint32_t hot = (uint32_t(GetRValue(GetSysColor(COLOR_HOTLIGHT))) << 16) |
                 (uint32_t(GetGValue(GetSysColor(COLOR_HOTLIGHT))) << 8) | GetBValue(GetSysColor(COLOR_HOTLIGHT));
  auto hotPixels = [&] {
    int n = 0;
    for (int y = ra.top; y < ra.bottom; ++y)
      for (int x = ra.left; x < ra.right; ++x) n += ScreenPixel(x, y) == hot;
    return n;
  };
  UpdateScreen();
  EXPECT_EQ(hotPixels(), 0);
  POINT p = Screen(t, ra.left + 3, (ra.top + ra.bottom) / 2);
  InjectMouseMove(p.x, p.y);
  ProcessMessages();
  UpdateScreen();
  EXPECT_GT(hotPixels(), 5);
  InjectMouseMove(300, 250);  // outside the tree
  ProcessMessages();
  UpdateScreen();
  EXPECT_EQ(hotPixels(), 0);
}

TEST_F(TreeViewTest, InfoTipsAskTheParentOncePerItem) {
  HWND t = MakeTree(TVS_INFOTIP);
  HTREEITEM a = Add(t, TVI_ROOT, "alpha");
  RECT ra = Label(t, a);
  POINT p = Screen(t, ra.left + 3, (ra.top + ra.bottom) / 2);
  InjectMouseMove(p.x, p.y);
  InjectMouseMove(p.x + 1, p.y);
  ProcessMessages();
  ASSERT_EQ(Codes({TVN_GETINFOTIP}).size(), 1u);
  EXPECT_EQ(Last(TVN_GETINFOTIP).newItem, a);
  SetWindowLongPtr(t, GWL_STYLE, GetWindowLongPtr(t, GWL_STYLE) | TVS_NOTOOLTIPS);
  InjectMouseMove(p.x, p.y + 100);
  InjectMouseMove(p.x, p.y);
  ProcessMessages();
  EXPECT_EQ(Codes({TVN_GETINFOTIP}).size(), 1u);
}

// A 16x16 image list with a red square (transparent border of 2 pixels) and a blue overlay dot.
HIMAGELIST TestImages() {
  HIMAGELIST list = ImageList_Create(16, 16, ILC_COLOR32 | ILC_MASK, 2, 1);
  HDC screen = GetDC(nullptr);
  HBITMAP bmp = CreateCompatibleBitmap(screen, 32, 16);
  ReleaseDC(nullptr, screen);
  HDC dc = CreateCompatibleDC(nullptr);
  HGDIOBJ old = SelectObject(dc, bmp);
  RECT all{0, 0, 32, 16}, red{2, 2, 14, 14}, dot{16 + 10, 10, 16 + 14, 14};
  HBRUSH magenta = CreateSolidBrush(RGB(255, 0, 255)), r = CreateSolidBrush(RGB(255, 0, 0)),
         b = CreateSolidBrush(RGB(0, 0, 255));
  FillRect(dc, &all, magenta);
  FillRect(dc, &red, r);
  FillRect(dc, &dot, b);
  SelectObject(dc, old);
  DeleteDC(dc);
  EXPECT_EQ(ImageList_AddMasked(list, bmp, RGB(255, 0, 255)), 0);
  EXPECT_TRUE(ImageList_SetOverlayImage(list, 1, 1));
  DeleteObject(bmp);
  DeleteObject(magenta);
  DeleteObject(r);
  DeleteObject(b);
  return list;
}

uint32_t TreeRgb(COLORREF c) { return (uint32_t(GetRValue(c)) << 16) | (uint32_t(GetGValue(c)) << 8) | GetBValue(c); }

TEST_F(TreeViewTest, SelectedItemIsHighlightedAndImagesAreDrawn) {
  HIMAGELIST images = TestImages();
  HWND t = MakeTree(TVS_HASLINES | TVS_HASBUTTONS | TVS_LINESATROOT, 0, 0, 200, 100);
  TreeView_SetImageList(t, images, TVSIL_NORMAL);
  TVINSERTSTRUCT is;
  is.hParent = TVI_ROOT;
  is.item.mask = TVIF_TEXT | TVIF_STATE;
  is.item.pszText = const_cast<char*>("Overlaid");
  is.item.state = INDEXTOOVERLAYMASK(1);
  is.item.stateMask = TVIS_OVERLAYMASK;
  HTREEITEM a = TreeView_InsertItem(t, &is);
  HTREEITEM b = Add(t, TVI_ROOT, "Selected");
  SetFocus(t);
  TreeView_SelectItem(t, b);
  UpdateScreen();
  int indent = int(SendMessage(t, TVM_GETINDENT, 0, 0));
  RECT la = Label(t, a), lb = Label(t, b);
  int iconTop = (la.top + la.bottom) / 2 - 8;
  // The image: red inside, the background through its transparent border, the overlay on top.
  EXPECT_EQ(ScreenPixel(indent + 6, iconTop + 4), 0xFF0000u);
  EXPECT_EQ(ScreenPixel(indent + 1, iconTop + 4), TreeRgb(GetSysColor(COLOR_WINDOW)));
  EXPECT_EQ(ScreenPixel(indent + 12, iconTop + 12), 0x0000FFu);
  int iconTopB = (lb.top + lb.bottom) / 2 - 8;
  EXPECT_EQ(ScreenPixel(indent + 12, iconTopB + 12), 0xFF0000u);  // no overlay here
  // The selected label is filled with the highlight colour; the other is not.
  EXPECT_EQ(ScreenPixel(lb.right - 2, lb.top + 2), TreeRgb(GetSysColor(COLOR_HIGHLIGHT)));
  EXPECT_EQ(ScreenPixel(la.right - 2, la.top + 2), TreeRgb(GetSysColor(COLOR_WINDOW)));
  // The focused item's frame is dotted: every other pixel of the highlight inverted.
  const uint32_t highlight = TreeRgb(GetSysColor(COLOR_HIGHLIGHT));
  for (int x = lb.left; x < lb.right; ++x) {
    SCOPED_TRACE(x);
    ASSERT_EQ(ScreenPixel(x, lb.top), (x - lb.left) % 2 ? highlight : highlight ^ 0xFFFFFFu);
  }
  // The button of no item: nothing has children; the line to the root column is dotted.
  int mid = (la.top + la.bottom) / 2;
  int grey = 0;
  for (int x = indent / 2; x < indent; ++x) grey += ScreenPixel(x, mid) == TreeRgb(GetSysColor(COLOR_GRAYTEXT));
  EXPECT_GT(grey, 2);
  EXPECT_LT(grey, indent / 2 + 1);

  // Losing the focus takes the highlight away (no TVS_SHOWSELALWAYS).
  SetFocus(FParent);
  UpdateScreen();
  EXPECT_EQ(ScreenPixel(lb.right - 2, lb.top + 2), TreeRgb(GetSysColor(COLOR_WINDOW)));
  DestroyWindow(t);
  ImageList_Destroy(images);
}

TEST_F(TreeViewTest, CustomDrawOverridesItemColours) {
  HWND t = MakeTree(0, 0, 0, 200, 100);
  HTREEITEM a = Add(t, TVI_ROOT, "Coloured", TVI_LAST, 0, 42);
  std::vector<DWORD> stages;
  gHook = [&](NMHDR* hdr) -> LRESULT {
    if (hdr->code != NM_CUSTOMDRAW) return 0;
    auto* cd = reinterpret_cast<NMTVCUSTOMDRAW*>(hdr);
    stages.push_back(cd->nmcd.dwDrawStage);
    if (cd->nmcd.dwDrawStage == CDDS_PREPAINT) return CDRF_NOTIFYITEMDRAW | CDRF_NOTIFYPOSTPAINT;
    if (cd->nmcd.dwDrawStage == CDDS_ITEMPREPAINT) {
      EXPECT_EQ(cd->nmcd.lItemlParam, 42);
      EXPECT_EQ(reinterpret_cast<HTREEITEM>(cd->nmcd.dwItemSpec), a);
      cd->clrTextBk = RGB(0, 200, 0);
    }
    return CDRF_DODEFAULT;
  };
  UpdateScreen();
  EXPECT_EQ(stages, (std::vector<DWORD>{CDDS_PREPAINT, CDDS_ITEMPREPAINT, CDDS_POSTPAINT}));
  RECT la = Label(t, a);
  EXPECT_EQ(ScreenPixel(la.right - 2, la.top + 2), 0x00C800u);
}

TEST_F(TreeViewTest, StaleHandlesFailSafely) {
  HWND t = MakeTree(0);
  HTREEITEM a = Add(t, TVI_ROOT, "a");
  TreeView_DeleteItem(t, a);
  TVITEM tv;
  tv.mask = TVIF_TEXT | TVIF_PARAM;
  tv.hItem = a;
  EXPECT_FALSE(TreeView_GetItem(t, &tv));
  EXPECT_FALSE(TreeView_SetItem(t, &tv));
  EXPECT_FALSE(TreeView_Expand(t, a, TVE_EXPAND));
  EXPECT_FALSE(TreeView_SelectItem(t, a));
  EXPECT_FALSE(TreeView_EnsureVisible(t, a));
  EXPECT_EQ(TreeView_EditLabel(t, a), nullptr);
  EXPECT_EQ(Add(t, a, "orphan"), nullptr);
  RECT rc;
  EXPECT_FALSE(TreeView_GetItemRect(t, a, &rc, TRUE));
  EXPECT_EQ(TreeView_GetCount(t), 0u);
}

TEST(ImageListTest, AddDrawRemoveAndDestroy) {
  InitScreen(100, 100);
  HIMAGELIST list = TestImages();
  EXPECT_EQ(ImageList_GetImageCount(list), 2);
  int cx = 0, cy = 0;
  EXPECT_TRUE(ImageList_GetIconSize(list, &cx, &cy));
  EXPECT_EQ(cx, 16);
  EXPECT_EQ(cy, 16);

  HDC screen = GetDC(nullptr);
  HBITMAP target = CreateCompatibleBitmap(screen, 16, 16);
  ReleaseDC(nullptr, screen);
  HDC dc = CreateCompatibleDC(nullptr);
  HGDIOBJ old = SelectObject(dc, target);
  RECT all{0, 0, 16, 16};
  HBRUSH white = CreateSolidBrush(RGB(255, 255, 255));
  FillRect(dc, &all, white);
  EXPECT_TRUE(ImageList_Draw(list, 0, dc, 0, 0, ILD_TRANSPARENT));
  EXPECT_EQ(GetPixel(dc, 0, 0), RGB(255, 255, 255));
  EXPECT_EQ(GetPixel(dc, 5, 5), RGB(255, 0, 0));
  // A background colour fills the transparent pixels unless ILD_TRANSPARENT.
  EXPECT_TRUE(ImageList_DrawEx(list, 0, dc, 0, 0, 0, 0, RGB(0, 0, 0), CLR_NONE, ILD_NORMAL));
  EXPECT_EQ(GetPixel(dc, 0, 0), RGB(0, 0, 0));
  // Selected: half blended with the blend colour.
  EXPECT_TRUE(ImageList_DrawEx(list, 0, dc, 0, 0, 0, 0, CLR_NONE, RGB(0, 0, 255), ILD_SELECTED));
  EXPECT_EQ(GetPixel(dc, 5, 5), RGB(127, 0, 127));
  // The mask.
  EXPECT_TRUE(ImageList_Draw(list, 0, dc, 0, 0, ILD_MASK));
  EXPECT_EQ(GetPixel(dc, 0, 0), RGB(255, 255, 255));
  EXPECT_EQ(GetPixel(dc, 5, 5), RGB(0, 0, 0));
  EXPECT_FALSE(ImageList_Draw(list, 2, dc, 0, 0, ILD_NORMAL));

  // Removing the overlay's image clears the overlay; later drawing has no dot.
  FillRect(dc, &all, white);
  EXPECT_TRUE(ImageList_Remove(list, 1));
  EXPECT_EQ(ImageList_GetImageCount(list), 1);
  EXPECT_TRUE(ImageList_Draw(list, 0, dc, 0, 0, ILD_TRANSPARENT | INDEXTOOVERLAYMASK(1)));
  EXPECT_EQ(GetPixel(dc, 12, 12), RGB(255, 0, 0));
  EXPECT_FALSE(ImageList_SetOverlayImage(list, 0, 16));
  EXPECT_TRUE(ImageList_Remove(list, -1));
  EXPECT_EQ(ImageList_GetImageCount(list), 0);

  EXPECT_TRUE(ImageList_Destroy(list));
  EXPECT_FALSE(ImageList_Destroy(list));
  EXPECT_FALSE(ImageList_Draw(list, 0, dc, 0, 0, ILD_NORMAL));
  EXPECT_EQ(ImageList_Add(list, target, nullptr), -1);
  EXPECT_EQ(ImageList_GetImageCount(list), 0);
  EXPECT_EQ(ImageList_Create(0, 16, ILC_COLOR32, 1, 1), nullptr);
  SelectObject(dc, old);
  DeleteDC(dc);
  DeleteObject(target);
  DeleteObject(white);
  ShutdownScreen();
}

}  // namespace

namespace {

TEST_F(TreeViewTest, CheckBoxesToggleByClickAndSpaceAndMayBeRefused) {
  HWND t = MakeTree(TVS_CHECKBOXES | TVS_HASBUTTONS | TVS_LINESATROOT);
  HTREEITEM a = Add(t, TVI_ROOT, "alpha");
  HTREEITEM b = Add(t, TVI_ROOT, "beta");
  // The control brings its own boxes; every item starts unchecked.
  EXPECT_TRUE(SendMessage(t, TVM_GETIMAGELIST, TVSIL_STATE, 0));
  EXPECT_EQ(TreeView_GetCheckState(t, a), 0);
  std::vector<std::pair<UINT, UINT>> changes;  // (code, new state image)
  gHook = [&](NMHDR* h) -> LRESULT {
    if (h->code == TVN_ITEMCHANGING || h->code == TVN_ITEMCHANGED) {
      auto* nm = reinterpret_cast<NMTVITEMCHANGE*>(h);
      changes.emplace_back(h->code, (nm->uStateNew & TVIS_STATEIMAGEMASK) >> 12);
    }
    return 0;
  };
  // A click on the box toggles it without selecting the item.
  RECT la = Label(t, a);
  int cx = 0, cy = 0;
  ImageList_GetIconSize(reinterpret_cast<HIMAGELIST>(SendMessage(t, TVM_GETIMAGELIST, TVSIL_STATE, 0)), &cx, &cy);
  int boxX = la.left - cx / 2 - 1;
  TVHITTESTINFO ht;
  ht.pt = POINT{boxX, (la.top + la.bottom) / 2};
  EXPECT_EQ(TreeView_HitTest(t, &ht), a);
  EXPECT_EQ(ht.flags, TVHT_ONITEMSTATEICON);
  Click(t, boxX, (la.top + la.bottom) / 2);
  EXPECT_EQ(TreeView_GetCheckState(t, a), 1);
  EXPECT_EQ(TreeView_GetSelection(t), nullptr);
  EXPECT_EQ(changes, (std::vector<std::pair<UINT, UINT>>{{TVN_ITEMCHANGING, 2}, {TVN_ITEMCHANGED, 2}}));
  // Space toggles the selected item's box; a refusal keeps it.
  TreeView_SelectItem(t, b);
  SetFocus(t);
  Key(VK_SPACE);
  EXPECT_EQ(TreeView_GetCheckState(t, b), 1);
  EXPECT_EQ(TreeView_GetSelection(t), b);  // no type-ahead search for the space
  gHook = [](NMHDR* h) -> LRESULT { return h->code == TVN_ITEMCHANGING; };
  Key(VK_SPACE);
  EXPECT_EQ(TreeView_GetCheckState(t, b), 1);
  gHook = nullptr;
  // Set by message, with the change told.
  gNotes.clear();
  EXPECT_TRUE(TreeView_SetCheckState(t, b, false));
  EXPECT_EQ(TreeView_GetCheckState(t, b), 0);
  EXPECT_EQ(Codes({TVN_ITEMCHANGED}).size(), 1u);
  // The checked box is drawn darker than the empty one.
  UpdateScreen();
  auto ink = [&](HTREEITEM i) {
    RECT r = Label(t, i);
    POINT o = Screen(t, r.left - cx, r.top);
    int dark = 0;
    for (int y = 0; y < cy; ++y)
      for (int x = 0; x < cx; ++x) dark += (ScreenPixel(o.x + x, o.y + y) & 0xFF) < 0x40;
    return dark;
  };
  EXPECT_GT(ink(a), ink(b) + 5);
  DestroyWindow(t);
}

TEST_F(TreeViewTest, SingleExpandOpensTheClickedItemAndClosesTheOldBranch) {
  HWND t = MakeTree(TVS_SINGLEEXPAND | TVS_HASBUTTONS | TVS_LINESATROOT);
  HTREEITEM a = Add(t, TVI_ROOT, "alpha");
  HTREEITEM a1 = Add(t, a, "alpha one");
  Add(t, a1, "deep");
  HTREEITEM b = Add(t, TVI_ROOT, "beta");
  Add(t, b, "beta one");
  auto clickLabel = [&](HTREEITEM i) {
    RECT r = Label(t, i);
    Click(t, r.left + 3, (r.top + r.bottom) / 2);
    FClock.Advance(1000);  // no double clicks
  };
  clickLabel(a);
  EXPECT_TRUE(Expanded(t, a));
  clickLabel(a1);
  EXPECT_TRUE(Expanded(t, a1));
  EXPECT_TRUE(Expanded(t, a));  // the new item's ancestors stay open
  clickLabel(b);
  EXPECT_TRUE(Expanded(t, b));
  EXPECT_FALSE(Expanded(t, a));
  EXPECT_FALSE(Expanded(t, a1));
  EXPECT_EQ(Last(TVN_SINGLEEXPAND).newItem, b);
  // The parent may keep the old branch open.
  gHook = [](NMHDR* h) -> LRESULT { return h->code == TVN_SINGLEEXPAND ? TVNRET_SKIPOLD : 0; };
  clickLabel(a);
  EXPECT_TRUE(Expanded(t, a));
  EXPECT_TRUE(Expanded(t, b));
  gHook = nullptr;
  DestroyWindow(t);
}

}  // namespace
