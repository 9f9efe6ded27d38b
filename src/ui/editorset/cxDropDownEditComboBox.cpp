// The combo box: its settings, the list window, the lookup data that sizes the list (whole rows,
// the widest row measured once per change), the popup window's size rule, the owner-drawn text
// area, and the editor's list synchronisation, reverting double click and press-drag-release.

#include <algorithm>

#include "platform/controls/NativeControls.h"
#include "platform/rtl/SysUtils.h"
#include "platform/win/Keys.h"
#include "platform/win/Windows.h"
#include "ui/editorset/cxDropDownEditComboBox.h"
#include "ui/editorset/cxDropDownEditInternal.h"

namespace {

TcxCustomTextEditLookupData* MakeComboBoxLookupData(TcxCustomTextEdit* AEdit) { return new TcxComboBoxLookupData(AEdit); }
TcxCustomEditListBox* MakeComboBoxListBox(TComponent* AOwner) { return new TcxComboBoxListBox(AOwner); }
TcxCustomEditPopupWindow* MakeComboBoxPopupWindow(TcxCustomDropDownEdit* AEdit) {
  return new TcxComboBoxPopupWindow(AEdit);
}

String ComboFontKey(TFont* AFont) {
  return AFont->Name() + "|" + std::to_string(AFont->Height()) + "|" + std::to_string(AFont->Style().Contains(fsBold)) +
         std::to_string(AFont->Style().Contains(fsItalic));
}

}  // namespace

// ---- Settings ----------------------------------------------------------------------------------------------

TcxCustomComboBoxProperties::TcxCustomComboBoxProperties(TPersistent* AOwner)
    : TcxCustomDropDownEditProperties(AOwner) {
  cxDropDownEditRegister();
}

void TcxCustomComboBoxProperties::SetDropDownListStyle(TcxEditDropDownListStyle Value) {
  if (Value == FDropDownListStyle) return;
  FDropDownListStyle = Value;
  Changed();
}

void TcxCustomComboBoxProperties::SetDropDownRows(int Value) {
  if (Value < 1 || Value == FDropDownRows) return;
  FDropDownRows = Value;
  Changed();
}

void TcxCustomComboBoxProperties::SetItemHeight(int Value) {
  if (Value == FItemHeight) return;
  FItemHeight = Value;
  Changed();
}

int TcxCustomComboBoxProperties::GetEditingStyle() {
  switch (FDropDownListStyle) {
    case lsEditFixedList: return esEditList;
    case lsFixedList: return esFixedList;
    default: return esEdit;
  }
}

TcxCustomTextEditProperties::TLookupDataFactory TcxCustomComboBoxProperties::GetLookupDataClass() {
  return &MakeComboBoxLookupData;
}

TcxCustomDropDownEditProperties::TPopupWindowFactory TcxCustomComboBoxProperties::GetPopupWindowClass() {
  return &MakeComboBoxPopupWindow;
}

TClass TcxCustomComboBoxProperties::GetContainerClass() { return TcxComboBox::StaticClass(); }

TcxCustomEditViewDataClass TcxCustomComboBoxProperties::GetViewDataClass() {
  return cxEditViewDataClass<TcxCustomComboBoxViewData>();
}

TClass TcxCustomComboBoxProperties::GetViewInfoClass() { return TcxCustomComboBoxViewInfo::StaticClass(); }

void TcxCustomComboBoxProperties::Assign(TPersistent* Source) {
  auto* S = dynamic_cast<TcxCustomComboBoxProperties*>(Source);
  if (!S) {
    TcxCustomDropDownEditProperties::Assign(Source);
    return;
  }
  BeginUpdate();
  try {
    TcxCustomDropDownEditProperties::Assign(Source);
    SetDropDownListStyle(S->FDropDownListStyle);
    SetDropDownRows(S->FDropDownRows);
    SetItemHeight(S->FItemHeight);
    FRevertable = S->FRevertable;
    OnDrawItem = S->OnDrawItem;
    OnMeasureItem = S->OnMeasureItem;
    OnDrawCell = S->OnDrawCell;
  } catch (...) {
    EndUpdate();
    throw;
  }
  EndUpdate();
}

// ---- The list ---------------------------------------------------------------------------------------------------

TcxCustomComboBoxListBox::TcxCustomComboBoxListBox(TComponent* AOwner) : TcxCustomEditListBox(AOwner) {
  SetStyle(lbOwnerDrawVariable);
}

TcxCustomComboBox* TcxCustomComboBoxListBox::ComboBox() const { return dynamic_cast<TcxCustomComboBox*>(Owner()); }

int TcxCustomComboBoxListBox::MeasureItemHeight(int AIndex) {
  TcxCustomComboBox* Combo = ComboBox();
  const int Own = Combo ? Combo->ActiveProperties()->ItemHeight() : 0;
  int H = Own > 0 ? Own : TcxCustomEditListBox::MeasureItemHeight(AIndex);
  if (AIndex >= 0 && Combo && Combo->HasMeasureItemHandler()) Combo->FireMeasureItem(AIndex, cxCanvas(), H);
  return H;
}

int TcxCustomComboBoxListBox::GetItemsHeight(int ACount) {
  TcxCustomComboBox* Combo = ComboBox();
  if (!Combo || !Combo->HasMeasureItemHandler()) return ACount * MeasureItemHeight(-1);
  int H = 0;
  for (int I = 0; I < ACount; ++I) H += MeasureItemHeight(I);
  return H;
}

bool TcxCustomComboBoxListBox::CustomDrawItem(TCanvas* ACanvas, int AIndex, const TRect& R, TOwnerDrawState AState) {
  TcxCustomComboBox* Combo = ComboBox();
  if (!Combo || !Combo->HasDrawItemHandler()) return false;
  TcxCanvas Canvas(ACanvas);
  Combo->FireDrawItem(&Canvas, AIndex, R, AState);
  return true;
}

void TcxCustomComboBoxListBox::AfterPrepare() {
  TcxCustomComboBox* Combo = ComboBox();
  SetItemHeight(MeasureItemHeight(-1));
  SetStyle(Combo && Combo->HasMeasureItemHandler() ? lbOwnerDrawVariable : lbOwnerDrawFixed);
}

void TcxCustomComboBoxListBox::SetItemIndexAndNotify(int AIndex) {
  if (TcxCustomComboBox* Combo = ComboBox()) Combo->SkipNextListMouseMove = true;
  TcxCustomEditListBox::SetItemIndexAndNotify(AIndex);
}

void TcxCustomComboBoxListBox::MouseMove(TShiftState Shift, int X, int Y) {
  TcxCustomComboBox* Combo = ComboBox();
  if (Combo && Combo->SkipNextListMouseMove) {
    Combo->SkipNextListMouseMove = false;
    return;
  }
  TcxObjectLinkScope Link(this);
  TcxCustomEditListBox::MouseMove(Shift, X, Y);
  if (!Link.Alive()) return;
  // A drag taken over from the text box follows the pointer.
  if (Shift.Contains(ssLeft) && HandleAllocated() && GetCapture() == Handle()) {
    const int Index = ItemAtPos(TPoint{X, Y}, true);
    if (Index >= 0 && Index != ItemIndex()) {
      SetItemIndex(Index);
      OnSelectItem(this);
    }
  }
}

void TcxCustomComboBoxListBox::MouseUp(TMouseButton Button, TShiftState Shift, int X, int Y) {
  TcxObjectLinkScope Link(this);
  TcxCustomEditListBox::MouseUp(Button, Shift, X, Y);
  if (!Link.Alive() || Button != mbLeft) return;
  if (HandleAllocated() && GetCapture() == Handle()) ReleaseCapture();
  const int Index = ItemAtPos(TPoint{X, Y}, true);
  TcxCustomComboBox* Combo = ComboBox();
  if (Index < 0 || !Combo) return;
  SetItemIndex(Index);
  OnSelectItem(this);
  if (!Link.Alive()) return;
  Combo->ClosePopup(crEnter);
}

void TcxCustomComboBoxListBox::Resize() {
  TcxCustomEditListBox::Resize();
  TcxCustomComboBox* Combo = ComboBox();
  if (!Combo || !Combo->HasOpenPopup() || !HandleAllocated()) return;
  const TRect Corner = GetScrollBarCornerRect();
  if (!RectIsEmpty(Corner)) {
    const RECT R = Corner;
    InvalidateRect(Handle(), &R, TRUE);
  }
}

// ---- Lookup data ----------------------------------------------------------------------------------------------

TcxCustomComboBox* TcxComboBoxLookupData::ComboBox() const { return dynamic_cast<TcxCustomComboBox*>(Edit()); }

TcxCustomComboBoxProperties* TcxComboBoxLookupData::ComboProperties() {
  return dynamic_cast<TcxCustomComboBoxProperties*>(Edit()->ActiveProperties());
}

TcxCustomTextEditLookupData::TListFactory TcxComboBoxLookupData::GetListClass() { return &MakeComboBoxListBox; }

TStringList* TcxComboBoxLookupData::SearchableItems() {
  TcxCustomComboBoxProperties* P = ComboProperties();
  TStringList* Items = P ? P->Items() : nullptr;
  return Items && Items->Sorted() && !Items->CaseSensitive() ? Items : nullptr;
}

int TcxComboBoxLookupData::FindItemIndex(const String& AText) {
  TStringList* Items = SearchableItems();
  if (!Items) return TcxCustomTextEditLookupData::FindItemIndex(AText);
  Integer Index = -1;
  return Items->Find(AText, Index) ? Index : -1;
}

bool TcxComboBoxLookupData::LocateText(String& AText, String& ATail, bool AWholeText, bool AFromCurrent) {
  TStringList* Items = SearchableItems();
  if (!Items || AFromCurrent || AText.empty() || (AWholeText && Properties()->WholeTextLookup()))
    return TcxCustomTextEditLookupData::LocateText(AText, ATail, AWholeText, AFromCurrent);
  ATail.clear();
  // The items that begin with the text follow one another from the first one not below it.
  Integer Index = 0;
  Items->Find(AText, Index);
  if (Index < Items->Count()) {
    const String Item = Items->Get(Index);
    const size_t Bytes = Utf8ByteOffset(Item, Utf8Length(AText));
    if (Utf8Length(Item) >= Utf8Length(AText) && AnsiSameText(Item.substr(0, Bytes), AText)) {
      AText = Item.substr(0, Bytes);
      ATail = Item.substr(Bytes);
      SetKeyIndex(Index);
      return true;
    }
  }
  switch (Properties()->GetEditingStyle()) {
    case esEditList:
      if (AWholeText) SetKeyIndex(-1);
      break;
    case esFixedList:
      if (AWholeText) SetKeyIndex(-1);
      break;
    default: SetKeyIndex(-1); break;
  }
  return false;
}

void TcxComboBoxLookupData::HandleItemsChanged() {
  FWidestItemWidth = -1;
  TcxCustomTextEditLookupData::HandleItemsChanged();
}

int TcxComboBoxLookupData::GetWidestItemWidth() {
  TFont* Font = FList ? FList->Font() : Edit()->GetCurrentStateStyle()->GetEffectiveFont();
  const String Key = ComboFontKey(Font);
  if (FWidestItemWidth >= 0 && Key == FWidestFont) return FWidestItemWidth;
  TcxScreenCanvas& Canvas = GetContainerScreenCanvas();
  Canvas.SetFont(*Font);
  int Widest = 0;
  const int Count = GetItemCount();
  for (int I = 0; I < Count; ++I) Widest = std::max(Widest, Canvas.TextWidth(GetItemText(I)));
  FWidestItemWidth = Widest + 4;
  FWidestFont = Key;
  return FWidestItemWidth;
}

TSize TcxComboBoxLookupData::GetListPreferredSize() {
  TcxCustomComboBoxProperties* P = ComboProperties();
  if (!P || !FList) return TSize{0, 0};
  const int Count = GetItemCount();
  const int Rows = std::min(P->DropDownRows(), Count);
  int H = FList->GetItemsHeight(Rows);
  int W = GetWidestItemWidth();
  if (FList->HandleAllocated()) {
    SendMessage(FList->Handle(), LB_SETHORIZONTALEXTENT, 0, 0);
    SendMessage(FList->Handle(), LB_SETHORIZONTALEXTENT, WPARAM(W), 0);
  }
  if (Count > P->DropDownRows()) W += GetSystemMetrics(SM_CXVSCROLL);
  if (OfferedWidth > 0 && OfferedWidth < W) H += GetSystemMetrics(SM_CYHSCROLL);
  return TSize{W, H};
}

bool TcxComboBoxLookupData::AllowsListResize(TSize& ASize, int& AMaxHeight) {
  if (!FList) return true;
  if (ASize.cx == FList->Width() && ASize.cy == FList->Height()) return true;
  const int Count = GetItemCount();
  const int VScroll = GetSystemMetrics(SM_CXVSCROLL), HScroll = GetSystemMetrics(SM_CYHSCROLL);
  const int Extent = GetWidestItemWidth();
  const int Current = FList->Height();
  const bool Growing = ASize.cy > Current;
  const bool Fixed = !ComboBox() || !ComboBox()->HasMeasureItemHandler();
  const int FixedRow = Fixed ? FList->MeasureItemHeight(-1) : 0;
  auto TotalFor = [&](int ARows, int ARowsHeight) {
    const int Client = ASize.cx - (ARows < Count ? VScroll : 0);
    return ARowsHeight + (Client < Extent ? HScroll : 0);
  };
  int Rows = 0, RowsHeight = 0, Total = 0;
  bool Stopped = false;
  for (int I = 0; I < Count; ++I) {
    const int NextHeight = RowsHeight + (Fixed ? FixedRow : FList->MeasureItemHeight(I));
    const int Next = TotalFor(I + 1, NextHeight);
    if (Next == ASize.cy && Next <= AMaxHeight) {
      Rows = I + 1, RowsHeight = NextHeight, Total = Next;
      Stopped = true;
      break;
    }
    if (Next > ASize.cy || Next > AMaxHeight) {
      if ((Growing || Next > AMaxHeight) && I > 0) {
        Total = TotalFor(Rows, RowsHeight);
      } else {
        Rows = I + 1, RowsHeight = NextHeight, Total = Next;
      }
      Stopped = true;
      break;
    }
    Rows = I + 1, RowsHeight = NextHeight, Total = Next;
    // A large list is walked no further than a screen of rows.
    if (Fixed && FixedRow > 0 && I > 0 && NextHeight > AMaxHeight) break;
  }
  if (!Stopped) Total = TotalFor(Rows, RowsHeight);
  ASize.cy = Total;
  if (Rows < Count) {
    ASize.cx = std::max(ASize.cx, VScroll);
    if (ASize.cx - VScroll < Extent) ASize.cx = std::max(ASize.cx, 2 * VScroll);
  }
  return true;
}

void TcxComboBoxLookupData::PrepareList(TWinControl* AParent) {
  TcxCustomTextEditLookupData::PrepareList(AParent);
  if (!FList) return;
  if (TcxCustomComboBox* Combo = ComboBox())
    FList->LookAndFeel()->SetMasterLookAndFeel(Combo->PopupControlsLookAndFeel());
}

// ---- Popup window ---------------------------------------------------------------------------------------------

void TcxComboBoxPopupWindow::CalculateSize() {
  auto* Combo = dynamic_cast<TcxCustomComboBox*>(OwnerEdit());
  ViewInfo()->SizeGripCorner = ecoBottomRight;
  const TRect E = GetBorderExtent();
  const TSize Min = GetMinSize();
  const TSize Content = Combo ? Combo->GetPopupContentSize() : TSize{0, 0};
  const int EditWidth = Combo ? Combo->Width() : 0;
  bool SizedByUser = Combo && Combo->IsPopupSizedByUser();
  if (Combo && Combo->IsInplace())
    if (TcxCustomDropDownEditData* Data = Combo->DropDownEditData()) SizedByUser = Data->SizedByUser;
  const bool UserSized = SizedByUser && Sizeable();
  int W;
  if (UserSized || (!PopupAutoSize() && PopupWidth() > 0))
    W = PopupWidth();
  else if (PopupAutoSize())
    W = std::max(int(Content.cx + E.left + E.right), EditWidth);
  else
    W = EditWidth;
  if (Sizeable() && MinWidth() > 0) W = std::max(W, MinWidth());
  int H;
  if ((UserSized || PopupHeight() != 0) && (Sizeable() || !PopupAutoSize()))
    H = PopupHeight();
  else
    H = Content.cy + E.top + E.bottom;
  if (Sizeable() && MinHeight() > 0) H = std::max(H, MinHeight());
  SetBounds(Left(), Top(), std::max(W, int(Min.cx)), std::max(H, int(Min.cy)));
}

// ---- View ----------------------------------------------------------------------------------------------------

void TcxCustomComboBoxViewData::EditValueToDrawValue(TcxCanvas& ACanvas, const Variant& AEditValue,
                                                     TcxCustomEditViewInfo* AViewInfo) {
  TcxCustomDropDownEditViewData::EditValueToDrawValue(ACanvas, AEditValue, AViewInfo);
  auto* V = dynamic_cast<TcxCustomComboBoxViewInfo*>(AViewInfo);
  if (!V) return;
  auto* P = static_cast<TcxCustomComboBoxProperties*>(Properties);
  V->ComboProperties = P;
  V->ItemIndex = -1;
  if (P->DropDownListStyle() != lsFixedList) return;
  if (auto* Combo = dynamic_cast<TcxCustomComboBox*>(Edit)) {
    if (Combo->HasDrawItemHandler()) V->ItemIndex = Combo->ItemIndex();
  } else if (P->OnDrawItem || P->OnDrawCell) {
    V->ItemIndex = P->Items()->IndexOf(ValueToDisplayText(AEditValue));
  }
}

void TcxCustomComboBoxViewData::CalculateViewInfo(TcxCanvas& ACanvas, const TRect& ABounds, bool AIsMouseEvent,
                                                  TcxCustomEditViewInfo* AViewInfo, TShiftState AShift, int AButton,
                                                  const TPoint& P) {
  TcxCustomDropDownEditViewData::CalculateViewInfo(ACanvas, ABounds, AIsMouseEvent, AViewInfo, AShift, AButton, P);
  auto* V = dynamic_cast<TcxCustomComboBoxViewInfo*>(AViewInfo);
  if (!V) return;
  V->ComboProperties = static_cast<TcxCustomComboBoxProperties*>(Properties);
  if (auto* Combo = dynamic_cast<TcxCustomComboBox*>(Edit))
    V->ItemIndex = V->ComboProperties->DropDownListStyle() == lsFixedList && Combo->HasDrawItemHandler()
                       ? Combo->ItemIndex()
                       : -1;
}

void TcxCustomComboBoxViewInfo::DrawEditText(TcxCanvas& ACanvas) {
  if (ItemIndex < 0 || !ComboProperties) {
    TcxCustomTextEditViewInfo::DrawEditText(ACanvas);
    return;
  }
  const bool Selected = DrawSelectionBar;
  ACanvas.SetBrushColor(Selected ? clHighlight : BackgroundColor);
  if (Font) ACanvas.SetFont(*Font);
  ACanvas.GetFont().SetColor(Selected ? clHighlightText : TextColor);
  ACanvas.FillRect(TextRect);
  TOwnerDrawState State{odComboBoxEdit};
  if (Focused) {
    State.Include(odSelected);
    State.Include(odFocused);
  }
  if (auto* Combo = dynamic_cast<TcxCustomComboBox*>(Edit)) {
    Combo->FireDrawItem(&ACanvas, ItemIndex, TextRect, State);
    return;
  }
  ComboProperties->OnDrawCell(&ACanvas, ItemIndex, TextRect, State);
}

// ---- The editor --------------------------------------------------------------------------------------------------

TcxCustomComboBox::TcxCustomComboBox(TComponent* AOwner) : TcxCustomDropDownEdit(AOwner) {
  UpdateEditorClasses();
  RecreatePopupWindow();
  HandlePropertiesChanged(Properties());
  TControlStyle S = ControlStyle();
  S.Exclude(csClickEvents);
  SetControlStyle(S);
}

TcxCustomComboBox::TcxCustomComboBox(TComponent* AOwner, bool AIsInplace) : TcxCustomDropDownEdit(AOwner, AIsInplace) {
  UpdateEditorClasses();
  RecreatePopupWindow();
  HandlePropertiesChanged(Properties());
  TControlStyle S = ControlStyle();
  S.Exclude(csClickEvents);
  SetControlStyle(S);
}

TClass TcxCustomComboBox::GetPropertiesClass() { return TcxComboBoxProperties::StaticClass(); }

TcxCustomComboBoxListBox* TcxCustomComboBox::ListBox() const {
  TcxComboBoxLookupData* L = ComboLookupData();
  return L ? dynamic_cast<TcxCustomComboBoxListBox*>(L->List()) : nullptr;
}

bool TcxCustomComboBox::HasDrawItemHandler() {
  return bool(Properties()->OnDrawItem) || bool(ActiveProperties()->OnDrawItem);
}

bool TcxCustomComboBox::HasMeasureItemHandler() {
  return bool(Properties()->OnMeasureItem) || bool(ActiveProperties()->OnMeasureItem);
}

void TcxCustomComboBox::FireDrawItem(TcxCanvas* ACanvas, int AIndex, const TRect& ARect, TOwnerDrawState AState) {
  TcxObjectLinkScope Link(this);
  Properties()->OnDrawItem(this, ACanvas, AIndex, ARect, AState);
  if (Link.Alive() && RepositoryItem()) ActiveProperties()->OnDrawItem(this, ACanvas, AIndex, ARect, AState);
}

void TcxCustomComboBox::FireMeasureItem(int AIndex, TcxCanvas* ACanvas, int& AHeight) {
  TcxObjectLinkScope Link(this);
  Properties()->OnMeasureItem(this, AIndex, ACanvas, AHeight);
  if (Link.Alive() && RepositoryItem()) ActiveProperties()->OnMeasureItem(this, AIndex, ACanvas, AHeight);
}

void TcxCustomComboBox::ResetPopupHeight() {
  TcxCustomDropDownEditData* Data = DropDownEditData();
  if (IsInplace() && ActiveProperties()->DropDownSizeable() && Data)
    Data->PopupHeight = 0;
  else
    Properties()->SetPopupHeight(0);
}

bool TcxCustomComboBox::CanOpenPopup() { return LookupData() && !LookupData()->IsEmpty(); }

TSize TcxCustomComboBox::GetPopupContentSize() {
  TcxComboBoxLookupData* Lookup = ComboLookupData();
  if (!Lookup || !PopupWindow()) return TSize{0, 0};
  TcxCustomComboBoxProperties* P = ActiveProperties();
  const TRect E = PopupWindow()->GetBorderExtent();
  const TPoint TL = ClientToScreen(TPoint{0, 0});
  const TRect Work = GetWorkAreaAtPoint(TL);
  int Offered;
  if (P->DropDownSizeable() || P->DropDownAutoWidth())
    Offered = Work.right - TL.x - E.left - E.right;
  else
    Offered = (P->DropDownWidth() >= 1 ? P->DropDownWidth() : Width()) - E.left - E.right;
  Lookup->OfferedWidth = Offered;
  return Lookup->GetListPreferredSize();
}

void TcxCustomComboBox::ConfigurePopupWindow() {
  TcxCustomDropDownEdit::ConfigurePopupWindow();
  PopupWindow()->SetSysPanelStyle(ActiveProperties()->DropDownSizeable());
}

void TcxCustomComboBox::HandlePopupShown(TObject* Sender) {
  TcxObjectLinkScope Link(this);
  TcxCustomDropDownEdit::HandlePopupShown(Sender);
  if (!Link.Alive()) return;
  // The row under a resting pointer is not taken until the mouse really moves.
  if (LookupData() && LookupData()->IsPointInList(GetCursorScreenPos())) SkipNextListMouseMove = true;
}

void TcxCustomComboBox::HandleFocusStateChange() {
  TcxObjectLinkScope Link(this);
  const Variant Noted = LookupData() ? LookupData()->KeyAsVariant() : Variant();
  LockClickEvent(true);
  try {
    TcxCustomDropDownEdit::HandleFocusStateChange();
    if (!Link.Alive()) return;
    const int Style = EditingStyle();
    if (LookupData() && !IsLookupChanging() &&
        (HasOpenPopup() || (!ActiveProperties()->TypingSearchesList() && IsOpenRequestQueued()) ||
         Style == esEditList || Style == esFixedList))
      LookupData()->SyncListWithText();
  } catch (...) {
    if (Link.Alive()) LockClickEvent(false);
    throw;
  }
  if (!Link.Alive()) return;
  LockClickEvent(false);
  if (LookupData() && !VarEqualsSameType(LookupData()->KeyAsVariant(), Noted)) FireClick();
}

void TcxCustomComboBox::ActivateInplace(TcxCustomEditData*& AEditData) {
  TcxObjectLinkScope Link(this);
  TcxCustomDropDownEdit::ActivateInplace(AEditData);
  if (Link.Alive() && LookupData()) LookupData()->SyncListWithText();
}

void TcxCustomComboBox::DblClick() {
  TcxObjectLinkScope Link(this);
  TcxCustomDropDownEdit::DblClick();
  if (!Link.Alive() || HasOpenPopup() || !ActiveProperties()->Revertable() || !LookupData()) return;
  LockChangeEvents(true);
  FLookupNavigation = true;
  auto Finish = [&] {
    if (!Link.Alive()) return;
    FLookupNavigation = false;
    LockChangeEvents(false);
  };
  try {
    const Variant Noted = LookupData()->KeyAsVariant();
    LookupData()->MoveCurrentKey(lmNext, true);
    if (Link.Alive() && LookupData() && !VarEqualsSameType(LookupData()->KeyAsVariant(), Noted)) {
      FireClick();
      if (Link.Alive() && NeedsPostEditValue() && ActiveProperties()->ImmediatePost() && ValidateDisplayText(true) &&
          Link.Alive())
        CommitEditValue(false);
    }
  } catch (...) {
    Finish();
    throw;
  }
  Finish();
}

void TcxCustomComboBox::MouseMove(TShiftState Shift, int X, int Y) {
  TcxObjectLinkScope Link(this);
  TcxCustomDropDownEdit::MouseMove(Shift, X, Y);
  if (!Link.Alive() || !HasOpenPopup() || !HandleAllocated()) return;
  const HWND Capture = GetCapture();
  if (!Capture || !(Capture == Handle() || IsWindowOfControl(this, Capture, false))) return;
  TcxCustomComboBoxListBox* List = ListBox();
  if (!List || !List->HandleAllocated()) return;
  const TPoint S = ClientToScreen(TPoint{X, Y});
  const TRect Client = PopupWindow()->ViewInfo()->ClientRect;
  const TPoint InPopup = PopupWindow()->ScreenToClient(S);
  if (!RectContainsPoint(Client, InPopup) || !LookupData()->IsPointInList(S)) return;
  // The list takes the drag over.
  ReleaseCapture();
  const TPoint L = List->ScreenToClient(S);
  SendMessage(List->Handle(), WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(WORD(int16_t(L.x)), WORD(int16_t(L.y))));
}

void TcxCustomComboBox::PopupLookAndFeelChanged(TcxLookAndFeel* Sender, TcxLookAndFeelValues AChangedValues) {
  if (TcxCustomComboBoxListBox* List = ListBox())
    List->LookAndFeel()->SetMasterLookAndFeel(PopupControlsLookAndFeel());
}

void TcxCustomComboBox::Dispatch(TMessage& Message) {
  if (Message.Msg == WM_KEYDOWN && HasOpenPopup()) {
    // Keys that move the list's selection do not let a resting pointer take it back.
    switch (Message.WParam) {
      case VK_UP:
      case VK_DOWN:
      case VK_PRIOR:
      case VK_NEXT:
      case VK_HOME:
      case VK_END: SkipNextListMouseMove = true; break;
      default: break;
    }
  }
  TcxCustomDropDownEdit::Dispatch(Message);
}

// ---- Published combo box ------------------------------------------------------------------------------------

void TcxComboBoxProperties::PublishProperties(TPublisher<TcxComboBoxProperties>& P) {
  using T = TcxComboBoxProperties;
  bx_ui_editorset::PublishDropDownPropertiesHead(P);
  P.Field("OnDrawItem", &T::OnDrawItem);
  P.Field("OnMeasureItem", &T::OnMeasureItem);
  P.Field("OnNewLookupDisplayText", &T::OnNewLookupDisplayText);
  P.Property("AssignedValues", &T::AssignedValues, &T::SetAssignedValues);
  P.Property("AutoSelect", &T::AutoSelect, &T::SetAutoSelect).Default(true);
  P.Property("BeepOnError", &T::BeepOnError, &T::SetBeepOnError).Default(false);
  P.Property("ButtonGlyph", [](const T& p) { return const_cast<T&>(p).ButtonGlyph(); }, &T::SetButtonGlyph)
      .StoredFunction([](const TObject* o) { return const_cast<T*>(static_cast<const T*>(o))->IsButtonGlyphStored(); });
  P.Property("CharCase", &T::CharCase, &T::SetCharCase).Default(ecNormal);
  P.Property("ClearKey", &T::ClearKey, &T::SetClearKey).Default(0);
  P.Property("DropDownAutoWidth", &T::DropDownAutoWidth, &T::SetDropDownAutoWidth).Default(true);
  P.Property("DropDownListStyle", &T::DropDownListStyle, &T::SetDropDownListStyle).Default(lsEditList);
  P.Property("DropDownRows", &T::DropDownRows, &T::SetDropDownRows).Default(8);
  P.Property("DropDownSizeable", &T::DropDownSizeable, &T::SetDropDownSizeable).Default(false);
  P.Property("DropDownWidth", &T::DropDownWidth, &T::SetDropDownWidth).Default(0);
  P.Property("HideSelection", &T::HideSelection, &T::SetHideSelection).Default(true);
  P.Property("ImmediateDropDown", &T::ImmediateDropDown, &T::SetImmediateDropDown).Default(true);
  P.Property("ImmediatePost", &T::ImmediatePost, &T::SetImmediatePost).Default(false);
  P.Property("ImmediateUpdateText", &T::ImmediateUpdateText, &T::SetImmediateUpdateText).Default(false);
  P.Property("IncrementalSearch", &T::IncrementalSearch, &T::SetIncrementalSearch).Default(true);
  P.Property("ItemHeight", &T::ItemHeight, &T::SetItemHeight).Default(0);
  P.Property("Items", &T::Items, &T::SetItems);
  P.Property("PopupAlignment", &T::PopupAlignment, &T::SetPopupAlignment).Default(taLeftJustify);
  P.Property("PostPopupValueOnTab", &T::PostPopupValueOnTab, &T::SetPostPopupValueOnTab).Default(false);
  P.Property("ReadOnly", [](const T& p) { return const_cast<T&>(p).GetReadOnly(); }, &T::SetReadOnly)
      .StoredFunction([](const TObject* o) { return static_cast<const T*>(o)->IsReadOnlyStored(); });
  P.Property("Revertable", &T::Revertable, &T::SetRevertable).Default(false);
  P.Property("Sorted", &T::Sorted, &T::SetSorted).Default(false);
  P.Property("ValidateOnEnter", &T::ValidateOnEnter, &T::SetValidateOnEnter);
}

void TcxComboBox::PublishProperties(TPublisher<TcxComboBox>& P) {
  using T = TcxComboBox;
  P.Property("AutoSize", &T::AutoSize, &T::SetAutoSize).Default(true);
  P.Property("ItemIndex", [](const T& c) { return const_cast<T&>(c).ItemIndex(); }, &T::SetItemIndex).Stored(false);
  P.Property("Properties", &T::Properties, &T::SetProperties);
  P.Property("Text", [](const T& c) { return const_cast<T&>(c).Text(); }, &T::SetText);
  bx_ui_editorset::PublishDropDownControlTail(P);
}
