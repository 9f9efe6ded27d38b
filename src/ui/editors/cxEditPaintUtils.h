#pragma once
// The solid brushes every editor paints with: one process-wide cache that hands out a brush for
// any colour without creating and deleting one per fill. System colours 0 to 30 come straight
// from the platform's system-colour brushes and never enter the cache; every other colour is
// kept in a sorted table of at most 128 brushes, the least used one making room for a new one.
//
// A cached brush belongs to the cache: use it at once and never keep it across another lookup,
// since the next miss may delete it. A change of the system palette empties the cache.

#include <memory>
#include <vector>

#include "ui/foundation/cxGraphics.h"

class TcxSystemPaletteChangedNotifier;

class TcxSolidBrushCache : public TObject {
  BX_CLASS(TcxSolidBrushCache, TObject)
public:
  explicit TcxSolidBrushCache(int ACapacity);
  ~TcxSolidBrushCache() override;
  TcxSolidBrushCache(const TcxSolidBrushCache&) = delete;
  TcxSolidBrushCache& operator=(const TcxSolidBrushCache&) = delete;

  // The brush of a colour (owned by the cache).
  HBRUSH GetBrush(TColor AColor);
  // Deletes every cached brush.
  void Clear();
  virtual void SystemPaletteChanged();

  int Capacity() const { return FCapacity; }
  int Count() const { return FCount; }
  // The entries in their order (colours ascending as unsigned values).
  TColor ColorAt(int AIndex) const { return FColors[size_t(AIndex)]; }
  HBRUSH BrushAt(int AIndex) const { return FBrushes[size_t(AIndex)]; }
  Cardinal UseCountAt(int AIndex) const { return FUseCounts[size_t(AIndex)]; }

private:
  // The position of the colour, or where it would be inserted; true when found.
  bool Find(TColor AColor, int& AIndex) const;
  void Delete(int AIndex);

  int FCapacity;
  std::vector<TColor> FColors;
  std::vector<HBRUSH> FBrushes;
  std::vector<Cardinal> FUseCounts;
  int FCount = 0;
  std::unique_ptr<TcxSystemPaletteChangedNotifier> FPaletteNotifier;
};

// The process-wide cache (128 brushes) and the system-colour brushes, made on first use;
// cxFinalizeEditPaintUtils frees the cache (and its brushes) and forgets the system brushes.
TcxSolidBrushCache* cxSolidBrushCache();
void cxFinalizeEditPaintUtils();

// The cached brush of a colour; system colours 0 to 30 (0xFF000000 to 0xFF00001E) are the
// platform's system-colour brushes.
HBRUSH GetSolidBrush(TColor AColor);
// The same for code that holds a canvas (the canvas is not used).
HBRUSH GetCanvasSolidBrush(TcxCanvas& ACanvas, TColor AColor);
void FillRectSolid(TcxCanvas& ACanvas, const TRect& R, TColor AColor);
void FillRectWithBrush(HDC DC, const TRect& R, HBRUSH ABrush);
