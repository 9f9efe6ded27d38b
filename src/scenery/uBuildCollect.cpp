#include "scenery/uBuildCollect.h"

#include <algorithm>
#include <cstdio>
#include <string_view>
#include <vector>

#include "platform/rtl/Exceptions.h"
#include "platform/rtl/Files.h"
#include "platform/rtl/Memory.h"
#include "platform/rtl/SysUtils.h"
#include "scenery/uBuildShapefiles.h"
#include "qor/uQor_String.h"
#include "qor/uQor_Variant.h"
#include "qor/uQor_XML.h"

namespace {

const char* const kExclusionFlags[9] = {
    "excludeAllObjects",           "excludeBeaconObjects",          "excludeEffectObjects",
    "excludeExtrusionBridgeObjects", "excludeGenericBuildingObjects", "excludeLibraryObjects",
    "excludeTaxiwaySignObjects",   "excludeTriggerObjects",         "excludeWindsockObjects"};

// The properties of one placemark: its description is read and split once. A value that does
// not convert fails the file with a message naming the placemark and the property.
struct TProps {
  std::vector<std::string> Lines;
  const std::string& Placemark;

  template <typename Read>
  auto Get(const char* Name, const Variant& Default, Read&& Convert) const {
    try {
      return Convert(GetProperty(Lines, Name, Default));
    } catch (Exception& E) {
      AddPlacemarkContext(E, Placemark, Name);
      throw;
    }
  }
  int Int(const char* Name, int Default) const {
    return Get(Name, Variant(Default), [](const Variant& V) { return qorStrToIntDef(qorVarToStr(V), 0); });
  }
  int VarInt(const char* Name) const {
    return Get(Name, Variant(0), [](const Variant& V) { return qorVarToInt(V, 0); });
  }
  double Double(const char* Name, const Variant& Default) const {
    return Get(Name, Default, [](const Variant& V) { return Qor_VarToDouble(V); });
  }
  bool Bool(const char* Name, bool Default) const {
    return Get(Name, Variant(Default), [](const Variant& V) { return qorVarToBool(V); });
  }
  std::string Str(const char* Name, const char* Default) const {
    return Get(Name, Variant(std::string(Default)), [](const Variant& V) { return qorVarToStr(V); });
  }
};

// The properties of F's type from the lines of its placemark's own description.
void ReadFeatureProperties(const std::string& OwnDescription, TFeature& F) {
  const TProps X{DescriptionLines(OwnDescription), F.Name};
  switch (F.FeatureType) {
    case ftFreewayTraffic:
      F.FreewayTraffic.NumberOfLanes = X.Int("NumberOfLanes", 1);
      F.FreewayTraffic.TrafficDirection = X.Str("TrafficDirection", "B");
      break;
    case ftWaterpoly:
      F.SlopeX = X.Int("SlopeX", 0);
      F.SlopeY = X.Int("SlopeY", 0);
      break;
    case ftExclusionRectangle: {
      bool* Flags[9] = {&F.ExclusionRectangle.excludeAllObjects,
                        &F.ExclusionRectangle.excludeBeaconObjects,
                        &F.ExclusionRectangle.excludeEffectObjects,
                        &F.ExclusionRectangle.excludeExtrusionBridgeObjects,
                        &F.ExclusionRectangle.excludeGenericBuildingObjects,
                        &F.ExclusionRectangle.excludeLibraryObjects,
                        &F.ExclusionRectangle.excludeTaxiwaySignObjects,
                        &F.ExclusionRectangle.excludeTriggerObjects,
                        &F.ExclusionRectangle.excludeWindsockObjects};
      for (int I = 0; I < 9; ++I) *Flags[I] = X.Bool(kExclusionFlags[I], false);
      break;
    }
    case ftSceneryObject_LibraryObject: {
      auto& L = F.LibraryObject;
      L.altitudeIsAgl = X.Bool("altitudeIsAgl", true);
      L.pitch = X.Double("pitch", Variant(0));
      L.bank = X.Double("bank", Variant(0));
      L.heading = X.Double("heading", Variant(0));
      L.imageComplexity = X.Str("imageComplexity", "NORMAL");
      L.scale = X.Double("scale", Variant(1));
      L.headingtype = X.Str("headingtype", "TRACK");
      L.headingVariance = X.VarInt("headingVariance");
      L.pitchVariance = X.VarInt("pitchVariance");
      L.bankVariance = X.VarInt("bankVariance");
      L.altitudeVariance = X.VarInt("altitudeVariance");
      L.scaleVariance = X.Double("scaleVariance", Variant(0));
      break;
    }
    case ftExtrusionBridge: {
      auto& B = F.ExtrusionBridge;
      B.probability = X.Double("probability", Variant(0.5));
      B.suppressPlatform = X.Bool("suppressPlatform", false);
      B.imageComplexity = X.Str("imageComplexity", "NORMAL");
      B.roadWidth = X.Double("roadWidth", Variant(10));
      B.extrusionProfile = X.Str("extrusionProfile", "{DEE07112-C3E3-44E2-B68B-1311E8952444}");
      B.materialSet = X.Str("materialSet", "{7ED5603A-D17A-4246-BC3D-BAADEA6909FA}");
      break;
    }
    default:
      break;
  }
}

// The feature types whose outputs have holes: the polygon shapefiles and the class rasters.
bool TypeHasHoles(TFeatureType Type) {
  switch (Type) {
    case ftAirportBounds: case ftExclusion: case ftLandClassPoly: case ftWaterpoly: case ftWaterpolyGPS:
    case ftLandClass: case ftWaterClass:
      return true;
    default:
      return false;
  }
}

// The geometry a feature type is built from when a placemark offers both (a MultiGeometry):
// lines for the line types, polygons for the area types, either for the rest.
std::uint8_t TypeShapeKind(TFeatureType Type) {
  switch (Type) {
    case ftRailroad: case ftRoad: case ftShoreline: case ftStream: case ftFreewayTraffic: case ftUtility:
    case ftExtrusionBridge:
      return skPolyline;
    case ftPolygonHole: case ftAirportBounds: case ftExclusion: case ftLandClassPoly: case ftWaterpoly:
    case ftWaterpolyGPS: case ftLandClass: case ftWaterClass:
      return skPolygon;
    default:
      return 0;
  }
}

// ---- Reading the placemarks ------------------------------------------------------------------
//
// The placemarks are read straight from their elements, not through the document's cursor: a
// file holds a hundred thousand of them, and every cursor step copies node lists and names.
// The names are matched as the cursor matches them: upper-cased for its selections and values
// ("polygon" is selected as "Polygon"), folded for names compared as text ("name"), exactly for
// the element kinds the build tells apart ("Placemark", "innerBoundaryIs").

bool IsAsciiName(std::string_view S) {
  for (char C : S)
    if (static_cast<unsigned char>(C) & 0x80) return false;
  return true;
}

bool AsciiSameName(std::string_view A, std::string_view B) {
  if (A.size() != B.size()) return false;
  for (size_t I = 0; I < A.size(); ++I) {
    char X = A[I], Y = B[I];
    if (X >= 'a' && X <= 'z') X = char(X - 'a' + 'A');
    if (Y >= 'a' && Y <= 'z') Y = char(Y - 'a' + 'A');
    if (X != Y) return false;
  }
  return true;
}

// Name upper-cased is Upper (upper case itself).
bool UpperNameIs(const std::string& Name, const char* Upper) {
  return IsAsciiName(Name) ? AsciiSameName(Name, Upper) : AnsiUpperCase(Name) == Upper;
}

// Name is Text, ignoring case as AnsiSameText does.
bool FoldedNameIs(const std::string& Name, const char* Text) {
  return IsAsciiName(Name) ? AsciiSameName(Name, Text) : AnsiSameText(Name, Text);
}

// The first child of Parent the cursor would select by the (upper-case) name Upper.
IXMLNode ChildByUpperName(const TQor_XML& X, const IXMLNode& Parent, const char* Upper) {
  for (IXMLNode C = Parent.FirstChild(); C; C = C.NextSibling())
    if (UpperNameIs(X.ElementName(C), Upper)) return C;
  return IXMLNode();
}

// The value the cursor gives for the child Upper of Parent: its text, empty without one.
std::string ChildText(const TQor_XML& X, const IXMLNode& Parent, const char* Upper) {
  const IXMLNode C = ChildByUpperName(X, Parent, Upper);
  return C ? C.JoinedText() : std::string();
}

// The placemark's own description, else its parent element's.
std::string PlacemarkDescription(const TQor_XML& X, const IXMLNode& Placemark, const std::string& Own) {
  if (!Own.empty()) return Own;
  const IXMLNode Parent = Placemark.ParentNode();
  if (!Parent || Parent.NodeType() != ntElement) return Own;
  return ChildText(X, Parent, "DESCRIPTION");
}

// Raises the error of a cursor stepping below Parent to the missing level Level, with the
// placemark and the level named.
[[noreturn]] void RaiseMissingLevel(TQor_XML& X, const IXMLNode& Parent, const TFeature& F, const char* Level) {
  try {
    X.Iterate(Parent);
    X.SelectChildren(Level);
    X.CurrentNode();  // past the end: raises
    throw Exception(std::string("TQor_XML.GetValue - End of iteration"));
  } catch (Exception& E) {
    AddPlacemarkContext(E, F.Name, Level);
    throw;
  }
}

// The vertices of the "coordinates" child of Element; none without one. Numbers that do not
// read fail with the placemark and the file named.
TPoints ReadCoordinates(const TQor_XML& X, const TFeature& F, const IXMLNode& Element) {
  // The text is read where it is stored when it can be: a ring of a million vertices is tens
  // of megabytes.
  for (IXMLNode Child = Element.FirstChild(); Child; Child = Child.NextSibling()) {
    if (Child.NodeType() != ntElement || !FoldedNameIs(X.ElementName(Child), "coordinates")) continue;
    std::string_view Text;
    if (Child.TextView(Text)) return ParsePlacemarkCoordinates(Text, F.Name, X.GetFilename());
    return ParsePlacemarkCoordinates(Child.JoinedText(), F.Name, X.GetFilename());
  }
  return TPoints();
}

void AppendFeature(TKmlFileContext& File, TFeature&& F, TPoints&& Points) {
  F.Points = std::move(Points);
  F.Uuid = NextFeatureUuid(File);
  File.Features.push_back(std::move(F));
}

// A polygon left out of every output stays in the list while the file is collected, without
// vertices or UUID, so that the hole placemarks after it find it as their owner and go with it
// (instead of attaching to an earlier polygon); the collection removes it at the end.
void AppendLeftOutPolygon(TKmlFileContext& File, TFeature&& F) {
  F.LeftOut = true;
  F.Points = TPoints();
  File.Features.push_back(std::move(F));
}

void LogLeftOut(TBuildContext& Ctx, const TFeature& F, const std::string& FeatureName, const std::string& What) {
  Ctx.WriteLog("    Left out of " + F.Name + ": " + What + " (" + FeatureName + ")");
}

// The geometry a feature type is built from, as the log names it.
std::string GeometryBuiltFrom(TFeatureType Type) {
  const std::uint8_t Kind = TypeShapeKind(Type);
  return Kind == skPolyline ? "LineString" : Kind == skPolygon ? "Polygon" : "Polygon and LineString";
}

// What the outputs of a feature type make of its vertices: areas (polygon records, class
// rasters), lines (arc records), places (exclusion rectangles, library objects), or nothing the
// collection answers for (no output, holes, and extrusion bridges, whose writer refuses fewer
// than two vertices with an error of the file).
enum class TOutputForm { None, Area, Line, Places };

TOutputForm OutputForm(TFeatureType Type) {
  if (ShapefileHasRings(Type) || Type == ftLandClass || Type == ftWaterClass) return TOutputForm::Area;
  if (!ShapefilePrefix(Type).empty()) return TOutputForm::Line;
  if (Type == ftExclusionRectangle || Type == ftSceneryObject_LibraryObject) return TOutputForm::Places;
  return TOutputForm::None;
}

// Why the vertices cannot be written in Form, worded to follow the shape's name ("a Polygon",
// "a hole"); empty when they can. An area needs three corners and an area (a ring that goes
// there and back, or whose vertices lie on one line, encloses nothing: readers take such a
// record for no polygon at all); a line needs two vertices at two places (one that stays at one
// place is no line); a place needs a vertex. Positions are compared exactly: the vertices are
// the file's, and nothing but an exact repeat is sure to be the same position.
std::string ShapeFault(TOutputForm Form, const TPoints& P) {
  if (Form == TOutputForm::None) return {};
  if (P.Count() == 0) return "without coordinates";
  if (Form == TOutputForm::Area) {
    if (P.Count() + (RingIsClosed(P) ? 0 : 1) < cMinRecordRingPoints) return "of fewer than 3 vertices, which encloses nothing";
    if (RingWinding(P) == 0) return "without area, which encloses nothing";
  } else if (Form == TOutputForm::Line) {
    if (P.Count() < 2) return "of fewer than 2 vertices, which has no length";
    bool Moves = false;
    for (size_t I = 1; I < P.Count() && !Moves; ++I)
      Moves = P.Longitudes[I] != P.Longitudes[0] || P.Latitudes[I] != P.Latitudes[0];
    if (!Moves) return "whose vertices all lie at one place, which has no length";
  }
  return {};
}

// One placemark's rings as its outputs want them: for a feature written as polygon records, every
// ring closed (counted in Closed, for one log line a placemark) and, with "Automatically
// reverse", the outer ring wound clockwise and the holes counter-clockwise.
struct TRingPreparation {
  TBuildContext& Ctx;
  int Closed = 0;

  // A ring that ShapeFault found fit for its output.
  void Prepare(TFeatureType Type, TPoints& Ring, bool IsHole) {
    if (!ShapefileHasRings(Type)) return;
    if (PrepareRecordRing(Ring, IsHole, Ctx.ReverseHoles)) ++Closed;
  }
  // The log line of the placemark Name, when any of its rings was closed.
  void Report(const std::string& Name) const {
    if (Closed == 1) Ctx.WriteLog("    Closed the open ring of " + Name);
    else if (Closed > 1) Ctx.WriteLog("    Closed " + std::to_string(Closed) + " open rings of " + Name);
  }
};

// The rings of a polygon's inner boundaries in document order: every LinearRing of every
// innerBoundaryIs (writers of older KML put several rings in one boundary).
std::vector<IXMLNode> InnerRingsOf(const TQor_XML& X, const IXMLNode& Polygon) {
  std::vector<IXMLNode> Rings;
  for (IXMLNode Boundary = Polygon.FirstChild(); Boundary; Boundary = Boundary.NextSibling()) {
    if (Boundary.NodeType() != ntElement || X.ElementName(Boundary) != "innerBoundaryIs") continue;
    for (IXMLNode Ring = Boundary.FirstChild(); Ring; Ring = Ring.NextSibling())
      if (UpperNameIs(X.ElementName(Ring), "LINEARRING")) Rings.push_back(Ring);
  }
  return Rings;
}

// One Polygon of a placemark: its outer ring becomes a feature, or a hole of the polygon it
// belongs to for a hole placemark; its inner rings become holes of that feature, after any
// earlier ones and in document order, where the feature type's outputs have holes, and are
// logged as left out where they have none.
void CollectPolygon(TBuildContext& Ctx, TKmlFileContext& File, TRingPreparation& Rings, TFeature F,
                    const std::string& FeatureName, const IXMLNode& Polygon) {
  TQor_XML& X = *File.Document;
  F.ShapeKind = skPolygon;
  // The outer ring: the first LinearRing of the first outerBoundaryIs.
  const IXMLNode Outer = ChildByUpperName(X, Polygon, "OUTERBOUNDARYIS");
  const IXMLNode OuterRing = Outer ? ChildByUpperName(X, Outer, "LINEARRING") : IXMLNode();
  auto ReadOuterRing = [&] {
    if (!Outer) RaiseMissingLevel(X, Polygon, F, "outerBoundaryIs");
    if (!OuterRing) RaiseMissingLevel(X, Outer, F, "LinearRing");
    return ReadCoordinates(X, F, OuterRing);
  };
  const std::vector<IXMLNode> InnerRings = InnerRingsOf(X, Polygon);
  if (F.FeatureType == ftPolygonHole) {
    int Owner = FindHoleOwner(File, F.Node);
    if (Owner < 0) return;
    TFeature& OwnerFeature = File.Features[size_t(Owner)];
    if (OwnerFeature.LeftOut) {
      LogLeftOut(Ctx, F, FeatureName, "a hole of \"" + OwnerFeature.Name + "\", which is left out");
      return;
    }
    TPoints Hole = ReadOuterRing();
    // A hole is written as a part of its owner's records: it must be what they can hold.
    const TOutputForm Form = OutputForm(OwnerFeature.FeatureType);
    const std::string Fault = Form == TOutputForm::Places ? std::string() : ShapeFault(Form, Hole);
    if (Fault.empty()) {
      Rings.Prepare(OwnerFeature.FeatureType, Hole, true);
      OwnerFeature.Islands.push_back(std::move(Hole));
    } else {
      LogLeftOut(Ctx, F, FeatureName, "a hole " + Fault);
    }
    for (size_t I = 0; I < InnerRings.size(); ++I) LogLeftOut(Ctx, F, FeatureName, "an inner ring of a hole");
    return;
  }
  TPoints Points = ReadOuterRing();
  // An outer ring the outputs cannot hold takes the polygon with it, its inner rings and holes.
  if (const std::string Fault = ShapeFault(OutputForm(F.FeatureType), Points); !Fault.empty()) {
    LogLeftOut(Ctx, F, FeatureName, "a Polygon " + Fault);
    AppendLeftOutPolygon(File, std::move(F));
    return;
  }
  Rings.Prepare(F.FeatureType, Points, false);
  if (F.FeatureType != ftNone)  // nothing is built of it
    for (const IXMLNode& Ring : InnerRings) {
      if (!TypeHasHoles(F.FeatureType)) {
        LogLeftOut(Ctx, F, FeatureName, "an inner ring, as the output has no holes");
        continue;
      }
      TPoints Hole = ReadCoordinates(X, F, Ring);
      if (const std::string Fault = ShapeFault(TOutputForm::Area, Hole); !Fault.empty()) {
        LogLeftOut(Ctx, F, FeatureName, "an inner ring " + Fault);
        continue;
      }
      Rings.Prepare(F.FeatureType, Hole, true);
      F.Islands.push_back(std::move(Hole));
      ++F.RingHoles;
    }
  AppendFeature(File, std::move(F), std::move(Points));
}

// One LineString of a placemark; a feature written as polygon records takes it as its outer ring.
void CollectLineString(TBuildContext& Ctx, TKmlFileContext& File, TRingPreparation& Rings, TFeature F,
                       const std::string& FeatureName, const IXMLNode& Line) {
  F.ShapeKind = skPolyline;
  if (F.FeatureType == ftPolygonHole) return;
  TPoints Points = ReadCoordinates(*File.Document, F, Line);
  if (const std::string Fault = ShapeFault(OutputForm(F.FeatureType), Points); !Fault.empty()) {
    LogLeftOut(Ctx, F, FeatureName, "a LineString " + Fault);
    return;
  }
  Rings.Prepare(F.FeatureType, Points, false);
  AppendFeature(File, std::move(F), std::move(Points));
}

// Whether a feature type reads properties from its placemark's description.
bool TypeHasProperties(TFeatureType Type) {
  switch (Type) {
    case ftFreewayTraffic: case ftWaterpoly: case ftExclusionRectangle: case ftSceneryObject_LibraryObject:
    case ftExtrusionBridge:
      return true;
    default:
      return false;
  }
}

// The children of a placemark the build reads, found in one pass over them.
struct TPlacemarkChildren {
  IXMLNode Description;  // as the cursor's value "description" finds it
  IXMLNode Name;         // the first element named "name" in any letter case
  IXMLNode Polygon, LineString, MultiGeometry;  // as the cursor selects them
  bool HasPolygon = false, HasLineString = false, HasMultiGeometry = false;  // named exactly so
  std::string Other;  // the first other geometry of KML ("Point", "LinearRing", "Model"), named exactly so
};

TPlacemarkChildren PlacemarkChildren(const TQor_XML& X, const IXMLNode& Placemark) {
  TPlacemarkChildren P;
  for (IXMLNode C = Placemark.FirstChild(); C; C = C.NextSibling()) {
    const std::string N = X.ElementName(C);
    if (!P.Description && UpperNameIs(N, "DESCRIPTION")) P.Description = C;
    if (!P.Name && FoldedNameIs(N, "name") && C.NodeType() == ntElement) P.Name = C;
    if (!P.Polygon && UpperNameIs(N, "POLYGON")) P.Polygon = C;
    if (!P.LineString && UpperNameIs(N, "LINESTRING")) P.LineString = C;
    if (!P.MultiGeometry && UpperNameIs(N, "MULTIGEOMETRY")) P.MultiGeometry = C;
    P.HasPolygon = P.HasPolygon || N == "Polygon";
    P.HasLineString = P.HasLineString || N == "LineString";
    P.HasMultiGeometry = P.HasMultiGeometry || N == "MultiGeometry";
    if (P.Other.empty() && (N == "Point" || N == "LinearRing" || N == "Model")) P.Other = N;
  }
  return P;
}

void CollectPlacemark(TBuildContext& Ctx, TKmlFileContext& File, const TTagResolver& Tags, const IXMLNode& Placemark) {
  TQor_XML& X = *File.Document;
  const TPlacemarkChildren Parts = PlacemarkChildren(X, Placemark);
  const std::string Own = Parts.Description ? Parts.Description.JoinedText() : std::string();
  const TTagLookup* Tag = Tags.Find(PlacemarkDescription(X, Placemark, Own));
  const std::string Name = Parts.Name ? Parts.Name.JoinedText() : std::string();
  if (!Tag) {
    Ctx.WriteLog("    Invalid tag for " + Name);
    return;
  }
  TFeature F;
  F.FeatureType = Tag->Type;
  F.Guid = Tag->Guid;
  F.Name = Name;
  if (TypeHasProperties(F.FeatureType)) ReadFeatureProperties(Own, F);
  F.Node = Placemark.ParentNode();
  const std::string& FeatureName = Tag->FeatureName;
  TRingPreparation Rings{Ctx};
  if (Parts.HasPolygon) {
    CollectPolygon(Ctx, File, Rings, std::move(F), FeatureName, Parts.Polygon);
  } else if (Parts.HasLineString) {
    CollectLineString(Ctx, File, Rings, std::move(F), FeatureName, Parts.LineString);
  } else if (Parts.HasMultiGeometry) {
    // Every polygon or line of the kind the tag is built from becomes a feature of its own
    // with the placemark's properties; other members are logged, never dropped unseen.
    const std::vector<IXMLNode> Members = MultiGeometryMembers(X, Parts.MultiGeometry);
    const std::uint8_t Kind = TypeShapeKind(F.FeatureType);
    for (const IXMLNode& M : Members) {
      const std::string Member = X.ElementName(M);
      const std::uint8_t MemberKind = Member == "Polygon" ? skPolygon : Member == "LineString" ? skPolyline : 0;
      if (MemberKind == 0 || (Kind != 0 && MemberKind != Kind)) {
        if (F.FeatureType != ftNone)
          LogLeftOut(Ctx, F, FeatureName,
                     "a " + Member + " in its MultiGeometry, as the feature is built from " + GeometryBuiltFrom(F.FeatureType));
        continue;
      }
      if (MemberKind == skPolygon)
        CollectPolygon(Ctx, File, Rings, F, FeatureName, M);
      else
        CollectLineString(Ctx, File, Rings, F, FeatureName, M);
    }
  } else if (!Parts.Other.empty() && F.FeatureType != ftNone) {
    // A point (a city tagged with a library object's tag, say) is no geometry the build reads:
    // said as for a point in a MultiGeometry, never dropped unseen.
    LogLeftOut(Ctx, F, FeatureName, "a " + Parts.Other + ", as the feature is built from " + GeometryBuiltFrom(F.FeatureType));
  }
  Rings.Report(Name);
}

}  // namespace

void OpenKmlFile(TKmlFileContext& File, const std::string& FileName) {
  File.Document = std::make_unique<TQor_XML>(nullptr);
  PrepareKmlDocument(*File.Document);
  // The build reads the file and never saves it: its indentation need not be held.
  File.Document->Document().SetKeepLayout(false);
  File.Document->SetFilename(FileName);
  File.Document->SetActive(true);
  if (File.Document->HasChild("Document")) File.Document->SelectChildren("Document");
}

void CollectKmlFeatures(TBuildContext& Ctx, TKmlFileContext& File) {
  // Documents and folders at any depth, in document order, walked by sibling and parent links
  // (no recursion, however deep the file). The names are matched exactly; any other spelling
  // ("folder") is passed over with everything below it.
  TQor_XML& X = *File.Document;
  TQor_XMLCursorGuard Guard(X);
  const IXMLNode Top = X.CurrentNode();
  auto IsContainer = [&X](const IXMLNode& N) {
    const std::string Name = X.ElementName(N);
    return Name == "Folder" || Name == "Document";
  };
  auto NextElement = [](IXMLNode N) {
    while (N && N.NodeType() != ntElement) N = N.NextSibling();
    return N;
  };
  // The feature list is made once at the size the file asks for: grown record by record it
  // would move every feature collected so far each time it grows.
  size_t Placemarks = 0;
  for (IXMLNode N = NextElement(Top.FirstChild()); N;) {
    const bool Container = IsContainer(N);
    if (!Container && X.ElementName(N) == "Placemark") ++Placemarks;
    IXMLNode Next = Container ? NextElement(N.FirstChild()) : IXMLNode();
    for (IXMLNode Up = N; !Next && Up && Up != Top; Up = Up.ParentNode()) Next = NextElement(Up.NextSibling());
    N = Next;
  }
  if (Placemarks == 0) {
    // Said as opening the file in the program says it; a file without placemarks is no error.
    const std::string& Name = X.GetFilename();
    Ctx.WriteLog(FileSize(Name) == 0 ? "  " + EmptyKmlFileText(Name)
                                     : "  The file " + Name + " holds no placemarks.");
    return;
  }
  File.Features.reserve(File.Features.size() + Placemarks);
  // Hundreds of megabytes of features and vertex lists are made here: on huge pages where the
  // system offers them, they cost a fraction of the page faults.
  AdviseHugePages(File.Features.data() + File.Features.size(),
                  (File.Features.capacity() - File.Features.size()) * sizeof(TFeature));
  THugePageHeap Heap;
  size_t Collected = 0;
  // The tag table is read once a file: it cannot change while the file is collected.
  const TTagResolver Tags(Ctx.Host.Tags());
  for (IXMLNode N = NextElement(Top.FirstChild()); N;) {
    const bool Container = IsContainer(N);
    if (!Container && X.ElementName(N) == "Placemark") {
      CollectPlacemark(Ctx, File, Tags, N);
      if (++Collected % 64 == 0) Heap.Update();
    }
    IXMLNode Next = Container ? NextElement(N.FirstChild()) : IXMLNode();
    for (IXMLNode Up = N; !Next && Up && Up != Top; Up = Up.ParentNode()) Next = NextElement(Up.NextSibling());
    N = Next;
  }
  std::erase_if(File.Features, [](const TFeature& F) { return F.LeftOut; });
}

int FindHoleOwner(const TKmlFileContext& File, const IXMLNode& Element) {
  auto Scan = [&](const IXMLNode& Node) {
    for (int I = int(File.Features.size()) - 1; I >= 0; --I)
      if (File.Features[I].ShapeKind == skPolygon && File.Features[I].Node == Node) return I;
    return -1;
  };
  int Owner = Scan(Element);
  if (Owner < 0 && Element) {
    IXMLNode Parent = Element.ParentNode();
    if (Parent) Owner = Scan(Parent);
  }
  return Owner;
}

std::string NextFeatureUuid(TKmlFileContext& File) {
  ++File.UuidCounter;
  char Buf[64];
  std::snprintf(Buf, sizeof Buf, "{00000000-0000-0000-0000-%.12d}", File.UuidCounter);
  return Buf;
}

std::string MakeBaseName(const std::string& FileName) {
  size_t Slash = FileName.find_last_of("/\\");
  std::string S = AnsiUpperCase(Slash == std::string::npos ? FileName : FileName.substr(Slash + 1));
  S = qorReplace(S, ".KML", "", false);
  for (char& C : S) {
    unsigned char U = static_cast<unsigned char>(C);
    if (C == '.' || U < 0x20 || U == 0x7F || std::string_view("\"%!^&|<>").find(C) != std::string_view::npos)
      C = '_';
  }
  return S;
}

void DeleteOldOutputs(TBuildContext& Ctx, const std::string& Base) {
  // Every output of an earlier build goes first, under the names it was written with: the
  // compilers take every set in the folder, so a stale one would be compiled again.
  const std::string& Out = Ctx.OutputPrefix;
  DeleteOldShapefiles(Out, Base);
  DeleteFile(Out + Base + "_Scenery.XML");
  DeleteFile(Out + Base + "_LandClass.INF");
  DeleteFile(Out + Base + "_WaterClass.INF");
}
