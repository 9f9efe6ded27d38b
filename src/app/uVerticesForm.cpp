// The vertex editor dialog: its form (resource and grid), the enabling of its buttons, the
// edits of the rows and the save into the main window's open KML document.

#include "app/uVerticesForm.h"

#include <utility>

#include "app/ovcstate.h"
#include "app/ovcstore.h"
#include "app/uMainForm.h"
#include "app/uMainFormInternal.h"
#include "app/uQor_InputForm.h"
#include "platform/rtl/Exceptions.h"
#include "platform/rtl/FloatFormat.h"
#include "platform/rtl/FormatSettings.h"
#include "platform/rtl/SysUtils.h"
#include "platform/vcl/ComCtrlsBars.h"
#include "platform/vcl/Graphics.h"
#include "platform/vcl/ImgList.h"
#include "platform/win/Keys.h"
#include "platform/xml/XMLIntf.h"
#include "qor/gui/uQor_MessageBox.h"
#include "qor/uQor_String.h"
#include "qor/uQor_Variant.h"
#include "qor/uQor_XML.h"
#include "scenery/uKMLFeatures.h"
#include "ui/bars/dxBarItems.h"
#include "ui/data/cxCustomData.h"
#include "ui/data/cxCustomDataRows.h"
#include "ui/editors/cxMaskEdit.h"
#include "ui/foundation/cxControls.h"
#include "ui/grids/cxTL.h"
#include "ui/grids/cxTLViewInfo.h"

namespace {

// The toolbar's buttons carry their handlers; the grid is made by the constructor.
const char* const kVerticesFormResource =
    "inherited VerticesForm: TVerticesForm\n"
    "  Left = 0\n"
    "  Top = 0\n"
    "  BorderIcons = [biSystemMenu, biMaximize]\n"
    "  Caption = 'Edit Vertices'\n"
    "  ClientHeight = 466\n"
    "  ClientWidth = 789\n"
    "  Position = poScreenCenter\n"
    "  ShowHint = True\n"
    "  OnCloseQuery = FormCloseQuery\n"
    "  OnCreate = FormCreate\n"
    "  OnKeyDown = VerticesFormKeyDown\n"
    "  OnShow = FormShow\n"
    "  object ToolBar1: TToolBar\n"
    "    Align = alTop\n"
    "    AutoSize = True\n"
    "    Flat = True\n"
    "    Images = ImageList1\n"
    "    List = True\n"
    "    ShowCaptions = True\n"
    "    object butClose: TToolButton\n"
    "      AutoSize = True\n"
    "      Caption = 'Close'\n"
    "      Hint = 'Cancel changes and close form'\n"
    "      OnClick = butCloseClick\n"
    "    end\n"
    "    object ToolButton1: TToolButton\n"
    "      Width = 8\n"
    "      Style = tbsSeparator\n"
    "    end\n"
    "    object butNew: TToolButton\n"
    "      AutoSize = True\n"
    "      ImageIndex = 0\n"
    "      Hint = 'Insert vertice'\n"
    "      OnClick = butNewClick\n"
    "    end\n"
    "    object butCopy: TToolButton\n"
    "      AutoSize = True\n"
    "      ImageIndex = 1\n"
    "      Hint = 'Copy selected vertice'\n"
    "      OnClick = butCopyClick\n"
    "    end\n"
    "    object ToolButton2: TToolButton\n"
    "      Width = 8\n"
    "      Style = tbsSeparator\n"
    "    end\n"
    "    object butAircraftPos: TToolButton\n"
    "      AutoSize = True\n"
    "      Caption = 'Aircraft Pos.'\n"
    "      Visible = False\n"
    "    end\n"
    "    object ToolButton3: TToolButton\n"
    "      Width = 8\n"
    "      Style = tbsSeparator\n"
    "      Visible = False\n"
    "    end\n"
    "    object butDelete: TToolButton\n"
    "      AutoSize = True\n"
    "      ImageIndex = 2\n"
    "      Hint = 'Delete the selected vertice'\n"
    "      OnClick = butDeleteClick\n"
    "    end\n"
    "    object ToolButton4: TToolButton\n"
    "      Width = 8\n"
    "      Style = tbsSeparator\n"
    "    end\n"
    "    object butUp: TToolButton\n"
    "      AutoSize = True\n"
    "      ImageIndex = 3\n"
    "      Hint = 'Move selected vertice up'\n"
    "      OnClick = butUpClick\n"
    "    end\n"
    "    object butDown: TToolButton\n"
    "      AutoSize = True\n"
    "      ImageIndex = 4\n"
    "      Hint = 'Move selected vertice down'\n"
    "      OnClick = butDownClick\n"
    "    end\n"
    "    object ToolButton5: TToolButton\n"
    "      Width = 8\n"
    "      Style = tbsSeparator\n"
    "    end\n"
    "    object butReversePoints: TToolButton\n"
    "      AutoSize = True\n"
    "      Caption = 'Reverse'\n"
    "      Hint = 'Reverse order of all vertices'\n"
    "      OnClick = butReversePointsClick\n"
    "    end\n"
    "    object butSetElevation: TToolButton\n"
    "      AutoSize = True\n"
    "      Caption = 'Set Elevation'\n"
    "      Hint = 'Set elevation of all vertices'\n"
    "      OnClick = butSetElevationClick\n"
    "    end\n"
    "    object ToolButton6: TToolButton\n"
    "      Width = 8\n"
    "      Style = tbsSeparator\n"
    "      Visible = False\n"
    "    end\n"
    "    object butFlyTo: TToolButton\n"
    "      AutoSize = True\n"
    "      Caption = 'Fly To'\n"
    "      Enabled = False\n"
    "      Visible = False\n"
    "    end\n"
    "    object butChangeType: TToolButton\n"
    "      AutoSize = True\n"
    "      Caption = 'Change to'\n"
    "      Hint = 'Switch between polygon and polyline'\n"
    "      Visible = False\n"
    "      OnClick = butChangeTypeClick\n"
    "    end\n"
    "  end\n"
    "  object OvcIniFileStore1: TOvcIniFileStore\n"
    "    IniFileName = 'Brelvox.INI'\n"
    "  end\n"
    "  object OvcFormState1: TOvcFormState\n"
    "    Active = False\n"
    "    Options = [fsState, fsPosition]\n"
    "    Section = 'VerticesForm'\n"
    "    Storage = OvcIniFileStore1\n"
    "  end\n"
    "end\n";

template <class T>
T* FindVerticesFormPart(TComponent* AForm, const char* AName) {
  return dynamic_cast<T*>(AForm->FindComponent(AName));
}

// "." as the decimal separator of the vertex cells, whatever the locale.
const TFormatSettings& VertexCellFormat() {
  static const TFormatSettings Settings = [] {
    TFormatSettings S = NeutralFormatSettings();
    S.DecimalSeparator = '.';
    S.ThousandSeparator = ',';
    return S;
  }();
  return Settings;
}

// The elevation typed for all vertices as a number ("." whatever the locale); raises for a
// text that is no number, before any cell changes.
double ElevationNumber(const String& AText) {
  double Value = 0;
  if (!qorTryReadFloat(Trim(AText), Value)) throw EConvertError("'" + AText + "' is not a valid elevation");
  return Value;
}

}  // namespace

// The masked cells of the vertex grid: a stored number is edited as its text with "." (a ","
// would be cut by the mask at the first refused character and move the vertex), and a typed
// text is posted as the number it reads with "."; a minus or a point alone, which the mask lets
// be typed on the way to a number, is no number yet: the cell is left without one, as if its
// number had been deleted (the dialog names such a vertex when it is saved). Their editor in a
// cell is a TVertexNumberEdit, so that it edits by these settings and not a plain copy of them.
class TVertexNumberEditProperties : public TcxMaskEditProperties {
  BX_CLASS(TVertexNumberEditProperties, TcxMaskEditProperties)
public:
  using TcxMaskEditProperties::TcxMaskEditProperties;
  TClass GetContainerClass() override;
  void PrepareDisplayValue(const Variant& AEditValue, Variant& ADisplayValue, bool AEditing) override {
    if (AEditValue.IsNull() || AEditValue.IsEmpty() || VarIsStr(AEditValue)) {
      TcxMaskEditProperties::PrepareDisplayValue(AEditValue, ADisplayValue, AEditing);
      return;
    }
    TcxMaskEditProperties::PrepareDisplayValue(Variant(FloatToStr(AEditValue.AsDouble(), VertexCellFormat())),
                                               ADisplayValue, AEditing);
  }
  void ValidateDisplayValue(Variant& ADisplayValue, String& AErrorText, bool& AError, TcxCustomEdit* AEdit) override {
    TcxMaskEditProperties::ValidateDisplayValue(ADisplayValue, AErrorText, AError, AEdit);
    if (AError || ADisplayValue.IsNull() || ADisplayValue.IsEmpty() || !VarIsStr(ADisplayValue)) return;
    const String Text = VarToStr(ADisplayValue);
    if (Text.empty()) return;
    if (Text == "-" || Text == "." || Text == "-.") {
      ADisplayValue = Variant(String());
      return;
    }
    double Value = 0;
    if (qorTryReadFloat(Text, Value)) {
      ADisplayValue = Variant(Value);
      return;
    }
    AError = true;
    AErrorText = "The edit value is invalid";
  }
};

class TVertexNumberEdit : public TcxMaskEdit {
  BX_CLASS(TVertexNumberEdit, TcxMaskEdit)
public:
  explicit TVertexNumberEdit(TComponent* AOwner) : TcxMaskEdit(AOwner) {
    UpdateEditorClasses();
    HandlePropertiesChanged(Properties());
  }
  TClass GetPropertiesClass() override { return TVertexNumberEditProperties::StaticClass(); }
};

TClass TVertexNumberEditProperties::GetContainerClass() { return TVertexNumberEdit::StaticClass(); }

namespace {

// The glyphs of the toolbar's buttons without caption, 16 x 16 on fuchsia (transparent): a new
// page, two pages, a red cross, an arrow up and an arrow down.
void AddVertexGlyphs(TImageList* AImages) {
  TBitmap Strip;
  Strip.SetSize(5 * 16, 16);
  TCanvas* C = Strip.Canvas();
  C->Brush()->SetStyle(bsSolid);
  C->Brush()->SetColor(clFuchsia);
  C->FillRect(TRect{0, 0, 5 * 16, 16});
  C->Pen()->SetColor(clBlack);
  C->Brush()->SetColor(clWhite);
  auto Page = [C](int X, int Y) {
    C->Polygon({{X, Y}, {X + 6, Y}, {X + 9, Y + 3}, {X + 9, Y + 11}, {X, Y + 11}});
    C->MoveTo(X + 6, Y);
    C->LineTo(X + 6, Y + 3);
    C->LineTo(X + 9, Y + 3);
  };
  Page(3, 2);  // New
  Page(16 + 2, 1);  // Copy: one page over another
  Page(16 + 5, 4);
  // Delete: a red cross two pixels thick.
  C->Pen()->SetColor(clRed);
  for (int D = 0; D < 2; ++D) {
    C->MoveTo(32 + 3 + D, 3);
    C->LineTo(32 + 13 + D, 13);
    C->MoveTo(32 + 12 + D, 3);
    C->LineTo(32 + 2 + D, 13);
  }
  // Up and down: a navy arrow, head and stem.
  C->Pen()->SetColor(clNavy);
  C->Brush()->SetColor(clNavy);
  C->Polygon({{48 + 8, 2}, {48 + 13, 7}, {48 + 3, 7}});
  C->FillRect(TRect{48 + 6, 7, 48 + 11, 14});
  C->Polygon({{64 + 8, 13}, {64 + 13, 8}, {64 + 3, 8}});
  C->FillRect(TRect{64 + 6, 2, 64 + 11, 8});
  AImages->AddMasked(&Strip, clFuchsia);
}

// The question of the input dialog: a number required, starting from Value.
bool AskVerticesElevation(String& Value) {
  return qorInputQuery("Set Elevation for all Vertices", "Elevation:", Value, qikNumeric, true);
}

}  // namespace

TVerticesElevationQuery VerticesElevationQuery = &AskVerticesElevation;

TVerticesForm::TVerticesForm(TComponent* AOwner) : TQor_Form(AOwner) {
  RegisterVerticesForm();
  ImageList1 = new TImageList(this);
  ImageList1->SetName("ImageList1");
  AddVertexGlyphs(ImageList1);
  Constraints()->SetMinWidth(400);
  Constraints()->SetMinHeight(300);
  tlVertices = new TcxTreeList(this);
  tlVertices->SetName("tlVertices");
  tlVertices->SetParent(this);
  tlVertices->SetAlign(alClient);
  tlVertices->OptionsData()->SetEditing(true);
  tlVertices->OptionsData()->SetDeleting(false);
  tlVertices->OptionsBehavior()->SetSorting(false);
  tlVertices->OptionsBehavior()->SetImmediateEditor(false);
  tlVertices->OptionsCustomizing()->SetColumnMoving(false);
  tlVertices->OptionsView()->SetGridLines(tlglBoth);
  tlVertices->OptionsView()->SetColumnAutoWidth(true);
  tlVertices->OptionsView()->SetShowRoot(false);
  tlVertices->OptionsSelection()->SetHideFocusRect(false);
  // The rows are the vertices themselves: a value applied in a cell (Enter, another cell, a
  // button) is final, as the row's in a file. Left pending in the row's record until another
  // row is focused, an Esc reaching the grid would cancel the record and put the old numbers
  // back over what the user applied.
  tlVertices->DataController()->SetOptions(tlVertices->DataController()->GetOptions() | dcoPostEachEditValue);
  TcxTreeListColumn* Columns[4];
  CreateVertexColumns(tlVertices, Columns);
  tlcVerticeNumber = Columns[0];
  tlcVerticeLong = Columns[1];
  tlcVerticeLat = Columns[2];
  tlcVerticeElevation = Columns[3];
  const char* const Masks[] = {"[-]{0,1}[0-9]{0,3}[.]{0,1}[0-9]{0,13}", "[-]{0,1}[0-9]{0,3}[.]{0,1}[0-9]{0,13}",
                               "[-]{0,1}[0-9]{0,5}"};
  for (int I = 1; I < 4; ++I) {
    Columns[I]->SetPropertiesClass(TVertexNumberEditProperties::StaticClass());
    auto* P = static_cast<TcxMaskEditProperties*>(Columns[I]->Properties());
    P->SetMaskKind(emkRegExpr);
    P->SetEditMask(Masks[I - 1]);
    P->SetBeepOnError(true);  // a refused character is heard
  }
  static_cast<TcxMaskEditProperties*>(tlcVerticeLong->Properties())->OnValidate =
      TcxEditValidateEvent(this, &TVerticesForm::tlcVerticeLongValidate);
  static_cast<TcxMaskEditProperties*>(tlcVerticeLat->Properties())->OnValidate =
      TcxEditValidateEvent(this, &TVerticesForm::tlcVerticeLatValidate);
  tlVertices->OnKeyDown = TKeyEvent(this, &TVerticesForm::tlVerticesKeyDown);
  tlVertices->OnEditValueChanged = TcxTreeListColumnChangedEvent(this, &TVerticesForm::tlVerticesEditValueChanged);
  tlVertices->OnEditing = TcxTreeListEditingEvent(this, &TVerticesForm::tlVerticesEditing);
  tlVertices->OnEdited = TcxTreeListColumnChangedEvent(this, &TVerticesForm::tlVerticesEdited);
  tlVertices->OnFocusedNodeChanged =
      TcxTreeListFocusedChangedEvent(this, &TVerticesForm::tlVerticesFocusedNodeChanged);
}

namespace {

// Refuses a typed coordinate outside -ALimit to ALimit ("The longitude 180.5 lies outside -180
// to 180", as the Vertices tab says of a file); other texts are left to the mask's own check.
void RefuseOutOfRange(const Variant& ADisplayValue, const char* AName, int ALimit, String& AErrorText, bool& AError) {
  if (AError || !VarIsStr(ADisplayValue)) return;
  const String Text = VarToStr(ADisplayValue);
  double Value = 0;
  if (Text.empty() || !qorTryReadFloat(Text, Value) || (Value >= -ALimit && Value <= ALimit)) return;
  AError = true;
  AErrorText = std::string("The ") + AName + " " + Text + " lies outside -" + std::to_string(ALimit) + " to " +
               std::to_string(ALimit);
}

}  // namespace

void TVerticesForm::tlcVerticeLongValidate(TObject*, Variant& DisplayValue, String& ErrorText, bool& Error) {
  RefuseOutOfRange(DisplayValue, "longitude", 180, ErrorText, Error);
}

void TVerticesForm::tlcVerticeLatValidate(TObject*, Variant& DisplayValue, String& ErrorText, bool& Error) {
  RefuseOutOfRange(DisplayValue, "latitude", 90, ErrorText, Error);
}

TVerticesForm::~TVerticesForm() {
  // The grid lets go of its rows while the form goes: nothing answers it any more.
  tlVertices->OnFocusedNodeChanged = nullptr;
  tlVertices->OnEditValueChanged = nullptr;
  tlVertices->OnEditing = nullptr;
  tlVertices->OnEdited = nullptr;
  tlVertices->OnKeyDown = nullptr;
  for (TcxTreeListColumn* Column : {tlcVerticeLong, tlcVerticeLat})
    static_cast<TcxMaskEditProperties*>(Column->Properties())->OnValidate = nullptr;
}

void TVerticesForm::PublishProperties(TPublisher<TVerticesForm>& P) {
  using T = TVerticesForm;
  P.Method("FormCreate", &T::FormCreate);
  P.Method("FormShow", &T::FormShow);
  P.Method("FormCloseQuery", &T::FormCloseQuery);
  P.Method("VerticesFormKeyDown", &T::VerticesFormKeyDown);
  P.Method("butCloseClick", &T::butCloseClick);
  P.Method("butNewClick", &T::butNewClick);
  P.Method("butCopyClick", &T::butCopyClick);
  P.Method("butDeleteClick", &T::butDeleteClick);
  P.Method("butUpClick", &T::butUpClick);
  P.Method("butDownClick", &T::butDownClick);
  P.Method("butReversePointsClick", &T::butReversePointsClick);
  P.Method("butSetElevationClick", &T::butSetElevationClick);
  P.Method("butChangeTypeClick", &T::butChangeTypeClick);
}

void TVerticesForm::Loaded() {
  TQor_Form::Loaded();
  ToolBar1 = FindVerticesFormPart<TToolBar>(this, "ToolBar1");
  butClose = FindVerticesFormPart<TToolButton>(this, "butClose");
  butNew = FindVerticesFormPart<TToolButton>(this, "butNew");
  butCopy = FindVerticesFormPart<TToolButton>(this, "butCopy");
  butAircraftPos = FindVerticesFormPart<TToolButton>(this, "butAircraftPos");
  butDelete = FindVerticesFormPart<TToolButton>(this, "butDelete");
  butUp = FindVerticesFormPart<TToolButton>(this, "butUp");
  butDown = FindVerticesFormPart<TToolButton>(this, "butDown");
  butReversePoints = FindVerticesFormPart<TToolButton>(this, "butReversePoints");
  butSetElevation = FindVerticesFormPart<TToolButton>(this, "butSetElevation");
  butFlyTo = FindVerticesFormPart<TToolButton>(this, "butFlyTo");
  butChangeType = FindVerticesFormPart<TToolButton>(this, "butChangeType");
  OvcFormState1 = FindVerticesFormPart<TOvcFormState>(this, "OvcFormState1");
  OvcIniFileStore1 = FindVerticesFormPart<TOvcIniFileStore>(this, "OvcIniFileStore1");
}

TMainForm* TVerticesForm::MainForm() const { return dynamic_cast<TMainForm*>(Owner()); }

void TVerticesForm::FormCreate(TObject*) {
  FModified = false;
  // The placement is restored (after this handler) only when the user wants it kept.
  if (TMainForm* Main = MainForm(); Main && OvcFormState1)
    OvcFormState1->SetActive(Main->miSaveWindowPositionAndSize->Down());
}

void TVerticesForm::FormShow(TObject*) {
  // The columns were fitted to the rows when they were loaded (on their widest rows, not on
  // every row of a large ring); an editor shown without rows fits its captions.
  if (tlVertices->GetCount() == 0) tlVertices->ApplyBestFit();
}

void TVerticesForm::UpdateButtons() {
  const int Count = tlVertices->GetCount();
  TcxTreeListNode* Focused = tlVertices->GetFocusedNode();
  butReversePoints->SetEnabled(Count > 0);
  butSetElevation->SetEnabled(Count > 0);
  butCopy->SetEnabled(Count > 0 && Focused);
  butDelete->SetEnabled(butCopy->Enabled());
  butUp->SetEnabled(butCopy->Enabled() && Focused->GetPrevSibling());
  butDown->SetEnabled(butCopy->Enabled() && Focused->GetNextSibling());
  butChangeType->SetEnabled(Count > 0);
  if (FKind == vkPolygon) {
    butChangeType->SetVisible(true);
    butChangeType->SetCaption("Change to Polyline");
    butChangeType->SetEnabled(Count >= 2);
  } else if (FKind == vkPolyline) {
    butChangeType->SetVisible(true);
    butChangeType->SetCaption("Change to Polygon");
  } else {
    butChangeType->SetVisible(false);
  }
  butNew->SetEnabled(true);
  butClose->SetEnabled(true);
}

void TVerticesForm::InsertVertex(bool ACopyValues) {
  TcxTreeListNode* Focused = tlVertices->GetFocusedNode();
  TcxTreeListNode* Next = Focused ? Focused->GetNextSibling() : nullptr;
  // A closed ring ends in its first vertex again: a row added at its end goes before that
  // closing row, which stays last. After it, the row would lie outside the ring and leave it
  // open, the build closing it again through the new vertex.
  if (!Next && RingClosed()) Next = tlVertices->Nodes()->Root()->GetLastChild();
  TcxTreeListNode* Row = Next ? tlVertices->Insert(Next) : tlVertices->Add();
  if (ACopyValues && Focused)
    for (int I = 1; I < 4; ++I) Row->SetValue(I, Focused->GetValue(I));
  FocusRow(Row);
}

void TVerticesForm::FocusRow(TcxTreeListNode* ARow) {
  tlVertices->ClearSelection();
  ARow->SetFocused(true);
  ARow->SetSelected(true);
}

void TVerticesForm::Edited() {
  FModified = true;
  UpdateButtons();
}

void TVerticesForm::PostOpenEditor() {
  TcxEditingController* Editing = tlVertices->Controller()->EditingController();
  if (Editing->IsEditing()) Editing->HideEdit(true);
}

void TVerticesForm::butCloseClick(TObject*) { Close(); }

void TVerticesForm::VerticesFormKeyDown(TObject* Sender, uint16_t& Key, TShiftState Shift) {
  FormKeyDown(Sender, Key, Shift);
  if (Key != VK_ESCAPE || Shift.Contains(ssCtrl) || Shift.Contains(ssAlt)) return;
  // A cell being edited takes Esc to end its editing, and a column being sized to end the
  // sizing; otherwise Esc is the Close button, save question included.
  if (tlVertices->Controller()->EditingController()->IsEditing() || tlVertices->DragAndDropState() != ddsNone)
    return;
  Key = 0;
  butCloseClick(this);
}

void TVerticesForm::butNewClick(TObject*) {
  PostOpenEditor();
  InsertVertex(false);
  Edited();
}

void TVerticesForm::butCopyClick(TObject*) {
  PostOpenEditor();
  InsertVertex(true);
  Edited();
}

void TVerticesForm::DeleteFocusedVertex() {
  TcxTreeListNode* Focused = tlVertices->GetFocusedNode();
  if (!Focused) return;
  if (!qorMBConfirmYesNo("Delete selected vertice?", false)) return;
  // The question may have let the grid change; the row is looked up again.
  Focused = tlVertices->GetFocusedNode();
  if (!Focused) return;
  // Either end of a closed ring is its first vertex: that vertex goes, and the closing row
  // repeats the new first one (as deleting the first vertex on a map does). Left as it was, the
  // closing row would keep the deleted vertex in the ring. A ring keeps three rows at least.
  TcxTreeListNode* Root = tlVertices->Nodes()->Root();
  if (tlVertices->GetCount() >= 4 && OtherRingEnd(Focused)) {
    Root->GetFirstChild()->Delete();
    TcxTreeListNode* First = Root->GetFirstChild();
    TcxTreeListNode* Last = Root->GetLastChild();
    for (int Column = 1; Column < 4; ++Column) Last->SetValue(Column, First->GetValue(Column));
  } else {
    Focused->Delete();
  }
  Edited();
}

void TVerticesForm::butDeleteClick(TObject*) {
  PostOpenEditor();
  DeleteFocusedVertex();
}

void TVerticesForm::tlVerticesKeyDown(TObject*, uint16_t& Key, TShiftState) {
  // While a cell is edited, Delete deletes characters of the editor, not the vertex.
  if (Key != VK_DELETE || tlVertices->Controller()->EditingController()->IsEditing()) return;
  Key = 0;
  DeleteFocusedVertex();
}

bool TVerticesForm::SwapFirstVertexWith(TcxTreeListNode* ANeighbour) {
  TcxTreeListNode* Root = tlVertices->Nodes()->Root();
  TcxTreeListNode* First = Root->GetFirstChild();
  TcxTreeListNode* Last = Root->GetLastChild();
  // A ring of one vertex (its two ends) has no neighbour to swap with.
  if (!ANeighbour || ANeighbour == First || ANeighbour == Last) return false;
  tlVertices->BeginUpdate();
  for (int Column = 1; Column < 4; ++Column) {
    const Variant Shared = First->GetValue(Column);
    First->SetValue(Column, ANeighbour->GetValue(Column));
    ANeighbour->SetValue(Column, Shared);
    Last->SetValue(Column, First->GetValue(Column));
  }
  tlVertices->EndUpdate();
  return true;
}

void TVerticesForm::butUpClick(TObject*) {
  PostOpenEditor();
  TcxTreeListNode* Focused = tlVertices->GetFocusedNode();
  TcxTreeListNode* Previous = Focused ? Focused->GetPrevSibling() : nullptr;
  if (!Previous) return;
  // In a closed ring the first and the last rows are one vertex: a move across an end moves
  // that vertex one place along the ring, and the focus goes where the moved vertex lands. Up on
  // the closing row swaps it with the vertex before the closing row; Up on the second row makes
  // it the first vertex (at both ends). A plain move would leave the ring open with the old
  // first vertex inside it.
  if (RingClosed() && (!Focused->GetNextSibling() || !Previous->GetPrevSibling())) {
    const bool OnClosingRow = !Focused->GetNextSibling();
    if (!SwapFirstVertexWith(OnClosingRow ? Previous : Focused)) return;
    FocusRow(Previous);
    Edited();
    return;
  }
  Focused->MoveTo(Previous, tlamInsert);
  Edited();
}

void TVerticesForm::butDownClick(TObject*) {
  PostOpenEditor();
  TcxTreeListNode* Focused = tlVertices->GetFocusedNode();
  TcxTreeListNode* Next = Focused ? Focused->GetNextSibling() : nullptr;
  if (!Next) return;
  // Down on the first row of a closed ring swaps the shared vertex with the second one; Down on
  // the row before the closing row makes that vertex the first (at both ends), as Up does the
  // other way.
  if (RingClosed() && (!Focused->GetPrevSibling() || !Next->GetNextSibling())) {
    const bool OnFirstRow = !Focused->GetPrevSibling();
    if (!SwapFirstVertexWith(OnFirstRow ? Next : Focused)) return;
    FocusRow(Next);
    Edited();
    return;
  }
  if (TcxTreeListNode* AfterNext = Next->GetNextSibling())
    Focused->MoveTo(AfterNext, tlamInsert);
  else
    Focused->MoveTo(Next, tlamAdd);
  Edited();
}

void TVerticesForm::butReversePointsClick(TObject*) {
  PostOpenEditor();
  if (!qorMBConfirmYesNo("Reverse vertices?", false)) return;
  bx_app::THourglassScope Busy;
  // The rows' values change places as they are: a cell not yet typed into stays empty (through
  // numbers it would come back as 0, a vertex at 0, 0 that nobody typed), and a closed ring
  // stays closed on its first vertex.
  TcxTreeListNode* Root = tlVertices->Nodes()->Root();
  TcxTreeListNode* Front = Root->GetFirstChild();
  TcxTreeListNode* Back = Root->GetLastChild();
  tlVertices->BeginUpdate();
  for (int I = tlVertices->GetCount() / 2; I > 0; --I) {
    for (int Column = 1; Column < 4; ++Column) {
      const Variant Value = Front->GetValue(Column);
      Front->SetValue(Column, Back->GetValue(Column));
      Back->SetValue(Column, Value);
    }
    Front = Front->GetNextSibling();
    Back = Back->GetPrevSibling();
  }
  tlVertices->EndUpdate();
  FModified = true;
}

void TVerticesForm::butSetElevationClick(TObject*) {
  PostOpenEditor();
  String Value = "0";
  if (!VerticesElevationQuery || !VerticesElevationQuery(Value)) return;
  SetElevation(Value);
}

void TVerticesForm::SetElevation(const String& AText) {
  const double Elevation = ElevationNumber(AText);
  bx_app::THourglassScope Busy;
  tlVertices->BeginUpdate();
  try {
    for (TcxTreeListNode* Row = tlVertices->Nodes()->Root()->GetFirstChild(); Row; Row = Row->GetNextSibling())
      Row->SetValue(3, Variant(Elevation));
  } catch (...) {
    tlVertices->EndUpdate();
    throw;
  }
  tlVertices->EndUpdate();
  FitVertexColumns(tlVertices);
  FModified = true;
}

void TVerticesForm::butChangeTypeClick(TObject*) {
  PostOpenEditor();
  if (!qorMBConfirmYesNo(butChangeType->Caption() + "?", false)) return;
  if (FKind == vkPolygon) {
    // The closing row goes; a ring left open in its file ends in a vertex of its own, which the
    // line keeps.
    if (EndsMeet()) tlVertices->Nodes()->Root()->GetLastChild()->Delete();
    FKind = vkPolyline;
  } else if (FKind == vkPolyline) {
    // A ring is closed by repeating its first vertex; a line that ends where it starts is closed
    // already (a second closing row would be a vertex twice).
    if (TcxTreeListNode* First = tlVertices->Nodes()->Root()->GetFirstChild(); First && !EndsMeet()) {
      TcxTreeListNode* Row = tlVertices->Add();
      for (int I = 1; I < 4; ++I) Row->SetValue(I, First->GetValue(I));
    }
    FKind = vkPolygon;
  }
  Edited();
}

void TVerticesForm::tlVerticesEditValueChanged(TObject*, TcxTreeListColumn*) { FModified = true; }

namespace {

// Whether a vertex cell holds a number (a new row's cells are empty until typed into, and a
// cell whose text was deleted is empty again).
bool VertexCellFilled(const Variant& AValue) {
  if (AValue.IsNull() || AValue.IsEmpty()) return false;
  return !VarIsStr(AValue) || !Trim(VarToStr(AValue)).empty();
}

// Whether two vertex cells hold the same number, or are both empty.
bool SameVertexCell(const Variant& A, const Variant& B) {
  if (VertexCellFilled(A) != VertexCellFilled(B)) return false;
  return !VertexCellFilled(A) || Qor_VarToDouble(A) == Qor_VarToDouble(B);
}

}  // namespace

bool TVerticesForm::EndsMeet() const {
  TcxTreeListNode* Root = tlVertices->Nodes()->Root();
  TcxTreeListNode* First = Root->GetFirstChild();
  TcxTreeListNode* Last = Root->GetLastChild();
  if (!First || First == Last) return false;
  // Both ends hold the same position. Rows still being filled in are not one vertex, however
  // empty they both are.
  for (int Column : {1, 2})
    if (!VertexCellFilled(First->GetValue(Column)) || !SameVertexCell(First->GetValue(Column), Last->GetValue(Column)))
      return false;
  return true;
}

bool TVerticesForm::RingClosed() const { return FKind == vkPolygon && EndsMeet(); }

TcxTreeListNode* TVerticesForm::OtherRingEnd(TcxTreeListNode* ARow) const {
  if (!ARow || !RingClosed()) return nullptr;
  TcxTreeListNode* Root = tlVertices->Nodes()->Root();
  TcxTreeListNode* First = Root->GetFirstChild();
  TcxTreeListNode* Last = Root->GetLastChild();
  if (ARow == First) return Last;
  return ARow == Last ? First : nullptr;
}

void TVerticesForm::tlVerticesEditing(TObject*, TcxTreeListColumn* AColumn, bool& Allow) {
  FRingEndEdit = TRingEndEdit();
  if (!Allow || !AColumn) return;
  TcxTreeListNode* Row = tlVertices->GetFocusedNode();
  TcxTreeListNode* OtherEnd = OtherRingEnd(Row);
  if (!OtherEnd) return;
  FRingEndEdit.Row = Row;
  FRingEndEdit.OtherEnd = OtherEnd;
  FRingEndEdit.Column = AColumn->GetItemIndex();
  FRingEndEdit.Before = Row->GetValue(FRingEndEdit.Column);
}

void TVerticesForm::tlVerticesEdited(TObject*, TcxTreeListColumn* AColumn) {
  const TRingEndEdit Edit = std::exchange(FRingEndEdit, TRingEndEdit());
  if (!Edit.Row || !AColumn || AColumn->GetItemIndex() != Edit.Column) return;
  // The rows are still the two ends (no row was added or deleted while the editor was open).
  TcxTreeListNode* Root = tlVertices->Nodes()->Root();
  TcxTreeListNode* First = Root->GetFirstChild();
  TcxTreeListNode* Last = Root->GetLastChild();
  if (!((Edit.Row == First && Edit.OtherEnd == Last) || (Edit.Row == Last && Edit.OtherEnd == First))) return;
  const Variant After = Edit.Row->GetValue(Edit.Column);
  // An editor left unchanged or cancelled changes nothing at the other end either.
  if (SameVertexCell(After, Edit.Before)) return;
  Edit.OtherEnd->SetValue(Edit.Column, After);
  FModified = true;
}

void TVerticesForm::tlVerticesFocusedNodeChanged(TObject*, TcxTreeListNode*, TcxTreeListNode*) {
  if (butCopy) UpdateButtons();
}

void TVerticesForm::FormCloseQuery(TObject*, bool& CanClose) {
  // Nothing raises out of here: the modal loop asks this outside any message, and a failure
  // must keep the dialog open with its changes.
  CanClose = false;
  try {
    // A value typed but not yet posted belongs to the vertices; a refused one keeps the
    // dialog open (its editor said why).
    PostOpenEditor();
    if (!FModified) {
      CanClose = true;
      return;
    }
    if (qorMBConfirmYesNoCancel("Save changes to these Vertices?", 1, false)) {
      SaveVertices();
      SetModalResult(mrOk);
    } else {
      SetModalResult(mrCancel);
    }
    CanClose = true;
  } catch (const EAbort&) {
    // Cancel: the dialog stays, silently.
  } catch (...) {
    Application().HandleException(this);
  }
}

void TVerticesForm::RefuseVerticesWithoutPosition() {
  int Number = 0;
  for (TcxTreeListNode* Row = tlVertices->Nodes()->Root()->GetFirstChild(); Row; Row = Row->GetNextSibling()) {
    ++Number;
    const bool Longitude = VertexCellFilled(Row->GetValue(1)), Latitude = VertexCellFilled(Row->GetValue(2));
    if (Longitude && Latitude) continue;
    // The row is focused on its first empty cell, for the user to type it (or delete the row).
    FocusRow(Row);
    tlVertices->SetFocusedColumn(Longitude ? tlcVerticeLat : tlcVerticeLong);
    Row->MakeVisible();
    if (tlVertices->CanFocus()) tlVertices->SetFocus();
    const std::string Missing = !Longitude && !Latitude ? "no longitude and no latitude: type them"
                                : !Longitude           ? "no longitude: type it"
                                                       : "no latitude: type it";
    throw Exception("Vertice " + std::to_string(Number) + " has " + Missing + " or delete the vertice.");
  }
}

void TVerticesForm::SaveVertices() {
  TMainForm* Main = MainForm();
  if (!Main) return;
  // An empty longitude or latitude would be written as 0: a vertex at 0, 0 that nobody typed.
  RefuseVerticesWithoutPosition();
  bx_app::THourglassScope Busy;
  TPoints Points;
  GridToPoints(Points, tlVertices);
  TQor_XML& X = *Main->XML_KML1;
  // The main window's cursor is where it was however the walk ends.
  TQor_XMLCursorGuard Guard(X);
  if (!Main->SelectFocusedElement()) throw Exception("No placemark is focused");
  int Kind = 0, Count = 0;
  // The geometry the editor was loaded from: the placemark's polygon or line, or the first one
  // of its MultiGeometry.
  const IXMLNode Placemark = X.CurrentNode();
  const IXMLNode Geometry = PlacemarkGeometry(X, Placemark, Kind, Count);
  if (FKind == FOriginalKind && Geometry) {
    X.Iterate(Geometry);
    if (FKind == vkPolygon)
      for (const char* Level : {"outerBoundaryIs", "LinearRing"}) X.SelectChildren(Level);
  } else {
    // The new kind takes the old geometry's place (within its MultiGeometry, if it has one).
    IXMLNode Parent = Geometry ? Geometry.ParentNode() : Placemark;
    const int Index = Geometry ? Parent.ChildNodes().IndexOf(Geometry) : -1;
    if (Geometry) Parent.ChildNodes().Remove(Geometry);
    if (FKind == vkPolyline) {
      X.Iterate(Parent.AddChild(X.NewElementName(Parent, "LineString"), Index));
    } else {
      IXMLNode Polygon = Parent.AddChild(X.NewElementName(Parent, "Polygon"), Index);
      IXMLNode Outer = Polygon.AddChild(X.NewElementName(Polygon, "outerBoundaryIs"));
      X.Iterate(Outer.AddChild(X.NewElementName(Outer, "LinearRing")));
    }
  }
  X.SetValue("coordinates", Variant(FormatCoordinates(Points)));
  FModified = false;
}

void RegisterVerticesForm() {
  static const bool Registered = [] {
    qorRegisterQorForm();
    OvcRegisterClasses();
    RegisterClasses({TVerticesForm::StaticClass()});
    RegisterFormResource("TVerticesForm", kVerticesFormResource);
    return true;
  }();
  (void)Registered;
}
