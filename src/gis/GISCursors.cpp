// The cursors of the map control's modes and of the data grid, drawn here and registered as
// named cursor resources: an arrow or a hand, most with a small badge that tells the mode.

#include <functional>
#include <memory>
#include <mutex>

#include "gis/DataFields.h"
#include "gis/GISImage.h"
#include "platform/gdi/BmpCodec.h"
#include "platform/gdi/Resources.h"
#include "platform/gdi/Surface.h"
#include "platform/win/Windows.h"

namespace {

constexpr TColor Key = clFuchsia;  // background, made transparent
constexpr int Side = 32;

using TPainter = std::function<void(TCanvas*)>;

void Arrow(TCanvas* c) {
  c->Pen()->SetColor(clBlack);
  c->Brush()->SetColor(clWhite);
  c->Polygon({{0, 0}, {0, 15}, {4, 11}, {7, 17}, {9, 16}, {6, 10}, {11, 10}});
}

void Magnifier(TCanvas* c, bool plus) {
  c->Pen()->SetColor(clBlack);
  c->Brush()->SetColor(clWhite);
  c->Ellipse(0, 0, 12, 12);
  c->Pen()->SetWidth(3);
  c->MoveTo(10, 10);
  c->LineTo(15, 15);
  c->Pen()->SetWidth(1);
  c->MoveTo(3, 5);
  c->LineTo(9, 5);
  c->MoveTo(3, 6);
  c->LineTo(9, 6);
  if (plus) {
    c->MoveTo(5, 3);
    c->LineTo(5, 9);
    c->MoveTo(6, 3);
    c->LineTo(6, 9);
  }
}

void Hand(TCanvas* c, bool closed) {
  c->Pen()->SetColor(clBlack);
  c->Brush()->SetColor(clWhite);
  if (!closed) {
    for (int f = 0; f < 4; ++f) c->RoundRect(3 + f * 3, 1 + (f == 0 || f == 3 ? 2 : 0), 6 + f * 3, 10, 3, 3);
    c->RoundRect(0, 7, 4, 12, 3, 3);  // thumb
  } else {
    for (int f = 0; f < 4; ++f) c->RoundRect(3 + f * 3, 5, 6 + f * 3, 10, 3, 3);
  }
  c->RoundRect(2, 8, 16, 17, 5, 5);
}

// A badge to the lower right of an arrow.
void Badge(TCanvas* c, const TPainter& draw, bool hot) {
  c->Pen()->SetColor(clBlack);
  c->Brush()->SetColor(hot ? clBlack : clWhite);
  c->Rectangle(12, 12, 26, 26);
  c->Pen()->SetColor(hot ? clWhite : clBlack);
  c->Brush()->SetColor(hot ? clWhite : clBlack);
  draw(c);
}

void Line(TCanvas* c, int x1, int y1, int x2, int y2) {
  c->MoveTo(x1, y1);
  c->LineTo(x2, y2);
}

TPainter ArrowWith(TPainter badge, bool hot = false) {
  return [badge, hot](TCanvas* c) {
    Arrow(c);
    Badge(c, badge, hot);
  };
}

// Draws one cursor image on the key colour and registers it with alpha.
void RegisterImage(const char* Name, const TPainter& Paint) {
  TBitmap bmp;
  bmp.SetPixelFormat(pf32bit);
  bmp.SetSize(Side, Side);
  TCanvas* c = bmp.Canvas();
  c->Brush()->SetColor(Key);
  c->FillRect(Rect(0, 0, Side, Side));
  Paint(c);
  Surface out(Side, Side, 32);
  for (int y = 0; y < Side; ++y)
    for (int x = 0; x < Side; ++x) {
      const TColor p = c->Pixels(x, y);
      const uint32_t rgb = ((p & 0xFF) << 16) | (p & 0xFF00) | ((p >> 16) & 0xFF);
      out.SetPixel32(x, y, p == Key ? 0 : 0xFF000000u | rgb);
    }
  RegisterResource(TResourceKind::Cursor, TResourceKey::FromName(Name), EncodeBmpFile(out));
}

void Register(TCursor Id, const char* Name) {
  if (HCURSOR h = LoadCursor(nullptr, Name)) Screen().SetCursors(Id, h);
}

}  // namespace

void RegisterMapCursors() {
  static std::once_flag images;
  std::call_once(images, [] {
    RegisterImage("ZOOMIN", [](TCanvas* c) { Magnifier(c, true); });
    RegisterImage("ZOOMOUT", [](TCanvas* c) { Magnifier(c, false); });
    RegisterImage("IDShape", ArrowWith([](TCanvas* c) { c->Ellipse(15, 15, 23, 23); }));
    RegisterImage("IDPoint", ArrowWith([](TCanvas* c) { c->Rectangle(18, 18, 21, 21); }));
    RegisterImage("Distance", ArrowWith([](TCanvas* c) {
                    Line(c, 14, 23, 24, 13);
                    for (int k = 0; k < 3; ++k) Line(c, 16 + 3 * k, 21 - 3 * k, 18 + 3 * k, 23 - 3 * k);
                  }));
    RegisterImage("OpenHand", [](TCanvas* c) { Hand(c, false); });
    RegisterImage("CloseHand", [](TCanvas* c) { Hand(c, true); });
    auto minus = [](TCanvas* c) { Line(c, 15, 19, 23, 19); };
    auto plus = [](TCanvas* c) {
      Line(c, 15, 19, 24, 19);
      Line(c, 19, 15, 19, 24);
    };
    RegisterImage("NodeDelete", ArrowWith(minus));
    RegisterImage("NodeDeleteHot", ArrowWith(minus, true));
    RegisterImage("NodeAdd", ArrowWith(plus));
    RegisterImage("NodeAddHot", ArrowWith(plus, true));
    RegisterImage("Pick", ArrowWith([](TCanvas* c) {
                    Line(c, 15, 19, 24, 19);
                    Line(c, 19, 15, 19, 24);
                    c->Polygon({{19, 14}, {17, 16}, {21, 16}});
                    c->Polygon({{19, 24}, {17, 22}, {21, 22}});
                  }));
    RegisterImage("NodePick", ArrowWith([](TCanvas* c) { c->Rectangle(16, 16, 23, 23); }));
    RegisterImage("CUTLINE", ArrowWith([](TCanvas* c) {
                    Line(c, 15, 15, 24, 24);
                    Line(c, 23, 15, 14, 24);
                  }));
    RegisterImage("NewEllipse", ArrowWith([](TCanvas* c) {
                    c->Brush()->SetStyle(bsClear);
                    c->Ellipse(14, 16, 25, 23);
                  }));
    RegisterImage("NEWRECT", ArrowWith([](TCanvas* c) {
                    c->Brush()->SetStyle(bsClear);
                    c->Rectangle(14, 16, 25, 23);
                  }));
    RegisterImage("NewLine", ArrowWith([](TCanvas* c) { c->Polyline({{14, 23}, {18, 16}, {21, 21}, {24, 14}}); }));
    RegisterImage("NewPolygon", ArrowWith([](TCanvas* c) {
                    c->Brush()->SetStyle(bsClear);
                    c->Polygon({{14, 22}, {17, 14}, {24, 17}, {22, 24}});
                  }));
    RegisterImage("NewPoint", ArrowWith([](TCanvas* c) { c->Ellipse(17, 17, 22, 22); }));
  });
  static const struct {
    TCursor id;
    const char* name;
  } cursors[] = {{crZoomIn, "ZOOMIN"},         {crZoomOut, "ZOOMOUT"},     {crIDShape, "IDShape"},
                 {crIDPoint, "IDPoint"},       {crDistance, "Distance"},   {crOpenHand, "OpenHand"},
                 {crCloseHand, "CloseHand"},   {crNodeDelete, "NodeDelete"}, {crPick, "Pick"},
                 {crNodeAdd, "NodeAdd"},       {crNodePick, "NodePick"},   {crCutLine, "CUTLINE"},
                 {crNewEllipse, "NewEllipse"}, {crNewRect, "NEWRECT"},     {crNewLine, "NewLine"},
                 {crNewPolygon, "NewPolygon"}, {crNewPoint, "NewPoint"},   {crNodeDeleteHot, "NodeDeleteHot"},
                 {crNodeAddHot, "NodeAddHot"}};
  // The screen's cursor table goes with the window system: registered again when it is new.
  for (const auto& k : cursors)
    if (Screen().Cursors(k.id) == Screen().Cursors(crArrow)) Register(k.id, k.name);
}

void RegisterDataGridCursors() {
  static std::once_flag images;
  std::call_once(images, [] {
    auto arrow = [](std::vector<TPoint> pts) {
      return [pts](TCanvas* c) {
        c->Pen()->SetColor(clWhite);
        c->Brush()->SetColor(clBlack);
        c->Polygon(pts);
      };
    };
    RegisterImage("SHEETALL", arrow({{0, 0}, {12, 4}, {8, 6}, {14, 12}, {12, 14}, {6, 8}, {4, 12}}));
    RegisterImage("SHEETROW", arrow({{14, 7}, {8, 1}, {8, 5}, {0, 5}, {0, 9}, {8, 9}, {8, 13}}));
    RegisterImage("SHEETCOL", arrow({{7, 14}, {1, 8}, {5, 8}, {5, 0}, {9, 0}, {9, 8}, {13, 8}}));
  });
  const struct {
    TCursor id;
    const char* name;
  } cursors[] = {{-25, "SHEETALL"}, {-26, "SHEETROW"}, {-27, "SHEETCOL"}};
  for (const auto& k : cursors)
    if (Screen().Cursors(k.id) == Screen().Cursors(crArrow)) Register(k.id, k.name);
}
