// The legend of a map control.

#include "gis/VAZLegend.h"

#include <algorithm>

#include "gis/DrawMarkUnit.h"
#include "gis/GISShapeList.h"
#include "gis/GraphicStylesDialogs.h"
#include "platform/rtl/Exceptions.h"
#include "platform/rtl/SysUtils.h"
#include "platform/vcl/Dialogs.h"
#include "platform/vcl/Forms.h"
#include "platform/vcl/Menus.h"

// ---- the check-box pictures ----------------------------------------------------------------------

bool LoadLegendCheckBitmap(const String& Name, TBitmap& Bitmap) {
  const String n = UpperCase(Name);
  const bool red = n == "REDCHECK" || n == "REDUNCHECK";
  const bool small = n == "SMALLCHECK" || n == "SMALLUNCHECK";
  const bool plain = n == "CHECK" || n == "UNCHECK";
  if (!red && !small && !plain) return false;
  const bool checked = n == "CHECK" || n == "REDCHECK" || n == "SMALLCHECK";
  Bitmap.SetSize(16, 16);
  TCanvas* c = Bitmap.Canvas();
  // Olive around the box is the transparent colour (pixel (0, 0)).
  c->Brush()->SetStyle(bsSolid);
  c->Brush()->SetColor(clOlive);
  c->FillRect(TRect{0, 0, 16, 16});
  const TRect box = small ? TRect{3, 3, 13, 13} : TRect{1, 1, 15, 15};
  c->Brush()->SetColor(clWhite);
  c->FillRect(box);
  c->Brush()->SetColor(red ? clGray : clBlack);
  c->FrameRect(box);
  if (checked) {
    c->Pen()->SetColor(red ? clRed : clBlack);
    c->Pen()->SetWidth(small ? 1 : 2);
    if (small) {
      c->MoveTo(5, 8);
      c->LineTo(7, 10);
      c->LineTo(11, 5);
    } else {
      c->MoveTo(4, 8);
      c->LineTo(7, 11);
      c->LineTo(12, 4);
    }
    c->Pen()->SetWidth(1);
  }
  return true;
}

namespace {

const char* const kCheckNames[3][2] = {{"CHECK", "UNCHECK"}, {"REDCHECK", "REDUNCHECK"}, {"SMALLCHECK", "SMALLUNCHECK"}};

// The shared style windows, made once with the application as their owner.
template <class T>
T* SharedWindow() {
  static T* window = nullptr;
  static std::unique_ptr<TComponentWatch> watch;
  if (!watch || !*watch) {
    RegisterGraphicStylesDialogs();
    window = CreateFormOf<T>(&Application());
    watch = std::make_unique<TComponentWatch>(window);
  }
  return window;
}

// Places a window at P, moved left by its width or up by its height where it would leave the
// screen.
void PlaceAt(TCustomForm* Form, int X, int Y) {
  int left = X, top = Y;
  if (left + Form->Width() > Screen().Width()) left -= Form->Width();
  if (top + Form->Height() > Screen().Height()) top -= Form->Height();
  Form->SetBounds(std::max(0, left), std::max(0, top), Form->Width(), Form->Height());
}

}  // namespace

// ---- TSVOLegend ----------------------------------------------------------------------------------

void TSVOLegend::PublishProperties(TPublisher<TSVOLegend>& P) {
  P.Property("AutoSizePanels", &TSVOLegend::AutoSizePanels, &TSVOLegend::SetAutoSizePanels).Default(true);
  P.Property("Beveled", &TSVOLegend::Beveled, &TSVOLegend::SetBeveled).Default(true);
  P.Property("CheckMarks", &TSVOLegend::CheckMarks, &TSVOLegend::SetCheckMarks).Default(true);
  P.Property("CheckMark", &TSVOLegend::CheckMark, &TSVOLegend::SetCheckMark).Default(cmBlack);
  P.Property("DefaultActions", &TSVOLegend::DefaultActions, &TSVOLegend::SetDefaultActions).Default(true);
  P.Property("DefaultMarkStyle", &TSVOLegend::DefaultMarkStyle, &TSVOLegend::SetDefaultMarkStyle).Default(stPolygon);
  P.Property("DefaultWindows", &TSVOLegend::DefaultWindows, &TSVOLegend::SetDefaultWindows).Default(true);
  P.Property("Flat", &TSVOLegend::Flat, &TSVOLegend::SetFlat).Default(false);
  P.Property("ItemHeight", &TSVOLegend::ItemHeight, &TSVOLegend::SetItemHeight);
  P.Property("MarkLocation", &TSVOLegend::MarkLocation, &TSVOLegend::SetMarkLocation).Default(mlInline);
  P.Property("MarkWidth", &TSVOLegend::MarkWidth, &TSVOLegend::SetMarkWidth).Default(30);
  P.Property("Margin", &TSVOLegend::Margin, &TSVOLegend::SetMargin).Default(5);
  P.Property("Options", &TSVOLegend::Options, &TSVOLegend::SetOptions);
  P.Property("SelectedColor", &TSVOLegend::SelectedColor, &TSVOLegend::SetSelectedColor);
  P.Property("SubItemIndent", &TSVOLegend::SubItemIndent, &TSVOLegend::SetSubItemIndent).Default(10);
  P.Field("OnCheck", &TSVOLegend::OnCheck);
  P.Field("OnSelectItem", &TSVOLegend::OnSelectItem);
  P.Field("OnDrawPanel", &TSVOLegend::OnDrawPanel);
}

TSVOLegend::TSVOLegend(TComponent* AOwner)
    : TCustomControl(AOwner), FChecked(std::make_unique<TBitmap>()), FUnchecked(std::make_unique<TBitmap>()) {
  FControlStyle.Include(csCaptureMouse);
  FControlStyle.Include(csClickEvents);
  FControlStyle.Include(csDoubleClicks);
  FWidth = 121;
  FHeight = 97;
  FTabStop = true;
  FParentColor = true;
  if (auto* owner = dynamic_cast<TControl*>(AOwner)) FSelectedColor = owner->Color();
  FScrollBar = new TScrollBar(this);
  FScrollBar->SetKind(sbVertical);
  FScrollBar->SetAlign(alRight);
  FScrollBar->SetVisible(false);
  FScrollBar->SetTabStop(false);
  FScrollBar->SetParent(this);
  FScrollBar->OnChange = TNotifyEvent(this, &TSVOLegend::ScrollBarChange);
  // The default set is loaded at once: a legend whose set was never stored still shows its
  // check boxes.
  SetCheckMark(cmBlack);
  FMarkLocation = mlInline;
  Layout();
}

TSVOLegend::~TSVOLegend() {
  if (FMap && FMap->Legend() == this) FMap->SetLegend(nullptr);
  FMap = nullptr;
}

void TSVOLegend::Notification(TComponent* AComponent, TOperation Operation) {
  TCustomControl::Notification(AComponent, Operation);
  if (Operation == opRemove && AComponent == FMap) {
    FMap = nullptr;
    LayersChanged();
  }
}

void TSVOLegend::SetMap(TSVOGISImage* Map) {
  if (Map == FMap) return;
  if (FMap) FMap->RemoveFreeNotification(this);
  FMap = Map;
  if (FMap) {
    FMap->FreeNotification(this);
    if (FMap->Legend() != this) FMap->SetLegend(this);
  }
  FSelected = -1;
  FFirst = 0;
  LayersChanged();
}

void TSVOLegend::LayersChanged() {
  FItemsValid = false;
  FDragSource = FDropTarget = -1;
  if (!FUpdating) Invalidate();
}

void TSVOLegend::LayerInserted(TSVOGISObject* Item, int MapPosition) {
  if (!FItemsValid || MapPosition != 0 || !Item || !FOptions.Contains(Item->ShapeType()) || FIndexOf.count(Item)) {
    LayersChanged();
    return;
  }
  FItems.push_front(Item);
  FIndexOf.emplace(Item, --FIndexBase);
  FDragSource = FDropTarget = -1;
  if (!FUpdating) Invalidate();
}

void TSVOLegend::EndUpdate() {
  FUpdating = false;
  LayersChanged();
}

void TSVOLegend::Gather() {
  if (FItemsValid) return;
  FItems.clear();
  if (FMap) {
    for (int i = 0; i < FMap->ShapeListCount(); ++i)
      if (TSVOShapeList* l = FMap->ShapeLists(i); l && FOptions.Contains(l->ShapeType())) FItems.push_back(l);
    if (FOptions.Contains(stImage))
      for (int i = 0; i < FMap->ImageLayerCount(); ++i) FItems.push_back(FMap->ImageLayers(i));
  }
  FIndexOf.clear();
  FIndexOf.reserve(FItems.size());
  FIndexBase = 0;
  for (size_t i = 0; i < FItems.size(); ++i) FIndexOf.emplace(FItems[i], (long long)i);
  FItemsValid = true;
  const int n = int(FItems.size());
  if (FSelected >= n) FSelected = -1;
  FFirst = std::clamp(FFirst, 0, std::max(0, n - 1));
}

int TSVOLegend::ItemCount() {
  Gather();
  return int(FItems.size());
}

TSVOGISObject* TSVOLegend::Items(int I) {
  Gather();
  return I >= 0 && I < int(FItems.size()) ? FItems[size_t(I)] : nullptr;
}

int TSVOLegend::IndexOfItem(const TSVOGISObject* Item) {
  Gather();
  if (!Item) return -1;
  const auto it = FIndexOf.find(Item);
  return it == FIndexOf.end() ? -1 : int(it->second - FIndexBase);
}

void TSVOLegend::SelectItem(int I) {
  if (I == FSelected) return;
  FSelected = I;
  Invalidate();
}

// A sub-list under a collapsed list (at any level) is not shown.
bool TSVOLegend::Hidden(const TSVOGISObject* Item) const {
  if (!Item || !FOptions.Contains(Item->ShapeType())) return true;
  const auto* list = dynamic_cast<const TSVOShapeList*>(Item);
  for (TSVOShapeList* p = list ? list->ParentList() : nullptr; p; p = p->ParentList())
    if (!p->Expanded()) return true;
  return false;
}

int TSVOLegend::IndentOf(const TSVOGISObject* Item) const {
  int levels = 0;
  const auto* list = dynamic_cast<const TSVOShapeList*>(Item);
  for (TSVOShapeList* p = list ? list->ParentList() : nullptr; p; p = p->ParentList()) ++levels;
  return levels * FSubItemIndent;
}

int TSVOLegend::ExtraOf(const TSVOGISObject* Item) const {
  if (!FAutoSizePanels || !Item || Item->ShapeType() != stPoint || !Item->Styles()) return 0;
  return std::max(0, Item->Styles()->PointSize() - 1);
}

int TSVOLegend::PanelHeight(int I) {
  TSVOGISObject* item = Items(I);
  if (Hidden(item)) return 0;
  const int extra = ExtraOf(item);
  return extra > 0 ? std::max(FItemHeight, FItemHeight + 2 * extra) : FItemHeight;
}

bool TSVOLegend::PanelsTallerThan(int Height) {
  // Summed only as far as the height: the panels on screen, not all of them.
  const int n = ItemCount();
  long long sum = 0;
  for (int i = 0; i < n && sum <= Height; ++i) sum += PanelHeight(i);
  return sum > Height;
}

int TSVOLegend::PanelRight() {
  const int b = FBeveled ? 2 : 0;
  const int bar = FScrollBar && FScrollBar->Visible() ? FScrollBar->Width() : 0;
  return ClientWidth() - bar - b;
}

TRect TSVOLegend::PanelRect(int I) {
  const int b = FBeveled ? 2 : 0;
  if (I < FFirst) return TRect{b, b, PanelRight(), b};
  int sum = 0;
  const int limit = ClientHeight() + FItemHeight * 4;
  for (int i = FFirst; i <= I; ++i) {
    sum += PanelHeight(i);
    if (sum > limit && i < I) return TRect{b, b + limit, PanelRight(), b + limit};  // far below the view
  }
  return TRect{b, b + sum - PanelHeight(I), PanelRight(), b + sum};
}

int TSVOLegend::ItemAt(const TPoint& P) {
  const int b = FBeveled ? 2 : 0;
  if (P.x < b || P.x >= PanelRight() || P.y < b || P.y >= ClientHeight() - b) return -1;
  const int n = ItemCount();
  int y = b;
  for (int i = FFirst; i < n && y < ClientHeight(); ++i) {
    const int h = PanelHeight(i);
    if (h > 0 && P.y >= y && P.y < y + h) return i;
    y += h;
  }
  return -1;
}

void TSVOLegend::SetFirstShown(int Value) {
  const int n = ItemCount();
  Value = std::clamp(Value, 0, std::max(0, n - 1));
  if (Value == FFirst) return;
  FFirst = Value;
  if (FScrollBar->Position() != Value) FScrollBar->SetPosition(std::min(Value, FScrollBar->Max()));
  Invalidate();
}

void TSVOLegend::ScrollBarChange(TObject*) { SetFirstShown(FScrollBar->Position()); }

bool TSVOLegend::DoMouseWheel(TShiftState Shift, int WheelDelta, TPoint MousePos) {
  if (TCustomControl::DoMouseWheel(Shift, WheelDelta, MousePos)) return true;
  const TPoint p = ScreenToClient(MousePos);
  const int b = FBeveled ? 2 : 0;
  if (p.x < b || p.x >= PanelRight() || p.y < b || p.y >= ClientHeight() - b) return false;
  // One item per notch, against the wheel's direction.
  if (WheelDelta > 0) SetFirstShown(FFirst - 1);
  else if (WheelDelta < 0) SetFirstShown(FFirst + 1);
  return true;
}

void TSVOLegend::Layout() {
  const int M = FMargin, W = FMarkWidth, w3 = W / 3;
  if (FMarkLocation == mlInline) {
    FBox = TRect{M + 20, M, M + 20 + W, M + 15};
    FZig[0] = TPoint{M + 20, 20};
    FZig[1] = TPoint{M + 20 + w3, M};
    FZig[2] = TPoint{M + 20 + 2 * w3, M + 15};
    FZig[3] = TPoint{M + 20 + 3 * w3, M};
    if (FAutoSizePanels) FItemHeight = FBox.bottom + 5;
    FPointCentre = TPoint{M + 30, FItemHeight / 2};
    FCaptionLeft = M + FBox.right;
  } else {
    FBox = TRect{M + 20, M + 20, M + 20 + W, M + 35};
    FZig[0] = TPoint{M + 20, M + 35};
    FZig[1] = TPoint{M + 20 + w3, M + 20};
    FZig[2] = TPoint{M + 20 + 2 * w3, M + 35};
    FZig[3] = TPoint{M + 20 + 3 * w3, M + 20};
    FPointCentre = TPoint{M + 30, M + 25};
    FCaptionLeft = M + 20;
  }
  const int cw = FChecked->Empty() ? 16 : FChecked->Width(), ch = FChecked->Empty() ? 16 : FChecked->Height();
  FCheckZone = TRect{M, M, M + cw, M + ch};
  if (FAutoSizePanels) FItemHeight = FBox.bottom + 5;
  FLayoutValid = true;
  Invalidate();
}

void TSVOLegend::SetAutoSizePanels(bool Value) {
  FAutoSizePanels = Value;
  Layout();
}

void TSVOLegend::SetMarkWidth(int Value) {
  FMarkWidth = std::max(0, Value);
  Layout();
}

void TSVOLegend::SetMarkLocation(TMarkLocation Value) {
  FMarkLocation = Value;
  Layout();
}

void TSVOLegend::SetMargin(int Value) {
  FMargin = Value;
  Layout();
}

void TSVOLegend::SetItemHeight(int Value) {
  FItemHeight = std::max(1, Value);
  Invalidate();
}

void TSVOLegend::SetBeveled(bool Value) {
  if (Value == FBeveled) return;
  FBeveled = Value;
  Invalidate();
}

void TSVOLegend::SetCheckMarks(bool Value) {
  FCheckMarks = Value;
  Invalidate();
}

void TSVOLegend::SetDefaultMarkStyle(TSVOShapeType Value) {
  FDefaultMarkStyle = Value;
  Invalidate();
}

void TSVOLegend::SetOptions(TSVOShapeTypeSet Value) {
  FOptions = Value;
  FItemsValid = false;
  Invalidate();
}

void TSVOLegend::SetSubItemIndent(int Value) {
  FSubItemIndent = Value;
  Invalidate();
}

void TSVOLegend::SetFlat(bool Value) {
  if (Value == FFlat) return;
  FFlat = Value;
  Repaint();
}

void TSVOLegend::SetSelectedColor(TColor Value) {
  FSelectedColor = Value;
  Invalidate();
}

void TSVOLegend::SetCheckMark(TCheckMarkType Value) {
  FCheckMark = Value;
  if (FCheckMarks) {
    const int set = std::clamp(int(Value), 0, 2);
    LoadLegendCheckBitmap(kCheckNames[set][0], *FChecked);
    LoadLegendCheckBitmap(kCheckNames[set][1], *FUnchecked);
    for (TBitmap* b : {FChecked.get(), FUnchecked.get()}) {
      b->SetTransparentColor(b->Canvas()->Pixels(0, 0));
      b->SetTransparent(true);
    }
  }
  Invalidate();
}

void TSVOLegend::Resize() {
  TCustomControl::Resize();
  Invalidate();
}

void TSVOLegend::UpdateScrollBar() {
  const int n = ItemCount();
  const bool needed = n > 0 && PanelsTallerThan(ClientHeight());
  if (FScrollBar->Max() != std::max(0, n - 1)) FScrollBar->SetMax(std::max(0, n - 1));
  if (FScrollBar->Visible() != needed) FScrollBar->SetVisible(needed);
  if (!needed && FFirst != 0) FFirst = 0;
}

TRect TSVOLegend::ExpandButtonRect(const TRect& R) const { return TRect{R.right - 15, R.top + 2, R.right - 2, R.top + 15}; }

void TSVOLegend::DrawExpandButton(TCanvas* c, const TRect& R, bool Collapsed, bool Pressed) {
  const TRect b = ExpandButtonRect(R);
  c->Brush()->SetStyle(bsSolid);
  c->Brush()->SetColor(Color());
  c->FillRect(b);
  c->Pen()->SetStyle(psSolid);
  c->Pen()->SetWidth(1);
  if (Pressed) {
    c->Pen()->SetColor(clBtnShadow);
    c->MoveTo(b.left, b.bottom - 1);
    c->LineTo(b.left, b.top);
    c->LineTo(b.right, b.top);
    c->Pen()->SetColor(clBtnHighlight);
    c->MoveTo(b.right - 1, b.top + 1);
    c->LineTo(b.right - 1, b.bottom - 1);
    c->LineTo(b.left, b.bottom - 1);
  } else {
    c->Brush()->SetColor(clBlack);
    c->FrameRect(b);
  }
  c->Pen()->SetColor(clBlack);
  c->MoveTo(b.left + 3, b.top + 6);
  c->LineTo(b.right - 3, b.top + 6);
  if (Collapsed && !Pressed) {
    c->MoveTo(b.left + 6, b.top + 3);
    c->LineTo(b.left + 6, b.bottom - 3);
  }
}

void TSVOLegend::DrawItem(TCanvas* c, int Index, bool Selected, const TRect& Rect) {
  TSVOGISObject* item = Items(Index);
  if (Hidden(item)) return;
  c->Brush()->SetBitmap(nullptr);
  c->Brush()->SetStyle(bsSolid);
  c->Brush()->SetColor(Selected ? FSelectedColor : Color());
  c->FillRect(Rect);
  const int indent = IndentOf(item);
  const int extra = ExtraOf(item);
  TGraphicStyles* styles = item->Styles();
  if (styles) {
    c->Pen()->SetStyle(styles->Pen()->Style());
    c->Pen()->SetColor(styles->Pen()->Color());
    c->Pen()->SetWidth(1);
    if (styles->Brush()->Style() == bsClear) {
      c->Brush()->SetColor(Selected ? FSelectedColor : Color());
    } else {
      c->Brush()->SetColor(styles->Brush()->Color());
      if (styles->Brush()->FillStyle() > 7) c->Brush()->SetBitmap(styles->Brush()->PatternBitmap());
      else c->Brush()->SetStyle(styles->Brush()->Style());
    }
  }
  const int ox = Rect.left + indent, oy = Rect.top;
  switch (item->ShapeType()) {
    case stPoint:
    case stMultipoint:
      if (styles) styles->DrawPoint(nullptr, c, TPoint{ox + FPointCentre.x + extra, oy + FPointCentre.y + extra});
      break;
    case stLine: {
      std::vector<TPoint> pts;
      for (const TPoint& z : FZig) pts.push_back(TPoint{ox + z.x, oy + z.y});
      c->Polyline(pts);
      break;
    }
    case stPolygon: c->Rectangle(TRect{ox + FBox.left, oy + FBox.top, ox + FBox.right, oy + FBox.bottom}); break;
    default: break;
  }
  c->Brush()->SetBitmap(nullptr);
  // The caption in the control's font, in the colour of the layer's label font.
  c->Font()->Assign(Font());
  c->Font()->SetColor(styles && styles->HasLabels() ? styles->Labels()->Font()->Color() : clBlack);
  c->Brush()->SetStyle(bsClear);
  const int top = Rect.top + 7;
  TRect caption{Rect.left, top, Rect.right, top + std::abs(c->Font()->Height()) + 7};
  TComponentWatch self(this);
  OnDrawPanel(item, Rect);
  if (!self) return;
  const int x = FCaptionLeft + indent + (FMarkLocation == mlInline ? 2 * extra : 0);
  c->TextRect(TRect{Rect.left + x, caption.top, caption.right, caption.bottom}, Rect.left + x, caption.top,
              item->Caption());
  // The check box.
  const bool on = FDefaultActions ? item->Visible() : item->Checked();
  TBitmap* image = on ? FChecked.get() : FUnchecked.get();
  if (!image->Empty()) c->Draw(Rect.left + indent + 5, Rect.top + 5, image);
  if (Selected) {
    c->Brush()->SetStyle(bsClear);
    if (FFlat) {
      c->Pen()->SetStyle(psSolid);
      c->Pen()->SetColor(clBtnShadow);
      c->RoundRect(Rect.left, Rect.top, Rect.right, Rect.bottom, 3, 3);
    } else {
      c->Pen()->SetStyle(psSolid);
      c->Pen()->SetColor(clBtnHighlight);
      c->MoveTo(Rect.left + 1, Rect.bottom - 2);
      c->LineTo(Rect.left + 1, Rect.top + 1);
      c->LineTo(Rect.right - 1, Rect.top + 1);
      c->Pen()->SetColor(clBtnShadow);
      c->MoveTo(Rect.right - 2, Rect.top + 1);
      c->LineTo(Rect.right - 2, Rect.bottom - 2);
      c->LineTo(Rect.left, Rect.bottom - 2);
    }
  }
  if (auto* list = dynamic_cast<TSVOShapeList*>(item); list && list->SubLists()->Count() > 0)
    DrawExpandButton(c, Rect, !list->Expanded(), false);
}

void TSVOLegend::Paint() {
  TCustomControl::Paint();
  if (FUpdating) return;
  TCanvas* c = Canvas();
  c->Brush()->SetStyle(bsSolid);
  c->Brush()->SetColor(Color());
  c->FillRect(ClientRect());
  const int n = ItemCount();
  if (n > 0 && !ComponentState().Contains(csDesigning)) {
    UpdateScrollBar();
    const int b = FBeveled ? 2 : 0;
    int y = b;
    for (int i = FFirst; i < n && y < ClientHeight(); ++i) {
      const int h = PanelHeight(i);
      if (h <= 0) continue;
      DrawItem(c, i, i == FSelected, TRect{b, y, PanelRight(), y + h});
      y += h;
    }
  }
  if (FBeveled) {
    const int r = PanelRight() + 2, bottom = ClientHeight();
    c->Pen()->SetStyle(psSolid);
    c->Pen()->SetWidth(1);
    c->Pen()->SetColor(clBtnShadow);
    c->MoveTo(0, bottom - 1);
    c->LineTo(0, 0);
    c->LineTo(r, 0);
    c->Pen()->SetColor(clBtnHighlight);
    c->MoveTo(r - 1, 1);
    c->LineTo(r - 1, bottom - 1);
    c->LineTo(0, bottom - 1);
  }
}

// The frame of a panel drawn on the screen (the drop target's with a 2-pixel pen) or erased.
void TSVOLegend::DrawFrame(int Index, bool Erase, int PenWidth) {
  if (Index < 0 || Index >= ItemCount() || !HandleAllocated()) return;
  const TRect r = PanelRect(Index);
  if (r.bottom <= r.top) return;
  if (Erase) {
    InvalidateRect(Handle(), nullptr, FALSE);
    return;
  }
  TCanvas* c = Canvas();
  c->Brush()->SetStyle(bsClear);
  c->Pen()->SetStyle(psSolid);
  c->Pen()->SetWidth(PenWidth);
  c->Pen()->SetColor(clBtnShadow);
  c->Rectangle(TRect{r.left + 1, r.top + 1, r.right, r.bottom});
  c->Pen()->SetWidth(1);
}

TlegendItem TSVOLegend::PartAt(int Index, int X, int Y) {
  TSVOGISObject* item = Items(Index);
  const TRect r = PanelRect(Index);
  const int indent = IndentOf(item);
  const int y = Y - r.top;
  if (X >= FCheckZone.left + indent && X < FCheckZone.right + indent && y >= FCheckZone.top && y < FCheckZone.bottom)
    return liCheckbox;
  if (X >= FBox.left + indent && X < FBox.right + indent && y >= FBox.top && y < FBox.bottom) return liMark;
  if (auto* list = dynamic_cast<TSVOShapeList*>(item); list && list->SubLists()->Count() > 0) {
    const TRect e = ExpandButtonRect(r);
    if (X >= e.left && X < e.right && Y >= e.top && Y < e.bottom) return liExpandButton;
  }
  const int captionTop = 7, captionBottom = 7 + std::abs(Font()->Height()) + 7;
  if (X >= FCaptionLeft + indent && y >= captionTop && y < captionBottom) return liCaption;
  return liOther;
}

void TSVOLegend::MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y) {
  TComponentWatch self(this);
  TCustomControl::MouseDown(Button, Shift, X, Y);
  if (!self) return;
  if (CanFocus() && !Focused()) SetFocus();
  const int n = ItemCount();
  if (FDragSource >= n) FDragSource = -1;
  DrawFrame(FDragSource, true, 1);
  const int previous = FDragSource;
  const int hit = ItemAt(TPoint{X, Y});
  if (hit >= 0) FSelected = hit;
  FClickedSelected = FSelected >= 0 && FSelected == previous;
  if (FSelected >= 0 && hit >= 0) {
    Invalidate();
    if (auto* list = dynamic_cast<TSVOShapeList*>(Items(FSelected));
        list && list->SubLists()->Count() > 0 && PartAt(FSelected, X, Y) == liExpandButton && FClickedSelected) {
      Update();
      DrawExpandButton(Canvas(), PanelRect(FSelected), !list->Expanded(), true);
    }
  }
  FDragSource = hit >= 0 ? FSelected : -1;
  FDropTarget = -1;
}

void TSVOLegend::MouseMove(TShiftState Shift, int X, int Y) {
  TComponentWatch self(this);
  TCustomControl::MouseMove(Shift, X, Y);
  if (!self || !Shift.Contains(ssLeft) || FDragSource < 0) return;
  const int over = ItemAt(TPoint{X, Y});
  if (over < 0 || over == FDropTarget) return;
  DrawFrame(FDropTarget, true, 1);
  FDropTarget = over;
  if (over != FDragSource) {
    Update();
    DrawFrame(over, false, 2);
  }
}

void TSVOLegend::MoveItem(int From, int To) {
  auto* source = dynamic_cast<TSVOShapeList*>(Items(From));
  auto* target = dynamic_cast<TSVOShapeList*>(Items(To));
  if (!source || !target || !FMap) {
    Invalidate();
    return;
  }
  if (source->ParentList() != target->ParentList()) {
    ShowMessage("Can not move a panel in or out of a subshape category.");
    Invalidate();
    return;
  }
  TComponentWatch self(this);
  FMap->MoveShapeList(source, target);
  if (!self) return;
  FSelected = IndexOfItem(source);
  FMap->RedrawMap();
}

void TSVOLegend::MouseUp(TMouseButton Button, TShiftState Shift, int X, int Y) {
  TComponentWatch self(this);
  TCustomControl::MouseUp(Button, Shift, X, Y);
  if (!self) return;
  const int a = ItemAt(TPoint{X, Y});
  TlegendItem part = liOther;
  if (a >= 0) {
    DrawFrame(a, true, 1);
    TSVOGISObject* item = Items(a);
    if (a == FDragSource) {
      SelectItem(a);
      part = PartAt(a, X, Y);
      if (part == liCheckbox && Button == mbLeft) {
        bool now;
        if (FDefaultActions) {
          item->SetVisible(!item->Visible());
          now = item->Visible();
        } else {
          item->SetChecked(!item->Checked());
          now = item->Checked();
        }
        Invalidate();
        OnCheck(this, item->Title(), item, now);
        if (!self) return;
        if (FMap) FMap->RedrawMap();
        if (!self) return;
      } else if (part == liExpandButton && Button == mbLeft) {
        item->SetExpanded(!item->Expanded());
      }
      Invalidate();
    } else if (FDragSource >= 0) {
      MoveItem(FDragSource, a);
      if (!self) return;
    }
    const int selected = FSelected;
    if (selected >= 0 && selected < ItemCount() && (a == selected || a == FDragSource)) {
      TSVOGISObject* chosen = Items(selected);
      if (FDefaultActions && FMap)
        if (auto* list = dynamic_cast<TSVOShapeList*>(chosen)) FMap->SetActiveShapeList(list);
      if (!self) return;
      if (FClickedSelected && DefaultWindowAction(Button, Shift, part, Y, X)) {
        if (!self) return;
        if (FMap) FMap->RedrawMap();
      }
      if (!self) return;
      OnSelectItem(this, Button, Shift, X, Y, selected, Items(selected), part);
      if (!self) return;
    }
  }
  FClickedSelected = true;
  FDropTarget = -1;
}

bool TSVOLegend::DefaultWindowAction(TMouseButton Button, TShiftState Shift, TlegendItem Part, int Y, int X) {
  if (Button == mbRight) {
    if (TPopupMenu* menu = PopupMenu(); menu && !menu->AutoPopup()) {
      const TPoint p = ClientToScreen(TPoint{X, Y});
      menu->Popup(p.x, p.y);
    }
    return false;
  }
  if (Button != mbLeft || Part != liMark || !FDefaultWindows) return false;
  TSVOGISObject* item = Items(FSelected);
  if (!item || !item->Styles()) return false;
  const TPoint at = ClientToScreen(TPoint{X, Y});
  TComponentWatch self(this);
  const TSVOShapeType kind = item->ShapeType();
  bool changed = false;
  if (kind == stLine || kind == stPolygon) {
    TGraphicStylesOnlyForm* form = SharedWindow<TGraphicStylesOnlyForm>();
    PlaceAt(form, at.x, at.y);
    form->SetStyles(item->Styles());
    if (form->ShowModal() == mrOk && self && IndexOfItem(item) >= 0) {
      item->Styles()->AssignStyles(form->GetStyles());
      changed = true;
    }
  } else {
    TPointTypeOnlyForm* form = SharedWindow<TPointTypeOnlyForm>();
    PlaceAt(form, at.x, at.y);
    form->SetStyles(item->Styles());
    if (form->ShowModal() == mrOk && self && IndexOfItem(item) >= 0) {
      item->Styles()->AssignStyles(form->GetStyles());
      changed = true;
    }
  }
  if (!self) return false;
  if (changed) {
    // The layer is restyled as a whole: its shapes draw in the new style at once.
    if (auto* list = dynamic_cast<TSVOShapeList*>(item)) list->ApplyStylesToShapes();
    Repaint();
    if (FMap) FMap->RedrawMap();
  }
  return changed;
}

void RegisterLegend() { RegisterClasses({TSVOLegend::StaticClass()}); }
