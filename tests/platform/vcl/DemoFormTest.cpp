// The demo program's form, built on the headless screen and compared pixel by pixel with the
// reference image the demo writes with --headless. Run with BX_UPDATE_REFERENCES=1 to rewrite
// the reference after a deliberate change of the look; a mismatch leaves the capture in the
// test output.

#include "VclTestUtil.h"

#include <cstdlib>
#include <filesystem>

#include "platform/gdi/Objects.h"
#include "platform/gdi/Png.h"
#include "platform/gdi/Surface.h"
#include "platform/vcl/demo/DemoForm.h"

namespace {

const char* kFormFont = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";

class DemoFormTest : public VclTest {
protected:
  void SetUp() override {
    if (!std::filesystem::exists(kFormFont)) GTEST_SKIP() << "form font missing: " << kFormFont;
    VclTest::SetUp();
    // The demo program's screen.
    ShutdownScreen();
    InitScreen(520, 380);
  }
};

TEST_F(DemoFormTest, MatchesTheDemoProgramsScreenshot) {
  std::unique_ptr<TForm> form = vcldemo::BuildDemoForm();
  form->Show();
  Pump();
  const std::string reference = std::string(BX_SOURCE_DIR) + "/tests/platform/vcl/data/demo_form.png";
  if (const char* update = std::getenv("BX_UPDATE_REFERENCES"); update && *update == '1') {
    ASSERT_TRUE(SaveScreenPng(reference));
    return;
  }
  HBITMAP ref = LoadPngBitmap(reference);
  ASSERT_TRUE(ref) << "missing reference " << reference;
  BITMAP bm;
  GetObject(ref, sizeof(bm), &bm);
  const Surface& screen = ComposeScreen();
  ASSERT_EQ(bm.bmWidth, screen.Width());
  ASSERT_EQ(bm.bmHeight, screen.Height());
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
    const std::string actual = std::string(BX_TEST_OUTPUT_DIR) + "/vcl/demo_form-actual.png";
    std::filesystem::create_directories(std::filesystem::path(actual).parent_path());
    SaveScreenPng(actual);
    ADD_FAILURE() << differing << " pixels differ from " << reference << "; capture in " << actual;
  }
}

}  // namespace
