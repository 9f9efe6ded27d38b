// Compiling regular-expression masks: lexems, errors with their positions, limits.

#include "ui/editors/cxRegExpr.h"

#include <gtest/gtest.h>

#include <optional>

#include "platform/rtl/FormatSettings.h"
#include "platform/rtl/Streams.h"

namespace {

struct ExpectedError {
  String message;
  Integer line;
  Integer column;
};

// Compiles and returns the error list (empty when the compile succeeded).
std::vector<ExpectedError> CompileErrors(const String& source) {
  TcxRegExpr r;
  try {
    r.Compile(source);
  } catch (const EcxRegExprError& e) {
    std::vector<ExpectedError> result;
    for (Integer i = 0; i < e.Errors().Count(); ++i)
      result.push_back({e.Errors().Items(i).Message, e.Errors().Items(i).Line,
                        e.Errors().Items(i).Column});
    EXPECT_FALSE(r.IsCompiled());
    return result;
  }
  EXPECT_TRUE(r.IsCompiled());
  return {};
}

String Show(const std::vector<ExpectedError>& errors) {
  String s;
  for (const auto& e : errors)
    s += "[" + e.message + " @" + std::to_string(e.line) + "," + std::to_string(e.column) + "]";
  return s;
}

}  // namespace

TEST(cxRegExprCompiler, EveryErrorWithItsPosition) {
  struct Case {
    const char* source;
    std::vector<ExpectedError> errors;
  };
  const Case cases[] = {
      {"", {{"The source stream is empty", 0, 0}}},
      {" \t\r\n\f", {{"The source stream is empty", 0, 0}}},
      {"'abc", {{"Missing ' ' '", 1, 5}}},
      {"(a", {{"Missing ')'", 0, 0}}},
      {"a)", {{"Unnecessary ')'", 0, 0}}},
      {")(", {{"Illegal ')'", 1, 1}, {"The alternative should not be empty", 0, 0}}},
      {"*a", {{"Illegal quantifier '*'", 1, 1}}},
      {"+a", {{"Illegal quantifier '+'", 1, 1}}},
      {"a|?", {{"Illegal quantifier '?'", 1, 3}}},
      {"a?*", {{"The '*' quantifier cannot be applied here", 1, 3}}},
      {"a?+", {{"The '+' quantifier cannot be applied here", 1, 3}}},
      {"(a|b*)+", {{"The '+' quantifier cannot be applied here", 1, 7}}},
      {"a{2,1}", {{"Incorrect parameter quantifier", 1, 5}, {"Illegal '}'", 1, 6}}},
      {"a{,2}",
       {{"Incorrect parameter quantifier", 1, 3}, {"Illegal integer value", 1, 4}, {"Illegal '}'", 1, 5}}},
      {"a{1,2,3}",
       {{"Incorrect parameter quantifier", 1, 6}, {"Illegal integer value", 1, 7}, {"Illegal '}'", 1, 8}}},
      {"{2}",
       {{"Incorrect parameter quantifier", 1, 1}, {"Illegal integer value", 1, 2}, {"Illegal '}'", 1, 3}}},
      {"a?{2}", {{"The parameter quantifier cannot be applied here", 1, 3}}},
      {"a*{2,}", {{"The parameter quantifier cannot be applied here", 1, 3}}},
      {"[]", {{"Can't create empty enumeration", 1, 2}}},
      {"[^]", {{"Can't create empty enumeration", 1, 3}}},
      {"[b-a]", {{"The starting character of the subrange must be less than the finishing one", 1, 2}}},
      {"[a-a]", {{"The starting character of the subrange must be less than the finishing one", 1, 2}}},
      {"[a-c-e]", {{"Illegal '-'", 1, 5}}},
      {"(a)\\2", {{"Too big reference number", 1, 4}}},
      {"\\1(a)", {{"Too big reference number", 1, 1}}},
      {"\\x4", {{"Hexadecimal number expected", 1, 4}}},
      {"\\x", {{"Hexadecimal number expected", 1, 3}}},
      {"\\x4g", {{"Hexadecimal number expected but 'g' found", 1, 4}}},
      {"a|", {{"The alternative should not be empty", 0, 0}}},
      {"|a", {{"The alternative should not be empty", 1, 1}}},
      {"a||b", {{"The alternative should not be empty", 1, 3}}},
      {"(|a)", {{"The alternative should not be empty", 1, 2}}},
      {"()", {{"The block should not be empty", 1, 2}}},
      {"(a|)", {{"The block should not be empty", 1, 4}}},
      {"a{2", {{"Missing '}'", 1, 4}}},
      {"a{x}", {{"Illegal 'x'", 1, 3}}},
      {"a{'}", {{"Illegal ' ' '", 1, 3}}},
      {"[a", {{"Missing ']'", 1, 3}}},
      {"[a-", {{"Missing ']'", 1, 4}}},
      {"\\ ", {{"The space character is not allowed after '\\'", 1, 2}}},
      {"ab\r\n [b-a]",
       {{"The starting character of the subrange must be less than the finishing one", 2, 3}}},
      // A line feed alone ends a line too.
      {"ab\n[b-a]", {{"The starting character of the subrange must be less than the finishing one", 2, 2}}},
      // Several lexer errors are collected before any parsing.
      {"a{x}[", {{"Illegal 'x'", 1, 3}, {"Missing ']'", 1, 6}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.source);
    const auto errors = CompileErrors(c.source);
    ASSERT_EQ(errors.size(), c.errors.size()) << Show(errors);
    for (size_t i = 0; i < errors.size(); ++i) {
      EXPECT_EQ(errors[i].message, c.errors[i].message);
      EXPECT_EQ(errors[i].line, c.errors[i].line) << errors[i].message;
      EXPECT_EQ(errors[i].column, c.errors[i].column) << errors[i].message;
    }
  }
}

TEST(cxRegExprCompiler, ValidSourcesCompile) {
  for (const char* source :
       {"a", "a b", "'a b'", "''''", "a*?", "a+?", "(a)*", "[a-]", "[-]", "[^0-9]", "(ab)\\1",
        "a]}-^,", "\\d\\D\\w\\W\\s\\S", "x{2,4}", "x{3}", "x{1,}", "x{0,1}", "x{0}", "x{ 1 , 2 }",
        "[-]{0,1}[0-9]{0,3}[.]{0,1}[0-9]{0,13}", "\\d\\d/\\d\\d", "ID-\\d{0,3}", "(a?){2,}",
        "((((((a))))))", "a|b|c", "[\\d.]", "['a-z']", "\\x41\\x7e", "é{2}"})
    EXPECT_TRUE(CompileErrors(source).empty()) << source << " " << Show(CompileErrors(source));
}

TEST(cxRegExprCompiler, ErrorTextAndException) {
  EXPECT_EQ(TcxRegExpr::ErrorText({0, 0, "Missing ')'"}), "Missing ')'");
  EXPECT_EQ(TcxRegExpr::ErrorText({5, 2, "Illegal 'x'"}), "Line2, Char5: Illegal 'x'");
  EXPECT_EQ(TcxRegExpr::ErrorText({0, 3, "Illegal 'x'"}), "Line3: Illegal 'x'");

  TcxRegExpr r;
  try {
    r.Compile("ab|\r\n*");
    FAIL() << "no error";
  } catch (const EcxRegExprError& e) {
    EXPECT_EQ(e.Message(), "");
    EXPECT_STREQ(e.ClassName(), "EcxRegExprError");
    ASSERT_EQ(e.Errors().Count(), 1);
    EXPECT_EQ(TcxRegExpr::ErrorText(e.Errors().Items(0)), "Line2, Char1: Illegal quantifier '*'");
    // The list is the expression's own: readable until the next compile, which clears it.
    EXPECT_EQ(&e.Errors(), &r.Errors());
    r.Compile("ab");
    EXPECT_EQ(e.Errors().Count(), 0);
  }
  // The exception stays valid when the expression is gone.
  std::optional<EcxRegExprError> kept;
  {
    TcxRegExpr gone;
    try {
      gone.Compile("(");
    } catch (const EcxRegExprError& e) {
      kept = e;
    }
  }
  ASSERT_TRUE(kept);
  EXPECT_EQ(kept->Errors().Items(0).Message, "Missing ')'");
}

TEST(cxRegExprCompiler, SourceStream) {
  TcxRegExpr r;
  try {
    r.Compile(static_cast<TStream*>(nullptr));
    FAIL();
  } catch (const EcxRegExprError& e) {
    ASSERT_EQ(e.Errors().Count(), 1);
    EXPECT_EQ(e.Errors().Items(0).Message, "The source stream is not assigned");
  }
  EXPECT_EQ(r.SourceStream(), nullptr);

  TStringStream source("\\d{2}");
  source.SetPosition(3);  // the whole stream is compiled, whatever its position
  r.Compile(&source);
  ASSERT_NE(r.SourceStream(), nullptr);
  EXPECT_EQ(r.SourceStream()->Size(), 5);

  // A second matcher from the same source; and the expression from its own source.
  TcxRegExpr second;
  second.Compile(r.SourceStream());
  EXPECT_EQ(second.Consume("123"), "12");
  r.Compile(r.SourceStream());
  EXPECT_EQ(r.Consume("4x56"), "45");
}

TEST(cxRegExprCompiler, Lexems) {
  TFormatSettings settings = FormatSettings();
  settings.DecimalSeparator = ',';
  TFormatSettingsScope scope(settings);

  struct Case {
    const char* source;
    std::vector<std::pair<Integer, String>> lexems;  // code, value
  };
  const Case cases[] = {
      {"a b", {{lcSymbol, "a"}, {lcSymbol, "b"}}},
      {"'a b'", {{lcSymbol, "a"}, {lcSymbol, " "}, {lcSymbol, "b"}}},
      {"''''", {{lcSymbol, "'"}}},
      {"'it''s'", {{lcSymbol, "i"}, {lcSymbol, "t"}, {lcSymbol, "'"}, {lcSymbol, "s"}}},
      {"./:", {{lcAll, "."}, {lcDateSeparator, "/"}, {lcTimeSeparator, ":"}}},
      {"\\d\\D\\w\\W\\s\\S",
       {{lcDigit, "d"}, {lcNotDigit, "D"}, {lcWord, "w"}, {lcNotWord, "W"}, {lcSpace, "s"}, {lcNotSpace, "S"}}},
      {"\\a\\e\\f\\n\\r\\t",
       {{lcSymbol, "\a"}, {lcSymbol, "\x1b"}, {lcSymbol, "\f"}, {lcSymbol, "\n"}, {lcSymbol, "\r"}, {lcSymbol, "\t"}}},
      {"\\p\\x41\\0\\.\\'\\(", {{lcSymbol, ","}, {lcSymbol, "A"}, {lcSymbol, "0"}, {lcSymbol, "."}, {lcSymbol, "'"}, {lcSymbol, "("}}},
      {"a\\", {{lcSymbol, "a"}}},
      {"(a)\\1", {{lcOperator, "("}, {lcSymbol, "a"}, {lcOperator, ")"}, {lcReference, "1"}}},
      {"a{12, 3}",
       {{lcSymbol, "a"}, {lcOperator, "{"}, {lcInteger, "12"}, {lcOperator, ","}, {lcInteger, "3"}, {lcOperator, "}"}}},
      {"[^a-]", {{lcOperator, "["}, {lcOperator, "^"}, {lcSymbol, "a"}, {lcSymbol, "-"}, {lcOperator, "]"}}},
      {"[-a-b.]",
       {{lcOperator, "["}, {lcSymbol, "-"}, {lcSymbol, "a"}, {lcOperator, "-"}, {lcSymbol, "b"}, {lcSymbol, "."}, {lcOperator, "]"}}},
      {"[a - ]", {{lcOperator, "["}, {lcSymbol, "a"}, {lcSymbol, "-"}, {lcOperator, "]"}}},
      {"]}-^,", {{lcSymbol, "]"}, {lcSymbol, "}"}, {lcSymbol, "-"}, {lcSymbol, "^"}, {lcSymbol, ","}}},
      {"é", {{lcSymbol, "é"}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.source);
    TcxRegExpr r;
    try {
      r.Compile(c.source);
    } catch (const EcxRegExprError&) {
    }
    ASSERT_EQ(r.Lexems().Count(), static_cast<Integer>(c.lexems.size()));
    for (Integer i = 0; i < r.Lexems().Count(); ++i) {
      EXPECT_EQ(r.Lexems().Items(i).Code, c.lexems[i].first) << i;
      EXPECT_EQ(r.Lexems().Items(i).Value, c.lexems[i].second) << i;
    }
  }
  // Positions: line and column of the first character of each lexem.
  TcxRegExpr r;
  r.Compile("a 'bc'\r\n  \\d{1}");
  const std::vector<std::pair<Integer, Integer>> positions = {{1, 1}, {1, 4}, {1, 5}, {2, 3},
                                                              {2, 5}, {2, 6}, {2, 7}};
  ASSERT_EQ(r.Lexems().Count(), static_cast<Integer>(positions.size()));
  for (Integer i = 0; i < r.Lexems().Count(); ++i) {
    EXPECT_EQ(r.Lexems().Items(i).Line, positions[i].first) << i;
    EXPECT_EQ(r.Lexems().Items(i).Column, positions[i].second) << i;
  }
}

// Counts and nesting are bounded: huge expansions and deep nesting are expression errors,
// not memory exhaustion, stack overflow or an integer-conversion error.
TEST(cxRegExprCompiler, LimitsAreExpressionErrors) {
  struct Case {
    String source;
    String message;
  };
  const Case cases[] = {
      {"(a{1000}){1000}", "Too big repetition count"},
      {"a{99999999999}", "Too big repetition count"},
      {"a{1,4294967296}", "Too big repetition count"},
      {"a{2147483647}", "Too big repetition count"},
      {"a{0,5000}", "Too big repetition count"},
      {"(((a{0,400}){0,400}){0,400})", "Too big repetition count"},
      {"((((a{0}){50}){50}){50}){50}", "Too big repetition count"},  // groups without characters
      {String(5000, '(') + "a" + String(5000, ')'), "The expression is too complex"},
      {"a" + String(3000, '?'), "The expression is too complex"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.source.substr(0, 40));
    const auto errors = CompileErrors(c.source);
    ASSERT_FALSE(errors.empty());
    EXPECT_EQ(errors[0].message, c.message);
  }
  // Within the limits.
  EXPECT_TRUE(CompileErrors(String(200, '(') + "a" + String(200, ')')).empty());
  EXPECT_TRUE(CompileErrors("a{0,500}").empty());
  EXPECT_TRUE(CompileErrors("(a{100}){100}").empty());
  // At the limits: the deepest nesting compiles, matches and is freed without trouble.
  for (const String& source : {String(cxRegExprMaxDepth, '(') + "a" + String(cxRegExprMaxDepth, ')'),
                               String("a{0,990}"), String("a") + String(cxRegExprMaxDepth - 1, '?')}) {
    TcxRegExpr r;
    r.Compile(source);
    EXPECT_EQ(r.Consume(String(1000, 'a')).size(), source[0] == '(' || source[1] == '?' ? 1u : 990u);
    EXPECT_TRUE(r.AtFinal());
  }
}
// A word is complete wherever the rest of the expression can match nothing, also when that rest
// is a group without a quantifier of its own: x{0,m} is one, and so is (x?). The number masks of
// the property grid ("[0-9]{0,1}([.][0-9]{0,2})?") take "1." and "." this way.
TEST(cxRegExprTest, AWordEndsWhereTheRestCanMatchNothing) {
  struct {
    const char* Source;
    const char* Text;
    bool Complete;
  } Cases[] = {
      {"ab{0,1}", "a", true},
      {"ab{0,2}", "a", true},
      {"ab{1,2}", "a", false},
      {"a(b?)", "a", true},
      {"a((b)?)", "a", true},
      {"a((b(b?))?)", "ab", true},
      {"a(b?)c", "a", false},
      {"[.][0-9]{0,2}", ".", true},
      {"[0-9]{0,1}([.][0-9]{0,2})?", "1.", true},
      {"[0-9]{0,1}([.][0-9]{0,2})?", ".", true},
      {"[0-9]{0,3}([.][0-9]{0,3})?", "12.", true},
      {"[-]{0,1}[0-9]{0,3}[.]{0,1}[0-9]{0,13}", "-", true},
      {"(b{0,2})", "", true},
      {"a(b|c?)", "a", true},
      {"a(b|c)", "a", false},
  };
  for (const auto& C : Cases) {
    SCOPED_TRACE(std::string(C.Source) + " '" + C.Text + "'");
    TcxRegExpr R;
    R.Compile(C.Source);
    ASSERT_EQ(R.Consume(C.Text), C.Text);
    EXPECT_EQ(R.AtFinal(), C.Complete);
  }
}
