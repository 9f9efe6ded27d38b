// The tab control, the page control and its tab sheets.

#include "platform/vcl/ComCtrlsBars.h"

#include <algorithm>

#include "platform/controls/TabControl.h"
#include "platform/gdi/DC.h"
#include "platform/rtl/Exceptions.h"
#include "platform/vcl/ControlsInternal.h"
#include "platform/vcl/Forms.h"

using namespace bx_vcl;

// ---- TCustomTabControl ----------------------------------------------------------------------------

void TCustomTabControl::PublishProperties(TPublisher<TCustomTabControl>& P) {
  P.Property("TabPosition", &TCustomTabControl::TabPosition, &TCustomTabControl::SetTabPosition).Default(tpTop);
  P.Property("MultiLine", &TCustomTabControl::MultiLine, &TCustomTabControl::SetMultiLine).Default(false);
  P.Property("HotTrack", &TCustomTabControl::HotTrack, &TCustomTabControl::SetHotTrack).Default(false);
  P.Property("TabHeight", &TCustomTabControl::TabHeight, &TCustomTabControl::SetTabHeight).Default(0);
  P.Property("TabWidth", &TCustomTabControl::TabWidth, &TCustomTabControl::SetTabWidth).Default(0);
  P.Property("Images", &TCustomTabControl::Images, &TCustomTabControl::SetImages);
  P.Field("OnChange", &TCustomTabControl::OnChange);
  P.Field("OnChanging", &TCustomTabControl::OnChanging);
}

TCustomTabControl::TCustomTabControl(TComponent* AOwner)
    : TWinControl(AOwner), FImageChangeLink(std::make_unique<TChangeLink>()), FStripBrush(std::make_unique<TBrush>()) {
  FControlStyle = TControlStyle{csAcceptsControls, csDoubleClicks};
  FWidth = 289;
  FHeight = 193;
  FTabStop = true;
  // The body has the face colour whatever the parent's (the pages take it over).
  FParentColor = false;
  FColor = clBtnFace;
  FImageChangeLink->OnChange = TNotifyEvent(this, &TCustomTabControl::ImageListChange);
}

TCustomTabControl::~TCustomTabControl() { SwapImageList(this, FImages, nullptr, FImageChangeLink.get()); }

void TCustomTabControl::CreateParams(TCreateParams& P) {
  InitTabControl();
  TWinControl::CreateParams(P);
  CreateSubClass(P, WC_TABCONTROL);
  P.Style |= WS_CLIPCHILDREN;
  if (FTabPosition == tpBottom) P.Style |= TCS_BOTTOM;
  if (FMultiLine) P.Style |= TCS_MULTILINE;
  if (FHotTrack) P.Style |= TCS_HOTTRACK;
  if (FTabWidth > 0) P.Style |= TCS_FIXEDWIDTH;
}

void TCustomTabControl::UpdateFont() {
  if (FHandle) SendMessage(FHandle, WM_SETFONT, reinterpret_cast<WPARAM>(Font()->Handle()), TRUE);
}

void TCustomTabControl::CreateWnd() {
  TWinControl::CreateWnd();
  UpdateFont();
  if (FImages) SendMessage(FHandle, TCM_SETIMAGELIST, 0, reinterpret_cast<LPARAM>(FImages->Handle()));
  if (FTabWidth > 0 || FTabHeight > 0) SendMessage(FHandle, TCM_SETITEMSIZE, 0, MAKELPARAM(FTabWidth, FTabHeight));
  PushTabs();
}

void TCustomTabControl::DestroyWnd() {
  if (FHandle) FTabIndex = int(SendMessage(FHandle, TCM_GETCURSEL, 0, 0));
  TWinControl::DestroyWnd();
}

void TCustomTabControl::PushTabs() {
  if (!FHandle) return;
  SendMessage(FHandle, TCM_DELETEALLITEMS, 0, 0);
  for (size_t i = 0; i < FTabs.size(); ++i) {
    TCITEM item;
    item.mask = TCIF_TEXT | TCIF_IMAGE;
    item.pszText = FTabs[i].Caption.data();
    item.iImage = FTabs[i].ImageIndex;
    SendMessage(FHandle, TCM_INSERTITEM, WPARAM(i), reinterpret_cast<LPARAM>(&item));
  }
  SendMessage(FHandle, TCM_SETCURSEL, WPARAM(FTabIndex), 0);
  // The tab rows may have changed: the display area too.
  Realign();
}

void TCustomTabControl::SetTabs(const std::vector<TTabInfo>& Tabs, int Index) {
  FTabs = Tabs;
  FTabIndex = Index >= 0 && Index < int(FTabs.size()) ? Index : -1;
  PushTabs();
  if (!FHandle) Realign();
}

int TCustomTabControl::TabIndex() const {
  return FHandle ? int(SendMessage(FHandle, TCM_GETCURSEL, 0, 0)) : FTabIndex;
}

void TCustomTabControl::SetTabIndex(int Value) {
  if (Value < -1 || Value >= int(FTabs.size())) Value = -1;
  FTabIndex = Value;
  if (FHandle) SendMessage(FHandle, TCM_SETCURSEL, WPARAM(Value), 0);
}

void TCustomTabControl::SetTabPosition(TTabPosition Value) {
  if (Value == FTabPosition) return;
  FTabPosition = Value;
  RecreateWnd();
  Realign();
}

void TCustomTabControl::SetMultiLine(bool Value) {
  if (Value == FMultiLine) return;
  FMultiLine = Value;
  RecreateWnd();
  Realign();
}

void TCustomTabControl::SetHotTrack(bool Value) {
  if (Value == FHotTrack) return;
  FHotTrack = Value;
  RecreateWnd();
}

void TCustomTabControl::SetTabHeight(int Value) {
  Value = std::max(0, Value);
  if (Value == FTabHeight) return;
  FTabHeight = Value;
  RecreateWnd();
  Realign();
}

void TCustomTabControl::SetTabWidth(int Value) {
  Value = std::max(0, Value);
  if (Value == FTabWidth) return;
  FTabWidth = Value;
  RecreateWnd();
  Realign();
}

void TCustomTabControl::SetImages(TCustomImageList* Value) {
  if (!SwapImageList(this, FImages, Value, FImageChangeLink.get())) return;
  if (FHandle) {
    SendMessage(FHandle, TCM_SETIMAGELIST, 0, reinterpret_cast<LPARAM>(FImages ? FImages->Handle() : nullptr));
    Realign();
  }
}

void TCustomTabControl::ImageListChange(TObject*) {
  if (!FHandle) return;
  SendMessage(FHandle, TCM_SETIMAGELIST, 0, reinterpret_cast<LPARAM>(FImages ? FImages->Handle() : nullptr));
  Realign();
}

void TCustomTabControl::Notification(TComponent* AComponent, TOperation Operation) {
  TWinControl::Notification(AComponent, Operation);
  if (Operation == opRemove && AComponent == FImages) {
    FImages = nullptr;
    if (FHandle) SendMessage(FHandle, TCM_SETIMAGELIST, 0, 0);
  }
}

TRect TCustomTabControl::DisplayRect() {
  TRect r = ClientRect();
  // Without a window the tabs are not laid out yet: the whole client area (the pages are placed
  // again once the window exists).
  if (!FHandle) return r;
  RECT rc = r;
  SendMessage(FHandle, TCM_ADJUSTRECT, FALSE, reinterpret_cast<LPARAM>(&rc));
  return rc;
}

void TCustomTabControl::AdjustClientRect(TRect& Rect) {
  if (!FHandle) return;
  RECT rc = Rect;
  SendMessage(FHandle, TCM_ADJUSTRECT, FALSE, reinterpret_cast<LPARAM>(&rc));
  Rect = rc;
}

TRect TCustomTabControl::TabRect(int Index) {
  HandleNeeded();
  RECT r{};
  if (!SendMessage(FHandle, TCM_GETITEMRECT, WPARAM(Index), reinterpret_cast<LPARAM>(&r))) return TRect{};
  return r;
}

int TCustomTabControl::IndexOfTabAt(int X, int Y) {
  HandleNeeded();
  TCHITTESTINFO info;
  info.pt = POINT{X, Y};
  return int(SendMessage(FHandle, TCM_HITTEST, 0, reinterpret_cast<LPARAM>(&info)));
}

int TCustomTabControl::RowCount() {
  HandleNeeded();
  return int(SendMessage(FHandle, TCM_GETROWCOUNT, 0, 0));
}

bool TCustomTabControl::CanChange() {
  bool allow = true;
  OnChanging(this, allow);
  return allow;
}

void TCustomTabControl::Change() { OnChange(this); }

void TCustomTabControl::Dispatch(TMessage& M) {
  switch (M.Msg) {
    case CN_NOTIFY: {
      const NMHDR* hdr = reinterpret_cast<const NMHDR*>(M.LParam);
      if (!hdr) return;
      if (hdr->code == TCN_SELCHANGING) {
        M.Result = CanChange() ? 0 : 1;
      } else if (hdr->code == TCN_SELCHANGE) {
        FTabIndex = TabIndex();
        Change();
      }
      return;
    }
    case CN_CTLCOLORSTATIC: {
      // Around the tabs the parent shows.
      const TColor colour = FParent ? FParent->Color() : Color();
      FStripBrush->SetColor(colour);
      SetBkColor(reinterpret_cast<HDC>(M.WParam), ColorToRGB(colour));
      SetTextColor(reinterpret_cast<HDC>(M.WParam), ColorToRGB(Font()->Color()));
      M.Result = reinterpret_cast<LRESULT>(FStripBrush->Handle());
      return;
    }
    case WM_PAINT:
      // The native control draws the tabs and the body, then the graphic children come on top.
      DefaultHandler(M);
      if (!M.WParam && !FControls.empty() && FHandle) {
        HDC dc = GetDC(FHandle);
        PaintControls(dc, nullptr);
        ReleaseDC(FHandle, dc);
      }
      return;
    case WM_ERASEBKGND: DefaultHandler(M); return;
    case WM_SIZE:
      DefaultHandler(M);
      TWinControl::Dispatch(M);
      return;
    case CM_FONTCHANGED:
      TWinControl::Dispatch(M);
      UpdateFont();
      Realign();
      return;
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK:
    case WM_LBUTTONUP:
    case WM_RBUTTONUP:
    case WM_MOUSEMOVE:
      // The native control selects and tracks; the class library's mouse events follow.
      NativeMouseFirst(*this, M);
      return;
    case WM_GETDLGCODE: M.Result = NativeDlgCode(*this, WC_TABCONTROL, M); return;
    default: break;
  }
  TWinControl::Dispatch(M);
}

// ---- TTabSheet ------------------------------------------------------------------------------------

void TTabSheet::PublishProperties(TPublisher<TTabSheet>& P) {
  P.Property("TabVisible", &TTabSheet::TabVisible, &TTabSheet::SetTabVisible).Default(true);
  P.Property("ImageIndex", &TTabSheet::ImageIndex, &TTabSheet::SetImageIndex).Default(-1);
  P.Property("PageIndex", &TTabSheet::PageIndex, &TTabSheet::SetPageIndex).Stored(false);
  P.Field("OnShow", &TTabSheet::OnShow);
  P.Field("OnHide", &TTabSheet::OnHide);
}

TTabSheet::TTabSheet(TComponent* AOwner) : TWinControl(AOwner) {
  FControlStyle = TControlStyle{csAcceptsControls, csClickEvents, csSetCaption, csDoubleClicks};
  FVisible = false;
  FWidth = 100;
  FHeight = 100;
}

TTabSheet::~TTabSheet() {
  if (FPageControl) FPageControl->RemovePage(this);
  FPageControl = nullptr;
}

void TTabSheet::SetParent(TWinControl* AParent) {
  if (AParent == FParent) return;
  TPageControl* old = FPageControl;
  if (old && AParent != old) old->RemovePage(this);
  TWinControl::SetParent(AParent);
  if (auto* pc = dynamic_cast<TPageControl*>(AParent); pc && pc != old) pc->InsertPage(this);
}

void TTabSheet::SetPageControl(TPageControl* Value) { SetParent(Value); }

int TTabSheet::PageIndex() const {
  if (!FPageControl) return -1;
  const auto& pages = FPageControl->FPages;
  return int(std::find(pages.begin(), pages.end(), this) - pages.begin());
}

void TTabSheet::SetPageIndex(int Value) {
  if (FPageControl) FPageControl->MovePage(this, Value);
}

int TTabSheet::TabIndex() const {
  if (!FPageControl || !FTabVisible) return -1;
  int n = 0;
  for (TTabSheet* p : FPageControl->FPages) {
    if (p == this) return n;
    if (p->FTabVisible) ++n;
  }
  return -1;
}

void TTabSheet::SetTabVisible(bool Value) {
  if (Value == FTabVisible) return;
  FTabVisible = Value;
  if (!FPageControl) return;
  // A page losing its tab stops being the active one when another page has a tab.
  if (!Value && FPageControl->FActivePage == this && !ComponentState().Contains(csLoading)) {
    TTabSheet* next = FPageControl->FindNextPage(this, true, true);
    FPageControl->ChangeActivePage(next && next != this ? next : nullptr);
  }
  FPageControl->UpdateTabs();
}

void TTabSheet::SetImageIndex(int Value) {
  if (Value == FImageIndex) return;
  FImageIndex = Value;
  if (FPageControl) FPageControl->UpdateTabs();
}

void TTabSheet::Dispatch(TMessage& M) {
  TWinControl::Dispatch(M);
  // The look changed: the graphic controls on the page draw again.
  if (M.Msg == WM_THEMECHANGED) Invalidate();
  if (M.Msg == CM_TEXTCHANGED && FPageControl) FPageControl->UpdateTabs();
}

// ---- TPageControl ---------------------------------------------------------------------------------

void TPageControl::PublishProperties(TPublisher<TPageControl>& P) {
  P.Property("ActivePage", &TPageControl::ActivePage, &TPageControl::SetActivePage);
}

TPageControl::TPageControl(TComponent* AOwner) : TCustomTabControl(AOwner) {
  FControlStyle = TControlStyle{csDoubleClicks};
}

TPageControl::~TPageControl() {
  // The pages go with the base class: they must not call back.
  for (TTabSheet* p : FPages) p->FPageControl = nullptr;
  FPages.clear();
  FActivePage = nullptr;
}

TTabSheet* TPageControl::Pages(int Index) const {
  if (Index < 0 || Index >= int(FPages.size()))
    throw EListError("List index out of bounds (" + std::to_string(Index) + ")");
  return FPages[size_t(Index)];
}

int TPageControl::ActivePageIndex() const { return FActivePage ? FActivePage->PageIndex() : -1; }

void TPageControl::SetActivePageIndex(int Value) {
  SetActivePage(Value >= 0 && Value < int(FPages.size()) ? FPages[size_t(Value)] : nullptr);
}

void TPageControl::SetActivePage(TTabSheet* Value) {
  if (Value && Value->FPageControl != this) return;
  ChangeActivePage(Value);
  UpdateTabs();
}

void TPageControl::InsertPage(TTabSheet* Page) {
  FPages.push_back(Page);
  Page->FPageControl = this;
  Page->SetVisible(false);
  if (!FActivePage && !ComponentState().Contains(csLoading) && Page->FTabVisible) ChangeActivePage(Page);
  UpdateTabs();
}

void TPageControl::RemovePage(TTabSheet* Page) {
  auto it = std::find(FPages.begin(), FPages.end(), Page);
  if (it == FPages.end()) return;
  TTabSheet* next = nullptr;
  if (Page == FActivePage) {
    next = FindNextPage(Page, true, true);
    if (next == Page) next = nullptr;
  }
  FPages.erase(it);
  Page->FPageControl = nullptr;
  if (Page == FActivePage) {
    FActivePage = nullptr;
    if (!ComponentState().Contains(csDestroying)) ChangeActivePage(next);
  }
  if (!ComponentState().Contains(csDestroying)) UpdateTabs();
}

void TPageControl::MovePage(TTabSheet* Page, int NewIndex) {
  auto it = std::find(FPages.begin(), FPages.end(), Page);
  if (it == FPages.end()) return;
  FPages.erase(it);
  NewIndex = std::clamp(NewIndex, 0, int(FPages.size()));
  FPages.insert(FPages.begin() + NewIndex, Page);
  UpdateTabs();
}

void TPageControl::UpdateTabs() {
  std::vector<TTabInfo> tabs;
  int index = -1;
  for (TTabSheet* p : FPages) {
    if (!p->FTabVisible) continue;
    if (p == FActivePage) index = int(tabs.size());
    tabs.push_back(TTabInfo{p->Caption(), p->FImageIndex});
  }
  SetTabs(tabs, index);
}

TTabSheet* TPageControl::FindNextPage(TTabSheet* CurPage, bool GoForward, bool CheckTabVisible) const {
  const int n = int(FPages.size());
  if (n == 0) return nullptr;
  auto it = std::find(FPages.begin(), FPages.end(), CurPage);
  int start = it == FPages.end() ? (GoForward ? n - 1 : 0) : int(it - FPages.begin());
  int i = start;
  for (int k = 0; k < n; ++k) {
    i = GoForward ? (i + 1) % n : (i + n - 1) % n;
    TTabSheet* p = FPages[size_t(i)];
    if (!CheckTabVisible || p->FTabVisible) return p;
  }
  return nullptr;
}

void TPageControl::SelectNextPage(bool GoForward, bool CheckTabVisible) {
  TTabSheet* page = FindNextPage(FActivePage, GoForward, CheckTabVisible);
  if (!page || page == FActivePage || !CanChange()) return;
  ChangeActivePage(page);
  UpdateTabs();
  TCustomTabControl::Change();
}

void TPageControl::ChangeActivePage(TTabSheet* Page) {
  if (Page == FActivePage) return;
  TCustomForm* form = GetParentForm();
  TWinControl* focused = form ? form->ActiveControl() : nullptr;
  const bool hadFocus = focused && FActivePage && (focused == FActivePage || FActivePage->ContainsControl(focused));
  TTabSheet* old = FActivePage;
  FActivePage = Page;
  if (Page) {
    const TRect r = DisplayRect();
    Page->SetBounds(r.left, r.top, r.right - r.left, r.bottom - r.top);
    Page->BringToFront();
    Page->SetVisible(true);
  }
  if (old) {
    old->SetVisible(false);
    old->OnHide(old);
  }
  if (Page) {
    Page->OnShow(Page);
    // The focus was on the old page: it moves to the new one (or the page control).
    if (hadFocus && form) {
      if (TWinControl* next = Page->FindNextControl(nullptr, true, true, false)) form->SetActiveControl(next);
      else if (CanFocus()) form->SetActiveControl(this);
    }
  }
}

void TPageControl::Change() {
  // The user picked a tab: its page becomes the active one.
  const int tab = TabIndex();
  int n = 0;
  for (TTabSheet* p : FPages) {
    if (!p->FTabVisible) continue;
    if (n++ == tab) {
      ChangeActivePage(p);
      break;
    }
  }
  TCustomTabControl::Change();
}

void TPageControl::AlignControls(TControl* AControl, TRect& Rect) {
  if (!FPages.empty()) {
    const TRect r = DisplayRect();
    for (TTabSheet* p : FPages) p->SetBounds(r.left, r.top, r.right - r.left, r.bottom - r.top);
  }
  TCustomTabControl::AlignControls(AControl, Rect);
}

void TPageControl::GetChildren(const TGetChildProc& Proc, TComponent* Root) {
  // The pages in their order, then any other child.
  for (TTabSheet* p : FPages)
    if (p->Owner() == Root) Proc(p);
  for (int i = 0; i < ControlCount(); ++i) {
    TControl* c = Controls(i);
    if (c->Owner() == Root && !dynamic_cast<TTabSheet*>(c)) Proc(c);
  }
}

void TPageControl::Loaded() {
  TCustomTabControl::Loaded();
  // The streamed pages were hidden as they came in; show the active one (or the first).
  if (!FActivePage) {
    for (TTabSheet* p : FPages)
      if (p->FTabVisible) {
        ChangeActivePage(p);
        break;
      }
  } else {
    TTabSheet* active = FActivePage;
    for (TTabSheet* p : FPages)
      if (p != active) p->SetVisible(false);
    active->SetVisible(true);
  }
  UpdateTabs();
}

void TPageControl::CMDialogKey(TMessage& M) {
  // Ctrl+Tab and Ctrl+Shift+Tab move between the pages while the focus is in the control.
  if (M.WParam == VK_TAB && GetKeyState(VK_CONTROL) < 0 && HandleAllocated()) {
    HWND focus = GetFocus();
    if (focus && (focus == FHandle || IsChild(FHandle, focus))) {
      // A page control on one of the pages, nearer to the focus, goes first.
      TCustomTabControl::CMDialogKey(M);
      if (M.Result) return;
      SelectNextPage(GetKeyState(VK_SHIFT) >= 0);
      M.Result = 1;
      return;
    }
  }
  TCustomTabControl::CMDialogKey(M);
}

void TPageControl::Dispatch(TMessage& M) {
  if (M.Msg == CM_DIALOGKEY) {
    CMDialogKey(M);
    return;
  }
  TCustomTabControl::Dispatch(M);
}

void RegisterComCtrlsBars() {
  RegisterClasses({TPageControl::StaticClass(), TTabSheet::StaticClass(), TToolBar::StaticClass(),
                   TToolButton::StaticClass()});
}

namespace {
const bool kBarsRegistered = (RegisterComCtrlsBars(), true);
}  // namespace
