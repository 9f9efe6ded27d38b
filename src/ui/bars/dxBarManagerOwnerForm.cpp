// The bar manager and its owner form: the form's messages (delivered by the window-procedure
// hook), floating bars following the form's activation, the work area, context help of items
// and the merging of an MDI child's main menu into the frame's.

#include <algorithm>
#include <utility>

#include "platform/controls/NativeMenus.h"
#include "platform/gdi/Blit.h"
#include "platform/gdi/DC.h"
#include "platform/gdi/GdiScope.h"
#include "platform/gdi/Objects.h"
#include "platform/gdi/Surface.h"
#include "platform/vcl/Graphics.h"
#include "platform/vcl/Forms.h"
#include "platform/vcl/Menus.h"
#include "platform/win/Messages.h"
#include "ui/bars/dxBarBars.h"
#include "ui/bars/dxBarControls.h"
#include "ui/bars/dxBarCustForm.h"
#include "ui/bars/dxBarDockControl.h"
#include "ui/bars/dxBarInternal.h"
#include "ui/bars/dxBarItemControls.h"
#include "ui/bars/dxBarItemLinks.h"
#include "ui/bars/dxBarItems.h"
#include "ui/bars/dxBarManager.h"
#include "ui/bars/dxBarRoutines.h"
#include "ui/bars/dxBarUnit.h"
#include "ui/foundation/cxClasses.h"
#include "ui/foundation/cxControls.h"

namespace {

// The visible floating bars of a manager with their windows.
std::vector<TdxBarControl*> FloatingBarWindows(TdxBars* ABars) {
  std::vector<TdxBarControl*> result;
  for (int i = 0; ABars && i < ABars->Count(); ++i) {
    TdxBar* bar = ABars->Items(i);
    if (bar->Visible() && bar->Control() && bar->Control()->DockingStyle() == dsNone) result.push_back(bar->Control());
  }
  return result;
}

TCustomForm* FormOfWindow(HWND AWnd) { return dynamic_cast<TCustomForm*>(TWinControl::FindControl(AWnd)); }

}  // namespace

HWND TdxBarManager::ActiveMDIChild() const {
  if (!FOwnerForm || !FOwnerForm->ClientHandle()) return nullptr;
  return reinterpret_cast<HWND>(SendMessage(FOwnerForm->ClientHandle(), WM_MDIGETACTIVE, 0, 0));
}

void TdxBarManager::HandleOwnerFormMessage(UINT Msg, WPARAM WParam, LPARAM LParam) {
  if (!FOwnerForm) return;
  if (FOwnerForm->ComponentState().Contains(csDestroying)) {
    if (Msg == WM_DESTROY) SaveLayoutOnOwnerDestruction();
    return;
  }
  TdxBarManager* childManager = nullptr;
  if (HWND child = ActiveMDIChild()) childManager = ManagerOfForm(FormOfWindow(child));
  switch (Msg) {
    case WM_CREATE:
      if (FDeferredBars) {
        FCreatingOwnerHandle = true;
        for (TdxDockControl* dock : std::vector<TdxDockControl*>(FDockControls))
          if (dock->Parent() && dock->Parent()->HandleAllocated()) dock->HandleNeeded();
        ShowDeferredBars(nullptr);
        FCreatingOwnerHandle = false;
        if (FDeferredBars && FDeferredBars->empty()) EndDeferredBarShow();
      }
      break;
    case WM_ACTIVATE: {
      const bool active = LOWORD(WParam) != 0;
      HWND other = reinterpret_cast<HWND>(LParam);
      if (!active) {
        auto* bar = dynamic_cast<TCustomdxBarControl*>(TWinControl::FindControl(other));
        if (bar && bar->BarManager() == this) break;
      }
      FOwnerActive = active;
      TcxObjectLinkScope alive(this);
      UpdateFloatingBarsVisibility(active, false, other);
      if (!alive.Alive()) return;
      if (childManager && childManager != this) childManager->HandleOwnerFormMessage(Msg, WParam, LParam);
      if (!alive.Alive() || !FOwnerForm) return;
      // Activated while its customize dialog keeps it waiting: the dialog is what the user
      // works in, so the dialog hears of it (as switched with the form: it passes nothing back).
      // Not when another window the form owns (an editor of its bars) is what was activated: the
      // dialog would take the activation from it, and it back, for ever.
      if (active && !FUpdatingFloatingBars && FOwnerForm->HandleAllocated() && !IsWindowEnabled(FOwnerForm->Handle()))
        if (HWND dialog = CustomizingFormWindowOf(this)) {
          const HWND activeWindow = GetActiveWindow();
          if (!activeWindow || activeWindow == FOwnerForm->Handle() || activeWindow == dialog)
            SendMessage(dialog, WM_ACTIVATE, WParam, reinterpret_cast<LPARAM>(FOwnerForm->Handle()));
        }
      break;
    }
    case WM_SYSCOLORCHANGE:
      UpdateScreenColorDepth();
      CreateBarCheckerBrush();
      RecreateColorCaches();
      for (TdxBarControl* control : FloatingBarWindows(FBars.get())) control->RefreshShadow();
      if (FOwnerForm->FormStyle() == fsMDIForm)
        for (int i = 0; i < FOwnerForm->MDIChildCount(); ++i)
          if (TdxBarManager* m = ManagerOfForm(FOwnerForm->MDIChildren(i)); m && m != this)
            m->HandleOwnerFormMessage(Msg, WParam, LParam);
      break;
    case WM_WININICHANGE:
      if (WParam == SPI_SETNONCLIENTMETRICS) ApplySystemFont();
      else if (WParam == SPI_SETWORKAREA) FitFloatingBarsToWorkArea();
      break;
    case WM_ACTIVATEAPP:
      if (WParam == 0) {
        if (childManager && childManager != this) childManager->HandleOwnerFormMessage(Msg, WParam, LParam);
        FOwnerActive = false;
        UpdateFloatingBarsVisibility(false, false, nullptr);
        if (FSelectedItemControl) {
          TCustomdxBarControl* bar = FSelectedItemControl->Bar();
          if (IsLiveBarControl(bar) && bar->HandleAllocated()) SendMessage(bar->Handle(), WM_MOUSELEAVE, 0, 0);
          SetSelectedItemControl(nullptr);
        }
      }
      break;
    case WM_CHILDACTIVATE:
      FOwnerActive = true;
      UpdateFloatingBarsVisibility(true, false, nullptr);
      break;
    case WM_WINDOWPOSCHANGING:
      if (auto* wp = reinterpret_cast<WINDOWPOS*>(LParam); wp && (wp->flags & SWP_HIDEWINDOW)) {
        FOwnerActive = false;
        UpdateFloatingBarsVisibility(false, true, nullptr);
      }
      break;
    case WM_WINDOWPOSCHANGED:
      if (FIsCustomizing && CustomizingFormWindowOf(this)) CustomizingForm()->FollowOwnerForm();
      break;
    case WM_HELP:
      if (!FDesigning) HandleHelp(LParam);
      break;
    case WM_DISPLAYCHANGE: FitFloatingBarsToWorkArea(); break;
    case WM_SYSCOMMAND:
      switch (WParam & 0xFFF0) {
        case SC_MINIMIZE:
        case SC_CLOSE:
          for (TdxBarControl* control : FloatingBarWindows(FBars.get()))
            if (control->HandleAllocated()) ShowWindow(control->Handle(), SW_HIDE);
          break;
        case SC_MAXIMIZE:
        case SC_RESTORE:
          for (TdxBarControl* control : FloatingBarWindows(FBars.get()))
            if (control->HandleAllocated()) {
              ShowWindow(control->Handle(), SW_SHOWNA);
              UpdateWindow(control->Handle());
            }
          break;
      }
      break;
    case WM_MDIACTIVATE:
      if (FOwnerForm->FormStyle() == fsMDIChild) {
        FOwnerActive = FOwnerForm->HandleAllocated() && reinterpret_cast<HWND>(LParam) == FOwnerForm->Handle();
        UpdateFloatingBarsVisibility(FOwnerActive, false, nullptr);
      }
      break;
  }
}

void TdxBarManager::HandleHelp(LPARAM LParam) {
  auto* info = reinterpret_cast<HELPINFO*>(LParam);
  if (!info || info->iContextType != HELPINFO_WINDOW) return;
  int context = 0;
  TdxBarItemControl* found = nullptr;
  if (TCustomdxBarControl* active = ActiveBarControl()) {
    // The innermost menu's selection, else, level by level outwards, the control that opened it.
    TCustomdxBarControl* outermost = active;
    for (TCustomdxBarControl* level = active; level; level = level->ParentBar()) {
      outermost = level;
      TdxBarItemControl* control = level->SelectedControl();
      if (!found && control && control->Item() && control->Item()->HelpContext() != 0) found = control;
    }
    if (!found) {
      context = outermost->HelpContext();
      CloseAllMenus();
    }
  } else if (auto* bar = dynamic_cast<TCustomdxBarControl*>(
                 TWinControl::FindControl(static_cast<HWND>(info->hItemHandle)))) {
    found = bar->ItemControlAt(bar->ScreenToClient(info->MousePos));
    if (found && (!found->Item() || found->Item()->HelpContext() == 0)) found = nullptr;
  }
  bool hasPoint = false;
  TPoint point{};
  if (found) {
    context = found->Item()->HelpContext();
    TRect r = found->Link()->ItemRect();
    point = found->Bar()->ClientToScreen(TPoint{(r.left + r.right) / 2, r.bottom});
    hasPoint = true;
    CloseAllMenus();
  }
  if (context == 0) return;
  if (FOwnerForm->BorderIcons().Contains(biHelp)) {
    if (hasPoint) Application().HelpCommand(HELP_SETPOPUP_POS, MAKELONG(point.x, point.y));
    Application().HelpCommand(HELP_CONTEXTPOPUP, context);
  } else {
    Application().HelpContext(context);
  }
}

bool TdxBarManager::MenuBelongsToMDIChild(TCustomdxBarControl* AMenu) const {
  TdxBarManager* m = AMenu->BarManager();
  return m && m != this && m->OwnerForm() && m->OwnerForm()->FormStyle() == fsMDIChild;
}

void TdxBarManager::UpdateFloatingBarsVisibility(bool AActive, bool AForce, HWND AOtherWindow) {
  if (FUpdatingFloatingBars || !FOwnerForm) return;
  FUpdatingFloatingBars = true;
  struct TGuard {
    bool& Flag;
    ~TGuard() { Flag = false; }
  } guard{FUpdatingFloatingBars};
  std::vector<TdxBarControl*> windows = FloatingBarWindows(FBars.get());
  if (!FHideFloatingBarsWhenInactive && !AForce)
    for (TdxBarControl* control : windows) control->FrameChanged();
  if (AActive) {
    if (FOwnerForm->HandleAllocated() && IsIconic(FOwnerForm->Handle())) return;
    for (TdxBarControl* control : windows)
      if (control->HandleAllocated()) ShowWindow(control->Handle(), SW_SHOWNA);
    return;
  }
  const HWND form = FOwnerForm->HandleAllocated() ? FOwnerForm->Handle() : nullptr;
  if (AOtherWindow && form && GetParent(AOtherWindow) == form) return;
  if (TCustomdxBarControl* menu = ActiveBarControl()) {
    const bool editing = menu->SelectedControl() && menu->SelectedControl()->IsEditing();
    if (menu->BarManager() == this ||
        (FOwnerForm->FormStyle() == fsMDIForm && MenuBelongsToMDIChild(menu) && !editing))
      menu->CloseChain();
  }
  if (!FHideFloatingBarsWhenInactive && !AForce) return;
  // A window of the program that is not a form (a dialog of the window system) keeps them, and
  // so does the customize dialog this manager customizes with.
  if (AOtherWindow && IsWindow(AOtherWindow) && !FormOfWindow(AOtherWindow)) return;
  if (AOtherWindow && FIsCustomizing && AOtherWindow == CustomizingFormWindowOf(this)) return;
  for (TdxBarControl* control : windows)
    if (control->HandleAllocated())
      SetWindowPos(control->Handle(), nullptr, 0, 0, 0, 0,
                   SWP_HIDEWINDOW | SWP_NOSIZE | SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
  if (form) SendMessage(form, WM_NCACTIVATE, FALSE, 0);
}

void TdxBarManager::FitFloatingBarsToWorkArea() {
  if (!FOwnerForm) return;
  const TRect fb = FOwnerForm->BoundsRect();
  const TRect wa = GetWorkAreaAtPoint(TPoint{(fb.left + fb.right) / 2, (fb.top + fb.bottom) / 2});
  for (int i = 0; FBars && i < FBars->Count(); ++i) {
    TdxBar* bar = FBars->Items(i);
    if (!bar->Visible() || bar->DockingStyle() != dsNone) continue;
    TdxBarControl* control = bar->Control();
    TRect r;
    if (control) {
      r = control->BoundsRect();
    } else {
      r.left = bar->FloatLeft();
      r.top = bar->FloatTop();
      r.right = r.left + bar->FloatClientWidth() + bar->GetNonClientWidth(dsNone);
      r.bottom = r.top + bar->FloatClientHeight() + bar->GetNonClientHeight(dsNone);
    }
    const int w = r.right - r.left, h = r.bottom - r.top;
    if (r.bottom > wa.bottom) r.top = wa.bottom - h;
    if (r.top < wa.top) r.top = wa.top;
    if (r.left + w > wa.right) r.left = wa.right - w;
    if (r.left < wa.left) r.left = wa.left;
    if (control) {
      control->SetBounds(r.left, r.top, w, h);
    } else {
      bar->SetFloatLeft(r.left);
      bar->SetFloatTop(r.top);
    }
  }
}

// ---- MDI menu merging -------------------------------------------------------------------------------

void TdxBarManager::UpdateMDIMenu() {
  HWND child = ActiveMDIChild();
  const bool wasMaximized = FMDIChildMaximized;
  FMDIChildMaximized = child && IsZoomed(child);
  const bool locked = FMainMenuBar && FMainMenuBar->UpdateLocked();
  if (child == FLastMDIChild) {
    if (wasMaximized != FMDIChildMaximized) MergeMDIChildMenu(child, FMDIChildMaximized, FAlwaysMerge, false);
  } else {
    MergeMDIChildMenu(FLastMDIChild, false, false, true);
    MergeMDIChildMenu(child, true, false, false);
  }
  if (FMainMenuBar) FMainMenuBar->SetUpdateLocked(locked);
  if (wasMaximized != FMDIChildMaximized)
    if (TdxBarControl* control = MainMenuControl()) control->Rebuild();
  FLastMDIChild = child;
}

void TdxBarManager::MergeMDIChildMenu(HWND AChildWindow, bool AActivate, bool ASkipMerge, bool AKeepLock) {
  if (!FMainMenuBar || !AChildWindow) return;
  TCustomForm* childForm = FormOfWindow(AChildWindow);
  if (!childForm) return;
  {
    // A zoomed child's window menu is the main menu's first item while it is zoomed.
    TdxBarItemLinks* links = FMainMenuBar->ItemLinks();
    TdxBarItemLink* first = links->Count() > 0 ? links->Items(0) : nullptr;
    auto* systemItem = first ? dynamic_cast<TSystemMenuSubItem*>(first->Item()) : nullptr;
    const bool locked = FMainMenuBar->UpdateLocked();
    if (AActivate && IsZoomed(AChildWindow) && GetSystemMenu(AChildWindow, FALSE) &&
        !(systemItem && systemItem->ChildWindow() == AChildWindow)) {
      FMainMenuBar->SetUpdateLocked(true);
      DiscardTemporaryItems();
      auto* item = new TSystemMenuSubItem(FOwnerForm);
      item->SetChildWindow(AChildWindow);
      AddTemporaryItem(item);
      auto* link = static_cast<TdxBarItemLink*>(links->Insert(0));
      link->SetItem(item);
      FMainMenuBar->SetUpdateLocked(locked);
    } else if (!AActivate && systemItem) {
      FMainMenuBar->SetUpdateLocked(true);
      delete first;
      DiscardTemporaryItems();
      FMainMenuBar->SetUpdateLocked(locked);
    }
  }
  if (ASkipMerge) return;
  TdxBarManager* child = ManagerOfForm(childForm);
  if (!child || child == this || !child->MainMenuBar()) return;
  TdxBar* childMenu = child->MainMenuBar();
  TdxBarItemLinks* links = FMainMenuBar->ItemLinks();
  const bool locked = FMainMenuBar->UpdateLocked();
  if (AActivate) {
    if (!FAlwaysMerge && !IsZoomed(AChildWindow)) return;
    FSavedMainMenuVisible = childMenu->Visible();
    if (OnMenuMerge) {
      OnMenuMerge(this, child, true);
    } else {
      FMainMenuBar->SetUpdateLocked(true);
      links->BeginUpdate();
      for (int i = 0; i < childMenu->ItemLinks()->Count(); ++i) links->Add()->Assign(childMenu->ItemLinks()->Items(i));
      links->EndUpdate();
      FMainMenuBar->SetUpdateLocked(locked);
    }
    childMenu->SetVisible(false);
  } else {
    FMainMenuBar->SetUpdateLocked(true);
    links->BeginUpdate();
    for (int i = links->Count() - 1; i >= 0; --i)
      if (TdxBarItem* item = links->Items(i)->Item(); item && item->BarManager() == child) delete links->Items(i);
    links->EndUpdate();
    if (!AKeepLock) FMainMenuBar->SetUpdateLocked(locked);
    if (OnMenuMerge) OnMenuMerge(this, child, false);
    if (!FAlwaysMerge && !childMenu->Visible()) childMenu->SetVisible(FSavedMainMenuVisible);
  }
}

// ---- The window menu of a zoomed MDI child ----------------------------------------------------------

namespace {

// The glyph of a window-menu entry: the system's window glyphs are the unit's bitmap resources;
// else the entry's check-mark bitmap for its state; else, for an entry that is a bitmap, that
// bitmap. Copies, since the menu keeps its own bitmaps.
void SetWindowMenuGlyph(TdxBarItem* AButton, HMENU AMenu, int APosition) {
  MENUITEMINFOA info;
  info.fMask = MIIM_FTYPE | MIIM_STATE | MIIM_BITMAP | MIIM_CHECKMARKS;
  if (!GetMenuItemInfoA(AMenu, UINT(APosition), TRUE, &info)) return;
  const std::pair<HBITMAP, const char*> glyphs[] = {{HBMMENU_POPUP_CLOSE, "DXBARCLOSE"},
                                                    {HBMMENU_POPUP_RESTORE, "DXBARRESTORE"},
                                                    {HBMMENU_POPUP_MAXIMIZE, "DXBARMAXIMIZE"},
                                                    {HBMMENU_POPUP_MINIMIZE, "DXBARMINIMIZE"}};
  for (const auto& [bitmap, resource] : glyphs)
    if (info.hbmpItem == bitmap) {
      bx_ui_bars::RegisterBarBitmapResources();
      AButton->Glyph()->LoadFromResourceName(resource);
      return;
    }
  HBITMAP source = (info.fState & MFS_CHECKED) ? info.hbmpChecked : info.hbmpUnchecked;
  if (!source && (info.fType & MFT_BITMAP)) source = info.hbmpItem;
  BITMAP bm{};
  if (!source || !GetObject(source, sizeof bm, &bm) || bm.bmWidth <= 0 || bm.bmHeight <= 0) return;
  TBitmap copy;
  copy.SetSize(bm.bmWidth, bm.bmHeight);
  TOwnedDC dc(CreateCompatibleDC(nullptr));
  TSelectObject sel(dc.Get(), source);
  BitBlt(copy.Canvas()->Handle(), 0, 0, bm.bmWidth, bm.bmHeight, dc.Get(), 0, 0, SRCCOPY);
  AButton->SetGlyph(&copy);
}

// One link per entry of AMenu; the items are temporary items owned by AOwner. An entry with a
// sub-menu becomes a sub-item holding that menu's entries, made the same way.
void AddWindowMenuEntries(TdxBarItemLinks* ALinks, HMENU AMenu, TComponent* AOwner, const TNotifyEvent& AClick) {
  bool group = false;
  const int count = GetMenuItemCount(AMenu);
  for (int i = 0; i < count; ++i) {
    // A sub-menu entry's state has its item count in the high byte: MF_POPUP first.
    const UINT state = GetMenuState(AMenu, UINT(i), MF_BYPOSITION);
    HMENU subMenu = (state & MF_POPUP) ? GetSubMenu(AMenu, i) : nullptr;
    if (!subMenu && (state & MF_SEPARATOR)) {
      group = true;
      continue;
    }
    const int length = GetMenuStringA(AMenu, UINT(i), nullptr, 0, MF_BYPOSITION);
    String text(size_t(std::max(0, length)) + 1, '\0');
    GetMenuStringA(AMenu, UINT(i), text.data(), int(text.size()), MF_BYPOSITION);
    text.resize(size_t(std::max(0, length)));
    TdxBarItem* item = nullptr;
    if (subMenu) {
      auto* subItem = new TdxBarSubItem(AOwner);
      AddTemporaryItem(subItem);
      subItem->ItemLinks()->BeginUpdate();
      AddWindowMenuEntries(subItem->ItemLinks(), subMenu, AOwner, AClick);
      subItem->ItemLinks()->EndUpdate();
      item = subItem;
    } else {
      auto* button = new TdxBarButton(AOwner);
      AddTemporaryItem(button);
      button->SetTag(NativeInt(GetMenuItemID(AMenu, i)));
      if (state & MF_CHECKED) {
        button->SetButtonStyle(bsChecked);
        button->SetDown(true);
      }
      button->OnClick = AClick;
      item = button;
    }
    const size_t tab = text.find('\t');
    item->SetCaption(text.substr(0, tab));
    if (tab != String::npos) item->SetShortCut(TextToShortCut(text.substr(tab + 1)));
    item->SetEnabled(!(state & (MF_GRAYED | MF_DISABLED)));
    SetWindowMenuGlyph(item, AMenu, i);
    ALinks->AddItem(item)->SetBeginGroup(group);
    group = false;
  }
}

}  // namespace

void TSystemMenuSubItem::DoPopup() {
  DiscardTemporaryItems();
  TdxBarItemLinks* links = ItemLinks();
  links->BeginUpdate();
  links->Clear();
  if (HMENU menu = IsWindow(FChildWindow) ? GetSystemMenu(FChildWindow, FALSE) : nullptr)
    AddWindowMenuEntries(links, menu, Owner(), TNotifyEvent(this, &TSystemMenuSubItem::EntryClick));
  links->EndUpdate();
  TCustomdxBarSubItem::DoPopup();
}

void TSystemMenuSubItem::EntryClick(TObject* Sender) {
  auto* item = dynamic_cast<TdxBarItem*>(Sender);
  if (item && IsWindow(FChildWindow)) SendMessage(FChildWindow, WM_SYSCOMMAND, WPARAM(item->Tag()), 0);
}
