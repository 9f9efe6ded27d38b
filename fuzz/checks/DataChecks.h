#pragma once
// Checks of the data layer's binary forms: the value stream, the filter stream and the data
// controller's stream ("DataController1").

#include <memory>
#include <string>
#include <vector>

#include "checks/FuzzCheck.h"
#include "platform/rtl/Streams.h"
#include "ui/data/cxCustomData.h"
#include "ui/data/cxData.h"
#include "ui/data/cxDataStorage.h"
#include "ui/data/cxFilter.h"
#include "ui/data/cxVariants.h"

namespace fuzzcheck {

// ---- value stream ---------------------------------------------------------------------------

inline std::string WrittenValue(const Variant& V) {
  TStringStream s;
  WriteVariantValue(s, V);
  return s.DataString();
}

// A value either is refused with EReadError, or it writes (whatever was read can be saved),
// and what it writes reads back to a value that writes the same bytes again.
inline std::string CheckValueStream(const uint8_t* Data, size_t Size) {
  TStringStream in(Bytes(Data, Size));
  Variant value;
  try {
    value = ReadVariantValue(in);
  } catch (const EReadError&) {
    return "";
  }
  const std::string first = WrittenValue(value);
  TStringStream again(first);
  const Variant back = ReadVariantValue(again);
  if (again.Remaining() != 0) return "a written value reads back shorter than it was written";
  CompareVariantValues(value, back);  // comparing never raises
  if (WrittenValue(back) != first) return "a value read back writes other bytes";
  return "";
}

// ---- filter stream --------------------------------------------------------------------------

class TFuzzFilterItem : public TcxFilterCriteriaItem {
  BX_CLASS(TFuzzFilterItem, TcxFilterCriteriaItem)
public:
  using TcxFilterCriteriaItem::TcxFilterCriteriaItem;
  Variant RecordValue(Integer) override { return Null(); }
  String FieldCaption() override { return "F" + std::to_string(ItemLinkIndex()); }
  String FieldExpressionName() override { return FieldCaption(); }

private:
  Integer ItemLinkIndex() const;
};

// Criteria over four item links with the IDs 0 to 3.
class TFuzzCriteria : public TcxFilterCriteria {
  BX_CLASS(TFuzzCriteria, TcxFilterCriteria)
public:
  TFuzzCriteria() {
    for (int i = 0; i < 4; ++i) FLinks.push_back(std::make_unique<TObject>());
  }
  Integer ItemLinkId(TObject* AItemLink) override {
    for (size_t i = 0; i < FLinks.size(); ++i)
      if (FLinks[i].get() == AItemLink) return Integer(i);
    return -1;
  }
  TObject* ItemLinkById(Integer AId) override {
    return AId >= 0 && AId < Integer(FLinks.size()) ? FLinks[size_t(AId)].get() : nullptr;
  }
  TClass ItemClass() const override { return TFuzzFilterItem::StaticClass(); }
  TObject* Link(size_t I) const { return FLinks[I].get(); }

private:
  std::vector<std::unique_ptr<TObject>> FLinks;
};

inline Integer TFuzzFilterItem::ItemLinkIndex() const {
  auto* criteria = dynamic_cast<TFuzzCriteria*>(Criteria());
  return criteria ? criteria->ItemLinkId(ItemLink()) : -1;
}

// A filter with a few conditions, as a user leaves it.
inline void FillCriteria(TFuzzCriteria& Criteria) {
  Criteria.AddItem(nullptr, Criteria.Link(0), foGreater, Variant(5), "5");
  TcxFilterCriteriaItemList* list = Criteria.Root()->AddList(fboOr);
  list->AddItem(Criteria.Link(1), foLike, Variant("a%"), "a%");
  list->AddItem(Criteria.Link(2), foBetween, MakeVariantPair(Variant::FromDateTime(40000.5), Variant::FromDateTime(40001)),
                "dates");
}

// A refused stream leaves the filter as it was and a valid stream loads afterwards; what
// loads saves, and the saved form loads back to the same filter.
inline std::string CheckFilterStream(const uint8_t* Data, size_t Size) {
  TFuzzCriteria criteria;
  FillCriteria(criteria);
  const String before = criteria.SaveToString();
  TStringStream in(Bytes(Data, Size));
  try {
    criteria.LoadFromStream(in);
  } catch (const EReadError&) {
    if (criteria.SaveToString() != before) return "a refused stream changed the filter";
    TStringStream valid(before);
    criteria.LoadFromStream(valid);
    return criteria.SaveToString() == before ? "" : "a valid stream loads differently after a refused one";
  }
  const String saved = criteria.SaveToString();
  criteria.FilterText();
  criteria.FilterCaption();
  TFuzzCriteria other;
  TStringStream again(saved);
  other.LoadFromStream(again);
  if (other.SaveToString() != saved) return "a loaded filter saves differently after loading its own save";
  return "";
}

// ---- data controller stream -----------------------------------------------------------------

// A controller with one column of each value type, in the order of their registration.
class TFuzzController {
public:
  TFuzzController() {
    const TcxValueTypeClass types[] = {
        TcxStringValueType::Class(),   TcxWideStringValueType::Class(), TcxSmallintValueType::Class(),
        TcxIntegerValueType::Class(),  TcxWordValueType::Class(),       TcxBooleanValueType::Class(),
        TcxFloatValueType::Class(),    TcxCurrencyValueType::Class(),   TcxDateTimeValueType::Class(),
        TcxLargeIntValueType::Class(), TcxFMTBcdValueType::Class(),     TcxSQLTimeStampValueType::Class(),
        TcxVariantValueType::Class(),  TcxObjectValueType::Class()};
    for (TcxValueTypeClass type : types) {
      FItems.push_back(std::make_unique<TObject>());
      DC.AddItemField(FItems.back().get())->ChangeValueType(type);
    }
  }
  std::string Saved() {
    TStringStream s;
    DC.SaveToStream(s);
    return s.DataString();
  }
  void Load(const std::string& Bytes) {
    TStringStream s(Bytes);
    DC.LoadFromStream(s);
  }

  TcxDataController DC{nullptr};

private:
  std::vector<std::unique_ptr<TObject>> FItems;
};

// A refused stream raises the documented errors only, and the records that stay can still be
// saved; what loads saves, and the saved form loads back to the same records.
inline std::string CheckDataControllerStream(const uint8_t* Data, size_t Size) {
  TFuzzController controller;
  try {
    controller.Load(Bytes(Data, Size));
  } catch (const EcxInvalidDataControllerOperation&) {
    return "";
  } catch (const EReadError&) {
    const std::string kept = controller.Saved();
    TFuzzController other;
    other.Load(kept);
    return other.Saved() == kept ? "" : "the records left by a refused stream do not load back";
  }
  const std::string saved = controller.Saved();
  TFuzzController other;
  other.Load(saved);
  if (other.Saved() != saved) return "loaded records save differently after loading their own save";
  return "";
}

}  // namespace fuzzcheck
