#include "platform/gdi/FontEngine.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstring>
#include <set>

#include <fontconfig/fontconfig.h>
#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_IMAGE_H
#include FT_OUTLINE_H
#include FT_TRUETYPE_TABLES_H

#include "platform/gdi/GlyphCache.h"
#include "platform/rtl/Exceptions.h"

// ---------------------------------------------------------------------------------------
// UTF-8

void AppendUtf8(std::string& out, char32_t cp) {
  if (cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) cp = 0xFFFD;
  if (cp < 0x80) {
    out += static_cast<char>(cp);
  } else if (cp < 0x800) {
    out += static_cast<char>(0xC0 | (cp >> 6));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  } else if (cp < 0x10000) {
    out += static_cast<char>(0xE0 | (cp >> 12));
    out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | (cp >> 18));
    out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
    out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  }
}

std::string EncodeUtf8(std::u32string_view text) {
  std::string out;
  out.reserve(text.size());
  for (char32_t c : text) AppendUtf8(out, c);
  return out;
}

std::u32string DecodeUtf8(std::string_view s) {
  std::u32string out;
  out.reserve(s.size());
  size_t i = 0, n = s.size();
  while (i < n) {
    unsigned char c = static_cast<unsigned char>(s[i]);
    if (c < 0x80) {
      out += c;
      ++i;
      continue;
    }
    int len = 0;
    char32_t cp = 0, min = 0;
    if ((c & 0xE0) == 0xC0) { len = 2; cp = c & 0x1F; min = 0x80; }
    else if ((c & 0xF0) == 0xE0) { len = 3; cp = c & 0x0F; min = 0x800; }
    else if ((c & 0xF8) == 0xF0) { len = 4; cp = c & 0x07; min = 0x10000; }
    bool ok = len > 0 && i + len <= n;
    for (int k = 1; ok && k < len; ++k) {
      unsigned char d = static_cast<unsigned char>(s[i + k]);
      if ((d & 0xC0) != 0x80) ok = false;
      else cp = (cp << 6) | (d & 0x3F);
    }
    if (ok && (cp < min || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF))) ok = false;
    if (ok) {
      out += cp;
      i += len;
    } else {
      out += U'\uFFFD';
      ++i;
    }
  }
  return out;
}

// ---------------------------------------------------------------------------------------
// Requests

bool TFontRequest::operator<(const TFontRequest& o) const {
  auto t = [](const TFontRequest& r) {
    return std::tie(r.Height, r.Width, r.Escapement, r.Weight, r.Italic, r.Underline, r.StrikeOut,
                    r.Monochrome, r.FaceName);
  };
  return t(*this) < t(o);
}

// ---------------------------------------------------------------------------------------
// Faces

// The FreeType library lives as long as the engine or any face still held (a font held by a
// static object may outlive the engine at program exit).
struct TFreeTypeLibrary {
  FT_Library Lib = nullptr;
  ~TFreeTypeLibrary() {
    if (Lib) FT_Done_FreeType(Lib);
  }
};

struct TFontFaceHandle {
  std::shared_ptr<TFreeTypeLibrary> Library;
  FT_Face Face = nullptr;
  std::string Path;
  std::string Family;
  bool Bold = false;
  bool Italic = false;
  ~TFontFaceHandle() {
    if (Face) FT_Done_Face(Face);
  }
};

namespace {

std::string Lower(std::string s) {
  for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return s;
}

// Face names of the original platform and the installed family that serves each. The sans
// faces go to Liberation Sans (metric-compatible with Arial), the fixed faces to Liberation
// Mono (Courier New), the serif faces to Liberation Serif (Times New Roman); the symbol
// faces go to DejaVu Sans with their characters remapped to Unicode.
struct TSubstitution {
  const char* Name;
  const char* Family;
  int Remap;  // 0 none, 1 Marlett, 2 Symbol
};
const TSubstitution kSubstitutions[] = {
    {"MS Sans Serif", "Liberation Sans", 0},
    {"Microsoft Sans Serif", "Liberation Sans", 0},
    {"MS Shell Dlg", "Liberation Sans", 0},
    {"MS Shell Dlg 2", "Liberation Sans", 0},
    {"Tahoma", "Liberation Sans", 0},
    {"Arial", "Liberation Sans", 0},
    {"Segoe UI", "Liberation Sans", 0},
    {"System", "Liberation Sans", 0},
    {"Helvetica", "Liberation Sans", 0},
    {"Arial Unicode MS", "Liberation Sans", 0},
    {"Lucida Sans Unicode", "Liberation Sans", 0},
    {"Trebuchet MS", "Liberation Sans", 0},
    {"Calibri", "Liberation Sans", 0},
    {"Arial Narrow", "Liberation Sans Narrow", 0},
    {"Verdana", "DejaVu Sans", 0},
    {"Courier New", "Liberation Mono", 0},
    {"Courier", "Liberation Mono", 0},
    {"Lucida Console", "Liberation Mono", 0},
    {"Consolas", "Liberation Mono", 0},
    {"Fixedsys", "Liberation Mono", 0},
    {"Terminal", "Liberation Mono", 0},
    {"Times New Roman", "Liberation Serif", 0},
    {"Times", "Liberation Serif", 0},
    {"MS Serif", "Liberation Serif", 0},
    {"Georgia", "Liberation Serif", 0},
    {"Symbol", "DejaVu Sans", 2},
    {"Marlett", "DejaVu Sans", 1},
    {"Wingdings", "DejaVu Sans", 0},
    {"Webdings", "DejaVu Sans", 0},
};

const TSubstitution* FindSubstitution(const std::string& face) {
  std::string key = Lower(face);
  for (const auto& s : kSubstitutions)
    if (Lower(s.Name) == key) return &s;
  return nullptr;
}

char32_t RemapMarlett(char32_t cp) {
  switch (cp) {
    case U'0': return U'\u2581';  // minimize bar
    case U'1': return U'\u25A1';  // maximize box
    case U'2': return U'\u2750';  // restore
    case U'3': return U'\u25C0';  // arrows: left, right, up, down
    case U'4': return U'\u25B6';
    case U'5': return U'\u25B2';
    case U'6': return U'\u25BC';
    case U'8': return U'\u25B8';
    case U'a': return U'\u2713';  // check mark
    case U'h': return U'?';
    case U'i': return U'!';
    case U'n': return U'\u25CF';  // bullet
    case U'r': return U'\u2715';  // close cross
    case U't': return U'\u25BE';
    case U'u': return U'\u25B4';
    case U'w': return U'\u25C2';
    case U'x': return U'\u25B8';
    default: return cp;
  }
}

char32_t RemapSymbol(char32_t cp) {
  static const char32_t lower[26] = {U'α', U'β', U'χ', U'δ', U'ε', U'φ', U'γ', U'η', U'ι',
                                     U'ϕ', U'κ', U'λ', U'μ', U'ν', U'ο', U'π', U'θ', U'ρ',
                                     U'σ', U'τ', U'υ', U'ϖ', U'ω', U'ξ', U'ψ', U'ζ'};
  static const char32_t upper[26] = {U'Α', U'Β', U'Χ', U'Δ', U'Ε', U'Φ', U'Γ', U'Η', U'Ι',
                                     U'ϑ', U'Κ', U'Λ', U'Μ', U'Ν', U'Ο', U'Π', U'Θ', U'Ρ',
                                     U'Σ', U'Τ', U'Υ', U'ς', U'Ω', U'Ξ', U'Ψ', U'Ζ'};
  if (cp >= U'a' && cp <= U'z') return lower[cp - U'a'];
  if (cp >= U'A' && cp <= U'Z') return upper[cp - U'A'];
  switch (cp) {
    case 0xA3: return U'≤';
    case 0xA5: return U'∞';
    case 0xB3: return U'≥';
    case 0xB4: return U'×';
    case 0xB8: return U'÷';
    case 0xB9: return U'≠';
    case 0xBB: return U'≈';
    case 0xD6: return U'√';
    default: return cp;
  }
}

}  // namespace

// ---------------------------------------------------------------------------------------
// Instances

TFontInstance::TFontInstance(const TFontRequest& request, std::shared_ptr<TFontFaceHandle> face)
    : FRequest(request), FFace(std::move(face)), FGlyphs(std::make_unique<TGlyphCache>()) {
  for (int& a : FAsciiAdvance) a = -1;
  FT_Face f = FFace->Face;
  FFaceName = request.FaceName.empty() ? TFontEngine::DefaultFaceName() : request.FaceName;
  if (const TSubstitution* s = FindSubstitution(FFaceName)) FRemapKind = s->Remap;

  const double units = f->units_per_EM > 0 ? f->units_per_EM : 1000;
  double winAscent = f->ascender, winDescent = -f->descender, avgWidth = units / 2;
  double lineGap = f->height - (f->ascender - f->descender);
  double hheaAscent = f->ascender, hheaDescent = -f->descender;
  double strikePos = units * 0.26, strikeSize = units * 0.05;
  if (auto* os2 = static_cast<TT_OS2*>(FT_Get_Sfnt_Table(f, FT_SFNT_OS2))) {
    if (os2->usWinAscent + os2->usWinDescent > 0) {
      winAscent = os2->usWinAscent;
      winDescent = os2->usWinDescent;
    }
    if (os2->xAvgCharWidth > 0) avgWidth = os2->xAvgCharWidth;
    if (os2->yStrikeoutSize > 0) {
      strikePos = os2->yStrikeoutPosition;
      strikeSize = os2->yStrikeoutSize;
    }
  }
  if (auto* hhea = static_cast<TT_HoriHeader*>(FT_Get_Sfnt_Table(f, FT_SFNT_HHEA))) {
    hheaAscent = hhea->Ascender;
    hheaDescent = -hhea->Descender;
    lineGap = hhea->Line_Gap;
  }
  if (winAscent + winDescent <= 0) {
    winAscent = units * 0.9;
    winDescent = units * 0.25;
  }

  // Pixel size: a negative height is the em size, a positive one the cell height.
  int height = request.Height == 0 ? -11 : request.Height;
  height = std::clamp(height, -4000, 4000);
  int ascent, descent, em;
  if (height < 0) {
    em = -height;
    double scale = em / units;
    ascent = static_cast<int>(std::lround(winAscent * scale));
    descent = static_cast<int>(std::lround(winDescent * scale));
  } else {
    double scale = height / (winAscent + winDescent);
    em = std::max(1, static_cast<int>(std::lround(units * scale)));
    ascent = static_cast<int>(std::lround(winAscent * scale));
    descent = height - ascent;
  }
  em = std::max(em, 1);
  const double scale = em / units;
  FYPixels = em;
  FXPixels = em;
  int width = std::clamp(request.Width, 0, 4000);
  if (width > 0) FXPixels = std::max(1, static_cast<int>(std::lround(width * units / avgWidth)));
  const double xscale = FXPixels / units;

  FSynthBold = request.Weight >= 600 && !FFace->Bold;
  FSynthItalic = request.Italic && !FFace->Italic;

  FMetrics.EmPixels = em;
  FMetrics.Ascent = ascent;
  FMetrics.Descent = descent;
  FMetrics.Height = ascent + descent;
  FMetrics.InternalLeading = std::max(0, FMetrics.Height - em);
  double extra = lineGap - ((winAscent + winDescent) - (hheaAscent + hheaDescent));
  FMetrics.ExternalLeading = std::max(0, static_cast<int>(std::lround(extra * scale)));
  FMetrics.AveCharWidth = width > 0 ? width : std::max(1, static_cast<int>(std::lround(avgWidth * xscale)));
  FMetrics.MaxCharWidth = std::max(1, static_cast<int>(std::lround(f->max_advance_width * xscale)));
  FMetrics.Weight = request.Weight == 0 ? 400 : request.Weight;
  FMetrics.Italic = request.Italic;
  FMetrics.Underlined = request.Underline;
  FMetrics.StruckOut = request.StrikeOut;
  FMetrics.FixedPitch = FT_IS_FIXED_WIDTH(f);
  FMetrics.Scalable = FT_IS_SCALABLE(f);
  FMetrics.UnderlineThickness =
      std::max(1, static_cast<int>(std::lround(std::abs(f->underline_thickness) * scale)));
  FMetrics.UnderlineOffset = std::clamp(
      static_cast<int>(std::lround(-(f->underline_position + f->underline_thickness / 2.0) * scale)), 1,
      std::max(1, descent - FMetrics.UnderlineThickness));
  FMetrics.StrikeOutThickness = std::max(1, static_cast<int>(std::lround(strikeSize * scale)));
  FMetrics.StrikeOutOffset = -static_cast<int>(std::lround(strikePos * scale));
  if (FMetrics.FixedPitch && width == 0) FMetrics.AveCharWidth = Advance(U'0');
  if (FSynthBold) FMetrics.MaxCharWidth += 1;

  FAngle = request.Escapement % 3600 * M_PI / 1800.0;

  // How far a glyph can reach from its origin: the face's box at the larger scale, with room
  // for the slant, the emboldening, hinting and any rotation. At least three ems, in case the
  // box the face declares is too small.
  const FT_BBox& bb = f->bbox;
  const double extent = std::max({std::abs(double(bb.xMin)), std::abs(double(bb.xMax)), std::abs(double(bb.yMin)),
                                   std::abs(double(bb.yMax))});
  const double pixels = std::max(FXPixels, FYPixels);
  FReach = static_cast<int64_t>(std::ceil(1.5 * (std::max(extent / units, 3.0) * pixels * 1.25 + pixels / 24.0 + 8)));
}

TFontInstance::~TFontInstance() = default;

const std::string& TFontInstance::FamilyName() const { return FFace->Family; }

char32_t TFontInstance::Remap(char32_t cp) const {
  switch (FRemapKind) {
    case 1: return RemapMarlett(cp);
    case 2: return RemapSymbol(cp);
    default: return cp;
  }
}

unsigned TFontInstance::GlyphIndex(char32_t cp) {
  return FT_Get_Char_Index(FFace->Face, Remap(cp));
}

bool TFontInstance::HasGlyph(char32_t cp) { return GlyphIndex(cp) != 0; }

// Characters the face lacks are taken from the fallback face (DejaVu Sans, which covers
// symbols, arrows and most alphabets) at the same size and style.
TFontInstance* TFontInstance::FallbackFor(char32_t cp) {
  if (cp == U'\r' || cp == U'\n' || cp == U'\t' || GlyphIndex(cp) != 0 || FNoFallback) return nullptr;
  if (!FFallback) {
    TFontRequest r = FRequest;
    r.FaceName = "DejaVu Sans";
    try {
      FFallback = TFontEngine::Instance().Realize(r);
    } catch (const std::exception&) {
      FFallback.reset();
    }
    if (!FFallback || FFallback.get() == this || FFallback->FFace == FFace) {
      FFallback.reset();
      FNoFallback = true;
      return nullptr;
    }
  }
  return FFallback->GlyphIndex(Remap(cp)) != 0 ? FFallback.get() : nullptr;
}

void TFontInstance::LoadScaled(unsigned index, int32_t flags) {
  FT_Face f = FFace->Face;
  // The face is shared between instances: set this instance's size before every load.
  if (f->size->metrics.x_ppem != FXPixels || f->size->metrics.y_ppem != FYPixels)
    FT_Set_Pixel_Sizes(f, static_cast<FT_UInt>(FXPixels), static_cast<FT_UInt>(FYPixels));
  FT_Set_Transform(f, nullptr, nullptr);
  if (FT_Load_Glyph(f, index, flags | FT_LOAD_NO_BITMAP) != 0)
    FT_Load_Glyph(f, 0, flags | FT_LOAD_NO_BITMAP);
}

int TFontInstance::Advance(char32_t cp) {
  if (cp < 128 && FAsciiAdvance[cp] >= 0) return FAsciiAdvance[cp];
  if (cp >= 128) {
    auto it = FAdvances.find(cp);
    if (it != FAdvances.end()) return it->second;
  }
  int adv = 0;
  if (TFontInstance* other = FallbackFor(cp)) {
    adv = other->Advance(Remap(cp));
  } else if (cp != U'\r' && cp != U'\n' && cp != U'\t') {
    LoadScaled(GlyphIndex(cp), FT_LOAD_DEFAULT);
    adv = static_cast<int>((FFace->Face->glyph->advance.x + 32) >> 6);
    if (FSynthBold) adv += 1;
  }
  if (cp < 128) FAsciiAdvance[cp] = adv;
  else if (FAdvances.size() < 8192) FAdvances[cp] = adv;
  return adv;
}

int TFontInstance::MeasureRun(std::u32string_view text) {
  int w = 0;
  for (char32_t c : text) w += Advance(c);
  return w;
}

namespace {

void Synthesize(FT_Outline* outline, bool bold, bool italic, int em) {
  if (italic) {
    FT_Matrix shear{0x10000, 0x0366A, 0, 0x10000};
    FT_Outline_Transform(outline, &shear);
  }
  if (bold) {
    FT_Pos strength = std::max<FT_Pos>(32, em * 64 / 24);
    FT_Outline_EmboldenXY(outline, strength, 0);
  }
}

FT_Matrix Rotation(double angle) {
  FT_Matrix m;
  m.xx = static_cast<FT_Fixed>(std::lround(std::cos(angle) * 65536.0));
  m.xy = static_cast<FT_Fixed>(std::lround(-std::sin(angle) * 65536.0));
  m.yx = static_cast<FT_Fixed>(std::lround(std::sin(angle) * 65536.0));
  m.yy = m.xx;
  return m;
}

}  // namespace

namespace {

uint64_t gGlyphPixelsRendered = 0;

// A small glyph cut by its limit is rendered whole all the same: it is cached, and the next
// paint of normal text finds it. A monochrome glyph is rendered whole up to a larger size, as
// only the whole glyph is sure to get the scan converter's drop-out decisions.
constexpr int64_t kWholeGlyphPixels = 64 * 64;
constexpr int64_t kWholeMonochromeGlyphPixels = 512 * 512;

// The box the renderer gives a glyph: the pixels the outline's control box touches; for
// monochrome output the pixels whose centres it holds (rounded towards including the centre
// of a pixel), at least one pixel wide and high.
TPixelBox RenderedBox(const FT_Outline& outline, bool mono) {
  FT_BBox cbox;
  FT_Outline_Get_CBox(&outline, &cbox);
  FT_Pos xMin = cbox.xMin >> 6, yMin = cbox.yMin >> 6, xMax = cbox.xMax >> 6, yMax = cbox.yMax >> 6;
  const FT_Pos rxMin = cbox.xMin & 63, ryMin = cbox.yMin & 63, rxMax = cbox.xMax & 63, ryMax = cbox.yMax & 63;
  if (mono) {
    xMin += (rxMin + 31) >> 6;
    xMax += (rxMax + 32) >> 6;
    if (xMin == xMax) {
      if (((rxMin + 31) & 63) - 31 + ((rxMax + 32) & 63) - 32 < 0)
        xMin -= 1;
      else
        xMax += 1;
    }
    yMin += (ryMin + 31) >> 6;
    yMax += (ryMax + 32) >> 6;
    if (yMin == yMax) {
      if (((ryMin + 31) & 63) - 31 + ((ryMax + 32) & 63) - 32 < 0)
        yMin -= 1;
      else
        yMax += 1;
    }
  } else {
    xMax += (rxMax + 63) >> 6;
    yMax += (ryMax + 63) >> 6;
  }
  // The renderer refuses a glyph beyond 16-bit pixel coordinates.
  if (xMin < -0x8000 || xMax > 0x7FFF || yMin < -0x8000 || yMax > 0x7FFF) return TPixelBox{};
  return TPixelBox{int(xMin), int(-yMax), int(xMax), int(-yMin)};
}

// Coverage from a monochrome or grey bitmap of the renderer, row by row.
void CopyCoverage(const FT_Bitmap& bm, TGlyph& g) {
  g.Coverage.assign(static_cast<size_t>(g.Width) * g.Height, 0);
  for (int y = 0; y < g.Height; ++y) {
    const unsigned char* row = bm.buffer + static_cast<ptrdiff_t>(y) * bm.pitch;
    uint8_t* dst = g.Coverage.data() + static_cast<size_t>(y) * g.Width;
    if (bm.pixel_mode == FT_PIXEL_MODE_MONO) {
      for (int x = 0; x < g.Width; ++x) dst[x] = (row[x >> 3] & (0x80 >> (x & 7))) ? 255 : 0;
    } else if (bm.pixel_mode == FT_PIXEL_MODE_GRAY) {
      int levels = bm.num_grays > 1 ? bm.num_grays - 1 : 255;
      for (int x = 0; x < g.Width; ++x) dst[x] = static_cast<uint8_t>(row[x] * 255 / levels);
    }
  }
}

// An outline with overlapping contours is rendered as the renderer does it whole: at four
// times the resolution in both directions, the sixteen samples of a pixel averaged.
constexpr int kOverlapScale = 4;

// Where the spans of a part of a glyph go: coverage rows of the part (top row first); the
// part's left column and the row above its top in the renderer's coordinates (y up, the whole
// glyph's box from (0, 0)), and the oversampling.
struct TPartTarget {
  uint8_t* Buffer;
  int Width;
  int Rows;
  int Left;
  int TopUp;
  int Scale;
};

void PutPartSpans(int y, int count, const FT_Span* spans, void* user) {
  auto* t = static_cast<TPartTarget*>(user);
  const int row = t->TopUp - 1 - y / t->Scale;
  if (row < 0 || row >= t->Rows) return;
  uint8_t* dst = t->Buffer + static_cast<size_t>(row) * t->Width;
  for (; count-- > 0; ++spans) {
    if (t->Scale == 1) {
      for (int x = 0; x < spans->len; ++x) {
        const int at = spans->x + x - t->Left;
        if (at >= 0 && at < t->Width) dst[at] = spans->coverage;
      }
      continue;
    }
    // Sixteen samples of at most 16 each add up to 256 at most: 256 becomes 255.
    const unsigned cover = (spans->coverage + kOverlapScale * kOverlapScale / 2) / (kOverlapScale * kOverlapScale);
    for (int x = 0; x < spans->len; ++x) {
      const int at = (spans->x + x) / kOverlapScale - t->Left;
      if (at < 0 || at >= t->Width) continue;
      const unsigned sum = dst[at] + cover;
      dst[at] = static_cast<uint8_t>(sum - (sum >> 8));
    }
  }
}

}  // namespace

uint64_t GlyphPixelsRendered() { return gGlyphPixelsRendered; }

bool TFontInstance::LoadOutline(char32_t cp) {
  if (cp == U'\r' || cp == U'\n' || cp == U'\t') return false;
  const bool mono = FRequest.Monochrome;
  LoadScaled(GlyphIndex(cp), mono ? FT_LOAD_TARGET_MONO : FT_LOAD_TARGET_NORMAL);
  FT_GlyphSlot slot = FFace->Face->glyph;
  if (slot->format != FT_GLYPH_FORMAT_OUTLINE) return false;
  Synthesize(&slot->outline, FSynthBold, FSynthItalic, FYPixels);
  if (FAngle != 0) {
    FT_Matrix m = Rotation(FAngle);
    FT_Outline_Transform(&slot->outline, &m);
  }
  return true;
}

TPixelBox TFontInstance::LoadedBox() const {
  const FT_Outline& outline = FFace->Face->glyph->outline;
  TPixelBox box = RenderedBox(outline, FRequest.Monochrome);
  // Overlapping contours are rendered four times wider, within 16-bit spans.
  if (!FRequest.Monochrome && (outline.flags & FT_OUTLINE_OVERLAP) &&
      int64_t(box.Right - box.Left) * kOverlapScale > 0x7FFF)
    return TPixelBox{};
  return box;
}

TGlyph TFontInstance::RenderLoaded() {
  TGlyph g;
  FT_GlyphSlot slot = FFace->Face->glyph;
  const bool mono = FRequest.Monochrome;
  if (FT_Render_Glyph(slot, mono ? FT_RENDER_MODE_MONO : FT_RENDER_MODE_NORMAL) != 0) return g;
  const FT_Bitmap& bm = slot->bitmap;
  g.Left = slot->bitmap_left;
  g.Top = slot->bitmap_top;
  g.Width = static_cast<int>(bm.width);
  g.Height = static_cast<int>(bm.rows);
  gGlyphPixelsRendered += uint64_t(g.Width) * uint64_t(g.Height);
  CopyCoverage(bm, g);
  return g;
}

TGlyph TFontInstance::RenderLoadedPart(const TPixelBox& part) {
  TGlyph g;
  const TPixelBox box = LoadedBox();
  if (part.Empty() || box.Empty()) return g;
  FT_Outline& outline = FFace->Face->glyph->outline;
  FT_Library library = FFace->Library->Lib;
  g.Left = part.Left;
  g.Top = -part.Top;
  g.Width = part.Right - part.Left;
  g.Height = part.Bottom - part.Top;
  gGlyphPixelsRendered += uint64_t(g.Width) * uint64_t(g.Height);
  g.Coverage.assign(static_cast<size_t>(g.Width) * g.Height, 0);

  if (FRequest.Monochrome) {
    // The part's own bitmap, the outline moved by whole pixels onto it. The monochrome scan
    // converter cuts lines at the bitmap's edges and may then take another drop-out decision
    // here and there (a few pixels in a million), which is why only glyphs too large to render
    // whole come this way.
    FT_Outline_Translate(&outline, -FT_Pos(part.Left) * 64, FT_Pos(part.Bottom) * 64);
    FT_Bitmap bm{};
    bm.width = static_cast<unsigned>(g.Width);
    bm.rows = static_cast<unsigned>(g.Height);
    bm.pitch = ((g.Width + 15) >> 4) << 1;
    bm.pixel_mode = FT_PIXEL_MODE_MONO;
    bm.num_grays = 2;
    std::vector<unsigned char> buffer(static_cast<size_t>(bm.pitch) * bm.rows, 0);
    bm.buffer = buffer.data();
    if (FT_Outline_Get_Bitmap(library, &outline, &bm) == 0) CopyCoverage(bm, g);
    return g;
  }

  // The outline is placed as the renderer places the whole glyph (its box from (0, 0) up), so
  // that every cell sees the same coordinates; only the clip box is the part's. Spans cut at a
  // clip box carry what lies left of it, so each pixel gets the whole glyph's coverage.
  FT_Outline_Translate(&outline, -FT_Pos(box.Left) * 64, FT_Pos(box.Bottom) * 64);
  const int scale = (outline.flags & FT_OUTLINE_OVERLAP) ? kOverlapScale : 1;
  if (scale != 1) {
    FT_Matrix m{scale * 0x10000, 0, 0, scale * 0x10000};
    FT_Outline_Transform(&outline, &m);
  }
  TPartTarget target{g.Coverage.data(), g.Width, g.Height, part.Left - box.Left, box.Bottom - part.Top, scale};
  FT_Raster_Params params{};
  params.source = &outline;
  params.flags = FT_RASTER_FLAG_AA | FT_RASTER_FLAG_DIRECT | FT_RASTER_FLAG_CLIP;
  params.gray_spans = PutPartSpans;
  params.user = &target;
  params.clip_box = {FT_Pos(part.Left - box.Left) * scale, FT_Pos(box.Bottom - part.Bottom) * scale,
                     FT_Pos(part.Right - box.Left) * scale, FT_Pos(box.Bottom - part.Top) * scale};
  if (FT_Outline_Render(library, &outline, &params) != 0) std::fill(g.Coverage.begin(), g.Coverage.end(), 0);
  return g;
}

bool TFontInstance::MayReach(int originX, int originY, const TPixelBox& limit) const {
  if (FReach <= 0) return true;
  return int64_t(originX) - FReach < limit.Right && int64_t(originX) + FReach > limit.Left &&
         int64_t(originY) - FReach < limit.Bottom && int64_t(originY) + FReach > limit.Top;
}

TGlyph TFontInstance::Render(char32_t cp) {
  if (cp == U'\r' || cp == U'\n' || cp == U'\t') return TGlyph{};
  if (TFontInstance* other = FallbackFor(cp)) return other->Render(Remap(cp));
  return LoadOutline(cp) ? RenderLoaded() : TGlyph{};
}

const TGlyph& TFontInstance::Glyph(char32_t cp) {
  if (const TGlyph* g = FGlyphs->Find(cp)) return *g;
  return FGlyphs->Insert(cp, Render(cp));
}

const TGlyph* TFontInstance::CachedGlyph(char32_t cp) { return FGlyphs->Find(cp); }

const TGlyph* TFontInstance::GlyphIn(char32_t cp, int originX, int originY, const TPixelBox& limit) {
  if (limit.Empty()) return nullptr;
  auto shows = [&](const TGlyph& g) {
    return g.Width > 0 && g.Height > 0 && int64_t(originX) + g.Left < limit.Right &&
           int64_t(originX) + g.Left + g.Width > limit.Left && int64_t(originY) - g.Top < limit.Bottom &&
           int64_t(originY) - g.Top + g.Height > limit.Top;
  };
  if (const TGlyph* g = FGlyphs->Find(cp)) return shows(*g) ? g : nullptr;
  // The face that renders it: this one, or the fallback for a character this one lacks.
  TFontInstance* source = this;
  char32_t sourceCp = cp;
  if (TFontInstance* other = FallbackFor(cp)) {
    source = other;
    sourceCp = Remap(cp);
  }
  // A glyph far outside the limit is not even loaded.
  if (!source->MayReach(originX, originY, limit)) return nullptr;
  if (!source->LoadOutline(sourceCp)) {
    const TGlyph& none = FGlyphs->Insert(cp, TGlyph{});
    return shows(none) ? &none : nullptr;
  }
  const TPixelBox box = source->LoadedBox();
  const int64_t left = int64_t(originX) + box.Left, top = int64_t(originY) + box.Top,
                right = int64_t(originX) + box.Right, bottom = int64_t(originY) + box.Bottom;
  const bool outside = left >= limit.Right || right <= limit.Left || top >= limit.Bottom || bottom <= limit.Top;
  const bool inside = left >= limit.Left && right <= limit.Right && top >= limit.Top && bottom <= limit.Bottom;
  // A glyph without ink (a blank), and a small one near the limit, are rendered whole and
  // cached all the same, so that the next paint finds them without loading them again.
  const int64_t wholeUpTo = FRequest.Monochrome ? kWholeMonochromeGlyphPixels : kWholeGlyphPixels;
  if (box.Empty() || inside || int64_t(box.Right - box.Left) * (box.Bottom - box.Top) <= wholeUpTo) {
    const TGlyph& g = FGlyphs->Insert(cp, box.Empty() ? TGlyph{} : source->RenderLoaded());
    return !outside && shows(g) ? &g : nullptr;
  }
  if (outside) return nullptr;
  // Only what the limit shows, and two pixels around it, relative to the origin.
  constexpr int kMargin = 2;
  TPixelBox part;
  part.Left = int(std::max<int64_t>(left, int64_t(limit.Left) - kMargin) - originX);
  part.Top = int(std::max<int64_t>(top, int64_t(limit.Top) - kMargin) - originY);
  part.Right = int(std::min<int64_t>(right, int64_t(limit.Right) + kMargin) - originX);
  part.Bottom = int(std::min<int64_t>(bottom, int64_t(limit.Bottom) + kMargin) - originY);
  return &FGlyphs->Scratch(source->RenderLoadedPart(part));
}

void TFontInstance::AppendOutline(char32_t cp, double penX, double penY,
                                  std::vector<TOutlinePoint>& out) {
  if (cp == U'\r' || cp == U'\n' || cp == U'\t' || cp == U' ') return;
  if (TFontInstance* other = FallbackFor(cp)) return other->AppendOutline(Remap(cp), penX, penY, out);
  FT_Face f = FFace->Face;
  LoadScaled(GlyphIndex(cp), FT_LOAD_DEFAULT);
  FT_GlyphSlot slot = f->glyph;
  if (slot->format != FT_GLYPH_FORMAT_OUTLINE) return;
  Synthesize(&slot->outline, FSynthBold, FSynthItalic, FYPixels);
  if (FAngle != 0) {
    FT_Matrix m = Rotation(FAngle);
    FT_Outline_Transform(&slot->outline, &m);
  }
  struct Ctx {
    std::vector<TOutlinePoint>* Out;
    double X, Y;
    double LastX = 0, LastY = 0;
    bool Open = false;
  } ctx{&out, penX, penY};
  auto close = [](Ctx* c) {
    if (c->Open && !c->Out->empty()) c->Out->back().Type |= 1;  // PT_CLOSEFIGURE
    c->Open = false;
  };
  FT_Outline_Funcs funcs{};
  funcs.move_to = [](const FT_Vector* to, void* user) -> int {
    auto* c = static_cast<Ctx*>(user);
    if (c->Open && !c->Out->empty()) c->Out->back().Type |= 1;
    c->Out->push_back({c->X + to->x / 64.0, c->Y - to->y / 64.0, 6});
    c->LastX = c->Out->back().X;
    c->LastY = c->Out->back().Y;
    c->Open = true;
    return 0;
  };
  funcs.line_to = [](const FT_Vector* to, void* user) -> int {
    auto* c = static_cast<Ctx*>(user);
    c->Out->push_back({c->X + to->x / 64.0, c->Y - to->y / 64.0, 2});
    c->LastX = c->Out->back().X;
    c->LastY = c->Out->back().Y;
    return 0;
  };
  funcs.conic_to = [](const FT_Vector* ctl, const FT_Vector* to, void* user) -> int {
    auto* c = static_cast<Ctx*>(user);
    // A quadratic curve as the equivalent cubic.
    double qx = c->X + ctl->x / 64.0, qy = c->Y - ctl->y / 64.0;
    double ex = c->X + to->x / 64.0, ey = c->Y - to->y / 64.0;
    double c1x = c->LastX + 2.0 / 3.0 * (qx - c->LastX), c1y = c->LastY + 2.0 / 3.0 * (qy - c->LastY);
    double c2x = ex + 2.0 / 3.0 * (qx - ex), c2y = ey + 2.0 / 3.0 * (qy - ey);
    c->Out->push_back({c1x, c1y, 4});
    c->Out->push_back({c2x, c2y, 4});
    c->Out->push_back({ex, ey, 4});
    c->LastX = ex;
    c->LastY = ey;
    return 0;
  };
  funcs.cubic_to = [](const FT_Vector* c1, const FT_Vector* c2, const FT_Vector* to, void* user) -> int {
    auto* c = static_cast<Ctx*>(user);
    c->Out->push_back({c->X + c1->x / 64.0, c->Y - c1->y / 64.0, 4});
    c->Out->push_back({c->X + c2->x / 64.0, c->Y - c2->y / 64.0, 4});
    c->Out->push_back({c->X + to->x / 64.0, c->Y - to->y / 64.0, 4});
    c->LastX = c->Out->back().X;
    c->LastY = c->Out->back().Y;
    return 0;
  };
  FT_Outline_Decompose(&slot->outline, &funcs, &ctx);
  close(&ctx);
}

// ---------------------------------------------------------------------------------------
// Engine

TFontEngine& TFontEngine::Instance() {
  static TFontEngine engine;
  return engine;
}

TFontEngine::TFontEngine() {
  auto lib = std::make_shared<TFreeTypeLibrary>();
  if (FT_Init_FreeType(&lib->Lib) != 0) throw EOSError("The font renderer could not be started");
  FLibrary = lib;
  FcInit();
}

TFontEngine::~TFontEngine() {
  FInstances.clear();
  FFaces.clear();
  FLibrary.reset();
  FcFini();
}

void TFontEngine::SetFontFileOverride(const std::string& path) {
  std::lock_guard lock(FLock);
  FOverride = path;
  FInstances.clear();
}

std::string TFontEngine::SubstituteFamily(const std::string& faceName) const {
  std::string face = faceName.empty() ? DefaultFaceName() : faceName;
  if (const TSubstitution* s = FindSubstitution(face)) return s->Family;
  return face;
}

std::shared_ptr<TFontFaceHandle> TFontEngine::OpenFace(const std::string& faceName, bool bold,
                                                       bool italic) {
  std::string path = FOverride;
  int index = 0;
  if (path.empty()) {
    std::string family = SubstituteFamily(faceName);
    FcPattern* pat = FcPatternCreate();
    FcPatternAddString(pat, FC_FAMILY, reinterpret_cast<const FcChar8*>(family.c_str()));
    FcPatternAddInteger(pat, FC_WEIGHT, bold ? FC_WEIGHT_BOLD : FC_WEIGHT_REGULAR);
    FcPatternAddInteger(pat, FC_SLANT, italic ? FC_SLANT_ITALIC : FC_SLANT_ROMAN);
    FcPatternAddBool(pat, FC_SCALABLE, FcTrue);
    FcConfigSubstitute(nullptr, pat, FcMatchPattern);
    FcDefaultSubstitute(pat);
    FcResult result;
    FcPattern* match = FcFontMatch(nullptr, pat, &result);
    if (match) {
      FcChar8* file = nullptr;
      if (FcPatternGetString(match, FC_FILE, 0, &file) == FcResultMatch && file)
        path = reinterpret_cast<const char*>(file);
      FcPatternGetInteger(match, FC_INDEX, 0, &index);
      FcPatternDestroy(match);
    }
    FcPatternDestroy(pat);
    if (path.empty()) throw EOSError("No font is installed for \"" + faceName + "\"");
  }
  std::string key = path + "#" + std::to_string(index);
  if (auto it = FFaces.find(key); it != FFaces.end())
    if (auto face = it->second.lock()) return face;
  auto handle = std::make_shared<TFontFaceHandle>();
  handle->Library = FLibrary;
  if (FT_New_Face(FLibrary->Lib, path.c_str(), index, &handle->Face) != 0) {
    handle->Face = nullptr;
    throw EOSError("The font file \"" + path + "\" could not be opened");
  }
  FT_Select_Charmap(handle->Face, FT_ENCODING_UNICODE);
  handle->Path = path;
  handle->Family = handle->Face->family_name ? handle->Face->family_name : "";
  handle->Bold = (handle->Face->style_flags & FT_STYLE_FLAG_BOLD) != 0;
  handle->Italic = (handle->Face->style_flags & FT_STYLE_FLAG_ITALIC) != 0;
  FFaces[key] = handle;
  return handle;
}

std::shared_ptr<TFontInstance> TFontEngine::Realize(const TFontRequest& request) {
  std::lock_guard lock(FLock);
  if (auto it = FInstances.find(request); it != FInstances.end()) return it->second;
  auto face = OpenFace(request.FaceName, request.Weight >= 600, request.Italic);
  auto inst = std::make_shared<TFontInstance>(request, face);
  // A small cache: when it is full the instances no one holds any more are dropped.
  if (FInstances.size() >= 64) {
    for (auto it = FInstances.begin(); it != FInstances.end();)
      it = it->second.use_count() == 1 ? FInstances.erase(it) : std::next(it);
  }
  FInstances[request] = inst;
  return inst;
}

std::vector<TFontFamilyInfo> TFontEngine::Families() {
  std::lock_guard lock(FLock);
  if (FFamilies.empty()) {
    std::map<std::string, TFontFamilyInfo> all;
    FcPattern* pat = FcPatternCreate();
    FcObjectSet* os = FcObjectSetBuild(FC_FAMILY, FC_SPACING, FC_SCALABLE, nullptr);
    FcFontSet* set = FcFontList(nullptr, pat, os);
    if (set) {
      for (int i = 0; i < set->nfont; ++i) {
        FcChar8* fam = nullptr;
        if (FcPatternGetString(set->fonts[i], FC_FAMILY, 0, &fam) != FcResultMatch || !fam) continue;
        TFontFamilyInfo info;
        info.Name = reinterpret_cast<const char*>(fam);
        int spacing = 0;
        if (FcPatternGetInteger(set->fonts[i], FC_SPACING, 0, &spacing) == FcResultMatch)
          info.FixedPitch = spacing >= FC_MONO;
        FcBool scalable = FcTrue;
        FcPatternGetBool(set->fonts[i], FC_SCALABLE, 0, &scalable);
        info.Scalable = scalable != FcFalse;
        all.emplace(info.Name, info);
      }
      FcFontSetDestroy(set);
    }
    FcObjectSetDestroy(os);
    FcPatternDestroy(pat);
    for (const auto& s : kSubstitutions) {
      if (all.count(s.Name)) continue;
      TFontFamilyInfo info;
      info.Name = s.Name;
      info.Substitute = true;
      info.FixedPitch = std::string(s.Family) == "Liberation Mono";
      all.emplace(info.Name, info);
    }
    for (auto& [name, info] : all) FFamilies.push_back(info);
  }
  return FFamilies;
}
