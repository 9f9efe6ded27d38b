#pragma once
// Thematic pie charts: one chart per shape of a list, its slices the values of several
// attribute fields of the shape's record, its radius growing with their total; a legend pie
// with the field names in the lower left corner of the map.

#include <memory>

#include "gis/DataFields.h"
#include "gis/GISShape.h"

class TSVOShapeList;
class TCanvas;

class TSVOPieCharts : public TObject {
  BX_CLASS(TSVOPieCharts, TObject)
public:
  TSVOPieCharts();
  ~TSVOPieCharts() override;

  Integer MaxRadius() const { return FMaxRadius; }
  void SetMaxRadius(Integer Value) { FMaxRadius = Value; }
  Integer MinRadius() const { return FMinRadius; }
  void SetMinRadius(Integer Value) { FMinRadius = Value; }
  double MinValue() const { return FMinValue; }
  double MaxValue() const { return FMaxValue; }
  // Comma-separated field names: the slices in order and the legend's captions. Setting it
  // gives Values its fields: "Total", then one per name.
  const String& FieldList() const { return FFieldList; }
  void SetFieldList(const String& Value);
  TSVOShapeList* ShapeList() const { return FShapeList; }
  void SetShapeList(TSVOShapeList* List);
  bool NoList() const { return FShapeList == nullptr; }
  // One record per shape: field 0 the total, field k the value of the k-th name.
  TSVODataFields* Values() const { return FValues.get(); }

  // Fills Values from the list's records; a hidden shape's total is 0.
  void ComputeValues();
  // The charts of the shapes in view, then the legend.
  void Draw(const TSVOViewParams& View, TCanvas* Canvas);
  void DrawLegend(const TSVOViewParams& View, TCanvas* Canvas);
  // $00FFFF, $0000FF, $FF0000, $008000, $FF00FF, $FFFF00, $008080, $000080, $800000; from
  // index 9 on the first again.
  static TColor SliceColor(int Index);

private:
  Integer FMaxRadius = 30;
  double FMinValue = 0, FMaxValue = 0;
  String FFieldList;
  Integer FMinRadius = 10;
  TSVOShapeList* FShapeList = nullptr;
  std::unique_ptr<TSVODataFields> FValues;
};
