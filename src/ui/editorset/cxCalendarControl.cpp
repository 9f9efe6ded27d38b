// The month calendar: its children, the layout metrics and areas (computed on a font or setting
// change only), the date arithmetic of the grid, and the keyboard, mouse, wheel, arrow timer and
// button handling.

#include <algorithm>
#include <cmath>

#include "platform/gdi/Rects.h"
#include "platform/gdi/Text.h"
#include "platform/rtl/DateTime.h"
#include "platform/rtl/FormatSettings.h"
#include "platform/rtl/SysUtils.h"
#include "platform/win/Keys.h"
#include "platform/win/Windows.h"
#include "ui/editors/cxFormats.h"
#include "ui/editorset/cxCalendar.h"
#include "ui/foundation/dxThemeManager.h"

namespace {

constexpr TCalendarButton CalendarButtonOrder[4] = {btnToday, btnNow, btnClear, btnOk};

TDateTime FirstOfMonth(TDateTime ADate) {
  Word Y, M, D;
  DecodeDate(DateOnlyOf(ADate), Y, M, D);
  return ADate - (ADate - DateOnlyOf(ADate)) - (D - 1);
}

}  // namespace

// Follows the look of the "OK" button, whose painter gives the calendar its colours and some of
// its metrics (the Office 11 header is one pixel lower).
class TcxCustomCalendar::TPainterLookListener final : public IcxLookAndFeelMasterListener {
public:
  TPainterLookListener(TcxCustomCalendar* ACalendar, TcxLookAndFeel* ALook) : FCalendar(ACalendar), FLook(ALook) {
    FLook->AddChangeListener(this);
  }
  ~TPainterLookListener() {
    if (FLook) FLook->RemoveChangeListener(this);
  }
  TPainterLookListener(const TPainterLookListener&) = delete;
  TPainterLookListener& operator=(const TPainterLookListener&) = delete;
  TObject* GetListenerObject() override { return FCalendar; }
  void MasterChanged(TcxLookAndFeel*, TcxLookAndFeelValues) override { FCalendar->PainterLookChanged(); }
  void MasterDestroying(TcxLookAndFeel*) override { FLook = nullptr; }

private:
  TcxCustomCalendar* FCalendar;
  TcxLookAndFeel* FLook;
};

TcxCustomCalendar::TcxCustomCalendar(TComponent* AOwner) : TcxControl(AOwner) {
  SetControlStyle((ControlStyle() + csCaptureMouse + csOpaque) - csClickEvents - csDoubleClicks);
  SetKeys(TcxKeySet{kAll, kArrows, kChars, kTab});
  SetScrollBars(ssNone);
  FSelectDate = Date();
  FFirstDate = FirstOfMonth(FSelectDate);
  SetBounds(Left(), Top(), 20, 20);
  CreateChildren();
  FArrowTimer = std::make_unique<TcxTimer>(nullptr);
  FArrowTimer->SetEnabled(false);
  FArrowTimer->SetInterval(200);
  FArrowTimer->SetOnTimer(TNotifyEvent(this, &TcxCustomCalendar::ArrowTimerFired));
  FMonthListBox = std::make_unique<TMonthListBox>(this);
  FPainterLookListener = std::make_unique<TPainterLookListener>(this, FButtons[btnOk]->LookAndFeel());
}

TcxCustomCalendar::~TcxCustomCalendar() {
  FPainterLookListener.reset();
  FArrowTimer.reset();
  StopMouseTracking(this);
  FMonthListBox.reset();
}

void TcxCustomCalendar::CreateChildren() {
  static const char* const Captions[4] = {"Clear", "Now", "Today", "OK"};
  for (TCalendarButton B : CalendarButtonOrder) {
    auto* Button = new TcxButton(this);
    Button->SetCaption(TranslateResourceText(Captions[B]));
    Button->SetTag(NativeInt(B));
    Button->SetUseSystemPaint(false);
    Button->SetVisible(false);
    Button->OnClick = TNotifyEvent(this, &TcxCustomCalendar::HandleButtonClick);
    FButtons[B] = Button;
  }
  FButtons[btnOk]->SetDefault(true);
  FTimeEdit = new TcxTimeEdit(this);
  FTimeEdit->Properties()->SetCircular(true);
  FTimeEdit->Properties()->OnChange = TNotifyEvent(this, &TcxCustomCalendar::TimeEditChanged);
  FTimeEdit->SetVisible(false);
  FClock = new TcxClock(this);
  FClock->SetTabStop(false);
  FClock->SetVisible(false);
}

// ---- Settings ------------------------------------------------------------------------------------------------

void TcxCustomCalendar::SetKind(TcxCalendarKind Value) {
  if (Value == FKind) return;
  FKind = Value;
  if (FKind == ckDateTime)
    SetControlStyle(ControlStyle() + csClickEvents + csDoubleClicks);
  else
    SetControlStyle(ControlStyle() - csClickEvents - csDoubleClicks);
  RecalculateLayout();
}

void TcxCustomCalendar::SetArrowsForYear(bool Value) {
  if (Value == FArrowsForYear) return;
  FArrowsForYear = Value;
  RecalculateLayout();
}

void TcxCustomCalendar::SetDateButtons(TDateButtons Value) {
  if (Value == FDateButtons) return;
  FDateButtons = Value;
  FButtons[btnClear]->SetVisible(Value.Contains(btnClear));
  FButtons[btnNow]->SetVisible(Value.Contains(btnNow));
  FButtons[btnToday]->SetVisible(Value.Contains(btnToday));
  RecalculateLayout();
}

void TcxCustomCalendar::SetFlat(bool Value) {
  if (Value == FFlat) return;
  FFlat = Value;
  RecalculateLayout();
}

void TcxCustomCalendar::PainterLookChanged() {
  if (ComponentState().Contains(csDestroying)) return;
  RecalculateLayout();
}

TcxTimeEditTimeFormat TcxCustomCalendar::TimeFormat() const { return FTimeEdit->Properties()->TimeFormat(); }

void TcxCustomCalendar::SetTimeFormat(TcxTimeEditTimeFormat Value) {
  if (Value == TimeFormat()) return;
  FTimeEdit->Properties()->SetTimeFormat(Value);
  RecalculateLayout();
}

bool TcxCustomCalendar::Use24HourFormat() const { return FTimeEdit->Properties()->Use24HourFormat(); }

void TcxCustomCalendar::SetUse24HourFormat(bool Value) {
  if (Value == Use24HourFormat()) return;
  FTimeEdit->Properties()->SetUse24HourFormat(Value);
  RecalculateLayout();
}

TcxLookAndFeelPainterClass TcxCustomCalendar::CalendarPainter() const {
  return FButtons[btnOk]->LookAndFeel()->GetPainter();
}

bool TcxCustomCalendar::IsOffice11() const { return CalendarPainter()->StyleCode() == cxStyleOffice11; }

bool TcxCustomCalendar::IsThemed() const { return CalendarPainter()->StyleCode() == cxStyleWinXP; }

bool TcxCustomCalendar::IsNativeStyleWanted() const {
  return FButtons[btnToday]->LookAndFeel()->GetNativeStyle() && AreThemesAvailable();
}

// ---- Dates -------------------------------------------------------------------------------------------------------

TDateTime TcxCustomCalendar::GetCellDate(int ACol, int ARow) const {
  const TDateTime D = FFirstDate;
  const Integer I = LocalWeekDayIndex(D);
  TDateTime Result = D - I + 7 * ARow + ACol;
  // A month that begins on the first day of the week shows the previous month's last week first.
  if (I == 0 && GetMinDateValue() < D) Result -= 7;
  return Result;
}

TDateTime TcxCustomCalendar::GetFirstVisibleDate() const {
  const Integer I = LocalWeekDayIndex(FFirstDate);
  return I == 0 ? FFirstDate - 7 : FFirstDate - I;
}

TDateTime TcxCustomCalendar::GetLastDateOfMonth() const {
  Word Y, M, D;
  DecodeDate(FFirstDate, Y, M, D);
  return FFirstDate + MonthDayCount(Y, M) - 1;
}

TDateTime TcxCustomCalendar::GetLastVisibleDate() const {
  Word Y, M, D;
  DecodeDate(FFirstDate, Y, M, D);
  const Integer I = LocalWeekDayIndex(FFirstDate);
  TDateTime Result = GetLastDateOfMonth() + 42 - MonthDayCount(Y, M) - I;
  if (I == 0) Result -= 7;
  return Result;
}

void TcxCustomCalendar::SetFirstDate(TDateTime Value) {
  if (!IsDateInRange(Value)) return;
  const TDateTime Day = DateOnlyOf(Value);
  Word Y, M, D;
  DecodeDate(Day, Y, M, D);
  const TDateTime First = Day - (D - 1);
  if (First == FFirstDate) return;
  FFirstDate = First;
  Invalidate();
}

void TcxCustomCalendar::InternalSelectDate(TDateTime ADate, bool AShow) {
  if (ADate == FSelectDate) return;
  if (ADate != NullDate && !IsDateInRange(ADate)) return;
  FSelectDate = ADate;
  if (AShow && ADate != NullDate) SetFirstDate(DateOnlyOf(ADate));
  if (AShow || FKind == ckDateTime)
    Invalidate();
  else
    InvalidateGrid();
}

void TcxCustomCalendar::SelectAndShowDate(TDateTime ADate) { InternalSelectDate(ADate, true); }

void TcxCustomCalendar::StepPeriod(int AArrow) {
  Word Y, M, D;
  DecodeDate(FFirstDate, Y, M, D);
  Integer Year = Y, Month = M;
  switch (AArrow) {
    case 0: --Month; break;
    case 1: ++Month; break;
    case 2: --Year; break;
    case 3: ++Year; break;
    default: return;
  }
  if (Month < 1) {
    Month = 12;
    --Year;
  } else if (Month > 12) {
    Month = 1;
    ++Year;
  }
  // A year outside the range encodes as a value that is no date: no change.
  SetFirstDate(EncodeDateChecked(Year, Month, 1));
}

TDateTime TcxCustomCalendar::GetDateAtPoint(const TPoint& P) {
  if (!RectContainsPoint(ClientRect(), P)) return NullDate;
  const int Left = FGridRect.left + FMetrics.SideWidth, Right = FGridRect.right - FMetrics.SideWidth;
  const int Top = FGridRect.top + FMetrics.DaysOfWeekHeight, Bottom = Top + 6 * FMetrics.RowHeight;
  if (P.x < Left || P.x >= Right || P.y < Top || P.y >= Bottom || FMetrics.ColWidth <= 0 || FMetrics.RowHeight <= 0)
    return NullDate;
  return GetCellDate((P.x - Left) / FMetrics.ColWidth, (P.y - Top) / FMetrics.RowHeight);
}

String TcxCustomCalendar::MonthCaptionText() const {
  Word Y, M, D;
  DecodeDate(FFirstDate, Y, M, D);
  const String& Month = FormatSettings().LongMonthNames[size_t(M - 1)];
  return FArrowsForYear ? Month : Month + " " + IntToStr(Y);
}

String TcxCustomCalendar::YearCaptionText() const { return IntToStr(YearOf(FFirstDate)); }

// ---- Layout -----------------------------------------------------------------------------------------------------

int TcxCustomCalendar::GetButtonGap() { return Font()->Size() / 2; }

TPoint TcxCustomCalendar::GetMargins() { return TPoint{FMetrics.MarginX, FMetrics.MarginY}; }

void TcxCustomCalendar::CalculateMetrics() {
  TcxCanvas& C = *Canvas();
  C.SetFont(*Font());
  const int Size = Font()->Size();
  const SIZE Zero = C.TextExtent("0");
  TcxCalendarMetrics& M = FMetrics;
  M.ColWidth = 3 * Zero.cx;
  M.SideWidth = 2 * Zero.cx;
  M.RowHeight = Zero.cy + 2;
  M.DaysOfWeekHeight = M.RowHeight + 1;
  M.HeaderHeight = Zero.cy + 5;
  if (FKind == ckDate && IsOffice11()) --M.HeaderHeight;
  M.ButtonHeight = MulDiv(C.TextHeight("Wg"), 20, 13) + 1;
  int Widest = 0;
  for (TCalendarButton B : CalendarButtonOrder) {
    const bool Shown = B == btnOk ? FKind == ckDateTime
                       : B == btnNow ? FKind == ckDateTime && FDateButtons.Contains(btnNow)
                                     : FDateButtons.Contains(B);
    if (Shown) Widest = std::max(Widest, C.TextWidth(FButtons[B]->Caption()));
  }
  M.ButtonWidth = Widest + M.ColWidth;
  if (FKind == ckDateTime) {
    int Bar = MulDiv(Size, 5, 4) + 1;
    if (Bar % 2 == 0) ++Bar;
    M.ButtonsRegionHeight = Bar + M.ButtonHeight;
  } else {
    M.ButtonsRegionHeight = MulDiv(Size, 3, 4) + GetButtonGap() + M.ButtonHeight - 1;
  }
  M.MarginX = M.MarginY = MulDiv(Size, 3, 4);
  M.CalendarWidth = 2 * M.SideWidth + 7 * M.ColWidth;
  FInsets = FKind == ckDate && IsOffice11() ? TRect{2, 2, 2, 0} : TRect{};
  // The time editor's size for the value 0 in the calendar canvas with the editor's style.
  M.TimeEditWidth = M.TimeEditHeight = 0;
  if (FKind == ckDateTime) {
    TSize S{0, 0};
    TcxEditSizeProperties SizeProperties;
    FTimeEdit->ActiveProperties()->MeasureEditSize(C, FTimeEdit->Style(), false, Variant(0.0), S, SizeProperties);
    C.SetFont(*Font());
    M.TimeEditWidth = S.cx + Zero.cx;
    M.TimeEditHeight = FTimeEdit->Height();
  }
}

TSize TcxCustomCalendar::CalculateSize() {
  TcxCalendarMetrics& M = FMetrics;
  int H = M.DaysOfWeekHeight + 6 * M.RowHeight + M.HeaderHeight + 1;
  if (FKind == ckDateTime || FDateButtons.Contains(btnToday) || FDateButtons.Contains(btnClear))
    H += M.ButtonsRegionHeight;
  if (FKind == ckDateTime)
    H += M.MarginY + M.HeaderHeight + GetButtonGap();
  else
    H += 1;
  H += FInsets.top;
  int W = M.CalendarWidth;
  if (FKind == ckDateTime) {
    // The clock column follows from the height, which does not depend on it.
    const int C = (M.ButtonsRegionHeight - M.ButtonHeight - 1) / 2;
    M.ClockSize = std::max(0, H - M.HeaderHeight - M.MarginY - M.ButtonsRegionHeight - M.TimeEditHeight - 3 * C);
    M.RightColumnWidth = 2 * C + std::max(M.ClockSize, M.TimeEditWidth);
    W += 2 * M.MarginX + M.ColWidth + M.RightColumnWidth;
  } else {
    M.ClockSize = M.RightColumnWidth = 0;
  }
  return TSize{W, H};
}

bool TcxCustomCalendar::CanResize(int& NewWidth, int& NewHeight) {
  if (FLayoutValid) {
    const TSize S = CalculateSize();
    NewWidth = S.cx;
    NewHeight = S.cy;
  }
  return TcxControl::CanResize(NewWidth, NewHeight);
}

void TcxCustomCalendar::RecalculateLayout() {
  if (!HandleAllocated()) return;
  const bool DateTime = FKind == ckDateTime;
  for (TCalendarButton B : CalendarButtonOrder) FButtons[B]->SetTabStop(DateTime);
  FTimeEdit->SetTabStop(DateTime);
  FTimeEdit->SetTabOrder(0);
  FButtons[btnToday]->SetTabOrder(1);
  FButtons[btnNow]->SetTabOrder(2);
  FButtons[btnClear]->SetTabOrder(3);
  FButtons[btnOk]->SetTabOrder(4);
  SetKeys(DateTime ? TcxKeySet{kArrows, kChars} : TcxKeySet{kAll, kArrows, kChars, kTab});
  FTimeEdit->SetParentFont(false);
  FTimeEdit->Style()->SetFont(Font());
  for (TCalendarButton B : CalendarButtonOrder) FButtons[B]->Font()->Assign(Font());
  CalculateMetrics();
  FLayoutValid = true;
  const TSize S = CalculateSize();
  SetBounds(Left(), Top(), S.cx, S.cy);
  LayoutChildren();
  CalculateAreas();
  Invalidate();
}

void TcxCustomCalendar::LayoutChildren() {
  if (!HandleAllocated()) return;
  const TcxCalendarMetrics& M = FMetrics;
  const bool DateTime = FKind == ckDateTime;
  FButtons[btnClear]->SetVisible(FDateButtons.Contains(btnClear));
  FButtons[btnNow]->SetVisible(DateTime && FDateButtons.Contains(btnNow));
  FButtons[btnToday]->SetVisible(FDateButtons.Contains(btnToday));
  FButtons[btnOk]->SetVisible(DateTime);
  FClock->SetVisible(DateTime);
  FTimeEdit->SetVisible(DateTime);
  const int W = ClientWidth(), H = ClientHeight(), BW = M.ButtonWidth, BH = M.ButtonHeight;
  if (!DateTime) {
    const int Top = H + GetButtonGap() - M.ButtonsRegionHeight, Block = M.CalendarWidth;
    TcxButton* Today = FButtons[btnToday];
    TcxButton* Clear = FButtons[btnClear];
    if (Today->Visible() && Clear->Visible()) {
      Today->SetBounds((Block - 2 * BW) / 3, Top, BW + 1, BH);
      Clear->SetBounds(Block - BW - (Block - 2 * BW) / 3, Top, BW + 1, BH);
    } else {
      for (TcxButton* B : {Today, Clear})
        if (B->Visible()) B->SetBounds((Block - BW) / 2, Top, BW + 1, BH);
    }
    return;
  }
  std::vector<TcxButton*> Shown;
  for (TCalendarButton B : CalendarButtonOrder)
    if (FButtons[B]->Visible()) Shown.push_back(FButtons[B]);
  const int Size = Font()->Size(), S = MulDiv(Size, 5, 4);
  const int Top = H - M.ButtonsRegionHeight + 1 + (M.ButtonsRegionHeight - 1 - BH) / 2;
  const int LastLeft = W - S - BW - 1;
  for (size_t I = 0; I < Shown.size(); ++I) {
    int Left;
    if (I + 1 == Shown.size())
      Left = LastLeft;
    else if (Shown.size() == 2)
      Left = LastLeft - S - (BW + 1);
    else
      Left = S + int(I) * (BW + 1 + S);
    Shown[I]->SetBounds(Left, Top, BW + 1, BH);
  }
  const int C = (M.ButtonsRegionHeight - BH - 1) / 2;
  const int TEH = FTimeEdit->Height();
  FTimeEdit->SetBounds(W - M.MarginX - M.ClockSize - 2 * C + (M.ClockSize + 2 * C - M.TimeEditWidth) / 2,
                       H - M.ButtonsRegionHeight - TEH - C, M.TimeEditWidth, TEH);
  FTimeEdit->SetSelection(0, 0);
  FClock->SetBounds(W - M.MarginX - C - M.ClockSize, M.MarginY + M.HeaderHeight + C, M.ClockSize, M.ClockSize);
}

void TcxCustomCalendar::CalculateAreas() {
  const TcxCalendarMetrics& M = FMetrics;
  const bool DateTime = FKind == ckDateTime;
  const int E = DateTime ? 1 : (FFlat ? 0 : 1);
  const int W = M.CalendarWidth, AW = M.ColWidth - 2;
  const int Top = FInsets.top;
  for (TRect& R : FArrowRects) R = TRect{};
  FYearCaptionRect = TRect{};
  FArrowRects[0] = TRect{FInsets.left + E, Top + E, FInsets.left + E + AW, Top + E + M.HeaderHeight - 1};
  const int LastRight = W - FInsets.right - E;
  const int Last = FArrowsForYear ? 3 : 1;
  FArrowRects[Last] = TRect{LastRight - AW, Top + E, LastRight, Top + E + M.HeaderHeight - 1};
  if (!FArrowsForYear) {
    FMonthCaptionRect = TRect{FArrowRects[0].right, Top, FArrowRects[1].left, Top + M.HeaderHeight};
  } else {
    TcxCanvas& C = *Canvas();
    C.SetFont(*Font());
    int MonthWidth = 0;
    for (const String& Name : FormatSettings().LongMonthNames) MonthWidth = std::max(MonthWidth, C.TextWidth(Name));
    const int YearWidth = C.TextWidth("9999");
    const int Free = W - 2 * E - FInsets.left - FInsets.right - MonthWidth - YearWidth - 4 * M.ColWidth + 8;
    const int Left1 = FArrowRects[0].right + MonthWidth + (MonthWidth + YearWidth > 0 ? MonthWidth * Free / (MonthWidth + YearWidth) : 0);
    FArrowRects[1] = TRect{Left1, Top + E, Left1 + AW, FArrowRects[0].bottom};
    FArrowRects[2] = TRect{FArrowRects[1].right, Top + E, FArrowRects[1].right + AW, FArrowRects[0].bottom};
    FMonthCaptionRect = TRect{FArrowRects[0].right, Top, FArrowRects[1].left, Top + M.HeaderHeight};
    FYearCaptionRect = TRect{FArrowRects[2].right, Top, FArrowRects[3].left, Top + M.HeaderHeight};
  }
  FHeaderRect = TRect{0, FMonthCaptionRect.top, W, FMonthCaptionRect.bottom};
  FGridRect = TRect{0, FHeaderRect.bottom + 1, W, FHeaderRect.bottom + 1 + M.DaysOfWeekHeight + 6 * M.RowHeight + 1};
  FDateTimeRect = TRect{};
  if (DateTime) {
    FDateTimeRect = TRect{0, 0, ClientWidth(), M.HeaderHeight};
    if (IsOffice11()) FDateTimeRect = TRect{2, 2, ClientWidth() - 2, M.HeaderHeight};
    const int DX = M.MarginX, DY = M.MarginY + FDateTimeRect.bottom;
    auto Move = [&](TRect& R) {
      if (R.right > R.left) R = OffsetRectBy(R, DX, DY);
    };
    for (TRect& R : FArrowRects) Move(R);
    Move(FMonthCaptionRect);
    Move(FYearCaptionRect);
    Move(FHeaderRect);
    Move(FGridRect);
  }
}

void TcxCustomCalendar::AttachScrollBarControls() {
  TcxControl::AttachScrollBarControls();
  for (TCalendarButton B : CalendarButtonOrder) FButtons[B]->SetParent(this);
  FTimeEdit->SetParent(this);
  FClock->SetParent(this);
}

void TcxCustomCalendar::CreateWnd() {
  TcxControl::CreateWnd();
  HandleFontChange();
}

void TcxCustomCalendar::HandleFontChange() {
  TcxControl::HandleFontChange();
  RecalculateLayout();
}

// ---- Hit tests and repainting -------------------------------------------------------------------------------------

int TcxCustomCalendar::ArrowAt(const TPoint& P) const {
  for (int I = 0; I < ArrowCount(); ++I)
    if (RectContainsPoint(FArrowRects[I], P)) return I;
  return -1;
}

int TcxCustomCalendar::CaptionAt(const TPoint& P) const {
  if (RectContainsPoint(FMonthCaptionRect, P)) return 1;
  if (FArrowsForYear && RectContainsPoint(FYearCaptionRect, P)) return 2;
  return 0;
}

TRect TcxCustomCalendar::CaptionDrawRect(int ACaption) const {
  TRect R = ACaption == 1 ? FMonthCaptionRect : ACaption == 2 ? FYearCaptionRect : TRect{};
  if (R.right <= R.left) return R;
  const int E = FKind == ckDateTime ? 1 : (FFlat ? 0 : 1);
  R.top += E;
  R.bottom -= 1;
  return R;
}

void TcxCustomCalendar::InvalidateGrid() {
  if (!HandleAllocated()) return;
  TRect R = FGridRect;
  R.top += FMetrics.DaysOfWeekHeight;
  const RECT Rect = RECT(R);
  InvalidateRect(Handle(), &Rect, FALSE);
}

void TcxCustomCalendar::InvalidateCaption(int ACaption) {
  if (!HandleAllocated() || ACaption == 0) return;
  const RECT Rect = RECT(ACaption == 1 ? FMonthCaptionRect : FYearCaptionRect);
  InvalidateRect(Handle(), &Rect, FALSE);
}

void TcxCustomCalendar::UpdateHotCaption() {
  if (!HandleAllocated()) return;
  if ((FMonthListBox && FMonthListBox->Visible()) || GetCapture()) return;
  int Hot = 0;
  if (TracksHotCaptions()) {
    const TPoint P = ScreenToClient(GetMouseCursorPos());
    if (RectContainsPoint(ClientRect(), P)) Hot = CaptionAt(P);
  }
  if (Hot == FHotCaption) return;
  const int Old = FHotCaption;
  FHotCaption = Hot;
  InvalidateCaption(Old);
  InvalidateCaption(Hot);
}

// ---- Keyboard --------------------------------------------------------------------------------------------------------

void TcxCustomCalendar::KeyDown(uint16_t& Key, TShiftState Shift) {
  const TDateTime D = FSelectDate;
  const bool CtrlOnly = Shift == TShiftState{ssCtrl};
  TDateTime Next = D;
  bool Move = true;
  switch (Key) {
    case VK_LEFT: Next = D - 1; break;
    case VK_RIGHT: Next = D + 1; break;
    case VK_UP:
    case VK_DOWN:
      if (Shift == TShiftState{ssAlt})
        Move = false;
      else
        Next = D + (Key == VK_UP ? -7 : 7);
      break;
    case VK_HOME:
      Next = CtrlOnly ? FirstOfMonth(D) : D - LocalWeekDayIndex(D);
      break;
    case VK_END:
      if (CtrlOnly) {
        Word Y, M, Day;
        DecodeDate(DateOnlyOf(D), Y, M, Day);
        Next = FirstOfMonth(D) + MonthDayCount(Y, M) - 1;
      } else {
        Next = D + 6 - LocalWeekDayIndex(D);
      }
      break;
    case VK_PRIOR:
    case VK_NEXT: {
      if (!IsDateInRange(D)) {
        Move = false;
        break;
      }
      Word Y, M, Day;
      DecodeDate(DateOnlyOf(D), Y, M, Day);
      ShiftMonths(Y, M, Key == VK_PRIOR ? -1 : 1);
      // The checked encoding: past December 9999 or before year 100 the key does nothing.
      Next = EncodeDateChecked(Y, M, std::min<Integer>(Day, MonthDayCount(Y, M)));
      break;
    }
    default: Move = false; break;
  }
  if (Move && IsDateInRange(D)) SelectAndShowDate(Next);
  TcxControl::KeyDown(Key, Shift);
}

// ---- Mouse -------------------------------------------------------------------------------------------------------------

void TcxCustomCalendar::MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y) {
  TcxObjectLinkScope Link(this);
  TcxControl::MouseDown(Button, Shift, X, Y);
  if (!Link.Alive()) return;
  UpdateHotCaption();
  if (Button != mbLeft) return;
  FTimerArrow = -1;
  const TPoint P{X, Y};
  const TDateTime D = GetDateAtPoint(P);
  if (D != NullDate) {
    InternalSelectDate(D, false);
    return;
  }
  const int Arrow = ArrowAt(P);
  if (Arrow >= 0) {
    StepPeriod(Arrow);
    FTimerArrow = Arrow;
    FArrowTimer->SetEnabled(true);
    return;
  }
  if (RectContainsPoint(CaptionDrawRect(1), P)) FMonthListBox->Popup(this);
}

void TcxCustomCalendar::MouseMove(TShiftState Shift, int X, int Y) {
  if (HandleAllocated() && !IsMouseTracking(this)) StartMouseTracking(this, ClientRect(), this);
  if (FArrowTimer->Enabled()) return;
  TcxObjectLinkScope Link(this);
  TcxControl::MouseMove(Shift, X, Y);
  if (!Link.Alive()) return;
  UpdateHotCaption();
  if (Shift.Contains(ssLeft)) {
    const TDateTime D = GetDateAtPoint(TPoint{X, Y});
    if (D != NullDate) InternalSelectDate(D, false);
  }
}

void TcxCustomCalendar::MouseUp(TMouseButton Button, TShiftState Shift, int X, int Y) {
  TcxObjectLinkScope Link(this);
  TcxControl::MouseUp(Button, Shift, X, Y);
  if (!Link.Alive()) return;
  // A press on an arrow ends here, even when the timer already stopped with the capture.
  if (FTimerArrow >= 0 || FArrowTimer->Enabled()) {
    StopArrowTimer();
    return;
  }
  if (Button != mbLeft) return;
  const TPoint P{X, Y};
  if (FKind == ckDate) {
    if (!RectContainsPoint(ClientRect(), P) || CaptionAt(P) != 0) return;
    const bool OnDay = GetDateAtPoint(P) != NullDate;
    HidePopups(crEnter);
    if (Link.Alive() && OnDay) FireDateChosen();
  } else if (FSelectDate != NullDate) {
    SetFirstDate(FSelectDate);
  }
}

void TcxCustomCalendar::DblClick() {
  TcxObjectLinkScope Link(this);
  TcxControl::DblClick();
  if (!Link.Alive() || FKind != ckDateTime) return;
  const TDateTime D = GetDateAtPoint(ScreenToClient(GetMouseCursorPos()));
  if (D == NullDate) return;
  SelectAndShowDate(D);
  HidePopups(crEnter);
  if (Link.Alive()) FireDateChosen();
}

bool TcxCustomCalendar::DoMouseWheel(TShiftState Shift, int WheelDelta, TPoint MousePos) {
  TcxObjectLinkScope Link(this);
  if (TcxControl::DoMouseWheel(Shift, WheelDelta, MousePos)) return true;
  if (!Link.Alive()) return true;
  if (FMonthListBox->Visible()) return false;
  const TPoint P = ScreenToClient(MousePos);
  const int Caption = CaptionAt(P);
  if (Caption == 0) return false;
  if (Caption == 1)
    StepPeriod(WheelDelta > 0 ? 0 : 1);
  else
    StepPeriod(WheelDelta > 0 ? 2 : 3);
  return true;
}

void TcxCustomCalendar::ArrowTimerFired(TObject*) {
  if (!HandleAllocated()) return;
  const int Arrow = ArrowAt(ScreenToClient(GetMouseCursorPos()));
  if (Arrow >= 0) StepPeriod(Arrow);
}

void TcxCustomCalendar::StopArrowTimer() {
  FArrowTimer->SetEnabled(false);
  FTimerArrow = -1;
}

void TcxCustomCalendar::Dispatch(TMessage& Message) {
  // Losing the mouse stops the arrows: without a held button no arrow may step.
  if (Message.Msg == WM_CAPTURECHANGED && FArrowTimer) FArrowTimer->SetEnabled(false);
  TcxControl::Dispatch(Message);
}

void TcxCustomCalendar::DoMouseEnter(TControl* AControl) {
  TcxControl::DoMouseEnter(AControl);
  UpdateHotCaption();
  if (HandleAllocated()) StartMouseTracking(this, ClientRect(), this);
}

void TcxCustomCalendar::DoMouseLeave(TControl* AControl) {
  TcxControl::DoMouseLeave(AControl);
  UpdateHotCaption();
  StopMouseTracking(this);
}

void TcxCustomCalendar::MouseLeave() {
  UpdateHotCaption();
  StopMouseTracking(this);
}

// ---- Choosing ------------------------------------------------------------------------------------------------------

void TcxCustomCalendar::FireDateChosen() { OnDateChosen(this); }

void TcxCustomCalendar::HidePopups(TcxEditCloseUpReason) {
  FArrowTimer->SetEnabled(false);
  FMonthListBox->ScrollTimer()->SetEnabled(false);
  if (FMonthListBox->Visible()) FMonthListBox->CloseUp();
}

void TcxCustomCalendar::HandleButtonClick(TObject* Sender) {
  auto* Component = dynamic_cast<TComponent*>(Sender);
  if (!Component) return;
  TDateTime Value = NullDate;
  switch (TCalendarButton(Component->Tag())) {
    case btnClear: Value = NullDate; break;
    case btnNow: Value = Now(); break;
    case btnToday: {
      const TDateTime Today = Date();
      Value = Today + DateTimeSign(Today) * FClock->Time();
      break;
    }
    case btnOk:
      Value = FSelectDate == NullDate ? NullDate : FSelectDate + DateTimeSign(FSelectDate) * FClock->Time();
      break;
  }
  const TDateTime Time = Value == NullDate ? 0 : std::fabs(TimePartOf(Value));
  FClock->SetTime(Time);
  FTimeEdit->SetTime(Time);
  SelectAndShowDate(Value);
  TcxObjectLinkScope Link(this);
  FireDateChosen();
  if (!Link.Alive()) return;
  HidePopups(crEnter);
}

void TcxCustomCalendar::TimeEditChanged(TObject*) {
  FClock->SetTime(FTimeEdit->Time());
  if (!HandleAllocated()) return;
  const int In = FFlat ? 0 : 1;
  const RECT R{In, In, ClientWidth() - In, FMetrics.HeaderHeight - 1};
  InvalidateRect(Handle(), &R, FALSE);
}
