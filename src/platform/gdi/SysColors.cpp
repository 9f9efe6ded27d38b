// The system colour table and its brushes.

#include "platform/gdi/SysColors.h"

#include "platform/gdi/Internal.h"
#include "platform/gdi/Objects.h"
#include "platform/gdi/Surface.h"

using namespace bx_gdi;

namespace {

const COLORREF kDefaults[SYS_COLOR_COUNT] = {
    RGB(212, 208, 200),  // scroll bar
    RGB(58, 110, 165),   // desktop
    RGB(10, 36, 106),    // active caption
    RGB(128, 128, 128),  // inactive caption
    RGB(212, 208, 200),  // menu
    RGB(255, 255, 255),  // window
    RGB(0, 0, 0),        // window frame
    RGB(0, 0, 0),        // menu text
    RGB(0, 0, 0),        // window text
    RGB(255, 255, 255),  // caption text
    RGB(212, 208, 200),  // active border
    RGB(212, 208, 200),  // inactive border
    RGB(128, 128, 128),  // application workspace
    RGB(10, 36, 106),    // highlight
    RGB(255, 255, 255),  // highlight text
    RGB(212, 208, 200),  // button face
    RGB(128, 128, 128),  // button shadow
    RGB(128, 128, 128),  // grey text
    RGB(0, 0, 0),        // button text
    RGB(212, 208, 200),  // inactive caption text
    RGB(255, 255, 255),  // button highlight
    RGB(64, 64, 64),     // 3-D dark shadow
    RGB(212, 208, 200),  // 3-D light
    RGB(0, 0, 0),        // tooltip text
    RGB(255, 255, 225),  // tooltip background
    RGB(181, 181, 181),  // alternate button face
    RGB(0, 0, 128),      // hot-tracked item
    RGB(166, 202, 240),  // active caption gradient
    RGB(192, 192, 192),  // inactive caption gradient
    RGB(10, 36, 106),    // menu highlight
    RGB(212, 208, 200),  // menu bar
};

struct SysColorTable {
  COLORREF colours[SYS_COLOR_COUNT];
  HBRUSH brushes[SYS_COLOR_COUNT] = {};
  SysColorTable() {
    for (int i = 0; i < SYS_COLOR_COUNT; ++i) colours[i] = kDefaults[i];
  }
};

SysColorTable& sysColorTable() {
  static SysColorTable t;
  return t;
}

}  // namespace

COLORREF GetSysColor(int index) {
  if (index < 0 || index >= SYS_COLOR_COUNT) return 0;
  return sysColorTable().colours[index];
}

HBRUSH GetSysColorBrush(int index) {
  if (index < 0 || index >= SYS_COLOR_COUNT) return nullptr;
  SysColorTable& t = sysColorTable();
  BrushObj* b = GetBrush(t.brushes[index]);
  if (!b) {
    auto o = std::make_unique<BrushObj>();
    o->style = BS_SOLID;
    o->colour = t.colours[index];
    o->stock = true;
    t.brushes[index] = static_cast<HBRUSH>(AddObject(std::move(o)));
  }
  return t.brushes[index];
}

namespace {
bx_gdi::TSysColorsChangedHandler GChangedHandler = nullptr;
}  // namespace

void bx_gdi::SetSysColorsChangedHandler(TSysColorsChangedHandler handler) { GChangedHandler = handler; }

BOOL SetSysColors(int count, const INT* indexes, const COLORREF* colours) {
  if (count < 0 || (count > 0 && (!indexes || !colours))) return FALSE;
  SysColorTable& t = sysColorTable();
  for (int i = 0; i < count; ++i) {
    int k = indexes[i];
    if (k < 0 || k >= SYS_COLOR_COUNT) continue;
    t.colours[k] = colours[i] & 0xFFFFFF;
    if (BrushObj* b = GetBrush(t.brushes[k])) b->colour = t.colours[k];
  }
  // As the system does: every call tells the windows, whether or not a colour differed.
  if (count > 0 && GChangedHandler) GChangedHandler();
  return TRUE;
}

HBRUSH CreateScrollTrackBrush() {
  auto pixel = [](COLORREF c) { return uint32_t(GetRValue(c)) << 16 | uint32_t(GetGValue(c)) << 8 | GetBValue(c); };
  const uint32_t face = pixel(GetSysColor(COLOR_BTNFACE)), light = pixel(GetSysColor(COLOR_BTNHIGHLIGHT));
  uint32_t bits[8 * 8];
  for (int y = 0; y < 8; ++y)
    for (int x = 0; x < 8; ++x) bits[y * 8 + x] = (x + y) % 2 ? light : face;
  HBITMAP pattern = CreateBitmap(8, 8, 1, 32, bits);
  HBRUSH brush = pattern ? CreatePatternBrush(pattern) : nullptr;
  if (pattern) DeleteObject(pattern);
  return brush;
}

void ResetSysColors() {
  SysColorTable& t = sysColorTable();
  bool changed = false;
  for (int i = 0; i < SYS_COLOR_COUNT; ++i) {
    changed = changed || t.colours[i] != kDefaults[i];
    t.colours[i] = kDefaults[i];
    if (BrushObj* b = GetBrush(t.brushes[i])) b->colour = kDefaults[i];
  }
  if (changed && GChangedHandler) GChangedHandler();
}
