#pragma once
// The meaning of a KML placemark as scenery, shared by the build and the main window: vertex
// lists and their KML coordinate text, the feature types, the tag table and its lookup, the
// description of a placemark with its property lines, class numbers and bounding boxes.
#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>
#include "platform/rtl/Variants.h"
#include "platform/xml/XMLIntf.h"

class TQor_XML;

// Vertices as three parallel arrays of equal length, in KML order.
struct TPoints {
  std::vector<double> Longitudes;  // degrees
  std::vector<double> Latitudes;   // degrees
  std::vector<double> Altitudes;   // as the KML text gives them
  size_t Count() const { return Longitudes.size(); }
  bool operator==(const TPoints&) const = default;
};

// The holes of a polygon, in the order they were attached.
using TIslands = std::vector<TPoints>;

// Feature types; the names are matched exactly (case-sensitive).
using TFeatureType = std::uint8_t;
enum : TFeatureType {
  ftNone = 0,
  ftPolygonHole = 1,
  ftAirportBounds = 2,
  ftExclusion = 3,
  ftLandClassPoly = 4,  // also the obsolete name "Park"
  ftRailroad = 5,
  ftRoad = 6,
  ftShoreline = 7,
  ftStream = 8,
  ftFreewayTraffic = 9,
  ftUtility = 10,
  ftWaterpoly = 11,
  ftWaterpolyGPS = 12,
  ftExclusionRectangle = 13,
  ftSceneryObject_LibraryObject = 14,
  ftExtrusionBridge = 15,
  ftLandClass = 16,
  ftWaterClass = 17,
};
constexpr TFeatureType ftLast = ftWaterClass;

// The name of a feature type ("LandClassPoly" for 4); empty for 0 and unknown codes.
std::string FeatureTypeName(TFeatureType Type);
// 0 for any name that is none of the table's (case-sensitive; "Park" gives 4).
TFeatureType FeatureTypeFromName(const std::string& Name);

// What the program and the build say of a KML file of 0 bytes: it opens as an empty document.
std::string EmptyKmlFileText(const std::string& FileName);

// One row of the tags file: tag, description, feature type name and object guid, as cells.
struct TTagRow {
  Variant Tag;
  Variant Description;
  Variant Feature;
  Variant Guid;
};
// The tag rows in record order.
using TTagTable = std::vector<TTagRow>;

struct TTagLookup {
  bool Found = false;
  TFeatureType Type = ftNone;
  std::string FeatureName;
  std::string Guid;  // braced: "{...}"
};

// KML coordinate text -> vertices. Tuples are separated by any XML white space, except that
// white space next to a comma continues the tuple ("8.5, 47.2, 0"); an empty text gives no
// vertex. A tuple is "lon,lat[,alt]" (further parts ignored), each part a number as
// qorTryReadFloat reads it. A missing altitude is 0; a missing or unreadable part, a value that
// is not a finite number, a longitude outside -180..180 or a latitude outside -90..90 raises
// EConvertError naming the vertex ("vertex 3: the latitude 91 lies outside -90 to 90"); a value
// within 1e-9 degrees beyond an edge (180.00000000000006, a rounding error of the writer) is read
// as the edge itself. Numbers use "." whatever the locale.
TPoints ParseCoordinates(std::string_view Text);
// ParseCoordinates, a failure naming the placemark and the file first:
// Placemark "Pond" in area.kml, coordinates: vertex 2: the longitude 'NaN' is not a finite number
TPoints ParsePlacemarkCoordinates(std::string_view Text, const std::string& Placemark, const std::string& FileName);
// One line "%.14f,%.14f,%.2f " per vertex, lines joined with CR LF.
std::string FormatCoordinates(const TPoints& Points);
void ReversePoints(TPoints& Points);
// The signed area of the ring through the vertices in square degrees (the shoelace formula with
// x = longitude, y = latitude, the last vertex joined to the first): positive when the ring runs
// counter-clockwise, negative clockwise, 0 for a ring without area (fewer than three distinct
// vertices, or all on one line).
double RingSignedArea(const TPoints& Ring);
// The winding of a ring by its signed area: 1 counter-clockwise, -1 clockwise, 0 for a ring
// without area, also one whose area is below what rounding leaves of vertices on one line (the
// rounding of the sum, and that of the vertices' decimals: a ring whose mean width is below an
// ulp of its coordinates).
int RingWinding(const TPoints& Ring);
// Reverses the direction of a ring and keeps its first vertex first: v0, vn-1, ..., v1; a closed
// ring (its last vertex repeats the first) stays closed: v0, vn-2, ..., v1, v0.
void ReverseRing(TPoints& Ring);
// Whether the ring's last vertex repeats its first (longitude, latitude and altitude); a ring of
// fewer than two vertices counts as closed.
bool RingIsClosed(const TPoints& Ring);
// Closes an open ring by repeating its first vertex at the end; false when it was closed.
bool CloseRing(TPoints& Ring);
void CopyPoints(const TPoints& Source, TPoints& Destination);
// The extremes of the vertices; with no vertices the outputs are left untouched.
void GetPointsExtent(const TPoints& Points, double& MaxLat, double& MinLon, double& MaxLon,
                     double& MinLat);
void SwapIfGreater(double& A, double& B);
// As GetPointsExtent, starting from zeros, each pair in ascending order.
void GetOrderedBounds(const TPoints& Points, double& MinLat, double& MinLon, double& MaxLon,
                      double& MaxLat);

// The members of a MultiGeometry element in document order, of any kind, those of nested
// MultiGeometry elements in their place (walked without recursion).
std::vector<IXMLNode> MultiGeometryMembers(const TQor_XML& XML, const IXMLNode& Multi);
// The geometry of a placemark that its vertex lists show: its "Polygon" child, else its
// "LineString" child, else the first polygon or line of its "MultiGeometry". Kind: 1 polygon,
// 2 line, 0 none (nil result); Count: the number of polygons and lines it has in all.
IXMLNode PlacemarkGeometry(const TQor_XML& XML, const IXMLNode& Placemark, int& Kind, int& Count);

// The namespaces of KML (2.2, and the older Google ones), whose elements are matched by their
// local name whatever prefix a file gives them.
const std::vector<std::string>& KmlNamespaces();
// Makes XML read its files as KML: elements of the KML namespaces are matched by their local
// name (and new ones take the file's prefix), and a file whose root element is not a KML
// element ("kml", "Document", "Folder" or "Placemark", any letter case) is refused when it
// loads: "FILE is not a KML file: its root element is <svg>, ...".
void PrepareKmlDocument(TQor_XML& XML);

// The tag rows of a tags file as the main window's tags view shows them: every element named
// "Tag" (any letter case) below the root element, in document order (one inside another is
// part of its row, not a row of its own); its cells are the texts of its children "tag",
// "description", "Feature" and "guid" (names in any letter case), each its first line without
// the blanks around it, Null when the child is missing or empty. Load errors raise.
TTagTable ReadTagFile(const std::string& FileName);

// The first line of Description, upper-cased and trimmed, looked up in Tags (case-insensitive);
// "POLYGONHOLE" resolves without the table.
TTagLookup LookupTag(const TTagTable& Tags, const std::string& Description);

// A tag table prepared for many lookups: Lookup answers as LookupTag over the table does, at
// the cost of one search in a hash table. The table is read when the object is made.
class TTagResolver {
public:
  explicit TTagResolver(const TTagTable& Tags);
  TTagLookup Lookup(const std::string& Description) const;
  // The same without a copy: nil when the tag is not found. Valid as long as the resolver.
  const TTagLookup* Find(const std::string& Description) const;

private:
  std::unordered_map<std::string, TTagLookup> FRows;  // by upper-cased tag; the first row of each
  TTagLookup FPolygonHole;
};

// The cursor's element's own "description" text, else its parent element's. The cursor stays.
std::string GetPlacemarkDescription(TQor_XML& XML);
// The text of the cursor's element's "name" child (name matched ignoring case), for messages
// and logs: its text and CDATA children joined ("Road<br/>x" gives "Roadx"), comments and
// anything else passed over; empty without one. Never fails on the shape of the name.
std::string GetPlacemarkName(TQor_XML& XML);
// A property line of the current element's own description (name ignoring case); Default when
// absent or empty; otherwise the value as a string variant.
Variant GetProperty(TQor_XML& XML, const std::string& Name, const Variant& Default);
// The current element's own description split into its lines, to read several properties
// with the overload below without reading and splitting the description for each.
std::vector<std::string> GetPropertyLines(TQor_XML& XML);
// A description's lines as GetPropertyLines splits them (at CR, LF or CR LF).
std::vector<std::string> DescriptionLines(const std::string& Description);
Variant GetProperty(const std::vector<std::string>& Lines, const std::string& Name, const Variant& Default);
// Replaces or appends the property line "Name=Value" and writes the description back.
void SetProperty(TQor_XML& XML, const std::string& Name, const Variant& Value);

// "{12}" -> 12; anything not numeric gives 0.
int GuidToClassNumber(const std::string& Guid);
