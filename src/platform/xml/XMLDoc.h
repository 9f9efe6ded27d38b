#pragma once
// TXMLDocument: one XML document, loaded from and saved to a file, a string or a stream.
//
// Active: an active document holds a tree (loaded from FileName, or a new empty document with
// an XML declaration when there is no file name); an inactive one holds nothing, and asking
// it for nodes raises EXMLDocError "No active document". Activating loads; a load that fails
// raises and leaves the document as it was. Changing FileName closes an open document.
//
// Modified: set by every change of the tree through any node of the document; cleared by
// loading and by SaveToFile. A new or reloaded document starts unmodified.
//
// Files keep their form: declaration, document type, comments, CDATA sections, entity and
// character references, white space and indentation, line ends, attribute quoting and the
// spelling of start tags, and <a></a> against <a/>, are written back as they were read for
// every part that was not changed. Elements that we insert repeat the indentation of their
// new siblings. What cannot be kept: the spelling of a start tag whose attributes were
// changed, and the spelling of a document that the parser reads differently from our own
// pre-scan (then every tag is written in the plain form).
//
// Encodings: UTF-8 (with or without byte order mark, which is kept), ISO-8859-1,
// windows-1252 and US-ASCII, as the XML declaration names them; loading and saving read the
// one declaration alike. The declaration is only at the very start (after a byte order mark),
// spelled exactly "<?xml", with plain pseudo-attribute values; anything else spelled xml in
// any case, a malformed declaration or document type, and CDATA, text, a second document
// type or one after the document element at the top level are parse errors. Single-byte
// files are converted to UTF-8 in memory and saved back in their declared encoding;
// characters that encoding cannot hold are written as character references. UTF-16 and other
// encodings are refused with a parse error. Bytes that are not valid in the encoding, and
// characters XML does not allow, are parse errors.
//
// Safety: no entity is ever expanded from a document type, and nothing outside the document
// is read (no external entities, no network). Files larger than MaxDocumentSize are refused.
// Loading, walking, cloning and saving never recurse, so deep nesting cannot exhaust the
// stack. SaveToFile writes a temporary file beside the target and renames it over the target,
// so a failure never leaves half a file; a symbolic link is followed and stays a link, and
// the permissions of an existing file are kept.
//
// Node handles outlive the document (see XMLIntf.h): closing, reloading or freeing the
// document leaves the nodes handed out before readable; they just no longer belong to it.

#include <iosfwd>
#include <memory>
#include <utility>
#include <vector>

#include "platform/rtl/System.h"
#include "platform/xml/XMLIntf.h"

class TXMLDocument : public TObject {
public:
  TXMLDocument();
  explicit TXMLDocument(const String& fileName);  // not yet active
  ~TXMLDocument() override;

  const String& FileName() const { return FFileName; }
  void SetFileName(const String& value);
  bool Active() const { return FStore != nullptr; }
  void SetActive(bool value);
  bool Modified() const;

  // The document node (type ntDocument); its children are the declaration, comments,
  // processing instructions, the document type and the document element.
  IXMLNode Node() const;
  IXMLNodeList ChildNodes() const;
  IXMLNode DocumentElement() const;  // nil when the document has none
  void SetDocumentElement(const IXMLNode& element);
  bool IsEmptyDoc() const;  // inactive or without document element

  // New nodes belonging to no parent yet. CreateNode makes an element (name), a text, CDATA
  // or comment node (data), or a processing instruction (target, data).
  IXMLNode CreateElement(const String& name) const;
  IXMLNode CreateNode(const String& nameOrData, TNodeType type = ntElement, const String& data = "") const;
  // Creates the document element; raises when there already is one.
  IXMLNode AddChild(const String& name);

  // The encoding the declaration names ("" without one).
  String Encoding() const;

  // Every namespace prefix declared in the document's tree (an attribute xmlns:prefix="name"
  // on any element), with the namespace name, in document order; a prefix declared the same
  // way twice is listed once. The default namespace (xmlns="...") is not listed.
  std::vector<std::pair<String, String>> NamespacePrefixes() const;

  // Loading makes the document active. LoadFromFile with an empty name loads FileName, else
  // it loads the named file and makes it the FileName. The other loads leave FileName as is.
  void LoadFromFile(const String& fileName = "");
  void LoadFromXML(const String& xml);
  void LoadFromStream(std::istream& stream);

  // SaveToFile with an empty name saves to FileName. The stream gets the bytes of a file;
  // SaveToXML and XML give the text as UTF-8 whatever the declared encoding.
  void SaveToFile(const String& fileName = "");
  void SaveToStream(std::ostream& stream) const;
  void SaveToXML(String& xml) const;
  String XML() const;

  // Whether a load keeps the layout of the file, the white space between elements that a save
  // writes back (true, the default). false reads a document to be read only: its indentation is
  // left out, which the nodes do not show anyway, and a large file takes fewer records; saving
  // it to a file or a stream raises EXMLDocError. Takes effect at the next load.
  bool KeepLayout() const { return FKeepLayout; }
  void SetKeepLayout(bool value) { FKeepLayout = value; }

  // Largest document loaded, in bytes (default 1 GiB).
  static Int64 MaxDocumentSize();
  static void SetMaxDocumentSize(Int64 bytes);

private:
  void CheckActive() const;
  std::shared_ptr<TXMLStore> ReadFile(const String& fileName) const;

  String FFileName;
  std::shared_ptr<TXMLStore> FStore;
  bool FKeepLayout = true;
};
