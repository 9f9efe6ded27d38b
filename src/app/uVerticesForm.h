#pragma once
// The vertex editor: a modal dialog in which the vertices of one polygon or polyline of the
// main window's open KML file are typed, inserted, copied, deleted, moved, reversed and given
// one elevation, and the geometry switched between polygon and polyline. Closing with Yes to
// the save question writes them back as the placemark's coordinates. It is a base form of the
// makers' library: it sees keys first, and F12 pulls it back into view.

#include <cstdint>

#include "app/uQor_Form.h"
#include "platform/rtl/Variants.h"

class TcxTreeList;
class TcxTreeListColumn;
class TcxTreeListNode;
class TMainForm;
class TOvcFormState;
class TOvcIniFileStore;
class TImageList;
class TToolBar;
class TToolButton;
struct TPoints;

// The vertex grids of the main window and of the editor: their four columns in order (number,
// longitude, latitude, elevation; numbers shown with "."), one row per vertex in one update
// with the columns fitted to their contents, and back, one vertex per row (an empty cell gives
// 0).
void CreateVertexColumns(TcxTreeList* AGrid, TcxTreeListColumn* AColumns[4]);
void PointsToGrid(const TPoints& APoints, TcxTreeList* AGrid);
void GridToPoints(TPoints& APoints, TcxTreeList* AGrid);
// Fits the columns of a vertex grid to their contents again, measured on the rows that hold the
// widest texts.
void FitVertexColumns(TcxTreeList* AGrid);

// The geometry kinds of the dialog.
constexpr uint8_t vkPolygon = 1, vkPolyline = 2;

class TVerticesForm : public TQor_Form {
  BX_CLASS(TVerticesForm, TQor_Form)
public:
  // The owner is the main window whose focused KML row the dialog edits.
  explicit TVerticesForm(TComponent* AOwner);
  ~TVerticesForm() override;
  static void PublishProperties(TPublisher<TVerticesForm>& P);

  // The kind now and when the dialog was opened; whether the vertices changed since opening or
  // since the last save.
  uint8_t Kind() const { return FKind; }
  void SetKind(uint8_t Value) { FKind = Value; }
  uint8_t OriginalKind() const { return FOriginalKind; }
  void SetOriginalKind(uint8_t Value) { FOriginalKind = Value; }
  bool Modified() const { return FModified; }

  void UpdateButtons();
  // A new row after the focused one (at the end without a focused row or after the last),
  // focused and alone selected; with ACopyValues it takes the focused row's three numbers. A
  // closed ring's closing row stays last: what would follow it goes before it.
  void InsertVertex(bool ACopyValues);
  // Writes the grid into the placemark (replacing the geometry element when the kind changed).
  // A row without longitude or latitude is refused before anything is written: the message
  // names it, and the row is focused on its empty cell.
  void SaveVertices();
  // Every row's elevation becomes the number of AText ("." whatever the locale); a text that
  // is no number raises before any cell changes.
  void SetElevation(const String& AText);

  // Handlers named by the form's resource.
  void FormCreate(TObject* Sender);
  void FormShow(TObject* Sender);
  void FormCloseQuery(TObject* Sender, bool& CanClose);
  // Esc while no cell is being edited closes the dialog as Close does; F12 as on every base
  // form.
  void VerticesFormKeyDown(TObject* Sender, uint16_t& Key, TShiftState Shift);
  void butCloseClick(TObject* Sender);
  void butNewClick(TObject* Sender);
  void butCopyClick(TObject* Sender);
  void butDeleteClick(TObject* Sender);
  void butUpClick(TObject* Sender);
  void butDownClick(TObject* Sender);
  void butReversePointsClick(TObject* Sender);
  void butSetElevationClick(TObject* Sender);
  void butChangeTypeClick(TObject* Sender);
  void tlVerticesKeyDown(TObject* Sender, uint16_t& Key, TShiftState Shift);
  // A typed longitude or latitude outside what a KML coordinate holds is refused while editing.
  void tlcVerticeLongValidate(TObject* Sender, Variant& DisplayValue, String& ErrorText, bool& Error);
  void tlcVerticeLatValidate(TObject* Sender, Variant& DisplayValue, String& ErrorText, bool& Error);
  void tlVerticesEditValueChanged(TObject* Sender, TcxTreeListColumn* AColumn);
  // A polygon's closing row is its first vertex again: a number typed into the first or the
  // last row of a closed ring is taken by the other end too, so the ring stays closed (as
  // dragging the first vertex on a map moves the closing one).
  void tlVerticesEditing(TObject* Sender, TcxTreeListColumn* AColumn, bool& Allow);
  void tlVerticesEdited(TObject* Sender, TcxTreeListColumn* AColumn);
  void tlVerticesFocusedNodeChanged(TObject* Sender, TcxTreeListNode* APrevious, TcxTreeListNode* AFocused);

  // Components of the form (owned by it; the resource's are found by name once it is read).
  TcxTreeList* tlVertices = nullptr;
  TcxTreeListColumn* tlcVerticeNumber = nullptr;
  TcxTreeListColumn* tlcVerticeLong = nullptr;
  TcxTreeListColumn* tlcVerticeLat = nullptr;
  TcxTreeListColumn* tlcVerticeElevation = nullptr;
  TImageList* ImageList1 = nullptr;
  TToolBar* ToolBar1 = nullptr;
  TToolButton* butClose = nullptr;
  TToolButton* butNew = nullptr;
  TToolButton* butCopy = nullptr;
  TToolButton* butAircraftPos = nullptr;
  TToolButton* butDelete = nullptr;
  TToolButton* butUp = nullptr;
  TToolButton* butDown = nullptr;
  TToolButton* butReversePoints = nullptr;
  TToolButton* butSetElevation = nullptr;
  TToolButton* butFlyTo = nullptr;
  TToolButton* butChangeType = nullptr;
  TOvcFormState* OvcFormState1 = nullptr;
  TOvcIniFileStore* OvcIniFileStore1 = nullptr;

protected:
  void Loaded() override;

private:
  TMainForm* MainForm() const;
  // Ends an open cell editor with its value posted; a refused value raises (its editor said
  // why) and the caller stops.
  void PostOpenEditor();
  // Deletes the focused row after the question; either end of a closed ring is the ring's first
  // vertex, which goes from both ends.
  void DeleteFocusedVertex();
  void Edited();
  // The row focused and alone selected.
  void FocusRow(TcxTreeListNode* ARow);
  // Whether the first and the last rows hold the same longitude and latitude (both typed).
  bool EndsMeet() const;
  // A polygon whose ends meet: its first and last rows are one vertex, the ring's first, and
  // every edit keeps them so. A polygon left open in its file is edited as the rows it has (the
  // build closes it); a line's ends are two vertices even where they meet.
  bool RingClosed() const;
  // The other end of the ring when ARow is the first or the last row of a closed ring; null
  // otherwise.
  TcxTreeListNode* OtherRingEnd(TcxTreeListNode* ARow) const;
  // In a closed ring: the ring's first vertex (at both ends) and ANeighbour, a row between the
  // ends, change places, and the closing row repeats the new first vertex. False when there is
  // no such row.
  bool SwapFirstVertexWith(TcxTreeListNode* ANeighbour);
  // Raises naming the first row without a longitude or latitude, focused on its empty cell.
  void RefuseVerticesWithoutPosition();

  // The cell whose editor is open, when its row is an end of a closed ring: the other end and
  // the value the cell held before.
  struct TRingEndEdit {
    TcxTreeListNode* Row = nullptr;
    TcxTreeListNode* OtherEnd = nullptr;
    int Column = -1;
    Variant Before;
  };
  TRingEndEdit FRingEndEdit;

  uint8_t FKind = 0;
  uint8_t FOriginalKind = 0;
  bool FModified = false;
};

// Asks for the elevation of all vertices (starting from Value); true with Value set when the
// user confirmed. The input dialog asks unless a test puts its own answer here.
using TVerticesElevationQuery = bool (*)(String& Value);
extern TVerticesElevationQuery VerticesElevationQuery;

// Registers the dialog's classes and form resource (once).
void RegisterVerticesForm();
