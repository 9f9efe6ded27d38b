// Image layers of the map control: georeferenced pictures drawn under the shape lists.

#include <algorithm>
#include <cmath>

#include "gis/GISImage.h"
#include "gis/GISShapeFunctions.h"
#include "platform/rtl/Exceptions.h"

namespace {

int RoundEven(double V) {
  const double r = std::nearbyint(V);
  if (!(r > -2147483648.0 && r < 2147483647.0)) throw ERangeError("Range check error");
  return int(r);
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
  if (FImage) FImage->SetViewExtent(FExtent);
  FExtentSet = true;
}

TPoint TSVOImageLayer::ScreenPosition() {
  FScreenPosition = FImage ? FImage->WorldToScreen(DoublePoint(FExtent.minX, FExtent.maxY)) : TPoint{0, 0};
  return FScreenPosition;
}

TPoint TSVOImageLayer::ImageOffset() {
  ScreenPosition();
  if (!FImage || !(FImage->FImageResolutionX > 0) || !(FImage->FImageResolutionY > 0)) return TPoint{0, 0};
  const TSVOExtent& E = FImage->FLayersExtent;
  return TPoint{RoundEven((FExtent.minX - E.minX) / FImage->FImageResolutionX),
                RoundEven((E.maxY - FExtent.maxY) / FImage->FImageResolutionY)};
}

bool TSVOImageLayer::Draw() {
  TSVOGISImage* map = FImage;
  if (!map || !FVisible) return false;
  auto mapAlive = map->AliveLink();
  auto alive = FAlive.Watch();
  bool cancel = false;
  TBitmap* target = map->Bitmap();
  if (map->FZoomLevel != 0) {
    const TSVOExtent& E = map->FLayersExtent;
    const double resX = map->FImageResolutionX, resY = map->FImageResolutionY;
    if (!(resX > 0) || !(resY > 0)) return false;
    const int imgW = RoundEven((E.maxX - E.minX) / resX);
    if (imgW == 0) return false;
    const double p = std::fabs(E.minX - E.maxX) / imgW;
    const TPoint o = ImageOffset();
    const TSVOExtent& V = map->View().Extent;
    const int left = RoundEven((V.minX - E.minX) / p) - o.x;
    const int top = RoundEven((E.maxY - V.maxY) / p) - o.y;
    const int right = RoundEven((V.maxX - E.minX) / p) - o.x;
    const int bottom = RoundEven((E.maxY - V.minY) / p) - o.y;
    // A view inside one picture pixel still takes that pixel.
    const int width = std::max(std::abs(left - right), 1), height = std::max(std::abs(top - bottom), 1);
    FSourceRect = TRect{left, top, width, height};
    OnBeforeDraw(map, this, cancel);
    if (!*mapAlive || !*alive) return false;
    if (FPicture->Empty() || cancel) return false;
    auto b1 = std::make_unique<TBitmap>();
    b1->SetPixelFormat(pf24bit);
    b1->SetSize(width, height);
    b1->Canvas()->CopyRect(TRect{0, 0, width, height}, FPicture->Canvas(),
                           TRect{left, top, left + width, top + height});
    auto b2 = std::make_unique<TBitmap>();
    b2->SetPixelFormat(pf24bit);
    b2->SetSize(target->Width(), target->Height());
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
    target->Canvas()->Draw(0, 0, b2.get());
    return true;
  }
  const TRect& origin = map->FImageOrigin;
  FSourceRect = TRect{origin.left, origin.top, map->View().Width, map->View().Height};
  OnBeforeDraw(map, this, cancel);
  if (!*mapAlive || !*alive) return false;
  if (FPicture->Empty() || cancel) return false;
  const TPoint at = ScreenPosition();
  target->Canvas()->Draw(at.x, at.y, FPicture.get());
  return true;
}

// ---- the map's image list -------------------------------------------------------------------

TSVOImageLayer* TSVOGISImage::AttachImage(const TBitmap& Picture, const TSVOExtent& Extent) {
  auto layer = std::make_unique<TSVOImageLayer>();
  layer->FPicture->Assign(const_cast<TBitmap*>(&Picture));
  const int w = layer->FPicture->Width(), h = layer->FPicture->Height();
  if (w <= 0 || h <= 0 || !(Extent.maxX > Extent.minX) || !(Extent.maxY > Extent.minY))
    throw EInvalidOperation("An image layer needs a picture and an extent");
  Bitmap();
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
