#pragma once
// The painter registry: the one place that maps style numbers to painter classes. The painters
// unit registers its classes when it starts and unregisters them when it ends; the registry
// exists from the first registration until the last class leaves.

#include <vector>

#include "ui/pagecontrol/cxPC.h"

class TcxPCPaintersFactory {
public:
  TcxPCPaintersFactory() = default;
  TcxPCPaintersFactory(const TcxPCPaintersFactory&) = delete;
  TcxPCPaintersFactory& operator=(const TcxPCPaintersFactory&) = delete;

  // Appends the class unless it is registered already.
  void AddPainterClass(TcxPCPainterClass AClass);
  // Removes the class; one that is not registered is ignored.
  void RemovePainterClass(TcxPCPainterClass AClass);
  int PainterClassCount() const { return int(FPainterClasses.size()); }
  TcxPCPainterClass PainterClasses(int Index) const { return FPainterClasses[size_t(Index)]; }

  // The first class in registration order with the style number; null when none.
  TcxPCPainterClass GetPainterClass(TcxPCStyleID AStyleID) const;
  // Scanning from the last registration back: the style of the first class that claims the
  // look and feel; -1 when none does.
  TcxPCStyleID GetStyleIDForLookAndFeel(TcxLookAndFeel* ALookAndFeel) const;
  // The first registration's style, unless a class (scanning from the last) is the fallback for
  // native style. Raises "There are no styles registered" with an empty list.
  TcxPCStyleID GetDefaultStyleID(TcxLookAndFeel* ALookAndFeel) const;
  // A new painter of the class for the control (the caller owns it); raises for a null class.
  std::unique_ptr<TcxPCCustomPainter> GetPainterInstance(TcxPCPainterClass AClass,
                                                         TcxCustomTabControl* AControl) const;
  void ReleasePainterInstance(std::unique_ptr<TcxPCCustomPainter>& APainter) const { APainter.reset(); }

private:
  std::vector<TcxPCPainterClass> FPainterClasses;
};

// The registry, or null while no class is registered.
TcxPCPaintersFactory* PaintersFactory();
void RegisterPCPainterClass(TcxPCPainterClass AClass);
void UnregisterPCPainterClass(TcxPCPainterClass AClass);
// The end of the unit: frees the registry if it still exists.
void cxFinalizePCPaintersFactory();
