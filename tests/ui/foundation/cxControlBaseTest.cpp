// The custom-drawn control base: focus on click, dialog codes, popup menus, the wheel, client
// bounds, and a control freed by its own mouse handler.

#include "ControlsTestUtil.h"

#include "platform/vcl/Menus.h"

using namespace cxtest;

namespace {

// Records what reaches it; its focus and scroll answers are set by the test.
class TTestControl : public TcxControl {
  BX_CLASS(TTestControl, TcxControl)
public:
  explicit TTestControl(TComponent* AOwner) : TcxControl(AOwner) {}
  bool Takes = true, WithoutFocus = false, Framed = false;
  std::vector<std::pair<TScrollCode, TScrollBarKind>> Scrolls;
  int VRange = 0;  // > 0 shows a vertical bar
  bool TakesFocus() override { return Takes; }
  bool AllowsMouseDownWithoutFocus() override { return WithoutFocus; }
  void HandleScroll(TScrollBarKind AKind, TScrollCode ACode, int& APosition) override {
    Scrolls.push_back({ACode, AKind});
  }
  void CalcScrollBarsInfo() override {
    if (VRange > 0) SetScrollBarInfo(sbVertical, 0, VRange, 1, 10, 0, true, true);
    SetScrollBarInfo(sbHorizontal, 0, 0, 1, 10, 0, true, true);
  }

protected:
  void CreateParams(TCreateParams& Params) override {
    TcxControl::CreateParams(Params);
    if (Framed) Params.Style |= WS_BORDER;
  }
};

struct TMouseLog {
  std::vector<TMouseButton> Downs;
  TControl* FreeOnDown = nullptr;
  void Down(TObject*, TMouseButton B, TShiftState, int, int) {
    Downs.push_back(B);
    if (FreeOnDown) {
      delete FreeOnDown;
      FreeOnDown = nullptr;
    }
  }
};

// A menu component of the bar-manager kind.
class TFakeMenu : public TComponent, public IcxPopupMenuComponent {
  BX_CLASS(TFakeMenu, TComponent)
public:
  explicit TFakeMenu(TComponent* AOwner) : TComponent(AOwner) {}
  std::vector<TPoint> Shown;
  uint16_t ShortCut = 0;
  bool IsShortCutKey(TMessage& Message) override { return ShortCut && Message.WParam == ShortCut; }
  void Popup(int X, int Y) override { Shown.push_back(TPoint{X, Y}); }
};

class ControlBaseTest : public ControlsTest {
protected:
  TTestControl* Make(bool AFramed = false) {
    Form = MakeForm(0, 0, 400, 300);
    Other = new TProbe(Form);
    Other->SetParent(Form);
    Other->SetBounds(300, 10, 40, 20);
    C = new TTestControl(Form);
    C->Framed = AFramed;
    C->SetParent(Form);
    C->SetBounds(10, 10, 200, 150);
    C->OnMouseDown = TMouseEvent(&Mice, &TMouseLog::Down);
    Form->Show();
    Pump();
    Other->SetFocus();
    Pump();
    return C;
  }
  TForm* Form = nullptr;
  TProbe* Other = nullptr;
  TTestControl* C = nullptr;
  TMouseLog Mice;
};

struct TRefuser {
  TWinControl* To = nullptr;
  void Enter(TObject*) { To->SetFocus(); }
};

TEST_F(ControlBaseTest, FocusOnClickRules) {
  struct TCase {
    const char* Name;
    bool FocusOnClick, Takes, Refuses, WithoutFocus, Double;
    bool Focused, Reached;
  };
  const TCase Cases[] = {
      {"plain", true, true, false, false, false, true, true},
      {"focus on click off", false, true, false, false, false, false, true},
      {"takes no focus", true, false, false, false, false, false, true},
      {"refuses in OnEnter", true, true, true, false, false, false, false},
      {"refuses, press allowed", true, true, true, true, false, false, true},
      {"double click", true, true, false, false, true, false, true},
  };
  for (const TCase& K : Cases) {
    Make();
    C->SetFocusOnClick(K.FocusOnClick);
    C->Takes = K.Takes;
    C->WithoutFocus = K.WithoutFocus;
    TRefuser R{Other};
    if (K.Refuses) C->OnEnter = TNotifyEvent(&R, &TRefuser::Enter);
    Mice.Downs.clear();
    if (K.Double) {
      SendMessage(C->Handle(), WM_LBUTTONDBLCLK, MK_LBUTTON, MAKELPARAM(20, 20));
    } else {
      const TPoint P = At(C, 20, 20);
      InjectMouseMove(P.x, P.y);
      InjectMouseButton(0, true);
      Pump();
    }
    EXPECT_EQ(C->Focused(), K.Focused) << K.Name;
    EXPECT_EQ(!Mice.Downs.empty(), K.Reached) << K.Name;
    if (K.Refuses && !K.WithoutFocus) {
      EXPECT_EQ(GetCapture(), nullptr) << K.Name;
    }
    InjectMouseButton(0, false);
    Pump();
    FForms.clear();
  }
}

TEST_F(ControlBaseTest, DialogCodesFollowKeysAndTabOnlyWithoutCtrl) {
  Make();
  C->SetDialogKeys({});
  EXPECT_EQ(SendMessage(C->Handle(), WM_GETDLGCODE, 0, 0), 0);
  C->SetDialogKeys({kArrows, kChars, kTab});
  EXPECT_EQ(SendMessage(C->Handle(), WM_GETDLGCODE, 0, 0), LRESULT(DLGC_WANTARROWS | DLGC_WANTCHARS | DLGC_WANTTAB));
  InjectKey(VK_CONTROL, true);
  EXPECT_EQ(SendMessage(C->Handle(), WM_GETDLGCODE, 0, 0), LRESULT(DLGC_WANTARROWS | DLGC_WANTCHARS));
  InjectKey(VK_CONTROL, false);
  C->SetKeys({kAll});
  EXPECT_EQ(SendMessage(C->Handle(), WM_GETDLGCODE, 0, 0), LRESULT(DLGC_WANTALLKEYS));
}

TEST_F(ControlBaseTest, PopupMenusOfEitherKindAndNoneOnTheBorder) {
  Make(true);
  auto* Label = new TLabel(Form);  // neither kind of menu
  C->SetPopupMenu(Label);
  EXPECT_EQ(C->PopupMenu(), nullptr);
  auto* Fake = new TFakeMenu(Form);
  C->SetPopupMenu(Fake);
  EXPECT_EQ(C->PopupMenu(), Fake);
  EXPECT_EQ(C->GetPopupMenu(), nullptr);  // the platform sees only TPopupMenu

  const TPoint In = At(C, 30, 30);
  SendMessage(C->Handle(), WM_CONTEXTMENU, WPARAM(C->Handle()), MAKELPARAM(In.x, In.y));
  ASSERT_EQ(Fake->Shown.size(), 1u);
  EXPECT_EQ(Fake->Shown[0], In);
  const TPoint Border = At(C, -1, 30);  // on the window's border, outside the client area
  SendMessage(C->Handle(), WM_CONTEXTMENU, WPARAM(C->Handle()), MAKELPARAM(Border.x, Border.y));
  EXPECT_EQ(Fake->Shown.size(), 1u);
  SendMessage(C->Handle(), WM_CONTEXTMENU, WPARAM(C->Handle()), MAKELPARAM(-1, -1));  // the keyboard's
  ASSERT_EQ(Fake->Shown.size(), 2u);
  EXPECT_EQ(Fake->Shown[1], At(C, 0, 0));

  // Its shortcuts are asked before the control sees the key.
  Fake->ShortCut = VK_F7;
  EXPECT_EQ(C->Perform(CN_KEYDOWN, VK_F7, 0), 1);

  delete Fake;
  EXPECT_EQ(C->PopupMenu(), nullptr);
}

TEST_F(ControlBaseTest, TheWheelTakesThreeLineSteps) {
  Make();
  C->VRange = 100;
  C->RecalcScrollBars();
  ASSERT_TRUE(C->IsVScrollBarVisible());
  C->SetFocus();
  const TPoint P = At(C, 20, 20);
  InjectMouseMove(P.x, P.y);
  InjectMouseWheel(-120);
  Pump();
  ASSERT_EQ(C->Scrolls.size(), 3u);
  for (auto& S : C->Scrolls) EXPECT_EQ(S, std::make_pair(scLineDown, sbVertical));
  C->Scrolls.clear();
  InjectMouseWheel(120);
  Pump();
  ASSERT_EQ(C->Scrolls.size(), 3u);
  EXPECT_EQ(C->Scrolls[0].first, scLineUp);
  // The system's "one page at a time": one page step per notch.
  UINT Was = 3;
  SystemParametersInfo(SPI_GETWHEELSCROLLLINES, 0, &Was, 0);
  SystemParametersInfo(SPI_SETWHEELSCROLLLINES, WHEEL_PAGESCROLL, nullptr, 0);
  C->Scrolls.clear();
  InjectMouseWheel(-120);
  Pump();
  SystemParametersInfo(SPI_SETWHEELSCROLLLINES, Was, nullptr, 0);
  ASSERT_EQ(C->Scrolls.size(), 1u);
  EXPECT_EQ(C->Scrolls[0], std::make_pair(scPageDown, sbVertical));
  C->VRange = 0;  // no vertical bar: the wheel is not the control's
  C->RecalcScrollBars();
  C->Scrolls.clear();
  InjectMouseWheel(-120);
  Pump();
  EXPECT_TRUE(C->Scrolls.empty());
}

TEST_F(ControlBaseTest, ClientBoundsLeaveOutTheBorderAndBothBars) {
  Make();
  C->SetBorderStyle(cxcbsDefault);
  const int B = C->GetPainter()->BorderWidth();
  EXPECT_EQ(C->GetClientBounds(), (TRect{B, B, 200 - B, 150 - B}));
  C->VRange = 1000;
  C->RecalcScrollBars();
  ASSERT_TRUE(C->IsVScrollBarVisible());
  EXPECT_EQ(C->GetClientBounds(), (TRect{B, B, 200 - B - 16, 150 - B}));
}

TEST_F(ControlBaseTest, AControlFreedInOnMouseDownEndsThePressQuietly) {
  Make();
  Mice.FreeOnDown = C;
  const TPoint P = At(C, 20, 20);
  InjectMouseMove(P.x, P.y);
  InjectMouseButton(0, true);
  InjectMouseButton(0, false);
  Pump();  // the sanitizer checks nothing touches it afterwards
  EXPECT_EQ(Mice.Downs.size(), 1u);
  EXPECT_EQ(Form->ControlCount(), 1);
}

}  // namespace
