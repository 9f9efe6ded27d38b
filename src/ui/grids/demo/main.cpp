// The property grid's demonstration program: a vertical grid set up as the application's
// placemark properties (a library object) with text, masked number, check-box and drop-down
// rows under two categories, in a desktop window through SDL2.
//
//   vgrid_demo [--seconds N] [--scale N] [--report] [--save FILE.png]
//
// --seconds ends the program after N seconds (0 = until the form is closed); --report prints
// "shown" once the form is on the screen, then the screen position of the "Pitch" value, the
// "AltitudeIsAgl" value and the "HeadingType" value (so that a script can click and type into
// them), each edit as "edited: CAPTION=VALUE", and at the end every row's value and the rows
// hidden ("hidden: CAPTION,..."); --save writes the screen as PNG when the program ends.
// F2 shows and hides the grid's customizing window (hidden rows, new categories).

#include <cstdio>
#include <string>

#include "platform/vcl/demo/DemoRun.h"
#include "platform/win/Keys.h"
#include "platform/win/Screen.h"
#include "ui/editors/cxMaskEdit.h"
#include "ui/editorset/cxCheckBoxEdit.h"
#include "ui/editorset/cxDropDownEditComboBox.h"
#include "ui/grids/cxVGridController.h"

namespace {

constexpr int ScreenWidth = 420, ScreenHeight = 400;

struct TDemoGrid {
  TcxVerticalGrid* Grid = nullptr;
  TcxCategoryRow* Category = nullptr;
  bool Report = false;

  void AddCategory(const char* ACaption) {
    Category = Grid->Add<TcxCategoryRow>();
    Category->Properties()->SetCaption(ACaption);
  }
  TcxEditorRow* AddRow(const char* ACaption, const char* AHint) {
    auto* R = Grid->AddChild<TcxEditorRow>(Category);
    R->Properties()->SetCaption(ACaption);
    R->Properties()->SetHint(AHint);
    return R;
  }
  void AddText(const char* ACaption, const char* AHint, const char* AValue) {
    TcxEditorRow* R = AddRow(ACaption, AHint);
    R->Properties()->SetEditPropertiesClass(TcxMaskEditProperties::StaticClass());
    static_cast<TcxMaskEditProperties*>(R->Properties()->EditProperties())->SetReadOnly(true);
    R->Properties()->SetValue(Variant(AValue));
  }
  void AddNumber(const char* ACaption, const char* AHint, const char* AMask, int AMax, int AValue) {
    TcxEditorRow* R = AddRow(ACaption, AHint);
    R->Properties()->SetEditPropertiesClass(TcxMaskEditProperties::StaticClass());
    auto* P = static_cast<TcxMaskEditProperties*>(R->Properties()->EditProperties());
    P->SetMaskKind(emkRegExpr);
    P->SetEditMask(AMask);
    if (AMax > 0) {
      P->SetMinValue(0);
      P->SetMaxValue(AMax);
    }
    R->Properties()->SetValue(Variant(Integer(AValue)));
  }
  void AddCheck(const char* ACaption, const char* AHint, bool AValue) {
    TcxEditorRow* R = AddRow(ACaption, AHint);
    R->Properties()->SetEditPropertiesClass(TcxCheckBoxProperties::StaticClass());
    auto* P = static_cast<TcxCheckBoxProperties*>(R->Properties()->EditProperties());
    P->SetValueChecked(Variant("True"));
    P->SetValueUnchecked(Variant("False"));
    P->SetNullStyle(nssInactive);
    R->Properties()->SetValue(Variant(AValue));
  }
  void AddChoice(const char* ACaption, const char* AHint, const char* AItems, const char* AValue) {
    TcxEditorRow* R = AddRow(ACaption, AHint);
    R->Properties()->SetEditPropertiesClass(TcxComboBoxProperties::StaticClass());
    auto* P = static_cast<TcxComboBoxProperties*>(R->Properties()->EditProperties());
    P->Items()->SetCommaText(AItems);
    P->SetDropDownListStyle(lsEditFixedList);
    R->Properties()->SetValue(Variant(AValue));
  }
  void Fill() {
    Grid->BeginUpdate();
    AddCategory("General");
    AddText("Name", "Name of object", "Hangar");
    AddText("KML Object Type", "Folder, polygon or polyline", "Polygon");
    AddCategory("Feature");
    AddText("Tag", "The tag used to identify feature", "LIB_HANGAR");
    AddCheck("AltitudeIsAgl",
             "If set then altitude is AGL (Above ground level) otherwise altitude is MSL (Mean Sea Level)", true);
    AddNumber("AltitudeVariance", "Random variance (in meters) applied to Altitude", "[0-9]{0,5}", 0, 0);
    AddNumber("Pitch", "Pitch", "[0-9]{0,3}", 360, 0);
    AddNumber("Heading", "Heading when HeadingType=FIXED", "[0-9]{0,3}", 360, 0);
    AddChoice("HeadingType", "If ELEVATION then vertice elevation determines heading", "TRACK,FIXED,RANDOM,ELEVATION",
              "FIXED");
    AddNumber("HeadingVariance", "Random variance applied to heading", "[0-9]{0,3}", 180, 0);
    Grid->EndUpdate();
  }
  void Edited(TObject*, TcxCustomEditorRowProperties* ARowProperties) {
    if (!Report) return;
    std::printf("edited: %s=%s\n", ARowProperties->Caption().c_str(), VarToStr(ARowProperties->Value()).c_str());
    std::fflush(stdout);
  }
  void KeyDown(TObject*, uint16_t& Key, TShiftState) {
    if (Key != VK_F2) return;
    Key = 0;
    Grid->Customizing()->SetVisible(!Grid->Customizing()->Visible());
  }
  // The screen point of a row's value, in desktop pixels.
  TPoint ValuePoint(const char* ACaption) {
    TcxCustomRow* R = Grid->GetRowByCaption(ACaption);
    if (!R || !R->ViewInfo()) return TPoint{-1, -1};
    const TRect V = R->ViewInfo()->ValueRect;
    return Grid->ClientToScreen(TPoint{(V.left + V.right) / 2, (V.top + V.bottom) / 2});
  }
};

}  // namespace

int main(int argc, char** argv) {
  vcldemo::TDemoOptions opt;
  if (!vcldemo::ParseDemoOptions(argc, argv, opt)) return 2;
  return vcldemo::RunDemo("vgrid_demo", [&] {
    vcldemo::TDemoScreen screen;
    if (!screen.Open("Brelvox property grid", ScreenWidth, ScreenHeight, opt.Scale)) return 1;
    {
      auto form = std::make_unique<TForm>(nullptr, 0);
      form->SetBounds(0, 0, ScreenWidth, ScreenHeight);
      form->SetCaption("Properties");
      auto* grid = new TcxVerticalGrid(form.get());
      grid->SetName("vgProperties");
      grid->SetParent(form.get());
      grid->SetAlign(alClient);
      grid->LookAndFeel()->SetKind(lfStandard);
      grid->OptionsView()->SetRowHeaderWidth(150);
      TDemoGrid demo;
      demo.Grid = grid;
      demo.Report = opt.Report;
      demo.Fill();
      grid->OnEdited = TcxVerticalGridChangedEvent(&demo, &TDemoGrid::Edited);
      form->SetKeyPreview(true);
      form->OnKeyDown = TKeyEvent(&demo, &TDemoGrid::KeyDown);
      form->Show();
      Application().ProcessMessages();
      UpdateScreen();
      if (opt.Report) {
        for (const char* caption : {"Pitch", "AltitudeIsAgl", "HeadingType"}) {
          const TPoint p = demo.ValuePoint(caption);
          std::printf("value %s: %d %d\n", caption, p.x, p.y);
        }
        std::fflush(stdout);
      }
      vcldemo::RunMainForm(form.get(), opt.Seconds, opt.Report);
      vcldemo::SaveDemoScreen(opt.Save);
      grid->OnEdited = TcxVerticalGridChangedEvent();
      if (opt.Report) {
        for (const char* caption : {"Name", "AltitudeIsAgl", "Pitch", "Heading", "HeadingType", "HeadingVariance"}) {
          auto* row = dynamic_cast<TcxEditorRow*>(grid->GetRowByCaption(caption));
          std::printf("%s=%s\n", caption, row ? VarToStr(row->Properties()->Value()).c_str() : "?");
        }
        std::string hidden;
        for (int i = 0; i < grid->Rows()->Count(); ++i)
          if (TcxCustomRow* row = grid->Rows()->Items(i); !row->Visible())
            hidden += (hidden.empty() ? "" : ",") + row->CaptionProperties()->Caption();
        std::printf("hidden: %s\n", hidden.c_str());
        std::fflush(stdout);
      }
      grid->Customizing()->SetVisible(false);
      Application().ProcessMessages();
      form->OnKeyDown = TKeyEvent();
      form.reset();
      cxFinalizeInplaceContainer();
      cxFinalizeContainer();
      cxFinalizeControls();
    }
    return 0;
  });
}
