#include "scenery/uBuildCollect.h"

#include <cstdio>

#include "platform/rtl/Exceptions.h"
#include "platform/rtl/Files.h"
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

void ReadFeatureProperties(TQor_XML& XML, TFeature& F) {
  const TProps X{GetPropertyLines(XML), F.Name};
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

// Folders nested deeper than this are refused rather than walked (a hostile file could
// otherwise exhaust the stack).
constexpr int kMaxFolderDepth = 256;

// The vertices of the "coordinates" child of the cursor's element. Level names the element
// the cursor should be on: when the placemark lacks it, the cursor is past the end and the read
// fails with the cursor's end-of-iteration error, which then names that level.
TPoints ReadCoordinates(TQor_XML& X, const TFeature& F, const char* Level) {
  try {
    // The text is read where it is stored when it can be: a ring of a million vertices is tens
    // of megabytes.
    for (IXMLNode Child = X.CurrentNode().FirstChild(); Child; Child = Child.NextSibling()) {
      if (Child.NodeType() != ntElement || !AnsiSameText(Child.NodeName(), "coordinates")) continue;
      std::string_view Text;
      if (Child.TextView(Text)) return ParseCoordinates(Text);
      return ParseCoordinates(Child.Text());
    }
    return TPoints();
  } catch (Exception& E) {
    AddPlacemarkContext(E, F.Name, X.Eof() ? Level : "coordinates");
    throw;
  }
}

void AppendFeature(TKmlFileContext& File, TFeature&& F, TPoints&& Points) {
  F.Points = std::move(Points);
  F.Uuid = NextFeatureUuid(File);
  File.Features.push_back(std::move(F));
}

void CollectPlacemark(TBuildContext& Ctx, TKmlFileContext& File) {
  TQor_XML& X = *File.Document;
  TQor_XMLCursorGuard Guard(X);
  const TTagLookup Tag = LookupTag(Ctx.Host.Tags(), GetPlacemarkDescription(X));
  const std::string Name = GetPlacemarkName(X);
  if (!Tag.Found) {
    Ctx.WriteLog("    Invalid tag for " + Name);
    return;
  }
  TFeature F;
  F.FeatureType = Tag.Type;
  F.Guid = Tag.Guid;
  F.Name = Name;
  ReadFeatureProperties(X, F);
  if (X.HasChild("Polygon")) {
    F.ShapeKind = skPolygon;
    F.Node = X.CurrentNode().ParentNode();
    const char* Level = "";
    for (const char* L : {"Polygon", "outerBoundaryIs", "LinearRing"}) {
      Level = L;
      X.SelectChildren(L);
      if (X.Eof()) break;
    }
    if (F.FeatureType == ftPolygonHole) {
      int Owner = FindHoleOwner(File, F.Node);
      if (Owner < 0) return;
      TPoints Hole = ReadCoordinates(X, F, Level);
      if (Ctx.ReverseHoles) ReversePoints(Hole);
      File.Features[Owner].Islands.push_back(std::move(Hole));
      return;
    }
    TPoints Points = ReadCoordinates(X, F, Level);
    AppendFeature(File, std::move(F), std::move(Points));
  } else if (X.HasChild("LineString")) {
    F.ShapeKind = skPolyline;
    F.Node = X.CurrentNode().ParentNode();
    X.SelectChildren("LineString");
    if (F.FeatureType == ftPolygonHole) return;
    TPoints Points = ReadCoordinates(X, F, "LineString");
    AppendFeature(File, std::move(F), std::move(Points));
  }
}

void CollectFeatures(TBuildContext& Ctx, TKmlFileContext& File, int Depth) {
  if (Depth > kMaxFolderDepth)
    throw Exception("Folders are nested more than " + std::to_string(kMaxFolderDepth) +
                    " levels deep");
  TQor_XML& X = *File.Document;
  TQor_XMLCursorGuard Guard(X);
  X.SelectChildren("Folder,Placemark");
  for (; !X.Eof(); X.Next()) {
    const std::string N = X.NodeName();
    if (N == "Folder")
      CollectFeatures(Ctx, File, Depth + 1);
    else if (N == "Placemark")
      CollectPlacemark(Ctx, File);
  }
}

}  // namespace

void OpenKmlFile(TKmlFileContext& File, const std::string& FileName) {
  File.Document = std::make_unique<TQor_XML>(nullptr);
  File.Document->SetFilename(FileName);
  File.Document->SetActive(true);
  if (File.Document->HasChild("Document")) File.Document->SelectChildren("Document");
}

void CollectKmlFeatures(TBuildContext& Ctx, TKmlFileContext& File) {
  CollectFeatures(Ctx, File, 0);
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
