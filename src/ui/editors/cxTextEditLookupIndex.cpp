// The search index of the lookup items: first match by whole text or by prefix in about log² n.

#include <algorithm>
#include <numeric>

#include "platform/rtl/SysUtils.h"
#include "ui/editors/cxTextEditInternal.h"

namespace bx_ui_editors {

std::u32string TLookupItemsIndex::FoldKey(const String& AText) {
  std::u32string Key;
  Key.reserve(AText.size());
  for (size_t Pos = 0; Pos < AText.size();) {
    const size_t Before = Pos;
    const char32_t C = Utf8Decode(AText, Pos);
    // A byte that starts no character sorts above every character, as the comparison has it.
    if (Pos == Before + 1 && static_cast<unsigned char>(AText[Before]) >= 0x80)
      Key += char32_t(0x110000 + static_cast<unsigned char>(AText[Before]));
    else
      Key += UnicodeFold(C);
  }
  return Key;
}

TLookupItemsIndex::TLookupItemsIndex(const TStrings& AItems) {
  const int Count = AItems.Count();
  std::vector<std::u32string> Keys(static_cast<size_t>(Count));
  for (int I = 0; I < Count; ++I) Keys[size_t(I)] = FoldKey(AItems.Get(I));
  std::vector<int> Order(static_cast<size_t>(Count));
  std::iota(Order.begin(), Order.end(), 0);
  std::stable_sort(Order.begin(), Order.end(), [&](int A, int B) { return Keys[size_t(A)] < Keys[size_t(B)]; });
  FKeys.reserve(size_t(Count));
  for (int I : Order) FKeys.push_back(std::move(Keys[size_t(I)]));
  FRuns.push_back(std::move(Order));
  for (size_t Run = 1; Run < size_t(Count); Run *= 2) {
    const std::vector<int>& Below = FRuns.back();
    std::vector<int> Merged(Below.size());
    for (size_t From = 0; From < Below.size(); From += 2 * Run) {
      const size_t Mid = std::min(From + Run, Below.size()), To = std::min(From + 2 * Run, Below.size());
      std::merge(Below.begin() + long(From), Below.begin() + long(Mid), Below.begin() + long(Mid),
                 Below.begin() + long(To), Merged.begin() + long(From));
    }
    FRuns.push_back(std::move(Merged));
  }
}

int TLookupItemsIndex::SmallestItemFrom(size_t ALow, size_t AHigh, int AStart) const {
  int Best = -1;
  const auto Take = [&](size_t ALevel, size_t ARun) {
    const std::vector<int>& Runs = FRuns[ALevel];
    const size_t From = ARun << ALevel, To = std::min((ARun + 1) << ALevel, Runs.size());
    const auto It = std::lower_bound(Runs.begin() + long(From), Runs.begin() + long(To), AStart);
    if (It != Runs.begin() + long(To) && (Best < 0 || *It < Best)) Best = *It;
  };
  // The places [ALow, AHigh) taken apart into whole runs, smallest runs at the edges.
  size_t Low = ALow, High = AHigh;
  for (size_t Level = 0; Low < High && Level < FRuns.size(); ++Level, Low >>= 1, High >>= 1) {
    if (Low & 1) Take(Level, Low++);
    if (High & 1) Take(Level, --High);
  }
  return Best;
}

int TLookupItemsIndex::FindText(const String& AText) const {
  const std::u32string Key = FoldKey(AText);
  const auto It = std::lower_bound(FKeys.begin(), FKeys.end(), Key);
  if (It == FKeys.end() || *It != Key) return -1;
  return FRuns[0][size_t(It - FKeys.begin())];
}

int TLookupItemsIndex::FindPrefix(const String& APrefix, int AStart) const {
  const std::u32string Key = FoldKey(APrefix);
  if (Key.empty()) return -1;
  const auto Low = std::lower_bound(FKeys.begin(), FKeys.end(), Key);
  // Every key from Low on is at least the prefix, so those that start with it come first.
  const auto High = std::partition_point(
      Low, FKeys.end(), [&](const std::u32string& K) { return K.compare(0, Key.size(), Key) == 0; });
  if (Low == High) return -1;
  return SmallestItemFrom(size_t(Low - FKeys.begin()), size_t(High - FKeys.begin()), std::max(AStart, 0));
}

}  // namespace bx_ui_editors
