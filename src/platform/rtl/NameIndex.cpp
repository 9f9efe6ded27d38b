#include "platform/rtl/NameIndex.h"

#include <cstring>

#include "platform/rtl/SysUtils.h"

void TNameIndex::Reserve(size_t ACount) {
  if (ACount * 2 > FSlots.size()) Grow(ACount * 2);
}

void TNameIndex::Grow(size_t AMinSlots) {
  size_t size = 16;
  while (size < AMinSlots) size *= 2;
  std::vector<TSlot> old;
  old.swap(FSlots);
  FSlots.assign(size, TSlot());
  const size_t mask = size - 1;
  // Slots are taken again in their old order: positions of one hash keep their order.
  for (const TSlot& s : old) {
    if (s.Pos == npos) continue;
    size_t i = s.Hash & mask;
    while (FSlots[i].Pos != npos) i = (i + 1) & mask;
    FSlots[i] = s;
  }
}

namespace {

constexpr uint64_t kHighBits = 0x8080808080808080ull;

// ASCII capitals of eight bytes in lower case; other bytes as they are.
uint64_t LowerEight(uint64_t x) {
  const uint64_t heptets = x & ~kHighBits;
  const uint64_t aboveZ = heptets + 0x2525252525252525ull;   // high bit set for bytes above 'Z'
  const uint64_t fromA = heptets + 0x3f3f3f3f3f3f3f3full;    // high bit set for bytes from 'A'
  const uint64_t capital = (fromA ^ aboveZ) & ~x & kHighBits;
  return x | (capital >> 2);
}

uint64_t MixEight(uint64_t h, uint64_t x) {
  h = (h ^ x) * 0x9E3779B97F4A7C15ull;
  return h ^ (h >> 29);
}

// The hash of the name with its ASCII capitals in lower case; AAscii tells whether every byte
// was ASCII.
uint32_t LoweredHash(std::string_view s, bool& AAscii) {
  uint64_t h = 0x2545F4914F6CDD1Dull ^ s.size();
  uint64_t high = 0;
  size_t i = 0;
  for (; i + 8 <= s.size(); i += 8) {
    uint64_t x;
    std::memcpy(&x, s.data() + i, 8);
    high |= x;
    h = MixEight(h, LowerEight(x));
  }
  if (i < s.size()) {
    uint64_t x = 0;
    std::memcpy(&x, s.data() + i, s.size() - i);
    high |= x;
    h = MixEight(h, LowerEight(x));
  }
  AAscii = (high & kHighBits) == 0;
  h ^= h >> 33;
  h *= 0xff51afd7ed558ccdull;
  h ^= h >> 33;
  return static_cast<uint32_t>(h);
}

}  // namespace

uint32_t FoldedNameHash(std::string_view AName) {
  bool ascii = true;
  const uint32_t h = LoweredHash(AName, ascii);
  if (ascii) return h;
  // The fold of an ASCII name is its lower case: other names hash through their fold.
  return LoweredHash(AnsiFoldedKey(String(AName)), ascii);
}

uint32_t AsciiNameHash(std::string_view AName) {
  bool ascii = true;
  return LoweredHash(AName, ascii);
}
