#include "platform/rtl/SettingsStore.h"

#include <sys/stat.h>

#include <algorithm>
#include <cstring>
#include <string_view>

#include "platform/rtl/Exceptions.h"
#include "platform/rtl/Files.h"
#include "platform/rtl/IniText.h"
#include "platform/rtl/Lists.h"
#include "platform/rtl/MimeInfo.h"
#include "platform/rtl/NameIndex.h"
#include "platform/rtl/SysUtils.h"

// --- The tree -----------------------------------------------------------------------------------

namespace {

struct TRegValue {
  String Name;
  String Text;               // rdString, rdExpandString; the bytes of rdBinary
  Integer Number = 0;        // rdInteger
  TRegDataType Type = rdString;
};

// A key with its subkeys and values, each found by name without regard to case: by a walk
// while there are few, through an index beyond (built when first asked after a removal or a
// rename, kept up to date by additions).
struct TRegKey {
  String Name;
  std::vector<std::unique_ptr<TRegKey>> Children;
  std::vector<TRegValue> Values;
  std::vector<String> ExtraLines;   // lines of this section we could not read, kept as they were

  TRegKey() = default;
  TRegKey(TRegKey&&) = default;
  TRegKey& operator=(TRegKey&&) = delete;   // would free the old keys level by level
  // Back to an empty key without a name.
  void Clear() {
    {
      TRegKey doomed;   // takes the keys below and frees them key by key
      doomed.Children = std::move(Children);
    }
    Children.clear();
    Name.clear();
    Values.clear();
    ExtraLines.clear();
    FIndexes.reset();
  }
  // The keys below are freed one by one, however deep a file nests them.
  ~TRegKey() {
    std::vector<std::unique_ptr<TRegKey>> pending = std::move(Children);
    while (!pending.empty()) {
      std::unique_ptr<TRegKey> k = std::move(pending.back());
      pending.pop_back();
      for (auto& c : k->Children) pending.push_back(std::move(c));
      k->Children.clear();
    }
  }

  // Children and values are added only under names not there yet: a name is found once.
  TRegKey* Child(std::string_view name) const {
    if (Children.size() <= kWalkLimit) {
      for (const auto& c : Children)
        if (TIniText::SameName(std::string_view(c->Name), name)) return c.get();
      return nullptr;
    }
    // Keys are mostly visited sibling by sibling, in their order: the one after the last found
    // is tried first (next in memory, no look-up in the index). Siblings never share a name.
    TIndexes& x = IndexChildren();
    if (x.LastChild + 1 < Children.size() && TIniText::SameName(std::string_view(Children[x.LastChild + 1]->Name), name))
      return Children[++x.LastChild].get();
    const uint32_t at = x.Children.Find(FoldedNameHash(name), [&](uint32_t p) {
      return TIniText::SameName(std::string_view(Children[p]->Name), name);
    });
    if (at == TNameIndex::npos) return nullptr;
    x.LastChild = at;
    return Children[at].get();
  }
  TRegKey* AddChild(std::string_view name) {
    auto k = std::make_unique<TRegKey>();
    k->Name = String(name);
    return Adopt(std::move(k));
  }
  TRegKey* Adopt(std::unique_ptr<TRegKey> AKey) {
    TRegKey* k = AKey.get();
    Children.push_back(std::move(AKey));
    if (FIndexes && FIndexes->ChildrenValid) IndexChild(Children.size() - 1);
    return k;
  }
  void EraseChild(std::vector<std::unique_ptr<TRegKey>>::iterator it) {
    Children.erase(it);
    if (FIndexes) FIndexes->ChildrenValid = false;
  }
  TRegValue* Value(const String& name) {
    if (Values.size() <= kWalkLimit) {
      for (auto& v : Values)
        if (TIniText::SameName(v.Name, name)) return &v;
      return nullptr;
    }
    const uint32_t at = IndexValues().Values.Find(FoldedNameHash(name), [&](uint32_t p) { return TIniText::SameName(Values[p].Name, name); });
    return at == TNameIndex::npos ? nullptr : &Values[at];
  }
  TRegValue& AddValue(TRegValue v) {
    // Most keys hold a few values: room for them at once.
    if (Values.empty()) Values.reserve(4);
    Values.push_back(std::move(v));
    if (FIndexes && FIndexes->ValuesValid) IndexValue(Values.size() - 1);
    return Values.back();
  }
  void EraseValue(std::vector<TRegValue>::iterator it) {
    Values.erase(it);
    if (FIndexes) FIndexes->ValuesValid = false;
  }
  void ValueRenamed() {
    if (FIndexes) FIndexes->ValuesValid = false;
  }
  // A copy of the key and everything below it (an explicit stack: no recursion per level).
  std::unique_ptr<TRegKey> Clone(const String& newName) const {
    auto copyOne = [](const TRegKey& from, const String& name) {
      auto k = std::make_unique<TRegKey>();
      k->Name = name;
      k->Values = from.Values;
      k->ExtraLines = from.ExtraLines;
      return k;
    };
    auto top = copyOne(*this, newName);
    std::vector<std::pair<const TRegKey*, TRegKey*>> pending{{this, top.get()}};
    while (!pending.empty()) {
      const auto [from, to] = pending.back();
      pending.pop_back();
      for (const auto& c : from->Children) pending.emplace_back(c.get(), to->Adopt(copyOne(*c, c->Name)));
    }
    return top;
  }

private:
  // Up to this many subkeys or values are found by a walk (no index to build or keep).
  static constexpr size_t kWalkLimit = 8;
  // Positions in Children and Values by name, made for keys with many of them; and where the
  // last child was found.
  struct TIndexes {
    TNameIndex Children, Values;
    bool ChildrenValid = false, ValuesValid = false;
    size_t LastChild = 0;
  };
  mutable std::unique_ptr<TIndexes> FIndexes;
  TIndexes& Indexes() const {
    if (!FIndexes) FIndexes = std::make_unique<TIndexes>();
    return *FIndexes;
  }
  void IndexChild(size_t i) const {
    const String& name = Children[i]->Name;
    FIndexes->Children.Insert(FoldedNameHash(name), static_cast<uint32_t>(i),
                              [&](uint32_t p) { return TIniText::SameName(Children[p]->Name, name); });
  }
  TIndexes& IndexChildren() const {
    TIndexes& x = Indexes();
    if (x.ChildrenValid) return x;
    x.Children.Clear();
    x.Children.Reserve(Children.size());
    for (size_t i = 0; i < Children.size(); ++i) IndexChild(i);
    x.ChildrenValid = true;
    return x;
  }
  void IndexValue(size_t i) {
    const String& name = Values[i].Name;
    FIndexes->Values.Insert(FoldedNameHash(name), static_cast<uint32_t>(i),
                            [&](uint32_t p) { return TIniText::SameName(Values[p].Name, name); });
  }
  TIndexes& IndexValues() {
    TIndexes& x = Indexes();
    if (x.ValuesValid) return x;
    x.Values.Clear();
    x.Values.Reserve(Values.size());
    for (size_t i = 0; i < Values.size(); ++i) IndexValue(i);
    x.ValuesValid = true;
    return x;
  }
};

std::vector<String> SplitPath(const String& path) {
  std::vector<String> parts;
  size_t i = 0;
  while (i <= path.size()) {
    size_t j = path.find('\\', i);
    if (j == String::npos) j = path.size();
    if (j > i) parts.push_back(path.substr(i, j - i));
    i = j + 1;
  }
  return parts;
}

String JoinPath(const std::vector<String>& parts, size_t count) {
  String s;
  for (size_t i = 0; i < count && i < parts.size(); ++i) {
    if (i) s += '\\';
    s += parts[i];
  }
  return s;
}

bool ValidKeyName(const String& name) { return name.find_first_of("\r\n") == String::npos; }

// --- The file format --------------------------------------------------------------------------

String Escape(const String& s) {
  String out;
  out.reserve(s.size() + 2);
  for (char c : s) {
    switch (c) {
      case '\\': out += "\\\\"; break;
      case '"': out += "\\\""; break;
      case '\n': out += "\\n"; break;
      case '\r': out += "\\r"; break;
      case '\0': out += "\\0"; break;
      default: out += c;
    }
  }
  return out;
}

// Reads a quoted text starting at s[i] == '"'; i ends after the closing quote.
bool ReadQuoted(std::string_view s, size_t& i, String& out) {
  if (i >= s.size() || s[i] != '"') return false;
  ++i;
  out.clear();
  while (i < s.size()) {
    const char c = s[i++];
    if (c == '"') return true;
    if (c != '\\') {
      out += c;
      continue;
    }
    if (i >= s.size()) return false;
    const char e = s[i++];
    switch (e) {
      case '\\': out += '\\'; break;
      case '"': out += '"'; break;
      case 'n': out += '\n'; break;
      case 'r': out += '\r'; break;
      case '0': out += '\0'; break;
      default: return false;
    }
  }
  return false;
}

int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

bool ParseValueLine(std::string_view line, TRegValue& v) {
  size_t i = 0;
  if (line.empty()) return false;
  if (line[0] == '@') {
    v.Name.clear();
    i = 1;
  } else if (!ReadQuoted(line, i, v.Name)) {
    return false;
  }
  if (i >= line.size() || line[i] != '=') return false;
  ++i;
  const std::string_view data = line.substr(i);
  if (!data.empty() && data[0] == '"') {
    size_t j = 0;
    v.Type = rdString;
    return ReadQuoted(data, j, v.Text) && j == data.size();
  }
  if (data.substr(0, 7) == "expand:") {
    size_t j = 7;
    v.Type = rdExpandString;
    return ReadQuoted(data, j, v.Text) && j == data.size();
  }
  if (data.substr(0, 6) == "dword:") {
    const std::string_view hex = data.substr(6);
    if (hex.empty() || hex.size() > 8) return false;
    UInt64 n = 0;
    for (char c : hex) {
      const int d = HexDigit(c);
      if (d < 0) return false;
      n = n * 16 + static_cast<UInt64>(d);
    }
    v.Type = rdInteger;
    v.Number = static_cast<Integer>(static_cast<Cardinal>(n));
    return true;
  }
  if (data.substr(0, 4) == "hex:") {
    v.Type = rdBinary;
    v.Text.clear();
    const std::string_view hex = data.substr(4);
    v.Text.reserve((hex.size() + 1) / 3);
    size_t j = 0;
    while (j < hex.size()) {
      if (j + 1 >= hex.size()) return false;
      const int hi = HexDigit(hex[j]), lo = HexDigit(hex[j + 1]);
      if (hi < 0 || lo < 0) return false;
      v.Text.push_back(static_cast<char>(hi * 16 + lo));
      j += 2;
      if (j < hex.size()) {
        if (hex[j] != ',') return false;
        ++j;
        if (j >= hex.size()) return false;
      }
    }
    return true;
  }
  return false;
}

String FormatValue(const TRegValue& v) {
  String line = v.Name.empty() ? String("@") : "\"" + Escape(v.Name) + "\"";
  line += '=';
  static const char* digits = "0123456789abcdef";
  switch (v.Type) {
    case rdExpandString: line += "expand:\"" + Escape(v.Text) + "\""; break;
    case rdInteger: {
      const Cardinal n = static_cast<Cardinal>(v.Number);
      line += "dword:";
      for (int shift = 28; shift >= 0; shift -= 4) line += digits[(n >> shift) & 0xF];
      break;
    }
    case rdBinary: {
      line += "hex:";
      for (size_t i = 0; i < v.Text.size(); ++i) {
        const Byte b = static_cast<Byte>(v.Text[i]);
        if (i) line += ',';
        line += digits[b >> 4];
        line += digits[b & 0xF];
      }
      break;
    }
    default: line += "\"" + Escape(v.Text) + "\""; break;
  }
  return line;
}

// The sections of the tree in order, parents before their children (an explicit stack: no
// recursion per level of keys).
void WriteKey(const TRegKey& root, String& out) {
  std::vector<std::pair<const TRegKey*, String>> pending{{&root, String()}};
  while (!pending.empty()) {
    const TRegKey* key = pending.back().first;
    const String path = std::move(pending.back().second);
    pending.pop_back();
    const bool isRoot = key == &root;
    if (!isRoot || !key->Values.empty() || !key->ExtraLines.empty()) {
      if (!out.empty()) out += '\n';
      out += '[';
      out += path;
      out += "]\n";
      for (const auto& v : key->Values) {
        out += FormatValue(v);
        out += '\n';
      }
      for (const auto& l : key->ExtraLines) {
        out += l;
        out += '\n';
      }
    }
    for (auto it = key->Children.rbegin(); it != key->Children.rend(); ++it)
      pending.emplace_back(it->get(), isRoot ? (*it)->Name : path + "\\" + (*it)->Name);
  }
}

}  // namespace

class TSettingsStore::TStoreData {
public:
  TRegKey Root;
  bool LoadFailed = false;
  bool Loaded = false;
  // The classes root has no file: it answers from the desktop's file types (MimeInfo.h), a
  // file extension's key naming its type and a type's key its description, as default values.
  bool ClassesRoot = false;

  void AddClassKey(std::string_view view) {
    if (!ClassesRoot || view.empty() || Root.Child(view)) return;
    const String name(view);
    String text;
    if (name.size() > 1 && name[0] == '.')
      text = MimeTypeOfFileName("x" + name);
    else if (name.find('/') != String::npos)
      text = MimeTypeComment(name);
    if (text.empty()) return;
    TRegValue v;
    v.Text = text;
    Root.AddChild(name)->AddValue(std::move(v));
  }
  // The classes root's keys are made as they are asked for; a listing of the root makes all of
  // them once: every extension the types name, then every type with a description.
  bool AllClassKeys = false;
  void AddAllClassKeys() {
    if (!ClassesRoot || AllClassKeys) return;
    AllClassKeys = true;
    for (const String& e : MimeFileExtensions()) AddClassKey(e);
    for (const String& t : MimeKnownTypes()) AddClassKey(t);
  }
  struct {
    bool Exists = false;
    Int64 Size = -1;
    Int64 MTimeNs = 0;
    UInt64 Inode = 0;
  } Stamp;

  void Parse(const String& content) {
    ResetRoot();
    TRegKey* current = &Root;
    size_t start = 0;
    if (content.compare(0, 3, "\xEF\xBB\xBF") == 0) start = 3;
    const std::string_view text(content);
    auto blank = [](char c) { return c == ' ' || c == '\t'; };
    while (start < text.size()) {
      size_t end = text.find('\n', start);
      if (end == String::npos) end = text.size();
      std::string_view raw = text.substr(start, end - start);
      start = end + 1;
      if (!raw.empty() && raw.back() == '\r') raw.remove_suffix(1);
      std::string_view line = raw;
      while (!line.empty() && blank(line.front())) line.remove_prefix(1);
      while (!line.empty() && blank(line.back())) line.remove_suffix(1);
      if (line.empty()) continue;
      if (line[0] == '[' && line.back() == ']') {
        current = Find(line.substr(1, line.size() - 2), true);
        continue;
      }
      TRegValue v;
      if (line[0] != ';' && ParseValueLine(line, v)) {
        if (TRegValue* old = current->Value(v.Name))
          *old = std::move(v);   // a repeated value: the last one counts
        else
          current->AddValue(std::move(v));
      } else {
        current->ExtraLines.emplace_back(raw);
      }
    }
  }

  String Serialize() const {
    String out;
    WriteKey(Root, out);
    return out;
  }

  // A new tree (the old one's keys are gone).
  void ResetRoot() {
    Forget();
    Root.Clear();
  }
  // Removes a subkey of parent (and the keys below it).
  void EraseChild(TRegKey* parent, std::vector<std::unique_ptr<TRegKey>>::iterator it) {
    parent->EraseChild(it);
    Forget();
  }

  // The key at an absolute path ("" = root); with Create, missing keys are made.
  TRegKey* Find(std::string_view path, bool create) {
    // The last key found answers again (values are read and written key by key), and a path
    // below the last key's parent starts there (keys are mostly visited sibling by sibling).
    if (FoundKey && path == FoundPath) return FoundKey;
    TRegKey* k = &Root;
    size_t i = 0;
    if (ParentKey && !ParentPath.empty() && path.size() > ParentPath.size() && path[ParentPath.size()] == '\\' &&
        path.substr(0, ParentPath.size()) == std::string_view(ParentPath)) {
      k = ParentKey;
      i = ParentPath.size() + 1;
    }
    TRegKey* parent = nullptr;
    size_t parentEnd = 0;   // where the parent's path ends: before the last name's separator
    bool first = i == 0;
    while (i <= path.size()) {
      size_t j = path.find('\\', i);
      if (j == String::npos) j = path.size();
      if (j > i) {
        const std::string_view part = path.substr(i, j - i);
        if (first && ClassesRoot) AddClassKey(part);
        first = false;
        TRegKey* next = k->Child(part);
        if (!next) {
          if (!create) return nullptr;
          next = k->AddChild(part);
        }
        parent = k;
        parentEnd = i == 0 ? 0 : i - 1;
        k = next;
      }
      i = j + 1;
    }
    FoundPath.assign(path);
    FoundKey = k;
    if (parent) {
      ParentPath.assign(path.substr(0, parentEnd));
      ParentKey = parent;
    }
    return k;
  }

private:
  // The last key found and its parent, with their paths; forgotten when keys go.
  String FoundPath, ParentPath;
  TRegKey* FoundKey = nullptr;
  TRegKey* ParentKey = nullptr;
  void Forget() {
    FoundKey = nullptr;
    ParentKey = nullptr;
  }
};

// --- TSettingsStore -------------------------------------------------------------------------------

namespace {
const char* const ClassesRootName = "HKEY_CLASSES_ROOT";
}  // namespace

TSettingsStore::TSettingsStore(const String& RootName)
    : FData(std::make_unique<TStoreData>()), FRootName(RootName) {
  FData->ClassesRoot = TIniText::SameName(FRootName, ClassesRootName);
}

TSettingsStore::~TSettingsStore() = default;

void TSettingsStore::SetRootName(const String& RootName) {
  if (RootName == FRootName) return;
  FRootName = RootName;
  FData = std::make_unique<TStoreData>();
  FData->ClassesRoot = TIniText::SameName(FRootName, ClassesRootName);
  CloseKey();
}

String TSettingsStore::FileName() const {
  return CombinePath(CombinePath(GetUserConfigDir(), "registry"), FRootName + ".reg");
}

void TSettingsStore::BeginUpdate() { ++FUpdateCount; }

void TSettingsStore::EndUpdate() {
  if (FUpdateCount <= 0) return;
  if (--FUpdateCount > 0 || !FDirty) return;
  FDirty = false;
  Save();
}

void TSettingsStore::Refresh() {
  if (FData->ClassesRoot) {
    FData->Loaded = true;
    return;
  }
  // Inside a batch the tree in memory is the truth: no reading again (the changes not yet
  // written would be lost).
  if (FUpdateCount > 0 && FData->Loaded) return;
  const String file = FileName();
  struct stat st{};
  const bool exists = ::stat(file.c_str(), &st) == 0;
  const Int64 size = exists ? static_cast<Int64>(st.st_size) : -1;
  const Int64 mtime = exists ? static_cast<Int64>(st.st_mtim.tv_sec) * 1000000000 + st.st_mtim.tv_nsec : 0;
  const UInt64 inode = exists ? static_cast<UInt64>(st.st_ino) : 0;
  auto& s = FData->Stamp;
  if (FData->Loaded && !FData->LoadFailed && s.Exists == exists && s.Size == size && s.MTimeNs == mtime &&
      s.Inode == inode)
    return;
  FData->LoadFailed = false;
  FData->ResetRoot();
  if (exists) {
    try {
      FData->Parse(ReadFileText(file));
    } catch (const Exception&) {
      FData->LoadFailed = true;   // never overwrite a file we could not read
    }
  }
  FData->Loaded = true;
  s.Exists = exists;
  s.Size = size;
  s.MTimeNs = mtime;
  s.Inode = inode;
}

void TSettingsStore::Save() {
  if (FData->ClassesRoot) {
    // Nothing is kept: the keys come back from the file types as they are.
    FData->ResetRoot();
    throw ERegistryException(String(ClassesRootName) + " is read-only");
  }
  if (FData->LoadFailed)
    throw ERegistryException("Unable to write to " + FileName() + ". The file could not be read, so it is left as it is");
  if (FUpdateCount > 0) {
    FDirty = true;
    return;
  }
  const String file = FileName();
  ++FWriteCount;
  try {
    ForceDirectories(ExtractFileDir(file));
    WriteFileText(file, FData->Serialize());
  } catch (const Exception& e) {
    FData->Loaded = false;   // the change did not reach the disk: read the file again next time
    throw ERegistryException("Unable to write to " + file + ". " + e.Message());
  }
  // What is in memory is what is on disk now: only the stamp needs taking.
  struct stat st{};
  if (::stat(file.c_str(), &st) == 0) {
    auto& s = FData->Stamp;
    s.Exists = true;
    s.Size = static_cast<Int64>(st.st_size);
    s.MTimeNs = static_cast<Int64>(st.st_mtim.tv_sec) * 1000000000 + st.st_mtim.tv_nsec;
    s.Inode = static_cast<UInt64>(st.st_ino);
  } else {
    FData->Loaded = false;
  }
}

String TSettingsStore::ResolvePath(const String& Key) const {
  if (!Key.empty() && Key[0] == '\\') {
    // An absolute path without empty names is its own form.
    if (Key.size() > 1 && Key.back() != '\\' && Key.find("\\\\") == String::npos) return Key.substr(1);
    return JoinPath(SplitPath(Key), static_cast<size_t>(-1));
  }
  std::vector<String> parts = SplitPath(FCurrentPath);
  for (auto& p : SplitPath(Key)) parts.push_back(std::move(p));
  return JoinPath(parts, parts.size());
}

bool TSettingsStore::OpenKey(const String& Key, bool CanCreate) {
  const String path = ResolvePath(Key);
  if (!ValidKeyName(path)) return false;
  Refresh();
  TRegKey* k = FData->Find(path, false);
  if (!k) {
    if (!CanCreate) return false;
    FData->Find(path, true);
    Save();
  }
  FCurrentPath = path;
  FHasCurrentKey = true;
  return true;
}

bool TSettingsStore::OpenKeyReadOnly(const String& Key) { return OpenKey(Key, false); }

void TSettingsStore::CloseKey() {
  FCurrentPath.clear();
  FHasCurrentKey = false;
}

bool TSettingsStore::CreateKey(const String& Key) {
  const String path = ResolvePath(Key);
  if (!ValidKeyName(path) || path.empty()) return false;
  Refresh();
  if (FData->Find(path, false)) return true;
  FData->Find(path, true);
  Save();
  return true;
}

bool TSettingsStore::DeleteKey(const String& Key) {
  const String path = ResolvePath(Key);
  if (path.empty()) return false;   // the root itself stays
  Refresh();
  if (FData->ClassesRoot && FData->Find(path, false)) Save();   // refused: read-only
  const auto parts = SplitPath(path);
  TRegKey* parent = FData->Find(JoinPath(parts, parts.size() - 1), false);
  if (!parent) return false;
  auto& kids = parent->Children;
  for (auto it = kids.begin(); it != kids.end(); ++it) {
    if (!TIniText::SameName((*it)->Name, parts.back())) continue;
    FData->EraseChild(parent, it);
    // The current key went with it when it lies at or below the deleted key.
    const auto cur = SplitPath(FCurrentPath);
    bool below = cur.size() >= parts.size();
    for (size_t i = 0; below && i < parts.size(); ++i) below = TIniText::SameName(cur[i], parts[i]);
    if (below) FCurrentPath.clear();
    Save();
    return true;
  }
  return false;
}

bool TSettingsStore::KeyExists(const String& Key) {
  Refresh();
  return FData->Find(ResolvePath(Key), false) != nullptr;
}

bool TSettingsStore::HasSubKeys() {
  Refresh();
  if (FData->ClassesRoot && FCurrentPath.empty()) FData->AddAllClassKeys();
  const TRegKey* k = FData->Find(FCurrentPath, false);
  return k && !k->Children.empty();
}

std::vector<String> TSettingsStore::KeyNames() {
  Refresh();
  const bool classesRoot = FData->ClassesRoot && FCurrentPath.empty();
  if (classesRoot) FData->AddAllClassKeys();
  std::vector<String> names;
  if (const TRegKey* k = FData->Find(FCurrentPath, false))
    for (const auto& c : k->Children) names.push_back(c->Name);
  // Keys asked for earlier came first: the listing is in name order.
  if (classesRoot) std::sort(names.begin(), names.end());
  return names;
}

std::vector<String> TSettingsStore::ValueNames() {
  Refresh();
  std::vector<String> names;
  if (TRegKey* k = FData->Find(FCurrentPath, false))
    for (const auto& v : k->Values) names.push_back(v.Name);
  return names;
}

void TSettingsStore::GetKeyNames(TStrings& Strings) { FillStrings(Strings, KeyNames()); }

void TSettingsStore::GetValueNames(TStrings& Strings) { FillStrings(Strings, ValueNames()); }

bool TSettingsStore::MoveKey(const String& OldName, const String& NewName, bool Delete) {
  const String from = ResolvePath(OldName), to = ResolvePath(NewName);
  if (from.empty() || to.empty() || !ValidKeyName(to)) return false;
  Refresh();
  TRegKey* src = FData->Find(from, false);
  if (!src || FData->Find(to, false)) return false;
  const auto toParts = SplitPath(to);
  // A key cannot move into its own subtree.
  const auto fromParts = SplitPath(from);
  bool inside = toParts.size() > fromParts.size();
  for (size_t i = 0; inside && i < fromParts.size(); ++i) inside = TIniText::SameName(toParts[i], fromParts[i]);
  if (inside) return false;
  auto copy = src->Clone(toParts.back());
  TRegKey* parent = FData->Find(JoinPath(toParts, toParts.size() - 1), true);
  parent->Adopt(std::move(copy));
  if (Delete) {
    TRegKey* oldParent = FData->Find(JoinPath(fromParts, fromParts.size() - 1), false);
    auto& kids = oldParent->Children;
    for (auto it = kids.begin(); it != kids.end(); ++it)
      if (it->get() == src) {
        FData->EraseChild(oldParent, it);
        break;
      }
    const auto cur = SplitPath(FCurrentPath);
    bool below = cur.size() >= fromParts.size();
    for (size_t i = 0; below && i < fromParts.size(); ++i) below = TIniText::SameName(cur[i], fromParts[i]);
    if (below) FCurrentPath.clear();
  }
  Save();
  return true;
}

// --- Values -------------------------------------------------------------------------------------

namespace {
TRegValue* FindValue(TRegKey* key, const String& name) { return key ? key->Value(name) : nullptr; }

[[noreturn]] void RaiseType(const String& name) {
  throw ERegistryException("Invalid data type for '" + name + "'");
}
[[noreturn]] void RaiseGet(const String& name) {
  throw ERegistryException("Failed to get data for '" + name + "'");
}
}  // namespace

bool TSettingsStore::ValueExists(const String& Name) {
  Refresh();
  return FindValue(FData->Find(FCurrentPath, false), Name) != nullptr;
}

bool TSettingsStore::DeleteValue(const String& Name) {
  Refresh();
  TRegKey* k = FData->Find(FCurrentPath, false);
  if (!k) return false;
  for (auto it = k->Values.begin(); it != k->Values.end(); ++it) {
    if (!TIniText::SameName(it->Name, Name)) continue;
    k->EraseValue(it);
    Save();
    return true;
  }
  return false;
}

bool TSettingsStore::RenameValue(const String& OldName, const String& NewName) {
  Refresh();
  TRegKey* k = FData->Find(FCurrentPath, false);
  TRegValue* v = FindValue(k, OldName);
  if (!v) return false;
  if (TRegValue* other = FindValue(k, NewName); other && other != v) return false;
  v->Name = NewName;
  k->ValueRenamed();
  Save();
  return true;
}

TRegDataType TSettingsStore::GetDataType(const String& Name) {
  TRegDataInfo info;
  return GetDataInfo(Name, info) ? info.RegData : rdUnknown;
}

Integer TSettingsStore::GetDataSize(const String& Name) {
  TRegDataInfo info;
  return GetDataInfo(Name, info) ? info.DataSize : -1;
}

bool TSettingsStore::GetDataInfo(const String& Name, TRegDataInfo& Info) {
  Refresh();
  const TRegValue* v = FindValue(FData->Find(FCurrentPath, false), Name);
  if (!v) {
    Info = TRegDataInfo();
    return false;
  }
  Info.RegData = v->Type;
  switch (v->Type) {
    case rdInteger: Info.DataSize = 4; break;
    case rdBinary: Info.DataSize = static_cast<Integer>(v->Text.size()); break;
    default: Info.DataSize = static_cast<Integer>(v->Text.size() + 1); break;
  }
  return true;
}

String TSettingsStore::ReadString(const String& Name) {
  Refresh();
  const TRegValue* v = FindValue(FData->Find(FCurrentPath, false), Name);
  if (!v) return String();
  if (v->Type != rdString && v->Type != rdExpandString) RaiseType(Name);
  return v->Text;
}

namespace {
TRegValue& PutValue(TRegKey* key, const String& name) {
  if (TRegValue* v = key->Value(name)) return *v;
  TRegValue v;
  v.Name = name;
  return key->AddValue(std::move(v));
}
}  // namespace

void TSettingsStore::WriteString(const String& Name, const String& Value) {
  Refresh();
  TRegValue& v = PutValue(FData->Find(FCurrentPath, true), Name);
  v.Type = rdString;
  v.Text = Value;
  Save();
}

void TSettingsStore::WriteExpandString(const String& Name, const String& Value) {
  Refresh();
  TRegValue& v = PutValue(FData->Find(FCurrentPath, true), Name);
  v.Type = rdExpandString;
  v.Text = Value;
  Save();
}

Integer TSettingsStore::ReadInteger(const String& Name) {
  Refresh();
  const TRegValue* v = FindValue(FData->Find(FCurrentPath, false), Name);
  if (!v) RaiseGet(Name);
  if (v->Type != rdInteger) RaiseType(Name);
  return v->Number;
}

void TSettingsStore::WriteInteger(const String& Name, Integer Value) {
  Refresh();
  TRegValue& v = PutValue(FData->Find(FCurrentPath, true), Name);
  v.Type = rdInteger;
  v.Number = Value;
  v.Text.clear();
  Save();
}

bool TSettingsStore::ReadBool(const String& Name) { return ReadInteger(Name) != 0; }

void TSettingsStore::WriteBool(const String& Name, bool Value) { WriteInteger(Name, Value ? 1 : 0); }

std::vector<Byte> TSettingsStore::ReadBinary(const String& Name) {
  Refresh();
  const TRegValue* v = FindValue(FData->Find(FCurrentPath, false), Name);
  if (!v) RaiseGet(Name);
  if (v->Type != rdBinary) RaiseType(Name);
  return std::vector<Byte>(v->Text.begin(), v->Text.end());
}

void TSettingsStore::WriteBinary(const String& Name, const std::vector<Byte>& Data) {
  Refresh();
  TRegValue& v = PutValue(FData->Find(FCurrentPath, true), Name);
  v.Type = rdBinary;
  v.Text.assign(Data.begin(), Data.end());
  Save();
}

Integer TSettingsStore::ReadBinaryData(const String& Name, void* Buffer, Integer BufSize) {
  const std::vector<Byte> data = ReadBinary(Name);
  if (BufSize < 0 || static_cast<size_t>(BufSize) < data.size()) RaiseGet(Name);
  if (!data.empty()) std::memcpy(Buffer, data.data(), data.size());
  return static_cast<Integer>(data.size());
}

void TSettingsStore::WriteBinaryData(const String& Name, const void* Buffer, Integer BufSize) {
  const Byte* p = static_cast<const Byte*>(Buffer);
  WriteBinary(Name, BufSize > 0 ? std::vector<Byte>(p, p + BufSize) : std::vector<Byte>());
}
