#pragma once
// A sheet of small pictures taken from the headless screen, compared as a whole with a reference
// image (see ScreenReference.h for how references are rewritten and where a mismatch is left),
// and the settings every screenshot starts from.

#include <memory>
#include <string>

#include "platform/controls/SettingsScope.h"
#include "platform/gdi/Surface.h"
#include "platform/gdi/SysColors.h"
#include "platform/vcl/Forms.h"
#include "platform/vcl/Graphics.h"
#include "platform/win/ScreenReference.h"
#include "ui/foundation/cxGraphics.h"
#include "ui/foundation/dxUxThemePlatform.h"

namespace cxtest {

class TScreenSheet {
public:
  TScreenSheet(int W, int H) : FBitmap(W, H) {
    TcxCanvas C(FBitmap.Canvas());
    C.FillRect(TRect{0, 0, W, H}, clWhite);
  }
  // Copies the screen rectangle R to (X, Y) of the sheet.
  void Paste(const TRect& R, int X, int Y) {
    UpdateScreen();
    Surface* S = GetBitmapSurface(FBitmap.Handle());
    for (int Row = R.top; Row < R.bottom; ++Row)
      for (int Col = R.left; Col < R.right; ++Col)
        S->SetPixel32(X + Col - R.left, Y + Row - R.top, 0xFF000000u | ScreenPixel(Col, Row));
  }
  void PasteControl(TControl* C, int X, int Y) {
    const TPoint TL = C->ClientToScreen(TPoint{0, 0});
    Paste(TRect{TL.x, TL.y, TL.x + C->Width(), TL.y + C->Height()}, X, Y);
  }
  // Compares the sheet with the reference AReferenceFolder/AName.png (a path below the source
  // folder); a mismatch leaves the sheet in ACaptureFolder of the test output.
  void ExpectMatches(const std::string& AReferenceFolder, const std::string& ACaptureFolder, const std::string& AName) {
    ExpectBitmapMatchesReference(FBitmap.Handle(), AReferenceFolder, ACaptureFolder, AName);
  }

private:
  TBitmap FBitmap;
};

// The system colours as they come, fresh settings in ASettingsDir (the visual styles at their
// defaults) and the platform's visual-style provider bound, for as long as it lives.
class TScreenshotScope {
public:
  explicit TScreenshotScope(const std::string& ASettingsDir) {
    ResetSysColors();
    FSettings = std::make_unique<TFreshSettingsScope>(ASettingsDir);
    dxInstallPlatformThemeProvider();
  }
  // Shows AForm without a frame on the button face, the background of the pictures.
  static void ShowPlain(TForm* AForm) {
    AForm->SetBorderStyle(bsNone);
    AForm->SetColor(clBtnFace);
    AForm->Show();
  }
  ~TScreenshotScope() {
    dxSetThemeProvider(nullptr);
    FSettings.reset();
  }

private:
  std::unique_ptr<TFreshSettingsScope> FSettings;
};

}  // namespace cxtest
