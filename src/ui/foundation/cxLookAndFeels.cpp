#include "ui/foundation/cxLookAndFeels.h"

#include <algorithm>

#include "platform/vcl/UtilityWindow.h"
#include "platform/win/Windows.h"
#include "ui/foundation/cxLookAndFeelPainters.h"
#include "ui/foundation/dxOffice11.h"

// ---- The shared system palette listener -------------------------------------------------------

namespace {

// The shared listener: a hidden window of the platform that hears WM_SYSCOLORCHANGE, and the
// notifiers it tells. It holds a reference on the Office 2003 colours while it lives.
struct TSystemPaletteChangedListener {
  std::vector<TcxSystemPaletteChangedNotifier*> Primary;
  std::vector<TcxSystemPaletteChangedNotifier*> Ordinary;
  TUtilityWindow Window{TUtilityWindowMethod(this, &TSystemPaletteChangedListener::WndProc)};
  TSystemPaletteChangedListener() { AddOffice11ColorsRef(); }
  ~TSystemPaletteChangedListener() { RemoveOffice11ColorsRef(); }

  // Every message also runs the default handling, whose result stands, however the handling of
  // a colour change ends.
  void WndProc(TMessage& M) {
    HWND H = Window.Handle();
    struct Default {
      TMessage& M;
      HWND H;
      ~Default() { M.Result = DefWindowProc(H, M.Msg, M.WParam, M.LParam); }
    } Last{M, H};
    cxSystemPaletteChangedWndProc(M.Msg, M.WParam, M.LParam);
  }
};

TSystemPaletteChangedListener* GListener = nullptr;
int GListenerRefCount = 0;

void NotifyList(const std::vector<TcxSystemPaletteChangedNotifier*>& AList) {
  // From the last to the first, over the list as it was when the change came; a notifier
  // that goes away meanwhile is skipped, and none is told twice.
  const std::vector<TcxSystemPaletteChangedNotifier*> Snapshot = AList;
  for (auto It = Snapshot.rbegin(); It != Snapshot.rend(); ++It) {
    if (!GListener) return;
    auto Alive = [&](const std::vector<TcxSystemPaletteChangedNotifier*>& L) {
      return std::find(L.begin(), L.end(), *It) != L.end();
    };
    if (Alive(GListener->Primary) || Alive(GListener->Ordinary)) (*It)->NotifyPaletteChanged();
  }
}

TcxLookAndFeel* GRootLookAndFeel = nullptr;
bool GCreatingRoot = false;
int GControllerCount = 0;

bool IsController(IcxLookAndFeelMasterListener* AListener) {
  TObject* Obj = AListener->GetListenerObject();
  return Obj && Obj->InheritsFrom(TcxLookAndFeelController::StaticClass());
}

}  // namespace

TcxSystemPaletteChangedNotifier::TcxSystemPaletteChangedNotifier(bool AIsPrimary) : FIsPrimary(AIsPrimary) {
  if (GListenerRefCount++ == 0) GListener = new TSystemPaletteChangedListener;
  (FIsPrimary ? GListener->Primary : GListener->Ordinary).push_back(this);
}

TcxSystemPaletteChangedNotifier::~TcxSystemPaletteChangedNotifier() {
  if (!GListener) return;
  auto& List = FIsPrimary ? GListener->Primary : GListener->Ordinary;
  List.erase(std::remove(List.begin(), List.end(), this), List.end());
  if (--GListenerRefCount == 0) {
    delete GListener;
    GListener = nullptr;
  }
}

void TcxSystemPaletteChangedNotifier::NotifyPaletteChanged() { OnPaletteChanged(); }

intptr_t cxSystemPaletteChangedWndProc(UINT AMsg, uintptr_t, intptr_t) {
  if (AMsg == cxWM_SYSCOLORCHANGE) {
    RecalcOffice11Colors();
    if (GListener) {
      NotifyList(GListener->Primary);
      if (GListener) NotifyList(GListener->Ordinary);
    }
  }
  return 0;
}

bool cxSystemPaletteChangedListenerExists() { return GListener != nullptr; }

namespace {
// Form resources may name the controller.
const bool GClassesRegistered = [] {
  RegisterClass(TcxLookAndFeelController::StaticClass());
  return true;
}();
}  // namespace

// ---- Painter of a kind --------------------------------------------------------------------------

TcxLookAndFeelPainterClass cxPainterOfKind(TcxLookAndFeelKind AKind) {
  switch (AKind) {
    case lfFlat: return TcxFlatLookAndFeelPainter::Instance();
    case lfStandard: return TcxStandardLookAndFeelPainter::Instance();
    case lfOffice11: return TcxOffice11LookAndFeelPainter::Instance();
    case lfUltraFlat:
    default: return TcxUltraFlatLookAndFeelPainter::Instance();
  }
}

// ---- TcxLookAndFeel -------------------------------------------------------------------------------

TcxLookAndFeel::TcxLookAndFeel(TPersistent* AOwner) : TcxInterfacedPersistent(AOwner) {
  FSystemPaletteChangedNotifier = new TcxSystemPaletteChangedNotifier(false);
  FSystemPaletteChangedNotifier->OnPaletteChanged = Event<void()>(this, &TcxLookAndFeel::SystemPaletteChanged);
  if (GCreatingRoot) return;
  if (TcxLookAndFeel* Root = GetRootLookAndFeel()) {
    Root->AddChangeListener(this);
    FCurrentKind = GetEffectiveKind();
    FCurrentNativeStyle = GetEffectiveNativeStyle();
  }
}

TcxLookAndFeel::~TcxLookAndFeel() {
  delete FSystemPaletteChangedNotifier;
  FSystemPaletteChangedNotifier = nullptr;
  if (FIsRootLookAndFeel && GRootLookAndFeel == this) GRootLookAndFeel = nullptr;
  FIsDestruction = true;
  // Followers detach to the root (they leave this list only when it is gone).
  for (size_t I = 0; I < FChangeListenerList.size(); ++I) FChangeListenerList[I]->MasterDestroying(this);
  FChangeListenerList.clear();
  if (TcxLookAndFeel* Master = EffectiveMaster()) Master->RemoveChangeListener(this);
}

void TcxLookAndFeel::PublishProperties(TPublisher<TcxLookAndFeel>& P) {
  P.Property("AssignedValues", &TcxLookAndFeel::GetAssignedValues, &TcxLookAndFeel::SetAssignedValues).Stored(false);
  P.Property("Kind", &TcxLookAndFeel::GetKind, &TcxLookAndFeel::SetKind).Stored(&TcxLookAndFeel::IsKindStored);
  P.Property("NativeStyle", &TcxLookAndFeel::GetNativeStyle, &TcxLookAndFeel::SetNativeStyle)
      .Stored(&TcxLookAndFeel::IsNativeStyleStored);
}

TcxLookAndFeel* TcxLookAndFeel::EffectiveMaster() const {
  if (FIsRootLookAndFeel) return nullptr;
  return FMasterLookAndFeel ? FMasterLookAndFeel : GRootLookAndFeel;
}

TcxLookAndFeelKind TcxLookAndFeel::GetEffectiveKind() const {
  if (FAssignedValues.Contains(lfvKind)) return FKind;
  if (FIsRootLookAndFeel) return cxDefaultLookAndFeelKind;
  if (FMasterLookAndFeel) return FMasterLookAndFeel->GetKind();
  return GRootLookAndFeel ? GRootLookAndFeel->GetKind() : cxDefaultLookAndFeelKind;
}

bool TcxLookAndFeel::GetEffectiveNativeStyle() const {
  if (FAssignedValues.Contains(lfvNativeStyle)) return FNativeStyle;
  if (FIsRootLookAndFeel) return cxDefaultLookAndFeelNativeStyle;
  if (FMasterLookAndFeel) return FMasterLookAndFeel->GetNativeStyle();
  return GRootLookAndFeel ? GRootLookAndFeel->GetNativeStyle() : cxDefaultLookAndFeelNativeStyle;
}

void TcxLookAndFeel::SavePrevious() {
  FPrevKind = GetEffectiveKind();
  FPrevNativeStyle = GetEffectiveNativeStyle();
}

void TcxLookAndFeel::NotifyIfChanged() {
  TcxLookAndFeelValues Values;
  if (GetEffectiveKind() != FPrevKind) Values += lfvKind;
  if (GetEffectiveNativeStyle() != FPrevNativeStyle) Values += lfvNativeStyle;
  Changed(Values);
}

void TcxLookAndFeel::Changed(TcxLookAndFeelValues AChangedValues) {
  if (AChangedValues.Empty() || FIsDestruction) return;
  FCurrentKind = GetEffectiveKind();
  FCurrentNativeStyle = GetEffectiveNativeStyle();
  size_t I = 0;
  while (I < FChangeListenerList.size()) {
    const size_t Count = FChangeListenerList.size();
    FChangeListenerList[I]->MasterChanged(this, AChangedValues);
    // A listener that left the list during the call does not make the walk skip the next one.
    if (FChangeListenerList.size() == Count) ++I;
  }
  OnChanged(this, AChangedValues);
}

void TcxLookAndFeel::SetKind(TcxLookAndFeelKind Value) {
  TcxLookAndFeelKind Prev = GetEffectiveKind();
  FAssignedValues += lfvKind;
  FKind = Value;
  if (GetEffectiveKind() != Prev) Changed({lfvKind});
}

void TcxLookAndFeel::SetNativeStyle(bool Value) {
  bool Prev = GetEffectiveNativeStyle();
  FAssignedValues += lfvNativeStyle;
  FNativeStyle = Value;
  if (GetEffectiveNativeStyle() != Prev) Changed({lfvNativeStyle});
}

void TcxLookAndFeel::SetAssignedValues(TcxLookAndFeelValues Value) {
  if (Value == FAssignedValues) return;
  SavePrevious();
  FAssignedValues = Value;
  NotifyIfChanged();
}

bool TcxLookAndFeel::CanFollow(TcxLookAndFeel* Value) const {
  if (FIsRootLookAndFeel || Value == this || Value == EffectiveMaster()) return false;
  // A master that follows this object (directly or down its chain) would make a loop.
  for (TcxLookAndFeel* M = Value; M; M = M->FMasterLookAndFeel)
    if (M == this) return false;
  return true;
}

void TcxLookAndFeel::ReplaceMaster(TcxLookAndFeel* Value) {
  if (Value && Value->IsDestroying()) Value = nullptr;
  if (TcxLookAndFeel* Old = EffectiveMaster()) Old->RemoveChangeListener(this);
  FMasterLookAndFeel = Value;
  if (TcxLookAndFeel* New = EffectiveMaster()) New->AddChangeListener(this);
}

void TcxLookAndFeel::SetMasterLookAndFeel(TcxLookAndFeel* Value) {
  if (!CanFollow(Value)) return;
  SavePrevious();
  ReplaceMaster(Value);
  NotifyIfChanged();
}

void TcxLookAndFeel::Assign(TPersistent* Source) {
  auto* Src = dynamic_cast<TcxLookAndFeel*>(Source);
  if (!Src) {
    TcxInterfacedPersistent::Assign(Source);
    return;
  }
  if (Src == this) return;
  SavePrevious();
  FKind = Src->FKind;
  FNativeStyle = Src->FNativeStyle;
  FAssignedValues = Src->FAssignedValues;
  if (CanFollow(Src->EffectiveMaster())) ReplaceMaster(Src->EffectiveMaster());
  NotifyIfChanged();
}

void TcxLookAndFeel::SystemPaletteChanged() { Changed({lfvNativeStyle}); }

void TcxLookAndFeel::AddChangeListener(IcxLookAndFeelMasterListener* AListener) {
  if (!AListener || FIsDestruction) return;
  const bool Controller = IsController(AListener);
  if (Controller && !FIsRootLookAndFeel) return;
  if (std::find(FChangeListenerList.begin(), FChangeListenerList.end(), AListener) != FChangeListenerList.end())
    return;
  FChangeListenerList.push_back(AListener);
  if (Controller) ++GControllerCount;
}

void TcxLookAndFeel::RemoveChangeListener(IcxLookAndFeelMasterListener* AListener) {
  if (!AListener || FIsDestruction) return;
  auto It = std::find(FChangeListenerList.begin(), FChangeListenerList.end(), AListener);
  if (It == FChangeListenerList.end()) return;
  FChangeListenerList.erase(It);
  if (FIsRootLookAndFeel && IsController(AListener)) {
    if (--GControllerCount == 0) SetAssignedValues({});
  }
}

void TcxLookAndFeel::MasterChanged(TcxLookAndFeel*, TcxLookAndFeelValues AChangedValues) {
  Changed(AChangedValues - FAssignedValues);
}

void TcxLookAndFeel::MasterDestroying(TcxLookAndFeel*) { SetMasterLookAndFeel(nullptr); }

TcxLookAndFeelPainterClass TcxLookAndFeel::GetPainter() const {
  return FPainter ? FPainter : GetPainterForThemeTypes({});
}

TcxLookAndFeelPainterClass TcxLookAndFeel::GetPainterForThemeTypes(TdxThemedObjectKinds AKinds) const {
  if (GetNativeStyle() && AreThemesAvailable(AKinds)) return TcxWinXPLookAndFeelPainter::Instance();
  return cxPainterOfKind(GetKind());
}

TcxLookAndFeelPainterClass TcxLookAndFeel::GetPainterForThemeType(TdxThemedObjectKind AKind) const {
  if (GetNativeStyle() && IsThemeTypeAvailable(AKind)) return TcxWinXPLookAndFeelPainter::Instance();
  return cxPainterOfKind(GetKind());
}

TcxLookAndFeel* GetRootLookAndFeel() {
  if (!GRootLookAndFeel && !GCreatingRoot) {
    GCreatingRoot = true;
    auto* Root = new TcxLookAndFeel(nullptr);
    Root->FIsRootLookAndFeel = true;
    GRootLookAndFeel = Root;
    GCreatingRoot = false;
  }
  return GRootLookAndFeel;
}

void cxFinalizeLookAndFeels() {
  delete GRootLookAndFeel;
  GRootLookAndFeel = nullptr;
  GControllerCount = 0;
}

// ---- TcxLookAndFeelController -------------------------------------------------------------------

TcxLookAndFeelController::TcxLookAndFeelController(TComponent* AOwner) : TComponent(AOwner) {
  if (TcxLookAndFeel* Root = GetRootLookAndFeel()) Root->AddChangeListener(this);
}

TcxLookAndFeelController::~TcxLookAndFeelController() {
  if (GRootLookAndFeel) GRootLookAndFeel->RemoveChangeListener(this);
}

void TcxLookAndFeelController::PublishProperties(TPublisher<TcxLookAndFeelController>& P) {
  P.Property("Kind", &TcxLookAndFeelController::GetKind, &TcxLookAndFeelController::SetKind)
      .Default(cxDefaultLookAndFeelKind);
  P.Property("NativeStyle", &TcxLookAndFeelController::GetNativeStyle, &TcxLookAndFeelController::SetNativeStyle)
      .Default(cxDefaultLookAndFeelNativeStyle);
}

TcxLookAndFeelKind TcxLookAndFeelController::GetKind() const {
  return GRootLookAndFeel ? GRootLookAndFeel->GetKind() : cxDefaultLookAndFeelKind;
}

void TcxLookAndFeelController::SetKind(TcxLookAndFeelKind Value) {
  if (GRootLookAndFeel) GRootLookAndFeel->SetKind(Value);
}

bool TcxLookAndFeelController::GetNativeStyle() const {
  return GRootLookAndFeel ? GRootLookAndFeel->GetNativeStyle() : cxDefaultLookAndFeelNativeStyle;
}

void TcxLookAndFeelController::SetNativeStyle(bool Value) {
  if (GRootLookAndFeel) GRootLookAndFeel->SetNativeStyle(Value);
}

// No form designer runs in this program, so there is nobody to tell that the form changed.
void TcxLookAndFeelController::MasterDestroying(TcxLookAndFeel*) {}

int cxLookAndFeelControllerCount() { return GControllerCount; }
