// The bar manager's appearance: the effective style and its painter, image sizes, fonts, image
// list refreshes and the shared colours and brushes.

#include <algorithm>

#include "platform/gdi/GdiScope.h"
#include "platform/vcl/Graphics.h"
#include "platform/win/SystemInfo.h"
#include "ui/bars/dxBarBars.h"
#include "ui/bars/dxBarControls.h"
#include "ui/bars/dxBarCustFormRoutines.h"
#include "ui/bars/dxBarDockControl.h"
#include "ui/bars/dxBarItems.h"
#include "ui/bars/dxBarManager.h"
#include "ui/bars/dxBarPainters.h"
#include "ui/bars/dxBarPopupMenu.h"
#include "ui/bars/dxBarRoutines.h"
#include "ui/bars/dxBarUnit.h"
#include "ui/foundation/cxGraphics.h"
#include "ui/foundation/cxLookAndFeels.h"
#include "ui/foundation/dxOffice11.h"
#include "ui/foundation/dxThemeManager.h"

// ---- Style and painter ------------------------------------------------------------------------------

TdxBarManagerStyle TdxBarManager::GetRealStyle() const {
  if (FStyle != bmsUseLookAndFeel) return FStyle;
  if (FLookAndFeel && FLookAndFeel->GetNativeStyle() && FThemesAvailable) return bmsXP;
  switch (FLookAndFeel ? FLookAndFeel->GetKind() : lfFlat) {
    case lfStandard: return bmsStandard;
    case lfUltraFlat: return bmsFlat;
    case lfOffice11: return bmsOffice11;
    case lfFlat:
    default: return bmsEnhanced;
  }
}

TdxBarItemControlPainterClass TdxBarManager::GetPainterClass() const {
  // The visual-styles look falls back to the enhanced one while styles are unavailable.
  switch (GetRealStyle()) {
    case bmsStandard: return TdxBarItemControlStandardPainter::Instance();
    case bmsFlat: return TdxBarItemControlFlatPainter::Instance();
    case bmsOffice11: return TdxBarItemControlOffice11Painter::Instance();
    case bmsXP:
      if (FThemesAvailable) return TdxBarItemControlXPPainter::Instance();
      return TdxBarItemControlEnhancedPainter::Instance();
    case bmsEnhanced:
    default: return TdxBarItemControlEnhancedPainter::Instance();
  }
}

bool TdxBarManager::UsesLargeImages() const { return FUseLargeImagesForLargeIcons && FLargeImages; }

void TdxBarManager::UpdatePainter() {
  FThemesAvailable = AreThemesAvailable(TdxThemedObjectKinds{tokComboBox, tokEdit, tokProgress, tokRebar,
                                                             tokScrollBar, tokSpin, tokStatus, tokToolBar, tokWindow});
  FPainterClass = GetPainterClass();
}

void TdxBarManager::StyleChanged() {
  FStyleChanging = true;
  UpdatePainter();
  FGripOffset = FPainterClass->GetGripOffset(this);
  FGripSize = FPainterClass->GetGripSize(this);
  FMenuSeparatorIndent = FPainterClass->GetMenuSeparatorIndent(this);
  CalcImageSizes();
  for (TCustomdxBarControl* control : std::vector<TCustomdxBarControl*>(BarControlList()))
    if (IsLiveBarControl(control) && control->BarManager() == this) control->Rebuild();
  RefreshBarsAndDocks();
  FStyleChanging = false;
  RefreshCustomizingFormStyle();
}

void TdxBarManager::CalcImageSizes() {
  FImageSize = 16;
  if (FLargeIcons) FImageSize = UsesLargeImages() ? FLargeImages->Width() : 32;
  const TdxBarItemControlPainterClass painter = FPainterClass ? FPainterClass : GetPainterClass();
  FButtonWidth = FImageSize + painter->GetButtonWidthPadding(this);
  FButtonHeight = FImageSize + painter->GetButtonHeightPadding(this);
  FArrowWidth = painter->GetArrowWidth(this);
}

void TdxBarManager::LargeIconsChanged() {
  CalcImageSizes();
  DesignerModified();
  RelayoutBarControls();
}

int TdxBarManager::BarBorderWidth() const { return FPainterClass->GetFloatingFrameWidth(const_cast<TdxBarManager*>(this)); }

int TdxBarManager::BarBorderHeight() const {
  return FPainterClass->GetFloatingFrameHeight(const_cast<TdxBarManager*>(this));
}

int TdxBarManager::FloatingFrameMetric(TdxBar* ABar) const {
  return ABar && ABar->CanMove() ? FGripSize : FPainterClass->GetNoGripIndent(const_cast<TdxBarManager*>(this));
}

// ---- Fonts ----------------------------------------------------------------------------------------------

void TdxBarManager::ApplySystemFont() {
  NONCLIENTMETRICS metrics;
  if (!SystemParametersInfo(SPI_GETNONCLIENTMETRICS, sizeof metrics, &metrics, 0)) return;
  TGdiObject<HFONT> menuFont(CreateFontIndirect(&metrics.lfMenuFont));
  if (FUseSystemFont) {
    FFontApplying = true;
    FFont->OnChange = nullptr;
    FFont->SetHandle(menuFont);
    FFont->OnChange = TNotifyEvent(this, &TdxBarManager::FontChanged);
    FontChanged(FFont.get());
    FFontApplying = false;
  } else if (FScaled) {
    FFont->SetHeight(metrics.lfMenuFont.lfHeight);
  }
}

void TdxBarManager::FontChanged(TObject* Sender) {
  if (!FFontApplying) {
    FUseSystemFont = false;
    if (FScaled) {
      // The height follows the system menu font: applied with the handler detached.
      NONCLIENTMETRICS metrics;
      if (SystemParametersInfo(SPI_GETNONCLIENTMETRICS, sizeof metrics, &metrics, 0)) {
        FFont->OnChange = nullptr;
        FFont->SetHeight(metrics.lfMenuFont.lfHeight);
        FFont->OnChange = TNotifyEvent(this, &TdxBarManager::FontChanged);
      }
    }
  }
  CreateBarFont(FFont.get(), FBarFontHandle, FScaled);
  if (FBars)
    for (int i = 0; i < FBars->Count(); ++i) FBars->Items(i)->ManagerFontChanged();
  for (TdxBarPopupMenu* menu : FPopupMenus) menu->ManagerFontChanged();
}

// ---- Images -------------------------------------------------------------------------------------------

void TdxBarManager::RefreshItemsImages(int AKind) {
  if (IsLoading() || IsDestroying()) return;
  const bool locked = FLockUpdate;
  SetLockUpdate(true);
  for (TdxBarItem* item : std::vector<TdxBarItem*>(FItems)) {
    const bool refresh = AKind == 0   ? item->ImageIndex() >= 0
                         : AKind == 1 ? item->UsesHotImage()
                                      : item->UsesLargeImage();
    if (refresh) item->GlyphChanged();
  }
  SetLockUpdate(locked);
}

void TdxBarManager::ImagesChanged() { RefreshItemsImages(0); }
void TdxBarManager::DisabledImagesChanged() { RefreshItemsImages(0); }
void TdxBarManager::HotImagesChanged() { RefreshItemsImages(1); }
void TdxBarManager::LargeImagesChanged() { RefreshItemsImages(2); }
void TdxBarManager::DisabledLargeImagesChanged() { RefreshItemsImages(2); }

// ---- Colours --------------------------------------------------------------------------------------------

TColor TdxBarManager::FlatBorderColor() const {
  const COLORREF c = ColorToRGB(clBtnShadow);
  return NearestScreenColor(TColor(RGB(BYTE(GetRValue(c) * 8 / 10), BYTE(GetGValue(c) * 8 / 10),
                                       BYTE(GetBValue(c) * 8 / 10))));
}

TColor TdxBarManager::FlatFaceColor() const {
  const COLORREF c = ColorToRGB(clBtnFace);
  auto up = [](BYTE v) { return BYTE(v + (255 - v) * 16 / 100); };
  return NearestScreenColor(TColor(RGB(up(GetRValue(c)), up(GetGValue(c)), up(GetBValue(c)))));
}

TColor TdxBarManager::FlatPressedColor() const { return NearestScreenColor(MixSystemLightColor(11, 9, 73)); }
TColor TdxBarManager::FlatPressedHotColor() const { return NearestScreenColor(MixSystemLightColor(14, 44, 40)); }
TColor TdxBarManager::FlatHotColor() const { return NearestScreenColor(MixSystemLightColor(-2, 30, 72)); }

namespace {

void MakeBrushes(TdxBarManager* M, HBRUSH (&ABrushes)[5], HBRUSH& AThemed) {
  const TColor colours[5] = {M->FlatBorderColor(), M->FlatFaceColor(), M->FlatPressedColor(),
                             M->FlatPressedHotColor(), M->FlatHotColor()};
  for (int i = 0; i < 5; ++i) {
    if (ABrushes[i]) DeleteObject(ABrushes[i]);
    ABrushes[i] = CreateSolidBrush(ColorToRGB(colours[i]));
  }
  if (AThemed) DeleteObject(AThemed);
  AThemed = M->ThemesAvailable() ? CreateSolidBrush(ColorToRGB(ThemedToolbarColor())) : nullptr;
}

}  // namespace

void TdxBarManager::CreateColorCaches() {
  MakeBrushes(this, FFlatBrushes, FThemedToolbarBrush);
  if (!FColorCachesBuilt) AddOffice11ColorsRef();
  FColorCachesBuilt = true;
  RefreshBarsAndDocks();
}

void TdxBarManager::RecreateColorCaches() {
  MakeBrushes(this, FFlatBrushes, FThemedToolbarBrush);
  RecalcOffice11Colors();
  RefreshBarsAndDocks();
}

void TdxBarManager::ReleaseColorCaches() {
  for (HBRUSH& b : FFlatBrushes) {
    if (b) DeleteObject(b);
    b = nullptr;
  }
  if (FThemedToolbarBrush) DeleteObject(FThemedToolbarBrush);
  FThemedToolbarBrush = nullptr;
  if (FColorCachesBuilt) RemoveOffice11ColorsRef();
  FColorCachesBuilt = false;
}

void TdxBarManager::RefreshBarsAndDocks() {
  for (TdxDockControl* dock : FDockControls) {
    dock->UpdateColor();
    dock->ResetBackgroundCache();
    dock->Invalidate();
  }
  for (TCustomdxBarControl* control : BarControlList())
    if (control->BarManager() == this) {
      control->RefreshColors();
      control->RefreshShadow();
    }
}
