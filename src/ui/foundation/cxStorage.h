#pragma once
// The layout storage: saves and restores the layout of stored objects (ILayoutStoredObject) and
// their stored children (ILayoutStoredParent) in an INI file, one section per object.
//
// An object's section is its parent's section name, a slash and its stored name (the top object
// has its stored name alone). A section holds the object's values under their names, each value
// written with its kind ("i:" integer, "b:" Boolean, "f:" floating point, "s:" text), the class
// name of the object ("ClassName") and, for a parent, its children's stored names in order
// ("ChildCount", "Child0", "Child1", ...). Restoring applies an object's values, then its
// children's; a stored child the parent does not have is asked of the parent
// (CreateStoredChild), and skipped when the parent makes none. Values the object does not
// name (Null) are not written.

#include "platform/rtl/IniFiles.h"
#include "ui/foundation/cxClasses.h"

class TcxStorage {
public:
  // The object (a TObject that implements ILayoutStoredObject) and its stored children.
  static void StoreTo(TObject* AObject, TCustomIniFile& AIniFile);
  static void RestoreFrom(TObject* AObject, TCustomIniFile& AIniFile);
  // The same through a file of the given name (read and written as a whole).
  static void StoreToIniFile(TObject* AObject, const String& AFileName);
  static void RestoreFromIniFile(TObject* AObject, const String& AFileName);
  // The value as written and read back ("i:12", "b:1", "s:text"); Null for a text of no kind.
  static String EncodeValue(const Variant& AValue);
  static Variant DecodeValue(const String& AText);
};
