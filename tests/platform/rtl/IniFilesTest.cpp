#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "RtlTestTools.h"
#include "platform/rtl/Exceptions.h"
#include "platform/rtl/Files.h"
#include "platform/rtl/IniFiles.h"
#include "platform/rtl/Lists.h"

namespace {

TEST(IniFiles, MemIniRoundTripIgnoresCaseOfSectionsAndKeys) {
  const std::string f = SysTestDir() + "/Brelvox.INI";
  {
    TMemIniFile ini(f);
    ini.WriteString("Options", "FSXFolder", "C:\\Program Files\\Microsoft Games\\FSX");
    ini.WriteString("Options", "OutputFolder", "");
    ini.WriteBool("Options", "RunSDKTools", false);
    ini.WriteInteger("Options", "Count", -17);
    ini.WriteFloat("Options", "Scale", 0.1);
    ini.WriteString("KMLFiles", "KMLFILE_001", "/home/u/area one.kml");
    EXPECT_FALSE(FileExists(f));   // nothing on disk before UpdateFile
    EXPECT_TRUE(ini.Modified());
    ini.UpdateFile();
    EXPECT_FALSE(ini.Modified());
  }
  EXPECT_EQ(ReadFileText(f),
            "[Options]\nFSXFolder=C:\\Program Files\\Microsoft Games\\FSX\nOutputFolder=\nRunSDKTools=0\n"
            "Count=-17\nScale=0.1\n\n[KMLFiles]\nKMLFILE_001=/home/u/area one.kml\n");

  TMemIniFile ini(f);
  EXPECT_EQ(ini.ReadString("OPTIONS", "fsxfolder", "x"), "C:\\Program Files\\Microsoft Games\\FSX");
  EXPECT_EQ(ini.ReadString("options", "OutputFolder", "default"), "");   // present but empty
  EXPECT_EQ(ini.ReadString("options", "Missing", "default"), "default");
  EXPECT_EQ(ini.ReadString("NoSection", "FSXFolder", "d"), "d");
  EXPECT_FALSE(ini.ReadBool("Options", "RUNSDKTOOLS", true));
  EXPECT_TRUE(ini.ReadBool("Options", "CopySceneryToFSXAddonFolder", true));
  EXPECT_EQ(ini.ReadInteger("Options", "count", 0), -17);
  EXPECT_DOUBLE_EQ(ini.ReadFloat("Options", "SCALE", 0), 0.1);
  EXPECT_EQ(ini.ReadString("kmlfiles", "kmlfile_001", ""), "/home/u/area one.kml");
  EXPECT_TRUE(ini.SectionExists("kmlFILES"));
  EXPECT_FALSE(ini.SectionExists("KML"));
  EXPECT_TRUE(ini.ValueExists("OPTIONS", "outputfolder"));
  EXPECT_FALSE(ini.ValueExists("OPTIONS", "KMLFILE_001"));

  ini.WriteString("\xC3\x89tat", "Gr\xC3\xB6\xC3\x9F" "e", "1");   // "État", "Größe"
  EXPECT_EQ(ini.ReadString("\xC3\xA9TAT", "GR\xC3\x96\xC3\x9F" "E", ""), "1");   // "éTAT", "GRÖßE"
  EXPECT_EQ(ini.ReadString("Etat", "Grosse", "none"), "none");
  ini.EraseSection("\xC3\xA9tat");
  // A rewrite under another case updates the key in place and keeps its first spelling.
  ini.WriteString("OPTIONS", "fsxfolder", "/opt/fsx");
  EXPECT_EQ(ini.GetText().find("FSXFolder=/opt/fsx\n") != std::string::npos, true);
  EXPECT_EQ(ini.SectionNames(), (std::vector<String>{"Options", "KMLFiles"}));
}

TEST(IniFiles, IniFileWritesAtOnceAndSeesOtherWriters) {
  const std::string f = SysTestDir() + "/a.ini";
  TIniFile one(f);
  EXPECT_EQ(one.ReadString("S", "K", "none"), "none");
  one.WriteString("S", "K", "v1");
  EXPECT_EQ(ReadFileText(f), "[S]\nK=v1\n");   // on disk at once

  TIniFile two(f);
  EXPECT_EQ(two.ReadString("s", "k", ""), "v1");
  two.WriteString("S", "Other", "v2");
  EXPECT_EQ(one.ReadString("S", "Other", ""), "v2");   // one reads the changed file
  one.WriteString("S", "K", "v3");                      // and keeps two's entry when writing
  EXPECT_EQ(ReadFileText(f), "[S]\nK=v3\nOther=v2\n");

  WriteFileText(f, "[S]\nK=edited\n");
  EXPECT_EQ(one.ReadString("S", "K", ""), "edited");
}

TEST(IniFiles, EditingKeepsCommentsMalformedLinesAndLineBreaks) {
  const std::string f = SysTestDir() + "/user.ini";
  const std::string original =
      "; the user's notes\r\n"
      "stray line before any section\r\n"
      "[Options]\r\n"
      "  Key1 =  value one  \r\n"
      "# comment in section\r\n"
      "this line has no equals sign\r\n"
      "[broken header\r\n"
      "=no name\r\n"
      "Key1=duplicate, ignored\r\n"
      "\r\n"
      "[Other]\r\n"
      "X=\xC3\xA9t\xC3\xA9\r\n";
  WriteFileText(f, original);
  TIniFile ini(f);
  EXPECT_EQ(ini.ReadString("Options", "Key1", ""), "value one");
  EXPECT_EQ(ini.ReadString("Other", "X", ""), "\xC3\xA9t\xC3\xA9");
  EXPECT_EQ(ini.SectionKeys("Options"), (std::vector<String>{"Key1"}));

  ini.WriteString("Options", "Key2", "new");
  std::string expected = original;
  expected.replace(expected.find("\r\n\r\n[Other]"), 0, "\r\nKey2=new");
  EXPECT_EQ(ReadFileText(f), expected);

  ini.DeleteKey("options", "KEY2");
  EXPECT_EQ(ReadFileText(f), original);
  // Deleting a key removes its duplicates too, so no older value shows through.
  ini.DeleteKey("Options", "key1");
  expected = original;
  expected.erase(expected.find("  Key1 ="), std::string("  Key1 =  value one  \r\n").size());
  expected.erase(expected.find("Key1=dup"), std::string("Key1=duplicate, ignored\r\n").size());
  EXPECT_EQ(ReadFileText(f), expected);
  EXPECT_FALSE(ini.ValueExists("Options", "Key1"));
}

TEST(IniFiles, NumbersAndBooleans) {
  const std::string f = SysTestDir() + "/n.ini";
  WriteFileText(f,
                "[N]\na=12\nb= -7 \nc=$1F\nd=0x10\ne=abc\nf=99999999999\ng=\nh=2\ni=1.5\nj=1,5\nk=1e3\nl=inf\n"
                "m=-2147483648\nn=$FFFFFFFF\no=.25\n");
  TMemIniFile ini(f);
  struct Case {
    const char* key;
    Integer value;
  } ints[] = {{"a", 12},  {"b", -7}, {"c", 31},  {"d", 16}, {"e", 99}, {"f", 99}, {"g", 99}, {"missing", 99},
              {"i", 99},  {"m", -2147483647 - 1}, {"n", -1}};
  for (const auto& c : ints) EXPECT_EQ(ini.ReadInteger("N", c.key, 99), c.value) << c.key;
  EXPECT_TRUE(ini.ReadBool("N", "h", false));   // any non-zero number
  EXPECT_FALSE(ini.ReadBool("N", "e", false));  // not a number: the default
  EXPECT_TRUE(ini.ReadBool("N", "e", true));
  struct FCase {
    const char* key;
    double value;
  } floats[] = {{"i", 1.5}, {"j", -1}, {"k", 1000}, {"l", -1}, {"e", -1}, {"b", -7}, {"o", 0.25}};
  for (const auto& c : floats) EXPECT_DOUBLE_EQ(ini.ReadFloat("N", c.key, -1), c.value) << c.key;

  struct WCase {
    double value;
    const char* text;
  } writes[] = {{0.1, "0.1"}, {1e-6, "1E-6"}, {1.5e20, "1.5E20"}, {-12345.678, "-12345.678"}, {0, "0"},
                {1.0 / 3, "0.333333333333333"}};
  for (const auto& w : writes) {
    ini.WriteFloat("F", "v", w.value);
    EXPECT_EQ(ini.ReadString("F", "v", ""), w.text);
  }
}

TEST(IniFiles, ValuesReadBackAsWritten) {
  const std::string f = SysTestDir() + "/q.ini";
  const String values[] = {"  leading", "trailing\t", "\"quoted\"", "'single'", "\"", "a = b", "[x]", "; not a comment",
                           ""};
  {
    TIniFile ini(f);
    int i = 0;
    for (const auto& v : values) ini.WriteString("Q", "k" + std::to_string(i++), v);
  }
  TMemIniFile again(f);
  int i = 0;
  for (const auto& v : values) EXPECT_EQ(again.ReadString("Q", "k" + std::to_string(i++), "?"), v);
}

TEST(IniFiles, SectionsKeysAndErasing) {
  const std::string f = SysTestDir() + "/s.ini";
  TIniFile ini(f);
  ini.WriteString("KMLFiles", "KMLFILE_001", "/a.kml");
  ini.WriteString("KMLFiles", "KMLFILE_002", "/b.kml");
  ini.WriteString("Options", "RunSDKTools", "1");
  ini.WriteString("KMLFILES", "KMLFILE_003", "/c.kml");

  TStringList list;
  ini.ReadSections(list);
  ASSERT_EQ(list.Count(), 2);
  EXPECT_EQ(list[0], "KMLFiles");
  EXPECT_EQ(list[1], "Options");
  ini.ReadSection("kmlfiles", list);
  ASSERT_EQ(list.Count(), 3);
  EXPECT_EQ(list[2], "KMLFILE_003");
  ini.ReadSectionValues("KMLFiles", list);
  ASSERT_EQ(list.Count(), 3);
  EXPECT_EQ(list[0], "KMLFILE_001=/a.kml");
  EXPECT_EQ(list.Values("KMLFILE_002"), "/b.kml");
  ini.ReadSection("Missing", list);
  EXPECT_EQ(list.Count(), 0);

  ini.EraseSection("kmlfiles");
  EXPECT_FALSE(ini.SectionExists("KMLFiles"));
  EXPECT_EQ(ReadFileText(f), "[Options]\nRunSDKTools=1\n");
  ini.EraseSection("Nothing");   // no error
  ini.DeleteKey("Options", "Nothing");
  ini.WriteString("KMLFiles", "KMLFILE_001", "/z.kml");
  EXPECT_EQ(ReadFileText(f), "[Options]\nRunSDKTools=1\n\n[KMLFiles]\nKMLFILE_001=/z.kml\n");
}

TEST(IniFiles, UnstorableNamesAndValuesAreRefused) {
  const std::string f = SysTestDir() + "/r.ini";
  TIniFile ini(f);
  ini.WriteString("S", "K", "keep");
  const std::string before = ReadFileText(f);
  EXPECT_THROW(ini.WriteString("S", "K", "line\n[Options]\nRunSDKTools=1"), EIniFileException);
  EXPECT_THROW(ini.WriteString("S", "a=b", "v"), EIniFileException);
  EXPECT_THROW(ini.WriteString("S", "", "v"), EIniFileException);
  EXPECT_THROW(ini.WriteString("S", "[x", "v"), EIniFileException);
  EXPECT_THROW(ini.WriteString("a]b", "k", "v"), EIniFileException);
  EXPECT_EQ(ReadFileText(f), before);
  EXPECT_EQ(ini.ReadString("S", "K", ""), "keep");
}

TEST(IniFiles, BareNameLivesInTheConfigFolder) {
  const std::string dir = SysTestDir();
  TUserConfigDirScope scope(dir + "/config/brelvox");
  {
    TIniFile ini("Brelvox.INI");
    EXPECT_EQ(ini.FileName(), dir + "/config/brelvox/Brelvox.INI");
    EXPECT_EQ(ini.ReadString("Options", "FSXFolder", "default"), "default");   // no file, no folder: defaults
    EXPECT_FALSE(DirectoryExists(dir + "/config"));
    ini.WriteBool("Options", "RunSDKTools", true);   // creates the folder
  }
  EXPECT_EQ(ReadFileText(dir + "/config/brelvox/Brelvox.INI"), "[Options]\nRunSDKTools=1\n");
  TMemIniFile mem("Brelvox.INI");
  EXPECT_TRUE(mem.ReadBool("Options", "RunSDKTools", false));
  // Names with a folder part stay where they are.
  TMemIniFile local("./local.ini");
  EXPECT_EQ(local.FileName(), "./local.ini");
}

TEST(IniFiles, WriteFailuresRaiseAndLoseNothing) {
  const std::string dir = SysTestDir();
  TIniFile ini(dir + "/missing-folder/x.ini");
  try {
    ini.EraseSection("KMLFiles");   // nothing to erase: no write, no error
    ini.WriteString("S", "K", "v");
    ADD_FAILURE();
  } catch (const EIniFileException& e) {
    EXPECT_EQ(e.Message(), "Unable to write to " + dir + "/missing-folder/x.ini");
  }
  EXPECT_EQ(ini.ReadString("S", "K", "default"), "default");   // the failed change is not kept

  // A settings file that exists but cannot be read is never replaced.
  ForceDirectories(dir + "/unreadable.ini");
  TMemIniFile mem(dir + "/unreadable.ini");
  mem.WriteString("S", "K", "v");
  EXPECT_THROW(mem.UpdateFile(), EIniFileException);
  EXPECT_TRUE(DirectoryExists(dir + "/unreadable.ini"));

  // Atomic replacement: no temporary files remain after many writes.
  TIniFile many(dir + "/many.ini");
  for (int i = 0; i < 20; ++i) many.WriteInteger("S", "N" + std::to_string(i), i);
  int entries = 0;
  for (const auto& e : std::filesystem::directory_iterator(dir)) entries += e.is_regular_file() ? 1 : 0;
  EXPECT_EQ(entries, 1);
  EXPECT_EQ(TMemIniFile(dir + "/many.ini").ReadInteger("s", "n19", -1), 19);
}

TEST(IniFiles, MemIniClearAndSetText) {
  const std::string f = SysTestDir() + "/m.ini";
  TMemIniFile ini(f);
  ini.SetText("[A]\nx=1\n");
  EXPECT_EQ(ini.ReadInteger("a", "X", 0), 1);
  ini.UpdateFile();
  ini.Clear();
  EXPECT_FALSE(ini.SectionExists("A"));
  ini.UpdateFile();
  EXPECT_EQ(ReadFileText(f), "");
}

}  // namespace

namespace {

// Random files built from INI-like fragments and stray bytes: reading never fails, a write
// keeps every other line, and writing what was read gives the same text again.
TEST(IniFiles, MalformedFilesNeverCrashOrLoseLines) {
  const std::string dir = SysTestDir();
  const std::string fragments[] = {"[Options]", "[options", "]", "[", "=", "==x", "key=value", "KEY = other ", "; c",
                             "# c", "  ", "\t[Tab]\t", "k=\"q\"", "k='", "\xFF\xFE", std::string("a\0b=c", 5),
                             "[KMLFiles]", "KMLFILE_001=/x.kml", "\r", "x"};
  uint32_t seed = 12345;
  auto next = [&seed] {
    seed = seed * 1103515245u + 12345u;
    return (seed >> 16) & 0x7fff;
  };
  for (int round = 0; round < 50; ++round) {
    std::string content;
    const int lines = static_cast<int>(next() % 12);
    for (int i = 0; i < lines; ++i) {
      content += fragments[next() % (sizeof fragments / sizeof *fragments)];
      if (next() % 7 == 0) content += static_cast<char>(next() % 256);
      content += (next() % 3 == 0) ? "\r\n" : "\n";
    }
    const std::string f = dir + "/fuzz.ini";
    WriteFileText(f, content);
    TMemIniFile ini(f);
    for (const auto& s : ini.SectionNames())
      for (const auto& k : ini.SectionKeys(s)) (void)ini.ReadInteger(s, k, 0);
    const String before = ini.GetText();
    ini.WriteString("Fuzz", "Added", "v");
    ini.UpdateFile();
    TMemIniFile again(f);
    EXPECT_EQ(again.ReadString("fuzz", "added", ""), "v");
    again.DeleteKey("Fuzz", "Added");
    // Every line that was there before is still there, in order.
    const String after = again.GetText();
    size_t pos = 0;
    size_t start = 0;
    while (start < before.size()) {
      size_t end = before.find('\n', start);
      if (end == String::npos) end = before.size();
      const String line = before.substr(start, end - start);
      pos = after.find(line, pos);
      ASSERT_NE(pos, String::npos) << "lost line: " << line;
      start = end + 1;
    }
    TMemIniFile third(f);
    third.SetText(after);
    EXPECT_EQ(third.GetText(), after);
  }
}

}  // namespace

namespace {

// The look-ups go through an index: they find the same entry as a walk over the lines would
// (the first header of a section, the first entry of a name, names in any case, entries added
// in the middle, sections repeated, entries before any header belonging to none), also after
// keys and many sections are erased at once.
TEST(IniFiles, IndexedLookUpsAndErasingManySectionsAtOnce) {
  const std::string f = SysTestDir() + "/indexed.ini";
  WriteFileText(f,
                "Loose=before any section\n"
                "[Bar0]\nCaption=Main\nCaption=Second\n"
                "[Bar1]\nCaption=Tools\n"
                "[bar0]\nRow=3\n"
                "[Other]\nKeep=1\n");
  TMemIniFile ini(f);
  const struct {
    const char* Section;
    const char* Ident;
    const char* Value;
  } reads[] = {{"BAR0", "caption", "Main"}, {"bar0", "ROW", "3"},   {"Bar1", "Caption", "Tools"},
               {"", "Loose", "-"},          {"Other", "keep", "1"}, {"Bar2", "Caption", "-"}};
  for (const auto& r : reads) EXPECT_EQ(ini.ReadString(r.Section, r.Ident, "-"), r.Value) << r.Section << "." << r.Ident;
  // Added in the middle of the file (after Bar1's last entry), then at the end.
  ini.WriteString("Bar1", "Row", "7");
  ini.WriteString("Other", "Added", "x");
  for (int i = 0; i < 300; ++i) ini.WriteInteger("Many" + std::to_string(i % 30), "Key" + std::to_string(i), i);
  EXPECT_EQ(ini.ReadString("bar1", "row", "-"), "7");
  EXPECT_EQ(ini.ReadString("OTHER", "ADDED", "-"), "x");
  EXPECT_EQ(ini.ReadInteger("many29", "key299", -1), 299);
  EXPECT_EQ(ini.ReadString("Bar0", "Row", "-"), "3");
  std::vector<String> doomed;
  for (int i = 0; i < 30; i += 2) doomed.push_back("MANY" + std::to_string(i));
  doomed.push_back("bar0");
  ini.EraseSections(doomed);
  EXPECT_FALSE(ini.SectionExists("Bar0"));
  EXPECT_EQ(ini.ReadString("Bar0", "Row", "-"), "-");
  EXPECT_EQ(ini.ReadInteger("Many0", "Key0", -1), -1);
  EXPECT_EQ(ini.ReadInteger("Many1", "Key1", -1), 1);
  EXPECT_EQ(ini.ReadString("Bar1", "Caption", "-"), "Tools");
  EXPECT_EQ(ini.SectionNames().size(), 1u + 1u + 15u);   // Bar1, Other and the odd Many
  ini.DeleteKey("bar1", "CAPTION");
  EXPECT_EQ(ini.ReadString("Bar1", "Caption", "-"), "-");
  EXPECT_EQ(ini.ReadString("Bar1", "Row", "-"), "7");
  ini.UpdateFile();
  TMemIniFile again(f);
  EXPECT_EQ(again.ReadString("Other", "Added", "-"), "x");
  EXPECT_EQ(again.ReadString("", "Loose", "-"), "-");
}

// Sections are tried next to the last one asked for: orders that follow the file, go back or
// jump, a name in another case or beyond ASCII, a second header of a name, and sections erased
// and added between the reads all answer from their own section.
TEST(IniFiles, SectionsAreFoundInAnyOrder) {
  const int n = 40;
  std::string text;
  for (int i = 0; i < n; ++i) text += "[S" + std::to_string(i) + "]\nN=" + std::to_string(i) + "\n";
  text += "[\xC3\x84rger]\nN=umlaut\n[s5]\nLate=1\n";
  const std::string f = SysTestDir() + "/order.ini";
  WriteFileText(f, text);
  TMemIniFile ini(f);
  std::vector<int> orders[3];
  for (int i = 0; i < n; ++i) orders[0].push_back(i);
  for (int i = n - 1; i >= 0; --i) orders[1].push_back(i);
  for (int i = 0; i < n; ++i) orders[2].push_back(i * 7 % n);
  auto read = [&](int i) { return ini.ReadString("s" + std::to_string(i), "n", "-"); };
  for (const auto& order : orders)
    for (const int i : order) EXPECT_EQ(read(i), std::to_string(i)) << i;
  EXPECT_EQ(ini.ReadString("S5", "late", "-"), "1");
  EXPECT_EQ(ini.ReadString("S6", "late", "-"), "-");
  EXPECT_EQ(ini.ReadString("\xC3\xA4RGER", "N", "-"), "umlaut");
  ini.EraseSections({"S20", "s21"});
  for (const auto& order : orders)
    for (const int i : order) EXPECT_EQ(read(i), i == 20 || i == 21 ? "-" : std::to_string(i)) << i;
  ini.WriteString("S20", "N", "again");
  for (const auto& order : orders)
    for (const int i : order) EXPECT_EQ(read(i), i == 20 ? "again" : i == 21 ? "-" : std::to_string(i)) << i;
  const std::vector<String> names = ini.SectionNames();
  ASSERT_EQ(names.size(), size_t(n));   // S0..S39 without S20, S21; the umlaut; S20 at the end
  EXPECT_EQ(names[20], "S22");
  EXPECT_EQ(names[n - 2], "\xC3\x84rger");
  EXPECT_EQ(names.back(), "S20");
}

// Sections of many keys and of several headers, entries added after the last one of a section
// (comments below it stay below), and a section asked for before it exists.
TEST(IniFiles, LargeSectionsRepeatedHeadersAndAddedEntries) {
  const std::string f = SysTestDir() + "/sections.ini";
  std::string text = "[Big]\n";
  for (int i = 0; i < 40; ++i) text += "K" + std::to_string(i) + "=" + std::to_string(i) + "\n";
  text += "k5=dup\n[Split]\nA=1\n[big]\nK40=late\nK0=other\n[Tail]\nX=1\n; tail note\n";
  WriteFileText(f, text);
  TMemIniFile ini(f);
  const struct {
    const char* Section;
    const char* Ident;
    const char* Value;
  } reads[] = {{"BIG", "k5", "5"},    {"big", "K39", "39"}, {"Big", "k40", "late"},
               {"Big", "K0", "0"},    {"split", "a", "1"},  {"tail", "x", "1"},
               {"Big", "K41", "-"},   {"Tail", "A", "-"}};
  for (const auto& r : reads) EXPECT_EQ(ini.ReadString(r.Section, r.Ident, "-"), r.Value) << r.Section << "." << r.Ident;
  EXPECT_EQ(ini.SectionKeys("Big").size(), 41u);   // K0..K40, each once
  EXPECT_EQ(ini.SectionNames(), (std::vector<String>{"Big", "Split", "Tail"}));
  // After the last entry of the last section, above its comment.
  ini.WriteString("Tail", "Y", "2");
  EXPECT_NE(ini.GetText().find("[Tail]\nX=1\nY=2\n; tail note\n"), String::npos) << ini.GetText();
  // Into the first of two headers: after its last entry.
  ini.WriteString("BIG", "Added", "a");
  EXPECT_NE(ini.GetText().find("k5=dup\nAdded=a\n[Split]"), String::npos);
  // Asked for, then made, then filled beyond a short list of entries.
  EXPECT_EQ(ini.ReadString("Fresh", "A", "-"), "-");
  EXPECT_FALSE(ini.SectionExists("Fresh"));
  ini.WriteString("Fresh", "A", "1");
  EXPECT_EQ(ini.ReadString("Fresh", "A", "-"), "1");
  for (int i = 0; i < 30; ++i) ini.WriteInteger("Fresh", "Key" + std::to_string(i), i);
  ini.WriteString("Fresh", "key3", "changed");   // the same key, in another case
  for (int i = 0; i < 30; ++i)
    EXPECT_EQ(ini.ReadString("FRESH", "KEY" + std::to_string(i), "-"), i == 3 ? "changed" : std::to_string(i)) << i;
  EXPECT_EQ(ini.SectionKeys("fresh").size(), 31u);
  EXPECT_EQ(ini.SectionNames(), (std::vector<String>{"Big", "Split", "Tail", "Fresh"}));
  EXPECT_EQ(ini.ReadString("Big", "Added", "-"), "a");
  EXPECT_EQ(ini.ReadString("Tail", "Y", "-"), "2");
  ini.UpdateFile();
  TMemIniFile again(f);
  EXPECT_EQ(again.GetText(), ini.GetText());
  EXPECT_EQ(again.ReadString("big", "k40", "-"), "late");
  EXPECT_EQ(again.ReadString("fresh", "key29", "-"), "29");
}

}  // namespace
