#pragma once
// Shared helpers of the native controls (not for use outside this folder).

#include <algorithm>
#include <functional>
#include <optional>
#include <string>
#include <type_traits>
#include <vector>

#include "platform/controls/NativeControls.h"

namespace bx_controls {

// The dialog codes of WM_GETDLGCODE.
constexpr LRESULT kDlgWantArrows = 0x0001;
constexpr LRESULT kDlgWantTab = 0x0002;
constexpr LRESULT kDlgWantAllKeys = 0x0004;
constexpr LRESULT kDlgHasSetSel = 0x0008;
constexpr LRESULT kDlgDefPushButton = 0x0010;
constexpr LRESULT kDlgUndefPushButton = 0x0020;
constexpr LRESULT kDlgRadioButton = 0x0040;
constexpr LRESULT kDlgWantChars = 0x0080;
constexpr LRESULT kDlgStatic = 0x0100;
constexpr LRESULT kDlgButton = 0x2000;

inline DWORD Style(HWND hwnd) { return DWORD(GetWindowLongPtr(hwnd, GWL_STYLE)); }

// ---- Per-window state ------------------------------------------------------------------------
// Every window class of this folder keeps the state of one window in one object derived from
// ControlState, named for what it is (ButtonState, TreeViewState). The object is made at
// WM_NCCREATE and reached through the window's extra bytes (the classes reserve them), and it
// is freed after WM_NCDESTROY once no message of its window is being handled any more: a
// handler that called out (a notification to the parent, a callback) can always ask
// Destroyed() afterwards and return at once when the window went away meanwhile.
class ControlState {
public:
  explicit ControlState(HWND window) : hwnd(window) {}
  virtual ~ControlState() = default;
  ControlState(const ControlState&) = delete;
  ControlState& operator=(const ControlState&) = delete;

  HWND hwnd;
  HFONT font = nullptr;  // the WM_SETFONT font; null: the default GUI font
  bool focused = false;

  // The window was destroyed while one of its messages was being handled.
  bool Destroyed() const { return destroyed_; }
  DWORD WindowStyle() const { return DWORD(GetWindowLongPtr(hwnd, GWL_STYLE)); }
  // The font to draw with (ControlFont of font).
  HFONT DrawFont() const;

  // The control's own messages (every message the common handler does not take); the default
  // runs DefWindowProc.
  virtual LRESULT Handle(UINT msg, WPARAM wParam, LPARAM lParam);

  // Hooks of the messages every control shares (HandleCommonMessage):
  // WM_CREATE, after the default handling.
  virtual void Created() {}
  // WM_DESTROY, before the default handling (children still exist).
  virtual void Destroying() {}
  // WM_SETFONT, after font was stored; redraw is the message's lParam.
  virtual void FontChanged(bool redraw);
  // WM_ENABLE (enabled: the message's wParam).
  virtual void EnableChanged(bool enabled);
  // WM_SETFOCUS and WM_KILLFOCUS, after focused was set.
  virtual void FocusChanged();
  // WM_GETDLGCODE: the keys the control wants from a dialog.
  virtual LRESULT DialogCode(WPARAM wParam, LPARAM lParam) { return 0; }
  // WM_THEMECHANGED: the frame and the client area are drawn again.
  virtual void ThemeChanged();

private:
  friend LRESULT DispatchControlMessage(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam,
                                        ControlState* (*make)(HWND, const CREATESTRUCT*));
  int running_ = 0;
  bool destroyed_ = false;
};

// The extra bytes every control class reserves; the state pointer lies at offset 0.
constexpr int kControlExtraBytes = int(sizeof(LONG_PTR));

// The state of a window of this folder's class TState (null for another window, or once the
// window is destroyed).
template <class TState>
TState* StateOf(HWND hwnd) {
  if (!hwnd) return nullptr;
  return static_cast<TState*>(reinterpret_cast<ControlState*>(GetWindowLongPtr(hwnd, 0)));
}

// Makes the state at WM_NCCREATE, frees it after WM_NCDESTROY, answers the common messages
// and passes the rest to the state's Handle. Windows without a state get DefWindowProc.
LRESULT DispatchControlMessage(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam,
                               ControlState* (*make)(HWND, const CREATESTRUCT*));

// The window procedure of a control whose state is TState, made from (HWND, const
// CREATESTRUCT&) when it has such a constructor, else from the HWND.
template <class TState>
LRESULT ControlProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  static_assert(std::is_base_of_v<ControlState, TState>);
  return DispatchControlMessage(hwnd, msg, wParam, lParam, [](HWND h, const CREATESTRUCT* cs) -> ControlState* {
    if constexpr (std::is_constructible_v<TState, HWND, const CREATESTRUCT&>) {
      static const CREATESTRUCT none{};
      return new TState(h, cs ? *cs : none);
    } else {
      return new TState(h);
    }
  });
}

// WM_COMMAND (id, code) to the parent.
void Notify(HWND hwnd, WORD code);
// The font a control draws with: its WM_SETFONT font, else the default GUI font.
HFONT ControlFont(HFONT font);
// Asks the parent for the control's colours (WM_CTLCOLORxxx) with the given defaults set in
// the DC first; the brush to fill the background with. A disabled control's text is grey.
HBRUSH ControlColours(HWND hwnd, HDC dc, UINT message, int textColour, int backColour);
bool ShiftDown();
bool CtrlDown();
// With visual styles on, draws a WS_EX_CLIENTEDGE frame of the window in the theme's edit
// border (the state an ETS_ value) over the classic sunken edge; call after the default
// WM_NCPAINT. Nothing without the extended style or without visual styles.
void PaintThemedClientEdge(HWND hwnd, int state);

// Copies text into a WM_GETTEXT-style buffer of size bytes (cut on a whole code point,
// zero-terminated); the bytes copied without the terminator.
int CopyText(const std::string& text, char* buffer, int size);

// A modal dialog of the controls layer: a popup window of class "BxDialog" whose messages go to
// Handler (return true when handled, with the result in *result), run in a nested loop with the
// owner disabled. Enter clicks the focused push button or runs OnOk, Esc runs OnCancel, Tab and
// Shift+Tab move along TabOrder (control ids). Done ends the loop; a WM_QUIT ends it too and is
// posted again for the outer loop.
struct TModalDialog {
  HWND Window = nullptr;
  HWND Owner = nullptr;
  bool Done = false;
  std::function<bool(UINT, WPARAM, LPARAM, LRESULT*)> Handler;
  std::function<void()> OnOk;
  std::function<void()> OnCancel;
  // Called once the dialog shows, active, with its owner disabled, before the loop starts.
  std::function<void()> OnShow;
  std::vector<int> TabOrder;
};
// Creates the dialog window (centred over the owner or the screen, kept on the screen) of the
// window class windowClass (null: "BxDialog"); nullptr on failure.
HWND CreateModalDialog(TModalDialog& d, const char* title, int width, int height, const char* windowClass = nullptr);
// Shows the dialog and runs the loop until Done; destroys the window afterwards.
void RunModalDialog(TModalDialog& d);
HWND DialogChild(HWND parent, const char* cls, const char* text, DWORD style, int x, int y, int w, int h, int id,
                 DWORD ex = 0);

// Registers a control's window class with the extra bytes of its state (again when the name
// was taken by another procedure); true when the class is there.
bool RegisterControlClass(const char* name, WNDPROC proc, UINT style, int cursor = IDC_ARROW);

// A list box told this sends its owner-draw requests (WM_MEASUREITEM, WM_DRAWITEM) to the
// window in wParam instead of its parent: the drop-down list of a combo box, a popup whose
// parent would be the combo's top-level window, reports to the combo.
constexpr UINT kLbSetDrawTarget = 0x01BF;

void RegisterEditClass();
void RegisterListBoxClass();
void RegisterButtonClass();
void RegisterStaticClass();
void RegisterScrollBarClass();
void RegisterComboBoxClass();

}  // namespace bx_controls
