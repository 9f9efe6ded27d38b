// TMetafile: EMF and placeable WMF pictures.

#include <cmath>
#include <cstring>

#include "platform/gdi/DC.h"
#include "platform/gdi/Metafile.h"
#include "platform/rtl/Exceptions.h"
#include "platform/rtl/Streams.h"
#include "platform/vcl/Graphics.h"

namespace {

HENHMETAFILE AsMetafile(void* h) { return static_cast<HENHMETAFILE>(h); }

uint32_t Le32(const uint8_t* p) { return uint32_t(p[0]) | (uint32_t(p[1]) << 8) | (uint32_t(p[2]) << 16) | (uint32_t(p[3]) << 24); }
int16_t Le16(const uint8_t* p) { return int16_t(uint16_t(p[0] | (p[1] << 8))); }

// The handle for the bytes (checked): an EMF, or a placeable WMF with its box.
HENHMETAFILE MakeHandle(const std::vector<uint8_t>& d) {
  if (d.size() >= 4 && Le32(d.data()) == WMF_PLACEABLE_KEY) {
    const RECT box{Le16(&d[6]), Le16(&d[8]), Le16(&d[10]), Le16(&d[12])};
    return bx_gdi::CreateWinMetaFile(d.data() + WMF_PLACEABLE_SIZE, d.size() - WMF_PLACEABLE_SIZE, box);
  }
  return SetEnhMetaFileBits(UINT(d.size()), d.data());
}

}  // namespace

TMetafile::TMetafile() = default;
TMetafile::~TMetafile() { Clear(); }

void TMetafile::Clear() {
  if (FHandle) DeleteEnhMetaFile(AsMetafile(FHandle));
  FHandle = nullptr;
  FData.clear();
  FWidth = FHeight = 0;
  FEnhanced = true;
}

void TMetafile::Assign(TPersistent* Source) {
  if (!Source) {
    Clear();
    Changed(this);
    return;
  }
  if (auto* m = dynamic_cast<TMetafile*>(Source)) {
    if (m == this) return;
    Clear();
    FData = m->FData;
    FWidth = m->FWidth;
    FHeight = m->FHeight;
    FEnhanced = m->FEnhanced;
    Changed(this);
    return;
  }
  TGraphic::Assign(Source);
}

void TMetafile::LoadFromStream(TStream& Stream) {
  String bytes = Stream.ReadBytes(Stream.Remaining());
  std::vector<uint8_t> d(bytes.begin(), bytes.end());
  Clear();
  try {
    if (d.size() >= 4 && Le32(d.data()) == WMF_PLACEABLE_KEY) {
      if (d.size() < WMF_PLACEABLE_SIZE) throw EInvalidGraphic("Invalid metafile: placeable header cut off");
      // The placeable header's checksum: the XOR of its first ten words.
      uint16_t sum = 0;
      for (size_t i = 0; i < 20; i += 2) sum ^= uint16_t(d[i] | (d[i + 1] << 8));
      if (sum != uint16_t(d[20] | (d[21] << 8))) throw EInvalidGraphic("Invalid metafile: placeable header checksum");
      CheckWinMetaFileBits(d.data() + WMF_PLACEABLE_SIZE, d.size() - WMF_PLACEABLE_SIZE);
      const int l = Le16(&d[6]), t = Le16(&d[8]), r = Le16(&d[10]), b = Le16(&d[12]);
      const int inch = uint16_t(d[14] | (d[15] << 8));
      if (inch <= 0 || r <= l || b <= t) throw EInvalidGraphic("Invalid metafile: empty box");
      FWidth = int(std::lround((r - l) * 96.0 / inch));
      FHeight = int(std::lround((b - t) * 96.0 / inch));
      FEnhanced = false;
    } else {
      CheckEnhMetaFileBits(d.data(), d.size());
      ENHMETAHEADER h;
      HENHMETAFILE mf = SetEnhMetaFileBits(UINT(d.size()), d.data());
      GetEnhMetaFileHeader(mf, sizeof h, &h);
      DeleteEnhMetaFile(mf);
      FWidth = int(std::lround((int64_t(h.rclFrame.right) - h.rclFrame.left) * 96.0 / 2540.0));
      FHeight = int(std::lround((int64_t(h.rclFrame.bottom) - h.rclFrame.top) * 96.0 / 2540.0));
      if (FWidth <= 0 || FHeight <= 0 || FWidth > 65535 || FHeight > 65535)
        throw EInvalidGraphic("Invalid metafile: frame size");
      FEnhanced = true;
    }
  } catch (...) {
    Clear();
    Changed(this);
    throw;
  }
  FData = std::move(d);
  Changed(this);
}

void TMetafile::SaveToStream(TStream& Stream) {
  if (!FData.empty()) Stream.WriteBuffer(FData.data(), Int64(FData.size()));
}

void TMetafile::SetWidth(int Value) {
  if (Value == FWidth) return;
  FWidth = Value < 0 ? 0 : Value;
  Changed(this);
}

void TMetafile::SetHeight(int Value) {
  if (Value == FHeight) return;
  FHeight = Value < 0 ? 0 : Value;
  Changed(this);
}

void TMetafile::Draw(TCanvas* ACanvas, const TRect& R) {
  if (!ACanvas || FData.empty() || R.right <= R.left || R.bottom <= R.top) return;
  if (!FHandle) FHandle = MakeHandle(FData);
  if (!FHandle) return;
  const RECT r{R.left, R.top, R.right, R.bottom};
  PlayEnhMetaFile(ACanvas->Handle(), AsMetafile(FHandle), &r);
}

void TMetafile::AssignTo(TPersistent* Dest) {
  if (auto* b = dynamic_cast<TBitmap*>(Dest)) {
    if (Empty() || FWidth <= 0 || FHeight <= 0) {
      b->Assign(nullptr);
      return;
    }
    TBitmap out;
    out.SetPixelFormat(pf24bit);
    out.SetSize(FWidth, FHeight);  // white
    Draw(out.Canvas(), TRect{0, 0, FWidth, FHeight});
    b->Assign(&out);
    return;
  }
  TGraphic::AssignTo(Dest);
}
