#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <functional>
#include <random>
#include <fstream>
#include <sstream>

#include "platform/rtl/Files.h"
#include "platform/xml/XMLDoc.h"

namespace fs = std::filesystem;

namespace {

const std::string kFixture = std::string(BX_SOURCE_DIR) + "/tests/platform/xml/data/area.kml";

std::string OutDir() {
  std::string dir = std::string(BX_TEST_OUTPUT_DIR) + "/xml";
  fs::create_directories(dir);
  return dir;
}

std::string ReadBytes(const std::string& path) {
  std::ifstream f(path, std::ios::binary);
  std::stringstream ss;
  ss << f.rdbuf();
  return ss.str();
}

void WriteBytes(const std::string& path, const std::string& bytes) {
  std::ofstream f(path, std::ios::binary | std::ios::trunc);
  f << bytes;
}

std::string Replace(std::string s, const std::string& from, const std::string& to) {
  size_t pos = s.find(from);
  EXPECT_NE(pos, std::string::npos) << from;
  if (pos != std::string::npos) s.replace(pos, from.size(), to);
  return s;
}

std::string Names(const IXMLNodeList& list) {
  std::string s;
  for (IXMLNode n : list) {
    if (!s.empty()) s += ',';
    s += n.NodeName();
  }
  return s;
}

// Walks folders and placemarks as the scenery build does and lists the placemark names.
void CollectPlacemarks(const IXMLNode& container, std::vector<std::string>& names) {
  for (IXMLNode child : container.ChildNodes()) {
    if (child.NodeName() == "Folder") CollectPlacemarks(child, names);
    else if (child.NodeName() == "Placemark") names.push_back(child.ChildNodes().FindNode("name").Text());
  }
}

IXMLNode Path(const IXMLNode& from, std::initializer_list<const char*> names) {
  IXMLNode n = from;
  for (const char* name : names) n = n.ChildNodes().FindNode(name);
  return n;
}

}  // namespace

TEST(XMLDoc, LoadsWalksChangesAndSavesAKmlFile) {
  const std::string original = ReadBytes(kFixture);
  TXMLDocument doc(kFixture);
  doc.SetActive(true);
  EXPECT_FALSE(doc.Modified());
  EXPECT_EQ(Names(doc.ChildNodes()), "xml,#comment,kml");

  IXMLNode document = Path(doc.DocumentElement(), {"Document"});
  std::vector<std::string> names;
  CollectPlacemarks(document, names);
  EXPECT_EQ(names, (std::vector<std::string>{"Main street", "Caf\xC3\xA9 lot", "Lake", "Island", "Marker"}));

  IXMLNode roads = document.ChildNodes().FindNode("Folder");
  EXPECT_EQ(roads.ChildNodes().FindNode("name").Text(), "Roads & rails");
  EXPECT_EQ(Names(roads.ChildNodes()), "name,open,Placemark,Placemark");
  IXMLNode street = roads.ChildNodes()[2];
  EXPECT_EQ(street.ChildNodes().FindNode("description").Text(), "Road_2Lane\nNumberOfLanes=2");
  EXPECT_EQ(Path(street, {"LineString", "coordinates"}).Text(), "\n\t\t\t\t\t7.1,46.2,0 7.2,46.3,0 \n\t\t\t\t");
  // A CDATA description surrounded by indentation reads as its text.
  IXMLNode lot = roads.ChildNodes()[3];
  IXMLNode lotDescription = lot.ChildNodes().FindNode("description");
  EXPECT_EQ(lotDescription.Text(), "Park\nwidth=3");
  EXPECT_EQ(lotDescription.ChildNodes().Count(), 1);
  EXPECT_EQ(lotDescription.ChildNodes()[0].NodeType(), ntCData);
  EXPECT_EQ(street.ParentNode(), roads);
  EXPECT_EQ(document.ChildNodes().FindNode("Style").Attribute("id"), "poly");

  // Unchanged, the file is written back byte for byte.
  const std::string same = OutDir() + "/same.kml";
  doc.SaveToFile(same);
  EXPECT_EQ(ReadBytes(same), original);
  EXPECT_FALSE(doc.Modified());

  // Changes: a description (the CDATA section stays one), coordinates, a new property
  // element, a copied placemark and a deleted one. Everything else stays as it was.
  lotDescription.SetText("Park\r\nwidth=4");
  EXPECT_TRUE(doc.Modified());
  Path(street, {"LineString", "coordinates"}).SetText("7.1,46.2,0 7.3,46.4,0 ");
  street.AddChild("visibility").SetText("0");
  IXMLNode water = document.ChildNodes()[4];
  IXMLNode copy = water.ChildNodes()[2].CloneNode(true);
  Path(copy, {"name"}).SetText("Lake 2 <copy>");
  water.ChildNodes().Add(copy);
  water.ChildNodes().Remove(water.ChildNodes().FindNode("Placemark"));

  std::string expected = original;
  expected = Replace(expected, "<![CDATA[Park\nwidth=3]]>", "<![CDATA[Park\r\nwidth=4]]>");
  expected = Replace(expected, "<coordinates>\n\t\t\t\t\t7.1,46.2,0 7.2,46.3,0 \n\t\t\t\t</coordinates>",
                     "<coordinates>7.1,46.2,0 7.3,46.4,0 </coordinates>");
  expected = Replace(expected, "\t\t\t</LineString>\n\t\t</Placemark>",
                     "\t\t\t</LineString>\n\t\t\t<visibility>0</visibility>\n\t\t</Placemark>");
  const std::string lake =
      "<Placemark>\n\t\t\t<name>Lake</name>\n\t\t\t<Polygon><outerBoundaryIs><LinearRing><coordinates>8,47,0 8.1,47,0 "
      "8,47.1,0 8,47,0</coordinates></LinearRing></outerBoundaryIs></Polygon>\n\t\t</Placemark>";
  expected = Replace(expected, "\n\t\t" + lake, "");
  expected = Replace(expected, "<Point><coordinates>8,47,0</coordinates></Point></Placemark>\n",
                     "<Point><coordinates>8,47,0</coordinates></Point></Placemark>\n\t\t" +
                         Replace(lake, "<name>Lake</name>", "<name>Lake 2 &lt;copy&gt;</name>") + "\n");
  const std::string changed = OutDir() + "/changed.kml";
  doc.SaveToFile(changed);
  EXPECT_FALSE(doc.Modified());
  EXPECT_EQ(ReadBytes(changed), expected);

  TXMLDocument again;
  again.LoadFromFile(changed);
  names.clear();
  CollectPlacemarks(Path(again.DocumentElement(), {"Document"}), names);
  EXPECT_EQ(names, (std::vector<std::string>{"Main street", "Caf\xC3\xA9 lot", "Island", "Marker", "Lake 2 <copy>"}));
}

TEST(XMLDoc, UntouchedDocumentsAreWrittenBackAsTheyWere) {
  const char* cases[] = {
      "<a/>",
      "<a></a>",
      "<a />\n",
      "<?xml version='1.0' encoding='utf-8' standalone=\"yes\"?>\r\n<a>\r\n  <b x='1'  y = \"2\"\r\n     z=\"3\"/>\r\n</a>\r\n",
      "<a x='say \"hi\"' y=\"it's\">&lt;&amp;&gt;&quot;&apos;&#233;&#xE9;&unknown;</a>",
      "\n\n<!-- c1 --> \n<?pi  some data ?>\n<!DOCTYPE a [\n  <!ENTITY e \"x\">\n]>\n<a><![CDATA[ <raw> & ]]></a>\n\n",
      "<a>\n\t<b>text</b   >   <!-- between -->\n\t<c attr='v'></c\n>\n</a >",
      "<a:b xmlns:a=\"urn:x\"><a:c/></a:b>",
      "<a>\xC3\xA9\xE2\x82\xAC\xF0\x9F\x98\x80</a>",
      "<!DOCTYPE a [\n<!-- a ] or a > in a comment -->\n<?pi ]>?>\n<!ATTLIST a x CDATA \"]>\">\n]>\n<a x = '1'></a>\n",
  };
  for (const char* text : cases) {
    TXMLDocument doc;
    doc.LoadFromXML(text);
    EXPECT_EQ(doc.XML(), text);
    std::ostringstream out;
    doc.SaveToStream(out);
    EXPECT_EQ(out.str(), text);
  }
  // A byte order mark stays.
  TXMLDocument doc;
  std::istringstream in("\xEF\xBB\xBF<a/>");
  doc.LoadFromStream(in);
  std::ostringstream out;
  doc.SaveToStream(out);
  EXPECT_EQ(out.str(), "\xEF\xBB\xBF<a/>");
}

TEST(XMLDoc, DeepCloneIsAnIndependentCopy) {
  TXMLDocument doc;
  doc.LoadFromXML("<r>\n  <p id='1'><name>A</name><c><d>x</d></c><e></e></p>\n</r>");
  IXMLNode p = doc.DocumentElement().FirstChild();
  IXMLNode deep = p.CloneNode(true);
  IXMLNode shallow = p.CloneNode(false);
  EXPECT_EQ(deep.XML(), "<p id='1'><name>A</name><c><d>x</d></c><e></e></p>");
  EXPECT_EQ(shallow.XML(), "<p id='1'/>");
  EXPECT_FALSE(deep.ParentNode());
  EXPECT_FALSE(doc.Modified());  // a node outside the tree changes nothing

  deep.ChildNodes()[0].SetText("B");
  deep.SetAttribute("id", "2");
  EXPECT_EQ(p.XML(), "<p id='1'><name>A</name><c><d>x</d></c><e></e></p>");
  EXPECT_FALSE(doc.Modified());

  doc.DocumentElement().ChildNodes().Add(deep);
  EXPECT_TRUE(doc.Modified());
  EXPECT_EQ(doc.XML(),
            "<r>\n  <p id='1'><name>A</name><c><d>x</d></c><e></e></p>\n  <p id=\"2\"><name>B</name><c><d>x</d></c><e></e></p>\n</r>");
  EXPECT_EQ(deep.ParentNode(), doc.DocumentElement());
  EXPECT_NE(deep, p);
}

// A walk by first children and next siblings meets exactly the nodes of the child lists, in
// their order: indentation passed over, a lone text kept, text and CDATA in mixed content, no
// children below a text or a comment; and so after the tree changed.
TEST(XMLDoc, FirstChildAndNextSiblingWalkTheChildLists) {
  TXMLDocument doc;
  doc.LoadFromXML("<?xml version=\"1.0\"?>\n<!-- top -->\n<r>\n  <a>  </a>\n  <b>x<![CDATA[y]]><i/>z</b>\n  <!-- c -->\n"
                  "  <c>\n    <d/>\n  </c>\n  <e/>\n</r>\n");
  auto ByList = [](const IXMLNode& n) {
    std::vector<IXMLNode> kids;
    const IXMLNodeList list = n.ChildNodes();
    for (Integer i = 0; i < list.Count(); ++i) kids.push_back(list[i]);
    return kids;
  };
  auto ByWalk = [](const IXMLNode& n) {
    std::vector<IXMLNode> kids;
    for (IXMLNode c = n.FirstChild(); c; c = c.NextSibling()) kids.push_back(c);
    return kids;
  };
  auto CheckAll = [&](const char* when) {
    SCOPED_TRACE(when);
    std::vector<IXMLNode> pending = {doc.DocumentElement()};
    size_t visited = 0;
    while (!pending.empty()) {
      const IXMLNode n = pending.back();
      pending.pop_back();
      ++visited;
      const std::vector<IXMLNode> kids = ByWalk(n);
      EXPECT_EQ(kids, ByList(n)) << n.NodeName();
      if (!kids.empty()) {
        EXPECT_EQ(n.FirstChild(), kids.front());
      } else {
        EXPECT_FALSE(n.FirstChild()) << n.NodeName();
      }
      pending.insert(pending.end(), kids.begin(), kids.end());
    }
    EXPECT_GT(visited, 10u);
  };
  CheckAll("loaded");
  IXMLNode r = doc.DocumentElement();
  EXPECT_EQ(r.FirstChild().NodeName(), "a");
  EXPECT_EQ(r.FirstChild().FirstChild().NodeType(), ntText);  // a lone blank text is content
  EXPECT_EQ(r.ChildNodes()[1].FirstChild().NodeValue(), "x");
  r.ChildNodes().Remove(r.FirstChild());
  r.ChildNodes().Insert(0, r.ChildNodes()[2].CloneNode(true));
  r.ChildNodes()[1].AddChild("f");
  CheckAll("changed");
  EXPECT_EQ(r.FirstChild().NodeName(), "c");
}

TEST(XMLDoc, RemovedNodesStayReadableAndCanBeInsertedAgainAtAnIndex) {
  TXMLDocument doc;
  doc.LoadFromXML("<f>\n\t<a/>\n\t<b><name>B</name></b>\n\t<c/>\n\t<d/>\n</f>");
  IXMLNode f = doc.DocumentElement();
  IXMLNodeList kids = f.ChildNodes();
  ASSERT_EQ(Names(kids), "a,b,c,d");
  IXMLNode b = kids[1];

  EXPECT_EQ(kids.Remove(b), 1);
  EXPECT_EQ(Names(kids), "a,c,d");
  EXPECT_FALSE(b.ParentNode());
  EXPECT_FALSE(b.NextSibling());
  EXPECT_EQ(b.ChildNodes().FindNode("name").Text(), "B");
  EXPECT_EQ(kids.IndexOf(b), -1);
  EXPECT_EQ(kids.Remove(b), -1);
  EXPECT_EQ(doc.XML(), "<f>\n\t<a/>\n\t<c/>\n\t<d/>\n</f>");

  kids.Insert(2, b);
  EXPECT_EQ(Names(kids), "a,c,b,d");
  EXPECT_EQ(kids.IndexOf(b), 2);
  EXPECT_EQ(b.ParentNode(), f);
  EXPECT_EQ(b.PreviousSibling(), kids[1]);
  EXPECT_EQ(doc.XML(), "<f>\n\t<a/>\n\t<c/>\n\t<b><name>B</name></b>\n\t<d/>\n</f>");

  // Moving within the list: the index counts after the node was taken out.
  kids.Insert(0, kids[3]);
  EXPECT_EQ(Names(kids), "d,a,c,b");
  kids.Insert(-1, kids[0]);
  EXPECT_EQ(Names(kids), "a,c,b,d");
  EXPECT_EQ(doc.XML(), "<f>\n\t<a/>\n\t<c/>\n\t<b><name>B</name></b>\n\t<d/>\n</f>");
  EXPECT_THROW(kids.Insert(5, b), EListError);
  EXPECT_THROW(kids[4], EListError);
  EXPECT_EQ(Names(kids), "a,c,b,d");

  // Deleting by index and by name; clearing.
  EXPECT_EQ(kids.Delete(0), 0);
  EXPECT_EQ(kids.Delete("d"), 2);
  EXPECT_EQ(kids.Delete("zz"), -1);
  EXPECT_EQ(Names(kids), "c,b");
  IXMLNode c = kids[0];
  kids.Clear();
  EXPECT_EQ(kids.Count(), 0);
  EXPECT_FALSE(f.HasChildNodes());
  EXPECT_EQ(c.NodeName(), "c");

  // New elements take the indentation and line ends of their siblings.
  doc.LoadFromXML("<f>\r\n  <a/>\r\n</f>");
  doc.DocumentElement().AddChild("b");
  doc.DocumentElement().AddChild("first", 0);
  EXPECT_EQ(doc.XML(), "<f>\r\n  <first/>\r\n  <a/>\r\n  <b/>\r\n</f>");
}

TEST(XMLDoc, NodesOutliveTheirDocument) {
  IXMLNode kept, removed;
  {
    auto doc = std::make_unique<TXMLDocument>();
    doc->LoadFromXML("<r><keep>1</keep><gone>2</gone></r>");
    kept = doc->DocumentElement().FirstChild();
    removed = doc->DocumentElement().LastChild();
    doc->DocumentElement().ChildNodes().Remove(removed);
    doc->SetActive(false);
    EXPECT_EQ(kept.Text(), "1");
    doc->LoadFromXML("<other/>");
    EXPECT_NE(doc->DocumentElement(), kept);
  }
  EXPECT_EQ(kept.Text(), "1");
  EXPECT_EQ(kept.ParentNode().NodeName(), "r");
  kept.SetText("changed");
  EXPECT_EQ(kept.ParentNode().XML(), "<r><keep>changed</keep></r>");
  EXPECT_EQ(removed.Text(), "2");
  EXPECT_THROW(IXMLNode().Text(), EXMLDocError);
}

TEST(XMLDoc, ElementText) {
  TXMLDocument doc;
  doc.LoadFromXML(
      "<r><mixed>a<b/>c</mixed><two><x/><y/></two><elem> <x/> </elem><empty/><blank> </blank>"
      "<cd>\n  <![CDATA[d]]>\n</cd><esc>1 &lt; 2 &amp;&amp; 3 &gt; 2</esc><comment><!--c-->t</comment></r>");
  IXMLNodeList r = doc.DocumentElement().ChildNodes();
  for (const char* name : {"mixed", "two", "elem", "comment"}) {
    try {
      r.FindNode(name).Text();
      ADD_FAILURE() << name;
    } catch (const EXMLDocError& e) {
      EXPECT_STREQ(e.what(), "Element does not contain a single text node");
    }
    EXPECT_FALSE(r.FindNode(name).IsTextElement());
  }
  EXPECT_EQ(r.FindNode("empty").Text(), "");
  EXPECT_EQ(r.FindNode("blank").Text(), " ");
  EXPECT_EQ(r.FindNode("cd").Text(), "d");
  EXPECT_EQ(r.FindNode("esc").Text(), "1 < 2 && 3 > 2");
  EXPECT_EQ(r.FindNode("esc").NodeValue(), "1 < 2 && 3 > 2");
  EXPECT_TRUE(r.FindNode("esc").IsTextElement());
  // TextView gives the same text where it is stored, or declines where it must be decoded.
  std::string_view view = "unset";
  for (const char* name : {"empty", "blank", "cd"}) {
    ASSERT_TRUE(r.FindNode(name).TextView(view)) << name;
    EXPECT_EQ(view, r.FindNode(name).Text()) << name;
  }
  EXPECT_FALSE(r.FindNode("esc").TextView(view));
  EXPECT_THROW(r.FindNode("mixed").TextView(view), EXMLDocError);
  EXPECT_FALSE(r.FindNode("cd").FirstChild().TextView(view));  // not an element

  // Setting replaces the content; a CDATA section stays one; special characters are escaped.
  r.FindNode("mixed").SetText("x < y & z");
  r.FindNode("cd").SetText("new ]]> data");
  r.FindNode("elem").SetText("");
  r.FindNode("empty").SetText("v");
  EXPECT_EQ(r.FindNode("mixed").Text(), "x < y & z");
  EXPECT_EQ(r.FindNode("cd").Text(), "new ]]> data");
  EXPECT_EQ(doc.XML(),
            "<r><mixed>x &lt; y &amp; z</mixed><two><x/><y/></two><elem></elem><empty>v</empty><blank> </blank>"
            "<cd>\n  <![CDATA[new ]]]]><![CDATA[> data]]>\n</cd><esc>1 &lt; 2 &amp;&amp; 3 &gt; 2</esc>"
            "<comment><!--c-->t</comment></r>");
  TXMLDocument again;
  again.LoadFromXML(doc.XML());
  EXPECT_EQ(again.DocumentElement().ChildNodes().FindNode("cd").ChildNodes().Count(), 2);  // two CDATA sections
}

TEST(XMLDoc, ParseErrorsNameTheFileLineAndReason) {
  const std::string file = OutDir() + "/broken.kml";
  WriteBytes(file, "<?xml version=\"1.0\"?>\n<kml>\n  <Document>\n    <name>x</name>\n  </Documnt>\n</kml>\n");
  TXMLDocument doc(file);
  try {
    doc.SetActive(true);
    FAIL() << "no error";
  } catch (const EDOMParseError& e) {
    EXPECT_EQ(e.Line(), 5);
    EXPECT_EQ(e.URL(), file);
    EXPECT_NE(e.Message().find(file + ", line 5, column "), std::string::npos) << e.Message();
    EXPECT_NE(e.Reason(), "");
  }
  EXPECT_FALSE(doc.Active());

  struct Case {
    const char* text;
    int line;
  } cases[] = {
      {"<a>\n<b>\n</a>", 3},
      {"<a/>\n<b/>", 2},                  // two document elements
      {"<a/>\ntrailing", 2},              // text outside the document element
      {"<a>\n\n\xC3(</a>", 3},            // malformed UTF-8
      {"<a>\x01</a>", 1},                 // a character XML does not allow
      {"<a b='1' b='2'>", 1},
      {"<?xml version=\"1.0\" encoding=\"Shift_JIS\"?><a/>", 1},
      {"\xFF\xFE<\0a\0/\0>\0", 1},        // UTF-16
      {"<a\nx='1'\n>\n<b>\n</a>", 5},       // line ends right after names count too
      {"<?xml version='1.0' encoding='ISO-8859-1'?>\n<a>\xE9\n</b>", 3},
      {"<!DOCTYPE a [<!-- ] > -->]>\n<a/>\n<b/>", 3},
  };
  for (const Case& c : cases) {
    TXMLDocument d;
    d.LoadFromXML("<ok/>");
    try {
      d.LoadFromXML(std::string(c.text, c.text + std::strlen(c.text) + (c.text[0] == '\xFF' ? 7 : 0)));
      ADD_FAILURE() << c.text;
    } catch (const EDOMParseError& e) {
      EXPECT_EQ(e.Line(), c.line) << c.text << ": " << e.Message();
    }
    EXPECT_EQ(d.DocumentElement().NodeName(), "ok");  // a failed load leaves the document as it was
  }
  // A file without a document element is not an error.
  TXMLDocument empty;
  empty.LoadFromXML("<?xml version=\"1.0\"?>\n<!-- nothing -->\n");
  EXPECT_TRUE(empty.IsEmptyDoc());
}

// A text that stops half-way says so, at the place where it ends, whatever the parser was
// reading there; a real mismatch inside the text keeps its own reason and place.
TEST(XMLDoc, ACutOffTextEndsEarly) {
  struct Case {
    const char* text;
    int line, column;
  } cases[] = {
      {"<kml>\n<Placemark>\n<name>x</name>", 3, 15},
      {"<kml>\n<Placemark>\n<na", 3, 4},
      {"<kml>\n<Placemark id='1", 2, 17},
      {"<kml>\n<Placemark id='1'", 2, 18},
      {"<kml>\n<coordinates>1,2,0 3,4", 2, 23},
      {"<kml>\n<!-- note", 2, 10},
      {"<kml>\n<![CDATA[x", 2, 11},
      {"<kml>\n</kml", 2, 6},
      {"<kml>&am", 1, 9},
      {"<kml><a/>\n\n  \n", 1, 10},  // white space after the cut does not count
  };
  for (const Case& c : cases) {
    TXMLDocument d;
    try {
      d.LoadFromXML(c.text);
      ADD_FAILURE() << c.text;
    } catch (const EDOMParseError& e) {
      EXPECT_EQ(e.Reason(), "The file ends early") << c.text;
      EXPECT_EQ(e.Line(), c.line) << c.text;
      EXPECT_EQ(e.LinePos(), c.column) << c.text;
    }
  }
  const std::string file = OutDir() + "/cut.kml";
  WriteBytes(file, "<?xml version=\"1.0\"?>\n<kml>\n  <Document>\n    <Placemark>\n      <name>Tree");
  TXMLDocument doc(file);
  try {
    doc.SetActive(true);
    ADD_FAILURE() << "no error";
  } catch (const EDOMParseError& e) {
    EXPECT_EQ(e.Message(), file + ", line 5, column 17: The file ends early");
  }
  TXMLDocument mismatch;
  try {
    mismatch.LoadFromXML("<kml>\n<a>\n</kml>\n");
    ADD_FAILURE() << "no error";
  } catch (const EDOMParseError& e) {
    EXPECT_EQ(e.Reason(), "Start-end tags mismatch");
    EXPECT_EQ(e.Line(), 3);
  }
}

TEST(XMLDoc, ActiveFileNameAndModified) {
  TXMLDocument doc;
  EXPECT_FALSE(doc.Active());
  EXPECT_TRUE(doc.IsEmptyDoc());
  EXPECT_THROW(doc.DocumentElement(), EXMLDocError);
  EXPECT_THROW(doc.SaveToFile(OutDir() + "/x.xml"), EXMLDocError);

  doc.SetActive(true);  // no file: a new document
  EXPECT_FALSE(doc.DocumentElement());
  EXPECT_FALSE(doc.Modified());
  doc.SetDocumentElement(doc.CreateElement("Document"));
  EXPECT_TRUE(doc.Modified());
  EXPECT_EQ(doc.XML(), "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<Document/>\n");
  EXPECT_THROW(doc.AddChild("Second"), EXMLDocError);
  EXPECT_THROW(doc.ChildNodes().Add(doc.CreateElement("Second")), EXMLDocError);
  EXPECT_THROW(doc.SaveToFile(), EXMLDocError);  // no file name

  const std::string file = OutDir() + "/active.xml";
  fs::remove(file);
  doc.SetFileName(file);  // a new name closes the document
  EXPECT_FALSE(doc.Active());
  EXPECT_THROW(doc.SetActive(true), EFOpenError);
  EXPECT_FALSE(doc.Active());

  WriteBytes(file, "<Document><name>n</name></Document>");
  doc.SetActive(true);
  EXPECT_FALSE(doc.Modified());
  IXMLNode name = doc.DocumentElement().FirstChild();
  name.SetAttribute("a", "1");
  EXPECT_TRUE(doc.Modified());
  doc.SaveToFile();
  EXPECT_FALSE(doc.Modified());
  name.ChildNodes()[0].SetNodeValue("m");
  EXPECT_TRUE(doc.Modified());
  doc.SetActive(false);
  doc.SetActive(true);  // reload
  EXPECT_FALSE(doc.Modified());
  EXPECT_EQ(doc.XML(), "<Document><name a=\"1\">n</name></Document>");
  doc.SetFileName(file);  // the same name changes nothing
  EXPECT_TRUE(doc.Active());

  // Every kind of change counts.
  auto changes = std::vector<std::function<void(const IXMLNode&)>>{
      [](const IXMLNode& r) { r.AddChild("x"); },
      [](const IXMLNode& r) { r.ChildNodes().Delete(0); },
      [](const IXMLNode& r) { r.FirstChild().SetText("t"); },
      [](const IXMLNode& r) { r.FirstChild().RemoveAttribute("a"); },
      [](const IXMLNode& r) { r.ChildNodes().Insert(0, r.FirstChild().CloneNode(true)); },
  };
  for (auto& change : changes) {
    doc.SetActive(false);
    doc.SetActive(true);
    change(doc.DocumentElement());
    EXPECT_TRUE(doc.Modified());
  }
}

// A file that cannot be opened is named by its whole path, also when it was named relative to
// the current folder (as the program names its tags file): the user learns where it was
// looked for.
TEST(XMLDoc, AFileThatCannotBeOpenedIsNamedByItsWholePath) {
  const std::string dir = OutDir() + "/relative";
  fs::remove_all(dir);
  fs::create_directories(dir + "/folder.xml");
  const std::string before = GetCurrentDir();
  ASSERT_TRUE(SetCurrentDir(dir));
  const struct {
    const char* name;
    std::string message;
  } cases[] = {
      {"missing.xml", "Cannot open file \"" + dir + "/missing.xml\". No such file or directory"},
      {"./sub/../missing.xml", "Cannot open file \"" + dir + "/missing.xml\". No such file or directory"},
      {"folder.xml", "Cannot open file \"" + dir + "/folder.xml\". It is not a regular file"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    TXMLDocument doc(c.name);
    try {
      doc.SetActive(true);
      ADD_FAILURE() << "opened";
    } catch (const EFOpenError& e) {
      EXPECT_EQ(e.Message(), c.message);
    }
    EXPECT_EQ(doc.FileName(), c.name);  // the document keeps the name it was given
  }
  SetCurrentDir(before);
}

TEST(XMLDoc, SingleByteFilesAreReadAndSavedInTheirEncoding) {
  const std::string file = OutDir() + "/latin1.xml";
  const std::string latin1 = "<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?>\n<a t='\xE9t\xE9'>Caf\xE9</a>\n";
  WriteBytes(file, latin1);
  TXMLDocument doc(file);
  doc.SetActive(true);
  EXPECT_EQ(doc.Encoding(), "ISO-8859-1");
  IXMLNode a = doc.DocumentElement();
  EXPECT_EQ(a.Text(), "Caf\xC3\xA9");
  EXPECT_EQ(a.Attribute("t"), "\xC3\xA9t\xC3\xA9");
  doc.SaveToFile();
  EXPECT_EQ(ReadBytes(file), latin1);

  a.SetText("\xC3\xBC \xE2\x82\xAC");  // u-umlaut and the euro sign, which ISO-8859-1 lacks
  doc.SaveToFile();
  EXPECT_EQ(ReadBytes(file), "<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?>\n<a t='\xE9t\xE9'>\xFC &#8364;</a>\n");
  doc.SetActive(false);
  doc.SetActive(true);
  EXPECT_EQ(doc.DocumentElement().Text(), "\xC3\xBC \xE2\x82\xAC");

  TXMLDocument cp;
  const std::string cp1252 = "<?xml version=\"1.0\" encoding=\"windows-1252\"?><a>\x80\x81\x9F\xE9</a>";
  cp.LoadFromXML(cp1252);
  EXPECT_EQ(cp.DocumentElement().Text(), "\xE2\x82\xAC\xC2\x81\xC5\xB8\xC3\xA9");
  std::ostringstream out;
  cp.SaveToStream(out);
  EXPECT_EQ(out.str(), cp1252);
}

TEST(XMLDoc, AttributesAndIdentity) {
  TXMLDocument doc;
  doc.LoadFromXML("<a  x='1'\n   y=\"two\"/>");
  IXMLNode a = doc.DocumentElement();
  EXPECT_TRUE(a.HasAttribute("x"));
  EXPECT_FALSE(a.HasAttribute("z"));
  EXPECT_EQ(a.Attribute("z"), "");
  EXPECT_EQ(a.AttributeNames(), (std::vector<std::string>{"x", "y"}));
  a.SetAttribute("z", "say \"<&>\"\n");
  EXPECT_EQ(a.Attribute("z"), "say \"<&>\"\n");
  a.RemoveAttribute("x");
  EXPECT_EQ(doc.XML(), "<a y=\"two\" z=\"say &quot;&lt;&amp;>&quot;&#10;\"/>");
  EXPECT_THROW(a.SetAttribute("bad name", "v"), EXMLDocError);
  EXPECT_THROW(a.AddChild("1bad"), EXMLDocError);

  // The same node reached twice is the same handle; copies compare equal and hash alike.
  IXMLNode first = doc.DocumentElement();
  EXPECT_EQ(first, a);
  EXPECT_EQ(std::hash<IXMLNode>()(first), std::hash<IXMLNode>()(a));
  EXPECT_EQ(a->NodeName(), "a");
  EXPECT_EQ(a.ParentNode(), doc.Node());
  EXPECT_EQ(doc.Node().NodeType(), ntDocument);
  EXPECT_FALSE(doc.Node().ParentNode());
}

TEST(XMLDoc, InsertionsThatWouldBreakTheTreeAreRefused) {
  TXMLDocument doc, other;
  doc.LoadFromXML("<r><a><b/></a>text</r>");
  other.LoadFromXML("<o/>");
  IXMLNode r = doc.DocumentElement(), a = r.FirstChild(), b = a.FirstChild();
  EXPECT_THROW(b.ChildNodes().Add(a), EXMLDocError);  // into its own descendant
  EXPECT_THROW(a.ChildNodes().Add(a), EXMLDocError);
  EXPECT_THROW(r.ChildNodes().Add(other.DocumentElement()), EXMLDocError);
  EXPECT_THROW(r.ChildNodes().Add(IXMLNode()), EXMLDocError);
  EXPECT_THROW(r.LastChild().ChildNodes().Add(doc.CreateElement("x")), EXMLDocError);  // a text node
  EXPECT_THROW(doc.ChildNodes().Add(doc.CreateNode("t", ntText)), EXMLDocError);
  EXPECT_THROW(doc.Node().CloneNode(true), EXMLDocError);
  EXPECT_EQ(doc.XML(), "<r><a><b/></a>text</r>");

  // Comments and processing instructions may stand beside the document element.
  TXMLDocument top;
  top.LoadFromXML("<?xml version=\"1.0\"?>\n<r/>\n");
  top.ChildNodes().Insert(1, top.CreateNode(" note -- ", ntComment));
  top.ChildNodes().Add(top.CreateNode("app", ntProcessingInstr, "x=1"));
  EXPECT_EQ(Names(top.ChildNodes()), "xml,#comment,r,app");
  EXPECT_EQ(top.XML(), "<?xml version=\"1.0\"?>\n<!-- note - - -->\n<r/>\n<?app x=1?>\n");
  // The declaration stays first: nothing goes before it and it goes nowhere else, and no
  // processing instruction takes its name in any spelling.
  IXMLNode declaration = top.ChildNodes()[0];
  EXPECT_THROW(top.ChildNodes().Insert(0, top.CreateNode("c", ntComment)), EXMLDocError);
  EXPECT_THROW(top.ChildNodes().Add(declaration), EXMLDocError);
  EXPECT_THROW(top.DocumentElement().ChildNodes().Add(declaration), EXMLDocError);
  EXPECT_THROW(top.CreateNode("XML", ntProcessingInstr, "x"), EXMLDocError);
  EXPECT_EQ(Names(top.ChildNodes()), "xml,#comment,r,app");

  // Replacing the document element is allowed.
  IXMLNode old = doc.DocumentElement();
  doc.SetDocumentElement(doc.CreateElement("n"));
  EXPECT_EQ(doc.XML(), "<n/>");
  EXPECT_EQ(old.XML(), "<r><a><b/></a>text</r>");
}

TEST(XMLDoc, HostileInput) {
  // Entities declared in a document type are never expanded, external ones never fetched.
  TXMLDocument doc;
  doc.LoadFromXML(
      "<!DOCTYPE r [<!ENTITY xxe SYSTEM \"file:///etc/passwd\"><!ENTITY a \"aaaaaaaa\">"
      "<!ENTITY b \"&a;&a;&a;&a;&a;&a;&a;&a;\">]><r><x>&xxe;</x><y>&b;</y></r>");
  EXPECT_EQ(doc.DocumentElement().FirstChild().Text(), "&xxe;");
  EXPECT_EQ(doc.DocumentElement().LastChild().Text(), "&b;");

  // Deep nesting: load, clone, walk and save without recursion.
  const int depth = 100000;
  std::string deep;
  for (int i = 0; i < depth; ++i) deep += "<n>";
  for (int i = 0; i < depth; ++i) deep += "</n>";
  doc.LoadFromXML(deep);
  IXMLNode clone = doc.DocumentElement().CloneNode(true);
  EXPECT_EQ(clone.XML(), deep);
  int levels = 0;
  for (IXMLNode n = clone; n; n = n.FirstChild()) ++levels;
  EXPECT_EQ(levels, depth);
  const std::string file = OutDir() + "/deep.xml";
  doc.SaveToFile(file);
  EXPECT_EQ(ReadBytes(file), deep);

  // Oversized documents are refused before they are read.
  Int64 saved = TXMLDocument::MaxDocumentSize();
  TXMLDocument::SetMaxDocumentSize(1000);
  TXMLDocument big;
  EXPECT_THROW(big.LoadFromXML(std::string(2000, ' ')), EXMLDocError);
  EXPECT_THROW(big.LoadFromFile(file), EXMLDocError);
  std::istringstream stream(deep);
  EXPECT_THROW(big.LoadFromStream(stream), EXMLDocError);
  TXMLDocument::SetMaxDocumentSize(saved);
  EXPECT_FALSE(big.Active());

  // Devices and folders are not documents.
  EXPECT_THROW(big.LoadFromFile("/dev/zero"), EFOpenError);
  EXPECT_THROW(big.LoadFromFile(OutDir()), EFOpenError);
  const std::string fifo = OutDir() + "/pipe.xml";
  fs::remove(fifo);
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
  EXPECT_THROW(big.LoadFromFile(fifo), EFOpenError);  // and does not wait for a writer
}

TEST(XMLDoc, SaveReplacesTheFileInOneStep) {
  const std::string dir = OutDir() + "/save";
  fs::remove_all(dir);
  fs::create_directories(dir);
  const std::string file = dir + "/doc.xml";
  WriteBytes(file, "<a>old</a>");
  ::chmod(file.c_str(), 0640);
  fs::create_symlink("doc.xml", dir + "/link.xml");

  TXMLDocument doc(dir + "/link.xml");
  doc.SetActive(true);
  doc.DocumentElement().SetText("new");
  doc.SaveToFile();
  EXPECT_TRUE(fs::is_symlink(dir + "/link.xml"));
  EXPECT_EQ(ReadBytes(file), "<a>new</a>");
  struct stat st;
  ASSERT_EQ(::stat(file.c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0640u);
  EXPECT_EQ(std::distance(fs::directory_iterator(dir), fs::directory_iterator()), 2);  // no temporary left

  // A save that cannot be done raises, keeps the document modified and leaves nothing behind.
  doc.DocumentElement().SetText("newer");
  EXPECT_THROW(doc.SaveToFile(dir + "/missing/doc.xml"), EStreamError);
  EXPECT_TRUE(doc.Modified());
  EXPECT_EQ(ReadBytes(file), "<a>new</a>");

  // An encoding we cannot write fails before the file is touched.
  doc.LoadFromXML("<?xml version=\"1.0\"?><a/>");
  IXMLNode declaration = doc.ChildNodes()[0];
  EXPECT_EQ(declaration.NodeName(), "xml");
  declaration.SetAttribute("encoding", "EBCDIC");
  EXPECT_THROW(doc.SaveToFile(file), EXMLDocError);
  EXPECT_EQ(ReadBytes(file), "<a>new</a>");
  EXPECT_EQ(std::distance(fs::directory_iterator(dir), fs::directory_iterator()), 2);
}

TEST(XMLDoc, DamagedFilesLoadOrFailCleanly) {
  // Bounded and deterministic: mutations of the fixture either load, and then save back to
  // text that loads to the same text, or raise the parse error; nothing else happens.
  const std::string original = ReadBytes(kFixture);
  std::mt19937 random(20260312);
  const std::string alphabet = "<>/&;\"'=! \n[]-?#x";
  int loaded = 0, refused = 0;
  for (int round = 0; round < 400; ++round) {
    std::string text = original;
    int edits = 1 + int(random() % 4);
    for (int e = 0; e < edits; ++e) {
      size_t pos = random() % text.size();
      switch (random() % 3) {
        case 0: text.erase(pos, 1 + random() % 3); break;
        case 1: text.insert(pos, 1, alphabet[random() % alphabet.size()]); break;
        default: text.insert(pos, text.substr(random() % text.size(), random() % 40)); break;
      }
    }
    TXMLDocument doc;
    try {
      doc.LoadFromXML(text);
    } catch (const EDOMParseError&) {
      ++refused;
      continue;
    }
    ++loaded;
    std::string saved = doc.XML();
    TXMLDocument again;
    again.LoadFromXML(saved);
    EXPECT_EQ(again.XML(), saved) << text;
    if (IXMLNode root = doc.DocumentElement()) {
      std::vector<std::string> names;
      CollectPlacemarks(root, names);
    }
  }
  EXPECT_GT(loaded, 20);
  EXPECT_GT(refused, 20);
}

// The prefixes a document declares anywhere in its tree, each once, in document order.
TEST(XMLDoc, NamespacePrefixesOfTheWholeTree) {
  TXMLDocument doc;
  doc.LoadFromXML("<k:kml xmlns:k='urn:a' xmlns='urn:d'><k:Document><x:a xmlns:x='urn:&amp;b'><y:b xmlns:y='urn:a'/>"
                  "</x:a><c xmlns:k='urn:a'/><d xmlns:k='urn:c'/></k:Document></k:kml>");
  const std::vector<std::pair<String, String>> expected = {{"k", "urn:a"}, {"x", "urn:&b"}, {"y", "urn:a"}, {"k", "urn:c"}};
  EXPECT_EQ(doc.NamespacePrefixes(), expected);
  doc.LoadFromXML("<a/>");
  EXPECT_TRUE(doc.NamespacePrefixes().empty());
}

// The text children of an element joined, whatever else it holds; a plain text as Text().
TEST(XMLDoc, JoinedTextReadsMixedContent) {
  TXMLDocument doc;
  doc.LoadFromXML("<p><a>x &amp; y</a><b>Road<br/>x<![CDATA[<z>]]><!--c--><i>no</i>!</b><c/><d>\n  <e/>\n</d></p>");
  const IXMLNode p = doc.DocumentElement();
  EXPECT_EQ(p.ChildNodes()[0].JoinedText(), "x & y");
  EXPECT_THROW(p.ChildNodes()[1].Text(), EXMLDocError);
  EXPECT_EQ(p.ChildNodes()[1].JoinedText(), "Roadx<z>!");
  EXPECT_EQ(p.ChildNodes()[2].JoinedText(), "");
  EXPECT_EQ(p.ChildNodes()[3].JoinedText(), "");  // indentation is no text
}
