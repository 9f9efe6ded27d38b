#pragma once
// Actions: a command object (caption, hint, enabled and checked state, short-cut, image) that
// menu items and controls link to. The link copies the action's properties into its client and
// runs the action when the client is clicked; the action updates its state in the idle time of
// the application (OnUpdate) and notifies every linked client of each change.

#include <vector>

#include "platform/classes/Classes.h"
#include "platform/vcl/Menus.h"

class TBasicAction;
class TCustomActionList;
class TCustomImageList;

// The link between an action and a client (menu item, control). The client-specific links
// override the Set... methods to copy the values into their client.
class TBasicActionLink : public TObject {
  BX_CLASS(TBasicActionLink, TObject)
public:
  explicit TBasicActionLink(TObject* AClient);
  ~TBasicActionLink() override;
  TBasicAction* Action() const { return FAction; }
  void SetAction(TBasicAction* Value);
  virtual bool Execute(TComponent* AComponent = nullptr);
  virtual bool Update();
  // The action's OnExecute is about to change (the link still sees the old one).
  virtual void SetOnExecute(TNotifyEvent) {}
  TNotifyEvent OnChange;

protected:
  friend class TBasicAction;
  virtual void AssignClient(TObject* AClient) {}
  virtual void Change();
  TBasicAction* FAction = nullptr;
};

class TBasicAction : public TComponent {
  BX_CLASS(TBasicAction, TComponent)
public:
  explicit TBasicAction(TComponent* AOwner);
  ~TBasicAction() override;
  // OnExecute if assigned (true), else false.
  virtual bool Execute();
  // Tells every link before OnExecute changes.
  void SetOnExecute(TNotifyEvent Value);
  // OnUpdate if assigned (true), else false.
  virtual bool Update();
  virtual bool HandlesTarget(TObject* Target) { return false; }
  virtual void ExecuteTarget(TObject* Target) {}
  virtual void UpdateTarget(TObject* Target) {}
  TComponent* ActionComponent() const { return FActionComponent; }
  void SetActionComponent(TComponent* Value);
  void RegisterChanges(TBasicActionLink* Value);
  void UnRegisterChanges(TBasicActionLink* Value);
  int ClientCount() const { return int(FClients.size()); }
  void Notification(TComponent* AComponent, TOperation Operation) override;
  TNotifyEvent OnExecute;
  TNotifyEvent OnUpdate;

protected:
  virtual void Change();
  std::vector<TBasicActionLink*> FClients;

private:
  TComponent* FActionComponent = nullptr;
};

class TContainedAction : public TBasicAction {
  BX_CLASS(TContainedAction, TBasicAction)
public:
  explicit TContainedAction(TComponent* AOwner) : TBasicAction(AOwner) {}
  ~TContainedAction() override;
  TCustomActionList* ActionList() const { return FActionList; }
  void SetActionList(TCustomActionList* Value);
  const String& Category() const { return FCategory; }
  void SetCategory(const String& Value) { FCategory = Value; }
  int Index() const;
  // The list's OnExecute / OnUpdate may handle the action first.
  bool Execute() override;
  bool Update() override;
  bool HasParent() const override { return FActionList != nullptr; }
  TComponent* GetParentComponent() const override;
  void SetParentComponent(TComponent* Value) override;

private:
  friend class TCustomActionList;
  TCustomActionList* FActionList = nullptr;
  String FCategory;
};

// The link of clients that show an action's properties.
class TActionLink : public TBasicActionLink {
  BX_CLASS(TActionLink, TBasicActionLink)
public:
  using TBasicActionLink::TBasicActionLink;
  // Whether the client follows an aspect of the action: here whenever the action has that
  // aspect (a TCustomAction); a client's link narrows it down, typically to "the client's value
  // still equals the action's". An action calls the setters below before it stores the new
  // value, so a link compares its client with the value the action still holds.
  virtual bool IsCaptionLinked() const;
  virtual bool IsCheckedLinked() const;
  virtual bool IsEnabledLinked() const;
  virtual bool IsGroupIndexLinked() const;
  virtual bool IsHelpContextLinked() const;
  virtual bool IsHintLinked() const;
  virtual bool IsImageIndexLinked() const;
  virtual bool IsShortCutLinked() const;
  virtual bool IsVisibleLinked() const;
  virtual bool IsOnExecuteLinked() const { return true; }
  virtual void SetHelpContext(int) {}
  virtual void SetCaption(const String&) {}
  virtual void SetChecked(bool) {}
  virtual void SetEnabled(bool) {}
  virtual void SetHint(const String&) {}
  virtual void SetImageIndex(int) {}
  virtual void SetShortCut(TShortCut) {}
  virtual void SetVisible(bool) {}
  virtual void SetGroupIndex(int) {}
  virtual void SetAutoCheck(bool) {}
};

// May change the hint shown for a client of the action, or refuse it (CanShow False).
using THintEvent = Event<void(String& HintStr, bool& CanShow)>;

class TCustomAction : public TContainedAction {
  BX_CLASS(TCustomAction, TContainedAction)
public:
  static void PublishProperties(TPublisher<TCustomAction>& P);
  explicit TCustomAction(TComponent* AOwner);
  // Disabled actions do nothing; AutoCheck toggles Checked before the handler runs.
  bool Execute() override;
  // Runs the update handlers; without any and with DisableIfNoHandler, an action without an
  // OnExecute handler is disabled.
  bool Update() override;

  const String& Caption() const { return FCaption; }
  void SetCaption(const String& Value);
  bool Checked() const { return FChecked; }
  void SetChecked(bool Value);  // turns the other checked actions of the group off
  bool Enabled() const { return FEnabled; }
  void SetEnabled(bool Value);
  const String& Hint() const { return FHint; }
  void SetHint(const String& Value);
  int ImageIndex() const { return FImageIndex; }
  void SetImageIndex(int Value);
  TShortCut ShortCut() const { return FShortCut; }
  void SetShortCut(TShortCut Value);
  bool Visible() const { return FVisible; }
  void SetVisible(bool Value);
  int GroupIndex() const { return FGroupIndex; }
  void SetGroupIndex(int Value);
  bool AutoCheck() const { return FAutoCheck; }
  void SetAutoCheck(bool Value);
  bool DisableIfNoHandler() const { return FDisableIfNoHandler; }
  void SetDisableIfNoHandler(bool Value) { FDisableIfNoHandler = Value; }
  int HelpContext() const { return FHelpContext; }
  void SetHelpContext(int Value);
  std::vector<TShortCut>& SecondaryShortCuts() { return FSecondaryShortCuts; }
  // True when Value is the short-cut or one of the secondary ones.
  bool IsShortCut(TShortCut Value) const;
  // The hint of a client about to show: OnHint may change HintStr; false when it refuses.
  virtual bool DoHint(String& HintStr);
  THintEvent OnHint;

private:
  template <class F>
  void ForEachLink(F f);
  String FCaption, FHint;
  bool FChecked = false, FEnabled = true, FVisible = true, FAutoCheck = false,
       FDisableIfNoHandler = true, FChecking = false;
  int FImageIndex = -1, FGroupIndex = 0, FHelpContext = 0;
  TShortCut FShortCut = 0;
  std::vector<TShortCut> FSecondaryShortCuts;
};

class TAction : public TCustomAction {
  BX_CLASS(TAction, TCustomAction)
public:
  explicit TAction(TComponent* AOwner) : TCustomAction(AOwner) {}
};

using TActionEvent = Event<void(TBasicAction* Action, bool& Handled)>;
enum TActionListState { asNormal, asSuspended, asSuspendedEnabled };

class TCustomActionList : public TComponent {
  BX_CLASS(TCustomActionList, TComponent)
public:
  static void PublishProperties(TPublisher<TCustomActionList>& P);
  explicit TCustomActionList(TComponent* AOwner);
  ~TCustomActionList() override;
  int ActionCount() const { return int(FActions.size()); }
  TContainedAction* Actions(int Index) const;
  void AddAction(TContainedAction* Action);
  void RemoveAction(TContainedAction* Action);
  int IndexOfAction(const TContainedAction* Action) const;
  // OnExecute / OnUpdate of the list; true when the list handled the action.
  virtual bool ExecuteAction(TBasicAction* Action);
  virtual bool UpdateAction(TBasicAction* Action);
  // Runs the enabled action whose short-cut this is; true when one ran.
  bool IsShortCut(uint16_t Key, TShiftState Shift);
  // Updates every action (the idle-time refresh).
  void UpdateActions();
  TActionListState State() const { return FState; }
  void SetState(TActionListState Value);
  // The images the actions' ImageIndex refers to (not owned; cleared when it is freed).
  TCustomImageList* Images() const { return FImages; }
  void SetImages(TCustomImageList* Value);
  void GetChildren(const TGetChildProc& Proc, TComponent* Root) override;
  void Notification(TComponent* AComponent, TOperation Operation) override;
  TActionEvent OnExecute;
  TActionEvent OnUpdate;
  TNotifyEvent OnChange;

  // Every action list alive (the application updates them in its idle time).
  static const std::vector<TCustomActionList*>& Lists();

private:
  std::vector<TContainedAction*> FActions;
  TActionListState FState = asNormal;
  TCustomImageList* FImages = nullptr;
};

class TActionList : public TCustomActionList {
  BX_CLASS(TActionList, TCustomActionList)
public:
  explicit TActionList(TComponent* AOwner) : TCustomActionList(AOwner) {}
};
