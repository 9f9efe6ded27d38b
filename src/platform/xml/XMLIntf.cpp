#include "platform/xml/XMLIntf.h"

#include <cstring>

#include "platform/xml/XMLStore.h"

EDOMParseError::EDOMParseError(String url, Integer line, Integer linePos, Int64 filePos, String reason)
    : EXMLDocError(url + ", line " + std::to_string(line) + ", column " + std::to_string(linePos) + ": " + reason),
      FURL(std::move(url)),
      FLine(line),
      FLinePos(linePos),
      FFilePos(filePos),
      FReason(std::move(reason)) {}

namespace {

const char* const kNotSingleText = "Element does not contain a single text node";

bool IsTextLike(TXNode n) { return n.type() == xkPcdata || n.type() == xkCdata; }

bool HasAttributes(TXNode n) { return n.type() == xkElement || n.type() == xkDeclaration; }

String SanitizeComment(const String& s) {
  String out;
  for (char c : s) {
    if (static_cast<unsigned char>(c) < 0x20 && c != '\t' && c != '\n' && c != '\r') continue;
    if (c == '-' && !out.empty() && out.back() == '-') out += ' ';
    out += c;
  }
  if (!out.empty() && out.back() == '-') out += ' ';
  return out;
}

String SanitizePlain(const String& s) {
  String out;
  for (char c : s)
    if (!(static_cast<unsigned char>(c) < 0x20 && c != '\t' && c != '\n' && c != '\r')) out += c;
  return out;
}

// Checks that node may become a child of parent; raises otherwise. replacing is a child of
// parent that the node is going to replace (it does not count as a second document element).
void CheckInsertable(const IXMLNode& owner, const IXMLNode& node, TXNode replacing = {}) {
  if (!node) throw EXMLDocError("Invalid node: nil");
  TXMLStore* store = TXMLStore::Of(owner);
  if (TXMLStore::Of(node) != store) throw EXMLDocError("The node belongs to another document");
  TXNode parent = TXMLStore::Node(owner), n = TXMLStore::Node(node);
  if (parent.type() != xkElement && parent.type() != xkDocument)
    throw EXMLDocError("This node cannot have child nodes");
  switch (n.type()) {
    case xkDocument: throw EXMLDocError("The document node cannot be inserted");
    case xkDeclaration:
    case xkDoctype:
      if (parent.type() != xkDocument) throw EXMLDocError("The node cannot be inserted here");
      break;
    default: break;
  }
  for (TXNode p = parent; p; p = p.parent())
    if (p == n) throw EXMLDocError("A node cannot be inserted into itself or its descendants");
  if (parent.type() == xkDocument) {
    if (IsTextLike(n)) throw EXMLDocError("Text is not allowed outside the document element");
    if (n.type() == xkElement) {
      TXNode root = store->DocumentElement();
      if (root && root != n && root != replacing) throw EXMLDocError("Only one top level element is allowed");
    }
  }
}

// The only child the model shows, or null when there are none or several (*count tells).
TXNode OnlyVisibleChild(TXMLStore* store, TXNode n, int* count = nullptr) {
  TXNode only;
  int seen = 0;
  for (TXNode c = n.first_child(); c && seen < 2; c = c.next_sibling())
    if (store->IsVisible(c)) {
      if (++seen == 1) only = c;
    }
  if (count) *count = seen;
  return seen == 1 ? only : TXNode();
}

}  // namespace

// ---------------------------------------------------------------------------------------------
// IXMLNode

void IXMLNode::Check() const {
  if (!FNode) throw EXMLDocError("Invalid node: nil");
}

TNodeType IXMLNode::NodeType() const {
  Check();
  switch (TXMLStore::Node(*this).type()) {
    case xkElement: return ntElement;
    case xkPcdata: return ntText;
    case xkCdata: return ntCData;
    case xkComment: return ntComment;
    case xkPi:
    case xkDeclaration: return ntProcessingInstr;
    case xkDoctype: return ntDocType;
    case xkDocument: return ntDocument;
    default: return ntReserved;
  }
}

String IXMLNode::NodeName() const {
  Check();
  TXNode n = TXMLStore::Node(*this);
  switch (n.type()) {
    case xkElement:
    case xkPi: return n.name();
    case xkDeclaration: return "xml";
    case xkPcdata: return "#text";
    case xkCdata: return "#cdata-section";
    case xkComment: return "#comment";
    case xkDocument: return "#document";
    case xkDoctype: {
      String v = n.value();
      size_t end = v.find_first_of(" \t\r\n[");
      return v.substr(0, end);
    }
    default: return "";
  }
}

String IXMLNode::LocalName() const {
  String name = NodeName();
  size_t colon = name.find(':');
  return colon == String::npos ? name : name.substr(colon + 1);
}

String IXMLNode::Prefix() const {
  String name = NodeName();
  size_t colon = name.find(':');
  return colon == String::npos ? String() : name.substr(0, colon);
}

String IXMLNode::NodeValue() const {
  Check();
  TXNode n = TXMLStore::Node(*this);
  switch (n.type()) {
    case xkElement: return Text();
    case xkPcdata: return bx_xml::text::Decode(n.value());
    case xkCdata:
    case xkComment:
    case xkPi:
    case xkDoctype: return n.value();
    case xkDeclaration: {
      String v;
      for (TXAttr a = n.first_attribute(); a; a = a.next_attribute()) {
        if (!v.empty()) v += ' ';
        v += String(a.name()) + "=\"" + bx_xml::text::DecodeAttribute(a.value()) + "\"";
      }
      return v;
    }
    default: return "";
  }
}

void IXMLNode::SetNodeValue(const String& value) const {
  Check();
  TXMLStore* store = FStore.get();
  TXNode n = TXMLStore::Node(*this);
  switch (n.type()) {
    case xkElement: SetText(value); return;
    case xkPcdata:
      n.set_value(bx_xml::text::EncodeText(value).c_str());
      store->Changed(n);  // may change what the model shows
      return;
    case xkCdata: n.set_value(SanitizePlain(value).c_str()); break;
    case xkComment: n.set_value(SanitizeComment(value).c_str()); break;
    case xkPi: {
      String v = SanitizePlain(value);
      for (size_t pos = 0; (pos = v.find("?>", pos)) != String::npos; pos += 3) v.replace(pos, 2, "? >");
      n.set_value(v.c_str());
      store->RawTags.erase(n.id());
      break;
    }
    default: throw EXMLDocError("The value of this node cannot be set");
  }
  store->Changed(n, false);
}

String IXMLNode::Text() const {
  Check();
  TXNode n = TXMLStore::Node(*this);
  if (n.type() != xkElement) return n.type() == xkDocument ? String() : NodeValue();
  int count;
  TXNode only = OnlyVisibleChild(FStore.get(), n, &count);
  if (count == 0) return "";
  if (only.type() == xkPcdata) return bx_xml::text::Decode(only.value());
  if (only.type() == xkCdata) return only.value();
  throw EXMLDocError(kNotSingleText);
}

String IXMLNode::JoinedText() const {
  Check();
  TXNode n = TXMLStore::Node(*this);
  if (n.type() != xkElement) return Text();
  int count;
  TXNode only = OnlyVisibleChild(FStore.get(), n, &count);
  if (count == 0) return "";
  if (count == 1 && only.type() == xkPcdata) return bx_xml::text::Decode(only.value());
  if (count == 1 && only.type() == xkCdata) return only.value();
  String joined;
  for (TXNode c = n.first_child(); c; c = c.next_sibling()) {
    if (c.type() == xkPcdata && FStore->IsVisible(c)) joined += bx_xml::text::Decode(c.value());
    else if (c.type() == xkCdata) joined += c.value();
  }
  return joined;
}

bool IXMLNode::TextView(std::string_view& View) const {
  Check();
  TXNode n = TXMLStore::Node(*this);
  if (n.type() != xkElement) return false;
  int count;
  TXNode only = OnlyVisibleChild(FStore.get(), n, &count);
  if (count == 0) {
    View = {};
    return true;
  }
  if (only.type() == xkPcdata && std::strchr(only.value(), '&')) return false;
  if (only.type() != xkPcdata && only.type() != xkCdata) throw EXMLDocError(kNotSingleText);
  View = only.value();
  return true;
}

void IXMLNode::SetText(const String& value) const {
  Check();
  TXMLStore* store = FStore.get();
  TXNode n = TXMLStore::Node(*this);
  if (n.type() != xkElement) {
    SetNodeValue(value);
    return;
  }
  TXNode only = OnlyVisibleChild(store, n);
  if (only.type() == xkPcdata) {
    only.set_value(bx_xml::text::EncodeText(value).c_str());
  } else if (only.type() == xkCdata) {
    only.set_value(SanitizePlain(value).c_str());
  } else {
    store->ClearContent(n);
    if (value.empty()) store->OpenCloseEmpty.insert(n.id());
    else n.append_child(xkPcdata).set_value(bx_xml::text::EncodeText(value).c_str());
  }
  store->Changed(n);
}

bool IXMLNode::IsTextElement() const {
  Check();
  TXNode n = TXMLStore::Node(*this);
  if (n.type() != xkElement) return false;
  return IsTextLike(OnlyVisibleChild(FStore.get(), n));
}

IXMLNode IXMLNode::ParentNode() const {
  Check();
  return FStore->Handle(FStore->ModelParent(TXMLStore::Node(*this)));
}

bool IXMLNode::HasChildNodes() const {
  Check();
  TXNode n = TXMLStore::Node(*this);
  for (TXNode c = n.first_child(); c; c = c.next_sibling())
    if (FStore->IsVisible(c)) return true;
  return false;
}

IXMLNodeList IXMLNode::ChildNodes() const {
  Check();
  return IXMLNodeList(*this);
}

// The first and last child the model shows, found along the sibling links: a walk over a large
// document asks this of every element, and a list of each element's children would cost an
// allocation per element.
IXMLNode IXMLNode::FirstChild() const {
  Check();
  TXNode n = TXMLStore::Node(*this);
  if (n.type() != xkElement && n.type() != xkDocument) return {};
  for (TXNode c = n.first_child(); c; c = c.next_sibling())
    if (FStore->IsVisible(c)) return FStore->Handle(c);
  return {};
}

IXMLNode IXMLNode::LastChild() const {
  Check();
  TXNode n = TXMLStore::Node(*this);
  if (n.type() != xkElement && n.type() != xkDocument) return {};
  for (TXNode c = n.last_child(); c; c = c.previous_sibling())
    if (FStore->IsVisible(c)) return FStore->Handle(c);
  return {};
}

IXMLNode IXMLNode::NextSibling() const {
  Check();
  TXNode n = TXMLStore::Node(*this);
  if (!FStore->ModelParent(n)) return {};
  for (TXNode s = n.next_sibling(); s; s = s.next_sibling())
    if (FStore->IsVisible(s)) return FStore->Handle(s);
  return {};
}

IXMLNode IXMLNode::PreviousSibling() const {
  Check();
  TXNode n = TXMLStore::Node(*this);
  if (!FStore->ModelParent(n)) return {};
  for (TXNode s = n.previous_sibling(); s; s = s.previous_sibling())
    if (FStore->IsVisible(s)) return FStore->Handle(s);
  return {};
}

IXMLNode IXMLNode::AddChild(const String& name, Integer index) const {
  Check();
  if (!bx_xml::text::IsValidName(name)) throw EXMLDocError("Invalid element name \"" + name + "\"");
  TXNode parent = TXMLStore::Node(*this);
  if (parent.type() != xkElement && parent.type() != xkDocument)
    throw EXMLDocError("This node cannot have child nodes");
  IXMLNode child = FStore->Handle(FStore->NewNode(xkElement, name));
  ChildNodes().Insert(index, child);
  return child;
}

IXMLNode IXMLNode::CloneNode(bool deep) const {
  Check();
  TXNode n = TXMLStore::Node(*this);
  switch (n.type()) {
    case xkDocument:
    case xkDeclaration:
    case xkDoctype: throw EXMLDocError("This node cannot be cloned");
    default: break;
  }
  return FStore->Handle(FStore->Clone(n, deep));
}

String IXMLNode::Attribute(const String& name) const {
  Check();
  TXAttr a = TXMLStore::Node(*this).attribute(name.c_str());
  return a ? bx_xml::text::DecodeAttribute(a.value()) : String();
}

void IXMLNode::SetAttribute(const String& name, const String& value) const {
  Check();
  TXNode n = TXMLStore::Node(*this);
  if (!HasAttributes(n)) throw EXMLDocError("This node cannot have attributes");
  if (!bx_xml::text::IsValidName(name)) throw EXMLDocError("Invalid attribute name \"" + name + "\"");
  if (n.type() == xkDeclaration &&
      (!bx_xml::text::IsDeclarationName(name) || !bx_xml::text::IsDeclarationValue(value)))
    throw EXMLDocError("The XML declaration cannot hold " + name + "=\"" + value + "\"");
  TXAttr a = n.attribute(name.c_str());
  if (!a) a = n.append_attribute(name.c_str());
  a.set_value(bx_xml::text::EncodeAttribute(value).c_str());
  FStore->RawTags.erase(n.id());
  FStore->Changed(n, false);
}

bool IXMLNode::HasAttribute(const String& name) const {
  Check();
  return bool(TXMLStore::Node(*this).attribute(name.c_str()));
}

void IXMLNode::RemoveAttribute(const String& name) const {
  Check();
  TXNode n = TXMLStore::Node(*this);
  if (n.remove_attribute(name.c_str())) {
    FStore->RawTags.erase(n.id());
    FStore->Changed(n, false);
  }
}

std::vector<String> IXMLNode::AttributeNames() const {
  Check();
  std::vector<String> names;
  for (TXAttr a = TXMLStore::Node(*this).first_attribute(); a; a = a.next_attribute())
    names.emplace_back(a.name());
  return names;
}

String IXMLNode::XML() const {
  Check();
  return FStore->Serialize(TXMLStore::Node(*this), TXMLEncoding::Utf8);
}

// ---------------------------------------------------------------------------------------------
// IXMLNodeList

namespace {

const std::vector<uint32_t>& Kids(const IXMLNode& owner) {
  static const std::vector<uint32_t> none;
  if (!owner) throw EXMLDocError("Invalid node: nil");
  TXNode n = TXMLStore::Node(owner);
  if (n.type() != xkElement && n.type() != xkDocument) return none;
  return TXMLStore::Of(owner)->Children(n);
}

[[noreturn]] void IndexError(Integer index) {
  throw EListError("List index out of bounds (" + std::to_string(index) + ")");
}

}  // namespace

Integer IXMLNodeList::Count() const { return Integer(Kids(FOwner).size()); }

IXMLNode IXMLNodeList::Nodes(Integer index) const {
  const auto& kids = Kids(FOwner);
  if (index < 0 || size_t(index) >= kids.size()) IndexError(index);
  return TXMLStore::Of(FOwner)->Handle(TXMLStore::Of(FOwner)->At(kids[size_t(index)]));
}

IXMLNode IXMLNodeList::FindNode(const String& name) const {
  for (uint32_t k : Kids(FOwner)) {
    TXNode n = TXMLStore::Of(FOwner)->At(k);
    if (n.type() == xkElement && name == n.name()) return TXMLStore::Of(FOwner)->Handle(n);
  }
  return {};
}

IXMLNode IXMLNodeList::First() const {
  const auto& kids = Kids(FOwner);
  return kids.empty() ? IXMLNode() : TXMLStore::Of(FOwner)->Handle(TXMLStore::Of(FOwner)->At(kids.front()));
}

IXMLNode IXMLNodeList::Last() const {
  const auto& kids = Kids(FOwner);
  return kids.empty() ? IXMLNode() : TXMLStore::Of(FOwner)->Handle(TXMLStore::Of(FOwner)->At(kids.back()));
}

Integer IXMLNodeList::IndexOf(const IXMLNode& node) const {
  const auto& kids = Kids(FOwner);
  if (!node || TXMLStore::Of(node) != TXMLStore::Of(FOwner)) return -1;
  uint32_t target = TXMLStore::Node(node).id();
  for (size_t i = 0; i < kids.size(); ++i)
    if (kids[i] == target) return Integer(i);
  return -1;
}

Integer IXMLNodeList::IndexOf(const String& name) const {
  const auto& kids = Kids(FOwner);
  for (size_t i = 0; i < kids.size(); ++i) {
    TXNode n = TXMLStore::Of(FOwner)->At(kids[i]);
    if (n.type() == xkElement && name == n.name()) return Integer(i);
  }
  return -1;
}

Integer IXMLNodeList::Add(const IXMLNode& node) const {
  Insert(-1, node);
  return Count() - 1;
}

void IXMLNodeList::Insert(Integer index, const IXMLNode& node) const {
  if (!FOwner) throw EXMLDocError("Invalid node: nil");
  CheckInsertable(FOwner, node);
  TXMLStore* store = TXMLStore::Of(FOwner);
  TXNode parent = TXMLStore::Node(FOwner), n = TXMLStore::Node(node);
  bool here = store->ModelParent(n) == parent;
  Integer count = Count() - ((here && store->IsVisible(n)) ? 1 : 0);
  if (index == -1) index = count;
  if (index < 0 || index > count) IndexError(index);
  if (here) store->Detach(n);
  const auto& kids = store->Children(parent);
  TXNode ref = store->At(size_t(index) < kids.size() ? kids[size_t(index)] : 0);
  store->InsertBefore(parent, n, ref);
}

Integer IXMLNodeList::Remove(const IXMLNode& node) const {
  Integer index = IndexOf(node);
  if (index >= 0) TXMLStore::Of(FOwner)->Detach(TXMLStore::Node(node));
  return index;
}

Integer IXMLNodeList::Delete(Integer index) const {
  IXMLNode node = Nodes(index);
  TXMLStore::Of(FOwner)->Detach(TXMLStore::Node(node));
  return index;
}

Integer IXMLNodeList::Delete(const String& name) const {
  Integer index = IndexOf(name);
  if (index >= 0) Delete(index);
  return index;
}

IXMLNode IXMLNodeList::ReplaceNode(const IXMLNode& oldNode, const IXMLNode& newNode) const {
  if (IndexOf(oldNode) < 0) throw EXMLDocError("The node to replace is not a child of this node");
  if (oldNode == newNode) return oldNode;
  CheckInsertable(FOwner, newNode, TXMLStore::Node(oldNode));
  TXMLStore* store = TXMLStore::Of(FOwner);
  store->InsertBefore(TXMLStore::Node(FOwner), TXMLStore::Node(newNode), TXMLStore::Node(oldNode));
  store->Detach(TXMLStore::Node(oldNode));
  return oldNode;
}

void IXMLNodeList::Clear() const {
  std::vector<uint32_t> kids = Kids(FOwner);
  TXMLStore* store = TXMLStore::Of(FOwner);
  for (uint32_t k : kids) store->Detach(store->At(k));
}
