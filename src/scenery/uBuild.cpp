#include "scenery/uBuild.h"

#include "scenery/uBuildClassRasters.h"
#include "scenery/uBuildCollect.h"
#include "scenery/uBuildScenery.h"
#include "scenery/uBuildShapefiles.h"
#include "platform/rtl/Exceptions.h"
#include "platform/rtl/Files.h"
#include "platform/rtl/Processes.h"
#include "platform/rtl/SysUtils.h"
#include "qor/uQor_Misc.h"
#include "qor/uQor_String.h"
#include "qor/uQor_XML.h"

const char* const kBrelvoxVersion = "1.10 (Beta)";

std::string BuildVersionLine() { return std::string("Brelvox ") + kBrelvoxVersion; }
const char* const kBatchFileName = "Run_SDK_Tools.bat";

namespace {

// Restores the host's state however a step ends.
class TBusyCursor {
public:
  explicit TBusyCursor(IBuildHost& Host) : FHost(Host) { FHost.SetBusyCursor(true); }
  ~TBusyCursor() { Release(); }
  void Release() {
    if (FBusy) {
      FBusy = false;
      FHost.SetBusyCursor(false);
    }
  }
  TBusyCursor(const TBusyCursor&) = delete;
  TBusyCursor& operator=(const TBusyCursor&) = delete;

private:
  IBuildHost& FHost;
  bool FBusy = true;
};

class TDisabledWindow {
public:
  explicit TDisabledWindow(IBuildHost& Host) : FHost(Host) { FHost.SetWindowEnabled(false); }
  ~TDisabledWindow() { FHost.SetWindowEnabled(true); }
  TDisabledWindow(const TDisabledWindow&) = delete;
  TDisabledWindow& operator=(const TDisabledWindow&) = delete;

private:
  IBuildHost& FHost;
};

}  // namespace

namespace {

// Claims the base name of FileName's outputs for this build. Two files of one build with the
// same base name (x.kml and X.KML, or roads.kml in two folders) would write the same outputs:
// the later one fails, before anything is written, and the earlier one's outputs stay.
std::string ClaimBaseName(TBuildContext& Ctx, const std::string& FileName) {
  std::string Base = MakeBaseName(FileName);
  // ".kml" would name its outputs "RDX.shp", "_Scenery.XML", and call the vector compiler on
  // an empty name.
  if (Base.empty()) throw Exception(FileName + " gives no name to its outputs; rename the file");
  auto [It, Added] = Ctx.BaseNames.emplace(Base, FileName);
  if (Added) return Base;
  const std::string& Earlier = It->second;
  if (ExpandFileName(Earlier) == ExpandFileName(FileName))
    throw Exception(FileName + " is listed twice in the project; its outputs are written once, by the first");
  throw Exception(FileName + " and " + Earlier + ", built before it, have the same output name \"" + Base +
                  "\"; rename one of the two files");
}

}  // namespace

void ProcessKmlFile(TBuildContext& Ctx, const std::string& FileName) {
  Ctx.WriteLog("Processing " + FileName);
  const std::string Base = ClaimBaseName(Ctx, FileName);
  TKmlFileContext File;  // frees the document however the file ends
  OpenKmlFile(File, FileName);
  CollectKmlFeatures(Ctx, File);
  // The writers need the features only: the document goes now, before the outputs take their
  // memory.
  for (TFeature& F : File.Features) F.Node = IXMLNode();
  File.Document.reset();
  File.BaseName = Base;
  DeleteOldOutputs(Ctx, File.BaseName);
  WriteShapefiles(Ctx, File);
  WriteSceneryFile(Ctx, File);
  WriteClassRasters(Ctx, File);
}

void RunSdkToolsBatch(TBuildContext& Ctx) {
  Ctx.AddBatchLine("pause");
  const std::string BatchFile = Ctx.OutputPrefix + kBatchFileName;
  WriteFileText(BatchFile, Ctx.BatchText, &Ctx.Outputs);  // whole or not at all
  // Every output is complete and on disk: one flush of each output folder makes their names
  // durable before the batch reads them and the summary says the build is done.
  Ctx.SyncOutputs();
  if (Ctx.RunSdkTools) {
    Ctx.WriteLog(std::string("Running ") + kBatchFileName);
    try {
      TDisabledWindow Disabled(Ctx.Host);
      // The batch file is one argument; its folder becomes the child's working folder, so the
      // names it holds (relative to the output folder) resolve there. Our own current folder
      // stays as it is.
      const std::string FullName = ExpandFileName(BatchFile);
      if (!Ctx.Host.RunBatchFile(FullName, ExtractFileDir(FullName))) {
        std::string Message = "Error running program: " + qorCommandLineText({FullName});
        if (IsBatchFile(FullName) && FindProgram("wine").empty())
          Message += "\r\n\r\nBatch files run through wine, which is not installed.";
        throw Exception(Message);
      }
    } catch (...) {
      Ctx.StepProgress();  // the bar completes also when the run failed
      throw;
    }
  }
  Ctx.StepProgress();
}

int RunBuild(IBuildHost& Host) {
  Host.AskSaveKml();
  TBusyCursor Busy(Host);

  TBuildContext Ctx(Host);
  const std::string Out = Host.OutputFolder();
  Ctx.OutputPrefix = Out.empty() ? std::string() : Out + PathDelim;
  Ctx.TerrainSdkFolder = Host.TerrainSDKFolder();
  Ctx.BglCompSdkFolder = Host.BGLCompSDKFolder();
  Ctx.FwToolsFolder = Host.FWToolsFolder();
  Ctx.FsxFolder = Host.FSXFolder();
  // Noted before anything is written, so that a write-back failure of any output is reported.
  Ctx.Outputs.AddFolder(Out.empty() ? std::string(".") : Out);
  Ctx.RunSdkTools = Host.RunSDKTools();
  Ctx.CopyToFsx = Host.CopyToFSX();
  Ctx.ReverseHoles = Host.AutoReverse();

  Ctx.BatchText = "@echo off";
  Ctx.ErrorCount = 0;
  Host.ClearLog();
  Ctx.WriteLog(BuildVersionLine());
  Ctx.WriteLog("Build started");

  const std::vector<std::string> Files = Host.ProjectFiles();
  Ctx.StepsDone = 0;
  Host.SetProgress(0);
  Ctx.StepsTotal = int(Files.size()) + 1;

  for (const std::string& FileName : Files) {
    try {
      ProcessKmlFile(Ctx, FileName);
    } catch (const Exception& E) {
      Ctx.WriteLog("  *** Error: " + E.Message());
      ++Ctx.ErrorCount;
    }
    Ctx.StepProgress();
  }

  try {
    RunSdkToolsBatch(Ctx);
  } catch (const Exception& E) {
    // The log ends saying how the build ended, also when the batch file could not be written
    // or run; the error itself goes on to the caller, which shows it.
    std::string Reason;
    const std::string& Message = E.Message();
    for (size_t Start = 0; Start <= Message.size();) {
      size_t End = Message.find('\n', Start);
      if (End == std::string::npos) End = Message.size();
      const std::string Part = Trim(Message.substr(Start, End - Start));
      if (!Part.empty()) Reason += (Reason.empty() ? "" : " ") + Part;
      Start = End + 1;
    }
    Ctx.WriteLog("  *** Error: " + Reason);
    ++Ctx.ErrorCount;
    Ctx.WriteLog("Build failed with " + std::to_string(Ctx.ErrorCount) + " error(s)");
    throw;
  }

  const std::string Summary =
      Ctx.ErrorCount == 0
          ? std::string("Build completed")
          : "Build completed with " + std::to_string(Ctx.ErrorCount) + " error(s)";
  Ctx.WriteLog(Summary);
  Busy.Release();
  Host.ShowBuildResult(Summary, Ctx.ErrorCount);
  return Ctx.ErrorCount;
}
