#include "ui/foundation/cxLookAndFeelResources.h"

#include <cstdint>
#include <initializer_list>
#include <map>
#include <string>
#include <vector>

#include "platform/gdi/Resources.h"

namespace {

// A bitmap from rows of characters; each character names a 0xAARRGGBB colour.
void RegisterArt(const char* AName, std::initializer_list<const char*> ARows,
                 const std::map<char, uint32_t>& APalette) {
  const int H = int(ARows.size());
  const int W = int(std::string(*ARows.begin()).size());
  std::vector<uint32_t> Pixels;
  Pixels.reserve(size_t(W * H));
  for (const char* Row : ARows)
    for (int X = 0; X < W; ++X) {
      auto It = APalette.find(Row[X]);
      Pixels.push_back(It == APalette.end() ? 0xFF000000u : It->second);
    }
  RegisterBitmapResource(TResourceKey::FromName(AName), W, H, std::move(Pixels));
}

uint32_t Argb(int R, int G, int B) { return 0xFF000000u | uint32_t(R) << 16 | uint32_t(G) << 8 | uint32_t(B); }

void RegisterIndicators() {
  const std::map<char, uint32_t> P{{'.', Argb(255, 255, 255)}, {'#', Argb(0, 0, 0)}};
  RegisterArt("CX_ARROWBITMAP", {".....", "#....", "##...", "###..", "####.", "###..", "##...", "#....", "....."}, P);
  RegisterArt("CX_EDITBITMAP", {"##.##", "..#..", "..#..", "..#..", "..#..", "..#..", "..#..", "..#..", "##.##"}, P);
  RegisterArt("CX_INSERTBITMAP", {".....", ".....", "#.#.#", ".###.", "#####", ".###.", "#.#.#", ".....", "....."}, P);
  RegisterArt("CX_MULTIDOTBITMAP", {".....", ".....", ".....", ".###.", ".###.", ".###.", ".....", ".....", "....."}, P);
  RegisterArt("CX_MULTIARROWBITMAP", {"#....", "##...", "###..", "##...", "#....", ".....", ".##..", ".##..", "....."}, P);
  RegisterArt("CX_FILTERBITMAP", {".....", "#####", ".###.", "..#..", "..#..", "..#..", "..#..", ".....", "....."}, P);
}

void RegisterAutoHide() {
  const std::map<char, uint32_t> P{{'.', Argb(255, 0, 255)}, {'#', Argb(0, 0, 0)}, {'w', Argb(255, 255, 255)}};
  // Pinned: the pin stands upright, its needle down.
  RegisterArt("CX_AUTOHIDEON", {"............", "...######...", "...#w..##...", "...#w..##...", "...#w..##...",
                                "...#w..##...", "..########..", ".....##.....", ".....##.....", ".....##.....",
                                "............", "............"},
              P);
  // Unpinned: the pin lies on its side, the needle to the left.
  RegisterArt("CX_AUTOHIDEOFF", {"............", "............", "......#.....", "......#####.", "......#www#.",
                                 "####..#....#", "####..#....#", "......######", "......#####.", "......#.....",
                                 "............", "............"},
              P);
}

void RegisterOffice11() {
  // A round grey-shaded button (lighter at the top) with a black double chevron pointing down,
  // on magenta. The greys are recoloured to the scheme when the colour set is made.
  std::map<char, uint32_t> P{{'m', Argb(255, 0, 255)}, {'k', Argb(0, 0, 0)}};
  const char Shades[] = "abcdefgh";
  for (int I = 0; I < 8; ++I) {
    int V = 248 - I * 16;
    P[Shades[I]] = Argb(V, V, V);
  }
  RegisterArt("DXSUBMENUEXPAND",
              {"mmmmmmmmmmmmmmmm", "mmmmmaaaaaammmmm", "mmmaaaaaaaaaammm", "mmaabbbbbbbbbamm", "mmabbkbbbbkbbbmm",
               "mabbcckccckcccbm", "mabcccckckcccccm", "mbccddddkddddccm", "mbcddkddddkdddcm", "mccdeekeeekeeddm",
               "mcdeeeekekeeeedm", "mmdefffffkfffemm", "mmeffgggggggfemm", "mmmfggghhhhgfmmm", "mmmmmghhhhgmmmmm",
               "mmmmmmmmmmmmmmmm"},
              P);

  // The 11 x 11 expand buttons: light face shaded from near white at the top left to light
  // blue at the bottom right, a dark blue-grey bottom row and right column, a dark sign.
  for (bool Plus : {false, true}) {
    std::vector<uint32_t> Pixels;
    for (int Y = 0; Y < 11; ++Y)
      for (int X = 0; X < 11; ++X) {
        uint32_t C;
        if (X == 10 || Y == 10) {
          C = Argb(48, 72, 96);
        } else if ((Y == 5 && X >= 3 && X <= 7) || (Plus && X == 5 && Y >= 3 && Y <= 7)) {
          C = Argb(33, 33, 33);
        } else {
          int T = X + Y;  // 0 .. 18
          C = Argb(252 - T * 3, 253 - T * 2, 255 - T);
        }
        Pixels.push_back(C);
      }
    RegisterBitmapResource(TResourceKey::FromName(Plus ? "DXEXPANDBUTTON_PLUS" : "DXEXPANDBUTTON_MINUS"), 11, 11,
                           std::move(Pixels));
  }
}

}  // namespace

void cxEnsureLookAndFeelResources() {
  static const bool Registered = [] {
    RegisterIndicators();
    RegisterAutoHide();
    RegisterOffice11();
    return true;
  }();
  (void)Registered;
}
