// The main window's Vertices tab: the rows of the focused polygon or polyline, what it shows for
// folders, points and geometry that does not read, and when it loads.

#include <gtest/gtest.h>

#include "KmlTestUtil.h"
#include "app/uVerticesForm.h"
#include "platform/vcl/ComCtrlsBars.h"
#include "platform/vcl/Forms.h"
#include "platform/win/Keys.h"
#include "platform/win/Screen.h"
#include "platform/win/Windows.h"
#include "scenery/uKMLFeatures.h"

namespace {

using apptest::KmlDocument;
using apptest::KmlFolder;
using apptest::KmlLine;
using apptest::KmlPoint;
using apptest::KmlPolygon;

class MainFormVerticesTest : public apptest::KmlMainFormTest {
protected:
  void SetUp() override {
    KmlMainFormTest::SetUp();
    Open(KmlDocument(KmlFolder(
        "Water", KmlPolygon("Pond", "Lake", "8.123456789012345678,47.5,12.345 8.2,47.6,0 -122.25,-33.125,-7",
                            "8.15,47.55,0 8.16,47.55,0 8.16,47.56,0") +
                     KmlLine("Track", "Road_2Lane", "1,2,3\n4,5,6") + KmlPoint("Spot", "Lake") +
                     KmlLine("Broken", "Road_2Lane", "1.2.3,4,5") + KmlLine("Nowhere", "Road_2Lane", "1,2 3,1e308") +
                     KmlLine("NoNumber", "Road_2Lane", "NaN,1") +
                     "<Placemark><name>Ringless</name><Polygon><tessellate>1</tessellate></Polygon></Placemark>")));
  }
  TcxTreeList* Grid() const { return F->tlVertices; }
  std::vector<std::string> RowTexts(int ARow) const {
    std::vector<std::string> Texts;
    for (int C = 0; C < 4; ++C) Texts.push_back(Grid()->GetItem(ARow)->GetText(C));
    return Texts;
  }
};

TEST_F(MainFormVerticesTest, RowsOfThePolygonsOuterRingNumberedWithRoundedValues) {
  Focus("Pond");
  F->ShowPage(F->tsVertices);
  Pump();
  // Three rows: the inner ring is not shown. Longitude and latitude keep 14 decimals, the
  // elevation 2; the numbers show with "." and the number column counts from 1.
  ASSERT_EQ(Grid()->GetCount(), 3);
  EXPECT_EQ(RowTexts(0), (std::vector<std::string>{"1", "8.12345678901235", "47.5", "12.35"}));
  EXPECT_EQ(RowTexts(1), (std::vector<std::string>{"2", "8.2", "47.6", "0"}));
  EXPECT_EQ(RowTexts(2), (std::vector<std::string>{"3", "-122.25", "-33.125", "-7"}));
  EXPECT_DOUBLE_EQ(Grid()->GetItem(0)->GetValue(1).AsDouble(), 8.12345678901235);
  EXPECT_TRUE(F->butEdit->Enabled());
  EXPECT_FALSE(Grid()->OptionsData()->Editing());
  // A polyline, its tuples split by a line break.
  Focus("Track");
  ASSERT_EQ(Grid()->GetCount(), 2);
  EXPECT_EQ(RowTexts(1), (std::vector<std::string>{"2", "4", "5", "6"}));
}

TEST_F(MainFormVerticesTest, FoldersPointsAndUnreadableGeometry) {
  F->ShowPage(F->tsVertices);
  struct {
    const char* Row;
    bool EditEnabled;
    std::vector<std::string> Shown;  // the texts of the questions and errors
  } Cases[] = {
      {"Water", false, {}},  // a folder: empty, no editing
      {"Spot", true, {}},    // a point: empty, "Edit" then says why not
      {"Ringless", true, {}},
      {"Broken", false, {"Placemark \"Broken\" in " + KmlFile + ", coordinates: vertex 1: the longitude '1.2.3' is not a finite number."}},
      {"Nowhere", false, {"Placemark \"Nowhere\" in " + KmlFile + ", coordinates: vertex 2: the latitude 1e308 lies outside -90 to 90."}},
      {"NoNumber", false, {"Placemark \"NoNumber\" in " + KmlFile + ", coordinates: vertex 1: the longitude 'NaN' is not a finite number."}},
  };
  for (const auto& C : Cases) {
    Focus("Pond");
    ASSERT_EQ(Grid()->GetCount(), 3) << C.Row;
    FAnswers.Requests.clear();
    Focus(C.Row);
    EXPECT_EQ(Grid()->GetCount(), 0) << C.Row;
    EXPECT_EQ(F->butEdit->Enabled(), C.EditEnabled) << C.Row;
    EXPECT_EQ(Shown(), C.Shown) << C.Row;
  }
  // Nothing of the file changed on the way.
  EXPECT_FALSE(F->IsKmlModified());
  Focus("Spot");
  FAnswers.Requests.clear();
  F->butEdit->Click();
  EXPECT_EQ(Shown(), std::vector<std::string>{"Only polygon and polyline shapes can be edited"});
}

// The vertex list by keys alone: Enter or F2 opens the vertex editor, as a double click on a
// row does and as Edit does; other keys, a double click on the header and a list whose Edit is
// off open nothing.
TEST_F(MainFormVerticesTest, EnterF2AndADoubleClickOnTheListOpenTheVertexEditor) {
  enum TWay { wEnter, wF2, wShiftEnter, wDoubleClickRow, wDoubleClickHeader };
  struct {
    const char* What;
    const char* Row;
    TWay Way;
    bool Opens;
  } Cases[] = {{"Enter", "Pond", wEnter, true},
               {"F2", "Track", wF2, true},
               {"double click on a row", "Pond", wDoubleClickRow, true},
               {"Shift+Enter", "Pond", wShiftEnter, false},
               {"double click on the header", "Pond", wDoubleClickHeader, false},
               {"Enter with Edit off", "Water", wEnter, false}};
  F->ShowPage(F->tsVertices);
  for (const auto& C : Cases) {
    SCOPED_TRACE(C.What);
    Focus(C.Row);
    Grid()->SetFocus();
    Pump();
    ASSERT_EQ(F->butEdit->Enabled(), std::string(C.Row) != "Water");
    int Opened = 0;
    std::string Rows;
    // Whenever the program waits with the editor shown, the editor is counted and closed.
    SetIdleHandler([&] {
      if (auto* Editor = dynamic_cast<TVerticesForm*>(Screen().ActiveForm()); Editor && Editor->Visible()) {
        ++Opened;
        Rows = std::to_string(Editor->tlVertices->GetCount());
        Editor->butClose->Click();
        // The dialog's loop sees the closing with the next message.
        PostMessage(Editor->Handle(), WM_NULL, 0, 0);
      }
    });
    switch (C.Way) {
      case wEnter: InjectKeyPress(VK_RETURN); break;
      case wF2: InjectKeyPress(VK_F2); break;
      case wShiftEnter:
        InjectKey(VK_SHIFT, true);
        InjectKeyPress(VK_RETURN);
        InjectKey(VK_SHIFT, false);
        break;
      case wDoubleClickRow:
      case wDoubleClickHeader: {
        const TPoint P = C.Way == wDoubleClickRow ? CellPoint(Grid(), Grid()->GetItem(1), 2)
                                                  : Grid()->ClientToScreen(TPoint{Grid()->Width() / 2, 8});
        InjectClick(P.x, P.y, 0);
        InjectClick(P.x, P.y, 0);
        break;
      }
    }
    Pump();
    SetIdleHandler(nullptr);
    EXPECT_EQ(Opened, C.Opens ? 1 : 0);
    if (C.Opens) {
      EXPECT_EQ(Rows, std::to_string(Grid()->GetCount()));
    }
    EXPECT_EQ(dynamic_cast<TVerticesForm*>(Screen().ActiveForm()), nullptr);
    EXPECT_FALSE(F->IsKmlModified());
  }
}

TEST_F(MainFormVerticesTest, LoadsOncePerFocusChangeWhenTheTabIsShown) {
  // A focus change while the Properties tab is shown posts nothing and loads nothing.
  Focus("Pond");
  const int Before = F->VerticesRefreshCount();
  EXPECT_EQ(Grid()->GetCount(), 0);
  F->ShowPage(F->tsVertices);
  Pump();
  EXPECT_EQ(F->VerticesRefreshCount(), Before + 1);
  EXPECT_EQ(Grid()->GetCount(), 3);
  // Back and forth without a new focus change: no reload.
  F->ShowPage(F->tsProperties);
  F->ShowPage(F->tsVertices);
  Pump();
  EXPECT_EQ(F->VerticesRefreshCount(), Before + 1);
  // With the tab shown, a focus change loads through the posted message, once.
  Focus("Track");
  EXPECT_EQ(F->VerticesRefreshCount(), Before + 2);
  EXPECT_EQ(Grid()->GetCount(), 2);
}

TEST_F(MainFormVerticesTest, GridAndPointsRoundTripAnEmptyCellGivesZero) {
  TPoints Points;
  Points.Longitudes = {1.5, -2.25};
  Points.Latitudes = {3.0, 4.125};
  Points.Altitudes = {7.0, 0.5};
  PointsToGrid(Points, Grid());
  TPoints Back;
  GridToPoints(Back, Grid());
  EXPECT_EQ(Back, Points);
  Grid()->GetItem(1)->SetValue(3, Variant());
  GridToPoints(Back, Grid());
  EXPECT_EQ(Back.Altitudes, (std::vector<double>{7.0, 0.0}));
}

// The columns fitted on the rows with the widest texts are as wide as when every row is measured.
TEST_F(MainFormVerticesTest, ColumnsFitTheWidestValuesWhereverTheyAre) {
  TPoints Points;
  for (int I = 0; I < 300; ++I) {
    Points.Longitudes.push_back(I == 150 ? -179.12345678901234 : 8.5);
    Points.Latitudes.push_back(I == 77 ? -89.98765432109876 : 47);
    Points.Altitudes.push_back(I == 200 ? -123456789.25 : 0);
  }
  PointsToGrid(Points, Grid());
  std::vector<int> Fitted;
  for (int C = 0; C < 4; ++C) Fitted.push_back(Grid()->GetColumn(C)->Width());
  Grid()->ApplyBestFit();
  for (int C = 0; C < 4; ++C) EXPECT_EQ(Fitted[size_t(C)], Grid()->GetColumn(C)->Width()) << C;
  EXPECT_EQ(Grid()->GetCount(), 300);
  EXPECT_EQ(Grid()->GetItem(299)->GetText(0), "300");
}

// Values of any size keep every digit on their way through the grid (no fixed-size text).
TEST_F(MainFormVerticesTest, LargeValuesRoundTripExactly) {
  TPoints Points;
  Points.Longitudes = {-179.123456789012345, 180};
  Points.Latitudes = {-90, 89.5};
  Points.Altitudes = {1e63, -1.7e308};
  PointsToGrid(Points, Grid());
  TPoints Back;
  GridToPoints(Back, Grid());
  EXPECT_EQ(Back.Altitudes, Points.Altitudes);
  EXPECT_EQ(Back.Longitudes, (std::vector<double>{-179.12345678901235, 180}));  // 14 decimals
  EXPECT_EQ(ParseCoordinates(FormatCoordinates(Back)), Back);
}

}  // namespace
