#pragma once
// The control classes of the class library.
//
// TControl is anything placed on a parent: bounds, alignment and anchors, visibility and
// enabled state, colour and font (taken from the parent while ParentColor / ParentFont hold),
// caption, hint, cursor, popup menu, drag settings, mouse and key events. Every message a
// control gets goes through WindowProc (WndProc by default) and then Dispatch, which calls the
// handler method of the message or DefaultHandler. A descendant handles a message by
// overriding Dispatch (calling the base Dispatch for the rest), or by overriding one of the
// virtual handler methods below.
//
// TWinControl owns a window of the window system, created on demand (HandleNeeded) through
// CreateParams / CreateWnd and destroyed by DestroyWnd; RecreateWnd builds it again after a
// change of its creation parameters. Its window procedure hands every message to the control.
// It holds child controls, lays them out (Align, Anchors), keeps the tab order and the focus,
// runs the dialog keys (Tab, arrows, Enter, Esc through WM_GETDLGCODE and CM_DIALOGKEY), and
// reflects the notifications of child windows back to them as CN_ messages.
//
// TGraphicControl has no window: it paints on its parent's window (Paint with Canvas) and gets
// its mouse messages from the parent. TCustomControl is a windowed control with a canvas and
// Paint.
//
// The drag manager (BeginDrag, DragOver, DragDrop, EndDrag, Esc cancels) and the mouse-enter /
// mouse-leave tracking (CM_MOUSEENTER / CM_MOUSELEAVE, once each) live here as well.

#include <cstdint>
#include <memory>
#include <vector>

#include "platform/classes/Classes.h"
#include "platform/vcl/ActnList.h"
#include "platform/vcl/ControlsMessages.h"
#include "platform/vcl/Graphics.h"
#include "platform/vcl/ImgList.h"
#include "platform/vcl/Menus.h"
#include "platform/win/Windows.h"

class TControl;
class TWinControl;
class TCustomForm;
class TPopupMenu;
class TDragObject;
class TBasicAction;
class TControlActionLink;

enum TAlign { alNone, alTop, alBottom, alLeft, alRight, alClient, alCustom };
BX_ENUM_NAMES(TAlign, "alNone", "alTop", "alBottom", "alLeft", "alRight", "alClient", "alCustom")
enum TAnchorKind { akLeft, akTop, akRight, akBottom };
BX_ENUM_NAMES(TAnchorKind, "akLeft", "akTop", "akRight", "akBottom")
using TAnchors = TSet<TAnchorKind>;
enum TMouseButton { mbLeft, mbRight, mbMiddle };

enum TControlStyleItem {
  csAcceptsControls, csCaptureMouse, csDesignInteractive, csClickEvents, csFramed, csSetCaption,
  csOpaque, csDoubleClicks, csFixedWidth, csFixedHeight, csNoDesignVisible, csReplicatable,
  csNoStdEvents, csDisplayDragImage, csReflector, csActionClient, csMenuEvents, csNeedsBorderPaint,
  csParentBackground
};
using TControlStyle = TSet<TControlStyleItem>;
enum TControlStateItem {
  csLButtonDown, csClicked, csPalette, csReadingState, csAlignmentNeeded, csFocusing, csCreating,
  csPaintCopy, csCustomPaint, csDestroyingHandle, csDocking
};
using TControlState = TSet<TControlStateItem>;

enum TDragMode { dmManual, dmAutomatic };
BX_ENUM_NAMES(TDragMode, "dmManual", "dmAutomatic")
// What a window asks of the input method when it receives the focus (stored and copied; no
// input method acts on it).
enum TImeMode { imDisable, imClose, imOpen, imDontCare, imSAlpha, imAlpha, imHira, imSKata, imKata, imChinese,
                imSHanguel, imHanguel };
BX_ENUM_NAMES(TImeMode, "imDisable", "imClose", "imOpen", "imDontCare", "imSAlpha", "imAlpha", "imHira", "imSKata",
              "imKata", "imChinese", "imSHanguel", "imHanguel")
// The name of an input method (empty: the system's).
using TImeName = String;
enum TDragKind { dkDrag, dkDock };
BX_ENUM_NAMES(TDragKind, "dkDrag", "dkDock")
enum TDragState { dsDragEnter, dsDragLeave, dsDragMove };
// Reading order and alignment of the control's text: left to right, right to left (reading and
// alignment), right to left without swapping the alignment, right-to-left reading only.
enum TBiDiMode { bdLeftToRight, bdRightToLeft, bdRightToLeftNoAlign, bdRightToLeftReadingOnly };
BX_ENUM_NAMES(TBiDiMode, "bdLeftToRight", "bdRightToLeft", "bdRightToLeftNoAlign", "bdRightToLeftReadingOnly")
// What ChangeScale scales (all of it, unless a form read from a stream says otherwise).
enum TScalingFlag { sfLeft, sfTop, sfWidth, sfHeight, sfFont, sfDesignSize };
using TScalingFlags = TSet<TScalingFlag>;
inline constexpr TScalingFlags cxAllScalingFlags{sfLeft, sfTop, sfWidth, sfHeight, sfFont};

// Cursors: 0 the default, negative the built-in ones, positive the program's own (TScreen).
using TCursor = int;
constexpr TCursor crDefault = 0, crNone = -1, crArrow = -2, crCross = -3, crIBeam = -4,
                  crSizeNESW = -6, crSizeNS = -7, crSizeNWSE = -8, crSizeWE = -9, crUpArrow = -10,
                  crHourGlass = -11, crDrag = -12, crNoDrop = -13, crHSplit = -14, crVSplit = -15,
                  crMultiDrag = -16, crSQLWait = -17, crNo = -18, crAppStart = -19, crHelp = -20,
                  crHandPoint = -21, crSizeAll = -22, crSize = -22;

using TMouseEvent = Event<void(TObject* Sender, TMouseButton Button, TShiftState Shift, int X, int Y)>;
using TMouseMoveEvent = Event<void(TObject* Sender, TShiftState Shift, int X, int Y)>;
using TKeyEvent = Event<void(TObject* Sender, uint16_t& Key, TShiftState Shift)>;
using TKeyPressEvent = Event<void(TObject* Sender, uint32_t& Key)>;  // a code point
using TDragOverEvent =
    Event<void(TObject* Sender, TObject* Source, int X, int Y, TDragState State, bool& Accept)>;
using TDragDropEvent = Event<void(TObject* Sender, TObject* Source, int X, int Y)>;
using TStartDragEvent = Event<void(TObject* Sender, TDragObject*& DragObject)>;
using TEndDragEvent = Event<void(TObject* Sender, TObject* Target, int X, int Y)>;
class TDragDockObject;
using TStartDockEvent = Event<void(TObject* Sender, TDragDockObject*& DragObject)>;
using TContextPopupEvent = Event<void(TObject* Sender, TPoint MousePos, bool& Handled)>;
using TMouseWheelEvent =
    Event<void(TObject* Sender, TShiftState Shift, int WheelDelta, TPoint MousePos, bool& Handled)>;
// What a press into a window of an inactive form does: the default (the parent decides, and the
// form is activated when none does), activate the form, activate it and drop the press, leave
// it inactive, or leave it inactive and drop the press. The values after maDefault are the
// answers of WM_MOUSEACTIVATE (MA_ACTIVATE .. MA_NOACTIVATEANDEAT).
enum TMouseActivate { maDefault, maActivate, maActivateAndEat, maNoActivate, maNoActivateAndEat };
BX_ENUM_NAMES(TMouseActivate, "maDefault", "maActivate", "maActivateAndEat", "maNoActivate", "maNoActivateAndEat")
using TMouseActivateEvent = Event<void(TObject* Sender, TMouseButton Button, TShiftState Shift, int X, int Y,
                                       int HitTest, TMouseActivate& MouseActivate)>;
using TCanResizeEvent = Event<void(TObject* Sender, int& NewWidth, int& NewHeight, bool& Resize)>;
using TWndMethod = Event<void(TMessage& Message)>;
// The number of a help topic (0: none).
using THelpContext = int;
// Whether a control's help is found by its keyword or by its topic number.
enum THelpType { htKeyword, htContext };
BX_ENUM_NAMES(THelpType, "htKeyword", "htContext")

// The shift state of key-message data and of the keys now.
TShiftState KeysToShiftState(WPARAM Keys);
TShiftState KeyboardStateToShiftState();

// ---- Size constraints ----------------------------------------------------------------------------
class TSizeConstraints : public TPersistent {
  BX_CLASS(TSizeConstraints, TPersistent)
public:
  static void PublishProperties(TPublisher<TSizeConstraints>& P);
  explicit TSizeConstraints(TControl* Control) : FControl(Control) {}
  int MinWidth() const { return FMinWidth; }
  int MinHeight() const { return FMinHeight; }
  int MaxWidth() const { return FMaxWidth; }  // 0: no limit
  int MaxHeight() const { return FMaxHeight; }
  void SetMinWidth(int Value);
  void SetMinHeight(int Value);
  void SetMaxWidth(int Value);
  void SetMaxHeight(int Value);
  void Assign(TPersistent* Source) override;
  TNotifyEvent OnChange;

private:
  void Change();
  TControl* FControl;
  int FMinWidth = 0, FMinHeight = 0, FMaxWidth = 0, FMaxHeight = 0;
};

// ---- Drag objects ------------------------------------------------------------------------------
// The image list of a drag (the images shown under the cursor while dragging).
class TDragImageList : public TCustomImageList {
  BX_CLASS(TDragImageList, TCustomImageList)
public:
  explicit TDragImageList(TComponent* AOwner) : TCustomImageList(AOwner) {}
  // The image shown while dragging and its point under the cursor.
  void SetDragImage(int Index, int HotSpotX, int HotSpotY) {
    FDragIndex = Index;
    FHotSpot = TPoint{HotSpotX, HotSpotY};
  }
  int DragIndex() const { return FDragIndex; }
  TPoint DragHotspot() const { return FHotSpot; }

private:
  int FDragIndex = 0;
  TPoint FHotSpot{};
};

// What is being dragged. An object handed to the drag manager by OnStartDrag / DoStartDrag
// stays its maker's (it may free itself in Finished) unless AutoFree is set, as the Ex classes
// do; the manager frees the object it makes itself when none is supplied.
class TDragObject : public TObject {
  BX_CLASS(TDragObject, TObject)
public:
  virtual TCursor GetDragCursor(bool Accepted, int X, int Y);
  virtual TDragImageList* GetDragImages() { return nullptr; }
  // Takes the drag image off the screen while something paints under it, and puts it back
  // (nothing unless this object's drag shows an image).
  virtual void HideDragImage();
  virtual void ShowDragImage();
  virtual void Finished(TObject* Target, int X, int Y, bool Accepted) {}
  TObject* DragTarget() const { return FDragTarget; }
  TPoint DragPos() const { return FDragPos; }
  TPoint DragTargetPos() const { return FDragTargetPos; }
  bool Cancelling() const { return FCancelling; }
  bool Dropped() const { return FDropped; }
  // The drag manager frees the object when the drag ends.
  bool AutoFree() const { return FAutoFree; }
  void SetAutoFree(bool Value) { FAutoFree = Value; }

private:
  friend class TDragManager;
  TObject* FDragTarget = nullptr;
  TPoint FDragPos{}, FDragTargetPos{};
  bool FCancelling = false, FDropped = false;

protected:
  bool FAutoFree = false;
};

class TDragObjectEx : public TDragObject {
  BX_CLASS(TDragObjectEx, TDragObject)
public:
  TDragObjectEx() { FAutoFree = true; }
};

// The drag object of a control being dragged: drag-over and drop handlers see the control as
// the source.
class TBaseDragControlObject : public TDragObject {
  BX_CLASS(TBaseDragControlObject, TDragObject)
public:
  explicit TBaseDragControlObject(TControl* AControl) : FControl(AControl) {}
  TControl* Control() const { return FControl; }
  void Finished(TObject* Target, int X, int Y, bool Accepted) override;
  TDragImageList* GetDragImages() override;

private:
  friend class TDragManager;
  TControl* FControl;
};

class TDragControlObject : public TBaseDragControlObject {
  BX_CLASS(TDragControlObject, TBaseDragControlObject)
public:
  using TBaseDragControlObject::TBaseDragControlObject;
  TCursor GetDragCursor(bool Accepted, int X, int Y) override;
};

// The object of a dock drag (DragKind dkDock). Dock sites do not take part yet: the drag runs
// over no target and ends on release, Esc or a lost capture.
class TDragDockObject : public TBaseDragControlObject {
  BX_CLASS(TDragDockObject, TBaseDragControlObject)
public:
  using TBaseDragControlObject::TBaseDragControlObject;
  void Finished(TObject* Target, int X, int Y, bool Accepted) override;
};

class TDragControlObjectEx : public TDragControlObject {
  BX_CLASS(TDragControlObjectEx, TDragControlObject)
public:
  explicit TDragControlObjectEx(TControl* AControl) : TDragControlObject(AControl) { FAutoFree = true; }
};

// A CM_DRAG message's data (lParam points at it).
struct TDragRec {
  TPoint Pos{};
  TDragObject* Source = nullptr;
  TObject* Target = nullptr;
  bool Docking = false;
};

// True while a drag operation runs; the control being dragged (null when none).
bool Dragging();
TControl* DragSourceControl();
// The object of the running drag (null when none).
TDragObject* CurrentDragObject();
// Ends the running drag without a drop (as Esc does). Called from the source's DoStartDrag, it
// refuses the drag before it begins (an AutoFree object handed out is freed).
void CancelDrag();

// ---- TControl -----------------------------------------------------------------------------------
class TControl : public TComponent {
  BX_CLASS(TControl, TComponent)
public:
  static void PublishProperties(TPublisher<TControl>& P);
  explicit TControl(TComponent* AOwner);
  ~TControl() override;

  // Position and size in the parent's client coordinates.
  int Left() const { return FLeft; }
  int Top() const { return FTop; }
  int Width() const { return FWidth; }
  int Height() const { return FHeight; }
  void SetLeft(int Value) { SetBounds(Value, FTop, FWidth, FHeight); }
  void SetTop(int Value) { SetBounds(FLeft, Value, FWidth, FHeight); }
  void SetWidth(int Value) { SetBounds(FLeft, FTop, Value, FHeight); }
  void SetHeight(int Value) { SetBounds(FLeft, FTop, FWidth, Value); }
  // Applies the constraints, moves the window, re-aligns the parent and fires OnResize.
  virtual void SetBounds(int ALeft, int ATop, int AWidth, int AHeight);
  TRect BoundsRect() const { return Rect(FLeft, FTop, FLeft + FWidth, FTop + FHeight); }
  void SetBoundsRect(const TRect& R) { SetBounds(R.left, R.top, R.right - R.left, R.bottom - R.top); }
  virtual TRect ClientRect();
  int ClientWidth() { return ClientRect().right; }
  int ClientHeight() { return ClientRect().bottom; }
  void SetClientWidth(int Value);
  void SetClientHeight(int Value);
  // The screen position of the client area's origin.
  virtual TPoint ClientOrigin();
  TPoint ClientToScreen(const TPoint& P);
  TPoint ScreenToClient(const TPoint& P);
  // From this control's client coordinates to AParent's (the direct parent when null).
  TPoint ClientToParent(const TPoint& P, TWinControl* AParent = nullptr);
  TPoint ParentToClient(const TPoint& P, TWinControl* AParent = nullptr);

  TAlign Align() const { return FAlign; }
  void SetAlign(TAlign Value);
  TAnchors Anchors() const { return FAnchors; }
  void SetAnchors(TAnchors Value);
  TSizeConstraints* Constraints() const { return FConstraints.get(); }

  TWinControl* Parent() const { return FParent; }
  virtual void SetParent(TWinControl* AParent);
  // Controls are streamed with their parent (even before the reader gives them one).
  bool HasParent() const override { return true; }
  TComponent* GetParentComponent() const override;
  void SetParentComponent(TComponent* Value) override;

  bool Visible() const { return FVisible; }
  void SetVisible(bool Value);
  void Show();
  void Hide();
  // Visible and every parent visible (for a windowed control: its window is shown).
  virtual bool Showing();
  bool Enabled() const { return FEnabled; }
  virtual void SetEnabled(bool Value);

  TColor Color() const { return FColor; }
  void SetColor(TColor Value);
  bool ParentColor() const { return FParentColor; }
  void SetParentColor(bool Value);
  TFont* Font() const { return FFont.get(); }
  void SetFont(TFont* Value) { FFont->Assign(Value); }
  bool ParentFont() const { return FParentFont; }
  void SetParentFont(bool Value);

  // Caption and Text are the same string.
  const String& Caption() const { return FText; }
  void SetCaption(const String& Value) { SetText(Value); }
  virtual String GetText() const { return FText; }
  virtual void SetText(const String& Value);
  const String& Hint() const { return FHint; }
  void SetHint(const String& Value) { FHint = Value; }
  // The help topic of the control (0: none; the help lookups then ask the parent).
  THelpContext HelpContext() const { return FHelpContext; }
  // Setting the topic or the keyword (outside reading a form) also chooses how help is found.
  void SetHelpContext(THelpContext Value);
  const String& HelpKeyword() const { return FHelpKeyword; }
  void SetHelpKeyword(const String& Value);
  THelpType HelpType() const { return FHelpType; }
  void SetHelpType(THelpType Value) { FHelpType = Value; }
  bool ShowHint() const { return FShowHint; }
  void SetShowHint(bool Value);
  bool ParentShowHint() const { return FParentShowHint; }
  void SetParentShowHint(bool Value);

  TPopupMenu* PopupMenu() const { return FPopupMenu; }
  void SetPopupMenu(TPopupMenu* Value);
  // The menu a right click shows (PopupMenu here; controls that keep their menu elsewhere say).
  virtual TPopupMenu* GetPopupMenu() const { return FPopupMenu; }
  TCursor Cursor() const { return FCursor; }
  void SetCursor(TCursor Value);

  // The setters are virtual so that a control made of parts can hand the setting on to them.
  TDragMode DragMode() const { return FDragMode; }
  virtual void SetDragMode(TDragMode Value) { FDragMode = Value; }
  TDragKind DragKind() const { return FDragKind; }
  virtual void SetDragKind(TDragKind Value) { FDragKind = Value; }
  TCursor DragCursor() const { return FDragCursor; }
  void SetDragCursor(TCursor Value) { FDragCursor = Value; }
  // Starts dragging this control (DragKind dkDrag) or docking it (dkDock): at once, or once the
  // mouse has moved Threshold pixels (-1: the system's threshold) with the button down.
  void BeginDrag(bool Immediate, int Threshold = -1);
  // The drag a left press starts in automatic drag mode: BeginDrag with the mouse's settings.
  virtual void BeginAutoDrag();
  // Told when a drag of this control ends without a drop (nothing here).
  virtual void DragCanceled() {}
  void EndDrag(bool Drop);
  bool IsDragging() const;
  virtual void DragDrop(TObject* Source, int X, int Y);
  // The images shown while this control is dragged (none here).
  virtual TDragImageList* GetDragImages() { return nullptr; }

  TControlStyle ControlStyle() const { return FControlStyle; }
  void SetControlStyle(TControlStyle Value) { FControlStyle = Value; }
  TControlState ControlState() const { return FControlState; }
  void SetControlState(TControlState Value) { FControlState = Value; }
  // What the next ChangeScale scales; sfFont off leaves the font as it is.
  TScalingFlags ScalingFlags() const { return FScalingFlags; }
  void SetScalingFlags(TScalingFlags Value) { FScalingFlags = Value; }

  TBasicAction* Action() const;
  void SetAction(TBasicAction* Value);
  virtual void InitiateAction();
  // The class of the link SetAction makes (TControlActionLink or a descendant that also
  // copies what the control shows of the action, such as a checked state).
  virtual TClass GetActionLinkClass() const;
  TControlActionLink* ActionLink() const { return FActionLink.get(); }

  // Reading order of the text. Setting BiDiMode clears ParentBiDiMode; with ParentBiDiMode the
  // control follows its parent. Each change reaches the control as CM_BIDIMODECHANGED.
  TBiDiMode BiDiMode() const { return FBiDiMode; }
  void SetBiDiMode(TBiDiMode Value);
  bool ParentBiDiMode() const { return FParentBiDiMode; }
  void SetParentBiDiMode(bool Value);
  // Right-to-left reading: any mode but left to right.
  bool UseRightToLeftReading() const { return FBiDiMode != bdLeftToRight; }
  // Right-to-left alignment: bdRightToLeft only.
  bool UseRightToLeftAlignment() const { return FBiDiMode == bdRightToLeft; }
  // DrawText flags for this control's reading order: with right-to-left alignment DT_RIGHT
  // and DT_LEFT swap (centred text stays), with right-to-left reading DT_RTLREADING is added.
  int DrawTextBiDiModeFlags(int Flags) const;
  int DrawTextBiDiModeFlagsReadingOnly() const;

  // Sends a message straight to the control's WindowProc; returns its result.
  LRESULT Perform(UINT Msg, WPARAM WParam = 0, LPARAM LParam = 0);
  // The message entry (replaceable; WndProc by default).
  TWndMethod WindowProc;
  virtual void WndProc(TMessage& Message);
  // Calls the handler method of the message, else DefaultHandler.
  virtual void Dispatch(TMessage& Message);
  virtual void DefaultHandler(TMessage& Message);

  virtual void Invalidate();
  virtual void Update();
  virtual void Repaint();
  void Refresh() { Repaint(); }
  void BringToFront();
  void SendToBack();
  void SetZOrder(bool TopMost);

  virtual void Click();
  virtual void DblClick();

  // Actions aimed at this control: when the action handles it as a target, it runs (or updates)
  // on it and the answer is true. CM_ACTIONEXECUTE and CM_ACTIONUPDATE (the action in LParam)
  // ask the same and answer 1 when handled.
  virtual bool ExecuteAction(TBasicAction* Action);
  virtual bool UpdateAction(TBasicAction* Action);

  TCustomForm* GetParentForm() const;

  TNotifyEvent OnClick;
  TNotifyEvent OnDblClick;
  TMouseEvent OnMouseDown;
  TMouseEvent OnMouseUp;
  TMouseMoveEvent OnMouseMove;
  TNotifyEvent OnMouseEnter;
  TNotifyEvent OnMouseLeave;
  TMouseWheelEvent OnMouseWheel;
  TNotifyEvent OnResize;
  TCanResizeEvent OnCanResize;
  TDragOverEvent OnDragOver;
  TDragDropEvent OnDragDrop;
  TStartDragEvent OnStartDrag;
  TEndDragEvent OnEndDrag;
  TStartDockEvent OnStartDock;
  TEndDragEvent OnEndDock;
  TContextPopupEvent OnContextPopup;
  // Asked when a press (X, Y in client coordinates) lands on the control while its form is
  // not active; maDefault leaves the answer to the parent.
  TMouseActivateEvent OnMouseActivate;

  void Notification(TComponent* AComponent, TOperation Operation) override;
  void Loaded() override;

  // The client-area top-left of the parent's window for painting (the graphic control's
  // offset in its windowed parent).
  virtual bool IsWindowed() const { return false; }

  // Handlers that descendants may override (each called from Dispatch).
  virtual void CMMouseEnter(TMessage& Message);
  virtual void CMMouseLeave(TMessage& Message);
  virtual void CMEnabledChanged(TMessage& Message);
  virtual void CMVisibleChanged(TMessage& Message);
  virtual void CMColorChanged(TMessage& Message);
  virtual void CMFontChanged(TMessage& Message);
  virtual void CMTextChanged(TMessage& Message);
  virtual void CMParentColorChanged(TMessage& Message);
  virtual void CMParentFontChanged(TMessage& Message);
  virtual void CMParentShowHintChanged(TMessage& Message);
  virtual void CMHitTest(TMessage& Message);
  virtual void CMDrag(TMessage& Message);
  virtual void CMBiDiModeChanged(TMessage& Message);
  virtual void CMParentBiDiModeChanged(TMessage& Message);

protected:
  friend class TWinControl;
  friend class TDragManager;
  friend class TBaseDragControlObject;
  friend class TDragDockObject;
  virtual void Resize();
  virtual bool CanResize(int& NewWidth, int& NewHeight);
  virtual void ConstrainedResize(int& MinWidth, int& MinHeight, int& MaxWidth, int& MaxHeight) {}
  void DoConstraints(int& AWidth, int& AHeight);
  virtual void MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y);
  virtual void MouseUp(TMouseButton Button, TShiftState Shift, int X, int Y);
  virtual void MouseMove(TShiftState Shift, int X, int Y);
  virtual bool DoMouseWheel(TShiftState Shift, int WheelDelta, TPoint MousePos);
  virtual void DoContextPopup(TPoint MousePos, bool& Handled);
  // The answer to a press into the inactive form (OnMouseActivate here).
  virtual TMouseActivate MouseActivate(TMouseButton Button, TShiftState Shift, int X, int Y, int HitTest);
  virtual void DragOver(TObject* Source, int X, int Y, TDragState State, bool& Accept);
  virtual void DoStartDrag(TDragObject*& DragObject);
  // A dock drag of this control begins (OnStartDock here); DragObject may be set to the
  // TDragDockObject to use.
  virtual void DoStartDock(TDragObject*& DragObject);
  // A dock drag of this control ended (OnEndDock here; Target null: docked nowhere).
  virtual void DoEndDock(TObject* Target, int X, int Y);
  virtual void DoEndDrag(TObject* Target, int X, int Y);
  virtual void FontChanged(TObject* Sender);
  virtual void ChangeScale(int M, int D);
  friend class TCustomForm;
  virtual void RequestAlign();
  virtual TColor DefaultColor() const { return clBtnFace; }
  void InvalidateControl(bool IsVisible, bool IsOpaque);
  void SendCancelMode();
  bool MouseCapture() const;
  void SetMouseCapture(bool Value);
  void UpdateAnchorRules();
  virtual void ActionChange(TObject* Sender, bool CheckDefaults);

  // Mouse message handlers.
  void DoMouseDown(TMessage& Message, TMouseButton Button, TShiftState Shift);
  void DoMouseUp(TMessage& Message, TMouseButton Button);

  TWinControl* FParent = nullptr;
  int FLeft = 0, FTop = 0, FWidth = 0, FHeight = 0;
  TAlign FAlign = alNone;
  TAnchors FAnchors{akLeft, akTop};
  TPoint FAnchorParentSize{};  // the parent's client size the anchors refer to
  bool FAnchorMove = false;
  std::unique_ptr<TSizeConstraints> FConstraints;
  bool FVisible = true, FEnabled = true;
  TColor FColor = clBtnFace;
  bool FParentColor = true, FParentFont = true, FShowHint = false, FParentShowHint = true;
  TBiDiMode FBiDiMode = bdLeftToRight;
  bool FParentBiDiMode = true;
  std::unique_ptr<TFont> FFont;
  String FText, FHint;
  THelpContext FHelpContext = 0;
  String FHelpKeyword;
  THelpType FHelpType = htContext;
  TPopupMenu* FPopupMenu = nullptr;
  TCursor FCursor = crDefault, FDragCursor = crDrag;
  TDragMode FDragMode = dmManual;
  TDragKind FDragKind = dkDrag;
  TControlStyle FControlStyle{csCaptureMouse, csClickEvents, csSetCaption, csDoubleClicks};
  TControlState FControlState;
  TScalingFlags FScalingFlags = cxAllScalingFlags;
  std::unique_ptr<TControlActionLink> FActionLink;
  bool FUpdatingParentFont = false;
};

// ---- TControlActionLink ---------------------------------------------------------------------------

// The link of a control with its action: copies caption, enabled state, hint and visibility
// into the control. Controls that show more of the action (a checked state) derive from it and
// name their class in GetActionLinkClass.
class TControlActionLink : public TActionLink {
  BX_CLASS(TControlActionLink, TActionLink)
public:
  using TOwnerType = TControl;
  explicit TControlActionLink(TControl* AClient) : TActionLink(AClient), FClient(AClient) {}
  void SetCaption(const String& Value) override;
  void SetEnabled(bool Value) override;
  void SetHint(const String& Value) override;
  void SetVisible(bool Value) override;
  // True when the action carries a checked state for the client to follow.
  bool IsCheckedLinked() const override;
  TControl* Client() const { return FClient; }

protected:
  TControl* FClient;
};

// ---- TWinControl --------------------------------------------------------------------------------
struct TCreateParams {
  String Caption;
  DWORD Style = 0;
  DWORD ExStyle = 0;
  int X = 0, Y = 0, Width = 0, Height = 0;
  HWND WndParent = nullptr;
  UINT WindowClassStyle = CS_DBLCLKS;
  HCURSOR WindowClassCursor = nullptr;
  String WinClassName;
  // The window class whose procedure the control's default handling calls (CreateSubClass);
  // empty: DefWindowProc.
  String BaseClassName;
};

class TWinControl : public TControl {
  BX_CLASS(TWinControl, TControl)
public:
  static void PublishProperties(TPublisher<TWinControl>& P);
  explicit TWinControl(TComponent* AOwner);
  ~TWinControl() override;

  // The window; created on first use (raises EInvalidOperation "Control '%s' has no parent
  // window" for a child control without a parent).
  HWND Handle();
  bool HandleAllocated() const { return FHandle != nullptr; }
  void HandleNeeded();
  // A top-level control's parent window (for controls parented to a foreign window).
  HWND ParentWindow() const { return FParentWindow; }
  void SetParentWindow(HWND Value) { FParentWindow = Value; }
  void RecreateWnd();
  bool IsWindowed() const override { return true; }

  // Children: graphic controls first, then windowed ones, each in z-order (bottom first).
  int ControlCount() const { return int(FControls.size() + FWinControls.size()); }
  TControl* Controls(int Index) const;
  bool ContainsControl(TControl* Control) const;
  // The visible child (enabled ones only unless AllowDisabled) under the client point.
  TControl* ControlAtPos(const TPoint& Pos, bool AllowDisabled, bool AllowWinControls = false);
  void InsertControl(TControl* AControl);
  void RemoveControl(TControl* AControl);
  // Sends the message to every child control (Perform), stopping at the first non-zero result
  // (returned).
  LRESULT Broadcast(TMessage& Message);
  void NotifyControls(UINT Msg);

  // Tab order among the windowed children of the parent.
  int TabOrder() const;
  void SetTabOrder(int Value);
  bool TabStop() const { return FTabStop; }
  void SetTabStop(bool Value);
  TImeMode ImeMode() const { return FImeMode; }
  void SetImeMode(TImeMode Value) { FImeMode = Value; }
  const TImeName& ImeName() const { return FImeName; }
  void SetImeName(const TImeName& Value) { FImeName = Value; }
  // The windowed children in tab order, depth first (a control may put another in its place).
  virtual void GetTabOrderList(std::vector<TWinControl*>& List);
  TWinControl* FindNextControl(TWinControl* CurControl, bool GoForward, bool CheckTabStop, bool CheckParent);
  void SelectNext(TWinControl* CurControl, bool GoForward, bool CheckTabStop);
  // Makes the first control in tab order (a tab stop if there is one) the parent form's
  // active control.
  void SelectFirst();

  virtual bool CanFocus();
  // The control's window has the focus (a control hosting another window may count that too).
  virtual bool Focused() const;
  virtual void SetFocus();

  // Alignment of the children.
  void DisableAlign();
  void EnableAlign();
  bool AlignDisabled() const { return FAlignLevel > 0; }
  void Realign();
  virtual void AdjustClientRect(TRect& Rect) {}
  virtual void AlignControls(TControl* AControl, TRect& Rect);

  bool DoubleBuffered() const { return FDoubleBuffered; }
  void SetDoubleBuffered(bool Value) { FDoubleBuffered = Value; }
  // The three-dimensional look of the control's frame: taken from the parent while ParentCtl3D
  // holds. A change sends CM_CTL3DCHANGED to the control, which hands CM_PARENTCTL3DCHANGED on
  // to its windowed children.
  bool Ctl3D() const { return FCtl3D; }
  void SetCtl3D(bool Value);
  bool ParentCtl3D() const { return FParentCtl3D; }
  void SetParentCtl3D(bool Value);
  bool ParentBackground() const { return FControlStyle.Contains(csParentBackground); }
  // Whether the control shows its parent's background (csParentBackground); repaints on a change.
  void SetParentBackground(bool Value);

  TRect ClientRect() override;
  TPoint ClientOrigin() override;
  void SetBounds(int ALeft, int ATop, int AWidth, int AHeight) override;
  void Loaded() override;
  // The child controls owned by Root (form streaming).
  void GetChildren(const TGetChildProc& Proc, TComponent* Root) override;
  bool Showing() override;
  void Invalidate() override;
  void Update() override;
  void Repaint() override;
  void PaintTo(HDC DC, int X, int Y);
  // Scales the bounds (and own fonts) of this control and all its children by M / D.
  void ScaleBy(int M, int D);
  void ScaleChildren(int M, int D);
  // Mirrors the children from left to right inside the client area (alLeft and alRight swap);
  // AllLevels also mirrors the children's children. Each control mirrors its own children in
  // FlipOwnChildren, which a control that places its parts itself may leave empty.
  void FlipChildren(bool AllLevels);

  // Every child's Perform of CM_DIALOGKEY or CM_DIALOGCHAR.
  void Dispatch(TMessage& Message) override;
  void DefaultHandler(TMessage& Message) override;
  void WndProc(TMessage& Message) override;
  // Entry of the window procedure: WindowProc with the application's exception handling.
  void MainWndProc(TMessage& Message);

  // Key events (the form's first with KeyPreview); true when the key was swallowed.
  virtual bool DoKeyDown(TMessage& Message);
  virtual bool DoKeyPress(TMessage& Message);
  virtual bool DoKeyUp(TMessage& Message);
  TKeyEvent OnKeyDown;
  TKeyEvent OnKeyUp;
  TKeyPressEvent OnKeyPress;
  TNotifyEvent OnEnter;
  TNotifyEvent OnExit;
  virtual void DoEnter();
  virtual void DoExit();

  // The control of a window made by the class library (null for other windows).
  static TWinControl* FindControl(HWND Handle);
  friend LRESULT BxControlWndProc(HWND, UINT, WPARAM, LPARAM);

  // Handlers that descendants may override.
  virtual void WMPaint(TMessage& Message);
  virtual void WMEraseBkgnd(TMessage& Message);
  virtual void WMGetDlgCode(TMessage& Message);
  virtual void CNKeyDown(TMessage& Message);
  virtual void CNChar(TMessage& Message);
  virtual void CMDialogKey(TMessage& Message);
  virtual void CMDialogChar(TMessage& Message);
  void CMEnabledChanged(TMessage& Message) override;
  void CMVisibleChanged(TMessage& Message) override;
  void CMColorChanged(TMessage& Message) override;
  void CMFontChanged(TMessage& Message) override;
  void CMTextChanged(TMessage& Message) override;
  void CMShowHintChanged(TMessage& Message);
  void CMBiDiModeChanged(TMessage& Message) override;
  virtual void CMCtl3DChanged(TMessage& Message);
  virtual void CMParentCtl3DChanged(TMessage& Message);

protected:
  friend class TControl;
  virtual void FlipOwnChildren();
  virtual void CreateParams(TCreateParams& Params);
  // Makes the control a subclass of an existing window class (a native control): its window
  // gets that class's style, cursor and background, and DefaultHandler calls its procedure.
  void CreateSubClass(TCreateParams& Params, const char* ControlClassName);
  virtual void CreateWnd();
  virtual void CreateWindowHandle(const TCreateParams& Params);
  virtual void CreateHandle();
  virtual void DestroyWnd();
  virtual void DestroyWindowHandle();
  void DestroyHandle();
  // Called when the window exists (children's windows made, state applied).
  virtual void CreateChildHandles();
  virtual void PaintWindow(HDC DC);
  void PaintControls(HDC DC, TControl* First);
  void PaintHandler(TMessage& Message);
  virtual void KeyDown(uint16_t& Key, TShiftState Shift);
  virtual void KeyUp(uint16_t& Key, TShiftState Shift);
  virtual void KeyPress(uint32_t& Key);
  virtual void UpdateBoundsFromWindow();
  virtual void AlignControl(TControl* AControl);
  // Sends CM_SHOWINGCHANGED to the control, after its windowed children, when whether it shows
  // on the screen changed since the last call (not while it is being destroyed). Called when
  // the control's handle is made, its visibility or parent changes, or its form shows or hides.
  void UpdateShowing();
  // A mouse message over a graphic child (or to the captured graphic child) goes to it.
  bool IsControlMouseMsg(TMessage& Message);
  void ReflectMessage(TMessage& Message, HWND Child);
  void WMNCDestroy(TMessage& Message);
  void WMSetFocus(TMessage& Message);
  void WMKillFocus(TMessage& Message);
  void WMSetCursor(TMessage& Message);
  void WMContextMenu(TMessage& Message);
  void WMMouseActivate(TMessage& Message);
  void WMMouseLeave(TMessage& Message);
  void WMWindowPosChanged(TMessage& Message);

  HWND FHandle = nullptr;
  HWND FParentWindow = nullptr;
  WNDPROC FDefWndProc = nullptr;
  std::vector<TControl*> FControls;     // graphic children
  std::vector<TWinControl*> FWinControls;
  std::vector<TWinControl*> FTabList;
  bool FTabStop = false;
  TImeMode FImeMode = imDontCare;
  TImeName FImeName;
  bool FDoubleBuffered = false;
  bool FCtl3D = true, FParentCtl3D = true;
  bool FCreatingHandle = false;
  bool FShowing = false;
  int FAlignLevel = 0;
  int FBoundsUpdating = 0;
  TPoint FLastClientSize{};
};

// ---- Canvases of controls ---------------------------------------------------------------------------
// A canvas that draws on a control outside of painting: it takes a device context of the
// control's window (a graphic control's: its parent's, moved and clipped to the control) when
// first used, and gives it back with FreeHandle, when the window goes, or in the application's
// idle time.
class TControlCanvas : public TCanvas {
  BX_CLASS(TControlCanvas, TCanvas)
public:
  TControlCanvas();
  ~TControlCanvas() override;
  TControl* Control() const { return FControl; }
  void SetControl(TControl* Value);
  void FreeHandle();
  // Gives back the contexts of every control canvas.
  static void FreeDeviceContexts();

protected:
  void CreateHandle() override;

private:
  TControl* FControl = nullptr;
  HDC FDeviceContext = nullptr;
  HWND FWindowHandle = nullptr;
};

// ---- Graphic and custom controls -------------------------------------------------------------------
class TGraphicControl : public TControl {
  BX_CLASS(TGraphicControl, TControl)
public:
  explicit TGraphicControl(TComponent* AOwner);
  ~TGraphicControl() override;
  TCanvas* Canvas() const { return FCanvas.get(); }
  void Dispatch(TMessage& Message) override;

protected:
  virtual void Paint() {}
  std::unique_ptr<TControlCanvas> FCanvas;
};

class TCustomControl : public TWinControl {
  BX_CLASS(TCustomControl, TWinControl)
public:
  explicit TCustomControl(TComponent* AOwner);
  ~TCustomControl() override;
  TCanvas* Canvas() const { return FCanvas.get(); }
  TNotifyEvent OnPaint;

protected:
  virtual void Paint();
  void PaintWindow(HDC DC) override;
  void DestroyWnd() override;
  std::unique_ptr<TControlCanvas> FCanvas;
};

// ---- The mouse -------------------------------------------------------------------------------------
class TMouse {
public:
  TPoint CursorPos() const;
  void SetCursorPos(const TPoint& Value);
  // The control (or window handle) that has the mouse captured.
  HWND Capture() const;
  void SetCapture(HWND Value);
  bool MousePresent() const { return true; }
  bool WheelPresent() const { return true; }
  int WheelScrollLines() const;
  int DragThreshold() const { return FDragThreshold; }
  void SetDragThreshold(int Value) { FDragThreshold = Value; }
  bool DragImmediate() const { return FDragImmediate; }
  void SetDragImmediate(bool Value) { FDragImmediate = Value; }

private:
  int FDragThreshold = 5;
  bool FDragImmediate = true;
};
TMouse& Mouse();

// A hidden message window whose messages go to Method (the window allocator of the class
// library); an exception in Method goes to the application's handler. DeallocateHWnd destroys
// the window.
HWND AllocateHWnd(TWndMethod Method);
void DeallocateHWnd(HWND Wnd);

// The control with the mouse captured (a graphic control captures through its parent's window).
TControl* GetCaptureControl();
void SetCaptureControl(TControl* Control);
// The control under the screen point (windowed or graphic), null when none of ours.
TControl* FindDragTarget(const TPoint& Pos, bool AllowDisabled);
TControl* FindVCLWindow(const TPoint& Pos);
// The control the mouse is over (for CM_MOUSEENTER / CM_MOUSELEAVE); tracking runs from the
// windows' mouse messages.
TControl* MouseControl();
// Tells the tracker the mouse is now over Control (null: over none of ours).
void SetMouseControl(TControl* Control);
