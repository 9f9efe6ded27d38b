#pragma once
// Checks of the utility library's XML document component, the way the program opens KML and
// tags files.

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "checks/XmlChecks.h"
#include "qor/uQor_XML.h"

namespace fuzzcheck {

// Where the checks write their files: set by the tests to their output folder; else a folder
// of this process in the temporary folder.
inline std::string& ScratchRoot() {
  static std::string root;
  return root;
}

inline std::string ScratchFolder() {
  const std::filesystem::path dir =
      ScratchRoot().empty() ? std::filesystem::temp_directory_path() / ("brelvox-fuzz-" + std::to_string(::getpid()))
                            : std::filesystem::path(ScratchRoot());
  std::filesystem::create_directories(dir);
  return dir.string();
}

inline void WriteFile(const std::string& Path, const std::string& Bytes) {
  std::ofstream(Path, std::ios::binary | std::ios::trunc) << Bytes;
}

// A file either activates, or the component stays inactive without a cursor. An active one
// has a document element, can be walked, and saves to a file that activates to the same
// document.
inline std::string CheckQorXml(const uint8_t* Data, size_t Size) {
  const std::string dir = ScratchFolder();
  const std::string input = dir + "/input.kml", output = dir + "/output.kml";
  WriteFile(input, Bytes(Data, Size));
  TQor_XML xml(nullptr);
  xml.SetSaveBackups(false);
  xml.SetFilename(input);
  try {
    xml.SetActive(true);
  } catch (const EDOMParseError&) {
    return !xml.GetActive() && xml.Eof() && xml.StackDepth() == 0 ? "" : "a refused file left the component active";
  }
  xml.SelectRoot();
  if (xml.Eof() || !xml.CurrentNode()) return "an active document has no document element";
  xml.SelectChildren("");
  for (int walked = 0; !xml.Eof() && walked < 1000; ++walked) {
    xml.NodeName();
    xml.Next();
  }
  xml.SaveToFile(output);
  TQor_XML again(nullptr);
  again.SetFilename(output);
  try {
    again.SetActive(true);
  } catch (const EDOMParseError& e) {
    return std::string("a saved document does not open again: ") + e.Message();
  }
  if (Model(again.Document()) != Model(xml.Document())) return "a saved document opens to another model";
  return CheckLoadedXml(again.Document());
}

}  // namespace fuzzcheck
