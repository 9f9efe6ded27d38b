#pragma once
// The MRU editor: a combo box keeping its own list of the most recently used texts. Every
// committed text goes to the top of the list (an entry already there moves up), the list may be
// capped, and a second button (an ellipsis, the default button) runs the application's action.

#include "ui/editorset/cxDropDownEditComboBox.h"

inline constexpr char cxSMRUEditRegistration[] =
    "MRUEdit|Represents a text editor displaying the list of most recently used items (MRU) within a dropdown window";

class TcxCustomMRUEditProperties : public TcxCustomComboBoxProperties {
  BX_CLASS(TcxCustomMRUEditProperties, TcxCustomComboBoxProperties)
public:
  explicit TcxCustomMRUEditProperties(TPersistent* AOwner);

  // 0: unlimited; a negative value becomes 0.
  int MaxItemCount() const { return FMaxItemCount; }
  void SetMaxItemCount(int Value);
  bool ShowEllipsis() const { return FShowEllipsis; }
  void SetShowEllipsis(bool Value);
  // The glyph button: the ellipsis while shown, else the drop-down button.
  int GlyphButton() const { return FShowEllipsis ? 1 : 0; }
  // Deletes entries from the end down to MaxItemCount.
  void TrimMRUList();

  // The ellipsis button (index 1) was clicked.
  TNotifyEvent OnButtonClick;

  void Assign(TPersistent* Source) override;
  void Changed() override;
  void CopyRuntimeDataTo(TcxCustomEditProperties* AProperties) override;
  TClass GetContainerClass() override;

private:
  int FMaxItemCount = 0;
  bool FShowEllipsis = true;
  bool FApplyingButtonKinds = false;
};

class TcxMRUEditProperties : public TcxCustomMRUEditProperties {
  BX_CLASS(TcxMRUEditProperties, TcxCustomMRUEditProperties)
public:
  static void PublishProperties(TPublisher<TcxMRUEditProperties>& P);
  using TcxCustomMRUEditProperties::TcxCustomMRUEditProperties;
};

class TcxCustomMRUEdit : public TcxCustomComboBox {
  BX_CLASS(TcxCustomMRUEdit, TcxCustomComboBox)
public:
  explicit TcxCustomMRUEdit(TComponent* AOwner);
  TcxCustomMRUEdit(TComponent* AOwner, bool AIsInplace);

  TcxCustomMRUEditProperties* Properties() const {
    return static_cast<TcxCustomMRUEditProperties*>(TcxCustomEdit::Properties());
  }
  TcxCustomMRUEditProperties* ActiveProperties() {
    return static_cast<TcxCustomMRUEditProperties*>(GetEffectiveProperties());
  }
  // Puts a text at the top of the list (an empty text is ignored).
  virtual void AddMRUItem(const String& AText);

  TClass GetPropertiesClass() override { return TcxCustomMRUEditProperties::StaticClass(); }
  void HandleEditKeyDown(uint16_t& Key, TShiftState Shift) override;
  void ApplyLookupSelection(TObject* Sender) override;
  void ApplyDisplayValue(const Variant& ADisplayValue) override;
  void DoButtonClick(int AButtonVisibleIndex) override;
};

class TcxMRUEdit : public TcxCustomMRUEdit {
  BX_CLASS(TcxMRUEdit, TcxCustomMRUEdit)
public:
  static void PublishProperties(TPublisher<TcxMRUEdit>& P);
  explicit TcxMRUEdit(TComponent* AOwner);
  TcxMRUEdit(TComponent* AOwner, bool AIsInplace);
  TcxMRUEditProperties* Properties() const {
    return static_cast<TcxMRUEditProperties*>(TcxCustomEdit::Properties());
  }
  void SetProperties(TcxMRUEditProperties* Value) { TcxCustomEdit::Properties()->Assign(Value); }
  TClass GetPropertiesClass() override { return TcxMRUEditProperties::StaticClass(); }
};

// The editor kind "MRUEdit" (left to the start-up registrations to call).
void cxMRUEditRegister();
void cxMRUEditUnregister();
