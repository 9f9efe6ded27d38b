// The radio button: owner-drawn platform radio button with the suite's glyphs or the themed part,
// hot and pressed looks from the mouse, caption and focus rectangle layout, the popup menu.

#include "ui/editorset/cxRadioGroup.h"

#include <algorithm>

#include "platform/controls/NativeControls.h"
#include "platform/gdi/DC.h"
#include "platform/gdi/Primitives.h"
#include "platform/gdi/Rects.h"
#include "platform/vcl/ControlsMessages.h"
#include "platform/vcl/Menus.h"
#include "platform/win/Keys.h"
#include "platform/win/Windows.h"
#include "ui/data/cxVariants.h"
#include "ui/editors/cxEditUtils.h"
#include "ui/foundation/cxClasses.h"
#include "ui/foundation/cxContainer.h"
#include "ui/foundation/cxLookAndFeelPainters.h"
#include "ui/foundation/dxThemeConsts.h"
#include "ui/foundation/dxThemeManager.h"
#include "ui/foundation/dxUxTheme.h"

namespace {

constexpr int RadioThemePart = 2;  // BP_RADIOBUTTON of the "Button" class

// Theme states of the radio part: unchecked normal, hot, pressed, disabled, then the same checked.
int RadioThemeState(TcxRadioButtonState AState, bool AChecked) {
  int S = 1;
  switch (AState) {
    case rbsHot: S = 2; break;
    case rbsPressed: S = 3; break;
    case rbsDisabled: S = 4; break;
    default: break;
  }
  return AChecked ? S + 4 : S;
}

TcxButtonState RadioPainterState(TcxRadioButtonState AState) {
  switch (AState) {
    case rbsDisabled: return cxbsDisabled;
    case rbsHot: return cxbsHot;
    case rbsPressed: return cxbsPressed;
    default: return cxbsNormal;
  }
}

bool RadioButtonDesigning(TComponent* C) { return C->ComponentState().Contains(csDesigning); }

}  // namespace

TSize RadioGlyphSize() {
  const TcxRadioButtonImageList& Images = SharedRadioButtonImages();
  return TSize{Images.Width(), Images.Height()};
}

// ---- TcxRadioButton ---------------------------------------------------------------------------------------------

TcxRadioButton::TcxRadioButton(TComponent* AOwner)
    : TRadioButton(AOwner),
      FControlCanvas(std::make_unique<TControlCanvas>()),
      FLookAndFeel(std::make_unique<TcxLookAndFeel>(this)) {
  FControlCanvas->SetControl(this);
  FCanvas = std::make_unique<TcxCanvas>(FControlCanvas.get());
  FLookAndFeel->OnChanged = decltype(FLookAndFeel->OnChanged)(this, &TcxRadioButton::LookAndFeelChanged);
  FControlStyle.Include(csDoubleClicks);
  FControlStyle.Include(csParentBackground);
  SharedRadioButtonImages();
}

TcxRadioButton::~TcxRadioButton() {
  StopMouseTracking(this);
  ClearObjectLinks(this);
  if (FPopupMenu) FPopupMenu->RemoveFreeNotification(this);
  FLookAndFeel->OnChanged = nullptr;
}

void TcxRadioButton::SetLookAndFeel(TcxLookAndFeel* Value) {
  if (Value) FLookAndFeel->Assign(Value);
}

void TcxRadioButton::SetPopupMenu(TComponent* Value) {
  if (Value && !dynamic_cast<TPopupMenu*>(Value) && !dynamic_cast<IcxPopupMenuComponent*>(Value)) Value = nullptr;
  if (Value == FPopupMenu) return;
  if (FPopupMenu) FPopupMenu->RemoveFreeNotification(this);
  FPopupMenu = Value;
  if (FPopupMenu) FPopupMenu->FreeNotification(this);
}

void TcxRadioButton::SetTransparent(bool Value) {
  if (Value == FTransparent) return;
  FTransparent = Value;
  Invalidate();
}

void TcxRadioButton::SetWordWrap(bool Value) {
  if (Value == FWordWrap) return;
  FWordWrap = Value;
  Invalidate();
}

void TcxRadioButton::Notification(TComponent* AComponent, TOperation Operation) {
  TRadioButton::Notification(AComponent, Operation);
  if (Operation == opRemove && AComponent == FPopupMenu) FPopupMenu = nullptr;
}

void TcxRadioButton::LookAndFeelChanged(TcxLookAndFeel*, TcxLookAndFeelValues) { Invalidate(); }

bool TcxRadioButton::Focused() const {
  if (ComponentState().Contains(csDesigning)) return false;
  return TRadioButton::Focused();
}

void TcxRadioButton::Invalidate() {
  if (HandleAllocated()) InvalidateRect(Handle(), nullptr, FALSE);
}

bool TcxRadioButton::UsesParentThemedBackground() {
  return IsNativeStyle() && ParentBackground() && !IsInplace() && !FTransparent;
}

bool TcxRadioButton::IsNativeStyle() { return IsNativeThemeUsable(FLookAndFeel->GetNativeStyle(), tokButton); }

bool TcxRadioButton::IsTransparent() { return FTransparent && !IsInplace(); }

bool TcxRadioButton::ShowsParentBackground() { return UsesParentThemedBackground() || IsTransparent(); }

// ---- Window and messages ----------------------------------------------------------------------------------------

void TcxRadioButton::CreateParams(TCreateParams& Params) {
  TRadioButton::CreateParams(Params);
  Params.Style = (Params.Style & ~DWORD(BS_TYPEMASK)) | BS_OWNERDRAW;
}

void TcxRadioButton::CreateWnd() {
  TRadioButton::CreateWnd();
  if (HandleAllocated()) RecalcState(0, KeyboardStateToShiftState(), ScreenToClient(GetMouseCursorPos()));
}

void TcxRadioButton::Dispatch(TMessage& Message) {
  TcxObjectLinkScope Link(this);
  switch (Message.Msg) {
    case CN_DRAWITEM: {
      if (!ComponentState().Contains(csDestroying)) PaintTo(reinterpret_cast<const DRAWITEMSTRUCT*>(Message.LParam)->hDC);
      Message.Result = 1;
      return;
    }
    case CN_MEASUREITEM: {
      auto* Measure = reinterpret_cast<MEASUREITEMSTRUCT*>(Message.LParam);
      Measure->itemWidth = UINT(Width());
      Measure->itemHeight = UINT(Height());
      Message.Result = 1;
      return;
    }
    case WM_ERASEBKGND: Message.Result = 1; return;
    case BM_SETCHECK:
      TRadioButton::Dispatch(Message);
      if (Link.Alive() && HandleAllocated()) {
        TRect R = InflateRectBy(FGlyphRect, 1, 1);
        InvalidateRect(Handle(), &R, FALSE);
      }
      return;
    case WM_CONTEXTMENU: WMContextMenu(Message); return;
    case CN_KEYDOWN:
    case CN_SYSKEYDOWN:
      if (PopupMenuIsShortCut(FPopupMenu, Message)) {
        Message.Result = 1;
        return;
      }
      break;
    case CM_MOUSEENTER:
      TRadioButton::Dispatch(Message);
      if (Link.Alive() && cxMouseMessageControl(Message, this) == this) {
        const TPoint P = ScreenToClient(GetMouseCursorPos());
        RecalcState(0, KeyboardStateToShiftState(), P);
        if (Link.Alive()) StartMouseTracking(this, TRect{0, 0, Width(), Height()}, this);
      }
      return;
    case CM_MOUSELEAVE:
      TRadioButton::Dispatch(Message);
      if (Link.Alive() && cxMouseMessageControl(Message, this) == this) {
        RecalcState(0, KeyboardStateToShiftState(), TPoint{-1, -1});
        if (Link.Alive()) StopMouseTracking(this);
      }
      return;
    case CM_ENABLEDCHANGED:
      TRadioButton::Dispatch(Message);
      if (!Link.Alive()) return;
      RecalcState(0, KeyboardStateToShiftState(), HandleAllocated() ? ScreenToClient(GetMouseCursorPos()) : TPoint{-1, -1});
      if (Link.Alive()) Invalidate();
      return;
    case CM_SYSCOLORCHANGE:
      TRadioButton::Dispatch(Message);
      if (Link.Alive()) Invalidate();
      return;
    case WM_WINDOWPOSCHANGED:
      TRadioButton::Dispatch(Message);
      if (Link.Alive() && ShowsParentBackground()) Invalidate();
      return;
    default: break;
  }
  TRadioButton::Dispatch(Message);
}

void TcxRadioButton::MouseLeave() { Perform(CM_MOUSELEAVE); }

void TcxRadioButton::DoEnter() {
  TcxObjectLinkScope Link(this);
  TRadioButton::DoEnter();
  if (!Link.Alive() || Checked()) return;
  // Entering a radio button chooses it; the click follows unless the form is being read.
  FClicksDisabled = true;
  SetChecked(true);
  if (!Link.Alive()) return;
  FClicksDisabled = false;
  if (!ComponentState().Contains(csLoading)) Click();
}

void TcxRadioButton::MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y) {
  TcxObjectLinkScope Link(this);
  TRadioButton::MouseDown(Button, Shift, X, Y);
  if (Link.Alive()) RecalcState(ToContainerMouseButton(Button), Shift, TPoint{X, Y});
}

void TcxRadioButton::MouseMove(TShiftState Shift, int X, int Y) {
  TcxObjectLinkScope Link(this);
  TRadioButton::MouseMove(Shift, X, Y);
  if (!Link.Alive()) return;
  RecalcState(0, Shift, TPoint{X, Y});
  if (Link.Alive()) StartMouseTracking(this, TRect{0, 0, Width(), Height()}, this);
}

void TcxRadioButton::MouseUp(TMouseButton Button, TShiftState Shift, int X, int Y) {
  TcxObjectLinkScope Link(this);
  TRadioButton::MouseUp(Button, Shift, X, Y);
  if (Link.Alive()) RecalcState(ToContainerMouseButton(Button), Shift, TPoint{X, Y});
}

void TcxRadioButton::RecalcState(int, TShiftState AShift, const TPoint& P) {
  TcxRadioButtonState S;
  const TRect Client{0, 0, Width(), Height()};
  const bool Inside = PtInRect(&Client, P);
  if (!Enabled()) {
    S = rbsDisabled;
  } else if (RadioButtonDesigning(this)) {
    S = rbsNormal;
  } else if (HandleAllocated() && GetCapture() == Handle()) {
    S = Inside ? rbsPressed : rbsHot;
  } else {
    const bool Held = AShift.Contains(ssShift) || AShift.Contains(ssAlt) || AShift.Contains(ssCtrl) ||
                      AShift.Contains(ssLeft) || AShift.Contains(ssRight) || AShift.Contains(ssMiddle);
    S = Inside && !Held ? rbsHot : rbsNormal;
  }
  SetState(S);
}

void TcxRadioButton::SetState(TcxRadioButtonState Value) {
  if (Value == FState) return;
  FState = Value;
  if (HandleAllocated()) {
    TRect R = InflateRectBy(FGlyphRect, 1, 1);
    InvalidateRect(Handle(), &R, FALSE);
  }
}

// ---- Context menu -----------------------------------------------------------------------------------------------

bool TcxRadioButton::ShowPopupMenu(TComponent* AMenu, int X, int Y) { return ShowPopupMenuAt(this, AMenu, X, Y); }

void TcxRadioButton::DoContextPopup(TPoint MousePos, bool& Handled) {
  TcxObjectLinkScope Link(this);
  TRadioButton::DoContextPopup(MousePos, Handled);
  if (!Link.Alive() || Handled) return;
  if (MousePos.x == -1 && MousePos.y == -1) MousePos = TPoint{0, 0};
  const TPoint P = ClientToScreen(MousePos);
  Handled = ShowPopupMenu(FPopupMenu, P.x, P.y);
}

void TcxRadioButton::WMContextMenu(TMessage& M) {
  if (RadioButtonDesigning(this)) {
    TRadioButton::Dispatch(M);
    return;
  }
  TPoint P{short(LOWORD(M.LParam)), short(HIWORD(M.LParam))};
  if (P.x != -1 || P.y != -1) {
    P = ScreenToClient(P);
    const TRect Client{0, 0, Width(), Height()};
    if (!PtInRect(&Client, P)) {
      TRadioButton::Dispatch(M);
      return;
    }
  }
  bool Handled = false;
  TcxObjectLinkScope Link(this);
  DoContextPopup(P, Handled);
  if (!Link.Alive()) return;
  M.Result = Handled ? 1 : 0;
}

// ---- Layout -----------------------------------------------------------------------------------------------------

TRect TcxRadioButton::CalculateGlyphRect(const TSize& AGlyphSize, bool ANative) {
  TRect R;
  R.top = (Height() - AGlyphSize.cy) / 2;
  R.bottom = R.top + AGlyphSize.cy;
  if (Alignment() == taLeftJustify) {
    R.right = Width();
    R.left = R.right - AGlyphSize.cx;
  } else {
    R.left = ANative || IsInplace() ? 0 : 1;
    R.right = R.left + AGlyphSize.cx;
  }
  return R;
}

void TcxRadioButton::AdjustTextRect(TRect& R, bool ANative) {
  const bool Left = Alignment() == taLeftJustify;
  TRect M;
  if (IsInplace()) {
    M = ANative ? TRect{3, 0, 0, 0} : TRect{5, 0, 1, 0};
  } else if (ANative) {
    if (FWordWrap) M = Left ? TRect{0, -1, 3, 0} : TRect{3, -1, 0, 0};
    else M = Left ? TRect{0, -1, 1, 0} : TRect{3, -1, 0, 0};
  } else {
    if (FWordWrap) M = Left ? TRect{2, -1, 6, 0} : TRect{5, -1, 2, 0};
    else M = Left ? TRect{2, -1, 1, 0} : TRect{5, -1, 0, 0};
  }
  R.left += M.left;
  R.top += M.top;
  R.right -= M.right;
  R.bottom -= M.bottom;
}

TRect TcxRadioButton::CalculateTextRect(const TRect& AGlyphRect, bool ANative) {
  TRect R{0, 0, Width(), Height()};
  if (Alignment() == taLeftJustify) R.right = AGlyphRect.left;
  else R.left = AGlyphRect.right;
  AdjustTextRect(R, ANative);
  return R;
}

int TcxRadioButton::TextFlags() const {
  int F = cxAlignLeft | cxAlignVCenter | cxShowPrefix;
  F |= FWordWrap ? (cxWordBreak | cxDontClip) : cxSingleLine;
  return F;
}

TRect TcxRadioButton::CalculateFocusRect(TcxCanvas& ACanvas, const TRect& ATextRect, const TRect& AGlyphRect) {
  if (!Focused() || Caption().empty()) return TRect{};
  TRect R = ACanvas.CalculateTextRect(Caption(), ATextRect, TextFlags());
  R = InflateRectBy(R, 1, 1);
  ++R.bottom;
  if (IsGroupChild() && IsInplace()) {
    R.top = std::max<LONG>(R.top, 1);
    R.bottom = std::min<LONG>(R.bottom, Height() - 1);
    R.right = std::min<LONG>(R.right, Width());
  } else {
    const TRect Client{0, 0, Width(), Height()};
    IntersectRect(&R, &R, &Client);
    if (Alignment() == taLeftJustify) R.right = std::min(R.right, AGlyphRect.left);
  }
  return R;
}

// ---- Painting ---------------------------------------------------------------------------------------------------

void TcxRadioButton::PaintTo(HDC DC) {
  FControlCanvas->SetHandle(DC);
  TcxObjectLinkScope Link(this);
  try {
    Paint(*FCanvas);
  } catch (...) {
    if (Link.Alive()) FControlCanvas->SetHandle(nullptr);
    throw;
  }
  if (Link.Alive()) FControlCanvas->SetHandle(nullptr);
}

void TcxRadioButton::PaintParentBackground(TcxCanvas& ACanvas) {
  const TRect Client{0, 0, Width(), Height()};
  DrawThemeParentBackground(Handle(), ACanvas.GetHandle(), &Client);
}

void TcxRadioButton::EraseBackground(TcxCanvas& ACanvas) {
  if (ShowsParentBackground()) return;
  ACanvas.FillRect(TRect{0, 0, Width(), Height()}, Color());
}

void TcxRadioButton::DrawCaption(TcxCanvas& ACanvas, const TRect& AGlyphRect, bool ANative) {
  ACanvas.SetFont(*Font());
  if (!Enabled() && !IsGroupChild()) ACanvas.GetFont().SetColor(clBtnShadow);
  const TRect TextRect = CalculateTextRect(AGlyphRect, ANative);
  ACanvas.GetBrush().SetStyle(bsClear);
  ACanvas.DrawTextWithFlags(Caption(), TextRect, Enabled() || ANative || IsGroupChild(), TextFlags());
  ACanvas.GetBrush().SetStyle(bsSolid);
  const TRect Focus = CalculateFocusRect(ACanvas, TextRect, AGlyphRect);
  if (!IsRectEmpty(&Focus)) {
    HDC DC = ACanvas.GetHandle();
    SetBkColor(DC, ColorToRGB(Color()));
    SetTextColor(DC, ColorToRGB(Font()->Color()));
    DrawFocusRect(DC, &Focus);
  }
}

void TcxRadioButton::Paint(TcxCanvas& ACanvas) {
  const TRect Client{0, 0, Width(), Height()};
  if (IsTransparent()) DrawTransparentBackground(this, *ACanvas.Canvas(), Client);
  else if (UsesParentThemedBackground()) PaintParentBackground(ACanvas);
  const bool Native = IsNativeStyle();
  HTHEME Theme = Native ? OpenCachedTheme(tokButton) : HTHEME(0);
  if (Theme) {
    EraseBackground(ACanvas);
    SIZE Part{};
    if (GetThemePartSize(Theme, ACanvas.GetHandle(), RadioThemePart, 1, nullptr, TS_TRUE, Part) != S_OK)
      Part = SIZE{RadioGlyphSize().cx, RadioGlyphSize().cy};
    FGlyphRect = CalculateGlyphRect(TSize{Part.cx, Part.cy}, true);
    DrawThemeBackground(Theme, ACanvas.GetHandle(), RadioThemePart, RadioThemeState(FState, Checked()), FGlyphRect);
    DrawCaption(ACanvas, FGlyphRect, true);
    return;
  }
  FGlyphRect = CalculateGlyphRect(RadioGlyphSize(), false);
  const TColor Background = ShowsParentBackground() ? TColor(clDefault) : Color();
  FLookAndFeel->GetPainter()->DrawRadioButton(ACanvas, FGlyphRect.left, FGlyphRect.top, RadioPainterState(FState),
                                               Checked(), Focused(), RadioButtonDesigning(this), Background);
  std::unique_ptr<TcxRegion> Clip = ACanvas.GetClipRegion();
  ACanvas.ExcludeClipRect(FGlyphRect);
  EraseBackground(ACanvas);
  ACanvas.SetClipRegion(Clip, roSet);
  DrawCaption(ACanvas, FGlyphRect, false);
}

// ---- Published --------------------------------------------------------------------------------------------------

void TcxRadioButton::PublishProperties(TPublisher<TcxRadioButton>& P) {
  using T = TcxRadioButton;
  P.Property("LookAndFeel", &T::LookAndFeel, &T::SetLookAndFeel);
  P.Property("PopupMenu", &T::PopupMenu, &T::SetPopupMenu);
  P.Property("Transparent", &T::Transparent, &T::SetTransparent).Default(false);
  P.Property("WordWrap", &T::WordWrap, &T::SetWordWrap).Default(false);
}

// ---- Group items ------------------------------------------------------------------------------------------------

void TcxButtonGroupItem::ItemChanged() {
  if (auto* Items = dynamic_cast<TcxButtonGroupItems*>(Collection())) Items->ReportItemChange(Index(), bgicChanged);
}

void TcxButtonGroupItem::SetCaption(const String& Value) {
  if (Value == FCaption) return;
  FCaption = Value;
  ItemChanged();
}

void TcxButtonGroupItem::SetEnabled(bool Value) {
  if (Value == FEnabled) return;
  FEnabled = Value;
  ItemChanged();
}

void TcxButtonGroupItem::Assign(TPersistent* Source) {
  if (auto* S = dynamic_cast<TcxButtonGroupItem*>(Source)) {
    FCaption = S->FCaption;
    FEnabled = S->FEnabled;
    FTag = S->FTag;
    ItemChanged();
    return;
  }
  TCollectionItem::Assign(Source);
}

void TcxButtonGroupItem::PublishProperties(TPublisher<TcxButtonGroupItem>& P) {
  using T = TcxButtonGroupItem;
  P.Property("Caption", &T::Caption, &T::SetCaption);
  P.Property("Tag", &T::Tag, &T::SetTag).Default(0);
}

void TcxRadioGroupItem::SetValue(const Variant& Value) {
  if (VarEqualsSameType(Value, FValue)) return;
  FValue = Value;
  ItemChanged();
}

void TcxRadioGroupItem::Assign(TPersistent* Source) {
  if (auto* S = dynamic_cast<TcxRadioGroupItem*>(Source)) FValue = S->FValue;
  TcxButtonGroupItem::Assign(Source);
}

void TcxRadioGroupItem::PublishProperties(TPublisher<TcxRadioGroupItem>& P) {
  using T = TcxRadioGroupItem;
  P.Property("Value", &T::Value, &T::SetValue).StoredFunction([](const TObject* O) {
    return !VarIsNull(static_cast<const T*>(O)->Value());
  });
}

TcxButtonGroupItems::TcxButtonGroupItems(TPersistent* AOwner, TClass AItemClass) : TOwnedCollection(AOwner, AItemClass) {}

void TcxButtonGroupItems::ReportItemChange(int AIndex, TcxButtonGroupItemChange AKind) {
  if (UpdateCount() > 0) return;  // the bracket's end reports the whole change
  FChangedIndex = AIndex;
  FChangedKind = AKind;
  Changed();
}

void TcxButtonGroupItems::Notify(TCollectionItem* AItem, TCollectionNotification AAction) {
  TOwnedCollection::Notify(AItem, AAction);
  if (UpdateCount() > 0) return;
  // Marked here, reported by the Changed that follows the insertion or the removal.
  if (AAction == cnAdded) {
    FChangedIndex = AItem->Index();
    FChangedKind = bgicAdded;
  } else if (AAction == cnExtracting) {
    FChangedIndex = AItem->Index();
    FChangedKind = bgicRemoved;
  }
}

void TcxButtonGroupItems::Update(TCollectionItem* AItem) {
  TOwnedCollection::Update(AItem);
  struct TResetMark {
    TcxButtonGroupItems* Items;
    ~TResetMark() { Items->FChangedIndex = -1; }
  } Reset{this};
  if (auto* P = dynamic_cast<TcxCustomEditProperties*>(GetOwner())) P->Changed();
}

// ---- Layout -----------------------------------------------------------------------------------------------------

void CalculateButtonGroupGrid(int ACount, int AColumns, bool AFillColumns, int& AColumnCount, int& ARowCount) {
  if (ACount <= 0) {
    AColumnCount = ARowCount = 0;
    return;
  }
  int C = std::max(1, std::min(AColumns, ACount));
  const int R = (ACount + C - 1) / C;
  if (AFillColumns) C = (ACount + R - 1) / R;
  AColumnCount = C;
  ARowCount = R;
}

TcxButtonGroupLayout CalculateButtonGroupLayout(int ACount, int AColumns, bool AFillColumns, const TRect& ABounds,
                                                const TRect& AExtents, int ALeftOffset, int AWidthCorrection,
                                                int AColumnSpacing) {
  TcxButtonGroupLayout L;
  CalculateButtonGroupGrid(ACount, AColumns, AFillColumns, L.Columns, L.Rows);
  if (L.Columns == 0) return L;  // no items: nothing to place
  const int CW = (RectWidth(ABounds) - AExtents.left - AExtents.right + AWidthCorrection -
                  (L.Columns - 1) * AColumnSpacing) /
                 L.Columns;
  const int Available = std::max(0, RectHeight(ABounds) - AExtents.top - AExtents.bottom);
  const int RH = Available / L.Rows;
  const int Y0 = ABounds.top + AExtents.top + (Available % L.Rows) / 2;
  L.ItemRects.reserve(size_t(ACount));
  for (int I = 0; I < ACount; ++I) {
    const int Left = ABounds.left + AExtents.left + (CW + AColumnSpacing) * L.ColumnOf(I) + ALeftOffset;
    const int Top = Y0 + RH * L.RowOf(I);
    L.ItemRects.push_back(TRect{Left, Top, Left + CW, Top + RH});
  }
  return L;
}

// ---- Settings ---------------------------------------------------------------------------------------------------

TcxCustomButtonGroupProperties::TcxCustomButtonGroupProperties(TPersistent* AOwner)
    : TcxCustomGroupBoxProperties(AOwner) {
  InitItems();
}

TcxCustomButtonGroupProperties::~TcxCustomButtonGroupProperties() = default;

std::unique_ptr<TcxButtonGroupItems> TcxCustomButtonGroupProperties::CreateItems() {
  return std::make_unique<TcxButtonGroupItems>(this, TcxButtonGroupItem::StaticClass());
}

void TcxCustomButtonGroupProperties::SetColumns(int Value) {
  Value = std::max(1, Value);
  if (Value == FColumns) return;
  FColumns = Value;
  Changed();
}

void TcxCustomButtonGroupProperties::SetItems(TcxButtonGroupItems* Value) {
  if (Value) FItems->Assign(Value);
}

void TcxCustomButtonGroupProperties::SetWordWrap(bool Value) {
  if (Value == FWordWrap) return;
  FWordWrap = Value;
  Changed();
}

int TcxCustomButtonGroupProperties::GetButtonGroupColumnCount() {
  int C = 0, R = 0;
  CalculateButtonGroupGrid(FItems->Count(), FColumns, false, C, R);
  return std::max(1, C);
}

void TcxCustomButtonGroupProperties::Assign(TPersistent* Source) {
  auto* S = dynamic_cast<TcxCustomButtonGroupProperties*>(Source);
  if (!S) {
    TcxCustomGroupBoxProperties::Assign(Source);
    return;
  }
  BeginUpdate();
  try {
    TcxCustomGroupBoxProperties::Assign(Source);
    SetColumns(S->Columns());
    FItems->Assign(S->Items());
    SetWordWrap(S->WordWrap());
  } catch (...) {
    EndUpdate();
    throw;
  }
  EndUpdate();
}

TcxCustomRadioGroupProperties::TcxCustomRadioGroupProperties(TPersistent* AOwner)
    : TcxCustomButtonGroupProperties(AOwner) {
  InitItems();  // the radio items, now that this class's factory answers
}

std::unique_ptr<TcxButtonGroupItems> TcxCustomRadioGroupProperties::CreateItems() {
  return std::make_unique<TcxRadioGroupItems>(this);
}

TClass TcxCustomRadioGroupProperties::GetContainerClass() { return TcxRadioGroup::StaticClass(); }

void TcxCustomRadioGroupProperties::SetDefaultCaption(const String& Value) {
  if (Value == FDefaultCaption) return;
  FDefaultCaption = Value;
  Changed();
}

void TcxCustomRadioGroupProperties::SetDefaultValue(const Variant& Value) {
  if (VarEqualsSameType(Value, FDefaultValue)) return;
  FDefaultValue = Value;
  Changed();
}

int TcxCustomRadioGroupProperties::GetItemIndexByValue(const Variant& AEditValue) {
  TcxRadioGroupItems* L = Items();
  for (int I = 0; I < L->Count(); ++I) {
    const Variant& V = L->Items(I)->Value();
    if (VarIsNull(V)) {
      if (!VarIsNull(AEditValue) && !VarIsEmpty(AEditValue) && L->Items(I)->Caption() == VarToStr(AEditValue)) return I;
    } else if (VariantsEqual(V, AEditValue)) {
      return I;
    }
  }
  return -1;
}

Variant TcxCustomRadioGroupProperties::GetEditValueByIndex(int AIndex) {
  TcxRadioGroupItems* L = Items();
  if (AIndex < 0 || AIndex >= L->Count()) return FDefaultValue;
  const Variant& V = L->Items(AIndex)->Value();
  return VarIsNull(V) ? Variant(L->Items(AIndex)->Caption()) : V;
}

bool TcxCustomRadioGroupProperties::CompareDisplayValues(const Variant& AValue1, const Variant& AValue2) {
  return GetItemIndexByValue(AValue1) == GetItemIndexByValue(AValue2);
}

void TcxCustomRadioGroupProperties::GetValueDisplayText(const Variant& AEditValue, String& AText) {
  const int I = GetItemIndexByValue(AEditValue);
  AText = I < 0 ? FDefaultCaption : Items()->Items(I)->Caption();
}

void TcxCustomRadioGroupProperties::PrepareDisplayValue(const Variant& AEditValue, Variant& ADisplayValue, bool) {
  ADisplayValue = Variant(Integer(GetItemIndexByValue(AEditValue)));
}

void TcxCustomRadioGroupProperties::Assign(TPersistent* Source) {
  auto* S = dynamic_cast<TcxCustomRadioGroupProperties*>(Source);
  BeginUpdate();
  try {
    TcxCustomButtonGroupProperties::Assign(Source);
    if (S) {
      SetDefaultCaption(S->DefaultCaption());
      SetDefaultValue(S->DefaultValue());
    }
  } catch (...) {
    EndUpdate();
    throw;
  }
  EndUpdate();
}

void TcxRadioGroupProperties::PublishProperties(TPublisher<TcxRadioGroupProperties>& P) {
  using T = TcxRadioGroupProperties;
  P.Property("Columns", &T::Columns, &T::SetColumns).Default(1);
  P.Property("DefaultCaption", &T::DefaultCaption, &T::SetDefaultCaption).StoredFunction([](const TObject* O) {
    return !static_cast<const T*>(O)->DefaultCaption().empty();
  });
  P.Property("DefaultValue", &T::DefaultValue, &T::SetDefaultValue).StoredFunction([](const TObject* O) {
    return !VarIsNull(static_cast<const T*>(O)->DefaultValue());
  });
  P.Property("ImmediatePost", &T::ImmediatePost, &T::SetImmediatePost).Default(false);
  P.Property("Items", &T::Items, &T::SetItems);
  P.Property("WordWrap", &T::WordWrap, &T::SetWordWrap).Default(false);
  P.Field("OnChange", &T::OnChange);
  P.Field("OnEditValueChanged", &T::OnEditValueChanged);
}

// ---- Child button -----------------------------------------------------------------------------------------------

TcxCustomRadioGroupButton::TcxCustomRadioGroupButton(TComponent* AOwner, TcxCustomRadioGroup* AGroup)
    : TcxRadioButton(AOwner), FGroup(AGroup) {
  SetParentShowHint(false);
}

TcxCustomRadioGroupButton::~TcxCustomRadioGroupButton() { FGroup = nullptr; }

bool TcxCustomRadioGroupButton::IsInplace() { return FGroup && FGroup->IsInplace(); }
bool TcxCustomRadioGroupButton::IsNativeStyle() {
  return FGroup ? FGroup->IsNativeStyle() : TcxRadioButton::IsNativeStyle();
}
bool TcxCustomRadioGroupButton::IsTransparent() { return FGroup && FGroup->IsTransparentStandalone(); }
bool TcxCustomRadioGroupButton::UsesParentThemedBackground() {
  // Where the group shows its parent's themed background, the child shows the group's.
  if (!FGroup) return TcxRadioButton::UsesParentThemedBackground();
  return FGroup->IsNativeGroupLook() && FGroup->ParentBackground() && !IsInplace() && !IsTransparent();
}

void TcxCustomRadioGroupButton::PaintParentBackground(TcxCanvas& ACanvas) {
  if (!FGroup || !FGroup->ViewInfo()) {
    TcxRadioButton::PaintParentBackground(ACanvas);
    return;
  }
  HDC DC = ACanvas.GetHandle();
  POINT Previous{};
  OffsetViewportOrgEx(DC, -Left(), -Top(), &Previous);
  try {
    FGroup->ViewInfo()->PaintFrameAndBackground(ACanvas);
  } catch (...) {
    SetViewportOrgEx(DC, Previous.x, Previous.y, nullptr);
    throw;
  }
  SetViewportOrgEx(DC, Previous.x, Previous.y, nullptr);
}

bool TcxCustomRadioGroupButton::CanFocus() { return FGroup ? FGroup->CanFocus() : TcxRadioButton::CanFocus(); }
TcxContainer* TcxCustomRadioGroupButton::GetControlContainer() { return FGroup; }

void TcxCustomRadioGroupButton::DoEnter() {
  TcxObjectLinkScope Link(this);
  TRadioButton::DoEnter();  // the group chooses the item, not the button itself
  if (Link.Alive() && FGroup) FGroup->ButtonEntered(this);
}

void TcxCustomRadioGroupButton::Click() {
  TcxObjectLinkScope Link(this);
  TcxRadioButton::Click();
  if (!Link.Alive() || !FGroup || FGroup->IsLoading()) return;
  FGroup->Click();
}

void TcxCustomRadioGroupButton::MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y) {
  TcxObjectLinkScope Link(this);
  TcxRadioButton::MouseDown(Button, Shift, X, Y);
  if (!Link.Alive() || !FGroup) return;
  TcxCustomRadioGroup* Group = FGroup;
  TcxObjectLinkScope GroupLink(Group);
  Group->SetInnerControlMouseDown(true);
  try {
    Group->MouseDown(Button, Shift, X + Left(), Y + Top());
  } catch (...) {
    if (GroupLink.Alive()) Group->SetInnerControlMouseDown(false);
    throw;
  }
  if (GroupLink.Alive()) Group->SetInnerControlMouseDown(false);
}

void TcxCustomRadioGroupButton::MouseMove(TShiftState Shift, int X, int Y) {
  TcxObjectLinkScope Link(this);
  TcxRadioButton::MouseMove(Shift, X, Y);
  if (Link.Alive() && FGroup) FGroup->MouseMove(Shift, X + Left(), Y + Top());
}

void TcxCustomRadioGroupButton::MouseUp(TMouseButton Button, TShiftState Shift, int X, int Y) {
  TcxObjectLinkScope Link(this);
  TcxRadioButton::MouseUp(Button, Shift, X, Y);
  if (Link.Alive() && FGroup) FGroup->MouseUp(Button, Shift, X + Left(), Y + Top());
}

void TcxCustomRadioGroupButton::DragOver(TObject* Source, int X, int Y, TDragState State, bool& Accept) {
  if (!FGroup) {
    TcxRadioButton::DragOver(Source, X, Y, State, Accept);
    return;
  }
  FGroup->DragOver(Source, X + Left(), Y + Top(), State, Accept);
}

void TcxCustomRadioGroupButton::DragDrop(TObject* Source, int X, int Y) {
  if (!FGroup) {
    TcxRadioButton::DragDrop(Source, X, Y);
    return;
  }
  FGroup->DragDrop(Source, X + Left(), Y + Top());
}

void TcxCustomRadioGroupButton::KeyDown(uint16_t& Key, TShiftState Shift) {
  TcxObjectLinkScope Link(this);
  if (FGroup) FGroup->KeyDown(Key, Shift);
  if (Link.Alive() && Key != 0) TcxRadioButton::KeyDown(Key, Shift);
}

void TcxCustomRadioGroupButton::KeyPress(uint32_t& Key) {
  if ((Key == ' ' || Key == 8) && FGroup && !FGroup->CanModify()) Key = 0;
  TcxObjectLinkScope Link(this);
  if (Key != 0 && FGroup) FGroup->KeyPress(Key);
  if (Link.Alive() && Key != 0) TcxRadioButton::KeyPress(Key);
}

void TcxCustomRadioGroupButton::WndProc(TMessage& Message) {
  if ((Message.Msg == WM_LBUTTONDOWN || Message.Msg == WM_LBUTTONDBLCLK) && FGroup &&
      FGroup->DragMode() == dmAutomatic && !RadioButtonDesigning(FGroup)) {
    if (!Dragging()) FGroup->BeginAutoDrag();
    return;
  }
  TcxRadioButton::WndProc(Message);
}

bool TcxCustomRadioGroupButton::ExecuteAction(TBasicAction* Action) {
  TcxObjectLinkScope Link(this);
  if (TcxRadioButton::ExecuteAction(Action)) return true;
  return Link.Alive() && FGroup && FGroup->DataBinding() && FGroup->DataBinding()->ExecuteAction(Action);
}

bool TcxCustomRadioGroupButton::UpdateAction(TBasicAction* Action) {
  TcxObjectLinkScope Link(this);
  if (TcxRadioButton::UpdateAction(Action)) return true;
  return Link.Alive() && FGroup && FGroup->DataBinding() && FGroup->DataBinding()->UpdateAction(Action);
}

void TcxCustomRadioGroupButton::Dispatch(TMessage& Message) {
  if (Message.Msg == CN_COMMAND && FGroup &&
      (HIWORD(Message.WParam) == BN_CLICKED || HIWORD(Message.WParam) == BN_DOUBLECLICKED)) {
    if (FGroup->FClickingButton) return;
    TcxCustomRadioGroup* Group = FGroup;
    TcxObjectLinkScope GroupLink(Group);
    Group->FClickingButton = true;
    try {
      if (Group->MayClickButton(this)) TcxRadioButton::Dispatch(Message);
    } catch (...) {
      if (GroupLink.Alive()) Group->FClickingButton = false;
      Application().HandleException(this);
      return;
    }
    if (GroupLink.Alive()) Group->FClickingButton = false;
    return;
  }
  if (Message.Msg == CM_WANTSPECIALKEY && FGroup &&
      (Message.WParam == VK_LEFT || Message.WParam == VK_RIGHT || Message.WParam == VK_UP || Message.WParam == VK_DOWN)) {
    // The arrows move between the cells of the columns (the group's key-down), not along the tab order.
    Message.Result = 1;
    return;
  }
  if (Message.Msg == WM_GETDLGCODE && FGroup && FGroup->IsInplace()) {
    TcxRadioButton::Dispatch(Message);
    Message.Result |= DLGC_WANTARROWS | DLGC_WANTTAB;
    return;
  }
  TcxRadioButton::Dispatch(Message);
}

// ---- Radio group ------------------------------------------------------------------------------------------------

TcxCustomRadioGroup::TcxCustomRadioGroup(TComponent* AOwner) : TcxCustomGroupBox(AOwner) {
  UpdateEditorClasses();
  const bool ParentBackground = FControlStyle.Contains(csParentBackground);
  FControlStyle = TControlStyle{csCaptureMouse, csClickEvents, csSetCaption, csDoubleClicks, csReplicatable};
  if (ParentBackground) FControlStyle.Include(csParentBackground);
  SetTabStop(true);
  SetBounds(Left(), Top(), 185, 105);
}

TcxCustomRadioGroup::~TcxCustomRadioGroup() {
  // Each child leaves the list before it goes: freeing it realigns the group, which asks the
  // remaining children (focus, layout) and must not meet one half destroyed.
  while (!FButtons.empty()) {
    TcxCustomRadioGroupButton* B = FButtons.back();
    FButtons.pop_back();
    B->FGroup = nullptr;
    delete B;
  }
}

int TcxCustomRadioGroup::ItemIndex() {
  for (size_t I = 0; I < FButtons.size(); ++I)
    if (FButtons[I]->Checked()) return int(I);
  return -1;
}

void TcxCustomRadioGroup::SetItemIndex(int Value) {
  if (IsLoading()) {
    FLoadedItemIndex = Value;
    return;
  }
  Value = std::clamp(Value, -1, ButtonCount() - 1);
  ApplyEditValueWithIndex(ActiveProperties()->GetEditValueByIndex(Value), Value, FUserAction);
}

void TcxCustomRadioGroup::ApplyEditValue(const Variant& Value, bool AIsUserAction) {
  ApplyEditValueWithIndex(Value, ActiveProperties()->GetItemIndexByValue(Value), AIsUserAction);
}

void TcxCustomRadioGroup::ApplyEditValueWithIndex(const Variant& Value, int AIndex, bool AIsUserAction) {
  TcxObjectLinkScope Link(this);
  const bool User = FUserAction;
  TcxCustomEdit::ApplyEditValue(Value, AIsUserAction);
  if (!Link.Alive()) return;
  // A user edit the editing request refused leaves the value, and so the selection, as it was.
  if (User && !VarEqualsSameType(GetEditValue(), Value)) return;
  if (AIndex >= ButtonCount()) AIndex = -1;
  if (ItemIndex() != AIndex) {
    if (AIndex >= 0) {
      TcxCustomRadioGroupButton* B = FButtons[size_t(AIndex)];
      TcxObjectLinkScope ButtonLink(B);
      // A user's choice clicks the button (its OnClick, then the group's); a value set in code does not.
      const bool Quiet = !User || IsLoading();
      if (Quiet) B->FClicksDisabled = true;
      B->SetChecked(true);
      if (!Link.Alive()) return;
      if (ButtonLink.Alive()) B->FClicksDisabled = false;
    } else if (const int Checked = ItemIndex(); Checked >= 0) {
      FButtons[size_t(Checked)]->FClicksDisabled = true;
      FButtons[size_t(Checked)]->SetChecked(false);
      FButtons[size_t(Checked)]->FClicksDisabled = false;
    }
    if (IsLoading()) FLoadedItemIndex = AIndex;
    FireChange();
    if (!Link.Alive()) return;
  } else if (!User) {
    SetChangedInSession(false);
  }
  RefreshAtMousePos();
}

void TcxCustomRadioGroup::ButtonEntered(TcxCustomRadioGroupButton* AButton) {
  if (AButton->Checked()) return;
  const auto It = std::find(FButtons.begin(), FButtons.end(), AButton);
  if (It == FButtons.end()) return;
  const int Index = int(It - FButtons.begin());
  TcxObjectLinkScope Link(this);
  const bool HadFocus = AButton->Focused();
  LockChangeEvents(true);
  try {
    const bool Saved = FUserAction;
    FUserAction = HadFocus;
    try {
      SetItemIndex(Index);
    } catch (...) {
      if (Link.Alive()) FUserAction = Saved;
      throw;
    }
    if (!Link.Alive()) return;
    FUserAction = Saved;
    if (HadFocus && ActiveProperties()->ImmediatePost() && NeedsPostEditValue())
      if (ValidateDisplayText(true) && Link.Alive()) CommitEditValue(false);
  } catch (...) {
    if (Link.Alive()) LockChangeEvents(false);
    throw;
  }
  if (Link.Alive()) LockChangeEvents(false);
}

bool TcxCustomRadioGroup::MayClickButton(TcxCustomRadioGroupButton* AButton) {
  if (AButton->Checked()) return true;
  return CanModify() && RequestEditing();
}

TcxCustomRadioGroupButton* TcxCustomRadioGroup::FocusButton() {
  const int Checked = ItemIndex();
  if (Checked >= 0) return FButtons[size_t(Checked)]->Enabled() ? FButtons[size_t(Checked)] : nullptr;
  for (TcxCustomRadioGroupButton* B : FButtons)
    if (B->Enabled()) return B;
  return nullptr;
}

void TcxCustomRadioGroup::SetFocus() {
  if (!IsDesigning() && !Focused())
    if (TcxCustomRadioGroupButton* B = FocusButton(); B && B->CanFocus()) {
      B->SetFocus();
      return;
    }
  TcxCustomGroupBox::SetFocus();
}

bool TcxCustomRadioGroup::Focused() const {
  if (TcxCustomGroupBox::Focused()) return true;
  for (TcxCustomRadioGroupButton* B : FButtons)
    if (B->Focused()) return true;
  return false;
}

// ---- Children ---------------------------------------------------------------------------------------------------

void TcxCustomRadioGroup::SyncButtonCount() {
  TcxButtonGroupItems* Items = ActiveProperties()->Items();
  const int Count = Items->Count();
  const int Changed = Items->ChangedItemIndex();
  auto MakeButton = [&] {
    auto* B = new TcxCustomRadioGroupButton(this, this);
    B->SetDragMode(DragMode());
    B->SetDragKind(DragKind());
    B->SetParent(this);
    return B;
  };
  if (Changed >= 0 && Items->ChangedItemKind() == bgicAdded && Count == ButtonCount() + 1 && Changed <= ButtonCount()) {
    FButtons.insert(FButtons.begin() + Changed, MakeButton());
    return;
  }
  if (Changed >= 0 && Items->ChangedItemKind() == bgicRemoved && Count == ButtonCount() - 1 &&
      Changed < ButtonCount()) {
    TcxCustomRadioGroupButton* B = FButtons[size_t(Changed)];
    FButtons.erase(FButtons.begin() + Changed);
    B->FGroup = nullptr;
    delete B;
    return;
  }
  while (ButtonCount() > Count) {
    TcxCustomRadioGroupButton* B = FButtons.back();
    FButtons.pop_back();
    B->FGroup = nullptr;
    delete B;
  }
  while (ButtonCount() < Count) FButtons.push_back(MakeButton());
}

TcxButtonGroupLayout TcxCustomRadioGroup::CalculateLayout() {
  TRect Client{0, 0, Width(), Height()};
  AdjustClientRect(Client);
  const TRect Extents{Client.left, Client.top, Width() - Client.right, Height() - Client.bottom};
  const bool InPlace = IsInplace();
  TcxCustomRadioGroupProperties* P = ActiveProperties();
  return CalculateButtonGroupLayout(P->Items()->Count(), P->Columns(), false, TRect{0, 0, Width(), Height()}, Extents,
                                    InPlace ? 1 : 6, InPlace ? -2 : -6, 0);
}

void TcxCustomRadioGroup::PlaceButtons() {
  const TcxButtonGroupLayout L = CalculateLayout();
  for (int I = 0; I < ButtonCount() && I < int(L.ItemRects.size()); ++I) {
    const TRect& R = L.ItemRects[size_t(I)];
    FButtons[size_t(I)]->SetBounds(R.left, R.top, RectWidth(R), RectHeight(R));
    FButtons[size_t(I)]->SetColumnAndRow(L.ColumnOf(I), L.RowOf(I));
  }
}

void TcxCustomRadioGroup::UpdateButtons() {
  if (FUpdatingButtons || IsDestroying()) return;
  FUpdatingButtons = true;
  TcxObjectLinkScope Link(this);
  struct TDone {
    TcxCustomRadioGroup* Group;
    TcxObjectLinkScope& Link;
    ~TDone() {
      if (Link.Alive()) Group->FUpdatingButtons = false;
    }
  } Done{this, Link};
  const int Index = ItemIndex();
  SyncButtonCount();
  TcxCustomRadioGroupProperties* P = ActiveProperties();
  // The children's look: the first item's button style gives the look-and-feel kind.
  TcxLookAndFeelKind Kind = lfStandard;
  if (IsInplace()) {
    Kind = Style()->LookAndFeel()->GetKind();
  } else {
    switch (Style()->BorderStyle()) {
      case ebsUltraFlat: Kind = lfUltraFlat; break;
      case ebsOffice11: Kind = lfOffice11; break;
      case ebsSingle:
      case ebsThick:
      case ebsFlat: Kind = lfFlat; break;
      default: Kind = lfStandard; break;
    }
  }
  for (int I = 0; I < ButtonCount(); ++I) {
    TcxCustomRadioGroupButton* B = FButtons[size_t(I)];
    TcxButtonGroupItem* Item = P->Items()->Items(I);
    B->SetEnabled(Enabled() && Item->Enabled());
    B->SetCaption(Item->Caption());
    B->SetWordWrap(P->WordWrap());
    B->SetCursor(Cursor());
    B->LookAndFeel()->SetKind(Kind);
    B->SetColor(Style()->Color());
    B->Font()->Assign(Style()->Font());
    B->Font()->SetColor(B->Enabled() ? Style()->TextColor() : StyleDisabled()->TextColor());
  }
  PlaceButtons();
  if (!IsLoading()) SetItemIndex(Index);
}

void TcxCustomRadioGroup::HandlePropertiesChanged(TObject* Sender) {
  TcxObjectLinkScope Link(this);
  TcxCustomGroupBox::HandlePropertiesChanged(Sender);
  if (Link.Alive() && !IsLoading()) UpdateButtons();
}

void TcxCustomRadioGroup::Resize() {
  TcxObjectLinkScope Link(this);
  TcxCustomGroupBox::Resize();
  if (Link.Alive()) PlaceButtons();
}

void TcxCustomRadioGroup::Loaded() {
  TcxObjectLinkScope Link(this);
  TcxCustomGroupBox::Loaded();
  if (!Link.Alive()) return;
  UpdateButtons();
  if (!Link.Alive()) return;
  if (!IsBoundToDataSet()) {
    LockChangeEvents(true);
    LockClickEvent(true);
    try {
      ApplyEditValueWithIndex(ActiveProperties()->DefaultValue(),
                              ActiveProperties()->GetItemIndexByValue(ActiveProperties()->DefaultValue()), false);
      if (Link.Alive() && FLoadedItemIndex >= 0) SetItemIndex(FLoadedItemIndex);
    } catch (...) {
      if (Link.Alive()) {
        LockClickEvent(false);
        LockChangeEvents(false, false);
      }
      throw;
    }
    if (!Link.Alive()) return;
    LockClickEvent(false);
    LockChangeEvents(false, false);
  }
}

void TcxCustomRadioGroup::GetChildren(const TGetChildProc& Proc, TComponent* Root) {
  TcxCustomGroupBox::GetChildren(
      [&](TComponent* Child) {
        if (!dynamic_cast<TcxCustomRadioGroupButton*>(Child)) Proc(Child);
      },
      Root);
}

void TcxCustomRadioGroup::GetTabOrderList(std::vector<TWinControl*>& List) {
  TcxCustomGroupBox::GetTabOrderList(List);
  auto IsButton = [this](TWinControl* W) { return std::find(FButtons.begin(), FButtons.end(), W) != FButtons.end(); };
  // The children go where the group stands (or where the first of them stood).
  auto Place = std::find_if(List.begin(), List.end(),
                            [&](TWinControl* W) { return W == static_cast<TWinControl*>(this) || IsButton(W); });
  size_t At = size_t(Place - List.begin());
  if (Place != List.end() && *Place == static_cast<TWinControl*>(this)) ++At;
  List.erase(std::remove_if(List.begin() + std::ptrdiff_t(std::min(At, List.size())), List.end(), IsButton), List.end());
  if (!TabStop()) {
    const auto Self = std::find(List.begin(), List.end(), static_cast<TWinControl*>(this));
    if (Self != List.end()) {
      if (size_t(Self - List.begin()) < At) --At;
      List.erase(Self);
    }
  }
  At = std::min(At, List.size());
  const int Checked = ItemIndex();
  // With nothing chosen the group is the stop, and its focus goes on to the first enabled
  // button (SetFocus), which chooses its item. Only where the choice was refused (a read-only
  // group, OnEditing) does a button hold the focus unchecked: the next stop is then found from it.
  const bool ChildFocused = std::any_of(FButtons.begin(), FButtons.end(), [](auto* B) { return B->Focused(); });
  if (Checked < 0 && !ChildFocused) return;
  std::vector<TWinControl*> Enabled;
  for (TcxCustomRadioGroupButton* B : FButtons)
    if (B->Enabled()) Enabled.push_back(B);
  List.insert(List.begin() + std::ptrdiff_t(At), Enabled.begin(), Enabled.end());
  // The checked button (the children's one tab stop) is the group's stop, both ways: the group
  // window itself would be a second stop without a focus mark, and going back from the button
  // would land on the group, which counts as focused already and so never lets go.
  if (Checked >= 0 && !FButtons[size_t(Checked)]->Enabled()) return;
  const auto Self = std::find(List.begin(), List.end(), static_cast<TWinControl*>(this));
  if (Self != List.end()) List.erase(Self);
}

void TcxCustomRadioGroup::SetDragMode(TDragMode Value) {
  TcxCustomGroupBox::SetDragMode(Value);
  for (TcxCustomRadioGroupButton* B : FButtons) B->SetDragMode(Value);
}

void TcxCustomRadioGroup::SetDragKind(TDragKind Value) {
  TcxCustomGroupBox::SetDragKind(Value);
  for (TcxCustomRadioGroupButton* B : FButtons) B->SetDragKind(Value);
}

void TcxCustomRadioGroup::Dispatch(TMessage& Message) {
  TcxObjectLinkScope Link(this);
  switch (Message.Msg) {
    case CM_ENABLEDCHANGED:
    case CM_CURSORCHANGED:
      TcxCustomGroupBox::Dispatch(Message);
      if (Link.Alive()) UpdateButtons();
      return;
    case CM_DIALOGCHAR: {
      // The caption's accelerator focuses the first child in tab order that can take the focus.
      if (!IsAccel(uint16_t(Message.WParam), Caption()) || !CanFocus()) break;
      Message.Result = 1;
      TcxCustomRadioGroupButton* First = nullptr;
      for (TcxCustomRadioGroupButton* B : FButtons)
        if (B->CanFocus() && B->Enabled() && (!First || B->TabOrder() < First->TabOrder())) First = B;
      if (First) First->SetFocus();
      return;
    }
    default: break;
  }
  TcxCustomGroupBox::Dispatch(Message);
}

// ---- Keyboard ---------------------------------------------------------------------------------------------------

bool TcxCustomRadioGroup::MoveFocus(uint16_t Key) {
  int I = -1;
  for (int J = 0; J < ButtonCount(); ++J)
    if (FButtons[size_t(J)]->Focused()) I = J;
  if (I < 0) return false;
  const TcxButtonGroupLayout L = CalculateLayout();
  const int N = ButtonCount(), R = L.Rows;
  if (R <= 0) return false;
  const int Column = L.ColumnOf(I), Row = L.RowOf(I);
  int Target = -1;
  switch (Key) {
    case VK_LEFT:
      if (Column > 0) Target = I - R;
      break;
    case VK_RIGHT:
      if (I + R < N) Target = I + R;
      break;
    case VK_UP:
      if (Row > 0) Target = I - 1;
      break;
    case VK_DOWN: {
      const int InColumn = std::min(R, N - (I - Row));
      if (Row < InColumn - 1) Target = I + 1;
      break;
    }
    default: return false;
  }
  if (Target < 0 || !FButtons[size_t(Target)]->CanFocus()) return false;
  FButtons[size_t(Target)]->SetFocus();
  return true;
}

void TcxCustomRadioGroup::KeyDown(uint16_t& Key, TShiftState Shift) {
  bool ChildFocused = false;
  for (TcxCustomRadioGroupButton* B : FButtons) ChildFocused |= B->Focused();
  if (!ChildFocused) return;
  TcxObjectLinkScope Link(this);
  if ((Key == VK_LEFT || Key == VK_RIGHT || Key == VK_UP || Key == VK_DOWN) && MoveFocus(Key)) {
    Key = 0;
    return;
  }
  if (Link.Alive()) TcxCustomGroupBox::KeyDown(Key, Shift);
}

// ---- Published and registration ---------------------------------------------------------------------------------

void TcxRadioGroup::PublishProperties(TPublisher<TcxRadioGroup>& P) {
  using T = TcxRadioGroup;
  P.Property("Properties", &T::Properties, &T::SetProperties);
  P.Property("ItemIndex", [](const T& c) { return const_cast<T&>(c).ItemIndex(); }, &T::SetItemIndex).Default(-1);
  P.Property("Alignment", &T::Alignment, &T::SetAlignment).Default(alTopLeft);
  P.Field("OnEditing", &T::OnEditing);
  P.Field("OnEndDock", &T::OnEndDock);
  P.Field("OnStartDock", &T::OnStartDock);
}

void cxRadioGroupRegister() {
  TcxRegisteredClasses* R = GetEditPropertiesRegistry();
  if (R->GetIndexByClass(TcxRadioGroupProperties::StaticClass()) < 0)
    R->Register(TcxRadioGroupProperties::StaticClass(), TranslateResourceText("RadioGroup|Represents a group of radio buttons"));
}

void cxRadioGroupUnregister() { GetEditPropertiesRegistry()->Unregister(TcxRadioGroupProperties::StaticClass()); }
