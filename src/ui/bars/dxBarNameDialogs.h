#pragma once
// The small dialogs of the customizing: the name dialog for toolbars and categories, and the
// naming of new items.

#include "platform/rtl/System.h"
#include "ui/bars/dxBarTypes.h"

class TForm;

// The name a new item of a class gets: the class name without its first letter followed by
// the smallest number from 1 up that no item of the manager has as its name (compared without
// regard to case), e.g. "dxBarButton3". One walk over the items.
String dxBarNewItemName(TdxBarManager* AManager, const String& AClassName);


// The name dialog: AKind 0 toolbar ("Add Toolbar" for operation 0, "Rename Toolbar" for 1),
// 1 category ("Add Category", "Insert Category", "Rename Category"). OK is enabled while the
// name is not empty; a toolbar name that another bar than ABar has already is refused with a
// message and the dialog stays open. True when closed with OK; AName then holds the text.
bool ShowBarNameDialog(String& AName, int AKind, int AOperation, TdxBar* ABar, TdxBarManager* AManager);
// The dialog while it is shown (null otherwise), for those who drive it.
TForm* dxBarNameDialog();
