// The map control's mouse modes: the press, move and release frame, rubber-band and click
// selection, identification, zoom with its history, panning by dragging the bitmap, the scroll
// buttons, measuring and the cross-hair.

#include <algorithm>
#include <cmath>
#include <numbers>

#include "gis/DataFields.h"
#include "gis/GISImage.h"
#include "gis/VAZLegend.h"
#include "gis/GISShapeList.h"
#include "gis/GISShapeOverlap.h"
#include "platform/gdi/Primitives.h"
#include "platform/rtl/Exceptions.h"

namespace {

bool IsSelectionMode(TMode m) { return m == moDefault || m == moCross || m == moZoomIn || m == moIDShape; }

TCursor ModeCursor(TMode m) {
  switch (m) {
    case moCut: return crCutLine;
    case moZoomIn: return crZoomIn;
    case moZoomOut: return crZoomOut;
    case moPan:
    case moOpenHand: return crOpenHand;
    case moCloseHand: return crCloseHand;
    case moIDShape: return crIDShape;
    case moIDPoint: return crIDPoint;
    case moDistance: return crDistance;
    case moPick: return crPick;
    case moNodeAdd: return crNodeAdd;
    case moNodePick: return crNodePick;
    case moNodeDelete: return crNodeDelete;
    case moNewRect: return crNewRect;
    case moNewEllipse: return crNewEllipse;
    case moNewLine: return crNewLine;
    case moNewPolygon: return crNewPolygon;
    case moNewPoint: return crNewPoint;
    default: return crCross;
  }
}

}  // namespace

// ---- modes --------------------------------------------------------------------------------

void TSVOGISImage::SetMode(TMode Value) {
  if (IsDrawingMode(FMode) && FCrossHairShown && FShowCrossHairs) {
    DrawCrossHair(FLastMouse);  // erased by drawing it again
    CopyBitmapToScreen();
  }
  FCrossHairShown = false;
  if (!FModeCursorOff) UpdateModeCursor(Value);
  if (IsDrawingMode(FMode)) FAnchor = TPoint{-1, -1};
  if (Value != FMode) {
    FSketching = false;  // a mode change ends a line or polygon sketch
    FSketchShape = nullptr;
    FSketchAlive.reset();
    FNodeHot = false;
  }
  FMode = Value;
}

void TSVOGISImage::UpdateModeCursor(TMode Value) { SetCursor(ModeCursor(Value)); }

// ---- rubber bands -------------------------------------------------------------------------

void TSVOGISImage::DrawRubberBand(const TPoint& A, const TPoint& B) {
  if (!HandleAllocated()) return;
  TCanvas* c = Canvas();
  c->Pen()->SetColor(Color() == 0 ? clWhite : Color());
  c->Pen()->SetMode(pmXor);
  c->Pen()->SetStyle(psDot);
  c->Pen()->SetWidth(1);
  c->Brush()->SetStyle(bsClear);
  c->Rectangle(A.x, A.y, B.x, B.y);
}

void TSVOGISImage::DrawCrossHair(const TPoint& P) {
  if (!FBitmap) return;
  TCanvas* c = FBitmap->Canvas();
  c->Pen()->SetColor(Color() == 0 ? clWhite : Color());
  c->Pen()->SetMode(pmXor);
  c->Pen()->SetStyle(psSolid);
  c->Brush()->SetStyle(bsClear);
  // Two rectangles whose edges cross at the point.
  c->Rectangle(-2, -2, P.x + 1, P.y + 1);
  c->Rectangle(P.x, P.y, ClientWidth() + 2, ClientHeight() + 2);
}

void TSVOGISImage::DrawDistance(TCanvas* C, const TPoint& To, bool Arrow) {
  C->MoveTo(FAnchor.x, FAnchor.y);
  C->LineTo(To.x, To.y);
  if (Arrow) C->Polygon({FArrowCorners[0], FArrowCorners[1], To});
}

// ---- mouse --------------------------------------------------------------------------------

void TSVOGISImage::MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y) {
  FPressHere = true;
  if (FScrollable && (FZoomLevel != 0 || FScrollAllwaysVisible)) {
    if (const int b = ScrollButtonAt(X, Y)) {
      FScrollButton = b;
      if (HandleAllocated()) {
        TRect r = ScrollButtonRect(b);
        DrawFrameControl(Canvas()->Handle(), &r, DFC_SCROLL, DFCS_SCROLLUP | DFCS_PUSHED);
      }
      return;
    }
  }
  FWorldPos = ScreenToWorld(X, Y);
  FWorldPosPlain = ScreenToWorldPlain(X, Y);
  FLastMouse = TPoint{X, Y};
  auto alive = AliveLink();
  TSVOCustomGISCanvas::MouseDown(Button, Shift, X, Y);
  if (!*alive || Button != mbLeft) return;
  Bitmap();
  if (IsSelectionMode(FMode)) {
    FAnchor = TPoint{X, Y};
    DrawRubberBand(FAnchor, FLastMouse);
  } else if (FMode == moPan || FMode == moOpenHand) {
    SetMode(moCloseHand);
    Screen().SetCursor(crCloseHand);
    FDragOffset = TPoint{0, 0};
  } else if (FMode == moDistance) {
    FAnchor = TPoint{X, Y};
    FFirstMeasure = true;
    bool handled = false;
    OnDistance(this, Button, Shift, X, Y, handled);
  } else if (IsEditMode(FMode)) {
    EditMouseDown(Button, Shift, X, Y);
  }
}

void TSVOGISImage::MouseMove(TShiftState Shift, int X, int Y) {
  if (FScrollable && (FZoomLevel != 0 || FScrollAllwaysVisible) &&
      !Shift.Contains(ssLeft) && !Shift.Contains(ssRight) && !Shift.Contains(ssMiddle)) {
    FHotScrollButton = ScrollButtonAt(X, Y);
    if (FHotScrollButton) {
      SetCursor(crArrow);
      return;
    }
    if (!FModeCursorOff) UpdateModeCursor(FMode);
  }
  FWorldPos = ScreenToWorld(X, Y);
  FWorldPosPlain = ScreenToWorldPlain(X, Y);
  auto alive = AliveLink();
  TSVOCustomGISCanvas::MouseMove(Shift, X, Y);
  if (!*alive) return;
  const TPoint mouse{X, Y};
  if (Shift.Contains(ssLeft) && FPressHere) {
    if (IsSelectionMode(FMode) && FAnchor.x >= 0) {
      DrawRubberBand(FAnchor, FLastMouse);
      DrawRubberBand(FAnchor, mouse);
    } else if (FMode == moCloseHand && HandleAllocated() && FBitmap) {
      FDragOffset.x += X - FLastMouse.x;
      FDragOffset.y += Y - FLastMouse.y;
      // The moved bitmap, and the background in the strips it uncovers.
      TCanvas* c = Canvas();
      c->Brush()->SetStyle(bsSolid);
      c->Brush()->SetColor(Color());
      const int w = ClientWidth(), h = ClientHeight(), dx = FDragOffset.x, dy = FDragOffset.y;
      const int bw = FBitmap->Width(), bh = FBitmap->Height();
      if (dx > 0) c->FillRect(Rect(0, 0, dx, h));
      if (dy > 0) c->FillRect(Rect(0, 0, w, dy));
      if (bw + dx < w) c->FillRect(Rect(bw + dx, 0, w, h));
      if (bh + dy < h) c->FillRect(Rect(0, bh + dy, w, h));
      c->Draw(dx, dy, FBitmap.get());
    } else if (FMode == moDistance && HandleAllocated() && FAnchor.x >= 0) {
      TCanvas* c = Canvas();
      c->Pen()->SetColor(Color() == 0 ? clWhite : Color());
      c->Pen()->SetMode(pmXor);
      c->Pen()->SetStyle(psSolid);
      c->Brush()->SetStyle(bsClear);
      DrawDistance(c, FLastMouse, !FFirstMeasure);
      const double t = std::atan2(double(FAnchor.y - Y), double(X - FAnchor.x));
      const double a[2] = {-(t + std::numbers::pi / 8), std::numbers::pi / 8 - t};
      for (int k = 0; k < 2; ++k)
        FArrowCorners[k] = TPoint{int(std::nearbyint(X - std::cos(a[k]) * FArrowSize)),
                                  int(std::nearbyint(Y - std::sin(a[k]) * FArrowSize))};
      DrawDistance(c, mouse, true);
      FFirstMeasure = false;
      bool handled = false;
      OnDistance(this, mbLeft, Shift, X, Y, handled);
      if (!*alive) return;
    }
  } else if (IsDrawingMode(FMode) && FShowCrossHairs) {
    if (FCrossHairShown) DrawCrossHair(FLastMouse);
    DrawCrossHair(mouse);
    FCrossHairShown = true;
    CopyBitmapToScreen();
  }
  if (IsEditMode(FMode)) {
    EditMouseMove(Shift, X, Y, Shift.Contains(ssLeft) && FPressHere);
    if (!*alive) return;
  }
  FLastMouse = mouse;
}

void TSVOGISImage::MouseUp(TMouseButton Button, TShiftState Shift, int X, int Y) {
  if (!FPressHere) return;
  FPressHere = false;
  FWorldPos = ScreenToWorld(X, Y);
  FWorldPosPlain = ScreenToWorldPlain(X, Y);
  const bool projection = FProjectionActive;
  auto alive = AliveLink();
  TSVOCustomGISCanvas::MouseUp(Button, Shift, X, Y);
  if (!*alive) return;
  if (FScrollButton) {
    const int pressed = FScrollButton;
    FScrollButton = 0;
    DrawScrollButtons();
    if (ScrollButtonAt(X, Y) == pressed) {
      FScrollButton = pressed;
      ScrollStep();
      FScrollButton = 0;
    }
    return;
  }
  auto restore = [this, projection] {
    if (HandleAllocated()) {
      Canvas()->Pen()->SetMode(pmCopy);
      Canvas()->Brush()->SetStyle(bsSolid);
    }
    FLastMouse = TPoint{-1, -1};
    FProjectionActive = projection;
  };
  try {
    if (Button == mbLeft) {
      bool handled = false;
      switch (FMode) {
        case moDefault:
        case moCross: SelectAt(Button, Shift, X, Y); break;
        case moIDShape:
          if (SelectAt(Button, Shift, X, Y)) OnShapeID(this, Button, Shift, X, Y, handled);
          break;
        case moZoomIn:
          OnZoomIn(this, Button, Shift, X, Y, handled);
          if (!*alive || handled) break;
          DrawRubberBand(FAnchor, FLastMouse);
          if (std::abs(X - FLastMouse.x) <= FPickNodeRadius && std::abs(Y - FLastMouse.y) <= FPickNodeRadius) {
            const TDoublePoint a = ScreenToWorldPlain(FAnchor.x, FAnchor.y), b = ScreenToWorldPlain(X, Y);
            ZoomToRect(TSVOExtent{a.X, a.Y, b.X, b.Y});
          }
          break;
        case moZoomOut: ZoomOut(); break;
        case moCloseHand:
          OnGrab(this, Button, Shift, X, Y, handled);
          if (!*alive || handled) break;
          FImageOrigin.left += FDragOffset.x;
          FImageOrigin.right += FDragOffset.x;
          FImageOrigin.top += FDragOffset.y;
          FImageOrigin.bottom += FDragOffset.y;
          if (FView.ScaleX != 0 && FView.ScaleY != 0) {
            const TDoublePoint w = ScreenToWorldPlain(FDragOffset.x, FDragOffset.y);
            const double dx = w.X - FView.Extent.minX, dy = w.Y - FView.Extent.maxY;
            FMapExtent.minX -= dx;
            FMapExtent.maxX -= dx;
            FMapExtent.minY -= dy;
            FMapExtent.maxY -= dy;
            FView = ComputeView(BufferWidth(), BufferHeight(), FMapExtent, FEdgeFraction);
          }
          RedrawMap();
          if (!*alive) return;
          SetMode(moOpenHand);
          Screen().SetCursor(crDefault);
          FDragOffset = TPoint{0, 0};
          break;
        case moDistance:
          if (FBitmap && FAnchor.x >= 0) {
            TCanvas* c = FBitmap->Canvas();
            c->Pen()->SetMode(pmCopy);
            c->Pen()->SetStyle(psSolid);
            c->Pen()->SetColor(clBlack);
            c->Brush()->SetStyle(bsSolid);
            c->Brush()->SetColor(clBlack);
            DrawDistance(c, TPoint{X, Y}, true);
            CopyBitmapToScreen();
          }
          OnDistance(this, Button, Shift, X, Y, handled);
          break;
        default: EditMouseUp(Button, Shift, X, Y); break;
      }
    }
  } catch (...) {
    if (*alive) restore();
    throw;
  }
  if (*alive) restore();
}

void TSVOGISImage::CMMouseEnter(TMessage& Message) {
  TSVOCustomGISCanvas::CMMouseEnter(Message);
  if (IsDrawingMode(FMode) && FShowCrossHairs) {
    FLastMouse = ScreenToClient(Mouse().CursorPos());
    FCrossHairShown = false;
  }
}

void TSVOGISImage::CMMouseLeave(TMessage& Message) {
  if (IsDrawingMode(FMode) && FShowCrossHairs && FCrossHairShown) {
    DrawCrossHair(FLastMouse);
    CopyBitmapToScreen();
    FCrossHairShown = false;
  }
  TSVOCustomGISCanvas::CMMouseLeave(Message);
}

// ---- selection ----------------------------------------------------------------------------

void TSVOGISImage::DrawShapeEverywhere(TSVOShapeList* List, TSVOShapeObject* Shape) {
  List->View() = FView;
  List->DrawShape(Shape);
  if (HandleAllocated() && Shape->Visible()) Shape->Draw(Canvas(), FView);
}

int TSVOGISImage::PickShape(bool Select, int X, TSVOShapeList* List, int Y) {
  if (!List) List = ShapeLists(0);
  if (!List || !List->Visible()) return -1;
  const TSVOShapeType type = List->ShapeType();
  if (type != stPoint && type != stLine && type != stPolygon) return -1;
  const TDoublePoint w = ScreenToWorldPlain(X, Y);
  int index = -1;
  const double d = List->FindShape(index, w.X, w.Y);
  if (index < 0) return -1;
  if (type != stPolygon) {
    const double pixels = List->Styles()->PointSize() + 4;
    if (!(d >= 0 && d < pixels * FView.ScaleX && d < pixels * FView.ScaleY)) return -1;
  }
  TSVOShapeObject* shape = List->Shapes(index);
  if (!shape) return -1;
  if (Select && (type == stLine || type == stPolygon)) shape->SetEditNodes(true);
  FSelectedShape = shape;
  FActiveList = List;
  if (FBlinkSelection && FMode == moIDShape) {
    BlinkShape(List, index);
  } else {
    if (shape->SelectionSlot() < 0)
      List->Select(index);
    else
      List->Deselect(index);
    DrawShapeEverywhere(List, shape);
  }
  return index;
}

bool TSVOGISImage::SelectAt(TMouseButton Button, TShiftState Shift, int X, int Y) {
  if (Button != mbLeft || (FMode != moDefault && FMode != moCross && FMode != moIDShape)) return false;
  auto alive = AliveLink();
  if (X == FAnchor.x || Y == FAnchor.y) {
    // The band goes before the selection is cleared: clearing copies the bitmap to the screen.
    if (FAnchor.x >= 0) DrawRubberBand(FAnchor, FLastMouse);
    if ((FMode == moDefault || FMode == moCross) && !Shift.Contains(ssAlt) && !Shift.Contains(ssCtrl))
      ClearSelection(Shift);
    bool hit = PickShape(false, X, FActiveList, Y) >= 0;
    if (!hit && !FIDSelectedOnly)
      for (int i = 0; i < ShapeListCount() && !hit && *alive; ++i)
        if (FShapeLists[size_t(i)] != FActiveList) hit = PickShape(false, X, FShapeLists[size_t(i)], Y) >= 0;
    if (!hit && *alive) FSelectedShape = nullptr;
    return hit;
  }
  DrawRubberBand(FAnchor, FLastMouse);
  const TRect r{FAnchor.x, FAnchor.y, X, Y};
  if (FActiveList) {
    SelectInRect(r);
    return *alive && FActiveList && FActiveList->SelectionCount() > 0;
  }
  ClearSelection(Shift);
  TSVOShapeList* selected = nullptr;
  for (int i = 0; i < ShapeListCount() && *alive; ++i) {
    TSVOShapeList* l = FShapeLists[size_t(i)];
    TSVOExtent e;
    l->GetExtent(e);
    if (!ExtentOverlapsMap(e)) continue;
    FActiveList = l;
    SelectInRect(r);
    if (!*alive) return false;
    if (l->SelectionCount() > 0) selected = l;
  }
  FActiveList = selected;
  return selected != nullptr;
}

void TSVOGISImage::SelectInRect(const TRect& R) {
  TSVOShapeList* list = FActiveList;
  if (!list || !list->Visible()) return;
  const TDoublePoint a = ScreenToWorldPlain(R.left, R.top), b = ScreenToWorldPlain(R.right, R.bottom);
  auto alive = AliveLink();
  auto listAlive = list->AliveLink();
  list->Overlap()->SetMode(1);  // every shape that meets the rectangle
  list->Overlap()->SetSelectOnly(true);
  const bool any = list->Overlap()->ShapesInRect(TSVOExtent{a.X, a.Y, b.X, b.Y});
  if (!*alive || !*listAlive || !any) return;
  // The hits are outlined in the bitmap as well, so that a repaint keeps them.
  for (TSVOShapeObject* s : list->Selection()) DrawShapeEverywhere(list, s);
  FSelectedShape = list->LastSelected();
}

void TSVOGISImage::ClearSelection(TShiftState Shift) {
  if (Shift.Contains(ssCtrl) || FListsSelecting <= 0) return;
  bool any = false;
  for (int i = ShapeListCount() - 1; i >= 0; --i) {
    TSVOShapeList* l = FShapeLists[size_t(i)];
    if (l->SelectionCount() == 0) continue;
    std::vector<TSVOShapeObject*> selected = l->Selection();
    for (auto it = selected.rbegin(); it != selected.rend(); ++it) {
      l->DeselectShape(*it);
      l->View() = FView;
      l->DrawShape(*it);
      any = true;
    }
  }
  if (any) CopyBitmapToScreen();
}

void TSVOGISImage::SetActiveShapeList(TSVOShapeList* List) {
  if (List == FActiveList) return;
  ClearSelection(TShiftState{});
  FActiveList = List;
  if (FLegend) FLegend->SelectItem(FLegend->IndexOfItem(List));
}

void TSVOGISImage::BlinkShape(TSVOShapeList* List, int Index) {
  if (!List) return;
  List->View() = FView;
  List->Blink(Index, FBlinkCount, FBlinkRate, FBlinkThenPersist);
}

// ---- zoom ---------------------------------------------------------------------------------

TSVOExtent TSVOGISImage::NormalizeRect(const TSVOExtent& E) {
  return TSVOExtent{std::min(E.minX, E.maxX), std::min(E.minY, E.maxY), std::max(E.minX, E.maxX),
                    std::max(E.minY, E.maxY)};
}

void TSVOGISImage::CheckZoomStep() {
  // Checked before anything changes: a refused step leaves the map as it was.
  if (std::abs(FZoomLevel + 1) > 100) throw ERangeError("Range check error");
}

void TSVOGISImage::ZoomToRect(TSVOExtent E) {
  const TSVOExtent saved = FMapExtent;
  const TSVOExtent r = NormalizeRect(E);
  const double viewW = FView.Extent.maxX - FView.Extent.minX, viewH = FView.Extent.maxY - FView.Extent.minY;
  const bool viewLarge = viewW > FMinZoomSize && viewH > FMinZoomSize;
  if (r.maxX - r.minX > FMinZoomSize && r.maxY - r.minY > FMinZoomSize) {
    if (viewLarge) CheckZoomStep();
    FMapExtent = r;
    if (viewLarge) {
      EraseView();
      ++FZoomLevel;
      FZoomHistory[size_t(std::abs(FZoomLevel))] = saved;
      FView = ComputeView(BufferWidth(), BufferHeight(), FMapExtent, FEdgeFraction);
      Repaint();
    } else {
      FView = ComputeView(BufferWidth(), BufferHeight(), FMapExtent, FEdgeFraction);
    }
  } else if (viewLarge) {
    CheckZoomStep();
    EraseView();
    ++FZoomLevel;
    FZoomHistory[size_t(std::abs(FZoomLevel))] = saved;
    // A click zooms by 2 about the release point.
    FMapExtent = TSVOExtent{E.maxX - viewW / 4, E.maxY - viewH / 4, E.maxX + viewW / 4, E.maxY + viewH / 4};
    FView = ComputeView(BufferWidth(), BufferHeight(), FMapExtent, FEdgeFraction);
  } else {
    FMapExtent = saved;
  }
  RedrawMap();
}

void TSVOGISImage::ZoomOut() {
  auto alive = AliveLink();
  bool handled = false;
  if (FZoomLevel == 0) FZoomLevel = -1;
  if (FZoomLevel > 0) {
    SetViewExtent(FZoomHistory[size_t(FZoomLevel)]);
    EraseView();
    --FZoomLevel;
    OnZoomOut(this, mbLeft, TShiftState{}, FLastMouse.x, FLastMouse.y, handled);
    if (*alive && !handled) RedrawMap();
    return;
  }
  const int w = int(std::nearbyint(Width() / 4.0)), h = int(std::nearbyint(Height() / 4.0));
  const TDoublePoint a = ScreenToWorldPlain(-w, -h), b = ScreenToWorldPlain(Width() + w, Height() + h);
  --FZoomLevel;
  try {
    ZoomToRect(TSVOExtent{a.X, a.Y, b.X, b.Y});
  } catch (const ERangeError&) {
    ++FZoomLevel;
    throw;
  }
  if (*alive) OnZoomOut(this, mbLeft, TShiftState{}, FLastMouse.x, FLastMouse.y, handled);
}

void TSVOGISImage::ZoomToFirst() {
  FZoomLevel = 0;
  if (!FShapeLists.empty() || FImageLayerCount > 0)
    SetViewExtent(FZoomHistory[1]);
  else
    ResetExtents();
}

void TSVOGISImage::FitToAll() {
  if (FZoomLevel == 0) ResetExtents();
  // The lists' union at once: the map extent and the view come out as from one list after
  // the other, and a map of many lists is fitted at the cost of one.
  if (!FShapeLists.empty()) SetViewExtent(ListsExtent());
  for (TSVOImageLayer* layer : FImageLayers) {
    TSVOExtent e;
    layer->GetExtent(e);
    if (IsFiniteExtent(e)) SetViewExtent(e);
  }
}

void TSVOGISImage::ZoomAll() {
  FitToAll();
  RedrawMap();
}

// ---- scroll buttons -----------------------------------------------------------------------

TRect TSVOGISImage::ScrollButtonRect(int Code) {
  const int w = ClientWidth(), h = ClientHeight(), s = 15;
  switch (Code) {
    case 1: return Rect(0, h - s, s, h);                  // left, bottom-left corner
    case 2: return Rect(w - 2 * s, h - s, w - s, h);      // right, left of the corner
    case 3: return Rect(w - s, 0, w, s);                  // up, top-right corner
    case 4: return Rect(w - s, h - 2 * s, w, h - s);      // down, above the corner
    default: return Rect(w - s, h - s, w, h);             // full view, the corner
  }
}

int TSVOGISImage::ScrollButtonAt(int X, int Y) {
  for (int code = 1; code <= 5; ++code) {
    const TRect r = ScrollButtonRect(code);
    if (X > r.left && X < r.right - 1 && Y > r.top && Y < r.bottom - 1) return code;
  }
  return 0;
}

void TSVOGISImage::DrawScrollButtons() {
  if (!HandleAllocated() || !((FScrollable && FZoomLevel != 0) || FScrollAllwaysVisible)) return;
  static const UINT kinds[6] = {0, DFCS_SCROLLLEFT, DFCS_SCROLLRIGHT, DFCS_SCROLLUP, DFCS_SCROLLDOWN, DFCS_CAPTIONMAX};
  HDC dc = Canvas()->Handle();
  for (int code = 1; code <= 5; ++code) {
    TRect r = ScrollButtonRect(code);
    const UINT state = kinds[code] | (FScrollButton == code ? DFCS_PUSHED : 0);
    DrawFrameControl(dc, &r, code == 5 ? DFC_CAPTION : DFC_SCROLL, state);
  }
}

void TSVOGISImage::ScrollStep() {
  const double qx = std::fabs(FMapExtent.maxX - FMapExtent.minX) * FScrollPercent / 100;
  const double qy = std::fabs(FMapExtent.maxY - FMapExtent.minY) * FScrollPercent / 100;
  auto shift = [this](double dx, double dy) {
    FMapExtent.minX += dx;
    FMapExtent.maxX += dx;
    FMapExtent.minY += dy;
    FMapExtent.maxY += dy;
    if (FView.ScaleX != 0 && FView.ScaleY != 0) {
      FAnchor.x -= int(std::nearbyint(dx / FView.ScaleX));
      FAnchor.y += int(std::nearbyint(dy / FView.ScaleY));
    }
  };
  switch (FScrollButton) {
    case 1: shift(-qx, 0); break;
    case 2: shift(qx, 0); break;
    case 3: shift(0, qy); break;
    case 4: shift(0, -qy); break;
    case 5:
      ZoomToFirst();
      FAnchor.x += int(qx);
      FAnchor.y += int(qy);
      break;
    default: return;
  }
  RedrawMap();
}
