#include "platform/gdi/GlyphCache.h"

const TGlyph& TGlyphCache::Insert(char32_t cp, TGlyph glyph) {
  if (FCount >= FLimit) Clear();
  auto p = std::make_unique<TGlyph>(std::move(glyph));
  const TGlyph& ref = *p;
  if (cp < FDirect.size()) {
    if (!FDirect[cp]) ++FCount;
    FDirect[cp] = std::move(p);
  } else {
    auto& slot = FOther[cp];
    if (!slot) ++FCount;
    slot = std::move(p);
  }
  return ref;
}

void TGlyphCache::Clear() {
  for (auto& g : FDirect) g.reset();
  FOther.clear();
  FCount = 0;
}
