// The Vertices and Shape tabs and the vertex editor with the sample project on the headless
// screen, compared with small reference images cut from the screen: the lake's vertices, the
// Shape tab after Ctrl+A on each sample file, the editor of a polygon and of a polyline.

#include <gtest/gtest.h>

#include <memory>

#include "KmlTestUtil.h"
#include "app/uVerticesForm.h"
#include "platform/vcl/Graphics.h"
#include "platform/win/Keys.h"
#include "platform/win/ScreenReference.h"

namespace {

class VerticesScreenshotTest : public apptest::KmlMainFormTest {
protected:
  void OpenSample(const char* AFile) {
    CopySample("brelvox_tags.xml");
    KmlFile = CopySample(std::string("project/") + AFile);
    F = Start();
    F->AddProjectFile(KmlFile, true);
    F->UpdateButtons();
    Pump();
  }
  // The window of a control as the screen shows it, compared with a reference.
  void ExpectWindowMatches(TWinControl* AControl, const std::string& AName) {
    UpdateScreen();
    RECT R{};
    GetWindowRect(AControl->Handle(), &R);
    TBitmap Sheet;
    Sheet.SetSize(R.right - R.left, R.bottom - R.top);
    Surface* S = GetBitmapSurface(Sheet.Handle());
    for (int Y = R.top; Y < R.bottom; ++Y)
      for (int X = R.left; X < R.right; ++X) S->SetPixel32(X - R.left, Y - R.top, 0xFF000000u | ScreenPixel(X, Y));
    ExpectBitmapMatchesReference(Sheet.Handle(), "tests/app/reference", "app", AName);
  }
};

TEST_F(VerticesScreenshotTest, VerticesTabOfTheLake) {
  OpenSample("Lakeside.kml");
  Focus("Zürichsee");
  F->ShowPage(F->tsVertices);
  Pump();
  ASSERT_EQ(F->tlVertices->GetCount(), 5);
  ExpectWindowMatches(F->tlVertices->Parent()->Parent(), "VerticesTab");  // the page control
}

TEST_F(VerticesScreenshotTest, ShapeTabAfterCtrlAOnEachSampleFile) {
  for (const char* File : {"Lakeside.kml", "Airfield.kml"}) {
    OpenSample(File);
    F->ShowPage(F->tsShape);
    Kml()->SetFocus();
    Kml()->GetItem(0)->SetFocused(true);
    Pump();
    InjectKey(VK_CONTROL, true);
    InjectKeyPress('A');
    InjectKey(VK_CONTROL, false);
    Pump();
    EXPECT_EQ(Kml()->GetSelectionCount(), Kml()->AbsoluteCount()) << File;
    const std::string Name = std::string(File) == "Lakeside.kml" ? "ShapeTabLakeside" : "ShapeTabAirfield";
    ExpectWindowMatches(F->tlVertices->Parent()->Parent(), Name);
    Stop();
  }
}

TEST_F(VerticesScreenshotTest, EditorOfAPolygonAndOfAPolyline) {
  OpenSample("Lakeside.kml");
  for (const char* Row : {"Zürichsee", "Seestraße"}) {
    Focus(Row);
    std::unique_ptr<TVerticesForm> Editor(F->CreateVerticesForm());
    ASSERT_NE(Editor, nullptr);
    Editor->Show();
    Editor->tlVertices->GetItem(1)->SetFocused(true);
    Pump();
    ExpectWindowMatches(Editor.get(), std::string(Row) == "Seestraße" ? "VerticesFormPolyline" : "VerticesFormPolygon");
  }
}

}  // namespace
