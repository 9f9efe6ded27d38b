#pragma once
// Checks of the picture readers that every image the program loads goes through: BMP files
// and packed DIBs, icons and cursors, JPEG and PNG, and the metafiles (EMF, placeable WMF and
// bare WMF bits) played into a small target.

#include <string>
#include <vector>

#include "checks/FuzzCheck.h"
#include "platform/gdi/BmpCodec.h"
#include "platform/gdi/DC.h"
#include "platform/gdi/IcoCodec.h"
#include "platform/gdi/JpegCodec.h"
#include "platform/gdi/Metafile.h"
#include "platform/gdi/Objects.h"
#include "platform/gdi/Png.h"
#include "platform/gdi/Primitives.h"
#include "platform/rtl/Exceptions.h"

namespace fuzzcheck {

inline bool SamePixels(const Surface& A, const Surface& B) {
  if (A.Width() != B.Width() || A.Height() != B.Height()) return false;
  for (int y = 0; y < A.Height(); ++y)
    for (int x = 0; x < A.Width(); ++x)
      if (A.GetPixel32(x, y) != B.GetPixel32(x, y)) return false;
  return true;
}

// A decoded BMP within the limits, written as a file, reads back to the same pixels.
inline std::string CheckBmpImage(const TBmpImage& Image) {
  if (!Image.Pixels) return "a decoded bitmap has no pixels";
  const Surface& s = *Image.Pixels;
  if (int64_t(s.Width()) * s.Height() > PICTURE_MAX_PIXELS) return "a decoded bitmap exceeds the picture limits";
  const std::vector<uint8_t> file = EncodeBmpFile(s);
  const TBmpImage again = DecodeBmpFile(file.data(), file.size());
  if (!again.Pixels || !SamePixels(s, *again.Pixels)) return "a decoded bitmap written as a file reads back other pixels";
  return "";
}

// A PNG that decodes, written again with its alpha, reads back to the same pixels.
inline std::string CheckPngImage(const uint8_t* Data, size_t Size) {
  std::unique_ptr<Surface> image;
  try {
    image = DecodePng(Data, Size);
  } catch (const EInvalidGraphic&) {
    return "";
  }
  if (!image || image->BitsPerPixel() != 32) return "a decoded PNG is not a 32-bit picture";
  if (int64_t(image->Width()) * image->Height() > PICTURE_MAX_PIXELS) return "a decoded PNG exceeds the picture limits";
  const std::vector<uint8_t> again = EncodePng(*image, true);
  const auto back = DecodePng(again.data(), again.size());
  if (!back || !SamePixels(*image, *back)) return "a decoded PNG written again reads back other pixels";
  return "";
}

// The pixels a metafile plays into a white target of w x h, or a description of what broke:
// the play must leave the DC's objects, clip, origins and save depth, and the object table,
// as they were.
inline std::string PlayMetafile(HENHMETAFILE Mf, int W, int H, std::vector<COLORREF>& Pixels) {
  GetStockObject(WHITE_BRUSH);  // the stock objects are made on first use: not a leak
  const int objects = GdiLiveObjectCount();
  HDC dc = CreateCompatibleDC(nullptr);
  HBITMAP bmp = CreateBitmap(W, H, 1, 32, nullptr);
  HGDIOBJ oldBmp = SelectObject(dc, bmp);
  RECT all{0, 0, W, H};
  FillRect(dc, &all, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
  const HGDIOBJ pen = GetCurrentObject(dc, OBJ_PEN), brush = GetCurrentObject(dc, OBJ_BRUSH),
                font = GetCurrentObject(dc, OBJ_FONT);
  std::string broken;
  // Played a little inside the target, so that clipping at its edges is exercised too.
  const RECT r{1, 1, W - 1, H - 1};
  if (!PlayEnhMetaFile(dc, Mf, &r)) broken = "a sound metafile did not play";
  RECT clip{};
  POINT wo{}, vo{};
  GetClipBox(dc, &clip);
  GetWindowOrgEx(dc, &wo);
  GetViewportOrgEx(dc, &vo);
  if (broken.empty() && (GetCurrentObject(dc, OBJ_PEN) != pen || GetCurrentObject(dc, OBJ_BRUSH) != brush ||
                         GetCurrentObject(dc, OBJ_FONT) != font))
    broken = "playing a metafile left its objects in the DC";
  if (broken.empty() && (clip.left != 0 || clip.top != 0 || clip.right != W || clip.bottom != H))
    broken = "playing a metafile left a clip behind";
  if (broken.empty() && (wo.x != 0 || wo.y != 0 || vo.x != 0 || vo.y != 0))
    broken = "playing a metafile left the origins moved";
  const int depth = SaveDC(dc);
  RestoreDC(dc, -1);
  if (broken.empty() && depth != 1) broken = "playing a metafile left saved states behind";
  Pixels.clear();
  for (int y = 0; y < H; ++y)
    for (int x = 0; x < W; ++x) Pixels.push_back(GetPixel(dc, x, y));
  SelectObject(dc, oldBmp);
  DeleteObject(bmp);
  DeleteDC(dc);
  if (broken.empty() && GdiLiveObjectCount() != objects) broken = "playing a metafile leaked drawing objects";
  return broken;
}

// A metafile the reader accepted: its bytes come back as given, it plays (twice, at two sizes)
// leaving everything as it was, and the bytes it gives back play to the same pixels.
inline std::string CheckMetafileHandle(HENHMETAFILE Mf, const uint8_t* Data, size_t Size, bool Enhanced,
                                       const RECT& Box) {
  std::string bytes(GetEnhMetaFileBits(Mf, 0, nullptr), '\0');
  GetEnhMetaFileBits(Mf, UINT(bytes.size()), reinterpret_cast<BYTE*>(bytes.data()));
  if (bytes != Bytes(Data, Size)) {
    DeleteEnhMetaFile(Mf);
    return "a metafile gives back other bytes than it was made from";
  }
  std::vector<COLORREF> first, small, again;
  std::string broken = PlayMetafile(Mf, 40, 30, first);
  if (broken.empty()) broken = PlayMetafile(Mf, 9, 5, small);
  DeleteEnhMetaFile(Mf);
  if (!broken.empty()) return broken;
  const auto* b = reinterpret_cast<const BYTE*>(bytes.data());
  HENHMETAFILE copy = Enhanced ? SetEnhMetaFileBits(UINT(bytes.size()), b)
                               : bx_gdi::CreateWinMetaFile(b, bytes.size(), Box);
  if (!copy) return "the bytes a metafile gives back are refused";
  broken = PlayMetafile(copy, 40, 30, again);
  DeleteEnhMetaFile(copy);
  if (broken.empty() && again != first) return "a metafile made again from its bytes plays other pixels";
  return broken;
}

// The metafile readers refuse the bytes or accept them whole, as their checks say; what they
// accept plays into a small target quickly (whatever its pens and records) and leaves the DC
// as it was.
inline std::string CheckMetafileBytes(const uint8_t* Data, size_t Size) {
  bool sound = true;
  try {
    CheckEnhMetaFileBits(Data, Size);
  } catch (const EInvalidGraphic&) {
    sound = false;
  }
  if (HENHMETAFILE mf = SetEnhMetaFileBits(UINT(Size), Data)) {
    if (!sound) {
      DeleteEnhMetaFile(mf);
      return "an enhanced metafile its check refuses was accepted";
    }
    const std::string broken = CheckMetafileHandle(mf, Data, Size, true, RECT{});
    if (!broken.empty()) return broken;
  } else if (sound) {
    return "an enhanced metafile its check accepts was refused";
  }
  // A placeable WMF: the box from its header, the bits after it; else the bytes as bare bits.
  const bool placeable = Size >= WMF_PLACEABLE_SIZE && Data[0] == 0xD7 && Data[1] == 0xCD && Data[2] == 0xC6 &&
                         Data[3] == 0x9A;
  const uint8_t* bits = placeable ? Data + WMF_PLACEABLE_SIZE : Data;
  const size_t count = placeable ? Size - WMF_PLACEABLE_SIZE : Size;
  auto i16 = [&](size_t at) { return int(int16_t(uint16_t(Data[at] | (Data[at + 1] << 8)))); };
  const RECT box = placeable ? RECT{i16(6), i16(8), i16(10), i16(12)} : RECT{0, 0, 40, 30};
  sound = true;
  try {
    CheckWinMetaFileBits(bits, count);
  } catch (const EInvalidGraphic&) {
    sound = false;
  }
  if (HENHMETAFILE mf = bx_gdi::CreateWinMetaFile(bits, count, box)) {
    if (!sound) {
      DeleteEnhMetaFile(mf);
      return "a Windows metafile its check refuses was accepted";
    }
    return CheckMetafileHandle(mf, bits, count, false, box);
  }
  if (sound) return "a Windows metafile its check accepts was refused";
  return "";
}

// The bytes as a metafile, and the bytes after the first as one too: harnesses that pick a
// format or a size by a leading byte save their findings with it.
inline std::string CheckMetafiles(const uint8_t* Data, size_t Size) {
  std::string broken = CheckMetafileBytes(Data, Size);
  if (broken.empty() && Size > 1) broken = CheckMetafileBytes(Data + 1, Size - 1);
  return broken;
}

// Every reader gives a picture or EInvalidGraphic, whatever the bytes.
inline std::string CheckPicture(const uint8_t* Data, size_t Size) {
  std::string broken;
  try {
    broken = CheckBmpImage(DecodeBmpFile(Data, Size));
  } catch (const EInvalidGraphic&) {
  }
  if (!broken.empty()) return broken;
  try {
    broken = CheckBmpImage(DecodePackedDib(Data, Size));
  } catch (const EInvalidGraphic&) {
  }
  if (!broken.empty()) return broken;
  try {
    const TIconFile icon = DecodeIcoFile(Data, Size);
    if (icon.Images.empty()) return "an icon file without images";
    const int best = icon.BestIndex();
    if (best < 0 || best >= int(icon.Images.size())) return "the best icon image is not one of the images";
    for (const TIconImage& image : icon.Images)
      if (!image.Pixels || image.Pixels->Width() > ICON_MAX_SIDE || image.Pixels->Height() > ICON_MAX_SIDE)
        return "an icon image outside the limits";
  } catch (const EInvalidGraphic&) {
  }
  try {
    TJpegInfo info;
    const auto jpeg = DecodeJpeg(Data, Size, &info, Size % 2 ? 2 : 1);
    if (!jpeg || jpeg->BitsPerPixel() != 24) return "a decoded JPEG is not a 24-bit picture";
  } catch (const EInvalidGraphic&) {
  }
  int w = 0, h = 0;
  std::vector<uint32_t> pixels;
  if (bx_gdi::PngDecodeMemory(Data, Size, 256, w, h, pixels) &&
      (w <= 0 || h <= 0 || w > 256 || h > 256 || pixels.size() != size_t(w) * size_t(h)))
    return "a decoded PNG does not match its size";
  broken = CheckPngImage(Data, Size);
  if (!broken.empty()) return broken;
  return CheckMetafiles(Data, Size);
}

}  // namespace fuzzcheck
