// The layout storage over INI files.

#include "ui/foundation/cxStorage.h"

#include <charconv>

#include "platform/rtl/SysUtils.h"
#include "platform/rtl/Variants.h"

namespace {

String StorageSectionOf(const String& AParentSection, const String& AName) {
  return AParentSection.empty() ? AName : AParentSection + "/" + AName;
}

void StoreObject(TObject* AObject, const String& AParentSection, TCustomIniFile& AIni) {
  auto* Stored = dynamic_cast<ILayoutStoredObject*>(AObject);
  if (!Stored) return;
  const String Section = StorageSectionOf(AParentSection, Stored->GetStoredObjectName());
  AIni.EraseSection(Section);
  AIni.WriteString(Section, "ClassName", AObject->ClassName());
  std::vector<String> Names;
  Stored->GetStoredProperties(Names);
  for (const String& N : Names) {
    const Variant V = Stored->GetStoredPropertyValue(N);
    if (V.IsNull() || V.IsEmpty()) continue;
    AIni.WriteString(Section, N, TcxStorage::EncodeValue(V));
  }
  auto* Parent = dynamic_cast<ILayoutStoredParent*>(AObject);
  if (!Parent) return;
  std::vector<TObject*> Children;
  Parent->GetStoredChildren(Children);
  int Count = 0;
  for (TObject* C : Children) {
    auto* CS = dynamic_cast<ILayoutStoredObject*>(C);
    if (!CS) continue;
    AIni.WriteString(Section, "Child" + IntToStr(Count++), CS->GetStoredObjectName());
  }
  AIni.WriteInteger(Section, "ChildCount", Count);
  for (TObject* C : Children) StoreObject(C, Section, AIni);
}

void RestoreObject(TObject* AObject, const String& ASection, TCustomIniFile& AIni) {
  auto* Stored = dynamic_cast<ILayoutStoredObject*>(AObject);
  if (!Stored || !AIni.SectionExists(ASection)) return;
  std::vector<String> Names;
  Stored->GetStoredProperties(Names);
  for (const String& N : Names)
    if (AIni.ValueExists(ASection, N)) {
      const Variant V = TcxStorage::DecodeValue(AIni.ReadString(ASection, N, String()));
      if (!V.IsNull()) Stored->SetStoredPropertyValue(N, V);
    }
  auto* Parent = dynamic_cast<ILayoutStoredParent*>(AObject);
  if (!Parent) return;
  const int Count = AIni.ReadInteger(ASection, "ChildCount", 0);
  // The children as they are now, found by stored name; the names are taken before any value is
  // restored, since a restore may change them.
  std::vector<std::pair<String, TObject*>> Children;
  {
    std::vector<TObject*> List;
    Parent->GetStoredChildren(List);
    for (TObject* C : List)
      if (auto* CS = dynamic_cast<ILayoutStoredObject*>(C)) Children.emplace_back(CS->GetStoredObjectName(), C);
  }
  std::vector<std::pair<String, TObject*>> Order;
  for (int I = 0; I < Count; ++I) {
    const String Name = AIni.ReadString(ASection, "Child" + IntToStr(I), String());
    if (Name.empty()) continue;
    TObject* Found = nullptr;
    for (auto& [N, C] : Children)
      if (C && SameText(N, Name)) {
        Found = C;
        C = nullptr;
        break;
      }
    if (!Found) {
      const String ClassName = AIni.ReadString(StorageSectionOf(ASection, Name), "ClassName", String());
      Found = Parent->CreateStoredChild(Name, ClassName);
    }
    if (Found) Order.emplace_back(Name, Found);
  }
  for (auto& [Name, C] : Order) RestoreObject(C, StorageSectionOf(ASection, Name), AIni);
}

}  // namespace

String TcxStorage::EncodeValue(const Variant& AValue) {
  switch (AValue.VarType() & varTypeMask) {
    case varBoolean: return String("b:") + (AValue.AsBoolean() ? "1" : "0");
    case varSmallint:
    case varInteger:
    case varShortInt:
    case varByte:
    case varWord:
    case varLongWord:
    case varInt64: return "i:" + VarToStr(AValue);
    case varSingle:
    case varDouble:
    case varCurrency: {
      // "." whatever the locale.
      char Buffer[64];
      const auto R = std::to_chars(Buffer, Buffer + sizeof(Buffer), AValue.AsDouble());
      return "f:" + String(Buffer, R.ptr);
    }
    default: return "s:" + VarToStr(AValue);
  }
}

Variant TcxStorage::DecodeValue(const String& AText) {
  if (AText.size() < 2 || AText[1] != ':') return Null();
  const String Body = AText.substr(2);
  try {
    switch (AText[0]) {
      case 'b': return Variant(Body == "1");
      case 'i': return Variant(Integer(StrToInt(Body)));
      case 'f': {
        double D = 0;
        const auto R = std::from_chars(Body.data(), Body.data() + Body.size(), D);
        if (R.ec != std::errc() || R.ptr != Body.data() + Body.size()) return Null();
        return Variant(D);
      }
      case 's': return Variant(Body);
      default: return Null();
    }
  } catch (const EConvertError&) {
    return Null();
  }
}

void TcxStorage::StoreTo(TObject* AObject, TCustomIniFile& AIniFile) {
  StoreObject(AObject, String(), AIniFile);
  AIniFile.UpdateFile();
}

void TcxStorage::RestoreFrom(TObject* AObject, TCustomIniFile& AIniFile) {
  auto* Stored = dynamic_cast<ILayoutStoredObject*>(AObject);
  if (Stored) RestoreObject(AObject, Stored->GetStoredObjectName(), AIniFile);
}

void TcxStorage::StoreToIniFile(TObject* AObject, const String& AFileName) {
  TMemIniFile Ini(AFileName);
  StoreTo(AObject, Ini);
}

void TcxStorage::RestoreFromIniFile(TObject* AObject, const String& AFileName) {
  TMemIniFile Ini(AFileName);
  RestoreFrom(AObject, Ini);
}
