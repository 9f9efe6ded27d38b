#pragma once
// What the sources of the vertical grid share and nobody else uses.

#include "ui/grids/cxVGrid.h"

namespace bx_ui_grids::vgrid {

[[noreturn]] void RaiseVGridError(const char* AText);
// Text height of the font on the shared screen canvas.
int FontTextHeight(TFont* AFont);
// The row's header parameters (header style resolution; category rows their category ones).
void RowHeaderParams(TcxCustomRow* ARow, TcxViewParams& AParams);
// The value, not below the minimum.
inline int AtLeast(int AValue, int AMin) { return AValue < AMin ? AMin : AValue; }

}  // namespace bx_ui_grids::vgrid
