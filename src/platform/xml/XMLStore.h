#pragma once
// Storage of one loaded document, shared by the document object and every node handle. Only
// the XML units include this header.
//
// The tree lives in a pugixml document, parsed without entity expansion, without line-end
// or attribute-whitespace conversion and with whitespace text kept, so that text, attribute
// values, CDATA sections and comments hold the bytes of the file. Getters decode, setters
// encode. What pugixml does not keep is recorded beside the tree: the exact start tag of an
// element (or declaration) whose spelling differs from the plain form, end tags with white
// space, elements written as
// <a></a> instead of <a/>, and the white space between the top-level nodes (as hidden text
// nodes of the document). Nodes taken out of the tree are moved under a hidden holder
// element and are never destroyed before the storage itself, so that handles stay valid.

#include <pugixml.hpp>

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>
#include <utility>
#include <vector>

#include "platform/xml/XMLIntf.h"

enum class TXMLEncoding { Utf8, Latin1, Cp1252, Ascii };

// Bytes of a document to parse, in memory of pugixml's allocator, so that the parsed document
// can take the buffer over instead of copying it.
class TXMLBuffer {
public:
  explicit TXMLBuffer(size_t size);  // raises std::bad_alloc
  TXMLBuffer(const char* data, size_t size);
  TXMLBuffer(TXMLBuffer&& other) noexcept : FData(other.FData), FSize(other.FSize) { other.FData = nullptr; }
  TXMLBuffer& operator=(TXMLBuffer&& other) noexcept {
    std::swap(FData, other.FData);
    std::swap(FSize, other.FSize);
    return *this;
  }
  ~TXMLBuffer();
  char* Data() const { return FData; }
  size_t Size() const { return FSize; }
  void Shrink(size_t size) { if (size < FSize) FSize = size; }
  char* Release() {
    char* p = FData;
    FData = nullptr;
    return p;
  }

private:
  char* FData;
  size_t FSize;
};

// Hands the memory of a large document back to the system once the document is freed (the
// allocator would otherwise keep the freed pages for the process). The first member of the
// store, so that it acts after everything else of the store is gone.
struct TXMLReleaseOnFree {
  size_t LoadedBytes = 0;
  ~TXMLReleaseOnFree();
};

struct TXMLStore : std::enable_shared_from_this<TXMLStore> {
  TXMLReleaseOnFree Release;
  pugi::xml_document Doc;
  pugi::xml_node Limbo;  // holder of removed and not yet inserted nodes

  std::unordered_map<pugi::xml_node_struct*, std::string> RawTags;
  std::unordered_map<pugi::xml_node_struct*, std::string> RawEndTags;  // "</a " without the '>'
  std::unordered_set<pugi::xml_node_struct*> OpenCloseEmpty;

  bool Bom = false;
  std::string Newline = "\n";
  bool Modified = false;
  uint64_t Version = 0;

  TXMLStore();

  // A store holding the parsed bytes (in any supported encoding). Raises EDOMParseError.
  // The parse works in place; original gives the bytes once more when an error found after
  // parsing needs its line and column.
  static std::shared_ptr<TXMLStore> Parse(TXMLBuffer bytes, const String& url,
                                          const std::function<std::string()>& original);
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
  using TXMLSink = std::function<void(const char*, size_t)>;
  std::string Serialize(pugi::xml_node n, TXMLEncoding enc) const;
  void Serialize(pugi::xml_node n, TXMLEncoding enc, const TXMLSink& sink) const;
  void SerializeDocument(const TXMLSink& sink) const;  // raises before writing on a bad encoding

private:
  std::unordered_map<pugi::xml_node_struct*, std::vector<pugi::xml_node_struct*>> FChildCache;
  uint64_t FCacheVersion = ~uint64_t(0);
};

// Text coding between the file form kept in the tree and plain UTF-8 text.
namespace bx_xml::text {
std::string Decode(const char* raw);            // entities and character references
std::string DecodeAttribute(const char* raw);   // the same after attribute white space rules
std::string EncodeText(const std::string& s);   // &, <, > escaped; invalid characters dropped
std::string EncodeAttribute(const std::string& s);
bool IsBlank(const char* s);                    // only spaces, tabs, CR and LF (or empty)
bool IsValidName(const std::string& s);
// What a pseudo-attribute of the XML declaration may be: a name of ASCII letters, digits and
// "_-.:" (a letter, "_" or ":" first), and a value of printable ASCII other than quotes, "<",
// ">" and "&", which the declaration holds as written.
bool IsDeclarationNameChar(char c, bool first);
bool IsDeclarationValueChar(char c);
bool IsDeclarationName(std::string_view s);
bool IsDeclarationValue(std::string_view s);
}  // namespace bx_xml::text
