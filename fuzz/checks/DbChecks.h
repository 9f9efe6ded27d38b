#pragma once
// The data set's filter text: outside input (the data layer's criteria write it, users may too).

#include "checks/FuzzCheck.h"
#include "platform/db/MemDS.h"

namespace fuzzcheck {

// A text either becomes the filter (and filtering keeps at most the records there are) or is
// refused with EDatabaseError, leaving the filter in effect and its records as they were.
inline std::string CheckDbFilter(const uint8_t* Data, size_t Size) {
  const std::string text = Bytes(Data, Size);
  TMemoryDataSet ds(nullptr);
  ds.FieldDefs()->Add("Id", ftInteger);
  ds.FieldDefs()->Add("Name", ftString, 20);
  ds.FieldDefs()->Add("Amount", ftFloat);
  ds.FieldDefs()->Add("Day", ftDateTime);
  std::vector<std::vector<Variant>> rows;
  for (Integer i = 0; i < 20; ++i)
    rows.push_back({Variant(i), Variant(std::string("N").append(std::to_string(i))), Variant(i * 0.5), i % 4 ? Variant(45000.0 + i) : Null()});
  ds.AddRecords(std::move(rows));
  ds.Open();
  ds.SetFilter("Id < 10");
  ds.SetFiltered(true);
  if (ds.RecordCount() != 10) return "the starting filter does not hold";
  try {
    ds.SetFilter(text);
  } catch (const EDatabaseError&) {
    if (ds.Filter() != "Id < 10" || ds.RecordCount() != 10) return "a refused filter changed the one in effect";
    return "";
  }
  if (ds.RecordCount() > 20) return "the filter made records";
  // Case-insensitive filtering reads the same text.
  try {
    ds.SetFilterOptions({foCaseInsensitive});
  } catch (const EDatabaseError&) {
  }
  if (ds.RecordCount() > 20) return "the case-insensitive filter made records";
  return "";
}

}  // namespace fuzzcheck
