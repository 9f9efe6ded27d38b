#pragma once
// The process-wide state of the bar unit: its start and end, the user32 entries it binds by
// name, the registry of item classes with the item-control class that shows each, the live bar
// controls, the temporary items of popup menus, the live managers and the drag cursors.

#include <vector>

#include "platform/win/Windows.h"
#include "ui/bars/dxBarTypes.h"

// Builds the unit's state once (a second call does nothing): binds the user32 entries, makes
// the lists, reads the screen colour depth and builds the checker brush, registers the eleven
// item classes and loads the four drag cursors. Every manager makes sure it ran.
void dxBarInitialize();
// Frees the unit's state (every remaining manager first); the next use starts it again.
void dxBarFinalize();
bool dxBarInitialized();

// ---- user32 entries bound by name --------------------------------------------------------------
// Bound when the unit starts; tests switch them off to run every fallback.
struct TdxBarUser32Entries {
  BOOL (*TrackMouseEvent)(TRACKMOUSEEVENT*) = nullptr;
  BOOL (*UpdateLayeredWindow)(HWND, HDC, const POINT*, const SIZE*, HDC, const POINT*, COLORREF,
                              const BLENDFUNCTION*, DWORD) = nullptr;
  BOOL (*AnimateWindow)(HWND, DWORD, DWORD) = nullptr;
  BOOL (*SetLayeredWindowAttributes)(HWND, COLORREF, BYTE, DWORD) = nullptr;
};
const TdxBarUser32Entries& dxBarUser32();
void dxBarSetUser32EntriesAvailable(bool AValue);
// Replaces the bound entries until the unit starts again or the availability changes (tests
// watch the calls through them).
void dxBarReplaceUser32Entries(const TdxBarUser32Entries& AEntries);

// ---- The system the unit started on -------------------------------------------------------------
// Read from the version record when the unit starts. The 9x family never fades menus.
bool IsWin9x();
// 9x with minor version 0.
bool IsWin95();
// 9x with a minor version above 0, or NT 5.
bool IsWin98OrNT5();

// ---- Item classes ---------------------------------------------------------------------------
// One row of the registry: the item class, the item-control class that shows its links and
// whether the class is offered when new items are made (the customize dialog).
class TRegItemRecord : public TObject {
  BX_CLASS(TRegItemRecord, TObject)
public:
  TRegItemRecord(TClass AItemClass, TClass AControlClass, bool AVisible)
      : ItemClass(AItemClass), ControlClass(AControlClass), Visible(AVisible) {}
  TClass ItemClass;
  TClass ControlClass;
  bool Visible;
};

// Appends a row and registers the item class for streaming; the removal frees the first row
// of the class and unregisters it.
void RegisterBarItemClass(TClass AItemClass, TClass AControlClass, bool AVisible);
void UnregisterBarItemClass(TClass AItemClass);
int ItemClassRegistryCount();
TRegItemRecord* ItemClassRegistryRow(int Index);
// The item-control class of the row whose item class is exactly AItemClass (no inheritance);
// null when there is none.
TClass FindItemControlClass(TClass AItemClass);
int VisibleItemClassCount();
// The class of the n-th visible row (counting visible rows only), null when there is none.
TClass VisibleItemClass(int Index);

// ---- Live bar controls ------------------------------------------------------------------------
void AddBarControl(TCustomdxBarControl* AControl);
void RemoveBarControl(TCustomdxBarControl* AControl);
// False for null or a control not (or no longer) in the list.
bool IsLiveBarControl(const TCustomdxBarControl* AControl);
const std::vector<TCustomdxBarControl*>& BarControlList();
inline bool IsBarControlAlive(const TCustomdxBarControl* AControl) { return IsLiveBarControl(AControl); }

// ---- Temporary items ----------------------------------------------------------------------------
// Items made on the fly for popup menus; an item leaves the list when it is freed.
void AddTemporaryItem(TdxBarItem* AItem);
void RemoveTemporaryItem(TdxBarItem* AItem);
const std::vector<TdxBarItem*>& TemporaryItems();
// Frees, last first, every temporary item none of whose links is shown (has an item control).
void DiscardTemporaryItems();

// ---- Managers -------------------------------------------------------------------------------------
// The global list of live managers (null before the unit starts).
TdxBarManagerList* BarManagerList();

// ---- Cursors --------------------------------------------------------------------------------------
// The screen's cursor ids of the drag cursors loaded at unit start.
constexpr int crdxBarDrag = 1041;          // "DXBARDRAGCURSOR": dragging a link
constexpr int crdxBarDragCopy = 1042;      // "DXBARDRAGCOPYCURSOR": copying it
constexpr int crdxBarDragNoDrop = 1043;    // "DXBARDRAGNODROPCURSOR": a drop that is refused
constexpr int crdxBarEditSizing = 1044;    // "DXBAREDITSIZINGCURSOR": resizing an edit item

// ---- Thread hooks ---------------------------------------------------------------------------------
// The hook procedures the first manager installs for its thread (see dxBarHooks.cpp). A bar
// edit control hands a key to the keyboard hook itself through BarKeyboardHookDirect: 1 when
// the key was handled, else 0, and the next hook is not called.
LRESULT BarKeyboardHookProc(int Code, WPARAM Key, LPARAM KeyData);
LRESULT BarMouseHookProc(int Code, WPARAM Msg, LPARAM Data);
LRESULT BarCallWndProcHookProc(int Code, WPARAM Flag, LPARAM Data);
LRESULT BarKeyboardHookDirect(WPARAM Key, LPARAM KeyData);
