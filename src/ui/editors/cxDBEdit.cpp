#include "ui/editors/cxDBEdit.h"

#include "platform/db/DB.h"
#include "ui/data/cxDBData.h"
#include "platform/rtl/FloatFormat.h"
#include "ui/foundation/cxClasses.h"

TcxCustomDBEditDefaultValuesProvider::TcxCustomDBEditDefaultValuesProvider(TPersistent* AOwner)
    : TcxCustomEditDefaultValuesProvider(AOwner), FWatcher(std::make_unique<TcxFreeNotificator>()) {
  FWatcher->OnComponentRemoved =
      TcxComponentRemovedEvent(this, &TcxCustomDBEditDefaultValuesProvider::FieldFreed);
}

TcxCustomDBEditDefaultValuesProvider::~TcxCustomDBEditDefaultValuesProvider() {
  SetField(nullptr);
  FWatcher.reset();
}

void TcxCustomDBEditDefaultValuesProvider::SetField(TField* AValue) {
  if (AValue == FField) return;
  if (FField) FWatcher->UnwatchComponent(FField);
  FField = AValue;
  if (FField) FWatcher->WatchComponent(FField);
}

void TcxCustomDBEditDefaultValuesProvider::FieldFreed(TObject*, TComponent* AComponent) {
  if (AComponent == FField) FField = nullptr;
}

bool TcxCustomDBEditDefaultValuesProvider::IsDataAvailable() {
  return FField && FField->DataSet() && FField->DataSet()->State() != dsInactive;
}

TAlignment TcxCustomDBEditDefaultValuesProvider::GetDefaultAlignment() {
  return IsDataAvailable() ? FField->Alignment() : TcxCustomEditDefaultValuesProvider::GetDefaultAlignment();
}

int TcxCustomDBEditDefaultValuesProvider::GetDefaultBlobKind() {
  if (!IsDataAvailable()) return 0;
  switch (FField->DataType()) {
    case ftMemo:
    case ftFmtMemo:
      return 3;
    case ftGraphic:
      return 2;
    case ftParadoxOle:
    case ftDBaseOle:
      return 4;
    default:
      return 0;
  }
}

bool TcxCustomDBEditDefaultValuesProvider::CanModify() {
  if (GetDefaultReadOnly() || !IsDataAvailable()) return false;
  return FField->CanModify() || (FField->Lookup() && IsLookupKeyModifiable(FField));
}

String TcxCustomDBEditDefaultValuesProvider::GetDefaultDisplayFormat() {
  if (IsDataAvailable())
    if (auto* numeric = dynamic_cast<TNumericField*>(FField)) return numeric->DisplayFormat();
  return TcxCustomEditDefaultValuesProvider::GetDefaultDisplayFormat();
}

String TcxCustomDBEditDefaultValuesProvider::GetDefaultEditFormat() {
  if (IsDataAvailable())
    if (auto* numeric = dynamic_cast<TNumericField*>(FField)) return numeric->EditFormat();
  return TcxCustomEditDefaultValuesProvider::GetDefaultEditFormat();
}

String TcxCustomDBEditDefaultValuesProvider::GetDefaultEditMask() {
  return IsDataAvailable() ? FField->EditMask() : TcxCustomEditDefaultValuesProvider::GetDefaultEditMask();
}

bool TcxCustomDBEditDefaultValuesProvider::GetDefaultIsFloat() {
  if (!IsDataAvailable()) return TcxCustomEditDefaultValuesProvider::GetDefaultIsFloat();
  TFieldType t = FField->DataType();
  return t == ftFloat || t == ftCurrency || t == ftBCD;
}

int TcxCustomDBEditDefaultValuesProvider::GetDefaultMaxLength() {
  if (IsDataAvailable() && (FField->DataType() == ftString || FField->DataType() == ftWideString))
    return FField->Size();
  return TcxCustomEditDefaultValuesProvider::GetDefaultMaxLength();
}

namespace {
// A float limit written with the field's precision and read back, so that it carries no more
// digits than the field shows.
double FloatLimitAtPrecision(double AValue, Integer APrecision) {
  return StrToFloat(FloatToStrF(AValue, ffGeneral, APrecision, APrecision));
}
}  // namespace

double TcxCustomDBEditDefaultValuesProvider::GetDefaultMaxValue() {
  if (IsDataAvailable()) {
    if (auto* i = dynamic_cast<TIntegerField*>(FField)) return i->MaxValue();
    if (auto* f = dynamic_cast<TFloatField*>(FField)) return FloatLimitAtPrecision(f->MaxValue(), f->Precision());
    if (auto* b = dynamic_cast<TBCDField*>(FField)) return b->MaxValue().ToDouble();
  }
  return TcxCustomEditDefaultValuesProvider::GetDefaultMaxValue();
}

double TcxCustomDBEditDefaultValuesProvider::GetDefaultMinValue() {
  if (IsDataAvailable()) {
    if (auto* i = dynamic_cast<TIntegerField*>(FField)) return i->MinValue();
    if (auto* f = dynamic_cast<TFloatField*>(FField)) return FloatLimitAtPrecision(f->MinValue(), f->Precision());
    if (auto* b = dynamic_cast<TBCDField*>(FField)) return b->MinValue().ToDouble();
  }
  return TcxCustomEditDefaultValuesProvider::GetDefaultMinValue();
}

int TcxCustomDBEditDefaultValuesProvider::GetDefaultPrecision() {
  // Asked also without data: the field's own precision.
  if (auto* f = dynamic_cast<TFloatField*>(FField)) return f->Precision();
  if (auto* b = dynamic_cast<TBCDField*>(FField)) return b->Precision();
  if (auto* a = dynamic_cast<TAggregateField*>(FField)) return a->Precision();
  if (auto* m = dynamic_cast<TFMTBCDField*>(FField)) return m->Precision();
  return TcxCustomEditDefaultValuesProvider::GetDefaultPrecision();
}

bool TcxCustomDBEditDefaultValuesProvider::GetDefaultReadOnly() {
  return IsDataAvailable() ? FField->ReadOnly() : TcxCustomEditDefaultValuesProvider::GetDefaultReadOnly();
}

bool TcxCustomDBEditDefaultValuesProvider::GetDefaultRequired() {
  return IsDataAvailable() ? FField->Required() : TcxCustomEditDefaultValuesProvider::GetDefaultRequired();
}

bool TcxCustomDBEditDefaultValuesProvider::GetDefaultFieldFlag() { return IsDataAvailable() && FField->IsBlob(); }

bool TcxCustomDBEditDefaultValuesProvider::GetDefaultIsCurrency() {
  if (IsDataAvailable()) {
    if (auto* f = dynamic_cast<TFloatField*>(FField)) return f->GetCurrency();
    if (auto* b = dynamic_cast<TBCDField*>(FField)) return b->GetCurrency();
    if (auto* m = dynamic_cast<TFMTBCDField*>(FField)) return m->GetCurrency();
    if (auto* a = dynamic_cast<TAggregateField*>(FField)) return a->GetCurrency();
  }
  return TcxCustomEditDefaultValuesProvider::GetDefaultIsCurrency();
}

bool TcxCustomDBEditDefaultValuesProvider::IsDisplayFormatDefined(bool AIsCurrencyValueAccepted) {
  if (!IsDataAvailable()) return false;
  if (FField->OnGetText.Assigned()) return true;
  if (AIsCurrencyValueAccepted) {
    if (auto* f = dynamic_cast<TFloatField*>(FField); f && f->GetCurrency()) return true;
    if (auto* b = dynamic_cast<TBCDField*>(FField); b && b->GetCurrency()) return true;
    if (auto* m = dynamic_cast<TFMTBCDField*>(FField); m && m->GetCurrency()) return true;
  }
  if (auto* d = dynamic_cast<TDateTimeField*>(FField); d && !d->DisplayFormat().empty()) return true;
  if (auto* s = dynamic_cast<TSQLTimeStampField*>(FField); s && !s->DisplayFormat().empty()) return true;
  if (auto* a = dynamic_cast<TAggregateField*>(FField))
    if (!a->DisplayFormat().empty() || (AIsCurrencyValueAccepted && a->GetCurrency())) return true;
  if (auto* n = dynamic_cast<TNumericField*>(FField); n && !n->DisplayFormat().empty()) return true;
  return false;
}

bool TcxCustomDBEditDefaultValuesProvider::IsDisplayTextHandlerDefined() {
  return IsDisplayFormatDefined(false) && GetDefaultDisplayFormat().empty();
}

bool TcxCustomDBEditDefaultValuesProvider::CheckValidChar(char32_t AChar) {
  return IsDataAvailable() ? FField->IsValidChar(AChar) : TcxCustomEditDefaultValuesProvider::CheckValidChar(AChar);
}
