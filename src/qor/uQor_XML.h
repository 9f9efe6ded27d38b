#pragma once
// TQor_XML: a non-visual component that owns one XML document and walks it with a cursor.
//
// The cursor is a node set (an ordered list of nodes) with a current index; every navigation
// replaces the node set, and a stack of saved cursor states lets a routine save the cursor,
// walk somewhere else and restore it. Every routine that walks a document brackets its walk
// with Push and, however it ends, Pop (see TQor_XMLCursorGuard), so the caller's cursor
// survives the call.
//
// Saving first copies the previous file into a "Backup" folder beside it (when SaveBackups is
// on). Listeners are told when the document is activated or deactivated.

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/classes/Classes.h"
#include "platform/rtl/Variants.h"
#include "platform/xml/XMLDoc.h"
#include "qor/uQor_Listener.h"

struct TQor_XML_StackItem {
  std::vector<IXMLNode> Nodes;
  int Index = -1;
};

class TQor_XML : public TComponent {
  BX_CLASS(TQor_XML, TComponent)
public:
  // Published: Filename, Active, SaveBackups.
  static void PublishProperties(TPublisher<TQor_XML>& P);

  explicit TQor_XML(TComponent* AOwner);
  ~TQor_XML() override;

  // True when the node set is empty or the cursor has passed its end.
  bool Eof() const { return FNodes.empty() || FIndex >= static_cast<int>(FNodes.size()); }
  // Raises "<class>.GetValue - End of iteration" when Eof.
  void CheckNotEof() const;

  TQor_XML* Next();
  IXMLNode CurrentNode() const;
  std::string NodeName() const;

  // The text of the first child whose name equals Name ignoring case (the text of everything
  // below it joined, when it holds elements too); Null when there is none or its text is empty.
  Variant GetValue(const std::string& Name) const;
  // Sets that child's text, appending a child named Name when there is none; Null deletes it.
  void SetValue(const std::string& Name, const Variant& Value);
  // The current node has a child named exactly Name. Raises ERangeError without a current node.
  bool HasChild(const std::string& Name) const;

  // Node set := the children of the current node whose names (ignoring case) are fields of the
  // comma list Names; every child node when Names is empty.
  void SelectChildren(const std::string& Names);
  void SelectParent();
  void SelectRoot();
  // Node set := [Node]; raises "<class>.Iterate - Node is nil" for a nil node.
  void Iterate(const IXMLNode& Node);

  // Appends a new element to the current node and returns it; the cursor stays.
  IXMLNode AddChild(const std::string& Name);
  // A deep copy of the current node appended at the end of its parent's children.
  IXMLNode CopyNode();
  // Removes the current node from its parent; the node set is not changed.
  void DeleteNode();
  // Moves the current node into List (a nil list: the document element's children) at Index
  // (counted after the removal), or to its end for Index -1.
  void MoveNode(const IXMLNodeList& List, int Index);

  void Push();
  // Raises "<class>.Pop - No items on stack" on an empty stack.
  void Pop();

  // Namespaces whose elements are matched by their local name, whatever prefix a file gives
  // them (<kml:Placemark xmlns:kml="..."> then answers to "Placemark"). Elements without a
  // prefix are matched by their name as always; elements whose prefix is bound to another
  // namespace keep the prefix in their name. Takes effect at once and at every load.
  void SetLocalNamespaces(std::vector<std::string> Names);
  // The name an element answers to in every lookup of this component (SelectChildren,
  // HasChild, GetValue, SetValue): see SetLocalNamespaces.
  std::string ElementName(const IXMLNode& Node) const;
  // The name of a new element placed under Parent: Name with Parent's prefix when Parent's
  // prefix is bound to one of the local namespaces, so that new elements join the file's form.
  std::string NewElementName(const IXMLNode& Parent, const std::string& Name) const;
  // Run on every document that loads, before the listeners are told: an exception closes the
  // document again (the component stays inactive) and propagates.
  std::function<void(TQor_XML&)> OnCheckDocument;

  void Reload();
  bool IsModified() const;
  // Saves to FileName, or to the document's own file name when FileName is empty. With
  // SaveBackups on, the previous file is copied to the "Backup" folder first; a backup that
  // cannot be made raises and nothing is saved.
  void SaveToFile(const std::string& FileName = std::string());

  bool GetActive() const;
  void SetActive(bool Value);
  std::string GetFilename() const;
  // A different name closes an open document first (its listeners are told).
  void SetFilename(const std::string& Value);
  bool SaveBackups() const { return FSaveBackups; }
  void SetSaveBackups(bool Value) { FSaveBackups = Value; }

  TXMLDocument& Document() const { return *FDocument; }
  TQor_Listeners& Listeners() const { return *FListeners; }
  int StackDepth() const { return static_cast<int>(FStack.size()); }

  // The name the previous file gets in the backup folder when FileName is saved at Time
  // (a counter is added when a backup of that name exists already). Empty when FileName
  // does not exist.
  static std::string BackupName(const std::string& FileName, double Time);

private:
  void BackupFile(const std::string& FileName);
  void SetNodes(std::vector<IXMLNode> Nodes);

  void FindLocalPrefixes();

  std::vector<std::string> FLocalNamespaces;
  std::vector<std::string> FLocalPrefixes;  // the prefixes bound to them in the open document
  bool FSaveBackups = true;
  std::vector<TQor_XML_StackItem> FStack;
  std::vector<IXMLNode> FNodes;
  int FIndex = -1;
  std::unique_ptr<TXMLDocument> FDocument;
  std::unique_ptr<TQor_Listeners> FListeners;
};

// Push on construction, Pop on destruction: a walk that restores the cursor however it ends.
class TQor_XMLCursorGuard {
public:
  explicit TQor_XMLCursorGuard(TQor_XML& XML) : FXML(XML) {
    FXML.Push();
    FDepth = FXML.StackDepth();
  }
  ~TQor_XMLCursorGuard() {
    if (FXML.StackDepth() >= FDepth) FXML.Pop();
  }
  TQor_XMLCursorGuard(const TQor_XMLCursorGuard&) = delete;
  TQor_XMLCursorGuard& operator=(const TQor_XMLCursorGuard&) = delete;

private:
  TQor_XML& FXML;
  int FDepth = 0;
};
