#pragma once
// Block transfers. Every ROP3 code works: the boolean function of pattern (the DC's brush,
// aligned with its brush origin), source and destination in bits 16..23 of the code is
// applied bit by bit to the 32-bit pixels.
//
// Colour conversions between monochrome and colour, as on the classic platform:
// - monochrome source onto colour: 0 bits take the destination DC's text colour, 1 bits its
//   background colour;
// - colour source onto monochrome: pixels equal to the source DC's background colour become
//   1 (white), all others 0 (black).

#include "platform/gdi/Types.h"

BOOL BitBlt(HDC dest, int x, int y, int width, int height, HDC src, int xSrc, int ySrc, DWORD rop);
// A negative width runs from x leftwards (pixels x+width+1 .. x), likewise a negative height and
// the source sizes; when the signs of a destination and a source size differ the image is
// mirrored on that axis. The DC's stretch mode chooses how shrinking combines source pixels:
// COLORONCOLOR picks one, HALFTONE averages, BLACKONWHITE ANDs, WHITEONBLACK ORs.
BOOL StretchBlt(HDC dest, int x, int y, int width, int height, HDC src, int xSrc, int ySrc, int srcWidth,
                int srcHeight, DWORD rop);
BOOL PatBlt(HDC dc, int x, int y, int width, int height, DWORD rop);
// Where the monochrome mask has 1 bits the foreground ROP3 (low word of rop4) applies, where
// it has 0 bits the background ROP3 (MAKEROP4). Without a mask: the foreground ROP everywhere.
BOOL MaskBlt(HDC dest, int x, int y, int width, int height, HDC src, int xSrc, int ySrc, HBITMAP mask,
             int xMask, int yMask, DWORD rop4);
// Copies the source, stretched, except the pixels of the transparent colour.
BOOL TransparentBlt(HDC dest, int x, int y, int width, int height, HDC src, int xSrc, int ySrc,
                    int srcWidth, int srcHeight, UINT transparent);

constexpr BYTE AC_SRC_OVER = 0x00;
constexpr BYTE AC_SRC_ALPHA = 0x01;
struct BLENDFUNCTION {
  BYTE BlendOp = AC_SRC_OVER;
  BYTE BlendFlags = 0;
  BYTE SourceConstantAlpha = 255;
  BYTE AlphaFormat = 0;  // AC_SRC_ALPHA: the source carries premultiplied per-pixel alpha
};
// dst = src * SCA/255 + dst * (1 - SCA/255) (constant alpha only), or with per-pixel alpha
// dst = src * SCA/255 + dst * (1 - srcAlpha * SCA / 255 / 255) on premultiplied colours.
// Source and destination rectangles must lie inside their surfaces and be of positive size.
BOOL AlphaBlend(HDC dest, int x, int y, int width, int height, HDC src, int xSrc, int ySrc, int srcWidth,
                int srcHeight, BLENDFUNCTION blend);

struct BITMAPINFO;
// Draws DIB bits (as described by info) onto the DC, stretched, with a ROP3 code.
int StretchDIBits(HDC dc, int x, int y, int width, int height, int xSrc, int ySrc, int srcWidth,
                  int srcHeight, const void* bits, const BITMAPINFO* info, UINT usage, DWORD rop);
int SetDIBitsToDevice(HDC dc, int x, int y, DWORD width, DWORD height, int xSrc, int ySrc, UINT startScan,
                      UINT lines, const void* bits, const BITMAPINFO* info, UINT usage);
