#include "platform/vcl/Menus.h"

#include <algorithm>
#include <cctype>

#include "platform/vcl/ActnList.h"
#include "platform/vcl/Graphics.h"
#include "platform/vcl/ImgList.h"
#include "platform/win/Windows.h"

// ---- Short-cuts ------------------------------------------------------------------------------

namespace {

struct TKeyName {
  uint16_t Key;
  const char* Name;
};

const TKeyName KeyNames[] = {
    {VK_BACK, "BkSp"},     {VK_TAB, "Tab"},      {VK_ESCAPE, "Esc"},     {VK_RETURN, "Enter"},
    {VK_SPACE, "Space"},   {VK_PRIOR, "PgUp"},   {VK_NEXT, "PgDn"},      {VK_END, "End"},
    {VK_HOME, "Home"},     {VK_LEFT, "Left"},    {VK_UP, "Up"},          {VK_RIGHT, "Right"},
    {VK_DOWN, "Down"},     {VK_INSERT, "Ins"},   {VK_DELETE, "Del"},     {VK_MULTIPLY, "Num *"},
    {VK_ADD, "Num +"},     {VK_SUBTRACT, "Num -"}, {VK_DECIMAL, "Num ."}, {VK_DIVIDE, "Num /"},
    {VK_OEM_PLUS, "="},    {VK_OEM_COMMA, ","},  {VK_OEM_MINUS, "-"},    {VK_OEM_PERIOD, "."},
    {VK_OEM_2, "/"},       {VK_OEM_1, ";"},      {VK_OEM_3, "`"},        {VK_OEM_4, "["},
    {VK_OEM_5, "\\"},      {VK_OEM_6, "]"},      {VK_OEM_7, "'"},
};

String KeyName(uint16_t key) {
  if ((key >= '0' && key <= '9') || (key >= 'A' && key <= 'Z')) return String(1, char(key));
  if (key >= VK_F1 && key <= VK_F12) return "F" + std::to_string(key - VK_F1 + 1);
  if (key >= VK_NUMPAD0 && key <= VK_NUMPAD9) return "Num " + std::to_string(key - VK_NUMPAD0);
  for (const TKeyName& k : KeyNames)
    if (k.Key == key) return k.Name;
  return "";
}

String Upper(String s) {
  for (char& c : s) c = char(std::toupper(static_cast<unsigned char>(c)));
  return s;
}

// Removes a modifier prefix ("Ctrl+") from the front of s, case-insensitively.
bool TakePrefix(String& s, const char* prefix) {
  String p = Upper(prefix);
  if (s.size() > p.size() && Upper(s.substr(0, p.size())) == p) {
    s.erase(0, p.size());
    return true;
  }
  return false;
}

}  // namespace

TShortCut ShortCut(uint16_t Key, TShiftState Shift) {
  if (Key & 0xFF00) return 0;
  TShortCut result = TShortCut(Key & 0xFF);
  if (Shift.Contains(ssShift)) result |= scShift;
  if (Shift.Contains(ssCtrl)) result |= scCtrl;
  if (Shift.Contains(ssAlt)) result |= scAlt;
  return result;
}

void ShortCutToKey(TShortCut ShortCut, uint16_t& Key, TShiftState& Shift) {
  Key = ShortCut & 0xFF;
  Shift = TShiftState{};
  if (ShortCut & scShift) Shift.Include(ssShift);
  if (ShortCut & scCtrl) Shift.Include(ssCtrl);
  if (ShortCut & scAlt) Shift.Include(ssAlt);
}

String ShortCutToText(TShortCut ShortCut) {
  String name = KeyName(ShortCut & 0xFF);
  if (name.empty()) return "";
  String result;
  if (ShortCut & scShift) result += "Shift+";
  if (ShortCut & scCtrl) result += "Ctrl+";
  if (ShortCut & scAlt) result += "Alt+";
  return result + name;
}

TShortCut TextToShortCut(const String& Text) {
  String s = Text;
  TShortCut shift = 0;
  for (bool found = true; found;) {
    found = false;
    if (TakePrefix(s, "Shift+")) { shift |= scShift; found = true; }
    if (TakePrefix(s, "Ctrl+")) { shift |= scCtrl; found = true; }
    if (TakePrefix(s, "Alt+")) { shift |= scAlt; found = true; }
  }
  if (s.empty()) return 0;
  String up = Upper(s);
  for (uint16_t key = 1; key < 256; ++key) {
    String name = KeyName(key);
    if (!name.empty() && Upper(name) == up) return TShortCut(key | shift);
  }
  return 0;
}

TShortCut ShortCutFromMessage(uint16_t Key) {
  TShiftState shift;
  if (GetKeyState(VK_SHIFT) < 0) shift.Include(ssShift);
  if (GetKeyState(VK_CONTROL) < 0) shift.Include(ssCtrl);
  if (GetKeyState(VK_MENU) < 0) shift.Include(ssAlt);
  return ShortCut(Key, shift);
}

String GetHotkey(const String& Text) {
  for (size_t i = 0; i + 1 < Text.size(); ++i) {
    if (Text[i] != '&') continue;
    if (Text[i + 1] == '&') { ++i; continue; }
    // The whole code point after the mark.
    size_t n = 1;
    unsigned char c = static_cast<unsigned char>(Text[i + 1]);
    if (c >= 0xF0) n = 4;
    else if (c >= 0xE0) n = 3;
    else if (c >= 0xC0) n = 2;
    return Text.substr(i + 1, n);
  }
  return "";
}

String StripHotkey(const String& Text) {
  String result;
  for (size_t i = 0; i < Text.size(); ++i) {
    if (Text[i] == '&') {
      if (i + 1 < Text.size() && Text[i + 1] == '&') { result += '&'; ++i; }
      continue;
    }
    result += Text[i];
  }
  return result;
}

bool IsAccel(uint16_t VK, const String& Str) {
  String hot = GetHotkey(Str);
  if (hot.size() != 1) return false;
  return std::toupper(static_cast<unsigned char>(hot[0])) == std::toupper(VK & 0xFF);
}

// ---- The link of a menu item to its action -----------------------------------------------------

class TMenuActionLink : public TActionLink {
  BX_CLASS(TMenuActionLink, TActionLink)
public:
  explicit TMenuActionLink(TMenuItem* AClient) : TActionLink(AClient), FClient(AClient) {}
  void SetCaption(const String& V) override { FClient->SetCaption(V); }
  void SetChecked(bool V) override { FClient->SetChecked(V); }
  void SetEnabled(bool V) override { FClient->SetEnabled(V); }
  void SetHint(const String& V) override { FClient->SetHint(V); }
  void SetImageIndex(int V) override { FClient->SetImageIndex(V); }
  void SetShortCut(TShortCut V) override { FClient->SetShortCut(V); }
  void SetVisible(bool V) override { FClient->SetVisible(V); }
  void SetAutoCheck(bool V) override { FClient->SetAutoCheck(V); }
  void SetGroupIndex(int V) override { FClient->SetGroupIndex(Byte(V)); }
  void CopyAll(TCustomAction* a) {
    FClient->SetCaption(a->Caption());
    FClient->SetChecked(a->Checked());
    FClient->SetEnabled(a->Enabled());
    FClient->SetHint(a->Hint());
    FClient->SetImageIndex(a->ImageIndex());
    FClient->SetShortCut(a->ShortCut());
    FClient->SetVisible(a->Visible());
    FClient->SetAutoCheck(a->AutoCheck());
  }

private:
  TMenuItem* FClient;
};

// ---- TMenuItem --------------------------------------------------------------------------------

void TMenuItem::PublishProperties(TPublisher<TMenuItem>& P) {
  P.Property("Caption", &TMenuItem::Caption, &TMenuItem::SetCaption);
  P.Property("Checked", &TMenuItem::Checked, &TMenuItem::SetChecked).Default(false);
  P.Property("Enabled", &TMenuItem::Enabled, &TMenuItem::SetEnabled).Default(true);
  P.Property("Visible", &TMenuItem::Visible, &TMenuItem::SetVisible).Default(true);
  P.Property("RadioItem", &TMenuItem::RadioItem, &TMenuItem::SetRadioItem).Default(false);
  P.Property("GroupIndex", [](const TMenuItem& m) { return int(m.GroupIndex()); },
             [](TMenuItem& m, int v) { m.SetGroupIndex(Byte(v)); })
      .Default(0);
  P.Property("AutoCheck", &TMenuItem::AutoCheck, &TMenuItem::SetAutoCheck).Default(false);
  P.Property("Default", &TMenuItem::Default, &TMenuItem::SetDefault).Default(false);
  P.Property("ShortCut", [](const TMenuItem& m) { return int(m.ShortCut()); },
             [](TMenuItem& m, int v) { m.SetShortCut(TShortCut(v)); })
      .Default(0);
  P.Property("ImageIndex", &TMenuItem::ImageIndex, &TMenuItem::SetImageIndex).Default(-1);
  P.Property("Hint", &TMenuItem::Hint, &TMenuItem::SetHint);
  P.Property("OnClick", [](const TMenuItem& m) { return m.OnClick; }, [](TMenuItem& m, TNotifyEvent v) { m.OnClick = v; });
}

TMenuItem::TMenuItem(TComponent* AOwner) : TComponent(AOwner) {}

TBitmap* TMenuItem::Bitmap() {
  if (!FBitmap) FBitmap = std::make_unique<TBitmap>();
  return FBitmap.get();
}

void TMenuItem::SetBitmap(TBitmap* Value) {
  if (!Value) {
    FBitmap.reset();
    return;
  }
  Bitmap()->Assign(Value);
}

bool TMenuItem::HasBitmap() const { return FBitmap && !FBitmap->Empty(); }

TMenuItem::~TMenuItem() {
  BeforeDestruction();
  FActionLink.reset();
  while (!FItems.empty()) delete FItems.back();
  if (FParent) FParent->Remove(this);
}

void TMenuItem::SetCaption(const String& Value) { FCaption = Value; }

void TMenuItem::TurnSiblingsOff() {
  if (!FParent) return;
  for (TMenuItem* item : FParent->FItems)
    if (item != this && item->FRadioItem && item->FGroupIndex == FGroupIndex) item->FChecked = false;
}

void TMenuItem::SetChecked(bool Value) {
  FChecked = Value;
  if (Value && FRadioItem) TurnSiblingsOff();
}

void TMenuItem::SetEnabled(bool Value) { FEnabled = Value; }
void TMenuItem::SetVisible(bool Value) { FVisible = Value; }

void TMenuItem::SetRadioItem(bool Value) {
  FRadioItem = Value;
  if (FRadioItem && FChecked) TurnSiblingsOff();
}

void TMenuItem::SetGroupIndex(Byte Value) {
  FGroupIndex = Value;
  if (FRadioItem && FChecked) TurnSiblingsOff();
}

TBasicAction* TMenuItem::Action() const { return FActionLink ? FActionLink->Action() : nullptr; }

void TMenuItem::SetAction(TBasicAction* Value) {
  if (!Value) {
    FActionLink.reset();
    return;
  }
  if (!FActionLink) FActionLink = std::make_unique<TMenuActionLink>(this);
  FActionLink->SetAction(Value);
  if (auto* a = dynamic_cast<TCustomAction*>(Value)) FActionLink->CopyAll(a);
}

TMenuItem* TMenuItem::Items(int Index) const {
  if (Index < 0 || Index >= int(FItems.size()))
    throw EListError("List index out of bounds (" + std::to_string(Index) + ")");
  return FItems[size_t(Index)];
}

int TMenuItem::MenuIndex() const { return FParent ? FParent->IndexOf(const_cast<TMenuItem*>(this)) : -1; }

void TMenuItem::SetMenuIndex(int Value) {
  if (!FParent) return;
  TMenuItem* parent = FParent;
  int count = parent->Count();
  Value = std::clamp(Value, 0, count - 1);
  parent->Remove(this);
  parent->Insert(Value, this);
}

void TMenuItem::Add(TMenuItem* Item) { Insert(Count(), Item); }

void TMenuItem::Insert(int Index, TMenuItem* Item) {
  if (!Item) return;
  if (Item->FParent) throw EInvalidOperation("Menu inserted twice");
  for (TMenuItem* p = this; p; p = p->FParent)
    if (p == Item) throw EInvalidOperation("Menu inserted twice");
  Index = std::clamp(Index, 0, Count());
  FItems.insert(FItems.begin() + Index, Item);
  Item->FParent = this;
}

void TMenuItem::Remove(TMenuItem* Item) {
  auto it = std::find(FItems.begin(), FItems.end(), Item);
  if (it == FItems.end()) return;
  FItems.erase(it);
  Item->FParent = nullptr;
}

void TMenuItem::Delete(int Index) { Remove(Items(Index)); }

void TMenuItem::Clear() {
  while (!FItems.empty()) delete FItems.back();
}

int TMenuItem::IndexOf(TMenuItem* Item) const {
  auto it = std::find(FItems.begin(), FItems.end(), Item);
  return it == FItems.end() ? -1 : int(it - FItems.begin());
}

TMenuItem* TMenuItem::Find(const String& ACaption) const {
  String want = Upper(StripHotkey(ACaption));
  for (TMenuItem* item : FItems)
    if (Upper(StripHotkey(item->FCaption)) == want) return item;
  return nullptr;
}

TMenuItem* TMenuItem::FindShortCut(TShortCut Value) {
  if (Value == 0) return nullptr;
  for (TMenuItem* item : FItems) {
    if (item->FShortCut == Value) return item;
    if (TMenuItem* sub = item->FindShortCut(Value)) return sub;
  }
  return nullptr;
}

TMenu* TMenuItem::GetParentMenu() const {
  const TMenuItem* item = this;
  while (item->FParent) item = item->FParent;
  return item->FMenu;
}

void TMenuItem::InitiateAction() {
  if (FActionLink) FActionLink->Update();
}

void TMenuItem::Click() {
  if (!FEnabled) return;
  TBasicAction* action = Action();
  auto* custom = dynamic_cast<TCustomAction*>(action);
  if (FAutoCheck && !(custom && custom->AutoCheck())) SetChecked(!FChecked);
  if (OnClick && (!action || OnClick != action->OnExecute)) OnClick(this);
  else if (FActionLink && action) FActionLink->Execute(this);
}

bool TMenuItem::HasParent() const { return true; }

TComponent* TMenuItem::GetParentComponent() const {
  if (FParent && FParent->FMenu) return FParent->FMenu;
  return FParent;
}

void TMenuItem::SetParentComponent(TComponent* Value) {
  if (FParent) FParent->Remove(this);
  if (auto* menu = dynamic_cast<TMenu*>(Value)) menu->Items()->Add(this);
  else if (auto* item = dynamic_cast<TMenuItem*>(Value)) item->Add(this);
}

void TMenuItem::GetChildren(const TGetChildProc& Proc, TComponent*) {
  for (TMenuItem* item : FItems) Proc(item);
}

// ---- TMenu ----------------------------------------------------------------------------------

TMenu::TMenu(TComponent* AOwner) : TComponent(AOwner), FItems(new TMenuItem(nullptr)) {
  FItems->FMenu = this;
}

TMenu::~TMenu() {
  BeforeDestruction();
  SetImages(nullptr);
  delete FItems;
}

TMenuItem* TMenu::FindItem(TShortCut ShortCut) { return FItems->FindShortCut(ShortCut); }

bool TMenu::IsShortCut(uint16_t Key, TShiftState Shift) {
  TShortCut sc = ShortCut(Key, Shift);
  TMenuItem* item = FindItem(sc);
  if (!item) return false;
  // Every menu up the path must be enabled and visible.
  for (TMenuItem* p = item; p && p != FItems; p = p->Parent()) {
    p->InitiateAction();
    if (!p->Enabled() || !p->Visible()) return false;
  }
  item->Click();
  return true;
}

void TMenu::GetChildren(const TGetChildProc& Proc, TComponent* Root) { FItems->GetChildren(Proc, Root); }

void TMenu::SetImages(TCustomImageList* Value) {
  if (Value == FImages) return;
  if (FImages) static_cast<TComponent*>(FImages)->RemoveFreeNotification(this);
  FImages = Value;
  if (FImages) static_cast<TComponent*>(FImages)->FreeNotification(this);
}

void TMenu::Notification(TComponent* AComponent, TOperation Operation) {
  TComponent::Notification(AComponent, Operation);
  if (Operation == opRemove && AComponent == static_cast<TComponent*>(FImages)) FImages = nullptr;
}
