#include "platform/gdi/FreeImageLibrary.h"

#include "platform/rtl/SharedLibrary.h"

namespace {

TFreeImageLibrary LoadFreeImage() {
  TFreeImageLibrary L;
  // Loading runs the library's own initialisation (its plugins register themselves).
  void* Handle = OpenSharedLibrary({"libfreeimage.so.3"});
  if (!Handle) {
    L.Error = "the image library libfreeimage.so.3 cannot be loaded";
    return L;
  }
  const bool Complete = ResolveFunction(Handle, "FreeImage_Allocate", L.Allocate) &&
                        ResolveFunction(Handle, "FreeImage_Unload", L.Unload) &&
                        ResolveFunction(Handle, "FreeImage_GetScanLine", L.GetScanLine) &&
                        ResolveFunction(Handle, "FreeImage_GetBits", L.GetBits) &&
                        ResolveFunction(Handle, "FreeImage_GetPitch", L.GetPitch) &&
                        ResolveFunction(Handle, "FreeImage_GetWidth", L.GetWidth) &&
                        ResolveFunction(Handle, "FreeImage_GetHeight", L.GetHeight) &&
                        ResolveFunction(Handle, "FreeImage_ConvertTo32Bits", L.ConvertTo32Bits) &&
                        ResolveFunction(Handle, "FreeImage_Save", L.Save) &&
                        ResolveFunction(Handle, "FreeImage_Load", L.Load) &&
                        ResolveFunction(Handle, "FreeImage_GetFileType", L.GetFileType) &&
                        ResolveFunction(Handle, "FreeImage_OpenMemory", L.OpenMemory) &&
                        ResolveFunction(Handle, "FreeImage_CloseMemory", L.CloseMemory) &&
                        ResolveFunction(Handle, "FreeImage_AcquireMemory", L.AcquireMemory) &&
                        ResolveFunction(Handle, "FreeImage_SaveToMemory", L.SaveToMemory) &&
                        ResolveFunction(Handle, "FreeImage_LoadFromMemory", L.LoadFromMemory) &&
                        ResolveFunction(Handle, "FreeImage_SaveToHandle", L.SaveToHandle) &&
                        ResolveFunction(Handle, "FreeImage_GetFIFFromFilename", L.GetFIFFromFilename) &&
                        ResolveFunction(Handle, "FreeImage_FIFSupportsWriting", L.FIFSupportsWriting) &&
                        ResolveFunction(Handle, "FreeImage_FIFSupportsExportBPP", L.FIFSupportsExportBPP) &&
                        ResolveFunction(Handle, "FreeImage_SetOutputMessage", L.SetOutputMessage);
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
