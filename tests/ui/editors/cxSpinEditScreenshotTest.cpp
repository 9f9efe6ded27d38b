// What the user sees of the spin buttons, captured from the headless screen into a sheet
// compared with the reference image beside this test. Rows: the button styles (3-D, flat,
// hot-flat, ultra-flat, Office 2003, the platform's visual style). Columns: the three positions
// without and with the fast buttons, then the up button of the vertical pair hot, pressed and
// disabled, and a fast up button pressed. With BX_UPDATE_REFERENCES=1 the reference is
// rewritten.

#include <gtest/gtest.h>

#include "EditTestUtil.h"
#include "ui/editors/cxSpinEdit.h"
#include "ui/foundation/ScreenSheet.h"

using namespace edittest;
using cxtest::TScreenshotScope;

namespace {

class SpinScreenshotTest : public EditTest {
protected:
  void SetUp() override {
    EditTest::SetUp();
    Shots = std::make_unique<TScreenshotScope>(std::string(BX_TEST_OUTPUT_DIR) + "/ui_editors/spin-shots-config");
    Form = MakeForm(0, 0, 700, 400);
    TScreenshotScope::ShowPlain(Form);
    Pump();
  }
  void TearDown() override {
    FForms.clear();
    Shots.reset();
    EditTest::TearDown();
  }
  void Away() {
    InjectMouseMove(650, 380);
    Pump();
  }
  std::unique_ptr<TScreenshotScope> Shots;
};

TEST_F(SpinScreenshotTest, ButtonsPerStylePositionAndState) {
  struct TRowStyle {
    TcxEditBorderStyle Border;
    TcxEditButtonStyle Button;
    bool Native = false;
  };
  const TRowStyle Rows[] = {{ebs3D, bts3D},           {ebsFlat, btsFlat},           {ebsSingle, btsHotFlat},
                            {ebsUltraFlat, btsUltraFlat}, {ebsOffice11, btsOffice11}, {ebsSingle, bts3D, true}};
  enum TState { stNormal, stHot, stPressed, stDisabled };
  struct TColumn {
    TcxSpinEditButtonsPosition Position;
    bool Fast;
    TState State;
    int Direction;  // the button hovered or pressed
  };
  const TColumn Columns[] = {
      {sbpHorzLeftRight, false, stNormal, sdUp}, {sbpHorzRight, false, stNormal, sdUp},
      {sbpVert, false, stNormal, sdUp},          {sbpHorzLeftRight, true, stNormal, sdUp},
      {sbpHorzRight, true, stNormal, sdUp},      {sbpVert, true, stNormal, sdUp},
      {sbpVert, false, stHot, sdUp},             {sbpVert, false, stPressed, sdUp},
      {sbpVert, false, stDisabled, sdUp},        {sbpHorzRight, true, stPressed, sdFastUp},
  };
  constexpr int W = 84, H = 21, Margin = 2, CellW = W + 2 * Margin + 2, CellH = H + 2 * Margin;
  cxtest::TScreenSheet Sheet(int(std::size(Columns)) * CellW, int(std::size(Rows)) * CellH);
  for (size_t Row = 0; Row < std::size(Rows); ++Row)
    for (size_t Col = 0; Col < std::size(Columns); ++Col) {
      const TRowStyle& R = Rows[Row];
      const TColumn& C = Columns[Col];
      auto* E = new TcxSpinEdit(Form);
      E->SetAutoSize(false);
      E->SetParent(Form);
      E->SetBounds(20, 20, W, H);
      E->Style()->SetTransparentBorder(false);
      E->Style()->SetBorderStyle(R.Border);
      E->Style()->SetButtonStyle(R.Button);
      E->Style()->LookAndFeel()->SetKind(R.Border == ebsOffice11 ? lfOffice11 : lfUltraFlat);
      E->Style()->LookAndFeel()->SetNativeStyle(R.Native);
      E->Properties()->SpinButtons()->SetPosition(C.Position);
      E->Properties()->SpinButtons()->SetShowFastButtons(C.Fast);
      if (C.State == stDisabled) E->SetEnabled(false);
      Away();
      TRect Bounds{};
      for (int I = 0; I < E->ViewInfo()->ButtonCount(); ++I)
        if (E->ViewInfo()->Button(I)->Index == C.Direction) Bounds = E->ViewInfo()->Button(I)->Bounds;
      const TPoint Over = At(E, (Bounds.left + Bounds.right) / 2, (Bounds.top + Bounds.bottom) / 2);
      if (C.State == stHot || C.State == stPressed) InjectMouseMove(Over.x, Over.y);
      if (C.State == stPressed) InjectMouseButton(0, true);
      Pump();
      const TPoint P = At(E, 0, 0);
      Sheet.Paste(TRect{P.x - Margin, P.y - Margin, P.x + W + Margin, P.y + H + Margin}, int(Col) * CellW,
                  int(Row) * CellH);
      if (C.State == stPressed) {
        Away();
        InjectMouseButton(0, false);
        Pump();
      }
      delete E;
    }
  Sheet.ExpectMatches("tests/ui/editors", "ui_editors", "cxSpinEditButtons");
}

}  // namespace
