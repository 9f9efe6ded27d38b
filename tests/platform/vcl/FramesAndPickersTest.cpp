// Frames read inline from a form's resource, and the combo box, spin edit and bitmap button of
// the class library.

#include "VclTestUtil.h"

#include <functional>

#include "platform/controls/NativeControls.h"
#include "platform/gdi/DC.h"
#include "platform/gdi/Primitives.h"
#include "platform/rtl/Lists.h"
#include "platform/vcl/Buttons.h"
#include "platform/vcl/Dialogs.h"
#include "platform/vcl/Spin.h"
#include "platform/win/Keys.h"

namespace {

class TPickFrame : public TFrame {
  BX_CLASS(TPickFrame, TFrame)
public:
  static void PublishProperties(TPublisher<TPickFrame>& P) {
    P.Method("ListClick", &TPickFrame::ListClick);
  }
  explicit TPickFrame(TComponent* AOwner) : TFrame(AOwner) {}
  void ListClick(TObject*) { ++Clicks; }
  int Clicks = 0;
};

class THostForm : public TForm {
  BX_CLASS(THostForm, TForm)
public:
  explicit THostForm(TComponent* AOwner) : TForm(AOwner, 0) {}
};

const char* const kPickFrame =
    "object PickFrame: TPickFrame\n"
    "  Width = 200\n"
    "  Height = 120\n"
    "  object Lines: TComboBox\n"
    "    Left = 4\n"
    "    Top = 4\n"
    "    Width = 150\n"
    "    Style = csOwnerDrawFixed\n"
    "    ItemHeight = 14\n"
    "    Items.Strings = (\n"
    "      '1'\n"
    "      '2'\n"
    "      '3')\n"
    "    OnChange = ListClick\n"
    "  end\n"
    "  object Box: TPanel\n"
    "    Left = 4\n"
    "    Top = 36\n"
    "    Width = 80\n"
    "    Height = 30\n"
    "    object Size: TSpinEdit\n"
    "      Left = 4\n"
    "      Top = 4\n"
    "      Width = 50\n"
    "      MaxLength = 1\n"
    "      MinValue = 1\n"
    "      MaxValue = 7\n"
    "      Value = 1\n"
    "      EditorEnabled = False\n"
    "    end\n"
    "  end\n"
    "end\n";

const char* const kHostForm =
    "object HostForm: THostForm\n"
    "  Width = 300\n"
    "  Height = 250\n"
    "  inline Frame1: TPickFrame\n"
    "    Left = 10\n"
    "    Top = 20\n"
    "    inherited Box: TPanel\n"
    "      inherited Size: TSpinEdit\n"
    "        MaxValue = 20\n"
    "      end\n"
    "    end\n"
    "  end\n"
    "  object Accept: TBitBtn\n"
    "    Left = 10\n"
    "    Top = 180\n"
    "    Width = 90\n"
    "    Height = 28\n"
    "    Kind = bkOK\n"
    "    Caption = 'Accept'\n"
    "  end\n"
    "end\n";

class FramesAndPickers : public VclTest {
protected:
  void SetUp() override {
    VclTest::SetUp();
    InitNativeControls();
    RegisterClasses({TPickFrame::StaticClass(), THostForm::StaticClass()});
    RegisterFormResource("TPickFrame", kPickFrame);
    RegisterFormResource("THostForm", kHostForm);
  }
  void TearDown() override {
    UnregisterFormResource("THostForm");
    UnregisterFormResource("TPickFrame");
    VclTest::TearDown();
  }
};

TEST_F(FramesAndPickers, AnInlineFrameReadsItsOwnResourceAndTheFormsChanges) {
  std::unique_ptr<THostForm> f(CreateFormOf<THostForm>(nullptr));
  auto* frame = dynamic_cast<TPickFrame*>(f->FindComponent("Frame1"));
  ASSERT_NE(frame, nullptr);
  EXPECT_EQ(frame->Name(), "Frame1");
  EXPECT_EQ(frame->Parent(), f.get());
  EXPECT_EQ(frame->Left(), 10);
  EXPECT_EQ(frame->Width(), 200);  // from the frame's resource
  // The frame's controls belong to the frame; the form's entry changed one of them.
  auto* size = dynamic_cast<TSpinEdit*>(frame->FindComponent("Size"));
  auto* lines = dynamic_cast<TComboBox*>(frame->FindComponent("Lines"));
  ASSERT_TRUE(size && lines);
  EXPECT_EQ(f->FindComponent("Size"), nullptr);
  EXPECT_EQ(size->MaxValue(), 20);
  EXPECT_EQ(size->MinValue(), 1);
  EXPECT_FALSE(size->EditorEnabled());
  EXPECT_EQ(lines->Style(), csOwnerDrawFixed);
  EXPECT_EQ(lines->Items()->Count(), 3);
  // The frame's handler is the frame's method.
  lines->OnChange(lines);
  EXPECT_EQ(frame->Clicks, 1);
  // A frame made by code reads its resource as well.
  std::unique_ptr<TPickFrame> loose(CreateFrameOf<TPickFrame>(nullptr));
  EXPECT_NE(loose->FindComponent("Lines"), nullptr);
  EXPECT_EQ(loose->Width(), 200);
}

TEST_F(FramesAndPickers, AFormThatFailsAfterItsFrameLeavesNothingBehind) {
  // The frame's own read made its controls; the form's read fails later and frees the frame,
  // and its controls with it, without touching them afterwards.
  RegisterFormResource("THostForm",
                       "object HostForm: THostForm\n"
                       "  inline Frame1: TPickFrame\n"
                       "  end\n"
                       "  object Broken: TNoSuchClass\n"
                       "  end\n"
                       "end\n");
  const int before = Screen().FormCount();
  EXPECT_ANY_THROW(CreateFormOf<THostForm>(nullptr));
  EXPECT_EQ(Screen().FormCount(), before);
}

TEST_F(FramesAndPickers, ComboBoxChoosesByKeysAndDrawsItsItems) {
  TForm* f = MakeForm();
  auto* cb = new TComboBox(f);
  cb->SetStyle(csOwnerDrawFixed);
  cb->SetItemHeight(14);
  cb->Items()->Add("solid");
  cb->Items()->Add("dash");
  cb->SetItemIndex(1);
  cb->SetBounds(10, 10, 120, 20);
  cb->SetParent(f);
  std::vector<std::pair<int, bool>> drawn;  // index, the field
  struct TSink {
    std::vector<std::pair<int, bool>>* Out;
    int Changes = 0, Selects = 0;
    void Draw(TWinControl*, int Index, TRect, TOwnerDrawState State) {
      Out->push_back({Index, State.Contains(odComboBoxEdit)});
    }
    void Changed(TObject*) { ++Changes; }
  } sink{&drawn};
  cb->OnDrawItem = TDrawItemEvent(&sink, &TSink::Draw);
  cb->OnChange = TNotifyEvent(&sink, &TSink::Changed);
  f->Show();
  Pump();
  ASSERT_TRUE(cb->HandleAllocated());
  EXPECT_EQ(cb->ItemIndex(), 1);
  EXPECT_EQ(cb->Text(), "dash");
  EXPECT_NE(std::find(drawn.begin(), drawn.end(), std::make_pair(1, true)), drawn.end());
  cb->SetFocus();
  InjectKeyPress(VK_UP);
  Pump();
  EXPECT_EQ(cb->ItemIndex(), 0);
  EXPECT_EQ(sink.Changes, 1);  // without OnSelect, a choice is a change
  // The open list draws its items through the same handler.
  drawn.clear();
  InjectKey(VK_MENU, true);
  InjectKeyPress(VK_DOWN);
  InjectKey(VK_MENU, false);
  Pump();
  EXPECT_TRUE(cb->DroppedDown());
  EXPECT_NE(std::find(drawn.begin(), drawn.end(), std::make_pair(1, false)), drawn.end());
  InjectKeyPress(VK_ESCAPE);
  Pump();
  EXPECT_FALSE(cb->DroppedDown());
  // Items and the choice survive a new window.
  cb->SetSorted(true);
  EXPECT_EQ(cb->Items()->Get(0), "dash");
  EXPECT_EQ(cb->Text(), "solid");
  // A list style takes only an item's name as its text.
  cb->SetText("none");
  EXPECT_EQ(cb->ItemIndex(), -1);
}

TEST_F(FramesAndPickers, SpinEditStepsWithinItsRangeAndCanRefuseTyping) {
  TForm* f = MakeForm();
  auto* se = new TSpinEdit(f);
  se->SetParent(f);
  se->SetMinValue(1);
  se->SetMaxValue(7);
  se->SetValue(9);
  EXPECT_EQ(se->Value(), 7);
  f->Show();
  Pump();
  se->SetFocus();
  InjectKeyPress(VK_UP);
  Pump();
  EXPECT_EQ(se->Value(), 7);
  InjectKeyPress(VK_DOWN);
  InjectKeyPress(VK_DOWN);
  Pump();
  EXPECT_EQ(se->Value(), 5);
  // The arrows of the button step too.
  const TPoint up = At(se, se->ClientWidth() - 5, 3);
  InjectClick(up.x, up.y);
  Pump();
  EXPECT_EQ(se->Value(), 6);
  // Letters never reach the text; without the editor, neither do digits.
  InjectText("x");
  Pump();
  EXPECT_EQ(se->Text().find('x'), String::npos);
  se->SetEditorEnabled(false);
  se->SelectAll();
  InjectText("3");
  Pump();
  EXPECT_EQ(se->Value(), 6);
  InjectKeyPress(VK_DOWN);
  Pump();
  EXPECT_EQ(se->Value(), 5);
  // Text that is no number reads as MinValue; a typed value out of range is brought in on exit.
  se->SetText("abc");
  EXPECT_EQ(se->Value(), 1);
  se->SetEditorEnabled(true);
  se->SetText("12");
  auto* other = new TEdit(f);
  other->SetParent(f);
  other->SetTop(100);
  other->SetFocus();
  Pump();
  EXPECT_EQ(se->Text(), "7");
}

TEST_F(FramesAndPickers, BitBtnKindGivesCaptionResultAndGlyph) {
  std::unique_ptr<THostForm> f(CreateFormOf<THostForm>(nullptr));
  auto* accept = dynamic_cast<TBitBtn*>(f->FindComponent("Accept"));
  ASSERT_NE(accept, nullptr);
  EXPECT_EQ(accept->Caption(), "Accept");  // the caption after the kind stays
  EXPECT_EQ(accept->ModalResult(), mrOk);
  EXPECT_TRUE(accept->Default());
  // Shown modal: the kind's green check is drawn left of the caption, and Enter clicks the
  // default button, which closes the form with its result.
  struct TIdle {
    std::function<void()> Step;
    int Calls = 0;
    void Idle(TObject*, bool& Done) {
      Done = false;
      if (++Calls == 2) Step();
    }
  } idle;
  int green = 0;
  idle.Step = [&] {
    UpdateScreen();
    HDC dc = GetDC(nullptr);
    const TPoint origin = At(accept, 0, 0);
    for (int y = 0; y < accept->Height(); ++y)
      for (int x = 0; x < accept->Width() / 2; ++x)
        if (GetPixel(dc, origin.x + x, origin.y + y) == RGB(0, 128, 0)) ++green;
    ReleaseDC(nullptr, dc);
    InjectKeyPress(VK_RETURN);
  };
  Application().OnIdle = TIdleEvent(&idle, &TIdle::Idle);
  EXPECT_EQ(f->ShowModal(), mrOk);
  Application().OnIdle = nullptr;
  EXPECT_GT(green, 5);
}

}  // namespace
