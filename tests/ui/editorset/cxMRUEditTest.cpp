// The MRU editor: commits by Enter, by a row chosen and by a typed text validated; the cap; the
// first entry committed again; stepping through the list; the ellipsis button and its glyph;
// runtime data passed between settings; the buttons drawn.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "DropDownTestUtil.h"
#include "platform/win/ScreenReference.h"
#include "ui/editorset/cxMRUEdit.h"

namespace {

class MRUEditTest : public ddtest::DropDownTest {
protected:
  TcxMRUEdit* MakeMRU(std::initializer_list<const char*> AItems, int AX = 20, int AY = 20) {
    auto* E = MakeCombo<TcxMRUEdit>({}, AX, AY);
    for (const char* Item : AItems) E->Properties()->LookupItems()->Add(Item);
    E->Properties()->OnNewLookupDisplayText = TcxNewLookupDisplayTextEvent(this, &MRUEditTest::NewText);
    E->Properties()->OnButtonClick = TNotifyEvent(this, &MRUEditTest::Ellipsis);
    return E;
  }
  void NewText(TObject*, const String& AText) { NewTexts.push_back(AText); }
  void Ellipsis(TObject*) { ++EllipsisClicks; }
  static std::string List(TcxMRUEdit* E) {
    std::string S;
    TStringList* L = E->Properties()->LookupItems();
    for (int I = 0; I < L->Count(); ++I) S += (I ? "," : "") + L->Strings(I);
    return S;
  }
  void Commit(TcxMRUEdit* E, const char* AText) {
    E->SetFocus();
    Pump();
    E->SelectAll();
    Type(AText);
    Key(VK_RETURN);
  }
  std::vector<String> NewTexts;
  int EllipsisClicks = 0;
};

TEST_F(MRUEditTest, CommittedTextsGoToTheTop) {
  TcxMRUEdit* E = MakeMRU({"a", "b", "c"});
  const struct {
    const char* Text;
    const char* List;
    size_t NewTexts;
  } cases[] = {
      {"b", "b,a,c", 0},
      {"d", "d,b,a,c", 1},
      {"d", "d,b,a,c", 1},  // already first: nothing, no event
      {"C", "c,d,b,a", 1},  // found ignoring case: moves up
      {"", "c,d,b,a", 1},   // an empty text is ignored
  };
  for (const auto& c : cases) {
    Commit(E, c.Text);
    EXPECT_EQ(List(E), c.List) << c.Text;
    EXPECT_EQ(NewTexts.size(), c.NewTexts) << c.Text;
  }
  EXPECT_EQ(NewTexts[0], "d");
}

TEST_F(MRUEditTest, TheCapTrimsTheEnd) {
  TcxMRUEdit* E = MakeMRU({"a", "b", "c"});
  E->Properties()->SetMaxItemCount(3);
  Commit(E, "d");
  EXPECT_EQ(List(E), "d,a,b");
  E->Properties()->SetMaxItemCount(2);
  EXPECT_EQ(List(E), "d,a");
  E->Properties()->SetMaxItemCount(-4);
  EXPECT_EQ(E->Properties()->MaxItemCount(), 0);
  Commit(E, "e");
  Commit(E, "f");
  EXPECT_EQ(List(E), "f,e,d,a");
}

TEST_F(MRUEditTest, SteppingDoesNotReorderAndAChosenRowMovesUp) {
  TcxMRUEdit* E = MakeMRU({"a", "b", "c"});
  E->SetFocus();
  Pump();
  Key(VK_DOWN);
  Key(VK_DOWN);
  EXPECT_EQ(E->Text(), "b");
  EXPECT_EQ(List(E), "a,b,c");
  // Enter with a row highlighted in the open list takes the row (as a choice), not the text.
  Open(E);
  ASSERT_TRUE(E->DroppedDown());
  Key(VK_DOWN);
  Key(VK_RETURN);
  EXPECT_FALSE(E->DroppedDown());
  EXPECT_EQ(E->Text(), "c");
  EXPECT_EQ(List(E), "c,a,b");
  // A row clicked with the mouse moves to the top.
  Open(E);
  ASSERT_TRUE(E->DroppedDown());
  TcxCustomComboBoxListBox* L = E->ListBox();
  const TRect R = L->ItemRect(2);
  ClickAt(L, (R.left + R.right) / 2, (R.top + R.bottom) / 2);
  EXPECT_EQ(E->Text(), "b");
  EXPECT_EQ(List(E), "b,c,a");
  EXPECT_TRUE(NewTexts.empty());
}

TEST_F(MRUEditTest, ATypedTextValidatedIsAdded) {
  TcxMRUEdit* E = MakeMRU({"a"});
  auto* Other = MakeCombo<TcxComboBox>({}, 20, 80);
  E->SetFocus();
  Pump();
  Type("typed");
  Other->SetFocus();
  Pump();
  EXPECT_EQ(List(E), "typed,a");
  EXPECT_EQ(VarToStr(E->EditValue()), "typed");
}

TEST_F(MRUEditTest, TheEllipsisButton) {
  TcxMRUEdit* E = MakeMRU({});
  TcxEditButtons* B = E->Properties()->Buttons();
  ASSERT_EQ(B->Count(), 2);
  EXPECT_EQ(B->Items(0)->Kind(), bkDown);
  EXPECT_EQ(B->Items(1)->Kind(), bkEllipsis);
  EXPECT_EQ(B->DefaultButtonIndex(), 1);
  EXPECT_EQ(E->Properties()->DropDownListStyle(), lsEditList);
  int BaseClicks = 0;
  struct Counter {
    int* N;
    void Click(TObject*, int) { ++*N; }
  } C{&BaseClicks};
  static_cast<TcxCustomEditProperties*>(E->Properties())->OnButtonClick = TcxEditButtonClickEvent(&C, &Counter::Click);
  // A click on the ellipsis, and the click key (Ctrl+Enter).
  ClickAt(E, E->Width() - 4, E->Height() / 2);
  EXPECT_EQ(EllipsisClicks, 1);
  EXPECT_FALSE(E->DroppedDown());
  E->SetFocus();
  Pump();
  InjectKey(VK_CONTROL, true);
  Key(VK_RETURN);
  InjectKey(VK_CONTROL, false);
  Pump();
  EXPECT_EQ(EllipsisClicks, 2);
  EXPECT_EQ(BaseClicks, 0);
  // A glyph goes to the ellipsis; without the ellipsis, to the drop-down button.
  TBitmap Glyph(8, 8);
  E->Properties()->SetButtonGlyph(&Glyph);
  EXPECT_EQ(B->Items(1)->Kind(), bkGlyph);
  EXPECT_EQ(B->Items(0)->Kind(), bkDown);
  E->Properties()->SetShowEllipsis(false);
  EXPECT_FALSE(B->Items(1)->Visible());
  EXPECT_EQ(B->Items(0)->Kind(), bkGlyph);
  EXPECT_EQ(B->Items(1)->Kind(), bkEllipsis);
  E->Properties()->SetButtonGlyph(nullptr);
  EXPECT_EQ(B->Items(0)->Kind(), bkDown);
  E->Properties()->SetShowEllipsis(true);
  EXPECT_TRUE(B->Items(1)->Visible());
  EXPECT_EQ(B->Items(1)->Kind(), bkEllipsis);
  EXPECT_EQ(B->Items(0)->Kind(), bkDown);
}

TEST_F(MRUEditTest, RuntimeDataAndAssign) {
  TcxMRUEditProperties A(nullptr), Target(nullptr);
  A.LookupItems()->Add("x");
  A.LookupItems()->Add("y");
  A.SetMaxItemCount(5);
  A.CopyRuntimeDataTo(&Target);
  EXPECT_EQ(Target.LookupItems()->Count(), 2);
  EXPECT_EQ(Target.MaxItemCount(), 0);
  TcxComboBoxProperties Plain(nullptr);
  A.CopyRuntimeDataTo(&Plain);  // not MRU settings: nothing
  EXPECT_EQ(Plain.Items()->Count(), 0);
  A.SetShowEllipsis(false);
  Target.Assign(&A);
  EXPECT_EQ(Target.MaxItemCount(), 5);
  EXPECT_FALSE(Target.ShowEllipsis());
  cxMRUEditRegister();
  TcxRegisteredClasses* R = GetEditPropertiesRegistry();
  const int I = R->GetIndexByClass(TcxMRUEditProperties::StaticClass());
  ASSERT_GE(I, 0);
  EXPECT_EQ(R->CaptionOf(I),
            "MRUEdit|Represents a text editor displaying the list of most recently used items (MRU) within a dropdown "
            "window");
  cxMRUEditUnregister();
}

TEST_F(MRUEditTest, HandlersMayFreeTheEditor) {
  for (int Which = 0; Which < 2; ++Which) {
    TcxMRUEdit* E = MakeMRU({"a"});
    struct Freer {
      TcxMRUEdit* E;
      void Free(TObject*) { delete E; }
      void FreeOnText(TObject*, const String&) { delete E; }
    } F{E};
    if (Which == 0) {
      E->Properties()->OnNewLookupDisplayText = TcxNewLookupDisplayTextEvent(&F, &Freer::FreeOnText);
      Commit(E, "new");
    } else {
      E->Properties()->OnButtonClick = TNotifyEvent(&F, &Freer::Free);
      ClickAt(E, E->Width() - 4, E->Height() / 2);
    }
    Pump();
  }
}

TEST_F(MRUEditTest, ButtonsDrawn) {
  Form = MakeForm(0, 0, 300, 80);
  Form->SetBorderStyle(bsNone);
  Form->SetColor(clBtnFace);
  Form->Show();
  TcxMRUEdit* A = MakeMRU({"recent"}, 10, 10);
  A->SetText("recent");
  TcxMRUEdit* B = MakeMRU({}, 150, 10);
  B->Properties()->SetShowEllipsis(false);
  TcxMRUEdit* C = MakeMRU({}, 10, 45);
  TBitmap Glyph(7, 7);
  // White at the bottom-left corner: the glyph's transparent colour.
  Glyph.Canvas()->Brush()->SetColor(clWhite);
  Glyph.Canvas()->FillRect(TRect{0, 0, 7, 7});
  Glyph.Canvas()->Brush()->SetColor(clRed);
  Glyph.Canvas()->FillRect(TRect{1, 0, 7, 6});
  C->Properties()->SetButtonGlyph(&Glyph);
  Pump();
  ExpectBitmapMatchesReference(Capture(Form)->Handle(), "tests/ui/editorset", "ui_editorset", "cxMRUEditButtons");
}

}  // namespace
