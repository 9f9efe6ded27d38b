// Image layers of the map control: georeferenced pictures drawn under the shape lists.

#include <algorithm>
#include <cmath>

#include "gis/GISImage.h"
#include "gis/GISShapeFunctions.h"
#include "platform/rtl/Exceptions.h"

namespace {

// A pixel coordinate as the platform takes it: the nearest int, the ends of the range for
// what lies beyond them.
int LayerPixelInt(double V) {
  if (!(V == V)) return 0;
  return int(std::clamp(V, -2147483648.0, 2147483647.0));
}

}  // namespace

// ---- the layer ------------------------------------------------------------------------------

TSVOImageLayer::TSVOImageLayer() : FPicture(std::make_unique<TBitmap>()) {}

TSVOImageLayer::~TSVOImageLayer() {
  if (TSVOGISImage* map = FImage) {
    auto& layers = map->FImageLayers;
    layers.erase(std::remove(layers.begin(), layers.end(), this), layers.end());
    map->FImageLayerCount = int(layers.size());
    if (layers.empty()) map->FImageAspect = false;
    map->LegendLayersChanged();
  }
}

void TSVOImageLayer::SetExtent(const TSVOExtent& Extent) {
  FExtentSet = false;
  TSVOGISObject::SetExtent(Extent);
  // An extent that is not all numbers spoils this layer only: the map's view keeps its own.
  if (FImage && IsFiniteExtent(FExtent)) FImage->SetViewExtent(FExtent);
  FExtentSet = true;
}

bool TSVOImageLayer::ScreenCorner(double& X, double& Y) const {
  if (!FImage) return false;
  const TSVOViewParams& v = FImage->View();
  X = std::nearbyint((FExtent.minX - v.Extent.minX) / v.ScaleX);
  Y = std::nearbyint((v.Extent.maxY - FExtent.maxY) / v.ScaleY);
  return std::isfinite(X) && std::isfinite(Y);
}

TPoint TSVOImageLayer::ScreenPosition() {
  double x = 0, y = 0;
  FScreenPosition = ScreenCorner(x, y) ? TPoint{LayerPixelInt(x), LayerPixelInt(y)} : TPoint{0, 0};
  return FScreenPosition;
}

bool TSVOImageLayer::OffsetInLayers(double& X, double& Y) const {
  if (!FImage || !(FImage->FImageResolutionX > 0) || !(FImage->FImageResolutionY > 0)) {
    X = Y = 0;
    return true;
  }
  const TSVOExtent& E = FImage->FLayersExtent;
  X = std::nearbyint((FExtent.minX - E.minX) / FImage->FImageResolutionX);
  Y = std::nearbyint((E.maxY - FExtent.maxY) / FImage->FImageResolutionY);
  return std::isfinite(X) && std::isfinite(Y);
}

TPoint TSVOImageLayer::ImageOffset() {
  ScreenPosition();
  double x = 0, y = 0;
  return OffsetInLayers(x, y) ? TPoint{LayerPixelInt(x), LayerPixelInt(y)} : TPoint{0, 0};
}

bool TSVOImageLayer::Draw() {
  TSVOGISImage* map = FImage;
  if (!map || !FVisible) return false;
  auto mapAlive = map->AliveLink();
  auto alive = FAlive.Watch();
  bool cancel = false;
  TBitmap* target = map->EnsureBitmap();
  if (map->FZoomLevel != 0) {
    // The geometry is worked out in doubles: a layer far below a pixel of the view, or a view
    // far beyond the picture, is no error, and a layer whose numbers give no rectangle is
    // left out (it spoils itself, never the map).
    const TSVOExtent& E = map->FLayersExtent;
    const double resX = map->FImageResolutionX, resY = map->FImageResolutionY;
    if (!(resX > 0) || !(resY > 0)) return false;
    const double imgW = std::nearbyint((E.maxX - E.minX) / resX);
    if (!(imgW >= 1 && std::isfinite(imgW))) return false;
    const double p = std::fabs(E.minX - E.maxX) / imgW;
    if (!(p > 0 && std::isfinite(p))) return false;
    ScreenPosition();
    double ox, oy;
    if (!OffsetInLayers(ox, oy)) return false;
    const TSVOExtent& V = map->View().Extent;
    const double left = std::nearbyint((V.minX - E.minX) / p) - ox;
    const double top = std::nearbyint((E.maxY - V.maxY) / p) - oy;
    const double right = std::nearbyint((V.maxX - E.minX) / p) - ox;
    const double bottom = std::nearbyint((E.maxY - V.minY) / p) - oy;
    if (!(std::isfinite(left) && std::isfinite(top) && std::isfinite(right) && std::isfinite(bottom))) return false;
    // A view inside one picture pixel still takes that pixel.
    const double width = std::max(std::fabs(left - right), 1.0), height = std::max(std::fabs(top - bottom), 1.0);
    FSourceRect = TRect{LayerPixelInt(left), LayerPixelInt(top), LayerPixelInt(width), LayerPixelInt(height)};
    OnBeforeDraw(map, this, cancel);
    if (!*mapAlive || !*alive) return false;
    if (FPicture->Empty() || cancel) return false;
    // The view's rectangle of the picture fills the map. Only its part on the picture is cut
    // out and resampled, into the same part of the map: zoomed out, the picture keeps its
    // place and size, and what is cut never exceeds the picture.
    const double cl = std::max(left, 0.0), ct = std::max(top, 0.0);
    const double cr = std::min(left + width, double(FPicture->Width()));
    const double cb = std::min(top + height, double(FPicture->Height()));
    if (!(cl < cr && ct < cb)) return false;
    const double tw = target->Width(), th = target->Height();
    const int dl = int(std::nearbyint((cl - left) / width * tw)), dr = int(std::nearbyint((cr - left) / width * tw));
    const int dt = int(std::nearbyint((ct - top) / height * th)), db = int(std::nearbyint((cb - top) / height * th));
    if (dr <= dl || db <= dt) return false;  // less than a pixel of the map
    const TRect source{int(cl), int(ct), int(cr), int(cb)};
    auto b1 = std::make_unique<TBitmap>();
    b1->SetPixelFormat(pf24bit);
    b1->SetSize(source.right - source.left, source.bottom - source.top);
    b1->Canvas()->CopyRect(TRect{0, 0, b1->Width(), b1->Height()}, FPicture->Canvas(), source);
    auto b2 = std::make_unique<TBitmap>();
    b2->SetPixelFormat(pf24bit);
    b2->SetSize(dr - dl, db - dt);
    b2->SetTransparent(FPicture->Transparent());
    b2->SetTransparentMode(FPicture->TransparentMode());
    if (FPicture->TransparentMode() == tmFixed) b2->SetTransparentColor(FPicture->TransparentColor());
    if (OnStretch.Assigned()) {
      OnStretch(this, b1.get(), b2.get());
      if (!*mapAlive || !*alive) return false;
    } else {
      const TResampleFilter& f = ResampleFilters[map->ImageStretchMethod()];
      Stretch(b1.get(), b2.get(), f.Filter, f.Support);
    }
    target->Canvas()->Draw(dl, dt, b2.get());
    return true;
  }
  const TRect& origin = map->FImageOrigin;
  FSourceRect = TRect{origin.left, origin.top, map->View().Width, map->View().Height};
  OnBeforeDraw(map, this, cancel);
  if (!*mapAlive || !*alive) return false;
  if (FPicture->Empty() || cancel) return false;
  // A corner that is no number, or so far off that the picture cannot reach the map, draws
  // nothing.
  double x, y;
  if (!ScreenCorner(x, y)) return false;
  ScreenPosition();
  const double w = target->Width(), h = target->Height();
  if (x >= w || y >= h || x + FPicture->Width() <= 0 || y + FPicture->Height() <= 0) return false;
  target->Canvas()->Draw(int(x), int(y), FPicture.get());
  return true;
}

// ---- the map's image list -------------------------------------------------------------------

TSVOImageLayer* TSVOGISImage::AttachImage(const TBitmap& Picture, const TSVOExtent& Extent) {
  auto layer = std::make_unique<TSVOImageLayer>();
  layer->FPicture->Assign(const_cast<TBitmap*>(&Picture));
  const int w = layer->FPicture->Width(), h = layer->FPicture->Height();
  if (w <= 0 || h <= 0 || !IsFiniteExtent(Extent) || !(Extent.maxX > Extent.minX) || !(Extent.maxY > Extent.minY))
    throw EInvalidOperation("An image layer needs a picture and an extent");
  EnsureBitmap();
  if (FShapeLists.empty() && FImageLayers.empty()) {
    FZoomLevel = 0;
    SetViewExtent(ClearedExtent);
  }
  FImageResolutionX = (Extent.maxX - Extent.minX) / w;
  FImageResolutionY = (Extent.maxY - Extent.minY) / h;
  TSVOImageLayer* l = layer.release();
  l->SetImage(this);
  l->SetCanvas(FBitmap->Canvas());
  l->SetInImage(true);
  FImageLayers.push_back(l);
  FImageLayerCount = int(FImageLayers.size());
  FImageAspect = true;
  l->SetExtent(Extent);
  ComputeLayersExtent();
  ZoomAll();
  LegendLayersChanged();
  return l;
}

void TSVOGISImage::RemoveImageLayer(TSVOImageLayer* Layer) {
  if (Layer && std::find(FImageLayers.begin(), FImageLayers.end(), Layer) != FImageLayers.end()) delete Layer;
}

void TSVOGISImage::DrawImageLayers() {
  auto alive = AliveLink();
  for (size_t i = 0; i < FImageLayers.size(); ++i) {
    TSVOImageLayer* layer = FImageLayers[i];
    layer->SetCanvas(FBitmap->Canvas());
    layer->Draw();
    if (!*alive) return;
  }
}
