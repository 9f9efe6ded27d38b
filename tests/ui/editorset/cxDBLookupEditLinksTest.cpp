// The circular-link test of the data-set lookup editors (the same set, masters, nested parents,
// a loop of masters) and their key text cache.

#include <gtest/gtest.h>

#include <memory>

#include "platform/db/DB.h"
#include "platform/db/MemDS.h"
#include "platform/rtl/Variants.h"
#include "ui/editorset/cxDBLookupEditLinks.h"

namespace {

// A data set with one integer field "Id" (its fields made at open).
std::unique_ptr<TMemoryDataSet> MakeLinkSet() {
  auto D = std::make_unique<TMemoryDataSet>(nullptr);
  D->FieldDefs()->Add("Id", ftInteger);
  D->Open();
  return D;
}

// A data set that names its master itself, without following it.
class TLoopDataSet : public TMemoryDataSet {
public:
  TLoopDataSet() : TMemoryDataSet(nullptr) {}
  TDataSource* Master = nullptr;
  TDataSource* GetDataSource() const override { return Master; }
};

bool IsCircular(TField* AField, TDataSet* AList) {
  try {
    cxCheckCircularDataLink(AField, AList);
    return false;
  } catch (const EDatabaseError& E) {
    EXPECT_STREQ(E.what(), "Circular datalinks are not allowed");
    return true;
  }
}

TEST(DBLookupLinksTest, CircularLinks) {
  auto Master = MakeLinkSet(), Detail = MakeLinkSet(), Other = MakeLinkSet(), Parent = MakeLinkSet();
  TDataSource MasterSource(nullptr);
  MasterSource.SetDataSet(Master.get());
  Detail->SetMasterSource(&MasterSource);
  TField* Edited = Detail->FieldByName("Id");
  EXPECT_TRUE(IsCircular(Edited, Detail.get()));   // the edited field's own set
  EXPECT_TRUE(IsCircular(Edited, Master.get()));   // its master
  EXPECT_FALSE(IsCircular(Edited, Other.get()));
  EXPECT_FALSE(IsCircular(nullptr, Detail.get()));
  EXPECT_FALSE(IsCircular(Edited, nullptr));
  // The master a nested set of another set: that parent is in the chain.
  Parent->Close();
  auto* Lines = new TDataSetField(Parent.get());
  Lines->SetFieldName("Lines");
  Lines->SetDataSet(Parent.get());
  Master->SetDataSetField(Lines);
  EXPECT_TRUE(IsCircular(Edited, Parent.get()));
  Detail->SetMasterSource(nullptr);
  // A loop of masters (data sets that answer their master themselves) ends at the set met
  // before: reported as circular, not walked for ever.
  TLoopDataSet A, B;
  TDataSource SourceA(nullptr), SourceB(nullptr);
  SourceA.SetDataSet(&A);
  SourceB.SetDataSet(&B);
  A.Master = &SourceB;
  B.Master = &SourceA;
  A.FieldDefs()->Add("Id", ftInteger);
  A.Open();
  EXPECT_TRUE(IsCircular(A.FieldByName("Id"), Other.get()));
  A.Close();
}

TEST(DBLookupLinksTest, KeyCacheSortsAndKeepsTheFirstText) {
  TcxDBLookupKeyCache Cache;
  String Text = "unchanged";
  EXPECT_FALSE(Cache.Find(Variant(1), Text));
  EXPECT_EQ(Text, "unchanged");
  for (int I = 100; I > 0; --I) Cache.Add(Variant(I), "t" + std::to_string(I));
  Cache.Add(Variant(7), "again");
  Cache.Add(Variant(0), "");  // a key without a record is cached with an empty text
  EXPECT_EQ(Cache.Count(), 101);
  EXPECT_TRUE(Cache.Find(Variant(7), Text));
  EXPECT_EQ(Text, "t7");
  EXPECT_TRUE(Cache.Find(Variant(7.0), Text));  // compared as values
  EXPECT_TRUE(Cache.Find(Variant(0), Text));
  EXPECT_EQ(Text, "");
  // Keys of several fields.
  Variant Key = VarArrayOf({Variant(1), Variant(String("b"))});
  Cache.Add(Key, "1b");
  EXPECT_TRUE(Cache.Find(VarArrayOf({Variant(1), Variant(String("b"))}), Text));
  EXPECT_EQ(Text, "1b");
  EXPECT_FALSE(Cache.Find(VarArrayOf({Variant(1), Variant(String("c"))}), Text));
  Cache.Clear();
  EXPECT_FALSE(Cache.Find(Variant(7), Text));
}

}  // namespace
