#pragma once
// Files and folders made unwritable for a while, for the superuser too (where the file system
// keeps an immutable flag), and what an interrupted test left locked.

#include <filesystem>
#include <string>
#include <vector>
#include <fcntl.h>
#include <linux/fs.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace apptest {

// Makes a file or folder unwritable while it lives, for the superuser too where the file system
// keeps an immutable flag, and writable again when it goes.
class TUnwritable {
public:
  TUnwritable(const std::string& APath, bool AFolder) : FPath(APath), FFolder(AFolder) {
    chmod(FPath.c_str(), FFolder ? 0555 : 0444);
    FImmutable = SetImmutable(true);
  }
  ~TUnwritable() {
    if (FImmutable) SetImmutable(false);
    chmod(FPath.c_str(), FFolder ? 0755 : 0644);
  }
  TUnwritable(const TUnwritable&) = delete;
  TUnwritable& operator=(const TUnwritable&) = delete;

private:
  bool SetImmutable(bool AOn) {
    const int Fd = open(FPath.c_str(), O_RDONLY | O_NONBLOCK | (FFolder ? O_DIRECTORY : 0));
    if (Fd < 0) return false;
    int Flags = 0;
    bool Ok = ioctl(Fd, FS_IOC_GETFLAGS, &Flags) == 0;
    if (Ok) {
      Flags = AOn ? (Flags | FS_IMMUTABLE_FL) : (Flags & ~FS_IMMUTABLE_FL);
      Ok = ioctl(Fd, FS_IOC_SETFLAGS, &Flags) == 0;
    }
    close(Fd);
    return Ok;
  }
  std::string FPath;
  bool FFolder;
  bool FImmutable = false;
};

// Clears what an interrupted run may have left locked below a folder (so that it can go).
inline void UnlockLeftovers(const std::string& ARoot) {
  std::error_code Error;
  if (!std::filesystem::exists(ARoot, Error)) return;
  std::vector<std::string> Paths{ARoot};
  for (std::filesystem::recursive_directory_iterator It(ARoot, Error), End; !Error && It != End; It.increment(Error))
    Paths.push_back(It->path().string());
  for (const std::string& P : Paths) {
    const int Fd = open(P.c_str(), O_RDONLY | O_NONBLOCK);
    if (Fd < 0) continue;
    int Flags = 0;
    if (ioctl(Fd, FS_IOC_GETFLAGS, &Flags) == 0 && (Flags & FS_IMMUTABLE_FL)) {
      Flags &= ~FS_IMMUTABLE_FL;
      ioctl(Fd, FS_IOC_SETFLAGS, &Flags);
    }
    close(Fd);
    chmod(P.c_str(), std::filesystem::is_directory(P, Error) ? 0755 : 0644);
  }
}

// Whether a new file can be made in a folder now.
inline bool CanWriteInto(const std::string& AFolder) {
  const std::string Probe = AFolder + "/.probe";
  const int Fd = open(Probe.c_str(), O_WRONLY | O_CREAT | O_EXCL, 0644);
  if (Fd < 0) return false;
  close(Fd);
  unlink(Probe.c_str());
  return true;
}

}  // namespace apptest
