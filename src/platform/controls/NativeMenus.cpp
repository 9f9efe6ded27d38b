#include "platform/controls/NativeMenus.h"

#include <algorithm>
#include <cctype>
#include <cstring>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "platform/controls/ControlsInternal.h"
#include "platform/controls/NativeControls.h"
#include "platform/gdi/DC.h"
#include "platform/gdi/GdiScope.h"
#include "platform/gdi/Objects.h"
#include "platform/gdi/Primitives.h"
#include "platform/gdi/Rects.h"
#include "platform/gdi/SysColors.h"
#include "platform/gdi/Text.h"
#include "platform/win/Messages.h"

namespace {

struct NativeMenuItem {
  UINT Flags = 0;
  UINT_PTR Id = 0;
  std::string Text;
  ULONG_PTR Data = 0;  // owner-drawn items
  HBITMAP Bitmap = nullptr;
  HBITMAP CheckedBitmap = nullptr;
  HBITMAP UncheckedBitmap = nullptr;
  struct NativeMenu* SubMenu = nullptr;  // MF_POPUP entries
};

struct NativeMenu {
  std::vector<NativeMenuItem> Items;
  UINT DefaultId = UINT(-1);
};

// Menus still alive at the end are freed with the set.
struct TLiveMenus {
  std::set<NativeMenu*> Menus;
  ~TLiveMenus() {
    for (NativeMenu* m : Menus) delete m;
  }
};

std::set<NativeMenu*>& LiveMenus() {
  static TLiveMenus menus;
  return menus.Menus;
}

NativeMenu* MenuOf(HMENU Menu) {
  auto* m = reinterpret_cast<NativeMenu*>(Menu);
  return m && LiveMenus().count(m) ? m : nullptr;
}

bool HasCommand(const NativeMenuItem& I) { return !(I.Flags & (MF_SEPARATOR | MF_POPUP)); }

// Whether Inner is Outer or lies somewhere in its sub-menus (which never form a cycle).
bool Holds(const NativeMenu* Outer, const NativeMenu* Inner) {
  if (Outer == Inner) return true;
  for (const NativeMenuItem& item : Outer->Items)
    if (item.SubMenu && Holds(item.SubMenu, Inner)) return true;
  return false;
}

// The index of an item of M named by position or command (in M itself only); -1 for none.
int MenuItemIndex(NativeMenu* M, UINT Item, UINT Flags) {
  if (!M) return -1;
  if (Flags & MF_BYPOSITION) return Item < M->Items.size() ? int(Item) : -1;
  for (size_t i = 0; i < M->Items.size(); ++i)
    if (HasCommand(M->Items[i]) && M->Items[i].Id == Item) return int(i);
  return -1;
}

// An item named by position in M, or by command in M or any of its sub-menus (in item order,
// a sub-menu searched where its entry stands): the menu that holds it and its index there.
struct FoundItem {
  NativeMenu* Menu = nullptr;
  int Index = -1;
  explicit operator bool() const { return Menu != nullptr; }
  NativeMenuItem& Item() const { return Menu->Items[size_t(Index)]; }
};

FoundItem FindItem(NativeMenu* M, UINT Item, UINT Flags) {
  if (!M) return {};
  if (Flags & MF_BYPOSITION) return Item < M->Items.size() ? FoundItem{M, int(Item)} : FoundItem{};
  for (size_t i = 0; i < M->Items.size(); ++i) {
    const NativeMenuItem& item = M->Items[i];
    if (HasCommand(item) && item.Id == Item) return {M, int(i)};
    if (item.SubMenu)
      if (FoundItem inner = FindItem(item.SubMenu, Item, Flags)) return inner;
  }
  return {};
}

NativeMenuItem MakeMenuItem(UINT Flags, UINT_PTR Id, const char* Text) {
  NativeMenuItem item;
  item.Flags = Flags & ~MF_BYPOSITION;
  item.Id = Id;
  if (Flags & MF_POPUP) {
    item.SubMenu = MenuOf(reinterpret_cast<HMENU>(Id));
    item.Id = 0;
  }
  if (Flags & MF_OWNERDRAW) item.Data = reinterpret_cast<ULONG_PTR>(Text);
  else if (!(Flags & MF_SEPARATOR) && Text) item.Text = Text;
  return item;
}

// An entry of M may hold Sub: a live menu that does not hold M (no cycle).
bool MayHoldSubMenu(NativeMenu* M, HMENU Sub) {
  NativeMenu* sub = MenuOf(Sub);
  return sub && !Holds(sub, M);
}

// ---- The popup window while a menu is tracked --------------------------------------------------

constexpr int kMenuBorder = 3;
constexpr int kMenuSeparatorHeight = 8;
constexpr int kMenuCheckColumn = 20;
constexpr int kMenuRightMargin = 16;

struct MenuTracking {
  NativeMenu* Menu = nullptr;
  HWND Owner = nullptr;
  HWND Window = nullptr;
  UINT Flags = 0;
  std::vector<RECT> Rects;  // client rectangles of the items
  int Hot = -1;
  int Chosen = -1;
  bool Done = false;
};

MenuTracking* GTracking = nullptr;

bool Selectable(const NativeMenuItem& I) { return !(I.Flags & MF_SEPARATOR); }
bool Enabled(const NativeMenuItem& I) { return !(I.Flags & (MF_GRAYED | MF_DISABLED | MF_SEPARATOR)); }

std::pair<std::string, std::string> SplitMenuText(const std::string& Text) {
  const size_t tab = Text.find('\t');
  if (tab == std::string::npos) return {Text, std::string()};
  return {Text.substr(0, tab), Text.substr(tab + 1)};
}

HFONT MenuFont() { return static_cast<HFONT>(GetStockObject(DEFAULT_GUI_FONT)); }

SIZE MeasureMenu(MenuTracking& T) {
  TOwnedDC dc(CreateCompatibleDC(nullptr));
  TSelectObject font(dc.Get(), MenuFont());
  TEXTMETRIC tm{};
  GetTextMetrics(dc.Get(), &tm);
  const int itemHeight = int(tm.tmHeight) + 6;
  int width = 0, y = kMenuBorder;
  int shortcutWidth = 0;
  T.Rects.clear();
  for (const NativeMenuItem& item : T.Menu->Items) {
    int w = 0, h = itemHeight;
    if (item.Flags & MF_SEPARATOR) {
      h = kMenuSeparatorHeight;
    } else if (item.Flags & MF_OWNERDRAW) {
      MEASUREITEMSTRUCT mis;
      mis.CtlType = ODT_MENU;
      mis.itemID = UINT(item.Id);
      mis.itemData = item.Data;
      mis.itemHeight = UINT(itemHeight);
      if (T.Owner) SendMessage(T.Owner, WM_MEASUREITEM, 0, reinterpret_cast<LPARAM>(&mis));
      w = int(mis.itemWidth);
      h = int(mis.itemHeight);
    } else {
      auto [text, shortcut] = SplitMenuText(item.Text);
      RECT r{0, 0, 0, 0};
      DrawText(dc.Get(), text, &r, DT_SINGLELINE | DT_CALCRECT);
      w = kMenuCheckColumn + (r.right - r.left) + kMenuRightMargin;
      if (!shortcut.empty()) {
        SIZE s{};
        GetTextExtentPoint32(dc.Get(), shortcut, &s);
        shortcutWidth = std::max<int>(shortcutWidth, s.cx + 12);
      }
    }
    width = std::max(width, w);
    T.Rects.push_back(RECT{kMenuBorder, y, 0, y + h});
    y += h;
  }
  width = std::max(width + shortcutWidth, 40);
  for (RECT& r : T.Rects) r.right = kMenuBorder + width;
  return SIZE{width + 2 * kMenuBorder, y + kMenuBorder};
}

void PaintMenu(MenuTracking& T, HDC DC) {
  RECT client;
  GetClientRect(T.Window, &client);
  FillRect(DC, &client, GetSysColorBrush(COLOR_MENU));
  RECT frame = client;
  DrawEdge(DC, &frame, EDGE_RAISED, BF_RECT);
  TSelectObject font(DC, MenuFont());
  SetBkMode(DC, TRANSPARENT);
  for (size_t i = 0; i < T.Menu->Items.size() && i < T.Rects.size(); ++i) {
    const NativeMenuItem& item = T.Menu->Items[i];
    RECT r = T.Rects[i];
    const bool hot = int(i) == T.Hot;
    if (item.Flags & MF_SEPARATOR) {
      RECT line{r.left + 1, (r.top + r.bottom) / 2 - 1, r.right - 1, (r.top + r.bottom) / 2 + 1};
      DrawEdge(DC, &line, EDGE_ETCHED, BF_TOP);
      continue;
    }
    if (item.Flags & MF_OWNERDRAW) {
      DRAWITEMSTRUCT dis;
      dis.CtlType = ODT_MENU;
      dis.itemID = UINT(item.Id);
      dis.itemAction = ODA_DRAWENTIRE;
      dis.itemState = (hot ? ODS_SELECTED : 0) | ((item.Flags & MF_GRAYED) ? ODS_GRAYED : 0) |
                      ((item.Flags & MF_DISABLED) ? ODS_DISABLED : 0) | ((item.Flags & MF_CHECKED) ? ODS_CHECKED : 0);
      dis.hwndItem = reinterpret_cast<HWND>(T.Menu);
      dis.hDC = DC;
      dis.rcItem = r;
      dis.itemData = item.Data;
      if (T.Owner) SendMessage(T.Owner, WM_DRAWITEM, 0, reinterpret_cast<LPARAM>(&dis));
      continue;
    }
    if (hot) FillRect(DC, &r, GetSysColorBrush(COLOR_HIGHLIGHT));
    const int colour = (item.Flags & (MF_GRAYED | MF_DISABLED)) ? COLOR_GRAYTEXT : hot ? COLOR_HIGHLIGHTTEXT : COLOR_MENUTEXT;
    SetTextColor(DC, GetSysColor(colour));
    if (item.Flags & MF_CHECKED) {
      RECT check{r.left + 2, r.top + (r.bottom - r.top - 13) / 2, r.left + 15, r.top + (r.bottom - r.top - 13) / 2 + 13};
      TGdiObject<HPEN> pen(CreatePen(PS_SOLID, 2, GetSysColor(colour)));
      TSelectObject selected(DC, pen.Get());
      MoveToEx(DC, check.left + 2, check.top + 6, nullptr);
      LineTo(DC, check.left + 5, check.top + 9);
      LineTo(DC, check.left + 11, check.top + 3);
    }
    auto [text, shortcut] = SplitMenuText(item.Text);
    RECT t{r.left + kMenuCheckColumn, r.top, r.right - 6, r.bottom};
    DrawText(DC, text, &t, DT_SINGLELINE | DT_VCENTER | DT_LEFT);
    if (!shortcut.empty()) DrawText(DC, shortcut, &t, DT_SINGLELINE | DT_VCENTER | DT_RIGHT | DT_NOPREFIX);
    if (item.Flags & MF_POPUP) {
      // The sub-menu arrow: a small triangle pointing right, 4 pixels wide.
      TGdiObject<HPEN> pen(CreatePen(PS_SOLID, 1, GetSysColor(colour)));
      TSelectObject selected(DC, pen.Get());
      const int cx = r.right - 10, cy = (r.top + r.bottom) / 2;
      for (int i = 0; i < 4; ++i) {
        MoveToEx(DC, cx + i, cy - 3 + i, nullptr);
        LineTo(DC, cx + i, cy + 4 - i);
      }
    }
  }
}

int MenuItemAt(const MenuTracking& T, POINT P) {
  for (size_t i = 0; i < T.Rects.size(); ++i)
    if (PtInRect(&T.Rects[i], P)) return int(i);
  return -1;
}

void SetHot(MenuTracking& T, int Index) {
  if (T.Hot == Index) return;
  T.Hot = Index;
  InvalidateRect(T.Window, nullptr, FALSE);
}

// The next selectable item from the hot one, forwards or backwards, wrapping round.
void MoveHot(MenuTracking& T, int Step) {
  const int n = int(T.Menu->Items.size());
  if (n == 0) return;
  int i = T.Hot < 0 ? (Step > 0 ? -1 : n) : T.Hot;
  for (int k = 0; k < n; ++k) {
    i = ((i + Step) % n + n) % n;
    if (Selectable(T.Menu->Items[size_t(i)])) {
      SetHot(T, i);
      return;
    }
  }
}

void Choose(MenuTracking& T, int Index) {
  if (Index < 0 || Index >= int(T.Menu->Items.size())) return;
  const NativeMenuItem& item = T.Menu->Items[size_t(Index)];
  if (!Enabled(item) || !HasCommand(item)) return;
  T.Chosen = Index;
  T.Done = true;
}

bool MatchesAccessKey(const std::string& Text, unsigned Char) {
  for (size_t i = 0; i + 1 < Text.size(); ++i) {
    if (Text[i] != '&') continue;
    if (Text[i + 1] == '&') {
      ++i;
      continue;
    }
    return std::tolower(static_cast<unsigned char>(Text[i + 1])) == int(std::tolower(int(Char)));
  }
  return false;
}

void MenuKey(MenuTracking& T, UINT Key) {
  switch (Key) {
    case VK_DOWN: MoveHot(T, 1); break;
    case VK_UP: MoveHot(T, -1); break;
    case VK_HOME: T.Hot = -1; MoveHot(T, 1); break;
    case VK_END: T.Hot = -1; MoveHot(T, -1); break;
    case VK_RETURN: Choose(T, T.Hot); break;
    case VK_ESCAPE:
    case VK_MENU:
    case VK_F10: T.Done = true; break;
    default: break;
  }
}

void MenuChar(MenuTracking& T, unsigned Char);

// Letters and digits choose by access key (the loop does not make characters of keys).
void MenuKeyOrAccess(MenuTracking& T, UINT Key) {
  if ((Key >= 'A' && Key <= 'Z') || (Key >= '0' && Key <= '9')) MenuChar(T, Key);
  else MenuKey(T, Key);
}

void MenuChar(MenuTracking& T, unsigned Char) {
  for (size_t i = 0; i < T.Menu->Items.size(); ++i) {
    const NativeMenuItem& item = T.Menu->Items[i];
    if (Enabled(item) && !(item.Flags & MF_OWNERDRAW) && MatchesAccessKey(item.Text, Char)) {
      SetHot(T, int(i));
      Choose(T, int(i));
      return;
    }
  }
}

LRESULT PopupMenuProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  auto* t = reinterpret_cast<MenuTracking*>(GetWindowLongPtr(hwnd, 0));
  switch (msg) {
    case WM_PAINT: {
      PAINTSTRUCT ps;
      HDC dc = BeginPaint(hwnd, &ps);
      if (t) PaintMenu(*t, dc);
      EndPaint(hwnd, &ps);
      return 0;
    }
    case WM_ERASEBKGND: return 1;
    case WM_MOUSEACTIVATE: return MA_NOACTIVATE;
    default: break;
  }
  return DefWindowProc(hwnd, msg, wParam, lParam);
}

// Handles one message of the tracking loop; false passes it on to its window.
bool TrackMenuMessage(MenuTracking& T, const MSG& M) {
  switch (M.message) {
    case WM_KEYDOWN:
    case WM_SYSKEYDOWN:
      MenuKeyOrAccess(T, UINT(M.wParam));
      return true;
    case WM_CHAR:
    case WM_SYSCHAR:
      MenuChar(T, unsigned(M.wParam));
      return true;
    case WM_KEYUP:
    case WM_SYSKEYUP:
      return true;
    default: break;
  }
  if (M.message < WM_MOUSEFIRST || M.message > WM_MOUSELAST) return false;
  // Mouse messages come to the captured menu window in its client coordinates.
  POINT p{GET_X_LPARAM(M.lParam), GET_Y_LPARAM(M.lParam)};
  if (M.hwnd != T.Window) {
    ClientToScreen(M.hwnd, &p);
    ScreenToClient(T.Window, &p);
  }
  RECT client;
  GetClientRect(T.Window, &client);
  const bool inside = PtInRect(&client, p) != FALSE;
  const int at = inside ? MenuItemAt(T, p) : -1;
  switch (M.message) {
    case WM_MOUSEMOVE:
      if (inside) SetHot(T, at >= 0 && Selectable(T.Menu->Items[size_t(at)]) ? at : -1);
      break;
    case WM_LBUTTONDOWN:
    case WM_RBUTTONDOWN:
    case WM_MBUTTONDOWN:
      if (!inside) T.Done = true;
      break;
    case WM_LBUTTONUP:
      if (at >= 0) Choose(T, at);
      break;
    case WM_RBUTTONUP:
      if (at >= 0 && (T.Flags & TPM_RIGHTBUTTON)) Choose(T, at);
      break;
    default: break;
  }
  return true;
}

}  // namespace

HMENU CreatePopupMenu() {
  auto* m = new NativeMenu;
  LiveMenus().insert(m);
  return reinterpret_cast<HMENU>(m);
}

namespace {

// Frees M and the sub-menus it holds; entries of other menus that held any of them hold none.
void FreeMenu(NativeMenu* M) {
  LiveMenus().erase(M);
  std::vector<NativeMenu*> subs;
  for (const NativeMenuItem& item : M->Items)
    if (item.SubMenu) subs.push_back(item.SubMenu);
  for (NativeMenu* other : LiveMenus())
    for (NativeMenuItem& item : other->Items)
      if (item.SubMenu == M) item.SubMenu = nullptr;
  delete M;
  for (NativeMenu* sub : subs)
    if (LiveMenus().count(sub)) FreeMenu(sub);
}

bool HoldsTrackedMenu(const NativeMenu* M) { return M && GTracking && Holds(M, GTracking->Menu); }

}  // namespace

BOOL DestroyMenu(HMENU Menu) {
  NativeMenu* m = MenuOf(Menu);
  if (!m || HoldsTrackedMenu(m)) return FALSE;
  FreeMenu(m);
  return TRUE;
}

BOOL IsMenu(HMENU Menu) { return MenuOf(Menu) ? TRUE : FALSE; }

BOOL AppendMenuA(HMENU Menu, UINT Flags, UINT_PTR Id, const char* Text) {
  NativeMenu* m = MenuOf(Menu);
  if (!m || ((Flags & MF_POPUP) && !MayHoldSubMenu(m, reinterpret_cast<HMENU>(Id)))) return FALSE;
  m->Items.push_back(MakeMenuItem(Flags, Id, Text));
  return TRUE;
}

BOOL InsertMenuA(HMENU Menu, UINT Position, UINT Flags, UINT_PTR Id, const char* Text) {
  NativeMenu* m = MenuOf(Menu);
  if (!m) return FALSE;
  FoundItem at = FindItem(m, Position, Flags);
  if (!at) {
    if (!(Flags & MF_BYPOSITION)) return FALSE;
    at = {m, int(m->Items.size())};
  }
  if ((Flags & MF_POPUP) && !MayHoldSubMenu(at.Menu, reinterpret_cast<HMENU>(Id))) return FALSE;
  at.Menu->Items.insert(at.Menu->Items.begin() + at.Index, MakeMenuItem(Flags, Id, Text));
  return TRUE;
}

// A sub-menu entry takes its sub-menu with it.
BOOL DeleteMenu(HMENU Menu, UINT Position, UINT Flags) {
  const FoundItem at = FindItem(MenuOf(Menu), Position, Flags);
  if (!at || at.Menu == (GTracking ? GTracking->Menu : nullptr) || HoldsTrackedMenu(at.Item().SubMenu)) return FALSE;
  NativeMenu* sub = at.Item().SubMenu;
  at.Menu->Items.erase(at.Menu->Items.begin() + at.Index);
  if (sub && LiveMenus().count(sub)) FreeMenu(sub);
  return TRUE;
}

int GetMenuItemCount(HMENU Menu) {
  NativeMenu* m = MenuOf(Menu);
  return m ? int(m->Items.size()) : -1;
}

UINT GetMenuItemID(HMENU Menu, int Position) {
  NativeMenu* m = MenuOf(Menu);
  if (!m || Position < 0 || Position >= int(m->Items.size())) return UINT(-1);
  const NativeMenuItem& item = m->Items[size_t(Position)];
  return HasCommand(item) ? UINT(item.Id) : UINT(-1);
}

HMENU GetSubMenu(HMENU Menu, int Position) {
  NativeMenu* m = MenuOf(Menu);
  if (!m || Position < 0 || Position >= int(m->Items.size())) return nullptr;
  return reinterpret_cast<HMENU>(m->Items[size_t(Position)].SubMenu);
}

UINT GetMenuState(HMENU Menu, UINT Item, UINT Flags) {
  const FoundItem at = FindItem(MenuOf(Menu), Item, Flags);
  if (!at) return UINT(-1);
  const NativeMenuItem& item = at.Item();
  if (item.SubMenu) return (UINT(std::min<size_t>(item.SubMenu->Items.size(), 0xFF)) << 8) | (item.Flags & 0xFF);
  UINT state = item.Flags;
  if (at.Menu->DefaultId != UINT(-1) && HasCommand(item) && item.Id == at.Menu->DefaultId) state |= MF_DEFAULT;
  return state;
}

int GetMenuStringA(HMENU Menu, UINT Item, char* Buffer, int MaxCount, UINT Flags) {
  const FoundItem at = FindItem(MenuOf(Menu), Item, Flags);
  if (!at) {
    if (Buffer && MaxCount > 0) Buffer[0] = '\0';
    return 0;
  }
  const std::string& text = at.Item().Text;
  if (!Buffer || MaxCount <= 0) return int(text.size());
  return bx_controls::CopyText(text, Buffer, MaxCount);
}

UINT EnableMenuItem(HMENU Menu, UINT Item, UINT Enable) {
  const FoundItem at = FindItem(MenuOf(Menu), Item, Enable);
  if (!at) return UINT(-1);
  UINT& flags = at.Item().Flags;
  const UINT old = flags & (MF_GRAYED | MF_DISABLED);
  flags = (flags & ~(MF_GRAYED | MF_DISABLED)) | (Enable & (MF_GRAYED | MF_DISABLED));
  return old;
}

UINT CheckMenuItem(HMENU Menu, UINT Item, UINT Check) {
  const FoundItem at = FindItem(MenuOf(Menu), Item, Check);
  if (!at) return UINT(-1);
  UINT& flags = at.Item().Flags;
  const UINT old = flags & MF_CHECKED;
  flags = (flags & ~MF_CHECKED) | (Check & MF_CHECKED);
  return old;
}

UINT GetMenuDefaultItem(HMENU Menu, UINT ByPosition, UINT) {
  NativeMenu* m = MenuOf(Menu);
  if (!m || m->DefaultId == UINT(-1)) return UINT(-1);
  if (!ByPosition) return m->DefaultId;
  const int at = MenuItemIndex(m, m->DefaultId, MF_BYCOMMAND);
  return at < 0 ? UINT(-1) : UINT(at);
}

BOOL SetMenuDefaultItem(HMENU Menu, UINT Item, UINT ByPosition) {
  NativeMenu* m = MenuOf(Menu);
  if (!m) return FALSE;
  if (Item == UINT(-1)) {
    m->DefaultId = UINT(-1);
    return TRUE;
  }
  const int at = MenuItemIndex(m, Item, ByPosition ? MF_BYPOSITION : MF_BYCOMMAND);
  if (at < 0 || !HasCommand(m->Items[size_t(at)])) return FALSE;
  m->DefaultId = UINT(m->Items[size_t(at)].Id);
  return TRUE;
}

BOOL GetMenuItemInfoA(HMENU Menu, UINT Item, BOOL ByPosition, MENUITEMINFOA* Info) {
  const FoundItem at = FindItem(MenuOf(Menu), Item, ByPosition ? MF_BYPOSITION : MF_BYCOMMAND);
  if (!at || !Info || Info->cbSize != sizeof(MENUITEMINFOA)) return FALSE;
  NativeMenu* m = at.Menu;
  const NativeMenuItem& item = at.Item();
  if (Info->fMask & MIIM_FTYPE)
    Info->fType = (item.Flags & (MFT_OWNERDRAW | MFT_SEPARATOR)) | (item.Bitmap && item.Text.empty() ? MFT_BITMAP : 0);
  if (Info->fMask & MIIM_STATE) {
    // Greyed and disabled are one state here: either reads as MFS_GRAYED (= MFS_DISABLED).
    Info->fState = (item.Flags & MF_CHECKED) | ((item.Flags & (MF_GRAYED | MF_DISABLED)) ? MFS_GRAYED : 0);
    if (m->DefaultId != UINT(-1) && item.Id == m->DefaultId && HasCommand(item)) Info->fState |= MFS_DEFAULT;
  }
  if (Info->fMask & MIIM_ID) Info->wID = UINT(item.Id);
  if (Info->fMask & MIIM_SUBMENU) Info->hSubMenu = reinterpret_cast<HMENU>(item.SubMenu);
  if (Info->fMask & MIIM_CHECKMARKS) {
    Info->hbmpChecked = item.CheckedBitmap;
    Info->hbmpUnchecked = item.UncheckedBitmap;
  }
  if (Info->fMask & MIIM_DATA) Info->dwItemData = item.Data;
  if (Info->fMask & MIIM_BITMAP) Info->hbmpItem = item.Bitmap;
  if (Info->fMask & MIIM_STRING) {
    if (Info->dwTypeData && Info->cch > 0) Info->cch = UINT(bx_controls::CopyText(item.Text, Info->dwTypeData, int(Info->cch)));
    else Info->cch = UINT(item.Text.size());
  }
  return TRUE;
}

BOOL SetMenuItemInfoA(HMENU Menu, UINT Item, BOOL ByPosition, const MENUITEMINFOA* Info) {
  const FoundItem at = FindItem(MenuOf(Menu), Item, ByPosition ? MF_BYPOSITION : MF_BYCOMMAND);
  if (!at || !Info || Info->cbSize != sizeof(MENUITEMINFOA)) return FALSE;
  NativeMenu* m = at.Menu;
  NativeMenuItem& item = at.Item();
  if ((Info->fMask & MIIM_SUBMENU) && Info->hSubMenu && !MayHoldSubMenu(m, Info->hSubMenu)) return FALSE;
  if (Info->fMask & MIIM_SUBMENU) {
    // The entry that held a sub-menu lets it go (it is the caller's again) and has no command.
    item.SubMenu = MenuOf(Info->hSubMenu);
    item.Flags = item.SubMenu ? (item.Flags | MF_POPUP) : (item.Flags & ~MF_POPUP);
    if (item.SubMenu) item.Id = 0;
  }
  if (Info->fMask & MIIM_STATE) {
    item.Flags = (item.Flags & ~(MF_GRAYED | MF_DISABLED | MF_CHECKED)) | (Info->fState & (MFS_GRAYED | MFS_CHECKED));
    if ((Info->fState & MFS_DEFAULT) && HasCommand(item)) m->DefaultId = UINT(item.Id);
    else if (m->DefaultId == UINT(item.Id)) m->DefaultId = UINT(-1);
  }
  if (Info->fMask & MIIM_ID) {
    if (m->DefaultId != UINT(-1) && m->DefaultId == UINT(item.Id)) m->DefaultId = Info->wID;
    item.Id = Info->wID;
  }
  if (Info->fMask & MIIM_CHECKMARKS) {
    item.CheckedBitmap = Info->hbmpChecked;
    item.UncheckedBitmap = Info->hbmpUnchecked;
  }
  if (Info->fMask & MIIM_DATA) item.Data = Info->dwItemData;
  if (Info->fMask & MIIM_BITMAP) item.Bitmap = Info->hbmpItem;
  if ((Info->fMask & MIIM_STRING) && !(item.Flags & (MF_SEPARATOR | MF_OWNERDRAW)))
    item.Text = Info->dwTypeData ? std::string(Info->dwTypeData) : std::string();
  return TRUE;
}

HWND TrackedPopupMenuWindow() { return GTracking ? GTracking->Window : nullptr; }

BOOL TrackPopupMenu(HMENU Menu, UINT Flags, int X, int Y, int, HWND Owner, const RECT*) {
  NativeMenu* m = MenuOf(Menu);
  if (!m || GTracking || m->Items.empty()) return FALSE;
  bx_controls::RegisterControlClass(WC_POPUPMENU, PopupMenuProc, 0);
  if (Owner && IsWindow(Owner)) SendMessage(Owner, WM_INITMENUPOPUP, reinterpret_cast<WPARAM>(Menu), 0);
  if (!MenuOf(Menu)) return FALSE;  // the owner freed it
  MenuTracking t;
  t.Menu = m;
  t.Owner = Owner && IsWindow(Owner) ? Owner : nullptr;
  t.Flags = Flags;
  const SIZE size = MeasureMenu(t);
  // Kept on the screen: moved left of or above the point when it would leave it.
  const int screenW = GetSystemMetrics(SM_CXSCREEN), screenH = GetSystemMetrics(SM_CYSCREEN);
  int x = X, y = Y;
  if (x + size.cx > screenW) x = std::max(0, X - size.cx);
  if (y + size.cy > screenH) y = std::max(0, Y - size.cy);
  t.Window = CreateWindowEx(WS_EX_TOOLWINDOW | WS_EX_TOPMOST, WC_POPUPMENU, "", WS_POPUP, x, y, size.cx, size.cy,
                            t.Owner, nullptr, nullptr, nullptr);
  if (!t.Window) return FALSE;
  SetWindowLongPtr(t.Window, 0, reinterpret_cast<LONG_PTR>(&t));
  GTracking = &t;
  ShowWindow(t.Window, SW_SHOWNOACTIVATE);
  UpdateWindow(t.Window);
  SetCapture(t.Window);
  while (!t.Done) {
    MSG msg;
    const BOOL got = GetMessage(&msg, nullptr, 0, 0);
    if (got == 0) {
      PostQuitMessage(int(msg.wParam));  // for the outer loop
      break;
    }
    if (got < 0 || !IsWindow(t.Window)) break;
    if (!TrackMenuMessage(t, msg)) {
      TranslateMessage(&msg);
      DispatchMessage(&msg);
    }
    if (!IsWindow(t.Window) || GetCapture() != t.Window) break;
  }
  GTracking = nullptr;
  if (IsWindow(t.Window)) {
    SetWindowLongPtr(t.Window, 0, 0);
    if (GetCapture() == t.Window) ReleaseCapture();
    DestroyWindow(t.Window);
  }
  if (t.Chosen < 0 || !MenuOf(Menu)) return FALSE;
  const UINT id = UINT(m->Items[size_t(t.Chosen)].Id);
  if (Flags & TPM_RETURNCMD) return BOOL(id);
  if (t.Owner && IsWindow(t.Owner) && !(Flags & TPM_NONOTIFY)) PostMessage(t.Owner, WM_COMMAND, id, 0);
  return TRUE;
}
