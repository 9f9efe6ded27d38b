#include "app/uQor_XMLTreelist.h"

#include <algorithm>

#include "platform/rtl/SysUtils.h"
#include "qor/gui/uQor_MessageBox.h"
#include "qor/uQor_String.h"
#include "qor/uQor_Variant.h"
#include "qor/uQor_XML.h"
#include "ui/editors/cxTextEdit.h"
#include "ui/foundation/cxClasses.h"
#include "ui/grids/cxTL.h"

namespace {

// The fields of a comma list, each as given and upper-cased.
std::vector<String> CommaFields(const String& AList) {
  std::vector<String> Fields;
  if (AList.empty()) return Fields;
  for (int I = 1; I <= qorFieldCount(AList, ','); ++I) Fields.push_back(qorGetField(AList, ',', I));
  return Fields;
}

std::vector<String> UpperCommaFields(const String& AList) {
  std::vector<String> Fields = CommaFields(AList);
  for (String& F : Fields) F = AnsiUpperCase(F);
  return Fields;
}

bool ContainsName(const std::vector<String>& ANames, const String& AName) {
  return std::find(ANames.begin(), ANames.end(), AName) != ANames.end();
}

// The text of an element's first child named Name (any letter case, as the document matches
// names; a row is filled for every placemark of a large file, each asking this of every child
// of its element); Null when there is none or it is empty. A child holding elements besides its
// text ("Road<br/>x") shows its text joined.
Variant XMLTreeChildValue(const TQor_XML& AXML, const IXMLNode& AElement, const String& AUpperName) {
  for (IXMLNode C = AElement.FirstChild(); C; C = C.NextSibling()) {
    if (C.NodeType() != ntElement || !qorUpperEquals(AXML.ElementName(C), AUpperName)) continue;
    String Text = C.JoinedText();
    return Text.empty() ? Variant(Null()) : Variant(std::move(Text));
  }
  return Null();
}

// An item row shows the first line of a text, blanks around it removed.
Variant XMLTreeFirstLine(const Variant& AValue) {
  if (AValue.IsNull()) return AValue;
  const String S = VarToStr(AValue);
  return Variant(qorTrimBlanks(S.substr(0, S.find_first_of("\r\n"))));
}

bool XMLTreeSameValue(const Variant& A, const Variant& B) {
  if (A.IsNull() || B.IsNull()) return A.IsNull() && B.IsNull();
  return VarToStr(A) == VarToStr(B);
}

// Moves a row to the end of a target row's children (also when it is a child already).
void MoveRowToEnd(TcxTreeListNode* ARow, TcxTreeListNode* ATarget) {
  if (TcxTreeListNode* Last = ATarget->GetLastChild()) {
    if (Last != ARow) ARow->MoveTo(Last, tlamAdd);
  } else {
    ARow->MoveTo(ATarget, tlamAddChild);
  }
}

}  // namespace

class TQor_XMLTreeview::THandlers : public TObject {
  BX_CLASS(THandlers, TObject)
public:
  explicit THandlers(TQor_XMLTreeview& AView) : FView(AView) {}

  void Editing(TObject*, TcxTreeListColumn* AColumn, bool& Allow) {
    TcxTreeListNode* N = FView.FocusedRow();
    FView.FEditValue = N && AColumn ? N->GetValue(AColumn->GetItemIndex()) : Variant(Null());
    Allow = true;
  }

  void Edited(TObject*, TcxTreeListColumn* AColumn) {
    TcxTreeList* T = FView.FTreeList;
    TcxTreeListNode* Focused = T->GetFocusedNode();
    if (!Focused || !AColumn || !FView.FXML) return;
    const int Index = AColumn->GetItemIndex();
    const Variant Value = Focused->GetValue(Index);
    if (XMLTreeSameValue(Value, FView.FEditValue)) return;
    // Every selected row, and the focused one also when a Ctrl+click took it out of the
    // selection: it shows the value, so its element gets it.
    std::vector<TcxTreeListNode*> Rows;
    for (int I = 0; I < T->GetSelectionCount(); ++I) Rows.push_back(T->GetSelection(I));
    if (std::find(Rows.begin(), Rows.end(), Focused) == Rows.end()) Rows.push_back(Focused);
    const String Name = AColumn->Caption()->GetText();
    const Variant Text = Variant(VarToStr(Value));
    {
      TQor_XMLCursorGuard Guard(*FView.FXML);
      T->BeginUpdate();
      try {
        for (TcxTreeListNode* Row : Rows) {
          const IXMLNode E = ElementOf(Row);
          if (!E) continue;
          if (Row != Focused) Row->SetValue(Index, Value);
          FView.FXML->Iterate(E);
          FView.FXML->SetValue(Name, Text);
        }
      } catch (...) {
        T->EndUpdate();
        throw;
      }
      T->EndUpdate();
      // The document holds the value now, so the row's change is final: left pending in the
      // tree list's record, a later Esc on the row would cancel it there and show the old
      // text over a document that keeps the new one.
      T->DataController()->Post();
    }
    FView.FEditValue = Value;
    if (FView.OnEdited) FView.OnEdited(&FView);
  }

  void FocusedNodeChanged(TObject*, TcxTreeListNode*, TcxTreeListNode*) {
    if (FView.OnFocusedNodeChanged) FView.OnFocusedNodeChanged(&FView);
  }
  void SelectionChanged(TObject*) {
    if (FView.OnSelectionChanged) FView.OnSelectionChanged(&FView);
  }
  void KeyDown(TObject*, uint16_t& Key, TShiftState Shift) {
    if (FView.OnKeyDown) FView.OnKeyDown(&FView, Key, Shift);
  }
  // The rows were moved with their elements when they were dropped.
  void MoveTo(TObject*, TcxTreeListNode*, TcxTreeListNodeAttachMode, std::vector<TcxTreeListNode*>&, bool&,
              bool& Done) {
    Done = true;
  }

private:
  TQor_XMLTreeview& FView;
};

TQor_XMLTreeview::TQor_XMLTreeview(TComponent* AOwner)
    : TCustomPanel(AOwner), FHandlers(std::make_unique<THandlers>(*this)), FEditValue(Null()) {
  SetCaption("");
  SetBevelOuter(bvNone);
  FTreeList = new TcxTreeList(this);
  FTreeList->SetParent(this);
  FTreeList->SetAlign(alClient);
  FTreeList->LookAndFeel()->SetNativeStyle(true);
  FTreeList->OptionsView()->SetColumnAutoWidth(true);
  FTreeList->OptionsView()->SetShowEditButtons(ecsbFocused);
  FTreeList->OptionsSelection()->SetMultiSelect(true);
  FTreeList->OptionsSelection()->SetHideFocusRect(false);
  FTreeList->OptionsBehavior()->SetImmediateEditor(false);
  // Rows come and go only with their elements (the view's own commands): the tree list's Ctrl+Del
  // and Insert would delete or add rows the document does not follow.
  FTreeList->OptionsData()->SetDeleting(false);
  FTreeList->OptionsData()->SetInserting(false);
  FTreeList->SetDragMode(dmAutomatic);
  THandlers* H = FHandlers.get();
  FTreeList->OnEditing = TcxTreeListEditingEvent(H, &THandlers::Editing);
  FTreeList->OnEdited = TcxTreeListColumnChangedEvent(H, &THandlers::Edited);
  FTreeList->OnDragOver = TDragOverEvent(this, &TQor_XMLTreeview::TreeDragOver);
  FTreeList->OnDragDrop = TDragDropEvent(this, &TQor_XMLTreeview::TreeDragDrop);
  FTreeList->OnMoveTo = TcxTreeListMoveToEvent(H, &THandlers::MoveTo);
  FTreeList->OnFocusedNodeChanged = TcxTreeListFocusedChangedEvent(H, &THandlers::FocusedNodeChanged);
  FTreeList->OnSelectionChanged = TNotifyEvent(H, &THandlers::SelectionChanged);
  FTreeList->OnKeyDown = TKeyEvent(H, &THandlers::KeyDown);
}

TQor_XMLTreeview::~TQor_XMLTreeview() {
  // The document may outlive the view: it must not tell a freed listener.
  if (FXML) {
    FXML->Listeners().Remove(this);
    FXML->RemoveFreeNotification(this);
    FXML = nullptr;
  }
  DetachTreeEvents();
  ClearObjectLinks(this);
}

void TQor_XMLTreeview::DetachTreeEvents() {
  if (!FTreeList) return;
  FTreeList->OnEditing = nullptr;
  FTreeList->OnEdited = nullptr;
  FTreeList->OnDragOver = nullptr;
  FTreeList->OnDragDrop = nullptr;
  FTreeList->OnMoveTo = nullptr;
  FTreeList->OnFocusedNodeChanged = nullptr;
  FTreeList->OnSelectionChanged = nullptr;
  FTreeList->OnKeyDown = nullptr;
}

void TQor_XMLTreeview::SetXML(TQor_XML* Value) {
  if (Value == FXML) return;
  if (FXML) {
    FXML->Listeners().Remove(this);
    FXML->RemoveFreeNotification(this);
  }
  FXML = Value;
  if (FXML) {
    FXML->Listeners().Add(this);
    FXML->FreeNotification(this);
  }
  RefreshTree();
}

void TQor_XMLTreeview::SetColumns(const String& Value) {
  FColumns = Value;
  FTreeList->BeginUpdate();
  try {
    FTreeList->DeleteAllColumns();
    for (const String& Field : CommaFields(Value)) {
      TcxTreeListColumn* Column = FTreeList->CreateColumn();
      Column->Caption()->SetText(Field);
      Column->SetPropertiesClass(TcxTextEditProperties::StaticClass());
    }
  } catch (...) {
    FTreeList->EndUpdate();
    throw;
  }
  FTreeList->EndUpdate();
  RefreshTree();
}

void TQor_XMLTreeview::Notify(TQor_XML*, int) { RefreshTree(); }

void TQor_XMLTreeview::Notification(TComponent* AComponent, TOperation Operation) {
  TCustomPanel::Notification(AComponent, Operation);
  // A document being freed has let go of its listeners already.
  if (Operation == opRemove && AComponent == FXML) FXML = nullptr;
  if (Operation == opRemove && AComponent == FTreeList) FTreeList = nullptr;
}

IXMLNode TQor_XMLTreeview::ElementOf(const TcxTreeListNode* ARow) {
  if (!ARow || !ARow->Data) return IXMLNode();
  return *static_cast<const IXMLNode*>(ARow->Data);
}

TcxTreeListNode* TQor_XMLTreeview::FocusedRow() const { return FTreeList ? FTreeList->GetFocusedNode() : nullptr; }

IXMLNode TQor_XMLTreeview::FocusedNode() const { return ElementOf(FocusedRow()); }

void TQor_XMLTreeview::RefreshTree() {
  if (!FTreeList) return;
  FTreeList->BeginUpdate();
  try {
    FTreeList->DeleteAllNodes();
    FElements.clear();
    UpdateNameLists();
    if (FXML && FXML->GetActive())
      if (IXMLNode Root = FXML->Document().DocumentElement()) AddChildNodes(Root, nullptr);
  } catch (...) {
    FTreeList->EndUpdate();
    throw;
  }
  FTreeList->EndUpdate();
}

void TQor_XMLTreeview::AddChildNodes(const IXMLNode& AElement, TcxTreeListNode* AParentRow) {
  std::vector<TPendingRows> Pending{{AElement.FirstChild(), AParentRow}};
  AddPendingNodes(Pending);
}

void TQor_XMLTreeview::AddNode(const IXMLNode& AElement, TcxTreeListNode* AParentRow) {
  std::vector<TPendingRows> Pending;
  VisitNode(AElement, AParentRow, Pending);
  AddPendingNodes(Pending);
}

void TQor_XMLTreeview::VisitNode(const IXMLNode& AElement, TcxTreeListNode* AParentRow,
                                 std::vector<TPendingRows>& APending) {
  if (AElement.NodeType() != ntElement) return;
  const String Name = AnsiUpperCase(FXML ? FXML->ElementName(AElement) : AElement.NodeName());
  if (ContainsName(FUpperFolders, Name)) {
    APending.push_back({AElement.FirstChild(), AddRow(AElement, AParentRow, false)});
  } else if (ContainsName(FUpperFolderItems, Name)) {
    AddRow(AElement, AParentRow, true);
  } else {
    // Unlisted elements get no row; their children are shown in their place.
    APending.push_back({AElement.FirstChild(), AParentRow});
  }
}

void TQor_XMLTreeview::AddPendingNodes(std::vector<TPendingRows>& APending) {
  // Depth first in document order with a list of the levels begun (by sibling links: a node
  // set per child would copy the siblings each time), so that no nesting of the document can
  // exhaust the stack.
  while (!APending.empty()) {
    TPendingRows& Level = APending.back();
    if (!Level.Next) {
      APending.pop_back();
      continue;
    }
    const IXMLNode Node = Level.Next;
    TcxTreeListNode* const Row = Level.Row;
    Level.Next = Node.NextSibling();
    VisitNode(Node, Row, APending);
  }
}

TcxTreeListNode* TQor_XMLTreeview::AddRow(const IXMLNode& AElement, TcxTreeListNode* AParentRow,
                                          bool AFirstLineOnly) {
  TcxTreeListNode* Row =
      AParentRow && !AParentRow->IsRoot() ? AParentRow->AddChild() : FTreeList->Add();
  FElements.push_back(AElement);
  Row->Data = &FElements.back();
  FillCells(Row, AElement, AFirstLineOnly);
  return Row;
}

void TQor_XMLTreeview::FillCells(TcxTreeListNode* ARow, const IXMLNode& AElement, bool AFirstLineOnly) {
  if (FUpperColumns.size() != size_t(FTreeList->GetColumnCount())) UpdateNameLists();
  for (int I = 0; I < FTreeList->GetColumnCount(); ++I) {
    TcxTreeListColumn* Column = FTreeList->GetColumn(I);
    Variant V = FXML ? XMLTreeChildValue(*FXML, AElement, FUpperColumns[size_t(I)]) : Variant(Null());
    ARow->SetValue(Column->GetItemIndex(), AFirstLineOnly ? XMLTreeFirstLine(V) : V);
  }
}

void TQor_XMLTreeview::UpdateNameLists() {
  FUpperFolders = UpperCommaFields(FFolders);
  FUpperFolderItems = UpperCommaFields(FFolderItems);
  FUpperColumns.clear();
  for (int I = 0; I < FTreeList->GetColumnCount(); ++I)
    FUpperColumns.push_back(AnsiUpperCase(FTreeList->GetColumn(I)->Caption()->GetText()));
}

bool TQor_XMLTreeview::IsFolder(TcxTreeListNode* ARow) const {
  const IXMLNode E = ElementOf(ARow ? ARow : FocusedRow());
  if (!E) return false;
  const String Name = FXML ? FXML->ElementName(E) : E.NodeName();
  for (const String& F : CommaFields(FFolders))
    if (F == Name) return true;
  return false;
}

void TQor_XMLTreeview::FullExpand() { FTreeList->FullExpand(); }

void TQor_XMLTreeview::CollapseAll() { FTreeList->FullCollapse(); }

void TQor_XMLTreeview::CopyItem(bool AFocusCopy) {
  TcxTreeListNode* Row = FocusedRow();
  const IXMLNode E = ElementOf(Row);
  if (!E || !FXML) return;
  TQor_XMLCursorGuard Guard(*FXML);
  FXML->Iterate(E);
  // The copy goes to the end of the parent element, its row to the end of the parent row.
  UpdateNameLists();
  AddNode(FXML->CopyNode(), Row->Parent());
  TcxTreeListNode* NewRow = Row->Parent()->GetLastChild();
  if (AFocusCopy && NewRow) NewRow->SetFocused(true);
}

void TQor_XMLTreeview::DeleteItem(bool AConfirm) {
  TcxTreeListNode* Row = FocusedRow();
  const IXMLNode E = ElementOf(Row);
  if (!E) return;
  if (AConfirm) {
    TcxObjectLinkScope Link(this);
    const bool Yes = qorMBConfirmYesNo("Delete?\r\n" + Row->GetText(0), false);
    if (!Link.Alive() || !Yes || FocusedRow() != Row) return;
  }
  if (IXMLNode Parent = E.ParentNode()) Parent.ChildNodes().Remove(E);
  Row->Delete();
}

void TQor_XMLTreeview::CreateFolder() {
  TcxTreeListNode* Row = FocusedRow();
  const IXMLNode E = ElementOf(Row);
  if (!E || !FXML || FXML->ElementName(E) != FFolders) return;
  TcxTreeListNode* NewRow = Row->AddChild();
  TQor_XMLCursorGuard Guard(*FXML);
  FXML->Iterate(E);
  const IXMLNode Folder = FXML->AddChild("Folder");
  FXML->Iterate(Folder);
  FElements.push_back(Folder);
  NewRow->Data = &FElements.back();
  FXML->SetValue("name", Variant(String("Untitled")));
  FXML->SetValue("open", Variant(String("1")));
  NewRow->SetValue(0, FXML->GetValue("name"));
  NewRow->SetFocused(true);
}

void TQor_XMLTreeview::MoveUp() {
  TcxTreeListNode* Row = FocusedRow();
  TcxTreeListNode* Before = Row ? Row->GetPrevSibling() : nullptr;
  const IXMLNode E = ElementOf(Row), Target = ElementOf(Before);
  if (!E || !Target) return;
  Row->MoveTo(Before, tlamInsert);
  const IXMLNodeList List = Target.ParentNode().ChildNodes();
  if (IXMLNode Parent = E.ParentNode()) Parent.ChildNodes().Remove(E);
  List.Insert(List.IndexOf(Target), E);
}

void TQor_XMLTreeview::MoveDown() {
  TcxTreeListNode* Row = FocusedRow();
  TcxTreeListNode* After = Row ? Row->GetNextSibling() : nullptr;
  const IXMLNode E = ElementOf(Row), Target = ElementOf(After);
  if (!E || !Target) return;
  if (TcxTreeListNode* Next = After->GetNextSibling())
    Row->MoveTo(Next, tlamInsert);
  else
    Row->MoveTo(After, tlamAdd);
  const IXMLNodeList List = Target.ParentNode().ChildNodes();
  if (IXMLNode Parent = E.ParentNode()) Parent.ChildNodes().Remove(E);
  List.Insert(List.IndexOf(Target) + 1, E);
}

std::vector<TcxTreeListNode*> TQor_XMLTreeview::DraggedRows() const {
  std::vector<TcxTreeListNode*> Rows;
  for (int I = 0; I < FTreeList->GetSelectionCount(); ++I) Rows.push_back(FTreeList->GetSelection(I));
  if (Rows.empty())
    if (TcxTreeListNode* F = FocusedRow()) Rows.push_back(F);
  return Rows;
}

void TQor_XMLTreeview::TreeDragOver(TObject* Sender, TObject* Source, int X, int Y, TDragState, bool& Accept) {
  Accept = false;
  TcxTreeListNode* Target = FTreeList->GetNodeAt(X, Y);
  TcxTreeListNode* Focused = FocusedRow();
  if (Source != FTreeList || !Target || !IsFolder(Target) || !Focused || Focused->GetLevel() == 0) return;
  // An element cannot go into itself or below itself.
  for (TcxTreeListNode* Row : DraggedRows())
    if (Row == Target || Target->HasAsParent(Row)) return;
  Accept = true;
}

void TQor_XMLTreeview::TreeDragDrop(TObject* Sender, TObject* Source, int X, int Y) {
  TcxTreeListNode* Target = FTreeList->GetNodeAt(X, Y);
  const IXMLNode TargetElement = ElementOf(Target);
  if (!TargetElement) return;
  const std::vector<TcxTreeListNode*> Rows = DraggedRows();
  for (TcxTreeListNode* Row : Rows)
    if (Row == Target || Target->HasAsParent(Row)) return;
  // Each row and its element go to the end of the target's children, in selection order;
  // expansion, focus and selection stay.
  const IXMLNodeList List = TargetElement.ChildNodes();
  for (TcxTreeListNode* Row : Rows) {
    const IXMLNode E = ElementOf(Row);
    if (!E) continue;
    if (IXMLNode Parent = E.ParentNode()) Parent.ChildNodes().Remove(E);
    List.Add(E);
    MoveRowToEnd(Row, Target);
  }
}
