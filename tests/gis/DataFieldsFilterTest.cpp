// The filter formula: normalising, the postfix program, parse errors, evaluation against
// records, and filtering a collection that a formula fails on.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "GisTestUtil.h"
#include "gis/DataFields.h"
#include "platform/rtl/Exceptions.h"
#include "platform/rtl/SysUtils.h"

namespace {

std::vector<String> Postfix(const String& Text) {
  TSVOFilter f;
  f.Compile(Text);
  return f.PostfixTokens();
}

std::vector<String> V(std::initializer_list<const char*> Tokens) {
  std::vector<String> v;
  for (const char* t : Tokens) v.push_back(t);
  return v;
}

String ParseMessage(const String& Text) {
  TSVOFilter f;
  try {
    f.Compile(Text);
  } catch (const Exception& E) {
    EXPECT_FALSE(f.Compiled());
    return E.Message();
  }
  return "(compiled)";
}

class FilterRecords : public ::testing::Test {
protected:
  void SetUp() override {
    for (auto [name, type] : {std::pair{"AREA", ftFloat}, std::pair{"Land Use", ftInteger}, std::pair{"Name", ftString}}) {
      TSVODataField* f = FFields.NewField();
      f->SetName(name);
      f->SetDataType(type);
      f->SetWidth(20);
    }
  }
  TSVODataRecord* Add(const char* Area, const char* LandUse, const char* Name) {
    TSVODataRecord* r = Records()->NewRecord();
    Records()->GoTo(r);
    Records()->SetValueByName("AREA", Area);
    Records()->SetValueByName("Land Use", LandUse);
    Records()->SetValueByName("Name", Name);
    return r;
  }
  bool Match(const String& Formula, TSVODataRecord* R) {
    TSVOFilter f;
    f.Compile(Formula);
    return f.Evaluate(R);
  }
  TSVORecords* Records() { return FFields.Records(); }

  TScriptedResponder FResponder;
  TModalResponderScope FResponderScope{FResponder};
  TSVODataFields FFields;
};

}  // namespace

TEST(FilterFormulaTest, PostfixOfTheLanguage) {
  EXPECT_EQ(Postfix("area > 10 and area < 20"), V({"area", "10", ">", "area", "20", "<", "&"}));
  // And, or and not take everything to their right; the comparisons share one level with
  // * and /, above + and -.
  EXPECT_EQ(Postfix("a > 1 and b < 2 or c = 3"), V({"a", "1", ">", "b", "2", "<", "c", "3", "=", "|", "&"}));
  EXPECT_EQ(Postfix("a + 1 > 5"), V({"a", "1", "5", ">", "+"}));
  EXPECT_EQ(Postfix("-2 ^ 2"), V({"0", "2", "2", "^", "-"}));
  EXPECT_EQ(Postfix("2 ^ 3 ^ 2"), V({"2", "3", "2", "^", "^"}));
  EXPECT_EQ(Postfix("x = 1 and not y = 2"), V({"x", "1", "=", "y", "2", "=", "0", "not", "&"}));
  EXPECT_EQ(Postfix("a >= 1 or b <> 2"), V({"a", "1", "\x0e", "b", "2", "\x10", "|"}));
  EXPECT_EQ(Postfix("Land Use = 5"), V({"land use", "5", "="}));
  // Quoted text is not rewritten; the quotes go.
  EXPECT_EQ(Postfix("name = \"This or That\""), V({"name", "this or that", "="}));
  // Comments and line breaks of any kind.
  EXPECT_EQ(Postfix("a > {ignored} 1"), V({"a", "1", ">"}));
  EXPECT_EQ(Postfix("a > {from the first} 1 and {to the last} b"), V({"a", "b", ">"}));
  EXPECT_EQ(Postfix("a\r\n>\r1\nand b < 2"), V({"a", "1", ">", "b", "2", "<", "&"}));
  // Letters beyond ASCII belong to names.
  EXPECT_EQ(Postfix("Größe > 3"), V({"größe", "3", ">"}));

  TSVOFilter empty;
  empty.Compile("");
  EXPECT_FALSE(empty.Compiled());
  try {
    empty.Evaluate(nullptr);
    FAIL() << "no exception";
  } catch (const Exception& E) {
    EXPECT_EQ(E.Message(), "The formula list has an error.");
  }
}

TEST(FilterFormulaTest, ParseErrorsStartWithTheTextParsedSoFar) {
  EXPECT_EQ(ParseMessage("(a > 1"), "(a > 1\n\r \")\" expected but \"\" found");
  EXPECT_EQ(ParseMessage("a >"), "a >\n\r operand expected but nothing found");
  EXPECT_EQ(ParseMessage("(a > 1)) and b > 2"), "(a > 1))\n\r parsing stopped here");
  EXPECT_EQ(ParseMessage("a = 1 and not"), "a = 1 &( not)\n\r \"(\" expected but \")\" found");
  // Nesting deeper than the parser goes is a parse error, not a crash.
  const String deep = String(100000, '(') + "a = 1" + String(100000, ')');
  EXPECT_NE(ParseMessage(deep).find("nested too deeply"), String::npos);
}

// And, or and not open a parenthesis each that runs to the end of the formula: a long list
// of terms is no nesting. Only the parentheses written count, 256 deep (quoted ones too: the
// quotes go before parsing).
TEST(FilterFormulaTest, LongListsAreNoNestingAndOnlyWrittenParenthesesAre) {
  const int depthLimit = 256;
  struct Row {
    const char* What;
    String Formula;
    bool Compiles;
  };
  auto list = [](const char* Join, int Terms) {
    String t = "f = 0";
    for (int i = 1; i < Terms; ++i) t += String(" ") + Join + " f = " + IntToStr(i);
    return t;
  };
  auto nested = [](int Depth) { return String(size_t(Depth), '(') + "a = 1" + String(size_t(Depth), ')'); };
  String nots = "a = 0";
  for (int i = 1; i < 5000; ++i) nots += " and not a = " + IntToStr(i);
  String powers = "2";
  for (int i = 0; i < 5000; ++i) powers += " ^ 1";
  const Row rows[] = {
      {"129 or", list("or", 129), true},
      {"10 000 or", list("or", 10000), true},
      {"10 000 and", list("and", 10000), true},
      {"or and and in turn", list("or", 3000) + " and " + list("and", 3000), true},
      {"5 000 and not", nots, true},
      {"5 000 powers", powers + " = 2", true},
      {"written 256 deep", nested(depthLimit), true},
      {"written 256 deep in a long list", list("or", 2000) + " or " + nested(depthLimit), true},
      {"written 257 deep", nested(depthLimit + 1), false},
      {"written 257 deep after a long list", list("or", 2000) + " or " + nested(depthLimit + 1), false},
      {"quoted 257 deep", "name = \"" + String(size_t(depthLimit + 1), '(') + "\"", false},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.What);
    const String message = ParseMessage(r.Formula);
    if (r.Compiles) {
      EXPECT_EQ(message, "(compiled)");
    } else {
      // The message shows the text up to the parenthesis that goes too deep.
      EXPECT_EQ(message, r.Formula.substr(0, r.Formula.find(String(size_t(depthLimit + 1), '(')) + depthLimit + 1) +
                             "\n\r formula nested too deeply");
    }
  }
  // The postfix of a list is every term, then its operators: the last term is innermost.
  const std::vector<String> tokens = Postfix(list("or", 1000));
  ASSERT_EQ(tokens.size(), 1000u * 3 + 999);
  EXPECT_EQ(tokens[2997], "f");
  EXPECT_EQ(tokens[2998], "999");
  EXPECT_EQ(tokens[2999], "=");
  EXPECT_EQ(tokens[3000], "|");
  EXPECT_EQ(tokens.back(), "|");
  EXPECT_EQ(Postfix(powers + " = 2").size(), 5001u * 2 + 1);
}

TEST_F(FilterRecords, ComparisonsByFieldType) {
  TSVODataRecord* small = Add("5", "1", "Lake");
  TSVODataRecord* mid = Add("15", "5", "Forest");
  TSVODataRecord* none = Add("", "", "");
  EXPECT_FALSE(Match("area > 10 and area < 20", small));
  EXPECT_TRUE(Match("area > 10 and area < 20", mid));
  EXPECT_FALSE(Match("area > 10 and area < 20", none));
  EXPECT_TRUE(Match("land use = 5", mid));
  EXPECT_TRUE(Match("land use >= 5", mid));
  EXPECT_FALSE(Match("land use <> 5", mid));
  // Texts compare without regard to case; an empty field equals nothing.
  EXPECT_TRUE(Match("name = LAKE", small));
  EXPECT_FALSE(Match("name = lake", none));
  EXPECT_TRUE(Match("name <> lake", none));
  // A name that no field has compares false.
  EXPECT_FALSE(Match("depth > 1", mid));
  EXPECT_TRUE(Match("area > 10 or depth > 1", mid));
  EXPECT_TRUE(Match(" area > 100 or not area > 10", small));
  EXPECT_TRUE(Match("2 ^ 3 = 8 or area > 1", small));
  // A + 1 > 5 adds the text "a" to a comparison: a conversion error, not a silent result.
  EXPECT_THROW(Match("a + 1 > 5", small), Exception);
}

TEST_F(FilterRecords, ALongListOfTermsFiltersAsItReads) {
  // Records whose area is 0 .. 149; one formula names every third area of 0 .. 449 (150
  // terms joined by or), the other excludes all the rest (300 terms joined by and).
  std::vector<TSVODataRecord*> records;
  for (int i = 0; i < 150; ++i) records.push_back(Add(IntToStr(i).c_str(), "1", "Lake"));
  String anyOf = "area = 0";
  for (int i = 3; i < 450; i += 3) anyOf += " or area = " + IntToStr(i);
  String noneOf = "area <> 1";
  for (int i = 2; i < 450; ++i)
    if (i % 3 != 0) noneOf += " and area <> " + IntToStr(i);
  TSVOFilter any, none;
  any.Compile(anyOf);
  none.Compile(noneOf);
  for (int i = 0; i < 150; ++i) {
    EXPECT_EQ(any.Evaluate(records[size_t(i)]), i % 3 == 0) << i;
    EXPECT_EQ(none.Evaluate(records[size_t(i)]), i % 3 == 0) << i;
  }
  Records()->SetFilterText(anyOf);
  Records()->SetFiltered(true);
  EXPECT_EQ(Records()->Count(), 50);
}

TEST_F(FilterRecords, AFormulaThatFailsOnARecordLeavesTheCollectionAsItWas) {
  Add("5", "1", "Lake");
  Add("15", "", "Forest");
  Add("25", "7", "Field");
  Records()->SetFilterText("area > 10");
  Records()->SetFiltered(true);
  EXPECT_EQ(Records()->Count(), 2);
  // Comparing the integer field with a text fails on the records that hold a number.
  Records()->SetFilterText("land use > abc");
  EXPECT_THROW(Records()->SetFiltered(true), Exception);
  EXPECT_TRUE(Records()->Filtered());
  EXPECT_EQ(Records()->Count(), 2);
  Records()->SetFiltered(false);
  EXPECT_THROW(Records()->SetFiltered(true), Exception);
  EXPECT_FALSE(Records()->Filtered());
  EXPECT_EQ(Records()->Count(), 3);
  for (int i = 0; i < 3; ++i) EXPECT_FALSE(Records()->AllRecords(i)->FilteredOut());
  Records()->SetFilterText("area > ");
  EXPECT_THROW(Records()->SetFiltered(true), Exception);
  EXPECT_EQ(Records()->Count(), 3);
}

TEST_F(FilterRecords, RecordsAddedWhileFilteredAreAskedAlone) {
  Add("5", "1", "Lake");
  TSVODataRecord* big = Add("15", "2", "Forest");
  Records()->SetFilterText("area > 10");
  Records()->SetFiltered(true);
  ASSERT_EQ(Records()->Count(), 1);
  // Records come in from another collection with their values, and are asked alone.
  TSVODataFields other;
  TSVODataField* area = other.NewField();
  area->SetName("AREA");
  area->SetDataType(ftFloat);
  auto bring = [&](const char* Area) {
    TSVODataRecord* r = other.Records()->NewRecord();
    other.Records()->GoTo(r);
    other.Records()->SetValueByName("AREA", Area);
    Records()->AddRecord(r);
    return r;
  };
  // A matching record comes first, as the last record always does; one that does not match
  // is hidden; the rest stay as they were.
  TSVODataRecord* bigger = bring("25");
  EXPECT_EQ(Records()->Count(), 2);
  EXPECT_EQ(Records()->Records(0), bigger);
  EXPECT_EQ(Records()->Records(1), big);
  EXPECT_EQ(Records()->IndexOf(big), 1);
  EXPECT_EQ(Records()->CurrentRecord(), bigger);
  EXPECT_EQ(Records()->DisplayText(FFields.IndexOfField(FFields.FieldByName("AREA"))), "25");
  TSVODataRecord* tiny = bring("1");
  EXPECT_EQ(Records()->Count(), 2);
  EXPECT_TRUE(tiny->FilteredOut());
  EXPECT_EQ(Records()->IndexOf(tiny), -1);
  EXPECT_EQ(Records()->TotalCount(), 4);
  TSVODataRecord* biggest = bring("99");
  // Switched off and on, the order is the same as built one by one.
  Records()->SetFiltered(false);
  Records()->SetFiltered(true);
  ASSERT_EQ(Records()->Count(), 3);
  EXPECT_EQ(Records()->Records(0), biggest);
  EXPECT_EQ(Records()->Records(1), bigger);
  EXPECT_EQ(Records()->Records(2), big);
}
