#pragma once
// The main window's settings file "Brelvox.INI": the five folders of the Build page, its three
// build options, the window-position option and the project list. Read once while the window
// is created; written whole whenever one of them changes and again while the window closes,
// so that a program that ends abruptly loses nothing that was set. The window-position store
// keeps its sections in the same file; each writer keeps the other's sections.

#include <vector>

#include "platform/rtl/System.h"

class TCustomIniFile;

// The bare name; the file lives in the per-user configuration folder.
extern const char* const kSettingsFileName;
// The file the window-position store kept apart before it moved into the settings file (named
// after the program): read once at start, merged and removed.
extern const char* const kLegacyStoreFileName;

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
  // What the reading had to change, one sentence each: a value that held a line break or a NUL
  // byte (which no INI line can hold) is cut there, the rest dropped. Empty for a sound file.
  std::vector<String> Problems;
};

// Whether an INI line can hold the value: no line break, no NUL byte. A folder or a project
// file whose name cannot be stored is refused where it comes in.
bool IsStorableSettingsValue(const String& Value);

// The defaults of a missing file: the simulator's and tools' usual folders, every option on,
// no project file.
TMainFormSettings DefaultMainFormSettings();

// The key of a project row: "KMLFILE_" and the 1-based row number, zero-padded to at least
// three digits ("KMLFILE_007", "KMLFILE_1000").
String KmlFileKey(int Row);

// Reads the settings: missing keys give the defaults; the project list is read from row 1 up
// to the first empty key, at most 999 rows. Never fails: a value holding a line break or a NUL
// byte is cut there and noted in Problems (a project row left empty by the cut is dropped).
// Bytes that are not UTF-8 are kept as they are.
TMainFormSettings ReadMainFormSettings(TCustomIniFile& Ini);

// Writes the settings into Ini: the section "KMLFiles" rewritten from the rows, then the
// folders and options of "Options" in their fixed order. Written to disk by the caller, once.
void WriteMainFormSettings(TCustomIniFile& Ini, const TMainFormSettings& Settings);

// The whole round: reads / writes the settings file (one write, whole, through a temporary
// file; "Unable to write to <file>" when it cannot be written, the old file left as it was).
TMainFormSettings LoadSettingsFile(const String& FileName = kSettingsFileName);
void SaveSettingsFile(const TMainFormSettings& Settings, const String& FileName = kSettingsFileName);

// Moves the sections of the window-position store's old file into the settings file: keys the
// settings file holds already stay as they are, the others are added; the old file is removed
// once the settings file holds all of it. Nothing happens when the old file is missing, cannot
// be read, or is the settings file itself (a file system that ignores letter case). True when
// the old file was merged and removed.
bool MergeLegacyStoreFile(const String& FileName = kSettingsFileName, const String& LegacyName = kLegacyStoreFileName);
