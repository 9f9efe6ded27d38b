// The lookup combo box settings over a data set: a lookup field defines them (and refuses
// writes), circular links are refused, grid mode answers repeated key texts from its cache
// without positioning the data set, several key fields, the key as the list text, and the
// filter helper's registration.

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

#include "ButtonTestUtil.h"
#include "platform/db/MemDS.h"
#include "platform/rtl/Variants.h"
#include "ui/data/cxDataStorage.h"
#include "ui/editors/cxDBEdit.h"
#include "ui/editorset/cxDBLookupComboBox.h"

namespace {

// A memory data set that counts its searches (Locate and Lookup).
class TCountingDataSet : public TMemoryDataSet {
public:
  TCountingDataSet() : TMemoryDataSet(nullptr) {}
  mutable int Finds = 0;

protected:
  bx_db::TRecordId CursorFind(const std::vector<Integer>& ADefs, const std::vector<Variant>& AValues,
                              TLocateOptions AOptions) const override {
    ++Finds;
    return TMemoryDataSet::CursorFind(ADefs, AValues, AOptions);
  }
};

class DBLookupComboTest : public estest::EditorSetTest {
protected:
  void SetUp() override {
    EditorSetTest::SetUp();
    Customers = std::make_unique<TCountingDataSet>();
    Customers->FieldDefs()->Add("CustId", ftInteger);
    Customers->FieldDefs()->Add("CustName", ftString, 30);
    Customers->AddRecords({{Variant(1), Variant("Ada")}, {Variant(2), Variant("Bob")}, {Variant(3), Variant("Cy")}});
    Customers->Open();
    CustomerSource = std::make_unique<TDataSource>(nullptr);
    CustomerSource->SetDataSet(Customers.get());
    Orders = std::make_unique<TMemoryDataSet>(nullptr);
    Orders->FieldDefs()->Add("OrderId", ftInteger);
    Orders->FieldDefs()->Add("CustId", ftInteger);
    for (int I = 0; I < 2; ++I) Orders->FieldDefs()->Items(I)->CreateField(Orders.get())->SetDataSet(Orders.get());
    Customer = new TStringField(Orders.get());
    Customer->SetFieldName("Customer");
    Customer->SetFieldKind(fkLookup);
    Customer->SetKeyFields("CustId");
    Customer->SetLookupDataSet(Customers.get());
    Customer->SetLookupKeyFields("CustId");
    Customer->SetLookupResultField("CustName");
    Customer->SetDataSet(Orders.get());
    Orders->AddRecords({{Variant(10), Variant(2)}});
    Orders->Open();
    OrderSource = std::make_unique<TDataSource>(nullptr);
    OrderSource->SetDataSet(Orders.get());
    P = std::make_unique<TcxLookupComboBoxProperties>(nullptr);
  }
  void TearDown() override {
    P->AssignDefaultValuesProvider(nullptr);
    P.reset();
    Provider.reset();
    OrderSource.reset();
    Orders.reset();
    CustomerSource.reset();
    Customers.reset();
    EditorSetTest::TearDown();
  }
  void Bind(TField* AField) {
    Provider = std::make_unique<TcxCustomDBEditDefaultValuesProvider>();
    Provider->SetField(AField);
    P->AssignDefaultValuesProvider(Provider.get());
    P->Changed();
  }
  static std::string ErrorOf(const std::function<void()>& AWrite) {
    try {
      AWrite();
    } catch (const EDatabaseError& E) {
      return E.what();
    }
    return "";
  }
  std::unique_ptr<TCountingDataSet> Customers;
  std::unique_ptr<TDataSource> CustomerSource, OrderSource;
  std::unique_ptr<TMemoryDataSet> Orders;
  TStringField* Customer = nullptr;
  std::unique_ptr<TcxCustomDBEditDefaultValuesProvider> Provider;
  std::unique_ptr<TcxLookupComboBoxProperties> P;
};

TEST_F(DBLookupComboTest, ALookupFieldDefinesTheSettings) {
  Bind(Customer);
  EXPECT_EQ(P->LookupField(), Customer);
  EXPECT_EQ(P->ListSource(), nullptr);  // read as none while the field defines it
  EXPECT_EQ(P->Grid()->DataSource()->DataSet(), Customers.get());
  EXPECT_EQ(P->KeyFieldNames(), "CustId");
  ASSERT_GE(P->ListColumns()->Count(), 1);
  EXPECT_EQ(P->ListColumns()->Items(0)->FieldName(), "CustName");
  EXPECT_EQ(P->GetDisplayColumnSetting(), 0);
  EXPECT_TRUE(P->HasLookupField());
  const std::string Defined = "Property already defined by lookup field";
  EXPECT_EQ(ErrorOf([&] { P->SetKeyFieldNames("CustName"); }), Defined);
  EXPECT_EQ(ErrorOf([&] { P->SetListSource(CustomerSource.get()); }), Defined);
  EXPECT_EQ(ErrorOf([&] { P->SetListFieldIndex(0); }), Defined);
  String Text;
  P->GetKeyDisplayText(Variant(2), Text);
  EXPECT_EQ(Text, "Bob");
  // The field goes: its notificator's callback drops the definition (and the notificator is
  // freed only after its callback returned).
  Orders->Close();
  delete Customer;
  EXPECT_EQ(P->LookupField(), nullptr);
  EXPECT_NO_THROW(P->SetKeyFieldNames("CustId"));
}

TEST_F(DBLookupComboTest, CircularLinksAreRefused) {
  Bind(Orders->FieldByName("CustId"));
  const std::string Circular = "Circular datalinks are not allowed";
  EXPECT_EQ(ErrorOf([&] { P->SetListSource(OrderSource.get()); }), Circular);  // the edited set
  EXPECT_EQ(P->ListSource(), nullptr);
  EXPECT_EQ(ErrorOf([&] { P->SetListSource(CustomerSource.get()); }), "");
  // The edited set a detail of the list set: its master.
  Orders->SetMasterSource(CustomerSource.get());
  EXPECT_EQ(ErrorOf([&] { P->Changed(); }), Circular);
  Orders->SetMasterSource(nullptr);
}

TEST_F(DBLookupComboTest, GridModeAnswersRepeatedKeysFromItsCache) {
  P->SetListSource(CustomerSource.get());
  P->SetKeyFieldNames("CustId");
  P->SetListFieldNames("CustName");
  String Text;
  P->GetKeyDisplayText(Variant(3), Text);
  EXPECT_EQ(Text, "Cy");
  P->SetGridMode(true);
  EXPECT_TRUE(P->GridMode());
  EXPECT_FALSE(P->IsIncrementalFilteringActive());
  const int Before = Customers->Finds;
  P->GetKeyDisplayText(Variant(2), Text);
  EXPECT_EQ(Text, "Bob");
  const int AfterFirst = Customers->Finds;
  EXPECT_GT(AfterFirst, Before);
  for (int I = 0; I < 5; ++I) {
    P->GetKeyDisplayText(Variant(2), Text);
    EXPECT_EQ(Text, "Bob");
  }
  EXPECT_EQ(Customers->Finds, AfterFirst);  // hits without Locate
  P->GetKeyDisplayText(Variant(9), Text);    // no record: an empty text, cached too
  EXPECT_EQ(Text, "");
  ASSERT_NE(P->LookupCache(), nullptr);
  EXPECT_EQ(P->LookupCache()->Count(), 2);
  P->Changed();  // any change empties the cache
  EXPECT_EQ(P->LookupCache()->Count(), 0);
  P->SetGridMode(false);
  EXPECT_EQ(P->LookupCache(), nullptr);
}

TEST_F(DBLookupComboTest, KeysAndListFieldNames) {
  P->SetListSource(CustomerSource.get());
  P->SetKeyFieldNames("CustId;CustName");
  Variant Empty;
  P->GetEmptyKey(Empty);
  ASSERT_TRUE(Empty.IsArray());
  EXPECT_EQ(VarArrayHighBound(Empty, 1), 1);
  EXPECT_TRUE(VarIsNull(VarArrayGet(Empty, {0})));
  EXPECT_FALSE(P->KeyIsListText());
  // The key field is the display field in an edit list: the typed text is the key.
  P->SetKeyFieldNames("CustName");
  P->SetListFieldNames("CustName");
  P->SetDropDownListStyle(lsEditList);
  EXPECT_TRUE(P->KeyIsListText());
  P->GetEmptyKey(Empty);
  EXPECT_TRUE(VarIsNull(Empty));
  // The same names again change nothing that would be signalled.
  int Changes = 0;
  struct TCounter {
    int* N;
    void Hit(TObject*) { ++*N; }
  } Counter{&Changes};
  P->OnPropertiesChanged = TcxEditPropertiesChangedEvent(&Counter, &TCounter::Hit);
  P->SetListFieldNames("CustName");
  EXPECT_EQ(Changes, 0);
  P->SetListFieldNames("CustId;CustName");
  EXPECT_GT(Changes, 0);
  EXPECT_EQ(P->ListFieldNames(), "CustId;CustName");
  P->OnPropertiesChanged = nullptr;
}

TEST_F(DBLookupComboTest, RegistrationAndFilterHelper) {
  cxLookupComboBoxRegister();
  EXPECT_EQ(FilterEditsController()->FindHelperClass(TcxLookupComboBoxProperties::StaticClass()),
            TcxFilterLookupComboBoxHelper::StaticClass());
  TcxCustomFilterEditHelper* H = FilterEditsController()->FindHelper(TcxLookupComboBoxProperties::StaticClass());
  ASSERT_NE(H, nullptr);
  EXPECT_EQ(H->GetValueEditorClass(), TcxLookupComboBox::StaticClass());
  Variant Anything(String("abc"));
  EXPECT_TRUE(H->AcceptsValue(TcxIntegerValueType::Class(), Anything));
  EXPECT_FALSE(H->KeepsDefaultValuesProvider(P.get()));
  Bind(Customer);
  EXPECT_TRUE(H->KeepsDefaultValuesProvider(P.get()));
  const TcxFilterControlOperators Expected =
      cxFilterOperator(fcoEqual) | cxFilterOperator(fcoNotEqual) | cxFilterOperator(fcoBlanks) | cxFilterOperator(fcoNonBlanks);
  EXPECT_EQ(H->GetOperatorSet(P.get(), TcxStringValueType::Class(), false), Expected);
  EXPECT_EQ(H->GetOperatorSet(P.get(), TcxStringValueType::Class(), true), Expected);
  cxLookupComboBoxUnregister();
  EXPECT_NE(FilterEditsController()->FindHelperClass(TcxLookupComboBoxProperties::StaticClass()),
            TcxFilterLookupComboBoxHelper::StaticClass());
}

}  // namespace
