// Shapes drawn through a view: holes, selection, vertex marks, blinking, deep zoom; the sheet
// of marks, fill patterns and cased lines; and the shape preview as a user sees it: fitted,
// zoomed in and out, panned and selected with a rubber band. Pictures are compared with the
// reference images in reference/ (rewritten with BX_UPDATE_REFERENCES=1).

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <functional>
#include <limits>

#include "GisTestUtil.h"
#include "gis/GISImage.h"
#include "gis/GISShapeList.h"
#include "platform/gdi/Text.h"
#include "platform/rtl/Exceptions.h"
#include "platform/win/ScreenReference.h"

using namespace gistest;

namespace {

constexpr const char* kReferences = "tests/gis/reference";
constexpr const char* kCaptures = "gis";

// A control that paints whatever the test gives it.
class TSheet : public TCustomControl {
  BX_CLASS(TSheet, TCustomControl)
public:
  explicit TSheet(TComponent* AOwner) : TCustomControl(AOwner) {}
  std::function<void(TCanvas*)> Painter;

protected:
  void Paint() override {
    if (Painter) Painter(Canvas());
  }
};

class Drawing : public GisScreenTest {
protected:
  Drawing() {
    FScreenWidth = 420;
    FScreenHeight = 340;
  }
  void SetUp() override {
    GisScreenTest::SetUp();
    const char* font = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
    if (!std::filesystem::exists(font)) GTEST_SKIP() << "test font missing";
    SetTextFontFileOverride(font);
    FForm = std::make_unique<TForm>(nullptr, 0);
    FForm->SetBorderStyle(bsNone);
    FForm->SetBounds(0, 0, 420, 340);
    FForm->SetColor(clBtnFace);
    FForm->Show();
  }
  void TearDown() override {
    FForm.reset();
    FLists.clear();
    SetTextFontFileOverride("");
    GisScreenTest::TearDown();
  }
  // A view of the world rectangle (minX, minY) - (minX + W, minY + H) at one unit per pixel.
  static TSVOViewParams View(double minX, double minY, int W, int H, double scale = 1) {
    TSVOViewParams v;
    v.Extent = TSVOExtent{minX, minY, minX + W * scale, minY + H * scale};
    v.Width = W;
    v.Height = H;
    v.ScaleX = v.ScaleY = scale;
    return v;
  }
  static std::unique_ptr<TBitmap> Canvas(int W, int H) {
    auto b = std::make_unique<TBitmap>();
    b->SetPixelFormat(pf32bit);
    b->SetSize(W, H);
    b->Canvas()->Brush()->SetColor(clWhite);
    b->Canvas()->FillRect(Rect(0, 0, W, H));
    return b;
  }
  std::vector<std::unique_ptr<TSVOShapeList>> FLists;
};

TEST_F(Drawing, HolesSelectionAndVertexMarks) {
  auto bmp = Canvas(60, 60);
  TCanvas* c = bmp->Canvas();
  TSVOPolygonShape p(nullptr, Points({{10, 10}, {50, 10}, {50, 50}, {10, 50}, {10, 10}}).get());
  p.AddPart(Points({{20, 20}, {40, 20}, {40, 40}, {20, 40}, {20, 20}}).get());  // same orientation
  p.Styles()->Brush()->SetColor(clBlue);
  const TSVOViewParams v = View(0, 0, 60, 60);
  p.Draw(c, v);
  EXPECT_EQ(c->Pixels(15, 30), clBlue);
  EXPECT_EQ(c->Pixels(30, 30), clWhite);  // the hole stays unfilled
  EXPECT_EQ(c->Pixels(30, 10), clBlack);  // the outline, y up: world y 50 is pixel row 10
  p.SetSelected(true);
  p.Draw(c, v);
  EXPECT_EQ(c->Pixels(30, 10), clYellow);
  p.SetSelected(false);
  p.Draw(c, v);
  EXPECT_EQ(c->Pixels(30, 10), clBlack);

  // Vertex marks: circles, the last vertex of each part a red plus and cross.
  p.SetEditNodes(true);
  p.Draw(c, v);
  EXPECT_EQ(c->Pixels(14, 10), clBlack);  // the circle mark at the vertex (10, 50)
  EXPECT_EQ(c->Pixels(10, 10), clBlue);   // its filled inside
  EXPECT_EQ(c->Pixels(10 + 3, 50 - 3), clRed);  // the cross arm at the last vertex (10, 10)
}

TEST_F(Drawing, BlinkLeavesThePictureAndTakesItsTime) {
  auto bmp = Canvas(40, 40);
  TCanvas* c = bmp->Canvas();
  TSVOLineShape line(nullptr, Points({{5, 5}, {35, 35}}).get());
  line.Styles()->Pen()->SetWidth(3);
  const TSVOViewParams v = View(0, 0, 40, 40);
  line.Draw(c, v);
  std::vector<TColor> before;
  for (int y = 0; y < 40; ++y)
    for (int x = 0; x < 40; ++x) before.push_back(c->Pixels(x, y));
  const UInt64 t = GetTickCount64();
  line.Blink(3, 150, c, v);
  EXPECT_EQ(GetTickCount64() - t, 6u * 150);  // six passes, each followed by the pause
  size_t k = 0;
  for (int y = 0; y < 40; ++y)
    for (int x = 0; x < 40; ++x) ASSERT_EQ(c->Pixels(x, y), before[k++]) << x << "," << y;
}

TEST_F(Drawing, DeepZoomOnLargeCoordinatesStaysSound) {
  // A large polygon and a long line far beyond the 32-bit pixel range of this view.
  auto bmp = Canvas(50, 50);
  TCanvas* c = bmp->Canvas();
  TSVOPolygonShape p(nullptr, Points({{-4e6, -4e6}, {4e6, -4e6}, {4e6, 4e6}, {-4e6, 4e6}, {-4e6, -4e6}}).get());
  p.AddPart(Points({{1e-4, 1e-4}, {2e-4, 1e-4}, {2e-4, 2e-4}, {1e-4, 2e-4}, {1e-4, 1e-4}}).get());
  p.Styles()->Brush()->SetColor(clGreen);
  TSVOLineShape l(nullptr, Points({{-4e6, 1.5e-4}, {4e6, 1.5e-4}}).get());
  l.Styles()->Pen()->SetColor(clRed);
  const TSVOViewParams v = View(0, 0, 50, 50, 5e-6);  // 5e-6 world units a pixel
  p.Draw(c, v);
  l.Draw(c, v);
  EXPECT_EQ(c->Pixels(5, 5), clGreen);
  EXPECT_EQ(c->Pixels(45, 45), clGreen);
  EXPECT_EQ(c->Pixels(30, 25), clWhite);  // inside the hole (world 1.5e-4, 1.25e-4)
  EXPECT_EQ(c->Pixels(25, 20), clRed);    // the line through the hole at world y 1.5e-4
  EXPECT_EQ(c->Pixels(0, 20), clRed);
  EXPECT_EQ(c->Pixels(49, 20), clRed);
}

// Cased lines of any width draw what lies in the view: a window onto a picture shows the
// picture's pixels there (the outline widened for the window is cut out of its sight), and a
// casing far wider than the view leaves only the centre line in it.
TEST_F(Drawing, CasedLinesOfAnyWidthDrawWhatLiesInTheView) {
  constexpr int W = 240, H = 150;
  // The line seen through a view of w x h pixels whose top left is the picture's (x0, y0).
  auto draw = [](int x0, int y0, int w, int h, int width, int lineStyle) {
    auto bmp = Canvas(w, h);
    TSVOLineShape line(nullptr, Points({{10, 20}, {90, 70}, {150, 40}, {230, 110}, {200, 140}}).get());
    line.Styles()->Pen()->SetWidth(width);
    line.Styles()->Pen()->SetColor(TColor(0x404040));
    line.Styles()->Pen()->SetLineStyle(Byte(lineStyle));
    TSVOViewParams v;
    v.Extent = TSVOExtent{double(x0), double(H - y0 - h), double(x0 + w), double(H - y0)};
    v.Width = w;
    v.Height = h;
    v.ScaleX = v.ScaleY = 1;
    line.Draw(bmp->Canvas(), v);
    return bmp;
  };
  const TRect windows[] = {{0, 0, 40, 30}, {20, 30, 80, 70}, {140, 60, 210, 110}, {200, 100, 240, 150}};
  for (int lineStyle : {7, 8}) {
    for (int width : {5, 41, 99999}) {
      auto whole = draw(0, 0, W, H, width, lineStyle);
      for (const TRect& w : windows) {
        auto part = draw(w.left, w.top, int(w.right - w.left), int(w.bottom - w.top), width, lineStyle);
        for (int y = 0; y < int(w.bottom - w.top); ++y)
          for (int x = 0; x < int(w.right - w.left); ++x)
            ASSERT_EQ(part->Canvas()->Pixels(x, y), whole->Canvas()->Pixels(w.left + x, w.top + y))
                << "style " << lineStyle << ", width " << width << ", window at " << w.left << "," << w.top << ": "
                << x << "," << y;
      }
      if (width < 99999) continue;
      // The casing lies 50 000 pixels out: the centre line alone, as the plain style draws its
      // dashes (the plain line fills its gaps with the brush, the cased one leaves them clear).
      auto centre = draw(0, 0, W, H, 1, lineStyle - 7);
      int ink = 0;
      for (int y = 0; y < H; ++y)
        for (int x = 0; x < W; ++x) {
          const bool dash = centre->Canvas()->Pixels(x, y) == TColor(0x404040);
          ASSERT_EQ(whole->Canvas()->Pixels(x, y), dash ? TColor(0x404040) : clWhite)
              << "style " << lineStyle << ": " << x << "," << y;
          ink += dash;
        }
      EXPECT_GT(ink, 100) << lineStyle;
    }
  }
}

TEST_F(Drawing, SheetOfMarksPatternsAndCasedLines) {
  auto* sheet = new TSheet(FForm.get());
  sheet->SetParent(FForm.get());
  sheet->SetBounds(0, 0, 420, 340);
  sheet->Painter = [](TCanvas* c) {
    c->Brush()->SetColor(clWhite);
    c->FillRect(Rect(0, 0, 420, 340));
    struct TCustom {
      void Draw(TObject*, TCanvas* C, TPoint P, int Size) {
        C->MoveTo(P.x - Size, P.y - Size);
        C->LineTo(P.x + Size + 1, P.y + Size + 1);
      }
    } custom;
    // Marks 0..20 in two sizes.
    for (int row = 0; row < 2; ++row)
      for (int kind = 0; kind <= 20; ++kind) {
        TGraphicStyles s;
        s.SetPointKind(Byte(kind));
        s.SetPointSize(row == 0 ? 2 : 5);
        s.OnDrawPoint = TDrawPointEvent(&custom, &TCustom::Draw);
        c->Pen()->SetColor(clBlack);
        c->Brush()->SetStyle(bsSolid);
        c->Brush()->SetColor(row == 0 ? clRed : TColor(0xF0CAA6));
        s.DrawPoint(nullptr, c, TPoint{12 + kind * 19, row == 0 ? 12 : 34});
      }
    // Fill styles 0..24 and one beyond the patterns.
    struct TPattern {
      void Draw(TObject* Sender) {
        TCanvas* p = static_cast<TGraphicStylesBrush*>(Sender)->PatternBitmap()->Canvas();
        for (int i = 0; i < 8; ++i) p->SetPixels(i, 7 - i, clNavy);
      }
    } pattern;
    for (int style = 0; style <= 25; ++style) {
      TGraphicStyles s;
      s.Brush()->OnDrawPattern = TNotifyEvent(&pattern, &TPattern::Draw);
      s.Brush()->SetColor(clNavy);
      s.Brush()->SetFillStyle(Byte(style == 25 ? 30 : style));
      c->Brush()->Assign(s.Brush());
      c->Pen()->SetColor(clGray);
      const int x = 6 + (style % 13) * 31, y = 56 + (style / 13) * 31;
      c->Rectangle(x, y, x + 26, y + 26);
    }
    // Line styles 0..25 with a 5-pixel pen: cased from 7 on.
    for (int ls = 0; ls <= 25; ++ls) {
      TSVOLineShape line(nullptr, Points({{0, 0}, {70, 0}, {90, 8}, {180, 8}}).get());
      line.Styles()->Pen()->SetWidth(5);
      line.Styles()->Pen()->SetColor(TColor(0x404040));
      line.Styles()->Pen()->SetLineStyle(Byte(ls));
      const int x = 10 + (ls / 13) * 205, y = 130 + (ls % 13) * 16;
      TSVOViewParams v;
      v.Extent = TSVOExtent{-double(x), double(y) - 340, 420.0 - x, double(y)};
      v.Width = 420;
      v.Height = 340;
      v.ScaleX = v.ScaleY = 1;
      line.Draw(c, v);
    }
  };
  Pump();
  ExpectScreenMatchesReference(kReferences, kCaptures, "sheet");
}

// The shape preview of the main window, built the way the window builds it.
class Preview : public Drawing {
protected:
  void AddShape(bool IsLine, TColor Colour, std::initializer_list<TXY> xy, std::initializer_list<TXY> hole = {}) {
    auto points = Points(xy);
    if (IsLine) {
      auto* s = new TSVOLineShape(FLines, points.get());
      s->Styles()->Pen()->SetColor(Colour);
    } else {
      auto* s = new TSVOPolygonShape(FPolygons, points.get());
      s->Styles()->Brush()->SetColor(Colour);
      if (hole.size()) s->AddPart(Points(hole).get());
    }
  }
  void SetUp() override {
    Drawing::SetUp();
    if (IsSkipped()) return;
    FPolygons = FLists.emplace_back(std::make_unique<TSVOShapeList>()).get();
    FLines = FLists.emplace_back(std::make_unique<TSVOShapeList>()).get();
    FMap = new TSVOGISImage(FForm.get());
    FMap->SetParent(FForm.get());
    FMap->SetBounds(10, 10, 347, 283);
    FMap->SetMode(moPan);
    FMap->SetImageStretchMethod(stHermite);
    FMap->SetColor(clWhite);
    FMap->SetBorderStyle(bsSingle);
    AddShape(false, TColor(0xF0CAA6), {{10.00, 50.00}, {10.08, 50.00}, {10.10, 50.05}, {10.04, 50.08}, {9.99, 50.05},
                                       {10.00, 50.00}});  // water
    AddShape(false, clWhite, {{10.03, 50.02}, {10.06, 50.02}, {10.06, 50.04}, {10.03, 50.04}, {10.03, 50.02}});
    AddShape(false, clGreen, {{10.12, 50.00}, {10.20, 50.00}, {10.20, 50.07}, {10.12, 50.07}, {10.12, 50.00}},
             {{10.14, 50.02}, {10.18, 50.02}, {10.16, 50.05}, {10.14, 50.02}});
    AddShape(true, clBlack, {{9.98, 50.09}, {10.05, 50.06}, {10.11, 50.085}, {10.21, 50.03}});  // road
    AddShape(true, clGray, {{9.97, 49.99}, {10.10, 50.10}, {10.24, 50.12}});                    // railroad
    FMap->AddShapeList(FPolygons);
    FMap->AddShapeList(FLines);
    Pump();
  }
  TPoint At(int X, int Y) { return FMap->ClientToScreen(TPoint{X, Y}); }
  void Click(int X, int Y) {
    InjectClick(At(X, Y).x, At(X, Y).y);
    Pump();
  }
  void Drag(int X1, int Y1, int X2, int Y2) {
    InjectMouseMove(At(X1, Y1).x, At(X1, Y1).y);
    InjectMouseButton(0, true);
    Pump();
    InjectMouseMove(At((X1 + X2) / 2, (Y1 + Y2) / 2).x, At((X1 + X2) / 2, (Y1 + Y2) / 2).y);
    Pump();
    InjectMouseMove(At(X2, Y2).x, At(X2, Y2).y);
    InjectMouseButton(0, false);
    Pump();
  }
  TSVOShapeList* FPolygons = nullptr;
  TSVOShapeList* FLines = nullptr;
  TSVOGISImage* FMap = nullptr;
};

TEST_F(Preview, FittedZoomedPannedAndSelected) {
  ExpectScreenMatchesReference(kReferences, kCaptures, "preview-fitted");
  FMap->SetMode(moZoomIn);
  Click(171, 139);
  EXPECT_EQ(FMap->ZoomLevel(), 1);
  ExpectScreenMatchesReference(kReferences, kCaptures, "preview-zoomed");
  FMap->SetMode(moZoomOut);
  Click(40, 200);
  EXPECT_EQ(FMap->ZoomLevel(), 0);
  ExpectScreenMatchesReference(kReferences, kCaptures, "preview-fitted");  // pixel for pixel
  FMap->SetMode(moPan);
  Drag(100, 100, 160, 130);
  ExpectScreenMatchesReference(kReferences, kCaptures, "preview-panned");
  FMap->SetMode(moDefault);
  Drag(60, 40, 240, 150);
  EXPECT_GT(FLines->SelectionCount(), 0);
  int yellow = 0;
  for (int y = 0; y < 279; ++y)
    for (int x = 0; x < 343; ++x) yellow += ScreenPixel(At(x, y).x, At(x, y).y) == 0xFFFF00u;
  EXPECT_GT(yellow, 50);
  ExpectScreenMatchesReference(kReferences, kCaptures, "preview-selected");
}

}  // namespace

// An image layer: a picture of four coloured quarters with a diagonal stripe, 60 x 40 pixels
// over the world rectangle (0, 0) - (600, 400), under a triangle.
class ImageLayer : public Drawing {
protected:
  void SetUp() override {
    Drawing::SetUp();
    if (IsSkipped()) return;
    FPicture = std::make_unique<TBitmap>();
    FPicture->SetPixelFormat(pf24bit);
    FPicture->SetSize(60, 40);
    TCanvas* c = FPicture->Canvas();
    const TColor quarters[] = {TColor(0x3050D0), TColor(0x40B040), TColor(0xC08030), TColor(0x30C0C0)};
    for (int q = 0; q < 4; ++q) {
      c->Brush()->SetColor(quarters[q]);
      c->FillRect(Rect((q % 2) * 30, (q / 2) * 20, (q % 2) * 30 + 30, (q / 2) * 20 + 20));
    }
    c->Pen()->SetColor(clWhite);
    c->Pen()->SetWidth(3);
    c->MoveTo(0, 0);
    c->LineTo(60, 40);
    NewMap();
  }
  // A fresh map with its triangle, in place of the one before.
  void NewMap() {
    delete FMap;
    FMap = new TSVOGISImage(FForm.get());
    FMap->SetParent(FForm.get());
    FMap->SetBounds(10, 10, 347, 283);
    FMap->SetColor(clWhite);
    FMap->SetImageStretchMethod(stTriangle);
    auto* list = FLists.emplace_back(std::make_unique<TSVOShapeList>()).get();
    auto* s = new TSVOPolygonShape(list, Points({{100, 100}, {300, 100}, {200, 300}, {100, 100}}).get());
    s->Styles()->Brush()->SetColor(clNavy);
    FMap->AddShapeList(list);
    Pump();
  }
  // The triangle's middle, on the map's bitmap and on the screen.
  void ExpectTheTriangleDrawn() {
    const TPoint t = FMap->WorldToScreen(DoublePoint(200, 160));
    EXPECT_EQ(MapPixel(t.x, t.y), clNavy);
    const TPoint s = FMap->ClientToScreen(t);
    EXPECT_EQ(ScreenPixel(s.x, s.y), 0x000080u);
  }
  TColor MapPixel(int X, int Y) { return FMap->Bitmap()->Canvas()->Pixels(X, Y); }
  void Click(int X, int Y) {
    const TPoint p = FMap->ClientToScreen(TPoint{X, Y});
    InjectClick(p.x, p.y);
    Pump();
  }
public:
  // The before-draw handler runs this.
  void BeforeDraw(TObject* Sender, TSVOImageLayer* Image, bool& Cancel) { FBeforeDraw(Sender, Image, Cancel); }

protected:
  std::function<void(TObject*, TSVOImageLayer*, bool&)> FBeforeDraw;
  std::unique_ptr<TBitmap> FPicture;
  TSVOGISImage* FMap = nullptr;
};

TEST_F(ImageLayer, UnzoomedAtItsOwnSizeAndZoomedResampled) {
  TSVOImageLayer* layer = FMap->AttachImage(*FPicture, TSVOExtent{0, 0, 600, 400});
  EXPECT_EQ(FMap->ImageLayerCount(), 1);
  EXPECT_DOUBLE_EQ(FMap->ImageResolutionX(), 10);
  FMap->RedrawMap();
  Pump();
  // Unzoomed the picture keeps its pixels: 60 x 40 at the screen point of its top-left corner.
  const TPoint at = layer->ScreenPosition();
  EXPECT_EQ(MapPixel(at.x + 5, at.y + 15), TColor(0x3050D0));
  EXPECT_EQ(MapPixel(at.x + 55, at.y + 5), TColor(0x40B040));
  EXPECT_EQ(MapPixel(at.x + 5, at.y + 35), TColor(0xC08030));
  ExpectScreenMatchesReference(kReferences, kCaptures, "image-layer-unzoomed");

  FMap->SetMode(moZoomIn);
  Click(173, 141);
  ASSERT_EQ(FMap->ZoomLevel(), 1);
  // Zoomed, the part in view is resampled over the whole map: the world point of a pixel
  // shows the picture's colour there.
  const TDoublePoint w = FMap->ScreenToWorldPlain(20, 250);
  ASSERT_LT(w.X, 290);
  ASSERT_LT(w.Y, 190);
  EXPECT_EQ(MapPixel(20, 250), TColor(0xC08030));
  ExpectScreenMatchesReference(kReferences, kCaptures, "image-layer-zoomed");
}

TEST_F(ImageLayer, CancelEmptyNoMapAndAViewInsideOnePixel) {
  TSVOImageLayer loose;
  EXPECT_FALSE(loose.Draw());
  EXPECT_EQ(loose.ScreenPosition().x, 0);
  EXPECT_EQ(loose.ScreenPosition().y, 0);

  TSVOImageLayer* layer = FMap->AttachImage(*FPicture, TSVOExtent{0, 0, 600, 400});
  int asked = 0;
  FBeforeDraw = [&](TObject* Sender, TSVOImageLayer* Image, bool& Cancel) {
    ++asked;
    EXPECT_EQ(Sender, FMap);
    EXPECT_EQ(Image, layer);
    Cancel = true;
  };
  layer->OnBeforeDraw = TGISImageEvent(static_cast<ImageLayer*>(this), &ImageLayer::BeforeDraw);
  FMap->RedrawMap();
  EXPECT_GT(asked, 0);
  const TPoint at = layer->ScreenPosition();
  EXPECT_EQ(MapPixel(at.x + 5, at.y + 15), clWhite);  // nothing drawn
  EXPECT_FALSE(layer->Draw());
  layer->OnBeforeDraw = nullptr;

  // Zoomed far inside one picture pixel the layer still draws that pixel, every time.
  FMap->ZoomToRect(TSVOExtent{152.2, 252.2, 152.4, 252.35});
  EXPECT_GE(FMap->ZoomLevel(), 1);
  EXPECT_NO_THROW(FMap->RedrawMap());
  EXPECT_GE(layer->SourceRect().right, 1);  // width
  EXPECT_GE(layer->SourceRect().bottom, 1);  // height
  EXPECT_TRUE(layer->Draw());
  const TDoublePoint w = FMap->ScreenToWorldPlain(170, 140);
  const int px = int(w.X / 10), py = int((400 - w.Y) / 10);
  ASSERT_TRUE(px >= 0 && px < 60 && py >= 0 && py < 40);
  EXPECT_EQ(MapPixel(170, 140), FPicture->Canvas()->Pixels(px, py));

  // A handler may free the layer it is asked about: drawing stops quietly.
  FBeforeDraw = [&](TObject*, TSVOImageLayer* Image, bool&) { FMap->RemoveImageLayer(Image); };
  layer->OnBeforeDraw = TGISImageEvent(static_cast<ImageLayer*>(this), &ImageLayer::BeforeDraw);
  EXPECT_NO_THROW(FMap->RedrawMap());
  EXPECT_EQ(FMap->ImageLayerCount(), 0);
}

// A layer whose extent is no rectangle of numbers, or one far below a pixel, leaves itself
// out and never the map: the triangle over it draws at every zoom, in and out.
TEST_F(ImageLayer, ABadExtentSpoilsItsOwnLayerNeverTheMap) {
  const double inf = std::numeric_limits<double>::infinity(), nan = std::nan("");
  // Attaching refuses an extent that is not finite, and adds nothing.
  EXPECT_THROW(FMap->AttachImage(*FPicture, TSVOExtent{0, 0, inf, 400}), EInvalidOperation);
  EXPECT_EQ(FMap->ImageLayerCount(), 0);

  struct Row {
    const char* What;
    TSVOExtent Extent;
    bool Attached;  // attached with it, else given it after attaching
  };
  const Row rows[] = {
      {"1e-12 wide", {0, 0, 1e-12, 400}, true},
      {"1e-12 square in the triangle", {190, 150, 190 + 1e-12, 150 + 1e-12}, true},
      {"infinite", {0, 0, inf, 400}, false},
      {"infinite every way", {-inf, -inf, inf, inf}, false},
      {"not a number", {nan, 0, 600, nan}, false},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.What);
    NewMap();
    TSVOImageLayer* layer = FMap->AttachImage(*FPicture, r.Attached ? r.Extent : TSVOExtent{0, 0, 600, 400});
    if (!r.Attached) layer->SetExtent(r.Extent);
    const char* steps[] = {"fitted", "zoomed in", "zoomed out", "zoomed out again", "fitted again"};
    for (int step = 0; step < 5; ++step) {
      SCOPED_TRACE(steps[step]);
      switch (step) {
        case 0: EXPECT_NO_THROW(FMap->ZoomAll()); break;
        case 1: EXPECT_NO_THROW(FMap->ZoomToRect(TSVOExtent{120, 110, 280, 260})); break;
        case 2:
        case 3: EXPECT_NO_THROW(FMap->ZoomOut()); break;
        default: EXPECT_NO_THROW(FMap->ZoomToFirst()); break;
      }
      EXPECT_NO_THROW(FMap->RedrawMap());
      Pump();
      ExpectTheTriangleDrawn();
    }
  }
}

// Zoomed out, the picture is drawn at its place and size over the map, not cut out at the
// size of the view (which grows with every step out, beyond what memory holds).
TEST_F(ImageLayer, ZoomedOutThePictureKeepsItsPlace) {
  FMap->AttachImage(*FPicture, TSVOExtent{0, 0, 600, 400});
  FMap->ZoomOut();
  ASSERT_LT(FMap->ZoomLevel(), 0);
  Pump();
  const TPoint a = FMap->WorldToScreen(DoublePoint(0, 400)), b = FMap->WorldToScreen(DoublePoint(600, 0));
  ASSERT_GT(b.x - a.x, 100);
  // (The view is taken in whole picture pixels, three map pixels here: the edges may move by
  // one and a half.)
  EXPECT_EQ(MapPixel(a.x + 8, b.y - 8), TColor(0xC08030));  // bottom-left quarter
  EXPECT_EQ(MapPixel(b.x - 8, a.y + 8), TColor(0x40B040));  // top-right quarter
  EXPECT_EQ(MapPixel(a.x - 8, a.y + 8), clWhite);            // left of the picture
  EXPECT_EQ(MapPixel(b.x + 8, b.y - 8), clWhite);            // right of it
  EXPECT_EQ(MapPixel(a.x + 8, b.y + 8), clWhite);            // below it
  ExpectScreenMatchesReference(kReferences, kCaptures, "image-layer-zoomed-out");

  // 1.5 ^ 30 times as wide, the picture is less than a pixel: the map keeps its colour.
  for (int i = 0; i < 30; ++i) EXPECT_NO_THROW(FMap->ZoomOut());
  ASSERT_LT(FMap->ZoomLevel(), 0);
  Pump();
  for (const TPoint& p : {TPoint{5, 5}, TPoint{170, 140}, TPoint{300, 250}}) EXPECT_EQ(MapPixel(p.x, p.y), clWhite);
}

// Pie charts over a polygon list with two value fields, and their legend.
class PieCharts : public Drawing {
protected:
  void SetUp() override {
    Drawing::SetUp();
    if (IsSkipped()) return;
    FList = FLists.emplace_back(std::make_unique<TSVOShapeList>()).get();
    for (const char* name : {"Wheat", "Corn", "Rice"}) {
      TSVODataField* f = FList->DataFields()->NewField();
      f->SetName(name);
      f->SetDataType(ftFloat);
    }
    FMap = new TSVOGISImage(FForm.get());
    FMap->SetParent(FForm.get());
    FMap->SetBounds(10, 10, 347, 283);
    FMap->SetColor(clWhite);
  }
  TSVOShapeObject* Square(double X, double Y, const char* Wheat, const char* Corn, const char* Rice) {
    auto* s = new TSVOPolygonShape(FList, Points({{X, Y}, {X + 10, Y}, {X + 10, Y + 10}, {X, Y + 10}, {X, Y}}).get());
    s->Styles()->Brush()->SetColor(TColor(0xE0E0E0));
    TSVORecords* r = FList->Records();
    r->SetCurrentIndex(r->Count() - 1);
    r->SetValueByName("Wheat", Wheat);
    r->SetValueByName("Corn", Corn);
    r->SetValueByName("Rice", Rice);
    return s;
  }
  TColor MapPixel(int X, int Y) { return FMap->Bitmap()->Canvas()->Pixels(X, Y); }
  TPoint Screen(double X, double Y) { return FMap->WorldToScreen(DoublePoint(X, Y)); }
  TSVOShapeList* FList = nullptr;
  TSVOGISImage* FMap = nullptr;
};

TEST_F(PieCharts, RadiusSlicesWholeDiscsAndLegend) {
  Square(-150, -150, "0", "0", "0");  // a corner for the legend
  Square(0, 0, "10", "30", "0");       // total 40: the largest chart
  Square(100, 0, "0", "0", "20");      // total 20: one slice holds it all
  Square(0, 100, "5", "5", "10");      // total 20
  Square(100, 100, "0", "0", "0");     // total 0: no chart
  FMap->AddShapeList(FList);
  TSVOPieCharts* pies = FMap->PieCharts();
  pies->SetFieldList("Wheat,Corn,Rice");
  pies->SetShapeList(FList);
  FMap->RedrawMap();
  Pump();
  EXPECT_EQ(pies->MinValue(), 0);
  EXPECT_EQ(pies->MaxValue(), 40);
  // The largest chart has MaxRadius: wheat (yellow) from twelve to three o'clock, corn (red)
  // the other three quarters.
  const TPoint a = Screen(5, 5);
  EXPECT_EQ(MapPixel(a.x + 10, a.y - 10), TColor(0x00FFFF));
  EXPECT_EQ(MapPixel(a.x - 10, a.y + 10), TColor(0x0000FF));
  EXPECT_EQ(MapPixel(a.x + 27, a.y + 5), TColor(0x0000FF));
  EXPECT_EQ(MapPixel(a.x + 33, a.y + 5), clWhite);
  // A slice that holds the whole total is the whole disc, radius 10 + 20 * 20 / 40 = 20.
  const TPoint b = Screen(105, 5);
  for (auto [dx, dy] : {std::pair{0, -15}, std::pair{15, 0}, std::pair{0, 15}, std::pair{-15, 0}})
    EXPECT_EQ(MapPixel(b.x + dx, b.y + dy), TColor(0xFF0000)) << dx << "," << dy;
  EXPECT_NE(MapPixel(b.x + 24, b.y), TColor(0xFF0000));
  // No chart for a total of 0.
  const TPoint d = Screen(105, 105);
  EXPECT_EQ(MapPixel(d.x, d.y), TColor(0xE0E0E0));
  ExpectScreenMatchesReference(kReferences, kCaptures, "pie-charts");

  // The tenth slice and later ones are yellow again.
  EXPECT_EQ(TSVOPieCharts::SliceColor(8), TColor(0x800000));
  EXPECT_EQ(TSVOPieCharts::SliceColor(9), TColor(0x00FFFF));
  EXPECT_EQ(TSVOPieCharts::SliceColor(12), TColor(0x00FFFF));

  // A hidden shape's total is 0.
  FList->Records()->Records(1)->Shape()->SetVisible(false);
  pies->ComputeValues();
  EXPECT_EQ(pies->MaxValue(), 20);
}

// A value that breaks its chart spoils that chart alone: the map, its shapes, the other
// charts and the legend draw, on every redraw.
TEST_F(PieCharts, AValueThatBreaksItsChartSpoilsThatChartAlone) {
  Square(-150, -150, "0", "0", "0");                  // a corner for the legend
  Square(0, 0, "1e308", "1e308", "0");                 // the total overflows
  Square(100, 0, "1.7976931348623157e308", "0", "0");  // the largest number, past 15 digits
  Square(200, 0, "-1e308", "0", "0");                  // the smallest total, far below 0
  Square(0, 100, "1e308", "0", "0");                   // the largest total
  Square(100, 100, "5e307", "5e307", "0");             // half of it: wheat and corn halves
  FMap->AddShapeList(FList);
  TSVOPieCharts* pies = FMap->PieCharts();
  pies->SetFieldList("Wheat,Corn,Rice");
  pies->SetShapeList(FList);
  for (int redraw = 0; redraw < 2; ++redraw) {
    EXPECT_NO_THROW(FMap->RedrawMap());
    Pump();
    EXPECT_EQ(pies->MinValue(), -1e308);
    EXPECT_EQ(pies->MaxValue(), 1e308);
    // The spoiled charts leave their squares as they are.
    for (double x : {0.0, 100.0}) {
      const TPoint p = Screen(x + 5, 5);
      EXPECT_EQ(MapPixel(p.x, p.y), TColor(0xE0E0E0)) << x;
      const TPoint s = FMap->ClientToScreen(p);
      EXPECT_EQ(ScreenPixel(s.x, s.y), 0xE0E0E0u) << x;
    }
    // The largest total and its half draw, their radii from the range between -1e308 and
    // 1e308 (beyond MaxRadius, as the formula gives for totals below 0).
    const TPoint a = Screen(5, 105), b = Screen(105, 105);
    EXPECT_EQ(MapPixel(a.x, a.y - 5), TColor(0x00FFFF));
    EXPECT_EQ(MapPixel(b.x + 5, b.y - 5), TColor(0x00FFFF));  // wheat from twelve to six
    EXPECT_EQ(MapPixel(b.x - 5, b.y + 5), TColor(0x0000FF));  // corn the other half
    // The legend's three slices.
    const TPoint l{pies->MaxRadius() + 40, FMap->View().Height - pies->MaxRadius() - 20};
    EXPECT_EQ(MapPixel(l.x + 10, l.y - 10), TColor(0x00FFFF));
    EXPECT_EQ(MapPixel(l.x, l.y + 15), TColor(0x0000FF));
    EXPECT_EQ(MapPixel(l.x - 15, l.y - 5), TColor(0xFF0000));
  }
}
