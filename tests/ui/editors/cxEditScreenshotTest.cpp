// What the user sees of an editor's outer parts, captured from the headless screen into sheets
// compared with the reference images beside this test: the frame in every edit border style and
// state (with shadow, cut edges and the platform's visual style), and the embedded buttons in every
// button style, kind and state (the Office 2003 gradient and the themed buttons included), with
// the ellipsis dots at both of their sizes. With BX_UPDATE_REFERENCES=1 the references are
// rewritten; a difference leaves the captured sheet in the test output folder.

#include <gtest/gtest.h>

#include "EditTestUtil.h"
#include "platform/controls/UxTheme.h"
#include "ui/foundation/dxOffice11.h"
#include "ui/foundation/ScreenSheet.h"

using namespace edittest;
using cxtest::TScreenshotScope;

namespace {

enum TShotState { ssNormal, ssHot, ssFocusedOrPressed, ssDisabled };

class EditScreenshotTest : public EditTest {
protected:
  void SetUp() override {
    EditTest::SetUp();
    Shots = std::make_unique<TScreenshotScope>(std::string(BX_TEST_OUTPUT_DIR) + "/ui_editors/shots-config");
    Form = MakeForm(0, 0, 700, 400);
    TScreenshotScope::ShowPlain(Form);
    Pump();
  }
  void TearDown() override {
    FForms.clear();
    Shots.reset();
    EditTest::TearDown();
  }
  TTestPaintEdit* Make(int AWidth, int AHeight) {
    auto* E = new TTestPaintEdit(Form);
    E->SetAutoSize(false);
    E->SetParent(Form);
    E->SetBounds(20, 20, AWidth, AHeight);
    E->Style()->SetTransparentBorder(false);
    return E;
  }
  void Away() {
    InjectMouseMove(650, 380);
    Pump();
  }
  std::unique_ptr<TScreenshotScope> Shots;
};

TEST_F(EditScreenshotTest, FramesInEveryBorderStyleAndState) {
  // Rows: the seven border styles, a shadow, the frame on two edges only, the platform's style.
  // Columns: normal, hot, focused, disabled.
  struct TFrame {
    TcxEditBorderStyle Border;
    bool Shadow = false;
    TcxBorders Edges = cxBordersAll;
    bool Native = false;
  };
  const TFrame Frames[] = {{ebsNone},     {ebsSingle},        {ebsThick},
                           {ebsFlat},     {ebs3D},            {ebsUltraFlat},
                           {ebsOffice11}, {ebsSingle, true},  {ebs3D, false, {bLeft, bTop}},
                           {ebsSingle, false, cxBordersAll, true}};
  constexpr int W = 60, H = 21, Margin = 4, CellW = W + 2 * Margin + 4, CellH = H + 2 * Margin;
  cxtest::TScreenSheet Sheet(4 * CellW, int(std::size(Frames)) * CellH);
  for (size_t Row = 0; Row < std::size(Frames); ++Row)
    for (int Col = ssNormal; Col <= ssDisabled; ++Col) {
      const TFrame& F = Frames[Row];
      TTestPaintEdit* E = Make(W, H);
      E->Style()->SetBorderStyle(F.Border);
      E->Style()->SetShadow(F.Shadow);
      E->Style()->SetEdges(F.Edges);
      E->Style()->LookAndFeel()->SetKind(F.Border == ebsOffice11 ? lfOffice11 : lfUltraFlat);
      E->Style()->LookAndFeel()->SetNativeStyle(F.Native);
      Away();
      if (Col == ssHot) MoveTo(E, W / 2, H / 2);
      if (Col == ssFocusedOrPressed) E->SetFocus();
      if (Col == ssDisabled) E->SetEnabled(false);
      Pump();
      const TPoint P = At(E, 0, 0);
      Sheet.Paste(TRect{P.x - Margin, P.y - Margin, P.x + W + Margin, P.y + H + Margin}, Col * CellW, int(Row) * CellH);
      delete E;
    }
  Sheet.ExpectMatches("tests/ui/editors", "ui_editors", "cxEditFrames");
}

TEST_F(EditScreenshotTest, ButtonsInEveryStyleKindAndState) {
  // Rows: the button styles, each in the edit border style that asks for it by default, then
  // Office 2003 with gradient buttons (in the blue scheme of the stock visual style, where the
  // gradient's colours differ) and the platform's style. Columns: the kinds ellipsis,
  // down, glyph and text, each normal, hot, pressed and disabled.
  struct TRowStyle {
    TcxEditBorderStyle Border;
    TcxEditButtonStyle Button;
    bool Gradient = false;
    bool Native = false;
  };
  // The Office 2003 colours of the blue scheme while a gradient row is shot.
  struct TBlueScheme {
    explicit TBlueScheme(bool AOn) : On(AOn) {
      if (!On) return;
      UxTheme::SetVisualStyleName("Luna.msstyles", "NormalColor");
      RecalcOffice11Colors();
    }
    ~TBlueScheme() {
      if (!On) return;
      UxTheme::SetVisualStyleName("Brelvox", "Normal");
      RecalcOffice11Colors();
    }
    bool On;
  };
  const TRowStyle Rows[] = {{ebs3D, bts3D},         {ebsFlat, btsFlat},           {ebsNone, btsSimple},
                            {ebsSingle, btsHotFlat}, {ebsUltraFlat, btsUltraFlat}, {ebsOffice11, btsOffice11},
                            {ebsOffice11, btsOffice11, true}, {ebsSingle, bts3D, false, true}};
  const TcxEditButtonKind Kinds[] = {bkEllipsis, bkDown, bkGlyph, bkText};
  TBitmap Glyph(9, 9);
  Glyph.Canvas()->Brush()->SetColor(clFuchsia);
  Glyph.Canvas()->FillRect(TRect{0, 0, 9, 9});
  Glyph.Canvas()->Brush()->SetColor(clNavy);
  Glyph.Canvas()->FillRect(TRect{4, 0, 5, 9});
  Glyph.Canvas()->FillRect(TRect{0, 4, 9, 5});
  Glyph.Canvas()->Brush()->SetColor(clRed);
  Glyph.Canvas()->FillRect(TRect{1, 1, 3, 3});
  constexpr int W = 40, H = 21, ButtonW = 18, Margin = 2, CellW = W + 2 * Margin + 2, CellH = H + 2 * Margin;
  // A last row of ellipsis buttons whose content is 12 and 11 pixels wide (3-D buttons keep two
  // pixels of border on each side): dots of side 2 and of side 1, normal and disabled.
  const int EllipsisWidths[] = {16, 16, 15, 15};
  cxtest::TScreenSheet Sheet(16 * CellW, int(std::size(Rows) + 1) * CellH);
  auto Shoot = [&](const TRowStyle& R, TcxEditButtonKind AKind, int AButtonWidth, TShotState AState, int X, int Y) {
    TBlueScheme Scheme(R.Gradient);
    TTestPaintEdit* E = Make(W, H);
    E->Style()->SetBorderStyle(R.Border);
    E->Style()->SetButtonStyle(R.Button);
    E->Style()->SetGradientButtons(R.Gradient);
    E->Style()->LookAndFeel()->SetKind(R.Border == ebsOffice11 ? lfOffice11 : lfUltraFlat);
    E->Style()->LookAndFeel()->SetNativeStyle(R.Native);
    TcxEditButton* B = E->Properties()->Buttons()->Add();
    B->SetKind(AKind);
    B->SetWidth(AButtonWidth);
    B->SetCaption("&A");
    if (AKind == bkGlyph) B->SetGlyph(&Glyph);
    B->SetEnabled(AState != ssDisabled);
    Away();
    const TRect Bounds = E->ViewInfo()->Button(0)->Bounds;
    const TPoint Over = At(E, (Bounds.left + Bounds.right) / 2, (Bounds.top + Bounds.bottom) / 2);
    if (AState == ssHot || AState == ssFocusedOrPressed) InjectMouseMove(Over.x, Over.y);
    if (AState == ssFocusedOrPressed) InjectMouseButton(0, true);
    Pump();
    const TPoint P = At(E, 0, 0);
    Sheet.Paste(TRect{P.x - Margin, P.y - Margin, P.x + W + Margin, P.y + H + Margin}, X, Y);
    if (AState == ssFocusedOrPressed) {  // released elsewhere: no click
      Away();
      InjectMouseButton(0, false);
      Pump();
    }
    delete E;
  };
  for (size_t Row = 0; Row < std::size(Rows); ++Row)
    for (int K = 0; K < 4; ++K)
      for (int S = ssNormal; S <= ssDisabled; ++S)
        Shoot(Rows[Row], Kinds[K], ButtonW, TShotState(S), (K * 4 + S) * CellW, int(Row) * CellH);
  for (int I = 0; I < 4; ++I)
    Shoot(Rows[0], bkEllipsis, EllipsisWidths[I], I % 2 ? ssDisabled : ssNormal, I * CellW,
          int(std::size(Rows)) * CellH);
  Sheet.ExpectMatches("tests/ui/editors", "ui_editors", "cxEditButtons");
}

}  // namespace
