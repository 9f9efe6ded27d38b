// TGraphic and TBitmap.

#include <cstdint>
#include <cstring>
#include <new>
#include <memory>
#include <vector>

#include "platform/gdi/Blit.h"
#include "platform/gdi/BmpCodec.h"
#include "platform/gdi/DC.h"
#include "platform/gdi/Objects.h"
#include "platform/gdi/Primitives.h"
#include "platform/gdi/Resources.h"
#include "platform/gdi/Surface.h"
#include "platform/rtl/Exceptions.h"
#include "platform/rtl/Files.h"
#include "platform/rtl/Streams.h"
#include "platform/vcl/Graphics.h"

namespace {
int64_t GBitmapPixelLimit = 0;  // 0: only the window system's limits
}  // namespace

// ---- TGraphic --------------------------------------------------------------------------------

void TGraphic::LoadFromFile(const String& FileName) {
  TFileStream fs(FileName, fmOpenRead | fmShareDenyWrite);
  LoadFromStream(fs);
}

void TGraphic::SaveToFile(const String& FileName) {
  // The whole picture is made in memory first: an encoding error writes nothing, and the file
  // is replaced whole or not at all.
  TMemoryStream ms;
  SaveToStream(ms);
  WriteFileBytes(FileName, ms.Memory(), size_t(ms.Size()));
}

void TGraphic::SetSize(int AWidth, int AHeight) {
  SetWidth(AWidth);
  SetHeight(AHeight);
}

void TGraphic::SetModified(bool Value) {
  if (Value)
    Changed(this);
  else
    FModified = false;
}

void TGraphic::SetTransparentValue(bool Value) {
  if (FTransparent == Value) return;
  FTransparent = Value;
  Changed(this);
}

void TGraphic::Changed(TObject*) {
  FModified = true;
  OnChange(this);
}

void TGraphic::DefineProperties(TFiler* Filer) {
  Filer->DefineBinaryProperty(
      "Data", [this](TStream* S) { ReadData(*S); }, [this](TStream* S) { WriteData(*S); }, !Empty());
}

void TGraphic::ReadData(TStream& Stream) { LoadFromStream(Stream); }
void TGraphic::WriteData(TStream& Stream) { SaveToStream(Stream); }

bool TGraphic::Equals(TGraphic* Graphic) {
  if (!Graphic || Graphic->ClassType() != ClassType()) return false;
  if (Empty() || Graphic->Empty()) return Empty() && Graphic->Empty();
  TStringStream a, b;
  WriteData(a);
  Graphic->WriteData(b);
  return a.DataString() == b.DataString();
}

// ---- TBitmap ---------------------------------------------------------------------------------

// The bitmap's canvas draws on a memory context that holds the bitmap.
class TBitmapCanvas : public TCanvas {
  BX_CLASS(TBitmapCanvas, TCanvas)
public:
  explicit TBitmapCanvas(TBitmap* Bitmap) : FBitmap(Bitmap) {}

protected:
  void CreateHandle() override { SetHandle(FBitmap->GetContext()); }

private:
  TBitmap* FBitmap;
};

namespace {

int BitCountOf(TPixelFormat f) {
  switch (f) {
    case pf1bit: return 1;
    case pf4bit: return 4;
    case pf8bit: return 8;
    case pf24bit: return 24;
    default: return 32;  // pfDevice, pf15bit, pf16bit (kept as 32 bits), pf32bit
  }
}

TPixelFormat FormatOfBmp(const TBmpImage& img) {
  switch (img.SourceBitCount) {
    case 1: return pf1bit;
    case 4: return pf4bit;
    case 8: return pf8bit;
    case 16: return img.Source565 ? pf16bit : pf15bit;
    case 24: return pf24bit;
    default: return pf32bit;
  }
}

std::unique_ptr<Surface> CopySurface(const Surface& s) {
  auto c = std::make_unique<Surface>(s.Width(), s.Height(), s.BitsPerPixel(), s.BottomUp());
  std::memcpy(c->Bits(), s.Bits(), s.ByteSize());
  c->ColorTable() = s.ColorTable();
  return c;
}

// Surfaces of a format are DIB-section shaped: bottom-up rows, the default colour tables.
std::unique_ptr<Surface> NewSurface(int w, int h, TPixelFormat f) {
  return std::make_unique<Surface>(w, h, BitCountOf(f), true);
}

std::unique_ptr<Surface> Convert(const Surface& s, int w, int h, TPixelFormat f, bool whiteFill) {
  auto n = NewSurface(w, h, f);
  if (f == pf1bit && s.BitsPerPixel() != 1) n->ColorTable() = {{0, 0, 0, 0}, {255, 255, 255, 0}};
  if (n->BitsPerPixel() == s.BitsPerPixel() && n->BitsPerPixel() <= 8) n->ColorTable() = s.ColorTable();
  if (whiteFill) n->Fill(0xFFFFFFFF);
  const int cw = std::min(w, s.Width()), ch = std::min(h, s.Height());
  std::vector<uint32_t> row(static_cast<size_t>(cw > 0 ? cw : 1));
  for (int y = 0; y < ch; ++y) {
    s.ReadRow(y, 0, cw, row.data());
    if (n->BitsPerPixel() == 32 && s.BitsPerPixel() != 32)
      for (auto& p : row) p |= 0xFF000000u;
    n->WriteRow(y, 0, cw, row.data());
  }
  return n;
}

}  // namespace

void TBitmap::PublishProperties(TPublisher<TBitmap>& P) {
  P.Property("TransparentColor", &TBitmap::TransparentColor, &TBitmap::SetTransparentColor)
      .Stored(&TBitmap::TransparentColorStored)
      .IntegerType("TColor");
  P.Property("TransparentMode", &TBitmap::TransparentMode, &TBitmap::SetTransparentMode).Default(tmAuto);
}

bool TBitmap::TransparentColorStored() const { return FTransparentMode == tmFixed; }

TBitmap::TBitmap() = default;

TBitmap::TBitmap(int AWidth, int AHeight) { SetSize(AWidth, AHeight); }

TBitmap::~TBitmap() {
  FreeContext();
  FreeMask();
  if (FHandle) DeleteObject(FHandle);
}

void TBitmap::FreeContext() {
  if (FCanvas) FCanvas->SetHandle(nullptr);
  if (FDC) {
    SelectObject(FDC, FOldBitmap);
    DeleteDC(FDC);
    FDC = nullptr;
    FOldBitmap = nullptr;
  }
}

void TBitmap::FreeMask() {
  if (FMaskHandle) DeleteObject(FMaskHandle);
  FMaskHandle = nullptr;
  FMaskColor = clNone;
}

HDC TBitmap::GetContext() {
  if (!FDC) {
    FDC = CreateCompatibleDC(nullptr);
    if (FDC && FHandle) FOldBitmap = SelectObject(FDC, FHandle);
  }
  return FDC;
}

void TBitmap::NewImage(std::unique_ptr<Surface> S, TPixelFormat Format) {
  FreeContext();
  FreeMask();
  if (FHandle) DeleteObject(FHandle);
  FHandle = nullptr;
  FWidth = FHeight = 0;
  FPixelFormat = Format;
  if (S) {
    FWidth = S->Width();
    FHeight = S->Height();
    FHandle = CreateBitmapFromSurface(std::move(S), true);
    if (!FHandle) {
      FWidth = FHeight = 0;
      throw EOutOfMemory("Out of system resources");
    }
  }
  Changed(this);
}

Surface* TBitmap::GetSurface() { return FHandle ? GetBitmapSurface(FHandle) : nullptr; }

TCanvas* TBitmap::Canvas() {
  if (!FCanvas) {
    FCanvas = std::make_unique<TBitmapCanvas>(this);
    FCanvas->OnChange = TNotifyEvent(this, &TBitmap::CanvasChanged);
  }
  return FCanvas.get();
}

void TBitmap::CanvasChanged(TObject* Sender) { Changed(Sender); }

void TBitmap::Changed(TObject* Sender) {
  FreeMask();
  TGraphic::Changed(Sender);
}

void TBitmap::Assign(TPersistent* Source) {
  if (!Source) {
    NewImage(nullptr, FPixelFormat);
    return;
  }
  if (auto* b = dynamic_cast<TBitmap*>(Source)) {
    if (b == this) return;
    FTransparentMode = b->FTransparentMode;
    FTransparentColor = b->FTransparentColor;
    SetTransparentValue(b->Transparent());
    Surface* s = b->GetSurface();
    NewImage(s ? CopySurface(*s) : nullptr, b->FPixelFormat);
    return;
  }
  TGraphic::Assign(Source);
}

void TBitmap::LoadFromStream(TStream& Stream) {
  // The picture is decoded from everything that follows (writers that put a wrong size in the
  // file header still load); the stream is left after the size the header gives, so that
  // pictures stored one after another read in turn.
  const Int64 start = Stream.Position();
  String bytes = Stream.ReadBytes(Stream.Remaining());
  if (bytes.size() >= 14 && bytes[0] == 'B' && bytes[1] == 'M') {
    auto b = [&](int i) { return uint32_t(uint8_t(bytes[size_t(i)])); };
    uint32_t size = b(2) | (b(3) << 8) | (b(4) << 16) | (b(5) << 24);
    if (size >= 26 && size < bytes.size()) Stream.SetPosition(start + Int64(size));
  }
  try {
    TBmpImage img = DecodeBmpFile(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size());
    TPixelFormat f = FormatOfBmp(img);
    NewImage(std::move(img.Pixels), f);
  } catch (...) {
    NewImage(nullptr, FPixelFormat);
    throw;
  }
}

void TBitmap::SaveToStream(TStream& Stream) {
  Surface* s = GetSurface();
  if (!s) return;
  int bits = FPixelFormat == pf15bit || FPixelFormat == pf16bit ? 16 : 0;
  std::vector<uint8_t> data = EncodeBmpFile(*s, bits, FPixelFormat == pf16bit);
  Stream.WriteBuffer(data.data(), Int64(data.size()));
}

void TBitmap::ReadData(TStream& Stream) {
  Integer size = Stream.ReadInteger();
  if (size < 0 || Int64(size) > Stream.Remaining()) {
    NewImage(nullptr, FPixelFormat);
    throw EInvalidGraphic("Invalid bitmap image: data size beyond the end of the data");
  }
  TMemoryStream ms;
  if (size > 0) ms.CopyFrom(Stream, size);
  ms.SetPosition(0);
  if (size == 0)
    NewImage(nullptr, FPixelFormat);
  else
    LoadFromStream(ms);
}

void TBitmap::WriteData(TStream& Stream) {
  TMemoryStream ms;
  SaveToStream(ms);
  Stream.WriteInteger(Integer(ms.Size()));
  Stream.WriteBuffer(ms.Memory(), ms.Size());
}

void TBitmap::LoadFromResourceName(const String& ResName) {
  HBITMAP b = LoadBitmap(ResName.c_str());
  if (!b) throw EInvalidGraphic("Bitmap resource " + ResName + " not found");
  SetHandle(b);
}

void TBitmap::LoadFromResourceID(int ResID) {
  HBITMAP b = LoadBitmap(ResID);
  if (!b) throw EInvalidGraphic("Bitmap resource " + std::to_string(ResID) + " not found");
  SetHandle(b);
}

bool TBitmap::Empty() const { return FWidth == 0 || FHeight == 0; }
int TBitmap::Width() const { return FWidth; }
int TBitmap::Height() const { return FHeight; }
void TBitmap::SetWidth(int Value) { SetSize(Value, FHeight); }
void TBitmap::SetHeight(int Value) { SetSize(FWidth, Value); }

void TBitmap::SetSize(int AWidth, int AHeight) {
  if (AWidth < 0) AWidth = 0;
  if (AHeight < 0) AHeight = 0;
  if (AWidth == FWidth && AHeight == FHeight) return;
  if (AWidth == 0 || AHeight == 0) {
    // Keeps the other side, as the classic bitmap does; the pixels go.
    NewImage(nullptr, FPixelFormat);
    FWidth = AWidth;
    FHeight = AHeight;
    return;
  }
  // A bitmap the window system cannot make: beyond its limits, beyond a test's limit, or no
  // memory left for the pixels.
  if (!Surface::SizeAllowed(AWidth, AHeight) ||
      (GBitmapPixelLimit > 0 && int64_t(AWidth) * int64_t(AHeight) > GBitmapPixelLimit))
    throw EOutOfResources("Not enough storage is available to process this command");
  Surface* old = GetSurface();
  std::unique_ptr<Surface> n;
  try {
    if (old) {
      n = Convert(*old, AWidth, AHeight, FPixelFormat, true);
    } else {
      n = NewSurface(AWidth, AHeight, FPixelFormat);
      if (FPixelFormat == pf1bit) n->ColorTable() = {{0, 0, 0, 0}, {255, 255, 255, 0}};
      n->Fill(0xFFFFFFFF);
    }
  } catch (const std::bad_alloc&) {
    throw EOutOfResources("Not enough storage is available to process this command");
  }
  NewImage(std::move(n), FPixelFormat);
}

int64_t SetBitmapPixelLimit(int64_t Limit) {
  const int64_t old = GBitmapPixelLimit;
  GBitmapPixelLimit = Limit;
  return old;
}

void TBitmap::Draw(TCanvas* ACanvas, const TRect& R) {
  if (Empty() || !ACanvas) return;
  HDC dest = ACanvas->Handle();
  HDC src = GetContext();
  const int w = R.right - R.left, h = R.bottom - R.top;
  if (Transparent())
    TransparentBlt(dest, R.left, R.top, w, h, src, 0, 0, FWidth, FHeight, ColorToRGB(TransparentColor()));
  else
    StretchBlt(dest, R.left, R.top, w, h, src, 0, 0, FWidth, FHeight, ACanvas->CopyMode());
}

HBITMAP TBitmap::Handle() { return FHandle; }

void TBitmap::SetHandle(HBITMAP Value) {
  if (Value == FHandle) return;
  BITMAP bm;
  if (Value && GetObject(Value, sizeof bm, &bm) == 0) throw EInvalidGraphic("Invalid bitmap handle");
  FreeContext();
  FreeMask();
  if (FHandle) DeleteObject(FHandle);
  FHandle = Value;
  FWidth = Value ? GetBitmapSurface(Value)->Width() : 0;
  FHeight = Value ? GetBitmapSurface(Value)->Height() : 0;
  if (Value) {
    switch (GetBitmapSurface(Value)->BitsPerPixel()) {
      case 1: FPixelFormat = pf1bit; break;
      case 4: FPixelFormat = pf4bit; break;
      case 8: FPixelFormat = pf8bit; break;
      case 24: FPixelFormat = pf24bit; break;
      default: FPixelFormat = FPixelFormat == pfDevice ? pfDevice : pf32bit; break;
    }
  }
  Changed(this);
}

HBITMAP TBitmap::ReleaseHandle() {
  FreeContext();
  FreeMask();
  HBITMAP h = FHandle;
  FHandle = nullptr;
  FWidth = FHeight = 0;
  return h;
}

HBITMAP TBitmap::MaskHandle() {
  if (Empty()) return nullptr;
  TColor c = TransparentColor();
  if (FMaskHandle && FMaskColor == c) return FMaskHandle;
  if (FMaskHandle) DeleteObject(FMaskHandle);
  FMaskHandle = CreateBitmap(FWidth, FHeight, 1, 1, nullptr);
  FMaskColor = c;
  Surface* m = FMaskHandle ? GetBitmapSurface(FMaskHandle) : nullptr;
  Surface* s = GetSurface();
  if (!m || !s) return FMaskHandle;
  const uint32_t key = ColorToRGB(c);
  const uint32_t keyArgb = ((key & 0xFF) << 16) | (key & 0xFF00) | ((key >> 16) & 0xFF);
  std::vector<uint32_t> row(static_cast<size_t>(FWidth)), out(static_cast<size_t>(FWidth));
  for (int y = 0; y < FHeight; ++y) {
    s->ReadRow(y, 0, FWidth, row.data());
    for (int x = 0; x < FWidth; ++x)
      out[size_t(x)] = (row[size_t(x)] & 0x00FFFFFF) == keyArgb ? 0xFFFFFFFFu : 0xFF000000u;
    m->WriteRow(y, 0, FWidth, out.data());
  }
  return FMaskHandle;
}

HBITMAP TBitmap::ReleaseMaskHandle() {
  HBITMAP h = MaskHandle();
  FMaskHandle = nullptr;
  FMaskColor = clNone;
  return h;
}

void TBitmap::Mask(TColor ATransparentColor) {
  SetTransparentColor(ATransparentColor);
  MaskHandle();
}

void TBitmap::SetPixelFormat(TPixelFormat Value) {
  if (Value == FPixelFormat) return;
  Surface* s = GetSurface();
  if (!s) {
    FPixelFormat = Value;
    Changed(this);
    return;
  }
  NewImage(Convert(*s, FWidth, FHeight, Value, false), Value);
}

void TBitmap::SetMonochrome(bool Value) {
  if (Value == Monochrome()) return;
  SetPixelFormat(Value ? pf1bit : pfDevice);
}

void* TBitmap::ScanLine(int Row) {
  if (Row < 0 || Row >= FHeight || !FHandle) throw EInvalidGraphic("Scan line index out of range");
  return GetBitmapScanLine(FHandle, Row);
}

void TBitmap::SetTransparentMode(TTransparentMode Value) {
  if (Value == FTransparentMode) return;
  if (Value == tmAuto)
    SetTransparentColor(clDefault);
  else
    SetTransparentColor(TransparentColor());
}

TColor TBitmap::TransparentColor() {
  if (FTransparentMode == tmFixed && FTransparentColor != clDefault) return FTransparentColor;
  Surface* s = GetSurface();
  if (!s) return clDefault;
  uint32_t p = s->GetPixel32(0, FHeight - 1);
  return TColor(((p >> 16) & 0xFF) | (p & 0xFF00) | ((p & 0xFF) << 16));
}

void TBitmap::SetTransparentColor(TColor Value) {
  if (Value == FTransparentColor && (Value == clDefault) == (FTransparentMode == tmAuto)) return;
  FTransparentColor = Value;
  FTransparentMode = Value == clDefault ? tmAuto : tmFixed;
  Changed(this);
}

// ---- Pattern bitmaps ------------------------------------------------------------------------------

namespace {
struct TPatternBitmapEntry {
  TColor Bk, Fg;
  std::unique_ptr<TBitmap> Bitmap;
};
std::vector<TPatternBitmapEntry>& PatternBitmapCache() {
  static std::vector<TPatternBitmapEntry> Cache;
  return Cache;
}
}  // namespace

TBitmap* AllocPatternBitmap(TColor BkColor, TColor FgColor) {
  auto& Cache = PatternBitmapCache();
  for (TPatternBitmapEntry& E : Cache)
    if (E.Bk == BkColor && E.Fg == FgColor) return E.Bitmap.get();
  auto B = std::make_unique<TBitmap>(8, 8);
  for (int Y = 0; Y < 8; ++Y)
    for (int X = 0; X < 8; ++X) B->Canvas()->SetPixels(X, Y, (X + Y) % 2 == 0 ? BkColor : FgColor);
  Cache.push_back({BkColor, FgColor, std::move(B)});
  return Cache.back().Bitmap.get();
}
