#include "ui/data/cxCustomDataSortKeys.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <numeric>
#include <string_view>
#include <unordered_map>

namespace {

enum class TKeyKind { None, Smallint, Integer, Word, Boolean, Double, Int64, Text };

// Exact classes only: a descendant may compare its values its own way.
TKeyKind KindOf(TcxValueTypeClass AType) {
  if (!AType) return TKeyKind::None;
  if (AType == TcxSmallintValueType::Class()) return TKeyKind::Smallint;
  if (AType == TcxIntegerValueType::Class()) return TKeyKind::Integer;
  if (AType == TcxWordValueType::Class()) return TKeyKind::Word;
  if (AType == TcxBooleanValueType::Class()) return TKeyKind::Boolean;
  if (AType == TcxFloatValueType::Class() || AType == TcxDateTimeValueType::Class()) return TKeyKind::Double;
  if (AType == TcxCurrencyValueType::Class() || AType == TcxLargeIntValueType::Class()) return TKeyKind::Int64;
  if (AType == TcxStringValueType::Class()) return TKeyKind::Text;
  return TKeyKind::None;
}

template <class T>
T Load(const Byte* AValue) {
  T v;
  std::memcpy(&v, AValue, sizeof v);
  return v;
}

constexpr uint64_t kSignBit = uint64_t(1) << 63;

uint64_t SignedKey(int64_t AValue) { return uint64_t(AValue) ^ kSignBit; }

// Order-preserving bits of a double: negative values reversed below the positive ones; both
// zeros are one value; a NaN comes after every number.
uint64_t DoubleKey(double AValue) {
  if (std::isnan(AValue)) return ~uint64_t(0);
  if (AValue == 0) AValue = 0;
  const uint64_t bits = std::bit_cast<uint64_t>(AValue);
  return (bits & kSignBit) ? ~bits : bits | kSignBit;
}

using TElem = TcxOrderKeySorter::TElem;

// Sorts A[0, m) stably by the bytes of Key below AMaxDigit, one LSD pass per byte that is not
// the same in every element; B[0, m) is scratch. The result is in A.
void RadixSortRange(TElem* A, TElem* B, size_t m, unsigned AMaxDigit, std::vector<size_t>& ACounts) {
  if (m < 2 || AMaxDigit == 0) return;
  if (m <= 32) {
    for (size_t i = 1; i < m; ++i) {
      const TElem v = A[i];
      size_t j = i;
      for (; j > 0 && A[j - 1].Key > v.Key; --j) A[j] = A[j - 1];
      A[j] = v;
    }
    return;
  }
  ACounts.assign(size_t(AMaxDigit) * 256, 0);
  for (size_t i = 0; i < m; ++i) {
    uint64_t k = A[i].Key;
    for (unsigned d = 0; d < AMaxDigit; ++d, k >>= 8) ++ACounts[d * 256 + (k & 255)];
  }
  TElem* src = A;
  TElem* dst = B;
  for (unsigned d = 0; d < AMaxDigit; ++d) {
    size_t* c = ACounts.data() + size_t(d) * 256;
    const unsigned shift = 8 * d;
    if (c[(src[0].Key >> shift) & 255] == m) continue;
    size_t sum = 0;
    for (size_t b = 0; b < 256; ++b) {
      const size_t t = c[b];
      c[b] = sum;
      sum += t;
    }
    for (size_t i = 0; i < m; ++i) dst[c[(src[i].Key >> shift) & 255]++] = src[i];
    std::swap(src, dst);
  }
  if (src != A) std::copy(src, src + m, A);
}

// Stable radix sort on Key. A large list is first split by its highest byte that differs, so
// that each part is sorted by the lower bytes while it sits in the cache.
void RadixSortByKey(std::vector<TElem>& AElems, std::vector<TElem>& ATemp) {
  constexpr size_t kSplitFrom = 1 << 16;
  const size_t n = AElems.size();
  if (n < 2) return;
  std::vector<size_t> counts;
  if (n < kSplitFrom) {
    RadixSortRange(AElems.data(), ATemp.data(), n, 8, counts);
    return;
  }
  counts.assign(8 * 256, 0);
  for (const TElem& e : AElems) {
    uint64_t k = e.Key;
    for (size_t d = 0; d < 8; ++d, k >>= 8) ++counts[d * 256 + (k & 255)];
  }
  int top = 7;
  for (; top >= 0; --top)
    if (counts[size_t(top) * 256 + ((AElems[0].Key >> (8 * top)) & 255)] != n) break;
  if (top < 0) return;  // all keys equal
  size_t start[257];
  start[0] = 0;
  for (size_t b = 0; b < 256; ++b) start[b + 1] = start[b] + counts[size_t(top) * 256 + b];
  size_t next[256];
  std::copy(start, start + 256, next);
  const unsigned shift = unsigned(8 * top);
  for (const TElem& e : AElems) ATemp[next[(e.Key >> shift) & 255]++] = e;
  for (size_t b = 0; b < 256; ++b)
    RadixSortRange(ATemp.data() + start[b], AElems.data() + start[b], start[b + 1] - start[b], unsigned(top), counts);
  AElems.swap(ATemp);
}

// Nulls before the values (after them when ANullsLast), each side in its present order.
void StablePartitionNulls(std::vector<TElem>& AElems, std::vector<TElem>& ATemp, bool ANullsLast) {
  const size_t n = AElems.size();
  size_t nulls = 0;
  for (const TElem& e : AElems) nulls += e.IsNull() ? 1 : 0;
  if (nulls == 0 || nulls == n) return;
  size_t nullPos = ANullsLast ? n - nulls : 0, valuePos = ANullsLast ? 0 : nulls;
  for (const TElem& e : AElems) ATemp[e.IsNull() ? nullPos++ : valuePos++] = e;
  AElems.swap(ATemp);
}

// Ranks of the distinct texts in ordinal (byte) order, 1 for the least; a value without text
// holder comes before every text and keeps rank 0.
void FillTextKeys(std::vector<TElem>& AElems, const TcxDataStorage& AStorage, Integer AOffset) {
  const size_t n = AElems.size();
  constexpr uint32_t kNoText = UINT32_MAX;
  std::vector<uint32_t> idOf(n, kNoText);
  std::vector<std::string_view> texts;
  std::unordered_map<std::string_view, uint32_t> ids;
  ids.reserve(std::min<size_t>(n, 1 << 16));
  for (size_t i = 0; i < n; ++i) {
    TElem& e = AElems[i];
    const Byte* buffer = AStorage.RecordBuffer(e.Record);
    e.Key = 0;
    e.Pos = !buffer || !buffer[AOffset] ? -1 : 0;
    if (e.IsNull()) continue;
    const String* holder = Load<const String*>(buffer + AOffset + 1);
    if (!holder) continue;
    const auto [it, added] = ids.try_emplace(std::string_view(*holder), uint32_t(texts.size()));
    if (added) texts.push_back(it->first);
    idOf[i] = it->second;
  }
  std::vector<uint32_t> order(texts.size());
  std::iota(order.begin(), order.end(), 0u);
  std::sort(order.begin(), order.end(), [&](uint32_t a, uint32_t b) { return texts[a] < texts[b]; });
  std::vector<uint32_t> rank(texts.size());
  for (size_t j = 0; j < order.size(); ++j) rank[order[j]] = uint32_t(j + 1);
  for (size_t i = 0; i < n; ++i)
    if (idOf[i] != kNoText) AElems[i].Key = rank[idOf[i]];
}

void FillKeys(std::vector<TElem>& AElems, const TcxDataStorage& AStorage, const TcxOrderKeyColumn& AColumn) {
  const TKeyKind kind = KindOf(AColumn.Type);
  if (kind == TKeyKind::Text) {
    FillTextKeys(AElems, AStorage, AColumn.Offset);
  } else {
    for (TElem& e : AElems) {
      const Byte* buffer = AStorage.RecordBuffer(e.Record);
      e.Key = 0;
      e.Pos = !buffer || !buffer[AColumn.Offset] ? -1 : 0;
      if (e.IsNull()) continue;
      const Byte* v = buffer + AColumn.Offset + 1;
      switch (kind) {
        case TKeyKind::Smallint: e.Key = SignedKey(Load<Smallint>(v)); break;
        case TKeyKind::Integer: e.Key = SignedKey(Load<Integer>(v)); break;
        case TKeyKind::Word: e.Key = Load<Word>(v); break;
        case TKeyKind::Boolean: e.Key = Load<Byte>(v); break;
        case TKeyKind::Double: e.Key = DoubleKey(Load<double>(v)); break;
        case TKeyKind::Int64: e.Key = SignedKey(Load<Int64>(v)); break;
        default: break;
      }
    }
  }
  if (AColumn.Descending)
    for (TElem& e : AElems)
      if (!e.IsNull()) e.Key = ~e.Key;
}

}  // namespace

bool cxCanSortByOrderKeys(const std::vector<TcxOrderKeyColumn>& AColumns) {
  return std::all_of(AColumns.begin(), AColumns.end(),
                     [](const TcxOrderKeyColumn& c) { return KindOf(c.Type) != TKeyKind::None; });
}

bool cxSortRecordIndexes(std::vector<Integer>& ARecords, Integer ARecordCount) {
  std::vector<bool> seen(size_t(std::max<Integer>(ARecordCount, 0)), false);
  for (const Integer r : ARecords) {
    if (r < 0 || r >= ARecordCount || seen[size_t(r)]) return false;
    seen[size_t(r)] = true;
  }
  size_t k = 0;
  for (Integer r = 0; r < ARecordCount && k < ARecords.size(); ++r)
    if (seen[size_t(r)]) ARecords[k++] = r;
  return true;
}

bool TcxOrderKeySorter::Sort(std::vector<Integer>& ARecords, const TcxDataStorage& AStorage,
                             const std::vector<TcxOrderKeyColumn>& AColumns, Integer AFloating,
                             const std::function<Integer(Integer, Integer)>& ACompareFloating) {
  if (!cxCanSortByOrderKeys(AColumns)) return false;
  const Integer count = AStorage.RecordCount();
  // Record order first: the last tie-break.
  FSeen.assign(size_t(count), 0);
  bool floating = false;
  size_t n = 0;
  for (const Integer r : ARecords) {
    if (r < 0 || r >= count || FSeen[size_t(r)]) return false;
    if (r == AFloating && ACompareFloating) {
      if (floating) return false;
      floating = true;
      continue;
    }
    FSeen[size_t(r)] = 1;
    ++n;
  }
  FElems.resize(n);
  FTemp.resize(n);
  size_t k = 0;
  if (AColumns.size() <= 1) {
    // One column (or none): the elements read their keys themselves, in record order.
    for (Integer r = 0; r < count; ++r)
      if (FSeen[size_t(r)]) FElems[k++].Record = r;
    if (!AColumns.empty()) {
      FillKeys(FElems, AStorage, AColumns[0]);
      RadixSortByKey(FElems, FTemp);
      StablePartitionNulls(FElems, FTemp, AColumns[0].Descending);
    }
  } else {
    // The keys are read column by column in record order (memory order, mostly) into FKeyed;
    // the elements being sorted hold their position in it.
    FKeyed.resize(n);
    for (Integer r = 0; r < count; ++r)
      if (FSeen[size_t(r)]) FKeyed[k++].Record = r;
    for (size_t i = 0; i < n; ++i) FElems[i] = {0, FKeyed[i].Record, Integer(i)};
    for (size_t c = AColumns.size(); c-- > 0;) {
      FillKeys(FKeyed, AStorage, AColumns[c]);
      for (TElem& e : FElems) {
        const Integer pos = e.Position();
        const TElem& keyed = FKeyed[size_t(pos)];
        e.Key = keyed.Key;
        e.Pos = keyed.IsNull() ? ~pos : pos;
      }
      RadixSortByKey(FElems, FTemp);
      StablePartitionNulls(FElems, FTemp, AColumns[c].Descending);
    }
  }
  size_t at = n;
  if (floating) {
    size_t lo = 0, hi = n;
    while (lo < hi) {
      const size_t mid = lo + (hi - lo) / 2;
      if (ACompareFloating(AFloating, FElems[mid].Record) < 0)
        hi = mid;
      else
        lo = mid + 1;
    }
    at = lo;
  }
  size_t out = 0;
  for (size_t i = 0; i < n; ++i) {
    if (i == at) ARecords[out++] = AFloating;
    ARecords[out++] = FElems[i].Record;
  }
  if (floating && at == n) ARecords[out++] = AFloating;
  return true;
}

bool TcxOrderKeySorter::BreakLevels(const std::vector<Integer>& ARecords, const TcxDataStorage& AStorage,
                                    const std::vector<TcxOrderKeyColumn>& AColumns, std::vector<Integer>& ALevels) {
  if (!cxCanSortByOrderKeys(AColumns)) return false;
  const Integer count = AStorage.RecordCount();
  for (const Integer r : ARecords)
    if (r < 0 || r >= count) return false;
  const size_t n = ARecords.size();
  const Integer none = Integer(AColumns.size());
  ALevels.assign(n, none);
  if (n > 0) ALevels[0] = 0;
  // Keys by record, read in record order.
  FKeyed.resize(size_t(count));
  for (Integer c = 0; c < none; ++c) {
    for (Integer r = 0; r < count; ++r) FKeyed[size_t(r)].Record = r;
    TcxOrderKeyColumn column = AColumns[size_t(c)];
    column.Descending = false;
    FillKeys(FKeyed, AStorage, column);
    for (size_t p = 1; p < n; ++p) {
      if (ALevels[p] != none) continue;
      const TElem& a = FKeyed[size_t(ARecords[p - 1])];
      const TElem& b = FKeyed[size_t(ARecords[p])];
      if (a.IsNull() != b.IsNull() || (!a.IsNull() && a.Key != b.Key)) ALevels[p] = c;
    }
  }
  return true;
}

void TcxOrderKeySorter::Release() {
  std::vector<TElem>().swap(FElems);
  std::vector<TElem>().swap(FTemp);
  std::vector<TElem>().swap(FKeyed);
  std::vector<Byte>().swap(FSeen);
}
