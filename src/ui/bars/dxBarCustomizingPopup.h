#pragma once
// The customizing popup: the menu a right click on a link opens while the manager customizes,
// with the entries that reset, delete, rename, restyle and group the link (and, at design time,
// add items or delete the toolbar). It works as a plain menu even while customizing.

#include <memory>

#include "ui/bars/dxBarControls.h"

class TdxBarItemLink;
class TdxBarItemLinks;
class TdxBarManager;

class TdxBarCustomizingPopup : public TdxBarSubMenuControl {
  BX_CLASS(TdxBarCustomizingPopup, TdxBarSubMenuControl)
public:
  // Fills the popup for ALink (null: none) of ALinks: temporary items are discarded first, the
  // popup becomes the current one, and the manager's OnShowCustomizingPopup fires last.
  TdxBarCustomizingPopup(TdxBarManager* ABarManager, TdxBarItemLink* ALink, TdxBarItemLinks* ALinks);
  ~TdxBarCustomizingPopup() override;
  TdxBarItemLinks* OwnLinks() const { return FLinks.get(); }
  bool IsCustomizing() const override { return false; }
  // The entries in front of entry 0 ("&Reset"): none at run time, three at design time.
  int EntryOffset() const { return FEntryOffset; }
  void CloseMenu() override;

private:
  std::unique_ptr<TdxBarItemLinks> FLinks;
  int FEntryOffset = 0;
};

// The open customizing popup (null when none), and the link and link list it was opened for:
// the link answers null once it is freed (by "&Delete" or otherwise), the list once it goes.
TdxBarCustomizingPopup* CurrentCustomizingPopup();
TdxBarItemLink* CustomizingPopupLink();
TdxBarItemLinks* CustomizingPopupLinks();

// Makes the popup for a link of a bar window (ALink null: the window itself) and shows it at
// the screen point; answers it (null when it did not stay).
TdxBarCustomizingPopup* ShowCustomizingPopup(TCustomdxBarControl* ABar, TdxBarItemLink* ALink,
                                             const TPoint& AScreenPoint);

// The entries' texts.
inline constexpr const char* kCustomizingBlankName = "A command name cannot be blank. Please enter a name.";
