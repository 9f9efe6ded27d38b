// Finding files and converting file times.

#include "platform/win/FileApi.h"

#include <dirent.h>
#include <fnmatch.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cstring>
#include <memory>
#include <ctime>
#include <string>
#include <vector>

// One search: the folder, the pattern of names, the names left to answer.
struct TFindSearch {
  std::string Folder;
  std::vector<std::string> Names;
  size_t Next = 0;
};

namespace {

std::atomic<int> FindSearches{0};

// 100-nanosecond intervals from 1601 to 1970.
constexpr int64_t kFileTimeUnixOffset = 116444736000000000LL;
// The last instant SYSTEMTIME holds: the end of the year 30827.
constexpr uint64_t kFileTimeLast = 0x7FFF35F4F06C7FFFULL;

uint64_t FileTimeValue(const FILETIME& T) { return uint64_t(T.dwHighDateTime) << 32 | T.dwLowDateTime; }

FILETIME MakeFileTime(uint64_t V) {
  FILETIME T;
  T.dwLowDateTime = DWORD(V & 0xFFFFFFFFu);
  T.dwHighDateTime = DWORD(V >> 32);
  return T;
}

bool HasWildcards(const std::string& S) { return S.find_first_of("*?") != std::string::npos; }

// Whether Name matches the pattern: "*" any run, "?" one byte; "*.*" also takes names without a
// dot, as on the original.
bool NameMatches(const std::string& Pattern, const std::string& Name) {
  if (Pattern == "*" || Pattern == "*.*") return true;
  return ::fnmatch(Pattern.c_str(), Name.c_str(), FNM_NOESCAPE) == 0;
}

// Fills the record of one entry; false when it cannot be described (gone, or its name too long).
bool Describe(const std::string& Folder, const std::string& Name, WIN32_FIND_DATAA* Data) {
  if (Name.size() >= sizeof Data->cFileName) return false;
  const std::string Path = Folder.empty() ? Name : (Folder == "/" ? "/" + Name : Folder + "/" + Name);
  struct stat St;
  // Links are followed; a dangling link is described as itself.
  if (::stat(Path.c_str(), &St) != 0 && ::lstat(Path.c_str(), &St) != 0) return false;
  *Data = WIN32_FIND_DATAA();
  const bool IsFolder = S_ISDIR(St.st_mode);
  DWORD A = 0;
  if (IsFolder) A |= FILE_ATTRIBUTE_DIRECTORY;
  if (!Name.empty() && Name[0] == '.' && Name != "." && Name != "..") A |= FILE_ATTRIBUTE_HIDDEN;
  if (::access(Path.c_str(), W_OK) != 0 && ::geteuid() != 0) A |= FILE_ATTRIBUTE_READONLY;
  if (!(St.st_mode & (S_IWUSR | S_IWGRP | S_IWOTH))) A |= FILE_ATTRIBUTE_READONLY;
  if (!IsFolder && S_ISREG(St.st_mode) && int64_t(St.st_blocks) * 512 < int64_t(St.st_size))
    A |= FILE_ATTRIBUTE_SPARSE_FILE;
  Data->dwFileAttributes = A ? A : FILE_ATTRIBUTE_NORMAL;
  const uint64_t Size = IsFolder ? 0 : uint64_t(St.st_size);
  Data->nFileSizeHigh = DWORD(Size >> 32);
  Data->nFileSizeLow = DWORD(Size & 0xFFFFFFFFu);
  Data->ftLastWriteTime = UnixTimeToFileTime(St.st_mtim.tv_sec, St.st_mtim.tv_nsec);
  Data->ftLastAccessTime = UnixTimeToFileTime(St.st_atim.tv_sec, St.st_atim.tv_nsec);
  Data->ftCreationTime = UnixTimeToFileTime(St.st_ctim.tv_sec, St.st_ctim.tv_nsec);
  std::memcpy(Data->cFileName, Name.data(), Name.size());
  return true;
}

// The next entry of a search that can be described; false at the end.
bool NextEntry(TFindSearch* S, WIN32_FIND_DATAA* Data) {
  while (S->Next < S->Names.size())
    if (Describe(S->Folder, S->Names[S->Next++], Data)) return true;
  return false;
}

}  // namespace

FILETIME UnixTimeToFileTime(int64_t Seconds, long Nanoseconds) {
  const int64_t V = Seconds * 10000000LL + Nanoseconds / 100 + kFileTimeUnixOffset;
  return MakeFileTime(V < 0 ? 0 : uint64_t(V));
}

HANDLE FindFirstFileA(const char* FileName, WIN32_FIND_DATAA* FindData) {
  if (!FileName || !FindData || !*FileName) return INVALID_HANDLE_VALUE;
  std::string Path = FileName;
  auto Search = std::make_unique<TFindSearch>();
  const size_t Slash = Path.find_last_of('/');
  std::string Last = Slash == std::string::npos ? Path : Path.substr(Slash + 1);
  Search->Folder = Slash == std::string::npos ? std::string() : (Slash == 0 ? std::string("/") : Path.substr(0, Slash));
  if (HasWildcards(Last)) {
    DIR* D = ::opendir(Search->Folder.empty() ? "." : Search->Folder.c_str());
    if (!D) return INVALID_HANDLE_VALUE;
    while (dirent* E = ::readdir(D)) {
      const std::string N = E->d_name;
      if (NameMatches(Last, N)) Search->Names.push_back(N);
    }
    ::closedir(D);
  } else {
    if (Last.empty()) return INVALID_HANDLE_VALUE;  // a folder path ending in "/"
    Search->Names.push_back(Last);
  }
  if (!NextEntry(Search.get(), FindData)) return INVALID_HANDLE_VALUE;
  ++FindSearches;
  return Search.release();
}

BOOL FindNextFileA(HANDLE Search, WIN32_FIND_DATAA* FindData) {
  if (!Search || Search == INVALID_HANDLE_VALUE || !FindData) return FALSE;
  return NextEntry(static_cast<TFindSearch*>(Search), FindData) ? TRUE : FALSE;
}

BOOL FindClose(HANDLE Search) {
  if (!Search || Search == INVALID_HANDLE_VALUE) return FALSE;
  delete static_cast<TFindSearch*>(Search);
  --FindSearches;
  return TRUE;
}

int FindSearchesOpen() { return FindSearches.load(); }

BOOL FileTimeToLocalFileTime(const FILETIME* FileTime, FILETIME* LocalFileTime) {
  if (!FileTime || !LocalFileTime) return FALSE;
  const uint64_t V = FileTimeValue(*FileTime);
  if (V > kFileTimeLast) return FALSE;
  const int64_t Unix = (int64_t(V) - kFileTimeUnixOffset) / 10000000LL;
  const time_t T = time_t(Unix);
  struct tm Local;
  if (!::localtime_r(&T, &Local)) return FALSE;
  const int64_t Shifted = int64_t(V) + int64_t(Local.tm_gmtoff) * 10000000LL;
  if (Shifted < 0 || uint64_t(Shifted) > kFileTimeLast) return FALSE;
  *LocalFileTime = MakeFileTime(uint64_t(Shifted));
  return TRUE;
}

BOOL FileTimeToSystemTime(const FILETIME* FileTime, SYSTEMTIME* SystemTime) {
  if (!FileTime || !SystemTime) return FALSE;
  const uint64_t V = FileTimeValue(*FileTime);
  if (V > kFileTimeLast) return FALSE;
  // Days since 1601-01-01 (a Monday), then the civil date of that day count.
  const uint64_t Ticks = V % 10000000ULL;
  uint64_t Seconds = V / 10000000ULL;
  const int64_t Days = int64_t(Seconds / 86400);
  Seconds %= 86400;
  // Days since 0000-03-01 (1601-01-01 is day 584694 of that count), then the civil date.
  const int64_t Z = Days + 584694;
  const int64_t Era = Z / 146097;
  const int64_t Doe = Z - Era * 146097;
  const int64_t Yoe = (Doe - Doe / 1460 + Doe / 36524 - Doe / 146096) / 365;
  int64_t Y = Yoe + Era * 400;
  const int64_t Doy = Doe - (365 * Yoe + Yoe / 4 - Yoe / 100);
  const int64_t Mp = (5 * Doy + 2) / 153;
  const int64_t D = Doy - (153 * Mp + 2) / 5 + 1;
  const int64_t M = Mp < 10 ? Mp + 3 : Mp - 9;
  if (M <= 2) ++Y;
  SystemTime->wYear = uint16_t(Y);
  SystemTime->wMonth = uint16_t(M);
  SystemTime->wDay = uint16_t(D);
  SystemTime->wDayOfWeek = uint16_t((Days + 1) % 7);  // 1601-01-01 was a Monday
  SystemTime->wHour = uint16_t(Seconds / 3600);
  SystemTime->wMinute = uint16_t(Seconds / 60 % 60);
  SystemTime->wSecond = uint16_t(Seconds % 60);
  SystemTime->wMilliseconds = uint16_t(Ticks / 10000);
  return TRUE;
}
