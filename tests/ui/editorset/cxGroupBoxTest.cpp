// The group box: caption places in the 13 alignments, frame and client extents, the caption's
// accelerator, frames by border style and with the native look.

#include <gtest/gtest.h>

#include "platform/gdi/Blit.h"
#include "platform/gdi/Rects.h"
#include "platform/gdi/Text.h"
#include "platform/vcl/ExtCtrls.h"
#include "platform/vcl/StdCtrls.h"
#include "platform/win/Keys.h"
#include "platform/win/ScreenReference.h"
#include "ui/editors/cxEditPaintUtils.h"
#include "ui/editors/cxEditUtils.h"
#include "ui/editorset/cxGroupBox.h"
#include "ButtonTestUtil.h"
#include "ui/foundation/ControlsTestUtil.h"

namespace {

class GroupBoxTest : public estest::EditorSetTest {
protected:
  TcxGroupBox* MakeGroup(const char* Caption, TcxCaptionAlignment A = alTopLeft, int X = 10, int Y = 10) {
    if (!Form) {
      Form = MakeForm(0, 0, 760, 560);
      Form->Show();
    }
    auto* G = new TcxGroupBox(Form);
    G->SetParent(Form);
    G->SetLeft(X);
    G->SetTop(Y);
    G->SetCaption(Caption);
    G->SetAlignment(A);
    Pump();
    return G;
  }
  // Width and height of the caption text as the box measures it.
  static TSize CaptionSize(TcxGroupBox* G) {
    TcxScreenCanvas C;
    TFont F;
    F.Assign(G->CaptionFont());
    F.SetOrientation(0);
    C.SetFont(F);
    RECT M{0, 0, 0, 0};
    DrawText(C.Handle(), G->CaptionText(), &M, DT_CALCRECT | G->GetCaptionTextFlags());
    return TSize{M.right - M.left, M.bottom - M.top};
  }
  TForm* Form = nullptr;
};

TEST_F(GroupBoxTest, CaptionPlacesInTheThirteenAlignments) {
  for (bool Shadow : {false, true}) {
    TcxGroupBox* G = MakeGroup("Build Options");
    G->Style()->SetShadow(Shadow);
    ASSERT_EQ(G->Width(), 185);
    ASSERT_EQ(G->Height(), 105);
    for (int I = 0; I <= alCenterCenter; ++I) {
      const auto A = TcxCaptionAlignment(I);
      G->SetAlignment(A);
      Pump();
      const TSize T = CaptionSize(G);
      const int w = T.cx, h = T.cy, W = 185, H = 105;
      // The shadow counts only for top, left and centre captions.
      const int S = Shadow && (IsTopCaption(A) || IsLeftCaption(A) || A == alCenterCenter) ? 3 : 0;
      TRect Want;
      switch (A) {
        case alTopLeft: Want = {8, 0, 8 + w, h}; break;
        case alTopCenter: Want = {(W - S - w) / 2, 0, (W - S - w) / 2 + w, h}; break;
        case alTopRight: Want = {W - 8 - S - w, 0, W - 8 - S, h}; break;
        case alBottomLeft: Want = {8, H - h - 2, 8 + w, H - 2}; break;
        case alBottomCenter: Want = {(W - S - w) / 2, H - h - 2, (W - S - w) / 2 + w, H - 2}; break;
        case alBottomRight: Want = {W - 8 - S - w, H - h - 2, W - 8 - S, H - 2}; break;
        case alLeftTop: Want = {-1, 8, h - 1, 8 + w}; break;
        case alLeftCenter: {
          const int B = H - S - (H - S - w) / 2;
          Want = {-1, B - w, h - 1, B};
          break;
        }
        case alLeftBottom: Want = {-1, H - S - 8 - w, h - 1, H - S - 8}; break;
        case alRightTop: Want = {W - h + 1, 8, W + 1, 8 + w}; break;
        case alRightCenter: Want = {W - h + 1, (H - w) / 2, W + 1, (H - w) / 2 + w}; break;
        case alRightBottom: Want = {W - h + 1, H - 8 - w, W + 1, H - 8}; break;
        case alCenterCenter: Want = {(W - S - w) / 2, (H - S - h) / 2, (W - S - w) / 2 + w, (H - S - h) / 2 + h}; break;
      }
      EXPECT_EQ(G->GroupViewInfo()->CaptionRect, Want) << "alignment " << I << " shadow " << Shadow;
    }
    delete G;
  }
}

TEST_F(GroupBoxTest, FrameAndClientExtentsOnTheCaptionSide) {
  TcxGroupBox* G = MakeGroup("Paths");
  const int h = CaptionSize(G).cy;
  TcxGroupBoxViewInfo* V = G->GroupViewInfo();
  EXPECT_EQ(V->BorderRect.top, h / 2 + 1);
  EXPECT_EQ(V->ClientRect.top, h + 3);
  // Children are aligned inside the client extents.
  auto* Child = new TPanel(Form);
  Child->SetParent(G);
  Child->SetAlign(alClient);
  Pump();
  EXPECT_EQ(Child->Top(), h + 3);
  // An empty caption reserves the same room and cuts nothing out of the frame.
  G->SetCaption("");
  Pump();
  EXPECT_EQ(V->ClientRect.top, h + 3);
  EXPECT_TRUE(IsRectEmpty(&V->CaptionRect));
  G->SetCaption("Paths");
  G->SetAlignment(alLeftTop);
  Pump();
  EXPECT_EQ(V->BorderRect.left, h / 2);
  EXPECT_EQ(V->ClientRect.left, h + 3);
  EXPECT_EQ(Child->Left(), h + 3);
  // Centred in the middle: the framework's extents stand on every side.
  G->SetAlignment(alCenterCenter);
  Pump();
  EXPECT_EQ(V->BorderRect.top, V->BorderRect.left);
  // Side captions lose their accelerator markers; others keep them.
  G->SetCaption("&Build");
  G->SetAlignment(alRightTop);
  EXPECT_EQ(G->CaptionText(), "Build");
  G->SetAlignment(alTopLeft);
  EXPECT_EQ(G->CaptionText(), "&Build");
}

TEST_F(GroupBoxTest, TheAcceleratorFocusesTheFirstChild) {
  TcxGroupBox* G = MakeGroup("&Options");
  auto* First = new TEdit(Form);
  First->SetParent(G);
  First->SetBounds(10, 30, 80, 21);
  auto* Second = new TEdit(Form);
  Second->SetParent(G);
  Second->SetBounds(10, 60, 80, 21);
  auto* Outside = new TEdit(Form);
  Outside->SetParent(Form);
  Outside->SetBounds(300, 300, 80, 21);
  Outside->SetFocus();
  Pump();
  InjectKey(VK_MENU, true);
  InjectKeyPress('O');
  InjectKey(VK_MENU, false);
  Pump();
  EXPECT_TRUE(First->Focused());
  EXPECT_FALSE(G->Focused());
}

TEST_F(GroupBoxTest, ClassicFrameFollowsTheEdges) {
  TcxGroupBox* G = MakeGroup("Edges");
  G->Style()->SetBorderStyle(ebsSingle);
  G->Style()->SetBorderColor(clRed);
  G->Style()->SetEdges(TcxBorders{bTop, bRight, bBottom});
  Pump();
  TBitmap B(G->Width(), G->Height());
  TcxCanvas C(B.Canvas());
  G->GroupViewInfo()->PaintOn(C);
  const TRect Br = G->GroupViewInfo()->BorderRect;
  EXPECT_NE(B.Canvas()->Pixels(Br.left - 1, 60), clRed);  // no left line
  EXPECT_EQ(B.Canvas()->Pixels(Br.right, 60), clRed);
  EXPECT_EQ(B.Canvas()->Pixels(100, Br.bottom), clRed);
}

TEST_F(GroupBoxTest, Looks) {
  // The 13 caption places for three border styles and the native look.
  for (int Look = 0; Look < 4; ++Look) {
    SetVisualStyles(Look == 3);
    TBitmap Sheet(5 * 150, 3 * 95);
    TcxCanvas SheetCanvas(Sheet.Canvas());
    SheetCanvas.FillRect(TRect{0, 0, Sheet.Width(), Sheet.Height()}, clWhite);
    for (int I = 0; I <= alCenterCenter; ++I) {
      TcxGroupBox* G = MakeGroup("&Caption", TcxCaptionAlignment(I));
      G->SetBounds(10, 10, 140, 85);
      const TcxEditBorderStyle Styles[] = {ebs3D, ebsSingle, ebsFlat};
      if (Look < 3) G->Style()->SetBorderStyle(Styles[Look]);
      G->Style()->LookAndFeel()->SetNativeStyle(Look == 3);
      G->Style()->SetShadow(Look == 1);
      Pump();
      TBitmap B(G->Width(), G->Height());
      TcxCanvas C(B.Canvas());
      C.FillRect(TRect{0, 0, B.Width(), B.Height()}, clBtnFace);
      G->GroupViewInfo()->PaintOn(C);
      BitBlt(Sheet.Canvas()->Handle(), (I % 5) * 150 + 5, (I / 5) * 95 + 5, B.Width(), B.Height(),
             B.Canvas()->Handle(), 0, 0, SRCCOPY);
      delete G;
    }
    const char* Names[] = {"cxGroupBox3D", "cxGroupBoxSingleShadow", "cxGroupBoxFlat", "cxGroupBoxNative"};
    ExpectBitmapMatchesReference(Sheet.Handle(), "tests/ui/editorset", "ui_editorset", Names[Look]);
  }
}

}  // namespace
