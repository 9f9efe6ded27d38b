// Reference images of the vertical grid on the headless screen.

#include <gtest/gtest.h>

#include "VGridTestUtil.h"
#include "ui/foundation/ScreenSheet.h"

namespace {

class VGridScreenshotTest : public vgtest::VGridTest {
protected:
  void SetUp() override {
    vgtest::VGridTest::SetUp();
    FScope = std::make_unique<cxtest::TScreenshotScope>(BX_TEST_OUTPUT_DIR + std::string("/vgrid_settings"));
    Form = MakeForm(0, 0, 780, 560);
    cxtest::TScreenshotScope::ShowPlain(Form);
  }
  void TearDown() override {
    FScope.reset();
    vgtest::VGridTest::TearDown();
  }
  TcxVerticalGrid* Grid(int X, int Y, int W, int H) {
    auto* G = new TcxVerticalGrid(Form);
    G->SetParent(Form);
    G->SetBounds(X, Y, W, H);
    G->LookAndFeel()->SetKind(lfStandard);
    return G;
  }
  // A grid filled like the application's placemark properties.
  void FillProperties(TcxVerticalGrid* G) {
    G->OptionsView()->SetRowHeaderWidth(110);
    auto* Cat = AddCategory(G, nullptr, "Library object");
    AddText(G, Cat, "Name", "Hangar");
    AddText(G, Cat, "Heading", "270");
    AddText(G, Cat, "Pitch", "0");
    auto* Pos = AddCategory(G, nullptr, "Position");
    AddText(G, Pos, "Altitude", "12.5");
    AddText(G, Pos, "HeadingVariance", "15");
  }
  std::unique_ptr<cxtest::TScreenshotScope> FScope;
};

// The application's grid in both paint styles, once with an editor row focused and once with
// a category focused.
TEST_F(VGridScreenshotTest, PropertiesGridInBothPaintStyles) {
  std::vector<TcxVerticalGrid*> Grids;
  for (int I = 0; I < 4; ++I) {
    TcxVerticalGrid* G = Grid(10 + (I % 2) * 260, 10 + (I / 2) * 170, 250, 160);
    G->OptionsView()->SetPaintStyle(I % 2 == 0 ? psdotNet : psKarvel);
    if (I % 2 == 1) G->OptionsBehavior()->SetAlwaysShowEditor(false);
    FillProperties(G);
    Grids.push_back(G);
  }
  Pump();
  for (int I = 0; I < 4; ++I) {
    TcxVerticalGrid* G = Grids[size_t(I)];
    G->SetFocus();
    G->SetFocusedRow(G->GetRowByCaption(I < 2 ? "Heading" : "Position"));
    Pump();
  }
  cxtest::TScreenSheet Sheet(520, 340);
  for (int I = 0; I < 4; ++I) Sheet.PasteControl(Grids[size_t(I)], (I % 2) * 260, (I / 2) * 170);
  Sheet.ExpectMatches("tests/ui/grids", "ui_grids", "cxVGridProperties");
}

}  // namespace
