#pragma once
// The text of an INI file as the INI file classes edit it: every line kept in order, with the
// section headers and "key=value" entries recognised. Lines that are neither (comments, blank
// lines, malformed text) are carried along untouched. Used by IniFiles.cpp and SettingsStore.cpp;
// not a public API.

#include <memory>
#include <unordered_map>
#include <utility>
#include <vector>

#include "platform/rtl/System.h"

class TStrings;

class TIniText {
public:
  static constexpr size_t npos = static_cast<size_t>(-1);

  enum TLineKind { lkOther, lkSection, lkEntry };
  struct TLine {
    TLineKind Kind = lkOther;
    String Raw;     // the line as written, without its line break
    String Name;    // section or key name (trimmed)
    String Value;   // entry value (trimmed, quotes removed)
    // The line break that ended the line in the file ("\r\n" or "\n"); empty for lines added
    // later, which get the file's usual break, and for a last line that had none (EndsFile).
    String Eol;
    bool EndsFile = false;
  };

  std::vector<TLine> Lines;
  bool CRLF = false;        // the file used CR LF line breaks (the break of added lines)
  bool Bom = false;         // the file started with a UTF-8 byte-order mark
  bool LoadFailed = false;  // the file exists but could not be read

  void Clear();
  void Parse(const String& Content);
  String Serialize() const;

  // Index of the first header of Section, or npos.
  size_t FindSection(const String& Section) const;
  // Index of the first entry Ident in (any header of) Section, or npos.
  size_t FindEntry(const String& Section, const String& Ident) const;
  // Sets or adds the entry; false when nothing changed.
  bool SetValue(const String& Section, const String& Ident, const String& Value);
  bool EraseSection(const String& Section);
  // Erases every section named in Sections in one pass over the lines; false when none was
  // there.
  bool EraseSections(const std::vector<String>& Sections);
  bool DeleteKey(const String& Section, const String& Ident);

  std::vector<String> Sections() const;
  std::vector<String> Keys(const String& Section) const;
  std::vector<std::pair<String, String>> Values(const String& Section) const;

  // Raise EIniFileException for names and values that an INI line cannot hold.
  static void CheckSection(const String& Section);
  static void CheckIdent(const String& Ident);
  static void CheckValue(const String& Ident, const String& Value);

  static bool SameName(const String& A, const String& B);
  static String TrimBlanks(const String& S);
  static TLine ParseLine(String Raw);
  // The value as it is written after "=", quoted when reading would otherwise change it.
  static String QuoteValue(const String& Value);
  static bool ParseInteger(const String& S, Integer& Value);
  static bool ParseFloat(const String& S, double& Value);
  // Shortest general form with up to 15 significant digits and "." ("0.1", "1E-6", "1.5E20").
  static String FormatFloat(double Value);

private:
  // Calls F(headerIndex, endIndex) for every header of Section; endIndex is one past its last line.
  template <typename F>
  void ForEachSection(const String& Section, F&& f) const;
  // The index of sections by name without regard to case, built at the first look-up after a
  // change that moved lines and kept up to date by lines added at the end. Each section keeps
  // its first header, the first entry of each name under any of its headers, and where its
  // lines end when it has a single header.
  struct TSectionIndex {
    size_t Header = npos;        // the first header
    size_t LastLine = npos;      // the last header or entry indexed under the section
    bool OneHeader = true;
    // Entries by folded name: a short list while there are few, a hash table beyond.
    std::vector<std::pair<String, size_t>> Entries;
    std::unique_ptr<std::unordered_map<String, size_t>> Table;
    size_t Find(const String& Key) const;
    void Add(String Key, size_t Line);
  };
  void BuildIndex() const;
  void IndexLine(size_t I) const;
  // The index of Section, nullptr when it has no header.
  TSectionIndex* SectionIndex(const String& Section) const;
  mutable std::unordered_map<String, TSectionIndex> FSections;
  mutable TSectionIndex* FIndexSection = nullptr;   // the section of the last indexed line
  // The last section asked for, as given, and its index (reading runs section by section).
  mutable String FAskedSection;
  mutable TSectionIndex* FAskedIndex = nullptr;
  mutable bool FAskedValid = false;
  mutable bool FIndexValid = false;
  void Invalidate() {
    FIndexValid = false;
    FAskedValid = false;
  }
};

// Replaces the content of Strings with Items under one update lock (the name lists the INI file
// and settings classes hand out).
void FillStrings(TStrings& Strings, const std::vector<String>& Items);
