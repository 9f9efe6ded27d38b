#pragma once
// The splitter: a thin control aligned to one side of its parent that resizes its neighbour
// (Control) when dragged, with an optional hot zone that collapses the neighbour (closes) and
// restores it (opens). While dragging, an inverted half-tone line shows the new edge on the
// screen and the size is applied on release; with ResizeUpdate the neighbour follows live.
//
// The hot zone is drawn by a hot-zone style, a persistent object chosen by class name
// (HotZoneClassName) from a registry: "MediaPlayer8", "MediaPlayer9", "XPTaskBar" and
// "Simple". Styles are stateless painters apart from their settings and the last rectangle.

#include <memory>

#include "platform/vcl/ExtCtrls.h"  // TSplitterCanResizeEvent
#include "ui/foundation/cxControls.h"

class TcxCustomSplitter;
class TcxHotZoneStyle;
class TcxRegisteredClasses;

using TcxNaturalNumber = int;  // 1..2147483647
using TcxPositionAfterOpen = int;  // 2..2147483647

enum TcxSplitterAlign { salBottom, salLeft, salRight, salTop };
BX_ENUM_NAMES(TcxSplitterAlign, "salBottom", "salLeft", "salRight", "salTop")
enum TcxSplitterDirection { cxsdRight, cxsdLeft, cxsdDown, cxsdUp };
enum TcxSplitterState { ssOpened, ssClosed };
enum TcxSplitterDragMode { sdmNone, sdmResizing, sdmHotZonePressed };
enum TcxHotZoneDotsKind { hzdkA, hzdkB };

using TBeforeOpenHotZoneEvent = Event<void(TObject* Sender, int& NewSize, bool& AllowOpen)>;
using TBeforeCloseHotZoneEvent = Event<void(TObject* Sender, bool& AllowClose)>;

// ---- Splitter ----------------------------------------------------------------------------------------

class TcxCustomSplitter : public TcxControl {
  BX_CLASS(TcxCustomSplitter, TcxControl)
public:
  static void PublishProperties(TPublisher<TcxCustomSplitter>& P);
  explicit TcxCustomSplitter(TComponent* AOwner);
  ~TcxCustomSplitter() override;

  TcxSplitterAlign AlignSplitter() const { return FAlignSplitter; }
  void SetAlignSplitter(TcxSplitterAlign Value);
  bool AllowHotZoneDrag() const { return FAllowHotZoneDrag; }
  void SetAllowHotZoneDrag(bool Value);
  bool AutoPosition() const { return FAutoPosition; }
  void SetAutoPosition(bool Value) { FAutoPosition = Value; }
  TcxNaturalNumber DragThreshold() const { return FDragThreshold; }
  void SetDragThreshold(TcxNaturalNumber Value) { FDragThreshold = Value < 1 ? 1 : Value; }
  bool NativeBackground() const { return FNativeBackground; }
  void SetNativeBackground(bool Value);
  TcxPositionAfterOpen PositionAfterOpen() const { return FPositionAfterOpen; }
  void SetPositionAfterOpen(TcxPositionAfterOpen Value) { FPositionAfterOpen = Value < 2 ? 2 : Value; }
  bool AutoSnap() const { return FAutoSnap; }
  void SetAutoSnap(bool Value) { FAutoSnap = Value; }
  bool InvertDirection() const { return FInvertDirection; }
  void SetInvertDirection(bool Value);
  TcxNaturalNumber MinSize() const { return FMinSize; }
  void SetMinSize(TcxNaturalNumber Value) { FMinSize = Value < 1 ? 1 : Value; }
  bool ResizeUpdate() const { return FResizeUpdate; }
  void SetResizeUpdate(bool Value) { FResizeUpdate = Value; }
  bool ResizeIgnoreSnap() const { return FResizeIgnoreSnap; }
  void SetResizeIgnoreSnap(bool Value) { FResizeIgnoreSnap = Value; }
  TControl* Control() const { return FControl; }
  void SetControl(TControl* Value);
  String HotZoneClassName() const;
  void SetHotZoneClassName(const String& Value);
  TcxHotZoneStyle* HotZone() const { return FHotZone.get(); }
  // Copies the given style (its class and settings); null removes the hot zone.
  void SetHotZone(TcxHotZoneStyle* Value);
  TClass HotZoneStyleClass() const { return FHotZoneStyleClass; }
  void SetHotZoneStyleClass(TClass Value);

  TcxSplitterState State() const { return FState; }
  TcxSplitterDragMode DragMode() const { return FDragMode; }
  bool IsHot() const { return FHot; }
  bool IsLineShown() const { return FLineShown; }
  // The saved size of the neighbour that an open restores (AutoPosition).
  int SavedSize() const { return FSavedSize; }

  void OpenSplitter();
  void CloseSplitter();
  TControl* FindControl();

  TSplitterCanResizeEvent OnCanResize;
  TNotifyEvent OnMoved;
  TBeforeOpenHotZoneEvent OnBeforeOpen;
  TNotifyEvent OnAfterOpen;
  TBeforeCloseHotZoneEvent OnBeforeClose;
  TNotifyEvent OnAfterClose;
  // Kept for form resources; no effect.
  TNotifyEvent HotZoneEvents;

  void Dispatch(TMessage& Message) override;
  void Notification(TComponent* AComponent, TOperation Operation) override;
  void Loaded() override;
  bool MayFocusOnClick() override { return false; }

  // Virtual operations of the splitter.
  virtual bool DoCanResize(int& NewSize);
  virtual bool AcceptSize(int& NewSize);
  virtual void DrawSizingLine(bool AWhole, int ADelta, bool AForward);
  virtual void HotZoneStyleChanged();
  virtual void DrawHotZone(TcxCanvas& ACanvas, const TRect& AClipRect);
  virtual void ReleaseSizing();
  virtual int GetMinThickness();
  virtual int GetMaxThickness();
  virtual void CreateHotZone();
  virtual void DestroyHotZone();
  virtual bool DoBeforeOpen(int& NewSize);
  virtual void DoAfterOpen();
  virtual bool DoBeforeClose();
  virtual void DoAfterClose();
  virtual void DoMoved();
  virtual TcxSplitterDirection GetArrowDirection();
  virtual void FinishSizing(int X, int Y);
  virtual void UpdateHotState(int X, int Y);

protected:
  void Paint() override;
  void MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y) override;
  void MouseMove(TShiftState Shift, int X, int Y) override;
  void MouseUp(TMouseButton Button, TShiftState Shift, int X, int Y) override;
  TCursor GetCursorAt(int X, int Y) override;

  bool IsPointInHotZone(int X, int Y);
  void BeginSizing(int X, int Y);
  // Ends a drag where it started: the line goes, the neighbour keeps (or gets back) the size
  // it had when the drag began.
  void CancelSizing();
  void HookedKeyDown(TObject* Sender, uint16_t& Key, TShiftState Shift);
  void UpdateThicknessConstraints();
  int GetEffectiveMinSize();
  int GetMaxControlSize();
  int ControlSize() const;
  void SaveControlSize();
  void CalcSplitSize(int X, int Y, int& ANewSize, int& ADelta, bool AClamp);
  void UpdateSize(int X, int Y);
  // Applies the pending size; false when the splitter went away meanwhile.
  bool ApplySize();
  bool IsVerticalAlign() const { return FAlignSplitter == salLeft || FAlignSplitter == salRight; }

private:
  void UnhookKeyDown();
  TcxSplitterAlign FAlignSplitter = salLeft;
  bool FAllowHotZoneDrag = true, FAutoPosition = true, FNativeBackground = true, FAutoSnap = false,
       FInvertDirection = false, FResizeUpdate = false, FResizeIgnoreSnap = false;
  TcxNaturalNumber FDragThreshold = 3, FMinSize = 30;
  TcxPositionAfterOpen FPositionAfterOpen = 30;
  TControl* FControl = nullptr;
  std::unique_ptr<TcxHotZoneStyle> FHotZone;
  TClass FHotZoneStyleClass = nullptr;

  TcxSplitterState FState = ssOpened;
  TcxSplitterDragMode FDragMode = sdmNone;
  int FNewSize = 30, FLastPatchSize = -1, FSavedSize = 30, FSplitterOffset = 0, FMaxSize = 0;
  int FSizeAtPress = 0;
  TPoint FPressPoint{}, FHotZonePressPoint{-1, -1};
  bool FPressed = false, FHot = false, FLineShown = false;
  int FApplying = 0;
  bool FReleasingButton = false;
  HDC FScreenDC = nullptr;
  HGDIOBJ FPrevBrush = nullptr;
  HBRUSH FPatternBrush = nullptr;
  TWinControl* FHookedControl = nullptr;
  TKeyEvent FSavedKeyDown;
  bool FSavedShowHint = false, FSavedParentShowHint = true;
  std::unique_ptr<TBitmap> FBitmap;
  std::unique_ptr<TcxCanvas> FBitmapCanvas;
};

// ---- Hot-zone styles ------------------------------------------------------------------------------

class TcxHotZoneStyle : public TPersistent {
  BX_CLASS(TcxHotZoneStyle, TPersistent)
public:
  using TOwnerType = TcxCustomSplitter;
  static void PublishProperties(TPublisher<TcxHotZoneStyle>& P);
  explicit TcxHotZoneStyle(TcxCustomSplitter* AOwner);
  ~TcxHotZoneStyle() override;
  void Assign(TPersistent* Source) override;

  TcxCustomSplitter* Owner() const { return FOwner; }
  TcxNaturalNumber SizePercent() const { return FSizePercent; }
  void SetSizePercent(TcxNaturalNumber Value);
  bool Visible() const { return FVisible; }
  void SetVisible(bool Value);
  // The rectangle of the last calculation.
  const TRect& HotZoneRect() const { return FHotZoneRect; }

  virtual void Changed();
  virtual TcxSplitterDirection GetDirection();
  // The hot zone for a client rectangle whose origin is the splitter's corner (stored).
  virtual TRect CalculateHotZoneRect(const TRect& ABounds);
  virtual int GetMinSize() { return 8; }
  virtual int GetMaxSize() { return 8; }
  virtual void DrawHotZone(TcxCanvas& ACanvas, const TRect& ARect, bool AHighlighted, bool AClicked,
                           TRect& AHotZoneRect) {}
  virtual void DrawBackground(TcxCanvas& ACanvas, const TRect& AHotZoneRect, bool AHighlighted, bool AClicked) {}

protected:
  // The splitter's background colour (clBtnFace without an owner).
  TColor SplitterColor() const;
  // Brush colour, background and the style's own parts: the frame every style draws through.
  void DrawFrame(TcxCanvas& ACanvas, const TRect& ARect, bool AHighlighted, bool AClicked, TRect& AHotZoneRect);
  virtual void DrawParts(TcxCanvas& ACanvas, const TRect& AHotZoneRect, bool AHighlighted, bool AClicked) {}
  virtual void CalculateParts(const TRect& AHotZoneRect) {}
  void ApplyColor(TColor& AField, TColor Value);

private:
  TcxCustomSplitter* FOwner;
  TcxNaturalNumber FSizePercent = 30;
  bool FVisible = true;
  TRect FHotZoneRect{};
};

class TcxMediaPlayer9Style : public TcxHotZoneStyle {
  BX_CLASS(TcxMediaPlayer9Style, TcxHotZoneStyle)
public:
  static void PublishProperties(TPublisher<TcxMediaPlayer9Style>& P);
  explicit TcxMediaPlayer9Style(TcxCustomSplitter* AOwner);
  void Assign(TPersistent* Source) override;
  void DrawHotZone(TcxCanvas& ACanvas, const TRect& ARect, bool AHighlighted, bool AClicked,
                   TRect& AHotZoneRect) override;
  void DrawBackground(TcxCanvas& ACanvas, const TRect& AHotZoneRect, bool AHighlighted, bool AClicked) override;

  TColor ArrowColor() const { return FArrowColor; }
  void SetArrowColor(TColor Value) { ApplyColor(FArrowColor, Value); }
  TColor ArrowHighlightColor() const { return FArrowHighlightColor; }
  void SetArrowHighlightColor(TColor Value) { ApplyColor(FArrowHighlightColor, Value); }
  TColor LightColor() const { return FLightColor; }
  void SetLightColor(TColor Value) { ApplyColor(FLightColor, Value); }
  TColor BorderColor() const { return FBorderColor; }
  void SetBorderColor(TColor Value) { ApplyColor(FBorderColor, Value); }
  TColor ShadowStartColor() const { return FShadowStartColor; }
  void SetShadowStartColor(TColor Value) { ApplyColor(FShadowStartColor, Value); }
  TColor ShadowHighlightStartColor() const { return FShadowHighlightStartColor; }
  void SetShadowHighlightStartColor(TColor Value) { ApplyColor(FShadowHighlightStartColor, Value); }
  const TRect& ArrowRect() const { return FArrowRect; }

protected:
  void CalculateParts(const TRect& H) override;
  void DrawParts(TcxCanvas& ACanvas, const TRect& H, bool AHighlighted, bool AClicked) override;

private:
  TColor FArrowColor = clWindowText, FArrowHighlightColor = clBlue, FLightColor = clWindow,
         FBorderColor = clBtnShadow, FShadowStartColor, FShadowHighlightStartColor;
  TRect FArrowRect{};
};

class TcxMediaPlayer8Style : public TcxHotZoneStyle {
  BX_CLASS(TcxMediaPlayer8Style, TcxHotZoneStyle)
public:
  static void PublishProperties(TPublisher<TcxMediaPlayer8Style>& P);
  explicit TcxMediaPlayer8Style(TcxCustomSplitter* AOwner);
  void Assign(TPersistent* Source) override;
  void DrawHotZone(TcxCanvas& ACanvas, const TRect& ARect, bool AHighlighted, bool AClicked,
                   TRect& AHotZoneRect) override;
  void DrawBackground(TcxCanvas& ACanvas, const TRect& AHotZoneRect, bool AHighlighted, bool AClicked) override;

  TColor ArrowColor() const { return FArrowColor; }
  void SetArrowColor(TColor Value) { ApplyColor(FArrowColor, Value); }
  TColor ArrowHighlightColor() const { return FArrowHighlightColor; }
  void SetArrowHighlightColor(TColor Value) { ApplyColor(FArrowHighlightColor, Value); }
  TColor LightColor() const { return FLightColor; }
  void SetLightColor(TColor Value) { ApplyColor(FLightColor, Value); }
  TColor ShadowColor() const { return FShadowColor; }
  void SetShadowColor(TColor Value) { ApplyColor(FShadowColor, Value); }
  const TRect& StartDotsRect() const { return FStartDotsRect; }
  const TRect& ArrowRect() const { return FArrowRect; }
  const TRect& EndDotsRect() const { return FEndDotsRect; }

protected:
  void CalculateParts(const TRect& H) override;
  void DrawParts(TcxCanvas& ACanvas, const TRect& H, bool AHighlighted, bool AClicked) override;
  void DrawArrowButton(TcxCanvas& ACanvas, bool AHighlighted, bool AClicked);

private:
  TColor FArrowColor = clWindowText, FArrowHighlightColor = clWindow, FLightColor = clWindow,
         FShadowColor = clBtnShadow;
  TRect FStartDotsRect{}, FArrowRect{}, FEndDotsRect{};
};

class TcxXPTaskBarStyle : public TcxHotZoneStyle {
  BX_CLASS(TcxXPTaskBarStyle, TcxHotZoneStyle)
public:
  static void PublishProperties(TPublisher<TcxXPTaskBarStyle>& P);
  explicit TcxXPTaskBarStyle(TcxCustomSplitter* AOwner);
  void Assign(TPersistent* Source) override;
  void DrawHotZone(TcxCanvas& ACanvas, const TRect& ARect, bool AHighlighted, bool AClicked,
                   TRect& AHotZoneRect) override;
  void DrawBackground(TcxCanvas& ACanvas, const TRect& AHotZoneRect, bool AHighlighted, bool AClicked) override;

  TColor LightColor() const { return FLightColor; }
  void SetLightColor(TColor Value) { ApplyColor(FLightColor, Value); }
  TColor ShadowColor() const { return FShadowColor; }
  void SetShadowColor(TColor Value) { ApplyColor(FShadowColor, Value); }
  const TRect& FirstDotsRect() const { return FFirstDotsRect; }
  const TRect& SecondDotsRect() const { return FSecondDotsRect; }

protected:
  void CalculateParts(const TRect& H) override;
  void DrawParts(TcxCanvas& ACanvas, const TRect& H, bool AHighlighted, bool AClicked) override;

private:
  TColor FLightColor = clWindow, FShadowColor = clBtnShadow;
  TRect FFirstDotsRect{}, FSecondDotsRect{};
};

class TcxSimpleStyle : public TcxHotZoneStyle {
  BX_CLASS(TcxSimpleStyle, TcxHotZoneStyle)
public:
  static void PublishProperties(TPublisher<TcxSimpleStyle>& P);
  explicit TcxSimpleStyle(TcxCustomSplitter* AOwner);
  void Assign(TPersistent* Source) override;
  void DrawHotZone(TcxCanvas& ACanvas, const TRect& ARect, bool AHighlighted, bool AClicked,
                   TRect& AHotZoneRect) override;
  void DrawBackground(TcxCanvas& ACanvas, const TRect& AHotZoneRect, bool AHighlighted, bool AClicked) override;

  TColor ArrowColor() const { return FArrowColor; }
  void SetArrowColor(TColor Value) { ApplyColor(FArrowColor, Value); }
  TColor ArrowHighlightColor() const { return FArrowHighlightColor; }
  void SetArrowHighlightColor(TColor Value) { ApplyColor(FArrowHighlightColor, Value); }
  TColor LightColor() const { return FLightColor; }
  void SetLightColor(TColor Value) { ApplyColor(FLightColor, Value); }
  TColor ShadowColor() const { return FShadowColor; }
  void SetShadowColor(TColor Value) { ApplyColor(FShadowColor, Value); }
  TColor DotsColor() const { return FDotsColor; }
  void SetDotsColor(TColor Value) { ApplyColor(FDotsColor, Value); }
  TColor DotsShadowColor() const { return FDotsShadowColor; }
  void SetDotsShadowColor(TColor Value) { ApplyColor(FDotsShadowColor, Value); }
  const TRect& LTArrowRect() const { return FLTArrowRect; }
  const TRect& RBArrowRect() const { return FRBArrowRect; }

protected:
  void CalculateParts(const TRect& H) override;
  void DrawParts(TcxCanvas& ACanvas, const TRect& H, bool AHighlighted, bool AClicked) override;

private:
  TColor FArrowColor = clWindowText, FArrowHighlightColor = clWindow, FLightColor = clWindow,
         FShadowColor = clBtnShadow, FDotsColor = clHighlight, FDotsShadowColor = clWindow;
  TRect FLTArrowRect{}, FRBArrowRect{};
};

// The chevron of a hot zone: ArrowHighlightColor when hot and not pressed, else ArrowColor.
void DrawHotZoneArrow(TcxCanvas& ACanvas, const TRect& R, bool AHighlighted, bool AClicked, TColor AArrowColor,
                      TColor AArrowHighlightColor, TcxSplitterDirection ADirection);
// Grip dots along R at pitch AStep + 2, from its start or from its end.
void DrawHotZoneDots(TcxCanvas& ACanvas, const TRect& R, TcxHotZoneDotsKind AKind, bool AFromStart,
                     TColor ALightColor, TColor AShadowColor, TcxSplitterDirection ADirection, int AStep, int AOffset);

// The registry of hot-zone style classes, made with the four styles registered on first use.
TcxRegisteredClasses* GetHotZoneStyleRegistry();

class TcxSplitter : public TcxCustomSplitter {
  BX_CLASS(TcxSplitter, TcxCustomSplitter)
public:
  explicit TcxSplitter(TComponent* AOwner) : TcxCustomSplitter(AOwner) {}
};

// Unregisters the four styles and frees the registry (it is made again on next use).
void cxFinalizeSplitter();
