// The bar manager: construction and destruction, the manager list, its collections and state,
// the event dispatchers and the component overrides. Appearance, owner-form messages and
// categories are in the dxBarManager*.cpp sources beside this one.

#include "ui/bars/dxBarManager.h"

#include "platform/gdi/Objects.h"

#include <algorithm>

#include "platform/classes/TypInfo.h"
#include "platform/rtl/SysUtils.h"
#include "platform/vcl/Forms.h"
#include "platform/vcl/ImgList.h"
#include "ui/bars/dxBarBars.h"
#include "ui/bars/dxBarControls.h"
#include "ui/bars/dxBarCustFormRoutines.h"
#include "ui/bars/dxBarDockControl.h"
#include "ui/bars/dxBarInternal.h"
#include "ui/bars/dxBarItemControls.h"
#include "ui/bars/dxBarItemLinks.h"
#include "ui/bars/dxBarItems.h"
#include "ui/bars/dxBarPopupMenu.h"
#include "ui/bars/dxBarUnit.h"
#include "ui/foundation/cxClasses.h"
#include "ui/foundation/cxLookAndFeels.h"
#include "ui/foundation/dxThemeManager.h"

using namespace bx_ui_bars;

// ---- TdxBarManagerList -----------------------------------------------------------------------------

TdxBarManagerList::~TdxBarManagerList() {
  while (!FItems.empty()) delete FItems.back();  // a manager leaves the list itself
}

TdxBarManager* TdxBarManagerList::Items(int Index) const {
  return Index >= 0 && Index < Count() ? FItems[size_t(Index)] : nullptr;
}

void TdxBarManagerList::Add(TdxBarManager* AManager) {
  if (IndexOf(AManager) < 0) FItems.push_back(AManager);
}

void TdxBarManagerList::Remove(TdxBarManager* AManager) {
  FItems.erase(std::remove(FItems.begin(), FItems.end(), AManager), FItems.end());
}

int TdxBarManagerList::IndexOf(const TdxBarManager* AManager) const {
  auto it = std::find(FItems.begin(), FItems.end(), AManager);
  return it == FItems.end() ? -1 : int(it - FItems.begin());
}

TdxBarManager* TdxBarManagerList::FirstCustomizingManager() const {
  for (TdxBarManager* m : FItems)
    if (m->IsCustomizingOrDesigning()) return m;
  return nullptr;
}

TdxBarManager* ManagerOfForm(const TCustomForm* AForm) {
  TdxBarManagerList* list = BarManagerList();
  if (!AForm || !list) return nullptr;
  for (int i = 0; i < list->Count(); ++i)
    if (list->Items(i)->OwnerForm() == AForm) return list->Items(i);
  return nullptr;
}

// ---- Construction ------------------------------------------------------------------------------------

namespace bx_ui_bars {

// What the manager hears from the objects it owns: look-and-feel and theme changes.
struct TManagerListeners {
  explicit TManagerListeners(TdxBarManager* AManager) : Manager(AManager) {}
  TdxBarManager* Manager;
  void LookAndFeelChanged(TcxLookAndFeel* Sender, TcxLookAndFeelValues AChangedValues) {
    if (!Manager->IsDestroying()) Manager->StyleChanged();
  }
  void ThemeChanged() {
    if (!Manager->IsDestroying()) Manager->StyleChanged();
  }
};

}  // namespace bx_ui_bars

TdxBarManager::TdxBarManager(TComponent* AOwner) : TComponent(AOwner) {
  dxBarInitialize();
  CheckOwner(AOwner);
  FConstructionFailed = false;
  // The form tells the manager first as it goes, while its items and bars are whole: the
  // layout is saved then.
  FOwnerForm->FreeNotification(this);
  InstallHooks(this);

  FBackgrounds = std::make_unique<TdxBarBackgrounds>(this);
  UpdatePainter();
  FConstructed = true;
  FDesigning = ComponentState().Contains(csDesigning);
  FAllowReset = true;
  FAutoDockColor = true;

  FCategories = std::make_unique<TdxBarManagerCategories>(this);
  FBars = std::make_unique<TdxBars>(this);
  FCanCustomize = true;
  FDockColor = clBtnFace;

  FFont = std::make_unique<TFont>();
  FFont->OnChange = TNotifyEvent(this, &TdxBarManager::FontChanged);
  FHelpButtonGlyph = std::make_unique<TBitmap>();
  FHelpButtonGlyph->OnChange = TNotifyEvent(this, &TdxBarManager::HelpButtonGlyphChanged);
  FHideFloatingBarsWhenInactive = true;
  FImageListBkColor = TColor(0xFF00FF);

  for (auto* link : {&FImagesLink, &FLargeImagesLink, &FHotImagesLink, &FDisabledImagesLink, &FDisabledLargeImagesLink}) {
    *link = std::make_unique<TChangeLink>();
    (*link)->OnChange = TNotifyEvent(this, &TdxBarManager::ImageListChanged);
  }
  FListeners = std::make_unique<TManagerListeners>(this);
  FThemeNotificator = std::make_unique<TdxThemeChangedNotificator>();
  FThemeNotificator->OnThemeChanged = Event<void()>(FListeners.get(), &TManagerListeners::ThemeChanged);

  FButtonArrowWidth = 11;
  FLargeButtonArrowWidth = 13;
  FMenusShowRecentItemsFirst = true;
  FMostRecentItemsPercents = 95;
  RecalcThreshold();
  FPopupMenuLinks = std::make_unique<TdxBarPopupMenuLinks>(this);
  FScaled = FShowFullMenusAfterDelay = FShowHint = FShowHintForDisabledItems = FStretchGlyphs = true;
  CalcImageSizes();

  FLookAndFeel = std::make_unique<TcxLookAndFeel>(this);
  FLookAndFeel->OnChanged =
      Event<void(TcxLookAndFeel*, TcxLookAndFeelValues)>(FListeners.get(), &TManagerListeners::LookAndFeelChanged);
  FStyle = bmsEnhanced;
  FUseF10ForMenu = true;
  SetUseSystemFont(true);
  FWaitForDockingTime = 21;

  CreateColorCaches();
}

void TdxBarManager::CheckOwner(TComponent* AOwner) {
  TComponent* owner = AOwner ? AOwner : Application().MainForm();
  auto* form = dynamic_cast<TCustomForm*>(owner);
  if (!form) throw Exception(TranslateResourceText("TdxBarManager should have as its Owner - TForm (TCustomForm)"));
  if (ManagerOfForm(form))
    throw Exception(TranslateResourceText("A Form should contain only a single TdxBarManager"));
  if (!AOwner) form->InsertComponent(this);
  FOwnerForm = form;
}

TdxBarManager::~TdxBarManager() {
  if (FConstructionFailed) return;
  // The form's window goes after its components here: the layout is saved now.
  if (FOwnerForm && FOwnerForm->ComponentState().Contains(csDestroying)) SaveLayoutOnOwnerDestruction();
  Destroying();
  ClearObjectLinks(this);
  for (TdxBarGroup* group : FGroups) group->FBarManager = nullptr;
  FGroups.clear();
  FLookAndFeel.reset();
  FThemeNotificator.reset();
  ManagerDestroying(this);
  SetCustomizing(false);
  CloseAllMenus();
  ReleaseColorCaches();
  while (!FPopupMenus.empty()) delete FPopupMenus.back();  // a menu leaves the list itself
  FImagesLink.reset();
  FLargeImagesLink.reset();
  FHotImagesLink.reset();
  FDisabledImagesLink.reset();
  FDisabledLargeImagesLink.reset();
  FHelpButtonGlyph.reset();
  if (FFont) FFont->OnChange = nullptr;
  if (FBarFontHandle) DeleteObject(FBarFontHandle);
  FBarFontHandle = nullptr;
  FBars.reset();
  // The windows the manager owns (menus still open) go while it is whole.
  DestroyComponents();
  FDockControls.clear();
  while (!FItems.empty()) {
    TdxBarItem* item = FItems.back();
    RemoveItem(item);
    delete item;
  }
  UninstallHooks(this);
  FCategories.reset();
  FDeferredBars.reset();
  FPopupMenuLinks.reset();
  FBackgrounds.reset();
  FFont.reset();
}

bool TdxBarManager::IsLoading() const { return ComponentState().Contains(csLoading); }

bool TdxBarManager::IsDestroying() const { return ComponentState().Contains(csDestroying); }

// ---- Published properties ------------------------------------------------------------------------------

void TdxBarManager::PublishProperties(TPublisher<TdxBarManager>& P) {
  using M = TdxBarManager;
  P.Property("AllowCallFromAnotherForm", &M::AllowCallFromAnotherForm, &M::SetAllowCallFromAnotherForm).Default(false);
  P.Property("AllowReset", &M::AllowReset, &M::SetAllowReset).Default(true);
  P.Property("AlwaysMerge", &M::AlwaysMerge, &M::SetAlwaysMerge).Default(false);
  P.Property("AlwaysSaveText", &M::AlwaysSaveText, &M::SetAlwaysSaveText).Default(false);
  P.Property("AutoDockColor", &M::AutoDockColor, &M::SetAutoDockColor).Default(true);
  P.Property("AutoHideEmptyBars", &M::AutoHideEmptyBars, &M::SetAutoHideEmptyBars).Default(false);
  P.Property("Scaled", &M::Scaled, &M::SetScaled).Default(true);
  P.Property("Font", &M::Font, &M::SetFont);
  P.Property("Backgrounds", &M::Backgrounds, &M::SetBackgrounds);
  P.Property("Bars", &M::Bars, &M::SetBars);
  P.Property("ButtonArrowWidth", &M::ButtonArrowWidth, &M::SetButtonArrowWidth).Default(11);
  P.Property("CanCustomize", &M::CanCustomize, &M::SetCanCustomize).Default(true);
  P.Property("Categories", &M::Categories, &M::SetCategories);
  P.Property("DockColor", &M::DockColor, &M::SetDockColor)
      .IntegerType("TColor")
      .StoredFunction([](const TObject* o) { return !static_cast<const M*>(o)->AutoDockColor(); });
  P.Property("FlatCloseButton", &M::FlatCloseButton, &M::SetFlatCloseButton).Default(false);
  P.Property("HelpButtonGlyph", &M::HelpButtonGlyph, &M::SetHelpButtonGlyph);
  P.Property("HelpContext", &M::HelpContext, &M::SetHelpContext).Default(0);
  P.Property("HideFloatingBarsWhenInactive", &M::HideFloatingBarsWhenInactive, &M::SetHideFloatingBarsWhenInactive)
      .Default(true);
  P.Property("HotImages", &M::HotImages, &M::SetHotImages);
  P.Property("ImageListBkColor", &M::ImageListBkColor, &M::SetImageListBkColor).IntegerType("TColor").Default(0xFF00FF);
  P.Property("Images", &M::Images, &M::SetImages);
  P.Property("DisabledImages", &M::DisabledImages, &M::SetDisabledImages);
  P.Property("DisabledLargeImages", &M::DisabledLargeImages, &M::SetDisabledLargeImages);
  P.Property("IniFileName", &M::IniFileName, &M::SetIniFileName);
  P.Property("LargeImages", &M::LargeImages, &M::SetLargeImages);
  P.Property("LargeButtonArrowWidth", &M::LargeButtonArrowWidth, &M::SetLargeButtonArrowWidth).Default(13);
  P.Property("LargeIcons", &M::LargeIcons, &M::SetLargeIcons).Default(false);
  P.Property("LookAndFeel", &M::LookAndFeel, &M::SetLookAndFeel);
  P.Property("MakeDisabledImagesFaded", &M::MakeDisabledImagesFaded, &M::SetMakeDisabledImagesFaded).Default(false);
  P.Property("MenuAnimations", &M::MenuAnimations, &M::SetMenuAnimations).Default(maNone);
  P.Property("MenusShowRecentItemsFirst", &M::MenusShowRecentItemsFirst, &M::SetMenusShowRecentItemsFirst)
      .Default(true);
  P.Property("MostRecentItemsPercents", &M::MostRecentItemsPercents, &M::SetMostRecentItemsPercents).Default(95);
  P.Property("NotDocking", &M::NotDocking, &M::SetNotDocking).Default(TdxBarDockingStyles{});
  P.Property("PopupMenuLinks", &M::PopupMenuLinks, &M::SetPopupMenuLinks);
  P.Property("RegistryPath", &M::RegistryPath, &M::SetRegistryPath);
  P.Property("ShowCloseButton", &M::ShowCloseButton, &M::SetShowCloseButton).Default(false);
  P.Property("ShowFullMenusAfterDelay", &M::ShowFullMenusAfterDelay, &M::SetShowFullMenusAfterDelay).Default(true);
  P.Property("ShowHelpButton", &M::ShowHelpButton, &M::SetShowHelpButton).Default(false);
  P.Property("ShowHint", &M::ShowHint, &M::SetShowHint).Default(true);
  P.Property("ShowHintForDisabledItems", &M::ShowHintForDisabledItems, &M::SetShowHintForDisabledItems).Default(true);
  P.Property("ShowShortCutInHint", &M::ShowShortCutInHint, &M::SetShowShortCutInHint).Default(false);
  P.Property("StoreInIniFile", &M::StoreInIniFile, &M::SetStoreInIniFile).Default(false);
  P.Property("StoreInRegistry", &M::StoreInRegistry, &M::SetStoreInRegistry).Default(false);
  P.Property("StretchGlyphs", &M::StretchGlyphs, &M::SetStretchGlyphs).Default(true);
  P.Property("Style", &M::Style, &M::SetStyle).Default(bmsEnhanced);
  P.Property("SunkenBorder", &M::SunkenBorder, &M::SetSunkenBorder).Default(false);
  P.Property("UseF10ForMenu", &M::UseF10ForMenu, &M::SetUseF10ForMenu).Default(true);
  P.Property("UseFullReset", &M::UseFullReset, &M::SetUseFullReset).Default(false);
  P.Property("UseLargeImagesForLargeIcons", &M::UseLargeImagesForLargeIcons, &M::SetUseLargeImagesForLargeIcons)
      .Default(false);
  P.Property("UseSystemFont", &M::UseSystemFont, &M::SetUseSystemFont);
  P.Property("WaitForDockingTime", &M::WaitForDockingTime, &M::SetWaitForDockingTime).Default(21);
  P.Field("OnBarAdd", &M::OnBarAdd);
  P.Field("OnBarDelete", &M::OnBarDelete);
  P.Field("OnBarAfterReset", &M::OnBarAfterReset);
  P.Field("OnBarBeforeReset", &M::OnBarBeforeReset);
  P.Field("OnBarClose", &M::OnBarClose);
  P.Field("OnBarDockingStyleChange", &M::OnBarDockingStyleChange);
  P.Field("OnBarVisibleChange", &M::OnBarVisibleChange);
  P.Field("OnItemLinkAdd", &M::OnItemLinkAdd);
  P.Field("OnItemLinkChange", &M::OnItemLinkChange);
  P.Field("OnItemLinkDelete", &M::OnItemLinkDelete);
  P.Field("OnCloseButtonClick", &M::OnCloseButtonClick);
  P.Field("OnHelpButtonClick", &M::OnHelpButtonClick);
  P.Field("OnDocking", &M::OnDocking);
  P.Field("OnHideCustomizingForm", &M::OnHideCustomizingForm);
  P.Field("OnShowCustomizingForm", &M::OnShowCustomizingForm);
  P.Field("OnMenuMerge", &M::OnMenuMerge);
  P.Field("OnShowCustomizingPopup", &M::OnShowCustomizingPopup);
  P.Field("OnShowToolbarsPopup", &M::OnShowToolbarsPopup);
  P.Field("OnClickItem", &M::OnClickItem);
}

void TdxBarManager::SetAutoDockColor(bool Value) {
  if (FAutoDockColor == Value) return;
  FAutoDockColor = Value;
  for (TdxDockControl* dock : FDockControls) dock->UpdateColor();
}

void TdxBarManager::SetAutoHideEmptyBars(bool Value) {
  if (FAutoHideEmptyBars == Value) return;
  FAutoHideEmptyBars = Value;
  if (!Value && FBars)
    for (int i = 0; i < FBars->Count(); ++i) FBars->Items(i)->SetHiddenAsEmpty(false);
}

void TdxBarManager::SetScaled(bool Value) {
  if (FScaled == Value) return;
  FScaled = Value;
  if (Value && !FUseSystemFont) ApplySystemFont();
}

void TdxBarManager::SetFont(TFont* Value) { FFont->Assign(Value); }

void TdxBarManager::SetBackgrounds(TdxBarBackgrounds* Value) { FBackgrounds->Assign(Value); }

void TdxBarManager::SetBars(TdxBars* Value) { FBars->Assign(Value); }

void TdxBarManager::SetButtonArrowWidth(int Value) {
  if (Value < 2 || Value == FButtonArrowWidth) return;
  FButtonArrowWidth = Value;
  CalcImageSizes();
  RelayoutBarControls();
}

TStrings* TdxBarManager::Categories() const { return FCategories.get(); }

void TdxBarManager::SetCategories(TStrings* Value) {
  if (Value) FCategories->Assign(*Value);
}

TColor TdxBarManager::DockColor() const {
  if (FAutoDockColor && FOwnerForm) return FOwnerForm->Color();
  return FDockColor;
}

void TdxBarManager::SetDockColor(TColor Value) {
  FDockColor = Value;
  FAutoDockColor = false;
  for (TdxDockControl* dock : FDockControls) dock->UpdateColor();
}

void TdxBarManager::SetFlatCloseButton(bool Value) {
  if (FFlatCloseButton == Value) return;
  FFlatCloseButton = Value;
  if (TdxBarControl* control = MainMenuControl()) {
    if (FSelectedItemControl && FSelectedItemControl->Bar() == control) SetSelectedItemControl(nullptr);
    control->Rebuild();
  }
}

void TdxBarManager::SetShowCloseButton(bool Value) {
  if (FShowCloseButton == Value) return;
  FShowCloseButton = Value;
  if (TdxBarControl* control = MainMenuControl()) {
    if (FSelectedItemControl && FSelectedItemControl->Bar() == control) SetSelectedItemControl(nullptr);
    control->Rebuild();
  }
}

void TdxBarManager::SetHelpButtonGlyph(TBitmap* Value) { FHelpButtonGlyph->Assign(Value); }

void TdxBarManager::HelpButtonGlyphChanged(TObject* Sender) { RefreshHelpButton(); }

void TdxBarManager::SetHideFloatingBarsWhenInactive(bool Value) {
  if (FHideFloatingBarsWhenInactive == Value) return;
  FHideFloatingBarsWhenInactive = Value;
  UpdateFloatingBarsVisibility(FOwnerActive || !Value, false, nullptr);
}

void TdxBarManager::SetImageListBkColor(TColor Value) {
  if (FImageListBkColor == Value) return;
  FImageListBkColor = Value;
  RepaintBarControls();
}

void TdxBarManager::SetImageList(TCustomImageList*& AField, TChangeLink* ALink, TCustomImageList* Value) {
  if (AField) {
    AField->UnRegisterChanges(ALink);
    AField->RemoveFreeNotification(this);
  }
  AField = Value;
  if (Value) {
    Value->RegisterChanges(ALink);
    Value->FreeNotification(this);
  }
}

void TdxBarManager::SetHotImages(TCustomImageList* Value) {
  if (FHotImages == Value) return;
  SetImageList(FHotImages, FHotImagesLink.get(), Value);
  HotImagesChanged();
}

void TdxBarManager::SetImages(TCustomImageList* Value) {
  if (FImages == Value) return;
  SetImageList(FImages, FImagesLink.get(), Value);
  ImagesChanged();
}

void TdxBarManager::SetDisabledImages(TCustomImageList* Value) {
  if (FDisabledImages == Value) return;
  SetImageList(FDisabledImages, FDisabledImagesLink.get(), Value);
  DisabledImagesChanged();
}

void TdxBarManager::SetDisabledLargeImages(TCustomImageList* Value) {
  if (FDisabledLargeImages == Value) return;
  SetImageList(FDisabledLargeImages, FDisabledLargeImagesLink.get(), Value);
  DisabledLargeImagesChanged();
}

void TdxBarManager::SetLargeImages(TCustomImageList* Value) {
  if (FLargeImages == Value) return;
  SetImageList(FLargeImages, FLargeImagesLink.get(), Value);
  if (FLargeIcons && FUseLargeImagesForLargeIcons) LargeIconsChanged();
  LargeImagesChanged();
}

void TdxBarManager::ImageListChanged(TObject* Sender) {
  if (IsLoading()) return;
  if (Sender == FImagesLink.get()) ImagesChanged();
  else if (Sender == FLargeImagesLink.get()) LargeImagesChanged();
  else if (Sender == FHotImagesLink.get()) HotImagesChanged();
  else if (Sender == FDisabledImagesLink.get()) DisabledImagesChanged();
  else if (Sender == FDisabledLargeImagesLink.get()) DisabledLargeImagesChanged();
}

void TdxBarManager::SetLargeButtonArrowWidth(int Value) {
  if (Value < 2 || Value == FLargeButtonArrowWidth) return;
  FLargeButtonArrowWidth = Value;
  RelayoutBarControls();
}

void TdxBarManager::SetLargeIcons(bool Value) {
  if (FLargeIcons == Value) return;
  FLargeIcons = Value;
  LargeIconsChanged();
  RefreshOptions();
}

void TdxBarManager::SetLookAndFeel(TcxLookAndFeel* Value) { FLookAndFeel->Assign(Value); }

void TdxBarManager::SetMakeDisabledImagesFaded(bool Value) {
  if (FMakeDisabledImagesFaded == Value) return;
  FMakeDisabledImagesFaded = Value;
  RelayoutBarControls();
}

void TdxBarManager::SetMenuAnimations(TdxBarMenuAnimations Value) {
  if (FMenuAnimations == Value) return;
  FMenuAnimations = Value;
  DesignerModified();
  RefreshOptions();
}

void TdxBarManager::SetMenusShowRecentItemsFirst(bool Value) {
  if (FMenusShowRecentItemsFirst == Value) return;
  FMenusShowRecentItemsFirst = Value;
  DesignerModified();
  RefreshOptions();
}

void TdxBarManager::SetMostRecentItemsPercents(Byte Value) {
  if (Value > 100) Value = 100;
  if (FMostRecentItemsPercents == Value) return;
  FMostRecentItemsPercents = Value;
  RecalcThreshold();
}

void TdxBarManager::RecalcThreshold() {
  const int rest = 100 - FMostRecentItemsPercents;
  if (rest <= 0) {
    FRecentItemsThreshold = 0;
    return;
  }
  int n = 1;
  while (n * rest / 100 <= 0) ++n;
  FRecentItemsThreshold = n;
}

void TdxBarManager::SetNotDocking(TdxBarDockingStyles Value) {
  if (FNotDocking == Value) return;
  FNotDocking = Value;
  StyleChanged();
}

void TdxBarManager::SetPopupMenuLinks(TdxBarPopupMenuLinks* Value) { FPopupMenuLinks->Assign(Value); }

void TdxBarManager::SetShowFullMenusAfterDelay(bool Value) {
  if (FShowFullMenusAfterDelay == Value) return;
  FShowFullMenusAfterDelay = Value;
  DesignerModified();
  RefreshOptions();
}

void TdxBarManager::SetShowHint(bool Value) {
  if (FShowHint == Value) return;
  FShowHint = Value;
  DesignerModified();
  RefreshOptions();
}

void TdxBarManager::SetShowShortCutInHint(bool Value) {
  if (FShowShortCutInHint == Value) return;
  FShowShortCutInHint = Value;
  DesignerModified();
  RefreshOptions();
}

void TdxBarManager::SetStyle(TdxBarManagerStyle Value) {
  if (FStyle == Value) return;
  FStyle = Value;
  StyleChanged();
}

void TdxBarManager::SetSunkenBorder(bool Value) {
  if (FSunkenBorder == Value) return;
  FSunkenBorder = Value;
  for (TdxDockControl* dock : FDockControls) dock->RecreateFrame();
}

void TdxBarManager::SetUseLargeImagesForLargeIcons(bool Value) {
  if (FUseLargeImagesForLargeIcons == Value) return;
  FUseLargeImagesForLargeIcons = Value;
  LargeIconsChanged();
}

void TdxBarManager::SetUseSystemFont(bool Value) {
  if (FUseSystemFont == Value) return;
  FUseSystemFont = Value;
  // A settings change of the non-client metrics: the system menu font is applied.
  if (Value) ApplySystemFont();
}

void TdxBarManager::SetWaitForDockingTime(int Value) {
  if (Value < 0) return;
  FWaitForDockingTime = Value;
}

// ---- State -----------------------------------------------------------------------------------------

void TdxBarManager::SetLockUpdate(bool Locked) {
  if (FLockUpdate == Locked) return;
  FLockUpdate = Locked;
  for (TdxDockControl* dock : FDockControls)
    if (dock->Visible() && dock->HandleAllocated()) SendMessage(dock->Handle(), WM_SETREDRAW, !Locked, 0);
  if (FBars)
    for (int i = 0; i < FBars->Count(); ++i) FBars->Items(i)->SetUpdateLocked(Locked);
  if (Locked) return;
  for (TdxDockControl* dock : FDockControls)
    if (dock->Visible() && dock->HandleAllocated()) {
      dock->Realign();
      SendMessage(dock->Handle(), WM_NCPAINT, 0, 0);
    }
  if (FBars)
    for (int i = 0; i < FBars->Count(); ++i) {
      TdxBarControl* control = FBars->Items(i)->Control();
      if (control && control->DockingStyle() != dsNone) {
        control->FrameChanged();
        control->Repaint();
      }
    }
}

void TdxBarManager::DesignerModified() {
  if (IsLoading() || IsDestroying() || !FConstructed) return;
  FModified = true;
  // Nothing is told at run time: the form designer exists only at design time.
}

void TdxBarManager::SetSelectedItemControl(TdxBarItemControl* Value) {
  if (FSelectedItemControl == Value) return;
  TdxBarItemControl* old = FSelectedItemControl;
  FSelectedItemControl = Value;
  if (old && old->Bar() && !FDraggingItem && IsLiveBarControl(old->Bar()) && old->Bar()->ContainsControl(old))
    old->Repaint();
}

void TdxBarManager::SetDragging(TdxBarItem* AItem, TdxBarItemLink* ALink) {
  FDraggingItem = AItem;
  FDraggingItemLink = ALink;
}

void TdxBarManager::CloseAllMenus() {
  if (TCustomdxBarControl* active = ActiveBarControl(); active && active->BarManager() == this) active->CloseChain();
}

void TdxBarManager::ItemChanged(TdxBarItem* AItem) { RefreshCategoryOf(AItem); }

// ---- Items ----------------------------------------------------------------------------------------

TdxBarItem* TdxBarManager::Items(int Index) const {
  return Index >= 0 && Index < ItemCount() ? FItems[size_t(Index)] : nullptr;
}

void TdxBarManager::AddItem(TdxBarItem* AItem) {
  AItem->FIndexInManager = int(FItems.size());
  FItems.push_back(AItem);
}

void TdxBarManager::RemoveItem(TdxBarItem* AItem) {
  const int index = AItem->FIndexInManager;
  if (index < 0 || index >= ItemCount() || FItems[size_t(index)] != AItem) return;
  FItems.erase(FItems.begin() + index);
  for (int i = index; i < ItemCount(); ++i) FItems[size_t(i)]->FIndexInManager = i;
  AItem->FIndexInManager = -1;
  RefreshCategoryOf(AItem);
}

int TdxBarManager::IndexOfItem(const TdxBarItem* AItem) const {
  return AItem && AItem->FBarManager == this ? AItem->FIndexInManager : -1;
}

void TdxBarManager::MoveItem(int CurIndex, int NewIndex) {
  if (CurIndex < 0 || CurIndex >= ItemCount() || NewIndex < 0 || NewIndex >= ItemCount() || CurIndex == NewIndex)
    return;
  TdxBarItem* item = FItems[size_t(CurIndex)];
  FItems.erase(FItems.begin() + CurIndex);
  FItems.insert(FItems.begin() + NewIndex, item);
  for (int i = std::min(CurIndex, NewIndex); i <= std::max(CurIndex, NewIndex); ++i)
    FItems[size_t(i)]->FIndexInManager = i;
  DesignerModified();
}

void TdxBarManager::ExchangeItems(int Index1, int Index2) {
  if (Index1 < 0 || Index1 >= ItemCount() || Index2 < 0 || Index2 >= ItemCount()) return;
  std::swap(FItems[size_t(Index1)], FItems[size_t(Index2)]);
  FItems[size_t(Index1)]->FIndexInManager = Index1;
  FItems[size_t(Index2)]->FIndexInManager = Index2;
  DesignerModified();
}

TdxBarItem* TdxBarManager::ItemByName(const String& AName) const {
  for (TdxBarItem* item : FItems)
    if (CompareText(item->Name(), AName) == 0) return item;
  return nullptr;
}

int TdxBarManager::CategoryItems(int ACategory, TList* AList) const {
  AList->Clear();
  if (ACategory < 0 || ACategory >= FCategories->Count()) return 0;
  for (TdxBarItem* item : FItems)
    if (item->Category() == ACategory) AList->Add(item);
  return AList->Count();
}

int TdxBarManager::VisibleCategoryItems(int ACategory, TList* AList) const {
  if (FDesigning) return CategoryItems(ACategory, AList);
  AList->Clear();
  if (ACategory < 0 || ACategory >= FCategories->Count()) return 0;
  for (TdxBarItem* item : FItems)
    if (item->Category() == ACategory && item->Visible() != ivNever) AList->Add(item);
  return AList->Count();
}

// ---- Dock controls and popup menus -------------------------------------------------------------------

TdxDockControl* TdxBarManager::DockControls(int Index) const {
  return Index >= 0 && Index < DockControlCount() ? FDockControls[size_t(Index)] : nullptr;
}

void TdxBarManager::AddDockControl(TdxDockControl* ADockControl) {
  if (!ADockControl || std::find(FDockControls.begin(), FDockControls.end(), ADockControl) != FDockControls.end())
    return;
  FDockControls.push_back(ADockControl);
  ADockControl->FreeNotification(this);
}

void TdxBarManager::RemoveDockControl(TdxDockControl* ADockControl) {
  auto it = std::find(FDockControls.begin(), FDockControls.end(), ADockControl);
  if (it == FDockControls.end()) return;
  if (FBars)
    for (int i = 0; i < FBars->Count(); ++i) {
      TdxBar* bar = FBars->Items(i);
      const bool dockedHere = bar->RealDockControl() == ADockControl && bar->Visible();
      if (bar->DockControl() == ADockControl) bar->FDockControl = nullptr;
      if (bar->DockedDockControl() == ADockControl) bar->FDockedDockControl = nullptr;
      if (dockedHere) bar->SetVisible(false);
    }
  it = std::find(FDockControls.begin(), FDockControls.end(), ADockControl);
  if (it != FDockControls.end()) FDockControls.erase(it);
  if (ADockControl->IsFormEdgeSite() && FBars) FBars->ClearDockControl(ADockControl);
  ADockControl->RemoveFreeNotification(this);
  ADockControl->SetParentColor(true);
}

TdxBarPopupMenu* TdxBarManager::PopupMenus(int Index) const {
  return Index >= 0 && Index < PopupMenuCount() ? FPopupMenus[size_t(Index)] : nullptr;
}

void TdxBarManager::AddPopupMenu(TdxBarPopupMenu* AMenu) {
  if (std::find(FPopupMenus.begin(), FPopupMenus.end(), AMenu) == FPopupMenus.end()) FPopupMenus.push_back(AMenu);
}

void TdxBarManager::RemovePopupMenu(TdxBarPopupMenu* AMenu) {
  FPopupMenus.erase(std::remove(FPopupMenus.begin(), FPopupMenus.end(), AMenu), FPopupMenus.end());
}

// ---- Bars -------------------------------------------------------------------------------------------

TdxBar* TdxBarManager::BarByCaption(const String& ACaption) const {
  for (int i = 0; FBars && i < FBars->Count(); ++i)
    if (FBars->Items(i)->Caption() == ACaption) return FBars->Items(i);
  return nullptr;
}

TdxBar* TdxBarManager::BarByName(const String& AName) const {
  for (int i = 0; FBars && i < FBars->Count(); ++i)
    if (FBars->Items(i)->Name() == AName) return FBars->Items(i);
  return nullptr;
}

TdxBarControl* TdxBarManager::MainMenuControl() const { return FMainMenuBar ? FMainMenuBar->Control() : nullptr; }

int TdxBarManager::VisibleCategoryToIndex(int N) const {
  if (FDesigning) return N;
  for (int i = 0; i < FCategories->Count(); ++i)
    if (CategoryVisible(i) && N-- == 0) return i;
  return -1;
}

void TdxBarManager::RelayoutBarControls() {
  for (TCustomdxBarControl* control : BarControlList())
    if (control->BarManager() == this) control->Rebuild();
}

void TdxBarManager::RepaintBarControls() {
  for (TCustomdxBarControl* control : BarControlList())
    if (control->BarManager() == this) control->Invalidate();
}

// ---- Deferred bar showing ----------------------------------------------------------------------------

void TdxBarManager::BeginDeferredBarShow() {
  if (!FDeferredBars) FDeferredBars = std::make_unique<std::vector<TdxBar*>>();
}

void TdxBarManager::DeferBarShow(TdxBar* ABar) {
  if (!FDeferredBars) return;
  if (std::find(FDeferredBars->begin(), FDeferredBars->end(), ABar) == FDeferredBars->end())
    FDeferredBars->push_back(ABar);
}

void TdxBarManager::UndeferBarShow(TdxBar* ABar) {
  if (FDeferredBars) FDeferredBars->erase(std::remove(FDeferredBars->begin(), FDeferredBars->end(), ABar),
                                          FDeferredBars->end());
}

void TdxBarManager::ShowDeferredBars(TdxDockControl* ADockControl) {
  if (!FDeferredBars) return;
  for (int i = int(FDeferredBars->size()) - 1; i >= 0; --i) {
    if (!FDeferredBars || i >= int(FDeferredBars->size())) continue;
    TdxBar* bar = (*FDeferredBars)[size_t(i)];
    TdxDockControl* site = bar->RealDockControl();
    const bool show = ADockControl ? bar->DockControl() == ADockControl : !site || site->HandleAllocated();
    if (show) bar->SetVisible(true);
  }
}

void TdxBarManager::EndDeferredBarShow() { FDeferredBars.reset(); }

// The layout storage is in dxBarLayoutStorage.cpp.

// ---- Events ------------------------------------------------------------------------------------------

void TdxBarManager::DoClickItem(TdxBarItem* AItem) {
  if (OnClickItem) OnClickItem(this, AItem);
}

bool TdxBarManager::CanDock(TdxBar* ABar, TdxBarDockingStyle AStyle, TdxDockControl* ADockControl) {
  bool can = false;
  if (!ABar->NotDocking().Contains(AStyle)) {
    if (!ADockControl || ADockControl->IsFormEdgeSite()) can = !FNotDocking.Contains(AStyle);
    else can = ADockControl->CanDocking(ABar);
  }
  if (OnDocking) OnDocking(ABar, AStyle, ADockControl, can);
  return can;
}

void TdxBarManager::DoBarAfterReset(TdxBar* ABar) {
  if (OnBarAfterReset) OnBarAfterReset(this, ABar);
}

void TdxBarManager::DoBarBeforeReset(TdxBar* ABar) {
  if (OnBarBeforeReset) OnBarBeforeReset(this, ABar);
}

void TdxBarManager::DoBarClose(TdxBar* ABar) {
  if (OnBarClose) OnBarClose(this, ABar);
}

void TdxBarManager::DoBarDockingStyleChange(TdxBar* ABar) {
  if (FBars && FBars->Loading()) return;
  if (OnBarDockingStyleChange) OnBarDockingStyleChange(this, ABar);
  DesignerModified();
}

void TdxBarManager::DoCloseButtonClick() {
  if (OnCloseButtonClick) OnCloseButtonClick(this);
}

void TdxBarManager::DoHelpButtonClick() {
  if (OnHelpButtonClick) OnHelpButtonClick(this);
}

void TdxBarManager::DoShowCustomizingPopup(TdxBarItemLinks* ALinks) {
  if (OnShowCustomizingPopup) OnShowCustomizingPopup(this, ALinks);
}

void TdxBarManager::DoShowToolbarsPopup(TdxBarItemLinks* ALinks) {
  if (OnShowToolbarsPopup) OnShowToolbarsPopup(this, ALinks);
}

// ---- TComponent ------------------------------------------------------------------------------------

void TdxBarManager::DefineProperties(TFiler* Filer) {
  TComponent::DefineProperties(Filer);
  Filer->DefineProperty(
      "DockControlHeights", [this](TReader* R) { ReadDockControlHeights(R); },
      [this](TWriter* W) { WriteDockControlHeights(W); }, true);
  FCategories->DefineProperties(Filer);
}

namespace {

// The sizes of the four form-edge sites in their stored order: left width, right width, top
// height, bottom height.
constexpr TdxBarDockingStyle kHeightSides[4] = {dsLeft, dsRight, dsTop, dsBottom};

}  // namespace

void TdxBarManager::ReadDockControlHeights(TReader* Reader) {
  Reader->ReadListBegin();
  for (TdxBarDockingStyle side : kHeightSides) {
    if (Reader->EndOfList()) break;
    const int size = Reader->ReadInteger();
    if (TdxDockControl* dock = FBars ? FBars->DockControls(side) : nullptr) {
      if (side == dsLeft || side == dsRight) dock->SetWidth(size);
      else dock->SetHeight(size);
    }
  }
  while (!Reader->EndOfList()) Reader->SkipValue();
  Reader->ReadListEnd();
}

void TdxBarManager::WriteDockControlHeights(TWriter* Writer) {
  Writer->WriteListBegin();
  for (TdxBarDockingStyle side : kHeightSides) {
    TdxDockControl* dock = FBars ? FBars->DockControls(side) : nullptr;
    Writer->WriteInteger(!dock ? 0 : side == dsLeft || side == dsRight ? dock->Width() : dock->Height());
  }
  Writer->WriteListEnd();
}

void TdxBarManager::Loaded() {
  TComponent::Loaded();
  if (FLockUpdate) return;
  FBars->SetLoading(true);
  FBars->SetRestoring(true);
  for (TdxBarItem* item : std::vector<TdxBarItem*>(FItems)) {
    if (auto* sub = dynamic_cast<TCustomdxBarSubItem*>(item)) sub->ItemLinks()->ApplyLoadedState(true);
    item->ApplyLoadedVisible();
  }
  for (int i = 0; i < FBars->Count(); ++i) {
    TdxBar* bar = FBars->Items(i);
    bar->MarkLoaded();
    bar->ItemLinks()->ApplyLoadedState(true);
    bar->ApplyPendingState();
  }
  if (!FDesigning && !ReadingDesignCopy()) {
    if (FStoreInRegistry) LoadLayoutFromRegistry(FRegistryPath);
    if (FStoreInIniFile) LoadLayoutFromIniFile(FIniFileName);
  }
  FBars->SetRestoring(false);
  FBars->SetLoading(false);
  for (int i = 0; i < FCategories->Count(); ++i)
    if (TdxBarCategoryData* data = FCategories->Data(i); data && data->HasPending) {
      data->HasPending = false;
      SetCategoryItemsVisible(i, data->PendingItemsVisible);
    }
  // The items are read after the manager and are still loading here: what the categories gave
  // them waits as their loaded visibility, applied now.
  for (TdxBarItem* item : std::vector<TdxBarItem*>(FItems)) item->ApplyLoadedVisible();
  FRealigning = true;
  for (TdxDockControl* dock : std::vector<TdxDockControl*>(FDockControls)) dock->Realign();
  FRealigning = false;
}

void TdxBarManager::Notification(TComponent* AComponent, TOperation Operation) {
  TComponent::Notification(AComponent, Operation);
  if (Operation != opRemove) return;
  if (AComponent == FOwnerForm && FOwnerForm->ComponentState().Contains(csDestroying)) SaveLayoutOnOwnerDestruction();
  if (AComponent == FImages) SetImages(nullptr);
  if (AComponent == FLargeImages) SetLargeImages(nullptr);
  if (AComponent == FHotImages) SetHotImages(nullptr);
  if (AComponent == FDisabledImages) SetDisabledImages(nullptr);
  if (AComponent == FDisabledLargeImages) SetDisabledLargeImages(nullptr);
  if (FPopupMenuLinks) {
    for (int i = 0; i < FPopupMenuLinks->Count(); ++i) {
      TdxBarPopupMenuLink* link = FPopupMenuLinks->Items(i);
      if (link->Control() == AComponent) link->ClearControl();
      if (link->PopupMenu() == AComponent) link->ClearPopupMenu();
    }
  }
  if (auto* dock = dynamic_cast<TdxDockControl*>(AComponent)) RemoveDockControl(dock);
}

void TdxBarManager::ReadState(TReader* Reader) {
  TComponent::ReadState(Reader);
  ++FReadStateCount;
}

void TdxBarManager::SetName(const String& NewName) {
  const String oldName = Name();
  TComponent::SetName(NewName);
  if (!FDesigning || oldName == NewName || oldName.empty() || !Owner()) return;
  for (int i = 0; i < Owner()->ComponentCount(); ++i) {
    auto* item = dynamic_cast<TdxBarItem*>(Owner()->Components(i));
    if (!item || item->Name().size() <= oldName.size()) continue;
    if (CompareText(item->Name().substr(0, oldName.size()), oldName) != 0) continue;
    try {
      item->SetName(NewName + item->Name().substr(oldName.size()));
    } catch (const EComponentError&) {
    }
  }
}

void TdxBarManager::GetChildren(const TGetChildProc& Proc, TComponent* Root) {
  for (TdxBarItem* item : FItems)
    if (item->Owner() == Root && item->Category() >= 0) Proc(item);
  const std::vector<TdxBarGroup*> groups = FGroups;
  for (TdxBarGroup* group : groups)
    if (group->Owner() == Root) Proc(group);
}
