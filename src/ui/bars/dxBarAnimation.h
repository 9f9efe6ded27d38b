#pragma once
// Frame-by-frame menu animation (unfold and slide): a timer of the menu window at 10 ms draws
// one frame per tick, growing the window and copying its whole shown part from an image of the
// finished menu. Only one menu animates at a time; a new animation finishes a running one.

#include "platform/vcl/Graphics.h"
#include "platform/win/Windows.h"
#include "ui/bars/dxBarTypes.h"

class TCustomdxBarControl;
class TcxObjectLink;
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

// What the animation needs of the bar window it grows.
struct TBarAnimationHooks {
  // Paints the finished window's client area into DC (the image the frames copy from).
  void (*PaintFinished)(TCustomdxBarControl* AWindow, HDC DC) = nullptr;
  // The window's own animate flag (none when null): off while the image is painted and when
  // the animation ends, on while it runs.
  void (*SetAnimate)(TCustomdxBarControl* AWindow, bool AValue) = nullptr;
  // The window is still shown and not going: frames and the final place apply.
  bool (*Shown)(const TCustomdxBarControl* AWindow) = nullptr;
  // After each frame's client part is drawn (none when null).
  void (*AfterFrame)(TCustomdxBarControl* AWindow) = nullptr;
};

// Grows one bar window at a time, frame by frame, on the window's timer ATimerId: the window
// is placed at its final rectangle (hidden) before Start; each Tick moves and sizes it and
// copies its whole shown part from the image of the finished window.
class TBarWindowAnimation {
public:
  explicit TBarWindowAnimation(UINT_PTR ATimerId) : FTimerId(ATimerId) {}
  TBarWindowAnimation(const TBarWindowAnimation&) = delete;
  TBarWindowAnimation& operator=(const TBarWindowAnimation&) = delete;
  UINT_PTR TimerId() const { return FTimerId; }
  // The window that animates (null when none), and its frame so far.
  TCustomdxBarControl* Window() const;
  int Frame() const { return Window() ? FFrame : 0; }
  // A running animation finishes first; nothing starts when the plan has no frame.
  void Start(TCustomdxBarControl* AWindow, const TBarAnimationHooks& AHooks, TdxBarMenuAnimations AKind,
             bool AGrowLeft, bool AGrowUp);
  // One frame (a WM_TIMER of the window); the last one finishes the animation.
  void Tick(TCustomdxBarControl* AWindow);
  // Finishes at once: final place and size, shown, repainted (nothing unless AWindow
  // animates). AShow false (the window goes): only the animation's state is let go.
  void Finish(TCustomdxBarControl* AWindow, bool AShow = true);
  // Paints the current frame's part of the image (while AWindow animates); false otherwise.
  bool PaintFrame(TCustomdxBarControl* AWindow, HDC DC) const;

private:
  void FreeImage();
  UINT_PTR FTimerId;
  TcxObjectLink* FWindow = nullptr;
  TBarAnimationHooks FHooks;
  TMenuAnimationPlan FPlan;
  int FFrame = 0;
  TRect FFinal{};               // the window's final rectangle (screen)
  int FFrameW = 0, FFrameH = 0;  // window size minus client size
  HDC FImage = nullptr;
  HBITMAP FBitmap = nullptr;
  HGDIOBJ FOldBitmap = nullptr;
};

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
