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
