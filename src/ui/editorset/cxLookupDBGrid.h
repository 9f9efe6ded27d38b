#pragma once
// The lookup grid over a data set: its data controller is a data-set controller bound to a data
// source, each column names a field whose caption, width and editor are the column's defaults,
// and in grid mode the vertical bar follows the data set's record number.

#include <memory>
#include <vector>

#include "ui/data/cxDBDataController.h"
#include "ui/editors/cxDBEdit.h"
#include "ui/editorset/cxLookupGrid.h"

class TcxLookupGridDBDataController : public TcxDBDataController, public IcxLookupGridDataController {
  BX_CLASS(TcxLookupGridDBDataController, TcxDBDataController)
public:
  using TOwnerType = TComponent;
  explicit TcxLookupGridDBDataController(TComponent* AOwner);
  TcxCustomLookupGrid* Grid() const { return FGrid; }
  void DetachGrid() override { FGrid = nullptr; }
  bool IsDestroying() const override;
  bool IsLoading() const override;
  // Item i is column i of the grid.
  TObject* GetItem(Integer AIndex) const override;

private:
  TcxCustomLookupGrid* FGrid;
};

// The column's defaults from its field; the display format question as in the plain grid.
class TcxLookupDBGridDefaultValuesProvider : public TcxCustomDBEditDefaultValuesProvider {
  BX_CLASS(TcxLookupDBGridDefaultValuesProvider, TcxCustomDBEditDefaultValuesProvider)
public:
  using TcxCustomDBEditDefaultValuesProvider::TcxCustomDBEditDefaultValuesProvider;
  bool IsDisplayFormatDefined(bool AIsCurrencyValueAccepted) override;
};

class TcxLookupDBGridColumn : public TcxLookupGridColumn {
  BX_CLASS(TcxLookupDBGridColumn, TcxLookupGridColumn)
public:
  static void PublishProperties(TPublisher<TcxLookupDBGridColumn>& P);
  explicit TcxLookupDBGridColumn(TCollection* ACollection);
  ~TcxLookupDBGridColumn() override;

  // The field name lives in the data controller's item of the column.
  String FieldName() const;
  void SetFieldName(const String& Value);
  // The field of the column's item, null when none.
  TField* GetField() const;
  // The column's default-values provider watches the column's field.
  void BindField();

  TClass GetDefaultValuesProviderClass() override;
  String GetDefaultCaption() const override;
  TcxEditRepositoryItem* GetDefaultRepositoryItem() override;
  int GetDefaultWidth() const override;
  void Assign(TPersistent* Source) override;
  TcxCustomEditDefaultValuesProvider* DefaultValuesProvider() const override { return FDBProvider.get(); }

private:
  std::unique_ptr<TcxLookupDBGridDefaultValuesProvider> FDBProvider;
};

class TcxLookupDBGridColumns : public TcxLookupGridColumns {
  BX_CLASS(TcxLookupDBGridColumns, TcxLookupGridColumns)
public:
  using TcxLookupGridColumns::TcxLookupGridColumns;
  TcxLookupDBGridColumn* Add() { return static_cast<TcxLookupDBGridColumn*>(TCollection::Add()); }
  TcxLookupDBGridColumn* Items(int AIndex) const {
    return static_cast<TcxLookupDBGridColumn*>(TCollection::Items(AIndex));
  }
  // The first column whose FieldName is the name, ignoring case; null when none.
  TcxLookupDBGridColumn* ColumnByFieldName(const String& AFieldName) const;
};

class TcxCustomLookupDBGrid : public TcxCustomLookupGrid {
  BX_CLASS(TcxCustomLookupDBGrid, TcxCustomLookupGrid)
public:
  explicit TcxCustomLookupDBGrid(TComponent* AOwner);

  TcxLookupGridDBDataController* DBDataController() const {
    return static_cast<TcxLookupGridDBDataController*>(DataController());
  }
  TcxLookupDBGridColumns* Columns() const { return static_cast<TcxLookupDBGridColumns*>(TcxCustomLookupGrid::Columns()); }
  TDataSource* DataSource() const;
  void SetDataSource(TDataSource* Value);
  String KeyFieldNames() const;
  void SetKeyFieldNames(const String& Value);
  // The columns made anew, one per field name of a semicolon-separated text.
  void SetListFieldNames(const String& AText);
  virtual void CreateColumnsForFields(const std::vector<String>& AFieldNames);

  TClass GetColumnClass() override;
  TClass GetColumnsClass() override;
  TClass GetDataControllerClass() override;
  void FillScrollBarInfo() override;
  void HandleScroll(TScrollBarKind AKind, TScrollCode ACode, int& APosition) override;
  void DataChanged() override;

private:
  // Grid mode over a sequenced data set: the bar shows the data set's records.
  bool ScrollsByRecNo() const;
};

class TcxLookupDBGrid : public TcxCustomLookupDBGrid {
  BX_CLASS(TcxLookupDBGrid, TcxCustomLookupDBGrid)
public:
  static void PublishProperties(TPublisher<TcxLookupDBGrid>& P);
  using TcxCustomLookupDBGrid::TcxCustomLookupDBGrid;
  void SetColumns(TcxLookupDBGridColumns* Value) { Columns()->Assign(Value); }
};
