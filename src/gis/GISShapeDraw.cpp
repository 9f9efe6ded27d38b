// How shapes draw themselves through a map view. Drawing follows what is visible: a line or
// polygon whose extent, widened by what its pen, marks and arrows reach, misses the view is
// skipped before any vertex is projected, and so is each such part. Projection is done in
// doubles; lines are clipped to the screen box per segment and polygon rings per ring before
// anything is rounded to pixels.

#include <algorithm>
#include <cmath>
#include <numbers>

#include "gis/DataFields.h"
#include "gis/GISShape.h"
#include "gis/GISShapeFunctions.h"
#include "gis/GISShapeList.h"
#include "platform/gdi/DC.h"
#include "platform/gdi/Paths.h"
#include "platform/gdi/Primitives.h"
#include "platform/rtl/Clock.h"
#include "platform/vcl/Forms.h"

namespace {

// The pixel of a world point, or false when it lies beyond the screen box (nothing drawn at
// such a point can show).
bool ToScreen(const TSVOViewParams& View, double X, double Y, TPoint& P) {
  if (View.ScaleX == 0 || View.ScaleY == 0) return false;
  const TDoublePoint d = View.Project(X, Y);
  if (!(std::fabs(d.X) <= ClipBoxSize * 4) || !(std::fabs(d.Y) <= ClipBoxSize * 4)) return false;
  P = TPoint{int(std::nearbyint(d.X)), int(std::nearbyint(d.Y))};
  return true;
}

void AssignPenIfChanged(TPen* Target, TPen* Source) {
  if (Target->Color() != Source->Color() || Target->Style() != Source->Style() ||
      Target->Width() != Source->Width() || Target->Mode() != Source->Mode())
    Target->Assign(Source);
}

void AssignBrushIfChanged(TBrush* Target, TBrush* Source) {
  if (Target->Bitmap() || Source->Bitmap() || Target->Color() != Source->Color() ||
      Target->Style() != Source->Style())
    Target->Assign(Source);
}

}  // namespace

// ---- base ---------------------------------------------------------------------------------

void TSVOShapeObject::Draw(TCanvas* Canvas, const TSVOViewParams& View) {
  FHandled = false;
  auto alive = AliveLink();
  OnDraw(this, Canvas, FHandled, View);
  if (*alive && !FHandled) DrawShape(Canvas, View, FStyles.get());
}

void TSVOShapeObject::ApplyStyles(TCanvas* Canvas, TGraphicStyles* Styles) {
  AssignBrushIfChanged(Canvas->Brush(), Styles->Brush());
  AssignPenIfChanged(Canvas->Pen(), Styles->Pen());
  if (FSelected) Canvas->Pen()->SetColor(Styles->SelectionColor());
}

void TSVOShapeObject::DrawShape(TCanvas* Canvas, const TSVOViewParams& View, TGraphicStyles* Styles) {
  ApplyStyles(Canvas, Styles);
}

double TSVOShapeObject::ScreenReach() const {
  double reach = FStyles->Pen()->Width() / 2.0 + 2;
  if (FEditNodes) reach += FStyles->MarkReach() + 1;
  return reach;
}

void TSVOShapeObject::DrawLabel(int Angle, TCanvas* Canvas, const TPoint& ScreenPoint) {
  if (FShapeType == stNull) return;
  TSVOLabels* labels = FStyles->Labels();
  labels->SetAngle(Angle);
  labels->DrawLabel(FStyles->PointSize(), ScreenPoint, Canvas);
}

void TSVOShapeObject::Blink(int Count, int DelayMs, TCanvas* Canvas, const TSVOViewParams& View) {
  if (!Visible()) return;
  TGraphicStyles flash;
  flash.AssignStyles(FStyles.get());
  flash.Brush()->SetFillStyle(0);
  flash.Pen()->SetMode(pmXor);
  flash.Pen()->SetColor(clYellow);
  flash.MarkFont()->SetColor(clYellow);
  auto alive = AliveLink();
  // An even number of XOR passes leaves the picture as it was.
  for (int i = 0; i < 2 * Count; ++i) {
    DrawShape(Canvas, View, &flash);
    Sleep(Cardinal(std::max(DelayMs, 0)));
    Application().ProcessMessages();
    if (!*alive) return;
  }
}

// ---- point --------------------------------------------------------------------------------

void TSVOPointShape::Draw(TCanvas* Canvas, const TSVOViewParams& View) {
  if (FShapeType == stNull) return;
  TSVOShapeObject::Draw(Canvas, View);
}

void TSVOPointShape::DrawShape(TCanvas* Canvas, const TSVOViewParams& View, TGraphicStyles* Styles) {
  ApplyStyles(Canvas, Styles);
  const TSVOExtent& v = View.Extent;
  if (!Visible() || FPosition.X < v.minX || FPosition.X > v.maxX || FPosition.Y < v.minY || FPosition.Y > v.maxY)
    return;
  TPoint p;
  if (!ToScreen(View, FPosition.X, FPosition.Y, p)) return;
  Styles->DrawPoint(this, Canvas, p);
  if (FStyles->HasLabels() && FStyles->Labels()->Visible()) DrawLabel(0, Canvas, p);
}

void TSVOPointShape::DrawLabels(TCanvas* Canvas, const TSVOViewParams& View) {
  if (!FStyles->HasLabels() || !FStyles->Labels()->Visible()) return;
  TPoint p;
  if (ToScreen(View, FPosition.X, FPosition.Y, p)) DrawLabel(0, Canvas, p);
}

// ---- multi-part ---------------------------------------------------------------------------

void TSVOManyPointsShape::ProjectPart(TSVOShapePointArray* Part, const TSVOViewParams& View,
                                     std::vector<TDoublePoint>& Out) const {
  Out.clear();
  const TShapePoint* p = Part->Points();
  for (int i = 0; i < Part->Count(); ++i) Out.push_back(View.Project(p[i].X, p[i].Y));
}

void TSVOManyPointsShape::DrawLabels(TCanvas* Canvas, const TSVOViewParams& View) {
  if (!FStyles->HasLabels() || !FStyles->Labels()->Visible()) return;
  const bool line = dynamic_cast<TSVOLineShape*>(this) != nullptr;
  for (int i = 0; i < FParts.Count(); ++i) {
    TSVOShapePointArray* part = FParts.Part(i);
    if (part->Count() == 0) continue;
    const TDoublePoint lp = part->LabelPoint();
    TPoint p;
    if (!ToScreen(View, lp.X, lp.Y, p)) continue;
    DrawLabel(line ? int(std::nearbyint(part->LabelAngle())) : FStyles->Labels()->Angle(), Canvas, p);
  }
}

void TSVOMultiPointShape::Draw(TCanvas* Canvas, const TSVOViewParams& View) {
  if (FShapeType == stNull) return;
  FHandled = false;
  auto alive = AliveLink();
  OnDraw(this, Canvas, FHandled, View);
  if (!*alive || FHandled || !Visible()) return;
  ApplyStyles(Canvas, FStyles.get());
  const double reach = ScreenReach() + FStyles->MarkReach();
  for (int i = 0; i < FParts.Count(); ++i) {
    TSVOShapePointArray* part = FParts.Part(i);
    if (part->Count() == 0 || !View.MayShow(part->GetExtent(), reach)) continue;
    for (int k = 0; k < part->Count(); ++k) {
      const TShapePoint& sp = part->At(k);
      TPoint p;
      if (View.MayShow(TSVOExtent{sp.X, sp.Y, sp.X, sp.Y}, reach) && ToScreen(View, sp.X, sp.Y, p))
        FStyles->DrawPoint(this, Canvas, p);
    }
  }
}

// ---- line ---------------------------------------------------------------------------------

double TSVOLineShape::ScreenReach() const {
  double reach = TSVOShapeObject::ScreenReach();
  if (FStyles->Pen()->LineStyle() > 6) reach += 2;  // the cased outline lies outside the pen
  if (ShowArrows) reach += ArrowSize + 1;
  return reach;
}

void TSVOLineShape::Draw(TCanvas* Canvas, const TSVOViewParams& View) {
  if (!Visible() || FShapeType == stNull || FParts.Count() == 0) return;
  if (!View.MayShow(FExtent, ScreenReach())) return;
  TSVOShapeObject::Draw(Canvas, View);
}

void TSVOLineShape::DrawShape(TCanvas* Canvas, const TSVOViewParams& View, TGraphicStyles* Styles) {
  const double reach = ScreenReach();
  std::vector<TPoint> points;
  for (int i = 0; i < FParts.Count(); ++i) {
    ApplyStyles(Canvas, Styles);
    TSVOShapePointArray* part = FParts.Part(i);
    if (part->Count() == 0 || View.ScaleX == 0 || View.ScaleY == 0 || !View.MayShow(part->GetExtent(), reach))
      continue;
    points.clear();
    bool prevInside = false;
    TDoublePoint prev{};
    const TShapePoint* sp = part->Points();
    for (int k = 0; k < part->Count(); ++k) {
      const TDoublePoint offset{(sp[k].X - View.Extent.minX) / View.ScaleX, (View.Extent.maxY - sp[k].Y) / View.ScaleY};
      TPoint out;
      if (TSVOCommonFunctions::ClipPolylineToScreen(prevInside, k, points, offset, prev, out)) points.push_back(out);
    }
    for (TPoint& p : points) {
      p.x += View.Origin.x;
      p.y += View.Origin.y;
    }
    if (points.empty()) continue;
    if (ShowArrows)
      for (size_t k = 1; k < points.size(); ++k) DrawArrow(Canvas, points[k - 1], points[k]);
    TGraphicStylesPen* pen = Styles->Pen();
    if (pen->LineStyle() > 6) {
      // A cased line: the outline of the widened line, then the centre line in the pen's style.
      const TColor colour = Canvas->Pen()->Color();
      HDC dc = Canvas->Handle();
      SetPolyFillMode(dc, WINDING);
      Canvas->Pen()->SetStyle(psSolid);
      Canvas->Pen()->SetWidth(pen->Width());
      BeginPath(dc);
      Canvas->Polyline(points);
      EndPath(dc);
      WidenPath(dc);
      Canvas->Brush()->SetStyle(bsClear);
      Canvas->Pen()->SetWidth(pen->DerivedStyle() < 13 ? 1 : 2);
      Canvas->RequiredState(TCanvasState{csHandleValid, csPenValid, csBrushValid});
      StrokeAndFillPath(dc);
      Canvas->Pen()->SetColor(colour);
      Canvas->Pen()->SetStyle(pen->Style());
      Canvas->Pen()->SetWidth(1);
      Canvas->Polyline(points);
    } else {
      Canvas->Polyline(points);
    }
    if (FEditNodes) {
      Styles->SetFillShape(true);
      Canvas->Pen()->SetMode(pmCopy);
      Canvas->Pen()->SetStyle(psSolid);
      for (size_t k = 0; k < points.size(); ++k) {
        Styles->SetPointKind(k + 1 == points.size() ? 2 : 0);
        Styles->DrawPoint(this, Canvas, points[k]);
      }
    }
  }
}

void TSVOLineShape::DrawArrow(TCanvas* Canvas, const TPoint& A, const TPoint& B) {
  const double angle = std::atan2(double(A.y - B.y), double(B.x - A.x));
  auto head = [&](const TPoint& tip) {
    std::vector<TPoint> tri{tip};
    for (double d : {-(angle + std::numbers::pi / 8), -(angle - std::numbers::pi / 8)})
      tri.push_back(TPoint{int(std::nearbyint(tip.x - ArrowSize * std::cos(d))),
                           int(std::nearbyint(tip.y - ArrowSize * std::sin(d)))});
    Canvas->Polygon(tri);
  };
  if (ArrowPosition == 0 || ArrowPosition == 2) head(B);
  if (ArrowPosition == 1 || ArrowPosition == 2) head(TPoint{A.x + (B.x - A.x) / 2, A.y + (B.y - A.y) / 2});
}

// ---- polygon ------------------------------------------------------------------------------

void TSVOPolygonShape::Draw(TCanvas* Canvas, const TSVOViewParams& View) {
  if (!Visible() || FShapeType == stNull || FParts.Count() == 0) return;
  if (!View.MayShow(FExtent, ScreenReach())) return;
  FStyles->SetPointKind(0);
  FStyles->SetFillShape(false);
  TSVOShapeObject::Draw(Canvas, View);
}

void TSVOPolygonShape::DrawShape(TCanvas* Canvas, const TSVOViewParams& View, TGraphicStyles* Styles) {
  if (View.ScaleX == 0 || View.ScaleY == 0) return;
  const double reach = ScreenReach();
  std::vector<TDoublePoint> ring;
  std::vector<TPoint> points;
  std::vector<INT> counts;
  for (int i = 0; i < FParts.Count(); ++i) {
    TSVOShapePointArray* part = FParts.Part(i);
    if (part->Count() == 0 || !View.MayShow(part->GetExtent(), reach)) continue;
    ProjectPart(part, View, ring);
    const int n = TSVOCommonFunctions::ClipRingToScreen(ring, points);
    if (n > 0) counts.push_back(n);
  }
  ApplyStyles(Canvas, Styles);
  if (!counts.empty()) {
    // One call for all parts: inner parts cut holes whatever their orientation.
    HDC dc = Canvas->Handle();
    SetPolyFillMode(dc, ALTERNATE);
    Canvas->RequiredState(TCanvasState{csHandleValid, csPenValid, csBrushValid});
    PolyPolygon(dc, points.data(), counts.data(), int(counts.size()));
  }
  if (!FEditNodes) return;
  Styles->SetFillShape(true);
  for (int i = 0; i < FParts.Count(); ++i) {
    TSVOShapePointArray* part = FParts.Part(i);
    ApplyStyles(Canvas, Styles);
    Canvas->Pen()->SetMode(pmCopy);
    Canvas->Pen()->SetStyle(psSolid);
    Canvas->Brush()->SetStyle(bsSolid);
    for (int k = 0; k < part->Count(); ++k) {
      TPoint p;
      if (!View.MayShow(TSVOExtent{part->At(k).X, part->At(k).Y, part->At(k).X, part->At(k).Y}, reach) ||
          !ToScreen(View, part->At(k).X, part->At(k).Y, p))
        continue;
      const bool last = k + 1 == part->Count();
      Styles->SetPointKind(last ? 8 : 0);
      if (last) Canvas->Pen()->SetColor(clRed);
      Styles->DrawPoint(this, Canvas, p);
    }
  }
}
