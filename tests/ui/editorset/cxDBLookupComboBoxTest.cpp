// The lookup combo box settings over a data set: a lookup field defines them (and refuses
// writes), circular links are refused, grid mode answers repeated key texts from its cache
// without positioning the data set, several key fields, the key as the list text, and the
// filter helper's registration.

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "ButtonTestUtil.h"
#include "DropDownTestUtil.h"
#include "platform/classes/Classes.h"
#include "platform/classes/TypInfo.h"
#include "platform/db/MemDS.h"
#include "platform/vcl/Forms.h"
#include "platform/win/ScreenReference.h"
#include "platform/rtl/Variants.h"
#include "ui/data/cxDataStorage.h"
#include "ui/editors/cxDBEdit.h"
#include "ui/editors/cxDBEditRepository.h"
#include "ui/editors/cxEditStartUp.h"
#include "ui/editorset/cxDBLookupComboBox.h"
#include "ui/editorset/cxEditorSetRepositoryItems.h"
#include "ui/editorset/cxEditorSetStartUp.h"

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
  // Copes with a set-up that stopped early (the failure is the test's; nothing more must break).
  void TearDown() override {
    if (P) P->AssignDefaultValuesProvider(nullptr);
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

// A set-up that stops early (a data set that does not open): the failure is the test's, and the
// tear-down copes with the settings and data never made, so the other tests still run.
class DBLookupComboStoppedSetUp : public DBLookupComboTest {
public:
  void SetUpThatStops() {
    EditorSetTest::SetUp();
    Customers = std::make_unique<TCountingDataSet>();
    throw EDatabaseError("the data set does not open");
  }
  using DBLookupComboTest::TearDown;

private:
  void TestBody() override {}
};

TEST(DBLookupComboSetUpTest, TearDownCopesWithASetUpThatStopped) {
  DBLookupComboStoppedSetUp Fixture;
  EXPECT_THROW(Fixture.SetUpThatStops(), EDatabaseError);
  EXPECT_NO_THROW(Fixture.TearDown());
}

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
  // What the field defines is not stored: read back it would be refused.
  for (const char* Name : {"KeyFieldNames", "ListFieldIndex"})
    EXPECT_FALSE(IsStoredProp(P.get(), GetPropInfo(P.get(), Name))) << Name;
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
  // The start-up list fills the filter registry with the lookup pair and takes it out at the end.
  cxStartEditorUnits();
  EXPECT_EQ(FilterEditsController()->FindHelperClass(TcxLookupComboBoxProperties::StaticClass()),
            TcxFilterLookupComboBoxHelper::StaticClass());
  EXPECT_EQ(FilterEditsController()->FindHelperClass(TcxTextEditProperties::StaticClass()),
            TcxFilterTextEditHelper::StaticClass());
  while (cxEditUnitsStarted()) cxStopEditorUnits();
  EXPECT_FALSE(FilterEditsControllerExists()) << "every pair goes at the stop, and the registry with the last";

  cxFilterControlUtilsRegister();
  TcxCustomFilterEditHelper* H = FilterEditsController()->FindHelper(TcxLookupComboBoxProperties::StaticClass());
  ASSERT_NE(H, nullptr);
  EXPECT_EQ(H->ClassType(), TcxFilterLookupComboBoxHelper::StaticClass());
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

  // The value editor: the column's list, as a sizeable fixed list that filters while typing.
  TcxLookupComboBoxProperties Column(nullptr);
  Column.SetListSource(CustomerSource.get());
  Column.SetKeyFieldNames("CustId");
  Column.SetListFieldNames("CustName");
  Column.SetIncrementalFiltering(false);
  Column.SetDropDownRows(3);
  TcxLookupComboBox ValueEditor(nullptr);
  H->InitializeSettings(ValueEditor.Properties(), &Column, false);
  TcxLookupComboBoxProperties* V = ValueEditor.Properties();
  EXPECT_EQ(V->ListSource(), CustomerSource.get());
  EXPECT_EQ(V->KeyFieldNames(), "CustId");
  EXPECT_EQ(V->ListFieldNames(), "CustName");
  EXPECT_EQ(V->DropDownRows(), 8);
  EXPECT_FALSE(V->ImmediateDropDown());
  EXPECT_TRUE(V->DropDownAutoSize());
  EXPECT_EQ(V->DropDownListStyle(), lsFixedList);
  EXPECT_TRUE(V->DropDownSizeable());
  EXPECT_TRUE(V->IncrementalFiltering());
  // The condition's value is the key, its text the list's text of that key.
  ValueEditor.SetEditValue(Variant(3));
  String Text;
  Variant Value;
  H->ReadFilterValue(&ValueEditor, &Column, Text, Value);
  EXPECT_EQ(VarToStr(Value), "3");
  EXPECT_EQ(Text, "Cy");
  cxFilterControlUtilsUnregister();
  EXPECT_FALSE(FilterEditsControllerExists() &&
               FilterEditsController()->FindHelperClass(TcxLookupComboBoxProperties::StaticClass()));
}

// ---- What the lookup combo box publishes ---------------------------------------------------------------------

std::vector<std::string> NamesOf(const char* AList) {
  std::istringstream In(AList);
  std::vector<std::string> Result;
  for (std::string W; In >> W;) Result.push_back(W);
  return Result;
}

// The settings' published list: this unit's and the lookup editor's own first, then the combo
// box's, the drop-down editor's and the text editor's.
const char* const kLookupSettingsNames =
    "DropDownAutoSize DropDownHeight DropDownSizeable DropDownWidth GridMode IncrementalFiltering KeyFieldNames "
    "ListColumns ListFieldNames ListFieldIndex ListOptions ListSource OnSortingChanged DropDownListStyle "
    "DropDownRows ImmediateDropDown PopupAlignment ButtonGlyph PostPopupValueOnTab Revertable OnCloseUp "
    "OnInitPopup OnPopup Alignment AutoSelect AssignedValues CharCase ClearKey HideSelection ImeMode ImeName "
    "ImmediatePost MaxLength OEMConvert ReadOnly UseLeftAlignmentOnEditing ValidateOnEnter OnChange "
    "OnEditValueChanged OnNewLookupDisplayText OnValidate";

const char* const kLookupControlNames =
    "Properties EditValue Style StyleDisabled StyleFocused StyleHot Anchors AutoSize BeepOnEnter Constraints "
    "DragCursor DragKind DragMode Enabled ImeMode ImeName ParentColor ParentFont ParentShowHint PopupMenu ShowHint "
    "TabOrder TabStop Visible OnClick OnContextPopup OnDblClick OnEditing OnEnter OnExit OnKeyDown OnKeyPress "
    "OnKeyUp OnMouseDown OnMouseMove OnMouseUp";

TEST(DBLookupComboPublishedTest, TheSettingsAndTheControlPublishTheirLists) {
  const struct {
    TClass Class;
    const char* Published;
    const char* NotPublished;  // the plain combo box's own, which a lookup list has no use for
  } Cases[] = {
      {TcxLookupComboBoxProperties::StaticClass(), kLookupSettingsNames,
       "Items Sorted ItemHeight DropDownAutoWidth EditMask MaskKind CaseInsensitive IncrementalSearch "
       "ImmediateUpdateText"},
      {TcxLookupComboBox::StaticClass(), kLookupControlNames, "Text ItemIndex"},
      {TcxEditRepositoryLookupComboBoxItem::StaticClass(), "Properties", ""},
  };
  for (const auto& C : Cases) {
    std::string Missing, Extra;
    for (const std::string& Name : NamesOf(C.Published))
      if (!IsPublishedProp(C.Class, Name)) Missing += " " + Name;
    for (const std::string& Name : NamesOf(C.NotPublished))
      if (IsPublishedProp(C.Class, Name)) Extra += " " + Name;
    EXPECT_EQ(Missing, "") << C.Class->ClassName();
    EXPECT_EQ(Extra, "") << C.Class->ClassName();
  }
}

class TTagsForm : public TForm {
  BX_CLASS(TTagsForm, TForm)
public:
  explicit TTagsForm(TComponent* AOwner) : TForm(AOwner, 0) {}
};

const char* const kTagsForm =
    "object TagsForm: TTagsForm\n"
    "  ClientWidth = 300\n"
    "  ClientHeight = 100\n"
    "  object dsTags: TDataSource\n"
    "  end\n"
    "  object lcbTag: TcxLookupComboBox\n"
    "    Left = 8\n"
    "    BeepOnEnter = False\n"
    "    EditValue = 2\n"
    "    Properties.DropDownAutoSize = True\n"
    "    Properties.DropDownHeight = 120\n"
    "    Properties.DropDownSizeable = True\n"
    "    Properties.DropDownWidth = 260\n"
    "    Properties.GridMode = True\n"
    "    Properties.IncrementalFiltering = False\n"
    "    Properties.KeyFieldNames = 'CustId'\n"
    "    Properties.ListColumns = <\n"
    "      item\n"
    "        FieldName = 'CustId'\n"
    "      end\n"
    "      item\n"
    "        Width = 90\n"
    "        FieldName = 'CustName'\n"
    "      end>\n"
    "    Properties.ListFieldIndex = 1\n"
    "    Properties.ListOptions.GridLines = glNone\n"
    "    Properties.ListOptions.ShowHeader = False\n"
    "    Properties.ListSource = dsTags\n"
    "    Properties.DropDownListStyle = lsEditList\n"
    "    Properties.DropDownRows = 5\n"
    "    Properties.ImmediateDropDown = False\n"
    "    Properties.PopupAlignment = taRightJustify\n"
    "    Properties.PostPopupValueOnTab = True\n"
    "    Properties.Revertable = True\n"
    "    Properties.AutoSelect = False\n"
    "    Properties.CharCase = ecUpperCase\n"
    "    Properties.HideSelection = False\n"
    "    Properties.ImmediatePost = True\n"
    "    Properties.MaxLength = 12\n"
    "    Properties.ReadOnly = True\n"
    "    Properties.ValidateOnEnter = False\n"
    "  end\n"
    "end\n";

using DBLookupComboFormTest = DBLookupComboTest;

// Form text naming the published values reads into the control and its settings, and the
// control writes back what differs from the defaults (never the field names' shorthand).
TEST_F(DBLookupComboFormTest, AFormTextSetsThePublishedValuesAndWritesThemBack) {
  RegisterClass(TDataSource::StaticClass());
  RegisterClass(TcxLookupComboBox::StaticClass());
  RegisterFormResource("TTagsForm", kTagsForm);
  std::unique_ptr<TTagsForm> F(CreateFormOf<TTagsForm>(nullptr));
  auto* Source = static_cast<TDataSource*>(F->FindComponent("dsTags"));
  auto* Edit = static_cast<TcxLookupComboBox*>(F->FindComponent("lcbTag"));
  ASSERT_TRUE(Source && Edit);
  TcxLookupComboBoxProperties* Q = Edit->Properties();
  EXPECT_FALSE(Edit->BeepOnEnter());
  EXPECT_TRUE(Q->DropDownAutoSize());
  EXPECT_EQ(Q->DropDownHeight(), 120);
  EXPECT_TRUE(Q->DropDownSizeable());
  EXPECT_EQ(Q->DropDownWidth(), 260);
  EXPECT_TRUE(Q->GridMode());
  EXPECT_FALSE(Q->IncrementalFiltering());
  EXPECT_EQ(Q->KeyFieldNames(), "CustId");
  ASSERT_EQ(Q->ListColumns()->Count(), 2);
  EXPECT_EQ(Q->ListColumns()->Items(1)->Width(), 90);
  EXPECT_EQ(Q->ListFieldNames(), "CustId;CustName");
  EXPECT_EQ(Q->ListFieldIndex(), 1);
  EXPECT_EQ(Q->ListOptions()->GridLines(), glNone);
  EXPECT_FALSE(Q->ListOptions()->ShowHeader());
  EXPECT_EQ(Q->ListSource(), Source);
  EXPECT_EQ(Q->DropDownListStyle(), lsEditList);
  EXPECT_EQ(Q->DropDownRows(), 5);
  EXPECT_FALSE(Q->ImmediateDropDown());
  EXPECT_EQ(Q->PopupAlignment(), taRightJustify);
  EXPECT_TRUE(Q->PostPopupValueOnTab());
  EXPECT_TRUE(Q->Revertable());
  EXPECT_FALSE(Q->AutoSelect());
  EXPECT_EQ(Q->CharCase(), ecUpperCase);
  EXPECT_FALSE(Q->HideSelection());
  EXPECT_TRUE(Q->ImmediatePost());
  EXPECT_EQ(Q->MaxLength(), 12);
  EXPECT_TRUE(Q->GetReadOnly());
  EXPECT_FALSE(Q->ValidateOnEnter());
  EXPECT_EQ(VarToStr(Edit->GetEditValue()), "2");

  // Written back: the changed values, the columns, but not the shorthand.
  TMemoryStream Binary, Text;
  WriteComponent(Binary, F.get());
  Binary.SetPosition(0);
  ObjectBinaryToText(Binary, Text);
  const std::string Written(static_cast<const char*>(Text.Memory()), size_t(Text.Size()));
  for (const char* Line : {"Properties.GridMode = True", "Properties.KeyFieldNames = 'CustId'",
                           "FieldName = 'CustName'", "Properties.ListFieldIndex = 1",
                           "Properties.ListOptions.GridLines = glNone", "Properties.ListSource = dsTags",
                           "Properties.DropDownListStyle = lsEditList", "Properties.ValidateOnEnter = False"})
    EXPECT_NE(Written.find(Line), std::string::npos) << Line << "\n" << Written;
  EXPECT_EQ(Written.find("ListFieldNames"), std::string::npos) << Written;

  // A fresh lookup combo box writes none of its settings: every value is its default.
  TcxLookupComboBox Fresh(nullptr);
  Fresh.SetName("Fresh");
  TMemoryStream FreshBinary, FreshText;
  WriteComponent(FreshBinary, &Fresh);
  FreshBinary.SetPosition(0);
  ObjectBinaryToText(FreshBinary, FreshText);
  const std::string FreshWritten(static_cast<const char*>(FreshText.Memory()), size_t(FreshText.Size()));
  EXPECT_EQ(FreshWritten.find("Properties."), std::string::npos) << FreshWritten;
}

// The repository item is named in form files once the unit has started; its settings read back.
TEST_F(DBLookupComboFormTest, TheRepositoryItemReadsBackFromAForm) {
  cxStartEditorUnits();
  EXPECT_EQ(GetClass("TcxEditRepositoryLookupComboBoxItem"), TcxEditRepositoryLookupComboBoxItem::StaticClass());
  const char* Text =
      "object Repository: TcxEditRepository\n"
      "  object LookupItem: TcxEditRepositoryLookupComboBoxItem\n"
      "    Properties.KeyFieldNames = 'CustId'\n"
      "    Properties.ListColumns = <\n"
      "      item\n"
      "        FieldName = 'CustName'\n"
      "      end>\n"
      "    Properties.ListOptions.ShowHeader = False\n"
      "    Properties.DropDownRows = 3\n"
      "  end\n"
      "end\n";
  TMemoryStream Source, Binary;
  Source.Write(Text, Integer(strlen(Text)));
  Source.SetPosition(0);
  ObjectTextToBinary(Source, Binary);
  Binary.SetPosition(0);
  TcxEditRepository Repository(nullptr);
  ReadComponent(Binary, &Repository);
  ASSERT_EQ(Repository.Count(), 1);
  auto* Item = dynamic_cast<TcxEditRepositoryLookupComboBoxItem*>(Repository.Items(0));
  ASSERT_NE(Item, nullptr);
  EXPECT_EQ(Item->Properties()->KeyFieldNames(), "CustId");
  EXPECT_EQ(Item->Properties()->ListFieldNames(), "CustName");
  EXPECT_FALSE(Item->Properties()->ListOptions()->ShowHeader());
  EXPECT_EQ(Item->Properties()->DropDownRows(), 3);
  // Writing the item's settings copies the given ones into its own.
  TcxLookupComboBoxProperties Other(nullptr);
  Other.SetDropDownRows(11);
  TcxLookupComboBoxProperties* Own = Item->Properties();
  Item->SetProperties(&Other);
  EXPECT_EQ(Item->Properties(), Own);
  EXPECT_EQ(Own->DropDownRows(), 11);
  while (cxEditUnitsStarted()) cxStopEditorUnits();
}

// ---- The default editor of lookup fields -------------------------------------------------------------------

using DBLookupFieldEntryTest = DBLookupComboTest;

// After start-up a lookup field, whatever its type, gets the lookup combo box item (no grid
// lines, no header, text limited to the list); the list grid's column over a data set asks for it
// through its field; the item gone, lookup fields fall back to the default item.
TEST_F(DBLookupFieldEntryTest, LookupFieldsGetTheLookupComboBoxItem) {
  cxStartEditorUnits();
  TcxEditDBRegisteredRepositoryItems* Registry = GetDefaultEditDBRepositoryItems();
  auto* Item = dynamic_cast<TcxEditRepositoryLookupComboBoxItem*>(Registry->GetItemForField(Customer));
  ASSERT_NE(Item, nullptr);
  EXPECT_EQ(Item->Owner(), GetDefaultEditRepository());
  EXPECT_EQ(Item->Properties()->ListOptions()->GridLines(), glNone);
  EXPECT_FALSE(Item->Properties()->ListOptions()->ShowHeader());
  EXPECT_EQ(Item->Properties()->DropDownListStyle(), lsEditFixedList);
  EXPECT_EQ(Registry->GetLookupEntryItem(), Item);

  // By type a Boolean field is a check box; as a lookup field it is the lookup item.
  TBooleanField Flag(nullptr);
  EXPECT_TRUE(IsA<TcxEditRepositoryCheckBoxItem>(Registry->GetItemForField(&Flag)));
  Flag.SetFieldKind(fkLookup);
  EXPECT_EQ(Registry->GetItemForField(&Flag), Item);

  // The data-set controller of a list grid: the column of the lookup field answers the item.
  TcxLookupDBGrid Grid(nullptr);
  Grid.SetDataSource(OrderSource.get());
  Grid.SetListFieldNames("OrderId;Customer");
  ASSERT_EQ(Grid.Columns()->Count(), 2);
  ASSERT_EQ(Grid.Columns()->Items(1)->GetField(), Customer);
  EXPECT_EQ(Grid.Columns()->Items(1)->GetDefaultRepositoryItem(), Item);
  EXPECT_TRUE(IsA<TcxEditRepositoryMaskItem>(Grid.Columns()->Items(0)->GetDefaultRepositoryItem()));

  delete Item;
  EXPECT_EQ(Registry->GetItemForField(Customer), Registry->GetFallbackItem());
  EXPECT_EQ(Grid.Columns()->Items(1)->GetDefaultRepositoryItem(), Registry->GetFallbackItem());
  while (cxEditUnitsStarted()) cxStopEditorUnits();
}

// ---- End to end: a lookup combo box over a tags data set ------------------------------------------------

// Scenery tags: a name, a feature and a GUID key.
struct TTagRow {
  const char* Name;
  const char* Feature;
  const char* Guid;
};
const TTagRow kTags[] = {
    {"Hangar", "Building", "{0F6B1C20-5A41-4D2E-9B0A-1C2D3E4F5001}"},
    {"Road", "Road", "{0F6B1C20-5A41-4D2E-9B0A-1C2D3E4F5002}"},
    {"Rock", "Exclusion", "{0F6B1C20-5A41-4D2E-9B0A-1C2D3E4F5003}"},
    {"Roof", "Building", "{0F6B1C20-5A41-4D2E-9B0A-1C2D3E4F5004}"},
    {"Runway", "Airport", "{0F6B1C20-5A41-4D2E-9B0A-1C2D3E4F5005}"},
    {"Taxiway", "Airport", "{0F6B1C20-5A41-4D2E-9B0A-1C2D3E4F5006}"},
    {"Tower", "Building", "{0F6B1C20-5A41-4D2E-9B0A-1C2D3E4F5007}"},
};

class TagsLookupTest : public ddtest::DropDownTest {
protected:
  void SetUp() override {
    DropDownTest::SetUp();
    Tags = std::make_unique<TMemoryDataSet>(nullptr);
    Tags->FieldDefs()->Add("name", ftString, 20);
    Tags->FieldDefs()->Add("feature", ftString, 20);
    Tags->FieldDefs()->Add("GUID", ftGuid, 38);
    std::vector<std::vector<Variant>> Rows;
    for (const TTagRow& R : kTags) Rows.push_back({Variant(R.Name), Variant(R.Feature), Variant(R.Guid)});
    Tags->AddRecords(std::move(Rows));
    Tags->Open();
    Source = std::make_unique<TDataSource>(nullptr);
    Source->SetDataSet(Tags.get());
  }
  void TearDown() override {
    // The forms (and the combo boxes on them) go first: they use the list source.
    DropDownTest::TearDown();
    Source.reset();
    Tags.reset();
  }
  TcxLookupComboBox* MakeTagCombo() {
    auto* E = MakeCombo<TcxLookupComboBox>({}, 10, 10, 145);
    TcxLookupComboBoxProperties* Q = E->Properties();
    Q->SetListSource(Source.get());
    Q->SetKeyFieldNames("GUID");
    Q->SetListFieldNames("name;feature");
    Q->ListColumns()->Items(0)->SetWidth(80);
    Q->ListColumns()->Items(1)->SetWidth(80);
    Pump();
    return E;
  }
  static TcxCustomDataController* List(TcxLookupComboBox* E) { return E->Properties()->GetListDataController(); }
  std::unique_ptr<TMemoryDataSet> Tags;
  std::unique_ptr<TDataSource> Source;
};

// Opened by the mouse, "ro" typed: the list keeps the three tags starting with it and the popup
// shrinks to them; Down and Enter choose the next one, whose GUID becomes the value; Esc in a
// list opened again changes nothing.
TEST_F(TagsLookupTest, TypeRoThenDownAndEnterGivesTheGuid) {
  TcxLookupComboBox* E = MakeTagCombo();
  E->SetFocus();
  Pump();
  ClickAt(E, E->Width() - 6, E->Height() / 2);  // the drop-down button
  ASSERT_TRUE(E->HasOpenPopup()) << Log();
  EXPECT_EQ(List(E)->GetRowCount(), 7);
  const int FullHeight = E->PopupWindow()->Height();
  Type("ro");
  ASSERT_TRUE(E->HasOpenPopup());
  EXPECT_EQ(List(E)->GetRowCount(), 3);  // Road, Rock, Roof
  EXPECT_LT(E->PopupWindow()->Height(), FullHeight);
  EXPECT_EQ(FullHeight - E->PopupWindow()->Height(),
            E->Properties()->GetPopupHeightForRows(7) - E->Properties()->GetPopupHeightForRows(3));
  EXPECT_EQ(E->Text(), "Road");
  Key(VK_DOWN);
  Key(VK_RETURN);
  EXPECT_FALSE(E->HasOpenPopup());
  EXPECT_EQ(VarToStr(E->GetEditValue()), kTags[2].Guid);
  EXPECT_EQ(E->Text(), "Rock");
  EXPECT_EQ(List(E)->GetRowCount(), 7) << "the filter goes with the list";

  Open(E);
  ASSERT_TRUE(E->HasOpenPopup());
  Key(VK_DOWN);
  Key(VK_ESCAPE);
  EXPECT_FALSE(E->HasOpenPopup());
  EXPECT_EQ(VarToStr(E->GetEditValue()), kTags[2].Guid);
  EXPECT_EQ(E->Text(), "Rock");
}

// The open lookup combo box over the tags: header, the two columns, the value's row selected.
TEST_F(TagsLookupTest, AnOpenLookupComboOverTheTags) {
  Form = MakeForm(0, 0, 200, 200);
  Form->SetBorderStyle(bsNone);
  Form->SetColor(clBtnFace);
  Form->Show();
  TcxLookupComboBox* E = MakeTagCombo();
  E->SetEditValue(Variant(kTags[4].Guid));
  Pump();
  EXPECT_EQ(E->Text(), "Runway");
  Open(E);
  ASSERT_TRUE(E->HasOpenPopup());
  Pump();
  ExpectBitmapMatchesReference(Capture(Form)->Handle(), "tests/ui/editorset", "ui_editorset", "cxLookupComboTags");
}

}  // namespace

// A list held in memory and grid mode answer every key alike, in any order: the key as the key
// field takes it (a text or a number it can hold, converted as the data set's Locate converts it;
// an array of one value), else no record; the text, the combo box's text and the list's record.
// Asked again, grid mode takes every text from its cache.
TEST_F(DBLookupComboTest, ListAndGridModeAnswerEveryKeyAlike) {
  P->SetListSource(CustomerSource.get());
  P->SetKeyFieldNames("CustId");
  P->SetListFieldNames("CustName");
  const struct {
    const char* What;
    Variant Key;
    const char* Text;
  } Cases[] = {
      {"2", Variant(2), "Bob"},
      {"2 as text", Variant("2"), "Bob"},
      {"2 as a float", Variant(2.0), "Bob"},
      {"a text no integer", Variant("x"), ""},
      {"no such key", Variant(9), ""},
      {"no key", Null(), ""},
      {"[3]", VarArrayOf({Variant(3)}), "Cy"},
      {"[3, 2]", VarArrayOf({Variant(3), Variant(2)}), ""},
      {"[\"3\"]", VarArrayOf({Variant("3")}), "Cy"},
      {"[\"3\", 2]", VarArrayOf({Variant("3"), Variant(2)}), ""},
      {"[[3]]", VarArrayOf({VarArrayOf({Variant(3)})}), ""},
      {"[1]", VarArrayOf({Variant(1)}), "Ada"},
      {"[1, 1]", VarArrayOf({Variant(1), Variant(1)}), ""},
  };
  for (bool Grid : {false, true}) {
    P->SetGridMode(Grid);
    TcxLookupComboBox Combo(nullptr);
    Combo.Properties()->Assign(P.get());
    for (const auto& C : Cases) {
      SCOPED_TRACE(std::string(Grid ? "grid mode, " : "list, ") + C.What);
      String Text = "?";
      P->GetKeyDisplayText(C.Key, Text);
      EXPECT_EQ(Text, C.Text);
      Combo.SetEditValue(C.Key);
      EXPECT_EQ(Combo.Text(), C.Text);
      const int Record = P->FindRecordByKey(C.Key);
      TcxCustomDataController* DC = P->GetListDataController();
      EXPECT_EQ(Record >= 0 ? DC->GetDisplayText(Record, 0) : String(), C.Text);
    }
    const int Finds = Customers->Finds;
    for (const auto& C : Cases) {
      String Text;
      P->GetKeyDisplayText(C.Key, Text);
      EXPECT_EQ(Text, C.Text) << C.What << (Grid ? " again, grid mode" : " again");
    }
    if (Grid) {
      EXPECT_EQ(Customers->Finds, Finds) << "the cache answers";
    }
  }
}

// One key field: a key given as an array of one value is that value, in a list held in memory
// and in grid mode; an array of another count is no key of the list.
TEST_F(DBLookupComboTest, OneKeyFieldTakesAnArrayOfOneValue) {
  P->SetListSource(CustomerSource.get());
  P->SetKeyFieldNames("CustId");
  P->SetListFieldNames("CustName");
  for (bool Grid : {false, true}) {
    P->SetGridMode(Grid);
    String Text;
    P->GetKeyDisplayText(VarArrayOf({Variant(3)}), Text);
    EXPECT_EQ(Text, "Cy") << Grid;
    P->GetKeyDisplayText(VarArrayOf({Variant(3), Variant(2)}), Text);
    EXPECT_EQ(Text, "") << Grid;
    TcxLookupComboBox Combo(nullptr);
    Combo.Properties()->Assign(P.get());
    Combo.SetEditValue(VarArrayOf({Variant(2)}));
    EXPECT_EQ(Combo.Text(), "Bob") << Grid;
    Combo.SetEditValue(VarArrayOf({Variant(2), Variant(3)}));
    EXPECT_EQ(Combo.Text(), "") << Grid;
  }
}
