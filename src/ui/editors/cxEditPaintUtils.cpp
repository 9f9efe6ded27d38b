// The solid brush cache and the fills that use it.

#include "ui/editors/cxEditPaintUtils.h"

#include "platform/gdi/Objects.h"
#include "platform/gdi/Primitives.h"
#include "platform/gdi/SysColors.h"
#include "ui/foundation/cxLookAndFeels.h"

namespace {

constexpr Cardinal kFirstSystemColor = 0xFF000000u;
constexpr Cardinal kLastSystemColor = 0xFF00001Eu;

struct TPaintUtilsState {
  std::unique_ptr<TcxSolidBrushCache> Cache;
  // The platform's own brushes of system colours 0 to 30 (never deleted); empty when not made.
  std::vector<HBRUSH> SystemBrushes;
};

TPaintUtilsState& State() {
  static TPaintUtilsState S;
  return S;
}

}  // namespace

// ---- TcxSolidBrushCache -----------------------------------------------------------------------------

TcxSolidBrushCache::TcxSolidBrushCache(int ACapacity)
    : FCapacity(ACapacity > 0 ? ACapacity : 1),
      FColors(size_t(FCapacity)),
      FBrushes(size_t(FCapacity)),
      FUseCounts(size_t(FCapacity)) {
  FPaletteNotifier = std::make_unique<TcxSystemPaletteChangedNotifier>(false);
  FPaletteNotifier->OnPaletteChanged = Event<void()>(this, &TcxSolidBrushCache::SystemPaletteChanged);
}

TcxSolidBrushCache::~TcxSolidBrushCache() {
  FPaletteNotifier.reset();
  Clear();
}

bool TcxSolidBrushCache::Find(TColor AColor, int& AIndex) const {
  const Cardinal Key = Cardinal(AColor);
  int L = 0, H = FCount - 1;
  while (L <= H) {
    const int M = (L + H) / 2;
    const Cardinal C = Cardinal(FColors[size_t(M)]);
    if (C == Key) {
      AIndex = M;
      return true;
    }
    if (C < Key)
      L = M + 1;
    else
      H = M - 1;
  }
  AIndex = L;
  return false;
}

void TcxSolidBrushCache::Delete(int AIndex) {
  DeleteObject(FBrushes[size_t(AIndex)]);
  for (int I = AIndex; I < FCount - 1; ++I) {
    FColors[size_t(I)] = FColors[size_t(I + 1)];
    FBrushes[size_t(I)] = FBrushes[size_t(I + 1)];
    FUseCounts[size_t(I)] = FUseCounts[size_t(I + 1)];
  }
  --FCount;
}

HBRUSH TcxSolidBrushCache::GetBrush(TColor AColor) {
  const Cardinal Key = Cardinal(AColor);
  const std::vector<HBRUSH>& System = State().SystemBrushes;
  if (Key >= kFirstSystemColor && Key <= kLastSystemColor && !System.empty())
    return System[size_t(Key - kFirstSystemColor)];
  int Index;
  if (Find(AColor, Index)) {
    ++FUseCounts[size_t(Index)];
    return FBrushes[size_t(Index)];
  }
  if (FCount == FCapacity) {
    // The least used entry goes; among equal counts the first, that is the lowest colour.
    int Victim = 0;
    for (int I = 1; I < FCount; ++I)
      if (FUseCounts[size_t(I)] < FUseCounts[size_t(Victim)]) Victim = I;
    Delete(Victim);
    if (Victim < Index) --Index;
  }
  for (int I = FCount; I > Index; --I) {
    FColors[size_t(I)] = FColors[size_t(I - 1)];
    FBrushes[size_t(I)] = FBrushes[size_t(I - 1)];
    FUseCounts[size_t(I)] = FUseCounts[size_t(I - 1)];
  }
  FColors[size_t(Index)] = AColor;
  FBrushes[size_t(Index)] = CreateSolidBrush(ColorToRGB(AColor));
  FUseCounts[size_t(Index)] = 0;
  ++FCount;
  return FBrushes[size_t(Index)];
}

void TcxSolidBrushCache::Clear() {
  for (int I = 0; I < FCount; ++I) DeleteObject(FBrushes[size_t(I)]);
  FCount = 0;
}

void TcxSolidBrushCache::SystemPaletteChanged() { Clear(); }

// ---- The process-wide cache -----------------------------------------------------------------------------

TcxSolidBrushCache* cxSolidBrushCache() {
  TPaintUtilsState& S = State();
  if (!S.Cache) {
    S.SystemBrushes.clear();
    for (int I = 0; I < SYS_COLOR_COUNT; ++I) S.SystemBrushes.push_back(GetSysColorBrush(I));
    S.Cache = std::make_unique<TcxSolidBrushCache>(128);
  }
  return S.Cache.get();
}

void cxFinalizeEditPaintUtils() {
  TPaintUtilsState& S = State();
  S.Cache.reset();
  S.SystemBrushes.clear();
}

HBRUSH GetSolidBrush(TColor AColor) { return cxSolidBrushCache()->GetBrush(AColor); }

HBRUSH GetCanvasSolidBrush(TcxCanvas&, TColor AColor) { return GetSolidBrush(AColor); }

void FillRectSolid(TcxCanvas& ACanvas, const TRect& R, TColor AColor) {
  FillRectWithBrush(ACanvas.Handle(), R, GetSolidBrush(AColor));
}

void FillRectWithBrush(HDC DC, const TRect& R, HBRUSH ABrush) {
  const RECT Rect = R;
  FillRect(DC, &Rect, ABrush);
}
