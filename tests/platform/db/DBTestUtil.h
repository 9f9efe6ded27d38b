#pragma once
// Data sets for the data-set tests: a memory data set of numbered rows and a link that writes
// down what it is told.

#include <memory>
#include <string>
#include <vector>

#include "platform/db/DB.h"
#include "platform/db/MemDS.h"
#include "platform/rtl/SysUtils.h"

namespace dbtest {

// Fields Id (auto-increment), Name (string 20), Amount (float), Group (integer); rows
// "N1".."Nn", Amount i * 1.5, Group i % 3.
inline std::unique_ptr<TMemoryDataSet> MakeNumbered(Integer ACount, bool AOpen = true) {
  auto ds = std::make_unique<TMemoryDataSet>(nullptr);
  ds->FieldDefs()->Add("Id", ftAutoInc);
  ds->FieldDefs()->Add("Name", ftString, 20);
  ds->FieldDefs()->Add("Amount", ftFloat);
  ds->FieldDefs()->Add("Group", ftInteger);
  std::vector<std::vector<Variant>> rows;
  for (Integer i = 1; i <= ACount; ++i)
    rows.push_back({Null(), Variant(String("N").append(IntToStr(i))), Variant(i * 1.5), Variant(i % 3)});
  ds->AddRecords(std::move(rows));
  if (AOpen) ds->Open();
  return ds;
}

class TRecordingLink : public TDataLink {
public:
  std::vector<std::string> Log;
  bool LogRecordChanges = true;

protected:
  void ActiveChanged() override { Log.push_back(Active() ? "active" : "inactive"); }
  void DataEvent(TDataEvent AEvent, NativeInt AInfo) override {
    if (AEvent == deDisabledStateChange) Log.push_back("disabled-state(" + std::to_string(AInfo) + ")");
    TDataLink::DataEvent(AEvent, AInfo);
  }
  void DataSetChanged() override { Log.push_back("changed"); }
  void DataSetScrolled(Integer ADistance) override { Log.push_back("scrolled(" + std::to_string(ADistance) + ")"); }
  void EditingChanged() override { Log.push_back(Editing() ? "editing" : "not-editing"); }
  void LayoutChanged() override { Log.push_back("layout"); }
  void RecordChanged(TField* AField) override {
    if (LogRecordChanges) Log.push_back(AField ? "record(" + AField->FieldName() + ")" : "record");
  }
  void UpdateData() override { Log.push_back("update-data"); }
};

inline std::string Joined(const std::vector<std::string>& AList) {
  std::string s;
  for (const auto& item : AList) s += (s.empty() ? "" : " ") + item;
  return s;
}

}  // namespace dbtest
