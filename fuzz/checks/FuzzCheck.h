#pragma once
// What every fuzz target and its regression replay share.
//
// A check feeds one input through the public entry the program uses and states that entry's
// promise: it returns "" when the promise holds, else a description of what broke. Refusals
// that the entry documents are caught inside the check; any other exception passes out and
// is a finding too. The fuzz targets (built with -DBX_FUZZ=ON) abort on a finding; the tests
// replay every saved input through the same check, so CI runs them without the fuzzer.

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <vector>

namespace fuzzcheck {

using TCheck = std::string (*)(const uint8_t* Data, size_t Size);

inline std::string Bytes(const uint8_t* Data, size_t Size) {
  return std::string(reinterpret_cast<const char*>(Data), Size);
}

// The body of LLVMFuzzerTestOneInput.
inline int Run(TCheck Check, const uint8_t* Data, size_t Size) {
  const std::string broken = Check(Data, Size);
  if (!broken.empty()) {
    std::fprintf(stderr, "promise broken: %s\n", broken.c_str());
    std::abort();
  }
  return 0;
}

// The saved inputs of one target in Folder, sorted: files named "<Target>--<what>".
inline std::vector<std::filesystem::path> Inputs(const std::string& Folder, const std::string& Target) {
  std::vector<std::filesystem::path> result;
  for (const auto& entry : std::filesystem::directory_iterator(Folder)) {
    const std::string name = entry.path().filename().string();
    if (name.rfind(Target + "--", 0) == 0) result.push_back(entry.path());
  }
  std::sort(result.begin(), result.end());
  return result;
}

inline std::string ReadInput(const std::filesystem::path& File) {
  std::ifstream in(File, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

inline std::string Check(TCheck Check, const std::string& Input) {
  return Check(reinterpret_cast<const uint8_t*>(Input.data()), Input.size());
}

// Every saved input of Target in Folder through Check, for the tests: "" when each keeps the
// promise, else a line per input that broke it (an exception that escaped the check too), or
// a note that there is no input at all.
inline std::string Replay(const std::string& Folder, const std::string& Target, TCheck CheckOne) {
  const auto files = Inputs(Folder, Target);
  if (files.empty()) return "no saved inputs of " + Target + " in " + Folder;
  std::string report;
  for (const auto& file : files) {
    std::string broken;
    try {
      broken = Check(CheckOne, ReadInput(file));
    } catch (const std::exception& e) {
      broken = std::string("escaped: ") + e.what();
    }
    if (!broken.empty()) report += file.filename().string() + ": " + broken + "\n";
  }
  return report;
}

}  // namespace fuzzcheck
