// The button editor: one ellipsis button when new; buttons read from a form replace it, two or
// none; a click on the button reaches OnButtonClick.

#include <gtest/gtest.h>

#include "TextEditTestUtil.h"
#include "ui/editors/cxButtonEdit.h"

using namespace texttest;

namespace {

class ButtonEditTest : public TextEditTest {};

TEST_F(ButtonEditTest, ANewEditorHasOneEllipsisButton) {
  auto* E = MakeEdit<TcxButtonEdit>(20, 20, 160, 21);
  ASSERT_EQ(E->Properties()->Buttons()->Count(), 1);
  EXPECT_EQ(E->Properties()->Buttons()->Items(0)->Kind(), bkEllipsis);
  TcxButtonEditProperties P(nullptr);
  ASSERT_EQ(P.Buttons()->Count(), 1);
  EXPECT_EQ(P.Buttons()->Items(0)->Kind(), bkEllipsis);
  EXPECT_EQ(P.ClickKey(), 16397);
  // A click on the button reaches OnButtonClick with its index.
  struct TClicks {
    std::vector<int> Indexes;
    void Click(TObject*, int AIndex) { Indexes.push_back(AIndex); }
  } Clicks;
  E->Properties()->OnButtonClick = TcxEditButtonClickEvent(&Clicks, &TClicks::Click);
  Pump();
  const TPoint P2 = At(E, E->Width() - 6, E->Height() / 2);
  InjectClick(P2.x, P2.y);
  Pump();
  EXPECT_EQ(Clicks.Indexes, (std::vector<int>{0}));
  cxButtonEditRegister();
  TcxRegisteredClasses* R = GetEditPropertiesRegistry();
  const int I = R->GetIndexByClass(TcxButtonEditProperties::StaticClass());
  ASSERT_GE(I, 0);
  EXPECT_EQ(R->CaptionOf(I), "ButtonEdit|Represents an edit control with embedded buttons");
  cxButtonEditUnregister();
}

// Stored buttons replace the default one: two stay two, none stay none.
TEST_F(ButtonEditTest, StoredButtonsReplaceTheDefault) {
  RegisterClass(TcxButtonEdit::StaticClass());
  Form = MakeForm(0, 0, 300, 200);
  auto* Two = new TcxButtonEdit(Form);
  TextToComponent("object Two: TcxButtonEdit\n"
                  "  Properties.Buttons = <\n"
                  "    item\n"
                  "      Kind = bkDown\n"
                  "    end\n"
                  "    item\n"
                  "      Kind = bkText\n"
                  "    end>\n"
                  "end\n",
                  Two);
  ASSERT_EQ(Two->Properties()->Buttons()->Count(), 2);
  EXPECT_EQ(Two->Properties()->Buttons()->Items(0)->Kind(), bkDown);
  EXPECT_EQ(Two->Properties()->Buttons()->Items(1)->Kind(), bkText);
  auto* None = new TcxButtonEdit(Form);
  TextToComponent("object None: TcxButtonEdit\n  Text = 'x'\nend\n", None);
  EXPECT_EQ(None->Properties()->Buttons()->Count(), 0);
  // What an editor writes, it reads back the same.
  const String Written = ComponentToText(Two);
  auto* Again = new TcxButtonEdit(Form);
  TextToComponent(Written, Again);
  EXPECT_EQ(Again->Properties()->Buttons()->Count(), 2);
}

}  // namespace
