// The layout storage over INI files: values with their kinds, children in order, and stored
// children that are missing made again (or skipped).

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "platform/rtl/IniFiles.h"
#include "platform/rtl/Variants.h"
#include "ui/foundation/cxStorage.h"

namespace {

class TStorageStoredNode : public TObject, public ILayoutStoredObject, public ILayoutStoredParent {
public:
  explicit TStorageStoredNode(const String& AName) : Name(AName) {}
  String Name;
  Integer Width = 0;
  bool Shown = false;
  double Scale = 0;
  String Caption;
  std::vector<std::unique_ptr<TStorageStoredNode>> Children;
  std::vector<String> Asked;
  bool MakeMissing = true;

  String GetStoredObjectName() override { return Name; }
  void GetStoredProperties(std::vector<String>& P) override {
    for (const char* N : {"Width", "Shown", "Scale", "Caption", "Nothing"}) P.push_back(N);
  }
  Variant GetStoredPropertyValue(const String& N) override {
    if (N == "Width") return Variant(Width);
    if (N == "Shown") return Variant(Shown);
    if (N == "Scale") return Variant(Scale);
    if (N == "Caption") return Variant(Caption);
    return Null();
  }
  void SetStoredPropertyValue(const String& N, const Variant& V) override {
    if (N == "Width") Width = V.AsInteger();
    if (N == "Shown") Shown = V.AsBoolean();
    if (N == "Scale") Scale = V.AsDouble();
    if (N == "Caption") Caption = VarToStr(V);
  }
  void GetStoredChildren(std::vector<TObject*>& L) override {
    for (auto& C : Children) L.push_back(C.get());
  }
  TObject* CreateStoredChild(const String& AName, const String& AClass) override {
    Asked.push_back(AName + ":" + AClass);
    if (!MakeMissing) return nullptr;
    Children.push_back(std::make_unique<TStorageStoredNode>(AName));
    return Children.back().get();
  }
  void DeleteStoredChild(const String&, TObject*) override {}
};

TEST(cxStorage, ValuesAndChildrenComeBackAndMissingChildrenAreMadeAgain) {
  TStorageStoredNode Root("grid");
  Root.Width = 150;
  Root.Shown = true;
  Root.Scale = 0.25;
  Root.Caption = "a = b; c";
  Root.Children.push_back(std::make_unique<TStorageStoredNode>("row1"));
  Root.Children.push_back(std::make_unique<TStorageStoredNode>("row2"));
  Root.Children[1]->Width = -3;
  TMemIniFile Ini(BX_TEST_OUTPUT_DIR + std::string("/cxStorageTest.ini"));
  Ini.Clear();
  TcxStorage::StoreTo(&Root, Ini);
  EXPECT_EQ(Ini.ReadString("grid", "Width", ""), "i:150");
  EXPECT_EQ(Ini.ReadString("grid", "Shown", ""), "b:1");
  EXPECT_FALSE(Ini.ValueExists("grid", "Nothing"));
  EXPECT_EQ(Ini.ReadString("grid/row2", "Width", ""), "i:-3");

  TStorageStoredNode Back("grid");
  Back.Children.push_back(std::make_unique<TStorageStoredNode>("row2"));
  TcxStorage::RestoreFrom(&Back, Ini);
  EXPECT_EQ(Back.Width, 150);
  EXPECT_TRUE(Back.Shown);
  EXPECT_DOUBLE_EQ(Back.Scale, 0.25);
  EXPECT_EQ(Back.Caption, "a = b; c");
  EXPECT_EQ(Back.Children[0]->Width, -3);
  ASSERT_EQ(Back.Asked.size(), 1u);
  EXPECT_EQ(Back.Asked[0], String("row1:") + "TObject");
  EXPECT_EQ(Back.Children.size(), 2u);

  TStorageStoredNode Refusing("grid");
  Refusing.MakeMissing = false;
  TcxStorage::RestoreFrom(&Refusing, Ini);
  EXPECT_EQ(Refusing.Children.size(), 0u);
  EXPECT_EQ(Refusing.Asked.size(), 2u);
}

TEST(cxStorage, ValueEncoding) {
  EXPECT_EQ(TcxStorage::EncodeValue(Variant(Integer(7))), "i:7");
  EXPECT_EQ(TcxStorage::EncodeValue(Variant(false)), "b:0");
  EXPECT_EQ(TcxStorage::EncodeValue(Variant(String("x"))), "s:x");
  EXPECT_EQ(TcxStorage::DecodeValue("i:7").AsInteger(), 7);
  EXPECT_TRUE(TcxStorage::DecodeValue("b:1").AsBoolean());
  // Damaged texts read as nothing.
  EXPECT_TRUE(TcxStorage::DecodeValue("i:seven").IsNull());
  EXPECT_TRUE(TcxStorage::DecodeValue("f:1,5").IsNull());
  EXPECT_TRUE(TcxStorage::DecodeValue("7").IsNull());
  EXPECT_TRUE(TcxStorage::DecodeValue("").IsNull());
}

}  // namespace
