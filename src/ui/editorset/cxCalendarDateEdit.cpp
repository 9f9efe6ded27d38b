// The date editor: the popup calendar it lends to its popup window and configures at every
// opening, the choice taken from the calendar, the keys of the popup, the date value with the
// saved time of day, and the published editor.

#include <cmath>

#include "platform/rtl/DateTime.h"
#include "platform/rtl/SysUtils.h"
#include "platform/rtl/Variants.h"
#include "platform/win/Keys.h"
#include "ui/editors/cxFormats.h"
#include "ui/editorset/cxCalendar.h"
#include "ui/foundation/cxClasses.h"

// ---- Popup calendar ----------------------------------------------------------------------------------------

TcxPopupCalendar::TcxPopupCalendar(TComponent* AOwner) : TcxCustomCalendar(AOwner) {}

TcxPopupCalendar::~TcxPopupCalendar() { OnCloseRequest = Event<void(TcxEditCloseUpReason)>(); }

void TcxPopupCalendar::SetEdit(TcxCustomDateEdit* Value) { FEdit = Value; }

void TcxPopupCalendar::Notification(TComponent* AComponent, TOperation Operation) {
  TcxCustomCalendar::Notification(AComponent, Operation);
  if (Operation == opRemove && AComponent == FEdit) FEdit = nullptr;
}

bool TcxPopupCalendar::TracksHotCaptions() { return FEdit && FEdit->HasOpenPopup(); }

void TcxPopupCalendar::HidePopups(TcxEditCloseUpReason AReason) {
  TcxCustomCalendar::HidePopups(AReason);
  OnCloseRequest(AReason);
}

void TcxPopupCalendar::KeyDown(uint16_t& Key, TShiftState Shift) {
  TcxObjectLinkScope Link(this);
  TcxCustomCalendar::KeyDown(Key, Shift);
  if (!Link.Alive()) return;
  const bool ListShowing = MonthListBox()->Visible();
  switch (Key) {
    case VK_TAB: {
      if (Kind() == ckDateTime || !FEdit) break;
      TcxCustomDateEdit* Edit = FEdit;
      TcxObjectLinkScope EditLink(Edit);
      if (Edit->ActiveProperties()->PostPopupValueOnTab()) {
        FireDateChosen();
        if (!Link.Alive() || !EditLink.Alive()) return;
      }
      Edit->KeyDown(Key, Shift);
      return;
    }
    case VK_RETURN:
      if (ListShowing) break;
      HidePopups(crEnter);
      if (Link.Alive()) FireDateChosen();
      return;
    case VK_ESCAPE:
      if (!ListShowing || MonthListBox()->YearsMode())
        HidePopups(crCancel);
      else
        MonthListBox()->CloseUp();
      return;
    case VK_UP:
    case VK_DOWN:
      if (Shift == TShiftState{ssAlt}) HidePopups(crClose);
      return;
    case VK_F4:
      if (!Shift.Contains(ssAlt)) HidePopups(crClose);
      return;
    default: break;
  }
}

void TcxPopupCalendar::MouseMove(TShiftState Shift, int X, int Y) {
  TcxObjectLinkScope Link(this);
  TcxCustomCalendar::MouseMove(Shift, X, Y);
  if (!Link.Alive() || !FEdit) return;
  // A drag that leaves the calendar takes back the editor's date.
  if (Shift.Contains(ssLeft) && !ArrowTimer()->Enabled() && !RectContainsPoint(ClientRect(), TPoint{X, Y})) {
    const TDateTime D = FEdit->Date();
    InternalSelectDate(D == NullDate ? D : DateOnlyOf(D), false);
  }
}

// ---- Popup window ------------------------------------------------------------------------------------------

TcxDateEditPopupWindow::TcxDateEditPopupWindow(TWinControl* AOwnerControl) : TcxPopupEditPopupWindow(AOwnerControl) {
  SetKeyPreview(true);
}

void TcxDateEditPopupWindow::KeyDown(uint16_t& Key, TShiftState Shift) {
  TcxObjectLinkScope Link(this);
  TcxPopupEditPopupWindow::KeyDown(Key, Shift);
  if (!Link.Alive() || Key == 0) return;
  auto* Edit = dynamic_cast<TcxCustomDateEdit*>(OwnerEdit());
  if (!Edit || !Edit->Calendar()) return;
  TcxPopupCalendar* Calendar = Edit->Calendar();
  TWinControl* Focused = ActiveControl();
  // The calendar hears its keys itself when it has the focus.
  if (!Focused || Focused == Calendar) return;
  TcxTimeEdit* TimeEdit = Calendar->TimeEdit();
  const bool OnTimeEdit = Focused == TimeEdit || Focused->Parent() == TimeEdit;
  bool Close;
  if (Key == VK_ESCAPE)
    Close = dynamic_cast<TcxButton*>(Focused) != nullptr || (OnTimeEdit && !TimeEdit->EditModified());
  else if (Key == VK_UP || Key == VK_DOWN)
    Close = Shift.Contains(ssAlt);
  else
    Close = Key == VK_F4 && !Shift.Contains(ssAlt);
  if (!Close) return;
  Calendar->KeyDown(Key, Shift);
  if (Link.Alive()) Key = 0;
}

// ---- The editor ---------------------------------------------------------------------------------------------

TcxCustomDateEdit::TcxCustomDateEdit(TComponent* AOwner) : TcxCustomPopupEdit(AOwner) { InitializeDateEdit(); }

TcxCustomDateEdit::TcxCustomDateEdit(TComponent* AOwner, bool AIsInplace) : TcxCustomPopupEdit(AOwner, AIsInplace) {
  InitializeDateEdit();
}

void TcxCustomDateEdit::InitializeDateEdit() {
  UpdateEditorClasses();
  RecreatePopupWindow();
  RecreateMode(ActiveProperties()->MaskKind());
  HandlePropertiesChanged(Properties());
  SetControlStyle(ControlStyle() - csSetCaption);
  FCalendar = new TcxPopupCalendar(this);
  FCalendar->SetEdit(this);
  if (PopupWindow()) FCalendar->SetParent(PopupWindow());
  FCalendar->SetVisible(false);
  FCalendar->OnCloseRequest = Event<void(TcxEditCloseUpReason)>(this, &TcxCustomDateEdit::CalendarCloseRequest);
  for (TCalendarButton B : {btnClear, btnOk, btnNow, btnToday})
    FCalendar->Button(B)->LookAndFeel()->SetMasterLookAndFeel(PopupControlsLookAndFeel());
  FCalendar->TimeEdit()->Style()->LookAndFeel()->SetMasterLookAndFeel(PopupControlsLookAndFeel());
  Properties()->SetPopupControl(FCalendar);
  FOpeningValue = NullDate;
}

TcxCustomDateEdit::~TcxCustomDateEdit() {
  if (FCalendar) {
    TcxPopupCalendar* C = FCalendar;
    FCalendar = nullptr;
    C->OnCloseRequest = Event<void(TcxEditCloseUpReason)>();
    C->OnDateChosen = TNotifyEvent();
    delete C;
  }
}

void TcxCustomDateEdit::Notification(TComponent* AComponent, TOperation Operation) {
  TcxCustomPopupEdit::Notification(AComponent, Operation);
  if (Operation == opRemove && AComponent == FCalendar) FCalendar = nullptr;
}

void TcxCustomDateEdit::CalendarCloseRequest(TcxEditCloseUpReason AReason) { PostClosePopup(AReason); }

void TcxCustomDateEdit::CreatePopupWindow() {
  TcxCustomPopupEdit::CreatePopupWindow();
  if (FPopupWindow) FPopupWindow->SetModal(false);
}

void TcxCustomDateEdit::OpenPopup() {
  if (FCalendar) {
    Properties()->SetPopupControl(FCalendar);
    ActiveProperties()->SetPopupControl(FCalendar);
  }
  TcxCustomPopupEdit::OpenPopup();
}

void TcxCustomDateEdit::ConfigurePopupWindow() {
  TcxCustomPopupEdit::ConfigurePopupWindow();
  if (!FCalendar || !PopupWindow()) return;
  TcxCustomDateEditProperties* P = ActiveProperties();
  TcxPopupCalendar* C = FCalendar;
  if (C->Parent() != PopupWindow()) C->SetParent(PopupWindow());
  C->HandleNeeded();
  C->SetColor(GetCurrentStateStyle()->Color());
  const TcxLookAndFeelKind Kind = PopupControlsLookAndFeel()->GetKind();
  C->SetFlat(Kind == lfFlat || Kind == lfUltraFlat || Kind == lfOffice11);
  C->OnDateChosen = TNotifyEvent();
  C->SetDateButtons(P->DateButtons());
  // The date the popup opens on: what the user typed while it is not validated yet.
  TDateTime Opening = NullDate;
  if (Focused() && EditModified() && !Validated()) {
    const Variant V = CurrentTextValue();
    if (!VarIsNull(V) && !VarIsEmpty(V)) Opening = V.AsDouble();
  } else {
    Opening = Date();
  }
  FOpeningValue = Opening;
  if (P->Kind() == ckDateTime) {
    const TDateTime Time = Opening == NullDate ? 0 : std::fabs(TimePartOf(Opening));
    C->TimeEdit()->SetTime(Time);
    C->Clock()->SetTime(Time);
  }
  const TDateTime Day = Opening == NullDate ? ::Date() : DateOnlyOf(Opening);
  C->SetFirstDate(Day);
  C->SelectAndShowDate(Day);
  C->Font()->Assign(GetCurrentStateStyle()->GetEffectiveFont());
  C->Font()->SetColor(clBtnText);
  C->OnDateChosen = TNotifyEvent(this, &TcxCustomDateEdit::DateChosen);
  C->SetArrowsForYear(P->ArrowsForYear());
  C->SetKind(P->Kind());
  // The time editor follows the locale's date-time format.
  const TcxDateTimeFormatInfo& Info = GetFormatController().DateTimeFormatInfo();
  TcxTimeEditTimeFormat Format = tfHourMinSec;
  if (Info.DefinedItems[dtikSecond])
    Format = tfHourMinSec;
  else if (Info.DefinedItems[dtikMinute])
    Format = tfHourMin;
  else if (Info.DefinedItems[dtikHour])
    Format = tfHour;
  bool Use24 = false;
  for (const TcxDateTimeFormatItem& I : Info.Items)
    if (I.Kind == dtikHour) Use24 = I.Data.rfind("24", 0) == 0;
  C->SetTimeFormat(Format);
  C->SetUse24HourFormat(Use24);
  C->SetYearsInMonthList(P->YearsInMonthList());
  C->RecalculateLayout();
}

void TcxCustomDateEdit::HandlePopupShown(TObject* Sender) {
  TcxObjectLinkScope Link(this);
  TcxCustomPopupEdit::HandlePopupShown(Sender);
  if (!Link.Alive() || !FCalendar) return;
  FCalendar->RecalculateLayout();
  FCalendar->UpdateHotCaption();
}

void TcxCustomDateEdit::HandlePopupClosed(TObject* Sender) {
  TcxObjectLinkScope Link(this);
  TcxCustomPopupEdit::HandlePopupClosed(Sender);
  if (Link.Alive() && FCalendar) FCalendar->UpdateHotCaption();
}

void TcxCustomDateEdit::DateChosen(TObject*) {
  if (!FCalendar) return;
  TcxCustomDateEditProperties* P = ActiveProperties();
  TDateTime D = FCalendar->SelectDate();
  if (D != NullDate) {
    if (P->Kind() == ckDateTime)
      D = DateOnlyOf(D) + DateTimeSign(D) * FCalendar->TimeEdit()->Time();
    else if (P->SaveTime() && FOpeningValue != NullDate)
      D += DateTimeSign(D) * std::fabs(TimePartOf(FOpeningValue));
  }
  const Variant Value = D == NullDate ? Null() : VarFromDateTime(D);
  String Text = P->FormatDateValue(Value, true);
  if (P->InputKind() == ikStandard && D != NullDate) {
    Variant Back;
    PrepareValue(Variant(Text), Back, true);
    if (VarIsNull(Back) || VarIsEmpty(Back) || DateOnlyOf(Back.AsDouble()) != DateOnlyOf(D)) {
      // The short form does not read back to the same day: the four-digit year does.
      const TDateTime Shown = P->IsTimeShown(true, D) ? D : DateOnlyOf(D);
      DateValueToText(false, false, true, Text, Shown);
      Text = TrimRight(Text);
    }
  }
  if (Date() == D && GetEditingText() == Text) return;
  TcxObjectLinkScope Link(this);
  if (!RequestEditing() || !Link.Alive()) return;
  LockChangeEvents(true);
  try {
    InternalSetEditValue(Value);
    if (!Link.Alive()) return;
    SetPendingChange(true);
    SetInnerEditValue(Variant(Text));
    SelectAll();
  } catch (...) {
    if (Link.Alive()) LockChangeEvents(false);
    throw;
  }
  if (Link.Alive()) LockChangeEvents(false);
}

// ---- Values ------------------------------------------------------------------------------------------------------

TDateTime TcxCustomDateEdit::Date() {
  const Variant V = GetEditValue();
  if (VarIsNull(V) || VarIsEmpty(V)) return NullDate;
  if (V.VarType() == varDate || VarIsNumeric(V)) return V.AsDouble();
  if (!VarIsStr(V)) return NullDate;
  Variant Value;
  try {
    PrepareValue(V, Value, true);
  } catch (const std::exception&) {
    return NullDate;
  }
  if (VarIsNull(Value) || VarIsEmpty(Value) || VarIsStr(Value)) return NullDate;
  return Value.AsDouble();
}

void TcxCustomDateEdit::SetDate(TDateTime Value) {
  if (Value == NullDate) {
    SetEditValue(Null());
    return;
  }
  TcxCustomDateEditProperties* P = ActiveProperties();
  if (P->Kind() == ckDate && TimePartOf(Value) == 0 && P->SaveTime()) Value += DateTimeSign(Value) * FSavedTime;
  SetEditValue(VarFromDateTime(Value));
}

void TcxCustomDateEdit::PrepareValue(const Variant& ADisplayValue, Variant& AEditValue, bool) {
  if (!VarIsStr(ADisplayValue)) {
    AEditValue = VarIsNullDate(ADisplayValue) ? Null() : ADisplayValue;
    return;
  }
  TcxCustomDateEditProperties* P = ActiveProperties();
  Variant V = P->TextToDateValue(VarToStr(ADisplayValue));
  if (!VarIsNull(V) && !VarIsNullDate(V)) {
    if (P->Kind() == ckDate && P->SaveTime()) {
      const TDateTime D = V.AsDouble();
      V = VarFromDateTime(DateOnlyOf(D) + DateTimeSign(D) * FSavedTime);
    }
    if (!GetFormatController().UsePlatformDateTimeFormats()) {
      try {
        V = VarFromDateTime(V.AsDouble());
      } catch (const std::exception&) {
      }
    }
  }
  AEditValue = V;
}

Variant TcxCustomDateEdit::CurrentTextValue() {
  Variant V;
  PrepareValue(Variant(GetEditingText()), V, true);
  return V;
}

void TcxCustomDateEdit::DisplayValueToEditValue(const Variant& ADisplayValue) {
  if (VarIsStr(ADisplayValue)) {
    TcxCustomPopupEdit::DisplayValueToEditValue(ADisplayValue);
    return;
  }
  InternalSetEditValue(VarIsNullDate(ADisplayValue) ? Null() : ADisplayValue);
}

void TcxCustomDateEdit::ApplyEditValue(const Variant& Value, bool AIsUserAction) {
  if (IsDestroying()) return;
  TcxCustomDateEditProperties* P = ActiveProperties();
  if (P->Kind() == ckDate) {
    if (!P->SaveTime()) {
      FSavedTime = 0;
    } else if (VarIsStr(Value)) {
      TDateTime D;
      FSavedTime = ConvertTextToDate(VarToStr(Value), !GetFormatController().UsePlatformDateTimeFormats(), D) &&
                           D != NullDate
                       ? std::fabs(TimePartOf(D))
                       : 0;
    } else if ((Value.VarType() == varDate || VarIsNumeric(Value)) && !VarIsNullDate(Value)) {
      FSavedTime = std::fabs(TimePartOf(Value.AsDouble()));
    } else {
      FSavedTime = 0;
    }
  }
  TcxCustomPopupEdit::ApplyEditValue(Value, AIsUserAction);
}

// A date is brought into new bounds as a number is (the text editor does so for numbers only).
void TcxCustomDateEdit::ApplyValueBounds() {
  if (DataBinding()->IsDataAvailable() && InnerEdit() && ActiveProperties()->HasValueBounds())
    HandleValueBoundsChanged();
}

void TcxCustomDateEdit::HandleValueBoundsChanged() {
  TcxCustomDateEditProperties* P = ActiveProperties();
  const TDateTime D = Date();
  if (D == NullDate) return;
  if (P->IsMinDateInEffect() && D < P->MinDate())
    SetDate(P->MinDate());
  else if (P->IsMaxDateInEffect() && D > P->MaxDate())
    SetDate(P->MaxDate());
}

bool TcxCustomDateEdit::AcceptCharAt(char32_t& Ch, Integer APosition) {
  TcxTimeEditItem Item;
  if (!ActiveProperties()->GetTimeItemAt(APosition, Item)) return true;
  const String Before = InnerText();
  std::u32string Text = bx_ui_editors::MaskTextDecode(Before);
  Integer Caret = GetSelectionStart();
  const Integer CaretBefore = Caret;
  if (!cxTimeEditAcceptCharInItem(Item, Text, Caret, Ch, APosition)) return false;
  const String After = bx_ui_editors::MaskTextEncode(Text);
  if (After != Before) SetInnerValue(After);
  if (After != Before || Caret != CaretBefore) {
    SetSelStartQuietly(Caret);
    SetSelLengthQuietly(1);
  }
  return true;
}

// ---- The published editor -------------------------------------------------------------------------------------

TcxDateEdit::TcxDateEdit(TComponent* AOwner) : TcxCustomDateEdit(AOwner) {
  UpdateEditorClasses();
  RecreateMode(ActiveProperties()->MaskKind());
  if (Calendar()) Properties()->SetPopupControl(Calendar());
  HandlePropertiesChanged(Properties());
}

void TcxDateEdit::PublishProperties(TPublisher<TcxDateEdit>& P) {
  using T = TcxDateEdit;
  P.Property("AutoSize", &T::AutoSize, &T::SetAutoSize).Default(true);
  P.Property("BeepOnEnter", &T::BeepOnEnter, &T::SetBeepOnEnter).Default(true);
  P.Property("Date", [](const T& E) { return double(const_cast<T&>(E).Date()); }, [](T& E, double V) { E.SetDate(V); })
      .Stored(false);
  P.Property("EditValue", [](const T& E) { return const_cast<T&>(E).GetEditValue(); }, [](T& E, Variant V) { E.SetEditValue(V); });
  P.Property("ImeMode", &T::ImeMode, &T::SetImeMode).Default(imDontCare);
  P.Property("ImeName", &T::ImeName, &T::SetImeName);
  P.Property("Properties", &T::Properties, &T::SetProperties);
  P.Property("Style", &T::Style, &T::SetStyle);
  P.Property("StyleDisabled", &T::StyleDisabled, &T::SetStyleDisabled);
  P.Property("StyleFocused", &T::StyleFocused, &T::SetStyleFocused);
  P.Property("StyleHot", &T::StyleHot, &T::SetStyleHot);
}
