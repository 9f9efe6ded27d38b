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

// Compares the composed screen pixel by pixel with BX_SOURCE_DIR/<referenceFolder>/<name>.png;
// a mismatch saves the screen as BX_TEST_OUTPUT_DIR/<captureFolder>/<name>-actual.png.
inline void ExpectScreenMatchesReference(const std::string& referenceFolder, const std::string& captureFolder,
                                         const std::string& name) {
  namespace fs = std::filesystem;
  const std::string reference = std::string(BX_SOURCE_DIR) + "/" + referenceFolder + "/" + name + ".png";
  if (const char* update = std::getenv("BX_UPDATE_REFERENCES"); update && *update == '1') {
    fs::create_directories(fs::path(reference).parent_path());
    ASSERT_TRUE(SaveScreenPng(reference));
    return;
  }
  HBITMAP ref = LoadPngBitmap(reference);
  ASSERT_TRUE(ref) << "missing reference " << reference;
  BITMAP bm;
  GetObject(ref, sizeof(bm), &bm);
  const Surface& screen = ComposeScreen();
  if (bm.bmWidth != screen.Width() || bm.bmHeight != screen.Height()) {
    DeleteObject(ref);
    FAIL() << "the screen is " << screen.Width() << "x" << screen.Height() << ", the reference " << bm.bmWidth << "x"
           << bm.bmHeight << ": " << reference;
  }
  int differing = 0;
  const auto* bits = static_cast<const uint8_t*>(bm.bmBits);
  for (int y = 0; y < bm.bmHeight; ++y)
    for (int x = 0; x < bm.bmWidth; ++x) {
      const uint8_t* p = bits + size_t(y) * size_t(bm.bmWidthBytes) + size_t(x) * 4;
      const uint32_t want = (uint32_t(p[2]) << 16) | (uint32_t(p[1]) << 8) | p[0];
      differing += ScreenPixel(x, y) != want;
    }
  DeleteObject(ref);
  if (differing) {
    const std::string actual = std::string(BX_TEST_OUTPUT_DIR) + "/" + captureFolder + "/" + name + "-actual.png";
    fs::create_directories(fs::path(actual).parent_path());
    SaveScreenPng(actual);
    ADD_FAILURE() << differing << " pixels differ from " << reference << "; capture in " << actual;
  }
}
