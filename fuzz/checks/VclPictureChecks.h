#pragma once
// Checks of the picture classes as the program loads them:
// - graphic: a stream read as one picture class, as TPicture reads a file by its extension.
//   The first byte picks the class (its value modulo 5: PNG, metafile (EMF or placeable WMF),
//   bitmap, icon, JPEG), the other bytes are the file.
// - clipboard: what the clipboard pastes as a picture: a DIB (with the bitmap that always goes
//   with it when this program copies one), a Windows metafile picture or an enhanced
//   metafile. The first byte picks the format (modulo 3: CF_DIB, CF_METAFILEPICT,
//   CF_ENHMETAFILE), the other bytes are what the clipboard holds in it.

#include <memory>
#include <string>
#include <vector>

#include "checks/FuzzCheck.h"
#include "platform/gdi/BmpCodec.h"
#include "platform/gdi/Surface.h"
#include "platform/rtl/Exceptions.h"
#include "platform/rtl/Streams.h"
#include "platform/vcl/Clipbrd.h"
#include "platform/vcl/Graphics.h"
#include "platform/vcl/Jpeg.h"
#include "platform/vcl/PngImage.h"
#include "platform/win/Windows.h"

namespace fuzzcheck {

// The pixels of the graphic drawn stretched into a white 40 x 30 bitmap.
inline std::vector<TColor> DrawnPixels(TGraphic* Graphic) {
  TBitmap target;
  target.SetPixelFormat(pf24bit);
  target.SetSize(40, 30);
  target.Canvas()->StretchDraw(TRect{1, 1, 39, 29}, Graphic);
  std::vector<TColor> pixels;
  for (int y = 0; y < 30; ++y)
    for (int x = 0; x < 40; ++x) pixels.push_back(target.Canvas()->Pixels(x, y));
  return pixels;
}

// A graphic read from its file draws into a small target in bounded time, and saved reads back
// as a graphic of its class that has its size and draws the same.
inline std::string CheckGraphicLoaded(TGraphic* Graphic) {
  const std::vector<TColor> drawn = DrawnPixels(Graphic);
  TMemoryStream saved;
  Graphic->SaveToStream(saved);
  saved.SetPosition(0);
  std::unique_ptr<TGraphic> again = NewGraphic(Graphic->ClassType());
  try {
    again->LoadFromStream(saved);
  } catch (const EInvalidGraphic& e) {
    return std::string("a picture saved does not read back: ") + e.what();
  }
  if (again->Width() != Graphic->Width() || again->Height() != Graphic->Height())
    return "a picture saved reads back at another size";
  if (DrawnPixels(again.get()) != drawn) return "a picture saved reads back drawing other pixels";
  return "";
}

// Any bytes read as a picture class give a picture or EInvalidGraphic, and the picture keeps
// its promises above.
inline std::string CheckGraphic(const uint8_t* Data, size_t Size) {
  if (Size == 0) return "";
  const TClass classes[] = {TPngImage::StaticClass(), TMetafile::StaticClass(), TBitmap::StaticClass(),
                            TIcon::StaticClass(), TJPEGImage::StaticClass()};
  TMemoryStream file;
  file.WriteBytes(Bytes(Data + 1, Size - 1));
  file.SetPosition(0);
  TPicture picture;
  try {
    picture.LoadFromStreamAs(file, classes[Data[0] % 5]);
  } catch (const EInvalidGraphic&) {
    return picture.Graphic() ? "a refused file left a graphic in the picture" : "";
  }
  if (!picture.Graphic()) return "a file read gave no graphic and no error";
  if (picture.Graphic()->ClassType() != classes[Data[0] % 5]) return "a file read as one class gave another";
  if (picture.Graphic()->Empty()) return "";  // an empty picture (an icon file without images is refused)
  return CheckGraphicLoaded(picture.Graphic());
}

// Puts the bytes on the clipboard in the format.
inline void PutOnClipboard(UINT Format, const std::string& Bytes) {
  Clipboard()->Clear();
  TBitmap placeholder;
  placeholder.SetSize(1, 1);
  Clipboard()->Open();
  if (Format == CF_DIB) SetClipboardBitmap(placeholder.Handle());
  SetClipboardBytes(Format, Bytes);
  Clipboard()->Close();
}

// A paste gives a picture or EInvalidGraphic; a picture draws into a small target in bounded
// time, saves and reads back as a graphic of its class that draws the same, and copied to the
// clipboard and pasted again draws the same too.
inline std::string CheckClipboardPaste(UINT Format, const std::string& Bytes) {
  PutOnClipboard(Format, Bytes);
  TPicture picture;
  try {
    picture.Assign(Clipboard());
  } catch (const EInvalidGraphic&) {
    return picture.Graphic() ? "a refused paste left a graphic in the picture" : "";
  }
  TGraphic* graphic = picture.Graphic();
  if (!graphic) return "a paste gave an empty picture without an error";
  if (graphic->Empty()) return "a paste gave an empty graphic";
  if (Format == CF_DIB) {
    // A DIB the decoder reads pastes as those pixels (colour masks and tables skipped rightly).
    TBmpImage image;
    try {
      image = DecodePackedDib(reinterpret_cast<const uint8_t*>(Bytes.data()), Bytes.size());
    } catch (const EInvalidGraphic&) {
    }
    if (image.Pixels) {
      auto* bitmap = dynamic_cast<TBitmap*>(graphic);
      Surface* s = bitmap ? bitmap->GetSurface() : nullptr;
      const Surface& d = *image.Pixels;
      if (!s || s->Width() != d.Width() || s->Height() != d.Height()) return "a DIB pastes at another size";
      std::vector<uint32_t> a(size_t(d.Width())), b(size_t(d.Width()));
      for (int y = 0; y < d.Height(); ++y) {
        s->ReadRow(y, 0, d.Width(), a.data());
        d.ReadRow(y, 0, d.Width(), b.data());
        for (size_t x = 0; x < a.size(); ++x)
          if ((a[x] & 0xFFFFFF) != (b[x] & 0xFFFFFF)) return "a DIB pastes with other pixels than it holds";
      }
    }
  }
  const std::string broken = CheckGraphicLoaded(graphic);
  if (!broken.empty()) return "pasted: " + broken;
  const std::vector<TColor> drawn = DrawnPixels(graphic);

  Clipboard()->Assign(&picture);
  TPicture second;
  second.Assign(Clipboard());
  if (!second.Graphic() || second.Graphic()->ClassType() != graphic->ClassType())
    return "a picture copied and pasted again changes its class";
  if (DrawnPixels(second.Graphic()) != drawn) return "a picture copied and pasted again draws other pixels";

  if (Format == CF_DIB) {
    // Pasted into a bitmap (as an image editor does): the same picture.
    PutOnClipboard(Format, Bytes);
    TBitmap bitmap;
    bitmap.Assign(Clipboard());
    if (DrawnPixels(&bitmap) != drawn) return "a DIB pasted into a bitmap draws other pixels than in a picture";
  }
  return "";
}

inline std::string CheckClipboard(const uint8_t* Data, size_t Size) {
  if (Size == 0) return "";
  static const UINT Formats[] = {CF_DIB, CF_METAFILEPICT, CF_ENHMETAFILE};
  const std::string broken = CheckClipboardPaste(Formats[Data[0] % 3], Bytes(Data + 1, Size - 1));
  Clipboard()->Clear();
  return broken;
}

}  // namespace fuzzcheck
