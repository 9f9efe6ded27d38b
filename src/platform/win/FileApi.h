#pragma once
// Finding files the way the shell's folder details ask for them: FindFirstFileA / FindNextFileA /
// FindClose over the Linux file system, and the file-time conversions that go with them.
//
// A search is a path whose last part may hold the wildcards "*" and "?" ("*.*" is every entry,
// as on the original); without wildcards it finds that one entry. Links are followed (a link
// to a folder is a folder); folders report the size 0. A name starting with "." is hidden.
// Times are FILETIME: 100-nanosecond intervals since 1 January 1601, UTC.

#include <cstdint>

#include "platform/win/Windows.h"

constexpr int MAX_PATH = 260;

constexpr DWORD FILE_ATTRIBUTE_READONLY = 0x1;
constexpr DWORD FILE_ATTRIBUTE_HIDDEN = 0x2;
constexpr DWORD FILE_ATTRIBUTE_DIRECTORY = 0x10;
constexpr DWORD FILE_ATTRIBUTE_ARCHIVE = 0x20;
constexpr DWORD FILE_ATTRIBUTE_NORMAL = 0x80;
constexpr DWORD FILE_ATTRIBUTE_SPARSE_FILE = 0x200;

struct FILETIME {
  DWORD dwLowDateTime = 0;
  DWORD dwHighDateTime = 0;
};

struct SYSTEMTIME {
  uint16_t wYear = 0;
  uint16_t wMonth = 0;      // 1..12
  uint16_t wDayOfWeek = 0;  // 0 Sunday
  uint16_t wDay = 0;
  uint16_t wHour = 0;
  uint16_t wMinute = 0;
  uint16_t wSecond = 0;
  uint16_t wMilliseconds = 0;
};

struct WIN32_FIND_DATAA {
  DWORD dwFileAttributes = 0;
  FILETIME ftCreationTime;    // the last status change (Linux keeps no birth time for every file)
  FILETIME ftLastAccessTime;
  FILETIME ftLastWriteTime;
  DWORD nFileSizeHigh = 0;
  DWORD nFileSizeLow = 0;
  DWORD dwReserved0 = 0;
  DWORD dwReserved1 = 0;
  char cFileName[MAX_PATH] = {};         // the entry's name (bytes as they are on disk)
  char cAlternateFileName[14] = {};      // always empty here
};

// What FindFirstFileA answers when nothing is found.
inline HANDLE const INVALID_HANDLE_VALUE = reinterpret_cast<HANDLE>(intptr_t(-1));

// The first entry of a search, or INVALID_HANDLE_VALUE (nothing found, or a folder that cannot
// be read; a name longer than cFileName holds is passed over). The search ends with FindClose.
HANDLE FindFirstFileA(const char* FileName, WIN32_FIND_DATAA* FindData);
BOOL FindNextFileA(HANDLE Search, WIN32_FIND_DATAA* FindData);
BOOL FindClose(HANDLE Search);
// Searches not yet closed (tests check that none is left open).
int FindSearchesOpen();

// The UTC time of the local time zone's offset at that instant, and the parts of a time. Both
// fail (FALSE) for a time outside the years 1601 to 30827.
BOOL FileTimeToLocalFileTime(const FILETIME* FileTime, FILETIME* LocalFileTime);
BOOL FileTimeToSystemTime(const FILETIME* FileTime, SYSTEMTIME* SystemTime);
// Seconds (and nanoseconds) since 1970 as a FILETIME.
FILETIME UnixTimeToFileTime(int64_t Seconds, long Nanoseconds = 0);
