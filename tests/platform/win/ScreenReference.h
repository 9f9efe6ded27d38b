#pragma once
// Comparing the headless screen with a reference image, for the screenshot tests of every layer
// above the window system.
//
// Run the tests with BX_UPDATE_REFERENCES=1 to rewrite the references after a deliberate change
// of the look; a mismatch fails the test and leaves the capture in the test output.

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "platform/gdi/Objects.h"
#include "platform/gdi/Png.h"
#include "platform/gdi/Surface.h"
#include "platform/win/Screen.h"

namespace screenref {

// Compares a picture of AWidth x AHeight, read through APixel (0xRRGGBB), with the reference at
// AReference; a mismatch saves the picture through ASave as BX_TEST_OUTPUT_DIR/<captureFolder>/
// <name>-actual.png.
template <class TPixel, class TSave>
void ExpectMatches(int AWidth, int AHeight, TPixel APixel, TSave ASave, const std::string& AReference,
                   const std::string& captureFolder, const std::string& name) {
  namespace fs = std::filesystem;
  HBITMAP ref = LoadPngBitmap(AReference);
  ASSERT_TRUE(ref) << "missing reference " << AReference;
  BITMAP bm;
  GetObject(ref, sizeof(bm), &bm);
  if (bm.bmWidth != AWidth || bm.bmHeight != AHeight) {
    DeleteObject(ref);
    FAIL() << "the picture is " << AWidth << "x" << AHeight << ", the reference " << bm.bmWidth << "x"
           << bm.bmHeight << ": " << AReference;
  }
  int differing = 0, firstX = -1, firstY = -1;
  const auto* bits = static_cast<const uint8_t*>(bm.bmBits);
  for (int y = 0; y < bm.bmHeight; ++y)
    for (int x = 0; x < bm.bmWidth; ++x) {
      const uint8_t* p = bits + size_t(y) * size_t(bm.bmWidthBytes) + size_t(x) * 4;
      const uint32_t want = (uint32_t(p[2]) << 16) | (uint32_t(p[1]) << 8) | p[0];
      if ((APixel(x, y) & 0xFFFFFFu) != want && differing++ == 0) {
        firstX = x;
        firstY = y;
      }
    }
  DeleteObject(ref);
  if (differing) {
    const std::string actual = std::string(BX_TEST_OUTPUT_DIR) + "/" + captureFolder + "/" + name + "-actual.png";
    fs::create_directories(fs::path(actual).parent_path());
    ASave(actual);
    ADD_FAILURE() << differing << " pixels differ from " << AReference << ", the first at (" << firstX << ", "
                  << firstY << "); capture in " << actual;
  }
}

// BX_SOURCE_DIR/<referenceFolder>/<name>.png; true when BX_UPDATE_REFERENCES=1 asks to rewrite it.
inline std::string ReferencePath(const std::string& referenceFolder, const std::string& name, bool& update) {
  const char* env = std::getenv("BX_UPDATE_REFERENCES");
  update = env && *env == '1';
  return std::string(BX_SOURCE_DIR) + "/" + referenceFolder + "/" + name + ".png";
}

}  // namespace screenref

// Compares the composed screen pixel by pixel with BX_SOURCE_DIR/<referenceFolder>/<name>.png;
// a mismatch saves the screen as BX_TEST_OUTPUT_DIR/<captureFolder>/<name>-actual.png.
inline void ExpectScreenMatchesReference(const std::string& referenceFolder, const std::string& captureFolder,
                                         const std::string& name) {
  bool update = false;
  const std::string reference = screenref::ReferencePath(referenceFolder, name, update);
  if (update) {
    std::filesystem::create_directories(std::filesystem::path(reference).parent_path());
    ASSERT_TRUE(SaveScreenPng(reference));
    return;
  }
  const Surface& screen = ComposeScreen();
  screenref::ExpectMatches(
      screen.Width(), screen.Height(), [](int x, int y) { return ScreenPixel(x, y); },
      [](const std::string& path) { SaveScreenPng(path); }, reference, captureFolder, name);
}

// The same for a picture drawn into a 32-bit bitmap (a sheet of pieces cut from the screen or
// painted off screen).
inline void ExpectBitmapMatchesReference(HBITMAP bitmap, const std::string& referenceFolder,
                                         const std::string& captureFolder, const std::string& name) {
  bool update = false;
  const std::string reference = screenref::ReferencePath(referenceFolder, name, update);
  if (update) {
    std::filesystem::create_directories(std::filesystem::path(reference).parent_path());
    ASSERT_TRUE(SaveBitmapPng(bitmap, reference));
    return;
  }
  const Surface* got = GetBitmapSurface(bitmap);
  ASSERT_TRUE(got) << "not a bitmap of this screen";
  screenref::ExpectMatches(
      got->Width(), got->Height(), [got](int x, int y) { return got->GetPixel32(x, y); },
      [bitmap](const std::string& path) { SaveBitmapPng(bitmap, path); }, reference, captureFolder, name);
}
