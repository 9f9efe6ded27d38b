#pragma once
// The button editor: the mask editor with embedded buttons, by default one ellipsis button whose
// clicks reach the owner through OnButtonClick. Buttons stored in a form replace the default one.

#include "ui/editors/cxMaskEdit.h"

class TcxCustomButtonEditProperties : public TcxCustomMaskEditProperties {
  BX_CLASS(TcxCustomButtonEditProperties, TcxCustomMaskEditProperties)
public:
  // Starts with one ellipsis button.
  explicit TcxCustomButtonEditProperties(TPersistent* AOwner);
  TClass GetContainerClass() override;
};

class TcxButtonEditProperties : public TcxCustomButtonEditProperties {
  BX_CLASS(TcxButtonEditProperties, TcxCustomButtonEditProperties)
public:
  static void PublishProperties(TPublisher<TcxButtonEditProperties>& P);
  using TcxCustomButtonEditProperties::TcxCustomButtonEditProperties;
};

class TcxCustomButtonEdit : public TcxCustomMaskEdit {
  BX_CLASS(TcxCustomButtonEdit, TcxCustomMaskEdit)
public:
  explicit TcxCustomButtonEdit(TComponent* AOwner);
  TcxCustomButtonEdit(TComponent* AOwner, bool AIsInplace);
  TcxCustomButtonEditProperties* Properties() const {
    return static_cast<TcxCustomButtonEditProperties*>(TcxCustomEdit::Properties());
  }
  TcxCustomButtonEditProperties* ActiveProperties() {
    return static_cast<TcxCustomButtonEditProperties*>(GetEffectiveProperties());
  }
  TClass GetPropertiesClass() override { return TcxCustomButtonEditProperties::StaticClass(); }
};

class TcxButtonEdit : public TcxCustomButtonEdit {
  BX_CLASS(TcxButtonEdit, TcxCustomButtonEdit)
public:
  static void PublishProperties(TPublisher<TcxButtonEdit>& P);
  explicit TcxButtonEdit(TComponent* AOwner);
  TcxButtonEditProperties* Properties() const {
    return static_cast<TcxButtonEditProperties*>(TcxCustomEdit::Properties());
  }
  void SetProperties(TcxButtonEditProperties* Value) { TcxCustomEdit::Properties()->Assign(Value); }
  TClass GetPropertiesClass() override { return TcxButtonEditProperties::StaticClass(); }
  // Reading from a form: the default button goes once, before the first state is read, so that the
  // stored buttons replace it.
  void ReadState(TReader* Reader) override;

private:
  bool FDefaultButtonsDropped = false;
};

// The editor kind "ButtonEdit" (left to the start-up registrations to call).
void cxButtonEditRegister();
void cxButtonEditUnregister();
