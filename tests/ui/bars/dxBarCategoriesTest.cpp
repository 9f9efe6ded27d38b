// The bar manager's categories: inserting, deleting, moving and exchanging categories keeps
// every item's category number right (the deleted category's items go with it, the last
// category deleted leaves "Default"); a category's items visibility hides and shows the
// toolbars it empties when the manager hides empty bars.

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <string>
#include <vector>

#include "ui/bars/BarsTestUtil.h"

using namespace bartest;

namespace {

class BarCategoriesTest : public BarsTest {
protected:
  // A manager with the categories A, B, C, D and the items a (A), b1 and b2 (B), c (C), d (D).
  TdxBarManager* Fixture() {
    FForm = MakeForm();
    auto* m = new TdxBarManager(FForm);
    TdxBarManagerCategories* list = m->CategoriesList();
    list->Clear();
    for (const char* name : {"A", "B", "C", "D"}) list->Add(name);
    const std::pair<const char*, int> items[] = {{"a", 0}, {"b1", 1}, {"b2", 1}, {"c", 2}, {"d", 3}};
    for (const auto& [name, category] : items) {
      auto* b = new TdxBarButton(FForm);
      b->SetName(name);
      b->SetCategory(category);
    }
    return m;
  }
  // The items by name with their category.
  static std::map<std::string, int> Categories(TdxBarManager* M) {
    std::map<std::string, int> result;
    for (int i = 0; i < M->ItemCount(); ++i) result[M->Items(i)->Name()] = M->Items(i)->Category();
    return result;
  }
  static std::vector<std::string> Names(TdxBarManager* M) {
    std::vector<std::string> result;
    for (int i = 0; i < M->CategoriesList()->Count(); ++i) result.push_back(M->CategoriesList()->Strings(i));
    return result;
  }
  TForm* FForm = nullptr;
};

}  // namespace

TEST_F(BarCategoriesTest, OperationsKeepTheItemsCategoriesRight) {
  const struct {
    const char* What;
    std::function<void(TdxBarManagerCategories*)> Do;
    std::vector<std::string> Names;
    std::map<std::string, int> Items;
  } cases[] = {
      {"insert at 1", [](TdxBarManagerCategories* L) { L->Insert(1, "N"); }, {"A", "N", "B", "C", "D"},
       {{"a", 0}, {"b1", 2}, {"b2", 2}, {"c", 3}, {"d", 4}}},
      {"insert at 0", [](TdxBarManagerCategories* L) { L->Insert(0, "N"); }, {"N", "A", "B", "C", "D"},
       {{"a", 1}, {"b1", 2}, {"b2", 2}, {"c", 3}, {"d", 4}}},
      {"append", [](TdxBarManagerCategories* L) { L->Add("N"); }, {"A", "B", "C", "D", "N"},
       {{"a", 0}, {"b1", 1}, {"b2", 1}, {"c", 2}, {"d", 3}}},
      {"delete 1 frees its items", [](TdxBarManagerCategories* L) { L->Delete(1); }, {"A", "C", "D"},
       {{"a", 0}, {"c", 1}, {"d", 2}}},
      {"move 0 to 2", [](TdxBarManagerCategories* L) { L->Move(0, 2); }, {"B", "C", "A", "D"},
       {{"a", 2}, {"b1", 0}, {"b2", 0}, {"c", 1}, {"d", 3}}},
      {"move 3 to 1", [](TdxBarManagerCategories* L) { L->Move(3, 1); }, {"A", "D", "B", "C"},
       {{"a", 0}, {"b1", 2}, {"b2", 2}, {"c", 3}, {"d", 1}}},
      {"move to itself", [](TdxBarManagerCategories* L) { L->Move(2, 2); }, {"A", "B", "C", "D"},
       {{"a", 0}, {"b1", 1}, {"b2", 1}, {"c", 2}, {"d", 3}}},
      {"move outside the list", [](TdxBarManagerCategories* L) { L->Move(1, 7); }, {"A", "B", "C", "D"},
       {{"a", 0}, {"b1", 1}, {"b2", 1}, {"c", 2}, {"d", 3}}},
      {"exchange 0 and 3", [](TdxBarManagerCategories* L) { L->Exchange(0, 3); }, {"D", "B", "C", "A"},
       {{"a", 3}, {"b1", 1}, {"b2", 1}, {"c", 2}, {"d", 0}}},
      {"delete every category", [](TdxBarManagerCategories* L) { while (L->Count() > 1 || L->Strings(0) != "Default") L->Delete(0); },
       {"Default"}, {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.What);
    TdxBarManager* m = Fixture();
    c.Do(m->CategoriesList());
    EXPECT_EQ(Names(m), c.Names);
    EXPECT_EQ(Categories(m), c.Items);
  }
}

// Hiding a category's items hides a toolbar that shows only them and shows it again when they
// come back; a toolbar that was empty before is left alone, and items whose visibility differs
// from the category's keep their own.
TEST_F(BarCategoriesTest, ItemsVisibilityHidesAndShowsTheBarsItEmpties) {
  TdxBarManager* m = Fixture();
  m->SetAutoHideEmptyBars(true);
  auto* b1 = dynamic_cast<TdxBarItem*>(FForm->FindComponent("b1"));
  auto* b2 = dynamic_cast<TdxBarItem*>(FForm->FindComponent("b2"));
  auto* c = dynamic_cast<TdxBarItem*>(FForm->FindComponent("c"));
  ASSERT_TRUE(b1 && b2 && c);
  b2->SetVisible(ivInCustomizing);
  TdxBar* onlyB = m->Bars()->Add();
  onlyB->ItemLinks()->AddItem(b1);
  onlyB->SetVisible(true);
  TdxBar* empty = m->Bars()->Add();
  empty->SetVisible(true);
  TdxBar* mixed = m->Bars()->Add();
  mixed->ItemLinks()->AddItem(b1);
  mixed->ItemLinks()->AddItem(c);
  mixed->SetVisible(true);
  m->SetCategoryItemsVisible(1, ivNever);
  EXPECT_EQ(b1->Visible(), ivNever);
  EXPECT_EQ(b2->Visible(), ivInCustomizing);
  EXPECT_FALSE(onlyB->Visible());
  EXPECT_TRUE(empty->Visible());
  EXPECT_TRUE(mixed->Visible());
  m->SetCategoryItemsVisible(1, ivAlways);
  EXPECT_EQ(b1->Visible(), ivAlways);
  EXPECT_TRUE(onlyB->Visible());
  EXPECT_TRUE(empty->Visible());
}
