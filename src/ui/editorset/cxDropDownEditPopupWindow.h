#pragma once
// The popup window of the drop-down editors: a borderless top-level form hosting the editor's
// popup contents (a list, a user control), with a frame in one of three border styles, an
// optional sunken client edge, an optional shadow, and an optional system panel (a strip with a
// size grip and a close button) through which the user resizes the window with an outline that
// follows the mouse. Layout and painting live in the view info; the window reports sizes, close
// requests and user resizing back to its editor.

#include "ui/editors/cxEdit.h"
#include "ui/foundation/cxContainer.h"

class TcxCustomDropDownEdit;

// The corner of the size grip (the side of the panel follows it): always away from the editor.
enum TcxEditPopupCorner { ecoTopLeft, ecoTopRight, ecoBottomLeft, ecoBottomRight };

// ---- View info ---------------------------------------------------------------------------------------

class TcxCustomEditPopupWindowViewInfo : public TcxContainerViewInfo {
  BX_CLASS(TcxCustomEditPopupWindowViewInfo, TcxContainerViewInfo)
public:
  explicit TcxCustomEditPopupWindowViewInfo(TObject* AOwner = nullptr) : TcxContainerViewInfo(AOwner) {}

  // Settings (copied from the window).
  TcxEditPopupBorderStyle PopupBorderStyle = epbsSingle;  // single, 3-D frame or flat
  bool ClientEdge = false;
  bool CloseButton = false;
  TcxLookAndFeelKind CloseButtonStyle = lfStandard;
  TcxButtonState CloseButtonState = cxbsNormal;
  int MinSysPanelHeight = 0;  // 0: none
  bool Sizeable = false;
  bool SysPanelStyle = false;
  TcxEditPopupCorner SizeGripCorner = ecoBottomRight;

  // Results of Calculate (window coordinates).
  TRect CloseButtonRect{};
  int CloseButtonNativeState = 0;  // 0: painter-drawn
  TRect SizeGripRect{};            // the painted grip
  TRect SizeGripSizingRect{};      // the grip's hit area
  TRect SizingRegionBounds{};      // the interior inside the frame
  int SizingOffset = 0;
  int SysPanelHeight = 0;

  // Lays out the rectangles for Bounds (the window at the origin).
  virtual void Calculate();
  int GetFrameWidth() const;
  int GetClientEdgeWidth() const;
  // The border extents per side (left, top, right, bottom).
  TRect GetBorderExtent() const;
  bool HasSysPanel() const { return SysPanelStyle; }
  bool IsSysPanelOnTop() const { return SizeGripCorner == ecoTopLeft || SizeGripCorner == ecoTopRight; }
  bool IsSizeGripOnLeft() const { return SizeGripCorner == ecoTopLeft || SizeGripCorner == ecoBottomLeft; }
  // The panel strip (empty without the panel).
  TRect GetSysPanelBounds() const;
  // The panel height without the minimum: the larger of the scroll-bar and caption-button sizes
  // (and of the themed close button and size box with the native look).
  int GetBaseSysPanelHeight() const;
  // Which edges a press at P (window coordinates) would move: -1 left/top, +1 right/bottom.
  void GetSizingHitTest(const TPoint& P, int& AHorz, int& AVert) const;
  static TCursor GetSizingCursor(int AHorz, int AVert);
  bool IsCloseButtonThemed() const { return CloseButtonNativeState != 0; }

  void PaintOn(TcxCanvas& ACanvas) override;

protected:
  // The frame from the window edge inward (R: the window less the shadow).
  virtual void DrawFrame(TcxCanvas& ACanvas, const TRect& R);
  void DrawSizeGrip(TcxCanvas& ACanvas);
  void DrawCloseButton(TcxCanvas& ACanvas);
  // The size of the themed size box (0, 0 without one).
  TSize GetThemedSizeBoxSize() const;
  TSize GetThemedCloseButtonSize() const;
  bool HasSeparator() const { return NativeStyle || PopupBorderStyle == epbsSingle; }
};

// ---- The window --------------------------------------------------------------------------------------

class TcxCustomEditPopupWindow : public TcxCustomPopupWindow {
  BX_CLASS(TcxCustomEditPopupWindow, TcxCustomPopupWindow)
public:
  explicit TcxCustomEditPopupWindow(TWinControl* AOwnerControl);
  ~TcxCustomEditPopupWindow() override;

  TcxCustomDropDownEdit* OwnerEdit() const;
  TcxCustomEditPopupWindowViewInfo* ViewInfo() const {
    return static_cast<TcxCustomEditPopupWindowViewInfo*>(TcxCustomPopupWindow::ViewInfo());
  }

  // Settings the editor copies in before every show.
  bool PopupAutoSize() const { return FPopupAutoSize; }
  void SetPopupAutoSize(bool Value) { FPopupAutoSize = Value; }
  TcxEditPopupBorderStyle BorderStyle() const { return FBorderStyle; }
  void SetBorderStyle(TcxEditPopupBorderStyle Value);
  bool ClientEdge() const { return FClientEdge; }
  void SetClientEdge(bool Value);
  bool CloseButton() const { return FCloseButton; }
  void SetCloseButton(bool Value);
  int MinHeight() const { return FMinHeight; }
  void SetMinHeight(int Value) { FMinHeight = Value; }
  int MinWidth() const { return FMinWidth; }
  void SetMinWidth(int Value) { FMinWidth = Value; }
  bool NativeStyle() const { return FNativeStyle; }
  void SetNativeStyle(bool Value);
  bool Shadow() const { return FShadow; }
  void SetShadow(bool Value);
  bool Sizeable() const { return FSizeable; }
  void SetSizeable(bool Value);
  bool SysPanelStyle() const { return FSysPanelStyle; }
  void SetSysPanelStyle(bool Value);
  int MinSysPanelHeight() const { return ViewInfo()->MinSysPanelHeight; }
  void SetMinSysPanelHeight(int Value);
  int PopupWidth() const { return FPopupWidth; }
  void SetPopupWidth(int Value) { FPopupWidth = Value; }
  int PopupHeight() const { return FPopupHeight; }
  void SetPopupHeight(int Value) { FPopupHeight = Value; }
  TcxEditPopupCorner SizeGripCorner() const { return ViewInfo()->SizeGripCorner; }
  bool IsSizing() const { return FSizing; }
  // The outline drawn on the screen while sizing (empty when none).
  const TRect& SizingOutline() const { return FOutlineRect; }

  // Border extents per side (left, top, right, bottom).
  TRect GetBorderExtent();
  // The smallest size: the borders, and with a sizeable panel the close button and the grip.
  TSize GetMinSize();
  // Size before every show (owner bounds already set); sets Width and Height.
  virtual void CalculateSize();
  // Places the window next to the editor and turns the grip away from it; P is the result.
  virtual void CalculatePosition(TPoint& P);
  // Lays out the view info for the current bounds.
  void CalculateViewInfo();
  // The owner bounds: the editor's rectangle (its in-place rectangle, widened by the shadow).
  void SetupOwnerBounds();
  // The window region from the current bounds.
  void UpdateWindowRegion();
  // The window's resizing rule: false keeps the current size.
  virtual bool CanResizeTo(int& AWidth, int& AHeight);
  // The sizing directions and cursor at a point in window coordinates.
  void GetSizingHitTest(const TPoint& P, int& AHorz, int& AVert);
  // The window's close query (OnCloseQuery of the editor's settings).
  bool QueryClose();
  // Destroys the window (the editor's window goes first); it is made again when next needed.
  void DropWindow() { DestroyHandle(); }

  TClass GetViewInfoClass() override { return TcxCustomEditPopupWindowViewInfo::StaticClass(); }
  bool ShouldFitIntoWorkArea() override;
  void ComputePopupPosition(TPoint& P) override;
  void AdjustToContent() override {}
  void AdjustClientRect(TRect& Rect) override;
  void CloseUp() override;
  void ModalCloseUp() override;
  void Popup(TWinControl* AFocusedControl) override;
  using TcxCustomPopupWindow::Popup;
  void DoClosed() override;
  void DoClosing() override;
  void DoShown() override;
  void Dispatch(TMessage& Message) override;
  bool CloseQuery() override;

protected:
  void Paint() override;
  void Resize() override;
  void MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y) override;
  void MouseMove(TShiftState Shift, int X, int Y) override;
  void MouseUp(TMouseButton Button, TShiftState Shift, int X, int Y) override;
  void DoMouseLeave(TControl* AControl) override;
  void VisibilityChanged() override;

private:
  void DrawSizingOutline(const TRect& R);
  void EraseSizingOutline();
  void EndSizing();
  void SetCloseButtonState(TcxButtonState AState);
  void UpdateCursor(const TPoint& P);
  bool ShownAboveEditor() const;

  bool FPopupAutoSize = true;
  TcxEditPopupBorderStyle FBorderStyle = epbsSingle;
  bool FClientEdge = false, FCloseButton = false, FNativeStyle = false, FShadow = false, FSizeable = false,
       FSysPanelStyle = false;
  int FMinHeight = 0, FMinWidth = 0, FPopupWidth = 0, FPopupHeight = 0;
  // Sizing.
  bool FSizing = false;
  int FSizingHorz = 0, FSizingVert = 0;
  TPoint FGrabOffset{};
  bool FGrabInGrip = false;
  TRect FOutlineRect{};
  bool FOutlineShown = false;
  bool FCursorSet = false;
  TRect FEditorScreenRect{};
};
