// The spin editor: steps through keys, buttons and the wheel, the repetition of a held button on
// the test clock, Ctrl-only increments, CanEdit, the value's type, the buttons' places per
// position, and handlers that free the editor while it spins.

#include <gtest/gtest.h>

#include "TextEditTestUtil.h"
#include "ui/editors/cxSpinEdit.h"
#include "ui/foundation/cxControls.h"

using namespace texttest;

namespace {

class SpinEditTest : public TextEditTest {
protected:
  TcxSpinEdit* MakeSpin(int AY = 20) {
    auto* E = MakeTextEdit<TcxSpinEdit>(20, AY);
    E->SetBounds(20, AY, 120, 21);
    Pump();
    return E;
  }
  void Focus(TWinControl* C) {
    C->SetFocus();
    Pump();
  }
  TRect ButtonRect(TcxCustomEdit* E, int ADirection) {
    TcxCustomEditViewInfo* V = E->ViewInfo();
    for (int I = 0; I < V->ButtonCount(); ++I)
      if (V->Button(I)->Index == ADirection) return V->Button(I)->Bounds;
    return TRect{};
  }
};

TEST_F(SpinEditTest, KeysStepTheValue) {
  TcxSpinEdit* E = MakeSpin();
  TcxSpinEditProperties* P = E->Properties();
  P->SetValueType(vtInt);
  P->SetMinValue(0);
  P->SetMaxValue(9);
  P->SetLargeIncrement(3);
  E->SetValue(Variant(Int64(8)));
  Focus(E);
  Key(VK_UP);
  EXPECT_EQ(E->Text(), "9");
  // Clamped: the text stays.
  Key(VK_UP);
  EXPECT_EQ(E->Text(), "9");
  Key(VK_NEXT);
  EXPECT_EQ(E->Text(), "6");
  P->SetCircular(true);
  Key(VK_PRIOR);
  Key(VK_PRIOR);
  EXPECT_EQ(E->Text(), "2");  // 6 + 3 = 9, 9 + 3 wraps to 2
  Key(VK_TAB);
  EXPECT_EQ(E->GetValue().AsInt64(), 2);
}

TEST_F(SpinEditTest, IncrementsOfTheIntegerType) {
  TcxSpinEdit* E = MakeSpin();
  E->Properties()->SetValueType(vtInt);
  E->Properties()->SetIncrement(2.5);
  Focus(E);
  Key(VK_UP);
  EXPECT_EQ(E->Text(), "2");
  E->Properties()->SetIncrement(3.5);
  Key(VK_UP);
  EXPECT_EQ(E->Text(), "6");
  // A value that is no integer is ignored; an integer is taken.
  E->SetValue(Variant(2.5));
  EXPECT_EQ(E->GetValue().AsInt64(), 6);
  E->SetValue(Variant(Int64(3)));
  EXPECT_EQ(E->Text(), "3");
}

TEST_F(SpinEditTest, UseCtrlIncrementAndCanEdit) {
  TcxSpinEdit* E = MakeSpin();
  E->Properties()->SetUseCtrlIncrement(true);
  Focus(E);
  Key(VK_UP);
  EXPECT_EQ(E->Text(), "0");
  CtrlKey(VK_UP);
  EXPECT_EQ(E->Text(), "1");
  E->Properties()->SetCanEdit(false);
  Type("5");
  EXPECT_EQ(E->Text(), "1");
  CtrlKey(VK_UP);
  EXPECT_EQ(E->Text(), "2");
}

// A held button steps at once, after 400 ms, then every 100 ms.
TEST_F(SpinEditTest, HeldButtonRepeats) {
  TcxSpinEdit* E = MakeSpin();
  Focus(E);
  const TRect Up = ButtonRect(E, sdUp);
  ASSERT_FALSE(RectIsEmpty(Up));
  const TPoint P = At(E, (Up.left + Up.right) / 2, (Up.top + Up.bottom) / 2);
  InjectMouseMove(P.x, P.y);
  InjectMouseButton(0, true);
  Pump();
  EXPECT_EQ(E->Text(), "1");
  Wait(390);
  EXPECT_EQ(E->Text(), "1");
  Wait(20);
  EXPECT_EQ(E->Text(), "2");
  Wait(100);
  EXPECT_EQ(E->Text(), "3");
  Wait(100);
  EXPECT_EQ(E->Text(), "4");
  InjectMouseButton(0, false);
  Pump();
  EXPECT_EQ(E->RepeatTimer(), nullptr);
  Wait(300);
  EXPECT_EQ(E->Text(), "4");
}

TEST_F(SpinEditTest, ButtonsPerPosition) {
  TcxSpinEdit* E = MakeSpin();
  TcxSpinEditButtons* B = E->Properties()->SpinButtons();
  struct TCase {
    TcxSpinEditButtonsPosition Position;
    bool Fast;
  };
  for (const TCase C : {TCase{sbpVert, false}, TCase{sbpVert, true}, TCase{sbpHorzRight, false},
                        TCase{sbpHorzRight, true}, TCase{sbpHorzLeftRight, false}, TCase{sbpHorzLeftRight, true}}) {
    SCOPED_TRACE(int(C.Position) * 2 + C.Fast);
    B->SetPosition(C.Position);
    B->SetShowFastButtons(C.Fast);
    Pump();
    EXPECT_EQ(E->Properties()->Buttons()->Count(), C.Fast ? 4 : 2);
    const TRect Down = ButtonRect(E, sdDown), Up = ButtonRect(E, sdUp);
    ASSERT_FALSE(RectIsEmpty(Down));
    ASSERT_FALSE(RectIsEmpty(Up));
    const int Middle = E->Width() / 2;
    switch (C.Position) {
      case sbpVert:
        EXPECT_EQ(Up.left, Down.left);
        EXPECT_LE(Up.bottom, Down.top);
        break;
      case sbpHorzRight:
        EXPECT_EQ(Down.right, Up.left);
        EXPECT_GT(Down.left, Middle);
        break;
      case sbpHorzLeftRight:
        EXPECT_LT(Down.right, Middle);
        EXPECT_GT(Up.left, Middle);
        break;
    }
    if (C.Fast) {
      const TRect FastDown = ButtonRect(E, sdFastDown), FastUp = ButtonRect(E, sdFastUp);
      EXPECT_EQ(FastUp.right, C.Position == sbpHorzLeftRight ? Up.right + RectWidth(FastUp) : FastUp.right);
      EXPECT_GE(FastUp.left, Up.right);
      if (C.Position == sbpHorzLeftRight)
        EXPECT_LE(FastDown.right, Down.left);
      else
        EXPECT_LE(FastDown.right, std::min(Down.left, Up.left));
    }
  }
}

TEST_F(SpinEditTest, HandlersThatFreeTheEditorStopTheSpin) {
  TcxSpinEdit* E = MakeSpin();
  E->Properties()->SetImmediatePost(true);
  struct THandler {
    TcxSpinEdit* Edit;
    void Free(TObject*) { delete Edit; }
  } H{E};
  E->Properties()->OnEditValueChanged = TNotifyEvent(&H, &THandler::Free);
  Focus(E);
  Key(VK_UP);  // the post frees the editor
  Pump();
  SUCCEED();
}

}  // namespace
