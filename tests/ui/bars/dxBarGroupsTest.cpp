// Groups of items: the manager's group list, members that switch Enabled and Visible together
// (nested groups too), rings refused, members that go leaving the list, and a group read from
// a form text and written back.

#include <gtest/gtest.h>

#include "ui/bars/BarsTestUtil.h"

using namespace bartest;

namespace {

class BarGroupsTest : public BarsTest {};

// A form whose text holds a manager with two buttons and two groups, the outer one naming the
// inner one, both buttons and a button no longer on the form.
class TGroupsForm : public TForm {
  BX_CLASS(TGroupsForm, TForm)
public:
  explicit TGroupsForm(TComponent* AOwner) : TForm(AOwner, 0) {}
};

const char* const kGroupsForm = R"(object GroupsForm: TGroupsForm
  Left = 20
  Top = 20
  Width = 300
  Height = 200
  object dxBarManager1: TdxBarManager
    Categories.Strings = (
      'Default')
    Categories.ItemsVisibles = (
      2)
    Categories.Visibles = (
      True)
    Style = bmsFlat
    object miLakes: TdxBarButton
      Caption = 'Lakes'
      Category = 0
      Visible = ivAlways
    end
    object miRivers: TdxBarButton
      Caption = 'Rivers'
      Category = 0
      Visible = ivAlways
    end
    object grWater: TdxBarGroup
      Enabled = False
      Items = (
        'miLakes'
        'grInner'
        'miGone')
    end
    object grInner: TdxBarGroup
      Items = (
        'miRivers')
    end
  end
end
)";

}  // namespace

TEST_F(BarGroupsTest, GroupsSwitchTheirMembersAndNestedGroupsTogether) {
  MakeMenuForm();
  TdxBarManager* M = FMenu.Manager;
  TdxBarGroup* outer = M->CreateGroup();
  TdxBarGroup* inner = M->CreateGroup();
  EXPECT_EQ(M->GroupCount(), 2);
  EXPECT_EQ(outer->BarManager(), M);
  EXPECT_EQ(inner->Index(), 1);
  outer->Add(FMenu.About);
  outer->Add(inner);
  inner->Add(FMenu.OnlineManual);
  // Nothing for null, a member again, or a component that is neither an item nor a group.
  TComponent other(nullptr);
  outer->Add(nullptr);
  outer->Add(FMenu.About);
  outer->Add(&other);
  EXPECT_EQ(outer->Count(), 2);
  // A ring through the nested group is refused with the resource text; nothing changes.
  try {
    inner->Add(outer);
    ADD_FAILURE() << "a ring was accepted";
  } catch (const Exception& e) {
    EXPECT_EQ(e.Message(), "You cannot create recursive groups");
  }
  EXPECT_EQ(inner->Count(), 1);
  EXPECT_THROW(outer->Add(outer), Exception);
  // Enabled and Visible reach the members of the nested group too.
  outer->SetEnabled(false);
  EXPECT_FALSE(FMenu.About->Enabled());
  EXPECT_FALSE(FMenu.OnlineManual->Enabled());
  EXPECT_FALSE(inner->Enabled());
  outer->SetVisible(ivNever);
  EXPECT_EQ(FMenu.OnlineManual->Visible(), ivNever);
  EXPECT_EQ(inner->Visible(), ivNever);
  EXPECT_FALSE(M->LockUpdate());
  // A member that goes leaves the list; a group that goes leaves the manager.
  delete FMenu.OnlineManual;
  FMenu.OnlineManual = nullptr;
  EXPECT_EQ(inner->Count(), 0);
  inner->SetIndex(0);
  EXPECT_EQ(M->Groups(0), inner);
  delete inner;
  EXPECT_EQ(M->GroupCount(), 1);
  EXPECT_EQ(outer->Count(), 1);
  EXPECT_EQ(outer->IndexOf(FMenu.About), 0);
}

TEST_F(BarGroupsTest, AGroupDeepInsideOthersIsFoundWithoutAStackPerLevel) {
  MakeMenuForm();
  TdxBarManager* M = FMenu.Manager;
  constexpr int kDepth = 3000;
  std::vector<std::unique_ptr<TdxBarGroup>> chain;
  for (int i = 0; i < kDepth; ++i) {
    chain.push_back(std::make_unique<TdxBarGroup>(nullptr));
    M->AddGroup(chain.back().get());
    if (i > 0) chain[size_t(i - 1)]->Add(chain.back().get());
  }
  chain.back()->Add(FMenu.About);
  chain.front()->SetEnabled(false);
  EXPECT_FALSE(FMenu.About->Enabled());
  EXPECT_TRUE(chain.front()->Contains(chain.back().get()));
  EXPECT_THROW(chain.back()->Add(chain.front().get()), Exception);
  for (auto it = chain.rbegin(); it != chain.rend(); ++it) it->reset();
  EXPECT_EQ(M->GroupCount(), 0);
}

TEST_F(BarGroupsTest, AFormTextHoldingGroupsIsReadAndWrittenBack) {
  RegisterClass(TGroupsForm::StaticClass());
  RegisterClass(TdxBarManager::StaticClass());
  RegisterFormResource("TGroupsForm", kGroupsForm);
  std::unique_ptr<TGroupsForm> form(CreateFormOf<TGroupsForm>(nullptr));
  auto* M = dynamic_cast<TdxBarManager*>(form->FindComponent("dxBarManager1"));
  auto* water = dynamic_cast<TdxBarGroup*>(form->FindComponent("grWater"));
  auto* inner = dynamic_cast<TdxBarGroup*>(form->FindComponent("grInner"));
  auto* lakes = dynamic_cast<TdxBarItem*>(form->FindComponent("miLakes"));
  auto* rivers = dynamic_cast<TdxBarItem*>(form->FindComponent("miRivers"));
  ASSERT_TRUE(M && water && inner && lakes && rivers);
  EXPECT_EQ(M->GroupCount(), 2);
  EXPECT_EQ(water->BarManager(), M);
  // The member no longer on the form is dropped; loading applied no state to the members.
  ASSERT_EQ(water->Count(), 2);
  EXPECT_EQ(water->Items(0), lakes);
  EXPECT_EQ(water->Items(1), inner);
  EXPECT_EQ(inner->Items(0), rivers);
  EXPECT_FALSE(water->Enabled());
  EXPECT_TRUE(lakes->Enabled());
  // Written back: the groups with their members' names, under the manager.
  const String text = ComponentToText(form.get());
  EXPECT_NE(text.find("object grWater: TdxBarGroup"), String::npos) << text;
  EXPECT_NE(text.find("Items = (\r\n        'miLakes'\r\n        'grInner')"), String::npos) << text;
  EXPECT_NE(text.find("Enabled = False"), String::npos) << text;
  form.reset();
  UnregisterFormResource("TGroupsForm");
}

namespace {

// Three categories whose stored items visibilities hold values outside the enumeration around a
// valid one; "Water" is hidden from customizing.
const char* const kCategoriesForm = R"(object GroupsForm: TGroupsForm
  Left = 20
  Top = 20
  Width = 300
  Height = 200
  object dxBarManager1: TdxBarManager
    Categories.Strings = (
      'Default'
      'Water'
      'Roads')
    Categories.ItemsVisibles = (
      7
      0
      -1)
    Categories.Visibles = (
      True
      False
      True)
    Style = bmsFlat
    object miLakes: TdxBarButton
      Caption = 'Lakes'
      Category = 1
      Visible = ivAlways
    end
    object miRoad: TdxBarButton
      Caption = 'Road'
      Category = 2
      Visible = ivAlways
    end
  end
end
)";

}  // namespace

// A category's stored items visibility reaches its items when the form loads (the items are read
// after the manager and were still loading when it applied the value, which was then lost);
// stored values outside the enumeration are unreadable: those categories keep their items shown.
TEST_F(BarGroupsTest, StoredCategoryVisibilitiesReachTheirItemsWhenAFormLoads) {
  RegisterClass(TGroupsForm::StaticClass());
  RegisterClass(TdxBarManager::StaticClass());
  RegisterFormResource("TGroupsForm", kCategoriesForm);
  std::unique_ptr<TGroupsForm> form(CreateFormOf<TGroupsForm>(nullptr));
  auto* M = dynamic_cast<TdxBarManager*>(form->FindComponent("dxBarManager1"));
  auto* lakes = dynamic_cast<TdxBarItem*>(form->FindComponent("miLakes"));
  auto* road = dynamic_cast<TdxBarItem*>(form->FindComponent("miRoad"));
  ASSERT_TRUE(M && lakes && road);
  EXPECT_EQ(M->CategoryItemsVisible(0), ivAlways);
  EXPECT_EQ(M->CategoryItemsVisible(1), ivNever);
  EXPECT_EQ(M->CategoryItemsVisible(2), ivAlways);
  EXPECT_EQ(lakes->Visible(), ivNever);
  EXPECT_EQ(road->Visible(), ivAlways);
  EXPECT_TRUE(M->CategoryVisible(0));
  EXPECT_FALSE(M->CategoryVisible(1));
  form.reset();
  UnregisterFormResource("TGroupsForm");
}
