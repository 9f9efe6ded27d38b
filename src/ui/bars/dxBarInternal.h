#pragma once
// What the sources of the bar unit share and nobody else may use.

#include "platform/vcl/Graphics.h"
#include "platform/win/Windows.h"
#include "ui/bars/dxBarTypes.h"

namespace bx_ui_bars {

// The routines' process-wide state.
struct TRoutinesState {
  HWND TrackedWindow = nullptr;  // mouse-leave tracking without the platform's entry
  UINT_PTR TrackTimer = 0;
  int ScreenColorDepth = 32;
  HBRUSH CheckerBrush = nullptr;
};
TRoutinesState& RoutinesState();
void ResetMouseTracking();
// The window goes: its tracking ends without a message.
void ForgetMouseTracking(HWND AWnd);
// The hidden window that frees closed menu windows.
void FreeReleaseWindow();
void FreeCheckerBrush();

// The head of the chain of active bar controls (set by the bar controls).
void SetActiveBarControl(TCustomdxBarControl* AControl);

// A closed menu window is freed once its own messages have returned.
void ReleaseLater(TCustomdxBarControl* AControl);
// The width of a text in a font.
int BarTextWidth(HFONT AFont, const String& AText);

// The shared hint window and the hint timers (made by the first manager, freed with the last).
void CreateHintWindow();
void FreeHintWindow();
// A manager goes: its pending hint and the grace timer are dropped.
void ManagerDestroying(TdxBarManager* AManager);

// Edit and combo items: the size of a link in a bar (caption part and editor), a press on the
// item (it opens the editor, on the combo button the drop-down too), and the window that a
// dropped-down combo of the open menus shows (it counts as inside them).
TSize EditLinkSize(TCustomdxBarControl* ABar, TdxBarItemLink* ALink);
void PressWindowControl(TCustomdxBarControl* ABar, TdxBarItemControl* AControl, const TPoint& AClientPoint);
bool IsOpenDropDownWindow(HWND AWnd);

// The thread hooks.
void InstallHooks(TdxBarManager* AManager);
void UninstallHooks(TdxBarManager* AManager);
bool HooksInstalled();
// While the mouse hook closes menus for a left press: true, with the press's screen point.
bool LeftPressInMouseHook(POINT& APoint);
void ResetHookState();
// The bar control holding a caption button (minimize, restore, close) down, if any: the
// keyboard hook swallows every key meanwhile.
void SetCaptionButtonTracker(TCustomdxBarControl* AControl);
bool CaptionButtonTracking();

// The drag cursors drawn by the unit, registered as named resources once.
void RegisterBarCursorResources();
// The window-menu glyphs "DXBARCLOSE", "DXBARRESTORE", "DXBARMAXIMIZE" and "DXBARMINIMIZE".
void RegisterBarBitmapResources();

// Set while a bar is reset from the design copy: assigned links take the owner form's item of
// the design item's name.
bool& ResettingLinks();

}  // namespace bx_ui_bars
