#include "platform/controls/CommDlg.h"

#include <algorithm>
#include <filesystem>
#include <system_error>

#include "platform/controls/EditText.h"
#include "platform/rtl/SysUtils.h"

namespace fs = std::filesystem;

namespace {

std::string Trimmed(const std::string& s) {
  const size_t b = s.find_first_not_of(" \t"), e = s.find_last_not_of(" \t");
  return b == std::string::npos ? std::string() : s.substr(b, e - b + 1);
}

std::vector<std::string> Split(const std::string& s, char sep) {
  std::vector<std::string> parts;
  size_t start = 0;
  while (true) {
    const size_t end = s.find(sep, start);
    parts.push_back(s.substr(start, end == std::string::npos ? std::string::npos : end - start));
    if (end == std::string::npos) break;
    start = end + 1;
  }
  return parts;
}

// Simple case folding of one code point for matching (ASCII and the Latin-1, Greek and Cyrillic
// letters; others compare as they are).
char32_t Fold(char32_t c) {
  if (c >= U'A' && c <= U'Z') return c + 32;
  if ((c >= 0xC0 && c <= 0xDE && c != 0xD7) || (c >= 0x391 && c <= 0x3AB) || (c >= 0x410 && c <= 0x42F))
    return c + 32;
  if (c >= 0x400 && c <= 0x40F) return c + 80;
  return c;
}

bool Match(const std::u32string& name, size_t n, const std::u32string& mask, size_t m) {
  // Iterative wildcard match with one backtrack point (linear in practice, no recursion blow-up).
  size_t starM = std::u32string::npos, starN = 0;
  while (n < name.size()) {
    if (m < mask.size() && (mask[m] == U'?' || Fold(mask[m]) == Fold(name[n]))) {
      ++m;
      ++n;
    } else if (m < mask.size() && mask[m] == U'*') {
      starM = m++;
      starN = n;
    } else if (starM != std::u32string::npos) {
      m = starM + 1;
      n = ++starN;
    } else {
      return false;
    }
  }
  while (m < mask.size() && mask[m] == U'*') ++m;
  return m == mask.size();
}

}  // namespace

std::vector<TFileFilter> ParseFileFilter(const std::string& filter) {
  std::vector<TFileFilter> result;
  if (filter.empty()) return result;
  const std::vector<std::string> parts = Split(filter, '|');
  for (size_t i = 0; i < parts.size(); i += 2) {
    TFileFilter f;
    f.Description = Trimmed(parts[i]);
    if (i + 1 < parts.size())
      for (const std::string& m : Split(parts[i + 1], ';')) {
        const std::string mask = Trimmed(m);
        if (!mask.empty()) f.Masks.push_back(mask);
      }
    if (f.Description.empty() && f.Masks.empty()) continue;
    if (f.Masks.empty()) f.Masks.push_back("*");
    result.push_back(std::move(f));
  }
  return result;
}

bool MatchesFileMask(const std::string& fileName, const std::string& mask) {
  if (mask == "*.*" || mask == "*") return true;
  return Match(EditUtf8ToUtf32(fileName), 0, EditUtf8ToUtf32(mask), 0);
}

bool MatchesFileFilter(const std::string& fileName, const TFileFilter& filter) {
  for (const std::string& m : filter.Masks)
    if (MatchesFileMask(fileName, m)) return true;
  return false;
}

std::vector<std::string> SplitFileNames(const std::string& text) {
  std::vector<std::string> names;
  if (text.find('"') == std::string::npos) {
    const std::string one = Trimmed(text);
    if (!one.empty()) names.push_back(one);
    return names;
  }
  size_t i = 0;
  while (i < text.size()) {
    if (text[i] == '"') {
      const size_t end = text.find('"', i + 1);
      const std::string name = text.substr(i + 1, end == std::string::npos ? std::string::npos : end - i - 1);
      if (!Trimmed(name).empty()) names.push_back(name);
      if (end == std::string::npos) break;
      i = end + 1;
    } else if (text[i] == ' ' || text[i] == '\t') {
      ++i;
    } else {
      // An unquoted name between quoted ones runs to the next space or quote.
      size_t end = text.find_first_of(" \t\"", i);
      names.push_back(text.substr(i, end == std::string::npos ? std::string::npos : end - i));
      i = end == std::string::npos ? text.size() : end;
    }
  }
  return names;
}

std::string CompleteFileName(const std::string& folder, const std::string& typed, const std::string& defaultExt,
                             const TFileFilter* current) {
  const std::string name = Trimmed(typed);
  if (name.empty()) return std::string();
  fs::path p = fs::path(name);
  if (p.is_relative() && !folder.empty()) p = fs::path(folder) / p;
  const std::string leaf = p.filename().string();
  if (!leaf.empty() && leaf != "." && leaf != ".." && p.extension().empty()) {
    std::string ext = defaultExt;
    if (!ext.empty() && ext[0] == '.') ext.erase(0, 1);
    if (ext.empty() && current && !current->Masks.empty()) {
      const std::string& m = current->Masks[0];
      if (m.size() > 2 && m[0] == '*' && m[1] == '.' && m.find_first_of("*?", 2) == std::string::npos)
        ext = m.substr(2);
    }
    if (!ext.empty()) p += "." + ext;
  }
  return p.lexically_normal().string();
}

TFileCheck CheckFileName(const std::string& path, DWORD options, bool save) {
  if (Trimmed(path).empty()) return TFileCheck::Invalid;
  if (options & OFN_NOVALIDATE) return TFileCheck::Ok;
  std::error_code ec;
  const fs::path p(path);
  if (fs::is_directory(p, ec)) return TFileCheck::Invalid;
  const fs::path parent = p.parent_path();
  const bool pathExists = parent.empty() || fs::is_directory(parent, ec);
  if ((options & (OFN_PATHMUSTEXIST | OFN_FILEMUSTEXIST)) && !pathExists) return TFileCheck::PathMissing;
  const bool exists = fs::exists(p, ec);
  if (!save) {
    if ((options & OFN_FILEMUSTEXIST) && !exists) return TFileCheck::FileMissing;
    if ((options & OFN_CREATEPROMPT) && !exists) return TFileCheck::ConfirmCreate;
  } else {
    if ((options & OFN_OVERWRITEPROMPT) && exists) return TFileCheck::ConfirmOverwrite;
    if ((options & OFN_CREATEPROMPT) && !exists) return TFileCheck::ConfirmCreate;
  }
  return TFileCheck::Ok;
}

std::string FileCheckMessage(TFileCheck check, const std::string& path) {
  switch (check) {
    case TFileCheck::Invalid: return "\"" + path + "\" is not a valid file name.";
    case TFileCheck::PathMissing:
      return "The folder of \"" + path + "\" does not exist.\nCheck the path and try again.";
    case TFileCheck::FileMissing: return "\"" + path + "\"\nFile not found.\nCheck the file name and try again.";
    case TFileCheck::ConfirmOverwrite: return "\"" + path + "\" already exists.\nDo you want to replace it?";
    case TFileCheck::ConfirmCreate: return "\"" + path + "\" does not exist.\nDo you want to create it?";
    case TFileCheck::Ok: break;
  }
  return std::string();
}

std::vector<TFileEntry> ListFolderForDialog(const std::string& folder, const TFileFilter* filter,
                                            bool showHidden) {
  std::vector<TFileEntry> folders, files;
  std::error_code ec;
  fs::directory_iterator it(folder.empty() ? fs::path(".") : fs::path(folder),
                            fs::directory_options::skip_permission_denied, ec);
  if (ec) return {};
  for (const fs::directory_entry& e : it) {
    std::error_code ee;
    const std::string name = e.path().filename().string();
    if (!showHidden && !name.empty() && name[0] == '.') continue;
    if (e.is_directory(ee)) {
      folders.push_back({name, true, 0});
    } else if (!filter || MatchesFileFilter(name, *filter)) {
      TFileEntry f{name, false, 0};
      const auto size = e.file_size(ee);
      if (!ee) f.Size = int64_t(size);
      files.push_back(std::move(f));
    }
  }
  auto byName = [](const TFileEntry& a, const TFileEntry& b) {
    const int c = AnsiCompareText(a.Name, b.Name);
    return c != 0 ? c < 0 : a.Name < b.Name;
  };
  std::sort(folders.begin(), folders.end(), byName);
  std::sort(files.begin(), files.end(), byName);
  folders.insert(folders.end(), files.begin(), files.end());
  return folders;
}
