#pragma once
// Look-and-feel settings. Every control owns a TcxLookAndFeel whose Kind and NativeStyle pick
// the painter that draws it. A value assigned on the object wins; otherwise it comes from the
// master, and masters form a chain that ends at the process-wide root look and feel. A
// TcxLookAndFeelController on a form sets the root. Changes travel down the chain as
// notifications; a change of the system colours reaches every look and feel as a change of
// NativeStyle, after the Office 2003 colours have been recomputed.

#include <vector>

#include "platform/classes/Classes.h"
#include "ui/foundation/cxClasses.h"
#include "ui/foundation/dxThemeManager.h"

enum TcxLookAndFeelKind { lfFlat, lfStandard, lfUltraFlat, lfOffice11 };
BX_ENUM_NAMES(TcxLookAndFeelKind, "lfFlat", "lfStandard", "lfUltraFlat", "lfOffice11")
enum TcxLookAndFeelValue { lfvKind, lfvNativeStyle };
BX_ENUM_NAMES(TcxLookAndFeelValue, "lfvKind", "lfvNativeStyle")
using TcxLookAndFeelValues = TSet<TcxLookAndFeelValue>;

constexpr TcxLookAndFeelKind cxDefaultLookAndFeelKind = lfUltraFlat;
constexpr bool cxDefaultLookAndFeelNativeStyle = false;

// Painters are stateless singletons; a "painter class" is the pointer to one of them.
class TcxCustomLookAndFeelPainter;
using TcxLookAndFeelPainterClass = const TcxCustomLookAndFeelPainter*;

// The painter that draws a kind (without native style).
TcxLookAndFeelPainterClass cxPainterOfKind(TcxLookAndFeelKind AKind);

class TcxLookAndFeel;

// {205538BF-F19E-4285-B11F-B182D9635881}
class IcxLookAndFeelMasterListener {
public:
  virtual TObject* GetListenerObject() = 0;
  virtual void MasterChanged(TcxLookAndFeel* Sender, TcxLookAndFeelValues AChangedValues) = 0;
  virtual void MasterDestroying(TcxLookAndFeel* Sender) = 0;

protected:
  ~IcxLookAndFeelMasterListener() = default;
};

// ---- System colour changes ------------------------------------------------------------------

// Told after every system colour change (primary notifiers first, each list from the last
// notifier to the first), once the Office 2003 colours have been recomputed.
class TcxSystemPaletteChangedNotifier : public TObject {
  BX_CLASS(TcxSystemPaletteChangedNotifier, TObject)
public:
  explicit TcxSystemPaletteChangedNotifier(bool AIsPrimary = false);
  ~TcxSystemPaletteChangedNotifier() override;
  TcxSystemPaletteChangedNotifier(const TcxSystemPaletteChangedNotifier&) = delete;
  TcxSystemPaletteChangedNotifier& operator=(const TcxSystemPaletteChangedNotifier&) = delete;

  // Calls OnPaletteChanged when assigned.
  virtual void NotifyPaletteChanged();
  bool IsPrimary() const { return FIsPrimary; }

  Event<void()> OnPaletteChanged;

private:
  bool FIsPrimary;
};

// The shared listener's message handling: WM_SYSCOLORCHANGE recomputes the Office 2003 colours
// and tells every notifier. The listener's hidden window (it lives while a notifier does) hands
// the window system's top-level broadcast here and then runs its default handling; the result
// is 0. An exception raised by a notifier reaches the caller.
constexpr UINT cxWM_SYSCOLORCHANGE = 0x0015;
intptr_t cxSystemPaletteChangedWndProc(UINT AMsg, uintptr_t WParam, intptr_t LParam);
// Whether the shared listener exists (it lives while a notifier does).
bool cxSystemPaletteChangedListenerExists();

// ---- TcxLookAndFeel -------------------------------------------------------------------------

class TcxLookAndFeel : public TcxInterfacedPersistent, public IcxLookAndFeelMasterListener {
  BX_CLASS(TcxLookAndFeel, TcxInterfacedPersistent)
public:
  explicit TcxLookAndFeel(TPersistent* AOwner = nullptr);
  ~TcxLookAndFeel() override;
  TcxLookAndFeel(const TcxLookAndFeel&) = delete;
  TcxLookAndFeel& operator=(const TcxLookAndFeel&) = delete;

  static void PublishProperties(TPublisher<TcxLookAndFeel>& P);

  void Assign(TPersistent* Source) override;
  virtual TcxLookAndFeelKind GetEffectiveKind() const;
  virtual bool GetEffectiveNativeStyle() const;
  virtual void SystemPaletteChanged();

  void AddChangeListener(IcxLookAndFeelMasterListener* AListener);
  void RemoveChangeListener(IcxLookAndFeelMasterListener* AListener);
  int ChangeListenerCount() const { return int(FChangeListenerList.size()); }

  // The effective values (cached).
  TcxLookAndFeelKind GetKind() const { return FCurrentKind; }
  bool GetNativeStyle() const { return FCurrentNativeStyle; }
  void SetKind(TcxLookAndFeelKind Value);
  void SetNativeStyle(bool Value);
  TcxLookAndFeelValues GetAssignedValues() const { return FAssignedValues; }
  // StoreAssignedValues: a value left out falls back to the master's.
  void SetAssignedValues(TcxLookAndFeelValues Value);
  TcxLookAndFeel* GetMasterLookAndFeel() const { return FMasterLookAndFeel; }
  void SetMasterLookAndFeel(TcxLookAndFeel* Value);
  // The master the object follows: none for the root, else the explicit master or the root.
  TcxLookAndFeel* EffectiveMaster() const;
  bool IsRoot() const { return FIsRootLookAndFeel; }
  bool IsDestroying() const { return FIsDestruction; }

  // The explicitly assigned painter wins over the choice by Kind and NativeStyle.
  TcxLookAndFeelPainterClass GetPainter() const;
  void SetPainter(TcxLookAndFeelPainterClass Value) { FPainter = Value; }
  TcxLookAndFeelPainterClass GetPainterForThemeTypes(TdxThemedObjectKinds AKinds) const;
  TcxLookAndFeelPainterClass GetPainterForThemeType(TdxThemedObjectKind AKind) const;

  // IcxLookAndFeelMasterListener
  TObject* GetListenerObject() override { return this; }
  void MasterChanged(TcxLookAndFeel* Sender, TcxLookAndFeelValues AChangedValues) override;
  void MasterDestroying(TcxLookAndFeel* Sender) override;

  Event<void(TcxLookAndFeel* Sender, TcxLookAndFeelValues AChangedValues)> OnChanged;

protected:
  void Changed(TcxLookAndFeelValues AChangedValues);
  void NotifyIfChanged();
  void SavePrevious();
  bool CanFollow(TcxLookAndFeel* Value) const;
  void ReplaceMaster(TcxLookAndFeel* Value);

private:
  friend TcxLookAndFeel* GetRootLookAndFeel();
  bool IsKindStored() const { return FAssignedValues.Contains(lfvKind); }
  bool IsNativeStyleStored() const { return FAssignedValues.Contains(lfvNativeStyle); }
  TcxLookAndFeelKind GetOwnKind() const { return FKind; }
  bool GetOwnNativeStyle() const { return FNativeStyle; }

  TcxLookAndFeelValues FAssignedValues;
  std::vector<IcxLookAndFeelMasterListener*> FChangeListenerList;
  TcxLookAndFeelKind FCurrentKind = cxDefaultLookAndFeelKind;
  bool FCurrentNativeStyle = cxDefaultLookAndFeelNativeStyle;
  TcxLookAndFeelKind FKind = cxDefaultLookAndFeelKind;
  bool FNativeStyle = cxDefaultLookAndFeelNativeStyle;
  bool FIsDestruction = false;
  bool FIsRootLookAndFeel = false;
  TcxLookAndFeel* FMasterLookAndFeel = nullptr;
  TcxLookAndFeelPainterClass FPainter = nullptr;
  TcxLookAndFeelKind FPrevKind = cxDefaultLookAndFeelKind;
  bool FPrevNativeStyle = cxDefaultLookAndFeelNativeStyle;
  TcxSystemPaletteChangedNotifier* FSystemPaletteChangedNotifier = nullptr;
};

// The root look and feel: made on first use (the unit's start), freed by
// cxFinalizeLookAndFeels (its end; null afterwards until the next use).
TcxLookAndFeel* GetRootLookAndFeel();
void cxFinalizeLookAndFeels();

// ---- TcxLookAndFeelController --------------------------------------------------------------

// Placed on a form, it sets the root look and feel. While at least one controller exists the
// root keeps what was set through it; when the last one goes the root reverts to its defaults.
class TcxLookAndFeelController : public TComponent, public IcxLookAndFeelMasterListener {
  BX_CLASS(TcxLookAndFeelController, TComponent)
public:
  explicit TcxLookAndFeelController(TComponent* AOwner);
  ~TcxLookAndFeelController() override;

  static void PublishProperties(TPublisher<TcxLookAndFeelController>& P);

  TcxLookAndFeelKind GetKind() const;
  void SetKind(TcxLookAndFeelKind Value);
  bool GetNativeStyle() const;
  void SetNativeStyle(bool Value);

  TObject* GetListenerObject() override { return this; }
  void MasterChanged(TcxLookAndFeel* Sender, TcxLookAndFeelValues AChangedValues) override {}
  void MasterDestroying(TcxLookAndFeel* Sender) override;
};

// The number of controllers attached to the root.
int cxLookAndFeelControllerCount();
