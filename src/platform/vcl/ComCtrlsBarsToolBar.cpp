// The tool bar and its buttons.

#include <algorithm>

#include "platform/controls/UxTheme.h"
#include "platform/gdi/DC.h"
#include "platform/gdi/Objects.h"
#include "platform/gdi/Primitives.h"
#include "platform/gdi/Text.h"
#include "platform/rtl/Exceptions.h"
#include "platform/vcl/ComCtrlsBars.h"
#include "platform/vcl/Menus.h"
#include "platform/win/Screen.h"

namespace {
constexpr int kDropDownWidth = 12;  // the arrow part of a drop-down button
constexpr int kSeparatorWidth = 8;
// The button whose menu is open (cleared when the button goes while the menu runs).
TToolButton* GDroppedButton = nullptr;
}  // namespace

// ---- TToolButton ----------------------------------------------------------------------------------

void TToolButton::PublishProperties(TPublisher<TToolButton>& P) {
  P.Property("Style", &TToolButton::Style, &TToolButton::SetStyle).Default(tbsButton);
  P.Property("Grouped", &TToolButton::Grouped, &TToolButton::SetGrouped).Default(false);
  P.Property("AllowAllUp", &TToolButton::AllowAllUp, &TToolButton::SetAllowAllUp).Default(false);
  P.Property("Down", &TToolButton::Down, &TToolButton::SetDown).Default(false);
  P.Property("ImageIndex", &TToolButton::ImageIndex, &TToolButton::SetImageIndex).Default(-1);
  P.Property("Wrap", &TToolButton::Wrap, &TToolButton::SetWrap).Default(false);
  P.Property("Indeterminate", &TToolButton::Indeterminate, &TToolButton::SetIndeterminate).Default(false);
  P.Property("AutoSize", &TToolButton::AutoSize, &TToolButton::SetAutoSize).Default(false);
  P.Property("DropdownMenu", &TToolButton::DropdownMenu, &TToolButton::SetDropdownMenu);
  P.Property("MenuItem", &TToolButton::MenuItem, &TToolButton::SetMenuItem);
}

TToolButton::TToolButton(TComponent* AOwner) : TGraphicControl(AOwner) {
  FControlStyle = TControlStyle{csCaptureMouse, csSetCaption};
  FWidth = 23;
  FHeight = 22;
}

TToolButton::~TToolButton() {
  if (GDroppedButton == this) GDroppedButton = nullptr;
  if (FToolBar) FToolBar->RemoveButton(this);
  FToolBar = nullptr;
  if (FDropdownMenu) FDropdownMenu->RemoveFreeNotification(this);
  if (FMenuItem) FMenuItem->RemoveFreeNotification(this);
}

void TToolButton::SetParent(TWinControl* AParent) {
  if (AParent == FParent) return;
  TToolBar* old = FToolBar;
  if (old && AParent != old) old->RemoveButton(this);
  TGraphicControl::SetParent(AParent);
  if (auto* bar = dynamic_cast<TToolBar*>(AParent); bar && bar != old) bar->InsertButton(this);
}

int TToolButton::Index() const {
  if (!FToolBar) return -1;
  const auto& b = FToolBar->FButtons;
  return int(std::find(b.begin(), b.end(), this) - b.begin());
}

void TToolButton::Changed() {
  if (FToolBar) FToolBar->RepositionButtons();
  Invalidate();
}

void TToolButton::SetStyle(TToolButtonStyle Value) {
  if (Value == FStyle) return;
  const bool wasSeparator = FStyle == tbsSeparator || FStyle == tbsDivider;
  FStyle = Value;
  const bool separator = Value == tbsSeparator || Value == tbsDivider;
  if (separator && !wasSeparator && !ComponentState().Contains(csLoading)) FWidth = kSeparatorWidth;
  Changed();
}

void TToolButton::SetGrouped(bool Value) {
  if (Value == FGrouped) return;
  FGrouped = Value;
  if (FDown) UpdateGroup();
}

void TToolButton::SetDown(bool Value) {
  if (Value == FDown) return;
  FDown = Value;
  if (Value) UpdateGroup();
  Invalidate();
}

void TToolButton::UpdateGroup() {
  if (!FToolBar || !FGrouped || FStyle != tbsCheck || !FDown) return;
  // The neighbouring grouped check buttons on both sides form the group.
  const auto& b = FToolBar->FButtons;
  const int me = Index();
  auto member = [](TToolButton* t) { return t->FGrouped && t->FStyle == tbsCheck; };
  for (int dir : {-1, 1})
    for (int i = me + dir; i >= 0 && i < int(b.size()) && member(b[size_t(i)]); i += dir)
      if (b[size_t(i)]->FDown) {
        b[size_t(i)]->FDown = false;
        b[size_t(i)]->Invalidate();
      }
}

void TToolButton::SetImageIndex(int Value) {
  if (Value == FImageIndex) return;
  FImageIndex = Value;
  // An AutoSize button is as wide as its image.
  if (FAutoSize)
    Changed();
  else
    Invalidate();
}

void TToolButton::SetAutoSize(bool Value) {
  if (Value == FAutoSize) return;
  FAutoSize = Value;
  Changed();
}

void TToolButton::SetWrap(bool Value) {
  if (Value == FWrap) return;
  FWrap = Value;
  Changed();
}

void TToolButton::SetIndeterminate(bool Value) {
  if (Value == FIndeterminate) return;
  FIndeterminate = Value;
  Invalidate();
}

void TToolButton::SetDropdownMenu(TPopupMenu* Value) {
  if (Value == FDropdownMenu) return;
  if (FDropdownMenu) FDropdownMenu->RemoveFreeNotification(this);
  FDropdownMenu = Value;
  if (Value) Value->FreeNotification(this);
}

void TToolButton::SetMenuItem(TMenuItem* Value) {
  if (Value == FMenuItem) return;
  if (FMenuItem) FMenuItem->RemoveFreeNotification(this);
  FMenuItem = Value;
  if (!Value) return;
  Value->FreeNotification(this);
  // The button shows the item.
  SetCaption(Value->Caption());
  SetHint(Value->Hint());
  SetImageIndex(Value->ImageIndex());
  SetEnabled(Value->Enabled());
}

void TToolButton::Notification(TComponent* AComponent, TOperation Operation) {
  TGraphicControl::Notification(AComponent, Operation);
  if (Operation != opRemove) return;
  if (AComponent == FDropdownMenu) FDropdownMenu = nullptr;
  if (AComponent == FMenuItem) FMenuItem = nullptr;
}

void TToolButton::Click() {
  if (FMenuItem) FMenuItem->Click();
  else TGraphicControl::Click();
}

bool TToolButton::CheckMenuDropdown() {
  if (!FDropdownMenu || !FParent) return false;
  const TPoint p = ClientToScreen(TPoint{0, FHeight});
  // Shown pressed while the menu is open; the menu's commands may free the button.
  TToolButton* outer = GDroppedButton;
  GDroppedButton = this;
  FPressed = true;
  Repaint();
  FDropdownMenu->Popup(p.x, p.y);
  if (GDroppedButton == this) {
    FPressed = false;
    Invalidate();
  }
  GDroppedButton = outer;
  return true;
}

void TToolButton::MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y) {
  TGraphicControl::MouseDown(Button, Shift, X, Y);
  if (Button != mbLeft || !Enabled() || FStyle == tbsSeparator || FStyle == tbsDivider) return;
  if (FStyle == tbsDropDown && (X >= FWidth - kDropDownWidth || !OnClick) && FDropdownMenu) {
    // The menu runs its own loop; the button is not pressed afterwards.
    if (MouseCapture()) SetMouseCapture(false);
    CheckMenuDropdown();
    return;
  }
  FPressed = true;
  FTracking = true;
  Invalidate();
}

void TToolButton::MouseMove(TShiftState Shift, int X, int Y) {
  TGraphicControl::MouseMove(Shift, X, Y);
  if (!FTracking) return;
  const bool inside = X >= 0 && X < FWidth && Y >= 0 && Y < FHeight;
  if (inside != FPressed) {
    FPressed = inside;
    Invalidate();
  }
}

void TToolButton::MouseUp(TMouseButton Button, TShiftState Shift, int X, int Y) {
  TGraphicControl::MouseUp(Button, Shift, X, Y);
  if (!FTracking || Button != mbLeft) return;
  FTracking = false;
  FPressed = false;
  const bool inside = X >= 0 && X < FWidth && Y >= 0 && Y < FHeight;
  Invalidate();
  if (!inside) return;
  if (FStyle == tbsCheck) {
    // The down button of a group stays down unless the group allows all up.
    if (!(FDown && FGrouped && !FAllowAllUp)) SetDown(!FDown);
  }
  Click();
}

void TToolButton::Dispatch(TMessage& M) {
  switch (M.Msg) {
    case CM_MOUSEENTER:
    case CM_MOUSELEAVE: {
      const bool hot = M.Msg == CM_MOUSEENTER;
      TGraphicControl::Dispatch(M);
      if (hot != FHot) {
        FHot = hot;
        if (Enabled()) Invalidate();
      }
      return;
    }
    case CM_VISIBLECHANGED:
      TGraphicControl::Dispatch(M);
      if (FToolBar) FToolBar->RepositionButtons();
      return;
    case CM_TEXTCHANGED:
      TGraphicControl::Dispatch(M);
      if (FToolBar && FToolBar->FShowCaptions) FToolBar->RepositionButtons();
      Invalidate();
      return;
    case CM_ENABLEDCHANGED:
      TGraphicControl::Dispatch(M);
      if (!Enabled()) FPressed = FTracking = false;
      Invalidate();
      return;
    default: break;
  }
  TGraphicControl::Dispatch(M);
}

void TToolButton::Paint() {
  using namespace UxTheme;
  TCanvas* c = Canvas();
  const TRect r = ClientRect();
  const bool flat = !FToolBar || FToolBar->FFlat;
  HTHEME theme = FToolBar && FToolBar->HandleAllocated() ? OpenThemeData(FToolBar->Handle(), "ToolBar") : 0;
  HDC dc = c->Handle();
  if (FStyle == tbsSeparator || FStyle == tbsDivider) {
    if (FStyle == tbsDivider) {
      const int x = (r.left + r.right) / 2 - 1;
      RECT line{x, r.top + 2, x + 2, r.bottom - 2};
      if (theme) {
        // The provider's separator of a horizontal bar (an upright line), centred in the gap.
        RECT gap{r.left, r.top + 2, r.right, r.bottom - 2};
        DrawThemeBackground(theme, dc, TP_SEPARATOR, TS_NORMAL, &gap, nullptr);
      } else {
        DrawEdge(dc, &line, EDGE_ETCHED, BF_LEFT);
      }
    }
    if (theme) CloseThemeData(theme);
    return;
  }
  const bool enabled = Enabled();
  const bool pressed = FPressed && enabled;
  const bool down = FDown || FIndeterminate;
  const bool hot = FHot && enabled;
  const bool dropDown = FStyle == tbsDropDown;
  RECT face = r;
  if (dropDown) face.right -= kDropDownWidth;
  RECT arrow{face.right, r.top, r.right, r.bottom};
  if (theme) {
    int state = TS_NORMAL;
    if (!enabled) state = down ? TS_CHECKED : TS_DISABLED;
    else if (pressed) state = TS_PRESSED;
    else if (down) state = hot ? TS_HOTCHECKED : TS_CHECKED;
    else if (hot) state = TS_HOT;
    if (state != TS_NORMAL && state != TS_DISABLED) {
      DrawThemeBackground(theme, dc, TP_BUTTON, state, &face, nullptr);
      if (dropDown) DrawThemeBackground(theme, dc, TP_SPLITBUTTONDROPDOWN, state, &arrow, nullptr);
    } else if (!flat) {
      DrawThemeBackground(theme, dc, TP_BUTTON, state == TS_DISABLED ? TS_DISABLED : TS_NORMAL, &face, nullptr);
    }
  } else {
    if (down && !pressed && !hot) {
      c->Brush()->SetStyle(bsSolid);
      c->Brush()->SetColor(cl3DLight);
      c->FillRect(TRect{face.left + 1, face.top + 1, face.right - 1, face.bottom - 1});
    }
    auto edge = [&](RECT rc) {
      if (pressed || down) DrawEdge(dc, &rc, flat ? BDR_SUNKENOUTER : EDGE_SUNKEN, BF_RECT);
      else if (!flat) DrawEdge(dc, &rc, EDGE_RAISED, BF_RECT);
      else if (hot) DrawEdge(dc, &rc, BDR_RAISEDINNER, BF_RECT);
    };
    edge(face);
    if (dropDown) edge(arrow);
  }
  if (dropDown) {
    // A small arrow pointing down.
    const int cx = (arrow.left + arrow.right) / 2, cy = (arrow.top + arrow.bottom) / 2 - 1;
    c->Pen()->SetColor(enabled ? clBtnText : clGrayText);
    for (int i = 0; i < 3; ++i) {
      c->MoveTo(cx - 2 + i, cy + i);
      c->LineTo(cx + 3 - i, cy + i);
    }
  }
  // Image and caption, one pixel down and right while pressed (unthemed).
  const int shift = (pressed || down) && !theme ? 1 : 0;
  TCustomImageList* images = FToolBar ? FToolBar->FImages : nullptr;
  TCustomImageList* disabled = FToolBar ? FToolBar->FDisabledImages : nullptr;
  const bool showImage = images && FImageIndex >= 0 && FImageIndex < images->Count();
  const int iw = showImage ? images->Width() : 0, ih = showImage ? images->Height() : 0;
  const bool captions = FToolBar && FToolBar->FShowCaptions && !Caption().empty();
  const bool list = FToolBar && FToolBar->FList;
  int tw = 0, th = 0;
  c->Font()->Assign(Font());
  if (!enabled) c->Font()->SetColor(clGrayText);
  if (captions) {
    c->RequiredState(TCanvasState{csHandleValid, csFontValid});
    SIZE sz{0, 0};
    GetTextExtentPoint32(c->Handle(), Caption(), &sz);
    tw = sz.cx;
    th = sz.cy;
  }
  const int fw = face.right - face.left, fh = face.bottom - face.top;
  int ix = 0, iy = 0, tx = 0, ty = 0;
  if (list) {
    const int total = iw + (iw && tw ? 4 : 0) + tw;
    ix = face.left + (fw - total) / 2;
    tx = ix + iw + (iw && tw ? 4 : 0);
    iy = face.top + (fh - ih) / 2;
    ty = face.top + (fh - th) / 2;
  } else {
    const int total = ih + (ih && th ? 2 : 0) + th;
    iy = face.top + (fh - total) / 2;
    ty = iy + ih + (ih && th ? 2 : 0);
    ix = face.left + (fw - iw) / 2;
    tx = face.left + (fw - tw) / 2;
  }
  if (showImage) {
    if (!enabled && disabled && FImageIndex < disabled->Count())
      disabled->Draw(c, ix + shift, iy + shift, FImageIndex, true);
    else
      images->Draw(c, ix + shift, iy + shift, FImageIndex, enabled);
  }
  if (captions) {
    c->Brush()->SetStyle(bsClear);
    c->RequiredState(TCanvasState{csHandleValid, csFontValid, csBrushValid});
    RECT tr{tx + shift, ty + shift, tx + shift + tw, ty + shift + th};
    DrawText(c->Handle(), Caption(), -1, &tr, DT_SINGLELINE | DT_NOPREFIX);
  }
  if (theme) CloseThemeData(theme);
}

// ---- TToolBar -------------------------------------------------------------------------------------

void TToolBar::PublishProperties(TPublisher<TToolBar>& P) {
  P.Property("ButtonWidth", &TToolBar::ButtonWidth, &TToolBar::SetButtonWidth).Default(23);
  P.Property("ButtonHeight", &TToolBar::ButtonHeight, &TToolBar::SetButtonHeight).Default(22);
  P.Property("Images", &TToolBar::Images, &TToolBar::SetImages);
  P.Property("DisabledImages", &TToolBar::DisabledImages, &TToolBar::SetDisabledImages);
  P.Property("ShowCaptions", &TToolBar::ShowCaptions, &TToolBar::SetShowCaptions).Default(false);
  P.Property("List", &TToolBar::List, &TToolBar::SetList).Default(false);
  P.Property("Flat", &TToolBar::Flat, &TToolBar::SetFlat).Default(false);
  P.Property("Wrapable", &TToolBar::Wrapable, &TToolBar::SetWrapable).Default(true);
  P.Property("AutoSize", &TToolBar::AutoSize, &TToolBar::SetAutoSize).Default(false);
  P.Property("Indent", &TToolBar::Indent, &TToolBar::SetIndent).Default(0);
}

TToolBar::TToolBar(TComponent* AOwner) : TCustomControl(AOwner), FImageChangeLink(std::make_unique<TChangeLink>()) {
  FControlStyle = TControlStyle{csAcceptsControls, csCaptureMouse, csClickEvents, csDoubleClicks, csOpaque};
  FAlign = alTop;
  FWidth = 150;
  FHeight = 29;
  FImageChangeLink->OnChange = TNotifyEvent(this, &TToolBar::ImageListChange);
}

TToolBar::~TToolBar() {
  for (TToolButton* b : FButtons) b->FToolBar = nullptr;
  FButtons.clear();
  for (TCustomImageList* l : {FImages, FDisabledImages})
    if (l) {
      l->UnRegisterChanges(FImageChangeLink.get());
      l->RemoveFreeNotification(this);
    }
}

TToolButton* TToolBar::Buttons(int Index) const {
  if (Index < 0 || Index >= int(FButtons.size()))
    throw EListError("List index out of bounds (" + std::to_string(Index) + ")");
  return FButtons[size_t(Index)];
}

void TToolBar::InsertButton(TToolButton* Button) {
  FButtons.push_back(Button);
  Button->FToolBar = this;
  RepositionButtons();
}

void TToolBar::RemoveButton(TToolButton* Button) {
  auto it = std::find(FButtons.begin(), FButtons.end(), Button);
  if (it == FButtons.end()) return;
  FButtons.erase(it);
  Button->FToolBar = nullptr;
  if (!ComponentState().Contains(csDestroying)) RepositionButtons();
}

void TToolBar::SetButtonWidth(int Value) {
  Value = std::max(0, Value);
  if (Value == FButtonWidth) return;
  FButtonWidth = Value;
  RepositionButtons();
}

void TToolBar::SetButtonHeight(int Value) {
  Value = std::max(0, Value);
  if (Value == FButtonHeight) return;
  FButtonHeight = Value;
  RepositionButtons();
}

void TToolBar::SetImages(TCustomImageList* Value) {
  if (Value == FImages) return;
  if (FImages && FImages != FDisabledImages) {
    FImages->UnRegisterChanges(FImageChangeLink.get());
    FImages->RemoveFreeNotification(this);
  }
  FImages = Value;
  if (Value) {
    Value->RegisterChanges(FImageChangeLink.get());
    Value->FreeNotification(this);
  }
  RepositionButtons();
  Invalidate();
}

void TToolBar::SetDisabledImages(TCustomImageList* Value) {
  if (Value == FDisabledImages) return;
  if (FDisabledImages && FDisabledImages != FImages) FDisabledImages->RemoveFreeNotification(this);
  FDisabledImages = Value;
  if (Value) Value->FreeNotification(this);
  Invalidate();
}

void TToolBar::ImageListChange(TObject*) {
  RepositionButtons();
  Invalidate();
}

void TToolBar::Notification(TComponent* AComponent, TOperation Operation) {
  TCustomControl::Notification(AComponent, Operation);
  if (Operation != opRemove) return;
  if (AComponent == FImages) FImages = nullptr;
  if (AComponent == FDisabledImages) FDisabledImages = nullptr;
}

void TToolBar::SetShowCaptions(bool Value) {
  if (Value == FShowCaptions) return;
  FShowCaptions = Value;
  RepositionButtons();
  Invalidate();
}

void TToolBar::SetList(bool Value) {
  if (Value == FList) return;
  FList = Value;
  RepositionButtons();
  Invalidate();
}

void TToolBar::SetFlat(bool Value) {
  if (Value == FFlat) return;
  FFlat = Value;
  Invalidate();
}

void TToolBar::SetWrapable(bool Value) {
  if (Value == FWrapable) return;
  FWrapable = Value;
  RepositionButtons();
}

void TToolBar::SetAutoSize(bool Value) {
  if (Value == FAutoSize) return;
  FAutoSize = Value;
  RepositionButtons();
}

void TToolBar::SetIndent(int Value) {
  Value = std::max(0, Value);
  if (Value == FIndent) return;
  FIndent = Value;
  RepositionButtons();
}

TPoint TToolBar::ButtonSize() {
  int w = FButtonWidth, h = FButtonHeight;
  const int iw = FImages ? FImages->Width() : 0, ih = FImages ? FImages->Height() : 0;
  int tw = 0, th = 0;
  if (FShowCaptions && ScreenInitialized()) {
    HDC dc = GetDC(nullptr);
    if (dc) {
      HGDIOBJ old = SelectObject(dc, Font()->Handle());
      for (TToolButton* b : FButtons) {
        if (b->FStyle == tbsSeparator || b->FStyle == tbsDivider || b->Caption().empty()) continue;
        SIZE sz{0, 0};
        GetTextExtentPoint32(dc, b->Caption(), &sz);
        // An AutoSize button's caption widens only that button; all share the height.
        if (!b->FAutoSize) tw = std::max(tw, int(sz.cx));
        th = std::max(th, int(sz.cy));
      }
      SelectObject(dc, old);
      ReleaseDC(nullptr, dc);
    }
  }
  if (FShowCaptions && th > 0) {
    if (FList) {
      if (tw > 0) w = std::max(w, iw + (iw ? 4 : 0) + tw + 8);
      h = std::max(h, std::max(ih, th) + 6);
    } else {
      if (tw > 0) w = std::max(w, std::max(iw, tw) + 8);
      h = std::max(h, ih + (ih ? 2 : 0) + th + 6);
    }
    w = std::max(w, iw + 7);
  } else {
    w = std::max(w, iw + 7);
    h = std::max(h, ih + 6);
  }
  return TPoint{w, h};
}

int TToolBar::AutoButtonWidth(TToolButton* Button) {
  TCustomImageList* images = FImages;
  const bool image = images && Button->FImageIndex >= 0 && Button->FImageIndex < images->Count();
  const int iw = image ? images->Width() : 0;
  int tw = 0;
  if (FShowCaptions && !Button->Caption().empty() && ScreenInitialized()) {
    if (HDC dc = GetDC(nullptr)) {
      HGDIOBJ old = SelectObject(dc, Font()->Handle());
      SIZE sz{0, 0};
      GetTextExtentPoint32(dc, Button->Caption(), &sz);
      tw = sz.cx;
      SelectObject(dc, old);
      ReleaseDC(nullptr, dc);
    }
  }
  if (tw == 0) return std::max(iw, FImages ? FImages->Width() : 16) + 7;
  return (FList ? iw + (iw ? 4 : 0) + tw : std::max(iw, tw)) + 8;
}

void TToolBar::RepositionButtons() {
  if (FRepositioning || ComponentState().Contains(csLoading) || ComponentState().Contains(csDestroying)) return;
  FRepositioning = true;
  try {
    const TPoint size = ButtonSize();
    const int limit = ClientWidth();
    int x = FIndent, y = 0, rows = 1;
    bool rowHasButtons = false;
    for (size_t i = 0; i < FButtons.size(); ++i) {
      TToolButton* b = FButtons[i];
      if (!b->Visible()) continue;
      const bool separator = b->FStyle == tbsSeparator || b->FStyle == tbsDivider;
      int w = separator ? b->Width() : b->FAutoSize ? AutoButtonWidth(b) : size.x;
      if (b->FStyle == tbsDropDown) w += kDropDownWidth;
      if (FWrapable && rowHasButtons && x + w > limit) {
        x = FIndent;
        y += size.y;
        ++rows;
        rowHasButtons = false;
      }
      b->SetBounds(x, y, w, size.y);
      x += w;
      rowHasButtons = true;
      if (b->FWrap) {
        // A line break, unless no visible button follows.
        bool more = false;
        for (size_t k = i + 1; k < FButtons.size() && !more; ++k) more = FButtons[k]->Visible();
        if (more) {
          x = FIndent;
          y += size.y;
          ++rows;
          rowHasButtons = false;
        }
      }
    }
    FRowCount = rows;
    if (FAutoSize && !FButtons.empty()) {
      const int border = FHeight - ClientHeight();
      const int want = rows * size.y + border;
      if (want != FHeight) SetHeight(want);
    }
  } catch (...) {
    FRepositioning = false;
    throw;
  }
  FRepositioning = false;
  Invalidate();
}

void TToolBar::Resize() {
  TCustomControl::Resize();
  RepositionButtons();
}

void TToolBar::Loaded() {
  TCustomControl::Loaded();
  RepositionButtons();
}

void TToolBar::GetChildren(const TGetChildProc& Proc, TComponent* Root) {
  // The buttons in their order, then any other child.
  for (TToolButton* b : FButtons)
    if (b->Owner() == Root) Proc(b);
  for (int i = 0; i < ControlCount(); ++i) {
    TControl* c = Controls(i);
    if (c->Owner() == Root && !dynamic_cast<TToolButton*>(c)) Proc(c);
  }
}

void TToolBar::Dispatch(TMessage& M) {
  TCustomControl::Dispatch(M);
  if (M.Msg == CM_FONTCHANGED && FShowCaptions) RepositionButtons();
  if (M.Msg == WM_THEMECHANGED) Invalidate();
}

void TToolBar::Paint() {
  Canvas()->Brush()->SetStyle(bsSolid);
  Canvas()->Brush()->SetColor(Color());
  Canvas()->FillRect(ClientRect());
  OnPaint(this);
}
