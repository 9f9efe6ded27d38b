#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <random>
#include <vector>

#include "RtlTestTools.h"
#include "platform/rtl/Exceptions.h"
#include "platform/rtl/Lists.h"
#include "platform/rtl/Streams.h"
#include "platform/rtl/SysUtils.h"

namespace {

namespace fs = std::filesystem;

using Lines = std::vector<String>;

Lines LinesOf(const TStrings& s) {
  Lines r;
  for (Integer i = 0; i < s.Count(); ++i) r.push_back(s[i]);
  return r;
}

void Fill(TStrings& s, const Lines& lines) {
  s.Clear();
  for (const auto& l : lines) s.Add(l);
}

String ReadFileBytes(const fs::path& p) {
  std::ifstream f(p, std::ios::binary);
  return String(std::istreambuf_iterator<char>(f), std::istreambuf_iterator<char>());
}

void WriteFileBytes(const fs::path& p, const String& data) {
  std::ofstream f(p, std::ios::binary | std::ios::trunc);
  f << data;
}

// An object that counts its destructions.
struct Tracked : TObject {
  explicit Tracked(int* deaths) : FDeaths(deaths) {}
  ~Tracked() override { ++*FDeaths; }
  int* FDeaths;
};

// Counts change notices of a string list.
struct EventCounter : TObject {
  int changing = 0, changed = 0;
  TObject* sender = nullptr;
  void Changing(TObject* s) { ++changing; sender = s; }
  void Changed(TObject*) { ++changed; }
  void Attach(TStringList& l) {
    l.SetOnChanging(TNotifyEvent(this, &EventCounter::Changing));
    l.SetOnChange(TNotifyEvent(this, &EventCounter::Changed));
  }
};

// ---- TList ---------------------------------------------------------------------------------

TEST(TList, EditingAndIndexErrors) {
  int v[6];
  TList l;
  for (int i = 0; i < 4; ++i) l.Add(&v[i]);
  l.Insert(0, &v[4]);    // 4 0 1 2 3
  l.Delete(2);           // 4 0 2 3
  l.Exchange(0, 3);      // 3 0 2 4
  l.Move(0, 2);          // 0 2 3 4
  l.Insert(4, nullptr);  // 0 2 3 4 nil
  EXPECT_EQ(l.Remove(&v[3]), 2);
  EXPECT_EQ(l.Remove(&v[5]), -1);
  l.Pack();
  EXPECT_EQ((std::vector<void*>{&v[0], &v[2], &v[4]}), l.List());
  EXPECT_EQ(l.First(), &v[0]);
  EXPECT_EQ(l.Last(), &v[4]);

  ExpectRaises<EListError>([&] { l.Get(3); }, "List index out of bounds (3)");
  ExpectRaises<EListError>([&] { l.Delete(-1); }, "List index out of bounds (-1)");
  ExpectRaises<EListError>([&] { l.Insert(4, nullptr); }, "List index out of bounds (4)");
  ExpectRaises<EListError>([&] { l.Move(0, 3); }, "List index out of bounds (3)");
  ExpectRaises<EListError>([&] { l.SetCapacity(1); }, "List capacity out of bounds (1)");
  ExpectRaises<EListError>([&] { l.SetCount(-1); }, "List count out of bounds (-1)");
  EXPECT_EQ(l.Count(), 3);
  l.Clear();
  ExpectRaises<EListError>([&] { l.First(); }, "List index out of bounds (0)");
}

int CompareInts(void* a, void* b) { return *static_cast<int*>(a) - *static_cast<int*>(b); }
int CompareNonsense(void* a, void* b) { return (reinterpret_cast<uintptr_t>(a) ^ reinterpret_cast<uintptr_t>(b)) % 3 - 1; }

TEST(TList, SortIsStableAndSafeWithAnyComparison) {
  std::vector<int> v = {5, 3, 5, 1, 3, 0};
  TList l;
  for (int& x : v) l.Add(&x);
  l.Sort(CompareInts);
  std::vector<void*> expected = {&v[5], &v[3], &v[1], &v[4], &v[0], &v[2]};
  EXPECT_EQ(l.List(), expected);
  l.Sort(CompareNonsense);  // some order, every item kept
  EXPECT_EQ(l.Count(), 6);
  for (int& x : v) EXPECT_GE(l.IndexOf(&x), 0);
}

TEST(TObjectList, OwnsWhatItDeletes) {
  int deaths = 0;
  {
    TObjectList l;
    auto* a = new Tracked(&deaths);
    auto* b = new Tracked(&deaths);
    l.Add(a);
    l.Add(b);
    l.Add(new Tracked(&deaths));
    EXPECT_EQ(l.Extract(b), b);  // extracted: not freed
    delete b;
    EXPECT_EQ(deaths, 1);
    l.Delete(0);
    EXPECT_EQ(deaths, 2);
  }
  EXPECT_EQ(deaths, 3);
  TObjectList notOwning(false);
  Tracked t(&deaths);
  notOwning.Add(&t);
  notOwning.Clear();
  EXPECT_EQ(deaths, 3);
}

// ---- TStringList: sorting, duplicates, case -------------------------------------------------

TEST(TStringList, SortedListsAndDuplicates) {
  TStringList l;
  Fill(l, {"pear", "Apple", "banana", "apple"});
  l.SetSorted(true);
  ASSERT_EQ(l.Count(), 4);
  EXPECT_EQ(l[2], "banana");
  EXPECT_EQ(l[3], "pear");
  EXPECT_TRUE(AnsiSameText(l[0], "Apple") || AnsiSameText(l[0], "apple"));

  struct Case {
    TDuplicates dup;
    const char* add;
    Integer index;  // -1: raises
    Integer count;
  } cases[] = {{dupIgnore, "BANANA", 1, 3}, {dupAccept, "BANANA", 1, 4}, {dupError, "Banana", -1, 3},
               {dupError, "cherry", 2, 4},  {dupIgnore, "zz", 3, 4}};
  for (const auto& c : cases) {
    TStringList s;
    s.SetSorted(true);
    Fill(s, {"pear", "Apple", "banana"});
    s.SetDuplicates(c.dup);
    if (c.index >= 0) {
      EXPECT_EQ(s.Add(c.add), c.index) << c.add;
    } else {
      ExpectRaises<EStringListError>([&] { s.Add(c.add); }, "Duplicates not allowed in this list");
    }
    EXPECT_EQ(s.Count(), c.count) << c.add;
  }

  // Operations that would break the order are refused before anything changes.
  const Lines before = LinesOf(l);
  ExpectRaises<EStringListError>([&] { l.Insert(0, "x"); }, "Operation not allowed on sorted list");
  ExpectRaises<EStringListError>([&] { l.Put(0, "x"); }, "Operation not allowed on sorted list");
  ExpectRaises<EStringListError>([&] { l.Move(0, 3); }, "Operation not allowed on sorted list");
  EXPECT_EQ(LinesOf(l), before);
  ExpectRaises<EStringListError>([&] { l.Get(4); }, "List index out of bounds (4)");
}

TEST(TStringList, FindGivesTheFirstMatchOrTheInsertionPlace) {
  TStringList l;
  l.SetSorted(true);
  l.SetDuplicates(dupAccept);
  Fill(l, {"b", "d", "d", "D", "f"});
  Integer i = -1;
  EXPECT_TRUE(l.Find("d", i));
  EXPECT_EQ(i, 1);
  EXPECT_FALSE(l.Find("e", i));
  EXPECT_EQ(i, 4);
  EXPECT_FALSE(l.Find("a", i));
  EXPECT_EQ(i, 0);
  EXPECT_FALSE(l.Find("g", i));
  EXPECT_EQ(i, 5);
}

TEST(TStringList, CaseSensitivity) {
  TStringList l;
  Fill(l, {"abc", "ÄBC", "Abc"});
  EXPECT_EQ(l.IndexOf("ABC"), 0);
  EXPECT_EQ(l.IndexOf("äbc"), 1);
  l.SetCaseSensitive(true);
  EXPECT_EQ(l.IndexOf("ABC"), -1);
  EXPECT_EQ(l.IndexOf("Abc"), 2);
  EXPECT_EQ(l.IndexOf("äbc"), -1);

  // Switching the case rule of a sorted list sorts it again.
  TStringList s;
  s.SetSorted(true);
  s.SetDuplicates(dupAccept);
  s.SetCaseSensitive(true);
  Fill(s, {"b", "B", "a", "A"});
  Integer i;
  EXPECT_TRUE(s.Find("B", i));
  EXPECT_EQ(s[i], "B");
  s.SetCaseSensitive(false);
  EXPECT_TRUE(s.Find("A", i));
  EXPECT_EQ(i, 0);
  EXPECT_TRUE(AnsiSameText(s[0], "a"));
  EXPECT_TRUE(AnsiSameText(s[2], "b"));
}

TEST(TStringList, CustomSortAndMove) {
  TStringList l;
  Fill(l, {"ccc", "a", "bb", "dddd"});
  l.CustomSort([](TStringList* list, Integer a, Integer b) {
    return static_cast<Integer>(list->Get(b).size()) - static_cast<Integer>(list->Get(a).size());
  });
  EXPECT_EQ(LinesOf(l), (Lines{"dddd", "ccc", "bb", "a"}));
  l.Move(3, 0);
  EXPECT_EQ(LinesOf(l), (Lines{"a", "dddd", "ccc", "bb"}));
  l.Exchange(0, 3);
  EXPECT_EQ(LinesOf(l), (Lines{"bb", "dddd", "ccc", "a"}));
  ExpectRaises<EStringListError>([&] { l.Move(0, 4); }, "List index out of bounds (4)");
  EXPECT_EQ(l.Count(), 4);
}

// ---- name=value ------------------------------------------------------------------------------

TEST(TStrings, NameValuePairs) {
  TStringList l;
  Fill(l, {"Width=10", "novalue", "=empty", "Key=a=b", "width=20"});
  EXPECT_EQ(l.Names(0), "Width");
  EXPECT_EQ(l.Names(1), "");
  EXPECT_EQ(l.Names(2), "");
  EXPECT_EQ(l.Values("WIDTH"), "10");  // first match, case-insensitive
  EXPECT_EQ(l.Values("Key"), "a=b");
  EXPECT_EQ(l.Values(""), "empty");
  EXPECT_EQ(l.Values("novalue"), "");
  EXPECT_EQ(l.ValueFromIndex(1), "");  // no separator: no value
  EXPECT_EQ(l.ValueFromIndex(3), "a=b");
  EXPECT_EQ(l.IndexOfName("KEY"), 3);

  l.SetValues("Key", "c");       // replaces
  l.SetValues("New", "n");       // appends
  l.SetValues("width", "");      // deletes the first match
  l.SetValueFromIndex(0, "x");   // novalue=x
  EXPECT_EQ(LinesOf(l), (Lines{"novalue=x", "=empty", "Key=c", "width=20", "New=n"}));

  l.AddPair("empty", "");
  EXPECT_EQ(l[5], "empty=");
  l.SetCaseSensitive(true);
  EXPECT_EQ(l.IndexOfName("key"), -1);
  l.SetNameValueSeparator(':');
  Fill(l, {"a:1", "b=2"});
  EXPECT_EQ(l.Values("a"), "1");
  EXPECT_EQ(l.Values("b=2"), "");
}

// ---- text forms ------------------------------------------------------------------------------

TEST(TStrings, TextSplittingAndJoining) {
  struct Case {
    const char* text;
    Lines lines;
  } cases[] = {
      {"", {}},
      {"a", {"a"}},
      {"a\r\n", {"a"}},
      {"a\r\nb", {"a", "b"}},
      {"a\rb\nc\r\nd", {"a", "b", "c", "d"}},
      {"a\n\rb", {"a", "", "b"}},
      {"a\r\r\nb", {"a", "", "b"}},
      {"a\r\n\r\n", {"a", ""}},
      {"\n", {""}},
      {"\r\n\n", {"", ""}},
      {"x\ty \0z", {"x\ty "}},
  };
  TStringList l;
  for (const auto& c : cases) {
    l.SetText(c.text);
    EXPECT_EQ(LinesOf(l), c.lines) << c.text;
  }
  l.SetText(String("n\0ul\nx", 6));  // embedded zero bytes are kept
  EXPECT_EQ(l[0], String("n\0ul", 4));

  Fill(l, {"a", "", "ü"});
  EXPECT_EQ(l.Text(), "a\r\n\r\nü\r\n");
  l.SetTrailingLineBreak(false);
  EXPECT_EQ(l.Text(), "a\r\n\r\nü");
  l.SetLineBreak("\n");
  EXPECT_EQ(l.Text(), "a\n\nü");
  l.Clear();
  EXPECT_EQ(l.Text(), "");
}

TEST(TStrings, CommaAndDelimitedText) {
  struct Case {
    const char* text;
    Lines lines;
  } reads[] = {
      {"", {}},
      {"a,b c", {"a", "b", "c"}},
      {" a , b ", {"a", "b"}},
      {"\"a b\",c", {"a b", "c"}},
      {"a,", {"a", ""}},
      {",a", {"", "a"}},
      {"a,,b", {"a", "", "b"}},
      {"\"\"", {""}},
      {"\"a\"\"b\"", {"a\"b"}},
      {"\"unclosed", {"unclosed"}},
      {"\"a\"b,c", {"a", "b", "c"}},
  };
  TStringList l;
  for (const auto& c : reads) {
    l.SetCommaText(c.text);
    EXPECT_EQ(LinesOf(l), c.lines) << c.text;
  }
  struct Write {
    Lines lines;
    const char* text;
  } writes[] = {
      {{}, ""},
      {{""}, "\"\""},
      {{"a", "", "b"}, "a,,b"},
      {{"a b", "c"}, "\"a b\",c"},
      {{"x,y", "q\"t"}, "\"x,y\",\"q\"\"t\""},
      {{"tab\there"}, "\"tab\there\""},
  };
  for (const auto& w : writes) {
    Fill(l, w.lines);
    EXPECT_EQ(l.CommaText(), w.text);
  }

  // Delimited text follows the settings; CommaText ignores them.
  l.SetDelimiter(';');
  l.SetQuoteChar('\'');
  l.SetDelimitedText("a b;'c;d' e");
  EXPECT_EQ(LinesOf(l), (Lines{"a", "b", "c;d", "e"}));
  l.SetStrictDelimiter(true);
  l.SetDelimitedText(" a b ;'c;d';");
  EXPECT_EQ(LinesOf(l), (Lines{" a b ", "c;d", ""}));
  EXPECT_EQ(l.DelimitedText(), " a b ;'c;d';");
  EXPECT_EQ(l.CommaText(), "\" a b \",c;d,");
  l.SetDelimiter(' ');
  l.SetStrictDelimiter(false);
  l.SetDelimitedText("one  two three ");
  EXPECT_EQ(LinesOf(l), (Lines{"one", "two", "three"}));
}

// ---- change events ---------------------------------------------------------------------------

TEST(TStringList, ChangeEventsFireOncePerChangeOrUpdate) {
  TStringList l;
  EventCounter ev;
  ev.Attach(l);
  struct Step {
    const char* what;
    std::function<void()> run;
    int count;  // expected OnChanging and OnChange calls
  } steps[] = {
      {"Add", [&] { l.Add("b"); }, 1},
      {"Insert", [&] { l.Insert(0, "a"); }, 1},
      {"Put", [&] { l.Put(0, "c"); }, 1},
      {"PutObject", [&] { l.PutObject(0, nullptr); }, 1},
      {"Exchange", [&] { l.Exchange(0, 1); }, 1},
      {"Delete", [&] { l.Delete(0); }, 1},
      {"SetText", [&] { l.SetText("x\ny\nz"); }, 1},
      {"SetCommaText", [&] { l.SetCommaText("x,y,z"); }, 1},
      {"Sort", [&] { l.Sort(); }, 1},
      {"Values", [&] { l.SetValues("k", "v"); }, 1},
      {"Update block", [&] {
         l.BeginUpdate();
         l.BeginUpdate();
         l.Add("1");
         l.Clear();
         l.EndUpdate();
         l.Add("2");
         l.EndUpdate();
       }, 1},
      {"Clear", [&] { l.Clear(); }, 1},
      {"Clear of an empty list", [&] { l.Clear(); }, 0},
      {"Sort of a short list", [&] { l.Sort(); }, 0},
      {"unmatched EndUpdate", [&] { l.EndUpdate(); }, 0},
      {"failed Get", [&] { EXPECT_THROW(l.Get(0), EStringListError); }, 0},
  };
  for (const auto& s : steps) {
    ev.changing = ev.changed = 0;
    s.run();
    EXPECT_EQ(ev.changing, s.count) << s.what;
    EXPECT_EQ(ev.changed, s.count) << s.what;
  }
  EXPECT_EQ(ev.sender, &l);

  TStringList src;
  Fill(src, {"p", "q"});
  ev.changing = ev.changed = 0;
  l.Assign(src);
  EXPECT_EQ(ev.changed, 1);
  EXPECT_TRUE(l.Equals(src));
  l.AddStrings(l);  // adding a list to itself doubles it once
  EXPECT_EQ(LinesOf(l), (Lines{"p", "q", "p", "q"}));
}

// Handlers that change the list under an operation cannot make it write out of bounds.
struct Meddler : TObject {
  TStringList* list = nullptr;
  void ClearIt(TObject*) {
    TStringList* l = list;
    list = nullptr;  // once
    if (l) l->Clear();
  }
};

TEST(TStringList, HandlersChangingTheListAreSafe) {
  Meddler m;
  TStringList l;
  l.SetOnChanging(TNotifyEvent(&m, &Meddler::ClearIt));
  std::function<void()> ops[] = {[&] { l.Delete(2); }, [&] { l.Put(2, "x"); },
                                 [&] { l.PutObject(2, nullptr); }, [&] { l.Insert(3, "x"); },
                                 [&] { l.Exchange(0, 2); }, [&] { l.Move(2, 0); }};
  for (auto& op : ops) {
    l.SetOnChanging(nullptr);
    l.SetText("a\nb\nc");
    m.list = &l;
    l.SetOnChanging(TNotifyEvent(&m, &Meddler::ClearIt));
    EXPECT_THROW(op(), EStringListError);
    EXPECT_EQ(l.Count(), 0);
  }
  l.SetOnChanging(nullptr);
  l.SetText("a\nb\nc");
  EXPECT_THROW(l.CustomSort([](TStringList* list, Integer, Integer) {
    list->Delete(0);
    return 0;
  }), EStringListError);
}

// ---- objects ---------------------------------------------------------------------------------

TEST(TStringList, OwnedObjects) {
  int deaths = 0;
  {
    TStringList l(true);
    l.AddObject("a", new Tracked(&deaths));
    l.AddObject("b", new Tracked(&deaths));
    l.AddObject("c", new Tracked(&deaths));
    l.AddObject("d", new Tracked(&deaths));
    TObject* taken = l.Objects(1);
    l.PutObject(1, nullptr);  // takes it out of the list: not freed
    EXPECT_EQ(deaths, 0);
    delete taken;
    l.Delete(0);
    EXPECT_EQ(deaths, 2);
    EXPECT_EQ(l.IndexOfObject(l.Objects(1)), 1);
    l.Move(1, 0);  // moving keeps the object alive
    EXPECT_EQ(deaths, 2);
  }
  EXPECT_EQ(deaths, 4);
  TStringList notOwning;
  Tracked t(&deaths);
  notOwning.AddObject("t", &t);
  notOwning.Clear();
  EXPECT_EQ(deaths, 4);
}

// ---- files -----------------------------------------------------------------------------------

TEST(TStrings, FilesKeepTheirBytes) {
  const fs::path dir = SysTestDir();
  struct Case {
    const char* name;
    String bytes;
    Lines lines;
    String saved;  // what SaveToFile writes back
  } cases[] = {
      {"crlf.txt", "Zürich\r\nΑθήνα\r\n日本\r\n", {"Zürich", "Αθήνα", "日本"}, "Zürich\r\nΑθήνα\r\n日本\r\n"},
      {"bom.txt", "\xEF\xBB\xBFone\r\ntwo\r\n", {"one", "two"}, "\xEF\xBB\xBFone\r\ntwo\r\n"},
      {"lf.txt", "a\nb", {"a", "b"}, "a\r\nb\r\n"},
      {"invalid.txt", "bad \xFF\xFE bytes\r\n", {"bad \xFF\xFE bytes"}, "bad \xFF\xFE bytes\r\n"},
      {"empty.txt", "", {}, ""},
  };
  for (const auto& c : cases) {
    WriteFileBytes(dir / c.name, c.bytes);
    TStringList l;
    l.LoadFromFile((dir / c.name).string());
    EXPECT_EQ(LinesOf(l), c.lines) << c.name;
    const fs::path out = dir / (String("saved-") + c.name);
    l.SaveToFile(out.string());
    EXPECT_EQ(ReadFileBytes(out), c.saved) << c.name;
  }

  // A file that cannot be read leaves the list as it was.
  TStringList l;
  Fill(l, {"keep"});
  EXPECT_THROW(l.LoadFromFile((dir / "missing.txt").string()), EFOpenError);
  EXPECT_EQ(LinesOf(l), Lines{"keep"});

  // Saving to a place that cannot take the file raises; the list is not touched.
  EXPECT_THROW(l.SaveToFile((dir / "no-such-dir" / "x.txt").string()), EFCreateError);
  EXPECT_THROW(l.SaveToFile(dir.string()), EFCreateError);
  EXPECT_EQ(LinesOf(l), Lines{"keep"});

  // Streams read from their position.
  TStringStream s(String("skip|x\r\ny"));
  s.SetPosition(5);
  l.LoadFromStream(s);
  EXPECT_EQ(LinesOf(l), (Lines{"x", "y"}));
}

// ---- randomized --------------------------------------------------------------------------------

String RandomBytes(std::mt19937& rng, size_t maxLen) {
  static const char alphabet[] = {'a', 'b', ' ', ',', ';', '"', '\'', '\r', '\n', '\t', '\0', '=',
                                  '\xC3', '\xA4', '\xFF', 'Z'};
  String s(rng() % (maxLen + 1), '\0');
  for (char& c : s) c = rng() % 4 == 0 ? static_cast<char>(rng()) : alphabet[rng() % sizeof alphabet];
  return s;
}

TEST(TStringsFuzz, ArbitraryTextNeverFaultsAndReparsesToTheSameList) {
  std::mt19937 rng(1234);
  for (int round = 0; round < 3000; ++round) {
    const String input = RandomBytes(rng, 40);
    TStringList l, again;

    l.SetText(input);
    again.SetText(l.Text());
    ASSERT_EQ(LinesOf(again), LinesOf(l));

    l.SetCommaText(input);
    again.SetCommaText(l.CommaText());
    ASSERT_EQ(LinesOf(again), LinesOf(l));

    for (TStringList* x : {&l, &again}) {
      x->SetDelimiter(input.empty() ? ';' : input[0]);
      x->SetQuoteChar(input.size() < 2 ? '"' : input[1]);
      x->SetStrictDelimiter(round % 2 == 0);
    }
    l.SetDelimitedText(input);
    // Blank delimiters or quotes merge with the blanks that the non-strict form skips.
    const bool blankSetting = static_cast<unsigned char>(l.Delimiter()) <= ' ' ||
                              static_cast<unsigned char>(l.QuoteChar()) <= ' ';
    if (l.Delimiter() != l.QuoteChar() && (l.StrictDelimiter() || !blankSetting)) {
      again.SetDelimitedText(l.DelimitedText());
      ASSERT_EQ(LinesOf(again), LinesOf(l));
    }

    // Sorted, case-insensitive lists of random lines stay ordered.
    TStringList sorted;
    sorted.SetDuplicates(round % 3 == 0 ? dupIgnore : dupAccept);
    sorted.SetSorted(true);
    sorted.SetText(input + "\n" + RandomBytes(rng, 20));
    for (Integer i = 1; i < sorted.Count(); ++i) ASSERT_LE(AnsiCompareText(sorted[i - 1], sorted[i]), 0);

    // Any comparison is safe in CustomSort.
    l.CustomSort([&rng](TStringList*, Integer, Integer) { return static_cast<Integer>(rng() % 3) - 1; });
  }
}

}  // namespace
