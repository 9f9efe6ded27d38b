// The class raster's image and its TIFF file, through FreeImage (kept apart from the drawing
// code: FreeImage's header names the same bitmap records as the drawing layer).
#include <FreeImage.h>

#include <cstring>
#include <memory>
#include <mutex>

#include "scenery/uBuildClassRasters.h"
#include "platform/rtl/Exceptions.h"
#include "platform/rtl/Files.h"

namespace {

thread_local std::string gFreeImageMessage;

void FreeImageMessage(FREE_IMAGE_FORMAT, const char* Message) { gFreeImageMessage = Message ? Message : ""; }

// FreeImage tells why a call failed only through its message handler.
void ListenToFreeImage() {
  static std::once_flag Once;
  std::call_once(Once, [] { FreeImage_SetOutputMessage(FreeImageMessage); });
  gFreeImageMessage.clear();
}

std::string Reason() { return gFreeImageMessage.empty() ? std::string() : " (" + gFreeImageMessage + ")"; }

FIBITMAP* Dib(void* P) { return static_cast<FIBITMAP*>(P); }

struct TFIMemoryDeleter {
  void operator()(FIMEMORY* M) const { FreeImage_CloseMemory(M); }
};

}  // namespace

TClassRasterImage::TClassRasterImage(int Width, int Height) {
  ListenToFreeImage();
  FImage = FreeImage_Allocate(Width, Height, 24);
  if (!FImage)
    throw EOutOfMemory("WriteClassRaster - cannot allocate a raster of " + std::to_string(Width) + " x " +
                       std::to_string(Height) + " pixels" + Reason());
  // White: 255 in every channel, the resampler's null value.
  const size_t Bytes = size_t(FreeImage_GetPitch(Dib(FImage))) * size_t(Height);
  std::memset(FreeImage_GetBits(Dib(FImage)), 0xFF, Bytes);
}

TClassRasterImage::~TClassRasterImage() {
  if (FImage) FreeImage_Unload(Dib(FImage));
}

std::uint8_t* TClassRasterImage::Bits() { return FreeImage_GetBits(Dib(FImage)); }

int TClassRasterImage::Pitch() const { return int(FreeImage_GetPitch(Dib(FImage))); }

void TClassRasterImage::Save(const std::string& FileName, TDeferredSync* Deferred) const {
  ListenToFreeImage();
  const std::string What = "SaveClassTiff - cannot save " + FileName;
  const FREE_IMAGE_FORMAT Format = FreeImage_GetFIFFromFilename(FileName.c_str());
  if (Format == FIF_UNKNOWN || !FreeImage_FIFSupportsWriting(Format) || !FreeImage_FIFSupportsExportBPP(Format, 24))
    throw EWriteError(What + ": no image format for its extension");
  // Encoded in memory, then written whole: a failed or interrupted save leaves no broken file.
  std::unique_ptr<FIMEMORY, TFIMemoryDeleter> Memory(FreeImage_OpenMemory());
  if (!Memory) throw EOutOfMemory(What + Reason());
  if (!FreeImage_SaveToMemory(Format, Dib(FImage), Memory.get(), 0)) throw EWriteError(What + Reason());
  BYTE* Data = nullptr;
  DWORD Size = 0;
  if (!FreeImage_AcquireMemory(Memory.get(), &Data, &Size) || !Data || Size == 0) throw EWriteError(What + Reason());
  WriteFileBytes(FileName, Data, Size, Deferred);
}
