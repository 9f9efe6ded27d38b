#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "platform/gdi/Resources.h"
#include "platform/rtl/Variants.h"
#include "ui/foundation/cxClasses.h"

namespace {

class TItemA : public TObject {
  BX_CLASS(TItemA, TObject)
};
class TItemB : public TItemA {
  BX_CLASS(TItemB, TItemA)
};
class TItemC : public TItemB {
  BX_CLASS(TItemC, TItemB)
};
class TOther : public TObject {
  BX_CLASS(TOther, TObject)
};
class TValue1 : public TObject {
  BX_CLASS(TValue1, TObject)
};
class TValue2 : public TObject {
  BX_CLASS(TValue2, TObject)
};
class TValue3 : public TObject {
  BX_CLASS(TValue3, TObject)
};

}  // namespace

TEST(cxRegisteredClassList, SpecificClassesStandAfterTheirAncestors) {
  TcxRegisteredClassList list;
  list.Register(TItemA::StaticClass(), TValue1::StaticClass());
  list.Register(TItemC::StaticClass(), TValue3::StaticClass());
  // B is C's ancestor: it goes before C, right after A.
  list.Register(TItemB::StaticClass(), TValue2::StaticClass());
  ASSERT_EQ(list.Count(), 3);
  EXPECT_EQ(list.Items(0).KeyClass, TItemA::StaticClass());
  EXPECT_EQ(list.Items(1).KeyClass, TItemB::StaticClass());
  EXPECT_EQ(list.Items(2).KeyClass, TItemC::StaticClass());

  EXPECT_EQ(list.FindClass(TItemC::StaticClass()), TValue3::StaticClass());
  EXPECT_EQ(list.FindClass(TItemB::StaticClass()), TValue2::StaticClass());
  EXPECT_EQ(list.FindClass(TOther::StaticClass()), nullptr);
  Integer index = 5;
  EXPECT_FALSE(list.Find(TOther::StaticClass(), index));
  EXPECT_EQ(index, -1);

  // Registering an ancestor after a descendant places it before the descendant.
  TcxRegisteredClassList list2;
  list2.Register(TItemC::StaticClass(), TValue3::StaticClass());
  list2.Register(TOther::StaticClass(), TValue1::StaticClass());
  list2.Register(TItemA::StaticClass(), TValue1::StaticClass());
  EXPECT_EQ(list2.Items(0).KeyClass, TItemA::StaticClass());
  EXPECT_EQ(list2.Items(1).KeyClass, TItemC::StaticClass());

  list.Unregister(TItemB::StaticClass(), TValue1::StaticClass());  // not that pair
  EXPECT_EQ(list.Count(), 3);
  list.Unregister(TItemB::StaticClass(), TValue2::StaticClass());
  EXPECT_EQ(list.Count(), 2);
  EXPECT_EQ(list.FindClass(TItemB::StaticClass()), TValue1::StaticClass());
}

TEST(cxRegisteredClasses, CaptionsSortingAndLookup) {
  TcxRegisteredClasses reg;
  reg.Register(TValue2::StaticClass(), "memo|A multi-line editor");
  reg.Register(TValue1::StaticClass(), "TextEdit|Represents a single line text editor");
  reg.Register(TValue1::StaticClass(), "Again|ignored");
  reg.Register(TValue3::StaticClass(), "Button");
  ASSERT_EQ(reg.Count(), 3);
  EXPECT_EQ(reg.DescriptionOf(1), "TextEdit");
  EXPECT_EQ(reg.DescriptionOf(2), "Button");
  reg.SetSorted(true);
  EXPECT_EQ(reg.DescriptionOf(0), "Button");
  EXPECT_EQ(reg.DescriptionOf(1), "memo");
  EXPECT_EQ(reg.DescriptionOf(2), "TextEdit");
  EXPECT_EQ(reg.GetIndexByClass(TValue1::StaticClass()), 2);
  EXPECT_EQ(reg.GetIndexByClass(TOther::StaticClass()), -1);
  EXPECT_EQ(reg.FindByClassName("TValue2"), TValue2::StaticClass());
  EXPECT_EQ(reg.FindByClassName("tvalue2"), nullptr);
  reg.Register(TItemA::StaticClass(), "aaa");  // kept sorted
  EXPECT_EQ(reg.Items(0), TItemA::StaticClass());
  reg.Unregister(TValue3::StaticClass());
  EXPECT_EQ(reg.Count(), 3);
  EXPECT_EQ(reg.GetIndexByClass(TValue3::StaticClass()), -1);
}

namespace {
struct AutoCase {
  int Space;
  std::vector<std::tuple<int, int, bool>> Items;  // width, min width, fixed
  std::vector<int> Expected;
};
}  // namespace

TEST(cxAutoWidthObject, DistributeWidths) {
  const AutoCase cases[] = {
      // Proportional shares adding up exactly.
      {100, {{10, 0, false}, {20, 0, false}, {30, 0, false}}, {17, 33, 50}},
      // A share below the minimum is pinned there; the others share the rest.
      {60, {{10, 20, false}, {45, 0, false}, {45, 0, false}}, {20, 20, 20}},
      // Fixed items keep their width.
      {100, {{30, 0, true}, {10, 0, false}, {10, 0, false}}, {30, 35, 35}},
      // Everything fixed: nothing else is assigned.
      {100, {{30, 0, true}, {40, 0, true}}, {30, 40}},
      // Every free width 0: the space is shared equally instead of dividing by zero.
      {90, {{0, 0, false}, {0, 0, false}, {20, 0, true}}, {35, 35, 20}},
  };
  for (const AutoCase& c : cases) {
    TcxAutoWidthObject obj(4);
    for (auto [w, m, f] : c.Items) {
      TcxAutoWidthItem* it = obj.AppendItem();
      it->Width = w;
      it->MinWidth = m;
      it->Fixed = f;
    }
    obj.AvailableWidth() = c.Space;
    obj.DistributeWidths();
    for (int i = 0; i < obj.Count(); ++i) EXPECT_EQ(obj.ItemAt(i)->AutoWidth, c.Expected[size_t(i)]) << "case space " << c.Space << " item " << i;
  }
}

TEST(cxAutoWidthObject, FinalPassFillsTheSpaceExactly) {
  TcxAutoWidthObject obj;
  const int widths[] = {7, 13, 1, 29, 3};
  for (int w : widths) obj.AppendItem()->Width = w;
  EXPECT_EQ(obj.Width(), 53);
  obj.SpaceToFill = 211;
  obj.DistributeWidths();
  int sum = 0;
  for (int i = 0; i < obj.Count(); ++i) sum += obj.ItemAt(i)->AutoWidth;
  EXPECT_EQ(sum, 211);
}

TEST(cxObjectLinks, TargetClearedWhenComponentDies) {
  auto comp = std::make_unique<TcxComponent>(nullptr);
  TcxObjectLink* link = CreateObjectLink(comp.get());
  TcxObjectLink* other = CreateObjectLink(nullptr);
  EXPECT_EQ(link->Target, comp.get());
  // A link to nothing is not listed; freed while another link lives it leaves nothing behind
  // that the next destruction would read.
  EXPECT_EQ(ObjectLinkCount(), 1);
  ReleaseObjectLink(other);
  EXPECT_EQ(ObjectLinkCount(), 1);
  comp.reset();
  EXPECT_EQ(link->Target, nullptr);
  EXPECT_EQ(ObjectLinkCount(), 0);
  ReleaseObjectLink(link);
  EXPECT_EQ(link, nullptr);
  EXPECT_EQ(ObjectLinkCount(), 0);
  ClearObjectLinks(nullptr);  // no controller: nothing to do
}

TEST(cxFreeNotificator, ReportsRemovedComponents) {
  TcxFreeNotificator notificator;
  std::vector<TComponent*> removed;
  struct Sink {
    std::vector<TComponent*>* Out;
    void Removed(TObject*, TComponent* C) { Out->push_back(C); }
  } sink{&removed};
  notificator.OnComponentRemoved = TcxComponentRemovedEvent(&sink, &Sink::Removed);
  auto a = std::make_unique<TComponent>(nullptr);
  auto b = std::make_unique<TComponent>(nullptr);
  notificator.WatchComponent(a.get());
  notificator.WatchComponent(b.get());
  notificator.WatchComponent(nullptr);
  notificator.UnwatchComponent(b.get());
  TComponent* pa = a.get();
  a.reset();
  b.reset();
  ASSERT_EQ(removed.size(), 1u);
  EXPECT_EQ(removed[0], pa);
}

TEST(cxClasses, SmallHelpers) {
  EXPECT_EQ(HalfSumFloor(3, 4), 3);
  EXPECT_EQ(HalfSumFloor(-3, 0), -2);
  EXPECT_EQ(HalfSumFloor(-4, 0), -2);
  EXPECT_EQ(HalfSumFloor(0, 0), 0);
  EXPECT_EQ(MakeSize(2, 3).cy, 3);
  TcxInterfacedPersistent owner;
  TcxInterfacedPersistent child(&owner);
  EXPECT_EQ(GetPersistentOwner(&child), &owner);
  EXPECT_EQ(GetPersistentOwner(nullptr), nullptr);
}

TEST(cxClasses, ItemNames) {
  String s = "a b-c_9\xC3\xA9z\xE4\xB8\xAD!";
  MakeValidIdentifier(s);
  EXPECT_EQ(s, "abc_9z");

  TComponent owner(nullptr);
  auto* grid = new TComponent(&owner);
  grid->SetName("Grid1");
  String name;
  BuildItemName(grid, "TcxEditorRow", "Tcx", name, 0, "Caption 1");
  EXPECT_EQ(name, "Grid1Caption1");
  BuildItemName(grid, "TcxEditorRow", "Tcx", name, 2, "1st");
  EXPECT_EQ(name, "Grid1EditorRow1st2");
  BuildItemName(nullptr, "TMyRow", "Tcx", name, 0, "");
  EXPECT_EQ(name, "MyRow");

  // An empty base name starts numbering at 1; taken names are skipped (case-insensitive).
  auto* taken = new TComponent(&owner);
  taken->SetName("grid1editorrow1");
  auto* item = new TComponent(&owner);
  MakeUniqueItemName(&owner, grid, item, name, "", "Tcx", "TcxEditorRow");
  EXPECT_EQ(name, "Grid1EditorRow2");
  item->SetName(name);
  // The item's own name does not count as taken.
  MakeUniqueItemName(&owner, grid, item, name, "", "Tcx", "TcxEditorRow");
  EXPECT_EQ(name, "Grid1EditorRow2");

  // Renaming the control renames its items; a clash leaves that item as it was.
  auto* clash = new TComponent(&owner);
  clash->SetName("NewGridEditorRow2");
  auto* item3 = new TComponent(&owner);
  item3->SetName("Grid1Other");
  std::vector<TComponent*> items{taken, item, item3};
  RenameItemsWithControlPrefix(grid, &owner, "NewGrid",
                               [&](TComponent*, int i) { return items[size_t(i)]; }, 3, "Grid1");
  EXPECT_EQ(taken->Name(), "NewGrideditorrow1");
  EXPECT_EQ(item->Name(), "Grid1EditorRow2");
  EXPECT_EQ(item3->Name(), "NewGridOther");
}

TEST(cxClasses, ResourceTexts) {
  EXPECT_EQ(TranslateResourceText("OK"), "OK");
  RegisterStringResource(64901, "Cancel");
  EXPECT_EQ(LoadLocalizedResString(64901), "Cancel");

  TStringList originals, replacements;
  originals.AddObject("OK", reinterpret_cast<TObject*>(intptr_t(64901)));
  replacements.Add("Fine");
  ResourceTextOriginals = &originals;
  ResourceTextReplacements = &replacements;
  EXPECT_EQ(TranslateResourceText("OK"), "Fine");
  EXPECT_EQ(TranslateResourceText("ok"), "ok");  // exact match only
  EXPECT_EQ(LoadLocalizedResString(64901), "Fine");
  ResourceTextOriginals = nullptr;
  ResourceTextReplacements = nullptr;
  UnregisterResource(TResourceKind::String, TResourceKey::FromId(64901));
}

namespace {
class TLinker : public TcxComponent {
  BX_CLASS(TLinker, TcxComponent)
public:
  using TcxComponent::TcxComponent;
  std::vector<TComponent*> Links;
  void MarkDesigning() { SetDesigning(true); }

protected:
  void CollectLinkedComponents(std::vector<TComponent*>& List) override { List = Links; }
};
}  // namespace

TEST(cxComponent, FakeLinksWhileDesigning) {
  TComponent owner(nullptr);
  auto* linker = new TLinker(&owner);
  auto* a = new TComponent(&owner);
  auto* b = new TComponent(&owner);
  linker->Links = {a, b};
  linker->RefreshFakeLinks();  // not designing: nothing
  EXPECT_EQ(linker->FakeComponentLink1(), nullptr);
  linker->MarkDesigning();
  linker->RefreshFakeLinks();
  EXPECT_EQ(linker->FakeComponentLink1(), a);
  EXPECT_EQ(linker->FakeComponentLink2(), b);
  EXPECT_EQ(linker->FakeComponentLink3(), nullptr);
  delete a;  // the link is cleared, never left dangling
  EXPECT_EQ(linker->FakeComponentLink1(), nullptr);
  EXPECT_EQ(linker->FakeComponentLink2(), b);
}

TEST(cxRegisteredClasses, RegistersForStreamingWhenAsked) {
  {
    TcxRegisteredClasses plain;
    plain.Register(TOther::StaticClass(), "Other");
    EXPECT_EQ(GetClass("TOther"), nullptr);
  }
  TcxRegisteredClasses streamed(true);
  streamed.Register(TOther::StaticClass(), "Other");
  EXPECT_EQ(GetClass("TOther"), TOther::StaticClass());
  UnRegisterClass(TOther::StaticClass());
}

// The layout storage walks a stored object's values, then its children's, through the two
// interfaces; a child the storage names but that is missing is asked for.
namespace {

class TStoredNode : public TObject, public ILayoutStoredObject, public ILayoutStoredParent {
public:
  explicit TStoredNode(String AName) : Name(std::move(AName)) {}
  String Name;
  int Width = 10;
  std::vector<std::unique_ptr<TStoredNode>> Children;
  String GetStoredObjectName() override { return Name; }
  void GetStoredProperties(std::vector<String>& AProperties) override { AProperties.push_back("Width"); }
  Variant GetStoredPropertyValue(const String& AName) override { return AName == "Width" ? Variant(Width) : Null(); }
  void SetStoredPropertyValue(const String& AName, const Variant& AValue) override {
    if (AName == "Width") Width = AValue.AsInteger();
  }
  void GetStoredChildren(std::vector<TObject*>& AChildren) override {
    for (auto& C : Children) AChildren.push_back(C.get());
  }
  TObject* CreateStoredChild(const String& AObjectName, const String&) override {
    Children.push_back(std::make_unique<TStoredNode>(AObjectName));
    return Children.back().get();
  }
  void DeleteStoredChild(const String&, TObject*) override {}
};

// Writes "name.value=..." lines: an object's values, then its children's.
void SaveLayout(TObject* AObject, std::vector<String>& ALines) {
  auto* S = dynamic_cast<ILayoutStoredObject*>(AObject);
  if (!S) return;
  std::vector<String> Names;
  S->GetStoredProperties(Names);
  for (const String& N : Names) ALines.push_back(S->GetStoredObjectName() + "." + N + "=" + VarToStr(S->GetStoredPropertyValue(N)));
  if (auto* P = dynamic_cast<ILayoutStoredParent*>(AObject)) {
    std::vector<TObject*> Children;
    P->GetStoredChildren(Children);
    for (TObject* C : Children) SaveLayout(C, ALines);
  }
}

}  // namespace

TEST(LayoutStorageTest, ValuesThenChildrenAndMissingChildrenAreMade) {
  TStoredNode Root("Grid");
  Root.CreateStoredChild("Column1", "TColumn");
  Root.Children[0]->Width = 25;
  std::vector<String> Lines;
  SaveLayout(&Root, Lines);
  EXPECT_EQ(Lines, (std::vector<String>{"Grid.Width=10", "Column1.Width=25"}));
  EXPECT_TRUE(VarIsNull(Root.GetStoredPropertyValue("Height")));
  Root.Children[0]->SetStoredPropertyValue("Width", Variant(40));
  EXPECT_EQ(Root.Children[0]->Width, 40);
}
