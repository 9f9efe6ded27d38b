#pragma once
// Helpers shared by the qor tests.
#include <functional>
#include <string>

#include "platform/rtl/Exceptions.h"

// The message of the exception f raised: "(abort)" for a silent abort, "(no exception)" when
// it raised none.
inline std::string MessageOf(const std::function<void()>& f) {
  try {
    f();
  } catch (const EAbort&) {
    return "(abort)";
  } catch (const Exception& e) {
    return e.Message();
  }
  return "(no exception)";
}
