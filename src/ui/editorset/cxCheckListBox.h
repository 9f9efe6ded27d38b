#pragma once
// The check list box: a container around an owner-drawn list box whose items carry a text, a
// three-state check, an enabled flag and an optional image. The states of all items are also one
// edit value in one of the check-state encodings, so that the list can stand for a single value.
// The user toggles items with the mouse (on the check, or by double-clicking the text) and with
// the space bar.
//
// Costs: painting draws the rows on screen; a toggle repaints one check. Changes inside an update
// bracket of the items bring the list's strings, the sorting and the edit value up to date once,
// at the end; outside a bracket the edit value is encoded at once only when OnEditValueChanged
// wants it, else at the next read of EditValue (and a written value is decoded into the states at
// the next read of a state).

#include <memory>

#include "platform/vcl/ImgList.h"
#include "ui/data/cxDataUtils.h"
#include "ui/editorset/cxCheckBox.h"

class TcxCustomCheckListBox;
class TcxCustomInnerCheckListBox;

enum TcxCheckListBoxImageLayout { ilBeforeChecks, ilAfterChecks };
BX_ENUM_NAMES(TcxCheckListBoxImageLayout, "ilBeforeChecks", "ilAfterChecks")

using TcxClickCheckEvent =
    Event<void(TObject* Sender, int AIndex, TcxCheckBoxState APrevState, TcxCheckBoxState ANewState)>;
using TcxCheckStatesToEditValueEvent =
    Event<void(TObject* Sender, const TcxCheckStates& ACheckStates, Variant& AEditValue)>;
using TcxEditValueToCheckStatesEvent =
    Event<void(TObject* Sender, const Variant& AEditValue, TcxCheckStates& ACheckStates)>;

class TcxCheckListBoxItem : public TCollectionItem {
  BX_CLASS(TcxCheckListBoxItem, TCollectionItem)
public:
  static void PublishProperties(TPublisher<TcxCheckListBoxItem>& P);
  explicit TcxCheckListBoxItem(TCollection* ACollection) : TCollectionItem(ACollection) {}

  bool Enabled() const { return FEnabled; }
  void SetEnabled(bool Value);
  int ImageIndex() const { return FImageIndex; }
  void SetImageIndex(int Value);
  // An object of the application's, carried along (not published).
  TObject* ItemObject() const { return FItemObject; }
  void SetItemObject(TObject* Value) { FItemObject = Value; }
  TcxCheckBoxState State() const;
  void SetState(TcxCheckBoxState Value);
  bool Checked() const { return State() == cbsChecked; }
  void SetChecked(bool Value) { SetState(Value ? cbsChecked : cbsUnchecked); }
  Integer Tag() const { return FTag; }
  void SetTag(Integer Value) { FTag = Value; }
  const String& Text() const { return FText; }
  void SetText(const String& Value);

  String GetDisplayName() const override;
  void Assign(TPersistent* Source) override;

private:
  friend class TcxCheckListBoxItems;
  friend class TcxCustomCheckListBox;
  class TcxCheckListBoxItems* Items() const;
  bool FEnabled = true;
  int FImageIndex = -1;
  TObject* FItemObject = nullptr;
  TcxCheckBoxState FState = cbsUnchecked;
  Integer FTag = 0;
  String FText;
};

class TcxCheckListBoxItems : public TOwnedCollection, public IcxCheckItemCaptions {
  BX_CLASS(TcxCheckListBoxItems, TOwnedCollection)
public:
  explicit TcxCheckListBoxItems(TcxCustomInnerCheckListBox* AOwner);

  TcxCheckListBoxItem* Add();
  TcxCheckListBoxItem* Items(int AIndex) const { return ItemsAs<TcxCheckListBoxItem>(AIndex); }
  TcxCheckListBoxItem* operator[](int AIndex) const { return Items(AIndex); }
  // The first item whose text equals AText regardless of case, -1 when none.
  int IndexOfText(const String& AText) const;
  TcxCustomInnerCheckListBox* InnerList() const { return FInnerList; }

  // IcxCheckItemCaptions
  String GetCaption(int AIndex) override { return Items(AIndex)->Text(); }
  int GetCount() override { return Count(); }

  // While held, writing a state computes no edit value.
  void LockStates() { ++FStatesLock; }
  void UnlockStates() { --FStatesLock; }
  bool StatesLocked() const { return FStatesLock > 0; }

  void BeginUpdate() override;

protected:
  void Update(TCollectionItem* AItem) override;
  void Notify(TCollectionItem* AItem, TCollectionNotification AAction) override;

private:
  friend class TcxCheckListBoxItem;
  // Before a change outside a bracket (see TcxCustomCheckListBox::NoteStatesChanging); false when
  // the list went away meanwhile.
  bool NoteChanging();
  friend class TcxCustomCheckListBox;
  void SyncStrings(TStrings* Strings);
  TcxCustomInnerCheckListBox* FInnerList;
  int FStatesLock = 0;
  // Whether the list's strings follow the items without a full pass: only additions and
  // removals, each applied at once, since the last update.
  bool FStringsStale = false;
  bool FOnlyAddedOrRemoved = false;
};

class TcxCustomInnerCheckListBox : public TcxCustomInnerListBox, public IcxMouseTrackingCaller {
  BX_CLASS(TcxCustomInnerCheckListBox, TcxCustomInnerListBox)
public:
  explicit TcxCustomInnerCheckListBox(TComponent* AOwner);
  ~TcxCustomInnerCheckListBox() override;

  TcxCustomCheckListBox* CheckListBox() const { return FCheckListBox; }
  void SetCheckListBox(TcxCustomCheckListBox* Value) { FCheckListBox = Value; }
  TcxCheckListBoxItems* CheckItems() const { return FItems.get(); }
  bool AllowGrayed() const { return FAllowGrayed; }
  void SetAllowGrayed(bool Value) { FAllowGrayed = Value; }
  bool AllowDblClickToggle() const { return FAllowDblClickToggle; }
  void SetAllowDblClickToggle(bool Value) { FAllowDblClickToggle = Value; }
  // The custom check strip, made on first read.
  TBitmap* Glyph();
  void SetGlyph(TBitmap* Value);
  bool HasGlyph() const { return FGlyph != nullptr; }
  int GlyphCount() const { return FGlyphCount; }
  void SetGlyphCount(int Value);
  int HotCheckIndex() const { return FHotCheckIndex; }
  int PressedCheckIndex() const { return FPressedCheckIndex; }
  TcxClickCheckEvent OnClickCheck;

  // Layout metrics: check margin, left indent, image margin, gap before the text, text indent and
  // width reserve.
  struct TLayoutMetrics {
    int CheckMargin = 1, LeftIndent = 0, ImageMargin = 1, TextGap = 1, TextIndent = 2, WidthReserve = 3;
  };
  virtual TLayoutMetrics GetLayoutMetrics() { return TLayoutMetrics{}; }
  const TLayoutMetrics& Metrics() const { return FMetrics; }

  TSize GetCheckSize();
  // The check's rectangle in a row (empty without checks); AForPainting grows it by the gap.
  TRect GetCheckRect(const TRect& ARow, bool AForPainting);
  TRect GetImageRect(const TRect& ARow);
  virtual int GetTextOffset();
  virtual int GetItemHeight();
  void UpdateItemHeight();
  // The item whose check lies under P (client coordinates), -1 when none.
  int GetCheckAt(const TPoint& P);
  virtual void InvalidateAll();
  virtual void InvalidateItem(int AIndex);
  void InvalidateCheck(int AIndex);
  void ToggleItem(int AIndex);
  virtual void DoClickCheck(int AIndex, TcxCheckBoxState APrevState, TcxCheckBoxState ANewState);
  void SetCheckHotTrack(int AHot, int APressed);

  // States and the edit value.
  void StatesToEditValue();
  void EditValueToStates();

  // IcxMouseTrackingCaller
  void MouseLeave() override;

  void WndProc(TMessage& Message) override;
  void Dispatch(TMessage& Message) override;
  void Click() override;
  void DblClick() override;
  bool ExecuteAction(TBasicAction* Action) override;
  bool UpdateAction(TBasicAction* Action) override;

protected:
  void CreateParams(TCreateParams& Params) override;
  void KeyPress(uint32_t& Key) override;
  void MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y) override;
  void MouseMove(TShiftState Shift, int X, int Y) override;
  void MouseUp(TMouseButton Button, TShiftState Shift, int X, int Y) override;
  void DoMouseLeave(TControl* AControl) override;

private:
  bool CanModify();
  void UpdateCheckHotTrack(TShiftState AShift, const TPoint& P);
  void GlyphChanged(TObject* Sender);
  TcxCustomCheckListBox* FCheckListBox = nullptr;
  bool FAllowGrayed = false, FAllowDblClickToggle = true;
  int FCheckPressedIndex = -1;
  std::unique_ptr<TcxCheckListBoxItems> FItems;
  std::unique_ptr<TBitmap> FGlyph;
  int FGlyphCount = 6;
  int FHotCheckIndex = -1, FPressedCheckIndex = -1;
  TLayoutMetrics FMetrics;
  int FCapturedCheckIndex = -1;
  bool FCapturedCheckFullyVisible = false;
};

class TcxCustomCheckListBox : public TcxContainer {
  BX_CLASS(TcxCustomCheckListBox, TcxContainer)
public:
  explicit TcxCustomCheckListBox(TComponent* AOwner);
  ~TcxCustomCheckListBox() override;

  TcxCustomInnerCheckListBox* InnerCheckListBox() const { return FInnerCheckListBox; }
  TcxCustomDataBinding* DataBinding() const { return FDataBinding.get(); }

  TcxCheckListBoxItems* Items() const { return FInnerCheckListBox->CheckItems(); }
  void SetItems(TcxCheckListBoxItems* Value);
  // The states as one value; derived from the states, it is encoded when read.
  Variant EditValue();
  void SetEditValue(const Variant& Value);
  TcxCheckStatesValueFormat EditValueFormat() const { return FEditValueFormat; }
  void SetEditValueFormat(TcxCheckStatesValueFormat Value);
  TCustomImageList* Images() const { return FImages; }
  void SetImages(TCustomImageList* Value);
  TcxCheckListBoxImageLayout ImageLayout() const { return FImageLayout; }
  void SetImageLayout(TcxCheckListBoxImageLayout Value);
  bool IntegralHeight() const { return FIntegralHeight; }
  void SetIntegralHeight(bool Value);
  bool ShowChecks() const { return FShowChecks; }
  void SetShowChecks(bool Value);
  bool Sorted() const { return FSorted; }
  void SetSorted(bool Value);
  bool ReadOnly() const { return FDataBinding->ReadOnly(); }
  void SetReadOnly(bool Value) { FDataBinding->SetReadOnly(Value); }

  // The inner list's settings.
  bool AllowGrayed() const { return FInnerCheckListBox->AllowGrayed(); }
  void SetAllowGrayed(bool Value) { FInnerCheckListBox->SetAllowGrayed(Value); }
  bool AllowDblClickToggle() const { return FInnerCheckListBox->AllowDblClickToggle(); }
  void SetAllowDblClickToggle(bool Value) { FInnerCheckListBox->SetAllowDblClickToggle(Value); }
  bool AutoComplete() const { return FInnerCheckListBox->AutoComplete(); }
  void SetAutoComplete(bool Value) { FInnerCheckListBox->SetAutoComplete(Value); }
  int AutoCompleteDelay() const { return FInnerCheckListBox->AutoCompleteDelay(); }
  void SetAutoCompleteDelay(int Value) { FInnerCheckListBox->SetAutoCompleteDelay(Value); }
  int Columns() const { return FInnerCheckListBox->Columns(); }
  void SetColumns(int Value) { FInnerCheckListBox->SetColumns(Value); }
  int ScrollWidth() const { return FInnerCheckListBox->ScrollWidth(); }
  void SetScrollWidth(int Value) { FInnerCheckListBox->SetScrollWidth(Value); }
  int TabWidth() const { return FInnerCheckListBox->TabWidth(); }
  void SetTabWidth(int Value) { FInnerCheckListBox->SetTabWidth(Value); }
  TBitmap* Glyph() const { return FInnerCheckListBox->Glyph(); }
  void SetGlyph(TBitmap* Value) { FInnerCheckListBox->SetGlyph(Value); }
  int GlyphCount() const { return FInnerCheckListBox->GlyphCount(); }
  void SetGlyphCount(int Value) { FInnerCheckListBox->SetGlyphCount(Value); }
  int ItemIndex() const { return FInnerCheckListBox->ItemIndex(); }
  void SetItemIndex(int Value) { FInnerCheckListBox->SetItemIndex(Value); }

  // The look of the checks, from the look and feel.
  bool NativeCheckGlyph() const { return FNativeCheckGlyph; }
  TcxContainerBorderStyle CheckBorderStyle() const { return FCheckBorderStyle; }
  void UpdateCheckStyle();

  void SortItems();
  int AdjustIntegralHeight(int AHeight);
  virtual int GetHeightForRows(int ARowCount);
  virtual int GetItemWidth(int AIndex);
  static bool IsValueValid(const Variant& AValue, bool AAllowEmpty);
  bool EditValueDerivedFromStates() const { return FStatesDerived; }
  // Encodes the states now when they changed since the last encoding (the value is stale).
  void FlushEditValue();

  TcxCheckStatesToEditValueEvent OnCheckStatesToEditValue;
  TcxEditValueToCheckStatesEvent OnEditValueToCheckStates;
  TNotifyEvent OnEditValueChanged;
  TDrawItemEvent OnDrawItem;
  TMeasureItemEvent OnMeasureItem;  // kept, never called
  TcxClickCheckEvent& OnClickCheck() { return FInnerCheckListBox->OnClickCheck; }

  void Dispatch(TMessage& Message) override;
  void Notification(TComponent* AComponent, TOperation Operation) override;
  bool CanResize(int& NewWidth, int& NewHeight) override;
  void Loaded() override;

protected:
  friend class TcxCustomInnerCheckListBox;
  friend class TcxCheckListBoxItems;
  friend class TcxCheckListBoxItem;
  void DataChange() override;
  void UpdateData() override;
  void AlignInnerControl() override;
  void HandleLookAndFeelChange(TcxLookAndFeel* Sender, TcxLookAndFeelValues AChangedValues) override;
  void KeyDown(uint16_t& Key, TShiftState Shift) override;
  void KeyPress(uint32_t& Key) override;
  void DoExit() override;
  virtual void DoEditValueChanged();
  void DrawItem(TWinControl* AControl, int AIndex, TRect ARect, TOwnerDrawState AState);

  // The pending direction of synchronisation between the states and the value.
  void MarkStatesChanged();
  // Called before the states, the items or their texts change: with OnEditValueChanged assigned,
  // states changed unobserved are encoded now, so that the change is compared with the value just
  // before it. False when the list went away meanwhile.
  bool NoteStatesChanging();
  void EnsureStatesDecoded() const;

private:
  void ImagesChanged(TObject* Sender);
  TcxCustomInnerCheckListBox* FInnerCheckListBox = nullptr;
  std::unique_ptr<TcxCustomDataBinding> FDataBinding;
  std::unique_ptr<TChangeLink> FImagesChangeLink;
  Variant FEditValue;
  TcxCheckStatesValueFormat FEditValueFormat = cvfInteger;
  TCustomImageList* FImages = nullptr;
  TcxCheckListBoxImageLayout FImageLayout = ilBeforeChecks;
  bool FIntegralHeight = false, FShowChecks = true, FSorted = false;
  bool FStatesDerived = false;
  bool FEncodePending = false;          // the states changed since the value was encoded
  mutable bool FDecodePending = false;  // the value changed since it was decoded into the states
  mutable bool FDecoding = false;
  bool FNativeCheckGlyph = false;
  TcxContainerBorderStyle FCheckBorderStyle = cbs3D;
  bool FExiting = false;
};

class TcxCheckListBox : public TcxCustomCheckListBox {
  BX_CLASS(TcxCheckListBox, TcxCustomCheckListBox)
public:
  static void PublishProperties(TPublisher<TcxCheckListBox>& P);
  using TcxCustomCheckListBox::TcxCustomCheckListBox;
};
