#include "platform/rtl/Registry.h"

#include "platform/rtl/Exceptions.h"

TRegistry::TRegistry() : FStore(std::make_unique<TSettingsStore>(CurrentUser)) { FStore->BeginUpdate(); }

TRegistry::~TRegistry() {
  if (!FLazyWrite) return;
  try {
    FStore->EndUpdate();
  } catch (const Exception&) {
    // Nothing can report it here: the file keeps what it held (see Flush).
  }
}

void TRegistry::Flush() {
  if (!FLazyWrite) return;
  // Ending the batch writes; a new one starts for the changes to come, however the write ends.
  struct TRestart {
    TSettingsStore& Store;
    ~TRestart() { Store.BeginUpdate(); }
  } restart{*FStore};
  FStore->EndUpdate();
}

void TRegistry::SetRootKey(const String& Value) {
  if (Value == FStore->RootName()) return;
  Flush();
  FStore->SetRootName(Value);
}

void TRegistry::SetLazyWrite(bool Value) {
  if (Value == FLazyWrite) return;
  if (Value) {
    FLazyWrite = true;
    FStore->BeginUpdate();
    return;
  }
  FLazyWrite = false;
  FStore->EndUpdate();
}

bool TRegistry::OpenKey(const String& Key, bool CanCreate) { return FStore->OpenKey(Key, CanCreate); }

bool TRegistry::OpenKeyReadOnly(const String& Key) { return FStore->OpenKeyReadOnly(Key); }

void TRegistry::CloseKey() { FStore->CloseKey(); }
