#pragma once
// The shared vocabulary of the bar and menu manager: its enumerations, the event types and the
// classes of the unit (declared here, defined in the dxBar* headers).

#include "platform/classes/Sets.h"
#include "platform/classes/TypInfo.h"
#include "platform/gdi/Types.h"
#include "platform/rtl/Events.h"

class TObject;
class TComponent;
class TCanvas;
class TFont;
class TBitmap;
class TCustomForm;
class TWinControl;

class TdxBarManager;
class TdxBarManagerList;
class TdxBarManagerCategories;
class TdxBarGroup;
class TdxBars;
class TdxBar;
class TdxBarItemLink;
class TdxBarItemLinks;
class TdxBarItem;
class TdxBarButton;
class TdxBarEdit;
class TCustomdxBarCombo;
class TdxBarCombo;
class TCustomdxBarSubItem;
class TdxBarSubItem;
class TdxBarItemControl;
class TdxBarButtonControl;
class TCustomdxBarControl;
class TdxBarControl;
class TdxBarSubMenuControl;
class TdxBarItemControlPainter;
class TdxDockControl;
class TdxBarDockControl;
class TdxDockRow;
class TdxDockCol;
class TdxBarPopupMenu;
class TdxBarPopupMenuLink;
class TdxBarPopupMenuLinks;
class TdxBarBackgrounds;
class TdxBarHintWindow;

// The side of a bar: dsNone is floating. A dock site's alignment gives its side: alLeft dsLeft,
// alRight dsRight, alBottom dsBottom, everything else dsTop.
enum TdxBarDockingStyle { dsNone, dsLeft, dsTop, dsRight, dsBottom };
BX_ENUM_NAMES(TdxBarDockingStyle, "dsNone", "dsLeft", "dsTop", "dsRight", "dsBottom")
using TdxBarDockingStyles = TSet<TdxBarDockingStyle>;

enum TdxBarItemVisible { ivNever, ivInCustomizing, ivAlways };
BX_ENUM_NAMES(TdxBarItemVisible, "ivNever", "ivInCustomizing", "ivAlways")

enum TdxBarItemAlign { iaLeft, iaCenter, iaRight, iaClient };
BX_ENUM_NAMES(TdxBarItemAlign, "iaLeft", "iaCenter", "iaRight", "iaClient")

enum TdxBarButtonStyle { bsDefault, bsChecked, bsDropDown };
BX_ENUM_NAMES(TdxBarButtonStyle, "bsDefault", "bsChecked", "bsDropDown")

enum TdxBarPaintStyle { psStandard, psCaption, psCaptionInMenu, psCaptionGlyph };
BX_ENUM_NAMES(TdxBarPaintStyle, "psStandard", "psCaption", "psCaptionInMenu", "psCaptionGlyph")

// Which aspects a link overrides of its item.
enum TdxBarUserDefine { udCaption, udGlyph, udPaintStyle, udWidth };
BX_ENUM_NAMES(TdxBarUserDefine, "udCaption", "udGlyph", "udPaintStyle", "udWidth")
using TdxBarUserDefines = TSet<TdxBarUserDefine>;

enum TdxBarBorderStyle { bbsNone, bbsSingle };
BX_ENUM_NAMES(TdxBarBorderStyle, "bbsNone", "bbsSingle")

enum TdxBarManagerStyle { bmsStandard, bmsEnhanced, bmsFlat, bmsXP, bmsOffice11, bmsUseLookAndFeel };
BX_ENUM_NAMES(TdxBarManagerStyle, "bmsStandard", "bmsEnhanced", "bmsFlat", "bmsXP", "bmsOffice11",
              "bmsUseLookAndFeel")

enum TdxBarMenuAnimations { maNone, maRandom, maUnfold, maSlide, maFade };
BX_ENUM_NAMES(TdxBarMenuAnimations, "maNone", "maRandom", "maUnfold", "maSlide", "maFade")

enum TdxBarDockAlign { dalNone, dalTop, dalBottom, dalLeft, dalRight };
BX_ENUM_NAMES(TdxBarDockAlign, "dalNone", "dalTop", "dalBottom", "dalLeft", "dalRight")

// The painter "class" of a style: painters keep no state, each class has one instance.
using TdxBarItemControlPainterClass = const TdxBarItemControlPainter*;

using TdxBarEvent = Event<void(TdxBarManager* Sender, TdxBar* ABar)>;
using TdxBarItemLinkEvent = Event<void(TdxBarManager* Sender, TdxBarItemLink* AItemLink)>;
using TdxBarDockingEvent =
    Event<void(TdxBar* Sender, TdxBarDockingStyle Style, TdxDockControl* DockControl, bool& CanDocking)>;
using TdxBarMenuMergeEvent = Event<void(TdxBarManager* Sender, TdxBarManager* ChildBarManager, bool AddItems)>;
using TdxBarShowPopupEvent = Event<void(TdxBarManager* Sender, TdxBarItemLinks* PopupItemLinks)>;
using TdxBarItemEvent = Event<void(TdxBarManager* Sender, TdxBarItem* ClickedItem)>;
using TdxBarPopupMenuLinkActionEvent =
    Event<void(TdxBarPopupMenuLink* Sender, int& X, int& Y, bool ClickedByMouse, bool& AllowPopup)>;
using TdxBarPaintSubMenuBarEvent = Event<void(TObject* Sender, TCanvas* ACanvas, const RECT& R)>;
