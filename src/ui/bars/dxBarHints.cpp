// The hints of bar items: one hint window and one set of timers for every manager.

#include <algorithm>

#include "platform/gdi/GdiScope.h"
#include "platform/gdi/Objects.h"
#include "platform/gdi/Primitives.h"
#include "platform/gdi/SysColors.h"
#include "platform/gdi/Text.h"
#include "platform/vcl/ActnList.h"
#include "platform/vcl/Forms.h"
#include "platform/win/SystemInfo.h"
#include "ui/bars/dxBarControls.h"
#include "ui/bars/dxBarHints.h"
#include "ui/bars/dxBarInternal.h"
#include "ui/bars/dxBarItemControls.h"
#include "ui/bars/dxBarItems.h"
#include "ui/bars/dxBarManager.h"
#include "ui/bars/dxBarRoutines.h"
#include "ui/bars/dxBarUnit.h"
#include "ui/foundation/cxClasses.h"
#include "ui/foundation/cxControls.h"
#include "ui/foundation/cxGeometry.h"

namespace {

struct THintState {
  TdxBarHintWindow* Window = nullptr;
  TdxBarManager* Manager = nullptr;
  UINT_PTR Timer = 0;
  UINT_PTR GraceTimer = 0;
  bool Grace = false;
  bool Requested = false;
  String Text;
  bool Shown = false;
};

THintState& HintState() {
  static THintState state;
  return state;
}

void KillHintTimer() {
  THintState& s = HintState();
  if (s.Timer) KillTimer(nullptr, s.Timer);
  s.Timer = 0;
}

void KillGraceTimer() {
  THintState& s = HintState();
  if (s.GraceTimer) KillTimer(nullptr, s.GraceTimer);
  s.GraceTimer = 0;
  s.Grace = false;
}

void CALLBACK_HintGraceTimer(HWND, UINT, UINT_PTR, DWORD) { KillGraceTimer(); }

void CALLBACK_HintHideTimer(HWND, UINT, UINT_PTR, DWORD) {
  KillHintTimer();
  if (TdxBarManager* m = HintState().Manager; m && !m->IsDestroying()) m->RequestHint(false);
}

void CALLBACK_HintShowTimer(HWND, UINT, UINT_PTR, DWORD) {
  KillHintTimer();
  if (TdxBarManager* m = HintState().Manager; m && !m->IsDestroying()) m->ShowItemHint();
}

bool HintWindowVisible() {
  TdxBarHintWindow* w = HintState().Window;
  return w && w->HandleAllocated() && IsWindowVisible(w->Handle());
}

void HideHintWindow() {
  if (TdxBarHintWindow* w = HintState().Window; w && w->HandleAllocated()) ShowWindow(w->Handle(), SW_HIDE);
}

// The selected control of a bar that is not in menu mode (menu navigation shows no hints).
TdxBarItemControl* HintTarget(TdxBarManager* M) {
  TdxBarItemControl* c = M->SelectedItemControl();
  if (!c || !IsLiveBarControl(c->Bar()) || c->Bar()->IsActive()) return nullptr;
  return c;
}

}  // namespace

// ---- The hint window -----------------------------------------------------------------------------------

TdxBarHintWindow::TdxBarHintWindow() : TCustomControl(nullptr) {
  SetColor(clInfoBk);
  SetVisible(false);
}

void TdxBarHintWindow::CreateParams(TCreateParams& Params) {
  TCustomControl::CreateParams(Params);
  Params.Style = WS_POPUP | WS_DISABLED;
  Params.ExStyle = WS_EX_TOPMOST | WS_EX_TOOLWINDOW;
  Params.WindowClassStyle |= CS_SAVEBITS;
}

void TdxBarHintWindow::Dispatch(TMessage& Message) {
  if (Message.Msg == WM_NCHITTEST) {
    Message.Result = HTTRANSPARENT;
    return;
  }
  TCustomControl::Dispatch(Message);
}

void TdxBarHintWindow::ActivateHint(TPoint APoint, const String& AText, TdxBarManager* AManager) {
  FText = AText;
  HandleNeeded();
  SetWindowText(Handle(), AText.c_str());
  if (AManager->UseSystemFont()) {
    NONCLIENTMETRICS metrics;
    if (SystemParametersInfo(SPI_GETNONCLIENTMETRICS, sizeof metrics, &metrics, 0)) {
      FFont.Reset(CreateFontIndirect(&metrics.lfStatusFont));
    } else {
      TFont f;
      f.SetSize(8);
      FFont.Reset(CopyFontHandle(f.Handle()));
    }
  } else {
    FFont.Reset(CopyFontHandle(AManager->Font()->Handle()));
  }
  const TRect work = GetWorkAreaAtPoint(APoint);
  RECT r{0, 0, work.right - work.left, 0};
  HDC dc = GetDC(Handle());
  {
    TSelectObject font(dc, FFont.Get());
    DrawText(dc, AText, &r, DT_CALCRECT | DT_WORDBREAK | DT_NOPREFIX);
  }
  ReleaseDC(Handle(), dc);
  const int w = r.right - r.left + 6, h = r.bottom - r.top + 6;
  int x = APoint.x, y = APoint.y;
  if (x + w > work.right) x = work.right - w;
  // The point lies 20 pixels under the cursor: flipped above, the hint ends at the cursor.
  if (y + h > work.bottom) y = APoint.y - 20 - h;
  x = std::max(x, int(work.left));
  y = std::max(y, int(work.top));
  SetWindowPos(Handle(), HWND_TOPMOST, x, y, w, h, SWP_NOACTIVATE);
  InvalidateRect(Handle(), nullptr, TRUE);
  ShowWindow(Handle(), SW_SHOWNOACTIVATE);
}

void TdxBarHintWindow::Paint() {
  HDC dc = Canvas()->Handle();
  RECT r = ClientRect();
  {
    TGdiObject<HBRUSH> back(CreateSolidBrush(ColorToRGB(Application().HintColor())));
    FillRect(dc, &r, back.Get());
  }
  DrawEdge(dc, &r, BDR_RAISEDOUTER, BF_RECT);
  RECT t{r.left + 1 + 2, r.top + 1 + 2, r.right - 1 + 2, r.bottom - 1 + 2};
  TSelectObject font(dc, FFont.Get());
  SetBkMode(dc, TRANSPARENT);
  SetTextColor(dc, ColorToRGB(Screen().HintFont()->Color()));
  DrawText(dc, FText, &t, DT_WORDBREAK | DT_NOCLIP | DT_NOPREFIX);
}

TdxBarHintWindow* BarHintWindow() { return HintState().Window; }

void bx_ui_bars::CreateHintWindow() {
  if (!HintState().Window) HintState().Window = new TdxBarHintWindow();
}

void bx_ui_bars::FreeHintWindow() {
  KillHintTimer();
  KillGraceTimer();
  THintState& s = HintState();
  delete s.Window;
  s.Window = nullptr;
  s.Manager = nullptr;
  s.Requested = s.Shown = false;
}

void bx_ui_bars::ManagerDestroying(TdxBarManager* AManager) {
  THintState& s = HintState();
  if (s.Manager != AManager) return;
  KillHintTimer();
  HideHintWindow();
  s.Requested = false;
  s.Manager = nullptr;
  KillGraceTimer();
}

// ---- The manager's requests ---------------------------------------------------------------------------

void TdxBarManager::RequestHint(bool AShow, const String& AText) {
  THintState& s = HintState();
  if (IsCustomizingOrDesigning() || !FShowHint || (!AShow && !s.Requested)) return;
  s.Requested = AShow;
  s.Text = AText;
  s.Shown = false;
  KillHintTimer();
  const bool target = AShow && (HintTarget(this) || !AText.empty());
  if (target) {
    if (HintWindowVisible() || s.Grace) {
      ShowItemHint();
    } else {
      s.Manager = this;
      s.Timer = SetTimer(nullptr, 0, 1000, &CALLBACK_HintShowTimer);
    }
    return;
  }
  if (HintWindowVisible()) {
    HideHintWindow();
    if (AShow) {
      KillGraceTimer();
      s.Grace = true;
      s.GraceTimer = SetTimer(nullptr, 0, 400, &CALLBACK_HintGraceTimer);
    }
  }
}

void TdxBarManager::ShowItemHint() {
  THintState& s = HintState();
  TdxBarItemControl* control = HintTarget(this);
  const String explicitText = s.Text;
  if (!control && explicitText.empty()) return;
  POINT cursor;
  GetCursorPos(&cursor);
  if (explicitText.empty()) {
    TCustomdxBarControl* bar = control->Bar();
    if (!bar->HandleAllocated()) return;
    const TPoint p = bar->ScreenToClient(TPoint{cursor.x, cursor.y});
    if (bar->ItemControlAt(p) != control) return;
  }
  const TPoint at{cursor.x, cursor.y + 20};
  String text = explicitText;
  if (text.empty()) {
    text = GetShortHint(control->GetHint());
    if (auto* action = dynamic_cast<TCustomAction*>(control->Item() ? control->Item()->Action() : nullptr)) {
      TcxObjectLinkScope alive(this);
      const bool allowed = action->DoHint(text);
      if (!alive.Alive()) return;
      if (!allowed) {
        RequestHint(false);
        return;
      }
    }
  }
  if (text.empty() || !(!explicitText.empty() || control->IsEnabled() || FShowHintForDisabledItems)) {
    RequestHint(false);
    return;
  }
  if (explicitText.empty() && (FShowShortCutInHint || Application().HintShortCuts()))
    if (TShortCut sc = control->GetShortCut()) text += " (" + ShortCutToText(sc) + ")";
  if (!s.Window) return;
  s.Window->ActivateHint(at, text, this);
  s.Shown = true;
  s.Manager = this;
  s.Timer = SetTimer(nullptr, 0, 10000, &CALLBACK_HintHideTimer);
}
