// TRegistry over the settings store: its values and keys, one file write per batch with
// LazyWrite (at Flush or when freed) and one per change without it, a failed write reported by
// Flush with the file kept; and the store's name indexes, which ignore case and stay right
// across removals and renames.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "RtlTestTools.h"
#include "platform/rtl/Exceptions.h"
#include "platform/rtl/Files.h"
#include "platform/rtl/Lists.h"
#include "platform/rtl/Registry.h"

namespace {

class RegistryTest : public ::testing::Test {
protected:
  void SetUp() override {
    FDir = SysTestDir();
    FScope = std::make_unique<TUserConfigDirScope>(FDir + "/config");
  }
  std::string FDir;
  std::unique_ptr<TUserConfigDirScope> FScope;
};

TEST_F(RegistryTest, ValuesAndKeysRoundTripWithOneWritePerBatch) {
  const Byte blob[] = {1, 2, 250};
  {
    TRegistry reg;
    EXPECT_EQ(reg.RootKey(), "HKEY_CURRENT_USER");
    ASSERT_TRUE(reg.OpenKey("\\Software\\Brelvox\\Bars", true));
    for (int i = 0; i < 50; ++i) reg.WriteInteger("Value" + std::to_string(i), i);
    reg.WriteString("Caption", "Main menu");
    reg.WriteBool("Visible", true);
    reg.WriteBinaryData("Layout", blob, 3);
    ASSERT_TRUE(reg.OpenKey("Bar0", true));
    EXPECT_EQ(reg.CurrentPath(), "Software\\Brelvox\\Bars\\Bar0");
    EXPECT_EQ(reg.Store().WriteCount(), 0) << "nothing written before the batch ends";
    EXPECT_FALSE(FileExists(reg.Store().FileName()));
  }
  EXPECT_TRUE(FileExists(FDir + "/config/registry/HKEY_CURRENT_USER.reg"));
  TRegistry reg;
  EXPECT_FALSE(reg.OpenKeyReadOnly("\\Software\\Brelvox\\Missing"));
  ASSERT_TRUE(reg.OpenKeyReadOnly("\\Software\\Brelvox\\Bars"));
  EXPECT_EQ(reg.ReadInteger("Value49"), 49);
  EXPECT_EQ(reg.ReadString("Caption"), "Main menu");
  EXPECT_TRUE(reg.ReadBool("Visible"));
  EXPECT_EQ(reg.GetDataSize("Layout"), 3);
  EXPECT_EQ(reg.GetDataSize("Missing"), -1);
  Byte back[3] = {};
  EXPECT_EQ(reg.ReadBinaryData("Layout", back, 3), 3);
  EXPECT_EQ(back[2], 250);
  EXPECT_TRUE(reg.ValueExists("caption"));
  EXPECT_TRUE(reg.KeyExists("BAR0"));
  TStringList names;
  reg.GetKeyNames(names);
  ASSERT_EQ(names.Count(), 1);
  EXPECT_EQ(names.Strings(0), "Bar0");
  EXPECT_TRUE(reg.DeleteKey("Bar0"));
  EXPECT_FALSE(reg.KeyExists("Bar0"));
  reg.Flush();
  EXPECT_EQ(reg.Store().WriteCount(), 1);
  reg.Flush();
  EXPECT_EQ(reg.Store().WriteCount(), 1) << "nothing pending, nothing written";
}

TEST_F(RegistryTest, WithoutLazyWriteEveryChangeIsWritten) {
  TRegistry reg;
  reg.SetLazyWrite(false);
  ASSERT_TRUE(reg.OpenKey("\\Software\\X", true));
  const int before = reg.Store().WriteCount();
  reg.WriteInteger("A", 1);
  reg.WriteInteger("B", 2);
  EXPECT_EQ(reg.Store().WriteCount(), before + 2);
  TSettingsStore other;
  ASSERT_TRUE(other.OpenKey("\\Software\\X", false));
  EXPECT_EQ(other.ReadInteger("B"), 2);
}

TEST_F(RegistryTest, AFailedFlushRaisesAndKeepsTheFile) {
  WriteFileText(FDir + "/config", "a file where the folder should be");
  TRegistry reg;
  ASSERT_TRUE(reg.OpenKey("\\Software\\X", true));
  reg.WriteInteger("A", 1);
  EXPECT_THROW(reg.Flush(), ERegistryException);
  EXPECT_EQ(ReadFileText(FDir + "/config"), "a file where the folder should be");
  // Freeing it afterwards raises nothing.
}

// The indexes: a name found in any case, the first case kept; after a value's rename and a
// key's removal the old names are gone and the others still found; names beyond ASCII fold too.
TEST_F(RegistryTest, NamesAreFoundWithoutRegardToCaseAcrossChanges) {
  TSettingsStore store;
  store.BeginUpdate();
  ASSERT_TRUE(store.OpenKey("\\Root", true));
  for (int i = 0; i < 200; ++i) {
    store.CreateKey("Key" + std::to_string(i));
    store.WriteInteger("Value" + std::to_string(i), i);
  }
  store.WriteInteger("Émile", 7);
  const struct {
    const char* Name;
    bool Key, Exists;
  } before[] = {{"KEY150", true, true},     {"key0", true, true},     {"VALUE199", false, true},
                {"value7", false, true},    {"Value200", false, false}, {"ÉMILE", false, true},
                {"émile", false, true},     {"Emile", false, false}};
  for (const auto& c : before)
    EXPECT_EQ(c.Key ? store.KeyExists(c.Name) : store.ValueExists(c.Name), c.Exists) << c.Name;
  EXPECT_TRUE(store.RenameValue("value7", "Seven"));
  EXPECT_TRUE(store.DeleteValue("VALUE8"));
  EXPECT_TRUE(store.DeleteKey("KEY150"));
  const struct {
    const char* Name;
    bool Key, Exists;
  } after[] = {{"Value7", false, false}, {"seven", false, true},  {"Value8", false, false},
               {"Value9", false, true},  {"Key150", true, false}, {"Key151", true, true},
               {"Key149", true, true}};
  for (const auto& c : after)
    EXPECT_EQ(c.Key ? store.KeyExists(c.Name) : store.ValueExists(c.Name), c.Exists) << c.Name;
  EXPECT_EQ(store.ReadInteger("VALUE9"), 9);
  EXPECT_EQ(store.ValueNames()[7], "Seven") << "a renamed value keeps its place and takes the new case";
  store.EndUpdate();
  EXPECT_EQ(store.WriteCount(), 1);
  TSettingsStore other;
  ASSERT_TRUE(other.OpenKey("\\root", false));
  EXPECT_EQ(other.ReadInteger("SEVEN"), 7);
  EXPECT_FALSE(other.KeyExists("key150"));
}

// Keys of few and of many names: names found without regard to case on either side of the
// size where an index takes over, a repeated value in the file read as its last line.
TEST_F(RegistryTest, FewAndManyNamesAreFoundAlike) {
  for (const int n : {3, 8, 9, 30}) {
    SCOPED_TRACE(n);
    TSettingsStore store;
    store.BeginUpdate();
    const String key = "\\Sizes\\N" + std::to_string(n);
    ASSERT_TRUE(store.OpenKey(key, true));
    for (int i = 0; i < n; ++i) {
      store.CreateKey("Sub" + std::to_string(i));
      store.WriteInteger("Val" + std::to_string(i), i);
      // Every name so far answers, in another case.
      EXPECT_EQ(store.ReadInteger("VAL0"), 0);
      EXPECT_TRUE(store.KeyExists("sub" + std::to_string(i)));
    }
    store.WriteInteger("val1", 100);   // the same value
    EXPECT_EQ(store.ValueNames().size(), size_t(n));
    EXPECT_TRUE(store.RenameValue("VAL0", "First"));
    EXPECT_TRUE(store.DeleteValue("val2"));
    EXPECT_TRUE(store.DeleteKey("SUB0"));
    EXPECT_FALSE(store.ValueExists("Val0"));
    EXPECT_EQ(store.ReadInteger("first"), 0);
    EXPECT_FALSE(store.ValueExists("Val2"));
    EXPECT_FALSE(store.KeyExists("Sub0"));
    EXPECT_EQ(store.ReadInteger("VAL1"), 100);
    EXPECT_TRUE(store.KeyExists("SUB" + std::to_string(n - 1)));
    store.EndUpdate();
  }
  // A value written twice in the file: the last line counts.
  ForceDirectories(FDir + "/config/registry");
  WriteFileText(FDir + "/config/registry/HKEY_CURRENT_USER.reg", "[Twice]\n\"A\"=dword:00000001\n\"a\"=dword:00000002\n");
  TSettingsStore store;
  ASSERT_TRUE(store.OpenKey("\\twice", false));
  EXPECT_EQ(store.ReadInteger("A"), 2);
  EXPECT_EQ(store.ValueNames().size(), 1u);
}

// Among many siblings the key after the last one found is tried first: orders that follow the
// keys, go back or jump, names that begin alike ("Item1", "Item10"), another case, and keys whose
// places move when one before them is deleted all find their own key.
TEST_F(RegistryTest, ManySiblingsAreFoundInAnyOrder) {
  const int n = 40;
  std::vector<int> orders[3];
  for (int i = 0; i < n; ++i) orders[0].push_back(i);
  for (int i = n - 1; i >= 0; --i) orders[1].push_back(i);
  for (int i = 0; i < n; ++i) orders[2].push_back(i * 7 % n);
  TSettingsStore store;
  store.BeginUpdate();
  for (int i = 0; i < n; ++i) {
    ASSERT_TRUE(store.OpenKey("\\Many\\Item" + std::to_string(i), true));
    store.WriteInteger("N", i);
  }
  auto number = [](TSettingsStore& S, int i) {
    return S.OpenKey("\\MANY\\item" + std::to_string(i), false) ? S.ReadInteger("n") : -1;
  };
  for (const auto& order : orders)
    for (const int i : order) EXPECT_EQ(number(store, i), i) << i;
  ASSERT_TRUE(store.DeleteKey("\\Many\\Item20"));
  for (const auto& order : orders)
    for (const int i : order) EXPECT_EQ(number(store, i), i == 20 ? -1 : i) << i;
  ASSERT_TRUE(store.OpenKey("\\Many\\Item20", true));
  store.WriteInteger("N", 120);
  for (const int i : orders[0]) EXPECT_EQ(number(store, i), i == 20 ? 120 : i) << i;
  store.EndUpdate();
  // Read from the file by another store, in each order.
  TSettingsStore again;
  for (const auto& order : orders)
    for (const int i : order) EXPECT_EQ(number(again, i), i == 20 ? 120 : i) << i;
  ASSERT_TRUE(again.OpenKey("\\Many", false));
  const std::vector<String> names = again.KeyNames();
  ASSERT_EQ(names.size(), size_t(n));
  EXPECT_EQ(names[19], "Item19");
  EXPECT_EQ(names[20], "Item21");
  EXPECT_EQ(names.back(), "Item20");
}

// A key looked up once is remembered; deleting, moving or reading the file again forgets it, so
// a key that went is never found (nor written into) again.
TEST_F(RegistryTest, KeysThatGoAreNotFoundAgain) {
  TSettingsStore store;
  ASSERT_TRUE(store.OpenKey("\\A\\B", true));
  store.WriteInteger("V", 1);
  ASSERT_TRUE(store.DeleteKey("\\A"));
  EXPECT_FALSE(store.OpenKey("\\A\\B", false));
  EXPECT_FALSE(store.KeyExists("\\A\\B"));
  ASSERT_TRUE(store.OpenKey("\\A\\B", true));
  EXPECT_FALSE(store.ValueExists("V"));
  store.WriteInteger("V", 2);
  ASSERT_TRUE(store.MoveKey("\\A", "\\C"));
  EXPECT_FALSE(store.KeyExists("\\A\\B"));
  ASSERT_TRUE(store.OpenKey("\\C\\B", false));
  EXPECT_EQ(store.ReadInteger("V"), 2);
  // Another store changes the file: this one reads it again.
  TSettingsStore other;
  ASSERT_TRUE(other.DeleteKey("\\C"));
  EXPECT_FALSE(store.KeyExists("\\C\\B"));
  EXPECT_FALSE(store.ValueExists("V"));
  store.WriteInteger("V", 3);
  TSettingsStore third;
  ASSERT_TRUE(third.OpenKey("\\C\\B", false));
  EXPECT_EQ(third.ReadInteger("V"), 3);
}

// Keys visited one after another, in the file and by path: siblings, a name that only begins
// like another, separators doubled or leading, another case.
TEST_F(RegistryTest, NeighbouringKeysFindTheirOwnPlace) {
  ForceDirectories(FDir + "/config/registry");
  WriteFileText(FDir + "/config/registry/HKEY_CURRENT_USER.reg",
                "[Top\\Bar]\n\"V\"=dword:00000001\n"
                "[Top\\BarX]\n\"V\"=dword:00000002\n"
                "[Top\\Bar\\Link1]\n\"V\"=dword:00000003\n"
                "[Top\\Bar\\Link2]\n\"V\"=dword:00000004\n"
                "[\\Top\\\\Bar\\Link3]\n\"V\"=dword:00000005\n"
                "[top\\BAR\\link1]\n\"W\"=dword:00000006\n");
  TSettingsStore store;
  ASSERT_TRUE(store.OpenKey("\\Top", false));
  EXPECT_EQ(store.KeyNames(), (std::vector<String>{"Bar", "BarX"}));
  ASSERT_TRUE(store.OpenKey("\\Top\\Bar", false));
  EXPECT_EQ(store.KeyNames(), (std::vector<String>{"Link1", "Link2", "Link3"}));
  const struct {
    const char* Path;
    const char* Name;
    int Value;
  } reads[] = {{"\\Top\\Bar\\Link2", "V", 4}, {"\\Top\\Bar\\Link1", "W", 6}, {"\\Top\\BarX", "V", 2},
               {"\\Top\\Bar", "V", 1},        {"\\TOP\\bar\\link3", "v", 5}, {"\\Top\\Bar\\Link1", "V", 3}};
  for (const auto& r : reads) {
    ASSERT_TRUE(store.OpenKey(r.Path, false)) << r.Path;
    EXPECT_EQ(store.ReadInteger(r.Name), r.Value) << r.Path;
  }
  EXPECT_FALSE(store.OpenKey("\\Top\\Bar\\Link4", false));
  EXPECT_FALSE(store.OpenKey("\\Top\\BarX\\Link1", false));
  ASSERT_TRUE(store.OpenKey("\\Top\\Bar\\Link4", true));
  store.WriteInteger("V", 7);
  ASSERT_TRUE(store.OpenKey("\\Top\\Bar", false));
  EXPECT_EQ(store.KeyNames().size(), 4u);
  ASSERT_TRUE(store.OpenKey("\\Top\\BarX", false));
  EXPECT_TRUE(store.KeyNames().empty());
}

// A file nesting keys 100 000 levels deep is read, answered and freed without a call per level
// (it overflowed the stack when the store was freed); a deep key is moved and written back whole.
TEST_F(RegistryTest, DeeplyNestedKeysAreReadFreedMovedAndWritten) {
  String deep = "k";
  for (int i = 1; i < 100000; ++i) deep += "\\k";
  ForceDirectories(FDir + "/config/registry");
  const std::string file = FDir + "/config/registry/HKEY_CURRENT_USER.reg";
  WriteFileText(file, "[" + deep + "]\n\"V\"=dword:00000007\n[Other]\n\"W\"=dword:00000001\n");
  {
    TSettingsStore store;
    ASSERT_TRUE(store.OpenKey("\\" + deep, false));
    EXPECT_EQ(store.ReadInteger("V"), 7);
  }
  {
    TSettingsStore store;
    EXPECT_TRUE(store.KeyExists("\\K\\k\\K"));
    EXPECT_TRUE(store.DeleteKey("\\k"));
    EXPECT_FALSE(store.KeyExists("\\k"));
  }
  {
    TSettingsStore again;
    EXPECT_FALSE(again.KeyExists("\\k"));
    ASSERT_TRUE(again.OpenKey("\\Other", false));
    EXPECT_EQ(again.ReadInteger("W"), 1);
    // 2 000 levels with a value on every hundredth, moved (copied whole) and written.
    again.BeginUpdate();
    String path = "\\Other";
    for (int i = 0; i < 2000; ++i) {
      path += "\\L" + std::to_string(i);
      if (i % 100 == 0) {
        ASSERT_TRUE(again.OpenKey(path, true));
        again.WriteInteger("Depth", i);
      }
    }
    ASSERT_TRUE(again.CreateKey(path));
    ASSERT_TRUE(again.MoveKey("\\Other", "\\Moved"));
    again.EndUpdate();
  }
  TSettingsStore last;
  EXPECT_FALSE(last.KeyExists("\\Other"));
  String path = "\\Moved";
  for (int i = 0; i < 2000; ++i) {
    path += "\\L" + std::to_string(i);
    if (i % 100 == 0) {
      ASSERT_TRUE(last.OpenKey(path, false)) << i;
      EXPECT_EQ(last.ReadInteger("Depth"), i);
    }
  }
  EXPECT_TRUE(last.KeyExists(path));
  ASSERT_TRUE(last.OpenKey("\\Moved", false));
  EXPECT_EQ(last.ReadInteger("W"), 1);
}

}  // namespace
