#include "app/uMainFormSettings.h"

#include <cstdio>
#include <filesystem>
#include <system_error>

#include "platform/rtl/Exceptions.h"
#include "platform/rtl/Files.h"
#include "platform/rtl/IniFiles.h"

const char* const kSettingsFileName = "Brelvox.INI";
const char* const kLegacyStoreFileName = "brelvox.INI";

namespace {
constexpr const char* kOptionsSection = "Options";
constexpr const char* kKmlFilesSection = "KMLFiles";
// Rows read back at start; a longer list keeps its extra keys only until the next close.
constexpr int kMaxKmlFileRows = 999;

// The cut-off rest of a value as the user reads it: line breaks and NUL bytes spelled out.
String SettingsRestText(const String& Rest) {
  String Text;
  for (char C : Rest) {
    switch (C) {
      case '\r': Text += "\\r"; break;
      case '\n': Text += "\\n"; break;
      case '\0': Text += "\\0"; break;
      default: Text += C;
    }
  }
  return Text;
}

// A value as an INI line can hold it: cut at the first line break or NUL byte, the cut noted.
String StorableSettingsValue(const String& Section, const String& Key, const String& Value,
                             std::vector<String>& Problems) {
  const size_t Cut = Value.find_first_of(String("\r\n\0", 3));
  if (Cut == String::npos) return Value;
  Problems.push_back("The value of \"" + Key + "\" in section \"" + Section + "\" holds " +
                     (Value[Cut] == '\0' ? "a NUL byte" : "a line break") + ": it was cut there, and the rest \"" +
                     SettingsRestText(Value.substr(Cut)) + "\" was dropped.");
  return Value.substr(0, Cut);
}

}  // namespace

bool IsStorableSettingsValue(const String& Value) {
  return Value.find_first_of(String("\r\n\0", 3)) == String::npos;
}

TMainFormSettings DefaultMainFormSettings() {
  TMainFormSettings S;
  S.FSXFolder = "C:\\Program Files\\Microsoft Games\\Microsoft Flight Simulator X";
  S.TerrainSDKFolder =
      "C:\\Program Files\\Microsoft Games\\Microsoft Flight Simulator X SDK\\SDK\\Environment Kit\\Terrain SDK";
  S.BGLCompSDKFolder =
      "C:\\Program Files\\Microsoft Games\\Microsoft Flight Simulator X SDK\\SDK\\Environment Kit\\BGL Compiler SDK";
  S.FWToolsFolder = "C:\\Program Files\\FWTools";
  return S;
}

String KmlFileKey(int Row) {
  char Buffer[32];
  std::snprintf(Buffer, sizeof Buffer, "KMLFILE_%.03d", Row);
  return Buffer;
}

TMainFormSettings ReadMainFormSettings(TCustomIniFile& Ini) {
  const TMainFormSettings D = DefaultMainFormSettings();
  TMainFormSettings S;
  auto Text = [&](const char* Section, const String& Key, const String& Default) {
    return StorableSettingsValue(Section, Key, Ini.ReadString(Section, Key, Default), S.Problems);
  };
  S.FSXFolder = Text(kOptionsSection, "FSXFolder", D.FSXFolder);
  S.TerrainSDKFolder = Text(kOptionsSection, "TerrainSDKFolder", D.TerrainSDKFolder);
  S.BGLCompSDKFolder = Text(kOptionsSection, "BGLCompSDKFolder", D.BGLCompSDKFolder);
  S.FWToolsFolder = Text(kOptionsSection, "FWToolsFolder", D.FWToolsFolder);
  S.OutputFolder = Text(kOptionsSection, "OutputFolder", D.OutputFolder);
  S.AutoReverse = Ini.ReadBool(kOptionsSection, "AutoReversePolygonHolePoints", true);
  S.RunSDKTools = Ini.ReadBool(kOptionsSection, "RunSDKTools", true);
  S.CopyToFSX = Ini.ReadBool(kOptionsSection, "CopySceneryToFSXAddonFolder", true);
  S.RememberWindowPositionAndSize = Ini.ReadBool(kOptionsSection, "RememberWindowPositionAndSize", true);
  for (int Row = 1; Row <= kMaxKmlFileRows; ++Row) {
    const String Stored = Ini.ReadString(kKmlFilesSection, KmlFileKey(Row), "");
    if (Stored.empty()) break;
    String File = StorableSettingsValue(kKmlFilesSection, KmlFileKey(Row), Stored, S.Problems);
    // A row that was nothing but the cut-off part is dropped; the rows after it still count.
    if (!File.empty()) S.KmlFiles.push_back(std::move(File));
  }
  return S;
}

void WriteMainFormSettings(TCustomIniFile& Ini, const TMainFormSettings& S) {
  Ini.EraseSection(kKmlFilesSection);
  for (size_t I = 0; I < S.KmlFiles.size(); ++I)
    Ini.WriteString(kKmlFilesSection, KmlFileKey(int(I) + 1), S.KmlFiles[I]);
  Ini.WriteString(kOptionsSection, "FSXFolder", S.FSXFolder);
  Ini.WriteString(kOptionsSection, "TerrainSDKFolder", S.TerrainSDKFolder);
  Ini.WriteString(kOptionsSection, "BGLCompSDKFolder", S.BGLCompSDKFolder);
  Ini.WriteString(kOptionsSection, "FWToolsFolder", S.FWToolsFolder);
  Ini.WriteString(kOptionsSection, "OutputFolder", S.OutputFolder);
  Ini.WriteBool(kOptionsSection, "AutoReversePolygonHolePoints", S.AutoReverse);
  Ini.WriteBool(kOptionsSection, "RunSDKTools", S.RunSDKTools);
  Ini.WriteBool(kOptionsSection, "CopySceneryToFSXAddonFolder", S.CopyToFSX);
  Ini.WriteBool(kOptionsSection, "RememberWindowPositionAndSize", S.RememberWindowPositionAndSize);
}

TMainFormSettings LoadSettingsFile(const String& FileName) {
  // A file that cannot be read reads as empty (the defaults); the write at close refuses to
  // replace it.
  TMemIniFile Ini(FileName);
  return ReadMainFormSettings(Ini);
}

void SaveSettingsFile(const TMainFormSettings& Settings, const String& FileName) {
  TMemIniFile Ini(FileName);
  WriteMainFormSettings(Ini, Settings);
  Ini.UpdateFile();
}

bool MergeLegacyStoreFile(const String& FileName, const String& LegacyName) {
  const String Target = ResolveConfigFileName(FileName);
  const String Legacy = ResolveConfigFileName(LegacyName);
  if (!FileExists(Legacy)) return false;
  std::error_code Error;
  // One file under two spellings (a file system that ignores letter case): nothing to merge.
  if (std::filesystem::equivalent(Legacy, Target, Error) || Error == std::errc::permission_denied) return false;
  String LegacyText;
  try {
    LegacyText = ReadFileText(Legacy);
  } catch (const Exception&) {
    return false;  // left for a later start: what cannot be read is never removed
  }
  TMemIniFile Old(Legacy);
  Old.SetText(LegacyText);
  TMemIniFile Settings(Target);
  bool Complete = true;
  for (const String& Section : Old.SectionNames())
    for (const auto& [Key, Value] : Old.SectionValues(Section)) {
      if (Settings.ValueExists(Section, Key)) continue;
      try {
        Settings.WriteString(Section, Key, Value);
      } catch (const EIniFileException&) {
        Complete = false;  // a value no INI line of ours can hold: the old file stays
      }
    }
  try {
    if (Settings.Modified()) Settings.UpdateFile();
  } catch (const Exception&) {
    return false;
  }
  return Complete && DeleteFile(Legacy);
}
