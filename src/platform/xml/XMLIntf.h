#pragma once
// The XML document object model: nodes and node lists.
//
// IXMLNode is a shared handle to one node of a document. Copies of a handle refer to the same
// node, and two handles are equal when they refer to the same node (identity, not content).
// A handle keeps the storage of its document alive: a node stays readable and changeable
// after it was removed from its parent, after its document was closed or reloaded, and after
// the TXMLDocument itself was freed, for as long as any handle to it (or to another node of the
// same storage) exists. Nothing ever dangles. A default-constructed handle is nil; every
// operation on a nil handle raises EXMLDocError ("Invalid node: nil").
//
// Whitespace-only text between other children (the indentation of the file) is kept with the
// document so that a save writes it back as the user wrote it, but it is not part of the
// model: child lists, HasChildNodes and Text do not see it. A whitespace-only text that is the
// only child of its element is an ordinary text node. Inserting an element next to indented
// siblings repeats their indentation; removing one takes its indentation along.
//
// Text of text nodes and attribute values is handed out decoded (the five predefined
// entities and character references; an unknown entity stays as written, nothing is ever
// loaded from outside the document). Line ends inside text are left as stored.
//
// Not thread-safe: a document and its nodes belong to one thread.

#include <cstddef>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/rtl/Exceptions.h"
#include "platform/rtl/System.h"

class TXMLDocument;
struct TXMLStore;

// Errors of the document model (misuse, single-text-node rule, save failures).
BX_DECLARE_EXCEPTION(EXMLDocError, Exception)

// A document that cannot be parsed. The message names the source, the line, the column and
// the reason, such as: "/home/ann/kml/area.kml, line 12, column 7: Start-end tags mismatch".
class EDOMParseError : public EXMLDocError {
public:
  EDOMParseError(String url, Integer line, Integer linePos, Int64 filePos, String reason);
  const char* ClassName() const noexcept override { return "EDOMParseError"; }

  const String& URL() const noexcept { return FURL; }        // file name or "XML text"
  Integer Line() const noexcept { return FLine; }            // from 1
  Integer LinePos() const noexcept { return FLinePos; }      // character in the line, from 1
  Int64 FilePos() const noexcept { return FFilePos; }        // byte offset, from 0
  const String& Reason() const noexcept { return FReason; }

private:
  String FURL;
  Integer FLine;
  Integer FLinePos;
  Int64 FFilePos;
  String FReason;
};

enum TNodeType {
  ntReserved,
  ntElement,
  ntAttribute,
  ntText,
  ntCData,
  ntEntityRef,
  ntEntity,
  ntProcessingInstr,  // also the XML declaration, named "xml"
  ntComment,
  ntDocument,
  ntDocType,
  ntDocFragment,
  ntNotation
};

class IXMLNodeList;

class IXMLNode {
public:
  IXMLNode() = default;
  IXMLNode(std::nullptr_t) {}

  explicit operator bool() const { return FNode != nullptr; }
  bool IsNil() const { return FNode == nullptr; }
  // Lets a handle be used like the interface pointer it stands for: Node->Text().
  const IXMLNode* operator->() const { return this; }

  friend bool operator==(const IXMLNode& a, const IXMLNode& b) { return a.FNode == b.FNode && a.FStore == b.FStore; }
  friend bool operator==(const IXMLNode& a, std::nullptr_t) { return a.FNode == nullptr; }

  // Kind and name: the tag of an element, "#text", "#cdata-section", "#comment",
  // "#document", the target of a processing instruction ("xml" for the declaration), the
  // name of a document type.
  TNodeType NodeType() const;
  String NodeName() const;
  String LocalName() const;  // NodeName without its namespace prefix
  String Prefix() const;

  // Element: its text (below). Text, CDATA, comment, processing instruction: its content.
  // Document: empty.
  String NodeValue() const;
  void SetNodeValue(const String& value) const;

  // Element: the content of its single text or CDATA child; empty when it has no children;
  // any other content raises EXMLDocError "Element does not contain a single text node".
  // Other nodes: as NodeValue.
  String Text() const;
  // Element: its text and CDATA children joined in document order, child elements (with what
  // they hold), comments and instructions passed over ("Road<br/>x" gives "Roadx"); the same as
  // Text() when that has an answer, and never raises for mixed content. Other nodes: as Text().
  String JoinedText() const;
  // Text() without a copy where it can be had: true with View on the stored text when it reads
  // as it is stored (no reference to decode in it); false when it must be decoded, or for a
  // node other than an element (Text() then gives it). Raises as Text() does. View stays valid
  // until the document changes. For texts too large to copy lightly.
  bool TextView(std::string_view& View) const;
  // Element: when its content is a single text or CDATA node, that node gets the value (a
  // CDATA section stays a CDATA section); otherwise the whole content is replaced by one text
  // node. Other nodes: as SetNodeValue.
  void SetText(const String& value) const;
  bool IsTextElement() const;

  // Tree.
  IXMLNode ParentNode() const;  // nil for the document and for removed or new nodes
  bool HasChildNodes() const;
  IXMLNodeList ChildNodes() const;
  IXMLNode FirstChild() const;
  IXMLNode LastChild() const;
  IXMLNode NextSibling() const;
  IXMLNode PreviousSibling() const;
  // Creates an element named name and inserts it among the children at index (-1: at the end).
  IXMLNode AddChild(const String& name, Integer index = -1) const;
  // A copy of this node that belongs to no parent yet (deep: with its whole subtree).
  IXMLNode CloneNode(bool deep) const;

  // Attributes of an element (and of the declaration). A missing attribute reads empty.
  String Attribute(const String& name) const;
  void SetAttribute(const String& name, const String& value) const;
  bool HasAttribute(const String& name) const;
  void RemoveAttribute(const String& name) const;
  std::vector<String> AttributeNames() const;

  // The node as XML text, as a save would write it (UTF-8).
  String XML() const;

  // Identity of the node within its document (nodes of two documents may share it), and its
  // document's storage: together they tell one node from every other.
  const void* Id() const { return FNode; }
  const void* DocumentId() const { return FStore.get(); }

private:
  friend class IXMLNodeList;
  friend class TXMLDocument;
  friend struct TXMLStore;
  IXMLNode(std::shared_ptr<TXMLStore> store, void* node) : FStore(std::move(store)), FNode(node) {}
  void Check() const;

  std::shared_ptr<TXMLStore> FStore;
  void* FNode = nullptr;  // the node's index in FStore
};

// The live child list of a node. Index operations count the children that the model shows
// (see above); any change of the document is seen at once.
class IXMLNodeList {
public:
  IXMLNodeList() = default;

  Integer Count() const;
  // Raises EListError "List index out of bounds (n)" for a bad index.
  IXMLNode Nodes(Integer index) const;
  IXMLNode operator[](Integer index) const { return Nodes(index); }
  // The first child element with exactly that name, or nil.
  IXMLNode FindNode(const String& name) const;
  IXMLNode First() const;  // nil when empty
  IXMLNode Last() const;
  Integer IndexOf(const IXMLNode& node) const;  // -1 when not a child
  Integer IndexOf(const String& name) const;

  // Add appends and returns the new index. Insert puts the node at index (-1 or Count: at the
  // end). A node that sits elsewhere in the same document is moved; when it is already in
  // this list it is taken out first and index counts without it. A node of another document,
  // the node itself or one of its ancestors raises EXMLDocError.
  Integer Add(const IXMLNode& node) const;
  void Insert(Integer index, const IXMLNode& node) const;
  // Remove takes the node out of the list and returns the index it had (-1: not a child).
  // Delete does the same by index or by name. The removed node stays valid.
  Integer Remove(const IXMLNode& node) const;
  Integer Delete(Integer index) const;
  Integer Delete(const String& name) const;
  // Puts newNode in place of oldNode and returns oldNode.
  IXMLNode ReplaceNode(const IXMLNode& oldNode, const IXMLNode& newNode) const;
  void Clear() const;
  IXMLNode Owner() const { return FOwner; }

  class iterator {
  public:
    iterator(const IXMLNodeList* list, Integer i) : FList(list), FIndex(i) {}
    IXMLNode operator*() const { return FList->Nodes(FIndex); }
    iterator& operator++() { ++FIndex; return *this; }
    bool operator!=(const iterator& o) const { return FIndex != o.FIndex; }
  private:
    const IXMLNodeList* FList;
    Integer FIndex;
  };
  iterator begin() const { return iterator(this, 0); }
  iterator end() const { return iterator(this, Count()); }

private:
  friend class IXMLNode;
  friend class TXMLDocument;
  explicit IXMLNodeList(IXMLNode owner) : FOwner(std::move(owner)) {}
  IXMLNode FOwner;
};

template <>
struct std::hash<IXMLNode> {
  size_t operator()(const IXMLNode& n) const noexcept {
    return std::hash<const void*>()(n.Id()) * 31u + std::hash<const void*>()(n.DocumentId());
  }
};
