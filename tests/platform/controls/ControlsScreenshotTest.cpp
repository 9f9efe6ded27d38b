// A form with every native control, captured in both looks (visual styles on and off) and
// compared with reference images. Run with BX_UPDATE_REFERENCES=1 to write the references
// after a deliberate change of the look; a mismatch leaves the capture in the test output.

#include "ControlTestUtil.h"

#include <filesystem>

#include "platform/controls/UxTheme.h"
#include "platform/win/ScreenReference.h"

namespace {

const char* kScreenshotFont = "/usr/share/fonts/truetype/dejavu/DejaVuSansMono.ttf";

class ControlsScreenshot : public ControlTest {
protected:
  void SetUp() override {
    if (!std::filesystem::exists(kScreenshotFont)) GTEST_SKIP() << "test font missing: " << kScreenshotFont;
    // A fresh configuration folder of the tests' own: visual styles on until the test switches them.
    ControlTest::SetUp();
  }
  void TearDown() override {
    if (FParent) ControlTest::TearDown();  // not when skipped
  }

  void BuildForm() {
    HWND edit = Make(WC_EDIT, "Single line", ES_AUTOHSCROLL | ES_NOHIDESEL, 10, 10, 140, 22, 1, WS_EX_CLIENTEDGE);
    SendMessage(edit, EM_SETSEL, 0, 6);
    Make(WC_EDIT, "A multi-line edit whose text wraps at the edge", ES_MULTILINE | WS_VSCROLL, 10, 40, 140, 60, 2,
         WS_EX_CLIENTEDGE);
    Make(WC_EDIT, "read only", ES_READONLY, 10, 108, 140, 22, 3, WS_EX_CLIENTEDGE);
    HWND list = Make(WC_LISTBOX, "", LBS_NOTIFY | WS_VSCROLL, 10, 140, 140, 80, 4, WS_EX_CLIENTEDGE);
    for (const char* s : {"alpha", "beta", "gamma", "delta", "epsilon", "zeta", "eta"})
      SendMessage(list, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(s));
    SendMessage(list, LB_SETCURSEL, 1, 0);
    Make(WC_STATIC, "A label", SS_LEFT, 10, 230, 140, 18, 5);
    Make(WC_STATIC, "", SS_ETCHEDHORZ, 10, 252, 140, 2, 6);

    Make(WC_BUTTON, "Options", BS_GROUPBOX, 170, 10, 210, 110, 10);
    HWND c1 = Make(WC_BUTTON, "Checked", BS_AUTOCHECKBOX, 180, 30, 90, 20, 11);
    SendMessage(c1, BM_SETCHECK, BST_CHECKED, 0);
    HWND c2 = Make(WC_BUTTON, "Mixed", BS_AUTO3STATE, 180, 55, 90, 20, 12);
    SendMessage(c2, BM_SETCHECK, BST_INDETERMINATE, 0);
    Make(WC_BUTTON, "Off", BS_AUTOCHECKBOX, 180, 80, 90, 20, 13);
    HWND r1 = Make(WC_BUTTON, "Radio on", BS_AUTORADIOBUTTON | WS_GROUP, 280, 30, 95, 20, 14);
    SendMessage(r1, BM_SETCHECK, BST_CHECKED, 0);
    Make(WC_BUTTON, "Radio off", BS_AUTORADIOBUTTON, 280, 55, 95, 20, 15);
    HWND r3 = Make(WC_BUTTON, "Disabled", BS_AUTORADIOBUTTON, 280, 80, 95, 20, 16);
    EnableWindow(r3, FALSE);

    Make(WC_BUTTON, "Default", BS_DEFPUSHBUTTON, 170, 130, 100, 26, 20);
    HWND push = Make(WC_BUTTON, "Push", BS_PUSHBUTTON, 280, 130, 100, 26, 21);
    HWND off = Make(WC_BUTTON, "Disabled", BS_PUSHBUTTON, 170, 164, 100, 26, 22);
    EnableWindow(off, FALSE);
    HWND pressed = Make(WC_BUTTON, "Pressed", BS_PUSHBUTTON, 280, 164, 100, 26, 23);
    SendMessage(pressed, BM_SETSTATE, TRUE, 0);

    HWND hbar = Make(WC_SCROLLBAR, "", SBS_HORZ, 170, 200, 210, 17, 30);
    HWND vbar = Make(WC_SCROLLBAR, "", SBS_VERT, 363, 222, 17, 70, 31);
    HWND combo = Make(WC_COMBOBOX, "", CBS_DROPDOWNLIST, 170, 228, 185, 22, 32);
    for (const char* s : {"Solid", "Dashed"}) SendMessage(combo, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(s));
    SendMessage(combo, CB_SETCURSEL, 1, 0);
    HWND typed = Make(WC_COMBOBOX, "", CBS_DROPDOWN | CBS_AUTOHSCROLL, 170, 258, 185, 22, 33);
    SendMessage(typed, WM_SETTEXT, 0, reinterpret_cast<LPARAM>("Typed text"));
    SCROLLINFO si;
    si.fMask = SIF_ALL;
    si.nMax = 99;
    si.nPage = 20;
    si.nPos = 30;
    SendMessage(hbar, SBM_SETSCROLLINFO, TRUE, reinterpret_cast<LPARAM>(&si));
    SendMessage(vbar, SBM_SETSCROLLINFO, TRUE, reinterpret_cast<LPARAM>(&si));
    SetFocus(push);
    Pump();
  }

  // Compares the screen with the reference; on a mismatch the capture is saved beside the output.
  void Check(const std::string& name) {
    UpdateScreen();
    ExpectScreenMatchesReference("tests/platform/controls/reference", "controls", name);
  }
};

}  // namespace

TEST_F(ControlsScreenshot, EveryControlInBothLooks) {
  BuildForm();
  ASSERT_TRUE(UxTheme::IsThemeActive());
  Check("controls-styled");
  UxTheme::SetVisualStylesEnabled(false);
  Check("controls-classic");
}
