#include "app/ovcstore.h"

#include "platform/rtl/Files.h"
#include "platform/rtl/IniFiles.h"

TOvcIniFileStore::TOvcIniFileStore(TComponent* AOwner) : TOvcAbstractStore(AOwner) {}

TOvcIniFileStore::~TOvcIniFileStore() = default;

void TOvcIniFileStore::PublishProperties(TPublisher<TOvcIniFileStore>& P) {
  P.Property("IniFileName", &TOvcIniFileStore::FIniFileName, &TOvcIniFileStore::SetIniFileName);
  P.Property("UseExeDir", &TOvcIniFileStore::UseExeDir, &TOvcIniFileStore::SetUseExeDir).Default(false);
}

String TOvcIniFileStore::IniFileName() const {
  String name = FIniFileName;
  if (name.empty() && !ComponentState().Contains(csDesigning))
    name = ChangeFileExt(ExtractFileName(GetExeFileName()), ".INI");
  if (!name.empty() && name.find('.') == String::npos) name += ".INI";
  if (FUseExeDir) name = IncludeTrailingPathDelimiter(ExtractFilePath(GetExeFileName())) + name;
  return name;
}

void TOvcIniFileStore::DoOpen() {
  FIniFile = std::make_unique<TMemIniFile>(IniFileName());
  FWritten = false;
}

void TOvcIniFileStore::DoClose() {
  // The file object goes however the write ends.
  std::unique_ptr<TMemIniFile> Closing = std::move(FIniFile);
  if (Closing && FWritten) Closing->UpdateFile();
}

TMemIniFile& TOvcIniFileStore::File() {
  if (!FIniFile) throw EOvcException("The store is not open");
  return *FIniFile;
}

String TOvcIniFileStore::ReadString(const String& Section, const String& Name, const String& Default) {
  return File().ReadString(Section, Name, Default);
}

void TOvcIniFileStore::WriteString(const String& Section, const String& Name, const String& Value) {
  File().WriteString(Section, Name, Value);
  FWritten = true;
}

void TOvcIniFileStore::EraseSection(const String& Section) {
  File().EraseSection(Section);
  FWritten = true;
}
