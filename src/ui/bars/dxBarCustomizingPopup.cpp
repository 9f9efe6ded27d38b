// The customizing popup of a link: its entries, what they do, and the process-wide popup with
// the link and link list it was opened for.

#include "ui/bars/dxBarCustomizingPopup.h"

#include <string>
#include <vector>

#include "platform/vcl/Dialogs.h"
#include "platform/vcl/Forms.h"
#include "ui/bars/dxBarBars.h"
#include "ui/bars/dxBarItemControls.h"
#include "ui/bars/dxBarItemLinks.h"
#include "ui/bars/dxBarItems.h"
#include "ui/bars/dxBarManager.h"
#include "ui/bars/dxBarNameDialogs.h"
#include "ui/bars/dxBarUnit.h"
#include "ui/foundation/cxClasses.h"

namespace {

// Entry numbers (the items' tags). At run time 0 to 7 show; design time adds the rest.
enum : int {
  kEntryAddSubItem = -4,
  kEntryAddButton = -3,
  kEntryAddItem = -2,
  kEntryDeleteBar = -1,
  kEntryReset = 0,
  kEntryDelete = 1,
  kEntryName = 2,
  kEntryDefaultStyle = 3,
  kEntryTextOnlyAlways = 4,
  kEntryTextOnlyInMenus = 5,
  kEntryImageAndText = 6,
  kEntryBeginGroup = 7,
  kEntryVisible = 8,
  kEntryMostRecentlyUsed = 9,
};
constexpr int kPaintStyleGroup = -1000;
// The tags of "Add Item"'s entries: -100 less the class's place among the offered classes.
constexpr int kAddItemClassTagBase = -100;

// The popup shown now, and what it was opened for (each turns null when it goes).
TcxObjectLink* GPopup = nullptr;
TcxObjectLink* GPopupLink = nullptr;
TcxObjectLink* GPopupLinks = nullptr;

void SetWeak(TcxObjectLink*& ALink, TObject* AObject) {
  ReleaseObjectLink(ALink);
  if (AObject) ALink = CreateObjectLink(AObject);
}

TdxBarPaintStyle EntryPaintStyle(int AEntry) {
  switch (AEntry) {
    case kEntryTextOnlyAlways: return psCaption;
    case kEntryTextOnlyInMenus: return psCaptionInMenu;
    case kEntryImageAndText: return psCaptionGlyph;
    default: return psStandard;
  }
}

int PaintStyleEntry(TdxBarPaintStyle AStyle) {
  switch (AStyle) {
    case psCaption: return kEntryTextOnlyAlways;
    case psCaptionInMenu: return kEntryTextOnlyInMenus;
    case psCaptionGlyph: return kEntryImageAndText;
    default: return kEntryDefaultStyle;
  }
}

// The item classes offered by "Add Item", in registration order.
std::vector<TClass> OfferedItemClasses() {
  std::vector<TClass> classes;
  for (int i = 0; i < VisibleItemClassCount(); ++i)
    if (TClass c = VisibleItemClass(i)) classes.push_back(c);
  return classes;
}

// A new item of the class for the popup's list, behind the popup's link when it has one.
void AddNewItem(TClass AClass) {
  TdxBarItemLinks* links = CustomizingPopupLinks();
  TdxBarManager* manager = links ? links->BarManager() : nullptr;
  if (!manager || !AClass) return;
  TObject* created = AClass->CreateInstance(manager->OwnerForm());
  auto* item = dynamic_cast<TdxBarItem*>(created);
  if (!item) {
    delete created;
    return;
  }
  TcxObjectLinkScope itemAlive(item);
  try {
    const int category = manager->Categories()->IndexOf("Default");
    item->SetCategory(category >= 0 ? category : 0);
    item->SetName(dxBarNewItemName(manager, AClass->Name, manager->OwnerForm()));
    item->SetCaption("New Item");
    TdxBarItemLink* anchor = CustomizingPopupLink();
    links->BeginUpdate();
    try {
      TdxBarItemLink* link = links->AddItem(item);
      if (anchor && anchor->Links() == links) link->SetIndex(anchor->Index() + 1);
    } catch (...) {
      links->EndUpdate();
      throw;
    }
    links->EndUpdate();
  } catch (...) {
    if (itemAlive.Alive()) delete item;
    throw;
  }
  manager->DesignerModified();
  if (TCustomdxBarControl* bar = links->BarControl(); bar && IsLiveBarControl(bar)) {
    TcxObjectLinkScope barAlive(bar);
    bar->Rebuild();
    if (!barAlive.Alive() || !itemAlive.Alive()) return;
    for (int i = 0; i < links->Count(); ++i)
      if (TdxBarItemLink* l = links->Items(i); l->Item() == item && l->Control() && bar->ContainsControl(l->Control())) {
        bar->SelectItem(l->Control());
        break;
      }
  }
}

void CustomizingPopupItemClick(TObject* Sender) {
  auto* entry = dynamic_cast<TdxBarItem*>(Sender);
  if (!entry) return;
  const int tag = int(entry->Tag());
  if (tag <= kAddItemClassTagBase) {
    const std::vector<TClass> classes = OfferedItemClasses();
    const size_t at = size_t(kAddItemClassTagBase - tag);
    if (at < classes.size()) AddNewItem(classes[at]);
    return;
  }
  switch (tag) {
    case kEntryAddSubItem:
      AddNewItem(TdxBarSubItem::StaticClass());
      return;
    case kEntryAddButton:
      AddNewItem(TdxBarButton::StaticClass());
      return;
    case kEntryDeleteBar: {
      TdxBarItemLinks* links = CustomizingPopupLinks();
      auto* bar = links ? dynamic_cast<TdxBar*>(links->Owner()) : nullptr;
      if (!bar) return;
      ReleaseObjectLink(GPopupLink);
      ReleaseObjectLink(GPopupLinks);
      delete bar;
      return;
    }
    default:
      break;
  }
  // The rest acts on the link, which may have gone since the popup opened.
  TdxBarItemLink* link = CustomizingPopupLink();
  if (!link) return;
  TdxBarManager* manager = link->BarManager();
  switch (tag) {
    case kEntryReset:
      link->SetUserDefine(TdxBarUserDefines{});
      break;
    case kEntryDelete:
      delete link;
      break;
    case kEntryDefaultStyle:
    case kEntryTextOnlyAlways:
    case kEntryTextOnlyInMenus:
    case kEntryImageAndText:
      link->SetUserPaintStyle(EntryPaintStyle(tag));
      break;
    case kEntryBeginGroup:
      link->SetBeginGroup(!link->BeginGroup());
      break;
    case kEntryVisible:
      link->SetVisible(!link->Visible());
      break;
    case kEntryMostRecentlyUsed:
      link->SetMostRecentlyUsed(!link->MostRecentlyUsed());
      break;
    default:
      return;
  }
  if (manager) manager->DesignerModified();
}

// The name entry confirmed: a caption for the link (the item's at design time); an empty one is
// refused with a message and changes nothing.
void CustomizingPopupNameAccepted(TObject* Sender) {
  auto* edit = dynamic_cast<TdxBarEdit*>(Sender);
  if (!edit) return;
  const String text = edit->Text();
  TdxBarItemLink* link = CustomizingPopupLink();
  if (text.empty()) {
    if (TdxBarCustomizingPopup* popup = CurrentCustomizingPopup()) popup->CloseMenu();
    MessageBox(0, kCustomizingBlankName, Application().Title(), MB_OK | MB_ICONERROR);
    return;
  }
  if (!link) return;
  TdxBarManager* manager = link->BarManager();
  if (manager && manager->IsDesigning() && link->Item()) {
    link->Item()->SetCaption(text);
    manager->DesignerModified();
  } else {
    link->SetUserCaption(text);
  }
}

TdxBarButton* AddEntryButton(TdxBarManager* AManager, TdxBarItemLinks* ALinks, int AEntry, const char* ACaption,
                             bool ABeginGroup) {
  auto* button = new TdxBarButton(AManager->OwnerForm());
  AddTemporaryItem(button);
  button->SetCaption(TranslateResourceText(ACaption));
  button->SetTag(NativeInt(AEntry));
  button->OnClick = TNotifyEvent(&CustomizingPopupItemClick);
  ALinks->AddItem(button)->SetBeginGroup(ABeginGroup);
  return button;
}

}  // namespace

TdxBarCustomizingPopup* CurrentCustomizingPopup() {
  return GPopup && GPopup->Target ? static_cast<TdxBarCustomizingPopup*>(GPopup->Target) : nullptr;
}

TdxBarItemLink* CustomizingPopupLink() {
  return GPopupLink && GPopupLink->Target ? static_cast<TdxBarItemLink*>(GPopupLink->Target) : nullptr;
}

TdxBarItemLinks* CustomizingPopupLinks() {
  return GPopupLinks && GPopupLinks->Target ? static_cast<TdxBarItemLinks*>(GPopupLinks->Target) : nullptr;
}

TdxBarCustomizingPopup::TdxBarCustomizingPopup(TdxBarManager* ABarManager, TdxBarItemLink* ALink,
                                               TdxBarItemLinks* ALinks)
    : TdxBarSubMenuControl(ABarManager), FLinks(std::make_unique<TdxBarItemLinks>(ABarManager, this)) {
  FLinks->SetUseRecentItems(false);
  DiscardTemporaryItems();
  SetWeak(GPopup, this);
  SetWeak(GPopupLinks, ALinks);
  SetWeak(GPopupLink, ALink);
  const bool designing = ABarManager->IsDesigning();
  FEntryOffset = designing ? 3 : 0;
  TdxBarItemLinks* links = FLinks.get();
  if (designing) {
    AddEntryButton(ABarManager, links, kEntryAddSubItem, "Add &SubItem", false);
    AddEntryButton(ABarManager, links, kEntryAddButton, "Add &Button", false);
    auto* addItem = new TdxBarSubItem(ABarManager->OwnerForm());
    AddTemporaryItem(addItem);
    addItem->SetCaption(TranslateResourceText("Add &Item"));
    addItem->SetTag(NativeInt(kEntryAddItem));
    const std::vector<TClass> classes = OfferedItemClasses();
    for (size_t i = 0; i < classes.size(); ++i)
      AddEntryButton(ABarManager, addItem->ItemLinks(), kAddItemClassTagBase - int(i), classes[i]->Name, false);
    links->AddItem(addItem);
    if (!ALink && ALinks && ALinks->IsToolbar()) AddEntryButton(ABarManager, links, kEntryDeleteBar, "Delete Bar", true);
  }
  if (!designing || ALink) {
    AddEntryButton(ABarManager, links, kEntryReset, "&Reset", true);
    AddEntryButton(ABarManager, links, kEntryDelete, "&Delete", false);
    auto* name = new TdxBarEdit(ABarManager->OwnerForm());
    AddTemporaryItem(name);
    name->SetCaption(TranslateResourceText(designing ? "&Caption:" : "&Name:"));
    name->SetShowCaption(true);
    name->SetTag(NativeInt(kEntryName));
    links->AddItem(name)->SetBeginGroup(true);
    const struct {
      int Entry;
      const char* Caption;
    } styles[] = {{kEntryDefaultStyle, "Defa&ult style"},
                  {kEntryTextOnlyAlways, "&Text Only (Always)"},
                  {kEntryTextOnlyInMenus, "Text &Only (in Menus)"},
                  {kEntryImageAndText, "Image &and Text"}};
    auto* ownStyle = ALink ? dynamic_cast<TdxBarButton*>(ALink->Item()) : nullptr;
    const bool styled = ownStyle && ownStyle->AllowsOwnPaintStyle();
    const int downStyle = styled ? PaintStyleEntry(ALink->PaintStyle()) : kEntryDefaultStyle;
    for (const auto& s : styles) {
      TdxBarButton* b = AddEntryButton(ABarManager, links, s.Entry, s.Caption, s.Entry == kEntryDefaultStyle);
      b->SetButtonStyle(bsChecked);
      b->SetGroupIndex(kPaintStyleGroup);
      b->SetEnabled(styled);
      if (s.Entry == downStyle) b->SetDown(true);
    }
    TdxBarButton* group = AddEntryButton(ABarManager, links, kEntryBeginGroup, "Begin a &Group", true);
    group->SetButtonStyle(bsChecked);
    group->SetEnabled(ALink && ALink->Index() > 0);
    group->SetDown(ALink && ALink->BeginGroup());
    if (designing) {
      TdxBarButton* visible = AddEntryButton(ABarManager, links, kEntryVisible, "&Visible", false);
      visible->SetButtonStyle(bsChecked);
      visible->SetDown(ALink && ALink->Visible());
      if (ABarManager->SupportsRecentItems()) {
        TdxBarButton* recent = AddEntryButton(ABarManager, links, kEntryMostRecentlyUsed, "&Most recently used", false);
        recent->SetButtonStyle(bsChecked);
        recent->SetDown(ALink && ALink->MostRecentlyUsed());
      }
    }
    if (ALink) {
      name->SetText(ALink->Caption());
      name->OnChange = TNotifyEvent(&CustomizingPopupNameAccepted);
    }
  }
}

TdxBarCustomizingPopup::~TdxBarCustomizingPopup() {
  if (CurrentCustomizingPopup() == this) ReleaseObjectLink(GPopup);
  // The base classes must not reach the links this window owns once they are gone.
  if (ItemLinks() == FLinks.get()) {
    FLinks->SetBarControl(nullptr);
    SetItemLinks(nullptr);
  }
}

void TdxBarCustomizingPopup::CloseMenu() {
  TdxBarManager* manager = BarManager();
  TdxBarSubMenuControl::CloseMenu();
  // At design time the link's control stops being its bar's selection as the popup closes
  // (nothing when the link went meanwhile).
  if (!manager || !manager->IsDesigning()) return;
  TdxBarItemLink* link = CustomizingPopupLink();
  TCustomdxBarControl* bar = link ? link->BarControl() : nullptr;
  if (bar && IsLiveBarControl(bar) && link->Control() && bar->SelectedControl() == link->Control())
    bar->SetSelectedControl(nullptr);
}

TdxBarCustomizingPopup* ShowCustomizingPopup(TCustomdxBarControl* ABar, TdxBarItemLink* ALink,
                                             const TPoint& AScreenPoint) {
  TdxBarManager* manager = ABar ? ABar->BarManager() : nullptr;
  if (!manager) return nullptr;
  if (TdxBarCustomizingPopup* old = CurrentCustomizingPopup()) old->CloseMenu();
  auto* popup = new TdxBarCustomizingPopup(manager, ALink, ABar->ItemLinks());
  TcxObjectLinkScope popupAlive(popup);
  TcxObjectLinkScope managerAlive(manager);
  TcxObjectLinkScope barAlive(ABar);
  manager->DoShowCustomizingPopup(popup->OwnLinks());  // the manager's event may free any of them
  if (!managerAlive.Alive() || !popupAlive.Alive()) return nullptr;
  if (!barAlive.Alive() || !IsLiveBarControl(ABar) || ABar->IsDestroying()) {
    // The window the popup was opened for went (its bar was hidden or freed).
    delete popup;
    return nullptr;
  }
  if (popup->OwnLinks()->VisibleItemCount() == 0) {
    delete popup;
    return nullptr;
  }
  popup->OwnLinks()->SetBarControl(popup);
  popup->SetItemLinks(popup->OwnLinks());
  popup->SetPosition(AScreenPoint);
  if (ABar->HandleAllocated()) popup->OwnerWindow = ABar->Handle();
  popup->ShowAnimated();
  return popupAlive.Alive() ? popup : nullptr;
}
