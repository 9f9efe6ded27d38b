#pragma once
// Checks of form texts that hold a bar manager: the reader refuses the text or reads it whole,
// and nothing it read is touched after being freed (the sanitizers watch that).

#include <memory>
#include <string>

#include "checks/FuzzCheck.h"
#include "platform/classes/Classes.h"
#include "platform/rtl/Streams.h"
#include "platform/vcl/Forms.h"
#include "platform/win/Screen.h"
#include "ui/bars/dxBarItems.h"
#include "ui/bars/dxBarManager.h"

namespace fuzzcheck {

inline std::string CheckBarLayout(const uint8_t* Data, size_t Size) {
  // The fuzz target has no screen of its own; the tests have one already.
  if (!ScreenInitialized()) InitScreen(640, 480);
  static const bool Registered = [] {
    for (TClass c : {TdxBarManager::StaticClass(), TdxBarItem::StaticClass(), TdxBarButton::StaticClass(),
                     TdxBarSubItem::StaticClass()})
      RegisterClass(c);
    return true;
  }();
  (void)Registered;
  TStringStream text(Bytes(Data, Size)), binary;
  try {
    ObjectTextToBinary(text, binary);
  } catch (const EParserError&) {
    return "";
  }
  auto form = std::make_unique<TForm>(nullptr, 0);
  binary.SetPosition(0);
  try {
    ReadComponent(binary, form.get());
  } catch (const Exception&) {
    // Refused: the form keeps only what it had.
    if (form->ComponentCount() != 0) return "a refused form text left components in the form";
  }
  return "";
}

}  // namespace fuzzcheck
