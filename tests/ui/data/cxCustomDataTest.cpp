#include <gtest/gtest.h>

#include "platform/rtl/DateTime.h"
#include "platform/rtl/FormatSettings.h"
#include "ui/data/cxCustomData.h"
#include "ui/data/cxData.h"
#include "ui/data/cxVariants.h"

namespace {

TcxDataGroupInfo G(Integer ALevel, Integer ARow, Integer AFirst, Integer ALast) {
  TcxDataGroupInfo info;
  info.Level = ALevel;
  info.RowIndex = ARow;
  info.FirstRecordListIndex = AFirst;
  info.LastRecordListIndex = ALast;
  return info;
}

class TItem : public TObject {
  BX_CLASS(TItem, TObject)
};

// A controller with a few typed items.
struct TDataFixture {
  TcxDataController DC{nullptr};
  std::vector<std::unique_ptr<TItem>> Items;
  Integer AddItem(TcxValueTypeClass Type) {
    Items.push_back(std::make_unique<TItem>());
    TcxCustomDataField* field = DC.AddItemField(Items.back().get());
    field->ChangeValueType(Type);
    return field->Index();
  }
  void Fill(Integer Item, std::initializer_list<Variant> Values) {
    if (DC.GetRecordCount() < Integer(Values.size())) DC.SetRecordCount(Integer(Values.size()));
    Integer r = 0;
    for (const Variant& v : Values) DC.SetValue(r++, Item, v);
  }
};

}  // namespace

TEST(cxDataFields, ListOrderAndReferences) {
  TDataFixture f;
  TcxCustomDataField* internal = f.DC.AddInternalField();
  f.AddItem(TcxIntegerValueType::Class());
  f.AddItem(TcxStringValueType::Class());
  TcxCustomDataFieldList* list = f.DC.Fields();
  EXPECT_EQ(list->Count(), 3);
  EXPECT_EQ(list->ItemCount(), 2);
  EXPECT_EQ(internal->Index(), 2);  // internal fields stay after the ordinary ones

  TcxCustomDataField* a = f.DC.AddField();
  TcxCustomDataField* b = f.DC.AddField();
  TcxCustomDataField* c = f.DC.AddField();
  c->ChangeValueType(TcxIntegerValueType::Class());
  b->LinkTo(c);
  a->LinkTo(b);
  EXPECT_EQ(a->ReferenceField(), c);  // the end of the chain
  c->LinkTo(a);                       // would close a loop: nothing changes
  EXPECT_EQ(c->ReferenceField(), nullptr);

  // Three fields refer to C; when C goes, the first takes its data and the others follow it.
  TcxCustomDataField* d = f.DC.AddField();
  d->LinkTo(c);
  f.DC.SetRecordCount(2);
  f.DC.DataStorage()->PutValue(1, c->EffectiveValueDef(), Variant(77));
  delete c;
  EXPECT_EQ(a->ReferenceField(), nullptr);
  EXPECT_EQ(b->ReferenceField(), a);
  EXPECT_EQ(d->ReferenceField(), a);
  EXPECT_EQ(f.DC.DataStorage()->ValueOf(1, b->EffectiveValueDef()).AsInteger(), 77);
  EXPECT_EQ(a->EffectiveValueDef()->FieldLink(), a);
}

TEST(cxDataFields, ValueTypeChangesDropValues) {
  TDataFixture f;
  const Integer i = f.AddItem(TcxIntegerValueType::Class());
  f.Fill(i, {Variant(1), Variant(2)});
  f.DC.SetItemValueTypeClass(i, TcxIntegerValueType::Class());
  EXPECT_EQ(f.DC.GetValue(1, i).AsInteger(), 2);
  f.DC.SetItemValueTypeClass(i, TcxStringValueType::Class());
  EXPECT_TRUE(f.DC.GetValue(1, i).IsNull());
  f.DC.SetValue(0, i, Variant("x"));
  f.DC.SetItemTextStored(i, true);
  EXPECT_TRUE(f.DC.GetValue(0, i).IsNull());
  f.DC.SetDisplayText(0, i, "shown");
  EXPECT_EQ(f.DC.GetDisplayText(0, i), "shown");
}

TEST(cxDataController, BasicsAndErrors) {
  TDataFixture f;
  EXPECT_TRUE(f.DC.Active());
  const Integer i = f.AddItem(TcxIntegerValueType::Class());
  EXPECT_THROW(f.DC.AddItemField(f.Items[0].get()), EcxInvalidDataControllerOperation);
  try {
    f.DC.GetValue(0, 5);
  } catch (const EcxInvalidDataControllerOperation& e) {
    EXPECT_EQ(e.Message(), "RecordIndex out of range");
  }
  f.DC.SetRecordCount(1);
  try {
    f.DC.GetValue(0, 5);
    FAIL();
  } catch (const EcxInvalidDataControllerOperation& e) {
    EXPECT_EQ(e.Message(), "ItemIndex out of range");
  }
  EXPECT_THROW(f.DC.InsertRecord(2), EcxInvalidDataControllerOperation);
  f.DC.InsertRecord(1);
  EXPECT_EQ(f.DC.GetRecordCount(), 2);
  TcxCustomDataField* noType = f.DC.AddItemField(new TItem);  // owned below
  std::unique_ptr<TObject> owned(noType->Item());
  EXPECT_TRUE(f.DC.GetValue(0, noType->Index()).IsNull());
  EXPECT_EQ(f.DC.GetDisplayText(0, noType->Index()), "");
  f.DC.RemoveItem(owned.get());
  EXPECT_EQ(f.DC.GetItemCount(), 1);
  (void)i;
}

// ---- summaries ----------------------------------------------------------------------------------

TEST(cxDataSummary, FooterKindsAndNullIgnore) {
  TDataFixture f;
  const Integer i = f.AddItem(TcxIntegerValueType::Class());
  f.Fill(i, {Variant(1), Null(), Variant(2)});
  TcxDataSummary* s = f.DC.Summary();
  TcxDataFooterSummaryItems* items = s->FooterSummaryItems();
  TObject* link = f.Items[0].get();
  items->Add(link, spGroup, skSum);
  items->Add(link, spFooter, skAverage);
  items->Add(link, spFooter, skCount);
  items->Add(link, spFooter, skMin);
  items->Add(link, spFooter, skMax);
  EXPECT_EQ(items->GetItem(0)->Position(), spFooter);  // footers are always footers
  s->Calculate();
  EXPECT_EQ(s->FooterValue(0).AsInteger(), 3);
  EXPECT_EQ(s->FooterValue(1).AsDouble(), 1.0);
  EXPECT_EQ(s->FooterValue(2).AsInteger(), 3);
  EXPECT_EQ(s->FooterValue(3).AsInteger(), 1);
  EXPECT_EQ(s->FooterValue(4).AsInteger(), 2);
  s->SetOptions(TcxSummaryOptions{soNullIgnore});  // recalculates
  EXPECT_EQ(s->FooterValue(1).AsDouble(), 1.5);
  EXPECT_EQ(s->FooterValue(2).AsInteger(), 2);
  EXPECT_EQ(s->GetFooterSummaryText(0), "3.00");
  EXPECT_EQ(s->GetFooterSummaryText(2), "2");
  EXPECT_EQ(s->GetFooterSummaryText(3), "MIN=1.00");
  EXPECT_TRUE(s->FooterValue(17).IsNull());

  // A sum whose first value is null starts from 0; a minimum skips leading nulls.
  TDataFixture g;
  const Integer j = g.AddItem(TcxIntegerValueType::Class());
  g.Fill(j, {Null(), Variant(5), Variant(3)});
  g.DC.Summary()->FooterSummaryItems()->Add(g.Items[0].get(), spFooter, skSum);
  g.DC.Summary()->FooterSummaryItems()->Add(g.Items[0].get(), spFooter, skMin);
  g.DC.Summary()->Calculate();
  EXPECT_EQ(g.DC.Summary()->FooterValue(0).AsInteger(), 8);
  EXPECT_EQ(g.DC.Summary()->FooterValue(1).AsInteger(), 3);
}

TEST(cxDataSummary, EventAndSelectedRecords) {
  TDataFixture f;
  const Integer i = f.AddItem(TcxIntegerValueType::Class());
  f.Fill(i, {Variant(1), Variant(10), Variant(100)});
  TcxDataSummary* s = f.DC.Summary();
  struct THandler {
    void OnSummary(TObject*, const TcxSummaryEventArguments& A, TcxSummaryEventOutArguments& O) {
      if (A.RecordIndex == 1) O.Done = true;  // skip the middle record
    }
  } handler;
  s->FooterSummaryItems()->OnSummary = TcxSummaryEvent(&handler, &THandler::OnSummary);
  s->FooterSummaryItems()->Add(f.Items[0].get(), spFooter, skSum);
  s->Calculate();
  EXPECT_EQ(s->FooterValue(0).AsInteger(), 101);
  s->FooterSummaryItems()->OnSummary = nullptr;
  f.DC.FocusRecord(2);
  s->SetOptions(TcxSummaryOptions{soSelectedRecords});
  EXPECT_EQ(s->FooterValue(0).AsInteger(), 100);  // single select: the focused record
  f.DC.SetMultiSelect(true);
  f.DC.ChangeRecordSelection(0, true);
  f.DC.ChangeRecordSelection(1, true);
  s->Calculate();
  EXPECT_EQ(s->FooterValue(0).AsInteger(), 11);
}

TEST(cxDataSummary, DefaultFormats) {
  TDataFixture f;
  TcxDataSummaryItems* items = f.DC.Summary()->FooterSummaryItems();
  TFormatSettings fs = NeutralFormatSettings();
  TFormatSettingsScope scope(fs);
  EXPECT_EQ(items->DefaultFormat(varCurrency, skSum, true), "$,0.00;-$,0.00");
  EXPECT_EQ(items->DefaultFormat(varCurrency, skSum, false), "SUM=$,0.00;SUM=-$,0.00");
  EXPECT_EQ(items->DefaultFormat(varCurrency, skMin, true), "MIN=$,0.00;MIN=-$,0.00");
  EXPECT_EQ(items->DefaultFormat(varCurrency, skCount, false), "COUNT=0");
  EXPECT_EQ(items->DefaultFormat(varDate, skSum, true), "");
  EXPECT_EQ(items->DefaultFormat(varDate, skMax, false), "MAX=");
  EXPECT_EQ(items->DefaultFormat(varDouble, skAverage, true), "AVG=0.00;AVG=-0.00");
  EXPECT_EQ(items->DefaultFormat(varInteger, skSum, false), "SUM=0.00;SUM=-0.00");
  EXPECT_EQ(items->DefaultFormat(varInteger, skCount, true), "0");
  EXPECT_EQ(items->DefaultFormat(varInteger, skNone, true), "");

  TcxDataSummaryItem* item = items->Add();
  item->SetKind(skSum);
  EXPECT_EQ(item->FormatValue(Variant(-2.5), true), "-2.50");
  EXPECT_EQ(item->FormatValue(Null(), true), "");
  item->SetKind(skMax);
  EXPECT_EQ(item->FormatValue(Variant::FromDateTime(EncodeDate(2026, 12, 12)), false), "MAX=12/12/2026");
  item->SetKind(skNone);
  EXPECT_EQ(item->FormatValue(Variant(7), false), "7");
  item->SetKind(skSum);
  item->SetFormat("total 0");
  EXPECT_EQ(item->FormatValue(Variant(7), false), "total 7");
  struct THandler {
    void GetText(TObject*, const Variant&, String& AText, bool) { AText = "[" + AText + "]"; }
  } handler;
  item->OnGetText = TcxDataSummaryItemGetTextEvent(&handler, &THandler::GetText);
  EXPECT_EQ(item->FormatValue(Variant(7), false), "[total 7]");
}

// A controller with one grouping level over a fixed group list.
class TGroupedController : public TcxDataController {
  BX_CLASS(TGroupedController, TcxDataController)
public:
  using TcxDataController::TcxDataController;
  Integer GetGroupingFieldCount() const override { return GroupingFields.size(); }
  TcxCustomDataField* GetGroupingField(Integer ALevel) const override {
    return ALevel >= 0 && ALevel < Integer(GroupingFields.size()) ? GroupingFields[size_t(ALevel)] : nullptr;
  }
  std::vector<TcxCustomDataField*> GroupingFields;
};

TEST(cxDataSummary, GroupSummariesAndText) {
  TGroupedController dc(nullptr);
  TItem group, value;
  TcxCustomDataField* g = dc.AddItemField(&group);
  g->ChangeValueType(TcxStringValueType::Class());
  TcxCustomDataField* v = dc.AddItemField(&value);
  v->ChangeValueType(TcxFloatValueType::Class());
  dc.SetRecordCount(4);
  const double values[] = {4, 6, 1.5, 1};
  for (Integer r = 0; r < 4; ++r) dc.SetValue(r, 1, Variant(values[r]));
  dc.GroupingFields = {g};
  // Two groups of two records each; group rows at 0 and 3.
  dc.GroupList() = {G(0, 0, 0, 1), G(0, 3, 2, 3)};
  TcxDataGroupSummaryItems* items = dc.Summary()->DefaultGroupSummaryItems();
  items->Add(&value, spGroup, skSum);
  items->Add(&value, spGroup, skSum);
  items->Add(nullptr, spGroup, skCount);  // needs no field in group position
  EXPECT_TRUE(items->GetItem(2)->IsActive());
  dc.Summary()->Calculate();
  EXPECT_EQ(items->GroupText(dc.GroupList()[0].SummaryValues), "(SUM=10.00, SUM=10.00, COUNT=2)");
  EXPECT_EQ(items->GroupText(dc.GroupList()[1].SummaryValues), "(SUM=2.50, SUM=2.50, COUNT=2)");
  items->SetSeparator(";");
  items->SetBeginText("<");
  EXPECT_TRUE(items->IsSeparatorStored());
  EXPECT_EQ(items->GroupText(dc.GroupList()[1].SummaryValues), "<SUM=2.50; SUM=2.50; COUNT=2)");
  items->SetSeparator(",");
  EXPECT_FALSE(items->IsSeparatorStored());

  // A summary group linked to the grouping item takes over that level.
  TcxDataSummaryGroup* sg = dc.Summary()->SummaryGroups()->Add();
  sg->Links()->Add()->SetItemLink(&group);
  sg->SummaryItems()->Add(&value, spGroup, skMax);
  EXPECT_EQ(dc.Summary()->GroupSummaryItemsOfLevel(0), sg->SummaryItems());
  EXPECT_EQ(dc.Summary()->GroupSummaryItemsOfLevel(1), nullptr);
  dc.Summary()->Calculate();
  EXPECT_EQ(sg->SummaryItems()->GroupText(dc.GroupList()[0].SummaryValues), "(MAX=6.00)");

  // Group access over the same list.
  TcxDataControllerGroups* groups = dc.Groups();
  EXPECT_EQ(groups->LevelCount(), 1);
  EXPECT_EQ(groups->ChildCount(1), 2);
  EXPECT_EQ(groups->ChildRecordIndex(1, 1), 3);
  EXPECT_EQ(groups->GroupIndexOfRow(3), 1);
  EXPECT_EQ(groups->GroupIndexOfRow(4), 1);
  std::vector<Integer> records;
  groups->CollectRecordIndexes(records, 0);
  EXPECT_EQ(records, (std::vector<Integer>{0, 1}));

  // Removing the field clears every summary item that used it.
  dc.RemoveItem(&value);
  EXPECT_EQ(items->GetItem(0)->Field(), nullptr);
  EXPECT_EQ(sg->SummaryItems()->GetItem(0)->Field(), nullptr);
}

TEST(cxDataControllerGroups, TwoLevels) {
  TGroupedController dc(nullptr);
  TItem a, b;
  dc.AddItemField(&a)->ChangeValueType(TcxIntegerValueType::Class());
  dc.AddItemField(&b)->ChangeValueType(TcxIntegerValueType::Class());
  dc.SetRecordCount(5);
  dc.GroupingFields = {dc.Fields()->Items(0), dc.Fields()->Items(1)};
  dc.GroupList() = {G(0, 0, 0, 2), G(1, 1, 0, 1), G(1, 4, 2, 2),
                    G(0, 6, 3, 4), G(1, 7, 3, 4)};
  TcxDataControllerGroups* groups = dc.Groups();
  EXPECT_EQ(groups->ChildCount(0), 2);
  EXPECT_EQ(groups->ChildGroupIndex(0, 1), 2);
  EXPECT_EQ(groups->ChildRecordIndex(0, 0), -1);
  EXPECT_EQ(groups->LevelItemIndex(1), 1);
  std::vector<Integer> records;
  groups->CollectRecordIndexes(records, 0);
  EXPECT_EQ(records, (std::vector<Integer>{0, 1, 2}));
  records.clear();
  groups->CollectRecordIndexesOfRow(records, 6);
  EXPECT_EQ(records, (std::vector<Integer>{3, 4}));
}

// ---- search and locate ------------------------------------------------------------------------------

TEST(cxDataControllerSearch, LocateAndLocateNext) {
  TDataFixture f;
  const Integer i = f.AddItem(TcxStringValueType::Class());
  f.Fill(i, {Variant("apple"), Variant("Banana"), Variant("berry")});
  int searchNotices = 0;
  struct THandler {
    int* Count;
    void Update(TcxUpdateControlInfo* AInfo) {
      if (IsA<TcxSearchChangedInfo>(AInfo)) ++*Count;
    }
  } handler{&searchNotices};
  f.DC.OnUpdateControl = Event<void(TcxUpdateControlInfo*)>(&handler, &THandler::Update);
  TcxDataControllerSearch* search = f.DC.Search();
  f.DC.FocusRecord(0);
  EXPECT_FALSE(search->Locate(i, ""));
  EXPECT_FALSE(search->Searching());
  EXPECT_THROW(search->Locate(9, "b"), EcxInvalidDataControllerOperation);
  EXPECT_FALSE(search->Searching());
  EXPECT_TRUE(search->Locate(i, "b"));
  EXPECT_EQ(f.DC.GetFocusedRecordIndex(), 1);
  EXPECT_TRUE(search->Searching());
  EXPECT_EQ(search->SearchText(), "b");
  EXPECT_EQ(search->ItemIndex(), i);
  EXPECT_TRUE(search->LocateNext(true));
  EXPECT_EQ(f.DC.GetFocusedRecordIndex(), 2);
  EXPECT_FALSE(search->LocateNext(true));
  EXPECT_TRUE(search->LocateNext(false));
  EXPECT_EQ(f.DC.GetFocusedRecordIndex(), 1);
  // Wrapping from the focused row.
  f.DC.FocusRecord(2);  // moving the focus ends the search
  EXPECT_FALSE(search->Searching());
  EXPECT_TRUE(search->Locate(i, "ap"));
  EXPECT_EQ(f.DC.GetFocusedRecordIndex(), 0);
  EXPECT_GE(searchNotices, 3);
  search->Cancel();
  EXPECT_FALSE(search->Searching());
  EXPECT_EQ(search->SearchText(), "");
  // Locked, Cancel does nothing.
  search->Locate(i, "b");
  search->LockSearch();
  search->Cancel();
  EXPECT_TRUE(search->Searching());
  search->UnlockSearch();
  // Multi-selection is reset to the found row.
  f.DC.SetMultiSelect(true);
  f.DC.ChangeRecordSelection(0, true);
  f.DC.ChangeRecordSelection(2, true);
  search->Locate(i, "apple");
  EXPECT_EQ(f.DC.GetSelectedCount(), 1);
  EXPECT_TRUE(f.DC.IsRecordSelected(0));
}

TEST(cxDataControllerLocate, KeyAndUnboundReader) {
  TDataFixture f;
  const Integer a = f.AddItem(TcxIntegerValueType::Class());
  const Integer b = f.AddItem(TcxStringValueType::Class());
  f.Fill(a, {Variant(1), Variant(2), Variant(2)});
  f.Fill(b, {Variant("x"), Variant("y"), Variant("z")});
  TcxDataControllerKeyLocateObject locate(&f.DC);
  EXPECT_EQ(locate.FindRecordIndex(), -1);  // no key yet
  locate.KeyFields() = {f.DC.GetItemField(a), f.DC.GetItemField(b)};
  TcxValueDefUnboundReader reader;
  reader.SetValue(f.DC.GetItemField(a)->ValueDef(), Variant(2));
  reader.SetValue(f.DC.GetItemField(b)->ValueDef(), Variant("z"));
  locate.ReadKey(reader);
  EXPECT_LT(locate.RecordIndex(), 0);
  EXPECT_EQ(locate.FindRecordIndex(), 2);
  reader.Truncate(1);  // b becomes null
  locate.ReadKey(reader);
  EXPECT_EQ(locate.FindRecordIndex(), -1);
  locate.KeyFields().pop_back();
  EXPECT_EQ(locate.FindRecordIndex(), 1);
  const Integer scratch = locate.RecordIndex();
  locate.ReleaseKey();
  EXPECT_EQ(f.DC.DataStorage()->NewScratchRecord(), scratch);  // recycled

  // The record reader copies a record.
  TcxValueDefRecordReader recordReader(&f.DC, 1);
  const Integer copy = f.DC.AppendRecord();
  f.DC.DataStorage()->FillRecord(copy, recordReader);
  EXPECT_EQ(f.DC.GetValue(copy, b).AsString(), "y");
}

TEST(cxDataControllerNotices, SelectionInfo) {
  TcxSelectionChangedInfo two(3, 5), same(4, 4), none(-1, -1);
  EXPECT_EQ(two.GetCount(), 2);
  EXPECT_EQ(two.GetRowIndex(1), 5);
  EXPECT_EQ(same.GetCount(), 1);
  EXPECT_EQ(none.GetCount(), 0);
}

TEST(cxDataControllerNotifier, PassesRemovals) {
  TDataFixture f;
  struct TField : TcxCustomDataField {
    using TcxCustomDataField::TcxCustomDataField;
    TComponent* Removed = nullptr;
    void ComponentRemoved(TComponent* C) override { Removed = C; }
  };
  auto* field = new TField(f.DC.Fields());
  f.DC.Fields()->Add(field);
  auto other = std::make_unique<TComponent>(nullptr);
  other->FreeNotification(f.DC.Notifier());
  TComponent* raw = other.get();
  other.reset();
  EXPECT_EQ(field->Removed, raw);
}

// Fields found by their items and numbered by their places through moves, removals from the
// middle, internal fields after them, an item given to another field and two fields sharing an
// item.
// An item field goes in before the internal fields; the internal field it pushed along is still
// found at its new place, and a freed internal field leaves the list (a lookup list's key field
// used to stay behind, freed, and be freed again with the controller).
TEST(cxDataFields, AFieldPushedAlongByAnInsertIsStillFound) {
  TDataFixture f;
  TcxCustomDataFieldList* list = f.DC.Fields();
  TcxCustomDataField* key = f.DC.AddInternalField();
  TcxCustomDataField* keyPart = f.DC.AddInternalField();
  f.AddItem(TcxIntegerValueType::Class());
  EXPECT_EQ(key->Index(), 1);
  EXPECT_EQ(keyPart->Index(), 2);
  delete key;
  ASSERT_EQ(list->Count(), 2);
  EXPECT_EQ(list->Items(1), keyPart);
  EXPECT_EQ(keyPart->Index(), 1);
}

TEST(cxDataFields, FoundByItemAndPlaceThroughChanges) {
  TDataFixture f;
  TcxCustomDataFieldList* list = f.DC.Fields();
  TcxCustomDataField* internal = f.DC.AddInternalField();
  for (int i = 0; i < 40; ++i) f.AddItem(TcxIntegerValueType::Class());
  auto checkAll = [&](const char* AWhen) {
    SCOPED_TRACE(AWhen);
    for (Integer i = 0; i < list->Count(); ++i) {
      TcxCustomDataField* field = list->Items(i);
      ASSERT_EQ(field->Index(), i);
      if (field->Item()) {
        ASSERT_EQ(list->FindByItem(field->Item()), field);
      }
    }
    ASSERT_EQ(internal->Index(), list->Count() - 1);
    ASSERT_EQ(list->ItemCount(), list->Count() - 1);
  };
  checkAll("filled");
  list->Items(30)->MoveTo(3);
  list->Items(5)->MoveTo(35);
  checkAll("moved");
  TItem* gone = f.Items[10].get();
  f.DC.RemoveItem(gone);
  f.DC.RemoveItem(f.Items[0].get());
  EXPECT_EQ(list->FindByItem(gone), nullptr);
  checkAll("removed");
  TItem other;
  TcxCustomDataField* renamed = list->FindByItem(f.Items[20].get());
  renamed->SetItem(&other);
  EXPECT_EQ(list->FindByItem(f.Items[20].get()), nullptr);
  EXPECT_EQ(list->FindByItem(&other), renamed);
  EXPECT_THROW(f.DC.AddItemField(&other), EcxInvalidDataControllerOperation);
  // A second field given the same item: the first in the list answers.
  TcxCustomDataField* twin = list->Items(list->ItemCount() - 1);
  twin->SetItem(&other);
  EXPECT_EQ(list->FindByItem(&other), renamed->Index() < twin->Index() ? renamed : twin);
  delete renamed;
  EXPECT_EQ(list->FindByItem(&other), twin);
  checkAll("shared");
  internal->SetInternal(false);
  EXPECT_EQ(list->ItemCount(), list->Count());
}
