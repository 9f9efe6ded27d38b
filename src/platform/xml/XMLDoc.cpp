#include "platform/xml/XMLDoc.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstring>
#include <functional>
#include <istream>
#include <new>
#include <optional>
#include <ostream>

#include "platform/rtl/Files.h"
#include "platform/rtl/SysUtils.h"
#include "platform/xml/XMLStore.h"

namespace {

std::atomic<Int64> GMaxDocumentSize{Int64(1) << 30};

String SysError(int err) { return std::strerror(err); }

[[noreturn]] void TooLarge(const String& url, Int64 size) {
  throw EXMLDocError(url + ": the document is too large (" + std::to_string(size) + " bytes; at most " +
                     std::to_string(GMaxDocumentSize.load()) + " bytes can be loaded)");
}

std::shared_ptr<TXMLStore> ParseGuarded(TXMLBuffer bytes, const String& url,
                                        const std::function<std::string()>& original, bool layout) {
  try {
    return TXMLStore::Parse(std::move(bytes), url, original, true, layout);
  } catch (const std::bad_alloc&) {
    throw EOutOfMemory("Not enough memory to load " + url);
  }
}

class TFd {
public:
  explicit TFd(int fd) : FFd(fd) {}
  ~TFd() {
    if (FFd >= 0) ::close(FFd);
  }
  int Get() const { return FFd; }

private:
  int FFd;
};

}  // namespace

TXMLDocument::TXMLDocument() = default;
TXMLDocument::TXMLDocument(const String& fileName) : FFileName(fileName) {}
TXMLDocument::~TXMLDocument() = default;

Int64 TXMLDocument::MaxDocumentSize() { return GMaxDocumentSize.load(); }
void TXMLDocument::SetMaxDocumentSize(Int64 bytes) { GMaxDocumentSize.store(bytes); }

void TXMLDocument::SetFileName(const String& value) {
  if (value == FFileName) return;
  SetActive(false);
  FFileName = value;
}

void TXMLDocument::SetActive(bool value) {
  if (value == Active()) return;
  if (!value) FStore.reset();
  else if (FFileName.empty()) FStore = TXMLStore::CreateEmpty();
  else FStore = ReadFile(FFileName);
}

bool TXMLDocument::Modified() const { return FStore && FStore->Modified; }

void TXMLDocument::CheckActive() const {
  if (!FStore) throw EXMLDocError("No active document");
}

IXMLNode TXMLDocument::Node() const {
  CheckActive();
  return FStore->Handle(FStore->Root());
}

IXMLNodeList TXMLDocument::ChildNodes() const { return IXMLNodeList(Node()); }

IXMLNode TXMLDocument::DocumentElement() const {
  CheckActive();
  return FStore->Handle(FStore->DocumentElement());
}

void TXMLDocument::SetDocumentElement(const IXMLNode& element) {
  CheckActive();
  if (!element || element.NodeType() != ntElement) throw EXMLDocError("The document element must be an element");
  IXMLNode old = DocumentElement();
  if (old == element) return;
  if (old) ChildNodes().ReplaceNode(old, element);
  else ChildNodes().Add(element);
}

std::vector<std::pair<String, String>> TXMLDocument::NamespacePrefixes() const {
  CheckActive();
  std::vector<std::pair<String, String>> Found;
  const TXNode Top = FStore->DocumentElement();
  // In document order by sibling and parent links: no recursion, however deep the tree.
  for (TXNode n = Top; n;) {
    for (TXAttr a = n.first_attribute(); a; a = a.next_attribute()) {
      const char* name = a.name();
      if (std::strncmp(name, "xmlns:", 6) != 0) continue;
      std::pair<String, String> entry(name + 6, bx_xml::text::DecodeAttribute(a.value()));
      if (std::find(Found.begin(), Found.end(), entry) == Found.end()) Found.push_back(std::move(entry));
    }
    TXNode next = n.first_child();
    while (next && next.type() != xkElement) next = next.next_sibling();
    if (!next) {
      for (TXNode up = n; up && up != Top && !next; up = up.parent()) {
        next = up.next_sibling();
        while (next && next.type() != xkElement) next = next.next_sibling();
      }
    }
    n = next;
  }
  return Found;
}

bool TXMLDocument::IsEmptyDoc() const { return !FStore || !FStore->DocumentElement(); }

IXMLNode TXMLDocument::CreateElement(const String& name) const { return CreateNode(name, ntElement); }

IXMLNode TXMLDocument::CreateNode(const String& nameOrData, TNodeType type, const String& data) const {
  CheckActive();
  switch (type) {
    case ntElement: {
      if (!bx_xml::text::IsValidName(nameOrData)) throw EXMLDocError("Invalid element name \"" + nameOrData + "\"");
      return FStore->Handle(FStore->NewNode(xkElement, nameOrData));
    }
    case ntText:
    case ntCData:
    case ntComment: {
      IXMLNode n = FStore->Handle(FStore->NewNode(
          type == ntText ? xkPcdata : type == ntCData ? xkCdata : xkComment, ""));
      n.SetNodeValue(nameOrData);
      return n;
    }
    case ntProcessingInstr: {
      // Any spelling of xml is the declaration's, which a file may only have at its start.
      if (!bx_xml::text::IsValidName(nameOrData) || SameText(nameOrData, "xml"))
        throw EXMLDocError("Invalid processing instruction target \"" + nameOrData + "\"");
      IXMLNode n = FStore->Handle(FStore->NewNode(xkPi, nameOrData));
      n.SetNodeValue(data);
      return n;
    }
    default: throw EXMLDocError("Nodes of this type cannot be created");
  }
}

IXMLNode TXMLDocument::AddChild(const String& name) {
  CheckActive();
  if (FStore->DocumentElement()) throw EXMLDocError("Only one top level element is allowed");
  return Node().AddChild(name);
}

String TXMLDocument::Encoding() const {
  CheckActive();
  for (TXNode c = FStore->Root().first_child(); c; c = c.next_sibling())
    if (c.type() == xkDeclaration) return bx_xml::text::DecodeAttribute(c.attribute("encoding").value());
  return "";
}

std::shared_ptr<TXMLStore> TXMLDocument::ReadFile(const String& fileName) const {
  // Non-blocking, so that a named pipe is refused below instead of waiting for a writer.
  TFd fd(::open(fileName.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK));
  // A file named relative to the current folder is named by its whole path when it cannot be
  // opened, so that the user learns where it was looked for.
  auto cannotOpen = [&](const String& why) {
    return EFOpenError("Cannot open file \"" + ExpandFileName(fileName) + "\". " + why);
  };
  if (fd.Get() < 0) throw cannotOpen(SysError(errno));
  struct stat st;
  if (::fstat(fd.Get(), &st) != 0) throw cannotOpen(SysError(errno));
  if (!S_ISREG(st.st_mode)) throw cannotOpen("It is not a regular file");
  if (Int64(st.st_size) > MaxDocumentSize()) TooLarge(fileName, Int64(st.st_size));
  auto read = [&](char* into, size_t size) {
    size_t got = 0;
    while (got < size) {
      ssize_t r = ::read(fd.Get(), into + got, size - got);
      if (r < 0 && errno == EINTR) continue;
      if (r < 0) throw EReadError("Cannot read file \"" + fileName + "\". " + SysError(errno));
      if (r == 0) break;  // the file shrank meanwhile
      got += size_t(r);
    }
    return got;
  };
  std::optional<TXMLBuffer> bytes;
  try {
    bytes.emplace(size_t(st.st_size));
  } catch (const std::bad_alloc&) {
    throw EOutOfMemory("Not enough memory to load " + fileName);
  }
  bytes->Shrink(read(bytes->Data(), bytes->Size()));
  // A parse error reads the file once more for its line and column.
  const size_t size = bytes->Size();
  auto original = [&]() -> std::string {
    std::string again(size, '\0');
    if (::lseek(fd.Get(), 0, SEEK_SET) != 0) return {};
    again.resize(read(again.data(), again.size()));
    return again;
  };
  return ParseGuarded(std::move(*bytes), fileName, original, FKeepLayout);
}

void TXMLDocument::LoadFromFile(const String& fileName) {
  String name = fileName.empty() ? FFileName : fileName;
  if (name.empty()) throw EXMLDocError("No file name given");
  auto store = ReadFile(name);
  FFileName = name;
  FStore = std::move(store);
}

void TXMLDocument::LoadFromXML(const String& xml) {
  if (Int64(xml.size()) > MaxDocumentSize()) TooLarge("XML text", Int64(xml.size()));
  FStore = ParseGuarded(TXMLBuffer(xml.data(), xml.size()), "XML text", [&xml] { return xml; }, FKeepLayout);
}

void TXMLDocument::LoadFromStream(std::istream& stream) {
  std::string bytes;
  char buf[65536];
  while (stream) {
    stream.read(buf, sizeof buf);
    std::streamsize n = stream.gcount();
    if (n <= 0) break;
    if (Int64(bytes.size()) + n > MaxDocumentSize()) TooLarge("XML stream", Int64(bytes.size()) + n);
    bytes.append(buf, size_t(n));
  }
  if (stream.bad()) throw EReadError("Stream read error");
  FStore = ParseGuarded(TXMLBuffer(bytes.data(), bytes.size()), "XML stream", [&bytes] { return bytes; }, FKeepLayout);
}

void TXMLDocument::SaveToFile(const String& fileName) {
  CheckActive();
  String name = fileName.empty() ? FFileName : fileName;
  if (name.empty()) throw EXMLDocError("No file name given");
  // A document read without its layout, or in an encoding we cannot write, fails before the
  // file is touched.
  FStore->CheckSavable();
  FStore->DeclaredEncoding();
  WriteFileWith(name, [this](const TFileSink& sink) {
    FStore->SerializeDocument([&sink](const char* p, size_t n) { sink(p, n); });
  });
  FStore->Modified = false;
}

void TXMLDocument::SaveToStream(std::ostream& stream) const {
  CheckActive();
  FStore->SerializeDocument([&stream](const char* p, size_t n) {
    stream.write(p, std::streamsize(n));
    if (!stream) throw EWriteError("Stream write error");
  });
}

void TXMLDocument::SaveToXML(String& xml) const { xml = XML(); }

String TXMLDocument::XML() const {
  CheckActive();
  return FStore->Serialize(FStore->Root(), TXMLEncoding::Utf8);
}
