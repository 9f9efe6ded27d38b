#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <vector>

#include "RtlTestTools.h"
#include "platform/rtl/Exceptions.h"
#include "platform/rtl/Files.h"
#include "platform/rtl/Lists.h"
#include "platform/rtl/SettingsStore.h"

namespace {

class SettingsStoreTest : public ::testing::Test {
protected:
  void SetUp() override {
    FDir = SysTestDir();
    FScope = std::make_unique<TUserConfigDirScope>(FDir + "/config");
  }
  std::string FDir;
  std::unique_ptr<TUserConfigDirScope> FScope;
};

TEST_F(SettingsStoreTest, ValuesRoundTripThroughTheFile) {
  const std::vector<Byte> blob = {0x00, 0x01, 0x7f, 0x80, 0xff};
  {
    TSettingsStore store;
    EXPECT_EQ(store.FileName(), FDir + "/config/registry/HKEY_CURRENT_USER.reg");
    ASSERT_TRUE(store.OpenKey("\\Software\\Brelvox\\Bars", true));
    EXPECT_EQ(store.CurrentPath(), "Software\\Brelvox\\Bars");
    store.WriteString("Caption", "Main \"menu\"\nsecond line \\ end");
    store.WriteString("", "default value");
    store.WriteExpandString("Path", "%HOME%/x");
    store.WriteInteger("Height", -5);
    store.WriteBool("Visible", true);
    store.WriteBinary("Layout", blob);
    store.WriteBinaryData("Empty", nullptr, 0);
  }
  TSettingsStore store;
  EXPECT_FALSE(store.OpenKey("Software\\Brelvox\\Missing", false));
  ASSERT_TRUE(store.OpenKey("software\\BRELVOX\\bars", false));   // names ignore case
  EXPECT_EQ(store.ReadString("caption"), "Main \"menu\"\nsecond line \\ end");
  EXPECT_EQ(store.ReadString(""), "default value");
  EXPECT_EQ(store.ReadString("Path"), "%HOME%/x");
  EXPECT_EQ(store.GetDataType("Path"), rdExpandString);
  EXPECT_EQ(store.ReadInteger("HEIGHT"), -5);
  EXPECT_TRUE(store.ReadBool("Visible"));
  EXPECT_EQ(store.ReadBinary("Layout"), blob);
  EXPECT_TRUE(store.ReadBinary("Empty").empty());
  EXPECT_EQ(store.GetDataType("Caption"), rdString);
  EXPECT_EQ(store.GetDataType("Height"), rdInteger);
  EXPECT_EQ(store.GetDataType("Layout"), rdBinary);
  EXPECT_EQ(store.GetDataType("Nothing"), rdUnknown);
  EXPECT_EQ(store.GetDataSize("Layout"), 5);
  EXPECT_EQ(store.GetDataSize("Height"), 4);
  EXPECT_EQ(store.GetDataSize("Path"), 9);   // with the terminating zero
  EXPECT_EQ(store.GetDataSize("Nothing"), -1);
  Byte buf[8] = {};
  EXPECT_EQ(store.ReadBinaryData("Layout", buf, sizeof buf), 5);
  EXPECT_EQ(buf[4], 0xff);
  EXPECT_THROW(store.ReadBinaryData("Layout", buf, 2), ERegistryException);
  EXPECT_EQ(store.ValueNames(),
            (std::vector<String>{"Caption", "", "Path", "Height", "Visible", "Layout", "Empty"}));

  EXPECT_EQ(ReadFileText(store.FileName()),
            "[Software]\n\n[Software\\Brelvox]\n\n[Software\\Brelvox\\Bars]\n"
            "\"Caption\"=\"Main \\\"menu\\\"\\nsecond line \\\\ end\"\n"
            "@=\"default value\"\n"
            "\"Path\"=expand:\"%HOME%/x\"\n"
            "\"Height\"=dword:fffffffb\n"
            "\"Visible\"=dword:00000001\n"
            "\"Layout\"=hex:00,01,7f,80,ff\n"
            "\"Empty\"=hex:\n");
}

// One value written again as another type: it reads and is written as the last type only
// (text and bytes share their place in memory).
TEST_F(SettingsStoreTest, AValueTakesTheTypeLastWritten) {
  const std::vector<Byte> blob = {0x00, 0x22, 0x5c, 0xff};
  TSettingsStore store;
  ASSERT_TRUE(store.OpenKey("\\Types", true));
  const struct {
    const char* Label;
    std::function<void()> Write;
    TRegDataType Type;
    Integer Size;
    const char* Line;
  } steps[] = {
      {"binary", [&] { store.WriteBinary("V", blob); }, rdBinary, 4, "\"V\"=hex:00,22,5c,ff"},
      {"string", [&] { store.WriteString("V", "ab"); }, rdString, 3, "\"V\"=\"ab\""},
      {"integer", [&] { store.WriteInteger("V", 7); }, rdInteger, 4, "\"V\"=dword:00000007"},
      {"empty binary", [&] { store.WriteBinary("V", {}); }, rdBinary, 0, "\"V\"=hex:"},
      {"expand", [&] { store.WriteExpandString("V", "%X%"); }, rdExpandString, 4, "\"V\"=expand:\"%X%\""},
      {"binary again", [&] { store.WriteBinary("V", blob); }, rdBinary, 4, "\"V\"=hex:00,22,5c,ff"},
  };
  for (const auto& step : steps) {
    SCOPED_TRACE(step.Label);
    step.Write();
    EXPECT_EQ(store.GetDataType("V"), step.Type);
    EXPECT_EQ(store.GetDataSize("V"), step.Size);
    EXPECT_EQ(ReadFileText(store.FileName()), "[Types]\n" + String(step.Line) + "\n");
    TSettingsStore other;   // read from the file
    ASSERT_TRUE(other.OpenKey("\\Types", false));
    EXPECT_EQ(other.GetDataType("V"), step.Type);
    if (step.Type == rdBinary) {
      EXPECT_EQ(other.ReadBinary("V"), step.Size ? blob : std::vector<Byte>());
    } else if (step.Type == rdString) {
      EXPECT_EQ(other.ReadString("V"), "ab");
    } else if (step.Type == rdInteger) {
      EXPECT_EQ(other.ReadInteger("V"), 7);
    }
  }
}

TEST_F(SettingsStoreTest, ReadErrors) {
  TSettingsStore store;
  ASSERT_TRUE(store.OpenKey("Software\\Brelvox", true));
  store.WriteInteger("Number", 3);
  store.WriteString("Text", "abc");
  EXPECT_EQ(store.ReadString("Missing"), "");   // a missing text is empty
  struct Case {
    std::function<void()> read;
    const char* message;
  } cases[] = {
      {[&] { store.ReadInteger("Missing"); }, "Failed to get data for 'Missing'"},
      {[&] { store.ReadInteger("Text"); }, "Invalid data type for 'Text'"},
      {[&] { store.ReadString("Number"); }, "Invalid data type for 'Number'"},
      {[&] { store.ReadBinary("Number"); }, "Invalid data type for 'Number'"},
      {[&] { store.ReadBool("Missing"); }, "Failed to get data for 'Missing'"},
  };
  for (const auto& c : cases) {
    try {
      c.read();
      ADD_FAILURE() << c.message;
    } catch (const ERegistryException& e) {
      EXPECT_EQ(e.Message(), c.message);
    }
  }
}

TEST_F(SettingsStoreTest, KeysAndValuesAreCreatedListedAndDeleted) {
  TSettingsStore store;
  EXPECT_TRUE(store.CreateKey("\\Software\\A\\Deep\\Key"));
  EXPECT_TRUE(store.CreateKey("Software\\B"));
  EXPECT_TRUE(store.KeyExists("\\SOFTWARE\\a\\deep"));
  EXPECT_FALSE(store.KeyExists("Software\\C"));
  ASSERT_TRUE(store.OpenKey("Software", false));
  EXPECT_TRUE(store.HasSubKeys());
  TStringList names;
  store.GetKeyNames(names);
  ASSERT_EQ(names.Count(), 2);
  EXPECT_EQ(names[0], "A");
  EXPECT_EQ(names[1], "B");
  EXPECT_TRUE(store.OpenKey("A", false));   // relative to the current key
  EXPECT_EQ(store.CurrentPath(), "Software\\A");
  store.WriteString("v1", "1");
  store.WriteString("v2", "2");
  store.GetValueNames(names);
  EXPECT_EQ(names.Count(), 2);
  EXPECT_TRUE(store.ValueExists("V1"));
  EXPECT_TRUE(store.RenameValue("v1", "first"));
  EXPECT_FALSE(store.RenameValue("first", "V2"));   // taken
  EXPECT_EQ(store.ReadString("FIRST"), "1");
  EXPECT_TRUE(store.DeleteValue("first"));
  EXPECT_FALSE(store.DeleteValue("first"));
  EXPECT_FALSE(store.ValueExists("first"));

  EXPECT_TRUE(store.MoveKey("\\Software\\A", "\\Software\\Moved"));
  EXPECT_EQ(store.CurrentPath(), "");   // the current key moved away
  EXPECT_TRUE(store.KeyExists("\\Software\\Moved\\Deep\\Key"));
  EXPECT_FALSE(store.KeyExists("\\Software\\A"));
  ASSERT_TRUE(store.OpenKey("\\Software\\Moved", false));
  EXPECT_EQ(store.ReadString("v2"), "2");
  EXPECT_FALSE(store.MoveKey("\\Software\\Moved", "\\Software\\Moved\\Deep\\Inside"));   // into itself
  EXPECT_FALSE(store.MoveKey("\\Software\\Moved", "\\Software\\B"));                    // exists

  EXPECT_TRUE(store.DeleteKey("\\Software\\Moved"));
  EXPECT_EQ(store.CurrentPath(), "");
  EXPECT_FALSE(store.KeyExists("\\Software\\Moved\\Deep"));
  EXPECT_FALSE(store.DeleteKey("\\Software\\Moved"));
  store.CloseKey();
  EXPECT_FALSE(store.HasCurrentKey());
  EXPECT_EQ(store.KeyNames(), (std::vector<String>{"Software"}));

  // Another store sees all of it, and roots are separate trees.
  TSettingsStore other;
  EXPECT_TRUE(other.KeyExists("\\Software\\B"));
  TSettingsStore machine("HKEY_LOCAL_MACHINE");
  EXPECT_FALSE(machine.KeyExists("\\Software\\B"));
}

TEST_F(SettingsStoreTest, StoresShareChangesAndKeepUnreadableLines) {
  TSettingsStore one, two;
  ASSERT_TRUE(one.OpenKey("\\Software\\X", true));
  ASSERT_TRUE(two.OpenKey("\\Software\\X", false));
  one.WriteInteger("A", 1);
  EXPECT_EQ(two.ReadInteger("A"), 1);
  two.WriteInteger("B", 2);
  one.WriteInteger("A", 3);   // one reads two's change before writing: nothing is lost
  EXPECT_EQ(two.ReadInteger("B"), 2);
  EXPECT_EQ(two.ReadInteger("A"), 3);

  // Hand-edited lines the store cannot read survive its writes.
  const String file = one.FileName();
  WriteFileText(file, ReadFileText(file) + "; a note\n\"Broken\"=dword:xyz\ngarbage\n");
  one.WriteString("C", "c");
  const String text = ReadFileText(file);
  EXPECT_NE(text.find("; a note\n"), String::npos);
  EXPECT_NE(text.find("\"Broken\"=dword:xyz\n"), String::npos);
  EXPECT_NE(text.find("garbage\n"), String::npos);
  EXPECT_FALSE(two.ValueExists("Broken"));
  EXPECT_EQ(two.ReadString("C"), "c");
}

TEST_F(SettingsStoreTest, WriteFailureRaisesAndKeepsTheFile) {
  // The store's folder is taken by a file: nothing can be written.
  WriteFileText(FDir + "/config", "a file where the folder should be");
  TSettingsStore store;
  try {
    store.OpenKey("\\Software\\X", true);
    ADD_FAILURE();
  } catch (const ERegistryException& e) {
    EXPECT_EQ(e.Message().rfind("Unable to write to " + store.FileName(), 0), 0u) << e.Message();
  }
  EXPECT_FALSE(store.KeyExists("\\Software\\X"));   // the failed change is not kept
  EXPECT_EQ(ReadFileText(FDir + "/config"), "a file where the folder should be");
}

}  // namespace

namespace {

// Random, partly malformed store files: the store reads what it can, never fails on reading,
// and writing keeps the lines it could not read.
TEST_F(SettingsStoreTest, MalformedFilesAreReadWithoutFailing) {
  const char* fragments[] = {"[Software]", "[Software\\X", "[]", "[\\\\]", "\"a\"=\"b\"", "\"a\"=dword:1",
                             "\"a\"=dword:123456789", "\"b\"=hex:0", "\"b\"=hex:00,", "\"b\"=hex:0g", "@=\"x",
                             "\"c\"=expand:\"y\"", "\"d\"=\"esc\\q\"", "junk", "; note", "=", "\"\"=\"\"", "\xFF"};
  uint32_t seed = 777;
  auto next = [&seed] {
    seed = seed * 1103515245u + 12345u;
    return (seed >> 16) & 0x7fff;
  };
  TSettingsStore store;
  for (int round = 0; round < 50; ++round) {
    std::string content;
    const int lines = static_cast<int>(next() % 10);
    for (int i = 0; i < lines; ++i) content += std::string(fragments[next() % (sizeof fragments / sizeof *fragments)]) + "\n";
    ForceDirectories(ExtractFileDir(store.FileName()));
    WriteFileText(store.FileName(), content);
    store.CloseKey();
    for (const auto& k : store.KeyNames()) {
      ASSERT_TRUE(store.OpenKey("\\" + k, false));
      for (const auto& v : store.ValueNames()) (void)store.GetDataType(v);
      store.CloseKey();
    }
    ASSERT_TRUE(store.OpenKey("\\Fuzz", true));
    store.WriteInteger("n", round);
    const String written = ReadFileText(store.FileName());
    if (content.find("junk\n") != String::npos) {
      EXPECT_NE(written.find("junk\n"), String::npos);
    }
    TSettingsStore other;
    ASSERT_TRUE(other.OpenKey("\\Fuzz", false));
    EXPECT_EQ(other.ReadInteger("N"), round);
  }
}

}  // namespace
