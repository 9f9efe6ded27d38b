#pragma once
// The window-level services and the custom-drawn control base of the suite.
//
// Services: hidden message windows, window timers that need no form (TcxTimer), the 10 ms
// mouse-leave tracking, the settings controller that tells controls about changed scroll-bar
// sizes, the suite's cursors, and small routines (work area at a point, drag threshold, popup
// menus, character tests).
//
// TcxControl is the base of every custom-drawn control: a TcxCanvas over its canvas, an owned
// look and feel whose painter draws the border, two painted scroll bars and a size grip laid
// out until their visibility is stable, internal drag and drop under a drag-and-drop object,
// the platform's drag started by the control itself, middle-button panning, a popup menu that
// may be any menu component, focus-on-click rules and wheel scrolling. Every scroll request
// (bars, wheel, panning) arrives at HandleScroll.
//
// TcxPopupWindow is the borderless top-most form that drop-downs open next to an anchor
// rectangle: placed, flipped and kept inside the work area, sized around its children, framed.
//
// A call into user code (an event, a handler) may free the control that made it; the code
// after such a call checks a weak link and stops quietly.

#include <memory>
#include <vector>

#include "platform/vcl/Forms.h"
#include "platform/vcl/StdCtrls.h"
#include "ui/foundation/cxClasses.h"
#include "ui/foundation/cxGraphics.h"
#include "ui/foundation/cxLookAndFeelPainters.h"
#include "ui/foundation/cxLookAndFeels.h"
#include "ui/foundation/cxScrollBar.h"

class TPopupMenu;
class TcxControl;
class TcxTimer;

// ---- Messages and cursors ---------------------------------------------------------------------

// Sent to a control when the system scroll-bar sizes may have changed (also posted by the
// control to itself after every WM_NCCALCSIZE).
constexpr UINT CXM_NCSIZECHANGED = 0x8131;

// The suite's cursors in the screen's cursor table.
constexpr TCursor crDragCopy = 2100;      // "CX_DRAGCOPYCURSOR"
constexpr TCursor crFullScroll = 2101;    // "CX_FULLSCROLLCURSOR"
constexpr TCursor crHorScroll = 2102;     // "CX_HORSCROLLCURSOR"
constexpr TCursor crVerScroll = 2103;     // "CX_VERSCROLLCURSOR"
constexpr TCursor crUpScroll = 2104;      // "CX_UPSCROLLCURSOR"
constexpr TCursor crRightScroll = 2105;   // "CX_RIGHTSCROLLCURSOR"
constexpr TCursor crDownScroll = 2106;    // "CX_DOWNSCROLLCURSOR"
constexpr TCursor crLeftScroll = 2107;    // "CX_LEFTSCROLLCURSOR"
constexpr TCursor crcxRemove = 2108;      // "CX_REMOVECURSOR"
constexpr TCursor crcxVertSize = 2109;    // "CX_VERTSIZECURSOR"
constexpr TCursor crcxHorzSize = 2110;    // "CX_HORZSIZECURSOR"
constexpr TCursor crcxMultiDrag = 2111;   // "CX_MULTIDRAGCURSOR"
constexpr TCursor crcxNoDrop = 2112;      // "CX_NODROPCURSOR"
constexpr TCursor crcxDrag = 2113;        // "CX_DRAGCURSOR"
constexpr TCursor crcxHandPoint = -2099;  // the system hand cursor

// Registers the suite's cursors (and the panning bitmaps) once per screen; every user of them
// calls it first.
void cxEnsureControlsResources();

// ---- Message windows and timers ------------------------------------------------------------------

// A hidden window whose messages go to the virtual HandleMessage (DefWindowProcA here).
class TcxMessageWindow : public TObject {
  BX_CLASS(TcxMessageWindow, TObject)
public:
  TcxMessageWindow();
  ~TcxMessageWindow() override;
  HWND Handle() const { return FHandle; }

protected:
  virtual void HandleMessage(TMessage& Message);

private:
  void WndProc(TMessage& Message);
  HWND FHandle = nullptr;
};

// The plain message window shared by the suite (non-focus popups use it as their parent).
TcxMessageWindow* GetSharedMessageWindow();

// A window timer that needs no form. It runs while Enabled, with OnTimer assigned; writing
// Enabled, Interval (0 is ignored) or OnTimer restarts it.
class TcxTimer : public TComponent {
  BX_CLASS(TcxTimer, TComponent)
public:
  static void PublishProperties(TPublisher<TcxTimer>& P);
  explicit TcxTimer(TComponent* AOwner);
  ~TcxTimer() override;

  bool Enabled() const { return FEnabled; }
  void SetEnabled(bool Value);
  Cardinal Interval() const { return FInterval; }
  void SetInterval(Cardinal Value);
  const TNotifyEvent& OnTimer() const { return FOnTimer; }
  void SetOnTimer(const TNotifyEvent& Value);
  // Whether the system timer runs now.
  bool Running() const { return FRunning; }

protected:
  friend class TcxTimerWindow;
  virtual void TimerFired();
  bool CanStart() const;
  void Restart();
  void StartSystemTimer();
  void StopSystemTimer();

private:
  bool FEnabled = true;
  Cardinal FInterval = 1000;
  TNotifyEvent FOnTimer;
  bool FRunning = false;
};

// ---- Mouse tracking -----------------------------------------------------------------------------

// Told once when the mouse has left the tracked area. A caller must stop its tracking before it
// is destroyed.
class IcxMouseTrackingCaller {
public:
  virtual void MouseLeave() = 0;

protected:
  ~IcxMouseTrackingCaller() = default;
};

// A caller that also offers this decides itself whether the cursor (in the tracked control's
// client coordinates) is still inside.
class IcxMouseTrackingCaller2 {
public:
  virtual bool PtInCaller(const TPoint& P) = 0;

protected:
  ~IcxMouseTrackingCaller2() = default;
};

// Starts the 10 ms poll for a caller (nothing when it is tracked already): ABounds is in
// AControl's client coordinates, or in screen coordinates without a control. Once the cursor is
// outside, AControl gets CM_MOUSELEAVE when the cursor is also outside its client area, the
// caller's MouseLeave is called and the tracking stops. While the cursor rests inside the
// bounds the poll pauses until the mouse moves again (a caller offering PtInCaller is polled
// throughout).
void StartMouseTracking(TWinControl* AControl, const TRect& ABounds, IcxMouseTrackingCaller* ACaller);
void StopMouseTracking(IcxMouseTrackingCaller* ACaller);
bool IsMouseTracking(IcxMouseTrackingCaller* ACaller);

// The control a CM_MOUSEENTER or CM_MOUSELEAVE is about: the child in LParam, or the receiver
// itself when LParam is empty.
inline TControl* cxMouseMessageControl(const TMessage& M, TControl* AReceiver) {
  return M.LParam ? reinterpret_cast<TControl*>(M.LParam) : AReceiver;
}

// ---- Popup menus --------------------------------------------------------------------------------

// A menu component other than TPopupMenu (the bar manager's) that controls accept as their
// popup menu.
class IcxPopupMenuComponent {
public:
  // True when the menu took the key message as one of its shortcuts.
  virtual bool IsShortCutKey(TMessage& Message) = 0;
  virtual void Popup(int X, int Y) = 0;

protected:
  ~IcxPopupMenuComponent() = default;
};

// Whether the menu (a TPopupMenu with a window, or an IcxPopupMenuComponent) takes the key.
bool PopupMenuIsShortCut(TComponent* APopupMenu, TMessage& Message);
// Shows the menu at the screen point: an IcxPopupMenuComponent always, a TPopupMenu when
// AutoPopup is on (with AControl as its PopupComponent); false when nothing was shown.
bool ShowPopupMenuAt(TControl* AControl, TComponent* APopupMenu, int X, int Y);
// The height of the menu's visible items measured with the menu font, plus 4.
int CalcPopupMenuHeight(TPopupMenu* APopupMenu);

// ---- Settings controller ----------------------------------------------------------------------------

// Controls with scroll bars register here; a WM_SETTINGCHANGE for the non-client metrics sends
// each of them CXM_NCSIZECHANGED. The hidden window exists while a control is registered.
class TcxSettingsController : public TObject {
  BX_CLASS(TcxSettingsController, TObject)
public:
  TcxSettingsController() = default;
  ~TcxSettingsController() override;
  void AddControl(TWinControl* AControl);
  void RemoveControl(TWinControl* AControl);
  int ControlCount() const { return int(FControls.size()); }
  HWND WindowHandle() const { return FWindow; }

private:
  void WndProc(TMessage& Message);
  std::vector<TWinControl*> FControls;
  HWND FWindow = nullptr;
};

TcxSettingsController* cxSettingsController();

// ---- Small routines -------------------------------------------------------------------------------

// The work area of the monitor nearest the point (the system work area without the monitor
// functions).
TRect GetWorkAreaAtPoint(const TPoint& P);
inline void GetWorkAreaAtPoint(const TPoint& P, TRect& AWorkArea) { AWorkArea = GetWorkAreaAtPoint(P); }
// Both distances below the platform's drag threshold.
bool IsWithinDragThreshold(const TPoint& AStart, int X, int Y);
void MapPointBetweenWindows(HWND AFrom, HWND ATo, TPoint& P);
void MapRectBetweenWindows(HWND AFrom, HWND ATo, TRect& R);
TPoint GetMouseCursorPos();
inline void GetMouseCursorPos(TPoint& P) { P = GetMouseCursorPos(); }
UINT GetDoubleClickInterval();
bool IsControlKeyPressed();
bool IsChildStyleWindow(HWND AWnd);
bool HasParentWithHandle(TControl* AControl);
// The system's vertical-bar width (cx) and horizontal-bar height (cy).
TSize GetSystemScrollBarSize();
bool IsPrintableChar(char32_t C);
// Digits, "+" and "-"; mode 1 adds the decimal separator, mode 2 also "e" and "E".
bool IsNumericInputChar(char32_t C, int AMode);
inline char32_t KeyCodeAsChar(char32_t AKey) { return AKey; }

// The three User32 entries the suite binds by name (GetScrollBarInfo, MonitorFromPoint,
// GetMonitorInfoA). They are bound; tests switch them off to run the fallbacks.
struct TcxUser32Entries {
  BOOL (*GetScrollBarInfo)(HWND, LONG, SCROLLBARINFO*) = nullptr;
  HMONITOR (*MonitorFromPoint)(POINT, DWORD) = nullptr;
  BOOL (*GetMonitorInfoA)(HMONITOR, MONITORINFO*) = nullptr;
};
const TcxUser32Entries& cxUser32();
void cxSetUser32EntriesAvailable(bool AValue);

// Frees what the unit made on first use (windows, timers, the settings controller). Tracking
// timers still running then are freed as well; their number is kept for tests.
void cxFinalizeControls();
int cxLeftoverMouseTrackingTimerCount();

// ---- Look-and-feel holders ------------------------------------------------------------------------

class IcxLookAndFeelHolder {
public:
  virtual TcxLookAndFeel* GetLookAndFeel() = 0;

protected:
  ~IcxLookAndFeelHolder() = default;
};

// Told of font changes of the control it listens to.
class IcxFontListener {
public:
  virtual void NotifyFontChanged(TObject* Sender, TFont* AFont) = 0;

protected:
  ~IcxFontListener() = default;
};

// ---- Drag and drop ---------------------------------------------------------------------------------

// The platform drag object of a suite control: the copy cursor while Ctrl is held over an
// accepting target. The drag manager frees it when the drag ends.
class TcxDragControlObject : public TDragControlObject {
  BX_CLASS(TcxDragControlObject, TDragControlObject)
public:
  using TOwnerType = TControl;
  explicit TcxDragControlObject(TControl* AControl);
  TCursor GetDragCursor(bool Accepted, int X, int Y) override;
};

class TcxDragImageList : public TDragImageList {
  BX_CLASS(TcxDragImageList, TDragImageList)
public:
  using TOwnerType = TComponent;
  explicit TcxDragImageList(TComponent* AOwner) : TDragImageList(AOwner) {}
};

// What DetectDrag saw: the mouse left the drag rectangle, a button went up, or the user
// cancelled (Esc, capture lost, the loop quit).
enum TcxDragDetect { ddNone = -1, ddDrag = 1, ddReleased = 0, ddCancelled = 2 };
// A modal loop with the mouse captured by the window, until one of the above.
TcxDragDetect DetectDrag(HWND AWnd);

// A list box of customizing forms from which an item is dragged away.
class TcxCustomizeListBox : public TListBox {
  BX_CLASS(TcxCustomizeListBox, TListBox)
public:
  explicit TcxCustomizeListBox(TComponent* AOwner);
  int DragItemIndex() const { return FDragItemIndex; }
  void WndProc(TMessage& Message) override;

protected:
  void CreateParams(TCreateParams& Params) override;
  void MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y) override;
  void MouseMove(TShiftState Shift, int X, int Y) override;
  void MouseUp(TMouseButton Button, TShiftState Shift, int X, int Y) override;
  // Base: in a multi-select list only the dragged item stays selected.
  virtual void BeginItemDrag();

private:
  int FDragItemIndex = -1;
  TPoint FMouseDownPos{};
};

// ---- Control scroll bars and size grip -------------------------------------------------------------

// What a control wants of one of its bars, filled by SetScrollBarInfo.
struct TcxScrollBarData {
  int Min = 0, Max = 0, Position = 0, PageSize = 0;
  TScrollBarInc SmallChange = 1, LargeChange = 1;
  bool Enabled = true, Visible = false, AllowShow = true, AllowHide = true;
};

class TcxControlScrollBar : public TcxScrollBar {
  BX_CLASS(TcxControlScrollBar, TcxScrollBar)
public:
  explicit TcxControlScrollBar(TComponent* AOwner);
  TcxScrollBarData& Data() { return FData; }
  // The pending description's visibility while a control lays out its bars.
  bool IsShown() const { return Visible(); }
  // Takes the description (range only when visible), then Enabled and Visible.
  void ApplyData();
  void Dispatch(TMessage& Message) override;

private:
  TcxScrollBarData FData;
};

class TcxSizeGrip : public TCustomControl {
  BX_CLASS(TcxSizeGrip, TCustomControl)
public:
  explicit TcxSizeGrip(TComponent* AOwner);

protected:
  void Paint() override;
};

// ---- TcxControl ----------------------------------------------------------------------------------------

enum TcxControlBorderStyle { cxcbsNone, cxcbsDefault };
// Which lines a grid draws between its cells.
enum TcxGridLines { glBoth, glNone, glVertical, glHorizontal };
BX_ENUM_NAMES(TcxGridLines, "glBoth", "glNone", "glVertical", "glHorizontal")
BX_ENUM_NAMES(TcxControlBorderStyle, "cxcbsNone", "cxcbsDefault")
// The key groups a control claims in its WM_GETDLGCODE answer.
enum TcxKey { kAll, kArrows, kChars, kTab };
using TcxKeySet = TSet<TcxKey>;
enum TcxMouseWheelScrollingKind { mwskNone, mwskHorizontal, mwskVertical };
// Internal drag states.
enum TcxDragAndDropState { ddsNone, ddsStarting, ddsInProcess };

class TcxControlChildComponent;
class TcxDragAndDropObject;

class TcxControl : public TCustomControl, public IcxLookAndFeelHolder {
  BX_CLASS(TcxControl, TCustomControl)
public:
  static void PublishProperties(TPublisher<TcxControl>& P);
  explicit TcxControl(TComponent* AOwner);
  ~TcxControl() override;

  TcxCanvas* Canvas() const { return FCanvas.get(); }
  TcxControlBorderStyle BorderStyle() const { return FBorderStyle; }
  void SetBorderStyle(TcxControlBorderStyle Value);
  bool FocusOnClick() const { return FFocusOnClick; }
  void SetFocusOnClick(bool Value) { FFocusOnClick = Value; }
  TcxKeySet Keys() const { return FKeys; }
  void SetKeys(TcxKeySet Value) { FKeys = Value; }
  void SetDialogKeys(TcxKeySet Value) { FKeys = Value; }
  TcxLookAndFeel* LookAndFeel() const { return FLookAndFeel.get(); }
  void SetLookAndFeel(TcxLookAndFeel* Value);
  TPoint MouseDownPos() const { return FMouseDownPos; }
  // A TPopupMenu or a component supporting IcxPopupMenuComponent; anything else is taken as none.
  TComponent* PopupMenu() const { return FPopupMenu; }
  void SetPopupMenu(TComponent* Value);
  TScrollStyle ScrollBars() const { return FScrollBars; }
  void SetScrollBars(TScrollStyle Value);
  TcxControlScrollBar* HScrollBar() const { return FHScrollBar; }
  TcxControlScrollBar* VScrollBar() const { return FVScrollBar; }
  TcxSizeGrip* SizeGrip() const { return FSizeGrip; }
  bool IsPanning() const { return FPanning; }
  bool IsDestroying() const { return ComponentState().Contains(csDestroying); }
  bool IsLoading() const { return ComponentState().Contains(csLoading); }
  TcxDragAndDropState DragAndDropState() const { return FDragAndDropState; }
  void SetInternalDragState(TcxDragAndDropState Value);
  void SetInternalDragState(int Value) { SetInternalDragState(TcxDragAndDropState(Value)); }
  TcxDragAndDropObject* DragAndDropObject();
  TClass DragAndDropObjectClass() const { return FDragAndDropObjectClass; }
  void SetDragAndDropObjectClass(TClass Value) { FDragAndDropObjectClass = Value; }
  bool IsMouseButtonPressed() const { return FMouseButtonPressed; }
  // The last press was to focus the control and the focus did not come (the control that held
  // it refused to let go, an editor whose value is refused): the press did nothing else, and a
  // descendant's own handling of it must do nothing either.
  bool PressFoundNoFocus() const { return FPressFoundNoFocus; }

  void AddFontListener(IcxFontListener* AListener);
  void RemoveFontListener(IcxFontListener* AListener);
  void InvalidateArea(const TRect& R, bool AEraseBackground);
  // One line step: 1 left, 2 right (horizontal bar), 3 up, 4 down (vertical bar).
  void ScrollStep(int ADirection);
  // Fills the pending description of one bar (from CalcScrollBarsInfo).
  void SetScrollBarInfo(TScrollBarKind AKind, int AMin, int AMax, int AStep, int APage, int APos, bool AAllowShow,
                        bool AAllowHide);
  bool IsHScrollBarVisible() const;
  bool IsVScrollBarVisible() const;
  // Ends an internal drag (accepted or not).
  void FinishDragAndDrop(bool Accepted);
  // At design time only: tells the designer the control changed.
  void NotifyDesignerModified();

  TNotifyEvent OnFocusChanged;
  // OnMouseEnter / OnMouseLeave of TControl fire for the control and its children.

  // Virtual operations.
  virtual bool DoShowPopupMenu(TComponent* AMenu, int X, int Y);
  virtual void ParentBackgroundChanged() {}
  virtual void AfterMouseDown(TMouseButton AButton, int X, int Y);
  virtual bool CanDrag(int X, int Y, TShiftState Shift) { return true; }
  virtual void BeforeMouseDown(TMouseButton Button, TShiftState Shift, int X, int Y) {}
  virtual void BringInternalControlsToFront();
  virtual void EndMouseAction();
  virtual bool MayFocusOnClick();
  virtual bool MayFocusOnClickAt(int X, int Y) { return MayFocusOnClick(); }
  virtual bool FocusWhenChildIsClicked(TControl* AChild) { return MayFocusOnClick(); }
  virtual int GetBorderSize();
  virtual TRect GetBounds();
  virtual TRect GetClientBounds();
  virtual TCursor GetCursorAt(int X, int Y) { return FDefaultCursor; }
  virtual bool IsDesigning() const { return ComponentState().Contains(csDesigning); }
  virtual bool HasFocus() { return Focused(); }
  virtual TcxMouseWheelScrollingKind GetWheelScrollKind();
  virtual bool IsBackgroundErased() { return false; }
  virtual void AttachScrollBarControls();
  virtual bool IsScrollBarPart(TControl* AControl) const;
  TcxLookAndFeel* GetLookAndFeel() override { return FLookAndFeel.get(); }
  virtual TcxLookAndFeelPainterClass GetPainter() const;
  virtual void HandleLookAndFeelChange(TcxLookAndFeel* Sender, TcxLookAndFeelValues AChangedValues) {}
  virtual TRect GetHScrollBarBounds();
  virtual TRect GetSizeGripBounds();
  virtual TRect GetVScrollBarBounds();
  // Descendants describe both bars here with SetScrollBarInfo.
  virtual void CalcScrollBarsInfo() {}
  virtual bool IsPixelScrollBar(TScrollBarKind AKind) { return false; }
  virtual bool HasScrollBars() const { return true; }
  virtual bool InternalControlsOnTop() { return !IsDesigning(); }
  virtual void HandleScroll(TScrollBarKind AKind, TScrollCode ACode, int& APosition) {}
  virtual void SetInternalControlsBounds();
  virtual void RecalcScrollBars();
  virtual TClass GetDragAndDropObjectClass();
  virtual void DrawDragImage(TcxCanvas* ACanvas, const TRect& R) {}
  virtual TClass GetDragImagesClass() { return TcxDragImageList::StaticClass(); }
  virtual TSize GetDragImagesSize() { return TSize{0, 0}; }
  virtual bool HasDragImages() { return false; }
  virtual void InitDragImages(TcxDragImageList* AImages);
  virtual bool CanFocusEx();
  virtual bool MayStartDragAndDrop(int X, int Y);

  // Hooks (dynamic operations).
  virtual void HandleColorChange() {}
  virtual void HandleVisibleChange() {}
  virtual void AddChildComponent(TcxControlChildComponent* AComponent);
  virtual void RemoveChildComponent(TcxControlChildComponent* AComponent);
  virtual bool AllowsMouseDownWithoutFocus() { return false; }
  virtual void HandleBoundsChange() { RecalcScrollBars(); }
  virtual bool CanStartAutoDrag(int X, int Y) { return FDragAndDropState == ddsNone; }
  virtual void HandleCursorChange() { FDefaultCursor = Cursor(); }
  virtual void ResetMouseState() { FMouseButtonPressed = false; }
  virtual void DoFocusChanged();
  virtual void HandleFontChange();
  virtual bool AllowDesignHitTest(int X, int Y, TShiftState Shift);
  virtual TClass GetDragObjectClass() { return TcxDragControlObject::StaticClass(); }
  virtual bool CanStartInternalDrag(const TPoint& P) { return false; }
  virtual void InternalDragMove(const TPoint& P, bool& Accepted);
  virtual void EndInternalDrag(bool Accepted);
  virtual bool AcceptsDragObject(TDragObject* ADragObject) { return true; }
  virtual void BeginInternalDrag();
  virtual bool TakesFocus() { return true; }
  virtual void DoMouseEnter(TControl* AControl);
  virtual void DoMouseLeave(TControl* AControl);
  virtual void HandleTextChange() {}

  void WndProc(TMessage& Message) override;
  void Dispatch(TMessage& Message) override;
  void Notification(TComponent* AComponent, TOperation Operation) override;
  TDragImageList* GetDragImages() override;
  TPopupMenu* GetPopupMenu() const override;

protected:
  void CreateParams(TCreateParams& Params) override;
  void CreateWnd() override;
  void Paint() override;
  void Resize() override;
  void MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y) override;
  void MouseMove(TShiftState Shift, int X, int Y) override;
  void MouseUp(TMouseButton Button, TShiftState Shift, int X, int Y) override;
  void KeyDown(uint16_t& Key, TShiftState Shift) override;
  bool DoMouseWheel(TShiftState Shift, int WheelDelta, TPoint MousePos) override;
  void DoContextPopup(TPoint MousePos, bool& Handled) override;
  void DoStartDrag(TDragObject*& DragObject) override;
  void DoEndDrag(TObject* Target, int X, int Y) override;
  void DragOver(TObject* Source, int X, int Y, TDragState State, bool& Accept) override;

  // The explicit working bounds (empty: the client rectangle).
  TRect FBounds{};
  TcxControlBorderStyle FBorderStyle = cxcbsNone;

private:
  friend class TcxControlScrollBar;
  void CreateScrollBars();
  void DestroyScrollBars();
  void ScrollBarScroll(TObject* Sender, TScrollCode ScrollCode, int& ScrollPos);
  void LookAndFeelChanged(TcxLookAndFeel* Sender, TcxLookAndFeelValues AChangedValues);
  void DescribeScrollBars();
  void CheckCornerRule();
  void NCSizeChanged();
  bool DoPanning();
  void BeginAutoDragIfDetected(int X, int Y);
  void InternalDragPress(TMouseButton Button, TShiftState Shift, int X, int Y);
  bool ContextPopupAt(const TPoint& P, bool& Handled);
  bool PopupMenuShortCut(TMessage& Message);

  std::unique_ptr<TcxCanvas> FCanvas;
  TCursor FDefaultCursor = crDefault;
  std::unique_ptr<TcxDragAndDropObject> FDragAndDropObject;
  TClass FDragAndDropObjectClass = nullptr;
  TCursor FDragAndDropPrevCursor = crDefault;
  TcxDragAndDropState FDragAndDropState = ddsNone;
  std::unique_ptr<TcxDragImageList> FDragImages;
  bool FFinishingDragAndDrop = false;
  bool FFocusOnClick = true;
  std::vector<IcxFontListener*> FFontListeners;
  TcxControlScrollBar* FHScrollBar = nullptr;
  TcxControlScrollBar* FVScrollBar = nullptr;
  TcxSizeGrip* FSizeGrip = nullptr;
  TcxKeySet FKeys;
  std::unique_ptr<TcxLookAndFeel> FLookAndFeel;
  bool FMouseButtonPressed = false;
  bool FPressFoundNoFocus = false;
  TPoint FMouseDownPos{};
  TComponent* FPopupMenu = nullptr;
  TScrollStyle FScrollBars = ssBoth;
  bool FCalculatingScrollBars = false;
  bool FScrollBarsUpdating = false;
  bool FScrollBarsSettled = false;
  bool FOuterHVisible = false, FOuterVVisible = false;
  bool FPanning = false;
  bool FLastParentBackground = true;
  TDragObject* FDragOverObject = nullptr;
};

// The object that runs one internal drag of a control (a column header, a row, a splitter).
class TcxDragAndDropObject : public TObject {
  BX_CLASS(TcxDragAndDropObject, TObject)
public:
  using TOwnerType = TcxControl;
  explicit TcxDragAndDropObject(TcxControl* AControl);

  TcxControl* Control() const { return FControl; }
  TcxCanvas* Canvas() const;
  TPoint CurrentPoint() const { return FCurrentPoint; }
  TPoint PreviousPoint() const { return FPreviousPoint; }
  bool DragImageStale() const { return FDragImageStale; }
  void SetDragImageStale(bool Value);

  // Called by the control.
  void DoStartDragging();
  void DoDragTo(const TPoint& P, bool& Accepted);
  void DoFinishDragging(bool Accepted);

  // Draws or removes the feedback (nothing here).
  virtual void DrawDragFeedback() {}
  // crDrag when accepted, crNoDrop otherwise.
  virtual TCursor CursorForAcceptance(bool Accepted);
  // False: the drag starts only past the drag threshold.
  virtual bool StartsImmediately() { return false; }
  virtual void AfterDragging(bool Accepted) {}
  virtual void StartDragging();
  virtual void DragTo(const TPoint& P, bool& Accepted);
  virtual void FinishDragging(bool Accepted);

private:
  TcxControl* FControl;
  bool FDragImageStale = false;
  TPoint FCurrentPoint{-1, -1}, FPreviousPoint{-1, -1};
};

// A component that belongs to one TcxControl (an item of a control's collection).
class TcxControlChildComponent : public TcxComponent {
  BX_CLASS(TcxControlChildComponent, TcxComponent)
public:
  explicit TcxControlChildComponent(TComponent* AOwner);
  // The owner is the control's owner when asked, none otherwise.
  TcxControlChildComponent(TcxControl* AControl, bool AAssignOwner);
  ~TcxControlChildComponent() override;

  TcxControl* Control() const { return FControl; }
  virtual bool IsDestroying() const { return ComponentState().Contains(csDestroying); }
  virtual void Initialize() {}
  virtual void SetControl(TcxControl* Value) { FControl = Value; }

  bool HasParent() const override { return FControl != nullptr; }
  TComponent* GetParentComponent() const override;
  void SetParentComponent(TComponent* Value) override;

private:
  TcxControl* FControl = nullptr;
};

// ---- Popup window ------------------------------------------------------------------------------------

// Direction and placements of a popup next to its anchor.
enum TcxPopupDirection { pdHorizontal, pdVertical };
enum TcxPopupPlacement { ppBefore, ppCenter, ppAfter };

class TcxPopupWindow : public TForm {
  BX_CLASS(TcxPopupWindow, TForm)
public:
  TcxPopupWindow();
  ~TcxPopupWindow() override;

  TControl* AnchorParent() const { return FAnchorParent; }
  void SetAnchorParent(TControl* Value) { FAnchorParent = Value; }
  TRect AnchorRect() const { return FAnchorRect; }
  void SetAnchorRect(const TRect& Value) { FAnchorRect = Value; }
  TcxPopupDirection OpenDirection() const { return FOpenDirection; }
  void SetOpenDirection(TcxPopupDirection Value) { FOpenDirection = Value; }
  TcxPopupPlacement HorzPlacement() const { return FHorzPlacement; }
  void SetHorzPlacement(TcxPopupPlacement Value) { FHorzPlacement = Value; }
  TcxPopupPlacement VertPlacement() const { return FVertPlacement; }
  void SetVertPlacement(TcxPopupPlacement Value) { FVertPlacement = Value; }
  bool SizeToContent() const { return FSizeToContent; }
  void SetSizeToContent(bool Value) { FSizeToContent = Value; }
  // 0 none, 1 single line, 2 one 3-D edge, 3 two nested 3-D edges.
  int FrameStyle() const { return FFrameStyle; }
  void SetFrameStyle(int Value);
  int FrameSpace() const { return FFrameSpace; }
  void SetFrameSpace(int Value) { FFrameSpace = Value; }
  TColor FrameLineColor() const { return FFrameLineColor; }
  void SetFrameLineColor(TColor Value) { FFrameLineColor = Value; }
  TcxCanvas* cxCanvas() const { return FcxCanvas.get(); }

  // Sides: 0 left, 1 top, 2 right, 3 bottom.
  virtual void ComputePopupPosition(TPoint& P);
  virtual void AdjustToContent();
  virtual int GetFrameSpace(int ASide) { return GetFrameWidth(ASide) + FFrameSpace; }
  virtual int GetFrameWidth(int ASide);
  virtual TRect GetAnchorScreenRect();
  virtual void InitPopup();
  virtual void DrawFrame();
  virtual void CloseUp();
  virtual void Popup();

  void Dispatch(TMessage& Message) override;

protected:
  void Paint() override;
  void Deactivate() override;
  virtual void VisibilityChanged() {}
  HWND FPrevActiveWindow = nullptr;

private:
  TControl* FAnchorParent = nullptr;
  TRect FAnchorRect{};
  TcxPopupDirection FOpenDirection = pdVertical;
  TcxPopupPlacement FHorzPlacement = ppBefore, FVertPlacement = ppAfter;
  bool FSizeToContent = true;
  int FFrameStyle = 0;
  int FFrameSpace = 0;
  TColor FFrameLineColor = clWindowText;
  std::unique_ptr<TcxCanvas> FcxCanvas;
};
