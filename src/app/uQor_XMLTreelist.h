#pragma once
// TQor_XMLTreeview: an XML document shown as an editable tree. Chosen elements become folder
// rows (with their children below) or item rows, chosen child elements become the columns,
// and cell edits, copies, deletions, new folders, moves and drops change the document in step
// with the rows. The view never saves the document; its owner does.

#include <deque>
#include <memory>
#include <vector>

#include "platform/rtl/Variants.h"
#include "platform/vcl/ExtCtrls.h"
#include "platform/xml/XMLIntf.h"
#include "qor/uQor_Listener.h"

class TQor_XML;
class TcxTreeList;
class TcxTreeListColumn;
class TcxTreeListNode;

class TQor_XMLTreeview : public TCustomPanel, public IQor_XMLListener {
  BX_CLASS(TQor_XMLTreeview, TCustomPanel)
public:
  explicit TQor_XMLTreeview(TComponent* AOwner);
  ~TQor_XMLTreeview() override;

  // Raised with the view as sender: the focused row changed, the selection changed, a cell
  // edit was written back. Keys of the inner tree list arrive through the inherited
  // OnKeyDown (the handler may consume the key by setting it to 0).
  TNotifyEvent OnFocusedNodeChanged, OnEdited, OnSelectionChanged;

  // The bound document (not owned; may be null). Binding joins its listeners and rebuilds.
  TQor_XML* XML() const { return FXML; }
  void SetXML(TQor_XML* Value);
  // Comma lists: the column captions (child element names), the names of folder elements and
  // of item elements. Setting the columns rebuilds; the other two take effect at the next
  // rebuild.
  const String& Columns() const { return FColumns; }
  void SetColumns(const String& Value);
  const String& Folders() const { return FFolders; }
  void SetFolders(const String& Value) { FFolders = Value; }
  const String& FolderItems() const { return FFolderItems; }
  void SetFolderItems(const String& Value) { FFolderItems = Value; }

  // The inner tree list (owned, filling the view).
  TcxTreeList* TreeList() const { return FTreeList; }
  // The element of a row (nil without one); of the focused row.
  static IXMLNode ElementOf(const TcxTreeListNode* ARow);
  IXMLNode FocusedNode() const;
  TcxTreeListNode* FocusedRow() const;

  // Rebuilds every row from the document.
  void RefreshTree();
  // Whether the row's element (the focused row's for null) is named exactly like a field of
  // Folders; false without a row.
  bool IsFolder(TcxTreeListNode* ARow = nullptr) const;
  void FullExpand();
  void CollapseAll();
  // Edits of the focused row, each changing the document and the rows alike.
  void CopyItem(bool AFocusCopy);
  void DeleteItem(bool AConfirm);
  void CreateFolder();
  void MoveUp();
  void MoveDown();

  // IQor_XMLListener: the document was activated or deactivated.
  void Notify(TQor_XML* Document, int Event) override;
  void Notification(TComponent* AComponent, TOperation Operation) override;

  // The drag handlers of the inner tree list (public so that tests can ask them directly).
  void TreeDragOver(TObject* Sender, TObject* Source, int X, int Y, TDragState State, bool& Accept);
  void TreeDragDrop(TObject* Sender, TObject* Source, int X, int Y);

private:
  // A level of the rows being built: the next sibling to visit and the row it goes under.
  struct TPendingRows {
    IXMLNode Next;
    TcxTreeListNode* Row;
  };
  void AddChildNodes(const IXMLNode& AElement, TcxTreeListNode* AParentRow);
  void AddNode(const IXMLNode& AElement, TcxTreeListNode* AParentRow);
  void VisitNode(const IXMLNode& AElement, TcxTreeListNode* AParentRow, std::vector<TPendingRows>& APending);
  void AddPendingNodes(std::vector<TPendingRows>& APending);
  TcxTreeListNode* AddRow(const IXMLNode& AElement, TcxTreeListNode* AParentRow, bool AFirstLineOnly);
  void FillCells(TcxTreeListNode* ARow, const IXMLNode& AElement, bool AFirstLineOnly);
  // The rows a drag carries: the selection in order, else the focused row.
  std::vector<TcxTreeListNode*> DraggedRows() const;

  void DetachTreeEvents();
  // Raising the view's own events from those of the inner tree list.
  class THandlers;
  friend class THandlers;
  std::unique_ptr<THandlers> FHandlers;

  TcxTreeList* FTreeList = nullptr;
  TQor_XML* FXML = nullptr;
  String FFolders, FFolderItems, FColumns;
  // The two name lists and the column captions upper-cased, as the rows were built with them.
  std::vector<String> FUpperFolders, FUpperFolderItems, FUpperColumns;
  void UpdateNameLists();
  Variant FEditValue;
  // The elements the rows point at (their Data); emptied with the rows.
  std::deque<IXMLNode> FElements;
};
