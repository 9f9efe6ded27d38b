// The screen object: its forms, the active form and control, cursors, fonts, the desktop and
// the monitors.

#include "platform/vcl/Forms.h"

#include <algorithm>
#include <exception>

#include "platform/rtl/Clock.h"

#include "platform/gdi/DC.h"
#include "platform/gdi/GdiScope.h"
#include "platform/gdi/Objects.h"
#include "platform/gdi/Primitives.h"
#include "platform/gdi/SysColors.h"
#include "platform/gdi/Text.h"
#include "platform/vcl/ActnList.h"
#include "platform/vcl/Buttons.h"
#include "platform/vcl/ComCtrls.h"
#include "platform/vcl/ExtCtrls.h"
#include "platform/vcl/Graphics.h"
#include "platform/vcl/Menus.h"
#include "platform/vcl/StdCtrls.h"
#include "platform/vcl/UtilityWindow.h"
#include "platform/win/Screen.h"
#include "platform/win/SystemInfo.h"

// ---- TScreen ---------------------------------------------------------------------------------------

TScreen& Screen() {
  static TScreen screen;
  return screen;
}

TScreen::TScreen() : TComponent(nullptr) {}
TScreen::~TScreen() = default;

void TScreen::SetCursor(TCursor Value) {
  FCursor = Value;
  if (!ScreenInitialized()) return;
  if (Value == crDefault) {
    POINT p;
    GetCursorPos(&p);
    if (HWND h = WindowFromPoint(p)) SendMessage(h, WM_SETCURSOR, WPARAM(h), MAKELPARAM(HTCLIENT, WM_MOUSEMOVE));
    else ::SetCursor(LoadCursor(nullptr, IDC_ARROW));
  } else {
    ::SetCursor(Cursors(Value));
  }
}

HCURSOR TScreen::Cursors(TCursor Index) {
  for (auto& [id, handle] : FCursors)
    if (id == Index) return handle;
  int sys = IDC_ARROW;
  switch (Index) {
    case crNone: return nullptr;
    case crCross: sys = IDC_CROSS; break;
    case crIBeam: sys = IDC_IBEAM; break;
    case crSizeNESW: sys = IDC_SIZENESW; break;
    case crSizeNS: case crVSplit: sys = IDC_SIZENS; break;
    case crSizeNWSE: sys = IDC_SIZENWSE; break;
    case crSizeWE: case crHSplit: sys = IDC_SIZEWE; break;
    case crUpArrow: sys = IDC_UPARROW; break;
    case crHourGlass: case crSQLWait: sys = IDC_WAIT; break;
    case crNoDrop: case crNo: sys = IDC_NO; break;
    case crAppStart: sys = IDC_APPSTARTING; break;
    case crHelp: sys = IDC_HELP; break;
    case crHandPoint: sys = IDC_HAND; break;
    case crSizeAll: sys = IDC_SIZEALL; break;
    default: break;
  }
  return ScreenInitialized() ? LoadCursor(nullptr, sys) : nullptr;
}

void TScreen::SetCursors(TCursor Index, HCURSOR Handle) {
  for (auto& entry : FCursors)
    if (entry.first == Index) {
      entry.second = Handle;
      return;
    }
  FCursors.emplace_back(Index, Handle);
}

TCustomForm* TScreen::Forms(int Index) const {
  if (Index < 0 || Index >= FormCount()) throw EListError("List index out of bounds (" + std::to_string(Index) + ")");
  return FForms[size_t(Index)];
}

int TScreen::Width() const { return ScreenInitialized() ? GetSystemMetrics(SM_CXSCREEN) : 0; }
int TScreen::Height() const { return ScreenInitialized() ? GetSystemMetrics(SM_CYSCREEN) : 0; }

TRect TScreen::WorkAreaRect() const {
  RECT r{0, 0, Width(), Height()};
  if (ScreenInitialized()) SystemParametersInfo(SPI_GETWORKAREA, 0, &r, 0);
  return r;
}

TRect TScreen::DesktopRect() const { return Rect(0, 0, Width(), Height()); }

int TScreen::MonitorCount() const { return ScreenInitialized() ? GetSystemMetrics(SM_CMONITORS) : 0; }

const std::vector<String>& TScreen::Fonts() {
  if (FFonts.empty() && ScreenInitialized()) {
    HDC dc = GetDC(nullptr);
    EnumFontFamilies(dc, nullptr, [&](const LOGFONT& font, const TEXTMETRIC&, DWORD) {
      FFonts.push_back(font.lfFaceName);
      return 1;
    });
    ReleaseDC(nullptr, dc);
    std::sort(FFonts.begin(), FFonts.end());
    FFonts.erase(std::unique(FFonts.begin(), FFonts.end()), FFonts.end());
  }
  return FFonts;
}

TFont* TScreen::MenuFont() {
  if (!FMenuFont) {
    FMenuFont = std::make_unique<TFont>();
    FMenuFont->SetName("Tahoma");
    NONCLIENTMETRICS metrics;
    if (ScreenInitialized() && SystemParametersInfo(SPI_GETNONCLIENTMETRICS, sizeof metrics, &metrics, 0)) {
      TGdiObject<HFONT> font(CreateFontIndirect(&metrics.lfMenuFont));
      if (font) FMenuFont->SetHandle(font);
    }
  }
  return FMenuFont.get();
}

TFont* TScreen::HintFont() {
  if (!FHintFont) {
    FHintFont = std::make_unique<TFont>();
    FHintFont->SetName("Tahoma");
    NONCLIENTMETRICS metrics;
    if (ScreenInitialized() && SystemParametersInfo(SPI_GETNONCLIENTMETRICS, sizeof metrics, &metrics, 0)) {
      TGdiObject<HFONT> font(CreateFontIndirect(&metrics.lfStatusFont));
      if (font) FHintFont->SetHandle(font);
    }
    FHintFont->SetColor(clInfoText);
  }
  return FHintFont.get();
}

TRect TMonitor::BoundsRect() const {
  MONITORINFO info;
  if (ScreenInitialized() && GetMonitorInfo(FHandle, &info)) return info.rcMonitor;
  return Rect(0, 0, 0, 0);
}

TRect TMonitor::WorkareaRect() const {
  MONITORINFO info;
  if (ScreenInitialized() && GetMonitorInfo(FHandle, &info)) return info.rcWork;
  return Rect(0, 0, 0, 0);
}

bool TMonitor::Primary() const {
  MONITORINFO info;
  return ScreenInitialized() && GetMonitorInfo(FHandle, &info) && (info.dwFlags & MONITORINFOF_PRIMARY);
}

void TScreen::UpdateMonitors() {
  std::vector<HMONITOR> handles;
  if (ScreenInitialized())
    EnumDisplayMonitors(nullptr, nullptr, [](HMONITOR m, HDC, RECT*, LPARAM data) -> BOOL {
      reinterpret_cast<std::vector<HMONITOR>*>(data)->push_back(m);
      return TRUE;
    }, reinterpret_cast<LPARAM>(&handles));
  bool same = handles.size() == FMonitors.size();
  for (size_t i = 0; same && i < handles.size(); ++i) same = FMonitors[i]->Handle() == handles[i];
  if (same) return;
  FMonitors.clear();
  for (size_t i = 0; i < handles.size(); ++i) FMonitors.push_back(std::make_unique<TMonitor>(handles[i], int(i)));
}

TMonitor* TScreen::Monitors(int Index) {
  UpdateMonitors();
  if (Index < 0 || size_t(Index) >= FMonitors.size())
    throw EListError("List index out of bounds (" + std::to_string(Index) + ")");
  return FMonitors[size_t(Index)].get();
}

TMonitor* TScreen::MonitorOfHandle(HMONITOR Handle) {
  UpdateMonitors();
  for (auto& m : FMonitors)
    if (m->Handle() == Handle) return m.get();
  return nullptr;
}

TMonitor* TScreen::PrimaryMonitor() {
  UpdateMonitors();
  for (auto& m : FMonitors)
    if (m->Primary()) return m.get();
  return nullptr;
}

TMonitor* TScreen::MonitorFromPoint(const TPoint& Point) {
  if (!ScreenInitialized()) return nullptr;
  return MonitorOfHandle(::MonitorFromPoint(POINT{Point.x, Point.y}, MONITOR_DEFAULTTONEAREST));
}

TMonitor* TScreen::MonitorFromWindow(HWND Window) {
  if (!ScreenInitialized()) return nullptr;
  return MonitorOfHandle(::MonitorFromWindow(Window, MONITOR_DEFAULTTONEAREST));
}

TMonitor* TCustomForm::Monitor() {
  // The window is made for the question when it does not exist yet, so that a form not shown
  // still answers the monitor it lies on.
  if (!ScreenInitialized()) return nullptr;
  return Screen().MonitorFromWindow(Handle());
}

void TScreen::AddForm(TCustomForm* Form) { FForms.push_back(Form); }

void TScreen::RemoveForm(TCustomForm* Form) {
  FForms.erase(std::remove(FForms.begin(), FForms.end(), Form), FForms.end());
  if (FActiveForm == Form) SetActiveForm(nullptr);
  if (FActiveControl && FActiveControl->GetParentForm() == Form) FActiveControl = nullptr;
}

void TScreen::SetActiveForm(TCustomForm* Form) {
  if (Form == FActiveForm) return;
  FActiveForm = Form;
  if (Form) {
    // The active form goes first in the list.
    auto it = std::find(FForms.begin(), FForms.end(), Form);
    if (it != FForms.end()) std::rotate(FForms.begin(), it, it + 1);
  }
  OnActiveFormChange(this);
}

void TScreen::SetActiveControl(TWinControl* Control) {
  if (Control == FActiveControl) return;
  FActiveControl = Control;
  OnActiveControlChange(this);
}
