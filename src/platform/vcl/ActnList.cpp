#include "platform/vcl/ActnList.h"

#include <algorithm>

#include "platform/vcl/ImgList.h"

// ---- TBasicActionLink ----------------------------------------------------------------------

TBasicActionLink::TBasicActionLink(TObject*) {}

TBasicActionLink::~TBasicActionLink() {
  if (FAction) FAction->UnRegisterChanges(this);
}

void TBasicActionLink::SetAction(TBasicAction* Value) {
  if (Value == FAction) return;
  if (FAction) FAction->UnRegisterChanges(this);
  FAction = Value;
  if (FAction) FAction->RegisterChanges(this);
}

bool TBasicActionLink::Execute(TComponent* AComponent) {
  if (!FAction) return false;
  TComponent* previous = FAction->ActionComponent();
  FAction->SetActionComponent(AComponent);
  bool result = false;
  try {
    result = FAction->Execute();
  } catch (...) {
    if (FAction) FAction->SetActionComponent(previous);
    throw;
  }
  if (FAction) FAction->SetActionComponent(previous);
  return result;
}

bool TBasicActionLink::Update() { return FAction && FAction->Update(); }

void TBasicActionLink::Change() { OnChange(this); }

// ---- TActionLink ----------------------------------------------------------------------------

bool TActionLink::IsCaptionLinked() const { return dynamic_cast<TCustomAction*>(FAction) != nullptr; }
bool TActionLink::IsCheckedLinked() const { return dynamic_cast<TCustomAction*>(FAction) != nullptr; }
bool TActionLink::IsEnabledLinked() const { return dynamic_cast<TCustomAction*>(FAction) != nullptr; }
bool TActionLink::IsGroupIndexLinked() const { return dynamic_cast<TCustomAction*>(FAction) != nullptr; }
bool TActionLink::IsHelpContextLinked() const { return dynamic_cast<TCustomAction*>(FAction) != nullptr; }
bool TActionLink::IsHintLinked() const { return dynamic_cast<TCustomAction*>(FAction) != nullptr; }
bool TActionLink::IsImageIndexLinked() const { return dynamic_cast<TCustomAction*>(FAction) != nullptr; }
bool TActionLink::IsShortCutLinked() const { return dynamic_cast<TCustomAction*>(FAction) != nullptr; }
bool TActionLink::IsVisibleLinked() const { return dynamic_cast<TCustomAction*>(FAction) != nullptr; }

// ---- TBasicAction --------------------------------------------------------------------------

TBasicAction::TBasicAction(TComponent* AOwner) : TComponent(AOwner) {}

TBasicAction::~TBasicAction() {
  // Links outlive the action only as empty links.
  for (TBasicActionLink* link : std::vector<TBasicActionLink*>(FClients)) link->FAction = nullptr;
  FClients.clear();
  SetActionComponent(nullptr);
}

bool TBasicAction::Execute() {
  if (!OnExecute) return false;
  OnExecute(this);
  return true;
}

bool TBasicAction::Update() {
  if (!OnUpdate) return false;
  OnUpdate(this);
  return true;
}

void TBasicAction::SetActionComponent(TComponent* Value) {
  if (Value == FActionComponent) return;
  if (FActionComponent) FActionComponent->RemoveFreeNotification(this);
  FActionComponent = Value;
  if (FActionComponent) FActionComponent->FreeNotification(this);
}

void TBasicAction::RegisterChanges(TBasicActionLink* Value) {
  if (std::find(FClients.begin(), FClients.end(), Value) == FClients.end()) FClients.push_back(Value);
  Value->FAction = this;
}

void TBasicAction::UnRegisterChanges(TBasicActionLink* Value) {
  auto it = std::find(FClients.begin(), FClients.end(), Value);
  if (it != FClients.end()) FClients.erase(it);
  if (Value->FAction == this) Value->FAction = nullptr;
}

void TBasicAction::Notification(TComponent* AComponent, TOperation Operation) {
  TComponent::Notification(AComponent, Operation);
  if (Operation == opRemove && AComponent == FActionComponent) FActionComponent = nullptr;
}

void TBasicAction::SetOnExecute(TNotifyEvent Value) {
  if (Value == OnExecute) return;
  for (TBasicActionLink* link : std::vector<TBasicActionLink*>(FClients)) link->SetOnExecute(Value);
  OnExecute = Value;
  Change();
}

void TBasicAction::Change() {
  for (TBasicActionLink* link : std::vector<TBasicActionLink*>(FClients)) link->Change();
}

// ---- TContainedAction ----------------------------------------------------------------------

TContainedAction::~TContainedAction() {
  if (FActionList) FActionList->RemoveAction(this);
}

void TContainedAction::SetActionList(TCustomActionList* Value) {
  if (Value == FActionList) return;
  if (FActionList) FActionList->RemoveAction(this);
  if (Value) Value->AddAction(this);
}

int TContainedAction::Index() const { return FActionList ? FActionList->IndexOfAction(this) : -1; }

bool TContainedAction::Execute() {
  if (FActionList && FActionList->State() != asNormal) return false;
  if (FActionList && FActionList->ExecuteAction(this)) return true;
  return TBasicAction::Execute();
}

bool TContainedAction::Update() {
  if (FActionList && FActionList->State() != asNormal) return false;
  if (FActionList && FActionList->UpdateAction(this)) return true;
  return TBasicAction::Update();
}

TComponent* TContainedAction::GetParentComponent() const { return FActionList; }

void TContainedAction::SetParentComponent(TComponent* Value) {
  SetActionList(dynamic_cast<TCustomActionList*>(Value));
}

// ---- TCustomAction -------------------------------------------------------------------------

void TCustomAction::PublishProperties(TPublisher<TCustomAction>& P) {
  P.Property("Category", &TCustomAction::Category, &TCustomAction::SetCategory);
  P.Property("Caption", &TCustomAction::Caption, &TCustomAction::SetCaption);
  P.Property("Checked", &TCustomAction::Checked, &TCustomAction::SetChecked).Default(false);
  P.Property("Enabled", &TCustomAction::Enabled, &TCustomAction::SetEnabled).Default(true);
  P.Property("Visible", &TCustomAction::Visible, &TCustomAction::SetVisible).Default(true);
  P.Property("Hint", &TCustomAction::Hint, &TCustomAction::SetHint);
  P.Property("ImageIndex", &TCustomAction::ImageIndex, &TCustomAction::SetImageIndex).Default(-1);
  P.Property("GroupIndex", &TCustomAction::GroupIndex, &TCustomAction::SetGroupIndex).Default(0);
  P.Property("AutoCheck", &TCustomAction::AutoCheck, &TCustomAction::SetAutoCheck).Default(false);
  P.Property("ShortCut", [](const TCustomAction& a) { return int(a.ShortCut()); },
             [](TCustomAction& a, int v) { a.SetShortCut(TShortCut(v)); })
      .Default(0);
  P.Property("OnExecute", [](const TCustomAction& a) { return a.OnExecute; },
             [](TCustomAction& a, TNotifyEvent v) { a.OnExecute = v; });
  P.Property("OnUpdate", [](const TCustomAction& a) { return a.OnUpdate; },
             [](TCustomAction& a, TNotifyEvent v) { a.OnUpdate = v; });
  P.Property("OnHint", [](const TCustomAction& a) { return a.OnHint; },
             [](TCustomAction& a, THintEvent v) { a.OnHint = v; });
  P.Property("HelpContext", &TCustomAction::HelpContext, &TCustomAction::SetHelpContext).Default(0);
}

TCustomAction::TCustomAction(TComponent* AOwner) : TContainedAction(AOwner) {}

bool TCustomAction::DoHint(String& HintStr) {
  bool canShow = true;
  if (OnHint) OnHint(HintStr, canShow);
  return canShow;
}

template <class F>
void TCustomAction::ForEachLink(F f) {
  for (TBasicActionLink* link : std::vector<TBasicActionLink*>(FClients))
    if (auto* l = dynamic_cast<TActionLink*>(link)) f(l);
}

bool TCustomAction::Execute() {
  Update();
  if (!FEnabled) return false;
  if (FAutoCheck) SetChecked(!FChecked);
  return TContainedAction::Execute();
}

bool TCustomAction::Update() {
  if (TContainedAction::Update()) return true;
  if (FDisableIfNoHandler && !OnExecute) {
    SetEnabled(false);
    return false;
  }
  return false;
}

void TCustomAction::SetCaption(const String& Value) {
  if (Value == FCaption) return;
  ForEachLink([&](TActionLink* l) { l->SetCaption(Value); });
  FCaption = Value;
  Change();
}

void TCustomAction::SetChecked(bool Value) {
  if (FChecking || Value == FChecked) return;
  FChecking = true;
  try {
    ForEachLink([&](TActionLink* l) { l->SetChecked(Value); });
    FChecked = Value;
    if (Value && FGroupIndex > 0 && ActionList()) {
      for (int i = 0; i < ActionList()->ActionCount(); ++i) {
        auto* other = dynamic_cast<TCustomAction*>(ActionList()->Actions(i));
        if (other && other != this && other->FGroupIndex == FGroupIndex) other->SetChecked(false);
      }
    }
    Change();
  } catch (...) {
    FChecking = false;
    throw;
  }
  FChecking = false;
}

void TCustomAction::SetEnabled(bool Value) {
  if (Value == FEnabled) return;
  if (ActionList() && ActionList()->State() == asSuspended) {
    FEnabled = Value;
    return;
  }
  ForEachLink([&](TActionLink* l) { l->SetEnabled(Value); });
  FEnabled = Value;
  Change();
}

void TCustomAction::SetHelpContext(int Value) {
  if (Value == FHelpContext) return;
  ForEachLink([&](TActionLink* l) { l->SetHelpContext(Value); });
  FHelpContext = Value;
  Change();
}

void TCustomAction::SetHint(const String& Value) {
  if (Value == FHint) return;
  ForEachLink([&](TActionLink* l) { l->SetHint(Value); });
  FHint = Value;
  Change();
}

void TCustomAction::SetImageIndex(int Value) {
  if (Value == FImageIndex) return;
  ForEachLink([&](TActionLink* l) { l->SetImageIndex(Value); });
  FImageIndex = Value;
  Change();
}

void TCustomAction::SetShortCut(TShortCut Value) {
  if (Value == FShortCut) return;
  ForEachLink([&](TActionLink* l) { l->SetShortCut(Value); });
  FShortCut = Value;
  Change();
}

void TCustomAction::SetVisible(bool Value) {
  if (Value == FVisible) return;
  ForEachLink([&](TActionLink* l) { l->SetVisible(Value); });
  FVisible = Value;
  Change();
}

void TCustomAction::SetGroupIndex(int Value) {
  if (Value == FGroupIndex) return;
  ForEachLink([&](TActionLink* l) { l->SetGroupIndex(Value); });
  FGroupIndex = Value;
  Change();
}

void TCustomAction::SetAutoCheck(bool Value) {
  if (Value == FAutoCheck) return;
  ForEachLink([&](TActionLink* l) { l->SetAutoCheck(Value); });
  FAutoCheck = Value;
  Change();
}

bool TCustomAction::IsShortCut(TShortCut Value) const {
  if (Value == 0) return false;
  if (Value == FShortCut) return true;
  return std::find(FSecondaryShortCuts.begin(), FSecondaryShortCuts.end(), Value) != FSecondaryShortCuts.end();
}

// ---- TCustomActionList ---------------------------------------------------------------------

namespace {
// Outlives every static owner of action lists (kept reachable, never destroyed).
std::vector<TCustomActionList*>& AllLists() {
  static auto* lists = new std::vector<TCustomActionList*>;
  return *lists;
}
}  // namespace

const std::vector<TCustomActionList*>& TCustomActionList::Lists() { return AllLists(); }

TCustomActionList::TCustomActionList(TComponent* AOwner) : TComponent(AOwner) {
  AllLists().push_back(this);
}

TCustomActionList::~TCustomActionList() {
  auto& lists = AllLists();
  lists.erase(std::remove(lists.begin(), lists.end(), this), lists.end());
  for (TContainedAction* a : std::vector<TContainedAction*>(FActions)) a->FActionList = nullptr;
  FActions.clear();
}

TContainedAction* TCustomActionList::Actions(int Index) const {
  if (Index < 0 || Index >= int(FActions.size()))
    throw EListError("List index out of bounds (" + std::to_string(Index) + ")");
  return FActions[size_t(Index)];
}

void TCustomActionList::AddAction(TContainedAction* Action) {
  if (!Action || Action->FActionList == this) return;
  if (Action->FActionList) Action->FActionList->RemoveAction(Action);
  FActions.push_back(Action);
  Action->FActionList = this;
  Action->FreeNotification(this);
  OnChange(this);
}

void TCustomActionList::RemoveAction(TContainedAction* Action) {
  auto it = std::find(FActions.begin(), FActions.end(), Action);
  if (it == FActions.end()) return;
  FActions.erase(it);
  Action->FActionList = nullptr;
  OnChange(this);
}

int TCustomActionList::IndexOfAction(const TContainedAction* Action) const {
  auto it = std::find(FActions.begin(), FActions.end(), Action);
  return it == FActions.end() ? -1 : int(it - FActions.begin());
}

bool TCustomActionList::ExecuteAction(TBasicAction* Action) {
  bool handled = false;
  OnExecute(Action, handled);
  return handled;
}

bool TCustomActionList::UpdateAction(TBasicAction* Action) {
  bool handled = false;
  OnUpdate(Action, handled);
  return handled;
}

bool TCustomActionList::IsShortCut(uint16_t Key, TShiftState Shift) {
  TShortCut sc = ShortCut(Key, Shift);
  if (sc == 0 || FState != asNormal) return false;
  for (TContainedAction* a : std::vector<TContainedAction*>(FActions)) {
    auto* action = dynamic_cast<TCustomAction*>(a);
    if (action && action->IsShortCut(sc)) {
      action->Update();
      if (!action->Enabled()) return false;
      action->Execute();
      return true;
    }
  }
  return false;
}

void TCustomActionList::UpdateActions() {
  if (FState != asNormal) return;
  for (TContainedAction* a : std::vector<TContainedAction*>(FActions))
    if (IndexOfAction(a) >= 0) a->Update();
}

void TCustomActionList::SetState(TActionListState Value) {
  if (Value == FState) return;
  FState = Value;
  if (Value == asSuspendedEnabled) {
    for (TContainedAction* a : FActions)
      if (auto* action = dynamic_cast<TCustomAction*>(a)) action->SetEnabled(true);
  }
}

void TCustomActionList::PublishProperties(TPublisher<TCustomActionList>& P) {
  P.Property("Images", &TCustomActionList::Images, &TCustomActionList::SetImages);
}

void TCustomActionList::SetImages(TCustomImageList* Value) {
  if (Value == FImages) return;
  if (FImages) FImages->RemoveFreeNotification(this);
  FImages = Value;
  if (FImages) FImages->FreeNotification(this);
  OnChange(this);
}

void TCustomActionList::GetChildren(const TGetChildProc& Proc, TComponent* Root) {
  for (TContainedAction* a : FActions)
    if (a->Owner() == Root) Proc(a);
}

void TCustomActionList::Notification(TComponent* AComponent, TOperation Operation) {
  TComponent::Notification(AComponent, Operation);
  if (Operation == opRemove) {
    if (AComponent == FImages) FImages = nullptr;
    auto it = std::find(FActions.begin(), FActions.end(), AComponent);
    if (it != FActions.end()) {
      (*it)->FActionList = nullptr;
      FActions.erase(it);
    }
  }
}
