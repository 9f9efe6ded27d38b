#include "gis/GISShapeOverlap.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "gis/DataFields.h"
#include "gis/GISShape.h"
#include "gis/GISShapeList.h"
#include "platform/rtl/Clock.h"
#include "platform/vcl/Dialogs.h"
#include "platform/vcl/Forms.h"

namespace {

TDoublePoint XY(const TShapePoint& p) { return TDoublePoint{p.X, p.Y}; }

std::unique_ptr<TSVOShapePointArray> CopyPart(const TSVOShapePointArray& Part) {
  auto copy = std::make_unique<TSVOShapePointArray>();
  copy->CopyArray(const_cast<TSVOShapePointArray&>(Part));
  return copy;
}

bool IsLineOrPolygon(TSVOShapeObject* s) { return dynamic_cast<TSVOLineShape*>(s) || dynamic_cast<TSVOPolygonShape*>(s); }

}  // namespace

// ---- rings --------------------------------------------------------------------------------

bool TSVOShapeConstructor::IsClosedRing(const TSVOShapePointArray& Ring) {
  return Ring.Count() > 3 && SamePoint(XY(Ring.At(0)), XY(Ring.At(Ring.Count() - 1)));
}

void TSVOShapeConstructor::RemoveDuplicatePoints(TSVOShapePointArray& Ring) {
  for (int i = Ring.Count() - 1; i >= 1; --i)
    if (SamePoint(XY(Ring.At(i)), XY(Ring.At(i - 1)))) Ring.Delete(i);
}

int TSVOShapeConstructor::LeftmostVertex(const TSVOShapePointArray& Ring) {
  // The lowest of the leftmost points: its neighbours cannot both lie on its vertical, so the
  // turn there tells the orientation.
  int k = 0;
  for (int i = 1; i < Ring.Count(); ++i) {
    const TShapePoint &p = Ring.At(i), &q = Ring.At(k);
    if (p.X < q.X || (p.X == q.X && p.Y < q.Y)) k = i;
  }
  return k;
}

bool TSVOShapeConstructor::IsCounterClockwise(const TSVOShapePointArray& Ring) {
  const int n = Ring.Count();
  if (n < 3) return true;
  const int k = LeftmostVertex(Ring);
  const TShapePoint& p = Ring.At(k);
  const TShapePoint& a = Ring.At(k == 0 ? n - 2 : k - 1);
  const TShapePoint& b = Ring.At(k == n - 1 ? 1 : k + 1);
  const double cross = (a.X - p.X) * (b.Y - p.Y) - (a.Y - p.Y) * (b.X - p.X);
  return cross < 0;
}

void TSVOShapeConstructor::NormalizeRing(TSVOShapePointArray& Ring) {
  RemoveDuplicatePoints(Ring);
  if (!IsCounterClockwise(Ring)) Ring.Reverse();
}

void TSVOShapeConstructor::AppendPoints(TSVOShapePointArray& Dest, const TSVOShapePointArray& Source, int Count,
                                        int& DestCount) {
  for (int i = 0; i < Count && i < Source.Count(); ++i) {
    if (i > 0 && SamePoint(XY(Source.At(i)), XY(Source.At(i - 1)))) continue;
    Dest.SetItem(DestCount++, Source.At(i));
  }
}

double TSVOShapeConstructor::TurnAngle(const TDoublePoint& A, const TDoublePoint& B) {
  const double la = std::hypot(A.X, A.Y), lb = std::hypot(B.X, B.Y);
  if (la == 0 || lb == 0) return 0;
  return std::acos(std::clamp((A.X * B.X + A.Y * B.Y) / (la * lb), -1.0, 1.0));
}

bool TSVOShapeConstructor::BuildLines(TSVOShapeList* List, TSVOShapePointArrayList& Pieces, TGraphicStyles* Styles,
                                      std::vector<TSVOShapeObject*>* Made) {
  bool made = false;
  for (int i = 0; i < Pieces.Count(); ++i) {
    auto* line = new TSVOLineShape(List);
    auto* part = new TSVOShapePointArray();
    part->CopyArray(*Pieces.Part(i));
    line->AddShapePart(part);
    if (Styles) line->SetStyles(Styles);
    if (Made) Made->push_back(line);
    made = true;
  }
  return made;
}

bool TSVOShapeConstructor::BuildPolygons(TSVOShapeList* List, TSVOShapePointArrayList& Pieces, TGraphicStyles* Styles,
                                         std::vector<TSVOShapeObject*>* Made) {
  const int n = Pieces.Count();
  if (n == 0) return false;
  std::vector<bool> used(size_t(n), false);
  TSVOPolygonShape* polygon = nullptr;
  auto startRing = [&](std::unique_ptr<TSVOShapePointArray>& ring, int& count) -> bool {
    for (int i = 0; i < n; ++i)
      if (!used[size_t(i)]) {
        used[size_t(i)] = true;
        ring = CopyPart(*Pieces.Part(i));
        count = ring->Count();
        return true;
      }
    return false;
  };
  std::unique_ptr<TSVOShapePointArray> ring;
  int count = 0;
  if (!startRing(ring, count)) return false;
  for (;;) {
    if (count == 0) break;
    const TDoublePoint last = XY(ring->At(count - 1));
    int chosen = -1;
    bool reversed = false;
    if (JoinByAngle && count >= 2) {
      // Among the pieces that continue the ring here, the one turning least.
      const TDoublePoint dir{last.X - ring->At(count - 2).X, last.Y - ring->At(count - 2).Y};
      double bestTurn = 1e300;
      for (int i = 0; i < n; ++i) {
        if (used[size_t(i)]) continue;
        TSVOShapePointArray* p = Pieces.Part(i);
        if (p->Count() < 2) continue;
        for (int end = 0; end < 2; ++end) {
          const int a = end == 0 ? 0 : p->Count() - 1, b = end == 0 ? 1 : p->Count() - 2;
          if (!SamePoint(XY(p->At(a)), last)) continue;
          const TDoublePoint next{p->At(b).X - p->At(a).X, p->At(b).Y - p->At(a).Y};
          const double cross = dir.X * next.Y - dir.Y * next.X;
          const double turn = TurnAngle(dir, next) * (cross < 0 ? -1 : 1);
          if (turn < bestTurn) {
            bestTurn = turn;
            chosen = i;
            reversed = end == 1;
          }
        }
      }
    } else {
      for (int i = 0; i < n && chosen < 0; ++i) {
        if (used[size_t(i)]) continue;
        TSVOShapePointArray* p = Pieces.Part(i);
        if (p->Count() == 0) continue;
        if (SamePoint(XY(p->At(0)), last)) {
          chosen = i;
        } else if (SamePoint(XY(p->At(p->Count() - 1)), last)) {
          chosen = i;
          reversed = true;
        }
      }
    }
    if (chosen >= 0) {
      used[size_t(chosen)] = true;
      auto piece = CopyPart(*Pieces.Part(chosen));
      if (reversed) piece->Reverse();
      AppendPoints(*ring, *piece, piece->Count(), count);
      ring->SetCount(count);
    }
    if (IsClosedRing(*ring)) {
      NormalizeRing(*ring);
      TSVOShapePointArray* part = ring.release();
      if (!polygon) {
        polygon = new TSVOPolygonShape(List);
        if (Styles) polygon->SetStyles(Styles);
        if (Made) Made->push_back(polygon);
      }
      polygon->AddShapePart(part);
      part->CheckInsideList(List);
      if (!startRing(ring, count)) break;
      continue;
    }
    if (chosen < 0) {
      // A ring that never closes is dropped; the next one starts from the first unused piece.
      if (!startRing(ring, count)) break;
    }
  }
  return polygon != nullptr;
}

// ---- overlap ------------------------------------------------------------------------------

TSVOShapeOverlap::TSVOShapeOverlap(TSVOShapeList* List) : FShapeList(List) {}

TSVOShapeOverlap::~TSVOShapeOverlap() = default;

void TSVOShapeOverlap::SetResultMode(bool Value) {
  FResultMode = Value;
  FSelectOnly = !Value;
  FCreateResult = Value;
}

bool TSVOShapeOverlap::OverlayChecked() {
  if (FOverlayList) return true;
  if (FMode == 0 || FMode == 6 || FMode == 7) {
    ShowMessage("Overlapping shape list is not assigned.");
    return FSelectOnly;
  }
  SetSelectOnly(true);
  return true;
}

TSVOShapeList* TSVOShapeOverlap::ResultList() const {
  return FCreateResult && FShapeList->SubLists()->Count() > 0 ? FShapeList->SubLists()->Last() : nullptr;
}

void TSVOShapeOverlap::Take(TSVOShapeObject* S) {
  if (FSelectOnly)
    FShapeList->SelectShape(S);
  else if (TSVOShapeList* r = ResultList())
    r->CopyShapeFrom(FShapeList, S);
}

bool TSVOShapeOverlap::ShapesInRect(const TSVOExtent& Rect) {
  TSVOShapeList* source = FShapeList;
  TSVOShapeList* result = nullptr;
  if (FCreateResult) {
    result = new TSVOShapeList();
    result->TakeShapeType(source->ShapeType());
    result->SetParentList(source);
    if (FOverlayList) result->DataFields()->AssignFields(FOverlayList->DataFields());
    result->DataFields()->AssignFields(source->DataFields());
  }
  TDoublePointArray corners;
  corners.SetPoint(0, {Rect.minX, Rect.minY});
  corners.SetPoint(1, {Rect.maxX, Rect.minY});
  corners.SetPoint(2, {Rect.maxX, Rect.maxY});
  corners.SetPoint(3, {Rect.minX, Rect.maxY});
  corners.SetPoint(4, {Rect.minX, Rect.minY});
  TSVOPolygonShape rect(nullptr, &corners);

  auto alive = source->AliveLink();
  TSVORecords* records = source->Records();
  bool found = false;
  UInt64 lastPump = 0;
  for (int i = 0; i < records->Count(); ++i) {
    TSVOShapeObject* s = records->Records(i)->Shape();
    if (s && OverlapShapes(s, &rect)) found = true;
    // Between shapes the window stays alive; a list freed or changed meanwhile ends the search.
    if (GetTickCount64() - lastPump >= 50) {
      const int stamp = records->Stamp();
      Application().ProcessMessages();
      lastPump = GetTickCount64();
      if (!*alive) return found;
      if (records->Stamp() != stamp) break;
    }
  }
  if (result && result->ParentList() == source) {
    if (!found || result->Count() == 0) {
      delete result;  // leaves its parent
    } else {
      result->ResetShapes();
    }
  }
  return found;
}

bool TSVOShapeOverlap::OverlapShapes(TSVOShapeObject* S, TSVOShapeObject* O) {
  if (!S || !O || !S->Visible() || !O->Visible() || !OverlayChecked()) return false;
  if (!TSVOCommonFunctions::ExtentsMeet(S->Extent(), O->Extent())) {
    if (FMode == 2 || FMode == 6) {
      Take(S);
      return true;
    }
    return false;
  }
  if (IsLineOrPolygon(S) && IsLineOrPolygon(O)) return CutShape(S, O);
  auto* sPoly = dynamic_cast<TSVOPolygonShape*>(S);
  auto* oPoint = dynamic_cast<TSVOPointShape*>(O);
  if (sPoly && oPoint && sPoly->ContainsPoint(oPoint->Position().X, oPoint->Position().Y)) {
    if (FSelectOnly) {
      FShapeList->SelectShape(S);
      return false;
    }
    if (TSVOShapeList* r = ResultList()) {
      if ((FMode == 0 || FMode == 6 || FMode == 7) && FOverlayList && FOverlayList->ShapeType() == r->ShapeType())
        r->CopyShapeFrom(FOverlayList, O);
      else if (FMode != 5)
        r->CopyShapeFrom(FShapeList, S);
    }
    return FMode != 5;
  }
  auto* oPoly = dynamic_cast<TSVOPolygonShape*>(O);
  auto* sPoint = dynamic_cast<TSVOPointShape*>(S);
  if (oPoly && sPoint && oPoly->ContainsPoint(sPoint->Position().X, sPoint->Position().Y)) {
    Take(S);
    return true;
  }
  return false;
}

bool TSVOShapeOverlap::CutShape(TSVOShapeObject* S, TSVOShapeObject* O) {
  std::unique_ptr<TSVOShapePointArrayList> pieces;
  if (FCreateResult) pieces = std::make_unique<TSVOShapePointArrayList>();
  bool result = FindCrossings(S, O, pieces.get());
  // The parts of O inside S: only a polygon has an inside.
  if (dynamic_cast<TSVOPolygonShape*>(O) && dynamic_cast<TSVOPolygonShape*>(S) && (!result || FCreateResult))
    result = FindCrossings(O, S, pieces.get()) || result;
  if (result && FSelectOnly) {
    FShapeList->SelectShape(S);
  } else if (FCreateResult && result) {
    TSVOShapeList* r = ResultList();
    if (FMode == 2) {
    } else if (FMode == 1 || FMode == 3 || FMode == 4 || FMode >= 7) {
      if (r) r->CopyShapeFrom(FShapeList, S);
    } else if (r && pieces) {
      std::vector<TSVOShapeObject*> made;
      if (dynamic_cast<TSVOLineShape*>(S))
        BuildLines(r, *pieces, S->Styles(), &made);
      else if (dynamic_cast<TSVOPolygonShape*>(O))
        BuildPolygons(r, *pieces, S->Styles(), &made);
      for (TSVOShapeObject* m : made)
        if (r->Records()->GoTo(m->DataRecord()) && S->DataRecord() && S->DataRecord()->Owner())
          r->Records()->CopyValuesFrom(S->DataRecord());
    }
  } else if (!result && FMode == 2 && FCreateResult) {
    if (TSVOShapeList* r = ResultList()) r->CopyShapeFrom(FShapeList, S);
  }
  if (pieces) pieces->FreeArrays();
  return result;
}

bool TSVOShapeOverlap::FindCrossings(TSVOShapeObject* A, TSVOShapeObject* B, TSVOShapePointArrayList* Pieces) {
  auto* a = dynamic_cast<TSVOManyPointsShape*>(A);
  auto* b = dynamic_cast<TSVOManyPointsShape*>(B);
  if (!a || !b) return false;
  auto* bPolygon = dynamic_cast<TSVOPolygonShape*>(B);
  // Normalised copies: the shapes themselves keep their points, order and caches.
  std::vector<std::unique_ptr<TSVOShapePointArray>> partsA, partsB;
  for (int i = 0; i < a->Parts()->Count(); ++i) {
    partsA.push_back(CopyPart(*a->Parts()->Part(i)));
    NormalizeRing(*partsA.back());
  }
  for (int j = 0; j < b->Parts()->Count(); ++j) {
    partsB.push_back(CopyPart(*b->Parts()->Part(j)));
    NormalizeRing(*partsB.back());
  }
  std::vector<TIntersectGroup> crossings;
  std::vector<int> whole;
  for (int i = 0; i < int(partsA.size()); ++i) {
    const TSVOShapePointArray& pa = *partsA[size_t(i)];
    const int na = pa.Count();
    bool crossed = false;
    for (int j = 0; j < int(partsB.size()); ++j) {
      const TSVOShapePointArray& pb = *partsB[size_t(j)];
      const int nb = pb.Count();
      // Parts whose extents are apart cannot cross.
      if (na < 2 || nb < 2 || !ExtentsMeet(partsA[size_t(i)]->GetExtent(), partsB[size_t(j)]->GetExtent())) continue;
      auto pA = [&](int k) { return XY(pa.At(k >= na ? 1 : k)); };
      auto pB = [&](int m) { return XY(pb.At(m >= nb ? 1 : m)); };
      for (int k = 0; k + 1 < na; ++k) {
        TSVOSegment sa;
        MakeSegment(pA(k), pA(k + 1), sa);
        for (int m = 0; m + 1 < nb; ++m) {
          const bool touching = SamePoint(pA(k), pB(m)) || SamePoint(pA(k), pB(m + 1)) || SamePoint(pA(k + 1), pB(m)) ||
                                (SamePoint(pA(k + 1), pB(m + 1)) && SamePoint(pA(k + 2), pB(m)) && SamePoint(pA(k), pB(m + 2)));
          if (touching) continue;
          TSVOSegment sb;
          MakeSegment(pB(m), pB(m + 1), sb);
          TDoublePoint p;
          if (!SegmentIntersection(p, sa, sb) || FMode == 3) continue;
          if (!FCreateResult) return true;
          if (!crossings.empty() && std::fabs(crossings.back().Crossing.X - p.X) < 1e-6 &&
              std::fabs(crossings.back().Crossing.Y - p.Y) < 1e-6)
            continue;
          TIntersectGroup g;
          g.PartA = i;
          g.PartB = j;
          g.Segment = k;
          g.Crossing = p;
          g.SegmentStart = pA(k);
          g.SegmentEnd = pA(k + 1);
          crossings.push_back(g);
          crossed = true;
        }
      }
    }
    if (!crossed && bPolygon && na > 0) {
      bool inside = true;
      for (int k = 0; k < na && inside; ++k) inside = bPolygon->ContainsPoint(pa.At(k).X, pa.At(k).Y);
      bool take = false;
      if (FMode != 5) {
        take = inside;
      } else if (!inside) {
        take = true;
        if (Pieces)
          for (int p = 0; p < Pieces->Count() && take; ++p) take = !Pieces->Part(p)->SameExtent(partsA[size_t(i)]->GetExtent());
      }
      if (take) {
        if (!FCreateResult) return true;
        whole.push_back(i);
      }
    }
  }
  if (crossings.size() > 1) ExtractPieces(crossings, partsA, Pieces, B);
  if (Pieces)
    for (int i : whole) Pieces->Add(CopyPart(*partsA[size_t(i)]).release());
  return !crossings.empty() || !whole.empty();
}

void TSVOShapeOverlap::ExtractPieces(std::vector<TIntersectGroup>& Crossings,
                                     const std::vector<std::unique_ptr<TSVOShapePointArray>>& A,
                                     TSVOShapePointArrayList* Pieces, TSVOShapeObject* B) {
  auto along = [](const TIntersectGroup& g) {
    const bool vertical = std::fabs(g.SegmentStart.X - g.SegmentEnd.X) < 1e-6;
    if (vertical) return g.SegmentEnd.Y >= g.SegmentStart.Y ? g.Crossing.Y : -g.Crossing.Y;
    return g.SegmentEnd.X >= g.SegmentStart.X ? g.Crossing.X : -g.Crossing.X;
  };
  std::stable_sort(Crossings.begin(), Crossings.end(), [&](const TIntersectGroup& x, const TIntersectGroup& y) {
    if (x.PartA != y.PartA) return x.PartA < y.PartA;
    if (x.Segment != y.Segment) return x.Segment < y.Segment;
    return along(x) < along(y);
  });
  auto* bPolygon = dynamic_cast<TSVOPolygonShape*>(B);
  auto* bMany = dynamic_cast<TSVOManyPointsShape*>(B);
  std::unique_ptr<TSVOShapePointArray> piece;
  int count = 0, start = 0, part = -1;
  bool inside = false;
  auto addPiece = [&]() {
    if (count > 1 && Pieces) {
      piece->SetCount(count);
      Pieces->Add(piece.release());
    }
    piece.reset();
    count = 0;
  };
  auto append = [&](const TShapePoint& pt) {
    if (!piece) piece = std::make_unique<TSVOShapePointArray>();
    piece->SetItem(count++, pt);
  };
  auto appendRange = [&](const TSVOShapePointArray& p, int from, int to) {
    for (int k = std::max<int>(from, 0); k <= to && k < p.Count(); ++k) append(p.At(k));
  };
  // An inside piece that holds only its entry crossing takes the rest of its part.
  auto finishPart = [&]() {
    if (part >= 0 && inside && count == 1) {
      const TSVOShapePointArray& p = *A[size_t(part)];
      if (!SamePoint(XY(piece->At(0)), XY(p.At(0)))) appendRange(p, start, p.Count() - 1);
    }
    addPiece();
  };
  for (size_t c = 0; c < Crossings.size(); ++c) {
    const TIntersectGroup& g = Crossings[c];
    if (c + 1 < Crossings.size() && Crossings[c + 1].PartA == g.PartA && SamePoint(g.Crossing, Crossings[c + 1].Crossing))
      continue;
    if (g.PartA != part) {
      finishPart();
      part = g.PartA;
      const TDoublePoint mid{g.SegmentStart.X + (g.Crossing.X - g.SegmentStart.X) / 2,
                             g.SegmentStart.Y + (g.Crossing.Y - g.SegmentStart.Y) / 2};
      inside = false;
      if (bPolygon && bMany && g.PartB < bMany->Parts()->Count())
        inside = ContainsPointInRing(B, *bMany->Parts()->Part(g.PartB), mid.X, mid.Y);
      if ((FMode == 5 || FMode == 6) && !SamePoint(mid, g.Crossing)) inside = !inside;
    }
    const TSVOShapePointArray& p = *A[size_t(part)];
    if (count == 0) start = inside ? 0 : g.Segment + 1;
    appendRange(p, start, g.Segment);
    append(TShapePoint{g.Crossing.X, g.Crossing.Y, 0, 0});
    start = g.Segment + 1;
    if (count > 1) addPiece();
    inside = !inside;
  }
  finishPart();
}
