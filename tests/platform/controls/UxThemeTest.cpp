#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/controls/SettingsScope.h"
#include "platform/controls/UxTheme.h"
#include "platform/gdi/DC.h"
#include "platform/gdi/Objects.h"
#include "platform/gdi/Primitives.h"
#include "platform/gdi/Regions.h"
#include "platform/gdi/Surface.h"
#include "platform/rtl/SettingsStore.h"
#include "platform/win/Screen.h"

using namespace UxTheme;

namespace {

// A small 32-bit bitmap in a memory DC, filled with a marker colour.
class TBitmapDC {
public:
  TBitmapDC(int w, int h, COLORREF fill = RGB(1, 2, 3)) {
    FDC = CreateCompatibleDC(nullptr);
    FBitmap = CreateBitmap(w, h, 1, 32, nullptr);
    FOld = SelectObject(FDC, FBitmap);
    RECT r{0, 0, w, h};
    DC_FillSolidRect(FDC, r, fill);
  }
  ~TBitmapDC() {
    SelectObject(FDC, FOld);
    DeleteObject(FBitmap);
    DeleteDC(FDC);
  }
  HDC DC() const { return FDC; }
  COLORREF At(int x, int y) const { return GetPixel(FDC, x, y); }

private:
  HDC FDC = nullptr;
  HBITMAP FBitmap = nullptr;
  HGDIOBJ FOld = nullptr;
};

class UxThemeTest : public ::testing::Test {
protected:
  void SetUp() override {
    FScope = std::make_unique<TFreshSettingsScope>(std::string(BX_TEST_OUTPUT_DIR) + "/controls/theme-config");
  }
  void TearDown() override {
    ReloadVisualStylesSetting();  // back to the default (no setting) for the next test
    FScope.reset();
    EXPECT_EQ(OpenThemeHandleCount(), 0);
  }
  std::unique_ptr<TFreshSettingsScope> FScope;
};

struct TThemeHandle {
  explicit TThemeHandle(const std::string& classes, HWND hwnd = nullptr) : H(OpenThemeData(hwnd, classes)) {}
  ~TThemeHandle() {
    if (H) CloseThemeData(H);
  }
  HTHEME H;
};

}  // namespace

TEST_F(UxThemeTest, OpensTheFirstKnownClassOfTheList) {
  ASSERT_TRUE(IsThemeActive());
  ASSERT_TRUE(IsAppThemed());
  TThemeHandle a("Button"), b("  nosuch ; edit;Button"), c("NoSuchClass"), d("Explorer::TreeView");
  EXPECT_NE(a.H, 0u);
  EXPECT_EQ(GetThemeClassName(a.H), "Button");
  EXPECT_EQ(GetThemeClassName(b.H), "Edit");
  EXPECT_EQ(c.H, 0u);
  EXPECT_EQ(GetThemeClassName(d.H), "TreeView");
  EXPECT_NE(a.H, b.H);
  for (const char* name : {"ComboBox", "ScrollBar", "Header", "Tab", "ToolBar", "Rebar", "Progress", "ListView",
                           "Window", "ExplorerBar", "TrackBar", "Spin", "Status"}) {
    TThemeHandle h(name);
    EXPECT_EQ(GetThemeClassName(h.H), name);
  }
  // A closed handle fails everywhere and leaves the DC alone.
  HTHEME stale = OpenThemeData(nullptr, "Button");
  EXPECT_EQ(CloseThemeData(stale), S_OK);
  EXPECT_EQ(CloseThemeData(stale), E_INVALIDARG);
  TBitmapDC bmp(10, 10);
  RECT r{0, 0, 10, 10};
  EXPECT_EQ(DrawThemeBackground(stale, bmp.DC(), BP_PUSHBUTTON, PBS_NORMAL, &r, nullptr), E_FAIL);
  EXPECT_EQ(bmp.At(5, 5), RGB(1, 2, 3));
  EXPECT_FALSE(IsThemePartDefined(stale, BP_PUSHBUTTON, PBS_NORMAL));
}

TEST_F(UxThemeTest, PushButtonStatesDrawTheirColours) {
  TThemeHandle t("Button");
  struct TCase {
    int state;
  } cases[] = {{PBS_NORMAL}, {PBS_HOT}, {PBS_PRESSED}, {PBS_DISABLED}, {PBS_DEFAULTED}};
  COLORREF fills[5], borders[5];
  int i = 0;
  for (const TCase& c : cases) {
    TBitmapDC bmp(20, 12);
    RECT r{2, 2, 18, 10};
    ASSERT_EQ(DrawThemeBackground(t.H, bmp.DC(), BP_PUSHBUTTON, c.state, &r, nullptr), S_OK);
    COLORREF fill = 0, border = 0;
    ASSERT_EQ(GetThemeColor(t.H, BP_PUSHBUTTON, c.state, TMT_FILLCOLOR, &fill), S_OK);
    ASSERT_EQ(GetThemeColor(t.H, BP_PUSHBUTTON, c.state, TMT_BORDERCOLOR, &border), S_OK);
    EXPECT_EQ(bmp.At(1, 1), RGB(1, 2, 3)) << "outside untouched, state " << c.state;
    EXPECT_EQ(bmp.At(2, 2), border) << c.state;
    EXPECT_EQ(bmp.At(17, 9), border) << c.state;
    EXPECT_EQ(bmp.At(10, 6), fill) << c.state;
    EXPECT_EQ(bmp.At(18, 10), RGB(1, 2, 3)) << "right and bottom excluded";
    fills[i] = fill;
    borders[i] = border;
    ++i;
  }
  // Normal, hot, pressed and disabled look different; default shows a two-pixel border.
  EXPECT_NE(fills[0], fills[1]);
  EXPECT_NE(fills[1], fills[2]);
  EXPECT_NE(fills[0], fills[3]);
  EXPECT_NE(borders[0], borders[4]);
  TBitmapDC bmp(20, 12);
  RECT r{2, 2, 18, 10};
  DrawThemeBackground(t.H, bmp.DC(), BP_PUSHBUTTON, PBS_DEFAULTED, &r, nullptr);
  EXPECT_EQ(bmp.At(3, 3), borders[4]);
  EXPECT_EQ(bmp.At(4, 4), fills[4]);
  // Text colour: black, grey when disabled.
  COLORREF normalText = 0, disabledText = 0;
  GetThemeColor(t.H, BP_PUSHBUTTON, PBS_NORMAL, TMT_TEXTCOLOR, &normalText);
  GetThemeColor(t.H, BP_PUSHBUTTON, PBS_DISABLED, TMT_TEXTCOLOR, &disabledText);
  EXPECT_EQ(normalText, RGB(0, 0, 0));
  EXPECT_NE(disabledText, normalText);
  COLORREF any;
  EXPECT_EQ(GetThemeColor(t.H, BP_PUSHBUTTON, PBS_NORMAL, 1234, &any), E_PROP_ID_UNSUPPORTED);
}

TEST_F(UxThemeTest, ClipRectangleLimitsTheDrawing) {
  TThemeHandle t("Button");
  TBitmapDC bmp(20, 20);
  RECT r{0, 0, 20, 20}, clip{0, 0, 10, 20};
  ASSERT_EQ(DrawThemeBackground(t.H, bmp.DC(), BP_PUSHBUTTON, PBS_NORMAL, &r, &clip), S_OK);
  EXPECT_NE(bmp.At(5, 10), RGB(1, 2, 3));
  EXPECT_EQ(bmp.At(15, 10), RGB(1, 2, 3));
  // The clip does not stay on the DC.
  DrawThemeBackground(t.H, bmp.DC(), BP_PUSHBUTTON, PBS_NORMAL, &r, nullptr);
  EXPECT_NE(bmp.At(15, 10), RGB(1, 2, 3));
}

TEST_F(UxThemeTest, CheckAndRadioGlyphs) {
  TThemeHandle t("Button");
  SIZE s;
  ASSERT_EQ(GetThemePartSize(t.H, nullptr, BP_CHECKBOX, CBS_CHECKEDNORMAL, nullptr, TS_TRUE, &s), S_OK);
  EXPECT_EQ(s, (SIZE{13, 13}));
  ASSERT_EQ(GetThemePartSize(t.H, nullptr, BP_RADIOBUTTON, RBS_UNCHECKEDNORMAL, nullptr, TS_TRUE, &s), S_OK);
  EXPECT_EQ(s, (SIZE{13, 13}));
  EXPECT_TRUE(IsThemeBackgroundPartiallyTransparent(t.H, BP_RADIOBUTTON, RBS_UNCHECKEDNORMAL));
  EXPECT_TRUE(IsThemeBackgroundPartiallyTransparent(t.H, BP_CHECKBOX, CBS_UNCHECKEDNORMAL));
  EXPECT_FALSE(IsThemeBackgroundPartiallyTransparent(t.H, BP_PUSHBUTTON, PBS_NORMAL));

  // The glyph is centred in a larger rectangle: the margin stays untouched.
  auto countInk = [&](int part, int state) {
    TBitmapDC bmp(17, 17);
    RECT r{0, 0, 17, 17};
    EXPECT_EQ(DrawThemeBackground(t.H, bmp.DC(), part, state, &r, nullptr), S_OK);
    EXPECT_EQ(bmp.At(1, 1), RGB(1, 2, 3));
    COLORREF glyph = 0;
    GetThemeColor(t.H, part, state, TMT_GLYPHTEXTCOLOR, &glyph);
    int n = 0;
    for (int y = 4; y < 13; ++y)
      for (int x = 4; x < 13; ++x) n += bmp.At(x, y) == glyph;
    return n;
  };
  EXPECT_EQ(countInk(BP_CHECKBOX, CBS_UNCHECKEDNORMAL), 0);
  EXPECT_GT(countInk(BP_CHECKBOX, CBS_CHECKEDNORMAL), 8);
  EXPECT_GT(countInk(BP_CHECKBOX, CBS_MIXEDNORMAL), countInk(BP_CHECKBOX, CBS_CHECKEDNORMAL));
  EXPECT_EQ(countInk(BP_RADIOBUTTON, RBS_UNCHECKEDHOT), 0);
  EXPECT_GT(countInk(BP_RADIOBUTTON, RBS_CHECKEDNORMAL), 4);

  // The radio's region is round: its corners are outside.
  HRGN rgn = nullptr;
  RECT r{0, 0, 13, 13};
  ASSERT_EQ(GetThemeBackgroundRegion(t.H, nullptr, BP_RADIOBUTTON, RBS_CHECKEDNORMAL, &r, &rgn), S_OK);
  EXPECT_FALSE(PtInRegion(rgn, 0, 0));
  EXPECT_TRUE(PtInRegion(rgn, 6, 6));
  DeleteObject(rgn);
}

TEST_F(UxThemeTest, ScrollBarArrowsPointTheirWay) {
  TThemeHandle t("ScrollBar");
  SIZE s;
  ASSERT_EQ(GetThemePartSize(t.H, nullptr, SBP_ARROWBTN, ABS_UPNORMAL, nullptr, TS_TRUE, &s), S_OK);
  EXPECT_GT(s.cx, 10);
  EXPECT_EQ(s.cx, s.cy);
  // Up arrow: ink in the upper half is narrower than in the lower half; down the other way.
  auto inkWidth = [&](int state, int row) {
    TBitmapDC bmp(16, 16);
    RECT r{0, 0, 16, 16};
    DrawThemeBackground(t.H, bmp.DC(), SBP_ARROWBTN, state, &r, nullptr);
    COLORREF glyph = 0;
    GetThemeColor(t.H, SBP_ARROWBTN, state, TMT_GLYPHTEXTCOLOR, &glyph);
    int n = 0;
    for (int x = 0; x < 16; ++x) n += bmp.At(x, row) == glyph;
    return n;
  };
  EXPECT_LT(inkWidth(ABS_UPNORMAL, 7), inkWidth(ABS_UPNORMAL, 9));
  EXPECT_GT(inkWidth(ABS_DOWNNORMAL, 7), inkWidth(ABS_DOWNNORMAL, 9));
  EXPECT_GT(inkWidth(ABS_DOWNPRESSED, 7), 0);
  // Thumb states: hot and pressed darker than normal.
  COLORREF n = 0, h = 0, p = 0;
  GetThemeColor(t.H, SBP_THUMBBTNVERT, SCRBS_NORMAL, TMT_FILLCOLOR, &n);
  GetThemeColor(t.H, SBP_THUMBBTNVERT, SCRBS_HOT, TMT_FILLCOLOR, &h);
  GetThemeColor(t.H, SBP_THUMBBTNVERT, SCRBS_PRESSED, TMT_FILLCOLOR, &p);
  EXPECT_GT(GetGValue(n), GetGValue(h));
  EXPECT_GT(GetGValue(h), GetGValue(p));
}

TEST_F(UxThemeTest, ExplorerBarGlyphsPointTheirWay) {
  // The collapse glyph (an expanded group) points up, the expand glyph down: the glyph's rows as
  // art, '#' for the glyph colour.
  TThemeHandle t("ExplorerBar");
  auto art = [&](int part) {
    TBitmapDC bmp(15, 15);
    RECT r{0, 0, 15, 15};
    EXPECT_EQ(DrawThemeBackground(t.H, bmp.DC(), part, 1, &r, nullptr), S_OK);
    COLORREF glyph = 0;
    EXPECT_EQ(GetThemeColor(t.H, part, 1, TMT_GLYPHTEXTCOLOR, &glyph), S_OK);
    std::string rows;
    for (int y = 3; y < 12; ++y) {
      for (int x = 3; x < 12; ++x) rows += bmp.At(x, y) == glyph ? '#' : '.';
      rows += '\n';
    }
    return rows;
  };
  EXPECT_EQ(art(EBP_NORMALGROUPCOLLAPSE),
            "....#....\n"
            "...#.#...\n"
            "..#...#..\n"
            ".#.....#.\n"
            "....#....\n"
            "...#.#...\n"
            "..#...#..\n"
            ".#.....#.\n"
            ".........\n");
  EXPECT_EQ(art(EBP_NORMALGROUPEXPAND),
            ".........\n"
            ".#.....#.\n"
            "..#...#..\n"
            "...#.#...\n"
            "....#....\n"
            ".#.....#.\n"
            "..#...#..\n"
            "...#.#...\n"
            "....#....\n");
}

TEST_F(UxThemeTest, ContentRectExtentMarginsAndSizes) {
  TThemeHandle button("Button"), edit("Edit"), tree("TreeView"), bar("ExplorerBar"), window("Window");
  RECT box{0, 0, 100, 100}, content, extent;
  ASSERT_EQ(GetThemeBackgroundContentRect(button.H, nullptr, BP_PUSHBUTTON, PBS_NORMAL, &box, &content), S_OK);
  EXPECT_EQ(content, (RECT{3, 3, 97, 97}));
  ASSERT_EQ(GetThemeBackgroundExtent(button.H, nullptr, BP_PUSHBUTTON, PBS_NORMAL, &content, &extent), S_OK);
  EXPECT_EQ(extent, box);
  MARGINS m;
  ASSERT_EQ(GetThemeMargins(edit.H, nullptr, EP_EDITTEXT, ETS_NORMAL, TMT_CONTENTMARGINS, nullptr, &m), S_OK);
  EXPECT_EQ(m, (MARGINS{2, 2, 2, 2}));
  int border = 0;
  ASSERT_EQ(GetThemeInt(edit.H, EP_EDITTEXT, ETS_NORMAL, TMT_BORDERSIZE, &border), S_OK);
  EXPECT_EQ(border, 1);

  SIZE s;
  ASSERT_EQ(GetThemePartSize(tree.H, nullptr, TVP_GLYPH, GLPS_OPENED, nullptr, TS_TRUE, &s), S_OK);
  EXPECT_EQ(s, (SIZE{9, 9}));
  ASSERT_EQ(GetThemePartSize(bar.H, nullptr, EBP_NORMALGROUPEXPAND, 1, nullptr, TS_TRUE, &s), S_OK);
  EXPECT_EQ(s, (SIZE{15, 15}));
  ASSERT_EQ(GetThemePartSize(window.H, nullptr, WP_SMALLCLOSEBUTTON, CBS_NORMAL, nullptr, TS_TRUE, &s), S_OK);
  EXPECT_EQ(s, (SIZE{13, 13}));
  // The drawn glyph has the size the provider reports.
  TBitmapDC bmp(15, 15);
  RECT r{0, 0, 15, 15};
  DrawThemeBackground(tree.H, bmp.DC(), TVP_GLYPH, GLPS_CLOSED, &r, nullptr);
  COLORREF frame = 0;
  GetThemeColor(tree.H, TVP_GLYPH, GLPS_CLOSED, TMT_BORDERCOLOR, &frame);
  EXPECT_EQ(bmp.At(3, 3), frame);
  EXPECT_EQ(bmp.At(11, 11), frame);
  EXPECT_EQ(bmp.At(2, 2), RGB(1, 2, 3));
  EXPECT_EQ(bmp.At(12, 12), RGB(1, 2, 3));
  // Plus when closed, minus when open: the centre column above the bar.
  COLORREF glyph = 0;
  GetThemeColor(tree.H, TVP_GLYPH, GLPS_CLOSED, TMT_GLYPHTEXTCOLOR, &glyph);
  EXPECT_EQ(bmp.At(7, 5), glyph);
  DrawThemeBackground(tree.H, bmp.DC(), TVP_GLYPH, GLPS_OPENED, &r, nullptr);
  EXPECT_NE(bmp.At(7, 5), glyph);
  EXPECT_EQ(bmp.At(7, 7), glyph);

  EXPECT_TRUE(IsThemePartDefined(button.H, BP_GROUPBOX, GBS_NORMAL));
  EXPECT_FALSE(IsThemePartDefined(button.H, 6, 1));
  SIZE none;
  EXPECT_EQ(GetThemePartSize(button.H, nullptr, 99, 1, nullptr, TS_TRUE, &none), E_FAIL);
}

TEST_F(UxThemeTest, ThemeEdgeAndText) {
  TThemeHandle edit("Edit"), button("Button");
  TBitmapDC bmp(20, 20);
  RECT r{0, 0, 20, 20}, content;
  ASSERT_EQ(DrawThemeEdge(edit.H, bmp.DC(), 0, 0, &r, EDGE_SUNKEN, BF_RECT | BF_ADJUST, &content), S_OK);
  EXPECT_EQ(content, (RECT{2, 2, 18, 18}));
  COLORREF shadow = 0, light = 0;
  GetThemeColor(edit.H, EP_EDITTEXT, ETS_NORMAL, TMT_EDGESHADOWCOLOR, &shadow);
  GetThemeColor(edit.H, EP_EDITTEXT, ETS_NORMAL, TMT_EDGEHIGHLIGHTCOLOR, &light);
  EXPECT_EQ(bmp.At(5, 0), shadow);
  EXPECT_EQ(bmp.At(5, 19), light);
  EXPECT_EQ(bmp.At(10, 10), RGB(1, 2, 3));

  // Text in the part's text colour; the DC's colour and mode survive.
  TBitmapDC text(60, 20, RGB(255, 255, 255));
  SetTextColor(text.DC(), RGB(1, 200, 3));
  SetBkMode(text.DC(), OPAQUE);
  RECT tr{0, 0, 60, 20};
  ASSERT_EQ(DrawThemeText(button.H, text.DC(), BP_PUSHBUTTON, PBS_NORMAL, "WWW", -1, 0x25, 0, &tr), S_OK);
  EXPECT_EQ(GetTextColor(text.DC()), RGB(1, 200, 3));
  EXPECT_EQ(GetBkMode(text.DC()), OPAQUE);
  int dark = 0;
  for (int y = 0; y < 20; ++y)
    for (int x = 0; x < 60; ++x) dark += GetRValue(text.At(x, y)) < 60;
  EXPECT_GT(dark, 10);
  // Zero code points draw nothing.
  TBitmapDC empty(60, 20, RGB(255, 255, 255));
  DrawThemeText(button.H, empty.DC(), BP_PUSHBUTTON, PBS_NORMAL, "WWW", 0, 0x25, 0, &tr);
  for (int x = 0; x < 60; ++x) EXPECT_EQ(empty.At(x, 10), RGB(255, 255, 255));
}

TEST_F(UxThemeTest, FillColoursMatchWhatIsDrawnAcrossClasses) {
  // Inside its border a part shows its fill colour, and neighbouring states differ.
  struct TCase {
    const char* cls;
    int part;
    std::vector<int> states;  // drawn in order; neighbours must differ
  } cases[] = {
      {"Header", HP_HEADERITEM, {HIS_NORMAL, HIS_HOT, HIS_PRESSED}},
      {"Tab", TABP_TABITEM, {TIS_NORMAL, TIS_HOT, TIS_SELECTED}},
      {"ToolBar", TP_BUTTON, {TS_HOT, TS_PRESSED, TS_CHECKED}},
      {"ComboBox", CP_DROPDOWNBUTTON, {CBXS_HOT, CBXS_PRESSED}},
      {"Edit", EP_EDITTEXT, {ETS_NORMAL, ETS_DISABLED}},
      {"ListView", LVP_LISTITEM, {LISS_HOT, LISS_SELECTED}},
      {"TreeView", TVP_TREEITEM, {TREIS_HOT, TREIS_SELECTED}},
      {"Progress", PP_CHUNK, {1}},
      {"TrackBar", TKP_THUMB, {TUS_NORMAL, TUS_HOT}},
      {"Spin", SPNP_UP, {UPS_NORMAL, UPS_HOT, UPS_PRESSED}},
      {"Window", WP_CAPTION, {CS_ACTIVE, CS_INACTIVE}},
      {"ExplorerBar", EBP_NORMALGROUPBACKGROUND, {1}},
      {"Rebar", RP_BAND, {1}},
      {"Status", SP_PANE, {1}},
      {"ScrollBar", SBP_LOWERTRACKVERT, {SCRBS_NORMAL, SCRBS_PRESSED}},
  };
  for (const TCase& c : cases) {
    TThemeHandle t(c.cls);
    ASSERT_NE(t.H, 0u) << c.cls;
    COLORREF previous = CLR_INVALID;
    for (int state : c.states) {
      TBitmapDC bmp(24, 24);
      RECT r{0, 0, 24, 24};
      SIZE size;
      ASSERT_EQ(GetThemePartSize(t.H, nullptr, c.part, state, &r, TS_DRAW, &size), S_OK) << c.cls;
      ASSERT_EQ(DrawThemeBackground(t.H, bmp.DC(), c.part, state, &r, nullptr), S_OK) << c.cls << " " << state;
      COLORREF fill = 0;
      ASSERT_EQ(GetThemeColor(t.H, c.part, state, TMT_FILLCOLOR, &fill), S_OK) << c.cls << " " << state;
      EXPECT_EQ(bmp.At(3, 3), fill) << c.cls << " state " << state;
      EXPECT_NE(fill, previous) << c.cls << " state " << state;
      previous = fill;
    }
  }
}

// ---- The off switch -------------------------------------------------------------------------------

namespace {
int gThemeChanged = 0;
int gColoursChanged = 0;
LRESULT CountingProc(HWND h, UINT m, WPARAM w, LPARAM l) {
  if (m == WM_THEMECHANGED) ++gThemeChanged;
  if (m == WM_SYSCOLORCHANGE) ++gColoursChanged;
  return DefWindowProc(h, m, w, l);
}
// A window that counts the broadcasts it hears; a child of parent, or top-level.
HWND CountingWindow(HWND parent = nullptr) {
  WNDCLASS wc;
  wc.lpfnWndProc = CountingProc;
  wc.lpszClassName = "UxThemeCounting";
  RegisterClass(&wc);
  const DWORD style = parent ? WS_CHILD | WS_VISIBLE : WS_OVERLAPPEDWINDOW | WS_VISIBLE;
  return CreateWindowEx(0, "UxThemeCounting", "", style, 0, 0, parent ? 10 : 100, parent ? 10 : 100, parent,
                        nullptr, nullptr, nullptr);
}
}  // namespace

TEST_F(UxThemeTest, SettingSwitchesVisualStylesOffAndBroadcasts) {
  InitScreen(200, 150);
  HWND top = CountingWindow();
  HWND child = CountingWindow(top);
  ASSERT_TRUE(top && child);
  gThemeChanged = 0;
  gColoursChanged = 0;

  HTHEME before = OpenThemeData(nullptr, "Button");
  ASSERT_NE(before, 0u);
  SetVisualStylesEnabled(false);
  EXPECT_EQ(gThemeChanged, 2);  // the top-level window and its child
  // The colours drawn follow the look: the top-level window hears of the change too.
  EXPECT_EQ(gColoursChanged, 1);
  EXPECT_FALSE(IsThemeActive());
  EXPECT_FALSE(IsAppThemed());
  EXPECT_EQ(OpenThemeData(nullptr, "Button"), 0u);
  std::string file, colour, size;
  EXPECT_EQ(GetCurrentThemeName(&file, &colour, &size), E_FAIL);
  // A handle from before draws nothing now.
  TBitmapDC bmp(10, 10);
  RECT r{0, 0, 10, 10};
  EXPECT_EQ(DrawThemeBackground(before, bmp.DC(), BP_PUSHBUTTON, PBS_NORMAL, &r, nullptr), E_FAIL);
  EXPECT_EQ(bmp.At(5, 5), RGB(1, 2, 3));
  EXPECT_EQ(CloseThemeData(before), S_OK);

  // Stored in the settings store; a fresh read keeps it off.
  {
    TSettingsStore store;
    ASSERT_TRUE(store.OpenKeyReadOnly("Software\\Brelvox\\Appearance"));
    EXPECT_EQ(store.ReadInteger("VisualStyles"), 0);
  }
  ReloadVisualStylesSetting();
  EXPECT_FALSE(IsThemeActive());

  // Setting the same state again sends nothing; switching on sends again.
  SetVisualStylesEnabled(false);
  EXPECT_EQ(gThemeChanged, 2);
  EXPECT_EQ(gColoursChanged, 1);
  SetVisualStylesEnabled(true);
  EXPECT_EQ(gThemeChanged, 4);
  EXPECT_EQ(gColoursChanged, 2);
  // For this run only, the same.
  SetVisualStylesEnabledForSession(false);
  EXPECT_EQ(gThemeChanged, 6);
  EXPECT_EQ(gColoursChanged, 3);
  SetVisualStylesEnabledForSession(true);
  EXPECT_EQ(gThemeChanged, 8);
  EXPECT_EQ(gColoursChanged, 4);
  EXPECT_TRUE(IsThemeActive());
  EXPECT_EQ(GetCurrentThemeName(&file, &colour, &size), S_OK);
  EXPECT_EQ(file, "Brelvox");

  // A string value written by hand ("0") also turns them off.
  {
    TSettingsStore store;
    store.OpenKey("Software\\Brelvox\\Appearance", true);
    store.WriteString("VisualStyles", "0");
  }
  ReloadVisualStylesSetting();
  EXPECT_FALSE(IsThemeActive());
  ShutdownScreen();
}

TEST_F(UxThemeTest, ASessionSwitchLeavesTheStoredSettingAlone) {
  InitScreen(200, 150);
  ASSERT_TRUE(CountingWindow());
  gThemeChanged = gColoursChanged = 0;
  ASSERT_TRUE(VisualStylesEnabled());
  SetVisualStylesEnabledForSession(false);
  EXPECT_FALSE(IsThemeActive());
  EXPECT_EQ(gThemeChanged, 1);
  {
    TSettingsStore store;
    EXPECT_FALSE(store.OpenKeyReadOnly("Software\\Brelvox\\Appearance") &&
                 store.ValueExists("VisualStyles"));
  }
  // The next run (a fresh read) has them on again.
  ReloadVisualStylesSetting();
  EXPECT_TRUE(IsThemeActive());
  ShutdownScreen();
}

TEST_F(UxThemeTest, StyleAndColourVariantNamesComeFromTheSettings) {
  InitScreen(200, 150);
  ASSERT_TRUE(CountingWindow());
  gThemeChanged = gColoursChanged = 0;
  std::string file, colour, size;
  SetVisualStyleName("Luna.msstyles", "HomeStead");
  EXPECT_EQ(gThemeChanged, 1);
  EXPECT_EQ(gColoursChanged, 1);
  ASSERT_EQ(GetCurrentThemeName(&file, &colour, &size), S_OK);
  EXPECT_EQ(file, "Luna.msstyles");
  EXPECT_EQ(colour, "HomeStead");
  EXPECT_EQ(size, "Normal");
  SetVisualStyleName("Luna.msstyles", "HomeStead");  // no change: nothing sent
  EXPECT_EQ(gThemeChanged, 1);
  // Names that are blank or too long give the defaults.
  {
    TSettingsStore store;
    store.OpenKey("Software\\Brelvox\\Appearance", true);
    store.WriteString("StyleName", "   ");
    store.WriteString("ColorName", std::string(300, 'x'));
  }
  ReloadVisualStylesSetting();
  EXPECT_EQ(gThemeChanged, 2);
  ASSERT_EQ(GetCurrentThemeName(&file, &colour, &size), S_OK);
  EXPECT_EQ(file, "Brelvox");
  EXPECT_EQ(colour, "Normal");
  ShutdownScreen();
}

TEST_F(UxThemeTest, SetWindowThemeSwitchesOneWindow) {
  InitScreen(200, 150);
  WNDCLASS wc;
  wc.lpfnWndProc = CountingProc;
  wc.lpszClassName = "UxThemeCounting2";
  RegisterClass(&wc);
  HWND top = CreateWindowEx(0, "UxThemeCounting2", "", WS_OVERLAPPEDWINDOW, 0, 0, 100, 100, nullptr, nullptr,
                            nullptr, nullptr);
  gThemeChanged = 0;
  EXPECT_EQ(SetWindowTheme(top, "", ""), S_OK);
  EXPECT_EQ(gThemeChanged, 1);
  EXPECT_EQ(OpenThemeData(top, "Button"), 0u);
  EXPECT_EQ(SetWindowTheme(top, nullptr, "Edit"), S_OK);
  {
    TThemeHandle h("Button", top);
    EXPECT_EQ(GetThemeClassName(h.H), "Edit");
  }
  EXPECT_EQ(SetWindowTheme(top, nullptr, nullptr), S_OK);
  {
    TThemeHandle h("Button", top);
    EXPECT_EQ(GetThemeClassName(h.H), "Button");
  }
  ShutdownScreen();
}

namespace {
LRESULT ThemeParentProc(HWND h, UINT m, WPARAM w, LPARAM l) {
  if (m == WM_ERASEBKGND) {
    RECT r{0, 0, 200, 200};
    DC_FillSolidRect(reinterpret_cast<HDC>(w), r, RGB(10, 20, 30));
    return 1;
  }
  if (m == WM_PRINTCLIENT) {
    // A mark at parent (25, 25): the child at (20, 20) sees it at (5, 5).
    RECT r{25, 25, 26, 26};
    DC_FillSolidRect(reinterpret_cast<HDC>(w), r, RGB(200, 0, 0));
    return 0;
  }
  return DefWindowProc(h, m, w, l);
}
}  // namespace

TEST_F(UxThemeTest, ParentBackgroundIsPaintedInChildCoordinates) {
  InitScreen(200, 150);
  WNDCLASS wc;
  wc.lpfnWndProc = ThemeParentProc;
  wc.lpszClassName = "UxThemeParent";
  RegisterClass(&wc);
  HWND top = CreateWindowEx(0, "UxThemeParent", "", WS_POPUP | WS_VISIBLE, 0, 0, 100, 100, nullptr, nullptr,
                            nullptr, nullptr);
  HWND child = CreateWindowEx(0, "UxThemeParent", "", WS_CHILD | WS_VISIBLE, 20, 20, 30, 30, top, nullptr,
                              nullptr, nullptr);
  TBitmapDC bmp(30, 30);
  RECT limit{0, 0, 10, 30};
  ASSERT_EQ(DrawThemeParentBackground(child, bmp.DC(), &limit), S_OK);
  EXPECT_EQ(bmp.At(5, 5), RGB(200, 0, 0));
  EXPECT_EQ(bmp.At(2, 2), RGB(10, 20, 30));
  EXPECT_EQ(bmp.At(20, 20), RGB(1, 2, 3));  // outside the rectangle asked for
  POINT org;
  GetWindowOrgEx(bmp.DC(), &org);
  EXPECT_EQ(org, (POINT{0, 0}));
  EXPECT_EQ(DrawThemeParentBackground(top, bmp.DC(), nullptr), E_FAIL);
  ShutdownScreen();
}

TEST_F(UxThemeTest, ToolBarSeparatorsFollowTheBar) {
  // A horizontal bar's separator is an upright line; a vertical bar's lies flat.
  TThemeHandle t("ToolBar");
  auto inked = [&](int part, bool down) {
    TBitmapDC bmp(20, 20);
    RECT r{0, 0, 20, 20};
    DrawThemeBackground(t.H, bmp.DC(), part, TS_NORMAL, &r, nullptr);
    int n = 0;
    for (int i = 0; i < 20; ++i) n += (down ? bmp.At(10, i) : bmp.At(i, 10)) != RGB(1, 2, 3);
    return n;
  };
  EXPECT_GT(inked(TP_SEPARATOR, true), 10);
  EXPECT_LT(inked(TP_SEPARATOR, false), 5);
  EXPECT_GT(inked(TP_SEPARATORVERT, false), 10);
  EXPECT_LT(inked(TP_SEPARATORVERT, true), 5);
}

TEST_F(UxThemeTest, CaptionButtonsShowTheirGlyphs) {
  // On a 17 x 17 button the glyph is a 9 x 9 square from (4, 4): minimize a bar along its
  // bottom, maximize a window with a 2-pixel title edge, restore two windows, the front one
  // at the bottom left; close the cross of both diagonals.
  TThemeHandle t("Window");
  const struct {
    int Part;
    std::vector<POINT> Ink, Blank;
  } cases[] = {
      {WP_MINBUTTON, {{5, 12}, {9, 11}}, {{4, 4}, {8, 8}}},
      {WP_MDIMINBUTTON, {{5, 12}, {9, 11}}, {{4, 4}, {8, 8}}},
      {WP_MAXBUTTON, {{4, 4}, {8, 5}, {4, 12}, {12, 8}, {8, 12}}, {{8, 8}, {8, 6}}},
      {WP_RESTOREBUTTON, {{7, 4}, {12, 4}, {4, 7}, {4, 12}, {9, 12}}, {{4, 4}, {12, 12}, {6, 10}}},
      {WP_MDIRESTOREBUTTON, {{7, 4}, {12, 4}, {4, 7}, {4, 12}, {9, 12}}, {{4, 4}, {12, 12}, {6, 10}}},
      {WP_MDICLOSEBUTTON, {{4, 4}, {8, 8}, {12, 4}}, {{8, 4}, {4, 8}}},
  };
  for (const auto& c : cases) {
    TBitmapDC bmp(17, 17);
    RECT r{0, 0, 17, 17};
    ASSERT_EQ(DrawThemeBackground(t.H, bmp.DC(), c.Part, CBS_NORMAL, &r, nullptr), S_OK) << c.Part;
    COLORREF glyph = 0, fill = 0;
    GetThemeColor(t.H, c.Part, CBS_NORMAL, TMT_GLYPHTEXTCOLOR, &glyph);
    GetThemeColor(t.H, c.Part, CBS_NORMAL, TMT_FILLCOLOR, &fill);
    for (const POINT& p : c.Ink) EXPECT_EQ(bmp.At(p.x, p.y), glyph) << c.Part << " at " << p.x << "," << p.y;
    for (const POINT& p : c.Blank) EXPECT_EQ(bmp.At(p.x, p.y), fill) << c.Part << " at " << p.x << "," << p.y;
  }
}
