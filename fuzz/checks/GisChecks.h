#pragma once
// Checks of the shape stream: the first byte picks the shape (its two low bits: point,
// multipoint, line, polygon), the rest is the stream the shape loads.

#include <cmath>
#include <memory>
#include <string>

#include "checks/FuzzCheck.h"
#include "gis/GISShape.h"
#include "platform/rtl/Exceptions.h"
#include "platform/rtl/Streams.h"

namespace fuzzcheck {

inline std::unique_ptr<TSVOShapeObject> NewShapeOfKind(int Kind) {
  switch (Kind & 3) {
    case 0: return std::make_unique<TSVOPointShape>(nullptr);
    case 1: return std::make_unique<TSVOMultiPointShape>(nullptr);
    case 2: return std::make_unique<TSVOLineShape>(nullptr);
    default: return std::make_unique<TSVOPolygonShape>(nullptr);
  }
}

inline std::string SavedShape(TSVOShapeObject& Shape) {
  TMemoryStream m;
  Shape.SaveToStream(m);
  return std::string(static_cast<const char*>(m.Memory()), size_t(m.Size()));
}

// A refused stream leaves the shape as it was; a loaded shape's extent holds each of its points
// that has a place (no NaN coordinate); what loads saves a stream its own loader takes, and that
// loads to the same shape.
inline std::string CheckGisShapeStream(const uint8_t* Data, size_t Size) {
  if (Size < 1) return "";
  const int kind = Data[0];
  std::unique_ptr<TSVOShapeObject> shape = NewShapeOfKind(kind);
  const std::string before = SavedShape(*shape);
  TMemoryStream in;
  in.WriteBuffer(Data + 1, Int64(Size - 1));
  try {
    shape->LoadFromStream(in);
  } catch (const EReadError&) {
    if (SavedShape(*shape) != before) return "a refused stream changed the shape";
    return "";
  }
  if (auto* many = dynamic_cast<TSVOManyPointsShape*>(shape.get())) {
    const TSVOExtent e = many->Extent();
    for (int i = 0; i < many->Parts()->Count(); ++i) {
      TSVOShapePointArray* part = many->Parts()->Part(i);
      for (int j = 0; j < part->Count(); ++j) {
        TShapePoint p;
        part->GetItem(j, p);
        if (std::isnan(p.X) || std::isnan(p.Y)) continue;
        if (!(p.X >= e.minX && p.X <= e.maxX && p.Y >= e.minY && p.Y <= e.maxY))
          return "a point lies outside the shape's extent";
      }
    }
  }
  const std::string saved = SavedShape(*shape);
  std::unique_ptr<TSVOShapeObject> again = NewShapeOfKind(kind);
  TMemoryStream copy;
  copy.WriteBuffer(saved.data(), Int64(saved.size()));
  try {
    again->LoadFromStream(copy);
  } catch (const EReadError& e) {
    return std::string("a loaded shape saved a stream its loader refuses: ") + e.Message();
  }
  if (SavedShape(*again) != saved) return "a saved shape loads to another shape";
  return "";
}

}  // namespace fuzzcheck
