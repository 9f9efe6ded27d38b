#pragma once
// A small grid on the editing frame for the tests: records are rows, items are columns of a
// fixed width. Only the rows on screen have cells (a pool made once per visible row), the
// focused record shows in the selection colours, and the controller, navigator and painter fill
// the frame's abstract geometry.

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/win/Keys.h"
#include "ui/editors/EditTestUtil.h"
#include "ui/grids/cxInplaceContainer.h"

namespace gridtest {

using edittest::TTestEdit;
using edittest::TTestEditProperties;

class TTestGrid;

// A column of the test grid.
class TTestColumn : public TcxCustomInplaceEditContainer {
  BX_CLASS(TTestColumn, TcxCustomInplaceEditContainer)
public:
  using TOwnerType = TComponent;
  explicit TTestColumn(TComponent* AOwner) : TcxCustomInplaceEditContainer(AOwner) {}
  int Width = 60;
  TTestGrid* Grid() const;
};

// A cell: one record of one column.
class TTestCell : public TcxEditCellViewInfo {
  BX_CLASS(TTestCell, TcxEditCellViewInfo)
public:
  using TOwnerType = TObject;
  explicit TTestCell(TObject* AOwner) : TcxEditCellViewInfo(AOwner) {}
  int RecordIndex = 0;
  int GetRecordIndex() override { return RecordIndex; }
  void GetViewParams(TcxViewParams& AParams) override;
  // A test may answer the refresh itself (true: the cell's height changed).
  bool Refresh(bool ARecalculate) override;
};

class TTestGridViewInfo : public TcxCustomControlViewInfo {
  BX_CLASS(TTestGridViewInfo, TcxCustomControlViewInfo)
public:
  using TOwnerType = TcxEditingControl;
  explicit TTestGridViewInfo(TcxEditingControl* AOwner) : TcxCustomControlViewInfo(AOwner) {}
  TTestGrid* Grid() const;
  int CalculateDefaultEditHeight() override;
  void DoCalculate() override;
  // The cell of a visible record and column, or none.
  TTestCell* CellAt(int ARecord, int AColumn);
  int RowCount() const { return FRows; }
  int CalculateCount = 0;

private:
  std::vector<TTestCell*> FPool;
  int FRows = 0, FColumns = 0;
};

class TTestGridController : public TcxCustomControlController {
  BX_CLASS(TTestGridController, TcxCustomControlController)
public:
  using TOwnerType = TcxEditingControl;
  explicit TTestGridController(TcxEditingControl* AOwner) : TcxCustomControlController(AOwner) {}
  TTestGrid* Grid() const;
  TcxEditCellViewInfo* GetFocusedCellViewInfo(TcxCustomInplaceEditContainer* AItem) override;
  void MakeFocusedItemVisible() override {}
  void MakeFocusedRecordVisible() override;
  TClass GetNavigatorClass() override;
  TClass GetDragAndDropObjectClass() override { return DragClass; }
  bool StartDragAndDrop(const TPoint& P) override { return DragClass != nullptr; }
  int GetResizeDirection() override { return ResizeDirection; }
  void Scroll(TScrollBarKind AKind, TScrollCode ACode, int& APosition) override;
  void InitScrollBarsParameters() override;
  // The selected row takes the active or the inactive selection colours.
  void RefreshSelectionParams() override {
    TcxCustomControlController::RefreshSelectionParams();
    EditingControl()->LayoutChanged();
  }
  // The rows of the old and the new focused record change their colours.
  void FocusedRecordChanged(int APrev, int ANew) override {
    TcxObjectLinkScope Link(EditingControl());
    TcxCustomControlController::FocusedRecordChanged(APrev, ANew);
    if (Link.Alive()) EditingControl()->LayoutChanged();
  }
  // The test grid posts a record when its editor closes (as a property grid does).
  bool IsPostOnHide() override { return true; }
  TClass DragClass = nullptr;
  int ResizeDirection = 0;
  std::vector<std::string> Log;
};

class TTestGridNavigator : public TcxCustomCellNavigator {
  BX_CLASS(TTestGridNavigator, TcxCustomCellNavigator)
public:
  using TOwnerType = TcxCustomControlController;
  explicit TTestGridNavigator(TcxCustomControlController* AOwner) : TcxCustomCellNavigator(AOwner) {}
  TTestGrid* Grid() const;
  void CalcNextRow(bool AForward, int& ARow, int& ACol) override;
  TcxCustomInplaceEditContainer* GetItem(int ARow, int ACol) override;
  int GetCount(int ARow) override;
  void Init(int& ARow, int& ACol, int& ARowCount) override;
  void SetFocusedCell(int ARow, int ACol, TShiftState Shift) override;
};

class TTestGridPainter : public TcxCustomControlPainter {
  BX_CLASS(TTestGridPainter, TcxCustomControlPainter)
public:
  using TOwnerType = TcxEditingControl;
  explicit TTestGridPainter(TcxEditingControl* AOwner) : TcxCustomControlPainter(AOwner) {}
  void DoPaint() override;
};

class TTestGrid : public TcxExtEditingControl {
  BX_CLASS(TTestGrid, TcxExtEditingControl)
public:
  static constexpr int RowHeight = 20;
  explicit TTestGrid(TComponent* AOwner) : TcxExtEditingControl(AOwner) {
    RecreateSubClasses();
    SetBounds(0, 0, 300, 200);
  }
  TTestGridViewInfo* GridViewInfo() const { return static_cast<TTestGridViewInfo*>(ViewInfo()); }
  TTestGridController* GridController() const { return static_cast<TTestGridController*>(Controller()); }
  int TopRecord = 0;
  std::vector<std::string> Log;

  TTestColumn* AddColumn(TClass APropertiesClass = TTestEditProperties::StaticClass(), int AWidth = 60) {
    auto* C = new TTestColumn(this);
    C->Width = AWidth;
    C->SetPropertiesClass(APropertiesClass);
    C->SetEditingControl(this);
    return C;
  }
  TTestColumn* Column(int I) const { return static_cast<TTestColumn*>(Items(I)); }
  // Records with the texts, row by row ("a,b,c" per record).
  void SetRecords(const std::vector<std::vector<std::string>>& ARows) {
    BeginUpdate();
    DataController()->SetRecordCount(int(ARows.size()));
    for (size_t R = 0; R < ARows.size(); ++R)
      for (size_t C = 0; C < ARows[R].size() && int(C) < ItemCount(); ++C)
        DataController()->SetValue(int(R), int(C), Variant(ARows[R][C]));
    EndUpdate();
  }
  std::string Text(int ARecord, int AColumn) const {
    return VarToStr(DataController()->GetValue(ARecord, AColumn));
  }
  int ColumnLeft(int AColumn) const {
    int X = 0;
    for (int I = 0; I < AColumn; ++I) X += Column(I)->Width;
    return X;
  }
  TRect CellRect(int ARecord, int AColumn) const {
    const int Y = (ARecord - TopRecord) * RowHeight;
    return TRect{ColumnLeft(AColumn), Y, ColumnLeft(AColumn) + Column(AColumn)->Width, Y + RowHeight};
  }
  TPoint CellCenter(int ARecord, int AColumn) const {
    const TRect R = CellRect(ARecord, AColumn);
    return TPoint{(R.left + R.right) / 2, (R.top + R.bottom) / 2};
  }
  TcxCustomEdit* Editor() const { return Controller()->EditingController()->Edit(); }
  // The text shown in the open editor.
  std::string EditorText() const {
    auto* E = dynamic_cast<TTestEdit*>(Editor());
    return E && E->Inner() ? E->Inner()->Text() : std::string();
  }
  TcxCustomInplaceEditContainer* EditingItem() const { return Controller()->EditingController()->EditingItem(); }
  int FocusedRecord() const { return DataController()->GetFocusedRecordIndex(); }

  TClass GetControllerClass() override { return TTestGridController::StaticClass(); }
  TClass GetViewInfoClass() override { return TTestGridViewInfo::StaticClass(); }
  TClass GetPainterClass() override { return TTestGridPainter::StaticClass(); }
  void AfterUpdateUnlocked() override { Log.push_back("unlocked"); }
  void AfterLayoutChanged() override { Log.push_back("layout"); }
  TRect GetDragImageBounds() override { return DragImageBounds; }
  void DrawDragImage(TBitmap* ABitmap, TcxCanvas* ACanvas) override {
    ACanvas->FillRect(TRect{0, 0, ABitmap->Width(), ABitmap->Height()}, clRed);
  }
  TRect DragImageBounds{0, 0, 40, 20};
  std::function<bool(TTestCell*)> OnCellRefresh;
};

inline bool TTestCell::Refresh(bool ARecalculate) {
  auto* G = static_cast<TTestGrid*>(GetControl());
  if (G && G->OnCellRefresh) return G->OnCellRefresh(this);
  return TcxEditCellViewInfo::Refresh(ARecalculate);
}

inline TTestGrid* TTestColumn::Grid() const { return static_cast<TTestGrid*>(EditingControl()); }

// ---- Geometry ---------------------------------------------------------------------------------------------

inline TTestGrid* TTestGridViewInfo::Grid() const { return static_cast<TTestGrid*>(Control()); }

inline int TTestGridViewInfo::CalculateDefaultEditHeight() {
  int H = 0;
  for (int I = 0; I < Grid()->ItemCount(); ++I) H = std::max(H, Grid()->Items(I)->CalculateDefaultEditHeight());
  return H;
}

inline void TTestGridViewInfo::DoCalculate() {
  ++CalculateCount;
  TTestGrid* G = Grid();
  const TRect Client = ClientRect();
  const int Visible = (Client.bottom - Client.top + TTestGrid::RowHeight - 1) / TTestGrid::RowHeight;
  const int Rows = std::max(0, std::min(Visible, G->DataController()->GetRecordCount() - G->TopRecord));
  const int Columns = G->ItemCount();
  // Only the cells on screen exist: the pool follows the number of visible rows and columns.
  if (Rows != FRows || Columns != FColumns) {
    for (TTestCell* C : FPool) RemoveCell(C);
    FPool.clear();
    for (int R = 0; R < Rows; ++R)
      for (int C = 0; C < Columns; ++C) FPool.push_back(static_cast<TTestCell*>(AddCell(TTestCell::StaticClass(), G->Items(C))));
    FRows = Rows;
    FColumns = Columns;
  }
  for (int R = 0; R < Rows; ++R)
    for (int C = 0; C < Columns; ++C) {
      TTestCell* Cell = FPool[size_t(R * Columns + C)];
      Cell->RecordIndex = G->TopRecord + R;
      Cell->SetBounds(G->CellRect(Cell->RecordIndex, C), Client);
    }
  TcxCustomControlViewInfo::DoCalculate();
}

inline TTestCell* TTestGridViewInfo::CellAt(int ARecord, int AColumn) {
  const int R = ARecord - Grid()->TopRecord;
  if (R < 0 || R >= FRows || AColumn < 0 || AColumn >= FColumns) return nullptr;
  return FPool[size_t(R * FColumns + AColumn)];
}

inline void TTestCell::GetViewParams(TcxViewParams& AParams) {
  TcxEditingControl* C = GetControl();
  if (!C) return;
  if (RecordIndex == C->DataController()->GetFocusedRecordIndex())
    AParams = C->Styles()->GetSelectionParams();
  else
    C->Styles()->ResolveViewParams(0, nullptr, nullptr, AParams);
}

inline TTestGrid* TTestGridController::Grid() const { return static_cast<TTestGrid*>(EditingControl()); }

inline TcxEditCellViewInfo* TTestGridController::GetFocusedCellViewInfo(TcxCustomInplaceEditContainer* AItem) {
  if (!AItem || AItem->ItemIndex() < 0) return nullptr;
  return Grid()->GridViewInfo()->CellAt(GetFocusedRecordIndex(), AItem->ItemIndex());
}

inline void TTestGridController::MakeFocusedRecordVisible() {
  TTestGrid* G = Grid();
  const int R = GetFocusedRecordIndex();
  const int Rows = std::max(1, (G->ClientHeight()) / TTestGrid::RowHeight);
  int Top = G->TopRecord;
  if (R < Top) Top = R;
  if (R >= Top + Rows) Top = R - Rows + 1;
  if (Top != G->TopRecord && R >= 0) {
    G->TopRecord = Top;
    G->LayoutChanged();
  }
}

inline void TTestGridController::Scroll(TScrollBarKind AKind, TScrollCode ACode, int& APosition) {
  Log.push_back("scroll " + std::to_string(int(AKind)) + " " + std::to_string(APosition));
  if (AKind == sbVertical) {
    Grid()->TopRecord = APosition;
    Grid()->LayoutChanged();
  }
}

inline void TTestGridController::InitScrollBarsParameters() {
  TTestGrid* G = Grid();
  const int Rows = std::max(1, G->ClientHeight() / TTestGrid::RowHeight);
  const int Count = G->DataController()->GetRecordCount();
  G->SetScrollBarInfo(sbVertical, 0, std::max(0, Count - 1), 1, Rows, G->TopRecord, true, true);
  G->SetScrollBarInfo(sbHorizontal, 0, 0, 1, 1, 0, true, true);
}

inline TClass TTestGridController::GetNavigatorClass() { return TTestGridNavigator::StaticClass(); }

inline TTestGrid* TTestGridNavigator::Grid() const { return static_cast<TTestGrid*>(Controller()->EditingControl()); }

inline void TTestGridNavigator::CalcNextRow(bool AForward, int& ARow, int&) {
  const int Count = Grid()->DataController()->GetRecordCount();
  ARow = std::max(0, std::min(Count - 1, ARow + (AForward ? 1 : -1)));
}

inline TcxCustomInplaceEditContainer* TTestGridNavigator::GetItem(int, int ACol) {
  return ACol >= 0 && ACol < Grid()->ItemCount() ? Grid()->Items(ACol) : nullptr;
}

inline int TTestGridNavigator::GetCount(int) { return Grid()->ItemCount(); }

inline void TTestGridNavigator::Init(int& ARow, int& ACol, int& ARowCount) {
  ARow = Grid()->FocusedRecord();
  TcxCustomInplaceEditContainer* F = Controller()->FocusedItem();
  ACol = F ? F->ItemIndex() : 0;
  ARowCount = Grid()->DataController()->GetRecordCount();
}

inline void TTestGridNavigator::SetFocusedCell(int ARow, int ACol, TShiftState) {
  Controller()->SetFocusedRecordItem(ARow, GetItem(ARow, ACol));
}

inline void TTestGridPainter::DoPaint() {
  TcxCustomControlPainter::DoPaint();
  TcxCustomControlViewInfo* VI = GetViewInfo();
  for (TcxEditCellViewInfo* Cell : VI->CellsList())
    if (Cell->Visible) {
      // The cell's ground in its view colour (selection, content), then the editor's picture.
      Canvas()->FillRect(Cell->ClipRect, Cell->ViewParams.Color);
      SaveViewParams(Cell);
      DrawCell(Cell, false);
      RestoreViewParams(Cell);
      if (Cell->IsFocused() && Control()->Focused()) Canvas()->DrawFocusRectangle(Cell->DisplayRect);
    }
}

// ---- Fixture ---------------------------------------------------------------------------------------------

class GridTest : public edittest::EditTest {
protected:
  void TearDown() override {
    edittest::EditTest::TearDown();
    cxFinalizeInplaceContainer();
  }
  // A shown form with a focused test grid of the columns and records.
  TTestGrid* MakeGrid(int AColumns = 3, int ARecords = 5) {
    if (!Form) {
      Form = MakeForm(0, 0, 420, 300);
      Form->Show();
    }
    auto* G = new TTestGrid(Form);
    G->SetParent(Form);
    G->SetBounds(10, 10, 300, 200);
    for (int C = 0; C < AColumns; ++C) G->AddColumn();
    std::vector<std::vector<std::string>> Rows;
    for (int R = 0; R < ARecords; ++R) {
      std::vector<std::string> Row;
      for (int C = 0; C < AColumns; ++C) Row.push_back(std::string(1, char('a' + C)) + std::to_string(R));
      Rows.push_back(Row);
    }
    G->SetRecords(Rows);
    G->SetFocus();
    Pump();
    return G;
  }
  void ClickCell(TTestGrid* G, int ARecord, int AColumn, int AButton = 0) {
    const TPoint P = At(G, G->CellCenter(ARecord, AColumn).x, G->CellCenter(ARecord, AColumn).y);
    InjectClick(P.x, P.y, AButton);
    Pump();
  }
  void Key(UINT AKey) {
    InjectKeyPress(AKey);
    Pump();
  }
};

}  // namespace gridtest
