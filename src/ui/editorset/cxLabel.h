#pragma once
// The label: a read-only editor that shows its edit value as a caption, with text effects (an
// extruded, fading or shadowed copy of the text in one of eight directions), a raised, lowered
// or outlined style, rotation by any angle for TrueType fonts and letters filled with a tiled
// bitmap. Its edit value and its Caption mirror each other. A label draws once into a cache
// bitmap of its text area and repaints from it until text, size, settings, origin or
// background change.

#include <memory>

#include "ui/editors/cxTextEdit.h"

class TBitmap;

enum TcxLabelEffect { cxleNormal, cxleFun, cxleExtrude, cxleCool };
BX_ENUM_NAMES(TcxLabelEffect, "cxleNormal", "cxleFun", "cxleExtrude", "cxleCool")
enum TcxLabelStyle { cxlsNormal, cxlsRaised, cxlsLowered, cxlsOutLine };
BX_ENUM_NAMES(TcxLabelStyle, "cxlsNormal", "cxlsRaised", "cxlsLowered", "cxlsOutLine")
enum TcxLabelOrientation { cxoLeft, cxoRight, cxoTop, cxoBottom, cxoLeftTop, cxoLeftBottom, cxoRightTop, cxoRightBottom };
BX_ENUM_NAMES(TcxLabelOrientation, "cxoLeft", "cxoRight", "cxoTop", "cxoBottom", "cxoLeftTop", "cxoLeftBottom",
              "cxoRightTop", "cxoRightBottom")

class TcxCustomLabelProperties : public TcxCustomEditProperties {
  BX_CLASS(TcxCustomLabelProperties, TcxCustomEditProperties)
public:
  explicit TcxCustomLabelProperties(TPersistent* AOwner);
  ~TcxCustomLabelProperties() override;
  void Assign(TPersistent* Source) override;

  TcxLabelEffect LabelEffect() const { return FLabelEffect; }
  void SetLabelEffect(TcxLabelEffect Value);
  TcxLabelStyle LabelStyle() const { return FLabelStyle; }
  void SetLabelStyle(TcxLabelStyle Value);
  TcxLabelOrientation Orientation() const { return FOrientation; }
  void SetOrientation(TcxLabelOrientation Value);
  Word Depth() const { return FDepth; }
  void SetDepth(Word Value);
  TColor ShadowedColor() const { return FShadowedColor; }
  void SetShadowedColor(TColor Value);
  bool ShowAccelChar() const { return FShowAccelChar; }
  void SetShowAccelChar(bool Value);
  int Angle() const { return FAngle; }
  void SetAngle(int Value);
  int PenWidth() const { return FPenWidth; }
  void SetPenWidth(int Value);
  // Made empty on first read; owned. Writing copies (null frees) and always notifies.
  TBitmap* Glyph();
  void SetGlyph(TBitmap* Value);
  bool HasGlyph() const { return FGlyph && !FGlyphEmpty(); }
  // Counts every change of the glyph's picture, so that a cached look can tell it apart.
  Cardinal GlyphVersion() const { return FGlyphVersion; }
  bool WordWrap() const { return FWordWrap; }
  void SetWordWrap(bool Value);

  // The offsets of the effect: (Depth, 0) sideways, (0, Depth) up or down, (Depth, Depth)
  // diagonally; (0, 0) without an effect.
  TPoint GetEffectOffsets() const;

  TcxCustomEditViewDataClass GetViewDataClass() override;
  bool HasOwnChangeEvent() override { return true; }
  bool CanCompareEditValue() override { return true; }
  TClass GetContainerClass() override;
  TcxContainerStyleClass GetStyleClass() override;
  TClass GetViewInfoClass() override;
  void GetValueDisplayText(const Variant& AEditValue, String& AText) override;
  int GetOperationFlags() override { return 1418; }
  void PrepareDisplayValue(const Variant& AEditValue, Variant& ADisplayValue, bool AEditing) override;

private:
  template <class T>
  void Store(T& AField, T Value) {
    if (AField == Value) return;
    AField = Value;
    Changed();
  }
  bool FGlyphEmpty() const;
  void GlyphChanged(TObject* Sender);
  TcxLabelEffect FLabelEffect = cxleNormal;
  TcxLabelStyle FLabelStyle = cxlsNormal;
  TcxLabelOrientation FOrientation = cxoRightBottom;
  Word FDepth = 0;
  TColor FShadowedColor = clGrayText;
  bool FShowAccelChar = true;
  int FAngle = 0;
  int FPenWidth = 1;
  std::unique_ptr<TBitmap> FGlyph;
  Cardinal FGlyphVersion = 0;
  bool FWordWrap = false;
};

class TcxLabelProperties : public TcxCustomLabelProperties {
  BX_CLASS(TcxLabelProperties, TcxCustomLabelProperties)
public:
  static void PublishProperties(TPublisher<TcxLabelProperties>& P);
  explicit TcxLabelProperties(TPersistent* AOwner) : TcxCustomLabelProperties(AOwner) {}
};

// The label's style: no border in the normal state, no hot tracking, the face colour.
class TcxLabelEditStyle : public TcxEditStyle {
  BX_CLASS(TcxLabelEditStyle, TcxEditStyle)
public:
  using TcxEditStyle::TcxEditStyle;
  TcxContainerBorderStyle GetDefaultBorderStyle() override;
  bool DefaultHotTrack() override { return false; }
  TColor DefaultColor() override { return clBtnFace; }
};

class TcxCustomLabelViewInfo : public TcxCustomTextEditViewInfo {
  BX_CLASS(TcxCustomLabelViewInfo, TcxCustomTextEditViewInfo)
public:
  explicit TcxCustomLabelViewInfo(TObject* AOwner = nullptr);
  ~TcxCustomLabelViewInfo() override;

  // The caption is the text editor's Text and its text-row flags TextFlags.
  std::unique_ptr<TcxEditAlignment> Alignment;
  int Angle = 0;
  Word Depth = 0;
  int EffectOffsetX = 0, EffectOffsetY = 0;
  std::unique_ptr<TBitmap> Cache;
  TBitmap* Glyph = nullptr;  // the settings' bitmap
  bool NeedsRedraw = true;
  int LastOriginX = 0x7FFFFFFF, LastOriginY = 0x7FFFFFFF;
  TcxLabelEffect LabelEffect = cxleNormal;
  TRect CalculationBounds{};
  TcxLabelStyle LabelStyle = cxlsNormal;
  TRect TextArea{};
  TcxLabelOrientation Orientation = cxoRightBottom;
  int PenWidth = 1;
  TColor ShadowedColor = clGrayText;
  bool WordWrap = false;
  TRect TextMargins{};
  bool ShowAccelChar = true;
  bool EndEllipsis = false;
  // How many times the cache was drawn (for tests and diagnostics).
  int CacheDraws = 0;

  void SetBackgroundColor(TColor Value) override;
  void Offset(int DX, int DY) override;
  void PaintFrameAndBackground(TcxCanvas& ACanvas) override;
  virtual void PaintLabel(TcxCanvas& ACanvas);
  // Draws the label into R of a canvas; S is the point of the control R stands for.
  void DrawLabel(TcxCanvas& ACanvas, const TRect& R, const TPoint& S);
  // Marks the cache stale when what it shows has changed.
  void NoteContent(const String& AKey);

private:
  String FContentKey;
};

class TcxCustomLabelViewData : public TcxCustomEditViewData {
  BX_CLASS(TcxCustomLabelViewData, TcxCustomEditViewData)
public:
  using TcxCustomEditViewData::TcxCustomEditViewData;
  static bool IsNativeStyleFor(TcxLookAndFeel* ALookAndFeel) {
    return TcxCustomEditViewData::IsNativeStyleFor(ALookAndFeel);
  }
  void EditValueToDisplayText(const Variant& AEditValue, String& AText) override { AText = VarToStr(AEditValue); }
  void CalculateViewInfo(TcxCanvas& ACanvas, const TRect& ABounds, bool AIsMouseEvent, TcxCustomEditViewInfo* AViewInfo,
                         TShiftState AShift, int AButton, const TPoint& P) override;
  void EditValueToDrawValue(TcxCanvas& ACanvas, const Variant& AEditValue, TcxCustomEditViewInfo* AViewInfo) override;
  void GetContentSize(TcxCanvas& ACanvas, const Variant& AEditValue, TSize& ASize,
                      const TcxEditSizeProperties& AEditSizeProperties) override;
  virtual int GetDrawTextFlags();

private:
  TcxCustomLabelProperties* LabelProperties() const { return static_cast<TcxCustomLabelProperties*>(Properties); }
};

class TcxCustomLabel : public TcxCustomEdit {
  BX_CLASS(TcxCustomLabel, TcxCustomEdit)
public:
  explicit TcxCustomLabel(TComponent* AOwner);
  TcxCustomLabel(TComponent* AOwner, bool AIsInplace);
  ~TcxCustomLabel() override;

  TcxCustomLabelProperties* Properties() const {
    return static_cast<TcxCustomLabelProperties*>(TcxCustomEdit::Properties());
  }
  TcxCustomLabelProperties* ActiveProperties() {
    return static_cast<TcxCustomLabelProperties*>(GetEffectiveProperties());
  }
  TcxCustomLabelViewInfo* LabelViewInfo() const { return dynamic_cast<TcxCustomLabelViewInfo*>(ViewInfo()); }
  TWinControl* FocusControl() const { return FFocusControl; }
  // Not the label itself; a control on another form is followed by free notification.
  void SetFocusControl(TWinControl* Value);

  void Notification(TComponent* AComponent, TOperation Operation) override;
  bool MayFocusOnClick() override { return IsInplace(); }
  bool CanFocus() override { return IsInplace(); }
  TClass GetPropertiesClass() override { return TcxCustomLabelProperties::StaticClass(); }
  void ApplyEditValue(const Variant& Value, bool AIsUserAction) override;
  bool IsAutoWidth() override { return true; }
  void HandleTextChange() override;
  void Dispatch(TMessage& Message) override;

private:
  void InitializeLabel();
  TWinControl* FFocusControl = nullptr;
  bool FCopyingCaption = false;
};

class TcxLabel : public TcxCustomLabel {
  BX_CLASS(TcxLabel, TcxCustomLabel)
public:
  static void PublishProperties(TPublisher<TcxLabel>& P);
  explicit TcxLabel(TComponent* AOwner);
  TcxLabelProperties* Properties() const { return static_cast<TcxLabelProperties*>(TcxCustomEdit::Properties()); }
  void SetProperties(TcxLabelProperties* Value) { TcxCustomEdit::Properties()->Assign(Value); }
  TClass GetPropertiesClass() override { return TcxLabelProperties::StaticClass(); }
};

// The label's entry in the registry of editor kinds.
void cxRegisterLabel();
void cxUnregisterLabel();
