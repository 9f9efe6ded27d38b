// The analogue clock face: twelve bevelled hour dots, the hour and minute hands as kites and a
// red second hand, on radii that follow the width and the height apart.

#include <cmath>
#include <numbers>

#include "platform/gdi/DC.h"
#include "platform/gdi/Regions.h"
#include "ui/editorset/cxCalendar.h"

namespace {

constexpr double ClockPi = std::numbers::pi;

// Hours, minutes and seconds of a time of day (the sign of a negative fraction dropped).
void ClockTimeParts(TDateTime ATime, int& AHour, int& AMinute, int& ASecond) {
  const long long Seconds = std::llround(std::fabs(ATime) * 86400) % 86400;
  AHour = int(Seconds / 3600);
  AMinute = int(Seconds / 60 % 60);
  ASecond = int(Seconds % 60);
}

}  // namespace

void TcxClock::PublishProperties(TPublisher<TcxClock>& P) {
  using T = TcxClock;
  P.Property("MinuteDotColor", &T::MinuteDotColor, &T::SetMinuteDotColor).Default(clWindow);
  P.Property("Time", &T::Time, &T::SetTime);
}

TcxClock::TcxClock(TComponent* AOwner) : TcxControl(AOwner) {
  SetControlStyle(ControlStyle() + csOpaque);
  SetTabStop(false);
  SetBounds(0, 0, 80, 80);
}

void TcxClock::SetMinuteDotColor(TColor Value) {
  if (Value == FMinuteDotColor) return;
  FMinuteDotColor = Value;
  Invalidate();
}

void TcxClock::SetTime(TDateTime Value) {
  const TDateTime Fraction = Value - std::trunc(Value);
  if (Fraction == FTime) return;
  FTime = Fraction;
  Invalidate();
}

TPoint TcxClock::PointAt(double AAngle, double AFactor) const {
  const double RX = Width() / 2.0 - 2, RY = Height() / 2.0 - 2;
  return TPoint{int(std::lround(Width() / 2 + AFactor * RX * std::cos(AAngle))),
                int(std::lround(Height() / 2 + AFactor * RY * std::sin(AAngle)))};
}

void TcxClock::GetHandPoints(bool AHour, TPoint (&APoints)[4]) const {
  int H, M, S;
  ClockTimeParts(FTime, H, M, S);
  // The zero angle points right: 10800 (a quarter of twelve hours) and 900 seconds (a quarter
  // hour) turn it to twelve o'clock.
  const double Angle = AHour ? ((H % 12) * 3600 + M * 60 + S - 10800) * 2 * ClockPi / 12 / 3600
                             : (M * 60 + S - 900) * 2 * ClockPi / 3600;
  const double Tip = AHour ? 0.75 : 0.85, Tail = AHour ? 0.15 : 0.2, HalfWidth = (AHour ? 9 : 7) / 2.0;
  const int CX = Width() / 2, CY = Height() / 2;
  auto Side = [&](double A) {
    return TPoint{int(std::lround(CX + HalfWidth * std::cos(A))), int(std::lround(CY + HalfWidth * std::sin(A)))};
  };
  APoints[0] = PointAt(Angle, Tip);
  APoints[1] = Side(Angle + ClockPi / 2);
  APoints[2] = PointAt(Angle + ClockPi, Tail);
  APoints[3] = Side(Angle + 3 * ClockPi / 2);
}

TPoint TcxClock::SecondHandEnd() const {
  int H, M, S;
  ClockTimeParts(FTime, H, M, S);
  return PointAt((S - 15) * 2 * ClockPi / 60, 0.9);
}

void TcxClock::Paint() {
  TcxCanvas& C = *Canvas();
  const TColor Text = clBtnText;
  for (int I = 0; I < 60; I += 5) {
    const TPoint P = PointAt(I * 2 * ClockPi / 60, 1);
    C.SetPixel(P.x, P.y, clTeal);
    for (const TPoint Q : {TPoint{P.x - 1, P.y + 1}, TPoint{P.x - 1, P.y}, TPoint{P.x - 1, P.y - 1}, TPoint{P.x, P.y - 1}})
      C.SetPixel(Q.x, Q.y, clAqua);
    for (const TPoint Q : {TPoint{P.x, P.y + 1}, TPoint{P.x + 1, P.y + 1}, TPoint{P.x + 1, P.y}, TPoint{P.x + 1, P.y - 1}})
      C.SetPixel(Q.x, Q.y, Text);
    C.ExcludeClipRect(TRect{P.x - 1, P.y - 1, P.x + 2, P.y + 2});
  }
  C.FillRect(ClientRect(), Color());
  C.GetPen().SetColor(clTeal);
  C.GetBrush().SetColor(clTeal);
  C.GetBrush().SetStyle(bsSolid);
  for (bool Hour : {true, false}) {
    TPoint Kite[4];
    GetHandPoints(Hour, Kite);
    C.Polygon(Kite, 4);
  }
  C.GetPen().SetColor(clRed);
  const TPoint End = SecondHandEnd();
  C.MoveTo(Width() / 2, Height() / 2);
  C.LineTo(End.x, End.y);
  SelectClipRgn(C.Handle(), nullptr);
}
