#pragma once
// Shared plumbing of the tree view and the list view (not for use outside this folder).

#include <functional>

#include "platform/vcl/ComCtrlsViews.h"

namespace bx_vcl {

// The native view paints itself and sees the mouse first; it wants the arrows and characters and
// takes the control's font when it changes. False for the messages left to the control.
bool RouteToNativeView(TWinControl& c, TMessage& M);
// With DragMode dmAutomatic a press selects as usual: dragging waits for the view's begin-drag
// notification.
void AutoDragWndProc(TWinControl& c, TMessage& M);
TCustomDrawState DrawState(UINT cdis);
// Copies text into a native text buffer of size bytes (cut on a whole code point).
void CopyToBuffer(const String& text, char* buffer, int size);

// NM_CUSTOMDRAW's first stage: the whole control (draw, on the canvas, answers whether the view
// draws as usual) when controlDrawn, and asks for the items' stage when itemsDrawn.
LRESULT CustomDrawControlStage(TControlCanvas* canvas, TFont* font, const NMCUSTOMDRAW& nmcd, bool controlDrawn,
                               bool itemsDrawn, const std::function<bool(const TRect&)>& draw);
// NM_CUSTOMDRAW's item stage: the canvas on the item's context with the native colours; draw
// (with the item's state) answers whether the view draws the item as usual; the canvas's colours
// and a new font go back to the view.
LRESULT CustomDrawItemStage(TControlCanvas* canvas, TFont* font, const NMCUSTOMDRAW& nmcd, COLORREF& clrText,
                            COLORREF& clrTextBk, const std::function<bool(TCustomDrawState)>& draw);

// Sets a flag for the time of a scope.
class TFlagScope {
public:
  explicit TFlagScope(bool& flag) : FFlag(flag), FOld(flag) { FFlag = true; }
  ~TFlagScope() { FFlag = FOld; }
  TFlagScope(const TFlagScope&) = delete;
  TFlagScope& operator=(const TFlagScope&) = delete;

private:
  bool& FFlag;
  bool FOld;
};

}  // namespace bx_vcl
