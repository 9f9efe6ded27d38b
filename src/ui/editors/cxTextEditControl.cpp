// The text editor control: typed text, display text and edit value, text input guarded by the
// editing style and the maximum length, clipboard commands, the inner edit shown only while it is
// useful (the view info paints the text otherwise), and the lookup items by index.

#include <cstring>

#include "platform/rtl/DateTime.h"
#include "platform/rtl/FormatSettings.h"
#include "platform/rtl/SysUtils.h"
#include "platform/controls/NativeControls.h"
#include "platform/vcl/Forms.h"
#include "platform/win/Windows.h"
#include "ui/editors/cxTextEdit.h"

// ---- Construction ------------------------------------------------------------------------------------------

TcxCustomTextEdit::TcxCustomTextEdit(TComponent* AOwner) : TcxCustomEdit(AOwner) {
  UpdateEditorClasses();
  InitializeTextEdit();
}

TcxCustomTextEdit::TcxCustomTextEdit(TComponent* AOwner, bool AIsInplace) : TcxCustomEdit(AOwner, AIsInplace) {
  UpdateEditorClasses();
  InitializeTextEdit();
}

void TcxCustomTextEdit::InitializeTextEdit() {
  FBeepOnEnter = true;
  FSearchMatch = false;
  if (TcxCustomInnerTextEdit* Inner = InnerTextEdit()) {
    Inner->SetColor(clWindow);
    Inner->OnSelectionSet = TNotifyEvent(this, &TcxCustomTextEdit::HandleInnerSelectionSet);
  }
  SetBounds(Left(), Top(), 121, 21);
  RebuildLookupData();
  GetFormatController().AddListener(this);
}

TcxCustomTextEdit::~TcxCustomTextEdit() {
  FTextAtDestruction = GetEditingText();
  // A controller already stopped is not made again only to forget this one.
  if (TcxFormatController* Formats = FindFormatController()) Formats->RemoveListener(this);
  if (FLookupData) FLookupData->HandleEditorDestroying();
  FLookupData.reset();
  if (TcxCustomInnerTextEdit* Inner = InnerTextEdit()) Inner->OnSelectionSet = TNotifyEvent();
}

// The lookup data follows the class the effective settings name.
void TcxCustomTextEdit::RebuildLookupData() {
  TcxCustomTextEditProperties* P = dynamic_cast<TcxCustomTextEditProperties*>(GetEffectiveProperties());
  const TcxCustomTextEditProperties::TLookupDataFactory Factory = P ? P->GetLookupDataClass() : nullptr;
  if (!Factory) {
    FLookupData.reset();
    return;
  }
  std::unique_ptr<TcxCustomTextEditLookupData> Made(Factory(this));
  if (FLookupData && FLookupData->ClassType() == Made->ClassType()) return;
  FLookupData = std::move(Made);
  FLookupData->SetOnLookupItemChosen(TNotifyEvent(this, &TcxCustomTextEdit::ApplyLookupSelection));
}

TClass TcxCustomTextEdit::GetInnerEditClass() { return TcxCustomInnerTextEdit::StaticClass(); }

void TcxCustomTextEdit::Loaded() {
  TcxCustomEdit::Loaded();
  RefreshStateAtCursor(false);
}

void TcxCustomTextEdit::FormatChanged() {
  TcxObjectLinkScope Link(this);
  Properties()->Changed();
  if (Link.Alive()) SynchronizeDisplayValue();
}

// ---- Inner edit and layout ---------------------------------------------------------------------------------

bool TcxCustomTextEdit::IsInnerEditShown() {
  if (ForceInnerEdit && !ForcePaintedText) return true;
  if (ForcePaintedText) return false;
  const int Style = EditingStyle();
  if ((Style != esEdit && Style != esEditList) || !HasInnerEdit() || IsDesigning()) return false;
  return IsActiveControl() || ActiveProperties()->GetAlignment()->Horz() == taLeftJustify;
}

void TcxCustomTextEdit::GetInnerControlVisibleArea(const TRect& R, TWinControl* AControl,
                                                   TcxContainerInnerControlVisibleArea& AArea) {
  if (IsInnerEditShown()) {
    // Inside a native drop-down frame the frame keeps the last column and row.
    const int Style = ActiveProperties()->GetEditingStyle();
    const TcxCustomTextEditViewInfo* V = GetViewInfo();
    const bool Framed = V && V->NativeStyle && V->NativeFrameMode && (Style == esEdit || Style == esEditList);
    TcxCustomEdit::GetInnerControlVisibleArea(Framed ? TRect{R.left, R.top, R.right - 1, R.bottom - 1} : R, AControl, AArea);
    return;
  }
  AArea.EntirelyVisible = false;
  AArea.Rect = TRect{};
}

void TcxCustomTextEdit::PositionInnerControl() {
  TcxCustomInnerTextEdit* Inner = InnerTextEdit();
  if (FPositioning || !Inner) return;
  FPositioning = true;
  try {
    const TRect C = ViewInfo()->ClientRect;
    const TRect O = FInnerEditOffsets.ContentOffsets;
    const int Height = GetInnerEditHeight();
    int Top;
    switch (ActiveProperties()->GetAlignment()->Vert()) {
      case taBottomJustify: Top = C.bottom - Height - O.bottom; break;
      case taVCenter: Top = C.top + O.top + (C.bottom - C.top - Height - O.top - O.bottom) / 2; break;
      default: Top = C.top + O.top; break;
    }
    Top = std::max<int>(Top, C.top + O.top);
    const TRect R{C.left + O.left, Top, C.right - O.right + 1, Top + Height};
    if (Inner->BoundsRect() != R) Inner->SetBoundsRect(R);
  } catch (...) {
    FPositioning = false;
    throw;
  }
  FPositioning = false;
}

int TcxCustomTextEdit::GetInnerEditHeight() {
  TcxCustomInnerTextEdit* Inner = InnerTextEdit();
  if (!Inner) return 0;
  TcxCanvas& C = GetContainerScreenCanvas();
  C.SetFont(*Inner->Font());
  return C.TextHeight("Zg");
}

void TcxCustomTextEdit::ApplyInnerEditStyle() {
  TcxCustomInnerTextEdit* Inner = InnerTextEdit();
  if (!Inner) return;
  TcxCustomEditViewInfo* V = ViewInfo();
  Inner->LockBounds(true);
  try {
    if (Inner->Color() != V->BackgroundColor) Inner->SetColor(V->BackgroundColor);
    TFont Font;
    Font.Assign(GetCurrentStateStyle()->GetEffectiveFont());
    Font.SetColor(V->TextColor);
    TFont* Own = Inner->Font();
    if (Own->Name() != Font.Name() || Own->Height() != Font.Height() || Own->Style() != Font.Style() ||
        Own->Color() != Font.Color())
      Own->Assign(&Font);
  } catch (...) {
    Inner->LockBounds(false);
    throw;
  }
  Inner->LockBounds(false);
}

void TcxCustomTextEdit::AdjustInnerControl() { ApplyInnerEditStyle(); }

void TcxCustomTextEdit::RefreshContainer(const TPoint& P, int AButton, TShiftState AShift, bool AIsMouseEvent) {
  if (!HandleAllocated() || IsDestroying()) return;
  TcxObjectLinkScope Link(this);
  TcxCustomEdit::RefreshContainer(P, AButton, AShift, AIsMouseEvent);
  if (!Link.Alive()) return;
  ApplyInnerEditStyle();
  SetDoubleBuffered(!IsInnerEditShown());
  // Showing or hiding the inner edit is a change of its visible area.
  if (TWinControl* Inner = InnerControl()) {
    TRect R = ClientRect();
    AlignControls(Inner, R);
  }
}

TcxEditSizeProperties TcxCustomTextEdit::GetEditSizeProperties() {
  TcxEditSizeProperties S;
  S.Width = -1;
  S.MaxLineCount = 1;
  return S;
}

// ---- Text and value -------------------------------------------------------------------------------------------

String TcxCustomTextEdit::GetEditingText() {
  IcxCustomInnerEdit* Inner = InnerEdit();
  return Inner ? VarToStr(Inner->GetEditValue()) : String();
}

String TcxCustomTextEdit::GetControlText() { return GetEditingText(); }
bool TcxCustomTextEdit::SetControlText(const String& AText) { return TryApplyEditingText(AText); }

bool TcxCustomTextEdit::CanStartEditing() { return EditingStyle() != esNoEdit; }

bool TcxCustomTextEdit::TryApplyEditingText(const String& AText) {
  Variant Value(AText);
  if (!ActiveProperties()->AcceptTextValue(Value)) return false;
  TcxObjectLinkScope Link(this);
  if (!FUserAction || RequestEditing())
    if (Link.Alive()) DisplayValueToEditValue(Value);
  return true;
}

void TcxCustomTextEdit::DisplayValueToEditValue(const Variant& ADisplayValue) {
  TcxObjectLinkScope Link(this);
  DataBinding()->SetDisplayValue(ADisplayValue);
  if (!Link.Alive() || FUserAction) return;
  ResetSearchMatchIfLookup();
  if (!Link.Alive()) return;
  SynchronizeEditValue();
  if (Link.Alive()) FModifiedAfterEnter = false;
}

void TcxCustomTextEdit::ApplyDisplayValue(const Variant& ADisplayValue) {
  TcxObjectLinkScope Link(this);
  if (EditingStyle() == esEdit && FLookupData && !FLookupData->IsItemText(VarToStr(ADisplayValue))) {
    FireNewLookupDisplayText(VarToStr(ADisplayValue));
    if (!Link.Alive()) return;
  }
  TcxCustomEdit::ApplyDisplayValue(ADisplayValue);
}

void TcxCustomTextEdit::SetInnerEditValue(const Variant& Value) {
  if (IcxCustomInnerEdit* Inner = InnerEdit()) Inner->SetEditValue(Value);
}

void TcxCustomTextEdit::SynchronizeEditValue() {
  TcxCustomTextEditProperties* P = ActiveProperties();
  const bool Compare = P->CanCompareEditValue();
  const Variant Old = FEditValue;
  Variant New;
  PrepareValue(Variant(GetEditingText()), New, Focused());
  FEditValue = New;
  if (FUserAction)
    SetPendingChange(true);
  else
    FModifiedAfterEnter = false;
  if (Compare && VarEqualsSameType(Old, New)) return;
  TcxObjectLinkScope Link(this);
  FireEditValueChanged();
  if (Link.Alive() && !P->HasOwnChangeEvent()) FireChange();
}

void TcxCustomTextEdit::SynchronizeDisplayValue() {
  TcxCustomTextEditProperties* P = ActiveProperties();
  const Variant Value = GetEditValue();
  Variant Display;
  if (P->CanValidate()) {
    const bool Accepted = P->AcceptsEditValue(Value);
    if (Accepted || Focused()) {
      if (Accepted)
        P->FormatEditValue(Value, true, Display);
      else
        Display = P->GetEmptyEditValue();
    } else if (Value.VarType() == varDate) {
      Display = Variant(DateTimeToStr(VarToDateTime(Value)));
    } else {
      try {
        Display = Variant(VarToStr(Value));
      } catch (const EVariantError&) {
        Display = Variant(String());
      }
    }
  } else {
    P->FormatEditValue(Value, true, Display);
  }
  TcxObjectLinkScope Link(this);
  SaveModifiedFlags();
  FSynchronizingDisplayValue = true;
  try {
    DataBinding()->SetDisplayValue(Display);
  } catch (...) {
    if (Link.Alive()) {
      FSynchronizingDisplayValue = false;
      RestoreModifiedFlags();
      ResetSearchMatchIfLookup();
      HandleFocusStateChange();
    }
    throw;
  }
  if (!Link.Alive()) return;
  FSynchronizingDisplayValue = false;
  RestoreModifiedFlags();
  ResetSearchMatchIfLookup();
  if (Link.Alive()) HandleFocusStateChange();
}

void TcxCustomTextEdit::ContentChanged(TObject* Sender) {
  TcxObjectLinkScope Link(this);
  LockChangeEvents(true);
  try {
    TcxCustomEdit::ContentChanged(Sender);
    if (Link.Alive() && !IsInnerEditShown()) HandleFocusStateChange();
    TcxCustomTextEditProperties* P = Link.Alive() ? ActiveProperties() : nullptr;
    if (P && Focused() && P->IsNumericValueMode() && P->UsesThousandSeparators(FSynchronizingDisplayValue))
      RegroupThousandSeparators();
  } catch (...) {
    if (Link.Alive()) LockChangeEvents(false);
    throw;
  }
  if (Link.Alive()) LockChangeEvents(false);
}

// The caret keeps its place among the characters that are not separators.
void TcxCustomTextEdit::RegroupThousandSeparators() {
  const String Text = GetEditingText();
  const char Separator = FormatSettings().ThousandSeparator;
  const int Caret = GetSelectionStart();
  int Kept = 0;
  {
    size_t Pos = 0;
    for (int I = 0; I < Caret && Pos < Text.size(); ++I)
      if (Utf8Decode(Text, Pos) != char32_t(Separator)) ++Kept;
  }
  const String Grouped = AddThousandSeparators(Text);
  if (Grouped == Text || !TcxCustomTextEditProperties::IsFloatText(Grouped)) return;
  DataBinding()->SetDisplayValue(Variant(Grouped));
  int NewCaret = 0;
  size_t Pos = 0;
  while (Kept > 0 && Pos < Grouped.size()) {
    if (Utf8Decode(Grouped, Pos) != char32_t(Separator)) --Kept;
    ++NewCaret;
  }
  SetSelection(NewCaret, 0);
}

bool TcxCustomTextEdit::IsValidChar(char32_t AChar) {
  if (TcxCustomEdit::IsValidChar(AChar)) return true;
  TcxCustomTextEditProperties* P = ActiveProperties();
  if (P->IsAlwaysValidChar(AChar)) return true;
  bool IsCurrency, IsDataText;
  String Format;
  P->GetEditFormatInfo(IsCurrency, IsDataText, Format, this);
  return !Format.empty() || IsDataText;
}

void TcxCustomTextEdit::HandlePropertiesChanged(TObject* Sender) {
  TcxObjectLinkScope Link(this);
  RebuildLookupData();
  TcxCustomTextEditProperties* P = ActiveProperties();
  IcxInnerTextEdit* Inner = QueryInnerTextEdit();
  if (Inner) Inner->SetAlignment(P->GetAlignment()->Horz());
  if (FLookupData) {
    FLookupData->RefreshList();
    if (!FLookupChanging) FLookupData->SyncListWithText();
  }
  if (!Link.Alive()) return;
  if (Inner && !IsInnerEditShown()) HandleFocusStateChange();
  if (!Link.Alive()) return;
  FImeMode = P->ImeMode();
  FImeName = P->ImeName();
  if (Inner) {
    Inner->SetAlignment(P->GetAlignment()->Horz());
    Inner->SetAutoSelect(P->AutoSelect() && !IsInplace());
    Inner->SetCharCase(P->CharCase());
    Inner->SetEchoMode(P->EchoMode());
    Inner->SetHideSelection(P->HideSelection());
    Inner->SetImeMode(P->ImeMode());
    Inner->SetImeName(P->ImeName());
    Inner->SetMaxLength(P->MaxLength());
    Inner->SetOEMConvert(P->OEMConvert());
    Inner->SetPasswordChar(P->PasswordChar());
  }
  ApplyValueBounds();
  if (!Link.Alive()) return;
  if (!IsPosting()) ValidateListText();
  if (!Link.Alive()) return;
  HandleFocusStateChange();
  if (!Link.Alive()) return;
  TcxCustomEdit::HandlePropertiesChanged(Sender);
  if (Link.Alive() && Inner) Inner->GetControl()->Invalidate();
}

void TcxCustomTextEdit::ApplyValueBounds() {
  TcxCustomTextEditProperties* P = ActiveProperties();
  if (DataBinding()->IsDataAvailable() && P->IsNumericValueMode() && InnerEdit() && P->HasValueBounds())
    HandleValueBoundsChanged();
}

void TcxCustomTextEdit::ValidateListText() {
  if (!InnerEdit()) return;
  TcxCustomTextEditProperties* P = ActiveProperties();
  const int Style = EditingStyle();
  TcxObjectLinkScope Link(this);
  if (Style == esEditList || Style == esFixedList) {
    if (FEditModified || ComparesUnchangedTextWithList()) {
      Variant Value(GetEditingText());
      if (!P->AcceptTextValue(Value)) {
        SaveModifiedFlags();
        DataBinding()->SetDisplayValue(P->GetEmptyEditValue());
        if (!Link.Alive()) return;
        RestoreModifiedFlags();
        if (!FEditModified) SynchronizeEditValue();
      }
    } else {
      SynchronizeDisplayValue();
    }
  } else if (!FEditModified) {
    DataBinding()->UpdateDisplayValue();
  }
}

bool TcxCustomTextEdit::IsUnboundStandalone() { return !IsInplace() && !IsBoundToDataSet(); }

void TcxCustomTextEdit::ResetSearchMatchIfLookup() {
  if (FLookupData) SetSearchMatchState(false);
}

void TcxCustomTextEdit::SetSearchMatchState(bool AState) {
  if (!HandleAllocated() || AState == FSearchMatch || FSearchMatchLock) return;
  FSearchMatch = AState;
  TcxObjectLinkScope Link(this);
  RefreshAtMousePos();
  if (Link.Alive()) HandleFocusStateChange();
}

void TcxCustomTextEdit::HandleFocusStateChange() {
  TcxCustomTextEditViewInfo* V = GetViewInfo();
  if (!V) return;
  std::unique_ptr<TcxCustomEditViewData> Data = MakeViewData();
  if (auto* TextData = dynamic_cast<TcxCustomTextEditViewData*>(Data.get()))
    TextData->DisplayValueToDrawText(Variant(GetEditingText()), V);
  if (!HandleAllocated()) return;
  TcxObjectLinkScope Link(this);
  RefreshAtMousePos();
  if (!Link.Alive()) return;
  // What a fixed-list or no-edit editor paints as selected.
  const int Style = EditingStyle();
  V->SelStart = V->SelLength = 0;
  if (Style == esFixedList && FSearchMatch && ActiveProperties()->FixedListSelection()) {
    const int Length = int(Utf8Length(GetEditingText()));
    if (V->DrawSelectionBar) {
      V->SelStart = 0;
      V->SelLength = Length - GetSelectionLength();
      V->SelTextColor = clHighlightText;
      V->SelBackgroundColor = clHighlight;
    } else {
      V->SelStart = GetSelectionStart();
      V->SelLength = GetSelectionLength();
      V->SelTextColor = clHighlightText;
      V->SelBackgroundColor = clHighlight;
    }
  }
  V->RowsPrepared = false;
  Invalidate();
}

// ---- Selection ---------------------------------------------------------------------------------------------

int TcxCustomTextEdit::GetSelectionStart() {
  const int Style = EditingStyle();
  IcxInnerTextEdit* Inner = QueryInnerTextEdit();
  if (!Inner || Style == esNoEdit || (Style == esFixedList && !FSearchMatch)) return 0;
  return Inner->GetSelStart();
}

int TcxCustomTextEdit::GetSelectionLength() {
  const int Style = EditingStyle();
  IcxInnerTextEdit* Inner = QueryInnerTextEdit();
  if (!Inner || Style == esNoEdit || (Style == esFixedList && !FSearchMatch)) return 0;
  return Inner->GetSelLength();
}

void TcxCustomTextEdit::SetSelectionStart(int Value) {
  IcxInnerTextEdit* Inner = QueryInnerTextEdit();
  if (Inner && EditingStyle() != esNoEdit) Inner->SetSelStart(Value);
}

void TcxCustomTextEdit::SetSelectionLength(int Value) {
  IcxInnerTextEdit* Inner = QueryInnerTextEdit();
  if (Inner && EditingStyle() != esNoEdit) Inner->SetSelLength(Value);
}

void TcxCustomTextEdit::SetSelection(int AStart, int ALength) {
  SetSelectionStart(AStart);
  SetSelectionLength(ALength);
}

String TcxCustomTextEdit::SelText() {
  IcxInnerTextEdit* Inner = QueryInnerTextEdit();
  return Inner ? Inner->GetSelText() : String();
}

void TcxCustomTextEdit::SetSelText(const String& Value) { ReplaceSelection(Value); }

void TcxCustomTextEdit::SelectAll() {
  if (IcxInnerTextEdit* Inner = QueryInnerTextEdit()) Inner->SelectAll();
}

int TcxCustomTextEdit::GetCaretCharIndex() {
  TcxCustomInnerTextEdit* Inner = InnerTextEdit();
  if (!Inner || !Inner->HandleAllocated()) return 0;
  POINT Caret{};
  GetCaretPos(&Caret);
  int Low = 0, High = int(Utf8Length(Inner->Text()));
  // The first character whose position is at or right of the caret.
  while (Low < High) {
    const int Mid = (Low + High) / 2;
    const LRESULT P = Inner->CallNative(EM_POSFROMCHAR, WPARAM(Mid), 0);
    const int X = short(LOWORD(uintptr_t(P)));
    if (X < Caret.x)
      Low = Mid + 1;
    else
      High = Mid;
  }
  return Low;
}

void TcxCustomTextEdit::ActivateInplace(TcxCustomEditData*& AEditData) {
  TcxObjectLinkScope Link(this);
  TcxCustomEdit::ActivateInplace(AEditData);
  if (!Link.Alive() || !HandleAllocated()) return;
  SetSelection(0, 0);
  if (ActiveProperties()->AutoSelect()) SelectAll();
}

void TcxCustomTextEdit::InnerWindowProc(TMessage& Message) {
  if (Message.Msg == WM_SETFOCUS) {
    FHeldSetFocus = true;
    if (IcxInnerTextEdit* Inner = QueryInnerTextEdit(); Inner && Inner->GetAutoSelect()) SelectAll();
    return;
  }
  TcxCustomEdit::InnerWindowProc(Message);
}

void TcxCustomTextEdit::RestoreInnerWindow() {
  TcxCustomEdit::RestoreInnerWindow();
  if (!FHeldSetFocus) return;
  FHeldSetFocus = false;
  IcxInnerTextEdit* Inner = QueryInnerTextEdit();
  if (!Inner) return;
  const bool Saved = Inner->GetAutoSelect();
  Inner->SetAutoSelect(false);
  TcxObjectLinkScope Link(Inner->GetControl());
  Inner->GetControl()->Perform(WM_SETFOCUS, 0, 0);
  if (Link.Alive()) Inner->SetAutoSelect(Saved);
}

// ---- Insertion and the clipboard ----------------------------------------------------------------------------

bool TcxCustomTextEdit::CanInsertText(const String& AText, String& ANewText, int& ACaret) {
  const int Style = EditingStyle();
  if (Style == esNoEdit && FUserAction) return false;
  IcxInnerTextEdit* Inner = QueryInnerTextEdit();
  if (Style == esFixedList || Style == esNoEdit) SelectAll();
  const String Text = GetEditingText();
  const int Start = Inner ? Inner->GetSelStart() : 0;
  const int Length = Inner ? Inner->GetSelLength() : 0;
  const String Before = Utf8Copy(Text, 0, size_t(Start));
  const String After = Utf8Copy(Text, size_t(Start + Length), String::npos);
  TcxCustomTextEditProperties* P = ActiveProperties();
  const int MaxLength = P->MaxLength();
  String New;
  if (FUserAction && (Style == esEdit || Style == esNoEdit) && MaxLength > 0) {
    New = Utf8Copy(Before + AText, 0, size_t(MaxLength));
    // What is before the selection alone already exceeds the limit: nothing can go in.
    if (int(Utf8Length(New)) < Start) return false;
    ACaret = int(Utf8Length(New));
    New = Utf8Copy(New + After, 0, size_t(MaxLength));
  } else if (Style == esFixedList) {
    New = AText;
    ACaret = int(Utf8Length(AText));
  } else {
    New = Before + AText + After;
    ACaret = Start + int(Utf8Length(AText));
  }
  Variant Value(New);
  if (!P->AcceptTextValue(Value)) return false;
  if (FUserAction) {
    TcxObjectLinkScope Link(this);
    if (!RequestEditing() || !Link.Alive()) return false;
  }
  ANewText = VarToStr(Value);
  return true;
}

void TcxCustomTextEdit::ReplaceSelection(const String& AText) {
  String New;
  int Caret = 0;
  if (!CanInsertText(AText, New, Caret)) return;
  TcxObjectLinkScope Link(this);
  DisplayValueToEditValue(Variant(New));
  if (Link.Alive()) SetSelection(Caret, 0);
}

void TcxCustomTextEdit::DeleteSelection() {
  const int Length = GetSelectionLength();
  if (Length <= 0) return;
  const int Start = GetSelectionStart();
  const String Text = GetEditingText();
  TcxObjectLinkScope Link(this);
  if (TryApplyEditingText(Utf8Copy(Text, 0, size_t(Start)) + Utf8Copy(Text, size_t(Start + Length), String::npos)))
    if (Link.Alive()) SetSelection(Start, 0);
}

void TcxCustomTextEdit::CopyToClipboard() {
  const int Style = EditingStyle();
  if (Style == esFixedList || Style == esNoEdit) SelectAll();
  IcxInnerTextEdit* Inner = QueryInnerTextEdit();
  if (Inner && Inner->GetSelLength() > 0) Inner->CopyToClipboard();
}

void TcxCustomTextEdit::CutToClipboard() {
  IcxInnerTextEdit* Inner = QueryInnerTextEdit();
  if (!Inner || Inner->GetSelLength() == 0) return;
  if (FUserAction) {
    String New;
    int Caret;
    if (CanInsertText(String(), New, Caret)) Inner->CallNativeWindowProc(WM_CUT, 0, 0);
    return;
  }
  Inner->CopyToClipboard();
  ReplaceSelection(String());
}

void TcxCustomTextEdit::PasteFromClipboard() {
  if (!IsClipboardFormatAvailable(CF_TEXT)) return;
  const String Text = GetClipboardText();
  if (FUserAction) {
    String New;
    int Caret;
    if (CanInsertText(Text, New, Caret))
      if (IcxInnerTextEdit* Inner = QueryInnerTextEdit()) Inner->CallNativeWindowProc(WM_PASTE, 0, 0);
    return;
  }
  ReplaceSelection(Text);
}

void TcxCustomTextEdit::SetTextAsUserEdit(const String& AText) {
  TcxObjectLinkScope Link(this);
  if (!RequestEditing() || !Link.Alive()) return;
  SetControlText(AText);
  if (Link.Alive()) SetPendingChange(true);
}

void TcxCustomTextEdit::FireNewLookupDisplayText(const String& AText) {
  TcxObjectLinkScope Link(this);
  Properties()->OnNewLookupDisplayText(this, AText);
  if (Link.Alive() && RepositoryItem()) ActiveProperties()->OnNewLookupDisplayText(this, AText);
}

// ---- Lookup items by index ------------------------------------------------------------------------------------

int TcxCustomTextEdit::KeyToIndex(const Variant& AKey) {
  return VarIsNull(AKey) || VarIsEmpty(AKey) ? -1 : AKey.AsInteger();
}

void TcxCustomTextEdit::KeyToEditValue(const Variant& AKey, Variant& AEditValue) {
  String Text;
  if (FLookupData) FLookupData->GetDisplayTextOfKey(AKey, Text);
  PrepareValue(Variant(Text), AEditValue, Focused());
}

int TcxCustomTextEdit::GetItemIndex() { return FLookupData ? KeyToIndex(FLookupData->KeyAsVariant()) : -1; }

void TcxCustomTextEdit::SetItemIndex(int Value) {
  if (!FLookupData) return;
  const int Old = GetItemIndex();
  TcxObjectLinkScope Link(this);
  LockClickEvent(true);
  try {
    Variant Key;
    IndexToKey(Value, Key);
    FLookupData->SetCurrentKey(Key);
    if (Link.Alive()) {
      Variant EditValue;
      KeyToEditValue(FLookupData->KeyAsVariant(), EditValue);
      if (!VarEqualsSameType(EditValue, GetEditValue())) SetEditValue(EditValue);
    }
  } catch (...) {
    if (Link.Alive()) LockClickEvent(false);
    throw;
  }
  if (!Link.Alive()) return;
  LockClickEvent(false);
  if (GetItemIndex() != Old) {
    FModifiedAfterEnter = false;
    Click();
  }
}

void TcxCustomTextEdit::ApplyLookupSelection(TObject*) {
  if (!FLookupData) return;
  Variant Value;
  KeyToEditValue(FLookupData->KeyAsVariant(), Value);
  TcxObjectLinkScope Link(this);
  // A choice that changes the value is an edit: asked first (a grid starts editing its record
  // there, so that the value is posted when the cell is left).
  const bool Differs = !VarEqualsSameType(Value, GetEditValue());
  if (Differs && !RequestEditing()) return;
  if (!Link.Alive()) return;
  SaveModifiedFlags();
  const int Locks = FClickLockCount;
  FClickLockCount = 0;
  try {
    InternalSetEditValue(Value);
  } catch (...) {
    if (Link.Alive()) {
      FClickLockCount = Locks;
      RestoreModifiedFlags();
    }
    throw;
  }
  if (!Link.Alive()) return;
  FClickLockCount = Locks;
  RestoreModifiedFlags();
  if (Differs) SetPendingChange(true);
  SelectAll();
  RefreshAtMousePos();
}

// ---- Messages -------------------------------------------------------------------------------------------------

void TcxCustomTextEdit::Dispatch(TMessage& Message) {
  switch (Message.Msg) {
    case WM_CLEAR: {
      TcxObjectLinkScope Link(this);
      const bool Saved = FUserAction;
      FUserAction = true;
      try {
        if (!IsEffectivelyReadOnly() && DataBinding()->CanModify()) DeleteSelection();
      } catch (...) {
        if (Link.Alive()) FUserAction = Saved;
        throw;
      }
      if (Link.Alive()) FUserAction = Saved;
      return;
    }
    case WM_GETTEXT: {
      const size_t Size = size_t(Message.WParam);
      char* Buffer = reinterpret_cast<char*>(Message.LParam);
      if (Size < 1 || !Buffer) {
        Message.Result = 0;
        return;
      }
      const String Text = IsDestroying() ? FTextAtDestruction : GetControlText();
      // Cut on a whole character.
      size_t Length = 0, Pos = 0;
      while (Pos < Text.size()) {
        size_t Next = Pos;
        Utf8Decode(Text, Next);
        if (Next > Size - 1) break;
        Pos = Length = Next;
      }
      std::memcpy(Buffer, Text.data(), Length);
      Buffer[Length] = '\0';
      Message.Result = LRESULT(Length);
      return;
    }
    case WM_GETTEXTLENGTH:
      Message.Result = LRESULT((IsDestroying() ? FTextAtDestruction : GetControlText()).size());
      return;
    case WM_SETTEXT: {
      if (FSetTextGuard) {
        TcxCustomEdit::Dispatch(Message);
        return;
      }
      FSetTextGuard = true;
      TcxObjectLinkScope Link(this);
      bool Accepted;
      try {
        Accepted = SetControlText(Message.LParam ? String(reinterpret_cast<const char*>(Message.LParam)) : String());
      } catch (...) {
        if (Link.Alive()) FSetTextGuard = false;
        throw;
      }
      if (Link.Alive()) FSetTextGuard = false;
      Message.Result = Accepted ? 1 : 0;
      return;
    }
    default: break;
  }
  TcxCustomEdit::Dispatch(Message);
}

// ---- The published editor ------------------------------------------------------------------------------------

TcxTextEdit::TcxTextEdit(TComponent* AOwner) : TcxCustomTextEdit(AOwner) {
  UpdateEditorClasses();
  HandlePropertiesChanged(Properties());
}

void TcxTextEdit::PublishProperties(TPublisher<TcxTextEdit>& P) {
  using T = TcxTextEdit;
  P.Property("AutoSize", &T::AutoSize, &T::SetAutoSize).Default(true);
  P.Property("BeepOnEnter", &T::BeepOnEnter, &T::SetBeepOnEnter).Default(true);
  P.Property("ImeMode", &T::ImeMode, &T::SetImeMode).Default(imDontCare);
  P.Property("ImeName", &T::ImeName, &T::SetImeName);
  P.Property("Properties", &T::Properties, &T::SetProperties);
  P.Property("Style", &T::Style, &T::SetStyle);
  P.Property("StyleDisabled", &T::StyleDisabled, &T::SetStyleDisabled);
  P.Property("StyleFocused", &T::StyleFocused, &T::SetStyleFocused);
  P.Property("StyleHot", &T::StyleHot, &T::SetStyleHot);
  P.Property("Text", [](const T& E) { return const_cast<T&>(E).Text(); }, [](T& E, String V) { E.SetText(V); });
}
