#pragma once
// The types shared by every stage of the scenery build: the collected feature record, the
// per-KML-file context, the build context of one run, and the host interface through which
// the build reads its inputs and reports to the window that starts it.
#include <map>
#include <memory>
#include <string>
#include <vector>
#include "scenery/uKMLFeatures.h"
#include "platform/rtl/Files.h"
#include "platform/xml/XMLIntf.h"

class Exception;
class TQor_XML;
class TRandomGenerator;

struct TFeature_FreewayTraffic {
  int NumberOfLanes = 0;
  std::string TrafficDirection;
};

struct TFeature_SceneryObject_ExclusionRectangle {
  bool excludeAllObjects = false;
  bool excludeBeaconObjects = false;
  bool excludeEffectObjects = false;
  bool excludeExtrusionBridgeObjects = false;
  bool excludeGenericBuildingObjects = false;
  bool excludeLibraryObjects = false;
  bool excludeTaxiwaySignObjects = false;
  bool excludeTriggerObjects = false;
  bool excludeWindsockObjects = false;
};

struct TFeature_SceneryObject_LibraryObject {
  bool altitudeIsAgl = false;
  double pitch = 0, bank = 0, heading = 0;
  std::string imageComplexity;
  double scale = 0;
  std::string headingtype;
  int headingVariance = 0, pitchVariance = 0, bankVariance = 0, altitudeVariance = 0;
  double scaleVariance = 0;
};

struct TFeature_ExtrusionBridge {
  double probability = 0;
  bool suppressPlatform = false;
  std::string imageComplexity;
  double roadWidth = 0;
  std::string extrusionProfile, materialSet;
};

enum : std::uint8_t { skPolygon = 1, skPolyline = 2 };

// One collected, tagged placemark.
struct TFeature {
  IXMLNode Node;               // the placemark's PARENT element (finds hole owners)
  std::uint8_t ShapeKind = 0;  // skPolygon or skPolyline
  TFeatureType FeatureType = ftNone;
  TPoints Points;              // outer ring or line, KML order (a polygon record's ring: closed and
                               // with "Automatically reverse" wound clockwise)
  std::string Guid;            // the tag's guid, braced
  std::string Uuid;            // generated per file: {00000000-0000-0000-0000-000000000001}...
  TIslands Islands;            // holes, in attach order (of a polygon record: closed and with
                               // "Automatically reverse" wound counter-clockwise)
  size_t RingHoles = 0;        // the first RingHoles islands are the polygon's own inner rings
  int SlopeX = 0, SlopeY = 0;  // Waterpoly
  TFeature_FreewayTraffic FreewayTraffic;
  TFeature_SceneryObject_ExclusionRectangle ExclusionRectangle;
  TFeature_SceneryObject_LibraryObject LibraryObject;
  TFeature_ExtrusionBridge ExtrusionBridge;
  std::string Name;            // the placemark's "name" text, for messages
  bool LeftOut = false;        // while collecting: a polygon left out, kept as its holes' owner
};

// One KML file while it is built.
struct TKmlFileContext {
  TKmlFileContext();
  ~TKmlFileContext();
  TKmlFileContext(const TKmlFileContext&) = delete;
  TKmlFileContext& operator=(const TKmlFileContext&) = delete;

  std::unique_ptr<TQor_XML> Document;
  std::vector<TFeature> Features;  // document order
  int UuidCounter = 0;
  std::string BaseName;            // the name part of every output file

  int CountFeaturesOfType(TFeatureType Type) const;
};

// What the build reads from and reports to the window that starts it (the main window later;
// tests and the sample runner now). Every call happens on the calling thread, during Build.
class IBuildHost {
public:
  virtual ~IBuildHost() = default;

  // ---- inputs
  // Asks whether to save the KML file open in the window (when modified), saving on Yes.
  virtual void AskSaveKml() {}
  // The project's KML file names, in project order.
  virtual std::vector<std::string> ProjectFiles() = 0;
  // Folder texts without a trailing separator; possibly empty.
  virtual std::string OutputFolder() = 0;
  virtual std::string TerrainSDKFolder() = 0;
  virtual std::string BGLCompSDKFolder() = 0;
  virtual std::string FWToolsFolder() = 0;
  virtual std::string FSXFolder() = 0;
  // The three options.
  virtual bool RunSDKTools() = 0;
  virtual bool CopyToFSX() = 0;
  virtual bool AutoReverse() = 0;
  // The tag rows in record order.
  virtual const TTagTable& Tags() = 0;
  // The metadata template of a shapefile prefix ("HPX", "PKX", ... "HGX"): its lines, each
  // followed by CR LF. The default gives the built-in templates.
  virtual std::string MetadataTemplate(const std::string& Prefix);
  // The generator the random variation draws from. The default: the process-wide one.
  virtual TRandomGenerator& RandomGenerator();

  // ---- outputs
  virtual void ClearLog() = 0;
  // Appends one line to the log and shows it at once.
  virtual void AddLogLine(const std::string& Line) = 0;
  // 0..100, fractional; shown at once.
  virtual void SetProgress(double Percent) = 0;
  virtual void SetBusyCursor(bool Busy) = 0;
  virtual void SetWindowEnabled(bool Enabled) = 0;
  // The closing summary ("Build completed" ...), already written to the log. A host with a
  // window shows it in an information box (qorMBInformation of qor/gui); by default nothing
  // more is shown, as the build needs no window system.
  virtual void ShowSummary(const std::string& Text);
  // The closing summary with the number of errors the build counted: a host with a window
  // announces a build with errors with the warning icon, one without with the information
  // icon. The default passes the text to ShowSummary.
  virtual void ShowBuildResult(const std::string& Text, int ErrorCount);
  // Runs the batch file (one argument) in WorkingDir and waits; false when it cannot start.
  // The default waits through the program launch without dispatching window messages; a host
  // with a window passes its message pump (qorApplicationPump of qor/gui) instead.
  virtual bool RunBatchFile(const std::string& BatchFile, const std::string& WorkingDir);
};

// A host without a window: project, folders, options and tags are plain values the caller
// sets; the log, the progress, the cursor and the window are not shown. Programs and checks
// that run the build without a main window start from it and override what they show.
class TPlainBuildHost : public IBuildHost {
public:
  std::vector<std::string> Files;
  std::string Output, TerrainSDK, BGLCompSDK, FWTools, FSX;
  bool RunTools = false, Copy = false, Reverse = true;
  TTagTable TagRows;

  std::vector<std::string> ProjectFiles() override { return Files; }
  std::string OutputFolder() override { return Output; }
  std::string TerrainSDKFolder() override { return TerrainSDK; }
  std::string BGLCompSDKFolder() override { return BGLCompSDK; }
  std::string FWToolsFolder() override { return FWTools; }
  std::string FSXFolder() override { return FSX; }
  bool RunSDKTools() override { return RunTools; }
  bool CopyToFSX() override { return Copy; }
  bool AutoReverse() override { return Reverse; }
  const TTagTable& Tags() override { return TagRows; }
  void ClearLog() override {}
  void AddLogLine(const std::string&) override {}
  void SetProgress(double) override {}
  void SetBusyCursor(bool) override {}
  void SetWindowEnabled(bool) override {}
};

// The state of one build run.
struct TBuildContext {
  explicit TBuildContext(IBuildHost& AHost) : Host(AHost) {}

  IBuildHost& Host;
  std::string OutputPrefix;  // output folder + native separator; empty: the current folder
  std::string TerrainSdkFolder, BglCompSdkFolder, FwToolsFolder, FsxFolder;
  bool RunSdkTools = false, CopyToFsx = false, ReverseHoles = false;
  std::string BatchText;
  int ErrorCount = 0;
  int StepsDone = 0, StepsTotal = 0;
  // The base names given out so far, each with the KML file that has it.
  std::map<std::string, std::string> BaseNames;
  // Every output is written whole under a temporary name, flushed and renamed; the output
  // folders are flushed once when all outputs are written (never the whole disk, which would
  // wait for what other programs left unwritten there).
  TDeferredSync Outputs;

  void WriteLog(const std::string& Line);
  // Appends Line to BatchText, CR LF between lines, none after the last.
  void AddBatchLine(const std::string& Line);
  void StepProgress();
  std::string MetadataTemplate(const std::string& Prefix) { return Host.MetadataTemplate(Prefix); }
  // Flushes the folders of every output written so far (the outputs themselves are flushed as
  // they are written); a failure is logged and counted as an error.
  void SyncOutputs();
};

// A text as a message shows it: at most 80 characters, a longer one cut with "…".
std::string MessageExcerpt(const std::string& Text);
// "Placemark \"Name\"" for messages (the name as MessageExcerpt shows it).
std::string PlacemarkLabel(const std::string& Name);
// Puts the placemark and the property a failure concerns before its message, the quoted value
// in the message cut as MessageExcerpt cuts it: Placemark "Tree_Row", headingVariance: '2.5' is
// not a valid integer value.
void AddPlacemarkContext(Exception& E, const std::string& Name, const std::string& Property);
