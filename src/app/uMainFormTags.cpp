#include "app/uMainFormTags.h"

#include "platform/rtl/SysUtils.h"
#include "qor/uQor_String.h"
#include "qor/uQor_Variant.h"
#include "qor/uQor_XML.h"

namespace {

// The upper-cased, trimmed first line of a description: what a tag is compared by.
std::string TagKeyOfDescription(const std::string& Description) {
  return qorTrimBlanks(AnsiUpperCase(Description.substr(0, Description.find_first_of("\r\n"))));
}

}  // namespace

bool SelectTagElements(TQor_XML& Tags) {
  Tags.SelectRoot();
  if (!AnsiSameText(Tags.NodeName(), "Tags")) {
    Tags.SelectChildren("Tags");
    if (Tags.Eof()) return false;
  }
  Tags.SelectChildren("Tag");
  return !Tags.Eof();
}

bool MigrateTags(TQor_XML& Tags) {
  {
    TQor_XMLCursorGuard Guard(Tags);
    if (SelectTagElements(Tags))
      for (; !Tags.Eof(); Tags.Next())
        if (qorVarToStr(Tags.GetValue("Feature")) == "Park") Tags.SetValue("Feature", Variant("LandClassPoly"));
  }
  if (!Tags.IsModified()) return false;
  Tags.SaveToFile();
  return true;
}

std::vector<std::string> TagComboItems(TQor_XML& Tags) {
  std::vector<std::string> Items{std::string()};
  TQor_XMLCursorGuard Guard(Tags);
  if (SelectTagElements(Tags))
    for (; !Tags.Eof(); Tags.Next()) Items.push_back(qorVarToStr(Tags.GetValue("tag")));
  return Items;
}

void TTagIndex::Build(const TTagTable& Table) {
  FRows.clear();
  FRows.reserve(Table.size());
  for (const TTagRow& Row : Table) {
    std::string Key = AnsiUpperCase(qorVarToStr(Row.Tag));
    if (FRows.count(Key)) continue;
    // The row alone, through the same resolution as the full lookup.
    TTagLookup Found = LookupTag(TTagTable{Row}, Key);
    if (Found.Found) FRows.emplace(std::move(Key), std::move(Found));
  }
}

void TTagIndex::Clear() { FRows.clear(); }

TTagLookup TTagIndex::Lookup(const std::string& Description) const {
  const std::string Key = TagKeyOfDescription(Description);
  if (Key == "POLYGONHOLE") return LookupTag({}, Key);
  auto It = FRows.find(Key);
  return It == FRows.end() ? TTagLookup{} : It->second;
}

bool TTagIndex::Resolves(const std::string& Description) const {
  const std::string Key = TagKeyOfDescription(Description);
  return Key == "POLYGONHOLE" || FRows.count(Key) != 0;
}
