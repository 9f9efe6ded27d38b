// The tree list's customizing object and the control's customizing listeners.

#include <algorithm>

#include "ui/grids/cxTLInternal.h"

// ---- Customizing object ------------------------------------------------------------------------------------------

TcxTreeListCustomizing::TcxTreeListCustomizing(TPersistent* AOwner) : TcxOwnedInterfacedPersistent(AOwner) {}

TcxTreeListCustomizing::~TcxTreeListCustomizing() {
  // Destroying hides first, without asking a descendant's window (its part is gone already).
  if (TcxCustomTreeListControl* TL = TreeList()) TL->RemoveCustomizingListener(this);
}

TcxCustomTreeListControl* TcxTreeListCustomizing::TreeList() const {
  return dynamic_cast<TcxCustomTreeListControl*>(Owner());
}

bool TcxTreeListCustomizing::CanShow() {
  TcxCustomTreeListControl* TL = TreeList();
  if (!TL) return false;
  const bool BandsListed =
      TL->Bands()->Count() > 0 && TL->OptionsView()->Bands() && !TL->OptionsView()->SimpleCustomizeBox();
  const bool ColumnsListed = TL->OptionsView()->Headers() && TL->GetColumnCount() > 0;
  return BandsListed || ColumnsListed;
}

bool TcxTreeListCustomizing::Visible() {
  FVisible = FVisible && IsFormShown();
  return FVisible;
}

void TcxTreeListCustomizing::SetVisible(bool Value) {
  if (Value == FVisible || (Value && !CanShow())) return;
  FVisible = Value;
  if (Value) {
    ShowForm();
    if (TcxCustomTreeListControl* TL = TreeList()) TL->AddCustomizingListener(this);
  } else {
    DestroyForm();
  }
}

void TcxTreeListCustomizing::DestroyForm() {
  if (TcxCustomTreeListControl* TL = TreeList()) TL->RemoveCustomizingListener(this);
}

void TcxTreeListCustomizing::ShowBandsPage() {
  SetVisible(true);
  ActivatePage(true);
}

void TcxTreeListCustomizing::ShowColumnsPage() {
  SetVisible(true);
  ActivatePage(false);
}

bool TcxTreeListCustomizing::IsPointOverForm(const TPoint& AScreenPoint) {
  return Visible() && RectContainsPoint(GetFormBounds(), AScreenPoint);
}

void TcxTreeListCustomizing::Assign(TPersistent* Source) {
  if (auto* S = dynamic_cast<TcxTreeListCustomizing*>(Source)) {
    SetRowCount(S->RowCount());
    SetVisible(S->Visible());
    return;
  }
  TcxOwnedInterfacedPersistent::Assign(Source);
}

// ---- The control's listeners -------------------------------------------------------------------------------------

TClass TcxCustomTreeListControl::GetCustomizingClass() { return TcxTreeListCustomizing::StaticClass(); }

void TcxCustomTreeListControl::AddCustomizingListener(IcxTreeListCustomizingListener* AListener) {
  if (std::find(FCustomizingListeners.begin(), FCustomizingListeners.end(), AListener) == FCustomizingListeners.end())
    FCustomizingListeners.push_back(AListener);
}

void TcxCustomTreeListControl::RemoveCustomizingListener(IcxTreeListCustomizingListener* AListener) {
  std::erase(FCustomizingListeners, AListener);
}

void TcxCustomTreeListControl::ColumnsChanged() {
  const bool Destroying = IsControlDestroying();
  if (FCustomizingNoticePending && IsLocked() && !Destroying) return;
  FCustomizingNoticePending = true;
  if (Destroying || !IsLocked()) NotifyCustomizingListeners();
}

void TcxCustomTreeListControl::NotifyCustomizingListeners() {
  if (!FCustomizingNoticePending) return;
  const bool Destroying = IsControlDestroying();
  // A listener may leave the list while it is told: walk a copy and skip those gone.
  const std::vector<IcxTreeListCustomizingListener*> Listeners = FCustomizingListeners;
  for (IcxTreeListCustomizingListener* L : Listeners) {
    if (std::find(FCustomizingListeners.begin(), FCustomizingListeners.end(), L) == FCustomizingListeners.end())
      continue;
    if (Destroying)
      L->ControlDestroying(this);
    else
      L->ColumnsChanged();
  }
  FCustomizingNoticePending = false;
}

void TcxCustomTreeListControl::SetName(const String& Value) {
  TcxExtEditingControl::SetName(Value);
  NotifyCustomizingListeners();
}
