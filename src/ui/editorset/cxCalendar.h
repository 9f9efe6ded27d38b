#pragma once
// The date editor and its popup calendar.
//
// - TMonthListBox: the small popup over the calendar's month caption that lists months (with
//   or without years); dragging past its edges scrolls it at a speed that grows with the
//   distance, releasing over a row shows that month.
// - TcxClock: an analogue clock face with hour and minute kites and a second hand.
// - TcxCustomCalendar: the month calendar (header with arrows and captions, week-day initials, a
//   7 x 6 grid of days, up to four push buttons and, in the date-and-time kind, a band with the
//   chosen moment, a clock and a time editor). Its layout metrics and areas are computed on a
//   font or setting change only; painting reads them.
// - TcxCustomDateEditProperties: the date editor's settings (kind, input mask, text <-> date,
//   validation with DateOnError, range, buttons, the saved time of day).
// - TcxCustomDateEdit: the masked text box whose popup is its own calendar.
//
// Date values are day counts with the time of day as fraction; NullDate (-700000) is "no date";
// dates run from 1 January 100 to the end of 31 December 9999. A time t joins a date d as
// d + t for d >= 0 and d - t for d < 0 (DateTimeSign).

#include <memory>

#include "ui/editors/cxDateUtils.h"
#include "ui/editors/cxTimeEdit.h"
#include "ui/editorset/cxButtons.h"
#include "ui/editorset/cxDropDownEditPopupEdit.h"

class TcxCustomCalendar;
class TcxCustomDateEdit;

enum TcxCalendarKind { ckDate, ckDateTime };
BX_ENUM_NAMES(TcxCalendarKind, "ckDate", "ckDateTime")
enum TcxInputKind { ikStandard, ikMask, ikRegExpr };
BX_ENUM_NAMES(TcxInputKind, "ikStandard", "ikMask", "ikRegExpr")
enum TDateOnError { deNoChange, deToday, deNull };
BX_ENUM_NAMES(TDateOnError, "deNoChange", "deToday", "deNull")
// The calendar's buttons; a button object carries its value as Tag.
enum TCalendarButton { btnClear, btnNow, btnToday, btnOk };
BX_ENUM_NAMES(TCalendarButton, "btnClear", "btnNow", "btnToday", "btnOk")
using TDateButton = TCalendarButton;
using TDateButtons = TSet<TDateButton>;

inline constexpr char cxSDateEditInvalidDate[] = "Invalid Date";
inline constexpr char cxSDateEditConvertError[] = "Could not convert to date";
inline constexpr char cxSDateEditOutOfBounds[] = "Value out of bounds";
inline constexpr char cxSDateEditRegistration[] = "DateEdit|Represents an edit control with a dropdown calendar";

// ---- Month list -----------------------------------------------------------------------------------------

class TMonthListBox : public TcxCustomPopupWindow {
  BX_CLASS(TMonthListBox, TcxCustomPopupWindow)
public:
  explicit TMonthListBox(TcxCustomCalendar* ACalendar);
  ~TMonthListBox() override;

  TcxCustomCalendar* Calendar() const { return FCalendar; }
  // Rows read "month year" (the calendar has no year arrows or shows years in its list).
  bool YearsMode() const;
  int RowCount() const { return FRowCount; }
  int RowHeight() const { return FRowHeight; }
  int TopIndex() const { return FTopIndex; }
  int HotRow() const { return FHotRow; }
  int ScrollDirection() const { return FScrollDirection; }
  Word BaseYear() const { return FBaseYear; }
  Word BaseMonth() const { return FBaseMonth; }
  TcxTimer* ScrollTimer() const { return FScrollTimer.get(); }
  // Where the list opens (screen), computed when it opens.
  TPoint PopupPosition() const { return FPosition; }
  // The month a row shows, and whether its year lies in 100..9999.
  void RowMonth(int ARow, Word& AYear, Word& AMonth) const;
  bool IsRowInRange(int ARow) const;
  String RowText(int ARow) const;
  TRect RowRect(int ARow) const;
  // Ignored without a window or when unchanged; a row outside the years counts as -1.
  void SetHotRow(int Value);
  // One step of the scroll timer.
  void ScrollStep();

  // Opens for its calendar (the argument is ignored).
  void Popup(TWinControl* AFocusedControl) override;
  using TcxCustomPopupWindow::Popup;
  void CloseUp() override;
  void ComputePopupPosition(TPoint& P) override;
  void AdjustToContent() override {}
  void DoShown() override;
  void Click() override;

protected:
  void CreateParams(TCreateParams& Params) override;
  void Paint() override;
  void MouseMove(TShiftState Shift, int X, int Y) override;
  void MouseUp(TMouseButton Button, TShiftState Shift, int X, int Y) override;

private:
  void ScrollTimerFired(TObject* Sender);
  TcxCustomCalendar* FCalendar;
  Word FBaseYear = 0, FBaseMonth = 0;
  int FTopIndex = 0, FRowCount = 7, FRowHeight = 0, FHotRow = -1, FScrollDirection = 0;
  std::unique_ptr<TcxTimer> FScrollTimer;
  TPoint FPosition{};
};

// ---- Clock ----------------------------------------------------------------------------------------------

class TcxClock : public TcxControl {
  BX_CLASS(TcxClock, TcxControl)
public:
  static void PublishProperties(TPublisher<TcxClock>& P);
  explicit TcxClock(TComponent* AOwner);

  TColor MinuteDotColor() const { return FMinuteDotColor; }
  void SetMinuteDotColor(TColor Value);
  TDateTime Time() const { return FTime; }
  // Only the fraction of the value is kept.
  void SetTime(TDateTime Value);

  // The point at an angle (radians, clockwise from the positive x axis) and a radius factor.
  TPoint PointAt(double AAngle, double AFactor) const;
  // The kite of the hour (AHour) or minute hand: tip, side, tail, side.
  void GetHandPoints(bool AHour, TPoint (&APoints)[4]) const;
  TPoint SecondHandEnd() const;
  bool HasScrollBars() const override { return false; }

protected:
  void Paint() override;

private:
  TColor FMinuteDotColor = clWindow;
  TDateTime FTime = 0;
};

// ---- Calendar -------------------------------------------------------------------------------------------

// The layout of a calendar, computed from its font.
struct TcxCalendarMetrics {
  int ColWidth = 0, SideWidth = 0, RowHeight = 0, DaysOfWeekHeight = 0, HeaderHeight = 0;
  int ButtonHeight = 0, ButtonWidth = 0, ButtonsRegionHeight = 0;
  int MarginX = 0, MarginY = 0, CalendarWidth = 0;
  int TimeEditWidth = 0, TimeEditHeight = 0, ClockSize = 0, RightColumnWidth = 0;
};

class TcxCustomCalendar : public TcxControl, public IcxMouseTrackingCaller {
  BX_CLASS(TcxCustomCalendar, TcxControl)
public:
  explicit TcxCustomCalendar(TComponent* AOwner);
  ~TcxCustomCalendar() override;

  TcxCalendarKind Kind() const { return FKind; }
  void SetKind(TcxCalendarKind Value);
  bool ArrowsForYear() const { return FArrowsForYear; }
  void SetArrowsForYear(bool Value);
  TDateButtons DateButtons() const { return FDateButtons; }
  void SetDateButtons(TDateButtons Value);
  bool Flat() const { return FFlat; }
  void SetFlat(bool Value);
  bool YearsInMonthList() const { return FYearsInMonthList; }
  void SetYearsInMonthList(bool Value) { FYearsInMonthList = Value; }
  TDateTime FirstDate() const { return FFirstDate; }
  TDateTime SelectDate() const { return FSelectDate; }
  TcxTimeEditTimeFormat TimeFormat() const;
  void SetTimeFormat(TcxTimeEditTimeFormat Value);
  bool Use24HourFormat() const;
  void SetUse24HourFormat(bool Value);

  TcxButton* Button(TCalendarButton AButton) const { return FButtons[AButton]; }
  TcxTimeEdit* TimeEdit() const { return FTimeEdit; }
  TcxClock* Clock() const { return FClock; }
  TMonthListBox* MonthListBox() const { return FMonthListBox.get(); }
  TcxTimer* ArrowTimer() const { return FArrowTimer.get(); }
  const TcxCalendarMetrics& Metrics() const { return FMetrics; }
  // The painter of every colour and test: the "OK" button's look and feel.
  TcxLookAndFeelPainterClass CalendarPainter() const;
  bool IsOffice11() const;
  bool IsThemed() const;

  // Areas (client coordinates), computed with the layout.
  int ArrowCount() const { return FArrowsForYear ? 4 : 2; }
  TRect ArrowRect(int AIndex) const { return FArrowRects[AIndex]; }
  TRect MonthCaptionRect() const { return FMonthCaptionRect; }
  TRect YearCaptionRect() const { return FYearCaptionRect; }
  TRect HeaderRect() const { return FHeaderRect; }
  TRect GridRect() const { return FGridRect; }
  TRect DateTimeRect() const { return FDateTimeRect; }
  // 0 none, 1 month caption, 2 year caption.
  int HotCaption() const { return FHotCaption; }
  // The arrow under a client point (-1 for none); the caption (as HotCaption) under it.
  int ArrowAt(const TPoint& P) const;
  int CaptionAt(const TPoint& P) const;

  // The date a grid cell shows.
  TDateTime GetCellDate(int ACol, int ARow) const;
  // Steps the shown month: arrow 0 previous month, 1 next month, 2 previous year, 3 next year.
  void StepPeriod(int AArrow);
  // The year arrow texts and the shown month's caption.
  String MonthCaptionText() const;
  String YearCaptionText() const;
  // The initial of a week-day column.
  String WeekDayInitial(int AColumn);

  virtual void RecalculateLayout();
  virtual void UpdateHotCaption();
  virtual int GetButtonGap();
  virtual TDateTime GetLastDateOfMonth() const;
  virtual TPoint GetMargins();
  virtual TDateTime GetFirstVisibleDate() const;
  virtual TDateTime GetLastVisibleDate() const;
  virtual TSize CalculateSize();
  virtual void HidePopups(TcxEditCloseUpReason AReason);
  virtual TDateTime GetDateAtPoint(const TPoint& P);
  virtual void SetFirstDate(TDateTime Value);
  virtual void SelectAndShowDate(TDateTime ADate);
  // Whether captions follow the mouse (always here; the popup calendar only while open).
  virtual bool TracksHotCaptions() { return true; }
  // Runs a button's action as if clicked.
  void HandleButtonClick(TObject* Sender);

  // IcxMouseTrackingCaller
  void MouseLeave() override;

  TNotifyEvent OnDateChosen;

  void KeyDown(uint16_t& Key, TShiftState Shift) override;
  void DblClick() override;
  void Dispatch(TMessage& Message) override;
  bool CanResize(int& NewWidth, int& NewHeight) override;
  bool IsNativeStyleWanted() const;
  void AttachScrollBarControls() override;
  bool HasScrollBars() const override { return false; }

protected:
  void Paint() override;
  void MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y) override;
  void MouseMove(TShiftState Shift, int X, int Y) override;
  void MouseUp(TMouseButton Button, TShiftState Shift, int X, int Y) override;
  bool DoMouseWheel(TShiftState Shift, int WheelDelta, TPoint MousePos) override;
  void HandleFontChange() override;
  void DoMouseEnter(TControl* AControl) override;
  void DoMouseLeave(TControl* AControl) override;
  void CreateWnd() override;

  // Selects a date; with AShow also shows its month.
  void InternalSelectDate(TDateTime ADate, bool AShow);
  void FireDateChosen();
  void InvalidateGrid();
  void InvalidateCaption(int ACaption);
  TRect CaptionDrawRect(int ACaption) const;
  // The painting parts.
  void PaintDateTimeBand(TcxCanvas& C);
  void PaintHeader(TcxCanvas& C);
  void PaintGrid(TcxCanvas& C);
  void PaintButtonBar(TcxCanvas& C);

  TcxCalendarMetrics FMetrics;

private:
  void CreateChildren();
  void CalculateMetrics();
  void CalculateAreas();
  void LayoutChildren();
  void ArrowTimerFired(TObject* Sender);
  void TimeEditChanged(TObject* Sender);
  void StopArrowTimer();
  // Told when the "OK" button's look changes: the painter decides metrics and areas.
  void PainterLookChanged();

  class TPainterLookListener;
  std::unique_ptr<TPainterLookListener> FPainterLookListener;

  TcxCalendarKind FKind = ckDate;
  bool FArrowsForYear = true, FFlat = true, FYearsInMonthList = true;
  TDateButtons FDateButtons{btnClear, btnToday};
  TDateTime FFirstDate = 0, FSelectDate = 0;
  TcxButton* FButtons[4] = {nullptr, nullptr, nullptr, nullptr};
  TcxTimeEdit* FTimeEdit = nullptr;
  TcxClock* FClock = nullptr;
  std::unique_ptr<TMonthListBox> FMonthListBox;
  std::unique_ptr<TcxTimer> FArrowTimer;
  int FTimerArrow = -1;
  int FHotCaption = 0;
  bool FLayoutValid = false;
  TRect FArrowRects[4]{};
  TRect FMonthCaptionRect{}, FYearCaptionRect{}, FHeaderRect{}, FGridRect{}, FDateTimeRect{};
  TRect FInsets{};
};

// The calendar inside the date editor's popup.
class TcxPopupCalendar : public TcxCustomCalendar {
  BX_CLASS(TcxPopupCalendar, TcxCustomCalendar)
public:
  explicit TcxPopupCalendar(TComponent* AOwner);
  ~TcxPopupCalendar() override;

  TcxCustomDateEdit* Edit() const { return FEdit; }
  void SetEdit(TcxCustomDateEdit* Value);
  void HidePopups(TcxEditCloseUpReason AReason) override;
  bool TracksHotCaptions() override;
  void KeyDown(uint16_t& Key, TShiftState Shift) override;
  void Notification(TComponent* AComponent, TOperation Operation) override;

  Event<void(TcxEditCloseUpReason AReason)> OnCloseRequest;

protected:
  void MouseMove(TShiftState Shift, int X, int Y) override;

private:
  TcxCustomDateEdit* FEdit = nullptr;
};

// ---- Date editor settings ----------------------------------------------------------------------------------

class TcxDateEditPropertiesValues : public TcxTextEditPropertiesValues {
  BX_CLASS(TcxDateEditPropertiesValues, TcxTextEditPropertiesValues)
public:
  static void PublishProperties(TPublisher<TcxDateEditPropertiesValues>& P);
  using TcxTextEditPropertiesValues::TcxTextEditPropertiesValues;

  bool DateButtons() const { return FDateButtons; }
  void SetDateButtons(bool Value);
  bool InputKind() const { return FInputKind; }
  void SetInputKind(bool Value);
  bool MaxDate() const { return MaxValue(); }
  void SetMaxDate(bool Value) { SetMaxValue(Value); }
  bool MinDate() const { return MinValue(); }
  void SetMinDate(bool Value) { SetMinValue(Value); }

  void RestoreDefaults() override;
  void Assign(TPersistent* Source) override;

private:
  bool FDateButtons = false, FInputKind = false;
};

class TcxCustomDateEditProperties : public TcxCustomPopupEditProperties {
  BX_CLASS(TcxCustomDateEditProperties, TcxCustomPopupEditProperties)
public:
  explicit TcxCustomDateEditProperties(TPersistent* AOwner);

  TcxDateEditPropertiesValues* AssignedValues() const {
    return static_cast<TcxDateEditPropertiesValues*>(TcxCustomEditProperties::AssignedValues());
  }
  bool ArrowsForYear() const { return FArrowsForYear; }
  void SetArrowsForYear(bool Value);
  // The stored buttons when assigned, else those of the kind.
  TDateButtons DateButtons() const;
  void SetDateButtons(TDateButtons Value);
  bool IsDateButtonsStored() const { return AssignedValues()->DateButtons(); }
  TDateOnError DateOnError() const { return FDateOnError; }
  void SetDateOnError(TDateOnError Value);
  // The stored kind when assigned, else that of the kind.
  TcxInputKind InputKind() const;
  void SetInputKind(TcxInputKind Value);
  bool IsInputKindStored() const { return AssignedValues()->InputKind(); }
  TcxCalendarKind Kind() const { return FKind; }
  void SetKind(TcxCalendarKind Value);
  bool SaveTime() const { return FSaveTime; }
  void SetSaveTime(bool Value);
  bool ShowTime() const { return FShowTime; }
  void SetShowTime(bool Value);
  bool YearsInMonthList() const { return FYearsInMonthList; }
  void SetYearsInMonthList(bool Value);
  TDateTime MaxDate() { return MaxValue(); }
  void SetMaxDate(TDateTime Value) { SetMaxValue(Value); }
  TDateTime MinDate() { return MinValue(); }
  void SetMinDate(TDateTime Value) { SetMinValue(Value); }

  // Text of the empty value (the mask's blanks; for editing a date and time with a picture
  // mask, with a zero time).
  String GetEmptyText(bool AForEditing);
  // Null for the empty texts and for unreadable text (unless DateOnError is deToday).
  Variant TextToDateValue(const String& AText);
  bool IsTimeShown(bool AForEditing, TDateTime AValue);
  // The text of a value; raises EConvertError "Could not convert to date" for a value that is
  // no string, date or number and for a string that reads as no date.
  String FormatDateValue(const Variant& AValue, bool AForEditing);
  // The editing text of a date (standard-mask form with a picture mask, with time for the
  // date-and-time kind).
  String DateToEditingText(TDateTime ADate);
  // Range bounds in effect (zero is never a bound; MinDate = MaxDate means none).
  bool IsMinDateInEffect();
  bool IsMaxDateInEffect();
  // The time item under a 1-based mask position (date and time with a picture mask only).
  bool GetTimeItemAt(Integer APosition, TcxTimeEditItem& AItem);
  // The blank of a 1-based mask position.
  char32_t BlankAt(Integer APosition);
  // Rebuilds the input mask from the kinds (without change notification).
  void UpdateMask();

  void Assign(TPersistent* Source) override;
  void Changed() override;
  TClass GetAssignedValuesClass() override { return TcxDateEditPropertiesValues::StaticClass(); }
  TClass GetContainerClass() override;
  TPopupWindowFactory GetPopupWindowClass() override;
  TcxMaskEditModeClass ModeClassForKind(TcxEditMaskKind AKind) override;
  int GetFormatOptions() override { return 3; }
  bool PostsValueOnPopupClose() override { return true; }
  bool FitsPopupToWorkArea() override { return false; }
  bool IsValueBoundChecked(int AKind) override;
  bool HasValueBounds() override;
  bool AcceptsEditValue(const Variant& AValue) override;
  bool AcceptTextValue(Variant& AValue) override;
  void PrepareDisplayValue(const Variant& AEditValue, Variant& ADisplayValue, bool AEditing) override;
  void ValidateDisplayValue(Variant& ADisplayValue, String& AErrorText, bool& AError, TcxCustomEdit* AEdit) override;
  void FormatChanged() override;

private:
  bool FArrowsForYear = true;
  TDateButtons FDateButtons{btnClear, btnToday};
  TDateOnError FDateOnError = deNoChange;
  TcxInputKind FInputKind = ikRegExpr;
  TcxCalendarKind FKind = ckDate;
  bool FSaveTime = true, FShowTime = true, FYearsInMonthList = true;
  bool FUpdatingMask = false;
  // The empty texts for display and for editing, made on first use after a change (the mask
  // mode builds them slowly, and every typed text is compared with them).
  String FEmptyTexts[2];
  bool FEmptyTextsValid = false;
  String BuildEmptyText(bool AForEditing);
};

class TcxDateEditProperties : public TcxCustomDateEditProperties {
  BX_CLASS(TcxDateEditProperties, TcxCustomDateEditProperties)
public:
  static void PublishProperties(TPublisher<TcxDateEditProperties>& P);
  using TcxCustomDateEditProperties::TcxCustomDateEditProperties;
};

// Adds the date editor to the registry of settings classes.
void cxRegisterDateEditProperties();

// The picture-mask mode of the date editor: each position's blank comes from the settings.
class TcxDateEditMaskStandardMode : public TcxMaskEditStandardMode {
  BX_CLASS(TcxDateEditMaskStandardMode, TcxMaskEditStandardMode)
  using TcxMaskEditStandardMode::TcxMaskEditStandardMode;
  char32_t BlankAt(Integer APosition) override;
};

// ---- Date editor -----------------------------------------------------------------------------------------------

class TcxDateEditPopupWindow : public TcxPopupEditPopupWindow {
  BX_CLASS(TcxDateEditPopupWindow, TcxPopupEditPopupWindow)
public:
  explicit TcxDateEditPopupWindow(TWinControl* AOwnerControl);

protected:
  void KeyDown(uint16_t& Key, TShiftState Shift) override;
};

class TcxCustomDateEdit : public TcxCustomPopupEdit {
  BX_CLASS(TcxCustomDateEdit, TcxCustomPopupEdit)
public:
  explicit TcxCustomDateEdit(TComponent* AOwner);
  TcxCustomDateEdit(TComponent* AOwner, bool AIsInplace);
  ~TcxCustomDateEdit() override;

  TcxCustomDateEditProperties* Properties() const {
    return static_cast<TcxCustomDateEditProperties*>(TcxCustomEdit::Properties());
  }
  TcxCustomDateEditProperties* ActiveProperties() {
    return static_cast<TcxCustomDateEditProperties*>(GetEffectiveProperties());
  }
  TcxPopupCalendar* Calendar() const { return FCalendar; }
  // The date of the value (NullDate for none); never raises.
  TDateTime Date();
  void SetDate(TDateTime Value);
  TDateTime SavedTime() const { return FSavedTime; }
  TDateTime OpeningValue() const { return FOpeningValue; }
  // The value the current text stands for (as if focused).
  Variant CurrentTextValue();
  // The calendar's choice taken into the editor (OnDateChosen).
  void DateChosen(TObject* Sender);

  TClass GetPropertiesClass() override { return TcxCustomDateEditProperties::StaticClass(); }
  void CreatePopupWindow() override;
  void OpenPopup() override;
  void ConfigurePopupWindow() override;
  void HandlePopupShown(TObject* Sender) override;
  void HandlePopupClosed(TObject* Sender) override;
  void PrepareValue(const Variant& ADisplayValue, Variant& AEditValue, bool AEditFocused) override;
  void ApplyEditValue(const Variant& Value, bool AIsUserAction) override;
  void ClearEditValue() override { SetDate(NullDate); }
  bool AcceptCharAt(char32_t& Ch, Integer APosition) override;
  void RefreshMaskedText() override {}
  void ApplyValueBounds() override;
  void HandleValueBoundsChanged() override;
  void DisplayValueToEditValue(const Variant& ADisplayValue) override;
  void SetSavedTime(TDateTime Value) { FSavedTime = Value; }
  void Notification(TComponent* AComponent, TOperation Operation) override;

private:
  void InitializeDateEdit();
  void CalendarCloseRequest(TcxEditCloseUpReason AReason);
  TcxPopupCalendar* FCalendar = nullptr;
  TDateTime FOpeningValue = NullDate;
  TDateTime FSavedTime = 0;
};

class TcxDateEdit : public TcxCustomDateEdit {
  BX_CLASS(TcxDateEdit, TcxCustomDateEdit)
public:
  static void PublishProperties(TPublisher<TcxDateEdit>& P);
  explicit TcxDateEdit(TComponent* AOwner);

  TcxDateEditProperties* Properties() const {
    return static_cast<TcxDateEditProperties*>(TcxCustomEdit::Properties());
  }
  void SetProperties(TcxDateEditProperties* Value) { TcxCustomEdit::Properties()->Assign(Value); }
  TcxDateEditProperties* ActiveProperties() {
    return static_cast<TcxDateEditProperties*>(GetEffectiveProperties());
  }
  TClass GetPropertiesClass() override { return TcxDateEditProperties::StaticClass(); }
};
