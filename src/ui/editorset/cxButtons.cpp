// The push button: owner drawing through the look-and-feel painter, face colours, hot tracking,
// the drop-down menu and the context menu.

#include "ui/editorset/cxButtons.h"

#include "platform/controls/NativeControls.h"
#include "platform/gdi/Rects.h"
#include "platform/vcl/ActnList.h"
#include "platform/vcl/Menus.h"
#include "ui/foundation/cxClasses.h"
#include "ui/foundation/cxGraphics.h"
#include "ui/foundation/cxLookAndFeels.h"
#include "ui/foundation/dxUxTheme.h"

namespace {

// The width of the arrow part of a cxbkDropDownButton, and how far the main face reaches under it.
constexpr int cxDropDownArrowWidth = 15;
constexpr int cxDropDownMainPartCut = 13;

// Tells whether a menu was freed while it ran (its item handlers may free it).
class TButtonMenuWatcher : public TComponent {
public:
  explicit TButtonMenuWatcher(TComponent* AMenu) : TComponent(nullptr), FMenu(AMenu) { AMenu->FreeNotification(this); }
  ~TButtonMenuWatcher() override {
    if (FMenu) FMenu->RemoveFreeNotification(this);
  }
  void Notification(TComponent* AComponent, TOperation Operation) override {
    TComponent::Notification(AComponent, Operation);
    if (Operation == opRemove && AComponent == FMenu) FMenu = nullptr;
  }
  bool Gone() const { return FMenu == nullptr; }

private:
  TComponent* FMenu;
};

bool ButtonIsDesigning(const TComponent* AComponent) { return AComponent->ComponentState().Contains(csDesigning); }

}  // namespace

TcxLookAndFeelPainterClass GetButtonPainter(TcxLookAndFeel* ALookAndFeel) {
  TcxLookAndFeelPainterClass painter = ALookAndFeel->GetPainter();
  if (painter->LookAndFeelStyleCode() == cxStyleOffice11) {
    if (IsThemeTypeAvailable(tokButton)) return TcxWinXPLookAndFeelPainter::Instance();
    return TcxStandardLookAndFeelPainter::Instance();
  }
  return painter;
}

// ---- TcxButtonColors ------------------------------------------------------------------------------

void TcxButtonColors::PublishProperties(TPublisher<TcxButtonColors>& P) {
  using C = TcxButtonColors;
  P.Property("AssignedColors", &C::AssignedColors, &C::SetAssignedColors).Stored(false);
  auto colour = [&P](const char* AName, TcxButtonState AState) {
    P.Property(
         AName, [AState](const C& c) { return c.Color(AState); },
         [AState](C& c, TColor v) { c.SetColor(AState, v); })
        .IntegerType("TColor")
        .StoredFunction([AState](const TObject* o) {
          return static_cast<const C*>(o)->AssignedColors().Contains(AState);
        });
  };
  colour("Default", cxbsDefault);
  colour("Normal", cxbsNormal);
  colour("Hot", cxbsHot);
  colour("Pressed", cxbsPressed);
  colour("Disabled", cxbsDisabled);
}

TcxButtonColors::TcxButtonColors(TcxCustomButton* AButton) : FButton(AButton) {}

void TcxButtonColors::Changed() {
  if (FButton) FButton->Invalidate();
}

TColor TcxButtonColors::GetColor(TcxButtonState AState) const {
  if (FAssignedColors.Contains(AState)) return FColors[AState];
  return AState == cxbsNormal ? FColors[cxbsDefault] : FColors[cxbsNormal];
}

void TcxButtonColors::SetColor(TcxButtonState AState, TColor Value) {
  if (Value == clNone || Value == clDefault) {
    FColors[AState] = clDefault;
    FAssignedColors.Exclude(AState);
    Changed();
    return;
  }
  if (Value == FColors[AState]) return;
  FColors[AState] = Value;
  FAssignedColors.Include(AState);
  Changed();
}

void TcxButtonColors::SetAssignedColors(TcxButtonAssignedColors Value) {
  if (Value == FAssignedColors || !FButton || !ButtonIsDesigning(FButton)) return;
  for (int s = cxbsDefault; s <= cxbsDisabled; ++s) {
    const auto state = TcxButtonState(s);
    if (!Value.Contains(state)) FColors[s] = clDefault;
    else if (FColors[s] == clDefault) Value.Exclude(state);
  }
  FAssignedColors = Value;
  Changed();
}

void TcxButtonColors::Assign(TPersistent* Source) {
  if (auto* other = dynamic_cast<TcxButtonColors*>(Source)) {
    for (int s = 0; s < 5; ++s) FColors[s] = other->FColors[s];
    FAssignedColors = other->FAssignedColors;
    Changed();
    return;
  }
  TPersistent::Assign(Source);
}

// ---- TcxCustomButton ------------------------------------------------------------------------------

TcxCustomButton::TcxCustomButton(TComponent* AOwner)
    : TButton(AOwner),
      FControlCanvas(std::make_unique<TControlCanvas>()),
      FColors(std::make_unique<TcxButtonColors>(this)),
      FLookAndFeel(std::make_unique<TcxLookAndFeel>(this)),
      FGlyph(std::make_unique<TcxButtonGlyph>()) {
  FGlyph->OnChange = TNotifyEvent(this, &TcxCustomButton::GlyphChanged);
  FControlCanvas->SetControl(this);
  FCanvas = std::make_unique<TcxCanvas>(FControlCanvas.get());
  FLookAndFeel->OnChanged = decltype(FLookAndFeel->OnChanged)(this, &TcxCustomButton::LookAndFeelChanged);
  SetDoubleBuffered(true);
  FControlStyle.Include(csOpaque);
  FControlStyle.Include(csReflector);
}

TcxCustomButton::~TcxCustomButton() {
  StopMouseTracking(this);
  ClearObjectLinks(this);
  if (FDropDownMenu) FDropDownMenu->RemoveFreeNotification(this);
  if (FPopupMenu) FPopupMenu->RemoveFreeNotification(this);
  FLookAndFeel->OnChanged = nullptr;
  FGlyph->OnChange = nullptr;
}

void TcxCustomButton::SetKind(TcxButtonKind Value) {
  if (Value == FKind) return;
  FKind = Value;
  if (HandleAllocated()) RecreateWnd();
}

void TcxCustomButton::SetDropDownMenu(TPopupMenu* Value) {
  if (Value == FDropDownMenu) return;
  // Watched like the context menu: a menu of another form may go first. The link to a previous
  // menu stays, since that menu shares it to watch this button as the one it popped up for.
  FDropDownMenu = Value;
  if (FDropDownMenu) FDropDownMenu->FreeNotification(this);
}

void TcxCustomButton::SetNumGlyphs(int Value) { FGlyph->SetNumGlyphs(Value); }

void TcxCustomButton::SetLayout(TButtonLayout Value) {
  if (Value == FLayout) return;
  FLayout = Value;
  Invalidate();
}

void TcxCustomButton::SetMargin(int Value) {
  if (Value < -1 || Value == FMargin) return;
  FMargin = Value;
  Invalidate();
}

void TcxCustomButton::SetSpacing(int Value) {
  if (Value == FSpacing) return;
  FSpacing = Value;
  Invalidate();
}

void TcxCustomButton::SetLookAndFeel(TcxLookAndFeel* Value) { FLookAndFeel->Assign(Value); }

void TcxCustomButton::SetCxPopupMenu(TComponent* Value) {
  if (Value && !dynamic_cast<TPopupMenu*>(Value) && !dynamic_cast<IcxPopupMenuComponent*>(Value)) Value = nullptr;
  if (Value == FPopupMenu) return;
  if (FPopupMenu) FPopupMenu->RemoveFreeNotification(this);
  FPopupMenu = Value;
  if (FPopupMenu) FPopupMenu->FreeNotification(this);
}

void TcxCustomButton::Notification(TComponent* AComponent, TOperation Operation) {
  TButton::Notification(AComponent, Operation);
  if (Operation != opRemove) return;
  if (AComponent == FDropDownMenu) FDropDownMenu = nullptr;
  if (AComponent == FPopupMenu) FPopupMenu = nullptr;
}

TcxLookAndFeelPainterClass TcxCustomButton::GetPainter() const { return GetButtonPainter(FLookAndFeel.get()); }

void TcxCustomButton::LookAndFeelChanged(TcxLookAndFeel*, TcxLookAndFeelValues) {
  if (HandleAllocated()) RecreateWnd();
}

void TcxCustomButton::GlyphChanged(TObject*) { Invalidate(); }

void TcxCustomButton::CreateParams(TCreateParams& Params) {
  TButton::CreateParams(Params);
  Params.Style |= BS_OWNERDRAW;
}

void TcxCustomButton::CreateHandle() {
  TButton::CreateHandle();
  FGlyph->GetStateImageIndex(Enabled() ? cxbsNormal : cxbsDisabled);
}

void TcxCustomButton::DestroyWindowHandle() {
  // The aftermath of a menu still queued is handled before the window goes.
  MSG msg;
  if (HandleAllocated() && PeekMessage(&msg, Handle(), CM_CLOSEUPPOPUPMENU, CM_CLOSEUPPOPUPMENU, PM_REMOVE))
    Perform(msg.message, msg.wParam, msg.lParam);
  TButton::DestroyWindowHandle();
}

void TcxCustomButton::SetButtonStyle(bool ADefault) {
  // The window keeps its owner-drawn style; the default look is drawn.
  if (ADefault == FIsDefaultStyle) return;
  FIsDefaultStyle = ADefault;
  Refresh();
}

void TcxCustomButton::ActionChange(TObject* Sender, bool CheckDefaults) {
  TButton::ActionChange(Sender, CheckDefaults);
  auto* action = dynamic_cast<TCustomAction*>(Sender);
  if (!action || !FGlyph->Glyph()->Empty() || !action->ActionList()) return;
  TCustomImageList* images = action->ActionList()->Images();
  if (!images || action->ImageIndex() < 0 || action->ImageIndex() >= images->Count()) return;
  TBitmap bitmap(images->Width(), images->Height());
  bitmap.Canvas()->Brush()->SetColor(clFuchsia);
  bitmap.Canvas()->FillRect(Rect(0, 0, images->Width(), images->Height()));
  images->Draw(bitmap.Canvas(), 0, 0, action->ImageIndex(), true);
  FGlyph->SetGlyph(&bitmap);
}

// ---- Painting -------------------------------------------------------------------------------------

void TcxCustomButton::ExcludeArrowPart(TRect& R) const {
  if (FKind == cxbkDropDownButton) R.right -= cxDropDownMainPartCut;
}

TcxButtonState TcxCustomButton::CurrentState() const {
  if (!Enabled()) return cxbsDisabled;
  if (FIsPressed || FMenuVisible) return cxbsPressed;
  if (FIsHot) return cxbsHot;
  if (FHasFocusFrame || FIsDefaultStyle) return cxbsDefault;
  return cxbsNormal;
}

TRect TcxCustomButton::GetContentRect(TcxButtonState AState) const {
  TRect r = Rect(0, 0, Width(), Height());
  const int border = GetPainter()->ButtonBorderWidth(AState);
  InflateRect(&r, -border, -border);
  ExcludeArrowPart(r);
  return r;
}

void TcxCustomButton::DrawItem(const DRAWITEMSTRUCT& ADrawItem) {
  FControlCanvas->SetHandle(ADrawItem.hDC);
  FIsPressed = (ADrawItem.itemState & ODS_SELECTED) && !FArrowPartDown;
  FHasFocusFrame = (ADrawItem.itemState & ODS_FOCUS) || (Default() && ButtonIsDesigning(this));
  TcxObjectLinkScope self(this);
  try {
    PaintButton();
  } catch (...) {
    if (self.Alive()) FControlCanvas->SetHandle(nullptr);
    throw;
  }
  if (self.Alive()) FControlCanvas->SetHandle(nullptr);
}

void TcxCustomButton::PaintButton() {
  TRect r = Rect(0, 0, Width(), Height());
  TcxLookAndFeelPainterClass painter = GetPainter();
  TcxCanvas& canvas = *FCanvas;
  if (painter == TcxWinXPLookAndFeelPainter::Instance()) {
    HTHEME theme = OpenCachedTheme(tokButton);
    if (theme && IsThemeBackgroundPartiallyTransparent(theme, 1, 1)) DrawThemeParentBackground(Handle(), canvas.Handle(), &r);
  }
  TRect arrow{};
  if (FKind == cxbkDropDown) {
    FIsPressed = FMenuVisible;
  } else if (FKind == cxbkDropDownButton) {
    arrow = Rect(r.right - cxDropDownArrowWidth, r.top, r.right, r.bottom);
    ExcludeArrowPart(r);
    if (FArrowPartDown) FIsPressed = false;
  }
  const TcxButtonState state = CurrentState();
  canvas.SetFont(*Font());
  TColor face = FColors->GetColor(state);
  canvas.GetFont().SetColor(painter->ButtonContentColor(state, canvas.GetFont().Color()));
  if (OnGetDrawParams) {
    TcxObjectLinkScope self(this);
    OnGetDrawParams(this, state, face, &canvas.GetFont());
    if (!self.Alive()) return;
  }
  painter->PaintButtonFace(canvas, r, String(), state, true, face, canvas.GetFont().Color());
  const int shift = painter->ButtonPressedShift();
  const TPoint offset = state == cxbsPressed && shift != 0 ? TPoint{shift, shift} : TPoint{0, 0};
  std::unique_ptr<TcxRegion> saved = canvas.GetClipRegion();
  try {
    canvas.IntersectClipRect(GetContentRect(state));
    FGlyph->Draw(canvas, GetContentRect(cxbsDefault), offset, Caption(), FLayout, FMargin, FSpacing, state,
                 DrawTextBiDiModeFlags(0), WordWrap());
  } catch (...) {
    canvas.SetClipRegion(saved, roSet);
    throw;
  }
  canvas.SetClipRegion(saved, roSet);
  if (FKind == cxbkDropDownButton) {
    painter->PaintButtonFace(canvas, arrow, String(), state, true, face, canvas.GetFont().Color());
    painter->PaintButtonArrow(canvas, arrow, state, adDown);
  }
  if (Focused() && !FMenuVisible) canvas.DrawFocusRectangle(painter->GetButtonFocusBounds(canvas, r));
}

// ---- Hot tracking ---------------------------------------------------------------------------------

bool TcxCustomButton::IsHotTrackEnabled() const {
  return !UseStandardPainting() && GetPainter()->ButtonHotTracking() && Enabled();
}

bool TcxCustomButton::UnderCursor() const {
  POINT p;
  GetCursorPos(&p);
  return FHandle && WindowFromPoint(p) == FHandle;
}

void TcxCustomButton::CMMouseEnterButton(TMessage&) {
  if (ButtonIsDesigning(this) || FIsHot || !IsHotTrackEnabled() || GetCapture()) return;
  StartMouseTracking(this, Rect(0, 0, Width(), Height()), this);
  FIsHot = true;
  Repaint();
}

void TcxCustomButton::CMMouseLeaveButton(TMessage&) {
  if (ButtonIsDesigning(this)) return;
  StopMouseTracking(this);
  if (FIsHot && IsHotTrackEnabled()) {
    FIsHot = false;
    Invalidate();
  }
}

void TcxCustomButton::MouseLeave() { Perform(CM_MOUSELEAVE); }

void TcxCustomButton::MouseMove(TShiftState Shift, int X, int Y) {
  TcxObjectLinkScope self(this);
  TButton::MouseMove(Shift, X, Y);
  if (!self.Alive()) return;
  const TPoint p{X, Y};
  const TRect client = Rect(0, 0, Width(), Height());
  if (!FIsHot && IsHotTrackEnabled() && PtInRect(&client, p) && !GetCapture()) Perform(CM_MOUSEENTER);
}

// ---- Drop-down menu -------------------------------------------------------------------------------

void TcxCustomButton::DropDown() {
  FArrowPartDown = true;
  if (HandleAllocated()) PostMessage(Handle(), CM_DROPDOWNPOPUPMENU, 0, 0);
}

void TcxCustomButton::MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y) {
  if (Button == mbLeft && FKind != cxbkStandard) {
    if (FMenuVisible) {
      FMenuClosedByPress = true;
      FMenuVisible = false;
      FIsPressed = false;
      Repaint();
    } else if (FKind == cxbkDropDown || (X >= Width() - cxDropDownArrowWidth && X < Width() && Y >= 0 && Y < Height())) {
      DropDown();
    }
  }
  TButton::MouseDown(Button, Shift, X, Y);
}

void TcxCustomButton::KeyDown(uint16_t& Key, TShiftState Shift) {
  if (FKind == cxbkDropDownButton && (Key == VK_UP || Key == VK_DOWN) &&
      (Shift.Contains(ssAlt) || Shift.Contains(ssShift))) {
    if (!FMenuVisible) DropDown();
    Key = 0;
    return;
  }
  TButton::KeyDown(Key, Shift);
}

void TcxCustomButton::Click() {
  switch (FKind) {
    case cxbkStandard: TButton::Click(); return;
    case cxbkDropDown:
      if (!FMenuVisible) {
        if (!FMenuClosedByPress) DropDown();
        FMenuClosedByPress = false;
        return;
      }
      break;
    case cxbkDropDownButton: break;
  }
  if (FMenuClosedByPress) FMenuClosedByPress = false;
  else TButton::Click();
}

bool TcxCustomButton::DropDownMenuPopupHandled(TPopupMenu*& APopupMenu) {
  bool handled = false;
  OnDropDownMenuPopup(this, APopupMenu, handled);
  return handled;
}

TPoint TcxCustomButton::GetDropDownMenuPoint(TPopupMenu* AMenu) {
  int x = 0;
  switch (FPopupAlignment) {
    case paLeft: x = 0; break;
    case paRight: x = Width(); break;
    case paCenter: x = Width() / 2; break;
  }
  TPoint p = ClientToScreen(TPoint{x, Height()});
  const int h = CalcPopupMenuHeight(AMenu);
  if (p.y + h > GetWorkAreaAtPoint(p).bottom) p.y -= h + Height() + 2;
  return p;
}

TPopupAlignment TcxCustomButton::GetMenuAlignmentAt(const TPoint& P, TPopupAlignment AAlignment) const {
  const TRect area = GetWorkAreaAtPoint(P);
  if (P.x <= area.left) return paRight;
  if (P.x >= area.right) return paLeft;
  return AAlignment;
}

void TcxCustomButton::OpenDropDownMenu() {
  if (FKind == cxbkStandard || FMenuVisible) return;
  TPopupMenu* menu = FDropDownMenu;
  TcxObjectLinkScope self(this);
  const bool handled = DropDownMenuPopupHandled(menu);
  if (!self.Alive() || handled || !menu) return;
  FMenuVisible = true;
  Repaint();
  const TPoint p = GetDropDownMenuPoint(menu);
  // The chosen item's handler runs inside Popup and may free the menu or this button.
  TButtonMenuWatcher watcher(menu);
  const TPopupAlignment alignment = menu->Alignment();
  menu->SetAlignment(GetMenuAlignmentAt(p, FPopupAlignment));
  menu->SetPopupComponent(this);
  try {
    menu->Popup(p.x, p.y);
  } catch (...) {
    if (!watcher.Gone()) menu->SetAlignment(alignment);
    if (self.Alive() && HandleAllocated()) PostMessage(Handle(), CM_CLOSEUPPOPUPMENU, 0, 0);
    throw;
  }
  if (!watcher.Gone()) menu->SetAlignment(alignment);
  if (self.Alive() && HandleAllocated()) PostMessage(Handle(), CM_CLOSEUPPOPUPMENU, 0, 0);
}

void TcxCustomButton::DropDownMenuClosed() {
  FIsHot = IsHotTrackEnabled() && UnderCursor();
  FMenuVisible = false;
  Repaint();
  FArrowPartDown = false;
}

// ---- Context menu ---------------------------------------------------------------------------------

bool TcxCustomButton::ShowPopupMenu(TComponent* AMenu, int X, int Y) { return ShowPopupMenuAt(this, AMenu, X, Y); }

void TcxCustomButton::DoContextPopup(TPoint MousePos, bool& Handled) {
  TcxObjectLinkScope self(this);
  TButton::DoContextPopup(MousePos, Handled);
  if (!self.Alive() || Handled) return;
  if (MousePos.x == -1 && MousePos.y == -1) MousePos = TPoint{0, 0};
  const TPoint p = ClientToScreen(MousePos);
  Handled = ShowPopupMenu(FPopupMenu, p.x, p.y);
}

void TcxCustomButton::WMContextMenu(TMessage& M) {
  if (M.Result != 0) return;
  if (ButtonIsDesigning(this)) {
    TButton::Dispatch(M);
    return;
  }
  TPoint p{short(LOWORD(M.LParam)), short(HIWORD(M.LParam))};
  if (p.x != -1 || p.y != -1) {
    p = ScreenToClient(p);
    const TRect client = Rect(0, 0, Width(), Height());
    if (!PtInRect(&client, p)) {
      TButton::Dispatch(M);
      return;
    }
  }
  bool handled = false;
  TcxObjectLinkScope self(this);
  DoContextPopup(p, handled);
  if (!self.Alive()) return;
  M.Result = handled ? 1 : 0;
  if (!handled) TButton::Dispatch(M);
}

// ---- Messages -------------------------------------------------------------------------------------

void TcxCustomButton::Dispatch(TMessage& M) {
  switch (M.Msg) {
    case WM_CAPTURECHANGED: {
      TcxObjectLinkScope self(this);
      TButton::Dispatch(M);
      if (self.Alive() && !ButtonIsDesigning(this)) FIsHot = IsHotTrackEnabled() && UnderCursor();
      return;
    }
    case WM_CONTEXTMENU: WMContextMenu(M); return;
    case WM_ERASEBKGND:
      if (ComponentState().Contains(csDestroying) || GetPainter() == TcxWinXPLookAndFeelPainter::Instance())
        TButton::Dispatch(M);
      else
        M.Result = 1;
      return;
    case WM_LBUTTONDBLCLK: M.Result = Perform(WM_LBUTTONDOWN, M.WParam, M.LParam); return;
    case WM_LBUTTONDOWN:
      if (FKind == cxbkDropDownButton) {
        const TPoint p{short(LOWORD(M.LParam)), short(HIWORD(M.LParam))};
        const TRect arrow = Rect(Width() - cxDropDownArrowWidth, 0, Width(), Height());
        if (PtInRect(&arrow, p)) FArrowPartDown = true;
      }
      break;
    case WM_LBUTTONUP: FArrowPartDown = false; break;
    case CM_DROPDOWNPOPUPMENU: OpenDropDownMenu(); return;
    case CM_CLOSEUPPOPUPMENU: DropDownMenuClosed(); return;
    case CM_FONTCHANGED:
      TButton::Dispatch(M);
      Invalidate();
      return;
    case CM_ENABLEDCHANGED:
      TButton::Dispatch(M);
      if (!Enabled()) FIsHot = false;
      Invalidate();
      return;
    case CM_MOUSEENTER: {
      TcxObjectLinkScope self(this);
      TButton::Dispatch(M);
      if (self.Alive() && cxMouseMessageControl(M, this) == this) CMMouseEnterButton(M);
      return;
    }
    case CM_MOUSELEAVE: {
      TcxObjectLinkScope self(this);
      TButton::Dispatch(M);
      if (self.Alive() && cxMouseMessageControl(M, this) == this) CMMouseLeaveButton(M);
      return;
    }
    case CN_DRAWITEM:
      if (!ComponentState().Contains(csDestroying))
        DrawItem(*reinterpret_cast<const DRAWITEMSTRUCT*>(M.LParam));
      M.Result = 1;
      return;
    case CN_MEASUREITEM: {
      auto* measure = reinterpret_cast<MEASUREITEMSTRUCT*>(M.LParam);
      measure->itemWidth = UINT(Width());
      measure->itemHeight = UINT(Height());
      M.Result = 1;
      return;
    }
    case CN_KEYDOWN:
    case CN_SYSKEYDOWN:
      if (PopupMenuIsShortCut(FPopupMenu, M)) {
        M.Result = 1;
        return;
      }
      break;
    default: break;
  }
  TButton::Dispatch(M);
}

// ---- TcxButton ------------------------------------------------------------------------------------

void TcxButton::PublishProperties(TPublisher<TcxButton>& P) {
  using B = TcxButton;
  P.Property("Kind", &B::Kind, &B::SetKind).Default(cxbkStandard);
  P.Property("Colors", &B::Colors, &B::SetColors).StoredFunction([](const TObject* o) {
    return !static_cast<const B*>(o)->Colors()->AssignedColors().Empty();
  });
  P.Property("DropDownMenu", &B::DropDownMenu, &B::SetDropDownMenu);
  P.Property("Glyph", &B::Glyph, &B::SetGlyph).StoredFunction([](const TObject* o) {
    return !static_cast<const B*>(o)->Glyph()->Empty();
  });
  P.Property("NumGlyphs", &B::NumGlyphs, &B::SetNumGlyphs).Default(1);
  P.Property("Layout", &B::Layout, &B::SetLayout).Default(blGlyphLeft);
  P.Property("Margin", &B::Margin, &B::SetMargin).Default(-1);
  P.Property("Spacing", &B::Spacing, &B::SetSpacing).Default(4);
  P.Property("LookAndFeel", &B::LookAndFeel, &B::SetLookAndFeel);
  P.Property("PopupAlignment", &B::PopupAlignment, &B::SetPopupAlignment).Default(paLeft);
  P.Property("PopupMenu", &B::CxPopupMenu, &B::SetCxPopupMenu);
  P.Property("UseSystemPaint", &B::UseSystemPaint, &B::SetUseSystemPaint).Default(false);
  P.Field("OnDropDownMenuPopup", &B::OnDropDownMenuPopup);
  P.Field("OnGetDrawParams", &B::OnGetDrawParams);
  P.Property("Action", &B::Action, &B::SetAction);
  P.Property("Constraints", &B::Constraints, [](B& c, TSizeConstraints* v) { c.Constraints()->Assign(v); });
  P.Field("OnEndDock", &B::OnEndDock);
  P.Field("OnStartDock", &B::OnStartDock);
}
