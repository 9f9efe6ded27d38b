// A KML file nested far deeper than any user draws it (as a hostile or broken writer may make
// it): the main window opens it, shows its rows, saves it and closes it without running out of
// stack, however deep the elements go.

#include <gtest/gtest.h>

#include <cstdlib>

#include "KmlTestUtil.h"
#include "gis/GISShapeList.h"
#include "qor/uQor_XML.h"

namespace {

using apptest::KmlMainFormTest;

class DeepKmlTest : public KmlMainFormTest {
protected:
  // Opens Text, checks the deep placemark's rows and tabs, saves and closes.
  void OpenShowSaveClose(const std::string& AText, int ADeepLevel) {
    Open(AText);
    ASSERT_TRUE(F->XML_KML1->GetActive());
    ASSERT_NE(Row("top"), nullptr);
    TcxTreeListNode* Deep = Row("deep");
    ASSERT_NE(Deep, nullptr);
    EXPECT_EQ(Deep->GetLevel(), ADeepLevel);
    // Focused, its vertices are listed; the shapes below the top folder are drawn.
    Focus("deep");
    F->ShowPage(F->tsVertices);
    Pump();
    EXPECT_EQ(F->tlVertices->GetCount(), 2);
    Kml()->SelectNodes({Row("top")});
    F->ShowPage(F->tsShape);
    Pump();
    EXPECT_EQ(F->LineShapes()->Count(), 1);
    F->XML_KML1->SaveToFile();
    EXPECT_EQ(ReadFileText(KmlFile), AText);
    F->XML_KML1->SetActive(false);
    EXPECT_EQ(Kml()->GetCount(), 0);
    Stop();
    F = nullptr;
  }
};

const char* const kDeepPlacemark =
    "<Placemark><name>deep</name><description>Road_2Lane</description><LineString><coordinates>1,1 2,2"
    "</coordinates></LineString></Placemark>";

}  // namespace

// A million levels of elements that get no row of their own (documents inside documents): the
// rows, the shapes of the folder above them, the save and the close walk them without recursion.
TEST_F(DeepKmlTest, AMillionNestedDocumentsOpenShowSaveAndClose) {
  const int Depth = 1000000;
  std::string Body = "<Folder><name>top</name>";
  Body.reserve(size_t(Depth) * 24);
  for (int I = 0; I < Depth; ++I) Body += "<Document>";
  Body += kDeepPlacemark;
  for (int I = 0; I < Depth; ++I) Body += "</Document>";
  Body += "</Folder>";
  OpenShowSaveClose(apptest::KmlDocument(Body), 1);
}

// Folders each with a row, nested as deep as the tree list's own walks go.
TEST_F(DeepKmlTest, DeeplyNestedFoldersOpenShowSaveAndClose) {
  const int Depth = 2000;
  std::string Body;
  for (int I = 0; I < Depth; ++I) Body += I == 0 ? "<Folder><name>top</name>" : "<Folder>";
  Body += kDeepPlacemark;
  for (int I = 0; I < Depth; ++I) Body += "</Folder>";
  OpenShowSaveClose(apptest::KmlDocument(Body), Depth);
}
