#include "platform/vcl/Forms.h"

void TApplication::ProcessMessages() {
  if (OnProcessMessages) OnProcessMessages();
}

uintptr_t TApplication::ActiveWindow() const { return OnActiveWindow ? OnActiveWindow() : 0; }

TApplication& Application() {
  static TApplication app;
  return app;
}
