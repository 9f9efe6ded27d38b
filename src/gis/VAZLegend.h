#pragma once
// The legend of a map control: one panel per layer (shape lists and image layers) with a check
// box for its visibility, a mark drawn in its styles and its caption; sub-lists indented under
// their parent list and collapsible. A click selects a panel (and makes its list the map's
// active one), a click on the check box shows or hides the layer, a click on the mark of the
// selected panel opens the layer's style window, and dragging a panel onto another reorders the
// map's layers.
//
// What it costs: the panels shown are found from the first one on the screen; the list of
// items and the total height are kept until the map's layers, a collapse or the options change.

#include <deque>
#include <memory>
#include <unordered_map>
#include <vector>

#include "gis/GISImage.h"
#include "platform/vcl/Controls.h"
#include "platform/vcl/StdCtrls.h"

enum TlegendItem { liCheckbox, liMark, liCaption, liExpandButton, liOther };
BX_ENUM_NAMES(TlegendItem, "liCheckbox", "liMark", "liCaption", "liExpandButton", "liOther")
enum TCheckMarkType { cmBlack, cmFlat, cmSmall };
BX_ENUM_NAMES(TCheckMarkType, "cmBlack", "cmFlat", "cmSmall")
enum TMarkLocation { mlInline, mlBelow };
BX_ENUM_NAMES(TMarkLocation, "mlInline", "mlBelow")

using TOnCheckEvent = Event<void(TObject* Sender, const String& Title, TSVOGISObject* Data, bool Checked)>;
using TOnSelectItem = Event<void(TObject* Sender, TMouseButton Button, TShiftState Shift, int X, int Y, int Index,
                                 TSVOGISObject* Data, TlegendItem Item)>;
using TOnDrawPanel = Event<void(TSVOGISObject* APanel, const TRect& ARect)>;

// The six check-box pictures of the three sets (16 x 16, pixel (0, 0) transparent): "CHECK",
// "UNCHECK", "REDCHECK", "REDUNCHECK", "SMALLCHECK", "SMALLUNCHECK"; false for another name.
bool LoadLegendCheckBitmap(const String& Name, TBitmap& Bitmap);

class TSVOLegend : public TCustomControl {
  BX_CLASS(TSVOLegend, TCustomControl)
public:
  static void PublishProperties(TPublisher<TSVOLegend>& P);
  explicit TSVOLegend(TComponent* AOwner);
  ~TSVOLegend() override;

  // ---- the map and its layers
  TSVOGISImage* Map() const { return FMap; }
  // Used by the map's Legend writer.
  void SetMap(TSVOGISImage* Map);
  // The map's layers changed (added, removed, moved): the items are gathered again.
  void LayersChanged();
  // A layer came into the map at MapPosition: one on top is put in front of the items at the
  // cost of one item (the panels on screen), any other makes the items be gathered again.
  void LayerInserted(TSVOGISObject* Item, int MapPosition);
  int ItemCount();
  TSVOGISObject* Items(int I);  // nil outside
  int IndexOfItem(const TSVOGISObject* Item);
  int SelectedIndex() const { return FSelected; }
  void SelectItem(int I);
  // The panel holding a client point, searched from the first shown one; -1 outside.
  int ItemAt(const TPoint& P);
  TRect PanelRect(int I);
  int PanelHeight(int I);
  int FirstShown() const { return FFirst; }
  void SetFirstShown(int Value);
  bool IsUpdating() const { return FUpdating; }
  void BeginUpdate() { FUpdating = true; }
  void EndUpdate();

  // ---- properties
  bool AutoSizePanels() const { return FAutoSizePanels; }
  void SetAutoSizePanels(bool Value);
  bool Beveled() const { return FBeveled; }
  void SetBeveled(bool Value);
  bool CheckMarks() const { return FCheckMarks; }
  void SetCheckMarks(bool Value);
  TCheckMarkType CheckMark() const { return FCheckMark; }
  void SetCheckMark(TCheckMarkType Value);
  bool DefaultActions() const { return FDefaultActions; }
  void SetDefaultActions(bool Value) { FDefaultActions = Value; }
  TSVOShapeType DefaultMarkStyle() const { return FDefaultMarkStyle; }
  void SetDefaultMarkStyle(TSVOShapeType Value);
  bool DefaultWindows() const { return FDefaultWindows; }
  void SetDefaultWindows(bool Value) { FDefaultWindows = Value; }
  bool Flat() const { return FFlat; }
  void SetFlat(bool Value);
  int ItemHeight() const { return FItemHeight; }
  void SetItemHeight(int Value);
  TMarkLocation MarkLocation() const { return FMarkLocation; }
  void SetMarkLocation(TMarkLocation Value);
  int MarkWidth() const { return FMarkWidth; }
  void SetMarkWidth(int Value);
  int Margin() const { return FMargin; }
  void SetMargin(int Value);
  TSVOShapeTypeSet Options() const { return FOptions; }
  void SetOptions(TSVOShapeTypeSet Value);
  TColor SelectedColor() const { return FSelectedColor; }
  void SetSelectedColor(TColor Value);
  int SubItemIndent() const { return FSubItemIndent; }
  void SetSubItemIndent(int Value);
  TScrollBar* ScrollBar() const { return FScrollBar; }
  // The layout of the parts of a panel (relative to its top left, before the indent).
  const TRect& BoxRect() const { return FBox; }
  const TRect& CheckZone() const { return FCheckZone; }
  int CaptionLeft() const { return FCaptionLeft; }
  TPoint PointCentre() const { return FPointCentre; }

  TOnCheckEvent OnCheck;
  TOnSelectItem OnSelectItem;
  TOnDrawPanel OnDrawPanel;

  // Left on the mark with DefaultWindows opens the layer's style window at (X, Y) of the
  // screen; true when the style changed. Right with a popup menu that does not pop up by
  // itself shows the menu there.
  virtual bool DefaultWindowAction(TMouseButton Button, TShiftState Shift, TlegendItem Part, int Y, int X);
  void Notification(TComponent* AComponent, TOperation Operation) override;

protected:
  void Paint() override;
  void Resize() override;
  void MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y) override;
  void MouseMove(TShiftState Shift, int X, int Y) override;
  void MouseUp(TMouseButton Button, TShiftState Shift, int X, int Y) override;
  bool DoMouseWheel(TShiftState Shift, int WheelDelta, TPoint MousePos) override;

private:
  void Layout();
  void Gather();
  // Whether the panels of all items together are taller than Height.
  bool PanelsTallerThan(int Height);
  bool Hidden(const TSVOGISObject* Item) const;
  int IndentOf(const TSVOGISObject* Item) const;
  int ExtraOf(const TSVOGISObject* Item) const;
  TRect ExpandButtonRect(const TRect& Panel) const;
  int PanelRight();
  void DrawItem(TCanvas* Canvas, int Index, bool Selected, const TRect& Rect);
  void DrawFrame(int Index, bool Erase, int PenWidth);
  void DrawExpandButton(TCanvas* Canvas, const TRect& Panel, bool Collapsed, bool Pressed);
  void ScrollBarChange(TObject* Sender);
  void UpdateScrollBar();
  void MoveItem(int From, int To);
  TlegendItem PartAt(int Index, int X, int Y);

  TSVOGISImage* FMap = nullptr;
  TScrollBar* FScrollBar = nullptr;  // a child, owned by the legend
  std::deque<TSVOGISObject*> FItems;
  // Item -> its key; its index in FItems is the key less FIndexBase, so that an item put in
  // front moves the others' indexes without touching them.
  std::unordered_map<const TSVOGISObject*, long long> FIndexOf;
  long long FIndexBase = 0;
  bool FItemsValid = false;
  int FFirst = 0;
  int FSelected = -1;
  int FDragSource = -1, FDropTarget = -1;
  bool FClickedSelected = false;
  bool FUpdating = false;
  bool FLayoutValid = false;
  std::unique_ptr<TBitmap> FChecked, FUnchecked;

  bool FAutoSizePanels = true, FBeveled = true, FCheckMarks = true, FDefaultActions = true, FDefaultWindows = true;
  bool FFlat = false;
  TCheckMarkType FCheckMark = cmBlack;
  TSVOShapeType FDefaultMarkStyle = stPolygon;
  int FItemHeight = 50;
  TMarkLocation FMarkLocation = mlInline;
  int FMarkWidth = 30, FMargin = 5, FSubItemIndent = 10;
  TSVOShapeTypeSet FOptions{stPoint, stMultipoint, stLine, stPolygon, stImage};
  TColor FSelectedColor = clBtnFace;
  // Layout.
  TRect FBox{};
  TPoint FZig[4]{};
  TPoint FPointCentre{};
  TRect FCheckZone{};
  int FCaptionLeft = 0;
};

void RegisterLegend();
