// The filter formula: normalising, the postfix program, parse errors, evaluation against
// records, and filtering a collection that a formula fails on.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "GisTestUtil.h"
#include "gis/DataFields.h"
#include "platform/rtl/Exceptions.h"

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
