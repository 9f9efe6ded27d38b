#pragma once
// The hint window of the bar items, shared by every bar manager of the process.

#include "platform/gdi/GdiScope.h"
#include "platform/vcl/Controls.h"
#include "ui/bars/dxBarTypes.h"

class TdxBarHintWindow : public TCustomControl {
  BX_CLASS(TdxBarHintWindow, TCustomControl)
public:
  TdxBarHintWindow();
  // Shows AText at the screen point in the manager's hint font, kept inside the work area
  // (above the point when it would pass the bottom), without activation.
  virtual void ActivateHint(TPoint APoint, const String& AText, TdxBarManager* AManager);
  const String& Text() const { return FText; }
  void Dispatch(TMessage& Message) override;

protected:
  void CreateParams(TCreateParams& Params) override;
  void Paint() override;

private:
  String FText;
  TGdiObject<HFONT> FFont;
};

// The shared hint window (null before the first manager and after the last).
TdxBarHintWindow* BarHintWindow();
