// Layout and repaint: borders and their colours by state, in place, shadow, measuring, the
// state rules, what a refresh invalidates, painting at a cell's origin and background kinds.

#include <gtest/gtest.h>

#include <climits>

#include "EditTestUtil.h"
#include "platform/gdi/GdiScope.h"
#include "platform/gdi/Regions.h"

using namespace edittest;

namespace {

// A colour as the screen reports its pixels (0x00RRGGBB).
uint32_t Rgb(TColor AColor) {
  const COLORREF C = ColorToRGB(AColor);
  return ((C & 0xFF) << 16) | (C & 0xFF00) | ((C >> 16) & 0xFF);
}

class EditViewTest : public EditTest {
protected:
  // The region a window must repaint now (empty after a pump).
  static TRect UpdateBox(TWinControl* C) {
    TGdiObject<HRGN> R(CreateRectRgn(0, 0, 0, 0));
    GetUpdateRgn(C->Handle(), R, FALSE);
    RECT Box{};
    GetRgnBox(R, &Box);
    return Box;
  }
  static int UpdateArea(TWinControl* C) {
    TGdiObject<HRGN> R(CreateRectRgn(0, 0, 0, 0));
    if (GetUpdateRgn(C->Handle(), R, FALSE) == NULLREGION) return 0;
    int Area = 0;
    const TRect B = UpdateBox(C);
    for (int Y = B.top; Y < B.bottom; ++Y)
      for (int X = B.left; X < B.right; ++X) Area += PtInRegion(R, X, Y) ? 1 : 0;
    return Area;
  }
  // A standalone single-border editor without a transparent border.
  TTestEdit* MakeFramed(TcxEditBorderStyle ABorder, int AX = 20, int AY = 20) {
    TTestEdit* E = MakeEdit(AX, AY);
    E->Style()->SetTransparentBorder(false);
    E->Style()->SetBorderStyle(ABorder);
    Pump();
    return E;
  }
};

TEST_F(EditViewTest, UltraFlatDrawsSingleBordersInTheHighlightWhenActive) {
  TTestEdit* E = MakeFramed(ebsUltraFlat);
  TTestEdit* Other = MakeEdit(20, 80);
  TcxCustomEditViewInfo* V = E->ViewInfo();
  EXPECT_EQ(V->EditBorderStyle, ebsSingle);
  EXPECT_EQ(V->BorderRect, (TRect{1, 1, 119, 20}));
  EXPECT_EQ(V->BorderColor, clBtnShadow);
  const TPoint Frame = At(E, 0, 10);
  EXPECT_EQ(ScreenPixel(Frame.x, Frame.y), Rgb(clBtnShadow));
  MoveTo(E, 50, 10);  // hot
  EXPECT_EQ(E->ViewInfo()->BorderColor, clHighlight);
  EXPECT_EQ(ScreenPixel(Frame.x, Frame.y), Rgb(clHighlight));
  MoveTo(Form, 300, 250);
  EXPECT_EQ(E->ViewInfo()->BorderColor, clBtnShadow);
  E->SetFocus();
  Pump();
  EXPECT_EQ(E->ViewInfo()->BorderColor, clHighlight);
  Other->SetFocus();
  Pump();
  E->Style()->SetBorderStyle(ebsOffice11);
  E->SetFocus();
  Pump();
  EXPECT_EQ(E->ViewInfo()->BorderColor, GetFlatBorderHighlightColor(true));
}

TEST_F(EditViewTest, InPlaceEditorsHaveNoBorderOfTheirOwn) {
  std::unique_ptr<TcxCustomEdit> E(TcxCustomEdit::CreateInplace(TTestPaintEdit::StaticClass(), nullptr));
  E->Style()->SetBorderStyle(ebs3D);
  E->Style()->SetTransparentBorder(false);
  std::unique_ptr<TcxCustomEditViewData> Data = E->MakeViewData();
  TcxCustomEditViewInfo V;
  Data->CalculateViewInfo(GetContainerScreenCanvas(), TRect{0, 0, 80, 20}, false, &V, {}, 0, TPoint{-1, -1});
  EXPECT_EQ(V.EditBorderStyle, ebsNone);
  EXPECT_EQ(V.BorderRect, V.Bounds);
  EXPECT_FALSE(V.HasInplaceBorder);
  Data->InplaceEditBorderExtent = TRect{1, 0, 1, 1};
  Data->CalculateViewInfo(GetContainerScreenCanvas(), TRect{0, 0, 80, 20}, false, &V, {}, 0, TPoint{-1, -1});
  EXPECT_EQ(V.BorderRect, (TRect{1, 0, 79, 19}));
  EXPECT_EQ(V.ClientRect, V.BorderRect);
  EXPECT_TRUE(V.HasInplaceBorder);
}

TEST_F(EditViewTest, ShadowTakesThreePixelsRightAndBelow) {
  TTestEdit* E = MakeFramed(ebsSingle);
  E->Style()->SetShadow(true);
  Pump();
  EXPECT_EQ(E->ViewInfo()->BorderRect, (TRect{1, 1, 116, 17}));
  EXPECT_TRUE(E->ViewInfo()->Shadow);
  EXPECT_EQ(E->ViewInfo()->ClientRect, (TRect{1, 1, 116, 17}));
  // The shadow is painted in the button shadow colour.
  const TPoint P = At(E, 117, 10);
  EXPECT_EQ(ScreenPixel(P.x, P.y), Rgb(clBtnShadow));
  const TPoint Below = At(E, 2, 19);  // the shadow starts 3 pixels in
  EXPECT_NE(ScreenPixel(Below.x, Below.y), Rgb(clBtnShadow));
}

TEST_F(EditViewTest, MeasuringWithALimitBelowTheFixedPart) {
  TTestEditProperties P(nullptr);
  TcxEditButton* B = P.Buttons()->Add();
  B->SetWidth(40);
  TcxEditStyle Style(nullptr, false);
  Style.SetTransparentBorder(false);
  Style.SetBorderStyle(ebs3D);
  std::unique_ptr<TcxCustomEditViewData> Data = P.CreateViewData(&Style, false);
  TSize Size{0, 0};
  TcxEditSizeProperties Limit;
  Limit.Width = 30;  // less than the frame and the button
  Data->MeasureEditSize(GetContainerScreenCanvas(), Null(), Size, Limit);
  EXPECT_EQ(Size.cx, 30);
  Limit.Width = 100;
  Data->MeasureEditSize(GetContainerScreenCanvas(), Null(), Size, Limit);
  EXPECT_EQ(Size.cx, 44);
  Limit.Width = -1;
  Data->MeasureEditSize(GetContainerScreenCanvas(), Null(), Size, Limit);
  EXPECT_EQ(Size.cx, 44);
  EXPECT_EQ(Size.cy, 4);
  // A glyph button asks for its glyph's height.
  TBitmap Glyph;
  Glyph.SetWidth(8);
  Glyph.SetHeight(12);
  B->SetKind(bkGlyph);
  B->SetGlyph(&Glyph);
  Data = P.CreateViewData(&Style, false);
  Data->MeasureEditSize(GetContainerScreenCanvas(), Null(), Size, Limit);
  EXPECT_EQ(Size.cy, 12 + 4 + 4);  // glyph, frame, the extra height of a 3-D button
}

TEST_F(EditViewTest, DisabledIsNeverHotAndSelectedNeitherHotNorFocused) {
  TTestEditProperties P(nullptr);
  TcxEditStyle Style(nullptr, false);
  std::unique_ptr<TcxCustomEditViewData> Data = P.CreateViewData(&Style, false);
  TcxCustomEditViewInfo V;
  auto State = [&](bool AEnabled, bool AFocused, bool ASelected) {
    Data->Enabled = AEnabled;
    Data->Focused = AFocused;
    Data->Selected = ASelected;
    Data->CalculateViewInfo(GetContainerScreenCanvas(), TRect{0, 0, 80, 20}, true, &V, {}, 0, TPoint{10, 10});
    return V.ContainerState;
  };
  EXPECT_EQ(State(true, false, false), (TcxContainerState{csNormal, csHotTrack}));
  EXPECT_EQ(State(true, true, false), (TcxContainerState{csActive, csHotTrack}));
  EXPECT_EQ(State(false, true, false), (TcxContainerState{csDisabled}));
  EXPECT_EQ(State(true, true, true), (TcxContainerState{csNormal}));
  EXPECT_EQ(V.HotState, chsNoHotTrack);
  State(true, false, false);
  EXPECT_EQ(V.HotState, chsSelected);
}

TEST_F(EditViewTest, HoveringAButtonRepaintsOnlyIt) {
  TTestEdit* E = MakeFramed(ebsSingle);
  TcxEditButton* B = E->Properties()->Buttons()->Add();
  B->SetWidth(16);
  E->SetFocus();
  Pump();
  E->RefreshViewInfo(TPoint{30, 10}, 0, {}, true);
  Pump();
  EXPECT_EQ(UpdateArea(E), 0);
  E->RefreshViewInfo(TPoint{110, 10}, 0, {}, true);  // onto the button
  EXPECT_EQ(UpdateBox(E), E->ViewInfo()->Button(0)->Bounds);
  const TRect Bounds = E->ViewInfo()->Button(0)->Bounds;
  EXPECT_EQ(UpdateArea(E), RectWidth(Bounds) * RectHeight(Bounds));
  EXPECT_EQ(UpdateArea(E->Inner()), 0);
  Pump();
  E->RefreshViewInfo(TPoint{111, 11}, 0, {}, true);  // nothing changed: nothing repainted
  EXPECT_EQ(UpdateArea(E), 0);
}

TEST_F(EditViewTest, AChangedBorderColourRepaintsOnlyTheRing) {
  TTestEdit* E = MakeFramed(ebsUltraFlat);
  Pump();
  // From outside into the editor: hot, a new border colour; the inner edit is left alone.
  E->RefreshViewInfo(TPoint{-5, -5}, 0, {}, true);
  Pump();
  E->RefreshViewInfo(TPoint{50, 10}, 0, {}, true);
  const TRect Inner = E->Inner()->BoundsRect();
  EXPECT_EQ(UpdateBox(E), (TRect{0, 0, 120, 21}));
  EXPECT_EQ(UpdateArea(E), 120 * 21 - RectWidth(Inner) * RectHeight(Inner));
  EXPECT_EQ(UpdateArea(E->Inner()), 0);
  Pump();
  // The border colour alone (same state, same background): the ring around the border rectangle.
  TcxCustomEditViewInfo Previous;
  Previous.AssignFrom(E->ViewInfo());
  Previous.BorderColor = clRed;
  EXPECT_TRUE(E->ViewInfo()->InvalidateChangedParts(E, TRect{}, &Previous));
  EXPECT_EQ(UpdateArea(E), 120 * 21 - 118 * 19);
}

TEST_F(EditViewTest, PaintAtOriginPaintsAtTheCell) {
  TTestEditProperties P(nullptr);
  TcxEditStyle Style(nullptr, false);
  Style.SetTransparentBorder(false);
  Style.SetBorderStyle(ebsSingle);
  Style.SetBorderColor(clRed);
  Style.SetColor(clYellow);
  std::unique_ptr<TcxCustomEditViewData> Data = P.CreateViewData(&Style, false);
  TcxCustomEditViewInfo V;
  Data->CalculateAtOrigin(GetContainerScreenCanvas(), TRect{100, 40, 150, 60}, false, &V);
  EXPECT_EQ(V.Origin, (TPoint{100, 40}));
  EXPECT_EQ(V.Bounds, (TRect{0, 0, 50, 20}));
  TBitmap Bitmap;
  Bitmap.SetWidth(200);
  Bitmap.SetHeight(100);
  Bitmap.Canvas()->Brush()->SetColor(clWhite);
  Bitmap.Canvas()->FillRect(TRect{0, 0, 200, 100});
  TcxCanvas Canvas(Bitmap.Canvas());
  V.PaintAtOrigin(Canvas);
  EXPECT_EQ(Bitmap.Canvas()->Pixels(100, 40), clRed);
  EXPECT_EQ(Bitmap.Canvas()->Pixels(149, 59), clRed);
  EXPECT_EQ(Bitmap.Canvas()->Pixels(120, 50), clYellow);
  EXPECT_EQ(Bitmap.Canvas()->Pixels(99, 40), clWhite);
  EXPECT_EQ(Bitmap.Canvas()->Pixels(0, 0), clWhite);
  EXPECT_EQ(Canvas.GetWindowOrigin(), (TPoint{0, 0}));
  // The origin counts for hit tests too.
  P.Buttons()->Add()->SetWidth(10);
  Data = P.CreateViewData(&Style, false);
  Data->CalculateAtOrigin(GetContainerScreenCanvas(), TRect{100, 40, 150, 60}, false, &V);
  EXPECT_TRUE(V.IsButtonAtPoint(TPoint{145, 50}));
  EXPECT_FALSE(V.IsButtonAtPoint(TPoint{45, 10}));
}

TEST_F(EditViewTest, BackgroundKinds) {
  TTestEdit* E = MakeEdit();
  std::unique_ptr<TcxCustomEdit> Inplace(TcxCustomEdit::CreateInplace(TTestEdit::StaticClass(), nullptr));
  TcxCustomEditViewInfo* V = E->ViewInfo();
  EXPECT_EQ(V->GetBackgroundKind(), ebkFrame);
  EXPECT_FALSE(V->IsBackgroundTransparent());
  E->SetTransparent(true);
  EXPECT_EQ(V->GetBackgroundKind(), ebkParentImage);
  EXPECT_TRUE(V->IsBackgroundTransparent());
  E->SetTransparent(false);
  V->NativeStyle = true;
  EXPECT_EQ(V->GetBackgroundKind(), ebkSolid);
  V->NativeStyle = false;
  TcxCustomEditViewInfo* I = static_cast<TcxCustomEditViewInfo*>(Inplace->ViewInfo());
  I->IsInplace = true;
  EXPECT_EQ(I->GetBackgroundKind(), ebkSolid);
  Inplace->SetTransparent(true);
  EXPECT_EQ(I->GetBackgroundKind(), ebkNone);
  struct THost {
    void Draw(TcxCustomEditViewInfo*, TcxCanvas*, bool& AHandled) { AHandled = true; }
  } Host;
  I->SetOnDrawBackground(TcxEditDrawBackgroundEvent(&Host, &THost::Draw));
  EXPECT_EQ(I->GetBackgroundKind(), ebkCustom);
}

}  // namespace
