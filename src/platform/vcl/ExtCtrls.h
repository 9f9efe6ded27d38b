#pragma once
// The timer component and the panel.

#include "platform/vcl/Controls.h"

// Fires OnTimer every Interval milliseconds of the window system's clock while Enabled, from
// the message loop.
class TTimer : public TComponent {
  BX_CLASS(TTimer, TComponent)
public:
  static void PublishProperties(TPublisher<TTimer>& P);
  explicit TTimer(TComponent* AOwner);
  ~TTimer() override;
  bool Enabled() const { return FEnabled; }
  void SetEnabled(bool Value);
  unsigned Interval() const { return FInterval; }
  void SetInterval(unsigned Value);
  TNotifyEvent OnTimer;
  void SetOnTimer(TNotifyEvent Value);

protected:
  virtual void Timer();

private:
  void UpdateTimer();
  static LRESULT WndProc(HWND, UINT, WPARAM, LPARAM);
  HWND FWindow = nullptr;
  bool FEnabled = true;
  unsigned FInterval = 1000;
};

enum TPanelBevel { bvNone, bvLowered, bvRaised, bvSpace };
BX_ENUM_NAMES(TPanelBevel, "bvNone", "bvLowered", "bvRaised", "bvSpace")
// TAlignment (the horizontal alignment of a caption or text) comes from the object model.

// A container with an optional bevel and a centred caption.
class TCustomPanel : public TCustomControl {
  BX_CLASS(TCustomPanel, TCustomControl)
public:
  static void PublishProperties(TPublisher<TCustomPanel>& P);
  explicit TCustomPanel(TComponent* AOwner);
  TPanelBevel BevelOuter() const { return FBevelOuter; }
  void SetBevelOuter(TPanelBevel Value);
  TPanelBevel BevelInner() const { return FBevelInner; }
  void SetBevelInner(TPanelBevel Value);
  int BevelWidth() const { return FBevelWidth; }
  void SetBevelWidth(int Value);
  int BorderWidth() const { return FBorderWidth; }
  void SetBorderWidth(int Value);
  TAlignment Alignment() const { return FAlignment; }
  void SetAlignment(TAlignment Value);
  void AdjustClientRect(TRect& Rect) override;

protected:
  void Paint() override;

private:
  TPanelBevel FBevelOuter = bvRaised, FBevelInner = bvNone;
  int FBevelWidth = 1, FBorderWidth = 0;
  TAlignment FAlignment = taCenter;
};

class TPanel : public TCustomPanel {
  BX_CLASS(TPanel, TCustomPanel)
public:
  explicit TPanel(TComponent* AOwner) : TCustomPanel(AOwner) {}
};

// ---- Bevel ----------------------------------------------------------------------------------------
enum TBevelShape { bsBox, bsFrame, bsTopLine, bsBottomLine, bsLeftLine, bsRightLine, bsSpacer };
BX_ENUM_NAMES(TBevelShape, "bsBox", "bsFrame", "bsTopLine", "bsBottomLine", "bsLeftLine", "bsRightLine",
              "bsSpacer")
enum TBevelStyle { bsLowered, bsRaised };
BX_ENUM_NAMES(TBevelStyle, "bsLowered", "bsRaised")

// A sunken or raised box, frame or line (a spacer draws nothing).
class TBevel : public TGraphicControl {
  BX_CLASS(TBevel, TGraphicControl)
public:
  static void PublishProperties(TPublisher<TBevel>& P);
  explicit TBevel(TComponent* AOwner);
  TBevelShape Shape() const { return FShape; }
  void SetShape(TBevelShape Value);
  TBevelStyle Style() const { return FStyle; }
  void SetStyle(TBevelStyle Value);

protected:
  void Paint() override;

private:
  TBevelShape FShape = bsBox;
  TBevelStyle FStyle = bsLowered;
};

// ---- Splitter -------------------------------------------------------------------------------------
enum TResizeStyle { rsNone, rsLine, rsUpdate, rsPattern };
BX_ENUM_NAMES(TResizeStyle, "rsNone", "rsLine", "rsUpdate", "rsPattern")
// The splitter's question before a new size is taken: NewSize may be changed, Accept cleared.
using TSplitterCanResizeEvent = Event<void(TObject* Sender, int& NewSize, bool& Accept)>;

// A bar aligned to one side (alLeft by default) that the user drags to resize the control
// aligned to the same side just before it. The new size keeps at least MinSize for that
// control and for the room left to the others (with AutoSnap a size below MinSize becomes 0).
// rsUpdate resizes while dragging; rsLine and rsPattern show an inverted line and resize when
// the button is released; rsNone resizes on release without a line.
class TSplitter : public TGraphicControl {
  BX_CLASS(TSplitter, TGraphicControl)
public:
  static void PublishProperties(TPublisher<TSplitter>& P);
  explicit TSplitter(TComponent* AOwner);
  ~TSplitter() override;

  int MinSize() const { return FMinSize; }
  void SetMinSize(int Value) { FMinSize = Value < 1 ? 1 : Value; }
  bool AutoSnap() const { return FAutoSnap; }
  void SetAutoSnap(bool Value) { FAutoSnap = Value; }
  bool Beveled() const { return FBeveled; }
  void SetBeveled(bool Value);
  TResizeStyle ResizeStyle() const { return FResizeStyle; }
  void SetResizeStyle(TResizeStyle Value) { FResizeStyle = Value; }
  // The control the splitter resizes (found when a drag starts; null when none).
  TControl* ResizeControl() const { return FControl; }

  // Hides TControl::OnCanResize: the splitter asks about the neighbour's new size.
  TSplitterCanResizeEvent OnCanResize;
  TNotifyEvent OnMoved;
  void Dispatch(TMessage& Message) override;
  void Notification(TComponent* AComponent, TOperation Operation) override;

protected:
  void Paint() override;
  void MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y) override;
  void MouseMove(TShiftState Shift, int X, int Y) override;
  void MouseUp(TMouseButton Button, TShiftState Shift, int X, int Y) override;
  virtual bool DoCanResize(int& NewSize);
  virtual void StopSizing();
  void RequestAlign() override;

private:
  TControl* FindControl();
  void UpdateSize(int ParentX, int ParentY);
  void ApplySize();
  void DrawLine();
  int LinePos() const;
  bool Horizontal() const { return FAlign == alLeft || FAlign == alRight; }
  TControl* FControl = nullptr;
  int FMinSize = 30, FMaxSize = 0;
  bool FAutoSnap = true, FBeveled = false;
  TResizeStyle FResizeStyle = rsPattern;
  bool FSizing = false, FLineVisible = false;
  TPoint FDownPos{};
  int FStartSize = 0, FNewSize = 0, FOldSize = 0, FLinePos = 0;
};
