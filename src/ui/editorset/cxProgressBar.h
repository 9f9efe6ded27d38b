#pragma once
// The progress bar: a display-only editor whose edit value is a number drawn as a bar filled
// between Min and Max, solid, as blocks (LEDs), as a gradient or with a tiled image, with
// optional text (a percentage or the position), an overload zone above a threshold and a peak
// marker that remembers the highest position shown. With the native look and a "Progress"
// theme it draws the theme's trough and chunks. Standalone on a form or as a cell painter.

#include <memory>

#include "ui/editors/cxTextEdit.h"
#include "ui/editorset/cxFilterControlUtils.h"

class TBitmap;

enum TcxProgressBarBarStyle { cxbsSolid, cxbsLEDs, cxbsGradient, cxbsGradientLEDs, cxbsBitmap, cxbsBitmapLEDs };
BX_ENUM_NAMES(TcxProgressBarBarStyle, "cxbsSolid", "cxbsLEDs", "cxbsGradient", "cxbsGradientLEDs", "cxbsBitmap",
              "cxbsBitmapLEDs")
enum TcxProgressBarBevelOuter { cxbvNone, cxbvLowered, cxbvRaised };
BX_ENUM_NAMES(TcxProgressBarBevelOuter, "cxbvNone", "cxbvLowered", "cxbvRaised")
enum TcxProgressBarOrientation { cxorHorizontal, cxorVertical };
BX_ENUM_NAMES(TcxProgressBarOrientation, "cxorHorizontal", "cxorVertical")
enum TcxProgressBarTextStyle { cxtsPercent, cxtsPosition };
BX_ENUM_NAMES(TcxProgressBarTextStyle, "cxtsPercent", "cxtsPosition")
using TcxBorderWidth = Word;

class TcxCustomProgressBarProperties : public TcxCustomEditProperties {
  BX_CLASS(TcxCustomProgressBarProperties, TcxCustomEditProperties)
public:
  explicit TcxCustomProgressBarProperties(TPersistent* AOwner);
  ~TcxCustomProgressBarProperties() override;
  void Assign(TPersistent* Source) override;

  TColor BeginColor() const { return FBeginColor; }
  void SetBeginColor(TColor Value) { SetColorField(FBeginColor, Value); }
  TcxProgressBarBevelOuter BarBevelOuter() const { return FBarBevelOuter; }
  void SetBarBevelOuter(TcxProgressBarBevelOuter Value);
  TColor EndColor() const { return FEndColor; }
  void SetEndColor(TColor Value) { SetColorField(FEndColor, Value); }
  double Min() const { return FMin; }
  void SetMin(double Value);
  double Max() const { return FMax; }
  void SetMax(double Value);
  TcxProgressBarOrientation Orientation() const { return FOrientation; }
  void SetOrientation(TcxProgressBarOrientation Value);
  bool ShowText() const { return FShowText; }
  void SetShowText(bool Value);
  TcxProgressBarTextStyle ShowTextStyle() const { return FShowTextStyle; }
  void SetShowTextStyle(TcxProgressBarTextStyle Value);
  TcxProgressBarOrientation TextOrientation() const { return FTextOrientation; }
  void SetTextOrientation(TcxProgressBarOrientation Value);
  bool SolidTextColor() const { return FSolidTextColor; }
  void SetSolidTextColor(bool Value);
  TcxProgressBarBarStyle BarStyle() const { return FBarStyle; }
  void SetBarStyle(TcxProgressBarBarStyle Value);
  bool TransparentImage() const { return FTransparentImage; }
  void SetTransparentImage(bool Value);
  TcxBorderWidth BorderWidth() const { return FBorderWidth; }
  void SetBorderWidth(TcxBorderWidth Value);
  double OverloadValue() const { return FOverloadValue; }
  void SetOverloadValue(double Value);
  bool ShowOverload() const { return FShowOverload; }
  void SetShowOverload(bool Value);
  TColor OverloadBeginColor() const { return FOverloadBeginColor; }
  void SetOverloadBeginColor(TColor Value) { SetColorField(FOverloadBeginColor, Value); }
  TColor OverloadEndColor() const { return FOverloadEndColor; }
  void SetOverloadEndColor(TColor Value) { SetColorField(FOverloadEndColor, Value); }
  double PeakValue() const { return FPeakValue; }
  void SetPeakValue(double Value);
  bool ShowPeak() const { return FShowPeak; }
  void SetShowPeak(bool Value);
  TColor PeakColor() const { return FPeakColor; }
  void SetPeakColor(TColor Value) { SetColorField(FPeakColor, Value); }
  int PeakSize() const { return FPeakSize; }
  void SetPeakSize(int Value);
  // Made empty on first read; owned.
  TBitmap* ForegroundImage();
  // Copies the bitmap; null frees the owned one.
  void SetForegroundImage(TBitmap* Value);
  bool HasForegroundImage() const { return FForegroundImage != nullptr; }

  // Raised to Min or lowered to Max when Min < Max.
  double ClampPosition(double APosition) const;
  // The peak in effect for a drawn position; raises PeakValue to it without notification.
  double GetEffectivePeakValue(double APosition);
  // Max - Min, but 1 when that is less than 1.
  double Range() const;

  // Framework operations.
  TcxCustomEditViewDataClass GetViewDataClass() override;
  bool HasOwnChangeEvent() override { return true; }
  bool CanCompareEditValue() override { return true; }
  TClass GetContainerClass() override;
  TClass GetViewInfoClass() override;
  void GetValueDisplayText(const Variant& AEditValue, String& AText) override;
  int GetOperationFlags() override { return 265; }
  void PrepareDisplayValue(const Variant& AEditValue, Variant& ADisplayValue, bool AEditing) override;
  // The number a value shows: a fully parsed text, a number or a date; 0 for anything else.
  static double DisplayNumber(const Variant& AEditValue);

private:
  void SetColorField(TColor& AField, TColor Value);
  void ImageChanged(TObject* Sender);
  TColor FBeginColor = clNavy;
  TcxProgressBarBevelOuter FBarBevelOuter = cxbvNone;
  TColor FEndColor = clWhite;
  double FMin = 0, FMax = 100;
  TcxProgressBarOrientation FOrientation = cxorHorizontal;
  bool FShowText = true;
  TcxProgressBarTextStyle FShowTextStyle = cxtsPercent;
  TcxProgressBarOrientation FTextOrientation = cxorHorizontal;
  bool FSolidTextColor = false;
  TcxProgressBarBarStyle FBarStyle = cxbsSolid;
  bool FTransparentImage = true;
  TcxBorderWidth FBorderWidth = 0;
  double FOverloadValue = 80;
  bool FShowOverload = false;
  TColor FOverloadBeginColor, FOverloadEndColor = clFuchsia;
  double FPeakValue = 0;
  bool FShowPeak = false;
  TColor FPeakColor = clRed;
  int FPeakSize = 2;
  std::unique_ptr<TBitmap> FForegroundImage;
};

class TcxProgressBarProperties : public TcxCustomProgressBarProperties {
  BX_CLASS(TcxProgressBarProperties, TcxCustomProgressBarProperties)
public:
  static void PublishProperties(TPublisher<TcxProgressBarProperties>& P);
  explicit TcxProgressBarProperties(TPersistent* AOwner) : TcxCustomProgressBarProperties(AOwner) {}
};

class TcxCustomProgressBarViewInfo : public TcxCustomTextEditViewInfo {
  BX_CLASS(TcxCustomProgressBarViewInfo, TcxCustomTextEditViewInfo)
public:
  explicit TcxCustomProgressBarViewInfo(TObject* AOwner = nullptr);
  ~TcxCustomProgressBarViewInfo() override;

  // The settings used for painting.
  TColor BeginColor = clNavy, EndColor = clWhite, OverloadBeginColor = clRed, OverloadEndColor = clFuchsia,
         PeakColor = clRed;
  TcxProgressBarBevelOuter BarBevelOuter = cxbvNone;
  double Min = 0, Max = 100, OverloadValue = 80;
  TcxProgressBarOrientation Orientation = cxorHorizontal, TextOrientation = cxorHorizontal;
  bool ShowText = true, SolidTextColor = false, ShowOverload = false, ShowPeak = false;
  TcxProgressBarTextStyle ShowTextStyle = cxtsPercent;
  TcxProgressBarBarStyle BarStyle = cxbsSolid;
  int BorderWidth = 0, PeakSize = 2;
  // The drawn position and the peak in effect.
  double Position = 0, PeakValue = 0;
  std::unique_ptr<TBitmap> Image;  // the working copy of the foreground image
  bool OverloadActive = false, PeakShown = false, Themed = false;
  TRect BarRect{}, ContentRect{}, ProgressRect{}, OverloadRect{}, PeakRect{};
  // The text the bar draws is the text editor's Text, and TextRect the focus frame's place.

  void Offset(int DX, int DY) override;
  void PaintFrameAndBackground(TcxCanvas& ACanvas) override;
  bool NeedShowHint(TcxCanvas&, const TPoint&) override { return false; }
  bool NeedShowHintEx(TcxCanvas&, const TPoint&, String&, TRect&) override { return false; }
  // The bar draws its text itself.
  void DrawEditText(TcxCanvas&) override {}
  virtual void PaintProgressBar(TcxCanvas& ACanvas);
  // The text of the current position (percentage or value).
  String GetText() const;
  // Draws AText at (X, Y) on the bar's picture ABar, whose filled part is AFilled, so that every
  // part of it reads against the pixels under it: in the text colour, or over the filled part in
  // the bar's inverted colours unless SolidTextColor asks for one colour throughout; where that
  // colour would not stand out from a pixel, in black or white, whichever stands out more.
  void PaintReadableText(TBitmap& ABar, const String& AText, int X, int Y, const TRect& AFilled);
};

class TcxCustomProgressBarViewData : public TcxCustomEditViewData {
  BX_CLASS(TcxCustomProgressBarViewData, TcxCustomEditViewData)
public:
  using TcxCustomEditViewData::TcxCustomEditViewData;
  static bool IsNativeStyleFor(TcxLookAndFeel* ALookAndFeel) { return TcxCustomEditViewData::IsNativeStyleFor(ALookAndFeel); }

  void CalculateViewInfo(TcxCanvas& ACanvas, const TRect& ABounds, bool AIsMouseEvent, TcxCustomEditViewInfo* AViewInfo,
                         TShiftState AShift, int AButton, const TPoint& P) override;
  void EditValueToDrawValue(TcxCanvas& ACanvas, const Variant& AEditValue, TcxCustomEditViewInfo* AViewInfo) override;
  void GetFixedPartSize(TcxCanvas& ACanvas, bool AIsInplace, TSize& ASize, TcxCustomEditViewInfo* AViewInfo,
                        TSize& AMinContentSize, const TcxEditSizeProperties& AEditSizeProperties) override;
  virtual void PropertiesToViewInfo(TcxCustomEditViewInfo* AViewInfo);
  virtual int GetDrawTextFlags() { return 0; }
  // Progress, overload and peak rectangles in the content rectangle for the drawn position.
  void CalculateBarRects(TcxCustomProgressBarViewInfo* AViewInfo);

private:
  TcxCustomProgressBarProperties* BarProperties() const {
    return static_cast<TcxCustomProgressBarProperties*>(Properties);
  }
};

class TcxCustomProgressBar : public TcxCustomEdit {
  BX_CLASS(TcxCustomProgressBar, TcxCustomEdit)
public:
  explicit TcxCustomProgressBar(TComponent* AOwner);
  TcxCustomProgressBar(TComponent* AOwner, bool AIsInplace);

  TcxCustomProgressBarProperties* Properties() const {
    return static_cast<TcxCustomProgressBarProperties*>(TcxCustomEdit::Properties());
  }
  TcxCustomProgressBarProperties* ActiveProperties() {
    return static_cast<TcxCustomProgressBarProperties*>(GetEffectiveProperties());
  }
  void SetProperties(TcxCustomProgressBarProperties* Value) { TcxCustomEdit::Properties()->Assign(Value); }
  double Position();
  void SetPosition(double Value);
  // Null while the editor is still being made.
  TcxCustomProgressBarViewInfo* BarViewInfo() const { return dynamic_cast<TcxCustomProgressBarViewInfo*>(ViewInfo()); }

  bool MayFocusOnClick() override { return TcxCustomEdit::MayFocusOnClick() && IsInplace(); }
  bool CanFocus() override { return IsInplace(); }
  TClass GetPropertiesClass() override { return TcxCustomProgressBarProperties::StaticClass(); }
  TcxContainerStyleValues GetUnstoredStyleValues() override;
  void HandlePropertiesChanged(TObject* Sender) override;
  void SynchronizeDisplayValue() override;
  virtual void CheckEditValue();
  virtual void CheckEditValueIfUnbound();

private:
  void InitializeProgressBar();
  bool FCheckingEditValue = false;
};

class TcxProgressBar : public TcxCustomProgressBar {
  BX_CLASS(TcxProgressBar, TcxCustomProgressBar)
public:
  static void PublishProperties(TPublisher<TcxProgressBar>& P);
  explicit TcxProgressBar(TComponent* AOwner);
  TcxProgressBarProperties* Properties() const {
    return static_cast<TcxProgressBarProperties*>(TcxCustomEdit::Properties());
  }
  void SetProperties(TcxProgressBarProperties* Value) { TcxCustomEdit::Properties()->Assign(Value); }
  TClass GetPropertiesClass() override { return TcxProgressBarProperties::StaticClass(); }
};

// The filter value editor of a progress-bar column: a spin editor with two buttons whose limits
// are the bar's Min and Max.
class TcxFilterProgressBarHelper : public TcxFilterSpinEditHelper {
  BX_CLASS(TcxFilterProgressBarHelper, TcxFilterSpinEditHelper)
public:
  using TcxFilterSpinEditHelper::TcxFilterSpinEditHelper;
  void InitializeSettings(TcxCustomEditProperties* AProperties, TcxCustomEditProperties* ASource,
                          bool AKeepButtons) override;
};

// The progress bar's entry in the registry of editor kinds (made with the registry's first use
// by this unit) and in the registry of filter value editors.
void cxRegisterProgressBar();
void cxUnregisterProgressBar();
