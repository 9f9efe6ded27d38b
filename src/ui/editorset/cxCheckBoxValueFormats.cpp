// The encodings of a list of check states as one edit value.

#include <algorithm>
#include <cmath>
#include <string>

#include "platform/rtl/SysUtils.h"
#include "ui/editorset/cxCheckBox.h"

namespace {

// The value's text as code points: lengths and positions count characters, not bytes.
std::u32string CheckStatesCodePoints(const String& S) {
  std::u32string R;
  for (size_t Pos = 0; Pos < S.size();) R.push_back(Utf8DecodeReplacing(S, Pos));
  return R;
}

String CheckStatesUtf8(const std::u32string& S, size_t From, size_t Count) {
  String R;
  for (size_t I = From; I < From + Count; ++I) Utf8Append(R, S[I]);
  return R;
}

// Decimal digits from the position on: at least one, at most 2147483647.
bool ReadCheckStatesNumber(const std::u32string& S, size_t& Pos, int& Value) {
  Int64 V = 0;
  const size_t Start = Pos;
  while (Pos < S.size() && S[Pos] >= U'0' && S[Pos] <= U'9') {
    V = V * 10 + Int64(S[Pos] - U'0');
    if (V > 2147483647) return false;
    ++Pos;
  }
  if (Pos == Start) return false;
  Value = int(V);
  return true;
}

bool IsNullOrString(const Variant& V) { return VarIsNull(V) || VarIsStr(V); }

bool DecodeCaptions(const Variant& AValue, IcxCheckItemCaptions* AItems, TcxCheckStates& AStates) {
  if (!IsNullOrString(AValue)) return false;
  if (VarIsNull(AValue)) return true;
  const std::u32string S = CheckStatesCodePoints(VarToStr(AValue));
  struct TEntry {
    String Key, Caption;
    bool Checked;
  };
  std::vector<TEntry> Entries;
  bool AfterSeparator = false;
  size_t Pos = 0;
  while (Pos < S.size()) {
    if (S[Pos] == U';' && !AfterSeparator) {
      ++Pos;
      AfterSeparator = true;
    }
    int N;
    if (!ReadCheckStatesNumber(S, Pos, N)) return false;
    if (Pos >= S.size() || S[Pos] != U':') return false;
    ++Pos;
    if (S.size() - Pos < size_t(N)) return false;
    String Caption = CheckStatesUtf8(S, Pos, size_t(N));
    Entries.push_back({AnsiUpperCase(Caption), std::move(Caption), AfterSeparator});
    Pos += size_t(N);
  }
  // Sorted without regard to case (ties by the exact text); each item takes the first
  // remaining entry of its caption, found by binary search.
  std::stable_sort(Entries.begin(), Entries.end(), [](const TEntry& A, const TEntry& B) {
    if (A.Key != B.Key) return A.Key < B.Key;
    return A.Caption < B.Caption;
  });
  std::vector<size_t> NextOfGroup(Entries.size());
  for (size_t I = 0; I < Entries.size(); ++I) NextOfGroup[I] = I;
  size_t Used = 0;
  for (int I = 0; I < int(AStates.size()); ++I) {
    const String Key = AnsiUpperCase(AItems->GetCaption(I));
    auto It = std::lower_bound(Entries.begin(), Entries.end(), Key,
                               [](const TEntry& E, const String& K) { return E.Key < K; });
    if (It == Entries.end() || It->Key != Key) continue;
    const size_t Group = size_t(It - Entries.begin());
    size_t& Next = NextOfGroup[Group];
    if (Next >= Entries.size() || Entries[Next].Key != Key) continue;
    AStates[size_t(I)] = Entries[Next].Checked ? cbsChecked : cbsGrayed;
    ++Next;
    ++Used;
  }
  return Used == Entries.size();
}

bool DecodeIndices(const Variant& AValue, TcxCheckStates& AStates) {
  if (!IsNullOrString(AValue)) return false;
  if (VarIsNull(AValue)) return true;
  const std::u32string S = CheckStatesCodePoints(VarToStr(AValue));
  bool AfterSeparator = false;
  size_t Pos = 0;
  while (Pos < S.size()) {
    if (S[Pos] == U';' && !AfterSeparator) {
      ++Pos;
      AfterSeparator = true;
    }
    int Index;
    if (!ReadCheckStatesNumber(S, Pos, Index)) return false;
    if (size_t(Index) >= AStates.size()) return false;
    AStates[size_t(Index)] = AfterSeparator ? cbsChecked : cbsGrayed;
    if (Pos < S.size() && S[Pos] == U',') ++Pos;
  }
  return true;
}

bool DecodeInteger(const Variant& AValue, TcxCheckStates& AStates) {
  uint64_t Bits = 0;
  if (VarIsNull(AValue)) {
    Bits = 0;
  } else if (VarIsStr(AValue)) {
    Int64 V;
    if (!TryStrToInt64(VarToStr(AValue), V)) return false;
    Bits = uint64_t(V);
  } else if (VarIsOrdinal(AValue)) {
    Bits = uint64_t(AValue.AsInt64());
  } else if (VarIsNumeric(AValue) || VarIsType(AValue, varDate)) {
    // A number that does not fit 64 bits (or none at all) is a bad value, not an overflow.
    const double D = std::trunc(AValue.AsDouble());
    if (!std::isfinite(D) || D < -9223372036854775808.0 || D >= 9223372036854775808.0) return false;
    Bits = uint64_t(Int64(D));
  } else {
    return false;
  }
  for (TcxCheckBoxState& State : AStates) {
    State = (Bits & 1) ? cbsChecked : cbsUnchecked;
    Bits >>= 1;
  }
  return true;
}

bool DecodeStatesString(const Variant& AValue, TcxCheckStates& AStates) {
  if (!IsNullOrString(AValue)) return false;
  const String S = VarIsNull(AValue) ? String() : VarToStr(AValue);
  const size_t N = std::min(S.size(), AStates.size());
  for (size_t I = 0; I < N; ++I) {
    if (S[I] < '0' || S[I] > '2') return false;
    AStates[I] = TcxCheckBoxState(S[I] - '0');
  }
  return true;
}

}  // namespace

Variant EncodeCheckStates(const TcxCheckStates& AStates, IcxCheckItemCaptions* AItems,
                          TcxCheckStatesValueFormat AFormat) {
  switch (AFormat) {
    case cvfCaptions:
    case cvfIndices: {
      String Grayed, Checked;
      for (size_t I = 0; I < AStates.size(); ++I) {
        if (AStates[I] == cbsUnchecked) continue;
        String& Part = AStates[I] == cbsChecked ? Checked : Grayed;
        if (AFormat == cvfCaptions) {
          const String Caption = AItems->GetCaption(int(I));
          Part += IntToStr(Int64(Utf8Length(Caption))) + ":" + Caption;
        } else {
          if (!Part.empty()) Part += ",";
          Part += IntToStr(Int64(I));
        }
      }
      return Variant(Checked.empty() ? Grayed : Grayed + ";" + Checked);
    }
    case cvfInteger: {
      uint64_t Bits = 0;
      for (size_t I = 0; I < AStates.size() && I < 64; ++I)
        if (AStates[I] == cbsChecked) Bits |= uint64_t(1) << I;
      return Variant(Int64(Bits));
    }
    case cvfStatesString: {
      String S;
      for (TcxCheckBoxState State : AStates) S += char('0' + int(State));
      return Variant(S);
    }
  }
  return Variant();
}

bool DecodeCheckStates(const Variant& AValue, IcxCheckItemCaptions* AItems, TcxCheckStatesValueFormat AFormat,
                       TcxCheckStates& AStates) {
  AStates.assign(size_t(AItems ? std::max(AItems->GetCount(), 0) : 0), cbsUnchecked);
  bool Valid = false;
  switch (AFormat) {
    case cvfCaptions: Valid = DecodeCaptions(AValue, AItems, AStates); break;
    case cvfIndices: Valid = DecodeIndices(AValue, AStates); break;
    case cvfInteger: Valid = DecodeInteger(AValue, AStates); break;
    case cvfStatesString: Valid = DecodeStatesString(AValue, AStates); break;
  }
  if (!Valid) std::fill(AStates.begin(), AStates.end(), cbsUnchecked);
  return Valid;
}
