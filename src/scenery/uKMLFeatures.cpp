#include "scenery/uKMLFeatures.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <limits>
#include <string_view>
#include <utility>

#include "platform/rtl/Exceptions.h"
#include "platform/rtl/SysUtils.h"
#include "qor/uQor_String.h"
#include "qor/uQor_Variant.h"
#include "qor/uQor_XML.h"
#include "platform/xml/XMLIntf.h"

namespace {

const char* const kFeatureNames[] = {
    "",           "PolygonHole",  "AirportBounds",      "Exclusion",
    "LandClassPoly", "Railroad",  "Road",               "Shoreline",
    "Stream",     "FreewayTraffic", "Utility",          "Waterpoly",
    "WaterpolyGPS", "ExclusionRectangle", "SceneryObject_LibraryObject", "ExtrusionBridge",
    "LandClass",  "WaterClass"};

// Lines split at CR, LF or CR LF; a line break at the very end starts no further line.
std::vector<std::string> SplitLines(const std::string& Text) {
  std::vector<std::string> Lines;
  size_t Start = 0, I = 0;
  while (I < Text.size()) {
    char C = Text[I];
    if (C == '\r' || C == '\n') {
      Lines.push_back(Text.substr(Start, I - Start));
      if (C == '\r' && I + 1 < Text.size() && Text[I + 1] == '\n') ++I;
      Start = ++I;
    } else {
      ++I;
    }
  }
  if (Start < Text.size()) Lines.push_back(Text.substr(Start));
  return Lines;
}

// The index of the line "Name=..." (name ignoring case), or -1.
int FindPropertyLine(const std::vector<std::string>& Lines, const std::string& Name) {
  for (size_t I = 0; I < Lines.size(); ++I) {
    size_t Eq = Lines[I].find('=');
    if (Eq != std::string::npos && AnsiSameText(Lines[I].substr(0, Eq), Name)) return int(I);
  }
  return -1;
}

// The kinds of character a coordinate text is split at: XML white space between tuples, commas
// between the parts of a tuple.
enum : unsigned char { kcOther = 0, kcSpace = 1, kcComma = 2 };
constexpr auto kCoordinateChars = [] {
  std::array<unsigned char, 256> Kinds{};
  Kinds[' '] = Kinds['\t'] = Kinds['\r'] = Kinds['\n'] = kcSpace;
  Kinds[','] = kcComma;
  return Kinds;
}();

inline unsigned char CoordinateChar(char C) { return kCoordinateChars[static_cast<unsigned char>(C)]; }

// A part of a tuple of the form [+|-]digits[.digits], at Q and ending where the part ends (at End,
// white space or a comma), whose digits read as a whole number are exactly a double (below
// 2^53) and whose decimals are at most 22: the number is then that whole number divided by an
// exact power of ten, and the one rounding of the division gives the nearest double, as any
// correct reader does. Coordinates are nearly always of this form. Returns the end of the part,
// or nullptr for every other text, which the general reader then takes.
const char* ScanPlainDecimal(const char* Q, const char* End, double& Value) {
  static constexpr double kPowers[] = {1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,  1e8,  1e9,  1e10, 1e11,
                                       1e12, 1e13, 1e14, 1e15, 1e16, 1e17, 1e18, 1e19, 1e20, 1e21, 1e22};
  bool Negative = false;
  if (Q < End && (*Q == '+' || *Q == '-')) Negative = *Q++ == '-';
  std::uint64_t Whole = 0;
  const char* const Integer = Q;
  while (Q < End && static_cast<unsigned char>(*Q - '0') < 10) Whole = Whole * 10 + std::uint64_t(*Q++ - '0');
  const size_t IntegerDigits = size_t(Q - Integer);
  size_t Decimals = 0;
  if (Q < End && *Q == '.') {
    const char* const Fraction = ++Q;
    while (Q < End && static_cast<unsigned char>(*Q - '0') < 10) Whole = Whole * 10 + std::uint64_t(*Q++ - '0');
    Decimals = size_t(Q - Fraction);
  }
  const size_t Digits = IntegerDigits + Decimals;
  if ((Q < End && CoordinateChar(*Q) == kcOther) || Digits == 0 || Digits > 18 ||
      Whole > (std::uint64_t(1) << 53) || Decimals > 22)
    return nullptr;
  const double X = double(Whole) / kPowers[Decimals];
  Value = Negative ? -X : X;
  return Q;
}

// How far beyond -180, 180, -90 or 90 degrees a longitude or latitude may lie and still be read
// as that edge: far above the rounding error of any computed coordinate (about 3e-14 at 180),
// far below any distance on the ground (1e-9 degrees is a tenth of a millimetre).
constexpr double kEdgeTolerance = 1e-9;

// One part of a coordinate tuple: Which is 0 for the longitude, 1 for the latitude, 2 for the
// altitude. Longitude and latitude must be there and lie on the globe; an altitude left out is 0.
double TupleNumber(std::string_view Part, int Which, size_t Vertex) {
  static const char* const kPartNames[3] = {"longitude", "latitude", "altitude"};
  auto Where = [Vertex] { return "vertex " + std::to_string(Vertex + 1) + ": "; };
  if (Part.empty()) {
    if (Which == 2) return 0;
    throw EConvertError(Where() + "the " + kPartNames[Which] + " is missing");
  }
  double X = 0;
  if (!qorTryReadFloat(Part, X))
    throw EConvertError(Where() + "the " + kPartNames[Which] + " '" + std::string(Part) + "' is not a finite number");
  const double Limit = Which == 0 ? 180 : 90;
  if (Which < 2 && !(X >= -Limit && X <= Limit)) {
    // A writer that prints every digit of a computed value may put a vertex on the globe's
    // edge a rounding error beyond it (180.00000000000006): that is the edge.
    if (std::fabs(X) - Limit <= kEdgeTolerance) return std::copysign(Limit, X);
    throw EConvertError(Where() + "the " + kPartNames[Which] + " " + std::string(Part) + " lies outside -" +
                        std::to_string(int(Limit)) + " to " + std::to_string(int(Limit)));
  }
  return X;
}

void AppendFixed(std::string& Out, double X, int Decimals) {
  char Buf[400];
  auto R = std::to_chars(Buf, Buf + sizeof Buf, X, std::chars_format::fixed, Decimals);
  Out.append(Buf, R.ptr);
}

}  // namespace

std::string FeatureTypeName(TFeatureType Type) {
  return Type <= ftLast ? kFeatureNames[Type] : std::string();
}

std::string EmptyKmlFileText(const std::string& FileName) {
  return "The file " + FileName + " is empty: it holds no folders or placemarks yet.";
}

TFeatureType FeatureTypeFromName(const std::string& Name) {
  if (Name.empty()) return ftNone;
  if (Name == "Park") return ftLandClassPoly;
  for (TFeatureType T = 1; T <= ftLast; ++T)
    if (Name == kFeatureNames[T]) return T;
  return ftNone;
}

namespace {

// Reads the tuples of Text into P's lists, which hold room for them.
void ReadTuples(std::string_view Text, TPoints& P);

// The vertex lists of the short coordinate texts most placemarks have are read into these
// lists, which keep their room from one text to the next, and then copied at their size.
struct TTupleScratch {
  TPoints Points;
  bool Busy = false;
};

}  // namespace

TPoints ParseCoordinates(std::string_view Text) {
  constexpr size_t kShortText = 16 << 10;
  static thread_local TTupleScratch Scratch;
  TPoints P;
  if (Text.size() <= kShortText && !Scratch.Busy) {
    // At most a few hundred vertices: counted as they are read, not before.
    TPoints& S = Scratch.Points;
    S.Longitudes.clear();
    S.Latitudes.clear();
    S.Altitudes.clear();
    Scratch.Busy = true;
    try {
      ReadTuples(Text, S);
    } catch (...) {
      Scratch.Busy = false;
      throw;
    }
    Scratch.Busy = false;
    P.Longitudes.assign(S.Longitudes.begin(), S.Longitudes.end());
    P.Latitudes.assign(S.Latitudes.begin(), S.Latitudes.end());
    P.Altitudes.assign(S.Altitudes.begin(), S.Altitudes.end());
    return P;
  }
  // Counted first, so that each vertex list is allocated once at (about) its size: a large ring
  // would otherwise cost up to twice its size while the lists grow.
  const char* const End = Text.data() + Text.size();
  size_t Tuples = 0;
  bool AfterSpace = true;
  for (const char* Q = Text.data(); Q < End; ++Q) {
    const bool Space = CoordinateChar(*Q) == kcSpace;
    Tuples += AfterSpace && !Space;
    AfterSpace = Space;
  }
  P.Longitudes.reserve(Tuples);
  P.Latitudes.reserve(Tuples);
  P.Altitudes.reserve(Tuples);
  ReadTuples(Text, P);
  return P;
}

namespace {

void ReadTuples(std::string_view Text, TPoints& P) {
  const char* const End = Text.data() + Text.size();
  const char* Q = Text.data();
  for (;;) {
    while (Q < End && CoordinateChar(*Q) == kcSpace) ++Q;
    if (Q == End) break;
    // One tuple: its parts are separated by commas, and white space next to a comma belongs to
    // the tuple ("8.5, 47.2, 0" is one vertex), as globe viewers read it. Parts after the
    // third are ignored.
    const size_t Vertex = P.Count();
    double Values[3] = {0, 0, 0};
    for (int Part = 0;; ++Part) {
      // The common form read at once; anything else, and every error, through the full reader.
      const char* const Start = Q;
      double X = 0;
      const char* const Plain = ScanPlainDecimal(Q, End, X);
      const double Limit = Part == 0 ? 180 : 90;
      if (Plain && (Part >= 2 || (X >= -Limit && X <= Limit))) {
        Q = Plain;
        if (Part < 3) Values[Part] = X;
      } else {
        while (Q < End && CoordinateChar(*Q) == kcOther) ++Q;
        if (Part < 3) Values[Part] = TupleNumber(std::string_view(Start, size_t(Q - Start)), Part, Vertex);
      }
      const char* After = Q;
      while (After < End && CoordinateChar(*After) == kcSpace) ++After;
      if (After == End || *After != ',') {
        if (Part == 0) TupleNumber(std::string_view(), 1, Vertex);  // no latitude
        break;
      }
      Q = After + 1;
      while (Q < End && CoordinateChar(*Q) == kcSpace) ++Q;
    }
    P.Longitudes.push_back(Values[0]);
    P.Latitudes.push_back(Values[1]);
    P.Altitudes.push_back(Values[2]);
  }
}

}  // namespace

TPoints ParsePlacemarkCoordinates(std::string_view Text, const std::string& Placemark, const std::string& FileName) {
  try {
    return ParseCoordinates(Text);
  } catch (Exception& E) {
    E.SetMessage("Placemark \"" + Placemark + "\" in " + FileName + ", coordinates: " + E.Message());
    throw;
  }
}

std::string FormatCoordinates(const TPoints& Points) {
  std::string Out;
  Out.reserve(Points.Count() * 44);
  for (size_t I = 0; I < Points.Count(); ++I) {
    if (I > 0) Out += "\r\n";
    AppendFixed(Out, Points.Longitudes[I], 14);
    Out += ',';
    AppendFixed(Out, Points.Latitudes[I], 14);
    Out += ',';
    AppendFixed(Out, I < Points.Altitudes.size() ? Points.Altitudes[I] : 0.0, 2);
    Out += ' ';
  }
  return Out;
}

void ReversePoints(TPoints& Points) {
  std::reverse(Points.Longitudes.begin(), Points.Longitudes.end());
  std::reverse(Points.Latitudes.begin(), Points.Latitudes.end());
  std::reverse(Points.Altitudes.begin(), Points.Altitudes.end());
}

double RingSignedArea(const TPoints& Ring) {
  const size_t N = std::min(Ring.Longitudes.size(), Ring.Latitudes.size());
  if (N < 3) return 0;
  // Measured from the first vertex: the products stay small, so a small ring far from the
  // origin keeps its digits.
  const double X0 = Ring.Longitudes[0], Y0 = Ring.Latitudes[0];
  double Sum = 0;
  for (size_t I = 1; I + 1 < N; ++I)
    Sum += (Ring.Longitudes[I] - X0) * (Ring.Latitudes[I + 1] - Y0) -
           (Ring.Longitudes[I + 1] - X0) * (Ring.Latitudes[I] - Y0);
  return Sum / 2;
}

int RingWinding(const TPoints& Ring) {
  const double Area = RingSignedArea(Ring);
  if (Area == 0) return 0;
  // Every product of the sum is rounded: an area within that error of 0 tells no direction.
  double MinLon = 0, MaxLon = 0, MinLat = 0, MaxLat = 0;
  GetPointsExtent(Ring, MaxLat, MinLon, MaxLon, MinLat);
  const double W = MaxLon - MinLon, H = MaxLat - MinLat;
  constexpr double Eps = std::numeric_limits<double>::epsilon();
  const double Products = 4 * double(Ring.Count()) * Eps * (W * W + H * H);
  // And every vertex lies where its decimals round to, up to an ulp of its magnitude away: three
  // vertices on one line in the file (8.5,47.2 8.6,47.3 8.7,47.4) make a ring of some 1e-16
  // square degrees. An area below what that moves (an ulp times the perimeter) tells no
  // direction either: the ring is a line in the file.
  const double Magnitude = std::max({std::abs(MinLon), std::abs(MaxLon), std::abs(MinLat), std::abs(MaxLat)});
  const size_t N = std::min(Ring.Longitudes.size(), Ring.Latitudes.size());
  double Perimeter = 0;  // measured along the axes: at least the length
  for (size_t I = 0; I < N; ++I) {
    const size_t J = I + 1 < N ? I + 1 : 0;
    Perimeter += std::abs(Ring.Longitudes[J] - Ring.Longitudes[I]) + std::abs(Ring.Latitudes[J] - Ring.Latitudes[I]);
  }
  const double Placement = 2 * Eps * Magnitude * Perimeter;
  if (std::abs(Area) <= Products + Placement) return 0;
  return Area > 0 ? 1 : -1;
}

void ReverseRing(TPoints& Ring) {
  const size_t N = Ring.Count();
  if (N < 3) return;
  const size_t End = RingIsClosed(Ring) ? N - 1 : N;
  auto ReverseTail = [End](std::vector<double>& V) {
    if (V.size() >= End) std::reverse(V.begin() + 1, V.begin() + std::ptrdiff_t(End));
  };
  ReverseTail(Ring.Longitudes);
  ReverseTail(Ring.Latitudes);
  ReverseTail(Ring.Altitudes);
}

bool RingIsClosed(const TPoints& Ring) {
  const size_t N = Ring.Count();
  if (N < 2) return true;
  auto Same = [N](const std::vector<double>& V) { return V.size() < N || V[0] == V[N - 1]; };
  return Same(Ring.Longitudes) && Same(Ring.Latitudes) && Same(Ring.Altitudes);
}

bool CloseRing(TPoints& Ring) {
  if (RingIsClosed(Ring)) return false;
  // A list whose altitudes fall short gets 0 for the missing ones, as a tuple without altitude.
  const size_t N = Ring.Count();
  Ring.Latitudes.resize(N, 0.0);
  Ring.Altitudes.resize(N, 0.0);
  Ring.Longitudes.push_back(Ring.Longitudes[0]);
  Ring.Latitudes.push_back(Ring.Latitudes[0]);
  Ring.Altitudes.push_back(Ring.Altitudes[0]);
  return true;
}

void CopyPoints(const TPoints& Source, TPoints& Destination) {
  const size_t N = Source.Longitudes.size();
  Destination.Longitudes = Source.Longitudes;
  Destination.Latitudes.assign(N, 0.0);
  Destination.Altitudes.assign(N, 0.0);
  std::copy_n(Source.Latitudes.begin(), std::min(N, Source.Latitudes.size()),
              Destination.Latitudes.begin());
  std::copy_n(Source.Altitudes.begin(), std::min(N, Source.Altitudes.size()),
              Destination.Altitudes.begin());
}

void GetPointsExtent(const TPoints& Points, double& MaxLat, double& MinLon, double& MaxLon,
                     double& MinLat) {
  for (size_t I = 0; I < Points.Count(); ++I) {
    const double Lon = Points.Longitudes[I], Lat = Points.Latitudes[I];
    if (I == 0) {
      MaxLat = MinLat = Lat;
      MinLon = MaxLon = Lon;
      continue;
    }
    MaxLat = std::max(MaxLat, Lat);
    MinLat = std::min(MinLat, Lat);
    MaxLon = std::max(MaxLon, Lon);
    MinLon = std::min(MinLon, Lon);
  }
}

void SwapIfGreater(double& A, double& B) {
  if (A > B) std::swap(A, B);
}

void GetOrderedBounds(const TPoints& Points, double& MinLat, double& MinLon, double& MaxLon,
                      double& MaxLat) {
  MinLat = MinLon = MaxLon = MaxLat = 0;
  GetPointsExtent(Points, MaxLat, MinLon, MaxLon, MinLat);
  SwapIfGreater(MinLat, MaxLat);
  SwapIfGreater(MinLon, MaxLon);
}

TTagTable ReadTagFile(const std::string& FileName) {
  TQor_XML X(nullptr);
  X.SetFilename(FileName);
  X.SetActive(true);
  TTagTable Rows;
  const IXMLNode Root = X.Document().DocumentElement();
  if (!Root) return Rows;
  auto Cell = [&X](const IXMLNode& Tag, const char* Name) {
    for (IXMLNode C = Tag.FirstChild(); C; C = C.NextSibling()) {
      if (C.NodeType() != ntElement || !AnsiSameText(X.ElementName(C), Name)) continue;
      const std::string Text = C.JoinedText();
      if (Text.empty()) return Variant(Null());
      return Variant(qorTrimBlanks(Text.substr(0, Text.find_first_of("\r\n"))));
    }
    return Variant(Null());
  };
  // Depth first in document order, by sibling links, without recursion.
  std::vector<IXMLNode> Pending;  // the next node of every level begun
  Pending.push_back(Root.FirstChild());
  while (!Pending.empty()) {
    const IXMLNode N = Pending.back();
    if (!N) {
      Pending.pop_back();
      continue;
    }
    Pending.back() = N.NextSibling();
    if (N.NodeType() != ntElement) continue;
    if (AnsiSameText(X.ElementName(N), "Tag"))
      Rows.push_back({Cell(N, "tag"), Cell(N, "description"), Cell(N, "Feature"), Cell(N, "guid")});
    else
      Pending.push_back(N.FirstChild());
  }
  return Rows;
}

namespace {

// The first line of a description, upper-cased and trimmed: what a tag is looked up by.
std::string TagKey(const std::string& Description) {
  return qorTrimBlanks(AnsiUpperCase(Description.substr(0, Description.find_first_of("\r\n"))));
}

TTagLookup PolygonHoleTag() {
  TTagLookup R;
  R.Found = true;
  R.Type = ftPolygonHole;
  R.FeatureName = "PolygonHole";
  return R;
}

TTagLookup TagOfRow(const TTagRow& Row) {
  TTagLookup R;
  R.Found = true;
  R.FeatureName = qorVarToStr(Row.Feature);
  R.Type = FeatureTypeFromName(R.FeatureName);
  std::string G = qorTrimBlanks(qorVarToStr(Row.Guid));
  if (G.empty() || G.front() != '{') G.insert(G.begin(), '{');
  if (G.size() < 2 || G.back() != '}') G += '}';
  R.Guid = std::move(G);
  return R;
}

}  // namespace

TTagLookup LookupTag(const TTagTable& Tags, const std::string& Description) {
  const std::string T = TagKey(Description);
  if (T == "POLYGONHOLE") return PolygonHoleTag();
  for (const TTagRow& Row : Tags)
    if (AnsiUpperCase(qorVarToStr(Row.Tag)) == T) return TagOfRow(Row);
  return TTagLookup();
}

TTagResolver::TTagResolver(const TTagTable& Tags) : FPolygonHole(PolygonHoleTag()) {
  for (const TTagRow& Row : Tags) {
    std::string Key = AnsiUpperCase(qorVarToStr(Row.Tag));
    if (!FRows.count(Key)) FRows.emplace(std::move(Key), TagOfRow(Row));
  }
}

const TTagLookup* TTagResolver::Find(const std::string& Description) const {
  const std::string T = TagKey(Description);
  if (T == "POLYGONHOLE") return &FPolygonHole;
  const auto It = FRows.find(T);
  return It == FRows.end() ? nullptr : &It->second;
}

TTagLookup TTagResolver::Lookup(const std::string& Description) const {
  const TTagLookup* Found = Find(Description);
  return Found ? *Found : TTagLookup();
}

std::string GetPlacemarkDescription(TQor_XML& XML) {
  std::string D = qorVarToStr(XML.GetValue("description"));
  if (!D.empty()) return D;
  IXMLNode Parent = XML.CurrentNode().ParentNode();
  if (!Parent || Parent.NodeType() != ntElement) return D;
  TQor_XMLCursorGuard Guard(XML);
  XML.SelectParent();
  return qorVarToStr(XML.GetValue("description"));
}

std::string GetPlacemarkName(TQor_XML& XML) {
  for (IXMLNode Child = XML.CurrentNode().FirstChild(); Child; Child = Child.NextSibling())
    if (Child.NodeType() == ntElement && AnsiSameText(XML.ElementName(Child), "name")) return Child.JoinedText();
  return std::string();
}

std::vector<IXMLNode> MultiGeometryMembers(const TQor_XML& XML, const IXMLNode& Multi) {
  std::vector<IXMLNode> Members;
  std::vector<IXMLNode> Pending;  // a stack: the next member on top
  auto PushChildren = [&](const IXMLNode& Parent) {
    const size_t Mark = Pending.size();
    for (IXMLNode C = Parent.FirstChild(); C; C = C.NextSibling())
      if (C.NodeType() == ntElement) Pending.push_back(C);
    std::reverse(Pending.begin() + std::ptrdiff_t(Mark), Pending.end());
  };
  PushChildren(Multi);
  while (!Pending.empty()) {
    IXMLNode M = std::move(Pending.back());
    Pending.pop_back();
    if (XML.ElementName(M) == "MultiGeometry")
      PushChildren(M);
    else
      Members.push_back(std::move(M));
  }
  return Members;
}

IXMLNode PlacemarkGeometry(const TQor_XML& XML, const IXMLNode& Placemark, int& Kind, int& Count) {
  Kind = 0;
  Count = 0;
  IXMLNode Multi;
  for (const char* Name : {"Polygon", "LineString", "MultiGeometry"})
    for (IXMLNode C = Placemark.FirstChild(); C; C = C.NextSibling()) {
      if (C.NodeType() != ntElement || XML.ElementName(C) != Name) continue;
      if (Name[0] == 'M') {
        Multi = C;
        break;
      }
      Kind = Name[0] == 'P' ? 1 : 2;
      Count = 1;
      return C;
    }
  if (!Multi) return IXMLNode();
  IXMLNode First;
  for (const IXMLNode& M : MultiGeometryMembers(XML, Multi)) {
    const std::string Name = XML.ElementName(M);
    if (Name != "Polygon" && Name != "LineString") continue;
    if (++Count == 1) {
      First = M;
      Kind = Name == "Polygon" ? 1 : 2;
    }
  }
  return First;
}

const std::vector<std::string>& KmlNamespaces() {
  static const std::vector<std::string> Names = {
      "http://www.opengis.net/kml/2.2", "http://earth.google.com/kml/2.2", "http://earth.google.com/kml/2.1",
      "http://earth.google.com/kml/2.0"};
  return Names;
}

void PrepareKmlDocument(TQor_XML& XML) {
  XML.SetLocalNamespaces(KmlNamespaces());
  XML.OnCheckDocument = [](TQor_XML& Doc) {
    const IXMLNode Root = Doc.Document().DocumentElement();
    const std::string Name = Doc.ElementName(Root);
    // A prefix that is still there is bound to another namespace (or to none).
    if (Name.find(':') == std::string::npos)
      for (const char* Kml : {"kml", "Document", "Folder", "Placemark"})
        if (AnsiSameText(Name, Kml)) return;
    throw EXMLDocError(Doc.GetFilename() + " is not a KML file: its root element is <" + Root.NodeName() +
                       ">, where KML has <kml> (or <Document>) in the KML namespace");
  };
}

std::vector<std::string> DescriptionLines(const std::string& Description) { return SplitLines(Description); }

std::vector<std::string> GetPropertyLines(TQor_XML& XML) {
  return SplitLines(qorVarToStr(XML.GetValue("description")));
}

Variant GetProperty(TQor_XML& XML, const std::string& Name, const Variant& Default) {
  return GetProperty(GetPropertyLines(XML), Name, Default);
}

Variant GetProperty(const std::vector<std::string>& Lines, const std::string& Name, const Variant& Default) {
  std::string Value;
  bool Have = false;
  int Line = FindPropertyLine(Lines, Name);
  if (Line >= 0) {
    Value = Lines[Line].substr(Lines[Line].find('=') + 1);
    Have = true;
  } else if (Name == "Tag" && !Lines.empty() && Lines[0].find('=') == std::string::npos) {
    Value = Lines[0];
    Have = true;
  }
  if (!Have || Value.empty()) return Default;
  return Variant(Value);
}

void SetProperty(TQor_XML& XML, const std::string& Name, const Variant& Value) {
  std::vector<std::string> Lines = SplitLines(qorVarToStr(XML.GetValue("description")));
  std::string NewLine = Name + "=" + qorTrimBlanks(qorVarToStr(Value));
  int Line = FindPropertyLine(Lines, Name);
  if (Line >= 0)
    Lines[Line] = std::move(NewLine);
  else
    Lines.push_back(std::move(NewLine));
  std::string Text;
  for (const std::string& L : Lines) Text += L + "\r\n";
  XML.SetValue("description", Variant(Text));
}

int GuidToClassNumber(const std::string& Guid) {
  std::string T;
  for (char C : Guid)
    if (C != '{' && C != '}') T += C;
  return qorStrToIntDef(T, 0);
}
