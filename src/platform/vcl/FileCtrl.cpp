#include "platform/vcl/FileCtrl.h"

#include "platform/vcl/Graphics.h"

namespace {

const String kPathEllipsis = "\xE2\x80\xA6";  // "…"

// Replaces the first folder name of Dir ("/a/b/" or "…/b/") by the ellipsis.
void CutFirstDirectory(String& Dir) {
  bool Root = !Dir.empty() && Dir[0] == '/';
  if (Root) Dir.erase(0, 1);
  if (Dir.compare(0, kPathEllipsis.size() + 1, kPathEllipsis + "/") == 0) Dir.erase(0, kPathEllipsis.size() + 1);
  size_t P = Dir.find('/');
  Dir = P == String::npos ? String() : kPathEllipsis + "/" + Dir.substr(P + 1);
  // Nothing left to cut: the folder part goes altogether.
  if (Root && !Dir.empty()) Dir = "/" + Dir;
}

}  // namespace

String MinimizeName(const String& FileName, TCanvas* Canvas, int MaxLen) {
  String Result = FileName;
  size_t Slash = FileName.find_last_of('/');
  String Dir = Slash == String::npos ? String() : FileName.substr(0, Slash + 1);
  String Name = Slash == String::npos ? FileName : FileName.substr(Slash + 1);
  if (Name.empty() && Dir.size() <= 1) return FileName;  // "/" or nothing
  if (Name.empty()) {
    // A folder path ending in "/": its last folder counts as the name.
    return MinimizeName(FileName.substr(0, FileName.size() - 1), Canvas, MaxLen) + "/";
  }
  while (!Dir.empty() && Canvas->TextWidth(Result) > MaxLen) {
    if (Dir == "/" + kPathEllipsis + "/") Dir = kPathEllipsis + "/";
    else CutFirstDirectory(Dir);
    Result = Dir + Name;
  }
  return Result;
}
