#pragma once
// Storage of one loaded document, shared by the document object and every node handle. Only
// the XML units include this header.
//
// The file is parsed in place (without entity expansion, without line-end or
// attribute-whitespace conversion and with whitespace text kept), so that text, attribute
// values, CDATA sections and comments hold the bytes of the file. The parsed buffer stays with
// the store (the reader of the common form packs the strings to its front, each string that
// repeats a short one just before held once, and gives the rest back), and the tree lies beside
// it as compact records: per node its kind, three 32-bit
// links (parent, next sibling, previous sibling, the first child's being the last child; the
// first child follows from the kind, see TRec) and its name or value as a 32-bit reference into
// the buffer, or to a string of the store's own once the node was changed. Attributes are
// records of their own, reached from their element through a table, since most elements have
// none. A large file thus costs less than its own bytes and a record of 17 bytes per node,
// where a heap node per element would cost three times the file.
//
// Getters decode, setters encode. What the parser does not keep is recorded beside the tree: the
// exact start tag of an element (or declaration) whose spelling differs from the plain form,
// end tags with white space, elements written as <a></a> instead of <a/>, and the white space
// between the top-level nodes (as hidden text nodes of the document). Nodes taken out of the
// tree are moved under a hidden holder element and are never destroyed before the storage
// itself, so that handles stay valid.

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

// Bytes of a document to parse. The store keeps them once parsed: names and values of the tree
// point into them.
class TXMLBuffer {
public:
  explicit TXMLBuffer(size_t size);  // raises std::bad_alloc
  TXMLBuffer(const char* data, size_t size);
  TXMLBuffer() : FData(nullptr), FSize(0) {}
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
  // Keeps the first size bytes and hands the memory of the rest back.
  void Fit(size_t size);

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

// Node kinds of the store.
enum TXKind : uint8_t {
  xkNull,
  xkDocument,
  xkElement,
  xkPcdata,
  xkCdata,
  xkComment,
  xkPi,
  xkDeclaration,
  xkDoctype
};

struct TXMLStore;
class TXNode;

// The first attribute of each element (or declaration) that has attributes, by node. A document
// is read in order, so its elements come with rising numbers: their entries go into a sorted
// list of eight bytes each. An element that gets its first attribute later, below the end of
// that list, goes into a table beside it. A table alone would cost about five times as much an
// entry, and a file converted from a GIS layer has several elements with attributes in every
// placemark.
class TXFirstAttributes {
public:
  // 0: none.
  uint32_t Find(uint32_t node) const;
  void Set(uint32_t node, uint32_t attribute);
  void Erase(uint32_t node);
  void Clear();
  size_t HeldBytes() const;

private:
  static constexpr size_t kNone = ~size_t(0);
  size_t Sorted(uint32_t node) const;  // the place of node's entry in FSorted, or kNone
  std::vector<std::pair<uint32_t, uint32_t>> FSorted;  // an erased entry keeps its place with 0
  std::unordered_map<uint32_t, uint32_t> FLater;
  mutable size_t FHint = 0;  // the place of the entry found last
};

// An attribute of an element or of the declaration (a light reference, like TXNode).
class TXAttr {
public:
  TXAttr() = default;
  TXAttr(TXMLStore* s, uint32_t i) : S(s), I(i) {}
  explicit operator bool() const { return I != 0; }
  const char* name() const;
  const char* value() const;
  TXAttr next_attribute() const;
  void set_value(const char* v) const;
  uint32_t id() const { return I; }

private:
  TXMLStore* S = nullptr;
  uint32_t I = 0;
};

// A node of a store: the store and the node's index (0: no node). Reading a missing relative
// (the parent of the document, the next sibling of the last child) gives the null node, and
// every query of the null node answers empty.
class TXNode {
public:
  TXNode() = default;
  TXNode(TXMLStore* s, uint32_t i) : S(i ? s : nullptr), I(i) {}
  explicit operator bool() const { return I != 0; }
  bool operator!() const { return I == 0; }
  friend bool operator==(TXNode a, TXNode b) { return a.I == b.I; }
  friend bool operator!=(TXNode a, TXNode b) { return a.I != b.I; }
  uint32_t id() const { return I; }

  TXKind type() const;
  const char* name() const;   // element, processing instruction; "" otherwise
  const char* value() const;  // text, CDATA, comment, processing instruction, document type
  void set_name(const char* v) const;
  void set_value(const char* v) const;

  TXNode parent() const;
  TXNode first_child() const;
  TXNode last_child() const;
  TXNode next_sibling() const;
  TXNode previous_sibling() const;

  TXAttr first_attribute() const;
  TXAttr attribute(const char* name) const;
  TXAttr append_attribute(const char* name) const;
  bool remove_attribute(const char* name) const;

  // New nodes and moves; null when the kind cannot go there (as the parser would never place
  // it), when ref is no child of this node, or when a node would go into its own subtree.
  TXNode append_child(TXKind kind) const;
  TXNode prepend_child(TXKind kind) const;
  TXNode insert_child_before(TXKind kind, TXNode ref) const;
  TXNode append_move(TXNode n) const;
  TXNode insert_move_before(TXNode n, TXNode ref) const;
  TXNode append_copy(TXNode n) const;  // with its whole subtree

private:
  TXMLStore* S = nullptr;
  uint32_t I = 0;
};

struct TXMLStore : std::enable_shared_from_this<TXMLStore> {
  TXMLReleaseOnFree Release;
  TXNode Limbo;  // holder of removed and not yet inserted nodes

  std::unordered_map<uint32_t, std::string> RawTags;
  std::unordered_map<uint32_t, std::string> RawEndTags;  // "</a " without the '>'
  std::unordered_set<uint32_t> OpenCloseEmpty;

  bool Bom = false;
  std::string Newline = "\n";
  bool Modified = false;
  uint64_t Version = 0;
  bool ParsedFast = false;  // read by the reader of the common form (for tests)
  bool Layout = true;       // the indentation was kept (see Parse)

  TXMLStore();
  TXMLStore(const TXMLStore&) = delete;
  TXMLStore& operator=(const TXMLStore&) = delete;

  // A store holding the parsed bytes (in any supported encoding). Raises EDOMParseError.
  // The parse works in place; original gives the bytes once more when an error found after
  // parsing needs its line and column, or when the reader of the common form gave up after
  // packing. commonForm false leaves every document to the general parser (tests compare the
  // two readers). layout false leaves out the white space that shares its element with other
  // children (the indentation, which the model does not show): a document to read, not to save
  // (SerializeDocument raises), in fewer records.
  static std::shared_ptr<TXMLStore> Parse(TXMLBuffer bytes, const String& url,
                                          const std::function<std::string()>& original, bool commonForm = true,
                                          bool layout = true);
  // A fresh document with an XML declaration.
  static std::shared_ptr<TXMLStore> CreateEmpty();

  // The bytes the document's text, its node and attribute records and the tables beside them
  // take (what a reader keeps once the document is read; not the room kept for edits).
  size_t HeldBytes() const;

  TXNode Root() { return TXNode(this, 1); }  // the document node
  TXNode Root() const { return TXNode(const_cast<TXMLStore*>(this), 1); }
  TXNode At(uint32_t id) { return TXNode(this, id); }

  // Records a change at node where: the document is modified when where is part of its tree
  // (changes to nodes outside the tree do not count). structural: the model's child lists
  // may have changed.
  void Changed(TXNode where, bool structural = true) {
    if (structural) ++Version;
    if (InTree(where)) Modified = true;
  }
  bool InTree(TXNode n) const {
    for (; n; n = n.parent()) {
      if (n == Limbo) return false;
      if (n.type() == xkDocument) return true;
    }
    return false;
  }

  IXMLNode Handle(TXNode n) {
    return n ? IXMLNode(shared_from_this(), reinterpret_cast<void*>(uintptr_t(n.id()))) : IXMLNode();
  }
  static TXNode Node(const IXMLNode& h) { return TXNode(h.FStore.get(), uint32_t(reinterpret_cast<uintptr_t>(h.FNode))); }
  static TXMLStore* Of(const IXMLNode& h) { return h.FStore.get(); }

  // The children the model shows.
  bool IsVisible(TXNode child) const;
  const std::vector<uint32_t>& Children(TXNode parent);
  TXNode DocumentElement() const;
  TXNode ModelParent(TXNode n) const;

  // Tree changes (they call Changed).
  void Detach(TXNode n);  // to the holder, with its indentation
  void InsertBefore(TXNode parent, TXNode n, TXNode ref);  // ref null: append
  TXNode NewNode(TXKind type, const std::string& name);
  TXNode Clone(TXNode n, bool deep);
  void ClearContent(TXNode element);

  // Serialising. The declared encoding decides the bytes of a whole document.
  TXMLEncoding DeclaredEncoding() const;
  using TXMLSink = std::function<void(const char*, size_t)>;
  std::string Serialize(TXNode n, TXMLEncoding enc) const;
  void Serialize(TXNode n, TXMLEncoding enc, const TXMLSink& sink) const;
  void SerializeDocument(const TXMLSink& sink) const;  // raises before writing on a bad encoding
  void CheckSavable() const;  // raises for a document read without its layout

private:
  friend class TXNode;
  friend class TXAttr;
  friend struct TXMLConvert;
  friend struct TXMLFastParse;
  void ResetTree();  // back to the document node alone

  // Strings: 0 is the empty string, 1..2^31 an offset (+1) into the parsed buffer, with the
  // high bit set an index into the store's own strings.
  static constexpr uint32_t kOwned = 0x80000000u;
  const char* Str(uint32_t s) const {
    if (s == 0) return "";
    if (s & kOwned) return FOwned[s & ~kOwned].get();
    return FBuffer.Data() + (s - 1);
  }
  void SetStr(uint32_t& field, const char* v);
  uint32_t CopyStr(uint32_t s);  // the same text for another node (own strings are not shared)

  // A node's links. Its first child is not among them: in a document as it was read, a node's
  // first child is the next record, which a bit of its kind says (kFirstNext); only a first
  // child that edits placed elsewhere is held in a table (kFirstElsewhere). That is a fifth less
  // memory a node, and most nodes of a large file are a few bytes of text or white space.
  struct TRec {
    uint32_t Parent, Next, PrevC, Str;  // PrevC of a first child: the last child
  };
  struct TAttrRec {
    uint32_t Name, Value, Next;
  };
  // In FKinds, beside the kind (the low four bits).
  static constexpr uint8_t kHasAttributes = 0x80;   // an entry in FFirstAttr
  static constexpr uint8_t kFirstNext = 0x40;       // the first child is the next record
  static constexpr uint8_t kFirstElsewhere = 0x20;  // the first child is in FFirstChild
  uint32_t First(uint32_t n) const {  // 0: no children
    const uint8_t kind = FKinds[n];
    if (kind & kFirstNext) return n + 1;
    return (kind & kFirstElsewhere) ? FFirstChild.find(n)->second : 0;
  }
  void SetFirst(uint32_t n, uint32_t first);

  uint32_t NewRec(TXKind kind);
  // Room for the records of a document about to be read, and for its edits.
  void ReserveRecords(size_t records);
  bool AllowChild(TXKind parent, TXKind child) const;
  void Link(uint32_t parent, uint32_t n, uint32_t before);  // before 0: at the end
  void Unlink(uint32_t n);
  bool IsAncestorOrSelf(uint32_t a, uint32_t n) const;
  uint32_t CopyTree(uint32_t n, uint32_t parent);

  TXMLBuffer FBuffer;
  std::vector<std::unique_ptr<char[]>> FOwned{1};
  std::vector<TRec> FRecs;
  std::vector<uint8_t> FKinds;
  std::vector<TAttrRec> FAttrs;
  TXFirstAttributes FFirstAttr;
  std::unordered_map<uint32_t, uint32_t> FFirstChild;
  std::unordered_map<uint32_t, uint32_t> FPiValues;  // value of each processing instruction

  std::unordered_map<uint32_t, std::vector<uint32_t>> FChildCache;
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
