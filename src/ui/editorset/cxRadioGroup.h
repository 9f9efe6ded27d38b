#pragma once
// Radio buttons in the suite's look: the platform radio button drawn by the look-and-feel painters
// (classic, flat, ultra-flat, Office 11) or by the visual style, with hot and pressed looks,
// transparency and a popup menu that may be a suite popup component.

#include <memory>

#include "platform/vcl/StdCtrls.h"
#include "ui/foundation/cxControls.h"
#include "ui/foundation/cxGraphics.h"
#include "ui/foundation/cxLookAndFeels.h"

// The interaction state of a radio button.
enum TcxRadioButtonState { rbsDisabled, rbsHot, rbsNormal, rbsPressed };

// The width and height of the unthemed radio glyph (measured once from the system's radio).
TSize RadioGlyphSize();

class TcxRadioButton : public TRadioButton, public IcxMouseTrackingCaller, public IcxLookAndFeelHolder {
  BX_CLASS(TcxRadioButton, TRadioButton)
public:
  static void PublishProperties(TPublisher<TcxRadioButton>& P);
  explicit TcxRadioButton(TComponent* AOwner);
  ~TcxRadioButton() override;

  TcxLookAndFeel* LookAndFeel() const { return FLookAndFeel.get(); }
  void SetLookAndFeel(TcxLookAndFeel* Value);
  // A platform popup menu or a suite popup component; anything else is refused (stored as none).
  TComponent* PopupMenu() const { return FPopupMenu; }
  void SetPopupMenu(TComponent* Value);
  bool Transparent() const { return FTransparent; }
  void SetTransparent(bool Value);
  bool WordWrap() const { return FWordWrap; }
  void SetWordWrap(bool Value);
  TcxRadioButtonState State() const { return FState; }
  // The glyph's rectangle of the last paint.
  TRect GlyphRect() const { return FGlyphRect; }

  // IcxMouseTrackingCaller
  void MouseLeave() override;
  // IcxLookAndFeelHolder
  TcxLookAndFeel* GetLookAndFeel() override { return FLookAndFeel.get(); }

  bool Focused() const override;
  void Invalidate() override;
  void Dispatch(TMessage& Message) override;
  void Notification(TComponent* AComponent, TOperation Operation) override;

  // The layout: where the glyph and the caption go for a glyph of a size (client coordinates).
  TRect CalculateGlyphRect(const TSize& AGlyphSize, bool ANative);
  TRect CalculateTextRect(const TRect& AGlyphRect, bool ANative);
  // The text flags of the caption.
  int TextFlags() const;
  // The focus rectangle for a caption rectangle (empty when nothing is focused or no caption).
  TRect CalculateFocusRect(TcxCanvas& ACanvas, const TRect& ATextRect, const TRect& AGlyphRect);
  // Paints the whole button on a canvas (the draw-item notification's device context).
  virtual void Paint(TcxCanvas& ACanvas);

  virtual bool IsInplace() { return false; }
  virtual bool UsesParentThemedBackground();
  virtual bool IsNativeStyle();
  virtual bool IsTransparent();
  bool ShowsParentBackground();

protected:
  void CreateParams(TCreateParams& Params) override;
  void CreateWnd() override;
  void DoEnter() override;
  void MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y) override;
  void MouseMove(TShiftState Shift, int X, int Y) override;
  void MouseUp(TMouseButton Button, TShiftState Shift, int X, int Y) override;
  void DoContextPopup(TPoint MousePos, bool& Handled) override;
  // A radio group child answers for its group (the view state and look).
  virtual bool IsGroupChild() { return false; }
  virtual void AdjustTextRect(TRect& R, bool ANative);
  virtual bool ShowPopupMenu(TComponent* AMenu, int X, int Y);
  virtual void EraseBackground(TcxCanvas& ACanvas);
  virtual void LookAndFeelChanged(TcxLookAndFeel* Sender, TcxLookAndFeelValues AChangedValues);
  virtual void RecalcState(int AButton, TShiftState AShift, const TPoint& P);
  void SetState(TcxRadioButtonState Value);
  void DrawCaption(TcxCanvas& ACanvas, const TRect& AGlyphRect, bool ANative);

private:
  void WMContextMenu(TMessage& Message);
  void PaintTo(HDC DC);
  std::unique_ptr<TControlCanvas> FControlCanvas;
  std::unique_ptr<TcxCanvas> FCanvas;
  std::unique_ptr<TcxLookAndFeel> FLookAndFeel;
  TComponent* FPopupMenu = nullptr;
  bool FTransparent = false, FWordWrap = false;
  TcxRadioButtonState FState = rbsNormal;
  TRect FGlyphRect{};
};
