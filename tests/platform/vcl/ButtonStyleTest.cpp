// The push button's default style as the focus moves, its multi-line caption, and the owner-draw
// state of drawn items.

#include <vector>

#include "VclTestUtil.h"
#include "platform/controls/NativeControls.h"
#include "platform/gdi/Objects.h"
#include "platform/gdi/Primitives.h"
#include "platform/vcl/StdCtrls.h"

namespace {

class ButtonStyleTest : public VclTest {
protected:
  void SetUp() override {
    VclTest::SetUp();
    InitNativeControls();
  }
};

// Records the style calls instead of passing them to the window when Keep is set.
class TStyleProbeButton : public TButton {
  BX_CLASS(TStyleProbeButton, TButton)
public:
  explicit TStyleProbeButton(TComponent* AOwner) : TButton(AOwner) {}
  std::vector<bool> Calls;
  bool Keep = false;

protected:
  void SetButtonStyle(bool ADefault) override {
    Calls.push_back(ADefault);
    if (!Keep) TButton::SetButtonStyle(ADefault);
  }
};

DWORD ButtonType(TWinControl* c) { return DWORD(GetWindowLongPtr(c->Handle(), GWL_STYLE)) & 0x0F; }

TEST_F(ButtonStyleTest, FocusMovesTellEachButtonWhetherItIsTheDefault) {
  TForm* f = MakeForm();
  auto* edit = new TEdit(f);
  edit->SetParent(f);
  auto* ok = new TStyleProbeButton(f);
  ok->SetParent(f);
  ok->SetBounds(10, 50, 75, 25);
  ok->SetDefault(true);
  auto* other = new TStyleProbeButton(f);
  other->SetParent(f);
  other->SetBounds(100, 50, 75, 25);
  f->Show();
  edit->SetFocus();
  Pump();
  ASSERT_FALSE(ok->Calls.empty());
  ASSERT_FALSE(other->Calls.empty());
  EXPECT_TRUE(ok->Calls.back());
  EXPECT_FALSE(other->Calls.back());
  EXPECT_EQ(ButtonType(ok), DWORD(BS_DEFPUSHBUTTON));
  EXPECT_EQ(ButtonType(other), DWORD(BS_PUSHBUTTON));

  // The focused button becomes the one Enter clicks.
  other->SetFocus();
  Pump();
  EXPECT_FALSE(ok->Calls.back());
  EXPECT_TRUE(other->Calls.back());
  EXPECT_EQ(ButtonType(ok), DWORD(BS_PUSHBUTTON));
  EXPECT_EQ(ButtonType(other), DWORD(BS_DEFPUSHBUTTON));

  // A button that keeps its own style: the window's owner-drawn type survives the focus moves.
  other->Keep = true;
  SetWindowLongPtr(other->Handle(), GWL_STYLE, (GetWindowLongPtr(other->Handle(), GWL_STYLE) & ~0x0F) | BS_OWNERDRAW);
  edit->SetFocus();
  Pump();
  EXPECT_FALSE(other->Calls.back());
  EXPECT_EQ(ButtonType(other), DWORD(BS_OWNERDRAW));
}

TEST_F(ButtonStyleTest, WordWrapMakesAMultiLineButton) {
  TForm* f = MakeForm();
  auto* b = new TButton(f);
  b->SetParent(f);
  b->SetBounds(10, 10, 60, 40);
  b->SetCaption("A caption too long for one line");
  f->Show();
  Pump();
  EXPECT_EQ(GetWindowLongPtr(b->Handle(), GWL_STYLE) & BS_MULTILINE, 0);
  b->SetWordWrap(true);
  Pump();
  EXPECT_NE(GetWindowLongPtr(b->Handle(), GWL_STYLE) & BS_MULTILINE, 0);
  EXPECT_EQ(b->Caption(), "A caption too long for one line");
  b->SetWordWrap(false);
  Pump();
  EXPECT_EQ(GetWindowLongPtr(b->Handle(), GWL_STYLE) & BS_MULTILINE, 0);
}

// An owner-drawn button that paints itself red when asked through the reflected message.
class TOwnerDrawnButton : public TButton {
  BX_CLASS(TOwnerDrawnButton, TButton)
public:
  explicit TOwnerDrawnButton(TComponent* AOwner) : TButton(AOwner) {}
  int Draws = 0;
  void Dispatch(TMessage& M) override {
    if (M.Msg == CN_DRAWITEM) {
      const auto* dis = reinterpret_cast<const DRAWITEMSTRUCT*>(M.LParam);
      ++Draws;
      HBRUSH red = CreateSolidBrush(RGB(255, 0, 0));
      FillRect(dis->hDC, &dis->rcItem, red);
      DeleteObject(red);
      M.Result = 1;
      return;
    }
    TButton::Dispatch(M);
  }

protected:
  void CreateParams(TCreateParams& P) override {
    TButton::CreateParams(P);
    P.Style |= BS_OWNERDRAW;
  }
  void SetButtonStyle(bool) override {}  // BM_SETSTYLE would make it a plain push button
};

TEST_F(ButtonStyleTest, OwnerDrawnButtonsWithoutAnIdentifierDrawThemselves) {
  TForm* f = MakeForm();
  auto* b = new TOwnerDrawnButton(f);
  b->SetParent(f);
  b->SetBounds(10, 10, 60, 30);
  f->Show();
  Pump();
  EXPECT_EQ(GetDlgCtrlID(b->Handle()), 0);
  EXPECT_GT(b->Draws, 0);
  const TPoint p = At(b, 30, 15);
  EXPECT_EQ(ScreenPixel(p.x, p.y), 0xFF0000u);
}

TEST(OwnerDrawState, ConvertsEveryItemStateFlag) {
  const struct {
    UINT Flag;
    TOwnerDrawStateItem Item;
  } cases[] = {{ODS_SELECTED, odSelected},       {ODS_GRAYED, odGrayed},       {ODS_DISABLED, odDisabled},
               {ODS_CHECKED, odChecked},         {ODS_FOCUS, odFocused},       {ODS_DEFAULT, odDefault},
               {ODS_HOTLIGHT, odHotLight},       {ODS_INACTIVE, odInactive},   {ODS_NOACCEL, odNoAccel},
               {ODS_NOFOCUSRECT, odNoFocusRect}, {ODS_COMBOBOXEDIT, odComboBoxEdit}};
  for (const auto& c : cases) EXPECT_EQ(OwnerDrawStateOf(c.Flag), TOwnerDrawState{c.Item}) << c.Flag;
  EXPECT_EQ(OwnerDrawStateOf(ODS_SELECTED | ODS_COMBOBOXEDIT), (TOwnerDrawState{odSelected, odComboBoxEdit}));
  EXPECT_EQ(OwnerDrawStateOf(0), TOwnerDrawState{});
}

}  // namespace
