// The push-button styles: Buttons (raised and sunken buttons) and FlatButtons (a frame only when
// hot, pressed or active, and separator lines between neighbouring tabs).

#include <algorithm>

#include "ui/pagecontrol/cxPCInternal.h"
#include "ui/pagecontrol/cxPCPainters.h"

using namespace bx_ui_pagecontrol;

// ---- TcxPCButtonedPainter -------------------------------------------------------------------------------

TColor TcxPCButtonedPainter::GetTabColor(int AVisibleIndex) {
  TcxTab* Tab = ParentInfo()->VisibleTabs(AVisibleIndex);
  if (Tab->Highlighted()) return clHighlight;
  return Tab->IsMainTab() ? TColor(clBtnHighlight) : TColor(clBtnFace);
}

bool TcxPCButtonedPainter::IsTabPressedLook(int AVisibleIndex) {
  TcxTab* Tab = ParentInfo()->VisibleTabs(AVisibleIndex);
  return !Tab->IsFocused() && (Tab->IsPressed() || Tab->Selected() || Tab->IsMainTab());
}

TcxPCNavigatorButtonState TcxPCButtonedPainter::GetButtonGlyphOffset(TcxPCNavigatorButton AButton,
                                                                     TPoint& AOffset) {
  const TcxPCNavigatorButtonState State = ParentInfo()->NavigatorButtonState(AButton);
  const bool Vertical = IsVerticalControl();
  switch (AButton) {
    case nbTopLeft: AOffset = Vertical ? TPoint{5, 7} : TPoint{6, 5}; break;
    case nbBottomRight: AOffset = Vertical ? TPoint{5, 7} : TPoint{8, 5}; break;
    case nbClose: AOffset = TPoint{5, 5}; break;
    case nbGoDialog: AOffset = Vertical ? TPoint{6, 4} : TPoint{2, 8}; break;
  }
  if (State == nbsPressed) {
    ++AOffset.x;
    ++AOffset.y;
  }
  return State;
}

void TcxPCButtonedPainter::GetFrameBounds(TRect& AMargins) {
  TcxPCStandardPainter::GetFrameBounds(AMargins);
  if (!ParentControl()->HideTabs() && ParentControl()->RowCount() > 0) AMargins.top += 2;
}

// ---- TcxPCButtonsPainter ----------------------------------------------------------------------------------

std::unique_ptr<TcxPCCustomPainter> TcxPCButtonsPainter::TPainterClass::Create(TcxCustomTabControl* AParent) const {
  return std::make_unique<TcxPCButtonsPainter>(AParent);
}

TcxPCPainterClass TcxPCButtonsPainter::Class() {
  static const TPainterClass Info;
  return &Info;
}

bool TcxPCButtonsPainter::IsTabPressedLook(int AVisibleIndex) {
  TcxTab* Tab = ParentInfo()->VisibleTabs(AVisibleIndex);
  return Tab->IsFocused() || Tab->IsPressed() || Tab->Selected() || Tab->IsMainTab();
}

void TcxPCButtonsPainter::GetTabTextOffsets(int, int& ABefore, int& AAfter) {
  ABefore = GetImageSize().cx > 0 ? 2 : 3;
  AAfter = 3;
}

void TcxPCButtonsPainter::GetTabCompressedTextOffsets(int AVisibleIndex, int& ABefore, int& AAfter) {
  GetTabTextOffsets(AVisibleIndex, ABefore, AAfter);
}

void TcxPCButtonsPainter::DrawTabFrame(int AVisibleIndex) {
  TcxTab* Tab = ParentInfo()->VisibleTabs(AVisibleIndex);
  const TRect R = Tab->GetBounds();
  TcxCanvas* C = Canvas();
  const bool Sunken = Tab->IsPressed() || Tab->Selected() || Tab->IsMainTab() || Tab->IsFocused();
  if (Sunken) {
    C->DrawTwoColorFrame(R, cl3DDkShadow, 1, cxBordersAll, clBtnHighlight);
    C->DrawTwoColorFrame(InflateRectBy(R, -1, -1), clBtnShadow, 1, cxBordersAll, cl3DLight);
  } else {
    C->DrawTwoColorFrame(R, clBtnHighlight, 1, cxBordersAll, cl3DDkShadow);
    C->DrawTwoColorFrame(InflateRectBy(R, -1, -1), cl3DLight, 1, cxBordersAll, clBtnShadow);
  }
  C->FillRect(InflateRectBy(R, -2, -2), GetTabColor(AVisibleIndex));
  DrawTabFocusRect(AVisibleIndex, InflateRectBy(R, -1, -1));
}

// ---- TcxPCFlatButtonsPainter ------------------------------------------------------------------------------

std::unique_ptr<TcxPCCustomPainter> TcxPCFlatButtonsPainter::TPainterClass::Create(
    TcxCustomTabControl* AParent) const {
  return std::make_unique<TcxPCFlatButtonsPainter>(AParent);
}

TcxPCPainterClass TcxPCFlatButtonsPainter::Class() {
  static const TPainterClass Info;
  return &Info;
}

void TcxPCFlatButtonsPainter::GetTabTextOffsets(int, int& ABefore, int& AAfter) {
  ABefore = 2;
  AAfter = 3;
}

void TcxPCFlatButtonsPainter::GetTabCompressedTextOffsets(int, int& ABefore, int& AAfter) {
  ABefore = 2;
  AAfter = 3;
}

void TcxPCFlatButtonsPainter::DrawTabFrame(int AVisibleIndex) {
  TcxTab* Tab = ParentInfo()->VisibleTabs(AVisibleIndex);
  TRect R = Tab->GetBounds();
  if (!Tab->IsFocused() && (Tab->IsPressed() || Tab->Selected() || Tab->IsMainTab())) {
    Draw3DFrame(R, true, false);
    R = InflateRectBy(R, -2, -2);
  } else if (Tab->IsHotTrack() || Tab->IsFocused()) {
    DrawPolyline({{R.left, R.bottom - 2}, {R.left, R.top}, {R.right - 2, R.top}}, clBtnHighlight);
    DrawPolyline({{R.left, R.bottom - 1}, {R.right - 1, R.bottom - 1}, {R.right - 1, R.top}}, clBtnShadow);
    R = InflateRectBy(R, -1, -1);
  }
  Canvas()->FillRect(R, GetTabColor(AVisibleIndex));
  DrawTabFocusRect(AVisibleIndex, InflateRectBy(R, 1, 1));
}

void TcxPCFlatButtonsPainter::DrawTab(int AVisibleIndex) {
  TcxPCStandardPainter::DrawTab(AVisibleIndex);
  TcxCustomTabControl* C = ParentControl();
  TcxTab* Tab = ParentInfo()->VisibleTabs(AVisibleIndex);
  int First, Last;
  C->GetShownTabRange(First, Last);
  bool Follows = false;
  if (!C->Rotate()) {
    Follows = AVisibleIndex + 1 <= Last && ParentInfo()->VisibleTabs(AVisibleIndex + 1)->RowIndex() == Tab->RowIndex();
  } else if (C->RowCount() > 1 && Tab->RowIndex() < C->RowCount() - 1) {
    // Turned tabs: a separator stands between this tab and the next row's tab at the same place.
    // Rows follow each other in visible order, so the next row starts after this row's tabs.
    const bool Vertical = IsVerticalControl();
    const TRect R = Tab->GetBounds();
    const int Row = Tab->RowIndex();
    int V = AVisibleIndex + 1;
    while (V <= Last && ParentInfo()->VisibleTabs(V)->RowIndex() == Row) ++V;
    for (; V <= Last && !Follows; ++V) {
      TcxTab* Other = ParentInfo()->VisibleTabs(V);
      if (Other->RowIndex() != Row + 1) break;
      if (!Other->IsShown()) continue;
      const TRect O = Other->GetBounds();
      Follows = Vertical ? O.top == R.top : O.left == R.left;
    }
  }
  if (!Follows) return;
  const TRect R = Tab->GetBounds();
  const int Gap = GetTabsDistance().x;
  const TcxTabPosition P = C->TabPosition();
  const bool TopToBottom = C->Options().Contains(pcoTopToBottomText);
  TRect GapRect;
  const bool Horizontal = !IsTabTextVertical(C);
  if (Horizontal) {
    const bool Before = (P == tpTop || P == tpBottom) && C->Rotate() && TopToBottom;
    GapRect = Before ? TRect{R.left - Gap, R.top, R.left, R.bottom} : TRect{R.right, R.top, R.right + Gap, R.bottom};
  } else {
    const bool Above = (P == tpLeft || P == tpRight) && !C->Rotate() && !TopToBottom;
    GapRect = Above ? TRect{R.left, R.top - Gap, R.right, R.top} : TRect{R.left, R.bottom, R.right, R.bottom + Gap};
  }
  if (!Canvas()->RectVisible(GapRect)) return;
  TRect Dark, Light;
  if (Horizontal) {
    const int X = GapRect.left + (Gap - 2) / 2;
    Dark = TRect{X, GapRect.top + 1, X + 1, GapRect.bottom - 1};
    Light = OffsetRectBy(Dark, 1, 0);
  } else {
    const int Y = GapRect.top + (Gap - 2) / 2;
    Dark = TRect{GapRect.left + 1, Y, GapRect.right - 1, Y + 1};
    Light = OffsetRectBy(Dark, 0, 1);
  }
  Canvas()->FillRect(Dark, clBtnShadow);
  Canvas()->FillRect(Light, clBtnHighlight);
  Canvas()->ExcludeClipRect(Dark);
  Canvas()->ExcludeClipRect(Light);
  Canvas()->FillRect(GapRect, C->Color());
  Canvas()->ExcludeClipRect(GapRect);
}
