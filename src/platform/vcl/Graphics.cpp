// Colours, the graphics objects and the canvas.

#include "platform/vcl/Graphics.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "platform/gdi/Blit.h"
#include "platform/gdi/DC.h"
#include "platform/gdi/Objects.h"
#include "platform/gdi/Primitives.h"
#include "platform/gdi/SysColors.h"
#include "platform/gdi/Text.h"
#include "platform/rtl/Exceptions.h"
#include "platform/rtl/SysUtils.h"

// ---- Colours ---------------------------------------------------------------------------------

COLORREF ColorToRGB(TColor Color) {
  if ((uint32_t(Color) & 0xFF000000u) == 0xFF000000u) return GetSysColor(int(Color & 0xFF));
  return COLORREF(Color) & 0x00FFFFFFu;
}

namespace {
struct ColorName {
  TColor Value;
  const char* Name;
};
const ColorName kColorNames[] = {
    {clBlack, "clBlack"}, {clMaroon, "clMaroon"}, {clGreen, "clGreen"}, {clOlive, "clOlive"},
    {clNavy, "clNavy"}, {clPurple, "clPurple"}, {clTeal, "clTeal"}, {clGray, "clGray"},
    {clSilver, "clSilver"}, {clRed, "clRed"}, {clLime, "clLime"}, {clYellow, "clYellow"},
    {clBlue, "clBlue"}, {clFuchsia, "clFuchsia"}, {clAqua, "clAqua"}, {clWhite, "clWhite"},
    {clNone, "clNone"}, {clDefault, "clDefault"}, {clScrollBar, "clScrollBar"},
    {clBackground, "clBackground"}, {clActiveCaption, "clActiveCaption"},
    {clInactiveCaption, "clInactiveCaption"}, {clMenu, "clMenu"}, {clWindow, "clWindow"},
    {clWindowFrame, "clWindowFrame"}, {clMenuText, "clMenuText"}, {clWindowText, "clWindowText"},
    {clCaptionText, "clCaptionText"}, {clActiveBorder, "clActiveBorder"},
    {clInactiveBorder, "clInactiveBorder"}, {clAppWorkSpace, "clAppWorkSpace"},
    {clHighlight, "clHighlight"}, {clHighlightText, "clHighlightText"}, {clBtnFace, "clBtnFace"},
    {clBtnShadow, "clBtnShadow"}, {clGrayText, "clGrayText"}, {clBtnText, "clBtnText"},
    {clInactiveCaptionText, "clInactiveCaptionText"}, {clBtnHighlight, "clBtnHighlight"},
    {cl3DDkShadow, "cl3DDkShadow"}, {cl3DLight, "cl3DLight"}, {clInfoText, "clInfoText"},
    {clInfoBk, "clInfoBk"}, {clHotLight, "clHotLight"},
    {clGradientActiveCaption, "clGradientActiveCaption"},
    {clGradientInactiveCaption, "clGradientInactiveCaption"}, {clMenuHighlight, "clMenuHighlight"},
    {clMenuBar, "clMenuBar"},
};

bool SameAscii(const String& a, const char* b) {
  size_t n = std::char_traits<char>::length(b);
  if (a.size() != n) return false;
  for (size_t i = 0; i < n; ++i)
    if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i]))) return false;
  return true;
}

int MulDivRound(int a, int b, int c) {
  if (c == 0) return -1;
  int64_t p = int64_t(a) * b;
  int64_t r = (p >= 0) == (c > 0) ? (p + (c > 0 ? c : -c) / 2) / c : (p - (c > 0 ? c : -c) / 2) / c;
  return int(r);
}
// Component streams write colours and character sets by name.
const bool kIdentsRegistered = [] {
  std::vector<TIdentMapEntry> colours;
  for (const auto& c : kColorNames) colours.push_back({c.Value, c.Name});
  RegisterIntegerConsts("TColor", std::move(colours));
  RegisterIntegerConsts("TFontCharset", {{0, "ANSI_CHARSET"}, {1, "DEFAULT_CHARSET"}, {2, "SYMBOL_CHARSET"},
                                         {77, "MAC_CHARSET"}, {128, "SHIFTJIS_CHARSET"}, {129, "HANGEUL_CHARSET"},
                                         {130, "JOHAB_CHARSET"}, {134, "GB2312_CHARSET"},
                                         {136, "CHINESEBIG5_CHARSET"}, {161, "GREEK_CHARSET"},
                                         {162, "TURKISH_CHARSET"}, {163, "VIETNAMESE_CHARSET"},
                                         {177, "HEBREW_CHARSET"}, {178, "ARABIC_CHARSET"},
                                         {186, "BALTIC_CHARSET"}, {204, "RUSSIAN_CHARSET"}, {222, "THAI_CHARSET"},
                                         {238, "EASTEUROPE_CHARSET"}, {255, "OEM_CHARSET"}});
  return true;
}();
}  // namespace

String ColorToString(TColor Color) {
  for (const auto& c : kColorNames)
    if (c.Value == Color) return c.Name;
  char buf[16];
  std::snprintf(buf, sizeof buf, "$%08X", static_cast<unsigned>(Color));
  return buf;
}

bool IdentToColor(const String& Ident, TColor& Color) {
  for (const auto& c : kColorNames)
    if (SameAscii(Ident, c.Name)) {
      Color = c.Value;
      return true;
    }
  return false;
}

TColor StringToColor(const String& S) {
  TColor c;
  if (IdentToColor(S, c)) return c;
  const char* p = S.c_str();
  char* end = nullptr;
  long long v;
  if (!S.empty() && S[0] == '$')
    v = std::strtoll(p + 1, &end, 16);
  else
    v = std::strtoll(p, &end, 10);
  if (S.empty() || (S[0] == '$' && S.size() == 1) || !end || *end || v < INT32_MIN || v > 0xFFFFFFFFLL)
    throw EConvertError("'" + S + "' is not a valid color value");
  return TColor(uint32_t(v));
}

// ---- TGraphicsObject -------------------------------------------------------------------------

TGraphicsObject::~TGraphicsObject() {
  if (FHandle) DeleteObject(FHandle);
  for (HGDIOBJ h : FRetired) DeleteObject(h);
}

void TGraphicsObject::FreeHandle() {
  if (FHandle && !DeleteObject(FHandle)) FRetired.push_back(FHandle);  // still selected: later
  FHandle = nullptr;
}

void TGraphicsObject::Changed() {
  FreeHandle();
  OnChange(this);
  // The listeners have selected the new object: the old ones can go now.
  std::erase_if(FRetired, [](HGDIOBJ h) { return DeleteObject(h) != FALSE; });
}

// ---- TFont -----------------------------------------------------------------------------------

void TFont::PublishProperties(TPublisher<TFont>& P) {
  P.Property("Charset", &TFont::Charset, &TFont::SetCharset).Default(1).IntegerType("TFontCharset");
  P.Property("Color", &TFont::Color, &TFont::SetColor).Default(clWindowText).IntegerType("TColor");
  P.Property("Height", &TFont::Height, &TFont::SetHeight);
  P.Property("Name", &TFont::Name, &TFont::SetName);
  P.Property("Orientation", &TFont::Orientation, &TFont::SetOrientation).Default(0);
  P.Property("Pitch", &TFont::Pitch, &TFont::SetPitch).Default(fpDefault);
  P.Property("Size", &TFont::Size, &TFont::SetSize).Stored(false);
  P.Property("Style", &TFont::Style, &TFont::SetStyle).Default(TFontStyles{});
}

TFont::TFont() = default;

void TFont::Assign(TPersistent* Source) {
  if (auto* f = dynamic_cast<TFont*>(Source)) {
    FColor = f->FColor;
    FHeight = MulDivRound(f->FHeight, FPixelsPerInch, f->FPixelsPerInch);
    FName = f->FName;
    FStyle = f->FStyle;
    FCharset = f->FCharset;
    FPitch = f->FPitch;
    FOrientation = f->FOrientation;
    Changed();
    return;
  }
  TGraphicsObject::Assign(Source);
}

HFONT TFont::Handle() {
  if (!FHandle) {
    LOGFONT lf;
    lf.lfHeight = FHeight;
    lf.lfEscapement = lf.lfOrientation = FOrientation;
    lf.lfWeight = FStyle.Contains(fsBold) ? FW_BOLD : FW_NORMAL;
    lf.lfItalic = FStyle.Contains(fsItalic);
    lf.lfUnderline = FStyle.Contains(fsUnderline);
    lf.lfStrikeOut = FStyle.Contains(fsStrikeOut);
    lf.lfCharSet = FCharset;
    lf.lfPitchAndFamily = FPitch == fpFixed ? FIXED_PITCH : FPitch == fpVariable ? VARIABLE_PITCH : DEFAULT_PITCH;
    SetLogFontFaceName(lf, FName.c_str());
    FHandle = CreateFontIndirect(&lf);
  }
  return static_cast<HFONT>(FHandle);
}

void TFont::SetHandle(HFONT Value) {
  LOGFONT lf;
  if (!Value || !GetObject(Value, sizeof lf, &lf)) return;
  FHeight = lf.lfHeight;
  FOrientation = lf.lfEscapement;
  FStyle = TFontStyles{};
  if (lf.lfWeight >= FW_SEMIBOLD) FStyle.Include(fsBold);
  if (lf.lfItalic) FStyle.Include(fsItalic);
  if (lf.lfUnderline) FStyle.Include(fsUnderline);
  if (lf.lfStrikeOut) FStyle.Include(fsStrikeOut);
  FCharset = lf.lfCharSet;
  BYTE pitch = lf.lfPitchAndFamily & 0x0F;
  FPitch = pitch == FIXED_PITCH ? fpFixed : pitch == VARIABLE_PITCH ? fpVariable : fpDefault;
  FName = lf.lfFaceName;
  Changed();
}

void TFont::SetColor(TColor Value) {
  if (FColor == Value) return;
  FColor = Value;
  // The colour is a context attribute, not part of the font object: keep the object.
  OnChange(this);
}
void TFont::SetHeight(int Value) {
  if (FHeight == Value) return;
  FHeight = Value;
  Changed();
}
int TFont::Size() const { return -MulDivRound(FHeight, 72, FPixelsPerInch); }
void TFont::SetSize(int Value) { SetHeight(-MulDivRound(Value, FPixelsPerInch, 72)); }
void TFont::SetName(const String& Value) {
  if (Value.empty() || FName == Value) return;
  FName = Value;
  Changed();
}
void TFont::SetStyle(TFontStyles Value) {
  if (FStyle == Value) return;
  FStyle = Value;
  Changed();
}
void TFont::SetCharset(TFontCharset Value) {
  if (FCharset == Value) return;
  FCharset = Value;
  Changed();
}
void TFont::SetPitch(TFontPitch Value) {
  if (FPitch == Value) return;
  FPitch = Value;
  Changed();
}
void TFont::SetOrientation(int Value) {
  if (FOrientation == Value) return;
  FOrientation = Value;
  Changed();
}

// ---- TPen ------------------------------------------------------------------------------------

void TPen::PublishProperties(TPublisher<TPen>& P) {
  P.Property("Color", &TPen::Color, &TPen::SetColor).Default(clBlack).IntegerType("TColor");
  P.Property("Mode", &TPen::Mode, &TPen::SetMode).Default(pmCopy);
  P.Property("Style", &TPen::Style, &TPen::SetStyle).Default(psSolid);
  P.Property("Width", &TPen::Width, &TPen::SetWidth).Default(1);
}

void TPen::Assign(TPersistent* Source) {
  if (auto* p = dynamic_cast<TPen*>(Source)) {
    FColor = p->FColor;
    FMode = p->FMode;
    FStyle = p->FStyle;
    FWidth = p->FWidth;
    Changed();
    return;
  }
  TGraphicsObject::Assign(Source);
}

HPEN TPen::Handle() {
  if (!FHandle) {
    static const int kStyles[] = {int(PS_SOLID), int(PS_DASH), int(PS_DOT), int(PS_DASHDOT),
                                  int(PS_DASHDOTDOT), int(PS_NULL), int(PS_INSIDEFRAME)};
    if (FStyle == psAlternate && FWidth <= 1) {
      // Every other pixel: only a one-pixel cosmetic pen has it.
      LOGBRUSH lb{BS_SOLID, ColorToRGB(FColor), 0};
      FHandle = ExtCreatePen(PS_COSMETIC | PS_ALTERNATE, 1, &lb, 0, nullptr);
    } else {
      // A user style without dash lengths, and a wide alternate pen, draw solid.
      FHandle = CreatePen(FStyle <= psInsideFrame ? kStyles[FStyle] : int(PS_SOLID), FWidth, ColorToRGB(FColor));
    }
  }
  return static_cast<HPEN>(FHandle);
}

void TPen::SetHandle(HPEN Value) {
  LOGPEN lp;
  if (!Value || GetObject(Value, sizeof lp, &lp) != int(sizeof lp)) return;
  FColor = TColor(lp.lopnColor);
  FWidth = lp.lopnWidth.x;
  UINT s = lp.lopnStyle & PS_STYLE_MASK;
  FStyle = s <= PS_ALTERNATE ? TPenStyle(s) : psSolid;
  Changed();
}

void TPen::SetColor(TColor Value) {
  if (FColor == Value) return;
  FColor = Value;
  Changed();
}
void TPen::SetMode(TPenMode Value) {
  if (FMode == Value) return;
  FMode = Value;
  OnChange(this);  // a context attribute: the object stays
}
void TPen::SetStyle(TPenStyle Value) {
  if (FStyle == Value) return;
  FStyle = Value;
  Changed();
}
void TPen::SetWidth(int Value) {
  if (Value < 0 || FWidth == Value) return;
  FWidth = Value;
  Changed();
}

// ---- TBrush ----------------------------------------------------------------------------------

void TBrush::PublishProperties(TPublisher<TBrush>& P) {
  P.Property("Color", &TBrush::Color, &TBrush::SetColor).Default(clWhite).IntegerType("TColor");
  P.Property("Style", &TBrush::Style, &TBrush::SetStyle).Default(bsSolid);
}

TBrush::TBrush() = default;
TBrush::~TBrush() = default;

void TBrush::Assign(TPersistent* Source) {
  if (auto* b = dynamic_cast<TBrush*>(Source)) {
    FColor = b->FColor;
    FStyle = b->FStyle;
    if (b->FBitmap) {
      auto copy = std::make_unique<TBitmap>();
      copy->Assign(b->FBitmap.get());
      FBitmap = std::move(copy);
    } else {
      FBitmap.reset();
    }
    Changed();
    return;
  }
  TGraphicsObject::Assign(Source);
}

HBRUSH TBrush::Handle() {
  if (!FHandle) {
    if (FBitmap && !FBitmap->Empty())
      FHandle = CreatePatternBrush(FBitmap->Handle());
    else if (FStyle == bsClear)
      FHandle = GetStockObject(NULL_BRUSH);
    else if (FStyle == bsSolid)
      FHandle = CreateSolidBrush(ColorToRGB(FColor));
    else
      FHandle = CreateHatchBrush(int(FStyle) - int(bsHorizontal) + HS_HORIZONTAL, ColorToRGB(FColor));
  }
  return static_cast<HBRUSH>(FHandle);
}

void TBrush::SetHandle(HBRUSH Value) {
  LOGBRUSH lb;
  if (!Value || !GetObject(Value, sizeof lb, &lb)) return;
  FBitmap.reset();
  FColor = TColor(lb.lbColor);
  if (lb.lbStyle == BS_NULL)
    FStyle = bsClear;
  else if (lb.lbStyle == BS_HATCHED && lb.lbHatch <= uintptr_t(HS_DIAGCROSS))
    FStyle = TBrushStyle(int(bsHorizontal) + int(lb.lbHatch));
  else
    FStyle = bsSolid;
  Changed();
}

void TBrush::SetColor(TColor Value) {
  if (FColor == Value && FStyle != bsClear) return;
  FColor = Value;
  if (FStyle == bsClear) FStyle = bsSolid;
  Changed();
}
void TBrush::SetStyle(TBrushStyle Value) {
  if (FStyle == Value && !FBitmap) return;
  FStyle = Value;
  FBitmap.reset();
  Changed();
}
void TBrush::SetBitmap(TBitmap* Value) {
  if (Value) {
    auto copy = std::make_unique<TBitmap>();
    copy->Assign(Value);
    FBitmap = std::move(copy);
  } else {
    FBitmap.reset();
  }
  Changed();
}

// ---- TCanvas ---------------------------------------------------------------------------------

TCanvas::TCanvas() : FFont(std::make_unique<TFont>()), FPen(std::make_unique<TPen>()), FBrush(std::make_unique<TBrush>()) {
  FFont->OnChange = TNotifyEvent(this, &TCanvas::FontChanged);
  FPen->OnChange = TNotifyEvent(this, &TCanvas::PenChanged);
  FBrush->OnChange = TNotifyEvent(this, &TCanvas::BrushChanged);
}

TCanvas::~TCanvas() {
  DeselectHandles();
  FHandle = nullptr;
}

// A context handed out to raw drawing calls holds the canvas's font, pen and brush, so text and
// shapes drawn through it look as the canvas's own calls would draw them.
HDC TCanvas::Handle() {
  RequiredState({csHandleValid, csFontValid, csPenValid, csBrushValid});
  return FHandle;
}

void TCanvas::SetHandle(HDC Value) {
  if (FHandle == Value) return;
  if (FHandle) DeselectHandles();
  FHandle = Value;
  FState = Value ? TCanvasState{csHandleValid} : TCanvasState{};
}

void TCanvas::DeselectHandles() {
  if (FHandle && (FState.Contains(csPenValid) || FState.Contains(csBrushValid) || FState.Contains(csFontValid))) {
    SelectObject(FHandle, GetStockObject(BLACK_PEN));
    SelectObject(FHandle, GetStockObject(NULL_BRUSH));
    SelectObject(FHandle, GetStockObject(SYSTEM_FONT));
  }
  FState -= TCanvasState{csPenValid, csBrushValid, csFontValid};
}

void TCanvas::CreateHandle() {}

void TCanvas::RequiredState(TCanvasState ReqState) {
  TCanvasState need = ReqState - FState;
  if (need.Empty()) return;
  if (need.Contains(csHandleValid)) {
    CreateHandle();
    if (!FHandle) throw EInvalidOperation("Canvas does not allow drawing");
    FState.Include(csHandleValid);
  }
  if (need.Contains(csFontValid)) {
    SelectObject(FHandle, FFont->Handle());
    SetTextColor(FHandle, ColorToRGB(FFont->Color()));
    FState.Include(csFontValid);
  }
  if (need.Contains(csPenValid)) {
    static const int kRop2[] = {R2_BLACK, R2_WHITE, R2_NOP, R2_NOT, R2_COPYPEN, R2_NOTCOPYPEN,
                                R2_MERGEPENNOT, R2_MASKPENNOT, R2_MERGENOTPEN, R2_MASKNOTPEN, R2_MERGEPEN,
                                R2_NOTMERGEPEN, R2_MASKPEN, R2_NOTMASKPEN, R2_XORPEN, R2_NOTXORPEN};
    SelectObject(FHandle, FPen->Handle());
    SetROP2(FHandle, kRop2[FPen->Mode()]);
    FState.Include(csPenValid);
  }
  if (need.Contains(csBrushValid)) SelectBrushState();
}

void TCanvas::SelectBrushState() {
  SelectObject(FHandle, FBrush->Handle());
  COLORREF c = ColorToRGB(FBrush->Color());
  if (FBrush->Style() == bsSolid || FBrush->Bitmap()) {
    SetBkColor(FHandle, c);
    SetBkMode(FHandle, OPAQUE);
  } else {
    SetBkColor(FHandle, ~c & 0x00FFFFFF);
    SetBkMode(FHandle, TRANSPARENT);
  }
  FState.Include(csBrushValid);
}

// A changed object is selected at once, so the context always holds what the canvas shows.
void TCanvas::FontChanged(TObject*) {
  if (FHandle && FState.Contains(csFontValid)) {
    SelectObject(FHandle, GetStockObject(SYSTEM_FONT));
    FState.Exclude(csFontValid);
    RequiredState({csFontValid});
  }
}
void TCanvas::PenChanged(TObject*) {
  if (FHandle && FState.Contains(csPenValid)) {
    SelectObject(FHandle, GetStockObject(BLACK_PEN));
    FState.Exclude(csPenValid);
    RequiredState({csPenValid});
  }
}
void TCanvas::BrushChanged(TObject*) {
  if (FHandle && FState.Contains(csBrushValid)) {
    SelectObject(FHandle, GetStockObject(NULL_BRUSH));
    FState.Exclude(csBrushValid);
    RequiredState({csBrushValid});
  }
}

void TCanvas::Changing() { OnChanging(this); }
void TCanvas::Changed() { OnChange(this); }

TPoint TCanvas::PenPos() {
  RequiredState({csHandleValid});
  POINT p;
  GetCurrentPositionEx(FHandle, &p);
  return p;
}

TRect TCanvas::ClipRect() {
  RequiredState({csHandleValid});
  RECT r;
  GetClipBox(FHandle, &r);
  return r;
}

TColor TCanvas::Pixels(int X, int Y) {
  RequiredState({csHandleValid});
  COLORREF c = GetPixel(FHandle, X, Y);
  return c == CLR_INVALID ? TColor(-1) : TColor(c);
}

void TCanvas::SetPixels(int X, int Y, TColor Value) {
  Changing();
  RequiredState({csHandleValid, csPenValid});
  SetPixel(FHandle, X, Y, ColorToRGB(Value));
  Changed();
}

void TCanvas::MoveTo(int X, int Y) {
  RequiredState({csHandleValid});
  MoveToEx(FHandle, X, Y, nullptr);
}

void TCanvas::LineTo(int X, int Y) {
  Changing();
  RequiredState({csHandleValid, csPenValid, csBrushValid});
  ::LineTo(FHandle, X, Y);
  Changed();
}

#define BX_CANVAS_SHAPE(call)                                     \
  Changing();                                                     \
  RequiredState({csHandleValid, csPenValid, csBrushValid});       \
  call;                                                           \
  Changed();

void TCanvas::Rectangle(int X1, int Y1, int X2, int Y2) { BX_CANVAS_SHAPE(::Rectangle(FHandle, X1, Y1, X2, Y2)) }
void TCanvas::Ellipse(int X1, int Y1, int X2, int Y2) { BX_CANVAS_SHAPE(::Ellipse(FHandle, X1, Y1, X2, Y2)) }
void TCanvas::RoundRect(int X1, int Y1, int X2, int Y2, int X3, int Y3) {
  BX_CANVAS_SHAPE(::RoundRect(FHandle, X1, Y1, X2, Y2, X3, Y3))
}
void TCanvas::Polygon(const std::vector<TPoint>& Points) {
  BX_CANVAS_SHAPE(::Polygon(FHandle, Points.data(), int(Points.size())))
}
void TCanvas::Polyline(const std::vector<TPoint>& Points) {
  BX_CANVAS_SHAPE(::Polyline(FHandle, Points.data(), int(Points.size())))
}
void TCanvas::PolyBezier(const std::vector<TPoint>& Points) {
  BX_CANVAS_SHAPE(::PolyBezier(FHandle, Points.data(), DWORD(Points.size())))
}
void TCanvas::Arc(int X1, int Y1, int X2, int Y2, int X3, int Y3, int X4, int Y4) {
  BX_CANVAS_SHAPE(::Arc(FHandle, X1, Y1, X2, Y2, X3, Y3, X4, Y4))
}
void TCanvas::Chord(int X1, int Y1, int X2, int Y2, int X3, int Y3, int X4, int Y4) {
  BX_CANVAS_SHAPE(::Chord(FHandle, X1, Y1, X2, Y2, X3, Y3, X4, Y4))
}
void TCanvas::Pie(int X1, int Y1, int X2, int Y2, int X3, int Y3, int X4, int Y4) {
  BX_CANVAS_SHAPE(::Pie(FHandle, X1, Y1, X2, Y2, X3, Y3, X4, Y4))
}
#undef BX_CANVAS_SHAPE

void TCanvas::FillRect(const TRect& R) {
  Changing();
  RequiredState({csHandleValid, csBrushValid});
  ::FillRect(FHandle, &R, FBrush->Handle());
  Changed();
}

void TCanvas::FrameRect(const TRect& R) {
  Changing();
  RequiredState({csHandleValid, csBrushValid});
  ::FrameRect(FHandle, &R, FBrush->Handle());
  Changed();
}

void TCanvas::DrawFocusRect(const TRect& R) {
  Changing();
  RequiredState({csHandleValid, csBrushValid});
  ::DrawFocusRect(FHandle, &R);
  Changed();
}

void TCanvas::FloodFill(int X, int Y, TColor Color, TFillStyle FillStyle) {
  Changing();
  RequiredState({csHandleValid, csBrushValid});
  RECT clip;
  GetClipBox(FHandle, &clip);
  const int w = clip.right - clip.left, h = clip.bottom - clip.top;
  if (w > 0 && h > 0 && X >= clip.left && X < clip.right && Y >= clip.top && Y < clip.bottom) {
    const COLORREF ref = ColorToRGB(Color);
    std::vector<COLORREF> px(size_t(w) * size_t(h));
    for (int y = 0; y < h; ++y)
      for (int x = 0; x < w; ++x) px[size_t(y) * size_t(w) + size_t(x)] = GetPixel(FHandle, clip.left + x, clip.top + y);
    auto inside = [&](int x, int y) {
      COLORREF c = px[size_t(y) * size_t(w) + size_t(x)];
      return FillStyle == fsSurface ? c == ref : c != ref;
    };
    std::vector<uint8_t> done(px.size(), 0);
    std::vector<POINT> stack{{X - clip.left, Y - clip.top}};
    HBRUSH b = FBrush->Handle();
    while (!stack.empty()) {
      POINT p = stack.back();
      stack.pop_back();
      size_t i = size_t(p.y) * size_t(w) + size_t(p.x);
      if (done[i] || !inside(p.x, p.y)) continue;
      int l = p.x, r = p.x;
      while (l > 0 && !done[i - size_t(p.x - l) - 1] && inside(l - 1, p.y)) --l;
      while (r + 1 < w && !done[i + size_t(r - p.x) + 1] && inside(r + 1, p.y)) ++r;
      for (int x = l; x <= r; ++x) {
        done[size_t(p.y) * size_t(w) + size_t(x)] = 1;
        if (p.y > 0) stack.push_back({x, p.y - 1});
        if (p.y + 1 < h) stack.push_back({x, p.y + 1});
      }
      RECT run{clip.left + l, clip.top + p.y, clip.left + r + 1, clip.top + p.y + 1};
      ::FillRect(FHandle, &run, b);
    }
  }
  Changed();
}

void TCanvas::TextOut(int X, int Y, const String& Text) {
  Changing();
  RequiredState({csHandleValid, csFontValid, csBrushValid});
  ::TextOut(FHandle, X, Y, Text);
  SIZE sz{};
  GetTextExtentPoint32(FHandle, Text, &sz);
  MoveToEx(FHandle, X + sz.cx, Y, nullptr);
  Changed();
}

void TCanvas::TextRect(const TRect& R, int X, int Y, const String& Text) {
  Changing();
  RequiredState({csHandleValid, csFontValid, csBrushValid});
  UINT options = ETO_CLIPPED;
  if (FBrush->Style() != bsClear) options |= ETO_OPAQUE;
  ExtTextOut(FHandle, X, Y, options, &R, Text);
  Changed();
}

TSize TCanvas::TextExtent(const String& Text) {
  RequiredState({csHandleValid, csFontValid});
  SIZE sz{};
  GetTextExtentPoint32(FHandle, Text, &sz);
  return sz;
}

void TCanvas::Draw(int X, int Y, TGraphic* Graphic) {
  if (!Graphic || Graphic->Empty()) return;
  Changing();
  RequiredState({csHandleValid});
  Graphic->Draw(this, Bounds(X, Y, Graphic->Width(), Graphic->Height()));
  Changed();
}

void TCanvas::StretchDraw(const TRect& R, TGraphic* Graphic) {
  if (!Graphic || Graphic->Empty()) return;
  Changing();
  RequiredState({csHandleValid});
  Graphic->Draw(this, R);
  Changed();
}

void TCanvas::CopyRect(const TRect& Dest, TCanvas* Canvas, const TRect& Source) {
  if (!Canvas) return;
  Changing();
  RequiredState({csHandleValid, csFontValid, csBrushValid});
  Canvas->RequiredState({csHandleValid, csBrushValid});
  StretchBlt(FHandle, Dest.left, Dest.top, Dest.right - Dest.left, Dest.bottom - Dest.top, Canvas->FHandle,
             Source.left, Source.top, Source.right - Source.left, Source.bottom - Source.top, FCopyMode);
  Changed();
}

void TCanvas::BrushCopy(const TRect& Dest, TBitmap* Bitmap, const TRect& Source, TColor Color) {
  if (!Bitmap || Bitmap->Empty()) return;
  Changing();
  RequiredState({csHandleValid, csBrushValid});
  // The brush under everything, then the bitmap without the pixels of Color.
  ::FillRect(FHandle, &Dest, FBrush->Handle());
  HDC src = Bitmap->Canvas()->Handle();
  TransparentBlt(FHandle, Dest.left, Dest.top, Dest.right - Dest.left, Dest.bottom - Dest.top, src, Source.left,
                 Source.top, Source.right - Source.left, Source.bottom - Source.top, ColorToRGB(Color));
  Changed();
}

void TCanvas::Lock() {
  FLock.lock();
  ++FLockCount;
}
bool TCanvas::TryLock() {
  if (!FLock.try_lock()) return false;
  ++FLockCount;
  return true;
}
void TCanvas::Unlock() {
  if (FLockCount <= 0) return;
  --FLockCount;
  FLock.unlock();
}
