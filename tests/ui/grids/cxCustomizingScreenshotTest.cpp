// Reference images of the customizing windows of both grids and of the "New Category" dialog
// on the headless screen.

#include <gtest/gtest.h>

#include "TreeListTestUtil.h"
#include "VGridTestUtil.h"
#include "platform/vcl/ComCtrlsBars.h"
#include "ui/foundation/ControlsTestUtil.h"
#include "ui/foundation/ScreenSheet.h"
#include "ui/grids/cxVGridCustomizing.h"

namespace {

class CustomizingScreenshotTest : public vgtest::VGridTest {
protected:
  void SetUp() override {
    vgtest::VGridTest::SetUp();
    FScope = std::make_unique<cxtest::TScreenshotScope>(BX_TEST_OUTPUT_DIR + std::string("/customizing_settings"));
    Form = MakeForm(0, 0, 500, 300);
    cxtest::TScreenshotScope::ShowPlain(Form);
  }
  void TearDown() override {
    FScope.reset();
    vgtest::VGridTest::TearDown();
  }
  static TRect WindowBounds(TCustomForm* F) { return F->BoundsRect(); }
  std::unique_ptr<cxtest::TScreenshotScope> FScope;
};

// The tree list's window with its bands page and its columns page side by side: two hidden
// bands, and three hidden columns (one of them standing in a hidden band).
TEST_F(CustomizingScreenshotTest, TreeListWindowWithBothPages) {
  auto* T = new TcxTreeList(Form);
  T->SetParent(Form);
  T->SetBounds(10, 10, 300, 120);
  T->LookAndFeel()->SetKind(lfStandard);
  T->OptionsView()->SetBands(true);
  T->BeginUpdate();
  const char* Bands[] = {"Feature", "Placement", "Extras"};
  for (const char* B : Bands) T->Bands()->Add()->Caption()->SetText(B);
  const char* Columns[] = {"Name", "Kind", "Heading", "Pitch", "Scale", "Notes"};
  for (int I = 0; I < 6; ++I) {
    TcxTreeListColumn* C = T->CreateColumn(T->Bands()->Items(I / 2));
    C->Caption()->SetText(Columns[I]);
    C->SetWidth(70);
  }
  T->GetColumn(1)->SetVisible(false);
  T->GetColumn(3)->SetVisible(false);
  T->Bands()->Items(2)->SetVisible(false);
  T->Bands()->Items(1)->SetVisible(false);
  T->GetColumn(2)->Options()->SetHidden(true);
  T->EndUpdate();
  T->Customizing()->SetRowCount(5);
  T->Customizing()->SetVisible(true);
  Pump();
  TCustomForm* W = T->Customizing()->Form();
  ASSERT_NE(W, nullptr);
  W->SetBounds(20, 150, W->Width(), W->Height());
  Pump();
  const TRect R = WindowBounds(W);
  cxtest::TScreenSheet Sheet(2 * RectWidth(R) + 10, RectHeight(R));
  Sheet.Paste(R, 0, 0);
  T->Customizing()->ShowColumnsPage();
  Pump();
  Sheet.Paste(R, RectWidth(R) + 10, 0);
  Sheet.ExpectMatches("tests/ui/grids", "ui_grids", "cxTLCustomizingForm");
}

// The grid's window with its rows page and its categories page side by side, then the "New
// Category" dialog with a caption typed in.
TEST_F(CustomizingScreenshotTest, VerticalGridWindowAndNewCategoryDialog) {
  TcxVerticalGrid* G = MakeGrid(200, 160);
  G->SetName("vgProperties");
  auto* General = AddCategory(G, nullptr, "General");
  AddText(G, General, "Name", "Hangar");
  AddText(G, General, "Height", "12")->SetVisible(false);
  AddText(G, General, "Heading", "270")->SetVisible(false);
  AddCategory(G, nullptr, "Roads")->SetVisible(false);
  AddCategory(G, nullptr, "Water")->SetVisible(false);
  G->Customizing()->SetListRowCount(5);
  G->Customizing()->SetVisible(true);
  Pump();
  TForm* W = G->Customizing()->CustomizingForm();
  ASSERT_NE(W, nullptr);
  W->SetBounds(20, 180, W->Width(), W->Height());
  Pump();
  const TRect R = WindowBounds(W);
  cxtest::TScreenSheet Sheet(2 * RectWidth(R) + 10, RectHeight(R));
  Sheet.Paste(R, 0, 0);
  G->Customizing()->TabPages()->SetActivePage(G->Customizing()->CategoriesPage());
  Pump();
  Sheet.Paste(R, RectWidth(R) + 10, 0);
  Sheet.ExpectMatches("tests/ui/grids", "ui_grids", "cxVGridCustomizingForm");

  bool Taken = false;
  {
    cxtest::TIdleScript Script({[&] { InjectText("Bridges"); },
                                [&] {
                                  auto* D = dynamic_cast<TfmCreateCategory*>(Screen().ActiveForm());
                                  if (!D) return;
                                  UpdateScreen();
                                  const TRect DR = D->BoundsRect();
                                  cxtest::TScreenSheet DialogSheet(RectWidth(DR), RectHeight(DR));
                                  DialogSheet.Paste(DR, 0, 0);
                                  DialogSheet.ExpectMatches("tests/ui/grids", "ui_grids", "cxVGridNewCategoryDialog");
                                  Taken = true;
                                },
                                [&] { InjectKeyPress(VK_ESCAPE); }});
    G->Customizing()->CreateCategory(nullptr);
  }
  EXPECT_TRUE(Taken);
  G->Customizing()->SetVisible(false);
  Pump();
}

}  // namespace
