#pragma once
// Checks of the main window's KML tree: a file loaded into the tree view as the main window
// binds it (KML elements by local name, a root that is not KML refused), one property written
// into a placemark as the property grid writes it, the file saved and loaded again.

#include <string>
#include <vector>

#include "app/uQor_XMLTreelist.h"
#include "checks/QorChecks.h"
#include "platform/rtl/Exceptions.h"
#include "platform/win/Screen.h"
#include "qor/uQor_XML.h"
#include "scenery/uKMLFeatures.h"
#include "ui/grids/cxTL.h"

namespace fuzzcheck {

// Every row of the tree in order: its level and the texts of its cells.
inline std::vector<std::string> TreeRows(TQor_XMLTreeview& View) {
  std::vector<std::string> rows;
  TcxTreeList* tree = View.TreeList();
  for (TcxTreeListNode* row = tree->Nodes()->Root()->GetFirstChild(); row; row = row->GetNext()) {
    std::string text = std::to_string(row->GetLevel());
    for (int c = 0; c < tree->GetColumnCount(); ++c) text += "|" + row->GetText(c);
    rows.push_back(std::move(text));
  }
  return rows;
}

// A file that loads shows rows; a property written into its first placemark, the file saved and
// loaded again, shows the rows the changed document showed. A refused file (not XML, not KML)
// leaves the view empty and the document closed.
inline std::string CheckKmlTree(const uint8_t* Data, size_t Size) {
  if (!ScreenInitialized()) InitScreen(640, 480);
  const std::string file = ScratchFolder() + "/tree.kml";
  WriteFile(file, Bytes(Data, Size));
  TQor_XML xml(nullptr);
  PrepareKmlDocument(xml);
  xml.SetSaveBackups(false);
  TQor_XMLTreeview view(nullptr);
  view.SetColumns("name,description");
  view.SetFolders("Folder");
  view.SetFolderItems("PlaceMark");
  view.SetXML(&xml);
  xml.SetFilename(file);
  try {
    xml.SetActive(true);
  } catch (const Exception&) {
    if (xml.GetActive()) return "a refused file left the document open";
    if (view.TreeList()->GetCount() != 0) return "a refused file left rows in the tree";
    return "";
  }
  // The first item row's element gets a property line, as the property grid writes it.
  for (TcxTreeListNode* row = view.TreeList()->Nodes()->Root()->GetFirstChild(); row; row = row->GetNext()) {
    if (view.IsFolder(row)) continue;
    const IXMLNode element = TQor_XMLTreeview::ElementOf(row);
    if (!element) return "a row without its element";
    TQor_XMLCursorGuard guard(xml);
    xml.Iterate(element);
    SetProperty(xml, "Lanes", Variant(std::string("2")));
    break;
  }
  view.RefreshTree();
  const std::vector<std::string> written = TreeRows(view);
  try {
    xml.SaveToFile();
  } catch (const Exception& e) {
    return std::string("a loaded file does not save: ") + e.Message();
  }
  xml.SetActive(false);
  if (view.TreeList()->GetCount() != 0) return "a closed document left rows in the tree";
  try {
    xml.SetActive(true);
  } catch (const Exception& e) {
    return std::string("a saved file does not load again: ") + e.Message();
  }
  if (TreeRows(view) != written) return "the saved file shows other rows than the document it was saved from";
  return "";
}

}  // namespace fuzzcheck
