// The check glyph: gaps per border style and kind, the image of a strip each state shows, the
// theme states and frame-control flags, the check-mark mask, the centred slice of a strip, and a
// reference sheet of every look, state and null style.

#include "ButtonTestUtil.h"
#include "platform/gdi/DC.h"
#include "platform/gdi/GdiScope.h"
#include "platform/gdi/Primitives.h"
#include "platform/gdi/Resources.h"
#include "platform/win/ScreenReference.h"
#include "ui/editorset/cxCheckBox.h"
#include "ui/foundation/cxGraphics.h"
#include "ui/foundation/cxLookAndFeelPainters.h"

using namespace estest;

namespace {

using CheckGlyphTest = EditorSetTest;

TEST(CheckGlyph, GapsPerBorderStyleAndKind) {
  const struct {
    TcxContainerBorderStyle Style;
    int Gap;
  } styles[] = {{cbsNone, 2},    {cbsSingle, 1},    {cbsThick, 0},   {cbsFlat, 0},
                {cbs3D, 0},      {cbsUltraFlat, 1}, {cbsOffice11, 1}};
  for (const auto& s : styles) {
    EXPECT_EQ(GetCheckGlyphBorderGap(s.Style, false, false), s.Gap) << int(s.Style);
    EXPECT_EQ(GetCheckGlyphBorderGap(s.Style, true, false), 0);
    EXPECT_EQ(GetCheckGlyphBorderGap(s.Style, false, true), 0);
  }
  const struct {
    TcxLookAndFeelKind Kind;
    int Gap;
  } kinds[] = {{lfFlat, 0}, {lfStandard, 0}, {lfUltraFlat, 1}, {lfOffice11, 1}};
  for (const auto& k : kinds) {
    EXPECT_EQ(GetCheckGlyphKindBorderGap(k.Kind, false, false), k.Gap) << int(k.Kind);
    EXPECT_EQ(GetCheckGlyphKindBorderGap(k.Kind, true, false), 0);
  }
}

TEST(CheckGlyph, ImageOfAStripByStateAndPress) {
  // Expected images for unchecked, checked, grayed, then the same pressed.
  const struct {
    int Count;
    bool ThreePerRow;
    int Images[6];
  } cases[] = {
      {6, true, {0, 1, 2, 3, 4, 5}},
      {3, true, {0, 1, 2, 0, 1, 2}},   // no pressed images: the plain ones again
      {4, true, {0, 1, 2, 3, 1, 2}},   // pressed checked (4) falls back to 1
      {4, false, {0, 1, 2, 2, 3, 0}},  // two states per row; grayed keeps image 2
      {2, true, {0, 1, 0, 0, 1, 0}},   // shorter than a row: never beyond the strip
      {1, true, {0, 0, 0, 0, 0, 0}},
  };
  for (const auto& c : cases)
    for (int i = 0; i < 6; ++i)
      EXPECT_EQ(SelectCustomGlyphImage(TcxCheckBoxState(i % 3), i < 3 ? cgsNormal : cgsPressed, c.ThreePerRow, c.Count),
                c.Images[i])
          << c.Count << (c.ThreePerRow ? " three" : " two") << " #" << i;
}

TEST(CheckGlyph, ThemeStatesAndFrameControlFlags) {
  EXPECT_EQ(CheckGlyphThemeState(cbsUnchecked, cgsNormal), 1);
  EXPECT_EQ(CheckGlyphThemeState(cbsUnchecked, cgsDisabled), 4);
  EXPECT_EQ(CheckGlyphThemeState(cbsChecked, cgsHot), 6);
  EXPECT_EQ(CheckGlyphThemeState(cbsGrayed, cgsPressed), 11);
  const UINT flat = DFCS_FLAT;
  const struct {
    TcxCheckBoxState State;
    TcxCheckGlyphState Glyph;
    TcxCheckBoxNullValueShowingStyle Null;
    TcxContainerBorderStyle Border;
    UINT Flags;
  } cases[] = {
      {cbsUnchecked, cgsNormal, nssGrayedChecked, cbsSingle, flat},
      {cbsChecked, cgsNormal, nssGrayedChecked, cbsSingle, DFCS_CHECKED | flat},
      {cbsChecked, cgsNormal, nssGrayedChecked, cbs3D, DFCS_CHECKED},
      {cbsGrayed, cgsNormal, nssInactive, cbsSingle, DFCS_BUTTON3STATE | DFCS_INACTIVE | flat},
      {cbsGrayed, cgsNormal, nssGrayedChecked, cbsSingle, DFCS_BUTTON3STATE | DFCS_CHECKED | flat},
      {cbsGrayed, cgsNormal, nssUnchecked, cbsSingle, DFCS_BUTTON3STATE | flat},
      {cbsChecked, cgsPressed, nssGrayedChecked, cbsSingle, DFCS_CHECKED | DFCS_PUSHED | flat},
      {cbsChecked, cgsDisabled, nssGrayedChecked, cbsSingle, DFCS_BUTTON3STATE | DFCS_PUSHED | DFCS_CHECKED | flat},
      {cbsUnchecked, cgsDisabled, nssGrayedChecked, cbsSingle, DFCS_BUTTON3STATE | DFCS_PUSHED | DFCS_INACTIVE | flat},
      {cbsGrayed, cgsDisabled, nssGrayedChecked, cbs3D, DFCS_BUTTON3STATE | DFCS_PUSHED | DFCS_CHECKED},
      {cbsGrayed, cgsDisabled, nssInactive, cbs3D, DFCS_BUTTON3STATE | DFCS_PUSHED | DFCS_INACTIVE},
  };
  for (const auto& c : cases)
    EXPECT_EQ(CheckGlyphFrameControlFlags(c.State, c.Glyph, c.Null, c.Border), DFCS_BUTTONCHECK | c.Flags)
        << int(c.State) << int(c.Glyph) << int(c.Null) << int(c.Border);
}

TEST_F(CheckGlyphTest, MarkMaskIsWhereTheCheckedBoxDiffers) {
  HBITMAP mask = CheckMarkMask();
  ASSERT_NE(mask, nullptr);
  const TSize size = TcxCustomLookAndFeelPainter::Instance()->CheckBoxGlyphSize();
  BITMAP bm{};
  GetObject(mask, sizeof(bm), &bm);
  EXPECT_EQ(bm.bmWidth, size.cx);
  EXPECT_EQ(bm.bmHeight, size.cy);
  EXPECT_EQ(bm.bmBitsPixel, 1);
  TGdiObject<HBITMAP> strip(LoadBitmap(OBM_CHECKBOXES));
  TOwnedDC stripDC(CreateCompatibleDC(nullptr)), maskDC(CreateCompatibleDC(nullptr));
  TSelectObject s1(stripDC.Get(), strip.Get()), s2(maskDC.Get(), mask);
  int black = 0;
  for (int y = 0; y < size.cy; ++y)
    for (int x = 0; x < size.cx; ++x) {
      const bool differs = GetPixel(stripDC.Get(), x + size.cx, y) != GetPixel(stripDC.Get(), x, y);
      const bool isBlack = GetPixel(maskDC.Get(), x, y) == RGB(0, 0, 0);
      EXPECT_EQ(isBlack, differs) << x << "," << y;
      black += isBlack;
    }
  EXPECT_GT(black, 5);
}

TEST_F(CheckGlyphTest, StripSliceIsCentredVerticallyAndNotFilledWithoutBackground) {
  // Three 10 x 20 images; each row y of the strip has its own colour.
  TBitmap strip(30, 20);
  for (int y = 0; y < 20; ++y) {
    strip.Canvas()->Brush()->SetColor(TColor(RGB(0, y * 10, 100)));
    strip.Canvas()->FillRect(Rect(0, y, 30, y + 1));
  }
  strip.Canvas()->SetPixels(0, 19, clWhite);
  strip.SetTransparentColor(clWhite);  // the slice keeps the strip's transparency
  TBitmap sheet(40, 40);
  sheet.Canvas()->Brush()->SetColor(clRed);
  sheet.Canvas()->FillRect(Rect(0, 0, 40, 40));
  TcxCanvas canvas(sheet.Canvas());
  TcxCheckGlyphParams p;
  p.Glyph = &strip;
  p.GlyphCount = 3;
  p.State = cbsChecked;
  p.BackgroundPainted = false;
  PaintCheckGlyph(canvas, Rect(5, 5, 15, 15), p);
  // The rectangle is 10 high: rows 5 to 14 of the image.
  EXPECT_EQ(sheet.Canvas()->Pixels(7, 5), TColor(RGB(0, 50, 100)));
  EXPECT_EQ(sheet.Canvas()->Pixels(7, 14), TColor(RGB(0, 140, 100)));
  EXPECT_EQ(sheet.Canvas()->Pixels(4, 5), clRed);
  EXPECT_EQ(sheet.Canvas()->Pixels(15, 5), clRed);
}

TEST_F(CheckGlyphTest, GrayedWithNullStyleUncheckedLooksUnchecked) {
  for (bool native : {false, true}) {
    SetVisualStyles(native);
    for (TcxContainerBorderStyle border : {cbsSingle, cbsFlat, cbsUltraFlat}) {
      TBitmap a(13, 13), b(13, 13);
      TcxCanvas ca(a.Canvas()), cb(b.Canvas());
      TcxCheckGlyphParams p;
      p.BorderStyle = border;
      p.NativeStyle = native;
      p.NullStyle = nssUnchecked;
      p.State = cbsGrayed;
      PaintCheckGlyph(ca, Rect(0, 0, 13, 13), p);
      p.State = cbsUnchecked;
      PaintCheckGlyph(cb, Rect(0, 0, 13, 13), p);
      for (int y = 0; y < 13; ++y)
        for (int x = 0; x < 13; ++x)
          ASSERT_EQ(a.Canvas()->Pixels(x, y), b.Canvas()->Pixels(x, y)) << native << int(border) << x << "," << y;
    }
  }
}

TEST_F(CheckGlyphTest, ReferenceSheetOfEveryLookStateAndNullStyle) {
  // Rows: the border styles, then the themed look. Columns: unchecked, checked, grayed in each
  // null style, each in the four glyph states.
  const TcxContainerBorderStyle borders[] = {cbsNone, cbsSingle, cbsThick, cbsFlat, cbs3D, cbsUltraFlat, cbsOffice11};
  const int cell = 19, rows = 8, columns = 5 * 4;
  TBitmap sheet(columns * cell + 2, rows * cell + 2);
  sheet.Canvas()->Brush()->SetColor(clWindow);
  sheet.Canvas()->FillRect(Rect(0, 0, sheet.Width(), sheet.Height()));
  TcxCanvas canvas(sheet.Canvas());
  for (int row = 0; row < rows; ++row) {
    const bool native = row == rows - 1;
    SetVisualStyles(native);
    for (int column = 0; column < columns; ++column) {
      const int kind = column / 4;
      TcxCheckGlyphParams p;
      p.BorderStyle = native ? cbsSingle : borders[row];
      p.NativeStyle = native;
      p.State = kind < 2 ? TcxCheckBoxState(kind) : cbsGrayed;
      p.NullStyle = kind < 2 ? nssGrayedChecked : TcxCheckBoxNullValueShowingStyle(kind - 2);
      p.GlyphState = TcxCheckGlyphState(column % 4);
      const int x = 1 + column * cell, y = 1 + row * cell;
      PaintCheckGlyph(canvas, Rect(x, y, x + 13, y + 13), p);
    }
  }
  ExpectBitmapMatchesReference(sheet.Handle(), "tests/ui/editorset", "ui_editorset", "cxCheckGlyphs");
}

}  // namespace
