#include "platform/rtl/IniFiles.h"

#include <sys/stat.h>

#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstring>

#include "platform/rtl/Exceptions.h"
#include "platform/rtl/Files.h"
#include "platform/rtl/IniText.h"
#include "platform/rtl/Lists.h"

// --- TCustomIniFile::TIniData -----------------------------------------------------------------------

class TCustomIniFile::TIniData : public TIniText {};

// --- TCustomIniFile ---------------------------------------------------------------------------------

TCustomIniFile::TCustomIniFile(const String& FileName)
    : FData(std::make_unique<TIniData>()), FFileName(ResolveConfigFileName(FileName)) {}

TCustomIniFile::~TCustomIniFile() = default;

void TCustomIniFile::LoadFromDisk() {
  FData->Clear();
  FData->LoadFailed = false;
  std::string content;
  try {
    content = ReadFileText(FFileName);
  } catch (const Exception&) {
    // A missing file is an empty one; a file that exists but cannot be read must never be
    // replaced by what little we know of it.
    if (FileOrDirectoryExists(FFileName)) FData->LoadFailed = true;
    return;
  }
  FData->Parse(content);
}

void TCustomIniFile::SaveToDisk() {
  if (FData->LoadFailed)
    throw EIniFileException("Unable to write to " + FFileName);   // never replace a file we could not read
  try {
    if (IsBareFileName(ExtractFileName(FFileName)) && ExtractFileDir(FFileName) == GetUserConfigDir())
      ForceDirectories(GetUserConfigDir());
    WriteFileText(FFileName, FData->Serialize());
  } catch (const EIniFileException&) {
    throw;
  } catch (const Exception&) {
    throw EIniFileException("Unable to write to " + FFileName);
  }
}

bool TCustomIniFile::SectionExists(const String& Section) {
  BeforeRead();
  return FData->FindSection(Section) != TIniText::npos;
}

bool TCustomIniFile::ValueExists(const String& Section, const String& Ident) {
  BeforeRead();
  return FData->FindEntry(Section, Ident) != TIniText::npos;
}

String TCustomIniFile::ReadString(const String& Section, const String& Ident, const String& Default) {
  BeforeRead();
  const size_t i = FData->FindEntry(Section, Ident);
  return i == TIniText::npos ? Default : FData->Lines[i].Value();
}

void TCustomIniFile::WriteString(const String& Section, const String& Ident, const String& Value) {
  TIniText::CheckSection(Section);
  TIniText::CheckIdent(Ident);
  TIniText::CheckValue(Ident, Value);
  BeforeRead();
  if (FData->SetValue(Section, Ident, Value)) Changed();
}

Integer TCustomIniFile::ReadInteger(const String& Section, const String& Ident, Integer Default) {
  const String s = ReadString(Section, Ident, String());
  Integer v = 0;
  return TIniText::ParseInteger(s, v) ? v : Default;
}

void TCustomIniFile::WriteInteger(const String& Section, const String& Ident, Integer Value) {
  WriteString(Section, Ident, std::to_string(Value));
}

bool TCustomIniFile::ReadBool(const String& Section, const String& Ident, bool Default) {
  return ReadInteger(Section, Ident, Default ? 1 : 0) != 0;
}

void TCustomIniFile::WriteBool(const String& Section, const String& Ident, bool Value) {
  WriteString(Section, Ident, Value ? "1" : "0");
}

double TCustomIniFile::ReadFloat(const String& Section, const String& Ident, double Default) {
  const String s = ReadString(Section, Ident, String());
  double v = 0;
  return TIniText::ParseFloat(s, v) ? v : Default;
}

void TCustomIniFile::WriteFloat(const String& Section, const String& Ident, double Value) {
  WriteString(Section, Ident, TIniText::FormatFloat(Value));
}

std::vector<String> TCustomIniFile::SectionKeys(const String& Section) {
  BeforeRead();
  return FData->Keys(Section);
}

std::vector<String> TCustomIniFile::SectionNames() {
  BeforeRead();
  return FData->Sections();
}

std::vector<std::pair<String, String>> TCustomIniFile::SectionValues(const String& Section) {
  BeforeRead();
  return FData->Values(Section);
}

void TCustomIniFile::ReadSection(const String& Section, TStrings& Strings) {
  FillStrings(Strings, SectionKeys(Section));
}

void TCustomIniFile::ReadSections(TStrings& Strings) { FillStrings(Strings, SectionNames()); }

void TCustomIniFile::ReadSectionValues(const String& Section, TStrings& Strings) {
  std::vector<String> lines;
  for (const auto& kv : SectionValues(Section)) lines.push_back(kv.first + "=" + kv.second);
  FillStrings(Strings, lines);
}

void TCustomIniFile::EraseSection(const String& Section) {
  BeforeRead();
  if (FData->EraseSection(Section)) Changed();
}

void TCustomIniFile::EraseSections(const std::vector<String>& Sections) {
  BeforeRead();
  if (FData->EraseSections(Sections)) Changed();
}

void TCustomIniFile::DeleteKey(const String& Section, const String& Ident) {
  BeforeRead();
  if (FData->DeleteKey(Section, Ident)) Changed();
}

String TCustomIniFile::GetText() {
  BeforeRead();
  return FData->Serialize();
}

// --- TMemIniFile ---------------------------------------------------------------------------------

TMemIniFile::TMemIniFile(const String& FileName) : TCustomIniFile(FileName) { LoadFromDisk(); }

TMemIniFile::~TMemIniFile() = default;

void TMemIniFile::UpdateFile() {
  SaveToDisk();
  FModified = false;
}

void TMemIniFile::Clear() {
  FData->Clear();
  FData->LoadFailed = false;
  FModified = true;
}

void TMemIniFile::SetText(const String& Text) {
  FData->Clear();
  FData->LoadFailed = false;
  FData->Parse(Text);
  FModified = true;
}

// --- TIniFile --------------------------------------------------------------------------------------

TIniFile::TIniFile(const String& FileName) : TCustomIniFile(FileName) {
  LoadFromDisk();
  FStamp = CurrentStamp();
}

TIniFile::~TIniFile() = default;

TIniFile::TStamp TIniFile::CurrentStamp() const {
  TStamp s;
  struct stat st{};
  if (::stat(FFileName.c_str(), &st) == 0) {
    s.Exists = true;
    s.Size = static_cast<Int64>(st.st_size);
    s.MTimeNs = static_cast<Int64>(st.st_mtim.tv_sec) * 1000000000 + st.st_mtim.tv_nsec;
    s.Inode = static_cast<UInt64>(st.st_ino);
  }
  return s;
}

void TIniFile::BeforeRead() {
  const TStamp now = CurrentStamp();
  if (now.Exists != FStamp.Exists || now.Size != FStamp.Size || now.MTimeNs != FStamp.MTimeNs ||
      now.Inode != FStamp.Inode || FData->LoadFailed) {
    LoadFromDisk();
    FStamp = now;
  }
}

void TIniFile::Changed() {
  try {
    SaveToDisk();
  } catch (...) {
    // Forget the change that did not reach the disk: the next access reads the file again.
    FStamp = TStamp();
    FStamp.Size = -1;
    throw;
  }
  FStamp = CurrentStamp();
}
