// The plain look that every painter starts from: its metrics per painter, and the menu group
// separator as the menus lay it out and paint it.

#include <gtest/gtest.h>

#include "platform/gdi/Primitives.h"
#include "platform/gdi/Surface.h"
#include "platform/gdi/SysColors.h"
#include "platform/win/SystemInfo.h"
#include "ui/bars/BarsTestUtil.h"

using namespace bartest;

namespace {

// The screen's pixels are red, green, blue from the high byte down.
uint32_t Rgb(TColor C) {
  const COLORREF c = ColorToRGB(C);
  return uint32_t(GetRValue(c)) << 16 | uint32_t(GetGValue(c)) << 8 | GetBValue(c);
}

}  // namespace

TEST_F(BarsTest, MenuSeparatorHeightPerPainter) {
  const struct {
    const TdxBarItemControlPainter* Painter;
    int Height;
  } cases[] = {
      {TdxBarItemControlPainter::Instance(), 10},
      {TdxBarItemControlStandardPainter::Instance(), 10},
      {TdxBarItemControlEnhancedPainter::Instance(), 10},
      {TdxBarItemControlFlatPainter::Instance(), 5},
  };
  for (const auto& c : cases) EXPECT_EQ(c.Painter->GetMenuSeparatorHeight(), c.Height) << c.Painter->ClassName();
}

// Help's "Online Manual" begins a group: in the plain look the separator above it is 10 pixels
// high, its etched line 4 pixels below the previous entry, the strips round it in the menu's
// background.
TEST_F(BarsTest, ThePlainLookLaysOutAndPaintsTheMenuGroupSeparator) {
  MakeMenuForm();
  FMenu.Manager->SetStyle(bmsEnhanced);
  Pump();
  Key('H', {VK_MENU});
  TdxBarSubMenuControl* menu = MenuOf(FMenu.Help);
  ASSERT_TRUE(menu);
  ASSERT_STREQ(menu->Painter()->ClassName(), "TdxBarItemControlEnhancedPainter");
  TdxBarItemLinks* links = FMenu.Help->ItemLinks();
  const TRect about = links->VisibleItems(0)->ItemRect(), manual = links->VisibleItems(1)->ItemRect();
  ASSERT_EQ(links->VisibleItems(1)->Item(), FMenu.OnlineManual);
  EXPECT_EQ(manual.top - about.bottom, 10);
  UpdateScreen();
  auto pixel = [&](int X, int Y) {
    const TPoint p = menu->ClientToScreen(TPoint{X, Y});
    return ScreenPixel(p.x, p.y) & 0xFFFFFFu;
  };
  const int x = (about.left + about.right) / 2, top = about.bottom;
  const struct {
    int Row;
    TColor Colour;
  } rows[] = {
      {0, clBtnFace}, {3, clBtnFace}, {4, clBtnShadow}, {5, clBtnHighlight}, {6, clBtnFace}, {9, clBtnFace},
  };
  for (const auto& r : rows) EXPECT_EQ(pixel(x, top + r.Row), Rgb(r.Colour)) << "row " << r.Row;
  Key(VK_ESCAPE);
  Key(VK_ESCAPE);
}

// Values of the plain look that its descendants inherit or change.
TEST_F(BarsTest, PlainLookMetrics) {
  TForm* form = MakeForm();
  auto* m = new TdxBarManager(form);
  m->SetStyle(bmsEnhanced);
  m->SetLargeButtonArrowWidth(14);
  const TdxBarItemControlPainter* base = TdxBarItemControlPainter::Instance();
  const TdxBarItemControlPainter* flat = TdxBarItemControlFlatPainter::Instance();
  NONCLIENTMETRICS metrics;
  ASSERT_TRUE(SystemParametersInfo(SPI_GETNONCLIENTMETRICS, sizeof metrics, &metrics, 0));
  const int small = metrics.iSmCaptionHeight;
  ASSERT_EQ(small, GetSystemMetrics(SM_CYSMCAPTION) - 1);
  const struct {
    const char* Name;
    int Actual, Expected;
  } cases[] = {
      // The large arrow is LargeButtonArrowWidth as it is (the flat look's is one less).
      {"large arrow", base->GetLargeArrowWidth(m), 14},
      {"flat large arrow", flat->GetLargeArrowWidth(m), 13},
      {"small caption", base->GetSmallCaptionHeight(m), small},
      {"caption", base->GetCaptionHeight(m), small + 1},
      {"close button width", base->GetCloseButtonSize(m).cx, small},
      {"close button height", base->GetCloseButtonSize(m).cy, small},
  };
  for (const auto& c : cases) EXPECT_EQ(c.Actual, c.Expected) << c.Name;
  EXPECT_EQ(base->GetBarOwnerBrush(m), m->FlatFaceBrush());
}

// A floating bar takes the caption with the line below it (and the look's inset under it) off its
// client area; the caption itself is as high as the small caption, the close button a square of
// that height at its right end.
TEST_F(BarsTest, AFloatingBarsCaptionAndCloseButtonInThePlainLook) {
  TForm* form = MakeMenuForm();
  FMenu.Manager->SetStyle(bmsEnhanced);
  TdxBar* bar = FMenu.Manager->Bars()->Add();
  bar->SetCaption("Tools");
  bar->ItemLinks()->AddItem(Button(FMenu.Manager, "Build", "Build", ivAlways))->SetUserPaintStyle(psCaption);
  bar->SetFloatLeft(form->Left() + 60);
  bar->SetFloatTop(form->Top() + 90);
  bar->SetDockingStyle(dsNone);
  bar->SetVisible(true);
  Pump();
  TdxBarControl* control = bar->Control();
  ASSERT_TRUE(control);
  const TdxBarItemControlPainter* painter = control->Painter();
  ASSERT_STREQ(painter->ClassName(), "TdxBarItemControlEnhancedPainter");
  const int small = painter->GetSmallCaptionHeight(FMenu.Manager);
  const TRect caption = control->GetCaptionClientRect(), close = control->GetCloseButtonRect();
  EXPECT_EQ(caption.bottom - caption.top, small);
  EXPECT_EQ(control->FrameInsets().top - caption.top, small + 1 + painter->GetFloatingTopInset());
  EXPECT_EQ(close, (TRect{caption.right - small, caption.top, caption.right, caption.top + small}));
}

// In the plain look a disabled menu entry is embossed: a highlight copy one pixel right and
// down under the shadow-coloured text; selected, it is drawn once in gray text.
TEST_F(BarsTest, ThePlainLookEmbossesADisabledMenuEntryUnlessSelected) {
  MakeMenuForm();
  FMenu.Manager->SetStyle(bmsEnhanced);
  FMenu.Forum->SetEnabled(false);
  Pump();
  Key('H', {VK_MENU});
  TdxBarSubMenuControl* menu = MenuOf(FMenu.Help);
  ASSERT_TRUE(menu);
  TdxBarItemLink* forum = FMenu.Help->ItemLinks()->VisibleItems(2);
  ASSERT_EQ(forum->Item(), FMenu.Forum);
  const TRect r = forum->ItemRect();
  auto inkIn = [&](uint32_t AColour) {
    UpdateScreen();
    int n = 0;
    for (int y = r.top; y < r.bottom; ++y)
      for (int x = r.left; x < r.right; ++x) {
        const TPoint p = menu->ClientToScreen(TPoint{x, y});
        n += (ScreenPixel(p.x, p.y) & 0xFFFFFFu) == AColour;
      }
    return n;
  };
  const uint32_t white = Rgb(clBtnHighlight), shadow = Rgb(clBtnShadow);
  ASSERT_NE(menu->SelectedControl(), forum->Control());
  EXPECT_GT(inkIn(white), 10) << "unselected: the highlight copy";
  EXPECT_GT(inkIn(shadow), 10) << "unselected: the text";
  MoveTo(menu->ClientToScreen(TPoint{(r.left + r.right) / 2, (r.top + r.bottom) / 2}));
  ASSERT_EQ(menu->SelectedControl(), forum->Control());
  EXPECT_EQ(inkIn(white), 0) << "selected: no relief";
  EXPECT_GT(inkIn(Rgb(clGrayText)), 10) << "selected: gray text";
  Key(VK_ESCAPE);
  Key(VK_ESCAPE);
}

// An edit's value: window text on the window colour, disabled gray text on the colour of the
// bar's brush, which the flat look lightens on its toolbars.
TEST_F(BarsTest, EditColorsFollowTheBarBrush) {
  MakeMenuForm();
  TdxBarManager* M = FMenu.Manager;
  TdxBar* tools = M->Bars()->Add();
  tools->SetCaption("Tools");
  tools->SetDockingStyle(dsTop);
  tools->ItemLinks()->AddItem(Button(M, "Build", "Build", ivAlways));
  tools->SetVisible(true);
  Pump();
  TdxBarControl* bar = tools->Control();
  ASSERT_TRUE(bar);
  auto colourOf = [](HBRUSH ABrush) {
    LOGBRUSH b;
    EXPECT_TRUE(GetObject(ABrush, sizeof b, &b));
    return b.lbColor;
  };
  const struct {
    TdxBarManagerStyle Style;
    bool Enabled;
    TColor Text;
    COLORREF Back;
  } cases[] = {
      {bmsEnhanced, true, clWindowText, ColorToRGB(clWindow)},
      {bmsEnhanced, false, clGrayText, ColorToRGB(clBtnFace)},
      {bmsFlat, true, clWindowText, ColorToRGB(clWindow)},
      {bmsFlat, false, clGrayText, colourOf(M->FlatFaceBrush())},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << "style " << int(c.Style) << " enabled " << c.Enabled);
    M->SetStyle(c.Style);
    TColor text = clNone, back = clNone;
    bar->Painter()->GetEditColors(bar, c.Enabled, false, text, back);
    EXPECT_EQ(text, c.Text);
    EXPECT_EQ(ColorToRGB(back), c.Back);
  }
  ASSERT_NE(colourOf(M->FlatFaceBrush()), ColorToRGB(clBtnFace));
}

// A turned caption underlines its accelerator with a vertical line beside it; "&&" is one
// ampersand and underlines nothing.
TEST_F(BarsTest, ATurnedCaptionUnderlinesItsAccelerator) {
  TForm* form = MakeForm();
  auto* m = new TdxBarManager(form);
  const int w = 24, h = 90;
  auto render = [&](const char* ACaption, bool AShowAccel) {
    TBitmap b(w, h);
    HDC dc = b.Canvas()->Handle();
    RECT all{0, 0, w, h};
    FillRect(dc, &all, GetSysColorBrush(COLOR_BTNFACE));
    HGDIOBJ old = SelectObject(dc, m->BarFontHandle());
    TdxBarItemControlPainter::TItemState s;
    s.Caption = ACaption;
    s.Rotated = true;
    s.ShowAccel = AShowAccel;
    TdxBarItemControlPainter::DrawToolbarText(dc, s, TRect{0, 0, w, h}, clBtnText);
    SelectObject(dc, old);
    std::vector<uint32_t> pixels;
    Surface* surface = GetBitmapSurface(b.Handle());
    for (int y = 0; y < h; ++y)
      for (int x = 0; x < w; ++x) pixels.push_back(surface->GetPixel32(x, y) & 0xFFFFFFu);
    return pixels;
  };
  // "&Check" with and without the underline: they differ in one column only, along the "C".
  const std::vector<uint32_t> shown = render("&Check", true), hidden = render("&Check", false);
  int column = -1, from = h, to = -1;
  bool oneColumn = true;
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x)
      if (shown[size_t(y * w + x)] != hidden[size_t(y * w + x)]) {
        if (column < 0) column = x;
        oneColumn = oneColumn && column == x;
        from = std::min(from, y);
        to = std::max(to, y);
      }
  ASSERT_GE(column, 0) << "no underline";
  EXPECT_TRUE(oneColumn);
  EXPECT_GE(to - from + 1, 4) << "as long as the accelerator is wide";
  EXPECT_EQ(shown[size_t(from * w + column)], Rgb(clBtnText));
  EXPECT_EQ(render("A&&B", true), render("A&&B", false));
}

// The plain look's check mark: the check shape centred in the area, at scale 1 below a
// 16-point bar font and 2 from it, in the colour given or the shadow when disabled.
TEST_F(BarsTest, ThePlainCheckMarkTakesItsScaleFromTheFont) {
  const TdxBarItemControlPainter* base = TdxBarItemControlPainter::Instance();
  const struct {
    int Points;
    bool Enabled;
    int S;
    TColor Colour;
  } cases[] = {{8, true, 1, clBtnText}, {8, false, 1, clBtnShadow}, {15, true, 1, clHighlightText}, {16, true, 2, clBtnText}};
  const TRect area{3, 2, 33, 30};
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.Points << " points, enabled " << c.Enabled);
    auto render = [&](const std::function<void(HDC)>& ADraw) {
      TBitmap b(40, 40);
      b.Canvas()->Font()->SetSize(c.Points);
      HDC dc = b.Canvas()->Handle();
      RECT all{0, 0, 40, 40};
      FillRect(dc, &all, GetSysColorBrush(COLOR_BTNFACE));
      SelectObject(dc, b.Canvas()->Font()->Handle());
      ADraw(dc);
      std::vector<uint32_t> pixels;
      Surface* surface = GetBitmapSurface(b.Handle());
      for (int y = 0; y < 40; ++y)
        for (int x = 0; x < 40; ++x) pixels.push_back(surface->GetPixel32(x, y) & 0xFFFFFFu);
      return pixels;
    };
    const TPoint at = CheckMarkOrigin(area, c.S);
    EXPECT_EQ(render([&](HDC DC) { base->DrawCheckMark(DC, area, c.Enabled, c.Enabled ? c.Colour : clBtnText); }),
              render([&](HDC DC) { DrawCheckShape(DC, at.x, at.y, c.S, 2 * c.S, ColorToRGB(c.Colour)); }));
  }
}

// Buttons with an image on a toolbar in the plain look: the image alone centred on the button,
// beside the caption in the button's first ButtonWidth pixels, and embossed (shadow over a
// highlight copy) when disabled.
TEST_F(BarsTest, ThePlainLookDrawsToolbarImages) {
  MakeMenuForm();
  TdxBarManager* M = FMenu.Manager;
  M->SetStyle(bmsEnhanced);
  const std::vector<TdxBarItemLink*> links = AddImageToolbar(M);
  TdxBarControl* bar = dynamic_cast<TdxBarControl*>(links[0]->BarControl());
  ASSERT_TRUE(bar);
  ASSERT_STREQ(bar->Painter()->ClassName(), "TdxBarItemControlEnhancedPainter");
  UpdateScreen();
  // The box of the pixels of a colour inside a client rectangle (empty when there are none).
  auto box = [&](const TRect& R, uint32_t AColour) {
    return PixelBox(bar, R, [&](uint32_t APixel) { return APixel == AColour; });
  };
  const uint32_t red = 0xFF0000u;
  const int bw = M->ButtonWidth();
  // The image alone: 16 x 16 centred on the button.
  const TRect image = links[0]->ItemRect();
  const int left = image.left + (image.right - image.left - 16) / 2, top = image.top + (image.bottom - image.top - 16) / 2;
  EXPECT_EQ(box(image, red), (TRect{left, top, left + 16, top + 16}));
  EXPECT_EQ(box(image, Rgb(clBtnText)).right, image.left) << "no caption";
  // With its caption: the image in the first ButtonWidth pixels, the caption after them.
  const TRect both = links[1]->ItemRect();
  const TRect red2 = box(both, red);
  EXPECT_EQ(red2.left, both.left + (bw - 16) / 2);
  EXPECT_EQ(red2.right - red2.left, 16);
  EXPECT_GE(box(both, Rgb(clBtnText)).left, both.left + bw);
  // Disabled: no colour of its own; the silhouette in the shadow colour over the highlight.
  const TRect off = links[2]->ItemRect();
  EXPECT_EQ(box(off, red).right, off.left);
  const TRect shadow = box(off, Rgb(clBtnShadow)), light = box(off, Rgb(clBtnHighlight));
  EXPECT_EQ(shadow.right - shadow.left, 16);
  EXPECT_EQ(light.right, shadow.right + 1);
  EXPECT_EQ(light.bottom, shadow.bottom + 1);
  // With MakeDisabledImagesFaded the image fades toward 70 % shadow and 30 % white (166 for
  // the shadow's 128): three quarters of that, one quarter the pixel's lightened luminance
  // (120 for pure red), 154 in each channel.
  M->SetMakeDisabledImagesFaded(true);
  bar->Repaint();
  UpdateScreen();
  const TRect faded = box(off, 0x9A9A9Au);
  EXPECT_EQ(faded, (TRect{shadow.left, shadow.top, shadow.left + 16, shadow.top + 16}));
  EXPECT_EQ(box(off, Rgb(clBtnHighlight)).right, off.left) << "no silhouette";
}

// An edit's caption in the plain look: on the selection in a menu, with the 4-pixel gap before
// the editor in the menu's own background; disabled on a toolbar, embossed.
TEST_F(BarsTest, ThePlainLookDrawsAnEditsCaption) {
  TForm* form = MakeMenuForm();
  TdxBarManager* M = FMenu.Manager;
  M->SetStyle(bmsEnhanced);
  auto makeEdit = [&](bool AEnabled) {
    auto* edit = new TdxBarEdit(form);
    edit->SetCaption("Fi&nd");
    edit->SetShowCaption(true);
    edit->SetWidth(80);
    edit->SetEnabled(AEnabled);
    return edit;
  };
  FMenu.Options->ItemLinks()->AddItem(makeEdit(true))->SetBeginGroup(true);
  TdxBar* tools = M->Bars()->Add();
  tools->SetCaption("Tools");
  tools->SetDockingStyle(dsTop);
  TdxBarItemLink* disabled = tools->ItemLinks()->AddItem(makeEdit(false));
  tools->SetVisible(true);
  Pump();
  auto pixelOf = [](TCustomdxBarControl* ABar, int X, int Y) {
    const TPoint p = ABar->ClientToScreen(TPoint{X, Y});
    return ScreenPixel(p.x, p.y) & 0xFFFFFFu;
  };
  // The caption part: the text width + 2, then the gap.
  HDC dc = GetDC(nullptr);
  HGDIOBJ old = SelectObject(dc, M->BarFontHandle());
  SIZE find{0, 0};
  GetTextExtentPoint32(dc, "Find", &find);
  SelectObject(dc, old);
  ReleaseDC(nullptr, dc);
  const int text = int(find.cx) + 2;

  TdxBarControl* bar = tools->Control();
  ASSERT_TRUE(bar);
  UpdateScreen();
  const TRect t = disabled->ItemRect();
  int light = 0, shadow = 0;
  for (int y = t.top; y < t.bottom; ++y)
    for (int x = t.left; x < t.left + text; ++x) {
      light += pixelOf(bar, x, y) == Rgb(clBtnHighlight);
      shadow += pixelOf(bar, x, y) == Rgb(clBtnShadow);
    }
  EXPECT_GT(light, 10) << "the highlight copy of a disabled caption";
  EXPECT_GT(shadow, 10);

  Key('O', {VK_MENU});
  Key(VK_UP);
  TdxBarSubMenuControl* menu = MenuOf(FMenu.Options);
  ASSERT_TRUE(menu);
  TdxBarItemLink* link = FMenu.Options->ItemLinks()->VisibleItems(2);
  ASSERT_EQ(menu->SelectedControl(), link->Control());
  UpdateScreen();
  const TRect r = link->ItemRect();
  const int y = r.top + 1;
  EXPECT_EQ(pixelOf(menu, r.left, y), Rgb(clHighlight));
  EXPECT_EQ(pixelOf(menu, r.left + text - 1, y), Rgb(clHighlight));
  for (int x = r.left + text; x < r.left + text + 4; ++x) EXPECT_EQ(pixelOf(menu, x, y), Rgb(clBtnFace)) << x - r.left;
  Key(VK_ESCAPE);
  Key(VK_ESCAPE);
}
