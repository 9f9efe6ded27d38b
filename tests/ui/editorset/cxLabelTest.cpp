// The label: effect offsets and layers, styles, rotation and measuring, the cache, the caption
// and edit value mirror, focus and accelerator, and its looks.

#include <gtest/gtest.h>

#include <climits>
#include <memory>
#include <set>

#include "platform/gdi/Blit.h"
#include "platform/gdi/Objects.h"
#include "platform/gdi/Text.h"
#include "platform/vcl/StdCtrls.h"
#include "platform/win/Keys.h"
#include "platform/win/ScreenReference.h"
#include "ui/editors/cxEditPaintUtils.h"
#include "ui/editors/cxEditUtils.h"
#include "ui/editorset/cxLabel.h"
#include "ButtonTestUtil.h"
#include "ui/foundation/ControlsTestUtil.h"

namespace {

class LabelTest : public estest::EditorSetTest {
protected:
  TcxLabel* MakeLabel(const char* Caption, int W = 120, int H = 40) {
    if (!Form) {
      Form = MakeForm(0, 0, 500, 400);
      Form->Show();
    }
    auto* L = new TcxLabel(Form);
    L->SetAutoSize(false);
    L->SetParent(Form);
    L->SetBounds(10, 10, W, H);
    L->Style()->SetColor(clWhite);
    L->Style()->SetTextColor(clBlack);
    L->Style()->Font()->SetSize(10);
    L->SetCaption(Caption);
    Pump();
    return L;
  }
  // The label as drawn into a bitmap of its size.
  struct TPicture {
    explicit TPicture(TcxLabel* L) : Bitmap(L->Width(), L->Height()), Canvas(Bitmap.Canvas()) {
      L->LabelViewInfo()->NeedsRedraw = true;
      L->LabelViewInfo()->PaintOn(Canvas);
    }
    // The bounds of the pixels of a colour.
    TRect Ink(TColor C) {
      TRect R{INT_MAX, INT_MAX, INT_MIN, INT_MIN};
      for (int Y = 0; Y < Bitmap.Height(); ++Y)
        for (int X = 0; X < Bitmap.Width(); ++X)
          if (Bitmap.Canvas()->Pixels(X, Y) == C) {
            R.left = std::min(R.left, X);
            R.top = std::min(R.top, Y);
            R.right = std::max(R.right, X + 1);
            R.bottom = std::max(R.bottom, Y + 1);
          }
      return R;
    }
    bool Has(TColor C) { return Ink(C).left != INT_MAX; }
    TBitmap Bitmap;
    TcxCanvas Canvas;
  };
  TForm* Form = nullptr;
};

TEST_F(LabelTest, EffectOffsets) {
  TcxLabelProperties P(nullptr);
  P.SetDepth(3);
  EXPECT_EQ(P.GetEffectOffsets(), (TPoint{0, 0}));  // no effect
  P.SetLabelEffect(cxleCool);
  struct TCase {
    TcxLabelOrientation O;
    TPoint Offsets;
  };
  for (TCase C : {TCase{cxoLeft, {3, 0}}, TCase{cxoRight, {3, 0}}, TCase{cxoTop, {0, 3}}, TCase{cxoBottom, {0, 3}},
                  TCase{cxoLeftTop, {3, 3}}, TCase{cxoRightBottom, {3, 3}}}) {
    P.SetOrientation(C.O);
    EXPECT_EQ(P.GetEffectOffsets(), C.Offsets) << C.O;
  }
}

TEST_F(LabelTest, EffectLayersAndTheirPlaces) {
  // Plain text first, then the same text with each effect: where the copies and the text land.
  TcxLabel* L = MakeLabel("H");
  L->Properties()->SetShadowedColor(clRed);
  TPicture Plain(L);
  const TRect Base = Plain.Ink(clBlack);
  ASSERT_NE(Base.left, INT_MAX);
  struct TCase {
    TcxLabelEffect Effect;
    TcxLabelOrientation Orientation;
    int Depth;
    TPoint Text, FarCopy;  // offsets from the plain text
  };
  const TCase Cases[] = {
      {cxleExtrude, cxoRightBottom, 3, {0, 0}, {3, 3}},
      {cxleCool, cxoLeftTop, 4, {4, 4}, {0, 0}},
      {cxleCool, cxoRight, 2, {0, 0}, {2, 0}},
      {cxleExtrude, cxoLeftBottom, 2, {2, 0}, {0, 2}},
  };
  for (const TCase& C : Cases) {
    L->Properties()->SetLabelEffect(C.Effect);
    L->Properties()->SetOrientation(C.Orientation);
    L->Properties()->SetDepth(Word(C.Depth));
    Pump();
    TPicture P(L);
    const TRect Text = P.Ink(clBlack), Shadow = P.Ink(clRed);
    EXPECT_EQ(Text.left - Base.left, C.Text.x) << C.Effect << " " << C.Orientation;
    EXPECT_EQ(Text.top - Base.top, C.Text.y) << C.Effect << " " << C.Orientation;
    // The shadow's far edge: right/bottom for positive offsets.
    const int FarX = C.FarCopy.x >= C.Text.x ? Shadow.right - Base.right : Shadow.left - Base.left;
    const int FarY = C.FarCopy.y >= C.Text.y ? Shadow.bottom - Base.bottom : Shadow.top - Base.top;
    EXPECT_EQ(FarX, C.FarCopy.x) << C.Effect << " " << C.Orientation;
    EXPECT_EQ(FarY, C.FarCopy.y) << C.Effect << " " << C.Orientation;
  }
  // Fading copies: the farther one halfway between background and shadow colour.
  L->Properties()->SetLabelEffect(cxleFun);
  L->Properties()->SetOrientation(cxoRight);
  L->Properties()->SetDepth(2);
  Pump();
  L->Style()->Font()->SetSize(28);
  L->Style()->Font()->SetStyle(TFontStyles{fsBold});
  Pump();
  TPicture Fun(L);
  // The text is smoothed: its copies show as strips of nearly their colours.
  auto Near = [&](int G) {
    for (int Y = 0; Y < Fun.Bitmap.Height(); ++Y)
      for (int X = 0; X < Fun.Bitmap.Width(); ++X) {
        const COLORREF C = ColorToRGB(Fun.Bitmap.Canvas()->Pixels(X, Y));
        if (GetRValue(C) > 200 && std::abs(GetGValue(C) - G) < 40 && std::abs(GetBValue(C) - G) < 40) return true;
      }
    return false;
  };
  EXPECT_TRUE(Near(0));    // the nearer copy in the shadow colour
  EXPECT_TRUE(Near(127));  // the farther one halfway to the background
}

TEST_F(LabelTest, RaisedAndLoweredDrawTwoOrThreeTexts) {
  struct TCase {
    TcxLabelStyle Style;
    int Size;
    bool Shadow;
  };
  for (TCase C : {TCase{cxlsRaised, 10, false}, TCase{cxlsRaised, 12, true}, TCase{cxlsLowered, 10, false},
                  TCase{cxlsLowered, 12, true}}) {
    TcxLabel* L = MakeLabel("Ab");
    L->Style()->SetColor(clYellow);
    L->Style()->Font()->SetSize(C.Size);
    L->Properties()->SetLabelStyle(C.Style);
    Pump();
    TPicture P(L);
    EXPECT_TRUE(P.Has(clBlack));
    EXPECT_TRUE(P.Has(ColorToRGB(clBtnHighlight)));
    EXPECT_EQ(P.Has(ColorToRGB(clBtnShadow)), C.Shadow) << C.Style << " " << C.Size;
    delete L;
  }
}

TEST_F(LabelTest, MeasuringRotatedTextAccelsAndEmptyCaptions) {
  TcxLabel* L = MakeLabel("Wide text");
  TcxEditSizeProperties SP;
  SP.Width = -1;
  TSize Flat, Turned;
  auto Measure = [&](TSize& S) {
    auto VD = L->MakeViewData();
    VD->GetContentSize(*L->Canvas(), L->EditValue(), S, SP);
  };
  Measure(Flat);
  L->Properties()->SetAngle(90);
  Measure(Turned);
  EXPECT_NEAR(Turned.cx, Flat.cy, 1);
  EXPECT_NEAR(Turned.cy, Flat.cx, 1);
  // "&" is a marker when ShowAccelChar is on, a character when it is off.
  L->Properties()->SetAngle(0);
  L->SetCaption("A&B");
  TSize Marked, Literal;
  Measure(Marked);
  L->Properties()->SetShowAccelChar(false);
  Measure(Literal);
  EXPECT_GT(Literal.cx, Marked.cx);
  // An empty caption measures as one blank: an auto-sized label keeps one line's height.
  L->SetCaption("");
  TSize Empty;
  Measure(Empty);
  EXPECT_GT(Empty.cy, 0);
  EXPECT_GT(Empty.cx, 0);
}

TEST_F(LabelTest, CaptionAndEditValueMirrorEachOther) {
  TcxLabel* L = MakeLabel("First");
  EXPECT_EQ(VarToStr(L->EditValue()), "First");
  int Changes = 0;
  struct TCounter {
    int* N;
    void Count(TObject*) { ++*N; }
  } Counter{&Changes};
  L->Properties()->OnEditValueChanged = TNotifyEvent(&Counter, &TCounter::Count);
  L->SetEditValue(Variant("Second"));
  EXPECT_EQ(L->Caption(), "Second");
  EXPECT_EQ(Changes, 1);
  L->SetEditValue(Variant("Second"));  // the same value fires nothing
  EXPECT_EQ(Changes, 1);
  L->SetCaption("Third");
  EXPECT_EQ(VarToStr(L->EditValue()), "Third");
  EXPECT_EQ(L->LabelViewInfo()->Text, "Third");
}

TEST_F(LabelTest, CacheIsDrawnOnlyWhenStale) {
  TcxLabel* L = MakeLabel("Cached");
  TcxCustomLabelViewInfo* V = L->LabelViewInfo();
  TBitmap B(L->Width(), L->Height());
  TcxCanvas C(B.Canvas());
  V->PaintOn(C);
  const int First = V->CacheDraws;
  V->PaintOn(C);
  EXPECT_EQ(V->CacheDraws, First);
  const int Before = V->CacheDraws;
  L->Invalidate();
  Pump();
  EXPECT_EQ(V->CacheDraws, Before);  // nothing changed: the cache is copied
  L->SetCaption("Changed");
  Pump();
  EXPECT_GT(V->CacheDraws, Before);
  // A hundred paints of rotated text leave no font behind.
  L->Properties()->SetAngle(45);
  Pump();
  const int Objects = GdiLiveObjectCount();
  for (int I = 0; I < 100; ++I) {
    V->NeedsRedraw = true;
    V->PaintOn(C);
  }
  EXPECT_LE(GdiLiveObjectCount(), Objects);
}

// Every glyph change draws the cache anew, though the settings keep the same bitmap object: a new
// picture assigned, the glyph drawn on in place, the glyph taken away.
TEST_F(LabelTest, EveryGlyphChangeShowsAtOnce) {
  TcxLabel* L = MakeLabel("WWWW", 120, 40);
  L->Style()->Font()->SetSize(20);
  L->Style()->Font()->SetStyle(TFontStyles{fsBold});
  auto Solid = [](TColor C) {
    auto B = std::make_unique<TBitmap>(4, 4);
    B->Canvas()->Brush()->SetColor(C);
    B->Canvas()->FillRect(TRect{0, 0, 4, 4});
    return B;
  };
  TcxCustomLabelViewInfo* V = L->LabelViewInfo();
  auto Shows = [&](TColor C) {
    Pump();
    TBitmap B(L->Width(), L->Height());
    TcxCanvas Canvas(B.Canvas());
    V->PaintOn(Canvas);  // through the cache, as a paint of the label
    for (int Y = 0; Y < B.Height(); ++Y)
      for (int X = 0; X < B.Width(); ++X)
        if (B.Canvas()->Pixels(X, Y) == C) return true;
    return false;
  };
  auto Blue = Solid(clBlue);
  L->Properties()->SetGlyph(Blue.get());
  ASSERT_TRUE(Shows(clBlue));
  auto Red = Solid(clRed);
  L->Properties()->SetGlyph(Red.get());
  EXPECT_TRUE(Shows(clRed));
  EXPECT_FALSE(Shows(clBlue));
  L->Properties()->Glyph()->Canvas()->Brush()->SetColor(clLime);
  L->Properties()->Glyph()->Canvas()->FillRect(TRect{0, 0, 4, 4});
  EXPECT_TRUE(Shows(clLime));
  EXPECT_FALSE(Shows(clRed));
  L->Properties()->SetGlyph(nullptr);
  EXPECT_FALSE(Shows(clLime));
  EXPECT_TRUE(Shows(clBlack));
}

TEST_F(LabelTest, FocusAndAccelerator) {
  TcxLabel* L = MakeLabel("&Name");
  auto* Edit = new TEdit(Form);
  Edit->SetParent(Form);
  Edit->SetBounds(10, 100, 100, 21);
  auto* Other = new TEdit(Form);
  Other->SetParent(Form);
  Other->SetBounds(10, 130, 100, 21);
  Other->SetFocus();
  L->SetFocusControl(Edit);
  Pump();
  EXPECT_FALSE(L->CanFocus());
  InjectKey(VK_MENU, true);
  InjectKeyPress('N');
  InjectKey(VK_MENU, false);
  Pump();
  EXPECT_TRUE(Edit->Focused());
  L->SetFocusControl(L);  // never the label itself
  EXPECT_EQ(L->FocusControl(), Edit);
  // A focus control on another form is followed: freeing it clears the link.
  TForm* Second = MakeForm(200, 200, 200, 100);
  auto* Far = new TEdit(Second);
  Far->SetParent(Second);
  L->SetFocusControl(Far);
  delete Far;
  EXPECT_EQ(L->FocusControl(), nullptr);
}

TEST_F(LabelTest, Looks) {
  struct TCase {
    const char* Caption;
    TcxLabelEffect Effect;
    TcxLabelStyle Style;
    TcxLabelOrientation Orientation;
    int Depth, Angle, Size;
  };
  const TCase Cases[] = {
      {"Normal", cxleNormal, cxlsNormal, cxoRightBottom, 0, 0, 10},
      {"Extrude", cxleExtrude, cxlsNormal, cxoRightBottom, 3, 0, 12},
      {"Fun", cxleFun, cxlsNormal, cxoLeftTop, 4, 0, 12},
      {"Cool", cxleCool, cxlsNormal, cxoRight, 2, 0, 12},
      {"Raised", cxleNormal, cxlsRaised, cxoRightBottom, 0, 0, 14},
      {"Lowered", cxleNormal, cxlsLowered, cxoRightBottom, 0, 0, 14},
      {"Outline", cxleNormal, cxlsOutLine, cxoRightBottom, 0, 0, 16},
      {"Turned", cxleNormal, cxlsNormal, cxoRightBottom, 0, 30, 12},
      {"Glyph", cxleNormal, cxlsNormal, cxoRightBottom, 0, 0, 18},
  };
  TBitmap Sheet(3 * 130, 3 * 60);
  TcxCanvas SheetCanvas(Sheet.Canvas());
  SheetCanvas.FillRect(TRect{0, 0, Sheet.Width(), Sheet.Height()}, clWhite);
  TBitmap Glyph(4, 4);
  Glyph.Canvas()->Brush()->SetColor(clBlue);
  Glyph.Canvas()->FillRect(TRect{0, 0, 4, 4});
  Glyph.Canvas()->Brush()->SetColor(clLime);
  Glyph.Canvas()->FillRect(TRect{0, 0, 2, 2});
  int I = 0;
  for (const TCase& C : Cases) {
    TcxLabel* L = MakeLabel(C.Caption, 120, 50);
    L->Style()->Font()->SetSize(C.Size);
    L->Style()->SetColor(clBtnFace);
    L->Properties()->SetLabelEffect(C.Effect);
    L->Properties()->SetLabelStyle(C.Style);
    L->Properties()->SetOrientation(C.Orientation);
    L->Properties()->SetDepth(Word(C.Depth));
    L->Properties()->SetAngle(C.Angle);
    L->Properties()->SetShadowedColor(clGray);
    L->Properties()->GetAlignment()->SetVert(taVCenter);
    if (String(C.Caption) == "Glyph") L->Properties()->SetGlyph(&Glyph);
    Pump();
    TPicture P(L);
    BitBlt(Sheet.Canvas()->Handle(), (I % 3) * 130 + 5, (I / 3) * 60 + 5, L->Width(), L->Height(),
           P.Bitmap.Canvas()->Handle(), 0, 0, SRCCOPY);
    ++I;
    delete L;
  }
  ExpectBitmapMatchesReference(Sheet.Handle(), "tests/ui/editorset", "ui_editorset", "cxLabelLooks");
}

}  // namespace

// The label's view info is a text editor's, holding the caption as its text.
TEST_F(LabelTest, TheViewInfoIsATextEditorsWithTheCaption) {
  TcxLabel* L = MakeLabel("A caption");
  auto* V = dynamic_cast<TcxCustomTextEditViewInfo*>(L->LabelViewInfo());
  ASSERT_NE(V, nullptr);
  EXPECT_EQ(V->Text, "A caption");
}

// A caption cut by the label's width or height gives a hint with the whole caption over its text
// rectangle; one that fits gives none, nor does a point off the text.
TEST_F(LabelTest, HintOnlyForACutCaption) {
  struct TCase {
    const char* Caption;
    int Width, Height;
    bool WordWrap;
    bool Hint;
  };
  const TCase Cases[] = {
      {"Short", 120, 40, false, false},
      {"A caption far too long for the label", 60, 40, false, true},
      {"A caption far too long for the label", 60, 200, true, false},   // wrapped, all rows fit
      {"A caption far too long for the label", 60, 20, true, true},     // wrapped, rows cut
      {"", 20, 20, false, false},
  };
  for (const TCase& C : Cases) {
    TcxLabel* L = MakeLabel(C.Caption, C.Width, C.Height);
    L->Properties()->SetWordWrap(C.WordWrap);
    Pump();
    auto* V = dynamic_cast<TcxCustomTextEditViewInfo*>(L->LabelViewInfo());
    ASSERT_NE(V, nullptr);
    TBitmap Bmp(L->Width(), L->Height());
    TcxCanvas Canvas(Bmp.Canvas());
    String Text;
    TRect R{};
    const TPoint Inside{V->Origin.x + C.Width / 2, V->Origin.y + C.Height / 2};
    EXPECT_EQ(V->NeedShowHintEx(Canvas, Inside, Text, R), C.Hint) << C.Caption << " " << C.Width;
    EXPECT_EQ(Text, C.Hint ? String(C.Caption) : String()) << C.Caption;
    if (C.Hint) {
      EXPECT_EQ(R, OffsetRectBy(V->ClientRect, V->Origin.x, V->Origin.y));
    }
    EXPECT_FALSE(V->NeedShowHintEx(Canvas, TPoint{V->Origin.x + C.Width + 5, Inside.y}, Text, R));
    delete L;
  }
}
