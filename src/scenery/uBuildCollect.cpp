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

// The properties of one placemark: its description is read and split once.
using TProps = std::vector<std::string>;

int IntProperty(const TProps& X, const char* Name, int Default) {
  return qorStrToIntDef(qorVarToStr(GetProperty(X, Name, Variant(Default))), 0);
}
double DoubleProperty(const TProps& X, const char* Name, const Variant& Default) {
  return Qor_VarToDouble(GetProperty(X, Name, Default));
}
bool BoolProperty(const TProps& X, const char* Name, bool Default) {
  return qorVarToBool(GetProperty(X, Name, Variant(Default)));
}
std::string StrProperty(const TProps& X, const char* Name, const char* Default) {
  return qorVarToStr(GetProperty(X, Name, Variant(std::string(Default))));
}

void ReadFeatureProperties(TQor_XML& XML, TFeature& F) {
  const TProps X = GetPropertyLines(XML);
  switch (F.FeatureType) {
    case ftFreewayTraffic:
      F.FreewayTraffic.NumberOfLanes = IntProperty(X, "NumberOfLanes", 1);
      F.FreewayTraffic.TrafficDirection = StrProperty(X, "TrafficDirection", "B");
      break;
    case ftWaterpoly:
      F.SlopeX = IntProperty(X, "SlopeX", 0);
      F.SlopeY = IntProperty(X, "SlopeY", 0);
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
      for (int I = 0; I < 9; ++I) *Flags[I] = BoolProperty(X, kExclusionFlags[I], false);
      break;
    }
    case ftSceneryObject_LibraryObject: {
      auto& L = F.LibraryObject;
      L.altitudeIsAgl = BoolProperty(X, "altitudeIsAgl", true);
      L.pitch = DoubleProperty(X, "pitch", Variant(0));
      L.bank = DoubleProperty(X, "bank", Variant(0));
      L.heading = DoubleProperty(X, "heading", Variant(0));
      L.imageComplexity = StrProperty(X, "imageComplexity", "NORMAL");
      L.scale = DoubleProperty(X, "scale", Variant(1));
      L.headingtype = StrProperty(X, "headingtype", "TRACK");
      L.headingVariance = qorVarToInt(GetProperty(X, "headingVariance", Variant(0)), 0);
      L.pitchVariance = qorVarToInt(GetProperty(X, "pitchVariance", Variant(0)), 0);
      L.bankVariance = qorVarToInt(GetProperty(X, "bankVariance", Variant(0)), 0);
      L.altitudeVariance = qorVarToInt(GetProperty(X, "altitudeVariance", Variant(0)), 0);
      L.scaleVariance = DoubleProperty(X, "scaleVariance", Variant(0));
      break;
    }
    case ftExtrusionBridge: {
      auto& B = F.ExtrusionBridge;
      B.probability = DoubleProperty(X, "probability", Variant(0.5));
      B.suppressPlatform = BoolProperty(X, "suppressPlatform", false);
      B.imageComplexity = StrProperty(X, "imageComplexity", "NORMAL");
      B.roadWidth = DoubleProperty(X, "roadWidth", Variant(10));
      B.extrusionProfile =
          StrProperty(X, "extrusionProfile", "{DEE07112-C3E3-44E2-B68B-1311E8952444}");
      B.materialSet = StrProperty(X, "materialSet", "{7ED5603A-D17A-4246-BC3D-BAADEA6909FA}");
      break;
    }
    default:
      break;
  }
}

// Folders nested deeper than this are refused rather than walked (a hostile file could
// otherwise exhaust the stack).
constexpr int kMaxFolderDepth = 256;

void AppendFeature(TKmlFileContext& File, TFeature&& F) {
  F.Points = ParseCoordinates(qorVarToStr(File.Document->GetValue("coordinates")));
  F.Uuid = NextFeatureUuid(File);
  File.Features.push_back(std::move(F));
}

void CollectPlacemark(TBuildContext& Ctx, TKmlFileContext& File) {
  TQor_XML& X = *File.Document;
  TQor_XMLCursorGuard Guard(X);
  const TTagLookup Tag = LookupTag(Ctx.Host.Tags(), GetPlacemarkDescription(X));
  const std::string Name = qorVarToStr(X.GetValue("name"));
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
    X.SelectChildren("Polygon");
    X.SelectChildren("outerBoundaryIs");
    X.SelectChildren("LinearRing");
    if (F.FeatureType == ftPolygonHole) {
      int Owner = FindHoleOwner(File, F.Node);
      if (Owner < 0) return;
      TPoints Hole = ParseCoordinates(qorVarToStr(X.GetValue("coordinates")));
      if (Ctx.ReverseHoles) ReversePoints(Hole);
      File.Features[Owner].Islands.push_back(std::move(Hole));
      return;
    }
    AppendFeature(File, std::move(F));
  } else if (X.HasChild("LineString")) {
    F.ShapeKind = skPolyline;
    F.Node = X.CurrentNode().ParentNode();
    X.SelectChildren("LineString");
    if (F.FeatureType == ftPolygonHole) return;
    AppendFeature(File, std::move(F));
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
