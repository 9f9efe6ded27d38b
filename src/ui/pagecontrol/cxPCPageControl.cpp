// The page control and its pages.

#include <algorithm>

#include "platform/gdi/DC.h"
#include "platform/rtl/SysUtils.h"
#include "platform/vcl/Forms.h"
#include "ui/foundation/dxThemeManager.h"
#include "ui/pagecontrol/cxPCInternal.h"

using namespace bx_ui_pagecontrol;

// ---- TcxPageControl --------------------------------------------------------------------------------------

void cxRegisterPageControlClasses() {
  static const bool Registered = [] {
    RegisterClass(TcxPageControl::StaticClass());
    RegisterClass(TcxTabSheet::StaticClass());
    return true;
  }();
  (void)Registered;
}

void TcxPageControl::PublishProperties(TPublisher<TcxPageControl>& P) {
  using C = TcxPageControl;
  P.Property("ActivePage", &C::ActivePage, &C::SetActivePage);
  P.Property("Focusable", &C::Focusable, &C::SetFocusable).Default(true);
  P.Property("HideTabs", &C::HideTabs, &C::SetHideTabs).Default(false);
  P.Property("HotTrack", &C::HotTrack, &C::SetHotTrack).Default(false);
  P.Property("ImageBorder", &C::ImageBorder, &C::SetImageBorder).Default(0);
  P.Property("Images", &C::Images, &C::SetImages);
  P.Property("MaxRotatedTabWidth", &C::MaxRotatedTabWidth, &C::SetMaxRotatedTabWidth).Default(0);
  P.Property("MultiLine", &C::MultiLine, &C::SetMultiLine).Default(false);
  P.Property("NavigatorPosition", &C::NavigatorPosition, &C::SetNavigatorPosition).Default(npRightTop);
  P.Property("Options", &C::Options, &C::SetOptions).Default(cxPCDefaultOptions.Bits());
  P.Property("OwnerDraw", &C::OwnerDraw, &C::SetOwnerDraw).Default(false);
  P.Property("RaggedRight", &C::RaggedRight, &C::SetRaggedRight).Default(false);
  P.Property("Rotate", &C::Rotate, &C::SetRotate).Default(false);
  P.Property("ScrollOpposite", &C::ScrollOpposite, &C::SetScrollOpposite).Default(false);
  P.Property("ShowFrame", &C::ShowFrame, &C::SetShowFrame).Default(false);
  P.Property("Style", &C::Style, &C::SetStyle).Default(cxPCDefaultStyle);
  P.Property("TabHeight", &C::TabHeight, &C::SetTabHeight).Default(Smallint(0));
  P.Property("TabPosition", &C::TabPosition, &C::SetTabPosition).Default(tpTop);
  P.Property("TabSlants", &C::TabSlants, &C::SetTabSlants);
  P.Property("TabWidth", &C::TabWidth, &C::SetTabWidth).Default(Smallint(0));
  P.Field("OnCanClose", &C::OnCanClose);
  P.Field("OnChange", &C::OnChange);
  P.Field("OnDrawTab", &C::OnDrawTab);
  P.Field("OnDrawTabEx", &C::OnDrawTabEx);
  P.Field("OnGetImageIndex", &C::OnGetImageIndex);
  P.Field("OnPageChanging", &C::OnPageChanging);
}

TcxPageControl::TcxPageControl(TComponent* AOwner) : TcxCustomTabControl(AOwner) { cxRegisterPageControlClasses(); }

TcxPageControl::~TcxPageControl() {
  // The pages go with the base class or with their owner: they must not call back.
  for (TcxTabSheet* Page : FPages) {
    Page->FPageControl = nullptr;
    Page->FTab = nullptr;
  }
  FPages.clear();
  FActivePage = nullptr;
}

TcxTabSheet* TcxPageControl::Pages(int Index) const {
  if (Index < 0 || Index >= PageCount())
    throw EListError(Format(TranslateResourceText(scxPCPageIndexError), {Index, PageCount() - 1}));
  return FPages[size_t(Index)];
}

int TcxPageControl::IndexOfPage(const TcxTabSheet* APage) const {
  auto It = std::find(FPages.begin(), FPages.end(), APage);
  return It == FPages.end() ? -1 : int(It - FPages.begin());
}

int TcxPageControl::ActivePageIndex() const { return FActivePage ? IndexOfPage(FActivePage) : -1; }

void TcxPageControl::SetActivePageIndex(int Value) {
  SetActivePage(Value >= 0 && Value < PageCount() ? FPages[size_t(Value)] : nullptr);
}

TWinControl* TcxPageControl::GetMainPage() { return FActivePage; }

TWinControl* TcxPageControl::GetTabPage(int ATabIndex) {
  return ATabIndex >= 0 && ATabIndex < PageCount() ? FPages[size_t(ATabIndex)] : nullptr;
}

bool TcxPageControl::DoPageChanging(TcxTabSheet* APage) {
  bool Allow = true;
  if (!IsChangeEventLocked()) OnPageChanging(this, APage, Allow);
  return Allow;
}

bool TcxPageControl::CanChange(int ANewTabIndex) {
  if (!TcxCustomTabControl::CanChange(ANewTabIndex)) return false;
  return ANewTabIndex == -1 || DoPageChanging(FPages[size_t(ANewTabIndex)]);
}

void TcxPageControl::Change() {
  TcxObjectLinkScope Link(this);
  {
    TChangeEventLock Lock(this);
    SyncActivePageWithTabIndex();
    if (!Link.Alive()) return;
  }
  TcxCustomTabControl::Change();
}

void TcxPageControl::SyncActivePageWithTabIndex() {
  SetActivePage(TabIndex() == -1 || TabIndex() >= PageCount() ? nullptr : FPages[size_t(TabIndex())]);
}

void TcxPageControl::SetActivePage(TcxTabSheet* Value) {
  if (Value && Value->PageControl() != this) return;
  TcxObjectLinkScope Link(this);
  ChangeActivePage(Value);
  if (!Link.Alive() || FActivePage != Value) return;
  TChangeEventLock Lock(this);
  SetTabIndex(Value && Value->TabVisible() && Value->Tab() ? Value->Tab()->Index() : -1);
}

void TcxPageControl::ChangeActivePage(TcxTabSheet* APage) {
  if (APage == FActivePage) return;
  TcxObjectLinkScope Link(this);
  if (!DoPageChanging(APage) || !Link.Alive()) return;
  TCustomForm* Form = GetParentForm();
  TcxTabSheet* Old = FActivePage;
  if (Form && Old && Form->ActiveControl() && Old->ContainsControl(Form->ActiveControl())) {
    try {
      Form->SetActiveControl(Old);
    } catch (const Exception&) {
    }
    if (!Link.Alive()) return;
    if (Form->ActiveControl() != Old) {
      if (Old->Tab()) SetTabIndex(Old->Tab()->Index());
      return;
    }
  }
  TWinControl* Target = nullptr;
  if (APage && Form && Old && Form->ActiveControl() == Old)
    Target = APage->Enabled() && Visible() && Enabled() && Parent() && Parent()->CanFocus() ? static_cast<TWinControl*>(APage)
                                                                                          : this;
  if (Old) Old->SetVisible(false);
  if (APage) {
    APage->BringToFront();
    APage->SetVisible(true);
  }
  if (Target) {
    try {
      Form->SetActiveControl(Target);
    } catch (const Exception&) {
    }
  }
  FActivePage = APage;
  TcxCustomTabControl::Change();
  if (!Link.Alive()) return;
  if (Target && Form->ActiveControl() == APage) APage->SelectFirst();
  if (Link.Alive() && !IsLoading()) NotifyDesignerModified();
}

TcxTabSheet* TcxPageControl::FindNextPage(TcxTabSheet* APage, bool AGoForward, bool ACheckTabVisible) {
  const int Count = PageCount();
  if (Count == 0) return nullptr;
  int Start = IndexOfPage(APage);
  if (Start == -1) Start = AGoForward ? Count - 1 : 0;
  int I = Start;
  do {
    I = AGoForward ? (I + 1) % Count : (I - 1 + Count) % Count;
    TcxTabSheet* Page = FPages[size_t(I)];
    if (!ACheckTabVisible || (Page->TabVisible() && Page->Enabled())) return Page;
  } while (I != Start);
  return FPages[size_t(I)];
}

void TcxPageControl::SelectNextPage(bool AGoForward, bool ACheckTabVisible) {
  TcxTabSheet* Page = FindNextPage(FActivePage, AGoForward, ACheckTabVisible);
  if (Page && Page != FActivePage) SetActivePage(Page);
}

void TcxPageControl::UpdateTab(TcxTabSheet* APage) {
  if (IsLoading() || !APage->FTab) return;
  TcxTab* Tab = APage->FTab;
  TcxObjectLinkScope Link(this);
  Tab->SetCaption(APage->Caption());
  Tab->SetEnabled(APage->Enabled());
  Tab->SetImageIndex(APage->ImageIndex());
  Tab->SetHighlighted(APage->Highlighted());
  Tab->SetVisible(APage->TabVisible());
  if (Link.Alive() && APage == FActivePage) SetTabIndex(APage->TabVisible() ? Tab->Index() : -1);
}

void TcxPageControl::UpdateTabs() {
  for (TcxTabSheet* Page : std::vector<TcxTabSheet*>(FPages)) UpdateTab(Page);
}

void TcxPageControl::InsertPage(TcxTabSheet* APage) {
  if (Parent() || ParentWindow()) HandleNeeded();
  {
    TFlagGuard Guard(FInsertingPage);
    FPages.push_back(APage);
    APage->SetPageControlDirect(this);
    Tabs()->Add(APage->Caption());
  }
  APage->FTab = Tabs()->Tabs(PageCount() - 1);
  UpdateTab(APage);
}

void TcxPageControl::RemovePage(TcxTabSheet* APage) {
  const int Index = IndexOfPage(APage);
  if (Index == -1) return;
  TcxTabSheet* Next = FindNextPage(APage, true, !IsDesigning());
  if (Next == APage) Next = nullptr;
  FPages.erase(FPages.begin() + Index);
  Tabs()->Delete(Index);
  APage->FTab = nullptr;
  SetTabIndexQuietly(-1);
  if (IsDestroying()) {
    // Pages that go with their owner while the page control goes too switch nothing.
    if (APage == FActivePage) FActivePage = nullptr;
    APage->SetPageControlDirect(nullptr);
    return;
  }
  if (APage == FActivePage) {
    SetActivePage(Next);
    // A refused switch cannot keep a page that has left.
    if (FActivePage == APage) {
      FActivePage = nullptr;
      APage->SetVisible(false);
    }
  } else if (FActivePage && FActivePage->Tab()) {
    // Another page was removed: the active one stays and its tab is selected again.
    TChangeEventLock Lock(this);
    SetTabIndex(FActivePage->TabVisible() ? FActivePage->Tab()->Index() : -1);
  }
  APage->SetPageControlDirect(nullptr);
}

void TcxPageControl::MovePage(TcxTabSheet* APage, int ANewIndex) {
  if (ANewIndex < 0 || ANewIndex > PageCount() - 1)
    throw EListError(Format(TranslateResourceText(scxPCPageIndexError), {ANewIndex, PageCount() - 1}));
  const int Old = IndexOfPage(APage);
  FPages.erase(FPages.begin() + Old);
  FPages.insert(FPages.begin() + ANewIndex, APage);
  Tabs()->Move(Old, ANewIndex);
  APage->FTab = Tabs()->Tabs(ANewIndex);
  TChangeEventLock Lock(this);
  UpdateTab(APage);
  SetTabIndex(ActivePageIndex());
}

void TcxPageControl::DoClose() { delete FActivePage; }

void TcxPageControl::ImagesChanged() {
  if (!FInsertingPage) {
    Tabs()->BeginUpdate();
    for (TcxTabSheet* Page : FPages)
      if (Page->FTab) Page->FTab->SetImageIndex(Page->ImageIndex());
    Tabs()->EndUpdate();
  }
  TcxCustomTabControl::ImagesChanged();
}

void TcxPageControl::Relayout() {
  TcxCustomTabControl::Relayout();
  if (FActivePage) FActivePage->Invalidate();
}

bool TcxPageControl::MayFocusOnClick() {
  if (!TcxCustomTabControl::MayFocusOnClick() || !FActivePage || !FActivePage->Tab()) return false;
  const TPoint P = ScreenToClient(GetMouseCursorPos());
  const int V = VisibleIndexOfTabAt(P.x, P.y);
  return V != -1 && V == FActivePage->Tab()->VisibleIndex();
}

void TcxPageControl::Loaded() {
  TcxCustomTabControl::Loaded();
  UpdateTabs();
  if (!IsDesigning() && FActivePage && !FActivePage->Enabled()) {
    TChangeEventLock Lock(this);
    SetActivePage(nullptr);
  }
}

void TcxPageControl::GetChildren(const TGetChildProc& Proc, TComponent* Root) {
  for (TcxTabSheet* Page : FPages)
    if (Page->Owner() == Root) Proc(Page);
}

void TcxPageControl::SetChildOrder(TComponent* Child, Integer Order) {
  if (auto* Page = dynamic_cast<TcxTabSheet*>(Child)) Page->SetPageIndex(Order);
}

// ---- TcxTabSheet -------------------------------------------------------------------------------------------

void TcxTabSheet::PublishProperties(TPublisher<TcxTabSheet>& P) {
  using C = TcxTabSheet;
  P.Property("BorderWidth", &C::BorderWidth, &C::SetBorderWidth).Default(0);
  P.Property("Highlighted", &C::Highlighted, &C::SetHighlighted).Default(false);
  P.Property("ImageIndex", &C::ImageIndex, &C::SetImageIndex).Default(-1);
  P.Property("PageIndex", &C::PageIndex, &C::SetPageIndex).Stored(false);
  P.Property("TabVisible", &C::TabVisible, &C::SetTabVisible).Default(true);
  // The page control places its pages: their bounds and visibility are not stored.
  P.Property("Left", &C::Left, &C::SetLeft).Stored(false);
  P.Property("Top", &C::Top, &C::SetTop).Stored(false);
  P.Property("Width", &C::Width, &C::SetWidth).Stored(false);
  P.Property("Height", &C::Height, &C::SetHeight).Stored(false);
  P.Property("Visible", &C::Visible, &C::SetVisible).Stored(false);
  P.Field("OnHide", &C::OnHide);
  P.Field("OnShow", &C::OnShow);
}

TcxTabSheet::TcxTabSheet(TComponent* AOwner) : TCustomControl(AOwner) {
  SetAlign(alClient);
  FControlStyle.Include(csAcceptsControls);
  FControlStyle.Include(csNoDesignVisible);
  SetVisible(false);
  SetTabStop(false);
}

TcxTabSheet::~TcxTabSheet() {
  if (FPageControl) FPageControl->RemovePage(this);
}

void TcxTabSheet::CreateParams(TCreateParams& Params) {
  TCustomControl::CreateParams(Params);
  Params.WindowClassStyle &= ~(CS_HREDRAW | CS_VREDRAW);
}

void TcxTabSheet::SetPageControl(TcxPageControl* Value) {
  if (Value == FPageControl) return;
  if (FPageControl) FPageControl->RemovePage(this);
  if (!Value) return;
  Value->InsertPage(this);
  if (!Value->IsLoading() && !Value->ActivePage()) Value->SetActivePage(this);
}

void TcxTabSheet::SetPageControlDirect(TcxPageControl* Value) {
  FPageControl = Value;
  TCustomControl::SetParent(Value);
}

void TcxTabSheet::SetParent(TWinControl* AParent) {
  if (AParent && !dynamic_cast<TcxPageControl*>(AParent)) Abort();
  if (ComponentState().Contains(csLoading) || AParent == FPageControl) TCustomControl::SetParent(AParent);
  else SetPageControl(static_cast<TcxPageControl*>(AParent));
}

void TcxTabSheet::ReadState(TReader* Reader) {
  TCustomControl::ReadState(Reader);
  if (auto* PC = dynamic_cast<TcxPageControl*>(Reader->Parent())) SetPageControl(PC);
}

int TcxTabSheet::PageIndex() const { return FPageControl ? FPageControl->IndexOfPage(this) : -1; }

void TcxTabSheet::SetPageIndex(int Value) {
  if (FPageControl) FPageControl->MovePage(this, Value);
}

void TcxTabSheet::UpdateTab() {
  if (FPageControl) FPageControl->UpdateTab(this);
}

void TcxTabSheet::SetHighlighted(bool Value) {
  if (Value == FHighlighted) return;
  FHighlighted = Value;
  UpdateTab();
}

void TcxTabSheet::SetImageIndex(int Value) {
  if (Value == FImageIndex) return;
  FImageIndex = Value;
  UpdateTab();
}

void TcxTabSheet::SetTabVisible(bool Value) {
  if (Value == FTabVisible) return;
  FTabVisible = Value;
  UpdateTab();
}

void TcxTabSheet::SetBorderWidth(int Value) {
  if (Value < 0 || Value == FBorderWidth) return;
  FBorderWidth = Value;
  Realign();
  Invalidate();
}

void TcxTabSheet::AdjustClientRect(TRect& Rect) {
  TCustomControl::AdjustClientRect(Rect);
  Rect = InflateRectBy(Rect, -FBorderWidth, -FBorderWidth);
}

void TcxTabSheet::Dispatch(TMessage& M) {
  TcxObjectLinkScope Link(this);
  switch (M.Msg) {
    case WM_ERASEBKGND:
      if (FPageControl) {
        EraseBackground(M);
        return;
      }
      break;
    default: break;
  }
  TCustomControl::Dispatch(M);
  if (!Link.Alive()) return;
  switch (M.Msg) {
    case CM_ENABLEDCHANGED:
    case CM_TEXTCHANGED: UpdateTab(); break;
    case CM_COLORCHANGED:
      if (FPageControl) FPageControl->Relayout();
      break;
    case CM_SHOWINGCHANGED: ShowingChanged(); break;
    case WM_WINDOWPOSCHANGED: Invalidate(); break;
    default: break;
  }
}

void TcxTabSheet::EraseBackground(TMessage& M) {
  HDC DC = reinterpret_cast<HDC>(M.WParam);
  TcxPCCustomPainter* Painter = FPageControl->Painter();
  M.Result = 1;
  if (Painter->IsNativePainting()) {
    TRect R = InflateRectBy(Painter->GetFrameBoundsRect(), 2, 2);
    R = OffsetRectBy(R, -Left(), -Top());
    DrawThemeBackgroundRect(OpenCachedTheme(tokTab), DC, 9, 0, R);
    return;
  }
  POINT OldOrigin;
  OffsetWindowOrgEx(DC, Left(), Top(), &OldOrigin);
  TCanvas* Canvas = FPageControl->TCustomControl::Canvas();
  Canvas->Lock();
  const HDC Previous = Canvas->HandleAllocated() ? Canvas->Handle() : nullptr;
  auto Restore = [&] {
    Canvas->SetHandle(Previous);
    Canvas->Unlock();
    SetWindowOrgEx(DC, OldOrigin.x, OldOrigin.y, nullptr);
  };
  try {
    Canvas->SetHandle(DC);
    Painter->FillPageArea();
  } catch (...) {
    Restore();
    throw;
  }
  Restore();
}

void TcxTabSheet::ShowingChanged() {
  try {
    if (Showing()) OnShow(this);
    else OnHide(this);
  } catch (...) {
    Application().HandleException(this);
  }
}
