#pragma once
// A shape list is one layer of the map: shapes of one TSVOShapeType (fixed by the first typed
// shape), one attribute record per shape (shape i is the shape of record i), a default style,
// a cached extent, a selection, child lists, and the drawing pass the map control runs.
//
// The selection keeps its order; every shape knows its place in it, so testing or dropping
// membership costs no search.

#include <memory>
#include <vector>

#include "gis/GISShape.h"

class TDataSet;
class TSVODataFields;
class TSVORecords;
class TFileParameters;
class TSVOShapeOverlap;
class TSVOShapeList;
class TSVOCustomDataGrid;
class TSVODataSetLink;
class TStringList;

using TAfterShapeAddedEvent = Event<void(TObject* Sender, TSVOShapeObject* AShapeObject)>;

// Classification settings of a list's thematic display, with its class colours (which the list
// shows its shapes in). Nothing in the library reads the settings beyond keeping them.
class TSVOStrataVars : public TPersistent {
  BX_CLASS(TSVOStrataVars, TPersistent)
public:
  explicit TSVOStrataVars(TSVOShapeList* List = nullptr) : FShapeList(List) {}
  TSVOShapeList* ShapeList() const { return FShapeList; }
  double Value() const { return FValue; }
  // Stores the value; one class, not ranged.
  void SetValue(double Value) {
    FValue = Value;
    FClassCount = 1;
    FRanged = false;
  }
  Integer ClassCount() const { return FClassCount; }
  bool Ranged() const { return FRanged; }
  const String& FieldName() const { return FFieldName; }
  void SetFieldName(const String& Value) { FFieldName = Value; }

  TSVOShapeColors Colors;

private:
  bool FRanged = false;
  String FFieldName;
  double FValue = 1.0;
  Integer FClassCount = 1;
  TSVOShapeList* FShapeList = nullptr;
};

class TSubShapeList : public TObject {
  BX_CLASS(TSubShapeList, TObject)
public:
  explicit TSubShapeList(TSVOShapeList* Owner) : FOwner(Owner) {}
  TSVOShapeList* Owner() const { return FOwner; }
  int Count() const { return int(FItems.size()); }
  TSVOShapeList* Items(int Index) const;  // nil for an empty slot
  // Appends and makes the owner the child's parent.
  void Add(TSVOShapeList* List);
  void Detach(int Index);
  int IndexOf(TSVOShapeList* List) const;
  TSVOShapeList* Last() const { return FItems.empty() ? nullptr : FItems.back(); }
  void Move(int CurIndex, int NewIndex);
  // Clears the child's parent when found; returns the new last index.
  int Remove(TSVOShapeList* List);
  // Detaches and frees every child, last first.
  void Clear();

private:
  friend class TSVOShapeList;
  TSVOShapeList* FOwner;
  std::vector<TSVOShapeList*> FItems;
};

class TSVOShapeList : public TSVOGISObject {
  BX_CLASS(TSVOShapeList, TSVOGISObject)
public:
  TSVOShapeList();
  ~TSVOShapeList() override;

  // Adds a shape made without an owner (nil: a new untyped, invisible shape); -1 when its type
  // differs from the list's. Returns its index.
  int Add(TSVOShapeObject* Shape);
  // A new shape of the list's type on the list (nil for stNull, after adding an untyped one).
  TSVOShapeObject* NewShape();
  // A copy (record values, style and geometry) of Shape of SourceList.
  TSVOShapeObject* CopyShapeFrom(TSVOShapeList* SourceList, TSVOShapeObject* Shape);
  int Count() const;
  // Raises the array range or bounds error for a bad index; nil for a record without a shape.
  TSVOShapeObject* Shapes(int Index) const;
  int IndexOf(const TSVOShapeObject* Shape) const;
  void Delete(int Index);
  int Remove(TSVOShapeObject* Shape);
  // Frees every shape of the list; the type stays, the extent becomes empty.
  void Clear();

  void GetExtent(TSVOExtent& Extent) override;
  void SetExtent(const TSVOExtent& Extent) override;
  bool ExtentDirty() const { return FExtentDirty; }
  // The map a list is attached to hears of every change of its extent.
  void MarkExtentDirty();
  // Widens a clean cached extent (a dirty one is recomputed when read anyway).
  void WidenExtent(const TSVOExtent& Extent);

  // The drawing pass: shapes in index order, the selected ones last, then labels. True when it
  // ran to the end; it never lets an exception out.
  bool Draw() override;
  void DrawShape(TSVOShapeObject* Shape);
  // Redraws the shapes whose extent meets Extent (last first), widening DrawnExtent by them.
  void DrawInExtent(const TSVOExtent& Extent, TSVOExtent& DrawnExtent);
  int Blink(int Index, int Count, int DelayMs, bool Select);

  int Select(int Index);
  int SelectShape(TSVOShapeObject* Shape) { return Select(IndexOf(Shape)); }
  void Deselect(int Index);
  bool DeselectShape(TSVOShapeObject* Shape);
  TSVOShapeObject* LastSelected() const;
  // The selected shapes in selection order.
  std::vector<TSVOShapeObject*> Selection() const;
  int SelectionCount() const { return FSelectionCount; }
  void ResetShapes();
  // Every shape, filtered out or not, takes the list's drawing style (a layer restyled as a whole).
  void ApplyStylesToShapes();

  // The nearest shape to (X, Y) by the list's type: Index and the distance (-1 for polygons,
  // whose hit is the first containing shape, and when nothing applies).
  double FindShape(int& Index, double X, double Y);
  double FindShapeInRange(int& Index, double X, double Y, int First, int Last);

  double AreaDivisor() const { return FAreaDivisor; }
  void SetAreaDivisor(double Value) { FAreaDivisor = Value; }
  bool CalcMeasures() const { return FCalcMeasures; }
  void SetCalcMeasures(bool Value) { FCalcMeasures = Value; }
  TDataSet* DataSet() const { return FDataSet; }
  TSVODataFields* DataFields() const { return FDataFields; }
  TSVORecords* Records() const;
  TStringList* FieldNames();
  TFileParameters* FileParameters() const { return FFileParameters.get(); }
  int DisplayPercent() const { return FDisplayPercent; }
  void SetDisplayPercent(int Value);
  bool Progressive() const { return FProgressive; }
  int PointRecordCount() const { return FPointRecordCount; }
  void SetPointRecordCount(int Value) { FPointRecordCount = Value; }
  TSVOViewParams& View() { return FView; }
  bool ShowLabels() const { return FShowLabels; }
  void SetShowLabels(bool Value) { FShowLabels = Value; }
  TSVOShapeColors* ShapeColors() const { return FShapeColors; }
  TSVOStrataVars* StrataVars() const { return FStrataVars.get(); }
  TSVOShapeOverlap* Overlap() const { return FOverlap.get(); }
  TSubShapeList* SubLists() const { return FSubLists.get(); }
  TSVOShapeList* SubList(int Index) const { return FSubLists->Items(Index); }
  Byte SubListKind() const { return FSubListKind; }
  TSVOShapeList* ParentList() const { return FParentList; }
  // nil leaves the parent; a new parent takes the list among its children.
  void SetParentList(TSVOShapeList* List);
  bool HasParent() const { return FParentList != nullptr; }
  // The type of the first typed shape (the constructors and Add set it).
  void TakeShapeType(TSVOShapeType Type) { FShapeType = Type; }

  // The data-set link serving the list (not owned; released when the list goes).
  TSVODataSetLink* DataSetLink() const { return FDataSetLink; }
  void SetDataSetLink(TSVODataSetLink* Value) { FDataSetLink = Value; }

  TSVOCustomDataGrid* DataGrid() const { return FDataGrid; }
  TObject* DataControl() const { return FDataControl; }
  // A data grid is bound to the list's fields (unless it shows them already); any other
  // control is kept as the data control.
  void SetDataGrid(TObject* Control);
  void LearnDataGrid(TSVOCustomDataGrid* Grid);
  void ForgetDataGrid() { FDataGrid = nullptr; }

  std::shared_ptr<const bool> AliveLink() const { return FAlive.Watch(); }
  // A shape of this list is going: it leaves the selection.
  void ShapeDestroyed(TSVOShapeObject* Shape);

  TNotifyEvent OnDraw;
  TAfterShapeAddedEvent OnAfterShapeAdded;

private:
  friend class TSubShapeList;
  void AddToSelection(TSVOShapeObject* Shape);
  void RemoveFromSelection(TSVOShapeObject* Shape);
  void CompactSelection();
  void CopyToScreen();

  double FAreaDivisor = 1.0;
  bool FCalcMeasures = false;
  TDataSet* FDataSet = nullptr;
  TSVOCustomDataGrid* FDataGrid = nullptr;
  TObject* FDataControl = nullptr;
  TSVODataFields* FDataFields = nullptr;
  bool FOwnsDataFields = true;
  int FDisplayPercent = 0;
  std::unique_ptr<TFileParameters> FFileParameters;
  std::vector<TSVOShapeObject*> FSelection;  // in order, with holes (nil) left by removals
  int FSelectionCount = 0;
  bool FProgressive = false;
  int FPointRecordCount = 0;
  TSVOShapeList* FParentList = nullptr;
  TSVODataSetLink* FDataSetLink = nullptr;
  bool FExtentDirty = true;
  TSVOViewParams FView;
  bool FShowLabels = false;
  TSVOShapeColors* FShapeColors = nullptr;
  std::unique_ptr<TSVOStrataVars> FStrataVars;
  std::unique_ptr<TSVOShapeOverlap> FOverlap;
  std::unique_ptr<TSubShapeList> FSubLists;
  Byte FSubListKind = 0;
  TAliveLink FAlive;
};
