#pragma once
// The customize dialog's unit routines, for the bar sources that keep the dialog up to date
// (the dialog itself is in dxBarCustForm.h). All do nothing while no dialog is open.

#include "platform/win/Windows.h"
#include "ui/bars/dxBarTypes.h"

class TdxBarCustomizingForm;

// ---- Unit routines ----------------------------------------------------------------------------------
// Show: when no dialog is open, fires OnShowCustomizingForm, disables every enabled owner form
// of every manager (remembered) and shows the dialog for AManager modeless. Hide: enables the
// remembered forms that still exist, frees the dialog (unless it is going already) and fires
// OnHideCustomizingForm. The manager's customizing switch calls it (registered when the bar
// unit starts).
void ShowCustomizingForm(TdxBarManager* AManager, bool AShow);
// The open dialog, or null.
TdxBarCustomizingForm* CustomizingForm();
// The open dialog's window when it customizes AManager, else null (a link dropped over it is
// removed; the link dragging asks through this).
HWND CustomizingFormWindowOf(TdxBarManager* AManager);
void RefreshCustomizingFormStyle();
void RefreshHelpButton();
void RemoveBarFromList(TdxBar* ABar);
void UpdateBarInList(TdxBar* ABar);
// Selects the item's category (when AForce or another is shown), then the item.
void SelectItemInList(TdxBarItem* AItem, bool AForce);
// Lists the shown category again, keeping the selected line (the last one at most).
void RefreshCommands();
void RefreshOptions();
// Lists the commands again when the item's category is the one shown.
void RefreshCategoryOf(TdxBarItem* AItem);
// Frees dialogs whose window went without them (the bar unit's end).
void FreeCustomizingFormLeftovers();
// The bar unit registers the dialog with the customizing switch when it starts (unless another
// handler is registered already).
void RegisterCustomizingForm();
