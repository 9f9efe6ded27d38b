#pragma once
// The list box: a container in the suite's look (border, styles, painted scroll bars) around a
// native list box. Nearly every list setting is the inner list box's; the container adds the
// integral-height rule that counts its own border, owner-draw events whose sender is the list box,
// and a read-only mode kept by its data binding.
//
// Costs: integral height walks rows only up to the asked height; painting draws the rows on screen.

#include <memory>

#include "platform/vcl/StdCtrls.h"
#include "ui/data/cxDataUtils.h"
#include "ui/foundation/cxContainer.h"
#include "ui/foundation/cxGraphics.h"

class TcxListBox;

using TcxListBoxDrawItemEvent =
    Event<void(TcxListBox* AControl, TcxCanvas* ACanvas, int AIndex, TRect ARect, TOwnerDrawState AState)>;
using TcxListBoxMeasureItemEvent = Event<void(TcxListBox* AControl, int AIndex, int& Height)>;

// The native list box inside: it asks the list box to draw and measure its items, keeps the
// selection in read-only mode and may take the focus exactly when the list box may.
class TcxInnerListBox : public TcxCustomInnerListBox {
  BX_CLASS(TcxInnerListBox, TcxCustomInnerListBox)
public:
  explicit TcxInnerListBox(TComponent* AOwner);
  ~TcxInnerListBox() override;

  TcxListBox* ListBox() const { return FListBox; }
  void SetListBox(TcxListBox* Value) { FListBox = Value; }

  bool CanFocus() override;
  void Click() override;
  bool ExecuteAction(TBasicAction* Action) override;
  bool UpdateAction(TBasicAction* Action) override;
  bool NeedsFocusRect() override;
  void Dispatch(TMessage& Message) override;

protected:
  friend class TcxListBox;
  void CreateWnd() override;
  void DrawItem(int Index, TRect Rect, TOwnerDrawState State) override;
  void MeasureItem(int Index, int& Height) override;

private:
  TcxListBox* FListBox = nullptr;
};

class TcxListBox : public TcxContainer {
  BX_CLASS(TcxListBox, TcxContainer)
public:
  static void PublishProperties(TPublisher<TcxListBox>& P);
  explicit TcxListBox(TComponent* AOwner);
  ~TcxListBox() override;

  TcxInnerListBox* GetInnerListBox() const { return FInnerListBox; }
  TcxCustomDataBinding* DataBinding() const { return FDataBinding.get(); }

  // The inner list box's item at P (in the list box's coordinates), with the platform's rule for
  // AExisting: -1 when no item lies there (or past the last item unless AExisting is false).
  int ItemIndexAt(const TPoint& P, bool AExisting) const;
  // An item's rectangle in the list box's coordinates.
  TRect ItemRectOf(int AIndex) const;
  // The height the integral-height rule makes of AHeight (the rule's own conditions aside).
  int AdjustIntegralHeight(int AHeight);
  bool IntegralHeightApplies() const;

  // The inner list box's settings.
  TStrings* Items() const { return FInnerListBox->Items(); }
  void SetItems(TStrings* Value);
  int Count() const { return FInnerListBox->Count(); }
  int ItemIndex() const { return FInnerListBox->ItemIndex(); }
  void SetItemIndex(int Value) { FInnerListBox->SetItemIndex(Value); }
  bool AutoComplete() const { return FInnerListBox->AutoComplete(); }
  void SetAutoComplete(bool Value) { FInnerListBox->SetAutoComplete(Value); }
  int AutoCompleteDelay() const { return FInnerListBox->AutoCompleteDelay(); }
  void SetAutoCompleteDelay(int Value) { FInnerListBox->SetAutoCompleteDelay(Value); }
  int Columns() const { return FInnerListBox->Columns(); }
  void SetColumns(int Value);
  bool ExtendedSelect() const { return FInnerListBox->ExtendedSelect(); }
  void SetExtendedSelect(bool Value) { FInnerListBox->SetExtendedSelect(Value); }
  int ItemHeight() const { return FInnerListBox->ItemHeight(); }
  void SetItemHeight(int Value);
  bool MultiSelect() const { return FInnerListBox->MultiSelect(); }
  void SetMultiSelect(bool Value) { FInnerListBox->SetMultiSelect(Value); }
  int ScrollWidth() const { return FInnerListBox->ScrollWidth(); }
  void SetScrollWidth(int Value) { FInnerListBox->SetScrollWidth(Value); }
  bool Sorted() const { return FInnerListBox->Sorted(); }
  void SetSorted(bool Value) { FInnerListBox->SetSorted(Value); }
  int TabWidth() const { return FInnerListBox->TabWidth(); }
  void SetTabWidth(int Value) { FInnerListBox->SetTabWidth(Value); }
  TListBoxStyle ListStyle() const { return FInnerListBox->Style(); }
  void SetListStyle(TListBoxStyle Value);
  int TopIndex() const { return FInnerListBox->TopIndex(); }
  void SetTopIndex(int Value) { FInnerListBox->SetTopIndex(Value); }
  bool Selected(int AIndex) const { return FInnerListBox->Selected(AIndex); }
  void SetSelected(int AIndex, bool Value) { FInnerListBox->SetSelected(AIndex, Value); }
  int SelCount() const { return FInnerListBox->SelCount(); }
  void Clear() { FInnerListBox->Clear(); }

  bool IntegralHeight() const { return FIntegralHeight; }
  void SetIntegralHeight(bool Value);
  bool ReadOnly() const { return FDataBinding->ReadOnly(); }
  void SetReadOnly(bool Value) { FDataBinding->SetReadOnly(Value); }

  // The inner list box's virtual-mode events.
  TLBGetDataEvent& OnData() { return FInnerListBox->OnData; }
  TLBFindDataEvent& OnDataFind() { return FInnerListBox->OnDataFind; }
  TLBGetDataObjectEvent& OnDataObject() { return FInnerListBox->OnDataObject; }

  // Owner drawing: with OnDrawItem assigned it draws each item (on the inner list box's canvas)
  // instead of the default drawing; OnMeasureItem, assigned, answers the rows' heights of a
  // variable-height list.
  TcxListBoxDrawItemEvent OnDrawItem;
  TcxListBoxMeasureItemEvent OnMeasureItem;

  void Dispatch(TMessage& Message) override;
  bool CanResize(int& NewWidth, int& NewHeight) override;
  bool ExecuteAction(TBasicAction* Action) override;
  bool UpdateAction(TBasicAction* Action) override;
  bool IsScrollBarPart(TControl* AControl) const override;

protected:
  friend class TcxInnerListBox;
  void DataChange() override;
  void UpdateData() override;
  void AlignInnerControl() override;
  void KeyDown(uint16_t& Key, TShiftState Shift) override;
  void KeyPress(uint32_t& Key) override;
  void DoExit() override;
  void Loaded() override;
  // The height of a row for the integral-height rule: by the list style, at least 1 pixel.
  int RowHeightFor(int AIndex, int ATextHeight);

private:
  void BindingDataChange(Integer, Integer) { DataChange(); }
  void BindingUpdateData(Integer, Integer) { UpdateData(); }
  TcxInnerListBox* FInnerListBox = nullptr;
  std::unique_ptr<TcxCustomDataBinding> FDataBinding;
  bool FIntegralHeight = false;
  bool FExiting = false;
};
