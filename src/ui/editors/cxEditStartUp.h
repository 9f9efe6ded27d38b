#pragma once
// The start-up list of the editor units. Each unit has a start step and a stop step with a
// counter: the start step runs the first time only (the counter was 0 before it is counted
// down), the stop step when the counter comes back to 0. The program starts the list once before
// its first form and stops it at exit; the steps run in the list's order and stop in the
// reverse order, so nothing depends on the order in which the linker puts static objects.
//
// The list's places are fixed here; each layer hands in the steps of its own units before the
// list is started (cxProvideEditUnits for this folder, the editor set's for its units). A place
// without steps is passed over.

enum class TcxEditUnit : int {
  // The framework's own units.
  PaintUtils, Formats, DateUtils, EditBase, TextUtils, EditUtils,
  // The editor kinds, in the order of their registrations.
  TextEdit, MaskEdit, ButtonEdit, DropDownEdit /* combo box, then popup editor */, Image, SpinEdit, TimeEdit,
  DateEdit, CurrencyEdit, Memo, ImageComboBox, BlobEdit, CalcEdit, CheckBox, HyperLink, MRUEdit, RadioGroup,
  LookupComboBox, Label, ShellComboBox, ProgressBar,
  // The filter edit helpers of the editor kinds above.
  FilterControlUtils,
  // Repository item classes for form streaming, the default items of data-set field types and
  // the default items of data value types (the last).
  RepositoryItems, DBDefaults, DataDefaults,
  Count
};

using TcxEditUnitStep = void (*)();

// Hands in a unit's steps (either may be null). Handing in the same steps again changes nothing.
void cxSetEditUnitSteps(TcxEditUnit AUnit, const char* AName, TcxEditUnitStep AStart, TcxEditUnitStep AStop);
// The unit's name; null while no steps were handed in.
const char* cxEditUnitName(TcxEditUnit AUnit);
// 0 while stopped, negative while started (one per start not yet stopped).
int cxEditUnitCounter(TcxEditUnit AUnit);
// Runs every unit's start in order. A second call only counts: each unit starts once.
void cxStartEditUnits();
// Counts each unit back, the last first; a unit whose counter comes back to 0 runs its stop. A
// stop without a start does nothing.
void cxStopEditUnits();
// Whether the list was started and not yet stopped as often.
bool cxEditUnitsStarted();

// The steps of this folder's units: the framework's shared objects, the text, mask, button,
// spin, time, currency, memo and hyperlink editors' registrations.
void cxProvideEditUnits();
