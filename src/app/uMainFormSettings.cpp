#include "app/uMainFormSettings.h"

#include <cstdio>

#include "platform/rtl/IniFiles.h"

const char* const kSettingsFileName = "Brelvox.INI";

namespace {
constexpr const char* kOptionsSection = "Options";
constexpr const char* kKmlFilesSection = "KMLFiles";
// Rows read back at start; a longer list keeps its extra keys only until the next close.
constexpr int kMaxKmlFileRows = 999;
}  // namespace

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
  S.FSXFolder = Ini.ReadString(kOptionsSection, "FSXFolder", D.FSXFolder);
  S.TerrainSDKFolder = Ini.ReadString(kOptionsSection, "TerrainSDKFolder", D.TerrainSDKFolder);
  S.BGLCompSDKFolder = Ini.ReadString(kOptionsSection, "BGLCompSDKFolder", D.BGLCompSDKFolder);
  S.FWToolsFolder = Ini.ReadString(kOptionsSection, "FWToolsFolder", D.FWToolsFolder);
  S.OutputFolder = Ini.ReadString(kOptionsSection, "OutputFolder", D.OutputFolder);
  S.AutoReverse = Ini.ReadBool(kOptionsSection, "AutoReversePolygonHolePoints", true);
  S.RunSDKTools = Ini.ReadBool(kOptionsSection, "RunSDKTools", true);
  S.CopyToFSX = Ini.ReadBool(kOptionsSection, "CopySceneryToFSXAddonFolder", true);
  S.RememberWindowPositionAndSize = Ini.ReadBool(kOptionsSection, "RememberWindowPositionAndSize", true);
  for (int Row = 1; Row <= kMaxKmlFileRows; ++Row) {
    String File = Ini.ReadString(kKmlFilesSection, KmlFileKey(Row), "");
    if (File.empty()) break;
    S.KmlFiles.push_back(std::move(File));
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
