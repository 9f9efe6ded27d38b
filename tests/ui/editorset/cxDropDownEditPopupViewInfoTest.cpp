// The drop-down popup window's layout and painting: frame and client-edge widths per border
// style, extents with shadow and panel, the panel height, the grip and close button in every
// corner, the sizing hit test with its cursors, and the frame's pixels.

#include "ButtonTestUtil.h"
#include "platform/gdi/DC.h"
#include "platform/win/Windows.h"
#include "ui/editorset/cxDropDownEditPopupWindow.h"
#include "ui/foundation/cxGraphics.h"

using namespace estest;

namespace {

using PopupViewInfoTest = EditorSetTest;

void MakePopupView(TcxCustomEditPopupWindowViewInfo& V, TcxEditPopupBorderStyle ABorder, bool AClientEdge,
                   bool AShadow, bool APanel, TcxEditPopupCorner ACorner = ecoBottomRight) {
  V.PopupBorderStyle = ABorder;
  V.ClientEdge = AClientEdge;
  V.Shadow = AShadow;
  V.SysPanelStyle = APanel;
  V.Sizeable = APanel;
  V.CloseButton = APanel;
  V.SizeGripCorner = ACorner;
  V.Bounds = TRect{0, 0, 200, 150};
  V.Calculate();
}

int PanelBase() { return std::max(GetSystemMetrics(SM_CYHSCROLL), GetSystemMetrics(SM_CYSIZE)); }

TEST_F(PopupViewInfoTest, FrameAndClientEdgeWidthsAndExtents) {
  const struct {
    TcxEditPopupBorderStyle Border;
    bool Native;
    int Frame, Edge;
  } cases[] = {{epbsSingle, false, 1, 2}, {epbsFrame3D, false, 4, 2}, {epbsFlat, false, 2, 1}, {epbsFlat, true, 1, 2}};
  for (const auto& c : cases) {
    TcxCustomEditPopupWindowViewInfo V;
    V.PopupBorderStyle = c.Border;
    V.NativeStyle = c.Native;
    EXPECT_EQ(V.GetFrameWidth(), c.Frame) << int(c.Border) << c.Native;
    EXPECT_EQ(V.GetClientEdgeWidth(), c.Edge) << int(c.Border) << c.Native;
    EXPECT_EQ(V.GetBorderExtent(), (TRect{c.Frame, c.Frame, c.Frame, c.Frame}));
    V.ClientEdge = true;
    V.Shadow = true;
    const int W = c.Frame + c.Edge;
    EXPECT_EQ(V.GetBorderExtent(), (TRect{W, W, W + 3, W + 3})) << int(c.Border) << c.Native;
  }
}

TEST_F(PopupViewInfoTest, PanelAddsItsHeightOnTheSideOfTheGrip) {
  const int Base = PanelBase();
  // Single and native borders draw a separator line between panel and contents.
  TcxCustomEditPopupWindowViewInfo V;
  MakePopupView(V, epbsSingle, false, false, true);
  EXPECT_EQ(V.SysPanelHeight, Base);
  EXPECT_EQ(V.GetBorderExtent(), (TRect{1, 1, 1, 1 + Base + 1}));
  MakePopupView(V, epbsFlat, false, false, true, ecoTopLeft);
  EXPECT_EQ(V.GetBorderExtent(), (TRect{2, 2 + Base, 2, 2}));
  EXPECT_EQ(V.ClientRect, (TRect{2, 2 + Base, 198, 148}));
  // A minimum panel height raises it; a smaller one does not lower it.
  V.MinSysPanelHeight = Base + 7;
  V.Calculate();
  EXPECT_EQ(V.SysPanelHeight, Base + 7);
  V.MinSysPanelHeight = 3;
  V.Calculate();
  EXPECT_EQ(V.SysPanelHeight, Base);
}

TEST_F(PopupViewInfoTest, GripAndCloseButtonLieInTheCornerAwayFromTheEditor) {
  const int Base = PanelBase(), Grip = Base - 2, Close = Base - 4;
  // Sizing region of a single frame without shadow: 1 .. 199, 1 .. 149.
  const struct {
    TcxEditPopupCorner Corner;
    TRect Sizing, Painted, CloseButton;
  } cases[] = {
      {ecoBottomRight, {199 - Grip, 149 - Grip, 199, 149}, {199 - Grip, 149 - Grip, 197, 147},
       {4, 149 - 2 - Close, 4 + Close, 147}},
      {ecoBottomLeft, {1, 149 - Grip, 1 + Grip, 149}, {3, 149 - Grip, 1 + Grip, 147},
       {196 - Close, 149 - 2 - Close, 196, 147}},
      {ecoTopRight, {199 - Grip, 1, 199, 1 + Grip}, {199 - Grip, 3, 197, 1 + Grip}, {4, 3, 4 + Close, 3 + Close}},
      {ecoTopLeft, {1, 1, 1 + Grip, 1 + Grip}, {3, 3, 1 + Grip, 1 + Grip}, {196 - Close, 3, 196, 3 + Close}},
  };
  for (const auto& c : cases) {
    TcxCustomEditPopupWindowViewInfo V;
    MakePopupView(V, epbsSingle, false, false, true, c.Corner);
    EXPECT_EQ(V.SizingRegionBounds, (TRect{1, 1, 199, 149}));
    EXPECT_EQ(V.SizeGripSizingRect, c.Sizing) << int(c.Corner);
    EXPECT_EQ(V.SizeGripRect, c.Painted) << int(c.Corner);
    EXPECT_EQ(V.CloseButtonRect, c.CloseButton) << int(c.Corner);
  }
  // The shadow keeps the sizing region off its strips; a client edge stays out of it with a panel.
  TcxCustomEditPopupWindowViewInfo S, N;
  MakePopupView(S, epbsFrame3D, true, true, true);
  EXPECT_EQ(S.SizingRegionBounds, (TRect{4, 4, 193, 143}));
  MakePopupView(N, epbsFrame3D, true, true, false);
  EXPECT_EQ(N.SizingRegionBounds, (TRect{6, 6, 191, 141}));
  EXPECT_TRUE(RectIsEmpty(N.SizeGripSizingRect));
  EXPECT_TRUE(RectIsEmpty(N.CloseButtonRect));
}

TEST_F(PopupViewInfoTest, SizingHitTestAndCursorsOnlyOnTheEdgesAwayFromTheEditor) {
  const int Off = PanelBase();
  TcxCustomEditPopupWindowViewInfo V;
  MakePopupView(V, epbsSingle, false, false, true, ecoBottomRight);
  ASSERT_EQ(V.SizingOffset, Off);
  const struct {
    TPoint P;
    int H, V;
    TCursor Cursor;
  } below[] = {
      {{198, 148}, 1, 1, crSizeNWSE},   // the grip
      {{199, 50}, 1, 0, crSizeWE},      // the right frame
      {{100, 149}, 0, 1, crSizeNS},     // the bottom frame
      {{0, 50}, 0, 0, crDefault},       // the left frame is next to nothing that moves
      {{100, 0}, 0, 0, crDefault},      // nor is the top
      {{100, 50}, 0, 0, crDefault},     // inside
      {{250, 50}, 0, 0, crDefault},     // outside
  };
  for (const auto& c : below) {
    int H = 9, Vt = 9;
    V.GetSizingHitTest(c.P, H, Vt);
    EXPECT_EQ(H, c.H) << c.P.x << "," << c.P.y;
    EXPECT_EQ(Vt, c.V) << c.P.x << "," << c.P.y;
    EXPECT_EQ(TcxCustomEditPopupWindowViewInfo::GetSizingCursor(H, Vt), c.Cursor);
  }
  MakePopupView(V, epbsSingle, false, false, true, ecoTopLeft);
  int H = 0, Vt = 0;
  V.GetSizingHitTest(TPoint{2, 2}, H, Vt);
  EXPECT_EQ(H, -1);
  EXPECT_EQ(Vt, -1);
  EXPECT_EQ(TcxCustomEditPopupWindowViewInfo::GetSizingCursor(-1, 1), crSizeNESW);
  V.GetSizingHitTest(TPoint{199, 50}, H, Vt);
  EXPECT_EQ(H, 0);
  // Not sizeable: nothing sizes.
  V.Sizeable = false;
  V.GetSizingHitTest(TPoint{2, 2}, H, Vt);
  EXPECT_EQ(H, 0);
  EXPECT_EQ(Vt, 0);
}

TEST_F(PopupViewInfoTest, FramesPaintTheirRingsAndTheShadow) {
  TBitmap Bitmap(60, 40);
  TcxCanvas Canvas(Bitmap.Canvas());
  auto Paint = [&](TcxCustomEditPopupWindowViewInfo& V) {
    Canvas.FillRect(TRect{0, 0, 60, 40}, clWhite);
    V.Bounds = TRect{0, 0, 60, 40};
    V.Calculate();
    V.PaintOn(Canvas);
    // Pixels outside the clip region would not read back.
    SelectClipRgn(Canvas.Handle(), nullptr);
  };
  auto Pixel = [&](int X, int Y) { return ColorToRGB(Bitmap.Canvas()->Pixels(X, Y)); };
  TcxCustomEditPopupWindowViewInfo V;
  Paint(V);
  EXPECT_EQ(Pixel(0, 0), ColorToRGB(clBtnText));
  EXPECT_EQ(Pixel(59, 39), ColorToRGB(clBtnText));
  EXPECT_EQ(Pixel(1, 1), ColorToRGB(clBtnFace));
  // A 3-D frame without client edge: raised rings, a face line, then a sunken ring.
  V.PopupBorderStyle = epbsFrame3D;
  Paint(V);
  EXPECT_EQ(Pixel(0, 10), ColorToRGB(cl3DLight));
  EXPECT_EQ(Pixel(59, 10), ColorToRGB(cl3DDkShadow));
  EXPECT_EQ(Pixel(1, 10), ColorToRGB(clBtnHighlight));
  EXPECT_EQ(Pixel(58, 10), ColorToRGB(clBtnShadow));
  EXPECT_EQ(Pixel(2, 10), ColorToRGB(clBtnFace));
  EXPECT_EQ(Pixel(3, 10), ColorToRGB(clBtnShadow));
  EXPECT_EQ(Pixel(56, 10), ColorToRGB(clBtnHighlight));
  // With the client edge the third line is the inactive border, then the sunken client rings.
  V.ClientEdge = true;
  Paint(V);
  EXPECT_EQ(Pixel(2, 10), ColorToRGB(clInactiveBorder));
  EXPECT_EQ(Pixel(3, 10), ColorToRGB(clBtnFace));
  EXPECT_EQ(Pixel(4, 10), ColorToRGB(clBtnShadow));
  // The shadow: 3 pixels right of and below the frame, starting 3 in.
  TcxCustomEditPopupWindowViewInfo W;
  W.Shadow = true;
  Paint(W);
  EXPECT_EQ(Pixel(56, 36), ColorToRGB(clBtnText));
  EXPECT_EQ(Pixel(58, 20), ColorToRGB(clBtnShadow));
  EXPECT_EQ(Pixel(58, 1), ColorToRGB(clWhite));
}

}  // namespace
