// The inputs that fuzzing found in the XML loader (the declaration read two ways, malformed
// declarations and document types written back broken, misplaced top-level content), and
// every saved fuzz input replayed through the check its target makes.

#include <gtest/gtest.h>

#include <sstream>

#include "checks/XmlChecks.h"

namespace {

const std::string kInputs = std::string(BX_SOURCE_DIR) + "/tests/platform/xml/data/fuzz";

std::string Input(const std::string& Name) { return fuzzcheck::ReadInput(kInputs + "/" + Name); }

void Load(TXMLDocument& Doc, const std::string& Bytes) {
  std::istringstream in(Bytes);
  Doc.LoadFromStream(in);
}

}  // namespace

TEST(XmlFuzzInputs, SavedInputsKeepTheirPromises) {
  EXPECT_EQ(fuzzcheck::Replay(kInputs, "xml_doc", fuzzcheck::CheckXmlDoc), "");
}

TEST(XmlFuzzInputs, MalformedPrologsAreParseErrorsWithTheirPosition) {
  struct Case {
    std::string Bytes;
    Integer Line, Column;
    const char* Reason;
  } cases[] = {
      // The declaration is only at the very start, spelled "<?xml".
      {Input("xml_doc--f2-declaration-after-comment.xml"), 2, 1,
       "The XML declaration is allowed only at the start of the document"},
      {"<?Xml version=\"1.0\"?><a/>", 1, 1, "The name xml is reserved for the XML declaration"},
      {"<a><?XML x?></a>", 1, 4, "The name xml is reserved for the XML declaration"},
      {Input("xml_doc--f4-junk-before-declaration.bin"), 1, 1, "Text is not allowed outside the document element"},
      // Its pseudo-attributes: names, "=", quoted values of plain characters, "?>".
      {Input("xml_doc--f3-declaration-extent.bin"), 1, 7, "Malformed XML declaration"},
      {"<?xml v='?><'/>", 1, 11, "Malformed XML declaration"},
      {"<?xml version=\"1.0\"encoding=\"UTF-8\"?><a/>", 1, 20, "Malformed XML declaration"},
      // A document type has a name and ends where its internal subset ends.
      {Input("xml_doc--f3-doctype.bin"), 1, 10, "Malformed document type declaration"},
      {Input("xml_doc--f3-doctype-2.bin"), 1, 10, "Malformed document type declaration"},
      {"<!DOCTYPE a [ > ]>\n<a/>", 1, 15, "Malformed document type declaration"},
      {"<!DOCTYPE a SYSTEM>\n<a/>", 1, 19, "Malformed document type declaration"},
      // Misplaced top-level content.
      {"<![CDATA[x]]>\n<a/>", 1, 1, "CDATA is not allowed outside the document element"},
      {"<a/>\n<![CDATA[x]]>", 2, 1, "CDATA is not allowed outside the document element"},
      {"<a/>\n<!DOCTYPE a>", 2, 1, "The document type is allowed only before the document element"},
      {"<!DOCTYPE a>\n<!DOCTYPE a>\n<a/>", 2, 1, "Only one document type is allowed"},
  };
  for (const Case& c : cases) {
    TXMLDocument doc;
    doc.LoadFromXML("<open/>");
    try {
      Load(doc, c.Bytes);
      ADD_FAILURE() << c.Bytes;
    } catch (const EDOMParseError& e) {
      EXPECT_EQ(e.Reason(), c.Reason) << c.Bytes;
      EXPECT_EQ(e.Line(), c.Line) << c.Bytes;
      EXPECT_EQ(e.LinePos(), c.Column) << c.Bytes;
    }
    EXPECT_EQ(doc.XML(), "<open/>");
  }
}

TEST(XmlFuzzInputs, TheDeclarationIsReadOneWayForLoadAndSave) {
  // "xencoding" is no encoding: the file is UTF-8, where a lone E9 byte is an error...
  TXMLDocument doc;
  EXPECT_THROW(Load(doc, Input("xml_doc--f2-xencoding.xml")), EDOMParseError);
  // ...and a file without such bytes saves as it was, however often.
  const std::string ascii = "<?xml version=\"1.0\" xencoding=\"latin1\"?>\n<a>caf&#233;</a>\n";
  Load(doc, ascii);
  EXPECT_EQ(doc.Encoding(), "");
  EXPECT_EQ(fuzzcheck::Saved(doc), ascii);
  // The declared encoding loads and saves alike, with spaces around "=" and single quotes.
  const std::string latin1 = "<?xml version = '1.0' encoding = 'ISO-8859-1' ?>\n<a>caf\xE9</a>\n";
  Load(doc, latin1);
  EXPECT_EQ(doc.DocumentElement().Text(), "caf\xC3\xA9");
  EXPECT_EQ(fuzzcheck::Saved(doc), latin1);
  // A declaration value the loader would refuse cannot be set.
  EXPECT_THROW(doc.ChildNodes()[0].SetAttribute("version", "1<0"), EXMLDocError);
  EXPECT_THROW(doc.ChildNodes()[0].SetAttribute("x y", "1"), EXMLDocError);
  EXPECT_EQ(fuzzcheck::Saved(doc), latin1);
}

TEST(XmlFuzzInputs, WellFormedDocumentTypesAreKept) {
  const char* texts[] = {
      "<!DOCTYPE kml>\n<kml/>\n",
      "<!DOCTYPE a PUBLIC \"-//x//y\" 'a>b.dtd' [\n  %pe;\n  <!ENTITY e \"<x> ] >\">\n  <!-- ] > -->\n  <?p ]>?>\n]>\n<a/>",
      "<!DOCTYPE a SYSTEM \"a.dtd\">\n<a/>",
      "<!DOCTYPE a [ ]  >\n<a/>",
  };
  for (const char* text : texts) {
    TXMLDocument doc;
    Load(doc, text);
    EXPECT_EQ(fuzzcheck::Saved(doc), text);
    EXPECT_EQ(fuzzcheck::CheckLoadedXml(doc), "") << text;
  }
}
