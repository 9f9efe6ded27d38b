#include "ui/editors/cxMaskEditModes.h"

#include <gtest/gtest.h>

#include "MaskModeFake.h"
#include "platform/rtl/FormatSettings.h"
#include "platform/win/Windows.h"
#include "ui/editors/cxStandardMask.h"

using masktest::FakeMaskEditor;

namespace {

constexpr char kPhoneMask[] = "(999)000-0000;1;_";
constexpr char kVertexMask[] = "[-]{0,1}[0-9]{0,3}[.]{0,1}[0-9]{0,13}";
constexpr char kElevationMask[] = "[-]{0,1}[0-9]{0,5}";

// A phone editor showing its empty text with the caret put at a position.
void ShowPhone(FakeMaskEditor& e, const String& AText, Integer ACaret) {
  e.Use<TcxMaskEditStandardMode>(kPhoneMask);
  e.Show(AText, ACaret);
}

}  // namespace

// ---- standard mode --------------------------------------------------------------------------

TEST(cxMaskEditStandardMode, CaretKeepsOneCharacterSelectedAndStepsOverLiterals) {
  FakeMaskEditor e;
  ShowPhone(e, "(___)___-____", 6);
  EXPECT_EQ(e.GetSelectionLength(), 1);  // loading the text re-establishes the caret

  e.Press(VK_HOME);
  EXPECT_EQ(e.GetSelectionStart(), 1);  // on the first digit, not on '('
  EXPECT_EQ(e.GetSelectionLength(), 1);
  EXPECT_TRUE(e.mode->CaretAtFirstPosition());

  // Left on the first editable position stays: the editor then offers the key to a grid.
  e.Press(VK_LEFT);
  EXPECT_EQ(e.GetSelectionStart(), 1);

  struct Step {
    Word key;
    Integer start;
  };
  const Step steps[] = {{VK_RIGHT, 2}, {VK_RIGHT, 3}, {VK_RIGHT, 5}, {VK_LEFT, 3}, {VK_END, 13}, {VK_LEFT, 12}};
  for (const Step& s : steps) {
    e.Press(s.key);
    EXPECT_EQ(e.GetSelectionStart(), s.start) << s.key;
  }
  EXPECT_FALSE(e.mode->CaretAtLastPosition());
  e.Press(VK_RIGHT);
  EXPECT_TRUE(e.mode->CaretAtLastPosition());
}

TEST(cxMaskEditStandardMode, TypingOverwritesAndLandsOnEditablePositions) {
  FakeMaskEditor e;
  ShowPhone(e, "(___)___-____", 0);
  // The caret on '(' types into the first digit.
  e.Type("1234567890");
  EXPECT_EQ(e.Text(), "(123)456-7890");
  EXPECT_EQ(e.mode->DisplayTextToValue(e.Text(), true), "(123)456-7890");
  EXPECT_TRUE(e.mode->AcceptsText(e.Text()));

  // Refused characters are dropped silently; the caret stays.
  const int beeps = MessageBeepCount();
  e.Select(6, 7);
  e.Type("x");
  EXPECT_EQ(e.Text(), "(123)456-7890");
  EXPECT_EQ(e.GetSelectionStart(), 6);
  EXPECT_EQ(MessageBeepCount(), beeps);

  // On the ')' of '(12_)' a typed character goes past it; with no editable position after it
  // nothing is typed.
  e.Use<TcxMaskEditStandardMode>("(999);1;_");
  e.Show("(12_)", 4);
  e.Type("1");
  EXPECT_EQ(e.Text(), "(12_)");
  EXPECT_EQ(e.GetSelectionStart(), 5);

  // A character the editor clears beeps.
  e.Show("(12_)", 3);
  e.acceptCharAt = [](char32_t& Ch, Integer) {
    Ch = 0;
    return true;
  };
  e.Type("5");
  EXPECT_EQ(e.Text(), "(12_)");
  EXPECT_EQ(MessageBeepCount(), beeps + 1);
}

TEST(cxMaskEditStandardMode, DeletingPutsBlanksBack) {
  FakeMaskEditor e;
  e.Use<TcxMaskEditStandardMode>("(999);1;_");
  // Backspace on the first digit: the literals reach the start, the caret stays, the digit
  // becomes blank.
  e.Show("(123)", 1);
  e.Type("\b");
  EXPECT_EQ(e.Text(), "(_23)");
  EXPECT_EQ(e.GetSelectionStart(), 1);
  // Backspace elsewhere blanks the position before the caret.
  e.Select(3, 4);
  e.Type("\b");
  EXPECT_EQ(e.Text(), "(__3)");
  EXPECT_EQ(e.GetSelectionStart(), 2);

  // Delete over the whole text blanks every editable position and keeps the literals.
  e.Show("(123)", 0);
  e.Select(0, 5);
  e.Press(VK_DELETE);
  EXPECT_EQ(e.Text(), "(___)");
  EXPECT_EQ(e.GetSelectionStart(), 0);
  EXPECT_EQ(e.GetSelectionLength(), 1);

  // Typing over a longer selection clears it first.
  e.Show("(123)", 0);
  e.Select(1, 4);
  e.Type("9");
  EXPECT_EQ(e.Text(), "(9__)");
  EXPECT_EQ(e.GetSelectionStart(), 2);
}

TEST(cxMaskEditStandardMode, SelectionCollapsesOntoEditablePositions) {
  FakeMaskEditor e;
  ShowPhone(e, "(123)456-7890", 0);
  struct Case {
    Integer anchor, caret;
    Word key;
    Integer start;
  };
  const Case cases[] = {
      {0, 6, VK_LEFT, 1},    // '(' is stepped over: the first editable position inside
      {4, 9, VK_LEFT, 5},    // ')' stepped over
      {3, 8, VK_RIGHT, 7},   // the trailing '-' is stepped back over
      {1, 13, VK_RIGHT, 13}, // a selection reaching the end puts the caret at the end
  };
  for (const Case& c : cases) {
    e.Select(c.anchor, c.caret);
    e.Press(c.key);
    EXPECT_EQ(e.GetSelectionStart(), c.start) << c.anchor << ".." << c.caret;
  }
}

TEST(cxMaskEditStandardMode, PasteOverwritesAsManyPositionsAsItBrings) {
  FakeMaskEditor e;
  ShowPhone(e, "(___)___-____", 1);
  e.mode->SetClipboardTextLength(3);
  e.mode->PreparePaste();
  EXPECT_EQ(e.GetSelectionLength(), 3);
  // The editor replaces the selection and shows the text conformed to the mask.
  const String replaced = "(555___-____";
  e.SetInnerValue(e.mode->ConformText(replaced, true));
  e.mode->FinishPaste();
  EXPECT_EQ(e.Text(), "(555)___-____");
  EXPECT_EQ(e.GetSelectionStart(), 5);  // after the pasted digits, over the ')'
}

TEST(cxMaskEditStandardMode, TextsAndValidation) {
  struct Case {
    const char* mask;
    const char* text;
    bool ignoreBlank;
    bool accepted;
  };
  const Case cases[] = {
      {"(999)", "(___)", true, true},   {"(000)", "(___)", true, true},
      {"(999)", "(1__)", true, true},   {"(000)", "(1__)", true, false},
      {"(999)", "(___)", false, true},  {"(000)", "(___)", false, false},
      {"(000)", "(123)", false, true},
  };
  for (const Case& c : cases) {
    FakeMaskEditor e;
    e.ignoreMaskBlank = c.ignoreBlank;
    e.Use<TcxMaskEditStandardMode>(c.mask);
    EXPECT_EQ(e.mode->AcceptsText(c.text), c.accepted) << c.mask << " " << c.text;
  }

  FakeMaskEditor e;
  auto& mode = e.Use<TcxMaskEditStandardMode>("(999)000-0000;0;_");
  EXPECT_EQ(mode.GetBlankText(), "          ");  // no literals saved
  EXPECT_EQ(mode.ConformText("1234567", false), "(123)456-7___");
  EXPECT_EQ(mode.DisplayTextToValue("(123)456-7___", true), "1234567   ");
  EXPECT_EQ(mode.Kind(), emkStandard);
}

TEST(cxMaskEditStandardMode, PendingValueAndLocaleSeparators) {
  // A mask compiled before the editor exists initialises the edit value later.
  FakeMaskEditor e;
  e.Use<TcxMaskEditStandardMode>("99:99");
  EXPECT_FALSE(e.mode->NeedUpdateEditValue());
  TcxMaskEditStandardMode early(nullptr, &e);
  early.CompileMask("99:99");
  EXPECT_TRUE(early.NeedUpdateEditValue());

  // Separators are taken when the mask is compiled.
  TFormatSettings settings = FormatSettings();
  settings.TimeSeparator = '.';
  TFormatSettingsScope scope(settings);
  EXPECT_EQ(e.mode->ConformText("1234", false), "12:34");
  e.mode->CompileMask("99:99");
  EXPECT_EQ(e.mode->ConformText("1234", false), "12.34");
}

// ---- regular-expression mode ----------------------------------------------------------------

TEST(cxMaskEditRegExprMode, TypingKeepsTheTextAPrefixOfTheExpression) {
  struct Case {
    const char* keys;  // "\x01" Home, "\x02" Left, "\x7f" Delete, "\b" Backspace
    const char* text;
    Integer beeps;
  };
  const Case cases[] = {
      {"1-", "1", 1},            // the minus only leads
      {"-12", "-12", 0},
      {"12\x01-", "-12", 0},      // typed in front of the digits
      {"-12\x02\x02\x02\b", "-12", 0},  // Backspace at the start does nothing
      {"-12\x02\x02\b", "12", 0},
      {"-12\x01\x7f", "12", 0},   // Delete at the start
      {"123456", "12345", 1},    // a sixth digit is refused
      {"12345\x01" "6", "6", 0}, // the rest no longer fits and is cut off
      {"-1a2", "-12", 1},
  };
  for (const Case& c : cases) {
    FakeMaskEditor e;
    e.Use<TcxMaskEditRegExprMode>(kElevationMask);
    e.Show("", 0);
    const int beeps = MessageBeepCount();
    for (const char* k = c.keys; *k; ++k) {
      if (*k == '\x01') e.Press(VK_HOME);
      else if (*k == '\x02') e.Press(VK_LEFT);
      else if (*k == '\x7f') e.Press(VK_DELETE);
      else e.Type(String(1, *k));
    }
    EXPECT_EQ(e.Text(), c.text) << c.keys;
    EXPECT_EQ(MessageBeepCount() - beeps, c.beeps) << c.keys;
  }

  // Backspace right after the minus leaves the digits.
  FakeMaskEditor e;
  e.Use<TcxMaskEditRegExprMode>(kElevationMask);
  e.Show("-12", 1);
  e.Type("\b");
  EXPECT_EQ(e.Text(), "12");
  EXPECT_EQ(e.GetSelectionStart(), 0);
}

TEST(cxMaskEditRegExprMode, SelectionsAndCaseInsensitiveLetters) {
  FakeMaskEditor e;
  auto& mode = e.Use<TcxMaskEditRegExprMode>("'ab'[0-9]{0,3}");
  e.Show("", 0);
  e.Type("AB12");  // the expression's own letters are typed
  EXPECT_EQ(e.Text(), "ab12");

  // Typing over a selection replaces it when the rest still fits.
  e.Select(2, 4);
  e.Type("7");
  EXPECT_EQ(e.Text(), "ab7");
  EXPECT_EQ(mode.Head(), "ab7");

  // A selection whose replacement breaks the rest: the rest is cut off.
  e.Show("ab123", 0);
  e.Select(0, 2);
  e.Type("x");  // refused: the selection stays
  EXPECT_EQ(e.Text(), "ab123");
  e.Select(2, 3);
  e.Press(VK_DELETE);
  EXPECT_EQ(e.Text(), "ab23");

  e.caseInsensitive = false;
  mode.ApplyCaseSensitivity();
  e.Show("", 0);
  e.Type("AB");
  EXPECT_EQ(e.Text(), "");
}

TEST(cxMaskEditRegExprMode, AcceptsTextAndErrors) {
  struct Case {
    const char* mask;
    const char* text;
    bool ignoreBlank;
    bool accepted;
  };
  const Case cases[] = {
      {"[0-9]{0,3}", "", false, true},    {"[0-9]{0,3}", "123", false, true},
      {"[0-9]{0,3}", "1234", false, false}, {"[0-9]{0,3}", "a", false, false},
      {"\\d\\d", "1", false, false},      {"\\d\\d", "1", true, true},
  };
  for (const Case& c : cases) {
    FakeMaskEditor e;
    e.ignoreMaskBlank = c.ignoreBlank;
    e.Use<TcxMaskEditRegExprMode>(c.mask);
    EXPECT_EQ(e.mode->AcceptsText(c.text), c.accepted) << c.mask << " '" << c.text << "'";
  }

  FakeMaskEditor e;
  try {
    e.Use<TcxMaskEditRegExprMode>("(");
    FAIL() << "no error";
  } catch (const EcxMaskEditError& E) {
    EXPECT_EQ(E.Message().rfind("Regular expression errors:\r\n", 0), 0u) << E.Message();
  }
  // An uncompiled matcher conforms to nothing and accepts only the empty text.
  EXPECT_EQ(e.mode->ConformText("12", true), "");
  EXPECT_TRUE(e.mode->AcceptsText(""));
  EXPECT_FALSE(e.mode->AcceptsText("1"));
}

// The application's masks: what typing gives and what Enter then accepts.
TEST(cxMaskEditRegExprMode, ApplicationMasks) {
  struct Case {
    const char* mask;
    const char* typed;
    const char* text;
    bool valid;
  };
  const Case cases[] = {
      {kVertexMask, "1", "1", true},
      {kVertexMask, "12", "12", true},
      {kVertexMask, "1234", "1234", true},
      {kVertexMask, ".5", ".5", true},
      {kVertexMask, "-122.4194155", "-122.4194155", true},
      {kVertexMask, "-", "-", true},
      {kVertexMask, ".", ".", true},
      {kVertexMask, "12.", "12.", true},
      {kVertexMask, "", "", true},
      {kVertexMask, "12345678901234567", "1234567890123456", true},
      {kVertexMask, "1.2.3", "1.23", true},
      {kElevationMask, "7", "7", true},
      {kElevationMask, "-123456", "-12345", true},
      {"[0-9]{0,5}", "3", "3", true},
      {"[0-9]{0,1}", "42", "4", true},
      {"[0-9]{0,1}.[0-9]{0,2}", "1", "1", true},  // the digit is the any-character
      {"[0-9]{0,1}.[0-9]{0,2}", "1.5", "1.5", true},
      {"[0-9]{0,1}.[0-9]{0,2}", "1x5", "1x5", true},
  };
  for (const Case& c : cases) {
    FakeMaskEditor e;
    e.Use<TcxMaskEditRegExprMode>(c.mask);
    e.Show("", 0);
    e.Type(c.typed);
    EXPECT_EQ(e.Text(), c.text) << c.mask << " " << c.typed;
    EXPECT_EQ(e.GetSelectionStart(), Integer(Utf8Length(c.text))) << c.mask << " " << c.typed;
    EXPECT_EQ(e.mode->AcceptsText(e.Text()), c.valid) << c.mask << " " << c.typed;
  }
}

// A stored value the mask does not fit is shown as it is, never as another number.
TEST(cxMaskEditRegExprMode, StoredValuesAreNotTurnedIntoOtherNumbers) {
  struct Case {
    const char* value;
    const char* unfocused;
    const char* focused;
    const char* pasted;
  };
  const Case cases[] = {
      {"123.45", "123.45", "123", "12345"},
      {"-0.5", "-0.5", "-0", "-05"},
      {"-1234", "-1234", "-1234", "-1234"},
  };
  for (const Case& c : cases) {
    FakeMaskEditor e;
    e.Use<TcxMaskEditRegExprMode>(kElevationMask);
    EXPECT_EQ(e.mode->ConformValueText(c.value, false), c.unfocused);
    EXPECT_EQ(e.mode->ConformValueText(c.value, true), c.focused);
    EXPECT_EQ(e.mode->ConformText(c.value, true), c.pasted);
  }

  // Focused, the editor starts from the stored value up to its first refused character.
  FakeMaskEditor e;
  e.Use<TcxMaskEditRegExprMode>(kElevationMask);
  e.editValue = Variant(String("123.45"));
  e.mode->RefreshFromEditor();
  EXPECT_EQ(e.Text(), "123");
  EXPECT_EQ(e.GetSelectionStart(), 3);
  e.Type("4");
  EXPECT_EQ(e.Text(), "1234");
}

// ---- extended mode --------------------------------------------------------------------------

TEST(cxMaskEditRegExprExMode, TypesForcedCharactersAndRemovesThemWithTheirCause) {
  TFormatSettings settings = FormatSettings();
  settings.DateSeparator = '/';
  TFormatSettingsScope scope(settings);

  FakeMaskEditor e;
  e.Use<TcxMaskEditRegExprExMode>("\\d\\d/\\d\\d");
  e.Show("", 0);
  e.Type("12");
  EXPECT_EQ(e.Text(), "12/");
  EXPECT_EQ(e.GetSelectionStart(), 3);
  e.Type("3");
  EXPECT_EQ(e.Text(), "12/3");
  e.Type("\b");
  EXPECT_EQ(e.Text(), "12/");
  // Backspace right after the separator removes it together with the '2'.
  e.Type("\b");
  EXPECT_EQ(e.Text(), "1");
  EXPECT_EQ(e.GetSelectionStart(), 1);
  e.Type("2");
  e.Type("45");
  EXPECT_EQ(e.Text(), "12/45");
  EXPECT_TRUE(e.mode->AcceptsText(e.Text()));
  // Left jumps over the separator with its digit.
  e.Select(3, 3);
  e.Press(VK_LEFT);
  EXPECT_EQ(e.GetSelectionStart(), 1);
}

TEST(cxMaskEditRegExprExMode, ForcedPrefixStays) {
  FakeMaskEditor e;
  auto& mode = e.Use<TcxMaskEditRegExprExMode>("ID-\\d{0,3}");
  EXPECT_EQ(mode.GetBlankText(), "ID-");
  EXPECT_TRUE(mode.AcceptsText("ID-"));
  EXPECT_TRUE(mode.AcceptsText("ID-12"));
  EXPECT_FALSE(mode.AcceptsText("ID-1234"));

  e.Show("ID-", 3);
  const int beeps = MessageBeepCount();
  e.Type("\b");
  EXPECT_EQ(e.Text(), "ID-");
  e.Select(0, 0);
  e.Press(VK_DELETE);
  EXPECT_EQ(e.Text(), "ID-");
  EXPECT_EQ(MessageBeepCount() - beeps, 2);

  e.Select(3, 3);
  e.Type("42");
  EXPECT_EQ(e.Text(), "ID-42");
  // Typing over everything keeps the prefix.
  e.Select(0, 5);
  e.Type("7");
  EXPECT_EQ(e.Text(), "ID-7");
  EXPECT_TRUE(mode.AcceptsText(e.Text()));

  // The pending edit value of a mask set before the editor exists is the prefix.
  TcxMaskEditRegExprExMode early(nullptr, &e);
  early.CompileMask("ID-\\d{0,3}");
  EXPECT_TRUE(early.NeedUpdateEditValue());
}
