#pragma once
// Forms, the application object and the screen.
//
// TCustomForm is a top-level window: border styles and icons, position rules, window state,
// the active control, KeyPreview, ShowModal (a nested message loop with every other window of
// the program disabled, ending when ModalResult is set), Close / CloseQuery / close actions and
// Release (the form is freed from the message loop once its handlers have returned).
// Events come in this order: OnCreate, OnShow, OnActivate, (OnPaint, OnResize as they
// happen), OnDeactivate, OnCloseQuery, OnClose, OnHide, OnDestroy.
//
// TApplication runs the message loop (Run, HandleMessage, ProcessMessages), keeps the main
// form, the title and the idle processing (action updates), and shows an exception that
// reaches the loop in an error box through the modal responder (Dialogs.h); the program goes
// on. Code without a window system (a headless build) can still use Title, Terminated and
// ProcessMessages: the window system plugs in through the hooks OnProcessMessages and
// OnActiveWindow when they are set.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/vcl/Controls.h"
#include "platform/vcl/Dialogs.h"

class TMainMenu;
class TIcon;
class TUtilityWindow;
class TCustomForm;

enum TFormBorderStyle { bsNone, bsSingle, bsSizeable, bsDialog, bsToolWindow, bsSizeToolWin };
BX_ENUM_NAMES(TFormBorderStyle, "bsNone", "bsSingle", "bsSizeable", "bsDialog", "bsToolWindow", "bsSizeToolWin")
using TBorderStyle = TFormBorderStyle;
enum TBorderIcon { biSystemMenu, biMinimize, biMaximize, biHelp };
BX_ENUM_NAMES(TBorderIcon, "biSystemMenu", "biMinimize", "biMaximize", "biHelp")
using TBorderIcons = TSet<TBorderIcon>;
enum TPosition {
  poDesigned, poDefault, poDefaultPosOnly, poDefaultSizeOnly, poScreenCenter, poDesktopCenter,
  poMainFormCenter, poOwnerFormCenter
};
BX_ENUM_NAMES(TPosition, "poDesigned", "poDefault", "poDefaultPosOnly", "poDefaultSizeOnly", "poScreenCenter",
              "poDesktopCenter", "poMainFormCenter", "poOwnerFormCenter")
enum TWindowState { wsNormal, wsMinimized, wsMaximized };
BX_ENUM_NAMES(TWindowState, "wsNormal", "wsMinimized", "wsMaximized")
enum TFormStyle { fsNormal, fsMDIChild, fsMDIForm, fsStayOnTop };
BX_ENUM_NAMES(TFormStyle, "fsNormal", "fsMDIChild", "fsMDIForm", "fsStayOnTop")
enum TCloseAction { caNone, caHide, caFree, caMinimize };
enum TDefaultMonitor { dmDesktop, dmPrimary, dmMainForm, dmActiveForm };
// Which window a form stays in front of: its owner form (pmNone), the form active when its
// window is made (pmAuto), or PopupParent (pmExplicit).
enum TPopupMode { pmNone, pmAuto, pmExplicit };
BX_ENUM_NAMES(TPopupMode, "pmNone", "pmAuto", "pmExplicit")
BX_ENUM_NAMES(TDefaultMonitor, "dmDesktop", "dmPrimary", "dmMainForm", "dmActiveForm")

// A monitor of the screen (the window system's monitor layout).
class TMonitor : public TObject {
  BX_CLASS(TMonitor, TObject)
public:
  explicit TMonitor(HMONITOR Handle, int Num) : FHandle(Handle), FNum(Num) {}
  HMONITOR Handle() const { return FHandle; }
  int MonitorNum() const { return FNum; }
  TRect BoundsRect() const;
  TRect WorkareaRect() const;
  int Left() const { return BoundsRect().left; }
  int Top() const { return BoundsRect().top; }
  int Width() const { TRect r = BoundsRect(); return r.right - r.left; }
  int Height() const { TRect r = BoundsRect(); return r.bottom - r.top; }
  bool Primary() const;

private:
  HMONITOR FHandle;
  int FNum;
};
enum TFormStateItem { fsCreating, fsVisible, fsShowing, fsModal, fsCreatedMDIChild, fsActivated };
using TFormState = TSet<TFormStateItem>;
using TModalResult = int;

using TCloseEvent = Event<void(TObject* Sender, TCloseAction& Action)>;
using TCloseQueryEvent = Event<void(TObject* Sender, bool& CanClose)>;
using TShortCutEvent = Event<void(TMessage& Msg, bool& Handled)>;
using TIdleEvent = Event<void(TObject* Sender, bool& Done)>;
using TExceptionEvent = Event<void(TObject* Sender, const Exception& E)>;
using TMessageEvent = Event<void(MSG& Msg, bool& Handled)>;
// Told of every request to the help viewer (Command and Data as HelpCommand gets them); the
// result says whether the request was served. CallHelp starts True; no viewer is called.
using THelpEvent = Event<bool(uint16_t Command, NativeInt Data, bool& CallHelp)>;

class TCustomForm : public TCustomControl {
  BX_CLASS(TCustomForm, TCustomControl)
public:
  static void PublishProperties(TPublisher<TCustomForm>& P);
  explicit TCustomForm(TComponent* AOwner);
  // A form without its resource (the classic CreateNew).
  TCustomForm(TComponent* AOwner, int Dummy);
  ~TCustomForm() override;
  // Reads the form's resource (for form classes that have one) and fires OnCreate; the
  // application's CreateForm calls it. Call it once after constructing a form yourself.
  void AfterConstruction();

  TFormBorderStyle BorderStyle() const { return FBorderStyle; }
  void SetBorderStyle(TFormBorderStyle Value);
  TBorderIcons BorderIcons() const { return FBorderIcons; }
  void SetBorderIcons(TBorderIcons Value);
  TPopupMode PopupMode() const { return FPopupMode; }
  void SetPopupMode(TPopupMode Value) { FPopupMode = Value; }
  TCustomForm* PopupParent() const { return FPopupParent; }
  void SetPopupParent(TCustomForm* Value);
  TFormStyle FormStyle() const { return FFormStyle; }
  // A change to or from an MDI style recreates the window.
  void SetFormStyle(TFormStyle Value);
  // The client window of an fsMDIForm (class "MDICLIENT", filling the client area), in which
  // its fsMDIChild forms live; null for other forms or before the window exists.
  HWND ClientHandle() const { return FClientHandle; }
  // The MDI child forms in this form's client window, in the screen's form order.
  int MDIChildCount() const;
  TCustomForm* MDIChildren(int Index) const;
  TPosition Position() const { return FPosition; }
  void SetPosition(TPosition Value) { FPosition = Value; }
  TDefaultMonitor DefaultMonitor() const { return FDefaultMonitor; }
  void SetDefaultMonitor(TDefaultMonitor Value) { FDefaultMonitor = Value; }
  // The monitor the form is on (the nearest one).
  TMonitor* Monitor();
  int PixelsPerInch() const { return FPixelsPerInch; }
  void SetPixelsPerInch(int Value) { FPixelsPerInch = Value > 0 ? Value : 96; }
  TWindowState WindowState() const { return FWindowState; }
  void SetWindowState(TWindowState Value);
  TFormState FormState() const { return FFormState; }

  TWinControl* ActiveControl() const { return FActiveControl; }
  void SetActiveControl(TWinControl* Control);
  // Makes Control the active control and gives it the focus when the form is active.
  void FocusControl(TWinControl* Control);
  // The focus moved to Control (from its window's WM_SETFOCUS): OnExit / OnEnter.
  bool SetFocusedControl(TWinControl* Control);
  // Control goes away or can no longer have the focus.
  void DefocusControl(TWinControl* Control, bool Removing);
  bool Active() const { return FActive; }
  // Translucence and a transparent colour of the form's window (a layered window): AlphaBlend
  // applies AlphaBlendValue (0 invisible .. 255 opaque), TransparentColor makes the pixels of
  // TransparentColorValue see-through.
  bool AlphaBlend() const { return FAlphaBlend; }
  void SetAlphaBlend(bool Value);
  int AlphaBlendValue() const { return FAlphaBlendValue; }
  void SetAlphaBlendValue(int Value);
  bool TransparentColor() const { return FTransparentColor; }
  void SetTransparentColor(bool Value);
  TColor TransparentColorValue() const { return FTransparentColorValue; }
  void SetTransparentColorValue(TColor Value);
  bool KeyPreview() const { return FKeyPreview; }
  void SetKeyPreview(bool Value) { FKeyPreview = Value; }
  // The form's icon (empty by default): kept with the form and streamed with it. SetIcon copies
  // Value (nullptr empties it).
  TIcon* Icon() const { return FIcon.get(); }
  void SetIcon(TIcon* Value);
  // The menu bar: drawn above the client area; clicks and Alt+hot key open its menus.
  TMainMenu* Menu() const { return FMenu; }
  void SetMenu(TMainMenu* Value);
  // The screen rectangles of the menu bar's visible items (empty without a menu or window).
  std::vector<TRect> MenuBarItemRects();
  // Opens the menu of a bar item (its popup under it, or its Click for an item without
  // sub-items).
  void OpenMenuBarItem(int Index);
  // Runs the menu bar from the keyboard, starting on the bar item Index (its menu open when
  // Open): Left/Right move between the bar's menus, Esc in a menu goes back to the bar,
  // Down/Enter/a hot key opens the selected menu, Esc/F10/Alt on the bar leaves it. F10 starts
  // it on the first item.
  void TrackMenuBar(int Index, bool Open);
  // The highlighted bar item while the bar is run (-1 otherwise).
  int MenuBarSelected() const { return FMenuBarSelected; }

  TModalResult ModalResult() const { return FModalResult; }
  void SetModalResult(TModalResult Value) { FModalResult = Value; }
  // Shows the form modally and returns its ModalResult. Raises EInvalidOperation "Cannot make a
  // visible window modal" for a visible, disabled or already modal form.
  virtual int ShowModal();
  void Show();
  void Hide();
  // Asks OnCloseQuery (and every MDI child), then runs OnClose with the close action.
  void Close();
  virtual bool CloseQuery();
  // Frees the form once the messages now in the queue have been handled.
  void Release();
  // The short-cuts of the form's menu and action lists, and OnShortCut (key messages).
  virtual bool IsShortCut(TMessage& Message);
  void SetFocus() override;
  bool CanFocus() override;
  bool Showing() override;
  TRect ClientRect() override;

  TNotifyEvent OnCreate;
  TNotifyEvent OnDestroy;
  TNotifyEvent OnShow;
  TNotifyEvent OnHide;
  TNotifyEvent OnActivate;
  TNotifyEvent OnDeactivate;
  TCloseEvent OnClose;
  TCloseQueryEvent OnCloseQuery;
  TShortCutEvent OnShortCut;

  void Dispatch(TMessage& Message) override;
  void CMDialogKey(TMessage& Message) override;
  void GetChildren(const TGetChildProc& Proc, TComponent* Root) override;
  void Notification(TComponent* AComponent, TOperation Operation) override;
  void Loaded() override;
  // While the form is read, the client size waits for the menu and the frame.
  void SetClientSizeFromStream(int Width, int Height);

protected:
  void CreateParams(TCreateParams& Params) override;
  void CreateWnd() override;
  void Paint() override;
  // An MDI frame's client window takes the room its aligned controls leave.
  void AlignControls(TControl* AControl, TRect& Rect) override;
  virtual void DoCreate();
  virtual void DoDestroy();
  virtual void DoShow();
  virtual void DoHide();
  virtual void DoClose(TCloseAction& Action);
  virtual void Activate();
  virtual void Deactivate();
  void SetWindowFocus();
  void PlaceForm();
  bool HasMenuBar() const;
  std::vector<TMenuItem*> MenuBarItems() const;
  void PaintMenuBar();
  TColor DefaultColor() const override { return clBtnFace; }

  TFormBorderStyle FBorderStyle = bsSizeable;
  TBorderIcons FBorderIcons{biSystemMenu, biMinimize, biMaximize};
  TFormStyle FFormStyle = fsNormal;
  HWND FClientHandle = nullptr;
  void DestroyWnd() override;
  TPosition FPosition = poDesigned;
  TDefaultMonitor FDefaultMonitor = dmActiveForm;
  TPopupMode FPopupMode = pmNone;
  TCustomForm* FPopupParent = nullptr;
  int FPixelsPerInch = 96;
  TWindowState FWindowState = wsNormal;
  TFormState FFormState;
  TWinControl* FActiveControl = nullptr;
  TWinControl* FFocusedControl = nullptr;
  unsigned FFocusChanges = 0;  // counts focus changes, so that a nested one is noticed
  TMainMenu* FMenu = nullptr;
  std::unique_ptr<TIcon> FIcon;
  HICON FIconHandle = nullptr;  // what the window's frame shows, made from FIcon
  void IconChanged(TObject* Sender);
  // Gives the window the layered style and attributes of AlphaBlend and TransparentColor, or
  // takes the style away when neither is on.
  void ApplyLayeredAttributes();
  bool FAlphaBlend = false, FTransparentColor = false;
  int FAlphaBlendValue = 255;
  TColor FTransparentColorValue = clBlack;
  // Hands the icon to the window (big and small), replacing the one it had.
  void ApplyIcon();
  int FMenuBarSelected = -1;
  bool FKeyPreview = false;
  bool FActive = false;
  bool FCreated = false;
  bool FPlaced = false;
  int FPendingClientWidth = -1, FPendingClientHeight = -1;
  bool FReleasePending = false;
  TModalResult FModalResult = mrNone;
};

class TForm : public TCustomForm {
  BX_CLASS(TForm, TCustomForm)
public:
  explicit TForm(TComponent* AOwner) : TCustomForm(AOwner) {}
  TForm(TComponent* AOwner, int Dummy) : TCustomForm(AOwner, Dummy) {}
};

// ---- Frames -------------------------------------------------------------------------------------
// A frame: a panel of controls with a form resource of its own (registered under its class name
// like a form's), placed on forms and other frames. A descendant class reads its resource the
// first time it is made: from the form reader when a form's resource holds it inline (the
// form's entries then change the frame's and its controls' properties), or from
// AfterConstruction (CreateFrameOf) when code makes it.
class TCustomFrame : public TCustomControl {
  BX_CLASS(TCustomFrame, TCustomControl)
public:
  static void PublishProperties(TPublisher<TCustomFrame>& P);
  explicit TCustomFrame(TComponent* AOwner);
  // Reads the frame's resource unless it was read already.
  void AfterConstruction();
  void ReadState(TReader* Reader) override;
  TComponent* GetChildOwner() override { return this; }

private:
  bool FResourceRead = false;
};

class TFrame : public TCustomFrame {
  BX_CLASS(TFrame, TCustomFrame)
public:
  explicit TFrame(TComponent* AOwner) : TCustomFrame(AOwner) {}
};

// A frame of class T made by code, its resource read.
template <class T>
T* CreateFrameOf(TComponent* AOwner) {
  auto frame = std::make_unique<T>(AOwner);
  frame->AfterConstruction();
  return frame.release();
}

// The form class with the given owner, the way the application creates it.
template <class T>
T* CreateFormOf(TComponent* AOwner) {
  auto form = std::make_unique<T>(AOwner);
  form->AfterConstruction();
  return form.release();
}

// ---- Hints --------------------------------------------------------------------------------------
// The part of a hint before "|" (shown in the hint window) and after it (the status-line text);
// a hint without "|" is both.
String GetShortHint(const String& Hint);
String GetLongHint(const String& Hint);

// What a control may change before its hint shows (CM_HINTSHOW's lParam points at it).
struct THintInfo {
  TControl* HintControl = nullptr;
  TPoint HintPos{};      // screen position of the hint window
  int HintMaxWidth = 0;
  TColor HintColor = clInfoBk;
  TRect CursorRect{};    // client coordinates of HintControl: the hint stays while the mouse is in it
  TPoint CursorPos{};    // client coordinates of HintControl
  int ReshowTimeout = 0;
  int HideTimeout = 0;   // ms; 0 the application's HintHidePause
  String HintStr;
};
using TShowHintEvent = Event<void(String& HintStr, bool& CanShow, THintInfo& HintInfo)>;

// The popup window that shows a hint: a bordered box in the hint colour with the text.
class THintWindow : public TCustomControl {
  BX_CLASS(THintWindow, TCustomControl)
public:
  explicit THintWindow(TComponent* AOwner);
  // The size the text needs (at most MaxWidth wide when not 0), at (0, 0).
  virtual TRect CalcHintRect(int MaxWidth, const String& Hint);
  // Shows the window at the screen rectangle with the text.
  virtual void ActivateHint(const TRect& Rect, const String& Hint);
  void ReleaseHint();
  bool Active() const { return FActive; }

  // The mouse passes through a hint to what lies below it.
  void Dispatch(TMessage& Message) override;

protected:
  void CreateParams(TCreateParams& Params) override;
  void Paint() override;

private:
  bool FActive = false;
};

// ---- TApplication ----------------------------------------------------------------------------
class TApplication : public TComponent {
  BX_CLASS(TApplication, TComponent)
public:
  TApplication();
  ~TApplication() override;

  const std::string& Title() const { return FTitle; }
  void SetTitle(const std::string& Title) { FTitle = Title; }

  // True once the program has started to end; long waits give up when they see it.
  bool Terminated() const { return FTerminated; }
  // Ends the message loop (Run returns) once the current message is handled.
  void Terminate();
  // Starts a run of the program: a run that ended before (the main form closed) no longer
  // counts, so the program (or a test) can run again: the quit it left waiting is taken off.
  void Initialize();

  // Dispatches every pending window message and returns (the OnProcessMessages hook when set;
  // nothing without a screen).
  void ProcessMessages();
  // Takes one message and handles it; with none ready, runs the idle processing and waits.
  void HandleMessage();
  // The message loop: until Terminate or the main form closes.
  void Run();
  // True while Run is in its loop.
  bool Running() const { return FRunning; }
  // The program gained or lost the user (WM_ACTIVATEAPP): OnActivate / OnDeactivate once.
  void AppActivated(bool Active);
  bool Active() const { return FAppActive; }
  // The error box of an exception that reached the loop (OnException when assigned);
  // EAbort stays silent. Call it from a catch block.
  void HandleException(TObject* Sender);
  void ShowException(const Exception& E);
  // Handle of the active form's window, 0 when no form is active (the OnActiveWindow hook
  // when set).
  uintptr_t ActiveWindow() const;

  // The application's own hidden window (null without a screen), made at the first call.
  // WM_SYSCOMMAND with SC_MINIMIZE or SC_RESTORE sent or posted to it minimizes or restores
  // the application.
  HWND Handle();
  // Minimizing iconifies the desktop window of the display backend (the forms keep their
  // states); OnMinimize / OnRestore follow a change.
  void Minimize();
  void Restore();
  bool Minimized() const;
  TNotifyEvent OnMinimize;
  TNotifyEvent OnRestore;

  // Creates a form of class T owned by the application; the first becomes the main form.
  template <class T>
  T* CreateForm() {
    T* form = CreateFormOf<T>(this);
    if (!FMainForm) FMainForm = form;
    return form;
  }
  TCustomForm* MainForm() const { return FMainForm; }
  void SetMainForm(TCustomForm* Value) { FMainForm = Value; }
  bool ShowMainForm() const { return FShowMainForm; }
  void SetShowMainForm(bool Value) { FShowMainForm = Value; }

  // Hints.
  const String& Hint() const { return FHint; }
  void SetHint(const String& Value);
  bool ShowHint() const { return FShowHint; }
  void SetShowHint(bool Value) { FShowHint = Value; }
  TColor HintColor() const { return FHintColor; }
  void SetHintColor(TColor Value) { FHintColor = Value; }
  int HintPause() const { return FHintPause; }
  void SetHintPause(int Value) { FHintPause = Value; }
  int HintHidePause() const { return FHintHidePause; }
  void SetHintHidePause(int Value) { FHintHidePause = Value; }
  int HintShortPause() const { return FHintShortPause; }
  void SetHintShortPause(int Value) { FHintShortPause = Value; }
  bool HintShortCuts() const { return FHintShortCuts; }
  void SetHintShortCuts(bool Value) { FHintShortCuts = Value; }
  // Hides the hint window and stops the pending hint.
  void CancelHint();
  // The hint of a control with its short-cut when HintShortCuts is on ("Save (Ctrl+S)").
  String HintWithShortCut(const String& Hint, TShortCut ShortCut) const;
  // The window class of hint windows (THintWindow or a descendant).
  TClass HintWindowClass() const { return FHintWindowClass; }
  void SetHintWindowClass(TClass Value) { FHintWindowClass = Value; }
  // The hint window now in use (null before the first hint).
  THintWindow* HintWindow() const { return FHintWindow; }
  // The mouse is now over Control (from the mouse tracking): starts its hint.
  void HintMouseEnter(TControl* Control);
  // Shows the hint of the control under the mouse at once (as the hint pause does).
  void ActivateHint(const TPoint& CursorPos);
  // A control goes away: it stops being the hint control.
  void ForgetControl(TControl* Control);
  TShowHintEvent OnShowHint;

  // Help: a request for the topic Context (HELP_CONTEXT), or any command of the help viewer
  // (HELP_CONTEXTPOPUP, HELP_SETPOPUP_POS ...). Both go to OnHelp; there is no help viewer, so
  // a request OnHelp does not serve fails.
  bool HelpContext(THelpContext Context);
  bool HelpCommand(int Command, NativeInt Data);
  THelpEvent OnHelp;

  // The idle processing: action updates of every visible form's action lists and
  // controls, then OnIdle.
  void Idle();
  // The key handling of the loop (dialog keys, short-cuts, drag cancel); true when eaten.
  bool IsKeyMsg(MSG& Msg);
  bool ProcessMessage(MSG& Msg);

  TNotifyEvent OnActivate;
  TNotifyEvent OnDeactivate;
  TExceptionEvent OnException;
  TIdleEvent OnIdle;
  TNotifyEvent OnHint;
  TMessageEvent OnMessage;

  // Hooks for code that runs without this window system.
  std::function<void()> OnProcessMessages;
  std::function<uintptr_t()> OnActiveWindow;

  void Notification(TComponent* AComponent, TOperation Operation) override;

private:
  std::string FTitle = "Brelvox";
  bool FTerminated = false;
  bool FShowMainForm = true;
  bool FHandlingException = false;
  bool FRunning = false;
  bool FAppActive = true;
  TCustomForm* FMainForm = nullptr;
  String FHint;
  bool FShowHint = true;
  TColor FHintColor = clInfoBk;
  int FHintPause = 500, FHintHidePause = 2500, FHintShortPause = 50;
  bool FHintShortCuts = true;
  TClass FHintWindowClass = nullptr;
  THintWindow* FHintWindow = nullptr;
  TControl* FHintControl = nullptr;
  HWND FHintTimer = nullptr;
  UInt64 FLastHintHidden = 0;
  bool FHintShown = false;
  void HintTimerProc(TMessage& Message);
  std::unique_ptr<TUtilityWindow> FAppWindow;
  void AppWndProc(TMessage& Message);
  void StartHintTimer(UINT id, int ms);
  void StopHintTimer(UINT id);
};

TApplication& Application();

// ---- TScreen ------------------------------------------------------------------------------------
class TScreen : public TComponent {
  BX_CLASS(TScreen, TComponent)
public:
  TScreen();
  ~TScreen() override;
  // The program-wide cursor (crDefault: each control's own); crHourGlass shows the busy cursor
  // everywhere at once.
  TCursor Cursor() const { return FCursor; }
  void SetCursor(TCursor Value);
  // The cursor handle of an id (built-in ids negative, program cursors positive); unknown ids
  // give the arrow.
  HCURSOR Cursors(TCursor Index);
  void SetCursors(TCursor Index, HCURSOR Handle);

  TCustomForm* ActiveForm() const { return FActiveForm; }
  TWinControl* ActiveControl() const { return FActiveControl; }
  int FormCount() const { return int(FForms.size()); }
  TCustomForm* Forms(int Index) const;
  int Width() const;
  int Height() const;
  TRect WorkAreaRect() const;
  int WorkAreaWidth() const { TRect r = WorkAreaRect(); return r.right - r.left; }
  int WorkAreaHeight() const { TRect r = WorkAreaRect(); return r.bottom - r.top; }
  // The monitors in the window system's order; the objects live until the layout changes.
  int MonitorCount() const;
  TMonitor* Monitors(int Index);
  // The first monitor flagged primary; null when none is.
  TMonitor* PrimaryMonitor();
  // The monitor at a point or of a window, the nearest one when outside every monitor.
  TMonitor* MonitorFromPoint(const TPoint& Point);
  TMonitor* MonitorFromWindow(HWND Window);
  TRect DesktopRect() const;
  int PixelsPerInch() const { return 96; }
  // The installed font families, sorted.
  const std::vector<String>& Fonts();
  // The font of menu bars and popup menus: the desktop's menu font until the program assigns
  // another.
  TFont* MenuFont();
  void SetMenuFont(TFont* Value) { MenuFont()->Assign(Value); }
  // The font of hint windows: the desktop's status font in the info-text colour until the
  // program assigns another.
  TFont* HintFont();
  void SetHintFont(TFont* Value) { HintFont()->Assign(Value); }

  TNotifyEvent OnActiveControlChange;
  TNotifyEvent OnActiveFormChange;

  // Kept by the forms.
  void AddForm(TCustomForm* Form);
  void RemoveForm(TCustomForm* Form);
  void SetActiveForm(TCustomForm* Form);
  void SetActiveControl(TWinControl* Control);

private:
  TCursor FCursor = crDefault;
  std::vector<std::pair<TCursor, HCURSOR>> FCursors;
  std::vector<TCustomForm*> FForms;
  TCustomForm* FActiveForm = nullptr;
  TWinControl* FActiveControl = nullptr;
  std::vector<String> FFonts;
  std::vector<std::unique_ptr<TMonitor>> FMonitors;
  void UpdateMonitors();
  TMonitor* MonitorOfHandle(HMONITOR Handle);
  std::unique_ptr<TFont> FMenuFont;
  std::unique_ptr<TFont> FHintFont;
};

TScreen& Screen();

// Registers the class library's component classes with the class registry, so that form
// resources can name them (the application's constructor calls it; calling again is harmless).
void RegisterVclClasses();

// The form the control sits on (null for a control not on a form).
TCustomForm* GetParentForm(TControl* Control);
// Disables every visible enabled top-level window but Except; returns them for EnableTaskWindows.
std::vector<HWND> DisableTaskWindows(HWND Except);
void EnableTaskWindows(const std::vector<HWND>& Windows);
