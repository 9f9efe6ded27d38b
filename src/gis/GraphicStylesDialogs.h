#pragma once
// The style windows of the GIS library: "Colors" edits the line and fill of a line or polygon
// layer (line style and width, the 24 fill styles, line, fill and background colours), "Points"
// the mark of a point layer (18 drawn marks or a font character, its size, filled or not, line
// and fill colours), and "Mark Symbol Font Character" picks the character and font of a
// character mark. Each window edits a copy of the style it is given; the caller copies the
// window's style back when it closes with OK. The windows and their two frames are read from
// form resources.

#include <memory>

#include "platform/vcl/Buttons.h"
#include "platform/vcl/Dialogs.h"
#include "platform/vcl/DialogsFile.h"
#include "platform/vcl/ExtCtrls.h"
#include "platform/vcl/Forms.h"
#include "platform/vcl/Spin.h"
#include "platform/vcl/StdCtrls.h"

class TGraphicStyles;

// A speed button showing a colour inside its frame.
class TSpeedButtonColor : public TSpeedButton {
  BX_CLASS(TSpeedButtonColor, TSpeedButton)
public:
  static void PublishProperties(TPublisher<TSpeedButtonColor>& P);
  explicit TSpeedButtonColor(TComponent* AOwner) : TSpeedButton(AOwner) {}

protected:
  void Paint() override;
};

// Line style and width, and the fill style of a style.
class TFrameGraphicStyles : public TFrame {
  BX_CLASS(TFrameGraphicStyles, TFrame)
public:
  static void PublishProperties(TPublisher<TFrameGraphicStyles>& P);
  explicit TFrameGraphicStyles(TComponent* AOwner);

  // Shows (and from then on edits) Styles; not owned.
  void SetStyles(TGraphicStyles* Styles);
  TGraphicStyles* Styles() const { return FStyles; }
  // Shows the style's fill and line style again.
  void RefreshStyles();

  TListBox* ListBoxFill() const;
  TComboBox* ComboBoxLines() const;
  TSpinEdit* SpinEditLineWidth() const;

  void ListBoxFillDrawItem(TWinControl* Control, int Index, TRect Rect, TOwnerDrawState State);
  void ComboBoxLinesDrawItem(TWinControl* Control, int Index, TRect Rect, TOwnerDrawState State);
  void ComboBoxLinesChange(TObject* Sender);
  void SpinEditLineWidthChange(TObject* Sender);
  void ListBoxFillClick(TObject* Sender);

private:
  TGraphicStyles* FStyles = nullptr;
};

// The mark kind, size and fill of a point style.
class TFramePointStyles : public TFrame {
  BX_CLASS(TFramePointStyles, TFrame)
public:
  static constexpr int MarkButtonCount = 18;
  static void PublishProperties(TPublisher<TFramePointStyles>& P);
  explicit TFramePointStyles(TComponent* AOwner);

  void SetStyles(TGraphicStyles* Styles);
  TGraphicStyles* Styles() const { return FStyles; }
  // Draws every mark button's glyph in the style and presses the button of its mark.
  void RefreshStyles();

  // The k-th mark button of the panel: the one of mark kind k.
  TSpeedButton* MarkButton(int Kind) const;
  TCheckBox* FillShapeCheckBox() const;
  TSpinEdit* PointSizeSpinEdit() const;

  void SpeedButton0Click(TObject* Sender);
  void FillShapeCheckBoxClick(TObject* Sender);
  void PointSizeSpinEditChange(TObject* Sender);
  void SpeedButtonRichTextSymbolClick(TObject* Sender);
  // Sets the brush solid or clear as the check box says.
  void ApplyFill();
  // Draws the "Symbol" button's glyph once the resource is read.
  void Loaded() override;

private:
  TGraphicStyles* FStyles = nullptr;
};

// "Colors": the line and fill of a line or polygon style.
class TGraphicStylesOnlyForm : public TForm {
  BX_CLASS(TGraphicStylesOnlyForm, TForm)
public:
  static void PublishProperties(TPublisher<TGraphicStylesOnlyForm>& P);
  explicit TGraphicStylesOnlyForm(TComponent* AOwner);
  ~TGraphicStylesOnlyForm() override;

  // Copies Styles into the window's own style and shows it.
  void SetStyles(TGraphicStyles* Styles);
  // The window's own style (the edited copy).
  TGraphicStyles* GetStyles() const { return FStyles.get(); }
  TFrameGraphicStyles* Frame() const;

  void FormCreate(TObject* Sender);
  void FormDestroy(TObject* Sender);
  void SpeedButtonColorLinesClick(TObject* Sender);
  void SpeedButtonColorShapeFillClick(TObject* Sender);
  void SpeedButtonColorBitmapBackgroundClick(TObject* Sender);

private:
  std::unique_ptr<TGraphicStyles> FStyles;
};

// "Points": the mark of a point style.
class TPointTypeOnlyForm : public TForm {
  BX_CLASS(TPointTypeOnlyForm, TForm)
public:
  static void PublishProperties(TPublisher<TPointTypeOnlyForm>& P);
  explicit TPointTypeOnlyForm(TComponent* AOwner);
  ~TPointTypeOnlyForm() override;

  void SetStyles(TGraphicStyles* Styles);
  TGraphicStyles* GetStyles() const { return FStyles.get(); }
  TFramePointStyles* Frame() const;

  void FormCreate(TObject* Sender);
  void FormDestroy(TObject* Sender);
  void FormKeyDown(TObject* Sender, uint16_t& Key, TShiftState Shift);
  void SpeedButtonColorLinesClick(TObject* Sender);
  void SpeedButtonColorShapeFillClick(TObject* Sender);
  void Frame11SpeedButton0Click(TObject* Sender);
  void Frame11SpeedButtonRichTextSymbolClick(TObject* Sender);

private:
  std::unique_ptr<TGraphicStyles> FStyles;
};

// "Mark Symbol Font Character": the characters 33 to 255 of a font in four columns.
class TFormMarkFont : public TForm {
  BX_CLASS(TFormMarkFont, TForm)
public:
  static void PublishProperties(TPublisher<TFormMarkFont>& P);
  explicit TFormMarkFont(TComponent* AOwner);

  TListBox* ListBoxFontChar() const;
  // The code (33..255) of the chosen character; 0 when none is chosen.
  int ChosenChar() const;

  void FormShow(TObject* Sender);
  void BitBtn1Click(TObject* Sender);
};

// Registers the classes and form resources of the style windows (once).
void RegisterGraphicStylesDialogs();
