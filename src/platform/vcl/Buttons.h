#pragma once
// The speed button: a graphic control drawn as a tool button, with a glyph and a caption,
// optionally flat (raised only under the mouse), and grouped (GroupIndex) so that one button
// of a group stays down.

#include <memory>

#include "platform/vcl/Controls.h"

enum TButtonLayout { blGlyphLeft, blGlyphRight, blGlyphTop, blGlyphBottom };
BX_ENUM_NAMES(TButtonLayout, "blGlyphLeft", "blGlyphRight", "blGlyphTop", "blGlyphBottom")
enum TButtonState { bsUp, bsDisabled, bsDown, bsExclusive };
BX_ENUM_NAMES(TButtonState, "bsUp", "bsDisabled", "bsDown", "bsExclusive")
using TNumGlyphs = int;  // 1..4

// The glyph bitmap holds NumGlyphs images side by side: up, disabled, clicked, down. Missing
// images are taken from the up image (a disabled one is drawn embossed). The glyph's bottom-left
// pixel is its transparent colour.
//
// GroupIndex 0: a plain button (down while pressed, OnClick on release over it). GroupIndex > 0:
// a click puts the button down and the other buttons of the same parent and group up; a click on
// the down button puts it up only when AllowAllUp (shared by the group).
class TSpeedButton : public TGraphicControl {
  BX_CLASS(TSpeedButton, TGraphicControl)
public:
  static void PublishProperties(TPublisher<TSpeedButton>& P);
  explicit TSpeedButton(TComponent* AOwner);
  ~TSpeedButton() override;

  TBitmap* Glyph() const { return FGlyph.get(); }
  void SetGlyph(TBitmap* Value);
  TNumGlyphs NumGlyphs() const { return FNumGlyphs; }
  void SetNumGlyphs(TNumGlyphs Value);
  TButtonLayout Layout() const { return FLayout; }
  void SetLayout(TButtonLayout Value);
  // Pixels between the edge and the glyph (-1: the image is centred).
  int Margin() const { return FMargin; }
  void SetMargin(int Value);
  // Pixels between the glyph and the caption (-1: spread evenly).
  int Spacing() const { return FSpacing; }
  void SetSpacing(int Value);
  bool Flat() const { return FFlat; }
  void SetFlat(bool Value);
  bool Transparent() const { return FTransparent; }
  void SetTransparent(bool Value);
  int GroupIndex() const { return FGroupIndex; }
  void SetGroupIndex(int Value);
  bool Down() const { return FDown; }
  void SetDown(bool Value);
  bool AllowAllUp() const { return FAllowAllUp; }
  void SetAllowAllUp(bool Value);
  // The drawn state (bsDown while pressed, bsExclusive while Down).
  TButtonState State() const { return FState; }
  // The mouse is over the button.
  bool MouseInControl() const { return FMouseInControl; }

  void Click() override;
  void Dispatch(TMessage& Message) override;

protected:
  void Paint() override;
  void MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y) override;
  void MouseMove(TShiftState Shift, int X, int Y) override;
  void MouseUp(TMouseButton Button, TShiftState Shift, int X, int Y) override;
  // Draws the glyph and the caption into Client (already offset when pressed).
  // Lays out and draws the glyph and caption in Client (the area inside the border).
  void DrawContent(const TRect& Client, TButtonState State, bool PressedShift);

private:
  void UpdateExclusive();
  void GlyphChanged(TObject* Sender);
  std::unique_ptr<TBitmap> FGlyph;
  TNumGlyphs FNumGlyphs = 1;
  TButtonLayout FLayout = blGlyphLeft;
  int FMargin = -1, FSpacing = 4;
  bool FFlat = false, FTransparent = true;
  int FGroupIndex = 0;
  bool FDown = false, FAllowAllUp = false;
  bool FDragging = false, FMouseInControl = false;
  TButtonState FState = bsUp;
};

void RegisterButtons();
