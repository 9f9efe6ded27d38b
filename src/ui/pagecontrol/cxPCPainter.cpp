// The painter base: the painter's view of its control, geometry by tab position, the clip stack,
// colours, the layout of a tab's image and caption and their drawing; the unit routines that
// painters use.

#include <algorithm>

#include "platform/gdi/DC.h"
#include "platform/gdi/Objects.h"
#include "platform/gdi/SysColors.h"
#include "platform/gdi/Regions.h"
#include "platform/gdi/Text.h"
#include "platform/vcl/ImgList.h"
#include "ui/foundation/dxThemeManager.h"
#include "ui/pagecontrol/cxPCInternal.h"

using namespace bx_ui_pagecontrol;

namespace {

// Whether the system's hot-tracking colour is used for hot tabs; found once from the platform
// version (see DetectHotLightColorSupport).
int GHotLightColorSupport = -1;

std::unique_ptr<TcxScreenCanvas>& MeasureCanvasHolder() {
  static std::unique_ptr<TcxScreenCanvas> Canvas;
  return Canvas;
}

}  // namespace

// ---- Hot-light colour ----------------------------------------------------------------------------

void DetectHotLightColorSupport() {
  OSVERSIONINFO Info{};
  Info.dwOSVersionInfoSize = sizeof(OSVERSIONINFO);
  bool Supported = false;
  if (GetVersionEx(&Info)) {
    if (Info.dwPlatformId == VER_PLATFORM_WIN32_WINDOWS) Supported = Info.dwMinorVersion != 0;
    else if (Info.dwPlatformId == VER_PLATFORM_WIN32_NT) Supported = Info.dwMajorVersion == 5;
  }
  GHotLightColorSupport = Supported ? 1 : 0;
}

bool IsHotLightColorSupported() {
  if (GHotLightColorSupport < 0) DetectHotLightColorSupport();
  return GHotLightColorSupport == 1;
}

// ---- Unit routines ----------------------------------------------------------------------------------

bool IsTabTextVertical(TcxCustomTabControl* AControl) {
  return IsVerticalPosition(AControl->TabPosition()) != AControl->Rotate();
}

int GetTabTextOrientation(TcxCustomTabControl* AControl) {
  if (!IsTabTextVertical(AControl)) return cxTextHorizontal;
  return AControl->Options().Contains(pcoTopToBottomText) ? cxTextTopToBottom : cxTextBottomToTop;
}

int GetTabImageRotation(TcxCustomTabControl* AControl) {
  return AControl->Painter()->IsNativePainting() ? 0 : GetTabTextOrientation(AControl);
}

bool NeedsRotatedTabText(TcxCustomTabControl* AControl) {
  return !AControl->Painter()->IsNativePainting() && IsTabTextVertical(AControl);
}

bool IsBottomToTopTabOrder(TcxCustomTabControl* AControl) {
  return IsVerticalPosition(AControl->TabPosition()) && !AControl->Rotate() &&
         !AControl->Options().Contains(pcoTopToBottomText);
}

bool IsRightToLeftTabOrder(TcxCustomTabControl* AControl) {
  return !IsVerticalPosition(AControl->TabPosition()) && AControl->Rotate() &&
         AControl->Options().Contains(pcoTopToBottomText);
}

TRect RotateMarginsForTabPosition(const TRect& M, TcxTabPosition APosition) {
  switch (APosition) {
    case tpBottom: return TRect{M.right, M.bottom, M.left, M.top};
    case tpLeft: return TRect{M.top, M.right, M.bottom, M.left};
    case tpRight: return TRect{M.bottom, M.left, M.top, M.right};
    default: return M;
  }
}

void ExtendRectByOffsets(TRect& R, const TRect& AOffsets) {
  R.left += AOffsets.left;
  R.top += AOffsets.top;
  R.right += AOffsets.right;
  R.bottom += AOffsets.bottom;
}

int GetPointCoordinate(const TPoint& P, bool AVertical) { return AVertical ? P.y : P.x; }

void SetPointCoordinate(TPoint& P, bool AVertical, int AValue) { (AVertical ? P.y : P.x) = AValue; }

void SetRectEdge(TRect& R, bool ALeftTopSide, bool AVertical, int AValue) {
  if (ALeftTopSide) (AVertical ? R.top : R.left) = AValue;
  else (AVertical ? R.bottom : R.right) = AValue;
}

bool IsEitherButton(TcxPCNavigatorButton A1, TcxPCNavigatorButton A2, TcxPCNavigatorButton AButton) {
  return AButton == A1 || AButton == A2;
}

int CountNavigatorButtons(TcxPCNavigatorButtons AButtons) {
  int N = 0;
  for (int B = nbTopLeft; B <= nbClose; ++B) N += AButtons.Contains(TcxPCNavigatorButton(B));
  return N;
}

TcxPCNavigatorButton FirstNavigatorButton(TcxPCNavigatorButtons AButtons) {
  for (int B = nbTopLeft; B <= nbClose; ++B)
    if (AButtons.Contains(TcxPCNavigatorButton(B))) return TcxPCNavigatorButton(B);
  return nbTopLeft;
}

TcxCanvas& GetMeasureCanvas() {
  auto& Holder = MeasureCanvasHolder();
  if (!Holder) Holder = std::make_unique<TcxScreenCanvas>();
  return *Holder;
}

void cxFreeMeasureCanvas() { MeasureCanvasHolder().reset(); }

TSize GetTabCaptionExtent(TcxTab* ATab, const String& ACaption, TFont* AFont) {
  TcxCanvas& Canvas = GetMeasureCanvas();
  if (AFont) Canvas.SetFont(*AFont);
  else ATab->TabControl()->PrepareTabFont(ATab, Canvas);
  TRect R{0, 0, 0, 0};
  DrawText(Canvas.Handle(), ACaption, &R, DT_CALCRECT | DT_SINGLELINE);
  return TSize{R.right - R.left, R.bottom - R.top};
}

void ValidateRectSize(TRect& R) {
  if (R.right < R.left) R.right = R.left;
  if (R.bottom < R.top) R.bottom = R.top;
}

bool HasImages(TCustomImageList* AImages) { return AImages && AImages->Count() > 0; }

void PrepareImageBitmap(TBitmap& ABitmap, TcxCanvas& ACanvas, const TSize& ASize, TColor AColor) {
  ABitmap.SetSize(ASize.cx, ASize.cy);
  TCanvas* C = ABitmap.Canvas();
  C->SetFont(&ACanvas.GetFont());
  C->SetPen(&ACanvas.GetPen());
  C->SetBrush(&ACanvas.GetBrush());
  C->Brush()->SetColor(AColor);
  C->Brush()->SetStyle(bsSolid);
  C->FillRect(TRect{0, 0, ASize.cx, ASize.cy});
}

// ---- TcxPCPainterParentInfo ------------------------------------------------------------------------

TWinControl* TcxPCPainterParentInfo::ActivePage() const { return FControl->GetMainPage(); }
TcxCanvas* TcxPCPainterParentInfo::Canvas() const { return FControl->Canvas(); }
TFont* TcxPCPainterParentInfo::Font() const { return FControl->Font(); }
TColor TcxPCPainterParentInfo::Color() const { return FControl->Color(); }
int TcxPCPainterParentInfo::Width() const { return FControl->Width(); }
int TcxPCPainterParentInfo::Height() const { return FControl->Height(); }
TRect TcxPCPainterParentInfo::TopLeftRowsBounds() const { return FControl->TopLeftRowsBounds(); }
TRect TcxPCPainterParentInfo::BottomRightRowsBounds() const { return FControl->BottomRightRowsBounds(); }
bool TcxPCPainterParentInfo::HideTabs() const { return FControl->HideTabs(); }
int TcxPCPainterParentInfo::ImageBorder() const { return FControl->ImageBorder(); }
bool TcxPCPainterParentInfo::MultiLine() const { return FControl->MultiLine(); }
TcxPCNavigatorPosition TcxPCPainterParentInfo::NavigatorPosition() const { return FControl->NavigatorPosition(); }
TcxPCOptions TcxPCPainterParentInfo::Options() const { return FControl->Options(); }
bool TcxPCPainterParentInfo::RaggedRight() const { return FControl->RaggedRight(); }
bool TcxPCPainterParentInfo::Rotate() const { return FControl->Rotate(); }
bool TcxPCPainterParentInfo::ScrollOpposite() const { return FControl->ScrollOpposite(); }
bool TcxPCPainterParentInfo::ShowFrame() const { return FControl->ShowFrame(); }
int TcxPCPainterParentInfo::TabHeight() const { return FControl->TabHeight(); }
TcxTabPosition TcxPCPainterParentInfo::TabPosition() const { return FControl->TabPosition(); }
TcxTabSlants* TcxPCPainterParentInfo::TabSlants() const { return FControl->TabSlants(); }
int TcxPCPainterParentInfo::TabWidth() const { return FControl->TabWidth(); }
int TcxPCPainterParentInfo::MainTabVisibleIndex() const { return FControl->MainTabVisibleIndex(); }
TcxPCNavigatorButtons TcxPCPainterParentInfo::NavigatorButtons() const { return FControl->NavigatorButtons(); }

TcxPCNavigatorButtonState TcxPCPainterParentInfo::NavigatorButtonState(TcxPCNavigatorButton AButton) const {
  return FControl->NavigatorButtonState(AButton);
}

TColor TcxPCPainterParentInfo::PageColor(int AVisibleIndex) const {
  TWinControl* Page = TabPage(AVisibleIndex);
  return Page ? Page->Color() : FControl->Color();
}

TWinControl* TcxPCPainterParentInfo::TabPage(int AVisibleIndex) const {
  return FControl->GetTabPage(FControl->VisibleTabList()->TabIndexAt(AVisibleIndex));
}

int TcxPCPainterParentInfo::RowCount() const { return FControl->RowCount(); }
int TcxPCPainterParentInfo::TopLeftRowCount() const { return FControl->TopLeftRowCount(); }

bool TcxPCPainterParentInfo::HasOppositeRows() const {
  if (FControl->TabPosition() == tpTop || FControl->TabPosition() == tpLeft)
    return FControl->TopLeftRowCount() != FControl->RowCount();
  return FControl->TopLeftRowCount() != 0;
}

TcxTab* TcxPCPainterParentInfo::VisibleTabs(int AVisibleIndex) const {
  return FControl->VisibleTabList()->GetTab(AVisibleIndex);
}

int TcxPCPainterParentInfo::VisibleTabCount() const { return FControl->VisibleTabList()->Count(); }

// ---- TcxPCCustomPainter: construction and geometry -----------------------------------------------------

TcxPCCustomPainter::TcxPCCustomPainter(TcxCustomTabControl* AParent)
    : FParentInfo(std::make_unique<TcxPCPainterParentInfo>(AParent)), FParentControl(AParent) {}

TcxPCCustomPainter::~TcxPCCustomPainter() {
  for (HRGN R : FClipRegions)
    if (R) DeleteObject(R);
}

TcxCanvas* TcxPCCustomPainter::Canvas() const { return FParentControl->Canvas(); }

void TcxPCCustomPainter::GetTabCorrection(int, TRect& AOffsets) { AOffsets = cxEmptyRect; }

TColor TcxPCCustomPainter::GetPageColor() {
  const int Main = FParentInfo->MainTabVisibleIndex();
  return Main == -1 ? FParentControl->Color() : FParentInfo->PageColor(Main);
}

void TcxPCCustomPainter::GetPageBounds(TRect& AMargins) {
  GetFrameBounds(AMargins);
  if (!IsFramePainted()) return;
  const int W = GetFrameWidth();
  AMargins = TRect{AMargins.left + W, AMargins.top + W, AMargins.right + W, AMargins.bottom + W};
}

void TcxPCCustomPainter::GetFrameBounds(TRect& AMargins) {
  AMargins = cxEmptyRect;
  TcxCustomTabControl* C = FParentControl;
  if (C->HideTabs() || C->RowCount() == 0) return;
  const TRect T = C->TopLeftRowsBounds(), B = C->BottomRightRowsBounds();
  const bool Opposite = C->TopLeftRowCount() != C->RowCount();
  switch (C->TabPosition()) {
    case tpTop:
      AMargins.top = T.bottom;
      if (Opposite) AMargins.bottom = C->Height() - B.top;
      break;
    case tpBottom:
      AMargins.top = C->Height() - B.top;
      if (C->TopLeftRowCount() != 0) AMargins.bottom = T.bottom;
      break;
    case tpLeft:
      AMargins.top = T.right;
      if (Opposite) AMargins.bottom = C->Width() - B.left;
      break;
    case tpRight:
      AMargins.top = C->Width() - B.left;
      if (C->TopLeftRowCount() != 0) AMargins.bottom = T.right;
      break;
  }
}

std::unique_ptr<TcxRegion> TcxPCCustomPainter::GetTabClipRegion(int AVisibleIndex) {
  return TcxRegion::CreateFromRect(FParentInfo->VisibleTabs(AVisibleIndex)->GetVisibleBounds());
}

void TcxPCCustomPainter::GetTabThemeParams(int, int& APart, int& AState) {
  APart = 0;
  AState = 0;
}

bool TcxPCCustomPainter::IsFramePainted() { return FParentControl->ShowFrame(); }

TRect TcxPCCustomPainter::GetPageBoundsRect() {
  TRect M;
  GetPageBounds(M);
  TRect R = CalculateRectFromMargins(TRect{0, 0, FParentControl->Width(), FParentControl->Height()}, M,
                                     FParentControl->TabPosition());
  ValidateRectSize(R);
  return R;
}

TRect TcxPCCustomPainter::GetFrameBoundsRect() {
  TRect M;
  GetFrameBounds(M);
  TRect R = CalculateRectFromMargins(TRect{0, 0, FParentControl->Width(), FParentControl->Height()}, M,
                                     FParentControl->TabPosition());
  ValidateRectSize(R);
  return R;
}

TRect TcxPCCustomPainter::CalculateRectFromMargins(const TRect& ABounds, const TRect& AMargins,
                                                   TcxTabPosition APosition) {
  TRect R = ABounds;
  const TRect M = RotateMarginsForTabPosition(AMargins, APosition);
  DeflateRectByMargins(R, M);
  return R;
}

void TcxPCCustomPainter::MapPointToTabPosition(const TRect& R, TPoint& P, TcxTabPosition APosition) {
  const int X = P.x, Y = P.y;
  switch (APosition) {
    case tpTop: break;
    case tpBottom: P.y = R.bottom + R.top - Y - 1; break;
    case tpLeft: P = TPoint{Y + R.right - R.bottom, R.bottom + R.left - X - 1}; break;
    case tpRight: P = TPoint{R.bottom + R.left - Y - 1, R.bottom + R.left - X - 1}; break;
  }
}

void TcxPCCustomPainter::MapPolylineToTabPosition(const TRect& R, std::vector<TPoint>& APoints,
                                                  TcxTabPosition APosition) {
  for (TPoint& P : APoints) MapPointToTabPosition(R, P, APosition);
}

void TcxPCCustomPainter::DrawPolyline(const std::vector<TPoint>& APoints, TColor AColor) {
  if (APoints.empty()) return;
  TcxCanvas* C = Canvas();
  C->GetPen().SetColor(AColor);
  C->GetPen().SetStyle(psSolid);
  C->GetPen().SetWidth(1);
  C->Polyline(APoints);
  const TPoint& Last = APoints.back();
  C->MoveTo(Last.x, Last.y);
  C->LineTo(Last.x + 1, Last.y + 1);
}

void TcxPCCustomPainter::DrawPolylineForTabPosition(const TRect& R, const std::vector<TPoint>& APoints,
                                                    TColor AColor, TcxTabPosition APosition) {
  std::vector<TPoint> Points(APoints);
  MapPolylineToTabPosition(R, Points, APosition);
  DrawPolyline(Points, AColor);
}

// ---- Clip stack ---------------------------------------------------------------------------------------

void TcxPCCustomPainter::SaveClipRegion() {
  HDC DC = Canvas()->Handle();
  HRGN R = CreateRectRgn(0, 0, 0, 0);
  if (GetClipRgn(DC, R) != 1) {
    DeleteObject(R);
    R = nullptr;
  }
  FClipRegions.push_back(R);
}

void TcxPCCustomPainter::RestoreClipRegion() {
  if (FClipRegions.empty()) return;
  HRGN R = FClipRegions.back();
  FClipRegions.pop_back();
  SelectClipRgn(Canvas()->Handle(), R);
  if (R) DeleteObject(R);
}

bool TcxPCCustomPainter::SetClipRect(const TRect& R, bool AIntersect) {
  if (RectIsEmpty(R) || (AIntersect && !Canvas()->RectVisible(R))) return false;
  SaveClipRegion();
  if (AIntersect) {
    Canvas()->IntersectClipRect(R);
  } else {
    TcxRegion Region(R);
    Canvas()->SetClipRegion(Region, roSet);
  }
  return true;
}

void TcxPCCustomPainter::InvalidateRect(const TRect& R) { FParentControl->InvalidateArea(R, false); }

void TcxPCCustomPainter::InvalidateTab(int AVisibleIndex) {
  InvalidateRect(FParentInfo->VisibleTabs(AVisibleIndex)->GetVisibleBounds());
}

void TcxPCCustomPainter::InvalidateTabRowGroup(int AVisibleIndex) {
  TcxTab* Tab = FParentInfo->VisibleTabs(AVisibleIndex);
  InvalidateRect(Tab->RowPosition() < FParentControl->TopLeftRowCount() ? FParentControl->TopLeftRowsBounds()
                                                                         : FParentControl->BottomRightRowsBounds());
}

bool TcxPCCustomPainter::IsOwnerDrawTabs() {
  return FParentControl->OwnerDraw() && FParentControl->OnDrawTab.Assigned();
}

bool TcxPCCustomPainter::DoOwnerDrawTab(int AVisibleIndex) {
  bool DefaultDraw = true;
  FParentControl->OnDrawTab(FParentControl, FParentInfo->VisibleTabs(AVisibleIndex), DefaultDraw);
  return !DefaultDraw;
}

// ---- Painting -----------------------------------------------------------------------------------------

void TcxPCCustomPainter::PaintTabControl() {
  if (!FParentControl->HideTabs()) {
    DrawNavigatorButtons();
    DrawTabs();
  }
  DrawPageArea();
}

void TcxPCCustomPainter::DrawPageArea() {
  if (IsFramePainted()) DrawFrame();
  FillPageArea();
  Canvas()->ExcludeClipRect(GetFrameBoundsRect());
}

void TcxPCCustomPainter::FillPageArea() { Canvas()->FillRect(GetPageBoundsRect(), GetPageColor()); }

// ---- Tab content ------------------------------------------------------------------------------------------

namespace {

// A rectangle of (along, across) placed at AStart along the caption direction of the base
// rectangle, centred across between its edges less the margins.
TRect PlaceContentItem(const TRect& R, int ADirection, int AStart, int AAlong, int AAcross, const TRect& AMargins) {
  TRect Item;
  if (ADirection == cxTextHorizontal) {
    const int Room = (R.bottom - AMargins.bottom) - (R.top + AMargins.top);
    Item.left = R.left + AStart;
    Item.right = Item.left + AAlong;
    Item.top = R.top + AMargins.top + (Room - AAcross) / 2;
    Item.bottom = Item.top + AAcross;
  } else if (ADirection == cxTextBottomToTop) {
    // Reading upwards: the margin's top lies at the left.
    const int Room = (R.right - AMargins.bottom) - (R.left + AMargins.top);
    Item.bottom = R.bottom - AStart;
    Item.top = Item.bottom - AAlong;
    Item.left = R.left + AMargins.top + (Room - AAcross) / 2;
    Item.right = Item.left + AAcross;
  } else {
    // Reading downwards: the margin's top lies at the right.
    const int Room = (R.right - AMargins.top) - (R.left + AMargins.bottom);
    Item.top = R.top + AStart;
    Item.bottom = Item.top + AAlong;
    Item.right = R.right - AMargins.top - (Room - AAcross) / 2;
    Item.left = Item.right - AAcross;
  }
  return Item;
}

int AlignmentShift(int ALength, int ARoom, int AAlignment) {
  switch (AAlignment) {
    case 0: return 0;
    case 1: return ARoom - ALength;
    default: return (ARoom - ALength) / 2;
  }
}

}  // namespace

void TcxPCCustomPainter::CalculateTabContentLayout(int AVisibleIndex) {
  TcxCustomTabControl* C = FParentControl;
  TcxTab* Tab = FParentInfo->VisibleTabs(AVisibleIndex);
  const bool Native = IsNativePainting();
  const bool PushButtons = HasPushButtonTabs();
  const int ContentPosition = Tab->GetContentPosition();

  TRect R = Tab->GetBounds();
  if (Native) {
    int W = RectWidth(R), H = RectHeight(R);
    if (IsTabTextVertical(C)) std::swap(W, H);
    R = TRect{0, 0, W, H};
  }
  int W = RectWidth(R), H = RectHeight(R);
  if (NeedsRotatedTabText(C)) std::swap(W, H);

  const bool HasImage = HasTabImage(AVisibleIndex);
  const TSize ImageSize = GetImageSize();
  int A = 0;
  if (HasImage) {
    A = 2 * C->ImageBorder() + ImageSize.cx;
    if (!Tab->Caption().empty()) A += GetImageTextDistance();
  }

  auto AdjustOffsets = [&](int& Before, int& After) {
    if (Native && (ContentPosition == 2 || ContentPosition == 9 || ContentPosition == 12)) std::swap(Before, After);
    if (PushButtons && HasImage && GetTabTextOrientation(C) == cxTextBottomToTop) {
      ++Before;
      --After;
    }
    if (PushButtons && IsTabPressedLook(AVisibleIndex)) {
      --Before;
      ++After;
    }
  };
  int Before, After;
  GetTabTextOffsets(AVisibleIndex, Before, After);
  AdjustOffsets(Before, After);
  W -= Before + After;

  const TSize Extent = GetTabCaptionExtent(Tab, Tab->Caption(), &Canvas()->GetFont());
  bool Compressed = false;
  if (W - A < Extent.cx) {
    Compressed = true;
    W += Before + After;
    GetTabCompressedTextOffsets(AVisibleIndex, Before, After);
    AdjustOffsets(Before, After);
    W -= Before + After;
  }

  // The caption shortened with an ellipsis to the room left beside the image.
  int CaptionWidth = 0, CaptionHeight = 0;
  if (!Tab->Caption().empty()) {
    String Shortened = Tab->Caption();
    TRect M{0, 0, std::max(W - A, 0), std::max(H, 0)};
    DrawTextEx(Canvas()->Handle(), &Shortened, &M, DT_CALCRECT | DT_SINGLELINE | DT_END_ELLIPSIS | DT_MODIFYSTRING,
               nullptr);
    CaptionWidth = RectWidth(M);
    CaptionHeight = RectHeight(M);
    if (CaptionWidth > W - A || Shortened == "&...") CaptionWidth = 0;
    if (CaptionHeight > H) CaptionHeight = 0;
  }

  TRect ImageMargins, TextMargins;
  GetTabImageMargins(AVisibleIndex, ImageMargins);
  GetTabTextMargins(AVisibleIndex, TextMargins);
  auto ShiftDown = [](TRect& M) {
    ++M.top;
    --M.bottom;
  };
  if (PushButtons) {
    const bool Pressed = IsTabPressedLook(AVisibleIndex);
    if (GetTabImageRotation(C) == 2 ? !Pressed : Pressed) {
      ShiftDown(ImageMargins);
      ShiftDown(TextMargins);
    }
  } else if (C->Rotate()) {
    ImageMargins.top = ImageMargins.bottom = 0;
    TextMargins.top = TextMargins.bottom = 0;
  }
  if (MirrorsTabMargins() && (ContentPosition == 5 || ContentPosition == 7 || ContentPosition == 10)) {
    std::swap(ImageMargins.top, ImageMargins.bottom);
    std::swap(TextMargins.top, TextMargins.bottom);
  }

  const int Direction = Native ? cxTextHorizontal : GetTabTextOrientation(C);
  int Start = Before;
  if (!Compressed && !(HasImage && C->Rotate()))
    Start += AlignmentShift(A + CaptionWidth, W, C->TabCaptionAlignment());
  TRect ImageRect = cxEmptyRect, TextRect = cxEmptyRect;
  if (HasImage) {
    ImageRect = PlaceContentItem(R, Direction, Start + C->ImageBorder(), ImageSize.cx, ImageSize.cy, ImageMargins);
    Start += GetImageTextDistance() + 2 * C->ImageBorder() + ImageSize.cx;
  }
  if (CaptionWidth >= 1) {
    if (!Compressed && HasImage && C->Rotate())
      Start += AlignmentShift(CaptionWidth, Before + W - Start, C->TabCaptionAlignment());
    TextRect = PlaceContentItem(R, Direction, Start, CaptionWidth, CaptionHeight, TextMargins);
  }
  SetTabContentRects(AVisibleIndex, ImageRect, TextRect);
}

void TcxPCCustomPainter::RenderCaption(TBitmap* ABitmap, int AVisibleIndex, bool ANative, bool AEnabled,
                                       TColor ABackground) {
  TcxTab* Tab = FParentInfo->VisibleTabs(AVisibleIndex);
  const TRect& TextRect = FTabContentRects.TextRect;
  TRect R = TextRect;
  if (ANative) {
    ABitmap->Canvas()->SetFont(&Canvas()->GetFont());
  } else {
    TSize Size{RectWidth(TextRect), RectHeight(TextRect)};
    if (NeedsRotatedTabText(FParentControl)) std::swap(Size.cx, Size.cy);
    PrepareImageBitmap(*ABitmap, *Canvas(), Size, ABackground);
    R = TRect{0, 0, Size.cx, Size.cy};
  }
  PrepareTabTextBitmap(ABitmap, TextRect, AVisibleIndex);
  TCanvas* BC = ABitmap->Canvas();
  BC->Brush()->SetStyle(bsClear);
  HDC DC = BC->Handle();
  const UINT Flags = DT_SINGLELINE | DT_END_ELLIPSIS;
  if (ANative && AEnabled) {
    int Part, State;
    GetTabThemeParams(AVisibleIndex, Part, State);
    DrawThemeTextAnsi(OpenCachedTheme(tokTab), DC, Part, State, Tab->Caption(), Flags, R);
    return;
  }
  if (!AEnabled) {
    BC->Font()->SetColor(GetDisabledTextHighlightColor());
    TRect Shifted = OffsetRectBy(R, 1, 1);
    DrawText(BC->Handle(), Tab->Caption(), &Shifted, Flags);
    BC->Font()->SetColor(GetDisabledTextShadowColor());
  }
  DrawText(BC->Handle(), Tab->Caption(), &R, Flags);
}

void TcxPCCustomPainter::DrawTabImageAndText(int AVisibleIndex) {
  TcxCustomTabControl* C = FParentControl;
  TcxTab* Tab = FParentInfo->VisibleTabs(AVisibleIndex);
  FTabContentRects.TabVisibleIndex = AVisibleIndex;
  C->PrepareTabFont(Tab, *Canvas());
  CalculateTabContentLayout(AVisibleIndex);
  const TColor Background = GetTabColor(AVisibleIndex);
  const bool Enabled = Tab->RealEnabled();
  const bool Native = IsNativePainting();

  const int ImageIndex = C->GetTabImageIndex(Tab->Index());
  if (ImageIndex != -1) {
    if (Native) {
      TcxCanvas BitmapCanvas(Tab->CreateDrawingBitmap()->Canvas());
      C->ImageList()->Draw(BitmapCanvas, FTabContentRects.ImageRect.left, FTabContentRects.ImageRect.top, Enabled,
                           Background, ImageIndex);
    } else {
      C->ImageList()->Draw(*Canvas(), FTabContentRects.ImageRect.left, FTabContentRects.ImageRect.top, Enabled,
                           Background, ImageIndex);
    }
  }

  if (!Tab->Caption().empty() && !RectIsEmpty(FTabContentRects.TextRect)) DrawCaption(AVisibleIndex, Enabled, Background);
  ExcludeTabContentFromClip(AVisibleIndex);
}

void TcxPCCustomPainter::DrawCaption(int AVisibleIndex, bool AEnabled, TColor ABackground) {
  TcxCustomTabControl* C = FParentControl;
  TcxTab* Tab = FParentInfo->VisibleTabs(AVisibleIndex);
  const bool Native = IsNativePainting();
  const bool Enabled = AEnabled;
  const TColor Background = ABackground;
  const TPoint At{FTabContentRects.TextRect.left, FTabContentRects.TextRect.top};
  if (NeedsRotatedTabText(C)) {
    TBitmap* Cached = GetTabCaptionBitmap(AVisibleIndex);
    if (!Cached) {
      Cached = CreateTabCaptionBitmap(AVisibleIndex);
      RenderCaption(Cached, AVisibleIndex, false, Enabled, Background);
      TcxCanvas::RotateBitmap(*Cached, GetTabTextOrientation(C));
    }
    Canvas()->DrawGraphic(At.x, At.y, Cached);
  } else if (Native) {
    RenderCaption(Tab->CreateDrawingBitmap(), AVisibleIndex, true, Enabled, Background);
  } else {
    TBitmap Bitmap;
    Bitmap.SetPixelFormat(pf32bit);
    RenderCaption(&Bitmap, AVisibleIndex, false, Enabled, Background);
    Canvas()->DrawGraphic(At.x, At.y, &Bitmap);
  }
}

void TcxPCCustomPainter::ExcludeTabContentFromClip(int AVisibleIndex) {
  if (IsNativePainting()) return;
  auto Content = TcxRegion::CreateFromRect(FTabContentRects.TextRect);
  TcxRegion Image(FTabContentRects.ImageRect);
  Content->CombineRegion(Image, roAdd);
  auto TabRegion = GetTabClipRegion(AVisibleIndex);
  Content->CombineRegion(*TabRegion, roIntersect);
  Canvas()->SetClipRegion(Content, roSubtract);
}

TBitmap* TcxPCCustomPainter::CreateTabCaptionBitmap(int AVisibleIndex) {
  return FParentInfo->VisibleTabs(AVisibleIndex)->CreateCaptionBitmap();
}

TBitmap* TcxPCCustomPainter::GetTabCaptionBitmap(int AVisibleIndex) {
  return FParentInfo->VisibleTabs(AVisibleIndex)->CaptionBitmap();
}

// ---- Colours and measures ----------------------------------------------------------------------------

TColor TcxPCCustomPainter::GetHotTrackColor() {
  return IsHotLightColorSupported() ? TColor(GetSysColor(COLOR_HOTLIGHT)) : TColor(RGB(0, 0, 255));
}

TColor TcxPCCustomPainter::GetTabTextColor(int AVisibleIndex) {
  TcxTab* Tab = FParentInfo->VisibleTabs(AVisibleIndex);
  if (Tab->Highlighted()) return GetHighlightedTabTextColor(AVisibleIndex, FParentControl->Font()->Color());
  if (Tab->IsHotTrack()) return GetHotTrackColor();
  return clBtnText;
}

TColor TcxPCCustomPainter::GetHighlightedTabTextColor(int AVisibleIndex, TColor ADefaultColor) {
  if (!IsNativePainting()) return clHighlightText;
  COLORREF Color;
  if (GetThemeColor(OpenCachedTheme(tokTab), 1, GetTabThemeState(AVisibleIndex), 3803, Color) != S_OK)
    return ADefaultColor;
  return TColor(Color);
}

int TcxPCCustomPainter::GetTabThemeState(int AVisibleIndex) {
  TcxTab* Tab = FParentInfo->VisibleTabs(AVisibleIndex);
  if (Tab->IsMainTab()) return 3;
  if (Tab->IsHotTrack()) return 2;
  return 1;
}

int TcxPCCustomPainter::GetMaxTabTextHeight() {
  TcxCustomTabControl* C = FParentControl;
  const int Count = FParentInfo->VisibleTabCount();
  if (Count == 0) return 0;
  TcxCanvas& Canvas = GetMeasureCanvas();
  // Without a handler that changes fonts per tab every tab has the control's font.
  if (!C->OnDrawTabEx.Assigned()) {
    Canvas.SetFont(*C->Font());
    return Canvas.TextHeight("Zg");
  }
  int Result = 0;
  for (int V = 0; V < Count; ++V) {
    C->PrepareTabFont(FParentInfo->VisibleTabs(V), Canvas);
    Result = std::max(Result, Canvas.TextHeight("Zg"));
  }
  return Result;
}

void TcxPCCustomPainter::GetThemedPageMargins(TRect& AMargins) {
  TRect Content{0, 0, 100, 100};
  // Measured on the screen: a control laid out before it has a parent has no window to ask.
  GetThemeBackgroundContentRectRef(OpenCachedTheme(tokTab), GetMeasureCanvas().Handle(), 9, 0, TRect{0, 0, 100, 100},
                                   Content);
  AMargins = TRect{Content.left, Content.top, 100 - Content.right, 100 - Content.bottom};
  if (IsStockXPTheme()) {
    const int M = std::max<int>(AMargins.left, AMargins.top);
    AMargins = TRect{M, M, 2 * M, 2 * M};
  }
}

TSize TcxPCCustomPainter::GetImageSize() { return FParentControl->ImageList()->GetImageSize(); }

TSize TcxPCCustomPainter::GetRotatedImageSize() { return FParentControl->ImageList()->GetRotatedImageSize(); }

bool TcxPCCustomPainter::HasTabImage(int AVisibleIndex) {
  return FParentControl->GetTabImageIndex(FParentInfo->VisibleTabs(AVisibleIndex)->Index()) != -1;
}
