#pragma once
// A lookup grid and a lookup combo box over a plain data controller (the key of a record is its
// index): settings that own a lookup grid and answer the list side from it, the editor that
// uses them, and the fixture that fills them with rows.

#include <memory>
#include <string>
#include <vector>

#include "platform/win/Windows.h"
#include "ui/data/cxDataStorage.h"
#include "ui/editorset/cxLookupEdit.h"
#include "ui/editorset/cxLookupGrid.h"

namespace lookuptest {

class TPlainLookupProperties : public TcxCustomLookupEditProperties {
  BX_CLASS(TPlainLookupProperties, TcxCustomLookupEditProperties)
public:
  explicit TPlainLookupProperties(TPersistent* AOwner) : TcxCustomLookupEditProperties(AOwner) {
    FGrid = std::make_unique<TcxLookupGrid>(nullptr);
    FGrid->SetPopupMode(true);
    StartListeningToListData();
  }
  ~TPlainLookupProperties() override {
    StopListeningToListData();
    FGrid.reset();
  }
  TcxLookupGrid* Grid() const { return FGrid.get(); }
  int Styled = 0;
  int ChangedCount = 0;
  bool FailStyling = false;
  void Changed() override {
    ++ChangedCount;
    TcxCustomLookupEditProperties::Changed();
  }

  TWinControl* GetLookupGrid() override { return FGrid.get(); }
  TcxCustomDataController* GetListDataController() override { return FGrid ? FGrid->DataController() : nullptr; }
  int GetListColumnCount() override { return FGrid ? FGrid->Columns()->Count() : 0; }
  int GetListColumnsWidth() override {
    int W = 0;
    for (int I = 0; I < FGrid->Columns()->Count(); ++I) W += FGrid->Columns()->Items(I)->Width();
    return W;
  }
  int SnapPopupHeight(int AHeight) override { return FGrid->SnapHeightToRows(AHeight); }
  int GetPopupHeightForRows(int ARowCount) override { return FGrid->GetHeightForRows(ARowCount); }
  bool IsPointOverListRow(const TPoint& P) override { return FGrid->IsPointOverRow(P); }
  void HookListEvents(const TcxLookupListCloseUpEvent& ACloseUp, const TNotifyEvent&, const TNotifyEvent&) override {
    FGrid->OnCloseUpNotify = ACloseUp;
  }
  void RememberListCursor() override { FGrid->RememberCursorPos(); }
  void ShowFocusedListRow() override { FGrid->MakeFocusedRowVisible(); }
  void ReleaseListCapture() override {
    if (FGrid->HandleAllocated() && GetCapture() == FGrid->Handle()) ReleaseCapture();
  }
  void StyleList(TcxLookAndFeel* ALookAndFeel, TColor AColor, TFont* AFont) override {
    ++Styled;
    if (FailStyling) throw Exception("styling failed");
    if (ALookAndFeel) FGrid->LookAndFeel()->SetMasterLookAndFeel(ALookAndFeel);
    FGrid->SetColor(AColor);
    if (AFont) FGrid->Font()->Assign(AFont);
  }
  void GetKeyDisplayText(const Variant& AKey, String& AText) override {
    AText.clear();
    const int Record = FindRecordByKey(AKey);
    const int Column = GetDisplayColumnIndex();
    if (Record >= 0 && Column >= 0) AText = GetListDataController()->GetDisplayText(Record, Column);
  }

private:
  std::unique_ptr<TcxLookupGrid> FGrid;
};

class TPlainLookupEdit : public TcxCustomLookupEdit {
  BX_CLASS(TPlainLookupEdit, TcxCustomLookupEdit)
public:
  explicit TPlainLookupEdit(TComponent* AOwner) : TcxCustomLookupEdit(AOwner) { UpdateEditorClasses(); }
  TClass GetPropertiesClass() override { return TPlainLookupProperties::StaticClass(); }
  TPlainLookupProperties* Plain() const { return static_cast<TPlainLookupProperties*>(Properties()); }
};

// Fills a grid with string columns and rows of texts (one string per column, separated by "|").
inline void FillGrid(TcxCustomLookupGrid* AGrid, std::initializer_list<const char*> ACaptions,
                     const std::vector<std::string>& ARows) {
  AGrid->BeginUpdate();
  for (const char* Caption : ACaptions) {
    TcxLookupGridColumn* C = AGrid->Columns()->Add();
    C->SetCaption(Caption);
    C->SetValueTypeClass(TcxStringValueType::Class());
  }
  TcxCustomDataController* DC = AGrid->DataController();
  DC->BeginUpdate();
  DC->SetRecordCount(int(ARows.size()));
  for (size_t R = 0; R < ARows.size(); ++R) {
    size_t Start = 0;
    for (int I = 0; I < AGrid->Columns()->Count(); ++I) {
      const size_t Bar = ARows[R].find('|', Start);
      const std::string Cell = ARows[R].substr(Start, Bar == std::string::npos ? std::string::npos : Bar - Start);
      DC->SetValue(int(R), I, Variant(Cell));
      Start = Bar == std::string::npos ? ARows[R].size() : Bar + 1;
    }
  }
  DC->EndUpdate();
  AGrid->EndUpdate();
}

}  // namespace lookuptest
