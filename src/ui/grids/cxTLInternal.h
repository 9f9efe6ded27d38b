#pragma once
// What the tree list's sources share and nobody else uses.

#include "ui/grids/cxTL.h"

namespace bx_ui_grids {

// Runs an update bracket of the control around a call, ending it however the call ends.
template <class F>
void InTreeListUpdate(TcxCustomTreeListControl* AControl, F AFunction) {
  AControl->BeginUpdate();
  try {
    AFunction();
  } catch (...) {
    AControl->EndUpdate();
    throw;
  }
  AControl->EndUpdate();
}

// The text width of a string in a font on the control's canvas.
int TreeListTextWidth(TcxCustomTreeListControl* AControl, const TFont* AFont, const String& AText);
int TreeListTextHeight(TcxCustomTreeListControl* AControl, const TFont* AFont, const String& AText);

}  // namespace bx_ui_grids
