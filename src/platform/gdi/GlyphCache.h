#pragma once
// Cache of rendered glyphs of one realized font. Latin-1 code points sit in a direct table,
// the rest in a hash map.
//
// The caches of all fonts share one budget of bytes (coverage and bookkeeping): when a new
// glyph would take the total past it, glyphs of any font go, oldest first, except that a glyph
// drawn since the last sweep gets a second chance (the clock scheme: a hit costs one flag, so
// normal text keeps its speed). A glyph larger than a small share of the budget is never kept:
// it lives in the cache's scratch slot until the next glyph is asked for, so one huge font
// cannot push out the glyphs of every other.

#include <array>
#include <cstddef>
#include <memory>
#include <unordered_map>

#include "platform/gdi/FontEngine.h"

class TGlyphCache {
public:
  TGlyphCache() = default;
  ~TGlyphCache();
  TGlyphCache(const TGlyphCache&) = delete;
  TGlyphCache& operator=(const TGlyphCache&) = delete;

  // The cached glyph, or null. A hit marks the glyph as recently used.
  const TGlyph* Find(char32_t cp) {
    TEntry* e = cp < FDirect.size() ? FDirect[cp].get() : FindOther(cp);
    if (!e) return nullptr;
    if (!e->Recent) e->Recent = true;
    return &e->Glyph;
  }
  // Stores a glyph, first letting older glyphs (of any font) go while the budget would be
  // exceeded. The reference stays valid until the next Insert or Scratch on any cache.
  const TGlyph& Insert(char32_t cp, TGlyph glyph);
  // A glyph that is not kept (a part of a glyph, say): valid until the next Insert or Scratch
  // on this cache.
  const TGlyph& Scratch(TGlyph glyph);
  void Clear();
  std::size_t Count() const { return FCount; }
  // Bytes this cache holds (counted against the shared budget).
  std::size_t Bytes() const { return FBytes; }

  // The bytes all caches hold together, and their budget.
  static std::size_t TotalBytes();
  static std::size_t Budget();
  // Sets the budget (tests), letting glyphs beyond it go at once. Returns the old one.
  static std::size_t SetBudget(std::size_t bytes);
  // The largest glyph (in bytes) a cache keeps: a share of the budget.
  static std::size_t LargestKept();

  struct TEntry {
    TGlyph Glyph;
    TGlyphCache* Owner = nullptr;
    char32_t Cp = 0;
    bool Recent = false;
    std::size_t Bytes = 0;
    TEntry* Prev = nullptr;  // the ring of all caches' glyphs, oldest after the hand
    TEntry* Next = nullptr;
  };

private:
  TEntry* FindOther(char32_t cp) const {
    if (FOther.empty()) return nullptr;
    auto it = FOther.find(cp);
    return it == FOther.end() ? nullptr : it->second.get();
  }
  void Erase(TEntry* e);
  // Lets glyphs go, by the clock, until bytes more fit in the budget.
  static void MakeRoom(std::size_t bytes);

  std::size_t FCount = 0;
  std::size_t FBytes = 0;
  std::array<std::unique_ptr<TEntry>, 256> FDirect{};
  std::unordered_map<char32_t, std::unique_ptr<TEntry>> FOther;
  TGlyph FScratch;
};
