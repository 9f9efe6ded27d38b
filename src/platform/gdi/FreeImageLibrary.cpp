#include "platform/gdi/FreeImageLibrary.h"

#include <dlfcn.h>

namespace {

template <class TFunction>
bool FreeImageResolve(void* ALibrary, const char* AName, TFunction& AFunction) {
  AFunction = reinterpret_cast<TFunction>(dlsym(ALibrary, AName));
  return AFunction != nullptr;
}

TFreeImageLibrary LoadFreeImage() {
  TFreeImageLibrary L;
  // Loading runs the library's own initialisation (its plugins register themselves).
  void* Handle = dlopen("libfreeimage.so.3", RTLD_NOW | RTLD_LOCAL);
  if (!Handle) {
    L.Error = "the image library libfreeimage.so.3 cannot be loaded";
    return L;
  }
  const bool Complete = FreeImageResolve(Handle, "FreeImage_Allocate", L.Allocate) &&
                        FreeImageResolve(Handle, "FreeImage_Unload", L.Unload) &&
                        FreeImageResolve(Handle, "FreeImage_GetScanLine", L.GetScanLine) &&
                        FreeImageResolve(Handle, "FreeImage_GetBits", L.GetBits) &&
                        FreeImageResolve(Handle, "FreeImage_GetPitch", L.GetPitch) &&
                        FreeImageResolve(Handle, "FreeImage_GetWidth", L.GetWidth) &&
                        FreeImageResolve(Handle, "FreeImage_GetHeight", L.GetHeight) &&
                        FreeImageResolve(Handle, "FreeImage_ConvertTo32Bits", L.ConvertTo32Bits) &&
                        FreeImageResolve(Handle, "FreeImage_Save", L.Save) &&
                        FreeImageResolve(Handle, "FreeImage_Load", L.Load) &&
                        FreeImageResolve(Handle, "FreeImage_GetFileType", L.GetFileType) &&
                        FreeImageResolve(Handle, "FreeImage_OpenMemory", L.OpenMemory) &&
                        FreeImageResolve(Handle, "FreeImage_CloseMemory", L.CloseMemory) &&
                        FreeImageResolve(Handle, "FreeImage_AcquireMemory", L.AcquireMemory) &&
                        FreeImageResolve(Handle, "FreeImage_SaveToMemory", L.SaveToMemory) &&
                        FreeImageResolve(Handle, "FreeImage_LoadFromMemory", L.LoadFromMemory) &&
                        FreeImageResolve(Handle, "FreeImage_SaveToHandle", L.SaveToHandle) &&
                        FreeImageResolve(Handle, "FreeImage_GetFIFFromFilename", L.GetFIFFromFilename) &&
                        FreeImageResolve(Handle, "FreeImage_FIFSupportsWriting", L.FIFSupportsWriting) &&
                        FreeImageResolve(Handle, "FreeImage_FIFSupportsExportBPP", L.FIFSupportsExportBPP) &&
                        FreeImageResolve(Handle, "FreeImage_SetOutputMessage", L.SetOutputMessage);
  if (!Complete) {
    L = TFreeImageLibrary{};
    L.Error = "the image library libfreeimage.so.3 lacks a function it should have";
  }
  return L;
}

}  // namespace

const TFreeImageLibrary& FreeImageLibrary() {
  static const TFreeImageLibrary Library = LoadFreeImage();
  return Library;
}
