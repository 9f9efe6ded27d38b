#include "ui/editors/cxEditStartUp.h"

#include <array>

#include "ui/editors/cxButtonEdit.h"
#include "ui/editors/cxCurrencyEdit.h"
#include "ui/editors/cxEdit.h"
#include "ui/editors/cxEditPaintUtils.h"
#include "ui/editors/cxEditUtils.h"
#include "ui/editors/cxFormats.h"
#include "ui/editors/cxHyperLinkEdit.h"
#include "ui/editors/cxMaskEdit.h"
#include "ui/editors/cxMemo.h"
#include "ui/editors/cxSpinEdit.h"
#include "ui/editors/cxTextEdit.h"
#include "ui/editors/cxTimeEdit.h"

namespace {

struct TUnitPlace {
  const char* Name = nullptr;
  TcxEditUnitStep Start = nullptr;
  TcxEditUnitStep Stop = nullptr;
  int Counter = 0;
};

std::array<TUnitPlace, size_t(TcxEditUnit::Count)>& UnitPlaces() {
  static std::array<TUnitPlace, size_t(TcxEditUnit::Count)> places;
  return places;
}

int& ListStarts() {
  static int starts = 0;
  return starts;
}

void EditBaseStart() {
  cxEnsureEditResources();
  GetEditPropertiesRegistry();
}

}  // namespace

void cxSetEditUnitSteps(TcxEditUnit AUnit, const char* AName, TcxEditUnitStep AStart, TcxEditUnitStep AStop) {
  TUnitPlace& place = UnitPlaces()[size_t(AUnit)];
  place.Name = AName;
  place.Start = AStart;
  place.Stop = AStop;
}

const char* cxEditUnitName(TcxEditUnit AUnit) { return UnitPlaces()[size_t(AUnit)].Name; }

int cxEditUnitCounter(TcxEditUnit AUnit) { return UnitPlaces()[size_t(AUnit)].Counter; }

bool cxEditUnitsStarted() { return ListStarts() > 0; }

void cxStartEditUnits() {
  ++ListStarts();
  for (TUnitPlace& place : UnitPlaces()) {
    if (!place.Name) continue;
    if (place.Counter-- == 0 && place.Start) place.Start();
  }
}

void cxStopEditUnits() {
  if (ListStarts() == 0) return;
  --ListStarts();
  auto& places = UnitPlaces();
  for (auto it = places.rbegin(); it != places.rend(); ++it) {
    // A unit handed in after the list started has nothing to stop.
    if (!it->Name || it->Counter >= 0) continue;
    if (++it->Counter == 0 && it->Stop) it->Stop();
  }
}

void cxProvideEditUnits() {
  cxSetEditUnitSteps(TcxEditUnit::PaintUtils, "cxEditPaintUtils", [] { cxSolidBrushCache(); },
                     &cxFinalizeEditPaintUtils);
  // The format controller is made on first use; the date routines hold no table of their own
  // (their keyword texts are read at each use), so their stop has nothing to release.
  cxSetEditUnitSteps(TcxEditUnit::Formats, "cxFormats", nullptr, &cxFinalizeFormats);
  cxSetEditUnitSteps(TcxEditUnit::DateUtils, "cxDateUtils", nullptr, nullptr);
  cxSetEditUnitSteps(TcxEditUnit::EditBase, "cxEdit", &EditBaseStart, &cxFinalizeEdit);
  cxSetEditUnitSteps(TcxEditUnit::EditUtils, "cxEditUtils", nullptr, &cxFinalizeEditUtils);
  cxSetEditUnitSteps(TcxEditUnit::TextEdit, "cxTextEdit", &cxRegisterTextEditProperties, nullptr);
  cxSetEditUnitSteps(TcxEditUnit::MaskEdit, "cxMaskEdit", &cxRegisterMaskEditProperties, nullptr);
  cxSetEditUnitSteps(TcxEditUnit::ButtonEdit, "cxButtonEdit", &cxButtonEditRegister, nullptr);
  cxSetEditUnitSteps(TcxEditUnit::SpinEdit, "cxSpinEdit", &cxRegisterSpinEditProperties, nullptr);
  cxSetEditUnitSteps(TcxEditUnit::TimeEdit, "cxTimeEdit", &cxRegisterTimeEditProperties, nullptr);
  cxSetEditUnitSteps(TcxEditUnit::CurrencyEdit, "cxCurrencyEdit", &cxCurrencyEditRegister, nullptr);
  cxSetEditUnitSteps(TcxEditUnit::Memo, "cxMemo", &cxRegisterMemoProperties, nullptr);
  cxSetEditUnitSteps(TcxEditUnit::HyperLink, "cxHyperLinkEdit", &cxRegisterHyperLinkEditProperties, nullptr);
}
