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

namespace {

// The one running animation.
struct TMenuAnimationState {
  TcxObjectLink* Menu = nullptr;
  TMenuAnimationPlan Plan;
  int Frame = 0;
  TRect Final{};          // the window's final rectangle (screen)
  int FrameW = 0, FrameH = 0;  // window size minus client size
  HDC Image = nullptr;
  HBITMAP Bitmap = nullptr;
  HGDIOBJ OldBitmap = nullptr;
};

TMenuAnimationState& Anim() {
  static TMenuAnimationState state;
  return state;
}

void FreeImage(TMenuAnimationState& S) {
  if (S.Image) {
    SelectObject(S.Image, S.OldBitmap);
    DeleteDC(S.Image);
  }
  if (S.Bitmap) DeleteObject(S.Bitmap);
  S.Image = nullptr;
  S.Bitmap = nullptr;
  S.OldBitmap = nullptr;
}

// Copies frame AFrame's part of the image into the client area from (0, 0).
void CopyFramePart(const TMenuAnimationState& S, HDC DC, int AFrame) {
  if (!S.Image) return;
  const TRect part = AFrame > 0 ? S.Plan.ShownPart(AFrame) : S.Plan.First;
  const int w = part.right - part.left, h = part.bottom - part.top;
  if (w > 0 && h > 0) BitBlt(DC, 0, 0, w, h, S.Image, part.left, part.top, SRCCOPY);
}

}  // namespace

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

TdxBarSubMenuControl* AnimatedMenu() {
  TMenuAnimationState& s = Anim();
  return s.Menu ? static_cast<TdxBarSubMenuControl*>(s.Menu->Target) : nullptr;
}

int AnimationFrame() { return AnimatedMenu() ? Anim().Frame : 0; }

void StartMenuAnimation(TdxBarSubMenuControl* AMenu, bool AGrowLeft, bool AGrowUp) {
  if (TdxBarSubMenuControl* running = AnimatedMenu()) FinishMenuAnimation(running);
  TMenuAnimationState& s = Anim();
  ReleaseObjectLink(s.Menu);
  FreeImage(s);
  if (!AMenu || !AMenu->HandleAllocated()) return;
  HWND h = AMenu->Handle();
  RECT wr, cr;
  GetWindowRect(h, &wr);
  GetClientRect(h, &cr);
  const TMenuAnimationPlan plan =
      PlanMenuAnimation(AMenu->AnimationKind(), cr.right - cr.left, cr.bottom - cr.top, AGrowLeft, AGrowUp);
  if (plan.FrameCount() <= 0 || plan.W <= 0 || plan.H <= 0) {
    AMenu->Animate = false;
    return;
  }
  // The finished menu, painted once into the image.
  HDC screen = GetDC(nullptr);
  s.Image = CreateCompatibleDC(screen);
  s.Bitmap = CreateCompatibleBitmap(screen, plan.W, plan.H);
  ReleaseDC(nullptr, screen);
  s.OldBitmap = SelectObject(s.Image, s.Bitmap);
  AMenu->Animate = false;
  AMenu->PaintInto(s.Image);
  AMenu->Animate = true;
  s.Plan = plan;
  s.Frame = 0;
  s.Final = TRect{int(wr.left), int(wr.top), int(wr.right), int(wr.bottom)};
  s.FrameW = (wr.right - wr.left) - plan.W;
  s.FrameH = (wr.bottom - wr.top) - plan.H;
  s.Menu = CreateObjectLink(AMenu);
  SetTimer(h, kMenuAnimationTimerId, kMenuAnimationInterval, nullptr);
}

void MenuAnimationTick(TdxBarSubMenuControl* AMenu) {
  TMenuAnimationState& s = Anim();
  if (!AMenu || AnimatedMenu() != AMenu) {
    if (AMenu && AMenu->HandleAllocated()) KillTimer(AMenu->Handle(), kMenuAnimationTimerId);
    return;
  }
  // A menu that closed meanwhile (its close-up may run messages before its window goes) is
  // never shown again.
  if (!AMenu->IsShown() || AMenu->IsDestroying()) {
    FinishMenuAnimation(AMenu, false);
    return;
  }
  const int frame = ++s.Frame;
  if (frame > s.Plan.FrameCount()) {
    FinishMenuAnimation(AMenu);
    return;
  }
  const TSize size = s.Plan.FrameSize(frame);
  const TPoint at = s.Plan.FrameOrigin(frame, TPoint{s.Final.left, s.Final.top});
  HWND h = AMenu->Handle();
  SetWindowPos(h, nullptr, at.x, at.y, size.cx + s.FrameW, size.cy + s.FrameH,
               SWP_NOACTIVATE | SWP_NOZORDER | SWP_SHOWWINDOW);
  if (AnimatedMenu() != AMenu) return;
  // The whole shown part, every frame: the window keeps no pixels across a resize.
  HDC dc = GetDC(h);
  CopyFramePart(s, dc, frame);
  ReleaseDC(h, dc);
  ValidateRect(h, nullptr);
  if (frame >= s.Plan.FrameCount()) FinishMenuAnimation(AMenu);
}

void FinishMenuAnimation(TdxBarSubMenuControl* AMenu, bool AShow) {
  if (!AMenu || AnimatedMenu() != AMenu) return;
  TMenuAnimationState& s = Anim();
  const TRect final = s.Final;
  ReleaseObjectLink(s.Menu);
  FreeImage(s);
  s.Frame = 0;
  AMenu->Animate = false;
  if (!AMenu->HandleAllocated()) return;
  HWND h = AMenu->Handle();
  KillTimer(h, kMenuAnimationTimerId);
  // A menu closing meanwhile stays hidden.
  if (!AShow || !AMenu->IsShown() || AMenu->IsDestroying()) return;
  SetWindowPos(h, nullptr, final.left, final.top, final.right - final.left, final.bottom - final.top,
               SWP_NOACTIVATE | SWP_NOZORDER | SWP_SHOWWINDOW | SWP_FRAMECHANGED);
  InvalidateRect(h, nullptr, TRUE);
  UpdateWindow(h);
}

bool PaintAnimationFrame(TdxBarSubMenuControl* AMenu, HDC DC) {
  if (!AMenu || AnimatedMenu() != AMenu) return false;
  CopyFramePart(Anim(), DC, Anim().Frame);
  return true;
}

}  // namespace bx_ui_bars
