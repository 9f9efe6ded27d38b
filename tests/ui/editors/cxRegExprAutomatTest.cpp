// Matching with regular-expression masks: stepping, finality, stepping back, forced
// characters and their events, and the masks the application uses.

#include <gtest/gtest.h>

#include <random>
#include <span>

#include "platform/rtl/FormatSettings.h"
#include "platform/rtl/SysUtils.h"
#include "ui/editors/cxRegExpr.h"

namespace {

// Rewinds, feeds the text and reports the accepted characters and finality.
struct Fed {
  String accepted;
  bool final;
};

Fed Feed(TcxRegExpr& r, const String& text) {
  r.Rewind();
  String accepted = r.Consume(text);
  return {accepted, r.AtFinal()};
}

// A mask compiled afresh and fed one input: the characters it keeps and whether it ends final.
struct MatchCase {
  const char* mask;
  const char* input;
  const char* accepted;
  bool final;
};

void ExpectMatches(std::span<const MatchCase> cases) {
  for (const MatchCase& c : cases) {
    SCOPED_TRACE(String(c.mask) + " <- " + c.input);
    TcxRegExpr r;
    r.Compile(c.mask);
    const Fed fed = Feed(r, c.input);
    EXPECT_EQ(fed.accepted, c.accepted);
    EXPECT_EQ(fed.final, c.final);
  }
}

// Records the events of an expression.
struct EventLog {
  String inserted;
  Integer removed = 0;
  void Inserted(char32_t ch) { Utf8Append(inserted, ch); }
  void Removed() { ++removed; }
  void Attach(TcxRegExpr& r) {
    r.SetOnForcedCharInserted(TcxRegExprForcedCharInsertedEvent(this, &EventLog::Inserted));
    r.SetOnForcedCharRemoved(TcxRegExprForcedCharRemovedEvent(this, &EventLog::Removed));
  }
};

}  // namespace

TEST(cxRegExprAutomat, MatchTable) {
  const MatchCase cases[] = {
      {"\\d\\d", "1", "1", false},
      {"\\d\\d", "12", "12", true},
      {"\\d\\d", "123", "12", true},
      {"\\d\\d", "a1b2", "12", true},
      {"a(b)?", "a", "a", true},
      {"a(b?)", "a", "a", true},  // the group can be passed without input
      {"a(b?)", "ab", "ab", true},
      {"ab|ac", "ac", "ac", true},
      {"ab|ac", "ab", "ab", true},
      {"a b", "ab", "ab", true},
      {"a b", "a b", "ab", true},
      {"'a b'", "a b", "a b", true},
      {"''''", "'", "'", true},
      {"[a-]", "-", "-", true},
      {"[a-]", "a", "a", true},
      {"[a-]", "b", "", false},
      {"[^0-9]", "5x", "x", true},
      {"[^a]", "ab", "b", true},
      {"(ab)\\1", "abab", "abab", true},
      {"(ab)\\1", "ab", "ab", false},
      {"(a|b)\\1", "ab", "ab", true},
      {"x{2,4}", "x", "x", false},
      {"x{2,4}", "xx", "xx", true},
      {"x{2,4}", "xxxxx", "xxxx", true},
      {"x{3}", "xxxx", "xxx", true},
      {"x{1,}", "xxxxxxx", "xxxxxxx", true},
      {"x{0,1}", "", "", true},  // the expanded group can be passed without input
      {"x{0,1}", "xx", "x", true},
      {"x{0}y", "xy", "y", true},
      {"a+?", "", "", true},
      {"a+?", "aaa", "aaa", true},
      {"a*b", "aaab", "aaab", true},
      {"a*b", "b", "b", true},
      {"(a|b)+c", "abbac", "abbac", true},
      {".\\d", "x1", "x1", true},
      {"\\w\\W\\s\\S", "_. x", "_. x", true},
      {"\\w", "é", "", false},
      {"\\D\\S", "a\t", "a", false},
      {"\\t\\x41", "\tA", "\tA", true},
      {"é+ü", "ééü", "ééü", true},
      {"[\\d.]+", "1.2", "1.2", true},
      {"(a?){2,}b", "aaab", "aaab", true},
      {"(a?){2,}b", "b", "b", true},
  };
  ExpectMatches(cases);
}

TEST(cxRegExprAutomat, RefusedCharacterKeepsTheState) {
  TcxRegExpr r;
  r.Compile("\\d\\d");
  char32_t ch = U'1';
  EXPECT_TRUE(r.Next(ch));
  EXPECT_FALSE(r.AtFinal());
  ch = U'2';
  EXPECT_TRUE(r.Next(ch));
  EXPECT_TRUE(r.AtFinal());
  ch = U'3';
  EXPECT_FALSE(r.Next(ch));
  EXPECT_TRUE(r.AtFinal());
  EXPECT_TRUE(r.Prev());
  EXPECT_FALSE(r.AtFinal());
  ch = U'4';
  EXPECT_TRUE(r.Next(ch));
  EXPECT_TRUE(r.AtFinal());
}

TEST(cxRegExprAutomat, AlternativesStayOpenTogether) {
  TcxRegExpr r;
  r.Compile("ab|ac");
  char32_t ch = U'a';
  ASSERT_TRUE(r.Next(ch));
  EXPECT_EQ(r.Automat()->CurrentStates().Count(), 2);
  ch = U'c';
  EXPECT_TRUE(r.Next(ch));
  EXPECT_TRUE(r.AtFinal());
}

TEST(cxRegExprAutomat, CaseInsensitivity) {
  TcxRegExpr r;
  r.Compile("ab[^c]");
  char32_t ch = U'A';
  EXPECT_FALSE(r.Next(ch));
  r.SetCaseInsensitive(true);
  EXPECT_TRUE(r.Next(ch));
  EXPECT_EQ(ch, U'a');  // replaced by the expression's own letter
  ch = U'B';
  EXPECT_TRUE(r.Next(ch));
  EXPECT_EQ(ch, U'b');
  ch = U'C';
  EXPECT_FALSE(r.Next(ch));  // a negated set refuses the other case too
  ch = U'c';
  EXPECT_FALSE(r.Next(ch));
  EXPECT_EQ(r.Consume("D"), "D");

  TcxRegExpr negated;
  negated.Compile("[^a]");
  negated.SetCaseInsensitive(true);
  ch = U'A';
  EXPECT_FALSE(negated.Next(ch));

  // Letters beyond ASCII, and Consume answers the characters as given.
  TcxRegExpr accents;
  accents.Compile("é[a-z]");
  accents.SetCaseInsensitive(true);
  EXPECT_EQ(accents.Consume("ÉB"), "É");  // subranges compare codes, whatever the case flag
  EXPECT_EQ(Feed(accents, "Éb").accepted, "Éb");
}

TEST(cxRegExprAutomat, SeparatorsFollowTheLocaleAtTestTime) {
  TFormatSettings settings = FormatSettings();
  settings.DateSeparator = '.';
  settings.TimeSeparator = '-';
  settings.DecimalSeparator = ',';
  TcxRegExpr r;
  r.Compile("\\d/\\d:\\d");
  TcxRegExpr decimal;
  {
    TFormatSettingsScope scope(settings);
    decimal.Compile("\\d\\p\\d");  // \p is taken when compiling
    EXPECT_EQ(Feed(r, "1.2-3").accepted, "1.2-3");
    EXPECT_EQ(Feed(r, "1/2:3").accepted, "1");
  }
  EXPECT_EQ(Feed(r, "1/2:3").accepted, "1/2:3");
  EXPECT_EQ(Feed(decimal, "1,2").accepted, "1,2");
  EXPECT_EQ(Feed(decimal, "1.2").accepted, "1");
}

TEST(cxRegExprAutomat, StepBackAndRewind) {
  TcxRegExpr r;
  r.Compile("abc");
  EXPECT_TRUE(r.AtStart());
  EXPECT_FALSE(r.Prev());
  EXPECT_TRUE(r.AtStart());
  EXPECT_EQ(r.Consume("ab"), "ab");
  EXPECT_FALSE(r.AtStart());
  EXPECT_TRUE(r.Prev());
  EXPECT_TRUE(r.Prev());
  EXPECT_TRUE(r.AtStart());
  EXPECT_FALSE(r.Prev());
  EXPECT_EQ(r.Consume("abc"), "abc");
  r.Rewind();
  EXPECT_TRUE(r.AtStart());
  EXPECT_EQ(r.Automat()->HistoryCount(), 0);
  EXPECT_EQ(r.Consume("abc"), "abc");
}

TEST(cxRegExprAutomat, UncompiledExpressionRaises) {
  TcxRegExpr r;
  char32_t ch = U'a';
  EXPECT_THROW(r.Next(ch), Exception);
  try {
    r.Rewind();
  } catch (const Exception& e) {
    EXPECT_EQ(e.Message(), "Regular expression is not compiled");
  }
  EXPECT_THROW(r.Compile("(a"), EcxRegExprError);
  EXPECT_THROW(r.Next(ch), Exception);
  EXPECT_THROW(r.AtFinal(), Exception);
  EXPECT_THROW(r.Prev(), Exception);
  EXPECT_THROW(r.Consume("a"), Exception);
  r.SetForcedInsertion(true);  // allowed before compiling
  EXPECT_TRUE(r.ForcedInsertion());
  // A compile that fails after a good one leaves the expression uncompiled.
  r.Compile("a");
  EXPECT_TRUE(r.IsCompiled());
  EXPECT_THROW(r.Compile("a{"), EcxRegExprError);
  EXPECT_FALSE(r.IsCompiled());
  EXPECT_THROW(r.Next(ch), Exception);
}

TEST(cxRegExprAutomat, ForcedCharactersInsertedAndRemoved) {
  TcxRegExpr r;
  EventLog log;
  log.Attach(r);
  r.Compile("\\d\\d/\\d\\d");
  r.SetForcedInsertion(true);
  EXPECT_EQ(log.inserted, "");  // nothing is forced at the start
  char32_t ch = U'1';
  ASSERT_TRUE(r.Next(ch));
  EXPECT_EQ(log.inserted, "");
  ch = U'2';
  ASSERT_TRUE(r.Next(ch));
  EXPECT_EQ(log.inserted, "/");
  EXPECT_EQ(r.Automat()->HistoryCount(), 3);
  // Stepping back removes the separator together with the '2'.
  EXPECT_TRUE(r.Prev());
  EXPECT_EQ(log.removed, 1);
  EXPECT_EQ(r.Automat()->HistoryCount(), 1);
  ch = U'3';
  ASSERT_TRUE(r.Next(ch));
  EXPECT_EQ(log.inserted, "//");
  ch = U'4';
  ASSERT_TRUE(r.Next(ch));
  ch = U'5';
  ASSERT_TRUE(r.Next(ch));
  EXPECT_TRUE(r.AtFinal());
  EXPECT_EQ(log.inserted, "//");
  // A step back over a character that brought nothing removes nothing.
  EXPECT_TRUE(r.Prev());
  EXPECT_EQ(log.removed, 1);

  // The locale separator is what gets typed.
  TFormatSettings settings = FormatSettings();
  settings.DateSeparator = '-';
  TFormatSettingsScope scope(settings);
  EventLog dashes;
  TcxRegExpr d;
  dashes.Attach(d);
  d.SetForcedInsertion(true);
  d.Compile("\\d/\\d");
  EXPECT_EQ(d.Consume("12"), "12");
  EXPECT_EQ(dashes.inserted, "-");
}

TEST(cxRegExprAutomat, ForcedPrefix) {
  TcxRegExpr r;
  EventLog log;
  log.Attach(r);
  r.SetForcedInsertion(true);
  r.Compile("ID-\\d{0,3}");
  EXPECT_EQ(log.inserted, "ID-");  // inserted by the compile
  EXPECT_FALSE(r.AtStart());
  EXPECT_EQ(r.Consume("12"), "12");
  EXPECT_TRUE(r.AtFinal());

  // Stepping back over the prefix removes it and answers false: there is nothing to undo.
  TcxRegExpr p;
  EventLog plog;
  plog.Attach(p);
  p.Compile("ID-\\d{0,3}");
  p.SetForcedInsertion(true);
  EXPECT_EQ(plog.inserted, "ID-");
  EXPECT_FALSE(p.Prev());
  EXPECT_EQ(plog.removed, 3);
  EXPECT_TRUE(p.AtStart());

  // Insertion stops where the input could end, even before a forced character.
  TcxRegExpr opt;
  EventLog olog;
  olog.Attach(opt);
  opt.SetForcedInsertion(true);
  opt.Compile("a(bc)?");
  EXPECT_EQ(olog.inserted, "a");
  EXPECT_TRUE(opt.AtFinal());
  EXPECT_EQ(opt.Consume("b"), "b");
  EXPECT_EQ(olog.inserted, "ac");
}

// State sets hold each state once: (a|a){n} stays linear instead of doubling per character.
TEST(cxRegExprAutomat, StateSetsAreDeduplicated) {
  TcxRegExpr r;
  r.Compile("(a|a){60}");
  for (int i = 0; i < 60; ++i) {
    char32_t ch = U'a';
    ASSERT_TRUE(r.Next(ch)) << i;
    ASSERT_LE(r.Automat()->CurrentStates().Count(), 2) << i;
    ASSERT_LE(r.Automat()->CandidateStates().Count(), 2) << i;
  }
  EXPECT_TRUE(r.AtFinal());
  // A repeated group that can match nothing loops through block states only: no hang.
  TcxRegExpr loop;
  loop.Compile("((a?)(b?)){1,}c");
  EXPECT_EQ(Feed(loop, "abbac").accepted, "abbac");
  EXPECT_TRUE(loop.AtFinal());
}

// The finality rule for optional groups: a bounds group "{0,n}" can be passed without input
// only inside the expression; at the end it counts as present, so the input is complete only
// once a character of the last group was typed. The application's masks then accept:
TEST(cxRegExprAutomat, ApplicationMasks) {
  const char* vertex = "[-]{0,1}[0-9]{0,3}[.]{0,1}[0-9]{0,13}";
  const char* elevation = "[-]{0,1}[0-9]{0,5}";
  const MatchCase cases[] = {
      {vertex, "", "", true},
      {vertex, "-", "-", true},  // every part after the minus may be left out
      {vertex, "1", "1", true},
      {vertex, "12", "12", true},
      {vertex, "123", "123", true},
      {vertex, "1234", "1234", true},  // three digits and one in the fraction group
      {vertex, "12.", "12.", true},
      {vertex, "12.5", "12.5", true},
      {vertex, "-122.4194155", "-122.4194155", true},
      {vertex, ".5", ".5", true},
      {vertex, ".", ".", true},
      {vertex, "1234567890123456", "1234567890123456", true},
      {vertex, "12345678901234567", "1234567890123456", true},
      {vertex, "--1", "-1", true},
      {vertex, "1.2.3", "1.23", true},
      {vertex, "1-2", "12", true},
      {elevation, "", "", true},
      {elevation, "-", "-", true},
      {elevation, "-12", "-12", true},
      {elevation, "123456", "12345", true},
      {elevation, "1-", "1", true},
      {"[0-9]{0,1}", "", "", true},
      {"[0-9]{0,1}", "7", "7", true},
      {"[0-9]{0,3}", "1234", "123", true},
      {"[0-9]{0,5}", "99999", "99999", true},
      // "." is any character in these masks, so the point is not a literal.
      {"[0-9]{0,1}.[0-9]{0,2}", "1.25", "1.25", true},
      {"[0-9]{0,1}.[0-9]{0,2}", "1x5", "1x5", true},
      {"[0-9]{0,1}.[0-9]{0,2}", "15", "15", true},
      {"[0-9]{0,1}.[0-9]{0,2}", "1", "1", true},  // the digit is the any-character
      {".[0-9]{0,2}", ".50", ".50", true},
      {".[0-9]{0,2}", ".", ".", true},
      {"[0-9]{0,3}.[0-9]{0,3}", "10", "10", true},
      {"[0-9]{0,3}.[0-9]{0,3}", "10.5", "10.5", true},
  };
  ExpectMatches(cases);
}

// Arbitrary text compiles to an automaton or to an error list, never a crash or a hang; a
// compiled automaton steps forward and back consistently, and consuming the text it kept
// keeps all of it again.
TEST(cxRegExprAutomat, RandomExpressions) {
  std::mt19937 rng(4242);
  const std::vector<String> pieces = {
      "a", "b", "1", "x", "é", " ", "'", "''", "(", ")", "|", "*", "+", "?", ".", "/", ":",
      "[", "]", "^", "-", "\\", "\\d", "\\w", "\\s", "\\1", "\\2", "\\x4", "\\x41", "{", "}",
      ",", "{2}", "{0,3}", "{1,}", "{99999999999}", "{0,700}", "[0-9]", "[^a]", "\r\n", "\n", "\t"};
  const String inputAlphabet = "ab1x .-/:'9";
  std::uniform_int_distribution<size_t> piece(0, pieces.size() - 1);
  Integer compiled = 0;
  for (int iteration = 0; iteration < 1500; ++iteration) {
    String source;
    for (size_t n = rng() % 12; n > 0; --n) source += pieces[piece(rng)];
    TcxRegExpr r;
    EventLog log;
    log.Attach(r);
    r.SetForcedInsertion(iteration % 3 == 0);
    r.SetCaseInsensitive(iteration % 2 == 0);
    try {
      r.Compile(source);
    } catch (const EcxRegExprError& e) {
      ASSERT_GT(e.Errors().Count(), 0) << source;
      for (Integer i = 0; i < e.Errors().Count(); ++i)
        ASSERT_FALSE(e.Errors().Items(i).Message.empty()) << source;
      ASSERT_FALSE(r.IsCompiled());
      continue;
    }
    ++compiled;
    for (int t = 0; t < 4; ++t) {
      String input;
      for (size_t n = rng() % 10; n > 0; --n) input += inputAlphabet[rng() % inputAlphabet.size()];
      r.SetForcedInsertion(false);
      r.Rewind();
      const String kept = r.Consume(input);
      const bool final = r.AtFinal();
      r.Rewind();
      ASSERT_EQ(r.Consume(kept), kept) << source << " <- " << input;
      ASSERT_EQ(r.AtFinal(), final) << source << " <- " << input;
      // One step back per kept character returns to the start.
      for (size_t k = 0; k < Utf8Length(kept); ++k) ASSERT_TRUE(r.Prev()) << source;
      ASSERT_TRUE(r.AtStart()) << source;
      ASSERT_FALSE(r.Prev());
      // With forced insertion the steps still undo cleanly.
      r.SetForcedInsertion(true);
      r.Consume(input);
      while (r.Prev()) {
      }
    }
  }
  EXPECT_GT(compiled, 150);
}

// The engine as the mask modes drive it: conforming a text, collecting the forced prefix with
// a second matcher compiled from the same source, testing a whole text, and conforming with
// the forced characters that follow the text.
TEST(cxRegExprAutomat, DrivenLikeTheMaskModes) {
  TcxRegExpr mask;
  mask.Compile("ID-\\d{0,3}");

  TcxRegExpr blank;
  EventLog prefix;
  prefix.Attach(blank);
  blank.Compile(mask.SourceStream());
  blank.SetForcedInsertion(true);
  EXPECT_EQ(prefix.inserted, "ID-");

  mask.Rewind();
  EXPECT_EQ(mask.Consume("IxD-12a34"), "ID-123");

  auto complete = [&](const char* source, const String& text) {
    TcxRegExpr fresh;
    fresh.Compile(source);
    return fresh.Consume(text) == text && fresh.AtFinal();
  };
  EXPECT_TRUE(complete("ID-\\d{0,3}", "ID-1"));
  EXPECT_TRUE(complete("ID-\\d{0,3}", "ID-"));
  EXPECT_FALSE(complete("ID-\\d{0,3}", "ID-1234"));
  EXPECT_TRUE(complete("[0-9]{0,3}", "123"));
  EXPECT_FALSE(complete("[0-9]{0,3}", "1234"));
  EXPECT_FALSE(complete("[0-9]{0,3}", "a"));
  EXPECT_FALSE(complete("\\d\\d", "1"));

  TcxRegExpr date;
  EventLog inserted;
  inserted.Attach(date);
  date.Compile("\\d\\d/\\d\\d");
  date.SetForcedInsertion(false);
  date.Rewind();
  String text = date.Consume("1x2");
  inserted.inserted.clear();
  date.SetForcedInsertion(true);
  EXPECT_EQ(text + inserted.inserted, "12/");
  // Stepping back over the '2' takes the separator with it.
  EXPECT_TRUE(date.Prev());
  EXPECT_EQ(inserted.removed, 1);
  char32_t ch = U'3';
  EXPECT_TRUE(date.Next(ch));
  EXPECT_EQ(inserted.inserted, "//");
}
