// Translucent forms and forms with a see-through colour.

#include "VclTestUtil.h"

namespace {

using FormLayeredTest = VclTest;

TEST_F(FormLayeredTest, AlphaBlendAndTransparentColorReachTheWindow) {
  // An opaque form below shows where the others let it through.
  TForm* under = MakeForm(0, 0, 500, 500);
  under->SetColor(clLime);
  under->Show();
  Pump();
  const uint32_t below = 0x00FF00u;
  TForm* f = MakeForm(100, 100, 200, 150);
  f->SetColor(clRed);
  f->Show();
  Pump();
  const TPoint inside = f->ClientToScreen(TPoint{50, 50});
  EXPECT_EQ(ScreenPixel(inside.x, inside.y), 0xFF0000u);
  HWND h = f->Handle();

  // A live window turns translucent: what it covered shows through.
  f->SetAlphaBlendValue(300);  // clamped
  EXPECT_EQ(f->AlphaBlendValue(), 255);
  f->SetAlphaBlendValue(0);
  f->SetAlphaBlend(true);
  Pump();
  EXPECT_NE(GetWindowLongPtr(h, GWL_EXSTYLE) & WS_EX_LAYERED, 0);
  COLORREF key = 0;
  BYTE alpha = 0;
  DWORD flags = 0;
  ASSERT_TRUE(GetLayeredWindowAttributes(h, &key, &alpha, &flags));
  EXPECT_EQ(alpha, 0);
  EXPECT_EQ(flags, DWORD(LWA_ALPHA));
  EXPECT_EQ(ScreenPixel(inside.x, inside.y), below);

  // The form's colour as the see-through colour, fully opaque otherwise.
  f->SetAlphaBlendValue(255);
  f->SetTransparentColorValue(clRed);
  f->SetTransparentColor(true);
  Pump();
  ASSERT_TRUE(GetLayeredWindowAttributes(h, &key, &alpha, &flags));
  EXPECT_EQ(flags, DWORD(LWA_ALPHA | LWA_COLORKEY));
  EXPECT_EQ(key, RGB(255, 0, 0));
  EXPECT_EQ(ScreenPixel(inside.x, inside.y), below);

  // Neither: a plain window again.
  f->SetAlphaBlend(false);
  f->SetTransparentColor(false);
  Pump();
  EXPECT_EQ(GetWindowLongPtr(h, GWL_EXSTYLE) & WS_EX_LAYERED, 0);
  EXPECT_EQ(ScreenPixel(inside.x, inside.y), 0xFF0000u);
  f->Hide();

  // Set before the window exists: applied when it is made.
  TForm* g = MakeForm(300, 300, 100, 100);
  g->SetColor(clBlue);
  g->SetAlphaBlendValue(0);
  g->SetAlphaBlend(true);
  g->Show();
  Pump();
  const TPoint in2 = g->ClientToScreen(TPoint{20, 20});
  EXPECT_EQ(ScreenPixel(in2.x, in2.y), below);
}

}  // namespace
