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

namespace {

bool IsVisibleEnabledTop(HWND h) { return IsWindowVisible(h) && IsWindowEnabled(h); }

struct TEnumData {
  HWND Except;
  std::vector<HWND>* List;
};

BOOL DisableProc(HWND h, LPARAM l) {
  auto* d = reinterpret_cast<TEnumData*>(l);
  if (h != d->Except && IsVisibleEnabledTop(h)) d->List->push_back(h);
  return TRUE;
}

}  // namespace

std::vector<HWND> DisableTaskWindows(HWND Except) {
  std::vector<HWND> list;
  if (!ScreenInitialized()) return list;
  TEnumData d{Except, &list};
  EnumWindows(&DisableProc, LPARAM(&d));
  for (HWND h : list) EnableWindow(h, FALSE);
  return list;
}

void EnableTaskWindows(const std::vector<HWND>& Windows) {
  if (!ScreenInitialized()) return;
  for (HWND h : Windows)
    if (IsWindow(h)) EnableWindow(h, TRUE);
}

TCustomForm* GetParentForm(TControl* Control) { return Control ? Control->GetParentForm() : nullptr; }

// ---- TCustomForm ----------------------------------------------------------------------------------

void TCustomForm::PublishProperties(TPublisher<TCustomForm>& P) {
  P.Property("BorderStyle", &TCustomForm::BorderStyle, &TCustomForm::SetBorderStyle).Default(bsSizeable);
  P.Property("BorderIcons", &TCustomForm::BorderIcons, &TCustomForm::SetBorderIcons)
      .Default(TBorderIcons{biSystemMenu, biMinimize, biMaximize}.Bits());
  P.Property("Position", &TCustomForm::Position, &TCustomForm::SetPosition).Default(poDesigned);
  P.Property("DefaultMonitor", &TCustomForm::DefaultMonitor, &TCustomForm::SetDefaultMonitor).Default(dmActiveForm);
  P.Property("PixelsPerInch", &TCustomForm::PixelsPerInch, &TCustomForm::SetPixelsPerInch);
  P.Property("WindowState", &TCustomForm::WindowState, &TCustomForm::SetWindowState).Default(wsNormal);
  P.Property("FormStyle", &TCustomForm::FormStyle, &TCustomForm::SetFormStyle).Default(fsNormal);
  P.Property("KeyPreview", &TCustomForm::KeyPreview, &TCustomForm::SetKeyPreview).Default(false);
  P.Property("AlphaBlend", &TCustomForm::AlphaBlend, &TCustomForm::SetAlphaBlend).Default(false);
  P.Property("AlphaBlendValue", &TCustomForm::AlphaBlendValue, &TCustomForm::SetAlphaBlendValue).Default(255);
  P.Property("TransparentColor", &TCustomForm::TransparentColor, &TCustomForm::SetTransparentColor).Default(false);
  P.Property("TransparentColorValue", &TCustomForm::TransparentColorValue, &TCustomForm::SetTransparentColorValue)
      .IntegerType("TColor")
      .Default(clBlack);
  P.Property("ClientWidth", [](const TCustomForm& f) { return const_cast<TCustomForm&>(f).ClientWidth(); },
             [](TCustomForm& f, int v) { f.SetClientSizeFromStream(v, -1); })
      .Stored(false);
  P.Property("ClientHeight", [](const TCustomForm& f) { return const_cast<TCustomForm&>(f).ClientHeight(); },
             [](TCustomForm& f, int v) { f.SetClientSizeFromStream(-1, v); })
      .Stored(false);
  P.Property("Icon", &TCustomForm::Icon, &TCustomForm::SetIcon).StoredFunction([](const TObject* o) {
    const TIcon* icon = static_cast<const TCustomForm*>(o)->Icon();
    return icon && !icon->Empty();
  });
  P.Property("Menu", &TCustomForm::Menu, &TCustomForm::SetMenu);
  P.Property("ActiveControl", &TCustomForm::ActiveControl, &TCustomForm::SetActiveControl);
  P.Field("OnCreate", &TCustomForm::OnCreate);
  P.Field("OnDestroy", &TCustomForm::OnDestroy);
  P.Field("OnShow", &TCustomForm::OnShow);
  P.Field("OnHide", &TCustomForm::OnHide);
  P.Field("OnActivate", &TCustomForm::OnActivate);
  P.Field("OnDeactivate", &TCustomForm::OnDeactivate);
  P.Field("OnClose", &TCustomForm::OnClose);
  P.Field("OnCloseQuery", &TCustomForm::OnCloseQuery);
  P.Field("OnPaint", &TCustomForm::OnPaint);
}

TCustomForm::TCustomForm(TComponent* AOwner) : TCustomForm(AOwner, 0) {}

TCustomForm::TCustomForm(TComponent* AOwner, int) : TCustomControl(AOwner) {
  FControlStyle = TControlStyle{csAcceptsControls, csCaptureMouse, csClickEvents, csSetCaption, csDoubleClicks};
  FVisible = false;
  FParentColor = false;
  FParentFont = false;
  FColor = clBtnFace;
  FLeft = 0;
  FTop = 0;
  FWidth = 320;
  FHeight = 240;
  FIcon = std::make_unique<TIcon>();
  FIcon->OnChange = TNotifyEvent(this, &TCustomForm::IconChanged);
  FFormState.Include(fsCreating);
  Screen().AddForm(this);
}

void TCustomForm::SetIcon(TIcon* Value) {
  if (Value == FIcon.get()) return;
  FIcon->Assign(Value);
}

void TCustomForm::IconChanged(TObject*) { ApplyIcon(); }

void TCustomForm::ApplyIcon() {
  if (!FHandle) return;
  HICON made = nullptr;
  if (HBITMAP bitmap = FIcon->Empty() ? nullptr : FIcon->CreatePremultipliedBitmap()) {
    ICONINFO info;
    info.hbmColor = bitmap;
    made = CreateIconIndirect(&info);
    DeleteObject(bitmap);
  }
  SendMessage(FHandle, WM_SETICON, ICON_BIG, reinterpret_cast<LPARAM>(made));
  SendMessage(FHandle, WM_SETICON, ICON_SMALL, reinterpret_cast<LPARAM>(made));
  if (FIconHandle) DestroyIcon(FIconHandle);
  FIconHandle = made;
}

TCustomForm::~TCustomForm() {
  FIcon->OnChange = TNotifyEvent();
  if (FCreated) DoDestroy();
  BeforeDestruction();
  if (Application().MainForm() == this) Application().SetMainForm(nullptr);
  // References between owned components go first, while all of them are alive.
  SetMenu(nullptr);
  for (int i = 0; i < ComponentCount(); ++i) {
    if (auto* c = dynamic_cast<TControl*>(Components(i))) c->SetPopupMenu(nullptr);
    if (auto* m = dynamic_cast<TPopupMenu*>(Components(i))) m->SetPopupComponent(nullptr);
  }
  FActiveControl = nullptr;
  FFocusedControl = nullptr;
  DestroyComponents();
  if (FHandle && ScreenInitialized()) DestroyHandle();
  FHandle = nullptr;
  if (FIconHandle) DestroyIcon(FIconHandle);
  SetMenu(nullptr);
  Screen().RemoveForm(this);
}

void TCustomForm::SetClientSizeFromStream(int Width, int Height) {
  if (ComponentState().Contains(csLoading)) {
    if (Width >= 0) FPendingClientWidth = Width;
    if (Height >= 0) FPendingClientHeight = Height;
    return;
  }
  if (Width >= 0) SetClientWidth(Width);
  if (Height >= 0) SetClientHeight(Height);
}

void TCustomForm::Loaded() {
  // The stored client size is the one the controls were placed in: it applies while the form
  // is still loading (no alignment yet), and the anchored controls take it as their parent's
  // size, so that they stay where they were stored instead of moving by the difference from
  // the size the form had before.
  const bool sized = FPendingClientWidth >= 0 || FPendingClientHeight >= 0;
  if (FPendingClientWidth >= 0) SetClientWidth(FPendingClientWidth);
  if (FPendingClientHeight >= 0) SetClientHeight(FPendingClientHeight);
  FPendingClientWidth = FPendingClientHeight = -1;
  if (sized)
    for (int i = 0; i < ControlCount(); ++i) Controls(i)->UpdateAnchorRules();
  TCustomControl::Loaded();
}

void TCustomForm::AfterConstruction() {
  if (FCreated) return;
  InitInheritedComponent(this, TForm::StaticClass());
  FFormState.Exclude(fsCreating);
  FCreated = true;
  DoCreate();
  if (FVisible) {
    FVisible = false;
    Show();
  }
}

void TCustomForm::DoCreate() {
  // An error of the form's own OnCreate is shown; the form is made all the same.
  try {
    OnCreate(this);
  } catch (...) {
    Application().HandleException(this);
  }
}
void TCustomForm::DoDestroy() { OnDestroy(this); }
void TCustomForm::DoShow() { OnShow(this); }
void TCustomForm::DoHide() { OnHide(this); }
void TCustomForm::DoClose(TCloseAction& Action) { OnClose(this, Action); }
void TCustomForm::Activate() { OnActivate(this); }
void TCustomForm::Deactivate() { OnDeactivate(this); }
void TCustomForm::Paint() { OnPaint(this); }

void TCustomForm::SetBorderStyle(TFormBorderStyle Value) {
  if (Value == FBorderStyle) return;
  FBorderStyle = Value;
  RecreateWnd();
}

void TCustomForm::SetBorderIcons(TBorderIcons Value) {
  if (Value == FBorderIcons) return;
  FBorderIcons = Value;
  RecreateWnd();
}

void TCustomForm::SetFormStyle(TFormStyle Value) {
  if (Value == FFormStyle) return;
  const bool mdi = Value == fsMDIChild || Value == fsMDIForm || FFormStyle == fsMDIChild || FFormStyle == fsMDIForm;
  FFormStyle = Value;
  if (FHandle && mdi) {
    RecreateWnd();
    return;
  }
  if (FHandle)
    SetWindowPos(FHandle, Value == fsStayOnTop ? HWND_TOPMOST : HWND_NOTOPMOST, 0, 0, 0, 0,
                 SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
}

void TCustomForm::SetWindowState(TWindowState Value) {
  FWindowState = Value;
  if (FHandle && IsWindowVisible(FHandle)) {
    static const int cmds[] = {SW_RESTORE, SW_MINIMIZE, SW_MAXIMIZE};
    ShowWindow(FHandle, cmds[Value]);
  }
}

void TCustomForm::SetMenu(TMainMenu* Value) {
  if (Value == FMenu) return;
  if (FMenu) FMenu->RemoveFreeNotification(this);
  FMenu = Value;
  if (FMenu) FMenu->FreeNotification(this);
  if (FHandle && ScreenInitialized() && IsWindow(FHandle)) {
    SetWindowPos(FHandle, nullptr, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE | SWP_FRAMECHANGED);
    Realign();
  }
}

namespace {
constexpr int kMenuBarHeight = 20;
}

std::vector<TMenuItem*> TCustomForm::MenuBarItems() const {
  std::vector<TMenuItem*> items;
  if (!FMenu) return items;
  for (int i = 0; i < FMenu->Items()->Count(); ++i)
    if (FMenu->Items()->Items(i)->Visible()) items.push_back(FMenu->Items()->Items(i));
  return items;
}

bool TCustomForm::HasMenuBar() const { return FMenu && FBorderStyle != bsNone && !MenuBarItems().empty(); }

std::vector<TRect> TCustomForm::MenuBarItemRects() {
  std::vector<TRect> rects;
  if (!HasMenuBar() || !FHandle) return rects;
  POINT origin{0, 0};
  ::ClientToScreen(FHandle, &origin);
  HDC dc = GetDC(nullptr);
  {
    TSelectObject font(dc, Screen().MenuFont()->Handle());
    int x = origin.x;
    for (TMenuItem* item : MenuBarItems()) {
      SIZE s{0, 0};
      GetTextExtentPoint32(dc, StripHotkey(item->Caption()), &s);
      rects.push_back(Rect(x, origin.y - kMenuBarHeight, x + s.cx + 16, origin.y));
      x += s.cx + 16;
    }
  }
  ReleaseDC(nullptr, dc);
  return rects;
}

void TCustomForm::PaintMenuBar() {
  std::vector<TRect> rects = MenuBarItemRects();
  if (rects.empty()) return;
  RECT wr;
  GetWindowRect(FHandle, &wr);
  HDC dc = GetWindowDC(FHandle);
  POINT origin{0, 0};
  ::ClientToScreen(FHandle, &origin);
  RECT bar{origin.x - wr.left, origin.y - wr.top - kMenuBarHeight, origin.x - wr.left + ClientWidth(),
           origin.y - wr.top};
  HBRUSH back = CreateSolidBrush(GetSysColor(COLOR_MENU));
  FillRect(dc, &bar, back);
  DeleteObject(back);
  SetBkMode(dc, TRANSPARENT);
  {
    TSelectObject font(dc, Screen().MenuFont()->Handle());
    std::vector<TMenuItem*> items = MenuBarItems();
    for (size_t i = 0; i < items.size(); ++i) {
      RECT r{rects[i].left - wr.left, rects[i].top - wr.top, rects[i].right - wr.left, rects[i].bottom - wr.top};
      const bool selected = int(i) == FMenuBarSelected;
      if (selected) {
        HBRUSH b = CreateSolidBrush(GetSysColor(COLOR_HIGHLIGHT));
        FillRect(dc, &r, b);
        DeleteObject(b);
      }
      SetTextColor(dc, GetSysColor(!items[i]->Enabled() ? COLOR_GRAYTEXT
                                   : selected          ? COLOR_HIGHLIGHTTEXT
                                                       : COLOR_MENUTEXT));
      DrawText(dc, items[i]->Caption(), &r, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
    }
  }
  ReleaseDC(FHandle, dc);
}

void TCustomForm::OpenMenuBarItem(int Index) {
  std::vector<TMenuItem*> items = MenuBarItems();
  std::vector<TRect> rects = MenuBarItemRects();
  if (Index < 0 || Index >= int(items.size()) || Index >= int(rects.size())) return;
  TMenuItem* item = items[size_t(Index)];
  item->InitiateAction();
  if (!item->Enabled()) return;
  if (item->Count() == 0) {
    item->Click();
    return;
  }
  TrackMenuBar(Index, true);
}

void TCustomForm::TrackMenuBar(int Index, bool Open) {
  if (FMenuBarSelected >= 0 || !FHandle || !ScreenInitialized()) return;
  std::vector<TMenuItem*> items = MenuBarItems();
  if (Index < 0 || Index >= int(items.size())) return;
  int selected = Index;
  bool open = Open;
  TMenuItem* chosen = nullptr;
  auto highlight = [this](int index) {
    FMenuBarSelected = index;
    PaintMenuBar();
  };
  highlight(selected);
  try {
    bool done = false;
    // The bar alone takes the keyboard until a menu opens or the bar is left.
    auto handle = [&](MSG& m) {
      items = MenuBarItems();
      const int n = int(items.size());
      if (n == 0) {
        done = true;
        return false;
      }
      selected = std::clamp(selected, 0, n - 1);
      TMenuItem* item = items[size_t(selected)];
      switch (m.message) {
        case WM_KEYDOWN:
        case WM_SYSKEYDOWN:
          switch (m.wParam) {
            case VK_LEFT: selected = (selected + n - 1) % n; break;
            case VK_RIGHT: selected = (selected + 1) % n; break;
            case VK_HOME: selected = 0; break;
            case VK_END: selected = n - 1; break;
            case VK_DOWN:
            case VK_UP:
            case VK_RETURN:
            case VK_SPACE:
              item->InitiateAction();
              if (item->Enabled() && item->Count() == 0 && (m.wParam == VK_RETURN || m.wParam == VK_SPACE)) {
                chosen = item;
                done = true;
              } else {
                open = true;
              }
              break;
            case VK_ESCAPE:
            case VK_F10:
            case VK_MENU: done = true; break;
            default: TranslateMessage(&m); break;  // hot keys arrive as characters
          }
          break;
        case WM_CHAR:
        case WM_SYSCHAR: {
          const uint32_t ch = uint32_t(m.wParam);
          if (ch >= 128) break;
          for (int i = 0; i < n; ++i)
            if (IsAccel(uint16_t(ch >= 'a' && ch <= 'z' ? ch - 32 : ch), items[size_t(i)]->Caption())) {
              selected = i;
              items[size_t(i)]->InitiateAction();
              if (items[size_t(i)]->Count() == 0) {
                if (items[size_t(i)]->Enabled()) chosen = items[size_t(i)];
                done = chosen != nullptr;
              } else {
                open = true;
              }
              break;
            }
          break;
        }
        case WM_KEYUP:
        case WM_SYSKEYUP: break;
        case WM_LBUTTONDOWN:
        case WM_RBUTTONDOWN:
        case WM_MBUTTONDOWN:
        case WM_NCLBUTTONDOWN:
        case WM_NCRBUTTONDOWN:
          // A click leaves the bar and then goes where it was aimed (a bar item opens again).
          highlight(-1);
          done = true;
          return false;
        default: return false;
      }
      if (!done && selected != FMenuBarSelected) highlight(selected);
      return true;
    };
    while (!done && FHandle && FMenu) {
      items = MenuBarItems();
      std::vector<TRect> rects = MenuBarItemRects();
      if (items.empty() || rects.size() != items.size()) break;
      const int n = int(items.size());
      selected = std::clamp(selected, 0, n - 1);
      if (selected != FMenuBarSelected) highlight(selected);
      TMenuItem* item = items[size_t(selected)];
      if (open) {
        open = false;
        item->InitiateAction();
        if (!item->Enabled() || item->Count() == 0) continue;  // stays highlighted on the bar
        TMenuItem* picked = nullptr;
        TMenuBarMove move = RunMenuBarMenu(item, rects[size_t(selected)].left, rects[size_t(selected)].bottom, picked);
        switch (move) {
          case mbmChosen:
            chosen = picked;
            done = true;
            break;
          case mbmClosed: done = true; break;
          case mbmBar: break;
          case mbmPrevious:
            selected = (selected + n - 1) % n;
            open = true;
            break;
          case mbmNext:
            selected = (selected + 1) % n;
            open = true;
            break;
        }
        continue;
      }
      if (!RunMenuLoop([&] { return done || open || !FHandle || !FMenu; }, handle)) break;
    }
  } catch (...) {
    if (FHandle) highlight(-1);
    else FMenuBarSelected = -1;
    throw;
  }
  if (FHandle) highlight(-1);
  else FMenuBarSelected = -1;
  if (chosen) chosen->Click();
}

void TCustomForm::CreateParams(TCreateParams& P) {
  TCustomControl::CreateParams(P);
  P.Style = WS_CLIPCHILDREN | WS_CLIPSIBLINGS;
  P.ExStyle = 0;
  if (!FEnabled) P.Style |= WS_DISABLED;
  switch (FBorderStyle) {
    case bsNone: P.Style |= WS_POPUP; break;
    case bsSingle: P.Style |= WS_CAPTION | WS_BORDER; break;
    case bsSizeable: P.Style |= WS_CAPTION | WS_THICKFRAME; break;
    case bsDialog:
      P.Style |= WS_POPUP | WS_CAPTION;
      P.ExStyle |= WS_EX_DLGMODALFRAME | WS_EX_WINDOWEDGE;
      break;
    case bsToolWindow:
      P.Style |= WS_CAPTION;
      P.ExStyle |= WS_EX_TOOLWINDOW;
      break;
    case bsSizeToolWin:
      P.Style |= WS_CAPTION | WS_THICKFRAME;
      P.ExStyle |= WS_EX_TOOLWINDOW;
      break;
  }
  if (FBorderStyle != bsNone) {
    if (FBorderIcons.Contains(biSystemMenu)) P.Style |= WS_SYSMENU;
    if (FBorderStyle != bsDialog && FBorderStyle != bsToolWindow && FBorderStyle != bsSizeToolWin) {
      if (FBorderIcons.Contains(biMinimize)) P.Style |= WS_MINIMIZEBOX;
      if (FBorderIcons.Contains(biMaximize)) P.Style |= WS_MAXIMIZEBOX;
    }
    if (FBorderIcons.Contains(biHelp) && FBorderStyle == bsDialog) P.ExStyle |= WS_EX_CONTEXTHELP;
  }
  if (FFormStyle == fsStayOnTop) P.ExStyle |= WS_EX_TOPMOST;
  P.WndParent = FParentWindow;
  if (FFormStyle == fsMDIChild && !FParent) {
    // A child window of the MDI form's client window.
    TCustomForm* frame = nullptr;
    if (auto* main = Application().MainForm(); main && main->FormStyle() == fsMDIForm) frame = main;
    for (int i = 0; !frame && i < Screen().FormCount(); ++i)
      if (Screen().Forms(i) != this && Screen().Forms(i)->FormStyle() == fsMDIForm) frame = Screen().Forms(i);
    if (!frame) throw EInvalidOperation("Cannot create form. No MDI forms are currently active");
    frame->HandleNeeded();
    P.WndParent = frame->ClientHandle();
    P.Style = (P.Style & ~WS_POPUP) | WS_CHILD;
    P.ExStyle |= WS_EX_MDICHILD;
    return;
  }
  if (!P.WndParent && FPopupMode == pmExplicit && FPopupParent && FPopupParent->HandleAllocated())
    P.WndParent = FPopupParent->Handle();
  if (!P.WndParent && FPopupMode == pmAuto) {
    TCustomForm* active = Screen().ActiveForm();
    if (active && active != this && active->HandleAllocated()) P.WndParent = active->Handle();
  }
  if (!P.WndParent) {
    if (auto* owner = dynamic_cast<TCustomForm*>(Owner()); owner && owner->HandleAllocated())
      P.WndParent = owner->Handle();
  }
}

void TCustomForm::SetPopupParent(TCustomForm* Value) {
  if (FPopupParent) FPopupParent->RemoveFreeNotification(this);
  FPopupParent = Value;
  if (Value) {
    Value->FreeNotification(this);
    FPopupMode = pmExplicit;
  }
}

void TCustomForm::CreateWnd() {
  TCustomControl::CreateWnd();
  ApplyIcon();
  ApplyLayeredAttributes();
  if (FFormStyle == fsMDIForm) {
    RECT r;
    GetClientRect(FHandle, &r);
    FClientHandle = CreateWindowEx(WS_EX_CLIENTEDGE, MDICLIENT_CLASS, "",
                                   WS_CHILD | WS_VISIBLE | WS_CLIPCHILDREN | WS_CLIPSIBLINGS, 0, 0, r.right, r.bottom,
                                   FHandle, nullptr, nullptr, nullptr);
    // The form's own controls lie above it.
    SetWindowPos(FClientHandle, HWND_BOTTOM, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
    Realign();
  }
}

void TCustomForm::AlignControls(TControl* AControl, TRect& Rect) {
  TCustomControl::AlignControls(AControl, Rect);
  if (FClientHandle)
    SetWindowPos(FClientHandle, HWND_BOTTOM, Rect.left, Rect.top, std::max(0, int(Rect.right - Rect.left)),
                 std::max(0, int(Rect.bottom - Rect.top)), SWP_NOACTIVATE);
}

void TCustomForm::SetAlphaBlend(bool Value) {
  if (Value == FAlphaBlend) return;
  FAlphaBlend = Value;
  ApplyLayeredAttributes();
}

void TCustomForm::SetAlphaBlendValue(int Value) {
  Value = std::clamp(Value, 0, 255);
  if (Value == FAlphaBlendValue) return;
  FAlphaBlendValue = Value;
  ApplyLayeredAttributes();
}

void TCustomForm::SetTransparentColor(bool Value) {
  if (Value == FTransparentColor) return;
  FTransparentColor = Value;
  ApplyLayeredAttributes();
}

void TCustomForm::SetTransparentColorValue(TColor Value) {
  if (Value == FTransparentColorValue) return;
  FTransparentColorValue = Value;
  ApplyLayeredAttributes();
}

void TCustomForm::ApplyLayeredAttributes() {
  if (!FHandle) return;
  const DWORD ex = DWORD(GetWindowLong(FHandle, GWL_EXSTYLE));
  if (!FAlphaBlend && !FTransparentColor) {
    if (ex & WS_EX_LAYERED) {
      SetWindowLong(FHandle, GWL_EXSTYLE, LONG(ex & ~WS_EX_LAYERED));
      RedrawWindow(FHandle, nullptr, nullptr, RDW_ERASE | RDW_INVALIDATE | RDW_FRAME | RDW_ALLCHILDREN);
    }
    return;
  }
  if (!(ex & WS_EX_LAYERED)) SetWindowLong(FHandle, GWL_EXSTYLE, LONG(ex | WS_EX_LAYERED));
  DWORD flags = 0;
  if (FAlphaBlend) flags |= LWA_ALPHA;
  if (FTransparentColor) flags |= LWA_COLORKEY;
  SetLayeredWindowAttributes(FHandle, ColorToRGB(FTransparentColorValue), BYTE(FAlphaBlendValue), flags);
}

void TCustomForm::DestroyWnd() {
  // The MDI children's windows go with the client window; their forms make new ones on demand.
  for (int i = MDIChildCount() - 1; i >= 0; --i) MDIChildren(i)->DestroyHandle();
  FClientHandle = nullptr;
  TCustomControl::DestroyWnd();
}

int TCustomForm::MDIChildCount() const {
  int n = 0;
  for (int i = 0; FClientHandle && i < Screen().FormCount(); ++i) {
    TCustomForm* f = Screen().Forms(i);
    n += f->FormStyle() == fsMDIChild && f->HandleAllocated() && GetParent(f->FHandle) == FClientHandle;
  }
  return n;
}

TCustomForm* TCustomForm::MDIChildren(int Index) const {
  for (int i = 0; FClientHandle && i < Screen().FormCount(); ++i) {
    TCustomForm* f = Screen().Forms(i);
    if (f->FormStyle() == fsMDIChild && f->HandleAllocated() && GetParent(f->FHandle) == FClientHandle && Index-- == 0)
      return f;
  }
  return nullptr;
}

TRect TCustomForm::ClientRect() {
  if (FHandle) return TCustomControl::ClientRect();
  TCreateParams p;
  TCustomForm::CreateParams(p);
  RECT frame{0, 0, 0, 0};
  AdjustWindowRectEx(&frame, p.Style, FALSE, p.ExStyle);
  if (HasMenuBar()) frame.top -= kMenuBarHeight;
  int w = std::max(0, int(FWidth - (frame.right - frame.left)));
  int h = std::max(0, int(FHeight - (frame.bottom - frame.top)));
  return Rect(0, 0, w, h);
}

bool TCustomForm::Showing() { return FHandle && IsWindowVisible(FHandle); }

bool TCustomForm::CanFocus() { return FVisible && FEnabled; }

void TCustomForm::PlaceForm() {
  if (FPlaced) return;
  FPlaced = true;
  TRect work = Screen().WorkAreaRect();
  int l = FLeft, t = FTop;
  switch (FPosition) {
    case poScreenCenter:
    case poDesktopCenter:
      l = work.left + (work.right - work.left - FWidth) / 2;
      t = work.top + (work.bottom - work.top - FHeight) / 2;
      break;
    case poMainFormCenter:
    case poOwnerFormCenter: {
      TCustomForm* ref = FPosition == poMainFormCenter ? Application().MainForm() : dynamic_cast<TCustomForm*>(Owner());
      if (ref && ref != this) {
        l = ref->Left() + (ref->Width() - FWidth) / 2;
        t = ref->Top() + (ref->Height() - FHeight) / 2;
      } else {
        l = work.left + (work.right - work.left - FWidth) / 2;
        t = work.top + (work.bottom - work.top - FHeight) / 2;
      }
      break;
    }
    case poDefault:
    case poDefaultPosOnly: {
      static int cascade = 0;
      l = work.left + 24 * (cascade % 8);
      t = work.top + 24 * (cascade % 8);
      ++cascade;
      break;
    }
    default: break;
  }
  // The form stays on the work area where it can.
  if (FPosition != poDesigned) {
    l = std::max(int(work.left), std::min(l, int(work.right) - FWidth));
    t = std::max(int(work.top), std::min(t, int(work.bottom) - FHeight));
  }
  SetBounds(l, t, FWidth, FHeight);
}

void TCustomForm::Show() {
  SetVisible(true);
  if (FHandle) {
    const bool activate = !(GetWindowLongPtr(FHandle, GWL_EXSTYLE) & WS_EX_NOACTIVATE);
    SetWindowPos(FHandle, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | (activate ? 0 : SWP_NOACTIVATE));
    if (FEnabled && activate) SetActiveWindow(FHandle);
  }
}

void TCustomForm::Hide() { SetVisible(false); }

void TCustomForm::Dispatch(TMessage& M) {
  switch (M.Msg) {
    case CM_VISIBLECHANGED: {
      if (FVisible) {
        FFormState.Include(fsShowing);
        try {
          HandleNeeded();
          PlaceForm();
          DoShow();
          if (!FActiveControl) FActiveControl = FindNextControl(nullptr, true, true, false);
          // A window made not to activate (WS_EX_NOACTIVATE) is shown without taking the user.
          const bool activate = !(GetWindowLongPtr(FHandle, GWL_EXSTYLE) & WS_EX_NOACTIVATE);
          static const int cmds[] = {SW_SHOWNORMAL, SW_SHOWMINIMIZED, SW_SHOWMAXIMIZED};
          ShowWindow(FHandle, activate || FWindowState != wsNormal ? cmds[FWindowState] : SW_SHOWNA);
          if (FFormStyle == fsStayOnTop)
            SetWindowPos(FHandle, HWND_TOPMOST, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | (activate ? 0 : SWP_NOACTIVATE));
          if (activate) SetActiveWindow(FHandle);
        } catch (...) {
          FFormState.Exclude(fsShowing);
          throw;
        }
        FFormState.Exclude(fsShowing);
        FFormState.Include(fsVisible);
        UpdateShowing();
      } else {
        FFormState.Include(fsShowing);
        try {
          DoHide();
        } catch (...) {
          FFormState.Exclude(fsShowing);
          throw;
        }
        if (FHandle) ShowWindow(FHandle, SW_HIDE);
        FFormState.Exclude(fsShowing);
        FFormState.Exclude(fsVisible);
        UpdateShowing();
      }
      return;
    }
    case WM_ACTIVATE:
      if (LOWORD(M.WParam) != WA_INACTIVE) {
        // The screen's active form is the window really activated: an activation handed on to
        // a form by hand (a tool window making its owner look active) leaves it alone.
        const bool really = FHandle && GetActiveWindow() == FHandle;
        if (really) Screen().SetActiveForm(this);
        if (!FActive) {
          FActive = true;
          Activate();
        }
        SetWindowFocus();
      } else if (FActive) {
        FActive = false;
        Deactivate();
      }
      M.Result = 0;
      return;
    case WM_SETFOCUS:
      if (FActiveControl && FActiveControl != this && FActiveControl->CanFocus() && FActiveControl->HandleAllocated()) {
        ::SetFocus(FActiveControl->Handle());
        return;
      }
      DefaultHandler(M);
      return;
    case WM_CLOSE:
      Close();
      return;
    case WM_SIZE:
      if (M.WParam == SIZE_MAXIMIZED) FWindowState = wsMaximized;
      else if (M.WParam == SIZE_MINIMIZED) FWindowState = wsMinimized;
      else if (FHandle && IsWindowVisible(FHandle)) FWindowState = wsNormal;
      DefaultHandler(M);
      if (FClientHandle) Realign();
      return;
    case CM_CANCELMODE:
      // A mouse press elsewhere on the form: the active control closes what it has open.
      if (FActiveControl && LPARAM(FActiveControl) != M.LParam) FActiveControl->Perform(CM_CANCELMODE, 0, M.LParam);
      return;
    case WM_ACTIVATEAPP:
      Application().AppActivated(M.WParam != 0);
      DefaultHandler(M);
      return;
    case CM_RELEASE:
      if (FFormState.Contains(fsModal)) {
        Release();
        return;
      }
      delete this;
      return;
    case WM_NCCALCSIZE:
      DefaultHandler(M);
      if (HasMenuBar() && M.LParam) {
        auto* r = reinterpret_cast<RECT*>(M.LParam);
        r->top = std::min(r->top + kMenuBarHeight, r->bottom);
      }
      return;
    case WM_NCPAINT:
      DefaultHandler(M);
      PaintMenuBar();
      return;
    case WM_NCHITTEST: {
      DefaultHandler(M);
      TPoint p{GET_X_LPARAM(M.LParam), GET_Y_LPARAM(M.LParam)};
      if (HasMenuBar() && FHandle) {
        POINT origin{0, 0};
        ::ClientToScreen(FHandle, &origin);
        if (p.y >= origin.y - kMenuBarHeight && p.y < origin.y && p.x >= origin.x && p.x < origin.x + ClientWidth())
          M.Result = HTMENU;
      }
      return;
    }
    case WM_NCLBUTTONDOWN:
      if (M.WParam == HTMENU) {
        TPoint p{GET_X_LPARAM(M.LParam), GET_Y_LPARAM(M.LParam)};
        std::vector<TRect> rects = MenuBarItemRects();
        for (size_t i = 0; i < rects.size(); ++i)
          if (p.x >= rects[i].left && p.x < rects[i].right) {
            OpenMenuBarItem(int(i));
            break;
          }
        return;
      }
      break;
    default:
      break;
  }
  TCustomControl::Dispatch(M);
}

void TCustomForm::SetWindowFocus() {
  if (!FHandle) return;
  if (FActiveControl && FActiveControl->CanFocus()) ::SetFocus(FActiveControl->Handle());
  else ::SetFocus(FHandle);
}

void TCustomForm::SetFocus() {
  if (!FVisible || !FEnabled) throw EInvalidOperation("Cannot focus a disabled or invisible window");
  SetActiveWindow(Handle());
  SetWindowFocus();
}

void TCustomForm::SetActiveControl(TWinControl* Control) {
  if (Control == FActiveControl) return;
  if (Control && (Control == this || Control->GetParentForm() != this ||
                  (!ComponentState().Contains(csLoading) && FVisible && !Control->CanFocus())))
    throw EInvalidOperation("Cannot focus a disabled or invisible window");
  FActiveControl = Control;
  if (FActive && Control) SetWindowFocus();
}

void TCustomForm::FocusControl(TWinControl* Control) {
  bool wasActive = FActive;
  SetActiveControl(Control);
  if (!wasActive && FVisible && FEnabled) SetFocus();
}

bool TCustomForm::SetFocusedControl(TWinControl* Control) {
  // Exits from the old control up to the common container, enters down to the new one. The
  // focused control is always the innermost one entered so far: a handler that moves the focus
  // again (an exit that refuses to let go and takes the focus back) starts from there, and its
  // change, even back to where it was, wins over this one.
  const unsigned change = ++FFocusChanges;
  if (Control == FFocusedControl) return true;
  if (Control != this) FActiveControl = Control;
  TWinControl* old = FFocusedControl;
  Screen().SetActiveControl(Control);
  std::vector<TWinControl*> oldChain, newChain;
  for (TWinControl* c = old; c && c != this; c = c->Parent()) oldChain.push_back(c);
  for (TWinControl* c = Control; c && c != this; c = c->Parent()) newChain.push_back(c);
  for (TWinControl* c : oldChain) {
    if (std::find(newChain.begin(), newChain.end(), c) != newChain.end()) break;
    c->Perform(CM_EXIT);
    if (FFocusChanges != change) return false;
    FFocusedControl = c->Parent();
  }
  for (auto it = newChain.rbegin(); it != newChain.rend(); ++it) {
    if (std::find(oldChain.begin(), oldChain.end(), *it) != oldChain.end()) continue;
    FFocusedControl = *it;
    (*it)->Perform(CM_ENTER);
    if (FFocusChanges != change) return false;
  }
  FFocusedControl = Control;
  // Every control of the form hears where the focus went (default buttons follow it).
  Perform(CM_FOCUSCHANGED, 0, LPARAM(Control));
  return true;
}

void TCustomForm::DefocusControl(TWinControl* Control, bool Removing) {
  if (!Control) return;
  if (Removing && FFocusedControl && Control->ContainsControl(FFocusedControl)) {
    // A focus change under way stops here: the controls it walks may be gone.
    ++FFocusChanges;
    FFocusedControl = Control->Parent();
  }
  if (FActiveControl && Control->ContainsControl(FActiveControl)) FActiveControl = nullptr;
  if (Screen().ActiveControl() && Control->ContainsControl(Screen().ActiveControl()))
    Screen().SetActiveControl(nullptr);
}

void TCustomForm::Notification(TComponent* AComponent, TOperation Operation) {
  TCustomControl::Notification(AComponent, Operation);
  if (Operation == opRemove) {
    if (AComponent == FMenu) FMenu = nullptr;
    if (AComponent == FPopupParent) FPopupParent = nullptr;
  }
}

void TCustomForm::GetChildren(const TGetChildProc& Proc, TComponent* Root) {
  for (int i = 0; i < ControlCount(); ++i) {
    TControl* c = Controls(i);
    if (c->Owner() == Root) Proc(c);
  }
  if (Root == this)
    for (int i = 0; i < ComponentCount(); ++i) {
      TComponent* c = Components(i);
      if (!c->HasParent()) Proc(c);
    }
}

bool TCustomForm::CloseQuery() {
  bool canClose = true;
  OnCloseQuery(this, canClose);
  return canClose;
}

void TCustomForm::Close() {
  if (FFormState.Contains(fsModal)) {
    FModalResult = mrCancel;
    return;
  }
  if (!CloseQuery()) return;
  TCloseAction action = caHide;
  DoClose(action);
  if (action == caNone) return;
  if (Application().MainForm() == this) {
    Hide();
    Application().Terminate();
  } else if (action == caHide) {
    Hide();
  } else if (action == caMinimize) {
    SetWindowState(wsMinimized);
  } else {
    Release();
  }
}

void TCustomForm::Release() {
  if (FFormState.Contains(fsModal)) {
    // The modal loop still runs on this form: it ends first, then the form goes.
    FReleasePending = true;
    if (FModalResult == mrNone) FModalResult = mrCancel;
    return;
  }
  if (FHandle) PostMessage(FHandle, CM_RELEASE, 0, 0);
  else delete this;
}

int TCustomForm::ShowModal() {
  if (FVisible || !FEnabled || FFormState.Contains(fsModal))
    throw EInvalidOperation("Cannot make a visible window modal");
  if (GetCapture()) SendMessage(GetCapture(), WM_CANCELMODE, 0, 0);
  ReleaseCapture();
  FFormState.Include(fsModal);
  HWND activeBefore = GetActiveWindow();
  std::vector<HWND> disabled;
  FModalResult = mrNone;
  try {
    HandleNeeded();
    disabled = DisableTaskWindows(FHandle);
    Show();
    do {
      Application().HandleMessage();
      if (Application().Terminated()) {
        FModalResult = mrCancel;
      } else if (!FVisible && FModalResult == mrNone) {
        // Hidden by someone else: nobody could answer it any more.
        FModalResult = mrCancel;
      } else if (FModalResult != mrNone) {
        TCloseAction action = caNone;
        if (CloseQuery()) {
          action = caHide;
          DoClose(action);
        }
        if (action == caNone) FModalResult = mrNone;
      }
    } while (FModalResult == mrNone);
    Hide();
  } catch (...) {
    EnableTaskWindows(disabled);
    if (activeBefore && IsWindow(activeBefore)) SetActiveWindow(activeBefore);
    FFormState.Exclude(fsModal);
    if (FVisible) FVisible = false, ShowWindow(FHandle, SW_HIDE);
    throw;
  }
  EnableTaskWindows(disabled);
  if (activeBefore && IsWindow(activeBefore) && activeBefore != FHandle) SetActiveWindow(activeBefore);
  FFormState.Exclude(fsModal);
  int result = FModalResult;
  if (FReleasePending) {
    FReleasePending = false;
    Release();
  }
  return result;
}

bool TCustomForm::IsShortCut(TMessage& Message) {
  if (Message.Msg != CN_KEYDOWN && Message.Msg != CN_SYSKEYDOWN && Message.Msg != WM_KEYDOWN &&
      Message.Msg != WM_SYSKEYDOWN)
    return false;
  bool handled = false;
  OnShortCut(Message, handled);
  if (handled) return true;
  uint16_t key = uint16_t(Message.WParam);
  if (key == VK_SHIFT || key == VK_CONTROL || key == VK_MENU) return false;
  TShiftState shift = KeyboardStateToShiftState() * TShiftState{ssShift, ssCtrl, ssAlt};
  if (FMenu && FMenu->IsShortCut(key, shift)) return true;
  if (key == VK_F10 && shift.Empty() && HasMenuBar()) {
    TrackMenuBar(0, false);
    return true;
  }
  if (shift == TShiftState{ssAlt} && HasMenuBar()) {
    std::vector<TMenuItem*> items = MenuBarItems();
    for (size_t i = 0; i < items.size(); ++i)
      if (IsAccel(key, items[i]->Caption())) {
        OpenMenuBarItem(int(i));
        return true;
      }
  }
  for (int i = 0; i < ComponentCount(); ++i)
    if (auto* list = dynamic_cast<TCustomActionList*>(Components(i)))
      if (list->IsShortCut(key, shift)) return true;
  return false;
}

void TCustomForm::CMDialogKey(TMessage& M) {
  if (GetKeyState(VK_MENU) >= 0) {
    const uint16_t key = uint16_t(M.WParam);
    if (key == VK_TAB && GetKeyState(VK_CONTROL) >= 0) {
      SelectNext(FActiveControl, GetKeyState(VK_SHIFT) >= 0, true);
      M.Result = 1;
      return;
    }
    if (key == VK_LEFT || key == VK_RIGHT || key == VK_UP || key == VK_DOWN) {
      if (FActiveControl && FActiveControl->Parent()) {
        FActiveControl->Parent()->SelectNext(FActiveControl, key == VK_RIGHT || key == VK_DOWN, false);
        M.Result = 1;
      }
      return;
    }
  }
  TCustomControl::CMDialogKey(M);
}
