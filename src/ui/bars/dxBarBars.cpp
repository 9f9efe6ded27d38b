// Bars: their options, docking state, visibility and bar windows; the bars collection with its
// four form-edge dock sites and the mouse drag of a bar window.

#include "ui/bars/dxBarBars.h"

#include <algorithm>

#include "platform/gdi/Objects.h"
#include "platform/vcl/Forms.h"
#include "ui/bars/dxBarControls.h"
#include "ui/bars/dxBarCustFormRoutines.h"
#include "ui/bars/dxBarDockControl.h"
#include "ui/bars/dxBarItemLinks.h"
#include "ui/bars/dxBarItems.h"
#include "ui/bars/dxBarManager.h"
#include "ui/bars/dxBarPainters.h"
#include "ui/foundation/cxClasses.h"
#include "ui/bars/dxBarRoutines.h"
#include "ui/foundation/cxClasses.h"

namespace {

// The docking timer of a drag: one per process, with the manager it serves.
UINT_PTR GDockingTimer = 0;
TdxBarManager* GDockingTimerManager = nullptr;

constexpr TdxBarDockingStyle kEdgeSides[4] = {dsLeft, dsTop, dsRight, dsBottom};

bool AllSides(TdxBarDockingStyles S) {
  return S.Contains(dsNone) && S.Contains(dsLeft) && S.Contains(dsTop) && S.Contains(dsRight) && S.Contains(dsBottom);
}

}  // namespace

String MakeUniqueBarName(TdxBarManager* ABarManager, const String& AText) {
  auto taken = [&](const String& S) {
    for (int i = 0; i < ABarManager->Bars()->Count(); ++i)
      if (ABarManager->Bars()->Items(i)->Name() == S) return true;
    return false;
  };
  if (!taken(AText)) return AText;
  for (int n = 1;; ++n)
    if (String s = AText + std::to_string(n); !taken(s)) return s;
}

// ---- TdxBar -------------------------------------------------------------------------------------------

TdxBar::TdxBar(TCollection* Collection) : TCollectionItem(Collection) {
  TdxBarManager* manager = BarManager();
  FFont = std::make_unique<TFont>();
  if (manager) FFont->Assign(manager->Font());
  FFont->OnChange = TNotifyEvent(this, &TdxBar::FontChanged);
  FBackgroundBitmap = std::make_unique<TBitmap>();
  FBackgroundBitmap->OnChange = TNotifyEvent(this, &TdxBar::BackgroundChanged);
  FItemLinks = std::make_unique<TdxBarItemLinks>(manager, this);
  if (manager) {
    if (manager->OnBarAdd) manager->OnBarAdd(manager, this);
    if (!manager->IsLoading()) manager->DesignerModified();
  }
}

TdxBar::~TdxBar() {
  ClearObjectLinks(this);
  RemoveBarFromList(this);
  TdxBarManager* manager = BarManager();
  if (manager && !manager->IsDestroying()) {
    manager->DesignerModified();
    if (manager->OnBarDelete) manager->OnBarDelete(manager, this);
  }
  if (FVisible) {
    FVisible = false;
    HideWindowOf();
  }
  if (manager) manager->UndeferBarShow(this);
  for (auto it = FDetachingSubItems.rbegin(); it != FDetachingSubItems.rend(); ++it) (*it)->BarRemoved(this);
  FDetachingSubItems.clear();
  if (manager && manager->MainMenuBar() == this) manager->SetMainMenuBar(nullptr);
  FItemLinks.reset();
  FreeRotatedFont();
  FFont.reset();
  FBackgroundBitmap.reset();
}

void TdxBar::PublishProperties(TPublisher<TdxBar>& P) {
  using B = TdxBar;
  P.Property("AllowClose", &B::AllowClose, &B::SetAllowClose).Default(true);
  P.Property("AllowCustomizing", &B::AllowCustomizing, &B::SetAllowCustomizing).Default(true);
  P.Property("AllowQuickCustomizing", &B::AllowQuickCustomizing, &B::SetAllowQuickCustomizing).Default(true);
  P.Property("AllowReset", &B::AllowReset, &B::SetAllowReset).Default(true);
  P.Property("BorderStyle", &B::BorderStyle, &B::SetBorderStyle).Default(bbsSingle);
  P.Property("Caption", &B::Caption, &B::SetCaption);
  P.Property("Color", &B::Color, &B::SetColor).Default(clDefault);
  P.Property("DockControl", &B::DockControl, &B::SetDockControl);
  P.Property("DockedDockControl", &B::DockedDockControl, &B::SetDockedDockControl);
  P.Property("DockedDockingStyle", &B::DockedDockingStyle, &B::SetDockedDockingStyle);
  P.Property("DockedLeft", &B::DockedLeft, &B::SetDockedLeft);
  P.Property("DockedTop", &B::DockedTop, &B::SetDockedTop);
  P.Property("DockingStyle", &B::DockingStyle, &B::SetDockingStyle);
  P.Property("FloatLeft", &B::FloatLeft, &B::SetFloatLeft);
  P.Property("FloatTop", &B::FloatTop, &B::SetFloatTop);
  P.Property("FloatClientWidth", &B::FloatClientWidth, &B::SetFloatClientWidth);
  P.Property("FloatClientHeight", &B::FloatClientHeight, &B::SetFloatClientHeight);
  P.Property("Font", &B::Font, &B::SetFont);
  P.Property("Hidden", &B::Hidden, &B::SetHidden).Default(false);
  P.Property("IsMainMenu", &B::IsMainMenu, &B::SetIsMainMenu).Default(false);
  P.Property("ItemLinks", &B::ItemLinks, &B::SetItemLinks);
  P.Property("MultiLine", &B::MultiLine, &B::SetMultiLine).Default(false);
  P.Property("Name", &B::Name, &B::SetName);
  P.Property("NotDocking", &B::NotDocking, &B::SetNotDocking);
  P.Property("OneOnRow", &B::OneOnRow, &B::SetOneOnRow);
  P.Property("RotateWhenVertical", &B::RotateWhenVertical, &B::SetRotateWhenVertical).Default(true);
  P.Property("Row", &B::Row, &B::SetRow);
  P.Property("ShowMark", &B::ShowMark, &B::SetShowMark).Default(true);
  P.Property("SizeGrip", &B::SizeGrip, &B::SetSizeGrip).Default(true);
  P.Property("UseOwnFont", &B::UseOwnFont, &B::SetUseOwnFont);
  P.Property("UseRecentItems", &B::UseRecentItems, &B::SetUseRecentItems).Default(true);
  P.Property("UseRestSpace", &B::UseRestSpace, &B::SetUseRestSpace).Default(false);
  P.Property("Visible", &B::Visible, &B::SetVisible);
  P.Property("WholeRow", &B::WholeRow, &B::SetWholeRow);
  P.Property("BackgroundBitmap", &B::BackgroundBitmap, &B::SetBackgroundBitmap);
  P.Property("AlphaBlendValue", &B::AlphaBlendValue, &B::SetAlphaBlendValue).Default(255);
}

TdxBars* TdxBar::Bars() const { return static_cast<TdxBars*>(Collection()); }

TdxBarManager* TdxBar::BarManager() const { return Bars() ? Bars()->BarManager() : nullptr; }

TdxBarControl* TdxBar::Control() const {
  return FItemLinks ? dynamic_cast<TdxBarControl*>(FItemLinks->BarControl()) : nullptr;
}

bool TdxBar::Loading() const { return BarManager() && BarManager()->IsLoading(); }

void TdxBar::Assign(TPersistent* Source) {
  auto* src = dynamic_cast<TdxBar*>(Source);
  if (!src) {
    TCollectionItem::Assign(Source);
    return;
  }
  FAllowClose = src->FAllowClose;
  FAllowCustomizing = src->FAllowCustomizing;
  FAllowQuickCustomizing = src->FAllowQuickCustomizing;
  FAllowReset = src->FAllowReset;
  SetCaption(src->FCaption);
  if (BarManager() && BarManager()->ComponentState().Contains(csUpdating)) SetUniqueName(src->FName);
  SetDockedDockControl(src->FDockedDockControl);
  SetDockedDockingStyle(src->FDockedDockingStyle);
  SetDockedLeft(src->FDockedLeft);
  SetDockedTop(src->FDockedTop);
  SetFloatLeft(src->FFloatLeft);
  SetFloatTop(src->FFloatTop);
  SetFloatClientWidth(src->FFloatClientWidth);
  SetFloatClientHeight(src->FFloatClientHeight);
  SetHidden(src->FHidden);
  SetIsMainMenu(src->FIsMainMenu);
  FItemLinks->Assign(src->FItemLinks.get());
  SetNotDocking(src->FNotDocking);
  FOneOnRow = src->FOneOnRow;
  SetRotateWhenVertical(src->FRotateWhenVertical);
  SetRow(src->FRow);
  SetWholeRow(src->FWholeRow);
  ChangeDockingState(src->DockingStyle(), src->FDockControl);
  SetUseRecentItems(src->FUseRecentItems);
  SetUseRestSpace(src->FUseRestSpace);
  SetColor(src->FColor);
  SetFont(src->FFont.get());
  SetUseOwnFont(src->FUseOwnFont);
  SetVisible(src->FVisible);
}

void TdxBar::SetItemLinks(TdxBarItemLinks* Value) { FItemLinks->Assign(Value); }

void TdxBar::RebuildWindow() {
  if (TdxBarControl* c = Control()) c->Rebuild();
}

void TdxBar::SetAllowClose(bool Value) {
  if (FAllowClose == Value) return;
  FAllowClose = Value;
  if (TdxBarControl* c = Control(); c && c->DockingStyle() == dsNone) c->RefreshFrame();
}

void TdxBar::SetAllowQuickCustomizing(bool Value) {
  if (FAllowQuickCustomizing == Value) return;
  FAllowQuickCustomizing = Value;
  if (BarManager() && BarManager()->PainterClass() && BarManager()->PainterClass()->AllowsQuickCustomizing())
    RebuildWindow();
}

void TdxBar::SetAlphaBlendValue(Byte Value) {
  if (FAlphaBlendValue == Value) return;
  FAlphaBlendValue = Value;
  if (TdxBarControl* c = Control()) c->UpdateAlphaBlend();
}

void TdxBar::SetBackgroundBitmap(TBitmap* Value) { FBackgroundBitmap->Assign(Value); }

void TdxBar::BackgroundChanged(TObject*) {
  if (TdxBarControl* c = Control()) {
    c->RefreshFrame();
    c->Invalidate();
  }
}

void TdxBar::SetBorderStyle(TdxBarBorderStyle Value) {
  if (FBorderStyle == Value) return;
  FBorderStyle = Value;
  if (TdxBarControl* c = Control()) c->RefreshFrame();
}

void TdxBar::SetCaption(const String& Value) {
  if (FCaption == Value) return;
  if (TdxBars* bars = Bars())
    for (int i = 0; i < bars->Count(); ++i)
      if (bars->Items(i) != this && bars->Items(i)->FCaption == Value) return;
  FCaption = Value;
  if (TdxBarControl* c = Control()) c->UpdateCaption();
  if (FName.empty() && !Loading() && BarManager()) SetUniqueName(Value);
  if (BarManager()) BarManager()->DesignerModified();
  UpdateBarInList(this);
}

void TdxBar::SetColor(TColor Value) {
  if (FColor == Value) return;
  FColor = Value;
  RebuildWindow();
  if (TdxBarControl* c = Control()) c->Invalidate();
}

void TdxBar::SetDockControl(TdxBarDockControl* Value) {
  TdxBarManager* manager = BarManager();
  if (Value && Value->BarManager() != manager) return;
  if (FDockControl == Value) return;
  if (Loading()) {
    FPendingDockControl = Value;
    FHasPendingDockControl = true;
    return;
  }
  TdxBarControl* c = Control();
  bool rehide = false;
  if (c && !FDockingGuard) {
    if (Value) rehide = c->DockControl() != Value;
    else rehide = c->DockingStyle() != dsNone && (!c->DockControl() || !c->DockControl()->IsFormEdgeSite());
  }
  const bool wasVisible = FVisible;
  if (rehide && wasVisible) SetVisible(false);
  const TdxBarDockingStyle previous = DockingStyle();
  FDockControl = Value;
  FItemLinks->RestoreRecentItemCount();
  if (!FDockingGuard) {
    FDockingGuard = true;
    FDockingStyle = Value ? Value->DockingStyle() : previous;
    FDockingGuard = false;
  }
  if (rehide && wasVisible) SetVisible(true);
  if (TdxBarControl* now = Control()) now->SetDockControl(RealDockControl());
  if (!FDockingGuard && manager) manager->DoBarDockingStyleChange(this);
}

void TdxBar::SetDockedDockControl(TdxBarDockControl* Value) {
  if (Value && Value->BarManager() != BarManager()) return;
  FDockedDockControl = Value;
  if (BarManager()) BarManager()->DesignerModified();
}

TdxBarDockingStyle TdxBar::DockedDockingStyle() const {
  return FDockedDockControl ? FDockedDockControl->DockingStyle() : FDockedDockingStyle;
}

void TdxBar::SetDockedDockingStyle(TdxBarDockingStyle Value) { FDockedDockingStyle = Value; }

void TdxBar::SetDockedLeft(int Value) { FDockedLeft = std::max(0, Value); }

void TdxBar::SetDockedTop(int Value) { FDockedTop = std::max(0, Value); }

TdxBarDockingStyle TdxBar::DockingStyle() const { return FDockControl ? FDockControl->DockingStyle() : FDockingStyle; }

void TdxBar::SetDockingStyle(TdxBarDockingStyle Value) {
  if (!FDockControl && FDockingStyle == Value) return;
  if (Loading()) {
    FPendingDockingStyle = Value;
    FHasPendingDockingStyle = true;
    return;
  }
  TdxBarControl* c = Control();
  const bool hide = c && !FDockingGuard && c->DockingStyle() != Value && FVisible;
  if (hide) SetVisible(false);
  FDockingStyle = Value;
  if (!FDockingGuard) {
    FDockingGuard = true;
    FDockControl = nullptr;
    FDockingGuard = false;
  }
  FItemLinks->RestoreRecentItemCount();
  if (hide) SetVisible(true);
  if (!FDockingGuard && BarManager()) BarManager()->DoBarDockingStyleChange(this);
}

void TdxBar::SetFloatLeft(int Value) { FFloatLeft = Value; }
void TdxBar::SetFloatTop(int Value) { FFloatTop = Value; }
void TdxBar::SetFloatClientWidth(int Value) { FFloatClientWidth = Value; }
void TdxBar::SetFloatClientHeight(int Value) { FFloatClientHeight = Value; }

void TdxBar::SetFont(TFont* Value) { FFont->Assign(Value); }

void TdxBar::FontChanged(TObject*) {
  if (!FFontChanging) FUseOwnFont = true;
  BuildRotatedFont();
  if (TdxBarControl* c = Control()) {
    c->UpdateFont();
    c->Rebuild();
    // A docked bar's size follows its text: the site lays its rows out again.
    if (TdxDockControl* site = c->DockControl(); site && c->DockingStyle() != dsNone) site->Realign();
  }
}

void TdxBar::ManagerFontChanged() {
  if (FUseOwnFont) {
    BuildRotatedFont();
    return;
  }
  FFontChanging = true;
  if (BarManager()) FFont->Assign(BarManager()->Font());
  FFontChanging = false;
}

void TdxBar::BuildRotatedFont() {
  FreeRotatedFont();
  if (!FUseOwnFont) return;
  LOGFONT lf{};
  GetObject(FFont->Handle(), sizeof(lf), &lf);
  lf.lfEscapement = lf.lfOrientation = 2700;
  FRotatedFont = CreateFontIndirect(&lf);
}

void TdxBar::FreeRotatedFont() {
  if (FRotatedFont) DeleteObject(FRotatedFont);
  FRotatedFont = nullptr;
}

void TdxBar::SetHidden(bool Value) {
  FHidden = Value;
  if (BarManager()) BarManager()->DesignerModified();
}

void TdxBar::SetIsMainMenu(bool Value) {
  if (FIsMainMenu == Value) return;
  TdxBarManager* manager = BarManager();
  const bool lock = manager ? manager->LockUpdate() : false;
  if (manager) manager->SetLockUpdate(true);
  try {
    if (Value && manager && manager->MainMenuBar() && manager->MainMenuBar() != this)
      manager->MainMenuBar()->SetIsMainMenu(false);
    FIsMainMenu = Value;
    if (Value) {
      if (manager) manager->SetMainMenuBar(this);
      FWholeRow = true;
      FMultiLine = true;
    } else {
      if (manager && manager->MainMenuBar() == this) manager->SetMainMenuBar(nullptr);
      FMultiLine = false;
      FWholeRow = false;
    }
  } catch (...) {
    if (manager) manager->SetLockUpdate(lock);
    throw;
  }
  if (manager) manager->SetLockUpdate(lock);
  if (!Loading())
    if (TdxBarControl* c = Control(); c && c->DockingStyle() != dsNone) c->Rebuild();
}

void TdxBar::SetMultiLine(bool Value) {
  if (FMultiLine == Value || (!Value && FIsMainMenu)) return;
  FMultiLine = Value;
  if (TdxBarControl* c = Control(); c && c->DockingStyle() != dsNone) {
    if (TdxDockControl* site = c->DockControl()) site->Realign();
    c->Rebuild();
  }
}

void TdxBar::SetNotDocking(TdxBarDockingStyles Value) {
  if (FNotDocking == Value) return;
  FNotDocking = Value;
  RebuildWindow();
}

void TdxBar::SetRotateWhenVertical(bool Value) {
  if (FRotateWhenVertical == Value) return;
  FRotateWhenVertical = Value;
  if (TdxBarControl* c = Control()) {
    c->UpdateFont();
    c->Rebuild();
  }
}

void TdxBar::SetShowMark(bool Value) {
  if (FShowMark == Value) return;
  FShowMark = Value;
  RebuildWindow();
}

void TdxBar::SetSizeGrip(bool Value) {
  if (FSizeGrip == Value) return;
  FSizeGrip = Value;
  if (IsStatusBar())
    if (TdxBarControl* c = Control()) c->RefreshFrame();
}

void TdxBar::SetUseOwnFont(bool Value) {
  if (FUseOwnFont == Value) return;
  FUseOwnFont = Value;
  if (Value) {
    BuildRotatedFont();
  } else {
    FFontChanging = true;
    if (BarManager()) FFont->Assign(BarManager()->Font());
    FFontChanging = false;
    FreeRotatedFont();
  }
}

void TdxBar::SetUseRecentItems(bool Value) {
  if (FUseRecentItems == Value) return;
  FUseRecentItems = Value;
  FItemLinks->SetUseRecentItems(Value);
  RebuildWindow();
}

void TdxBar::SetUseRestSpace(bool Value) {
  if (FUseRestSpace == Value) return;
  FUseRestSpace = Value;
  RebuildWindow();
}

void TdxBar::SetWholeRow(bool Value) {
  if (FWholeRow == Value) return;
  FWholeRow = Value;
  if (TdxBarControl* c = Control(); c && c->DockingStyle() != dsNone && FVisible) {
    SetVisible(false);
    SetVisible(true);
  }
}

void TdxBar::SetVisible(bool Value) {
  TdxBarManager* manager = BarManager();
  if (Value && manager && manager->IsDestroying()) return;
  if (!Value && !FVisible && manager) manager->UndeferBarShow(this);
  if (FVisible == Value) return;
  FHiddenAsEmpty = false;
  if (Loading()) {
    FPendingVisible = Value;
    FHasPendingVisible = true;
    return;
  }
  FVisible = Value;
  if (Value) ShowWindowOf();
  else HideWindowOf();
  UpdateBarInList(this);
  if (manager) {
    manager->UndeferBarShow(this);
    if (!manager->IsDestroying() && manager->OnBarVisibleChange) manager->OnBarVisibleChange(manager, this);
  }
}

void TdxBar::HideWindowOf() {
  TdxBarControl* c = Control();
  if (!c) return;
  // The window writes its last place back while the bar still counts as visible.
  FVisible = true;
  c->StoreBarPosition();
  FVisible = false;
  FItemLinks->SetBarControl(nullptr);
  delete c;
}

void TdxBar::ShowWindowOf() {
  TdxBarManager* manager = BarManager();
  if (!manager) return;
  auto* c = static_cast<TdxBarControl*>(FItemLinks->CreateBarControl());
  TcxObjectLinkScope alive(c);
  const TdxBarDockingStyle side = DockingStyle();
  if (side != dsNone) {
    TdxDockControl* site = RealDockControl();
    c->BeginInternalChange();
    c->ChangeDocking(side, site);
    if (site) {
      TPoint p = site->ClientToScreen(TPoint{FDockedLeft, FDockedTop});
      site->InsertBar(c, p);
    }
    c->EndInternalChange();
    if (!alive.Alive()) return;
    c->Rebuild();
    if (c->HandleAllocated()) ShowWindow(c->Handle(), SW_SHOWNOACTIVATE);
    c->SetVisible(true);
    if (site) site->Realign();
    return;
  }
  c->BeginInternalChange();
  c->ChangeDocking(dsNone, nullptr);
  c->EndInternalChange();
  if (!alive.Alive()) return;
  TSize size;
  c->CalcDockedSize(dsNone, size);
  if (c->HandleAllocated()) {
    SetWindowPos(c->Handle(), nullptr, FFloatLeft, FFloatTop, size.cx, size.cy, SWP_NOZORDER | SWP_NOACTIVATE);
    c->Rebuild();
    TCustomForm* form = manager->OwnerForm();
    const bool formVisible = form && form->HandleAllocated() && IsWindowVisible(form->Handle());
    const bool active = form && form->HandleAllocated() && GetActiveWindow() == form->Handle();
    if (formVisible && (!manager->HideFloatingBarsWhenInactive() || active || manager->IsCustomizing())) {
      ShowWindow(c->Handle(), SW_SHOWNOACTIVATE);
    }
  }
}

void TdxBar::ApplyPendingState() {
  if (FHasPendingDockControl) {
    FHasPendingDockControl = false;
    SetDockControl(FPendingDockControl);
  }
  if (FHasPendingDockingStyle) {
    FHasPendingDockingStyle = false;
    if (!FDockControl) SetDockingStyle(FPendingDockingStyle);
  }
  if (FHasPendingVisible) {
    FHasPendingVisible = false;
    SetVisible(FPendingVisible);
  }
}

void TdxBar::ChangeDockingState(TdxBarDockingStyle AStyle, TdxDockControl* ADockControl) {
  if (ADockControl && ADockControl->IsFormEdgeSite()) ADockControl = nullptr;
  auto* placed = static_cast<TdxBarDockControl*>(ADockControl);
  if (AStyle == DockingStyle() || (placed && placed != FDockControl)) SetDockControl(placed);
  else SetDockingStyle(AStyle);
}

TdxDockControl* TdxBar::RealDockControl() const {
  if (FDockControl) return FDockControl;
  TdxBars* bars = Bars();
  return bars ? bars->DockControls(DockingStyle()) : nullptr;
}

// TdxBar::Reset and ResetWithConfirmation are in dxBarLayoutStorage.cpp, beside the design
// copy they read.


bool TdxBar::CanMove() const {
  TdxBarManager* manager = BarManager();
  return !AllSides(FNotDocking) && !(manager && AllSides(manager->NotDocking()));
}

bool TdxBar::CanClose() const {
  TdxBarControl* c = Control();
  return FAllowClose && !FIsMainMenu && (!c || c->CloseButtonAllowed());
}

bool TdxBar::IsStatusBar() const { return FBorderStyle == bbsNone && DockingStyle() == dsBottom && FWholeRow; }

bool TdxBar::HasSizeGrip() const {
  if (!IsStatusBar() || !FSizeGrip) return false;
  TdxBarManager* manager = BarManager();
  TCustomForm* form = manager ? manager->OwnerForm() : nullptr;
  if (form && form->WindowState() == wsMaximized) return false;
  TdxBarControl* c = Control();
  if (!c || !c->HandleAllocated()) return false;
  HWND w = c->Handle();
  for (HWND parent = GetParent(w); parent; w = parent, parent = GetParent(w)) {
    RECT wr, pr;
    GetWindowRect(w, &wr);
    GetClientRect(parent, &pr);
    POINT corner{pr.right, pr.bottom};
    ClientToScreen(parent, &corner);
    if (wr.right != corner.x || wr.bottom != corner.y) return false;
    if (GetWindowLong(parent, GWL_EXSTYLE) & WS_EX_MDICHILD) break;
  }
  return true;
}

int TdxBar::GetNonClientWidth(TdxBarDockingStyle AStyle) const {
  TdxBarManager* manager = BarManager();
  const TdxBarItemControlPainter* painter = manager ? manager->PainterClass() : nullptr;
  if (!painter) return 0;
  if (AStyle == dsNone) return 2 * painter->GetFloatingFrameWidth(manager) + 2 * painter->GetFloatingSideInset();
  if (FBorderStyle == bbsSingle) {
    const TRect b = painter->GetBorderSizes(const_cast<TdxBar*>(this), AStyle);
    int w = b.left + b.right;
    if (AStyle == dsTop || AStyle == dsBottom)
      w += CanMove() ? manager->GripSize() : painter->GetNoGripIndent(manager);
    return w;
  }
  return HasSizeGrip() ? painter->GetSizeGripSize(manager).cx : 0;
}

int TdxBar::GetNonClientHeight(TdxBarDockingStyle AStyle) const {
  TdxBarManager* manager = BarManager();
  const TdxBarItemControlPainter* painter = manager ? manager->PainterClass() : nullptr;
  if (!painter) return 0;
  if (AStyle == dsNone)
    return 2 * painter->GetFloatingFrameHeight(manager) + painter->GetCaptionHeight(manager) +
           painter->GetFloatingTopInset() + painter->GetFloatingBottomInset();
  if (FBorderStyle == bbsSingle) {
    const TRect b = painter->GetBorderSizes(const_cast<TdxBar*>(this), AStyle);
    int h = b.top + b.bottom;
    if (AStyle == dsLeft || AStyle == dsRight)
      h += CanMove() ? manager->GripSize() : painter->GetNoGripIndent(manager);
    return h;
  }
  return IsStatusBar() ? painter->GetStatusBarTopInset() : 0;
}

bool TdxBar::FindShortCut(TShortCut AShortCut) { return FItemLinks->FindShortCut(AShortCut); }

void TdxBar::SetUniqueName(const String& AText) {
  TdxBarManager* manager = BarManager();
  FName = manager ? MakeUniqueBarName(manager, AText) : AText;
}

void TdxBar::AddDetachingSubItem(TCustomdxBarSubItem* AItem) {
  if (std::find(FDetachingSubItems.begin(), FDetachingSubItems.end(), AItem) == FDetachingSubItems.end())
    FDetachingSubItems.push_back(AItem);
}

void TdxBar::RemoveDetachingSubItem(TCustomdxBarSubItem* AItem) {
  FDetachingSubItems.erase(std::remove(FDetachingSubItems.begin(), FDetachingSubItems.end(), AItem),
                           FDetachingSubItems.end());
}

void TdxBar::SetUpdateLocked(bool Value) {
  if (FUpdateLocked == Value) return;
  FUpdateLocked = Value;
  if (!Value) RebuildWindow();
}

void TdxBar::LinksChanged() {
  if (BarManager()) BarManager()->DesignerModified();
}

// ---- TdxBars ------------------------------------------------------------------------------------------

TdxBars::TdxBars(TdxBarManager* ABarManager) : TCollection(TdxBar::StaticClass()), FBarManager(ABarManager) {
  for (TdxBarDockingStyle side : kEdgeSides) {
    auto* site = new TdxDockControl(ABarManager, side);
    FDockControls[side] = site;
  }
}

TdxBars::~TdxBars() {
  KillDockingTimer();
  Clear();
  for (TdxDockControl*& site : FDockControls) {
    delete site;
    site = nullptr;
  }
}

TdxBar* TdxBars::Add() { return static_cast<TdxBar*>(TCollection::Add()); }

TPersistent* TdxBars::GetOwner() const { return FBarManager; }

TdxDockControl* TdxBars::DockControls(TdxBarDockingStyle AStyle) const {
  return AStyle == dsNone ? nullptr : FDockControls[AStyle];
}

void TdxBars::ClearDockControl(TdxDockControl* ADockControl) {
  for (TdxDockControl*& site : FDockControls)
    if (site == ADockControl) site = nullptr;
}

void TdxBars::KillDockingTimer() {
  if (GDockingTimer) KillTimer(nullptr, GDockingTimer);
  GDockingTimer = 0;
  GDockingTimerManager = nullptr;
}

void TdxBars::CALLBACK_DockingTimer(HWND, UINT, UINT_PTR, DWORD) {
  TdxBarManager* manager = GDockingTimerManager;
  if (GDockingTimer) KillTimer(nullptr, GDockingTimer);
  GDockingTimer = 0;
  GDockingTimerManager = nullptr;
  if (!manager || !manager->Bars()) return;
  TdxBars* bars = manager->Bars();
  if (!bars->FDraggedWindow) return;
  POINT p;
  GetCursorPos(&p);
  bars->FTimerPass = true;
  bars->MoveBarTo(bars->FDraggedWindow, TPoint{p.x + bars->FGrabOffset.x, p.y + bars->FGrabOffset.y});
  bars->FTimerPass = false;
}

TdxBarDockingStyle TdxBars::FindDockSite(TdxBar* ABar, TPoint APoint, TdxDockControl*& ADockControl) {
  ADockControl = nullptr;
  if (FDragging && (GetAsyncKeyState(VK_CONTROL) & 0x8000)) return dsNone;
  const TdxBarDockingStyle order[4] = {dsLeft, dsRight, dsTop, dsBottom};
  for (int pass = 0; pass < 2; ++pass) {
    for (TdxBarDockingStyle side : order)
      for (int i = 0; i < FBarManager->DockControlCount(); ++i) {
        TdxDockControl* site = FBarManager->DockControls(i);
        if (!site || site->DockingStyle() != side) continue;
        if (!FBarManager->IsDesigning() && !(site->HandleAllocated() && IsWindowVisible(site->Handle()) && IsWindowEnabled(site->Handle())))
          continue;
        if (!FBarManager->CanDock(ABar, side, site)) continue;
        const TRect zone = site->GetCatchZone();
        if (APoint.x < zone.left || APoint.x >= zone.right || APoint.y < zone.top || APoint.y >= zone.bottom) continue;
        // A site inside a window of the form counts only where that window is what its own
        // parent shows at the point (not covered by a sibling).
        if (HWND parent = site->HandleAllocated() ? GetParent(site->Handle()) : nullptr)
          if (HWND outer = GetParent(parent)) {
            POINT p{APoint.x, APoint.y};
            ScreenToClient(outer, &p);
            if (ChildWindowFromPointEx(outer, p, CWP_SKIPINVISIBLE) != parent) continue;
          }
        ADockControl = site;
        return side;
      }
    if (!FDragging) break;
    APoint.x -= FGrabOffset.x;
    APoint.y -= FGrabOffset.y;
  }
  return dsNone;
}

void TdxBars::MoveBarTo(TdxBarControl* AWindow, TPoint APoint) {
  TdxBar* bar = AWindow->Bar();
  if (!bar) return;
  TdxDockControl* site = nullptr;
  TdxBarDockingStyle side = FindDockSite(bar, APoint, site);
  if (!FBarManager->CanDock(bar, side, site)) return;
  if (!FTimerPass && AWindow->DockingStyle() == dsNone && side != dsNone) {
    if (GDockingTimer) KillTimer(nullptr, GDockingTimer);
    GDockingTimer = SetTimer(nullptr, 0, UINT(FBarManager->WaitForDockingTime()), &TdxBars::CALLBACK_DockingTimer);
    GDockingTimerManager = FBarManager;
    side = dsNone;
    site = nullptr;
  }
  if (side == dsNone) {
    APoint.x -= FGrabOffset.x;
    APoint.y -= FGrabOffset.y;
  }
  if (side == AWindow->DockingStyle() && site == AWindow->DockControl()) {
    if (side != dsNone) {
      site->MoveBar(AWindow, APoint);
    } else if (AWindow->HandleAllocated()) {
      TPoint drag;
      AWindow->GetDragOffset(dsNone, drag);
      SetWindowPos(AWindow->Handle(), nullptr, APoint.x - drag.x, APoint.y - drag.y, 0, 0,
                   SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    }
    return;
  }
  TcxObjectLinkScope alive(AWindow);
  if (AWindow->HandleAllocated()) ShowWindow(AWindow->Handle(), SW_HIDE);
  if (TdxDockControl* old = AWindow->DockControl(); old && AWindow->DockingStyle() != dsNone) {
    old->RemoveBar(AWindow);
    bar->ItemLinks()->RestoreRecentItemCount();
  }
  if (!alive.Alive()) return;
  AWindow->BeginInternalChange();
  if (side != dsNone) {
    AWindow->ChangeDocking(side, site);
    AWindow->EndInternalChange();
    if (alive.Alive() && site) site->InsertBar(AWindow, APoint);
  } else {
    AWindow->ChangeDocking(dsNone, nullptr);
    AWindow->EndInternalChange();
    if (!alive.Alive()) return;
    TSize size;
    AWindow->CalcDockedSize(dsNone, size);
    TPoint drag;
    AWindow->GetDragOffset(dsNone, drag);
    if (AWindow->HandleAllocated())
      SetWindowPos(AWindow->Handle(), nullptr, APoint.x - drag.x, APoint.y - drag.y, size.cx, size.cy,
                   SWP_NOZORDER | SWP_NOACTIVATE);
  }
  if (alive.Alive() && AWindow->HandleAllocated()) {
    AWindow->Rebuild();
    ShowWindow(AWindow->Handle(), SW_SHOWNOACTIVATE);
  }
}

void TdxBars::DragBar(TdxBarControl* AWindow) {
  TdxBar* bar = AWindow ? AWindow->Bar() : nullptr;
  if (!bar || !bar->CanMove() || FDragging) return;
  // A handler or message of the loop may free the window, its bar or the manager: the loop
  // holds weak links and ends quietly when one goes.
  TcxObjectLinkScope windowAlive(AWindow);
  TcxObjectLinkScope managerAlive(FBarManager);
  TdxBarManager* manager = FBarManager;
  if (TdxDockCol* col = AWindow->GetDockCol()) col->SavePos();
  FDragging = true;
  AWindow->SetMoving(true);
  POINT cursor;
  GetCursorPos(&cursor);
  FLastPoint = TPoint{cursor.x, cursor.y};
  FStartSide = AWindow->DockingStyle();
  FGrabOffset = TPoint{0, 0};
  FGripPoint = TPoint{0, 0};
  if (FStartSide != dsNone && AWindow->DockControl()) {
    TdxDockControl* site = AWindow->DockControl();
    TdxDockCol* col = AWindow->GetDockCol();
    const TPoint colPos = col ? site->ClientToScreen(col->Pos) : TPoint{cursor.x, cursor.y};
    site->RemoveBar(AWindow, nullptr, false);
    TPoint centre = colPos;
    site->RowSlotCentre(bar->Row(), bar->OneOnRow(), centre);
    if (site->IsVertical()) FGrabOffset.x = centre.x - cursor.x;
    else FGrabOffset.y = centre.y - cursor.y;
    AWindow->BeginInternalChange();
    site->InsertBar(AWindow, colPos, false);
    AWindow->EndInternalChange();
  }
  if (AWindow->HandleAllocated()) {
    RECT w;
    GetWindowRect(AWindow->Handle(), &w);
    FGripPoint = TPoint{cursor.x - w.left, cursor.y - w.top};
  }
  DispatchPaintMessages();
  TCustomForm* form = manager->OwnerForm();
  HWND captureWindow = form && form->HandleAllocated() ? form->Handle() : nullptr;
  if (captureWindow) SetCapture(captureWindow);
  auto finish = [&]() {
    if (!managerAlive.Alive()) return;
    KillDockingTimer();
    if (captureWindow && GetCapture() == captureWindow) ReleaseCapture();
    if (windowAlive.Alive()) {
      AWindow->SetMoving(false);
      if (AWindow->DockControl() && AWindow->DockingStyle() != dsNone) AWindow->DockControl()->StoreColPositions();
    }
    FDragging = false;
  };
  try {
    MSG msg;
    while (managerAlive.Alive() && windowAlive.Alive() && captureWindow && GetCapture() == captureWindow) {
      const int got = GetMessage(&msg, nullptr, 0, 0);
      if (got < 0) break;
      if (got == 0) {
        PostQuitMessage(int(msg.wParam));
        break;
      }
      // Code run while the message was awaited (an idle handler, a timer) may have freed the
      // window or the manager: the message then goes its normal way and the drag ends.
      if (!managerAlive.Alive() || !windowAlive.Alive()) {
        TranslateMessage(&msg);
        DispatchMessage(&msg);
        break;
      }
      if (msg.message == WM_KEYDOWN || msg.message == WM_KEYUP) {
        if (msg.wParam == VK_CONTROL) {
          POINT p;
          GetCursorPos(&p);
          FLastPoint = TPoint{p.x, p.y};
          MoveBarTo(AWindow, TPoint{p.x + FGrabOffset.x, p.y + FGrabOffset.y});
          continue;
        }
        if (msg.wParam == VK_ESCAPE) break;
        continue;
      }
      if (msg.message == WM_MOUSEMOVE) {
        POINT p;
        GetCursorPos(&p);
        if (p.x != FLastPoint.x || p.y != FLastPoint.y) {
          FLastPoint = TPoint{p.x, p.y};
          MoveBarTo(AWindow, TPoint{p.x + FGrabOffset.x, p.y + FGrabOffset.y});
        }
        continue;
      }
      if (msg.message == WM_LBUTTONUP) break;
      TranslateMessage(&msg);
      DispatchMessage(&msg);
    }
  } catch (...) {
    finish();
    throw;
  }
  finish();
}
