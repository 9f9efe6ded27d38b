#pragma once
// The speed button: a graphic control drawn as a tool button, with a glyph and a caption,
// optionally flat (raised only under the mouse), and grouped (GroupIndex) so that one button
// of a group stays down.

#include <memory>

#include "platform/vcl/Controls.h"
#include "platform/vcl/StdCtrls.h"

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

// ---- Bitmap button ---------------------------------------------------------------------------------
enum TBitBtnKind { bkCustom, bkOK, bkCancel, bkHelp, bkYes, bkNo, bkClose, bkAbort, bkRetry, bkIgnore, bkAll };
BX_ENUM_NAMES(TBitBtnKind, "bkCustom", "bkOK", "bkCancel", "bkHelp", "bkYes", "bkNo", "bkClose", "bkAbort", "bkRetry",
              "bkIgnore", "bkAll")

// A push button with a glyph beside its caption. A Kind other than bkCustom gives the button
// that kind's caption, modal result, default or cancel role and glyph (a caption or glyph set
// afterwards stays); the glyph strip works as a speed button's.
class TBitBtn : public TButton {
  BX_CLASS(TBitBtn, TButton)
public:
  static void PublishProperties(TPublisher<TBitBtn>& P);
  explicit TBitBtn(TComponent* AOwner);
  ~TBitBtn() override;

  TBitBtnKind Kind() const { return FKind; }
  void SetKind(TBitBtnKind Value);
  // The glyph drawn: the one set, else the kind's.
  TBitmap* Glyph() const { return FGlyph.get(); }
  void SetGlyph(TBitmap* Value);
  TNumGlyphs NumGlyphs() const { return FNumGlyphs; }
  void SetNumGlyphs(TNumGlyphs Value);
  TButtonLayout Layout() const { return FLayout; }
  void SetLayout(TButtonLayout Value);
  int Margin() const { return FMargin; }
  void SetMargin(int Value);
  int Spacing() const { return FSpacing; }
  void SetSpacing(int Value);
  void Dispatch(TMessage& Message) override;

protected:
  void CreateParams(TCreateParams& Params) override;
  void SetButtonStyle(bool ADefault) override;

private:
  void DrawItem(const struct DRAWITEMSTRUCT& Item);
  void GlyphChanged(TObject* Sender);
  std::unique_ptr<TBitmap> FGlyph;
  std::unique_ptr<TBitmap> FKindGlyph;  // the kind's own picture
  std::unique_ptr<TCanvas> FCanvas;
  TBitBtnKind FKind = bkCustom;
  TNumGlyphs FNumGlyphs = 1;
  TButtonLayout FLayout = blGlyphLeft;
  int FMargin = -1, FSpacing = 4;
  bool FIsFocused = false;
};

// Lays out and draws a glyph strip (one image per state, as a speed button's) and a caption
// inside Client on c; pressed content moves a pixel down (and right where there is room).
void DrawButtonContent(TCanvas* c, TFont* Font, const String& Caption, TBitmap* Glyph, TNumGlyphs NumGlyphs,
                       TButtonLayout Layout, int Margin, int Spacing, const TRect& Client, TButtonState State,
                       bool PressedShift);

void RegisterButtons();
