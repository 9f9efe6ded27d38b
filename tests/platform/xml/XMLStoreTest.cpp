// The document's storage: the reader of the common form against the general parser, files of
// every odd shape saved back byte for byte, and own strings of changed nodes kept apart from
// the copies of those nodes.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>
#include <sstream>
#include <string>
#include <unordered_set>
#include <vector>

#include "platform/xml/XMLDoc.h"
#include "platform/xml/XMLStore.h"

namespace {

// Every node as the model shows it, one per line, with its attributes; walked without
// recursion.
std::string ModelOf(const IXMLNode& root) {
  std::string out;
  std::vector<std::pair<IXMLNode, int>> stack{{root, 0}};
  while (!stack.empty()) {
    auto [node, depth] = stack.back();
    stack.pop_back();
    out += std::string(size_t(depth), ' ') + std::to_string(int(node.NodeType())) + " " + node.NodeName();
    if (node.NodeType() != ntElement && node.NodeType() != ntDocument) out += " = [" + node.NodeValue() + "]";
    if (node.NodeType() == ntElement)
      for (const String& name : node.AttributeNames()) out += " " + name + "=[" + node.Attribute(name) + "]";
    out += "\n";
    IXMLNodeList children = node.ChildNodes();
    for (Integer i = children.Count() - 1; i >= 0; --i) stack.emplace_back(children[i], depth + 1);
  }
  return out;
}

std::shared_ptr<TXMLStore> ParseWith(const std::string& text, bool commonForm) {
  return TXMLStore::Parse(TXMLBuffer(text.data(), text.size()), "XML text", [&text] { return text; }, commonForm);
}

std::string SavedBytes(const TXMLStore& store) {
  std::string out;
  store.SerializeDocument([&out](const char* p, size_t n) { out.append(p, n); });
  return out;
}

}  // namespace

// Each file loads to the same model through either reader, and saves to its own bytes. The
// common form (declaration, elements, attributes in either quotes, text, CDATA, comments) is
// read without the general parser; the rest falls to it.
TEST(XMLStore, BothReadersGiveTheSameDocumentAndSavesKeepEveryByte) {
  struct Case {
    const char* name;
    std::string text;
    bool common;
  } cases[] = {
      {"indented KML",
       "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<kml xmlns=\"http://www.opengis.net/kml/2.2\">\n<Document>\n"
       "\t<Style id=\"s0\">\n\t\t<LineStyle>\n\t\t\t<color>ff00ffff</color>\n\t\t</LineStyle>\n\t</Style>\n"
       "\t<Folder>\n\t\t<Placemark>\n\t\t\t<name>P0</name>\n\t\t\t<description>Lake</description>\n"
       "\t\t\t<Polygon><outerBoundaryIs><LinearRing><coordinates>8.1,47.1,0 8.2,47.1,0 8.1,47.1,0</coordinates>"
       "</LinearRing></outerBoundaryIs></Polygon>\n\t\t</Placemark>\n\t</Folder>\n</Document>\n</kml>\n",
       true},
      {"line ends CRLF", "<?xml version='1.0'?>\r\n<a>\r\n  <b x='1'>t\r\nu</b>\r\n</a>\r\n", true},
      {"byte order mark", "\xEF\xBB\xBF<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<a>caf\xC3\xA9</a>\n", true},
      {"both quote kinds", "<a one=\"it's\" two='say \"hi\"' three=\"\" four='&amp;&lt;&#233;&bad;'/>", true},
      {"white space in values", "<a v=\"1\t2\n3\r\n4\"  \n w='x' />", true},
      {"CDATA", "<a><![CDATA[<b>&amp; ]] > ]]><![CDATA[]]>\n  <![CDATA[x]]></a>", true},
      {"comments", "<!-- first -->\n<a><!----><!-- in -->x<!-- y --></a>\n<!-- last -->\n\n", true},
      {"entities in text", "<a>x &amp; y &lt; z &#x41;&#66; &unknown; &amp</a>", true},
      {"mixed content", "<description>Road<br/>x <b>bold</b> end</description>", true},
      {"empty forms", "<a><b></b><c/><d /><e>\n</e><f> </f><g></g ></a  >", true},
      {"no declaration, trailing white space", "<a/>\n\n \t\n", true},
      {"names", "<k:a xmlns:k=\"urn:k\" _b.c-d=\"1\"><k:b:c/><_x1/></k:a>", true},
      {"one attribute twice", "<a b=\"1\" b='2'/>", true},
      {"odd comments", "<a><!---x--><!-- x ---><!--->-->t</a>", true},
      {"markup characters in text and values", "<a v=\"a>b ]]> c\">x > y ]]> &z</a\t\r\n>", true},
      {"empty document", "", true},
      {"comments alone", "<?xml version=\"1.0\"?>\n<!-- nothing -->\n", true},
      {"processing instruction", "<?xml version=\"1.0\"?>\n<?style href=\"a.css\"?>\n<a><?p  data ?></a>", false},
      {"document type", "<!DOCTYPE kml>\n<kml/>\n", false},
      {"spaces around =", "<a b = \"1\" c= '2'/>", false},
      {"names beyond ASCII", "<caf\xC3\xA9 \xC3\xA9t\xC3\xA9=\"1\"/>", false},
      {"dashes in a comment", "<a><!-- a -- b --></a>", false},
      {"single-byte encoding", "<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?>\n<a b='\xE9'>\xE9t\xE9</a>\n", true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    auto fast = ParseWith(c.text, true);
    auto general = ParseWith(c.text, false);
    EXPECT_EQ(fast->ParsedFast, c.common);
    EXPECT_FALSE(general->ParsedFast);
    EXPECT_EQ(ModelOf(fast->Handle(fast->Root())), ModelOf(general->Handle(general->Root())));
    EXPECT_EQ(SavedBytes(*fast), c.text);
    EXPECT_EQ(SavedBytes(*general), c.text);
    // An edit next to the indentation goes the same way in both.
    for (auto* store : {fast.get(), general.get()}) {
      IXMLNode root = store->Handle(store->DocumentElement());
      if (!root) root = store->Handle(store->Root());
      root.AddChild("added").SetText("new & text");
      if (root.NodeType() == ntElement) root.SetAttribute("changed", "it's \"so\"");
    }
    EXPECT_EQ(SavedBytes(*fast), SavedBytes(*general));
  }
}

// A document that is no common form or has an error is read by the general parser, whatever
// the reader of the common form had read of it: the errors keep their reasons and places.
TEST(XMLStore, MalformedTextsGiveTheGeneralParsersErrors) {
  struct Case {
    const char* text;
    const char* reason;
    Integer line, column;
  } cases[] = {
      {"<a>\n  <b>x</c>\n</a>", "Start-end tags mismatch", 2, 9},
      {"<a>\n  <b x=\"1\"y=\"2\"/>\n</a>", nullptr, 2, 0},
      {"<a>\n  <b x=1/>\n</a>", nullptr, 2, 0},
      {"<a>\n  <1b/>\n</a>", nullptr, 2, 0},
      {"<a>\n  <b>\n</a>", "Start-end tags mismatch", 3, 0},
      {"<a></a><b/>", "Only one top level element is allowed", 1, 8},
      {"<a>x</a>\ny", "Text is not allowed outside the document element", 2, 1},
  };
  for (const Case& c : cases) {
    for (bool commonForm : {true, false}) {
      SCOPED_TRACE(std::string(c.text) + (commonForm ? " (common form first)" : ""));
      try {
        ParseWith(c.text, commonForm);
        ADD_FAILURE() << "no error";
      } catch (const EDOMParseError& e) {
        if (c.reason) {
          EXPECT_EQ(e.Reason(), c.reason);
        }
        EXPECT_EQ(e.Line(), c.line);
        if (c.column) {
          EXPECT_EQ(e.LinePos(), c.column);
        }
      }
    }
  }
  // Both readers agree on the whole message for each of them.
  for (const Case& c : cases) {
    std::string messages[2];
    for (int k = 0; k < 2; ++k) {
      try {
        ParseWith(c.text, k == 0);
      } catch (const EDOMParseError& e) {
        messages[k] = e.Message();
      }
    }
    EXPECT_EQ(messages[0], messages[1]) << c.text;
  }
}

// Text the store holds for a changed node belongs to that node alone: a copy of the node gets
// its own, so that changing one never changes the other.
TEST(XMLStore, ChangedTextsAreNotSharedWithCopies) {
  TXMLDocument doc;
  doc.LoadFromXML("<r><p id=\"1\"><name>A</name><?pi old?></p></r>");
  IXMLNode p = doc.DocumentElement().FirstChild();
  p.SetAttribute("id", "changed");
  p.ChildNodes()[0].SetText("changed name");
  p.ChildNodes()[1].SetNodeValue("changed pi");
  for (bool deep : {true, false}) {
    IXMLNode copy = p.CloneNode(deep);
    copy.SetAttribute("id", "copy");
    if (deep) {
      copy.ChildNodes()[0].SetText("copy name");
      copy.ChildNodes()[1].SetNodeValue("copy pi");
    }
    EXPECT_EQ(p.XML(), "<p id=\"changed\"><name>changed name</name><?pi changed pi?></p>");
    EXPECT_EQ(copy.XML(), deep ? "<p id=\"copy\"><name>copy name</name><?pi copy pi?></p>" : "<p id=\"copy\"/>");
  }
  // A text set to its own value, and set again and again, stays right.
  IXMLNode name = p.ChildNodes()[0];
  for (int i = 0; i < 3; ++i) name.SetText(name.Text() + "!");
  EXPECT_EQ(name.Text(), "changed name!!!");
  name.SetText("");
  EXPECT_EQ(doc.XML(), "<r><p id=\"changed\"><name></name><?pi changed pi?></p></r>");
}

// Nodes are told apart across documents: the same place in two documents loaded from one text
// is two nodes, also as keys of a hash set.
TEST(XMLStore, NodesOfTwoDocumentsAreDistinct) {
  TXMLDocument one, two;
  one.LoadFromXML("<a><b/></a>");
  two.LoadFromXML("<a><b/></a>");
  EXPECT_NE(one.DocumentElement(), two.DocumentElement());
  EXPECT_NE(one.DocumentElement().FirstChild(), two.DocumentElement().FirstChild());
  EXPECT_EQ(one.DocumentElement(), one.DocumentElement().FirstChild().ParentNode());
  std::unordered_set<IXMLNode> nodes{one.DocumentElement(), two.DocumentElement(), one.DocumentElement()};
  EXPECT_EQ(nodes.size(), 2u);
  // A reloaded document is another document: its nodes are not those handed out before.
  IXMLNode before = one.DocumentElement();
  one.LoadFromXML("<a><b/></a>");
  EXPECT_NE(before, one.DocumentElement());
}

// The project's own files (samples, test data, the fuzzers' saved inputs) read alike through
// both readers: the same model and bytes, or the same error.
TEST(XMLStore, TheProjectsFilesReadAlikeThroughBothReaders) {
  const std::string root = BX_SOURCE_DIR;
  int common = 0;
  for (const char* folder : {"/samples", "/samples/project", "/tests/platform/xml/data", "/tests/platform/xml/data/fuzz",
                             "/tests/app/data/fuzz", "/tests/qor/data"}) {
    for (const auto& entry : std::filesystem::directory_iterator(root + folder)) {
      const std::string name = entry.path().filename().string();
      if (!entry.is_regular_file() || name.find(".ini") != std::string::npos || name.find("form_state") == 0) continue;
      SCOPED_TRACE(entry.path().string());
      std::ifstream in(entry.path(), std::ios::binary);
      const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
      std::string errors[2];
      std::shared_ptr<TXMLStore> stores[2];
      for (int k = 0; k < 2; ++k) {
        try {
          stores[k] = ParseWith(text, k == 0);
        } catch (const EDOMParseError& e) {
          errors[k] = e.Message();
        }
      }
      EXPECT_EQ(errors[0], errors[1]);
      if (!stores[0] || !stores[1]) continue;
      common += stores[0]->ParsedFast;
      EXPECT_EQ(ModelOf(stores[0]->Handle(stores[0]->Root())), ModelOf(stores[1]->Handle(stores[1]->Root())));
      EXPECT_EQ(SavedBytes(*stores[0]), SavedBytes(*stores[1]));
    }
  }
  EXPECT_GE(common, 5);  // the sample projects and KML test files at least
}

// Texts put together at random from pieces of markup, well-formed or not, read alike through
// both readers (fixed seed: the same texts every run).
TEST(XMLStore, RandomTextsReadAlikeThroughBothReaders) {
  const char* pieces[] = {"<a>", "</a>", "<b x='1'>", "</b>", "<c/>", "<d y=\"2\" z='3'/>", "t", " ", "\n", "\r\n", "\t",
                          "&amp;", "&x;", "<!--c-->", "<!---->", "<![CDATA[x]]>", "<?p d?>", "<a b = '1'>", "</a >",
                          "<", ">", "\"", "'", "=", "--", "]]>", "<?xml version='1.0'?>", "<!DOCTYPE a>", "<e\n/>",
                          "\xC3\xA9", "<f g=\"<\"/>", "</", "/>", "<!--", "-->"};
  std::mt19937 random(5);
  int common = 0, loaded = 0;
  for (int round = 0; round < 4000; ++round) {
    std::string text;
    const int count = 1 + int(random() % 12);
    if (random() % 3 == 0) text = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n";
    if (random() % 2 == 0) text += "<a>";
    for (int i = 0; i < count; ++i) text += pieces[random() % std::size(pieces)];
    if (random() % 2 == 0) text += "</a>";
    std::string errors[2];
    std::shared_ptr<TXMLStore> stores[2];
    for (int k = 0; k < 2; ++k) {
      try {
        stores[k] = ParseWith(text, k == 0);
      } catch (const EDOMParseError& e) {
        errors[k] = e.Message();
      }
    }
    ASSERT_EQ(errors[0], errors[1]) << text;
    if (!stores[0]) continue;
    ++loaded;
    common += stores[0]->ParsedFast;
    ASSERT_EQ(ModelOf(stores[0]->Handle(stores[0]->Root())), ModelOf(stores[1]->Handle(stores[1]->Root()))) << text;
    ASSERT_EQ(SavedBytes(*stores[0]), SavedBytes(*stores[1])) << text;
  }
  EXPECT_GT(common, 100);  // the comparison covered both readers' work
  EXPECT_GT(loaded - common, 50);
}

// The first and last child of every node are the ends of its child list, as the model shows it
// (indentation, the top level's white space and removed nodes left out), in documents of every
// shape read by either reader, and after edits that add, remove and move nodes.
TEST(XMLStore, FirstAndLastChildAreTheEndsOfTheChildList) {
  const std::string texts[] = {
      "<?xml version=\"1.0\"?>\n<!-- c -->\n<kml>\n\t<Document>\n\t\t<Folder>\n\t\t\t<name>F</name>\n\t\t\t<Placemark>"
      "\n\t\t\t\t<name>P</name>\n\t\t\t</Placemark>\n\t\t</Folder>\n\t</Document>\n</kml>\n",
      "<a>\r\n  <b>t</b>\r\n  <!-- c -->\r\n  <![CDATA[ x ]]>\r\n</a>\r\n",
      "<a> <b/> text <c/> </a>",
      "<a>   </a>",
      "<a><b></b><c/>\n</a>",
      "<?xml version=\"1.0\"?>\n<?pi data?>\n<a><?p q?></a>",
  };
  // Every node, with the document node first; walked without recursion.
  auto nodesOf = [](const IXMLNode& ARoot) {
    std::vector<IXMLNode> nodes{ARoot};
    for (size_t i = 0; i < nodes.size(); ++i) {
      const IXMLNodeList children = nodes[i].ChildNodes();
      for (Integer k = 0; k < children.Count(); ++k) nodes.push_back(children[k]);
    }
    return nodes;
  };
  auto check = [&](TXMLStore& AStore, const std::vector<IXMLNode>& AExtra) {
    std::vector<IXMLNode> nodes = nodesOf(AStore.Handle(AStore.Root()));
    nodes.insert(nodes.end(), AExtra.begin(), AExtra.end());
    for (const IXMLNode& n : nodes) {
      SCOPED_TRACE(n.NodeName());
      EXPECT_EQ(n.FirstChild(), n.ChildNodes().First());
      EXPECT_EQ(n.LastChild(), n.ChildNodes().Last());
    }
  };
  for (const std::string& text : texts) {
    SCOPED_TRACE(text);
    for (bool commonForm : {true, false}) {
      auto store = ParseWith(text, commonForm);
      check(*store, {});
      IXMLNode root = store->Handle(store->DocumentElement());
      IXMLNode removed = root.FirstChild();
      if (removed) root.ChildNodes().Remove(removed);
      IXMLNode added = root.AddChild("added");
      added.AddChild("inner").SetText("x");
      root.ChildNodes().Insert(0, added);
      std::vector<IXMLNode> extra{added};
      if (removed) extra.push_back(removed);
      check(*store, extra);
    }
  }
}

// Tabs and line ends are the only control characters a document may hold: any other one is
// refused as an invalid character at its place, wherever it stands among the indentation and
// the text around it, and a byte that begins no UTF-8 sequence likewise.
TEST(XMLStore, ControlCharactersAreRefusedWhereverTheyStand) {
  const std::string text = "<a>\n\t\t<b>8.541694,47.376887,0\t</b>\r\n\t<c/>\n</a>\n";
  EXPECT_NO_THROW(ParseWith(text, true));
  for (const char bad : {'\x01', '\x08', '\x0B', '\x0C', '\x0E', '\x1F', '\x80', '\xFF'}) {
    for (size_t at = 3; at <= text.size(); ++at) {
      std::string spoiled = text;
      spoiled.insert(at, 1, bad);
      SCOPED_TRACE("byte " + std::to_string(static_cast<unsigned char>(bad)) + " at " + std::to_string(at));
      try {
        ParseWith(spoiled, true);
        ADD_FAILURE() << "no error";
      } catch (const EDOMParseError& e) {
        EXPECT_EQ(e.Reason(), static_cast<unsigned char>(bad) < 0x80 ? "Invalid character" : "Invalid UTF-8 byte sequence");
        EXPECT_EQ(e.FilePos(), Int64(at));
      }
    }
  }
}

namespace {

// A placemark as a globe viewer or GDAL's KML driver writes it into a file converted from a GIS
// layer: its own style and the layer's fields as schema data, then a polygon.
std::string StyledPlacemark(int AIndex) {
  const std::string n = std::to_string(AIndex);
  return "\t\t<Placemark>\n\t\t\t<name>Field " + n + "</name>\n\t\t\t<description>Forest</description>\n"
         "\t\t\t<Style>\n\t\t\t\t<LineStyle>\n\t\t\t\t\t<color>ff0000ff</color>\n\t\t\t\t\t<width>2</width>\n"
         "\t\t\t\t</LineStyle>\n\t\t\t\t<PolyStyle>\n\t\t\t\t\t<fill>0</fill>\n\t\t\t\t</PolyStyle>\n\t\t\t</Style>\n"
         "\t\t\t<ExtendedData>\n\t\t\t\t<SchemaData schemaUrl=\"#fields\">\n"
         "\t\t\t\t\t<SimpleData name=\"osm_id\">" + std::to_string(24000000 + 7 * AIndex) + "</SimpleData>\n"
         "\t\t\t\t\t<SimpleData name=\"fclass\">forest</SimpleData>\n\t\t\t\t</SchemaData>\n\t\t\t</ExtendedData>\n"
         "\t\t\t<Polygon>\n\t\t\t\t<outerBoundaryIs>\n\t\t\t\t\t<LinearRing>\n\t\t\t\t\t\t<coordinates>\n"
         "\t\t\t\t\t\t\t8.54" + n + ",47.37" + n + ",0 8.55" + n + ",47.37" + n + ",0 8.55" + n + ",47.38" + n + ",0 8.54" +
         n + ",47.37" + n + ",0\n\t\t\t\t\t\t</coordinates>\n\t\t\t\t\t</LinearRing>\n\t\t\t\t</outerBoundaryIs>\n"
         "\t\t\t</Polygon>\n\t\t</Placemark>\n";
}

std::string StyledKml(int APlacemarks) {
  std::string text = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<kml xmlns=\"http://www.opengis.net/kml/2.2\">\n"
                     "<Document>\n\t<Folder>\n";
  for (int i = 0; i < APlacemarks; ++i) text += StyledPlacemark(i);
  return text + "\t</Folder>\n</Document>\n</kml>\n";
}

}  // namespace

// A file whose placemarks each carry a style and schema data is mostly short names, short values
// and indentation between them: read, its document takes little more than the file (the markup
// between the strings left behind, names and indentation held once), keeps every style and
// element, saves to the same bytes and to the bytes of an edit.
TEST(XMLStore, AStyledKmlFileTakesLittleMoreThanItsText) {
  const std::string text = StyledKml(2000);
  auto store = ParseWith(text, true);
  ASSERT_TRUE(store->ParsedFast);
  EXPECT_LE(double(store->HeldBytes()), 1.8 * double(text.size()));
  auto general = ParseWith(text, false);
  EXPECT_EQ(ModelOf(store->Handle(store->Root())), ModelOf(general->Handle(general->Root())));
  EXPECT_EQ(SavedBytes(*store), text);
  // A tag given to every placemark, as the tree does it, and one style changed.
  IXMLNode folder = store->Handle(store->DocumentElement()).FirstChild().FirstChild();
  std::string expected = text;
  for (IXMLNode p = folder.FirstChild(); p; p = p.NextSibling()) p.ChildNodes().FindNode("description").SetText("Lake");
  for (size_t at = 0; (at = expected.find(">Forest<", at)) != std::string::npos;) expected.replace(at, 8, ">Lake<");
  IXMLNode color = folder.FirstChild().ChildNodes().FindNode("Style").FirstChild().FirstChild();
  color.SetText("ff00ff00");
  expected.replace(expected.find("ff0000ff"), 8, "ff00ff00");
  EXPECT_EQ(SavedBytes(*store), expected);
  EXPECT_EQ(folder.ChildNodes()[1].ChildNodes().FindNode("Style").FirstChild().FirstChild().Text(), "ff0000ff");
}

// Strings read from the file are held once where they repeat; a node changed, or its attribute,
// gets its own, and every other node keeps what it read.
TEST(XMLStore, RepeatedStringsStayApartWhenOneNodeChanges) {
  const std::string text = "<a>\n\t<b k=\"v\">x</b>\n\t<b k=\"v\">x</b>\n\t<c>x</c>\n</a>";
  auto store = ParseWith(text, true);
  ASSERT_TRUE(store->ParsedFast);
  IXMLNode a = store->Handle(store->DocumentElement());
  a.ChildNodes()[0].SetText("y");
  a.ChildNodes()[1].SetAttribute("k", "w");
  a.ChildNodes()[2].AddChild("d");
  EXPECT_EQ(SavedBytes(*store), "<a>\n\t<b k=\"v\">y</b>\n\t<b k=\"w\">x</b>\n\t<c>x<d/></c>\n</a>");
}

// Attributes given to elements of a read document, and taken from them, stay with their
// elements, whichever element of the file gets or loses its first one.
TEST(XMLStore, AttributesAddedAndRemovedAfterReadingStayWithTheirElements) {
  auto store = ParseWith("<r><a x=\"1\"/><b/><c y=\"2\"/><d/></r>", true);
  IXMLNodeList r = store->Handle(store->DocumentElement()).ChildNodes();
  r[1].SetAttribute("p", "3");  // an element before the last one with attributes
  r[3].SetAttribute("q", "4");  // one after it
  r[0].RemoveAttribute("x");
  r[2].RemoveAttribute("y");
  EXPECT_EQ(SavedBytes(*store), "<r><a/><b p=\"3\"/><c/><d q=\"4\"/></r>");
  r[0].SetAttribute("x", "5");
  r[1].RemoveAttribute("p");
  r[2].SetAttribute("y", "6");
  r[1].SetAttribute("p", "7");
  EXPECT_EQ(SavedBytes(*store), "<r><a x=\"5\"/><b p=\"7\"/><c y=\"6\"/><d q=\"4\"/></r>");
  IXMLNode copy = r[1].CloneNode(true);
  r.Add(copy);
  r[1].RemoveAttribute("p");
  EXPECT_EQ(SavedBytes(*store), "<r><a x=\"5\"/><b/><c y=\"6\"/><d q=\"4\"/><b p=\"7\"/></r>");
}

// The reader of the common form packs the strings as it reads: a document that turns out not
// to be of that form deep inside is read again from the bytes as they were given, and when
// those are no longer the same (a file written meanwhile) the load fails instead of reading a
// mixture.
TEST(XMLStore, AReaderStoppedDeepInsideStartsAgainFromTheGivenBytes) {
  const std::string text = StyledKml(50);
  const size_t end = text.rfind("\t</Folder>");
  const std::string uncommon = text.substr(0, end) + "<?pi x?>" + text.substr(end);
  auto store = ParseWith(uncommon, true);
  auto general = ParseWith(uncommon, false);
  EXPECT_FALSE(store->ParsedFast);
  EXPECT_EQ(ModelOf(store->Handle(store->Root())), ModelOf(general->Handle(general->Root())));
  EXPECT_EQ(SavedBytes(*store), uncommon);
  const std::string changed = uncommon + "\n";
  try {
    TXMLStore::Parse(TXMLBuffer(uncommon.data(), uncommon.size()), "f.kml", [&changed] { return changed; });
    ADD_FAILURE() << "no error";
  } catch (const EXMLDocError& e) {
    EXPECT_EQ(e.Message(), "f.kml: the file changed while it was read");
  }
}

// A document read without its layout leaves the indentation out and nothing else: through either
// reader it shows the nodes a full read shows (white space alone in an element stays), in
// fewer records, and it is not saved, so that no file loses its layout.
TEST(XMLStore, ADocumentReadWithoutItsLayoutShowsTheSameNodes) {
  std::vector<std::string> texts = {
      StyledKml(3),
      "<a>\n  <b>t</b>\n  <!-- c -->\n  <![CDATA[ x ]]>\n  <c> </c>\n  <d>\n</d>\n  <e>  <f/></e>\n</a>\n",
      "<a> <b/> text <c/> </a>",
      "<?xml version=\"1.0\"?>\n<?pi data?>\n<a>\n\t<b x = '1'/>\n\t<?p q?>\n</a>",
      "<a>\r\n\t<b/>\r\n</a>\r\n",
  };
  const char* pieces[] = {"<a>", "</a>", "<b>", "</b>", "<c/>", " ", "\n\t", "t", "<!--c-->", "<![CDATA[ ]]>", "<?p d?>"};
  std::mt19937 random(7);
  for (int round = 0; round < 500; ++round) {
    std::string text = "<r>";
    for (int i = 0, count = 1 + int(random() % 10); i < count; ++i) text += pieces[random() % std::size(pieces)];
    texts.push_back(text + "</r>");
  }
  for (const std::string& text : texts) {
    SCOPED_TRACE(text);
    std::shared_ptr<TXMLStore> full;
    try {
      full = ParseWith(text, true);
    } catch (const EDOMParseError&) {
      continue;  // the random pieces do not always nest
    }
    for (bool commonForm : {true, false}) {
      auto lean = TXMLStore::Parse(TXMLBuffer(text.data(), text.size()), "XML text", [&text] { return text; }, commonForm, false);
      EXPECT_EQ(ModelOf(lean->Handle(lean->Root())), ModelOf(full->Handle(full->Root())));
      EXPECT_LE(lean->HeldBytes(), ParseWith(text, commonForm)->HeldBytes());
      EXPECT_THROW(SavedBytes(*lean), EXMLDocError);
    }
  }
  // In a file: read without its layout, the document refuses to be saved and the file stays.
  const std::string file = (std::filesystem::temp_directory_path() / "xmlstore_layout.kml").string();
  std::ofstream(file, std::ios::binary) << texts[0];
  TXMLDocument doc;
  doc.SetKeepLayout(false);
  doc.LoadFromFile(file);
  doc.DocumentElement().FirstChild().AddChild("name").SetText("changed");
  EXPECT_THROW(doc.SaveToFile(), EXMLDocError);
  std::ifstream in(file, std::ios::binary);
  EXPECT_EQ(std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>()), texts[0]);
  std::filesystem::remove(file);
  // Indented, a large file takes a good deal less.
  const std::string large = StyledKml(500);
  EXPECT_LT(double(TXMLStore::Parse(TXMLBuffer(large.data(), large.size()), "XML text", [&large] { return large; }, true,
                                    false)->HeldBytes()),
            0.8 * double(ParseWith(large, true)->HeldBytes()));
}
