// The container view info and the container routines: borders, rectangles around rectangles,
// window regions, window ownership, the platform's scroll-bar information, the process's windows.

#include <algorithm>

#include "platform/gdi/GdiScope.h"
#include "platform/gdi/Regions.h"
#include "platform/gdi/SysColors.h"
#include "platform/rtl/SysUtils.h"
#include "ui/foundation/cxContainer.h"
#include "ui/foundation/dxThemeConsts.h"

// ---- TcxContainerViewInfo ------------------------------------------------------------------------------------

void TcxContainerViewInfo::DrawBorder(TcxCanvas& ACanvas, const TRect& R) {
  switch (BorderStyle) {
    case cbsSingle:
    case cbsThick: ACanvas.FrameRect(R, BorderColor, BorderWidth); break;
    case cbsFlat:
      ACanvas.DrawComplexFrame(R, clBtnShadow, clBtnHighlight, Edges);
      ACanvas.FrameRect(InflateRectBy(R, -1, -1), clBtnFace);
      break;
    case cbs3D:
      ACanvas.DrawComplexFrame(R, clBtnShadow, clBtnHighlight, Edges);
      ACanvas.DrawComplexFrame(InflateRectBy(R, -1, -1), cl3DDkShadow, cl3DLight, Edges);
      break;
    default: break;
  }
}

void TcxContainerViewInfo::DrawBackground(TcxCanvas& ACanvas) {
  if (NativeStyle) {
    if (BorderStyle == cbsNone) {
      ACanvas.FillRect(Bounds, BackgroundColor);
      return;
    }
    TRect Content = Bounds;
    if (HTHEME Theme = OpenCachedTheme(ThemedObjectType))
      GetThemeBackgroundContentRect(Theme, ACanvas.Handle(), NativePart, NativeState, Bounds, Content);
    ACanvas.FillRect(Content, BackgroundColor);
    // The ring takes the border colour of the container's own themed part (the drop-down part
    // of the combo box class, asked elsewhere, has no border in this style), else the combo box's.
    COLORREF Ring = ColorToRGB(clWindowFrame);
    HTHEME Own = OpenCachedTheme(ThemedObjectType);
    if (!Own || GetThemeColor(Own, NativePart, NativeState, TMT_BORDERCOLOR, Ring) != S_OK)
      if (HTHEME Combo = OpenCachedTheme(tokComboBox)) GetThemeColor(Combo, 1, 1, TMT_BORDERCOLOR, Ring);
    FillRectAroundRect(ACanvas, Bounds, Content, TColor(Ring));
    return;
  }
  TRect R = BorderRect;
  R.left -= BorderWidth;
  R.top -= BorderWidth;
  if (Edges.Contains(bRight)) R.right += BorderWidth;
  if (Edges.Contains(bBottom)) R.bottom += BorderWidth;
  if (Shadow) PaintContainerShadow(ACanvas, R);
  if (!Edges.Contains(bRight)) R.right += BorderWidth;
  if (!Edges.Contains(bBottom)) R.bottom += BorderWidth;
  DrawBorder(ACanvas, R);
  ACanvas.FillRect(BorderRect, BackgroundColor);
}

void TcxContainerViewInfo::CopyFrom(TcxContainerViewInfo* AViewInfo) {
  if (AViewInfo) ClientRect = AViewInfo->ClientRect;
}

std::unique_ptr<TcxRegion> TcxContainerViewInfo::CreateUpdateRegion(TcxContainerViewInfo*) {
  return TcxRegion::CreateEmpty();
}

void TcxContainerViewInfo::MoveBy(int DX, int DY) {
  BorderRect = OffsetRectBy(BorderRect, DX, DY);
  Bounds = OffsetRectBy(Bounds, DX, DY);
  ClientRect = OffsetRectBy(ClientRect, DX, DY);
}

// ---- Borders and rectangles ---------------------------------------------------------------------------------

int GetContainerBorderWidth(TcxContainerBorderStyle ABorderStyle) {
  switch (ABorderStyle) {
    case cbsNone: return 0;
    case cbsThick:
    case cbsFlat:
    case cbs3D: return 2;
    default: return 1;
  }
}

TRect GrowRectOnEdges(const TRect& R, int AWidth, TcxBorders AEdges) {
  TRect Result = R;
  if (AEdges.Contains(bLeft)) Result.left -= AWidth;
  if (AEdges.Contains(bTop)) Result.top -= AWidth;
  if (AEdges.Contains(bRight)) Result.right += AWidth;
  if (AEdges.Contains(bBottom)) Result.bottom += AWidth;
  return Result;
}

TRect ShrinkRectOffEdges(const TRect& R, int AWidth, TcxBorders AEdges) {
  TRect Result = R;
  if (!AEdges.Contains(bLeft)) Result.left += AWidth;
  if (!AEdges.Contains(bTop)) Result.top += AWidth;
  if (!AEdges.Contains(bRight)) Result.right -= AWidth;
  if (!AEdges.Contains(bBottom)) Result.bottom -= AWidth;
  return Result;
}

TRect GetControlSizeRect(TControl* AControl) { return TRect{0, 0, AControl->Width(), AControl->Height()}; }

namespace {

// The four strips of AOuter around AInner: left, top, right, bottom.
std::vector<TRect> StripsAround(const TRect& AOuter, const TRect& AInner) {
  return {TRect{AOuter.left, AOuter.top, AInner.left, AOuter.bottom}, TRect{AInner.left, AOuter.top, AInner.right, AInner.top},
          TRect{AInner.right, AOuter.top, AOuter.right, AOuter.bottom},
          TRect{AInner.left, AInner.bottom, AInner.right, AOuter.bottom}};
}

}  // namespace

void FillRectAroundRect(TcxCanvas& ACanvas, const TRect& AOuter, const TRect& AInner, TColor AColor) {
  if (RectIsEmpty(AOuter) || AOuter == AInner) return;
  if (RectIsEmpty(AInner)) {
    ACanvas.FillRect(AOuter, AColor);
    return;
  }
  for (const TRect& R : StripsAround(AOuter, AInner))
    if (!RectIsEmpty(R)) ACanvas.FillRect(R, AColor);
}

void InvalidateAroundRect(HWND AWnd, const TRect& AOuter, const TRect& AInner, bool AErase) {
  if (RectIsEmpty(AOuter) || AOuter == AInner) return;
  if (RectIsEmpty(AInner)) {
    InvalidateRect(AWnd, &AOuter, AErase);
    return;
  }
  for (const TRect& R : StripsAround(AOuter, AInner))
    if (!RectIsEmpty(R)) InvalidateRect(AWnd, &R, AErase);
}

void InvalidateControlRect(TWinControl* AControl, const TRect& R, bool AErase) {
  if (AControl && AControl->HandleAllocated()) InvalidateRect(AControl->Handle(), &R, AErase);
}

void PaintContainerShadow(TcxCanvas& ACanvas, const TRect& R) {
  const TRect Bottom{R.left + 3, R.bottom, R.right, R.bottom + 3};
  const TRect Right{R.right, R.top + 3, R.right + 3, R.bottom + 3};
  ACanvas.FillRect(Bottom, clBtnShadow);
  ACanvas.ExcludeClipRect(Bottom);
  ACanvas.FillRect(Right, clBtnShadow);
  ACanvas.ExcludeClipRect(Right);
}

// ---- Window regions ---------------------------------------------------------------------------------------

HRGN MakeContainerRegion(const TRect& R, bool ANative, bool AShadow, const TRect& AInner) {
  if (ANative) return nullptr;
  HRGN Region = CreateRectRgnIndirect(&R);
  if (AShadow) {
    const TRect Moved = OffsetRectBy(R, 3, 3);
    TGdiObject<HRGN> Shadow(CreateRectRgnIndirect(&Moved));
    CombineRgn(Region, Region, Shadow, RGN_OR);
  }
  if (!RectIsEmpty(AInner)) {
    TGdiObject<HRGN> Inner(CreateRectRgnIndirect(&AInner));
    CombineRgn(Region, Region, Inner, RGN_DIFF);
  }
  return Region;
}

void UpdateContainerWindowRegion(HWND AWnd, const TRect& R, bool ANative, bool AShadow, const TRect& AInner) {
  TGdiObject<HRGN> New(MakeContainerRegion(R, ANative, AShadow, AInner));
  TGdiObject<HRGN> Current(CreateRectRgn(0, 0, 0, 0));
  const bool HasCurrent = GetWindowRgn(AWnd, Current) != ERROR;
  if (!New && !HasCurrent) return;
  if (New && HasCurrent && EqualRgn(New, Current)) return;
  SetWindowRgn(AWnd, New.Release(), TRUE);  // the window owns it from now on
}

void ApplyInnerControlRegion(TWinControl* AControl, const TcxContainerInnerControlVisibleArea& AArea) {
  if (!AControl->HandleAllocated()) return;
  SetWindowRgn(AControl->Handle(), AArea.EntirelyVisible ? nullptr : CreateRectRgnIndirect(&AArea.Rect), TRUE);
}

// ---- Windows and ownership -----------------------------------------------------------------------------------

bool IsWindowOfControl(TWinControl* AControl, HWND AWnd, bool AIncludeOwned) {
  if (!AControl || !AWnd) return false;
  if (AControl->HandleAllocated() && AControl->Handle() == AWnd) return true;
  return AIncludeOwned && IsWindowInsideControl(AControl, AWnd);
}

bool IsWindowInsideControl(TWinControl* AControl, HWND AWnd) {
  if (!AControl || !AWnd || !AControl->HandleAllocated() || AControl->Handle() == AWnd) return false;
  if (IsChild(AControl->Handle(), AWnd)) return true;
  for (int I = 0; I < AControl->ControlCount(); ++I) {
    auto* Child = dynamic_cast<TWinControl*>(AControl->Controls(I));
    if (!Child) continue;
    if ((Child->HandleAllocated() && Child->Handle() == AWnd) || IsWindowInsideControl(Child, AWnd)) return true;
  }
  const std::vector<TcxCustomPopupWindow*> Open = OpenPopups();
  if (dynamic_cast<TcxCustomPopupWindow*>(AControl)) {
    // Popups opened from controls on this popup belong to it.
    for (TcxCustomPopupWindow* P : Open)
      if (P != AControl && P->OwnerControl() && P->OwnerControl()->GetParentForm() == AControl &&
          IsWindowOfControl(P, AWnd, true))
        return true;
  }
  for (TcxCustomPopupWindow* P : Open)
    if (P->OwnerControl() == AControl && IsWindowOfControl(P, AWnd, true)) return true;
  return false;
}

bool IsWindowInOwnerForm(TControl* AOwnerControl, HWND AWnd) {
  if (!AOwnerControl || !AWnd) return false;
  TCustomForm* Form = AOwnerControl->GetParentForm();
  if (!Form || !Form->HandleAllocated()) return false;
  if (IsWindowOfControl(Form, AWnd, true)) return true;
  if (!Form->Parent() && IsChildStyleWindow(Form->Handle())) {
    // A form placed into a foreign window chain: that chain counts as its form.
    HWND Top = FindTopLevelWindow(Form->Handle());
    if (AWnd == Top || IsChild(Top, AWnd)) return true;
  }
  return false;
}

HWND FindTopLevelWindow(HWND AWnd) {
  HWND W = AWnd;
  while (W && IsChildStyleWindow(W)) W = GetParent(W);
  return W;
}

TcxContainer* GetContainerOfControl(TWinControl* AControl) {
  if (auto* C = dynamic_cast<TcxContainer*>(AControl)) return C;
  if (auto* Inner = dynamic_cast<IcxContainerInnerControl*>(AControl)) return Inner->GetControlContainer();
  return nullptr;
}

bool IsWindowShown(TWinControl* AControl) {
  return AControl && AControl->HandleAllocated() && IsWindowVisible(AControl->Handle());
}

TShiftState GetKeyboardShiftState() { return KeyboardStateToShiftState(); }

TPoint GetCursorScreenPos() { return GetMouseCursorPos(); }

int ToContainerMouseButton(TMouseButton AButton) {
  switch (AButton) {
    case mbLeft: return 1;
    case mbRight: return 2;
    case mbMiddle: return 3;
  }
  return 0;
}

void CopyFont(TFont* ADest, TFont* ASource) {
  if (ADest && ASource) ADest->Assign(ASource);
}

bool AreStringsEqual(const String& A, const String& B, bool ACaseSensitive) {
  return ACaseSensitive ? A == B : AnsiUpperCase(A) == AnsiUpperCase(B);
}

void _TWinControlAccess::RecreateWindow(TWinControl* AControl) {
  if (AControl) AControl->RecreateWnd();
}

// ---- Scroll-bar information ----------------------------------------------------------------------------------

namespace {
BOOL (*GBoundGetScrollBarInfo)(HWND, LONG, SCROLLBARINFO*) = nullptr;
bool GScrollBarInfoBound = false;
}  // namespace

void BindScrollBarInfo() {
  GBoundGetScrollBarInfo = cxUser32().GetScrollBarInfo;
  GScrollBarInfoBound = true;
}

bool CanUseCustomScrollBars() {
  // Bound at first use, and again when the entries were switched meanwhile.
  if (!GScrollBarInfoBound || GBoundGetScrollBarInfo != cxUser32().GetScrollBarInfo) BindScrollBarInfo();
  return GBoundGetScrollBarInfo != nullptr;
}

bool QueryScrollBarInfo(HWND AWnd, LONG AObjectId, SCROLLBARINFO& AInfo) {
  if (!CanUseCustomScrollBars()) return false;
  AInfo.cbSize = 60;
  return GBoundGetScrollBarInfo(AWnd, AObjectId, &AInfo) != FALSE;
}

// ---- The process's windows -----------------------------------------------------------------------------------

namespace {
int GDisableCount = 0;
bool GToggling = false;
std::vector<HWND> GDisabledWindows;

BOOL CollectEnabled(HWND AWnd, LPARAM) {
  if (IsWindowEnabled(AWnd)) GDisabledWindows.push_back(AWnd);
  return TRUE;
}
}  // namespace

void DisableProcessWindows(bool ANeedDisable) {
  if (GDisableCount++ > 0 || !ANeedDisable) return;
  GToggling = true;
  GDisabledWindows.clear();
  EnumWindows(&CollectEnabled, 0);
  for (HWND W : GDisabledWindows) EnableWindow(W, FALSE);
  GToggling = false;
}

void ReenableProcessWindows() {
  if (GDisableCount == 0 || --GDisableCount > 0) return;
  GToggling = true;
  for (HWND W : GDisabledWindows)
    if (IsWindow(W)) EnableWindow(W, TRUE);
  GDisabledWindows.clear();
  GToggling = false;
}

bool IsTogglingProcessWindows() { return GToggling; }

TcxScreenCanvas& GetContainerScreenCanvas() { return GetSharedScreenCanvas(); }
