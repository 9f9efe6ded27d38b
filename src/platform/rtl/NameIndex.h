#pragma once
// An index of positions (in a list the caller keeps) by the hash of their names: open
// addressing over one array of slots, so an entry costs no allocation of its own and a look-up
// touches one slot and the candidate the caller checks. The caller hashes the names and says
// which candidate is the name asked for; FoldedNameHash and AsciiNameHash hash names the way
// the stores and CompareText compare them.

#include <cstdint>
#include <string_view>
#include <vector>

class TNameIndex {
public:
  static constexpr uint32_t npos = UINT32_MAX;

  void Clear() {
    FSlots.clear();
    FCount = 0;
  }
  size_t Count() const { return FCount; }
  // Room for ACount entries without growing.
  void Reserve(size_t ACount);

  // The position of hash AHash for which ASame(position) holds, npos when none.
  template <class F>
  uint32_t Find(uint32_t AHash, F&& ASame) const {
    if (FSlots.empty()) return npos;
    const size_t mask = FSlots.size() - 1;
    for (size_t i = AHash & mask;; i = (i + 1) & mask) {
      const TSlot& s = FSlots[i];
      if (s.Pos == npos) return npos;
      if (s.Hash == AHash && ASame(s.Pos)) return s.Pos;
    }
  }
  // Adds APos unless a position of the same name is there (ASame tells): the position the name
  // has afterwards (the first one added of a name stays).
  template <class F>
  uint32_t Insert(uint32_t AHash, uint32_t APos, F&& ASame) {
    if ((FCount + 1) * 2 > FSlots.size()) Grow((FCount + 1) * 2);
    const size_t mask = FSlots.size() - 1;
    for (size_t i = AHash & mask;; i = (i + 1) & mask) {
      TSlot& s = FSlots[i];
      if (s.Pos == npos) {
        s = TSlot{AHash, APos};
        ++FCount;
        return APos;
      }
      if (s.Hash == AHash && ASame(s.Pos)) return s.Pos;
    }
  }

private:
  struct TSlot {
    uint32_t Hash = 0;
    uint32_t Pos = npos;
  };
  std::vector<TSlot> FSlots;   // a power of two long, at most half full
  size_t FCount = 0;
  void Grow(size_t AMinSlots);
};

// Equal for names that are the same without regard to case (AnsiSameText, the stores' names).
uint32_t FoldedNameHash(std::string_view AName);
// Equal for names that differ only in the case of ASCII letters (CompareText).
uint32_t AsciiNameHash(std::string_view AName);
