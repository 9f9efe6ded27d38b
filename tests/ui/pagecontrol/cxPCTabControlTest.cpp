// The tab control: keys and accelerators, the arrows' auto-repeat on the replaced clock, the
// wheel, hot tracking, the go dialog, the close button, handlers that free the control, and the
// client rectangle of the form stream.

#include "PageControlTestUtil.h"
#include "platform/rtl/Streams.h"

using namespace pctest;

namespace {

class TabControlTest : public PageControlTest {
protected:
  void SetUp() override {
    PageControlTest::SetUp();
    Form = MakeForm(40, 40, 460, 280);
    Form->Show();
    Pump();
  }
  TcxCustomTabControl* Make(std::vector<std::string> ACaptions, int AWidth = 360) {
    TcxCustomTabControl* TC = MakeTabControl(Form, ACaptions);
    TC->SetBounds(10, 10, AWidth, 200);
    TC->OnChange = TNotifyEvent(this, &TabControlTest::Changed);
    Pump();
    return TC;
  }
  void Changed(TObject*) { ++Changes; }
  TPoint ButtonCentre(TcxCustomTabControl* TC, TcxPCNavigatorButton AButton) {
    auto* Painter = static_cast<TcxPCStandardPainter*>(TC->Painter());
    for (const auto& P : Painter->ButtonPositions())
      if (P.Button == AButton)
        return TC->ClientToScreen(TPoint{(P.Bounds.left + P.Bounds.right) / 2, (P.Bounds.top + P.Bounds.bottom) / 2});
    ADD_FAILURE() << "button not shown";
    return TPoint{0, 0};
  }
  static std::vector<std::string> ManyCaptions(int N) {
    std::vector<std::string> Captions;
    for (int I = 0; I < N; ++I) Captions.push_back("Tab " + std::to_string(I));
    return Captions;
  }

  TForm* Form = nullptr;
  int Changes = 0;
};

}  // namespace

TEST_F(TabControlTest, KeysMoveTheSelection) {
  TcxCustomTabControl* TC = Make({"A", "B", "C", "D", "E", "F"});
  TC->Tabs()->Tabs(2)->SetEnabled(false);
  TC->SetFocus();
  Pump();
  struct TCase {
    const char* Name;
    TcxTabPosition Position;
    int From;
    UINT Key;
    std::vector<UINT> Held;
    int To;
  };
  const TCase Cases[] = {
      {"Right", tpTop, 0, VK_RIGHT, {}, 1},
      {"Right skips a disabled tab", tpTop, 1, VK_RIGHT, {}, 3},
      {"Down is Right", tpTop, 3, VK_DOWN, {}, 4},
      {"Right at the end", tpTop, 5, VK_RIGHT, {}, 5},
      {"Left at the start", tpTop, 0, VK_LEFT, {}, 0},
      {"Ctrl+Tab wraps", tpTop, 5, VK_TAB, {VK_CONTROL}, 0},
      {"Ctrl+Shift+Tab wraps", tpTop, 0, VK_TAB, {VK_CONTROL, VK_SHIFT}, 5},
      {"Home", tpTop, 4, VK_HOME, {}, 0},
      {"End", tpTop, 1, VK_END, {}, 5},
      {"Alt+Right is not ours", tpTop, 1, VK_RIGHT, {VK_MENU}, 1},
      // Tabs at the left run from the bottom up: the next tab is the preceding index.
      {"Right at the left side", tpLeft, 3, VK_RIGHT, {}, 1},
      {"Home at the left side", tpLeft, 3, VK_HOME, {}, 5},
  };
  for (const TCase& C : Cases) {
    SCOPED_TRACE(C.Name);
    TC->SetTabPosition(C.Position);
    TC->SetTabIndex(C.From);
    Changes = 0;
    for (UINT H : C.Held) InjectKey(H, true);
    InjectKey(C.Key, true);
    InjectKey(C.Key, false);
    for (auto It = C.Held.rbegin(); It != C.Held.rend(); ++It) InjectKey(*It, false);
    Pump();
    EXPECT_EQ(TC->TabIndex(), C.To);
    EXPECT_EQ(Changes, C.From == C.To ? 0 : 1);
    EXPECT_TRUE(TC->Focused());
  }
}

TEST_F(TabControlTest, AcceleratorsSelectTheirTab) {
  TcxCustomTabControl* TC = Make({"&Alpha", "&Beta", "Gam&ma", "&Delta"});
  TC->Tabs()->Tabs(3)->SetEnabled(false);
  EXPECT_EQ(TC->Perform(CM_DIALOGCHAR, 'm'), 1);
  EXPECT_EQ(TC->TabIndex(), 2);
  EXPECT_EQ(TC->Perform(CM_DIALOGCHAR, 'D'), 0) << "a disabled tab cannot be chosen";
  EXPECT_EQ(TC->TabIndex(), 2);
  EXPECT_EQ(TC->Perform(CM_DIALOGCHAR, 'b'), 1);
  EXPECT_EQ(TC->TabIndex(), 1);
}

TEST_F(TabControlTest, HoldingAnArrowScrollsAtOnceThenEvery150Ms) {
  TcxCustomTabControl* TC = Make(ManyCaptions(30), 300);
  ASSERT_TRUE(TC->NavigatorButtons().Contains(nbBottomRight));
  const TPoint Arrow = ButtonCentre(TC, nbBottomRight);
  InjectMouseMove(Arrow.x, Arrow.y);
  InjectMouseButton(0, true);
  Pump();
  EXPECT_EQ(TC->FirstVisibleTab(), 1) << "at once";
  EXPECT_EQ(TC->NavigatorButtonState(nbBottomRight), nbsPressed);
  Wait(290);
  EXPECT_EQ(TC->FirstVisibleTab(), 1);
  Wait(20);
  EXPECT_EQ(TC->FirstVisibleTab(), 2) << "after 300 ms";
  Wait(150);
  EXPECT_EQ(TC->FirstVisibleTab(), 3);
  Wait(150);
  EXPECT_EQ(TC->FirstVisibleTab(), 4);
  EXPECT_EQ(TC->TabIndex(), 0) << "scrolling selects nothing";
  // Off the button the repeat stops.
  const TPoint Off = TC->ClientToScreen(TPoint{20, 150});
  InjectMouseMove(Off.x, Off.y);
  Pump();
  Wait(600);
  EXPECT_EQ(TC->FirstVisibleTab(), 4);
  EXPECT_EQ(TC->NavigatorButtonState(nbBottomRight), nbsNormal);
  InjectMouseButton(0, false);
  Pump();
  EXPECT_FALSE(TC->ScrollTimer()->Enabled());
}

TEST_F(TabControlTest, TheWheelOverTheRowScrollsIt) {
  TcxCustomTabControl* TC = Make(ManyCaptions(30), 300);
  // The wheel goes to the focused control.
  TC->SetFocus();
  const TPoint Row = TabCentre(TC, 0);
  InjectMouseMove(Row.x, Row.y);
  InjectMouseWheel(-120);
  Pump();
  EXPECT_EQ(TC->FirstVisibleTab(), 1);
  InjectMouseWheel(120);
  Pump();
  EXPECT_EQ(TC->FirstVisibleTab(), 0);
  const TPoint Page = TC->ClientToScreen(TPoint{100, 150});
  InjectMouseMove(Page.x, Page.y);
  InjectMouseWheel(-120);
  Pump();
  EXPECT_EQ(TC->FirstVisibleTab(), 0) << "not over the row";
  EXPECT_EQ(TC->TabIndex(), 0);
}

TEST_F(TabControlTest, HotTrackingFollowsTheMouse) {
  TcxCustomTabControl* TC = Make(ManyCaptions(30), 300);
  const TPoint Tab = TabCentre(TC, 1);
  InjectMouseMove(Tab.x, Tab.y);
  Pump();
  EXPECT_EQ(TC->HotTabVisibleIndex(), -1) << "hot tracking is off";
  TC->SetHotTrack(true);
  EXPECT_EQ(TC->HotTabVisibleIndex(), 1);
  const TPoint Arrow = ButtonCentre(TC, nbBottomRight);
  InjectMouseMove(Arrow.x, Arrow.y);
  Pump();
  EXPECT_EQ(TC->HotTabVisibleIndex(), -1);
  EXPECT_TRUE(TC->HotNavigatorButton() == TcxPCNavigatorButtons{nbBottomRight});
  EXPECT_EQ(TC->NavigatorButtonState(nbBottomRight), nbsHotTrack);
  TC->Tabs()->Tabs(2)->SetEnabled(false);
  const TPoint Disabled = TabCentre(TC, 2);
  InjectMouseMove(Disabled.x, Disabled.y);
  Pump();
  EXPECT_EQ(TC->HotTabVisibleIndex(), -1) << "a disabled tab is never hot";
  EXPECT_EQ(TC->NavigatorButtonState(nbBottomRight), nbsNormal);
}

TEST_F(TabControlTest, TheGoDialogListsEnabledVisibleTabs) {
  TcxCustomTabControl* TC = Make({"&Zeta", "a&&b", "Beta", "Gamma", "Delta"});
  TC->Tabs()->Tabs(3)->SetEnabled(false);
  TC->Tabs()->Tabs(4)->SetVisible(false);
  TcxPCGoDialog* Dialog = TC->GoDialog();
  auto Items = [&] {
    std::vector<std::string> R;
    for (int I = 0; I < Dialog->Items()->Count(); ++I)
      R.push_back(Dialog->Items()->Items(I)->Caption() + "#" + std::to_string(Dialog->Items()->Items(I)->Tag()));
    return R;
  };
  Dialog->FillItems(true);
  // Sorted by the text without accelerator marks; captions unchanged; the tag is the index.
  EXPECT_EQ(Items(), (std::vector<std::string>{"a&&b#1", "Beta#2", "&Zeta#0"}));
  Dialog->FillItems(false);
  EXPECT_EQ(Items(), (std::vector<std::string>{"&Zeta#0", "a&&b#1", "Beta#2"}));
  EXPECT_EQ(RemoveAccelChars("a&&b&"), "a&b");
  // The tag carries the index even when the list changed meanwhile.
  TC->Tabs()->Move(2, 0);
  Dialog->Items()->Items(2)->Click();
  EXPECT_EQ(TC->TabIndex(), 2);
}

TEST_F(TabControlTest, TheGoButtonOpensTheMenuAndItsItemSelects) {
  TcxCustomTabControl* TC = Make(ManyCaptions(12), 300);
  TC->SetOptions(TC->Options() + pcoGoDialog);
  int Popups = 0;
  struct TPopupProbe {
    int* Count;
    void Popped(TObject*) { ++*Count; }
  } Probe{&Popups};
  TC->GoDialog()->OnPopup = TNotifyEvent(&Probe, &TPopupProbe::Popped);
  // A press elsewhere released over the go button opens nothing (a menu opened by mistake is
  // closed again, so that the test ends).
  const TPoint Go = ButtonCentre(TC, nbGoDialog);
  const TPoint Page = TC->ClientToScreen(TPoint{100, 150});
  {
    cxtest::TIdleScript Guard({[] { InjectKeyPress(VK_ESCAPE); }});
    InjectMouseMove(Page.x, Page.y);
    InjectMouseButton(0, true);
    InjectMouseMove(Go.x, Go.y);
    InjectMouseButton(0, false);
    Pump();
  }
  EXPECT_EQ(Popups, 0);
  EXPECT_FALSE(TC->GoDialogShowing());
  // A click on it opens the menu; Down twice and Enter choose the second item (sorted: Tab 1).
  TC->SetOptions(TC->Options() + pcoSort);
  {
    cxtest::TIdleScript Keys({[] { InjectKeyPress(VK_DOWN); }, [] { InjectKeyPress(VK_DOWN); },
                              [] { InjectKeyPress(VK_RETURN); }});
    InjectClick(Go.x, Go.y);
    Pump();
    EXPECT_TRUE(Keys.Done());
  }
  EXPECT_EQ(Popups, 1);
  EXPECT_EQ(TC->TabIndex(), 1);
  EXPECT_FALSE(TC->GoDialogShowing());
  EXPECT_EQ(TC->NavigatorButtonState(nbGoDialog), nbsNormal);
}

TEST_F(TabControlTest, OnCanCloseMayKeepTheTab) {
  TcxCustomTabControl* TC = Make({"A", "B", "C"});
  TC->SetOptions(TC->Options() + pcoCloseButton);
  TC->SetTabIndex(1);
  bool Allow = false;
  struct TCloseProbe {
    bool* Allow;
    void CanClose(TObject*, bool& ACanClose) { ACanClose = *Allow; }
  } Probe{&Allow};
  TC->OnCanClose = TcxPCCanCloseEvent(&Probe, &TCloseProbe::CanClose);
  const TPoint Close = ButtonCentre(TC, nbClose);
  ClickAt(Close);
  EXPECT_EQ(TC->Tabs()->Count(), 3);
  Allow = true;
  ClickAt(Close);
  ASSERT_EQ(TC->Tabs()->Count(), 2);
  EXPECT_EQ(TC->Tabs()->Get(1), "C");
}

TEST_F(TabControlTest, HandlersMayFreeTheControl) {
  struct TFreer {
    TcxCustomTabControl* Control = nullptr;
    void Free(TObject*) { delete Control; }
    void FreeOnClose(TObject*, bool& ACanClose) {
      ACanClose = true;
      delete Control;
    }
    void FreeOnChanging(TObject*, TcxTabSheet*, bool& Allow) {
      Allow = true;
      delete Control;
    }
  };
  {
    TFreer Freer;
    TcxPageControl* PC = MakePageControl(Form, {"A", "B"});
    Freer.Control = PC;
    PC->OnPageChanging = TcxPageChangingEvent(&Freer, &TFreer::FreeOnChanging);
    Pump();
    ClickTab(PC, 1);
    EXPECT_EQ(Form->ControlCount(), 0);
  }
  {
    TFreer Freer;
    TcxCustomTabControl* TC = Make({"A", "B"});
    Freer.Control = TC;
    TC->SetOptions(TC->Options() + pcoCloseButton);
    TC->OnCanClose = TcxPCCanCloseEvent(&Freer, &TFreer::FreeOnClose);
    ClickAt(ButtonCentre(TC, nbClose));
    EXPECT_EQ(Form->ControlCount(), 0);
  }
  {
    // An item of the go dialog whose selection frees the control.
    TFreer Freer;
    TcxCustomTabControl* TC = Make(ManyCaptions(12), 300);
    Freer.Control = TC;
    TC->SetOptions(TC->Options() + pcoGoDialog);
    TC->OnChange = TNotifyEvent(&Freer, &TFreer::Free);
    cxtest::TIdleScript Keys({[] { InjectKeyPress(VK_DOWN); }, [] { InjectKeyPress(VK_DOWN); },
                              [] { InjectKeyPress(VK_RETURN); }});
    ClickAt(ButtonCentre(TC, nbGoDialog));
    EXPECT_EQ(Form->ControlCount(), 0);
  }
}

// ---- The form stream --------------------------------------------------------------------------------

namespace {

// A form whose resource names a handler.
class TStreamForm : public TForm {
  BX_CLASS(TStreamForm, TForm)
public:
  static void PublishProperties(TPublisher<TStreamForm>& P) { P.Method("PagesChange", &TStreamForm::PagesChange); }
  explicit TStreamForm(TComponent* AOwner) : TForm(AOwner, 0) {}
  void PagesChange(TObject*) { ++Changes; }
  int Changes = 0;
};

}  // namespace

TEST_F(TabControlTest, TheFormStreamKeepsTheClientRectangleAndTheActivePage) {
  RegisterClass(TStreamForm::StaticClass());
  auto Source = std::make_unique<TStreamForm>(nullptr);
  Source->SetName("StreamForm");
  Source->SetBounds(0, 0, 400, 300);
  auto* PC = new TcxPageControl(Source.get());
  PC->SetName("Pages");
  PC->SetParent(Source.get());
  PC->SetStyle(9);
  PC->SetBounds(0, 0, 300, 200);
  for (const char* Name : {"First", "Second", "Third"}) {
    auto* Page = new TcxTabSheet(Source.get());
    Page->SetName(Name);
    Page->SetCaption(Name);
    Page->SetPageControl(PC);
  }
  PC->SetActivePage(PC->Pages(2));
  const String Text = ComponentToText(Source.get());
  EXPECT_NE(Text.find("ClientRectTop"), String::npos);
  EXPECT_NE(Text.find("ClientRectRight"), String::npos);
  EXPECT_EQ(Text.find("ClientRectLeft"), String::npos) << "a left edge of 0 is not stored";
  EXPECT_NE(Text.find("ActivePage = Third"), String::npos);

  // Read back with a handler: the stored page is selected without OnChange.
  String WithHandler = Text;
  const size_t At = WithHandler.find("ActivePage = Third");
  WithHandler.insert(At, "OnChange = PagesChange\n    ");
  auto Read = std::make_unique<TStreamForm>(nullptr);
  TextToComponent(WithHandler, Read.get());
  auto* Loaded = dynamic_cast<TcxPageControl*>(Read->FindComponent("Pages"));
  ASSERT_NE(Loaded, nullptr);
  EXPECT_EQ(Loaded->PageCount(), 3);
  EXPECT_EQ(Loaded->TabIndex(), 2);
  EXPECT_EQ(Loaded->ActivePage()->Name(), "Third");
  EXPECT_EQ(Read->Changes, 0);
  Loaded->SetActivePage(Loaded->Pages(0));
  EXPECT_EQ(Read->Changes, 1);
}
