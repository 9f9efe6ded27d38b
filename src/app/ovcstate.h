#pragma once
// The form-state component: reads a form's placement from a store when the form is created and
// writes it back when the form closes or goes.
//
// It hooks the form's OnCreate, OnCloseQuery and OnDestroy once it has been read from the
// form's resource; each hook runs the form's own handler first. A placement is saved only in
// a run whose form was created with the component active: switching Active on later takes
// effect in the next run, switching it off stops the save at once.

#include <memory>

#include "app/ovcfiler.h"
#include "platform/vcl/Forms.h"

class TOvcAbstractState : public TOvcComponent {
  BX_CLASS(TOvcAbstractState, TOvcComponent)
public:
  // Raises EOvcException "This component can only be used on forms" for any other owner.
  explicit TOvcAbstractState(TComponent* AOwner);
  ~TOvcAbstractState() override;
  static void PublishProperties(TPublisher<TOvcAbstractState>& P);

  bool Active() const { return FActive; }
  void SetActive(bool Value) { FActive = Value; }
  TOvcAbstractStore* Storage() const { return FStorage; }
  void SetStorage(TOvcAbstractStore* Value);
  // The section set, else the class name of the owning form.
  String Section() const;
  void SetSection(const String& Value) { FSection = Value; }

  TNotifyEvent OnRestoreState;
  TNotifyEvent OnSaveState;

  virtual void RestoreState() {}
  virtual void SaveState() {}

  // Whether a restore was attempted since the form was created, and a save since then.
  bool Restored() const { return FRestored; }
  bool Saved() const { return FSaved; }
  // Puts the component's handlers in place of the form's OnCreate, OnCloseQuery and OnDestroy
  // (each calls the form's own first); reading the form's resource does it, a form built in
  // code calls it once its handlers are set.
  virtual void HookForm();

protected:
  void Loaded() override;
  void Notification(TComponent* AComponent, TOperation Operation) override;
  virtual void DoRestoreState() { OnRestoreState(this); }
  virtual void DoSaveState() { OnSaveState(this); }
  TCustomForm* OwnerForm() const;

private:
  bool FActive = true;
  TOvcAbstractStore* FStorage = nullptr;
  String FSection;
  bool FRestored = false;
  bool FSaved = false;
  bool FHooked = false;
  std::shared_ptr<bool> FAlive = std::make_shared<bool>(true);
  TNotifyEvent FSaveOnCreate;
  TCloseQueryEvent FSaveOnCloseQuery;
  TNotifyEvent FSaveOnDestroy;
  void NewOnCreate(TObject* Sender);
  void NewOnCloseQuery(TObject* Sender, bool& CanClose);
  void NewOnDestroy(TObject* Sender);
  void SaveNow();
};

enum TOvcFormStateOption { fsState, fsPosition, fsNoSize, fsColor, fsActiveControl, fsDefaultMonitor };
BX_ENUM_NAMES(TOvcFormStateOption, "fsState", "fsPosition", "fsNoSize", "fsColor", "fsActiveControl",
              "fsDefaultMonitor")
using TOvcFormStateOptions = TSet<TOvcFormStateOption>;

// Registers the state and store classes, so that form resources can name them.
void OvcRegisterClasses();

class TOvcFormState : public TOvcAbstractState {
  BX_CLASS(TOvcFormState, TOvcAbstractState)
public:
  explicit TOvcFormState(TComponent* AOwner);
  static void PublishProperties(TPublisher<TOvcFormState>& P);

  TOvcFormStateOptions Options() const { return FOptions; }
  void SetOptions(TOvcFormStateOptions Value) { FOptions = Value; }

  // Both need a store; errors reach the caller (the hooks show them).
  void RestoreState() override;
  void SaveState() override;

private:
  TOvcFormStateOptions FOptions{fsState, fsPosition};
  void RestoreForm(TCustomForm* Form);
};
