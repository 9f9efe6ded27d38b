#include "qor/uQor_XML.h"

#include <algorithm>

#include "platform/classes/TypInfo.h"
#include "platform/rtl/DateTime.h"
#include "platform/rtl/Exceptions.h"
#include "platform/rtl/Files.h"
#include "platform/rtl/SysUtils.h"
#include "qor/uQor_String.h"

void TQor_XML::PublishProperties(TPublisher<TQor_XML>& P) {
  P.Property("Filename", &TQor_XML::GetFilename, &TQor_XML::SetFilename);
  P.Property("Active", &TQor_XML::GetActive, &TQor_XML::SetActive);
  P.Property("SaveBackups", &TQor_XML::SaveBackups, &TQor_XML::SetSaveBackups);
}

TQor_XML::TQor_XML(TComponent* AOwner)
    : TComponent(AOwner),
      FDocument(std::make_unique<TXMLDocument>()),
      FListeners(std::make_unique<TQor_Listeners>(this)) {}

TQor_XML::~TQor_XML() {
  FDocument.reset();
  FListeners.reset();
}

void TQor_XML::CheckNotEof() const {
  if (Eof()) throw Exception(std::string(ClassName()) + ".GetValue - End of iteration");
}

TQor_XML* TQor_XML::Next() {
  CheckNotEof();
  ++FIndex;
  return this;
}

IXMLNode TQor_XML::CurrentNode() const {
  CheckNotEof();
  return FNodes[static_cast<size_t>(FIndex)];
}

std::string TQor_XML::NodeName() const { return CurrentNode().NodeName(); }

void TQor_XML::SetLocalNamespaces(std::vector<std::string> Names) {
  FLocalNamespaces = std::move(Names);
  FindLocalPrefixes();
}

void TQor_XML::FindLocalPrefixes() {
  FLocalPrefixes.clear();
  if (FLocalNamespaces.empty() || !FDocument->Active()) return;
  for (const auto& [Prefix, Name] : FDocument->NamespacePrefixes())
    if (std::find(FLocalNamespaces.begin(), FLocalNamespaces.end(), Name) != FLocalNamespaces.end() &&
        std::find(FLocalPrefixes.begin(), FLocalPrefixes.end(), Prefix) == FLocalPrefixes.end())
      FLocalPrefixes.push_back(Prefix);
}

std::string TQor_XML::ElementName(const IXMLNode& Node) const {
  std::string Name = Node.NodeName();
  if (FLocalPrefixes.empty()) return Name;
  const size_t Colon = Name.find(':');
  if (Colon == std::string::npos || Node.NodeType() != ntElement) return Name;
  for (const std::string& Prefix : FLocalPrefixes)
    if (Prefix.size() == Colon && Name.compare(0, Colon, Prefix) == 0) return Name.substr(Colon + 1);
  return Name;
}

std::string TQor_XML::NewElementName(const IXMLNode& Parent, const std::string& Name) const {
  if (FLocalPrefixes.empty() || !Parent || Parent.NodeType() != ntElement) return Name;
  const std::string ParentName = Parent.NodeName();
  const size_t Colon = ParentName.find(':');
  if (Colon == std::string::npos) return Name;
  for (const std::string& Prefix : FLocalPrefixes)
    if (Prefix.size() == Colon && ParentName.compare(0, Colon, Prefix) == 0) return Prefix + ":" + Name;
  return Name;
}

namespace {

// The first child of Node whose name, as XML matches it and upper-cased, equals UpperName.
IXMLNode FindChildUpper(const TQor_XML& XML, const IXMLNode& Node, const std::string& UpperName) {
  for (IXMLNode child = Node.FirstChild(); child; child = child.NextSibling())
    if (qorUpperEquals(XML.ElementName(child), UpperName)) return child;
  return IXMLNode();
}

}  // namespace

Variant TQor_XML::GetValue(const std::string& Name) const {
  IXMLNode child = FindChildUpper(*this, CurrentNode(), AnsiUpperCase(Name));
  if (!child) return Null();
  std::string text = child.JoinedText();
  return text.empty() ? Null() : Variant(std::move(text));
}

void TQor_XML::SetValue(const std::string& Name, const Variant& Value) {
  IXMLNode node = CurrentNode();
  IXMLNode child = FindChildUpper(*this, node, AnsiUpperCase(Name));
  if (Value.IsNull()) {
    if (child) node.ChildNodes().Remove(child);
    return;
  }
  if (!child) child = node.AddChild(NewElementName(node, Name));
  child.SetText(VarToStr(Value));
}

bool TQor_XML::HasChild(const std::string& Name) const {
  if (Eof()) throw ERangeError(std::string(ClassName()) + ".HasChild - No current node");
  IXMLNode node = FNodes[static_cast<size_t>(FIndex)];
  for (IXMLNode child = node.FirstChild(); child; child = child.NextSibling())
    if (ElementName(child) == Name) return true;
  return false;
}

void TQor_XML::SetNodes(std::vector<IXMLNode> Nodes) {
  FNodes = std::move(Nodes);
  FIndex = 0;
}

void TQor_XML::SelectChildren(const std::string& Names) {
  IXMLNode node = CurrentNode();
  const std::string upperNames = AnsiUpperCase(Names);
  std::vector<IXMLNode> nodes;
  for (IXMLNode child = node.FirstChild(); child; child = child.NextSibling())
    if (upperNames.empty() || qorInFieldList(AnsiUpperCase(ElementName(child)), upperNames, ',', 0))
      nodes.push_back(child);
  SetNodes(std::move(nodes));
}

void TQor_XML::SelectParent() { SetNodes({CurrentNode().ParentNode()}); }

void TQor_XML::SelectRoot() { SetNodes({FDocument->DocumentElement()}); }

void TQor_XML::Iterate(const IXMLNode& Node) {
  if (!Node) throw Exception(std::string(ClassName()) + ".Iterate - Node is nil");
  // In the node set's own room: a walk over every row of a large tree iterates once per row.
  FNodes.assign(1, Node);
  FIndex = 0;
}

IXMLNode TQor_XML::AddChild(const std::string& Name) {
  IXMLNode node = CurrentNode();
  return node.AddChild(NewElementName(node, Name));
}

IXMLNode TQor_XML::CopyNode() {
  IXMLNode node = CurrentNode();
  IXMLNode copy = node.CloneNode(true);
  node.ParentNode().ChildNodes().Add(copy);
  return copy;
}

void TQor_XML::DeleteNode() {
  IXMLNode node = CurrentNode();
  IXMLNode parent = node.ParentNode();
  if (parent) parent.ChildNodes().Remove(node);
}

void TQor_XML::MoveNode(const IXMLNodeList& List, int Index) {
  IXMLNode node = CurrentNode();
  IXMLNodeList target = List.Owner() ? List : FDocument->DocumentElement().ChildNodes();
  IXMLNode parent = node.ParentNode();
  if (parent) parent.ChildNodes().Remove(node);
  if (Index == -1)
    target.Add(node);
  else
    target.Insert(Index, node);
}

void TQor_XML::Push() { FStack.push_back(TQor_XML_StackItem{FNodes, FIndex}); }

void TQor_XML::Pop() {
  if (FStack.empty()) throw Exception(std::string(ClassName()) + ".Pop - No items on stack");
  TQor_XML_StackItem& top = FStack.back();
  FNodes = std::move(top.Nodes);
  FIndex = top.Index;
  FStack.pop_back();
}

void TQor_XML::Reload() {
  SetActive(false);
  SetActive(true);
}

bool TQor_XML::IsModified() const { return FDocument->Active() && FDocument->Modified(); }

bool TQor_XML::GetActive() const { return FDocument->Active(); }

void TQor_XML::SetActive(bool Value) {
  if (Value == GetActive()) return;
  FDocument->SetActive(Value);  // a file that cannot be read raises here, changing nothing
  FNodes.clear();
  FIndex = -1;
  FStack.clear();
  FLocalPrefixes.clear();
  if (FDocument->Active()) {
    if (!FDocument->DocumentElement()) {
      // An empty file reads as an empty "Document": no change of the file, nothing to save.
      if (FDocument->ChildNodes().Count() == 0) FDocument->LoadFromXML("<Document/>");
      else FDocument->AddChild("Document");
    }
    SetNodes({FDocument->DocumentElement()});
    try {
      FindLocalPrefixes();
      if (OnCheckDocument) OnCheckDocument(*this);
    } catch (...) {
      // A refused document is closed again before anyone learns it was open.
      FNodes.clear();
      FIndex = -1;
      FLocalPrefixes.clear();
      FDocument->SetActive(false);
      throw;
    }
  }
  FListeners->Notify(0);
}

std::string TQor_XML::GetFilename() const { return FDocument->FileName(); }

void TQor_XML::SetFilename(const std::string& Value) {
  if (Value == FDocument->FileName()) return;
  // The document closes when its file name changes; close it here first, so the cursor and
  // the listeners learn of it.
  SetActive(false);
  FDocument->SetFileName(Value);
}

std::string TQor_XML::BackupName(const std::string& FileName, double Time) {
  if (!FileExists(FileName)) return std::string();
  std::string folder = ExtractFilePath(FileName) + "Backup";
  if (!DirectoryExists(folder)) CreateDir(folder);
  std::string name = DirectoryExists(folder)
                         ? IncludeTrailingPathDelimiter(folder) + ExtractFileName(FileName)
                         : FileName;
  name += ".Backup_" + FormatDateTime("yyyymmdd_hhmmss", Time);
  // Two saves within one second keep both backups: the later one gets a counter.
  std::string candidate = name;
  for (int counter = 2; FileOrDirectoryExists(candidate); ++counter)
    candidate = name + "_" + std::to_string(counter);
  return candidate;
}

void TQor_XML::BackupFile(const std::string& FileName) {
  std::string backup = BackupName(FileName, Now());
  if (backup.empty()) return;
  if (!CopyFile(FileName, backup, true))
    throw EInOutError(std::string(ClassName()) + ".SaveToFile - Cannot make the backup copy " +
                      backup + " of " + FileName + "; the file was not saved");
}

void TQor_XML::SaveToFile(const std::string& FileName) {
  const std::string target = FileName.empty() ? FDocument->FileName() : FileName;
  if (FSaveBackups) BackupFile(target);
  FDocument->SaveToFile(FileName);
  // A save of this file that was cut off (the program killed) left its temporary file beside
  // it: it goes now.
  RemoveStaleTempFiles(target);
}
