#pragma once
// The font engine under the text functions: FreeType renders, fontconfig finds faces.
//
// A font request (the logical font's height, width, escapement, weight, style, quality and
// face name) is realized as a TFontInstance: one FreeType face at one pixel size, with its
// text metrics and a glyph cache. Instances are shared and kept in a small cache by the
// engine, so selecting the same logical font again costs a map look-up.
//
// Face names of the original platform ("MS Sans Serif", "Tahoma", "Arial", "Courier New",
// "Times New Roman", "Symbol", "Marlett", ...) map to installed metric-compatible faces
// through one substitution table. Tests point the engine at one font file so that metrics
// are the same on every machine (SetFontFileOverride).

#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

// Decodes UTF-8 into code points; an invalid or truncated sequence gives U+FFFD for each
// bad byte, so that every byte of the input is accounted for.
std::u32string DecodeUtf8(std::string_view text);
// Encodes code points as UTF-8 (surrogates and values past U+10FFFF become U+FFFD).
std::string EncodeUtf8(std::u32string_view text);
void AppendUtf8(std::string& out, char32_t cp);

// What a logical font asks for.
struct TFontRequest {
  int Height = 0;          // < 0: em size in pixels; > 0: cell height (ascent + descent); 0: default
  int Width = 0;           // average character width in pixels; 0 = the face's natural width
  int Escapement = 0;      // baseline angle, tenths of a degree counter-clockwise
  int Weight = 400;        // 100..900; 0 = normal
  bool Italic = false;
  bool Underline = false;
  bool StrikeOut = false;
  bool Monochrome = false; // no antialiasing: coverage is 0 or 255
  std::string FaceName;    // empty = the default face

  bool operator==(const TFontRequest&) const = default;
  bool operator<(const TFontRequest& o) const;
};

// Metrics of a realized font, in pixels (the TEXTMETRIC values).
struct TFontMetrics {
  int Height = 0;          // Ascent + Descent
  int Ascent = 0;
  int Descent = 0;
  int InternalLeading = 0; // Height - em size
  int ExternalLeading = 0;
  int AveCharWidth = 0;
  int MaxCharWidth = 0;
  int Weight = 400;
  int Overhang = 0;
  int EmPixels = 0;
  char32_t FirstChar = 0x20;
  char32_t LastChar = 0xFFFC;
  char32_t DefaultChar = 0x1F;
  char32_t BreakChar = 0x20;
  bool Italic = false;
  bool Underlined = false;
  bool StruckOut = false;
  bool FixedPitch = false;
  bool Scalable = true;    // an outline (TrueType-like) face
  // Underline and strike-out bars: offset of the bar's top edge below the baseline
  // (negative = above) and thickness.
  int UnderlineOffset = 1;
  int UnderlineThickness = 1;
  int StrikeOutOffset = -3;
  int StrikeOutThickness = 1;
};

// One rendered glyph: 8-bit coverage with its placement relative to the pen position.
// Left is the offset of the first column to the right of the pen; Top is the offset of the
// first row ABOVE the baseline (FreeType's convention): row r lies at pen.y - Top + r.
struct TGlyph {
  int Left = 0;
  int Top = 0;
  int Width = 0;
  int Height = 0;
  std::vector<uint8_t> Coverage;  // Width * Height, row-major, 0 = none, 255 = full
};

// A box of device pixels (right and bottom excluded).
struct TPixelBox {
  int Left = 0;
  int Top = 0;
  int Right = 0;
  int Bottom = 0;
  bool Empty() const { return Left >= Right || Top >= Bottom; }
};

// Pixels of glyph coverage rendered so far by every font (whole glyphs and the parts of large
// ones): a count of work, so that tests can check that the cost of text follows what shows.
uint64_t GlyphPixelsRendered();

// One point of a glyph outline, in device pixels (y down), with the path point type of the
// original platform: PT_MOVETO 6, PT_LINETO 2, PT_BEZIERTO 4, PT_CLOSEFIGURE 1 (or-ed).
struct TOutlinePoint {
  double X = 0;
  double Y = 0;
  uint8_t Type = 0;
};

class TGlyphCache;
struct TFontFaceHandle;
struct TFreeTypeLibrary;

class TFontInstance {
public:
  TFontInstance(const TFontRequest& request, std::shared_ptr<TFontFaceHandle> face);
  ~TFontInstance();
  TFontInstance(const TFontInstance&) = delete;
  TFontInstance& operator=(const TFontInstance&) = delete;

  const TFontRequest& Request() const { return FRequest; }
  const TFontMetrics& Metrics() const { return FMetrics; }
  // The face name as the program sees it (the requested name, or the default face's).
  const std::string& FaceName() const { return FFaceName; }
  // The installed family that actually renders.
  const std::string& FamilyName() const;
  // Escapement as an angle in radians (counter-clockwise).
  double Angle() const { return FAngle; }

  // Horizontal advance of a code point in whole pixels (unrotated). Cached.
  int Advance(char32_t cp);
  // Sum of advances of a run.
  int MeasureRun(std::u32string_view text);
  // Glyph coverage, rotated by the escapement. The reference stays valid until the next
  // glyph is asked of any font (Glyph or GlyphIn).
  const TGlyph& Glyph(char32_t cp);
  // The glyph as far as it shows within limit (device pixels) with its origin on the device
  // pixel (originX, originY); null when none of it does. A glyph inside the limit, or a small
  // one, is the whole glyph as Glyph gives it (and cached alike); of a larger glyph that the
  // limit cuts only the part within the limit (and a pixel or two around) is rendered, with
  // Left and Top still relative to the origin and exactly the coverage the whole glyph has
  // there. So a glyph of a huge font costs what the target shows of it. Valid as Glyph's.
  const TGlyph* GlyphIn(char32_t cp, int originX, int originY, const TPixelBox& limit);
  // The glyph if the cache holds it (whole, as Glyph gives it), else null. Valid as Glyph's.
  const TGlyph* CachedGlyph(char32_t cp);
  // Appends the glyph outline placed with its origin at the pen position (device pixels,
  // y down), rotated by the escapement.
  void AppendOutline(char32_t cp, double penX, double penY, std::vector<TOutlinePoint>& out);

  bool HasGlyph(char32_t cp);

private:
  char32_t Remap(char32_t cp) const;
  unsigned GlyphIndex(char32_t cp);
  void LoadScaled(unsigned index, int32_t flags);
  TGlyph Render(char32_t cp);
  TFontInstance* FallbackFor(char32_t cp);
  // Loads the glyph's outline of this face (no fallback) into the face's slot, emboldened,
  // slanted and rotated as drawn; false when there is no outline to render.
  bool LoadOutline(char32_t cp);
  // The pixel box, relative to the origin (y down), that rendering the loaded outline whole
  // gives; empty when the renderer would refuse it.
  TPixelBox LoadedBox() const;
  // The loaded outline rendered whole, or only within a part of its box (relative to the
  // origin).
  TGlyph RenderLoaded();
  TGlyph RenderLoadedPart(const TPixelBox& part);
  // False when no glyph of this font drawn at the origin can reach the limit.
  bool MayReach(int originX, int originY, const TPixelBox& limit) const;

  TFontRequest FRequest;
  std::shared_ptr<TFontFaceHandle> FFace;
  TFontMetrics FMetrics;
  std::string FFaceName;
  double FAngle = 0;
  int FXPixels = 0;
  int FYPixels = 0;
  bool FSynthBold = false;
  bool FSynthItalic = false;
  int FRemapKind = 0;
  int64_t FReach = 0;  // how far any glyph reaches from its origin, in pixels (0: unknown)
  int FAsciiAdvance[128];
  std::map<char32_t, int> FAdvances;
  std::unique_ptr<TGlyphCache> FGlyphs;
  std::shared_ptr<TFontInstance> FFallback;
  bool FNoFallback = false;
};

// A family the engine can offer (the font list).
struct TFontFamilyInfo {
  std::string Name;
  bool FixedPitch = false;
  bool Scalable = true;
  bool Substitute = false;  // a name of the original platform served through the table
};

class TFontEngine {
public:
  static TFontEngine& Instance();

  // Every face resolves to this font file (empty string: back to fontconfig). Tests use it
  // for stable metrics. Clears the instance cache.
  void SetFontFileOverride(const std::string& path);
  const std::string& FontFileOverride() const { return FOverride; }

  // The shared realized font for a request.
  std::shared_ptr<TFontInstance> Realize(const TFontRequest& request);

  // The installed family a face name maps to (after the substitution table).
  std::string SubstituteFamily(const std::string& faceName) const;
  // The font list: installed families plus the original platform's names served through
  // the substitution table, sorted by name without duplicates.
  std::vector<TFontFamilyInfo> Families();

  // The default face name (used for an empty face name).
  static const char* DefaultFaceName() { return "MS Sans Serif"; }

  ~TFontEngine();

private:
  TFontEngine();
  std::shared_ptr<TFontFaceHandle> OpenFace(const std::string& faceName, bool bold, bool italic);

  std::recursive_mutex FLock;
  std::shared_ptr<TFreeTypeLibrary> FLibrary;
  std::string FOverride;
  std::map<std::string, std::weak_ptr<TFontFaceHandle>> FFaces;
  std::map<TFontRequest, std::shared_ptr<TFontInstance>> FInstances;
  std::vector<TFontFamilyInfo> FFamilies;
};
