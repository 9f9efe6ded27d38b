// The push button and its glyph: image counts and the image of each state, the shared image
// lists, the layout of glyph and caption, face colours, the painter choice, pressing, hot
// tracking, both drop-down kinds and their menus, and reference images of every look.

#include <functional>

#include "ButtonTestUtil.h"
#include "platform/gdi/SysColors.h"
#include "platform/vcl/Menus.h"
#include "platform/win/Keys.h"
#include "platform/win/ScreenReference.h"
#include "ui/editorset/cxButtons.h"
#include "ui/foundation/cxGraphics.h"
#include "ui/foundation/cxLookAndFeels.h"

using namespace estest;

namespace {

using ButtonTest = EditorSetTest;

uint32_t RgbValue(TColor C) {
  const COLORREF c = ColorToRGB(C);
  return (uint32_t(GetRValue(c)) << 16) | (uint32_t(GetGValue(c)) << 8) | GetBValue(c);
}

// A glyph bitmap of AWidth x AHeight filled with the colour except its top-left pixel, which is
// white: the image lists take the corner's colour as the transparent one.
std::unique_ptr<TBitmap> FilledBitmap(int AWidth, int AHeight, TColor AColor) {
  auto b = std::make_unique<TBitmap>(AWidth, AHeight);
  b->SetPixelFormat(pf32bit);
  b->Canvas()->Brush()->SetColor(AColor);
  b->Canvas()->FillRect(Rect(0, 0, AWidth, AHeight));
  if (AWidth > 0 && AHeight > 0) b->Canvas()->SetPixels(0, 0, clWhite);
  return b;
}

// The pixel (x, y) of an image of a glyph list.
uint32_t ListPixel(TcxGlyphList* AList, int AIndex, int X, int Y) {
  TBitmap b;
  AList->GetBitmap(AIndex, &b);
  return GetBitmapSurface(b.Handle())->GetPixel32(X, Y) & 0xFFFFFFu;
}

TEST(ButtonGlyph, ImageCountsFollowTheBitmapShape) {
  TcxButtonGlyph glyph;
  const struct {
    int W, H, Expected;
  } cases[] = {
      {64, 16, 4},  // four images
      {32, 16, 2},
      {80, 16, 1},  // five would be more than four
      {50, 16, 1},  // uneven: unchanged
      {0, 16, 1},   // no width: unchanged, never 0
  };
  for (const auto& c : cases) {
    auto b = FilledBitmap(c.W, c.H, clRed);
    glyph.SetGlyph(b.get());
    EXPECT_EQ(glyph.NumGlyphs(), c.Expected) << c.W << "x" << c.H;
  }
  glyph.SetGlyph(FilledBitmap(32, 16, clRed).get());
  glyph.SetGlyph(FilledBitmap(50, 16, clRed).get());
  EXPECT_EQ(glyph.NumGlyphs(), 2);
  glyph.SetNumGlyphs(0);
  EXPECT_EQ(glyph.NumGlyphs(), 2);
  glyph.SetNumGlyphs(9);
  EXPECT_EQ(glyph.NumGlyphs(), 4);

  // A glyph narrower than its number of images, or without height, is empty: no image, size 0.
  glyph.SetGlyph(FilledBitmap(3, 16, clRed).get());
  glyph.SetNumGlyphs(4);
  EXPECT_EQ(glyph.ImageSize().cx, 0);
  EXPECT_EQ(glyph.GetStateImageIndex(cxbsNormal), -1);
  glyph.SetGlyph(FilledBitmap(0, 16, clRed).get());
  EXPECT_EQ(glyph.GetStateImageIndex(cxbsDisabled), -1);
  glyph.SetGlyph(nullptr);
  EXPECT_EQ(glyph.GetStateImageIndex(cxbsNormal), -1);
}

TEST(ButtonGlyph, EachStateShowsItsImage) {
  ResetSysColors();
  TcxButtonGlyph glyph;
  // Two images: up is red; the second, disabled one has white, grey, olive and blue pixels.
  auto b = FilledBitmap(32, 16, clRed);
  TCanvas* c = b->Canvas();
  c->Brush()->SetColor(clBlue);
  c->FillRect(Rect(16, 0, 32, 16));
  c->SetPixels(16, 0, clBlack);
  c->SetPixels(17, 1, clWhite);
  c->SetPixels(18, 1, TColor(0x808080));
  c->SetPixels(19, 1, clOlive);
  glyph.SetGlyph(b.get());
  ASSERT_EQ(glyph.NumGlyphs(), 2);
  const int up = glyph.GetStateImageIndex(cxbsNormal);
  EXPECT_EQ(glyph.GetStateImageIndex(cxbsHot), up);
  EXPECT_EQ(glyph.GetStateImageIndex(cxbsDefault), up);
  EXPECT_EQ(glyph.GetStateImageIndex(cxbsPressed), up);  // down needs three images
  const int disabled = glyph.GetStateImageIndex(cxbsDisabled);
  EXPECT_NE(disabled, up);
  TcxGlyphList* list = glyph.GlyphList();
  ASSERT_NE(list, nullptr);
  EXPECT_EQ(list->Width(), 16);
  EXPECT_EQ(ListPixel(list, up, 5, 5), 0xFF0000u);
  EXPECT_EQ(ListPixel(list, disabled, 1, 1), RgbValue(clBtnHighlight));
  EXPECT_EQ(ListPixel(list, disabled, 2, 1), RgbValue(clBtnShadow));
  EXPECT_EQ(ListPixel(list, disabled, 3, 1), RgbValue(clBtnFace));
  EXPECT_EQ(ListPixel(list, disabled, 5, 5), 0x0000FFu);

  // Three images: pressed shows the down image.
  auto three = FilledBitmap(48, 16, clRed);
  three->Canvas()->Brush()->SetColor(clLime);
  three->Canvas()->FillRect(Rect(32, 0, 48, 16));
  three->Canvas()->SetPixels(32, 0, clWhite);
  glyph.SetGlyph(three.get());
  EXPECT_EQ(ListPixel(glyph.GlyphList(), glyph.GetStateImageIndex(cxbsPressed), 5, 5), 0x00FF00u);

  // One image: the disabled image embosses its black pixels.
  auto one = FilledBitmap(8, 8, clWhite);
  one->Canvas()->SetPixels(2, 2, clBlack);
  glyph.SetGlyph(one.get());
  const int embossed = glyph.GetStateImageIndex(cxbsDisabled);
  EXPECT_EQ(ListPixel(glyph.GlyphList(), embossed, 2, 2), RgbValue(clBtnShadow));
  EXPECT_EQ(ListPixel(glyph.GlyphList(), embossed, 3, 3), RgbValue(clBtnHighlight));
}

TEST(ButtonGlyph, ListsAreSharedBySizeAndSlotsReused) {
  auto a = std::make_unique<TcxButtonGlyph>();
  auto b = std::make_unique<TcxButtonGlyph>();
  auto c = std::make_unique<TcxButtonGlyph>();
  a->SetGlyph(FilledBitmap(8, 8, clRed).get());
  b->SetGlyph(FilledBitmap(8, 8, clBlue).get());
  c->SetGlyph(FilledBitmap(10, 10, clBlue).get());
  const int ia = a->GetStateImageIndex(cxbsNormal), ib = b->GetStateImageIndex(cxbsNormal);
  c->GetStateImageIndex(cxbsNormal);
  EXPECT_EQ(a->GlyphList(), b->GlyphList());
  EXPECT_NE(a->GlyphList(), c->GlyphList());
  EXPECT_EQ(GlyphCache()->ListCount(), 2);
  EXPECT_EQ(a->GlyphList()->UseCount(), 2);
  EXPECT_NE(ia, ib);
  // A freed slot is taken again before the list grows.
  TcxGlyphList* shared = a->GlyphList();
  const int count = shared->Count();
  a->ReleaseImages();
  a->SetGlyph(FilledBitmap(8, 8, clLime).get());
  EXPECT_EQ(a->GetStateImageIndex(cxbsNormal), ia);
  EXPECT_EQ(shared->Count(), count);
  EXPECT_EQ(ListPixel(shared, ia, 1, 1), 0x00FF00u);
  // A list goes when its last image does; the cache goes with the last glyph.
  c.reset();
  EXPECT_EQ(GlyphCache()->ListCount(), 1);
  a.reset();
  b.reset();
  EXPECT_EQ(GlyphCache(), nullptr);
}

TEST_F(ButtonTest, LayoutOfGlyphAndCaption) {
  // Margins that make the caption measure exactly 40 x 13 with any font.
  class TFixedTextGlyph : public TcxButtonGlyph {
  public:
    TSize Measured;
    void GetTextMargins(TButtonLayout, TRect& M) override {
      M = Rect(0, 0, 40 - Measured.cx, 13 - Measured.cy);
    }
  };
  TBitmap sheet(200, 100);
  TcxCanvas canvas(sheet.Canvas());
  const String caption = "Go";
  TFixedTextGlyph glyph;
  const SIZE ext = canvas.TextExtent(caption);
  glyph.Measured = TSize{ext.cx, ext.cy};
  ASSERT_LE(ext.cx, 40);
  ASSERT_LE(ext.cy, 13);
  glyph.SetGlyph(FilledBitmap(16, 16, clRed).get());
  const TRect client = Rect(0, 0, 100, 30);
  TcxButtonGlyphLayout l = glyph.CalcLayout(canvas, client, TPoint{0, 0}, caption, blGlyphLeft, -1, 4, 0, false);
  EXPECT_EQ(l.GlyphPos, (TPoint{20, 7}));
  EXPECT_EQ(l.TextBounds.left, 40);
  EXPECT_EQ(l.TextBounds.top, 8);
  // Equal gaps with both -1: (100 - 56) / 3 = 14 each.
  l = glyph.CalcLayout(canvas, client, TPoint{0, 0}, caption, blGlyphLeft, -1, -1, 0, false);
  EXPECT_EQ(l.GlyphPos.x, 14);
  EXPECT_EQ(l.TextBounds.left, 14 + 16 + 14);
  // Right to left: the glyph goes right; the offset and the client's corner move everything.
  l = glyph.CalcLayout(canvas, client, TPoint{0, 0}, caption, blGlyphLeft, -1, 4, DT_RIGHT, false);
  EXPECT_EQ(l.GlyphPos.x, 100 - 20 - 16);
  l = glyph.CalcLayout(canvas, Rect(3, 4, 103, 34), TPoint{1, 1}, caption, blGlyphTop, 2, 4, 0, false);
  EXPECT_EQ(l.GlyphPos, (TPoint{3 + 1 + 42, 4 + 1 + 2}));
  EXPECT_EQ(l.TextBounds.top, 4 + 1 + 2 + 16 + 4);

  // Without a glyph: the caption is measured 1 in from the left and 2 from the right, centred,
  // and wraps when asked.
  TcxButtonGlyph plain;
  const TcxButtonGlyphLayout centred =
      plain.CalcLayout(canvas, client, TPoint{0, 0}, caption, blGlyphLeft, -1, 4, 0, false);
  const int width = ext.cx + 3;
  EXPECT_EQ(centred.TextBounds.left, (100 - width) / 2);
  EXPECT_EQ(centred.TextBounds.right - centred.TextBounds.left, width);
  EXPECT_TRUE(plain.CanWordWrap(true));
  EXPECT_FALSE(glyph.CanWordWrap(true));
  const String longCaption = "several words that need more than one line";
  const TcxButtonGlyphLayout wrapped =
      plain.CalcLayout(canvas, Rect(0, 0, 80, 60), TPoint{0, 0}, longCaption, blGlyphLeft, -1, 4, 0, true);
  EXPECT_GT(wrapped.TextBounds.bottom - wrapped.TextBounds.top, 2 * canvas.TextHeight("Qq") - 1);
}

TEST_F(ButtonTest, ColorsFallBackAndIgnoreTheSetAtRunTime) {
  TForm* f = MakeForm();
  auto* button = new TcxButton(f);
  TcxButtonColors* colors = button->Colors();
  colors->SetColor(cxbsDefault, clRed);
  const TColor onlyDefault[] = {clRed, clRed, clDefault, clDefault, clDefault};
  for (int s = 0; s < 5; ++s) EXPECT_EQ(colors->GetColor(TcxButtonState(s)), onlyDefault[s]) << s;
  colors->SetColor(cxbsDefault, clNone);
  EXPECT_TRUE(colors->AssignedColors().Empty());
  colors->SetColor(cxbsNormal, clBlue);
  for (int s = 0; s < 5; ++s) EXPECT_EQ(colors->GetColor(TcxButtonState(s)), clBlue) << s;
  colors->SetAssignedColors(TcxButtonAssignedColors{cxbsHot});
  EXPECT_EQ(colors->AssignedColors(), TcxButtonAssignedColors{cxbsNormal});
  TcxButtonColors copy(nullptr);
  copy.Assign(colors);
  EXPECT_EQ(copy.GetColor(cxbsPressed), clBlue);
}

TEST_F(ButtonTest, PainterChoice) {
  TcxLookAndFeel lf;
  const struct {
    TcxLookAndFeelKind Kind;
    bool Native, Styles;
    TcxLookAndFeelPainterClass Expected;
  } cases[] = {
      {lfStandard, false, false, TcxStandardLookAndFeelPainter::Instance()},
      {lfFlat, false, false, TcxFlatLookAndFeelPainter::Instance()},
      {lfUltraFlat, false, false, TcxUltraFlatLookAndFeelPainter::Instance()},
      {lfOffice11, false, false, TcxStandardLookAndFeelPainter::Instance()},
      {lfOffice11, false, true, TcxWinXPLookAndFeelPainter::Instance()},
      {lfStandard, true, true, TcxWinXPLookAndFeelPainter::Instance()},
  };
  for (const auto& c : cases) {
    SetVisualStyles(c.Styles);
    lf.SetKind(c.Kind);
    lf.SetNativeStyle(c.Native);
    EXPECT_EQ(GetButtonPainter(&lf), c.Expected) << int(c.Kind) << c.Native << c.Styles;
  }
}

// A button on a shown form.
class ButtonFormTest : public ButtonTest {
protected:
  TcxButton* MakeButton(TForm* AForm, int X, int Y, const String& ACaption, TcxLookAndFeelKind AKind = lfStandard) {
    auto* b = new TcxButton(AForm);
    b->SetParent(AForm);
    b->SetBounds(X, Y, 90, 30);
    b->SetCaption(ACaption);
    b->LookAndFeel()->SetKind(AKind);
    return b;
  }
  // A 10 x 10 glyph: a red square on white.
  static std::unique_ptr<TBitmap> RedSquareGlyph() {
    auto square = FilledBitmap(10, 10, clWhite);
    square->Canvas()->Brush()->SetColor(clRed);
    square->Canvas()->FillRect(Rect(2, 2, 8, 8));
    return square;
  }
  // The top-left pixel of the glyph's red square (-1, -1 when none is seen).
  static TPoint GlyphCorner(TControl* AButton) {
    auto shot = Capture(AButton);
    Surface* s = GetBitmapSurface(shot->Handle());
    for (int y = 0; y < shot->Height(); ++y)
      for (int x = 0; x < shot->Width(); ++x)
        if ((s->GetPixel32(x, y) & 0xFFFFFFu) == 0xFF0000u) return TPoint{x, y};
    return TPoint{-1, -1};
  }
};

TEST_F(ButtonFormTest, PressingShiftsTheContentInTheStandardLookOnly) {
  TForm* f = MakeForm();
  const struct {
    TcxLookAndFeelKind Kind;
    int Shift;
  } cases[] = {{lfStandard, 1}, {lfUltraFlat, 0}, {lfFlat, 1}};
  int y = 10;
  for (const auto& c : cases) {
    TcxButton* b = MakeButton(f, 10, y, "", c.Kind);
    y += 40;
    b->SetGlyph(RedSquareGlyph().get());
    f->Show();
    Pump();
    const TPoint normal = GlyphCorner(b);
    ASSERT_NE(normal.x, -1);
    const TPoint p = b->ClientToScreen(TPoint{45, 15});
    InjectMouseMove(p.x, p.y);
    InjectMouseButton(0, true);
    Pump();
    EXPECT_EQ(b->CurrentState(), cxbsPressed);
    const TPoint pressed = GlyphCorner(b);
    EXPECT_EQ(pressed.x - normal.x, c.Shift) << int(c.Kind);
    EXPECT_EQ(pressed.y - normal.y, c.Shift) << int(c.Kind);
    InjectMouseButton(0, false);
    Pump();
  }
}

// A right-to-left aligned control swaps the glyph's side: blGlyphLeft puts it right of the
// caption. Right-to-left reading alone keeps the sides.
TEST_F(ButtonFormTest, RightToLeftAlignmentPutsALeftGlyphOnTheRight) {
  TForm* f = MakeForm();
  auto square = RedSquareGlyph();
  const struct {
    TBiDiMode Mode;
    TButtonLayout Layout;
    bool GlyphRight;
  } cases[] = {{bdLeftToRight, blGlyphLeft, false},
               {bdRightToLeft, blGlyphLeft, true},
               {bdRightToLeft, blGlyphRight, false},
               {bdRightToLeftReadingOnly, blGlyphLeft, false},
               {bdRightToLeftNoAlign, blGlyphLeft, false}};
  int y = 10;
  for (const auto& c : cases) {
    TcxButton* b = MakeButton(f, 10, y, "Caption");
    y += 40;
    b->SetGlyph(square.get());
    b->SetLayout(c.Layout);
    b->SetBiDiMode(c.Mode);
    f->Show();
    Pump();
    const TPoint corner = GlyphCorner(b);
    ASSERT_NE(corner.x, -1);
    EXPECT_EQ(corner.x > b->Width() / 2, c.GlyphRight) << int(c.Mode) << " " << int(c.Layout);
  }
}

TEST_F(ButtonFormTest, OwnerDrawnStyleSurvivesFocusMovesAndDefaultIsDrawn) {
  TForm* f = MakeForm();
  TcxButton* ok = MakeButton(f, 10, 10, "OK");
  ok->SetDefault(true);
  TcxButton* other = MakeButton(f, 10, 60, "Other");
  int clicks = 0;
  struct TCount {
    int* N;
    void Hit(TObject*) { ++*N; }
  } count{&clicks};
  ok->OnClick = TNotifyEvent(&count, &TCount::Hit);
  f->Show();
  other->SetFocus();
  Pump();
  ok->SetFocus();
  Pump();
  EXPECT_EQ(GetWindowLongPtr(ok->Handle(), GWL_STYLE) & 0x0F, BS_OWNERDRAW);
  EXPECT_EQ(ok->CurrentState(), cxbsDefault);
  InjectKeyPress(VK_RETURN);
  Pump();
  EXPECT_EQ(clicks, 1);
  // Colours per state reach the face.
  ok->Colors()->SetColor(cxbsDefault, clYellow);
  ok->Repaint();
  EXPECT_EQ(PixelOf(ok, 10, 20), 0xFFFF00u);
}

TEST_F(ButtonFormTest, HotTrackingOnlyInTheUltraFlatAndThemedLooksAndNeverUnderCapture) {
  TForm* f = MakeForm();
  TcxButton* standard = MakeButton(f, 10, 10, "S", lfStandard);
  TcxButton* flat = MakeButton(f, 10, 50, "U", lfUltraFlat);
  TcxButton* far = MakeButton(f, 200, 200, "F", lfUltraFlat);
  f->Show();
  Pump();
  auto hover = [&](TControl* c) {
    const TPoint p = c->ClientToScreen(TPoint{20, 10});
    InjectMouseMove(p.x, p.y);
    Pump();
  };
  hover(standard);
  EXPECT_FALSE(standard->IsHot());
  hover(flat);
  EXPECT_TRUE(flat->IsHot());
  EXPECT_EQ(flat->CurrentState(), cxbsHot);
  hover(standard);
  Wait(30);
  EXPECT_FALSE(flat->IsHot());
  // Another window holds the mouse.
  SetCapture(far->Handle());
  hover(flat);
  EXPECT_FALSE(flat->IsHot());
  ReleaseCapture();
  // Disabled buttons are never hot.
  hover(flat);
  EXPECT_TRUE(flat->IsHot());
  flat->SetEnabled(false);
  EXPECT_FALSE(flat->IsHot());
}

// A popup menu with two items counting their clicks.
struct TMenuFixture {
  explicit TMenuFixture(TComponent* AOwner) : Menu(new TPopupMenu(AOwner)) {
    for (const char* caption : {"One", "Two"}) {
      auto* item = new TMenuItem(AOwner);
      item->SetCaption(caption);
      item->OnClick = TNotifyEvent(this, &TMenuFixture::Hit);
      Menu->Items()->Add(item);
    }
  }
  void Hit(TObject* Sender) {
    ++Clicks;
    if (OnItem) OnItem(Sender);
  }
  TPopupMenu* Menu;
  int Clicks = 0;
  std::function<void(TObject*)> OnItem;
};

TEST_F(ButtonFormTest, DropDownKindOpensTheMenuInsteadOfClicking) {
  TForm* f = MakeForm();
  TcxButton* b = MakeButton(f, 10, 10, "Menu");
  b->SetKind(cxbkDropDown);
  TMenuFixture menu(f);
  b->SetDropDownMenu(menu.Menu);
  int clicks = 0;
  struct TCount {
    int* N;
    void Hit(TObject*) { ++*N; }
  } count{&clicks};
  b->OnClick = TNotifyEvent(&count, &TCount::Hit);
  f->Show();
  Pump();
  bool sawVisible = false;
  cxtest::TIdleScript script({[&] { sawVisible = b->MenuVisible() && b->CurrentState() == cxbsPressed; },
                              [&] { InjectKeyPress(VK_DOWN); }, [&] { InjectKeyPress(VK_RETURN); }});
  const TPoint p = b->ClientToScreen(TPoint{20, 10});
  InjectClick(p.x, p.y);
  Pump();
  Pump();
  EXPECT_TRUE(sawVisible);
  EXPECT_EQ(menu.Clicks, 1);
  EXPECT_EQ(clicks, 0);
  EXPECT_FALSE(b->MenuVisible());

  // A handler that cancels, and one that shows another menu this time only.
  TMenuFixture other(f);
  bool cancel = true;
  struct THandler {
    bool* Cancel;
    TPopupMenu* Other;
    void Popup(TObject*, TPopupMenu*& M, bool& Handled) {
      if (*Cancel) Handled = true;
      else M = Other;
    }
  } handler{&cancel, other.Menu};
  b->OnDropDownMenuPopup = TcxButtonDropDownMenuPopupEvent(&handler, &THandler::Popup);
  b->DropDown();
  Pump();
  EXPECT_FALSE(b->MenuVisible());
  cancel = false;
  cxtest::TIdleScript script2({[&] { InjectKeyPress(VK_DOWN); }, [&] { InjectKeyPress(VK_RETURN); }});
  b->DropDown();
  Pump();
  Pump();
  EXPECT_EQ(other.Clicks, 1);
  EXPECT_EQ(menu.Clicks, 1);
  EXPECT_EQ(b->DropDownMenu(), menu.Menu);
}

TEST_F(ButtonFormTest, ArrowPartOpensTheMenuAndTheMainPartClicks) {
  TForm* f = MakeForm();
  TcxButton* b = MakeButton(f, 10, 10, "Split");
  b->SetKind(cxbkDropDownButton);
  TMenuFixture menu(f);
  b->SetDropDownMenu(menu.Menu);
  int clicks = 0;
  struct TCount {
    int* N;
    void Hit(TObject*) { ++*N; }
  } count{&clicks};
  b->OnClick = TNotifyEvent(&count, &TCount::Hit);
  f->Show();
  Pump();
  // The main part.
  TPoint p = b->ClientToScreen(TPoint{20, 10});
  InjectClick(p.x, p.y);
  Pump();
  EXPECT_EQ(clicks, 1);
  EXPECT_FALSE(b->MenuVisible());
  // The arrow part: the main part does not show pressed.
  bool mainPressed = true;
  cxtest::TIdleScript script({[&] { mainPressed = b->CurrentState() == cxbsPressed && !b->MenuVisible(); },
                              [&] { InjectKeyPress(VK_ESCAPE); }});
  p = b->ClientToScreen(TPoint{85, 10});
  InjectClick(p.x, p.y);
  Pump();
  Pump();
  EXPECT_FALSE(mainPressed);
  EXPECT_EQ(clicks, 1);
  // From the keyboard.
  b->SetFocus();
  Pump();
  bool opened = false;
  cxtest::TIdleScript keys({[&] { opened = b->MenuVisible(); }, [&] { InjectKeyPress(VK_ESCAPE); }});
  InjectKey(VK_MENU, true);
  InjectKeyPress(VK_DOWN);
  InjectKey(VK_MENU, false);
  Pump();
  Pump();
  EXPECT_TRUE(opened);
  EXPECT_EQ(clicks, 1);
}

TEST_F(ButtonFormTest, AMenuWithoutRoomBelowOpensAboveAndFreedMenusAreForgotten) {
  TForm* f = MakeForm(100, 100, 400, 300);
  TcxButton* b = MakeButton(f, 10, 10, "Low");
  b->SetKind(cxbkDropDown);
  f->Show();
  Pump();
  // Move the button to the bottom of the work area.
  const TRect area = GetWorkAreaAtPoint(TPoint{0, 0});
  f->SetTop(area.bottom - 60 - (b->ClientToScreen(TPoint{0, 0}).y - f->Top()));
  Pump();
  // The menu belongs to another form, so only the button's own watch can forget it.
  TMenuFixture menu(MakeForm());
  b->SetDropDownMenu(menu.Menu);
  const int h = CalcPopupMenuHeight(menu.Menu);
  POINT shownAt{};
  cxtest::TIdleScript script({[&] { shownAt = menu.Menu->PopupPoint(); },
                              [&] { InjectKeyPress(VK_ESCAPE); }});
  b->DropDown();
  Pump();
  Pump();
  EXPECT_EQ(shownAt.y, b->ClientToScreen(TPoint{0, 0}).y - h - 2);

  // The drop-down menu is watched: freeing it leaves no dangling menu.
  delete menu.Menu;
  EXPECT_EQ(b->DropDownMenu(), nullptr);
  b->DropDown();
  Pump();
  EXPECT_FALSE(b->MenuVisible());
}

TEST_F(ButtonFormTest, AnItemHandlerMayFreeTheButtonOrTheMenu) {
  TForm* f = MakeForm();
  TcxButton* b = MakeButton(f, 10, 10, "Gone");
  b->SetKind(cxbkDropDown);
  TMenuFixture menu(f);
  b->SetDropDownMenu(menu.Menu);
  f->Show();
  Pump();
  menu.OnItem = [&](TObject*) { delete menu.Menu; };
  {
    cxtest::TIdleScript script({[&] { InjectKeyPress(VK_DOWN); }, [&] { InjectKeyPress(VK_RETURN); }});
    b->DropDown();
    Pump();
    Pump();
  }
  EXPECT_EQ(menu.Clicks, 1);
  EXPECT_EQ(b->DropDownMenu(), nullptr);
  EXPECT_FALSE(b->MenuVisible());

  TMenuFixture second(f);
  b->SetDropDownMenu(second.Menu);
  second.OnItem = [&](TObject*) { delete b; };
  cxtest::TIdleScript script({[&] { InjectKeyPress(VK_DOWN); }, [&] { InjectKeyPress(VK_RETURN); }});
  b->DropDown();
  Pump();
  Pump();
  EXPECT_EQ(second.Clicks, 1);
  EXPECT_EQ(second.Menu->Alignment(), paLeft);
}

// A press on a button of an inactive form asks the button's OnMouseActivate: its answer decides
// whether the form becomes active and whether the press still clicks the button or opens its
// drop-down menu (an eaten press leaves the button unpressed and the menu closed).
TEST_F(ButtonFormTest, APressIntoAnInactiveFormFollowsOnMouseActivate) {
  TForm* other = MakeForm(560, 100, 200, 150);
  TForm* f = MakeForm();
  TcxButton* b = MakeButton(f, 10, 10, "Build");
  TcxButton* d = MakeButton(f, 10, 60, "Menu");
  d->SetKind(cxbkDropDown);
  TMenuFixture menu(f);
  d->SetDropDownMenu(menu.Menu);
  struct TAsk {
    TMouseActivate Answer = maDefault;
    int Asked = 0, Clicks = 0;
    TPoint Where;
    void Ask(TObject*, TMouseButton, TShiftState, int X, int Y, int, TMouseActivate& R) {
      ++Asked;
      Where = TPoint{X, Y};
      R = Answer;
    }
    void Click(TObject*) { ++Clicks; }
  } ask;
  for (TcxButton* btn : {b, d}) {
    btn->OnMouseActivate = TMouseActivateEvent(&ask, &TAsk::Ask);
    btn->OnClick = TNotifyEvent(&ask, &TAsk::Click);
  }
  f->Show();
  other->Show();
  Pump();
  const struct {
    TMouseActivate Answer;
    bool Activated, Reached;
  } cases[] = {
      {maDefault, true, true},         {maActivate, true, true},       {maActivateAndEat, true, false},
      {maNoActivate, false, true},     {maNoActivateAndEat, false, false},
  };
  for (const auto& c : cases) {
    for (TcxButton* btn : {b, d}) {
      SCOPED_TRACE(std::to_string(int(c.Answer)) + (btn == d ? " drop-down" : " standard"));
      SetActiveWindow(other->Handle());
      Pump();
      ask = TAsk{};
      ask.Answer = c.Answer;
      menu.Clicks = 0;
      bool menuShown = false;
      // An open menu is closed with a pick, so that the loop of the menu ends.
      cxtest::TIdleScript script({[&] {
                                    menuShown = d->MenuVisible();
                                    if (menuShown) InjectKeyPress(VK_DOWN);
                                  },
                                  [&] {
                                    if (menuShown) InjectKeyPress(VK_RETURN);
                                  }});
      const TPoint p = btn->ClientToScreen(TPoint{20, 12});
      InjectClick(p.x, p.y);
      Pump();
      Pump();
      EXPECT_EQ(ask.Asked, 1);
      EXPECT_EQ(ask.Where, (TPoint{20, 12}));
      // A press that reaches the button gives it the focus, which activates the form.
      EXPECT_EQ(GetActiveWindow(), c.Activated || c.Reached ? f->Handle() : other->Handle());
      if (btn == b) {
        EXPECT_EQ(ask.Clicks, c.Reached ? 1 : 0);
      } else {
        EXPECT_EQ(ask.Clicks, 0);
        EXPECT_EQ(menuShown, c.Reached);
        EXPECT_EQ(menu.Clicks, c.Reached ? 1 : 0);
      }
      EXPECT_FALSE(btn->MenuVisible());
      EXPECT_NE(btn->CurrentState(), cxbsPressed);
    }
  }
}

TEST_F(ButtonFormTest, ReferenceImagesOfEveryLookStateAndKind) {
  TForm* f = MakeForm(0, 0, 430, 330);
  f->SetBorderStyle(bsNone);
  auto glyph = FilledBitmap(32, 16, clOlive);
  glyph->Canvas()->Brush()->SetColor(clGreen);
  glyph->Canvas()->FillRect(Rect(3, 3, 13, 13));
  glyph->Canvas()->Brush()->SetColor(TColor(0x808080));
  glyph->Canvas()->FillRect(Rect(19, 3, 29, 13));
  glyph->SetTransparentMode(tmFixed);
  glyph->SetTransparentColor(clOlive);
  const struct {
    TcxLookAndFeelKind Kind;
    bool Native;
  } looks[] = {{lfStandard, false}, {lfFlat, false}, {lfUltraFlat, false}, {lfStandard, true}};
  std::vector<TcxButton*> hot;
  SetVisualStyles(true);
  int y = 4;
  for (const auto& look : looks) {
    int x = 4;
    for (int column = 0; column < 5; ++column) {
      TcxButton* b = MakeButton(f, x, y, column == 3 ? "&Menu" : "Go", look.Kind);
      b->SetBounds(x, y, 80, 26);
      b->LookAndFeel()->SetNativeStyle(look.Native);
      if (column != 4) b->SetGlyph(glyph.get());
      if (column == 1) b->SetDefault(true);
      if (column == 2) b->SetEnabled(false);
      if (column == 3) b->SetKind(cxbkDropDownButton);
      if (column == 4) b->SetKind(cxbkDropDown);
      x += 84;
    }
    y += 32;
  }
  f->Show();
  Pump();
  ExpectBitmapMatchesReference(Capture(f)->Handle(), "tests/ui/editorset", "ui_editorset", "cxButtons");
}

// The states a person brings about, in every look: hot under the mouse (only the ultra-flat and
// themed looks track it), pressed by the mouse, and both drop-down kinds with their menu open
// (the arrow part and the main part show the same state).
TEST_F(ButtonFormTest, ReferenceImagesOfHotAndPressedButtonsAndOpenMenus) {
  TForm* f = MakeForm(0, 0, 360, 140);
  f->SetBorderStyle(bsNone);
  auto glyph = FilledBitmap(16, 16, clOlive);
  glyph->Canvas()->SetPixels(0, 0, clOlive);
  glyph->Canvas()->Brush()->SetColor(clGreen);
  glyph->Canvas()->FillRect(Rect(3, 3, 13, 13));
  glyph->SetTransparentMode(tmFixed);
  glyph->SetTransparentColor(clOlive);
  TMenuFixture menu(f);
  const struct {
    TcxLookAndFeelKind Kind;
    bool Native;
  } looks[] = {{lfStandard, false}, {lfFlat, false}, {lfUltraFlat, false}, {lfStandard, true}};
  SetVisualStyles(true);
  std::vector<std::vector<TcxButton*>> rows;
  int y = 4;
  for (const auto& look : looks) {
    rows.emplace_back();
    int x = 4;
    for (int column = 0; column < 4; ++column) {
      TcxButton* b = MakeButton(f, x, y, column < 2 ? "Go" : "&Menu", look.Kind);
      b->SetBounds(x, y, 84, 26);
      b->LookAndFeel()->SetNativeStyle(look.Native);
      b->SetGlyph(glyph.get());
      b->SetTabStop(false);
      if (column == 2) b->SetKind(cxbkDropDownButton);
      if (column == 3) b->SetKind(cxbkDropDown);
      if (column >= 2) b->SetDropDownMenu(menu.Menu);
      rows.back().push_back(b);
      x += 88;
    }
    y += 32;
  }
  f->Show();
  Pump();
  // Each button is captured in its state and copied onto one sheet at its place.
  TBitmap sheet(f->Width(), f->Height());
  sheet.Canvas()->Brush()->SetColor(clBtnFace);
  sheet.Canvas()->FillRect(Rect(0, 0, sheet.Width(), sheet.Height()));
  const auto keep = [&](TcxButton* b) {
    auto shot = Capture(b);
    sheet.Canvas()->Draw(b->Left(), b->Top(), shot.get());
  };
  const TPoint away = f->ClientToScreen(TPoint{f->Width() - 2, f->Height() - 2});
  for (const auto& row : rows) {
    // Hot.
    TPoint p = row[0]->ClientToScreen(TPoint{40, 13});
    InjectMouseMove(p.x, p.y);
    Pump();
    keep(row[0]);
    // Pressed, then dragged off and released there: no click.
    p = row[1]->ClientToScreen(TPoint{40, 13});
    InjectMouseMove(p.x, p.y);
    InjectMouseButton(0, true);
    Pump();
    EXPECT_EQ(row[1]->CurrentState(), cxbsPressed);
    keep(row[1]);
    InjectMouseMove(away.x, away.y);
    InjectMouseButton(0, false);
    Pump();
    Wait(30);
    // The drop-down kinds while their menu is open.
    for (TcxButton* b : {row[2], row[3]}) {
      cxtest::TIdleScript script({[&] { keep(b); }, [&] { InjectKeyPress(VK_ESCAPE); }});
      b->DropDown();
      Pump();
      Pump();
      EXPECT_TRUE(script.Done());
      EXPECT_FALSE(b->MenuVisible());
    }
  }
  EXPECT_EQ(menu.Clicks, 0);
  ExpectBitmapMatchesReference(sheet.Handle(), "tests/ui/editorset", "ui_editorset", "cxButtonsHotPressed");
}

}  // namespace
