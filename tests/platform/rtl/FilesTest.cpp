#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cmath>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <fstream>

#include "RtlTestTools.h"
#include "platform/rtl/Exceptions.h"
#include "platform/rtl/Files.h"

namespace {

struct PathCase {
  const char* name;
  const char* path;
  const char* dir;
  const char* file;
  const char* ext;
};

TEST(Files, PathExtraction) {
  const PathCase cases[] = {
      {"/a/b/c.txt", "/a/b/", "/a/b", "c.txt", ".txt"},
      {"c.txt", "", "", "c.txt", ".txt"},
      {"/c", "/", "/", "c", ""},
      {"/a/b/", "/a/b/", "/a/b", "", ""},
      {"rel/dir.d/name", "rel/dir.d/", "rel/dir.d", "name", ""},
      {"a.tar.gz", "", "", "a.tar.gz", ".gz"},
      {"/x/.profile", "/x/", "/x", ".profile", ".profile"},
      {"Brelvox.INI", "", "", "Brelvox.INI", ".INI"},
      {"", "", "", "", ""},
      {"/", "/", "/", "", ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(ExtractFilePath(c.name), c.path);
    EXPECT_EQ(ExtractFileDir(c.name), c.dir);
    EXPECT_EQ(ExtractFileName(c.name), c.file);
    EXPECT_EQ(ExtractFileExt(c.name), c.ext);
  }
}

TEST(Files, ChangeExtAndDelimiters) {
  EXPECT_EQ(ChangeFileExt("/a/b.kml", ".xml"), "/a/b.xml");
  EXPECT_EQ(ChangeFileExt("/a.d/b", ".INI"), "/a.d/b.INI");   // a dot in the folder is no extension
  EXPECT_EQ(ChangeFileExt("x.tar.gz", ""), "x.tar");
  EXPECT_EQ(ExtractFileNameWithoutExt("/p/MY.AREA.kml"), "MY.AREA");
  EXPECT_EQ(IncludeTrailingPathDelimiter("/a"), "/a/");
  EXPECT_EQ(IncludeTrailingPathDelimiter("/a/"), "/a/");
  EXPECT_EQ(IncludeTrailingPathDelimiter(""), "/");
  EXPECT_EQ(ExcludeTrailingPathDelimiter("/a/"), "/a");
  EXPECT_EQ(ExcludeTrailingPathDelimiter("/a"), "/a");
  EXPECT_EQ(ExcludeTrailingPathDelimiter("/"), "/");
  EXPECT_EQ(CombinePath("/a/", "b"), "/a/b");
  EXPECT_EQ(CombinePath("/a", "/abs"), "/abs");
  EXPECT_TRUE(IsBareFileName("Brelvox.INI"));
  EXPECT_FALSE(IsBareFileName("./Brelvox.INI"));
  EXPECT_FALSE(IsBareFileName(""));
}

TEST(Files, ExpandFileName) {
  const std::string cwd = GetCurrentDir();
  EXPECT_EQ(ExpandFileName("/a/./b/../c//d"), "/a/c/d");
  EXPECT_EQ(ExpandFileName("/../x"), "/x");
  EXPECT_EQ(ExpandFileName("/a/b/"), "/a/b/");
  EXPECT_EQ(ExpandFileName("name.txt"), cwd + "/name.txt");
  EXPECT_EQ(ExpandFileName("."), cwd);
}

TEST(Files, FolderOperations) {
  const std::string dir = SysTestDir();
  const std::string deep = dir + "/one/two/three";
  EXPECT_FALSE(DirectoryExists(deep));
  EXPECT_FALSE(CreateDir(deep));   // one level only: the parent is missing
  EXPECT_TRUE(ForceDirectories(deep + "/"));
  EXPECT_TRUE(DirectoryExists(deep));
  EXPECT_FALSE(FileExists(deep));
  EXPECT_TRUE(FileOrDirectoryExists(deep));
  EXPECT_TRUE(ForceDirectories(deep));   // already there
  EXPECT_FALSE(CreateDir(deep));         // exists
  EXPECT_TRUE(CreateDir(deep + "/four"));
  EXPECT_FALSE(DeleteFile(deep + "/four"));   // a folder is no file
  EXPECT_TRUE(RemoveDir(deep + "/four"));
  EXPECT_FALSE(RemoveDir(dir + "/one"));      // not empty

  WriteFileText(dir + "/f.txt", "x");
  EXPECT_FALSE(ForceDirectories(dir + "/f.txt/sub"));   // a file is in the way
}

TEST(Files, FileOperations) {
  const std::string dir = SysTestDir();
  const std::string a = dir + "/a.txt", b = dir + "/b.txt", c = dir + "/c.txt";
  EXPECT_FALSE(FileExists(a));
  EXPECT_EQ(FileSize(a), -1);
  WriteFileText(a, "alpha");
  ::chmod(a.c_str(), 0640);
  EXPECT_TRUE(FileExists(a));
  EXPECT_FALSE(DirectoryExists(a));
  EXPECT_EQ(FileSize(a), 5);

  EXPECT_TRUE(CopyFile(a, b));
  EXPECT_EQ(ReadFileText(b), "alpha");
  struct stat st{};
  ASSERT_EQ(::stat(b.c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0640u);   // permission bits travel with the copy

  WriteFileText(a, "beta");
  EXPECT_FALSE(CopyFile(a, b, true));    // FailIfExists: the old copy stays
  EXPECT_EQ(ReadFileText(b), "alpha");
  EXPECT_TRUE(CopyFile(a, b, false));    // overwrite
  EXPECT_EQ(ReadFileText(b), "beta");
  EXPECT_FALSE(CopyFile(dir + "/missing", c));
  EXPECT_FALSE(CopyFile(dir, c));        // a folder cannot be copied as a file
  EXPECT_FALSE(FileExists(c));

  EXPECT_TRUE(RenameFile(b, c));
  EXPECT_FALSE(FileExists(b));
  EXPECT_EQ(ReadFileText(c), "beta");
  EXPECT_FALSE(RenameFile(b, c));        // source gone

  EXPECT_TRUE(DeleteFile(c));
  EXPECT_FALSE(DeleteFile(c));
  EXPECT_FALSE(FileExists(c));
  EXPECT_FALSE(FileExists(""));
  EXPECT_FALSE(DirectoryExists(""));
}

TEST(Files, CurrentFolder) {
  const std::string dir = SysTestDir();
  const std::string before = GetCurrentDir();
  ASSERT_TRUE(SetCurrentDir(dir));
  EXPECT_EQ(std::filesystem::canonical(GetCurrentDir()), std::filesystem::canonical(dir));
  WriteFileText("here.txt", "1");
  EXPECT_TRUE(FileExists(dir + "/here.txt"));
  EXPECT_FALSE(SetCurrentDir(dir + "/nowhere"));
  try {
    ChDir(dir + "/nowhere");
    ADD_FAILURE() << "ChDir of a missing folder must raise";
  } catch (const EInOutError& e) {
    EXPECT_NE(e.Message().find(dir + "/nowhere"), std::string::npos) << e.Message();
    EXPECT_NE(e.Message().find("No such file or directory"), std::string::npos) << e.Message();
  }
  ChDir(before);
  EXPECT_EQ(GetCurrentDir(), before);
}

TEST(Files, WholeFilesAreByteExact) {
  const std::string dir = SysTestDir();
  std::vector<Byte> all;
  for (int round = 0; round < 3; ++round)
    for (int i = 0; i < 256; ++i) all.push_back(static_cast<Byte>(i));
  WriteFileBytes(dir + "/bytes.bin", all);
  EXPECT_EQ(ReadFileBytes(dir + "/bytes.bin"), all);

  const std::string text = std::string("line1\r\nline2\n\0zero\r", 20) + "\xC3\xA9";
  WriteFileText(dir + "/text.txt", text);
  EXPECT_EQ(ReadFileText(dir + "/text.txt"), text);

  WriteFileText(dir + "/empty.txt", "");
  EXPECT_TRUE(FileExists(dir + "/empty.txt"));
  EXPECT_EQ(ReadFileText(dir + "/empty.txt"), "");

  // A large file goes through more than one read.
  std::string big(300000, 'x');
  big[123456] = 'y';
  WriteFileText(dir + "/big.txt", big);
  EXPECT_EQ(ReadFileText(dir + "/big.txt"), big);
}

TEST(Files, WholeFileErrorsNameThePathAndReason) {
  const std::string dir = SysTestDir();
  try {
    ReadFileText(dir + "/missing.txt");
    ADD_FAILURE();
  } catch (const EFOpenError& e) {
    EXPECT_NE(e.Message().find(dir + "/missing.txt"), std::string::npos) << e.Message();
    EXPECT_NE(e.Message().find("No such file or directory"), std::string::npos) << e.Message();
  }
  EXPECT_THROW(ReadFileBytes(dir), EFOpenError);   // a folder
  try {
    WriteFileText(dir + "/no/such/folder/f.txt", "x");
    ADD_FAILURE();
  } catch (const EFCreateError& e) {
    EXPECT_NE(e.Message().find(dir + "/no/such/folder/f.txt"), std::string::npos) << e.Message();
    EXPECT_NE(e.Message().find("No such file or directory"), std::string::npos) << e.Message();
  }
  EXPECT_THROW(WriteFileText(dir, "x"), EFCreateError);   // a folder is in the way
  EXPECT_TRUE(DirectoryExists(dir));
}

TEST(Files, WriteReplacesThroughTemporaryFile) {
  const std::string dir = SysTestDir();
  const std::string f = dir + "/settings.txt";
  WriteFileText(f, "old content");
  ::chmod(f.c_str(), 0600);
  struct stat before{};
  ASSERT_EQ(::stat(f.c_str(), &before), 0);
  // A reader that opened the old file keeps reading the old, complete content: the new file
  // was renamed into place, not written over the old one.
  std::ifstream reader(f, std::ios::binary);
  WriteFileText(f, "new");
  std::string seen((std::istreambuf_iterator<char>(reader)), std::istreambuf_iterator<char>());
  EXPECT_EQ(seen, "old content");
  EXPECT_EQ(ReadFileText(f), "new");
  struct stat after{};
  ASSERT_EQ(::stat(f.c_str(), &after), 0);
  EXPECT_NE(before.st_ino, after.st_ino);
  EXPECT_EQ(after.st_mode & 0777, 0600u);   // permissions kept
  // Nothing is left behind but the file itself.
  int entries = 0;
  for (const auto& e : std::filesystem::directory_iterator(dir)) {
    ++entries;
    EXPECT_EQ(e.path().filename(), "settings.txt");
  }
  EXPECT_EQ(entries, 1);

  // A symbolic link stays a link; its target gets the new content.
  const std::string real = dir + "/real.txt", link = dir + "/link.txt";
  WriteFileText(real, "one");
  ASSERT_EQ(::symlink(real.c_str(), link.c_str()), 0);
  WriteFileText(link, "two");
  EXPECT_TRUE(std::filesystem::is_symlink(link));
  EXPECT_EQ(ReadFileText(real), "two");
  // So does a relative link through another link, and a link whose file does not exist yet.
  const std::string chain = dir + "/chain.txt", dangling = dir + "/dangling.txt";
  ASSERT_EQ(::symlink("link.txt", chain.c_str()), 0);
  WriteFileText(chain, "three");
  EXPECT_TRUE(std::filesystem::is_symlink(chain));
  EXPECT_TRUE(std::filesystem::is_symlink(link));
  EXPECT_EQ(ReadFileText(real), "three");
  ASSERT_EQ(::symlink("later.txt", dangling.c_str()), 0);
  WriteFileText(dangling, "four");
  EXPECT_TRUE(std::filesystem::is_symlink(dangling));
  EXPECT_EQ(ReadFileText(dir + "/later.txt"), "four");
}

// What writes cut off by a kill left beside a file: exactly the temporary names of the writes
// (the link-followed target's name), regular files only, are removed; a long name is matched in
// the shortened form the writes give it.
TEST(Files, StaleTemporaryFilesOfAFileAreRemoved) {
  const std::string dir = SysTestDir();
  const std::string f = dir + "/roads.kml";
  WriteFileText(f, "<kml/>");
  for (const char* name : {".roads.kml.0badf00d", ".roads.kml.12345678"}) WriteFileText(dir + "/" + name, "half");
  const char* kept[] = {".roads.kml.0BADF00D", ".roads.kml.1234567", ".roads.kml.123456789", "roads.kml.12345678",
                        ".roads.kmx.12345678", ".roads.kml.1234567g", ".other.kml.12345678"};
  for (const char* name : kept) WriteFileText(dir + "/" + name, "mine");
  ASSERT_EQ(::symlink("roads.kml", (dir + "/.roads.kml.aaaaaaaa").c_str()), 0);
  std::filesystem::create_directory(dir + "/.roads.kml.bbbbbbbb");
  EXPECT_EQ(RemoveStaleTempFiles(f), 2);
  EXPECT_FALSE(std::filesystem::exists(dir + "/.roads.kml.0badf00d"));
  EXPECT_FALSE(std::filesystem::exists(dir + "/.roads.kml.12345678"));
  for (const char* name : kept) EXPECT_TRUE(std::filesystem::exists(dir + "/" + name)) << name;
  EXPECT_TRUE(std::filesystem::is_symlink(dir + "/.roads.kml.aaaaaaaa"));
  EXPECT_TRUE(std::filesystem::is_directory(dir + "/.roads.kml.bbbbbbbb"));
  EXPECT_EQ(ReadFileText(f), "<kml/>");
  // Through a link to the file: the temporaries beside the file it names.
  const std::string sub = dir + "/sub";
  std::filesystem::create_directory(sub);
  ASSERT_EQ(::symlink(f.c_str(), (sub + "/roads.kml").c_str()), 0);
  WriteFileText(dir + "/.roads.kml.cafebabe", "half");
  EXPECT_EQ(RemoveStaleTempFiles(sub + "/roads.kml"), 1);
  // A name that nearly fills a folder entry: its temporaries carry the shortened name.
  const std::string longName(250, 'n');
  WriteFileText(dir + "/" + longName, "x");
  WriteFileText(dir + "/." + longName.substr(0, 245) + ".00000000", "half");
  EXPECT_EQ(RemoveStaleTempFiles(dir + "/" + longName), 1);
  EXPECT_EQ(RemoveStaleTempFiles(""), 0);
  EXPECT_EQ(RemoveStaleTempFiles(dir + "/no/such/folder/file.kml"), 0);
}

TEST(Files, FailedWriteLeavesTargetAlone) {
  const std::string dir = SysTestDir();
  // The target is a folder holding a file: rename cannot replace it and nothing changes.
  ForceDirectories(dir + "/target/inner");
  EXPECT_THROW(WriteFileText(dir + "/target", "x"), EFCreateError);
  EXPECT_TRUE(DirectoryExists(dir + "/target/inner"));
  int entries = 0;
  for (const auto& e : std::filesystem::directory_iterator(dir)) {
    (void)e;
    ++entries;
  }
  EXPECT_EQ(entries, 1);   // no temporary file left
}

TEST(Files, ReadOnlyTargetIsNotReplaced) {
  const std::string dir = SysTestDir();
  const std::string f = dir + "/locked.txt", link = dir + "/locked-link.txt";
  WriteFileText(f, "kept");
  ASSERT_EQ(::chmod(f.c_str(), 0444), 0);
  ASSERT_EQ(::symlink(f.c_str(), link.c_str()), 0);
  // Refused although the folder is writable, directly, through a link and for every writer.
  EXPECT_THROW(WriteFileText(f, "lost"), EFCreateError);
  EXPECT_THROW(WriteFileText(link, "lost"), EFCreateError);
  EXPECT_THROW(WriteFileWith(f, [](const TFileSink& sink) { sink("lost", 4); }), EFCreateError);
  EXPECT_EQ(ReadFileText(f), "kept");
  EXPECT_TRUE(std::filesystem::is_symlink(link));
  struct stat st{};
  ASSERT_EQ(::stat(f.c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0444u);
  // Once writable again it is replaced as usual.
  ASSERT_EQ(::chmod(f.c_str(), 0644), 0);
  WriteFileText(link, "new");
  EXPECT_EQ(ReadFileText(f), "new");
  int entries = 0;
  for (const auto& e : std::filesystem::directory_iterator(dir)) {
    (void)e;
    ++entries;
  }
  EXPECT_EQ(entries, 2);   // the file and the link, no temporary file
}

TEST(Files, WriterThatRaisesLeavesTargetAlone) {
  const std::string dir = SysTestDir();
  const std::string f = dir + "/doc.txt";
  WriteFileText(f, "old");
  EXPECT_THROW(WriteFileWith(f,
                             [](const TFileSink& sink) {
                               sink("half", 4);
                               throw EConvertError("cannot produce the rest");
                             }),
               EConvertError);
  EXPECT_EQ(ReadFileText(f), "old");
  WriteFileWith(f, [](const TFileSink& sink) {
    sink("a", 1);
    sink("", 0);
    sink("bc", 2);
  });
  EXPECT_EQ(ReadFileText(f), "abc");
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir), std::filesystem::directory_iterator()), 1);

  // A name that nearly fills a folder entry still leaves room for the temporary file.
  const std::string longName = dir + "/" + std::string(250, 'n') + ".txt";
  WriteFileText(longName, "1");
  WriteFileText(longName, "2");
  EXPECT_EQ(ReadFileText(longName), "2");
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir), std::filesystem::directory_iterator()), 2);
}

// A pending file is written under its temporary name (also by a writer that opens that name
// itself) and replaces the target only on Commit; dropped, it leaves nothing behind.
TEST(Files, PendingFileReplacesTheTargetOnlyOnCommit) {
  const std::string dir = SysTestDir();
  const std::string f = dir + "/roads.shp";
  WriteFileText(f, "old");
  auto Entries = [&] {
    return std::distance(std::filesystem::directory_iterator(dir), std::filesystem::directory_iterator());
  };
  {
    TPendingFile p(f);
    EXPECT_EQ(ExtractFilePath(p.TempName()), dir + "/");
    p.Write("ne", 2);
    FILE* library = std::fopen(p.TempName().c_str(), "ab");
    ASSERT_NE(library, nullptr);
    std::fputs("w", library);
    std::fclose(library);
    EXPECT_EQ(ReadFileText(f), "old");
    EXPECT_EQ(Entries(), 2);
    TDeferredSync sync;
    p.Commit(&sync);
    EXPECT_TRUE(p.Committed());
    EXPECT_EQ(sync.Count(), 1u);
  }
  EXPECT_EQ(ReadFileText(f), "new");
  EXPECT_EQ(Entries(), 1);
  {
    TPendingFile dropped(f);
    dropped.Write("lost", 4);
  }
  EXPECT_EQ(ReadFileText(f), "new");
  EXPECT_EQ(Entries(), 1);
  ASSERT_EQ(::chmod(f.c_str(), 0444), 0);
  EXPECT_THROW(TPendingFile locked(f), EFCreateError);
  EXPECT_THROW(TPendingFile missing(dir + "/no/such/folder/x.shp"), EFCreateError);
  EXPECT_EQ(Entries(), 1);
}

// Every write flushes its file before it gives it its name; writes handed a TDeferredSync leave
// the folder to its Sync, which flushes each folder once however many files went into it.
// Without one, each write flushes its folder too.
TEST(Files, DeferredWritesFlushEachFolderOnce) {
  const std::string dir = SysTestDir();
  ForceDirectories(dir + "/a");
  ForceDirectories(dir + "/b");
  const Int64 before = FileSyncCount();
  TDeferredSync sync;
  sync.AddFolder(dir + "/a");
  for (int i = 0; i < 20; ++i) {
    WriteFileText(dir + "/a/" + std::to_string(i) + ".txt", "x", &sync);
    WriteFileWith(dir + "/b/" + std::to_string(i) + ".txt", [](const TFileSink& sink) { sink("y", 1); }, &sync);
  }
  EXPECT_EQ(FileSyncCount(), before + 40);
  EXPECT_EQ(sync.Count(), 2u);
  sync.AddFolder(dir + "/b/../a");  // the same folder by another name
  EXPECT_EQ(sync.Count(), 2u);
  sync.Sync();
  EXPECT_EQ(FileSyncCount(), before + 42);
  EXPECT_EQ(sync.Count(), 0u);
  EXPECT_EQ(ReadFileText(dir + "/b/19.txt"), "y");
  WriteFileText(dir + "/a/flushed.txt", "z");
  EXPECT_EQ(FileSyncCount(), before + 44);  // the file and its folder

  // A folder not there is passed over; one that cannot be reached fails the Sync, naming it.
  sync.AddFolder(dir + "/missing");
  EXPECT_EQ(sync.Count(), 0u);
  sync.AddFolder(dir + "/a/flushed.txt");
  sync.AddFolder(dir + "/b");
  try {
    sync.Sync();
    ADD_FAILURE() << "no error";
  } catch (const EInOutError& e) {
    EXPECT_NE(e.Message().find("\"" + dir + "/a/flushed.txt\": Not a directory"), std::string::npos) << e.Message();
  }
  EXPECT_EQ(sync.Count(), 0u);
  EXPECT_EQ(FileSyncCount(), before + 45);  // the reachable one was flushed still
}

TEST(Files, FileAgeAndDate) {
  const std::string dir = SysTestDir();
  const std::string f = dir + "/aged.txt";
  double dt = 0;
  EXPECT_FALSE(FileAge(f, dt));
  WriteFileText(f, "x");
  ASSERT_TRUE(FileAge(f, dt));
  // Today's date number, from the C library's local time.
  std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  const double secsToday = local.tm_hour * 3600.0 + local.tm_min * 60 + local.tm_sec;
  double unixNow = 0;
  ASSERT_TRUE(FileAgeUnix(f, unixNow));
  EXPECT_NEAR(unixNow, static_cast<double>(now), 5.0);
  EXPECT_NEAR((dt - std::floor(dt)) * 86400.0, secsToday, 5.0);

  // 5 March 2008 14:07:09 local = 39512 + time fraction.
  const double stamp = 39512.0 + (14 * 3600 + 7 * 60 + 9) / 86400.0;
  ASSERT_TRUE(FileSetDate(f, stamp));
  ASSERT_TRUE(FileAge(f, dt));
  EXPECT_NEAR(dt, stamp, 1e-6);
}

TEST(Files, MasksAndListing) {
  struct Case {
    const char* name;
    const char* mask;
    bool match;
  } cases[] = {
      {"area.kml", "*.kml", true},    {"AREA.KML", "*.kml", true},   {"area.kml.bak", "*.kml", false},
      {"README", "*.*", true},        {"README", "*", true},         {"a.b", "?.?", true},
      {"ab.b", "?.?", false},         {"\xC3\xA9.x", "?.x", true},   {"abcabd", "*ab?", true},
      {"abc", "a*c*", true},          {"abc", "*d", false},          {"", "*", true},
  };
  for (const auto& c : cases) EXPECT_EQ(MatchesMask(c.name, c.mask), c.match) << c.name << " / " << c.mask;

  const std::string dir = SysTestDir();
  WriteFileText(dir + "/b.kml", "12");
  WriteFileText(dir + "/a.KML", "1");
  WriteFileText(dir + "/c.txt", "");
  ForceDirectories(dir + "/sub.kml");
  auto all = FindFiles(dir);
  ASSERT_EQ(all.size(), 4u);
  EXPECT_EQ(all[0].Name, "a.KML");
  EXPECT_EQ(all[3].Name, "sub.kml");
  EXPECT_EQ(all[3].Kind, fkDirectory);
  auto kml = FindFiles(dir, "*.kml", false);
  ASSERT_EQ(kml.size(), 2u);
  EXPECT_EQ(kml[0].Name, "a.KML");
  EXPECT_EQ(kml[1].Name, "b.kml");
  EXPECT_EQ(kml[1].Size, 2);
  EXPECT_EQ(kml[1].Kind, fkFile);
  EXPECT_TRUE(FindFiles(dir + "/missing").empty());
}

TEST(Files, ExeFileName) {
  const std::string exe = GetExeFileName();
  EXPECT_TRUE(FileExists(exe)) << exe;
  ASSERT_FALSE(exe.empty());
  EXPECT_EQ(exe[0], '/');
}

TEST(Files, UserConfigFolder) {
  const char* oldXdg = std::getenv("XDG_CONFIG_HOME");
  const std::string saved = oldXdg ? oldXdg : "";
  ::setenv("XDG_CONFIG_HOME", "/tmp/xdg-test", 1);
  EXPECT_EQ(GetUserConfigDir(), "/tmp/xdg-test/brelvox");
  EXPECT_EQ(ResolveConfigFileName("Brelvox.INI"), "/tmp/xdg-test/brelvox/Brelvox.INI");
  EXPECT_EQ(ResolveConfigFileName("/etc/x.ini"), "/etc/x.ini");
  EXPECT_EQ(ResolveConfigFileName("./x.ini"), "./x.ini");
  ::setenv("XDG_CONFIG_HOME", "relative/ignored", 1);
  EXPECT_EQ(GetUserConfigDir(), GetHomeDir() + "/.config/brelvox");
  ::unsetenv("XDG_CONFIG_HOME");
  EXPECT_EQ(GetUserConfigDir(), GetHomeDir() + "/.config/brelvox");
  {
    TUserConfigDirScope scope("/tmp/override/");
    EXPECT_EQ(GetUserConfigDir(), "/tmp/override");
    EXPECT_EQ(ResolveConfigFileName("a.ini"), "/tmp/override/a.ini");
  }
  EXPECT_EQ(GetUserConfigDir(), GetHomeDir() + "/.config/brelvox");
  if (oldXdg) ::setenv("XDG_CONFIG_HOME", saved.c_str(), 1);
}

}  // namespace
