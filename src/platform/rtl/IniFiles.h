#pragma once
// INI files: sections of "key=value" lines.
//
// Section and key names compare without regard to case and keep the case they were first
// written with. Blanks around names and values are not significant; a value enclosed in a
// matching pair of double or single quotes is read without them (values that would lose
// blanks or quotes on reading are written quoted, so every value reads back as written).
// Comments (";" or "#"), blank lines and lines that are neither a section header nor an entry
// are kept as they are and written back unchanged: editing one key never loses the user's
// other lines. When a section or key appears twice, the first one counts.
//
// A bare file name ("Brelvox.INI") lives in the per-user configuration folder
// (see ResolveConfigFileName in Files.h). Files are written whole through a temporary file and
// a rename, so a crash never leaves half a file; a failed write raises EIniFileException
// "Unable to write to <file>" and leaves the file as it was. A file that exists but cannot be
// read is never written over (the same error).
//
// TIniFile reads the file when it changes on disk and writes every change at once;
// TMemIniFile reads the file once and writes only in UpdateFile.

#include <memory>
#include <utility>
#include <vector>

#include "platform/rtl/System.h"

class TStrings;

class TCustomIniFile : public TObject {
  BX_CLASS(TCustomIniFile, TObject)
public:
  explicit TCustomIniFile(const String& FileName);
  ~TCustomIniFile() override;

  // The resolved file name (bare names expanded into the configuration folder).
  const String& FileName() const { return FFileName; }

  bool SectionExists(const String& Section);
  bool ValueExists(const String& Section, const String& Ident);

  String ReadString(const String& Section, const String& Ident, const String& Default);
  // Raises EIniFileException when the section, key or value cannot be stored in an INI line
  // (a line break anywhere, "=" or a leading "[" in a key, "]" in a section name).
  void WriteString(const String& Section, const String& Ident, const String& Value);
  // Decimal, or hexadecimal with "$" or "0x"; Default when missing or not a number.
  Integer ReadInteger(const String& Section, const String& Ident, Integer Default);
  void WriteInteger(const String& Section, const String& Ident, Integer Value);
  // Read as an integer: any value other than 0 is true; written as "1" or "0".
  bool ReadBool(const String& Section, const String& Ident, bool Default);
  void WriteBool(const String& Section, const String& Ident, bool Value);
  // "." is the decimal separator whatever the locale; Default when missing or not a number.
  double ReadFloat(const String& Section, const String& Ident, double Default);
  void WriteFloat(const String& Section, const String& Ident, double Value);

  // Key names of Section, in file order (Strings is cleared first).
  void ReadSection(const String& Section, TStrings& Strings);
  // Section names, in file order.
  void ReadSections(TStrings& Strings);
  // "key=value" lines of Section, in file order.
  void ReadSectionValues(const String& Section, TStrings& Strings);
  // The same without a string list.
  std::vector<String> SectionKeys(const String& Section);
  std::vector<String> SectionNames();
  std::vector<std::pair<String, String>> SectionValues(const String& Section);

  void EraseSection(const String& Section);
  // Erases every section named in Sections in one pass.
  void EraseSections(const std::vector<String>& Sections);
  void DeleteKey(const String& Section, const String& Ident);
  // Writes pending changes (TMemIniFile); TIniFile has none.
  virtual void UpdateFile() = 0;

  // The whole content as it would be written.
  String GetText();

protected:
  class TIniData;
  std::unique_ptr<TIniData> FData;
  String FFileName;

  // Makes the data current before a read (TIniFile reloads a changed file).
  virtual void BeforeRead() {}
  // Called after every change of the data.
  virtual void Changed() = 0;
  void LoadFromDisk();
  void SaveToDisk();
};

class TMemIniFile : public TCustomIniFile {
  BX_CLASS(TMemIniFile, TCustomIniFile)
public:
  // Reads the file when it exists; a missing file starts empty.
  explicit TMemIniFile(const String& FileName);
  ~TMemIniFile() override;

  void UpdateFile() override;
  // Forgets the content (written by the next UpdateFile).
  void Clear();
  // Replaces the content with the lines of Text.
  void SetText(const String& Text);
  bool Modified() const { return FModified; }

protected:
  void Changed() override { FModified = true; }

private:
  bool FModified = false;
};

class TIniFile : public TCustomIniFile {
  BX_CLASS(TIniFile, TCustomIniFile)
public:
  explicit TIniFile(const String& FileName);
  ~TIniFile() override;

  void UpdateFile() override {}

protected:
  void BeforeRead() override;
  void Changed() override;

private:
  struct TStamp {
    bool Exists = false;
    Int64 Size = 0;
    Int64 MTimeNs = 0;
    UInt64 Inode = 0;
  } FStamp;
  TStamp CurrentStamp() const;
};
