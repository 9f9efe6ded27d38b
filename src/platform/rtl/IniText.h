#pragma once
// The text of an INI file as the INI file classes edit it: every line kept in order, with the
// section headers and "key=value" entries recognised. Lines that are neither (comments, blank
// lines, malformed text) are carried along untouched. Used by IniFiles.cpp and SettingsStore.cpp;
// not a public API.

#include <cstdint>
#include <memory>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/rtl/NameIndex.h"
#include "platform/rtl/System.h"

class TStrings;

class TIniText {
public:
  static constexpr size_t npos = static_cast<size_t>(-1);

  enum TLineKind { lkOther, lkSection, lkEntry };
  struct TLine {
    TLineKind Kind = lkOther;
    // The line break that ended the line in the file; none for lines added later, which get
    // the file's usual break, and for a last line that had none (EndsFile).
    enum TEol : uint8_t { eolNone, eolLF, eolCRLF } Eol = eolNone;
    bool EndsFile = false;
    String Raw;     // the line as written, without its line break
    // Where the section or key name (trimmed) and the entry value (trimmed, quotes removed)
    // lie in Raw.
    uint32_t NameAt = 0, NameSize = 0, ValueAt = 0, ValueSize = 0;
    std::string_view NameView() const { return std::string_view(Raw).substr(NameAt, NameSize); }
    std::string_view ValueView() const { return std::string_view(Raw).substr(ValueAt, ValueSize); }
    String Name() const { return String(NameView()); }
    String Value() const { return String(ValueView()); }
    // Name and Value as the parts of Raw that APart views.
    void SetName(const String& ARaw, std::string_view APart) {
      NameAt = static_cast<uint32_t>(APart.data() - ARaw.data());
      NameSize = static_cast<uint32_t>(APart.size());
    }
    void SetValue(const String& ARaw, std::string_view APart) {
      ValueAt = static_cast<uint32_t>(APart.data() - ARaw.data());
      ValueSize = static_cast<uint32_t>(APart.size());
    }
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
  static bool SameName(std::string_view A, std::string_view B);
  static String TrimBlanks(const String& S);
  static TLine ParseLine(String Raw);
  // The value as it is written after "=", quoted when reading would otherwise change it.
  static String QuoteValue(const String& Value);
  // An entry line Key=Value (the value quoted when needed).
  static TLine MakeEntry(const String& Key, const String& Value);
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
    size_t Header = npos;          // the first header
    size_t LastLine = npos;        // the last header or entry indexed under the section
    size_t EntryCount = 0;
    std::vector<size_t> MoreHeaders;   // the further headers of the name, if any
    // Entries (their lines) by name once there are many (a few are found by a walk of the lines).
    std::unique_ptr<TNameIndex> Table;
  };
  size_t FindIn(const TSectionIndex& S, const String& Ident) const;
  void AddEntry(TSectionIndex& S, size_t Line) const;
  void BuildIndex() const;
  void IndexLine(size_t I) const;
  // The index of Section, nullptr when it has no header (valid until a section is added).
  TSectionIndex* SectionIndex(const String& Section) const;
  // The sections in the order of their first headers, found by name through FSectionNames.
  mutable std::vector<TSectionIndex> FSections;
  mutable TNameIndex FSectionNames;
  mutable size_t FIndexSection = npos;   // the section of the last indexed line
  // The last section asked for, as given, and its index (reading runs section by section).
  mutable String FAskedSection;
  mutable size_t FAskedIndex = npos;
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
