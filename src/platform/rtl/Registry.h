#pragma once
// TRegistry: the class library's access to the per-user settings store (SettingsStore.h) in
// the shape of the classic registry class: a root, a current key opened by path, and typed
// values of that key.
//
// With LazyWrite (the default) the changes made through one TRegistry are kept in memory and
// written to the store's file once: by Flush, or when the TRegistry is freed (a failure there
// cannot be reported; callers that must know call Flush, which raises ERegistryException).
// Without LazyWrite every change is written at once.

#include <memory>

#include "platform/rtl/SettingsStore.h"

class TStrings;

class TRegistry : public TObject {
  BX_CLASS(TRegistry, TObject)
public:
  // The root names of the store.
  static constexpr const char* CurrentUser = "HKEY_CURRENT_USER";

  TRegistry();
  ~TRegistry() override;

  // The tree the keys are in ("HKEY_CURRENT_USER" by default); switching closes the key and
  // writes what is pending.
  const String& RootKey() const { return FStore->RootName(); }
  void SetRootKey(const String& Value);
  bool LazyWrite() const { return FLazyWrite; }
  // Turning LazyWrite off writes what is pending.
  void SetLazyWrite(bool Value);

  // Key paths: a leading "\" is absolute, else relative to the current key.
  bool OpenKey(const String& Key, bool CanCreate);
  bool OpenKeyReadOnly(const String& Key);
  void CloseKey();
  const String& CurrentPath() const { return FStore->CurrentPath(); }
  bool CreateKey(const String& Key) { return FStore->CreateKey(Key); }
  bool DeleteKey(const String& Key) { return FStore->DeleteKey(Key); }
  bool KeyExists(const String& Key) { return FStore->KeyExists(Key); }
  bool HasSubKeys() { return FStore->HasSubKeys(); }
  void GetKeyNames(TStrings& Strings) { FStore->GetKeyNames(Strings); }
  void GetValueNames(TStrings& Strings) { FStore->GetValueNames(Strings); }

  bool ValueExists(const String& Name) { return FStore->ValueExists(Name); }
  bool DeleteValue(const String& Name) { return FStore->DeleteValue(Name); }
  // -1 when the value does not exist.
  Integer GetDataSize(const String& Name) { return FStore->GetDataSize(Name); }
  String ReadString(const String& Name) { return FStore->ReadString(Name); }
  void WriteString(const String& Name, const String& Value) { FStore->WriteString(Name, Value); }
  Integer ReadInteger(const String& Name) { return FStore->ReadInteger(Name); }
  void WriteInteger(const String& Name, Integer Value) { FStore->WriteInteger(Name, Value); }
  bool ReadBool(const String& Name) { return FStore->ReadBool(Name); }
  void WriteBool(const String& Name, bool Value) { FStore->WriteBool(Name, Value); }
  Integer ReadBinaryData(const String& Name, void* Buffer, Integer BufSize) {
    return FStore->ReadBinaryData(Name, Buffer, BufSize);
  }
  void WriteBinaryData(const String& Name, const void* Buffer, Integer BufSize) {
    FStore->WriteBinaryData(Name, Buffer, BufSize);
  }

  // Writes the pending changes now (one file write; none when nothing changed).
  void Flush();
  // The store underneath (its file name, its write count).
  TSettingsStore& Store() { return *FStore; }

private:
  std::unique_ptr<TSettingsStore> FStore;
  bool FLazyWrite = true;
};
