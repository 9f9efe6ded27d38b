#pragma once
// The store kept in an INI file named after the program.

#include <memory>

#include "app/ovcfiler.h"

class TMemIniFile;

class TOvcIniFileStore : public TOvcAbstractStore {
  BX_CLASS(TOvcIniFileStore, TOvcAbstractStore)
public:
  explicit TOvcIniFileStore(TComponent* AOwner);
  ~TOvcIniFileStore() override;
  static void PublishProperties(TPublisher<TOvcIniFileStore>& P);

  // The file: the name set, else the program's file name with ".INI" for its extension and
  // no folder; a name without "." gets ".INI". With UseExeDir the program's folder goes
  // before it. A bare name lives in the per-user configuration folder.
  String IniFileName() const;
  void SetIniFileName(const String& Value) { FIniFileName = Value; }
  bool UseExeDir() const { return FUseExeDir; }
  void SetUseExeDir(bool Value) { FUseExeDir = Value; }

  String ReadString(const String& Section, const String& Name, const String& Default) override;
  void WriteString(const String& Section, const String& Name, const String& Value) override;
  void EraseSection(const String& Section) override;

protected:
  void DoOpen() override;
  void DoClose() override;

private:
  String FIniFileName;
  bool FUseExeDir = false;
  // The file's content while the store is open; what was written goes to the disk in one
  // whole write when the last user closes it.
  std::unique_ptr<TMemIniFile> FIniFile;
  bool FWritten = false;
  TMemIniFile& File();
};
