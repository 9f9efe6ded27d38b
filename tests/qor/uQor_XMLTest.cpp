#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "QorTestTools.h"
#include "platform/rtl/Clock.h"
#include "platform/rtl/DateTime.h"
#include "platform/rtl/Exceptions.h"
#include "qor/uQor_String.h"
#include "qor/uQor_XML.h"

namespace fs = std::filesystem;

namespace {

fs::path Fixture() { return fs::path(BX_SOURCE_DIR) / "tests" / "qor" / "data" / "area.kml"; }

// A fresh folder for one test's files.
fs::path Folder(const std::string& name) {
  fs::path dir = fs::path(BX_TEST_OUTPUT_DIR) / "qor" / name;
  fs::remove_all(dir);
  fs::create_directories(dir);
  return dir;
}

struct Recorder : IQor_XMLListener {
  std::vector<std::pair<TQor_XML*, int>> calls;
  void Notify(TQor_XML* Document, int Event) override { calls.emplace_back(Document, Event); }
};

class QorXML : public ::testing::Test {
protected:
  void Open(const fs::path& file) {
    xml.SetFilename(file.string());
    xml.SetActive(true);
  }
  TQor_XML xml{nullptr};
};

TEST_F(QorXML, NewComponentIsInactiveAndAtEof) {
  EXPECT_TRUE(xml.Eof());
  EXPECT_FALSE(xml.GetActive());
  EXPECT_TRUE(xml.SaveBackups());
  EXPECT_EQ(MessageOf([&] { xml.Next(); }), "TQor_XML.GetValue - End of iteration");
  EXPECT_EQ(MessageOf([&] { xml.Pop(); }), "TQor_XML.Pop - No items on stack");
  EXPECT_EQ(MessageOf([&] { xml.Iterate(IXMLNode()); }), "TQor_XML.Iterate - Node is nil");
  EXPECT_THROW(xml.HasChild("name"), ERangeError);
}

TEST_F(QorXML, WalksAGlobeViewerFile) {
  Open(Fixture());
  EXPECT_EQ(xml.NodeName(), "kml");
  xml.SelectChildren("Document");
  ASSERT_FALSE(xml.Eof());
  EXPECT_EQ(xml.GetValue("NAME").AsString(), "Área de prueba.kml");
  EXPECT_EQ(xml.GetValue("name").AsString(), "Área de prueba.kml");
  EXPECT_TRUE(xml.HasChild("name"));
  EXPECT_FALSE(xml.HasChild("NAME"));
  EXPECT_TRUE(xml.GetValue("missing").IsNull());

  xml.Push();
  xml.SelectChildren("Folder,Placemark");
  std::vector<std::string> names;
  for (; !xml.Eof(); xml.Next()) names.push_back(xml.NodeName());
  EXPECT_EQ(names, (std::vector<std::string>{"Folder", "Placemark"}));
  xml.Pop();
  EXPECT_EQ(xml.NodeName(), "Document");

  // Folder placemarks, CDATA description with its line break kept.
  {
    TQor_XMLCursorGuard guard(xml);
    xml.SelectChildren("FOLDER");
    xml.SelectChildren("Placemark");
    EXPECT_EQ(xml.GetValue("name").AsString(), "Straße 1");
    EXPECT_EQ(xml.GetValue("description").AsString(), "Road_2Lane\nLanes=2");
    xml.Next();
    EXPECT_EQ(xml.GetValue("name").AsString(), "Lake");
    EXPECT_TRUE(xml.GetValue("description").IsNull());
    // An element holding only elements has no text of its own.
    EXPECT_TRUE(xml.GetValue("Polygon").IsNull());
    xml.SelectParent();
    EXPECT_EQ(xml.NodeName(), "Folder");
  }
  EXPECT_EQ(xml.NodeName(), "Document");
  EXPECT_EQ(xml.StackDepth(), 0);

  // An empty list takes every child node, comments included.
  xml.SelectChildren("");
  int count = 0;
  bool sawComment = false;
  for (; !xml.Eof(); xml.Next(), ++count) sawComment |= xml.CurrentNode().NodeType() == ntComment;
  EXPECT_EQ(count, 5);
  EXPECT_TRUE(sawComment);
  xml.SelectRoot();
  xml.SelectChildren("nothing");
  EXPECT_TRUE(xml.Eof());
  EXPECT_EQ(MessageOf([&] { xml.Next(); }), "TQor_XML.GetValue - End of iteration");
}

TEST_F(QorXML, SetValueAddsChangesAndDeletes) {
  xml.SetActive(true);
  EXPECT_EQ(xml.NodeName(), "Document");  // an empty document gets a "Document" element
  xml.SetValue("Name", Null());
  EXPECT_FALSE(xml.HasChild("Name"));
  xml.SetValue("Name", Variant("first"));
  xml.SetValue("NAME", Variant(47.5));
  EXPECT_TRUE(xml.HasChild("Name"));
  EXPECT_EQ(xml.GetValue("name").AsString(), "47.5");
  xml.SetValue("name", Null());
  EXPECT_FALSE(xml.HasChild("Name"));
  EXPECT_TRUE(xml.IsModified());
}

TEST_F(QorXML, CopyDeleteAndMoveNodes) {
  xml.SetActive(true);
  IXMLNode a = xml.AddChild("A");
  IXMLNode b = xml.AddChild("B");
  xml.AddChild("C");
  xml.Iterate(a);
  a.AddChild("inner").SetText("x");
  IXMLNode copy = xml.CopyNode();
  IXMLNodeList children = xml.Document().DocumentElement().ChildNodes();
  ASSERT_EQ(children.Count(), 4);
  EXPECT_EQ(children[3], copy);  // appended at the end, not next to the original
  EXPECT_EQ(copy.ChildNodes()[0].Text(), "x");

  xml.Iterate(b);
  xml.DeleteNode();
  EXPECT_EQ(children.Count(), 3);
  EXPECT_EQ(xml.NodeName(), "B");  // the node set still holds the removed node
  EXPECT_TRUE(b.ParentNode().IsNil());

  xml.Iterate(a);
  xml.MoveNode(IXMLNodeList(), 1);  // index counted after the removal
  EXPECT_EQ(children[0].NodeName(), "C");
  EXPECT_EQ(children[1].NodeName(), "A");
  xml.Iterate(children[0]);
  xml.MoveNode(copy.ChildNodes(), -1);
  EXPECT_EQ(copy.ChildNodes().Last().NodeName(), "C");
}

TEST_F(QorXML, ActivationNotifiesListenersOnce) {
  Recorder r1, r2;
  xml.Listeners().Add(&r1);
  xml.Listeners().Add(&r2);
  xml.Listeners().Add(&r1);
  xml.Listeners().Remove(&r1);
  xml.SetActive(true);
  xml.SetActive(true);  // no change, no notification
  xml.Push();
  xml.SetActive(false);
  EXPECT_TRUE(r1.calls.empty());
  ASSERT_EQ(r2.calls.size(), 2u);
  EXPECT_EQ(r2.calls[0], std::make_pair(&xml, 0));
  EXPECT_TRUE(xml.Eof());
  EXPECT_EQ(xml.StackDepth(), 0);  // the stack is reset with the state
}

TEST_F(QorXML, ALoadErrorLeavesTheStateAsItWas) {
  fs::path dir = Folder("broken");
  std::ofstream(dir / "bad.kml") << "<kml>\n<Document>\n</kml>\n";
  Recorder r;
  xml.Listeners().Add(&r);
  xml.SetFilename((dir / "bad.kml").string());
  EXPECT_THROW(xml.SetActive(true), Exception);
  EXPECT_FALSE(xml.GetActive());
  EXPECT_TRUE(r.calls.empty());
}

// Elements whose prefix is bound to a local namespace answer to their local name in every
// lookup, and new elements under them take the prefix; other prefixes stay part of the name.
TEST_F(QorXML, LocalNamespacesMatchByLocalNameWhateverThePrefix) {
  fs::path dir = Folder("prefixed");
  const std::string text =
      "<k:kml xmlns:k=\"urn:a\" xmlns:o=\"urn:other\"><k:Document><q:Folder xmlns:q=\"urn:a\">"
      "<k:name>F</k:name><q:Placemark><k:name>P</k:name><o:name>other</o:name></q:Placemark>"
      "</q:Folder><o:Folder/></k:Document></k:kml>";
  std::ofstream(dir / "p.xml") << text;
  xml.SetLocalNamespaces({"urn:a"});
  Open(dir / "p.xml");
  EXPECT_EQ(xml.ElementName(xml.CurrentNode()), "kml");
  EXPECT_TRUE(xml.HasChild("Document"));
  xml.SelectChildren("document");
  xml.SelectChildren("Folder");
  ASSERT_FALSE(xml.Eof());
  EXPECT_EQ(xml.CurrentNode().NodeName(), "q:Folder");
  xml.Next();
  EXPECT_TRUE(xml.Eof());  // o:Folder is another namespace's
  xml.SelectRoot();
  xml.SelectChildren("Document");
  xml.SelectChildren("Folder");
  EXPECT_EQ(xml.GetValue("name").AsString(), "F");
  xml.SelectChildren("Placemark");
  EXPECT_EQ(xml.GetValue("name").AsString(), "P");
  EXPECT_EQ(xml.GetValue("o:name").AsString(), "other");
  // New elements take the prefix of the element they are placed in.
  xml.SetValue("description", Variant(std::string("Road")));
  EXPECT_EQ(xml.AddChild("open").NodeName(), "q:open");
  EXPECT_NE(xml.CurrentNode().XML().find("<q:description>Road</q:description>"), std::string::npos);
  // Without local namespaces the names are the written ones.
  xml.SetLocalNamespaces({});
  EXPECT_TRUE(xml.GetValue("name").IsNull());
  EXPECT_EQ(xml.GetValue("k:name").AsString(), "P");
}

// A document the check refuses is closed again before any listener hears of it.
TEST_F(QorXML, ARefusedDocumentStaysClosed) {
  fs::path dir = Folder("refused");
  std::ofstream(dir / "svg.xml") << "<svg><g/></svg>";
  Recorder r;
  xml.Listeners().Add(&r);
  xml.OnCheckDocument = [](TQor_XML& X) {
    if (X.NodeName() != "kml") throw Exception("not wanted: " + X.NodeName());
  };
  xml.SetFilename((dir / "svg.xml").string());
  EXPECT_EQ(MessageOf([&] { xml.SetActive(true); }), "not wanted: svg");
  EXPECT_FALSE(xml.GetActive());
  EXPECT_TRUE(xml.Eof());
  EXPECT_TRUE(r.calls.empty());
  std::ofstream(dir / "svg.xml") << "<kml/>";
  xml.SetActive(true);
  EXPECT_TRUE(xml.GetActive());
  EXPECT_EQ(r.calls.size(), 1u);
}

// A value holding elements besides its text reads as its text joined; writing it gives one text.
TEST_F(QorXML, AValueWithElementsReadsAsItsJoinedText) {
  fs::path dir = Folder("mixed");
  std::ofstream(dir / "m.kml") << "<Placemark><description>Road<br/>x<![CDATA[<y>]]><!--c--></description></Placemark>";
  Open(dir / "m.kml");
  EXPECT_EQ(xml.GetValue("description").AsString(), "Roadx<y>");
  xml.SetValue("description", Variant(std::string("Road\nLanes=2")));
  EXPECT_EQ(xml.CurrentNode().XML(), "<Placemark><description>Road\nLanes=2</description></Placemark>");
}

TEST_F(QorXML, ChangingTheFileNameClosesTheDocument) {
  Recorder r;
  xml.Listeners().Add(&r);
  Open(Fixture());
  xml.SetFilename(Fixture().string());  // same name: nothing happens
  EXPECT_TRUE(xml.GetActive());
  xml.SetFilename("other.kml");
  EXPECT_FALSE(xml.GetActive());
  EXPECT_TRUE(xml.Eof());
  EXPECT_EQ(r.calls.size(), 2u);
}

TEST_F(QorXML, SaveKeepsUntouchedPartsAndBacksUpThePreviousFile) {
  fs::path dir = Folder("save");
  fs::copy_file(Fixture(), dir / "area.kml");
  const std::string original = qorFileToStr((dir / "area.kml").string());

  TTestClock clock;
  clock.SetNow(EncodeDate(2008, 3, 5) + EncodeTime(14, 7, 9, 0));
  TClockScope scope(clock);

  Open(dir / "area.kml");
  xml.SelectChildren("Document");
  xml.SelectChildren("Placemark");
  xml.SetValue("description", Variant("Building"));
  xml.SaveToFile();
  xml.SaveToFile();  // the same second: a second backup, not an overwrite

  fs::path first = dir / "Backup" / "area.kml.Backup_20080305_140709";
  fs::path second = dir / "Backup" / "area.kml.Backup_20080305_140709_2";
  ASSERT_TRUE(fs::exists(first));
  ASSERT_TRUE(fs::exists(second));
  EXPECT_EQ(qorFileToStr(first.string()), original);

  const std::string saved = qorFileToStr((dir / "area.kml").string());
  EXPECT_EQ(qorFileToStr(second.string()), saved);
  // Every untouched part is byte for byte as the user wrote it; the new element takes the
  // indentation of its siblings.
  EXPECT_EQ(saved, qorReplace(original, "\t\t<name>Loose</name>\n",
                              "\t\t<name>Loose</name>\n\t\t<description>Building</description>\n",
                              true));

  xml.Reload();
  xml.SelectChildren("Document");
  xml.SelectChildren("Placemark");
  EXPECT_EQ(xml.GetValue("Description").AsString(), "Building");
}

TEST_F(QorXML, SavingANewFileMakesNoBackup) {
  fs::path dir = Folder("new");
  xml.SetActive(true);  // no file name: an empty document
  xml.SaveToFile((dir / "new.kml").string());
  EXPECT_TRUE(fs::exists(dir / "new.kml"));
  EXPECT_FALSE(fs::exists(dir / "Backup"));
}

TEST_F(QorXML, ABackupThatCannotBeMadeStopsTheSave) {
  // A file name of 240 characters is fine, but with the backup suffix it exceeds what the file
  // system allows in one name: the backup fails, and the file must stay as it was.
  fs::path dir = Folder("nobackup");
  const fs::path file = dir / (std::string(236, 'k') + ".kml");
  fs::copy_file(Fixture(), file);
  const std::string original = qorFileToStr(file.string());
  Open(file);
  xml.SetValue("name", Variant("changed"));
  EXPECT_THROW(xml.SaveToFile(), EInOutError);
  EXPECT_EQ(qorFileToStr(file.string()), original);
  xml.SetSaveBackups(false);
  xml.SaveToFile();
  EXPECT_NE(qorFileToStr(file.string()), original);
}

}  // namespace
