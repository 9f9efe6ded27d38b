#pragma once
// FreeImage, loaded when a picture is first read or written through it: the program starts
// without it and the twenty libraries of its codecs (OpenEXR, JPEG XR, raw camera files, WebP,
// ...), which a start that writes no picture never needs. Only sources that include FreeImage's
// own header use this; they compile on their own, since that header declares bitmap records
// under the window system's names.

#include <FreeImage.h>

#include <string>

struct TFreeImageLibrary {
  decltype(&FreeImage_Allocate) Allocate = nullptr;
  decltype(&FreeImage_Unload) Unload = nullptr;
  decltype(&FreeImage_GetScanLine) GetScanLine = nullptr;
  decltype(&FreeImage_GetBits) GetBits = nullptr;
  decltype(&FreeImage_GetPitch) GetPitch = nullptr;
  decltype(&FreeImage_GetWidth) GetWidth = nullptr;
  decltype(&FreeImage_GetHeight) GetHeight = nullptr;
  decltype(&FreeImage_ConvertTo32Bits) ConvertTo32Bits = nullptr;
  decltype(&FreeImage_Save) Save = nullptr;
  decltype(&FreeImage_Load) Load = nullptr;
  decltype(&FreeImage_GetFileType) GetFileType = nullptr;
  decltype(&FreeImage_OpenMemory) OpenMemory = nullptr;
  decltype(&FreeImage_CloseMemory) CloseMemory = nullptr;
  decltype(&FreeImage_AcquireMemory) AcquireMemory = nullptr;
  decltype(&FreeImage_SaveToMemory) SaveToMemory = nullptr;
  decltype(&FreeImage_LoadFromMemory) LoadFromMemory = nullptr;
  decltype(&FreeImage_SaveToHandle) SaveToHandle = nullptr;
  decltype(&FreeImage_GetFIFFromFilename) GetFIFFromFilename = nullptr;
  decltype(&FreeImage_FIFSupportsWriting) FIFSupportsWriting = nullptr;
  decltype(&FreeImage_FIFSupportsExportBPP) FIFSupportsExportBPP = nullptr;
  decltype(&FreeImage_SetOutputMessage) SetOutputMessage = nullptr;
  // Why the library could not be loaded ("" when it was; then every function above is set).
  std::string Error;
};

// The library, loaded once and kept.
const TFreeImageLibrary& FreeImageLibrary();
