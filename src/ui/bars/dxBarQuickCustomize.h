#pragma once
// Quick customization and the toolbar list: "Add or Remove Buttons" in a toolbar's quick
// drop-down, the "Customize..." entry, the right-click list of toolbars, and the close timer
// of the quick drop-down.

#include <memory>

#include "ui/bars/dxBarControls.h"

class TdxBar;
class TdxBarItemLinks;
class TdxBarManager;
class TWinControl;
class TdxBarQuickSubItem;

// The right-click list of toolbars: a root menu that owns its links (temporary buttons).
class TdxBarToolbarsPopup : public TdxBarSubMenuControl {
  BX_CLASS(TdxBarToolbarsPopup, TdxBarSubMenuControl)
public:
  explicit TdxBarToolbarsPopup(TdxBarManager* ABarManager);
  ~TdxBarToolbarsPopup() override;
  TdxBarItemLinks* OwnLinks() const { return FLinks.get(); }
  // The list works as a plain menu even while the manager customizes.
  bool IsCustomizing() const override { return false; }

private:
  std::unique_ptr<TdxBarItemLinks> FLinks;
};

// Appends "&Customize..." (a temporary item of AItemClass, tag 1000) when the manager allows
// customizing; it is enabled while no customize dialog is open and switches customizing on.
void AddCustomizeLink(TdxBarManager* AManager, TdxBarItemLinks* ALinks, bool ABeginGroup, TClass AItemClass);
// One checked temporary button per bar the user may close (not hidden; tag: the bar's index,
// down: the bar is visible), then "&Customize..." in a group of its own, then the manager's
// OnShowToolbarsPopup.
void FillToolbarsPopup(TdxBarManager* AManager, TdxBarItemLinks* ALinks);
// Shows the list of toolbars at a screen point (the open menus close first); nothing when the
// list is empty. Answers the shown popup (null when none was shown).
TdxBarToolbarsPopup* ShowToolbarsPopup(TWinControl* AControl, TdxBarManager* AManager, const TPoint& AScreenPoint);
// The popup's entries: tag 1000 switches customizing on, another tag shows or hides that bar.
void ToolbarsPopupItemClick(TObject* Sender);

// "&Add or Remove Buttons" for a toolbar's quick drop-down (a temporary sub-item that begins a
// group; enabled when the bar allows quick customizing).
TdxBarQuickSubItem* MakeQuickSubItem(TdxBarControl* AOwnerBar);
// The width of the check column the quick-customization menu gives each row (0 elsewhere).
int QuickCheckColumnWidth(const TdxBarSubMenuControl* AMenu);

// The customize dialog: shown (AShow) or closed for a manager by the handler the dialog's unit
// registers. Without one, SetCustomizing never switches customizing on (a mode without its
// dialog would leave the user no way out).
using TdxBarCustomizingFormHandler = void (*)(TdxBarManager* AManager, bool AShow);
void SetCustomizingFormHandler(TdxBarCustomizingFormHandler AHandler);
TdxBarCustomizingFormHandler CustomizingFormHandler();

// The quick drop-down's close timer: started when another bar's selection changes while the
// drop-down is open and not the active menu; 200 ms later, when the manager's selected item
// lies on another root bar, the drop-down closes.
void StartQuickCloseTimer(TdxBarQuickControl* AControl);
void StopQuickCloseTimer();
// Stops it when it runs for AControl.
void StopQuickCloseTimer(TdxBarQuickControl* AControl);
// ABar is the temporary bar of a quick drop-down (never stored in a layout).
bool IsQuickDropDownBar(const TdxBar* ABar);
// A quick drop-down of AManager is open (shown and not closing).
bool QuickDropDownOpen(const TdxBarManager* AManager);
// A bar selected an item: an open quick drop-down elsewhere starts its close timer.
void QuickDropDownSelectionChanged(TCustomdxBarControl* ABar);
constexpr unsigned kQuickCloseDelay = 200;
