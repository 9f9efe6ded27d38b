// GIS figures: a map of n shapes, half of them polygons with a hole and half polylines (ten
// vertices each, so a million vertices at 100 thousand shapes), on the headless screen. Times
// the building of the lists, redrawing fitted and zoomed to 1 % of the extent, a pan of 100
// pixels, a zoom in and out, finding and picking shapes at 1000 points, a small rubber band
// and clearing, with the memory the shapes take. After the report, the growth from 10 thousand
// to 100 thousand shapes is printed per operation: 10 is linear, less is better.

#include <benchmark/benchmark.h>

#include <malloc.h>

#include <chrono>
#include <cmath>
#include <cstdio>
#include <map>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "gis/DataSetLink.h"
#include "gis/GISImage.h"
#include "gis/GISShapeList.h"
#include "gis/ProjectionsUnit.h"
#include "gis/ResampleUnit.h"
#include "gis/VAZLegend.h"
#include "platform/controls/NativeControls.h"
#include "platform/db/MemDS.h"
#include "platform/rtl/Clock.h"
#include "platform/vcl/Dialogs.h"
#include "platform/vcl/Forms.h"
#include "platform/win/Screen.h"

namespace {

constexpr double WorldSize = 1000;

struct TWorld {
  std::unique_ptr<TForm> Form;
  TSVOGISImage* Map = nullptr;
  std::unique_ptr<TSVOShapeList> Polygons, Lines;
  double BytesPerShape = 0;
};

void Fill(TSVOShapeList& Polygons, TSVOShapeList& Lines, int N) {
  std::mt19937 rng(42);
  std::uniform_real_distribution<double> u(0, 1);
  const int side = int(std::ceil(std::sqrt(double(N))));
  const double cell = WorldSize / side;
  TDoublePointArray pts;
  for (int i = 0; i < N; ++i) {
    const double cx = (i % side + 0.5) * cell + (u(rng) - 0.5) * cell * 0.3;
    const double cy = (i / side + 0.5) * cell + (u(rng) - 0.5) * cell * 0.3;
    const double r = cell * 0.4;
    pts.SetCount(0);
    if (i % 2 == 0) {
      for (int k = 0; k < 5; ++k)
        pts.SetPoint(k, DoublePoint(cx + r * std::cos(k * 1.2566), cy + r * std::sin(k * 1.2566)));
      pts.SetPoint(5, pts.Point(0));
      auto* p = new TSVOPolygonShape(&Polygons, &pts);
      p->Styles()->Brush()->SetColor(TColor(0xF0CAA6));
      TDoublePointArray hole;
      hole.SetPoint(0, DoublePoint(cx - r / 3, cy - r / 3));
      hole.SetPoint(1, DoublePoint(cx - r / 3, cy + r / 3));
      hole.SetPoint(2, DoublePoint(cx + r / 3, cy));
      hole.SetPoint(3, DoublePoint(cx - r / 3, cy - r / 3));
      p->AddPart(&hole);
    } else {
      for (int k = 0; k < 10; ++k) pts.SetPoint(k, DoublePoint(cx - r + k * r / 4.5, cy + r * std::sin(k * 0.9)));
      auto* l = new TSVOLineShape(&Lines, &pts);
      l->Styles()->Pen()->SetColor(clBlack);
    }
  }
}

// A shown form of 600 x 500 holding a map control, the map's view as every redraw measures it.
TSVOGISImage* ShowMapForm(std::unique_ptr<TForm>& Form) {
  Form = std::make_unique<TForm>(nullptr, 0);
  Form->SetBounds(0, 0, 600, 500);
  Form->Show();
  auto* Map = new TSVOGISImage(Form.get());
  Map->SetParent(Form.get());
  Map->SetBounds(0, 0, 547, 483);
  return Map;
}

std::map<int, std::unique_ptr<TWorld>> gWorlds;

TWorld& World(int N) {
  auto& w = gWorlds[N];
  if (!w) {
    w = std::make_unique<TWorld>();
    w->Map = ShowMapForm(w->Form);
    const size_t before = mallinfo2().uordblks;
    w->Polygons = std::make_unique<TSVOShapeList>();
    w->Lines = std::make_unique<TSVOShapeList>();
    Fill(*w->Polygons, *w->Lines, N);
    w->BytesPerShape = double(mallinfo2().uordblks - before) / N;
    w->Map->AddShapeList(w->Polygons.get());
    w->Map->AddShapeList(w->Lines.get());
  }
  return *w;
}

// The fitted view again, with nothing selected.
void Reset(TWorld& w) {
  w.Map->ClearSelection(TShiftState{});
  while (w.Map->ZoomLevel() > 0) w.Map->ZoomOut();
}

void ZoomToOnePercent(TWorld& w) {
  Reset(w);
  const double c = WorldSize / 2, h = WorldSize / 200;
  w.Map->ZoomToRect(TSVOExtent{c - h, c - h, c + h, c + h});
}

template <class Op>
void Timed(benchmark::State& state, Op op) {
  for (auto _ : state) op();
  state.counters["shapes"] = double(state.range(0));
}

void BM_Build(benchmark::State& state) {
  const int n = int(state.range(0));
  for (auto _ : state) {
    TSVOShapeList polygons, lines;
    Fill(polygons, lines, n);
    state.PauseTiming();
    polygons.Clear();
    lines.Clear();
    state.ResumeTiming();
  }
  state.counters["bytes_per_shape"] = World(n).BytesPerShape;
}

void BM_RedrawFitted(benchmark::State& state) {
  TWorld& w = World(int(state.range(0)));
  Reset(w);
  Timed(state, [&] { w.Map->RedrawMap(); });
}

void BM_RedrawZoomed(benchmark::State& state) {
  TWorld& w = World(int(state.range(0)));
  ZoomToOnePercent(w);
  Timed(state, [&] { w.Map->RedrawMap(); });
}

void BM_Pan100Pixels(benchmark::State& state) {
  TWorld& w = World(int(state.range(0)));
  ZoomToOnePercent(w);
  w.Map->SetMode(moPan);
  const TPoint a = w.Map->ClientToScreen(TPoint{200, 200});
  Timed(state, [&] {
    InjectMouseMove(a.x, a.y);
    InjectMouseButton(0, true);
    ProcessMessages();
    InjectMouseMove(a.x + 60, a.y + 30);
    ProcessMessages();
    InjectMouseMove(a.x + 100, a.y);
    InjectMouseButton(0, false);
    ProcessMessages();
  });
  w.Map->SetMode(moDefault);
}

void BM_ZoomInAndOut(benchmark::State& state) {
  TWorld& w = World(int(state.range(0)));
  ZoomToOnePercent(w);
  Timed(state, [&] {
    const TDoublePoint p = w.Map->ScreenToWorldPlain(250, 220);
    w.Map->ZoomToRect(TSVOExtent{p.X, p.Y, p.X, p.Y});
    w.Map->ZoomOut();
  });
}

void BM_FindShape1000(benchmark::State& state) {
  TWorld& w = World(int(state.range(0)));
  std::mt19937 rng(7);
  std::uniform_real_distribution<double> u(0, WorldSize);
  std::vector<TDoublePoint> at;
  for (int i = 0; i < 1000; ++i) at.push_back({u(rng), u(rng)});
  Timed(state, [&] {
    int index;
    for (const TDoublePoint& p : at) {
      benchmark::DoNotOptimize(w.Lines->FindShape(index, p.X, p.Y));
      benchmark::DoNotOptimize(w.Polygons->FindShape(index, p.X, p.Y));
    }
  });
}

void BM_PickShape1000(benchmark::State& state) {
  TWorld& w = World(int(state.range(0)));
  ZoomToOnePercent(w);
  Timed(state, [&] {
    for (int i = 0; i < 1000; ++i) w.Map->PickShape(false, 50 + (i * 37) % 440, w.Lines.get(), 40 + (i * 53) % 400);
  });
  Reset(w);
}

void BM_SmallRubberBand(benchmark::State& state) {
  TWorld& w = World(int(state.range(0)));
  Reset(w);
  w.Map->SetActiveShapeList(w.Polygons.get());
  Timed(state, [&] {
    w.Map->SelectInRect(TRect{260, 230, 275, 245});
    state.PauseTiming();
    w.Map->ClearSelection(TShiftState{});
    state.ResumeTiming();
  });
}

void BM_Clear(benchmark::State& state) {
  const int n = int(state.range(0));
  for (auto _ : state) {
    state.PauseTiming();
    TSVOShapeList polygons, lines;
    Fill(polygons, lines, n);
    state.ResumeTiming();
    polygons.Clear();
    lines.Clear();
  }
}

#define BX_GIS_BENCH(Name) BENCHMARK(Name)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond)
BX_GIS_BENCH(BM_Build)->Iterations(2);
BX_GIS_BENCH(BM_RedrawFitted);
BX_GIS_BENCH(BM_RedrawZoomed);
BX_GIS_BENCH(BM_Pan100Pixels);
BX_GIS_BENCH(BM_ZoomInAndOut);
BX_GIS_BENCH(BM_FindShape1000);
BX_GIS_BENCH(BM_PickShape1000);
BX_GIS_BENCH(BM_SmallRubberBand);
BX_GIS_BENCH(BM_Clear)->Iterations(2);

// Editing: a map whose only shape is a polygon ring of n vertices, selected. Hover times 1000
// vertex and segment hit tests around the ring; a vertex insert is a hover and a click in
// moNodeAdd on one of its segments (the map redraws the ring afterwards).
struct TEditWorld {
  std::unique_ptr<TForm> Form;
  TSVOGISImage* Map = nullptr;
  std::unique_ptr<TSVOShapeList> List;
  TSVOPolygonShape* Ring = nullptr;
};
std::map<int, std::unique_ptr<TEditWorld>> gEditWorlds;

TEditWorld& EditWorld(int N) {
  auto& w = gEditWorlds[N];
  if (!w) {
    w = std::make_unique<TEditWorld>();
    w->Map = ShowMapForm(w->Form);
    w->List = std::make_unique<TSVOShapeList>();
    TDoublePointArray pts;
    for (int i = 0; i <= N; ++i) {
      const double t = 2 * M_PI * (i % N) / N, r = 400 + 50 * std::sin(9 * t);
      pts.SetPoint(i, DoublePoint(500 + r * std::cos(t), 500 + r * std::sin(t)));
    }
    w->Ring = new TSVOPolygonShape(w->List.get(), &pts);
    w->Map->AddShapeList(w->List.get());
    w->Map->SetActiveShapeList(w->List.get());
    w->Map->SetMapExtent(TSVOExtent{0, 1000, 1000, 0});
    w->Map->RedrawMap();
    w->Map->PickShape(true, w->Map->WorldToScreen(DoublePoint(500, 500)).x, w->List.get(),
                      w->Map->WorldToScreen(DoublePoint(500, 500)).y);
  }
  // Only this world's form is shown, so that the mouse reaches its map.
  for (auto& [n, other] : gEditWorlds)
    if (other && n != N) other->Form->Hide();
  w->Form->Show();
  Application().ProcessMessages();
  return *w;
}

void BM_EditHover1000(benchmark::State& state) {
  TEditWorld& w = EditWorld(int(state.range(0)));
  w.Map->HitVertex(0, 0);  // the buckets are built once per selection
  Timed(state, [&] {
    for (int i = 0; i < 1000; ++i) {
      const double t = 2 * M_PI * i / 1000, r = 400 + 50 * std::sin(9 * t);
      const TPoint p = w.Map->WorldToScreen(DoublePoint(500 + r * std::cos(t), 500 + r * std::sin(t)));
      benchmark::DoNotOptimize(w.Map->HitVertex(p.x + 1, p.y));
      benchmark::DoNotOptimize(w.Map->HitSegment(p.x, p.y + 1));
    }
  });
}

// Vertex hit tests 10 pixels inside the ring, where no vertex is hit. (HitSegment there also
// asks whether the point is inside the polygon, a walk over its rings.)
void BM_EditHoverOff1000(benchmark::State& state) {
  TEditWorld& w = EditWorld(int(state.range(0)));
  w.Map->HitVertex(0, 0);
  Timed(state, [&] {
    for (int i = 0; i < 1000; ++i) {
      const double t = 2 * M_PI * i / 1000, r = 400 + 50 * std::sin(9 * t) - 10 * w.Map->View().ScaleX;
      const TPoint p = w.Map->WorldToScreen(DoublePoint(500 + r * std::cos(t), 500 + r * std::sin(t)));
      benchmark::DoNotOptimize(w.Map->HitVertex(p.x, p.y));
    }
  });
}

void BM_EditVertexInsert(benchmark::State& state) {
  TEditWorld& w = EditWorld(int(state.range(0)));
  w.Map->SetMode(moNodeAdd);
  int i = 0;
  Timed(state, [&] {
    const TShapePoint& a = w.Ring->Parts()->Part(0)->At(i % 1000);
    const TShapePoint& b = w.Ring->Parts()->Part(0)->At(i % 1000 + 1);
    ++i;
    const TPoint p = w.Map->ClientToScreen(w.Map->WorldToScreen(DoublePoint((a.X + b.X) / 2, (a.Y + b.Y) / 2)));
    InjectMouseMove(p.x, p.y);
    Application().ProcessMessages();
    InjectMouseButton(0, true);
    InjectMouseButton(0, false);
    Application().ProcessMessages();
  });
  state.counters["vertices_added"] = double(w.Ring->NumPoints() - state.range(0) - 1);
  w.Map->SetMode(moPick);
}

BENCHMARK(BM_EditHover1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_EditHoverOff1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_EditVertexInsert)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond)->Iterations(20);

// Projections: a million points forward and inverse per projection (points per second), and
// through one transform (UTM on Clarke 1866 to Lambert conformal on International 1924, with a
// datum shift on each side).
const char* const ProjectionNames[] = {"UTM",  "Cassini",       "Mercator",          "Lambert Equal Area",
                                       "Stereographic", "Albers Equal Area", "Lambert Conformal Conic", "LatLon"};
constexpr int ProjectionPoints = 1000000;

std::unique_ptr<TSVOProjection> BenchProjection(int Kind) {
  TSVOProjectionBuilder builder;
  auto p = builder.BuildProjection(ProjectionNames[Kind]);
  p->SetCentralMeridian(3 * M_PI / 180);
  p->SetCentralLatitude(45 * M_PI / 180);
  p->SetStandardParallel_1(40 * M_PI / 180);
  p->SetStandardParallel_2(50 * M_PI / 180);
  p->SetUTMZone(31);
  p->SetUTMZoneFixed(true);
  return p;
}

void BM_ProjectionForward(benchmark::State& state) {
  auto p = BenchProjection(int(state.range(0)));
  state.SetLabel(ProjectionNames[state.range(0)]);
  p->Setup();
  double sum = 0;
  for (auto _ : state) {
    for (int i = 0; i < ProjectionPoints; ++i) {
      p->SetLongitude((0.5 + (i % 1000) * 0.005) * M_PI / 180);
      p->SetLatitude((40 + (i / 1000) * 0.01) * M_PI / 180);
      p->Forward();
      sum += p->X();
    }
  }
  benchmark::DoNotOptimize(sum);
  state.SetItemsProcessed(state.iterations() * ProjectionPoints);
}

void BM_ProjectionInverse(benchmark::State& state) {
  auto p = BenchProjection(int(state.range(0)));
  state.SetLabel(ProjectionNames[state.range(0)]);
  p->Setup();
  std::vector<std::pair<double, double>> xy(1000);
  for (int i = 0; i < 1000; ++i) {
    p->SetLongitude((0.5 + i * 0.005) * M_PI / 180);
    p->SetLatitude((40 + i * 0.01) * M_PI / 180);
    p->Forward();
    xy[i] = {p->X(), p->Y()};
  }
  double sum = 0;
  for (auto _ : state) {
    for (int i = 0; i < ProjectionPoints; ++i) {
      p->SetX(xy[i % 1000].first + i / 1000);
      p->SetY(xy[i % 1000].second);
      p->Inverse();
      sum += p->Latitude();
    }
  }
  benchmark::DoNotOptimize(sum);
  state.SetItemsProcessed(state.iterations() * ProjectionPoints);
}

void BM_ProjectionTransform(benchmark::State& state) {
  TSVOTransformProjections t;
  t.SetFromProjection("UTM");
  t.FromProjection()->SetEllipsoid("Clarke 1866");
  t.FromProjection()->SetUTMZone(31);
  t.FromProjection()->SetUTMZoneFixed(true);
  t.FromProjection()->SetDatumShiftX(-8);
  t.FromProjection()->SetDatumShiftY(160);
  t.FromProjection()->SetDatumShiftZ(176);
  t.SetToProjection("Lambert Conformal Conic");
  t.ToProjection()->SetEllipsoid("International 1924");
  t.ToProjection()->SetStandardParallel_1(40 * M_PI / 180);
  t.ToProjection()->SetStandardParallel_2(50 * M_PI / 180);
  t.ToProjection()->SetDatumShiftX(-87);
  t.ToProjection()->SetDatumShiftY(-98);
  t.ToProjection()->SetDatumShiftZ(-121);
  double sum = 0, P[2];
  for (auto _ : state) {
    for (int i = 0; i < ProjectionPoints; ++i) {
      t.Transform(P, 400000 + (i % 1000) * 200, 4500000 + (i / 1000) * 1000);
      sum += P[0];
    }
  }
  benchmark::DoNotOptimize(sum);
  state.SetItemsProcessed(state.iterations() * ProjectionPoints);
}

BENCHMARK(BM_ProjectionForward)->DenseRange(0, 7)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_ProjectionInverse)->DenseRange(0, 7)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_ProjectionTransform)->Unit(benchmark::kMillisecond)->Iterations(1);

// Resampling: 1000 x 1000 to 3000 x 3000 and back, per filter (megapixels of destination per
// second).
void BM_StretchUp(benchmark::State& state) {
  const TStrechMethod m = TStrechMethod(state.range(0));
  state.SetLabel(ResampleFilters[m].Name);
  TBitmap src, dst;
  src.SetPixelFormat(pf24bit);
  src.SetSize(1000, 1000);
  dst.SetPixelFormat(pf24bit);
  dst.SetSize(3000, 3000);
  for (auto _ : state) Stretch(&src, &dst, ResampleFilters[m].Filter, ResampleFilters[m].Support);
  state.counters["MP/s"] = benchmark::Counter(9.0 * double(state.iterations()), benchmark::Counter::kIsRate);
}

void BM_StretchDown(benchmark::State& state) {
  const TStrechMethod m = TStrechMethod(state.range(0));
  state.SetLabel(ResampleFilters[m].Name);
  TBitmap src, dst;
  src.SetPixelFormat(pf24bit);
  src.SetSize(3000, 3000);
  dst.SetPixelFormat(pf24bit);
  dst.SetSize(1000, 1000);
  for (auto _ : state) Stretch(&src, &dst, ResampleFilters[m].Filter, ResampleFilters[m].Support);
  state.counters["MP/s"] = benchmark::Counter(1.0 * double(state.iterations()), benchmark::Counter::kIsRate);
}

BENCHMARK(BM_StretchUp)->DenseRange(0, 6)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_StretchDown)->DenseRange(0, 6)->Unit(benchmark::kMillisecond)->Iterations(1);

// Attribute filters: n records with an area; the formula "area > 10 and area < 20" over all,
// and n records added one by one to a collection already filtered.
void FillAreas(TSVODataFields& Fields, int N) {
  TSVODataField* f = Fields.NewField();
  f->SetName("AREA");
  f->SetDataType(ftFloat);
  TSVORecords* r = Fields.Records();
  for (int i = 0; i < N; ++i) {
    r->GoTo(r->NewRecord());
    r->SetValueByName("AREA", std::to_string(i % 30));
  }
}

void BM_ApplyFilter(benchmark::State& state) {
  TSVODataFields fields;
  FillAreas(fields, int(state.range(0)));
  fields.Records()->SetFilterText("area > 10 and area < 20");
  for (auto _ : state) fields.Records()->SetFiltered(true);
  state.counters["records"] = double(state.range(0));
}

void BM_AddToFilteredCollection(benchmark::State& state) {
  const int n = int(state.range(0));
  for (auto _ : state) {
    state.PauseTiming();
    TSVODataFields source, target;
    FillAreas(source, n);
    TSVODataField* f = target.NewField();
    f->SetName("AREA");
    f->SetDataType(ftFloat);
    target.Records()->SetFilterText("area > 10");
    target.Records()->SetFiltered(true);
    std::vector<TSVODataRecord*> records;
    for (int i = 0; i < n; ++i) records.push_back(source.Records()->AllRecords(i));
    state.ResumeTiming();
    for (TSVODataRecord* rec : records) target.Records()->AddRecord(rec);
  }
  state.counters["records"] = double(n);
}

BX_GIS_BENCH(BM_ApplyFilter);
BX_GIS_BENCH(BM_AddToFilteredCollection)->Iterations(1);

// A redraw zoomed to 1 % with a pie chart for every polygon (two value fields).
void BM_RedrawZoomedWithPieCharts(benchmark::State& state) {
  TWorld& w = World(int(state.range(0)));
  TSVODataFields* fields = w.Polygons->DataFields();
  if (!fields->FieldByName("A")) {
    for (const char* name : {"A", "B"}) {
      TSVODataField* f = fields->NewField();
      f->SetName(name);
      f->SetDataType(ftFloat);
    }
    TSVORecords* r = w.Polygons->Records();
    for (int i = 0; i < r->Count(); ++i) {
      r->SetCurrentIndex(i);
      r->SetValueByName("A", std::to_string(1 + i % 7));
      r->SetValueByName("B", std::to_string(1 + i % 5));
    }
  }
  w.Map->PieCharts()->SetFieldList("A,B");
  w.Map->PieCharts()->SetShapeList(w.Polygons.get());
  ZoomToOnePercent(w);
  Timed(state, [&] { w.Map->RedrawMap(); });
  w.Map->PieCharts()->SetShapeList(nullptr);
}

BX_GIS_BENCH(BM_RedrawZoomedWithPieCharts);

// Cased lines (line styles above 6: a widened outline and a centre line) with a pen 99 999
// pixels wide: a redraw of a map of 20 such lines crossing the view. Widening follows the map's
// pixels, not the pen, so this costs about what thin cased lines cost.
struct TCasedWorld {
  std::unique_ptr<TForm> Form;
  TSVOGISImage* Map = nullptr;
  std::unique_ptr<TSVOShapeList> Lines;
};
std::unique_ptr<TCasedWorld> gCasedWorld;

void BM_RedrawCasedLines(benchmark::State& state) {
  const int width = int(state.range(0));
  if (!gCasedWorld) {
    auto w = std::make_unique<TCasedWorld>();
    w->Map = ShowMapForm(w->Form);
    w->Lines = std::make_unique<TSVOShapeList>();
    TDoublePointArray pts;
    for (int i = 0; i < 20; ++i) {
      pts.SetCount(0);
      for (int k = 0; k < 6; ++k)
        pts.SetPoint(k, DoublePoint(k * WorldSize / 5, (i + 0.5) * WorldSize / 20 + 15 * std::sin(k * 1.3 + i)));
      auto* l = new TSVOLineShape(w->Lines.get(), &pts);
      l->Styles()->Pen()->SetColor(TColor(0x404040));
      l->Styles()->Pen()->SetLineStyle(Byte(7 + i % 12));
    }
    w->Map->AddShapeList(w->Lines.get());
    gCasedWorld = std::move(w);
  }
  TCasedWorld& w = *gCasedWorld;
  for (int i = 0; i < w.Lines->Count(); ++i) w.Lines->Shapes(i)->Styles()->Pen()->SetWidth(width);
  w.Form->Show();
  Application().ProcessMessages();
  for (auto _ : state) w.Map->RedrawMap();
  w.Form->Hide();
  state.counters["lines"] = double(w.Lines->Count());
}

BENCHMARK(BM_RedrawCasedLines)->Arg(5)->Arg(99999)->Unit(benchmark::kMillisecond);

// Prints the growth table after the console report.
// The legend over a map of n layers (empty polygon lists): a paint scrolled to the middle, a
// wheel notch (with the repaint) and a click on a panel's caption (select, active list, repaint).
struct TLegendWorld {
  std::unique_ptr<TForm> Form;
  TSVOGISImage* Map = nullptr;
  TSVOLegend* Legend = nullptr;
  std::vector<std::unique_ptr<TSVOShapeList>> Lists;
};
std::map<int, std::unique_ptr<TLegendWorld>> gLegendWorlds;

TLegendWorld& LegendWorld(int N) {
  auto& w = gLegendWorlds[N];
  if (!w) {
    w = std::make_unique<TLegendWorld>();
    w->Form = std::make_unique<TForm>(nullptr, 0);
    w->Form->SetBounds(0, 0, 500, 400);
    w->Map = new TSVOGISImage(w->Form.get());
    w->Map->SetParent(w->Form.get());
    w->Map->SetBounds(0, 0, 300, 380);
    w->Legend = new TSVOLegend(w->Form.get());
    w->Legend->SetParent(w->Form.get());
    w->Legend->SetBounds(300, 0, 190, 380);
    w->Map->SetLegend(w->Legend);
    w->Legend->BeginUpdate();
    for (int i = 0; i < N; ++i) {
      auto list = std::make_unique<TSVOShapeList>();
      list->TakeShapeType(stPolygon);
      list->SetCaption("Layer " + std::to_string(i));
      // Appended below the others; the first fixes the view, so the rest add without a refit.
      w->Map->InsertShapeList(w->Map->ShapeListCount() - 1, list.get());
      if (i == 0) w->Map->ZoomToRect(TSVOExtent{0, 100, 100, 0});
      w->Lists.push_back(std::move(list));
    }
    w->Legend->EndUpdate();
    w->Legend->SetFirstShown(N / 2);
  }
  for (auto& [n, other] : gLegendWorlds)
    if (other && n != N) other->Form->Hide();
  w->Form->Show();
  Application().ProcessMessages();
  return *w;
}

void BM_LegendPaint(benchmark::State& state) {
  TLegendWorld& w = LegendWorld(int(state.range(0)));
  for (auto _ : state) {
    w.Legend->Repaint();
    UpdateScreen();
  }
}

void BM_LegendWheel(benchmark::State& state) {
  TLegendWorld& w = LegendWorld(int(state.range(0)));
  w.Legend->SetFocus();
  const TPoint inside = w.Legend->ClientToScreen(TPoint{60, 60});
  InjectMouseMove(inside.x, inside.y);
  int delta = -120;
  for (auto _ : state) {
    InjectMouseWheel(delta);
    Application().ProcessMessages();
    UpdateScreen();
    delta = -delta;
  }
}

void BM_LegendClick(benchmark::State& state) {
  TLegendWorld& w = LegendWorld(int(state.range(0)));
  int k = 0;
  for (auto _ : state) {
    const TRect r = w.Legend->PanelRect(w.Legend->FirstShown() + (k++ % 5));
    const TPoint p = w.Legend->ClientToScreen(TPoint{r.left + 100, r.top + 10});
    InjectClick(p.x, p.y);
    Application().ProcessMessages();
    UpdateScreen();
  }
}

BX_GIS_BENCH(BM_LegendPaint);
BX_GIS_BENCH(BM_LegendWheel);
BX_GIS_BENCH(BM_LegendClick);

// Adding n layers one by one with AddShapeList to a shown map with a legend, as a program that
// opens a project of n layers does: each layer a polygon list holding one land-use parcel (a
// quadrilateral of about 500 m near 45.5 N 9.2 E, 6-decimal degrees) and a tag as its caption;
// then the map and the legend show (painted). The lists are made before the clock starts; the
// adds and the first paint are one operation.
const char* const LayerTags[] = {"Forest", "Farmland", "Water", "Urban", "Airport", "Grass", "Orchard", "Vineyard"};

std::vector<std::unique_ptr<TSVOShapeList>> ParcelLayers(int N) {
  std::vector<std::unique_ptr<TSVOShapeList>> lists;
  lists.reserve(size_t(N));
  std::mt19937 rng(11);
  std::uniform_real_distribution<double> jitter(-0.002, 0.002);
  TDoublePointArray pts;
  const int side = int(std::ceil(std::sqrt(double(N))));
  for (int i = 0; i < N; ++i) {
    auto list = std::make_unique<TSVOShapeList>();
    list->TakeShapeType(stPolygon);
    list->SetCaption(std::string(LayerTags[i % 8]) + " " + std::to_string(i));
    const double lon = std::round((9.2 + (i % side) * 0.006 + jitter(rng)) * 1e6) / 1e6;
    const double lat = std::round((45.5 + (i / side) * 0.0045 + jitter(rng)) * 1e6) / 1e6;
    pts.SetCount(0);
    pts.SetPoint(0, DoublePoint(lon, lat));
    pts.SetPoint(1, DoublePoint(lon + 0.006412, lat + 0.000318));
    pts.SetPoint(2, DoublePoint(lon + 0.006105, lat + 0.004497));
    pts.SetPoint(3, DoublePoint(lon - 0.000297, lat + 0.004183));
    pts.SetPoint(4, DoublePoint(lon, lat));
    new TSVOPolygonShape(list.get(), &pts);
    lists.push_back(std::move(list));
  }
  return lists;
}

void BM_AddShapeLists(benchmark::State& state) {
  const int n = int(state.range(0));
  for (auto _ : state) {
    state.PauseTiming();
    auto form = std::make_unique<TForm>(nullptr, 0);
    form->SetBounds(0, 0, 500, 400);
    auto* map = new TSVOGISImage(form.get());
    map->SetParent(form.get());
    map->SetBounds(0, 0, 300, 380);
    auto* legend = new TSVOLegend(form.get());
    legend->SetParent(form.get());
    legend->SetBounds(300, 0, 190, 380);
    map->SetLegend(legend);
    form->Show();
    Application().ProcessMessages();
    std::vector<std::unique_ptr<TSVOShapeList>> lists = ParcelLayers(n);
    state.ResumeTiming();
    for (auto& list : lists) map->AddShapeList(list.get());
    Application().ProcessMessages();
    UpdateScreen();
    state.PauseTiming();
    form.reset();
    lists.clear();
    state.ResumeTiming();
  }
  state.counters["layers"] = double(n);
  state.counters["us_per_layer"] = benchmark::Counter(double(n), benchmark::Counter::kIsIterationInvariantRate |
                                                                    benchmark::Counter::kInvert);
}

BENCHMARK(BM_AddShapeLists)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond)->Iterations(1);

// ---- data-set link ----------------------------------------------------------------------------

// A polygon list of N shapes with a name, an area and a count per record.
std::unique_ptr<TSVOShapeList> LinkedList(int N) {
  auto list = std::make_unique<TSVOShapeList>();
  list->TakeShapeType(stPolygon);
  const struct {
    const char* Name;
    TFieldType Type;
  } fields[] = {{"NAME", ftString}, {"AREA", ftFloat}, {"COUNT", ftInteger}};
  for (const auto& d : fields) {
    TSVODataField* f = list->DataFields()->NewField();
    f->SetName(d.Name);
    f->SetDataType(d.Type);
    f->SetWidth(12);
  }
  TSVORecords* records = list->Records();
  TDoublePointArray pts;
  for (int i = 0; i < N; ++i) {
    const double x = i % 1000, y = i / 1000;
    pts.SetCount(0);
    pts.SetPoint(0, DoublePoint(x, y));
    pts.SetPoint(1, DoublePoint(x + 0.8, y));
    pts.SetPoint(2, DoublePoint(x + 0.8, y + 0.8));
    pts.SetPoint(3, DoublePoint(x, y));
    auto* shape = new TSVOPolygonShape(list.get(), &pts);
    records->GoTo(shape->DataRecord());
    records->SetValueByName("NAME", "shape " + std::to_string(i));
    records->SetValueByName("AREA", std::to_string(i * 0.5));
    records->SetValueByName("COUNT", std::to_string(i));
  }
  return list;
}

// Binding a list of N records to an empty memory data set: the columns and every row.
void BM_LinkPopulate(benchmark::State& state) {
  const int n = int(state.range(0));
  auto list = LinkedList(n);
  for (auto _ : state) {
    TMemoryDataSet data(nullptr);
    TSVODataSetLink link(nullptr);
    link.SetDataSet(&data);
    link.SetShapeList(list.get());
    benchmark::DoNotOptimize(data.RecordCount());
    link.SetShapeList(nullptr);
  }
  state.counters["rows"] = n;
}

// Scrolling the bound data set from its first row to its last, the collection following.
void BM_LinkFullScroll(benchmark::State& state) {
  const int n = int(state.range(0));
  auto list = LinkedList(n);
  TMemoryDataSet data(nullptr);
  TSVODataSetLink link(nullptr);
  link.SetDataSet(&data);
  link.SetShapeList(list.get());
  for (auto _ : state) {
    data.First();
    while (!data.Eof()) data.Next();
    benchmark::DoNotOptimize(list->Records()->CurrentRecord());
  }
  link.SetShapeList(nullptr);
  state.counters["rows"] = n;
}

BX_GIS_BENCH(BM_LinkPopulate)->Iterations(1);
BX_GIS_BENCH(BM_LinkFullScroll)->Iterations(2);

class TGrowthReporter : public benchmark::ConsoleReporter {
public:
  void ReportRuns(const std::vector<Run>& runs) override {
    ConsoleReporter::ReportRuns(runs);
    for (const Run& r : runs) {
      const std::string name = r.benchmark_name();
      const size_t slash = name.find('/');
      // The count only: "BM_AddShapeLists/1000/iterations:1" is at 1000.
      const size_t end = name.find('/', slash + 1);
      const std::string count = slash == std::string::npos ? "" : name.substr(slash + 1, end == std::string::npos ? std::string::npos : end - slash - 1);
      FTimes[name.substr(0, slash)][count] = r.GetAdjustedRealTime();
    }
  }
  void Finalize() override {
    ConsoleReporter::Finalize();
    std::printf("\ntime(100k)/time(10k) (10 = linear)\n");
    for (const auto& [op, t] : FTimes)
      if (t.count("10000") && t.count("100000"))
        std::printf("%-22s %8.2f\n", op.c_str(), t.at("100000") / t.at("10000"));
    std::printf("\ntime(10k)/time(1k) (10 = linear)\n");
    for (const auto& [op, t] : FTimes)
      if (t.count("1000") && t.count("10000"))
        std::printf("%-22s %8.2f\n", op.c_str(), t.at("10000") / t.at("1000"));
  }

private:
  std::map<std::string, std::map<std::string, double>> FTimes;
};

}  // namespace

int main(int argc, char** argv) {
  InitScreen(800, 600);
  InitNativeControls();
  TScriptedResponder responder;
  TModalResponderScope scope(responder);
  benchmark::Initialize(&argc, argv);
  TGrowthReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  benchmark::Shutdown();
  gWorlds.clear();
  gEditWorlds.clear();
  gCasedWorld.reset();
  gLegendWorlds.clear();
  ShutdownScreen();
  return 0;
}
