// The window items: the edit item and the combo items with their text value, the drop-down of a
// combo and its string list.

#include <algorithm>

#include "platform/controls/NativeControls.h"
#include "platform/gdi/DC.h"
#include "platform/gdi/GdiScope.h"
#include "platform/gdi/Primitives.h"
#include "platform/gdi/Text.h"
#include "platform/rtl/SysUtils.h"
#include "platform/vcl/Forms.h"
#include "platform/win/Windows.h"
#include "ui/bars/dxBarControls.h"
#include "ui/bars/dxBarItemControls.h"
#include "ui/bars/dxBarItemLinks.h"
#include "ui/bars/dxBarItems.h"
#include "ui/bars/dxBarManager.h"
#include "ui/bars/dxBarRoutines.h"
#include "ui/bars/dxBarUnit.h"
#include "ui/foundation/cxClasses.h"
#include "ui/foundation/cxControls.h"

namespace {

bool IsItemLoading(const TComponent* AItem) { return AItem->ComponentState().Contains(csLoading); }

}  // namespace

// ---- TdxBarWindowItem ----------------------------------------------------------------------------------

void TdxBarWindowItem::PublishProperties(TPublisher<TdxBarWindowItem>& P) {
  using W = TdxBarWindowItem;
  P.Property("Text", &W::Text, &W::SetText);
  P.Field("OnChange", &W::OnChange);
  P.Field("OnCurChange", &W::OnCurChange);
  P.Field("OnEnter", &W::OnEnter);
  P.Field("OnExit", &W::OnExit);
  P.Field("OnKeyDown", &W::OnKeyDown);
  P.Field("OnKeyUp", &W::OnKeyUp);
  P.Field("OnKeyPress", &W::OnKeyPress);
}

void TdxBarWindowItem::SetText(const String& Value) {
  if (FText != Value) ApplyText(Value);
}

void TdxBarWindowItem::ApplyText(const String& Value) {
  FText = Value;
  TcxObjectLinkScope alive(this);
  TextChanged();
  DoChange();
  if (alive.Alive()) TextChanged();
}

void TdxBarWindowItem::TextChanged() {
  for (TdxBarItemLink* link : std::vector<TdxBarItemLink*>(FLinks)) {
    auto* control = dynamic_cast<TdxBarWinControl*>(link->Control());
    if (!control) continue;
    // An idle editor keeps the value; the painter shows it.
    if (!control->Editing()) control->SetWindowText(FText);
    control->Repaint();
  }
}

String TdxBarWindowItem::GetCurText() const {
  TdxBarItemLink* link = ActiveLink();
  auto* control = link ? dynamic_cast<TdxBarWinControl*>(link->Control()) : nullptr;
  return control && control->Window() ? control->GetWindowText() : FText;
}

TdxBarItemLink* TdxBarWindowItem::EditingLink() const {
  TdxBarItemLink* link = ActiveLink();
  auto* control = link ? dynamic_cast<TdxBarWinControl*>(link->Control()) : nullptr;
  return control && control->Editing() ? link : nullptr;
}

void TdxBarWindowItem::ShowEditor(bool AOnlyVisible) {
  for (TdxBarItemLink* link : std::vector<TdxBarItemLink*>(FLinks)) {
    auto* control = dynamic_cast<TdxBarWinControl*>(link->Control());
    if (!control) continue;
    TCustomdxBarControl* bar = link->BarControl();
    if (AOnlyVisible && !(bar && bar->HandleAllocated() && IsWindowVisible(bar->Handle()))) continue;
    auto* toolbar = dynamic_cast<TdxBarControl*>(bar);
    if (!toolbar) return;
    TcxObjectLinkScope alive(control);
    toolbar->EnterMenuMode(control);
    if (alive.Alive()) control->Click(false);
    return;
  }
}

void TdxBarWindowItem::DoChange() {
  if (OnChange && !IsItemLoading(this)) OnChange(this);
}

void TdxBarWindowItem::DoCurChange() {
  if (OnCurChange) OnCurChange(this);
}

void TdxBarWindowItem::DoEnter() {
  if (OnEnter) OnEnter(this);
}

void TdxBarWindowItem::DoExit() {
  if (OnExit) OnExit(this);
}

void TdxBarWindowItem::DoKeyDown(uint16_t& Key, TShiftState Shift) {
  if (OnKeyDown) OnKeyDown(this, Key, Shift);
}

void TdxBarWindowItem::DoKeyUp(uint16_t& Key, TShiftState Shift) {
  if (OnKeyUp) OnKeyUp(this, Key, Shift);
}

void TdxBarWindowItem::DoKeyPress(uint32_t& Key) {
  if (OnKeyPress) OnKeyPress(this, Key);
}

// ---- TdxBarEdit --------------------------------------------------------------------------------------

void TdxBarEdit::PublishProperties(TPublisher<TdxBarEdit>& P) {
  using E = TdxBarEdit;
  P.Property("Glyph", &E::Glyph, &E::SetGlyph);
  P.Property("ImageIndex", &E::ImageIndex, &E::SetImageIndex).Default(-1);
  P.Property("MaxLength", &E::MaxLength, &E::SetMaxLength).Default(0);
  P.Property("ReadOnly", &E::ReadOnly, &E::SetReadOnly).Default(false);
  P.Property("ShowCaption", &E::ShowCaption, &E::SetShowCaption).Default(false);
  P.Property("Width", &E::Width, &E::SetWidth);
  P.Field("OnClick", &E::OnClick);
}

void TdxBarEdit::SetShowCaption(bool Value) {
  if (FShowCaption == Value) return;
  FShowCaption = Value;
  if (IsItemLoading(this)) return;
  for (TdxBarItemLink* link : std::vector<TdxBarItemLink*>(FLinks))
    if (link->Control()) link->Control()->Changed();
}

void TdxBarEdit::SetWidth(int Value) {
  Value = std::max(20, Value);
  if (FWidth == Value) return;
  FWidth = Value;
  if (!IsItemLoading(this)) WidthChanged();
}

void TdxBarEdit::WidthChanged() {
  for (TdxBarItemLink* link : std::vector<TdxBarItemLink*>(FLinks)) {
    if (link->UserDefine().Contains(udWidth)) continue;
    if (auto* control = dynamic_cast<TdxBarEditControl*>(link->Control())) control->WidthChanged();
  }
}

bool TdxBarEdit::CanSelectByAccelerator(TdxBarItemLink* ALink) const {
  if (!TdxBarWindowItem::CanSelectByAccelerator(ALink)) return false;
  return FShowCaption || !ALink || !ALink->Links() || !ALink->Links()->IsToolbar();
}

bool TdxBarEdit::IsDroppedDown() const {
  TdxBarItemLink* link = ActiveLink();
  auto* control = link ? dynamic_cast<TCustomdxBarComboControl*>(link->Control()) : nullptr;
  return control && control->DroppedDown();
}

void TdxBarEdit::DrawValue(TCanvas* ACanvas, TdxBarItemControl* AControl, const TRect& R) {
  TdxBarManager* M = BarManager();
  if (!M || !ACanvas) return;
  String text = FText;
  if (auto* control = dynamic_cast<TdxBarWinControl*>(AControl); control && control->Editing())
    text = control->GetWindowText();
  M->PainterClass()->DrawComboListItem(ACanvas->Handle(), R, text);
}

// ---- TCustomdxBarCombo -------------------------------------------------------------------------------

bool TCustomdxBarCombo::IsDropDownKey(uint16_t Key, TShiftState Shift) {
  bool result = Key != VK_TAB && Key != VK_RETURN && Key != VK_ESCAPE;
  if (OnCheckKeyForDropDownWindow) OnCheckKeyForDropDownWindow(this, Key, Shift, result);
  return result;
}

HWND TCustomdxBarCombo::GetDropDownWindow() {
  HWND window = nullptr;
  if (OnGetDropDownWindow) OnGetDropDownWindow(this, window);
  return window;
}

void TCustomdxBarCombo::DropDown(int X, int Y) {
  TcxObjectLinkScope alive(this);
  if (OnDropDown) OnDropDown(this);
  if (!alive.Alive()) return;
  HWND window = GetDropDownWindow();
  if (!window) return;
  InitDropDownWindow();
  if (!alive.Alive()) return;
  AdjustDropDownPosition(X, Y);
  SetWindowPos(window, nullptr, X, Y, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
  SetWindowPos(window, HWND_TOPMOST, 0, 0, 0, 0,
               SWP_SHOWWINDOW | SWP_FRAMECHANGED | SWP_NOACTIVATE | SWP_NOMOVE | SWP_NOSIZE);
  DropDownShown();
}

void TCustomdxBarCombo::AdjustDropDownPosition(int& X, int& Y) {
  HWND window = GetDropDownWindow();
  if (!window) return;
  TdxBarItemLink* link = ActiveLink();
  const TRect lr = link ? link->ItemRect() : TRect{};
  const int W = lr.right - lr.left, H = lr.bottom - lr.top;
  RECT wr;
  GetWindowRect(window, &wr);
  const int DW = wr.right - wr.left, DH = wr.bottom - wr.top;
  const TRect work = GetWorkAreaAtPoint(TPoint{X, Y});
  TCustomdxBarControl* bar = link ? link->BarControl() : nullptr;
  const bool side = bar && (bar->IsMenuLike() || bar->IsVertical());
  if (side) {
    if (X + DW > work.right && X - W - work.left > work.right - X) X = X - DW - W;
    if (Y + DH > work.bottom) Y = work.bottom - DH;
  } else {
    if (X + DW > work.right) X = work.right - DW;
    if (Y + DH > work.bottom && Y - H - work.top > work.bottom - Y) Y = Y - H - DH;
  }
  X = std::max(X, int(work.left));
  Y = std::max(Y, int(work.top));
}

void TCustomdxBarCombo::CloseUp() {
  if (HWND window = GetDropDownWindow()) ShowWindow(window, SW_HIDE);
  if (OnCloseUp) OnCloseUp(this);
}

// ---- TdxBarCustomCombo -------------------------------------------------------------------------------

TdxBarCustomCombo::TdxBarCustomCombo(TComponent* AOwner)
    : TCustomdxBarCombo(AOwner), FItems(std::make_unique<TStringList>()) {
  FItems->SetOnChange(TNotifyEvent(this, &TdxBarCustomCombo::ItemsChanged));
  FListBox = std::make_unique<TdxBarDropDownListBox>(this);
}

TdxBarCustomCombo::~TdxBarCustomCombo() {
  FListBox.reset();
  FItems->SetOnChange(TNotifyEvent());
}

void TdxBarCustomCombo::SetText(const String& Value) {
  if (FText == Value) return;
  if (FItemIndex == -1 || FItemIndex >= FItems->Count() || FItems->Get(FItemIndex) != Value)
    FItemIndex = FItems->IndexOf(Value);
  TCustomdxBarCombo::SetText(Value);
}

void TdxBarCustomCombo::SetItemIndex(int Value) {
  if (Value == FItemIndex) return;
  if (Value < 0 || Value >= FItems->Count()) Value = -1;
  FItemIndex = Value;
  // A new index always notifies, even when its string equals the text.
  ApplyText(Value >= 0 ? FItems->Get(Value) : String());
}

void TdxBarCustomCombo::SetItems(TStrings* Value) {
  if (Value) FItems->Assign(*Value);
}

void TdxBarCustomCombo::ItemsChanged(TObject*) {
  FWidestItem = -1;
  if (FItemIndex >= FItems->Count()) SetItemIndex(-1);
  else TextChanged();
}

void TdxBarCustomCombo::SetSorted(bool Value) {
  if (FSorted == Value) return;
  FSorted = Value;
  FItems->SetSorted(Value);
  FItemIndex = FItems->IndexOf(FText);
}

TCanvas* TdxBarCustomCombo::GetCanvas() const { return FDrawCanvas ? FDrawCanvas : FListBox->Canvas(); }

void TdxBarCustomCombo::MeasureItem(int Index, int& Height) {
  if (FItemHeight > 0) Height = FItemHeight;
  else {
    TCanvas* canvas = GetCanvas();
    HDC dc = canvas ? canvas->Handle() : nullptr;
    TSelectObject font(dc, ListFontHandle());
    SIZE s{0, 0};
    if (dc) GetTextExtentPoint32(dc, "Qq", &s);
    Height = s.cy;
  }
  if (OnMeasureItem) OnMeasureItem(this, Index, Height);
}

void TdxBarCustomCombo::GetItemWidth(int Index, int& Width) {
  TCanvas* canvas = GetCanvas();
  HDC dc = canvas ? canvas->Handle() : nullptr;
  TSelectObject font(dc, ListFontHandle());
  const String s = FItems->Get(Index);
  SIZE size{0, 0};
  if (dc) GetTextExtentPoint32(dc, s, &size);
  Width = size.cx + 2;
}

HFONT TdxBarCustomCombo::ListFontHandle() const {
  if (HFONT font = FListBox ? FListBox->ListFont() : nullptr) return font;
  TdxBarManager* M = BarManager();
  return M ? M->BarFontHandle() : nullptr;
}

int TdxBarCustomCombo::WidestItem() {
  HFONT font = ListFontHandle();
  if (FWidestItem >= 0 && FWidestFont == font) return FWidestItem;
  int widest = 0;
  for (int i = 0; i < FItems->Count(); ++i) {
    int w = 0;
    GetItemWidth(i, w);
    widest = std::max(widest, w);
  }
  FWidestItem = widest;
  FWidestFont = font;
  return widest;
}

int TdxBarCustomCombo::GetDropDownWidth() {
  int width = FDropDownWidth;
  const bool scrolls = FItems->Count() > FDropDownCount;
  const int scrollBar = GetSystemMetrics(SM_CXVSCROLL);
  if (width <= 0) {
    width = 0;
    if (TdxBarItemLink* link = ActiveLink()) {
      const TRect r = link->ItemRect();
      auto* control = dynamic_cast<TdxBarEditControl*>(link->Control());
      width = (r.right - r.left) - (control ? control->CaptionWidth() : 0) - 4;
      if (scrolls) width -= scrollBar;
    }
    width = std::max(width, WidestItem());
  }
  width += 4;
  if (scrolls) width += scrollBar;
  return width;
}

void TdxBarCustomCombo::InitDropDownWindow() {
  FListBox->Items()->Assign(*FItems);
  // The list is a window of its own, not a child of the bar: its rows take their heights from
  // here (the list's font, OnMeasureItem), not from a parent's measuring.
  int height = 4;
  const int n = std::min(FDropDownCount, FItems->Count());
  for (int i = 0; i < FItems->Count(); ++i) {
    int h = 0;
    MeasureItem(i, h);
    SendMessage(FListBox->Handle(), LB_SETITEMHEIGHT, WPARAM(i), MAKELPARAM(std::clamp(h, 1, 255), 0));
    if (i < n) height += h;
  }
  SetWindowPos(FListBox->Handle(), nullptr, 0, 0, GetDropDownWidth(), height,
               SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
}

HWND TdxBarCustomCombo::GetDropDownWindow() {
  HWND window = TCustomdxBarCombo::GetDropDownWindow();
  return window ? window : FListBox->Handle();
}

bool TdxBarCustomCombo::IsDropDownKey(uint16_t Key, TShiftState Shift) {
  bool result = Shift.Empty() && (Key == VK_PRIOR || Key == VK_NEXT || Key == VK_UP || Key == VK_DOWN);
  if (OnCheckKeyForDropDownWindow) OnCheckKeyForDropDownWindow(this, Key, Shift, result);
  return result;
}

void TdxBarCustomCombo::DropDown(int X, int Y) {
  TdxBarItemLink* link = ActiveLink();
  if (link && link->BarControl()) FListBox->SetParentWindow(link->BarControl()->Handle());
  FListBox->UseFontOf(link ? link->BarControl() : nullptr);
  // A new font: the widest string is measured again.
  FWidestItem = -1;
  TcxObjectLinkScope alive(this);
  TCustomdxBarCombo::DropDown(X, Y);
  if (alive.Alive()) SyncListWithText();
}

void TdxBarCustomCombo::DropDownShown() {
  const int button = GetSystemMetrics(SM_SWAPBUTTON) ? VK_RBUTTON : VK_LBUTTON;
  FListBox->WaitForCapture = GetAsyncKeyState(button) < 0;
  if (FListBox->WaitForCapture) SetCapture(FListBox->Handle());
}

void TdxBarCustomCombo::CloseUp() {
  TcxObjectLinkScope alive(this);
  TCustomdxBarCombo::CloseUp();
  if (alive.Alive()) FListBox->SetParentWindow(nullptr);
}

void TdxBarCustomCombo::DoCurChange() {
  TcxObjectLinkScope alive(this);
  TCustomdxBarCombo::DoCurChange();
  if (alive.Alive()) SyncListWithText();
}

int TdxBarCustomCombo::FindPrefix(const String& AText) const {
  const String t = AnsiUpperCase(AText);
  if (t.empty()) return -1;
  int best = -1;
  size_t len = 0;
  for (int i = 0; i < FItems->Count(); ++i) {
    const String s = AnsiUpperCase(FItems->Get(i));
    if (s.size() < len || s.compare(0, len, t, 0, len) != 0) continue;
    size_t n = len;
    while (n < s.size() && n < t.size() && s[n] == t[n]) ++n;
    if (n == t.size()) return i;
    if (n > len) {
      len = n;
      best = i;
    }
  }
  return best;
}

void TdxBarCustomCombo::SyncListWithText() {
  TdxBarItemLink* link = ActiveLink();
  auto* control = link ? dynamic_cast<TdxBarComboControl*>(link->Control()) : nullptr;
  if (!control) return;
  const String text = control->GetWindowText();
  int i = control->CurItemIndex();
  if (i < 0 || i >= FItems->Count() || FItems->Get(i) != text) i = FindPrefix(text);
  control->StoreCurItemIndex(i);
  if (!control->DroppedDown() || !FListBox->HandleAllocated()) return;
  if (i >= 0 && AnsiCompareText(FItems->Get(i), text) == 0) FListBox->SetItemIndex(i);
  else {
    FListBox->SetItemIndex(-1);
    if (i >= 0) FListBox->SetTopIndex(i);
  }
}

void TdxBarCustomCombo::DrawItem(int Index, const TRect& R, TOwnerDrawState State) {
  TCanvas* canvas = GetCanvas();
  if (!canvas) return;
  if (OnDrawItem) OnDrawItem(this, canvas, Index, R, State);
  else if (TdxBarManager* M = BarManager())
    M->PainterClass()->DrawComboItemText(canvas->Handle(), R,
                                         Index >= 0 && Index < FItems->Count() ? FItems->Get(Index) : FText);
  if (State.Contains(odFocused)) {
    RECT r = R;
    DrawFocusRect(canvas->Handle(), &r);
  }
}

void TdxBarCustomCombo::DrawValue(TCanvas* ACanvas, TdxBarItemControl* AControl, const TRect& R) {
  TCanvas* old = FDrawCanvas;
  FDrawCanvas = ACanvas;
  FPaintingValue = true;
  int index = FItemIndex;
  TdxBarItemLink* editing = EditingLink();
  if (editing && editing->Control() == AControl)
    if (auto* combo = dynamic_cast<TdxBarComboControl*>(AControl)) index = combo->CurItemIndex();
  TcxObjectLinkScope alive(this);
  try {
    if (index < 0) TdxBarEdit::DrawValue(ACanvas, AControl, R);
    else DrawItem(index, R, TOwnerDrawState{});
  } catch (...) {
    if (alive.Alive()) {
      FDrawCanvas = old;
      FPaintingValue = false;
    }
    throw;
  }
  if (!alive.Alive()) return;
  FDrawCanvas = old;
  FPaintingValue = false;
}

void TdxBarCombo::PublishProperties(TPublisher<TdxBarCombo>& P) {
  using C = TdxBarCombo;
  P.Property("ShowEditor", [](const C& c) { return !c.HideEditor(); }, [](C& c, bool v) { c.SetShowEditor(v); })
      .Default(true);
  P.Property("DropDownCount", &C::DropDownCount, &C::SetDropDownCount).Default(8);
  P.Property("DropDownWidth", &C::DropDownWidth, &C::SetDropDownWidth).Default(0);
  P.Property("ItemHeight", &C::ItemHeight, &C::SetItemHeight).Default(0);
  P.Property("Items", &C::Items, &C::SetItems);
  P.Property("Sorted", &C::Sorted, &C::SetSorted).Default(false);
  P.Property("ItemIndex", &C::ItemIndex, &C::SetItemIndex);
  P.Field("OnCloseUp", &C::OnCloseUp);
  P.Field("OnDropDown", &C::OnDropDown);
}
