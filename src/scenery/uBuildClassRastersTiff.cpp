// The class raster's image and its TIFF file, through FreeImage (kept apart from the drawing
// code: FreeImage's header names the same bitmap records as the drawing layer).
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <mutex>
#include <vector>

#include "scenery/uBuildClassRasters.h"
#include "platform/gdi/FreeImageLibrary.h"
#include "platform/rtl/Exceptions.h"
#include "platform/rtl/Files.h"

namespace {

thread_local std::string gFreeImageMessage;

void FreeImageMessage(FREE_IMAGE_FORMAT, const char* Message) { gFreeImageMessage = Message ? Message : ""; }

// The image library, loaded; FreeImage tells why a call failed only through its message
// handler, which is listened to from here on. AWhat and the reason raise when it cannot load.
const TFreeImageLibrary& ListenToFreeImage(const std::string& AWhat) {
  const TFreeImageLibrary& FI = FreeImageLibrary();
  if (!FI.Error.empty()) throw EWriteError(AWhat + ": " + FI.Error);
  static std::once_flag Once;
  std::call_once(Once, [&FI] { FI.SetOutputMessage(FreeImageMessage); });
  gFreeImageMessage.clear();
  return FI;
}

std::string Reason() { return gFreeImageMessage.empty() ? std::string() : " (" + gFreeImageMessage + ")"; }

FIBITMAP* Dib(void* P) { return static_cast<FIBITMAP*>(P); }

// The encoder's output in memory. The encoder may seek past the end before writing (the image
// directory starts on a word boundary); the bytes it skips are zero, so that the file holds no
// byte of whatever the memory held before and comes out the same on every run.
struct TZeroFilledOutput {
  std::vector<BYTE> Bytes;
  size_t Position = 0;
};

TZeroFilledOutput& OutputOf(fi_handle Handle) { return *static_cast<TZeroFilledOutput*>(Handle); }

unsigned DLL_CALLCONV OutputWrite(void* Buffer, unsigned Size, unsigned Count, fi_handle Handle) {
  TZeroFilledOutput& O = OutputOf(Handle);
  const size_t N = size_t(Size) * size_t(Count);
  if (N == 0) return Count;
  if (O.Position + N > O.Bytes.size()) O.Bytes.resize(O.Position + N);  // new bytes are zero
  std::memcpy(O.Bytes.data() + O.Position, Buffer, N);
  O.Position += N;
  return Count;
}

unsigned DLL_CALLCONV OutputRead(void* Buffer, unsigned Size, unsigned Count, fi_handle Handle) {
  TZeroFilledOutput& O = OutputOf(Handle);
  if (Size == 0 || O.Position >= O.Bytes.size()) return 0;
  const size_t Items = std::min(size_t(Count), (O.Bytes.size() - O.Position) / Size);
  std::memcpy(Buffer, O.Bytes.data() + O.Position, Items * Size);
  O.Position += Items * Size;
  return unsigned(Items);
}

int DLL_CALLCONV OutputSeek(fi_handle Handle, long Offset, int Origin) {
  TZeroFilledOutput& O = OutputOf(Handle);
  long long Base = 0;
  if (Origin == SEEK_CUR)
    Base = (long long)O.Position;
  else if (Origin == SEEK_END)
    Base = (long long)O.Bytes.size();
  else if (Origin != SEEK_SET)
    return -1;
  const long long To = Base + Offset;
  if (To < 0) return -1;
  O.Position = size_t(To);
  return 0;
}

long DLL_CALLCONV OutputTell(fi_handle Handle) { return long(OutputOf(Handle).Position); }

}  // namespace

TClassRasterImage::TClassRasterImage(int Width, int Height) {
  const TFreeImageLibrary& FI = ListenToFreeImage("WriteClassRaster - cannot make a raster");
  FImage = FI.Allocate(Width, Height, 24, 0, 0, 0);
  if (!FImage)
    throw EOutOfMemory("WriteClassRaster - cannot allocate a raster of " + std::to_string(Width) + " x " +
                       std::to_string(Height) + " pixels" + Reason());
  // White: 255 in every channel, the resampler's null value.
  const size_t Bytes = size_t(FI.GetPitch(Dib(FImage))) * size_t(Height);
  std::memset(FI.GetBits(Dib(FImage)), 0xFF, Bytes);
}

TClassRasterImage::~TClassRasterImage() {
  if (FImage) FreeImageLibrary().Unload(Dib(FImage));
}

// An image exists only once the library is loaded.
std::uint8_t* TClassRasterImage::Bits() { return FreeImageLibrary().GetBits(Dib(FImage)); }

int TClassRasterImage::Pitch() const { return int(FreeImageLibrary().GetPitch(Dib(FImage))); }

void TClassRasterImage::Save(const std::string& FileName, TDeferredSync* Deferred) const {
  const std::string What = "SaveClassTiff - cannot save " + FileName;
  const TFreeImageLibrary& FI = ListenToFreeImage(What);
  const FREE_IMAGE_FORMAT Format = FI.GetFIFFromFilename(FileName.c_str());
  if (Format == FIF_UNKNOWN || !FI.FIFSupportsWriting(Format) || !FI.FIFSupportsExportBPP(Format, 24))
    throw EWriteError(What + ": no image format for its extension");
  // Encoded in memory, then written whole: a failed or interrupted save leaves no broken file.
  FreeImageIO IO{OutputRead, OutputWrite, OutputSeek, OutputTell};
  TZeroFilledOutput Output;
  if (!FI.SaveToHandle(Format, Dib(FImage), &IO, &Output, 0)) throw EWriteError(What + Reason());
  if (Output.Bytes.empty()) throw EWriteError(What + Reason());
  WriteFileBytes(FileName, Output.Bytes.data(), Output.Bytes.size(), Deferred);
}
