// The suite's cursors and panning pictures, drawn here and compiled in as named resources:
// the cursors "CX_DRAGCOPYCURSOR" .. "CX_DRAGCURSOR" (32 x 32, registered into the screen's
// cursor table under 2100 .. 2113, the system hand under -2099) and the panning anchors
// "CX_FULLSCROLLBITMAP", "CX_HORSCROLLBITMAP", "CX_VERSCROLLBITMAP" (28 x 28).

#include <cstdint>
#include <cstring>
#include <vector>

#include "platform/gdi/Resources.h"
#include "platform/gdi/Surface.h"
#include "ui/foundation/cxControls.h"

namespace {

constexpr uint32_t kClear = 0x00000000u, kBlack = 0xFF000000u, kWhite = 0xFFFFFFFFu;

// A small picture drawn from filled shapes; the outline pass rings every black pixel in white.
struct TArt {
  int W, H;
  std::vector<uint32_t> Pixels;
  TArt(int AW, int AH, uint32_t ABackground) : W(AW), H(AH), Pixels(size_t(AW * AH), ABackground) {}
  void Put(int X, int Y, uint32_t C) {
    if (X >= 0 && Y >= 0 && X < W && Y < H) Pixels[size_t(Y * W + X)] = C;
  }
  uint32_t At(int X, int Y) const { return X >= 0 && Y >= 0 && X < W && Y < H ? Pixels[size_t(Y * W + X)] : kClear; }
  void Rect(int L, int T, int R, int B, uint32_t C) {
    for (int Y = T; Y < B; ++Y)
      for (int X = L; X < R; ++X) Put(X, Y, C);
  }
  // A filled triangle (pixel centres inside or on the edges).
  void Triangle(TPoint A, TPoint B, TPoint C, uint32_t Colour) {
    auto Side = [](TPoint P, TPoint Q, int X, int Y) { return (Q.x - P.x) * (Y - P.y) - (Q.y - P.y) * (X - P.x); };
    for (int Y = 0; Y < H; ++Y)
      for (int X = 0; X < W; ++X) {
        const int S1 = Side(A, B, X, Y), S2 = Side(B, C, X, Y), S3 = Side(C, A, X, Y);
        if ((S1 >= 0 && S2 >= 0 && S3 >= 0) || (S1 <= 0 && S2 <= 0 && S3 <= 0)) Put(X, Y, Colour);
      }
  }
  void Disc(int CX, int CY, int R, uint32_t C) {
    for (int Y = CY - R; Y <= CY + R; ++Y)
      for (int X = CX - R; X <= CX + R; ++X)
        if ((X - CX) * (X - CX) + (Y - CY) * (Y - CY) <= R * R) Put(X, Y, C);
  }
  void Outline() {
    const std::vector<uint32_t> Was = Pixels;
    for (int Y = 0; Y < H; ++Y)
      for (int X = 0; X < W; ++X) {
        if (Was[size_t(Y * W + X)] != kClear) continue;
        for (int DY = -1; DY <= 1; ++DY)
          for (int DX = -1; DX <= 1; ++DX) {
            const int NX = X + DX, NY = Y + DY;
            if (NX >= 0 && NY >= 0 && NX < W && NY < H && Was[size_t(NY * W + NX)] == kBlack) Put(X, Y, kWhite);
          }
      }
  }
};

// The four arrowheads of a panning picture around (CX, CY), D away, of size S.
void Arrows(TArt& A, int CX, int CY, int D, int S, bool AHorizontal, bool AVertical, bool AUp, bool ADown,
            bool ALeft, bool ARight, uint32_t C) {
  if (AVertical || AUp) A.Triangle({CX, CY - D - S}, {CX - S, CY - D}, {CX + S, CY - D}, C);
  if (AVertical || ADown) A.Triangle({CX, CY + D + S}, {CX - S, CY + D}, {CX + S, CY + D}, C);
  if (AHorizontal || ALeft) A.Triangle({CX - D - S, CY}, {CX - D, CY - S}, {CX - D, CY + S}, C);
  if (AHorizontal || ARight) A.Triangle({CX + D + S, CY}, {CX + D, CY - S}, {CX + D, CY + S}, C);
}

// A packed 32-bit top-down DIB, the form cursors are registered in.
std::vector<uint8_t> PackDib(const TArt& A) {
  BITMAPINFOHEADER H;
  H.biWidth = A.W;
  H.biHeight = -A.H;
  H.biBitCount = 32;
  std::vector<uint8_t> Bytes(40 + size_t(A.W * A.H) * 4);
  auto Put32 = [&](size_t At, uint32_t V) { std::memcpy(&Bytes[At], &V, 4); };
  auto Put16 = [&](size_t At, uint16_t V) { std::memcpy(&Bytes[At], &V, 2); };
  Put32(0, H.biSize);
  Put32(4, uint32_t(H.biWidth));
  Put32(8, uint32_t(H.biHeight));
  Put16(12, H.biPlanes);
  Put16(14, H.biBitCount);
  for (size_t I = 0; I < A.Pixels.size(); ++I) Put32(40 + I * 4, A.Pixels[I]);
  return Bytes;
}

// The arrow pointer of the drag cursors, its tip at (0, 0).
void Pointer(TArt& A) {
  A.Triangle({0, 0}, {0, 15}, {10, 10}, kBlack);
  A.Rect(4, 10, 6, 17, kBlack);
}

void RegisterCursor(const char* AName, TArt& A) {
  A.Outline();
  RegisterResource(TResourceKind::Cursor, TResourceKey::FromName(AName), PackDib(A));
}

void RegisterCursors() {
  {  // copy: the pointer with a box holding a plus
    TArt A(32, 32, kClear);
    Pointer(A);
    A.Rect(12, 18, 21, 27, kBlack);
    A.Rect(13, 19, 20, 26, kWhite);
    A.Rect(16, 20, 17, 25, kBlack);
    A.Rect(14, 22, 19, 23, kBlack);
    RegisterCursor("CX_DRAGCOPYCURSOR", A);
  }
  struct TScroll {
    const char* Name;
    bool H, V, Up, Down, Left, Right;
  };
  const TScroll Scrolls[] = {{"CX_FULLSCROLLCURSOR", true, true, false, false, false, false},
                             {"CX_HORSCROLLCURSOR", true, false, false, false, false, false},
                             {"CX_VERSCROLLCURSOR", false, true, false, false, false, false},
                             {"CX_UPSCROLLCURSOR", false, false, true, false, false, false},
                             {"CX_RIGHTSCROLLCURSOR", false, false, false, false, false, true},
                             {"CX_DOWNSCROLLCURSOR", false, false, false, true, false, false},
                             {"CX_LEFTSCROLLCURSOR", false, false, false, false, true, false}};
  for (const TScroll& S : Scrolls) {
    TArt A(32, 32, kClear);
    A.Disc(15, 15, 2, kBlack);
    Arrows(A, 15, 15, 4, 5, S.H, S.V, S.Up, S.Down, S.Left, S.Right, kBlack);
    RegisterCursor(S.Name, A);
  }
  {  // remove: a cross
    TArt A(32, 32, kClear);
    for (int I = 4; I < 20; ++I) {
      A.Rect(I, I, I + 3, I + 1, kBlack);
      A.Rect(23 - I - 2, I, 23 - I + 1, I + 1, kBlack);
    }
    RegisterCursor("CX_REMOVECURSOR", A);
  }
  {  // vertical sizing: two bars with arrows up and down
    TArt A(32, 32, kClear);
    A.Rect(6, 14, 26, 15, kBlack);
    A.Rect(6, 17, 26, 18, kBlack);
    A.Triangle({16, 4}, {11, 10}, {21, 10}, kBlack);
    A.Triangle({16, 27}, {11, 21}, {21, 21}, kBlack);
    A.Rect(15, 10, 17, 14, kBlack);
    A.Rect(15, 18, 17, 21, kBlack);
    RegisterCursor("CX_VERTSIZECURSOR", A);
  }
  {  // horizontal sizing
    TArt A(32, 32, kClear);
    A.Rect(14, 6, 15, 26, kBlack);
    A.Rect(17, 6, 18, 26, kBlack);
    A.Triangle({4, 16}, {10, 11}, {10, 21}, kBlack);
    A.Triangle({27, 16}, {21, 11}, {21, 21}, kBlack);
    A.Rect(10, 15, 14, 17, kBlack);
    A.Rect(18, 15, 21, 17, kBlack);
    RegisterCursor("CX_HORZSIZECURSOR", A);
  }
  {  // several items: the pointer with two stacked pages
    TArt A(32, 32, kClear);
    Pointer(A);
    A.Rect(14, 18, 24, 26, kBlack);
    A.Rect(15, 19, 23, 25, kWhite);
    A.Rect(12, 20, 22, 28, kBlack);
    A.Rect(13, 21, 21, 27, kWhite);
    RegisterCursor("CX_MULTIDRAGCURSOR", A);
  }
  {  // no drop: a ring crossed out
    TArt A(32, 32, kClear);
    A.Disc(15, 15, 9, kBlack);
    A.Disc(15, 15, 6, kClear);
    A.Triangle({9, 8}, {8, 9}, {22, 23}, kBlack);
    A.Triangle({9, 8}, {23, 22}, {22, 23}, kBlack);
    RegisterCursor("CX_NODROPCURSOR", A);
  }
  {  // drag: the pointer with an empty box
    TArt A(32, 32, kClear);
    Pointer(A);
    A.Rect(12, 18, 21, 27, kBlack);
    A.Rect(13, 19, 20, 26, kWhite);
    RegisterCursor("CX_DRAGCURSOR", A);
  }
}

void RegisterPanningBitmaps() {
  struct TPicture {
    const char* Name;
    bool H, V;
  };
  const TPicture Pictures[] = {
      {"CX_FULLSCROLLBITMAP", true, true}, {"CX_HORSCROLLBITMAP", true, false}, {"CX_VERSCROLLBITMAP", false, true}};
  for (const TPicture& P : Pictures) {
    TArt A(28, 28, kWhite);
    A.Disc(13, 13, 2, kBlack);
    Arrows(A, 13, 13, 4, 4, P.H, P.V, false, false, false, false, kBlack);
    RegisterBitmapResource(TResourceKey::FromName(P.Name), A.W, A.H, std::move(A.Pixels));
  }
}

const char* const kCursorNames[] = {"CX_DRAGCOPYCURSOR",   "CX_FULLSCROLLCURSOR", "CX_HORSCROLLCURSOR",
                                    "CX_VERSCROLLCURSOR",  "CX_UPSCROLLCURSOR",   "CX_RIGHTSCROLLCURSOR",
                                    "CX_DOWNSCROLLCURSOR", "CX_LEFTSCROLLCURSOR", "CX_REMOVECURSOR",
                                    "CX_VERTSIZECURSOR",   "CX_HORZSIZECURSOR",   "CX_MULTIDRAGCURSOR",
                                    "CX_NODROPCURSOR",     "CX_DRAGCURSOR"};

}  // namespace

void cxEnsureControlsResources() {
  static const bool Registered = [] {
    RegisterCursors();
    RegisterPanningBitmaps();
    return true;
  }();
  (void)Registered;
  // The screen's cursor table is filled once per screen (a new screen starts without them).
  static HWND Desktop = nullptr;
  if (Desktop == GetDesktopWindow() && Desktop) return;
  Desktop = GetDesktopWindow();
  for (int I = 0; I < 14; ++I) Screen().SetCursors(crDragCopy + I, LoadCursor(nullptr, kCursorNames[I]));
  Screen().SetCursors(crcxHandPoint, LoadCursor(nullptr, IDC_HAND));
}
