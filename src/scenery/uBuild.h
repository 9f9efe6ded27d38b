#pragma once
// The "Build" action: every KML file of the project to SDK sources, the batch file
// "Run_SDK_Tools.bat" that runs the SDK tools over them, the build log and, on request, the
// batch run. Headless: everything goes through an IBuildHost.
#include <string>
#include "scenery/uBuildTypes.h"

// The whole build. Failures of one KML file are logged and counted; failures of the batch
// step (writing or starting the batch file) end the build and propagate after the clean-ups
// (cursor restored, window enabled). Returns the error count.
int RunBuild(IBuildHost& Host);

// One KML file: its output name claimed (a name an earlier file of the build has, or no name,
// fails the file before anything is written), collection, old outputs removed, shapefiles,
// scenery file, class rasters.
void ProcessKmlFile(TBuildContext& Ctx, const std::string& FileName);
// Writes the batch file (after its closing "pause"), flushes the output folders to disk (a
// failure is logged and counted) and runs the batch file when RunSdkTools is set.
void RunSdkToolsBatch(TBuildContext& Ctx);

// The program's version, "1.10 (Beta)": the main window's caption and about box show it, the
// build log starts with "Brelvox " and it, and both programs' --version print it.
extern const char* const kBrelvoxVersion;
// The line the build log starts with: "Brelvox 1.10 (Beta)".
std::string BuildVersionLine();
extern const char* const kBatchFileName;
