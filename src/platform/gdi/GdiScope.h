#pragma once
// Scope guards for GDI handles, so that no pen, brush, font, bitmap, region or memory DC is
// paired with its deletion or deselection by hand:
//
//   TGdiObject<HPEN> pen(CreatePen(PS_SOLID, 1, colour));   // deleted when the scope ends
//   TSelectObject selected(dc, pen);                          // deselected before that
//   TSaveDC saved(dc);                                        // clip, origin, colours restored
//
// Declare the owned object before its selection: guards end in reverse order, so the object is
// selected out before it is deleted.

#include <utility>

#include "platform/gdi/DC.h"
#include "platform/gdi/Objects.h"

// Owns one GDI object (pen, brush, font, bitmap, region, palette) and deletes it. Stock objects
// may be held too: deleting them does nothing.
template <class H = HGDIOBJ>
class TGdiObject {
public:
  TGdiObject() = default;
  explicit TGdiObject(H handle) : FHandle(handle) {}
  TGdiObject(TGdiObject&& other) noexcept : FHandle(other.Release()) {}
  TGdiObject& operator=(TGdiObject&& other) noexcept {
    Reset(other.Release());
    return *this;
  }
  TGdiObject(const TGdiObject&) = delete;
  TGdiObject& operator=(const TGdiObject&) = delete;
  ~TGdiObject() { Reset(); }

  H Get() const { return FHandle; }
  operator H() const { return FHandle; }
  explicit operator bool() const { return FHandle != nullptr; }
  // Gives the handle up without deleting it.
  H Release() { return std::exchange(FHandle, nullptr); }
  // Deletes the handle held and holds another.
  void Reset(H handle = nullptr) {
    if (H old = std::exchange(FHandle, handle)) DeleteObject(old);
  }

private:
  H FHandle = nullptr;
};

// Owns a DC made with CreateCompatibleDC (or CreateDC) and deletes it.
class TOwnedDC {
public:
  TOwnedDC() = default;
  explicit TOwnedDC(HDC dc) : FDC(dc) {}
  TOwnedDC(TOwnedDC&& other) noexcept : FDC(std::exchange(other.FDC, nullptr)) {}
  TOwnedDC& operator=(TOwnedDC&& other) noexcept {
    if (this != &other) {
      if (FDC) DeleteDC(FDC);
      FDC = std::exchange(other.FDC, nullptr);
    }
    return *this;
  }
  TOwnedDC(const TOwnedDC&) = delete;
  TOwnedDC& operator=(const TOwnedDC&) = delete;
  ~TOwnedDC() {
    if (FDC) DeleteDC(FDC);
  }

  HDC Get() const { return FDC; }
  operator HDC() const { return FDC; }
  explicit operator bool() const { return FDC != nullptr; }

private:
  HDC FDC = nullptr;
};

// Selects an object into a DC and selects the previous object of its kind back when the scope
// ends. A null object selects nothing; Selected() tells whether the selection took.
class TSelectObject {
public:
  TSelectObject(HDC dc, HGDIOBJ object) : FDC(dc), FOld(dc && object ? SelectObject(dc, object) : nullptr) {}
  TSelectObject(const TSelectObject&) = delete;
  TSelectObject& operator=(const TSelectObject&) = delete;
  ~TSelectObject() {
    if (FOld) SelectObject(FDC, FOld);
  }
  bool Selected() const { return FOld != nullptr; }

private:
  HDC FDC;
  HGDIOBJ FOld;
};

// Saves the DC's state (objects, clip region, origins, colours, modes) and restores it when
// the scope ends.
class TSaveDC {
public:
  explicit TSaveDC(HDC dc) : FDC(dc), FLevel(dc ? SaveDC(dc) : 0) {}
  TSaveDC(const TSaveDC&) = delete;
  TSaveDC& operator=(const TSaveDC&) = delete;
  ~TSaveDC() {
    if (FLevel > 0) RestoreDC(FDC, FLevel);
  }

private:
  HDC FDC;
  int FLevel;
};
