#pragma once
// The main window's settings file "Brelvox.INI": the five folders of the Build page, its three
// build options, the window-position option and the project list. Read once while the window
// is created, written once while it closes.

#include <vector>

#include "platform/rtl/System.h"

class TCustomIniFile;

// The bare name; the file lives in the per-user configuration folder.
extern const char* const kSettingsFileName;

struct TMainFormSettings {
  String FSXFolder;
  String TerrainSDKFolder;
  String BGLCompSDKFolder;
  String FWToolsFolder;
  String OutputFolder;
  bool AutoReverse = true;
  bool RunSDKTools = true;
  bool CopyToFSX = true;
  bool RememberWindowPositionAndSize = true;
  // The project list as stored, in row order (whether the files still exist is the reader's
  // matter).
  std::vector<String> KmlFiles;
};

// The defaults of a missing file: the simulator's and tools' usual folders, every option on,
// no project file.
TMainFormSettings DefaultMainFormSettings();

// The key of a project row: "KMLFILE_" and the 1-based row number, zero-padded to at least
// three digits ("KMLFILE_007", "KMLFILE_1000").
String KmlFileKey(int Row);

// Reads the settings: missing keys give the defaults; the project list is read from row 1 up
// to the first empty key, at most 999 rows. Never fails.
TMainFormSettings ReadMainFormSettings(TCustomIniFile& Ini);

// Writes the settings into Ini: the section "KMLFiles" rewritten from the rows, then the
// folders and options of "Options" in their fixed order. Written to disk by the caller, once.
void WriteMainFormSettings(TCustomIniFile& Ini, const TMainFormSettings& Settings);

// The whole round: reads / writes the settings file (one write, whole, through a temporary
// file; "Unable to write to <file>" when it cannot be written, the old file left as it was).
TMainFormSettings LoadSettingsFile(const String& FileName = kSettingsFileName);
void SaveSettingsFile(const TMainFormSettings& Settings, const String& FileName = kSettingsFileName);
