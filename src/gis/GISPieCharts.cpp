// Pie charts of attribute values over a shape list, and their legend.

#include "gis/GISPieCharts.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "gis/GISShapeFunctions.h"
#include "gis/GISShapeList.h"
#include "platform/rtl/Exceptions.h"
#include "platform/rtl/SysUtils.h"
#include "platform/rtl/Variants.h"
#include "platform/vcl/Graphics.h"

namespace {

constexpr double PieHalfPi = 1.5707963267948966;
constexpr double PieTwoPi = 6.283185307179586;

int PieRound(double V) { return int(std::nearbyint(V)); }

// Screen coordinates handed to the platform stay within this many pixels of the view.
constexpr int PieRadiusLimit = 15000;

// A slice of the square around Centre with Radius, counter-clockwise from End to Start; a
// slice that goes all the way round is the whole disc.
void DrawSlice(TCanvas* Canvas, TPoint Centre, int Radius, TPoint Start, TPoint End, bool Whole) {
  const TRect box{Centre.x - Radius, Centre.y - Radius, Centre.x + Radius, Centre.y + Radius};
  if (Whole) {
    Canvas->Ellipse(box);
    return;
  }
  if (End.x == Start.x && End.y == Start.y) return;
  Canvas->Pie(box.left, box.top, box.right, box.bottom, End.x, End.y, Start.x, Start.y);
}

}  // namespace

TSVOPieCharts::TSVOPieCharts() : FValues(std::make_unique<TSVODataFields>(nullptr)) {}
TSVOPieCharts::~TSVOPieCharts() = default;

void TSVOPieCharts::SetShapeList(TSVOShapeList* List) { FShapeList = List; }

void TSVOPieCharts::SetFieldList(const String& Value) {
  FFieldList = Value;
  FValues->Records()->Clear();
  while (FValues->Count() > 0) FValues->DeleteField(0);
  TStringList names;
  TSVOCommonFunctions::SplitCommaList(Value, names);
  TSVODataField* total = FValues->NewField();
  total->SetName("Total");
  total->SetDataType(ftFloat);
  for (int k = 0; k < names.Count(); ++k) {
    TSVODataField* f = FValues->NewField();
    f->SetName(names.Get(k));
    f->SetDataType(ftFloat);
  }
}

TColor TSVOPieCharts::SliceColor(int Index) {
  static const TColor palette[] = {TColor(0x00FFFF), TColor(0x0000FF), TColor(0xFF0000),
                                   TColor(0x008000), TColor(0xFF00FF), TColor(0xFFFF00),
                                   TColor(0x008080), TColor(0x000080), TColor(0x800000)};
  return Index >= 0 && Index < 9 ? palette[Index] : palette[0];
}

void TSVOPieCharts::ComputeValues() {
  if (!FShapeList) return;
  TSVORecords* list = FShapeList->Records();
  TSVORecords* values = FValues->Records();
  const int n = list->Count();
  if (values->TotalCount() != n) {
    values->Clear();
    for (int r = 0; r < n; ++r) values->NewRecord();
  }
  FMinValue = 1.7e308;
  FMaxValue = -1.7e308;
  TStringList names;
  TSVOCommonFunctions::SplitCommaList(FFieldList, names);
  TSVODataFields* fields = list->Fields();
  std::vector<int> indexes;
  for (int k = 0; k < names.Count(); ++k) {
    TSVODataField* f = fields->FieldByName(names.Get(k));
    indexes.push_back(f ? fields->IndexOfField(f) : -1);
  }
  std::vector<double> parts(size_t(names.Count()));
  for (int r = 0; r < n; ++r) {
    TSVODataRecord* record = list->Records(r);
    values->SetCurrentIndex(r);
    double total = 0;
    const bool shown = record && (!record->Shape() || record->Shape()->Visible());
    for (int k = 0; k < names.Count(); ++k) {
      double v = 0;
      if (shown && indexes[size_t(k)] >= 0) {
        const Variant value = list->ValueOf(record, indexes[size_t(k)]);
        // A value that is no number takes no part.
        try {
          if (!value.IsNull() && !value.IsEmpty()) v = value.AsDouble();
        } catch (const Exception&) {
          v = 0;
        }
        if (!std::isfinite(v)) v = 0;
      }
      parts[size_t(k)] = v;
      total += v;
    }
    // A total past the largest number (1e308 + 1e308), or a value whose text would not read
    // back, spoils this chart alone: its record stays empty, it is not drawn and takes no
    // part in the smallest and largest totals.
    bool stored = std::isfinite(total);
    if (stored) {
      try {
        for (int k = 0; k < names.Count() && k + 1 < FValues->Count(); ++k)
          values->SetValue(k + 1, Variant(parts[size_t(k)]));
        values->SetValue(0, Variant(total));
      } catch (const EConvertError&) {
        stored = false;
      }
    }
    if (!stored) {
      for (int f = 0; f < FValues->Count(); ++f) values->SetValue(f, Variant());
      continue;
    }
    FMinValue = std::min(FMinValue, total);
    FMaxValue = std::max(FMaxValue, total);
  }
}

namespace {

// The radius of a chart: MinRadius plus its share of the range between the smallest and the
// largest total, within what the screen can show (a total far below 0 elsewhere could make
// it endless).
int PieRadius(double Total, double MinValue, double MaxValue, int Range, int MinRadius) {
  double r = (Total - MinValue) * Range / MaxValue;
  if (!std::isfinite(r)) r = (Total / MaxValue - MinValue / MaxValue) * Range;
  r = std::nearbyint(r) + MinRadius;
  return std::isfinite(r) ? int(std::clamp(r, 0.0, double(PieRadiusLimit))) : PieRadiusLimit;
}

}  // namespace

void TSVOPieCharts::Draw(const TSVOViewParams& View, TCanvas* Canvas) {
  if (!FShapeList || !Canvas) return;
  ComputeValues();
  const int range = FMaxRadius - FMinRadius;
  Canvas->Brush()->SetStyle(bsSolid);
  TSVORecords* list = FShapeList->Records();
  TSVORecords* values = FValues->Records();
  const int fieldCount = FValues->Count();
  // Charts with a total or largest total of 0 or less have no size: they are skipped.
  if (FMaxValue > 0 && View.ScaleX > 0 && View.ScaleY > 0) {
    for (int r = 0; r < values->Count(); ++r) {
      TSVODataRecord* record = list->Records(r);
      if (!record || !record->Shape()) continue;
      values->SetCurrentIndex(r);
      const double total = values->GetValue(0).IsNull() ? 0 : values->GetValue(0).AsDouble();
      if (!(total > 0)) continue;
      const TDoublePoint c = record->Shape()->Centre();
      const double sx = std::nearbyint((c.X - View.Extent.minX) / View.ScaleX) + View.Origin.x;
      const double sy = std::nearbyint((View.Extent.maxY - c.Y) / View.ScaleY) + View.Origin.y;
      const int radius = PieRadius(total, FMinValue, FMaxValue, range, FMinRadius);
      // A chart wholly outside the view is not drawn.
      if (!(sx + radius >= 0 && sx - radius <= View.Width && sy + radius >= 0 && sy - radius <= View.Height)) continue;
      const TPoint centre{int(sx), int(sy)};
      TPoint start{centre.x, centre.y - radius};
      double cumulative = 0;
      for (int k = 1; k < fieldCount; ++k) {
        const Variant v = values->GetValue(k);
        const double value = v.IsNull() ? 0 : v.AsDouble();
        cumulative += value;
        double angle = PieHalfPi - cumulative * PieTwoPi / total;
        // Totals near the largest number overflow the product; the share does not.
        if (!std::isfinite(angle)) angle = PieHalfPi - cumulative / total * PieTwoPi;
        if (!std::isfinite(angle)) break;
        const TPoint end{centre.x + PieRound(std::cos(angle) * radius), centre.y - PieRound(std::sin(angle) * radius)};
        Canvas->Brush()->SetColor(SliceColor(k - 1));
        DrawSlice(Canvas, centre, radius, start, end, value > 0 && value >= total);
        start = end;
      }
    }
  }
  DrawLegend(View, Canvas);
}

void TSVOPieCharts::DrawLegend(const TSVOViewParams& View, TCanvas* Canvas) {
  if (!Canvas) return;
  const int n = FValues->Count() - 1;
  if (n <= 0) return;
  Canvas->Brush()->SetStyle(bsSolid);
  const TPoint centre{FMaxRadius + 40, View.Height - FMaxRadius - 20};
  const int radius = FMaxRadius;
  TPoint start{centre.x, centre.y - radius};
  for (int k = 1; k <= n; ++k) {
    const double angle = PieHalfPi - k * PieTwoPi / n;
    const TPoint end{centre.x + int(std::trunc(std::cos(angle) * radius)),
                     centre.y - int(std::trunc(std::sin(angle) * radius))};
    Canvas->Brush()->SetColor(SliceColor(k - 1));
    DrawSlice(Canvas, centre, radius, start, end, n == 1);
    start = end;
  }
  TStringList names;
  TSVOCommonFunctions::SplitCommaList(FFieldList, names);
  Canvas->Brush()->SetStyle(bsClear);
  const int r = FMaxRadius / 2;
  double previous = PieHalfPi;
  for (int k = 1; k <= n; ++k) {
    const double angle = PieHalfPi - k * PieTwoPi / n;
    const double middle = previous + (angle - previous) / 2;
    int x = centre.x + int(std::trunc(std::cos(middle) * r));
    int y = centre.y - int(std::trunc(std::sin(middle) * r));
    const String caption = k - 1 < names.Count() ? LowerCase(names.Get(k - 1)) : String();
    if (middle <= -PieHalfPi) x -= Canvas->TextWidth(caption);
    if (middle > 0 || middle < -3.141592653589793) y -= Canvas->TextHeight("TestText");
    Canvas->TextOut(x, y, caption);
    previous = angle;
  }
}
