// The scroll bars and size grip of TcxControl: their descriptions, the layout loop that runs
// until the visibility of the two bars is stable, wheel and panning steps; middle-button panning.

#include <algorithm>
#include <cstdlib>

#include "ui/foundation/cxControls.h"

#include "platform/controls/NativeControls.h"
#include "platform/gdi/Blit.h"
#include "platform/gdi/Surface.h"
#include "platform/gdi/GdiScope.h"
#include "platform/gdi/Regions.h"
#include "platform/gdi/Resources.h"
#include "platform/gdi/SysColors.h"

// ---- TcxControlScrollBar / TcxSizeGrip ----------------------------------------------------------------------------

TcxControlScrollBar::TcxControlScrollBar(TComponent* AOwner) : TcxScrollBar(AOwner) {
  SetColor(clBtnFace);
  TControlStyle S = ControlStyle();
  S.Exclude(csFramed);
  S.Include(csNoDesignVisible);
  SetControlStyle(S);
  SetTabStop(false);
  SetVisible(false);
}

void TcxControlScrollBar::ApplyData() {
  if (FData.Visible) {
    SetRangeAndPosition(FData.Min, FData.Max, FData.Position, FData.PageSize, true);
    SetSmallChange(FData.SmallChange);
    SetLargeChange(FData.LargeChange);
  }
  SetEnabled(FData.Enabled);
  SetVisible(FData.Visible);
}

void TcxControlScrollBar::Dispatch(TMessage& M) {
  if (M.Msg == WM_LBUTTONDOWN || M.Msg == WM_LBUTTONDBLCLK) {
    // A press on a bar focuses the control first when it wants that.
    TcxObjectLinkScope Link(this);
    if (auto* Control = dynamic_cast<TcxControl*>(Parent())) {
      if (Control->FocusWhenChildIsClicked(this)) Control->SetFocus();
    } else if (Parent() && Parent()->CanFocus()) {
      Parent()->SetFocus();
    }
    if (!Link.Alive()) return;
  } else if (M.Msg == CM_DESIGNHITTEST) {
    M.Result = 1;
    return;
  }
  TcxScrollBar::Dispatch(M);
}

TcxSizeGrip::TcxSizeGrip(TComponent* AOwner) : TCustomControl(AOwner) {
  SetColor(clBtnFace);
  TControlStyle S = ControlStyle();
  S.Include(csNoDesignVisible);
  SetControlStyle(S);
  SetVisible(false);
}

void TcxSizeGrip::Paint() {
  Canvas()->Brush()->SetColor(Color());
  Canvas()->FillRect(ClientRect());
}

// ---- Creating and attaching ------------------------------------------------------------------------------------

void TcxControl::CreateScrollBars() {
  if (FHScrollBar || !HasScrollBars() || IsDestroying()) return;
  FHScrollBar = new TcxControlScrollBar(nullptr);
  FHScrollBar->SetKind(sbHorizontal);
  FVScrollBar = new TcxControlScrollBar(nullptr);
  FVScrollBar->SetKind(sbVertical);
  for (TcxControlScrollBar* Bar : {FHScrollBar, FVScrollBar}) {
    Bar->LookAndFeel()->SetMasterLookAndFeel(FLookAndFeel.get());
    Bar->OnScroll = TScrollEvent(this, &TcxControl::ScrollBarScroll);
  }
  FSizeGrip = new TcxSizeGrip(nullptr);
  cxSettingsController()->AddControl(this);
}

void TcxControl::DestroyScrollBars() {
  if (!FHScrollBar) return;
  cxSettingsController()->RemoveControl(this);
  delete FSizeGrip;
  FSizeGrip = nullptr;
  delete FVScrollBar;
  FVScrollBar = nullptr;
  delete FHScrollBar;
  FHScrollBar = nullptr;
}

void TcxControl::AttachScrollBarControls() {
  if (!HasScrollBars()) return;
  CreateScrollBars();
  FHScrollBar->SetParent(this);
  FVScrollBar->SetParent(this);
  FSizeGrip->SetParent(this);
}

bool TcxControl::IsScrollBarPart(TControl* AControl) const {
  return AControl && (AControl == FHScrollBar || AControl == FVScrollBar || AControl == FSizeGrip);
}

void TcxControl::BringInternalControlsToFront() {
  if (FHScrollBar) FHScrollBar->BringToFront();
  if (FVScrollBar) FVScrollBar->BringToFront();
  if (FSizeGrip) FSizeGrip->BringToFront();
}

void TcxControl::ScrollBarScroll(TObject* Sender, TScrollCode ScrollCode, int& ScrollPos) {
  HandleScroll(static_cast<TcxScrollBar*>(Sender)->Kind(), ScrollCode, ScrollPos);
}

// ---- Descriptions ---------------------------------------------------------------------------------------------------

bool TcxControl::IsHScrollBarVisible() const {
  if (!FHScrollBar) return false;
  return FCalculatingScrollBars ? FHScrollBar->Data().Visible : FHScrollBar->Visible();
}

bool TcxControl::IsVScrollBarVisible() const {
  if (!FVScrollBar) return false;
  return FCalculatingScrollBars ? FVScrollBar->Data().Visible : FVScrollBar->Visible();
}

void TcxControl::SetScrollBarInfo(TScrollBarKind AKind, int AMin, int AMax, int AStep, int APage, int APos,
                                  bool AAllowShow, bool AAllowHide) {
  CreateScrollBars();
  if (!FHScrollBar) return;
  // A page computed from a client smaller than the borders (a control not sized yet) is empty.
  APage = std::max(APage, 0);
  TcxScrollBarData& D = (AKind == sbHorizontal ? FHScrollBar : FVScrollBar)->Data();
  const bool Permitted = FScrollBars == ssBoth || (AKind == sbHorizontal ? FScrollBars == ssHorizontal
                                                                         : FScrollBars == ssVertical);
  D.AllowShow = AAllowShow && Permitted;
  D.AllowHide = AAllowHide;
  if (!D.AllowShow) {
    D.Visible = false;
    return;
  }
  if (AMin > AMax || int64_t(APage) >= int64_t(AMax) - AMin + 1 || APos < AMin) {
    // Nothing to scroll: hidden, or shown but disabled with the range it had.
    if (D.AllowHide) {
      D.Visible = false;
    } else {
      D.Visible = true;
      D.Enabled = false;
    }
    return;
  }
  D.Min = AMin;
  D.Max = AMax;
  D.PageSize = APage;
  D.Position = APos;
  D.SmallChange = TScrollBarInc(AStep);
  D.LargeChange = TScrollBarInc(APage);
  D.Enabled = true;
  D.Visible = true;
}

void TcxControl::CheckCornerRule() {
  TcxScrollBarData& H = FHScrollBar->Data();
  TcxScrollBarData& V = FVScrollBar->Data();
  if (!(H.Visible && H.Enabled && H.AllowHide && V.Visible && V.Enabled && V.AllowHide)) return;
  // Each bar is needed only because the other takes room: both go.
  const bool HMarked = IsPixelScrollBar(sbHorizontal) &&
                       int64_t(FVScrollBar->Width()) + H.PageSize >= int64_t(H.Max) - H.Min + 1;
  const bool VMarked = IsPixelScrollBar(sbVertical) &&
                       int64_t(FHScrollBar->Height()) + V.PageSize >= int64_t(V.Max) - V.Min + 1;
  if (!HMarked || !VMarked) return;
  const TcxScrollBarData HD = H, VD = V;
  SetScrollBarInfo(sbHorizontal, HD.Min, HD.Max, HD.SmallChange, HD.PageSize + FVScrollBar->Width(), HD.Position,
                   HD.AllowShow, HD.AllowHide);
  SetScrollBarInfo(sbVertical, VD.Min, VD.Max, VD.SmallChange, VD.PageSize + FHScrollBar->Height(), VD.Position,
                   VD.AllowShow, VD.AllowHide);
}

void TcxControl::DescribeScrollBars() {
  if (FCalculatingScrollBars) return;
  FCalculatingScrollBars = true;
  // A descendant's answer may free the control: nothing of it is read after that.
  TcxObjectLinkScope Link(this);
  try {
    FHScrollBar->Data().Visible = false;
    FVScrollBar->Data().Visible = false;
    // Until a pass leaves both visibilities as they were. A descendant whose answers keep
    // cycling would never get there: when a pair of visibilities comes back, the bars that
    // changed within the cycle are shown disabled (the range they had stays), as the settled
    // rule of RecalcScrollBars does.
    std::vector<std::pair<bool, bool>> Seen;
    for (;;) {
      const bool H = IsHScrollBarVisible(), V = IsVScrollBarVisible();
      Seen.push_back({H, V});
      CalcScrollBarsInfo();
      if (!Link.Alive()) return;  // the control went away
      const std::pair<bool, bool> Now{IsHScrollBarVisible(), IsVScrollBarVisible()};
      if (Now.first == H && Now.second == V) break;
      auto Again = std::find(Seen.begin(), Seen.end(), Now);
      if (Again != Seen.end()) {
        bool HChanges = false, VChanges = false;
        for (auto It = Again; It != Seen.end(); ++It) {
          HChanges |= It->first != Now.first;
          VChanges |= It->second != Now.second;
        }
        for (auto [Changes, Bar] : {std::pair{HChanges, FHScrollBar}, std::pair{VChanges, FVScrollBar}})
          if (Changes) {
            Bar->Data().Visible = true;
            Bar->Data().Enabled = false;
          }
        break;
      }
    }
    if (FHScrollBar) CheckCornerRule();
  } catch (...) {
    if (Link.Alive()) FCalculatingScrollBars = false;
    throw;
  }
  if (Link.Alive()) FCalculatingScrollBars = false;
}

void TcxControl::RecalcScrollBars() {
  if (!HasScrollBars() || IsDestroying()) return;
  CreateScrollBars();
  if (!FHScrollBar) return;
  const bool Outermost = !FScrollBarsUpdating;
  if (Outermost) {
    FOuterHVisible = FHScrollBar->Visible();
    FOuterVVisible = FVScrollBar->Visible();
  }
  const bool WasUpdating = FScrollBarsUpdating;
  FScrollBarsUpdating = true;
  TcxObjectLinkScope Link(this);
  auto Leave = [&] {
    if (!Link.Alive()) return;
    if (Outermost) FScrollBarsSettled = false;
    FScrollBarsUpdating = WasUpdating;
  };
  try {
    const bool HVisible = FHScrollBar->Visible(), VVisible = FVScrollBar->Visible();
    if (!FScrollBarsSettled) {
      DescribeScrollBars();
      if (!Link.Alive() || !FHScrollBar) return;
      FScrollBarsSettled = !Outermost && FHScrollBar->Data().Visible == FOuterHVisible &&
                           FVScrollBar->Data().Visible == FOuterVVisible;
      if (FScrollBarsSettled) {
        // Flipping back and forth: the bar that changed stays, disabled.
        if (FHScrollBar->Visible() != FOuterHVisible) {
          FHScrollBar->SetEnabled(false);
          FHScrollBar->SetVisible(true);
        }
        if (FVScrollBar->Visible() != FOuterVVisible) {
          FVScrollBar->SetEnabled(false);
          FVScrollBar->SetVisible(true);
        }
      } else {
        FHScrollBar->ApplyData();
        FVScrollBar->ApplyData();
      }
    }
    if (!Link.Alive()) return;
    if (FHScrollBar->Visible() != HVisible || FVScrollBar->Visible() != VVisible) {
      HandleBoundsChange();
    } else {
      FSizeGrip->SetVisible(FHScrollBar->Visible() && FVScrollBar->Visible());
      SetInternalControlsBounds();
      if (InternalControlsOnTop()) BringInternalControlsToFront();
    }
  } catch (...) {
    Leave();
    throw;
  }
  Leave();
}

TRect TcxControl::GetHScrollBarBounds() {
  TRect R = GetClientBounds();
  R.top = R.bottom;
  R.bottom = R.top + FHScrollBar->Height();
  return R;
}

TRect TcxControl::GetVScrollBarBounds() {
  TRect R = GetClientBounds();
  R.left = R.right;
  R.right = R.left + FVScrollBar->Width();
  return R;
}

TRect TcxControl::GetSizeGripBounds() {
  const TRect H = GetHScrollBarBounds(), V = GetVScrollBarBounds();
  return TRect{V.left, H.top, V.right, H.bottom};
}

void TcxControl::SetInternalControlsBounds() {
  if (!FHScrollBar) return;
  if (FHScrollBar->Visible()) FHScrollBar->SetBoundsRect(GetHScrollBarBounds());
  if (FVScrollBar->Visible()) FVScrollBar->SetBoundsRect(GetVScrollBarBounds());
  if (FSizeGrip->Visible()) FSizeGrip->SetBoundsRect(GetSizeGripBounds());
}

void TcxControl::NCSizeChanged() {
  if (!HasScrollBars()) return;
  CreateScrollBars();
  if (!FHScrollBar) return;
  const TSize S = GetSystemScrollBarSize();
  if (FHScrollBar->Height() == S.cy && FVScrollBar->Width() == S.cx) return;
  FHScrollBar->SetHeight(S.cy);
  FVScrollBar->SetWidth(S.cx);
  HandleBoundsChange();
}

void TcxControl::ScrollStep(int ADirection) {
  if (ADirection < 1 || ADirection > 4 || !HasScrollBars()) return;
  CreateScrollBars();
  if (!FHScrollBar) return;
  TcxControlScrollBar* Bar = ADirection <= 2 ? FHScrollBar : FVScrollBar;
  const TScrollCode Code = ADirection % 2 ? scLineUp : scLineDown;
  int Position = Bar->Position();
  HandleScroll(Bar->Kind(), Code, Position);
}

// ---- Middle-button panning ---------------------------------------------------------------------------------------

namespace {

constexpr UINT kPanningTick = 20;

// The anchor picture under the cursor: a top-most elliptic window owned by the control.
class TPanningAnchor {
public:
  TPanningAnchor(HWND AOwner, const TPoint& AAnchor, bool AHorz, bool AVert) {
    const char* Name = AHorz && AVert ? "CX_FULLSCROLLBITMAP" : AHorz ? "CX_HORSCROLLBITMAP" : "CX_VERSCROLLBITMAP";
    FBitmap.Reset(LoadBitmap(Name));
    BITMAP bm{};
    if (FBitmap) GetObject(FBitmap, sizeof bm, &bm);
    Width = bm.bmWidth;
    const int H = bm.bmHeight;
    InitNativeControls();
    Window = CreateWindowEx(WS_EX_TOPMOST, "STATIC", "", WS_POPUP, AAnchor.x - Width / 2, AAnchor.y - H / 2, Width, H,
                            AOwner, nullptr, nullptr, nullptr);
    if (!Window) return;
    SetWindowRgn(Window, CreateEllipticRgn(0, 0, Width + 1, H + 1), FALSE);
    SetWindowPos(Window, nullptr, 0, 0, 0, 0,
                 SWP_NOSIZE | SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE | SWP_SHOWWINDOW);
    Paint(H);
  }
  ~TPanningAnchor() {
    if (Window && IsWindow(Window)) DestroyWindow(Window);
  }
  void Paint(int H) {
    HDC DC = GetDC(Window);
    if (!DC) return;
    {
      TOwnedDC Source(CreateCompatibleDC(DC));
      TSelectObject Selected(Source, FBitmap);
      BitBlt(DC, 0, 0, Width, H, Source, 0, 0, SRCCOPY);
      TGdiObject<HRGN> Frame(CreateEllipticRgn(0, 0, Width + 1, H + 1));
      FrameRgn(DC, Frame, GetSysColorBrush(COLOR_WINDOWTEXT), 1, 1);
    }
    ReleaseDC(Window, DC);
  }
  HWND Window = nullptr;
  int Width = 0;

private:
  TGdiObject<HBITMAP> FBitmap;
};

struct TPanning {
  TPoint Anchor{};
  int W = 0;
  bool Horz = false, Vert = false;
  int Direction = 0, Speed = 0;
  bool Moved = false;

  // Direction and speed for the screen point P.
  void Update(const TPoint& P) {
    TRect Zone{Anchor.x - W / 2, Anchor.y - W / 2, Anchor.x - W / 2 + W, Anchor.y - W / 2 + W};
    if (!Horz) Zone.left = 0, Zone.right = GetSystemMetrics(SM_CXSCREEN);
    if (!Vert) Zone.top = 0, Zone.bottom = GetSystemMetrics(SM_CYSCREEN);
    if (RectContainsPoint(Zone, P)) {
      Direction = Speed = 0;
      return;
    }
    Moved = true;
    const int DY = std::abs(P.y - Anchor.y), DX = std::abs(P.x - Anchor.x);
    int Distance;
    if (!Horz || (Vert && DY >= DX)) {
      Direction = P.y < Anchor.y ? 3 : 4;
      Distance = DY;
    } else {
      Direction = P.x < Anchor.x ? 1 : 2;
      Distance = DX;
    }
    Speed = std::min(12, (Distance - W / 2) / 5 + 1);
  }
  TCursor Cursor() const {
    switch (Direction) {
      case 1: return crLeftScroll;
      case 2: return crRightScroll;
      case 3: return crUpScroll;
      case 4: return crDownScroll;
      default: return Horz && Vert ? crFullScroll : Horz ? crHorScroll : crVerScroll;
    }
  }
};

}  // namespace

bool TcxControl::DoPanning() {
  const bool Horz = IsHScrollBarVisible(), Vert = IsVScrollBarVisible();
  if ((!Horz && !Vert) || !HandleAllocated()) return false;
  TcxObjectLinkScope Link(this);
  const HWND Wnd = Handle();
  TPanning Pan;
  Pan.Anchor = GetMouseCursorPos();
  Pan.Horz = Horz;
  Pan.Vert = Vert;
  FPanning = true;
  TPanningAnchor AnchorWindow(Wnd, Pan.Anchor, Horz, Vert);
  Pan.W = AnchorWindow.Width;
  auto ShowCursor = [&] { ::SetCursor(Screen().Cursors(Pan.Cursor())); };
  ShowCursor();
  Pan.Speed = 1;
  int Counter = 0;
  TPoint Last = Pan.Anchor;
  const UINT_PTR Timer = SetTimer(nullptr, 0, kPanningTick, nullptr);
  SetCapture(Wnd);
  auto Cleanup = [&] {
    if (IsWindow(Wnd) && GetCapture() == Wnd) ReleaseCapture();
    KillTimer(nullptr, Timer);
    if (Link.Alive()) FPanning = false;
  };
  try {
    while (Link.Alive() && GetCapture() == Wnd) {
      MSG Msg;
      const BOOL R = GetMessage(&Msg, nullptr, 0, 0);
      if (R == -1) break;
      if (R == 0) {
        PostQuitMessage(int(Msg.wParam));
        break;
      }
      if (Msg.message == WM_PAINT && Msg.hwnd == AnchorWindow.Window) {
        ValidateRect(Msg.hwnd, nullptr);
        continue;
      }
      if (Msg.message >= WM_LBUTTONDOWN && Msg.message <= WM_MOUSEWHEEL && Msg.message != WM_MBUTTONUP) break;
      bool End = false;
      if ((Msg.message == WM_KEYDOWN || Msg.message == WM_KEYUP) && Msg.wParam == VK_ESCAPE) End = true;
      if (Msg.message == WM_TIMER && Msg.hwnd == nullptr && Msg.wParam == Timer) {
        if (++Counter % (13 - std::max(1, Pan.Speed)) == 0 && Pan.Direction != 0) {
          ScrollStep(Pan.Direction);
          if (!Link.Alive()) break;
        }
        continue;
      }
      if (Msg.message == WM_MOUSEMOVE) {
        TPoint P{GET_X_LPARAM(Msg.lParam), GET_Y_LPARAM(Msg.lParam)};
        if (Msg.hwnd) ::ClientToScreen(Msg.hwnd, &P);
        if (P.x != Last.x || P.y != Last.y) {
          Pan.Update(P);
          ShowCursor();
          Last = P;
        }
      }
      if (Msg.message == WM_MBUTTONUP && Pan.Moved) End = true;
      TranslateMessage(&Msg);
      DispatchMessage(&Msg);
      if (End) break;
    }
  } catch (...) {
    Cleanup();
    throw;
  }
  Cleanup();
  return true;
}
