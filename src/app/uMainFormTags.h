#pragma once
// The tags file as the main window uses it besides its tags view: finding the "Tag" elements,
// renaming the old feature name, the texts of the KML tree's tag drop-down, and the index that
// resolves a placemark's tag without a walk over all tags.

#include <string>
#include <unordered_map>
#include <vector>

#include "scenery/uKMLFeatures.h"

class TQor_XML;

// Moves the cursor onto the "Tag" elements of an active tags document: those of the document
// element when it is itself "Tags", else those of its child "Tags". False (the cursor on an
// empty node set) when there is no "Tags" element: no tags, no error.
bool SelectTagElements(TQor_XML& Tags);

// Rewrites every "Feature" that is exactly "Park" as "LandClassPoly" and saves the document
// (with its backup copy when on) when that changed it. True when it saved. The cursor stays.
bool MigrateTags(TQor_XML& Tags);

// The items of the KML tree's tag drop-down: an empty entry, then the "tag" text of every
// "Tag" element in file order. The cursor stays.
std::vector<std::string> TagComboItems(TQor_XML& Tags);

// Resolves tags as LookupTag does over the same table, through the upper-cased tag of each row
// (the first row in record order wins): a lookup costs one hash probe, not a walk over the
// table. Build it again when the table changes.
class TTagIndex {
public:
  void Build(const TTagTable& Table);
  void Clear();
  TTagLookup Lookup(const std::string& Description) const;
  bool Resolves(const std::string& Description) const;
  size_t Count() const { return FRows.size(); }

private:
  // Upper-cased tag -> what its first row resolves to.
  std::unordered_map<std::string, TTagLookup> FRows;
};
