#pragma once
// The editor container and what lives around it.
//
// TcxContainerStyle: the ten values of a container's look (border colour and style, colour,
// edges, font, hot tracking, shadow, text colour and style, transparent border), each assigned
// here or resolved through the style controller chain and the defaults of the view state.
// TcxStyleController holds four such styles for many containers at once.
//
// TcxContainerViewInfo: the computed appearance of one container or container popup, painted by
// itself; and the free routines the containers, editors and other controls share (border widths,
// rectangles around rectangles, window regions, window ownership that knows about open popups,
// the platform's scroll-bar information, disabling the process's windows).
//
// TcxContainer: the base of every editor and list control. It hosts at most one native inner
// control, draws border, background and shadow from the style of its view state, keeps that
// state from focus, enabling and the mouse, hands focus and keys to the inner control, and
// mirrors the inner control's native scroll bars onto painted ones. A refresh recalculates the
// view info and repaints only the ring around the inner control.
//
// TcxCustomPopupWindow: the drop-down window a control opens next to itself, with its own style
// and view info; it takes the focus (optionally with a modal loop) or never does. Open popups are
// listed process-wide; three thread hooks close them on clicks elsewhere, when the owner goes
// away or hides, and when the application loses the user. The hooks cost nothing while no popup
// is open.
//
// TcxCustomInnerListBox: the native list box inside a container: it hands its input to the
// container first, draws its items, searches incrementally by code points, and mirrors its own
// scroll bars onto painted ones placed over them.

#include <memory>
#include <vector>

#include "ui/foundation/cxControls.h"

class TcxContainer;
class TcxStyleController;
class TcxCustomPopupWindow;

// ---- Container style ---------------------------------------------------------------------------------

// Value indexes; descendants (the edit style) continue from cxContainerStyleValueCount.
using TcxContainerStyleValue = int;
using TcxContainerStyleValues = TSet<int>;
constexpr int csvBorderColor = 0, csvBorderStyle = 1, csvColor = 2, csvEdges = 3, csvFont = 4, csvHotTrack = 5,
              csvShadow = 6, csvTextColor = 7, csvTextStyle = 8, csvTransparentBorder = 9;
constexpr int cxContainerStyleValueCount = 10;

enum TcxContainerBorderStyle { cbsNone, cbsSingle, cbsThick, cbsFlat, cbs3D, cbsUltraFlat, cbsOffice11 };
BX_ENUM_NAMES(TcxContainerBorderStyle, "cbsNone", "cbsSingle", "cbsThick", "cbsFlat", "cbs3D", "cbsUltraFlat",
              "cbsOffice11")

// View states of a container's styles.
enum TcxContainerStateStyle { csNormalStyle = 0, csFocusedStyle = 1, csDisabledStyle = 2, csHotStyle = 3 };

class TcxContainerStyle;
// Makes a style of a class: (owner, direct access, parent style, state).
using TcxContainerStyleClass = TcxContainerStyle* (*)(TPersistent* AOwner, bool ADirectAccess,
                                                      TcxContainerStyle* AParentStyle, int AState);
template <class T>
TcxContainerStyle* cxMakeContainerStyle(TPersistent* AOwner, bool ADirectAccess, TcxContainerStyle* AParentStyle,
                                        int AState) {
  return new T(AOwner, ADirectAccess, AParentStyle, AState);
}

class TcxContainerStyle : public TPersistent {
  BX_CLASS(TcxContainerStyle, TPersistent)
public:
  static void PublishProperties(TPublisher<TcxContainerStyle>& P);
  TcxContainerStyle(TPersistent* AOwner, bool ADirectAccess, TcxContainerStyle* AParentStyle = nullptr,
                    int AState = csNormalStyle);
  ~TcxContainerStyle() override;

  TPersistent* GetOwner() const override { return FOwner; }
  TcxContainerStyle* ParentStyle() const { return FParentStyle; }
  // The normal style (this one for the normal style itself).
  TcxContainerStyle* BaseStyle() { return FParentStyle ? FParentStyle : this; }
  int State() const { return FState; }
  bool DirectAccess() const { return FDirectAccess; }
  // The container that owns the style, if any.
  TcxContainer* Container() const;

  TcxContainerStyleValues AssignedValues() const;
  void SetAssignedValues(TcxContainerStyleValues Value);
  TColor BorderColor();
  void SetBorderColor(TColor Value);
  TcxContainerBorderStyle BorderStyle();
  void SetBorderStyle(TcxContainerBorderStyle Value);
  TColor Color();
  void SetColor(TColor Value);
  TcxBorders Edges();
  void SetEdges(TcxBorders Value);
  TFont* Font();
  void SetFont(TFont* Value);
  bool HotTrack();
  void SetHotTrack(bool Value);
  bool Shadow();
  void SetShadow(bool Value);
  TColor TextColor();
  void SetTextColor(TColor Value);
  TFontStyles TextStyle();
  void SetTextStyle(TFontStyles Value);
  bool TransparentBorder();
  void SetTransparentBorder(bool Value);
  TcxLookAndFeel* LookAndFeel();
  void SetLookAndFeel(TcxLookAndFeel* Value);
  // None when the controller is the default one.
  TcxStyleController* StyleController();
  void SetStyleController(TcxStyleController* Value);
  // The controller held, the default one included.
  TcxStyleController* ActiveStyleController() { return BaseStyle()->FStyleController; }

  // The base font with the resolved text colour and style.
  TFont* GetEffectiveFont();
  virtual TColor GetVisibleColor();
  // Whether the value is assigned here or in the controller chain.
  virtual bool IsValueAssigned(TcxContainerStyleValue AValue);
  bool IsFontAssigned() { return IsValueAssigned(csvFont); }

  void BeginUpdate() { ++FUpdateCount; }
  void EndUpdate();
  virtual void Changed();
  virtual void StyleControllerChanged();
  virtual void ControllerRemoved(TcxStyleController* AController);
  virtual void RestoreDefaults();
  virtual bool CanHaveBorder() { return true; }
  virtual int GetStyleValueCount() { return cxContainerStyleValueCount; }
  virtual String GetStyleValueName(TcxContainerStyleValue AValue);
  virtual TcxContainerStyleValues GetBaseOnlyValues();
  virtual TcxStyleController* GetDefaultStyleController();

  void Assign(TPersistent* Source) override;
  void DefineProperties(TFiler* Filer) override;

  Event<void(TObject* Sender)> OnChanged;

protected:
  virtual TColor DefaultBorderColor();
  virtual TcxContainerBorderStyle GetDefaultBorderStyle();
  virtual TColor DefaultColor();
  virtual TcxBorders DefaultEdges() { return cxBordersAll; }
  virtual bool DefaultHotTrack() { return true; }
  virtual bool DefaultShadow() { return false; }
  virtual TColor DefaultTextColor();
  virtual TFontStyles DefaultTextStyle();
  virtual bool DefaultTransparentBorder() { return true; }
  virtual void FontChanged(TObject* Sender);
  // The base font follows the controller chain (or the defaults) while Font is not assigned.
  void RefreshBaseFont();
  bool IsValueStored(TcxContainerStyleValue AValue, const char* AName);
  // The style of the same state in the controller chain that assigns AValue (null when none).
  TcxContainerStyle* AssigningStyle(TcxContainerStyleValue AValue);
  template <class T>
  void WriteValue(TcxContainerStyleValue AValue, T TcxContainerStyle::*AField, T Value);

  TPersistent* FOwner;
  TcxContainerStyle* FParentStyle;
  int FState;
  bool FDirectAccess;
  TColor FBorderColor = clDefault;
  TcxContainerBorderStyle FBorderStyle = cbsNone;
  TColor FColor = clDefault;
  TcxBorders FEdges = cxBordersAll;
  std::unique_ptr<TFont> FFont;  // the base style's (none on state styles)
  TFont* FFontReference = nullptr;  // direct access: the font given
  bool FHotTrack = true, FShadow = false, FTransparentBorder = true;
  TColor FTextColor = clDefault;
  TFontStyles FTextStyle;
  TcxContainerStyleValues FAssignedValues;
  TcxStyleController* FStyleController = nullptr;
  std::unique_ptr<TcxLookAndFeel> FLookAndFeel;
  int FUpdateCount = 0;
  bool FModified = false, FDestroying = false;
  int FFontUpdateLock = 0;
  std::unique_ptr<TFont> FEffectiveFont;

private:
  friend class TcxContainer;
  void LookAndFeelChanged(TcxLookAndFeel* Sender, TcxLookAndFeelValues AChangedValues);
};

// The four styles of one owner, by state.
class TcxContainerStyles : public TObject {
  BX_CLASS(TcxContainerStyles, TObject)
public:
  TcxContainerStyles(TPersistent* AOwner, TcxContainerStyleClass AStyleClass);
  ~TcxContainerStyles() override;
  TcxContainerStyle* Styles(int AState) const { return FStyles[AState].get(); }
  TcxContainerStyle* Style() const { return Styles(csNormalStyle); }
  TcxContainerStyle* StyleFocused() const { return Styles(csFocusedStyle); }
  TcxContainerStyle* StyleDisabled() const { return Styles(csDisabledStyle); }
  TcxContainerStyle* StyleHot() const { return Styles(csHotStyle); }
  void AssignStyle(int AState, TcxContainerStyle* AValue) { Styles(AState)->Assign(AValue); }
  void SetOnChanged(const Event<void(TObject*)>& AEvent);

private:
  std::unique_ptr<TcxContainerStyle> FStyles[4];
};

using TcxContainerStylesClass = TcxContainerStyles* (*)(TPersistent* AOwner, TcxContainerStyleClass AStyleClass);

class TcxStyleController : public TComponent {
  BX_CLASS(TcxStyleController, TComponent)
public:
  static void PublishProperties(TPublisher<TcxStyleController>& P);
  explicit TcxStyleController(TComponent* AOwner);
  ~TcxStyleController() override;

  TcxContainerStyle* Styles(int AState) { return Holder()->Styles(AState); }
  TcxContainerStyle* Style() { return Styles(csNormalStyle); }
  TcxContainerStyle* StyleFocused() { return Styles(csFocusedStyle); }
  TcxContainerStyle* StyleDisabled() { return Styles(csDisabledStyle); }
  TcxContainerStyle* StyleHot() { return Styles(csHotStyle); }
  // The controller of the normal style (writes ignored).
  TcxStyleController* FakeStyleController() { return Style()->StyleController(); }
  int ListenerCount() const { return int(FListeners.size()); }
  bool IsDestroying() const { return FDestroying; }

  virtual void AddStyleListener(TcxContainerStyle* AStyle);
  virtual TcxContainerStyleClass GetStyleClass() { return &cxMakeContainerStyle<TcxContainerStyle>; }
  virtual TcxContainerStylesClass GetStylesClass();
  virtual void RemoveStyleListener(TcxContainerStyle* AStyle);
  // Scales the normal style's font (once), or asks the chain behind it.
  void ScaleFont(int M, int D);
  void Loaded() override;

  TNotifyEvent OnStyleChanged;

protected:
  void StyleChanged(TObject* Sender);

private:
  // The styles, made on first use (their class comes from virtual operations).
  TcxContainerStyles* Holder();
  std::unique_ptr<TcxContainerStyles> FStyles;
  std::vector<TcxContainerStyle*> FListeners;
  bool FDestroying = false;
  bool FScaled = false;
};

// The controller behind every container style without one (made by the editors when they
// start; none until then).
TcxStyleController* GetGlobalStyleController();
void SetGlobalStyleController(TcxStyleController* AController);

// ---- View info ---------------------------------------------------------------------------------------

enum TcxContainerStateItem { csNormal, csActive, csDisabled, csHotTrack };
using TcxContainerState = TSet<TcxContainerStateItem>;
enum TcxContainerHotState { chsNoHotTrack, chsNormal, chsSelected };

class TcxContainerViewInfo : public TObject {
  BX_CLASS(TcxContainerViewInfo, TObject)
public:
  using TOwnerType = TObject;
  explicit TcxContainerViewInfo(TObject* AOwner = nullptr) {}

  TColor BackgroundColor = clWindow;
  TColor BorderColor = clWindowFrame;
  TRect BorderRect{};
  TcxContainerBorderStyle BorderStyle = cbsNone;
  int BorderWidth = 0;
  TRect Bounds{};
  TRect ClientRect{};
  TcxContainerState ContainerState{csNormal};
  TcxBorders Edges = cxBordersAll;
  TcxContainerHotState HotState = chsNoHotTrack;
  bool NativeStyle = false;
  bool Shadow = false;
  int NativePart = 0, NativeState = 0;
  TdxThemedObjectKind ThemedObjectType = tokEdit;

  virtual void DrawBorder(TcxCanvas& ACanvas, const TRect& R);
  virtual TcxContainerBorderStyle GetBorderStyle() const { return BorderStyle; }
  virtual void DrawBackground(TcxCanvas& ACanvas);
  virtual void SetBackgroundColor(TColor Value) { BackgroundColor = Value; }
  // Copies the client rectangle of another container view info.
  virtual void CopyFrom(TcxContainerViewInfo* AViewInfo);
  // What must be repainted against another view info (nothing here).
  virtual std::unique_ptr<TcxRegion> CreateUpdateRegion(TcxContainerViewInfo* AViewInfo);
  virtual void MoveBy(int DX, int DY);
  virtual void PaintOn(TcxCanvas& ACanvas) { DrawBackground(ACanvas); }
};

// ---- Container routines ------------------------------------------------------------------------------

int GetContainerBorderWidth(TcxContainerBorderStyle ABorderStyle);
TRect GrowRectOnEdges(const TRect& R, int AWidth, TcxBorders AEdges);
TRect ShrinkRectOffEdges(const TRect& R, int AWidth, TcxBorders AEdges);
TRect GetControlSizeRect(TControl* AControl);
void FillRectAroundRect(TcxCanvas& ACanvas, const TRect& AOuter, const TRect& AInner, TColor AColor);
void InvalidateAroundRect(HWND AWnd, const TRect& AOuter, const TRect& AInner, bool AErase);
void InvalidateControlRect(TWinControl* AControl, const TRect& R, bool AErase);
// The 3-pixel shadow right of and below R, in the shadow colour; both strips then leave the clip.
void PaintContainerShadow(TcxCanvas& ACanvas, const TRect& R);

// A window region for the rectangle (with the shadow, less the inner rectangle); none for a
// native look.
HRGN MakeContainerRegion(const TRect& R, bool ANative, bool AShadow, const TRect& AInner);
void UpdateContainerWindowRegion(HWND AWnd, const TRect& R, bool ANative, bool AShadow, const TRect& AInner);
struct TcxContainerInnerControlVisibleArea {
  bool EntirelyVisible = true;
  TRect Rect{};
};
void ApplyInnerControlRegion(TWinControl* AControl, const TcxContainerInnerControlVisibleArea& AArea);

bool IsWindowOfControl(TWinControl* AControl, HWND AWnd, bool AIncludeOwned);
bool IsWindowInsideControl(TWinControl* AControl, HWND AWnd);
bool IsWindowInOwnerForm(TControl* AOwnerControl, HWND AWnd);
HWND FindTopLevelWindow(HWND AWnd);
TcxContainer* GetContainerOfControl(TWinControl* AControl);
bool IsWindowShown(TWinControl* AControl);
TShiftState GetKeyboardShiftState();
TPoint GetCursorScreenPos();
// Left 1, right 2, middle 3.
int ToContainerMouseButton(TMouseButton AButton);
void CopyFont(TFont* ADest, TFont* ASource);
bool AreStringsEqual(const String& A, const String& B, bool ACaseSensitive);

struct _TWinControlAccess {
  static void RecreateWindow(TWinControl* AControl);
};

// GetScrollBarInfo bound by name: whether the painted bars can mirror native ones.
void BindScrollBarInfo();
bool CanUseCustomScrollBars();
bool QueryScrollBarInfo(HWND AWnd, LONG AObjectId, SCROLLBARINFO& AInfo);

// Nested disabling of every enabled top-level window of the process (modal dialogs).
void DisableProcessWindows(bool ANeedDisable);
void ReenableProcessWindows();
bool IsTogglingProcessWindows();

TcxScreenCanvas& GetContainerScreenCanvas();

// ---- The container ---------------------------------------------------------------------------------------

// The native window inside an editor hands its container through this.
class IcxContainerInnerControl {
public:
  virtual TWinControl* GetControl() = 0;
  virtual TcxContainer* GetControlContainer() = 0;

protected:
  ~IcxContainerInnerControl() = default;
};

class TcxContainer : public TcxControl, public IcxMouseTrackingCaller {
  BX_CLASS(TcxContainer, TcxControl)
public:
  static void PublishProperties(TPublisher<TcxContainer>& P);
  explicit TcxContainer(TComponent* AOwner);
  ~TcxContainer() override;

  TcxContainerStyle* Style() const { return FStyles->Style(); }
  void SetStyle(TcxContainerStyle* Value) { FStyles->AssignStyle(csNormalStyle, Value); }
  TcxContainerStyle* StyleDisabled() const { return FStyles->StyleDisabled(); }
  void SetStyleDisabled(TcxContainerStyle* Value) { FStyles->AssignStyle(csDisabledStyle, Value); }
  TcxContainerStyle* StyleFocused() const { return FStyles->StyleFocused(); }
  void SetStyleFocused(TcxContainerStyle* Value) { FStyles->AssignStyle(csFocusedStyle, Value); }
  TcxContainerStyle* StyleHot() const { return FStyles->StyleHot(); }
  void SetStyleHot(TcxContainerStyle* Value) { FStyles->AssignStyle(csHotStyle, Value); }
  TcxStyleController* FakeStyleController() const { return Style()->StyleController(); }
  TcxContainerStyle* GetCurrentStateStyle();
  TcxContainerViewInfo* ViewInfo() const { return FViewInfo.get(); }
  TWinControl* InnerControl() const { return FInnerControl; }
  void SetInnerControl(TWinControl* Value);
  void SetDragKind(TDragKind Value) override;
  bool IsDestroying() const { return FIsDestroying || TcxControl::IsDestroying(); }
  bool IsCreating() const { return FIsCreating; }
  // Set by an inner control while it forwards its mouse press.
  bool InnerControlMouseDown() const { return FInnerControlMouseDown; }
  void SetInnerControlMouseDown(bool Value) { FInnerControlMouseDown = Value; }
  void LockInnerAlign() { ++FInnerAlignLock; }
  void UnlockInnerAlign() { --FInnerAlignLock; }
  void LockPopupMenu(bool ALock) { FPopupMenuLock += ALock ? 1 : -1; }

  void RefreshStateAtCursor(bool AIsMouseEvent);
  void PostScrollBarsUpdate();
  // With an inner control and scroll bars: both bars from the native ones.
  void UpdateScrollBars() { UpdateScrollBars(false); }

  // Virtual operations.
  virtual bool IsFocused() { return Focused(); }
  virtual void AdjustInnerControl();
  virtual void CalculateViewInfo(const TPoint& P, bool AHotAllowed);
  virtual bool CanShowContextMenuAt(const TPoint& P) { return true; }
  virtual void ApplyStyleChanges(TObject* Sender);
  virtual void DataChange() {}
  virtual void DataSetChange() {}
  virtual bool UsesParentColorByDefault() { return false; }
  virtual void MouseLeave(TControl* AControl);
  void MouseLeave() override { MouseLeave(nullptr); }
  virtual TRect GetBorderExtent();
  virtual void GetInnerControlVisibleArea(const TRect& R, TWinControl* AControl,
                                          TcxContainerInnerControlVisibleArea& AArea);
  virtual TRect GetWindowRegionRect();
  virtual TcxContainerStyleClass GetStyleClass() { return &cxMakeContainerStyle<TcxContainerStyle>; }
  virtual TcxContainerStylesClass GetStylesClass();
  virtual TClass GetViewInfoClass() { return TcxContainerViewInfo::StaticClass(); }
  virtual bool HasShadow();
  virtual TcxContainerStyle* GetActiveStyle();
  virtual TcxContainerStyleValues GetUnstoredStyleValues() { return {}; }
  virtual bool UsesDefaultTabOrder() { return false; }
  virtual bool RefreshOnWindowPosChanged() { return false; }
  virtual void RefreshContainer(const TPoint& P, int AButton, TShiftState AShift, bool AIsMouseEvent);
  virtual void AlignInnerControl();
  virtual void ClipToWindowRegion();
  virtual bool SkipsTabNavigation() { return false; }
  virtual void UpdateData() {}
  virtual void UpdateScrollBar(TcxControlScrollBar* ABar);
  virtual TdxThemedObjectKind GetThemedObjectType() { return tokEdit; }
  virtual int GetNativePart() { return 1; }
  virtual int GetNativeState();
  virtual TRect GetScrollBarBounds(const SCROLLBARINFO& AInfo);
  virtual bool GetScrollBarEnabled(TcxControlScrollBar* ABar, const SCROLLBARINFO& AInfo);
  virtual bool GetInnerScrollBarInfo(SCROLLBARINFO& AInfo, TScrollBarKind AKind);
  virtual bool IsInnerScrollBarVisible(const SCROLLBARINFO& AInfo);
  virtual bool IsNativeStyle();
  virtual void SetInnerControlFocus();
  virtual void SetScrollBarVisible(TcxControlScrollBar* ABar, bool AVisible);
  virtual void InitializeContainer();
  virtual TRect GetVisibleBounds();
  virtual bool IsPopupShown() { return false; }
  virtual bool HandleInnerDefaultMessage(TMessage& Message) { return false; }
  virtual bool HandleInnerControlMessage(TMessage& Message);
  virtual bool IsInplace() const { return false; }
  virtual void UpdateScrollBars(bool ASkipMirroring);
  virtual bool WantsUpDownKeys() { return false; }
  virtual void EnabledChanged();

  // Overrides of the control base and the platform.
  bool HasScrollBars() const override { return false; }
  // The bars of a container mirror its inner control's: no layout loop of their own.
  void RecalcScrollBars() override { UpdateScrollBars(false); }
  bool Focused() const override;
  bool HasFocus() override { return IsFocused(); }
  void SetFocus() override;
  void DoFocusChanged() override;
  bool MayFocusOnClick() override;
  bool CanDrag(int X, int Y, TShiftState Shift) override { return false; }
  bool AllowsMouseDownWithoutFocus() override;
  void HandleColorChange() override;
  void DoMouseEnter(TControl* AControl) override;
  void DoMouseLeave(TControl* AControl) override;
  TRect GetClientBounds() override;
  void AlignControls(TControl* AControl, TRect& Rect) override;
  void AdjustClientRect(TRect& Rect) override;
  void GetTabOrderList(std::vector<TWinControl*>& List) override;
  void DragCanceled() override;
  void WndProc(TMessage& Message) override;
  void Dispatch(TMessage& Message) override;
  void Loaded() override;
  void Notification(TComponent* AComponent, TOperation Operation) override;

protected:
  void CreateParams(TCreateParams& Params) override;
  void CreateWnd() override;
  void CreateHandle() override;
  void Paint() override;
  void Resize() override;
  void MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y) override;
  void MouseMove(TShiftState Shift, int X, int Y) override;
  void MouseUp(TMouseButton Button, TShiftState Shift, int X, int Y) override;
  void KeyDown(uint16_t& Key, TShiftState Shift) override;
  void DoContextPopup(TPoint MousePos, bool& Handled) override;
  void ChangeScale(int M, int D) override;

  // Makes the styles and the view info; descendants call it at the end of their own
  // construction when their style, styles or view info classes differ.
  void RecreateStylesAndViewInfo();

  std::unique_ptr<TcxContainerStyles> FStyles;
  std::unique_ptr<TcxContainerViewInfo> FViewInfo;
  TWinControl* FInnerControl = nullptr;

private:
  friend class TcxCustomInnerListBox;
  void StylesChanged(TObject* Sender);
  void ApplyNormalStyleColorAndFont();
  TcxContainerStyle* FActiveStyle = nullptr;
  TcxContainerState FActiveStyleState{};
  bool FActiveStyleValid = false;
  TcxContainerInnerControlVisibleArea FInnerControlArea;
  bool FIsCreating = false, FIsDestroying = false, FRefreshing = false, FAligningInnerControl = false,
       FUpdatingScrollBars = false, FApplyingStyle = false, FInnerControlMouseDown = false;
  int FInnerAlignLock = 0, FPopupMenuLock = 0;
};

// The private messages of containers and their popups.
constexpr UINT CM_CLOSEPOPUPWINDOW = 0x8065;  // a popup closes and focuses its owner
constexpr UINT CM_SHOWPOPUPWINDOW = 0x8066;   // a popup opens
constexpr UINT CM_UPDATESCROLLBARS = 0x8068;  // a container mirrors its inner control's bars

// ---- Container popup ----------------------------------------------------------------------------------------

class TcxCustomPopupWindow : public TcxPopupWindow {
  BX_CLASS(TcxCustomPopupWindow, TcxPopupWindow)
public:
  explicit TcxCustomPopupWindow(TWinControl* AOwnerControl);
  ~TcxCustomPopupWindow() override;

  TWinControl* OwnerControl() const { return FOwnerControl; }
  bool TakeFocus() const { return FTakeFocus; }
  void SetTakeFocus(bool Value);
  bool FollowOwnerTopmost() const { return FFollowOwnerTopmost; }
  void SetFollowOwnerTopmost(bool Value);
  bool Modal() const { return FModal; }
  void SetModal(bool Value) { FModal = Value; }
  TWinControl* FocusedControl() const { return FFocusedControl; }
  void SetFocusedControl(TWinControl* Value) { FFocusedControl = Value; }
  bool SuppressDeactivate() const { return FSuppressDeactivate; }
  void SetSuppressDeactivate(bool Value) { FSuppressDeactivate = Value; }
  TcxContainerStyle* Style() const { return FStyle.get(); }
  TcxContainerViewInfo* ViewInfo() const { return FViewInfo.get(); }
  bool IsOwnerVisible() const;
  bool IsOpen() const;

  void PostCloseUp();

  virtual bool ShouldFitIntoWorkArea() { return false; }
  virtual void DoClosed();
  virtual void DoClosing();
  virtual void DoShown();
  virtual bool ErasesBackground() { return false; }
  virtual bool AcceptsSysKey(WPARAM AKey);
  virtual void ModalCloseUp() { CloseUp(); }
  virtual void StyleChanged(TObject* Sender) {}
  virtual void FitIntoWorkArea(TPoint& P);
  virtual TcxContainerStyleClass GetStyleClass() { return &cxMakeContainerStyle<TcxContainerStyle>; }
  virtual TClass GetViewInfoClass() { return TcxContainerViewInfo::StaticClass(); }
  virtual void Popup(TWinControl* AFocusedControl);

  TRect GetAnchorScreenRect() override;
  void InitPopup() override {}
  void CloseUp() override;
  void Popup() override { Popup(FFocusedControl); }
  bool CanFocus() override { return Visible(); }
  bool Focused() const override;
  void AdjustClientRect(TRect& Rect) override;
  void Dispatch(TMessage& Message) override;
  void Notification(TComponent* AComponent, TOperation Operation) override;

  TNotifyEvent OnBeforeShow, OnAfterShow, OnBeforeClose, OnAfterClose;

protected:
  void CreateParams(TCreateParams& Params) override;
  void CreateWnd() override;
  void CreateHandle() override;
  void KeyDown(uint16_t& Key, TShiftState Shift) override;
  void Paint() override;
  void Deactivate() override;
  void VisibilityChanged() override;
  virtual void DoMouseEnter(TControl* AControl) {}
  virtual void DoMouseLeave(TControl* AControl) {}
  // Makes the style and the view info again; descendants whose classes differ call it at the
  // end of their construction.
  void RecreateStyleAndViewInfo();

private:
  void CloseLater();
  TWinControl* FOwnerControl;
  bool FTakeFocus = true, FFollowOwnerTopmost = false, FModal = true, FSuppressDeactivate = false;
  TWinControl* FFocusedControl = nullptr;
  std::unique_ptr<TcxContainerStyle> FStyle;
  std::unique_ptr<TcxContainerViewInfo> FViewInfo;
};

// The open popups, oldest first.
const std::vector<TcxCustomPopupWindow*>& OpenPopups();
// Whether the window (a popup's own) belongs to an open popup.
bool IsPopupOpen(HWND AWnd);
bool IsPopupOpen(TControl* AControl);

// ---- Popup-closing hooks ----------------------------------------------------------------------------------

// Installs the three hooks of the thread (done when the first popup opens; again after the
// window system was started anew); cxFinalizeContainer removes them.
void cxEnsurePopupHooks();
void cxFinalizeContainer();
// On the next message the window receives, its window procedure is put back and the message
// answered 1 without handling. A window already waiting for that is left as it is.
void SwallowNextMessage(HWND AWnd);
// Closes the popups a click on AWnd concerns; false means the click is discarded.
bool ProcessMouseClick(HWND AWnd, UINT AMessage, const TPoint& P);
// True while the mouse hook closes popups for a press, which then still goes to its window
// (unless discarded): the popups' closed handlers may tell that press from other closings.
bool cxPopupClosingByMouse();
bool IsWindowInMdiFrame(TcxCustomPopupWindow* APopup, HWND AWnd);

// ---- Inner list box ---------------------------------------------------------------------------------------

class TcxCustomInnerListBox : public TCustomListBox, public IcxContainerInnerControl {
  BX_CLASS(TcxCustomInnerListBox, TCustomListBox)
public:
  explicit TcxCustomInnerListBox(TComponent* AOwner);
  ~TcxCustomInnerListBox() override;

  TcxContainer* Container() const { return FContainer; }
  void SetContainer(TcxContainer* Value) { FContainer = Value; }
  TcxCanvas* cxCanvas() const { return FCanvas.get(); }
  TcxScrollBar* HScrollBar() const { return FHScrollBar; }
  TcxScrollBar* VScrollBar() const { return FVScrollBar; }
  TcxLookAndFeel* LookAndFeel() const { return FLookAndFeel.get(); }
  // The incremental search's text so far.
  const String& SearchText() const { return FSearchText; }
  void LockScrollBars() { ++FScrollBarsLockCount; }
  void UnlockScrollBars() { --FScrollBarsLockCount; }
  // The square between the two custom bars, in the list box's window coordinates (empty unless
  // both show).
  TRect GetScrollBarCornerRect();

  // IcxContainerInnerControl
  TWinControl* GetControl() override { return this; }
  TcxContainer* GetControlContainer() override { return FContainer; }

  virtual void SearchIncrementally(uint32_t& Key);
  virtual void HandleLookAndFeelChange(TcxLookAndFeel* Sender, TcxLookAndFeelValues AChangedValues);
  virtual bool NeedsFocusRect() { return !OnDrawItem; }
  virtual void UpdateScrollBars();

  void WndProc(TMessage& Message) override;
  void DefaultHandler(TMessage& Message) override;
  void Dispatch(TMessage& Message) override;
  void Click() override;
  void DblClick() override;
  void DragDrop(TObject* Source, int X, int Y) override;
  TPopupMenu* GetPopupMenu() const override;
  void Notification(TComponent* AComponent, TOperation Operation) override;

protected:
  bool DoMouseWheel(TShiftState Shift, int WheelDelta, TPoint MousePos) override;
  void MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y) override;
  void MouseMove(TShiftState Shift, int X, int Y) override;
  void MouseUp(TMouseButton Button, TShiftState Shift, int X, int Y) override;
  void KeyDown(uint16_t& Key, TShiftState Shift) override;
  void KeyUp(uint16_t& Key, TShiftState Shift) override;
  void KeyPress(uint32_t& Key) override;
  void DragOver(TObject* Source, int X, int Y, TDragState State, bool& Accept) override;
  virtual void DoMouseEnter(TControl* AControl) {}
  virtual void DoMouseLeave(TControl* AControl);

private:
  void HScrollHandler(TObject* Sender, TScrollCode ScrollCode, int& ScrollPos);
  void VScrollHandler(TObject* Sender, TScrollCode ScrollCode, int& ScrollPos);
  void UpdateScrollBar(TcxScrollBar* ABar);
  void PaintScrollBarCorner();
  void LeftButtonDown(TMessage& Message);
  TcxContainer* FContainer = nullptr;
  std::unique_ptr<TcxCanvas> FCanvas;
  TcxScrollBar* FHScrollBar = nullptr;
  TcxScrollBar* FVScrollBar = nullptr;
  std::unique_ptr<TcxLookAndFeel> FLookAndFeel;
  String FSearchText;
  Cardinal FLastSearchTime = 0;
  int FScrollBarsLockCount = 0;
  bool FUpdatingScrollBars = false;
  bool FRedrawOff = false;  // WM_SETREDRAW turned redrawing off
};
