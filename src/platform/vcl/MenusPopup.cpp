// Popup menus on our window system: a top-level popup window per menu level, run by a nested
// loop that takes the keyboard (arrows, Enter, Esc, hot keys) and the mouse (captured) until
// an item is chosen or the menu is dismissed.

#include <algorithm>

#include "platform/gdi/DC.h"
#include "platform/gdi/GdiScope.h"
#include "platform/gdi/Objects.h"
#include "platform/gdi/Primitives.h"
#include "platform/gdi/SysColors.h"
#include "platform/gdi/Text.h"
#include "platform/vcl/Forms.h"
#include "platform/vcl/Graphics.h"
#include "platform/vcl/ImgList.h"
#include "platform/vcl/Menus.h"
#include "platform/win/Screen.h"

namespace {

constexpr int kItemHeight = 20;
constexpr int kLineHeight = 8;
constexpr const char* kMenuClass = "BxPopupMenuWindow";

struct TMenuRun {
  std::vector<TMenuItem*> Items;
  std::vector<RECT> Rects;
  int Selected = -1;
  HWND Wnd = nullptr;
};

TMenuRun* PaintingRun(HWND h) { return static_cast<TMenuRun*>(GetProp(h, "BxMenuRun")); }

void PaintMenu(HWND h, HDC dc) {
  TMenuRun* run = PaintingRun(h);
  if (!run) return;
  RECT client;
  GetClientRect(h, &client);
  HBRUSH back = CreateSolidBrush(GetSysColor(COLOR_MENU));
  FillRect(dc, &client, back);
  DeleteObject(back);
  SetBkMode(dc, TRANSPARENT);
  TSelectObject font(dc, Screen().MenuFont()->Handle());
  for (size_t i = 0; i < run->Items.size(); ++i) {
    TMenuItem* item = run->Items[i];
    RECT r = run->Rects[i];
    if (item->IsLine()) {
      RECT line{r.left + 2, r.top + kLineHeight / 2 - 1, r.right - 2, r.top + kLineHeight / 2};
      HBRUSH b = CreateSolidBrush(GetSysColor(COLOR_BTNSHADOW));
      FillRect(dc, &line, b);
      DeleteObject(b);
      continue;
    }
    bool selected = int(i) == run->Selected;
    if (selected) {
      HBRUSH b = CreateSolidBrush(GetSysColor(COLOR_HIGHLIGHT));
      FillRect(dc, &r, b);
      DeleteObject(b);
    }
    COLORREF text = !item->Enabled() ? GetSysColor(COLOR_GRAYTEXT)
                    : selected      ? GetSysColor(COLOR_HIGHLIGHTTEXT)
                                    : GetSysColor(COLOR_MENUTEXT);
    SetTextColor(dc, text);
    TMenu* menu = item->GetParentMenu();
    TCustomImageList* images = menu ? menu->Images() : nullptr;
    if (images && item->ImageIndex() >= 0 && item->ImageIndex() < images->Count()) {
      // The canvas leaves stock objects and its own colours behind: the context's state is kept.
      TSaveDC saved(dc);
      TCanvas canvas;
      canvas.SetHandle(dc);
      images->Draw(&canvas, r.left + 2, r.top + (kItemHeight - images->Height()) / 2, item->ImageIndex(),
                   item->Enabled());
      canvas.SetHandle(nullptr);
    } else if (item->HasBitmap()) {
      // The item's own picture, centred in the image column (at most 16 x 16 of it).
      TSaveDC saved(dc);
      TCanvas canvas;
      canvas.SetHandle(dc);
      TBitmap* b = item->Bitmap();
      const int w = std::min(b->Width(), 16), h = std::min(b->Height(), 16);
      const int x = r.left + 2 + (16 - w) / 2, y = r.top + (kItemHeight - h) / 2;
      canvas.StretchDraw(TRect{x, y, x + w, y + h}, b);
      canvas.SetHandle(nullptr);
    } else if (item->Checked()) {
      RECT mark{r.left + 6, r.top + 7, r.left + 12, r.top + 13};
      HBRUSH b = CreateSolidBrush(text);
      FillRect(dc, &mark, b);
      DeleteObject(b);
    }
    RECT tr{r.left + 20, r.top, r.right - 16, r.bottom};
    DrawText(dc, item->Caption(), &tr, DT_LEFT | DT_VCENTER | DT_SINGLELINE);
    String sc = ShortCutToText(item->ShortCut());
    if (item->Count() > 0) sc.assign(1, '>');  // (assigning a literal trips a false -Wrestrict of GCC 12)
    if (!sc.empty()) DrawText(dc, sc, &tr, DT_RIGHT | DT_VCENTER | DT_SINGLELINE);
  }
}

LRESULT MenuWndProc(HWND h, UINT msg, WPARAM w, LPARAM l) {
  switch (msg) {
    case WM_PAINT: {
      PAINTSTRUCT ps;
      HDC dc = BeginPaint(h, &ps);
      PaintMenu(h, dc);
      EndPaint(h, &ps);
      return 0;
    }
    case WM_ERASEBKGND: return 1;
    case WM_MOUSEACTIVATE: return MA_NOACTIVATE;
    default: return DefWindowProc(h, msg, w, l);
  }
}

bool Selectable(TMenuItem* item) { return !item->IsLine(); }

int Step(const TMenuRun& run, int from, int dir) {
  const int n = int(run.Items.size());
  if (n == 0) return -1;
  int i = from;
  for (int k = 0; k < n; ++k) {
    i = i < 0 ? (dir > 0 ? 0 : n - 1) : (i + dir + n) % n;
    if (Selectable(run.Items[size_t(i)])) return i;
  }
  return -1;
}

// Previous / Next: Left or Right left a menu bar's menu for the bar's neighbouring menu.
enum class TRunEnd { Chosen, Back, CloseAll, Previous, Next };

TRunEnd RunMenu(TMenuItem* parent, int x, int y, TMenuItem*& chosen, TPopupMenu* owner, int depth,
                bool bar = false);

int ItemAt(const TMenuRun& run, POINT client) {
  for (size_t i = 0; i < run.Rects.size(); ++i) {
    const RECT& r = run.Rects[i];
    if (client.x >= r.left && client.x < r.right && client.y >= r.top && client.y < r.bottom) return int(i);
  }
  return -1;
}

// Enters the item: a sub-menu opens, a command is chosen.
TRunEnd Enter(TMenuRun& run, int index, TMenuItem*& chosen, TPopupMenu* owner, int depth, bool bar) {
  if (index < 0) return TRunEnd::Back;
  TMenuItem* item = run.Items[size_t(index)];
  if (!item->Enabled()) return TRunEnd::Back;
  if (item->Count() > 0) {
    RECT wr;
    GetWindowRect(run.Wnd, &wr);
    const RECT& r = run.Rects[size_t(index)];
    TRunEnd end = RunMenu(item, wr.right - 2, wr.top + r.top, chosen, owner, depth + 1, bar);
    if (end == TRunEnd::Back) {
      SetCapture(run.Wnd);
      return TRunEnd::Back;
    }
    return end;
  }
  chosen = item;
  return TRunEnd::Chosen;
}

TRunEnd RunMenu(TMenuItem* parent, int x, int y, TMenuItem*& chosen, TPopupMenu* owner, int depth, bool bar) {
  TMenuRun run;
  for (int i = 0; i < parent->Count(); ++i) {
    TMenuItem* item = parent->Items(i);
    item->InitiateAction();
    if (item->Visible()) run.Items.push_back(item);
  }
  if (run.Items.empty()) return TRunEnd::Back;

  int width = 80;
  int top = 2;
  HDC sdc = GetDC(nullptr);
  {
    TCanvas measure;
    measure.SetHandle(sdc);
    measure.SetFont(Screen().MenuFont());
    for (TMenuItem* item : run.Items) {
      int w = 0, h = 0;
      item->MeasureItem(&measure, w, h);
      width = std::max(width, w);
      run.Rects.push_back(RECT{2, top, 0, top + h});
      top += h;
    }
    measure.SetHandle(nullptr);
  }
  ReleaseDC(nullptr, sdc);
  for (RECT& r : run.Rects) r.right = width - 2;
  int height = top + 2;

  // Keep the menu on the screen.
  int sw = GetSystemMetrics(SM_CXSCREEN), sh = GetSystemMetrics(SM_CYSCREEN);
  if (x + width > sw) x = std::max(0, sw - width);
  if (y + height > sh) y = std::max(0, sh - height);

  WNDCLASS wc;
  if (!GetClassInfo(nullptr, kMenuClass, &wc)) {
    WNDCLASS nc;
    nc.style = CS_SAVEBITS | CS_DROPSHADOW;
    nc.lpfnWndProc = &MenuWndProc;
    nc.hCursor = LoadCursor(nullptr, IDC_ARROW);
    nc.lpszClassName = kMenuClass;
    RegisterClass(&nc);
  }
  run.Wnd = CreateWindowEx(WS_EX_TOOLWINDOW | WS_EX_TOPMOST | WS_EX_NOACTIVATE, kMenuClass, "",
                           WS_POPUP | WS_BORDER, x, y, width, height, nullptr, nullptr, nullptr, nullptr);
  if (!run.Wnd) return TRunEnd::CloseAll;
  SetProp(run.Wnd, "BxMenuRun", &run);
  ShowWindow(run.Wnd, SW_SHOWNA);
  SetCapture(run.Wnd);
  if (depth > 0) run.Selected = Step(run, -1, 1);

  TRunEnd end = TRunEnd::CloseAll;
  bool done = false;
  auto select = [&](int index) {
    if (index == run.Selected) return;
    run.Selected = index;
    InvalidateRect(run.Wnd, nullptr, TRUE);
  };
  // Every key and mouse message is the menu's; the rest go to their windows.
  auto handle = [&](MSG& m) {
    switch (m.message) {
      case WM_KEYDOWN:
      case WM_SYSKEYDOWN:
        switch (m.wParam) {
          case VK_UP: select(Step(run, run.Selected, -1)); break;
          case VK_DOWN: select(Step(run, run.Selected, 1)); break;
          case VK_HOME: select(Step(run, -1, 1)); break;
          case VK_END: select(Step(run, -1, -1)); break;
          case VK_ESCAPE:
            // A bar's menu goes back to the bar (which stays selected).
            end = depth > 0 || bar ? TRunEnd::Back : TRunEnd::CloseAll;
            done = true;
            break;
          case VK_LEFT:
            if (depth > 0) {
              end = TRunEnd::Back;
              done = true;
            } else if (bar) {
              end = TRunEnd::Previous;
              done = true;
            }
            break;
          case VK_RIGHT:
            if (run.Selected >= 0 && run.Items[size_t(run.Selected)]->Count() > 0 &&
                run.Items[size_t(run.Selected)]->Enabled()) {
              TRunEnd e = Enter(run, run.Selected, chosen, owner, depth, bar);
              if (e != TRunEnd::Back) {
                end = e;
                done = true;
              }
            } else if (bar) {
              // From a command (at any level) to the bar's next menu.
              end = TRunEnd::Next;
              done = true;
            }
            break;
          case VK_RETURN:
          case VK_SPACE: {
            TRunEnd e = Enter(run, run.Selected, chosen, owner, depth, bar);
            if (e != TRunEnd::Back) {
              end = e;
              done = true;
            }
            break;
          }
          case VK_MENU:
          case VK_F10:
            end = TRunEnd::CloseAll;
            done = true;
            break;
          default:
            TranslateMessage(&m);  // hot keys arrive as characters
            break;
        }
        break;
      case WM_CHAR:
      case WM_SYSCHAR: {
        for (size_t i = 0; i < run.Items.size(); ++i) {
          uint32_t ch = uint32_t(m.wParam);
          if (ch < 128 && IsAccel(uint16_t(ch >= 'a' && ch <= 'z' ? ch - 32 : ch), run.Items[i]->Caption())) {
            select(int(i));
            TRunEnd e = Enter(run, int(i), chosen, owner, depth, bar);
            if (e != TRunEnd::Back) {
              end = e;
              done = true;
            }
            break;
          }
        }
        break;
      }
      case WM_KEYUP:
      case WM_SYSKEYUP:
        break;
      case WM_MOUSEMOVE:
      case WM_LBUTTONDOWN:
      case WM_RBUTTONDOWN:
      case WM_LBUTTONUP:
      case WM_RBUTTONUP: {
        POINT p{GET_X_LPARAM(m.lParam), GET_Y_LPARAM(m.lParam)};
        if (m.hwnd != run.Wnd) MapWindowPoints(m.hwnd, run.Wnd, &p, 1);
        RECT client;
        GetClientRect(run.Wnd, &client);
        bool inside = p.x >= 0 && p.y >= 0 && p.x < client.right && p.y < client.bottom;
        int index = inside ? ItemAt(run, p) : -1;
        if (m.message == WM_MOUSEMOVE) {
          if (inside) select(index >= 0 && Selectable(run.Items[size_t(index)]) ? index : -1);
        } else if (!inside) {
          if (m.message == WM_LBUTTONDOWN || m.message == WM_RBUTTONDOWN) {
            end = TRunEnd::CloseAll;
            done = true;
          }
        } else if (m.message == WM_LBUTTONUP || m.message == WM_RBUTTONUP) {
          if (index >= 0 && Selectable(run.Items[size_t(index)])) {
            select(index);
            TRunEnd e = Enter(run, index, chosen, owner, depth, bar);
            if (e != TRunEnd::Back) {
              end = e;
              done = true;
            }
          }
        }
        break;
      }
      case WM_CAPTURECHANGED:
        DispatchMessage(&m);
        break;
      default: return false;
    }
    return true;
  };
  try {
    RunMenuLoop([&] { return done; }, handle);
  } catch (...) {
    RemoveProp(run.Wnd, "BxMenuRun");
    if (GetCapture() == run.Wnd) ReleaseCapture();
    DestroyWindow(run.Wnd);
    throw;
  }
  RemoveProp(run.Wnd, "BxMenuRun");
  if (GetCapture() == run.Wnd) ReleaseCapture();
  DestroyWindow(run.Wnd);
  return end;
}

TPopupMenu* ActivePopup = nullptr;

}  // namespace

bool RunMenuLoop(const std::function<bool()>& Done, const std::function<bool(MSG&)>& Handle) {
  while (!Done()) {
    MSG m;
    if (!PeekMessage(&m, nullptr, 0, 0, PM_REMOVE)) {
      if (Application().Terminated()) return false;
      Application().Idle();
      continue;
    }
    if (m.message == WM_QUIT) {
      PostQuitMessage(int(m.wParam));
      return false;
    }
    if (!Handle(m)) {
      TranslateMessage(&m);
      DispatchMessage(&m);
    }
  }
  return true;
}

void TMenuItem::MeasureItem(TCanvas* ACanvas, int& Width, int& Height) {
  if (IsLine()) {
    Width = 48;
    Height = kLineHeight;
    return;
  }
  const String Text = StripHotkey(Caption()) + "    " + ShortCutToText(ShortCut());
  Width = (ACanvas ? ACanvas->TextWidth(Text) : 0) + 48;
  Height = kItemHeight;
}

bool PopupMenuItems(TMenuItem* Item, int X, int Y) {
  if (!Item || !ScreenInitialized()) return false;
  TMenuItem* chosen = nullptr;
  RunMenu(Item, X, Y, chosen, nullptr, 0);
  if (!chosen) return false;
  chosen->Click();
  return true;
}

TMenuBarMove RunMenuBarMenu(TMenuItem* Item, int X, int Y, TMenuItem*& Chosen) {
  Chosen = nullptr;
  if (!Item || !ScreenInitialized()) return mbmClosed;
  switch (RunMenu(Item, X, Y, Chosen, nullptr, 0, true)) {
    case TRunEnd::Chosen: return Chosen ? mbmChosen : mbmClosed;
    case TRunEnd::Back: return mbmBar;
    case TRunEnd::Previous: return mbmPrevious;
    case TRunEnd::Next: return mbmNext;
    case TRunEnd::CloseAll: break;
  }
  return mbmClosed;
}

TPopupMenu::TPopupMenu(TComponent* AOwner) : TMenu(AOwner) {}

TPopupMenu::~TPopupMenu() {
  if (ActivePopup == this) ActivePopup = nullptr;
  // The component's link goes with the others when the component part ends; it is never
  // touched here, since it may be gone already (freed with a destroying owner).
  FPopupComponent = nullptr;
}

void TPopupMenu::SetPopupComponent(TComponent* Value) {
  if (Value == FPopupComponent) return;
  // The link to the previous component stays: it is shared with any watch that component
  // keeps on this menu (as its context or drop-down menu), which taking it away would end.
  // A link left over only tells either side of the other's end.
  FPopupComponent = Value;
  if (FPopupComponent) FPopupComponent->FreeNotification(this);
}

void TPopupMenu::Notification(TComponent* AComponent, TOperation Operation) {
  TMenu::Notification(AComponent, Operation);
  if (Operation == opRemove && AComponent == FPopupComponent) FPopupComponent = nullptr;
}

void* TPopupMenu::MenuWindow() const { return FWindow; }

void TPopupMenu::Popup(int X, int Y) {
  if (FActive || !ScreenInitialized()) return;
  FPopupPoint = POINT{X, Y};
  OnPopup(this);
  FActive = true;
  ActivePopup = this;
  TMenuItem* chosen = nullptr;
  try {
    RunMenu(Items(), X, Y, chosen, this, 0);
  } catch (...) {
    if (ActivePopup == this) {
      ActivePopup = nullptr;
      FActive = false;
    }
    throw;
  }
  if (ActivePopup != this) return;  // the menu was freed while it ran
  FActive = false;
  ActivePopup = nullptr;
  OnClose(this);
  if (chosen) chosen->Click();
}
