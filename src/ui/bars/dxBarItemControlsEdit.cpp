// The window-hosting item controls: the in-place edit window of edit and combo items, the combo's
// drop-down button and string stepping, and the combo's drop-down list window.

#include <algorithm>
#include <unordered_map>

#include "platform/controls/NativeControls.h"
#include "platform/gdi/DC.h"
#include "platform/gdi/Objects.h"
#include "platform/gdi/SysColors.h"
#include "platform/vcl/Forms.h"
#include "platform/win/Keys.h"
#include "ui/bars/dxBarControls.h"
#include "ui/bars/dxBarInternal.h"
#include "ui/bars/dxBarItemControls.h"
#include "ui/bars/dxBarItemLinks.h"
#include "ui/bars/dxBarItems.h"
#include "ui/bars/dxBarManager.h"
#include "ui/bars/dxBarRoutines.h"
#include "ui/bars/dxBarUnit.h"
#include "ui/foundation/cxClasses.h"

namespace {

// The hosted windows and the controls their messages go to.
std::unordered_map<HWND, TdxBarWinControl*>& HostedWindows() {
  static std::unordered_map<HWND, TdxBarWinControl*> map;
  return map;
}

LRESULT HostedWindowProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  auto it = HostedWindows().find(hwnd);
  if (it == HostedWindows().end()) return DefWindowProc(hwnd, msg, wParam, lParam);
  TMessage m;
  m.Msg = msg;
  m.WParam = wParam;
  m.LParam = lParam;
  it->second->WndProc(m);
  return m.Result;
}

TShiftState CurrentShift() {
  TShiftState shift;
  if (GetKeyState(VK_SHIFT) < 0) shift.Include(ssShift);
  if (GetKeyState(VK_CONTROL) < 0) shift.Include(ssCtrl);
  if (GetKeyState(VK_MENU) < 0) shift.Include(ssAlt);
  return shift;
}

bool IsMouseMessage(UINT msg) { return (msg >= WM_MOUSEFIRST && msg <= WM_MOUSELAST) || msg == WM_MOUSEWHEEL; }

bool EditRectContains(const TRect& R, const TPoint& P) { return P.x >= R.left && P.x < R.right && P.y >= R.top && P.y < R.bottom; }

}  // namespace

// ---- TdxBarWinControl ------------------------------------------------------------------------------------

TdxBarWinControl::TdxBarWinControl(TdxBarItemLink* ALink) : TdxBarItemControl(ALink) {}

TdxBarWinControl::~TdxBarWinControl() { DestroyWindow(); }

TdxBarWinControl* TdxBarWinControl::FromWindow(HWND AWindow) {
  auto it = HostedWindows().find(AWindow);
  return it == HostedWindows().end() ? nullptr : it->second;
}

TdxBarWindowItem* TdxBarWinControl::WindowItem() const { return dynamic_cast<TdxBarWindowItem*>(Item()); }

bool TdxBarWinControl::ReadOnly() const {
  auto* edit = dynamic_cast<TdxBarEdit*>(Item());
  return edit && edit->ReadOnly();
}

void TdxBarWinControl::HookWindow() {
  if (!FWindow) return;
  HostedWindows()[FWindow] = this;
  FOldWindowProc = SetWindowLongPtr(FWindow, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&HostedWindowProc));
}

void TdxBarWinControl::DefaultHandler(TMessage& Message) {
  if (!FWindow || !FOldWindowProc) return;
  Message.Result = CallWindowProc(reinterpret_cast<WNDPROC>(FOldWindowProc), FWindow, Message.Msg, Message.WParam,
                                  Message.LParam);
}

void TdxBarWinControl::DestroyWindow() {
  if (!FWindow) return;
  TcxObjectLinkScope alive(this);
  SetEditing(false);
  if (!alive.Alive() || !FWindow) return;
  HWND window = FWindow;
  HostedWindows().erase(window);
  if (FOldWindowProc) SetWindowLongPtr(window, GWLP_WNDPROC, FOldWindowProc);
  FOldWindowProc = 0;
  FWindow = nullptr;
  ::DestroyWindow(window);
}

TRect TdxBarWinControl::GetEditorRect() const {
  if (!IsEnabled()) return TRect{};
  TRect r = FWindowRect;
  if (WindowItem() && WindowItem()->HideEditor()) r.right = r.left;
  return r;
}

void TdxBarWinControl::SetWindowRect(const TRect& R) {
  FWindowRect = R;
  if (!FWindow || !IsWindowVisible(FWindow)) return;
  const TRect e = GetEditorRect();
  SetWindowPos(FWindow, nullptr, e.left, e.top, e.right - e.left, e.bottom - e.top, SWP_NOACTIVATE | SWP_NOZORDER);
  if (IsA<TdxBarEditControl>(this) && Painter()) Painter()->SetupEditWindow(FWindow);
}

String TdxBarWinControl::GetWindowText() const {
  if (!FWindow) return String();
  // The whole text, however long.
  const int length = GetWindowTextLength(FWindow);
  if (length <= 0) return String();
  String s(size_t(length) + 1, '\0');
  const int n = ::GetWindowText(FWindow, s.data(), length + 1);
  s.resize(size_t(std::max(0, n)));
  return s;
}

void TdxBarWinControl::SetWindowText(const String& S) {
  if (!FWindow) return;
  ::SetWindowText(FWindow, S.c_str());
  if (WindowItem() && WindowItem()->HideEditor()) Repaint();
}

void TdxBarWinControl::SetEditing(bool Value) {
  if (FEditing == Value) return;
  FEditing = Value;
  TdxBarManager* M = BarManager();
  TdxBarWindowItem* item = WindowItem();
  if (!FWindow || !M || !item) return;
  TcxObjectLinkScope alive(this);
  if (Value) {
    HWND focus = GetFocus();
    TCustomForm* form = M->OwnerForm();
    FPrevFocus = focus && IsWindowVisible(focus) ? focus : (form && form->HandleAllocated() ? form->Handle() : nullptr);
    SendMessage(FWindow, WM_SETFONT, reinterpret_cast<WPARAM>(M->BarFontHandle()), 0);
    if (!Active()) ControlActivate();
    if (!alive.Alive()) return;
    const TRect e = GetEditorRect();
    SetWindowPos(FWindow, nullptr, e.left, e.top, e.right - e.left, e.bottom - e.top,
                 SWP_SHOWWINDOW | SWP_NOZORDER | SWP_NOACTIVATE);
    if (IsA<TdxBarEditControl>(this) && Painter()) Painter()->SetupEditWindow(FWindow);
    if (FSettingText) SetWindowText(item->Text());
    SetFocus(FWindow);
    return;
  }
  ShowWindow(FWindow, SW_HIDE);
  if (!M->IsDestroying()) {
    TCustomForm* form = M->OwnerForm();
    HWND formWindow = form && form->HandleAllocated() ? form->Handle() : nullptr;
    if (GetFocus() == FWindow || !GetFocus()) {
      if (FPrevFocus && IsWindow(FPrevFocus) && IsWindowVisible(FPrevFocus)) SetFocus(FPrevFocus);
      else if (formWindow && IsWindowVisible(formWindow)) SetFocus(formWindow);
    }
  }
  if (!alive.Alive()) return;
  FPrevFocus = nullptr;
  // Leaving commits the typed text when the manager says so, unless Esc left it.
  const bool escape = GetKeyState(VK_ESCAPE) < 0 && GetKeyState(VK_CONTROL) >= 0 && GetKeyState(VK_MENU) >= 0;
  if (M->AlwaysSaveText() && !escape) {
    TcxObjectLinkScope itemAlive(item);
    item->SetText(GetWindowText());
    if (!alive.Alive() || !itemAlive.Alive()) return;
  }
  // The idle editor holds the value again.
  FSettingText = true;
  SetWindowText(item->Text());
  FSettingText = false;
}

void TdxBarWinControl::Click(bool) { SetEditing(true); }

void TdxBarWinControl::ControlInactivate() {
  TcxObjectLinkScope alive(this);
  SetEditing(false);
  if (alive.Alive()) TdxBarItemControl::ControlInactivate();
}

void TdxBarWinControl::EnabledChanged() {
  TcxObjectLinkScope alive(this);
  if (!IsEnabled()) SetEditing(false);
  if (alive.Alive()) TdxBarItemControl::EnabledChanged();
}

void TdxBarWinControl::RemovePendingChars() {
  if (!FWindow) return;
  MSG msg;
  while (PeekMessage(&msg, FWindow, WM_CHAR, WM_CHAR, PM_REMOVE)) {
  }
}

void TdxBarWinControl::WndProc(TMessage& Message) {
  TcxObjectLinkScope alive(this);
  TdxBarWindowItem* item = WindowItem();
  TCustomdxBarControl* bar = IsLiveBarControl(FBar) ? FBar : nullptr;
  if (!item || !bar) {
    DefaultHandler(Message);
    return;
  }
  TcxObjectLinkScope barAlive(bar);
  switch (Message.Msg) {
    case WM_SETFOCUS:
      item->DoEnter();
      if (alive.Alive()) DefaultHandler(Message);
      return;
    case WM_KILLFOCUS: {
      if (FEditing) {
        DefaultHandler(Message);
        if (barAlive.Alive()) bar->CloseChain();
        if (alive.Alive()) item->DoExit();
        return;
      }
      HWND to = reinterpret_cast<HWND>(Message.WParam);
      if (!bar->IsMenuLike() && bar->HandleAllocated() && to != bar->Handle() && !IsChildWindowOf(to, bar->Handle())) {
        DefaultHandler(Message);
        RemovePendingChars();
        if (barAlive.Alive()) bar->CloseChain();
        if (alive.Alive()) item->DoExit();
        return;
      }
      item->DoExit();
      if (alive.Alive()) DefaultHandler(Message);
      return;
    }
    case WM_KEYDOWN:
    case WM_KEYUP: {
      uint16_t key = uint16_t(Message.WParam);
      if (Message.Msg == WM_KEYDOWN) item->DoKeyDown(key, CurrentShift());
      else item->DoKeyUp(key, CurrentShift());
      if (!alive.Alive() || key == 0) return;
      Message.WParam = key;
      if (Message.Msg == WM_KEYUP) {
        DefaultHandler(Message);
        return;
      }
      if (key == VK_TAB) {
        RemovePendingChars();
        if (barAlive.Alive() && bar->HandleAllocated()) SendMessage(bar->Handle(), WM_KEYDOWN, VK_TAB, Message.LParam);
        return;
      }
      if (key == VK_RETURN || key == VK_ESCAPE) {
        bar->SelectItem(nullptr);
        if (!alive.Alive()) return;
        RemovePendingChars();
        if (!barAlive.Alive()) return;
        // Esc keeps the keyboard selection here; Enter leaves the menus.
        if (key == VK_ESCAPE) bar->SetSelectedControl(this);
        else bar->CloseChain();
        return;
      }
      DefaultHandler(Message);
      return;
    }
    case WM_CHAR: {
      uint32_t ch = uint32_t(Message.WParam);
      item->DoKeyPress(ch);
      if (!alive.Alive() || ch == 0) return;
      Message.WParam = ch;
      DefaultHandler(Message);
      return;
    }
    case WM_SYSKEYDOWN:
    case WM_SYSKEYUP: {
      if (Message.Msg == WM_SYSKEYDOWN) ++FAltKeyCount;
      else if (FAltKeyCount == 0) return;
      else --FAltKeyCount;
      if (GetKeyState(VK_MENU) < 0) {
        if (!(Message.Msg == WM_SYSKEYDOWN && Message.WParam == VK_MENU)) DefaultHandler(Message);
        return;
      }
      FAltKeyCount = 0;
      const bool shiftF10 = Message.WParam == VK_F10 && GetKeyState(VK_SHIFT) < 0;
      bar->CloseChain();
      if (!alive.Alive() || shiftF10) return;
      if (BarKeyboardHookDirect(Message.WParam, Message.LParam)) return;
      if (alive.Alive()) DefaultHandler(Message);
      return;
    }
    case WM_RBUTTONDOWN: {
      POINT p{GET_X_LPARAM(Message.LParam), GET_Y_LPARAM(Message.LParam)};
      if (bar->HandleAllocated()) {
        MapWindowPoints(FWindow, bar->Handle(), &p, 1);
        SendMessage(bar->Handle(), WM_RBUTTONDOWN, Message.WParam, MAKELPARAM(p.x, p.y));
      }
      return;
    }
    case WM_DESTROY: {
      HWND window = FWindow;
      SetEditing(false);
      if (!alive.Alive()) return;
      DefaultHandler(Message);
      HostedWindows().erase(window);
      if (FOldWindowProc) SetWindowLongPtr(window, GWLP_WNDPROC, FOldWindowProc);
      FOldWindowProc = 0;
      FWindow = nullptr;
      return;
    }
  }
  if (IsMouseMessage(Message.Msg) && GetCapture() != FWindow && FLink) {
    POINT p{GET_X_LPARAM(Message.LParam), GET_Y_LPARAM(Message.LParam)};
    if (Message.Msg != WM_MOUSEWHEEL && bar->HandleAllocated()) MapWindowPoints(FWindow, bar->Handle(), &p, 1);
    const TPoint q{p.x, p.y};
    // Clicks on the caption part do nothing.
    if (Message.Msg != WM_MOUSEWHEEL && !EditRectContains(GetEditorRect(), q) && EditRectContains(FLink->ItemRect(), q)) return;
  }
  DefaultHandler(Message);
}

// ---- TdxBarEditControl -----------------------------------------------------------------------------------

TdxBarEditControl::TdxBarEditControl(TdxBarItemLink* ALink) : TdxBarWinControl(ALink) {
  auto* toolbar = dynamic_cast<TdxBarControl*>(FBar);
  if (!(toolbar && toolbar->Moving())) CreateWindow();
}

TdxBarEdit* TdxBarEditControl::EditItem() const { return dynamic_cast<TdxBarEdit*>(Item()); }

void TdxBarEditControl::CreateWindow() {
  if (FWindow || !IsLiveBarControl(FBar) || !FBar->HandleAllocated() || !Painter()) return;
  TdxBarEdit* item = EditItem();
  FWindow = CreateWindowEx(0, "EDIT", "", Painter()->GetEditStyle() | WS_CHILD, 0, 0, 100, 100, FBar->Handle(),
                           nullptr, nullptr, nullptr);
  if (!FWindow) return;
  if (item) {
    ::SetWindowText(FWindow, item->Text().c_str());
    SendMessage(FWindow, EM_LIMITTEXT, WPARAM(item->MaxLength()), 0);
  }
  HookWindow();
}

void TdxBarEditControl::SetEditing(bool Value) {
  if (Value && FWindow && !FEditing) {
    TdxBarEdit* item = EditItem();
    SendMessage(FWindow, EM_SETREADONLY, (item && (item->ReadOnly() || item->HideEditor())) ? TRUE : FALSE, 0);
  }
  TdxBarWinControl::SetEditing(Value);
}

void TdxBarEditControl::SetWindowText(const String& S) {
  if (!FWindow) return;
  const bool changed = GetWindowText() != S;
  TcxObjectLinkScope alive(this);
  TdxBarWinControl::SetWindowText(S);
  if (alive.Alive() && FWindow && Painter()) Painter()->SelectEditText(FWindow, changed);
}

void TdxBarEditControl::Click(bool AKeyboard) {
  TcxObjectLinkScope alive(this);
  TdxBarWinControl::Click(AKeyboard);
  if (alive.Alive() && FWindow) SendMessage(FWindow, EM_SETSEL, 0, -1);
}

void TdxBarEditControl::WidthChanged() { Changed(); }

bool TdxBarEditControl::ShowsCaption() const {
  if (FBar && FBar->IsMenuLike()) return true;
  TdxBarEdit* item = EditItem();
  return item && item->ShowCaption();
}

int TdxBarEditControl::CaptionWidth() const {
  if (!ShowsCaption() || !FLink || !Painter() || !BarManager()) return 0;
  const int text = bx_ui_bars::BarTextWidth(BarManager()->BarFontHandle(), StripAmpersands(FLink->Caption()));
  return Painter()->GetEditCaptionWidth(text, FBar && FBar->IsMenuLike());
}

int TdxBarEditControl::GetHeight() const {
  TdxBarManager* M = BarManager();
  if (!M || !Painter()) return 0;
  int h = Painter()->GetEditControlHeight(M);
  if (ShowsCaption() && FBar) h = std::max(h, FBar->ItemTextHeight());
  return h;
}

int TdxBarEditControl::GetMinWidth() const { return CaptionWidth() + 20; }

int TdxBarEditControl::GetWidth() const {
  TdxBarEdit* item = EditItem();
  int width = item ? item->Width() : 100;
  if (FLink && FLink->UserDefine().Contains(udWidth) && FLink->UserWidth() > 0) width = FLink->UserWidth();
  return CaptionWidth() + width;
}

bool TdxBarEditControl::IsDrawnSelected() const {
  return FBar && FBar->SelectedControl() == this && !FBar->IsCustomizing();
}

TRect TdxBarEditControl::PaintEditPart(HDC DC, const TdxBarItemControlPainter::TItemState& S) {
  const TdxBarItemControlPainter* painter = Painter();
  TdxBarItemControlPainter::TItemState state = S;
  state.Selected = IsDrawnSelected();
  TRect r = S.R;
  if (ShowsCaption()) painter->DrawEditWithCaption(FBar, DC, state, CaptionWidth(), r);
  painter->DrawEditFrame(FBar, DC, state, ReadOnly(), r);
  return r;
}

void TdxBarEditControl::PaintValue(HDC DC, const TdxBarItemControlPainter::TItemState& S, const TRect& R) {
  TdxBarItemControlPainter::TItemState state = S;
  state.Selected = IsDrawnSelected();
  Painter()->DrawEditText(FBar, DC, this, state, ReadOnly(), R);
}

void TdxBarEditControl::PaintItem(HDC DC, const TdxBarItemControlPainter::TItemState& S) {
  if (S.R.right <= S.R.left || S.R.bottom <= S.R.top || !Painter()) return;
  const TRect r = PaintEditPart(DC, S);
  TcxObjectLinkScope alive(this);
  if (IsEnabled()) SetWindowRect(r);
  if (!alive.Alive()) return;
  if (!FEditing || !IsEnabled()) PaintValue(DC, S, r);
}

void TdxBarEditControl::WndProc(TMessage& Message) {
  TcxObjectLinkScope alive(this);
  TdxBarEdit* item = EditItem();
  if (item && Message.Msg == WM_KEYDOWN && (Message.WParam == VK_RETURN || Message.WParam == VK_TAB)) {
    if (Message.WParam == VK_RETURN && FLink) FLink->GetRealItemLink()->RegisterUse(true);
    TcxObjectLinkScope itemAlive(item);
    if (alive.Alive() && itemAlive.Alive()) item->SetText(GetWindowText());
    if (!alive.Alive()) return;
    if (!FWindow || !IsWindowVisible(FWindow)) return;
  }
  if (item && Message.Msg == WM_COMMAND && HIWORD(Message.WParam) == EN_CHANGE) {
    if (!FSettingText) item->DoCurChange();
    return;
  }
  TdxBarWinControl::WndProc(Message);
}

// ---- Combo controls ----------------------------------------------------------------------------------

TCustomdxBarComboControl::~TCustomdxBarComboControl() {
  if (FDroppedDown)
    if (TCustomdxBarCombo* combo = ComboItem()) {
      FDroppedDown = false;
      combo->CloseUp();
    }
}

TCustomdxBarCombo* TCustomdxBarComboControl::ComboItem() const { return dynamic_cast<TCustomdxBarCombo*>(Item()); }

void TCustomdxBarComboControl::SetDroppedDown(bool Value) {
  TCustomdxBarCombo* combo = ComboItem();
  if (!combo || FDroppedDown == Value || (Value && combo->ReadOnly())) return;
  FDroppedDown = Value;
  Repaint();
  TcxObjectLinkScope alive(this);
  if (!Value) {
    combo->CloseUp();
    return;
  }
  if (!FLink || !IsLiveBarControl(FBar)) return;
  const TRect r = FLink->ItemRect();
  const bool side = FBar->IsMenuLike() || FBar->IsVertical();
  const TPoint anchor = side ? TPoint{r.right, r.top} : TPoint{r.left + CaptionWidth(), r.bottom};
  const TPoint p = FBar->ClientToScreen(anchor);
  combo->DropDown(p.x, p.y);
}

void TCustomdxBarComboControl::ControlInactivate() {
  TcxObjectLinkScope alive(this);
  SetDroppedDown(false);
  if (alive.Alive()) TdxBarEditControl::ControlInactivate();
}

void TCustomdxBarComboControl::EnabledChanged() {
  TcxObjectLinkScope alive(this);
  if (!IsEnabled()) SetDroppedDown(false);
  if (alive.Alive()) TdxBarEditControl::EnabledChanged();
}

void TCustomdxBarComboControl::PaintItem(HDC DC, const TdxBarItemControlPainter::TItemState& S) {
  const TdxBarItemControlPainter* painter = Painter();
  if (S.R.right <= S.R.left || S.R.bottom <= S.R.top || !painter) return;
  const TRect inner = PaintEditPart(DC, S);
  const int buttonWidth = painter->GetComboButtonWidth(BarManager());
  TRect editor = inner;
  editor.right = std::max(editor.left, editor.right - buttonWidth - painter->GetComboButtonGap());
  TcxObjectLinkScope alive(this);
  if (IsEnabled()) SetWindowRect(editor);
  if (!alive.Alive()) return;
  TCustomdxBarCombo* combo = ComboItem();
  if (!IsEnabled() || !FEditing || (combo && combo->HideEditor())) PaintValue(DC, S, editor);
  FButtonRect = TRect{std::max(inner.left, inner.right - buttonWidth), inner.top, inner.right, inner.bottom};
  TdxBarItemControlPainter::TItemState state = S;
  state.Selected = IsDrawnSelected();
  state.Enabled = IsEnabled();
  painter->DrawComboButton(FBar, DC, state, FButtonRect, FDroppedDown);
}

void TCustomdxBarComboControl::WndProc(TMessage& Message) {
  TCustomdxBarCombo* combo = ComboItem();
  if (!combo) {
    TdxBarEditControl::WndProc(Message);
    return;
  }
  TcxObjectLinkScope alive(this);
  if (Message.Msg == WM_KEYDOWN) {
    const uint16_t key = uint16_t(Message.WParam);
    if (key == VK_F4) {
      SetDroppedDown(!FDroppedDown);
      return;
    }
    if (FDroppedDown) {
      HWND window = combo->GetDropDownWindow();
      if (window && combo->IsDropDownKey(key, CurrentShift())) {
        SendMessage(window, WM_KEYDOWN, Message.WParam, Message.LParam);
        return;
      }
    }
  }
  if ((Message.Msg == WM_SYSKEYDOWN || Message.Msg == WM_SYSKEYUP) &&
      (Message.WParam == VK_UP || Message.WParam == VK_DOWN) && GetKeyState(VK_MENU) < 0) {
    if (Message.Msg == WM_SYSKEYDOWN) SetDroppedDown(!FDroppedDown);
    Message.WParam = 0;
    return;
  }
  const UINT msg = Message.Msg;
  const TPoint p{GET_X_LPARAM(Message.LParam), GET_Y_LPARAM(Message.LParam)};
  TdxBarEditControl::WndProc(Message);
  if (!alive.Alive() || !FWindow || !IsWindowVisible(FWindow)) return;
  if (msg == WM_LBUTTONDOWN || msg == WM_LBUTTONDBLCLK) FPressWhileDropped = FDroppedDown;
  const bool press = (msg == WM_LBUTTONDOWN || msg == WM_LBUTTONDBLCLK) && !FDroppedDown;
  const bool release = msg == WM_LBUTTONUP && FPressWhileDropped;
  if (!press && !release) return;
  POINT q{p.x, p.y};
  if (IsLiveBarControl(FBar) && FBar->HandleAllocated()) MapWindowPoints(FWindow, FBar->Handle(), &q, 1);
  TRect area = FButtonRect;
  if (!combo->ShowEditor()) area.left = GetEditorRect().left;
  if (EditRectContains(area, TPoint{q.x, q.y})) SetDroppedDown(!FDroppedDown);
}

TdxBarCustomCombo* TdxBarComboControl::Combo() const { return dynamic_cast<TdxBarCustomCombo*>(Item()); }

void TdxBarComboControl::SetCurItemIndex(int AIndex) {
  FCurItemIndex = AIndex;
  TdxBarCustomCombo* combo = Combo();
  if (!combo) return;
  const String text = AIndex >= 0 && AIndex < combo->Items()->Count() ? combo->Items()->Get(AIndex) : combo->Text();
  if (FWindow && GetWindowText() != text) {
    const bool setting = FSettingText;
    FSettingText = true;
    TdxBarEditControl::SetWindowText(text);
    FSettingText = setting;
  }
  if (combo->HideEditor()) Repaint();
}

void TdxBarComboControl::SetEditing(bool Value) {
  if (Value && !FEditing)
    if (TdxBarCustomCombo* combo = Combo()) {
      FSettingText = true;
      SetCurItemIndex(combo->ItemIndex());
      FSettingText = false;
    }
  TCustomdxBarComboControl::SetEditing(Value);
}

void TdxBarComboControl::WndProc(TMessage& Message) {
  TdxBarCustomCombo* combo = Combo();
  if (!combo || combo->ReadOnly()) {
    TCustomdxBarComboControl::WndProc(Message);
    return;
  }
  TcxObjectLinkScope alive(this);
  if (Message.Msg == WM_KEYDOWN) {
    const uint16_t key = uint16_t(Message.WParam);
    const TShiftState shift = CurrentShift();
    if (!FDroppedDown && shift.Empty() && (key == VK_UP || key == VK_DOWN)) {
      const int last = combo->Items()->Count() - 1;
      int i = FCurItemIndex;
      if (key == VK_UP) i = i < 0 ? 0 : std::max(0, i - 1);
      else i = std::min(last, i + 1);
      if (last >= 0) SetCurItemIndex(i);
      return;
    }
    if ((key == VK_RETURN || key == VK_TAB) && FCurItemIndex != -1 && FCurItemIndex < combo->Items()->Count() &&
        combo->Items()->Get(FCurItemIndex) == GetWindowText()) {
      TcxObjectLinkScope itemAlive(combo);
      combo->SetItemIndex(FCurItemIndex);
      if (!alive.Alive() || !FWindow || !IsWindowVisible(FWindow)) return;
    }
  }
  if (Message.Msg == WM_MOUSEWHEEL) {
    const int delta = GET_WHEEL_DELTA_WPARAM(Message.WParam);
    HWND window = combo->GetDropDownWindow();
    if (FDroppedDown && window) SendMessage(window, WM_VSCROLL, delta <= 0 ? SB_LINEDOWN : SB_LINEUP, 0);
    else {
      const int last = combo->Items()->Count() - 1;
      if (last >= 0)
        SetCurItemIndex(delta <= 0 ? std::min(last, FCurItemIndex + 1) : std::max(0, FCurItemIndex - 1));
    }
    return;
  }
  TCustomdxBarComboControl::WndProc(Message);
}

// ---- The combo's drop-down list ------------------------------------------------------------------------

TdxBarDropDownListBox::TdxBarDropDownListBox(TdxBarCustomCombo* ACombo) : TCustomListBox(nullptr), FCombo(ACombo) {
  SetBorderStyle(bsNone);
  SetStyle(lbOwnerDrawVariable);
  SetVisible(false);
}

void TdxBarDropDownListBox::CreateParams(TCreateParams& Params) {
  TCustomListBox::CreateParams(Params);
  Params.Style = (Params.Style & ~DWORD(WS_CHILD)) | WS_POPUP;
  Params.ExStyle = WS_EX_TOPMOST | WS_EX_TOOLWINDOW;
  Params.WindowClassStyle |= CS_SAVEBITS;
}

void TdxBarDropDownListBox::UseFontOf(TCustomdxBarControl* ABar) {
  HFONT source = ABar ? ABar->BarFontHandle() : nullptr;
  if (!source)
    if (TdxBarManager* M = FCombo->BarManager()) source = M->BarFontHandle();
  FFont.Reset(source ? CopyFontHandle(source) : nullptr);
  if (HandleAllocated() && FFont.Get()) SendMessage(FHandle, WM_SETFONT, reinterpret_cast<WPARAM>(FFont.Get()), 0);
}

void TdxBarDropDownListBox::CreateWnd() {
  TCustomListBox::CreateWnd();
  if (HFONT font = FCombo->ListFontHandle()) SendMessage(FHandle, WM_SETFONT, reinterpret_cast<WPARAM>(font), 0);
  // The list draws and tracks as focused while the focus stays in the combo's editor: a press
  // in it must not take the focus, or the editor's loss of it would close the list.
  TMessage focus{WM_SETFOCUS, 0, 0, 0};
  DefaultHandler(focus);
}

void TdxBarDropDownListBox::DrawItem(int Index, TRect Rect, TOwnerDrawState State) {
  TCanvas* canvas = Canvas();
  if (HFONT font = FCombo->ListFontHandle())
    if (canvas) SelectObject(canvas->Handle(), font);
  const bool selected = State.Contains(odSelected);
  if (canvas) {
    SetBkColor(canvas->Handle(), ColorToRGB(selected ? clHighlight : clWindow));
    SetTextColor(canvas->Handle(), ColorToRGB(selected ? clHighlightText : clWindowText));
  }
  FCombo->DrawItem(Index, Rect, State);
}

void TdxBarDropDownListBox::MeasureItem(int Index, int& Height) { FCombo->MeasureItem(Index, Height); }

void TdxBarDropDownListBox::Choose() {
  const int index = ItemIndex();
  TcxObjectLinkScope alive(FCombo);
  TdxBarItemLink* link = FCombo->ActiveLink();
  if (link) {
    TdxBarItemLink* real = link->GetRealItemLink();
    if (real != link) real->RegisterUse(true);
  }
  if (TdxBarManager* M = FCombo->BarManager()) M->CloseAllMenus();
  if (alive.Alive() && index >= 0) FCombo->SetItemIndex(index);
}

void TdxBarDropDownListBox::Dispatch(TMessage& Message) {
  TcxObjectLinkScope alive(this);
  switch (Message.Msg) {
    case WM_CAPTURECHANGED:
      TCustomListBox::Dispatch(Message);
      if (alive.Alive()) WaitForCapture = false;
      return;
    case WM_ERASEBKGND:
      Message.Result = 1;
      return;
    case WM_MOUSEACTIVATE:
      // Like the menus: a click in the list leaves the form active and the editor focused.
      Message.Result = MA_NOACTIVATE;
      return;
    case WM_NCCALCSIZE: {
      TCustomListBox::Dispatch(Message);
      TdxBarManager* M = FCombo->BarManager();
      if (!alive.Alive() || !M || !Message.LParam) return;
      const int border = M->PainterClass()->GetDropDownListBorderWidth();
      RECT* r = Message.WParam ? &reinterpret_cast<NCCALCSIZE_PARAMS*>(Message.LParam)->rgrc[0]
                               : reinterpret_cast<RECT*>(Message.LParam);
      r->left += border;
      r->top += border;
      r->right = std::max(r->left, r->right - border);
      r->bottom = std::max(r->top, r->bottom - border);
      return;
    }
    case WM_NCPAINT: {
      TCustomListBox::Dispatch(Message);
      TdxBarManager* M = FCombo->BarManager();
      if (!alive.Alive() || !M || !HandleAllocated()) return;
      RECT w;
      GetWindowRect(FHandle, &w);
      HDC dc = GetWindowDC(FHandle);
      M->PainterClass()->DrawDropDownListBorder(dc, TRect{0, 0, w.right - w.left, w.bottom - w.top});
      ReleaseDC(FHandle, dc);
      return;
    }
    case WM_MOUSEMOVE: {
      const TPoint p{GET_X_LPARAM(Message.LParam), GET_Y_LPARAM(Message.LParam)};
      const TRect client = ClientRect();
      if (WaitForCapture && GetCapture() == FHandle && EditRectContains(client, p)) {
        // The opening press counts as made here: the list tracks from now on as if pressed
        // at this point (and keeps tracking when the mouse leaves it again).
        WaitForCapture = false;
        TMessage press{WM_LBUTTONDOWN, MK_LBUTTON, Message.LParam, 0};
        DefaultHandler(press);
        if (!alive.Alive()) return;
      }
      const int before = ItemIndex();
      TCustomListBox::Dispatch(Message);
      if (!alive.Alive()) return;
      const int index = ItemAtPos(p, true);
      if (index >= 0 && index != ItemIndex()) SetItemIndex(index);
      // The row under the mouse, or the one the list's own tracking took, shows in the combo.
      if (ItemIndex() >= 0 && ItemIndex() != before)
        if (TdxBarItemLink* link = FCombo->ActiveLink())
          if (auto* control = dynamic_cast<TdxBarComboControl*>(link->Control())) control->SetCurItemIndex(ItemIndex());
      return;
    }
    case WM_LBUTTONDOWN:
      WaitForCapture = false;
      TCustomListBox::Dispatch(Message);
      return;
    case WM_LBUTTONUP:
      TCustomListBox::Dispatch(Message);
      if (!alive.Alive()) return;
      if (WaitForCapture) {
        WaitForCapture = false;
        if (GetCapture() == FHandle) ReleaseCapture();
        return;
      }
      if (GetCapture() == FHandle) ReleaseCapture();
      Choose();
      return;
    case WM_KEYDOWN:
      if (ItemIndex() < 0 && Items()->Count() > 0) SetItemIndex(TopIndex());
      TCustomListBox::Dispatch(Message);
      if (!alive.Alive()) return;
      if (ItemIndex() >= 0)
        if (TdxBarItemLink* link = FCombo->ActiveLink())
          if (auto* control = dynamic_cast<TdxBarComboControl*>(link->Control())) control->SetCurItemIndex(ItemIndex());
      return;
  }
  TCustomListBox::Dispatch(Message);
}

// ---- What the bars ask ---------------------------------------------------------------------------------

TSize bx_ui_bars::EditLinkSize(TCustomdxBarControl* ABar, TdxBarItemLink* ALink) {
  TdxBarManager* M = ABar->BarManager();
  const TdxBarItemControlPainter* painter = ABar->Painter();
  auto* edit = dynamic_cast<TdxBarEdit*>(ALink->Item());
  if (!edit || !painter) return TSize{0, 0};
  const bool showsCaption = ABar->IsMenuLike() || edit->ShowCaption();
  const int caption =
      showsCaption ? painter->GetEditCaptionWidth(BarTextWidth(M->BarFontHandle(), StripAmpersands(ALink->Caption())),
                                                  ABar->IsMenuLike())
                   : 0;
  int width = edit->Width();
  if (ALink->UserDefine().Contains(udWidth) && ALink->UserWidth() > 0) width = ALink->UserWidth();
  int height = painter->GetEditControlHeight(M);
  if (showsCaption) height = std::max(height, ABar->ItemTextHeight());
  return TSize{caption + width, height};
}

void bx_ui_bars::PressWindowControl(TCustomdxBarControl* ABar, TdxBarItemControl* AControl, const TPoint& AClientPoint) {
  auto* control = dynamic_cast<TdxBarWinControl*>(AControl);
  if (!control || !control->IsEnabled()) return;
  TcxObjectLinkScope alive(control);
  auto* toolbar = dynamic_cast<TdxBarControl*>(ABar);
  if (toolbar && !toolbar->IsActive()) toolbar->EnterMenuMode(control);
  else if (ABar->SelectedControl() != control) ABar->SelectItem(control);
  if (!alive.Alive()) return;
  if (!control->Editing()) control->Click(false);
  if (!alive.Alive()) return;
  auto* combo = dynamic_cast<TCustomdxBarComboControl*>(control);
  if (!combo || !combo->ComboItem()) return;
  TRect area = combo->ButtonRect();
  if (!combo->ComboItem()->ShowEditor()) area.left = combo->WindowRect().left;
  if (EditRectContains(area, AClientPoint)) combo->SetDroppedDown(!combo->DroppedDown());
}

bool bx_ui_bars::IsOpenDropDownWindow(HWND AWnd) {
  if (!AWnd) return false;
  for (TCustomdxBarControl* c = ActiveBarControl(); c; c = c->NextActive()) {
    auto* combo = dynamic_cast<TCustomdxBarComboControl*>(c->SelectedControl());
    if (!combo || !combo->DroppedDown() || !combo->ComboItem()) continue;
    HWND window = combo->ComboItem()->GetDropDownWindow();
    if (window && (window == AWnd || IsChildWindowOf(AWnd, window))) return true;
  }
  return false;
}
