// The item list of a text editor: incremental search by prefix, the moves of the navigation keys,
// the current key, and the list window of the drop-down editors; the lookup editors' lookup data
// over their lookup grid.

#include "platform/gdi/Text.h"
#include "platform/rtl/SysUtils.h"
#include "platform/win/SystemInfo.h"
#include "platform/win/Windows.h"
#include "ui/data/cxCustomData.h"
#include "ui/editors/cxTextEdit.h"

namespace {

// Whether AText starts with APrefix, compared case-insensitively by characters; AMatched gets
// the item's own spelling of those characters.
bool StartsWithText(const String& AText, const String& APrefix, String& AMatched) {
  const size_t Count = Utf8Length(APrefix);
  if (Count == 0 || Utf8Length(AText) < Count) return false;
  const size_t Bytes = Utf8ByteOffset(AText, Count);
  const String Head = AText.substr(0, Bytes);
  if (!AnsiSameText(Head, APrefix)) return false;
  AMatched = Head;
  return true;
}

}  // namespace

// ---- TcxCustomTextEditLookupData -----------------------------------------------------------------------------

TcxCustomTextEditLookupData::TcxCustomTextEditLookupData(TcxCustomTextEdit* AOwner)
    : TcxInterfacedPersistent(nullptr), FOwner(AOwner) {
  FCurrentKey = FListItemIndex = -1;
}

TcxCustomTextEditLookupData::~TcxCustomTextEditLookupData() {
  if (FList) {
    TcxCustomEditListBox* List = FList;
    FList = nullptr;
    List->LookupData = nullptr;
    delete List;
  }
}

TcxCustomTextEditProperties* TcxCustomTextEditLookupData::Properties() { return FOwner->ActiveProperties(); }

String TcxCustomTextEditLookupData::GetItemText(int AIndex) { return Properties()->LookupItems()->Get(AIndex); }
int TcxCustomTextEditLookupData::GetItemCount() { return Properties()->LookupItems()->Count(); }

void TcxCustomTextEditLookupData::HandleListSelection(TObject*) {
  if (FList) FListItemIndex = FList->ItemIndex();
}

void TcxCustomTextEditLookupData::HandleItemsChanged() {
  if (FList) FList->SetItemCount(GetItemCount());
}

int TcxCustomTextEditLookupData::FindItemIndex(const String& AText) { return Properties()->FindLookupItem(AText); }

int TcxCustomTextEditLookupData::FindPrefixItem(const String& APrefix, int AStart) {
  return Properties()->FindLookupPrefix(APrefix, AStart);
}

TWinControl* TcxCustomTextEditLookupData::GetListControl() { return FList; }

void TcxCustomTextEditLookupData::GetDisplayTextOfKey(const Variant& AKey, String& AText) {
  AText.clear();
  if (VarIsNull(AKey) || VarIsEmpty(AKey)) return;
  const int Index = AKey.AsInteger();
  if (Index >= 0 && Index < GetItemCount()) AText = GetItemText(Index);
}

bool TcxCustomTextEditLookupData::IsListShown() { return FList && FList->HandleAllocated() && FList->Showing(); }

void TcxCustomTextEditLookupData::SetKeyIndex(int AIndex) {
  if (AIndex < -1 || AIndex >= GetItemCount()) return;
  FCurrentKey = AIndex;
  SelectListItem(AIndex);
}

void TcxCustomTextEditLookupData::SelectListItem(int AIndex) {
  if (AIndex < -1 || AIndex >= GetItemCount()) return;
  if (AIndex == FListItemIndex && AIndex != -1) return;
  if (FList && GetItemCount() > 0) {
    if (AIndex == -1) {
      FList->SetTopIndex(0);
      FList->SetItemIndex(-1);
    } else {
      FList->SetItemIndex(AIndex);
    }
  }
  FListItemIndex = AIndex;
}

bool TcxCustomTextEditLookupData::LocateText(String& AText, String& ATail, bool AWholeText, bool AFromCurrent) {
  ATail.clear();
  const int Count = GetItemCount();
  bool Found = false;
  if (Count > 0) {
    if (AWholeText && Properties()->WholeTextLookup()) {
      const int Index = FindItemIndex(AText);
      SetKeyIndex(Index);
      return Index >= 0;
    }
    if (!AText.empty()) {
      const int Start = AFromCurrent ? FListItemIndex + 1 : 0;
      const int I = FindPrefixItem(AText, std::max(0, Start));
      String Matched;
      if (I >= 0 && I < Count && StartsWithText(GetItemText(I), AText, Matched)) {
        const String Item = GetItemText(I);
        AText = Matched;
        ATail = Item.substr(Matched.size());
        SetKeyIndex(I);
        Found = true;
      }
    }
  }
  if (Found) return true;
  switch (Properties()->GetEditingStyle()) {
    case esEditList:
      if (AWholeText || (AText.empty() && FindItemIndex(String()) < 0)) SetKeyIndex(-1);
      break;
    case esFixedList:
      if (AWholeText) SetKeyIndex(-1);
      break;
    default: SetKeyIndex(-1); break;
  }
  return false;
}

void TcxCustomTextEditLookupData::MoveCurrentKey(int ADirection, bool ACyclic) {
  const int Count = GetItemCount();
  if (Count == 0) return;
  const int Current = FListItemIndex != -1 ? FListItemIndex : FCurrentKey;
  const int Last = Count - 1;
  const int Page = Properties()->GetLookupPageSize();
  int Target = Current;
  switch (ADirection) {
    case lmFirst: Target = 0; break;
    case lmLast: Target = Last; break;
    case lmNext:
      if (Current >= Last)
        Target = ACyclic ? 0 : Last;
      else
        Target = Current + 1;
      break;
    case lmPrev:
      if (Current < 0)
        Target = ACyclic ? Last : -1;
      else if (Current == 0)
        Target = ACyclic ? Last : 0;
      else
        Target = Current - 1;
      break;
    case lmPageUp:
      if (Current < 0)
        Target = ACyclic ? Last : -1;
      else if (Current == 0)
        Target = ACyclic ? Last : 0;
      else
        Target = std::max(0, Current - Page + 1);
      break;
    case lmPageDown:
      if (Current < 0)
        Target = std::min(Last, Page - 1);
      else if (Current == Last)
        Target = ACyclic ? 0 : Last;
      else
        Target = std::min(Last, Current + Page - 1);
      break;
    default: return;
  }
  if (!IsListShown() || (Properties()->ImmediateUpdateText() && FOwner->RequestEditing()))
    SetCurrentKey(Variant(Target));
  else
    SelectListItem(Target);
}

void TcxCustomTextEditLookupData::PrepareList(TWinControl* AParent) {
  if (!FList) {
    const TListFactory Factory = GetListClass();
    if (!Factory) return;
    FList = Factory(FOwner);
  }
  TcxCustomEditStyle* Style = FOwner->GetCurrentStateStyle();
  FList->SetParent(AParent);
  FList->SetColor(Style->Color());
  FList->Font()->Assign(Style->GetEffectiveFont());
  if (AParent) FList->SetItemHeight(FList->MeasureItemHeight(-1));
  FList->LookupData = this;
  FList->OnSelectItem = TNotifyEvent(this, &TcxCustomTextEditLookupData::HandleListSelection);
  FList->SetItemCount(GetItemCount());
  FList->SetItemIndex(FListItemIndex);
  FList->AfterPrepare();
  SyncListWithText();
}

bool TcxCustomTextEditLookupData::IsPointInList(const TPoint& P) {
  if (!FList || !FList->HandleAllocated()) return false;
  RECT R;
  GetWindowRect(FList->Handle(), &R);
  return P.x >= R.left && P.x < R.right && P.y >= R.top && P.y < R.bottom;
}

void TcxCustomTextEditLookupData::SetListBounds(const TRect& R) {
  if (FList) FList->SetBoundsRect(R);
}

void TcxCustomTextEditLookupData::CommitListSelection() {
  if (FListItemIndex == -1) return;
  TcxObjectLinkScope Link(FOwner);
  if (FCurrentKey != FListItemIndex || FOwner->RequestEditing()) {
    if (!Link.Alive()) return;
    const bool Unchanged = FCurrentKey == FListItemIndex;
    SetCurrentKey(Variant(FListItemIndex));
    if (Link.Alive() && Unchanged) FOnLookupItemChosen(this);
  }
}

void TcxCustomTextEditLookupData::SetCurrentKey(const Variant& AKey) {
  const int Old = FCurrentKey;
  const int Key = VarIsNull(AKey) || VarIsEmpty(AKey) ? -1 : AKey.AsInteger();
  SetKeyIndex(Key);
  TcxCustomTextEdit* Edit = FOwner;
  TcxObjectLinkScope Link(Edit);
  Edit->SetLookupChanging(true);
  try {
    bool Fire = FCurrentKey != Old;
    if (!Fire && FCurrentKey >= 0 && FCurrentKey < GetItemCount()) Fire = Edit->GetControlText() != GetItemText(FCurrentKey);
    // A handler may free the editor, and this object with it.
    if (Fire) FOnLookupItemChosen(this);
  } catch (...) {
    if (Link.Alive()) Edit->SetLookupChanging(false);
    throw;
  }
  if (Link.Alive()) Edit->SetLookupChanging(false);
}

void TcxCustomTextEditLookupData::SyncListWithText() {
  if (FOwner->IsSynchronizingDisplayValue()) return;
  const String Text = FOwner->GetControlText();
  if (FListItemIndex >= 0 && FListItemIndex < GetItemCount() && AnsiSameText(GetItemText(FListItemIndex), Text))
    return;
  String Located = Text, Tail;
  LocateText(Located, Tail, true, false);
}

// ---- TcxCustomEditListBox -------------------------------------------------------------------------------------

TcxCustomEditListBox::TcxCustomEditListBox(TComponent* AOwner) : TcxCustomInnerListBox(AOwner) {
  SetBorderStyle(bsNone);
  SetStyle(lbOwnerDrawFixed);
}

TcxCustomEditListBox::~TcxCustomEditListBox() {
  if (LookupData && LookupData->List() == this) LookupData = nullptr;
}

TcxCustomTextEdit* TcxCustomEditListBox::Edit() const { return dynamic_cast<TcxCustomTextEdit*>(Owner()); }

void TcxCustomEditListBox::CreateParams(TCreateParams& Params) {
  TcxCustomInnerListBox::CreateParams(Params);
  Params.Style &= ~DWORD(WS_BORDER);
  Params.ExStyle &= ~DWORD(WS_EX_CLIENTEDGE);
}

bool TcxCustomEditListBox::NeedsFocusRect() {
  TcxCustomTextEdit* E = Edit();
  if (!E) return false;
  const int Style = E->ActiveProperties()->GetEditingStyle();
  return Style == esFixedList || Style == esNoEdit;
}

void TcxCustomEditListBox::SetItemIndexAndNotify(int AIndex) {
  SetItemIndex(AIndex);
  Update();
  OnSelectItem(this);
}

void TcxCustomEditListBox::Click() {
  TcxObjectLinkScope Link(this);
  TcxCustomInnerListBox::Click();
  if (Link.Alive()) OnSelectItem(this);
}

void TcxCustomEditListBox::SetItemCount(int ACount) {
  TStrings* L = Items();
  if (L->Count() == ACount) return;
  L->BeginUpdate();
  try {
    while (L->Count() < ACount) L->Add(String());
    while (L->Count() > ACount) L->Delete(L->Count() - 1);
  } catch (...) {
    L->EndUpdate();
    throw;
  }
  L->EndUpdate();
}

String TcxCustomEditListBox::GetItemText(int AIndex) {
  if (LookupData && AIndex >= 0 && AIndex < LookupData->GetItemCount()) return LookupData->GetItemText(AIndex);
  return Items()->Get(AIndex);
}

int TcxCustomEditListBox::MeasureItemHeight(int) {
  const String Key = Font()->Name() + "|" + std::to_string(Font()->Height()) + "|" +
                     std::to_string(Font()->Style().Contains(fsBold)) + std::to_string(Font()->Style().Contains(fsItalic));
  if (Key != FMeasuredFont || FMeasuredHeight < 0) {
    Canvas()->Font()->Assign(Font());
    FMeasuredHeight = Canvas()->TextHeight("Wg");
    FMeasuredFont = Key;
  }
  return FMeasuredHeight;
}

int TcxCustomEditListBox::GetItemsHeight(int ACount) { return ACount * MeasureItemHeight(-1); }

int TcxCustomEditListBox::GetItemWidth(int AIndex) {
  Canvas()->Font()->Assign(Font());
  return Canvas()->TextWidth(GetItemText(AIndex));
}

void TcxCustomEditListBox::MeasureItem(int, int& Height) { Height = MeasureItemHeight(-1); }

void TcxCustomEditListBox::DrawItem(int Index, TRect Rect, TOwnerDrawState State) {
  if (CustomDrawItem(Canvas(), Index, Rect, State)) return;
  TCanvas* C = Canvas();
  C->FillRect(Rect);
  TRect R = Rect;
  R.left += 2;
  const String Text = GetItemText(Index);
  RECT TextRect = R;
  DrawText(C->Handle(), Text.c_str(), int(Text.size()), &TextRect, DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX);
}

void TcxCustomEditListBox::MouseMove(TShiftState Shift, int X, int Y) {
  TcxObjectLinkScope Link(this);
  TcxCustomInnerListBox::MouseMove(Shift, X, Y);
  if (!Link.Alive() || !HotTrack || GetCapture() == (HandleAllocated() ? Handle() : nullptr)) return;
  const int Index = ItemAtPos(TPoint{X, Y}, true);
  if (Index >= 0 && Index != ItemIndex()) SetItemIndexAndNotify(Index);
}

bool TcxCustomEditListBox::DoMouseWheel(TShiftState Shift, int WheelDelta, TPoint MousePos) {
  if (TcxCustomInnerListBox::DoMouseWheel(Shift, WheelDelta, MousePos)) return true;
  if (!HandleAllocated()) return false;
  UINT Lines = 3;
  SystemParametersInfo(SPI_GETWHEELSCROLLLINES, 0, &Lines, 0);
  if (Lines == WHEEL_PAGESCROLL) {  // a page per notch
    SendMessage(Handle(), WM_VSCROLL, WheelDelta > 0 ? SB_PAGEUP : SB_PAGEDOWN, 0);
    return true;
  }
  for (UINT I = 0; I < Lines; ++I) SendMessage(Handle(), WM_VSCROLL, WheelDelta > 0 ? SB_LINEUP : SB_LINEDOWN, 0);
  return true;
}

void TcxCustomEditListBox::Dispatch(TMessage& Message) {
  if (Message.Msg == WM_SHOWWINDOW && Message.WParam && HandleAllocated()) {
    TcxCustomInnerListBox::Dispatch(Message);
    TMessage Focus{WM_SETFOCUS, 0, 0, 0};
    TWinControl::DefaultHandler(Focus);
    return;
  }
  TcxCustomInnerListBox::Dispatch(Message);
}

// ---- The lookup editors' lookup data ------------------------------------------------------------------------

namespace {

// The settings' lock count for the duration of a scope (data changes then do not re-notify).
class TLookupSettingsLock {
public:
  explicit TLookupSettingsLock(IcxLookupEditSettings* ASettings) : FSettings(ASettings) {
    if (FSettings) FSettings->LockLookup();
  }
  ~TLookupSettingsLock() {
    if (FSettings) FSettings->UnlockLookup();
  }
  TLookupSettingsLock(const TLookupSettingsLock&) = delete;
  TLookupSettingsLock& operator=(const TLookupSettingsLock&) = delete;

private:
  IcxLookupEditSettings* FSettings;
};

// The first characters of AText, as many code points as APrefix has.
String LeadingCodePoints(const String& AText, const String& APrefix) {
  return AText.substr(0, Utf8ByteOffset(AText, Utf8Length(APrefix)));
}

}  // namespace

TcxCustomTextEditLookupData* cxMakeLookupEditLookupData(TcxCustomTextEdit* AEdit) {
  return new TcxCustomLookupEditLookupData(AEdit);
}

TcxCustomLookupEditLookupData::~TcxCustomLookupEditLookupData() { ReleaseListDataLock(); }

IcxLookupEditSettings* TcxCustomLookupEditLookupData::LookupProperties() {
  return dynamic_cast<IcxLookupEditSettings*>(FOwner->GetEffectiveProperties());
}

void TcxCustomLookupEditLookupData::ReleaseListDataLock() {
  if (!FListDataLocked) return;
  FListDataLocked = false;
  if (FLockedSettings) FLockedSettings->UnlockListData();
  FLockedSettings = nullptr;
}

TWinControl* TcxCustomLookupEditLookupData::GetListControl() {
  IcxLookupEditSettings* P = LookupProperties();
  return P ? P->GetPopupListControl() : nullptr;
}

bool TcxCustomLookupEditLookupData::AllowsListResize(TSize& ASize, int& AMaxHeight) {
  if (AMaxHeight > 0 && AMaxHeight < ASize.cy) ASize.cy = AMaxHeight;
  IcxLookupEditSettings* P = LookupProperties();
  if (P && P->SnapsPopupHeight()) ASize.cy = P->SnapPopupHeight(ASize.cy);
  return true;
}

void TcxCustomLookupEditLookupData::HandleEditorDestroying() {
  if (IcxLookupEditSettings* P = LookupProperties()) P->DetachLookupGrid();
}

void TcxCustomLookupEditLookupData::HandleTextChanged(const String& AText) {
  if (IcxLookupEditSettings* P = LookupProperties()) P->ListShown(AText);
}

bool TcxCustomLookupEditLookupData::IsItemText(const String& AText) {
  IcxLookupEditSettings* P = LookupProperties();
  if (!P) return false;
  const int Column = P->GetDisplayColumnIndex();
  return Column >= 0 && P->GetListDataController() && P->FindRecordByText(Column, AText, false) >= 0;
}

void TcxCustomLookupEditLookupData::GetDisplayTextOfKey(const Variant& AKey, String& AText) {
  AText.clear();
  if (IcxLookupEditSettings* P = LookupProperties()) P->GetKeyDisplayText(AKey, AText);
}

TSize TcxCustomLookupEditLookupData::GetListPreferredSize() {
  IcxLookupEditSettings* P = LookupProperties();
  if (!P) return TSize{0, 0};
  int Rows = P->GetDropDownRows();
  if (TcxCustomDataController* Data = P->GetListDataController()) Rows = std::min<int>(Rows, Data->GetRowCount());
  return TSize{P->GetListColumnsWidth(), P->GetPopupHeightForRows(std::max(Rows, 1))};
}

void TcxCustomLookupEditLookupData::PrepareList(TWinControl* AParent) {
  IcxLookupEditSettings* P = LookupProperties();
  if (TWinControl* Grid = P ? P->GetLookupGrid() : nullptr) Grid->SetParent(AParent);
}

bool TcxCustomLookupEditLookupData::IsEmpty() {
  IcxLookupEditSettings* P = LookupProperties();
  if (!P || P->GetDisplayColumnIndex() < 0) return true;
  TcxCustomDataController* DC = P->GetListDataController();
  return !DC || DC->GetRecordCount() == 0;
}

bool TcxCustomLookupEditLookupData::IsPointInList(const TPoint& P) {
  IcxLookupEditSettings* Props = LookupProperties();
  TWinControl* Grid = Props ? Props->GetLookupGrid() : nullptr;
  if (!Grid) return false;
  return Props->IsPointOverListRow(Grid->ScreenToClient(P));
}

void TcxCustomLookupEditLookupData::SetListBounds(const TRect& R) {
  IcxLookupEditSettings* P = LookupProperties();
  TWinControl* Grid = P ? P->GetLookupGrid() : nullptr;
  if (!Grid) return;
  Grid->SetBounds(R.left, R.top, R.right - R.left, R.bottom - R.top);
  Grid->HandleNeeded();
  P->ShowFocusedListRow();
}

// ---- Keys and records

void TcxCustomLookupEditLookupData::SetCurrentKey(const Variant& AKey) {
  FKey = AKey;
  SyncListWithKey();
}

void TcxCustomLookupEditLookupData::SyncListWithKey() {
  IcxLookupEditSettings* P = LookupProperties();
  TcxCustomDataController* DC = P ? P->GetListDataController() : nullptr;
  if (!DC) return;
  // A key that names no record (Null, not a number, out of range) focuses none.
  DC->FocusRecord(P->FindRecordByKey(FKey));
  P->ShowFocusedListRow();
}

void TcxCustomLookupEditLookupData::ChooseRecord(int ARecordIndex) {
  IcxLookupEditSettings* P = LookupProperties();
  TcxCustomDataController* DC = P ? P->GetListDataController() : nullptr;
  if (!DC) return;
  DC->FocusRecord(ARecordIndex);
  FKey = P->GetRecordKey(ARecordIndex);
  DC->SetFocusedSelected(true);
}

void TcxCustomLookupEditLookupData::ClearSelectionMark() {
  IcxLookupEditSettings* P = LookupProperties();
  if (TcxCustomDataController* DC = P ? P->GetListDataController() : nullptr) DC->SetFocusedSelected(false);
}

bool TcxCustomLookupEditLookupData::FocusRecordByText(const String& AText) {
  IcxLookupEditSettings* P = LookupProperties();
  if (!P || P->GetDisplayColumnIndex() < 0 || !P->GetListDataController()) return false;
  const int Record = P->FindRecordByText(P->GetDisplayColumnIndex(), AText, false);
  if (Record < 0) {
    ClearSelectionMark();
    return false;
  }
  ChooseRecord(Record);
  return true;
}

void TcxCustomLookupEditLookupData::MoveCurrentKey(int ADirection, bool ACyclic) {
  IcxLookupEditSettings* P = LookupProperties();
  TcxCustomDataController* DC = P ? P->GetListDataController() : nullptr;
  if (!DC || DC->GetRecordCount() == 0) return;
  {
    TLookupSettingsLock Lock(P);
    DC->ResetIncrementalFilter();
    FitPopup();
  }
  const int Page = P->GetDropDownRows();
  P->LockListData();
  try {
    switch (ADirection) {
      case lmFirst: DC->GotoFirst(); break;
      case lmLast: DC->GotoLast(); break;
      default:
        SyncListWithKey();
        if (ADirection == lmNext || ADirection == lmPageDown) {
          if (ACyclic && DC->IsEOF())
            DC->GotoFirst();
          else if (ADirection == lmNext)
            DC->GotoNext();
          else
            DC->MoveBy(Page);
        } else {
          if (ACyclic && DC->IsBOF())
            DC->GotoLast();
          else if (ADirection == lmPrev)
            DC->GotoPrev();
          else
            DC->MoveBy(-Page);
        }
        break;
    }
  } catch (...) {
    P->UnlockListData();
    throw;
  }
  P->UnlockListData();
  const int Record = DC->GetFocusedRecordIndex();
  FKey = P->GetRecordKey(Record);
  if (Record >= 0) DC->SetFocusedSelected(true);
  DoLookupItemChosen();
}

// ---- Completion and the text

void TcxCustomLookupEditLookupData::FitPopup() {
  IcxLookupEditSettings* P = LookupProperties();
  TcxCustomDataController* DC = P ? P->GetListDataController() : nullptr;
  if (!FListShown || !DC || !P->IsPopupShowingFor(FOwner)) return;
  const int Rows = std::max(1, std::min(DC->GetRowCount(), P->GetDropDownRows()));
  const int Wanted = P->GetPopupHeightForRows(Rows);
  TWinControl* Grid = P->GetLookupGrid();
  if (Grid && Grid->ClientHeight() != Wanted) P->RefitPopupFor(FOwner);
}

int TcxCustomLookupEditLookupData::FindByIncrementalFilter(const String& AText) {
  IcxLookupEditSettings* P = LookupProperties();
  TcxCustomDataController* DC = P->GetListDataController();
  const int Column = P->GetDisplayColumnIndex();
  int Record = -1;
  if (!AText.empty()) {
    const String Previous = DC->IsIncrementalFilter() ? DC->GetIncrementalFilterText() : String();
    Record = DC->SetIncrementalFilter(Column, AText);
    if (Record < 0) {
      // A fixed list keeps showing the last text that matched something.
      if (!P->IsEditListStyle()) {
        if (Previous.empty())
          DC->ResetIncrementalFilter();
        else
          DC->SetIncrementalFilter(Column, Previous);
      }
      Record = -1;
    }
  } else {
    DC->ResetIncrementalFilter();
    Record = P->FindRecordByText(Column, AText, true);
  }
  FitPopup();
  return Record;
}

bool TcxCustomLookupEditLookupData::LocatePrefix(String& AText, String& ATail, bool) {
  ATail.clear();
  IcxLookupEditSettings* P = LookupProperties();
  TcxCustomDataController* DC = P ? P->GetListDataController() : nullptr;
  const int Column = P ? P->GetDisplayColumnIndex() : -1;
  if (!DC || Column < 0) return false;
  TLookupSettingsLock Lock(P);
  const int Record = FListShown && P->IsIncrementalFilteringActive() ? FindByIncrementalFilter(AText)
                                                                     : P->FindRecordByText(Column, AText, true);
  if (Record < 0) {
    ClearSelectionMark();
    return false;
  }
  ChooseRecord(Record);
  const String Display = DC->GetDisplayText(Record, Column);
  // As many characters as were typed, in the list's letter case; never part of a character.
  const String Head = LeadingCodePoints(Display, AText);
  ATail = Display.substr(Head.size());
  AText = Head;
  return true;
}

void TcxCustomLookupEditLookupData::FollowText(bool ACheckPopup) {
  IcxLookupEditSettings* P = LookupProperties();
  if (!P || P->IsInListDataChange()) return;
  if (ACheckPopup && !P->IsPopupShowingFor(FOwner)) return;
  TcxCustomDataController* DC = P->GetListDataController();
  const int Column = P->GetDisplayColumnIndex();
  const String Text = static_cast<TcxCustomTextEdit*>(FOwner)->Text();
  if (FListShown && P->IsIncrementalFilteringActive() && DC && DC->IsIncrementalFilter() &&
      DC->GetIncrementalFilterText() != Text) {
    DC->ChangeIncrementalFilterText(Text);
    FitPopup();
  }
  if (!DC) return;
  bool Found = false;
  if (Column >= 0) {
    const int Focused = DC->GetFocusedRecordIndex();
    if (FListShown && Focused >= 0 && AnsiSameText(DC->GetDisplayText(Focused, Column), Text)) {
      Found = true;
    } else {
      const int Record = P->FindRecordByText(Column, Text, false);
      if (Record >= 0) {
        ChooseRecord(Record);
        Found = true;
      }
    }
  }
  DC->SetFocusedSelected(Found);
}

void TcxCustomLookupEditLookupData::SyncListWithText() {
  IcxLookupEditSettings* P = LookupProperties();
  if (!P) return;
  TLookupSettingsLock Lock(P);
  FollowText(true);
}

void TcxCustomLookupEditLookupData::CommitListSelection() {
  IcxLookupEditSettings* P = LookupProperties();
  TcxCustomDataController* DC = P ? P->GetListDataController() : nullptr;
  if (!DC) return;
  if (DC->GetSelectedCount() != 1 || DC->GetSelectedRowIndex(0) != DC->GetFocusedRowIndex()) return;
  FKey = P->GetRecordKey(DC->GetFocusedRecordIndex());
  DoLookupItemChosen();
}

// ---- The open phase

void TcxCustomLookupEditLookupData::HandlePopupInit() {
  IcxLookupEditSettings* P = LookupProperties();
  if (!P) return;
  TLookupSettingsLock Lock(P);
  ReleaseListDataLock();
  P->LockListData();
  FListDataLocked = true;
  FLockedSettings = P;
  try {
    P->BeforeListShown();
    P->HookListEvents(TcxLookupListCloseUpEvent(this, &TcxCustomLookupEditLookupData::ListCloseUp), TNotifyEvent(),
                      TNotifyEvent());
    P->StyleListFor(FOwner);
    P->RememberListCursor();
    FListShown = true;
    SyncListWithKey();
    FollowText(false);
  } catch (...) {
    // A failed start gives the lock back at once.
    FListShown = false;
    P->HookListEvents(TcxLookupListCloseUpEvent(), TNotifyEvent(), TNotifyEvent());
    ReleaseListDataLock();
    throw;
  }
}

void TcxCustomLookupEditLookupData::HandlePopupFinalize() {
  IcxLookupEditSettings* P = LookupProperties();
  if (!P) {
    FListShown = false;
    ReleaseListDataLock();
    return;
  }
  TLookupSettingsLock Lock(P);
  try {
    if (TcxCustomDataController* DC = P->GetListDataController()) DC->ResetIncrementalFilter();
    FListShown = false;
    P->HookListEvents(TcxLookupListCloseUpEvent(), TNotifyEvent(), TNotifyEvent());
    P->ReleaseListCapture();
    P->ListClosed();
  } catch (...) {
    FListShown = false;
    ReleaseListDataLock();
    throw;
  }
  ReleaseListDataLock();
}

void TcxCustomLookupEditLookupData::ListCloseUp(TObject*, bool AAccept) {
  if (!FListShown) return;
  // The editor's close-up handlers may free the editor and this object: nothing follows.
  if (IcxLookupEditSettings* P = LookupProperties()) P->ClosePopupFor(FOwner, AAccept ? 4 : 3);
}
