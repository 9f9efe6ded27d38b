#include "ui/bars/dxBarShadow.h"

#include <cmath>
#include <utility>

#include "platform/gdi/Blit.h"
#include "platform/gdi/DC.h"
#include "platform/gdi/GdiScope.h"
#include "platform/gdi/Objects.h"
#include "platform/gdi/Primitives.h"
#include "platform/gdi/Rects.h"
#include "platform/gdi/Surface.h"
#include "platform/gdi/SysColors.h"
#include "ui/bars/dxBarControls.h"
#include "ui/bars/dxBarRoutines.h"
#include "ui/bars/dxBarUnit.h"

namespace {

bool ShadowRectEmpty(const TRect& R) { return R.right <= R.left || R.bottom <= R.top; }

}  // namespace

// ---- TdxBarShadowPart --------------------------------------------------------------------------

TdxBarShadowPart::TdxBarShadowPart(TdxBarShadow* AOwner, uint8_t ACorners, uint8_t AKind)
    : TCustomControl(nullptr), FOwner(AOwner), FCorners(ACorners), FKind(AKind) {
  SetVisible(false);
}

TdxBarShadowPart::~TdxBarShadowPart() { HidePart(); }

void TdxBarShadowPart::CreateParams(TCreateParams& Params) {
  TCustomControl::CreateParams(Params);
  Params.Style = WS_POPUP;
  Params.ExStyle = WS_EX_TOOLWINDOW;
  if (TdxBarShadow::Transparent()) Params.ExStyle |= WS_EX_LAYERED;
  Params.WindowClassStyle = 0;
  TCustomdxBarControl* owner = FOwner->Owner();
  HWND ownerWnd = owner && owner->HandleAllocated() ? owner->Handle() : nullptr;
  if (ownerWnd && (GetWindowLong(ownerWnd, GWL_EXSTYLE) & WS_EX_TOPMOST)) Params.ExStyle |= WS_EX_TOPMOST;
  Params.WndParent = ownerWnd;
}

bool TdxBarShadowPart::MayShow() const {
  const int s = TdxBarShadow::ShadowSize();
  const int w = FStripRect.right - FStripRect.left, h = FStripRect.bottom - FStripRect.top;
  if (w <= 0 || h <= 0) return false;
  return FCorners == 0 || (w >= s && h >= s);
}

void TdxBarShadowPart::SetStripRect(const TRect& R) {
  FStripRect = R;
  BuildImage();
  if (FOwner->Visible()) ShowPart();
}

void TdxBarShadowPart::BuildImage() {
  FImage.clear();
  if (!MayShow()) return;
  const int w = FStripRect.right - FStripRect.left, h = FStripRect.bottom - FStripRect.top;
  const int s = TdxBarShadow::ShadowSize();
  std::vector<uint8_t> alpha(size_t(w) * size_t(h));
  auto at = [&](int x, int y) -> uint8_t& { return alpha[size_t(y) * size_t(w) + size_t(x)]; };
  // Darkest next to the window's edge, lighter outwards: 60, 45, 30, 15 for four pixels.
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) at(x, y) = uint8_t(15 * (FKind == KindHorizontal ? h - y : w - x));
  // The last pixels towards a faded end are scaled by 1/(S+1) ... S/(S+1).
  auto fade = [&](uint8_t& a, int i) { a = uint8_t(std::lround(double(a) * (i + 1) / (s + 1))); };
  for (int i = 0; i < s; ++i)
    for (int j = 0; j < s; ++j) {
      if ((FCorners & FadeStart) && i < w && j < h) fade(at(i, j), i);
      if ((FCorners & FadeEnd) && w - 1 - i >= 0 && j < h) fade(at(w - 1 - i, j), i);
      if ((FCorners & FadeTop) && j < w && i < h) fade(at(j, i), i);
    }
  FImage.resize(alpha.size());
  for (size_t i = 0; i < alpha.size(); ++i) FImage[i] = uint32_t(alpha[i]) << 24;
}

int TdxBarShadowPart::AlphaAt(int X, int Y) const {
  const int w = FStripRect.right - FStripRect.left;
  if (FImage.empty() || X < 0 || Y < 0 || X >= w || size_t(Y) * size_t(w) + size_t(X) >= FImage.size()) return 0;
  return int(FImage[size_t(Y) * size_t(w) + size_t(X)] >> 24);
}

void TdxBarShadowPart::ShowPart() {
  if (!MayShow()) return;
  const int w = FStripRect.right - FStripRect.left, h = FStripRect.bottom - FStripRect.top;
  HandleNeeded();
  if (!HandleAllocated()) return;
  if (TdxBarShadow::Transparent()) {
    auto surface = std::make_unique<Surface>(w, h, 32);
    for (int y = 0; y < h; ++y) surface->WriteRow(y, 0, w, FImage.data() + size_t(y) * size_t(w));
    TGdiObject<HBITMAP> bitmap(CreateBitmapFromSurface(std::move(surface)));
    TOwnedDC source(CreateCompatibleDC(nullptr));
    TSelectObject selected(source.Get(), bitmap.Get());
    const POINT position{FStripRect.left, FStripRect.top}, origin{0, 0};
    const SIZE size{w, h};
    BLENDFUNCTION blend;
    blend.BlendOp = AC_SRC_OVER;
    blend.SourceConstantAlpha = 255;
    blend.AlphaFormat = AC_SRC_ALPHA;
    dxBarUser32().UpdateLayeredWindow(Handle(), nullptr, &position, &size, source.Get(), &origin, 0, &blend,
                                      ULW_ALPHA);
  } else {
    SetWindowPos(Handle(), nullptr, FStripRect.left, FStripRect.top, w, h, SWP_NOZORDER | SWP_NOACTIVATE);
  }
  TCustomdxBarControl* owner = FOwner->Owner();
  HWND after = owner && owner->HandleAllocated() ? owner->Handle() : nullptr;
  SetWindowPos(Handle(), after, 0, 0, 0, 0,
               SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE | SWP_SHOWWINDOW | (after ? 0 : SWP_NOZORDER));
}

void TdxBarShadowPart::HidePart() {
  if (!HandleAllocated()) return;
  ShowWindow(Handle(), SW_HIDE);
  DestroyHandle();
}

void TdxBarShadowPart::Paint() {
  // Only the solid strips paint; layered ones were given their content.
  RECT r;
  GetClientRect(Handle(), &r);
  FillRect(Canvas()->Handle(), &r, GetSysColorBrush(COLOR_BTNSHADOW));
}

void TdxBarShadowPart::Dispatch(TMessage& Message) {
  switch (Message.Msg) {
    case WM_NCHITTEST:
      Message.Result = HTTRANSPARENT;
      return;
    case WM_MOUSEACTIVATE:
      Message.Result = MA_NOACTIVATE;
      return;
    case WM_ERASEBKGND:
      Message.Result = 1;
      return;
  }
  TCustomControl::Dispatch(Message);
}

// ---- TdxBarShadow --------------------------------------------------------------------------------

TdxBarShadow::TdxBarShadow(TCustomdxBarControl* AOwner) : FOwner(AOwner) {}

TdxBarShadow::~TdxBarShadow() {
  for (auto& part : FParts) part.reset();
}

bool TdxBarShadow::Transparent() { return dxBarUser32().UpdateLayeredWindow && ScreenColorDepth() > 8; }

int TdxBarShadow::ShadowSize() { return Transparent() ? 4 : 2; }

int TdxBarShadow::PartCount() const {
  int n = 0;
  while (n < int(FParts.size()) && FParts[size_t(n)]) ++n;
  return n;
}

void TdxBarShadow::SetRects(const TRect& AParentRect, const TRect& AControlRect) {
  FParentRect = AParentRect;
  FControlRect = AControlRect;
  Refresh();
}

void TdxBarShadow::AddPart(const TRect& R, uint8_t ACorners, uint8_t AKind) {
  if (ShadowRectEmpty(R)) return;
  const int n = PartCount();
  if (n >= int(FParts.size())) return;
  FParts[size_t(n)] = std::make_unique<TdxBarShadowPart>(this, ACorners, AKind);
  FParts[size_t(n)]->SetStripRect(R);
}

void TdxBarShadow::Refresh() {
  for (auto& part : FParts) part.reset();
  constexpr uint8_t H = TdxBarShadowPart::KindHorizontal, V = TdxBarShadowPart::KindVertical;
  constexpr uint8_t L = TdxBarShadowPart::FadeStart, R = TdxBarShadowPart::FadeEnd, T = TdxBarShadowPart::FadeTop;
  const int s = ShadowSize();
  const bool parentEmpty = ShadowRectEmpty(FParentRect);
  FHorizontal =
      parentEmpty || FParentRect.bottom == FControlRect.top || FParentRect.top == FControlRect.bottom;
  // R1 is the upper (stacked) or left (side by side) rectangle, R2 the other one.
  TRect r1 = FParentRect, r2 = FControlRect;
  if ((FHorizontal && !parentEmpty && FParentRect.top == FControlRect.bottom) ||
      (!FHorizontal && FParentRect.left == FControlRect.right))
    std::swap(r1, r2);
  const bool r1Empty = ShadowRectEmpty(r1);
  if (ShadowRectEmpty(r2)) return;
  if (FHorizontal) {
    if (!r1Empty) AddPart(TRect{r1.right, r1.top + s, r1.right + s, r1.bottom}, T, V);
    AddPart(TRect{r2.left + s, r2.bottom, r2.right + s, r2.bottom + s}, L | R, H);
    if (!r1Empty) {
      if (r1.left + s < r2.left) AddPart(TRect{r1.left + s, r1.bottom, r2.left, r1.bottom + s}, L, H);
      if (r2.right < r1.right) AddPart(TRect{r2.right, r1.bottom, r1.right + s, r1.bottom + s}, R, H);
    }
    if (r1Empty || r1.right < r2.right) AddPart(TRect{r2.right, r2.top + s, r2.right + s, r2.bottom}, T, V);
    else AddPart(TRect{r2.right, r2.top, r2.right + s, r2.bottom}, 0, V);
  } else {
    AddPart(TRect{r2.right, r2.top + s, r2.right + s, r2.bottom}, T, V);
    if (r1.top + s < r2.top) AddPart(TRect{r1.right, r1.top + s, r1.right + s, r2.top}, T, V);
    if (r2.bottom < r1.bottom) {
      AddPart(TRect{r1.left + s, r1.bottom, r1.right + s, r1.bottom + s}, L | R, H);
      AddPart(TRect{r1.right, r2.bottom, r1.right + s, r1.bottom}, 0, V);
    } else {
      AddPart(TRect{r1.left + s, r1.bottom, r1.right, r1.bottom + s}, L, H);
    }
    if (r1.bottom < r2.bottom) AddPart(TRect{r2.left + s, r2.bottom, r2.right + s, r2.bottom + s}, L | R, H);
    else AddPart(TRect{r2.left, r2.bottom, r2.right + s, r2.bottom + s}, R, H);
  }
}

void TdxBarShadow::SetVisible(bool Value) {
  if (FVisible == Value) return;
  FVisible = Value;
  for (auto& part : FParts)
    if (part) {
      if (Value) part->ShowPart();
      else part->HidePart();
    }
}
