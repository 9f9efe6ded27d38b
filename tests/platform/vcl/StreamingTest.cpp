#include "VclTestUtil.h"

#include "platform/vcl/ActnList.h"
#include "platform/vcl/ExtCtrls.h"

namespace {

class TDemoForm : public TForm {
  BX_CLASS(TDemoForm, TForm)
public:
  explicit TDemoForm(TComponent* AOwner) : TForm(AOwner, 0) {}
};

const char* const kDemo =
    "object DemoForm: TDemoForm\n"
    "  Left = 20\n"
    "  Top = 30\n"
    "  Caption = 'Demo'\n"
    "  ClientWidth = 300\n"
    "  ClientHeight = 200\n"
    "  Menu = MainMenu1\n"
    "  Position = poScreenCenter\n"
    "  object Panel1: TPanel\n"
    "    Height = 40\n"
    "    Align = alTop\n"
    "    Caption = 'Top'\n"
    "    BevelOuter = bvLowered\n"
    "  end\n"
    "  object Panel2: TPanel\n"
    "    Align = alClient\n"
    "    PopupMenu = PopupMenu1\n"
    "    Color = clWhite\n"
    "    object Panel3: TPanel\n"
    "      Left = 5\n"
    "      Top = 5\n"
    "      Width = 50\n"
    "      Height = 20\n"
    "      Anchors = [akRight, akBottom]\n"
    "    end\n"
    "  end\n"
    "  object MainMenu1: TMainMenu\n"
    "    object File1: TMenuItem\n"
    "      Caption = '&File'\n"
    "      object Exit1: TMenuItem\n"
    "        Caption = 'E&xit'\n"
    "        ShortCut = 16472\n"
    "      end\n"
    "    end\n"
    "  end\n"
    "  object PopupMenu1: TPopupMenu\n"
    "  end\n"
    "  object Timer1: TTimer\n"
    "    Interval = 250\n"
    "  end\n"
    "end\n";

using StreamingTest = VclTest;

TEST_F(StreamingTest, FormsAreReadFromTheirResourceAndWrittenBack) {
  RegisterFormResource("TDemoForm", kDemo);
  std::unique_ptr<TDemoForm> f(CreateFormOf<TDemoForm>(nullptr));
  EXPECT_EQ(f->Name(), "DemoForm");
  EXPECT_EQ(f->Caption(), "Demo");
  EXPECT_EQ(f->ClientWidth(), 300);
  EXPECT_EQ(f->ClientHeight(), 200);
  EXPECT_EQ(f->Position(), poScreenCenter);
  auto* p1 = static_cast<TPanel*>(f->FindComponent("Panel1"));
  auto* p2 = static_cast<TPanel*>(f->FindComponent("Panel2"));
  auto* p3 = static_cast<TPanel*>(f->FindComponent("Panel3"));
  ASSERT_TRUE(p1 && p2 && p3);
  EXPECT_EQ(p1->Parent(), f.get());
  EXPECT_EQ(p3->Parent(), p2);
  EXPECT_EQ(p1->Width(), 300);
  EXPECT_EQ(p1->BevelOuter(), bvLowered);
  EXPECT_EQ(p2->Top(), 40);
  EXPECT_EQ(p2->Height(), 160);
  EXPECT_EQ(p2->Color(), clWhite);
  EXPECT_TRUE(p3->Anchors() == (TAnchors{akRight, akBottom}));
  EXPECT_EQ(p2->PopupMenu(), f->FindComponent("PopupMenu1"));
  ASSERT_NE(f->Menu(), nullptr);
  auto* exit1 = static_cast<TMenuItem*>(f->FindComponent("Exit1"));
  ASSERT_NE(exit1, nullptr);
  EXPECT_EQ(exit1->Parent(), f->FindComponent("File1"));
  EXPECT_EQ(ShortCutToText(exit1->ShortCut()), "Ctrl+X");
  EXPECT_EQ(static_cast<TTimer*>(f->FindComponent("Timer1"))->Interval(), 250u);

  String text = ComponentToText(f.get());
  EXPECT_NE(text.find("object Panel3: TPanel"), String::npos) << text;
  EXPECT_NE(text.find("Anchors = [akRight, akBottom]"), String::npos) << text;
  EXPECT_NE(text.find("ShortCut = 16472"), String::npos) << text;
  EXPECT_NE(text.find("Color = clWhite"), String::npos) << text;
  EXPECT_EQ(text.find("ParentFont = False\n    "), String::npos) << text;  // children keep the form's font
  // Read back into a new form: the same tree.
  TForm copy(nullptr, 0);
  TextToComponent(text, &copy);
  EXPECT_NE(copy.FindComponent("Exit1"), nullptr);
  EXPECT_EQ(static_cast<TControl*>(copy.FindComponent("Panel3"))->Parent(), copy.FindComponent("Panel2"));
  UnregisterFormResource("TDemoForm");
}

TEST_F(StreamingTest, AMalformedResourceRaisesAndLeavesNothingBehind) {
  RegisterFormResource("TDemoForm", "object DemoForm: TDemoForm\n  object P: TNoSuchClass\n  end\nend\n");
  int before = Screen().FormCount();
  EXPECT_ANY_THROW(CreateFormOf<TDemoForm>(nullptr));
  EXPECT_EQ(Screen().FormCount(), before);
  UnregisterFormResource("TDemoForm");
}

}  // namespace

// Controls anchored to the right and bottom keep their stored places when the stored client
// size differs from the size the form had before it was read.
TEST_F(StreamingTest, AnchoredControlsKeepTheirPlacesInTheStoredClientSize) {
  RegisterFormResource("TDemoForm",
                       "object DemoForm: TDemoForm\n"
                       "  Width = 500\n"
                       "  Height = 400\n"
                       "  ClientWidth = 289\n"
                       "  ClientHeight = 84\n"
                       "  object Panel1: TPanel\n"
                       "    Left = 210\n"
                       "    Top = 54\n"
                       "    Width = 75\n"
                       "    Height = 25\n"
                       "    Anchors = [akRight, akBottom]\n"
                       "  end\n"
                       "end\n");
  std::unique_ptr<TDemoForm> f(CreateFormOf<TDemoForm>(nullptr));
  EXPECT_EQ(f->ClientWidth(), 289);
  EXPECT_EQ(f->ClientHeight(), 84);
  auto* panel = static_cast<TPanel*>(f->FindComponent("Panel1"));
  ASSERT_NE(panel, nullptr);
  EXPECT_EQ(panel->Left(), 210);
  EXPECT_EQ(panel->Top(), 54);
  // Anchors still work afterwards.
  f->SetClientWidth(389);
  EXPECT_EQ(panel->Left(), 310);
  UnregisterFormResource("TDemoForm");
}
