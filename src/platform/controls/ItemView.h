#pragma once
// What the tree view and the list view do alike (not for use outside this folder): the
// notifications to the parent, colours, text measuring, scrolling by rows and pixels, label
// editing in a child edit box, drag detection, focus and the dialog code.

#include <functional>
#include <optional>
#include <string>

#include "platform/controls/CommCtrl.h"
#include "platform/controls/ControlsInternal.h"

namespace bx_controls {

class ItemViewState : public ControlState {
public:
  using ControlState::ControlState;

  int top = 0;      // first unit shown: a row, or a row of cells in the icon view
  int xOffset = 0;  // horizontal scroll in pixels
  COLORREF bk = CLR_NONE, fg = CLR_NONE;  // CLR_NONE: the system colours
  HWND edit = nullptr;                    // the label being edited, if any
  WNDPROC editProc = nullptr;             // that edit box's own procedure
  bool ending = false;                    // EndEdit is running
  bool destroying = false;                // WM_DESTROY came: the focus stays where it is
  bool inScrollUpdate = false;

  // ---- Notifications ----
  // WM_NOTIFY to the parent with the header filled in; 0 without a parent (a top-level view).
  LRESULT Notify(UINT code, NMHDR* hdr);
  LRESULT NotifyCode(UINT code);

  // ---- Colours and text ----
  COLORREF BackColour() const;
  COLORREF TextColour() const;
  static void FillSolid(HDC dc, const RECT& r, COLORREF colour);
  int TextHeight();
  int TextWidth(const std::string& text);

  // ---- Painting ----
  // Paints the view in WM_PAINT: the background, then, unless the parent draws everything,
  // paintItems (with the DC, the client rectangle and the parent's answer to the prepaint
  // stage), inside the custom-draw prepaint and postpaint stages. cd is the view's own
  // custom-draw record (its first member), which the parent receives whole.
  void PaintView(NMCUSTOMDRAW& cd, const std::function<void(HDC dc, const RECT& client, LRESULT wants)>& paintItems);

  // ---- Scrolling ----
  // The furthest first unit.
  virtual int MaxTop() = 0;
  virtual void UpdateScrollBars() = 0;
  // Scrolls to newTop and newX (clamped): a label being edited is accepted first, and the view
  // is drawn again.
  void ScrollTo(int newTop, int newX);
  // Scrolls the least that shows unit, of which visible fit.
  void ScrollToShow(int unit, int visible);
  // Sets the vertical bar to units with visible shown from top and the horizontal one to
  // contentWidth over the client width from xOffset (nothing with noScroll); the frame is drawn
  // again when a bar changed.
  void SetScrollBars(bool noScroll, int units, int visible, int contentWidth);
  // The wheel scrolls three units a notch.
  void Wheel(WPARAM wParam);

  // ---- Label editing ----
  // Ends the editing; the edit box's procedure calls it on Enter (accept), Esc (cancel) and
  // when the box loses the focus (accept).
  virtual BOOL EndEdit(bool cancel) = 0;
  // Opens the edit box over the label (left edge x, rows top..bottom, a little wider than
  // labelWidth) with text selected and focused; nullptr when it cannot be made.
  HWND OpenLabelEditor(const std::string& text, int x, int rowTop, int rowBottom, int labelWidth);
  // Takes the box away after EndEdit told the parent; the focus comes back when it had it.
  void CloseLabelEditor(HWND box, bool hadFocus);

  // ---- Mouse ----
  // The pointer went far enough from where a button was pressed to start a drag.
  static bool PastDragThreshold(POINT from, POINT pt);
  // Asks for WM_MOUSELEAVE.
  void TrackMouseLeave();

  // ---- Common messages ----
  LRESULT DialogCode(WPARAM, LPARAM) override { return kDlgWantArrows | kDlgWantChars; }
  // Drawn again; NM_SETFOCUS or NM_KILLFOCUS to the parent.
  void FocusChanged() override;

private:
  static LRESULT LabelEditorProc(HWND box, UINT msg, WPARAM wParam, LPARAM lParam);
};

// Orders item texts as sorting by label does: byte by byte, ASCII letters without regard to case;
// negative, 0 or positive.
int CompareItemText(const std::string& a, const std::string& b);

// The position a WM_VSCROLL/WM_HSCROLL request (wParam) asks for, from pos, before clamping:
// line and page steps, SB_TOP/SB_LEFT to 0, SB_BOTTOM/SB_RIGHT to last (without it the position
// stays), the thumb's position from the request (a container replays its own bar's requests) or,
// beyond 16 bits, from the window's own bar (SB_VERT or SB_HORZ).
int ScrollRequestPos(HWND hwnd, int bar, WPARAM wParam, int pos, int line, int page, std::optional<int> last);

}  // namespace bx_controls
