// The painting of an editor's background, frame (border style or theme), shadow and embedded
// buttons from a calculated view info.

#include "platform/gdi/DC.h"
#include "platform/gdi/GdiScope.h"
#include "ui/editors/cxEdit.h"
#include "ui/editors/cxEditInternal.h"
#include "ui/editors/cxEditPaintUtils.h"
#include "ui/editors/cxEditUtils.h"
#include "ui/foundation/dxThemeConsts.h"

using namespace bx_ui_editors;

namespace {

// The themed frame: the theme's edit part over the bounds with the content rectangle (by mode)
// left open, then the background inside.
void DrawNativeFrame(TcxCanvas& ACanvas, TcxCustomEditViewInfo* V, bool AFillContent, int AMode) {
  const HDC DC = ACanvas.Handle();
  const bool Transparent = V->IsBackgroundTransparent();
  if (V->IsInplace || V->EditBorderStyle == ebsNone) {
    if (!Transparent) FillRectSolid(ACanvas, V->Bounds, V->BackgroundColor);
    return;
  }
  const HTHEME Theme = OpenCachedTheme(tokEdit);
  TRect Content = V->Bounds;
  switch (AMode) {
    case 1: Content = TRect{V->Bounds.left + 3, V->Bounds.top + 3, V->ClientRect.right - 1, V->Bounds.bottom - 3}; break;
    case 2: Content = V->ClientRect; break;
    default:
      if (Theme) GetThemeBackgroundContentRect(Theme, DC, V->NativePart, V->NativeState, V->Bounds, Content);
      break;
  }
  if (Theme) {
    TSaveDC Saved(DC);
    ACanvas.ExcludeClipRect(Content);
    DrawThemeBackground(Theme, DC, V->NativePart, V->NativeState, V->Bounds);
  }
  if (Transparent) return;
  if (AFillContent)
    FillRectSolid(ACanvas, V->BorderRect, V->BackgroundColor);
  else if (AMode != 2)
    FillRectExceptInner(ACanvas, V->BorderRect, Content, GetSolidBrush(V->BackgroundColor));
}

// The own frame by edit border style, its shadow, and the background inside.
void DrawOwnFrame(TcxCanvas& ACanvas, TcxCustomEditViewInfo* V, bool AFillContent) {
  const int W = EditBorderWidth(V->EditBorderStyle);
  TRect R = V->BorderRect;
  R.left -= W;
  R.top -= W;
  if (V->Edges.Contains(bRight)) R.right += W;
  if (V->Edges.Contains(bBottom)) R.bottom += W;
  if (V->Shadow) PaintContainerShadow(ACanvas, R);
  if (!V->Edges.Contains(bRight)) R.right += W;
  if (!V->Edges.Contains(bBottom)) R.bottom += W;
  V->DrawBorder(ACanvas, R);
  const bool Transparent = V->IsBackgroundTransparent();
  if (V->IsInplace) {
    if (Transparent) return;
    if (AFillContent)
      FillRectSolid(ACanvas, V->Bounds, V->BackgroundColor);
    else if (V->HasInplaceBorder)
      FillRectExceptInner(ACanvas, V->Bounds, V->BorderRect, GetSolidBrush(V->BackgroundColor));
    return;
  }
  if (!AFillContent) return;
  if (!Transparent)
    FillRectSolid(ACanvas, V->BorderRect, V->BackgroundColor);
  else
    V->FillEditBackground(ACanvas, V->BorderRect, true, TRect{});
}

}  // namespace

void DrawEditFrameAndButtons(TcxCanvas& ACanvas, TcxCustomEditViewInfo* AViewInfo, bool AFillContent,
                             int ANativeContentMode) {
  TcxCustomEditViewInfo* V = AViewInfo;
  const HDC DC = ACanvas.Handle();
  {
    // The frame and the background never paint under a button (unless the theme needs what lies
    // behind a partly transparent button).
    const bool ClipButtons = V->ButtonCount() > 0 && !V->Button(0)->Data.BackgroundPartiallyTransparent;
    TSaveDC Saved(ClipButtons ? DC : nullptr);
    if (ClipButtons)
      for (int I = 0; I < V->ButtonCount(); ++I) ACanvas.ExcludeClipRect(V->Button(I)->VisibleBounds);
    if (!V->CustomDrawBackground(&ACanvas)) {
      if (V->NativeStyle)
        DrawNativeFrame(ACanvas, V, AFillContent, ANativeContentMode);
      else
        DrawOwnFrame(ACanvas, V, AFillContent);
    }
  }
  V->DrawButtons(ACanvas);
}
