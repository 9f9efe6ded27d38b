#include "ControlTestUtil.h"

#include <vector>

#include "platform/gdi/DC.h"
#include "platform/gdi/Primitives.h"
#include "platform/gdi/SysColors.h"

namespace {

class ComboBoxTest : public ControlTest {
protected:
  // A combo at (10, 10), 120 x 22, holding the given items.
  HWND Combo(DWORD style, std::initializer_list<const char*> items) {
    HWND cb = Make(WC_COMBOBOX, "", style | WS_TABSTOP, 10, 10, 120, 22, 7);
    for (const char* s : items) SendMessage(cb, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(s));
    ClearNotes();
    return cb;
  }
  std::vector<WORD> Codes() const {
    std::vector<WORD> out;
    for (const TNotification& n : Notes())
      if (n.code != CBN_SETFOCUS && n.code != CBN_KILLFOCUS) out.push_back(n.code);
    return out;
  }
  int Sel(HWND cb) { return int(SendMessage(cb, CB_GETCURSEL, 0, 0)); }
  bool Dropped(HWND cb) { return SendMessage(cb, CB_GETDROPPEDSTATE, 0, 0) != 0; }
  // The screen point in the middle of item i of the open list.
  POINT ListItemPoint(HWND cb, int i) {
    RECT r{};
    SendMessage(cb, CB_GETDROPPEDCONTROLRECT, 0, reinterpret_cast<LPARAM>(&r));
    const int h = int(SendMessage(cb, CB_GETITEMHEIGHT, 0, 0));
    return POINT{r.left + 20, 10 + 22 + 1 + i * h + h / 2};
  }
};

std::vector<DRAWITEMSTRUCT> gComboDrawn;
LRESULT RecordComboDraw(const DRAWITEMSTRUCT* dis) {
  gComboDrawn.push_back(*dis);
  DC_FillSolidRect(dis->hDC, dis->rcItem, RGB(0, 0, 200));
  return TRUE;
}
std::vector<MEASUREITEMSTRUCT> gComboMeasured;
void MeasureCombo(MEASUREITEMSTRUCT* mis) {
  gComboMeasured.push_back(*mis);
  mis->itemHeight = mis->itemID == UINT(-1) ? 16 : 14;
}

}  // namespace

TEST_F(ComboBoxTest, ItemsSelectionAndText) {
  HWND cb = Combo(CBS_DROPDOWNLIST, {"alpha", "beta", "gamma"});
  EXPECT_EQ(SendMessage(cb, CB_GETCOUNT, 0, 0), 3);
  EXPECT_EQ(Sel(cb), -1);
  EXPECT_EQ(Text(cb), "");
  EXPECT_EQ(SendMessage(cb, CB_SETCURSEL, 1, 0), 1);
  EXPECT_EQ(Text(cb), "beta");
  // An insertion before the choice keeps the same item chosen; deleting the choice clears it.
  SendMessage(cb, CB_INSERTSTRING, 0, reinterpret_cast<LPARAM>("zero"));
  EXPECT_EQ(Sel(cb), 2);
  EXPECT_EQ(Text(cb), "beta");
  SendMessage(cb, CB_DELETESTRING, 2, 0);
  EXPECT_EQ(Sel(cb), -1);
  // A list-only combo takes as its text only the name of an item.
  EXPECT_EQ(SendMessage(cb, WM_SETTEXT, 0, reinterpret_cast<LPARAM>("GAMMA")), TRUE);
  EXPECT_EQ(Sel(cb), 2);
  EXPECT_EQ(SendMessage(cb, WM_SETTEXT, 0, reinterpret_cast<LPARAM>("delta")), CB_ERR);
  EXPECT_EQ(Sel(cb), 2);
  EXPECT_EQ(SendMessage(cb, CB_SETCURSEL, 9, 0), CB_ERR);
  EXPECT_EQ(Sel(cb), -1);
  EXPECT_EQ(SendMessage(cb, CB_FINDSTRINGEXACT, WPARAM(-1), reinterpret_cast<LPARAM>("alpha")), 1);
  EXPECT_NE(SendMessage(cb, CB_SETITEMDATA, 1, 77), CB_ERR);
  EXPECT_EQ(SendMessage(cb, CB_GETITEMDATA, 1, 0), 77);
  EXPECT_TRUE(Codes().empty());  // programmatic changes send nothing
}

TEST_F(ComboBoxTest, MouseOpensChoosesAndCancels) {
  HWND cb = Combo(CBS_DROPDOWNLIST, {"alpha", "beta", "gamma", "delta"});
  InjectClick(120, 20);  // the drop button
  Pump();
  ASSERT_TRUE(Dropped(cb));
  EXPECT_EQ(GetFocus(), cb);
  EXPECT_EQ(Codes(), std::vector<WORD>{CBN_DROPDOWN});
  ClearNotes();
  const POINT p = ListItemPoint(cb, 2);
  InjectClick(p.x, p.y);
  Pump();
  EXPECT_FALSE(Dropped(cb));
  EXPECT_EQ(Sel(cb), 2);
  EXPECT_EQ((Codes()), (std::vector<WORD>{CBN_SELCHANGE, CBN_SELENDOK, CBN_CLOSEUP}));
  // A press outside closes the list and keeps the choice, even after the pointer marked another.
  InjectClick(30, 20);
  Pump();
  ASSERT_TRUE(Dropped(cb));
  ClearNotes();
  const POINT q = ListItemPoint(cb, 0);
  InjectMouseMove(q.x, q.y);
  Pump();
  InjectClick(300, 250);
  Pump();
  EXPECT_FALSE(Dropped(cb));
  EXPECT_EQ(Sel(cb), 2);
  EXPECT_EQ((Codes()), (std::vector<WORD>{CBN_SELENDCANCEL, CBN_CLOSEUP}));
}

TEST_F(ComboBoxTest, KeysMoveTheChoiceOrTheOpenList) {
  HWND cb = Combo(CBS_DROPDOWNLIST, {"alpha", "beta", "cherry", "citron"});
  SetFocus(cb);
  Pump();
  ClearNotes();
  // Closed: the arrows change the choice at once.
  Keys({}, VK_DOWN);
  EXPECT_EQ(Sel(cb), 0);
  Keys({}, VK_END);
  EXPECT_EQ(Sel(cb), 3);
  Keys({}, VK_UP);
  EXPECT_EQ(Sel(cb), 2);
  EXPECT_EQ(Count(CBN_SELCHANGE), 3);
  // Open: the arrows move the mark; Enter chooses it, Esc keeps the old choice.
  Keys({}, VK_F4);
  ASSERT_TRUE(Dropped(cb));
  Keys({}, VK_HOME);
  EXPECT_EQ(Sel(cb), 2);
  Keys({}, VK_ESCAPE);
  EXPECT_FALSE(Dropped(cb));
  EXPECT_EQ(Sel(cb), 2);
  Keys({VK_MENU}, VK_DOWN);
  ASSERT_TRUE(Dropped(cb));
  Keys({}, VK_DOWN);
  Keys({}, VK_RETURN);
  EXPECT_FALSE(Dropped(cb));
  EXPECT_EQ(Sel(cb), 3);
  // Typing chooses by prefix; the same letter again goes on to the next match.
  InjectChar('b');
  Pump();
  EXPECT_EQ(Sel(cb), 1);
  FClock.Advance(2000);
  InjectChar('c');
  Pump();
  EXPECT_EQ(Sel(cb), 2);
}

TEST_F(ComboBoxTest, OwnerDrawRequestsNameTheCombo) {
  ParentHooks().drawItem = RecordComboDraw;
  ParentHooks().measureItem = MeasureCombo;
  gComboDrawn.clear();
  gComboMeasured.clear();
  HWND cb = Combo(CBS_DROPDOWNLIST | CBS_OWNERDRAWFIXED, {});
  for (LPARAM data : {11, 12, 13}) SendMessage(cb, CB_ADDSTRING, 0, data);
  ASSERT_FALSE(gComboMeasured.empty());
  EXPECT_EQ(gComboMeasured[0].CtlType, UINT(ODT_COMBOBOX));
  EXPECT_EQ(gComboMeasured[0].CtlID, 7u);
  EXPECT_EQ(gComboMeasured[0].itemID, UINT(-1));
  EXPECT_EQ(SendMessage(cb, CB_GETITEMHEIGHT, WPARAM(-1), 0), 16);
  EXPECT_EQ(SendMessage(cb, CB_GETITEMHEIGHT, 0, 0), 14);
  SendMessage(cb, CB_SETCURSEL, 1, 0);
  UpdateWindow(cb);
  ASSERT_FALSE(gComboDrawn.empty());
  const DRAWITEMSTRUCT field = gComboDrawn.back();
  EXPECT_EQ(field.CtlType, UINT(ODT_COMBOBOX));
  EXPECT_EQ(field.itemID, 1u);
  EXPECT_EQ(field.itemData, ULONG_PTR(12));
  EXPECT_TRUE(field.itemState & ODS_COMBOBOXEDIT);
  EXPECT_EQ(field.hwndItem, cb);
  gComboDrawn.clear();
  SendMessage(cb, CB_SHOWDROPDOWN, TRUE, 0);
  Pump();
  bool sawListItem = false;
  for (const DRAWITEMSTRUCT& d : gComboDrawn)
    if (!(d.itemState & ODS_COMBOBOXEDIT)) {
      sawListItem = true;
      EXPECT_EQ(d.CtlType, UINT(ODT_COMBOBOX));
      EXPECT_EQ(d.hwndItem, cb);
      EXPECT_EQ(d.rcItem.bottom - d.rcItem.top, 14);
    }
  EXPECT_TRUE(sawListItem);
  SendMessage(cb, CB_SHOWDROPDOWN, FALSE, 0);
  EXPECT_FALSE(Dropped(cb));
}

TEST_F(ComboBoxTest, DropDownHasAnEditThatTheListFills) {
  HWND cb = Combo(CBS_DROPDOWN | CBS_AUTOHSCROLL, {"north", "south"});
  SetFocus(cb);
  Pump();
  HWND edit = GetFocus();
  ASSERT_NE(edit, cb);
  ASSERT_EQ(GetParent(edit), cb);
  ClearNotes();
  InjectText("we");
  Pump();
  EXPECT_EQ(Text(cb), "we");
  EXPECT_GE(Count(CBN_EDITCHANGE), 1);
  // Alt+Down from the edit opens the list; Down and Enter put the item's text in the edit.
  Keys({VK_MENU}, VK_DOWN);
  ASSERT_TRUE(Dropped(cb));
  Keys({}, VK_DOWN);
  Keys({}, VK_RETURN);
  EXPECT_FALSE(Dropped(cb));
  EXPECT_EQ(Text(cb), "north");
  EXPECT_EQ(GetFocus(), edit);
}

TEST_F(ComboBoxTest, HandlerMayDestroyTheCombo) {
  // The parent destroys the combo when told of the new choice: the combo stops quietly.
  static HWND victim = nullptr;
  WNDCLASS wc;
  wc.lpfnWndProc = [](HWND h, UINT m, WPARAM w, LPARAM l) -> LRESULT {
    if (m == WM_COMMAND && HIWORD(w) == CBN_SELCHANGE && victim) {
      HWND v = victim;
      victim = nullptr;
      DestroyWindow(v);
      return 0;
    }
    return DefWindowProc(h, m, w, l);
  };
  wc.lpszClassName = "ComboKillerParent";
  RegisterClass(&wc);
  HWND parent = CreateWindowEx(0, "ComboKillerParent", "", WS_POPUP | WS_VISIBLE, 0, 0, 300, 200, nullptr, nullptr,
                               nullptr, nullptr);
  HWND cb = CreateWindowEx(0, WC_COMBOBOX, "", WS_CHILD | WS_VISIBLE | CBS_DROPDOWNLIST, 10, 10, 120, 22, parent,
                           reinterpret_cast<HMENU>(intptr_t(3)), nullptr, nullptr);
  for (const char* s : {"a", "b", "c"}) SendMessage(cb, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(s));
  SetActiveWindow(parent);
  SetFocus(cb);
  SendMessage(cb, CB_SHOWDROPDOWN, TRUE, 0);
  victim = cb;
  Keys({}, VK_DOWN);
  Keys({}, VK_RETURN);
  EXPECT_FALSE(IsWindow(cb));
  EXPECT_EQ(GetCapture(), nullptr);
  DestroyWindow(parent);
}
