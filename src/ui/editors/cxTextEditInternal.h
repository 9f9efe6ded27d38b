#pragma once
// What the sources of the text editor share and nobody else uses.

#include <string>
#include <vector>

#include "platform/rtl/Lists.h"

namespace bx_ui_editors {

// A search index over a list of texts: the first item (in list order) equal to a text, or
// starting with a prefix, compared case-insensitively by characters, as AnsiSameText compares.
// Made once for a state of the list; a search costs about log² n.
//
// The items are kept sorted by their folded text (ties in list order); a tree of merged runs over
// that order answers "the smallest item number from a start on" within the run of items that
// share a prefix.
class TLookupItemsIndex {
public:
  explicit TLookupItemsIndex(const TStrings& AItems);

  // The folded form of a text, one key per character, as the case-insensitive comparison sees it.
  static std::u32string FoldKey(const String& AText);

  // The first item equal to AText, -1 when none.
  int FindText(const String& AText) const;
  // The first item at AStart or later whose first characters equal APrefix (not empty), -1 when
  // none.
  int FindPrefix(const String& APrefix, int AStart) const;

private:
  // The smallest item number of at least AStart among the sorted places [ALow, AHigh), or -1.
  int SmallestItemFrom(size_t ALow, size_t AHigh, int AStart) const;

  std::vector<std::u32string> FKeys;  // in sorted order
  // FRuns[k] holds the item numbers in sorted order cut into runs of 2^k, each run ascending;
  // FRuns[0] is the sorted order itself.
  std::vector<std::vector<int>> FRuns;
};

}  // namespace bx_ui_editors
