#pragma once
// Routines the data layer shares (currency display format, week start, the incremental
// search's text test) and the minimal data binding of editors that show no data.

#include "platform/classes/Classes.h"
#include "platform/rtl/Clock.h"
#include "platform/rtl/Variants.h"

// ",0.00" with the locale's currency symbol placed by its currency format; "," and "." of the
// symbol are quoted: "$,0.00", ",0.00 kr'.'".
String CurrencyDisplayFormat();
TDateTime DatePart(TDateTime Value);
TDateTime TimePart(TDateTime Value);
// The locale's first day of the week, 0 = Sunday .. 6 = Saturday.
Integer FirstDayOfWeek();
// The date (time 0) of the first day of the week holding Value.
TDateTime StartOfWeek(TDateTime Value);
// Locale case-insensitive: equal texts, or (Partial) a text that begins with the pattern; an
// empty pattern matches only an empty text.
bool SameTextOrStartsWith(const String& AText, const String& APattern, bool APartial);

// Notification hooks of a data binding (two integer arguments, unused by the base).
using TcxDataBindingNotify = Event<void(Integer, Integer)>;

class TcxCustomDataBinding : public TPersistent {
  BX_CLASS(TcxCustomDataBinding, TPersistent)
public:
  TcxCustomDataBinding(TComponent* AOwner, TComponent* ADataComponent);

  // Called when the data changed (the control shows the data value again), when the data
  // source changed, and when the control must write its value into the data.
  TcxDataBindingNotify OnDataChange;
  TcxDataBindingNotify OnDataSetChange;
  TcxDataBindingNotify OnUpdateData;

  virtual void ReloadControl();
  virtual void NotifyControl();
  virtual bool IsRefreshDisabled() const;
  virtual bool ReadOnlyFlag() const;
  virtual void SetReadOnlyFlag(bool Value);
  virtual void StoreControlValue();
  virtual void VisualControlChanged();
  virtual bool AllowsEditing() const;
  virtual bool ExecuteAction(TObject* Action);
  virtual Variant StoredValue() const;
  virtual bool HasData() const;
  virtual bool IsInnerControlHaveToBeReadOnly() const;
  virtual void ResetFromData();
  virtual bool AllowsKeyEdit() const;
  virtual void DoUpdateDataHook();
  virtual bool UpdateAction(TObject* Action);
  virtual void CommitOnExit();

  // The editor-facing names of the same operations.
  bool ReadOnly() const { return ReadOnlyFlag(); }
  void SetReadOnly(bool Value) { SetReadOnlyFlag(Value); }
  bool CanModify() const { return AllowsEditing(); }

  TPersistent* GetOwner() const override { return FOwner; }
  TComponent* Owner() const { return FOwner; }
  TComponent* DataComponent() const { return FDataComponent; }
  TComponent* VisualControl() const { return FVisualControl; }
  void SetVisualControl(TComponent* Value);

private:
  TComponent* FOwner;
  TComponent* FDataComponent;
  TComponent* FVisualControl = nullptr;
  bool FReadOnly = false;
};
