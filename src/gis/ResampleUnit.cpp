// Filtered resampling: contribution lists per destination column and row, then a horizontal
// pass into a work bitmap as wide as the destination and a vertical pass into the destination.

#include "gis/ResampleUnit.h"

#include <cmath>
#include <cstdint>
#include <memory>
#include <vector>

#include "platform/rtl/Exceptions.h"
#include "platform/vcl/Graphics.h"

namespace {

constexpr long double ResamplePi = 3.14159265358979323846264338327950288L;

float BoxFilter(float Value) { return Value > -0.5f && Value <= 0.5f ? 1.0f : 0.0f; }

float TriangleFilter(float Value) {
  const long double t = std::fabs(static_cast<long double>(Value));
  return t < 1 ? float(1 - t) : 0.0f;
}

float HermiteFilter(float Value) {
  const long double t = std::fabs(static_cast<long double>(Value));
  return t < 1 ? float((2 * t - 3) * t * t + 1) : 0.0f;
}

float BellFilter(float Value) {
  const long double t = std::fabs(static_cast<long double>(Value));
  if (t < 0.5L) return float(0.75L - t * t);
  if (t < 1.5L) return float(0.5L * (t - 1.5L) * (t - 1.5L));
  return 0.0f;
}

float SplineFilter(float Value) {
  const long double t = std::fabs(static_cast<long double>(Value));
  if (t < 1) return float(0.5L * t * t * t - t * t + 2.0L / 3);
  if (t < 2) return float((2 - t) * (2 - t) * (2 - t) / 6);
  return 0.0f;
}

long double Sinc(long double V) {
  if (V == 0) return 1;
  const long double x = ResamplePi * V;
  return std::sin(x) / x;
}

float Lanczos3Filter(float Value) {
  const long double t = std::fabs(static_cast<long double>(Value));
  return t < 3 ? float(Sinc(t) * Sinc(t / 3)) : 0.0f;
}

float MitchellFilter(float Value) {
  const long double t = std::fabs(static_cast<long double>(Value));
  if (t < 1) return float((7 * t * t * t - 12 * t * t + 16.0L / 3) / 6);
  if (t < 2) return float((-(7.0L / 3) * t * t * t + 12 * t * t - 20 * t + 32.0L / 3) / 6);
  return 0.0f;
}

struct TContribution {
  int Pixel;
  float Weight;
};
using TContributionList = std::vector<TContribution>;

// Folds an index that lies past either edge back into 0 .. Size - 1 by mirroring, as often
// as a source narrower than the filter's reach needs.
int MirrorIndex(long long J, int Size) {
  while (J < 0 || J >= Size) J = J < 0 ? -J : 2LL * Size - J - 1;
  return int(J);
}

// The weights of every destination index along one axis.
std::vector<TContributionList> Contributions(int SrcSize, int DstSize, TFilterProc Filter, float Support) {
  float scale = SrcSize == 1 ? float(DstSize) / float(SrcSize) : float(DstSize - 1) / float(SrcSize - 1);
  // One destination pixel from a wider source samples the source's centre (the scale would
  // be 0).
  const bool single = DstSize == 1 && SrcSize > 1;
  if (single) scale = 1.0f;
  std::vector<TContributionList> lists(static_cast<size_t>(DstSize));
  for (int i = 0; i < DstSize; ++i) {
    const float center = single ? float(SrcSize - 1) / 2 : float(i) / scale;
    TContributionList& list = lists[size_t(i)];
    float sum = 0;
    const bool shrink = scale < 1;
    const float width = shrink ? Support / scale : Support;
    const float fscale = shrink ? 1.0f / scale : 1.0f;
    const long long first = (long long)std::floor(center - width), last = (long long)std::ceil(center + width);
    list.reserve(size_t(last - first + 1));
    for (long long j = first; j <= last; ++j) {
      const float weight = Filter((center - float(j)) / fscale) / fscale;
      if (weight == 0) continue;
      list.push_back({MirrorIndex(j, SrcSize), weight});
      sum += weight;
    }
    // The weights add up to 1, so that a flat area stays flat whatever the filter and scale.
    if (sum != 0)
      for (TContribution& c : list) c.Weight /= sum;
  }
  return lists;
}

uint8_t ChannelByte(float Sum) {
  if (Sum > 255) return 255;
  if (Sum < 0) return 0;
  return uint8_t(std::nearbyint(Sum));
}

}  // namespace

const TResampleFilter ResampleFilters[7] = {
    {"Box", BoxFilter, 0.5f},           {"Triangle", TriangleFilter, 1.0f}, {"Hermite", HermiteFilter, 1.0f},
    {"Bell", BellFilter, 1.5f},         {"B-Spline", SplineFilter, 2.0f},   {"Lanczos3", Lanczos3Filter, 3.0f},
    {"Mitchell", MitchellFilter, 2.0f},
};

void Stretch(TBitmap* Src, TBitmap* Dst, TFilterProc Filter, float Support) {
  const int srcW = Src->Width(), srcH = Src->Height();
  if (srcW < 1 || srcH < 1) throw Exception("Source bitmap too small");
  const int dstW = Dst->Width(), dstH = Dst->Height();
  if (Src->PixelFormat() != pf24bit) Src->SetPixelFormat(pf24bit);
  if (Dst->PixelFormat() != Src->PixelFormat()) Dst->SetPixelFormat(Src->PixelFormat());
  if (dstW < 1 || dstH < 1) return;

  auto work = std::make_unique<TBitmap>();
  work->SetPixelFormat(pf24bit);
  work->SetSize(dstW, srcH);

  // Horizontal pass: every source row into a work row as wide as the destination.
  {
    const std::vector<TContributionList> columns = Contributions(srcW, dstW, Filter, Support);
    for (int k = 0; k < srcH; ++k) {
      const auto* in = static_cast<const uint8_t*>(Src->ScanLine(k));
      auto* out = static_cast<uint8_t*>(work->ScanLine(k));
      for (int i = 0; i < dstW; ++i) {
        float b = 0, g = 0, r = 0;
        for (const TContribution& c : columns[size_t(i)]) {
          const uint8_t* p = in + size_t(c.Pixel) * 3;
          b += c.Weight * p[0];
          g += c.Weight * p[1];
          r += c.Weight * p[2];
        }
        uint8_t* q = out + size_t(i) * 3;
        q[0] = ChannelByte(b);
        q[1] = ChannelByte(g);
        q[2] = ChannelByte(r);
      }
    }
  }

  // Vertical pass: work rows into destination rows.
  const std::vector<TContributionList> rows = Contributions(srcH, dstH, Filter, Support);
  std::vector<const uint8_t*> workRows(static_cast<size_t>(srcH));
  for (int k = 0; k < srcH; ++k) workRows[size_t(k)] = static_cast<const uint8_t*>(work->ScanLine(k));
  std::vector<float> sums(size_t(dstW) * 3);
  for (int i = 0; i < dstH; ++i) {
    std::fill(sums.begin(), sums.end(), 0.0f);
    for (const TContribution& c : rows[size_t(i)]) {
      const uint8_t* in = workRows[size_t(c.Pixel)];
      for (size_t x = 0; x < sums.size(); ++x) sums[x] += c.Weight * in[x];
    }
    auto* out = static_cast<uint8_t*>(Dst->ScanLine(i));
    for (size_t x = 0; x < sums.size(); ++x) out[x] = ChannelByte(sums[x]);
  }
}
