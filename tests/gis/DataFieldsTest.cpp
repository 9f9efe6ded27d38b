// Attribute data: fields, records, the cursor, stores and display texts per field type in two
// locales, field deletion, filtering, and the binding of a data grid.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "GisTestUtil.h"
#include "gis/DataFields.h"
#include "gis/GISShape.h"
#include "gis/GISShapeList.h"
#include "platform/rtl/DateTime.h"
#include "platform/rtl/Exceptions.h"
#include "platform/rtl/FormatSettings.h"
#include "platform/rtl/Variants.h"

using namespace gistest;

namespace {

class Attributes : public ::testing::Test {
protected:
  // A field set with one field per type and one record, current.
  TSVODataField* Field(const char* Name, TFieldType Type, Smallint Width = 15, int Decimals = 0) {
    TSVODataField* f = FFields.NewField();
    f->SetName(Name);
    f->SetDataType(Type);
    f->SetWidth(Width);
    f->SetDecimals(Decimals);
    return f;
  }
  TSVORecords* Records() { return FFields.Records(); }
  int IndexOf(const char* Name) { return FFields.IndexOfField(FFields.FieldByName(Name)); }
  String Display(const char* Name) { return Records()->DisplayText(IndexOf(Name)); }

  TScriptedResponder FResponder;
  TModalResponderScope FResponderScope{FResponder};
  TSVODataFields FFields;
};

TEST_F(Attributes, NamesTypesAndDeletion) {
  Field("A", ftString);
  Field("B", ftString);
  TSVODataField* third = FFields.NewField();
  EXPECT_EQ(third->Name(), "Field 3");
  EXPECT_EQ(FFields.FieldNames()->Count(), 3);
  EXPECT_EQ(FFields.FieldNames()->Get(2), "Field 3");
  EXPECT_THROW(FFields.Fields(-1), Exception);
  EXPECT_THROW(FFields.Fields(3), Exception);

  auto* r1 = Records()->NewRecord();
  auto* r2 = Records()->NewRecord();
  for (TSVODataRecord* r : {r1, r2}) {
    Records()->GoTo(r);
    Records()->SetValueByName("A", "a" + std::to_string(r->RecNo()));
    Records()->SetValueByName("B", "b");
    Records()->SetValueByName("Field 3", "c");
  }
  FFields.DeleteField(0);
  EXPECT_EQ(FFields.Count(), 2);
  EXPECT_EQ(r1->CellCount(), 2);
  EXPECT_EQ(r1->Cells(0)->Text, "b");
  EXPECT_EQ(r2->Cells(1)->Text, "c");
  EXPECT_EQ(FFields.Fields(0)->Index(), 0);
  EXPECT_EQ(FFields.Fields(1)->Index(), 1);
  Records()->GoTo(r2);
  EXPECT_EQ(Records()->DisplayText(1), "c");

  const std::pair<TFieldType, const char*> names[] = {
      {ftUnknown, "Unknown"}, {ftString, "Text"},     {ftWord, "int"},      {ftBoolean, "True/False"},
      {ftFloat, "Float"},     {ftCurrency, "Currency"}, {ftBCD, "Binary Coded Decimal"}, {ftBlob, "Uknown Object"},
      {ftFmtMemo, "Memo"},    {ftGraphic, "Graphic"},   {ftVariant, ""}};
  for (const auto& [type, text] : names) EXPECT_EQ(DataTypeText(type), text);
}

TEST_F(Attributes, CursorAndRecordNumbers) {
  EXPECT_EQ(Records()->First(), nullptr);
  EXPECT_TRUE(Records()->Eof());
  EXPECT_FALSE(Records()->Bof());
  TSVODataRecord* a = Records()->NewRecord();  // numbers 1 and 2: it keeps 2
  TSVODataRecord* b = new TSVODataRecord(Records());
  EXPECT_EQ(a->RecNo(), 2);
  EXPECT_EQ(b->RecNo(), 3);
  EXPECT_EQ(Records()->CurrentRecord(), b);  // the added record is current
  EXPECT_EQ(Records()->First(), a);
  EXPECT_TRUE(Records()->Bof());
  EXPECT_EQ(Records()->Next(), b);
  EXPECT_FALSE(Records()->Bof());
  EXPECT_EQ(Records()->Next(), nullptr);
  EXPECT_TRUE(Records()->Eof());
  EXPECT_EQ(Records()->CurrentIndex(), 1);
  Records()->SetCurrentIndex(99);
  EXPECT_EQ(Records()->CurrentIndex(), 1);
  EXPECT_EQ(Records()->DeleteRecord(0), 1);
  EXPECT_EQ(Records()->IndexOf(b), 0);
  EXPECT_EQ(Records()->DeleteRecord(5), -1);
}

TEST_F(Attributes, DisplayTextsAndStoresInTwoLocales) {
  struct Case {
    const char* locale;  // decimal separator
    TFieldType type;
    Smallint width;
    int decimals;
    const char* input;
    const char* stored;
    const char* display;
  } cases[] = {
      {".", ftString, 15, 0, "  Main road ", "  Main road ", "Main road"},
      {".", ftInteger, 15, 0, " 42", " 42", "42"},
      {".", ftBoolean, 15, 0, "no", "no", "0"},
      {".", ftBoolean, 15, 0, "yes", "yes", "1"},
      {".", ftBoolean, 15, 0, "x", "x", "1"},
      {".", ftBoolean, 15, 0, "F", "F", "0"},
      {".", ftFloat, 8, 2, "1.5", "1.5", "1.50"},
      {",", ftFloat, 8, 2, "1,5", "1,5", "1,50"},
      {",", ftFloat, 8, 2, "1.5", "1.5", "1,50"},  // a "." reads as the decimal separator too
      {".", ftCurrency, 10, 2, "3", "3", "3.00"},
      {".", ftDate, 15, 0, "31/12/2007 18:00", "39447", "31/12/2007"},
      {",", ftDateTime, 15, 0, "31/12/2007 18:00", "39447,75", "31/12/2007 18:00:00"},
      {".", ftTime, 15, 0, "18:00", "0.75", "18:00:00"},
      {".", ftTime, 15, 0, "0.25", "0.25", "06:00:00"},
      {".", ftTime, 15, 0, "late", "0", "00:00:00"},
      {".", ftUnknown, 15, 0, "anything", "", ""},
      {".", ftFloat, 8, 2, "   ", "   ", ""},  // an empty text is stored unchecked
  };
  for (const Case& c : cases) {
    TFormatSettings fs = NeutralFormatSettings();
    fs.DecimalSeparator = c.locale[0];
    fs.ThousandSeparator = c.locale[0] == ',' ? '.' : ',';
    fs.DateSeparator = '/';
    fs.ShortDateFormat = "dd/MM/yyyy";
    fs.LongTimeFormat = "hh:mm:ss";
    TFormatSettingsScope scope(fs);
    TSVODataFields fields;
    TSVODataField* f = fields.NewField();
    f->SetName("V");
    f->SetDataType(c.type);
    f->SetWidth(c.width);
    f->SetDecimals(c.decimals);
    TSVODataRecord* r = fields.Records()->NewRecord();
    EXPECT_TRUE(fields.Records()->SetValueByName("V", c.input)) << c.input;
    EXPECT_EQ(r->Cells(0)->Text, c.stored) << c.input;
    EXPECT_EQ(fields.Records()->DisplayText(0), c.display) << c.input;
  }
}

TEST_F(Attributes, ConversionErrors) {
  Field("N", ftInteger);
  Field("F", ftFloat);
  Field("S", ftString);
  Field("D", ftDate);
  Records()->NewRecord();
  EXPECT_THROW(Records()->SetValueByName("N", "twelve"), EConvertError);
  EXPECT_THROW(Records()->SetValueByName("F", "1.2.3"), EConvertError);
  try {
    Records()->SetValueByName("Missing", "1");
    ADD_FAILURE();
  } catch (const EConvertError& e) {
    EXPECT_STREQ(e.what(), "Field name \"Missing\" does not exist.");
  }
  Records()->SetValueByName("S", "abc");
  try {
    FFields.FieldByName("S")->AsFloat();
    ADD_FAILURE();
  } catch (const EConvertError& e) {
    EXPECT_STREQ(e.what(), "Field \"S\" not of type Decimal");
  }
  FFields.FieldByName("S")->SetRaiseErrors(false);
  EXPECT_EQ(FFields.FieldByName("S")->AsFloat(), 0);
  EXPECT_THROW(FFields.FieldByName("N")->SetAsFloat(2.5), EConvertError);
  FFields.FieldByName("F")->SetAsFloat(2.5);
  EXPECT_DOUBLE_EQ(FFields.FieldByName("F")->AsFloat(), 2.5);
  Records()->SetValueByName("N", "7");
  EXPECT_EQ(FFields.FieldByName("N")->AsInteger(), 7);
  Records()->SetValueByName("D", "40000");
  EXPECT_DOUBLE_EQ(FFields.FieldByName("D")->AsDateTime(), 40000);
  EXPECT_EQ(Records()->GetValue(0).AsInteger(), 7);
  EXPECT_TRUE(Records()->GetValueByName("Missing").IsEmpty());
}

TEST_F(Attributes, DistinctValuesInValueListMode) {
  TSVODataField* f = Field("W", ftFloat, 6, 1);
  f->SetValueListMode(2);
  Records()->NewRecord();
  for (const char* v : {"2", "1.26", "2.0"}) Records()->SetValueByName("W", v);
  ASSERT_EQ(f->DistinctValues()->Count(), 2);
  EXPECT_EQ(f->DistinctValues()->Get(0), "1.3");  // formatted with the field's width and decimals
  EXPECT_EQ(f->DistinctValues()->Get(1), "2.0");
}

TEST_F(Attributes, FilterKeepsMatchesInReverseOrderAndHidesTheRest) {
  TSVOShapeList list;
  std::vector<TSVOShapeObject*> shapes;
  for (int i = 0; i < 4; ++i) shapes.push_back(new TSVOLineShape(&list, Points({{0, 0}, {1.0 * i, 1}}).get()));
  struct TOdd : TSVOFilter {
    bool Matches(TSVODataRecord* R) override { return R->Shape()->Extent().maxX == 1 || R->Shape()->Extent().maxX == 3; }
  };
  TSVORecords* records = list.Records();
  records->SetFilter(std::make_unique<TOdd>());
  records->SetFiltered(true);
  ASSERT_EQ(list.Count(), 2);
  EXPECT_EQ(list.Shapes(0), shapes[3]);
  EXPECT_EQ(list.Shapes(1), shapes[1]);
  EXPECT_FALSE(shapes[0]->Visible());
  EXPECT_TRUE(shapes[1]->Visible());
  records->SetFiltered(false);
  EXPECT_EQ(list.Count(), 4);
  EXPECT_TRUE(shapes[0]->Visible());
  // Clearing a filtered list frees the hidden shapes too.
  records->SetFiltered(true);
  list.Clear();
  EXPECT_EQ(records->TotalCount(), 0);
}

// A grid that records what the binding asks of it.
class TFakeGrid : public TSVOCustomDataGrid {
public:
  int Cols = 0, Rows = 0, Top = -1, Selected = -1, DefaultWidth = 0, Invalidated = 0;
  bool Resets = false;
  int FixedCols() const override { return 1; }
  int FixedRows() const override { return 1; }
  int RowCount() const override { return Rows; }
  void SetRowCount(int V) override { Rows = V; }
  void SetColCount(int V) override { Cols = V; }
  void SetTopRow(int V) override { Top = V; }
  void SetDefaultColWidth(int V) override { DefaultWidth = V; }
  void SelectColumn(int C) override { Selected = C; }
  void Invalidate() override { ++Invalidated; }
  bool ResetsColumnWidth() const override { return Resets; }
};

TEST(DataGrid, BindingFollowsFieldsRecordsAndDeletions) {
  TScriptedResponder responder;
  TModalResponderScope scope(responder);
  TSVOShapeList list;
  for (const char* n : {"NAME", "LANES"}) list.DataFields()->NewField()->SetName(n);
  std::vector<TSVOShapeObject*> shapes;
  for (int i = 0; i < 3; ++i) shapes.push_back(new TSVOLineShape(&list, Points({{0, 0}, {1, 1}}).get()));
  TFakeGrid grid;
  grid.Resets = true;
  list.SetDataGrid(&grid);
  EXPECT_EQ(list.DataGrid(), &grid);
  EXPECT_EQ(grid.DataFields(), list.DataFields());
  EXPECT_EQ(grid.DefaultWidth, 40);
  EXPECT_EQ(grid.Cols, 3);
  EXPECT_EQ(grid.Rows, 4);
  EXPECT_EQ(grid.Top, 1);
  EXPECT_EQ(grid.SelectedField(), list.DataFields()->Fields(0));
  EXPECT_GT(grid.Invalidated, 0);

  grid.SelectedRecords().push_back(shapes[1]->DataRecord());
  delete shapes[1];  // its record leaves the grid's selection and one row goes
  EXPECT_TRUE(grid.SelectedRecords().empty());
  EXPECT_EQ(grid.Rows, 3);
  list.Clear();
  EXPECT_EQ(grid.Rows, 2);  // never below the fixed rows plus one

  grid.SelectField(list.DataFields()->Fields(1));
  EXPECT_EQ(grid.Selected, 2);
  const int invalidated = grid.Invalidated;
  list.Select(0);  // nothing to select in an empty list: no refresh
  EXPECT_EQ(grid.Invalidated, invalidated);

  // Unbinding gives the grid an empty set of its own; the list forgets it.
  grid.SetDataFields(nullptr);
  EXPECT_NE(grid.DataFields(), list.DataFields());
  EXPECT_EQ(list.DataGrid(), nullptr);
  EXPECT_EQ(grid.Rows, 2);
  // A set without fields gets one.
  TSVODataFields empty;
  grid.SetDataFields(&empty);
  EXPECT_EQ(empty.Count(), 1);
  EXPECT_EQ(grid.Cols, 2);
}

}  // namespace
