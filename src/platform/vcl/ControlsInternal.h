#pragma once
// Shared plumbing of the class library's wrappers over native controls (not for use outside
// this folder).

#include "platform/vcl/Controls.h"

class TChangeLink;
class TCustomImageList;

namespace bx_vcl {

// The dialog code the native control of window class cls asks for (the class library's default
// handling keeps WM_GETDLGCODE from the window class); 0 without a window.
LRESULT NativeDlgCode(TWinControl& c, const char* cls, TMessage& M);

// A mouse message goes to the native control first; the class library's handling follows, and
// the native control's result stands.
void NativeMouseFirst(TWinControl& c, TMessage& M);

// A native control paints itself, erases its own background and sees the mouse first (the class
// library's mouse events follow); with cls, WM_GETDLGCODE answers the native control's code.
// False for any other message.
bool RouteToNative(TWinControl& c, const char* cls, TMessage& M);

// Points Slot at Value (false when it already was): the old list lets go of Link and of the free
// notification of owner, the new one takes them.
bool SwapImageList(TComponent* owner, TCustomImageList*& Slot, TCustomImageList* Value, TChangeLink* Link);

// Shared by the sources of the Controls unit: the window property that links a window to its
// control, the controls holding the capture and the mouse, the point of a mouse message.
extern const char* const kControlProp;
extern TControl* GCaptureControl;
extern TControl* GMouseControl;
TPoint PointOf(LPARAM l);
// The brush a native control fills its background with in a control's colour: the shared
// brush of a system colour, else the context's own brush set to the colour (nothing to free).
HBRUSH ControlColorBrush(HDC DC, TColor Colour);

// The canvas of an owner-drawn item (WM_DRAWITEM of a list or combo box) while the item is
// drawn: the item's context, the control's font, and the selection colours (highlight when
// selected, else the control's colour); locked, and given back however the drawing ends.
class TOwnerDrawCanvas {
public:
  TOwnerDrawCanvas(TControlCanvas& Canvas, TWinControl& Control, HDC DC, bool Selected);
  ~TOwnerDrawCanvas();
  TOwnerDrawCanvas(const TOwnerDrawCanvas&) = delete;
  TOwnerDrawCanvas& operator=(const TOwnerDrawCanvas&) = delete;

private:
  TControlCanvas& FCanvas;
};

}  // namespace bx_vcl
