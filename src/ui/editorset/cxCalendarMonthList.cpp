// The month list that drops over the calendar's month caption: rows of months around the shown
// one (with years) or January to December of its year, hot tracking, scrolling by a timer whose
// interval shrinks with the distance of the mouse past the list, and the choice on release.

#include <algorithm>
#include <cstdlib>

#include "platform/gdi/DC.h"
#include "platform/gdi/Text.h"
#include "platform/rtl/DateTime.h"
#include "platform/rtl/FormatSettings.h"
#include "platform/rtl/SysUtils.h"
#include "platform/win/Windows.h"
#include "ui/editorset/cxCalendar.h"

TMonthListBox::TMonthListBox(TcxCustomCalendar* ACalendar) : TcxCustomPopupWindow(ACalendar), FCalendar(ACalendar) {
  SetTakeFocus(false);
  SetFollowOwnerTopmost(true);
  SetModal(false);
  SetControlStyle(ControlStyle() + csCaptureMouse + csOpaque + csClickEvents);
  FScrollTimer = std::make_unique<TcxTimer>(nullptr);
  FScrollTimer->SetEnabled(false);
  FScrollTimer->SetInterval(200);
  FScrollTimer->SetOnTimer(TNotifyEvent(this, &TMonthListBox::ScrollTimerFired));
}

TMonthListBox::~TMonthListBox() { FScrollTimer.reset(); }

bool TMonthListBox::YearsMode() const { return !FCalendar->ArrowsForYear() || FCalendar->YearsInMonthList(); }

void TMonthListBox::RowMonth(int ARow, Word& AYear, Word& AMonth) const {
  AYear = FBaseYear;
  AMonth = FBaseMonth;
  ShiftMonths(AYear, AMonth, FTopIndex + ARow);
}

bool TMonthListBox::IsRowInRange(int ARow) const {
  Word Y, M;
  RowMonth(ARow, Y, M);
  return Y >= MinYear && Y <= MaxYear;
}

String TMonthListBox::RowText(int ARow) const {
  Word Y, M;
  RowMonth(ARow, Y, M);
  String Text = FormatSettings().LongMonthNames[size_t(M - 1)];
  if (YearsMode()) Text += " " + IntToStr(Y);
  return Text;
}

TRect TMonthListBox::RowRect(int ARow) const {
  return TRect{1, 1 + ARow * FRowHeight, Width() - 1, 1 + (ARow + 1) * FRowHeight};
}

void TMonthListBox::SetHotRow(int Value) {
  if (!HandleAllocated() || Value == FHotRow) return;
  if (Value >= 0 && !IsRowInRange(Value)) Value = -1;
  if (Value == FHotRow) return;
  const int Old = FHotRow;
  FHotRow = Value;
  for (int Row : {Old, Value})
    if (Row >= 0) {
      const RECT R = RECT(RowRect(Row));
      InvalidateRect(Handle(), &R, FALSE);
    }
}

void TMonthListBox::Popup(TWinControl*) {
  if (IsOpen()) return;
  const TcxCalendarMetrics& M = FCalendar->Metrics();
  FRowCount = YearsMode() ? 7 : 12;
  Font()->Assign(FCalendar->Font());
  FRowHeight = std::max(1, M.HeaderHeight - 2);
  const int W = 6 * M.ColWidth + 2, H = FRowCount * FRowHeight + 2;
  SetBounds(Left(), Top(), W, H);
  Word Day;
  DecodeDate(FCalendar->FirstDate(), FBaseYear, FBaseMonth, Day);
  FTopIndex = YearsMode() ? -3 : 1 - FBaseMonth;
  FHotRow = -1;
  FScrollDirection = 0;
  const TRect Caption = FCalendar->MonthCaptionRect();
  const TPoint Origin = FCalendar->ClientToScreen(TPoint{Caption.left, Caption.top});
  FPosition.x = Origin.x + (RectWidth(Caption) - W) / 2;
  FPosition.y = Origin.y + RectHeight(Caption) / 2 - H / 2;
  TcxCustomPopupWindow::Popup(FCalendar);
}

void TMonthListBox::ComputePopupPosition(TPoint& P) { P = FPosition; }

void TMonthListBox::DoShown() {
  TcxCustomPopupWindow::DoShown();
  if (!HandleAllocated()) return;
  if (YearsMode())
    SetCapture(Handle());
  else if (GetCapture())
    ReleaseCapture();
}

void TMonthListBox::CloseUp() {
  if (HandleAllocated() && GetCapture() == Handle()) ReleaseCapture();
  if (!Visible()) return;
  TcxObjectLinkScope Link(this);
  TcxCustomPopupWindow::CloseUp();
  if (!Link.Alive()) return;
  FScrollTimer->SetEnabled(false);
  if (YearsMode() && FHotRow >= 0) {
    Word Y, M;
    RowMonth(FHotRow, Y, M);
    FCalendar->SetFirstDate(EncodeDateChecked(Y, M, 1));
  }
}

void TMonthListBox::Click() {
  TcxObjectLinkScope Link(this);
  TcxCustomPopupWindow::Click();
  if (!Link.Alive()) return;
  const int Hot = FHotRow;
  CloseUp();
  if (!Link.Alive() || Hot < 0) return;
  FCalendar->SetFirstDate(EncodeDateChecked(FBaseYear, Hot + 1, 1));
}

void TMonthListBox::MouseUp(TMouseButton Button, TShiftState Shift, int X, int Y) {
  TcxObjectLinkScope Link(this);
  TcxCustomPopupWindow::MouseUp(Button, Shift, X, Y);
  if (Link.Alive() && YearsMode()) CloseUp();
}

void TMonthListBox::MouseMove(TShiftState Shift, int X, int Y) {
  TcxObjectLinkScope Link(this);
  TcxCustomPopupWindow::MouseMove(Shift, X, Y);
  if (!Link.Alive() || FRowHeight <= 0) return;
  const int W = ClientWidth(), H = ClientHeight();
  if (X >= 0 && X < W && Y >= 0 && Y < H) {
    FScrollTimer->SetEnabled(false);
    SetHotRow(std::min(Y / FRowHeight, FRowCount - 1));
    return;
  }
  SetHotRow(-1);
  int Distance;
  if (Y < 0) {
    Distance = Y;
  } else if (Y >= H) {
    Distance = Y + 1 - H;
  } else {
    FScrollTimer->SetEnabled(false);
    return;
  }
  FScrollDirection = Distance < 0 ? -1 : 1;
  static constexpr Cardinal Intervals[] = {500, 250, 100, 50};
  const Cardinal Interval = Intervals[std::min(std::abs(Distance) / FRowHeight, 3)];
  if (FScrollTimer->Enabled() && FScrollTimer->Interval() == Interval) return;
  FScrollTimer->SetInterval(Interval);
  FScrollTimer->SetEnabled(true);
}

void TMonthListBox::ScrollStep() {
  if (FScrollDirection == 0) return;
  Word Y = FBaseYear, M = FBaseMonth;
  if (FScrollDirection < 0) {
    ShiftMonths(Y, M, FTopIndex - 1);
    if (Y < MinYear) return;
  } else {
    ShiftMonths(Y, M, FTopIndex + 1 + FRowCount - 1);
    if (Y > MaxYear) return;
  }
  FTopIndex += FScrollDirection;
  Invalidate();
}

void TMonthListBox::ScrollTimerFired(TObject*) { ScrollStep(); }

void TMonthListBox::CreateParams(TCreateParams& Params) {
  TcxCustomPopupWindow::CreateParams(Params);
  Params.WindowClassStyle |= CS_SAVEBITS;
}

void TMonthListBox::Paint() {
  TcxCanvas& C = *cxCanvas();
  C.SetFont(*Font());
  C.FrameRect(TRect{0, 0, ClientWidth(), ClientHeight()}, clBlack);
  HDC DC = C.Handle();
  SetBkMode(DC, TRANSPARENT);
  const TColor Back = FCalendar->Color();
  for (int Row = 0; Row < FRowCount; ++Row) {
    const bool Hot = Row == FHotRow;
    TRect R = RowRect(Row);
    C.FillRect(R, Hot ? clWindowText : Back);
    if (!IsRowInRange(Row)) continue;
    SetTextColor(DC, ColorToRGB(Hot ? Back : clWindowText));
    RECT T = RECT(R);
    DrawText(DC, RowText(Row), &T, DT_CENTER | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX);
  }
}
