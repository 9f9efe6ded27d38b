#pragma once
// What the sources of the editor unit share and nobody else uses.

#include <vector>

#include "ui/editors/cxEdit.h"

namespace bx_ui_editors {

// The list of all settings objects (intrusive, in creation order) and the in-place edit lists
// that must hear when settings go.
struct TcxEditPropertiesListAccess {
  static void Add(TcxCustomEditProperties* AProperties);
  static void Remove(TcxCustomEditProperties* AProperties);
  static std::vector<TcxInplaceEditList*>& InplaceEditLists();
  static void PropertiesDestroyed(TcxInplaceEditList* AList, TcxCustomEditProperties* AProperties) {
    AList->PropertiesDestroyed(AProperties);
  }
};

// Frees the default edit style controller (the default of the container styles goes with it).
void FreeDefaultEditStyleController();

// The button style a default one stands for: in place by look-and-feel kind, standalone by the
// edit border style.
TcxEditButtonStyle DefaultButtonStyleOf(bool AIsInplace, TcxLookAndFeelKind AKind, TcxEditBorderStyle ABorderStyle);
TcxEditPopupBorderStyle DefaultPopupBorderStyleOf(bool AIsInplace, TcxLookAndFeelKind AKind,
                                                  TcxEditBorderStyle ABorderStyle);
// The border width of an edit border style as drawn (ultra-flat and Office 2003: 1).
int EditBorderWidth(TcxEditBorderStyle AStyle);
// The gradient pair of an Office 2003 button by state (normal, hot, pressed).
void Office11ButtonGradient(TcxEditButtonState AState, TColor& ATop, TColor& ABottom);

}  // namespace bx_ui_editors
