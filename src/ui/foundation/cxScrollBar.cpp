#include "ui/foundation/cxScrollBar.h"

#include <algorithm>
#include <cstdint>

#include "platform/gdi/Blit.h"
#include "platform/rtl/Exceptions.h"
#include "ui/foundation/cxControls.h"
#include "ui/foundation/cxGraphics.h"
#include "ui/foundation/dxThemeConsts.h"
#include "ui/foundation/dxThemeManager.h"

namespace {

constexpr int kRepeatDelay = 400;
constexpr int kRepeatInterval = 60;
// How far the mouse may stray from the bar while dragging the thumb: along and across it.
constexpr int kTrackAlong = 34;
constexpr int kTrackAcross = 136;

// A * B / C rounded to the nearest, halves away from zero, in 64 bits (0 for C = 0).
int64_t MulDiv64(int64_t A, int64_t B, int64_t C) {
  if (C == 0) return 0;
  const int64_t N = A * B;
  const int64_t Q = ((N < 0 ? -N : N) * 2 + (C < 0 ? -C : C)) / (2 * (C < 0 ? -C : C));
  return (N < 0) != (C < 0) ? -Q : Q;
}

TcxScrollBarElement ElementOf(TcxScrollBarPartKind APart) {
  switch (APart) {
    case spkFirstArrow: return sbeLineUp;
    case spkSecondArrow: return sbeLineDown;
    case spkThumb: return sbeThumb;
    case spkPageBefore: return sbePageUp;
    case spkPageAfter: return sbePageDown;
    default: return sbeNone;
  }
}

TScrollCode CodeOf(TcxScrollBarPartKind APart) {
  switch (APart) {
    case spkFirstArrow: return scLineUp;
    case spkSecondArrow: return scLineDown;
    case spkPageBefore: return scPageUp;
    case spkPageAfter: return scPageDown;
    default: return scTrack;
  }
}

bool IsRepeatingPart(TcxScrollBarPartKind APart) { return APart != spkNone && APart != spkThumb; }

}  // namespace

void TcxScrollBar::PublishProperties(TPublisher<TcxScrollBar>& P) {
  P.Property("Kind", &TcxScrollBar::Kind, &TcxScrollBar::SetKind).Default(sbHorizontal);
  P.Property("LargeChange", &TcxScrollBar::LargeChange, &TcxScrollBar::SetLargeChange).Default(1);
  P.Property("LookAndFeel", &TcxScrollBar::LookAndFeel, &TcxScrollBar::SetLookAndFeel);
  P.Property("Max", &TcxScrollBar::Max, &TcxScrollBar::SetMax).Default(100);
  P.Property("Min", &TcxScrollBar::Min, &TcxScrollBar::SetMin).Default(0);
  P.Property("PageSize", &TcxScrollBar::PageSize, &TcxScrollBar::SetPageSize).Default(0);
  P.Property("Position", &TcxScrollBar::Position, &TcxScrollBar::SetPosition).Default(0);
  P.Property("SmallChange", &TcxScrollBar::SmallChange, &TcxScrollBar::SetSmallChange).Default(1);
  P.Property("UnlimitedTracking", &TcxScrollBar::UnlimitedTracking, &TcxScrollBar::SetUnlimitedTracking)
      .Default(false);
  P.Property("OnChange", [](const TcxScrollBar& B) { return B.OnChange; },
             [](TcxScrollBar& B, TNotifyEvent V) { B.OnChange = V; });
  P.Property("OnScroll", [](const TcxScrollBar& B) { return B.OnScroll; },
             [](TcxScrollBar& B, TScrollEvent V) { B.OnScroll = V; });
}

TcxScrollBar::TcxScrollBar(TComponent* AOwner)
    : TCustomControl(AOwner),
      FLookAndFeel(std::make_unique<TcxLookAndFeel>(this)),
      FBitmap(std::make_unique<TBitmap>()),
      FTimer(std::make_unique<TcxTimer>(nullptr)),
      FThemeNotificator(std::make_unique<TdxThemeChangedNotificator>()) {
  SetControlStyle({csCaptureMouse, csFramed, csOpaque});
  FBitmapCanvas = std::make_unique<TcxCanvas>(FBitmap->Canvas());
  FTimer->SetEnabled(false);
  FTimer->SetInterval(kRepeatDelay);
  FTimer->SetOnTimer(TNotifyEvent(this, &TcxScrollBar::TimerTick));
  FLookAndFeel->OnChanged = decltype(FLookAndFeel->OnChanged)(this, &TcxScrollBar::LookAndFeelChanged);
  FThemeNotificator->OnThemeChanged = Event<void()>(this, &TcxScrollBar::ThemeChanged);
  CalcMinThumbSize();
  SetBounds(0, 0, 121, GetSystemMetrics(SM_CYHSCROLL));
}

TcxScrollBar::~TcxScrollBar() {
  ClearObjectLinks(this);
  FTimer.reset();
  FThemeNotificator.reset();
  FLookAndFeel->OnChanged = decltype(FLookAndFeel->OnChanged)();
}

void TcxScrollBar::CreateParams(TCreateParams& Params) {
  TCustomControl::CreateParams(Params);
  // Quick clicks on an arrow are presses, not double clicks.
  Params.WindowClassStyle &= ~CS_DBLCLKS;
}

void TcxScrollBar::SetLookAndFeel(TcxLookAndFeel* Value) { FLookAndFeel->Assign(Value); }

TcxLookAndFeelPainterClass TcxScrollBar::Painter() const { return FLookAndFeel->GetPainterForThemeType(tokScrollBar); }

void TcxScrollBar::SetKind(TScrollBarKind Value) {
  if (Value == FKind) return;
  FKind = Value;
  if (ComponentState().Contains(csLoading)) CalcArrowRects();
  else SetBounds(Left(), Top(), Height(), Width());
  Invalidate();
}

void TcxScrollBar::SetBounds(int ALeft, int ATop, int AWidth, int AHeight) {
  TCustomControl::SetBounds(ALeft, ATop, AWidth, AHeight);
  if (Width() > 0 && Height() > 0) FBitmap->SetSize(Width(), Height());
  CalcArrowRects();
}

void TcxScrollBar::Loaded() {
  TCustomControl::Loaded();
  CalcArrowRects();
}

void TcxScrollBar::SetRangeAndPosition(int AMin, int AMax, int APosition, int APageSize, bool ARedraw) {
  // The page must fit the range: with a page up to Max - Min the thumb's travel divisor
  // (Max - Min - PageSize + 1) stays positive, whatever the sign of Min.
  if (AMax < AMin || APageSize < 0 || int64_t(APageSize) > int64_t(AMax) - int64_t(AMin))
    throw EInvalidOperation(TranslateResourceText("Scrollbar property out of range"));
  ARedraw = ARedraw && HandleAllocated();
  APosition = std::clamp(APosition, AMin, AMax);
  if (AMin == FMin && AMax == FMax && APageSize == FPageSize && APosition == FPosition) ARedraw = false;
  FMin = AMin;
  FMax = AMax;
  FPageSize = APageSize;
  if (APosition == FPosition) {
    CalcThumbRect();
    if (ARedraw) Repaint();
    return;
  }
  SetEnabled(true);
  FPosition = APosition;
  CalcThumbRect();
  if (ARedraw) Repaint();
  Change();
}

void TcxScrollBar::Change() {
  Perform(CM_CHANGED);
  OnChange(this);
}

void TcxScrollBar::Scroll(TScrollCode ScrollCode, int& ScrollPos) { OnScroll(this, ScrollCode, ScrollPos); }

void TcxScrollBar::ScrollByCode(TScrollCode ACode) {
  int64_t P = FPosition;
  switch (ACode) {
    case scLineUp: P -= FSmallChange; break;
    case scLineDown: P += FSmallChange; break;
    case scPageUp: P -= FLargeChange; break;
    case scPageDown: P += FLargeChange; break;
    case scTop: P = FMin; break;
    case scBottom: P = FMax; break;
    default: break;
  }
  int NewPos = int(std::clamp<int64_t>(P, FMin, FMax));
  TcxObjectLinkScope Link(this);
  Scroll(ACode, NewPos);
  if (!Link.Alive()) return;
  NewPos = std::clamp(NewPos, FMin, FMax);
  if (NewPos == FPosition) return;
  if (ACode == scTrack) {
    FPosition = NewPos;
    if (HandleAllocated()) Repaint();
  } else {
    SetRangeAndPosition(FMin, FMax, NewPos, FPageSize, true);
  }
}

// ---- Layout ---------------------------------------------------------------------------------------------

void TcxScrollBar::CalcArrowRects() {
  const int W = Width(), H = Height();
  if (IsHorizontal()) {
    const int L = std::min(GetSystemMetrics(SM_CYHSCROLL), W / 2);
    FFirstArrow = TRect{0, 0, L, H};
    FSecondArrow = TRect{W - L, 0, W, H};
  } else {
    const int L = std::min(GetSystemMetrics(SM_CXVSCROLL), H / 2);
    FFirstArrow = TRect{0, 0, W, L};
    FSecondArrow = TRect{0, H - L, W, H};
  }
  CalcThumbRect();
}

void TcxScrollBar::CalcThumbRect() {
  FThumb = cxEmptyRect;
  CalcPageRects();
  if (!Enabled()) return;
  const bool Horz = IsHorizontal();
  const int Start = Horz ? FFirstArrow.right : FFirstArrow.bottom;
  const int Track = (Horz ? FSecondArrow.left : FSecondArrow.top) - Start;
  int Length, Offset = 0;
  if (FPageSize != 0) {
    const int64_t Range = int64_t(FMax) - FMin + 1;
    Length = int(std::min<int64_t>(Track, MulDiv64(FPageSize, Track, Range)));
    if (Track < FMinThumbSize || FMax == FMin) return;
    Length = std::max(Length, FMinThumbSize);
    const int64_t D = int64_t(FMax) - FMin - FPageSize + 1;
    Offset = int(MulDiv64(Track - Length, std::min<int64_t>(int64_t(FPosition) - FMin, D), D));
  } else {
    Length = GetSystemMetrics(Horz ? SM_CXHTHUMB : SM_CYVTHUMB);
    if (Track < Length) return;
    if (Track - Length > 0 && FMax != FMin)
      Offset = int(MulDiv64(Track - Length, int64_t(FPosition) - FMin, int64_t(FMax) - FMin));
  }
  FThumb = Horz ? TRect{Start + Offset, 0, Start + Offset + Length, Height()}
                : TRect{0, Start + Offset, Width(), Start + Offset + Length};
  CalcPageRects();
}

void TcxScrollBar::CalcPageRects() {
  if (RectIsEmpty(FThumb)) {
    FPageBefore = FPageAfter = cxEmptyRect;
    return;
  }
  if (IsHorizontal()) {
    FPageBefore = TRect{FFirstArrow.right, 0, FThumb.left, Height()};
    FPageAfter = TRect{FThumb.right, 0, FSecondArrow.left, Height()};
  } else {
    FPageBefore = TRect{0, FFirstArrow.bottom, Width(), FThumb.top};
    FPageAfter = TRect{0, FThumb.bottom, Width(), FSecondArrow.top};
  }
}

void TcxScrollBar::CalcMinThumbSize() {
  FMinThumbSize = 8;
  if (Painter() != TcxWinXPLookAndFeelPainter::Instance()) return;
  HTHEME Theme = OpenCachedTheme(tokScrollBar);
  if (!Theme) return;
  const int Part = IsHorizontal() ? SBP_GRIPPERHORZ : SBP_GRIPPERVERT;
  SIZE Min{}, True{};
  if (GetThemePartSize(Theme, nullptr, Part, 1, nullptr, TS_MIN, Min) != S_OK) return;
  if (GetThemePartSize(Theme, nullptr, Part, 1, nullptr, TS_TRUE, True) != S_OK) {
    FMinThumbSize = IsHorizontal() ? Min.cx : Min.cy;
  } else {
    FMinThumbSize = IsHorizontal() ? std::max<int>(Min.cx, True.cx + 4) : std::max<int>(Min.cy, True.cy + 4);
  }
  if (FMinThumbSize < 8) FMinThumbSize = 8;
}

int TcxScrollBar::PositionFromThumb() const {
  const bool Horz = IsHorizontal();
  const int Start = Horz ? FFirstArrow.right : FFirstArrow.bottom;
  const int End = Horz ? FSecondArrow.left : FSecondArrow.top;
  const int Length = Horz ? RectWidth(FThumb) : RectHeight(FThumb);
  const int Free = End - Start - Length;
  // A thumb that fills the track has nowhere to go.
  if (Free <= 0) return FMin;
  int64_t Range = int64_t(FMax) - FMin;
  if (FPageSize > 0) Range -= FPageSize - 1;
  const int ThumbStart = Horz ? FThumb.left : FThumb.top;
  return int(std::clamp<int64_t>(FMin + MulDiv64(Range, ThumbStart - Start, Free), FMin, FMax));
}

TRect TcxScrollBar::PartRect(TcxScrollBarPartKind APart) const {
  switch (APart) {
    case spkFirstArrow: return FFirstArrow;
    case spkSecondArrow: return FSecondArrow;
    case spkThumb: return FThumb;
    case spkPageBefore: return FPageBefore;
    case spkPageAfter: return FPageAfter;
    default: return cxEmptyRect;
  }
}

TcxScrollBarPartKind TcxScrollBar::HitTest(const TPoint& P) const {
  if (!RectContainsPoint(TRect{0, 0, Width(), Height()}, P)) return spkNone;
  if (RectContainsPoint(FFirstArrow, P)) return spkFirstArrow;
  if (RectContainsPoint(FSecondArrow, P)) return spkSecondArrow;
  if (RectIsEmpty(FThumb)) return spkNone;
  if (RectContainsPoint(FThumb, P)) return spkThumb;
  if (RectContainsPoint(FPageBefore, P)) return spkPageBefore;
  if (RectContainsPoint(FPageAfter, P)) return spkPageAfter;
  return spkNone;
}

// ---- Mouse ---------------------------------------------------------------------------------------------------

void TcxScrollBar::DoScroll(TcxScrollBarPartKind APart) { ScrollByCode(CodeOf(APart)); }

void TcxScrollBar::MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y) {
  TcxObjectLinkScope Link(this);
  TCustomControl::MouseDown(Button, Shift, X, Y);
  if (!Link.Alive() || Button != mbLeft) return;
  const TcxScrollBarPartKind Part = HitTest(TPoint{X, Y});
  if (Part == spkNone) return;
  FPressedPart = FHotPart = Part;
  if (Part == spkThumb) {
    FTrack.Position = FPosition;
    FTrack.ThumbOrigin = TPoint{FThumb.left, FThumb.top};
    FTrack.PressPoint = TPoint{X, Y};
    ScrollByCode(scTrack);
  } else {
    DoScroll(Part);
    if (Link.Alive() && FPressedPart == Part) {
      FTimer->SetInterval(kRepeatDelay);
      FTimer->SetEnabled(true);
    }
  }
  if (Link.Alive()) Repaint();
}

void TcxScrollBar::TimerTick(TObject*) {
  if (!HandleAllocated() || GetCapture() != Handle() || !IsRepeatingPart(FPressedPart)) {
    EndPress();
    return;
  }
  if (FTimer->Interval() == Cardinal(kRepeatDelay)) FTimer->SetInterval(kRepeatInterval);
  const TcxScrollBarPartKind Part = FPressedPart;
  TcxObjectLinkScope Link(this);
  DoScroll(Part);
  if (!Link.Alive() || FPressedPart != Part) return;
  FTimer->SetEnabled(HitTest(ScreenToClient(GetMouseCursorPos())) == FPressedPart);
}

void TcxScrollBar::MouseMove(TShiftState Shift, int X, int Y) {
  TcxObjectLinkScope Link(this);
  TCustomControl::MouseMove(Shift, X, Y);
  if (!Link.Alive()) return;
  const TPoint P{X, Y};
  if (FPressedPart != spkThumb) {
    const TcxScrollBarPartKind Part = HitTest(P);
    if (FPressedPart != spkNone) FTimer->SetEnabled(Part == FPressedPart);
    if (Part != FHotPart) {
      FHotPart = Part;
      if (Painter()->ButtonsTrackHot()) Repaint();
    }
    return;
  }
  const bool Horz = IsHorizontal();
  const TRect Area = Horz ? InflateRectBy(TRect{0, 0, Width(), Height()}, kTrackAlong, kTrackAcross)
                          : InflateRectBy(TRect{0, 0, Width(), Height()}, kTrackAcross, kTrackAlong);
  if (FUnlimitedTracking || RectContainsPoint(Area, P)) {
    const int Start = Horz ? FFirstArrow.right : FFirstArrow.bottom;
    const int End = Horz ? FSecondArrow.left : FSecondArrow.top;
    const int Length = Horz ? RectWidth(FThumb) : RectHeight(FThumb);
    const int Origin = Horz ? FTrack.ThumbOrigin.x : FTrack.ThumbOrigin.y;
    int Offset = Horz ? X - FTrack.PressPoint.x : Y - FTrack.PressPoint.y;
    Offset = std::clamp(Offset, Start - Origin, End - Length - Origin);
    FThumb = Horz ? TRect{Origin + Offset, 0, Origin + Offset + Length, Height()}
                  : TRect{0, Origin + Offset, Width(), Origin + Offset + Length};
    CalcPageRects();
    Repaint();
    const int Pos = PositionFromThumb();
    if (Pos != FPosition) {
      FPosition = Pos;
      ScrollByCode(scTrack);
    }
  } else if (FTrack.Position != FPosition) {
    // Too far away: back to where the drag started.
    SetPosition(FTrack.Position);
    if (Link.Alive()) ScrollByCode(scTrack);
  }
}

void TcxScrollBar::MouseUp(TMouseButton Button, TShiftState Shift, int X, int Y) {
  TcxObjectLinkScope Link(this);
  EndPress();
  if (!Link.Alive()) return;
  FHotPart = HitTest(TPoint{X, Y});
  TCustomControl::MouseUp(Button, Shift, X, Y);
}

void TcxScrollBar::EndPress() {
  if (FPressedPart == spkNone) return;
  TcxObjectLinkScope Link(this);
  if (FPressedPart == spkThumb) {
    FPressedPart = spkNone;  // a handler that ends the press again finds nothing to do
    SetPosition(PositionFromThumb());
    if (Link.Alive()) ScrollByCode(scPosition);
  }
  if (!Link.Alive()) return;
  FTimer->SetEnabled(false);
  FPressedPart = FHotPart = spkNone;
  ScrollByCode(scEndScroll);
  if (!Link.Alive()) return;
  CalcThumbRect();
  Invalidate();
}

bool TcxScrollBar::InvalidatesOnHot() const {
  return Painter()->ButtonsTrackHot() || IsRepeatingPart(FPressedPart);
}

void TcxScrollBar::MouseEnter(TControl*) {
  if (InvalidatesOnHot()) Invalidate();
}

void TcxScrollBar::MouseLeave(TControl*) {
  if (FPressedPart != spkThumb) FHotPart = spkNone;
  if (InvalidatesOnHot()) Invalidate();
}

// ---- Painting --------------------------------------------------------------------------------------------------

TcxButtonState TcxScrollBar::PartState(TcxScrollBarPartKind APart) const {
  if (!Enabled()) return cxbsDisabled;
  if (APart == spkThumb && !Painter()->ButtonsTrackHot()) return cxbsNormal;
  if (FPressedPart != spkNone) return APart == FPressedPart && APart == FHotPart ? cxbsPressed : cxbsNormal;
  return APart == FHotPart && !ComponentState().Contains(csDesigning) ? cxbsHot : cxbsNormal;
}

void TcxScrollBar::DrawPart(TcxCanvas& ACanvas, TcxScrollBarPartKind APart, const TRect& R) {
  Painter()->DrawScrollBarElement(ACanvas, IsHorizontal(), R, ElementOf(APart), PartState(APart));
}

void TcxScrollBar::Paint() {
  if (Width() <= 0 || Height() <= 0) return;
  TcxCanvas& C = *FBitmapCanvas;
  if (RectIsEmpty(FThumb)) {
    Painter()->DrawScrollBarElement(C, IsHorizontal(), TRect{0, 0, Width(), Height()}, sbePageUp,
                                    Enabled() ? cxbsNormal : cxbsDisabled);
  } else {
    DrawPart(C, spkThumb, FThumb);
  }
  DrawPart(C, spkFirstArrow, FFirstArrow);
  DrawPart(C, spkSecondArrow, FSecondArrow);
  if (!RectIsEmpty(FPageBefore)) DrawPart(C, spkPageBefore, FPageBefore);
  if (!RectIsEmpty(FPageAfter)) DrawPart(C, spkPageAfter, FPageAfter);
  BitBlt(TCustomControl::Canvas()->Handle(), 0, 0, Width(), Height(), FBitmap->Canvas()->Handle(), 0, 0, SRCCOPY);
}

// ---- Messages ----------------------------------------------------------------------------------------------------

void TcxScrollBar::LookAndFeelChanged(TcxLookAndFeel*, TcxLookAndFeelValues) {
  CalcMinThumbSize();
  CalcArrowRects();
  Invalidate();
}

void TcxScrollBar::ThemeChanged() {
  CalcMinThumbSize();
  CalcArrowRects();
  FillScrollBarPageBitmaps();
  Invalidate();
  if (Parent()) Parent()->Realign();
}

void TcxScrollBar::Dispatch(TMessage& M) {
  switch (M.Msg) {
    case WM_ERASEBKGND: M.Result = 1; return;
    case WM_CANCELMODE:
      EndPress();
      TCustomControl::Dispatch(M);
      return;
    case CN_HSCROLL:
    case CN_VSCROLL: ScrollByCode(TScrollCode(LOWORD(M.WParam))); return;
    case CN_CTLCOLORSCROLLBAR:
      FillScrollBarPageBitmaps();
      TCustomControl::Dispatch(M);
      return;
    case CM_ENABLEDCHANGED:
      TCustomControl::Dispatch(M);
      CalcArrowRects();
      if (!Enabled()) EndPress();
      Invalidate();
      return;
    case CM_VISIBLECHANGED:
      if (!Visible()) EndPress();
      TCustomControl::Dispatch(M);
      return;
    case CM_SYSCOLORCHANGE:
      FillScrollBarPageBitmaps();
      TCustomControl::Dispatch(M);
      return;
    case CM_MOUSEENTER:
    case CM_MOUSELEAVE: {
      TcxObjectLinkScope Link(this);
      TCustomControl::Dispatch(M);
      if (!Link.Alive()) return;
      TControl* C = cxMouseMessageControl(M, this);
      if (M.Msg == CM_MOUSEENTER) MouseEnter(C);
      else MouseLeave(C);
      return;
    }
    default: break;
  }
  TCustomControl::Dispatch(M);
}
