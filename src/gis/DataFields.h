#pragma once
// Attribute data of a map layer: typed fields (TSVODataFields of TSVODataField) and a record
// collection (TSVORecords of TSVODataRecord), one record per shape, each record holding one
// text cell (TSVOCellData) per field. Values are stored as text and converted on access by the
// field's TFieldType. The collection keeps a cursor (current record, BOF and EOF), can be
// filtered, numbers its records, and knows every record's place, so that finding or removing a
// record costs no search.
//
// Ownership: a record that belongs to a shape is owned by the shape (the shape leaves the
// collection when it dies); a record without a shape is owned by the collection. A collection
// that goes while shapes still refer to it leaves their records to them.
//
// Also here: the join description TSVOLink, TSortValues, the file-parameter holders of a shape
// list, the filter seam of a collection, and the binding of a data grid to a field set.

#include <memory>
#include <vector>

#include "platform/classes/Classes.h"
#include "platform/rtl/Lists.h"
#include "platform/db/DB.h"
#include "platform/vcl/Graphics.h"

class Variant;
class TSVODataFields;
class TSVODataRecord;
class TSVORecords;
class TSVOShapeObject;
class TSVOShapeList;
class TSVOCustomDataGrid;

using TSVORecordEvent = Event<void(TObject* Sender, TSVODataRecord* Record)>;

// "Field \"%s\" not of type %s"
[[noreturn]] void RaiseFieldTypeError(const String& FieldName, const String& TypeText);
// The text form of a data type ("Text", "int", "True/False"...); "" for types without one.
String DataTypeText(TFieldType Type);
// Reads a date and time the way cells are stored: a date part with two date separators (the
// locale's first, "/" when none) plus an optional time part after the first space, or else a
// number of days. Raises EConvertError when neither reads.
double ParseDateTime(const String& Text);
// Reads a number from a cell: either "." or "," serves as the decimal separator.
bool CellTextToFloat(const String& Text, double& Value);

class TSVOCellData : public TObject {
  BX_CLASS(TSVOCellData, TObject)
public:
  String Text;
  TColor Colour = clWindow;
  bool Flag1 = true;
  bool Flag2 = false;
  int Value1 = 0;
  int Value2 = 0;
  Byte Mark = 0;
  int Tag = 0;
};

class TSVODataField : public TPersistent {
  BX_CLASS(TSVODataField, TPersistent)
public:
  TSVODataField() = default;
  void Assign(TPersistent* Source) override;  // the settings, not the owner or position

  const String& Name() const { return FName; }
  // Renames the field in its field set's list.
  void SetName(const String& Value);
  Smallint Width() const { return FWidth; }
  void SetWidth(Smallint Value);  // text fields hold at most 254
  int Decimals() const { return FDecimals; }
  void SetDecimals(int Value) { FDecimals = Value; }
  TFieldType DataType() const { return FDataType; }
  void SetDataType(TFieldType Value) { FDataType = Value; }
  // The position of this field's cell in every record.
  int Index() const { return FIndex; }
  bool RaiseErrors() const { return FRaiseErrors; }
  void SetRaiseErrors(bool Value) { FRaiseErrors = Value; }
  Byte ValueListMode() const { return FValueListMode; }
  void SetValueListMode(Byte Value) { FValueListMode = Value; }
  // The distinct values collected in value-list mode 2 (sorted, no duplicates).
  TStringList* DistinctValues() const { return FDistinct.get(); }
  TSVODataFields* Owner() const { return FOwner; }
  String DataTypeName() const;

  // The cell of the current record; conversions raise "Field \"%s\" not of type %s" on failure
  // while RaiseErrors holds.
  String AsString() const;
  int AsInteger() const;
  double AsFloat() const;
  double AsDateTime() const;
  Variant AsVariant() const;
  void SetAsString(const String& Value);
  void SetAsFloat(double Value);
  void SetAsVariant(const Variant& Value);

  Byte DisplayFlags[3] = {0, 0, 0};
  Byte SubType = 0;
  bool ValueListFlag = false;
  int Settings[2] = {0, 0};
  bool Setting3 = true;
  int Setting4 = 0;

private:
  friend class TSVODataFields;
  TSVOCellData* Cell() const;  // nullptr without a current record
  String CellText() const;
  bool FNamed = false;
  Smallint FWidth = 15;
  String FName;
  int FIndex = -1;
  TFieldType FDataType = ftString;
  int FDecimals = 0;
  Byte FValueListMode = 0;
  std::unique_ptr<TStringList> FDistinct = MakeDistinct();
  TSVODataFields* FOwner = nullptr;
  bool FRaiseErrors = true;
  static std::unique_ptr<TStringList> MakeDistinct();
};

// The join description of a field set (nothing here performs a join).
class TSVOLink : public TPersistent {
  BX_CLASS(TSVOLink, TPersistent)
public:
  explicit TSVOLink(TSVODataFields* Fields);
  ~TSVOLink() override;
  TSVODataFields* Fields() const { return FFields; }
  TSVODataFields* Left() const { return FLeft.get(); }
  TSVODataFields* Right() const { return FRight.get(); }
  bool Flags[3] = {false, false, false};

private:
  std::unique_ptr<TSVODataFields> FLeft, FRight;
  TSVODataFields* FFields;
};

class TSortValues : public TObject {
  BX_CLASS(TSortValues, TObject)
public:
  TStringList Values;
};

// The filter of a record collection: a formula over the records' fields, compiled from the
// collection's filter text and asked per record ("population > 1000 and land use = 5").
// Comparisons look the left operand up as a field name; "and", "or", "not", arithmetic and
// "^" combine. A parse error raises a message that starts with the text parsed so far;
// asking an uncompiled filter raises "The formula list has an error.". A descendant may
// replace the formula by its own rule (Matches).
class TSVOFilter : public TObject {
  BX_CLASS(TSVOFilter, TObject)
public:
  struct TPostfixItem {
    uint16_t Code = 0;  // 0: an operand; an operator's character; 256 + n: function n
    String Operand;     // a constant operand's text
  };

  TSVOFilter();
  ~TSVOFilter() override;

  virtual void Compile(const String& Text);
  virtual bool Matches(TSVODataRecord* Record) { return Evaluate(Record); }
  bool Evaluate(TSVODataRecord* Record);

  bool Compiled() const { return FCompiled; }
  int FormulaCount() const { return FCompiled ? 1 : 0; }
  // The postfix tokens of the compiled formula, in order.
  const std::vector<String>& PostfixTokens() const { return FTokens; }
  // The text as the parser reads it: lower case, comments gone, word operators as symbols.
  static String Normalize(const String& Text);

private:
  void NextToken();
  // Parses the formula from the current token into postfix tokens.
  void Parse();
  void Emit(const String& Token);
  [[noreturn]] void ParseError(const String& Message) const;

  bool FCompiled = false;
  String FSource;
  size_t FPos = 0;
  String FToken;
  std::vector<String> FTokens;
  std::vector<TPostfixItem> FProgram;
};

class TSVODataRecord : public TObject {
  BX_CLASS(TSVODataRecord, TObject)
public:
  // Created on a collection, the record appends itself to it (with one empty cell per field).
  explicit TSVODataRecord(TSVORecords* Owner = nullptr);
  ~TSVODataRecord() override;

  int Tag() const { return FTag; }
  void SetTag(int Value);
  TColor Color() const { return FColor; }
  void SetColor(TColor Value);  // every cell takes it
  // The text colour of the cells (the selection marks it).
  TColor TextColor() const { return FTextColor; }
  void SetTextColor(TColor Value) { FTextColor = Value; }
  int CellCount() const { return int(FCells.size()); }
  TSVOCellData* Cells(int Index) const;  // nullptr outside
  bool FilteredOut() const { return FFilteredOut; }
  Int64 RecNo() const { return FRecNo; }
  TSVORecords* Owner() const { return FOwner; }
  TSVOShapeObject* Shape() const { return FShape; }
  void SetShape(TSVOShapeObject* Value) { FShape = Value; }

private:
  friend class TSVORecords;
  friend class TSVODataFields;
  int FTag = 0;
  TColor FColor = clWindow;
  TColor FTextColor = clWindowText;
  std::vector<std::unique_ptr<TSVOCellData>> FCells;
  bool FFilteredOut = false;
  Int64 FRecNo = 0;
  TSVORecords* FOwner = nullptr;
  TSVOShapeObject* FShape = nullptr;
  int FIndex = -1;          // place in the collection's full list
  int FFilteredIndex = -1;  // place in its filtered list, -1 when not in it
};

class TSVORecords : public TObject {
  BX_CLASS(TSVORecords, TObject)
public:
  explicit TSVORecords(TSVODataFields* Fields);
  ~TSVORecords() override;

  TSVODataFields* Fields() const { return FFields; }

  // Appends Record (taking it from another collection, or giving it its cells) and makes it
  // current; returns the current index.
  int AddRecord(TSVODataRecord* Record);
  TSVODataRecord* NewRecord();
  // The active list: the filtered records while Filtered, else all.
  int Count() const;
  TSVODataRecord* Records(int Index) const;  // nullptr outside
  int IndexOf(const TSVODataRecord* Record) const;
  // Every record, filtered or not.
  int TotalCount() const { return int(FAll.size()); }
  TSVODataRecord* AllRecords(int Index) const { return FAll[size_t(Index)]; }

  // The cursor.
  int CurrentIndex() const { return FCurrent; }
  TSVODataRecord* CurrentRecord() const { return Records(FCurrent); }
  bool Bof() const { return FBof; }
  bool Eof() const { return FEof; }
  TSVODataRecord* First();
  TSVODataRecord* Next();
  TSVODataRecord* Last();
  TSVODataRecord* LastRecord() const;
  bool GoTo(const TSVODataRecord* Record);
  void SetCurrentIndex(int Index);  // clamped to 0 .. Count - 1

  // Takes the record out of both lists (the caller keeps it); false when it is not here.
  bool Remove(TSVODataRecord* Record);
  void RemoveAndFree(TSVODataRecord* Record);
  // Takes record Index out and frees it; returns the new count (-1 for a bad index).
  int DeleteRecord(int Index);
  // Frees the records without a shape; records of shapes leave with their shapes' link cut.
  void Clear();
  // Frees every record together with its shape.
  void FreeAll();
  void Shuffle();

  const String& FilterText() const { return FFilterText; }
  void SetFilterText(const String& Value) { FFilterText = Value; }
  bool Filtered() const { return FFiltered; }
  void SetFiltered(bool Value);
  void ApplyFilter();
  TSVOFilter* Filter() const { return FFilter.get(); }
  void SetFilter(std::unique_ptr<TSVOFilter> Value);
  TSortValues* SortValues() const { return FSortValues.get(); }

  // Values of the current record by field position.
  String DisplayText(int FieldIndex) const;
  Variant GetValue(int FieldIndex) const;
  Variant GetValueByName(const String& Name) const;
  // The same for any record of this collection, current or not, shown or filtered out.
  String DisplayTextOf(const TSVODataRecord* Record, int FieldIndex) const;
  Variant ValueOf(const TSVODataRecord* Record, int FieldIndex) const;
  bool SetValue(int FieldIndex, const Variant& Value);
  // Stores Text in the named field of the current record, checked and converted by the
  // field's type. An unknown name or a bad number raises EConvertError; any other failure
  // shows "Error storing value ... in record ..." and returns false.
  bool SetValueByName(const String& Name, const String& Text);
  // Copies the values of Record (of another collection) into the current record, adding the
  // fields this collection lacks.
  void CopyValuesFrom(TSVODataRecord* Record);

  TSVORecordEvent OnAddRecord;
  TSVORecordEvent OnChange;
  // Moves on with every change of the records' membership or order.
  int Stamp() const { return FStamp; }

private:
  friend class TSVODataRecord;
  friend class TSVODataFields;
  void Detach(TSVODataRecord* Record);
  void Renumber(size_t From);
  void RenumberFiltered(size_t From);
  const std::vector<TSVODataRecord*>& Active() const { return FFiltered ? FFilteredList : FAll; }

  int FCurrent = -1;
  int FStamp = 0;
  TSVODataFields* FFields;
  bool FBof = false, FEof = false;
  String FFilterText;
  bool FFiltered = false;
  // The matching records in record order; shown from the last to the first.
  std::vector<TSVODataRecord*> FFilteredList;
  std::vector<TSVODataRecord*> FAll;
  Int64 FNextRecNo = 1;
  std::unique_ptr<TSortValues> FSortValues;
  std::unique_ptr<TSVOFilter> FFilter;
};

class TSVODataFields : public TPersistent {
  BX_CLASS(TSVODataFields, TPersistent)
public:
  // Owner: a shape list, a data grid, or nil.
  explicit TSVODataFields(TObject* Owner = nullptr);
  ~TSVODataFields() override;

  TObject* Owner() const { return FOwner; }
  TSVOShapeList* ShapeList() const;  // the owner when it is a shape list
  TSVORecords* Records() const { return FRecords.get(); }
  TSVOLink* Link() const { return FLink.get(); }

  int Count() const { return int(FFields.size()); }
  // Raises the array range (I < 0) or bounds (I past the last) error.
  TSVODataField* Fields(int I) const;
  TSVODataField* FieldByName(const String& Name) const;
  // The names in field order (rebuilt after a change).
  TStringList* FieldNames();
  // Appends a field (taking ownership; an unnamed one becomes "Field <n>"), gives every record
  // an empty cell for it; returns its position.
  int AddField(TSVODataField* Field);
  TSVODataField* NewField();
  int InsertField(int Index, TSVODataField* Field);
  // Removes the field and its cell from every record (later cells move down).
  void DeleteField(int I);
  // Takes the field out of the list (the caller owns it); returns its former position.
  int RemoveField(TSVODataField* Field);
  void MoveField(int A, int B);
  void ExchangeFields(int A, int B);
  void ShuffleFields();
  void SortFields();
  void EnsureFieldCount(int N);
  // For each field of Other: the field of the same name, or a new one, takes its settings.
  void AssignFields(TSVODataFields* Other);
  int IndexOfField(const TSVODataField* Field) const;
  String FirstFieldName() const;
  TSVODataField* LastField() const;
  // Runs OnDeleteRecord, then takes the record out of the collection; -1 for a bad index.
  int DeleteRecord(int I);
  int DeleteRecordOf(TSVODataRecord* Record);
  void Clear();

  TSVORecordEvent OnDeleteRecord;

private:
  friend class TSVODataField;
  friend class TSVOCustomDataGrid;
  void NamesChanged() { FNamesDirty = true; }
  TSVOCustomDataGrid* FGrid = nullptr;  // the grid showing this set
  int FLastAddCount = 0;
  std::unique_ptr<TSVOLink> FLink;
  std::vector<std::unique_ptr<TSVODataField>> FFields;
  std::unique_ptr<TStringList> FNames;
  bool FNamesDirty = true;
  TObject* FOwner;
  std::unique_ptr<TSVORecords> FRecords;
};

// ---- file parameters of a shape list --------------------------------------------------------

class TVarStr : public TPersistent {
  BX_CLASS(TVarStr, TPersistent)
public:
  TStringList Names, Values;
};

struct TGridValues {
  int Value1 = 0;
  int Value2 = 0;
};

// A string list that frees each entry's object when the entry goes.
class TQueryList : public TStringList {
  BX_CLASS(TQueryList, TStringList)
public:
  TQueryList() : TStringList(true) {}
};

class TFileParameters : public TPersistent {
  BX_CLASS(TFileParameters, TPersistent)
public:
  TVarStr VarStr;
  // Entries 1 to 3 name the X, Y and Z fields of point shapes.
  TStringList Strings;
  TGridValues GridValues;
  TQueryList Queries;
  TStringList More;
};

// ---- data grid binding ----------------------------------------------------------------------

// A data grid shows a field set: one column per field after its fixed columns, one row per
// record after its fixed rows. The grid control supplies the primitives; the binding of a field
// set, the selected records and the row bookkeeping on deletion are here.
class TSVOCustomDataGrid : public TObject {
  BX_CLASS(TSVOCustomDataGrid, TObject)
public:
  TSVOCustomDataGrid();
  ~TSVOCustomDataGrid() override;

  TSVODataFields* DataFields() const { return FFields; }
  // Binds a field set (nil: an empty set of the grid's own).
  void SetDataFields(TSVODataFields* Fields);
  // Selects the field's column when the field set knows the field.
  void SelectField(TSVODataField* Field);
  TSVODataField* SelectedField() const { return FSelectedField; }
  std::vector<TSVODataRecord*>& SelectedRecords() { return FSelectedRecords; }
  // The bound shape list's selection changed.
  virtual void Refresh() { Invalidate(); }

  // The grid's primitives.
  virtual int FixedCols() const = 0;
  virtual int FixedRows() const = 0;
  virtual int RowCount() const = 0;
  virtual void SetRowCount(int Value) = 0;
  virtual void SetColCount(int Value) = 0;
  virtual void SetTopRow(int Value) = 0;
  virtual void SetDefaultColWidth(int Value) = 0;
  virtual void SelectColumn(int Column) = 0;
  virtual void Invalidate() = 0;
  // The grid option that resets the default column width on binding.
  virtual bool ResetsColumnWidth() const { return false; }

private:
  friend class TSVODataFields;
  void RecordDeleted(TObject* Sender, TSVODataRecord* Record);
  TSVODataFields* FFields = nullptr;
  std::unique_ptr<TSVODataFields> FOwnFields;
  TSVODataField* FSelectedField = nullptr;
  std::vector<TSVODataRecord*> FSelectedRecords;
};

// Registers the grid cursors "SHEETALL" (-25), "SHEETROW" (-26) and "SHEETCOL" (-27); the
// first grid does it.
void RegisterDataGridCursors();
