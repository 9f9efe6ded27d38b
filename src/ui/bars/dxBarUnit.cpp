// The bar unit's process-wide state: start and end, the bound user32 entries, the item-class
// registry, the live bar controls, the temporary items and the drag cursors.

#include "ui/bars/dxBarUnit.h"

#include <algorithm>
#include <memory>
#include <unordered_set>

#include "platform/classes/Classes.h"
#include "platform/vcl/Forms.h"
#include "ui/bars/dxBarCustFormRoutines.h"
#include "ui/bars/dxBarInternal.h"
#include "ui/bars/dxBarItemControls.h"
#include "ui/bars/dxBarItemLinks.h"
#include "ui/bars/dxBarItems.h"
#include "ui/bars/dxBarQuickCustomize.h"
#include "ui/bars/dxBarManager.h"
#include "ui/bars/dxBarRoutines.h"

namespace {

struct TUnitState {
  bool Initialized = false;
  bool Finalizing = false;
  bool User32Available = true;
  bool Win9x = false, Win95 = false, Win98OrNT5 = false;
  TdxBarUser32Entries User32;
  std::vector<std::unique_ptr<TRegItemRecord>> Registry;
  std::vector<TCustomdxBarControl*> BarControls;
  std::unordered_set<const TCustomdxBarControl*> LiveBarControls;
  std::vector<TdxBarItem*> TemporaryItems;
  std::unique_ptr<TdxBarManagerList> Managers;
};

TUnitState& U() {
  static TUnitState state;
  return state;
}

TdxBarUser32Entries BoundEntries() {
  TdxBarUser32Entries e;
  if (!U().User32Available) return e;
  e.TrackMouseEvent = &::TrackMouseEvent;
  e.UpdateLayeredWindow = &::UpdateLayeredWindow;
  e.AnimateWindow = &::AnimateWindow;
  e.SetLayeredWindowAttributes = &::SetLayeredWindowAttributes;
  return e;
}

void DetectBarOSVersion(TUnitState& u) {
  OSVERSIONINFO info;
  u.Win9x = u.Win95 = u.Win98OrNT5 = false;
  if (!GetVersionExA(&info)) return;
  u.Win9x = info.dwPlatformId == VER_PLATFORM_WIN32_WINDOWS;
  u.Win95 = u.Win9x && info.dwMinorVersion == 0;
  u.Win98OrNT5 = (u.Win9x && info.dwMinorVersion > 0) ||
                 (info.dwPlatformId == VER_PLATFORM_WIN32_NT && info.dwMajorVersion == 5);
}

struct TItemClassRow {
  TClass Item;
  TClass Control;
  bool Visible;
};

// The item classes in the order they are registered (the unit's end unregisters them backwards).
std::vector<TItemClassRow> ItemClassRows() {
  return {
      {TdxBarButton::StaticClass(), TdxBarButtonControl::StaticClass(), true},
      {TdxBarEdit::StaticClass(), TdxBarEditControl::StaticClass(), true},
      {TCustomdxBarCombo::StaticClass(), TCustomdxBarComboControl::StaticClass(), true},
      {TdxBarCombo::StaticClass(), TdxBarComboControl::StaticClass(), true},
      {TdxBarSubItem::StaticClass(), TdxBarSubItemControl::StaticClass(), true},
      {TdxBarListItem::StaticClass(), TdxBarContainerItemControl::StaticClass(), true},
      {TdxBarContainerItem::StaticClass(), TdxBarContainerItemControl::StaticClass(), true},
      {TdxBarQuickCustExtButton::StaticClass(), TdxBarQuickCustExtButtonControl::StaticClass(), false},
      {TdxBarQuickCustItem::StaticClass(), TdxBarQuickCustItemControl::StaticClass(), false},
      {TdxBarQuickSubItem::StaticClass(), TdxBarSubItemControl::StaticClass(), false},
      {TSystemMenuSubItem::StaticClass(), TSystemMenuSubItemControl::StaticClass(), false},
  };
}

}  // namespace

void dxBarInitialize() {
  TUnitState& u = U();
  if (u.Initialized || u.Finalizing) return;
  u.Initialized = true;
  DetectBarOSVersion(u);
  u.User32 = BoundEntries();
  u.Managers = std::make_unique<TdxBarManagerList>();
  UpdateScreenColorDepth();
  CreateBarCheckerBrush();
  // Groups are read from form texts beside the items.
  RegisterClass(TdxBarGroup::StaticClass());
  for (const TItemClassRow& row : ItemClassRows()) RegisterBarItemClass(row.Item, row.Control, row.Visible);
  bx_ui_bars::RegisterBarCursorResources();
  bx_ui_bars::RegisterBarBitmapResources();
  static const char* const names[] = {"DXBARDRAGCURSOR", "DXBARDRAGCOPYCURSOR", "DXBARDRAGNODROPCURSOR",
                                      "DXBAREDITSIZINGCURSOR"};
  for (int i = 0; i < 4; ++i) Screen().SetCursors(crdxBarDrag + i, LoadCursor(nullptr, names[i]));
  RegisterCustomizingForm();
}

bool dxBarInitialized() { return U().Initialized; }

void dxBarFinalize() {
  TUnitState& u = U();
  if (!u.Initialized || u.Finalizing) return;
  u.Finalizing = true;
  StopQuickCloseTimer();
  // The managers go first (the last one removes the hooks and the hint window).
  u.Managers.reset();
  std::vector<TItemClassRow> rows = ItemClassRows();
  for (auto it = rows.rbegin(); it != rows.rend(); ++it) UnregisterBarItemClass(it->Item);
  UnRegisterClass(TdxBarGroup::StaticClass());
  u.Registry.clear();
  u.BarControls.clear();
  u.LiveBarControls.clear();
  bx_ui_bars::FreeCheckerBrush();
  bx_ui_bars::ResetMouseTracking();
  bx_ui_bars::ResetHookState();
  bx_ui_bars::FreeReleaseWindow();
  FreeCustomizingFormLeftovers();
  u.TemporaryItems.clear();
  u.Finalizing = false;
  u.Initialized = false;
}

const TdxBarUser32Entries& dxBarUser32() { return U().User32; }

void dxBarSetUser32EntriesAvailable(bool AValue) {
  U().User32Available = AValue;
  U().User32 = BoundEntries();
}

void dxBarReplaceUser32Entries(const TdxBarUser32Entries& AEntries) { U().User32 = AEntries; }

bool IsWin9x() { return U().Win9x; }
bool IsWin95() { return U().Win95; }
bool IsWin98OrNT5() { return U().Win98OrNT5; }

// ---- Item classes --------------------------------------------------------------------------------

void RegisterBarItemClass(TClass AItemClass, TClass AControlClass, bool AVisible) {
  U().Registry.push_back(std::make_unique<TRegItemRecord>(AItemClass, AControlClass, AVisible));
  RegisterClass(AItemClass);
}

void UnregisterBarItemClass(TClass AItemClass) {
  auto& r = U().Registry;
  auto it = std::find_if(r.begin(), r.end(), [&](const auto& row) { return row->ItemClass == AItemClass; });
  if (it == r.end()) return;
  r.erase(it);
  UnRegisterClass(AItemClass);
}

int ItemClassRegistryCount() { return int(U().Registry.size()); }

TRegItemRecord* ItemClassRegistryRow(int Index) {
  auto& r = U().Registry;
  return Index >= 0 && Index < int(r.size()) ? r[size_t(Index)].get() : nullptr;
}

TClass FindItemControlClass(TClass AItemClass) {
  for (const auto& row : U().Registry)
    if (row->ItemClass == AItemClass) return row->ControlClass;
  return nullptr;
}

int VisibleItemClassCount() {
  int n = 0;
  for (const auto& row : U().Registry) n += row->Visible;
  return n;
}

TClass VisibleItemClass(int Index) {
  for (const auto& row : U().Registry)
    if (row->Visible && Index-- == 0) return row->ItemClass;
  return nullptr;
}

// ---- Live bar controls -----------------------------------------------------------------------------

void AddBarControl(TCustomdxBarControl* AControl) {
  TUnitState& u = U();
  if (!AControl || u.LiveBarControls.count(AControl)) return;
  u.BarControls.push_back(AControl);
  u.LiveBarControls.insert(AControl);
}

void RemoveBarControl(TCustomdxBarControl* AControl) {
  TUnitState& u = U();
  if (!u.LiveBarControls.erase(AControl)) return;
  u.BarControls.erase(std::find(u.BarControls.begin(), u.BarControls.end(), AControl));
}

bool IsLiveBarControl(const TCustomdxBarControl* AControl) {
  return AControl && U().LiveBarControls.count(AControl) != 0;
}

const std::vector<TCustomdxBarControl*>& BarControlList() { return U().BarControls; }

// ---- Temporary items ---------------------------------------------------------------------------------

void AddTemporaryItem(TdxBarItem* AItem) {
  auto& t = U().TemporaryItems;
  if (AItem && std::find(t.begin(), t.end(), AItem) == t.end()) t.push_back(AItem);
}

void RemoveTemporaryItem(TdxBarItem* AItem) {
  auto& t = U().TemporaryItems;
  t.erase(std::remove(t.begin(), t.end(), AItem), t.end());
}

const std::vector<TdxBarItem*>& TemporaryItems() { return U().TemporaryItems; }

void DiscardTemporaryItems() {
  auto& t = U().TemporaryItems;
  for (int i = int(t.size()) - 1; i >= 0; --i) {
    if (i >= int(t.size())) continue;
    TdxBarItem* item = t[size_t(i)];
    if (!item->HasControls()) delete item;  // the item leaves the list itself
  }
}

// ---- Managers ----------------------------------------------------------------------------------------

TdxBarManagerList* BarManagerList() { return U().Managers.get(); }
