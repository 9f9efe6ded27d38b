#include "platform/vcl/XPMan.h"

namespace {
const bool kXPManifestRegistered = (RegisterClasses({TXPManifest::StaticClass()}), true);
}  // namespace

TXPManifest::TXPManifest(TComponent* AOwner) : TComponent(AOwner) {}
