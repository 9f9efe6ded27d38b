#pragma once
// The per-user settings store: a tree of keys holding named values of string, integer or
// binary data, in the shape of the classic system registry (the class library's TRegistry
// stands on it).
//
// Each root ("HKEY_CURRENT_USER", "HKEY_LOCAL_MACHINE"...) is one text file in the per-user
// configuration folder: "<config>/registry/<root>.reg". The file holds one "[key\path]" section
// per key and one line per value:
//     "Name"="text"            string (\\, \" and \n escaped)
//     "Name"=expand:"text"     string meant for variable expansion
//     "Name"=dword:0000002a    integer (32-bit, hexadecimal)
//     "Name"=hex:01,02,ff      binary data
// and "@" instead of "Name" for the key's default (unnamed) value. Key and value names compare
// without regard to case and keep their first case. Key paths use "\" between keys.
//
// The root "HKEY_CLASSES_ROOT" has no file and is read-only: a file extension's key (".kml")
// holds the file type as its default value, the type's key its description (MimeInfo.h);
// writing to it raises ERegistryException.
//
// Every change is written at once through a temporary file and a rename (or once per batch,
// see BeginUpdate); the store reads the file again when another store (or process) has
// changed it. Keys and values are found through indexes that ignore case. Lines the store cannot parse are
// kept and written back unchanged. Failures to write raise ERegistryException naming the file.

#include <memory>
#include <vector>

#include "platform/rtl/System.h"

class TStrings;

enum TRegDataType { rdUnknown, rdString, rdExpandString, rdInteger, rdBinary };

struct TRegDataInfo {
  TRegDataType RegData = rdUnknown;
  Integer DataSize = 0;   // bytes: strings count their UTF-8 bytes plus a terminating zero
};

class TSettingsStore : public TObject {
  BX_CLASS(TSettingsStore, TObject)
public:
  // RootName names the tree (and its file); default the current user's tree.
  explicit TSettingsStore(const String& RootName = "HKEY_CURRENT_USER");
  ~TSettingsStore() override;

  const String& RootName() const { return FRootName; }
  // Switches to another tree; closes the current key.
  void SetRootName(const String& RootName);
  // The file backing the current root.
  String FileName() const;

  // Key paths: a leading "\" is absolute (from the root); otherwise relative to the current
  // key. An empty path is the current key (the root when none is open).
  // Opens Key as the current key; with CanCreate, missing keys along the path are created.
  // False when the key does not exist and CanCreate is false.
  bool OpenKey(const String& Key, bool CanCreate);
  // Opens an existing key only (no creation).
  bool OpenKeyReadOnly(const String& Key);
  // Back to the root; nothing else to do, changes are already written.
  void CloseKey();
  // "\"-separated path of the current key from the root, without a leading "\"; empty at the
  // root.
  const String& CurrentPath() const { return FCurrentPath; }
  bool HasCurrentKey() const { return FHasCurrentKey; }

  // Creates Key and the missing keys above it; true when it exists afterwards.
  bool CreateKey(const String& Key);
  // Deletes Key with all its subkeys and values; false when it did not exist. Deleting the
  // current key (or one above it) moves the current key to the root.
  bool DeleteKey(const String& Key);
  bool KeyExists(const String& Key);
  bool HasSubKeys();
  // Names of the current key's direct subkeys / values, in the order they were created.
  void GetKeyNames(TStrings& Strings);
  void GetValueNames(TStrings& Strings);
  std::vector<String> KeyNames();
  std::vector<String> ValueNames();
  // Moves (or copies) a key with everything below it; false when OldName is missing or
  // NewName exists.
  bool MoveKey(const String& OldName, const String& NewName, bool Delete = true);

  // Values of the current key. An empty Name is the default value.
  bool ValueExists(const String& Name);
  bool DeleteValue(const String& Name);
  bool RenameValue(const String& OldName, const String& NewName);
  TRegDataType GetDataType(const String& Name);
  // -1 when the value does not exist.
  Integer GetDataSize(const String& Name);
  bool GetDataInfo(const String& Name, TRegDataInfo& Info);

  // A missing string value reads as ""; a value of another type raises ERegistryException
  // "Invalid data type for '<Name>'".
  String ReadString(const String& Name);
  void WriteString(const String& Name, const String& Value);
  void WriteExpandString(const String& Name, const String& Value);
  // A missing value raises ERegistryException "Failed to get data for '<Name>'"; another type
  // raises "Invalid data type for '<Name>'".
  Integer ReadInteger(const String& Name);
  void WriteInteger(const String& Name, Integer Value);
  // Stored as the integers 1 and 0; any non-zero integer reads as true.
  bool ReadBool(const String& Name);
  void WriteBool(const String& Name, bool Value);
  // Binary data; a missing value raises "Failed to get data for '<Name>'".
  std::vector<Byte> ReadBinary(const String& Name);
  void WriteBinary(const String& Name, const std::vector<Byte>& Data);
  // Copies at most BufSize bytes into Buffer and returns the value's size; raises as
  // ReadBinary, and ERegistryException when the buffer is too small.
  Integer ReadBinaryData(const String& Name, void* Buffer, Integer BufSize);
  void WriteBinaryData(const String& Name, const void* Buffer, Integer BufSize);

  // Batches: between BeginUpdate and the matching EndUpdate changes stay in memory and the file
  // is neither read again nor written; the outermost EndUpdate writes it once when something
  // changed (raising as a single write would; the changes are then dropped and the file read
  // again at the next access). Batches nest.
  void BeginUpdate();
  void EndUpdate();
  bool Updating() const { return FUpdateCount > 0; }
  // The file writes made by this store so far.
  int WriteCount() const { return FWriteCount; }

private:
  class TStoreData;
  std::unique_ptr<TStoreData> FData;
  String FRootName;
  String FCurrentPath;
  bool FHasCurrentKey = false;
  int FUpdateCount = 0;
  bool FDirty = false;
  int FWriteCount = 0;

  String ResolvePath(const String& Key) const;
  void Refresh();
  void Save();
};
