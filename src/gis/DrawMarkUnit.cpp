#include "gis/DrawMarkUnit.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "platform/gdi/Text.h"
#include "platform/rtl/Clock.h"
#include "platform/rtl/FloatFormat.h"
#include "platform/rtl/Streams.h"
#include "platform/vcl/Forms.h"

// ---- pen ----------------------------------------------------------------------------------

int TGraphicStylesPen::DerivedPenStyle(Byte LineStyle) {
  if (LineStyle <= 6) return LineStyle;
  if (LineStyle <= 18) return LineStyle - 7;
  return LineStyle - 13;
}

void TGraphicStylesPen::SetLineStyle(Byte Value) {
  if (Value == FLineStyle) return;
  FLineStyle = Value;
  const int derived = DerivedPenStyle(Value);
  // Styles the platform lacks keep their number in LineStyle and draw solid.
  SetStyle(derived <= int(psAlternate) ? TPenStyle(derived) : psSolid);
}

void TGraphicStylesPen::Assign(TPersistent* Source) {
  TPen::Assign(Source);
  if (auto* p = dynamic_cast<TGraphicStylesPen*>(Source)) SetLineStyle(p->LineStyle());
}

// ---- brush --------------------------------------------------------------------------------

namespace {

const Byte kPatterns[16][8] = {
    {0x00, 0x00, 0x00, 0x10, 0x00, 0x00, 0x00, 0x00}, {0x00, 0x00, 0x20, 0x00, 0x00, 0x04, 0x00, 0x00},
    {0x00, 0x00, 0x22, 0x00, 0x00, 0x00, 0x22, 0x00}, {0x00, 0x44, 0x00, 0x11, 0x00, 0x44, 0x00, 0x11},
    {0x00, 0x55, 0x00, 0x55, 0x00, 0x55, 0x00, 0x55}, {0x24, 0x24, 0xC3, 0x00, 0x00, 0xC3, 0x24, 0x24},
    {0xA5, 0x24, 0xC3, 0x00, 0x00, 0xC3, 0x24, 0xA5}, {0xE7, 0xE7, 0xC3, 0x00, 0x00, 0xC3, 0xE7, 0xE7},
    {0x18, 0x24, 0x42, 0x42, 0x42, 0x42, 0x24, 0x18}, {0x00, 0x3C, 0x42, 0x81, 0x81, 0x42, 0x3C, 0x00},
    {0x18, 0x24, 0x42, 0x99, 0x99, 0x42, 0x24, 0x18}, {0x99, 0x24, 0x42, 0x99, 0x99, 0x42, 0x24, 0x99},
    {0x88, 0x55, 0x22, 0x00, 0x88, 0x55, 0x22, 0x00}, {0x81, 0x42, 0x24, 0x18, 0x81, 0x42, 0x24, 0x18},
    {0x00, 0x81, 0x42, 0x42, 0x24, 0x24, 0x18, 0x00}, {0x8F, 0x08, 0x08, 0x08, 0xF8, 0x80, 0x80, 0x80},
};

}  // namespace

const Byte* FillPatternRows(Byte Style) { return Style >= 8 && Style <= 23 ? kPatterns[Style - 8] : nullptr; }

TGraphicStylesBrush::TGraphicStylesBrush(TGraphicStyles* Owner) : FOwner(Owner) {}

TGraphicStylesBrush::~TGraphicStylesBrush() = default;

TBitmap* TGraphicStylesBrush::PatternBitmap() {
  if (!FPatternBitmap) {
    FPatternBitmap = std::make_unique<TBitmap>();
    FPatternBitmap->SetPixelFormat(pf24bit);
    FPatternBitmap->SetSize(8, 8);
    FPatternBitmap->SetTransparentColor(clWhite);
    FPatternBitmap->SetTransparent(true);
  }
  return FPatternBitmap.get();
}

void TGraphicStylesBrush::SetColor(TColor Value) {
  if (Value == FFillColor) return;
  TBrush::SetColor(Value);
  FFillColor = Value;
  RebuildPattern(FFillStyle);
}

void TGraphicStylesBrush::SetBackgroundColor(TColor Value) {
  if (Value == FBackgroundColor) return;
  FBackgroundColor = Value;
  RebuildPattern(FFillStyle);
}

void TGraphicStylesBrush::SetFillStyle(Byte Value) {
  if (Value == FFillStyle) return;
  FFillStyle = Value;
  if (FOwner) FOwner->SetFillShape(Value != 1);
  RebuildPattern(Value);
}

void TGraphicStylesBrush::RebuildPattern(Byte Style) {
  FFillStyle = Style;
  if (Style <= 7) {
    SetBitmap(nullptr);
    TBrush::SetColor(FFillColor);
    SetStyle(TBrushStyle(Style));
    return;
  }
  TBrush::SetColor(FFillColor);
  TBitmap* bmp = PatternBitmap();
  if (Style == 24) {
    OnDrawPattern(this);
  } else {
    const Byte* rows = FillPatternRows(Style);  // none set for 25 and above
    TCanvas* c = bmp->Canvas();
    for (int y = 0; y < 8; ++y)
      for (int x = 0; x < 8; ++x)
        c->SetPixels(x, y, rows && (rows[y] & (0x80 >> x)) ? FFillColor : FBackgroundColor);
  }
  SetBitmap(bmp);
}

void TGraphicStylesBrush::Assign(TPersistent* Source) {
  TBrush::Assign(Source);
  if (auto* b = dynamic_cast<TGraphicStylesBrush*>(Source)) {
    FBackgroundColor = b->FBackgroundColor;
    FFillColor = b->FFillColor;
    // Our own pattern follows the copied colours even when the fill style is the same.
    if (b->FFillStyle == FFillStyle && FFillStyle >= 8)
      RebuildPattern(FFillStyle);
    else
      SetFillStyle(b->FFillStyle);
  }
}

// ---- labels -------------------------------------------------------------------------------

TSVOLabels::TSVOLabels() : FFont(std::make_unique<TFont>()) { FFont->SetName("Arial"); }

TSVOLabels::~TSVOLabels() = default;

TPoint TSVOLabels::TextOrigin(int Offset, const TPoint& P, TCanvas* Canvas) const {
  const TSize ext = Canvas->TextExtent(FText);
  const int tw = ext.cx, th = ext.cy, d = Offset, x = P.x, y = P.y;
  switch (FPosition) {
    case 0: return {x - tw / 2, y - th / 2};
    case 1: return {x - tw - d - 1, y - th / 2};
    case 2: return {x - tw - d - 1, y};
    case 3: return {x, y - th - d - 1};
    case 4: return {x + d + 7, y};
    case 5: return {x + d + 7, y - th / 2};
    case 6: return {x + d + 7, y};
    case 7: return {x, y + th + d + 7};
    case 8: return {x - tw - d - 1, y};
    default: return {x, y};
  }
}

void TSVOLabels::DrawLabel(int Offset, const TPoint& P, TCanvas* Canvas) {
  TPoint at = TextOrigin(Offset, P, Canvas);
  const TBrushStyle oldStyle = Canvas->Brush()->Style();
  Canvas->Brush()->SetStyle(bsClear);
  if (FAngle != 0) {
    const int tw = Canvas->TextWidth(FText);
    at.x = int(Round(at.x + (tw / 2) * std::fabs(std::sin(FAngle * std::numbers::pi / 180.0))));
    // The rotated font serves this text only: the canvas gets its own font back.
    TFont saved;
    saved.Assign(Canvas->Font());
    TFont rotated;
    rotated.Assign(FFont.get());
    rotated.SetOrientation(FAngle * 10);
    Canvas->SetFont(&rotated);
    Canvas->TextOut(at.x, at.y, FText);
    Canvas->SetFont(&saved);
  } else {
    Canvas->TextOut(at.x, at.y, FText);
  }
  Canvas->Brush()->SetStyle(oldStyle);
}

// ---- styles -------------------------------------------------------------------------------

namespace {

bool HasWingdings() {
  static const bool has = [] {
    const auto& fonts = Screen().Fonts();
    return std::find(fonts.begin(), fonts.end(), String("Wingdings")) != fonts.end();
  }();
  return has;
}

TColor RandomColor() {
  auto draw = [] {
    const TColor r = Random(256);
    const TColor g = Random(256);
    const TColor b = Random(256);
    return r | (g << 8) | (b << 16);
  };
  TColor c = draw();
  if (c == 0) c = draw();
  return c;
}

}  // namespace

TGraphicStyles::TGraphicStyles() {
  FBrush = std::make_unique<TGraphicStylesBrush>(this);
  FBrush->SetColor(RandomColor());
  FPen = std::make_unique<TGraphicStylesPen>();
}

TGraphicStyles::~TGraphicStyles() = default;

TFont* TGraphicStyles::MarkFont() {
  if (!FMarkFont) {
    FMarkFont = std::make_unique<TFont>();
    if (HasWingdings()) FMarkFont->SetName("Wingdings");
  }
  return FMarkFont.get();
}

TSVOLabels* TGraphicStyles::Labels() {
  if (!FLabels) FLabels = std::make_unique<TSVOLabels>();
  return FLabels.get();
}

void TGraphicStyles::Assign(TPersistent* Source) {
  if (auto* s = dynamic_cast<TGraphicStyles*>(Source)) {
    AssignStyles(s);
    return;
  }
  TPersistent::Assign(Source);
}

void TGraphicStyles::AssignStyles(TGraphicStyles* Source) {
  if (!Source) {
    TPersistent::Assign(nullptr);
    return;
  }
  if (Source == this) return;
  FPointKind = Source->FPointKind;
  FPointSize = Source->FPointSize;
  FPen->Assign(Source->FPen.get());
  FBrush->Assign(Source->FBrush.get());
  FFillShape = Source->FFillShape;  // after the brush, which sets it from the fill style
  if (Source->FMarkFont)
    MarkFont()->Assign(Source->FMarkFont.get());
  else
    FMarkFont.reset();
  FMarkChar = Source->FMarkChar;
  FLayerStyle = Source->FLayerStyle;
  FSelectionColor = Source->FSelectionColor;
}

void TGraphicStyles::DrawMarkShape(TCanvas* Canvas, int Kind, const TPoint& P) {
  const int r = FPointSize + 2, x = P.x, y = P.y;
  switch (Kind) {
    case 0: Canvas->Ellipse(x - r, y - r, x + r + 1, y + r + 1); break;
    case 1: Canvas->Rectangle(x - r, y - r, x + r + 1, y + r + 1); break;
    case 2: Canvas->Polygon({{x, y - r}, {x - r, y}, {x, y + r}, {x + r, y}}); break;
    case 3: Canvas->Polygon({{x, y - r}, {x - r, y + r}, {x + r, y + r}}); break;
    case 4: Canvas->Polygon({{x, y + r}, {x - r, y - r}, {x + r, y - r}}); break;
    case 5: Canvas->Ellipse(x - (r - 2), y - (r - 2), x + r - 1, y + r - 1); break;
    case 6:
      Canvas->MoveTo(x - r, y);
      Canvas->LineTo(x + r + 1, y);
      Canvas->MoveTo(x, y - r);
      Canvas->LineTo(x, y + r + 1);
      break;
    case 7:
      Canvas->MoveTo(x - r, y - r);
      Canvas->LineTo(x + r + 1, y + r + 1);
      Canvas->MoveTo(x + r, y - r);
      Canvas->LineTo(x - r - 1, y + r + 1);
      break;
  }
}

void TGraphicStyles::DrawPoint(TObject* Sender, TCanvas* Canvas, const TPoint& P) {
  Canvas->Pen()->SetStyle(psSolid);
  // Kinds 8..17: an outline mark, then an inner one.
  static const Byte kCombined[10][2] = {{6, 7}, {0, 6}, {0, 7}, {1, 6}, {1, 7},
                                        {2, 6}, {2, 7}, {0, 5}, {1, 5}, {2, 5}};
  const int kind = FPointKind;
  if (kind <= 7) {
    DrawMarkShape(Canvas, kind, P);
  } else if (kind <= 14) {
    DrawMarkShape(Canvas, kCombined[kind - 8][0], P);
    DrawMarkShape(Canvas, kCombined[kind - 8][1], P);
  } else if (kind <= 17) {
    const TColor inner = Canvas->Brush()->Color();
    if (FFillShape) {
      Canvas->Brush()->SetStyle(bsClear);
      DrawMarkShape(Canvas, kCombined[kind - 8][0], P);
      Canvas->Brush()->SetStyle(bsSolid);
      Canvas->Brush()->SetColor(inner);
    } else {
      DrawMarkShape(Canvas, kCombined[kind - 8][0], P);
    }
    DrawMarkShape(Canvas, 5, P);
  } else if (kind == 18) {
    TFont saved;
    saved.Assign(Canvas->Font());
    Canvas->SetFont(MarkFont());
    const String text(1, char(FMarkChar));
    RECT r{0, 0, 0, 0};
    DrawText(Canvas->Handle(), text, int(text.size()), &r, DT_CALCRECT | DT_NOPREFIX | DT_SINGLELINE);
    Canvas->TextOut(P.x - (r.right - r.left) / 2, P.y - (r.bottom - r.top) / 2, text);
    Canvas->SetFont(&saved);
  } else if (kind == 20) {
    OnDrawPoint(Sender, Canvas, P, FPointSize);
  }
}

void TGraphicStyles::SaveToStream(int Version, TStream& Stream) {
  Byte b[17] = {};
  auto put32 = [&b](int at, uint32_t v) {
    for (int i = 0; i < 4; ++i) b[at + i] = Byte(v >> (8 * i));
  };
  b[0] = FLayerStyle;
  put32(1, uint32_t(FBrush->Color()));
  b[5] = FBrush->FillStyle();
  put32(9, uint32_t(FPen->Color()));
  b[13] = FPen->LineStyle();
  Stream.WriteBuffer(b, sizeof b);
}

bool TGraphicStyles::LoadFromStream(int Version, TStream& Stream) {
  if (Version < 100) return true;
  Byte b[17];
  Stream.ReadBuffer(b, sizeof b);  // whole or nothing: the style changes only after this
  auto get32 = [&b](int at) {
    uint32_t v = 0;
    for (int i = 0; i < 4; ++i) v |= uint32_t(b[at + i]) << (8 * i);
    return TColor(v);
  };
  FLayerStyle = b[0];
  FBrush->SetColor(get32(1));
  FBrush->SetFillStyle(b[5]);
  FPen->SetColor(get32(9));
  FPen->SetLineStyle(b[13]);
  return true;
}
