#include "platform/gdi/GlyphCache.h"

namespace {

// The glyphs of all caches on one ring, newest just behind the hand; the sweep starts at the
// hand. Plain data, so that it outlives every cache at program exit.
struct TGlyphRing {
  TGlyphCache::TEntry* Hand = nullptr;
  std::size_t Total = 0;
  std::size_t Budget = std::size_t(8) << 20;
};
constinit TGlyphRing gGlyphRing;

// The bytes a kept glyph costs: its coverage, its entry and, off the direct table, a map node.
std::size_t GlyphEntryBytes(char32_t cp, const TGlyph& glyph) {
  return sizeof(TGlyphCache::TEntry) + glyph.Coverage.capacity() + (cp < 256 ? 0 : 4 * sizeof(void*));
}

void LinkGlyph(TGlyphCache::TEntry* e) {
  TGlyphCache::TEntry*& hand = gGlyphRing.Hand;
  if (!hand) {
    e->Prev = e->Next = e;
    hand = e;
  } else {
    e->Next = hand;
    e->Prev = hand->Prev;
    hand->Prev->Next = e;
    hand->Prev = e;
  }
  gGlyphRing.Total += e->Bytes;
}

void UnlinkGlyph(TGlyphCache::TEntry* e) {
  TGlyphCache::TEntry*& hand = gGlyphRing.Hand;
  if (e->Next == e) {
    hand = nullptr;
  } else {
    e->Prev->Next = e->Next;
    e->Next->Prev = e->Prev;
    if (hand == e) hand = e->Next;
  }
  e->Prev = e->Next = nullptr;
  gGlyphRing.Total -= e->Bytes;
}

}  // namespace

TGlyphCache::~TGlyphCache() { Clear(); }

std::size_t TGlyphCache::TotalBytes() { return gGlyphRing.Total; }
std::size_t TGlyphCache::Budget() { return gGlyphRing.Budget; }
std::size_t TGlyphCache::LargestKept() { return gGlyphRing.Budget / 16; }

std::size_t TGlyphCache::SetBudget(std::size_t bytes) {
  const std::size_t old = gGlyphRing.Budget;
  gGlyphRing.Budget = bytes;
  MakeRoom(0);
  return old;
}

void TGlyphCache::MakeRoom(std::size_t bytes) {
  while (gGlyphRing.Hand && gGlyphRing.Total + bytes > gGlyphRing.Budget) {
    TEntry* e = gGlyphRing.Hand;
    if (e->Recent) {
      e->Recent = false;  // drawn since the hand last passed: a second chance
      gGlyphRing.Hand = e->Next;
    } else {
      e->Owner->Erase(e);
    }
  }
}

void TGlyphCache::Erase(TEntry* e) {
  UnlinkGlyph(e);
  FBytes -= e->Bytes;
  --FCount;
  if (e->Cp < FDirect.size())
    FDirect[e->Cp].reset();
  else
    FOther.erase(e->Cp);
}

const TGlyph& TGlyphCache::Insert(char32_t cp, TGlyph glyph) {
  const std::size_t bytes = GlyphEntryBytes(cp, glyph);
  if (bytes > LargestKept()) return Scratch(std::move(glyph));
  if (TEntry* old = cp < FDirect.size() ? FDirect[cp].get() : FindOther(cp)) Erase(old);
  MakeRoom(bytes);
  auto entry = std::make_unique<TEntry>();
  TEntry* e = entry.get();
  e->Glyph = std::move(glyph);
  e->Owner = this;
  e->Cp = cp;
  e->Bytes = bytes;
  if (cp < FDirect.size())
    FDirect[cp] = std::move(entry);
  else
    FOther[cp] = std::move(entry);
  LinkGlyph(e);
  FBytes += bytes;
  ++FCount;
  return e->Glyph;
}

const TGlyph& TGlyphCache::Scratch(TGlyph glyph) {
  FScratch = std::move(glyph);
  return FScratch;
}

void TGlyphCache::Clear() {
  for (auto& e : FDirect)
    if (e) Erase(e.get());
  while (!FOther.empty()) Erase(FOther.begin()->second.get());
  FScratch = TGlyph{};
}
