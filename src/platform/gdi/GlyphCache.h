#pragma once
// Cache of rendered glyphs of one realized font. Latin-1 code points sit in a direct table,
// the rest in a hash map; the cache is emptied when it grows past its limit, so a text that
// walks through a large script cannot grow memory without bound.

#include <array>
#include <cstddef>
#include <memory>
#include <unordered_map>

#include "platform/gdi/FontEngine.h"

class TGlyphCache {
public:
  explicit TGlyphCache(std::size_t limit = 4096) : FLimit(limit) {}

  // The cached glyph, or null.
  const TGlyph* Find(char32_t cp) const {
    if (cp < FDirect.size()) return FDirect[cp].get();
    auto it = FOther.find(cp);
    return it == FOther.end() ? nullptr : it->second.get();
  }
  // Stores a glyph; may first empty the cache when it is full (references to glyphs handed
  // out before are then gone).
  const TGlyph& Insert(char32_t cp, TGlyph glyph);
  void Clear();
  std::size_t Count() const { return FCount; }

private:
  std::size_t FLimit;
  std::size_t FCount = 0;
  std::array<std::unique_ptr<TGlyph>, 256> FDirect{};
  std::unordered_map<char32_t, std::unique_ptr<TGlyph>> FOther;
};
