// The map control's demonstration program: water, a hole, land with a hole, a road and a
// railroad on a map with the tool buttons of the shape preview (pan, zoom in, zoom out, select),
// shown in a desktop window through SDL2.
//
//   gis_demo [--seconds N] [--scale N] [--save FILE.png] [--report]
//
// --seconds ends the program after N seconds (0 = run until the form is closed); --scale shows
// each screen pixel as N x N desktop pixels (default 1); --save writes the screen as PNG when it
// ends; --report prints "shown" once the form is on the screen and the zoom level and selection
// when the program ends.

#include <cstdio>
#include <memory>
#include <string>

#include "gis/GISImage.h"
#include "gis/GISShapeList.h"
#include "platform/controls/NativeControls.h"
#include "platform/vcl/ExtCtrls.h"
#include "platform/vcl/StdCtrls.h"
#include "platform/vcl/demo/DemoRun.h"
#include "platform/win/Screen.h"

namespace {

constexpr int ScreenWidth = 460, ScreenHeight = 360;

struct TDemo {
  TSVOGISImage* Map = nullptr;
  TSVOShapeList Polygons, Lines;

  void AddShape(bool IsLine, TColor Colour, std::initializer_list<std::pair<double, double>> xy) {
    TDoublePointArray points;
    int i = 0;
    for (const auto& [x, y] : xy) points.SetPoint(i++, DoublePoint(x, y));
    if (IsLine)
      (new TSVOLineShape(&Lines, &points))->Styles()->Pen()->SetColor(Colour);
    else
      (new TSVOPolygonShape(&Polygons, &points))->Styles()->Brush()->SetColor(Colour);
  }
  void Pan(TObject*) { Map->SetMode(moPan); }
  void ZoomIn(TObject*) { Map->SetMode(moZoomIn); }
  void ZoomOut(TObject*) { Map->SetMode(moZoomOut); }
  void Select(TObject*) { Map->SetMode(moDefault); }
};

}  // namespace

int main(int argc, char** argv) {
  vcldemo::TDemoOptions opt;
  opt.Scale = 1;  // one desktop pixel per screen pixel unless asked: scripts click reported points
  if (!vcldemo::ParseDemoOptions(argc, argv, opt)) return 2;
  return vcldemo::RunDemo("gis_demo", [&] {
    vcldemo::TDemoScreen screen;
    if (!screen.Open("Brelvox map", ScreenWidth, ScreenHeight, opt.Scale)) return 1;
    {
      TDemo demo;
      auto form = std::make_unique<TForm>(nullptr, 0);
      form->SetCaption("Shape");
      form->SetBounds(10, 10, 400, 340);
      const struct {
        const char* caption;
        void (TDemo::*handler)(TObject*);
      } tools[] = {{"Pan", &TDemo::Pan}, {"Zoom in", &TDemo::ZoomIn}, {"Zoom out", &TDemo::ZoomOut},
                   {"Select", &TDemo::Select}};
      int x = 8;
      for (const auto& t : tools) {
        auto* b = new TButton(form.get());
        b->SetParent(form.get());
        b->SetBounds(x, 4, 70, 22);
        b->SetCaption(t.caption);
        b->OnClick = TNotifyEvent(&demo, t.handler);
        x += 76;
      }
      demo.Map = new TSVOGISImage(form.get());
      demo.Map->SetParent(form.get());
      demo.Map->SetBounds(8, 30, 347, 283);
      demo.Map->SetMode(moPan);
      demo.AddShape(false, TColor(0xF0CAA6),
                    {{10.00, 50.00}, {10.08, 50.00}, {10.10, 50.05}, {10.04, 50.08}, {9.99, 50.05}, {10.00, 50.00}});
      demo.AddShape(false, clWhite, {{10.03, 50.02}, {10.06, 50.02}, {10.06, 50.04}, {10.03, 50.04}, {10.03, 50.02}});
      demo.AddShape(false, clGreen, {{10.12, 50.00}, {10.20, 50.00}, {10.20, 50.07}, {10.12, 50.07}, {10.12, 50.00}});
      TDoublePointArray hole;
      hole.SetPoint(0, DoublePoint(10.14, 50.02));
      hole.SetPoint(1, DoublePoint(10.18, 50.02));
      hole.SetPoint(2, DoublePoint(10.16, 50.05));
      hole.SetPoint(3, DoublePoint(10.14, 50.02));
      static_cast<TSVOPolygonShape*>(demo.Polygons.Shapes(2))->AddPart(&hole);
      demo.AddShape(true, clBlack, {{9.98, 50.09}, {10.05, 50.06}, {10.11, 50.085}, {10.21, 50.03}});
      demo.AddShape(true, clGray, {{9.97, 49.99}, {10.10, 50.10}, {10.24, 50.12}});
      demo.Map->AddShapeList(&demo.Polygons);
      demo.Map->AddShapeList(&demo.Lines);
      form->Show();
      Application().ProcessMessages();
      UpdateScreen();
      vcldemo::RunMainForm(form.get(), opt.Seconds, opt.Report);
      vcldemo::SaveDemoScreen(opt.Save);
      if (opt.Report)
        std::printf("zoom level %d, mode %d, selected lines %d, polygons %d\n", demo.Map->ZoomLevel(),
                    int(demo.Map->Mode()), demo.Lines.SelectionCount(), demo.Polygons.SelectionCount());
      std::fflush(stdout);
      form.reset();  // the map lets go of the lists first
    }
    return 0;
  });
}
