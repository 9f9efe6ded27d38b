// The map control: layers, extents, the view transform, redrawing and painting.

#include "gis/GISImage.h"

#include "gis/VAZLegend.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "gis/GISShapeFunctions.h"
#include "gis/GISShapeList.h"
#include "platform/rtl/Exceptions.h"
#include "platform/vcl/Dialogs.h"

bool IsFiniteExtent(const TSVOExtent& E) {
  return std::isfinite(E.minX) && std::isfinite(E.minY) && std::isfinite(E.maxX) && std::isfinite(E.maxY);
}

bool IsEmptyMapExtent(const TSVOExtent& E) {
  return (E.minX >= ClearedExtentValue && E.maxX <= -ClearedExtentValue) ||
         (E.minY >= ClearedExtentValue && E.maxY <= -ClearedExtentValue);
}

void TSVOGISImage::PublishProperties(TPublisher<TSVOGISImage>& P) {
  P.Property("ArrowSize", &TSVOGISImage::ArrowSize, &TSVOGISImage::SetArrowSize).Default(15);
  P.Property("Legend", &TSVOGISImage::Legend, &TSVOGISImage::SetLegend);
  P.Property("BlinkCount", &TSVOGISImage::BlinkCount, &TSVOGISImage::SetBlinkCount).Default(3);
  P.Property("BlinkRate", &TSVOGISImage::BlinkRate, &TSVOGISImage::SetBlinkRate).Default(150);
  P.Property("BlinkSelection", &TSVOGISImage::BlinkSelection, &TSVOGISImage::SetBlinkSelection).Default(false);
  P.Property("BlinkThenPersist", &TSVOGISImage::BlinkThenPersist, &TSVOGISImage::SetBlinkThenPersist).Default(false);
  P.Property("BorderStyle", &TSVOGISImage::BorderStyle, &TSVOGISImage::SetBorderStyle).Default(bsSingle);
  P.Property("EdgeBuffer", &TSVOGISImage::EdgeBuffer, &TSVOGISImage::SetEdgeBuffer).Default(5);
  P.Property("Flat", &TSVOGISImage::Flat, &TSVOGISImage::SetFlat).Default(false);
  P.Property("DisplayPercent", &TSVOGISImage::DisplayPercent, &TSVOGISImage::SetDisplayPercent).Default(0);
  P.Property("IDSelectedOnly", &TSVOGISImage::IDSelectedOnly, &TSVOGISImage::SetIDSelectedOnly).Default(false);
  P.Property("ImageStretchMethod", &TSVOGISImage::ImageStretchMethod, &TSVOGISImage::SetImageStretchMethod)
      .Default(stHermite);
  P.Property("Mode", &TSVOGISImage::Mode, &TSVOGISImage::SetMode).Default(moDefault);
  P.Property("ModeCursorOff", &TSVOGISImage::ModeCursorOff, &TSVOGISImage::SetModeCursorOff).Default(false);
  P.Property("PickNodeRadius", &TSVOGISImage::PickNodeRadius, &TSVOGISImage::SetPickNodeRadius).Default(2);
  P.Property("ProjectionActive", &TSVOGISImage::ProjectionActive, &TSVOGISImage::SetProjectionActive).Default(false);
  P.Property("ProjectionFrom", &TSVOGISImage::ProjectionFrom, &TSVOGISImage::SetProjectionFrom).Default(projLatLon);
  P.Property("ProjectionFromParams", &TSVOGISImage::ProjectionFromParams, &TSVOGISImage::SetProjectionFromParams);
  P.Property("ProjectionTo", &TSVOGISImage::ProjectionTo, &TSVOGISImage::SetProjectionTo).Default(projLatLon);
  P.Property("ProjectionToParams", &TSVOGISImage::ProjectionToParams, &TSVOGISImage::SetProjectionToParams);
  P.Property("Scrollable", &TSVOGISImage::Scrollable, &TSVOGISImage::SetScrollable).Default(false);
  P.Property("ScrollAllwaysVisible", &TSVOGISImage::ScrollAllwaysVisible, &TSVOGISImage::SetScrollAllwaysVisible)
      .Default(false);
  P.Property("ScrollPercent", &TSVOGISImage::ScrollPercent, &TSVOGISImage::SetScrollPercent).Default(0);
  P.Property("ShowCrossHairs", &TSVOGISImage::ShowCrossHairs, &TSVOGISImage::SetShowCrossHairs).Default(false);
  P.Property("UndoLimit", &TSVOGISImage::UndoLimit, &TSVOGISImage::SetUndoLimit).Default(20);
  P.Field("OnAddShape", &TSVOGISImage::OnAddShape);
  P.Field("OnDistance", &TSVOGISImage::OnDistance);
  P.Field("OnGrab", &TSVOGISImage::OnGrab);
  P.Field("OnNodePick", &TSVOGISImage::OnNodePick);
  P.Field("OnPick", &TSVOGISImage::OnPick);
  P.Field("OnShapeID", &TSVOGISImage::OnShapeID);
  P.Field("OnZoomIn", &TSVOGISImage::OnZoomIn);
  P.Field("OnZoomOut", &TSVOGISImage::OnZoomOut);
  P.Field("OnAddShapeList", &TSVOGISImage::OnAddShapeList);
  P.Field("OnAfterShapeAdded", &TSVOGISImage::OnAfterShapeAdded);
  P.Field("OnEditShape", &TSVOGISImage::OnEditShape);
  P.Field("OnRepaint", &TSVOGISImage::OnRepaint);
  P.Field("OnShapeChange", &TSVOGISImage::OnShapeChange);
}

void RegisterGISClasses() { RegisterClasses({TSVOGISImage::StaticClass(), TSVOLegend::StaticClass()}); }

TSVOGISImage::TSVOGISImage(TComponent* AOwner) : TSVOCustomGISCanvas(AOwner) {
  RegisterMapCursors();
  SetBounds(FLeft, FTop, 200, 200);
  FParentColor = false;
  FColor = clWhite;  // set quietly: a colour change redraws, and nothing is there to draw yet
  SetCursor(crCross);
  FView.Width = 200;
  FView.Height = 200;
  EnsureBitmap();
  SetMode(FMode);
}

void TSVOGISImage::DetachList(TSVOShapeList* List) {
  List->SetImage(nullptr);
  List->SetInImage(false);
  List->SetCanvas(nullptr);
  if (List->OnDraw == TNotifyEvent(this, &TSVOGISImage::SyncListViewHandler)) List->OnDraw = nullptr;
  if (List->OnAfterShapeAdded == TAfterShapeAddedEvent(this, &TSVOGISImage::ListShapeAdded))
    List->OnAfterShapeAdded = nullptr;
}

TSVOGISImage::~TSVOGISImage() {
  SetLegend(nullptr);
  FActiveList = nullptr;  // nothing is drawn on the way out
  FSelectedShape = nullptr;
  FPieCharts->SetShapeList(nullptr);
  // Every list is let go at once (one by one, each would be searched for).
  for (TSVOShapeList* List : FShapeLists) DetachList(List);
  FShapeLists.clear();
  while (!FImageLayers.empty()) delete FImageLayers.back();  // each leaves the list
  FBitmap.reset();
}

// ---- layers -------------------------------------------------------------------------------

TSVOShapeList* TSVOGISImage::ShapeLists(int I) const {
  return I >= 0 && I < ShapeListCount() ? FShapeLists[size_t(I)] : nullptr;
}

int TSVOGISImage::AddShapeList(TSVOShapeList* List) {
  int parent = -1;
  if (List && List->ParentList()) {
    const auto it = std::find(FShapeLists.begin(), FShapeLists.end(), List->ParentList());
    if (it != FShapeLists.end()) parent = int(it - FShapeLists.begin());
  }
  return InsertShapeList(parent, List);
}

int TSVOGISImage::InsertShapeList(int Index, TSVOShapeList* List) {
  if (!List) return -1;
  EnsureBitmap();
  if (FShapeLists.empty() && FImageLayerCount == 0) {
    FZoomLevel = 0;
    SetViewExtent(ClearedExtent);
  }
  if (List->Image() && List->Image() != this) List->Image()->RemoveShapeList(List);
  if (List->Image() == this) RemoveShapeList(List);
  List->SetImage(this);
  if (List->SelectionCount() > 0) ++FListsSelecting;
  List->SetCanvas(FBitmap->Canvas());
  List->OnDraw = TNotifyEvent(this, &TSVOGISImage::SyncListViewHandler);
  List->OnAfterShapeAdded = TAfterShapeAddedEvent(this, &TSVOGISImage::ListShapeAdded);
  List->View() = FView;
  int position = 0;
  if (Index < 0 || Index >= ShapeListCount()) {
    FShapeLists.insert(FShapeLists.begin(), List);
  } else {
    TSVOShapeList* p = FShapeLists[size_t(Index)];
    const int a = p->SubLists()->IndexOf(List);
    position = a >= 0 ? Index + a + 1 : Index + 1;
    position = std::min(position, ShapeListCount());
    FShapeLists.insert(FShapeLists.begin() + position, List);
  }
  if (FListsExtentKnown) {
    TSVOExtent e;
    List->GetExtent(e);
    TSVOCommonFunctions::UnionExtent(FListsExtent, e, FListsExtent);
  }
  List->SetDisplayPercent(FDisplayPercent);
  List->SetInImage(true);
  FActiveList = List;
  if (FZoomLevel == 0 || FImageLayerCount > 0) {
    ComputeLayersExtent();
    FitToAll();
    RedrawLater();
  }
  auto alive = FAlive.Watch();
  OnAddShapeList(this, List);
  if (*alive && FLegend && !FLegend->IsUpdating()) {
    try {
      FLegend->LayerInserted(List, position);
    } catch (...) {
      // A legend that cannot take the change does not stop the map's.
    }
  }
  return position;
}

bool TSVOGISImage::RemoveShapeList(TSVOShapeList* List) {
  const auto it = std::find(FShapeLists.begin(), FShapeLists.end(), List);
  if (!List || it == FShapeLists.end()) return false;
  FShapeLists.erase(it);
  FListsExtentKnown = false;
  if (FPieCharts->ShapeList() == List) FPieCharts->SetShapeList(nullptr);
  if (FActiveList == List) SetActiveShapeList(nullptr);
  if (FActiveList == List) FActiveList = nullptr;
  if (FSelectedShape && FSelectedShape->ShapeList() == List) FSelectedShape = nullptr;
  // Nothing of the list points here any more: it may outlive the map.
  if (List->SelectionCount() > 0) --FListsSelecting;
  DetachList(List);
  LegendLayersChanged();
  return true;
}

bool TSVOGISImage::MoveShapeList(TSVOShapeList* Source, TSVOShapeList* Target) {
  if (!Source || !Target || Source == Target || Source->ParentList() != Target->ParentList()) return false;
  const auto at = [this](TSVOShapeList* l) {
    const auto it = std::find(FShapeLists.begin(), FShapeLists.end(), l);
    return it == FShapeLists.end() ? -1 : int(it - FShapeLists.begin());
  };
  // A list's block: the list and the lists below it whose ancestors include it.
  const auto blockSize = [this](int start) {
    TSVOShapeList* head = FShapeLists[size_t(start)];
    int n = 1;
    for (size_t i = size_t(start) + 1; i < FShapeLists.size(); ++i) {
      bool inside = false;
      for (TSVOShapeList* p = FShapeLists[i]->ParentList(); p; p = p->ParentList())
        if (p == head) {
          inside = true;
          break;
        }
      if (!inside) break;
      ++n;
    }
    return n;
  };
  const int s = at(Source), t = at(Target);
  if (s < 0 || t < 0) return false;
  const int sn = blockSize(s), tn = blockSize(t);
  std::vector<TSVOShapeList*> block(FShapeLists.begin() + s, FShapeLists.begin() + s + sn);
  FShapeLists.erase(FShapeLists.begin() + s, FShapeLists.begin() + s + sn);
  // Down: after the target's block; up: before the target.
  const int insertAt = t > s ? t - sn + tn : t;
  FShapeLists.insert(FShapeLists.begin() + insertAt, block.begin(), block.end());
  if (TSVOShapeList* parent = Source->ParentList()) {
    TSubShapeList* subs = parent->SubLists();
    const int from = subs->IndexOf(Source), to = subs->IndexOf(Target);
    if (from >= 0 && to >= 0) subs->Move(from, to);
  }
  LegendLayersChanged();
  return true;
}

void TSVOGISImage::SetLegend(TSVOLegend* Value) {
  if (Value == FLegend) return;
  TSVOLegend* old = FLegend;
  FLegend = Value;
  if (old) {
    old->RemoveFreeNotification(this);
    if (old->Map() == this) old->SetMap(nullptr);
  }
  if (FLegend) {
    FLegend->FreeNotification(this);
    FLegend->SetMap(this);
  }
}

void TSVOGISImage::Notification(TComponent* AComponent, TOperation Operation) {
  TSVOCustomGISCanvas::Notification(AComponent, Operation);
  if (Operation == opRemove && AComponent == FLegend) FLegend = nullptr;
}

void TSVOGISImage::LegendLayersChanged() {
  if (!FLegend || FLegend->IsUpdating()) return;
  try {
    FLegend->LayersChanged();
  } catch (...) {
    // A legend that cannot take the change does not stop the map's.
  }
}

void TSVOGISImage::ListDestroyed(TSVOShapeList* List) {
  if (FMode != moDefault) SetMode(moDefault);
  RemoveShapeList(List);
}

void TSVOGISImage::ShapeDestroyed(TSVOShapeObject* Shape) {
  if (FSelectedShape == Shape) FSelectedShape = nullptr;
}

// ---- view ---------------------------------------------------------------------------------

TBitmap* TSVOGISImage::EnsureBitmap() {
  if (!FBitmap) {
    FBitmap = std::make_unique<TBitmap>();
    FBitmap->SetPixelFormat(pf32bit);
    FBitmap->SetSize(std::max(ClientWidth(), 1), std::max(ClientHeight(), 1));
  }
  return FBitmap.get();
}

TBitmap* TSVOGISImage::Bitmap() {
  if (FRedrawPending) RedrawMap();
  return EnsureBitmap();
}

void TSVOGISImage::RedrawLater() {
  FRedrawPending = true;
  Invalidate();
}

const TSVOExtent& TSVOGISImage::ListsExtent() {
  if (!FListsExtentKnown) {
    FListsExtent = EmptyExtent;
    for (TSVOShapeList* l : FShapeLists) {
      TSVOExtent e;
      l->GetExtent(e);
      TSVOCommonFunctions::UnionExtent(FListsExtent, e, FListsExtent);
    }
    FListsExtentKnown = true;
  }
  return FListsExtent;
}

void TSVOGISImage::ListExtentChanged(const TSVOExtent* Widened) {
  if (Widened && FListsExtentKnown) TSVOCommonFunctions::UnionExtent(FListsExtent, *Widened, FListsExtent);
  else FListsExtentKnown = false;
}

void TSVOGISImage::ClearBackground(TCanvas* Canvas) {
  Canvas->Brush()->SetStyle(bsSolid);
  Canvas->Brush()->SetColor(Color());
  Canvas->FillRect(Rect(-6, -6, ClientWidth() + 6, ClientHeight() + 6));
  Canvas->Pen()->SetMode(pmCopy);
}

void TSVOGISImage::CopyBitmapToScreen() {
  if (!HandleAllocated() || !FBitmap) return;
  const TRect r = Rect(0, 0, FBitmap->Width(), FBitmap->Height());
  Canvas()->CopyRect(r, FBitmap->Canvas(), r);
  DrawScrollButtons();
}

void TSVOGISImage::EraseView() {
  ClearBackground(EnsureBitmap()->Canvas());
  CopyBitmapToScreen();
}

void TSVOGISImage::ResetExtents() {
  FMapExtent = ClearedExtent;
  FImageOrigin = TRect{0, 0, 0, 0};
}

bool TSVOGISImage::ExtentOverlapsMap(const TSVOExtent& E) const {
  return E.maxX > FMapExtent.minX && E.minX < FMapExtent.maxX && E.maxY > FMapExtent.minY && E.minY < FMapExtent.maxY;
}

int TSVOGISImage::BufferWidth() {
  int w = ClientWidth();
  if (!FImageLayers.empty() && FZoomLevel == 0 && FImageResolutionX > 0 && !IsEmptyMapExtent(FLayersExtent)) {
    const double pixels = std::nearbyint((FLayersExtent.maxX - FLayersExtent.minX) / FImageResolutionX);
    if (pixels > w && pixels < 1e6) w = int(pixels);
  }
  return w;
}

int TSVOGISImage::BufferHeight() {
  int h = ClientHeight();
  if (!FImageLayers.empty() && FZoomLevel == 0 && FImageResolutionY > 0 && !IsEmptyMapExtent(FLayersExtent)) {
    const double pixels = std::nearbyint((FLayersExtent.maxY - FLayersExtent.minY) / FImageResolutionY);
    if (pixels > h && pixels < 1e6) h = int(pixels);
  }
  return h;
}

void TSVOGISImage::AspectFit(int W, int H, TSVOExtent& E) {
  if (W == 0) return;
  if (H == 0) throw EZeroDivide("Floating point division by zero");
  const double dx = E.maxX - E.minX, dy = E.maxY - E.minY;
  const double cx = E.minX + dx / 2, cy = E.minY + dy / 2;
  if (dx < dy) {
    const double h = double(W) * dy / H / 2;
    if (cx - h <= E.minX) {
      E.minX = cx - h;
      E.maxX = cx + h;
    } else {
      const double k = std::fabs(dx) * H / W / 2;
      E.minY = cy - k;
      E.maxY = cy + k;
    }
  } else {
    const double k = double(H) * dx / W / 2;
    if (cy - k <= E.minY) {
      E.minY = cy - k;
      E.maxY = cy + k;
    } else {
      const double h = std::fabs(dy) * W / H / 2;
      E.minX = cx - h;
      E.maxX = cx + h;
    }
  }
}

TSVOViewParams TSVOGISImage::ComputeView(int W, int H, TSVOExtent E, double F) {
  if (IsEmptyMapExtent(E)) return FView;
  if (F >= 1 || F < 0) F = 0.05;
  if (!(FImageAspect && FZoomLevel == 0)) AspectFit(W, H, E);
  const double dx = E.maxX - E.minX, dy = E.maxY - E.minY;
  TSVOViewParams v;
  v.Extent = TSVOExtent{E.minX - dx * F, E.minY - dy * F, E.maxX + dx * F, E.maxY + dy * F};
  v.Width = W;
  v.Height = H;
  v.ScaleX = W > 0 ? std::fabs(v.Extent.minX - v.Extent.maxX) / W : 0;
  v.ScaleY = H > 0 ? std::fabs(v.Extent.maxY - v.Extent.minY) / H : 0;
  if (!(v.ScaleX > 0)) v.ScaleX = W;
  if (!(v.ScaleY > 0)) v.ScaleY = H;
  v.Origin = TPoint{0, 0};
  return v;
}

void TSVOGISImage::SetViewExtent(TSVOExtent E) {
  if (FShapeLists.empty() && FImageLayerCount == 0) FMapExtent = ClearedExtent;
  if (E.minX >= FMapExtent.minX && E.maxX <= FMapExtent.maxX && E.minY >= FMapExtent.minY &&
      E.maxY <= FMapExtent.maxY) {
    EnsureBitmap();
    try {
      FView = ComputeView(BufferWidth(), BufferHeight(), FMapExtent, FEdgeFraction);
    } catch (const Exception&) {
      MessageDlg("Boundary out of allowed range.", TMsgDlgType::mtError, mbOK);
    }
    return;
  }
  TSVOCommonFunctions::UnionExtent(FMapExtent, E, FMapExtent);
  FView = ComputeView(BufferWidth(), BufferHeight(), FMapExtent, FEdgeFraction);
}

TPoint TSVOGISImage::WorldToScreen(const TDoublePoint& P) const {
  const double x = std::nearbyint((P.X - FView.Extent.minX) / FView.ScaleX);
  const double y = std::nearbyint((FView.Extent.maxY - P.Y) / FView.ScaleY);
  constexpr double lo = std::numeric_limits<int32_t>::min(), hi = std::numeric_limits<int32_t>::max();
  if (!(x >= lo && x <= hi && y >= lo && y <= hi)) throw ERangeError("Range check error");
  return TPoint{int(x), int(y)};
}

TDoublePoint TSVOGISImage::ScreenToWorldPlain(int X, int Y) {
  if (FView.Width == 0 || FView.Height == 0) {
    Resize();
    return TDoublePoint{0, 0};
  }
  return TDoublePoint{X * FView.ScaleX + FView.Extent.minX, FView.Extent.maxY - Y * FView.ScaleY};
}

TDoublePoint TSVOGISImage::ScreenToWorld(int X, int Y) {
  const bool empty = FView.Width == 0 || FView.Height == 0;
  const TDoublePoint plain = ScreenToWorldPlain(X, Y);
  if (!FProjectionActive || empty) return plain;
  const TDoublePoint failed{ClearedExtentValue, ClearedExtentValue};
  try {
    double P[2];
    FTransform->Transform(P, plain.X, plain.Y);
    if (!std::isfinite(P[0]) || !std::isfinite(P[1])) return failed;
    return TDoublePoint{P[0], P[1]};
  } catch (const Exception&) {
    return failed;
  }
}

void TSVOGISImage::SetProjectionFrom(TProjectionType Value) {
  FTransform->SetFromProjectionType(Value);
  FProjectionFrom = Value;
}

void TSVOGISImage::SetProjectionTo(TProjectionType Value) {
  FTransform->SetToProjectionType(Value);
  FProjectionTo = Value;
}

void TSVOGISImage::SetProjectionFromParams(TSVOProjection* Value) {
  if (Value && Value != FTransform->FromProjection()) FTransform->FromProjection()->Assign(Value);
}

void TSVOGISImage::SetProjectionToParams(TSVOProjection* Value) {
  if (Value && Value != FTransform->ToProjection()) FTransform->ToProjection()->Assign(Value);
}

void TSVOGISImage::SyncListView(TSVOShapeList* List) {
  if (List) List->View() = FView;
}

void TSVOGISImage::ComputeLayersExtent() {
  if (FShapeLists.empty() && FImageLayerCount == 0) {
    FLayersExtent = FMapExtent;
    return;
  }
  FLayersExtent = ClearedExtent;
  TSVOCommonFunctions::UnionExtent(FLayersExtent, ListsExtent(), FLayersExtent);
  for (TSVOImageLayer* layer : FImageLayers) {
    TSVOExtent e;
    layer->GetExtent(e);
    // A layer without a real extent takes no part in the map's.
    if (IsFiniteExtent(e)) TSVOCommonFunctions::UnionExtent(FLayersExtent, e, FLayersExtent);
  }
  if (!IsEmptyMapExtent(FLayersExtent)) {
    try {
      AspectFit(BufferWidth(), BufferHeight(), FLayersExtent);
    } catch (const Exception&) {
    }
  }
}

void TSVOGISImage::DrawSubLists(TSVOShapeList* List) {
  for (int i = List->SubLists()->Count() - 1; i >= 0; --i) {
    TSVOShapeList* sub = List->SubList(i);
    if (!sub) continue;
    sub->SetCanvas(FBitmap->Canvas());
    sub->SetImage(this);
    sub->OnDraw = TNotifyEvent(this, &TSVOGISImage::SyncListViewHandler);
    sub->Draw();
    DrawSubLists(sub);
  }
}

void TSVOGISImage::RedrawMap() {
  if (!FRedrawEnabled) return;
  FRedrawPending = false;
  EnsureBitmap()->SetSize(std::max(ClientWidth(), 1), std::max(ClientHeight(), 1));
  SetViewExtent(FMapExtent);
  auto alive = AliveLink();
  const TCursor oldCursor = Screen().Cursor();
  Screen().SetCursor(crHourGlass);
  try {
    ClearBackground(FBitmap->Canvas());
    DrawImageLayers();
    for (int i = ShapeListCount() - 1; i >= 0; --i) {
      if (i >= ShapeListCount()) continue;
      TSVOShapeList* l = FShapeLists[size_t(i)];
      if (l->HasParent()) continue;
      l->SetCanvas(FBitmap->Canvas());
      l->Draw();
      if (!*alive) return;
      DrawSubLists(l);
    }
    FPieCharts->Draw(FView, FBitmap->Canvas());
  } catch (...) {
    if (*alive) Screen().SetCursor(oldCursor);
    throw;
  }
  Screen().SetCursor(oldCursor);
  CopyBitmapToScreen();
}

void TSVOGISImage::Paint() {
  if (FRedrawPending) {
    auto alive = AliveLink();
    RedrawMap();
    if (!*alive) return;
  }
  TSVOCustomGISCanvas::Paint();
  if (FBitmap) Canvas()->Draw(0, 0, FBitmap.get());
  DrawScrollButtons();
  // A rubber band in progress is drawn again over the fresh picture, so that erasing it later
  // (by drawing it once more) leaves the picture clean.
  if (FPressHere && FAnchor.x >= 0 && (FMode == moDefault || FMode == moCross || FMode == moZoomIn || FMode == moIDShape))
    DrawRubberBand(FAnchor, FLastMouse);
}

void TSVOGISImage::Repaint() {
  EnsureBitmap();
  TSVOCustomGISCanvas::Repaint();
  OnRepaint(this);
}

void TSVOGISImage::Resize() {
  if (!FBitmap || !FRedrawEnabled) {
    TSVOCustomGISCanvas::Resize();
    return;
  }
  auto alive = AliveLink();
  RedrawMap();
  if (!*alive) return;
  TSVOCustomGISCanvas::Resize();  // OnResize
  if (!*alive) return;
  if (FView.ScaleX != 0 && FView.ScaleY != 0) {
    try {
      FView = ComputeView(BufferWidth(), BufferHeight(), FMapExtent, FEdgeFraction);
    } catch (const Exception&) {
    }
  } else {
    FView.ScaleX = FView.Width;
    FView.ScaleY = FView.Height;
  }
}

// ---- window and properties ----------------------------------------------------------------

void TSVOGISImage::CreateParams(TCreateParams& Params) {
  TSVOCustomGISCanvas::CreateParams(Params);
  // A single border is a sunken client edge while the control is three-dimensional.
  if (FBorderStyle == bsSingle) {
    if (Ctl3D())
      Params.ExStyle |= WS_EX_CLIENTEDGE;
    else
      Params.Style |= WS_BORDER;
  }
  Params.WindowClassStyle &= ~(CS_HREDRAW | CS_VREDRAW);
}

void TSVOGISImage::SetBorderStyle(TBorderStyle Value) {
  if (Value == FBorderStyle) return;
  FBorderStyle = Value;
  RecreateWnd();
}

void TSVOGISImage::SetFlat(bool Value) {
  FFlat = Value;
  SetCtl3D(!Value);
}

void TSVOGISImage::CMCtl3DChanged(TMessage& Message) {
  TSVOCustomGISCanvas::CMCtl3DChanged(Message);
  if (FBorderStyle == bsSingle && HandleAllocated()) RecreateWnd();
}

void TSVOGISImage::SetEdgeBuffer(Integer Value) {
  FEdgeBuffer = Value;
  FEdgeFraction = Value / 100.0;
}

void TSVOGISImage::SetDisplayPercent(Integer Value) {
  if (Value > 100 || Value < 0) {
    ShowMessage("Valid integer range is 0 to 100");
    return;
  }
  FDisplayPercent = Value;
}

void TSVOGISImage::SetScrollable(bool Value) {
  if (Value == FScrollable) return;
  FScrollable = Value;
  Repaint();
}

void TSVOGISImage::SetScrollAllwaysVisible(bool Value) {
  if (Value == FScrollAllwaysVisible) return;
  FScrollAllwaysVisible = Value;
  Repaint();
}

void TSVOGISImage::SetScrollPercent(Integer Value) {
  if (Value == FScrollPercent) return;
  if (Value < 0 || Value > 100) {
    ShowMessage("Scroll percent must be between 0 and 100");
    return;
  }
  FScrollPercent = Value;
}

void TSVOGISImage::SetModeCursorOff(bool Value) {
  FModeCursorOff = Value;
  if (Value) SetMode(FMode);
}

void TSVOGISImage::CMColorChanged(TMessage& Message) {
  TSVOCustomGISCanvas::CMColorChanged(Message);
  Canvas()->Brush()->SetColor(Color());
  if (HandleAllocated()) ClearBackground(Canvas());
  RedrawMap();
}
