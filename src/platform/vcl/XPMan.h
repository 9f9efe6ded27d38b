#pragma once
// The component that, dropped on a form, asks for the platform's current visual style for the
// standard controls. Our window system draws them in its visual style whenever styles are on,
// so the component has nothing to do: it exists so that forms can hold and stream it.

#include "platform/classes/Classes.h"

class TXPManifest : public TComponent {
  BX_CLASS(TXPManifest, TComponent)
public:
  explicit TXPManifest(TComponent* AOwner);
};
