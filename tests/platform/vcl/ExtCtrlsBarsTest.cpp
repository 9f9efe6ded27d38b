// The bevel, the splitter, the scroll bar and the speed button.

#include <functional>

#include "VclTestUtil.h"
#include "platform/controls/NativeControls.h"
#include "platform/controls/SettingsScope.h"
#include "platform/controls/UxTheme.h"
#include "platform/vcl/Buttons.h"
#include "platform/vcl/ExtCtrls.h"
#include "platform/vcl/StdCtrls.h"

namespace {

class BarsControlsTest : public VclTest {
protected:
  void SetUp() override {
    VclTest::SetUp();
    InitNativeControls();
    // The visual-styles setting lives in a settings store of the test's own.
    FConfig = std::make_unique<TFreshSettingsScope>(std::string(BX_TEST_OUTPUT_DIR) + "/vcl/bars-config");
  }
  void TearDown() override {
    FForms.clear();
    FConfig.reset();
    VclTest::TearDown();
  }
  std::unique_ptr<TFreshSettingsScope> FConfig;
  // A screen pixel as a colour of the class library.
  static uint32_t Rgb(TColor c) {
    const COLORREF v = ColorToRGB(c);
    return ((v & 0xFF) << 16) | (v & 0xFF00) | ((v >> 16) & 0xFF);
  }
  static uint32_t Px(TControl* c, int x, int y) {
    const TPoint p = At(c->Parent(), c->Left() + x, c->Top() + y);
    return ScreenPixel(p.x, p.y) & 0xFFFFFF;
  }
};

struct TClicks {
  std::vector<TObject*> Senders;
  void Hit(TObject* Sender) { Senders.push_back(Sender); }
};

// ---- Bevel ----------------------------------------------------------------------------------------

TEST_F(BarsControlsTest, BevelShapesDrawTheirEdges) {
  TForm* f = MakeForm();
  f->SetColor(clWhite);
  auto* b = new TBevel(f);
  b->SetParent(f);
  b->SetBounds(20, 20, 40, 30);
  f->Show();
  Pump();
  const uint32_t shadow = Rgb(clBtnShadow), light = Rgb(clBtnHighlight), white = 0xFFFFFF;
  ASSERT_NE(shadow, light);
  struct TCase {
    TBevelShape Shape;
    TBevelStyle Style;
    // Expected pixels: (x, y, colour); -1 means the right / bottom edge.
    std::vector<std::tuple<int, int, uint32_t>> Pixels;
  };
  const int W = 40, H = 30;
  const std::vector<TCase> cases = {
      {bsBox, bsLowered, {{0, 0, shadow}, {W - 1, H - 1, light}, {0, H - 1, shadow}, {W - 1, 0, light}, {5, 5, white}}},
      {bsBox, bsRaised, {{0, 0, light}, {W - 1, H - 1, shadow}, {5, 5, white}}},
      {bsFrame, bsLowered, {{0, 0, shadow}, {1, 1, light}, {W - 2, H - 2, shadow}, {W - 1, H - 1, light}}},
      {bsTopLine, bsLowered, {{10, 0, shadow}, {10, 1, light}, {10, 2, white}, {10, H - 1, white}}},
      {bsBottomLine, bsRaised, {{10, H - 2, light}, {10, H - 1, shadow}, {10, 0, white}}},
      {bsLeftLine, bsLowered, {{0, 10, shadow}, {1, 10, light}, {2, 10, white}}},
      {bsRightLine, bsLowered, {{W - 2, 10, shadow}, {W - 1, 10, light}, {0, 10, white}}},
      {bsSpacer, bsLowered, {{0, 0, white}, {W - 1, H - 1, white}}},
  };
  for (const TCase& c : cases) {
    b->SetShape(c.Shape);
    b->SetStyle(c.Style);
    Pump();
    for (auto [x, y, colour] : c.Pixels)
      EXPECT_EQ(Px(b, x, y), colour) << "shape " << int(c.Shape) << " style " << int(c.Style) << " at " << x << ","
                                     << y;
  }
}

// ---- Splitter --------------------------------------------------------------------------------------

struct TSplitterFixture {
  TPanel* Left;
  TSplitter* Splitter;
  TPanel* Rest;
};

TSplitterFixture MakeSplitter(TForm* f, TAlign side) {
  auto* left = new TPanel(f);
  left->SetParent(f);
  left->SetAlign(side);
  if (side == alLeft || side == alRight) left->SetWidth(100);
  else left->SetHeight(80);
  auto* s = new TSplitter(f);
  s->SetParent(f);
  s->SetAlign(side);
  if (side == alTop || side == alBottom) s->SetHeight(3);
  // Placed just past the panel so that the alignment keeps it beside it.
  if (side == alLeft) {
    s->SetLeft(150);
  } else if (side == alTop) {
    s->SetTop(150);
  } else if (side == alRight) {
    s->SetLeft(0);
  } else {
    s->SetTop(0);
  }
  auto* rest = new TPanel(f);
  rest->SetParent(f);
  rest->SetAlign(alClient);
  return {left, s, rest};
}

TEST_F(BarsControlsTest, SplitterDragResizesTheNeighbourWithinMinSize) {
  struct TCase {
    TAlign Side;
    TResizeStyle Style;
  };
  for (TCase c : {TCase{alLeft, rsUpdate}, TCase{alLeft, rsPattern}, TCase{alRight, rsLine}, TCase{alTop, rsUpdate},
                  TCase{alBottom, rsNone}}) {
    TForm* f = MakeForm(50, 50, 400, 300);
    auto [panel, s, rest] = MakeSplitter(f, c.Side);
    s->SetResizeStyle(c.Style);
    s->SetAutoSnap(false);
    int moved = 0;
    struct TMoved {
      int* N;
      void Hit(TObject*) { ++*N; }
    } mv{&moved};
    s->OnMoved = TNotifyEvent(&mv, &TMoved::Hit);
    f->Show();
    Pump();
    const bool horz = c.Side == alLeft || c.Side == alRight;
    const int sign = (c.Side == alLeft || c.Side == alTop) ? 1 : -1;
    // (The binding is named in the capture: clang before 16 captures no structured binding.)
    auto size = [&, panel = panel] { return horz ? panel->Width() : panel->Height(); };
    const int start = size();
    ASSERT_EQ(s->Align(), c.Side);
    EXPECT_EQ(s->Cursor(), horz ? crHSplit : crVSplit);
    // The splitter stands beside the panel.
    if (c.Side == alLeft) {
      ASSERT_EQ(s->Left(), panel->Left() + panel->Width());
    } else if (c.Side == alTop) {
      ASSERT_EQ(s->Top(), panel->Top() + panel->Height());
    }
    TPoint p = At(s, 1, 1);
    InjectMouseMove(p.x, p.y);
    InjectMouseButton(0, true);
    Pump();
    InjectMouseMove(p.x + (horz ? sign * 25 : 0), p.y + (horz ? 0 : sign * 25));
    Pump();
    InjectMouseMove(p.x + (horz ? sign * 40 : 0), p.y + (horz ? 0 : sign * 40));
    Pump();
    InjectMouseButton(0, false);
    Pump();
    EXPECT_EQ(size(), start + 40) << "side " << int(c.Side);
    EXPECT_EQ(moved, 1);
    // The splitter follows the panel.
    if (c.Side == alLeft) {
      EXPECT_EQ(s->Left(), panel->Width());
    } else if (c.Side == alTop) {
      EXPECT_EQ(s->Top(), panel->Height());
    }

    // Dragging far back stops at MinSize; far forward leaves MinSize for the rest.
    p = At(s, 1, 1);
    InjectMouseMove(p.x, p.y);
    InjectMouseButton(0, true);
    InjectMouseMove(p.x - (horz ? sign * 400 : 0), p.y - (horz ? 0 : sign * 400));
    InjectMouseButton(0, false);
    Pump();
    EXPECT_EQ(size(), s->MinSize()) << "side " << int(c.Side);
    p = At(s, 1, 1);
    InjectMouseMove(p.x, p.y);
    InjectMouseButton(0, true);
    InjectMouseMove(p.x + (horz ? sign * 600 : 0), p.y + (horz ? 0 : sign * 600));
    InjectMouseButton(0, false);
    Pump();
    const int restSize = horz ? rest->Width() : rest->Height();
    EXPECT_EQ(restSize, s->MinSize()) << "side " << int(c.Side);
    FForms.clear();
  }
}

TEST_F(BarsControlsTest, SplitterAsksOnCanResizeAndSnaps) {
  TForm* f = MakeForm(50, 50, 400, 300);
  auto [panel, s, rest] = MakeSplitter(f, alLeft);
  s->SetResizeStyle(rsUpdate);
  struct TLimit {
    void Ask(TObject*, int& NewSize, bool& Accept) {
      if (NewSize > 150) Accept = false;
      if (NewSize == 120) NewSize = 125;
    }
  } limit;
  s->OnCanResize = TSplitterCanResizeEvent(&limit, &TLimit::Ask);
  f->Show();
  Pump();
  TPoint p = At(s, 1, 1);
  InjectMouseMove(p.x, p.y);
  InjectMouseButton(0, true);
  InjectMouseMove(p.x + 20, p.y);
  Pump();
  EXPECT_EQ(panel->Width(), 125);  // the handler changed the size
  InjectMouseMove(p.x + 80, p.y);
  Pump();
  EXPECT_EQ(panel->Width(), 125);  // refused
  // AutoSnap: well below MinSize the panel collapses.
  InjectMouseMove(p.x - 95, p.y);
  InjectMouseButton(0, false);
  Pump();
  EXPECT_EQ(panel->Width(), 0);
}

// ---- Scroll bar ------------------------------------------------------------------------------------

struct TScrollLog {
  std::vector<std::pair<TScrollCode, int>> Calls;
  int Changes = 0;
  int Override = -1;
  void Scroll(TObject*, TScrollCode Code, int& Pos) {
    Calls.emplace_back(Code, Pos);
    if (Override >= 0) Pos = Override;
  }
  void Change(TObject*) { ++Changes; }
};

TEST_F(BarsControlsTest, ScrollBarTurnsUserActionsIntoScrollCodes) {
  TForm* f = MakeForm();
  auto* sb = new TScrollBar(f);
  sb->SetParent(f);
  sb->SetBounds(10, 10, 200, 17);
  sb->SetParams(10, 0, 100);
  sb->SetSmallChange(2);
  sb->SetLargeChange(15);
  sb->SetPageSize(10);
  TScrollLog log;
  sb->OnScroll = TScrollEvent(&log, &TScrollLog::Scroll);
  sb->OnChange = TNotifyEvent(&log, &TScrollLog::Change);
  f->Show();
  Pump();
  // Right arrow, left arrow, the page after the thumb.
  TPoint p = At(sb, 195, 8);
  InjectClick(p.x, p.y);
  Pump();
  ASSERT_GE(log.Calls.size(), 1u);
  EXPECT_EQ(log.Calls[0], std::make_pair(scLineDown, 12));
  EXPECT_EQ(sb->Position(), 12);
  EXPECT_EQ(log.Calls.back().first, scEndScroll);
  log.Calls.clear();
  p = At(sb, 4, 8);
  InjectClick(p.x, p.y);
  Pump();
  EXPECT_EQ(log.Calls[0], std::make_pair(scLineUp, 10));
  log.Calls.clear();
  p = At(sb, 170, 8);
  InjectClick(p.x, p.y);
  Pump();
  EXPECT_EQ(log.Calls[0], std::make_pair(scPageDown, 25));
  EXPECT_EQ(sb->Position(), 25);
  // Keys: End goes to the last position a page allows, Home to Min.
  sb->SetFocus();
  log.Calls.clear();
  InjectKeyPress(VK_END);
  Pump();
  EXPECT_EQ(log.Calls[0], std::make_pair(scBottom, 91));
  EXPECT_EQ(sb->Position(), 91);
  InjectKeyPress(VK_HOME);
  Pump();
  EXPECT_EQ(sb->Position(), 0);
  // The handler may change the position.
  log.Override = 33;
  log.Calls.clear();
  InjectKeyPress(VK_RIGHT);
  Pump();
  EXPECT_EQ(sb->Position(), 33);
  log.Override = -1;
  // Dragging the thumb: scTrack while moving, scPosition at the end.
  sb->SetPosition(0);
  log.Calls.clear();
  p = At(sb, 17 + 4, 8);
  InjectMouseMove(p.x, p.y);
  InjectMouseButton(0, true);
  InjectMouseMove(p.x + 40, p.y);
  InjectMouseButton(0, false);
  Pump();
  bool track = false, position = false;
  for (auto [code, pos] : log.Calls) {
    track |= code == scTrack && pos > 0;
    position |= code == scPosition && pos > 0;
  }
  EXPECT_TRUE(track);
  EXPECT_TRUE(position);
  EXPECT_GT(sb->Position(), 10);
  EXPECT_GT(log.Changes, 3);
}

TEST_F(BarsControlsTest, ScrollBarKeepsItsRange) {
  TForm* f = MakeForm();
  auto* sb = new TScrollBar(f);
  sb->SetParent(f);
  const int thickness = sb->Height();
  sb->SetPosition(500);
  EXPECT_EQ(sb->Position(), 100);
  sb->SetPageSize(20);
  EXPECT_EQ(sb->Position(), 81);
  EXPECT_THROW(sb->SetParams(0, 10, 5), EInvalidOperation);
  EXPECT_THROW(sb->SetPageSize(500), EInvalidOperation);
  EXPECT_EQ(sb->Max(), 100);
  sb->SetKind(sbVertical);
  EXPECT_EQ(sb->Width(), thickness);
  EXPECT_EQ(sb->Height(), 121);
  f->Show();
  Pump();
  SCROLLINFO si;
  si.fMask = SIF_ALL;
  SendMessage(sb->Handle(), SBM_GETSCROLLINFO, 0, reinterpret_cast<LPARAM>(&si));
  EXPECT_EQ(si.nPos, 81);
  EXPECT_EQ(int(si.nPage), 20);
  EXPECT_TRUE(GetWindowLongPtr(sb->Handle(), GWL_STYLE) & SBS_VERT);
}

// ---- Speed button ----------------------------------------------------------------------------------

TEST_F(BarsControlsTest, SpeedButtonGroupsKeepOneDown) {
  TForm* f = MakeForm();
  std::vector<TSpeedButton*> b;
  TClicks clicks;
  for (int i = 0; i < 4; ++i) {
    auto* s = new TSpeedButton(f);
    s->SetParent(f);
    s->SetBounds(10 + i * 30, 10, 25, 25);
    s->SetGroupIndex(i < 3 ? 1 : 0);
    s->OnClick = TNotifyEvent(&clicks, &TClicks::Hit);
    b.push_back(s);
  }
  f->Show();
  Pump();
  auto click = [&](int i) {
    TPoint p = At(b[size_t(i)], 5, 5);
    InjectClick(p.x, p.y);
    Pump();
  };
  click(0);
  EXPECT_TRUE(b[0]->Down());
  click(1);
  EXPECT_FALSE(b[0]->Down());
  EXPECT_TRUE(b[1]->Down());
  // Without AllowAllUp the down button stays down.
  click(1);
  EXPECT_TRUE(b[1]->Down());
  EXPECT_EQ(clicks.Senders.size(), 3u);
  // AllowAllUp is the group's: set on one, every member follows.
  b[2]->SetAllowAllUp(true);
  EXPECT_TRUE(b[0]->AllowAllUp());
  click(1);
  EXPECT_FALSE(b[1]->Down());
  // A button without a group is never down and clicks on release over it only.
  b[3]->SetDown(true);
  EXPECT_FALSE(b[3]->Down());
  TPoint p = At(b[3], 5, 5);
  InjectMouseMove(p.x, p.y);
  InjectMouseButton(0, true);
  Pump();
  EXPECT_EQ(b[3]->State(), bsDown);
  InjectMouseMove(p.x + 100, p.y + 100);
  Pump();
  EXPECT_EQ(b[3]->State(), bsUp);
  const size_t before = clicks.Senders.size();
  InjectMouseButton(0, false);
  Pump();
  EXPECT_EQ(clicks.Senders.size(), before);
  // Setting Down in code keeps the group exclusive too.
  b[0]->SetDown(true);
  b[2]->SetDown(true);
  EXPECT_FALSE(b[0]->Down());
  EXPECT_EQ(b[2]->State(), bsExclusive);
  b[2]->SetEnabled(false);
  EXPECT_EQ(b[2]->State(), bsDisabled);
}

TEST_F(BarsControlsTest, SpeedButtonDrawsItsStates) {
  UxTheme::SetVisualStylesEnabled(false);
  TForm* f = MakeForm();
  f->SetColor(clAqua);
  auto* s = new TSpeedButton(f);
  s->SetParent(f);
  s->SetBounds(10, 10, 40, 30);
  s->SetGroupIndex(1);
  s->SetAllowAllUp(true);
  // A two-image glyph: red square on green (the transparent colour), then a blue one.
  auto glyph = std::make_unique<TBitmap>(16, 8);
  glyph->Canvas()->Brush()->SetColor(clLime);
  glyph->Canvas()->FillRect(TRect{0, 0, 16, 8});
  glyph->Canvas()->Brush()->SetColor(clRed);
  glyph->Canvas()->FillRect(TRect{2, 2, 6, 6});
  glyph->Canvas()->Brush()->SetColor(clBlue);
  glyph->Canvas()->FillRect(TRect{10, 2, 14, 6});
  s->SetGlyph(glyph.get());
  EXPECT_EQ(s->NumGlyphs(), 2);
  f->Show();
  Pump();
  const uint32_t face = Rgb(clBtnFace);
  // Up: raised edge, face, glyph centred with its transparent colour left out.
  EXPECT_EQ(Px(s, 0, 0), Rgb(cl3DLight));
  EXPECT_EQ(Px(s, 39, 29), Rgb(cl3DDkShadow));
  EXPECT_EQ(Px(s, 20, 15), 0xFF0000u);
  EXPECT_EQ(Px(s, 17, 12), face);
  // Down: sunken edge, the content one pixel down and right.
  s->SetDown(true);
  Pump();
  EXPECT_EQ(Px(s, 0, 0), Rgb(clBtnShadow));
  EXPECT_EQ(Px(s, 18 + 1, 13 + 1), 0xFF0000u);
  // Disabled: the second image.
  s->SetDown(false);
  s->SetEnabled(false);
  Pump();
  EXPECT_EQ(Px(s, 20, 15), 0x0000FFu);
  // Flat: nothing but the parent until the mouse comes.
  s->SetEnabled(true);
  s->SetFlat(true);
  Pump();
  EXPECT_EQ(Px(s, 0, 0), 0x00FFFFu);
  TPoint p = At(s, 20, 15);
  InjectMouseMove(p.x, p.y);
  Pump();
  EXPECT_TRUE(s->MouseInControl());
  EXPECT_EQ(Px(s, 0, 0), Rgb(clBtnHighlight));
  EXPECT_EQ(Px(s, 39, 29), Rgb(clBtnShadow));
  InjectMouseMove(p.x + 200, p.y);
  Pump();
  EXPECT_EQ(Px(s, 0, 0), 0x00FFFFu);
  // Themed: the tool-bar button look under the mouse, the parent elsewhere.
  UxTheme::SetVisualStylesEnabled(true);
  Pump();
  EXPECT_EQ(Px(s, 0, 0), 0x00FFFFu);
  InjectMouseMove(p.x, p.y);
  Pump();
  EXPECT_NE(Px(s, 1, 1), 0x00FFFFu);
  EXPECT_EQ(Px(s, 20, 15), 0xFF0000u);
}

// Glyph and caption sit as far from the left border as from the right one, pressed or not.
TEST_F(BarsControlsTest, SpeedButtonContentKeepsEvenGapsToItsBorder) {
  UxTheme::SetVisualStylesEnabled(false);
  TForm* f = MakeForm();
  auto glyph = std::make_unique<TBitmap>(10, 10);
  glyph->Canvas()->Brush()->SetColor(clNavy);
  glyph->Canvas()->FillRect(TRect{0, 0, 10, 10});
  glyph->Canvas()->SetPixels(0, 9, clFuchsia);  // the transparent colour: this pixel only
  struct TCase {
    const char* Caption;
    bool Flat, Down;
  };
  for (TCase t : {TCase{"Down", false, true}, TCase{"Down", false, false}, TCase{"Flat", true, true},
                  TCase{"Up", false, true}}) {
    SCOPED_TRACE(std::string(t.Caption) + (t.Flat ? " flat" : "") + (t.Down ? " down" : " up"));
    auto* s = new TSpeedButton(f);
    s->SetParent(f);
    s->SetBounds(10, 10, 48, 26);
    s->SetGroupIndex(t.Down ? 1 : 0);
    s->SetCaption(t.Caption);
    s->SetGlyph(glyph.get());
    s->SetFlat(t.Flat);
    s->SetDown(t.Down);
    f->Show();
    Pump();
    const int border = t.Flat ? 1 : 2;
    const uint32_t face = Px(s, 24, 2 + border);
    int first = -1, last = -1;
    for (int x = border; x < 48 - border; ++x)
      for (int y = border; y < 26 - border; ++y)
        if (Px(s, x, y) != face) {
          if (first < 0) first = x;
          last = x;
          break;
        }
    const int left = first - border, right = 48 - border - 1 - last;
    EXPECT_GE(left, 1);
    EXPECT_GE(right, 1);
    EXPECT_LE(std::abs(left - right), 1) << "left " << left << ", right " << right;
    delete s;
  }
}

TEST_F(BarsControlsTest, SpeedButtonGlyphsAreStreamed) {
  TForm* f = MakeForm();
  auto* s = new TSpeedButton(f);
  s->SetParent(f);
  s->SetName("Symbol");
  s->SetGroupIndex(3);
  s->SetDown(true);
  s->SetCaption("Symbol");
  auto glyph = std::make_unique<TBitmap>(32, 16);
  glyph->Canvas()->Brush()->SetColor(clRed);
  glyph->Canvas()->FillRect(TRect{0, 0, 32, 16});
  s->SetGlyph(glyph.get());
  ASSERT_EQ(s->NumGlyphs(), 2);
  const String text = ComponentToText(f);
  EXPECT_NE(text.find("Glyph.Data"), String::npos) << text;
  TForm copy(nullptr, 0);
  TextToComponent(text, &copy);
  auto* back = static_cast<TSpeedButton*>(copy.FindComponent("Symbol"));
  ASSERT_NE(back, nullptr);
  EXPECT_EQ(back->Glyph()->Width(), 32);
  EXPECT_EQ(back->NumGlyphs(), 2);
  EXPECT_TRUE(back->Down());
  EXPECT_EQ(back->GroupIndex(), 3);
  EXPECT_EQ(back->Caption(), "Symbol");
}

}  // namespace
