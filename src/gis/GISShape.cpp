#include "gis/GISShape.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "gis/DataFields.h"
#include "gis/GISShapeFunctions.h"
#include "gis/GISShapeList.h"
#include "platform/rtl/Exceptions.h"
#include "platform/rtl/Streams.h"
#include "platform/rtl/SysUtils.h"
#include "platform/rtl/Variants.h"
#include "platform/vcl/Dialogs.h"

String ListTypeName(TSVOShapeType Type) {
  static const char* names[] = {"Null", "Points", "Multipoints", "Lines", "Matrix",
                                "Polygons", "Image", "Label", "Unknown", ""};
  return names[std::clamp(int(Type), 0, 9)];
}

String ShapeTypeName(TSVOShapeType Type) {
  return Type == stImage || Type == stLabel ? String() : ListTypeName(Type);
}

void RaiseShapeTypeError(const String& What, const String& ListName) {
  throw Exception(Format("Can not add a %s shape type to a %s shape list", {What, ListName}));
}

bool TSVOViewParams::MayShow(const TSVOExtent& E, double Reach) const {
  if (ScaleX <= 0 || ScaleY <= 0 || Width <= 0 || Height <= 0) return true;
  const double left = (E.minX - Extent.minX) / ScaleX + Origin.x;
  const double right = (E.maxX - Extent.minX) / ScaleX + Origin.x;
  const double top = (Extent.maxY - E.maxY) / ScaleY + Origin.y;
  const double bottom = (Extent.maxY - E.minY) / ScaleY + Origin.y;
  return right + Reach >= Origin.x && left - Reach <= Origin.x + Width && bottom + Reach >= Origin.y &&
         top - Reach <= Origin.y + Height;
}

// ---- layer base ---------------------------------------------------------------------------

TSVOGISObject::TSVOGISObject() : FStyles(std::make_unique<TGraphicStyles>()) { FStyles->SetLayerStyle(1); }

TSVOGISObject::~TSVOGISObject() = default;

void TSVOGISObject::SetStyles(TGraphicStyles* Value) {
  if (Value && Value != FStyles.get()) FStyles->AssignStyles(Value);
}

void TSVOGISObject::GetExtent(TSVOExtent& Extent) { Extent = FExtent; }

void TSVOGISObject::SetExtent(const TSVOExtent& Extent) { FExtent = Extent; }

// ---- shape base -----------------------------------------------------------------------------

namespace {

TSVOShapeList* ListOfOwner(TObject* Owner) {
  if (auto* l = dynamic_cast<TSVOShapeList*>(Owner)) return l;
  if (auto* r = dynamic_cast<TSVORecords*>(Owner)) return r->Fields()->ShapeList();
  if (auto* f = dynamic_cast<TSVODataFields*>(Owner)) return f->ShapeList();
  return nullptr;
}

}  // namespace

TSVOShapeObject::TSVOShapeObject(TObject* Owner) {
  Join(Owner);
  Joined();
}

TSVOShapeObject::TSVOShapeObject(TObject* Owner, TSVOShapeType Type, const char* ClassWord) {
  TSVOShapeList* list = ListOfOwner(Owner);
  // The type is checked before the shape joins anything, so a refused shape leaves no trace.
  if (list && list->ShapeType() != stNull && list->ShapeType() != Type) RaiseShapeTypeError(ClassWord, list->TypeName());
  FShapeType = Type;
  if (list && list->ShapeType() == stNull) list->TakeShapeType(Type);
  Join(Owner);
}

void TSVOShapeObject::Join(TObject* Owner) {
  FStyles = std::make_unique<TGraphicStyles>();
  TSVORecords* records = nullptr;
  if (auto* l = dynamic_cast<TSVOShapeList*>(Owner))
    records = l->Records();
  else if (auto* r = dynamic_cast<TSVORecords*>(Owner))
    records = r;
  else if (auto* f = dynamic_cast<TSVODataFields*>(Owner))
    records = f->Records();
  FDataRecord = new TSVODataRecord();
  FDataRecord->SetShape(this);
  if (records) records->AddRecord(FDataRecord);  // links the shape to the collection and its list
  if (FShapeList) FStyles->AssignStyles(FShapeList->Styles());
}

void TSVOShapeObject::Joined() {
  if (FShapeList) FShapeList->OnAfterShapeAdded(this, this);
}

TSVOShapeObject::~TSVOShapeObject() {
  if (FShapeList) FShapeList->ShapeDestroyed(this);
  if (FRecords && FDataRecord && FDataRecord->Owner() == FRecords) FRecords->Fields()->DeleteRecordOf(FDataRecord);
  delete FDataRecord;
}

void TSVOShapeObject::LinkRecords(TSVORecords* Records, TSVOShapeList* List) {
  if (FShapeList && FShapeList != List && FSelectionSlot >= 0) FShapeList->ShapeDestroyed(this);
  FRecords = Records;
  FShapeList = List;
}

void TSVOShapeObject::Assign(TPersistent* Source) {
  auto* s = dynamic_cast<TSVOShapeObject*>(Source);
  if (!s) {
    TPersistent::Assign(Source);
    return;
  }
  FStyles->AssignStyles(s->FStyles.get());
}

void TSVOShapeObject::SetStyles(TGraphicStyles* Value) {
  if (Value && Value != FStyles.get()) FStyles->AssignStyles(Value);
}

void TSVOShapeObject::SetSelected(bool Value) {
  if (Value == FSelected) return;
  if (FDataRecord) FDataRecord->SetColor(Value ? clYellow : clWindow);
  FSelected = Value;
}

bool TSVOShapeObject::Visible() const { return FVisible && !(FDataRecord && FDataRecord->FilteredOut()); }

void TSVOShapeObject::SetShapeType(TSVOShapeType Value) { FShapeType = Value; }

void TSVOShapeObject::AcceptOnly(TSVOShapeType Value, TSVOShapeType Own, const char* Word) {
  if (Value != Own) RaiseShapeTypeError(Word, ShapeTypeName(Value));
  FShapeType = Value;
}

void TSVOShapeObject::GetExtent(TSVOExtent& Extent) const { Extent = EmptyExtent; }

void TSVOShapeObject::SetExtent(const TSVOExtent&) {
  if (FShapeList) FShapeList->MarkExtentDirty();
}

bool TSVOShapeObject::InExtent(const TSVOExtent& E) const { return TSVOCommonFunctions::ExtentsMeet(Extent(), E); }

TDoublePoint TSVOShapeObject::Centre() { return TDoublePoint{}; }

void TSVOShapeObject::GetValue(int FieldIndex, Variant& Value) const {
  Value = Variant();
  if (!FDataRecord) return;
  if (!FRecords) {
    TSVOCellData* c = FDataRecord->Cells(FieldIndex);
    if (c && !c->Text.empty()) Value = Variant(c->Text);
    return;
  }
  TSVODataFields* fields = FRecords->Fields();
  if (FieldIndex < 0 || FieldIndex >= fields->Count()) return;
  TSVODataField* f = fields->Fields(FieldIndex);
  TSVOCellData* c = FDataRecord->Cells(f->Index());
  if (!c || c->Text.empty()) return;
  double v;
  const bool number = CellTextToFloat(c->Text, v);
  switch (f->DataType()) {
    case ftString: Value = Variant(c->Text); break;
    case ftInteger:
    case ftWord:
      if (number && std::fabs(v) < 2147483647.0) Value = Variant(int(std::nearbyint(v)));
      break;
    case ftFloat:
    case ftBCD:
      if (number) Value = Variant(v);
      break;
    case ftDate:
    case ftTime:
    case ftDateTime:
      if (number) Value = VarFromDateTime(v);
      break;
    default: break;
  }
}

void TSVOShapeObject::SetValue(int FieldIndex, const Variant& Value) {
  TSVOCellData* c = FDataRecord ? FDataRecord->Cells(FieldIndex) : nullptr;
  if (!c) throw Exception("Item index exceeds record range");
  c->Text = Value.IsEmpty() || Value.IsNull() ? String() : VarToStr(Value);
}

namespace {
// The stream form this library writes: the version, the 17-byte style block, the geometry.
constexpr Integer ShapeStreamVersion = 100;
}  // namespace

void TSVOShapeObject::LoadFromStream(TStream& Stream) {
  Stream.SetPosition(0);
  const int version = Stream.ReadInteger();
  FStyles->LoadFromStream(version, Stream);
  FVersion = version;
}

void TSVOShapeObject::SaveToStream(TStream& Stream) {
  Stream.SetPosition(0);
  // The style block always goes out whole, which is the form of version 100: a shape read from
  // an older stream (or one with a version below that) says so, or its own loader would take
  // the style block for the geometry.
  Stream.WriteInteger(std::max(FVersion, ShapeStreamVersion));
  FStyles->SaveToStream(FVersion, Stream);
}

// ---- point shape ----------------------------------------------------------------------------

namespace {

void WritePoint(TStream& S, const TShapePoint& P) { S.WriteBuffer(&P, sizeof P); }

TShapePoint ReadPoint(TStream& S) {
  TShapePoint p;
  S.ReadBuffer(&p, sizeof p);
  return p;
}

constexpr Int64 StyleBytes(int Version) { return Version >= 100 ? 17 : 0; }

}  // namespace

TSVOPointShape::TSVOPointShape(TObject* Owner) : TSVOShapeObject(Owner, stPoint, "Point") {
  if (FShapeList) {
    for (int i = 0; i < 3; ++i)
      if (FShapeList->FileParameters()->Strings.Count() > i + 1) PointFields[i] = FShapeList->FileParameters()->Strings.Get(i + 1);
    FShapeList->SetPointRecordCount(FShapeList->Count());
  }
  Joined();
}

void TSVOPointShape::SetShapeType(TSVOShapeType Value) { AcceptOnly(Value, stPoint, "point"); }

void TSVOPointShape::Assign(TPersistent* Source) {
  TSVOShapeObject::Assign(Source);
  if (auto* p = dynamic_cast<TSVOPointShape*>(Source)) {
    FStreamShapeType = p->FStreamShapeType;
    FPosition = p->FPosition;
    for (int i = 0; i < 3; ++i) PointFields[i] = p->PointFields[i];
    SetExtent(p->Extent());
  }
}

void TSVOPointShape::GetExtent(TSVOExtent& Extent) const {
  Extent = TSVOExtent{FPosition.X, FPosition.Y, FPosition.X, FPosition.Y};
}

void TSVOPointShape::SetExtent(const TSVOExtent& Extent) { TSVOShapeObject::SetExtent(Extent); }

void TSVOPointShape::MoveTo(const TDoublePoint& P) {
  FPosition.X = FDataPoint.X = P.X;
  FPosition.Y = FDataPoint.Y = P.Y;
  SaveToData();
}

void TSVOPointShape::SetPosition(const TDoublePoint& P) {
  if (FShapeType == stNull) return;
  MoveTo(P);
  if (FShapeList) {
    FShapeList->MarkExtentDirty();
    FShapeList->WidenExtent(Extent());
  }
}

bool TSVOPointShape::LoadFromData() {
  if (FShapeType == stNull) return false;
  if (!FShapeList) {
    ShowMessage("No shape list assigned for point.");
    return false;
  }
  TSVODataFields* fields = FShapeList->DataFields();
  TSVODataField* fx = fields->FieldByName(PointFields[0]);
  TSVODataField* fy = fields->FieldByName(PointFields[1]);
  TSVODataField* fz = PointFields[2].empty() ? nullptr : fields->FieldByName(PointFields[2]);
  if (!fx || !fy || !FDataRecord) return false;
  auto cell = [this](TSVODataField* f) {
    TSVOCellData* c = FDataRecord->Cells(f->Index());
    return c ? Trim(c->Text) : String();
  };
  auto number = [](String t, char prefix, double& v) {
    if (!UpperCase(t).empty() && UpperCase(t)[0] == prefix) t.erase(0, 1);
    return CellTextToFloat(t, v);
  };
  double x, y, z = FDataPoint.Z;
  if (!number(cell(fx), 'E', x) || !number(cell(fy), 'N', y)) return false;
  if (fz && !CellTextToFloat(cell(fz), z)) return false;
  SetPosition(TDoublePoint{x, y});
  FDataPoint.Z = z;
  return true;
}

void TSVOPointShape::SaveToData() {
  if (FShapeType != stNull && FRecords && FDataRecord) {
    TSVODataFields* fields = FRecords->Fields();
    const double values[3] = {FPosition.X, FPosition.Y, FDataPoint.Z};
    for (int i = 0; i < 3; ++i) {
      if (PointFields[i].empty()) continue;
      if (TSVODataField* f = fields->FieldByName(PointFields[i]))
        if (TSVOCellData* c = FDataRecord->Cells(f->Index())) c->Text = FloatToStr(values[i]);
    }
  }
  if (FShapeList) FShapeList->WidenExtent(Extent());
}

void TSVOPointShape::SaveToStream(TStream& Stream) {
  TSVOShapeObject::SaveToStream(Stream);
  Stream.WriteInteger(FStreamShapeType);
  WritePoint(Stream, FPosition);
  WritePoint(Stream, FDataPoint);
}

void TSVOPointShape::LoadFromStream(TStream& Stream) {
  Stream.SetPosition(0);
  const int version = Stream.ReadInteger();
  const Int64 styleAt = Stream.Position();
  // Everything is read before anything changes: a short stream leaves the shape as it was.
  if (Stream.Remaining() < StyleBytes(version) + 4 + 64) RaiseStreamReadError();
  Stream.SetPosition(styleAt + StyleBytes(version));
  const int type = Stream.ReadInteger();
  const TShapePoint position = ReadPoint(Stream);
  const TShapePoint data = ReadPoint(Stream);
  const Int64 end = Stream.Position();
  Stream.SetPosition(styleAt);
  FStyles->LoadFromStream(version, Stream);
  Stream.SetPosition(end);
  FVersion = version;
  FStreamShapeType = type;
  FPosition = position;
  FDataPoint = data;
  if (FShapeList) FShapeList->MarkExtentDirty();
}

// ---- multi-part shapes ----------------------------------------------------------------------

TSVOManyPointsShape::TSVOManyPointsShape(TObject* Owner, TSVOShapeType Type, const char* ClassWord, int StreamType)
    : TSVOShapeObject(Owner, Type, ClassWord), FStreamShapeType(StreamType) {}

TSVOManyPointsShape::~TSVOManyPointsShape() { FParts.FreeArrays(); }

void TSVOManyPointsShape::Assign(TPersistent* Source) {
  TSVOShapeObject::Assign(Source);
  auto* s = dynamic_cast<TSVOManyPointsShape*>(Source);
  if (!s) return;
  FParts.FreeArrays();
  FStreamShapeType = s->FStreamShapeType;
  FExtent = s->FExtent;
  FNumParts = FNumPoints = 0;
  FEditNodes = s->FEditNodes;
  for (int i = 0; i < s->FParts.Count(); ++i) {
    auto* copy = new TSVOShapePointArray();
    copy->CopyArray(*s->FParts.Part(i));
    AddShapePart(copy);
  }
  SetExtent(s->FExtent);
}

bool TSVOManyPointsShape::MeasuresWanted() const { return !FShapeList || FShapeList->CalcMeasures(); }

void TSVOManyPointsShape::SetExtent(const TSVOExtent& Extent) {
  if (FShapeList) FShapeList->MarkExtentDirty();
  FExtent = Extent;
  if (MeasuresWanted()) {
    ResetMeasures(-1);
    Remeasure();
  }
}

void TSVOManyPointsShape::StoreExtent(const TSVOExtent& Extent, bool Grown) {
  // A grown extent widens the list's cached one instead of making the list measure again.
  if (!Grown && FShapeList) FShapeList->MarkExtentDirty();
  FExtent = Extent;
  if (Grown && FShapeList) FShapeList->WidenExtent(Extent);
  if (MeasuresWanted()) {
    ResetMeasures(-1);
    Remeasure();
  }
}

TDoublePoint TSVOManyPointsShape::Centre() {
  const int n = FParts.Count();
  if (n == 0) return TDoublePoint{};
  TDoublePoint sum{};
  for (int i = 0; i < n; ++i) {
    const TDoublePoint p = FParts.Part(i)->LabelPoint();
    sum.X += p.X;
    sum.Y += p.Y;
  }
  return TDoublePoint{sum.X / n, sum.Y / n};
}

void TSVOManyPointsShape::AddPart(TSVOCustomArray* Array) {
  if (auto* d = dynamic_cast<TDoublePointArray*>(Array))
    AddDoublePointPart(d);
  else if (auto* s = dynamic_cast<TSVOShapePointArray*>(Array))
    AddShapePart(s);
}

void TSVOManyPointsShape::AddIntegerPart(TSVOCustomArray* Array) {
  if (!Array || Array->Size() < 8) return;
  const int n = int(Array->Size() / 8);
  auto* part = new TSVOShapePointArray(n);
  for (int i = 0; i < n; ++i) {
    int32_t xy[2];
    std::memcpy(xy, static_cast<const Byte*>(Array->Memory()) + Int64(i) * 8, sizeof xy);
    const TDoublePoint p{double(xy[0]), double(xy[1])};
    std::memcpy(part->ItemPtr(i), &p, sizeof p);
  }
  AddShapePart(part);
  ResetMeasures(0);
}

void TSVOManyPointsShape::AddDoublePointPart(TDoublePointArray* Array) {
  if (!Array || Array->Count() == 0) return;
  auto* part = new TSVOShapePointArray(Array->Count());
  std::memset(part->Memory(), 0, size_t(part->Size()));
  for (int i = 0; i < Array->Count(); ++i) {
    const TDoublePoint p = Array->Point(i);
    std::memcpy(part->ItemPtr(i), &p, sizeof p);  // Z and Reserved 0
  }
  AddShapePart(part);
  ResetMeasures(0);
}

void TSVOManyPointsShape::AddShapePart(TSVOShapePointArray* Array) {
  if (!Array) return;
  FParts.Add(Array);
  if (Array->Count() > 0) {
    TSVOExtent e;
    TSVOCommonFunctions::UnionExtent(FExtent, Array->GetExtent(), e);
    StoreExtent(e, true);
    ++FNumParts;
    FNumPoints += Array->Count();
  }
  ResetMeasures(0);
}

void TSVOManyPointsShape::AddPoint(int PartIndex, double X, double Y) {
  if (PartIndex < 0 || PartIndex > FParts.Count()) {
    ShowMessage("Requested shape parts array exceeds allowed range.");
    return;
  }
  if (PartIndex == FParts.Count()) {
    FParts.Add(new TSVOShapePointArray());
    ++FNumParts;
  }
  FParts.Part(PartIndex)->Append(TShapePoint{X, Y, 0, 0});
  ++FNumPoints;
  const TSVOExtent e{std::min(FExtent.minX, X), std::min(FExtent.minY, Y), std::max(FExtent.maxX, X),
                     std::max(FExtent.maxY, Y)};
  StoreExtent(e, true);
}

void TSVOManyPointsShape::SaveToStream(TStream& Stream) {
  TSVOShapeObject::SaveToStream(Stream);
  FNumParts = FParts.Count();
  Stream.WriteInteger(FStreamShapeType);
  Stream.WriteDouble(FExtent.minX);
  Stream.WriteDouble(FExtent.minY);
  Stream.WriteDouble(FExtent.maxX);
  Stream.WriteDouble(FExtent.maxY);
  Stream.WriteInteger(FNumParts);
  Stream.WriteInteger(FNumPoints);
  for (int i = 0; i < FParts.Count(); ++i) {
    TSVOShapePointArray* part = FParts.Part(i);
    Stream.WriteInteger(part->Count());
    if (part->Count() > 0) Stream.WriteBuffer(part->Memory(), part->Size());
  }
}

void TSVOManyPointsShape::LoadFromStream(TStream& Stream) {
  Stream.SetPosition(0);
  const int version = Stream.ReadInteger();
  const Int64 styleAt = Stream.Position();
  if (Stream.Remaining() < StyleBytes(version)) RaiseStreamReadError();
  Stream.SetPosition(styleAt + StyleBytes(version));
  // The counts come from the stream: each is checked against the bytes left before anything
  // is allocated, and the shape changes only once everything was read.
  const int type = Stream.ReadInteger();
  TSVOExtent extent;
  extent.minX = Stream.ReadDouble();
  extent.minY = Stream.ReadDouble();
  extent.maxX = Stream.ReadDouble();
  extent.maxY = Stream.ReadDouble();
  const int numParts = Stream.ReadInteger();
  Stream.ReadInteger();  // the point count follows from the parts
  if (numParts < 0 || Int64(numParts) * 4 > Stream.Remaining()) RaiseStreamReadError();
  std::vector<std::unique_ptr<TSVOShapePointArray>> parts;
  for (int i = 0; i < numParts; ++i) {
    const int count = Stream.ReadInteger();
    if (count < 0 || Int64(count) * 32 > Stream.Remaining()) RaiseStreamReadError();
    auto part = std::make_unique<TSVOShapePointArray>(count);
    if (count > 0) Stream.ReadBuffer(part->Memory(), part->Size());
    parts.push_back(std::move(part));
  }
  const Int64 end = Stream.Position();
  Stream.SetPosition(styleAt);
  FStyles->LoadFromStream(version, Stream);
  Stream.SetPosition(end);
  FVersion = version;
  FParts.FreeArrays();
  FStreamShapeType = type;
  FNumParts = FNumPoints = 0;
  if (FShapeList) FShapeList->MarkExtentDirty();
  FExtent = extent;
  for (auto& p : parts) {
    TSVOShapePointArray* part = p.release();
    FParts.Add(part);
    ++FNumParts;
    FNumPoints += part->Count();
    if (part->Count() > 0) TSVOCommonFunctions::UnionExtent(FExtent, part->GetExtent(), FExtent);
  }
  ResetMeasures(0);
}

// ---- multipoint, line, polygon ----------------------------------------------------------------

TSVOMultiPointShape::TSVOMultiPointShape(TObject* Owner, TSVOCustomArray* Points)
    : TSVOManyPointsShape(Owner, stMultipoint, "Multipoint", 2) {
  if (Points) AddPart(Points);
  Joined();
}

void TSVOMultiPointShape::SetShapeType(TSVOShapeType Value) { AcceptOnly(Value, stMultipoint, "multipoint"); }

TSVOLineShape::TSVOLineShape(TObject* Owner, TSVOCustomArray* Points)
    : TSVOManyPointsShape(Owner, stLine, "Line", 3) {
  if (Points) AddPart(Points);
  Joined();
}

void TSVOLineShape::SetShapeType(TSVOShapeType Value) { AcceptOnly(Value, stLine, "line"); }

namespace {

// Writes a measure into the record's field of that name, when the record's fields have one.
void WriteMeasure(TSVORecords* Records, TSVODataRecord* Record, const char* Name, double Value) {
  if (!Records || !Record || !Records->Fields()->FieldByName(Name)) return;
  if (!Records->GoTo(Record)) return;
  Records->SetValueByName(Name, FloatToStr(Value));
}

}  // namespace

double TSVOLineShape::Length() {
  double sum = 0;
  for (int i = 0; i < FParts.Count(); ++i) sum += FParts.Part(i)->Length();
  WriteMeasure(FRecords, FDataRecord, "LENGTH", sum);
  return sum;
}

void TSVOLineShape::Remeasure() { Length(); }

TSVOPolygonShape::TSVOPolygonShape(TObject* Owner, TSVOCustomArray* Points)
    : TSVOManyPointsShape(Owner, stPolygon, "Polygon", 5) {
  if (Points) AddPart(Points);
  Joined();
}

void TSVOPolygonShape::SetShapeType(TSVOShapeType Value) { AcceptOnly(Value, stPolygon, "polygon"); }

double TSVOPolygonShape::Area() {
  if (!(FAreaCache > 0)) {
    double sum = 0;
    for (int i = 0; i < FParts.Count(); ++i) sum += FParts.Part(i)->Area();
    FAreaCache = sum;
  }
  double result = std::fabs(FAreaCache);
  if (FShapeList && FShapeList->AreaDivisor() != 0) result /= FShapeList->AreaDivisor();
  WriteMeasure(FRecords, FDataRecord, "AREA", result);
  return result;
}

double TSVOPolygonShape::Perimeter() {
  if (!(FPerimeterCache > 0)) {
    double sum = 0;
    for (int i = 0; i < FParts.Count(); ++i) sum += FParts.Part(i)->Length();
    FPerimeterCache = sum;
    FAreaCache = -1;
    Area();
  }
  WriteMeasure(FRecords, FDataRecord, "PERIMETER", FPerimeterCache);
  return FPerimeterCache;
}

void TSVOPolygonShape::Remeasure() { Perimeter(); }

bool TSVOPolygonShape::ContainsPoint(double X, double Y) const {
  if (!Visible()) return false;
  if (X < FExtent.minX || X > FExtent.maxX || Y < FExtent.minY || Y > FExtent.maxY) return false;
  for (int i = 0; i < FParts.Count(); ++i)
    if (TSVOCommonFunctions::ContainsPointInRing(nullptr, *FParts.Part(i), X, Y)) return true;
  return false;
}

void TSVOManyPointsShape::PointsEdited() {
  TSVOExtent e = EmptyExtent;
  bool any = false;
  int points = 0, parts = 0;
  for (int i = 0; i < FParts.Count(); ++i) {
    TSVOShapePointArray* part = FParts.Part(i);
    if (!part || part->Count() == 0) continue;
    ++parts;
    points += part->Count();
    if (any) {
      TSVOExtent u;
      TSVOCommonFunctions::UnionExtent(e, part->GetExtent(), u);
      e = u;
    } else {
      e = part->GetExtent();
      any = true;
    }
  }
  FNumParts = parts;
  FNumPoints = points;
  ResetMeasures(-1);
  StoreExtent(e, false);
}
