// Reference images of the vertical grid on the headless screen.

#include <gtest/gtest.h>

#include "VGridTestUtil.h"
#include "platform/controls/UxTheme.h"
#include "ui/editors/cxMaskEdit.h"
#include "ui/editorset/cxCheckBoxEdit.h"
#include "ui/editorset/cxDropDownEditComboBox.h"
#include "ui/foundation/ScreenSheet.h"
#include "ui/foundation/dxUxThemePlatform.h"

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
  // A grid filled like the application's placemark properties: masked, check-box and list rows.
  void FillProperties(TcxVerticalGrid* G) {
    G->OptionsView()->SetRowHeaderWidth(110);
    auto* Gen = AddCategory(G, nullptr, "General");
    Masked(G, Gen, "Name", "Hangar", true);
    auto* Feat = AddCategory(G, nullptr, "Feature");
    auto* Agl = G->AddChild<TcxEditorRow>(Feat);
    Agl->Properties()->SetCaption("AltitudeIsAgl");
    Agl->Properties()->SetEditPropertiesClass(TcxCheckBoxProperties::StaticClass());
    auto* CB = static_cast<TcxCheckBoxProperties*>(Agl->Properties()->EditProperties());
    CB->SetValueChecked(Variant("True"));
    CB->SetValueUnchecked(Variant("False"));
    CB->SetNullStyle(nssInactive);
    Agl->Properties()->SetValue(Variant(true));
    Masked(G, Feat, "Heading", "270", false);
    auto* HT = G->AddChild<TcxEditorRow>(Feat);
    HT->Properties()->SetCaption("HeadingType");
    HT->Properties()->SetEditPropertiesClass(TcxComboBoxProperties::StaticClass());
    auto* Combo = static_cast<TcxComboBoxProperties*>(HT->Properties()->EditProperties());
    Combo->Items()->SetCommaText("TRACK,FIXED,RANDOM,ELEVATION");
    Combo->SetDropDownListStyle(lsEditFixedList);
    HT->Properties()->SetValue(Variant("FIXED"));
    Masked(G, Feat, "HeadingVariance", "15", false);
  }
  static void Masked(TcxVerticalGrid* G, TcxCustomRow* AParent, const char* ACaption, const char* AValue,
                     bool AReadOnly) {
    auto* R = G->AddChild<TcxEditorRow>(AParent);
    R->Properties()->SetCaption(ACaption);
    R->Properties()->SetEditPropertiesClass(TcxMaskEditProperties::StaticClass());
    auto* P = static_cast<TcxMaskEditProperties*>(R->Properties()->EditProperties());
    if (!AReadOnly) {
      P->SetMaskKind(emkRegExpr);
      P->SetEditMask("[0-9]{0,3}");
    }
    P->SetReadOnly(AReadOnly);
    R->Properties()->SetValue(Variant(String(AValue)));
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
  // Each grid is taken while it has the focus, with its focus marks.
  cxtest::TScreenSheet Sheet(520, 340);
  for (int I = 0; I < 4; ++I) {
    TcxVerticalGrid* G = Grids[size_t(I)];
    G->SetFocus();
    G->SetFocusedRow(G->GetRowByCaption(I < 2 ? "Heading" : "Feature"));
    Pump();
    Sheet.PasteControl(G, (I % 2) * 260, (I / 2) * 170);
  }
  Sheet.ExpectMatches("tests/ui/grids", "ui_grids", "cxVGridProperties");
}

// Categories three deep with editor rows between them, in both paint styles.
TEST_F(VGridScreenshotTest, NestedCategories) {
  std::vector<TcxVerticalGrid*> Grids;
  for (int I = 0; I < 2; ++I) {
    TcxVerticalGrid* G = Grid(10 + I * 260, 10, 250, 170);
    G->OptionsView()->SetPaintStyle(I == 0 ? psdotNet : psKarvel);
    G->OptionsBehavior()->SetAlwaysShowEditor(false);
    auto* A = AddCategory(G, nullptr, "Outer");
    AddText(G, A, "First", "1");
    auto* B = AddCategory(G, A, "Middle");
    AddText(G, B, "Second", "2");
    auto* C = AddCategory(G, B, "Inner");
    AddText(G, C, "Third", "3");
    AddText(G, B, "Fourth", "4");
    AddText(G, nullptr, "Top level", "5");
    Grids.push_back(G);
  }
  Pump();
  cxtest::TScreenSheet Sheet(510, 170);
  for (int I = 0; I < 2; ++I) Sheet.PasteControl(Grids[size_t(I)], I * 260, 0);
  Sheet.ExpectMatches("tests/ui/grids", "ui_grids", "cxVGridNested");
}

// Multi-editor rows with a text separator and with line separators.
TEST_F(VGridScreenshotTest, MultiEditorSeparators) {
  std::vector<TcxVerticalGrid*> Grids;
  for (int I = 0; I < 2; ++I) {
    TcxVerticalGrid* G = Grid(10, 10 + I * 70, 320, 60);
    auto* M = G->Add<TcxMultiEditorRow>();
    M->Properties()->SetSeparatorKind(I == 0 ? skString : skVertLine);
    M->Properties()->SetSeparatorString("x");
    const char* Captions[] = {"Width", "Height", "Depth"};
    for (int E = 0; E < 3; ++E) {
      TcxEditorRowItemProperties* P = M->Properties()->Editors()->Add();
      P->SetCaption(Captions[E]);
      P->SetEditPropertiesClass(TcxTextEditProperties::StaticClass());
      P->SetValue(Variant(std::to_string((E + 1) * 10)));
    }
    AddText(G, nullptr, "Below", "text");
    Grids.push_back(G);
  }
  Pump();
  cxtest::TScreenSheet Sheet(320, 130);
  for (int I = 0; I < 2; ++I) Sheet.PasteControl(Grids[size_t(I)], 0, I * 70);
  Sheet.ExpectMatches("tests/ui/grids", "ui_grids", "cxVGridMultiEditor");
}

// Explorer-style categories with visual styles on (themed group heads) and off (the plain
// category drawing).
TEST_F(VGridScreenshotTest, ExplorerStyleCategories) {
  std::vector<TcxVerticalGrid*> Grids;
  for (int I = 0; I < 2; ++I) {
    UxTheme::SetVisualStylesEnabled(I == 0);
    if (I == 0)
      dxInstallPlatformThemeProvider();
    else
      dxSetThemeProvider(nullptr);
    TcxVerticalGrid* G = Grid(10 + I * 260, 10, 250, 120);
    G->OptionsView()->SetCategoryExplorerStyle(true);
    FillProperties(G);
    Pump();
    cxtest::TScreenSheet Sheet(250, 120);
    Sheet.PasteControl(G, 0, 0);
    Sheet.ExpectMatches("tests/ui/grids", "ui_grids", I == 0 ? "cxVGridExplorerThemed" : "cxVGridExplorerPlain");
    Grids.push_back(G);
  }
  UxTheme::SetVisualStylesEnabled(true);
  dxInstallPlatformThemeProvider();
}

// The bands layout with three bands.
TEST_F(VGridScreenshotTest, ThreeBands) {
  TcxVerticalGrid* G = Grid(10, 10, 480, 90);
  G->SetLayoutStyle(ulsBandsView);
  G->OptionsView()->SetAutoScaleBands(false);
  G->OptionsView()->SetRowHeaderWidth(70);
  G->OptionsView()->SetValueWidth(70);
  for (int I = 0; I < 12; ++I) AddText(G, nullptr, "Row " + std::to_string(I + 1), std::to_string(I * 7));
  Pump();
  cxtest::TScreenSheet Sheet(480, 90);
  Sheet.PasteControl(G, 0, 0);
  Sheet.ExpectMatches("tests/ui/grids", "ui_grids", "cxVGridBands");
}

}  // namespace
