// Text drawn in the font it was given: the menu bar and popup menus in the screen's menu font,
// a panel's caption in the panel's font. Each is compared by the height of its ink with the same
// text drawn in that font on a bitmap.

#include "VclTestUtil.h"

#include <functional>

#include "platform/vcl/ExtCtrls.h"
#include "platform/vcl/Menus.h"
#include "platform/win/Keys.h"

namespace {

// The rows [first, last] of R holding a pixel other than Back; {-1, -1} when none.
std::pair<int, int> InkRows(const TRect& R, const std::function<uint32_t(int, int)>& Pixel, uint32_t Back) {
  int first = -1, last = -1;
  for (int y = R.top; y < R.bottom; ++y)
    for (int x = R.left; x < R.right; ++x)
      if (Pixel(x, y) != Back) {
        if (first < 0) first = y;
        last = y;
        break;
      }
  return {first, last};
}

// The ink height of Text drawn in Font.
int ReferenceInkHeight(TFont* Font, const String& Text) {
  TBitmap bitmap(200, 80);
  TCanvas* c = bitmap.Canvas();
  c->Brush()->SetColor(clWhite);
  c->FillRect(Rect(0, 0, 200, 80));
  c->Font()->Assign(Font);
  c->Font()->SetColor(clBlack);
  c->TextOut(10, 10, Text);
  auto [first, last] = InkRows(Rect(0, 0, 200, 80), [&](int x, int y) { return uint32_t(c->Pixels(x, y)); },
                               uint32_t(clWhite));
  return first < 0 ? 0 : last - first + 1;
}

int ScreenInkHeight(const TRect& R, uint32_t Back) {
  auto [first, last] = InkRows(R, [](int x, int y) { return ScreenPixel(x, y); }, Back);
  return first < 0 ? 0 : last - first + 1;
}

class AssignedFontsTest : public VclTest {
protected:
  void TearDown() override {
    Screen().MenuFont()->Assign(&FSavedMenuFont);
    VclTest::TearDown();
  }
  void SetUp() override {
    VclTest::SetUp();
    FSavedMenuFont.Assign(Screen().MenuFont());
  }
  TFont FSavedMenuFont;
};

constexpr uint32_t kMenuBack = 0xD4D0C8;  // COLOR_MENU as 0xRRGGBB

TEST_F(AssignedFontsTest, MenuBarAndPopupMenuDrawInTheMenuFont) {
  EXPECT_EQ(Screen().MenuFont()->Height(), -11);
  for (int height : {-11, -15}) {
    SCOPED_TRACE(height);
    Screen().MenuFont()->SetHeight(height);
    const int want = ReferenceInkHeight(Screen().MenuFont(), "File");
    ASSERT_GT(want, 5);

    TForm* f = MakeForm(50, 50, 300, 200);
    auto* menu = new TMainMenu(f);
    auto* file = new TMenuItem(f);
    file->SetCaption("File");
    menu->Items()->Add(file);
    f->SetMenu(menu);
    f->Show();
    Pump();
    std::vector<TRect> bar = f->MenuBarItemRects();
    ASSERT_EQ(bar.size(), 1u);
    EXPECT_EQ(ScreenInkHeight(bar[0], kMenuBack), want);

    auto* popup = new TPopupMenu(f);
    auto* item = new TMenuItem(f);
    item->SetCaption("File");
    popup->Items()->Add(item);
    int seen = -1;
    SetIdleHandler([&] {
      if (seen >= 0) return;
      UpdateScreen();
      // The first item's caption, left of the shortcut column.
      seen = ScreenInkHeight(Rect(300 + 20, 300 + 3, 300 + 60, 300 + 21), kMenuBack);
      InjectKeyPress(VK_ESCAPE);
    });
    popup->Popup(300, 300);
    SetIdleHandler(nullptr);
    EXPECT_EQ(seen, want);
    FForms.clear();
  }
}

TEST_F(AssignedFontsTest, PanelCaptionDrawsInThePanelFontClearOfTheBevel) {
  TForm* f = MakeForm(50, 50, 300, 200);
  auto* panel = new TPanel(f);
  panel->SetParent(f);
  panel->SetBounds(10, 10, 200, 40);
  panel->SetAlignment(taLeftJustify);
  panel->SetBevelOuter(bvLowered);
  panel->SetCaption("Hello");
  panel->Font()->SetHeight(-20);
  f->Show();
  Pump();
  const TRect r = Rect(At(panel, 0, 0).x, At(panel, 0, 0).y, At(panel, 200, 40).x, At(panel, 200, 40).y);
  const uint32_t back = ScreenPixel(r.left + 2, r.top + 2);
  EXPECT_EQ(ScreenInkHeight(Rect(r.left + 1, r.top + 1, r.right - 1, r.bottom - 1), back),
            ReferenceInkHeight(panel->Font(), "Hello"));
  // The caption starts a few pixels inside the one-pixel bevel.
  int firstInk = -1;
  for (int x = r.left + 1; x < r.right - 1 && firstInk < 0; ++x)
    for (int y = r.top + 1; y < r.bottom - 1; ++y)
      if (ScreenPixel(x, y) != back) {
        firstInk = x - r.left;
        break;
      }
  EXPECT_GE(firstInk, 4);
  EXPECT_LE(firstInk, 8);
}

}  // namespace
