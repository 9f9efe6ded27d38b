// The drop-down editor: the popup settings' rules, the glyph button, copying settings, the popup
// cycle with its events and their order, every key and close reason with whether the value is
// taken, queued opening, a failing OnInitPopup, handlers that free the editor, and the user's
// popup size going to the settings or the in-place edit data.

#include <functional>

#include "DropDownTestUtil.h"
#include "ui/editors/InplaceTestGrid.h"

using namespace ddtest;

namespace {

using DropDownEditTest = DropDownTest;

TEST(DropDownEditProperties, PopupSizeRules) {
  TcxComboBoxProperties P(nullptr);
  P.SetPopupMinWidth(100);
  P.SetPopupWidth(50);
  EXPECT_EQ(P.PopupWidth(), 100);
  P.SetPopupWidth(0);
  EXPECT_EQ(P.PopupWidth(), 0);  // 0 stays "automatic"
  P.SetPopupWidth(-5);
  EXPECT_EQ(P.PopupWidth(), 0);
  P.SetPopupMinHeight(100);
  P.SetPopupHeight(0);
  EXPECT_EQ(P.PopupHeight(), 100);  // the height has no 0 exception
  P.SetPopupMinHeight(-3);
  EXPECT_EQ(P.PopupMinHeight(), 0);
  // Raising a minimum applies the rule to the current value.
  P.SetPopupWidth(120);
  P.SetPopupMinWidth(150);
  EXPECT_EQ(P.PopupWidth(), 150);
  const TAlignment Alignments[] = {taLeftJustify, taRightJustify, taCenter};
  for (TAlignment A : Alignments) {
    P.SetPopupAlignment(A);
    EXPECT_EQ(P.PopupAlignment(), A);
  }
  EXPECT_EQ(P.PopupHorzAlignment(), ppCenter);
}

TEST(DropDownEditProperties, ButtonGlyphTurnsTheButtonIntoAGlyphButtonAndBack) {
  TcxComboBoxProperties P(nullptr);
  ASSERT_EQ(P.Buttons()->Count(), 1);
  EXPECT_EQ(P.Buttons()->Items(0)->Kind(), bkDown);
  TBitmap Glyph(8, 8);
  P.SetButtonGlyph(&Glyph);
  EXPECT_EQ(P.Buttons()->Items(0)->Kind(), bkGlyph);
  EXPECT_TRUE(P.IsButtonGlyphStored());
  TBitmap Empty;
  P.SetButtonGlyph(&Empty);
  EXPECT_EQ(P.Buttons()->Items(0)->Kind(), bkDown);
  // The glyph moves to another button with the index.
  P.Buttons()->Add()->SetKind(bkEllipsis);
  P.SetButtonGlyph(&Glyph);
  P.SetGlyphButtonIndex(1);
  EXPECT_EQ(P.Buttons()->Items(1)->Kind(), bkGlyph);
  EXPECT_FALSE(P.Buttons()->Items(0)->HasGlyph() && !P.Buttons()->Items(0)->Glyph()->Empty());
}

TEST(DropDownEditProperties, AssignCopiesThePopupSettingsInOneUpdate) {
  TcxComboBoxProperties From(nullptr), To(nullptr);
  From.SetPopupSizeable(true);
  From.SetPopupSysPanelStyle(true);
  From.SetPopupClientEdge(true);
  From.SetPopupMinWidth(80);
  From.SetPopupWidth(90);
  From.SetPopupAlignment(taRightJustify);
  From.SetPostPopupValueOnTab(true);
  From.SetImmediateDropDown(false);
  From.SetDropDownListStyle(lsFixedList);
  From.SetDropDownRows(20);
  From.SetRevertable(true);
  int Changed = 0;
  struct TCounter {
    int* N;
    void Count(TObject*) { ++*N; }
  } Counter{&Changed};
  To.OnPropertiesChanged = TcxEditPropertiesChangedEvent(&Counter, &TCounter::Count);
  To.Assign(&From);
  EXPECT_EQ(Changed, 1);
  EXPECT_TRUE(To.PopupSizeable());
  EXPECT_TRUE(To.PopupSysPanelStyle());
  EXPECT_TRUE(To.PopupClientEdge());
  EXPECT_EQ(To.PopupMinWidth(), 80);
  EXPECT_EQ(To.PopupWidth(), 90);
  EXPECT_EQ(To.PopupAlignment(), taRightJustify);
  EXPECT_TRUE(To.PostPopupValueOnTab());
  EXPECT_FALSE(To.ImmediateDropDown());
  EXPECT_EQ(To.DropDownListStyle(), lsFixedList);
  EXPECT_EQ(To.DropDownRows(), 20);
  EXPECT_TRUE(To.Revertable());
  To.SetDropDownRows(0);
  EXPECT_EQ(To.DropDownRows(), 20);  // below 1: ignored
}

TEST_F(DropDownEditTest, CycleEventsInOrderAndOneOpenRequestAtATime) {
  TcxComboBox* C = MakeCombo({"alpha", "beta", "gamma"});
  C->SetFocus();
  Pump();
  C->SetDroppedDown(true);
  C->SetDroppedDown(true);  // already queued: nothing more
  EXPECT_TRUE(C->IsOpenRequestQueued());
  EXPECT_FALSE(C->DroppedDown());
  Pump();
  EXPECT_TRUE(C->DroppedDown());
  EXPECT_TRUE(C->PopupWindow()->IsOpen());
  EXPECT_FALSE(C->PopupWindow()->TakeFocus());
  C->SetDroppedDown(false);
  Pump();
  EXPECT_FALSE(C->DroppedDown());
  EXPECT_EQ(Log(), "init popup final close 0 closeup");
  EXPECT_EQ(C->LastCloseReason(), crUnknown);
}

TEST_F(DropDownEditTest, KeysAndCloseReasonsDecideWhetherTheValueIsTaken) {
  const struct {
    const char* Name;
    UINT Key;
    bool Alt, PostOnTab;
    TcxEditCloseUpReason Reason;
    bool Taken;
  } cases[] = {
      {"F4", VK_F4, false, false, crClose, true},       {"Alt+Down", VK_DOWN, true, false, crClose, true},
      {"Alt+Up", VK_UP, true, false, crClose, true},    {"Enter", VK_RETURN, false, false, crEnter, true},
      {"Esc", VK_ESCAPE, false, false, crCancel, false}, {"Tab posting", VK_TAB, false, true, crTab, true},
  };
  for (const auto& c : cases) {
    TcxComboBox* C = MakeCombo({"alpha", "beta", "gamma"});
    C->Properties()->SetPostPopupValueOnTab(c.PostOnTab);
    Reasons.clear();
    Open(C);
    ASSERT_TRUE(C->DroppedDown()) << c.Name;
    Key(VK_DOWN);  // highlights the first row only: the text waits for the close
    EXPECT_EQ(C->Text(), "") << c.Name;
    if (c.Alt)
      AltKey(c.Key);
    else
      Key(c.Key);
    EXPECT_FALSE(C->DroppedDown()) << c.Name;
    ASSERT_EQ(Reasons.size(), 1u) << c.Name;
    EXPECT_EQ(Reasons[0], c.Reason) << c.Name;
    EXPECT_EQ(C->Text(), c.Taken ? "alpha" : "") << c.Name;
    delete C;
  }
}

TEST_F(DropDownEditTest, TabWithoutPostingClosesWithoutTakingTheValue) {
  TcxComboBox* C = MakeCombo({"alpha", "beta"});
  auto* Other = MakeCombo({}, 20, 60);
  Open(C);
  Key(VK_DOWN);
  Key(VK_TAB);
  EXPECT_FALSE(C->DroppedDown());
  EXPECT_EQ(C->Text(), "");
  EXPECT_TRUE(Other->Focused());
}

// The list never takes the activation: it closes with no reason and leaves the text as it was
// when the editor loses the focus, a press lands elsewhere on its form or the application loses
// the user. A press on another form of the program leaves it open (only the list's own keys,
// its form or the focus close it).
TEST_F(DropDownEditTest, ClosingByFocusOrAPressElsewhereTakesNoValue) {
  TcxComboBox* C = MakeCombo({"alpha", "beta"});
  auto* Next = MakeCombo({}, 20, 60);
  auto* Other = MakeForm(600, 0, 200, 200);
  Other->Show();
  const TPoint OnOther = Other->ClientToScreen(TPoint{50, 50});
  const TPoint OnForm = Form->ClientToScreen(TPoint{300, 300});
  const struct {
    const char* Way;
    std::function<void()> Act;
  } Cases[] = {
      {"a press elsewhere on the form", [&] { InjectClick(OnForm.x, OnForm.y); }},
      {"the focus moved by code", [&] { Next->SetFocus(); }},
      {"the application losing the user", [&] { SetApplicationActive(false); }},
  };
  for (const auto& K : Cases) {
    SCOPED_TRACE(K.Way);
    SetApplicationActive(true);
    Form->SetFocus();
    Events.clear();
    Open(C);
    ASSERT_TRUE(C->DroppedDown());
    Key(VK_DOWN);
    K.Act();
    Pump();
    EXPECT_FALSE(C->DroppedDown());
    EXPECT_EQ(Log(), "init popup final close 0 closeup");
    EXPECT_EQ(C->Text(), "");
    EXPECT_EQ(Clicks, 0);
  }
  SetApplicationActive(true);
  Open(C);
  InjectClick(OnOther.x, OnOther.y);
  Pump();
  EXPECT_TRUE(C->DroppedDown());
  EXPECT_EQ(GetActiveWindow(), Other->Handle());
  InjectClick(OnForm.x, OnForm.y);
  Pump();
  EXPECT_FALSE(C->DroppedDown());
  EXPECT_EQ(C->Text(), "");
}

TEST_F(DropDownEditTest, ClickOnTheButtonOpensAndAClickOnTheOpenButtonOnlyCloses) {
  TcxComboBox* C = MakeCombo({"alpha", "beta"});
  const TRect B = C->ViewInfo()->Button(0)->Bounds;
  const int X = (B.left + B.right) / 2, Y = (B.top + B.bottom) / 2;
  ClickAt(C, X, Y);
  EXPECT_TRUE(C->DroppedDown());
  ClickAt(C, X, Y);
  EXPECT_FALSE(C->DroppedDown());
  Pump();
  EXPECT_FALSE(C->DroppedDown());
  // Closed by a key with the mouse resting on the button, the next press there opens again:
  // only a press that closes the popup is kept from reopening it.
  for (const UINT K : {UINT(VK_ESCAPE), UINT(VK_RETURN), UINT(VK_F4)}) {
    SCOPED_TRACE(K);
    ClickAt(C, X, Y);
    ASSERT_TRUE(C->DroppedDown());
    Key(K);
    ASSERT_FALSE(C->DroppedDown());
    InjectMouseButton(0, true);
    InjectMouseButton(0, false);
    Pump();
    EXPECT_TRUE(C->DroppedDown());
    Key(VK_ESCAPE);
  }
}

TEST_F(DropDownEditTest, AFailingInitPopupOpensNothing) {
  TcxComboBox* C = MakeCombo({"alpha"});
  struct TThrower {
    void Throw(TObject*) { throw Exception("no"); }
  } Thrower;
  C->Properties()->OnInitPopup = TNotifyEvent(&Thrower, &TThrower::Throw);
  EXPECT_THROW(C->SetDroppedDown(true), Exception);
  EXPECT_FALSE(C->IsPopupCycleRunning());
  EXPECT_FALSE(C->IsOpenRequestQueued());
  Pump();
  EXPECT_FALSE(C->DroppedDown());
  C->Properties()->OnInitPopup = TNotifyEvent();
  C->SetDroppedDown(true);
  Pump();
  EXPECT_TRUE(C->DroppedDown());
}

TEST_F(DropDownEditTest, HandlersThatFreeTheEditorEndTheStepQuietly) {
  const char* Steps[] = {"init", "popup", "closepopup", "closeup"};
  for (const char* Step : Steps) {
    TcxComboBox* C = MakeCombo({"alpha", "beta"});
    struct TFreer {
      TcxComboBox* Victim;
      void Free(TObject*) {
        delete Victim;
        Victim = nullptr;
      }
      void FreeOnClose(TcxCustomEdit*, TcxEditCloseUpReason) { Free(nullptr); }
    } Freer{C};
    const std::string S = Step;
    if (S == "init") C->Properties()->OnInitPopup = TNotifyEvent(&Freer, &TFreer::Free);
    if (S == "popup") C->Properties()->OnPopup = TNotifyEvent(&Freer, &TFreer::Free);
    if (S == "closepopup") C->Properties()->OnClosePopup = TcxEditClosePopupEvent(&Freer, &TFreer::FreeOnClose);
    if (S == "closeup") C->Properties()->OnCloseUp = TNotifyEvent(&Freer, &TFreer::Free);
    C->SetFocus();
    Pump();
    InjectKeyPress(VK_F4);
    Pump();
    if (Freer.Victim) {
      InjectKeyPress(VK_RETURN);
      Pump();
    }
    EXPECT_EQ(Freer.Victim, nullptr) << Step;
    if (Freer.Victim) delete Freer.Victim;
  }
}

TEST_F(DropDownEditTest, TheUserSizeGoesToTheSettingsStandaloneAndToTheEditDataInPlace) {
  TcxComboBox* C = MakeCombo({"a", "b", "c", "d", "e", "f", "g", "h", "i", "j", "k", "l"});
  C->Properties()->SetDropDownSizeable(true);
  Open(C);
  ASSERT_TRUE(C->DroppedDown());
  TcxCustomEditPopupWindow* W = C->PopupWindow();
  const TcxCustomEditPopupWindowViewInfo* V = W->ViewInfo();
  ASSERT_EQ(W->SizeGripCorner(), ecoBottomRight);
  const TRect G = V->SizeGripSizingRect;
  const TPoint From = W->ClientToScreen(TPoint{(G.left + G.right) / 2, (G.top + G.bottom) / 2});
  const int OldW = W->Width(), OldH = W->Height();
  InjectMouseMove(From.x, From.y);
  InjectMouseButton(0, true);
  Pump();
  EXPECT_TRUE(W->IsSizing());
  InjectMouseMove(From.x + 40, From.y - 30);
  Pump();
  InjectMouseButton(0, false);
  Pump();
  EXPECT_FALSE(W->IsSizing());
  EXPECT_EQ(W->Width(), OldW + 40);
  EXPECT_LT(W->Height(), OldH);
  const int NewW = W->Width(), NewH = W->Height();
  Key(VK_ESCAPE);
  EXPECT_EQ(C->Properties()->PopupWidth(), NewW);
  EXPECT_EQ(C->Properties()->PopupHeight(), NewH);
  // Opened again, the list keeps that size.
  Key(VK_F4);
  EXPECT_EQ(W->Width(), NewW);
  EXPECT_EQ(W->Height(), NewH);
}

TEST_F(DropDownEditTest, LosingTheCaptureEndsSizingAndErasesTheOutline) {
  TcxComboBox* C = MakeCombo({"a", "b", "c"});
  C->Properties()->SetDropDownSizeable(true);
  Open(C);
  TcxCustomEditPopupWindow* W = C->PopupWindow();
  const TRect G = W->ViewInfo()->SizeGripSizingRect;
  const TPoint From = W->ClientToScreen(TPoint{(G.left + G.right) / 2, (G.top + G.bottom) / 2});
  UpdateScreen();
  const uint32_t Before = ScreenPixel(From.x + 30, From.y + 1);
  InjectMouseMove(From.x, From.y);
  InjectMouseButton(0, true);
  InjectMouseMove(From.x + 30, From.y + 20);
  Pump();
  ASSERT_TRUE(W->IsSizing());
  ReleaseCapture();
  Pump();
  EXPECT_FALSE(W->IsSizing());
  EXPECT_TRUE(RectIsEmpty(W->SizingOutline()) || !W->IsSizing());
  UpdateScreen();
  EXPECT_EQ(ScreenPixel(From.x + 30, From.y + 1), Before);
  InjectMouseButton(0, false);
  Pump();
}

TEST_F(DropDownEditTest, ThePopupOpensAboveWithTheGripAtTheTopAndTouchesTheEditorWithAShadow) {
  TcxComboBox* C = MakeCombo({"a", "b", "c", "d", "e", "f"}, 20, 560);
  C->Properties()->SetDropDownSizeable(true);
  Open(C);
  TcxCustomEditPopupWindow* W = C->PopupWindow();
  const TPoint EditTop = C->ClientToScreen(TPoint{0, 0});
  EXPECT_EQ(W->Top() + W->Height(), EditTop.y);
  EXPECT_EQ(W->SizeGripCorner(), ecoTopRight);
  // Only the top and right edges size.
  int H = 0, V = 0;
  W->GetSizingHitTest(TPoint{0, W->Height() / 2}, H, V);
  EXPECT_EQ(H, 0);
  W->GetSizingHitTest(TPoint{W->Width() - 1, W->Height() / 2}, H, V);
  EXPECT_EQ(H, 1);
  Key(VK_ESCAPE);
  C->Style()->SetShadow(true);
  Key(VK_F4);
  EXPECT_TRUE(W->Shadow());
  EXPECT_EQ(W->Top() + W->Height() - 3, EditTop.y);
}

TEST_F(DropDownEditTest, CloseButtonClosesOnlyWhenReleasedOnIt) {
  TcxComboBox* C = MakeCombo({"a", "b", "c"});
  C->Properties()->SetDropDownSizeable(true);
  Open(C);
  TcxCustomEditPopupWindow* W = C->PopupWindow();
  ASSERT_TRUE(W->CloseButton());
  const TRect B = W->ViewInfo()->CloseButtonRect;
  ASSERT_FALSE(RectIsEmpty(B));
  const TPoint On = W->ClientToScreen(TPoint{(B.left + B.right) / 2, (B.top + B.bottom) / 2});
  InjectMouseMove(On.x, On.y);
  Pump();
  EXPECT_EQ(W->ViewInfo()->CloseButtonState, cxbsHot);
  InjectMouseButton(0, true);
  Pump();
  EXPECT_EQ(W->ViewInfo()->CloseButtonState, cxbsPressed);
  InjectMouseMove(On.x + 40, On.y);
  Pump();
  EXPECT_EQ(W->ViewInfo()->CloseButtonState, cxbsNormal);
  InjectMouseButton(0, false);
  Pump();
  EXPECT_TRUE(C->DroppedDown());
  InjectClick(On.x, On.y);
  Pump();
  EXPECT_FALSE(C->DroppedDown());
  EXPECT_EQ(C->LastCloseReason(), crUnknown);
}

}  // namespace

namespace {

TEST_F(DropDownEditTest, ANewWindowForTheEditorClosesAndEndsItsPopupFirst) {
  TcxComboBox* C = MakeCombo({"alpha", "beta"});
  Open(C);
  ASSERT_TRUE(C->DroppedDown());
  _TWinControlAccess::RecreateWindow(C);
  Pump();
  EXPECT_FALSE(C->DroppedDown());
  EXPECT_FALSE(C->IsPopupCycleRunning());
  EXPECT_EQ(Log(), "init popup final close 0 closeup");
  // It opens again afterwards.
  Open(C);
  EXPECT_TRUE(C->DroppedDown());
}

TEST_F(DropDownEditTest, DockingClosesThePopupFirst) {
  TcxComboBox* C = MakeCombo({"alpha", "beta"});
  C->SetDragKind(dkDock);
  Open(C);
  ASSERT_TRUE(C->DroppedDown());
  Events.clear();
  C->BeginDrag(true);
  EXPECT_TRUE(Dragging());
  EXPECT_FALSE(C->DroppedDown());
  EXPECT_EQ(Log(), "final close 0 closeup");
  Key(VK_ESCAPE);
  EXPECT_FALSE(Dragging());

  // A close-up handler freeing the editor stops the dock drag before it begins.
  Open(C);
  ASSERT_TRUE(C->DroppedDown());
  struct TFreer {
    TcxComboBox* C;
    void CloseUp(TObject*) { delete C; }
  } Freer{C};
  C->Properties()->OnCloseUp = TNotifyEvent(&Freer, &TFreer::CloseUp);
  C->BeginDrag(true);
  EXPECT_FALSE(Dragging());
  EXPECT_EQ(GetCapture(), nullptr);
}

}  // namespace

namespace {

TEST_F(DropDownEditTest, ThePopupLooksLikeTheButtons) {
  TcxComboBox* C = MakeCombo({"alpha"});
  const struct {
    TcxEditButtonStyle Style;
    TcxLookAndFeelKind Kind;
  } cases[] = {{bts3D, lfStandard},       {btsFlat, lfFlat},           {btsSimple, lfFlat}, {btsHotFlat, lfFlat},
               {btsUltraFlat, lfUltraFlat}, {btsOffice11, lfOffice11}};
  for (const auto& c : cases) {
    C->Style()->SetButtonStyle(c.Style);
    Pump();
    C->PopupControlsLookAndFeel()->Refresh();
    EXPECT_EQ(C->PopupControlsLookAndFeel()->GetKind(), c.Kind) << int(c.Style);
  }
  // The list follows it.
  Open(C);
  EXPECT_EQ(C->ListBox()->LookAndFeel()->GetKind(), lfOffice11);
}

// A list wider than its editor lines up with the editor's left edge, its right edge or its
// middle as PopupAlignment says, below the editor or above it near the screen's foot; the size
// grip lies in the corner away from the editor: on the right when the list extends rightwards
// (left-aligned, or centred with no more room on the left), on the left when right-aligned.
TEST_F(DropDownEditTest, AlignmentPlacesTheListAndTheGripFollowsThePlacement) {
  const struct {
    TAlignment Alignment;
    bool Above;
    TcxEditPopupCorner Corner;
  } Cases[] = {
      {taLeftJustify, false, ecoBottomRight}, {taRightJustify, false, ecoBottomLeft},
      {taCenter, false, ecoBottomRight},      {taLeftJustify, true, ecoTopRight},
      {taRightJustify, true, ecoTopLeft},     {taCenter, true, ecoTopRight},
  };
  for (const auto& K : Cases) {
    SCOPED_TRACE(std::to_string(int(K.Alignment)) + (K.Above ? " above" : " below"));
    TcxComboBox* C = MakeCombo({"a", "b", "c", "d"}, 300, K.Above ? 560 : 20);
    C->Properties()->SetDropDownSizeable(true);
    C->Properties()->SetDropDownAutoWidth(false);
    C->Properties()->SetDropDownWidth(200);
    C->Properties()->SetPopupAlignment(K.Alignment);
    Open(C);
    ASSERT_TRUE(C->DroppedDown());
    TcxCustomEditPopupWindow* W = C->PopupWindow();
    const TPoint EditTopLeft = C->ClientToScreen(TPoint{0, 0});
    const int EditLeft = EditTopLeft.x, EditRight = EditLeft + C->Width();
    EXPECT_EQ(W->Width(), 200);
    const int Left = K.Alignment == taLeftJustify    ? EditLeft
                     : K.Alignment == taRightJustify ? EditRight - W->Width()
                                                     : (EditLeft + EditRight - W->Width()) / 2;
    EXPECT_EQ(W->Left(), Left);
    if (K.Above) {
      EXPECT_EQ(W->Top() + W->Height(), EditTopLeft.y);
    } else {
      EXPECT_EQ(W->Top(), EditTopLeft.y + C->Height());
    }
    EXPECT_EQ(W->SizeGripCorner(), K.Corner);
    Key(VK_ESCAPE);
    delete C;
  }
}

TEST_F(DropDownEditTest, ThePopupCannotBeDraggedNarrowerThanItsMinimumWidth) {
  TcxComboBox* C = MakeCombo({"a", "b", "c", "d"}, 20, 20, 200);
  C->Properties()->SetDropDownSizeable(true);
  C->Properties()->SetPopupMinWidth(150);
  Open(C);
  TcxCustomEditPopupWindow* W = C->PopupWindow();
  int Width = 60, Height = W->Height() + 40;
  EXPECT_TRUE(W->CanResizeTo(Width, Height));
  EXPECT_EQ(Width, 150);
  const TRect G = W->ViewInfo()->SizeGripSizingRect;
  const TPoint From = W->ClientToScreen(TPoint{(G.left + G.right) / 2, (G.top + G.bottom) / 2});
  InjectMouseMove(From.x, From.y);
  InjectMouseButton(0, true);
  InjectMouseMove(From.x - 150, From.y);
  InjectMouseButton(0, false);
  Pump();
  EXPECT_EQ(W->Width(), 150);
}

}  // namespace

namespace {

TEST_F(DropDownEditTest, ACloseQueryThatFreesTheEditorEndsTheCloseQuietly) {
  TcxComboBox* C = MakeCombo({"a", "b", "c"});
  C->Properties()->SetDropDownSizeable(true);
  struct TFreer {
    TcxComboBox* Victim;
    void Query(TObject*, bool& CanClose) {
      delete Victim;
      Victim = nullptr;
      CanClose = true;
    }
  } Freer{C};
  C->Properties()->OnCloseQuery = TcxEditPopupCloseQueryEvent(&Freer, &TFreer::Query);
  Open(C);
  TcxCustomEditPopupWindow* W = C->PopupWindow();
  const TRect B = W->ViewInfo()->CloseButtonRect;
  const TPoint On = W->ClientToScreen(TPoint{(B.left + B.right) / 2, (B.top + B.bottom) / 2});
  InjectClick(On.x, On.y);
  Pump();
  EXPECT_EQ(Freer.Victim, nullptr);
}

}  // namespace
