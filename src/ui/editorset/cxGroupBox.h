#pragma once
// The group box: a captioned frame holding other controls, built as an editor without a value so
// that it shares the editors' styles, look and feel, transparency and themed drawing. The
// caption sits at one of 13 places: along the top or bottom edge, along a side (turned), or in
// the middle; the frame line runs through the caption's middle.

#include <memory>

#include "ui/editors/cxTextEdit.h"

class TBitmap;
class TFont;

enum TcxCaptionAlignment {
  alTopLeft, alTopCenter, alTopRight, alBottomLeft, alBottomCenter, alBottomRight, alLeftTop, alLeftCenter,
  alLeftBottom, alRightTop, alRightCenter, alRightBottom, alCenterCenter
};
BX_ENUM_NAMES(TcxCaptionAlignment, "alTopLeft", "alTopCenter", "alTopRight", "alBottomLeft", "alBottomCenter",
              "alBottomRight", "alLeftTop", "alLeftCenter", "alLeftBottom", "alRightTop", "alRightCenter",
              "alRightBottom", "alCenterCenter")

inline bool IsTopCaption(TcxCaptionAlignment A) { return A <= alTopRight; }
inline bool IsBottomCaption(TcxCaptionAlignment A) { return A >= alBottomLeft && A <= alBottomRight; }
inline bool IsLeftCaption(TcxCaptionAlignment A) { return A >= alLeftTop && A <= alLeftBottom; }
inline bool IsRightCaption(TcxCaptionAlignment A) { return A >= alRightTop && A <= alRightBottom; }
inline bool IsSideCaption(TcxCaptionAlignment A) { return IsLeftCaption(A) || IsRightCaption(A); }

class TcxCustomGroupBoxProperties : public TcxCustomEditProperties {
  BX_CLASS(TcxCustomGroupBoxProperties, TcxCustomEditProperties)
public:
  explicit TcxCustomGroupBoxProperties(TPersistent* AOwner) : TcxCustomEditProperties(AOwner) {}
  TcxCustomEditViewDataClass GetViewDataClass() override;
  TClass GetContainerClass() override;
  TClass GetViewInfoClass() override;
};

class TcxGroupBoxViewInfo : public TcxCustomTextEditViewInfo {
  BX_CLASS(TcxGroupBoxViewInfo, TcxCustomTextEditViewInfo)
public:
  explicit TcxGroupBoxViewInfo(TObject* AOwner = nullptr);
  ~TcxGroupBoxViewInfo() override;

  TRect CaptionRect{};
  std::unique_ptr<TBitmap> CaptionBitmap;
  std::unique_ptr<TcxCanvas> CaptionCanvas;
  bool Designing = false;
  // The caption's text height ("Qq" in the caption font) and the native look.
  int CaptionTextHeight = 0;
  bool GroupNative = false;

  void Offset(int DX, int DY) override;
  void PaintFrameAndBackground(TcxCanvas& ACanvas) override;
  void PaintGroupBox(TcxCanvas& ACanvas);
  void DrawGroupBoxFrame(TcxCanvas& ACanvas);
  void DrawGroupBoxCaption(TcxCanvas& ACanvas);
};

class TcxGroupBoxViewData : public TcxCustomEditViewData {
  BX_CLASS(TcxGroupBoxViewData, TcxCustomEditViewData)
public:
  using TcxCustomEditViewData::TcxCustomEditViewData;
  static bool IsNativeStyleFor(TcxLookAndFeel* ALookAndFeel) { return TcxCustomEditViewData::IsNativeStyleFor(ALookAndFeel); }
  void GetBorderWidths(TRect& R) override;
  void GetClientExtent(TcxCanvas& ACanvas, TcxCustomEditViewInfo* AViewInfo, TRect& R) override;
  void CalculateViewInfo(TcxCanvas& ACanvas, const TRect& ABounds, bool AIsMouseEvent, TcxCustomEditViewInfo* AViewInfo,
                         TShiftState AShift, int AButton, const TPoint& P) override;
  TColor GetBorderColor() override;
  bool IsShadowDrawn() override;
  void CalculateGroupBoxCaptionRect(TcxCanvas& ACanvas, TcxGroupBoxViewInfo* AViewInfo);

private:
  class TcxCustomGroupBox* GroupBox() const;
  // The caption side's text height, 0 when the framework's values stand.
  int CaptionHeight();
};

class TcxCustomGroupBox : public TcxCustomEdit {
  BX_CLASS(TcxCustomGroupBox, TcxCustomEdit)
public:
  explicit TcxCustomGroupBox(TComponent* AOwner);
  ~TcxCustomGroupBox() override;

  TcxCaptionAlignment Alignment() const { return FAlignment; }
  void SetAlignment(TcxCaptionAlignment Value);
  TFont* CaptionFont() const { return FCaptionFont.get(); }
  const String& CaptionText() const { return FCaptionText; }
  UINT GetCaptionTextFlags();
  void UpdateCaptionFont();
  void UpdateCaptionText();
  bool IsNativeGroupLook();
  TcxGroupBoxViewInfo* GroupViewInfo() const { return dynamic_cast<TcxGroupBoxViewInfo*>(ViewInfo()); }

  TClass GetPropertiesClass() override { return TcxCustomGroupBoxProperties::StaticClass(); }
  bool MayFocusOnClick() override { return false; }
  bool CanAutoSizeEdit() override { return false; }
  void AdjustClientRect(TRect& Rect) override;
  TRect GetWindowRegionRect() override;
  void HandleTextChange() override;
  void Dispatch(TMessage& Message) override;

private:
  void InitializeGroupBox();
  TcxCaptionAlignment FAlignment = alTopLeft;
  std::unique_ptr<TFont> FCaptionFont;
  bool FSelectingFirstChild = false;
  String FCaptionText;
};

class TcxGroupBox : public TcxCustomGroupBox {
  BX_CLASS(TcxGroupBox, TcxCustomGroupBox)
public:
  static void PublishProperties(TPublisher<TcxGroupBox>& P);
  explicit TcxGroupBox(TComponent* AOwner) : TcxCustomGroupBox(AOwner) {}
};
