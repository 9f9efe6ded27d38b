#include "platform/rtl/Files.h"

#include <dirent.h>
#include <fcntl.h>
#include <pwd.h>
#include <sys/stat.h>
#include <sys/time.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <mutex>
#include <random>
#include <system_error>

#include "platform/rtl/DateTime.h"
#include "platform/rtl/Exceptions.h"

namespace {

// --- Date numbers -------------------------------------------------------------------------------

// Seconds since the epoch -> local date-time number.
double UnixToLocalDateTime(double unixSeconds) {
  const double whole = std::floor(unixSeconds);
  const std::time_t t = static_cast<std::time_t>(whole);
  std::tm tmLocal{};
  if (!localtime_r(&t, &tmLocal)) return unixSeconds / 86400.0 + UnixDateDelta;
  const Int64 days = DaysFromCivil(tmLocal.tm_year + 1900, static_cast<unsigned>(tmLocal.tm_mon + 1),
                                   static_cast<unsigned>(tmLocal.tm_mday));
  const double secs = tmLocal.tm_hour * 3600.0 + tmLocal.tm_min * 60.0 + tmLocal.tm_sec +
                      (unixSeconds - whole);
  return static_cast<double>(days + UnixDateDelta) + secs / 86400.0;
}

// Local date-time number -> seconds since the epoch (through mktime, so daylight saving of that
// date applies).
double LocalDateTimeToUnix(double dateTime) {
  const double dayPart = std::floor(dateTime);
  double secs = (dateTime - dayPart) * 86400.0;
  Int64 y;
  unsigned m, d;
  CivilFromDays(static_cast<Int64>(dayPart) - UnixDateDelta, y, m, d);
  std::tm tmLocal{};
  tmLocal.tm_year = static_cast<int>(y - 1900);
  tmLocal.tm_mon = static_cast<int>(m) - 1;
  tmLocal.tm_mday = static_cast<int>(d);
  const double wholeSecs = std::floor(secs + 1e-6);
  tmLocal.tm_sec = static_cast<int>(wholeSecs);
  tmLocal.tm_isdst = -1;
  const std::time_t t = mktime(&tmLocal);
  double frac = secs - wholeSecs;
  if (frac < 0) frac = 0;
  return static_cast<double>(t) + frac;
}

// --- Errors ---------------------------------------------------------------------------------------

[[noreturn]] void RaiseOpen(const String& name, int err) {
  throw EFOpenError("Cannot open file \"" + name + "\". " + SysErrorMessage(err));
}
[[noreturn]] void RaiseCreate(const String& name, int err) {
  throw EFCreateError("Cannot create file \"" + name + "\". " + SysErrorMessage(err));
}
[[noreturn]] void RaiseWrite(const String& name, int err) {
  throw EWriteError("Cannot write file \"" + name + "\". " + SysErrorMessage(err));
}

// Closes a descriptor when it goes out of scope.
class TFd {
public:
  explicit TFd(int fd = -1) : FFd(fd) {}
  ~TFd() { Close(); }
  TFd(const TFd&) = delete;
  TFd& operator=(const TFd&) = delete;
  int Get() const { return FFd; }
  int Close() {
    int rc = 0;
    if (FFd >= 0) rc = ::close(FFd);
    FFd = -1;
    return rc;
  }

private:
  int FFd;
};

bool WriteAll(int fd, const void* data, size_t size) {
  const char* p = static_cast<const char*>(data);
  while (size > 0) {
    const ssize_t n = ::write(fd, p, size);
    if (n < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    p += n;
    size -= static_cast<size_t>(n);
  }
  return true;
}

// The name a whole-file write really replaces: symbolic links are followed to their target,
// which need not exist yet (a dangling link gets its file and stays a link).
String WriteTargetOf(const String& fileName) {
  String path = fileName;
  for (int hops = 0; hops < 40; ++hops) {
    struct stat st{};
    if (::lstat(path.c_str(), &st) != 0 || !S_ISLNK(st.st_mode)) return path;
    std::error_code ec;
    const std::filesystem::path dest = std::filesystem::read_symlink(path, ec);
    if (ec || dest.empty()) return path;
    path = dest.is_absolute() ? dest.string() : (std::filesystem::path(path).parent_path() / dest).string();
  }
  return path;
}

// The temporary files beside a target are named "." + the target's name + "." + eight hex
// digits. The name must fit in one folder entry even when the target's name nearly fills it:
// a long name is shortened (on a character boundary) to make room for the suffix.
constexpr size_t kTempSuffix = 1 + 8;   // "." and eight hex digits
String TempBaseOf(const String& target) {
  String base = ExtractFileName(target);
  constexpr size_t kNameMax = 255;
  if (1 + base.size() + kTempSuffix > kNameMax) {
    size_t keep = kNameMax - 1 - kTempSuffix;
    while (keep > 0 && (static_cast<unsigned char>(base[keep]) & 0xC0) == 0x80) --keep;
    base.resize(keep);
  }
  return base;
}

// A temporary file beside Target, created exclusively; returns its descriptor and name.
int CreateTempBeside(const String& target, String& tempName) {
  static std::atomic<unsigned> counter{0};
  static thread_local std::mt19937 gen{std::random_device{}()};
  const String dir = ExtractFilePath(target);
  const String base = TempBaseOf(target);
  static const char kHex[] = "0123456789abcdef";
  for (int attempt = 0; attempt < 100; ++attempt) {
    unsigned tag = gen() ^ (static_cast<unsigned>(::getpid()) * 2654435761u) ^ (counter.fetch_add(1) * 40503u);
    String suffix = ".";
    for (int i = 0; i < 8; ++i, tag >>= 4) suffix += kHex[tag & 15];
    tempName = dir + "." + base + suffix;
    const int fd = ::open(tempName.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (fd >= 0) return fd;
    if (errno != EEXIST) return -1;
  }
  errno = EEXIST;
  return -1;
}

std::atomic<Int64> gSyncCount{0};
std::atomic<Int64> gSyncNanoseconds{0};

// Runs one flush to disk, counted and timed.
template <typename Flush>
int CountedFlush(Flush&& flush) {
  gSyncCount.fetch_add(1, std::memory_order_relaxed);
  const auto start = std::chrono::steady_clock::now();
  const int rc = flush();
  const int err = errno;
  gSyncNanoseconds.fetch_add(
      std::chrono::duration_cast<std::chrono::nanoseconds>(std::chrono::steady_clock::now() - start).count(),
      std::memory_order_relaxed);
  errno = err;
  return rc;
}

int CountedFsync(int fd) {
  return CountedFlush([fd] { return ::fsync(fd); });
}

void SyncFolderOf(const String& fileName) {
  const String folder = ExtractFileDir(fileName);
  const String dir = folder.empty() ? String(".") : folder;
  const int fd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd >= 0) {
    CountedFsync(fd);
    ::close(fd);
  }
}

// A file the user may not write: its write bits are all clear (the read-only attribute, which
// even a privileged process honours) or the process has no write access to it.
bool IsReadOnlyFile(const String& fileName, const struct stat& st) {
  return S_ISREG(st.st_mode) && ((st.st_mode & 0222) == 0 || ::access(fileName.c_str(), W_OK) != 0);
}

std::mutex& ConfigMutex() {
  static std::mutex m;
  return m;
}
String& ConfigOverride() {
  static String dir;
  return dir;
}

// --- Mask matching ----------------------------------------------------------------------------

// Length of the UTF-8 sequence starting with byte c (1 for stray bytes).
size_t SeqLen(unsigned char c) {
  if (c < 0x80) return 1;
  if ((c & 0xE0) == 0xC0) return 2;
  if ((c & 0xF0) == 0xE0) return 3;
  if ((c & 0xF8) == 0xF0) return 4;
  return 1;
}

char FoldAscii(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; }

}  // namespace

// --- Path names -------------------------------------------------------------------------------

String ExtractFilePath(const String& FileName) {
  const auto pos = FileName.rfind(PathDelim);
  return pos == String::npos ? String() : FileName.substr(0, pos + 1);
}

String ExtractFileDir(const String& FileName) {
  const auto pos = FileName.rfind(PathDelim);
  if (pos == String::npos) return String();
  if (pos > 0 && FileName[pos - 1] != PathDelim) return FileName.substr(0, pos);
  return FileName.substr(0, pos + 1);
}

String ExtractFileName(const String& FileName) {
  const auto pos = FileName.rfind(PathDelim);
  return pos == String::npos ? FileName : FileName.substr(pos + 1);
}

namespace {
// Position of the extension's dot in FileName, or npos.
size_t ExtPos(const String& FileName) {
  const auto dot = FileName.rfind('.');
  if (dot == String::npos) return String::npos;
  const auto delim = FileName.rfind(PathDelim);
  if (delim != String::npos && delim > dot) return String::npos;
  return dot;
}
}  // namespace

String ExtractFileExt(const String& FileName) {
  const auto dot = ExtPos(FileName);
  return dot == String::npos ? String() : FileName.substr(dot);
}

String ChangeFileExt(const String& FileName, const String& Extension) {
  const auto dot = ExtPos(FileName);
  return (dot == String::npos ? FileName : FileName.substr(0, dot)) + Extension;
}

String ExtractFileNameWithoutExt(const String& FileName) {
  return ChangeFileExt(ExtractFileName(FileName), String());
}

String IncludeTrailingPathDelimiter(const String& Path) {
  if (!Path.empty() && Path.back() == PathDelim) return Path;
  return Path + PathDelim;
}

String ExcludeTrailingPathDelimiter(const String& Path) {
  if (Path.size() > 1 && Path.back() == PathDelim) return Path.substr(0, Path.size() - 1);
  return Path;
}

bool IsPathDelimiter(const String& S, size_t Index) { return Index < S.size() && S[Index] == PathDelim; }

bool IsBareFileName(const String& FileName) {
  return !FileName.empty() && FileName.find(PathDelim) == String::npos;
}

String ExpandFileName(const String& FileName) {
  if (FileName.empty()) return GetCurrentDir();
  String full = FileName;
  if (full[0] != PathDelim) full = IncludeTrailingPathDelimiter(GetCurrentDir()) + full;
  std::vector<String> parts;
  size_t i = 0;
  while (i <= full.size()) {
    size_t j = full.find(PathDelim, i);
    if (j == String::npos) j = full.size();
    String seg = full.substr(i, j - i);
    if (seg == "..") {
      if (!parts.empty()) parts.pop_back();
    } else if (!seg.empty() && seg != ".") {
      parts.push_back(std::move(seg));
    }
    i = j + 1;
  }
  String result;
  for (const auto& p : parts) result += PathDelim + p;
  if (result.empty()) result = String(1, PathDelim);
  // A trailing separator of the input (a folder) is kept.
  const char last = FileName.back();
  const bool endsWithDot = FileName == "." || FileName == ".." ||
                           (FileName.size() >= 2 && FileName.compare(FileName.size() - 2, 2, "/.") == 0) ||
                           (FileName.size() >= 3 && FileName.compare(FileName.size() - 3, 3, "/..") == 0);
  if ((last == PathDelim) && !endsWithDot) result = IncludeTrailingPathDelimiter(result);
  return result;
}

String CombinePath(const String& Folder, const String& Name) {
  if (Folder.empty() || (!Name.empty() && Name[0] == PathDelim)) return Name;
  if (Name.empty()) return Folder;
  return IncludeTrailingPathDelimiter(Folder) + Name;
}

// --- Queries ------------------------------------------------------------------------------------

bool FileExists(const String& FileName) {
  struct stat st{};
  return !FileName.empty() && ::stat(FileName.c_str(), &st) == 0 && !S_ISDIR(st.st_mode);
}

bool DirectoryExists(const String& Directory) {
  struct stat st{};
  return !Directory.empty() && ::stat(Directory.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

bool FileOrDirectoryExists(const String& Name) {
  struct stat st{};
  return !Name.empty() && ::stat(Name.c_str(), &st) == 0;
}

Int64 FileSize(const String& FileName) {
  struct stat st{};
  if (FileName.empty() || ::stat(FileName.c_str(), &st) != 0 || S_ISDIR(st.st_mode)) return -1;
  return static_cast<Int64>(st.st_size);
}

bool FileAgeUnix(const String& FileName, double& UnixSeconds) {
  struct stat st{};
  if (FileName.empty() || ::stat(FileName.c_str(), &st) != 0) return false;
  UnixSeconds = static_cast<double>(st.st_mtim.tv_sec) + st.st_mtim.tv_nsec / 1e9;
  return true;
}

bool FileAge(const String& FileName, double& DateTime) {
  double unixSeconds = 0;
  if (!FileAgeUnix(FileName, unixSeconds)) return false;
  DateTime = UnixToLocalDateTime(unixSeconds);
  return true;
}

bool FileSetDate(const String& FileName, double DateTime) {
  const double unixSeconds = LocalDateTimeToUnix(DateTime);
  struct timespec times[2];
  times[0].tv_sec = 0;
  times[0].tv_nsec = UTIME_OMIT;
  times[1].tv_sec = static_cast<time_t>(std::floor(unixSeconds));
  times[1].tv_nsec = static_cast<long>(std::llround((unixSeconds - std::floor(unixSeconds)) * 1e9) % 1000000000);
  return ::utimensat(AT_FDCWD, FileName.c_str(), times, 0) == 0;
}

// --- Operations -------------------------------------------------------------------------------

bool CreateDir(const String& Dir) { return !Dir.empty() && ::mkdir(Dir.c_str(), 0777) == 0; }

bool ForceDirectories(const String& Dir) {
  if (Dir.empty()) return false;
  const String d = ExcludeTrailingPathDelimiter(Dir);
  if (DirectoryExists(d)) return true;
  const String parent = ExtractFileDir(d);
  if (!parent.empty() && parent != d && !ForceDirectories(parent)) return false;
  if (::mkdir(d.c_str(), 0777) == 0) return true;
  return DirectoryExists(d);   // made meanwhile by someone else
}

bool RemoveDir(const String& Dir) { return !Dir.empty() && ::rmdir(Dir.c_str()) == 0; }

bool DeleteFile(const String& FileName) {
  struct stat st{};
  if (FileName.empty() || ::lstat(FileName.c_str(), &st) != 0 || S_ISDIR(st.st_mode)) return false;
  return ::unlink(FileName.c_str()) == 0;
}

bool RenameFile(const String& OldName, const String& NewName) {
  return !OldName.empty() && !NewName.empty() && ::rename(OldName.c_str(), NewName.c_str()) == 0;
}

bool CopyFile(const String& Source, const String& Target, bool FailIfExists) {
  if (Source.empty() || Target.empty()) return false;
  if (FailIfExists && FileOrDirectoryExists(Target)) return false;
  TFd in(::open(Source.c_str(), O_RDONLY | O_CLOEXEC));
  if (in.Get() < 0) return false;
  struct stat st{};
  if (::fstat(in.Get(), &st) != 0 || !S_ISREG(st.st_mode)) return false;
  if (DirectoryExists(Target)) return false;
  try {
    TPendingFile out(Target);
    ::chmod(out.TempName().c_str(), st.st_mode & 07777);
    std::vector<char> buf(1 << 16);
    for (;;) {
      const ssize_t n = ::read(in.Get(), buf.data(), buf.size());
      if (n < 0) {
        if (errno == EINTR) continue;
        return false;
      }
      if (n == 0) break;
      out.Write(buf.data(), static_cast<size_t>(n));
    }
    out.Commit();
    return true;
  } catch (const Exception&) {
    return false;
  }
}

String GetCurrentDir() {
  std::error_code ec;
  auto p = std::filesystem::current_path(ec);
  return ec ? String() : p.string();
}

bool SetCurrentDir(const String& Dir) { return !Dir.empty() && ::chdir(Dir.c_str()) == 0; }

void ChDir(const String& Dir) {
  if (Dir.empty()) throw EInOutError("Cannot change the current folder to an empty name");
  if (::chdir(Dir.c_str()) != 0) {
    const int err = errno;
    throw EInOutError("Cannot change the current folder to \"" + Dir + "\". " + SysErrorMessage(err));
  }
}

// --- Whole files ----------------------------------------------------------------------------------

namespace {
template <typename Container>
Container ReadWhole(const String& FileName) {
  TFd fd(::open(FileName.c_str(), O_RDONLY | O_CLOEXEC));
  if (fd.Get() < 0) RaiseOpen(FileName, errno);
  struct stat st{};
  if (::fstat(fd.Get(), &st) != 0) RaiseOpen(FileName, errno);
  if (S_ISDIR(st.st_mode)) RaiseOpen(FileName, EISDIR);
  Container data;
  if (st.st_size > 0) data.reserve(static_cast<size_t>(st.st_size));
  char buf[1 << 16];
  for (;;) {
    const ssize_t n = ::read(fd.Get(), buf, sizeof buf);
    if (n < 0) {
      if (errno == EINTR) continue;
      const int err = errno;
      throw EReadError("Cannot read file \"" + FileName + "\". " + SysErrorMessage(err));
    }
    if (n == 0) break;
    data.insert(data.end(), buf, buf + n);
  }
  return data;
}
}  // namespace

std::vector<Byte> ReadFileBytes(const String& FileName) { return ReadWhole<std::vector<Byte>>(FileName); }

String ReadFileText(const String& FileName) { return ReadWhole<String>(FileName); }

void WriteFileWith(const String& FileName, const std::function<void(const TFileSink&)>& Produce,
                   TDeferredSync* Deferred) {
  TPendingFile file(FileName);
  Produce([&](const void* data, size_t size) { file.Write(data, size); });
  file.Commit(Deferred);
}

void WriteFileBytes(const String& FileName, const void* Data, size_t Size, TDeferredSync* Deferred) {
  TPendingFile file(FileName);
  file.Write(Data, Size);
  file.Commit(Deferred);
}

void WriteFileBytes(const String& FileName, const std::vector<Byte>& Data, TDeferredSync* Deferred) {
  WriteFileBytes(FileName, Data.data(), Data.size(), Deferred);
}

void WriteFileText(const String& FileName, const String& Text, TDeferredSync* Deferred) {
  WriteFileBytes(FileName, Text.data(), Text.size(), Deferred);
}

int RemoveStaleTempFiles(const String& FileName) {
  if (FileName.empty()) return 0;
  const String target = WriteTargetOf(FileName);
  const String dir = ExtractFilePath(target);
  const String prefix = "." + TempBaseOf(target) + ".";
  DIR* folder = ::opendir(dir.empty() ? "." : dir.c_str());
  if (!folder) return 0;
  std::vector<String> stale;
  while (const dirent* entry = ::readdir(folder)) {
    const String name = entry->d_name;
    if (name.size() != prefix.size() + kTempSuffix - 1 || name.compare(0, prefix.size(), prefix) != 0) continue;
    if (!std::all_of(name.begin() + static_cast<std::ptrdiff_t>(prefix.size()), name.end(),
                     [](char c) { return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'); }))
      continue;
    stale.push_back(dir + name);
  }
  ::closedir(folder);
  int removed = 0;
  for (const String& path : stale) {
    struct stat st{};
    // Only files, never a folder or a link that happens to carry such a name.
    if (::lstat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode) && ::unlink(path.c_str()) == 0) ++removed;
  }
  return removed;
}

// --- Files put in place whole ---------------------------------------------------------------------

TPendingFile::TPendingFile(const String& FileName) : FFileName(FileName) {
  if (FileName.empty()) RaiseCreate(FileName, ENOENT);
  if (DirectoryExists(FileName)) RaiseCreate(FileName, EISDIR);
  FTarget = WriteTargetOf(FileName);
  struct stat old{};
  const bool exists = ::stat(FTarget.c_str(), &old) == 0;
  if (exists && IsReadOnlyFile(FTarget, old)) RaiseCreate(FileName, EACCES);
  FFd = CreateTempBeside(FTarget, FTempName);
  if (FFd < 0) RaiseCreate(FileName, errno);
  if (exists && S_ISREG(old.st_mode)) ::fchmod(FFd, old.st_mode & 07777);
}

TPendingFile::~TPendingFile() {
  if (FFd >= 0) ::close(FFd);
  if (!FCommitted) ::unlink(FTempName.c_str());
}

void TPendingFile::Write(const void* Data, size_t Size) {
  if (FCommitted || FFd < 0) RaiseWrite(FFileName, EBADF);
  errno = 0;
  if (Size > 0 && !WriteAll(FFd, Data, Size)) RaiseWrite(FFileName, errno ? errno : EIO);
}

void TPendingFile::Commit(TDeferredSync* Deferred) {
  if (FCommitted) return;
  if (FFd < 0) RaiseWrite(FFileName, EBADF);
  int err = 0;
  // The content is on disk before its name is: a crash never leaves the name on a file whose
  // data did not reach the disk.
  if (CountedFsync(FFd) != 0) err = errno;
  if (::close(FFd) != 0 && !err) err = errno;
  FFd = -1;
  if (!err && ::rename(FTempName.c_str(), FTarget.c_str()) != 0) err = errno;
  if (err) {
    ::unlink(FTempName.c_str());
    FCommitted = true;  // nothing left to remove
    RaiseWrite(FFileName, err);
  }
  FCommitted = true;
  if (Deferred)
    Deferred->AddFile(FTarget);
  else
    SyncFolderOf(FTarget);
}

// --- Deferred durability ----------------------------------------------------------------------------

TDeferredSync::TDeferredSync() = default;

TDeferredSync::~TDeferredSync() {
  for (const TEntry& e : FEntries)
    if (e.Fd >= 0) ::close(e.Fd);
}

bool TDeferredSync::Note(const String& Path) {
  struct stat st{};
  if (::stat(Path.c_str(), &st) != 0) return false;  // nothing written there
  for (const TEntry& e : FEntries)
    if (e.Device == UInt64(st.st_dev) && e.Inode == UInt64(st.st_ino) && e.Fd >= 0) return true;
  const int fd = ::open(Path.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return false;
  FEntries.push_back({UInt64(st.st_dev), UInt64(st.st_ino), fd, Path, 0});
  return true;
}

void TDeferredSync::Unreachable(const String& Path, int Error) {
  for (const TEntry& e : FEntries)
    if (e.Fd < 0 && e.Path == Path) return;
  FEntries.push_back({0, 0, -1, Path, Error});
}

void TDeferredSync::AddFolder(const String& Folder) {
  const String dir = Folder.empty() ? String(".") : Folder;
  if (!Note(dir) && errno != ENOENT) Unreachable(dir, errno);
}

void TDeferredSync::AddFile(const String& FileName) {
  const String folder = ExtractFileDir(FileName);
  const String dir = folder.empty() ? String(".") : folder;
  if (Note(dir)) return;
  // A folder that cannot be opened (no read permission) is reached through the file itself, at
  // once (no descriptor held for each such file): a flush of the renamed file commits the
  // journal that holds its new name on the journalling file systems.
  const int fd = ::open(FileName.c_str(), O_RDONLY | O_CLOEXEC);
  int err = fd < 0 ? errno : 0;
  if (fd >= 0) {
    if (CountedFsync(fd) != 0) err = errno;
    ::close(fd);
  }
  if (err) Unreachable(dir, err);
}

void TDeferredSync::Sync() {
  std::vector<TEntry> entries;
  entries.swap(FEntries);
  String failures;
  for (TEntry& e : entries) {
    int err = e.Error;
    if (e.Fd >= 0) {
      if (CountedFsync(e.Fd) != 0) err = errno;
      ::close(e.Fd);
      e.Fd = -1;
    }
    if (err) failures += (failures.empty() ? "" : "; ") + ("\"" + e.Path + "\": " + SysErrorMessage(err));
  }
  if (!failures.empty()) throw EInOutError("Cannot flush the files written to disk: " + failures);
}

Int64 FileSyncCount() { return gSyncCount.load(std::memory_order_relaxed); }

double FileSyncSeconds() { return double(gSyncNanoseconds.load(std::memory_order_relaxed)) / 1e9; }

// --- Listing folders ----------------------------------------------------------------------------

bool MatchesMask(const String& Name, const String& Mask) {
  if (Mask == "*" || Mask == "*.*") return true;
  // Iterative wildcard match with one backtrack point for the last "*".
  size_t n = 0, m = 0;
  size_t starM = String::npos, starN = 0;
  while (n < Name.size()) {
    if (m < Mask.size() && Mask[m] == '*') {
      starM = m++;
      starN = n;
      continue;
    }
    if (m < Mask.size() && Mask[m] == '?') {
      n += std::min(SeqLen(static_cast<unsigned char>(Name[n])), Name.size() - n);
      ++m;
      continue;
    }
    if (m < Mask.size() && FoldAscii(Mask[m]) == FoldAscii(Name[n])) {
      ++n;
      ++m;
      continue;
    }
    if (starM == String::npos) return false;
    // Let the last "*" take one more code point and retry.
    m = starM + 1;
    starN += std::min(SeqLen(static_cast<unsigned char>(Name[starN])), Name.size() - starN);
    n = starN;
  }
  while (m < Mask.size() && Mask[m] == '*') ++m;
  return m == Mask.size();
}

std::vector<TSearchRec> FindFiles(const String& Folder, const String& Mask, bool IncludeDirectories) {
  std::vector<TSearchRec> result;
  const String dir = Folder.empty() ? String(".") : Folder;
  DIR* d = ::opendir(dir.c_str());
  if (!d) return result;
  while (dirent* e = ::readdir(d)) {
    const String name = e->d_name;
    if (name == "." || name == "..") continue;
    if (!MatchesMask(name, Mask)) continue;
    TSearchRec rec;
    rec.Name = name;
    rec.Hidden = name[0] == '.';
    struct stat st{};
    const String full = CombinePath(dir, name);
    if (::stat(full.c_str(), &st) == 0 || ::lstat(full.c_str(), &st) == 0) {
      rec.Kind = S_ISDIR(st.st_mode) ? fkDirectory : (S_ISREG(st.st_mode) ? fkFile : fkOther);
      rec.Size = rec.Kind == fkDirectory ? 0 : static_cast<Int64>(st.st_size);
      rec.Time = UnixToLocalDateTime(static_cast<double>(st.st_mtim.tv_sec) + st.st_mtim.tv_nsec / 1e9);
    } else {
      rec.Kind = fkOther;
    }
    if (rec.Kind == fkDirectory && !IncludeDirectories) continue;
    result.push_back(std::move(rec));
  }
  ::closedir(d);
  std::sort(result.begin(), result.end(), [](const TSearchRec& a, const TSearchRec& b) { return a.Name < b.Name; });
  return result;
}

// --- Per-user folders -----------------------------------------------------------------------

String GetExeFileName() {
  std::error_code ec;
  auto p = std::filesystem::read_symlink("/proc/self/exe", ec);
  return ec ? String() : p.string();
}

String GetHomeDir() {
  if (const char* home = std::getenv("HOME"); home && *home) return home;
  struct passwd pw{};
  struct passwd* found = nullptr;
  std::vector<char> buf(16384);
  if (::getpwuid_r(::getuid(), &pw, buf.data(), buf.size(), &found) == 0 && found && found->pw_dir)
    return found->pw_dir;
  return String();
}

String GetUserConfigDir() {
  {
    std::lock_guard<std::mutex> lock(ConfigMutex());
    if (!ConfigOverride().empty()) return ConfigOverride();
  }
  if (const char* xdg = std::getenv("XDG_CONFIG_HOME"); xdg && xdg[0] == PathDelim)
    return CombinePath(xdg, "brelvox");
  return CombinePath(CombinePath(GetHomeDir(), ".config"), "brelvox");
}

void SetUserConfigDirOverride(const String& Dir) {
  std::lock_guard<std::mutex> lock(ConfigMutex());
  ConfigOverride() = ExcludeTrailingPathDelimiter(Dir);
}

String ResolveConfigFileName(const String& FileName) {
  if (!IsBareFileName(FileName)) return FileName;
  return CombinePath(GetUserConfigDir(), FileName);
}

TUserConfigDirScope::TUserConfigDirScope(const String& Dir) {
  {
    std::lock_guard<std::mutex> lock(ConfigMutex());
    FPrevious = ConfigOverride();
  }
  SetUserConfigDirOverride(Dir);
}

TUserConfigDirScope::~TUserConfigDirScope() { SetUserConfigDirOverride(FPrevious); }

String SysErrorMessage(int Error) { return std::error_code(Error, std::generic_category()).message(); }
