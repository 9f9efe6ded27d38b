// The bar layout kept between runs: the manager's options, every bar's place, visibility and
// links, and the links of every named sub-item, in the settings store or in an INI file; the
// dock-control paths those stores use; the design copy of the owner form that resets need.
//
// Loading never trusts the counts a store holds: it walks the keys and sections that exist
// (an edited "BarCount" of two thousand million costs nothing), reads ordinals only inside
// their enumerations, and finds items by name through one index per load.

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <functional>
#include <memory>
#include <string_view>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "platform/rtl/Files.h"
#include "platform/rtl/IniFiles.h"
#include "platform/rtl/NameIndex.h"
#include "platform/rtl/Registry.h"
#include "platform/rtl/Streams.h"
#include "platform/rtl/SysUtils.h"
#include "platform/vcl/Controls.h"
#include "platform/vcl/Dialogs.h"
#include "platform/vcl/Forms.h"
#include "ui/bars/dxBarBars.h"
#include "ui/bars/dxBarDockControl.h"
#include "ui/bars/dxBarInternal.h"
#include "ui/bars/dxBarItemLinks.h"
#include "ui/bars/dxBarItems.h"
#include "ui/bars/dxBarManager.h"
#include "ui/bars/dxBarQuickCustomize.h"
#include "ui/foundation/cxClasses.h"

namespace {

int& LayoutSavesOfProcess() {
  static int count = 0;
  return count;
}

bool& DesignCopyReadingFlag() {
  static bool reading = false;
  return reading;
}

// The manager's updates locked for a scope, the previous lock given back.
class TLayoutLock {
public:
  explicit TLayoutLock(TdxBarManager* AManager) : FManager(AManager), FPrevious(AManager->LockUpdate()) {
    FManager->SetLockUpdate(true);
  }
  ~TLayoutLock() { FManager->SetLockUpdate(FPrevious); }
  TLayoutLock(const TLayoutLock&) = delete;
  TLayoutLock& operator=(const TLayoutLock&) = delete;

private:
  TdxBarManager* FManager;
  bool FPrevious;
};

// The store's text for an ordinal outside its enumeration: the value is unreadable.
[[noreturn]] void LayoutBadValue(const String& AName) {
  throw EConvertError("Invalid value for '" + AName + "'");
}

template <class E>
E LayoutOrdinal(Integer AValue, E ALast, const String& AName) {
  if (AValue < 0 || AValue > Integer(ALast)) LayoutBadValue(AName);
  return E(AValue);
}

// The link's UserDefine as its stored byte: 1 caption, 2 glyph, 4 paint style, 8 width; other
// bits are not defined and are dropped on reading.
constexpr uint32_t kUserDefineBits = 0x0F;

// CompareText's equality: ASCII letters without regard to case, other bytes as they are.
bool LayoutSameText(std::string_view A, std::string_view B) {
  if (A.size() != B.size()) return false;
  for (size_t i = 0; i < A.size(); ++i) {
    char a = A[i], b = B[i];
    if (a >= 'a' && a <= 'z') a = char(a - 'a' + 'A');
    if (b >= 'a' && b <= 'z') b = char(b - 'a' + 'A');
    if (a != b) return false;
  }
  return true;
}

// "Bar12" with APrefix "Bar" gives 12; names that are not the prefix and a canonical decimal
// number (no sign, no leading zero, at most nine digits) give -1.
int LayoutIndexOf(const String& AName, const String& APrefix) {
  if (AName.size() <= APrefix.size() || AName.size() > APrefix.size() + 9) return -1;
  if (!LayoutSameText(std::string_view(AName).substr(0, APrefix.size()), APrefix)) return -1;
  const std::string_view digits = std::string_view(AName).substr(APrefix.size());
  if (digits.size() > 1 && digits[0] == '0') return -1;
  int n = 0;
  for (char c : digits) {
    if (c < '0' || c > '9') return -1;
    n = n * 10 + (c - '0');
  }
  return n;
}

// The numbers below ALimit of the names that carry APrefix, ascending and each once.
std::vector<int> LayoutIndexes(const std::vector<String>& ANames, const String& APrefix, Integer ALimit) {
  std::vector<int> result;
  for (const String& name : ANames)
    if (const int i = LayoutIndexOf(name, APrefix); i >= 0 && i < ALimit) result.push_back(i);
  // Keys and sections are mostly kept in their numbers' order.
  if (!std::is_sorted(result.begin(), result.end())) std::sort(result.begin(), result.end());
  result.erase(std::unique(result.begin(), result.end()), result.end());
  return result;
}

// The registry key of a layout: a leading "\" added, one trailing "\" removed. Empty for an
// empty path and for a path that names the root itself (which must never be cleared).
String LayoutRegistryKey(const String& APath) {
  if (APath.empty()) return "";
  String key = APath[0] == '\\' ? APath : "\\" + APath;
  if (key.size() > 1 && key.back() == '\\') key.pop_back();
  if (key.find_first_not_of('\\') == String::npos) return "";
  return key;
}

}  // namespace

namespace bx_ui_bars {

bool& ResettingLinks() {
  static bool resetting = false;
  return resetting;
}

}  // namespace bx_ui_bars

// ---- The stores -------------------------------------------------------------------------------------

namespace bx_ui_bars {

// The manager's items by name without regard to case (the first of a name wins, as in
// ItemByName). The names lie one after the other in one text, in the items' order: links are
// mostly read in the order of their items, so the item after the last one found is tried first.
class TLayoutItemIndex {
public:
  explicit TLayoutItemIndex(TdxBarManager* AManager) {
    const size_t count = size_t(AManager->ItemCount());
    FItems.reserve(count);
    FEnds.reserve(count);
    FIndex.Reserve(count);
    for (size_t i = 0; i < count; ++i) {
      TdxBarItem* item = AManager->Items(int(i));
      const String& name = item->Name();
      if (name.empty()) continue;
      FNames += name;
      FEnds.push_back(FNames.size());
      FItems.push_back(item);
      const uint32_t pos = uint32_t(FItems.size() - 1);
      const uint32_t first = FIndex.Insert(AsciiNameHash(name), pos, [&](uint32_t P) { return LayoutSameText(NameAt(P), name); });
      // A later item of the same name stands for the first one.
      if (first != pos) FItems.back() = FItems[first];
    }
  }
  TdxBarItem* Find(const String& AName) const {
    if (AName.empty()) return nullptr;
    if (FLast + 1 < FItems.size() && LayoutSameText(NameAt(FLast + 1), AName)) return FItems[++FLast];
    const uint32_t at = FIndex.Find(AsciiNameHash(AName), [&](uint32_t P) { return LayoutSameText(NameAt(P), AName); });
    if (at == TNameIndex::npos) return nullptr;
    FLast = at;
    return FItems[at];
  }

private:
  std::string_view NameAt(size_t APos) const {
    const size_t begin = APos ? FEnds[APos - 1] : 0;
    return std::string_view(FNames).substr(begin, FEnds[APos] - begin);
  }
  String FNames;
  std::vector<size_t> FEnds;   // where each name ends in FNames
  std::vector<TdxBarItem*> FItems;
  TNameIndex FIndex;
  mutable size_t FLast = size_t(-1);
};

// The values a store reads and writes, one implementation per store. Names are the stored
// names; a "place" is a registry key or an INI section.
class TLayoutStore {
public:
  virtual ~TLayoutStore() = default;
  // Makes APlace current (created when writing); false when it does not exist.
  virtual bool Open(const String& APlace, bool ACreate) = 0;
  virtual bool Has(const String& AName) = 0;
  // Reading: a value the place does not keep reads as ADefault in either store, and the values
  // after it still count (a registry value kept in another kind raises; an INI file reads a
  // text that is no number as ADefault).
  String ReadString(const String& AName, const String& ADefault) {
    return Has(AName) ? ReadKeptString(AName, ADefault) : ADefault;
  }
  Integer ReadInteger(const String& AName, Integer ADefault) {
    return Has(AName) ? ReadKeptInteger(AName, ADefault) : ADefault;
  }
  bool ReadBool(const String& AName, bool ADefault) { return Has(AName) ? ReadKeptBool(AName, ADefault) : ADefault; }
  // The link's overrides, none when not kept.
  uint32_t ReadUserDefine() { return Has("UserDefine") ? ReadKeptUserDefine() : 0; }
  virtual void WriteString(const String& AName, const String& AValue) = 0;
  virtual void WriteInteger(const String& AName, Integer AValue) = 0;
  virtual void WriteBool(const String& AName, bool AValue) = 0;
  virtual void WriteUserDefine(uint32_t AValue) = 0;
  // Glyphs are kept by the registry only.
  virtual bool KeepsGlyphs() const { return false; }
  virtual void WriteGlyph(TBitmap*) {}
  virtual void ReadGlyph(TdxBarItemLink*) {}
  // The place of link j of the list kept at APlace; the link numbers kept below ALimit.
  virtual String LinkPlace(const String& APlace, int AIndex) = 0;
  virtual std::vector<int> LinkIndexes(const String& APlace, Integer ALimit) = 0;
  // Whether a link is taken at all (the INI file skips links without an item name).
  virtual bool LinkPresent() { return true; }
  // Whether a sub-item's list is kept (the INI file: an "ItemLinkCount" of at least 0).
  virtual bool ListPresent(const String& APlace) { return Open(APlace, false); }
  virtual bool BarPresent(const String& APlace) { return Open(APlace, false); }

protected:
  // The values the current place keeps.
  virtual String ReadKeptString(const String& AName, const String& ADefault) = 0;
  virtual Integer ReadKeptInteger(const String& AName, Integer ADefault) = 0;
  virtual bool ReadKeptBool(const String& AName, bool ADefault) = 0;
  virtual uint32_t ReadKeptUserDefine() = 0;
};

class TRegistryLayoutStore : public TLayoutStore {
public:
  TRegistry Reg;
  bool Open(const String& APlace, bool ACreate) override {
    return ACreate ? Reg.OpenKey(APlace, true) : Reg.OpenKeyReadOnly(APlace);
  }
  bool Has(const String& AName) override { return Reg.ValueExists(AName); }
  void WriteString(const String& AName, const String& AValue) override { Reg.WriteString(AName, AValue); }
  void WriteInteger(const String& AName, Integer AValue) override { Reg.WriteInteger(AName, AValue); }
  void WriteBool(const String& AName, bool AValue) override { Reg.WriteBool(AName, AValue); }
  void WriteUserDefine(uint32_t AValue) override {
    const Byte b = Byte(AValue);
    Reg.WriteBinaryData("UserDefine", &b, 1);
  }
  bool KeepsGlyphs() const override { return true; }
  void WriteGlyph(TBitmap* AGlyph) override {
    TMemoryStream stream;
    AGlyph->SaveToStream(stream);
    Reg.WriteBinaryData("UserGlyph", stream.Memory(), Integer(stream.Size()));
  }
  void ReadGlyph(TdxBarItemLink* ALink) override {
    const Integer size = Reg.GetDataSize("UserGlyph");
    if (size < 0) LayoutBadValue("UserGlyph");
    // No bytes: the flag without a glyph, as an INI file leaves it.
    if (size == 0) return;
    std::vector<Byte> data(static_cast<size_t>(size));
    if (size > 0) Reg.ReadBinaryData("UserGlyph", data.data(), size);
    TMemoryStream stream;
    if (size > 0) stream.WriteBuffer(data.data(), size);
    stream.SetPosition(0);
    TBitmap glyph;
    glyph.LoadFromStream(stream);
    ALink->SetUserGlyph(&glyph);
  }
  String LinkPlace(const String& APlace, int AIndex) override { return APlace + "\\ItemLink" + IntToStr(AIndex); }
  std::vector<int> LinkIndexes(const String& APlace, Integer ALimit) override {
    if (!Reg.OpenKeyReadOnly(APlace)) return {};
    return LayoutIndexes(Reg.Store().KeyNames(), "ItemLink", ALimit);
  }

protected:
  String ReadKeptString(const String& AName, const String&) override { return Reg.ReadString(AName); }
  Integer ReadKeptInteger(const String& AName, Integer) override { return Reg.ReadInteger(AName); }
  bool ReadKeptBool(const String& AName, bool) override { return Reg.ReadBool(AName); }
  uint32_t ReadKeptUserDefine() override {
    Byte b = 0;
    if (Reg.GetDataSize("UserDefine") != 1) LayoutBadValue("UserDefine");
    Reg.ReadBinaryData("UserDefine", &b, 1);
    return b;
  }
};

class TIniLayoutStore : public TLayoutStore {
public:
  explicit TIniLayoutStore(const String& AFileName) : Ini(AFileName) {}
  TMemIniFile Ini;
  String Section;
  // The INI file's sections of this manager by kind, found in one walk over the names.
  std::unordered_map<String, std::vector<int>> LinksOf;  // upper-case list section -> link numbers
  std::vector<String> BarSections;

  void IndexSections(const String& APrefix) {
    for (const String& name : Ini.SectionNames()) {
      if (name.size() <= APrefix.size() || CompareText(name.substr(0, APrefix.size()), APrefix) != 0) continue;
      const String rest = name.substr(APrefix.size());
      const size_t dot = rest.rfind(".ItemLink");
      if (dot != String::npos) {
        const int j = LayoutIndexOf(rest.substr(dot + 1), "ItemLink");
        if (j >= 0) LinksOf[UpperCase(name.substr(0, APrefix.size() + dot))].push_back(j);
      } else if (LayoutIndexOf(rest, "Bar") >= 0) {
        BarSections.push_back(rest);
      }
    }
  }
  bool Open(const String& APlace, bool ACreate) override {
    Section = APlace;
    return ACreate || Ini.SectionExists(APlace);
  }
  bool Has(const String& AName) override { return Ini.ValueExists(Section, AName); }
  void WriteString(const String& AName, const String& AValue) override { Ini.WriteString(Section, AName, AValue); }
  void WriteInteger(const String& AName, Integer AValue) override { Ini.WriteInteger(Section, AName, AValue); }
  void WriteBool(const String& AName, bool AValue) override { Ini.WriteBool(Section, AName, AValue); }
  void WriteUserDefine(uint32_t AValue) override { Ini.WriteInteger(Section, "UserDefine", Integer(AValue)); }
  String LinkPlace(const String& APlace, int AIndex) override { return APlace + ".ItemLink" + IntToStr(AIndex); }
  std::vector<int> LinkIndexes(const String& APlace, Integer ALimit) override {
    auto it = LinksOf.find(UpperCase(APlace));
    if (it == LinksOf.end()) return {};
    std::vector<int> result;
    for (int j : it->second)
      if (j < ALimit) result.push_back(j);
    if (!std::is_sorted(result.begin(), result.end())) std::sort(result.begin(), result.end());
    result.erase(std::unique(result.begin(), result.end()), result.end());
    return result;
  }
  bool LinkPresent() override { return !Ini.ReadString(Section, "ItemName", "").empty(); }
  bool ListPresent(const String& APlace) override {
    return Ini.ReadInteger(APlace, "ItemLinkCount", -1) >= 0;
  }
  bool BarPresent(const String& APlace) override { return Ini.ReadInteger(APlace, "Row", -1000) >= -999; }

protected:
  String ReadKeptString(const String& AName, const String& ADefault) override {
    return Ini.ReadString(Section, AName, ADefault);
  }
  Integer ReadKeptInteger(const String& AName, Integer ADefault) override {
    return Ini.ReadInteger(Section, AName, ADefault);
  }
  bool ReadKeptBool(const String& AName, bool ADefault) override { return Ini.ReadBool(Section, AName, ADefault); }
  uint32_t ReadKeptUserDefine() override { return uint32_t(Ini.ReadInteger(Section, "UserDefine", 0)); }
};

// Writes and reads one manager's layout through a store.
class TLayoutWriter {
public:
  TLayoutWriter(TdxBarManager* AManager, TLayoutStore& AStore) : FManager(AManager), FStore(AStore) {}

  void WriteManager() {
    if (FManager->SupportsRecentItems()) {
      FStore.WriteBool("MenusShowRecentItemsFirst", FManager->MenusShowRecentItemsFirst());
      FStore.WriteBool("ShowFullMenusAfterDelay", FManager->ShowFullMenusAfterDelay());
    }
    FStore.WriteBool("LargeIcons", FManager->LargeIcons());
    FStore.WriteInteger("MenuAnimations", FManager->MenuAnimations());
    FStore.WriteBool("ShowHint", FManager->ShowHint());
    FStore.WriteBool("ShowShortCutInHint", FManager->ShowShortCutInHint());
    FStore.WriteInteger("BarCount", int(StoredBars(FManager).size()));
  }

  // The bars a layout holds: all but an open quick drop-down's temporary bar.
  static std::vector<TdxBar*> StoredBars(TdxBarManager* AManager) {
    std::vector<TdxBar*> bars;
    TdxBars* all = AManager->Bars();
    for (int i = 0; all && i < all->Count(); ++i)
      if (!IsQuickDropDownBar(all->Items(i))) bars.push_back(all->Items(i));
    return bars;
  }

  void WriteBar(TdxBar* ABar) {
    FStore.WriteString("Caption", ABar->Caption());
    if (ABar->DockedDockControl())
      FStore.WriteString("DockedDockControl", FManager->DockControlPath(ABar->DockedDockControl()));
    FStore.WriteInteger("DockedDockingStyle", ABar->DockedDockingStyle());
    FStore.WriteInteger("DockedLeft", ABar->DockedLeft());
    FStore.WriteInteger("DockedTop", ABar->DockedTop());
    FStore.WriteBool("OneOnRow", ABar->OneOnRow());
    FStore.WriteInteger("Row", ABar->Row());
    FStore.WriteInteger("FloatLeft", ABar->FloatLeft());
    FStore.WriteInteger("FloatTop", ABar->FloatTop());
    FStore.WriteInteger("FloatClientWidth", ABar->FloatClientWidth());
    FStore.WriteInteger("FloatClientHeight", ABar->FloatClientHeight());
    if (ABar->DockControl()) FStore.WriteString("DockControl", FManager->DockControlPath(ABar->DockControl()));
    FStore.WriteInteger("DockingStyle", ABar->DockingStyle());
    FStore.WriteBool("Visible", ABar->Visible());
  }

  // The list's count goes to the current place; each link with a named item to its own.
  void WriteLinks(const String& APlace, TdxBarItemLinks* ALinks, bool ABarLinks) {
    FStore.WriteInteger("ItemLinkCount", ALinks->Count());
    const bool usage = FManager->SupportsRecentItems() && ALinks->UsesRecentItems();
    // The recent positions in one walk (a link's own position is a walk of the order).
    std::unordered_map<const TdxBarItemLink*, int> recent;
    if (usage) {
      recent.reserve(ALinks->RecentOrder().size());
      int n = 0;
      for (const TdxBarItemLink* l : ALinks->RecentOrder()) recent.emplace(l, n++);
    }
    for (int j = 0; j < ALinks->Count(); ++j) {
      TdxBarItemLink* link = ALinks->Items(j);
      if (!link->Item() || link->Item()->Name().empty()) continue;
      FStore.Open(FStore.LinkPlace(APlace, j), true);
      FStore.WriteString("ItemName", link->Item()->Name());
      FStore.WriteBool("BeginGroup", link->BeginGroup());
      const TdxBarUserDefines defines = link->UserDefine();
      FStore.WriteUserDefine(defines.Bits() & kUserDefineBits);
      if (defines.Contains(udCaption)) FStore.WriteString("UserCaption", link->UserCaption());
      // A flag without a glyph (a layout read from an INI file) keeps no bytes.
      if (defines.Contains(udGlyph) && FStore.KeepsGlyphs() && !link->UserGlyph()->Empty())
        FStore.WriteGlyph(link->UserGlyph());
      if (defines.Contains(udPaintStyle)) FStore.WriteInteger("UserPaintStyle", link->UserPaintStyle());
      if (defines.Contains(udWidth)) FStore.WriteInteger("UserWidth", link->UserWidth());
      if (ABarLinks) FStore.WriteBool("Visible", link->Visible());
      if (usage) {
        FStore.WriteInteger("UseCount", link->UseCount());
        auto it = recent.find(link);
        FStore.WriteInteger("RecentIndex", it == recent.end() ? -1 : it->second);
      }
    }
  }

  void ReadManager() {
    // Each value on its own: one that cannot be read leaves the option as it is.
    auto apply = [&](const char* AName, const std::function<void()>& AApply) {
      if (!FStore.Has(AName)) return;
      try {
        AApply();
      } catch (const Exception&) {
      }
    };
    if (FManager->SupportsRecentItems()) {
      apply("MenusShowRecentItemsFirst", [&] {
        FManager->SetMenusShowRecentItemsFirst(FStore.ReadBool("MenusShowRecentItemsFirst", FManager->MenusShowRecentItemsFirst()));
      });
      apply("ShowFullMenusAfterDelay", [&] {
        FManager->SetShowFullMenusAfterDelay(FStore.ReadBool("ShowFullMenusAfterDelay", FManager->ShowFullMenusAfterDelay()));
      });
    }
    apply("LargeIcons", [&] { FManager->SetLargeIcons(FStore.ReadBool("LargeIcons", FManager->LargeIcons())); });
    apply("MenuAnimations", [&] {
      FManager->SetMenuAnimations(LayoutOrdinal(FStore.ReadInteger("MenuAnimations", FManager->MenuAnimations()), maFade,
                                                "MenuAnimations"));
    });
    apply("ShowHint", [&] { FManager->SetShowHint(FStore.ReadBool("ShowHint", FManager->ShowHint())); });
    apply("ShowShortCutInHint", [&] {
      FManager->SetShowShortCutInHint(FStore.ReadBool("ShowShortCutInHint", FManager->ShowShortCutInHint()));
    });
  }

  // The bars kept at APlaces (their numbers), the manager's bars matched by number.
  void ReadBars(const String& APrefix, const std::vector<int>& ANumbers) {
    TdxBars* bars = FManager->Bars();
    for (int i = 0; i < bars->Count(); ++i) ApplyVisible(bars->Items(i), false);
    const int available = bars->Count() + int(ANumbers.size());
    for (int i : ANumbers) {
      const String place = APrefix + IntToStr(i);
      if (!FStore.BarPresent(place)) continue;
      // A stored number far beyond the stored bars would make bars nobody kept.
      if (i >= available) break;
      while (bars->Count() <= i) bars->Add();
      ReadBar(bars->Items(i), place);
    }
  }

  // Reads the list kept at APlace into ALinks.
  void ReadLinks(const String& APlace, TdxBarItemLinks* ALinks, bool ABarLinks) {
    Integer count = 0;
    if (FStore.Open(APlace, false) && FStore.Has("ItemLinkCount")) {
      try {
        count = FStore.ReadInteger("ItemLinkCount", -1);
      } catch (const Exception&) {
        count = -1;
      }
      // A count that cannot be read says nothing of the list: it stays as it is.
      if (count < 0) return;
    }
    ALinks->Clear();
    const bool usage = FManager->SupportsRecentItems() && ALinks->UsesRecentItems();
    for (int j : FStore.LinkIndexes(APlace, count)) {
      if (!FStore.Open(FStore.LinkPlace(APlace, j), false) || !FStore.LinkPresent()) continue;
      TdxBarItemLink* link = ALinks->Add();
      // A value the link does not keep reads as its default; one kept but unreadable ends the
      // link.
      try {
        TdxBarItem* item = FIndex.Find(FStore.ReadString("ItemName", ""));
        if (!item) {
          delete link;
          continue;
        }
        try {
          link->SetItem(item);
        } catch (const Exception&) {
          // A sub-item that would contain itself.
          delete link;
          continue;
        }
        link->SetBeginGroup(FStore.ReadBool("BeginGroup", false));
        const uint32_t bits = FStore.ReadUserDefine();
        const TdxBarUserDefines defines = TdxBarUserDefines::FromBits(bits & kUserDefineBits);
        link->SetUserDefine(defines);
        if (defines.Contains(udCaption)) link->SetUserCaption(FStore.ReadString("UserCaption", ""));
        if (defines.Contains(udGlyph) && FStore.KeepsGlyphs() && FStore.Has("UserGlyph")) FStore.ReadGlyph(link);
        if (defines.Contains(udPaintStyle))
          link->SetUserPaintStyle(LayoutOrdinal(FStore.ReadInteger("UserPaintStyle", 0), psCaptionGlyph, "UserPaintStyle"));
        if (defines.Contains(udWidth)) link->SetUserWidth(FStore.ReadInteger("UserWidth", 100));
        if (ABarLinks) link->SetVisible(FStore.ReadBool("Visible", true));
        if (usage) {
          if (FStore.Has("UseCount")) link->SetLoadedUseCount(std::max(0, FStore.ReadInteger("UseCount", 0)));
          if (FStore.Has("RecentIndex")) link->SetLoadedRecentIndex(FStore.ReadInteger("RecentIndex", -1));
        }
      } catch (const Exception&) {
        // The rest of this link is skipped; the next one follows.
      }
    }
    ALinks->ApplyLoadedState(true);
  }

  void ReadSubItemLists(const String& APrefix) {
    for (int i = 0; i < FManager->ItemCount(); ++i) {
      auto* sub = dynamic_cast<TCustomdxBarSubItem*>(FManager->Items(i));
      if (!sub || sub->Name().empty()) continue;
      const String place = APrefix + sub->Name();
      if (FStore.ListPresent(place)) ReadLinks(place, sub->ItemLinks(), false);
    }
  }

private:
  void ReadBar(TdxBar* ABar, const String& APlace) {
    const bool locked = ABar->UpdateLocked();
    ABar->SetUpdateLocked(true);
    TcxObjectLinkScope barAlive(ABar);
    try {
      ReadLinks(APlace, ABar->ItemLinks(), true);
      ReadBarValues(ABar, APlace);
    } catch (...) {
      if (barAlive.Alive()) ABar->SetUpdateLocked(locked);
      throw;
    }
    if (barAlive.Alive()) ABar->SetUpdateLocked(locked);
  }

  // Visibility read from a layout fires no bar event.
  void ApplyVisible(TdxBar* ABar, bool AVisible) {
    const TdxBarEvent handler = FManager->OnBarVisibleChange;
    FManager->OnBarVisibleChange = TdxBarEvent();
    try {
      ABar->SetVisible(AVisible);
    } catch (...) {
      FManager->OnBarVisibleChange = handler;
      throw;
    }
    FManager->OnBarVisibleChange = handler;
  }

  // A value the bar does not keep reads as the bar's own (the designed one: the caption, the
  // place) in either store, and the values after it still count; "Visible" reads as hidden, and
  // no dock control as none. A value kept but unreadable shows the bar with what came before it.
  void ReadBarValues(TdxBar* ABar, const String& APlace) {
    try {
      FStore.Open(APlace, false);
      ABar->SetCaption(FStore.ReadString("Caption", ABar->Caption()));
      ABar->SetDockedDockControl(FManager->DockControlByPath(FStore.ReadString("DockedDockControl", "")));
      // The stored side alone, without docking anything.
      ABar->SetDockedDockingStyle(LayoutOrdinal(FStore.ReadInteger("DockedDockingStyle", ABar->DockedDockingStyle()),
                                                dsBottom, "DockedDockingStyle"));
      ABar->SetDockedLeft(FStore.ReadInteger("DockedLeft", ABar->DockedLeft()));
      ABar->SetDockedTop(FStore.ReadInteger("DockedTop", ABar->DockedTop()));
      ABar->SetOneOnRow(FStore.ReadBool("OneOnRow", ABar->OneOnRow()));
      ABar->SetRow(FStore.ReadInteger("Row", ABar->Row()));
      ABar->SetFloatLeft(FStore.ReadInteger("FloatLeft", ABar->FloatLeft()));
      ABar->SetFloatTop(FStore.ReadInteger("FloatTop", ABar->FloatTop()));
      ABar->SetFloatClientWidth(FStore.ReadInteger("FloatClientWidth", ABar->FloatClientWidth()));
      ABar->SetFloatClientHeight(FStore.ReadInteger("FloatClientHeight", ABar->FloatClientHeight()));
      ABar->SetDockControl(FManager->DockControlByPath(FStore.ReadString("DockControl", "")));
      const TdxBarDockingStyle side =
          LayoutOrdinal(FStore.ReadInteger("DockingStyle", ABar->DockingStyle()), dsBottom, "DockingStyle");
      // The side of a placed dock control is already the bar's: writing it would take the bar
      // out to the form's edge.
      if (!(ABar->DockControl() && side == ABar->DockingStyle())) ABar->SetDockingStyle(side);
      ApplyVisible(ABar, FStore.ReadBool("Visible", false));
    } catch (const Exception&) {
      // What was applied stays; the bar shows.
      ApplyVisible(ABar, true);
    }
  }

  TdxBarManager* FManager;
  TLayoutStore& FStore;
  TLayoutItemIndex FIndex{FManager};
};

}  // namespace bx_ui_bars

using bx_ui_bars::TIniLayoutStore;
using bx_ui_bars::TLayoutWriter;
using bx_ui_bars::TRegistryLayoutStore;

int TdxBarManager::ProcessLayoutSaveCount() { return LayoutSavesOfProcess(); }

bool TdxBarManager::ReadingDesignCopy() { return DesignCopyReadingFlag(); }

void TdxBarManager::SaveLayoutToRegistry(const String& ARegistryPath) {
  const String key = LayoutRegistryKey(ARegistryPath);
  if (key.empty()) return;
  ++FLayoutSaveCount;
  ++LayoutSavesOfProcess();
  TRegistryLayoutStore store;
  if (!store.Reg.OpenKey(key, true)) return;
  // What an earlier save left goes: the number of bars and links may have shrunk.
  for (const String& name : store.Reg.Store().KeyNames()) store.Reg.DeleteKey(name);
  TLayoutWriter writer(this, store);
  store.Reg.OpenKey(key, true);
  writer.WriteManager();
  store.Reg.CloseKey();
  const std::vector<TdxBar*> bars = TLayoutWriter::StoredBars(this);
  for (size_t i = 0; i < bars.size(); ++i) {
    TdxBar* bar = bars[i];
    const String place = key + "\\Bar" + IntToStr(int(i));
    store.Reg.OpenKey(place, true);
    writer.WriteBar(bar);
    writer.WriteLinks(place, bar->ItemLinks(), true);
  }
  for (TdxBarItem* item : FItems) {
    auto* sub = dynamic_cast<TCustomdxBarSubItem*>(item);
    if (!sub || sub->Name().empty()) continue;
    const String place = key + "\\SubItem_" + sub->Name();
    store.Reg.OpenKey(place, true);
    writer.WriteLinks(place, sub->ItemLinks(), false);
  }
  store.Reg.CloseKey();
  // One write; a failure raises here and the file keeps what it held.
  store.Reg.Flush();
}

void TdxBarManager::LoadLayoutFromRegistry(const String& ARegistryPath) {
  const String key = LayoutRegistryKey(ARegistryPath);
  if (key.empty()) return;
  TRegistryLayoutStore store;
  if (!store.Reg.OpenKeyReadOnly(key)) return;
  TLayoutLock lock(this);
  TLayoutWriter reader(this, store);
  reader.ReadManager();
  if (store.Reg.ValueExists("BarCount")) {
    Integer barCount = -1;
    try {
      barCount = store.Reg.ReadInteger("BarCount");
    } catch (const Exception&) {
    }
    if (barCount >= 0) {
      std::vector<int> numbers = LayoutIndexes(store.Reg.Store().KeyNames(), "Bar", barCount);
      reader.ReadBars(key + "\\Bar", numbers);
    }
  }
  reader.ReadSubItemLists(key + "\\SubItem_");
}

void TdxBarManager::SaveLayoutToIniFile(const String& AFileName) {
  if (AFileName.empty()) return;
  ++FLayoutSaveCount;
  ++LayoutSavesOfProcess();
  TIniLayoutStore store(AFileName);
  const String prefix = (FOwnerForm ? FOwnerForm->Name() : String()) + "." + Name() + ".";
  std::vector<String> erase;
  for (const String& section : store.Ini.SectionNames())
    if (section.compare(0, prefix.size(), prefix) == 0) erase.push_back(section);
  store.Ini.EraseSections(erase);
  TLayoutWriter writer(this, store);
  store.Open(prefix + "Main", true);
  writer.WriteManager();
  const std::vector<TdxBar*> bars = TLayoutWriter::StoredBars(this);
  for (size_t i = 0; i < bars.size(); ++i) {
    TdxBar* bar = bars[i];
    const String place = prefix + "Bar" + IntToStr(int(i));
    store.Open(place, true);
    writer.WriteBar(bar);
    writer.WriteLinks(place, bar->ItemLinks(), true);
  }
  for (TdxBarItem* item : FItems) {
    auto* sub = dynamic_cast<TCustomdxBarSubItem*>(item);
    if (!sub || sub->Name().empty()) continue;
    const String place = prefix + "SubItem_" + sub->Name();
    store.Open(place, true);
    writer.WriteLinks(place, sub->ItemLinks(), false);
  }
  store.Ini.UpdateFile();
}

void TdxBarManager::LoadLayoutFromIniFile(const String& AFileName) {
  if (AFileName.empty()) return;
  TIniLayoutStore store(AFileName);
  const String prefix = (FOwnerForm ? FOwnerForm->Name() : String()) + "." + Name() + ".";
  store.IndexSections(prefix);
  TLayoutLock lock(this);
  TLayoutWriter reader(this, store);
  store.Open(prefix + "Main", false);
  reader.ReadManager();
  const Integer barCount = store.Ini.ReadInteger(prefix + "Main", "BarCount", -1);
  if (barCount >= 0) reader.ReadBars(prefix + "Bar", LayoutIndexes(store.BarSections, "Bar", barCount));
  reader.ReadSubItemLists(prefix + "SubItem_");
}

void TdxBarManager::SaveLayoutOnOwnerDestruction() {
  if (FLayoutSavedOnDestruction || FDesigning || ReadingDesignCopy()) return;
  FLayoutSavedOnDestruction = true;
  // The form is going: a store that cannot be written keeps its old file, and the error is
  // reported the application's way instead of escaping the destruction.
  if (FStoreInRegistry) try {
      SaveLayoutToRegistry(FRegistryPath);
    } catch (...) {
      Application().HandleException(this);
    }
  if (FStoreInIniFile) try {
      SaveLayoutToIniFile(FIniFileName);
    } catch (...) {
      Application().HandleException(this);
    }
}

// ---- Dock-control paths --------------------------------------------------------------------------------

String TdxBarManager::DockControlPath(TdxBarDockControl* ADockControl) const {
  if (!ADockControl) return "";
  String path = ADockControl->Name();
  for (TComponent* owner = ADockControl->Owner(); owner && !owner->Name().empty(); owner = owner->Owner())
    path = owner->Name() + "." + path;
  return path;
}

TdxBarDockControl* TdxBarManager::DockControlByPath(const String& APath) const {
  if (APath.empty()) return nullptr;
  TComponent* found = nullptr;
  const size_t dot = APath.find('.');
  if (dot == String::npos) {
    found = FOwnerForm ? FOwnerForm->FindComponent(APath) : nullptr;
  } else {
    const String first = APath.substr(0, dot);
    TComponent* root = FindGlobalComponent(first);
    for (int i = 0; !root && i < Screen().FormCount(); ++i)
      if (TCustomForm* form = Screen().Forms(i); CompareText(form->Name(), first) == 0) root = form;
    // The rest names components nested one in the other.
    String rest = APath.substr(dot + 1);
    while (root && !rest.empty()) {
      const size_t next = rest.find('.');
      root = root->FindComponent(rest.substr(0, next));
      rest = next == String::npos ? String() : rest.substr(next + 1);
    }
    found = root;
  }
  if (!found) return nullptr;
  auto* dock = dynamic_cast<TdxBarDockControl*>(found);
  if (!dock) throw EInvalidCast("Invalid class typecast");
  return dock;
}

// ---- The design copy ------------------------------------------------------------------------------------

namespace {

String LayoutTrimLeft(const String& S) {
  const size_t i = S.find_first_not_of(" \t");
  return i == String::npos ? String() : S.substr(i);
}

String LayoutTrim(const String& S) {
  String t = LayoutTrimLeft(S);
  const size_t e = t.find_last_not_of(" \t\r");
  return e == String::npos ? String() : t.substr(0, e + 1);
}

// An event binding: "On" followed by a capital ("OnClick = ..."), never a property that only
// starts with the letters ("OneOnRow = True").
bool IsEventLine(const String& ATrimmed) {
  return ATrimmed.size() > 2 && ATrimmed[0] == 'O' && ATrimmed[1] == 'n' && ATrimmed[2] >= 'A' && ATrimmed[2] <= 'Z';
}

std::vector<String> LayoutSplitLines(const String& AText) {
  std::vector<String> lines;
  size_t start = 0;
  while (start <= AText.size()) {
    size_t end = AText.find('\n', start);
    if (end == String::npos) end = AText.size();
    String line = AText.substr(start, end - start);
    if (!line.empty() && line.back() == '\r') line.pop_back();
    lines.push_back(line);
    start = end + 1;
  }
  while (!lines.empty() && lines.back().empty()) lines.pop_back();
  return lines;
}

class TLayoutBusyCursor {
public:
  TLayoutBusyCursor() : FPrevious(Screen().Cursor()) { Screen().SetCursor(crHourGlass); }
  ~TLayoutBusyCursor() { Screen().SetCursor(FPrevious); }
  TLayoutBusyCursor(const TLayoutBusyCursor&) = delete;
  TLayoutBusyCursor& operator=(const TLayoutBusyCursor&) = delete;

private:
  TCursor FPrevious;
};

// The owner form's text cut down to the form's size and this manager's block.
String DesignCopyText(const String& AFormText, const String& AManagerName, const String& AManagerClass) {
  const std::vector<String> lines = LayoutSplitLines(AFormText);
  std::vector<String> out;
  out.push_back("object TempForm: TdxBarTempForm");
  int sizes = 0;
  for (size_t i = 1; i < lines.size() && sizes < 2; ++i) {
    if (lines[i].size() < 3) continue;
    const String from3 = lines[i].substr(2);
    for (const char* p : {"Width =", "Height =", "ClientWidth =", "ClientHeight ="})
      if (from3.compare(0, strlen(p), p) == 0) {
        out.push_back(lines[i]);
        ++sizes;
        break;
      }
  }
  const String header = "object " + AManagerName + ": " + AManagerClass;
  size_t start = lines.size();
  for (size_t i = 5; i < lines.size(); ++i)
    if (LayoutTrim(lines[i]) == header) {
      start = i;
      break;
    }
  if (start == lines.size()) return "";
  const String indent = lines[start].substr(0, lines[start].find_first_not_of(" \t"));
  const String endLine = indent + "end";
  for (size_t i = start; i < lines.size(); ++i) {
    String line = lines[i];
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (!IsEventLine(LayoutTrimLeft(line))) out.push_back(line);
    if (i > start && line == endLine) break;
  }
  out.push_back("end");
  String text;
  for (const String& l : out) text += l + "\n";
  return text;
}

}  // namespace

TCustomForm* TdxBarManager::LoadDesignCopy() {
  if (!FOwnerForm) return nullptr;
  String binary;
  if (!FindFormResource(FOwnerForm->ClassName(), &binary)) return nullptr;
  TLayoutBusyCursor busy;
  String text;
  {
    TStringStream input(binary);
    TStringStream output;
    ObjectBinaryToText(input, output);
    text = output.DataString();
  }
  const String copyText = DesignCopyText(text, Name(), ClassName());
  if (copyText.empty()) return nullptr;
  TStringStream copyInput(copyText);
  TMemoryStream copyBinary;
  ObjectTextToBinary(copyInput, copyBinary);
  copyBinary.SetPosition(0);
  auto form = std::make_unique<TForm>(nullptr, 0);
  const bool wasReading = DesignCopyReadingFlag();
  DesignCopyReadingFlag() = true;
  const bool registered = GetClass(ClassName()) != nullptr;
  if (!registered) RegisterClass(ClassType());
  try {
    ReadComponent(copyBinary, form.get());
  } catch (...) {
    // Freed while the flag still says it is a copy: it saves nothing.
    form.reset();
    if (!registered) UnRegisterClass(ClassType());
    DesignCopyReadingFlag() = wasReading;
    throw;
  }
  if (!registered) UnRegisterClass(ClassType());
  DesignCopyReadingFlag() = wasReading;
  if (auto* copy = dynamic_cast<TdxBarManager*>(form->FindComponent(Name()))) {
    copy->SetStoreInIniFile(false);
    copy->SetStoreInRegistry(false);
  }
  return form.release();
}

namespace {

// The bar or item lists of a manager's design copy, found by name without regard to case.
TdxBarManager* DesignCopyManager(TCustomForm* ACopy, const String& AName) {
  return ACopy ? dynamic_cast<TdxBarManager*>(ACopy->FindComponent(AName)) : nullptr;
}

}  // namespace

void TdxBarManager::ResetAllLinksFromDesignCopy() {
  TLayoutLock lock(this);
  std::unique_ptr<TCustomForm> copy(LoadDesignCopy());
  TdxBarManager* designed = DesignCopyManager(copy.get(), Name());
  if (!designed) return;
  bx_ui_bars::TLayoutItemIndex designedItems(designed);
  for (TdxBarItem* item : std::vector<TdxBarItem*>(FItems)) {
    auto* sub = dynamic_cast<TCustomdxBarSubItem*>(item);
    if (!sub || sub->Name().empty()) continue;
    if (auto* from = dynamic_cast<TCustomdxBarSubItem*>(designedItems.Find(sub->Name())))
      sub->ItemLinks()->CopyMostRecentlyUsed(from->ItemLinks());
  }
  for (int i = 0; i < FBars->Count() && i < designed->Bars()->Count(); ++i)
    FBars->Items(i)->ItemLinks()->CopyMostRecentlyUsed(designed->Bars()->Items(i)->ItemLinks());
}

void TdxBarManager::ResetUsageData() {
  const int answer = MessageBox(
      0,
      "This will delete the record of the commands you've used in this application and restore the default set "
      "of visible commands to the menus and toolbars. It will not undo any explicit customizations.   Are you "
      "sure you want to proceed?",
      Application().Title(), MB_YESNO | MB_ICONEXCLAMATION | MB_DEFBUTTON2);
  if (answer == IDYES) ResetAllLinksFromDesignCopy();
}

// ---- Bar reset ------------------------------------------------------------------------------------------

namespace {

// Every sub-item reached through ALinks takes the links (and their most-recently-used flags)
// of its namesake in the design copy; nested sub-items the same, each once.
void ResetSubItemsFromDesign(TdxBarItemLinks* ALinks, const bx_ui_bars::TLayoutItemIndex& ADesigned) {
  std::vector<TdxBarItemLinks*> pending{ALinks};
  std::unordered_set<TCustomdxBarSubItem*> seen;
  while (!pending.empty()) {
    TdxBarItemLinks* links = pending.back();
    pending.pop_back();
    for (int i = 0; i < links->Count(); ++i) {
      auto* sub = dynamic_cast<TCustomdxBarSubItem*>(links->Items(i)->Item());
      if (!sub || !seen.insert(sub).second) continue;
      if (auto* from = dynamic_cast<TCustomdxBarSubItem*>(ADesigned.Find(sub->Name()))) {
        sub->ItemLinks()->Assign(from->ItemLinks());
        sub->ItemLinks()->CopyMostRecentlyUsed(from->ItemLinks());
      }
      pending.push_back(sub->ItemLinks());
    }
  }
}

class TResettingScope {
public:
  TResettingScope() : FPrevious(bx_ui_bars::ResettingLinks()) { bx_ui_bars::ResettingLinks() = true; }
  ~TResettingScope() { bx_ui_bars::ResettingLinks() = FPrevious; }
  TResettingScope(const TResettingScope&) = delete;
  TResettingScope& operator=(const TResettingScope&) = delete;

private:
  bool FPrevious;
};

}  // namespace

void TdxBar::Reset() {
  TdxBarManager* manager = BarManager();
  if (!manager) return;
  std::unique_ptr<TCustomForm> copy(manager->LoadDesignCopy());
  TdxBarManager* designed = DesignCopyManager(copy.get(), manager->Name());
  if (!designed || Index() >= designed->Bars()->Count()) return;
  TdxBar* design = designed->Bars()->Items(Index());
  TcxObjectLinkScope alive(this), managerAlive(manager);
  manager->DoBarBeforeReset(this);
  if (!alive.Alive() || !managerAlive.Alive()) return;
  {
    TResettingScope resetting;
    if (manager->UseFullReset()) {
      TLayoutLock lock(manager);
      const bool visible = FVisible;
      SetVisible(false);
      Assign(design);
      SetVisible(visible);
    } else {
      const bool locked = FUpdateLocked;
      SetUpdateLocked(true);
      FItemLinks->Assign(design->ItemLinks());
      SetUpdateLocked(locked);
    }
    FItemLinks->CopyMostRecentlyUsed(design->ItemLinks());
    ResetSubItemsFromDesign(FItemLinks.get(), bx_ui_bars::TLayoutItemIndex(designed));
  }
  manager->DoBarAfterReset(this);
}

bool TdxBar::ResetWithConfirmation() {
  if (!CanReset()) return false;
  const int answer = MessageBox(0, Format("Are you sure you want to reset the changes made to the '%s' toolbar?", {FCaption}),
                                Application().Title(), MB_OKCANCEL | MB_ICONEXCLAMATION);
  if (answer != IDOK) return false;
  Reset();
  return true;
}
