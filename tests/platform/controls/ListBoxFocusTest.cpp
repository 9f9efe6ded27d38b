// A list box pressed with the mouse takes the focus only when it does not already hold it by its
// own account: a list told WM_SETFOCUS directly (a drop-down list that draws as focused while the
// focus stays in its editor) leaves the focus where it is.

#include "ControlTestUtil.h"

namespace {
class ListBoxFocusTest : public ControlTest {};
}  // namespace

TEST_F(ListBoxFocusTest, APressTakesTheFocusOnlyWhenTheListDoesNotHoldItAlready) {
  HWND edit = Make(WC_EDIT, "", 0, 200, 10, 100, 24, 7);
  HWND lb = Make(WC_LISTBOX, "", LBS_NOTIFY, 10, 10, 120, 100, 5);
  for (const char* s : {"a", "b", "c"}) SendMessage(lb, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(s));
  const int h = int(SendMessage(lb, LB_GETITEMHEIGHT, 0, 0));
  for (bool toldFocused : {false, true}) {
    SCOPED_TRACE(toldFocused ? "told it has the focus" : "plain");
    SetFocus(edit);
    Pump();
    if (toldFocused) SendMessage(lb, WM_SETFOCUS, 0, 0);
    FClock.Advance(1000);  // no double click
    const int row = toldFocused ? 2 : 1;
    InjectClick(30, 10 + row * h + h / 2);
    Pump();
    EXPECT_EQ(SendMessage(lb, LB_GETCURSEL, 0, 0), row);
    EXPECT_EQ(GetFocus(), toldFocused ? edit : lb);
  }
}
