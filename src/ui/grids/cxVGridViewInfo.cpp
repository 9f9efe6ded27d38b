// The vertical grid's geometry: the flat record lists, the rectangle scaler, the paint-style
// calculators, captions, headers with their indents, values, row layouts and the view info that
// lays the shown rows out from the top row until the client is full.

#include <algorithm>
#include <cmath>

#include "platform/rtl/SysUtils.h"
#include "platform/vcl/ImgList.h"
#include "ui/foundation/dxThemeManager.h"
#include "ui/grids/cxVGridController.h"
#include "ui/grids/cxVGridInternal.h"

using namespace bx_ui_grids::vgrid;

namespace {

TRect VGridClip(const TRect& R, const TRect& AClip) {
  TRect Out{};
  if (!IntersectRects(Out, R, AClip)) return TRect{R.left, R.top, R.left, R.top};
  return Out;
}

int VGridTextFlags(TAlignment AHorz, TcxAlignmentVert AVert, bool AEllipsis) {
  int F = cxSingleLine;
  F |= AHorz == taRightJustify ? cxAlignRight : AHorz == taCenter ? cxAlignHCenter : cxAlignLeft;
  F |= AVert == vaBottom ? cxAlignBottom : AVert == vaCenter ? cxAlignVCenter : cxAlignTop;
  if (AEllipsis) F |= cxShowEndEllipsis;
  return F;
}

}  // namespace

// ---- Geometry lists -------------------------------------------------------------------------------------------

void TcxDataList::CheckIndex(int AIndex) const {
  if (AIndex < 0 || AIndex >= FCount)
    throw Exception(Format(scxVGridInvalidIndex, {String(ClassName()), AIndex}));
}

int TcxDataList::Grow() {
  if (FCount >= FCapacity) FCapacity = std::max(FGrowStep, FCapacity * 2);
  return FCount++;
}

void TcxRectList::CopyFrom(const TcxRectList& ASource) {
  Clear();
  for (int I = 0; I < ASource.Count(); ++I) Add(ASource[I]);
}

int TLineInfoList::AddLine(const TRect& R, TColor AColor) {
  if (AddingLocked || RectIsEmpty(R)) return -1;
  TLineInfo L;
  L.Rect = R;
  L.Color = AColor;
  return Add(L);
}

int TLineInfoList::AddBrushLine(const TRect& R, TBitmap* ABrush) {
  if (AddingLocked || RectIsEmpty(R)) return -1;
  TLineInfo L;
  L.Rect = R;
  L.IsBrush = true;
  L.Brush = ABrush;
  return Add(L);
}

void TRectScaler::CalcRect(const TRect& R, bool AFixed) {
  FResult.clear();
  if (FItems.empty()) return;
  std::vector<int> Widths;
  if (AFixed) {
    for (const TItem& I : FItems) Widths.push_back(I.Width);
  } else {
    long long W = 0, S = 0;
    for (const TItem& I : FItems) {
      W += I.Width;
      S += I.Spacing;
    }
    if (W < 1) return;
    const double Factor = double(R.right - R.left - S) / double(W);
    for (const TItem& I : FItems) Widths.push_back(int(std::nearbyint(I.Width * Factor)));
  }
  int X = R.left;
  for (size_t I = 0; I < FItems.size(); ++I) {
    int W = std::max(Widths[I], FItems[I].MinWidth);
    TRect Item{X, R.top, X + W, R.bottom};
    if (I + 1 == FItems.size()) Item.right = R.right;
    if (Item.right >= R.right) {
      Item.right = R.right;
      FResult.push_back(Item);
      break;
    }
    FResult.push_back(Item);
    X = Item.right + FItems[I].Spacing;
  }
}

// ---- Paint-style calculators ---------------------------------------------------------------------------------

std::unique_ptr<TBitmap> cxVGridCreateCheckerboard(TColor AColor1, TColor AColor2) {
  auto B = std::make_unique<TBitmap>();
  B->SetSize(8, 8);
  for (int X = 0; X < 8; ++X) {
    const int Pattern = X % 2 == 0 ? 0xAA : 0x55;
    for (int Y = 0; Y < 8; ++Y) B->Canvas()->SetPixels(X, Y, (Pattern >> Y) & 1 ? AColor1 : AColor2);
  }
  return B;
}

TcxvgCustomPaintStyleCalcHelper::TcxvgCustomPaintStyleCalcHelper(TcxCustomControlViewInfo* AViewInfo)
    : FViewInfo(static_cast<TcxvgCustomViewInfo*>(AViewInfo)),
      FGrid(static_cast<TcxCustomVerticalGrid*>(AViewInfo->Control())) {}

TColor TcxvgCustomPaintStyleCalcHelper::GetBandBorderColor() { return FGrid->OptionsView()->GridLineColor(); }

int TcxvgCustomPaintStyleCalcHelper::GetIndentWidth() { return FViewInfo->ExpandButtonSide + 4; }

TColor TcxvgCustomPaintStyleCalcHelper::GetCategoryColor() {
  TcxLookAndFeelPainterClass P = FGrid->LookAndFeel()->GetPainter();
  return P ? P->PainterColor34() : clBtnFace;
}

namespace {
std::unique_ptr<TBitmap> VGridSolidBrush(TColor AColor) {
  auto B = std::make_unique<TBitmap>();
  B->SetSize(8, 8);
  B->Canvas()->Brush()->SetColor(AColor);
  B->Canvas()->FillRect(TRect{0, 0, 8, 8});
  return B;
}
}  // namespace

std::unique_ptr<TBitmap> TcxvgDotNetStyleCalcHelper::CreateHorzLineBrush() {
  return VGridSolidBrush(FGrid->OptionsView()->GridLineColor());
}
std::unique_ptr<TBitmap> TcxvgDotNetStyleCalcHelper::CreateVertLineBrush() {
  return VGridSolidBrush(FGrid->OptionsView()->GridLineColor());
}

void TcxvgDotNetStyleCalcHelper::AddHeaderBottomLine(TcxCustomRowHeaderInfo* AHeader) {
  const TcxvgCustomViewInfo* VI = FViewInfo;
  if (VI->HorzGridLineWidth == 0) return;
  const TRect& H = AHeader->HeaderBounds;
  AHeader->LinesInfo.AddBrushLine(TRect{AHeader->IndentAreas.right, H.bottom, H.right, H.bottom + VI->HorzGridLineWidth},
                                  VI->HorzGridBrush());
}

void TcxvgDotNetStyleCalcHelper::AddDividerLines(TLineInfoList* ALines, const TRect& R, bool, TColor) {
  const TcxvgCustomViewInfo* VI = FViewInfo;
  if (VI->DividerLineWidth <= 0) return;
  ALines->AddBrushLine(TRect{R.right, R.top, R.right + VI->VertGridLineWidth, R.bottom + VI->HorzGridLineWidth},
                       VI->VertGridBrush());
}

void TcxvgDotNetStyleCalcHelper::AddIndentLine(TcxCustomRowHeaderInfo* AHeader, const TRect& R,
                                               const TcxViewParams& AParams, bool ARightLine, bool AUnderline) {
  const TcxvgCustomViewInfo* VI = FViewInfo;
  if (!VI->ShowHeaders) return;
  const int V = ARightLine ? VI->VertGridLineWidth : 0;
  // The right line runs on over the horizontal line below the cell, which stops short of it.
  if (ARightLine && V > 0)
    AHeader->LinesInfo.AddBrushLine(TRect{R.right - V, R.top, R.right, R.bottom + VI->HorzGridLineWidth},
                                    VI->VertGridBrush());
  if (VI->HorzGridLineWidth == 0) return;
  const TRect Below{R.left, R.bottom, R.right - V, R.bottom + VI->HorzGridLineWidth};
  if (AUnderline) {
    AHeader->LinesInfo.AddBrushLine(Below, VI->HorzGridBrush());
  } else if (AParams.Bitmap && !AParams.Bitmap->Empty()) {
    TIndentInfo I;
    I.Rect = Below;
    I.Params = AParams;
    AHeader->RowIndents.Add(I);
  } else {
    AHeader->LinesInfo.AddLine(Below, AParams.Color);
  }
}

TRect TcxvgDotNetStyleCalcHelper::CalcFocusInvalidateRect(TcxCustomRow* ANewRow, TcxCustomRow* AOldRow) {
  TRect R{};
  auto Add = [&](TcxCustomRow* ARow) {
    FViewInfo->UpdateRow(ARow);
    R = RectIsEmpty(R) ? ARow->ViewInfo()->RowRect : UnionRects(R, ARow->ViewInfo()->RowRect);
  };
  for (TcxCustomRow* Row : {ANewRow, AOldRow}) {
    if (!Row || !Row->ViewInfo() || Row->ViewInfo()->Pass != FViewInfo->Pass()) continue;
    const TcxViewParams Was = Row->ViewInfo()->HeaderInfo()->IndentParams;
    Add(Row);
    const TcxViewParams& Now = Row->ViewInfo()->HeaderInfo()->IndentParams;
    if (!dynamic_cast<TcxCategoryRow*>(Row) || (Now.Color == Was.Color && Now.Bitmap == Was.Bitmap)) continue;
    // The category's colour runs down the indents of the rows below it: those on screen follow.
    const int Level = Row->Level();
    for (int I = Row->VisibleIndex() + 1;; ++I) {
      TcxCustomRow* Next = FViewInfo->GetShownRow(I);
      if (!Next || Next->Level() <= Level || !Next->ViewInfo() || Next->ViewInfo()->Pass != FViewInfo->Pass()) break;
      Add(Next);
    }
  }
  return R;
}

TRect TcxvgDotNetStyleCalcHelper::CalcCategoryFocusRect(const TRect& ATextRect) {
  return TRect{ATextRect.left - 1, ATextRect.top - 1, ATextRect.right + 1, ATextRect.bottom + 1};
}

TColor TcxvgDotNetStyleCalcHelper::GetContentColor(bool) {
  TcxLookAndFeelPainterClass P = FGrid->LookAndFeel()->GetPainter();
  return P ? P->DefaultContentColor() : clWindow;
}

TColor TcxvgDotNetStyleCalcHelper::GetContentTextColor() {
  TcxLookAndFeelPainterClass P = FGrid->LookAndFeel()->GetPainter();
  return P ? P->DefaultContentTextColor() : clWindowText;
}

void TcxvgDotNetStyleCalcHelper::GetIndentViewParams(TcxCustomRow* ARow, TcxCustomRow* AAncestor,
                                                     TcxViewParams& AParams) {
  RowHeaderParams(AAncestor ? AAncestor : ARow, AParams);
}

std::unique_ptr<TBitmap> TcxvgStyle3DCalcHelper::CreateHorzLineBrush() {
  return cxVGridCreateCheckerboard(FGrid->OptionsView()->GridLineColor(), clBtnFace);
}
std::unique_ptr<TBitmap> TcxvgStyle3DCalcHelper::CreateVertLineBrush() {
  return cxVGridCreateCheckerboard(FGrid->OptionsView()->GridLineColor(), clBtnFace);
}

void TcxvgStyle3DCalcHelper::AddHeaderBottomLine(TcxCustomRowHeaderInfo* AHeader) {
  const TcxvgCustomViewInfo* VI = FViewInfo;
  if (VI->HorzGridLineWidth == 0) return;
  const TRect& H = AHeader->HeaderBounds;
  AHeader->LinesInfo.AddBrushLine(TRect{H.left, H.bottom, H.right, H.bottom + VI->HorzGridLineWidth},
                                  VI->HorzGridBrush());
}

void TcxvgStyle3DCalcHelper::AddDividerLines(TLineInfoList* ALines, const TRect& R, bool ACorners, TColor AColor) {
  const TcxvgCustomViewInfo* VI = FViewInfo;
  if (VI->DividerLineWidth <= 0) return;
  int Top = R.top, Bottom = R.bottom + VI->HorzGridLineWidth;
  if (ACorners) {
    ALines->AddLine(TRect{R.right, R.top, R.right + 2, R.top + 2}, AColor);
    ALines->AddLine(TRect{R.right, R.bottom - 2, R.right + 2, R.bottom}, AColor);
    Top = R.top + 2;
    Bottom = R.bottom - 2;
  }
  ALines->AddLine(TRect{R.right, Top, R.right + 1, Bottom}, clBtnShadow);
  ALines->AddLine(TRect{R.right + 1, Top, R.right + 2, Bottom}, clBtnHighlight);
}

void TcxvgStyle3DCalcHelper::AddFocusLines(TcxCustomRowViewInfo* ARow) {
  TcxCustomVerticalGrid* G = FGrid;
  TcxCustomRow* F = G->GetFocusedRow();
  if (!F || !F->ViewInfo() || F->ViewInfo()->Pass != FViewInfo->Pass()) return;
  TcxCustomRowViewInfo* FV = F->ViewInfo();
  TLineInfoList& L = FViewInfo->FocusLineList;
  const TRect& R = ARow->RowRect;
  if (ARow->Row() == F) {
    L.AddLine(TRect{R.left, R.bottom - 2, R.right, R.bottom - 1}, clBtnFace);
    L.AddLine(TRect{R.left, R.bottom - 1, R.right, R.bottom}, clBtnHighlight);
    L.AddLine(TRect{R.left, R.top - 1, R.left + 1, R.bottom}, cl3DDkShadow);
    L.AddLine(TRect{R.left + 1, R.top, R.left + 2, R.bottom - 1}, clBtnShadow);
  } else if (ARow->BandIndex == FV->BandIndex && ARow->BandRowIndex + 1 == FV->BandRowIndex) {
    L.AddLine(TRect{R.left, R.bottom - 2, R.right, R.bottom - 1}, cl3DDkShadow);
    L.AddLine(TRect{R.left + 1, R.bottom - 1, R.right, R.bottom}, clBtnShadow);
  }
}

TRect TcxvgStyle3DCalcHelper::CalcFocusInvalidateRect(TcxCustomRow* ANewRow, TcxCustomRow* AOldRow) {
  TcxvgCustomViewInfo* VI = FViewInfo;
  VI->FocusLineList.Clear();
  TRect R{};
  for (TcxCustomRow* Row : {ANewRow, AOldRow}) {
    if (!Row || !Row->ViewInfo() || Row->ViewInfo()->Pass != VI->Pass()) continue;
    VI->UpdateRow(Row);
    TRect U = Row->ViewInfo()->RowRect;
    if (TcxCustomRow* Above = VI->GetShownRow(Row->VisibleIndex() - 1))
      if (Above->ViewInfo() && Above->ViewInfo()->Pass == VI->Pass()) {
        VI->UpdateRow(Above);
        U = UnionRects(U, Above->ViewInfo()->RowRect);
      }
    if (VI->HorzGridLineWidth == 0) ++U.bottom;
    R = RectIsEmpty(R) ? U : UnionRects(R, U);
  }
  for (TcxCustomRowViewInfo* Row : VI->RowViewInfoList) AddFocusLines(Row);
  return R;
}

TColor TcxvgStyle3DCalcHelper::GetCategoryTextColor() {
  TcxLookAndFeelPainterClass P = FGrid->LookAndFeel()->GetPainter();
  return P ? P->DefaultHeaderTextColor() : clBtnText;
}

TColor TcxvgStyle3DCalcHelper::GetContentColor(bool AFocused) { return AFocused ? clWindow : GetCategoryColor(); }

void TcxvgStyle3DCalcHelper::GetIndentViewParams(TcxCustomRow* ARow, TcxCustomRow*, TcxViewParams& AParams) {
  RowHeaderParams(ARow, AParams);
}

// ---- Captions ---------------------------------------------------------------------------------------------------

bool TcxRowCaptionInfo::GetHint(TcxCanvas* ACanvas, const TPoint& P, TRect& AHintRect, String& AText) {
  String HintText = RowProperties ? RowProperties->Hint() : String();
  if (!HintText.empty()) {
    AText = HintText;
    if (ACanvas) {
      if (PaintParams.Font) ACanvas->SetFont(*PaintParams.Font);
      AHintRect = TRect{CaptionBounds.left, CaptionBounds.top, CaptionBounds.left + ACanvas->TextWidth(AText),
                        CaptionBounds.top + ACanvas->TextHeight(AText)};
    }
    return true;
  }
  if (!ACanvas || Caption.empty()) return false;
  if (PaintParams.Font) ACanvas->SetFont(*PaintParams.Font);
  TRect R = VGridClip(CaptionTextBounds, FHeader->HeaderBounds);
  if (TcxCustomVerticalGrid* G = Row ? Row->OwnerGrid() : nullptr) R = VGridClip(R, G->GetClientBounds());
  const int TW = ACanvas->TextWidth(Caption), TH = ACanvas->TextHeight(Caption);
  if (RectWidth(R) < TW - 1 || RectHeight(R) < TH - 1) {
    AText = Caption;
    AHintRect = TRect{R.left, R.top, R.left + TW, R.top + TH};
    return true;
  }
  return false;
}

bool TcxRowCaptionInfo::IsNeedHint(TcxCanvas* ACanvas, const TPoint& P, bool& AHidesCursor, TRect& AHintRect,
                                   String& AText) {
  AHidesCursor = false;
  return GetHint(ACanvas, P, AHintRect, AText);
}

// ---- Headers ---------------------------------------------------------------------------------------------------

TcxCustomRowHeaderInfo::TcxCustomRowHeaderInfo(TcxCustomRow* ARow) : FRow(ARow) {}

TcxvgCustomViewInfo* TcxCustomRowHeaderInfo::ViewInfo() const { return FViewInfo; }

TcxCustomRowHeaderInfo::~TcxCustomRowHeaderInfo() { ReleaseCaptions(); }

void TcxCustomRowHeaderInfo::ReleaseCaptions() {
  // The hit test and the hot tracking may still point at the captions that go.
  if (CaptionsInfo.Count() > 0)
    if (TcxCustomVerticalGrid* G = FRow->OwnerGrid())
      if (!G->IsDestroying())
        if (TcxvgController* C = G->VGController())
          for (int I = 0; I < CaptionsInfo.Count(); ++I) {
            TcxRowCaptionInfo* Caption = CaptionsInfo.Items(I);
            if (C->HitTest()->HitItem() == Caption) C->HitTest()->Reset();
            TcxHotTrackController* H = C->HotTrackController();
            if (H->PrevElement() == Caption || H->HintElement() == Caption) H->ElementRemoved(Caption);
          }
  CaptionsInfo.Clear();
}

void TcxCustomRowHeaderInfo::Clear() {
  ReleaseCaptions();
  CategoryIndents.Clear();
  RowIndents.Clear();
  LinesInfo.Clear();
  ExpandButtonBounds = TRect{};
  FocusBounds = TRect{};
  HeaderCellsBounds = TRect{};
  IndentAreas = TRect{};
}

void TcxCustomRowHeaderInfo::Calc(const TRect& AHeaderRect, TcxvgCustomViewInfo* AViewInfo, TcxCustomRow* ANextRow,
                                  bool AWithIndents) {
  FViewInfo = AViewInfo;
  Clear();
  Transparent = false;
  HeaderBounds = AHeaderRect;
  HasFocus = FRow->OwnerGrid() && FRow->OwnerGrid()->GetFocusedRow() == FRow;
  CalcViewParams(AWithIndents);
  CalcIndents(ANextRow, AWithIndents);
  TcxvgOptionsView* OV = FRow->OwnerGrid()->OptionsView();
  if (OV->ShowButtons() && OV->ShowHeaders() && FRow->Options()->ShowExpandButton() && FRow->HasVisibleChildren()) {
    CalcExpandButtonRect();
    ExpandButtonColor = GetButtonColor();
  }
  FViewInfo->Calculator()->AddHeaderBottomLine(this);
  HeaderCellsBounds = HeaderBounds;
  HeaderCellsBounds.left = IndentAreas.right;
  if (HeaderCellsBounds.left >= HeaderCellsBounds.right) {
    HeaderCellsBounds = TRect{};
    return;
  }
  AddHeaderRightLines();
  CalcCaptions();
  CalcFocusRect();
}

void TcxCustomRowHeaderInfo::AddBottomLine() { FViewInfo->Calculator()->AddHeaderBottomLine(this); }

void TcxCustomRowHeaderInfo::AddHeaderRightLines() {
  if (FViewInfo->ShowHeaders) FViewInfo->Calculator()->AddDividerLines(&LinesInfo, HeaderBounds, false, clNone);
}

void TcxCustomRowHeaderInfo::CalcViewParams(bool AWithIndents) {
  TcxCustomVerticalGrid* G = FRow->OwnerGrid();
  G->Styles()->GetHeaderParams(FRow, IndentParams);
  PaintParams = IndentParams;
  if (HasFocus && AWithIndents && FViewInfo->Calculator()->IsDotNetStyle())
    G->Styles()->GetSelectedHeaderParams(FRow, PaintParams);
}

void TcxCustomRowHeaderInfo::CalcIndents(TcxCustomRow* ANextRow, bool AWithIndents) {
  TcxvgCustomViewInfo* VI = FViewInfo;
  const int L = VI->ShowHeaders && AWithIndents ? FRow->Level() : -1;
  const int LIW = VI->LevelIndentWidth, V = VI->VertGridLineWidth;
  const int Top = HeaderBounds.top, Bottom = HeaderBounds.bottom;
  const int NextLevel = ANextRow ? ANextRow->Level() : -1;
  if (L < 0) {
    IndentAreas = TRect{HeaderBounds.left, Top, HeaderBounds.left, Bottom};
    return;
  }
  // One entry per level, from the outermost ancestor (0) to the row (L).
  std::vector<TIndentRectInfo> Levels(size_t(L + 1));
  std::vector<TcxCustomRow*> Nodes(size_t(L + 1));
  TcxCustomRow* Node = FRow;
  for (int Lv = L; Lv >= 0; --Lv) {
    Nodes[size_t(Lv)] = Node;
    TIndentRectInfo& E = Levels[size_t(Lv)];
    E.IsCategory = dynamic_cast<TcxCategoryRow*>(Node) != nullptr;
    E.Width = LIW;
    E.Height = Bottom - Top;
    if (Node == FRow)
      E.Params = IndentParams;
    else
      VI->Calculator()->GetIndentViewParams(FRow, Node, E.Params);
    E.Underline = E.IsCategory ? !(NextLevel > Lv) : Lv == L;
    Node = Node->ParentRow();
  }
  auto Clip = [&](TRect R) {
    R.left = std::max(R.left, HeaderBounds.left);
    R.right = std::min(R.right, HeaderBounds.right);
    if (R.right < R.left) R.right = R.left;
    return R;
  };
  auto AddIndent = [&](TIndentInfoList& AList, const TRect& R, const TcxViewParams& P, bool ARight, bool AUnder) {
    TIndentInfo I;
    I.Rect = R;
    I.Params = P;
    AList.Add(I);
    VI->Calculator()->AddIndentLine(this, R, P, ARight, AUnder);
  };
  int X = HeaderBounds.left;
  int RunStart = -1, RunWidth = 0;
  TcxViewParams RunParams;
  for (int Lv = 0; Lv <= L; ++Lv) {
    const TIndentRectInfo& E = Levels[size_t(Lv)];
    if (!E.IsCategory) {
      if (RunStart < 0) RunStart = X;
      RunWidth += LIW;
      RunParams = E.Params;
    } else {
      if (RunStart >= 0 && RunWidth > 0) {
        const TRect R = Clip(TRect{RunStart, Top, RunStart + RunWidth + V, Bottom});
        AddIndent(RowIndents, R, RunParams, true, !(NextLevel > Lv));
        X += V;
      }
      const TRect Cell = Clip(TRect{X, Top, X + LIW + V, Bottom});
      AddIndent(CategoryIndents, Cell, E.Params, Lv != L, E.Underline);
      if (Lv != L || AddsLineAfterLastIndent()) X += V;
      RunStart = -1;
      RunWidth = 0;
    }
    X += LIW;
  }
  if (RunStart >= 0 && RunWidth > 0)
    AddIndent(RowIndents, Clip(TRect{RunStart, Top, RunStart + RunWidth, Bottom}), RunParams, false, true);
  X = std::min(X, HeaderBounds.right);
  IndentAreas = TRect{HeaderBounds.left, Top, X, Bottom};
}

void TcxCustomRowHeaderInfo::CalcExpandButtonRect() {
  TcxvgCustomViewInfo* VI = FViewInfo;
  const int S = VI->ExpandButtonSide;
  const int Right = IndentAreas.right - (AddsLineAfterLastIndent() ? VI->VertGridLineWidth : 0);
  const int Left = Right - VI->LevelIndentWidth;
  const int X = Left + (Right - Left - S) / 2;
  const int Y = HeaderBounds.top + (RectHeight(HeaderBounds) - S) / 2;
  ExpandButtonBounds = TRect{X, Y, X + S, Y + S};
}

TColor TcxCustomRowHeaderInfo::GetButtonColor() { return clWindow; }

TcxRowCaptionInfo* TcxCustomRowHeaderInfo::CreateCaptionInfo(TcxCaptionRowProperties* AItem, const TRect& R,
                                                             int ACellIndex) {
  TcxvgCustomViewInfo* VI = FViewInfo;
  TcxCustomVerticalGrid* G = FRow->OwnerGrid();
  auto C = std::make_unique<TcxRowCaptionInfo>(this);
  C->Row = FRow;
  C->RowProperties = AItem;
  C->CellIndexInRow = ACellIndex;
  C->Images = G->Images();
  int ImageWidth = 0;
  C->ImageIndex = -1;
  if (G->Images()) {
    const int I = AItem->ImageIndex();
    if (I >= 0 && I < G->Images()->Count()) {
      C->ImageIndex = I;
      ImageWidth = VI->ImageExtent.cx;
    } else if (G->OptionsView()->ShowEmptyRowImage()) {
      ImageWidth = VI->ImageExtent.cx;
    }
  }
  const int IY = R.top + (RectHeight(R) - VI->ImageExtent.cy) / 2;
  C->ImageBounds = TRect{R.left, IY, R.left + ImageWidth, IY + (ImageWidth > 0 ? VI->ImageExtent.cy : 0)};
  const int TL = C->ImageBounds.right + 1;
  const int TW = std::max(0, int(R.right - C->ImageBounds.right - 2));
  C->CaptionTextBounds = TRect{TL + 2, R.top + 2, TL + TW - 2, R.bottom - 2};
  C->CaptionBounds = R;
  C->CaptionTextFlags = VGridTextFlags(AItem->HeaderAlignmentHorz(), AItem->HeaderAlignmentVert(),
                                       G->OptionsView()->CellEndEllipsis());
  C->PaintParams = PaintParams;
  C->Caption = AItem->Caption();
  C->HasFocus = HasFocus;
  return CaptionsInfo.Add(std::move(C));
}

void TcxCustomRowHeaderInfo::CalcCaptions() { CreateCaptionInfo(FRow->CaptionProperties(), HeaderCellsBounds, 0); }

void TcxCustomRowHeaderInfo::CalcFocusRect() { FocusBounds = TRect{}; }

void TcxCategoryRowHeaderInfo::AddHeaderRightLines() {
  TcxvgCustomViewInfo* VI = FViewInfo;
  const TRect& H = HeaderBounds;
  LinesInfo.AddLine(TRect{H.right, H.top, H.right + VI->VertGridLineWidth, H.bottom}, VI->BandEdgeColor);
}

void TcxCategoryRowHeaderInfo::CalcCaptions() {
  if (FViewInfo->ExplorerStyleInUse && !RectIsEmpty(ExpandButtonBounds))
    HeaderCellsBounds.right = std::min(HeaderCellsBounds.right, ExpandButtonBounds.left);
  TcxCustomRowHeaderInfo::CalcCaptions();
}

void TcxCategoryRowHeaderInfo::CalcViewParams(bool) {
  FRow->OwnerGrid()->Styles()->GetCategoryParams(FRow, IndentParams);
  PaintParams = IndentParams;
}

void TcxCategoryRowHeaderInfo::CalcExpandButtonRect() {
  TcxvgCustomViewInfo* VI = FViewInfo;
  if (!VI->ExplorerStyleInUse) {
    TcxCustomRowHeaderInfo::CalcExpandButtonRect();
    return;
  }
  const TSize S = VI->ExplorerGlyphSize;
  const int AreaLeft = HeaderBounds.right - (S.cx + 2);
  const int X = AreaLeft + (S.cx + 2 - S.cx) / 2;
  const int Y = HeaderBounds.top + (RectHeight(HeaderBounds) - S.cy) / 2;
  ExpandButtonBounds = TRect{X, Y, X + S.cx, Y + S.cy};
}

TColor TcxCategoryRowHeaderInfo::GetButtonColor() {
  if (FViewInfo->Calculator()->IsDotNetStyle()) return IndentParams.Color;
  return clWindow;
}

void TcxCategoryRowHeaderInfo::CalcFocusRect() {
  FocusBounds = TRect{};
  if (!HasFocus || !FViewInfo->Calculator()->IsDotNetStyle() || CaptionsInfo.Count() == 0) return;
  TcxRowCaptionInfo* C = CaptionsInfo.Items(0);
  TcxCanvas& Canvas = GetSharedScreenCanvas();
  if (C->PaintParams.Font) Canvas.SetFont(*C->PaintParams.Font);
  const int W = Canvas.TextWidth(C->Caption), H = Canvas.TextHeight(C->Caption);
  const TRect& T = C->CaptionTextBounds;
  int X = T.left;
  if (C->CaptionTextFlags & cxAlignRight) X = T.right - W;
  if (C->CaptionTextFlags & cxAlignHCenter) X = T.left + (RectWidth(T) - W) / 2;
  int Y = T.top;
  if (C->CaptionTextFlags & cxAlignBottom) Y = T.bottom - H;
  if (C->CaptionTextFlags & cxAlignVCenter) Y = T.top + (RectHeight(T) - H) / 2;
  FocusBounds = VGridClip(FViewInfo->Calculator()->CalcCategoryFocusRect(TRect{X, Y, X + W, Y + H}), HeaderCellsBounds);
}

void TcxMultiEditorRowHeaderInfo::Clear() {
  TcxCustomRowHeaderInfo::Clear();
  SeparatorRects.Clear();
}

void TcxMultiEditorRowHeaderInfo::CalcSeparatorInfo() {
  auto* Row = static_cast<TcxCustomMultiEditorRow*>(FRow);
  TcxMultiEditorRowProperties* P = Row->Properties();
  SeparatorInfo.Kind = P->SeparatorKind();
  SeparatorInfo.Caption = P->SeparatorKind() == skString ? P->SeparatorString() : String();
  if (P->SeparatorKind() == skString) {
    TcxCanvas& C = GetSharedScreenCanvas();
    if (IndentParams.Font) C.SetFont(*IndentParams.Font);
    SeparatorInfo.Width = C.TextWidth(P->SeparatorString() + "0");
  } else {
    SeparatorInfo.Width = FViewInfo->DividerLineWidth;
  }
  SeparatorInfo.TextFlags = VGridTextFlags(taCenter, P->SeparatorAlignmentVert(), false);
  SeparatorInfo.ViewParams = IndentParams;
}

void TcxMultiEditorRowHeaderInfo::CalcCaptions() {
  auto* Row = static_cast<TcxCustomMultiEditorRow*>(FRow);
  TcxEditorPropertiesCollection* E = Row->Properties()->Editors();
  CalcSeparatorInfo();
  TRectScaler Scaler;
  for (int I = 0; I < E->Count(); ++I)
    Scaler.Add(E->Items(I)->Width(), FViewInfo->RowHeaderMinWidth, I + 1 < E->Count() ? SeparatorInfo.Width : 0);
  Scaler.CalcRect(HeaderCellsBounds, Row->Properties()->Fixed());
  for (int I = 0; I < Scaler.ResultCount(); ++I) {
    const TRect& R = Scaler.Rects(I);
    if (R.left >= HeaderBounds.right) break;
    CreateCaptionInfo(E->Items(I), R, I);
    if (I + 1 < Scaler.ResultCount()) {
      const TRect S{R.right, R.top, Scaler.Rects(I + 1).left, R.bottom};
      if (SeparatorInfo.Kind == skString)
        SeparatorRects.Add(S);
      else
        FViewInfo->Calculator()->AddDividerLines(&LinesInfo, TRect{R.left, R.top, R.right, R.bottom - FViewInfo->HorzGridLineWidth}, true, IndentParams.Color);
    }
  }
}

// ---- Values ---------------------------------------------------------------------------------------------------

TcxCustomEditorRowProperties* TcxRowValueInfo::RowProperties() const {
  auto* C = dynamic_cast<TcxCellEdit*>(Owner());
  return C ? C->RowProperties() : nullptr;
}

TcxEditingControl* TcxRowValueInfo::GetControl() {
  auto* C = dynamic_cast<TcxCellEdit*>(Owner());
  return C ? C->EditingControl() : nullptr;
}

bool TcxRowValueInfo::IsFocusedValue() {
  auto* G = dynamic_cast<TcxCustomVerticalGrid*>(GetControl());
  if (!G || !G->VGController()) return false;
  TcxvgController* C = G->VGController();
  return C->ActiveRow() == Row && C->ActiveCellIndex() == CellIndexInRow &&
         RecordIndex == G->DataController()->GetFocusedRecordIndex();
}

void TcxRowValueInfo::Calculate() {
  TcxEditCellViewInfo::Calculate();
  FocusBounds = IsFocusedValue() ? DisplayRect : TRect{};
}

void TcxRowValueInfo::GetDisplayValue(Variant& AValue) {
  TcxCustomInplaceEditContainer* I = GetEditContainer();
  TcxEditingControl* G = GetControl();
  if (!I || !G || RecordIndex < 0 || RecordIndex >= G->DataController()->GetRowCount()) {
    AValue = Null();
    return;
  }
  I->GetDisplayValue(Properties, RecordIndex, AValue);
}

void TcxRowValueInfo::GetViewParams(TcxViewParams& AParams) {
  auto* G = dynamic_cast<TcxCustomVerticalGrid*>(GetControl());
  if (!G) return;
  G->Styles()->GetContentParams(RowProperties(), IsFocusedValue(), RecordIndex, AParams);
}

bool TcxRowValueInfo::IsAutoHeight() {
  auto* G = dynamic_cast<TcxCustomVerticalGrid*>(GetControl());
  return G && G->VGViewInfo() && Row && G->VGViewInfo()->CanAutoHeight(Row) && Properties;
}

// ---- Row layouts ---------------------------------------------------------------------------------------------------

TcxCustomRowViewInfo::TcxCustomRowViewInfo(TcxCustomRow* ARow) : FRow(ARow) {
  FHeaderInfo.reset(ARow->CreateHeaderInfo());
}

TcxCustomRowViewInfo::~TcxCustomRowViewInfo() { ReleaseValues(); }

TcxvgCustomViewInfo* TcxCustomRowViewInfo::ViewInfo() const {
  return FRow->OwnerGrid() ? FRow->OwnerGrid()->VGViewInfo() : nullptr;
}

void TcxCustomRowViewInfo::CalcHeader(TcxCustomRow* ANextRow) {
  FHeaderInfo->Calc(TRect{RowRect.left, RowRect.top, RowRect.left + ViewInfo()->ShownHeaderWidth, RowRect.bottom},
                    ViewInfo(), ANextRow, true);
}

// A category's header takes the whole row.
void TcxCategoryRowViewInfo::CalcHeader(TcxCustomRow* ANextRow) {
  FHeaderInfo->Calc(RowRect, ViewInfo(), ANextRow, true);
}

TcxRowValueInfo* TcxCustomRowViewInfo::TakeValueInfo(TcxCellEdit* AContainer, int ACellIndex, int ARecordIndex,
                                                     int& AUsed) {
  for (size_t I = size_t(AUsed); I < FValues.size(); ++I) {
    TcxRowValueInfo* V = FValues[I];
    if (V->Owner() == AContainer && V->CellIndexInRow == ACellIndex && V->RecordIndex == ARecordIndex) {
      std::swap(FValues[I], FValues[size_t(AUsed)]);
      ++AUsed;
      return V;
    }
  }
  TcxvgCustomViewInfo* VI = ViewInfo();
  auto* V = static_cast<TcxRowValueInfo*>(VI->AddCell(TcxRowValueInfo::StaticClass(), AContainer));
  V->Row = FRow;
  V->CellIndexInRow = ACellIndex;
  V->RecordIndex = ARecordIndex;
  FValues.insert(FValues.begin() + AUsed, V);
  ++AUsed;
  return V;
}

void TcxCustomRowViewInfo::TrimValues(int AUsed) {
  TcxvgCustomViewInfo* VI = ViewInfo();
  while (int(FValues.size()) > AUsed) {
    TcxRowValueInfo* V = FValues.back();
    FValues.pop_back();
    if (VI)
      VI->RemoveCell(V);
    else
      delete V;
  }
}

namespace {
void VGridAddValueLines(TcxvgCustomViewInfo* VI, const TRect& R, bool ALast) {
  if (VI->HorzGridLineWidth > 0)
    VI->GridLineList.AddBrushLine(TRect{R.left, R.bottom, R.right, R.bottom + VI->HorzGridLineWidth},
                                  VI->HorzGridBrush());
  if (VI->VertGridLineWidth > 0) {
    TRect V{R.right, R.top, R.right + VI->VertGridLineWidth, R.bottom + VI->HorzGridLineWidth};
    if (ALast) {
      V.right = std::min(V.right, VI->ClientRect().right);
      VI->GridLineList.AddLine(V, VI->BandEdgeColor);
    } else {
      VI->GridLineList.AddBrushLine(V, VI->VertGridBrush());
    }
  }
}
}  // namespace

void TcxEditorRowViewInfo::CalcValues() {
  TcxvgCustomViewInfo* VI = ViewInfo();
  auto* Row = static_cast<TcxCustomEditorRow*>(FRow);
  int Used = 0;
  if (!RectIsEmpty(ValueRect)) {
    VGridAddValueLines(VI, ValueRect, true);
    TcxRowValueInfo* V = TakeValueInfo(Row->EditorProperties()->EditContainer(), 0,
                                       VI->OwnerGrid()->DataController()->GetFocusedRecordIndex(), Used);
    V->SetBounds(ValueRect, VI->ClientRect());
    V->Calculate();
  }
  TrimValues(Used);
}

int TcxEditorRowViewInfo::CalcContentHeight(int AWidth) {
  auto* Row = static_cast<TcxCustomEditorRow*>(FRow);
  TcxCellEdit* C = Row->EditorProperties()->EditContainer();
  TcxRowValueInfo Cell(C);
  Cell.Row = FRow;
  Cell.RecordIndex = std::max(0, FRow->OwnerGrid()->DataController()->GetFocusedRecordIndex());
  Cell.SetBounds(TRect{0, 0, AWidth, 1000}, TRect{0, 0, AWidth, 1000});
  C->PrepareEditCell(&Cell);
  return C->CalculateEditHeight(&Cell);
}

void TcxMultiEditorRowViewInfo::CalcValues() {
  TcxvgCustomViewInfo* VI = ViewInfo();
  auto* Row = static_cast<TcxCustomMultiEditorRow*>(FRow);
  TcxEditorPropertiesCollection* E = Row->Properties()->Editors();
  auto* H = static_cast<TcxMultiEditorRowHeaderInfo*>(FHeaderInfo.get());
  SeparatorRects.Clear();
  int Used = 0;
  if (!RectIsEmpty(ValueRect)) {
    VGridAddValueLines(VI, ValueRect, true);
    TRectScaler Scaler;
    const int Sep = H->SeparatorInfo.Width;
    for (int I = 0; I < E->Count(); ++I)
      Scaler.Add(E->Items(I)->Width(), VI->RowHeaderMinWidth, I + 1 < E->Count() ? Sep : 0);
    Scaler.CalcRect(ValueRect, Row->Properties()->Fixed());
    const int Record = VI->OwnerGrid()->DataController()->GetFocusedRecordIndex();
    for (int I = 0; I < Scaler.ResultCount(); ++I) {
      const TRect& R = Scaler.Rects(I);
      TcxRowValueInfo* V = TakeValueInfo(E->Items(I)->EditContainer(), I, Record, Used);
      V->SetBounds(R, VI->ClientRect());
      V->Calculate();
      if (I + 1 < Scaler.ResultCount()) {
        const TRect S{R.right, R.top, Scaler.Rects(I + 1).left, R.bottom};
        if (H->SeparatorInfo.Kind == skString)
          SeparatorRects.Add(S);
        else
          VI->GridLineList.AddLine(TRect{R.right, R.top, R.right + VI->DividerLineWidth, R.bottom},
                                   H->IndentParams.Color);
      }
    }
  }
  TrimValues(Used);
}

int TcxMultiEditorRowViewInfo::CalcContentHeight(int AWidth) {
  auto* Row = static_cast<TcxCustomMultiEditorRow*>(FRow);
  TcxEditorPropertiesCollection* E = Row->Properties()->Editors();
  int H = -1;
  for (int I = 0; I < E->Count(); ++I) {
    TcxCellEdit* C = E->Items(I)->EditContainer();
    TcxRowValueInfo Cell(C);
    Cell.Row = FRow;
    const int W = std::max(20, AWidth / std::max(1, E->Count()));
    Cell.SetBounds(TRect{0, 0, W, 1000}, TRect{0, 0, W, 1000});
    C->PrepareEditCell(&Cell);
    H = std::max(H, C->CalculateEditHeight(&Cell));
  }
  return H;
}

// ---- The view info -------------------------------------------------------------------------------------------

TcxvgCustomViewInfo::TcxvgCustomViewInfo(TcxEditingControl* AOwner)
    : TcxCustomControlViewInfo(AOwner), FGrid(static_cast<TcxCustomVerticalGrid*>(AOwner)) {
  FCalculator.reset(static_cast<TcxvgCustomPaintStyleCalcHelper*>(FGrid->GetCalcHelperClass()->CreateInstance(this)));
  CalcLayoutGeneral();
}

TcxvgCustomViewInfo::~TcxvgCustomViewInfo() {
  // The value cells of the rows' layout objects are this view info's (its base frees them): the
  // rows forget them. When the grid is being destroyed its rows are gone already.
  if (Control()->IsDestroying()) return;
  TcxVerticalGridRows* Rows = FGrid->Rows();
  if (!Rows) return;
  RowViewInfoList.clear();
  for (int I = 0; I < Rows->Count(); ++I)
    if (TcxCustomRowViewInfo* R = Rows->Items(I)->ViewInfo()) R->ForgetValues();
}

void TcxvgCustomViewInfo::CreatePainter() { TcxCustomControlViewInfo::CreatePainter(); }

int TcxvgCustomViewInfo::ShownRowCount() {
  CheckShownRows();
  return int(FShownRows.size());
}

TcxCustomRow* TcxvgCustomViewInfo::GetShownRow(int AIndex) {
  CheckShownRows();
  return AIndex >= 0 && AIndex < int(FShownRows.size()) ? FShownRows[size_t(AIndex)] : nullptr;
}

TcxCustomRowViewInfo* TcxvgCustomViewInfo::FindRowViewInfo(TcxCustomRow* ARow) {
  for (TcxCustomRowViewInfo* R : RowViewInfoList)
    if (R->Row() == ARow) return R;
  return nullptr;
}

void TcxvgCustomViewInfo::CheckShownRows() {
  if (!FShownRowsStale) return;
  FShownRowsStale = false;
  ++FShownRowsRebuilds;
  ++FShownRowsVersion;
  FShownRows.clear();
  FShownLevelCounts.clear();
  FIndexedCount = 0;
  DeepestShownLevel = 0;
  TcxVerticalGridRows* Rows = FGrid->Rows();
  if (!Rows) return;
  const int N = Rows->Count();
  std::vector<int> Levels(size_t(N), 0);
  for (int I = 0; I < N; ++I) {
    TcxCustomRow* R = Rows->Items(I);
    TcxCustomRow* P = R->ParentRow();
    const bool Shown = R->Visible() && (!P || (P->FVisibleIndex >= 0 && P->Expanded()));
    if (Shown) {
      const int Lv = P ? Levels[size_t(P->FlatIndex())] + 1 : 0;
      Levels[size_t(I)] = Lv;
      ShownLevelAdded(Lv);
      R->FVisibleIndex = int(FShownRows.size());
      FShownRows.push_back(R);
    } else {
      R->FVisibleIndex = -1;
    }
  }
  FIndexedCount = FShownRows.size();
}

void TcxvgCustomViewInfo::ShownLevelAdded(int ALevel) {
  if (size_t(ALevel) >= FShownLevelCounts.size()) FShownLevelCounts.resize(size_t(ALevel) + 1, 0);
  ++FShownLevelCounts[size_t(ALevel)];
  DeepestShownLevel = std::max(DeepestShownLevel, ALevel);
}

void TcxvgCustomViewInfo::ShownLevelRemoved(int ALevel) {
  --FShownLevelCounts[size_t(ALevel)];
  while (!FShownLevelCounts.empty() && FShownLevelCounts.back() == 0) FShownLevelCounts.pop_back();
  DeepestShownLevel = FShownLevelCounts.empty() ? 0 : int(FShownLevelCounts.size()) - 1;
}

int TcxvgCustomViewInfo::VisibleIndexOf(const TcxCustomRow* ARow) {
  const int I = ARow->FVisibleIndex;
  // Rows that are not shown always hold -1; a shown row holds its place unless a splice before
  // it moved it.
  if (I < 0 || FShownRowsStale) return I;
  if (size_t(I) < FShownRows.size() && FShownRows[size_t(I)] == ARow) return I;
  while (FIndexedCount < FShownRows.size()) {
    TcxCustomRow* R = FShownRows[FIndexedCount];
    R->FVisibleIndex = int(FIndexedCount++);
    if (R == ARow) return ARow->FVisibleIndex;
  }
  ARow->FVisibleIndex = -1;
  return -1;
}

bool TcxvgCustomViewInfo::ShownSubtreeChanged(TcxCustomRow* ARow) {
  if (FShownRowsStale) return false;
  const int V = VisibleIndexOf(ARow);
  // A row that is not shown shows none of its descendants, expanded or not.
  if (V < 0) return true;
  const int Level = ARow->Level();
  const size_t First = size_t(V) + 1;
  // The shown descendants follow the row: in the shown list's pre-order each one's parent is on
  // the path from the row down to the entry before it.
  size_t Last = First;
  std::vector<TcxCustomRow*> Path{ARow};
  while (Last < FShownRows.size()) {
    TcxCustomRow* R = FShownRows[Last];
    TcxCustomRow* P = R->ParentRow();
    while (!Path.empty() && Path.back() != P) Path.pop_back();
    if (Path.empty()) break;
    ShownLevelRemoved(Level + int(Path.size()));
    R->FVisibleIndex = -1;
    Path.push_back(R);
    ++Last;
  }
  // Those shown now: the visible children of expanded shown rows, in pre-order.
  std::vector<TcxCustomRow*> Added;
  if (ARow->Expanded()) {
    std::vector<std::pair<TcxCustomRow*, size_t>> Stack{{ARow, 0}};
    while (!Stack.empty()) {
      auto& [Row, Next] = Stack.back();
      if (Next >= Row->FChildren.size()) {
        Stack.pop_back();
        continue;
      }
      TcxCustomRow* C = Row->FChildren[Next++];
      if (!C->Visible()) continue;
      ShownLevelAdded(Level + int(Stack.size()));
      Added.push_back(C);
      if (C->Expanded() && !C->FChildren.empty()) Stack.emplace_back(C, 0);
    }
  }
  // One move of the rows behind.
  const size_t Removed = Last - First;
  const size_t Common = std::min(Removed, Added.size());
  std::copy(Added.begin(), Added.begin() + std::ptrdiff_t(Common), FShownRows.begin() + std::ptrdiff_t(First));
  if (Removed > Common)
    FShownRows.erase(FShownRows.begin() + std::ptrdiff_t(First + Common), FShownRows.begin() + std::ptrdiff_t(Last));
  else
    FShownRows.insert(FShownRows.begin() + std::ptrdiff_t(First + Common), Added.begin() + std::ptrdiff_t(Common),
                      Added.end());
  for (size_t J = 0; J < Added.size(); ++J) Added[J]->FVisibleIndex = int(First + J);
  ++FShownRowsVersion;
  const size_t Numbered = First + Added.size();
  FIndexedCount = Removed == Added.size() ? std::max(FIndexedCount, Numbered) : Numbered;
  return true;
}

TcxCustomRow* TcxvgCustomViewInfo::NextShownRow(TcxCustomRow* ARow) {
  return ARow && ARow->VisibleIndex() >= 0 ? GetShownRow(ARow->VisibleIndex() + 1) : nullptr;
}

void TcxvgCustomViewInfo::DoCalculate() {
  ++FPass;
  if (TcxvgController* C = FGrid->VGController()) C->HitTest()->Reset();
  CalcLayoutGeneral();
  CheckShownRows();
  if (TcxvgScroller* S = FGrid->Scroller()) S->RecalcBands();
  CalcViewWidths();
  FPrevRowViewInfos.swap(RowViewInfoList);
  Clear();
  CalcBandRects();
  CalcRows();
  CalcEmptyAreas();
  // Rows that left the screen give their value cells back.
  for (TcxCustomRowViewInfo* R : FPrevRowViewInfos)
    if (R->Pass != FPass) R->ReleaseValues();
  FPrevRowViewInfos.clear();
}

void TcxvgCustomViewInfo::Clear() {
  GridLineList.Clear();
  FocusLineList.Clear();
  RowViewInfoList.clear();
  RectLists.Clear();
}

void TcxvgCustomViewInfo::CalcLayoutGeneral() {
  const TRect C = FGrid->HandleAllocated() ? FGrid->GetClientBounds() : FGrid->ClientRect();
  TcxvgOptionsView* OV = FGrid->OptionsView();
  const TcxvgGridLines GL = OV->GridLines();
  HorzGridLineWidth = GL == vglHorizontal || GL == vglBoth ? 1 : 0;
  VertGridLineWidth = GL == vglVertical || GL == vglBoth ? 1 : 0;
  ClipBounds = TRect{C.left + VertGridLineWidth, C.top + HorzGridLineWidth, C.right - VertGridLineWidth,
                     C.bottom - HorzGridLineWidth};
  BandsInterval = OV->BandsInterval();
  RowHeaderMinWidth = OV->RowHeaderMinWidth();
  ShowHeaders = OV->ShowHeaders();
  TcxLookAndFeelPainterClass P = FGrid->LookAndFeel()->GetPainter();
  ExpandButtonSide = P ? P->BoxExpandButtonSize() : 12;
  ImageExtent = FGrid->Images() ? TSize{FGrid->Images()->Width(), FGrid->Images()->Height()} : TSize{0, 0};
  DividerLineWidth = VertGridLineWidth > 0 && ShowHeaders ? FCalculator->GetDividerWidth() : 0;
  BandEdgeColor = FCalculator->GetBandBorderColor();
  LevelIndentWidth = FCalculator->GetIndentWidth();
  MinimalBandWidth = OV->ValueMinWidth() + OV->RowHeaderMinWidth() + DividerLineWidth;
  MinRowHeight = FontTextHeight(FGrid->Font()) + 4;
  if (OV->RowHeight() >= 0) MinRowHeight = std::max(MinRowHeight, OV->RowHeight());
  MinRowHeight = std::max(MinRowHeight, int(ImageExtent.cy) + 2);
  CreateLineBrushes();
  ExplorerStyleInUse = OV->CategoryExplorerStyle() && AreThemesAvailable({tokExplorerBar});
  ExplorerGlyphSize = TSize{ExpandButtonSide, ExpandButtonSide};
  if (ExplorerStyleInUse) {
    HTHEME T = OpenCachedTheme(tokExplorerBar);
    SIZE S{0, 0};
    if (T && GetThemePartSize(T, 0, 7, 1, TS_TRUE, S) == S_OK && S.cx > 0)
      ExplorerGlyphSize = TSize{S.cx, S.cy};
    else
      ExplorerStyleInUse = false;
  }
  TotalHeaderWidth = ShowHeaders ? GetHeaderWidth() + DividerLineWidth : 0;
}

void TcxvgCustomViewInfo::CreateLineBrushes() {
  FHorzBrush = FCalculator->CreateHorzLineBrush();
  FVertBrush = FCalculator->CreateVertLineBrush();
}

int TcxvgCustomViewInfo::GetMinHeaderWidth() {
  return (LevelIndentWidth + VertGridLineWidth) * (DeepestShownLevel + 1) + 1;
}

int TcxvgCustomViewInfo::GetHeaderWidth() {
  if (!ShowHeaders) return 0;
  return std::max(GetMinHeaderWidth(), FGrid->OptionsView()->RowHeaderWidth());
}

int TcxvgCustomViewInfo::GetBandWidth() { return RectWidth(ClientRect()); }

void TcxvgCustomViewInfo::CalcViewWidths() {
  ShownBandWidth = GetBandWidth();
  ShownHeaderWidth = GetHeaderWidth();
  ShownValueWidth = GetValueWidth();
}

int TcxvgCustomViewInfo::ValidateHeaderWidth(int AWidth) { return AWidth; }

void TcxvgCustomViewInfo::SetHeaderWidth(int AWidth) {
  if (AWidth == FGrid->OptionsView()->RowHeaderWidth()) return;
  if (ShownBandWidth - AWidth - DividerLineWidth < FGrid->OptionsView()->ValueMinWidth())
    AWidth = ShownBandWidth - FGrid->OptionsView()->ValueMinWidth();
  FGrid->OptionsView()->SetRowHeaderWidth(AWidth);
}

void TcxvgCustomViewInfo::SetValueWidth(int AWidth) { FGrid->OptionsView()->SetValueWidth(AWidth); }

bool TcxvgCustomViewInfo::CanAutoHeight(TcxCustomRow* ARow) {
  return FGrid->GetCellAutoHeight() && ARow->Options()->CanAutoHeight() && ARow->Height() == -1;
}

int TcxvgCustomViewInfo::CalcRowHeight(TcxCustomRow* ARow, int ABandWidth) {
  int H = std::max(ARow->GetRealHeight(), MinRowHeight);
  if (CanAutoHeight(ARow)) H = std::max(H, ARow->LayoutInfo()->CalcContentHeight(ShownValueWidth));
  return H;
}

void TcxvgCustomViewInfo::AddBand(int AHeight, int AWidth) {
  const TRect C = ClientRect();
  const int Left = RectLists.BandRects.Count() > 0 ? RectLists.BandRects[RectLists.BandRects.Count() - 1].right : C.left;
  const int H = std::min(AHeight, int(RectHeight(C)));
  const TRect Band{Left, C.top, Left + AWidth, C.top + H};
  RectLists.BandRects.Add(Band);
  if (Band.bottom < C.bottom) RectLists.EmptyRects.Add(TRect{Band.left, Band.bottom, Band.right, C.bottom});
}

void TcxvgCustomViewInfo::CalcBandRects() {
  if (ShownRowCount() > 0)
    CalcSingleBandRects();
  else
    AddBand(0, ShownBandWidth);
}

void TcxvgCustomViewInfo::CalcSingleBandRects() {
  // Rows are measured from the top row only until the client is full: the band is cut there.
  const int ClientH = RectHeight(ClientRect());
  int Total = HorzGridLineWidth;
  const int Top = FGrid->TopVisibleRowIndex();
  for (int I = Top; I < ShownRowCount() && Total < ClientH; ++I) {
    TcxCustomRowViewInfo* R = GetShownRow(I)->LayoutInfo();
    R->RowHeight = CalcRowHeight(R->Row(), ShownBandWidth);
    Total += R->RowHeight + HorzGridLineWidth;
  }
  AddBand(Total, ShownBandWidth);
}

void TcxvgCustomViewInfo::CalcRows() {
  const TRect C = ClientRect();
  TcxvgScroller* S = FGrid->Scroller();
  TcxvgCustomScrollStrategy* St = S ? S->Strategy() : nullptr;
  const int LeftBand = St ? St->GetLeftVisibleBand() : 0;
  for (int B = 0; B < RectLists.BandRects.Count(); ++B) {
    const TRect& Band = RectLists.BandRects[B];
    if (Band.left >= C.right) break;
    // The inspector starts at the top row; the bands layout at the first row of each band.
    int First = FGrid->TopVisibleRowIndex();
    if (dynamic_cast<TcxvgBandsScrollStrategy*>(St) && St->BandList.Count() > 0) {
      const int BI = LeftBand + B;
      if (BI < St->BandList.Count() && St->BandList[BI].FirstRow) First = St->BandList[BI].FirstRow->VisibleIndex();
      if (BI >= St->BandList.Count()) break;
    }
    CalcBandRows(First, Band, B);
  }
  if (ShownRowCount() == 0) AddEmptyHeaderDivider();
}

bool TcxvgCustomViewInfo::CanAddRow(const TRect& ARowRect, const TRect& ABandRect, int) {
  return ARowRect.top < ABandRect.bottom;
}

void TcxvgCustomViewInfo::LayoutRow(TcxCustomRowViewInfo* ARow, const TRect& ARowRect, int ABandIndex, int ARowInBand,
                                    int AShownIndex) {
  ARow->BandIndex = ABandIndex;
  ARow->BandRowIndex = ARowInBand;
  ARow->RowRect = ARowRect;
  ARow->Pass = FPass;
  CalcRowParts(ARow);
  ARow->CalcHeader(GetShownRow(AShownIndex + 1));
  ARow->CalcValues();
  FCalculator->AddFocusLines(ARow);
}

void TcxvgCustomViewInfo::CalcBandRows(int AFirstRowIndex, const TRect& ABandRect, int ABandIndex) {
  int Y = ABandRect.top + HorzGridLineWidth;
  int InBand = 0;
  for (int I = std::max(AFirstRowIndex, 0); I < ShownRowCount(); ++I) {
    TcxCustomRow* Row = GetShownRow(I);
    TcxCustomRowViewInfo* R = Row->LayoutInfo();
    if (R->Pass != FPass || R->RowHeight <= 0) R->RowHeight = CalcRowHeight(Row, ShownBandWidth);
    const TRect RowRect{ABandRect.left + VertGridLineWidth, Y, ABandRect.right - VertGridLineWidth, Y + R->RowHeight};
    if (!CanAddRow(RowRect, ABandRect, InBand)) break;
    LayoutRow(R, RowRect, ABandIndex, InBand, I);
    RowViewInfoList.push_back(R);
    Y += R->RowHeight + HorzGridLineWidth;
    ++InBand;
  }
  AddBandBorderLines(ABandRect);
}

void TcxvgCustomViewInfo::AddBandBorderLines(const TRect& ABandRect) {
  if (RectIsEmpty(ABandRect)) return;
  if (HorzGridLineWidth > 0) {
    GridLineList.AddLine(TRect{ABandRect.left, ABandRect.top, ABandRect.right, ABandRect.top + HorzGridLineWidth},
                         BandEdgeColor);
    GridLineList.AddLine(TRect{ABandRect.left + VertGridLineWidth, ABandRect.bottom - HorzGridLineWidth,
                               ABandRect.right - VertGridLineWidth, ABandRect.bottom},
                         BandEdgeColor);
  }
  if (VertGridLineWidth > 0)
    GridLineList.AddLine(TRect{ABandRect.left, ABandRect.top + HorzGridLineWidth, ABandRect.left + VertGridLineWidth,
                               ABandRect.bottom},
                         BandEdgeColor);
}

void TcxvgCustomViewInfo::AddDividerLine(const TRect& R) {
  FCalculator->AddDividerLines(&GridLineList, R, false, clNone);
}

void TcxvgCustomViewInfo::AddEmptyHeaderDivider() {
  if (!ShowHeaders || DividerLineWidth == 0) return;
  const TRect C = ClientRect();
  AddDividerLine(TRect{C.left, C.top, C.left + ShownHeaderWidth + VertGridLineWidth, C.bottom - HorzGridLineWidth});
}

void TcxvgCustomViewInfo::CalcRowParts(TcxCustomRowViewInfo* ARow) {
  const TRect& R = ARow->RowRect;
  if (dynamic_cast<TcxCategoryRow*>(ARow->Row())) {
    ARow->ValueRect = TRect{R.right, R.top, R.right, R.bottom};
    return;
  }
  if (ShowHeaders)
    ARow->ValueRect = TRect{R.left + ShownHeaderWidth + DividerLineWidth, R.top, R.right, R.bottom};
  else
    ARow->ValueRect = R;
}

void TcxvgCustomViewInfo::ResetScrolling() {
  if (TcxvgScroller* S = FGrid->Scroller()) S->ResetScrolling();
}

void TcxvgCustomViewInfo::UpdateRow(TcxCustomRow* ARow) {
  TcxCustomRowViewInfo* R = ARow ? ARow->ViewInfo() : nullptr;
  if (!R || R->Pass != FPass) return;
  GridLineList.AddingLocked = true;
  try {
    LayoutRow(R, R->RowRect, R->BandIndex, R->BandRowIndex, ARow->VisibleIndex());
  } catch (...) {
    GridLineList.AddingLocked = false;
    throw;
  }
  GridLineList.AddingLocked = false;
}

void TcxvgCustomViewInfo::InvalidateFocusChange(TcxCustomRow* ANewRow, TcxCustomRow* AOldRow) {
  if (FGrid->IsLocked() || GetState(cvis_IsDirty)) return;
  TRect R = FCalculator->CalcFocusInvalidateRect(ANewRow, AOldRow);
  if (RectIsEmpty(R) || !FGrid->HandleAllocated()) return;
  R.bottom += HorzGridLineWidth;
  FGrid->InvalidateArea(R, false);
}

void TcxvgCustomViewInfo::RefreshRecordValues(int ARecordIndex) {
  if (ARecordIndex < 0 || FGrid->IsLocked()) return;
  for (TcxCustomRowViewInfo* R : RowViewInfoList) {
    GridLineList.AddingLocked = true;
    try {
      R->CalcValues();
    } catch (...) {
      GridLineList.AddingLocked = false;
      throw;
    }
    GridLineList.AddingLocked = false;
  }
  FGrid->Invalidate();
}

int TcxInspectorViewInfo::ValidateHeaderWidth(int AWidth) {
  if (ShownBandWidth > 0) AWidth = std::min(AWidth, ShownBandWidth - std::max(OwnerGrid()->OptionsView()->ValueMinWidth(), 4));
  return AWidth;
}

int TcxInspectorViewInfo::GetValueWidth() {
  return ShownBandWidth - ShownHeaderWidth - DividerLineWidth - 2 * VertGridLineWidth;
}

// ---- The layout objects of the row kinds --------------------------------------------------------------------

TcxCustomRowHeaderInfo* TcxCategoryRow::CreateHeaderInfo() { return new TcxCategoryRowHeaderInfo(this); }
TcxCustomRowViewInfo* TcxCategoryRow::CreateViewInfo() { return new TcxCategoryRowViewInfo(this); }
TcxCustomRowHeaderInfo* TcxCustomEditorRow::CreateHeaderInfo() { return new TcxEditorRowHeaderInfo(this); }
TcxCustomRowViewInfo* TcxCustomEditorRow::CreateViewInfo() { return new TcxEditorRowViewInfo(this); }
TcxCustomRowHeaderInfo* TcxCustomMultiEditorRow::CreateHeaderInfo() { return new TcxMultiEditorRowHeaderInfo(this); }
TcxCustomRowViewInfo* TcxCustomMultiEditorRow::CreateViewInfo() { return new TcxMultiEditorRowViewInfo(this); }
