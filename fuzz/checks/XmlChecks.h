#pragma once
// Checks of the XML document layer.

#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "checks/FuzzCheck.h"
#include "platform/xml/XMLDoc.h"

namespace fuzzcheck {

// Every node of the document as the model shows it (type, name, value, attributes), one per
// line, walked without recursion.
inline std::string Model(const TXMLDocument& Doc) {
  std::string out;
  std::vector<std::pair<IXMLNode, int>> stack{{Doc.Node(), 0}};
  while (!stack.empty()) {
    auto [node, depth] = stack.back();
    stack.pop_back();
    out += std::string(size_t(depth), ' ') + std::to_string(int(node.NodeType())) + " " + node.NodeName();
    if (node.NodeType() != ntElement && node.NodeType() != ntDocument) out += " = " + node.NodeValue();
    if (node.NodeType() == ntElement || node.NodeType() == ntProcessingInstr)
      for (const String& name : node.AttributeNames()) out += " " + name + "=" + node.Attribute(name);
    out += "\n";
    IXMLNodeList children = node.ChildNodes();
    for (Integer i = children.Count() - 1; i >= 0; --i) stack.emplace_back(children[i], depth + 1);
  }
  return out;
}

inline std::string Saved(const TXMLDocument& Doc) {
  std::ostringstream out;
  Doc.SaveToStream(out);
  return out.str();
}

// What loads saves, and the saved file loads to the same model and saves to the same bytes;
// a file the loader refuses leaves the open document as it was.
inline std::string CheckLoadedXml(const TXMLDocument& Doc) {
  const std::string saved = Saved(Doc);
  TXMLDocument again;
  std::istringstream in(saved);
  try {
    again.LoadFromStream(in);
  } catch (const EDOMParseError& e) {
    return std::string("a saved document does not load again: ") + e.Message();
  }
  if (Model(again) != Model(Doc)) return "a saved document loads to another model";
  if (again.Encoding() != Doc.Encoding()) return "a saved document loads with another encoding";
  if (Saved(again) != saved) return "a saved document saves to other bytes the second time";
  return "";
}

inline std::string CheckXmlDoc(const uint8_t* Data, size_t Size) {
  TXMLDocument doc;
  doc.LoadFromXML("<open/>");
  std::istringstream in(Bytes(Data, Size));
  try {
    doc.LoadFromStream(in);
  } catch (const EDOMParseError&) {
    return doc.XML() == "<open/>" ? "" : "a refused file changed the open document";
  }
  // Read to be read only, without its layout, the file shows the same nodes.
  TXMLDocument lean;
  lean.SetKeepLayout(false);
  std::istringstream leanIn(Bytes(Data, Size));
  try {
    lean.LoadFromStream(leanIn);
  } catch (const EDOMParseError& e) {
    return std::string("a file read with its layout is refused without it: ") + e.Message();
  }
  if (Model(lean) != Model(doc)) return "a file read without its layout shows other nodes";
  return CheckLoadedXml(doc);
}

}  // namespace fuzzcheck
