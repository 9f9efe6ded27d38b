// Dock sites: rows and columns of docked bar windows, their layout, the site's size and
// background, and the geometry a drag asks for.

#include "ui/bars/dxBarDockControl.h"

#include <algorithm>

#include "platform/gdi/Primitives.h"
#include "platform/vcl/Forms.h"
#include "ui/bars/dxBarBars.h"
#include "ui/bars/dxBarControls.h"
#include "ui/bars/dxBarItemLinks.h"
#include "ui/bars/dxBarManager.h"
#include "ui/bars/dxBarPainters.h"
#include "ui/bars/dxBarPopupMenu.h"
#include "ui/bars/dxBarRoutines.h"
#include "ui/foundation/cxClasses.h"

namespace {

constexpr int kZone = 23;
constexpr int kStrip = 5;
constexpr int kMarkWidth = 11;

TAlign AlignOfSide(TdxBarDockingStyle ASide) {
  switch (ASide) {
    case dsLeft: return alLeft;
    case dsRight: return alRight;
    case dsBottom: return alBottom;
    default: return alTop;
  }
}

}  // namespace

// ---- Rows and columns ---------------------------------------------------------------------------------

void TdxDockCol::SavePos() {
  if (FBarControl) Pos = TPoint{FBarControl->Left(), FBarControl->Top()};
}

TdxDockCol* TdxDockRow::AddCol(TdxBarControl* ABarControl, int AIndex) {
  AIndex = std::clamp(AIndex, 0, ColCount());
  auto col = std::make_unique<TdxDockCol>(this, ABarControl);
  TdxDockCol* result = col.get();
  FCols.insert(FCols.begin() + AIndex, std::move(col));
  return result;
}

void TdxDockRow::RemoveCol(TdxDockCol* ACol) {
  FCols.erase(std::remove_if(FCols.begin(), FCols.end(), [&](const auto& c) { return c.get() == ACol; }), FCols.end());
}

int TdxDockRow::IndexOf(const TdxDockCol* ACol) const {
  for (int i = 0; i < ColCount(); ++i)
    if (FCols[size_t(i)].get() == ACol) return i;
  return -1;
}

TdxDockCol* TdxDockRow::ColOf(const TdxBarControl* ABarControl) const {
  for (const auto& c : FCols)
    if (c->BarControl() == ABarControl) return c.get();
  return nullptr;
}

// ---- TdxDockControl --------------------------------------------------------------------------------------

TdxDockControl::TdxDockControl(TdxBarManager* ABarManager, TdxBarDockingStyle AEdgeSide)
    : TCustomControl(nullptr), FBarManager(ABarManager), FEdgeSide(AEdgeSide) {
  FBackgroundBitmap = std::make_unique<TBitmap>();
  SetAlign(AlignOfSide(AEdgeSide));
  if (AEdgeSide == dsLeft || AEdgeSide == dsRight) SetWidth(0);
  else SetHeight(0);
  ABarManager->AddDockControl(this);
  if (TCustomForm* form = ABarManager->OwnerForm()) SetParent(form);
  UpdateColor();
}

TdxDockControl::TdxDockControl(TComponent* AOwner) : TCustomControl(AOwner) {
  FBackgroundBitmap = std::make_unique<TBitmap>();
}

TdxDockControl::~TdxDockControl() {
  FDestroyingSite = true;
  // Bar windows still docked here lose their site.
  for (auto& row : FRows)
    for (int i = 0; i < row->ColCount(); ++i)
      if (TdxBarControl* c = row->Cols(i)->BarControl()) c->SetDockControl(nullptr);
  FRows.clear();
  if (FBarManager) {
    if (FBarManager->Bars()) FBarManager->Bars()->ClearDockControl(this);
    FBarManager->RemoveDockControl(this);
  }
}

TdxBars* TdxDockControl::Bars() const { return FBarManager ? FBarManager->Bars() : nullptr; }

void TdxDockControl::SetBackgroundBitmap(TBitmap* Value) {
  FBackgroundBitmap->Assign(Value);
  Invalidate();
  RepaintBars();
}

TdxBarDockingStyle TdxDockControl::DockingStyle() const {
  if (FEdgeSide != dsNone) return FEdgeSide;
  switch (Align()) {
    case alLeft: return dsLeft;
    case alRight: return dsRight;
    case alBottom: return dsBottom;
    default: return dsTop;
  }
}

bool TdxDockControl::IsHorizontal() const {
  const TdxBarDockingStyle s = DockingStyle();
  return s == dsTop || s == dsBottom;
}

bool TdxDockControl::IsLeftOrTop() const {
  const TdxBarDockingStyle s = DockingStyle();
  return s == dsLeft || s == dsTop;
}

bool TdxDockControl::IsDesigning() const { return FBarManager && FBarManager->IsDesigning(); }

TdxDockCol* TdxDockControl::ColOf(const TdxBarControl* ABarControl) const {
  for (const auto& row : FRows)
    if (TdxDockCol* c = row->ColOf(ABarControl)) return c;
  return nullptr;
}

int TdxDockControl::RowIndexOf(const TdxDockRow* ARow) const {
  for (int i = 0; i < RowCount(); ++i)
    if (FRows[size_t(i)].get() == ARow) return i;
  return -1;
}

int TdxDockControl::RowThickness(int ARow) const {
  if (ARow < 0 || ARow >= RowCount()) return 0;
  int result = 0;
  TdxDockRow* row = FRows[size_t(ARow)].get();
  for (int i = 0; i < row->ColCount(); ++i) {
    TdxBarControl* c = row->Cols(i)->BarControl();
    if (!c) continue;
    result = std::max(result, IsHorizontal() ? c->Height() : c->Width());
  }
  return result;
}

int TdxDockControl::GetRowsExtent() const {
  int result = 0;
  for (int i = 0; i < RowCount(); ++i) result += RowThickness(i);
  return result;
}

int TdxDockControl::SiteSize() const {
  const int extent = GetRowsExtent();
  return extent > 0 && GetSunkenBorder() ? extent + 2 : extent;
}

TRect TdxDockControl::GetRowRect(int ARow) const {
  auto* self = const_cast<TdxDockControl*>(this);
  const int length = IsHorizontal() ? self->ClientWidth() : self->ClientHeight();
  int start = 0;
  const bool backward = !IsLeftOrTop() && Bars() && Bars()->Dragging();
  if (backward) {
    start = (IsHorizontal() ? self->ClientHeight() : self->ClientWidth()) - GetRowsExtent();
  }
  for (int i = 0; i < ARow && i < RowCount(); ++i) start += RowThickness(i);
  const int thick = RowThickness(ARow);
  return IsHorizontal() ? TRect{0, start, length, start + thick} : TRect{start, 0, start + thick, length};
}

void TdxDockControl::GetRowZone(int ARow, int APart, int& ALo, int& AHi) const {
  auto* self = const_cast<TdxDockControl*>(this);
  const int extent = GetRowsExtent();
  const int e = IsHorizontal() ? self->ClientHeight() : self->ClientWidth();
  int lo, hi;
  if (ARow < 0) {
    if (IsLeftOrTop()) lo = -kZone, hi = 0;
    else lo = e - extent - kZone, hi = e - extent;
  } else if (ARow >= RowCount()) {
    if (IsLeftOrTop()) lo = extent, hi = extent + kZone;
    else lo = e, hi = e + kZone;
  } else {
    const TRect r = GetRowRect(ARow);
    lo = IsHorizontal() ? r.top : r.left;
    hi = IsHorizontal() ? r.bottom : r.right;
  }
  const int strip = IsLeftOrTop() ? lo + (kZone - kStrip) / 2 : hi - 14;
  switch (APart) {
    case 0: ALo = lo, AHi = strip; break;
    case 1: ALo = strip, AHi = strip + kStrip; break;
    default: ALo = strip + kStrip, AHi = hi; break;
  }
}

int TdxDockControl::RowAtPoint(TPoint AScreenPoint, bool& ANewRow) const {
  ANewRow = true;
  if (RowCount() == 0) return 0;
  const TPoint p = const_cast<TdxDockControl*>(this)->ScreenToClient(AScreenPoint);
  const int v = IsHorizontal() ? p.y : p.x;
  for (int r = -1; r < RowCount(); ++r)
    for (int part = 0; part < 3; ++part) {
      int lo, hi;
      GetRowZone(r, part, lo, hi);
      if (v >= lo && v < hi) {
        if (r == -1 && part == 0) return v < GetRowsExtent() ? (ANewRow = true, 0) : (ANewRow = true, RowCount());
        const int row = r + (part > 0 ? 1 : 0);
        ANewRow = part == 1 || row >= RowCount();
        return row;
      }
    }
  ANewRow = true;
  return v < GetRowsExtent() ? 0 : RowCount();
}

int TdxDockControl::ColAtPoint(int ARow, TPoint AScreenPoint) const {
  if (ARow < 0 || ARow >= RowCount()) return 0;
  TdxDockRow* row = FRows[size_t(ARow)].get();
  if (row->ColCount() == 0) return 0;
  TPoint p = const_cast<TdxDockControl*>(this)->ScreenToClient(AScreenPoint);
  if (TdxBars* bars = Bars(); bars && bars->Dragging() && bars->DraggedWindow() &&
                              !bars->DraggedWindow()->IsInternalChange()) {
    TPoint drag;
    bars->DraggedWindow()->GetDragOffset(DockingStyle(), drag);
    p.x -= drag.x;
    p.y -= drag.y;
  }
  const int v = IsHorizontal() ? p.x : p.y;
  for (int i = 0; i < row->ColCount(); ++i) {
    TdxBarControl* c = row->Cols(i)->BarControl();
    TdxBar* bar = c ? c->Bar() : nullptr;
    if (bar && (IsHorizontal() ? bar->DockedLeft() : bar->DockedTop()) >= v) return i;
  }
  return row->ColCount();
}

void TdxDockControl::RowSlotCentre(int ARow, bool AOneOnRow, TPoint& AScreenPoint) const {
  if (ARow == RowCount()) AOneOnRow = false;
  int lo, hi;
  if (AOneOnRow) {
    GetRowZone(ARow - 1, 1, lo, hi);
  } else {
    int lo0, hi0, lo2, hi2;
    GetRowZone(ARow - 1, 2, lo2, hi2);
    GetRowZone(ARow, 0, lo0, hi0);
    lo = lo2;
    hi = hi0;
    const int first = hi2 - lo2, second = hi0 - lo0;
    if (first != second) hi -= std::abs(second - first);
  }
  auto* self = const_cast<TdxDockControl*>(this);
  TPoint p = self->ScreenToClient(AScreenPoint);
  const int mid = (lo + hi) / 2;
  if (IsHorizontal()) p.y = mid;
  else p.x = mid;
  AScreenPoint = self->ClientToScreen(p);
}

TRect TdxDockControl::GetCatchZone() const {
  auto* self = const_cast<TdxDockControl*>(this);
  TRect r;
  if (self->HandleAllocated()) {
    RECT w;
    GetWindowRect(self->Handle(), &w);
    r = w;
  } else {
    const TPoint tl = self->ClientToScreen(TPoint{0, 0});
    r = TRect{tl.x, tl.y, tl.x + self->Width(), tl.y + self->Height()};
  }
  r.left -= kZone;
  r.right += kZone;
  if (IsHorizontal()) {
    r.top -= kZone;
    r.bottom += kZone;
  }
  return r;
}

void TdxDockControl::InsertBar(TdxBarControl* AWindow, TPoint AScreenPoint, bool ARealign) {
  if (!FBarManager || !AWindow) return;
  TdxBar* bar = AWindow->Bar();
  TdxBars* bars = Bars();
  const bool locked = AWindow->IsInternalChange();
  bool newRow = true;
  int row;
  if (locked && bar) {
    row = bar->Row();
    newRow = bar->OneOnRow();
  } else {
    row = RowAtPoint(AScreenPoint, newRow);
  }
  if (bar && bar->WholeRow()) newRow = true;
  TCustomForm* form = FBarManager->OwnerForm();
  const bool restoring = locked && ((bars && bars->Restoring()) ||
                                    (form && form->ControlState().Contains(csCreating)));
  if (!restoring) {
    const int maxRow = RowCount() - 1 + (newRow ? 1 : 0);
    if (row > maxRow) row = RowCount() - (newRow ? 0 : 1);
    if (row < 0) row = 0;
  } else {
    while (RowCount() <= row) FRows.push_back(std::make_unique<TdxDockRow>(this));
  }
  if (row >= RowCount()) newRow = true;
  if (!newRow && row < RowCount()) {
    TdxDockRow* r = FRows[size_t(row)].get();
    for (int i = 0; i < r->ColCount(); ++i)
      if (TdxBarControl* c = r->Cols(i)->BarControl(); c && c != AWindow && c->Bar() && c->Bar()->WholeRow()) newRow = true;
  }
  TdxDockCol* col;
  if (newRow) {
    TdxDockRow* target;
    if (restoring && row < RowCount()) {
      target = FRows[size_t(row)].get();
    } else {
      row = std::clamp(row, 0, RowCount());
      FRows.insert(FRows.begin() + row, std::make_unique<TdxDockRow>(this));
      target = FRows[size_t(row)].get();
    }
    col = target->AddCol(AWindow, target->ColCount());
  } else {
    TdxDockRow* target = FRows[size_t(row)].get();
    col = target->AddCol(AWindow, ColAtPoint(row, AScreenPoint));
  }
  TPoint p = AScreenPoint;
  if (!locked) {
    if (bars && bars->Dragging()) {
      p.x -= bars->GrabOffset().x;
      p.y -= bars->GrabOffset().y;
    }
    TPoint drag;
    AWindow->GetDragOffset(AWindow->DockingStyle(), drag);
    p.x -= drag.x;
    p.y -= drag.y;
  }
  p = ScreenToClient(p);
  if (IsHorizontal()) p.x = std::max(0, p.x);
  else p.y = std::max(0, p.y);
  col->Pos = p;
  if (ARealign) {
    if (!AWindow->Moving()) AWindow->SetBounds(p.x, p.y, AWindow->Width(), AWindow->Height());
    Realign();
    if (!(bars && bars->Restoring()) && !(form && form->ControlState().Contains(csCreating))) col->SavePos();
  }
}

void TdxDockControl::RemoveBar(TdxBarControl* AWindow, TdxDockCol* ACol, bool ARealign) {
  TdxDockCol* col = ACol ? ACol : ColOf(AWindow);
  if (!col) return;
  TdxDockRow* row = col->DockRow();
  row->RemoveCol(col);
  if (row->ColCount() == 0)
    FRows.erase(std::remove_if(FRows.begin(), FRows.end(), [&](const auto& r) { return r.get() == row; }), FRows.end());
  if (ARealign && !FDestroyingSite) Realign();
}

void TdxDockControl::MoveBar(TdxBarControl* AWindow, TPoint AScreenPoint) {
  RemoveBar(AWindow, nullptr, false);
  InsertBar(AWindow, AScreenPoint, true);
}

void TdxDockControl::StoreColPositions() {
  for (auto& row : FRows)
    for (int i = 0; i < row->ColCount(); ++i) row->Cols(i)->SavePos();
}

void TdxDockControl::Realign() {
  if (!FBarManager || FBarManager->IsDestroying() || FBarManager->LockUpdate() || FInLayout) return;
  if (TCustomForm* form = FBarManager->OwnerForm(); form && form->ComponentState().Contains(csDestroying)) return;
  DoRealign();
}

void TdxDockControl::DoRealign() {
  FInLayout = true;
  CalcLayout();
  AutoSize();
  // A second pass settles rows on the site's final length.
  CalcLayout();
  FInLayout = false;
}

void TdxDockControl::CalcLayout() {
  TdxBars* bars = Bars();
  if (!FBarManager || !bars || bars->Restoring()) return;
  const bool horizontal = IsHorizontal();
  const TdxBarDockingStyle side = DockingStyle();
  const int d = horizontal ? ClientWidth() : ClientHeight();
  int offset = 0;
  if (!IsLeftOrTop() && bars->Dragging())
    offset = (horizontal ? ClientHeight() : ClientWidth()) - GetRowsExtent();
  for (auto& rowPtr : FRows) {
    TdxDockRow* row = rowPtr.get();
    const int n = row->ColCount();
    if (n == 0) continue;
    const size_t count = static_cast<size_t>(n);
    std::vector<int> minLen(count), fullLen(count), pos(count), len(count), thick(count);
    std::vector<bool> truncated(count, false);
    int total = 0;
    for (int i = 0; i < n; ++i) {
      TdxBarControl* c = row->Cols(i)->BarControl();
      TdxBar* bar = c->Bar();
      c->SetHasHiddenItems(false);
      const int ncLen = horizontal ? bar->GetNonClientWidth(side) : bar->GetNonClientHeight(side);
      minLen[size_t(i)] = (horizontal ? c->GetMinWidth(side) : c->GetMinHeight(side)) + ncLen;
      fullLen[size_t(i)] = (horizontal ? c->GetSingleLineWidth(side) : c->GetSingleLineHeight(side)) + ncLen;
      if (!c->HasMark() && minLen[size_t(i)] != fullLen[size_t(i)]) minLen[size_t(i)] += kMarkWidth;
      total += fullLen[size_t(i)];
    }
    auto crossFor = [&](int i, int length) {
      TdxBarControl* c = row->Cols(i)->BarControl();
      TdxBar* bar = c->Bar();
      const int ncLen = horizontal ? bar->GetNonClientWidth(side) : bar->GetNonClientHeight(side);
      const int ncThick = horizontal ? bar->GetNonClientHeight(side) : bar->GetNonClientWidth(side);
      TSize s;
      if (horizontal) c->CalcSizeForWidth(side, length - ncLen, s);
      else c->CalcSizeForHeight(side, length - ncLen, s);
      return (horizontal ? s.cy : s.cx) + ncThick;
    };
    TdxBarControl* first = row->Cols(0)->BarControl();
    if (first->Bar()->WholeRow()) {
      len[0] = std::max(d, minLen[0]);
      pos[0] = 0;
      truncated[0] = len[0] < fullLen[0] && !first->CanWrap();
      thick[0] = crossFor(0, len[0]);
    } else if (d < total) {
      int right = d;
      for (int i = n - 1; i >= 0; --i) {
        int sumMin = 0, sumFull = 0;
        for (int j = 0; j < i; ++j) sumMin += minLen[size_t(j)], sumFull += fullLen[size_t(j)];
        const TPoint p = row->Cols(i)->Pos;
        int want = std::clamp(horizontal ? p.x : p.y, sumMin, std::max(sumMin, sumFull));
        const int room = right - want;
        TdxBarControl* c = row->Cols(i)->BarControl();
        int length;
        if (room < fullLen[size_t(i)]) {
          truncated[size_t(i)] = !c->CanWrap() && minLen[size_t(i)] != fullLen[size_t(i)];
          length = std::max(minLen[size_t(i)], room);
        } else {
          length = fullLen[size_t(i)];
        }
        if (i == 0) length = std::max(length, right);
        len[size_t(i)] = length;
        thick[size_t(i)] = crossFor(i, length);
        pos[size_t(i)] = std::clamp(right - length, sumMin, std::max(sumMin, sumFull));
        right -= length;
      }
    } else {
      int right = d;
      for (int i = n - 1; i >= 0; --i) {
        int sumFull = 0;
        for (int j = 0; j < i; ++j) sumFull += fullLen[size_t(j)];
        const TPoint p = row->Cols(i)->Pos;
        int at = horizontal ? p.x : p.y;
        len[size_t(i)] = fullLen[size_t(i)];
        if (at + len[size_t(i)] > right) at = right - len[size_t(i)];
        at = std::max(at, sumFull);
        pos[size_t(i)] = at;
        thick[size_t(i)] = crossFor(i, len[size_t(i)]);
        right = at;
      }
    }
    for (int i = 0; i < n; ++i) {
      TdxBarControl* c = row->Cols(i)->BarControl();
      if (!c->Bar()->UseRestSpace()) continue;
      const int start = i == 0 ? 0 : pos[size_t(i - 1)] + len[size_t(i - 1)];
      const int end = i == n - 1 ? d : pos[size_t(i + 1)];
      pos[size_t(i)] = start;
      len[size_t(i)] = std::max(minLen[size_t(i)], end - start);
    }
    int rowThick = 0;
    for (int i = 0; i < n; ++i) rowThick = std::max(rowThick, thick[size_t(i)]);
    if (truncated[size_t(n - 1)]) len[size_t(n - 1)] = std::max(minLen[size_t(n - 1)], d - pos[size_t(n - 1)]);
    for (int i = 0; i < n; ++i) {
      TdxBarControl* c = row->Cols(i)->BarControl();
      c->SetHasHiddenItems(truncated[size_t(i)]);
      const TRect r = horizontal ? TRect{pos[size_t(i)], offset, pos[size_t(i)] + len[size_t(i)], offset + rowThick}
                                 : TRect{offset, pos[size_t(i)], offset + rowThick, pos[size_t(i)] + len[size_t(i)]};
      if (c->Left() != r.left || c->Top() != r.top || c->Width() != r.right - r.left || c->Height() != r.bottom - r.top)
        c->SetBounds(r.left, r.top, r.right - r.left, r.bottom - r.top);
      c->Rebuild();
      c->UpdateMark();
    }
    offset += rowThick;
  }
}

void TdxDockControl::AutoSize() {
  const int size = SiteSize();
  const int old = IsHorizontal() ? Height() : Width();
  if (size == old) return;
  if (IsHorizontal()) {
    if (DockingStyle() == dsBottom && Align() == alNone) SetBounds(Left(), Top() + Height() - size, Width(), size);
    else SetHeight(size);
  } else {
    if (DockingStyle() == dsRight && Align() == alNone) SetBounds(Left() + Width() - size, Top(), size, Height());
    else SetWidth(size);
  }
  // An open menu of the manager no longer matches its opener: it closes.
  if (TCustomdxBarControl* menu = ActiveBarControl(); menu && menu->IsMenuLike() && menu->BarManager() == FBarManager &&
                                                       !(menu->HandleAllocated() && GetCapture() == menu->Handle()))
    menu->CloseChain();
}

void TdxDockControl::RecreateFrame() {
  if (!HandleAllocated()) return;
  SetWindowPos(Handle(), nullptr, 0, 0, 0, 0, SWP_FRAMECHANGED | SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
  for (auto& row : FRows)
    for (int i = 0; i < row->ColCount(); ++i)
      if (TdxBarControl* c = row->Cols(i)->BarControl()) c->RecalcFrame();
  Invalidate();
  Realign();
}

void TdxDockControl::BarManagerChanged() { UpdateColor(); }

void TdxDockControl::UpdateColor() {
  if (FBarManager) SetColor(FBarManager->DockColor());
}

bool TdxDockControl::GetSunkenBorder() const { return FBarManager && FBarManager->SunkenBorder(); }

TCustomForm* TdxDockControl::GetOwnerForm() const { return FBarManager ? FBarManager->OwnerForm() : nullptr; }

bool TdxDockControl::HasOwnBackground() const { return !FBackgroundBitmap->Empty(); }

bool TdxDockControl::IsBackgroundUsed() const {
  return HasOwnBackground() || (FBarManager && FBarManager->Backgrounds() &&
                                FBarManager->Backgrounds()->Bar() && !FBarManager->Backgrounds()->Bar()->Empty());
}

void TdxDockControl::FillBackground(HDC DC, const TRect& R) {
  TBitmap* bitmap = HasOwnBackground() ? FBackgroundBitmap.get() : nullptr;
  if (!bitmap && FBarManager && FBarManager->Backgrounds() && FBarManager->Backgrounds()->Bar() &&
      !FBarManager->Backgrounds()->Bar()->Empty())
    bitmap = FBarManager->Backgrounds()->Bar();
  if (bitmap) {
    FillRectOrTile(DC, R, ClientRect(), bitmap, Color(), nullptr);
    return;
  }
  if (FBarManager && FBarManager->PainterClass()) FBarManager->PainterClass()->DrawDockBackground(this, DC, R);
  else FillRectOrTile(DC, R, ClientRect(), nullptr, Color(), nullptr);
}

void TdxDockControl::RepaintBars() {
  for (auto& row : FRows)
    for (int i = 0; i < row->ColCount(); ++i)
      if (TdxBarControl* c = row->Cols(i)->BarControl()) c->Invalidate();
}

void TdxDockControl::UpdateDoubleBuffered() { SetDoubleBuffered(IsBackgroundUsed()); }

void TdxDockControl::Dispatch(TMessage& Message) {
  switch (Message.Msg) {
    case WM_ERASEBKGND:
      Message.Result = 1;
      return;
    case WM_SIZE:
      ResetBackgroundCache();
      TCustomControl::Dispatch(Message);
      if (!FInLayout) Realign();
      return;
    case WM_NCCALCSIZE:
      TCustomControl::Dispatch(Message);
      // The sunken border takes one pixel on every side.
      if (GetSunkenBorder() && Message.LParam) {
        RECT* r = Message.WParam ? &reinterpret_cast<NCCALCSIZE_PARAMS*>(Message.LParam)->rgrc[0]
                                 : reinterpret_cast<RECT*>(Message.LParam);
        r->left += 1;
        r->top += 1;
        r->right = std::max(r->left, r->right - 1);
        r->bottom = std::max(r->top, r->bottom - 1);
      }
      return;
    case WM_NCPAINT: {
      TcxObjectLinkScope alive(this);
      TCustomControl::Dispatch(Message);
      if (!alive.Alive() || !GetSunkenBorder() || !HandleAllocated()) return;
      RECT w;
      GetWindowRect(Handle(), &w);
      RECT frame{0, 0, w.right - w.left, w.bottom - w.top};
      HDC dc = GetWindowDC(Handle());
      DrawEdge(dc, &frame, BDR_SUNKENOUTER, BF_RECT);
      ReleaseDC(Handle(), dc);
      return;
    }
    case WM_RBUTTONDOWN:
      // Outside customizing and designing a right click on the site lists the toolbars.
      if (FBarManager && !FBarManager->IsCustomizingOrDesigning()) {
        POINT p{GET_X_LPARAM(Message.LParam), GET_Y_LPARAM(Message.LParam)};
        ::ClientToScreen(Handle(), &p);
        FBarManager->ShowToolbarsPopup(this, TPoint{p.x, p.y});
        return;
      }
      break;
    case WM_MOUSEACTIVATE:
      // A click on a site never activates it: the owner form comes to the top instead.
      if (FBarManager && !IsDesigning()) {
        if (TCustomForm* form = GetOwnerForm(); form && form->HandleAllocated())
          SetWindowPos(form->Handle(), HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
        Message.Result = MA_NOACTIVATE;
        return;
      }
      break;
  }
  TCustomControl::Dispatch(Message);
}

// A size set by the parent's alignment reaches the window (and its WM_SIZE) before the control
// takes it: a new height the layout gave the site from there (a bar wrapping onto more lines on
// the new width) was overwritten by the height asked for. Once the control holds its new bounds,
// the site is laid out again and takes the height of its rows.
void TdxDockControl::Resize() {
  TCustomControl::Resize();
  if (!FInLayout) Realign();
}

void TdxDockControl::AlignControls(TControl* AControl, TRect& Rect) {
  // The bar windows are placed by the site's own layout.
}

void TdxDockControl::SetBarManager(TdxBarManager* Value) {
  if (FBarManager == Value) return;
  if (FBarManager) FBarManager->RemoveDockControl(this);
  FBarManager = Value;
  if (Value) Value->AddDockControl(this);
  BarManagerChanged();
}

void TdxDockControl::CreateParams(TCreateParams& Params) {
  TCustomControl::CreateParams(Params);
  Params.Style |= WS_CLIPCHILDREN | WS_CLIPSIBLINGS;
}

void TdxDockControl::Paint() {
  HDC dc = Canvas()->Handle();
  FillBackground(dc, ClientRect());
}

// ---- TdxBarDockControl -----------------------------------------------------------------------------------

TdxBarDockControl::TdxBarDockControl(TComponent* AOwner) : TdxDockControl(AOwner) {
  SetAlign(alTop);
  SetHeight(0);
  if (auto* form = dynamic_cast<TCustomForm*>(AOwner)) SetBarManager(ManagerOfForm(form));
}

TdxBarDockControl::~TdxBarDockControl() = default;

void TdxBarDockControl::PublishProperties(TPublisher<TdxBarDockControl>& P) {
  using D = TdxBarDockControl;
  P.Property("AllowDocking", &D::AllowDocking, &D::SetAllowDocking).Default(true);
  P.Property("AllowZeroSizeInDesignTime", &D::AllowZeroSizeInDesignTime, &D::SetAllowZeroSizeInDesignTime).Default(false);
  P.Property("Align", &D::DockAlign, &D::SetDockAlign);
  P.Property("BarManager", &D::BarManager, &D::SetManager);
  P.Property("SunkenBorder", &D::SunkenBorder, &D::SetSunkenBorder);
  P.Property("UseOwnColor", &D::UseOwnColor, &D::SetUseOwnColor).Default(false);
  P.Property("UseOwnSunkenBorder", &D::UseOwnSunkenBorder, &D::SetUseOwnSunkenBorder).Default(false);
}

void TdxBarDockControl::SetDockAlign(TdxBarDockAlign Value) {
  if (FDockAlign == Value) return;
  const bool lock = FBarManager ? FBarManager->LockUpdate() : false;
  if (FBarManager) FBarManager->SetLockUpdate(true);
  FDockAlign = Value;
  const TdxBarDockingStyle side = Value == dalBottom ? dsBottom : Value == dalLeft ? dsLeft : Value == dalRight ? dsRight : dsTop;
  for (auto& row : FRows)
    for (int i = 0; i < row->ColCount(); ++i)
      if (TdxBarControl* c = row->Cols(i)->BarControl()) c->SetDockingStyle(side);
  SetAlign(Value == dalNone ? alNone : Value == dalBottom ? alBottom : Value == dalLeft ? alLeft : Value == dalRight ? alRight : alTop);
  if (FBarManager) FBarManager->SetLockUpdate(lock);
  Realign();
}

void TdxBarDockControl::SetAllowZeroSizeInDesignTime(bool Value) { FAllowZeroSizeInDesignTime = Value; }

void TdxBarDockControl::SetManager(TdxBarManager* Value) { SetBarManager(Value); }

void TdxBarDockControl::SetSunkenBorder(bool Value) {
  FOwnSunkenBorder = Value;
  FUseOwnSunkenBorder = true;
  Realign();
}

void TdxBarDockControl::SetUseOwnColor(bool Value) {
  FUseOwnColor = Value;
  UpdateColor();
}

void TdxBarDockControl::SetUseOwnSunkenBorder(bool Value) {
  FUseOwnSunkenBorder = Value;
  Realign();
}

void TdxBarDockControl::SetDockColor(TColor Value) {
  if (!FUseOwnColor) SetColor(Value);
}

bool TdxBarDockControl::CanDocking(TdxBar* ABar) const { return FAllowDocking; }

void TdxBarDockControl::UpdateColor() {
  if (!FUseOwnColor) TdxDockControl::UpdateColor();
}

int TdxBarDockControl::GetRowsExtent() const { return TdxDockControl::GetRowsExtent(); }

bool TdxBarDockControl::GetSunkenBorder() const {
  return FUseOwnSunkenBorder ? FOwnSunkenBorder : TdxDockControl::GetSunkenBorder();
}

TCustomForm* TdxBarDockControl::GetOwnerForm() const {
  return dynamic_cast<TCustomForm*>(Owner()) ? static_cast<TCustomForm*>(Owner()) : TdxDockControl::GetOwnerForm();
}

void TdxBarDockControl::BarManagerChanged() { TdxDockControl::BarManagerChanged(); }

void TdxBarDockControl::Notification(TComponent* AComponent, TOperation Operation) {
  TdxDockControl::Notification(AComponent, Operation);
  if (Operation == opRemove && AComponent == FBarManager) FBarManager = nullptr;
}

bool TdxBarDockControl::Restoring() const {
  return ComponentState().Contains(csLoading) || (Bars() && Bars()->Restoring());
}

void TdxBarDockControl::CreateWnd() {
  TdxDockControl::CreateWnd();
  Realign();
}
