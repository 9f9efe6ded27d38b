// The mask editor: its settings (mask, kind, case, maximum length), the texts it shows focused
// and unfocused, keys and characters through its mode on the application's masks, validation
// with the mask and the bounds, stored values the mask does not fit, and the keys it sends
// itself.

#include <gtest/gtest.h>

#include <sstream>

#include "TextEditTestUtil.h"
#include "ui/editors/cxMaskEdit.h"

using namespace texttest;

namespace {

const char* const VertexMask = "[-]{0,1}[0-9]{0,3}[.]{0,1}[0-9]{0,13}";
const char* const ElevationMask = "[-]{0,1}[0-9]{0,5}";

class MaskEditTest : public TextEditTest {
protected:
  void SetUp() override {
    TextEditTest::SetUp();
    Application().OnException = TExceptionEvent(this, &MaskEditTest::Shown);
  }
  void TearDown() override {
    Application().OnException = TExceptionEvent();
    TextEditTest::TearDown();
  }
  void Shown(TObject*, const Exception& E) { Errors.push_back(E.Message()); }

  TcxMaskEdit* MakeMaskEdit(TcxEditMaskKind AKind, const char* AMask, int AY = 20) {
    auto* E = MakeTextEdit<TcxMaskEdit>(20, AY);
    E->Properties()->SetMaskKind(AKind);
    E->Properties()->SetEditMask(AMask);
    return E;
  }
  void Focus(TWinControl* C) {
    C->SetFocus();
    Pump();
  }
  // Runs keys written as words: BS DEL LEFT RIGHT HOME END ENTER are keys (^ holds Ctrl), any
  // other word is typed.
  void Run(const std::string& AKeys) {
    std::istringstream In(AKeys);
    std::string Word;
    static const std::pair<const char*, UINT> Names[] = {{"BS", VK_BACK},     {"DEL", VK_DELETE}, {"LEFT", VK_LEFT},
                                                         {"RIGHT", VK_RIGHT}, {"HOME", VK_HOME},  {"END", VK_END},
                                                         {"ENTER", VK_RETURN}};
    while (In >> Word) {
      const bool Ctrl = Word[0] == '^' && Word.size() > 1;
      if (Ctrl) Word.erase(0, 1);
      UINT Code = 0;
      for (const auto& [Name, Vk] : Names)
        if (Word == Name) Code = Vk;
      if (Code == 0)
        Type(Word.c_str());
      else if (Ctrl)
        CtrlKey(Code);
      else
        Key(Code);
    }
  }
  std::vector<String> Errors;
};

TEST_F(MaskEditTest, BlankMaskIsThePlainTextEditor) {
  TcxMaskEdit* E = MakeMaskEdit(emkStandard, " \t ");
  E->Properties()->SetMaxLength(3);
  E->Properties()->SetEditMask("  ");
  EXPECT_FALSE(E->MaskInEffect());
  EXPECT_EQ(E->Properties()->MaxLength(), 3);
  Focus(E);
  Run("abcd LEFT x");
  EXPECT_EQ(E->Text(), "abc");
  E->Properties()->SetMaxLength(0);
  Run("END d");
  EXPECT_EQ(E->Text(), "abcd");
}

TEST_F(MaskEditTest, MaskSettings) {
  TcxMaskEdit* E = MakeMaskEdit(emkStandard, "");
  TcxMaskEditProperties* P = E->Properties();
  P->SetMaxLength(5);
  // Any mask decides the length itself.
  P->SetEditMask("(999)000-0000;1;_");
  EXPECT_EQ(P->MaxLength(), 0);
  P->SetMaxLength(7);
  EXPECT_EQ(P->MaxLength(), 0);
  EXPECT_EQ(P->GetEmptyMaskText(), "(   )   -    ");

  // A picture mask means nothing as an expression: switching to an expression kind clears it;
  // between the two expression kinds it stays; kind and mask set together keep the new mask.
  P->SetMaskKind(emkRegExpr);
  EXPECT_EQ(P->StoredEditMask(), "");
  EXPECT_EQ(E->Mode()->Kind(), emkRegExpr);
  P->SetEditMask("[0-9]{0,3}");
  P->SetMaskKind(emkRegExprEx);
  EXPECT_EQ(P->StoredEditMask(), "[0-9]{0,3}");
  EXPECT_EQ(E->Mode()->Kind(), emkRegExprEx);
  P->SetMaskKind(emkRegExpr);
  P->BeginUpdate();
  P->SetMaskKind(emkStandard);
  P->SetEditMask("000");
  P->EndUpdate();
  EXPECT_EQ(P->StoredEditMask(), "000");
  EXPECT_EQ(E->Mode()->Kind(), emkStandard);
  EXPECT_EQ(E->Mode()->MaskText(), "000");

  // A broken expression is refused and the mask in effect stays.
  P->SetMaskKind(emkRegExpr);
  P->SetEditMask("[0-9]{0,3}");
  try {
    P->SetEditMask("(");
    ADD_FAILURE() << "no error";
  } catch (const EcxMaskEditError& Error) {
    EXPECT_EQ(Error.Message().rfind("Regular expression errors:\r\n", 0), 0u) << Error.Message();
  }
  EXPECT_EQ(P->EditMask(), "[0-9]{0,3}");
  EXPECT_EQ(E->Mode()->MaskText(), "[0-9]{0,3}");

  // Upper or lower case makes the expression case-insensitive whatever is asked.
  P->SetCaseInsensitive(false);
  EXPECT_FALSE(P->CaseInsensitive());
  P->SetCharCase(ecUpperCase);
  EXPECT_TRUE(P->CaseInsensitive());
  P->SetCharCase(ecLowerCase);
  P->SetCaseInsensitive(false);
  EXPECT_TRUE(P->CaseInsensitive());

  // A mask turns off the lookup items and the display formats.
  EXPECT_EQ(E->LookupData(), nullptr);
  EXPECT_EQ(P->GetFormatOptions(), 0);
}

TEST_F(MaskEditTest, StandardMaskShownUnfocusedAndFocused) {
  TcxMaskEdit* E = MakeMaskEdit(emkStandard, "(999)000-0000;0;_");
  TcxMaskEdit* Other = MakeMaskEdit(emkStandard, "", 60);
  E->SetEditValue(Variant("1234567"));
  EXPECT_EQ(E->Text(), "1234567   ");
  Focus(E);
  EXPECT_EQ(E->Text(), "(123)456-7___");
  EXPECT_EQ(VarToStr(E->EditValue()), "1234567");
  Focus(Other);
  EXPECT_EQ(E->Text(), "1234567   ");

  E->Properties()->SetAlwaysShowBlanksAndLiterals(true);
  EXPECT_EQ(E->Text(), "(123)456-7___");
  // Grid cells show the value through the same formatting.
  EXPECT_EQ(E->Properties()->GetValueDisplayText(Variant("1234567"), false, true), "(123)456-7___");
}

TEST_F(MaskEditTest, KeysOnStandardMasks) {
  struct TCase {
    const char* Name;
    const char* Mask;
    const char* Keys;
    const char* WantText;
    int WantStart, WantLength;
  };
  const TCase Cases[] = {
      {"home lands on the first digit", "(999)000-0000;1;_", "HOME", "(___)___-____", 1, 1},
      {"typing overwrites and steps over literals", "(999)000-0000;1;_", "HOME 1234", "(123)4__-____", 6, 1},
      {"a refused character is dropped", "(999)000-0000;1;_", "HOME a", "(___)___-____", 1, 1},
      {"ctrl left goes to the first editable position", "(999)000-0000;1;_", "HOME 12345 ^LEFT", "(123)45_-____", 1, 1},
      {"backspace blanks the digit before", "(999)000-0000;1;_", "HOME 123 BS", "(12_)___-____", 3, 1},
      {"delete blanks the digit under the caret", "(999)000-0000;1;_", "HOME 123 HOME DEL", "(_23)___-____", 1, 1},
      {"end goes past the text", "(999)000-0000;1;_", "END", "(___)___-____", 13, 0},
  };
  for (const TCase& C : Cases) {
    SCOPED_TRACE(C.Name);
    TcxMaskEdit* E = MakeMaskEdit(emkStandard, C.Mask);
    Focus(E);
    Run(C.Keys);
    EXPECT_EQ(E->Text(), C.WantText);
    EXPECT_EQ(E->GetSelectionStart(), C.WantStart);
    EXPECT_EQ(E->GetSelectionLength(), C.WantLength);
    delete E;
  }
}

// What the application's regular-expression masks do with keys: the text, the caret, the beep
// of a refused character (BeepOnError on), and Enter's validation.
TEST_F(MaskEditTest, ApplicationMasks) {
  struct TCase {
    const char* Name;
    const char* Mask;
    const char* Keys;
    const char* WantText;
    int WantCaret;
    int WantBeeps;
    const char* WantError;  // after Enter; "" when the text is valid
  };
  const TCase Cases[] = {
      {"a longitude", VertexMask, "-122.4194155", "-122.4194155", 12, 0, ""},
      {"one digit", VertexMask, "1", "1", 1, 0, ""},
      {"two digits", VertexMask, "12", "12", 2, 0, ""},
      {"a fourth integer digit is a decimal start", VertexMask, "1234", "1234", 4, 0, ""},
      {"a leading point", VertexMask, ".5", ".5", 2, 0, ""},
      {"a lone minus ends a word of the mask", VertexMask, "-", "-", 1, 0, ""},
      {"a lone point ends a word of the mask", VertexMask, ".", ".", 1, 0, ""},
      {"a trailing point ends a word of the mask", VertexMask, "12.", "12.", 3, 0, ""},
      {"the empty text is valid", VertexMask, "", "", 0, 0, ""},
      {"a 17th digit is refused", VertexMask, "1.12345678901234", "1.1234567890123", 15, 1, ""},
      {"a letter is refused", VertexMask, "1a", "1", 1, 1, ""},
      {"an elevation", ElevationMask, "-12345", "-12345", 6, 0, ""},
      {"a sixth elevation digit is refused", ElevationMask, "123456", "12345", 5, 1, ""},
      {"a minus after a digit is refused", ElevationMask, "1-", "1", 1, 1, ""},
      {"a minus put in front", ElevationMask, "12 HOME -", "-12", 1, 0, ""},
      {"a row complete after one digit", "[0-9]{0,3}", "7", "7", 1, 0, ""},
      {"any character stands for the point", "[0-9]{0,1}.[0-9]{0,2}", "1x5", "1x5", 3, 0, ""},
      {"one digit is the any-character", "[0-9]{0,1}.[0-9]{0,2}", "1", "1", 1, 0, ""},
      {"the point given", "[0-9]{0,1}.[0-9]{0,2}", "1.5", "1.5", 3, 0, ""},
      // A decimal comma (the number pad's decimal key in many layouts) is the point.
      {"a decimal comma is the point", VertexMask, "12,5", "12.5", 4, 0, ""},
      {"a negative decimal comma", VertexMask, "-8,52", "-8.52", 5, 0, ""},
      {"a second comma is refused", VertexMask, "1,2,3", "1.23", 4, 1, ""},
      {"a comma where no point fits", ElevationMask, "12,5", "125", 3, 1, ""},
      {"a comma the mask takes stays", "[0-9]{0,1}[,]{0,1}[0-9]{0,2}", "1,5", "1,5", 3, 0, ""},
  };
  for (const TCase& C : Cases) {
    SCOPED_TRACE(C.Name);
    TcxMaskEdit* E = MakeMaskEdit(emkRegExpr, C.Mask);
    E->Properties()->SetBeepOnError(true);
    Focus(E);
    const int Beeps = MessageBeepCount();
    Errors.clear();
    Run(C.Keys);
    EXPECT_EQ(E->Text(), C.WantText);
    EXPECT_EQ(E->GetSelectionStart(), C.WantCaret);
    EXPECT_EQ(MessageBeepCount() - Beeps, C.WantBeeps);
    Run("ENTER");
    EXPECT_EQ(Errors, C.WantError[0] ? std::vector<String>{C.WantError} : std::vector<String>{});
    delete E;
  }
}

TEST_F(MaskEditTest, BoundsRefuseNumbersOutside) {
  TcxMaskEdit* E = MakeMaskEdit(emkRegExpr, "[0-9]{0,3}");
  E->Properties()->SetMinValue(0);
  E->Properties()->SetMaxValue(360);
  Focus(E);
  Run("400 ENTER");
  EXPECT_EQ(Errors, std::vector<String>{"Value out of bounds"});
  Errors.clear();
  Run("BS BS BS 360 ENTER");
  EXPECT_TRUE(Errors.empty());
  EXPECT_EQ(VarToStr(E->EditValue()), "360");
  // Texts that are no numbers are the mask's matter only.
  TcxMaskEdit* Names = MakeMaskEdit(emkRegExpr, "[a-z]{0,3}", 60);
  Names->Properties()->SetMaxValue(10);
  Focus(Names);
  Run("abc ENTER");
  EXPECT_TRUE(Errors.empty());
}

// A stored value the expression does not fit is shown as it is, not as another number.
TEST_F(MaskEditTest, StoredValuesTheMaskDoesNotFit) {
  TcxMaskEdit* E = MakeMaskEdit(emkRegExpr, ElevationMask);
  TcxMaskEdit* Other = MakeMaskEdit(emkStandard, "", 60);
  E->SetEditValue(Variant("123.45"));
  EXPECT_EQ(E->Text(), "123.45");
  EXPECT_EQ(E->Properties()->GetValueDisplayText(Variant("-0.5"), false, true), "-0.5");
  // Focused, the editor takes the value up to its first refused character.
  Focus(E);
  EXPECT_EQ(E->Text(), "123");
  Run("END 4");
  EXPECT_EQ(E->Text(), "1234");
  // A paste still keeps what the expression accepts.
  Run("^HOME");
  E->SelectAll();
  E->ReplaceSelection("1.5");
  EXPECT_EQ(E->Text(), "15");
  Focus(Other);
}

TEST_F(MaskEditTest, SentKeysFireNoKeyEvents) {
  struct TCounter {
    int Downs = 0, Presses = 0, Ups = 0;
    void Down(TObject*, uint16_t&, TShiftState) { ++Downs; }
    void Press(TObject*, uint32_t&) { ++Presses; }
    void Up(TObject*, uint16_t&, TShiftState) { ++Ups; }
  } Counter;
  TcxMaskEdit* E = MakeMaskEdit(emkRegExprEx, "\\d\\d/\\d\\d");
  E->OnKeyDown = TKeyEvent(&Counter, &TCounter::Down);
  E->OnKeyPress = TKeyPressEvent(&Counter, &TCounter::Press);
  E->OnKeyUp = TKeyEvent(&Counter, &TCounter::Up);
  Focus(E);
  // The separator after two digits is typed by the editor itself.
  Run("12");
  EXPECT_EQ(E->Text(), "12" + String(1, FormatSettings().DateSeparator));
  EXPECT_EQ(Counter.Presses, 2);
  const int Downs = Counter.Downs, Ups = Counter.Ups;
  E->SendKeyDown(VK_LEFT);
  E->SendChar(U'3');
  EXPECT_EQ(Counter.Downs, Downs);
  EXPECT_EQ(Counter.Presses, 2);
  EXPECT_EQ(Counter.Ups, Ups);
}

}  // namespace
