#pragma once
// The vertical grid's customizing window: the lists of hidden rows and categories (each entry
// drawn as its row's header and dragged back into the grid), and the "New Category" dialog.

#include "ui/foundation/cxControls.h"
#include "ui/grids/cxVGrid.h"

class TcxTextEdit;
class TcxLookAndFeel;
class TLabel;
class TBevel;

inline constexpr const char* scxCustomizeCaption_vg = "Customize";
inline constexpr const char* scxRowsPageCaption = "Rows";
inline constexpr const char* scxCategoriesPageCaption = "Categories";
inline constexpr const char* scxNewCategoryButton = "&New...";
inline constexpr const char* scxDeleteCategoryButton = "&Delete";
inline constexpr const char* scxNewCategoryCaption = "New Category";
inline constexpr const char* scxCategoryLabel = "&Category:";
inline constexpr const char* scxOKButton = "OK";
inline constexpr const char* scxCancelButton = "Cancel";

// A list of the customizing window. Each entry's object is its hidden row (the row's header
// layout is made again from it for every drawing, since the row may rebuild its layout).
class TcxVerticalGridItemsCustomizeListBox : public TcxCustomizeListBox {
  BX_CLASS(TcxVerticalGridItemsCustomizeListBox, TcxCustomizeListBox)
public:
  TcxVerticalGridItemsCustomizeListBox(TComponent* AOwner, TcxCustomVerticalGrid* AGrid, bool ACategories);
  ~TcxVerticalGridItemsCustomizeListBox() override;

  bool IsCategoryList() const { return FIsCategoryList; }
  TcxCustomVerticalGrid* OwnerGrid() const { return FOwnerGrid; }
  bool Dragging() const { return FDragging; }
  int DragItemIndex() const { return FDragItemIndex; }
  TcxCustomRow* RowAt(int AIndex) const;
  // Rebuilds the entries in one walk over the grid's rows.
  void RebuildItems();
  void RemoveRow(TcxCustomRow* ARow);

  virtual void CalcItemLayout(const TRect& ARect, TcxCustomRowHeaderInfo* AHeaderInfo);
  virtual void BeginRowDrag();
  void DragOver(TObject* Source, int X, int Y, TDragState State, bool& Accept) override;
  void DragDrop(TObject* Source, int X, int Y) override;
  void WndProc(TMessage& Message) override;

protected:
  void DrawItem(int Index, TRect Rect, TOwnerDrawState State) override;
  void MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y) override;
  void MouseUp(TMouseButton Button, TShiftState Shift, int X, int Y) override;
  void BeginItemDrag() override { BeginRowDrag(); }

private:
  std::unique_ptr<TcxCanvas> FItemCanvas;
  bool FDragging = false;
  bool FIsCategoryList;
  TcxCustomVerticalGrid* FOwnerGrid;
  int FDragItemIndex = -1;
  TPoint FMouseDownPos{};
  TPoint FMouseDownOffset{};
};

// The "New Category" dialog (form resource "fmCreateCategory").
class TfmCreateCategory : public TForm {
  BX_CLASS(TfmCreateCategory, TForm)
public:
  static void PublishProperties(TPublisher<TfmCreateCategory>& P);
  explicit TfmCreateCategory(TComponent* AOwner);

  TLabel* lbCaption() const;
  TBevel* Bevel() const;
  TcxButton* btOK() const;
  TcxButton* btCancel() const;
  TcxTextEdit* edCaption() const;

  void FormCreate(TObject* Sender);
  void edCaptionPropertiesChange(TObject* Sender);

protected:
  // The dialog's window is owned by its owner's window when the owner is a form.
  void CreateParams(TCreateParams& Params) override;
};

// Asks for a category caption: true when confirmed (ACaption then holds the text).
bool ExecuteNewCategoryDialog(TComponent* AOwnerForm, String& ACaption, TcxLookAndFeel* ALookAndFeel);
// Registers the dialog's classes and form resource (once).
void cxVGridRegisterNewCategoryDialog();
