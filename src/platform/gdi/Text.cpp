#include "platform/gdi/Text.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <strings.h>

#include "platform/gdi/DC.h"
#include "platform/gdi/FontEngine.h"
#include "platform/gdi/Objects.h"
#include "platform/gdi/Paths.h"

namespace {

// Width in the low word, height in the high word (as the tabbed calls return them).
LONG PackSize(int width, int height) {
  return static_cast<LONG>(static_cast<uint32_t>(static_cast<uint16_t>(width)) |
                           (static_cast<uint32_t>(static_cast<uint16_t>(height)) << 16));
}

// ---------------------------------------------------------------------------------------------
// Fonts of device contexts

TFontRequest RequestOf(const LOGFONT& lf) {
  TFontRequest r;
  r.Height = lf.lfHeight;
  r.Width = lf.lfWidth < 0 ? -lf.lfWidth : lf.lfWidth;
  r.Escapement = lf.lfEscapement;
  r.Weight = lf.lfWeight;
  r.Italic = lf.lfItalic != 0;
  r.Underline = lf.lfUnderline != 0;
  r.StrikeOut = lf.lfStrikeOut != 0;
  r.Monochrome = lf.lfQuality == NONANTIALIASED_QUALITY;
  r.FaceName.assign(lf.lfFaceName, strnlen(lf.lfFaceName, sizeof(lf.lfFaceName)));
  return r;
}

// The last few fonts realized for device contexts, so that drawing many lines in one font
// does not go through the engine's map each time.
struct TRecentFont {
  TFontRequest Request;
  std::shared_ptr<TFontInstance> Instance;
};
TRecentFont gRecent[4];
int gRecentNext = 0;

std::shared_ptr<TFontInstance> Realize(const TFontRequest& r) {
  for (auto& e : gRecent)
    if (e.Instance && e.Request == r) return e.Instance;
  auto inst = TFontEngine::Instance().Realize(r);
  gRecent[gRecentNext] = {r, inst};
  gRecentNext = (gRecentNext + 1) % 4;
  return inst;
}

// Everything a text call needs of the DC, read once.
struct TTextState {
  std::shared_ptr<TFontInstance> Font;
  int Extra = 0;
  int BreakExtra = 0;
  int BreakCount = 0;
};

bool GetState(HDC dc, TTextState& st) {
  st.Font = GetDCFontInstance(dc);
  if (!st.Font) return false;
  st.Extra = GetTextCharacterExtra(dc);
  DC_GetTextJustification(dc, &st.BreakExtra, &st.BreakCount);
  return true;
}

// ---------------------------------------------------------------------------------------------
// Runs: code points with the offset of every character origin along the baseline

struct TRun {
  std::u32string Text;
  std::vector<int> Pos;  // Text.size() + 1 entries; Pos.back() is the run's width
  int Width() const { return Pos.empty() ? 0 : Pos.back(); }
};

// Tab stops of TabbedTextOut / GetTabbedTextExtent.
struct TTabs {
  int Count = 0;
  const INT* Stops = nullptr;
  int Default = 64;  // 8 average character widths
  int Origin = 0;    // where the run starts, relative to the tab origin
  int Next(int x) const {
    int step = Default;
    if (Count == 1 && Stops && Stops[0] != 0) step = std::abs(Stops[0]);
    if (Count > 1 && Stops) {
      for (int i = 0; i < Count; ++i)
        if (std::abs(Stops[i]) > x) return std::abs(Stops[i]);
    }
    if (step <= 0) step = 1;
    return (x / step + 1) * step;
  }
};

// Lays out a run with the DC's character extra and justification, or explicit distances, or
// tab stops (tabs == nullptr: a tab is an ordinary character).
TRun LayoutRun(TTextState& st, std::u32string text, const INT* dx = nullptr, const TTabs* tabs = nullptr,
               bool justify = true) {
  TRun run;
  run.Text = std::move(text);
  const size_t n = run.Text.size();
  run.Pos.resize(n + 1);
  int x = 0;
  int breaksLeft = st.BreakCount;
  int extraLeft = st.BreakExtra;
  for (size_t i = 0; i < n; ++i) {
    run.Pos[i] = x;
    char32_t c = run.Text[i];
    if (dx) {
      x += dx[i];
      continue;
    }
    if (tabs && c == U'\t') {
      x = tabs->Next(x + tabs->Origin) - tabs->Origin;
      continue;
    }
    x += st.Font->Advance(c) + st.Extra;
    if (justify && c == st.Font->Metrics().BreakChar && breaksLeft > 0) {
      int add = extraLeft / breaksLeft;
      x += add;
      extraLeft -= add;
      --breaksLeft;
    }
  }
  run.Pos[n] = x;
  return run;
}

// ---------------------------------------------------------------------------------------------
// Coverage masks for bars and boxes at any angle

struct TMask {
  int X = 0, Y = 0, W = 0, H = 0;  // device position and size
  std::vector<uint8_t> Cov;
};

// A convex quadrilateral (device coordinates) as a mask: pixels whose centre lies inside,
// within the limit rectangle (the drawable area).
TMask QuadMask(const double (&px)[4], const double (&py)[4], const RECT& limit) {
  TMask m;
  double minX = std::min({px[0], px[1], px[2], px[3]}), maxX = std::max({px[0], px[1], px[2], px[3]});
  double minY = std::min({py[0], py[1], py[2], py[3]}), maxY = std::max({py[0], py[1], py[2], py[3]});
  minX = std::max(minX, static_cast<double>(limit.left));
  minY = std::max(minY, static_cast<double>(limit.top));
  maxX = std::min(maxX, static_cast<double>(limit.right));
  maxY = std::min(maxY, static_cast<double>(limit.bottom));
  if (minX >= maxX || minY >= maxY) return m;
  m.X = static_cast<int>(std::floor(minX));
  m.Y = static_cast<int>(std::floor(minY));
  m.W = static_cast<int>(std::ceil(maxX)) - m.X;
  m.H = static_cast<int>(std::ceil(maxY)) - m.Y;
  if (m.W <= 0 || m.H <= 0) return m;
  m.Cov.assign(static_cast<size_t>(m.W) * m.H, 0);
  double area = 0;
  for (int i = 0; i < 4; ++i) {
    int j = (i + 1) % 4;
    area += px[i] * py[j] - px[j] * py[i];
  }
  const double sign = area >= 0 ? 1 : -1;
  for (int y = 0; y < m.H; ++y) {
    double cy = m.Y + y + 0.5;
    for (int x = 0; x < m.W; ++x) {
      double cx = m.X + x + 0.5;
      bool inside = true;
      for (int i = 0; i < 4 && inside; ++i) {
        int j = (i + 1) % 4;
        double cross = (px[j] - px[i]) * (cy - py[i]) - (py[j] - py[i]) * (cx - px[i]);
        if (cross * sign < 0) inside = false;
      }
      if (inside) m.Cov[static_cast<size_t>(y) * m.W + x] = 255;
    }
  }
  return m;
}

// Blends a mask, clipped to an optional device rectangle.
void BlendClipped(HDC dc, int x, int y, const uint8_t* cov, int w, int h, COLORREF colour, const RECT* clip) {
  int x0 = x, y0 = y, x1 = x + w, y1 = y + h;
  if (clip) {
    x0 = std::max(x0, static_cast<int>(clip->left));
    y0 = std::max(y0, static_cast<int>(clip->top));
    x1 = std::min(x1, static_cast<int>(clip->right));
    y1 = std::min(y1, static_cast<int>(clip->bottom));
  }
  if (x0 >= x1 || y0 >= y1) return;
  DC_BlendMask(dc, x0, y0, cov + static_cast<size_t>(y0 - y) * w + (x0 - x), x1 - x0, y1 - y0, w, colour);
}

// ---------------------------------------------------------------------------------------------
// Output of a laid-out run with its baseline starting at (bx, by), logical coordinates

struct TOutput {
  UINT Options = 0;          // ETO_OPAQUE, ETO_CLIPPED
  const RECT* Rect = nullptr;  // logical
  bool Opaque = false;       // the DC's background mode
  bool Glyphs = true;        // false: underline of the prefix only
  int PrefixIndex = -1;      // character with the hot-key underline
};

void OutputRun(HDC dc, TTextState& st, const TRun& run, double bx, double by, const TOutput& o) {
  TFontInstance& font = *st.Font;
  const TFontMetrics& m = font.Metrics();
  const double angle = font.Angle();
  const double ux = std::cos(angle), uy = -std::sin(angle);  // along the baseline
  const double vx = std::sin(angle), vy = std::cos(angle);   // down from the baseline
  const bool rotated = font.Request().Escapement % 3600 != 0;
  const int width = run.Width();

  auto corner = [&](double lx, double ly, double& outX, double& outY) {
    outX = bx + lx * ux + ly * vx;
    outY = by + lx * uy + ly * vy;
  };

  if (DC_InPath(dc)) {
    // Glyph outlines, then the bars as rectangles, into the open path.
    std::vector<TOutlinePoint> pts;
    if (o.Glyphs)
      for (size_t i = 0; i < run.Text.size(); ++i)
        font.AppendOutline(run.Text[i], bx + run.Pos[i] * ux, by + run.Pos[i] * uy, pts);
    auto bar = [&](double l, double r, double t, double b) {
      double x, y;
      corner(l, t, x, y); pts.push_back({x, y, PT_MOVETO});
      corner(r, t, x, y); pts.push_back({x, y, PT_LINETO});
      corner(r, b, x, y); pts.push_back({x, y, PT_LINETO});
      corner(l, b, x, y); pts.push_back({x, y, PT_LINETO | PT_CLOSEFIGURE});
    };
    if (m.Underlined && o.Glyphs)
      bar(0, width, m.UnderlineOffset, m.UnderlineOffset + m.UnderlineThickness);
    if (m.StruckOut && o.Glyphs)
      bar(0, width, m.StrikeOutOffset, m.StrikeOutOffset + m.StrikeOutThickness);
    if (pts.empty()) return;
    std::vector<POINT> p64(pts.size());
    std::vector<BYTE> types(pts.size());
    for (size_t i = 0; i < pts.size(); ++i) {
      p64[i] = {static_cast<LONG>(std::lround(pts[i].X * 64)), static_cast<LONG>(std::lround(pts[i].Y * 64))};
      types[i] = pts[i].Type;
    }
    DC_AppendPathOutline64(dc, p64.data(), types.data(), static_cast<int>(pts.size()));
    return;
  }

  POINT off{0, 0};
  LPtoDP(dc, &off, 1);
  RECT devClip{};
  const RECT* clip = nullptr;
  if ((o.Options & ETO_CLIPPED) && o.Rect) {
    devClip = {o.Rect->left + off.x, o.Rect->top + off.y, o.Rect->right + off.x, o.Rect->bottom + off.y};
    clip = &devClip;
  }
  const COLORREF textColour = GetTextColor(dc);
  const COLORREF bkColour = GetBkColor(dc);

  if ((o.Options & ETO_OPAQUE) && o.Rect) DC_FillSolidRect(dc, *o.Rect, bkColour);

  // A bar along the baseline from l to r, between t and b below it (logical offsets).
  auto fillBar = [&](double l, double r, double t, double b, COLORREF colour) {
    if (r <= l || b <= t) return;
    if (!rotated) {
      RECT box{static_cast<LONG>(std::lround(bx + l)), static_cast<LONG>(std::lround(by + t)),
               static_cast<LONG>(std::lround(bx + r)), static_cast<LONG>(std::lround(by + b))};
      if (clip) {
        box.left = std::max(box.left, o.Rect->left);
        box.top = std::max(box.top, o.Rect->top);
        box.right = std::min(box.right, o.Rect->right);
        box.bottom = std::min(box.bottom, o.Rect->bottom);
      }
      if (box.left < box.right && box.top < box.bottom) DC_FillSolidRect(dc, box, colour);
      return;
    }
    double px[4], py[4];
    corner(l, t, px[0], py[0]);
    corner(r, t, px[1], py[1]);
    corner(r, b, px[2], py[2]);
    corner(l, b, px[3], py[3]);
    for (int i = 0; i < 4; ++i) {
      px[i] += off.x;
      py[i] += off.y;
    }
    RECT limit{};
    const int kind = DC_GetDeviceClipBox(dc, &limit);
    if (kind == NULLREGION || kind == ERROR || limit.left >= limit.right) return;
    if (clip) {
      limit.left = std::max(limit.left, clip->left);
      limit.top = std::max(limit.top, clip->top);
      limit.right = std::min(limit.right, clip->right);
      limit.bottom = std::min(limit.bottom, clip->bottom);
    }
    TMask mask = QuadMask(px, py, limit);
    if (!mask.Cov.empty()) BlendClipped(dc, mask.X, mask.Y, mask.Cov.data(), mask.W, mask.H, colour, clip);
  };

  if (o.Opaque && o.Glyphs) fillBar(0, width, -m.Ascent, m.Descent, bkColour);

  if (o.Glyphs) {
    // A glyph not cached yet is asked for as far as it shows in what can be drawn: none
    // outside it is rendered, and of a glyph larger than it only the part inside.
    bool limited = false;
    TPixelBox limit;
    for (size_t i = 0; i < run.Text.size(); ++i) {
      double penX = bx + run.Pos[i] * ux + off.x, penY = by + run.Pos[i] * uy + off.y;
      const int originX = static_cast<int>(std::lround(penX)), originY = static_cast<int>(std::lround(penY));
      const TGlyph* g = font.CachedGlyph(run.Text[i]);
      if (!g) {
        if (!limited) {
          limited = true;
          RECT drawable{};
          const int kind = DC_GetDeviceClipBox(dc, &drawable);
          if (kind != NULLREGION && kind != ERROR) {
            limit = {drawable.left, drawable.top, drawable.right, drawable.bottom};
            if (clip) {
              limit.Left = std::max(limit.Left, static_cast<int>(clip->left));
              limit.Top = std::max(limit.Top, static_cast<int>(clip->top));
              limit.Right = std::min(limit.Right, static_cast<int>(clip->right));
              limit.Bottom = std::min(limit.Bottom, static_cast<int>(clip->bottom));
            }
          }
        }
        g = font.GlyphIn(run.Text[i], originX, originY, limit);
      }
      if (!g || g->Width <= 0 || g->Height <= 0) continue;
      BlendClipped(dc, originX + g->Left, originY - g->Top, g->Coverage.data(), g->Width, g->Height, textColour,
                   clip);
    }
    if (m.Underlined) fillBar(0, width, m.UnderlineOffset, m.UnderlineOffset + m.UnderlineThickness, textColour);
    if (m.StruckOut) fillBar(0, width, m.StrikeOutOffset, m.StrikeOutOffset + m.StrikeOutThickness, textColour);
  }
  if (o.PrefixIndex >= 0 && o.PrefixIndex < static_cast<int>(run.Text.size())) {
    int i = o.PrefixIndex;
    int l = run.Pos[i], r = run.Pos[i + 1];
    fillBar(l, r, m.UnderlineOffset, m.UnderlineOffset + m.UnderlineThickness, textColour);
  }
}

// Where the baseline of a run of the given width starts for a reference point and the DC's
// text alignment.
void AlignOrigin(const TFontInstance& font, UINT align, double refX, double refY, int width, double& bx,
                 double& by) {
  const TFontMetrics& m = font.Metrics();
  const double angle = font.Angle();
  const double ux = std::cos(angle), uy = -std::sin(angle);
  const double vx = std::sin(angle), vy = std::cos(angle);
  double lx = 0, ly = 0;
  switch (align & (TA_LEFT | TA_RIGHT | TA_CENTER)) {
    case TA_RIGHT: lx = -width; break;
    case TA_CENTER: lx = -(width / 2); break;
    default: break;
  }
  switch (align & (TA_TOP | TA_BOTTOM | TA_BASELINE)) {
    case TA_BASELINE: ly = 0; break;
    case TA_BOTTOM: ly = -m.Descent; break;
    default: ly = m.Ascent; break;
  }
  bx = refX + lx * ux + ly * vx;
  by = refY + lx * uy + ly * vy;
}

BOOL TextOutRun(HDC dc, TTextState& st, int x, int y, const TRun& run, UINT options, const RECT* rect) {
  const UINT align = GetTextAlign(dc);
  double refX = x, refY = y;
  const double angle = st.Font->Angle();
  const double ux = std::cos(angle), uy = -std::sin(angle);
  POINT cp{};
  const bool updateCP = (align & TA_UPDATECP) != 0;
  if (updateCP) {
    GetCurrentPositionEx(dc, &cp);
    refX = cp.x;
    refY = cp.y;
  }
  double bx, by;
  AlignOrigin(*st.Font, align, refX, refY, run.Width(), bx, by);
  TOutput o;
  o.Options = options;
  o.Rect = rect;
  o.Opaque = GetBkMode(dc) == OPAQUE;
  OutputRun(dc, st, run, bx, by, o);
  if (updateCP) {
    int w = run.Width();
    switch (align & (TA_LEFT | TA_RIGHT | TA_CENTER)) {
      case TA_RIGHT: w = -w; break;
      case TA_CENTER: w = 0; break;
      default: break;
    }
    MoveToEx(dc, static_cast<int>(std::lround(refX + w * ux)), static_cast<int>(std::lround(refY + w * uy)),
             nullptr);
  }
  return TRUE;
}

}  // namespace

// ---------------------------------------------------------------------------------------------
// Fonts

std::shared_ptr<TFontInstance> GetFontInstance(const LOGFONT& font) {
  try {
    return Realize(RequestOf(font));
  } catch (const std::exception&) {
    return nullptr;
  }
}

std::shared_ptr<TFontInstance> GetDCFontInstance(HDC dc) {
  HGDIOBJ font = GetCurrentObject(dc, OBJ_FONT);
  if (!font) return nullptr;
  LOGFONT lf;
  if (GetObject(font, sizeof(LOGFONT), &lf) != static_cast<int>(sizeof(LOGFONT))) return nullptr;
  return GetFontInstance(lf);
}

void SetTextFontFileOverride(const std::string& path) {
  for (auto& e : gRecent) e = {};
  TFontEngine::Instance().SetFontFileOverride(path);
}

// ---------------------------------------------------------------------------------------------
// Output

BOOL ExtTextOut(HDC dc, int x, int y, UINT options, const RECT* rect, std::string_view text, const INT* dx) {
  TTextState st;
  if (!GetState(dc, st)) return FALSE;
  TRun run = LayoutRun(st, DecodeUtf8(text), dx);
  return TextOutRun(dc, st, x, y, run, options, rect);
}

BOOL TextOut(HDC dc, int x, int y, std::string_view text) {
  return ExtTextOut(dc, x, y, 0, nullptr, text, nullptr);
}

LONG TabbedTextOut(HDC dc, int x, int y, std::string_view text, int tabCount, const INT* tabStops, int tabOrigin) {
  TTextState st;
  if (!GetState(dc, st)) return 0;
  TTabs tabs;
  tabs.Count = std::max(0, tabCount);
  tabs.Stops = tabStops;
  tabs.Default = 8 * st.Font->Metrics().AveCharWidth;
  tabs.Origin = x - tabOrigin;
  TRun run = LayoutRun(st, DecodeUtf8(text), nullptr, &tabs);
  TextOutRun(dc, st, x, y, run, 0, nullptr);
  return PackSize(run.Width(), st.Font->Metrics().Height);
}

// ---------------------------------------------------------------------------------------------
// Measuring

BOOL GetTextExtentPoint32(HDC dc, std::string_view text, SIZE* size) {
  if (!size) return FALSE;
  TTextState st;
  if (!GetState(dc, st)) return FALSE;
  if (text.empty()) {
    *size = {0, 0};
    return TRUE;
  }
  TRun run = LayoutRun(st, DecodeUtf8(text));
  *size = {run.Width(), st.Font->Metrics().Height};
  return TRUE;
}

BOOL GetTextExtentExPoint(HDC dc, std::string_view text, int maxExtent, INT* fit, std::vector<INT>* partialWidths,
                          SIZE* size) {
  TTextState st;
  if (!GetState(dc, st)) return FALSE;
  TRun run = LayoutRun(st, DecodeUtf8(text));
  const int n = static_cast<int>(run.Text.size());
  int fitted = n;
  if (fit) {
    fitted = 0;
    while (fitted < n && run.Pos[fitted + 1] <= maxExtent) ++fitted;
    *fit = fitted;
  }
  if (partialWidths) {
    partialWidths->resize(fitted);
    for (int i = 0; i < fitted; ++i) (*partialWidths)[i] = run.Pos[i + 1];
  }
  if (size) *size = n == 0 ? SIZE{0, 0} : SIZE{run.Width(), st.Font->Metrics().Height};
  return TRUE;
}

DWORD GetTabbedTextExtent(HDC dc, std::string_view text, int tabCount, const INT* tabStops) {
  TTextState st;
  if (!GetState(dc, st)) return 0;
  if (text.empty()) return 0;
  TTabs tabs;
  tabs.Count = std::max(0, tabCount);
  tabs.Stops = tabStops;
  tabs.Default = 8 * st.Font->Metrics().AveCharWidth;
  TRun run = LayoutRun(st, DecodeUtf8(text), nullptr, &tabs);
  return static_cast<DWORD>(PackSize(run.Width(), st.Font->Metrics().Height));
}

BOOL GetTextMetrics(HDC dc, TEXTMETRIC* tm) {
  if (!tm) return FALSE;
  auto font = GetDCFontInstance(dc);
  if (!font) return FALSE;
  const TFontMetrics& m = font->Metrics();
  *tm = TEXTMETRIC{};
  tm->tmHeight = m.Height;
  tm->tmAscent = m.Ascent;
  tm->tmDescent = m.Descent;
  tm->tmInternalLeading = m.InternalLeading;
  tm->tmExternalLeading = m.ExternalLeading;
  tm->tmAveCharWidth = m.AveCharWidth;
  tm->tmMaxCharWidth = m.MaxCharWidth;
  tm->tmWeight = m.Weight;
  tm->tmOverhang = m.Overhang;
  tm->tmFirstChar = m.FirstChar;
  tm->tmLastChar = m.LastChar;
  tm->tmDefaultChar = m.DefaultChar;
  tm->tmBreakChar = m.BreakChar;
  tm->tmItalic = m.Italic ? 255 : 0;
  tm->tmUnderlined = m.Underlined ? 255 : 0;
  tm->tmStruckOut = m.StruckOut ? 255 : 0;
  BYTE pf = m.FixedPitch ? 0 : TMPF_FIXED_PITCH;
  if (m.Scalable) pf |= TMPF_VECTOR | TMPF_TRUETYPE;
  pf |= m.FixedPitch ? FF_MODERN : FF_SWISS;
  tm->tmPitchAndFamily = pf;
  tm->tmCharSet = ANSI_CHARSET;
  return TRUE;
}

UINT GetOutlineTextMetrics(HDC dc, UINT size, OUTLINETEXTMETRIC* otm) {
  auto font = GetDCFontInstance(dc);
  if (!font || !font->Metrics().Scalable) return 0;
  if (!otm) return sizeof(OUTLINETEXTMETRIC);
  if (size < sizeof(OUTLINETEXTMETRIC)) return 0;
  const TFontMetrics& m = font->Metrics();
  *otm = OUTLINETEXTMETRIC{};
  GetTextMetrics(dc, &otm->otmTextMetrics);
  otm->otmEMSquare = static_cast<UINT>(m.EmPixels);
  otm->otmAscent = m.Ascent;
  otm->otmDescent = -m.Descent;
  otm->otmLineGap = static_cast<UINT>(m.ExternalLeading);
  otm->otmsStrikeoutSize = m.StrikeOutThickness;
  otm->otmsStrikeoutPosition = -m.StrikeOutOffset;
  otm->otmsUnderscoreSize = m.UnderlineThickness;
  otm->otmsUnderscorePosition = -m.UnderlineOffset;
  otm->otmrcFontBox = {0, m.Ascent, m.MaxCharWidth, -m.Descent};
  otm->otmpFamilyName = font->FamilyName();
  otm->otmpFaceName = font->FaceName();
  return sizeof(OUTLINETEXTMETRIC);
}

std::string GetTextFace(HDC dc) {
  auto font = GetDCFontInstance(dc);
  return font ? font->FaceName() : std::string();
}

int GetTextFace(HDC dc, int count, char* name) {
  auto font = GetDCFontInstance(dc);
  if (!font) return 0;
  const std::string& face = font->FaceName();
  if (!name) return static_cast<int>(face.size()) + 1;
  if (count <= 0) return 0;
  size_t n = std::min(face.size(), static_cast<size_t>(count - 1));
  while (n > 0 && n < face.size() && (static_cast<unsigned char>(face[n]) & 0xC0) == 0x80) --n;
  std::memcpy(name, face.data(), n);
  name[n] = 0;
  return static_cast<int>(n) + 1;
}

int GetTextCharset(HDC dc) {
  HGDIOBJ font = GetCurrentObject(dc, OBJ_FONT);
  LOGFONT lf;
  if (!font || GetObject(font, sizeof(LOGFONT), &lf) == 0) return DEFAULT_CHARSET;
  return lf.lfCharSet == DEFAULT_CHARSET ? ANSI_CHARSET : lf.lfCharSet;
}

BOOL GetCharWidth32(HDC dc, UINT first, UINT last, INT* widths) {
  if (!widths || last < first || last > 0x10FFFF) return FALSE;
  auto font = GetDCFontInstance(dc);
  if (!font) return FALSE;
  for (UINT c = first; c <= last; ++c) widths[c - first] = font->Advance(static_cast<char32_t>(c));
  return TRUE;
}

// ---------------------------------------------------------------------------------------------
// Font list

int EnumFontFamilies(HDC dc, const char* family, const FONTENUMPROC& proc) {
  if (!proc) return 0;
  auto& engine = TFontEngine::Instance();
  std::vector<TFontFamilyInfo> families;
  try {
    families = engine.Families();
  } catch (const std::exception&) {
    return 0;
  }
  std::string wanted = family ? family : "";
  int result = wanted.empty() ? 1 : 0;
  for (const auto& f : families) {
    if (!wanted.empty() && strcasecmp(f.Name.c_str(), wanted.c_str()) != 0) continue;
    LOGFONT lf;
    SetLogFontFaceName(lf, f.Name.c_str());
    lf.lfPitchAndFamily = f.FixedPitch ? (FIXED_PITCH | FF_MODERN) : (VARIABLE_PITCH | FF_SWISS);
    lf.lfOutPrecision = OUT_TT_PRECIS;
    TEXTMETRIC tm;
    if (auto inst = GetFontInstance(lf)) {
      const TFontMetrics& m = inst->Metrics();
      tm.tmHeight = m.Height;
      tm.tmAscent = m.Ascent;
      tm.tmDescent = m.Descent;
      tm.tmInternalLeading = m.InternalLeading;
      tm.tmExternalLeading = m.ExternalLeading;
      tm.tmAveCharWidth = m.AveCharWidth;
      tm.tmMaxCharWidth = m.MaxCharWidth;
      tm.tmWeight = m.Weight;
      tm.tmFirstChar = m.FirstChar;
      tm.tmLastChar = m.LastChar;
      tm.tmDefaultChar = m.DefaultChar;
      tm.tmBreakChar = m.BreakChar;
      tm.tmPitchAndFamily = (f.FixedPitch ? 0 : TMPF_FIXED_PITCH) | (f.Scalable ? TMPF_VECTOR | TMPF_TRUETYPE : 0);
    }
    result = proc(lf, tm, f.Scalable ? TRUETYPE_FONTTYPE : RASTER_FONTTYPE);
    if (result == 0) break;
  }
  return result;
}

// ---------------------------------------------------------------------------------------------
// Formatted text

namespace {

struct TDTChar {
  char32_t Cp = 0;
  int Src = 0;         // index of the character in the caller's code points
  bool Prefix = false; // marked with "&"
};

struct TDTLine {
  std::vector<TDTChar> Chars;
  std::vector<int> Pos;  // origin of each character, Chars.size() + 1 entries
  int SrcEnd = 0;        // source index after the line's last character
  bool Ellipsis = false;
  int CutSrc = -1;       // with an ellipsis: the source is kept up to here ...
  int TailSrc = -1;      // ... and resumes here (-1: at SrcEnd)
  int Width() const { return Pos.empty() ? 0 : Pos.back(); }
};

bool IsBlank(char32_t c) { return c == U' ' || c == U'\t'; }

struct TDTContext {
  TTextState* St = nullptr;
  bool ExpandTabs = false;
  int TabWidth = 64;

  int Advance(char32_t c, int x) const {
    if (c == U'\t' && ExpandTabs) {
      int step = std::max(1, TabWidth);
      return (x / step + 1) * step - x;
    }
    return St->Font->Advance(c) + St->Extra;
  }
  void Measure(TDTLine& line) const {
    line.Pos.resize(line.Chars.size() + 1);
    int x = 0;
    for (size_t i = 0; i < line.Chars.size(); ++i) {
      line.Pos[i] = x;
      x += Advance(line.Chars[i].Cp, x);
    }
    line.Pos.back() = x;
  }
};

const char32_t kEllipsis[] = U"...";

void AppendEllipsis(std::vector<TDTChar>& chars) {
  for (int i = 0; i < 3; ++i) chars.push_back({kEllipsis[i], -1, false});
}

// Shortens a line wider than avail: end ellipsis ("abc..."), or path ellipsis that keeps the
// part after the last path separator ("C:\...\file.txt").
// With force the ellipsis is added even when the line fits (text was cut below it).
void ApplyEllipsis(const TDTContext& ctx, TDTLine& line, int avail, bool path, bool end, bool force = false) {
  if (line.Width() <= avail && !force) return;
  if (force) path = false;
  TDTLine ell;
  AppendEllipsis(ell.Chars);
  ctx.Measure(ell);
  const int ellW = ell.Width();
  const int n = static_cast<int>(line.Chars.size());
  int sep = -1;
  if (path)
    for (int i = n - 1; i >= 0; --i)
      if (line.Chars[i].Cp == U'\\' || line.Chars[i].Cp == U'/') {
        sep = i;
        break;
      }
  if (sep >= 0) {
    const int tailW = line.Pos[n] - line.Pos[sep];
    int k = sep;
    while (k > 0 && line.Pos[k] + ellW + tailW > avail) --k;
    std::vector<TDTChar> chars(line.Chars.begin(), line.Chars.begin() + k);
    AppendEllipsis(chars);
    chars.insert(chars.end(), line.Chars.begin() + sep, line.Chars.end());
    line.CutSrc = line.Chars[k].Src;
    line.TailSrc = line.Chars[sep].Src;
    line.Chars = std::move(chars);
    line.Ellipsis = true;
    ctx.Measure(line);
    if (!end || line.Width() <= avail) return;
    // The file name alone is still too long: cut its end as well.
    const int m = static_cast<int>(line.Chars.size());
    int j = m;
    while (j > 0 && line.Pos[j] + ellW > avail) --j;
    std::vector<TDTChar> cut(line.Chars.begin(), line.Chars.begin() + j);
    AppendEllipsis(cut);
    // Source cut: the first dropped character of the tail.
    for (int i = j; i < m; ++i)
      if (line.Chars[i].Src >= 0 && line.Chars[i].Src >= line.TailSrc) {
        line.CutSrc = line.Chars[i].Src;
        line.TailSrc = -1;
        break;
      }
    line.Chars = std::move(cut);
    ctx.Measure(line);
    return;
  }
  int k = n;
  while (k > 0 && line.Pos[k] + ellW > avail) --k;
  line.CutSrc = k < n ? line.Chars[k].Src : line.SrcEnd;
  line.Chars.resize(k);
  AppendEllipsis(line.Chars);
  line.Ellipsis = true;
  ctx.Measure(line);
}

// Breaks one paragraph into lines no wider than avail, at blanks. A word longer than a line
// stays whole (and is clipped, or shortened by an ellipsis later), except that an edit
// control breaks it between characters.
void WrapParagraph(const TDTContext& ctx, const std::vector<TDTChar>& para, int srcEnd, int avail,
                   bool charBreak, std::vector<TDTLine>& out) {
  const size_t n = para.size();
  size_t start = 0;
  if (n == 0) {
    TDTLine line;
    line.SrcEnd = srcEnd;
    ctx.Measure(line);
    out.push_back(std::move(line));
    return;
  }
  while (start < n) {
    int x = 0;
    size_t end = n, next = n;
    size_t lastBreak = SIZE_MAX;
    bool seenWord = false;
    for (size_t i = start; i < n; ++i) {
      char32_t c = para[i].Cp;
      int adv = ctx.Advance(c, x);
      if (IsBlank(c)) {
        if (seenWord && (i == 0 || !IsBlank(para[i - 1].Cp))) lastBreak = i;
        x += adv;
        continue;
      }
      if (x + adv > avail && i > start) {
        if (lastBreak != SIZE_MAX) {
          end = next = lastBreak;
        } else if (charBreak) {
          end = next = i;
        } else {
          size_t j = i;
          while (j < n && !IsBlank(para[j].Cp)) ++j;
          end = next = j;
        }
        break;
      }
      seenWord = true;
      x += adv;
    }
    if (end < n)
      while (end > start && IsBlank(para[end - 1].Cp)) --end;
    TDTLine line;
    line.Chars.assign(para.begin() + start, para.begin() + end);
    while (next < n && IsBlank(para[next].Cp)) ++next;
    line.SrcEnd = next < n ? para[next].Src : srcEnd;
    ctx.Measure(line);
    out.push_back(std::move(line));
    start = next;
  }
}

int DrawTextImpl(HDC dc, std::u32string cps, RECT* rect, UINT format, DRAWTEXTPARAMS* params,
                 std::string* modify) {
  if (!rect) return 0;
  TTextState st;
  if (!GetState(dc, st)) return 0;
  const TFontMetrics& m = st.Font->Metrics();

  int tabChars = 8;
  if (format & DT_TABSTOP) {
    tabChars = static_cast<int>((format >> 8) & 0xFF);
    format &= ~0xFF00u;
  }
  if (params && params->iTabLength > 0) tabChars = params->iTabLength;
  if (tabChars <= 0) tabChars = 8;
  const int leftMargin = params ? params->iLeftMargin : 0;
  const int rightMargin = params ? params->iRightMargin : 0;
  if (params) params->uiLengthDrawn = static_cast<UINT>(cps.size());

  if (cps.empty()) {
    if (format & DT_CALCRECT) {
      rect->right = rect->left;
      rect->bottom = rect->top;
    }
    return 0;
  }

  const bool single = (format & DT_SINGLELINE) != 0;
  const bool calc = (format & DT_CALCRECT) != 0;
  const bool noPrefix = (format & DT_NOPREFIX) != 0;
  // A rectangle without width (a measure for "any width") has nothing to wrap into.
  const bool wrap = (format & DT_WORDBREAK) && !single &&
                    (rect->right - rect->left - leftMargin - rightMargin > 0 || !(format & DT_CALCRECT));
  const bool endEll = (format & (DT_END_ELLIPSIS | DT_WORD_ELLIPSIS)) != 0;
  const bool pathEll = (format & DT_PATH_ELLIPSIS) != 0;

  TDTContext ctx;
  ctx.St = &st;
  ctx.ExpandTabs = (format & DT_EXPANDTABS) != 0;
  ctx.TabWidth = tabChars * m.AveCharWidth;

  const int availLeft = rect->left + leftMargin;
  const int availRight = rect->right - rightMargin;
  const int avail = availRight - availLeft;

  // Characters with the hot-key prefixes resolved, split into paragraphs.
  std::vector<TDTLine> lines;
  std::vector<TDTChar> para;
  const int n = static_cast<int>(cps.size());
  auto flush = [&](int srcEnd) {
    if (wrap) {
      WrapParagraph(ctx, para, srcEnd, avail, (format & DT_EDITCONTROL) && !endEll, lines);
    } else {
      TDTLine line;
      line.Chars = para;
      line.SrcEnd = srcEnd;
      ctx.Measure(line);
      lines.push_back(std::move(line));
    }
    para.clear();
  };
  for (int i = 0; i < n; ++i) {
    char32_t c = cps[i];
    if (!single && (c == U'\r' || c == U'\n')) {
      int end = i;
      if (c == U'\r' && i + 1 < n && cps[i + 1] == U'\n') ++i;
      flush(end);
      continue;
    }
    if (c == U'&' && !noPrefix) {
      if (i + 1 < n && cps[i + 1] == U'&') {
        para.push_back({U'&', i, false});
        ++i;
      } else if (i + 1 < n) {
        para.push_back({cps[i + 1], i + 1, true});
        ++i;
      }
      continue;
    }
    para.push_back({c, i, false});
  }
  flush(n);

  if (endEll || pathEll)
    for (auto& line : lines) ApplyEllipsis(ctx, line, avail, pathEll, endEll || !pathEll);

  if (modify && (format & DT_MODIFYSTRING)) {
    for (const auto& line : lines) {
      if (!line.Ellipsis) continue;
      std::u32string out(cps.begin(), cps.begin() + std::max(0, line.CutSrc));
      out += U"...";
      int resume = line.TailSrc >= 0 ? line.TailSrc : line.SrcEnd;
      if (resume < n) out.append(cps.begin() + resume, cps.end());
      *modify = EncodeUtf8(out);
      break;
    }
  }

  const int lineHeight = m.Height + ((format & DT_EXTERNALLEADING) ? m.ExternalLeading : 0);
  int count = static_cast<int>(lines.size());

  // An edit control shows whole lines only; with an end ellipsis the last one shown says that
  // text was cut.
  if ((format & DT_EDITCONTROL) && !calc && !single && lineHeight > 0) {
    int visible = std::max(1, (rect->bottom - rect->top) / lineHeight);
    if (visible < count) {
      if (endEll && !lines[visible - 1].Ellipsis) ApplyEllipsis(ctx, lines[visible - 1], avail, false, true, true);
      count = visible;
      lines.resize(count);
    }
  }

  if (calc) {
    int maxW = 0;
    for (const auto& line : lines) maxW = std::max(maxW, line.Width());
    rect->right = rect->left + leftMargin + maxW + rightMargin;
    rect->bottom = rect->top + count * lineHeight;
    return count * lineHeight;
  }

  int y = rect->top;
  if (single) {
    if (format & DT_VCENTER) y = rect->top + (rect->bottom - rect->top - lineHeight) / 2;
    else if (format & DT_BOTTOM) y = rect->bottom - lineHeight;
  }
  const int top = y;

  const bool opaque = GetBkMode(dc) == OPAQUE;
  const RECT clipRect = *rect;
  for (int li = 0; li < count; ++li) {
    const TDTLine& line = lines[li];
    int x = availLeft;
    if (format & DT_CENTER) x = availLeft + (avail - line.Width()) / 2;
    else if (format & DT_RIGHT) x = availRight - line.Width();
    TRun run;
    run.Text.reserve(line.Chars.size());
    int prefix = -1;
    for (size_t i = 0; i < line.Chars.size(); ++i) {
      run.Text += line.Chars[i].Cp;
      if (line.Chars[i].Prefix) prefix = static_cast<int>(i);
    }
    run.Pos = line.Pos;
    TOutput o;
    o.Options = (format & DT_NOCLIP) ? 0 : ETO_CLIPPED;
    o.Rect = &clipRect;
    o.Opaque = opaque;
    o.Glyphs = (format & DT_PREFIXONLY) == 0;
    o.PrefixIndex = (format & DT_HIDEPREFIX) ? -1 : prefix;
    if (!run.Text.empty()) OutputRun(dc, st, run, x, y + m.Ascent, o);
    y += lineHeight;
  }
  if (single && (format & (DT_VCENTER | DT_BOTTOM))) return top - rect->top + lineHeight;
  return count * lineHeight;
}

}  // namespace

int DrawText(HDC dc, std::string_view text, int count, RECT* rect, UINT format) {
  std::u32string cps = DecodeUtf8(text);
  if (count >= 0 && static_cast<size_t>(count) < cps.size()) cps.resize(count);
  return DrawTextImpl(dc, std::move(cps), rect, format, nullptr, nullptr);
}

int DrawText(HDC dc, std::string_view text, RECT* rect, UINT format) {
  return DrawText(dc, text, -1, rect, format);
}

int DrawTextEx(HDC dc, std::string* text, RECT* rect, UINT format, DRAWTEXTPARAMS* params) {
  if (!text) return 0;
  return DrawTextImpl(dc, DecodeUtf8(*text), rect, format, params, text);
}
