// A collection listed twice in one form text: the second list replaces the first, and the
// references read into the first list's items are dropped with them instead of being written
// into freed items when the form's references are resolved.

#include <gtest/gtest.h>

#include <memory>

#include "platform/classes/Classes.h"
#include "platform/rtl/Streams.h"

namespace {

class TReadTwiceItem : public TCollectionItem {
  BX_CLASS(TReadTwiceItem, TCollectionItem)
public:
  static void PublishProperties(TPublisher<TReadTwiceItem>& P) {
    P.Property("Item", &TReadTwiceItem::Item, &TReadTwiceItem::SetItem);
    P.Property("Caption", &TReadTwiceItem::Caption, &TReadTwiceItem::Caption);
  }
  using TCollectionItem::TCollectionItem;
  TComponent* Item() const { return FItem; }
  void SetItem(TComponent* Value) { FItem = Value; }
  String Caption;

private:
  TComponent* FItem = nullptr;
};

class TReadTwiceItems : public TOwnedCollection {
  BX_CLASS(TReadTwiceItems, TOwnedCollection)
public:
  explicit TReadTwiceItems(TPersistent* AOwner) : TOwnedCollection(AOwner, TReadTwiceItem::StaticClass()) {}
  TReadTwiceItem* Item(Integer I) const { return ItemsAs<TReadTwiceItem>(I); }
};

class TReadTwiceHolder : public TComponent {
  BX_CLASS(TReadTwiceHolder, TComponent)
public:
  static void PublishProperties(TPublisher<TReadTwiceHolder>& P) {
    P.Property("Links", &TReadTwiceHolder::Links);
  }
  explicit TReadTwiceHolder(TComponent* AOwner)
      : TComponent(AOwner), FLinks(std::make_unique<TReadTwiceItems>(this)) {}
  TReadTwiceItems* Links() const { return FLinks.get(); }

private:
  std::unique_ptr<TReadTwiceItems> FLinks;
};

class TReadTwiceRoot : public TComponent {
  BX_CLASS(TReadTwiceRoot, TComponent)
public:
  using TComponent::TComponent;
};

class TReadTwiceTarget : public TComponent {
  BX_CLASS(TReadTwiceTarget, TComponent)
public:
  using TComponent::TComponent;
};

class CollectionReadTwice : public ::testing::Test {
protected:
  void SetUp() override {
    for (TClass C : Classes) RegisterClass(C);
  }
  void TearDown() override {
    for (TClass C : Classes) UnRegisterClass(C);
  }
  const TClass Classes[3] = {TReadTwiceHolder::StaticClass(), TReadTwiceRoot::StaticClass(),
                             TReadTwiceTarget::StaticClass()};
};

TEST_F(CollectionReadTwice, TheSecondListReplacesTheFirstWithItsOwnReferences) {
  struct TCase {
    const char* Text;
    const char* Captions;  // of the holder's items after the read
    const char* Targets;   // the names the items' references point to ("-" for none)
  };
  const TCase Cases[] = {
      // The first list's reference is pending when the list is read again.
      {"object R: TReadTwiceRoot\n"
       "  object H: TReadTwiceHolder\n"
       "    Links = <item Item = Target Caption = 'a' end>\n"
       "    Links = <item Caption = 'b' end>\n"
       "  end\n"
       "  object Target: TReadTwiceTarget\n  end\nend\n",
       "b", "-"},
      // The second list's references are resolved.
      {"object R: TReadTwiceRoot\n"
       "  object H: TReadTwiceHolder\n"
       "    Links = <item Item = Target end item Item = Other end>\n"
       "    Links = <item Item = Other Caption = 'x' end>\n"
       "  end\n"
       "  object Target: TReadTwiceTarget\n  end\n"
       "  object Other: TReadTwiceTarget\n  end\nend\n",
       "x", "Other"},
      // An empty second list leaves the first one as it was.
      {"object R: TReadTwiceRoot\n"
       "  object H: TReadTwiceHolder\n"
       "    Links = <item Item = Target Caption = 'a' end>\n"
       "    Links = <>\n"
       "  end\n"
       "  object Target: TReadTwiceTarget\n  end\nend\n",
       "a", "Target"},
  };
  for (const TCase& C : Cases) {
    SCOPED_TRACE(C.Text);
    std::unique_ptr<TComponent> Root(TextToComponent(C.Text));
    auto* H = dynamic_cast<TReadTwiceHolder*>(Root->FindComponent("H"));
    ASSERT_TRUE(H);
    String Captions, Targets;
    for (Integer I = 0; I < H->Links()->Count(); ++I) {
      TReadTwiceItem* Item = H->Links()->Item(I);
      Captions += (I ? "," : "") + Item->Caption;
      Targets += (I ? "," : "") + (Item->Item() ? Item->Item()->Name() : String("-"));
    }
    EXPECT_EQ(Captions, C.Captions);
    EXPECT_EQ(Targets, C.Targets);
  }
}

}  // namespace
