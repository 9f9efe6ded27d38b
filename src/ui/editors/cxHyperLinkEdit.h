#pragma once
// The hyperlink editor: a text editor whose text shows as a link (underlined, in the link colour)
// and opens with the shell on a double click, a click (SingleClick) or the start key. A prefix
// ("http://") goes in front of texts that lack it.

#include "platform/rtl/System.h"
#include "ui/editors/cxTextEdit.h"

inline constexpr char scxSEditHyperLinkPrefix[] = "http://";

// The text a link opens: with AutoComplete, a non-empty prefix and a non-blank text that does not
// start with the prefix (case-sensitive, blanks around ignored), the prefix followed by the
// trimmed text; otherwise the text exactly as given.
String cxHyperLinkText(const String& AText, bool AAutoComplete, const String& APrefix);

class TcxCustomHyperLinkEdit;

class TcxCustomHyperLinkEditProperties : public TcxCustomTextEditProperties {
  BX_CLASS(TcxCustomHyperLinkEditProperties, TcxCustomTextEditProperties)
public:
  explicit TcxCustomHyperLinkEditProperties(TPersistent* AOwner);

  bool AutoComplete() const { return FAutoComplete; }
  void SetAutoComplete(bool Value);
  bool SingleClick() const { return FSingleClick; }
  void SetSingleClick(bool Value);
  TColor LinkColor() const { return FLinkColor; }
  void SetLinkColor(TColor Value);
  const String& Prefix() const { return FPrefix; }
  void SetPrefix(const String& Value);
  TShortCut StartKey() const { return FStartKey; }
  void SetStartKey(TShortCut Value);
  // The default prefix, through the resource-text override.
  static String DefaultPrefix();
  String GetLinkText(const String& AText) const { return cxHyperLinkText(AText, FAutoComplete, FPrefix); }

  TNotifyEvent OnStartClick;

  void Assign(TPersistent* Source) override;
  void DefineProperties(TFiler* Filer) override;
  int GetOperationFlags() override;
  TClass GetContainerClass() override;
  TcxContainerStyleClass GetStyleClass() override;
  TcxCustomEditViewDataClass GetViewDataClass() override;
  TClass GetViewInfoClass() override;
  void ValidateDisplayValue(Variant& ADisplayValue, String& AErrorText, bool& AError, TcxCustomEdit* AEdit) override;

protected:
  bool FAutoComplete = true;
  bool FSingleClick = false;
  TColor FLinkColor = clBlue;
  String FPrefix;
  TShortCut FStartKey = 16397;  // Ctrl+Enter
};

class TcxHyperLinkEditProperties : public TcxCustomHyperLinkEditProperties {
  BX_CLASS(TcxHyperLinkEditProperties, TcxCustomHyperLinkEditProperties)
public:
  static void PublishProperties(TPublisher<TcxHyperLinkEditProperties>& P);
  using TcxCustomHyperLinkEditProperties::TcxCustomHyperLinkEditProperties;
};

void cxRegisterHyperLinkEditProperties();

// The editor's normal style: the link colour and underlined text.
class TcxHyperLinkStyle : public TcxEditStyle {
  BX_CLASS(TcxHyperLinkStyle, TcxEditStyle)
public:
  using TcxEditStyle::TcxEditStyle;
  TColor DefaultTextColor() override;
  TFontStyles DefaultTextStyle() override;
};

class TcxHyperLinkEditViewInfo : public TcxCustomTextEditViewInfo {
  BX_CLASS(TcxHyperLinkEditViewInfo, TcxCustomTextEditViewInfo)
public:
  using TcxCustomTextEditViewInfo::TcxCustomTextEditViewInfo;
};

// Cells drawn without an editor show the link underlined in the link colour.
class TcxHyperLinkEditViewData : public TcxCustomTextEditViewData {
  BX_CLASS(TcxHyperLinkEditViewData, TcxCustomTextEditViewData)
public:
  using TcxCustomTextEditViewData::TcxCustomTextEditViewData;
  void CalculateViewInfo(TcxCanvas& ACanvas, const TRect& ABounds, bool AIsMouseEvent, TcxCustomEditViewInfo* AViewInfo,
                         TShiftState AShift, int AButton, const TPoint& P) override;
};

class TcxCustomHyperLinkEdit : public TcxCustomTextEdit {
  BX_CLASS(TcxCustomHyperLinkEdit, TcxCustomTextEdit)
public:
  explicit TcxCustomHyperLinkEdit(TComponent* AOwner);
  TcxCustomHyperLinkEdit(TComponent* AOwner, bool AIsInplace);

  TcxCustomHyperLinkEditProperties* Properties() const {
    return static_cast<TcxCustomHyperLinkEditProperties*>(TcxCustomEdit::Properties());
  }
  TcxCustomHyperLinkEditProperties* ActiveProperties() {
    return static_cast<TcxCustomHyperLinkEditProperties*>(GetEffectiveProperties());
  }
  // Opens the link (or runs OnStartClick instead).
  void StartLink();

  TClass GetPropertiesClass() override { return TcxCustomHyperLinkEditProperties::StaticClass(); }
  void HandleEditKeyDown(uint16_t& Key, TShiftState Shift) override;
  void MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y) override;
  void HandlePropertiesChanged(TObject* Sender) override;
  void DoMouseEnter(TControl* AControl) override;
  void DoMouseLeave(TControl* AControl) override;
  void ActivateInplaceByMouse(TShiftState AShift, int X, int Y, TcxCustomEditData*& AEditData) override;
  void ActivateInplace(TcxCustomEditData*& AEditData) override;

protected:
  void MouseUp(TMouseButton Button, TShiftState Shift, int X, int Y) override;
  void ShowHandCursor();
  void RestoreCursor();

  TCursor FSavedCursor = crDefault;
  bool FHandShown = false;
  bool FActivatingByMouse = false;
};

class TcxHyperLinkEdit : public TcxCustomHyperLinkEdit {
  BX_CLASS(TcxHyperLinkEdit, TcxCustomHyperLinkEdit)
public:
  static void PublishProperties(TPublisher<TcxHyperLinkEdit>& P);
  explicit TcxHyperLinkEdit(TComponent* AOwner);

  TcxHyperLinkEditProperties* Properties() const {
    return static_cast<TcxHyperLinkEditProperties*>(TcxCustomEdit::Properties());
  }
  void SetProperties(TcxHyperLinkEditProperties* Value) { TcxCustomEdit::Properties()->Assign(Value); }
  TcxHyperLinkEditProperties* ActiveProperties() {
    return static_cast<TcxHyperLinkEditProperties*>(GetEffectiveProperties());
  }
  TClass GetPropertiesClass() override { return TcxHyperLinkEditProperties::StaticClass(); }
};
