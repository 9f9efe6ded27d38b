#pragma once
// Rectangle and point functions of the control suite. Pure value functions on the drawing
// layer's RECT (right and bottom excluded) and POINT records: no allocation, no state.

#include <climits>
#include <span>

#include "platform/gdi/Types.h"

using TRect = RECT;
using TPoint = POINT;
using TSize = SIZE;

inline constexpr TRect cxEmptyRect{0, 0, 0, 0};
inline constexpr TPoint cxNullPoint{0, 0};

// A width/height pair (MakeExtent).
struct TcxExtent {
  int Width = 0;
  int Height = 0;
  friend bool operator==(const TcxExtent&, const TcxExtent&) = default;
};

// A running vertical extent (ResetVerticalRange / ExtendVerticalRange).
struct TcxVerticalRange {
  int MinTop = INT_MAX;
  int MaxBottom = -1;
};

// A * B / C rounded to the nearest (halves away from zero) in 64 bits; 0 for a zero divisor.
int cxMulDiv(int A, int B, int C);

int RectWidth(const TRect& R);
int RectHeight(const TRect& R);
TSize RectSize(const TRect& R);
bool RectIsEmpty(const TRect& R);
bool RectsEqual(const TRect& A, const TRect& B);
// The common part of A and B; false and the empty rectangle when they do not overlap.
bool IntersectRects(TRect& Result, const TRect& A, const TRect& B);
bool RectsIntersect(const TRect& A, const TRect& B);
// The bounding rectangle; A unchanged when B has no positive width or height.
TRect UnionRects(const TRect& A, const TRect& B);
TRect InflateRectBy(const TRect& R, int DX, int DY);
TRect InflateRectSides(const TRect& R, int DLeft, int DTop, int DRight, int DBottom);
TRect OffsetRectBy(const TRect& R, int DX, int DY);
TRect OffsetRectByPoint(const TRect& R, const TPoint& P);
TRect OffsetRectByPointSum(const TRect& R, std::span<const TPoint> Points);
bool RectContainsXY(const TRect& R, int X, int Y);
bool RectContainsPoint(const TRect& R, const TPoint& P);
TRect MakeRect(int L, int T, int R, int B);
TRect MakeBoundsRect(int L, int T, int W, int H);
TRect RectSetWidth(const TRect& R, int W);
TRect RectSetHeight(const TRect& R, int H);
TRect RectSetSize(const TRect& R, int W, int H);
TRect RectSetHorzPlacement(const TRect& R, int X, int W);
TRect RectSetHorzBounds(const TRect& R, int X, int W);
TRect RectSetVertPlacement(const TRect& R, int Y, int H);
TRect RectMoveToY(const TRect& R, int Y);
// Halves truncated toward zero.
TPoint RectCenterPoint(const TRect& R);
TRect CenterRectIn(const TRect& R, int W, int H);
TPoint MakePoint(int X, int Y);
TcxExtent MakeExtent(int W, int H);
TPoint AddPoints(const TPoint& A, const TPoint& B);
TPoint NegatePoint(const TPoint& P);
TPoint OffsetPoint(const TPoint& P, int DX, int DY);
TPoint OffsetPointByPointSum(const TPoint& P, std::span<const TPoint> Points);
TPoint SumOfPoints(std::span<const TPoint> Points);
void ResetVerticalRange(TcxVerticalRange& Range);
void ExtendVerticalRange(TcxVerticalRange& Range, const TRect& R);
// Shrinks R in place by the margins (left/top grow, right/bottom shrink) and returns it.
TRect& DeflateRectByMargins(TRect& R, const TRect& M);
