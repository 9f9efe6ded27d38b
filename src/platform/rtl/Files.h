#pragma once
// Files, folders and path names.
//
// Paths use the native separator "/". The path-splitting routines are pure string functions
// and never touch the disk. Routines that answer a yes/no question or whose classic form
// returns a success flag (FileExists, DeleteFile, RenameFile, CopyFile, CreateDir...) return
// bool and never throw; the whole-file routines and ChDir raise EInOutError, EFOpenError or
// EFCreateError whose message names the path and the system's reason.

#include <cstddef>
#include <functional>
#include <vector>

#include "platform/rtl/System.h"

constexpr char PathDelim = '/';
constexpr char PathSep = ':';   // separator of folder lists such as $PATH

// --- Path names -----------------------------------------------------------------------------

// Everything up to and including the last separator ("/a/b/c.txt" -> "/a/b/").
String ExtractFilePath(const String& FileName);
// ExtractFilePath without its trailing separator, except for the root ("/a/b/c" -> "/a/b",
// "/c" -> "/").
String ExtractFileDir(const String& FileName);
// Everything after the last separator ("/a/b/c.txt" -> "c.txt").
String ExtractFileName(const String& FileName);
// The extension of the name part, dot included ("c.tar.gz" -> ".gz"); empty when the name
// part has no dot. A leading dot of a hidden file counts as an extension, as the classic
// routine does (".profile" -> ".profile").
String ExtractFileExt(const String& FileName);
// The name with its extension replaced by Extension (which carries its own dot, or is empty to
// remove the extension); a name without an extension gets Extension appended.
String ChangeFileExt(const String& FileName, const String& Extension);
// The name part without its extension ("/a/b/c.txt" -> "c").
String ExtractFileNameWithoutExt(const String& FileName);
String IncludeTrailingPathDelimiter(const String& Path);
// Removes one trailing separator; the root "/" stays "/".
String ExcludeTrailingPathDelimiter(const String& Path);
bool IsPathDelimiter(const String& S, size_t Index);   // Index is 0-based
// True when the name has no folder part at all ("Brelvox.INI").
bool IsBareFileName(const String& FileName);
// Absolute form of FileName against the current folder, with "." and ".." segments and
// doubled separators removed (purely textual: symbolic links are not resolved).
String ExpandFileName(const String& FileName);
// Joins a folder and a name with exactly one separator between them; an absolute Name is
// returned as it is.
String CombinePath(const String& Folder, const String& Name);

// --- Queries ----------------------------------------------------------------------------------

bool FileExists(const String& FileName);        // a regular file (links followed)
bool DirectoryExists(const String& Directory);  // a folder (links followed)
bool FileOrDirectoryExists(const String& Name);
// Size in bytes; -1 when the file does not exist or cannot be examined.
Int64 FileSize(const String& FileName);
// Last modification time as seconds since 1970-01-01 UTC (fractional); false when the file
// does not exist.
bool FileAgeUnix(const String& FileName, double& UnixSeconds);
// Last modification time as a local date-time number (days since 30 Dec 1899, time as the
// fraction); false when the file does not exist.
bool FileAge(const String& FileName, double& DateTime);
// Sets the last modification time (local date-time number); false on failure.
bool FileSetDate(const String& FileName, double DateTime);

// --- Operations returning success -------------------------------------------------------------

bool CreateDir(const String& Dir);        // one level; false when it exists or the parent is missing
bool ForceDirectories(const String& Dir); // all levels; true when the folder exists afterwards
bool RemoveDir(const String& Dir);        // an empty folder
bool DeleteFile(const String& FileName);  // a file (or a link), never a folder
bool RenameFile(const String& OldName, const String& NewName);   // replaces an existing file
// Copies the bytes and the permission bits of a regular file. With FailIfExists an existing
// target is left alone and the result is false. The target is written through a temporary file
// in its folder and renamed into place, so it is never left half written.
bool CopyFile(const String& Source, const String& Target, bool FailIfExists = false);

String GetCurrentDir();
bool SetCurrentDir(const String& Dir);
// SetCurrentDir that raises EInOutError naming the folder and the reason.
void ChDir(const String& Dir);

// --- Whole files --------------------------------------------------------------------------------

// The whole file, byte for byte. EFOpenError when it cannot be opened, EReadError when it
// cannot be read to the end.
std::vector<Byte> ReadFileBytes(const String& FileName);
String ReadFileText(const String& FileName);
class TDeferredSync;

// Writes the whole file: the bytes go to a temporary file in the same folder, are flushed to
// disk and then renamed over the target, so readers and crashes see either the old or the new
// content, never a part. An existing target keeps its permission bits; a symbolic link is
// followed and stays a link, its target is replaced. A read-only target (no write bits, or no
// write access for this process) is not replaced. EFCreateError when the target is read-only
// or the temporary file cannot be created, EWriteError when writing, flushing or renaming fails;
// on any failure the target is untouched and no temporary file is left behind.
//
// Given a TDeferredSync, the file is flushed before its rename as always, but its folder is not
// flushed here: the write notes the folder in Deferred, whose Sync later flushes it once for
// every file written into it. For files written in bulk into a few folders (derived outputs);
// files the user made keep the folder flush of each write.
void WriteFileBytes(const String& FileName, const void* Data, size_t Size, TDeferredSync* Deferred = nullptr);
void WriteFileBytes(const String& FileName, const std::vector<Byte>& Data, TDeferredSync* Deferred = nullptr);
void WriteFileText(const String& FileName, const String& Text, TDeferredSync* Deferred = nullptr);
// Removes what writes of FileName that never finished (a program killed while saving) left
// beside it: the regular files named exactly as the temporary files of the writes above are
// ("." + the name + "." + eight lower-case hexadecimal digits). A symbolic link is followed to
// the file it names, as the writes do. Returns how many were removed; never fails.
int RemoveStaleTempFiles(const String& FileName);
// Receives the next bytes of a file being written; raises EWriteError when they cannot be written.
using TFileSink = std::function<void(const void* Data, size_t Size)>;
// Writes the whole file the way WriteFileBytes does, with the content handed to the sink, in as
// many pieces as it likes, by Produce. Anything Produce raises passes on, and the target is then
// left as it was.
void WriteFileWith(const String& FileName, const std::function<void(const TFileSink&)>& Produce,
                   TDeferredSync* Deferred = nullptr);

// A file written under a temporary name beside its target and put in place by Commit, the way
// WriteFileBytes writes: for content that a library writes by file name, or for several files
// that are put in place only once all of them are complete. Destroyed without Commit, the
// temporary file is removed and the target stays as it was.
class TPendingFile {
public:
  // Creates the empty temporary file (its permission bits those of an existing target).
  // EFCreateError as WriteFileBytes raises it.
  explicit TPendingFile(const String& FileName);
  ~TPendingFile();
  TPendingFile(const TPendingFile&) = delete;
  TPendingFile& operator=(const TPendingFile&) = delete;

  const String& FileName() const { return FFileName; }
  // The temporary file's name, for writers that open the file themselves.
  const String& TempName() const { return FTempName; }
  // Appends to the temporary file. EWriteError.
  void Write(const void* Data, size_t Size);
  // Flushes the temporary file and renames it over the target; then flushes the folder or,
  // given a TDeferredSync, notes the folder there. EWriteError; the temporary file is then
  // removed.
  void Commit(TDeferredSync* Deferred = nullptr);
  bool Committed() const { return FCommitted; }

private:
  String FFileName;  // as given
  String FTarget;    // symbolic links followed
  String FTempName;
  int FFd = -1;
  bool FCommitted = false;
};

// The durability of many files written into a few folders. Every write flushes its own file
// before the rename that gives it its name; a write handed this object then notes the folder
// instead of flushing it, and Sync flushes each noted folder once (one fsync a folder, however
// many files were written into it), which makes the names durable. Nothing flushes a file system
// as a whole: the writes wait for their own data, never for what other programs left unwritten
// on the same disk. A descriptor on each folder is held from the moment it is first noted, so
// that a write-back failure of it at any time after that is reported by Sync: note the folders
// before writing into them.
class TDeferredSync {
public:
  TDeferredSync();
  ~TDeferredSync();  // releases the descriptors without flushing
  TDeferredSync(const TDeferredSync&) = delete;
  TDeferredSync& operator=(const TDeferredSync&) = delete;

  // Notes Folder (empty: the current folder); a folder that is not there is passed over.
  void AddFolder(const String& Folder);
  // Notes FileName's folder. A folder that cannot be opened (no read permission) is passed
  // over, and the file flushed again at once instead, which commits its new name on the
  // journalling file systems.
  void AddFile(const String& FileName);
  // Number of folders noted and not yet flushed.
  size_t Count() const { return FEntries.size(); }
  // Flushes every noted folder and forgets them. EInOutError naming the folder and the reason
  // when a folder could not be reached or flushed; the others are flushed still.
  void Sync();

private:
  // Opens a descriptor on Path unless one on the same folder is held; false (errno set) when
  // Path cannot be examined or opened.
  bool Note(const String& Path);
  void Unreachable(const String& Path, int Error);

  struct TEntry {
    UInt64 Device = 0, Inode = 0;
    int Fd = -1;
    String Path;
    int Error = 0;  // why the folder could not be reached
  };
  std::vector<TEntry> FEntries;
};

// The number of flushes to disk (fsync) that the file routines above have made in this process,
// and the time spent waiting for them, for measurements.
Int64 FileSyncCount();
double FileSyncSeconds();

// --- Listing folders ----------------------------------------------------------------------------

enum TFileKind { fkFile, fkDirectory, fkOther };

struct TSearchRec {
  String Name;        // name only, without the folder
  Int64 Size = 0;     // bytes; 0 for folders
  double Time = 0;    // last modification, local date-time number
  TFileKind Kind = fkFile;
  bool Hidden = false;   // name starts with "."
};

// Matches Name against a mask of "*" (any run) and "?" (one code point), ignoring ASCII case
// as the classic masks do. "*.*" and "*" match every name, including names without a dot.
bool MatchesMask(const String& Name, const String& Mask);
// Entries of Folder whose name matches Mask, sorted by name; "." and ".." are never listed.
// With IncludeDirectories false only non-folders are returned. A missing or unreadable folder
// gives an empty list.
std::vector<TSearchRec> FindFiles(const String& Folder, const String& Mask = "*",
                                  bool IncludeDirectories = true);

// --- Per-user folders -----------------------------------------------------------------------

// Full path of the running program (from /proc/self/exe); empty when it cannot be found.
String GetExeFileName();
// The user's home folder ($HOME, else the password database entry).
String GetHomeDir();
// The per-user configuration folder of the program: $XDG_CONFIG_HOME/brelvox when that
// variable holds an absolute path, else ~/.config/brelvox. It is not created here.
String GetUserConfigDir();
// Replaces the configuration folder for the whole process (tests); empty restores the default.
void SetUserConfigDirOverride(const String& Dir);
// A bare file name ("Brelvox.INI") placed in the configuration folder; names with a folder
// part are returned unchanged.
String ResolveConfigFileName(const String& FileName);

// Scope guard that points the configuration folder at Dir and restores the previous override.
class TUserConfigDirScope {
public:
  explicit TUserConfigDirScope(const String& Dir);
  ~TUserConfigDirScope();
  TUserConfigDirScope(const TUserConfigDirScope&) = delete;
  TUserConfigDirScope& operator=(const TUserConfigDirScope&) = delete;

private:
  String FPrevious;
};

// Text of errno value Error ("No such file or directory").
String SysErrorMessage(int Error);
