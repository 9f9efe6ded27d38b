#pragma once
// The small dialogs of the customizing: the name dialog for toolbars and categories, and the
// naming of new items.

#include "platform/rtl/System.h"
#include "ui/bars/dxBarTypes.h"

class TComponent;
class TForm;
class TList;

// The name a new item of a class gets: the class name without its first letter followed by
// the smallest number from 1 up that no item of the manager has as its name (compared without
// regard to case), e.g. "dxBarButton3"; with AAlsoFreeOn, no component it owns has it either.
// One walk over the items (and those components).
String dxBarNewItemName(TdxBarManager* AManager, const String& AClassName, TComponent* AAlsoFreeOn = nullptr);


// The name dialog: AKind 0 toolbar ("Add Toolbar" for operation 0, "Rename Toolbar" for 1),
// 1 category ("Add Category", "Insert Category", "Rename Category"). OK is enabled while the
// name is not empty; a toolbar name that another bar than ABar has already is refused with a
// message and the dialog stays open. True when closed with OK; AName then holds the text.
bool ShowBarNameDialog(String& AName, int AKind, int AOperation, TdxBar* ABar, TdxBarManager* AManager);
// The dialog while it is shown (null otherwise), for those who drive it.
TForm* dxBarNameDialog();

// The add-item dialog: the manager's categories (ACategory selected, the first when outside
// the list), the item classes visible in customizing (the first selected), the proposed name
// following the chosen class, the caption "New Item". OK makes the item, owned by the
// manager's owner form; a name the form refuses frees it, proposes a new name and keeps the
// dialog open. The new item, or null when cancelled.
TdxBarItem* ShowAddItemDialog(TdxBarManager* AManager, int ACategory);
// The add-item dialog while it is shown (null otherwise).
TForm* dxBarAddItemDialog();

// The add-group-items dialog: the manager's other groups (under "< Groups >", when it has more
// than AGroup), then each category that has items with its items (caption and name); entries
// already in the group are greyed. OK adds the chosen groups and items to AResult (headers stand
// for nothing). True when closed with OK.
bool ShowAddGroupItemsDialog(TdxBarGroup* AGroup, TList* AResult);
// The add-group-items dialog while it is shown (null otherwise).
TForm* dxBarAddGroupItemsDialog();

// The sub-menu editor: switches customizing on (the customize dialog to its commands page), then
// shows the one editor of the process, a caption bar over the menu of AItemLinks (a sub-item's or
// container item's links), re-targeting it when it is open. The menu opens under the editor when
// it is activated, follows it when it moves, and closes with it; the editor goes when the links'
// owner goes. Links of a bar (no component to watch) are refused.
void ShowSubMenuEditor(TdxBarItemLinks* AItemLinks);
// The sub-menu editor while it exists (null otherwise).
TForm* dxBarSubMenuEditor();
