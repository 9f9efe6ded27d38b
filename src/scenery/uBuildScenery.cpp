#include "scenery/uBuildScenery.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <memory>
#include <numbers>
#include <string_view>
#include <system_error>

#include "platform/rtl/Clock.h"
#include "platform/rtl/Exceptions.h"
#include "platform/rtl/Files.h"
#include "platform/rtl/FloatFormat.h"
#include "platform/rtl/FormatSettings.h"
#include "platform/rtl/SysUtils.h"
#include "qor/uQor_String.h"

namespace {

constexpr int kMaxAltitudeVariance = 1000000;  // metres
constexpr int kMaxAngleVariance = 360;         // degrees
constexpr double kMaxScaleVariance = 100.0;
constexpr double kMaxAltitude = 1e9;

// The text of one scenery file. It goes to a temporary file beside the output in large blocks
// and takes the output's name only when it is whole, so an error leaves no file.
class TSceneryWriter {
public:
  static constexpr size_t kBlockSize = 1 << 20;

  TSceneryWriter(TBuildContext& Ctx, std::string FileName) : FCtx(Ctx), FFileName(std::move(FileName)) {
    Text.reserve(kBlockSize + kBlockSize / 4);
  }

  std::string Text;       // what is not yet in the file
  std::string Placemark;  // the placemark being written, for messages

  void Line(std::string_view L) {
    Text += L;
    Text += "\r\n";
  }
  void Attr(std::string_view Name, const std::string& Value) {
    // Most values are plain ASCII and no boolean: they go as they are.
    bool Plain = !IsBooleanText(Value);
    for (size_t I = 0; Plain && I < Value.size(); ++I) {
      const unsigned char U = static_cast<unsigned char>(Value[I]);
      Plain = U >= 0x20 && U < 0x7F && U != '&' && U != '<' && U != '>' && U != '"';
    }
    if (Plain) {
      RawAttr(Name, Value);
      return;
    }
    std::string Upper = UpperCase(Value);
    if (Upper == "TRUE" || Upper == "FALSE") {
      RawAttr(Name, Upper);
      return;
    }
    std::string Latin1;
    if (!Utf8ToLatin1(Value, Latin1))
      throw Exception(PlacemarkLabel(Placemark) + ": the value \"" + MessageExcerpt(Value) + "\" of " + std::string(Name) +
                      " cannot be written to the scenery file: it has characters outside "
                      "ISO-8859-1");
    std::string Escaped;
    for (char C : Latin1) {
      unsigned char U = static_cast<unsigned char>(C);
      switch (C) {
        case '&': Escaped += "&amp;"; break;
        case '<': Escaped += "&lt;"; break;
        case '>': Escaped += "&gt;"; break;
        case '"': Escaped += "&quot;"; break;
        case '\t': Escaped += "&#9;"; break;
        case '\n': Escaped += "&#10;"; break;
        case '\r': Escaped += "&#13;"; break;
        default:
          if (U < 0x20 || U == 0x7F)
            throw Exception(PlacemarkLabel(Placemark) + ": the value of " + std::string(Name) +
                            " holds a control character that XML cannot carry");
          Escaped += C;
      }
    }
    RawAttr(Name, Escaped);
  }
  void Attr(std::string_view Name, const char* Value) { Attr(Name, std::string(Value)); }
  void Attr(std::string_view Name, bool Value) { RawAttr(Name, Value ? "TRUE" : "FALSE"); }
  void Attr(std::string_view Name, double Value) {
    OpenAttr(Name);
    AppendSceneryFloat(Text, Value);
    CloseAttr();
  }
  void Attr(std::string_view Name, std::int64_t Value) {
    OpenAttr(Name);
    char Buf[24];
    Text.append(Buf, std::to_chars(Buf, Buf + sizeof Buf, Value).ptr);
    CloseAttr();
  }

  // Hands a full block to the file.
  void Step() {
    if (Text.size() >= kBlockSize) WriteOut();
  }
  // Writes the rest and puts the file in place.
  void Finish() {
    WriteOut();
    if (!FFile) FFile = std::make_unique<TPendingFile>(FFileName);
    FFile->Commit(&FCtx.Outputs);
  }

  void Header() {
    Line("<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?>");
    Line("<FSData");
    Line("version='9.0'");
    Line("xmlns:xsi='http://www.w3.org/2001/XMLSchema-instance'");
    Line("xsi:noNamespaceSchemaLocation=\"bglcomp.xsd\" >");
  }
  void Footer() { Line("</FSData>"); }

  void Detail(const TFeature& F) {
    Placemark = F.Name;
    switch (F.FeatureType) {
      case ftExclusionRectangle: ExclusionRectangle(F); break;
      case ftSceneryObject_LibraryObject: SceneryObjects(F); break;
      case ftExtrusionBridge: ExtrusionBridge(F); break;
      default: break;
    }
  }

private:
  TBuildContext& FCtx;
  std::string FFileName;
  std::unique_ptr<TPendingFile> FFile;  // made with the first block

  static bool IsBooleanText(const std::string& Value) {
    return (Value.size() == 4 || Value.size() == 5) && (UpperCase(Value) == "TRUE" || UpperCase(Value) == "FALSE");
  }
  void OpenAttr(std::string_view Name) {
    Text += "  ";
    Text += Name;
    Text += "=\"";
  }
  void CloseAttr() { Text += "\"\r\n"; }
  void RawAttr(std::string_view Name, std::string_view Value) {
    OpenAttr(Name);
    Text += Value;
    CloseAttr();
  }
  void WriteOut() {
    if (Text.empty()) return;
    if (!FFile) FFile = std::make_unique<TPendingFile>(FFileName);
    FFile->Write(Text.data(), Text.size());
    Text.clear();
  }

  void ExclusionRectangle(const TFeature& F) {
    double MinLat, MinLon, MaxLon, MaxLat;
    GetOrderedBounds(F.Points, MinLat, MinLon, MaxLon, MaxLat);
    const auto& E = F.ExclusionRectangle;
    Line("<ExclusionRectangle");
    Attr("latitudeMinimum", MinLat);
    Attr("latitudeMaximum", MaxLat);
    Attr("longitudeMinimum", MinLon);
    Attr("longitudeMaximum", MaxLon);
    Attr("excludeAllObjects", E.excludeAllObjects);
    if (!E.excludeAllObjects) {
      Attr("excludeBeaconObjects", E.excludeBeaconObjects);
      Attr("excludeEffectObjects", E.excludeEffectObjects);
      Attr("excludeExtrusionBridgeObjects", E.excludeExtrusionBridgeObjects);
      Attr("excludeGenericBuildingObjects", E.excludeGenericBuildingObjects);
      Attr("excludeLibraryObjects", E.excludeLibraryObjects);
      Attr("excludeTaxiwaySignObjects", E.excludeTaxiwaySignObjects);
      Attr("excludeTriggerObjects", E.excludeTriggerObjects);
      Attr("excludeWindsockObjects", E.excludeWindsockObjects);
    }
    Line("/>");
  }

  void SceneryObjects(const TFeature& F) {
    const auto& L = F.LibraryObject;
    TRandomGenerator& Rng = FCtx.Host.RandomGenerator();
    const bool Elevation = L.headingtype == "ELEVATION";
    size_t Clamped = 0;
    double ClampedRead = 0, ClampedWritten = 0;
    for (size_t I = 0; I < F.Points.Count(); ++I) {
      const double VertexAlt = std::clamp(F.Points.Altitudes[I], -kMaxAltitude, kMaxAltitude);
      if (VertexAlt != F.Points.Altitudes[I] && Clamped++ == 0) {
        ClampedRead = F.Points.Altitudes[I];
        ClampedWritten = VertexAlt;
      }
      Line("<SceneryObject");
      Attr("lat", F.Points.Latitudes[I]);
      Attr("lon", F.Points.Longitudes[I]);
      const std::int64_t A = Elevation ? 0 : static_cast<std::int64_t>(std::trunc(VertexAlt));
      Attr("alt", VaryInteger(Rng, A, L.altitudeVariance));
      Attr("altitudeIsAgl", L.altitudeIsAgl);
      Attr("pitch", VaryAngle(Rng, L.pitchVariance, L.pitch));
      Attr("bank", VaryAngle(Rng, L.bankVariance, L.bank));
      double Base;
      if (L.headingtype == "TRACK")
        Base = TrackHeading(F, I);
      else if (Elevation)
        Base = VertexAlt;
      else if (L.headingtype == "RANDOM")
        Base = Rng.Random(360);
      else
        Base = L.heading;
      Attr("heading", VaryAngle(Rng, L.headingVariance, Base));
      Attr("imageComplexity", L.imageComplexity);
      Line(">");
      Line("<LibraryObject");
      Attr("name", F.Guid);
      Attr("scale", VaryScale(Rng, L.scaleVariance, L.scale));
      Line("/>");
      Line("</SceneryObject>");
    }
    if (Clamped > 0)
      FCtx.WriteLog("    " + PlacemarkLabel(F.Name) + ": the vertex altitude " + SceneryFloat(ClampedRead) +
                    " is out of range; " + SceneryFloat(ClampedWritten) + " was used in its place" +
                    (Clamped > 1 ? " (" + std::to_string(Clamped) + " vertices)" : std::string()));
  }

  void ExtrusionBridge(const TFeature& F) {
    const size_t N = F.Points.Count();
    if (N < 2) {
      Exception E("ExtrusionBridge must have 2 or more vertices");
      AddPlacemarkContext(E, F.Name, "coordinates");
      throw E;
    }
    const auto& B = F.ExtrusionBridge;
    Line("<ExtrusionBridge");
    Attr("instanceId", F.Uuid);
    Attr("probability", B.probability);
    Attr("suppressPlatform", B.suppressPlatform);
    Attr("imageComplexity", B.imageComplexity);
    Attr("roadWidth", B.roadWidth);
    Attr("extrusionProfile", B.extrusionProfile);
    Attr("materialSet", B.materialSet);
    Line(">");
    Line("<AltitudeSampleLocationList>");
    for (size_t I : {size_t(0), N - 1}) {
      Line("<AltitudeSampleLocation");
      Attr("lat", F.Points.Latitudes[I]);
      Attr("lon", F.Points.Longitudes[I]);
      Line("/>");
    }
    Line("</AltitudeSampleLocationList>");
    Line("<PolylinePointList>");
    for (size_t I = 0; I < N; ++I) {
      Line("<PolylinePoint");
      Attr("latitude", F.Points.Latitudes[I]);
      Attr("longitude", F.Points.Longitudes[I]);
      Attr("altitude", F.Points.Altitudes[I]);
      Line("/>");
    }
    Line("</PolylinePointList>");
    Line("<PolylineObjectPlacementList>");
    Line("<PolylineObjectPlacement id=\"{F5F032A5-6334-4A0B-A854-DB0F676E86B3}\"/>");
    Line("</PolylineObjectPlacementList>");
    Line("</ExtrusionBridge>");
  }
};

double Round2(double X) { return RoundTo(X, -2); }

}  // namespace

bool Utf8ToLatin1(const std::string& Text, std::string& Latin1) {
  Latin1.clear();
  Latin1.reserve(Text.size());
  for (size_t I = 0; I < Text.size();) {
    // Invalid bytes decode to lone surrogates, above U+00FF like every character without an
    // ISO-8859-1 form.
    const char32_t C = Utf8Decode(Text, I);
    if (C > 0xFF) return false;
    Latin1 += char(C);
  }
  return true;
}

void AppendSceneryFloat(std::string& Out, double X) {
  if (X == 0) {
    Out += '0';
    return;
  }
  // Nearly every value is a whole number of millionths (coordinates with 6 decimals, angles
  // and scales with 2): when X is the double nearest to M / 10^6 for a whole M of at most 15
  // digits, those digits are its only form of at most 15 digits (two such decimals never read
  // as the same double), so they are what the general format writes: fixed notation from
  // 0.0001 up, without trailing zeros.
  const double Scaled = X * 1e6;
  if (std::fabs(Scaled) >= 100 && std::fabs(Scaled) < 1e15) {
    const long long M = std::llround(Scaled);
    if (double(M) / 1e6 == X) {
      char Digits[24];
      const auto D = std::to_chars(Digits, Digits + sizeof Digits, M < 0 ? -M : M);
      int Count = int(D.ptr - Digits);  // at least 3
      int Decimals = 6;
      while (Decimals > 0 && Digits[Count - 1] == '0') --Count, --Decimals;
      if (M < 0) Out += '-';
      const int Whole = Count - Decimals;
      if (Whole > 0) {
        Out.append(Digits, size_t(Whole));
      } else {
        Out += '0';
      }
      if (Decimals > 0) {
        Out += '.';
        Out.append(size_t(Whole < 0 ? -Whole : 0), '0');
        Out.append(Digits + (Whole > 0 ? Whole : 0), size_t(Whole > 0 ? Decimals : Count));
      }
      return;
    }
  }
  // The shortest digits that read back as X. When there are at most 15 of them, they are also
  // X rounded to 15 significant digits (for a normal double the 15-digit steps are wider than
  // the steps between doubles, so X lies closer to them than half a step), which is what the
  // general format writes. Otherwise X is rounded to 15 digits below; infinities and NaN go
  // through the general format.
  char Buf[32];
  const auto R = std::isfinite(X) ? std::to_chars(Buf, Buf + sizeof Buf, X, std::chars_format::scientific)
                                  : std::to_chars_result{Buf, std::errc::value_too_large};
  if (R.ec != std::errc()) {
    Out += FloatToStr(X, NeutralFormatSettings());
    return;
  }
  // Buf: [-]d[.ddd]e(+|-)dd
  const char* P = Buf;
  const bool Negative = *P == '-';
  if (Negative) ++P;
  char Digits[24];
  int Count = 0;
  for (; P < R.ptr && *P != 'e'; ++P)
    if (*P != '.') Digits[Count++] = *P;
  const char* ExponentEnd = R.ptr;
  if (Count > 15 || !std::isnormal(X)) {
    // X rounded to 15 digits. A correct rounding, as the general format's, differs from it
    // only where X lies exactly halfway between two 15-digit numbers (the general format then
    // rounds away from zero): X's 16-digit form ends in 5 then, and the general format decides.
    char Wide[40];
    const auto W = std::to_chars(Wide, Wide + sizeof Wide, X, std::chars_format::scientific, 15);
    const char* const WideExponent = W.ec == std::errc() ? std::find(Wide, W.ptr, 'e') : W.ptr;
    if (W.ec != std::errc() || WideExponent == W.ptr || WideExponent[-1] == '5') {
      Out += FloatToStr(X, NeutralFormatSettings());
      return;
    }
    const auto N = std::to_chars(Buf, Buf + sizeof Buf, X, std::chars_format::scientific, 14);
    if (N.ec != std::errc()) {
      Out += FloatToStr(X, NeutralFormatSettings());
      return;
    }
    P = Buf + (Buf[0] == '-' ? 1 : 0);
    Count = 0;
    for (; P < N.ptr && *P != 'e'; ++P)
      if (*P != '.') Digits[Count++] = *P;
    while (Count > 1 && Digits[Count - 1] == '0') --Count;
    ExponentEnd = N.ptr;
  }
  int Exponent = 0;
  std::from_chars(P + (P[1] == '+' ? 2 : 1), ExponentEnd, Exponent);
  const int E = Exponent + 1;  // X = 0.Digits x 10^E
  if (Negative) Out += '-';
  if (E > 15 || E < -4) {
    Out += Digits[0];
    if (Count > 1) {
      Out += '.';
      Out.append(Digits + 1, size_t(Count - 1));
    }
    Out += 'E';
    char Exp[8];
    Out.append(Exp, std::to_chars(Exp, Exp + sizeof Exp, E - 1).ptr);
  } else if (E <= 0) {
    Out += "0.";
    Out.append(size_t(-E), '0');
    Out.append(Digits, size_t(Count));
  } else if (Count <= E) {
    Out.append(Digits, size_t(Count));
    Out.append(size_t(E - Count), '0');
  } else {
    Out.append(Digits, size_t(E));
    Out += '.';
    Out.append(Digits + E, size_t(Count - E));
  }
}

std::string SceneryFloat(double X) {
  std::string S;
  AppendSceneryFloat(S, X);
  return S;
}

double BearingBetween(double FromLat, double FromLon, double ToLat, double ToLon) {
  constexpr double Pi = std::numbers::pi;
  const double DLat = ToLat - FromLat, DLon = ToLon - FromLon;
  double T = 0;
  if (DLat != 0 && DLon != 0) {
    T = std::atan(DLon / DLat);
    if (DLat < 0)
      T += Pi;
    else if (DLon < 0)
      T += 2 * Pi;
  } else if (DLon == 0) {
    T = DLat < 0 ? Pi : 0;
  } else {
    T = DLon > 0 ? Pi / 2 : 3 * Pi / 2;
  }
  double Deg = Round2(T * 180.0 / Pi);
  return Deg >= 360.0 ? Deg - 360.0 : Deg;
}

double TrackHeading(const TFeature& Feature, size_t I) {
  const TPoints& P = Feature.Points;
  const size_t N = P.Count();
  if (N < 2 || I >= N) return 0;
  size_t From = I + 1 == N ? I - 1 : I;
  return BearingBetween(P.Latitudes[From], P.Longitudes[From], P.Latitudes[From + 1],
                        P.Longitudes[From + 1]);
}

std::int64_t VaryInteger(TRandomGenerator& Rng, std::int64_t X, int Variance) {
  const int V = std::clamp(Variance, 0, kMaxAltitudeVariance);
  if (V == 0) return X;
  const std::int64_t R = X + Rng.Random(2 * V) - V;
  return R < 0 ? 0 : R;
}

double VaryAngle(TRandomGenerator& Rng, int Variance, double Angle) {
  const int V = std::clamp(Variance, 0, kMaxAngleVariance);
  if (V == 0) return Angle;
  double B = Angle + Rng.Random(2 * V) - V;
  if (B < 0)
    B += 360;
  else if (B >= 360)
    B -= 360;
  return Round2(B);
}

double VaryScale(TRandomGenerator& Rng, double Variance, double Scale) {
  if (!(Variance > 0)) return Scale;  // negative, zero and NaN: no variation
  const double V = std::min(Variance, kMaxScaleVariance);
  const int R = Rng.Random(static_cast<int>(V * 100));
  return Round2(std::max(0.0, Scale + (2.0 * R - 100.0 * V) / 100.0));
}

void WriteSceneryFile(TBuildContext& Ctx, TKmlFileContext& File) {
  if (File.CountFeaturesOfType(ftExclusionRectangle) == 0 &&
      File.CountFeaturesOfType(ftSceneryObject_LibraryObject) == 0 &&
      File.CountFeaturesOfType(ftExtrusionBridge) == 0)
    return;
  const std::string& Base = File.BaseName;
  Ctx.WriteLog("  Writing scenery file " + Ctx.OutputPrefix + Base + "_Scenery");
  TSceneryWriter W(Ctx, Ctx.OutputPrefix + Base + "_Scenery.XML");
  W.Header();
  for (TFeatureType T : {ftExclusionRectangle, ftSceneryObject_LibraryObject, ftExtrusionBridge})
    for (const TFeature& F : File.Features)
      if (F.FeatureType == T) {
        W.Detail(F);
        W.Step();
      }
  W.Footer();
  W.Finish();  // whole or not at all
  Ctx.AddBatchLine("\"" + Ctx.BglCompSdkFolder + "\\BGLComp\" \"" + Base + "_Scenery.XML\"");
  if (Ctx.CopyToFsx)
    Ctx.AddBatchLine("copy \"" + Base + "_Scenery.BGL\" \"" + Ctx.FsxFolder +
                     "\\Addon Scenery\\Scenery\"");
}
