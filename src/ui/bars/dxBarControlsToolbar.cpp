// The window of a bar: docked in a dock site or floating; its item layout, painting, docking
// state and keyboard menu mode.

#include <algorithm>
#include <unordered_set>
#include <utility>
#include <vector>

#include "platform/controls/NativeMenus.h"
#include "platform/gdi/GdiScope.h"
#include "platform/gdi/Primitives.h"
#include "platform/gdi/SysColors.h"
#include "platform/vcl/Forms.h"
#include "ui/bars/dxBarBars.h"
#include "ui/bars/dxBarControls.h"
#include "ui/bars/dxBarDockControl.h"
#include "ui/bars/dxBarInternal.h"
#include "ui/bars/dxBarItemControls.h"
#include "ui/bars/dxBarItemLinks.h"
#include "ui/bars/dxBarItems.h"
#include "ui/bars/dxBarManager.h"
#include "ui/bars/dxBarPainters.h"
#include "ui/bars/dxBarRoutines.h"
#include "ui/bars/dxBarUnit.h"
#include "ui/foundation/cxClasses.h"

// ---- TdxBarControl --------------------------------------------------------------------------------

TdxBarControl::TdxBarControl(TdxBarManager* ABarManager, TdxBar* ABar) : TCustomdxBarControl(ABarManager), FBar(ABar) {
  SetCaption(ABar ? ABar->Caption() : String());
}

TdxBarControl::~TdxBarControl() {
  if (TdxBarQuickControl* quick = FQuickControl) {
    FQuickControl = nullptr;
    quick->DetachOwner();
    if (IsLiveBarControl(quick)) quick->CloseMenu();
  }
  TdxBars* bars = FBar ? FBar->Bars() : nullptr;
  if (bars && bars->DraggedWindow() == this) bars->SetDraggedWindow(nullptr);
  if (FDockControl) FDockControl->RemoveBar(this, nullptr, !FDockControl->ComponentState().Contains(csDestroying));
}

void TdxBarControl::CreateParams(TCreateParams& Params) {
  TCustomdxBarControl::CreateParams(Params);
  Params.WindowClassStyle |= CS_HREDRAW | CS_VREDRAW;
  if (FDockingStyle == dsNone) {
    // A floating bar: a popup owned by the form with a thin border, system menu and sizing
    // frame; the painter draws that frame and the caption inside the window (the bar keeps
    // the whole window as its client area).
    Params.Style = WS_POPUP | WS_CLIPSIBLINGS | WS_CLIPCHILDREN | WS_BORDER | WS_SYSMENU | WS_THICKFRAME;
    Params.ExStyle = 0;
    TCustomForm* form = FBarManager->OwnerForm();
    Params.WndParent = form && form->HandleAllocated() ? form->Handle() : nullptr;
  } else {
    Params.Style = WS_CHILD | WS_CLIPSIBLINGS | WS_CLIPCHILDREN;
    Params.ExStyle = 0;
  }
}

void TdxBarControl::CreateWnd() {
  TCustomdxBarControl::CreateWnd();
  if (FBar) SetWindowText(FHandle, FBar->Caption().c_str());
  SendMessage(FHandle, WM_NCACTIVATE, TRUE, 0);
}

HFONT TdxBarControl::BarFontHandle() const {
  if (FBar && FBar->UseOwnFont()) return FBar->Font()->Handle();
  return TCustomdxBarControl::BarFontHandle();
}

bool TdxBarControl::IsMultiLine() const { return FDockingStyle == dsNone || (FBar && FBar->MultiLine()); }

bool TdxBarControl::ShadowWanted() const {
  return FDockingStyle == dsNone && TCustomdxBarControl::ShadowWanted();
}

bool TdxBarControl::HasMark() const {
  // ShowMark off: no mark at all, neither for hidden items nor for quick customizing.
  if (!FBar || !FBar->ShowMark()) return false;
  if (FHasHiddenItems && !IsMultiLine()) return true;
  // Quick customizing needs customizing allowed; the main menu never offers it.
  return Painter()->AllowsQuickCustomizing() && FBar->AllowQuickCustomizing() && FBarManager->CanCustomize() &&
         !FBar->IsMainMenu();
}

void TdxBarControl::SetMoving(bool AMoving) {
  if (FMoving == AMoving) return;
  FMoving = AMoving;
  if (TdxBars* bars = FBar ? FBar->Bars() : nullptr) bars->SetDraggedWindow(AMoving ? this : nullptr);
  if (AMoving) return;
  // The bar learns where the drag left its window, then the window's place.
  if (FBar && !IsDestroying()) {
    TcxObjectLinkScope alive(this);
    FBar->ChangeDockingState(FDockingStyle, FDockControl);
    if (!alive.Alive()) return;
  }
  StoreBarPosition();
}

void TdxBarControl::ChangeDocking(TdxBarDockingStyle AStyle, TdxDockControl* ADockControl) {
  if (!FBar || IsDestroying()) return;
  BeginInternalChange();
  const bool wasFloating = FDockingStyle == dsNone;
  const bool floating = AStyle == dsNone;
  if (floating) ADockControl = nullptr;
  if (floating != wasFloating || (!floating && Parent() != ADockControl)) {
    if (HandleAllocated()) DestroyHandle();
    // The side first: a new parent with a window makes this window at once, with the styles
    // of the side.
    SetDockingStyle(AStyle);
    if (floating) {
      SetParent(nullptr);
      TCustomForm* form = FBarManager->OwnerForm();
      SetParentWindow(form && form->HandleAllocated() ? form->Handle() : nullptr);
    } else {
      SetParentWindow(nullptr);
      SetParent(ADockControl);
    }
  }
  SetDockingStyle(AStyle);
  SetDockControl(ADockControl);
  if (!floating || FBarManager->OwnerForm()) HandleNeeded();
  Rebuild();
  EndInternalChange();
}

void TdxBarControl::SetDockingStyle(TdxBarDockingStyle Value) {
  if (FDockingStyle == Value) return;
  FHasHiddenItems = false;
  TCustomdxBarControl::SetDockingStyle(Value);
  UpdateAlphaBlend();
}

void TdxBarControl::SetDockControl(TdxDockControl* Value) { TCustomdxBarControl::SetDockControl(Value); }

void TdxBarControl::UpdateAlphaBlend() {
  if (FBar && HandleAllocated()) SetLayeredAlpha(FHandle, FDockingStyle == dsNone ? FBar->AlphaBlendValue() : 255);
}

void TdxBarControl::UpdateCaption() {
  if (!FBar) return;
  SetCaption(FBar->Caption());
  if (HandleAllocated()) SendMessage(FHandle, WM_NCPAINT, 0, 0);
}

void TdxBarControl::RefreshFrame() {
  FrameChanged();
  Rebuild();
}

TSize TdxBarControl::LinkSize(TdxBarItemLink* ALink, bool AVertical) const {
  // The size is the control's width (along a horizontal line) and height, the same in every
  // orientation: a vertical bar stacks its items, and only a bar that turns its captions
  // (RotateWhenVertical) gives captions their length downwards.
  (void)AVertical;
  TdxBarManager* M = FBarManager;
  const TdxBarItemControlPainter* painter = Painter();
  const HFONT font = BarFontHandle();
  const int ith = ItemTextHeight();
  const bool rotated = IsRotatedBar(const_cast<TdxBarControl*>(this));
  TdxBarItem* item = ALink->Item();
  const int captionWidth = bx_ui_bars::BarTextWidth(font, StripAmpersands(ALink->Caption()));
  int along = 0, across = 0;
  bool turned = false;  // the caption runs downwards: its length is the height
  if (dynamic_cast<TSystemMenuSubItem*>(item)) {
    // The child's small icon.
    along = GetSystemMetrics(SM_CXSMICON) + 4;
    across = std::max(ith, GetSystemMetrics(SM_CYSMICON) + 2);
  } else if (dynamic_cast<TdxBarEdit*>(item) && !rotated) {
    const TSize s = bx_ui_bars::EditLinkSize(const_cast<TdxBarControl*>(this), ALink);
    along = s.cx;
    across = std::max(s.cy, M->ButtonHeight());
  } else if (dynamic_cast<TCustomdxBarSubItem*>(item)) {
    const bool mainMenu = FBar && FBar->IsMainMenu();
    along = captionWidth + 2 * painter->GetSubItemArrowSize(mainMenu) + (mainMenu ? 0 : ith / 2);
    across = ith;
    turned = rotated;
  } else {
    // A button: a standard one without an image shows its caption; a caption takes its text
    // and, beside it, a small margin (caption only) or the image's room.
    TdxBarPaintStyle style = ALink->PaintStyle();
    TBitmap* glyph = ALink->Glyph();
    const bool hasImage = (glyph && !glyph->Empty()) || (item && item->ImageIndex() >= 0 && M->Images());
    if (style == psStandard && !hasImage) style = psCaption;
    int arrow = 0;
    if (auto* button = dynamic_cast<TdxBarButton*>(item); button && button->ButtonStyle() == bsDropDown)
      arrow = M->ArrowWidth();
    if (style == psCaption || style == psCaptionGlyph) {
      const int beside = style == psCaption ? M->Font()->Size() : rotated ? M->ButtonHeight() : M->ButtonWidth();
      along = captionWidth + beside + 4;
      across = std::max(ith, rotated ? M->ButtonWidth() : M->ButtonHeight());
      turned = rotated;
    } else {
      along = M->ButtonWidth();
      across = M->ButtonHeight();
    }
    auto* button = dynamic_cast<TdxBarButton*>(item);
    if (button && button->Lowered()) {
      along += 2 * painter->GetButtonFrameWidth();
      across += 2 * painter->GetButtonFrameWidth();
    }
    // The arrow part lies at the button's right end, whichever way its caption runs.
    if (turned) across += arrow;
    else along += arrow;
  }
  if (ALink->Width() > 0 && ALink->UserDefine().Contains(udWidth)) along = ALink->Width();
  return turned ? TSize{across, along} : TSize{along, across};
}

int TdxBarControl::ItemLength(TdxBarItemLink* ALink, bool AVertical) const {
  const TSize s = LinkSize(ALink, AVertical);
  return AVertical ? s.cy : s.cx;
}

int TdxBarControl::ItemThickness(TdxBarItemLink* ALink, bool AVertical) const {
  const TSize s = LinkSize(ALink, AVertical);
  return AVertical ? s.cx : s.cy;
}

int TdxBarControl::LayoutItems(int ALength, bool AVertical, bool AApply) {
  const int separator = Painter()->GetToolbarSeparatorSize();
  const TRect insets = FrameInsets();
  const bool wrap = IsMultiLine();
  // Along a line the links keep their own position; across, the line's start is set once the
  // line is finished (its thickness known).
  int pos = 0, line = 0;
  std::vector<TdxBarItemLink*> row;
  std::vector<std::pair<TdxBarItemLink*, int>> placed;  // each placed link with its line's start
  auto along = [&](TdxBarItemLink* l) {
    const TRect r = l->ItemRect();
    return AVertical ? std::pair{int(r.top), int(r.bottom)} : std::pair{int(r.left), int(r.right)};
  };
  auto thickness = [&](TdxBarItemLink* l) {
    const TRect r = l->ItemRect();
    return AVertical ? int(r.right - r.left) : int(r.bottom - r.top);
  };
  auto finishLine = [&](size_t ACount) {
    int thick = 0;
    for (size_t i = 0; i < ACount; ++i) thick = std::max(thick, thickness(row[i]));
    for (size_t i = 0; i < ACount; ++i) placed.push_back({row[i], line});
    if (AApply && ACount > 0 && row[ACount - 1]->Control()) row[ACount - 1]->Control()->LineEnd = true;
    for (size_t i = 0; i < ACount; ++i) row[i]->SetLineSize(thick);
    row.erase(row.begin(), row.begin() + long(ACount));
    return thick;
  };
  // Set when a group had to be broken inside a line: the next group starts a new line.
  bool brokenGroup = false;
  std::unordered_set<const TdxBarItemLink*> movedGroups;
  const int count = FItemLinks ? FItemLinks->VisibleItemCount() : 0;
  // Measuring works in the links' rectangles: the shown layout comes back when it is done.
  struct TShown {
    TdxBarItemLink* Link;
    TRect Rect;
    int LineSize;
  };
  std::vector<TShown> shown;
  if (!AApply) {
    shown.reserve(size_t(count));
    for (int i = 0; i < count; ++i) {
      TdxBarItemLink* link = FItemLinks->VisibleItems(i);
      shown.push_back({link, link->ItemRect(), link->LineSize()});
    }
  }
  TdxBarItemLink* alignable = FItemLinks && FItemLinks->Count() > 0 ? FItemLinks->Items(FItemLinks->Count() - 1) : nullptr;
  for (int i = 0; i < count; ++i) {
    TdxBarItemLink* link = FItemLinks->VisibleItems(i);
    if (AApply) {
      link->CreateControl();
      if (link->Control()) link->Control()->LineEnd = false;
    }
    const TSize s = LinkSize(link, AVertical);
    int len = AVertical ? s.cy : s.cx;
    const int thick = AVertical ? s.cx : s.cy;
    const bool groupStart = link->EffectiveBeginGroup();
    int gap = groupStart && !row.empty() ? separator : 0;
    const bool fits = row.empty() || pos + gap + len <= ALength;
    // One line ends at the first link that does not fit: the rest keep no place.
    if (!wrap && !fits) break;
    if (wrap && !row.empty() && (!fits || (brokenGroup && groupStart))) {
      // The last group of the line moves to the next line as a whole (each group once), unless
      // the line holds nothing before it.
      size_t groupAt = 0;
      for (size_t j = row.size(); j-- > 1;)
        if (row[j]->EffectiveBeginGroup()) {
          groupAt = j;
          break;
        }
      const bool moveGroup = !fits && groupAt > 0 && !movedGroups.count(row[groupAt]);
      if (moveGroup) {
        movedGroups.insert(row[groupAt]);
        const int shift = along(row[groupAt]).first;
        line += finishLine(groupAt);
        for (TdxBarItemLink* l : row) {
          const auto [a, b] = along(l);
          const int t = thickness(l);
          l->SetItemRect(AVertical ? TRect{0, a - shift, t, b - shift} : TRect{a - shift, 0, b - shift, t});
        }
        pos -= shift;
        brokenGroup = false;
      }
      gap = groupStart && !row.empty() ? separator : 0;
      const bool stillTooLong = !row.empty() && pos + gap + len > ALength;
      if (stillTooLong || (!moveGroup && brokenGroup && groupStart)) {
        // Broken inside a group (it is longer than a line, or began on an earlier line): the
        // next group then starts on a new line.
        brokenGroup = stillTooLong && !groupStart;
        line += finishLine(row.size());
        pos = 0;
        gap = 0;
      }
    }
    pos += gap;
    int start = pos;
    // Only the bar's last link may be centred, right-aligned or stretched; it ends its line.
    bool aligned = false;
    if (link == alignable && link->Item() && link->Item()->Align() != iaLeft) {
      aligned = true;
      switch (link->Item()->Align()) {
        case iaCenter: start = pos + std::max(0, (ALength - (pos + len)) / 2); break;
        case iaRight: start = std::max(pos, ALength - len); break;
        case iaClient: len = std::max(len, ALength - pos); break;
        default: break;
      }
    }
    link->SetItemRect(AVertical ? TRect{0, start, thick, start + len} : TRect{start, 0, start + len, thick});
    row.push_back(link);
    pos = aligned ? std::max(ALength, start + len) : start + len;
  }
  line += finishLine(row.size());
  // Across: a line's links share its thickness. Lines of a vertical bar run from its right edge.
  int across = line;
  if (AApply && AVertical && wrap && HandleAllocated()) {
    RECT client;
    GetClientRect(FHandle, &client);
    across = std::max(across, int(client.right) - insets.left - insets.right);
  }
  for (const auto& [l, lineStart] : placed) {
    const auto [a, b] = along(l);
    const int t = l->LineSize();
    const int cross = AVertical && wrap ? across - lineStart - t : lineStart;
    const TRect laid = AVertical ? TRect{insets.left + cross, insets.top + a, insets.left + cross + t, insets.top + b}
                                 : TRect{insets.left + a, insets.top + cross, insets.left + b, insets.top + cross + t};
    if (AApply) l->SetItemRect(laid);
  }
  for (const TShown& k : shown) {
    k.Link->SetItemRect(k.Rect);
    k.Link->SetLineSize(k.LineSize);
  }
  return line;
}

namespace {

bool VerticalSide(TdxBarDockingStyle AStyle) { return AStyle == dsLeft || AStyle == dsRight; }

}  // namespace

int TdxBarControl::GetMinWidth(TdxBarDockingStyle AStyle) {
  TdxBarItemLinks* links = FItemLinks;
  int result = 0;
  if (!links || links->VisibleItemCount() == 0) return FBarManager->ButtonWidth();
  if (VerticalSide(AStyle) || IsMultiLine() || (FBar && FBar->MultiLine())) {
    for (int i = 0; i < links->VisibleItemCount(); ++i)
      result = std::max(result, VerticalSide(AStyle) ? ItemThickness(links->VisibleItems(i), true)
                                                     : ItemLength(links->VisibleItems(i), false));
  } else {
    result = ItemLength(links->VisibleItems(0), false);
  }
  if (HasCaptionButtons()) {
    if (VerticalSide(AStyle) || IsMultiLine()) result = std::max(result, CaptionButtonsWidth());
    else result += CaptionButtonsWidth();
  }
  if ((AStyle == dsTop || AStyle == dsBottom) && HasMark()) result += 11;
  return result;
}

int TdxBarControl::GetMinHeight(TdxBarDockingStyle AStyle) {
  TdxBarItemLinks* links = FItemLinks;
  int result = 0;
  if (!links || links->VisibleItemCount() == 0) return FBarManager->ButtonHeight();
  if (!VerticalSide(AStyle) || (FBar && FBar->MultiLine())) {
    for (int i = 0; i < links->VisibleItemCount(); ++i)
      result = std::max(result, ItemThickness(links->VisibleItems(i), false));
  } else {
    result = ItemLength(links->VisibleItems(0), true);
  }
  if (HasCaptionButtons()) result = std::max(result, CaptionButtonsHeight());
  if (VerticalSide(AStyle) && HasMark()) result += 11;
  return result;
}

int TdxBarControl::GetSingleLineWidth(TdxBarDockingStyle AStyle) {
  if (VerticalSide(AStyle)) return GetMinWidth(AStyle);
  int sum = 0;
  for (int i = 0; FItemLinks && i < FItemLinks->VisibleItemCount(); ++i) {
    TdxBarItemLink* link = FItemLinks->VisibleItems(i);
    sum += ItemLength(link, false) + (link->EffectiveBeginGroup() ? 6 : 0);
  }
  if (HasCaptionButtons()) sum += CaptionButtonsWidth();
  if ((AStyle == dsTop || AStyle == dsBottom) && HasMark()) sum += 11;
  return std::max(GetMinWidth(AStyle), sum);
}

int TdxBarControl::GetSingleLineHeight(TdxBarDockingStyle AStyle) {
  if (!VerticalSide(AStyle)) return GetMinHeight(AStyle);
  int sum = 0;
  for (int i = 0; FItemLinks && i < FItemLinks->VisibleItemCount(); ++i) {
    TdxBarItemLink* link = FItemLinks->VisibleItems(i);
    sum += ItemLength(link, true) + (link->EffectiveBeginGroup() ? 6 : 0);
  }
  if (HasMark()) sum += 11;
  return std::max(GetMinHeight(AStyle), sum);
}

void TdxBarControl::CalcSizeForWidth(TdxBarDockingStyle AStyle, int AWidth, TSize& ASize) {
  if (VerticalSide(AStyle)) {
    ASize = TSize{GetMinWidth(AStyle), GetSingleLineHeight(AStyle)};
    return;
  }
  const int width = std::max(AWidth, GetMinWidth(AStyle));
  const int thick = IsMultiLine() ? LayoutItems(width, false, false) : GetMinHeight(AStyle);
  ASize = TSize{width, std::max(thick, GetMinHeight(AStyle))};
}

void TdxBarControl::CalcSizeForHeight(TdxBarDockingStyle AStyle, int AHeight, TSize& ASize) {
  if (!VerticalSide(AStyle)) {
    ASize = TSize{GetSingleLineWidth(AStyle), GetMinHeight(AStyle)};
    return;
  }
  const int height = std::max(AHeight, GetMinHeight(AStyle));
  const int thick = IsMultiLine() ? LayoutItems(height, true, false) : GetMinWidth(AStyle);
  ASize = TSize{std::max(thick, GetMinWidth(AStyle)), height};
}

void TdxBarControl::CalcDockedSize(TdxBarDockingStyle AStyle, TSize& ASize) {
  if (!FBar) {
    ASize = TSize{0, 0};
    return;
  }
  const int ncw = FBar->GetNonClientWidth(AStyle), nch = FBar->GetNonClientHeight(AStyle);
  if (AStyle == dsNone) {
    int w = FBar->FloatClientWidth();
    if (w <= 0) w = GetSingleLineWidth(dsTop);
    TSize s;
    CalcSizeForWidth(dsNone, w, s);
    ASize = TSize{s.cx + ncw, s.cy + nch};
    return;
  }
  TdxDockControl* site = FDockControl ? FDockControl : FBar->RealDockControl();
  if (VerticalSide(AStyle)) {
    int h = GetSingleLineHeight(AStyle);
    if (FBar->WholeRow() && site) h = site->ClientHeight() - nch;
    // A multi-line bar wraps into as many columns as that height needs.
    TSize s;
    CalcSizeForHeight(AStyle, h, s);
    ASize = TSize{s.cx + ncw, h + nch};
  } else {
    int w = GetSingleLineWidth(AStyle);
    if (FBar->WholeRow() && site) w = site->ClientWidth() - ncw;
    TSize s;
    CalcSizeForWidth(AStyle, w, s);
    ASize = TSize{w + ncw, s.cy + nch};
  }
}

void TdxBarControl::GetDragOffset(TdxBarDockingStyle AStyle, TPoint& APoint) {
  TdxBars* bars = FBar ? FBar->Bars() : nullptr;
  if (bars && bars->DraggedWindow() == this && AStyle == bars->StartSide()) {
    APoint = bars->GripPoint();
    return;
  }
  TSize size;
  CalcDockedSize(AStyle, size);
  APoint.x = GrabWidth > 0 ? MulDiv(size.cx, GrabX, GrabWidth) : size.cx / 2;
  APoint.y = GrabHeight > 0 ? MulDiv(size.cy, GrabY, GrabHeight) : size.cy / 2;
}

void TdxBarControl::StoreBarPosition() {
  if (!FBar || !FBar->Visible() || FMoving || FBarManager->IsDestroying() || !HandleAllocated()) return;
  if (FDockingStyle == dsNone) {
    RECT w, c;
    GetWindowRect(FHandle, &w);
    GetClientRect(FHandle, &c);
    FBar->SetFloatLeft(w.left);
    FBar->SetFloatTop(w.top);
    // The frame and caption are drawn inside the window: the bar keeps the items' area.
    FBar->SetFloatClientWidth(std::max(0, int(c.right) - FBar->GetNonClientWidth(dsNone)));
    FBar->SetFloatClientHeight(std::max(0, int(c.bottom) - FBar->GetNonClientHeight(dsNone)));
    return;
  }
  if ((FDockControl && FDockControl->BarWindowDestroying()) ||
      (FBarManager->OwnerForm() && FBarManager->OwnerForm()->ControlState().Contains(csCreating)))
    return;
  FBar->SetDockedDockingStyle(FDockingStyle);
  FBar->SetDockedDockControl(FDockControl && !FDockControl->IsFormEdgeSite()
                                 ? static_cast<TdxBarDockControl*>(FDockControl)
                                 : nullptr);
  FBar->SetRow(GetRowIndex());
  // Alone in its row: shown again, the bar takes a row of its own there instead of joining the
  // bars that came into that row meanwhile (and the reverse).
  if (TdxDockCol* col = GetDockCol()) FBar->SetOneOnRow(col->DockRow()->ColCount() == 1);
  FBar->SetDockedLeft(Left());
  FBar->SetDockedTop(Top());
}

TdxDockCol* TdxBarControl::GetDockCol() const {
  return FDockControl && FDockingStyle != dsNone ? FDockControl->ColOf(this) : nullptr;
}

int TdxBarControl::GetRowIndex() const {
  TdxDockCol* col = GetDockCol();
  return col ? FDockControl->RowIndexOf(col->DockRow()) : 0;
}

int TdxBarControl::GetColIndex() const {
  TdxDockCol* col = GetDockCol();
  return col ? col->DockRow()->IndexOf(col) : 0;
}

TRect TdxBarControl::FrameInsets() const {
  if (!FBar) return TRect{};
  TdxBarManager* M = FBarManager;
  const TdxBarItemControlPainter* painter = Painter();
  if (FDockingStyle == dsNone) {
    const int f = painter->GetFloatingFrameWidth(M), side = painter->GetFloatingSideInset();
    return TRect{f + side, f + FloatingCaptionHeight() + painter->GetFloatingTopInset(), f + side,
                 f + painter->GetFloatingBottomInset()};
  }
  if (FBar->BorderStyle() == bbsNone) {
    // A status bar: a top border, and room for the size grip at its right end.
    if (!FBar->IsStatusBar()) return TRect{};
    return TRect{0, painter->GetStatusBarTopInset(), FBar->HasSizeGrip() ? painter->GetSizeGripSize(M).cx : 0, 0};
  }
  TRect b = painter->GetBorderSizes(FBar, FDockingStyle);
  const int grip = FBar->CanMove() ? M->GripSize() : painter->GetNoGripIndent(M);
  if (IsVertical()) b.top += grip;
  else b.left += grip;
  return b;
}

int TdxBarControl::FloatingCaptionHeight() const { return Painter()->GetCaptionHeight(FBarManager); }

void TdxBarControl::Rebuild() {
  // Links may have gone: the open quick drop-down's copies stop standing for them.
  if (FQuickControl && IsLiveBarControl(FQuickControl)) FQuickControl->SourcesChanged();
  if (!FItemLinks || !HandleAllocated() || (FBar && FBar->UpdateLocked()) || IsInternalChange() ||
      FBarManager->LockUpdate())
    return;
  FItemTextHeight = 0;
  // A window item shows as a plain button on a bar that turns its items and with its editor
  // elsewhere: a control made for the other case gives way to a new one. Only a change of the
  // turn (or a control made for another one) needs the walk over the links.
  const bool rotated = IsRotatedBar(this);
  if (FControlsTurn != int(rotated)) {
    for (int i = 0; i < FItemLinks->VisibleItemCount(); ++i) {
      TdxBarItemLink* link = FItemLinks->VisibleItems(i);
      if (TdxBarItemControl* control = link->Control(); control && IsA<TdxBarWindowItem>(link->Item()) &&
                                                        (dynamic_cast<TdxBarWinControl*>(control) != nullptr) == rotated)
        link->DestroyControl();
    }
    FControlsTurn = int(rotated);
  }
  if (FDockingStyle == dsNone && FBar && !FMoving && !FFittingFloatingSize) {
    // A floating bar takes the height its items need at its width (more links: more lines).
    RECT c;
    GetClientRect(FHandle, &c);
    const int ncw = FBar->GetNonClientWidth(dsNone), nch = FBar->GetNonClientHeight(dsNone);
    TSize s;
    CalcSizeForWidth(dsNone, int(c.right) - ncw, s);
    if (s.cx + ncw != c.right || s.cy + nch != c.bottom) {
      TcxObjectLinkScope alive(this);
      FFittingFloatingSize = true;
      SetWindowPos(FHandle, nullptr, 0, 0, s.cx + ncw, s.cy + nch, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
      if (!alive.Alive()) return;
      FFittingFloatingSize = false;
    }
  }
  const bool vertical = IsVertical();
  if (FDockingStyle != dsNone && FDockControl && FBar) {
    // Links added or removed change the length a docked bar needs: its dock gives it the new
    // one (else a new link stays off the end, a removed one leaves a gap).
    const int full = vertical ? GetSingleLineHeight(FDockingStyle) : GetSingleLineWidth(FDockingStyle);
    const bool changed = FDockedFullLength >= 0 && full != FDockedFullLength;
    FDockedFullLength = full;
    if (changed) {
      TcxObjectLinkScope alive(this);
      FDockControl->Realign();
      if (!alive.Alive() || !HandleAllocated()) return;
    }
  } else {
    FDockedFullLength = -1;
  }
  const TRect insets = FrameInsets();
  RECT client;
  GetClientRect(FHandle, &client);
  // Lays the links out; false when the last shown link got no place.
  auto layout = [&]() {
    FItemLinks->ClearItemRects();
    int length = vertical ? client.bottom - insets.top - insets.bottom : client.right - insets.left - insets.right;
    // A docked bar's mark takes the far end; the main menu's caption buttons come before it.
    if (FDockingStyle != dsNone && HasMark()) length -= 11;
    if (!IsMultiLine() && HasCaptionButtons()) length -= vertical ? CaptionButtonsHeight() : CaptionButtonsWidth();
    LayoutItems(length, vertical, true);
    const int limit = (vertical ? insets.top : insets.left) + length;
    // Links past the end are not shown (the bar is truncated); the placed links come first,
    // so the walk ends at the first one without a place.
    for (int i = 0; i < FItemLinks->VisibleItemCount(); ++i) {
      TdxBarItemLink* link = FItemLinks->VisibleItems(i);
      const TRect r = link->ItemRect();
      if (r.right <= r.left || r.bottom <= r.top) break;
      if ((vertical ? r.bottom : r.right) > limit) link->SetItemRect(TRect{});
    }
    const int n = FItemLinks->VisibleItemCount();
    if (n == 0) return true;
    const TRect last = FItemLinks->VisibleItems(n - 1)->ItemRect();
    return last.right > last.left && last.bottom > last.top;
  };
  // A docked bar that turns out too short hides items: it shows the mark and lays out again.
  if (!layout() && FDockingStyle != dsNone && !IsMultiLine() && !FHasHiddenItems && FBar && FBar->ShowMark()) {
    FHasHiddenItems = true;
    layout();
  }
  Invalidate();
}

std::pair<int, int> TdxBarControl::LinksInArea(const TRect& AArea) const {
  if (!FItemLinks) return {0, 0};
  const int count = FItemLinks->VisibleItemCount();
  const bool vertical = IsVertical();
  auto empty = [](const TRect& r) { return r.right <= r.left || r.bottom <= r.top; };
  // The first link for which APast holds; it holds from some link on (the links without a
  // place come last).
  auto firstPast = [&](auto APast) {
    int lo = 0, hi = count;
    while (lo < hi) {
      const int mid = lo + (hi - lo) / 2;
      const TRect& r = FItemLinks->VisibleItems(mid)->ItemRect();
      if (empty(r) || APast(r)) hi = mid;
      else lo = mid + 1;
    }
    return lo;
  };
  // From the first line that reaches the area to the first line beyond it.
  if (vertical)
    return {firstPast([&](const TRect& r) { return r.left < AArea.right; }),
            firstPast([&](const TRect& r) { return r.right <= AArea.left; })};
  return {firstPast([&](const TRect& r) { return r.bottom > AArea.top; }),
          firstPast([&](const TRect& r) { return r.top >= AArea.bottom; })};
}

TRect TdxBarControl::GetSizeGripRect() const {
  if (FDockingStyle == dsNone || !FBar || !FBar->HasSizeGrip() || !HandleAllocated()) return TRect{};
  RECT client;
  GetClientRect(FHandle, &client);
  const TSize grip = Painter()->GetSizeGripSize(FBarManager);
  return TRect{int(client.right) - grip.cx, int(client.bottom) - grip.cy, int(client.right), int(client.bottom)};
}

HWND TdxBarControl::SizeGripTarget() const {
  // The form whose corner the grip holds: the top-level window, or an MDI child on the way.
  HWND w = FHandle;
  while (w && (GetWindowLong(w, GWL_STYLE) & WS_CHILD) && !(GetWindowLong(w, GWL_EXSTYLE) & WS_EX_MDICHILD))
    w = GetParent(w);
  return w;
}

void TdxBarControl::PaintBar(HDC DC) {
  const TdxBarItemControlPainter* painter = Painter();
  const TRect client = ClientRect();
  painter->DrawBarBackground(this, DC, client);
  if (const TRect grip = GetSizeGripRect(); grip.right > grip.left) painter->DrawSizeGrip(this, DC, grip);
  if (FDockingStyle == dsNone) {
    painter->DrawFloatingBarFrame(this, DC, client, FloatingCaptionHeight());
    if (CanClose()) painter->DrawCloseButton(this, DC, GetCloseButtonRect(), FCloseButtonState);
    if (const TRect mark = GetMarkRect(); mark.right > mark.left)
      painter->DrawFloatingMarkButton(this, DC, mark, MarkPaintState());
  } else {
    painter->DrawDockedBarBorder(this, DC, client);
  }
  if (!FItemLinks) return;
  const int separator = painter->GetToolbarSeparatorSize();
  const bool vertical = IsVertical();
  // Only the links in the part being painted draw (with a separator's room around them): a
  // hot item's repaint costs that item, not every link of a bar of many lines.
  RECT clip{};
  TRect area = GetClipBox(DC, &clip) > NULLREGION ? TRect{clip.left, clip.top, clip.right, clip.bottom} : client;
  const auto [from, to] = LinksInArea(TRect{area.left - separator, area.top - separator, area.right + separator,
                                            area.bottom + separator});
  TdxBarItemLink* previous = from > 0 ? FItemLinks->VisibleItems(from - 1) : nullptr;
  for (int i = from; i < to; ++i) {
    TdxBarItemLink* link = FItemLinks->VisibleItems(i);
    const TRect r = link->ItemRect();
    if (r.right <= r.left || r.bottom <= r.top) break;  // the rest is cut off
    if (r.right + separator <= area.left || r.left - separator >= area.right || r.bottom + separator <= area.top ||
        r.top - separator >= area.bottom) {
      previous = link;
      continue;
    }
    if (link->EffectiveBeginGroup() && previous) {
      const TRect p = previous->ItemRect();
      const bool sameLine = vertical ? p.left == r.left : p.top == r.top;
      if (sameLine)
        painter->DrawToolbarSeparator(this, DC,
                                      vertical ? TRect{r.left, r.top - separator, r.right, r.top}
                                               : TRect{r.left - separator, r.top, r.left, r.bottom},
                                      vertical);
    }
    TdxBarItemControl* control = link->Control();
    if (auto* systemItem = dynamic_cast<TSystemMenuSubItem*>(link->Item())) {
      // The zoomed child's window menu: its small icon (else its big one) on the item.
      TdxBarItemControlPainter::TItemState state = ItemState(link);
      state.Caption.clear();
      painter->DrawToolbarItem(this, DC, state);
      HWND child = systemItem->ChildWindow();
      auto icon = reinterpret_cast<HICON>(SendMessage(child, WM_GETICON, ICON_SMALL, 0));
      if (!icon) icon = reinterpret_cast<HICON>(SendMessage(child, WM_GETICON, ICON_BIG, 0));
      const int cx = GetSystemMetrics(SM_CXSMICON), cy = GetSystemMetrics(SM_CYSMICON);
      if (icon)
        DrawIconEx(DC, (r.left + r.right - cx) / 2, (r.top + r.bottom - cy) / 2, icon, cx, cy, 0, nullptr, DI_NORMAL);
    } else if (control && control->PaintsItself()) {
      control->PaintItem(DC, ItemState(link));
    } else {
      // A drop-down button: the button part, then its arrow part at the right end.
      TdxBarItemControlPainter::TItemState state = ItemState(link);
      // A lowered button sits inside its frame.
      if (state.Lowered) painter->DrawSunkenFrame(DC, state.R);
      TdxBarItemControlPainter::TItemState body = state;
      body.R.right -= state.ArrowWidth;
      painter->DrawToolbarItem(this, DC, body);
      if (state.ArrowWidth > 0) painter->DrawDropDownPart(this, DC, state);
    }
    previous = link;
  }
  if (HasCaptionButtons()) {
    for (int i = HasMDIButtons() ? 0 : 2; i < 3; ++i) {
      const bool pressed = FPressedCaptionButton == i;
      painter->DrawMdiButton(this, DC, GetCaptionButtonRect(i), i, IsCaptionButtonEnabled(i, 1),
                             pressed ? FCaptionButtonInside : FHotCaptionButton == i, pressed);
    }
  }
  if (FDockingStyle != dsNone) {
    const TRect mark = GetMarkRect();
    if (mark.right > mark.left && mark.bottom > mark.top)
      painter->DrawMarkButton(this, DC, mark, MarkPaintState(), vertical, FHasHiddenItems);
  }
}

void TdxBarControl::EnterMenuMode(TdxBarItemControl* AControl) {
  for (TCustomdxBarControl* c : BarControlList())
    if (c != this && c->HandleAllocated() && IsMouseTracked(c->Handle())) EndMouseTracking(c->Handle());
  TCustomForm* form = FBarManager->OwnerForm();
  if (form && form->HandleAllocated()) SendMessage(form->Handle(), WM_CANCELMODE, 0, 0);
  FSavedFocus = GetFocus();
  FSavedFocusValid = true;
  // The form comes to the top: a menu opened on a form behind others works with that form.
  TcxObjectLinkScope formAlive(this);
  if (!IsCustomizing() && form && form->HandleAllocated() && GetActiveWindow() != form->Handle()) {
    BringWindowToTop(form->Handle());
    if (!formAlive.Alive()) return;
  }
  TdxBarItemControl* control = AControl;
  if (!control && FItemLinks)
    for (int i = 0; i < FItemLinks->FittingItemCount() && !control; ++i) {
      TdxBarItemLink* link = FItemLinks->VisibleItems(i);
      if (link->Control() && link->Control()->CanSelect() && !IsA<TSystemMenuSubItemControl>(link->Control()))
        control = link->Control();
    }
  TcxObjectLinkScope alive(this);
  SetActive(true);
  if (!alive.Alive()) return;
  SelectItem(control);
  if (alive.Alive()) FBarManager->SetKeyboardMenuBarControl(this);
}

void TdxBarControl::ExitMenuMode() {
  if (FBarManager->KeyboardMenuBarControl() == this) FBarManager->SetKeyboardMenuBarControl(nullptr);
  // The bar under the cursor takes its hot item again at once, as if the mouse had moved.
  POINT cursor;
  GetCursorPos(&cursor);
  if (auto* under = dynamic_cast<TdxBarControl*>(TWinControl::FindControl(WindowAtScreenPoint(cursor)));
      under && IsLiveBarControl(under) && under->HandleAllocated() && IsWindowVisible(under->Handle())) {
    under->ForgetCursorPos();
    const TPoint p = under->ScreenToClient(TPoint{cursor.x, cursor.y});
    PostMessage(under->Handle(), WM_MOUSEMOVE, 0, MAKELPARAM(p.x, p.y));
  }
  if (FSavedFocusValid) {
    FSavedFocusValid = false;
    // The focus goes back only into the active form, and never to a window hidden meanwhile.
    TCustomForm* form = FBarManager->OwnerForm();
    const bool formActive = form && form->HandleAllocated() && GetActiveWindow() == form->Handle();
    const bool inForm = formActive && FSavedFocus && IsWindow(FSavedFocus) &&
                        (FSavedFocus == form->Handle() || IsChildWindowOf(FSavedFocus, form->Handle()));
    if (inForm && IsWindowVisible(FSavedFocus) && GetFocus() != FSavedFocus) ::SetFocus(FSavedFocus);
  }
}

void TdxBarControl::SetActive(bool Value) {
  TCustomdxBarControl::SetActive(Value);
  if (!Value) SetMarkSelected(false);
  if (!Value && FBarManager->KeyboardMenuBarControl() == this) ExitMenuMode();
}

void TdxBarControl::CloseChain() {
  TcxObjectLinkScope alive(this);
  // An open menu of the bar closes with it.
  CloseChildMenu();
  if (!alive.Alive()) return;
  if (FBarManager->KeyboardMenuBarControl() == this) ExitMenuMode();
  if (alive.Alive()) TCustomdxBarControl::CloseChain();
}

bool TdxBarControl::IsDragPoint(const TPoint& AClientPoint) const { return !ItemControlAt(AClientPoint); }

bool TdxBarControl::IgnoresMouseMoves() const {
  if (FDockingStyle == dsNone || !FDockControl || FActive || IsCustomizing()) return false;
  TCustomForm* form = FDockControl->GetOwnerForm();
  if (!form || !form->HandleAllocated()) return false;
  HWND active = GetActiveWindow();
  // An MDI frame counts as active while the program is (its children are never the active
  // window); another form while it or a window inside it is active.
  if (form->FormStyle() == fsMDIForm) return !active;
  return !form->Active() && active != form->Handle() && !(active && IsChildWindowOf(active, form->Handle()));
}

void TdxBarControl::PressStarts(const TPoint& AClientPoint) {
  TcxObjectLinkScope alive(this);
  // A press on a floating bar brings its form forward (unless floating bars hide with an
  // inactive form).
  if (FDockingStyle == dsNone && !FBarManager->HideFloatingBarsWhenInactive())
    if (TCustomForm* form = FBarManager->OwnerForm();
        form && form->HandleAllocated() && GetActiveWindow() != form->Handle()) {
      SetActiveWindow(form->Handle());
      if (!alive.Alive()) return;
    }
  // In menu mode a press beside the items (empty space, the grip, the caption, the mark, a
  // disabled item) leaves menu mode.
  if (!FActive || IsCustomizing()) return;
  TdxBarItemControl* control = ItemControlAt(AClientPoint);
  if (!control || !control->IsEnabled() || !control->CanSelect()) CloseChain();
}

void TdxBarControl::Dispatch(TMessage& Message) {
  if (IgnoreButtonUp && (Message.Msg == WM_LBUTTONDOWN || Message.Msg == WM_LBUTTONDBLCLK)) return;
  if (IgnoreButtonUp && Message.Msg == WM_LBUTTONUP) {
    IgnoreButtonUp = false;
    return;
  }
  if (Message.Msg >= WM_MOUSEFIRST && Message.Msg <= WM_MOUSELAST) {
    TcxObjectLinkScope alive(this);
    if (Message.Msg == WM_LBUTTONDOWN || Message.Msg == WM_LBUTTONDBLCLK) {
      PressStarts(TPoint{GET_X_LPARAM(Message.LParam), GET_Y_LPARAM(Message.LParam)});
      if (!alive.Alive()) return;
    }
    if (CaptionButtonsMouse(Message)) return;
    if (!alive.Alive()) return;
  } else if (Message.Msg == WM_CAPTURECHANGED || Message.Msg == WM_CANCELMODE || Message.Msg == WM_MOUSELEAVE) {
    CaptionButtonsMouse(Message);
  }
  switch (Message.Msg) {
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK: {
      TPoint p{GET_X_LPARAM(Message.LParam), GET_Y_LPARAM(Message.LParam)};
      if (FDockingStyle != dsNone && DockedHitTest(p) == 0) {
        // The mark: a press opens or closes its drop-down (a press that just closed it does
        // nothing more).
        if (FIgnoreMarkPress) FIgnoreMarkPress = false;
        else if (Painter()->AllowsQuickCustomizing() && !IsCustomizing()) SetMarkState(FMarkState == 2 ? 1 : 2);
        return;
      }
      if (FDockingStyle == dsNone) {
        const TRect mark = GetMarkRect();
        if (p.x >= mark.left && p.x < mark.right && p.y >= mark.top && p.y < mark.bottom) {
          // The mark in the caption opens or closes its drop-down as on a docked bar.
          if (FIgnoreMarkPress) FIgnoreMarkPress = false;
          else if (Painter()->AllowsQuickCustomizing() && !IsCustomizing()) SetMarkState(FMarkState == 2 ? 1 : 2);
          return;
        }
      }
      FIgnoreMarkPress = false;
      if (const TRect grip = GetSizeGripRect();
          p.x >= grip.left && p.x < grip.right && p.y >= grip.top && p.y < grip.bottom) {
        // The grip sizes the form from its bottom-right corner, as the form's own frame does.
        if (HWND target = SizeGripTarget()) {
          const TPoint screen = ClientToScreen(p);
          SendMessage(target, WM_NCLBUTTONDOWN, HTBOTTOMRIGHT, MAKELPARAM(screen.x, screen.y));
        }
        return;
      }
      if (FDockingStyle == dsNone) {
        const int hit = FloatingHitTest(p);
        if (hit == HTCLOSE) {
          TrackCloseButton();
          return;
        }
        if (hit == HTLEFT || hit == HTRIGHT || hit == HTTOP || hit == HTBOTTOM) {
          TrackFloatingSize(hit, ClientToScreen(p));
          return;
        }
      }
      if (Message.Msg == WM_LBUTTONDBLCLK) {
        // A double click on a zoomed child's window menu closes the menus and runs the menu's
        // default command (close) on the child.
        if (TdxBarItemControl* control = ItemControlAt(p); control && IsA<TSystemMenuSubItemControl>(control)) {
          if (auto* systemItem = dynamic_cast<TSystemMenuSubItem*>(control->Item()); systemItem && control->CanClick()) {
            HWND child = systemItem->ChildWindow();
            CloseChain();
            if (HMENU menu = IsWindow(child) ? GetSystemMenu(child, FALSE) : nullptr)
              if (const UINT command = GetMenuDefaultItem(menu, FALSE, 0); command != UINT(-1))
                SendMessage(child, WM_SYSCOMMAND, command, 0);
            return;
          }
        }
        const int hit = FDockingStyle == dsNone ? FloatingHitTest(p) : DockedHitTest(p);
        if (hit == HTCAPTION && !IsCustomizing()) {
          ToggleDocking();
          return;
        }
        break;
      }
      if (FBar && !FActive && IsDragPoint(p) && FBar->CanMove()) {
        RECT w;
        GetWindowRect(FHandle, &w);
        TPoint screen = ClientToScreen(p);
        GrabX = screen.x - w.left;
        GrabY = screen.y - w.top;
        GrabWidth = w.right - w.left;
        GrabHeight = w.bottom - w.top;
        FBar->Bars()->DragBar(this);
        return;
      }
      break;
    }
    case WM_MOUSEACTIVATE:
      // A floating bar clicked outside menu mode comes to the top of its form's windows
      // without taking the activation.
      if (FDockingStyle == dsNone && !FActive)
        SetWindowPos(FHandle, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
      break;
    case WM_TIMER:
      if (Message.WParam == 0xDB50) {
        MarkTimerTick();
        return;
      }
      break;
    case WM_RBUTTONDOWN: {
      // Outside customizing a right click lists the toolbars at the cursor.
      if (GetCapture() == FHandle) ReleaseCapture();
      TcxObjectLinkScope alive(this);
      TCustomdxBarControl::Dispatch(Message);
      if (!alive.Alive() || FBarManager->IsCustomizingOrDesigning()) return;
      POINT p;
      GetCursorPos(&p);
      FBarManager->ShowToolbarsPopup(this, TPoint{p.x, p.y});
      return;
    }
    case WM_DESTROY:
      StopMarkTimer();
      // A window the system destroys outside a change by code: its site learns it.
      if (!IsInternalChange() && FDockControl) FDockControl->SetBarWindowDestroying(true);
      TCustomdxBarControl::Dispatch(Message);
      if (FDockControl) FDockControl->SetBarWindowDestroying(false);
      return;
    case WM_SIZE:
      TCustomdxBarControl::Dispatch(Message);
      Rebuild();
      return;
    case WM_MOUSEMOVE:
      // A docked bar of a form the user is not working in lights nothing under the cursor.
      if (IgnoresMouseMoves()) {
        TCustomControl::Dispatch(Message);
        return;
      }
      // The mark lights up under the cursor outside menu mode.
      if (!FActive && FMarkState != 2 && Painter()->AllowsQuickCustomizing() && HasMark()) {
        const TPoint p{GET_X_LPARAM(Message.LParam), GET_Y_LPARAM(Message.LParam)};
        const TRect mark = GetMarkRect();
        const bool onMark = FDockingStyle != dsNone
                                ? DockedHitTest(p) == 0 && p.x >= mark.left && p.x < mark.right && p.y >= mark.top &&
                                      p.y < mark.bottom
                                : p.x >= mark.left && p.x < mark.right && p.y >= mark.top && p.y < mark.bottom;
        const int state = onMark ? 1 : 0;
        if (state != FMarkState) {
          TcxObjectLinkScope alive(this);
          SetMarkState(state);
          if (!alive.Alive()) return;
        }
      }
      // The close button lights up under the cursor outside menu mode.
      if (CanClose() && Painter()->HotTracksCloseButton() && !FActive) {
        const TPoint p{GET_X_LPARAM(Message.LParam), GET_Y_LPARAM(Message.LParam)};
        SetCloseButtonState(FloatingHitTest(p) == HTCLOSE ? 1 : 0);
      }
      break;
    case WM_MOUSELEAVE:
      if (FCloseButtonState == 1) SetCloseButtonState(0);
      if (FMarkState == 1) {
        TcxObjectLinkScope alive(this);
        SetMarkState(0);
        if (!alive.Alive()) return;
      }
      break;
    case WM_GETMINMAXINFO:
      // A floating bar sizes by its items: the system's limits stay out of the way.
      if (FDockingStyle == dsNone && Message.LParam) {
        auto* mmi = reinterpret_cast<MINMAXINFO*>(Message.LParam);
        mmi->ptMinTrackSize = POINT{10, 10};
        mmi->ptMaxTrackSize = mmi->ptMaxSize = mmi->ptMaxPosition = POINT{30000, 30000};
        Message.Result = 0;
        return;
      }
      break;
    case WM_NCCALCSIZE:
      // The frame of a floating bar is drawn and hit-tested by the bar itself.
      if (FDockingStyle == dsNone) {
        Message.Result = 0;
        return;
      }
      break;
    case WM_WINDOWPOSCHANGING:
      if (FDockingStyle == dsNone && !IsInternalChange())
        if (auto* pos = reinterpret_cast<WINDOWPOS*>(Message.LParam)) KeepFloatingOnScreen(*pos);
      break;
    case WM_SETCURSOR:
      if (FDockingStyle != dsNone && LOWORD(Message.LParam) == HTCLIENT) {
        POINT p;
        GetCursorPos(&p);
        const TPoint c = ScreenToClient(TPoint{p.x, p.y});
        if (const TRect grip = GetSizeGripRect(); c.x >= grip.left && c.x < grip.right && c.y >= grip.top && c.y < grip.bottom) {
          ::SetCursor(LoadCursor(nullptr, IDC_SIZENWSE));
          Message.Result = TRUE;
          return;
        }
      }
      if (FDockingStyle == dsNone && LOWORD(Message.LParam) == HTCLIENT) {
        POINT p;
        GetCursorPos(&p);
        const int hit = FloatingHitTest(ScreenToClient(TPoint{p.x, p.y}));
        if (hit == HTLEFT || hit == HTRIGHT || hit == HTTOP || hit == HTBOTTOM) {
          ::SetCursor(LoadCursor(nullptr, hit == HTLEFT || hit == HTRIGHT ? IDC_SIZEWE : IDC_SIZENS));
          Message.Result = TRUE;
          return;
        }
      }
      break;
  }
  TCustomdxBarControl::Dispatch(Message);
}

bool TdxBarControl::HandleNavigationKey(UINT AKey, TdxBarItemLink* ASelected) {
  const bool vertical = IsVertical();
  auto select = [&](TdxBarItemLink* ALink) {
    if (ALink) SelectItem(ALink->Control());
  };
  const UINT next = vertical ? VK_DOWN : VK_RIGHT, prev = vertical ? VK_UP : VK_LEFT;
  const UINT open = vertical ? VK_RIGHT : VK_DOWN, openToo = vertical ? VK_LEFT : VK_UP;
  if (AKey == VK_TAB && GetKeyState(VK_CONTROL) < 0) {
    SwitchToNextBar(GetKeyState(VK_SHIFT) >= 0);
    return true;
  }
  // Tab onto an edit or combo starts editing it at once.
  auto editTabbed = [&]() {
    if (AKey == VK_TAB && FSelectedControl && FSelectedControl->IsWindowControl()) FSelectedControl->Click(true);
  };
  const bool forward = AKey == next || (AKey == VK_TAB && GetKeyState(VK_SHIFT) >= 0);
  const bool backward = AKey == prev || (AKey == VK_TAB && GetKeyState(VK_SHIFT) < 0);
  if (FMarkSelected) {
    // The mark: the walk goes on from either end; Enter or the opening arrow drops it down.
    TcxObjectLinkScope alive(this);
    if (forward || backward || AKey == VK_HOME || AKey == VK_END) {
      SetMarkSelected(false);
      select(forward || AKey == VK_HOME ? FItemLinks->First() : FItemLinks->Last());
      return true;
    }
    if (AKey == VK_RETURN || AKey == open || AKey == openToo) {
      SetMarkSelected(false);
      SetMarkState(2);
      if (!alive.Alive()) return true;
      if (TdxBarQuickControl* quick = FQuickControl; quick && quick->ItemLinks())
        if (TdxBarItemLink* first = quick->ItemLinks()->First()) quick->SelectItem(first->Control());
      return true;
    }
  } else if (forward && ASelected && ASelected == FItemLinks->Last() && HasMark() &&
             Painter()->AllowsQuickCustomizing() && !IsCustomizing() && !FChildMenu) {
    // Past the last shown link lies the mark.
    TcxObjectLinkScope alive(this);
    SelectItem(nullptr);
    if (alive.Alive()) SetMarkSelected(true);
    return true;
  }
  if (AKey == next || (AKey == VK_TAB && GetKeyState(VK_SHIFT) >= 0)) {
    TcxObjectLinkScope alive(this);
    select(FItemLinks->Next(ASelected));
    if (alive.Alive()) editTabbed();
    return true;
  }
  if (AKey == prev || AKey == VK_TAB) {
    TcxObjectLinkScope alive(this);
    select(FItemLinks->Prev(ASelected));
    if (alive.Alive()) editTabbed();
    return true;
  }
  switch (AKey) {
    case VK_HOME: select(FItemLinks->First()); return true;
    case VK_END: select(FItemLinks->Last()); return true;
    case VK_ESCAPE:
    case VK_MENU:
      CloseChain();
      return true;
    case VK_F10:
      if (FBarManager->UseF10ForMenu()) CloseChain();
      return true;
    case VK_RETURN:
      ChooseSelected();
      return true;
  }
  if ((AKey == open || AKey == openToo) && FSelectedControl && IsA<TdxBarSubItemControl>(FSelectedControl)) {
    OpenSubMenu(FSelectedControl, false);
    return true;
  }
  return AKey == open || AKey == openToo;
}

void TdxBarControl::SetMarkSelected(bool Value) {
  if (FMarkSelected == Value) return;
  FMarkSelected = Value;
  InvalidateMark();
}

void TdxBarControl::MouseMoveOver(TdxBarItemControl* AControl) {
  // The mouse takes the selection from the keys.
  if (AControl && FMarkSelected) SetMarkSelected(false);
  // While a menu of the bar is open, another sub-item opens its menu at once.
  if (FChildMenu && AControl && AControl != FSelectedControl) {
    if (IsA<TdxBarSubItemControl>(AControl)) {
      TcxObjectLinkScope alive(this);
      SelectItem(AControl);
      if (alive.Alive()) OpenSubMenu(AControl, true);
    }
    return;
  }
  if (FChildMenu) return;
  TCustomdxBarControl::MouseMoveOver(AControl);
}

