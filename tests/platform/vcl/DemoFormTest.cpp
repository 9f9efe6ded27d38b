// The demo program's form, built on the headless screen and compared pixel by pixel with the
// reference image the demo writes with --headless. Run with BX_UPDATE_REFERENCES=1 to rewrite
// the reference after a deliberate change of the look; a mismatch leaves the capture in the
// test output.

#include "VclTestUtil.h"

#include <filesystem>

#include "platform/vcl/demo/DemoForm.h"
#include "platform/win/ScreenReference.h"

namespace {

const char* kDemoFormFont = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";

class DemoFormTest : public VclTest {
protected:
  void SetUp() override {
    if (!std::filesystem::exists(kDemoFormFont)) GTEST_SKIP() << "form font missing: " << kDemoFormFont;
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
  ExpectScreenMatchesReference("tests/platform/vcl/data", "vcl", "demo_form");
}

}  // namespace
