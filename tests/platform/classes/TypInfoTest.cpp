// Published properties: the table, inheritance, and run-time access by name.

#include <gtest/gtest.h>

#include "platform/rtl/Variants.h"

#include "platform/classes/TestComponents.h"

namespace {

// Publishes "Width" again with another default, and a property of its own.
class TWideComponent : public TTestComponent {
  BX_CLASS(TWideComponent, TTestComponent)
public:
  static void PublishProperties(TPublisher<TWideComponent>& P) {
    P.Property("Width", &TWideComponent::Width, &TWideComponent::Width).Default(10);
    P.Property("About", [](const TWideComponent&) { return String("v1"); });
  }
  explicit TWideComponent(TComponent* AOwner) : TTestComponent(AOwner) { Width = 10; }
};

// Publishes an event of its own and the base's "Height" by their data members.
class TFieldComponent : public TTestComponent {
  BX_CLASS(TFieldComponent, TTestComponent)
public:
  static void PublishProperties(TPublisher<TFieldComponent>& P) {
    P.Field("OnChange", &TFieldComponent::OnChange);
    P.Field("Height", &TTestComponent::Height).Default(4);
  }
  explicit TFieldComponent(TComponent* AOwner) : TTestComponent(AOwner) { Height = 4; }
  TNotifyEvent OnChange;
};

std::vector<std::string> Names(TClass c) {
  std::vector<std::string> r;
  for (PPropInfo p : GetPropList(c)) r.push_back(p->Name);
  return r;
}

TEST(PropertyTable, InheritedFirstKindsAndDefaults) {
  std::vector<std::string> names = Names(TTestForm::StaticClass());
  ASSERT_GE(names.size(), 4u);
  EXPECT_EQ(names[0], "Name");
  EXPECT_EQ(names[1], "Tag");
  EXPECT_EQ(names[2], "Width");
  EXPECT_EQ(Names(TTestForm::StaticClass()), Names(TTestComponent::StaticClass()));

  TTestComponent c(nullptr);
  struct Row {
    const char* Name;
    TTypeKind Kind;
  } rows[] = {{"Width", tkInteger},     {"Kind", tkEnumeration}, {"Options", tkSet},
              {"Visible", tkEnumeration}, {"Ratio", tkFloat},       {"Caption", tkString},
              {"Big", tkInt64},           {"Letter", tkChar},       {"Items", tkClass},
              {"Link", tkClass},          {"OnClick", tkMethod},    {"Tag", tkInt64}};
  for (const Row& r : rows) {
    EXPECT_TRUE(IsPublishedProp(&c, r.Name)) << r.Name;
    EXPECT_EQ(PropType(&c, r.Name), r.Kind) << r.Name;
  }
  EXPECT_TRUE(IsPublishedProp(TTestComponent::StaticClass(), "width"));  // any case
  EXPECT_FALSE(IsPublishedProp(&c, "Data"));  // defined, not published
  EXPECT_EQ(GetPropInfo(&c, "Items")->PropClass, TTestItems::StaticClass());
  EXPECT_FALSE(GetPropInfo(&c, "Items")->Writable());
  EXPECT_TRUE(IsDefaultPropValue(&c, GetPropInfo(&c, "Visible")));
  EXPECT_TRUE(IsDefaultPropValue(&c, GetPropInfo(&c, "Options")));
  c.Options = {};
  EXPECT_FALSE(IsDefaultPropValue(&c, GetPropInfo(&c, "Options")));
}

TEST(PropertyTable, RepublishingReplacesTheInheritedEntryInPlace) {
  std::vector<std::string> base = Names(TTestComponent::StaticClass());
  std::vector<std::string> wide = Names(TWideComponent::StaticClass());
  ASSERT_EQ(wide.size(), base.size() + 1);
  EXPECT_TRUE(std::equal(base.begin(), base.end(), wide.begin()));
  EXPECT_EQ(wide.back(), "About");
  TWideComponent w(nullptr);
  EXPECT_TRUE(IsDefaultPropValue(&w, GetPropInfo(&w, "Width")));
  EXPECT_EQ(GetPropInfo(&w, "Width")->OwnerClass, TWideComponent::StaticClass());
  EXPECT_EQ(GetPropInfo(TTestComponent::StaticClass(), "Width")->Default, 0);
  EXPECT_EQ(GetStrProp(&w, "About"), "v1");
  EXPECT_THROW(SetStrProp(&w, "About", "v2"), EPropertyError);
  w.SetName("W");
  String text = ComponentToText(&w);
  EXPECT_EQ(text.find("Width"), String::npos) << text;  // equals its default
  EXPECT_EQ(text.find("About"), String::npos) << text;  // read-only: not stored
}

TEST(PropertyAccess, GetAndSetByName) {
  TTestComponent c(nullptr);
  SetOrdProp(&c, "Width", 120);
  EXPECT_EQ(c.Width, 120);
  EXPECT_EQ(GetOrdProp(&c, "width"), 120);
  SetEnumProp(&c, "Kind", "skTriangle");
  EXPECT_EQ(c.Kind, skTriangle);
  EXPECT_EQ(GetEnumProp(&c, "Kind"), "skTriangle");
  SetSetProp(&c, "Options", "[shoBordered, shoShadow]");
  EXPECT_TRUE(c.Options.Contains(shoShadow));
  EXPECT_FALSE(c.Options.Contains(shoFilled));
  EXPECT_EQ(GetSetProp(&c, "Options", true), "[shoBordered,shoShadow]");
  SetStrProp(&c, "Caption", "Héllo");
  EXPECT_EQ(GetStrProp(&c, "Caption"), "Héllo");
  SetFloatProp(&c, "Ratio", 0.25);
  EXPECT_EQ(GetFloatProp(&c, "Ratio"), 0.25);
  SetInt64Prop(&c, "Big", Int64(1) << 40);
  EXPECT_EQ(c.Big, Int64(1) << 40);

  TComponent other(nullptr);
  other.SetName("Other");
  SetObjectProp(&c, "Link", &other);
  EXPECT_EQ(c.Link(), &other);
  EXPECT_EQ(GetObjectProp(&c, "Link"), &other);
  EXPECT_EQ(GetObjectProp(&c, "Link", TCollection::StaticClass()), nullptr);
  EXPECT_EQ(GetPropValue(&c, "Link"), "Other");
  EXPECT_THROW(SetObjectProp(&c, "Link", c.Font()), EPropertyError);  // not a component
  SetObjectProp(&c, "Link", nullptr);

  // Text forms of every kind.
  SetPropValue(&c, "Width", "-7");
  SetPropValue(&c, "Visible", "false");
  SetPropValue(&c, "Kind", "skSquare");
  SetPropValue(&c, "Options", "[shoFilled]");
  SetPropValue(&c, "Ratio", "1.5E3");
  SetPropValue(&c, "Letter", "Q");
  EXPECT_EQ(c.Width, -7);
  EXPECT_FALSE(c.Visible);
  EXPECT_EQ(GetPropValue(&c, "Visible"), "False");
  EXPECT_EQ(GetPropValue(&c, "Kind"), "skSquare");
  EXPECT_EQ(GetPropValue(&c, "Options"), "[shoFilled]");
  EXPECT_EQ(GetPropValue(&c, "Ratio"), "1500");
  EXPECT_EQ(GetPropValue(&c, "Letter"), "Q");
  EXPECT_EQ(GetPropValue(&c, "Width"), "-7");

  // A character property takes the first character of its text, decoded strictly.
  SetPropValue(&c, "Letter", "R\xC3\xA9");
  EXPECT_EQ(GetPropValue(&c, "Letter"), "R");
  EXPECT_THROW(SetPropValue(&c, "Letter", "\xC3\x41"), EPropertyError);  // not UTF-8
  EXPECT_THROW(SetPropValue(&c, "Letter", "\xE2\x82"), EPropertyError);  // cut short
  EXPECT_EQ(GetPropValue(&c, "Letter"), "R");
}

TEST(PropertyAccess, ValuesAsVariantsOfTheirKind) {
  TTestComponent c(nullptr);
  c.Width = 7;
  c.Visible = false;
  c.Kind = skTriangle;
  c.Caption = "x";
  c.Ratio = 0.5;
  const struct {
    const char* prop;
    bool preferStrings;
    TVarType type;
    const char* text;
  } cases[] = {{"Width", false, varInteger, "7"},     {"Visible", false, varBoolean, "False"},
               {"Kind", true, varString, "skTriangle"}, {"Caption", false, varString, "x"},
               {"Ratio", false, varDouble, "0.5"}};
  for (const auto& k : cases) {
    Variant v = GetPropValue(&c, k.prop, k.preferStrings);
    EXPECT_EQ(v.VarType(), k.type) << k.prop;
    EXPECT_EQ(VarToStr(v), k.text) << k.prop;
  }
  EXPECT_EQ(GetPropValue(&c, "Kind", false).VarType(), varInteger);
  EXPECT_THROW(GetPropValue(&c, "Nope", false), EPropertyError);
}

TEST(PropertyAccess, ErrorsAreClear) {
  TTestComponent c(nullptr);
  struct Case {
    std::function<void()> Call;
    const char* Message;
  } cases[] = {
      {[&] { GetOrdProp(&c, "Nope"); }, "Property Nope does not exist"},
      {[&] { GetOrdProp(&c, "Caption"); }, "Invalid property type: Caption"},
      {[&] { SetStrProp(&c, "Width", "1"); }, "Invalid property type: Width"},
      {[&] { SetObjectProp(&c, "Items", nullptr); }, "Property Items is read-only"},
      {[&] { SetEnumProp(&c, "Kind", "skHexagon"); }, "Invalid property element: skHexagon"},
      {[&] { SetSetProp(&c, "Options", "[shoFilled,bogus]"); }, "Invalid property element: bogus"},
      {[&] { SetPropValue(&c, "Width", "12x"); }, "Invalid property value"},
      {[&] { SetPropValue(&c, "Width", "99999999999"); }, "Invalid property value"},
      {[&] { SetPropValue(&c, "Ratio", ""); }, "Invalid property value"},
  };
  for (const Case& k : cases) {
    try {
      k.Call();
      ADD_FAILURE() << k.Message;
    } catch (const EPropertyError& e) {
      EXPECT_STREQ(e.what(), k.Message);
    }
  }
}

TEST(PropertyAccess, MethodsByNameThroughTheOwner) {
  TTestForm form(nullptr);
  auto* button = new TTestComponent(&form);
  const TMethodInfo* m = FindPublishedMethod(TTestForm::StaticClass(), "formclick");
  ASSERT_NE(m, nullptr);
  SetMethodProp(button, "OnClick", m->Bind(&form));
  button->OnClick(button);
  EXPECT_EQ(form.Clicks, 1);
  EXPECT_EQ(GetPropValue(button, "OnClick"), "FormClick");
  EXPECT_THROW(SetMethodProp(button, "OnClick", std::any(42)), EPropertyError);
  SetMethodProp(button, "OnClick", std::any());
  EXPECT_FALSE(button->OnClick.Assigned());
  EXPECT_EQ(FindPublishedMethod(TTestComponent::StaticClass(), "FormClick"), nullptr);
}

TEST(PropertyAccess, DataMemberFieldsAreReadAndWrittenInPlace) {
  TTestForm form(nullptr);
  auto* c = new TFieldComponent(&form);
  EXPECT_EQ(PropType(c, "OnChange"), tkMethod);
  EXPECT_EQ(PropType(c, "Height"), tkInteger);
  EXPECT_TRUE(GetPropInfo(c, "Height")->Writable());
  EXPECT_TRUE(IsDefaultPropValue(c, GetPropInfo(c, "Height")));
  SetOrdProp(c, "Height", 9);
  EXPECT_EQ(c->Height, 9);
  EXPECT_FALSE(IsDefaultPropValue(c, GetPropInfo(c, "Height")));
  const TMethodInfo* m = FindPublishedMethod(TTestForm::StaticClass(), "FormClick");
  ASSERT_NE(m, nullptr);
  SetMethodProp(c, "OnChange", m->Bind(&form));
  ASSERT_TRUE(c->OnChange.Assigned());
  c->OnChange(c);
  EXPECT_EQ(form.Clicks, 1);
  EXPECT_EQ(GetPropValue(c, "OnChange"), "FormClick");
  SetMethodProp(c, "OnChange", std::any());
  EXPECT_FALSE(c->OnChange.Assigned());
}

TEST(Enums, NamesValuesAndSets) {
  const TEnumInfo* info = EnumTypeInfo<TShapeKind>();
  EXPECT_STREQ(info->TypeName, "TShapeKind");
  EXPECT_EQ(GetEnumName(info, 2), "skTriangle");
  EXPECT_EQ(GetEnumName(info, 3), "");
  EXPECT_EQ(GetEnumName(info, -1), "");
  EXPECT_EQ(GetEnumValue(info, "SKSQUARE"), 1);
  EXPECT_EQ(GetEnumValue(info, "x"), -1);
  EXPECT_EQ(GetEnumName(EnumTypeInfo<bool>(), 1), "True");
  const TEnumInfo* opts = EnumTypeInfo<TShapeOption>();
  EXPECT_EQ(StringToSet(opts, " [ shoShadow ,shoFilled ] "), 5u);
  EXPECT_EQ(StringToSet(opts, ""), 0u);
  EXPECT_EQ(SetToString(opts, 5), "shoFilled,shoShadow");
}

}  // namespace
