#pragma once
// Frame-by-frame menu animation (unfold and slide): a timer of the menu window at 10 ms draws
// one frame per tick, growing the window and copying its whole shown part from an image of the
// finished menu. Only one menu animates at a time; a new animation finishes a running one.

#include "platform/vcl/Graphics.h"
#include "platform/win/Windows.h"
#include "ui/bars/dxBarTypes.h"

class TdxBarSubMenuControl;

namespace bx_ui_bars {

constexpr UINT_PTR kMenuAnimationTimerId = 0xDB5A;
constexpr UINT kMenuAnimationInterval = 10;

// The geometry of one animation: the final client size W x H, the difference D, the distance,
// the step, and the directions it grows in.
struct TMenuAnimationPlan {
  TdxBarMenuAnimations Kind = maNone;
  int W = 0, H = 0, D = 0, Distance = 0, Step = 1;
  bool GrowLeft = false, GrowUp = false;
  TRect First{};  // the client part shown before the first frame
  int FrameCount() const { return Step > 0 ? Distance / Step : 0; }
  // The client size of frame I (1-based).
  TSize FrameSize(int I) const;
  // The part of the finished image frame I shows (image coordinates).
  TRect ShownPart(int I) const;
  // Where the window's top-left corner goes in frame I, for the final one at AFinal.
  TPoint FrameOrigin(int I, const TPoint& AFinal) const;
};
// maUnfold: D = H - W, step 8 (D <= 0: distance H, else W); maSlide: D = 0, distance H, step
// 17; any other kind: distance 128, step 1.
TMenuAnimationPlan PlanMenuAnimation(TdxBarMenuAnimations AKind, int AClientWidth, int AClientHeight,
                                     bool AGrowLeft, bool AGrowUp);

// Starts animating a menu whose window is placed at its final rectangle (hidden); a running
// animation of another menu finishes first.
void StartMenuAnimation(TdxBarSubMenuControl* AMenu, bool AGrowLeft, bool AGrowUp);
// One frame (a WM_TIMER of the menu); the last one finishes the animation.
void MenuAnimationTick(TdxBarSubMenuControl* AMenu);
// Finishes at once: final place and size, shown, repainted (nothing unless AMenu animates).
// AShow false (the window goes): only the animation's state is let go.
void FinishMenuAnimation(TdxBarSubMenuControl* AMenu, bool AShow = true);
// The menu that animates (null when none), and its frame so far.
TdxBarSubMenuControl* AnimatedMenu();
int AnimationFrame();
// Paints the current frame's part of the image (while the menu animates); false otherwise.
bool PaintAnimationFrame(TdxBarSubMenuControl* AMenu, HDC DC);

}  // namespace bx_ui_bars
