#include "qor/gui/uQor_MiscPump.h"

#include "platform/vcl/Forms.h"

TQorWaitPump qorApplicationPump() {
  return [] {
    if (Application().Terminated()) return false;
    Application().ProcessMessages();
    return !Application().Terminated();
  };
}
