// The "DataController1" stream of a data controller's records.
//
// Loading checks the whole stream before it touches a record: the records are first read
// into a scratch record that is thrown away, and only a stream that reads completely replaces
// the controller's records. A truncated or damaged stream leaves them as they were.

#include "platform/rtl/Streams.h"
#include "ui/data/cxCustomData.h"
#include "ui/data/cxCustomDataProvider.h"
#include "ui/data/cxCustomDataRows.h"
#include "ui/data/cxVariants.h"

namespace {

const char* const cxDataControllerSignature = "DataController1";

// Marks the stored definitions, installs the stream order (field list order) and removes it
// however the operation ends.
class StreamOrderScope {
public:
  StreamOrderScope(TcxCustomDataController* AController, bool AProviderMode) : FStorage(AController->DataStorage()) {
    TcxValueDefs* defs = FStorage->ValueDefs();
    TcxCustomDataFieldList* fields = AController->Fields();
    for (Integer i = 0; i < defs->Count(); ++i) {
      TcxValueDef* def = defs->Items(i);
      auto* field = dynamic_cast<TcxCustomDataField*>(def->FieldLink());
      const bool stored = !AProviderMode && !(field && field->IsInternal());
      def->SetInStream(stored);
      if (stored) FStored.push_back(def);
    }
    FStorage->SetStreamOrder([fields](TcxValueDef* a, TcxValueDef* b) {
      auto* fa = dynamic_cast<TcxCustomDataField*>(a->FieldLink());
      auto* fb = dynamic_cast<TcxCustomDataField*>(b->FieldLink());
      const Integer ia = fa ? fields->IndexOf(fa) : Integer(1) << 30;
      const Integer ib = fb ? fields->IndexOf(fb) : Integer(1) << 30;
      return ia - ib;
    });
    std::vector<TcxValueDef*> ordered;
    for (Integer i = 0; i < defs->Count(); ++i)
      if (defs->Items(i)->InStream()) ordered.push_back(defs->Items(i));
    FStored = std::move(ordered);
  }
  ~StreamOrderScope() { FStorage->ClearStreamOrder(); }
  const std::vector<TcxValueDef*>& Stored() const { return FStored; }

private:
  TcxDataStorage* FStorage;
  std::vector<TcxValueDef*> FStored;
};

[[noreturn]] void InvalidFormat() { throw EcxInvalidDataControllerOperation(cxSDataInvalidStreamFormat); }

}  // namespace

void TcxCustomDataController::SaveToStream(TStream& AStream) {
  TcxWriter writer(&AStream);
  writer.WriteString(cxDataControllerSignature);
  StreamOrderScope order(this, IsProviderMode());
  writer.WriteInteger(Integer(order.Stored().size()));
  for (TcxValueDef* def : order.Stored()) writer.WriteString(def->ValueTypeClass()->ClassName());
  const Integer count = GetRecordCount();
  writer.WriteInteger(count);
  for (Integer r = 0; r < count; ++r) FDataStorage->SaveRecord(r, AStream);
}

void TcxCustomDataController::LoadFromStream(TStream& AStream) {
  if (IsProviderMode()) throw EcxInvalidDataControllerOperation(cxSDataProviderModeError);
  TcxReader reader(&AStream);
  if (reader.ReadString() != cxDataControllerSignature) InvalidFormat();
  const Integer count = reader.ReadInteger();
  StreamOrderScope order(this, false);
  if (count != Integer(order.Stored().size())) InvalidFormat();
  for (TcxValueDef* def : order.Stored())
    if (reader.ReadString() != def->ValueTypeClass()->ClassName()) InvalidFormat();
  const Integer records = reader.ReadInteger();
  if (records < 0) InvalidFormat();
  // Every record takes at least one byte: a count beyond the rest of the stream is a damaged
  // stream, refused before anything is allocated.
  const Int64 start = AStream.Position();
  if (Int64(records) > AStream.Size() - start) throw EReadError("Stream read error");

  // Dry run: every record is read into one scratch record at the end of the storage.
  {
    const Integer scratch = FDataStorage->AddRecord();
    try {
      for (Integer r = 0; r < records; ++r) FDataStorage->LoadRecord(scratch, AStream);
    } catch (...) {
      FDataStorage->RemoveRecord(scratch);
      throw;
    }
    FDataStorage->RemoveRecord(scratch);
  }
  AStream.SetPosition(start);

  BeginUpdate();
  try {
    Provider()->ResetEditing();
    FInfo->Selection()->ClearWithAnchor();
    SetRecordCount(records);
    for (Integer r = 0; r < GetRecordCount(); ++r) FDataStorage->LoadRecord(r, AStream);
    FInfo->DataChanged();
  } catch (...) {
    EndUpdate();
    throw;
  }
  EndUpdate();
}
