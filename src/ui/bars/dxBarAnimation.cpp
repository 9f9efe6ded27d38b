// Frame-by-frame menu animation on the menu window's timer: plan, frames, finishing.

#include "ui/bars/dxBarAnimation.h"

#include <algorithm>

#include "platform/gdi/Blit.h"
#include "platform/gdi/DC.h"
#include "platform/gdi/Objects.h"
#include "platform/gdi/Surface.h"
#include "platform/win/Windows.h"
#include "ui/bars/dxBarControls.h"
#include "ui/bars/dxBarUnit.h"
#include "ui/foundation/cxClasses.h"

namespace bx_ui_bars {

TSize TMenuAnimationPlan::FrameSize(int I) const {
  int w, h;
  if (D < 0) {
    h = I * Step;
    w = h - D;
  } else {
    w = Kind == maSlide ? W : I * Step;
    h = D + I * Step;
  }
  return TSize{std::clamp(w, 0, W), std::clamp(h, 0, H)};
}

TRect TMenuAnimationPlan::ShownPart(int I) const {
  const TSize s = FrameSize(I);
  if (GrowUp) return TRect{0, 0, s.cx, s.cy};
  if (GrowLeft) return TRect{W - s.cx, H - s.cy, W, H};
  return TRect{0, H - s.cy, s.cx, H};
}

TPoint TMenuAnimationPlan::FrameOrigin(int I, const TPoint& AFinal) const {
  const TSize s = FrameSize(I);
  return TPoint{GrowLeft ? AFinal.x + W - s.cx : AFinal.x, GrowUp ? AFinal.y + H - s.cy : AFinal.y};
}

TMenuAnimationPlan PlanMenuAnimation(TdxBarMenuAnimations AKind, int AClientWidth, int AClientHeight,
                                     bool AGrowLeft, bool AGrowUp) {
  TMenuAnimationPlan p;
  p.Kind = AKind;
  p.W = std::max(0, AClientWidth);
  p.H = std::max(0, AClientHeight);
  p.GrowLeft = AGrowLeft;
  p.GrowUp = AGrowUp;
  if (AKind == maUnfold) {
    p.D = p.H - p.W;
    if (p.D <= 0) {
      p.First = TRect{0, 0, -p.D, 0};
      p.Distance = p.H;
    } else {
      p.First = TRect{0, 0, 0, p.D};
      p.Distance = p.W;
    }
    p.Step = 8;
  } else if (AKind == maSlide) {
    p.First = TRect{0, 0, p.W, 0};
    p.Distance = p.H;
    p.Step = 17;
  } else {
    p.Distance = 128;
    p.Step = 1;
  }
  return p;
}

// ---- The engine ---------------------------------------------------------------------------------------

TCustomdxBarControl* TBarWindowAnimation::Window() const {
  return FWindow ? static_cast<TCustomdxBarControl*>(FWindow->Target) : nullptr;
}

void TBarWindowAnimation::FreeImage() {
  if (FImage) {
    SelectObject(FImage, FOldBitmap);
    DeleteDC(FImage);
  }
  if (FBitmap) DeleteObject(FBitmap);
  FImage = nullptr;
  FBitmap = nullptr;
  FOldBitmap = nullptr;
}

void TBarWindowAnimation::Start(TCustomdxBarControl* AWindow, const TBarAnimationHooks& AHooks,
                                TdxBarMenuAnimations AKind, bool AGrowLeft, bool AGrowUp) {
  if (TCustomdxBarControl* running = Window()) Finish(running);
  ReleaseObjectLink(FWindow);
  FreeImage();
  FFrame = 0;
  if (!AWindow || !AWindow->HandleAllocated()) return;
  HWND h = AWindow->Handle();
  RECT wr, cr;
  GetWindowRect(h, &wr);
  GetClientRect(h, &cr);
  const TMenuAnimationPlan plan =
      PlanMenuAnimation(AKind, cr.right - cr.left, cr.bottom - cr.top, AGrowLeft, AGrowUp);
  if (plan.FrameCount() <= 0 || plan.W <= 0 || plan.H <= 0) {
    if (AHooks.SetAnimate) AHooks.SetAnimate(AWindow, false);
    return;
  }
  // The finished window, painted once into the image.
  HDC screen = GetDC(nullptr);
  FImage = CreateCompatibleDC(screen);
  FBitmap = CreateCompatibleBitmap(screen, plan.W, plan.H);
  ReleaseDC(nullptr, screen);
  FOldBitmap = SelectObject(FImage, FBitmap);
  if (AHooks.SetAnimate) AHooks.SetAnimate(AWindow, false);
  if (AHooks.PaintFinished) AHooks.PaintFinished(AWindow, FImage);
  if (AHooks.SetAnimate) AHooks.SetAnimate(AWindow, true);
  FHooks = AHooks;
  FPlan = plan;
  FFrame = 0;
  FFinal = TRect{int(wr.left), int(wr.top), int(wr.right), int(wr.bottom)};
  FFrameW = (wr.right - wr.left) - plan.W;
  FFrameH = (wr.bottom - wr.top) - plan.H;
  FWindow = CreateObjectLink(AWindow);
  if (!SetTimer(h, FTimerId, kMenuAnimationInterval, nullptr)) Finish(AWindow, false);
}

void TBarWindowAnimation::Tick(TCustomdxBarControl* AWindow) {
  if (!AWindow || Window() != AWindow) {
    if (AWindow && AWindow->HandleAllocated()) KillTimer(AWindow->Handle(), FTimerId);
    return;
  }
  // A window that closed meanwhile (its close-up may run messages before it goes) is never
  // shown again.
  if (FHooks.Shown && !FHooks.Shown(AWindow)) {
    Finish(AWindow, false);
    return;
  }
  const int frame = ++FFrame;
  if (frame > FPlan.FrameCount()) {
    Finish(AWindow);
    return;
  }
  const TSize size = FPlan.FrameSize(frame);
  const TPoint at = FPlan.FrameOrigin(frame, TPoint{FFinal.left, FFinal.top});
  HWND h = AWindow->Handle();
  SetWindowPos(h, nullptr, at.x, at.y, size.cx + FFrameW, size.cy + FFrameH,
               SWP_NOACTIVATE | SWP_NOZORDER | SWP_SHOWWINDOW);
  if (Window() != AWindow) return;
  // The whole shown part, every frame: the window keeps no pixels across a resize.
  HDC dc = GetDC(h);
  PaintFrame(AWindow, dc);
  ReleaseDC(h, dc);
  ValidateRect(h, nullptr);
  if (FHooks.AfterFrame) FHooks.AfterFrame(AWindow);
  if (frame >= FPlan.FrameCount()) Finish(AWindow);
}

void TBarWindowAnimation::Finish(TCustomdxBarControl* AWindow, bool AShow) {
  if (!AWindow || Window() != AWindow) return;
  const TRect final = FFinal;
  const TBarAnimationHooks hooks = FHooks;
  ReleaseObjectLink(FWindow);
  FreeImage();
  FFrame = 0;
  FHooks = TBarAnimationHooks{};
  if (hooks.SetAnimate) hooks.SetAnimate(AWindow, false);
  if (!AWindow->HandleAllocated()) return;
  HWND h = AWindow->Handle();
  KillTimer(h, FTimerId);
  // A window closing meanwhile stays hidden.
  if (!AShow || (hooks.Shown && !hooks.Shown(AWindow))) return;
  SetWindowPos(h, nullptr, final.left, final.top, final.right - final.left, final.bottom - final.top,
               SWP_NOACTIVATE | SWP_NOZORDER | SWP_SHOWWINDOW | SWP_FRAMECHANGED);
  InvalidateRect(h, nullptr, TRUE);
  UpdateWindow(h);
}

bool TBarWindowAnimation::PaintFrame(TCustomdxBarControl* AWindow, HDC DC) const {
  if (!AWindow || Window() != AWindow) return false;
  if (!FImage) return true;
  const TRect part = FFrame > 0 ? FPlan.ShownPart(FFrame) : FPlan.First;
  const int w = part.right - part.left, h = part.bottom - part.top;
  if (w > 0 && h > 0) BitBlt(DC, 0, 0, w, h, FImage, part.left, part.top, SRCCOPY);
  return true;
}

// ---- Menus ------------------------------------------------------------------------------------------------

namespace {

TBarWindowAnimation& MenuAnimation() {
  static TBarWindowAnimation engine(kMenuAnimationTimerId);
  return engine;
}

TdxBarSubMenuControl* AsMenu(TCustomdxBarControl* AWindow) { return static_cast<TdxBarSubMenuControl*>(AWindow); }

TBarAnimationHooks MenuHooks() {
  TBarAnimationHooks hooks;
  hooks.PaintFinished = [](TCustomdxBarControl* AWindow, HDC DC) { AsMenu(AWindow)->PaintInto(DC); };
  hooks.SetAnimate = [](TCustomdxBarControl* AWindow, bool AValue) { AsMenu(AWindow)->Animate = AValue; };
  hooks.Shown = [](const TCustomdxBarControl* AWindow) {
    const auto* menu = static_cast<const TdxBarSubMenuControl*>(AWindow);
    return menu->IsShown() && !menu->IsDestroying();
  };
  return hooks;
}

}  // namespace

TdxBarSubMenuControl* AnimatedMenu() { return AsMenu(MenuAnimation().Window()); }

int AnimationFrame() { return MenuAnimation().Frame(); }

void StartMenuAnimation(TdxBarSubMenuControl* AMenu, bool AGrowLeft, bool AGrowUp) {
  MenuAnimation().Start(AMenu, MenuHooks(), AMenu ? AMenu->AnimationKind() : maNone, AGrowLeft, AGrowUp);
}

void MenuAnimationTick(TdxBarSubMenuControl* AMenu) { MenuAnimation().Tick(AMenu); }

void FinishMenuAnimation(TdxBarSubMenuControl* AMenu, bool AShow) { MenuAnimation().Finish(AMenu, AShow); }

bool PaintAnimationFrame(TdxBarSubMenuControl* AMenu, HDC DC) { return MenuAnimation().PaintFrame(AMenu, DC); }

}  // namespace bx_ui_bars
