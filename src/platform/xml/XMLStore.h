#pragma once
// Storage of one loaded document, shared by the document object and every node handle. Only
// the XML units include this header.
//
// The tree lives in a pugixml document, parsed without entity expansion, without line-end
// or attribute-whitespace conversion and with whitespace text kept, so that text, attribute
// values, CDATA sections and comments hold the bytes of the file. Getters decode, setters
// encode. What pugixml does not keep is recorded beside the tree: the exact start tag of an
// element (or declaration) whose spelling differs from the plain form, elements written as
// <a></a> instead of <a/>, and the white space between the top-level nodes (as hidden text
// nodes of the document). Nodes taken out of the tree are moved under a hidden holder
// element and are never destroyed before the storage itself, so that handles stay valid.

#include <pugixml.hpp>

#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "platform/xml/XMLIntf.h"

enum class TXMLEncoding { Utf8, Latin1, Cp1252, Ascii };

struct TXMLStore : std::enable_shared_from_this<TXMLStore> {
  pugi::xml_document Doc;
  pugi::xml_node Limbo;  // holder of removed and not yet inserted nodes

  std::unordered_map<pugi::xml_node_struct*, std::string> RawTags;
  std::unordered_set<pugi::xml_node_struct*> OpenCloseEmpty;

  bool Bom = false;
  std::string Newline = "\n";
  bool Modified = false;
  uint64_t Version = 0;

  TXMLStore();

  // A store holding the parsed bytes (in any supported encoding). Raises EDOMParseError.
  static std::shared_ptr<TXMLStore> Parse(std::string bytes, const String& url);
  // A fresh document with an XML declaration.
  static std::shared_ptr<TXMLStore> CreateEmpty();

  // Records a change at node where: the document is modified when where is part of its tree
  // (changes to nodes outside the tree do not count). structural: the model's child lists
  // may have changed.
  void Changed(pugi::xml_node where, bool structural = true) {
    if (structural) ++Version;
    if (InTree(where)) Modified = true;
  }
  bool InTree(pugi::xml_node n) const {
    for (; n; n = n.parent()) {
      if (n == Limbo) return false;
      if (n.type() == pugi::node_document) return true;
    }
    return false;
  }

  IXMLNode Handle(pugi::xml_node n) { return n ? IXMLNode(shared_from_this(), n.internal_object()) : IXMLNode(); }
  static pugi::xml_node Node(const IXMLNode& h) { return pugi::xml_node(static_cast<pugi::xml_node_struct*>(h.FNode)); }
  static TXMLStore* Of(const IXMLNode& h) { return h.FStore.get(); }

  // The children the model shows.
  bool IsVisible(pugi::xml_node child) const;
  const std::vector<pugi::xml_node_struct*>& Children(pugi::xml_node parent);
  pugi::xml_node DocumentElement() const;
  pugi::xml_node ModelParent(pugi::xml_node n) const;

  // Tree changes (they call Changed).
  void Detach(pugi::xml_node n);  // to the holder, with its indentation
  void InsertBefore(pugi::xml_node parent, pugi::xml_node n, pugi::xml_node ref);  // ref null: append
  pugi::xml_node NewNode(pugi::xml_node_type type, const std::string& name);
  pugi::xml_node Clone(pugi::xml_node n, bool deep);
  void ClearContent(pugi::xml_node element);

  // Serialising. The declared encoding decides the bytes of a whole document.
  TXMLEncoding DeclaredEncoding() const;
  std::string Serialize(pugi::xml_node n, TXMLEncoding enc) const;
  std::string SerializeDocument() const;

private:
  std::unordered_map<pugi::xml_node_struct*, std::vector<pugi::xml_node_struct*>> FChildCache;
  uint64_t FCacheVersion = ~uint64_t(0);
};

// Text coding between the file form kept in the tree and plain UTF-8 text.
namespace XMLText {
std::string Decode(const char* raw);            // entities and character references
std::string DecodeAttribute(const char* raw);   // the same after attribute white space rules
std::string EncodeText(const std::string& s);   // &, <, > escaped; invalid characters dropped
std::string EncodeAttribute(const std::string& s);
bool IsBlank(const char* s);                    // only spaces, tabs, CR and LF (or empty)
bool IsValidName(const std::string& s);
}  // namespace XMLText
