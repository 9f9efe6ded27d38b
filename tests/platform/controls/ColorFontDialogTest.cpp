#include "ControlTestUtil.h"

#include <functional>

#include "platform/controls/CommDlg.h"
#include "platform/gdi/Objects.h"

namespace {

std::function<void(HWND)> gInit;
LRESULT Hook(HWND dlg, UINT msg, WPARAM, LPARAM) {
  if (msg == WM_INITDIALOG && gInit) gInit(dlg);
  return 0;
}

void Click(HWND dlg, int id) {
  PostMessage(dlg, WM_COMMAND, MAKEWPARAM(id, BN_CLICKED), reinterpret_cast<LPARAM>(GetDlgItem(dlg, id)));
}

class ColorFontDialogTest : public ControlTest {
protected:
  void SetUp() override {
    ControlTest::SetUp();
    gInit = nullptr;
  }
};

}  // namespace

TEST_F(ColorFontDialogTest, ColourFromTheComponentsAndCustomColours) {
  COLORREF custom[16];
  for (COLORREF& c : custom) c = RGB(255, 255, 255);
  CHOOSECOLOR cc;
  cc.hwndOwner = FParent;
  cc.rgbResult = RGB(1, 2, 3);
  cc.Flags = CC_RGBINIT;
  cc.lpCustColors = custom;
  cc.lpfnHook = Hook;
  std::string initialRed;
  gInit = [&](HWND dlg) {
    initialRed = GetWindowTextString(GetDlgItem(dlg, IDC_COLORDLG_RED));
    SetWindowText(GetDlgItem(dlg, IDC_COLORDLG_RED), "200");
    SetWindowText(GetDlgItem(dlg, IDC_COLORDLG_GREEN), "100");
    SetWindowText(GetDlgItem(dlg, IDC_COLORDLG_BLUE), "50");
    SendMessage(dlg, WM_COMMAND, MAKEWPARAM(IDC_COLORDLG_ADD, BN_CLICKED), 0);
    Click(dlg, 1);
  };
  ASSERT_TRUE(ChooseColor(&cc));
  EXPECT_EQ(initialRed, "1");
  EXPECT_EQ(cc.rgbResult, RGB(200, 100, 50));
  EXPECT_EQ(custom[0], RGB(200, 100, 50));
  EXPECT_TRUE(IsWindowEnabled(FParent));

  // A basic colour by mouse; Esc cancels and leaves the result alone.
  gInit = [&](HWND dlg) {
    RECT r;
    GetWindowRect(GetDlgItem(dlg, IDC_COLORDLG_BASIC), &r);
    InjectClick(r.left + 5, r.top + 5);  // the first cell
    InjectKeyPress(VK_RETURN);           // on the grid: OK
  };
  ASSERT_TRUE(ChooseColor(&cc));
  EXPECT_EQ(cc.rgbResult, RGB(255, 128, 128));
  gInit = [&](HWND) { InjectKeyPress(VK_ESCAPE); };
  EXPECT_FALSE(ChooseColor(&cc));
  EXPECT_EQ(cc.rgbResult, RGB(255, 128, 128));
}

TEST_F(ColorFontDialogTest, FontFromFamilyStyleSizeAndEffects) {
  LOGFONT lf;
  lf.lfHeight = -16;  // 12 points at 96 pixels per inch
  SetLogFontFaceName(lf, "DejaVu Sans Mono");
  CHOOSEFONT cf;
  cf.hwndOwner = FParent;
  cf.lpLogFont = &lf;
  cf.Flags = CF_INITTOLOGFONTSTRUCT | CF_EFFECTS | CF_LIMITSIZE;
  cf.nSizeMin = 6;
  cf.nSizeMax = 72;
  cf.lpfnHook = Hook;
  std::string size, status;
  int families = 0;
  gInit = [&](HWND dlg) {
    families = int(SendMessage(GetDlgItem(dlg, IDC_FONTDLG_FAMILY), LB_GETCOUNT, 0, 0));
    size = GetWindowTextString(GetDlgItem(dlg, IDC_FONTDLG_SIZE));
    SetWindowText(GetDlgItem(dlg, IDC_FONTDLG_SIZE), "99");  // out of the limits: stays open
    SendMessage(dlg, WM_COMMAND, MAKEWPARAM(1, BN_CLICKED), 0);
    status = GetWindowTextString(GetDlgItem(dlg, IDC_FONTDLG_STATUS));
    SetWindowText(GetDlgItem(dlg, IDC_FONTDLG_SIZE), "18");
    SendMessage(GetDlgItem(dlg, IDC_FONTDLG_STYLE), LB_SETCURSEL, 3, 0);  // Bold Italic
    SendMessage(GetDlgItem(dlg, IDC_FONTDLG_UNDERLINE), BM_SETCHECK, BST_CHECKED, 0);
    UpdateScreen();  // paints the sample with the chosen font
    Click(dlg, 1);
  };
  ASSERT_TRUE(ChooseFont(&cf));
  EXPECT_EQ(size, "12");
  EXPECT_NE(status.find("between 6 and 72"), std::string::npos);
  EXPECT_GT(families, 0);
  EXPECT_EQ(cf.iPointSize, 180);
  EXPECT_EQ(lf.lfHeight, -24);
  EXPECT_EQ(lf.lfWeight, FW_BOLD);
  EXPECT_EQ(lf.lfItalic, 1);
  EXPECT_EQ(lf.lfUnderline, 1);
  EXPECT_EQ(lf.lfStrikeOut, 0);

  gInit = [&](HWND dlg) { Click(dlg, 2); };
  EXPECT_FALSE(ChooseFont(&cf));
  EXPECT_EQ(cf.iPointSize, 180);
}
