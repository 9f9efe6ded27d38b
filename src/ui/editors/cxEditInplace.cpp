// In-place editing: activation over a grid cell (plainly, by a typed character, by a mouse click),
// deactivation, and the list of in-place editors kept per settings object.

#include <algorithm>

#include "platform/win/Keys.h"
#include "platform/win/Windows.h"
#include "ui/editors/cxEdit.h"
#include "ui/editors/cxEditInternal.h"

using bx_ui_editors::TcxEditPropertiesListAccess;

void TcxCustomEdit::ActivateInplace(TcxCustomEditData*& AEditData) {
  if (!AEditData)
    if (TcxCustomEditDataClass C = GetEditDataClass()) AEditData = C(this);
  FEditData = AEditData;
  TcxObjectLinkScope Link(this);
  if (FEditData && FEditData->Cleared) {
    HandleEditDataCleared();
    if (!Link.Alive()) return;
    FEditData->Cleared = false;
  }
  SetVisible(true);
  if (!Link.Alive()) return;
  if (HandleAllocated() && CanFocus()) {
    SetFocus();
    if (!Link.Alive()) return;
    if (GetEffectiveProperties()->AutoSelect()) SelectAll();
    if (!Link.Alive()) return;
  }
  SynchronizeDisplayValue();
  if (!Link.Alive()) return;
  FModifiedAfterEnter = FEditModified = false;
}

void TcxCustomEdit::ActivateInplaceByKey(char32_t AKey, TcxCustomEditData*& AEditData) {
  TcxObjectLinkScope Link(this);
  SubclassInnerWindow();
  try {
    ActivateInplace(AEditData);
    // The typed character starts the edit.
    if (Link.Alive() && IsActivationKeyReplayed(AKey) && HandleAllocated())
      SendMessage(Handle(), WM_CHAR, WPARAM(AKey), 0);
  } catch (...) {
    if (Link.Alive()) RestoreInnerWindow();
    throw;
  }
  if (Link.Alive()) RestoreInnerWindow();
}

void TcxCustomEdit::ActivateInplaceByMouse(TShiftState AShift, int X, int Y, TcxCustomEditData*& AEditData) {
  TcxObjectLinkScope Link(this);
  ActivateInplace(AEditData);
  if (!Link.Alive() || !HandleAllocated()) return;
  TPoint P{X, Y};
  if (Parent()) P = ScreenToClient(Parent()->ClientToScreen(P));
  // Both coordinates as signed 16-bit halves: a point left of or above the editor stays there.
  const LPARAM Point = LPARAM(MAKELPARAM(WORD(int16_t(P.x)), WORD(int16_t(P.y))));
  if (AShift.Contains(ssLeft)) {
    SendMessage(Handle(), WM_LBUTTONDOWN, ShiftStateToMouseKeyFlags(AShift), Point);
    if (!Link.Alive()) return;
    if (HandleAllocated() && ::GetCapture() == Handle() && GetKeyState(VK_LBUTTON) >= 0) ReleaseCapture();
  } else {
    SendMessage(Handle(), WM_LBUTTONUP, ShiftStateToMouseKeyFlags(AShift), Point);
    if (!Link.Alive()) return;
  }
  FDblClickTimer->SetInterval(GetDoubleClickTime());
  FDblClickTimer->SetEnabled(true);
}

bool TcxCustomEdit::DeactivateInplace() {
  TcxObjectLinkScope Link(this);
  const bool Valid = ValidateDisplayText(true);
  if (!Link.Alive()) return false;
  if (Valid) {
    SynchronizeDisplayValue();
    if (!Link.Alive()) return false;
    FValidated = true;
  }
  return Valid;
}

// ---- TcxInplaceEditList -------------------------------------------------------------------------------------------

TcxInplaceEditList::TcxInplaceEditList() { TcxEditPropertiesListAccess::InplaceEditLists().push_back(this); }

TcxInplaceEditList::~TcxInplaceEditList() {
  auto& Lists = TcxEditPropertiesListAccess::InplaceEditLists();
  Lists.erase(std::remove(Lists.begin(), Lists.end(), this), Lists.end());
  while (!FItems.empty()) {
    TcxCustomEdit* Edit = FItems.back().Edit;
    FItems.pop_back();
    Edit->SetParent(nullptr);
    delete Edit;
  }
}

int TcxInplaceEditList::IndexOf(TcxCustomEditProperties* AProperties) const {
  for (size_t I = 0; I < FItems.size(); ++I)
    if (FItems[I].Properties == AProperties) return int(I);
  return -1;
}

TcxCustomEdit* TcxInplaceEditList::CreateEdit(TcxCustomEditProperties* AProperties) {
  TcxCustomEdit* Edit = TcxCustomEdit::CreateInplace(AProperties->GetContainerClass(), nullptr);
  Edit->SetVisible(false);
  return Edit;
}

TcxCustomEdit* TcxInplaceEditList::EditorForProperties(TcxCustomEditProperties* AProperties) {
  int Index = IndexOf(AProperties);
  if (Index < 0) {
    FItems.push_back(TItem{CreateEdit(AProperties), AProperties});
    Index = int(FItems.size()) - 1;
  }
  TcxCustomEdit* Edit = FItems[size_t(Index)].Edit;
  // The copy is made with the change events held back, and they are dropped afterwards.
  Edit->LockChangeEvents(true);
  try {
    Edit->Properties()->Assign(AProperties);
  } catch (...) {
    Edit->LockChangeEvents(false, false);
    throw;
  }
  Edit->LockChangeEvents(false, false);
  return Edit;
}

void TcxInplaceEditList::DiscardEditor(TcxCustomEditProperties* AProperties) {
  const int Index = IndexOf(AProperties);
  if (Index < 0) return;
  TcxCustomEdit* Edit = FItems[size_t(Index)].Edit;
  FItems.erase(FItems.begin() + Index);
  Edit->SetParent(nullptr);
  delete Edit;
}

void TcxInplaceEditList::PropertiesDestroyed(TcxCustomEditProperties* AProperties) { DiscardEditor(AProperties); }
