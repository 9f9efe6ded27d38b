#pragma once
// Drag and drop inside the process in the shape of OLE's: a data object carries what is dragged
// (typed blocks of bytes, one per format), a drop source says when the drag goes on, drops or is
// cancelled, and windows register drop targets that are told when a drag enters, moves over,
// leaves or drops on them. DoDragDrop runs the drag as a loop over the mouse capture until the
// buttons are released or Esc is pressed.

#include <cstdint>
#include <string>

#include "platform/rtl/ComObj.h"
#include "platform/win/Windows.h"

constexpr DWORD DROPEFFECT_NONE = 0;
constexpr DWORD DROPEFFECT_COPY = 1;
constexpr DWORD DROPEFFECT_MOVE = 2;
constexpr DWORD DROPEFFECT_LINK = 4;
constexpr DWORD DROPEFFECT_SCROLL = 0x80000000u;

constexpr HRESULT DRAGDROP_S_DROP = 0x00040100;
constexpr HRESULT DRAGDROP_S_CANCEL = 0x00040101;
constexpr HRESULT DRAGDROP_S_USEDEFAULTCURSORS = 0x00040102;
constexpr HRESULT DRAGDROP_E_NOTREGISTERED = int32_t(0x80040100u);
constexpr HRESULT DRAGDROP_E_ALREADYREGISTERED = int32_t(0x80040101u);
constexpr HRESULT DRAGDROP_E_INVALIDHWND = int32_t(0x80040102u);
constexpr HRESULT DV_E_FORMATETC = int32_t(0x80040064u);

// The key state of drag and drop: MK_LBUTTON, MK_RBUTTON, MK_SHIFT, MK_CONTROL, MK_MBUTTON and
// MK_ALT.
constexpr DWORD MK_ALT = 0x20;

struct POINTL {
  LONG x = 0;
  LONG y = 0;
};

// What is dragged: a block of bytes for each format the object offers. Formats are named
// ("Shell IDList Array" for shell items).
class IDataObject : public IUnknown {
public:
  // The bytes of a format; DV_E_FORMATETC when the object does not offer it.
  virtual HRESULT GetData(const std::string& Format, std::string& Bytes) = 0;
  // S_OK when the format is offered, else DV_E_FORMATETC.
  virtual HRESULT QueryGetData(const std::string& Format) = 0;
};

class IDropSource : public IUnknown {
public:
  // S_OK to go on, DRAGDROP_S_DROP to drop, DRAGDROP_S_CANCEL to stop without dropping.
  virtual HRESULT QueryContinueDrag(BOOL EscapePressed, DWORD KeyState) = 0;
  // DRAGDROP_S_USEDEFAULTCURSORS for the standard drag cursors.
  virtual HRESULT GiveFeedback(DWORD Effect) = 0;
};

class IDropTarget : public IUnknown {
public:
  // Effect comes in as the effects the source allows and goes out as the one the target would
  // take (screen coordinates).
  virtual HRESULT DragEnter(IDataObject* Data, DWORD KeyState, POINTL Point, DWORD* Effect) = 0;
  virtual HRESULT DragOver(DWORD KeyState, POINTL Point, DWORD* Effect) = 0;
  virtual HRESULT DragLeave() = 0;
  virtual HRESULT Drop(IDataObject* Data, DWORD KeyState, POINTL Point, DWORD* Effect) = 0;
};

extern const IID IID_IDataObject;
extern const IID IID_IDropSource;
extern const IID IID_IDropTarget;

// The window takes drops through Target (a reference is kept until RevokeDragDrop, which must
// come before the window is destroyed).
HRESULT RegisterDragDrop(HWND Window, IDropTarget* Target);
HRESULT RevokeDragDrop(HWND Window);
// Runs the drag until the source drops or cancels: DRAGDROP_S_DROP (Effect the target's
// answer, within AllowedEffects) or DRAGDROP_S_CANCEL (Effect DROPEFFECT_NONE). The target is
// the registered window under the cursor or its nearest registered ancestor.
HRESULT DoDragDrop(IDataObject* Data, IDropSource* Source, DWORD AllowedEffects, DWORD* Effect);
// True while DoDragDrop runs on this thread.
bool IsDragDropRunning();
