// The text editor's keyboard and wheel: the incremental search over the lookup items, the keys of
// each editing style, stepping through the items, and which keys and characters change the value.

#include <gtest/gtest.h>

#include <sstream>

#include "TextEditTestUtil.h"

using namespace texttest;

namespace {

class TextEditKeysTest : public TextEditTest {
protected:
  // Runs keys written as words: a single character is typed, BS DEL LEFT RIGHT UP DOWN PGUP PGDN
  // HOME END ENTER are keys, a leading ^ holds Ctrl.
  void Run(const std::string& AKeys) {
    std::istringstream In(AKeys);
    std::string Word;
    static const std::pair<const char*, UINT> Names[] = {
        {"BS", VK_BACK},   {"DEL", VK_DELETE}, {"LEFT", VK_LEFT}, {"RIGHT", VK_RIGHT}, {"UP", VK_UP},
        {"DOWN", VK_DOWN}, {"PGUP", VK_PRIOR}, {"PGDN", VK_NEXT}, {"HOME", VK_HOME},   {"END", VK_END},
        {"ENTER", VK_RETURN}};
    while (In >> Word) {
      const bool Ctrl = Word[0] == '^' && Word.size() > 1;
      if (Ctrl) Word.erase(0, 1);
      UINT Code = 0;
      for (const auto& [Name, Vk] : Names)
        if (Word == Name) Code = Vk;
      if (Code == 0) {
        Type(Word.c_str());
        continue;
      }
      if (Ctrl) {
        CtrlKey(Code);
      } else {
        Key(Code);
      }
    }
  }
};

TEST_F(TextEditKeysTest, EditingStylesAndTheIncrementalSearch) {
  struct TCase {
    const char* Name;
    int Style;
    const char* Text;  // set by code; the caret then goes to Start with Length selected
    int Start, Length;
    const char* Keys;
    const char* WantText;
    int WantStart, WantLength;
    bool WantMatch;
    int WantClicks;
    int WantAfterKeys;  // keys that reached the after-key-down handler
  };
  // A plain text editor (no stepping through the items) for the free style, a list editor for
  // the others; Backspace reaches the handler from the key, which changes nothing itself.
  const int Plain = -1;
  const TCase Cases[] = {
      {"a completes", esEdit, "", 0, 0, "a", "Apple", 1, 4, true, 1, 0},
      {"p narrows", esEdit, "", 0, 0, "a p", "Apple", 2, 3, true, 1, 0},
      {"r moves on", esEdit, "", 0, 0, "a p r", "Apricot", 3, 4, true, 2, 0},
      {"backspace searches the shorter prefix", esEdit, "", 0, 0, "a p r BS", "Apple", 2, 3, true, 3, 1},
      {"no item: typed over the tail", esEdit, "", 0, 0, "a p x", "Apx", 3, 0, false, 2, 0},
      {"middle of a free text", esEdit, "Ban", 1, 0, "x", "Bxan", 2, 0, false, 0, 0},
      {"left ends the match", esEdit, "", 0, 0, "a LEFT", "Apple", 1, 0, false, 1, 0},
      {"plain navigation keys go on", Plain, "abc", 1, 0, "UP DOWN PGUP PGDN", "abc", 1, 0, false, 0, 4},
      {"home and end move the caret", Plain, "abc", 1, 0, "END", "abc", 3, 0, false, 0, 0},
      {"enter in a match selects all", esEdit, "", 0, 0, "a ENTER", "Apple", 0, 5, true, 1, 0},
      {"fixed list completes", esFixedList, "", 0, 0, "b", "Banana", 1, 5, true, 1, 0},
      {"fixed list refuses and keeps the match", esFixedList, "", 0, 0, "b x", "Banana", 1, 5, true, 1, 0},
      {"fixed list keys do not edit", esFixedList, "Banana", 0, 0, "LEFT RIGHT DEL", "Banana", 0, 0, false, 0, 3},
      {"edit list delete deletes nothing", esEditList, "Banana", 2, 0, "DEL", "Banana", 2, 0, false, 0, 1},
      {"edit list refuses a stranger", esEditList, "Banana", 6, 0, "z", "Banana", 6, 0, true, 0, 0},
      {"down on the last item", esFixedList, "Banana", 0, 0, "DOWN", "Banana", 0, 0, false, 0, 0},
      {"ctrl page up goes first", esFixedList, "Banana", 0, 0, "^PGUP", "Apple", 0, 5, false, 1, 0},
      {"up steps back", esEditList, "Banana", 0, 0, "UP", "Apricot", 0, 7, false, 1, 0},
      // Nothing before the caret: Backspace changes nothing, no search begins, the value stays.
      {"backspace at the start", esEditList, "Apple", 0, 0, "BS", "Apple", 0, 0, false, 0, 1},
  };
  for (const TCase& C : Cases) {
    SCOPED_TRACE(C.Name);
    TcxTextEdit* E;
    if (C.Style == Plain) {
      E = MakeTextEdit(20, 20, {"Apple", "Apricot", "Banana"});
    } else {
      auto* L = MakeTextEdit<TListTextEdit>(20, 20, {"Apple", "Apricot", "Banana"});
      L->SetStyle(C.Style);
      E = L;
    }
    E->SetText(C.Text);
    if (TcxCustomTextEditLookupData* L = E->LookupData()) L->SyncListWithText();
    E->SetFocus();
    Pump();
    E->SetSelection(C.Start, C.Length);
    Clicks = 0;
    AfterKeys.clear();
    Run(C.Keys);
    EXPECT_EQ(E->Text(), C.WantText);
    IcxInnerTextEdit* Inner = E->QueryInnerTextEdit();
    EXPECT_EQ(Inner->GetSelStart(), C.WantStart);
    EXPECT_EQ(Inner->GetSelLength(), C.WantLength);
    EXPECT_EQ(E->IsSearchMatch(), C.WantMatch);
    EXPECT_EQ(Clicks, C.WantClicks);
    EXPECT_EQ(int(AfterKeys.size()), C.WantAfterKeys);
    delete E;
  }
}

TEST_F(TextEditKeysTest, BackspaceAtTheStartKeepsTheValue) {
  auto* E = MakeTextEdit<TListTextEdit>(20, 20, {"Apple", "Banana"});
  E->SetStyle(esEditList);
  E->SetEditValue(Variant("Banana"));
  E->SetFocus();
  Pump();
  E->SetSelection(0, 0);
  Key(VK_BACK);
  EXPECT_EQ(E->Text(), "Banana");
  EXPECT_FALSE(E->EditModified());
  Key(VK_TAB);
  EXPECT_EQ(VarToStr(E->EditValue()), "Banana");
}

TEST_F(TextEditKeysTest, TheWheelStepsThroughTheItems) {
  auto* E = MakeTextEdit<TListTextEdit>(20, 20, {"Apple", "Apricot", "Banana"});
  E->SetStyle(esFixedList);
  E->SetItemIndex(2);
  E->SetFocus();
  Pump();
  Clicks = 0;
  const TPoint P = At(E, 10, 10);
  InjectMouseMove(P.x, P.y);
  InjectMouseWheel(-120);  // towards the user, on the last item
  Pump();
  EXPECT_EQ(E->ItemIndex(), 2);
  EXPECT_EQ(Clicks, 0);
  InjectMouseWheel(120);
  Pump();
  EXPECT_EQ(E->ItemIndex(), 1);
  EXPECT_EQ(E->Text(), "Apricot");
  EXPECT_EQ(Clicks, 1);
  // A plain text editor does not step.
  TcxTextEdit* Plain = MakeTextEdit(20, 60, {"Apple", "Apricot"});
  Plain->SetFocus();
  Pump();
  InjectMouseWheel(120);
  Pump();
  EXPECT_EQ(Plain->Text(), "");
}

TEST_F(TextEditKeysTest, ValueChangingKeysAndCharacters) {
  auto* List = MakeTextEdit<TListTextEdit>(20, 20, {"Apple"});
  TcxTextEdit* Plain = MakeTextEdit(20, 60);
  struct TCase {
    UINT Key;
    TShiftState Shift;
    bool List, Plain;
  };
  const TCase Cases[] = {{VK_DELETE, {}, true, true},   {VK_UP, {}, true, false},  {VK_UP, {ssAlt}, false, false},
                         {VK_NEXT, {}, true, false},    {VK_LEFT, {}, false, false}};
  for (const TCase& C : Cases) {
    EXPECT_EQ(List->IsValueChangingKey(uint16_t(C.Key), C.Shift), C.List) << C.Key;
    EXPECT_EQ(Plain->IsValueChangingKey(uint16_t(C.Key), C.Shift), C.Plain) << C.Key;
  }
  for (char32_t C : {U'\b', char32_t(22), char32_t(24), U'a', U' '}) EXPECT_TRUE(Plain->IsValueChangingChar(C)) << int(C);
  for (char32_t C : {char32_t(3), char32_t(1), char32_t(13)}) EXPECT_FALSE(Plain->IsValueChangingChar(C)) << int(C);
}

}  // namespace
