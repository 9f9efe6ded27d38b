// The scroll bar control.

#include <algorithm>

#include "platform/controls/NativeControls.h"
#include "platform/rtl/Exceptions.h"
#include "platform/vcl/ControlsInternal.h"
#include "platform/vcl/StdCtrls.h"

using namespace bx_vcl;

void TScrollBar::PublishProperties(TPublisher<TScrollBar>& P) {
  P.Property("Kind", &TScrollBar::Kind, &TScrollBar::SetKind).Default(sbHorizontal);
  P.Property("Min", &TScrollBar::Min, &TScrollBar::SetMin).Default(0);
  P.Property("Max", &TScrollBar::Max, &TScrollBar::SetMax).Default(100);
  P.Property("PageSize", &TScrollBar::PageSize, &TScrollBar::SetPageSize).Default(0);
  P.Property("Position", &TScrollBar::Position, &TScrollBar::SetPosition).Default(0);
  P.Property("SmallChange", &TScrollBar::SmallChange, &TScrollBar::SetSmallChange).Default(1);
  P.Property("LargeChange", &TScrollBar::LargeChange, &TScrollBar::SetLargeChange).Default(1);
  P.Property("OnChange", [](const TScrollBar& s) { return s.OnChange; }, [](TScrollBar& s, TNotifyEvent v) { s.OnChange = v; });
  P.Property("OnScroll", [](const TScrollBar& s) { return s.OnScroll; }, [](TScrollBar& s, TScrollEvent v) { s.OnScroll = v; });
}

TScrollBar::TScrollBar(TComponent* AOwner) : TWinControl(AOwner) {
  FControlStyle = TControlStyle{csFramed, csDoubleClicks, csOpaque};
  FWidth = 121;
  FHeight = GetSystemMetrics(SM_CYHSCROLL) > 0 ? GetSystemMetrics(SM_CYHSCROLL) : 17;
  FTabStop = true;
}

void TScrollBar::CreateParams(TCreateParams& P) {
  TWinControl::CreateParams(P);
  CreateSubClass(P, WC_SCROLLBAR);
  P.Style |= FKind == sbVertical ? SBS_VERT : SBS_HORZ;
}

void TScrollBar::CreateWnd() {
  TWinControl::CreateWnd();
  UpdateNative();
}

int TScrollBar::LastPosition() const { return std::max(FMin, FMax - std::max(FPageSize - 1, 0)); }

void TScrollBar::UpdateNative() {
  if (!FHandle) return;
  SCROLLINFO si;
  si.fMask = SIF_ALL;
  si.nMin = FMin;
  si.nMax = FMax;
  si.nPage = UINT(std::max(0, FPageSize));
  si.nPos = FPosition;
  SendMessage(FHandle, SBM_SETSCROLLINFO, TRUE, reinterpret_cast<LPARAM>(&si));
}

void TScrollBar::SetKind(TScrollBarKind Value) {
  if (Value == FKind) return;
  FKind = Value;
  // A new orientation swaps the sides (not while a form is read).
  if (!ComponentState().Contains(csLoading)) SetBounds(FLeft, FTop, FHeight, FWidth);
  RecreateWnd();
}

void TScrollBar::SetParams(int APosition, int AMin, int AMax) {
  if (AMax < AMin) throw EInvalidOperation("Scroll bar property out of range");
  if (FPageSize > AMax - AMin + 1) throw EInvalidOperation("Scroll bar property out of range");
  FMin = AMin;
  FMax = AMax;
  APosition = std::clamp(APosition, FMin, LastPosition());
  const bool changed = APosition != FPosition;
  FPosition = APosition;
  UpdateNative();
  if (changed) Change();
}

void TScrollBar::SetPageSize(int Value) {
  if (Value == FPageSize) return;
  if (Value < 0 || Value > FMax - FMin + 1) throw EInvalidOperation("Scroll bar property out of range");
  FPageSize = Value;
  SetParams(FPosition, FMin, FMax);
  UpdateNative();
}

void TScrollBar::Change() { OnChange(this); }

void TScrollBar::Scroll(TScrollCode ScrollCode, int& ScrollPos) { OnScroll(this, ScrollCode, ScrollPos); }

void TScrollBar::DoScroll(TMessage& M) {
  TScrollCode code = scEndScroll;
  int pos = FPosition;
  switch (int(LOWORD(M.WParam))) {
    case SB_LINEUP: code = scLineUp; pos -= FSmallChange; break;
    case SB_LINEDOWN: code = scLineDown; pos += FSmallChange; break;
    case SB_PAGEUP: code = scPageUp; pos -= FLargeChange; break;
    case SB_PAGEDOWN: code = scPageDown; pos += FLargeChange; break;
    case SB_THUMBPOSITION:
    case SB_THUMBTRACK: {
      code = LOWORD(M.WParam) == SB_THUMBTRACK ? scTrack : scPosition;
      // The 32-bit track position (the message carries only 16 bits).
      SCROLLINFO si;
      si.fMask = SIF_TRACKPOS;
      if (FHandle && SendMessage(FHandle, SBM_GETSCROLLINFO, 0, reinterpret_cast<LPARAM>(&si)))
        pos = si.nTrackPos;
      else
        pos = int(HIWORD(M.WParam));
      break;
    }
    case SB_TOP: code = scTop; pos = FMin; break;
    case SB_BOTTOM: code = scBottom; pos = LastPosition(); break;
    case SB_ENDSCROLL: code = scEndScroll; break;
    default: return;
  }
  pos = std::clamp(pos, FMin, LastPosition());
  Scroll(code, pos);
  SetPosition(pos);
}

void TScrollBar::Dispatch(TMessage& M) {
  switch (M.Msg) {
    case CN_HSCROLL:
    case CN_VSCROLL:
      DoScroll(M);
      M.Result = 0;
      return;
    case WM_PAINT:
      if (!M.WParam) {
        DefaultHandler(M);
        return;
      }
      break;
    case WM_ERASEBKGND: DefaultHandler(M); return;
    case WM_GETDLGCODE: M.Result = NativeDlgCode(*this, WC_SCROLLBAR, M); return;
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK:
    case WM_LBUTTONUP:
    case WM_MOUSEMOVE:
      // The native control tracks the mouse; the class library's mouse events follow.
      NativeMouseFirst(*this, M);
      return;
    default: break;
  }
  TWinControl::Dispatch(M);
}
