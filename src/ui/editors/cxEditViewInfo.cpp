// The edit view info: the laid-out editor, what changed against a previous layout, its
// background kind and painting at an origin.

#include "platform/gdi/Regions.h"
#include "platform/win/Windows.h"
#include "ui/editors/cxEdit.h"
#include "ui/editors/cxEditUtils.h"

TcxCustomEditViewInfo::TcxCustomEditViewInfo(TObject* AOwner) : TcxContainerViewInfo(AOwner) {
  PressedButtonIndex = HotButtonIndex = -1;
}

TcxCustomEditViewInfo::~TcxCustomEditViewInfo() { SetButtonInfoCount(0); }

void TcxCustomEditViewInfo::SetButtonInfoCount(int ACount) {
  if (ACount < 0) ACount = 0;
  while (int(ButtonsInfo.size()) > ACount) ButtonsInfo.pop_back();
  while (int(ButtonsInfo.size()) < ACount)
    ButtonsInfo.emplace_back(static_cast<TcxEditButtonViewInfo*>(GetButtonViewInfoClass()->CreateInstance(this)));
}

void TcxCustomEditViewInfo::AssignFrom(TcxContainerViewInfo* AViewInfo) {
  if (auto* S = dynamic_cast<TcxCustomEditViewInfo*>(AViewInfo)) {
    SetBackgroundColor(S->BackgroundColor);
    BorderColor = S->BorderColor;
    EditBorderStyle = S->EditBorderStyle;
    ContainerState = S->ContainerState;
    NativeState = S->NativeState;
    SetButtonInfoCount(S->ButtonCount());
    for (int I = 0; I < ButtonCount(); ++I) Button(I)->Assign(S->Button(I));
    PressedButtonIndex = S->PressedButtonIndex;
    HotButtonIndex = S->HotButtonIndex;
  }
  TcxContainerViewInfo::CopyFrom(AViewInfo);
}

std::unique_ptr<TcxRegion> TcxCustomEditViewInfo::GetChangedRegion(TcxContainerViewInfo* AViewInfo) {
  std::unique_ptr<TcxRegion> Result = TcxContainerViewInfo::CreateUpdateRegion(AViewInfo);
  auto* Previous = dynamic_cast<TcxCustomEditViewInfo*>(AViewInfo);
  if (!Previous) return Result;
  const bool SameFrame = (BorderColor == Previous->BorderColor || EditBorderStyle == ebsNone) &&
                         EditBorderStyle == Previous->EditBorderStyle &&
                         ButtonCount() == Previous->ButtonCount() && NativeState == Previous->NativeState;
  if (SameFrame) {
    for (int I = 0; I < ButtonCount(); ++I) {
      std::unique_ptr<TcxRegion> R = Button(I)->GetUpdateRegion(Previous->Button(I));
      if (!R->IsEmpty()) Result->CombineRegion(R, roAdd);
    }
  } else if (!RectIsEmpty(Bounds)) {
    Result->CombineRegion(*TcxRegion::CreateFromRect(Bounds), roAdd);
  }
  return Result;
}

void TcxCustomEditViewInfo::Offset(int DX, int DY) {
  TcxContainerViewInfo::MoveBy(DX, DY);
  InnerEditRect = OffsetRectBy(InnerEditRect, DX, DY);
  for (auto& B : ButtonsInfo) {
    B->Bounds = OffsetRectBy(B->Bounds, DX, DY);
    B->VisibleBounds = OffsetRectBy(B->VisibleBounds, DX, DY);
  }
}

bool TcxCustomEditViewInfo::HasHotButton() const {
  for (const auto& B : ButtonsInfo)
    if (B->Data.State == ebsSelected) return true;
  return false;
}

bool TcxCustomEditViewInfo::IsButtonAtPoint(const TPoint& P) const {
  const TPoint Q{P.x - Origin.x, P.y - Origin.y};
  for (const auto& B : ButtonsInfo)
    if (RectContainsPoint(B->Bounds, Q)) return true;
  return false;
}

bool TcxCustomEditViewInfo::NeedShowHint(TcxCanvas& ACanvas, const TPoint& P) {
  String Text;
  TRect R{};
  return NeedShowHintEx(ACanvas, P, Text, R);
}

bool TcxCustomEditViewInfo::NeedShowHintEx(TcxCanvas&, const TPoint&, String& AText, TRect&) {
  AText.clear();
  return false;
}

void TcxCustomEditViewInfo::Repaint(TWinControl* AControl, TcxCustomEditViewInfo* APrevViewInfo) {
  InvalidateChangedParts(AControl, TRect{}, APrevViewInfo);
}

bool TcxCustomEditViewInfo::InvalidateChangedParts(TWinControl* AControl, const TRect& AInnerRect,
                                                   TcxCustomEditViewInfo* APrevViewInfo) {
  if (!AControl || !AControl->HandleAllocated()) return false;
  const HWND Wnd = AControl->Handle();
  const TRect R = OffsetRectBy(Bounds, Origin.x, Origin.y);
  auto InnerOfEdit = [&] {
    if (!RectIsEmpty(AInnerRect)) return AInnerRect;
    TRect Inner;
    if (!IntersectRects(Inner, InnerEditRect, ClientRect)) Inner = TRect{};
    return OffsetRectBy(Inner, Origin.x, Origin.y);
  };
  if (!APrevViewInfo) {
    InvalidateAroundRect(Wnd, R, InnerOfEdit(), IsBackgroundErased);
    return false;
  }
  const bool FrameChanged = NativeState != APrevViewInfo->NativeState ||
                            BackgroundColor != APrevViewInfo->BackgroundColor ||
                            (IsStateRelevant() && !(ContainerState == APrevViewInfo->ContainerState)) ||
                            ButtonCount() != APrevViewInfo->ButtonCount();
  bool Result = false;
  TRect Inner{};
  if (FrameChanged) {
    Inner = InnerOfEdit();
    Result = true;
  } else if ((BorderColor != APrevViewInfo->BorderColor && EditBorderStyle != ebsNone) ||
             EditBorderStyle != APrevViewInfo->EditBorderStyle) {
    Inner = OffsetRectBy(BorderRect, Origin.x, Origin.y);
    Result = true;
  }
  if (Result && !RectIsEmpty(R) && !(Inner == R)) InvalidateAroundRect(Wnd, R, Inner, IsBackgroundErased);
  if (ButtonCount() == APrevViewInfo->ButtonCount())
    for (int I = 0; I < ButtonCount(); ++I) Result |= Button(I)->Repaint(AControl, APrevViewInfo->Button(I), Origin);
  return Result;
}

// ---- Background -----------------------------------------------------------------------------------------------

bool TcxCustomEditViewInfo::HasCustomBackground() {
  bool Handled = false;
  OnDrawBackground(this, nullptr, Handled);
  return Handled;
}

bool TcxCustomEditViewInfo::CustomDrawBackground(TcxCanvas* ACanvas) {
  if (!IsInplace || !OnDrawBackground) return false;
  bool Handled = false;
  OnDrawBackground(this, ACanvas, Handled);
  return Handled;
}

bool TcxCustomEditViewInfo::CustomDrawBackgroundAt(TcxCanvas& ACanvas, const TPoint& AOffset) {
  const TPoint Previous = ACanvas.GetWindowOrigin();
  ACanvas.SetWindowOrigin(TPoint{Previous.x - AOffset.x, Previous.y - AOffset.y});
  bool Result;
  try {
    Result = CustomDrawBackground(&ACanvas);
  } catch (...) {
    ACanvas.SetWindowOrigin(Previous);
    throw;
  }
  ACanvas.SetWindowOrigin(Previous);
  return Result;
}

TcxEditBackgroundKind TcxCustomEditViewInfo::GetBackgroundKind() {
  if (IsInplace) {
    if (HasCustomBackground()) return ebkCustom;
    if (Transparent || (Edit && Edit->Transparent())) return ebkNone;
    return ebkSolid;
  }
  if (Transparent || (Edit && Edit->IsTransparentStandalone())) return ebkParentImage;
  if (!NativeStyle) return ebkFrame;
  if (Edit && Edit->NeedsThemeParentBackground()) return ebkThemeParent;
  return ebkSolid;
}

void TcxCustomEditViewInfo::PaintAtOrigin(TcxCanvas& ACanvas) {
  const TPoint Previous = ACanvas.GetWindowOrigin();
  ACanvas.SetWindowOrigin(TPoint{Previous.x - Origin.x, Previous.y - Origin.y});
  try {
    PaintOn(ACanvas);
  } catch (...) {
    ACanvas.SetWindowOrigin(Previous);
    throw;
  }
  ACanvas.SetWindowOrigin(Previous);
}

void TcxCustomEditViewInfo::PaintFrameAndBackground(TcxCanvas& ACanvas) {
  DrawEditFrameAndButtons(ACanvas, this, true, 0);
}
