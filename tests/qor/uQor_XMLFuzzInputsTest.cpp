// Files that fuzzing found to open one way and save another, and every saved fuzz input of
// the document component replayed through the check its target makes.

#include <gtest/gtest.h>

#include "checks/QorChecks.h"

namespace {

const std::string kInputs = std::string(BX_SOURCE_DIR) + "/tests/qor/data/fuzz";

struct TScratchInTestOutput {
  TScratchInTestOutput() { fuzzcheck::ScratchRoot() = std::string(BX_TEST_OUTPUT_DIR) + "/qor/fuzz"; }
  ~TScratchInTestOutput() { fuzzcheck::ScratchRoot().clear(); }
};

}  // namespace

TEST(uQor_XMLFuzzInputs, SavedInputsKeepTheirPromises) {
  TScratchInTestOutput scratch;
  EXPECT_EQ(fuzzcheck::Replay(kInputs, "qor_xml", fuzzcheck::CheckQorXml), "");
}

TEST(uQor_XMLFuzzInputs, DeclarationsTheLoaderCannotReadTheSaverWouldAreRefused) {
  struct Case {
    const char* File;
    const char* Reason;
  } cases[] = {
      // Loaded as UTF-8 but saved as windows-1252: now the misspelt declaration is an error.
      {"qor_xml--f2-uppercase-declaration.bin", "The name xml is reserved for the XML declaration"},
      // Written back cut short after the quoted "?>": now the declaration itself is an error.
      {"qor_xml--f3-quoted-declaration.bin", "Malformed XML declaration"},
  };
  TScratchInTestOutput scratch;
  for (const Case& c : cases) {
    const std::string file = fuzzcheck::ScratchFolder() + "/refused.kml";
    fuzzcheck::WriteFile(file, fuzzcheck::ReadInput(kInputs + "/" + c.File));
    TQor_XML xml(nullptr);
    xml.SetFilename(file);
    try {
      xml.SetActive(true);
      ADD_FAILURE() << c.File;
    } catch (const EDOMParseError& e) {
      EXPECT_EQ(e.Reason(), c.Reason) << c.File;
      EXPECT_EQ(e.URL(), file);
    }
    EXPECT_FALSE(xml.GetActive()) << c.File;
    EXPECT_EQ(fuzzcheck::ReadInput(file), fuzzcheck::ReadInput(kInputs + "/" + c.File));  // the file is untouched
  }
}
