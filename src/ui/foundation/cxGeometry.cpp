#include "ui/foundation/cxGeometry.h"

#include <algorithm>
#include <cstdint>

int cxMulDiv(int A, int B, int C) {
  if (C == 0) return 0;
  int64_t n = int64_t(A) * int64_t(B);
  int64_t d = C;
  if (d < 0) {
    n = -n;
    d = -d;
  }
  int64_t q = n >= 0 ? (n + d / 2) / d : -((-n + d / 2) / d);
  if (q > INT32_MAX) return INT32_MAX;
  if (q < INT32_MIN) return INT32_MIN;
  return int(q);
}

int RectWidth(const TRect& R) { return R.right - R.left; }
int RectHeight(const TRect& R) { return R.bottom - R.top; }
TSize RectSize(const TRect& R) { return {RectWidth(R), RectHeight(R)}; }
bool RectIsEmpty(const TRect& R) { return R.left >= R.right || R.top >= R.bottom; }
bool RectsEqual(const TRect& A, const TRect& B) { return A == B; }

bool IntersectRects(TRect& Result, const TRect& A, const TRect& B) {
  TRect R{std::max(A.left, B.left), std::max(A.top, B.top), std::min(A.right, B.right),
          std::min(A.bottom, B.bottom)};
  if (RectIsEmpty(R)) {
    Result = cxEmptyRect;
    return false;
  }
  Result = R;
  return true;
}

bool RectsIntersect(const TRect& A, const TRect& B) {
  TRect Scratch;
  return IntersectRects(Scratch, A, B);
}

TRect UnionRects(const TRect& A, const TRect& B) {
  if (B.right <= B.left || B.bottom <= B.top) return A;
  return {std::min(A.left, B.left), std::min(A.top, B.top), std::max(A.right, B.right),
          std::max(A.bottom, B.bottom)};
}

TRect InflateRectBy(const TRect& R, int DX, int DY) {
  return {R.left - DX, R.top - DY, R.right + DX, R.bottom + DY};
}
TRect InflateRectSides(const TRect& R, int DLeft, int DTop, int DRight, int DBottom) {
  return {R.left - DLeft, R.top - DTop, R.right + DRight, R.bottom + DBottom};
}
TRect OffsetRectBy(const TRect& R, int DX, int DY) {
  return {R.left + DX, R.top + DY, R.right + DX, R.bottom + DY};
}
TRect OffsetRectByPoint(const TRect& R, const TPoint& P) { return OffsetRectBy(R, P.x, P.y); }
TRect OffsetRectByPointSum(const TRect& R, std::span<const TPoint> Points) {
  return OffsetRectByPoint(R, SumOfPoints(Points));
}
bool RectContainsXY(const TRect& R, int X, int Y) {
  return R.left <= X && X < R.right && R.top <= Y && Y < R.bottom;
}
bool RectContainsPoint(const TRect& R, const TPoint& P) { return RectContainsXY(R, P.x, P.y); }
TRect MakeRect(int L, int T, int R, int B) { return {L, T, R, B}; }
TRect MakeBoundsRect(int L, int T, int W, int H) { return {L, T, L + W, T + H}; }
TRect RectSetWidth(const TRect& R, int W) { return {R.left, R.top, R.left + W, R.bottom}; }
TRect RectSetHeight(const TRect& R, int H) { return {R.left, R.top, R.right, R.top + H}; }
TRect RectSetSize(const TRect& R, int W, int H) { return {R.left, R.top, R.left + W, R.top + H}; }
TRect RectSetHorzPlacement(const TRect& R, int X, int W) { return {X, R.top, X + W, R.bottom}; }
TRect RectSetHorzBounds(const TRect& R, int X, int W) { return RectSetHorzPlacement(R, X, W); }
TRect RectSetVertPlacement(const TRect& R, int Y, int H) { return {R.left, Y, R.right, Y + H}; }
TRect RectMoveToY(const TRect& R, int Y) { return RectSetVertPlacement(R, Y, RectHeight(R)); }
TPoint RectCenterPoint(const TRect& R) { return {(R.left + R.right) / 2, (R.top + R.bottom) / 2}; }
TRect CenterRectIn(const TRect& R, int W, int H) {
  return MakeBoundsRect((R.left + R.right - W) / 2, (R.top + R.bottom - H) / 2, W, H);
}
TPoint MakePoint(int X, int Y) { return {X, Y}; }
TcxExtent MakeExtent(int W, int H) { return {W, H}; }
TPoint AddPoints(const TPoint& A, const TPoint& B) { return {A.x + B.x, A.y + B.y}; }
TPoint NegatePoint(const TPoint& P) { return {-P.x, -P.y}; }
TPoint OffsetPoint(const TPoint& P, int DX, int DY) { return {P.x + DX, P.y + DY}; }
TPoint OffsetPointByPointSum(const TPoint& P, std::span<const TPoint> Points) {
  return AddPoints(P, SumOfPoints(Points));
}
TPoint SumOfPoints(std::span<const TPoint> Points) {
  TPoint S = cxNullPoint;
  for (const TPoint& P : Points) S = AddPoints(S, P);
  return S;
}
void ResetVerticalRange(TcxVerticalRange& Range) {
  Range.MinTop = INT_MAX;
  Range.MaxBottom = -1;
}
void ExtendVerticalRange(TcxVerticalRange& Range, const TRect& R) {
  Range.MinTop = std::min<int>(Range.MinTop, R.top);
  Range.MaxBottom = std::max<int>(Range.MaxBottom, R.bottom);
}
TRect& DeflateRectByMargins(TRect& R, const TRect& M) {
  R.left += M.left;
  R.top += M.top;
  R.right -= M.right;
  R.bottom -= M.bottom;
  return R;
}
