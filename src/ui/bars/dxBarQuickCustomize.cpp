// Quick customization: "Add or Remove Buttons" in a toolbar's quick drop-down (a check row per
// toolbar link, "Reset Toolbar", "Customize..."), the close timer of the drop-down, and the
// right-click list of toolbars.

#include "ui/bars/dxBarQuickCustomize.h"

#include <algorithm>

#include "platform/gdi/DC.h"
#include "platform/vcl/Forms.h"
#include "ui/bars/dxBarBars.h"
#include "ui/bars/dxBarItemControls.h"
#include "ui/bars/dxBarItemLinks.h"
#include "ui/bars/dxBarItems.h"
#include "ui/bars/dxBarManager.h"
#include "ui/bars/dxBarPainters.h"
#include "ui/bars/dxBarPopupMenu.h"
#include "ui/bars/dxBarUnit.h"
#include "ui/foundation/cxClasses.h"

namespace {

constexpr NativeInt kCustomizeTag = 1000;

// The customize dialog of some manager is open (it is open exactly while that manager customizes).
bool CustomizingFormOpen() {
  TdxBarManagerList* managers = BarManagerList();
  if (!managers) return false;
  for (int i = 0; i < managers->Count(); ++i)
    if (TdxBarManager* m = managers->Items(i); m && m->IsCustomizing()) return true;
  return false;
}

TdxBarCustomizingFormHandler GCustomizingFormHandler = nullptr;

// The quick drop-down whose close timer runs, and the timer.
TcxObjectLink* GTimedQuickControl = nullptr;
UINT_PTR GQuickCloseTimer = 0;

TCustomdxBarControl* RootBarOf(TCustomdxBarControl* ABar) {
  for (int guard = 0; ABar && ABar->ParentBar() && guard < 64; ++guard) ABar = ABar->ParentBar();
  return ABar;
}

void QuickCloseTimerFired(HWND, UINT, UINT_PTR, DWORD) {
  TdxBarQuickControl* quick =
      GTimedQuickControl ? static_cast<TdxBarQuickControl*>(GTimedQuickControl->Target) : nullptr;
  StopQuickCloseTimer();
  if (!quick || !IsLiveBarControl(quick)) return;
  TdxBarControl* owner = quick->OwnerBarControl();
  if (!owner || !IsLiveBarControl(owner)) return;
  TdxBarItemControl* selected = quick->BarManager()->SelectedItemControl();
  if (!selected || !IsLiveBarControl(selected->Bar()) || RootBarOf(selected->Bar()) == quick) return;
  try {
    owner->SetMarkState(0);
  } catch (...) {
    // Closing the drop-down late must not disturb what the user does now.
  }
}

// A row of the quick-customization menu, drawn through the painter in one place: the button in
// the row right of the check column (as wide as the row is high), then the column (the looks
// that frame it do so unless the row is selected) with the check mark when AChecked, then the
// selection over the whole row (the looks that draw one join the column to the selected button).
void PaintQuickCustomizeRow(TdxBarItemControl* AControl, HDC DC, TdxBarItemControlPainter::TItemState S,
                            bool AChecked) {
  TCustomdxBarControl* bar = AControl->Bar();
  TdxBarItemControlPainterClass painter = AControl->Painter();
  if (!bar || !painter) return;
  const TRect row = S.R;
  const int side = std::max(0, std::min(int(row.bottom - row.top), int(row.right - row.left)));
  S.R.left = row.left + side;
  painter->DrawMenuButtonItem(bar, DC, S);
  TRect column = row;
  painter->DrawCustomizeCheckColumn(bar, DC, column, S.Selected);
  if (AChecked) painter->DrawCheckMark(DC, column, S.Enabled, clMenuText);
  painter->DrawCustomizeSelection(bar, DC, row, S.Selected);
}

}  // namespace

// ---- The "Add or Remove Buttons" entries -------------------------------------------------------------------

TdxBarItemLink* TdxBarQuickCustItem::SourceOf(const TdxBarItemLink* ALink) {
  if (!ALink || !dynamic_cast<TdxBarQuickCustItem*>(ALink->Item()) || !ALink->Data()) return nullptr;
  auto* watch = reinterpret_cast<TcxObjectLink*>(ALink->Data());
  return static_cast<TdxBarItemLink*>(watch->Target);
}

void TdxBarQuickCustItem::Click() {
  TdxBarItemLink* source = SourceOf(ClickItemLink());
  TcxObjectLinkScope sourceAlive(source);
  TdxBarButton::Click();
  if (source && sourceAlive.Alive()) source->SetVisible(!source->Visible());
}

TdxBarQuickSubItem::~TdxBarQuickSubItem() {
  // The listed links go before the watches their Data points at.
  if (ItemLinks()) ItemLinks()->Clear();
  ReleaseSources();
  ReleaseObjectLink(FOwnerBar);
}

TdxBarControl* TdxBarQuickSubItem::OwnerBar() const {
  return FOwnerBar ? static_cast<TdxBarControl*>(FOwnerBar->Target) : nullptr;
}

void TdxBarQuickSubItem::SetOwnerBar(TdxBarControl* Value) {
  ReleaseObjectLink(FOwnerBar);
  if (Value) FOwnerBar = CreateObjectLink(Value);
}

void TdxBarQuickSubItem::ReleaseSources() {
  for (TcxObjectLink*& watch : FSources) ReleaseObjectLink(watch);
  FSources.clear();
}

void TdxBarQuickSubItem::DoPopup() {
  TdxBarItemLinks* links = ItemLinks();
  TcxObjectLinkScope alive(this);
  links->BeginUpdate();
  links->Clear();
  ReleaseSources();
  DiscardTemporaryItems();
  TdxBarControl* owner = OwnerBar();
  TdxBarManager* manager = BarManager();
  if (owner && IsLiveBarControl(owner) && owner->ItemLinks() && manager) {
    auto* shared = new TdxBarQuickCustItem(Owner());
    AddTemporaryItem(shared);
    TdxBarItemLinks* toolbarLinks = owner->ItemLinks();
    for (int i = 0; i < toolbarLinks->AvailableItemCount(); ++i) {
      TdxBarItemLink* source = toolbarLinks->AvailableItems(i);
      if (source->Control() && !source->Control()->MayListInQuickCustomization()) continue;
      TdxBarItemLink* link = links->AddItem(shared);
      link->SetUserCaption(source->Caption());
      FSources.push_back(CreateObjectLink(source));
      link->SetData(reinterpret_cast<NativeInt>(FSources.back()));
    }
    bool reset = false;
    if (TdxBar* bar = owner->Bar(); bar && manager->CanResetBars() && bar->CanReset()) {
      auto* button = new TdxBarQuickCustExtButton(Owner());
      AddTemporaryItem(button);
      button->SetCaption(TranslateResourceText("&Reset Toolbar"));
      button->OnClick = TNotifyEvent(this, &TdxBarQuickSubItem::ResetClick);
      links->AddItem(button)->SetBeginGroup(true);
      reset = true;
    }
    AddCustomizeLink(manager, links, !reset, TdxBarQuickCustExtButton::StaticClass());
  }
  links->EndUpdate();
  if (!alive.Alive()) return;
  TdxBarSubItem::DoPopup();
}

void TdxBarQuickSubItem::ResetClick(TObject*) {
  TdxBarControl* owner = OwnerBar();
  if (owner && IsLiveBarControl(owner) && owner->Bar()) owner->Bar()->ResetWithConfirmation();
}

TdxBarQuickSubItem* MakeQuickSubItem(TdxBarControl* AOwnerBar) {
  TdxBarManager* manager = AOwnerBar->BarManager();
  auto* sub = new TdxBarQuickSubItem(manager->OwnerForm());
  AddTemporaryItem(sub);
  sub->SetCaption(TranslateResourceText("&Add or Remove Buttons"));
  sub->SetOwnerBar(AOwnerBar);
  sub->SetEnabled(AOwnerBar->Bar() && AOwnerBar->Bar()->AllowQuickCustomizing());
  return sub;
}

int QuickCheckColumnWidth(const TdxBarSubMenuControl* AMenu) {
  TdxBarItemLinks* links = AMenu ? AMenu->ItemLinks() : nullptr;
  if (!links || !dynamic_cast<TdxBarQuickSubItem*>(links->Owner())) return 0;
  return AMenu->GlyphColumnWidth();
}

void TdxBarQuickCustItemControl::Click(bool) {
  // The menu stays open: the row shows the link's new state at once.
  if (!IsEnabled()) return;
  TdxBarItem* item = Item();
  TcxObjectLinkScope alive(this);
  TcxObjectLinkScope itemAlive(item);
  item->SetClickItemLink(Link());
  item->Click();
  if (!itemAlive.Alive()) return;
  item->SetClickItemLink(nullptr);
  if (alive.Alive()) Repaint();
}

String TdxBarQuickCustItemControl::GetHint() const {
  TdxBarItemLink* source = TdxBarQuickCustItem::SourceOf(Link());
  return source && source->Item() ? source->Item()->Hint() : String();
}

TShortCut TdxBarQuickCustItemControl::GetShortCut() const {
  TdxBarItemLink* source = TdxBarQuickCustItem::SourceOf(Link());
  return source && source->Item() ? source->Item()->ShortCut() : 0;
}

void TdxBarQuickCustItemControl::PaintItem(HDC DC, const TdxBarItemControlPainter::TItemState& S) {
  TdxBarItemLink* source = TdxBarQuickCustItem::SourceOf(Link());
  TdxBarItemControlPainter::TItemState state = S;
  if (source) {
    state.Caption = source->Caption();
    state.Glyph = source->Glyph();
    auto* button = dynamic_cast<TdxBarButton*>(source->Item());
    TdxBarManager* manager = BarManager();
    if (button && button->ImageIndex() >= 0 && manager && manager->Images()) {
      state.Images = manager->Images();
      state.ImageIndex = button->ImageIndex();
    }
    const TShortCut sc = GetShortCut();
    state.ShortCutText = sc ? ShortCutToText(sc) : String();
  }
  PaintQuickCustomizeRow(this, DC, state, source && source->Visible());
}

void TdxBarQuickCustExtButtonControl::PaintItem(HDC DC, const TdxBarItemControlPainter::TItemState& S) {
  PaintQuickCustomizeRow(this, DC, S, false);
}

// ---- The close timer of the quick drop-down ---------------------------------------------------------------

void StartQuickCloseTimer(TdxBarQuickControl* AControl) {
  if (!AControl || GQuickCloseTimer) return;
  GTimedQuickControl = CreateObjectLink(AControl);
  GQuickCloseTimer = SetTimer(nullptr, 0, kQuickCloseDelay, &QuickCloseTimerFired);
  if (!GQuickCloseTimer) ReleaseObjectLink(GTimedQuickControl);
}

void QuickDropDownSelectionChanged(TCustomdxBarControl* ABar) {
  if (!ABar || GQuickCloseTimer) return;
  TCustomdxBarControl* root = RootBarOf(ABar);
  for (TCustomdxBarControl* bar : BarControlList()) {
    auto* quick = dynamic_cast<TdxBarQuickControl*>(bar);
    if (quick && quick != root && quick->IsShown() && IsLiveBarControl(quick)) {
      StartQuickCloseTimer(quick);
      return;
    }
  }
}

void StopQuickCloseTimer(TdxBarQuickControl* AControl) {
  if (GTimedQuickControl && GTimedQuickControl->Target == AControl) StopQuickCloseTimer();
}

void StopQuickCloseTimer() {
  if (GQuickCloseTimer) KillTimer(nullptr, GQuickCloseTimer);
  GQuickCloseTimer = 0;
  ReleaseObjectLink(GTimedQuickControl);
}

// ---- Customize entry and the list of toolbars --------------------------------------------------------------

void AddCustomizeLink(TdxBarManager* AManager, TdxBarItemLinks* ALinks, bool ABeginGroup, TClass AItemClass) {
  if (!AManager || !ALinks || !AManager->CanCustomize()) return;
  TObject* created = AItemClass ? AItemClass->CreateInstance(AManager->OwnerForm()) : nullptr;
  auto* item = dynamic_cast<TdxBarItem*>(created);
  if (!item) {
    delete created;
    item = new TdxBarButton(AManager->OwnerForm());
  }
  AddTemporaryItem(item);
  item->SetCaption(TranslateResourceText("&Customize..."));
  item->SetEnabled(!CustomizingFormOpen());
  item->SetTag(kCustomizeTag);
  item->OnClick = TNotifyEvent(&ToolbarsPopupItemClick);
  ALinks->AddItem(item)->SetBeginGroup(ABeginGroup);
}

void TdxBarManager::ShowToolbarsPopup(TWinControl* AControl, const TPoint& AScreenPoint) {
  ::ShowToolbarsPopup(AControl, this, AScreenPoint);
}

void FillToolbarsPopup(TdxBarManager* AManager, TdxBarItemLinks* ALinks) {
  if (!AManager || !ALinks) return;
  TdxBars* bars = AManager->Bars();
  for (int i = 0; bars && i < bars->Count(); ++i) {
    TdxBar* bar = bars->Items(i);
    if (bar->Hidden() || !bar->CanClose()) continue;
    auto* button = new TdxBarButton(AManager->OwnerForm());
    AddTemporaryItem(button);
    button->SetButtonStyle(bsChecked);
    button->SetCaption(bar->Caption());
    button->SetTag(NativeInt(bar->Index()));
    button->SetDown(bar->Visible());
    button->OnClick = TNotifyEvent(&ToolbarsPopupItemClick);
    ALinks->AddItem(button);
  }
  AddCustomizeLink(AManager, ALinks, true, TdxBarButton::StaticClass());
  AManager->DoShowToolbarsPopup(ALinks);
}

void ToolbarsPopupItemClick(TObject* Sender) {
  auto* item = dynamic_cast<TdxBarItem*>(Sender);
  TdxBarManager* manager = item ? item->BarManager() : nullptr;
  if (!manager) return;
  if (item->Tag() == kCustomizeTag) {
    manager->SetCustomizing(true);
    return;
  }
  TdxBars* bars = manager->Bars();
  const NativeInt index = item->Tag();
  if (bars && index >= 0 && index < bars->Count()) {
    TdxBar* bar = bars->Items(int(index));
    bar->SetVisible(!bar->Visible());
  }
}

TdxBarToolbarsPopup::TdxBarToolbarsPopup(TdxBarManager* ABarManager)
    : TdxBarSubMenuControl(ABarManager), FLinks(std::make_unique<TdxBarItemLinks>(ABarManager, this)) {
  FLinks->SetUseRecentItems(false);
}

TdxBarToolbarsPopup::~TdxBarToolbarsPopup() {
  // The base classes must not reach the links this window owns once they are gone.
  if (ItemLinks() == FLinks.get()) {
    FLinks->SetBarControl(nullptr);
    SetItemLinks(nullptr);
  }
}

TdxBarToolbarsPopup* ShowToolbarsPopup(TWinControl* AControl, TdxBarManager* AManager, const TPoint& AScreenPoint) {
  if (!AManager) return nullptr;
  DiscardTemporaryItems();
  auto* popup = new TdxBarToolbarsPopup(AManager);
  TcxObjectLinkScope popupAlive(popup);
  TcxObjectLinkScope managerAlive(AManager);
  TcxObjectLinkScope controlAlive(AControl);
  FillToolbarsPopup(AManager, popup->OwnLinks());  // the manager's event may free any of them
  if (!managerAlive.Alive()) return nullptr;
  if (!popupAlive.Alive()) return nullptr;
  if (popup->OwnLinks()->VisibleItemCount() == 0) {
    delete popup;
    return nullptr;
  }
  AManager->CloseAllMenus();
  if (!popupAlive.Alive() || !managerAlive.Alive()) return nullptr;
  popup->OwnLinks()->SetBarControl(popup);
  popup->SetItemLinks(popup->OwnLinks());
  popup->SetPosition(AScreenPoint);
  if (AControl && controlAlive.Alive() && AControl->HandleAllocated()) popup->OwnerWindow = AControl->Handle();
  popup->ShowAnimated();
  return popupAlive.Alive() ? popup : nullptr;
}

// ---- Customizing mode ----------------------------------------------------------------------------------

void SetCustomizingFormHandler(TdxBarCustomizingFormHandler AHandler) { GCustomizingFormHandler = AHandler; }
TdxBarCustomizingFormHandler CustomizingFormHandler() { return GCustomizingFormHandler; }

void TdxBarManager::SetCustomizing(bool Value) {
  if (Value == FIsCustomizing) return;
  if (Value && (CustomizingFormOpen() || !GCustomizingFormHandler)) return;
  TcxObjectLinkScope alive(this);
  // Every bar of this manager closes its menus and drops its selection.
  CloseAllMenus();
  if (!alive.Alive()) return;
  for (TCustomdxBarControl* bar : std::vector<TCustomdxBarControl*>(BarControlList()))
    if (IsLiveBarControl(bar) && bar->BarManager() == this && bar->SelectedControl()) bar->SetSelectedControl(nullptr);
  FIsCustomizing = Value;
  // Customizing shows links that are hidden otherwise.
  for (int i = 0; FBars && i < FBars->Count(); ++i) FBars->Items(i)->ItemLinks()->Rebuild();
  for (int i = 0; i < ItemCount(); ++i)
    if (auto* sub = dynamic_cast<TCustomdxBarSubItem*>(Items(i))) sub->ItemLinks()->Rebuild();
  for (int i = 0; i < PopupMenuCount(); ++i)
    if (TdxBarPopupMenu* menu = PopupMenus(i); menu && menu->ItemLinks()) menu->ItemLinks()->Rebuild();
  if (GCustomizingFormHandler) GCustomizingFormHandler(this, Value);
  if (!alive.Alive()) return;
  for (TCustomdxBarControl* bar : std::vector<TCustomdxBarControl*>(BarControlList()))
    if (IsLiveBarControl(bar) && bar->BarManager() == this && !bar->IsMenuLike()) bar->Rebuild();
}
