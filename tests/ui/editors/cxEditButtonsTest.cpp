// Embedded buttons: definitions, widths, placement, the buttons-only stretch, hiding, the default
// button and popup border styles, and measuring.

#include <gtest/gtest.h>

#include <climits>

#include "EditTestUtil.h"

using namespace edittest;

namespace {

// Settings and a standalone style laid out without an editor.
class ButtonsTest : public EditTest {
protected:
  void SetUp() override {
    EditTest::SetUp();
    Props = std::make_unique<TTestEditProperties>(nullptr);
    Style = std::make_unique<TcxEditStyle>(nullptr, false);
    Style->SetTransparentBorder(false);
    Style->SetBorderStyle(ebsNone);
  }
  void TearDown() override {
    View.reset();
    Style.reset();
    Props.reset();
    EditTest::TearDown();
  }
  TcxEditButton* Add(TcxEditButtonKind AKind, int AWidth = 0, bool ALeft = false) {
    TcxEditButton* B = Props->Buttons()->Add();
    B->SetKind(AKind);
    B->SetWidth(AWidth);
    B->SetLeftAlignment(ALeft);
    return B;
  }
  TcxCustomEditViewInfo* Layout(const TRect& R, bool AFocused = false, bool AInplace = false) {
    View = std::make_unique<TcxCustomEditViewInfo>();
    std::unique_ptr<TcxCustomEditViewData> Data = Props->CreateViewData(Style.get(), AInplace);
    Data->Focused = AFocused;
    Data->CalculateViewInfo(GetContainerScreenCanvas(), R, false, View.get(), {}, 0, TPoint{-1, -1});
    return View.get();
  }
  std::unique_ptr<TTestEditProperties> Props;
  std::unique_ptr<TcxEditStyle> Style;
  std::unique_ptr<TcxCustomEditViewInfo> View;
};

TEST_F(ButtonsTest, TheFirstButtonAddedAtDesignTimeIsTheDefaultOne) {
  TTestEdit* E = MakeEdit();
  E->SetDesigning(true);
  TcxEditButton* A = E->Properties()->Buttons()->Add();
  TcxEditButton* B = E->Properties()->Buttons()->Add();
  EXPECT_TRUE(A->Default());
  EXPECT_FALSE(B->Default());
  E->SetDesigning(false);
  E->Properties()->Buttons()->Clear();
  EXPECT_FALSE(E->Properties()->Buttons()->Add()->Default());
}

TEST_F(ButtonsTest, OneDefaultButtonPerCollection) {
  TcxEditButton* A = Add(bkDown);
  TcxEditButton* B = Add(bkEllipsis);
  A->SetDefault(true);
  B->SetDefault(true);
  EXPECT_FALSE(A->Default());
  EXPECT_TRUE(B->Default());
  EXPECT_EQ(Props->Buttons()->DefaultButtonIndex(), 1);
  B->SetWidth(-3);  // refused
  EXPECT_EQ(B->Width(), 0);
  B->SetCaption("&Open && save");
  EXPECT_EQ(B->VisibleCaption(), "Open & save");
}

TEST_F(ButtonsTest, Widths) {
  const int ScrollHeight = GetSystemMetrics(SM_CYHSCROLL);
  TBitmap Glyph;
  Glyph.SetWidth(8);
  Glyph.SetHeight(8);
  Add(bkText)->SetCaption("x");
  Add(bkText)->SetCaption("A rather long caption");
  Add(bkGlyph)->SetGlyph(&Glyph);
  Add(bkGlyph);  // no glyph
  Add(bkDown);
  Add(bkEllipsis, 25);
  Add(bkEllipsis, 2);  // at least the margin
  TcxCustomEditViewInfo* V = Layout(TRect{0, 0, 1000, 20});
  ASSERT_EQ(V->ButtonCount(), 7);
  GetContainerScreenCanvas().SetFont(*Style->GetEffectiveFont());
  const int Long = GetContainerScreenCanvas().TextWidth("A rather long caption") + 3 + 4;
  const int Expected[] = {ScrollHeight, std::max(ScrollHeight, Long), 12, ScrollHeight, ScrollHeight, 25, 4};
  for (int I = 0; I < 7; ++I) EXPECT_EQ(RectWidth(V->Button(I)->Bounds), Expected[I]) << I;
  EXPECT_LT(12, ScrollHeight);  // the glyph button is narrower than a scroll bar is high
  // The host may give automatic buttons their width.
  Props->Buttons()->Clear();
  Add(bkDown);
  View = std::make_unique<TcxCustomEditViewInfo>();
  std::unique_ptr<TcxCustomEditViewData> Data = Props->CreateViewData(Style.get(), false);
  struct THost {
    void Width(TcxCustomEditViewData*, int, int& AWidth) { AWidth = 31; }
  } Host;
  Data->OnGetDefaultButtonWidth = TcxEditDefaultButtonWidthEvent(&Host, &THost::Width);
  Data->CalculateViewInfo(GetContainerScreenCanvas(), TRect{0, 0, 100, 20}, false, View.get(), {}, 0, TPoint{-1, -1});
  EXPECT_EQ(RectWidth(View->Button(0)->Bounds), 31);
}

TEST_F(ButtonsTest, TheLastButtonIsTheOutermostOfItsSide) {
  Add(bkDown, 10);   // A
  Add(bkDown, 12);   // B
  Add(bkDown, 14);   // C
  Add(bkDown, 9, true);  // D, on the left
  Add(bkDown, 7, true);  // E, on the left, outermost there
  TcxCustomEditViewInfo* V = Layout(TRect{0, 0, 100, 20});
  ASSERT_EQ(V->ButtonCount(), 5);
  EXPECT_EQ(V->Button(0)->Bounds, (TRect{64, 0, 74, 20}));
  EXPECT_EQ(V->Button(1)->Bounds, (TRect{74, 0, 86, 20}));
  EXPECT_EQ(V->Button(2)->Bounds, (TRect{86, 0, 100, 20}));
  EXPECT_EQ(V->Button(3)->Bounds, (TRect{7, 0, 16, 20}));
  EXPECT_EQ(V->Button(4)->Bounds, (TRect{0, 0, 7, 20}));
  EXPECT_TRUE(V->Button(2)->Data.Rightmost);  // outer on the right
  EXPECT_TRUE(V->Button(0)->Data.Leftmost);   // inner on the right
  EXPECT_TRUE(V->Button(4)->Data.Leftmost);   // outer on the left
  EXPECT_TRUE(V->Button(3)->Data.Rightmost);  // inner on the left
  EXPECT_FALSE(V->Button(1)->Data.Leftmost || V->Button(1)->Data.Rightmost);
  EXPECT_EQ(V->ClientRect, (TRect{16, 0, 64, 20}));
  // A button wider than what is left keeps its bounds but shows only what fits.
  V = Layout(TRect{0, 0, 35, 20});
  EXPECT_EQ(V->Button(2)->Bounds, (TRect{21, 0, 35, 20}));
  EXPECT_EQ(V->Button(1)->Bounds, (TRect{9, 0, 21, 20}));
  EXPECT_EQ(V->Button(1)->VisibleBounds, (TRect{16, 0, 21, 20}));
  EXPECT_TRUE(RectIsEmpty(V->Button(0)->Bounds));
}

TEST_F(ButtonsTest, ButtonsOnlyShareTheLeftoverByWidth) {
  Add(bkDown, 20);
  Add(bkEllipsis, 30);
  Props->SetButtonsViewStyle(bvsButtonsOnly);
  TcxCustomEditViewInfo* V = Layout(TRect{0, 0, 60, 20});
  ASSERT_EQ(V->ButtonCount(), 2);
  EXPECT_EQ(V->Button(0)->Bounds, (TRect{0, 0, 24, 20}));   // + 4, served last
  EXPECT_EQ(V->Button(1)->Bounds, (TRect{24, 0, 60, 20}));  // + 6, served first
  EXPECT_TRUE(RectIsEmpty(V->ClientRect));
  // Only the stretchable ones take a share; and all do when none is.
  Props->Buttons()->Items(1)->SetStretchable(false);
  V = Layout(TRect{0, 0, 60, 20});
  EXPECT_EQ(RectWidth(V->Button(0)->Bounds), 30);
  EXPECT_EQ(RectWidth(V->Button(1)->Bounds), 30);
  Props->Buttons()->Items(0)->SetStretchable(false);
  V = Layout(TRect{0, 0, 61, 20});
  EXPECT_EQ(RectWidth(V->Button(0)->Bounds) + RectWidth(V->Button(1)->Bounds), 61);
}

TEST_F(ButtonsTest, MeasuringButtonsOnlyGivesTheirWidth) {
  // Measuring lays out over the largest rectangle: nothing is stretched into it.
  Add(bkDown, 20);
  Add(bkEllipsis, 30);
  Props->SetButtonsViewStyle(bvsButtonsOnly);
  std::unique_ptr<TcxCustomEditViewData> Data = Props->CreateViewData(Style.get(), false);
  TSize Size{0, 0};
  TcxEditSizeProperties SizeProperties;
  Data->MeasureEditSize(GetContainerScreenCanvas(), Null(), Size, SizeProperties);
  EXPECT_EQ(Size.cx, 50);
  EXPECT_GT(Size.cy, 0);
  EXPECT_LT(Size.cy, 100);
}

TEST_F(ButtonsTest, HiddenButtons) {
  Add(bkDown, 15);
  Style->SetButtonTransparency(ebtHideInactive);
  TcxCustomEditViewInfo* V = Layout(TRect{0, 0, 100, 20});
  EXPECT_EQ(V->ButtonCount(), 0);
  EXPECT_EQ(V->ClientRect, V->BorderRect);
  EXPECT_EQ(Layout(TRect{0, 0, 100, 20}, true)->ButtonCount(), 1);
  Style->SetButtonTransparency(ebtHideUnselected);
  EXPECT_EQ(Layout(TRect{0, 0, 100, 20})->ButtonCount(), 0);
  EXPECT_EQ(Layout(TRect{0, 0, 100, 20}, true)->ButtonCount(), 1);
  Style->SetButtonTransparency(ebtInactive);
  EXPECT_TRUE(Layout(TRect{0, 0, 100, 20})->Button(0)->Data.Transparent);
  EXPECT_FALSE(Layout(TRect{0, 0, 100, 20}, true)->Button(0)->Data.Transparent);
  Style->SetButtonTransparency(ebtAlways);
  EXPECT_TRUE(Layout(TRect{0, 0, 100, 20}, true)->Button(0)->Data.Transparent);
  Props->Buttons()->Items(0)->SetVisible(false);
  EXPECT_EQ(Layout(TRect{0, 0, 100, 20}, true)->ButtonCount(), 0);
}

TEST_F(ButtonsTest, DefaultButtonAndPopupBorderStyles) {
  Add(bkDown);
  struct {
    TcxEditBorderStyle Border;
    TcxEditButtonStyle Button;
    TcxEditPopupBorderStyle Popup;
  } Standalone[] = {{ebsNone, btsSimple, epbsFlat},         {ebsSingle, btsHotFlat, epbsSingle},
                    {ebsThick, bts3D, epbsSingle},          {ebsFlat, btsFlat, epbsFlat},
                    {ebs3D, bts3D, epbsSingle},             {ebsUltraFlat, btsUltraFlat, epbsSingle},
                    {ebsOffice11, btsOffice11, epbsSingle}};
  for (const auto& C : Standalone) {
    Style->SetBorderStyle(C.Border);
    TcxCustomEditViewInfo* V = Layout(TRect{0, 0, 100, 20});
    EXPECT_EQ(V->Button(0)->Data.Style, C.Button) << int(C.Border);
    EXPECT_EQ(V->PopupBorderStyle, C.Popup) << int(C.Border);
  }
  struct {
    TcxLookAndFeelKind Kind;
    TcxEditButtonStyle Button;
    TcxEditPopupBorderStyle Popup;
  } Inplace[] = {{lfFlat, btsFlat, epbsFlat},
                 {lfStandard, bts3D, epbsFrame3D},
                 {lfUltraFlat, btsUltraFlat, epbsSingle},
                 {lfOffice11, btsOffice11, epbsSingle}};
  Style->SetBorderStyle(ebsSingle);
  for (const auto& C : Inplace) {
    Style->LookAndFeel()->SetKind(C.Kind);
    TcxCustomEditViewInfo* V = Layout(TRect{0, 0, 100, 20}, false, true);
    EXPECT_EQ(V->Button(0)->Data.Style, C.Button) << int(C.Kind);
    EXPECT_EQ(V->PopupBorderStyle, C.Popup) << int(C.Kind);
  }
  // Assigned values win.
  Style->SetButtonStyle(btsSimple);
  Style->SetPopupBorderStyle(epbsFrame3D);
  TcxCustomEditViewInfo* V = Layout(TRect{0, 0, 100, 20}, false, true);
  EXPECT_EQ(V->Button(0)->Data.Style, btsSimple);
  EXPECT_EQ(V->PopupBorderStyle, epbsFrame3D);
}

TEST_F(ButtonsTest, StatesFromThePointAndTheMouseButtons) {
  Add(bkDown, 20);
  Add(bkEllipsis, 20);
  Props->Buttons()->Items(1)->SetEnabled(false);
  std::unique_ptr<TcxCustomEditViewData> Data = Props->CreateViewData(Style.get(), false);
  View = std::make_unique<TcxCustomEditViewInfo>();
  auto Calc = [&](TPoint P, TShiftState Shift, int Button, bool Mouse = true) {
    Data->CalculateViewInfo(GetContainerScreenCanvas(), TRect{0, 0, 100, 20}, Mouse, View.get(), Shift, Button, P);
    return std::make_pair(View->Button(0)->Data.State, View->Button(1)->Data.State);
  };
  const TPoint Over{65, 10}, Elsewhere{10, 10};
  EXPECT_EQ(Calc(Over, {}, 0).first, ebsSelected);  // hot
  EXPECT_EQ(View->HotButtonIndex, 0);
  EXPECT_EQ(Calc(Over, {ssLeft}, 1).first, ebsPressed);  // pressed by a left press
  EXPECT_EQ(View->PressedButtonIndex, 0);
  EXPECT_TRUE(View->IsButtonReallyPressed);
  EXPECT_EQ(Calc(Elsewhere, {ssLeft}, 0).first, ebsNormal);  // dragged off: normal
  EXPECT_EQ(View->PressedButtonIndex, -1);
  EXPECT_EQ(Calc(Over, {ssLeft}, 0).first, ebsNormal);  // back over it, but nothing captured it
  EXPECT_EQ(Calc(Over, {ssRight}, 2).first, ebsNormal);  // the right button does not press
  EXPECT_EQ(Calc(TPoint{85, 10}, {}, 0).second, ebsDisabled);
  // A selected (designed) editor shows no hot button.
  Data->Selected = true;
  EXPECT_EQ(Calc(Over, {}, 0).first, ebsNormal);
  Data->Selected = false;
  // The host may change a state.
  struct THost {
    void State(TcxCustomEditViewInfo*, int AIndex, TcxEditButtonState& AState) {
      if (AIndex == 0) AState = ebsPressed;
    }
  } Host;
  View->OnButtonStateChanged = TcxEditButtonStateEvent(&Host, &THost::State);
  EXPECT_EQ(Calc(Elsewhere, {}, 0).first, ebsPressed);
}

}  // namespace
