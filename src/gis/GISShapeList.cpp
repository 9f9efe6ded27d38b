#include "gis/GISShapeList.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "gis/DataFields.h"
#include "gis/DataSetLink.h"
#include "gis/GISImage.h"
#include "gis/GISShapeFunctions.h"
#include "gis/GISShapeOverlap.h"

// ---- sub-lists ------------------------------------------------------------------------------

TSVOShapeList* TSubShapeList::Items(int Index) const {
  return Index >= 0 && Index < Count() ? FItems[size_t(Index)] : nullptr;
}

void TSubShapeList::Add(TSVOShapeList* List) {
  if (!List) return;
  FItems.push_back(List);
  List->FParentList = FOwner;
  List->FSubListKind = 1;
}

void TSubShapeList::Detach(int Index) {
  if (TSVOShapeList* l = Items(Index)) {
    l->FParentList = nullptr;
    l->FSubListKind = 0;
  }
}

int TSubShapeList::IndexOf(TSVOShapeList* List) const {
  const auto it = std::find(FItems.begin(), FItems.end(), List);
  return it == FItems.end() ? -1 : int(it - FItems.begin());
}

void TSubShapeList::Move(int CurIndex, int NewIndex) {
  if (CurIndex < 0 || CurIndex >= Count() || NewIndex < 0 || NewIndex >= Count()) return;
  TSVOShapeList* l = FItems[size_t(CurIndex)];
  FItems.erase(FItems.begin() + CurIndex);
  FItems.insert(FItems.begin() + NewIndex, l);
}

int TSubShapeList::Remove(TSVOShapeList* List) {
  const int i = IndexOf(List);
  if (i >= 0) {
    Detach(i);
    FItems.erase(FItems.begin() + i);
  }
  return Count() - 1;
}

void TSubShapeList::Clear() {
  while (!FItems.empty()) {
    TSVOShapeList* l = FItems.back();
    Detach(Count() - 1);
    FItems.pop_back();
    delete l;
  }
}

// ---- list ---------------------------------------------------------------------------------

TSVOShapeList::TSVOShapeList()
    : FFileParameters(std::make_unique<TFileParameters>()),
      FStrataVars(std::make_unique<TSVOStrataVars>(this)),
      FSubLists(std::make_unique<TSubShapeList>(this)) {
  FDataFields = new TSVODataFields(this);
  FShapeColors = &FStrataVars->Colors;
  FShapeColors->StartColor = clYellow;
  FShapeColors->EndColor = clFuchsia;
  FShapeColors->SetColorCount(1);
  FOverlap = std::make_unique<TSVOShapeOverlap>(this);
}

TSVOShapeList::~TSVOShapeList() {
  FSubLists->Clear();
  if (FParentList) FParentList->FSubLists->Remove(this);
  FSubLists.reset();
  Clear();
  if (FInImage && FImage) FImage->ListDestroyed(this);
  if (TSVODataSetLink* link = FDataSetLink) {
    FDataSetLink = nullptr;
    link->ShapeListDestroyed(this);
  }
  if (FDataGrid && FDataGrid->DataFields() == FDataFields) FDataGrid->SetDataFields(nullptr);
  if (FOwnsDataFields) delete FDataFields;
  FDataFields = nullptr;
}

TSVORecords* TSVOShapeList::Records() const { return FDataFields->Records(); }

TStringList* TSVOShapeList::FieldNames() { return FDataFields->FieldNames(); }

int TSVOShapeList::Count() const { return Records()->Count(); }

TSVOShapeObject* TSVOShapeList::Shapes(int Index) const {
  CheckArrayIndex(Index);
  if (Index >= Count()) RaiseArrayBoundsError();
  return Records()->Records(Index)->Shape();
}

int TSVOShapeList::IndexOf(const TSVOShapeObject* Shape) const {
  return Shape ? Records()->IndexOf(Shape->DataRecord()) : -1;
}

int TSVOShapeList::Add(TSVOShapeObject* Shape) {
  if (!Shape) {
    auto* blank = new TSVOShapeObject(this);
    blank->SetVisible(false);
    return Count() - 1;
  }
  if (FShapeType == stNull) FShapeType = Shape->ShapeType();
  if (Shape->ShapeType() == stNull)
    Shape->SetShapeType(FShapeType);
  else if (Shape->ShapeType() != FShapeType)
    return -1;
  const int index = Records()->AddRecord(Shape->DataRecord());
  TSVOExtent e, mine;
  GetExtent(mine);
  TSVOCommonFunctions::UnionExtent(mine, Shape->Extent(), e);
  SetExtent(e);
  OnAfterShapeAdded(this, Shape);
  return index;
}

TSVOShapeObject* TSVOShapeList::NewShape() {
  switch (FShapeType) {
    case stPoint: return new TSVOPointShape(this);
    case stMultipoint: return new TSVOMultiPointShape(this);
    case stLine: return new TSVOLineShape(this);
    case stPolygon: return new TSVOPolygonShape(this);
    case stNull: Add(nullptr); return nullptr;
    default: return nullptr;
  }
}

TSVOShapeObject* TSVOShapeList::CopyShapeFrom(TSVOShapeList* SourceList, TSVOShapeObject* Shape) {
  if (!SourceList || !Shape) return nullptr;
  if (SourceList->FShapeType == stNull) SourceList->FShapeType = Shape->ShapeType();
  if (FShapeType == stNull) FShapeType = SourceList->FShapeType;
  if (FShapeType != SourceList->FShapeType) RaiseShapeTypeError(SourceList->TypeName(), TypeName());
  TSVOShapeObject* copy = NewShape();
  if (!copy) return nullptr;
  copy->DataRecord()->SetShape(copy);
  if (Shape->DataRecord() && Shape->DataRecord()->Owner()) Records()->CopyValuesFrom(Shape->DataRecord());
  copy->Assign(Shape);
  return copy;
}

void TSVOShapeList::Delete(int Index) {
  TSVODataRecord* r = Records()->Records(Index);
  if (r && r->Shape()) delete r->Shape();
}

int TSVOShapeList::Remove(TSVOShapeObject* Shape) {
  const int i = IndexOf(Shape);
  if (i < 0) return -1;
  delete Shape;
  return i;
}

void TSVOShapeList::Clear() {
  // Every shape of the list goes, filtered out or not; the selection goes first in one step.
  for (TSVOShapeObject* s : FSelection)
    if (s) s->SetSelectionSlot(-1);
  FSelection.clear();
  if (FSelectionCount > 0 && Image()) Image()->ListSelectionChanged(false);
  FSelectionCount = 0;
  TSVORecords* records = Records();
  for (int i = records->TotalCount() - 1; i >= 0; --i) {
    if (i >= records->TotalCount()) continue;
    TSVOShapeObject* s = records->AllRecords(i)->Shape();
    if (s && s->ShapeList() == this) delete s;
  }
  FPointRecordCount = 0;
  SetExtent(EmptyExtent);
  records->Clear();
}

void TSVOShapeList::GetExtent(TSVOExtent& Extent) {
  if (FExtentDirty) {
    FExtent = EmptyExtent;
    TSVORecords* records = Records();
    for (int i = 0; i < records->Count(); ++i)
      if (TSVOShapeObject* s = records->Records(i)->Shape()) TSVOCommonFunctions::UnionExtent(FExtent, s->Extent(), FExtent);
    FExtentDirty = false;
  }
  Extent = FExtent;
}

void TSVOShapeList::SetExtent(const TSVOExtent& Extent) {
  FExtent = Extent;
  FExtentDirty = false;
  if (FImage) FImage->ListExtentChanged(nullptr);
}

void TSVOShapeList::MarkExtentDirty() {
  FExtentDirty = true;
  if (FImage) FImage->ListExtentChanged(nullptr);
}

void TSVOShapeList::WidenExtent(const TSVOExtent& Extent) {
  if (!FExtentDirty) TSVOCommonFunctions::UnionExtent(FExtent, Extent, FExtent);
  if (FImage) FImage->ListExtentChanged(&Extent);
}

// ---- drawing ------------------------------------------------------------------------------

void TSVOShapeList::CopyToScreen() {
  if (!FImage || !FCanvas || !FImage->HandleAllocated()) return;
  const TRect r = Rect(0, 0, FImage->ClientWidth(), FImage->ClientHeight());
  FImage->Canvas()->CopyRect(r, FCanvas, r);
}

bool TSVOShapeList::Draw() {
  if (!FVisible) return false;
  auto alive = AliveLink();
  try {
    OnDraw(this);
    if (!*alive) return false;
    const int count = Count();
    if (count == 0 || !FImage || FView.ScaleY == 0 || !FCanvas) return false;
    const int step = int(std::nearbyint(double(count) * FDisplayPercent / 100));
    int counter = 0;
    TSVORecords* records = Records();
    for (int i = 0; i < records->Count(); ++i) {
      ++counter;
      TSVOShapeObject* s = records->Records(i)->Shape();
      if (!s || s->SelectionSlot() >= 0) continue;  // the selected ones come last
      DrawShape(s);
      if (!*alive) return false;
      if (FProgressive && counter > step) {
        CopyToScreen();
        counter = 0;
      }
    }
    for (TSVOShapeObject* s : Selection()) {
      DrawShape(s);
      if (!*alive) return false;
    }
    if (FShowLabels)
      for (int i = 0; i < records->Count(); ++i)
        if (TSVOShapeObject* s = records->Records(i)->Shape()) s->DrawLabels(FCanvas, FView);
    return true;
  } catch (const std::exception&) {
    return false;  // what was drawn so far stays
  }
}

void TSVOShapeList::DrawShape(TSVOShapeObject* Shape) {
  if (!Shape || !FCanvas || FView.ScaleX == 0 || FView.ScaleY == 0 || !Shape->Visible()) return;
  Shape->Draw(FCanvas, FView);
}

void TSVOShapeList::DrawInExtent(const TSVOExtent& Extent, TSVOExtent& DrawnExtent) {
  DrawnExtent = Extent;
  if (!FVisible) return;
  TSVORecords* records = Records();
  for (int i = records->Count() - 1; i >= 0; --i) {
    TSVOShapeObject* s = records->Records(i)->Shape();
    if (!s || !s->InExtent(Extent)) continue;
    DrawShape(s);
    TSVOCommonFunctions::UnionExtent(DrawnExtent, s->Extent(), DrawnExtent);
  }
  if (FShowLabels)
    for (int i = 0; i < records->Count(); ++i) {
      TSVOShapeObject* s = records->Records(i)->Shape();
      if (s && s->InExtent(DrawnExtent)) s->DrawLabels(FCanvas, FView);
    }
}

int TSVOShapeList::Blink(int Index, int Count, int DelayMs, bool Select) {
  TSVODataRecord* r = Records()->Records(Index);
  TSVOShapeObject* s = r ? r->Shape() : nullptr;
  if (!s || !s->Visible() || !FImage) return -1;
  auto alive = AliveLink();
  auto shapeAlive = s->AliveLink();
  s->Blink(Count, DelayMs, FImage->Canvas(), FView);
  if (!*alive || !*shapeAlive) return 1;
  if (Select) {
    this->Select(IndexOf(s));
    DrawShape(s);
  }
  return 1;
}

// ---- selection ----------------------------------------------------------------------------

void TSVOShapeList::AddToSelection(TSVOShapeObject* Shape) {
  Shape->SetSelectionSlot(int(FSelection.size()));
  FSelection.push_back(Shape);
  if (FSelectionCount++ == 0 && Image()) Image()->ListSelectionChanged(true);
}

void TSVOShapeList::RemoveFromSelection(TSVOShapeObject* Shape) {
  const int slot = Shape->SelectionSlot();
  if (slot < 0 || slot >= int(FSelection.size()) || FSelection[size_t(slot)] != Shape) return;
  FSelection[size_t(slot)] = nullptr;
  Shape->SetSelectionSlot(-1);
  --FSelectionCount;
  if (FSelectionCount == 0 && Image()) Image()->ListSelectionChanged(false);
  if (FSelectionCount == 0)
    FSelection.clear();
  else if (int(FSelection.size()) > 2 * FSelectionCount + 16)
    CompactSelection();
}

void TSVOShapeList::CompactSelection() {
  size_t j = 0;
  for (TSVOShapeObject* s : FSelection)
    if (s) {
      s->SetSelectionSlot(int(j));
      FSelection[j++] = s;
    }
  FSelection.resize(j);
}

std::vector<TSVOShapeObject*> TSVOShapeList::Selection() const {
  std::vector<TSVOShapeObject*> out;
  out.reserve(size_t(FSelectionCount));
  for (TSVOShapeObject* s : FSelection)
    if (s) out.push_back(s);
  return out;
}

TSVOShapeObject* TSVOShapeList::LastSelected() const {
  for (auto it = FSelection.rbegin(); it != FSelection.rend(); ++it)
    if (*it) return *it;
  return nullptr;
}

int TSVOShapeList::Select(int Index) {
  TSVODataRecord* r = Records()->Records(Index);
  TSVOShapeObject* s = r ? r->Shape() : nullptr;
  if (!s || s->ShapeType() == stNull) return -1;
  if (s->SelectionSlot() >= 0) return Index;
  s->SetSelected(true);
  AddToSelection(s);
  if (FDataGrid) FDataGrid->Refresh();
  return Index;
}

void TSVOShapeList::Deselect(int Index) {
  TSVODataRecord* r = Records()->Records(Index);
  if (r && r->Shape() && r->Shape()->Selected()) DeselectShape(r->Shape());
}

bool TSVOShapeList::DeselectShape(TSVOShapeObject* Shape) {
  if (!Shape || (!Shape->Selected() && Shape->SelectionSlot() < 0)) return false;
  Shape->ClearSelectionFlags();
  if (Shape->DataRecord()) Shape->DataRecord()->SetColor(clWindow);
  Shape->Styles()->Pen()->SetMode(pmCopy);
  RemoveFromSelection(Shape);
  if (FDataGrid) FDataGrid->Refresh();
  return true;
}

void TSVOShapeList::ResetShapes() {
  TSVORecords* records = Records();
  // Shapes a filter hides are the list's too.
  for (int i = 0; i < records->TotalCount(); ++i) {
    TSVOShapeObject* s = records->AllRecords(i)->Shape();
    if (!s) continue;
    s->SetStyles(FStyles.get());
    s->ClearSelectionFlags();
    if (TSVODataRecord* r = s->DataRecord()) r->SetTextColor(r->TextColor() ^ 0xFF0000);
  }
}

void TSVOShapeList::ApplyStylesToShapes() {
  TSVORecords* records = Records();
  for (int i = 0; i < records->TotalCount(); ++i)
    if (TSVOShapeObject* s = records->AllRecords(i)->Shape()) s->SetStyles(FStyles.get());
}

void TSVOShapeList::ShapeDestroyed(TSVOShapeObject* Shape) {
  RemoveFromSelection(Shape);
  if (FImage) FImage->ShapeDestroyed(Shape);
}

void TSVOShapeList::SetDisplayPercent(int Value) {
  FDisplayPercent = Value;
  FProgressive = Value > 0;
}

// ---- finding ------------------------------------------------------------------------------

double TSVOShapeList::FindShape(int& Index, double X, double Y) { return FindShapeInRange(Index, X, Y, -1, 0); }

double TSVOShapeList::FindShapeInRange(int& Index, double X, double Y, int First, int Last) {
  Index = -1;
  TSVORecords* records = Records();
  const int count = records->Count();
  if (First < 0 || Last <= 0) {
    First = 0;
    Last = count - 1;
  }
  if (count == 0 || First >= count) return -1;
  Last = std::min(Last, count - 1);
  double best = std::numeric_limits<double>::infinity();
  // The shapes of a typed list are of its class (untyped placeholders are skipped by type).
  auto shapeAt = [records](int i, TSVOShapeType type) -> TSVOShapeObject* {
    TSVOShapeObject* s = records->Records(i)->Shape();
    return s && s->ShapeType() == type && s->Visible() ? s : nullptr;
  };
  switch (FShapeType) {
    case stPoint:
      for (int i = First; i <= Last; ++i) {
        auto* s = static_cast<TSVOPointShape*>(shapeAt(i, stPoint));
        if (!s) continue;
        const double d = std::hypot(s->Position().X - X, s->Position().Y - Y);
        if (d < best) {
          best = d;
          Index = i;
        }
      }
      return Index < 0 ? -1 : best;
    case stLine:
      for (int i = First; i <= Last; ++i) {
        auto* s = static_cast<TSVOLineShape*>(shapeAt(i, stLine));
        if (!s) continue;
        // A line whose extent lies farther than the best distance so far cannot win.
        const TSVOExtent& e = s->ExtentRef();
        const double dx = std::max({e.minX - X, 0.0, X - e.maxX}), dy = std::max({e.minY - Y, 0.0, Y - e.maxY});
        if (dx * dx + dy * dy > best * best) continue;
        for (int p = 0; p < s->Parts()->Count(); ++p) {
          TSVOShapePointArray* part = s->Parts()->Part(p);
          const TShapePoint* pts = part->Points();
          for (int k = 0; k + 1 < part->Count(); ++k) {
            const double d = TSVOShapeFunctions::DistanceToSegment({pts[k].X, pts[k].Y}, {pts[k + 1].X, pts[k + 1].Y}, X, Y);
            if (d < best) {
              best = d;
              Index = i;
            }
          }
        }
      }
      return Index < 0 ? -1 : best;
    case stPolygon:
      for (int i = First; i <= Last; ++i) {
        auto* s = static_cast<TSVOPolygonShape*>(shapeAt(i, stPolygon));
        if (s && s->ContainsPoint(X, Y)) {
          Index = i;
          break;
        }
      }
      return -1;
    default: return -1;
  }
}

// ---- parents and grids ----------------------------------------------------------------------

void TSVOShapeList::SetParentList(TSVOShapeList* List) {
  if (List == FParentList && List) return;
  if (FParentList) FParentList->FSubLists->Remove(this);
  if (!List) {
    FParentList = nullptr;
    FSubListKind = 0;
    return;
  }
  if (List->FSubLists->IndexOf(this) < 0) List->FSubLists->Add(this);
  FParentList = List;
  FSubListKind = 1;
}

void TSVOShapeList::SetDataGrid(TObject* Control) {
  if (auto* grid = dynamic_cast<TSVOCustomDataGrid*>(Control)) {
    FDataControl = nullptr;
    FDataGrid = grid;
    if (grid->DataFields() != FDataFields) grid->SetDataFields(FDataFields);
  } else {
    FDataGrid = nullptr;
    FDataControl = Control;
  }
}

void TSVOShapeList::LearnDataGrid(TSVOCustomDataGrid* Grid) {
  FDataGrid = Grid;
  FDataControl = nullptr;
}
