// TIcon, TMetafile, TPicture and the registry of picture classes.

#include <cstring>

#include "platform/gdi/Blit.h"
#include "platform/gdi/DC.h"
#include "platform/gdi/IcoCodec.h"
#include "platform/gdi/Objects.h"
#include "platform/gdi/Surface.h"
#include "platform/rtl/Exceptions.h"
#include "platform/rtl/Files.h"
#include "platform/rtl/Streams.h"
#include "platform/rtl/SysUtils.h"
#include "platform/vcl/Graphics.h"
#include "platform/vcl/Jpeg.h"
#include "platform/vcl/PngImage.h"

// ---- Registry --------------------------------------------------------------------------------

namespace {

struct FileFormat {
  String Ext;  // lower case, no dot
  String Description;
  TClass Class;
};

String NormalExt(String e) {
  if (!e.empty() && e[0] == '.') e.erase(0, 1);
  return LowerCase(e);
}

// The newest registration comes first, as the open dialogs list them.
std::vector<FileFormat>& Formats() {
  static std::vector<FileFormat> list = [] {
    std::vector<FileFormat> l;
    l.push_back({"png", "Portable Network Graphics", TPngImage::StaticClass()});
    l.push_back({"jpg", "JPEG Image File", TJPEGImage::StaticClass()});
    l.push_back({"jpeg", "JPEG Image File", TJPEGImage::StaticClass()});
    l.push_back({"bmp", "Bitmaps", TBitmap::StaticClass()});
    l.push_back({"ico", "Icons", TIcon::StaticClass()});
    l.push_back({"emf", "Enhanced Metafiles", TMetafile::StaticClass()});
    l.push_back({"wmf", "Metafiles", TMetafile::StaticClass()});
    return l;
  }();
  return list;
}

}  // namespace

void RegisterFileFormat(const String& AExtension, const String& ADescription, TClass AGraphicClass) {
  if (!AGraphicClass || !AGraphicClass->InheritsFrom(TGraphic::StaticClass()))
    throw EInvalidGraphic("Invalid graphic class");
  String ext = NormalExt(AExtension);
  if (ext.empty()) throw EInvalidGraphic("Invalid file extension");
  auto& l = Formats();
  std::erase_if(l, [&](const FileFormat& f) { return f.Ext == ext; });
  l.insert(l.begin(), FileFormat{ext, ADescription, AGraphicClass});
}

void UnregisterGraphicClass(TClass AClass) {
  std::erase_if(Formats(), [&](const FileFormat& f) { return f.Class->InheritsFrom(AClass); });
}

TClass GraphicClassForExtension(const String& AExtension) {
  String ext = NormalExt(AExtension);
  for (const auto& f : Formats())
    if (f.Ext == ext) return f.Class;
  return nullptr;
}

String GraphicFileMask(TClass GraphicClass) {
  String mask;
  for (const auto& f : Formats())
    if (f.Class->InheritsFrom(GraphicClass)) {
      if (!mask.empty()) mask += ';';
      mask += "*." + f.Ext;
    }
  return mask;
}

String GraphicFilter(TClass GraphicClass) {
  String all = GraphicFileMask(GraphicClass);
  String each;
  int count = 0;
  for (const auto& f : Formats())
    if (f.Class->InheritsFrom(GraphicClass)) {
      if (!each.empty()) each += '|';
      each += f.Description + " (*." + f.Ext + ")|*." + f.Ext;
      ++count;
    }
  if (count == 0) return "";
  if (count == 1) return each;
  return "All (" + all + ")|" + all + "|" + each;
}

String GraphicExtension(TClass GraphicClass) {
  for (const auto& f : Formats())
    if (f.Class == GraphicClass) return f.Ext;
  return "";
}

std::unique_ptr<TGraphic> NewGraphic(TClass GraphicClass) {
  if (!GraphicClass || !GraphicClass->InheritsFrom(TGraphic::StaticClass()))
    throw EInvalidGraphic("Invalid graphic class");
  if (GraphicClass == TBitmap::StaticClass()) return std::make_unique<TBitmap>();
  if (GraphicClass == TIcon::StaticClass()) return std::make_unique<TIcon>();
  if (GraphicClass == TMetafile::StaticClass()) return std::make_unique<TMetafile>();
  if (GraphicClass == TJPEGImage::StaticClass()) return std::make_unique<TJPEGImage>();
  if (GraphicClass == TPngImage::StaticClass()) return std::make_unique<TPngImage>();
  if (!GraphicClass->Creatable())
    throw EInvalidGraphic(String("Cannot create a picture of class ") + GraphicClass->ClassName());
  std::unique_ptr<TObject> o(GraphicClass->CreateInstance(nullptr));
  auto* g = dynamic_cast<TGraphic*>(o.get());
  if (!g) throw EInvalidGraphic("Invalid graphic class");
  o.release();
  return std::unique_ptr<TGraphic>(g);
}

// ---- TIcon -----------------------------------------------------------------------------------

TIcon::TIcon() = default;
TIcon::~TIcon() = default;

void TIcon::Clear() {
  FImage.reset();
  FData.clear();
  FImageCount = 0;
  FCursor = false;
}

void TIcon::Assign(TPersistent* Source) {
  if (!Source) {
    Clear();
    Changed(this);
    return;
  }
  if (auto* i = dynamic_cast<TIcon*>(Source)) {
    if (i == this) return;
    Clear();
    if (i->FImage) {
      FImage = std::make_unique<Surface>(i->FImage->Width(), i->FImage->Height(), 32);
      std::memcpy(FImage->Bits(), i->FImage->Bits(), i->FImage->ByteSize());
    }
    FData = i->FData;
    FImageCount = i->FImageCount;
    FCursor = i->FCursor;
    Changed(this);
    return;
  }
  if (auto* b = dynamic_cast<TBitmap*>(Source)) {
    AssignBitmap(b);
    return;
  }
  TGraphic::Assign(Source);
}

void TIcon::AssignBitmap(TBitmap* Bitmap) {
  Clear();
  Surface* s = Bitmap ? Bitmap->GetSurface() : nullptr;
  if (s) {
    const int w = s->Width(), h = s->Height();
    FImage = std::make_unique<Surface>(w, h, 32);
    const bool transparent = Bitmap->Transparent();
    const uint32_t key = ColorToRGB(Bitmap->TransparentColor());
    const uint32_t keyArgb = ((key & 0xFF) << 16) | (key & 0xFF00) | ((key >> 16) & 0xFF);
    std::vector<uint32_t> row(static_cast<size_t>(w));
    for (int y = 0; y < h; ++y) {
      s->ReadRow(y, 0, w, row.data());
      auto* d = reinterpret_cast<uint32_t*>(FImage->ScanLine(y));
      for (int x = 0; x < w; ++x) {
        uint32_t c = row[size_t(x)] & 0x00FFFFFF;
        d[x] = transparent && c == keyArgb ? 0 : (c | 0xFF000000u);
      }
    }
    FImageCount = 1;
  }
  Changed(this);
}

void TIcon::AssignTo(TPersistent* Dest) {
  if (auto* b = dynamic_cast<TBitmap*>(Dest)) {
    if (!FImage) {
      b->Assign(nullptr);
      return;
    }
    auto copy = std::make_unique<Surface>(FImage->Width(), FImage->Height(), 32, true);
    for (int y = 0; y < FImage->Height(); ++y)
      std::memcpy(copy->ScanLine(y), FImage->ScanLine(y), size_t(FImage->Width()) * 4);
    b->SetHandle(CreateBitmapFromSurface(std::move(copy), true));
    b->SetPixelFormat(pf32bit);
    return;
  }
  TGraphic::AssignTo(Dest);
}

void TIcon::SetImage(std::unique_ptr<Surface> Image) {
  Clear();
  if (Image && Image->BitsPerPixel() != 32) throw EInvalidGraphic("Icon images have 32 bits per pixel");
  FImage = std::move(Image);
  FImageCount = FImage ? 1 : 0;
  Changed(this);
}

void TIcon::LoadFromStream(TStream& Stream) {
  String bytes = Stream.ReadBytes(Stream.Remaining());
  try {
    TIconFile file = DecodeIcoFile(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size());
    int best = file.BestIndex();
    Clear();
    FImage = std::move(file.Images[size_t(best)].Pixels);
    FImageCount = int(file.Images.size());
    FCursor = file.Cursor;
    FData.assign(bytes.begin(), bytes.end());
  } catch (...) {
    Clear();
    Changed(this);
    throw;
  }
  Changed(this);
}

void TIcon::SaveToStream(TStream& Stream) {
  if (!FData.empty()) {
    Stream.WriteBuffer(FData.data(), Int64(FData.size()));
    return;
  }
  if (!FImage) return;
  std::vector<uint8_t> data = EncodeIcoFile({FImage.get()});
  Stream.WriteBuffer(data.data(), Int64(data.size()));
}

bool TIcon::Empty() const { return !FImage; }
int TIcon::Width() const { return FImage ? FImage->Width() : FRequestedWidth; }
int TIcon::Height() const { return FImage ? FImage->Height() : FRequestedHeight; }

void TIcon::SetWidth(int Value) {
  if (FImage) {
    if (Value == FImage->Width()) return;
    throw EInvalidGraphic("Cannot change the size of an icon");
  }
  FRequestedWidth = Value;
}

void TIcon::SetHeight(int Value) {
  if (FImage) {
    if (Value == FImage->Height()) return;
    throw EInvalidGraphic("Cannot change the size of an icon");
  }
  FRequestedHeight = Value;
}

HBITMAP TIcon::CreatePremultipliedBitmap() const {
  if (!FImage) return nullptr;
  const int w = FImage->Width(), h = FImage->Height();
  auto pm = std::make_unique<Surface>(w, h, 32);
  bool visible = false;
  for (int y = 0; y < h; ++y) {
    const auto* s = reinterpret_cast<const uint32_t*>(FImage->ScanLine(y));
    auto* d = reinterpret_cast<uint32_t*>(pm->ScanLine(y));
    for (int x = 0; x < w; ++x) {
      uint32_t c = s[x], a = c >> 24;
      uint32_t r = ((c >> 16) & 0xFF) * a / 255, g = ((c >> 8) & 0xFF) * a / 255, b = (c & 0xFF) * a / 255;
      d[x] = (a << 24) | (r << 16) | (g << 8) | b;
      visible = visible || a != 0;
    }
  }
  return visible ? CreateBitmapFromSurface(std::move(pm), true) : nullptr;
}

void TIcon::Draw(TCanvas* ACanvas, const TRect& R) {
  if (!ACanvas) return;
  HBITMAP bmp = CreatePremultipliedBitmap();
  if (!bmp) return;
  BITMAP bm;
  GetObject(bmp, sizeof bm, &bm);
  HDC dc = CreateCompatibleDC(nullptr);
  HGDIOBJ old = SelectObject(dc, bmp);
  BLENDFUNCTION bf{AC_SRC_OVER, 0, 255, AC_SRC_ALPHA};
  AlphaBlend(ACanvas->Handle(), R.left, R.top, R.right - R.left, R.bottom - R.top, dc, 0, 0, bm.bmWidth, bm.bmHeight, bf);
  SelectObject(dc, old);
  DeleteDC(dc);
  DeleteObject(bmp);
}

// ---- TPicture --------------------------------------------------------------------------------

TPicture::TPicture() = default;
TPicture::~TPicture() = default;

void TPicture::Take(std::unique_ptr<TGraphic> G) {
  FGraphic = std::move(G);
  if (FGraphic) FGraphic->OnChange = TNotifyEvent(this, &TPicture::Changed);
  Changed(this);
}

void TPicture::Changed(TObject*) { OnChange(this); }

void TPicture::SetGraphic(TGraphic* Value) {
  if (!Value) {
    Take(nullptr);
    return;
  }
  if (Value == FGraphic.get()) return;
  std::unique_ptr<TGraphic> g = NewGraphic(Value->ClassType());
  g->Assign(Value);
  Take(std::move(g));
}

void TPicture::Assign(TPersistent* Source) {
  if (!Source) {
    SetGraphic(nullptr);
  } else if (auto* p = dynamic_cast<TPicture*>(Source)) {
    if (p != this) SetGraphic(p->Graphic());
  } else if (auto* g = dynamic_cast<TGraphic*>(Source)) {
    SetGraphic(g);
  } else {
    TInterfacedPersistent::Assign(Source);
  }
}

void TPicture::AssignTo(TPersistent* Dest) {
  if (auto* g = dynamic_cast<TGraphic*>(Dest)) {
    g->Assign(FGraphic.get());
    return;
  }
  TInterfacedPersistent::AssignTo(Dest);
}

TBitmap* TPicture::Bitmap() {
  if (!dynamic_cast<TBitmap*>(FGraphic.get())) Take(std::make_unique<TBitmap>());
  return static_cast<TBitmap*>(FGraphic.get());
}

TIcon* TPicture::Icon() {
  if (!dynamic_cast<TIcon*>(FGraphic.get())) Take(std::make_unique<TIcon>());
  return static_cast<TIcon*>(FGraphic.get());
}

TMetafile* TPicture::Metafile() {
  if (!dynamic_cast<TMetafile*>(FGraphic.get())) Take(std::make_unique<TMetafile>());
  return static_cast<TMetafile*>(FGraphic.get());
}

void TPicture::LoadFromFile(const String& FileName) {
  String ext = NormalExt(ExtractFileExt(FileName));
  TClass cls = GraphicClassForExtension(ext);
  if (!cls) throw EInvalidGraphic("Unknown picture file extension (." + ext + ")");
  std::unique_ptr<TGraphic> g = NewGraphic(cls);
  g->LoadFromFile(FileName);  // on failure the picture keeps what it held
  Take(std::move(g));
}

void TPicture::SaveToFile(const String& FileName) {
  if (FGraphic) FGraphic->SaveToFile(FileName);
}

void TPicture::LoadFromStreamAs(TStream& Stream, TClass GraphicClass) {
  std::unique_ptr<TGraphic> g = NewGraphic(GraphicClass);
  g->LoadFromStream(Stream);
  Take(std::move(g));
}

void TPicture::DefineProperties(TFiler* Filer) {
  Filer->DefineBinaryProperty(
      "Data", [this](TStream* S) { ReadData(*S); }, [this](TStream* S) { WriteData(*S); },
      FGraphic && !FGraphic->Empty());
}

// The data: the graphic's class name as a short string, then the graphic's own data.
void TPicture::WriteData(TStream& Stream) {
  String name = FGraphic ? FGraphic->ClassName() : "";
  Stream.WriteByte(Byte(name.size()));
  Stream.WriteBytes(name);
  if (FGraphic) FGraphic->WriteData(Stream);
}

void TPicture::ReadData(TStream& Stream) {
  Byte len = Stream.ReadByte();
  String name = Stream.ReadBytes(len);
  if (name.empty()) {
    Take(nullptr);
    return;
  }
  TClass cls = nullptr;
  for (const auto& f : Formats())
    if (SameText(name, f.Class->ClassName())) cls = f.Class;
  if (!cls) throw EInvalidGraphic("Unknown picture class " + name);
  std::unique_ptr<TGraphic> g = NewGraphic(cls);
  g->ReadData(Stream);
  Take(std::move(g));
}

void TPicture::RegisterFileFormat(const String& AExtension, const String& ADescription, TClass AGraphicClass) {
  ::RegisterFileFormat(AExtension, ADescription, AGraphicClass);
}

void TPicture::UnregisterGraphicClass(TClass AClass) { ::UnregisterGraphicClass(AClass); }
