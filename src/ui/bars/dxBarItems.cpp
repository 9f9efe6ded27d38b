// The command items: registration with the manager, the links, the effective state, the click
// chain, shortcuts, the check state of buttons and the action link.

#include "ui/bars/dxBarItems.h"

#include <algorithm>

#include "platform/vcl/Forms.h"
#include "platform/vcl/Graphics.h"
#include "platform/vcl/ImgList.h"
#include "ui/bars/dxBarBars.h"
#include "ui/bars/dxBarControls.h"
#include "ui/bars/dxBarItemControls.h"
#include "ui/bars/dxBarItemLinks.h"
#include "ui/bars/dxBarManager.h"
#include "ui/bars/dxBarPopupMenu.h"
#include "ui/bars/dxBarRoutines.h"
#include "ui/bars/dxBarUnit.h"
#include "ui/foundation/cxClasses.h"

// ---- TdxBarItem --------------------------------------------------------------------------------------

void TdxBarItem::PublishProperties(TPublisher<TdxBarItem>& P) {
  using I = TdxBarItem;
  P.Property("Action", &I::Action, &I::SetAction);
  P.Property("Align", &I::Align, &I::SetAlign).Default(iaLeft);
  P.Property("Caption", &I::Caption, &I::SetCaption).Stored(&I::IsCaptionStored);
  P.Property("Category", &I::Category, &I::SetCategory);
  P.Property("Description", &I::Description, &I::SetDescription);
  P.Property("Enabled", &I::Enabled, &I::SetEnabled).Default(true).Stored(&I::IsEnabledStored);
  P.Property("HelpContext", &I::HelpContext, &I::SetHelpContext).Default(0).Stored(&I::IsHelpContextStored);
  P.Property("Hint", &I::Hint, &I::SetHint).Stored(&I::IsHintStored);
  P.Property("Visible", &I::Visible, &I::SetVisible).Stored(&I::IsVisibleStored);
  P.Field("OnDestroy", &I::OnDestroy);
}

TdxBarItem::TdxBarItem(TComponent* AOwner) : TComponent(AOwner), FGlyph(std::make_unique<TBitmap>()) {
  FGlyph->OnChange = TNotifyEvent(this, &TdxBarItem::GlyphBitmapChanged);
  TdxBarManager* manager = ManagerOfForm(dynamic_cast<TCustomForm*>(AOwner));
  if (!manager && BarManagerList() && BarManagerList()->Count() > 0) manager = BarManagerList()->Items(0);
  if (manager) SetBarManager(manager);
}

TdxBarItem::~TdxBarItem() {
  if (OnDestroy) OnDestroy(this);
  RemoveTemporaryItem(this);
  const bool lock = FBarManager && !FBarManager->IsDestroying();
  const bool locked = lock && FBarManager->LockUpdate();
  if (lock) FBarManager->SetLockUpdate(true);
  while (!FLinks.empty()) delete FLinks.back();  // a link leaves its item itself
  if (lock) FBarManager->SetLockUpdate(locked);
  UnbindManager();
  FActionLink.reset();
  FGlyph->OnChange = nullptr;
  ClearObjectLinks(this);
}

void TdxBarItem::SetBarManager(TdxBarManager* Value) {
  if (FBarManager == Value) return;
  UnbindManager();
  FBarManager = Value;
  if (Value) Value->AddItem(this);
  BarManagerChanged();
}

void TdxBarItem::UnbindManager() {
  if (FBarManager) FBarManager->RemoveItem(this);
  FBarManager = nullptr;
}

void TdxBarItem::AddLink(TdxBarItemLink* ALink) {
  ALink->FIndexInItem = int(FLinks.size());
  FLinks.push_back(ALink);
}

void TdxBarItem::RemoveLink(TdxBarItemLink* ALink) {
  const int index = ALink->FIndexInItem;
  if (index < 0 || index >= int(FLinks.size()) || FLinks[size_t(index)] != ALink) return;
  FLinks.erase(FLinks.begin() + index);
  for (int i = index; i < int(FLinks.size()); ++i) FLinks[size_t(i)]->FIndexInItem = i;
  ALink->FIndexInItem = -1;
}

TBasicAction* TdxBarItem::Action() const { return FActionLink ? FActionLink->Action() : nullptr; }

void TdxBarItem::SetAction(TBasicAction* Value) {
  if (Action() == Value) return;
  if (!Value) {
    FActionLink.reset();
    ActionLinkChanged();
    return;
  }
  const bool notices = FBarManager && FBarManager->DesignerNotifications();
  if (FBarManager) FBarManager->SetDesignerNotifications(!Value->ComponentState().Contains(csLoading));
  if (!FActionLink) FActionLink = std::make_unique<TdxBarItemActionLink>(this);
  FActionLink->SetAction(Value);
  ActionLinkChanged();
  FActionLink->OnChange = TNotifyEvent(this, &TdxBarItem::DoActionChange);
  ActionChange(Value, Value->ComponentState().Contains(csLoading));
  Value->FreeNotification(this);
  if (FBarManager) FBarManager->SetDesignerNotifications(notices);
}

void TdxBarItem::DoActionChange(TObject* Sender) {
  if (Sender == Action()) ActionChange(Sender, false);
}

void TdxBarItem::ActionChange(TObject* Sender, bool CheckDefaults) {
  auto* action = dynamic_cast<TCustomAction*>(Sender);
  if (!action) return;
  if (!CheckDefaults || FCaption.empty()) {
    FActionChanging = CheckDefaults;
    SetCaption(action->Caption());
    FActionChanging = false;
  }
  if (auto* button = dynamic_cast<TdxBarButton*>(this); button && (!CheckDefaults || !button->Down()))
    button->SetDown(action->Checked());
  if (!CheckDefaults || GetEnabled()) SetEnabled(action->Enabled());
  if (!CheckDefaults || FHelpContext == 0) FHelpContext = action->HelpContext();
  if (!CheckDefaults || FHint.empty()) FHint = action->Hint();
  if (!CheckDefaults || GetActionImageIndex() == -1) SetActionImageIndex(action->ImageIndex());
  if (!CheckDefaults || FShortCut == 0) SetShortCut(action->ShortCut());
  if (!CheckDefaults || FVisible == ivAlways) SetVisible(VisibleFromBoolean(action->Visible()));
  if (!CheckDefaults || !OnClick) OnClick = action->OnExecute;
}

void TdxBarItem::AssignTo(TPersistent* Dest) {
  auto* action = dynamic_cast<TCustomAction*>(Dest);
  if (!action) {
    TComponent::AssignTo(Dest);
    return;
  }
  action->SetCaption(FCaption);
  if (auto* button = dynamic_cast<TdxBarButton*>(this)) action->SetChecked(button->Down());
  action->SetEnabled(GetEnabled());
  action->SetHelpContext(FHelpContext);
  action->SetHint(FHint);
  action->SetImageIndex(FImageIndex);
  action->SetShortCut(FShortCut);
  if (FVisible != ivInCustomizing) action->SetVisible(FVisible == ivAlways);
  action->OnExecute = OnClick;
}

void TdxBarItem::SetAlign(TdxBarItemAlign Value) {
  if (FAlign == Value) return;
  FAlign = Value;
  if (ComponentState().Contains(csLoading)) return;
  for (TdxBarItemLink* link : FLinks)
    if (link->Control() && link->BarControl()) link->BarControl()->Rebuild();
}

String TdxBarItem::GetHintCaption() const {
  String hintCaption = FCaption;
  if (size_t a = hintCaption.find('&'); a != String::npos) hintCaption.erase(a, 1);
  if (size_t d = hintCaption.find("..."); d != String::npos) hintCaption.erase(d, 3);
  return hintCaption;
}

bool TdxBarItem::IsHintFromCaption() const { return FHint.substr(0, FHint.find('|')) == GetHintCaption(); }

bool TdxBarItem::IsCaptionStored() const { return !FActionLink || !FActionLink->IsCaptionLinked(); }
bool TdxBarItem::IsEnabledStored() const { return !FActionLink || !FActionLink->IsEnabledLinked(); }
bool TdxBarItem::IsHelpContextStored() const { return !FActionLink || !FActionLink->IsHelpContextLinked(); }
bool TdxBarItem::IsHintStored() const { return !FActionLink || !FActionLink->IsHintLinked(); }
bool TdxBarItem::IsVisibleStored() const { return !FActionLink || !FActionLink->IsVisibleLinked(); }
bool TdxBarItem::IsImageIndexStored() const { return !FActionLink || !FActionLink->IsImageIndexLinked(); }
bool TdxBarItem::IsShortCutStored() const { return !FActionLink || !FActionLink->IsShortCutLinked(); }
bool TdxBarItem::IsOnClickStored() const { return !FActionLink || !FActionLink->IsOnExecuteLinked(); }

void TdxBarItem::SetCaption(const String& Value) {
  if (FCaption == Value) return;
  const bool follow = !FActionChanging && !IsA<TCustomdxBarSubItem>(this) && (FHint.empty() || IsHintFromCaption());
  const String oldHint = FHint;
  FCaption = Value;
  if (ComponentState().Contains(csLoading)) return;
  if (follow) {
    const String hintCaption = GetHintCaption();
    const size_t bar = oldHint.find('|');
    FHint = bar == String::npos ? hintCaption : hintCaption + oldHint.substr(bar);
  }
  CaptionChanged();
}

void TdxBarItem::SetCategory(int Value) {
  if (FCategory == Value) return;
  if (ComponentState().Contains(csLoading)) {
    FCategory = Value;
    return;
  }
  if (!FBarManager || Value < 0 || Value >= FBarManager->Categories()->Count()) return;
  FCategory = Value;
  FBarManager->DesignerModified();
}

void TdxBarItem::SetDescription(const String& Value) {
  if (FDescription == Value) return;
  FDescription = Value;
  if (FBarManager) FBarManager->ItemChanged(this);
}

void TdxBarItem::SetEnabled(bool Value) {
  if (FEnabled == Value) return;
  FEnabled = Value;
  if (!ComponentState().Contains(csLoading)) EnabledChanged();
}

void TdxBarItem::SetGlyph(TBitmap* Value) { FGlyph->Assign(Value); }

void TdxBarItem::GlyphBitmapChanged(TObject* Sender) { GlyphChanged(); }

void TdxBarItem::SetImageIndex(int Value) {
  if (FImageIndex == Value) return;
  FImageIndex = Value;
  GlyphChanged();
}

void TdxBarItem::SetShortCut(TShortCut Value) {
  if (FShortCut == Value) return;
  FShortCut = Value;
  if (!ComponentState().Contains(csLoading)) ShortCutChanged();
}

void TdxBarItem::SetVisible(TdxBarItemVisible Value) {
  if (ComponentState().Contains(csLoading)) {
    FLoadedVisible = Value;
    FLoadedVisiblePending = true;
    return;
  }
  if (FVisible == Value) return;
  FVisible = Value;
  VisibleChanged();
}

void TdxBarItem::ApplyLoadedVisible() {
  if (!FLoadedVisiblePending) return;
  FLoadedVisiblePending = false;
  if (FVisible == FLoadedVisible) return;
  FVisible = FLoadedVisible;
  VisibleChanged();
}

bool TdxBarItem::GetEnabled() const {
  if (FBarManager && FBarManager->IsCustomizing() && !FBarManager->IsDesigning() && FCategory >= 0) return true;
  return FEnabled;
}

bool TdxBarItem::IsVisible() const {
  const bool customizing = FBarManager && FBarManager->IsCustomizingOrDesigning();
  if (FVisible == ivAlways) return HasContent() || customizing;
  return FVisible == ivInCustomizing && customizing;
}

bool TdxBarItem::HasControls() const {
  return std::any_of(FLinks.begin(), FLinks.end(), [](TdxBarItemLink* l) { return l->Control() != nullptr; });
}

TdxBarItemLink* TdxBarItem::SelectedLink() const {
  for (TdxBarItemLink* link : FLinks)
    if (link->Control() && link->BarControl() && link->BarControl()->SelectedControl() == link->Control()) return link;
  return nullptr;
}

bool TdxBarItem::UsesHotImage() const {
  return FBarManager && FBarManager->HotImages() && FImageIndex >= 0;
}

bool TdxBarItem::UsesLargeImage() const {
  return FBarManager && FBarManager->UsesLargeImages() && FImageIndex >= 0;
}

TCustomImageList* TdxBarItem::GetImages() const { return FBarManager ? FBarManager->Images() : nullptr; }

bool TdxBarItem::CanAddToLinks(TObject* AOwner, TdxBarItem* AItem) {
  if (auto* sub = dynamic_cast<TCustomdxBarSubItem*>(AItem)) {
    if (sub == AOwner) return false;
    if (auto* ownerItem = dynamic_cast<TdxBarItem*>(AOwner); ownerItem && sub->ItemLinks()->HasItem(ownerItem))
      return false;
  }
  if (auto* button = dynamic_cast<TdxBarButton*>(AItem); button && button->DropDownMenu()) {
    if (button->DropDownMenu() == AOwner) return false;
    if (auto* ownerItem = dynamic_cast<TdxBarItem*>(AOwner);
        ownerItem && button->DropDownMenu()->ItemLinks()->HasItem(ownerItem))
      return false;
  }
  return true;
}

// ---- Refreshes ------------------------------------------------------------------------------------

void TdxBarItem::InvalidateLinkIndexes() {
  for (TdxBarItemLink* link : FLinks)
    if (TdxBarItemLinks* links = link->Links()) links->InvalidateIndex();
}

void TdxBarItem::ActionLinkChanged() {
  // The lists keep the links whose items follow an action: rebuilt from this item's links on.
  for (TdxBarItemLink* link : FLinks)
    if (TdxBarItemLinks* links = link->Links()) links->RebuildFrom(link);
}

void TdxBarItem::CaptionChanged() {
  InvalidateLinkIndexes();
  for (TdxBarItemLink* link : std::vector<TdxBarItemLink*>(FLinks))
    if (link->Control() && !link->UserDefine().Contains(udCaption)) link->Control()->CaptionChanged();
  if (FBarManager) FBarManager->ItemChanged(this);
}

void TdxBarItem::EnabledChanged() {
  for (TdxBarItemLink* link : std::vector<TdxBarItemLink*>(FLinks))
    if (link->Control()) link->Control()->EnabledChanged();
}

void TdxBarItem::GlyphChanged() {
  for (TdxBarItemLink* link : std::vector<TdxBarItemLink*>(FLinks))
    if (link->Control() && !link->UserDefine().Contains(udGlyph)) link->Control()->GlyphChanged();
  if (FBarManager) FBarManager->ItemChanged(this);
}

void TdxBarItem::ShortCutChanged() {
  InvalidateLinkIndexes();
  for (TdxBarItemLink* link : std::vector<TdxBarItemLink*>(FLinks))
    if (link->Control()) link->Control()->ShortCutChanged();
  if (FBarManager) FBarManager->ItemChanged(this);
}

void TdxBarItem::VisibleChanged() {
  if (ComponentState().Contains(csDesigning)) return;
  TdxBarManager* manager = FBarManager;
  const bool locked = manager && manager->LockUpdate();
  if (manager) manager->SetLockUpdate(true);
  TcxObjectLinkScope alive(this);
  for (TdxBarItemLink* link : std::vector<TdxBarItemLink*>(FLinks)) {
    if (!alive.Alive()) break;
    if (TdxBarItemLinks* links = link->Links()) links->RebuildFrom(link);
    if (IsVisible()) {
      link->RegisterUse(false);
      if (!link->Control()) link->CreateControl();
      if (link->Control()) link->Control()->VisibleChanged();
    } else {
      link->MarkUnused();
      if (link->Control()) {
        link->Control()->VisibleChanged();
        link->DestroyControl();
      }
    }
  }
  if (manager && alive.Alive()) {
    manager->SetLockUpdate(locked);
    manager->ItemChanged(this);
  }
}

// ---- The click chain ----------------------------------------------------------------------------------

void TdxBarItem::Click() {
  if (!GetEnabled()) return;
  try {
    TcxObjectLinkScope alive(this);
    if (FBarManager) FBarManager->DoClickItem(this);
    if (alive.Alive()) DoClick();
  } catch (...) {
    Application().HandleException(this);
  }
}

void TdxBarItem::DoClick() {
  TBasicAction* action = Action();
  if (OnClick && (!action || action->OnExecute != OnClick)) {
    OnClick(this);
    return;
  }
  if (ComponentState().Contains(csDesigning)) return;
  if (FActionLink && action) FActionLink->Execute(this);
}

void TdxBarItem::ShortCutClick() {
  if (IsShortCutClickable()) Click();
}

// ---- Component ----------------------------------------------------------------------------------------

void TdxBarItem::Loaded() {
  TComponent::Loaded();
  if (TBasicAction* action = Action()) ActionChange(action, true);
}

void TdxBarItem::Notification(TComponent* AComponent, TOperation Operation) {
  TComponent::Notification(AComponent, Operation);
  if (Operation == opRemove && AComponent == Action()) FActionLink.reset();
}

void TdxBarItem::ReadState(TReader* Reader) {
  if (auto* manager = dynamic_cast<TdxBarManager*>(Reader->Parent())) SetBarManager(manager);
  TComponent::ReadState(Reader);
}

TComponent* TdxBarItem::GetParentComponent() const { return FCategory >= 0 ? FBarManager : nullptr; }

void TdxBarItem::SetParentComponent(TComponent* Value) {
  if (ComponentState().Contains(csLoading)) return;
  if (auto* manager = dynamic_cast<TdxBarManager*>(Value)) SetBarManager(manager);
}

// ---- TdxBarItemActionLink ---------------------------------------------------------------------------

void TdxBarItemActionLink::AssignClient(TObject* AClient) { FClient = dynamic_cast<TdxBarItem*>(AClient); }

namespace {

TCustomAction* CustomAction(TBasicAction* A) { return dynamic_cast<TCustomAction*>(A); }

}  // namespace

bool TdxBarItemActionLink::IsCaptionLinked() const {
  return TActionLink::IsCaptionLinked() && FClient && FClient->Caption() == CustomAction(FAction)->Caption();
}

bool TdxBarItemActionLink::IsCheckedLinked() const {
  auto* button = dynamic_cast<TdxBarButton*>(FClient);
  return TActionLink::IsCheckedLinked() && button && button->Down() == CustomAction(FAction)->Checked();
}

bool TdxBarItemActionLink::IsEnabledLinked() const {
  return TActionLink::IsEnabledLinked() && FClient && FClient->GetEnabled() == CustomAction(FAction)->Enabled();
}

bool TdxBarItemActionLink::IsHelpContextLinked() const {
  return TActionLink::IsHelpContextLinked() && FClient &&
         FClient->HelpContext() == CustomAction(FAction)->HelpContext();
}

bool TdxBarItemActionLink::IsHintLinked() const {
  return TActionLink::IsHintLinked() && FClient &&
         (FClient->Hint() == CustomAction(FAction)->Hint() || FClient->IsHintFromCaption());
}

bool TdxBarItemActionLink::IsImageIndexLinked() const {
  return TActionLink::IsImageIndexLinked() && FClient &&
         FClient->GetActionImageIndex() == CustomAction(FAction)->ImageIndex();
}

bool TdxBarItemActionLink::IsShortCutLinked() const {
  return TActionLink::IsShortCutLinked() && FClient && FClient->ShortCut() == CustomAction(FAction)->ShortCut();
}

bool TdxBarItemActionLink::IsVisibleLinked() const {
  if (!TActionLink::IsVisibleLinked() || !FClient) return false;
  const TdxBarItemVisible visible =
      FClient->ComponentState().Contains(csLoading) ? FClient->LoadedVisible() : FClient->Visible();
  return visible == VisibleFromBoolean(CustomAction(FAction)->Visible());
}

bool TdxBarItemActionLink::IsOnExecuteLinked() const {
  return TActionLink::IsOnExecuteLinked() && FClient && FAction && FClient->OnClick == FAction->OnExecute;
}

void TdxBarItemActionLink::SetCaption(const String& Value) {
  if (IsCaptionLinked()) FClient->SetCaption(Value);
}

void TdxBarItemActionLink::SetChecked(bool Value) {
  if (IsCheckedLinked()) static_cast<TdxBarButton*>(FClient)->SetDown(Value);
}

void TdxBarItemActionLink::SetEnabled(bool Value) {
  if (IsEnabledLinked()) FClient->SetEnabled(Value);
}

void TdxBarItemActionLink::SetHelpContext(int Value) {
  if (IsHelpContextLinked()) FClient->SetHelpContext(Value);
}

void TdxBarItemActionLink::SetHint(const String& Value) {
  if (IsHintLinked()) FClient->SetHint(Value);
}

void TdxBarItemActionLink::SetImageIndex(int Value) {
  if (IsImageIndexLinked()) FClient->SetActionImageIndex(Value);
}

void TdxBarItemActionLink::SetShortCut(TShortCut Value) {
  if (IsShortCutLinked()) FClient->SetShortCut(Value);
}

void TdxBarItemActionLink::SetVisible(bool Value) {
  if (IsVisibleLinked()) FClient->SetVisible(VisibleFromBoolean(Value));
}

void TdxBarItemActionLink::SetOnExecute(TNotifyEvent Value) {
  if (IsOnExecuteLinked()) FClient->OnClick = Value;
}

// ---- TdxBarButton -------------------------------------------------------------------------------------

void TdxBarButton::PublishProperties(TPublisher<TdxBarButton>& P) {
  using B = TdxBarButton;
  // The order matters: ButtonStyle is read before GroupIndex, and GroupIndex before Down.
  P.Property("AllowAllUp", &B::AllowAllUp, &B::SetAllowAllUp).Default(false);
  P.Property("ButtonStyle", &B::ButtonStyle, &B::SetButtonStyle).Default(bsDefault);
  P.Property("CloseSubMenuOnClick", &B::CloseSubMenuOnClick, &B::SetCloseSubMenuOnClick).Default(true);
  P.Property("DropDownEnabled", &B::DropDownEnabled, &B::SetDropDownEnabled).Default(true);
  P.Property("GroupIndex", &B::GroupIndex, &B::SetGroupIndex).Default(0);
  P.Property("Down", &B::Down, &B::SetDown).Default(false).Stored(&B::IsDownStored);
  P.Property("DropDownMenu", &B::DropDownMenu, &B::SetDropDownMenu);
  P.Property("Glyph", &B::Glyph, &B::SetGlyph);
  P.Property("ImageIndex", &B::ImageIndex, &B::SetImageIndex).Default(-1).Stored(&B::IsImageIndexStored);
  P.Property("Lowered", &B::Lowered, &B::SetLowered).Default(false);
  P.Property("PaintStyle", &B::PaintStyle, &B::SetPaintStyle).Default(psStandard);
  P.Property("ShortCut", [](const B& b) { return int(b.ShortCut()); },
             [](B& b, int v) { b.SetShortCut(TShortCut(v)); })
      .Default(0)
      .Stored(&B::IsShortCutStored);
  P.Property("UnclickAfterDoing", &B::UnclickAfterDoing, &B::SetUnclickAfterDoing).Default(true);
  P.Field("OnClick", &B::OnClick).Stored(&B::IsOnClickStored);
}

TdxBarButton::TdxBarButton(TComponent* AOwner) : TdxBarItem(AOwner) {}

bool TdxBarButton::IsDownStored() const { return !FActionLink || !FActionLink->IsCheckedLinked(); }

void TdxBarButton::SetAllowAllUp(bool Value) {
  if (FAllowAllUp == Value) return;
  FAllowAllUp = Value;
  if (FGroupIndex == 0 || !FBarManager) return;
  for (int i = 0; i < FBarManager->ItemCount(); ++i)
    if (auto* b = dynamic_cast<TdxBarButton*>(FBarManager->Items(i)); b && b->FGroupIndex == FGroupIndex)
      b->FAllowAllUp = Value;
}

void TdxBarButton::SetButtonStyle(TdxBarButtonStyle Value) {
  if (FButtonStyle == Value) return;
  FButtonStyle = Value;
  InvalidateLinkIndexes();
  SetDown(false);
  if (!ComponentState().Contains(csLoading))
    for (TdxBarItemLink* link : std::vector<TdxBarItemLink*>(FLinks))
      if (auto* control = dynamic_cast<TdxBarButtonControl*>(link->Control())) control->ButtonStyleChanged();
  if (FBarManager) FBarManager->ItemChanged(this);
}

void TdxBarButton::SetDown(bool Value) {
  if (FDown == Value || (Value && FButtonStyle != bsChecked)) return;
  const bool loading = ComponentState().Contains(csLoading);
  TdxBarButton* release = nullptr;
  if (!loading && FButtonStyle == bsChecked && FGroupIndex != 0 && FBarManager) {
    if (Value) {
      for (int i = 0; i < FBarManager->ItemCount() && !release; ++i)
        if (auto* b = dynamic_cast<TdxBarButton*>(FBarManager->Items(i));
            b && b != this && b->FButtonStyle == bsChecked && b->FGroupIndex == FGroupIndex && b->FDown)
          release = b;
    } else if (!FAllowAllUp) {
      bool otherDown = false;
      for (int i = 0; i < FBarManager->ItemCount() && !otherDown; ++i)
        if (auto* b = dynamic_cast<TdxBarButton*>(FBarManager->Items(i));
            b && b != this && b->FButtonStyle == bsChecked && b->FGroupIndex == FGroupIndex && b->FDown)
          otherDown = true;
      if (!otherDown) return;
    }
  }
  FDown = Value;
  if (loading) return;
  TcxObjectLinkScope alive(this);
  DownChanged();
  if (release && alive.Alive()) release->SetDown(false);
}

void TdxBarButton::DropDown(TdxBarItemControl* AControl, int X, int Y, bool AByMouse) {
  TdxBarPopupMenu* menu = FDropDownMenu;
  if (!menu || !AControl || !AControl->Link()) return;
  TCustomdxBarControl* bar = AControl->Bar();
  if (!IsLiveBarControl(bar)) return;
  const TRect r = AControl->Link()->ItemRect();
  const TPoint a = bar->ClientToScreen(TPoint{r.left, r.top}), b = bar->ClientToScreen(TPoint{r.right, r.bottom});
  const TRect exclude{a.x, a.y, b.x, b.y};
  const bool side = bar->IsMenuLike() || bar->IsVertical();
  TcxObjectLinkScope menuAlive(menu), controlAlive(AControl), barAlive(bar);
  menu->SetDropDownLink(AControl->Link());
  menu->SetDropDownMode(true);
  menu->PopupEx(X, Y, &exclude, true, side ? 0 : r.bottom - r.top, side ? r.right - r.left : 0);
  if (!menuAlive.Alive()) return;
  menu->SetDropDownMode(false);
  TdxBarSubMenuControl* window = menu->MenuWindow();
  if (!window) {
    menu->SetDropDownLink(nullptr);
    if (auto* button = dynamic_cast<TdxBarButtonControl*>(AControl); button && controlAlive.Alive()) button->CloseUp();
    return;
  }
  if (!AByMouse)
    if (TdxBarItemLink* first = menu->ItemLinks()->First()) window->SelectItem(first->Control());
  if (barAlive.Alive() && bar->IsMenuLike()) bar->SetChildMenu(window);
}

void TdxBarButton::DownChanged() {
  for (TdxBarItemLink* link : std::vector<TdxBarItemLink*>(FLinks))
    if (auto* control = dynamic_cast<TdxBarButtonControl*>(link->Control())) control->DownChanged();
}

void TdxBarButton::SetDropDownEnabled(bool Value) {
  if (FDropDownEnabled == Value) return;
  FDropDownEnabled = Value;
  if (!ComponentState().Contains(csLoading))
    for (TdxBarItemLink* link : std::vector<TdxBarItemLink*>(FLinks))
      if (link->Control()) link->Control()->Repaint();
}

void TdxBarButton::SetDropDownMenu(TdxBarPopupMenu* Value) {
  if (FDropDownMenu == Value) return;
  if (FDropDownMenu) FDropDownMenu->RemoveFreeNotification(this);
  FDropDownMenu = Value;
  InvalidateLinkIndexes();
  if (Value) Value->FreeNotification(this);
}

void TdxBarButton::SetGroupIndex(int Value) {
  FGroupIndex = FButtonStyle == bsChecked ? Value : 0;
  SetDown(false);
}

void TdxBarButton::SetPaintStyle(TdxBarPaintStyle Value) {
  if (FPaintStyle == Value) return;
  FPaintStyle = Value;
  if (!ComponentState().Contains(csLoading))
    for (TdxBarItemLink* link : std::vector<TdxBarItemLink*>(FLinks))
      if (link->Control() && !link->UserDefine().Contains(udPaintStyle)) link->Control()->PaintStyleChanged();
}

void TdxBarButton::ShortCutClick() {
  TcxObjectLinkScope alive(this);
  if (GetEnabled() && FButtonStyle == bsChecked) SetDown(!FDown);
  if (alive.Alive()) TdxBarItem::ShortCutClick();
}

void TdxBarButton::Notification(TComponent* AComponent, TOperation Operation) {
  TdxBarItem::Notification(AComponent, Operation);
  if (Operation == opRemove && AComponent == FDropDownMenu) FDropDownMenu = nullptr;
}

// ---- Sub-items ---------------------------------------------------------------------------------------

TCustomdxBarSubItem::TCustomdxBarSubItem(TComponent* AOwner)
    : TdxBarItem(AOwner), FItemLinks(std::make_unique<TdxBarItemLinks>(FBarManager, this)) {}

TCustomdxBarSubItem::~TCustomdxBarSubItem() {
  if (FDetachingBar) FDetachingBar->RemoveDetachingSubItem(this);
  // The links go before the item is unbound, so that their owner window closes first.
  while (!FLinks.empty()) delete FLinks.back();
  FItemLinks.reset();
}

void TCustomdxBarSubItem::SetItemLinks(TdxBarItemLinks* Value) { FItemLinks->Assign(Value); }

void TCustomdxBarSubItem::BarManagerChanged() {
  if (FItemLinks) FItemLinks->SetBarManager(FBarManager);
}

void TCustomdxBarSubItem::Loaded() {
  TdxBarItem::Loaded();
  FItemLinks->ApplyLoadedState(true);
}

TdxBarItemLink* TCustomdxBarSubItem::SelectedLink() const {
  for (TdxBarItemLink* link : FLinks)
    if (link->Control() && link->Control()->Active()) return link;
  return TdxBarItem::SelectedLink();
}

bool TCustomdxBarSubItem::FindShortCut(TShortCut AShortCut) { return FItemLinks->FindShortCut(AShortCut); }

void TCustomdxBarSubItem::SetDetachingBar(TdxBar* ABar) {
  if (FDetachingBar == ABar) return;
  if (FDetachingBar) FDetachingBar->RemoveDetachingSubItem(this);
  FDetachingBar = ABar;
  if (ABar) ABar->AddDetachingSubItem(this);
}

void TCustomdxBarSubItem::BarRemoved(TdxBar* ABar) {
  if (FDetachingBar == ABar) FDetachingBar = nullptr;
}

void TCustomdxBarSubItem::DoPopup() {
  if (OnPopup) OnPopup(this);
}

void TCustomdxBarSubItem::DoPaintBar(TCanvas* ACanvas, const TRect& R) {
  if (OnPaintBar) OnPaintBar(this, ACanvas, R);
}

void TdxBarSubItem::PublishProperties(TPublisher<TdxBarSubItem>& P) {
  using S = TdxBarSubItem;
  P.Property("Glyph", &S::Glyph, &S::SetGlyph);
  P.Property("ImageIndex", &S::ImageIndex, &S::SetImageIndex).Default(-1);
  P.Property("ItemLinks", &S::ItemLinks, &S::SetItemLinks);
  P.Property("AllowCustomizing", &S::AllowCustomizing, &S::SetAllowCustomizing).Default(true);
  P.Property("BarSize", &S::BarSize, &S::SetBarSize).Default(0);
  P.Property("Detachable", &S::Detachable, &S::SetDetachable).Default(false);
  P.Property("DetachingBar", &S::DetachingBarIndex, &S::SetDetachingBarIndex).Default(-1);
  P.Field("OnClick", &S::OnClick);
  P.Field("OnDetaching", &S::OnDetaching);
  P.Field("OnPaintBar", &S::OnPaintBar);
  P.Field("OnPopup", &S::OnPopup);
  P.Field("OnCloseUp", &S::OnCloseUp);
}
