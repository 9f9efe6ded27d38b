// The edit repository and its items, the registry of settings classes, the unit's process-wide
// objects and start-up registrations, and the small routines the editors share.

#include <algorithm>
#include <cstring>

#include "platform/gdi/Regions.h"
#include "platform/gdi/Resources.h"
#include "platform/win/Screen.h"
#include "platform/win/Windows.h"
#include "ui/data/cxFilterConsts.h"
#include "ui/data/cxVariants.h"
#include "ui/editors/cxEdit.h"
#include "ui/editors/cxEditInternal.h"
#include "ui/editors/cxEditRepositoryItems.h"

namespace {

struct TEditUnitState {
  std::unique_ptr<TcxRegisteredClasses> Registry;
  std::unique_ptr<TcxEditDataRegisteredRepositoryItems> DataItems;
  std::unique_ptr<TcxEditRepository> DefaultRepository;
};

TEditUnitState& UnitState() {
  static TEditUnitState S;
  return S;
}

// The mouse-wheel cursor: a ring with a dot, an arrow above and one below (32 x 32, black with
// a white outline), as a packed 32-bit top-down DIB.
std::vector<uint8_t> MouseWheelCursorDib() {
  constexpr int W = 32, H = 32;
  constexpr uint32_t Clear = 0, Black = 0xFF000000u, White = 0xFFFFFFFFu;
  std::vector<uint32_t> Pixels(W * H, Clear);
  auto Put = [&](int X, int Y, uint32_t C) {
    if (X >= 0 && Y >= 0 && X < W && Y < H) Pixels[size_t(Y * W + X)] = C;
  };
  const int CX = 15, CY = 15;
  for (int Y = 0; Y < H; ++Y)
    for (int X = 0; X < W; ++X) {
      const int D = (X - CX) * (X - CX) + (Y - CY) * (Y - CY);
      if ((D <= 25 && D >= 13) || D <= 2) Put(X, Y, Black);
    }
  for (int I = 0; I < 5; ++I)
    for (int X = CX - I; X <= CX + I; ++X) {
      Put(X, CY - 12 + I, Black);
      Put(X, CY + 12 - I, Black);
    }
  // A white ring around every black pixel keeps the cursor visible on dark ground.
  const std::vector<uint32_t> Was = Pixels;
  for (int Y = 0; Y < H; ++Y)
    for (int X = 0; X < W; ++X) {
      if (Was[size_t(Y * W + X)] != Clear) continue;
      for (int DY = -1; DY <= 1; ++DY)
        for (int DX = -1; DX <= 1; ++DX) {
          const int NX = X + DX, NY = Y + DY;
          if (NX >= 0 && NY >= 0 && NX < W && NY < H && Was[size_t(NY * W + NX)] == Black) Put(X, Y, White);
        }
    }
  std::vector<uint8_t> Bytes(40 + Pixels.size() * 4);
  auto Put32 = [&](size_t At, uint32_t V) { std::memcpy(&Bytes[At], &V, 4); };
  auto Put16 = [&](size_t At, uint16_t V) { std::memcpy(&Bytes[At], &V, 2); };
  Put32(0, 40);
  Put32(4, uint32_t(W));
  Put32(8, uint32_t(-H));
  Put16(12, 1);
  Put16(14, 32);
  for (size_t I = 0; I < Pixels.size(); ++I) Put32(40 + I * 4, Pixels[I]);
  return Bytes;
}

}  // namespace

// ---- Start-up registrations and process-wide objects ------------------------------------------------------------

void cxEnsureEditResources() {
  static const bool Registered = [] {
    RegisterResource(TResourceKind::Cursor, TResourceKey::FromName("CXEDIT_MOUSEWHEEL"), MouseWheelCursorDib());
    FilterCaptionTranslator = [](const String& AText) { return TranslateResourceText(AText); };
    return true;
  }();
  (void)Registered;
  GetDefaultEditStyleController();
  // The screen's cursor table starts empty with every screen.
  static HWND Desktop = nullptr;
  if (!ScreenInitialized() || (Desktop == GetDesktopWindow() && Desktop)) return;
  Desktop = GetDesktopWindow();
  Screen().SetCursors(crcxEditMouseWheel, LoadCursor(nullptr, "CXEDIT_MOUSEWHEEL"));
}

TcxRegisteredClasses* GetEditPropertiesRegistry() {
  TEditUnitState& S = UnitState();
  if (!S.Registry) {
    S.Registry = std::make_unique<TcxRegisteredClasses>(false);
    S.Registry->SetSorted(true);
  }
  return S.Registry.get();
}

TcxEditRepository* GetDefaultEditRepository() {
  TEditUnitState& S = UnitState();
  if (!S.DefaultRepository) S.DefaultRepository = std::make_unique<TcxEditRepository>(nullptr);
  return S.DefaultRepository.get();
}

TcxEditDataRegisteredRepositoryItems* EditDataRepositoryItemsRegistry() {
  TEditUnitState& S = UnitState();
  if (!S.DataItems) S.DataItems = std::make_unique<TcxEditDataRegisteredRepositoryItems>();
  return S.DataItems.get();
}

void cxFreeEditDataRepositoryItemsRegistry() { UnitState().DataItems.reset(); }

bool cxEditDataRepositoryItemsRegistryExists() { return UnitState().DataItems != nullptr; }

void cxFinalizeEdit() {
  TEditUnitState& S = UnitState();
  S.DataItems.reset();
  S.Registry.reset();
  S.DefaultRepository.reset();
  bx_ui_editors::FreeDefaultEditStyleController();
}

// ---- TcxEditRepositoryItem ---------------------------------------------------------------------------------------

void TcxEditRepositoryItem::PublishProperties(TPublisher<TcxEditRepositoryItem>& P) {}

TcxEditRepositoryItem::TcxEditRepositoryItem(TComponent* AOwner) : TComponent(AOwner) { RecreateProperties(); }

TcxEditRepositoryItem::~TcxEditRepositoryItem() {
  // Every listener hears of the removal, the last first.
  while (!FListeners.empty()) {
    IcxEditRepositoryItemListener* L = FListeners.back();
    FListeners.pop_back();
    L->ItemRemoved(this);
  }
  SetRepository(nullptr);
  FProperties.reset();
}

void TcxEditRepositoryItem::RecreateProperties() {
  TClass C = GetEditPropertiesClass();
  if (FProperties && FProperties->ClassType() == C) return;
  FProperties.reset(static_cast<TcxCustomEditProperties*>(C->CreateInstance(this)));
  FProperties->OnPropertiesChanged = TcxEditPropertiesChangedEvent(this, &TcxEditRepositoryItem::PropertiesChanged);
}

void TcxEditRepositoryItem::PropertiesChanged(TObject*) {
  const std::vector<IcxEditRepositoryItemListener*> Listeners(FListeners);
  for (auto It = Listeners.rbegin(); It != Listeners.rend(); ++It)
    if (std::find(FListeners.begin(), FListeners.end(), *It) != FListeners.end()) (*It)->ItemPropertiesChanged(this);
}

void TcxEditRepositoryItem::AddListener(IcxEditRepositoryItemListener* AListener) {
  if (std::find(FListeners.begin(), FListeners.end(), AListener) == FListeners.end()) FListeners.push_back(AListener);
}

void TcxEditRepositoryItem::RemoveListener(IcxEditRepositoryItemListener* AListener) {
  FListeners.erase(std::remove(FListeners.begin(), FListeners.end(), AListener), FListeners.end());
}

void TcxEditRepositoryItem::SetRepository(TcxEditRepository* Value) {
  if (FRepository == Value) return;
  if (FRepository) FRepository->RemoveItem(this);
  FRepository = Value;
  if (FRepository) FRepository->AddItem(this);
}

TComponent* TcxEditRepositoryItem::GetParentComponent() const { return FRepository; }

void TcxEditRepositoryItem::SetParentComponent(TComponent* Value) {
  if (ComponentState().Contains(csLoading)) return;
  SetRepository(dynamic_cast<TcxEditRepository*>(Value));
}

void TcxEditRepositoryItem::ReadState(TReader* Reader) {
  TComponent::ReadState(Reader);
  if (auto* R = dynamic_cast<TcxEditRepository*>(Reader->Parent())) SetRepository(R);
}

// ---- TcxEditRepository ----------------------------------------------------------------------------------------------

TcxEditRepository::TcxEditRepository(TComponent* AOwner) : TComponent(AOwner) {}

TcxEditRepository::~TcxEditRepository() { ClearItems(); }

TcxEditRepositoryItem* TcxEditRepository::CreateItemEx(TClass AItemClass, TComponent* AOwner) {
  auto* Item = static_cast<TcxEditRepositoryItem*>(AItemClass->CreateInstance(AOwner));
  Item->SetRepository(this);
  return Item;
}

void TcxEditRepository::ClearItems() {
  while (!FItems.empty()) delete FItems.back();  // each leaves the list as it goes
}

void TcxEditRepository::GetChildren(const TGetChildProc& Proc, TComponent* Root) {
  for (TcxEditRepositoryItem* Item : std::vector<TcxEditRepositoryItem*>(FItems))
    if (Item->Owner() == Root) Proc(Item);
}

void TcxEditRepository::AddItem(TcxEditRepositoryItem* AItem) {
  if (std::find(FItems.begin(), FItems.end(), AItem) == FItems.end()) FItems.push_back(AItem);
}

void TcxEditRepository::RemoveItem(TcxEditRepositoryItem* AItem) {
  FItems.erase(std::remove(FItems.begin(), FItems.end(), AItem), FItems.end());
}

// ---- Shared routines -------------------------------------------------------------------------------------------------

TComponent* GetOwnerComponent(TPersistent* APersistent) {
  for (TPersistent* P = APersistent; P; P = P->GetOwner())
    if (auto* C = dynamic_cast<TComponent*>(P)) return C;
  return nullptr;
}

bool VarEqualsSameType(const Variant& A, const Variant& B) {
  return VarType(A) == VarType(B) && VariantsEqual(A, B);
}

bool IsSpaceChar(char32_t AChar) {
  return AChar == 0 || AChar == 9 || AChar == 10 || AChar == 12 || AChar == 13 || AChar == 32;
}

bool IsRegionEmpty(HRGN ARegion) {
  RECT R{};
  GetRgnBox(ARegion, &R);
  return R.right <= R.left || R.bottom <= R.top;
}

void AddRegionTo(HRGN ARegion, HRGN AOther) { CombineRgn(ARegion, ARegion, AOther, RGN_OR); }

void SendKeyDownTo(TWinControl* AEdit, uint16_t AKey) { SendMessage(AEdit->Handle(), WM_KEYDOWN, AKey, 0); }

void SendCharTo(TWinControl* AEdit, char32_t AChar) { SendMessage(AEdit->Handle(), WM_CHAR, WPARAM(AChar), 0); }

TShiftState MouseButtonToShiftFlag(TMouseButton AButton) {
  switch (AButton) {
    case mbLeft: return TShiftState{ssLeft};
    case mbRight: return TShiftState{ssRight};
    default: return TShiftState{ssMiddle};
  }
}

TShiftState ButtonCodeToShiftFlag(int ACode) {
  switch (ACode) {
    case 1: return TShiftState{ssLeft};
    case 2: return TShiftState{ssRight};
    case 3: return TShiftState{ssMiddle};
    default: return TShiftState{};
  }
}

WPARAM ShiftStateToMouseKeyFlags(TShiftState AShift) {
  WPARAM Flags = 0;
  if (AShift.Contains(ssShift)) Flags |= MK_SHIFT;
  if (AShift.Contains(ssCtrl)) Flags |= MK_CONTROL;
  if (AShift.Contains(ssLeft)) Flags |= MK_LBUTTON;
  if (AShift.Contains(ssRight)) Flags |= MK_RBUTTON;
  if (AShift.Contains(ssMiddle)) Flags |= MK_MBUTTON;
  return Flags;
}

void EnlargeSize(TSize& ASize, const TSize& AOther) {
  ASize.cx = std::max(ASize.cx, AOther.cx);
  ASize.cy = std::max(ASize.cy, AOther.cy);
}
