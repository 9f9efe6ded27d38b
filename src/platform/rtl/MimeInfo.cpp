// The shared MIME-info database: patterns, descriptions and generic icons.

#include "platform/rtl/MimeInfo.h"

#include <fnmatch.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <map>
#include <memory>
#include <mutex>
#include <set>
#include <sstream>
#include <unordered_map>

namespace {

String MimeLower(const String& S) {
  String R = S;
  for (char& C : R)
    if (C >= 'A' && C <= 'Z') C = char(C - 'A' + 'a');
  return R;
}

String MimeReadFile(const String& Name) {
  std::ifstream In(Name, std::ios::binary);
  if (!In) return String();
  std::stringstream S;
  S << In.rdbuf();
  return S.str();
}

struct TMimeGlob {
  int Weight = 50;
  String Type;
  String Pattern;  // lower case
};

// One loaded database.
class TMimeDatabase {
public:
  explicit TMimeDatabase(const std::vector<String>& DataFolders) {
    for (const String& D : DataFolders) FMimeFolders.push_back(D + "/mime");
    // In order: between equal patterns and for icons, the first folder's entry is kept.
    for (const String& M : FMimeFolders) {
      LoadGlobs(MimeReadFile(M + "/globs2"));
      LoadIcons(MimeReadFile(M + "/generic-icons"));
      LoadTypes(MimeReadFile(M + "/types"));
    }
  }

  std::vector<String> Extensions() const {
    std::vector<String> Out;
    Out.reserve(FBySuffix.size());
    for (const auto& Entry : FBySuffix) Out.push_back(Entry.first);
    std::sort(Out.begin(), Out.end());
    return Out;
  }

  std::vector<String> KnownTypes() const {
    std::set<String> Types(FTypes.begin(), FTypes.end());
    for (const auto& Entry : FBySuffix)
      for (const TMimeGlob& G : Entry.second) Types.insert(G.Type);
    for (const TMimeGlob& G : FOthers) Types.insert(G.Type);
    return std::vector<String>(Types.begin(), Types.end());
  }

  String TypeOf(const String& FileName) const {
    String Name = MimeLower(FileName);
    const size_t Slash = Name.find_last_of('/');
    if (Slash != String::npos) Name = Name.substr(Slash + 1);
    const TMimeGlob* Best = nullptr;
    auto Consider = [&](const TMimeGlob& G) {
      if (!Best || G.Weight > Best->Weight || (G.Weight == Best->Weight && G.Pattern.size() > Best->Pattern.size()))
        Best = &G;
    };
    // "*.ext" patterns by their suffix: one look-up per dot of the name.
    for (size_t Dot = Name.find('.'); Dot != String::npos; Dot = Name.find('.', Dot + 1)) {
      auto Found = FBySuffix.find(Name.substr(Dot));
      if (Found != FBySuffix.end())
        for (const TMimeGlob& G : Found->second) Consider(G);
    }
    for (const TMimeGlob& G : FOthers)
      if (::fnmatch(G.Pattern.c_str(), Name.c_str(), 0) == 0) Consider(G);
    return Best ? Best->Type : String();
  }

  String Comment(const String& Type) {
    if (Type.empty() || Type.find("..") != String::npos || Type.find('/') == String::npos) return String();
    std::lock_guard<std::mutex> Guard(FCommentsLock);
    auto Found = FComments.find(Type);
    if (Found != FComments.end()) return Found->second;
    String Text;
    for (const String& M : FMimeFolders) {
      const String Xml = MimeReadFile(M + "/" + Type + ".xml");
      if (!Xml.empty()) {
        Text = UntranslatedComment(Xml);
        break;
      }
    }
    FComments.emplace(Type, Text);
    return Text;
  }

  String GenericIcon(const String& Type) const {
    auto Found = FIcons.find(Type);
    return Found == FIcons.end() ? String() : Found->second;
  }

private:
  void LoadGlobs(const String& Text) {
    std::istringstream In(Text);
    String Line;
    while (std::getline(In, Line)) {
      if (Line.empty() || Line[0] == '#') continue;
      // weight:type:pattern[:flags[:...]]
      const size_t A = Line.find(':');
      const size_t B = A == String::npos ? String::npos : Line.find(':', A + 1);
      if (B == String::npos) continue;
      const size_t C = Line.find(':', B + 1);
      TMimeGlob G;
      G.Weight = std::atoi(Line.substr(0, A).c_str());
      G.Type = Line.substr(A + 1, B - A - 1);
      G.Pattern = MimeLower(Line.substr(B + 1, C == String::npos ? String::npos : C - B - 1));
      if (G.Type.empty() || G.Pattern.empty()) continue;
      const String Rest = G.Pattern.size() > 1 ? G.Pattern.substr(1) : String();
      if (G.Pattern[0] == '*' && !Rest.empty() && Rest[0] == '.' && Rest.find_first_of("*?[") == String::npos)
        FBySuffix[Rest].push_back(std::move(G));
      else
        FOthers.push_back(std::move(G));
    }
  }

  void LoadTypes(const String& Text) {
    std::istringstream In(Text);
    String Line;
    while (std::getline(In, Line))
      if (!Line.empty() && Line[0] != '#' && Line.find('/') != String::npos) FTypes.push_back(Line);
  }

  void LoadIcons(const String& Text) {
    std::istringstream In(Text);
    String Line;
    while (std::getline(In, Line)) {
      const size_t Colon = Line.find(':');
      if (Line.empty() || Line[0] == '#' || Colon == String::npos) continue;
      FIcons.emplace(Line.substr(0, Colon), Line.substr(Colon + 1));
    }
  }

  static String DecodeEntities(const String& S) {
    String R;
    for (size_t I = 0; I < S.size(); ++I) {
      if (S[I] != '&') {
        R += S[I];
        continue;
      }
      static const std::pair<const char*, char> Names[] = {
          {"&amp;", '&'}, {"&lt;", '<'}, {"&gt;", '>'}, {"&quot;", '"'}, {"&apos;", '\''}};
      bool Done = false;
      for (const auto& N : Names)
        if (S.compare(I, std::char_traits<char>::length(N.first), N.first) == 0) {
          R += N.second;
          I += std::char_traits<char>::length(N.first) - 1;
          Done = true;
          break;
        }
      if (!Done) R += '&';
    }
    return R;
  }

  // The first <comment> element without attributes (the translations carry xml:lang).
  static String UntranslatedComment(const String& Xml) {
    const String Open = "<comment>", Close = "</comment>";
    const size_t At = Xml.find(Open);
    if (At == String::npos) return String();
    const size_t End = Xml.find(Close, At + Open.size());
    if (End == String::npos) return String();
    return DecodeEntities(Xml.substr(At + Open.size(), End - At - Open.size()));
  }

  std::vector<String> FMimeFolders;
  std::unordered_map<String, std::vector<TMimeGlob>> FBySuffix;
  std::vector<TMimeGlob> FOthers;
  std::unordered_map<String, String> FIcons;
  std::vector<String> FTypes;
  std::mutex FCommentsLock;
  std::unordered_map<String, String> FComments;
};

std::mutex MimeDatabaseLock;
std::shared_ptr<TMimeDatabase>& MimeDatabaseSlot() {
  static auto* Slot = new std::shared_ptr<TMimeDatabase>;
  return *Slot;
}
std::vector<String>& MimeDataFolderOverride() {
  static auto* Folders = new std::vector<String>;
  return *Folders;
}

std::vector<String> MimeEnvironmentFolders() {
  std::vector<String> Out;
  const char* DataHome = std::getenv("XDG_DATA_HOME");
  const char* Home = std::getenv("HOME");
  if (DataHome && *DataHome == '/') Out.push_back(DataHome);
  else if (Home && *Home) Out.push_back(String(Home) + "/.local/share");
  const char* Dirs = std::getenv("XDG_DATA_DIRS");
  String List = Dirs && *Dirs ? Dirs : "/usr/local/share:/usr/share";
  std::istringstream In(List);
  String D;
  while (std::getline(In, D, ':'))
    if (!D.empty() && D[0] == '/') Out.push_back(D);
  return Out;
}

std::shared_ptr<TMimeDatabase> MimeDatabase() {
  std::lock_guard<std::mutex> Guard(MimeDatabaseLock);
  auto& Slot = MimeDatabaseSlot();
  if (!Slot)
    Slot = std::make_shared<TMimeDatabase>(MimeDataFolderOverride().empty() ? MimeEnvironmentFolders()
                                                                            : MimeDataFolderOverride());
  return Slot;
}

}  // namespace

String MimeTypeOfFileName(const String& FileName) { return MimeDatabase()->TypeOf(FileName); }
String MimeTypeComment(const String& MimeType) { return MimeDatabase()->Comment(MimeType); }
String MimeTypeGenericIcon(const String& MimeType) { return MimeDatabase()->GenericIcon(MimeType); }
std::vector<String> MimeFileExtensions() { return MimeDatabase()->Extensions(); }
std::vector<String> MimeKnownTypes() { return MimeDatabase()->KnownTypes(); }

void MimeInfoUseDataFolders(const std::vector<String>& DataFolders) {
  std::lock_guard<std::mutex> Guard(MimeDatabaseLock);
  MimeDataFolderOverride() = DataFolders;
  MimeDatabaseSlot().reset();
}
