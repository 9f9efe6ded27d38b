// The sample project built into the folder named by BX_REPRODUCIBLE_OUTPUT. The CTest
// "scenery_outputs_reproducible" runs this twice, in processes whose allocators fill new memory
// with different bytes, and compares every output byte: a byte the build never wrote shows up
// there. Without the variable the test has nothing to do.
#include <gtest/gtest.h>

#include <cstdlib>

#include "KmlTestHost.h"
#include "scenery/uBuild.h"

using namespace kmltest;

namespace {

TEST(BuildReproducible, SampleProjectIntoTheNamedFolder) {
  const char* Folder = std::getenv("BX_REPRODUCIBLE_OUTPUT");
  if (!Folder || !*Folder) GTEST_SKIP() << "run by the CTest scenery_outputs_reproducible";
  const fs::path Samples = fs::path(BX_SOURCE_DIR) / "samples";
  fs::remove_all(Folder);
  fs::create_directories(Folder);
  TTestBuildHost Host;
  Host.Output = Folder;
  Host.TagRows = ReadTagsFile(Samples / "brelvox_tags.xml");
  for (const char* F : {"Lakeside.kml", "Airfield.kml"}) Host.Files.push_back((Samples / "project" / F).string());
  EXPECT_EQ(RunBuild(Host), 0);
}

}  // namespace
