// Finding files and file times over a temporary folder.

#include <gtest/gtest.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "platform/win/FileApi.h"

namespace {

class FileApiTest : public ::testing::Test {
protected:
  void SetUp() override {
    const auto* Info = ::testing::UnitTest::GetInstance()->current_test_info();
    FDir = std::string(BX_TEST_OUTPUT_DIR) + "/win/" + Info->name();
    std::filesystem::remove_all(FDir);
    std::filesystem::create_directories(FDir);
  }
  void TearDown() override {
    std::error_code Ec;
    std::filesystem::remove_all(FDir, Ec);
    EXPECT_EQ(FindSearchesOpen(), 0);
  }
  std::string Path(const std::string& Rel) const { return FDir + "/" + Rel; }
  void MakeFile(const std::string& Rel, size_t Bytes) const { std::ofstream(Path(Rel)) << std::string(Bytes, 'x'); }
  static uint64_t SizeOf(const WIN32_FIND_DATAA& D) { return uint64_t(D.nFileSizeHigh) << 32 | D.nFileSizeLow; }
  std::string FDir;
};

TEST_F(FileApiTest, OneEntryWithItsSizeAttributesAndTime) {
  MakeFile("empty.txt", 0);
  MakeFile("one.txt", 1);
  MakeFile("kilo.kml", 1025);
  MakeFile(".hidden", 3);
  std::filesystem::create_directories(Path("folder/inner"));
  std::filesystem::create_symlink(Path("kilo.kml"), Path("link.kml"));
  std::filesystem::create_symlink(Path("folder"), Path("folderlink"));
  // A sparse terabyte: a hole, then one byte at its end.
  {
    const int Fd = ::open(Path("sparse.bin").c_str(), O_WRONLY | O_CREAT, 0644);
    ASSERT_GE(Fd, 0);
    ASSERT_EQ(::ftruncate(Fd, (1LL << 40) - 1), 0);
    ASSERT_EQ(::pwrite(Fd, "x", 1, (1LL << 40) - 1), 1);
    ::close(Fd);
  }
  struct TCase {
    const char* Name;
    uint64_t Size;
    DWORD Attributes;  // the bits checked
    DWORD Absent;
  } Cases[] = {
      {"empty.txt", 0, 0, FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_HIDDEN},
      {"one.txt", 1, 0, FILE_ATTRIBUTE_DIRECTORY},
      {"kilo.kml", 1025, 0, FILE_ATTRIBUTE_DIRECTORY},
      {".hidden", 3, FILE_ATTRIBUTE_HIDDEN, FILE_ATTRIBUTE_DIRECTORY},
      {"folder", 0, FILE_ATTRIBUTE_DIRECTORY, FILE_ATTRIBUTE_HIDDEN},
      {"link.kml", 1025, 0, FILE_ATTRIBUTE_DIRECTORY},        // followed
      {"folderlink", 0, FILE_ATTRIBUTE_DIRECTORY, 0},          // followed: a folder, size 0
      {"sparse.bin", 1ULL << 40, FILE_ATTRIBUTE_SPARSE_FILE, FILE_ATTRIBUTE_DIRECTORY},
  };
  for (const TCase& C : Cases) {
    WIN32_FIND_DATAA D;
    HANDLE H = FindFirstFileA(Path(C.Name).c_str(), &D);
    ASSERT_NE(H, INVALID_HANDLE_VALUE) << C.Name;
    EXPECT_STREQ(D.cFileName, C.Name);
    EXPECT_EQ(SizeOf(D), C.Size) << C.Name;
    EXPECT_EQ(D.dwFileAttributes & C.Attributes, C.Attributes) << C.Name;
    EXPECT_EQ(D.dwFileAttributes & C.Absent, 0u) << C.Name;
    EXPECT_FALSE(FindNextFileA(H, &D));  // one entry
    EXPECT_TRUE(FindClose(H));
  }
  // The write time is the file's own.
  struct stat St;
  ASSERT_EQ(::stat(Path("kilo.kml").c_str(), &St), 0);
  WIN32_FIND_DATAA D;
  HANDLE H = FindFirstFileA(Path("kilo.kml").c_str(), &D);
  ASSERT_NE(H, INVALID_HANDLE_VALUE);
  FindClose(H);
  const FILETIME Want = UnixTimeToFileTime(St.st_mtim.tv_sec, St.st_mtim.tv_nsec);
  EXPECT_EQ(D.ftLastWriteTime.dwLowDateTime, Want.dwLowDateTime);
  EXPECT_EQ(D.ftLastWriteTime.dwHighDateTime, Want.dwHighDateTime);
  // Nothing there, or nothing asked.
  for (const std::string& Missing : {Path("missing"), Path("folder/"), std::string()})
    EXPECT_EQ(FindFirstFileA(Missing.c_str(), &D), INVALID_HANDLE_VALUE) << Missing;
  EXPECT_EQ(FindFirstFileA(nullptr, &D), INVALID_HANDLE_VALUE);
  EXPECT_FALSE(FindClose(INVALID_HANDLE_VALUE));
}

TEST_F(FileApiTest, WildcardsListAFoldersEntries) {
  MakeFile("a.kml", 1);
  MakeFile("b.KML", 1);
  MakeFile("c.txt", 1);
  MakeFile("noext", 1);
  std::filesystem::create_directories(Path("sub"));
  auto Find = [&](const std::string& APattern) {
    std::vector<std::string> Names;
    WIN32_FIND_DATAA D;
    HANDLE H = FindFirstFileA(Path(APattern).c_str(), &D);
    if (H == INVALID_HANDLE_VALUE) return Names;
    do Names.push_back(D.cFileName);
    while (FindNextFileA(H, &D));
    FindClose(H);
    std::sort(Names.begin(), Names.end());
    return Names;
  };
  using V = std::vector<std::string>;
  EXPECT_EQ(Find("*.*"), (V{".", "..", "a.kml", "b.KML", "c.txt", "noext", "sub"}));
  EXPECT_EQ(Find("*.kml"), (V{"a.kml"}));
  EXPECT_EQ(Find("?.txt"), (V{"c.txt"}));
  EXPECT_EQ(Find("*.none"), V{});
  EXPECT_EQ(Find("missing/*.*"), V{});
}

TEST_F(FileApiTest, FileTimesToLocalTimeAndParts) {
  struct TCase {
    int64_t Unix;
    uint16_t Year, Month, Day, DayOfWeek, Hour, Minute, Second;
  } Cases[] = {
      {0, 1970, 1, 1, 4, 0, 0, 0},
      {951782400, 2000, 2, 29, 2, 0, 0, 0},           // a leap day
      {1735689599, 2024, 12, 31, 2, 23, 59, 59},
      {-11644473600LL, 1601, 1, 1, 1, 0, 0, 0},       // the first FILETIME
      {4102444800LL, 2100, 1, 1, 5, 0, 0, 0},
  };
  for (const TCase& C : Cases) {
    const FILETIME F = UnixTimeToFileTime(C.Unix, 123000000);
    SYSTEMTIME S;
    ASSERT_TRUE(FileTimeToSystemTime(&F, &S)) << C.Unix;
    EXPECT_EQ(S.wYear, C.Year) << C.Unix;
    EXPECT_EQ(S.wMonth, C.Month) << C.Unix;
    EXPECT_EQ(S.wDay, C.Day) << C.Unix;
    EXPECT_EQ(S.wDayOfWeek, C.DayOfWeek) << C.Unix;
    EXPECT_EQ(S.wHour, C.Hour) << C.Unix;
    EXPECT_EQ(S.wMinute, C.Minute) << C.Unix;
    EXPECT_EQ(S.wSecond, C.Second) << C.Unix;
    EXPECT_EQ(S.wMilliseconds, 123) << C.Unix;
  }
  FILETIME Past;
  Past.dwHighDateTime = 0x80000000u;
  SYSTEMTIME S;
  EXPECT_FALSE(FileTimeToSystemTime(&Past, &S));
  // Local time follows the zone, summer time included.
  const char* Old = std::getenv("TZ");
  const std::string Saved = Old ? Old : "";
  ::setenv("TZ", "Europe/Berlin", 1);
  ::tzset();
  FILETIME Winter = UnixTimeToFileTime(1704067200), Summer = UnixTimeToFileTime(1719792000), Local;
  ASSERT_TRUE(FileTimeToLocalFileTime(&Winter, &Local));
  ASSERT_TRUE(FileTimeToSystemTime(&Local, &S));
  const bool HasZone = S.wHour != 0;  // a machine without zone data stays at UTC
  if (HasZone) {
    EXPECT_EQ(S.wHour, 1);
    ASSERT_TRUE(FileTimeToLocalFileTime(&Summer, &Local));
    ASSERT_TRUE(FileTimeToSystemTime(&Local, &S));
    EXPECT_EQ(S.wHour, 2);
  }
  if (Old) ::setenv("TZ", Saved.c_str(), 1);
  else ::unsetenv("TZ");
  ::tzset();
}

}  // namespace
