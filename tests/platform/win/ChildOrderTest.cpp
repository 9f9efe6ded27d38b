// New child windows go below their older siblings: the sibling chain follows creation order
// (tab order and button groups walk it), and the earlier of two overlapping children is the one
// on top for hit testing.

#include "WinTestUtil.h"

#include <vector>

namespace {

std::vector<HWND> gEnumerated;
BOOL CALLBACK_Collect(HWND h, LPARAM) {
  gEnumerated.push_back(h);
  return TRUE;
}

std::vector<HWND> SiblingChain(HWND parent) {
  std::vector<HWND> chain;
  for (HWND h = GetWindow(parent, GW_CHILD); h; h = GetWindow(h, GW_HWNDNEXT)) chain.push_back(h);
  return chain;
}

}  // namespace

TEST_F(WinTest, ChildrenFollowCreationOrderAlongTheSiblingChain) {
  HWND top = MakeTop(10, 10, 300, 200);
  HWND c1 = MakeChild(top, 0, 0, 50, 20, WS_CHILD | WS_VISIBLE, 1);
  HWND g1 = MakeChild(c1, 0, 0, 10, 10, WS_CHILD | WS_VISIBLE, 11);
  HWND c2 = MakeChild(top, 0, 30, 50, 20, WS_CHILD | WS_VISIBLE | WS_GROUP, 2);
  HWND c3 = MakeChild(top, 0, 60, 50, 20, WS_CHILD, 3);  // hidden ones take their place too
  ASSERT_TRUE(c1 && g1 && c2 && c3);
  EXPECT_EQ(SiblingChain(top), (std::vector<HWND>{c1, c2, c3}));
  EXPECT_EQ(GetWindow(c1, GW_HWNDFIRST), c1);
  EXPECT_EQ(GetWindow(c1, GW_HWNDLAST), c3);
  EXPECT_EQ(GetWindow(c3, GW_HWNDPREV), c2);
  EXPECT_EQ(GetWindow(c1, GW_HWNDPREV), nullptr);

  gEnumerated.clear();
  EnumChildWindows(top, CALLBACK_Collect, 0);
  EXPECT_EQ(gEnumerated, (std::vector<HWND>{c1, g1, c2, c3}));

  // Explicit z-order changes still move a child anywhere in the chain.
  SetWindowPos(c3, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
  EXPECT_EQ(SiblingChain(top), (std::vector<HWND>{c3, c1, c2}));
  SetWindowPos(c3, HWND_BOTTOM, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
  EXPECT_EQ(SiblingChain(top), (std::vector<HWND>{c1, c2, c3}));
  // A child made after a destroyed one still goes last.
  DestroyWindow(c2);
  HWND c4 = MakeChild(top, 0, 90, 50, 20, WS_CHILD | WS_VISIBLE, 4);
  EXPECT_EQ(SiblingChain(top), (std::vector<HWND>{c1, c3, c4}));

  // Top-level windows still go on top of theirs (below topmost ones).
  HWND topmost = MakeTop(0, 0, 20, 20, WS_POPUP | WS_VISIBLE, WS_EX_TOPMOST);
  HWND newer = MakeTop(40, 40, 100, 100);
  EXPECT_EQ(GetTopWindow(nullptr), topmost);
  EXPECT_EQ(GetWindow(topmost, GW_HWNDNEXT), newer);
  EXPECT_EQ(GetWindow(newer, GW_HWNDNEXT), top);
}

TEST_F(WinTest, TheEarlierOfOverlappingChildrenGetsTheMouse) {
  HWND top = MakeTop(10, 10, 300, 200);
  HWND first = MakeChild(top, 10, 10, 120, 80, WS_CHILD | WS_VISIBLE, 1);
  HWND second = MakeChild(top, 60, 40, 120, 80, WS_CHILD | WS_VISIBLE, 2);
  Pump();
  POINT both{80, 60}, onlySecond{150, 100};
  ClientToScreen(top, &both);
  ClientToScreen(top, &onlySecond);
  EXPECT_EQ(WindowFromPoint(both), first);
  EXPECT_EQ(WindowFromPoint(onlySecond), second);
  POINT inTop{80, 60};
  EXPECT_EQ(ChildWindowFromPoint(top, inTop), first);

  Log().Clear();
  InjectClick(both.x, both.y);
  Pump();
  EXPECT_EQ(Log().Count(first, WM_LBUTTONDOWN), 1);
  EXPECT_EQ(Log().Count(second, WM_LBUTTONDOWN), 0);

  // Raised above the first, the second one gets it.
  SetWindowPos(second, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
  EXPECT_EQ(WindowFromPoint(both), second);
}
