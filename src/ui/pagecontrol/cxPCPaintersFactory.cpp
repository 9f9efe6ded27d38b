#include "ui/pagecontrol/cxPCPaintersFactory.h"

#include <algorithm>

#include "ui/pagecontrol/cxPCInternal.h"

namespace {

std::unique_ptr<TcxPCPaintersFactory>& FactoryHolder() {
  static std::unique_ptr<TcxPCPaintersFactory> Factory;
  return Factory;
}

[[noreturn]] void RaisePaintersFactoryError(const char* AMethod, const char* AText) {
  bx_ui_pagecontrol::RaisePCError("TcxPCPaintersFactory", AMethod, TranslateResourceText(AText));
}

}  // namespace

void TcxPCPaintersFactory::AddPainterClass(TcxPCPainterClass AClass) {
  if (std::find(FPainterClasses.begin(), FPainterClasses.end(), AClass) == FPainterClasses.end())
    FPainterClasses.push_back(AClass);
}

void TcxPCPaintersFactory::RemovePainterClass(TcxPCPainterClass AClass) {
  auto It = std::find(FPainterClasses.begin(), FPainterClasses.end(), AClass);
  if (It != FPainterClasses.end()) FPainterClasses.erase(It);
}

TcxPCPainterClass TcxPCPaintersFactory::GetPainterClass(TcxPCStyleID AStyleID) const {
  for (TcxPCPainterClass C : FPainterClasses)
    if (C->GetStyleID() == AStyleID) return C;
  return nullptr;
}

TcxPCStyleID TcxPCPaintersFactory::GetStyleIDForLookAndFeel(TcxLookAndFeel* ALookAndFeel) const {
  for (auto It = FPainterClasses.rbegin(); It != FPainterClasses.rend(); ++It)
    if ((*It)->IsDefaultForLookAndFeel(ALookAndFeel)) return (*It)->GetStyleID();
  return -1;
}

TcxPCStyleID TcxPCPaintersFactory::GetDefaultStyleID(TcxLookAndFeel* ALookAndFeel) const {
  if (FPainterClasses.empty()) RaisePaintersFactoryError("GetDefaultStyleID", "There are no styles registered");
  for (auto It = FPainterClasses.rbegin(); It != FPainterClasses.rend(); ++It)
    if ((*It)->IsDefaultForNativeStyle(ALookAndFeel)) return (*It)->GetStyleID();
  return FPainterClasses.front()->GetStyleID();
}

std::unique_ptr<TcxPCCustomPainter> TcxPCPaintersFactory::GetPainterInstance(TcxPCPainterClass AClass,
                                                                             TcxCustomTabControl* AControl) const {
  if (!AClass) RaisePaintersFactoryError("GetPainterInstance", "PCPainterClass is nil");
  return AClass->Create(AControl);
}

TcxPCPaintersFactory* PaintersFactory() { return FactoryHolder().get(); }

void RegisterPCPainterClass(TcxPCPainterClass AClass) {
  auto& Factory = FactoryHolder();
  if (!Factory) Factory = std::make_unique<TcxPCPaintersFactory>();
  Factory->AddPainterClass(AClass);
}

void UnregisterPCPainterClass(TcxPCPainterClass AClass) {
  auto& Factory = FactoryHolder();
  if (!Factory) return;
  Factory->RemovePainterClass(AClass);
  if (Factory->PainterClassCount() == 0) Factory.reset();
}

void cxFinalizePCPaintersFactory() { FactoryHolder().reset(); }
