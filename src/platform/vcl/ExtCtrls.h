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
enum TAlignment { taLeftJustify, taRightJustify, taCenter };
BX_ENUM_NAMES(TAlignment, "taLeftJustify", "taRightJustify", "taCenter")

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
