#pragma once
// What the data-set lookup editors check and keep apart from their list: the circular-link test
// between the edited field's data set and the list's data set, the texts of their database
// errors, and the grid-mode cache of key display texts (sorted by key; a miss is inserted in
// logarithmic time).

#include <map>

#include "platform/rtl/Variants.h"

class TDataSet;
class TField;

inline constexpr char cxSPropertyAlreadyDefinedByLookupField[] = "Property already defined by lookup field";
inline constexpr char cxSCircularDataLink[] = "Circular datalinks are not allowed";

// Raises EDatabaseError "Circular datalinks are not allowed" when the list data set is the
// bound field's data set, one of its masters (through each data set's DataSource), or the
// parent of one of these nested sets. A chain of masters that comes back to a data set met
// before is circular too. Nothing without a field or a list data set.
void cxCheckCircularDataLink(TField* ABoundField, TDataSet* AListDataSet);

// Key display texts, sorted by key as the data layer compares values (an array key compares by
// its elements).
class TcxDBLookupKeyCache {
public:
  // The cached text of a key; false on a miss.
  bool Find(const Variant& AKey, String& AText) const;
  // Enters a key's text (an empty text too); a key already there keeps its first text.
  void Add(const Variant& AKey, const String& AText);
  void Clear() { FItems.clear(); }
  int Count() const { return int(FItems.size()); }

private:
  struct TKeyLess {
    bool operator()(const Variant& A, const Variant& B) const;
  };
  std::map<Variant, String, TKeyLess> FItems;
};
