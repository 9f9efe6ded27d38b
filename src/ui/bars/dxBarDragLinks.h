#pragma once
// Dragging links while the manager customizes: a press on a link that moves out of the drag
// rectangle starts the manager's modal drag loop (TdxBarManager::BarItemDragAndDrop), which
// moves the link within its bar, to another bar or into an open menu, copies it with Ctrl
// held, removes it when dropped outside every bar, and gives or takes its group separator by a
// small sideways drag onto itself. A command dragged from the customize dialog's list makes a
// new link where it is dropped. While the drag runs an inverted I-beam marks the insertion
// place.

#include "platform/classes/Classes.h"
#include "platform/vcl/ControlsMessages.h"
#include "platform/vcl/Graphics.h"
#include "platform/win/Windows.h"

class TCustomdxBarControl;
class TdxBarItem;
class TdxBarItemControl;
class TdxBarItemLink;
class TdxBarManager;

// Where a drop would put the link: the item control under the point, and whether the point lies
// on the group boundary in front of it (AtGroupBoundary), on its leading side (Before), in a
// list stacked downwards (VerticalList).
struct TdxBarDropPlace {
  TdxBarItemControl* Control = nullptr;
  bool AtGroupBoundary = false;
  bool Before = false;
  bool VerticalList = false;
};

// Whether a drop at the place would change anything, so that the insertion mark shows: never
// without a control; always for a command (no dragged link) or a copy; never where the dragged
// link would stay where it is.
bool dxBarInsertionMarkShown(TdxBarItemLink* ADraggedLink, bool ACopy, const TdxBarDropPlace& APlace);

// The six one-pixel strokes of the I-beam for the place, in the bar's client coordinates
// (empty without a control): 6 pixels across at the leading edge of a control or 6 pixels inside
// its trailing edge, turned in a vertical list.
void dxBarInsertionMarkStrokes(const TdxBarDropPlace& APlace, TRect AStrokes[6]);

// The mark shown now (at most one): inverted on the bar's client area, so that drawing it twice
// removes it. A bar that repaints keeps the mark (it inverts it again in what it painted); a bar
// that goes takes its mark with it.
void dxBarShowInsertionMark(TCustomdxBarControl* ABar, const TdxBarDropPlace& APlace);
void dxBarHideInsertionMark();
bool dxBarInsertionMarkVisible();

// Starts dragging a command (an item without a link, as from the customize dialog's command
// list): returns when the drag ends; a drop on a bar or into a menu makes a new link there.
void dxBarDragCommand(TdxBarManager* AManager, TdxBarItem* AItem);

// The customize dialog's window for a manager (null when none is open): the drag captures the
// mouse there and a point over it is over no bar. The dialog's unit registers the query.
using TdxBarCustomizingFormWindowQuery = HWND (*)(TdxBarManager* AManager);
void SetCustomizingFormWindowQuery(TdxBarCustomizingFormWindowQuery AQuery);
TdxBarCustomizingFormWindowQuery CustomizingFormWindowQuery();
HWND dxBarCustomizingFormWindow(TdxBarManager* AManager);

namespace bx_ui_bars {
// Mouse messages of a bar control while its manager customizes: a left press on a link waits to
// become a drag, a move out of the drag rectangle starts it, a release before ends the wait; a
// right press selects the link and opens its customizing popup. True when the message was
// taken.
bool CustomizingMouseMessage(TCustomdxBarControl* ABar, TMessage& Message);
// The bar painted part of itself: the insertion mark on it and the customizing selection's
// frame are drawn again over what was painted.
void PaintCustomizingMarks(TCustomdxBarControl* ABar, HDC DC);
}  // namespace bx_ui_bars
