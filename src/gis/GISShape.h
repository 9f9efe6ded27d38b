#pragma once
// The shape model: the GIS layer base TSVOGISObject, and the shapes: a point, a set of points,
// a polyline or a polygon, each made of parts (arrays of points in world coordinates). A shape
// carries its own drawing style, its attribute record and the flags the map control and the
// shape list set on it; it measures itself (extent, area, length, perimeter, label anchors),
// draws itself through a map view and has a stream form (version 100).
//
// A shape created with a shape list, record collection or field set as owner is in that
// collection (and list) from its creation on; its record is its row there. Destroying a shape
// takes it out of its list, the list's selection and the collection.

#include <memory>

#include "gis/DrawMarkUnit.h"
#include "gis/GISShapePoints.h"
#include "platform/classes/Sets.h"

class Variant;
class TSVODataRecord;
class TSVODataFields;
class TSVORecords;
class TSVOShapeList;
class TSVOGISImage;
class TStream;

enum TSVOShapeType { stNull, stPoint, stMultipoint, stLine, stMatrix, stPolygon, stImage, stLabel, stOther, stGrid };
BX_ENUM_NAMES(TSVOShapeType, "stNull", "stPoint", "stMultipoint", "stLine", "stMatrix", "stPolygon", "stImage",
              "stLabel", "stOther", "stGrid")
using TSVOShapeTypeSet = TSet<TSVOShapeType>;

// "Null", "Points", "Multipoints", "Lines", "Matrix", "Polygons", "Image", "Label", "Unknown", "".
String ListTypeName(TSVOShapeType Type);
// As the list names, but empty for stImage and stLabel.
String ShapeTypeName(TSVOShapeType Type);
// "Can not add a %s shape type to a %s shape list"
[[noreturn]] void RaiseShapeTypeError(const String& What, const String& ListName);

// The view of a map control: the world rectangle shown, its size in pixels, world units per
// pixel and a pixel origin for drawing. World to screen: x' = (x - minX) / ScaleX and
// y' = (maxY - y) / ScaleY, rounded to nearest with ties to even, plus the origin.
struct TSVOViewParams {
  TSVOExtent Extent{};
  int Width = 0;
  int Height = 0;
  double ScaleX = 0;
  double ScaleY = 0;
  TPoint Origin{0, 0};

  // Unrounded screen coordinates of a world point (origin included).
  TDoublePoint Project(double X, double Y) const {
    return TDoublePoint{(X - Extent.minX) / ScaleX + Origin.x, (Extent.maxY - Y) / ScaleY + Origin.y};
  }
  // Whether a world extent, widened by Reach pixels, can show in the view's pixels.
  bool MayShow(const TSVOExtent& E, double Reach) const;
};

// A weak link to an object that user code may free: the flag turns false when it dies.
class TAliveLink {
public:
  TAliveLink() = default;
  TAliveLink(const TAliveLink&) = delete;
  TAliveLink& operator=(const TAliveLink&) = delete;
  ~TAliveLink() {
    if (FFlag) *FFlag = false;
  }
  std::shared_ptr<const bool> Watch() const {
    if (!FFlag) FFlag = std::make_shared<bool>(true);
    return FFlag;
  }

private:
  mutable std::shared_ptr<bool> FFlag;
};

// ---- layer base ---------------------------------------------------------------------------

class TSVOGISObject : public TPersistent {
  BX_CLASS(TSVOGISObject, TPersistent)
public:
  TSVOGISObject();
  ~TSVOGISObject() override;

  // The off-screen canvas the map control draws layers on (nil until the layer is shown).
  TCanvas* Canvas() const { return FCanvas; }
  void SetCanvas(TCanvas* Value) { FCanvas = Value; }
  const String& Caption() const { return FCaption; }
  void SetCaption(const String& Value) { FCaption = Value; }
  TGraphicStyles* Styles() const { return FStyles.get(); }
  // Copies a style into the layer's own.
  void SetStyles(TGraphicStyles* Value);
  TSVOGISImage* Image() const { return FImage; }
  void SetImage(TSVOGISImage* Value) { FImage = Value; }
  bool InImage() const { return FInImage; }
  void SetInImage(bool Value) { FInImage = Value; }
  bool Checked() const { return FChecked; }
  void SetChecked(bool Value) { FChecked = Value; }
  bool Expanded() const { return FExpanded; }
  void SetExpanded(bool Value) { FExpanded = Value; }
  TSVOShapeType ShapeType() const { return FShapeType; }
  bool Visible() const { return FVisible; }
  void SetVisible(bool Value) { FVisible = Value; }
  const String& Title() const { return FTitle; }
  void SetTitle(const String& Value) { FTitle = Value; }
  String TypeName() const { return ListTypeName(FShapeType); }

  virtual void GetExtent(TSVOExtent& Extent);
  virtual void SetExtent(const TSVOExtent& Extent);
  virtual bool Draw() = 0;

protected:
  TCanvas* FCanvas = nullptr;
  TSVOExtent FExtent = EmptyExtent;
  String FCaption;
  std::unique_ptr<TGraphicStyles> FStyles;
  TSVOGISImage* FImage = nullptr;
  bool FInImage = false;
  bool FChecked = false;
  bool FExpanded = true;
  TSVOShapeType FShapeType = stNull;
  bool FVisible = true;
  String FTitle;
};

// ---- shapes ---------------------------------------------------------------------------------

class TSVOShapeObject;
using TShapeDrawEvent =
    Event<void(TObject* Sender, TCanvas* Canvas, bool& Handled, const TSVOViewParams& View)>;

class TSVOShapeObject : public TPersistent {
  BX_CLASS(TSVOShapeObject, TPersistent)
public:
  // Owner: a shape list, record collection or field set (the shape joins it), or nil.
  explicit TSVOShapeObject(TObject* Owner);
  ~TSVOShapeObject() override;

  void Assign(TPersistent* Source) override;

  TGraphicStyles* Styles() const { return FStyles.get(); }
  void SetStyles(TGraphicStyles* Value);
  bool Handled() const { return FHandled; }
  TSVORecords* Records() const { return FRecords; }
  TSVOShapeList* ShapeList() const { return FShapeList; }
  bool Selected() const { return FSelected; }
  // Sets the record's colour (yellow, or the window colour) when the state changes.
  void SetSelected(bool Value);
  // Hidden shapes (and shapes their collection's filter leaves out) are neither drawn nor hit.
  bool Visible() const;
  void SetVisible(bool Value) { FVisible = Value; }
  TSVODataRecord* DataRecord() const { return FDataRecord; }
  TSVOShapeType ShapeType() const { return FShapeType; }
  // Raises the type message for a type this kind of shape cannot have.
  virtual void SetShapeType(TSVOShapeType Value);
  bool EditNodes() const { return FEditNodes; }
  void SetEditNodes(bool Value) { FEditNodes = Value; }
  Integer Version() const { return FVersion; }
  TSVOLabels* Labels() { return FStyles->Labels(); }
  std::shared_ptr<const bool> AliveLink() const { return FAlive.Watch(); }

  virtual void GetExtent(TSVOExtent& Extent) const;
  // Marks the list's extent dirty; stores it (multi-part shapes) and re-measures per the list.
  virtual void SetExtent(const TSVOExtent& Extent);
  TSVOExtent Extent() const {
    TSVOExtent e;
    GetExtent(e);
    return e;
  }
  // Whether the shape's extent meets the given one (borders included).
  bool InExtent(const TSVOExtent& Extent) const;
  // The mean of the parts' label points (a point shape: its position).
  virtual TDoublePoint Centre();
  // The record's value of a field, converted by the field's type (unassigned when empty).
  void GetValue(int FieldIndex, Variant& Value) const;
  // Raises "Item index exceeds record range" past the last field.
  void SetValue(int FieldIndex, const Variant& Value);

  // Drawing (through the view): the owner-draw hook, then the shape's own drawing.
  virtual void Draw(TCanvas* Canvas, const TSVOViewParams& View);
  virtual void DrawLabels(TCanvas* Canvas, const TSVOViewParams& View) {}
  virtual void DrawShape(TCanvas* Canvas, const TSVOViewParams& View, TGraphicStyles* Styles);
  void DrawLabel(int Angle, TCanvas* Canvas, const TPoint& ScreenPoint);
  // Flashes the shape Count times (XOR) with DelayMs pauses; the picture stays as it was.
  void Blink(int Count, int DelayMs, TCanvas* Canvas, const TSVOViewParams& View);

  // The stream form; one stream holds one shape (both start at position 0).
  virtual void LoadFromStream(TStream& Stream);
  virtual void SaveToStream(TStream& Stream);

  TShapeDrawEvent OnDraw;

  // For the collections: the shape now belongs to Records (and List), or to none.
  void LinkRecords(TSVORecords* Records, TSVOShapeList* List);
  // The shape's place in its list's selection (-1 when not in it).
  int SelectionSlot() const { return FSelectionSlot; }
  void SetSelectionSlot(int Value) { FSelectionSlot = Value; }
  void ClearSelectionFlags() { FSelected = FEditNodes = false; }

protected:
  // Typed shapes: checks the owner list's type before joining (raising with ClassWord, e.g.
  // "Line", for a list of another type).
  TSVOShapeObject(TObject* Owner, TSVOShapeType Type, const char* ClassWord);
  // Runs the owner list's OnAfterShapeAdded; the concrete constructors call it last.
  void Joined();
  // Takes Value when it is Own; raises the type message naming Word ("line") otherwise.
  void AcceptOnly(TSVOShapeType Value, TSVOShapeType Own, const char* Word);
  // Sets canvas pen and brush from Styles (the pen in the selection colour when selected).
  void ApplyStyles(TCanvas* Canvas, TGraphicStyles* Styles);
  // Pixels the drawing reaches beyond the extent (pen, marks, arrows).
  virtual double ScreenReach() const;

  std::unique_ptr<TGraphicStyles> FStyles;
  bool FHandled = false;
  TSVORecords* FRecords = nullptr;
  TSVOShapeList* FShapeList = nullptr;
  bool FSelected = false;
  bool FVisible = true;
  TSVODataRecord* FDataRecord = nullptr;
  TSVOShapeType FShapeType = stNull;
  bool FEditNodes = false;
  Integer FVersion = 100;
  int FSelectionSlot = -1;

private:
  void Join(TObject* Owner);
  TAliveLink FAlive;
};

class TSVOPointShape : public TSVOShapeObject {
  BX_CLASS(TSVOPointShape, TSVOShapeObject)
public:
  explicit TSVOPointShape(TObject* Owner);
  void Assign(TPersistent* Source) override;
  void SetShapeType(TSVOShapeType Value) override;
  void GetExtent(TSVOExtent& Extent) const override;
  void SetExtent(const TSVOExtent& Extent) override;
  TDoublePoint Centre() override { return TDoublePoint{FPosition.X, FPosition.Y}; }

  const TShapePoint& Position() const { return FPosition; }
  const TShapePoint& DataPoint() const { return FDataPoint; }
  // Names of the attribute fields holding X, Y and Z.
  String PointFields[3];
  void MoveTo(const TDoublePoint& P);
  void SetPosition(const TDoublePoint& P);
  bool LoadFromData();
  void SaveToData();

  void Draw(TCanvas* Canvas, const TSVOViewParams& View) override;
  void DrawLabels(TCanvas* Canvas, const TSVOViewParams& View) override;
  void DrawShape(TCanvas* Canvas, const TSVOViewParams& View, TGraphicStyles* Styles) override;
  void LoadFromStream(TStream& Stream) override;
  void SaveToStream(TStream& Stream) override;

private:
  Integer FStreamShapeType = 1;
  TShapePoint FPosition{};
  TShapePoint FDataPoint{};
};

class TSVOManyPointsShape : public TSVOShapeObject {
  BX_CLASS(TSVOManyPointsShape, TSVOShapeObject)
public:
  ~TSVOManyPointsShape() override;
  void Assign(TPersistent* Source) override;
  void GetExtent(TSVOExtent& Extent) const override { Extent = FExtent; }
  void SetExtent(const TSVOExtent& Extent) override;
  TDoublePoint Centre() override;
  // The extent without a copy (for loops over many shapes).
  const TSVOExtent& ExtentRef() const { return FExtent; }

  Integer StreamShapeType() const { return FStreamShapeType; }
  Integer NumParts() const { return FNumParts; }
  Integer NumPoints() const { return FNumPoints; }
  TSVOShapePointArrayList* Parts() { return &FParts; }
  const TSVOShapePointArrayList* Parts() const { return &FParts; }

  // Adds a copy of a TDoublePointArray or takes a TSVOShapePointArray; others add nothing.
  virtual void AddPart(TSVOCustomArray* Array);
  // An array whose items are pairs of 32-bit integers (X, Y).
  virtual void AddIntegerPart(TSVOCustomArray* Array);
  virtual void AddDoublePointPart(TDoublePointArray* Array);
  // Takes the array (the shape owns it from now on).
  virtual void AddShapePart(TSVOShapePointArray* Array);
  // Appends a point to part PartIndex (PartIndex = the part count starts a new part; beyond
  // that shows "Requested shape parts array exceeds allowed range." and does nothing).
  void AddPoint(int PartIndex, double X, double Y);
  // After points were edited in place: counts parts and points again, measures the parts'
  // and the shape's extents again (the list measures its own again) and drops the measure
  // caches.
  void PointsEdited();

  void DrawLabels(TCanvas* Canvas, const TSVOViewParams& View) override;
  void LoadFromStream(TStream& Stream) override;
  void SaveToStream(TStream& Stream) override;

protected:
  TSVOManyPointsShape(TObject* Owner, TSVOShapeType Type, const char* ClassWord, int StreamType);
  // The measure caches after a part was added (0) or the extent changed (-1).
  virtual void ResetMeasures(double Value) {}
  // Re-measures after an extent change when the list asks for it (or the shape is free).
  virtual void Remeasure() {}
  bool MeasuresWanted() const;
  void StoreExtent(const TSVOExtent& Extent, bool Grown);
  // Unrounded screen points of a part (origin included).
  void ProjectPart(TSVOShapePointArray* Part, const TSVOViewParams& View, std::vector<TDoublePoint>& Out) const;

  Integer FStreamShapeType;
  TSVOExtent FExtent = EmptyExtent;
  Integer FNumParts = 0;
  Integer FNumPoints = 0;
  TSVOShapePointArrayList FParts;
};

class TSVOMultiPointShape : public TSVOManyPointsShape {
  BX_CLASS(TSVOMultiPointShape, TSVOManyPointsShape)
public:
  explicit TSVOMultiPointShape(TObject* Owner, TSVOCustomArray* Points = nullptr);
  void SetShapeType(TSVOShapeType Value) override;
  void Draw(TCanvas* Canvas, const TSVOViewParams& View) override;
};

class TSVOLineShape : public TSVOManyPointsShape {
  BX_CLASS(TSVOLineShape, TSVOManyPointsShape)
public:
  explicit TSVOLineShape(TObject* Owner, TSVOCustomArray* Points = nullptr);
  void SetShapeType(TSVOShapeType Value) override;
  // The sum of the parts' lengths (also written to the record's "LENGTH" field when it has one).
  double Length();
  double LengthCache() const { return FLengthCache; }

  int ArrowSize = 10;
  // 0 at the end of each segment, 1 at its middle, 2 both.
  Byte ArrowPosition = 0;
  bool ShowArrows = false;

  void Draw(TCanvas* Canvas, const TSVOViewParams& View) override;
  void DrawShape(TCanvas* Canvas, const TSVOViewParams& View, TGraphicStyles* Styles) override;
  virtual void DrawArrow(TCanvas* Canvas, const TPoint& FromPoint, const TPoint& ToPoint);

protected:
  void ResetMeasures(double Value) override { FLengthCache = Value; }
  void Remeasure() override;
  double ScreenReach() const override;

private:
  double FLengthCache = 0;
};

class TSVOPolygonShape : public TSVOManyPointsShape {
  BX_CLASS(TSVOPolygonShape, TSVOManyPointsShape)
public:
  explicit TSVOPolygonShape(TObject* Owner, TSVOCustomArray* Points = nullptr);
  void SetShapeType(TSVOShapeType Value) override;
  // |sum of the parts' signed areas| / the list's area divisor ("AREA" of the record).
  double Area();
  // The sum of the parts' lengths ("PERIMETER" of the record).
  double Perimeter();
  double AreaCache() const { return FAreaCache; }
  double PerimeterCache() const { return FPerimeterCache; }
  // Whether (X, Y) lies in any part (false when hidden or outside the extent).
  bool ContainsPoint(double X, double Y) const;

  void Draw(TCanvas* Canvas, const TSVOViewParams& View) override;
  void DrawShape(TCanvas* Canvas, const TSVOViewParams& View, TGraphicStyles* Styles) override;

protected:
  void ResetMeasures(double Value) override { FAreaCache = FPerimeterCache = Value; }
  void Remeasure() override;

private:
  double FAreaCache = 0;
  double FPerimeterCache = 0;
};
