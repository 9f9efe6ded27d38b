// The container popup: opening and closing, focus, the modal loop and its key filter, and the
// hooks that close popups on clicks elsewhere, hidden owners and the application's deactivation.

#include "ContainerTestUtil.h"

using namespace cxtest;

namespace {

class TTestPopup : public TcxCustomPopupWindow {
  BX_CLASS(TTestPopup, TcxCustomPopupWindow)
public:
  explicit TTestPopup(TWinControl* AOwner) : TcxCustomPopupWindow(AOwner) {}
  bool Fit = false;
  std::vector<String> Log;
  bool ShouldFitIntoWorkArea() override { return Fit; }
  void DoShown() override {
    Log.push_back("shown");
    TcxCustomPopupWindow::DoShown();
  }
  void DoClosed() override {
    Log.push_back("closed");
    TcxCustomPopupWindow::DoClosed();
  }
};

class ContainerPopupTest : public ControlsTest {
protected:
  void SetUp() override {
    ControlsTest::SetUp();
    Form = MakeForm(50, 50, 400, 300);
    Owner = new TListContainer(Form);
    Owner->SetParent(Form);
    Owner->SetBounds(20, 20, 150, 60);
    Other = new TProbe(Form);
    Other->SetParent(Form);
    Other->SetBounds(250, 20, 60, 30);
    Form->Show();
    Pump();
  }
  void TearDown() override {
    Popups.clear();
    ControlsTest::TearDown();
  }
  TTestPopup* MakePopup(TWinControl* AOwner, bool ATakeFocus, bool AModal = false) {
    Popups.push_back(std::make_unique<TTestPopup>(AOwner));
    TTestPopup* P = Popups.back().get();
    P->SetTakeFocus(ATakeFocus);
    P->SetModal(AModal);
    P->SetAnchorParent(AOwner);
    P->SetAnchorRect(TRect{0, 0, AOwner->Width(), AOwner->Height()});
    P->SetSizeToContent(false);
    P->SetBounds(0, 0, 120, 80);
    return P;
  }
  TProbe* AddChild(TTestPopup* P) {
    auto* C = new TProbe(P);
    C->SetParent(P);
    C->SetBounds(10, 10, 50, 20);
    return C;
  }
  TForm* Form = nullptr;
  TListContainer* Owner = nullptr;
  TProbe* Other = nullptr;
  std::vector<std::unique_ptr<TTestPopup>> Popups;
};

TEST_F(ContainerPopupTest, OpeningTwiceChangesNothingAndClosingHidesAndLists) {
  TTestPopup* P = MakePopup(Owner, true);
  TProbe* Child = AddChild(P);
  EXPECT_FALSE(IsPopupOpen(P));
  P->Popup(Child);
  Pump();
  EXPECT_TRUE(IsPopupOpen(P));
  EXPECT_TRUE(IsPopupOpen(P->Handle()));
  EXPECT_EQ(OpenPopups().back(), P);
  EXPECT_EQ(P->FocusedControl(), Child);
  EXPECT_TRUE(Child->Focused());
  EXPECT_TRUE(P->Focused());
  EXPECT_EQ(P->Top(), Owner->ClientToScreen(TPoint{0, 60}).y);  // below the anchor
  P->Popup(nullptr);  // already open
  EXPECT_EQ(P->FocusedControl(), Child);
  EXPECT_EQ(P->Log, (std::vector<String>{"shown"}));
  P->CloseUp();
  EXPECT_FALSE(P->Visible());
  EXPECT_FALSE(IsPopupOpen(P));
  P->CloseUp();
  EXPECT_EQ(P->Log, (std::vector<String>{"shown", "closed"}));
}

TEST_F(ContainerPopupTest, APopupThatTakesNoFocusLeavesTheFocusAndTheActiveWindow) {
  Owner->SetFocus();
  Pump();
  TTestPopup* P = MakePopup(Owner, false);
  P->Popup(Owner->List);
  Pump();
  EXPECT_TRUE(P->Visible());
  EXPECT_EQ(GetActiveWindow(), Form->Handle());
  EXPECT_EQ(GetFocus(), Owner->List->Handle());
  EXPECT_TRUE(GetWindowLongPtr(P->Handle(), GWL_STYLE) & WS_CHILD);
  EXPECT_TRUE(GetWindowLongPtr(P->Handle(), GWL_EXSTYLE) & WS_EX_TOPMOST);
  EXPECT_FALSE(P->Focused());
}

TEST_F(ContainerPopupTest, AModalPopupFocusesItselfFiltersSystemKeysAndAsksCloseQuery) {
  TTestPopup* P = MakePopup(Owner, true, true);
  struct TQuery {
    bool Allow = false;
    int Asked = 0;
    void Ask(TObject*, bool& CanClose) {
      ++Asked;
      CanClose = Allow;
    }
  } Query;
  P->OnCloseQuery = TCloseQueryEvent(&Query, &TQuery::Ask);
  HWND Focus = nullptr;
  int ResultAfterRefusal = -1;
  bool SawSysKey = false;
  struct TKeyWatch {
    bool* Seen;
    void Down(TObject*, uint16_t&, TShiftState) { *Seen = true; }
  } Watch{&SawSysKey};
  Form->SetKeyPreview(true);
  Form->OnKeyDown = TKeyEvent(&Watch, &TKeyWatch::Down);
  TIdleScript Script({[&] { Focus = GetFocus(); },
                  [&] {
                    InjectKey(VK_MENU, true);  // Alt: a system key
                    InjectKey(VK_MENU, false);
                  },
                  [&] {  // as a button of the popup would, from a message
                    P->SetModalResult(mrOk);
                    PostMessage(P->Handle(), WM_NULL, 0, 0);
                  },
                  [&] { ResultAfterRefusal = P->ModalResult(); },
                  [&] {
                    Query.Allow = true;
                    P->SetModalResult(mrOk);
                    PostMessage(P->Handle(), WM_NULL, 0, 0);
                  }});
  P->Popup(nullptr);  // returns when the loop ends
  EXPECT_TRUE(Script.Done());
  EXPECT_EQ(Focus, P->Handle());
  EXPECT_EQ(ResultAfterRefusal, mrNone);
  EXPECT_EQ(Query.Asked, 2);
  EXPECT_FALSE(P->Visible());
  EXPECT_FALSE(SawSysKey);
}

TEST_F(ContainerPopupTest, ASwitchOfTakeFocusReopensWithTheSameFocusedControl) {
  TTestPopup* P = MakePopup(Owner, true);
  TProbe* Child = AddChild(P);
  P->Popup(Child);
  Pump();
  P->SetTakeFocus(false);
  EXPECT_TRUE(IsPopupOpen(P));
  EXPECT_EQ(P->FocusedControl(), Child);
  EXPECT_TRUE(GetWindowLongPtr(P->Handle(), GWL_STYLE) & WS_CHILD);
  EXPECT_EQ(P->Log, (std::vector<String>{"shown", "closed", "shown"}));
}

TEST_F(ContainerPopupTest, EscWithTheCaptureOnlyReleasesIt) {
  TTestPopup* P = MakePopup(Owner, true);
  P->Popup(nullptr);
  Pump();
  SetCapture(P->Handle());
  InjectKeyPress(VK_ESCAPE);
  Pump();
  EXPECT_EQ(GetCapture(), nullptr);
  EXPECT_TRUE(IsPopupOpen(P));
}

TEST_F(ContainerPopupTest, FittingIntoTheWorkAreaCutsTheOverhang) {
  TTestPopup* P = MakePopup(Owner, true);
  P->Fit = true;
  TPoint Pt{-30, 500};
  P->FitIntoWorkArea(Pt);
  EXPECT_EQ(Pt, (TPoint{0, 500}));
  EXPECT_EQ(P->Width(), 90);
  EXPECT_EQ(P->Height(), 80);  // 100 rows left below 500: all of it
  TPoint Low{10, 560};
  P->FitIntoWorkArea(Low);
  EXPECT_EQ(P->Height(), 40);
}

TEST_F(ContainerPopupTest, CloseLaterFocusesTheOwner) {
  TTestPopup* P = MakePopup(Owner, true);
  P->Popup(nullptr);
  Pump();
  P->PostCloseUp();
  EXPECT_TRUE(IsPopupOpen(P));
  Pump();
  EXPECT_FALSE(IsPopupOpen(P));
  EXPECT_TRUE(Owner->Focused());
  EXPECT_FALSE(P->SuppressDeactivate());
}

TEST_F(ContainerPopupTest, AModalPopupFreedByAHandlerEndsItsLoopQuietly) {
  TTestPopup* P = MakePopup(Owner, true, true);
  TIdleScript Script({[&] { Popups.clear(); }});
  P->Popup(nullptr);  // the sanitizer watches the loop after the popup is gone
  EXPECT_TRUE(Script.Done());
  EXPECT_TRUE(OpenPopups().empty());
}

// ---- Hooks -----------------------------------------------------------------------------------------------------

struct TPressLog {
  int Presses = 0;
  bool HideOnPress = false;
  TControl* ToHide = nullptr;
  void Down(TObject*, TMouseButton, TShiftState, int, int) { ++Presses; }
};

TEST_F(ContainerPopupTest, APressOnTheAnchorClosesThePopupAndStillReachesTheOwner) {
  TTestPopup* P = MakePopup(Owner, false);
  TPressLog Presses;
  Owner->OnMouseDown = TMouseEvent(&Presses, &TPressLog::Down);
  P->Popup(nullptr);
  Pump();
  const TPoint In = At(Owner, 5, 5);
  InjectClick(In.x, In.y);
  Pump();
  EXPECT_FALSE(IsPopupOpen(P));
  EXPECT_EQ(Presses.Presses, 1);

  // Closing hides the owner: the press is discarded.
  struct THider {
    TControl* C;
    void Hide(TObject*) { C->Hide(); }
  } Hider{Owner};
  P->OnAfterClose = TNotifyEvent(&Hider, &THider::Hide);
  Wait(600);
  P->Popup(nullptr);
  Pump();
  InjectClick(In.x, In.y);
  Pump();
  EXPECT_FALSE(IsPopupOpen(P));
  EXPECT_EQ(Presses.Presses, 1);
}

TEST_F(ContainerPopupTest, ClickingInANestedPopupClosesNeitherAndClickingTheFormClosesBoth) {
  TTestPopup* Outer = MakePopup(Owner, false);
  TProbe* OuterChild = AddChild(Outer);
  Outer->Popup(nullptr);
  Pump();
  TTestPopup* Inner = MakePopup(OuterChild, false);
  Inner->SetAnchorParent(OuterChild);
  Inner->Popup(nullptr);
  Pump();
  const TPoint InInner = At(Inner, 60, 40);
  InjectClick(InInner.x, InInner.y);
  Pump();
  EXPECT_TRUE(IsPopupOpen(Outer));
  EXPECT_TRUE(IsPopupOpen(Inner));
  const TPoint OnForm = At(Form, 200, 200);
  InjectClick(OnForm.x, OnForm.y);
  Pump();
  EXPECT_FALSE(IsPopupOpen(Outer));
  EXPECT_FALSE(IsPopupOpen(Inner));
}

// A focus-taking popup that loses the activation closes the popups opened after the newly
// active window, newest first, and itself: activating the outer of two nested popups closes
// the inner one only, activating the form closes both.
TEST_F(ContainerPopupTest, LosingTheActivationClosesThePopupsAboveTheNewlyActiveWindow) {
  TTestPopup* Outer = MakePopup(Owner, true);
  TProbe* OuterChild = AddChild(Outer);
  Outer->Popup(nullptr);
  Pump();
  TTestPopup* Inner = MakePopup(OuterChild, true);
  Inner->SetAnchorParent(OuterChild);
  Inner->Popup(nullptr);
  Pump();
  ASSERT_EQ(GetActiveWindow(), Inner->Handle());
  SetActiveWindow(Outer->Handle());
  Pump();
  EXPECT_TRUE(IsPopupOpen(Outer));
  EXPECT_FALSE(IsPopupOpen(Inner));
  EXPECT_EQ(GetActiveWindow(), Outer->Handle());
  Inner->Popup(nullptr);
  Pump();
  ASSERT_EQ(GetActiveWindow(), Inner->Handle());
  SetActiveWindow(Form->Handle());
  Pump();
  EXPECT_FALSE(IsPopupOpen(Outer));
  EXPECT_FALSE(IsPopupOpen(Inner));
  EXPECT_EQ(Outer->Log, (std::vector<String>{"shown", "closed"}));
}

TEST_F(ContainerPopupTest, HidingTheOwnerClosesItsPopupAndTheLaterOnes) {
  TTestPopup* First = MakePopup(Other, false);
  TTestPopup* Second = MakePopup(Owner, false);
  TTestPopup* Third = MakePopup(Other, false);
  for (TTestPopup* P : {First, Second, Third}) P->Popup(nullptr);
  Pump();
  ASSERT_EQ(OpenPopups().size(), 3u);
  Owner->Hide();
  Pump();
  EXPECT_TRUE(IsPopupOpen(First));
  EXPECT_FALSE(IsPopupOpen(Second));
  EXPECT_FALSE(IsPopupOpen(Third));
}

TEST_F(ContainerPopupTest, LosingTheApplicationClosesAllButTheActiveFocusTakingOne) {
  TTestPopup* Plain = MakePopup(Owner, false);
  TTestPopup* Disabled = MakePopup(Other, false);
  TTestPopup* Active = MakePopup(Owner, true);
  Plain->Popup(nullptr);
  Disabled->Popup(nullptr);
  Active->Popup(nullptr);
  Pump();
  EnableWindow(Disabled->Handle(), FALSE);
  ASSERT_TRUE(IsPopupOpen(Disabled));
  ASSERT_EQ(GetActiveWindow(), Active->Handle());
  SetApplicationActive(false);
  Pump();
  EXPECT_FALSE(IsPopupOpen(Plain));
  EXPECT_TRUE(IsPopupOpen(Disabled));
  // The hook passes the active one over: it closes through its own deactivation.
  EXPECT_FALSE(IsPopupOpen(Active));
  EXPECT_FALSE(Form->Active());
  SetApplicationActive(true);
  Pump();
}

TEST_F(ContainerPopupTest, SystemKeysWhileANonModalPopupIsOpen) {
  TTestPopup* P = MakePopup(Owner, false);
  P->Popup(nullptr);
  Owner->SetFocus();
  Pump();
  std::vector<UINT> Seen;
  struct TSysWatch {
    std::vector<UINT>* Seen;
    void Down(TObject*, uint16_t& Key, TShiftState Shift) {
      if (Shift.Contains(ssAlt)) Seen->push_back(Key);
    }
  } Watch{&Seen};
  Form->SetKeyPreview(true);
  Form->OnKeyDown = TKeyEvent(&Watch, &TSysWatch::Down);
  InjectKey(VK_MENU, true);
  InjectKeyPress('X');       // discarded
  InjectKeyPress(VK_DOWN);   // passes
  InjectKeyPress(VK_F4);     // passes
  InjectKey(VK_MENU, false);
  Pump();
  EXPECT_EQ(Seen, (std::vector<UINT>{VK_DOWN, VK_F4}));
}

TEST_F(ContainerPopupTest, AnOwnerOnAnMdiChildClosesOnClicksInTheFrame) {
  TForm* Frame = MakeForm(0, 0, 600, 450);
  Frame->SetFormStyle(fsMDIForm);
  Frame->Show();
  TForm* Child = MakeForm(10, 10, 250, 150);
  Child->SetFormStyle(fsMDIChild);
  auto* ChildOwner = new TProbe(Child);
  ChildOwner->SetParent(Child);
  ChildOwner->SetBounds(10, 10, 80, 20);
  Child->Show();
  TForm* Sibling = MakeForm(300, 10, 200, 150);
  Sibling->SetFormStyle(fsMDIChild);
  Sibling->Show();
  Pump();
  TTestPopup* P = MakePopup(ChildOwner, false);
  P->Popup(nullptr);
  Pump();
  ASSERT_TRUE(IsPopupOpen(P));
  EXPECT_TRUE(IsWindowInMdiFrame(P, Frame->ClientHandle()));
  EXPECT_TRUE(IsWindowInMdiFrame(P, Sibling->Handle()));
  EXPECT_FALSE(IsWindowInMdiFrame(P, Form->Handle()));
  const TPoint OnSibling = At(Sibling, 50, 50);
  InjectClick(OnSibling.x, OnSibling.y);
  Pump();
  EXPECT_FALSE(IsPopupOpen(P));
}

// Counts the messages its window procedure handles.
LRESULT CountingProc(HWND H, UINT M, WPARAM W, LPARAM L);
int GCounted = 0;
LRESULT CountingProc(HWND H, UINT M, WPARAM W, LPARAM L) {
  ++GCounted;
  return DefWindowProc(H, M, W, L);
}

TEST_F(ContainerPopupTest, SwallowingTakesOneMessagePerWindowAndNeverTwice) {
  WNDCLASS Class;
  Class.lpfnWndProc = &CountingProc;
  Class.lpszClassName = "CountingWindow";
  RegisterClass(&Class);
  HWND W = CreateWindowEx(0, "CountingWindow", "", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr, nullptr, nullptr);
  GCounted = 0;
  SwallowNextMessage(W);
  SwallowNextMessage(W);  // already waiting: left as it is
  EXPECT_EQ(SendMessage(W, WM_USER, 0, 0), 1);
  EXPECT_EQ(GCounted, 0);
  SendMessage(W, WM_USER, 0, 0);
  EXPECT_EQ(GCounted, 1);  // the counting procedure is back, the swallower not remembered
  EXPECT_EQ(GetWindowLongPtr(W, GWL_WNDPROC), LONG_PTR(&CountingProc));
  DestroyWindow(W);
}

}  // namespace
