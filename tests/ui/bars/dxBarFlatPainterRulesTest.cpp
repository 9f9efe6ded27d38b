// The flat look's rules read off the headless screen and its metrics: the floating caption with
// its text kept clear of the caption's buttons, the mark on the caption, a checked menu entry
// with an image, the combo button in a menu, the corners of a docked bar's border, a drop-down
// button whose menu is open, and the sizes the look gives the bars.

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "platform/gdi/GdiScope.h"
#include "platform/gdi/Objects.h"
#include "platform/gdi/Primitives.h"
#include "platform/gdi/SysColors.h"
#include "ui/bars/BarsTestUtil.h"
#include "ui/bars/dxBarPopupMenu.h"

using namespace bartest;

namespace {

// A red 16 x 16 image whose bottom-left pixel (the transparent colour) is white.
std::unique_ptr<TBitmap> RedGlyph() {
  auto glyph = std::make_unique<TBitmap>();
  glyph->SetSize(16, 16);
  HDC dc = glyph->Canvas()->Handle();
  RECT all{0, 0, 16, 16};
  TGdiObject<HBRUSH> red(CreateSolidBrush(RGB(255, 0, 0)));
  FillRect(dc, &all, red);
  SetPixel(dc, 0, 15, RGB(255, 255, 255));
  return glyph;
}

class FlatPainterRulesTest : public BarsTest {
protected:
  // The screen pixel of a bar window's client point as a colour value.
  static COLORREF At(TCustomdxBarControl* ABar, int X, int Y) {
    const TPoint p = ABar->ClientToScreen(TPoint{X, Y});
    const uint32_t v = ScreenPixel(p.x, p.y);
    return RGB((v >> 16) & 0xFF, (v >> 8) & 0xFF, v & 0xFF);
  }
  static COLORREF Sys(int AIndex) { return GetSysColor(AIndex); }
  // A floating toolbar "Tools" of two caption buttons, with a close button; the manager lets it
  // be customized so that its caption shows the mark.
  TdxBar* FloatingTools(TForm* AForm, const char* ACaption) {
    FMenu.Manager->SetCanCustomize(true);
    TdxBar* tools = FMenu.Manager->Bars()->Add();
    tools->SetCaption(ACaption);
    for (const char* caption : {"Build", "Check"})
      tools->ItemLinks()->AddItem(Button(FMenu.Manager, caption, caption, ivAlways))->SetUserPaintStyle(psCaption);
    tools->SetFloatLeft(AForm->Left() + 60);
    tools->SetFloatTop(AForm->Top() + 90);
    tools->SetDockingStyle(dsNone);
    tools->SetVisible(true);
    Pump();
    return tools;
  }
  static std::vector<COLORREF> Pixels(TCustomdxBarControl* ABar, const TRect& R) {
    UpdateScreen();
    std::vector<COLORREF> v;
    for (int y = R.top; y < R.bottom; ++y)
      for (int x = R.left; x < R.right; ++x) v.push_back(At(ABar, x, y));
    return v;
  }
};

}  // namespace

TEST_F(FlatPainterRulesTest, TheFloatingCaptionTextStopsBeforeTheCaptionsButtons) {
  TForm* form = MakeMenuForm();
  TdxBar* tools = FloatingTools(form, "");
  TdxBarControl* bar = tools->Control();
  ASSERT_TRUE(bar);
  ASSERT_TRUE(bar->CanClose());
  ASSERT_TRUE(bar->HasMark());
  const TRect caption = bar->GetCaptionClientRect(), mark = bar->GetMarkRect();
  // The mark and the close button with an empty caption, then with a caption far longer than
  // the bar: the text must not reach under either.
  const TRect buttons{mark.left, caption.top, caption.right, caption.bottom};
  const std::vector<COLORREF> empty = Pixels(bar, buttons);
  tools->SetCaption(std::string(40, 'W'));
  bar->Repaint();
  Pump();
  EXPECT_EQ(Pixels(bar, buttons), empty);
  // The caption is in the inactive-caption colour with its text in the caption-text colour.
  UpdateScreen();
  int text = 0, other = 0;
  for (int y = caption.top; y < caption.bottom; ++y)
    for (int x = caption.left; x < mark.left; ++x) {
      const COLORREF c = At(bar, x, y);
      if (c == Sys(COLOR_CAPTIONTEXT)) ++text;
      else if (c == Sys(COLOR_INACTIVECAPTIONTEXT)) ++other;
    }
  EXPECT_GT(text, 0);
  EXPECT_EQ(other, 0);
  EXPECT_EQ(At(bar, caption.left, caption.top), Sys(COLOR_INACTIVECAPTION));
  // The text starts 2 pixels further right beside the mark: the first 4 columns stay clear.
  for (int y = caption.top; y < caption.bottom; ++y)
    for (int x = caption.left; x < caption.left + 4; ++x)
      EXPECT_EQ(At(bar, x, y), Sys(COLOR_INACTIVECAPTION)) << x - caption.left << "," << y - caption.top;
}

TEST_F(FlatPainterRulesTest, TheMarkOnTheCaptionIsACaptionButtonWithTheDropArrow) {
  TForm* form = MakeMenuForm();
  TdxBar* tools = FloatingTools(form, "Tools");
  TdxBarControl* bar = tools->Control();
  ASSERT_TRUE(bar);
  const TRect mark = bar->GetMarkRect();
  ASSERT_GT(mark.right, mark.left);
  // Beside the close button the mark's right column keeps the caption colour; the face is the
  // rest.
  const TRect face{mark.left, mark.top, mark.right - 1, mark.bottom};
  // The drop arrow: a filled triangle 7 wide and 4 high, centred in the face, in the caption's
  // glyph colour (caption text normally, button text while hot).
  const int x = face.left + (face.right - face.left - 7) / 2, y = face.top + (face.bottom - face.top - 4) / 2;
  const struct {
    const char* State;
    bool Hot;
    COLORREF Glyph, Edge;
  } cases[] = {
      {"normal", false, Sys(COLOR_CAPTIONTEXT), Sys(COLOR_INACTIVECAPTION)},
      {"hot", true, Sys(COLOR_BTNTEXT), Sys(COLOR_HIGHLIGHT)},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.State);
    if (c.Hot) MoveTo(bar->ClientToScreen(TPoint{(mark.left + mark.right) / 2, mark.top + 1}));
    ASSERT_EQ(bar->MarkState(), c.Hot ? 1 : 0);
    UpdateScreen();
    for (int row = 0; row < 4; ++row) {
      int ink = 0;
      for (int px = face.left; px < face.right; ++px) ink += At(bar, px, y + row) == c.Glyph;
      EXPECT_EQ(ink, 7 - 2 * row) << "row " << row;
      EXPECT_EQ(At(bar, x + row, y + row), c.Glyph) << "row " << row;
    }
    EXPECT_EQ(At(bar, face.left, face.top), c.Edge);
    EXPECT_EQ(At(bar, mark.right - 1, (mark.top + mark.bottom) / 2), Sys(COLOR_INACTIVECAPTION));
  }
}

TEST_F(FlatPainterRulesTest, ACheckedMenuEntryWithAnImageShowsItsImage) {
  MakeMenuForm();
  const std::unique_ptr<TBitmap> glyph = RedGlyph();
  FMenu.SaveBackups->SetGlyph(glyph.get());
  Key('O', {VK_MENU});
  TdxBarSubMenuControl* menu = MenuOf(FMenu.Options);
  ASSERT_TRUE(menu);
  UpdateScreen();
  const struct {
    const char* Entry;
    TdxBarItemLink* Link;
    bool Image;
  } cases[] = {
      {"checked with an image", FMenu.Options->ItemLinks()->VisibleItems(0), true},
      {"checked without one", FMenu.Options->ItemLinks()->VisibleItems(1), false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Entry);
    const TRect r = c.Link->ItemRect();
    const int column = menu->GlyphColumnWidth();
    int red = 0, black = 0;
    for (int y = r.top + 2; y < r.bottom - 2; ++y)
      for (int x = r.left + 2; x < r.left + column - 2; ++x) {
        const COLORREF p = At(menu, x, y);
        red += p == RGB(255, 0, 0);
        black += p == RGB(0, 0, 0);
      }
    // The image, or the check mark; either inside the selection frame on the image area's edge.
    EXPECT_EQ(red > 0, c.Image);
    EXPECT_EQ(black > 0, !c.Image);
    EXPECT_EQ(At(menu, r.left + 1, (r.top + r.bottom) / 2), Sys(COLOR_HIGHLIGHT));
  }
  Key(VK_ESCAPE);
  Key(VK_ESCAPE);
}

TEST_F(FlatPainterRulesTest, AComboButtonInAMenuIsInTheNormalBrush) {
  TForm* form = MakeMenuForm();
  TdxBarManager* M = FMenu.Manager;
  auto* combo = new TdxBarCombo(form);
  combo->SetCaption("Fruit");
  combo->SetWidth(80);
  for (const char* s : {"Apple", "Banana"}) combo->Items()->Add(s);
  FMenu.Options->ItemLinks()->AddItem(combo);
  Key('O', {VK_MENU});
  TdxBarSubMenuControl* menu = MenuOf(FMenu.Options);
  ASSERT_TRUE(menu);
  auto* control = dynamic_cast<TdxBarComboControl*>(FMenu.Options->ItemLinks()->VisibleItems(2)->Control());
  ASSERT_TRUE(control);
  ASSERT_NE(menu->SelectedControl(), control);
  UpdateScreen();
  const TRect b = control->ButtonRect();
  ASSERT_GT(b.right - b.left, 4);
  // Not selected: a button-highlight frame round the inside in the flat face colour (the menu's
  // normal brush), not the window colour of the menu.
  EXPECT_EQ(At(menu, b.left, b.top), Sys(COLOR_BTNHIGHLIGHT));
  EXPECT_EQ(At(menu, b.left + 1, b.top + 1), ColorToRGB(M->FlatFaceColor()));
  EXPECT_NE(ColorToRGB(M->FlatFaceColor()), Sys(COLOR_WINDOW));
  Key(VK_ESCAPE);
  Key(VK_ESCAPE);
}

TEST_F(FlatPainterRulesTest, ADockedBarsBorderHasButtonFaceInnerCorners) {
  MakeMenuForm();
  TdxBar* tools = FMenu.Manager->Bars()->Add();
  tools->SetCaption("Tools");
  tools->ItemLinks()->AddItem(Button(FMenu.Manager, "Build", "Build", ivAlways))->SetUserPaintStyle(psCaption);
  tools->SetDockingStyle(dsTop);
  tools->SetVisible(true);
  Pump();
  TdxBarControl* bar = tools->Control();
  ASSERT_TRUE(bar);
  ASSERT_EQ(tools->BorderStyle(), bbsSingle);
  UpdateScreen();
  RECT c;
  GetClientRect(bar->Handle(), &c);
  const COLORREF face = Sys(COLOR_BTNFACE), flat = ColorToRGB(FMenu.Manager->FlatFaceColor());
  ASSERT_NE(face, flat);
  const struct {
    const char* Where;
    int X, Y;
    COLORREF Expected;
  } pixels[] = {
      {"top-left corner", 1, 1, face},
      {"top-right corner", int(c.right) - 2, 1, face},
      {"bottom-left corner", 1, int(c.bottom) - 2, face},
      {"bottom-right corner", int(c.right) - 2, int(c.bottom) - 2, face},
      {"the ring beside the top-right corner", int(c.right) - 3, 1, flat},
      {"the ring below the bottom-right corner's row", int(c.right) - 2, int(c.bottom) - 3, flat},
  };
  for (const auto& p : pixels) EXPECT_EQ(At(bar, p.X, p.Y), p.Expected) << p.Where;
}

TEST_F(FlatPainterRulesTest, ADropDownButtonWithItsMenuOpenSharesOneOutlineWithIt) {
  TForm* form = MakeMenuForm();
  TdxBarManager* M = FMenu.Manager;
  auto* popup = new TdxBarPopupMenu(form);
  popup->ItemLinks()->AddItem(Button(M, "First", "&First", ivAlways));
  TdxBarButton* tool = Button(M, "Tool", "&Tool", ivAlways);
  tool->SetButtonStyle(bsDropDown);
  tool->SetDropDownMenu(popup);
  TdxBar* tools = M->Bars()->Add();
  tools->SetCaption("Tools");
  tools->SetDockingStyle(dsTop);
  TdxBarItemLink* link = tools->ItemLinks()->AddItem(tool);
  tools->SetVisible(true);
  Pump();
  TdxBarControl* bar = tools->Control();
  ASSERT_TRUE(bar);
  const TRect r = link->ItemRect();
  const int part = r.right - M->ArrowWidth(), mid = (r.top + r.bottom) / 2;
  const TPoint arrow = bar->ClientToScreen(TPoint{r.right - 3, mid});
  InjectMouseMove(arrow.x, arrow.y);
  InjectMouseButton(0, true);
  InjectMouseButton(0, false);
  Pump();
  ASSERT_TRUE(popup->MenuWindow() && IsWindowVisible(popup->MenuWindow()->Handle()));
  bar->Repaint();
  UpdateScreen();
  const COLORREF border = ColorToRGB(M->FlatBorderColor()), face = ColorToRGB(M->FlatFaceColor());
  const struct {
    const char* Where;
    int X, Y;
    COLORREF Expected;
  } pixels[] = {
      {"left edge", r.left, mid, border},
      {"top edge over the arrow part", r.right - 2, r.top, border},
      {"right edge", r.right - 1, mid, border},
      {"no frame of its own round the arrow part", part - 1, r.top + 2, face},
      {"inside the button part", r.left + 1, r.top + 1, face},
      {"the bottom edge open to the menu", r.left + 2, r.bottom - 1, face},
  };
  for (const auto& p : pixels) EXPECT_EQ(At(bar, p.X, p.Y), p.Expected) << p.Where;
  Key(VK_ESCAPE);
}

TEST_F(FlatPainterRulesTest, Metrics) {
  MakeMenuForm();
  TdxBarManager* M = FMenu.Manager;
  const TdxBarItemControlPainter* P = TdxBarItemControlFlatPainter::Instance();
  ASSERT_EQ(M->PainterClass(), P);
  M->SetButtonArrowWidth(11);
  const int zero = TdxBarItemControlPainter::ItemTextHeight(M->BarFontHandle()) - 6;  // the height of "0"
  const struct {
    const char* Rule;
    int Actual, Expected;
  } rows[] = {
      {"arrow width: the base's less 1", M->ArrowWidth(), 10},
      {"grip size", M->GripSize(), 6},
      {"grip offset", P->GetGripOffset(M), 1},
      {"menu separator indent", P->GetMenuSeparatorIndent(M), 8},
      {"menu separator height", P->GetMenuSeparatorHeight(), 5},
      {"toolbar separator size", P->GetToolbarSeparatorSize(), 5},
      {"sub-menu raise", P->GetSubMenuRaise(), 2},
      {"button frame width", P->GetButtonFrameWidth(), 1},
      {"menu item height: text height + 1", P->GetMenuItemHeight(20), 21},
      {"menu button height: text height + 2", P->AdjustMenuGlyphSize(20), 22},
      {"menu sub-item height: item height + 2", P->GetSubItemMenuHeight(21), 23},
      {"menu button width: + 9", P->AdjustMenuButtonWidth(100), 109},
      {"edit border space", P->GetEditBorderSpace(), 7},
      {"edit height: the height of \"0\" + 7", P->GetEditControlHeight(M), zero + 7},
      {"edit caption width: text + 11", P->GetEditCaptionWidth(30, false), 41},
      {"drop-down list border", P->GetDropDownListBorderWidth(), 2},
      {"sub-item arrow on the main menu bar", P->GetSubItemArrowSize(true), 8},
      {"detach caption: half the text height, odd, + 1", P->GetDetachCaptionHeight(14), 8},
      {"check size of 20: (20 - 4) div 2, made even", P->GetMenuCheckSize(20), 8},
      {"check size of 12: (12 - 4) div 2", P->GetMenuCheckSize(12), 4},
  };
  for (const auto& r : rows) EXPECT_EQ(r.Actual, r.Expected) << r.Rule;
}

TEST_F(FlatPainterRulesTest, AToolbarButtonsCaptionTurnsToHighlightTextWhenPressedOrCheckedAndHot) {
  MakeMenuForm();
  TdxBar* tools = FMenu.Manager->Bars()->Add();
  tools->SetCaption("Tools");
  TdxBarButton* check = Button(FMenu.Manager, "Check", "Check", ivAlways, 0, true);
  TdxBarButton* plain = Button(FMenu.Manager, "Plain", "Plain", ivAlways);
  for (TdxBarButton* b : {check, plain}) tools->ItemLinks()->AddItem(b)->SetUserPaintStyle(psCaption);
  tools->SetDockingStyle(dsTop);
  tools->SetVisible(true);
  Pump();
  TdxBarControl* bar = tools->Control();
  ASSERT_TRUE(bar);
  const COLORREF highlightText = Sys(COLOR_HIGHLIGHTTEXT);
  auto highlighted = [&](TdxBarItemLink* ALink) {
    UpdateScreen();
    const TRect r = ALink->ItemRect();
    int n = 0;
    for (int y = r.top + 1; y < r.bottom - 1; ++y)
      for (int x = r.left + 1; x < r.right - 1; ++x) n += At(bar, x, y) == highlightText;
    return n > 0;
  };
  const TPoint away = bar->ClientToScreen(TPoint{0, 0});
  const struct {
    const char* State;
    int Index;
    bool Hot, Held, Highlighted;
  } cases[] = {
      {"checked", 0, false, false, false},
      {"checked and hot", 0, true, false, true},
      {"plain and hot", 1, true, false, false},
      {"plain and pressed", 1, true, true, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.State);
    TdxBarItemLink* link = tools->ItemLinks()->VisibleItems(c.Index);
    MoveTo(c.Hot ? Centre(link) : TPoint{away.x - 40, away.y + 200});
    if (c.Held) {
      InjectMouseButton(0, true);
      Pump();
    }
    EXPECT_EQ(highlighted(link), c.Highlighted);
    if (c.Held) {
      // Released away from the button: nothing runs.
      MoveTo(TPoint{away.x - 40, away.y + 200});
      InjectMouseButton(0, false);
      Pump();
    }
  }
}

TEST_F(FlatPainterRulesTest, AHotMenuImageIsLiftedOverItsShadowAndAnIdleOneLightened) {
  MakeMenuForm();
  const std::unique_ptr<TBitmap> glyph = RedGlyph();
  FMenu.About->SetGlyph(glyph.get());
  FMenu.OnlineManual->SetGlyph(glyph.get());
  Key('H', {VK_MENU});
  TdxBarSubMenuControl* menu = MenuOf(FMenu.Help);
  ASSERT_TRUE(menu);
  ASSERT_EQ(Selected(menu), "&About");
  UpdateScreen();
  const COLORREF red = RGB(255, 0, 0), light = RGB(255, 76, 76), shadow = Sys(COLOR_BTNSHADOW);
  const int column = menu->GlyphColumnWidth();
  const struct {
    const char* Entry;
    int Index;
    // Offsets from the image's place centred in the image area, and the colours there.
    int DX, DY;
    COLORREF Expected;
  } spots[] = {
      {"hot: the image in its own colours", 0, 0, 0, red},
      {"hot: its last column moved left over the shadow", 0, 15, 8, shadow},
      {"hot: the shadow one pixel right and down", 0, 16, 16, shadow},
      {"idle: lightened in place", 1, 0, 0, light},
      {"idle: its last pixel in place", 1, 15, 15, light},
  };
  for (const auto& s : spots) {
    const TRect r = FMenu.Help->ItemLinks()->VisibleItems(s.Index)->ItemRect();
    const TRect area{r.left + 1, r.top + 1, r.left + column - 1, r.bottom - 1};
    const int x = area.left + (area.right - area.left - 16) / 2, y = area.top + (area.bottom - area.top - 16) / 2;
    EXPECT_EQ(At(menu, x + s.DX, y + s.DY), s.Expected) << s.Entry;
  }
  Key(VK_ESCAPE);
  Key(VK_ESCAPE);
}

TEST_F(FlatPainterRulesTest, WhiteAndBlackButtonFaces) {
  MakeMenuForm();
  FMenu.Manager->SetCanCustomize(true);
  TdxBar* tools = FMenu.Manager->Bars()->Add();
  tools->SetCaption("Tools");
  tools->ItemLinks()->AddItem(Button(FMenu.Manager, "Build", "Build", ivAlways))->SetUserPaintStyle(psCaption);
  tools->SetDockingStyle(dsTop);
  tools->SetVisible(true);
  Pump();
  TdxBarControl* bar = tools->Control();
  ASSERT_TRUE(bar && bar->HasMark());
  // The scheme is the test's: the button face comes back however the test ends.
  struct TFaceScope {
    COLORREF Saved = GetSysColor(COLOR_BTNFACE);
    void Set(COLORREF AColour) {
      const INT index = COLOR_BTNFACE;
      SetSysColors(1, &index, &AColour);
    }
    ~TFaceScope() { Set(Saved); }
  } face;
  const struct {
    const char* Scheme;
    COLORREF Face;
    COLORREF Frame;          // the selection frame
    bool CaptionHighlighted;  // a selected menu caption in the highlight text
    COLORREF MarkArrow;       // the hot mark's customize arrow
  } cases[] = {
      {"standard", face.Saved, Sys(COLOR_HIGHLIGHT), false, Sys(COLOR_BTNTEXT)},
      {"white face", RGB(255, 255, 255), Sys(COLOR_HIGHLIGHT), true, RGB(255, 255, 255)},
      {"black face (high contrast)", RGB(0, 0, 0), Sys(COLOR_HIGHLIGHTTEXT), false, Sys(COLOR_BTNTEXT)},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Scheme);
    face.Set(c.Face);
    // The hot mark of the docked bar: the customize arrow's top row starts 3 pixels in, 7 above
    // the bottom.
    const TRect mark = bar->GetMarkRect();
    MoveTo(bar->ClientToScreen(TPoint{(mark.left + mark.right) / 2, (mark.top + mark.bottom) / 2}));
    ASSERT_EQ(bar->MarkState(), 1);
    bar->Repaint();
    UpdateScreen();
    EXPECT_EQ(At(bar, mark.left + 5, mark.bottom - 7), c.MarkArrow);
    EXPECT_EQ(At(bar, mark.left, mark.top), c.Frame);
    const TPoint origin = bar->ClientToScreen(TPoint{0, 0});
    MoveTo(TPoint{origin.x - 40, origin.y + 200});
    // Help open with "About" selected.
    Key('H', {VK_MENU});
    TdxBarSubMenuControl* menu = MenuOf(FMenu.Help);
    ASSERT_TRUE(menu);
    UpdateScreen();
    const TRect r = FMenu.Help->ItemLinks()->VisibleItems(0)->ItemRect();
    EXPECT_EQ(At(menu, r.left, r.top), c.Frame);
    int highlightText = 0;
    for (int y = r.top + 1; y < r.bottom - 1; ++y)
      for (int x = r.left + menu->GlyphColumnWidth() + 1; x < r.right - 1; ++x)
        highlightText += At(menu, x, y) == Sys(COLOR_HIGHLIGHTTEXT);
    EXPECT_EQ(highlightText > 0, c.CaptionHighlighted);
    Key(VK_ESCAPE);
    Key(VK_ESCAPE);
  }
}

TEST_F(FlatPainterRulesTest, ADetachCaptionHasWindowColouredLinesBesideAndBelowIt) {
  MakeMenuForm();
  FMenu.Options->SetDetachable(true);
  Key('O', {VK_MENU});
  TdxBarSubMenuControl* menu = MenuOf(FMenu.Options);
  ASSERT_TRUE(menu && menu->IsDetachable());
  UpdateScreen();
  const TRect d = menu->GetDetachBarRect();
  ASSERT_GT(d.bottom, d.top);
  const COLORREF window = Sys(COLOR_WINDOW), flat = ColorToRGB(FMenu.Manager->FlatFaceColor());
  const int mid = (d.top + d.bottom) / 2;
  const struct {
    const char* Where;
    int X, Y;
    COLORREF Expected;
  } pixels[] = {
      {"left of the caption", d.left - 1, mid, window},
      {"right of the caption", d.right, mid, window},
      {"below the caption, under the image column", d.left + 1, d.bottom, window},
      {"below the caption, further right", d.right - 2, d.bottom, window},
      {"the idle caption", d.left, d.top, flat},
  };
  for (const auto& p : pixels) EXPECT_EQ(At(menu, p.X, p.Y), p.Expected) << p.Where;
  Key(VK_ESCAPE);
  Key(VK_ESCAPE);
}

TEST_F(FlatPainterRulesTest, ARarelyUsedEntryKeepsTheImageColumnAndLiesOnTheRareColour) {
  MakeMenuForm();
  // Help used mostly for About and Online Manual: expanded, Brelvox Forum is rarely used; it
  // begins a group.
  TdxBarItemLinks* help = FMenu.Help->ItemLinks();
  help->Items(2)->SetBeginGroup(true);
  help->Items(0)->SetUseCount(40);
  help->Items(1)->SetUseCount(40);
  help->Items(2)->SetUseCount(20);
  help->Items(1)->MoveInRecentOrder(0);
  help->Items(0)->MoveInRecentOrder(0);
  Key('H', {VK_MENU});
  Key(VK_DOWN, {VK_CONTROL});
  TdxBarSubMenuControl* menu = MenuOf(FMenu.Help);
  ASSERT_TRUE(menu);
  ASSERT_TRUE(menu->IsRarelyUsed(help->Items(2)));
  UpdateScreen();
  const COLORREF face = Sys(COLOR_BTNFACE), flat = ColorToRGB(FMenu.Manager->FlatFaceColor());
  const COLORREF rare = RGB(std::min(255, GetRValue(face) + 20), std::min(255, GetGValue(face) + 20),
                            std::min(255, GetBValue(face) + 20));
  const TRect r = help->Items(2)->ItemRect();
  const int mid = (r.top + r.bottom) / 2, column = menu->GlyphColumnWidth();
  const struct {
    const char* Where;
    int X, Y;
    COLORREF Expected;
  } pixels[] = {
      {"image column", r.left + 2, mid, flat},
      {"image column's ring", r.left, r.top, flat},
      {"strip", r.left + column, mid, flat},
      {"rest", r.right - 3, mid, rare},
      {"rest's ring", r.right - 1, r.top, rare},
      {"separator above, image column", r.left + 2, r.top - 1, flat},
      {"separator above, right of the line's row", r.right - 3, r.top - 1, rare},
  };
  for (const auto& p : pixels) EXPECT_EQ(At(menu, p.X, p.Y), p.Expected) << p.Where;
  Key(VK_ESCAPE);
  Key(VK_ESCAPE);
}

TEST_F(FlatPainterRulesTest, TheMainMenuAndAStatusBarKeepTheButtonFace) {
  MakeMenuForm();
  TdxBarManager* M = FMenu.Manager;
  auto bar = [&](const char* ACaption, TdxBarDockingStyle AStyle, bool AStatus) {
    TdxBar* b = M->Bars()->Add();
    b->SetCaption(ACaption);
    b->ItemLinks()->AddItem(Button(M, ACaption, ACaption, ivAlways))->SetUserPaintStyle(psCaption);
    if (AStatus) {
      b->SetBorderStyle(bbsNone);
      b->SetWholeRow(true);
    }
    b->SetDockingStyle(AStyle);
    b->SetVisible(true);
    return b;
  };
  TdxBar* status = bar("Status", dsBottom, true);
  TdxBar* tools = bar("Tools", dsTop, false);
  Pump();
  ASSERT_TRUE(status->IsStatusBar());
  MoveTo(FMenu.MainMenu->Control()->ClientToScreen(TPoint{-40, 120}));
  UpdateScreen();
  const COLORREF face = Sys(COLOR_BTNFACE), flat = ColorToRGB(M->FlatFaceColor());
  const struct {
    const char* Bar;
    TdxBar* B;
    COLORREF Expected;
  } cases[] = {{"main menu", FMenu.MainMenu, face}, {"status bar", status, face}, {"toolbar", tools, flat}};
  for (const auto& c : cases) {
    TdxBarControl* control = c.B->Control();
    ASSERT_TRUE(control) << c.Bar;
    // An idle item lies on the bar's background.
    const TRect item = c.B->ItemLinks()->VisibleItems(0)->ItemRect();
    EXPECT_EQ(At(control, item.left + 1, item.top + 1), c.Expected) << c.Bar;
  }
}

TEST_F(FlatPainterRulesTest, AMenuThatOpensAboveItsItemJoinsItAtTheItemsTop) {
  // The form at the bottom of the work area with its menu bar docked at the bottom: Help has no
  // room below and opens above its item.
  const TRect work = GetWorkAreaAtPoint(TPoint{100, 100});
  TForm* form = MakeForm(20, work.bottom - 200, 420, 190);
  MakeMainMenu(form);
  FMenu.MainMenu->SetDockingStyle(dsBottom);
  form->Show();
  Pump();
  TdxBarItemLink* help = FMenu.MainMenu->ItemLinks()->VisibleItems(2);
  ClickAt(Centre(help));
  TdxBarSubMenuControl* menu = MenuOf(FMenu.Help);
  ASSERT_TRUE(menu);
  TdxBarControl* bar = MainMenuWindow();
  const TRect r = help->ItemRect();
  RECT w;
  GetWindowRect(menu->Handle(), &w);
  ASSERT_EQ(int(w.bottom), bar->ClientToScreen(TPoint{r.left, r.top}).y);
  bar->Repaint();
  menu->Repaint();
  UpdateScreen();
  const COLORREF border = ColorToRGB(FMenu.Manager->FlatBorderColor()), face = ColorToRGB(FMenu.Manager->FlatFaceColor());
  const TPoint itemLeft = bar->ClientToScreen(TPoint{r.left, r.top});
  const int inMenu = itemLeft.x + 2 - int(w.left), bottomRow = int(w.bottom - w.top) - 1;
  EXPECT_EQ(At(bar, r.left + 2, r.top), face) << "the item's top edge is open";
  EXPECT_EQ(At(bar, r.left + 2, r.bottom - 1), border) << "the item's bottom edge is closed";
  EXPECT_EQ(At(menu, inMenu, bottomRow), face) << "the menu's bottom edge is open over the item";
  EXPECT_EQ(At(menu, int(w.right - w.left) - 2, bottomRow), border) << "and closed beyond it";
  Key(VK_ESCAPE);
  Key(VK_ESCAPE);
}
