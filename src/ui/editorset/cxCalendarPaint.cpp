// Painting of the month calendar from the areas its layout computed: the date-and-time band,
// the header with arrows and captions, the week-day initials, the day cells and the button bar.
// Every area is excluded from clipping once drawn; what is left is filled with Color last.

#include <cmath>

#include "platform/gdi/DC.h"
#include "platform/gdi/Objects.h"
#include "platform/gdi/Regions.h"
#include "platform/gdi/Text.h"
#include "platform/rtl/DateTime.h"
#include "platform/rtl/FormatSettings.h"
#include "platform/rtl/SysUtils.h"
#include "ui/editors/cxEditUtils.h"
#include "ui/editors/cxFormats.h"
#include "ui/editorset/cxCalendar.h"
#include "ui/foundation/dxThemeConsts.h"
#include "ui/foundation/dxThemeManager.h"
#include "ui/foundation/dxUxTheme.h"

namespace {

void CalendarText(TcxCanvas& C, const String& AText, const TRect& R, UINT AFormat, TColor AColor) {
  HDC DC = C.Handle();
  SetBkMode(DC, TRANSPARENT);
  SetTextColor(DC, ColorToRGB(AColor));
  RECT T = RECT(R);
  DrawText(DC, AText, &T, AFormat | DT_SINGLELINE | DT_NOPREFIX);
}

void CalendarLine(TcxCanvas& C, int X1, int Y1, int X2, int Y2, TColor AColor) {
  C.GetPen().SetColor(AColor);
  C.MoveTo(X1, Y1);
  C.LineTo(X2, Y2);
}

void CalendarThemedHeader(TcxCanvas& C, const TRect& R) {
  if (HTHEME Theme = OpenCachedTheme(tokHeader)) DrawThemeBackground(Theme, C.Handle(), 2, 1, RECT(R));
}

}  // namespace

String TcxCustomCalendar::WeekDayInitial(int AColumn) {
  int Day = GetFormatController().FirstWeekDay() + AColumn + 1;
  if (Day > 7) Day -= 7;
  const String& Name = FormatSettings().ShortDayNames[size_t(Day - 1)];
  if (Name.empty()) return String();
  Canvas()->SetFont(*Font());
  const int Charset = HandleAllocated() ? GetTextCharset(Canvas()->Handle()) : ANSI_CHARSET;
  // Chinese and Arabic short names carry the distinctive character last.
  if (Charset == GB2312_CHARSET || Charset == CHINESEBIG5_CHARSET || Charset == ARABIC_CHARSET)
    return Utf8Copy(Name, Utf8Length(Name) - 1, 1);
  return Utf8Copy(Name, 0, 1);
}

void TcxCustomCalendar::Paint() {
  TcxCanvas& C = *Canvas();
  C.SetFont(*Font());
  if (FLayoutValid) {
    if (FKind == ckDateTime) PaintDateTimeBand(C);
    PaintHeader(C);
    PaintGrid(C);
    PaintButtonBar(C);
  }
  C.FillRect(ClientRect(), Color());
  SelectClipRgn(C.Handle(), nullptr);
}

void TcxCustomCalendar::PaintDateTimeBand(TcxCanvas& C) {
  const TRect R = FDateTimeRect;
  const bool Themed = IsThemed();
  const TColor Face = IsOffice11() ? CalendarPainter()->GetFaceColor() : clBtnFace;
  if (Themed) {
    C.FillRect(R, Color());
    CalendarThemedHeader(C, R);
  } else {
    C.FillRect(R, Face);
    if (!IsOffice11()) {
      if (FFlat)
        CalendarLine(C, R.left, R.bottom - 1, R.right, R.bottom - 1, clBtnText);
      else
        C.Draw3DEdge(R, false, cxBordersAll, true);
    }
  }
  if (FSelectDate != NullDate) {
    const TDateTime Moment = FSelectDate + DateTimeSign(FSelectDate) * FTimeEdit->Time();
    CalendarText(C, DateTimeToStr(Moment), R, DT_CENTER | DT_VCENTER, clBtnText);
  }
  C.ExcludeClipRect(R);
}

void TcxCustomCalendar::PaintHeader(TcxCanvas& C) {
  const bool Themed = IsThemed(), Office11 = IsOffice11();
  const TColor Face = Office11 ? CalendarPainter()->GetFaceColor() : clBtnFace;
  if (Themed) {
    C.FillRect(FHeaderRect, Color());
    CalendarThemedHeader(C, FHeaderRect);
  }
  static constexpr TcxArrowDirection Directions[4] = {adLeft, adRight, adLeft, adRight};
  for (int I = 0; I < ArrowCount(); ++I) {
    const TRect R = FArrowRects[I];
    if (!Themed) C.FillRect(R, Face);
    TPoint P[3];
    CalcArrowPoints(R, P, false, Directions[I]);
    C.GetPen().SetColor(clBtnText);
    C.GetBrush().SetStyle(bsSolid);
    C.GetBrush().SetColor(clBtnText);
    C.Polygon(P, 3);
    C.ExcludeClipRect(R);
  }
  for (int Caption : {1, 2}) {
    if (Caption == 2 && !FArrowsForYear) continue;
    const TRect Area = Caption == 1 ? FMonthCaptionRect : FYearCaptionRect;
    if (!Themed) C.FillRect(Area, Face);
    const String Text = Caption == 1 ? MonthCaptionText() : YearCaptionText();
    CalendarText(C, Text, CaptionDrawRect(Caption), DT_CENTER | DT_VCENTER,
                 Caption == FHotCaption ? GetHotLightColor() : clBtnText);
    if (!Themed) C.ExcludeClipRect(Area);
  }
  TRect Band = FHeaderRect;
  if (!Themed) {
    // The header between the captions and arrows keeps the face colour.
    C.FillRect(Band, Face);
    if (FFlat && FKind == ckDateTime) {
      C.FrameRect(Band, Office11 ? Color() : clBtnShadow);
    } else if (FFlat) {
      if (Office11) {
        Band = TRect{Band.left, Band.top - 2, Band.right, Band.bottom + 1};
        C.FrameRect(Band, Color(), 2);
      } else {
        CalendarLine(C, Band.left, Band.bottom, Band.right, Band.bottom, clBtnText);
        Band.bottom += 1;
      }
    } else {
      C.Draw3DEdge(Band, false, cxBordersAll, true);
    }
  }
  C.ExcludeClipRect(Band);
}

void TcxCustomCalendar::PaintGrid(TcxCanvas& C) {
  const TcxCalendarMetrics& M = FMetrics;
  const int Left = FGridRect.left + M.SideWidth;
  const int BandTop = FGridRect.top;
  // The week-day initials.
  const TRect Band{FGridRect.left, BandTop, FGridRect.right, BandTop + M.DaysOfWeekHeight};
  C.FillRect(Band, Color());
  for (int I = 0; I < 7; ++I) {
    const TRect Cell{Left + I * M.ColWidth, BandTop, Left + (I + 1) * M.ColWidth - 3, BandTop + M.RowHeight - 1};
    CalendarText(C, WeekDayInitial(I), Cell, DT_RIGHT | DT_VCENTER, clBtnText);
  }
  CalendarLine(C, Band.left + 8, Band.bottom - 2, Band.right - 8, Band.bottom - 2, clBtnShadow);
  CalendarLine(C, Band.left + 8, Band.bottom - 1, Band.right - 8, Band.bottom - 1, clWindow);
  C.ExcludeClipRect(Band);
  // The days.
  TcxLookAndFeelPainterClass Painter = CalendarPainter();
  const TColor SelectionColor = Painter->DefaultSelectionColor();
  const TColor SelectionText = IsOffice11() ? clWindowText : Painter->DefaultSelectionTextColor();
  const TDateTime Today = Date();
  Word Y, Month, D;
  DecodeDate(FFirstDate, Y, Month, D);
  const int Top = Band.bottom;
  for (int Row = 0; Row < 6; ++Row)
    for (int Col = 0; Col < 7; ++Col) {
      const TDateTime Day = GetCellDate(Col, Row);
      const TRect Cell{Left + Col * M.ColWidth, Top + Row * M.RowHeight, Left + (Col + 1) * M.ColWidth,
              Top + (Row + 1) * M.RowHeight};
      TRect R = Cell;
      const bool Selected = Day == FSelectDate || (FSelectDate == NullDate && Day == Today);
      const bool InRange = IsDateInRange(Day);
      if (Day == Today) {
        C.FrameRect(R, clMaroon);
        R = InflateRectBy(R, -1, -1);
      }
      C.FillRect(R, Selected ? SelectionColor : Color());
      if (InRange) {
        const bool OtherMonth = MonthOf(Day) != Month;
        const TColor Text = Selected ? SelectionText : OtherMonth ? clGrayText : clWindowText;
        CalendarText(C, IntToStr(DayOf(Day)), TRect{R.left, R.top, R.right - 3, R.bottom}, DT_RIGHT | DT_VCENTER, Text);
      }
      C.ExcludeClipRect(Cell);
    }
  if (FKind == ckDate && (FDateButtons.Contains(btnToday) || FDateButtons.Contains(btnClear))) {
    const int LineY = FGridRect.bottom - 1;
    CalendarLine(C, FGridRect.left + M.SideWidth, LineY, FGridRect.right - M.SideWidth, LineY, clBtnShadow);
    C.ExcludeClipRect(TRect{FGridRect.left + M.SideWidth, LineY, FGridRect.right - M.SideWidth, LineY + 1});
  }
  C.FillRect(TRect{FGridRect.left, Top, FGridRect.right, FGridRect.bottom}, Color());
  C.ExcludeClipRect(FGridRect);
}

void TcxCustomCalendar::PaintButtonBar(TcxCanvas& C) {
  if (FKind != ckDateTime) return;
  const TcxCalendarMetrics& M = FMetrics;
  const TRect Bar{0, ClientHeight() - M.ButtonsRegionHeight, ClientWidth(), ClientHeight()};
  C.FillRect(Bar, Color());
  if (!FFlat) C.Draw3DEdge(Bar, false, cxBordersAll, true);
  CalendarLine(C, Bar.left, Bar.top, Bar.right, Bar.top, clBtnText);
  C.ExcludeClipRect(Bar);
  const int X = FGridRect.right + M.ColWidth / 2;
  const int Bottom = FTimeEdit->Top() + FTimeEdit->Height();
  CalendarLine(C, X, FGridRect.top, X, Bottom, clBtnShadow);
  C.ExcludeClipRect(TRect{X, FGridRect.top, X + 1, Bottom});
}
