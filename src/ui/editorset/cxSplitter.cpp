// The splitter: neighbour search, sizing by drag with a half-tone line or live, the hot zone's
// close and open, thickness constraints and painting.

#include "ui/editorset/cxSplitter.h"

#include "platform/gdi/Blit.h"
#include "platform/gdi/Objects.h"
#include "platform/gdi/Rects.h"
#include "platform/vcl/Forms.h"
#include "platform/win/Keys.h"
#include "platform/win/Windows.h"
#include "ui/editorset/cxExtEditUtils.h"
#include "ui/foundation/cxClasses.h"
#include "ui/foundation/dxThemeManager.h"

void TcxCustomSplitter::PublishProperties(TPublisher<TcxCustomSplitter>& P) {
  using T = TcxCustomSplitter;
  P.Property("AlignSplitter", &T::AlignSplitter, &T::SetAlignSplitter).Default(salLeft);
  P.Property("AllowHotZoneDrag", &T::AllowHotZoneDrag, &T::SetAllowHotZoneDrag).Default(true);
  P.Property("AutoPosition", &T::AutoPosition, &T::SetAutoPosition).Default(true);
  P.Property("DragThreshold", &T::DragThreshold, &T::SetDragThreshold).Default(3);
  P.Property("NativeBackground", &T::NativeBackground, &T::SetNativeBackground).Default(true);
  P.Property("PositionAfterOpen", &T::PositionAfterOpen, &T::SetPositionAfterOpen).Default(30);
  P.Property("AutoSnap", &T::AutoSnap, &T::SetAutoSnap).Default(false);
  P.Property("InvertDirection", &T::InvertDirection, &T::SetInvertDirection).Default(false);
  P.Property("MinSize", &T::MinSize, &T::SetMinSize).Default(30);
  P.Property("ResizeUpdate", &T::ResizeUpdate, &T::SetResizeUpdate).Default(false);
  P.Property("ResizeIgnoreSnap", &T::ResizeIgnoreSnap, &T::SetResizeIgnoreSnap).Stored(false);
  P.Property("Control", &T::Control, &T::SetControl);
  P.Property("HotZoneClassName", &T::HotZoneClassName, &T::SetHotZoneClassName);
  P.Property("HotZone", &T::HotZone, &T::SetHotZone);
  P.Property("HotZoneEvents", &T::HotZoneEvents, [](T& S, const TNotifyEvent& V) { S.HotZoneEvents = V; });
  P.Property(
       "Color", [](const T& S) { return S.Color(); }, [](T& S, TColor V) { S.SetColor(V); })
      .Default(clWindow)
      .IntegerType("TColor");
  P.Property(
      "ShowHint", [](const T& S) { return S.ShowHint(); }, [](T& S, bool V) { S.SetShowHint(V); });
  P.Property(
       "ParentShowHint", [](const T& S) { return S.ParentShowHint(); }, [](T& S, bool V) { S.SetParentShowHint(V); })
      .Default(true);
  P.Property("OnCanResize", &T::OnCanResize, [](T& S, const TSplitterCanResizeEvent& V) { S.OnCanResize = V; });
  P.Property("OnMoved", &T::OnMoved, [](T& S, const TNotifyEvent& V) { S.OnMoved = V; });
  P.Property("OnBeforeOpen", &T::OnBeforeOpen, [](T& S, const TBeforeOpenHotZoneEvent& V) { S.OnBeforeOpen = V; });
  P.Property("OnAfterOpen", &T::OnAfterOpen, [](T& S, const TNotifyEvent& V) { S.OnAfterOpen = V; });
  P.Property("OnBeforeClose", &T::OnBeforeClose,
             [](T& S, const TBeforeCloseHotZoneEvent& V) { S.OnBeforeClose = V; });
  P.Property("OnAfterClose", &T::OnAfterClose, [](T& S, const TNotifyEvent& V) { S.OnAfterClose = V; });
}

TcxCustomSplitter::TcxCustomSplitter(TComponent* AOwner) : TcxControl(AOwner) {
  FControlStyle.Exclude(csAcceptsControls);
  FControlStyle.Exclude(csSetCaption);
  FBitmap = std::make_unique<TBitmap>();
  FBitmapCanvas = std::make_unique<TcxCanvas>(FBitmap->Canvas());
  SetBorderStyle(cxcbsNone);
  SetColor(clWindow);
  SetParentColor(true);
  SetAlign(alNone);
  SetAlignSplitter(salLeft);
  SetWidth(8);
  SetTabStop(false);
}

TcxCustomSplitter::~TcxCustomSplitter() {
  ReleaseSizing();
  UnhookKeyDown();
  SetControl(nullptr);
  DestroyHotZone();
}

// ---- Settings ----------------------------------------------------------------------------------------

void TcxCustomSplitter::SetAlignSplitter(TcxSplitterAlign Value) {
  FAlignSplitter = Value;
  if (FHotZone) UpdateThicknessConstraints();
  static const TAlign Aligns[] = {alBottom, alLeft, alRight, alTop};
  SetAlign(Aligns[Value]);
}

void TcxCustomSplitter::SetAllowHotZoneDrag(bool Value) {
  ReleaseSizing();
  FAllowHotZoneDrag = Value;
}

void TcxCustomSplitter::SetNativeBackground(bool Value) {
  FNativeBackground = Value;
  Invalidate();
}

void TcxCustomSplitter::SetInvertDirection(bool Value) {
  ReleaseSizing();
  FInvertDirection = Value;
  Invalidate();
}

void TcxCustomSplitter::SetControl(TControl* Value) {
  if (Value == this) Value = nullptr;
  if (FControl == Value) return;
  if (FControl) FControl->RemoveFreeNotification(this);
  FControl = Value;
  if (FControl) FControl->FreeNotification(this);
}

String TcxCustomSplitter::HotZoneClassName() const { return FHotZone ? String(FHotZone->ClassType()->ClassName()) : String(); }

void TcxCustomSplitter::SetHotZoneClassName(const String& Value) {
  SetHotZoneStyleClass(GetHotZoneStyleRegistry()->FindByClassName(Value));
}

void TcxCustomSplitter::SetHotZoneStyleClass(TClass Value) {
  if (Value == FHotZoneStyleClass) return;
  TcxHotZoneStyle Kept(nullptr);
  if (FHotZone) Kept.Assign(FHotZone.get());
  DestroyHotZone();
  FHotZoneStyleClass = Value;
  CreateHotZone();
  if (FHotZone) FHotZone->Assign(&Kept);
  UpdateThicknessConstraints();
}

void TcxCustomSplitter::SetHotZone(TcxHotZoneStyle* Value) {
  if (Value == FHotZone.get()) return;
  // The given style is copied: the splitter keeps its own object.
  SetHotZoneStyleClass(Value ? Value->ClassType() : nullptr);
  if (FHotZone && Value) FHotZone->Assign(Value);
  UpdateThicknessConstraints();
  Invalidate();
}

void TcxCustomSplitter::CreateHotZone() {
  if (!FHotZoneStyleClass || !FHotZoneStyleClass->InheritsFrom(TcxHotZoneStyle::StaticClass())) return;
  FHotZone.reset(static_cast<TcxHotZoneStyle*>(FHotZoneStyleClass->CreateInstance(this)));
  Invalidate();
}

void TcxCustomSplitter::DestroyHotZone() {
  FHotZone.reset();
  FHotZoneStyleClass = nullptr;
}

void TcxCustomSplitter::HotZoneStyleChanged() { Invalidate(); }

int TcxCustomSplitter::GetMinThickness() { return FHotZone ? FHotZone->GetMinSize() : 8; }
int TcxCustomSplitter::GetMaxThickness() { return FHotZone ? FHotZone->GetMaxSize() : 8; }

void TcxCustomSplitter::UpdateThicknessConstraints() {
  TSizeConstraints* C = Constraints();
  if (!FHotZone) {
    C->SetMinWidth(0);
    C->SetMaxWidth(0);
    C->SetMinHeight(0);
    C->SetMaxHeight(0);
    return;
  }
  const int Min = GetMinThickness(), Max = GetMaxThickness();
  if (IsVerticalAlign()) {
    C->SetMinHeight(0);
    C->SetMaxHeight(0);
    SetWidth(Min);
    C->SetMinWidth(Min);
    C->SetMaxWidth(Max);
    if (Width() < Min || Width() > Max) SetWidth(Min);
  } else {
    C->SetMinWidth(0);
    C->SetMaxWidth(0);
    SetHeight(Min);
    C->SetMinHeight(Min);
    C->SetMaxHeight(Max);
    if (Height() < Min || Height() > Max) SetHeight(Min);
  }
}

void TcxCustomSplitter::Notification(TComponent* AComponent, TOperation Operation) {
  TcxControl::Notification(AComponent, Operation);
  if (Operation != opRemove) return;
  if (AComponent == FControl) {
    FControl = nullptr;
    // A drag without its neighbour ends here: the line and the screen context go.
    CancelSizing();
  }
  if (AComponent == FHookedControl) {
    FHookedControl = nullptr;
    FSavedKeyDown = TKeyEvent();
  }
}

void TcxCustomSplitter::Loaded() {
  TcxControl::Loaded();
  if (!FControl) SetControl(FindControl());
  SetAlignSplitter(FAlignSplitter);
}

// ---- Neighbour and sizes ---------------------------------------------------------------------------------

TControl* TcxCustomSplitter::FindControl() {
  TWinControl* P = Parent();
  if (!P) return nullptr;
  TPoint Probe;
  switch (Align()) {
    case alTop: Probe = TPoint{Left(), Top() - 1}; break;
    case alBottom: Probe = TPoint{Left(), Top() + Height()}; break;
    case alLeft: Probe = TPoint{Left() - 1, Top()}; break;
    case alRight: Probe = TPoint{Left() + Width(), Top()}; break;
    default: return nullptr;
  }
  const bool TopOrLeft = Align() == alTop || Align() == alLeft;
  for (int I = 0; I < P->ControlCount(); ++I) {
    TControl* C = P->Controls(I);
    if (C == this || !C->Visible() || !C->Enabled()) continue;
    TRect R = C->BoundsRect();
    if (R.right - R.left == 0) {
      if (TopOrLeft)
        --R.left;
      else
        ++R.right;
    }
    if (R.bottom - R.top == 0) {
      if (TopOrLeft)
        --R.top;
      else
        ++R.bottom;
    }
    if (PtInRect(&R, Probe)) return C;
    // A collapsed neighbour aligned to the same side sits against the splitter's edge.
    if (C->Align() == Align()) {
      switch (Align()) {
        case alBottom:
          if (C->Height() == 0 && C->Top() == Top() + Height()) return C;
          break;
        case alTop:
          if (C->Height() == 0 && C->Top() == Top()) return C;
          break;
        case alRight:
          if (C->Width() == 0 && C->Left() == Left() + Width()) return C;
          break;
        case alLeft:
          if (C->Width() == 0 && C->Left() == Left()) return C;
          break;
        default: break;
      }
    }
  }
  return nullptr;
}

int TcxCustomSplitter::ControlSize() const {
  if (!FControl) return 0;
  return IsVerticalAlign() ? FControl->Width() : FControl->Height();
}

void TcxCustomSplitter::SaveControlSize() { FSavedSize = ControlSize(); }

int TcxCustomSplitter::GetEffectiveMinSize() {
  int Result = FMinSize;
  if (FControl) {
    const int C = IsVerticalAlign() ? FControl->Constraints()->MinWidth() : FControl->Constraints()->MinHeight();
    if (C > Result) Result = C;
  }
  return Result;
}

int TcxCustomSplitter::GetMaxControlSize() {
  if (!FControl || !Parent()) return 0;
  int Result = 0;
  switch (Align()) {
    case alTop: Result = Parent()->ClientHeight() - Height() - FControl->Top(); break;
    case alBottom: Result = FControl->Top() + FControl->Height() - Height(); break;
    case alLeft: Result = Parent()->ClientWidth() - Width() - FControl->Left(); break;
    case alRight: Result = FControl->Left() + FControl->Width() - Width(); break;
    default: break;
  }
  Result -= FMinSize;
  const int C = IsVerticalAlign() ? FControl->Constraints()->MaxWidth() : FControl->Constraints()->MaxHeight();
  if (C != 0 && Result > C) Result = C;
  // A parent smaller than the room the splitter needs leaves no space to grow into.
  return Result < 0 ? 0 : Result;
}

void TcxCustomSplitter::CalcSplitSize(int X, int Y, int& ANewSize, int& ADelta, bool AClamp) {
  const bool Horizontal = Align() == alTop || Align() == alBottom;
  ADelta = Horizontal ? Y - FPressPoint.y : X - FPressPoint.x;
  const int Size = ControlSize();
  int Raw;
  switch (Align()) {
    case alTop:
    case alLeft: Raw = Size + ADelta; break;
    default: Raw = Size - ADelta; break;
  }
  ANewSize = Raw;
  if (!AClamp) return;
  if (ANewSize < 0) ANewSize = 0;
  if (Raw < GetEffectiveMinSize())
    ANewSize = FAutoSnap ? 0 : GetEffectiveMinSize();
  else if (ANewSize > FMaxSize)
    ANewSize = FMaxSize;
  if (ANewSize != Raw) {
    if (Align() == alBottom || Align() == alRight)
      ADelta += Raw - ANewSize;
    else
      ADelta += ANewSize - Raw;
  }
}

void TcxCustomSplitter::UpdateSize(int X, int Y) { CalcSplitSize(X, Y, FNewSize, FSplitterOffset, true); }

bool TcxCustomSplitter::DoCanResize(int& NewSize) {
  bool Accept = true;
  OnCanResize(this, NewSize, Accept);
  return Accept;
}

bool TcxCustomSplitter::AcceptSize(int& NewSize) {
  const bool Result = DoCanResize(NewSize);
  if (Result && FAutoSnap && NewSize < GetEffectiveMinSize()) NewSize = 0;
  return Result;
}

namespace {

// Holds the splitter counted busy and its parent's alignment off while the neighbour is resized,
// and gives both back however that ends: a neighbour's resize handler may raise, or free the
// splitter (and with it, when it goes, its parent). The parent is touched only while the splitter
// lives and still sits on it.
class TSplitterApplyingScope {
public:
  TSplitterApplyingScope(TControl* ASplitter, int& ACount) : FControl(ASplitter), FSplitter(ASplitter), FCount(ACount) {
    ++FCount;
  }
  ~TSplitterApplyingScope() {
    EnableAlign();
    if (!FReleased && FSplitter.Alive()) --FCount;
  }
  TSplitterApplyingScope(const TSplitterApplyingScope&) = delete;
  TSplitterApplyingScope& operator=(const TSplitterApplyingScope&) = delete;
  bool Alive() const { return FSplitter.Alive(); }
  void DisableAlign(TWinControl* AParent) {
    FParent = AParent;
    FParent->DisableAlign();
  }
  void EnableAlign() {
    if (FParent && FSplitter.Alive() && FControl->Parent() == FParent) FParent->EnableAlign();
    FParent = nullptr;
  }
  void Release() {
    if (!FReleased && FSplitter.Alive()) --FCount;
    FReleased = true;
  }

private:
  TControl* FControl;
  TcxObjectLinkScope FSplitter;
  int& FCount;
  bool FReleased = false;
  TWinControl* FParent = nullptr;
};

}  // namespace

bool TcxCustomSplitter::ApplySize() {
  if (!FControl || FNewSize == FLastPatchSize) return true;
  TSplitterApplyingScope Applying(this, FApplying);
  Application().ProcessMessages();
  if (!Applying.Alive()) return false;
  TControl* C = FControl;
  TWinControl* P = Parent();
  if (!C || !P) return true;
  Applying.DisableAlign(P);
  switch (Align()) {
    case alTop: C->SetBounds(C->Left(), C->Top(), C->Width(), FNewSize); break;
    case alBottom: C->SetBounds(C->Left(), C->Top() + C->Height() - FNewSize, C->Width(), FNewSize); break;
    case alLeft: C->SetBounds(C->Left(), C->Top(), FNewSize, C->Height()); break;
    case alRight: C->SetBounds(C->Left() + C->Width() - FNewSize, C->Top(), FNewSize, C->Height()); break;
    default: break;
  }
  Applying.EnableAlign();
  if (!Applying.Alive()) return false;
  if (FLastPatchSize <= 0 && FControl) {
    switch (Align()) {
      case alTop: SetTop(C->Top() + C->Height()); break;
      case alBottom: SetTop(C->Top() + C->Height() - Height()); break;
      case alLeft: SetLeft(C->Left() + C->Width()); break;
      case alRight: SetLeft(C->Left() + C->Width() - Width()); break;
      default: break;
    }
  }
  FLastPatchSize = FNewSize;
  Application().ProcessMessages();
  if (!Applying.Alive()) return false;
  Applying.Release();
  DoMoved();
  return Applying.Alive();
}

// ---- Open and close -------------------------------------------------------------------------------------------

bool TcxCustomSplitter::DoBeforeOpen(int& NewSize) {
  bool Allow = true;
  OnBeforeOpen(this, NewSize, Allow);
  return Allow;
}
void TcxCustomSplitter::DoAfterOpen() { OnAfterOpen(this); }
bool TcxCustomSplitter::DoBeforeClose() {
  bool Allow = true;
  OnBeforeClose(this, Allow);
  return Allow;
}
void TcxCustomSplitter::DoAfterClose() { OnAfterClose(this); }
void TcxCustomSplitter::DoMoved() { OnMoved(this); }

void TcxCustomSplitter::CloseSplitter() {
  if (FState != ssOpened) return;
  TcxObjectLinkScope Link(this);
  if (!DoBeforeClose() || !Link.Alive()) return;
  FState = ssClosed;
  FNewSize = 0;
  SaveControlSize();
  if (!ApplySize()) return;
  DoAfterClose();
  if (Link.Alive()) Invalidate();
}

void TcxCustomSplitter::OpenSplitter() {
  if (FState != ssClosed) return;
  TcxObjectLinkScope Link(this);
  int NewSize = FAutoPosition ? FSavedSize : FPositionAfterOpen;
  if (NewSize < GetEffectiveMinSize()) NewSize = GetEffectiveMinSize();
  if (!DoBeforeOpen(NewSize) || !Link.Alive()) return;
  FState = ssOpened;
  FNewSize = NewSize;
  SaveControlSize();
  if (!ApplySize()) return;
  DoAfterOpen();
  if (Link.Alive()) Invalidate();
}

TcxSplitterDirection TcxCustomSplitter::GetArrowDirection() {
  const bool F = (FState == ssOpened) != FInvertDirection;
  switch (FAlignSplitter) {
    case salLeft: return F ? cxsdLeft : cxsdRight;
    case salRight: return F ? cxsdRight : cxsdLeft;
    case salBottom: return F ? cxsdDown : cxsdUp;
    default: return F ? cxsdUp : cxsdDown;
  }
}

// ---- Dragging -----------------------------------------------------------------------------------------------------

bool TcxCustomSplitter::IsPointInHotZone(int X, int Y) {
  if (!FHotZone) return false;
  const TRect R = FHotZone->CalculateHotZoneRect(ClientRect());
  return X >= R.left && X <= R.right && Y >= R.top && Y <= R.bottom;
}

void TcxCustomSplitter::UpdateHotState(int X, int Y) { FHot = FHotZone && IsPointInHotZone(X, Y); }

void TcxCustomSplitter::MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y) {
  TcxObjectLinkScope Link(this);
  TcxControl::MouseDown(Button, Shift, X, Y);
  if (!Link.Alive() || Button != mbLeft || !FControl || FApplying > 0 || FDragMode != sdmNone) return;
  FPressPoint = TPoint{X, Y};
  FSizeAtPress = ControlSize();
  FSavedShowHint = ShowHint();
  FSavedParentShowHint = ParentShowHint();
  SetShowHint(false);
  FPressed = true;
  UpdateHotState(X, Y);
  if (FHot) {
    FDragMode = sdmHotZonePressed;
    FHotZonePressPoint = TPoint{X, Y};
    Invalidate();
  } else {
    FDragMode = sdmResizing;
    BeginSizing(X, Y);
  }
}

void TcxCustomSplitter::BeginSizing(int X, int Y) {
  FMaxSize = GetMaxControlSize();
  UpdateSize(X, Y);
  FScreenDC = GetDC(nullptr);
  if (!FResizeUpdate) {
    FPatternBrush = CreatePatternBrush(AllocPatternBitmap(clBlack, clWhite)->Handle());
    FPrevBrush = SelectObject(FScreenDC, FPatternBrush);
  }
  if (TCustomForm* Form = GetParentForm(); Form && Form->ActiveControl()) {
    FHookedControl = Form->ActiveControl();
    FHookedControl->FreeNotification(this);
    FSavedKeyDown = FHookedControl->OnKeyDown;
    FHookedControl->OnKeyDown = TKeyEvent(this, &TcxCustomSplitter::HookedKeyDown);
  }
  if (!FResizeUpdate) DrawSizingLine(true, 0, true);
}

void TcxCustomSplitter::DrawSizingLine(bool AWhole, int ADelta, bool AForward) {
  if (!AWhole && ADelta == 0) return;
  if (!FScreenDC) return;
  FLineShown = !FLineShown;
  const TPoint Origin = ClientToScreen(TPoint{0, 0});
  TRect R{Origin.x, Origin.y, Origin.x + Width() - 1, Origin.y + Height() - 1};
  if (IsVerticalAlign())
    OffsetRect(&R, FSplitterOffset + 1, 0);
  else
    OffsetRect(&R, 0, FSplitterOffset + 1);
  if (AWhole) {
    PatBlt(FScreenDC, R.left, R.top, R.right - R.left, R.bottom - R.top, PATINVERT);
    return;
  }
  TRect Moved = R;
  const int D = AForward ? ADelta : -ADelta;
  if (IsVerticalAlign())
    OffsetRect(&Moved, D, 0);
  else
    OffsetRect(&Moved, 0, D);
  TRect Strip;
  if (!SubtractRect(&Strip, &R, &Moved)) return;
  PatBlt(FScreenDC, Strip.left, Strip.top, Strip.right - Strip.left, Strip.bottom - Strip.top, PATINVERT);
}

void TcxCustomSplitter::MouseMove(TShiftState Shift, int X, int Y) {
  TcxObjectLinkScope Link(this);
  const bool WasHot = FHot;
  UpdateHotState(X, Y);
  TcxControl::MouseMove(Shift, X, Y);
  if (!Link.Alive()) return;
  if (Shift.Contains(ssLeft) && FControl) {
    int NewSize, Delta;
    CalcSplitSize(X, Y, NewSize, Delta, true);
    if (FDragMode == sdmResizing) {
      if (!AcceptSize(NewSize) || !Link.Alive()) return;
      if (!FResizeUpdate) {
        const int Move = Delta - FSplitterOffset;
        DrawSizingLine(false, Move, true);
        FNewSize = NewSize;
        FSplitterOffset = Delta;
        DrawSizingLine(false, Move, false);
      } else {
        FNewSize = NewSize;
        FSplitterOffset = Delta;
        SaveControlSize();
        ApplySize();
      }
    } else if (FDragMode == sdmHotZonePressed) {
      if (FAllowHotZoneDrag && (std::abs(X - FHotZonePressPoint.x) >= FDragThreshold ||
                                std::abs(Y - FHotZonePressPoint.y) >= FDragThreshold)) {
        if (!AcceptSize(NewSize) || !Link.Alive()) return;
        FDragMode = sdmResizing;
        BeginSizing(X, Y);
        Invalidate();
      } else if (WasHot != FHot) {
        Invalidate();
      }
    }
  } else if (WasHot != FHot) {
    Invalidate();
  }
}

TCursor TcxCustomSplitter::GetCursorAt(int X, int Y) {
  if (IsPointInHotZone(X, Y)) return crDefault;
  TCursor C = TcxControl::GetCursorAt(X, Y);
  if (C == crDefault) C = Align() == alTop || Align() == alBottom ? crVSplit : crHSplit;
  return C;
}

void TcxCustomSplitter::MouseUp(TMouseButton Button, TShiftState Shift, int X, int Y) {
  TcxObjectLinkScope Link(this);
  TcxControl::MouseUp(Button, Shift, X, Y);
  if (!Link.Alive() || Button != mbLeft || !FControl || FApplying > 0 || FDragMode == sdmNone) return;
  FinishSizing(X, Y);
}

void TcxCustomSplitter::FinishSizing(int X, int Y) {
  TcxObjectLinkScope Link(this);
  SetShowHint(FSavedShowHint);
  SetParentShowHint(FSavedParentShowHint);
  FHotZonePressPoint = TPoint{-1, -1};
  UpdateHotState(X, Y);
  if (FDragMode == sdmHotZonePressed) {
    // A press on the hot zone toggles when released on it; released elsewhere it does nothing.
    if (FHot) {
      if (FState == ssOpened)
        CloseSplitter();
      else
        OpenSplitter();
      if (!Link.Alive()) return;
    }
  } else {
    ReleaseSizing();
    int Raw, Delta;
    CalcSplitSize(X, Y, Raw, Delta, false);
    if (Raw < FMinSize) {
      if (FState == ssOpened && !FAutoSnap) {
        FNewSize = FMinSize;
      } else if (FState == ssOpened) {
        CloseSplitter();
        if (!Link.Alive()) return;
      } else if (Raw >= 0) {
        OpenSplitter();
        if (!Link.Alive()) return;
      } else {
        FNewSize = 0;
      }
    }
    if (!ApplySize()) return;
    FState = FNewSize <= 0 ? ssClosed : ssOpened;
    if (Raw >= 0) SaveControlSize();
  }
  FPressed = false;
  FDragMode = sdmNone;
  Invalidate();
}

void TcxCustomSplitter::ReleaseSizing() {
  if (FLineShown) DrawSizingLine(true, 0, true);
  FLineShown = false;
  if (FScreenDC) {
    if (FPrevBrush) SelectObject(FScreenDC, FPrevBrush);
    ReleaseDC(nullptr, FScreenDC);
    FScreenDC = nullptr;
    FPrevBrush = nullptr;
  }
  if (FPatternBrush) {
    DeleteObject(FPatternBrush);
    FPatternBrush = nullptr;
  }
  UnhookKeyDown();
  if (FDragMode == sdmResizing) FDragMode = sdmNone;
}

void TcxCustomSplitter::UnhookKeyDown() {
  if (!FHookedControl) return;
  FHookedControl->OnKeyDown = FSavedKeyDown;
  FHookedControl->RemoveFreeNotification(this);
  FHookedControl = nullptr;
  FSavedKeyDown = TKeyEvent();
}

void TcxCustomSplitter::CancelSizing() {
  if (FDragMode == sdmNone) return;
  TcxObjectLinkScope Link(this);
  const bool WasResizing = FDragMode == sdmResizing;
  ReleaseSizing();
  SetShowHint(FSavedShowHint);
  SetParentShowHint(FSavedParentShowHint);
  FHotZonePressPoint = TPoint{-1, -1};
  FPressed = false;
  FDragMode = sdmNone;
  // A live resize goes back to where the drag began.
  if (WasResizing && FResizeUpdate && ControlSize() != FSizeAtPress) {
    FNewSize = FSizeAtPress;
    if (!ApplySize()) return;
  }
  if (Link.Alive()) Invalidate();
}

void TcxCustomSplitter::HookedKeyDown(TObject* Sender, uint16_t& Key, TShiftState Shift) {
  if (Key == VK_ESCAPE) {
    CancelSizing();
    Key = 0;
    return;
  }
  TKeyEvent Saved = FSavedKeyDown;
  Saved(Sender, Key, Shift);
}

void TcxCustomSplitter::Dispatch(TMessage& Message) {
  switch (Message.Msg) {
    case WM_SETCURSOR:
      // The cursor is set while the mouse moves.
      Message.Result = 1;
      return;
    case WM_LBUTTONUP: {
      // The release lets the capture go before it reaches MouseUp: that is no lost capture.
      FReleasingButton = true;
      TcxObjectLinkScope Link(this);
      TcxControl::Dispatch(Message);
      if (Link.Alive()) FReleasingButton = false;
      return;
    }
    case WM_CAPTURECHANGED:
      if (!FReleasingButton && FDragMode != sdmNone && reinterpret_cast<HWND>(Message.LParam) != Handle()) {
        TcxObjectLinkScope Link(this);
        CancelSizing();
        if (!Link.Alive()) return;
      }
      break;
    case CM_MOUSELEAVE:
      if (FHot) {
        FHot = false;
        Invalidate();
      }
      break;
    default: break;
  }
  TcxControl::Dispatch(Message);
}

// ---- Painting ----------------------------------------------------------------------------------------------------------

void TcxCustomSplitter::DrawHotZone(TcxCanvas& ACanvas, const TRect& AClipRect) {
  TRect HotZoneRect;
  FHotZone->DrawHotZone(ACanvas, AClipRect, FHot, FPressed && FHot, HotZoneRect);
}

void TcxCustomSplitter::Paint() {
  const TRect R = ClientRect();
  FBitmap->SetSize(RectWidthOrZero(R), RectHeightOrZero(R));
  FBitmapCanvas->SetBrushColor(Color());
  if (FNativeBackground && IsThemeTypeAvailable(tokButton)) {
    HTHEME Theme = OpenCachedTheme(tokButton);
    if (IsThemeBackgroundPartiallyTransparent(Theme, 2, Enabled() ? 1 : 2))
      DrawThemeParentBackground(Handle(), Canvas()->Handle(), &R);
    FBitmapCanvas->CopyRectFrom(R, *Canvas(), R);
  } else {
    FBitmapCanvas->FillRect(R, Color());
  }
  if (FHotZone && FHotZone->Visible()) DrawHotZone(*FBitmapCanvas, R);
  Canvas()->CopyRectFrom(R, *FBitmapCanvas, R);
}
