#pragma once
// A one-column grid for the in-place tests: it paints its cells through one view info calculated
// at (0, 0) and painted at each cell's origin, and edits a cell with the in-place editor of its
// column's settings: a typed character or a click activates it, Enter and leaving the cell end
// the edit (refused while the value is invalid), and posting writes the cell.

#include <memory>
#include <vector>

#include "EditTestUtil.h"

namespace edittest {

class TTestGrid : public TCustomControl {
  BX_CLASS(TTestGrid, TCustomControl)
public:
  static constexpr int RowHeight = 20;
  // The column's settings: the test editor's unless others are given (the grid owns them).
  explicit TTestGrid(TComponent* AOwner, TcxCustomEditProperties* AColumn = nullptr) : TCustomControl(AOwner) {
    SetTabStop(true);
    Column.reset(AColumn ? AColumn : new TTestEditProperties(nullptr));
    Cells = {"alpha", "beta", "gamma", "delta"};
  }
  ~TTestGrid() override {
    FEditData.reset();
    FList.reset();
  }

  std::unique_ptr<TcxCustomEditProperties> Column;
  std::vector<String> Cells;
  TcxInplaceEditList& List() { return *FList; }
  TcxCustomEdit* Editor() const { return FEditor; }
  int EditRow() const { return FEditRow; }
  int Refusals = 0;

  TRect CellRect(int ARow) const { return TRect{0, ARow * RowHeight, Width(), (ARow + 1) * RowHeight}; }
  int RowAt(int Y) const { return Y / RowHeight; }

  TcxCustomEdit* PrepareEditor(int ARow) {
    FEditor = FList->EditorForProperties(Column.get());
    FEditor->SetParent(this);
    FEditor->SetBoundsRect(CellRect(ARow));
    FEditor->SetEditValue(Variant(Cells[size_t(ARow)]));
    FEditor->OnPostEditValue = TNotifyEvent(this, &TTestGrid::Post);
    FEditor->OnAfterKeyDown = TcxEditAfterKeyDownEvent(this, &TTestGrid::AfterKeyDown);
    FEditRow = ARow;
    return FEditor;
  }
  // Ends the edit; false (and the editor keeps the focus) while the value is invalid.
  bool EndEdit() {
    if (!FEditor) return true;
    if (!FEditor->DeactivateInplace()) {
      ++Refusals;
      return false;
    }
    FEditor->CommitEditValue(false);
    FEditor->SetVisible(false);
    FEditor = nullptr;
    FEditRow = -1;
    SetFocus();
    return true;
  }

protected:
  void Paint() override {
    TcxCanvas Canvas(TCustomControl::Canvas());
    TcxEditStyle Style(nullptr, false);
    std::unique_ptr<TcxCustomEditViewData> Data = Column->CreateViewData(&Style, true);
    Data->InplaceEditBorderExtent = TRect{0, 0, 1, 1};
    std::unique_ptr<TcxCustomEditViewInfo> View(
        static_cast<TcxCustomEditViewInfo*>(Column->GetViewInfoClass()->CreateInstance(nullptr)));
    for (int Row = 0; Row < int(Cells.size()); ++Row) {
      Data->EditValueToDrawValue(Canvas, Variant(Cells[size_t(Row)]), View.get());
      Data->CalculateAtOrigin(Canvas, CellRect(Row), false, View.get());
      View->PaintAtOrigin(Canvas);
    }
  }
  void KeyPress(uint32_t& Key) override {
    TCustomControl::KeyPress(Key);
    if (Key < 32 || FEditor) return;
    TcxCustomEditData* EditData = FEditData.get();
    PrepareEditor(0)->ActivateInplaceByKey(Key, EditData);
    KeepEditData(EditData);
    Key = 0;
  }
  void MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y) override {
    TCustomControl::MouseDown(Button, Shift, X, Y);
    const int Row = RowAt(Y);
    if (Row < 0 || Row >= int(Cells.size()) || (FEditor && !EndEdit())) return;
    TcxCustomEditData* EditData = FEditData.get();
    PrepareEditor(Row)->ActivateInplaceByMouse(Shift, X, Y, EditData);
    KeepEditData(EditData);
  }

private:
  // The column keeps the edit data an editor made at its first activation.
  void KeepEditData(TcxCustomEditData* AEditData) {
    if (AEditData && AEditData != FEditData.get()) FEditData.reset(AEditData);
  }
  void Post(TObject* Sender) {
    Cells[size_t(FEditRow)] = VarToStr(static_cast<TcxCustomEdit*>(Sender)->EditValue());
    Invalidate();
  }
  void AfterKeyDown(TObject*, uint16_t& Key, TShiftState) {
    if (Key == VK_RETURN || Key == VK_DOWN) {
      Key = 0;
      EndEdit();
    }
  }
  std::unique_ptr<TcxInplaceEditList> FList = std::make_unique<TcxInplaceEditList>();
  std::unique_ptr<TcxCustomEditData> FEditData;
  TcxCustomEdit* FEditor = nullptr;
  int FEditRow = -1;
};

}  // namespace edittest
