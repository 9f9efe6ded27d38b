// Quick customization: the quick drop-down of a toolbar's mark (a toolbar window over a
// temporary hidden bar), "Add or Remove Buttons" in it (a check row per toolbar link, "Reset
// Toolbar", "Customize..."), the close timer of the drop-down, and the right-click list of
// toolbars.

#include "ui/bars/dxBarQuickCustomize.h"

#include <algorithm>

#include "platform/gdi/DC.h"
#include "platform/gdi/GdiScope.h"
#include "platform/rtl/Clock.h"
#include "platform/vcl/Forms.h"
#include "ui/bars/dxBarAnimation.h"
#include "ui/bars/dxBarBars.h"
#include "ui/bars/dxBarItemControls.h"
#include "ui/bars/dxBarItemLinks.h"
#include "ui/bars/dxBarItems.h"
#include "ui/bars/dxBarInternal.h"
#include "ui/bars/dxBarManager.h"
#include "ui/bars/dxBarPainters.h"
#include "ui/bars/dxBarPopupMenu.h"
#include "ui/bars/dxBarRoutines.h"
#include "ui/bars/dxBarUnit.h"
#include "ui/foundation/cxClasses.h"
#include "ui/foundation/cxControls.h"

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

bool IsQuickDropDownBar(const TdxBar* ABar) {
  if (!ABar) return false;
  for (TCustomdxBarControl* bar : BarControlList())
    if (auto* quick = dynamic_cast<TdxBarQuickControl*>(bar); quick && quick->Bar() == ABar) return true;
  return false;
}

bool QuickDropDownOpen(const TdxBarManager* AManager) {
  if (!AManager) return false;
  for (TCustomdxBarControl* bar : BarControlList())
    if (auto* quick = dynamic_cast<TdxBarQuickControl*>(bar);
        quick && quick->BarManager() == AManager && quick->IsShown() && IsLiveBarControl(quick))
      return true;
  return false;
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

// ---- The quick drop-down ------------------------------------------------------------------------------

namespace {

// The temporary hidden bar of a quick drop-down: no quick customizing, closing or reset of its
// own, its links wrapped in lines without a border or mark, in the owning bar's font.
TdxBar* NewQuickBar(TdxBarManager* AManager, TdxBarControl* AOwnerBar) {
  TdxBar* bar = AManager->Bars()->Add();
  bar->SetHidden(true);
  bar->SetAllowQuickCustomizing(false);
  bar->SetAllowClose(false);
  bar->SetAllowCustomizing(false);
  bar->SetAllowReset(false);
  bar->SetMultiLine(true);
  bar->SetShowMark(false);
  bar->SetBorderStyle(bbsNone);
  if (TdxBar* owner = AOwnerBar ? AOwnerBar->Bar() : nullptr) {
    bar->SetCaption(owner->Caption());
    bar->SetFont(owner->Font());
    bar->SetUseOwnFont(owner->UseOwnFont());
  }
  bar->ItemLinks()->SetUseRecentItems(false);
  return bar;
}

bool QuickHasPlace(const TRect& R) { return R.right > R.left && R.bottom > R.top; }

// The one running animation of a quick drop-down (menus animate on an engine of their own).
constexpr UINT_PTR kQuickAnimationTimerId = 0xDB5B;
bx_ui_bars::TBarWindowAnimation& QuickAnimation() {
  static bx_ui_bars::TBarWindowAnimation engine(kQuickAnimationTimerId);
  return engine;
}

}  // namespace

TdxBarQuickControl::TdxBarQuickControl(TdxBarManager* ABarManager, TdxBarControl* AOwnerBar)
    : TdxBarControl(ABarManager, NewQuickBar(ABarManager, AOwnerBar)), FOwnerBar(AOwnerBar), FQuickBar(FBar) {
  FQuickBarLink = CreateObjectLink(FQuickBar);
  // Laid out as a horizontal bar that wraps, outside any dock site.
  TdxBarControl::SetDockingStyle(dsTop);
  TdxBarItemLinks* links = FQuickBar->ItemLinks();
  links->BeginUpdate();
  DiscardTemporaryItems();
  // The owning bar's links that are not shown (no place in its visible list, or an empty
  // rectangle because they did not fit), each copied and standing for its own link.
  if (TdxBarItemLinks* own = AOwnerBar ? AOwnerBar->ItemLinks() : nullptr) {
    for (int i = 0; i < own->CanVisibleItemCount(); ++i) {
      TdxBarItemLink* link = own->CanVisibleItems(i);
      if (link->VisibleIndex() >= 0 && QuickHasPlace(link->ItemRect())) continue;
      TdxBarItemLink* copy = links->Add();
      copy->Assign(link);
      copy->SetSourceLink(link);
      FSourceWatches.emplace_back(CreateObjectLink(copy), CreateObjectLink(link));
    }
  }
  // "Add or Remove Buttons" ends the list in a group of its own.
  if (AOwnerBar && Painter()->AllowsQuickCustomizing())
    links->AddItem(MakeQuickSubItem(AOwnerBar))->SetBeginGroup(true);
  links->EndUpdate();
  links->SetBarControl(this);
  SetItemLinks(links);
}

TdxBarQuickControl::~TdxBarQuickControl() {
  StopQuickCloseTimer(this);
  QuickAnimation().Finish(this, false);
  if (FOwnerBar && IsLiveBarControl(FOwnerBar) && !FOwnerBar->IsDestroying() && FOwnerBar->QuickControl() == this)
    FOwnerBar->QuickControlClosed(this, false);
  FOwnerBar = nullptr;
  FreeQuickBar();
}

void TdxBarQuickControl::ReleaseSourceWatches() {
  for (auto& [copy, source] : FSourceWatches) {
    ReleaseObjectLink(copy);
    ReleaseObjectLink(source);
  }
  FSourceWatches.clear();
}

void TdxBarQuickControl::SourcesChanged() {
  // A copy must never reach a link that went (a click, an edit's Enter or a sub-item's menu
  // would register its use there).
  for (auto& [copy, source] : FSourceWatches)
    if (copy->Target && !source->Target) static_cast<TdxBarItemLink*>(copy->Target)->SetSourceLink(nullptr);
}

void TdxBarQuickControl::FreeQuickBar() {
  ReleaseSourceWatches();
  // The links go with the bar; this window lets them go first.
  DestroyControls();
  if (FItemLinks && FItemLinks->BarControl() == this) FItemLinks->SetBarControl(nullptr);
  SetItemLinks(nullptr);
  const bool barAlive = FQuickBarLink && FQuickBarLink->Target;
  ReleaseObjectLink(FQuickBarLink);
  TdxBar* bar = FQuickBar;
  FQuickBar = nullptr;
  FBar = nullptr;
  if (barAlive && !FBarManager->IsDestroying()) delete bar;
}

TdxBarQuickSubItem* TdxBarQuickControl::QuickSubItem() const {
  for (int i = 0; FItemLinks && i < FItemLinks->Count(); ++i)
    if (auto* sub = dynamic_cast<TdxBarQuickSubItem*>(FItemLinks->Items(i)->Item())) return sub;
  return nullptr;
}

bool TdxBarQuickControl::AdjoinsOwner() const {
  return IsParentItemAdjacent() || (FOwnerBar && IsLiveBarControl(FOwnerBar) && FOwnerBar->QuickControl() == this);
}

TCustomForm* TdxBarQuickControl::OwnerForm() const {
  return FOwnerBar && IsLiveBarControl(FOwnerBar) ? FOwnerBar->BarManager()->OwnerForm() : FBarManager->OwnerForm();
}

TSize TdxBarQuickControl::FrameSize() const { return TSize{FBarManager->BarBorderWidth(), FBarManager->BarBorderHeight()}; }

void TdxBarQuickControl::CreateParams(TCreateParams& Params) {
  TdxBarControl::CreateParams(Params);
  // A popup over everything, owned by the form, with a frame of its own.
  Params.Style = WS_POPUP | WS_CLIPSIBLINGS | WS_CLIPCHILDREN;
  Params.ExStyle = WS_EX_TOOLWINDOW | WS_EX_TOPMOST;
  TCustomForm* form = OwnerForm();
  Params.WndParent = form && form->HandleAllocated() ? form->Handle() : nullptr;
}

bool TdxBarQuickControl::ShadowWanted() const { return TCustomdxBarControl::ShadowWanted(); }

void TdxBarQuickControl::ShowAt(const TRect& AButtonRect) {
  if (FShown || !FItemLinks) return;
  TcxObjectLinkScope alive(this);
  HandleNeeded();
  // The links wrap at the width of the widest of them.
  TSize size;
  CalcSizeForWidth(dsTop, 0, size);
  const TSize frame = FrameSize();
  const int w = size.cx + 2 * frame.cx, h = size.cy + 2 * frame.cy;
  const bool vertical = FOwnerBar && IsLiveBarControl(FOwnerBar) && FOwnerBar->IsVertical();
  TPoint pos = vertical ? TPoint{AButtonRect.right, AButtonRect.top} : TPoint{AButtonRect.right - w, AButtonRect.bottom};
  const TRect work = GetWorkAreaAtPoint(pos);
  if (vertical) {
    // Left of the button when it would pass the right edge; inside the top and bottom.
    if (pos.x + w > work.right) pos.x = AButtonRect.left - w;
    pos.y = std::max(int(work.top), std::min(pos.y, int(work.bottom) - h));
  } else {
    // Inside the left and right edges; above the button when it would pass the bottom.
    pos.x = std::max(int(work.left), std::min(pos.x, int(work.right) - w));
    if (pos.y + h > work.bottom) pos.y = AButtonRect.top - h;
  }
  ParentItemRect = AButtonRect;
  SetWindowPos(FHandle, HWND_TOPMOST, pos.x, pos.y, w, h, SWP_NOACTIVATE);
  if (!alive.Alive()) return;
  Rebuild();
  FShown = true;
  // Menu mode: the keys come here, a press outside closes the drop-down.
  SetActive(true);
  if (!alive.Alive()) return;
  TdxBarMenuAnimations kind = FBarManager->MenuAnimations();
  if (kind == maRandom) kind = TdxBarSubMenuControl::RandomAnimationKind(int(Random(100)));
  if (kind == maUnfold || kind == maSlide) {
    // The window grows from the mark's side: leftwards when it lies left of the mark's left
    // edge, upwards when above the mark.
    StartAnimation(kind, pos.x < AButtonRect.left, pos.y < AButtonRect.top);
    if (!alive.Alive()) return;
  }
  if (kind == maFade && dxBarUser32().AnimateWindow && !IsWin9x()) {
    DispatchPaintMessages();
    if (!alive.Alive()) return;
    dxBarUser32().AnimateWindow(FHandle, 150, AW_BLEND);
    if (!alive.Alive()) return;
  }
  if (!Animating() && !IsWindowVisible(FHandle)) ShowWindow(FHandle, SW_SHOWNOACTIVATE);
  PlayMenuSound(0);
}

void TdxBarQuickControl::CloseMenu() {
  StopQuickCloseTimer(this);
  if (!FShown || FClosing) return;
  FClosing = true;
  QuickAnimation().Finish(this, false);
  TcxObjectLinkScope alive(this);
  TdxBarControl* owner = FOwnerBar && IsLiveBarControl(FOwnerBar) ? FOwnerBar : nullptr;
  // A press on the mark closes the drop-down here (through the mouse hook) before the bar
  // sees it: the bar then ignores that press.
  bool pressOnMark = false;
  POINT p;
  if (owner && bx_ui_bars::LeftPressInMouseHook(p)) {
    const TRect mark = owner->GetMarkScreenRect();
    pressOnMark = p.x >= mark.left && p.x < mark.right && p.y >= mark.top && p.y < mark.bottom;
  }
  CloseChildMenu();
  if (!alive.Alive()) return;
  FShown = false;
  if (HandleAllocated()) ShowWindow(FHandle, SW_HIDE);
  SetActive(false);
  if (!alive.Alive()) return;
  TcxObjectLinkScope ownerAlive(owner);
  if (owner && ownerAlive.Alive() && IsLiveBarControl(owner)) owner->QuickControlClosed(this, pressOnMark);
  if (!alive.Alive()) return;
  FOwnerBar = nullptr;
  // The temporary bar goes now, not with the window: a layout stored before the window is freed
  // (a picked button may close the form) must not find it among the manager's bars.
  FreeQuickBar();
  if (!alive.Alive()) return;
  FClosing = false;
  bx_ui_bars::ReleaseLater(this);
}

void TdxBarQuickControl::CloseChain() {
  TcxObjectLinkScope alive(this);
  // The owning bar's menu mode (the keys opened the drop-down) ends with it.
  TdxBarControl* owner = FOwnerBar && IsLiveBarControl(FOwnerBar) && FOwnerBar->IsActive() ? FOwnerBar : nullptr;
  TcxObjectLinkScope ownerAlive(owner);
  CloseMenu();
  if (owner && ownerAlive.Alive() && IsLiveBarControl(owner)) owner->CloseChain();
  if (alive.Alive()) DispatchPaintMessages();
}

bool TdxBarQuickControl::HandleNavigationKey(UINT AKey, TdxBarItemLink* ASelected) {
  // The wrapped buttons are walked in their order with either pair of arrows; Right (or Enter)
  // opens "Add or Remove Buttons" beside it.
  if (AKey == VK_RIGHT && FSelectedControl && IsA<TdxBarSubItemControl>(FSelectedControl)) {
    OpenSubMenu(FSelectedControl, false);
    return true;
  }
  if (AKey == VK_ESCAPE) {
    // One level: back to the owning bar's menu mode when the keys opened the drop-down.
    CloseMenu();
    return true;
  }
  if (AKey == VK_DOWN || AKey == VK_RIGHT) {
    if (TdxBarItemLink* next = FItemLinks->Next(ASelected)) SelectItem(next->Control());
    return true;
  }
  if (AKey == VK_UP || AKey == VK_LEFT) {
    if (TdxBarItemLink* prev = FItemLinks->Prev(ASelected)) SelectItem(prev->Control());
    return true;
  }
  return TdxBarControl::HandleNavigationKey(AKey, ASelected);
}

bool TdxBarQuickControl::Animating() const { return QuickAnimation().Window() == this; }

void TdxBarQuickControl::StartAnimation(TdxBarMenuAnimations AKind, bool AGrowLeft, bool AGrowUp) {
  bx_ui_bars::TBarAnimationHooks hooks;
  // The finished drop-down in its bar's font.
  hooks.PaintFinished = [](TCustomdxBarControl* AWindow, HDC DC) {
    auto* quick = static_cast<TdxBarQuickControl*>(AWindow);
    TSelectObject font(DC, quick->BarFontHandle());
    quick->TdxBarControl::PaintBar(DC);
  };
  hooks.Shown = [](const TCustomdxBarControl* AWindow) {
    const auto* quick = static_cast<const TdxBarQuickControl*>(AWindow);
    return quick->FShown && !quick->IsDestroying();
  };
  // The frame round the links is drawn again at each size.
  hooks.AfterFrame = [](TCustomdxBarControl* AWindow) { static_cast<TdxBarQuickControl*>(AWindow)->PaintFrame(); };
  QuickAnimation().Start(this, hooks, AKind, AGrowLeft, AGrowUp);
}

void TdxBarQuickControl::AnimationTick() { QuickAnimation().Tick(this); }

void TdxBarQuickControl::StopAnimation() { QuickAnimation().Finish(this); }

void TdxBarQuickControl::PaintBar(HDC DC) {
  // While the window grows, it shows its part of the finished image.
  if (QuickAnimation().PaintFrame(this, DC)) return;
  TdxBarControl::PaintBar(DC);
}

void TdxBarQuickControl::PaintFrame() {
  if (!HandleAllocated()) return;
  HDC dc = GetWindowDC(FHandle);
  if (!dc) return;
  RECT w;
  GetWindowRect(FHandle, &w);
  const TSize frame = FrameSize();
  Painter()->DrawQuickControlFrame(this, dc, TRect{0, 0, int(w.right - w.left), int(w.bottom - w.top)}, frame.cx,
                                   frame.cy);
  ReleaseDC(FHandle, dc);
}

void TdxBarQuickControl::Dispatch(TMessage& Message) {
  switch (Message.Msg) {
    case WM_TIMER:
      if (Message.WParam == kQuickAnimationTimerId) {
        AnimationTick();
        return;
      }
      break;
    case WM_KEYDOWN:
    case WM_SYSKEYDOWN:
      // A key ends the animation at once.
      StopAnimation();
      break;
    case WM_NCCALCSIZE: {
      // The frame: the manager's bar border on each side.
      const TSize frame = FrameSize();
      if (auto* r = reinterpret_cast<RECT*>(Message.LParam)) {
        r->left += frame.cx;
        r->top += frame.cy;
        r->right -= frame.cx;
        r->bottom -= frame.cy;
        if (r->right < r->left) r->right = r->left;
        if (r->bottom < r->top) r->bottom = r->top;
      }
      Message.Result = 0;
      return;
    }
    case WM_NCHITTEST: {
      // No moving or sizing: outside the links' area lies the border.
      const TPoint p = ScreenToClient(TPoint{GET_X_LPARAM(Message.LParam), GET_Y_LPARAM(Message.LParam)});
      const TRect client = ClientRect();
      Message.Result = p.x >= client.left && p.x < client.right && p.y >= client.top && p.y < client.bottom ? HTCLIENT
                                                                                                             : HTBORDER;
      return;
    }
    case WM_NCPAINT:
      PaintFrame();
      Message.Result = 0;
      return;
    case WM_RBUTTONDOWN:
      // No list of toolbars here.
      Message.Result = DefWindowProc(FHandle, Message.Msg, Message.WParam, Message.LParam);
      return;
    case WM_WINDOWPOSCHANGED: {
      TdxBarControl::Dispatch(Message);
      // Hidden while not in menu mode (not by its own closing): the owning bar's mark drops it.
      const auto* pos = reinterpret_cast<const WINDOWPOS*>(Message.LParam);
      if (pos && (pos->flags & SWP_HIDEWINDOW) && FShown && !FActive && !FClosing)
        if (TdxBarControl* owner = FOwnerBar; owner && IsLiveBarControl(owner)) owner->SetMarkState(0);
      return;
    }
  }
  TdxBarControl::Dispatch(Message);
}
