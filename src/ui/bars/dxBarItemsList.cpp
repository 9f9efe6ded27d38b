// The container items: a sub-item's tear-off and close-up events, the container that shows the
// links of its own list, and the list item that turns strings into numbered buttons.

#include <algorithm>

#include "platform/vcl/Forms.h"
#include "ui/bars/dxBarBars.h"
#include "ui/bars/dxBarControls.h"
#include "ui/bars/dxBarItemControls.h"
#include "ui/bars/dxBarItemLinks.h"
#include "ui/bars/dxBarItems.h"
#include "ui/bars/dxBarManager.h"
#include "ui/bars/dxBarUnit.h"
#include "ui/foundation/cxClasses.h"

namespace {

bool IsSeparator(const String& S) { return S == "-"; }

// Only links a container produced are taken out again: when the content changed since, the
// links around them stay.
bool IsProducedLinkAt(TdxBarItemLinks* ALinks, int AIndex) {
  return AIndex >= 0 && AIndex < ALinks->Count() && ALinks->Items(AIndex)->SourceLink();
}

// UTF-8 of one code point.
String EncodeCodePoint(char32_t C) {
  String s;
  if (C < 0x80) s += char(C);
  else if (C < 0x800) {
    s += char(0xC0 | (C >> 6));
    s += char(0x80 | (C & 0x3F));
  } else if (C < 0x10000) {
    s += char(0xE0 | (C >> 12));
    s += char(0x80 | ((C >> 6) & 0x3F));
    s += char(0x80 | (C & 0x3F));
  } else {
    s += char(0xF0 | (C >> 18));
    s += char(0x80 | ((C >> 12) & 0x3F));
    s += char(0x80 | ((C >> 6) & 0x3F));
    s += char(0x80 | (C & 0x3F));
  }
  return s;
}

}  // namespace

// ---- Sub-items ---------------------------------------------------------------------------------------

void TCustomdxBarSubItem::DoCloseUp() {
  if (OnCloseUp) OnCloseUp(this);
}

void TCustomdxBarSubItem::DoDetaching() {
  if (OnDetaching) OnDetaching(this);
}

int TCustomdxBarSubItem::DetachingBarIndex() const { return FDetachingBar ? FDetachingBar->Index() : -1; }

void TCustomdxBarSubItem::SetDetachingBarIndex(int Value) {
  TdxBars* bars = FBarManager ? FBarManager->Bars() : nullptr;
  if (!bars || Value < -1 || Value >= bars->Count()) Value = -1;
  SetDetachingBar(Value < 0 ? nullptr : bars->Items(Value));
}

// ---- Containers --------------------------------------------------------------------------------------

TCustomdxBarContainerItem::~TCustomdxBarContainerItem() = default;

void TCustomdxBarContainerItem::AddListedItemLinks(TdxBarItemLinks*, int, TdxBarItemLink*, bool AGetData) {
  if (FNeedsClear) ClearData();
  if (!AGetData || !OnGetData) return;
  FInGetData = true;
  TcxObjectLinkScope alive(this);
  try {
    OnGetData(this);
  } catch (...) {
    if (alive.Alive()) FInGetData = false;
    throw;
  }
  if (alive.Alive()) FInGetData = false;
}

void TCustomdxBarContainerItem::ItemLinksChanged() {
  if (!FInGetData) ContentChanged();
}

void TCustomdxBarContainerItem::ContentChanged() {
  TcxObjectLinkScope alive(this);
  VisibleChanged();
  if (!alive.Alive()) return;
  // The open menus showing produced links: where a link of this item stands replaced, and the
  // menu of its own links.
  std::vector<TCustomdxBarControl*> menus;
  for (int i = 0; i < LinkCount(); ++i)
    if (TdxBarItemLink* link = Links(i); link->ReplacedInMenu() && link->BarControl()) menus.push_back(link->BarControl());
  if (FItemLinks->BarControl()) menus.push_back(FItemLinks->BarControl());
  for (TCustomdxBarControl* control : menus) {
    if (!IsLiveBarControl(control)) continue;
    if (auto* menu = dynamic_cast<TdxBarSubMenuControl*>(control)) menu->ContainersChanged();
    if (!alive.Alive()) return;
  }
}

bool TdxBarContainerItem::HasContent() const { return TCustomdxBarContainerItem::HasContent() || HasVisibleLinks(); }

bool TdxBarContainerItem::HasVisibleLinks() const {
  const int n = FItemLinks->Count();
  if (n == 0) return false;
  bool anyItem = false;
  for (int i = 0; i < n; ++i) {
    TdxBarItem* item = FItemLinks->Items(i)->Item();
    if (!item) continue;
    anyItem = true;
    if (item->IsVisible()) return true;
  }
  return !anyItem;
}

void TdxBarContainerItem::AddListedItemLinks(TdxBarItemLinks* ALinks, int AIndex, TdxBarItemLink* ALink,
                                             bool AGetData) {
  TcxObjectLinkScope alive(this);
  TCustomdxBarContainerItem::AddListedItemLinks(ALinks, AIndex, ALink, AGetData);
  if (!alive.Alive() || ALinks == FItemLinks.get()) return;
  for (int i = 0; i < FItemLinks->Count(); ++i) {
    TdxBarItemLink* own = FItemLinks->Items(i);
    TdxBarItemLink* link = ALinks->Add();
    link->Assign(own);
    link->SetSourceLink(ALink);
    link->SetIndex(AIndex + i);
    if (i == 0 && ReplacesLinkInMenus()) link->SetBeginGroup(true);
    if (ALink) link->CopyUsage(ALink);
  }
}

void TdxBarContainerItem::DeleteListedItemLinks(TdxBarItemLinks* ALinks, int AIndex) {
  if (ALinks == FItemLinks.get()) return;
  for (int i = 0; i < FItemLinks->Count() && IsProducedLinkAt(ALinks, AIndex); ++i) delete ALinks->Items(AIndex);
}

// ---- TdxBarListItem ----------------------------------------------------------------------------------

void TdxBarListItem::PublishProperties(TPublisher<TdxBarListItem>& P) {
  using L = TdxBarListItem;
  P.Property("ItemIndex", &L::ItemIndex, &L::SetItemIndex).Default(-1);
  P.Property("Items", &L::Items, &L::SetItems);
  P.Property("ShowCheck", &L::ShowCheck, &L::SetShowCheck).Default(false);
  P.Property("ShowNumbers", &L::ShowNumbers, &L::SetShowNumbers).Default(true);
  P.Property("DataIndex", &L::DataIndex, &L::SetDataIndex).Stored(false);
}

TdxBarListItem::TdxBarListItem(TComponent* AOwner)
    : TCustomdxBarContainerItem(AOwner), FItems(std::make_unique<TStringList>()) {
  FItems->SetOnChange(TNotifyEvent(this, &TdxBarListItem::ItemsChanged));
}

TdxBarListItem::~TdxBarListItem() {
  FItems->SetOnChange(TNotifyEvent());
  // The generated buttons go with their links.
  while (!FButtons.empty()) {
    TdxBarButton* button = FButtons.back();
    FButtons.pop_back();
    button->RemoveFreeNotification(this);
    delete button;
  }
}

bool TdxBarListItem::HasContent() const { return TCustomdxBarContainerItem::HasContent() || FItems->Count() > 0; }

void TdxBarListItem::SetItems(TStrings* Value) {
  if (Value) FItems->Assign(*Value);
}

void TdxBarListItem::ItemsChanged(TObject*) {
  if (!FInGetData) ContentChanged();
}

int TdxBarListItem::DataIndex() const {
  if (FItemIndex < 0 || FItemIndex >= FItems->Count()) return -1;
  int n = -1;
  for (int i = 0; i <= FItemIndex; ++i)
    if (!IsSeparator(FItems->Get(i))) ++n;
  return n;
}

void TdxBarListItem::SetDataIndex(int Value) {
  if (FItems->Count() == 0) {
    FItemIndex = -1;
    return;
  }
  int n = -1;
  for (int i = 0; i < FItems->Count(); ++i) {
    if (!IsSeparator(FItems->Get(i))) ++n;
    if (n == Value) {
      FItemIndex = i;
      return;
    }
  }
  FItemIndex = FItems->Count();
}

int TdxBarListItem::NonSeparatorCount() const {
  int n = 0;
  for (int i = 0; i < FItems->Count(); ++i)
    if (!IsSeparator(FItems->Get(i))) ++n;
  return n;
}

String TdxBarListItem::EntryCaption(int N, const String& S) {
  String text;
  GetDisplayText(S, text);
  if (!FShowNumbers) return text;
  // 1 to 9, then the letters from A on (past Z the following code points, passing over the
  // surrogate block, which is no character; past the last code point an entry has no number).
  char32_t code = char32_t(N) + 56;
  if (code >= 0xD800) code += 0x800;
  if (N >= 9 && code > 0x10FFFF) return text;
  const String number = N < 9 ? String(1, char('1' + N)) : EncodeCodePoint(code);
  return "&" + number + " " + text;
}

void TdxBarListItem::AddListedItemLinks(TdxBarItemLinks* ALinks, int AIndex, TdxBarItemLink* ALink, bool AGetData) {
  TcxObjectLinkScope alive(this);
  TCustomdxBarContainerItem::AddListedItemLinks(ALinks, AIndex, ALink, AGetData);
  if (!alive.Alive()) return;
  const bool create = FButtons.empty();
  TComponent* owner = FBarManager && FBarManager->OwnerForm() ? static_cast<TComponent*>(FBarManager->OwnerForm())
                                                              : Owner();
  int n = 0;
  bool group = true;
  for (int k = 0; k < FItems->Count(); ++k) {
    const String s = FItems->Get(k);
    if (IsSeparator(s)) {
      group = true;
      continue;
    }
    if (create) {
      auto* button = new TdxBarButton(owner);
      FButtons.push_back(button);
      button->SetAction(Action());
      if (FShowCheck && k == FItemIndex) {
        button->SetButtonStyle(bsChecked);
        button->SetDown(true);
      }
      button->SetCaption(EntryCaption(n, s));
      button->SetTag(k);
      button->OnClick = TNotifyEvent(this, &TdxBarListItem::ButtonClick);
      button->SetEnabled(GetEnabled());
      // The buttons belong to the form, which may free them first.
      button->FreeNotification(this);
    }
    if (size_t(n) >= FButtons.size()) break;
    TdxBarItemLink* link = ALinks->Add();
    link->SetSourceLink(ALink);
    link->SetIndex(AIndex + n);
    link->SetItem(FButtons[size_t(n)]);
    link->SetBeginGroup(group);
    if (ALink) link->CopyUsage(ALink);
    group = false;
    ++n;
  }
}

void TdxBarListItem::DeleteListedItemLinks(TdxBarItemLinks* ALinks, int AIndex) {
  const int n = NonSeparatorCount();
  for (int i = 0; i < n && IsProducedLinkAt(ALinks, AIndex); ++i) delete ALinks->Items(AIndex);
}

void TdxBarListItem::ClearData() {
  // An empty list is clear; otherwise the buttons go once no menu shows them.
  if (!FButtons.empty() && FButtons.front()->LinkCount() == 0) {
    while (!FButtons.empty()) {
      TdxBarButton* button = FButtons.back();
      FButtons.pop_back();
      button->RemoveFreeNotification(this);
      delete button;
    }
  }
  FNeedsClear = false;
}

void TdxBarListItem::ButtonClick(TObject* Sender) {
  auto* button = dynamic_cast<TdxBarButton*>(Sender);
  if (!button) return;
  FItemIndex = int(button->Tag());
  Click();
}

void TdxBarListItem::Notification(TComponent* AComponent, TOperation Operation) {
  TCustomdxBarContainerItem::Notification(AComponent, Operation);
  if (Operation != opRemove) return;
  auto it = std::find(FButtons.begin(), FButtons.end(), AComponent);
  if (it != FButtons.end()) FButtons.erase(it);
}

void TdxBarListItem::Click() {
  if (!SelectedLink()) TdxBarItem::Click();
}
