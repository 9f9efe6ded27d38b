// The manager's tables: writes it ignores or corrects, the font rules (the system menu font,
// a font changed by hand, Scaled, the bars' own fonts), image sizes, the effective style and
// painter for every kind of look, and the glyph effects read back pixel by pixel.

#include <gtest/gtest.h>

#include <sstream>

#include "platform/classes/Classes.h"
#include "platform/gdi/GdiScope.h"
#include "platform/gdi/Objects.h"
#include "platform/gdi/Primitives.h"
#include "platform/gdi/Surface.h"
#include "platform/gdi/SysColors.h"
#include "platform/vcl/Graphics.h"
#include "platform/vcl/ImgList.h"
#include "platform/win/SystemInfo.h"
#include "ui/bars/BarsTestUtil.h"
#include "ui/bars/dxBarDockControl.h"

using namespace bartest;

namespace {

class BarTablesTest : public BarsTest {
protected:
  static LOGFONT MenuFont() {
    NONCLIENTMETRICS metrics{};
    SystemParametersInfo(SPI_GETNONCLIENTMETRICS, sizeof metrics, &metrics, 0);
    return metrics.lfMenuFont;
  }
};

// The pixels a glyph test reads: 0xRRGGBB.
uint32_t PixelOf(TBitmap& ABitmap, int X, int Y) {
  return GetBitmapSurface(ABitmap.Handle())->GetPixel32(X, Y) & 0xFFFFFFu;
}

uint32_t Rgb(int R, int G, int B) { return uint32_t(R) << 16 | uint32_t(G) << 8 | uint32_t(B); }

uint32_t SysRgb(int AIndex) {
  const COLORREF c = GetSysColor(AIndex);
  return Rgb(GetRValue(c), GetGValue(c), GetBValue(c));
}

void FillBitmap(TBitmap& ABitmap, const RECT& R, COLORREF AColour) {
  TGdiObject<HBRUSH> brush(CreateSolidBrush(AColour));
  FillRect(ABitmap.Canvas()->Handle(), &R, brush);
}

}  // namespace

// ---- Ignored and corrected writes ----------------------------------------------------------------------

TEST_F(BarTablesTest, WritesOutOfRangeAreIgnoredOrCorrected) {
  TForm* form = MakeMenuForm();
  TdxBarManager* m = FMenu.Manager;
  struct IntCase {
    const char* What;
    std::function<void(int)> Set;
    std::function<int()> Get;
    int Written, Read;
  };
  const std::vector<IntCase> ints = {
      {"ButtonArrowWidth", [&](int v) { m->SetButtonArrowWidth(v); }, [&] { return m->ButtonArrowWidth(); }, 1, 11},
      {"ButtonArrowWidth", [&](int v) { m->SetButtonArrowWidth(v); }, [&] { return m->ButtonArrowWidth(); }, -4, 11},
      {"ButtonArrowWidth", [&](int v) { m->SetButtonArrowWidth(v); }, [&] { return m->ButtonArrowWidth(); }, 2, 2},
      {"LargeButtonArrowWidth", [&](int v) { m->SetLargeButtonArrowWidth(v); },
       [&] { return m->LargeButtonArrowWidth(); }, 1, 13},
      {"LargeButtonArrowWidth", [&](int v) { m->SetLargeButtonArrowWidth(v); },
       [&] { return m->LargeButtonArrowWidth(); }, 2, 2},
      {"WaitForDockingTime", [&](int v) { m->SetWaitForDockingTime(v); }, [&] { return m->WaitForDockingTime(); }, -1, 21},
      {"WaitForDockingTime", [&](int v) { m->SetWaitForDockingTime(v); }, [&] { return m->WaitForDockingTime(); }, 0, 0},
      {"MostRecentItemsPercents", [&](int v) { m->SetMostRecentItemsPercents(Byte(v)); },
       [&] { return int(m->MostRecentItemsPercents()); }, 101, 100},
      {"MostRecentItemsPercents", [&](int v) { m->SetMostRecentItemsPercents(Byte(v)); },
       [&] { return int(m->MostRecentItemsPercents()); }, 255, 100},
      {"Row", [&](int v) { FMenu.Standard->SetRow(v); }, [&] { return FMenu.Standard->Row(); }, -3, 0},
      {"DockedLeft", [&](int v) { FMenu.Standard->SetDockedLeft(v); }, [&] { return FMenu.Standard->DockedLeft(); }, -5, 0},
      {"DockedTop", [&](int v) { FMenu.Standard->SetDockedTop(v); }, [&] { return FMenu.Standard->DockedTop(); }, -1, 0},
      {"DockedLeft", [&](int v) { FMenu.Standard->SetDockedLeft(v); }, [&] { return FMenu.Standard->DockedLeft(); }, 7, 7},
  };
  for (const IntCase& c : ints) {
    c.Set(c.Written);
    EXPECT_EQ(c.Get(), c.Read) << c.What << " written " << c.Written;
  }
  EXPECT_EQ(m->RecentItemsThreshold(), 0);

  // A dock site of another manager is no place for this manager's bar.
  TForm* other = MakeForm(500, 20, 200, 150);
  auto* otherManager = new TdxBarManager(other);
  auto* foreign = new TdxBarDockControl(other);
  foreign->SetParent(other);
  foreign->SetManager(otherManager);
  FMenu.Standard->SetDockControl(foreign);
  EXPECT_EQ(FMenu.Standard->DockControl(), nullptr);
  FMenu.Standard->SetDockedDockControl(foreign);
  EXPECT_EQ(FMenu.Standard->DockedDockControl(), nullptr);
  // A bar name already taken is made unique; the main menu keeps wrapping.
  FMenu.Standard->SetUniqueName("MainMenu");
  EXPECT_EQ(FMenu.Standard->Name(), "MainMenu1");
  FMenu.MainMenu->SetMultiLine(false);
  EXPECT_TRUE(FMenu.MainMenu->MultiLine());
  (void)form;
}

TEST_F(BarTablesTest, TheFormResourceHoldsTheDockColourOnlyWhenSetAndAlwaysTheSiteSizes) {
  TForm* form = MakeMenuForm();
  TdxBarManager* m = FMenu.Manager;
  String text = ComponentToText(m);
  EXPECT_EQ(text.find("DockColor"), String::npos);
  // The four form-edge sites: left width, right width, top height, bottom height.
  const size_t at = text.find("DockControlHeights = (");
  ASSERT_NE(at, String::npos) << text;
  std::vector<int> sizes;
  {
    const size_t open = text.find('(', at), close = text.find(')', at);
    std::string list = text.substr(open + 1, close - open - 1);
    for (char& ch : list)
      if (ch == '\n' || ch == '\r') ch = ' ';
    std::istringstream in(list);
    for (int v; in >> v;) sizes.push_back(v);
  }
  EXPECT_EQ(sizes, (std::vector<int>{0, 0, m->Bars()->DockControls(dsTop)->Height(), 0}));
  EXPECT_GT(sizes.size() == 4 ? sizes[2] : 0, 0);
  m->SetDockColor(clRed);
  text = ComponentToText(m);
  EXPECT_NE(text.find("DockColor = clRed"), String::npos) << text;
  (void)form;
}

TEST_F(BarTablesTest, ANewLinkStartsWithTheThresholdAsItsUseCount) {
  TForm* form = MakeMenuForm();
  TdxBarManager* m = FMenu.Manager;
  struct Case {
    int Percents, UseCount;
  };
  for (Case c : {Case{95, 20}, Case{100, 0}, Case{0, 1}}) {
    m->SetMostRecentItemsPercents(Byte(c.Percents));
    TdxBarItemLink* link = FMenu.Help->ItemLinks()->AddItem(FMenu.About);
    EXPECT_EQ(link->UseCount(), c.UseCount) << c.Percents;
    // A link not marked as recently used starts unused, and takes the threshold when marked.
    link->SetMostRecentlyUsed(false);
    EXPECT_EQ(link->UseCount(), 0) << c.Percents;
    link->SetMostRecentlyUsed(true);
    EXPECT_EQ(link->UseCount(), c.UseCount) << c.Percents;
  }
  (void)form;
}

// ---- Fonts and image sizes --------------------------------------------------------------------------------

TEST_F(BarTablesTest, FontRules) {
  TForm* form = MakeMenuForm();
  TdxBarManager* m = FMenu.Manager;
  const LOGFONT menu = MenuFont();
  // A new manager takes the system menu font.
  EXPECT_TRUE(m->UseSystemFont());
  EXPECT_EQ(m->Font()->Height(), menu.lfHeight);
  EXPECT_EQ(m->Font()->Name(), String(menu.lfFaceName));

  // A font changed by hand ends the system font; with Scaled its height stays the menu's.
  m->Font()->SetName("DejaVu Serif");
  EXPECT_FALSE(m->UseSystemFont());
  EXPECT_EQ(m->Font()->Name(), "DejaVu Serif");
  m->Font()->SetHeight(-23);
  EXPECT_EQ(m->Font()->Height(), menu.lfHeight);
  // Without Scaled the height is the user's; turning Scaled on brings the menu's back.
  m->SetScaled(false);
  m->Font()->SetHeight(-23);
  EXPECT_EQ(m->Font()->Height(), -23);
  m->SetScaled(true);
  EXPECT_EQ(m->Font()->Height(), menu.lfHeight);
  EXPECT_EQ(m->Font()->Name(), "DejaVu Serif");

  // Bars follow the manager's font unless they have their own.
  TdxBar* standard = FMenu.Standard;
  EXPECT_EQ(FMenu.MainMenu->Font()->Name(), "DejaVu Serif");
  standard->Font()->SetName("DejaVu Sans Mono");
  EXPECT_TRUE(standard->UseOwnFont());
  m->Font()->SetName("DejaVu Sans");
  EXPECT_EQ(FMenu.MainMenu->Font()->Name(), "DejaVu Sans");
  EXPECT_EQ(standard->Font()->Name(), "DejaVu Sans Mono");
  standard->SetUseOwnFont(false);
  EXPECT_EQ(standard->Font()->Name(), "DejaVu Sans");

  // The system font again: name and height of the menu font.
  m->SetUseSystemFont(true);
  EXPECT_EQ(m->Font()->Name(), String(menu.lfFaceName));
  EXPECT_EQ(m->Font()->Height(), menu.lfHeight);
  EXPECT_TRUE(m->UseSystemFont());
  EXPECT_EQ(FMenu.MainMenu->Font()->Name(), String(menu.lfFaceName));

  // The handle the bars draw with is never below 11 pixels.
  m->SetScaled(false);
  m->Font()->SetHeight(-6);
  LOGFONT lf{};
  GetObject(m->BarFontHandle(), sizeof lf, &lf);
  EXPECT_EQ(lf.lfHeight, -6);
  m->SetScaled(true);
  m->Font()->SetHeight(-6);
  GetObject(m->BarFontHandle(), sizeof lf, &lf);
  EXPECT_LE(lf.lfHeight, -11);
  (void)form;
}

TEST_F(BarTablesTest, ImageSizesOfLargeIcons) {
  TdxBarManager* m = new TdxBarManager(MakeForm());
  TImageList large(24, 24);
  struct Case {
    bool LargeIcons, UseLarge, HasLarge;
    int Size;
  };
  for (Case c : {Case{false, false, false, 16}, Case{false, true, true, 16}, Case{true, false, false, 32},
                 Case{true, true, false, 32}, Case{true, false, true, 32}, Case{true, true, true, 24}}) {
    m->SetLargeImages(c.HasLarge ? &large : nullptr);
    m->SetUseLargeImagesForLargeIcons(c.UseLarge);
    m->SetLargeIcons(c.LargeIcons);
    m->CalcImageSizes();
    EXPECT_EQ(m->ImageSize(), c.Size) << c.LargeIcons << c.UseLarge << c.HasLarge;
  }
  m->SetLargeImages(nullptr);
}

// ---- Style and painter ------------------------------------------------------------------------------------

TEST_F(BarTablesTest, RealStyleAndPainterForEveryKindOfLook) {
  TdxBarManager* m = new TdxBarManager(MakeForm());
  enum TPainterKind { pkStandard, pkEnhanced, pkFlat, pkOffice11, pkXP };
  struct Case {
    TdxBarManagerStyle Style;
    TcxLookAndFeelKind Kind;
    bool Native, Themes;
    TdxBarManagerStyle Real;
    TPainterKind Painter;
  };
  const Case cases[] = {
      // A style of its own ignores the look and feel.
      {bmsStandard, lfUltraFlat, true, true, bmsStandard, pkStandard},
      {bmsEnhanced, lfOffice11, false, false, bmsEnhanced, pkEnhanced},
      {bmsFlat, lfStandard, true, true, bmsFlat, pkFlat},
      {bmsOffice11, lfFlat, false, true, bmsOffice11, pkOffice11},
      {bmsOffice11, lfFlat, false, false, bmsOffice11, pkOffice11},
      // XP draws themed only with visual styles on, else enhanced.
      {bmsXP, lfFlat, false, true, bmsXP, pkXP},
      {bmsXP, lfFlat, true, false, bmsXP, pkEnhanced},
      // The look and feel: its kind, or XP when it asks for the native look and themes are on.
      {bmsUseLookAndFeel, lfFlat, false, false, bmsEnhanced, pkEnhanced},
      {bmsUseLookAndFeel, lfStandard, false, true, bmsStandard, pkStandard},
      {bmsUseLookAndFeel, lfUltraFlat, false, true, bmsFlat, pkFlat},
      {bmsUseLookAndFeel, lfOffice11, false, false, bmsOffice11, pkOffice11},
      {bmsUseLookAndFeel, lfUltraFlat, true, false, bmsFlat, pkFlat},
      {bmsUseLookAndFeel, lfStandard, true, false, bmsStandard, pkStandard},
      {bmsUseLookAndFeel, lfUltraFlat, true, true, bmsXP, pkXP},
      {bmsUseLookAndFeel, lfOffice11, true, true, bmsXP, pkXP},
      {bmsUseLookAndFeel, lfFlat, true, true, bmsXP, pkXP},
  };
  const TdxBarItemControlPainterClass painters[] = {
      TdxBarItemControlStandardPainter::Instance(), TdxBarItemControlEnhancedPainter::Instance(),
      TdxBarItemControlFlatPainter::Instance(), TdxBarItemControlOffice11Painter::Instance(),
      TdxBarItemControlXPPainter::Instance()};
  for (const Case& c : cases) {
    UseVisualStyles(c.Themes);
    m->SetStyle(c.Style);
    m->LookAndFeel()->SetKind(c.Kind);
    m->LookAndFeel()->SetNativeStyle(c.Native);
    m->StyleChanged();
    EXPECT_EQ(m->GetRealStyle(), c.Real) << int(c.Style) << " " << int(c.Kind) << c.Native << c.Themes;
    EXPECT_EQ(m->PainterClass(), painters[c.Painter]) << int(c.Style) << " " << int(c.Kind) << c.Native << c.Themes;
    EXPECT_EQ(m->SupportsRecentItems(), c.Real != bmsStandard);
  }
  UseVisualStyles(false);
}

// ---- Glyph effects --------------------------------------------------------------------------------------

namespace {

// A 6 x 6 glyph: magenta (the transparent colour, as its bottom-left pixel) around a 2 x 2
// block of one colour at (2, 2).
constexpr COLORREF kGlyphColour = RGB(200, 100, 50);

std::unique_ptr<TBitmap> MakeGlyph() {
  auto glyph = std::make_unique<TBitmap>(6, 6);
  FillBitmap(*glyph, RECT{0, 0, 6, 6}, RGB(255, 0, 255));
  FillBitmap(*glyph, RECT{2, 2, 4, 4}, kGlyphColour);
  return glyph;
}

// Draws the glyph with the options into a 12 x 12 bitmap, the glyph's top-left at (3, 3): the
// block lands on (5, 5)..(6, 6).
std::unique_ptr<TBitmap> Compose(TdxBarGlyphOptions AOptions, TBitmap* AGlyph) {
  auto target = std::make_unique<TBitmap>(12, 12);
  FillBitmap(*target, RECT{0, 0, 12, 12}, RGB(0, 0, 0));
  AOptions.Bitmap = AGlyph;
  AOptions.BackgroundColor = TColor(RGB(10, 20, 30));
  DrawBarGlyph(target->Canvas()->Handle(), TRect{0, 0, 12, 12}, TRect{3, 3, 9, 9}, AOptions);
  return target;
}

}  // namespace

TEST_F(BarTablesTest, GlyphColourEffects) {
  ASSERT_TRUE(GlyphFadingAvailable());
  auto glyph = MakeGlyph();
  const uint32_t background = Rgb(10, 20, 30);
  struct Case {
    const char* What;
    TColor Tint;
    bool Grey, Fade;
    uint32_t Block;
  };
  // Tint (0, 0, 255): grey level L = (77*200 + 151*100 + 28*50) div 256 = 124, lifted to
  // T = (192*124 + 255*64) div 256 = 156; each channel (192*tint + 64*T) div 256.
  // Grey: (200 + 100 + 50) div 3 = 116. Fade: c + (255 - c)*3/10.
  const Case cases[] = {
      {"plain", clNone, false, false, Rgb(200, 100, 50)},
      {"tint", TColor(RGB(0, 0, 255)), false, false, Rgb(39, 39, 230)},
      {"grey", clNone, true, false, Rgb(116, 116, 116)},
      {"fade", clNone, false, true, Rgb(216, 146, 111)},
      {"grey wins over fade", clNone, true, true, Rgb(116, 116, 116)},
  };
  for (const Case& c : cases) {
    TdxBarGlyphOptions o;
    o.TintColor = c.Tint;
    o.Grey = c.Grey;
    o.Fade = c.Fade;
    auto out = Compose(o, glyph.get());
    for (int y = 5; y <= 6; ++y)
      for (int x = 5; x <= 6; ++x) EXPECT_EQ(PixelOf(*out, x, y), c.Block) << c.What << " " << x << "," << y;
    // The transparent part shows the background; the rest of the rectangle too.
    EXPECT_EQ(PixelOf(*out, 4, 4), background) << c.What;
    EXPECT_EQ(PixelOf(*out, 7, 7), background) << c.What;
    EXPECT_EQ(PixelOf(*out, 0, 0), background) << c.What;
  }
}

TEST_F(BarTablesTest, GlyphShadowAndClassicDisabled) {
  auto glyph = MakeGlyph();
  const uint32_t background = Rgb(10, 20, 30), block = Rgb(200, 100, 50);
  const uint32_t shadow = SysRgb(COLOR_BTNSHADOW), highlight = SysRgb(COLOR_BTNHIGHLIGHT);
  struct Spot {
    int X, Y;
    uint32_t Colour;
  };
  struct Case {
    const char* What;
    bool Shadow, Classic, NoHighlight;
    std::vector<Spot> Spots;
    bool Lift = false;
  };
  const Case cases[] = {
      // The glyph 1 up and left over its shadow 2 right and down.
      {"shadow", true, false, false,
       {{4, 4, block}, {5, 5, block}, {4, 5, block}, {6, 6, background}, {7, 7, shadow}, {8, 8, shadow},
        {7, 8, shadow}, {9, 9, background}, {3, 3, background}}},
      // The flat lift: the glyph 1 up and left over its shadow 1 right and down.
      {"lift", false, false, false,
       {{4, 4, block}, {5, 5, block}, {6, 6, shadow}, {7, 7, shadow}, {7, 6, shadow}, {6, 5, background}, {8, 8, background},
        {3, 3, background}},
       true},
      // The mask in the highlight colour 1 right and down, then in the shadow colour in place.
      {"classic disabled", false, true, false,
       {{5, 5, shadow}, {6, 6, shadow}, {7, 7, highlight}, {7, 6, highlight}, {6, 7, highlight}, {7, 5, background},
        {4, 4, background}, {8, 8, background}}},
      {"classic disabled without highlight", false, true, true,
       {{5, 5, shadow}, {6, 6, shadow}, {7, 7, background}, {7, 6, background}}},
  };
  for (const Case& c : cases) {
    TdxBarGlyphOptions o;
    o.Shadow = c.Shadow;
    o.Lift = c.Lift;
    o.ClassicDisabled = c.Classic;
    o.NoHighlightPass = c.NoHighlight;
    auto out = Compose(o, glyph.get());
    for (const Spot& s : c.Spots) EXPECT_EQ(PixelOf(*out, s.X, s.Y), s.Colour) << c.What << " " << s.X << "," << s.Y;
  }
  // A tinted glyph keeps its shadow in the shadow colour.
  TdxBarGlyphOptions tinted;
  tinted.TintColor = TColor(RGB(0, 0, 255));
  tinted.Shadow = true;
  auto out = Compose(tinted, glyph.get());
  EXPECT_EQ(PixelOf(*out, 4, 4), Rgb(39, 39, 230));
  EXPECT_EQ(PixelOf(*out, 7, 7), shadow);
  EXPECT_EQ(PixelOf(*out, 6, 6), background);
}

TEST_F(BarTablesTest, GlyphsFromAnImageListAndTheBackgroundCopied) {
  // An image list image is drawn on the background colour first: its transparent pixels come
  // out in that colour, which is then the transparent colour.
  TImageList images(6, 6);
  auto glyph = MakeGlyph();
  images.AddMasked(glyph.get(), TColor(RGB(255, 0, 255)));
  ASSERT_EQ(images.Count(), 1);
  TBitmap target(12, 12);
  FillBitmap(target, RECT{0, 0, 12, 12}, RGB(90, 90, 90));
  TdxBarGlyphOptions o;
  o.Images = &images;
  o.ImageIndex = 0;
  o.CopyBackground = true;  // the grey already on the target stays behind the glyph
  o.Grey = true;
  DrawBarGlyph(target.Canvas()->Handle(), TRect{0, 0, 12, 12}, TRect{3, 3, 9, 9}, o);
  EXPECT_EQ(PixelOf(target, 5, 5), Rgb(116, 116, 116));
  EXPECT_EQ(PixelOf(target, 4, 4), Rgb(90, 90, 90));
  EXPECT_EQ(PixelOf(target, 0, 0), Rgb(90, 90, 90));
  // An index past the list draws the background alone.
  FillBitmap(target, RECT{0, 0, 12, 12}, RGB(90, 90, 90));
  o.ImageIndex = 3;
  DrawBarGlyph(target.Canvas()->Handle(), TRect{0, 0, 12, 12}, TRect{3, 3, 9, 9}, o);
  EXPECT_EQ(PixelOf(target, 5, 5), Rgb(90, 90, 90));
}

// ---- Mouse-leave tracking ----------------------------------------------------------------------------

namespace {

// Plain windows that count the WM_MOUSELEAVE they get (no class-library tracking of their own).
std::vector<HWND> GLeaveWindows;
LRESULT LeaveCountingProc(HWND H, UINT M, WPARAM W, LPARAM L) {
  if (M == WM_MOUSELEAVE) GLeaveWindows.push_back(H);
  return DefWindowProc(H, M, W, L);
}

}  // namespace

TEST_F(BarTablesTest, MouseLeaveTrackingWithAndWithoutThePlatformsTracking) {
  WNDCLASS leaveClass{};
  leaveClass.lpfnWndProc = &LeaveCountingProc;
  leaveClass.lpszClassName = "BarLeaveProbe";
  RegisterClass(&leaveClass);
  for (bool bound : {false, true}) {
    SCOPED_TRACE(bound ? "platform tracking" : "polled every 50 ms");
    dxBarSetUser32EntriesAvailable(bound);
    HWND outer = CreateWindowEx(0, "BarLeaveProbe", "", WS_POPUP | WS_VISIBLE, 100, 100, 200, 120, nullptr, nullptr,
                                nullptr, nullptr);
    HWND inner = CreateWindowEx(0, "BarLeaveProbe", "", WS_CHILD | WS_VISIBLE, 20, 20, 60, 40, outer, nullptr, nullptr,
                                nullptr);
    Pump();
    GLeaveWindows.clear();
    MoveTo(TPoint{250, 190});
    BeginMouseTracking(outer);
    EXPECT_TRUE(IsMouseTracked(outer));
    if (!bound) {
      // Onto the child window: the poll notices at its next tick.
      MoveTo(TPoint{150, 140});
      FClock.Advance(40);
      Pump();
      EXPECT_TRUE(GLeaveWindows.empty());
      FClock.Advance(10);
      Pump();
    } else {
      MoveTo(TPoint{400, 400});
    }
    EXPECT_EQ(GLeaveWindows, std::vector<HWND>{outer});
    EXPECT_FALSE(IsMouseTracked(outer));
    // Ending a tracking that is over sends nothing more; ended by hand, the window hears of it.
    EndMouseTracking(outer);
    EXPECT_EQ(GLeaveWindows.size(), 1u);
    MoveTo(TPoint{250, 190});
    BeginMouseTracking(outer);
    EndMouseTracking(outer);
    EXPECT_EQ(GLeaveWindows, (std::vector<HWND>{outer, outer}));
    DestroyWindow(inner);
    DestroyWindow(outer);
  }
  dxBarSetUser32EntriesAvailable(true);
}
