#pragma once
// The map control: a windowed, custom-painted control that shows shape lists in world
// coordinates, draws them into an off-screen bitmap and copies that to the screen. It keeps the
// map extent (what the user asked to see) and the view fitted to it (aspect kept, an edge
// added); the mouse modes zoom (with a history of 100 levels), pan by dragging the bitmap,
// select by click or rubber band, identify, and measure. Rubber bands are drawn with an XOR pen
// straight on the control and erased by drawing them again.
//
// With ProjectionActive, the world positions it reports go through a projection transform
// (source ProjectionFrom, target ProjectionTo, their settings in ProjectionFromParams and
// ProjectionToParams); a point the transform cannot take is reported as the failure pair
// (8.095238095238095e307, 8.095238095238095e307).
//
// Image layers (AttachImage) are drawn first, under the shape lists: at their own pixel size
// while the map is not zoomed, resampled with ImageStretchMethod's filter when it is.
//
// Editing (GISImageEdit.cpp): moPick moves whole shapes, moNodeAdd, moNodePick and
// moNodeDelete add, drag and delete vertices of the selected shape, moCut splits a line at a
// vertex, and the moNew... modes sketch rectangles, ellipses, lines, polygons and points into
// the active shape list. A line or polygon sketch ends with a double click (FinishSketch).
//
// Not here yet (seam): the legend.

#include <array>
#include <deque>
#include <memory>
#include <vector>

#include "gis/GISPieCharts.h"
#include "gis/GISShapeList.h"
#include "gis/ProjectionsUnit.h"
#include "gis/ResampleUnit.h"
#include "platform/vcl/Controls.h"
#include "platform/vcl/Forms.h"

enum TMode {
  moDefault, moCross, moCut, moZoomIn, moZoomOut, moPan, moOpenHand, moCloseHand, moIDShape, moIDPoint, moDistance,
  moPick, moNodeAdd, moNodePick, moNodeDelete, moNewRect, moNewEllipse, moNewLine, moNewPolygon, moNewPoint, moNone
};
BX_ENUM_NAMES(TMode, "moDefault", "moCross", "moCut", "moZoomIn", "moZoomOut", "moPan", "moOpenHand", "moCloseHand",
              "moIDShape", "moIDPoint", "moDistance", "moPick", "moNodeAdd", "moNodePick", "moNodeDelete",
              "moNewRect", "moNewEllipse", "moNewLine", "moNewPolygon", "moNewPoint", "moNone")

// The resampling filters of image layers.

// The mode cursors, registered under these ids by the first map control.
constexpr TCursor crZoomIn = -1445, crZoomOut = -1446, crIDShape = -1447, crIDPoint = -1448, crDistance = -1449,
                  crOpenHand = -1451, crCloseHand = -1452, crNodeDelete = -1453, crPick = -1454, crNodeAdd = -1455,
                  crNodePick = -1456, crCutLine = -1458, crNewEllipse = -1459, crNewRect = -1460, crNewLine = -1461,
                  crNewPolygon = -1462, crNewPoint = -1463, crNodeDeleteHot = -1464, crNodeAddHot = -1465;
// Registers the cursor images as named resources and the mode cursors under their ids.
void RegisterMapCursors();

// The cleared extent of the map control (a union replaces it like the empty extent).
constexpr double ClearedExtentValue = 8.095238095238095e307;
constexpr TSVOExtent ClearedExtent{ClearedExtentValue, ClearedExtentValue, -ClearedExtentValue, -ClearedExtentValue};
// Empty for view computation: on either axis the minimum at least, and the maximum at most,
// the cleared values.
bool IsEmptyMapExtent(const TSVOExtent& E);
// All four coordinates are numbers (not infinite, not NaN).
bool IsFiniteExtent(const TSVOExtent& E);

using TGISMouseEvent = Event<void(TObject* Sender, TMouseButton Button, TShiftState Shift, int X, int Y, bool& Handled)>;
using TAddShapeListEvent = Event<void(TObject* Sender, TSVOShapeList* AShapeList)>;

class TSVOImageLayer;
class TSVOLegend;
// Before an image layer draws (Sender the map): setting CancelImage skips the picture.
using TGISImageEvent = Event<void(TObject* Sender, TSVOImageLayer* AnImage, bool& CancelImage)>;
// Replaces the resampling of a zoomed picture: fill Destination (sized) from BitmapToScale.
using TGISStretchImageEvent = Event<void(TObject* Sender, TBitmap* BitmapToScale, TBitmap* Destination)>;

// A georeferenced picture under the shape lists of a map. Unzoomed, the picture is drawn at
// its own pixel size at the screen position of its extent's top-left corner; zoomed, the part
// inside the view is cut out and resampled to the map's bitmap.
class TSVOImageLayer : public TSVOGISObject {
  BX_CLASS(TSVOImageLayer, TSVOGISObject)
public:
  TSVOImageLayer();
  // Leaves its map's image list first.
  ~TSVOImageLayer() override;

  TBitmap* Picture() const { return FPicture.get(); }
  bool ExtentSet() const { return FExtentSet; }
  // The part of the picture drawn last (left, top, width, height in picture pixels).
  const TRect& SourceRect() const { return FSourceRect; }
  void SetExtent(const TSVOExtent& Extent) override;
  // True when the picture was drawn.
  bool Draw() override;
  // The pixel of the extent's top-left corner ((0, 0) without a map); a corner beyond the
  // pixels there are is given as the nearest one.
  TPoint ScreenPosition();
  // The picture pixel of the extent's top-left corner within the layers of the map, as
  // ScreenPosition limited.
  TPoint ImageOffset();

  TGISImageEvent OnBeforeDraw;
  TGISStretchImageEvent OnStretch;

private:
  friend class TSVOGISImage;
  // ScreenPosition and ImageOffset as numbers, unrounded by type: false when there is none.
  bool ScreenCorner(double& X, double& Y) const;
  bool OffsetInLayers(double& X, double& Y) const;
  std::unique_ptr<TBitmap> FPicture;
  bool FExtentSet = true;
  TRect FSourceRect{0, 0, 0, 0};
  TPoint FScreenPosition{0, 0};
  TAliveLink FAlive;
};

class TSVOCustomGISCanvas : public TCustomControl {
  BX_CLASS(TSVOCustomGISCanvas, TCustomControl)
public:
  explicit TSVOCustomGISCanvas(TComponent* AOwner) : TCustomControl(AOwner) {}
  virtual void RedrawMap() = 0;
};

class TSVOGISImage : public TSVOCustomGISCanvas {
  BX_CLASS(TSVOGISImage, TSVOCustomGISCanvas)
  friend class TSVOImageLayer;

public:
  static void PublishProperties(TPublisher<TSVOGISImage>& P);
  explicit TSVOGISImage(TComponent* AOwner);
  ~TSVOGISImage() override;

  // ---- layers
  // Inserts at the parent's position (or on top without a parent); returns the position.
  int AddShapeList(TSVOShapeList* List);
  int InsertShapeList(int Index, TSVOShapeList* List);
  // Detaches the list (no redraw); false when it is not attached here.
  bool RemoveShapeList(TSVOShapeList* List);
  TSVOShapeList* ShapeLists(int I) const;  // nil outside
  int ShapeListCount() const { return int(FShapeLists.size()); }
  TSVOShapeList* ActiveShapeList() const { return FActiveList; }
  void SetActiveShapeList(TSVOShapeList* List);
  TSVOShapeObject* SelectedShape() const { return FSelectedShape; }
  // Called by lists and shapes that go, so that nothing here points at them.
  void ListDestroyed(TSVOShapeList* List);
  void ShapeDestroyed(TSVOShapeObject* Shape);
  // Moves Source with its sub-lists before Target (moving up) or after Target and its sub-lists
  // (moving down); both must have the same parent list, whose sub-list order follows. False
  // (nothing moved) when the parents differ or a list is not attached.
  bool MoveShapeList(TSVOShapeList* Source, TSVOShapeList* Target);
  // The legend that lists the layers (not owned; told of layer changes and the active list).
  TSVOLegend* Legend() const { return FLegend; }
  void SetLegend(TSVOLegend* Value);
  void Notification(TComponent* AComponent, TOperation Operation) override;
  // Tells the legend that the layers changed (nothing while it is updating).
  void LegendLayersChanged();
  // An attached list's selection became non-empty (true) or empty (false): clearing the
  // selection looks at the lists only while some list has one.
  void ListSelectionChanged(bool NowSelected) { FListsSelecting += NowSelected ? 1 : -1; }

  // ---- view
  void RedrawMap() override;
  void Repaint() override;
  const TSVOViewParams& View() const { return FView; }
  const TSVOExtent& MapExtent() const { return FMapExtent; }
  void SetMapExtent(const TSVOExtent& E) { FMapExtent = E; }
  // Widens the map extent by E (taken by value) and fits the view to the map extent.
  void SetViewExtent(TSVOExtent E);
  TSVOViewParams ComputeView(int Width, int Height, TSVOExtent Extent, double Fraction);
  void AspectFit(int Width, int Height, TSVOExtent& Extent);
  // Pixel of a world point (ties to even); ERangeError outside the 32-bit range.
  TPoint WorldToScreen(const TDoublePoint& P) const;
  TDoublePoint ScreenToWorld(int X, int Y);
  TDoublePoint ScreenToWorldPlain(int X, int Y);
  // The mouse's world position at the last press, move or release: through the projection
  // transform and without it.
  const TDoublePoint& WorldPos() const { return FWorldPos; }
  const TDoublePoint& WorldPosPlain() const { return FWorldPosPlain; }
  virtual void SyncListView(TSVOShapeList* List);
  // The off-screen picture, drawn first when a redraw is pending (see RedrawLater).
  TBitmap* Bitmap();
  // An attached list's extent changed: grew by Widened, or anyhow when Widened is nil.
  void ListExtentChanged(const TSVOExtent* Widened);
  void ClearBackground(TCanvas* Canvas);
  void EraseView();
  void ResetExtents();
  bool ExtentOverlapsMap(const TSVOExtent& E) const;
  // The client size; while image layers are attached and the map is not zoomed, at least the
  // layers extent measured in picture pixels.
  int BufferWidth();
  int BufferHeight();
  // Image layers: a copy of Picture shown over Extent (world units); the image resolution
  // follows from the two. The map owns its image layers.
  TSVOImageLayer* AttachImage(const TBitmap& Picture, const TSVOExtent& Extent);
  void RemoveImageLayer(TSVOImageLayer* Layer);  // frees it
  int ImageLayerCount() const { return int(FImageLayers.size()); }
  TSVOImageLayer* ImageLayers(int Index) const { return FImageLayers[size_t(Index)]; }
  double ImageResolutionX() const { return FImageResolutionX; }
  double ImageResolutionY() const { return FImageResolutionY; }
  const TSVOExtent& LayersExtent() const { return FLayersExtent; }
  const TRect& ImageOrigin() const { return FImageOrigin; }
  bool RedrawEnabled() const { return FRedrawEnabled; }
  void SetRedrawEnabled(bool Value) { FRedrawEnabled = Value; }

  // ---- navigation and selection
  TMode Mode() const { return FMode; }
  void SetMode(TMode Value);
  void UpdateModeCursor(TMode Value);
  void ZoomToRect(TSVOExtent E);
  void ZoomOut();
  void ZoomToFirst();
  void ZoomAll();
  static TSVOExtent NormalizeRect(const TSVOExtent& E);
  void ScrollStep();
  int ZoomLevel() const { return FZoomLevel; }
  const TSVOExtent& ZoomHistory(int Level) const { return FZoomHistory[size_t(std::abs(Level))]; }
  int PickShape(bool Select, int X, TSVOShapeList* List, int Y);
  bool SelectAt(TMouseButton Button, TShiftState Shift, int X, int Y);
  void SelectInRect(const TRect& Rect);
  void ClearSelection(TShiftState Shift);
  void BlinkShape(TSVOShapeList* List, int Index);

  // ---- properties
  Integer ArrowSize() const { return FArrowSize; }
  void SetArrowSize(Integer Value) { FArrowSize = Value; }
  Integer BlinkCount() const { return FBlinkCount; }
  void SetBlinkCount(Integer Value) { FBlinkCount = Value; }
  Integer BlinkRate() const { return FBlinkRate; }
  void SetBlinkRate(Integer Value) { FBlinkRate = Value; }
  bool BlinkSelection() const { return FBlinkSelection; }
  void SetBlinkSelection(bool Value) { FBlinkSelection = Value; }
  bool BlinkThenPersist() const { return FBlinkThenPersist; }
  void SetBlinkThenPersist(bool Value) { FBlinkThenPersist = Value; }
  TBorderStyle BorderStyle() const { return FBorderStyle; }
  void SetBorderStyle(TBorderStyle Value);
  Integer EdgeBuffer() const { return FEdgeBuffer; }
  void SetEdgeBuffer(Integer Value);
  bool Flat() const { return FFlat; }
  void SetFlat(bool Value);
  Integer DisplayPercent() const { return FDisplayPercent; }
  // Outside 0..100 shows "Valid integer range is 0 to 100" and keeps the old value.
  void SetDisplayPercent(Integer Value);
  bool IDSelectedOnly() const { return FIDSelectedOnly; }
  void SetIDSelectedOnly(bool Value) { FIDSelectedOnly = Value; }
  TStrechMethod ImageStretchMethod() const { return FImageStretchMethod; }
  void SetImageStretchMethod(TStrechMethod Value) { FImageStretchMethod = Value; }
  bool ModeCursorOff() const { return FModeCursorOff; }
  void SetModeCursorOff(bool Value);
  Integer PickNodeRadius() const { return FPickNodeRadius; }
  void SetPickNodeRadius(Integer Value) { FPickNodeRadius = Value; }
  bool ProjectionActive() const { return FProjectionActive; }
  void SetProjectionActive(bool Value) { FProjectionActive = Value; }
  TProjectionType ProjectionFrom() const { return FProjectionFrom; }
  void SetProjectionFrom(TProjectionType Value);
  TProjectionType ProjectionTo() const { return FProjectionTo; }
  void SetProjectionTo(TProjectionType Value);
  // The transform's two projections; assigning copies the settings into them.
  TSVOProjection* ProjectionFromParams() const { return FTransform->FromProjection(); }
  void SetProjectionFromParams(TSVOProjection* Value);
  TSVOProjection* ProjectionToParams() const { return FTransform->ToProjection(); }
  void SetProjectionToParams(TSVOProjection* Value);
  TSVOTransformProjections& Transform() const { return *FTransform; }
  // Drawn after the layers while it has a shape list.
  TSVOPieCharts* PieCharts() const { return FPieCharts.get(); }
  bool Scrollable() const { return FScrollable; }
  void SetScrollable(bool Value);
  bool ScrollAllwaysVisible() const { return FScrollAllwaysVisible; }
  void SetScrollAllwaysVisible(bool Value);
  Integer ScrollPercent() const { return FScrollPercent; }
  // Outside 0..100 shows "Scroll percent must be between 0 and 100" and keeps the old value.
  void SetScrollPercent(Integer Value);
  bool ShowCrossHairs() const { return FShowCrossHairs; }
  void SetShowCrossHairs(bool Value) { FShowCrossHairs = Value; }
  Integer UndoLimit() const { return FUndoLimit; }
  void SetUndoLimit(Integer Value) { FUndoLimit = Value; }

  // ---- editing
  // The vertex of the selected shape within PickNodeRadius pixels of (X, Y), the first one in
  // part and point order; (-1, -1) when none.
  struct TVertexHit {
    int Part = -1;
    int Point = -1;
  };
  TVertexHit HitVertex(int X, int Y);
  // The first segment of the selected shape within PickNodeRadius pixels of (X, Y); Inside
  // when a polygon part holds the point.
  struct TSegmentHit {
    int Part = -1;
    int Segment = -1;
    bool OnSegment = false;
    bool Inside = false;
  };
  TSegmentHit HitSegment(int X, int Y);
  // Records the selected shape's geometry in the undo log (at most UndoLimit entries, the
  // oldest dropped; entries whose shape has gone are dropped first).
  void SaveUndo();
  int UndoCount() const { return int(FUndoLog.size()); }
  // Closes the sketched ring (or ends the line), fills "AREA" and "PERIMETER" when the list
  // has those fields, and shows the list's extent.
  void FinishSketch();
  bool SketchInProgress() const { return FSketching; }

  TGISMouseEvent OnAddShape, OnDistance, OnGrab, OnNodePick, OnPick, OnShapeID, OnZoomIn, OnZoomOut;
  TAddShapeListEvent OnAddShapeList;
  TAfterShapeAddedEvent OnAfterShapeAdded;
  TNotifyEvent OnEditShape, OnRepaint, OnShapeChange;

  std::shared_ptr<const bool> AliveLink() const { return FAlive.Watch(); }

protected:
  void CreateParams(TCreateParams& Params) override;
  void Paint() override;
  void Resize() override;
  void MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y) override;
  void MouseMove(TShiftState Shift, int X, int Y) override;
  void MouseUp(TMouseButton Button, TShiftState Shift, int X, int Y) override;
  void CMColorChanged(TMessage& Message) override;
  void CMCtl3DChanged(TMessage& Message) override;
  void CMMouseEnter(TMessage& Message) override;
  void CMMouseLeave(TMessage& Message) override;
  virtual void DrawImageLayers();
  void DblClick() override;

private:
  void SyncListViewHandler(TObject* Sender) { SyncListView(static_cast<TSVOShapeList*>(Sender)); }
  void ListShapeAdded(TObject* Sender, TSVOShapeObject* Shape) { OnAfterShapeAdded(Sender, Shape); }
  // Lets the list go: it keeps nothing that points at this map.
  void DetachList(TSVOShapeList* List);
  void ComputeLayersExtent();
  // The union of the attached shape lists' extents: kept as lists come, worked out again after
  // a list went or an extent changed other than by growing.
  const TSVOExtent& ListsExtent();
  // ZoomAll without the drawing.
  void FitToAll();
  // A full redraw when the picture is next needed (painted, read through Bitmap or RedrawMap):
  // attaching many lists one by one costs one redraw, not one each.
  void RedrawLater();
  // The off-screen bitmap, made when missing; no pending redraw runs.
  TBitmap* EnsureBitmap();
  void DrawSubLists(TSVOShapeList* List);
  void CopyBitmapToScreen();
  void DrawScrollButtons();
  TRect ScrollButtonRect(int Code);
  int ScrollButtonAt(int X, int Y);
  void DrawRubberBand(const TPoint& A, const TPoint& B);
  void DrawCrossHair(const TPoint& P);
  void DrawDistance(TCanvas* Canvas, const TPoint& To, bool Arrow);
  void DrawShapeEverywhere(TSVOShapeList* List, TSVOShapeObject* Shape);
  bool IsDrawingMode(TMode M) const { return M >= moNewRect && M <= moNewPoint; }
  void CheckZoomStep();
  static bool IsEditMode(TMode M) { return M >= moPick && M <= moNewPoint; }
  void EditMouseDown(TMouseButton Button, TShiftState Shift, int X, int Y);
  void EditMouseMove(TShiftState Shift, int X, int Y, bool Dragging);
  void EditMouseUp(TMouseButton Button, TShiftState Shift, int X, int Y);
  void EditRelease(TMouseButton Button, TShiftState Shift, int X, int Y);
  void SketchRelease(TMouseButton Button, TShiftState Shift, int X, int Y);
  TCanvas* XorCanvas();
  void DrawSketchBand(const TPoint& To);
  void DrawVertexBand();
  void DrawPickOutline();
  TPoint PixelOf(double X, double Y) const;
  TSVOShapeObject* LiveSelected();

  // One entry of the undo log: the shape (linked weakly) and a copy of its geometry.
  struct TUndoRecord {
    TSVOShapeList* List = nullptr;
    TSVOShapeObject* Shape = nullptr;
    std::shared_ptr<const bool> Alive;
    int Kind = 0;  // 1 point, 2 line, 5 polygon
    TDoublePoint Position{};
    std::vector<std::vector<TShapePoint>> Parts;
  };
  std::vector<TUndoRecord> FUndoLog;
  bool FPickedMoved = false;
  bool FSketching = false;
  bool FSketchDoubleClicked = false;
  bool FNodeHot = false;
  TVertexHit FVertexHit;
  TPoint FVertexBand[3]{};
  bool FVertexBandShown = false;
  TSVOShapeObject* FSketchShape = nullptr;
  std::shared_ptr<const bool> FSketchAlive;
  // Buckets of the selected shape's segments for the hover hit tests: built for the shape
  // that is selected, again after each edit.
  struct TSegmentBuckets;
  std::shared_ptr<TSegmentBuckets> FBuckets;
  TSegmentBuckets* Buckets(TSVOManyPointsShape* Shape);
  // A shape's points changed: its extents and measures, and the hover buckets.
  void ShapePointsEdited(TSVOManyPointsShape* Shape);
  // Redraws after an edit, shows it and tells OnShapeChange; false when the map went meanwhile.
  bool ShowShapeChange();
  TSegmentHit FindSegment(int X, int Y, bool WantInside);

  // Layer order, 0 on top; a list added on top goes in front of the others at no cost.
  std::deque<TSVOShapeList*> FShapeLists;
  TSVOExtent FListsExtent = EmptyExtent;
  bool FListsExtentKnown = false;
  bool FRedrawPending = false;
  int FImageLayerCount = 0;
  bool FImageAspect = false;
  TSVOExtent FMapExtent{-180, 90, 180, -90};
  TSVOExtent FLayersExtent = ClearedExtent;
  double FImageResolutionX = 0, FImageResolutionY = 0;
  TRect FImageOrigin{0, 0, 0, 0};
  double FEdgeFraction = 0.05;
  double FMinZoomSize = 0.01;
  TSVOViewParams FView;
  std::unique_ptr<TBitmap> FBitmap;
  TSVOShapeList* FActiveList = nullptr;
  TSVOShapeObject* FSelectedShape = nullptr;
  int FZoomLevel = 0;
  std::array<TSVOExtent, 101> FZoomHistory{};
  bool FRedrawEnabled = true;

  // mouse state
  TPoint FAnchor{-1, -1};
  TPoint FLastMouse{-1, -1};
  TDoublePoint FWorldPos{}, FWorldPosPlain{};
  TPoint FDragOffset{0, 0};
  int FScrollButton = 0;
  int FHotScrollButton = 0;
  bool FPressHere = false;
  bool FFirstMeasure = false;
  bool FCrossHairShown = false;
  TPoint FArrowCorners[2]{};

  // properties
  Integer FArrowSize = 15;
  Integer FBlinkCount = 3;
  Integer FBlinkRate = 150;
  bool FBlinkSelection = false;
  bool FBlinkThenPersist = false;
  TBorderStyle FBorderStyle = bsSingle;
  Integer FEdgeBuffer = 5;
  bool FFlat = false;
  Integer FDisplayPercent = 0;
  bool FIDSelectedOnly = false;
  TStrechMethod FImageStretchMethod = stHermite;
  TMode FMode = moDefault;
  bool FModeCursorOff = false;
  Integer FPickNodeRadius = 2;
  bool FProjectionActive = false;
  TProjectionType FProjectionFrom = projLatLon;
  TProjectionType FProjectionTo = projLatLon;
  std::unique_ptr<TSVOTransformProjections> FTransform = std::make_unique<TSVOTransformProjections>();
  bool FScrollable = false;
  bool FScrollAllwaysVisible = false;
  Integer FScrollPercent = 0;
  bool FShowCrossHairs = false;
  Integer FUndoLimit = 20;
  std::vector<TSVOImageLayer*> FImageLayers;
  TSVOLegend* FLegend = nullptr;
  int FListsSelecting = 0;  // attached lists with a selection
  std::unique_ptr<TSVOPieCharts> FPieCharts = std::make_unique<TSVOPieCharts>();
  TAliveLink FAlive;
};

void RegisterGISClasses();
