// The clipboard object.

#include "platform/vcl/Clipbrd.h"

#include <memory>

#include "platform/rtl/Exceptions.h"
#include "platform/rtl/Streams.h"
#include "platform/vcl/Graphics.h"
#include "platform/win/Windows.h"

const UINT CF_PICTURE = RegisterClipboardFormat("Picture");

namespace {

// Opens the clipboard for one operation (nested in an outer Open when there is one).
class TClipboardScope {
public:
  explicit TClipboardScope(TClipboard* C) : FClipboard(C) { FClipboard->Open(); }
  ~TClipboardScope() { FClipboard->Close(); }
  TClipboardScope(const TClipboardScope&) = delete;
  TClipboardScope& operator=(const TClipboardScope&) = delete;

private:
  TClipboard* FClipboard;
};

std::unique_ptr<TMetafile> ClipboardMetafile() {
  UINT format = 0;
  if (IsClipboardFormatAvailable(CF_ENHMETAFILE))
    format = CF_ENHMETAFILE;
  else if (IsClipboardFormatAvailable(CF_METAFILEPICT))
    format = CF_METAFILEPICT;
  if (!format) return nullptr;
  std::string bytes = GetClipboardBytes(format);
  TMemoryStream ms;
  ms.WriteBytes(bytes);
  ms.SetPosition(0);
  auto m = std::make_unique<TMetafile>();
  m->LoadFromStream(ms);
  return m;
}

// A ".bmp" file of a packed DIB: the file header with the offset of the bits.
std::string BmpFileOfDib(const std::string& dib) {
  auto u32 = [&](size_t at) {
    return at + 4 <= dib.size() ? uint32_t(uint8_t(dib[at])) | (uint32_t(uint8_t(dib[at + 1])) << 8) |
                                      (uint32_t(uint8_t(dib[at + 2])) << 16) | (uint32_t(uint8_t(dib[at + 3])) << 24)
                                : 0u;
  };
  auto u16 = [&](size_t at) { return at + 2 <= dib.size() ? uint32_t(uint8_t(dib[at])) | (uint32_t(uint8_t(dib[at + 1])) << 8) : 0u; };
  const uint32_t headerSize = u32(0);
  uint64_t table = 0;  // colour table and bit masks
  if (headerSize >= 40) {
    const uint32_t bits = u16(14), used = u32(32), compression = u32(16);
    table = (used ? used : (bits <= 8 ? (uint64_t(1) << bits) : 0)) * 4;
    // An info header keeps its colour masks after it: three for BI_BITFIELDS, four (with
    // alpha) for BI_ALPHABITFIELDS. Later headers hold them inside.
    if (headerSize == 40 && compression == 3) table += 12;
    if (headerSize == 40 && compression == 6) table += 16;
  } else if (headerSize == 12) {
    const uint32_t bits = u16(10);
    table = bits <= 8 ? (uint64_t(1) << bits) * 3 : 0;  // three-byte entries
  }
  const uint64_t offset = 14 + uint64_t(headerSize) + table;
  const uint64_t size = 14 + dib.size();
  std::string file = "BM";
  for (uint64_t v : {size, uint64_t(0), offset})
    for (int i = 0; i < 4; ++i) file += char((v >> (8 * i)) & 0xFF);
  return file + dib;
}

}  // namespace

TClipboard::~TClipboard() {
  if (FOpenCount > 0) CloseClipboard();
}

void TClipboard::Open() {
  if (FOpenCount++ == 0) OpenClipboard(nullptr);
}

void TClipboard::Close() {
  if (FOpenCount == 0) return;
  if (--FOpenCount == 0) CloseClipboard();
}

void TClipboard::Clear() {
  TClipboardScope scope(this);
  EmptyClipboard();
}

bool TClipboard::HasFormat(UINT Format) const {
  if (Format == CF_PICTURE)
    return IsClipboardFormatAvailable(CF_BITMAP) || IsClipboardFormatAvailable(CF_ENHMETAFILE) ||
           IsClipboardFormatAvailable(CF_METAFILEPICT);
  return IsClipboardFormatAvailable(Format) != FALSE;
}

String TClipboard::AsText() const { return GetClipboardText(); }

void TClipboard::SetAsText(const String& Value) {
  TClipboardScope scope(this);
  EmptyClipboard();
  SetClipboardText(Value);
}

void TClipboard::Assign(TPersistent* Source) {
  TGraphic* g = nullptr;
  if (auto* p = dynamic_cast<TPicture*>(Source))
    g = p->Graphic();
  else if (auto* gr = dynamic_cast<TGraphic*>(Source))
    g = gr;
  else if (Source) {
    TPersistent::Assign(Source);
    return;
  }
  TClipboardScope scope(this);
  EmptyClipboard();
  if (!g || g->Empty()) return;
  if (auto* m = dynamic_cast<TMetafile*>(g)) {
    TMemoryStream ms;
    m->SaveToStream(ms);
    ms.SetPosition(0);
    const std::string bytes = ms.ReadBytes(ms.Size());
    SetClipboardBytes(CF_ENHMETAFILE, bytes);
    SetClipboardBytes(CF_METAFILEPICT, bytes);
    return;
  }
  TBitmap b;
  if (auto* src = dynamic_cast<TBitmap*>(g))
    b.Assign(src);
  else
    b.Assign(g);
  SetClipboardBitmap(b.Handle());
  // The pixels as they are (depth, colours, alpha) as a packed DIB too: a bitmap pasted in this
  // program comes back byte for byte.
  TMemoryStream ms;
  b.SaveToStream(ms);
  ms.SetPosition(0);
  const std::string file = ms.ReadBytes(ms.Size());
  if (file.size() > 14) SetClipboardBytes(CF_DIB, file.substr(14));
}

void TClipboard::AssignTo(TPersistent* Dest) {
  if (auto* p = dynamic_cast<TPicture*>(Dest)) {
    if (auto m = ClipboardMetafile()) {
      p->SetGraphic(m.get());
      return;
    }
    TBitmap b;
    AssignTo(&b);
    p->SetGraphic(&b);
    return;
  }
  if (auto* b = dynamic_cast<TBitmap*>(Dest)) {
    if (IsClipboardFormatAvailable(CF_DIB) && IsClipboardFormatAvailable(CF_BITMAP)) {
      try {
        TMemoryStream ms;
        ms.WriteBytes(BmpFileOfDib(GetClipboardBytes(CF_DIB)));
        ms.SetPosition(0);
        b->LoadFromStream(ms);
        return;
      } catch (const EInvalidGraphic&) {
        // not a DIB this program reads: the bitmap below
      }
    }
    if (HBITMAP h = IsClipboardFormatAvailable(CF_BITMAP) ? GetClipboardBitmap() : nullptr) {
      b->SetHandle(h);
      return;
    }
    if (auto m = ClipboardMetafile()) {
      b->Assign(m.get());
      return;
    }
    throw EInvalidGraphic("Unsupported clipboard format");
  }
  if (auto* g = dynamic_cast<TGraphic*>(Dest)) {
    if (auto* m = dynamic_cast<TMetafile*>(g)) {
      auto cm = ClipboardMetafile();
      if (!cm) throw EInvalidGraphic("Unsupported clipboard format");
      m->Assign(cm.get());
      return;
    }
    TBitmap b;
    AssignTo(&b);
    g->Assign(&b);
    return;
  }
  TPersistent::AssignTo(Dest);
}

TClipboard* Clipboard() {
  static TClipboard* clipboard = new TClipboard();  // lives for the process, as the clipboard does
  return clipboard;
}
