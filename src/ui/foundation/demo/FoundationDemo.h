// The two controls of the foundation's demonstration program, shared with the end-to-end test
// that drives the same form: a view of text rows scrolled by whole rows and columns (wheel,
// painted bars, middle-button panning) and a drop-down whose popup holds a list of choices.
#pragma once

#include <algorithm>
#include <string>

#include "ui/foundation/cxContainer.h"

namespace fdemo {

// Rows of text scrolled by whole rows and columns.
class TRowsView : public TcxControl {
  BX_CLASS(TRowsView, TcxControl)
public:
  explicit TRowsView(TComponent* AOwner) : TcxControl(AOwner) { SetBorderStyle(cxcbsDefault); }
  int TopRow = 0, LeftCol = 0;
  static constexpr int Rows = 200, Cols = 30, RowH = 18, ColW = 12;

  void CalcScrollBarsInfo() override {
    const TRect R = GetClientBounds();
    SetScrollBarInfo(sbVertical, 0, Rows - 1, 1, RectHeight(R) / RowH, TopRow, true, true);
    SetScrollBarInfo(sbHorizontal, 0, Cols - 1, 1, RectWidth(R) / ColW, LeftCol, true, true);
  }
  void HandleScroll(TScrollBarKind AKind, TScrollCode ACode, int& APosition) override {
    int& Pos = AKind == sbVertical ? TopRow : LeftCol;
    TcxControlScrollBar* Bar = AKind == sbVertical ? VScrollBar() : HScrollBar();
    switch (ACode) {
      case scLineUp: --Pos; break;
      case scLineDown: ++Pos; break;
      case scPageUp: Pos -= Bar->PageSize(); break;
      case scPageDown: Pos += Bar->PageSize(); break;
      case scTrack:
      case scPosition: Pos = APosition; break;
      default: break;
    }
    Pos = std::clamp(Pos, 0, std::max(0, Bar->Max() - Bar->PageSize() + 1));
    APosition = Pos;
    RecalcScrollBars();
    Invalidate();
  }

protected:
  void Paint() override {
    TcxControl::Paint();
    const TRect R = GetClientBounds();
    Canvas()->FillRect(R, clWindow);
    TCanvas* C = TCustomControl::Canvas();
    C->Font()->SetColor(clWindowText);
    C->Brush()->SetStyle(bsClear);
    for (int Row = TopRow, Y = R.top; Row < Rows && Y < R.bottom; ++Row, Y += RowH)
      C->TextOut(R.left + 4 - LeftCol * ColW, Y + 2,
                 "row " + std::to_string(Row) + " of the project list, with a long line to scroll sideways");
  }
};

// A press opens the list of choices below it; a click in the list chooses and keeps it open.
class TDropDown : public TcxContainer {
  BX_CLASS(TDropDown, TcxContainer)
public:
  explicit TDropDown(TComponent* AOwner) : TcxContainer(AOwner) {
    Style()->SetBorderStyle(cbsSingle);
    Style()->SetTransparentBorder(false);
    Popup = new TcxCustomPopupWindow(this);
    Popup->SetTakeFocus(false);
    Popup->SetSizeToContent(true);
    Popup->SetFrameStyle(1);
    Choices = new TcxContainer(Popup);
    Choices->SetParent(Popup);
    Choices->SetBounds(0, 0, 160, 100);
    List = new TcxCustomInnerListBox(Choices);
    List->SetContainer(Choices);
    List->SetParent(Choices);
    Choices->SetInnerControl(List);
    for (const char* S : {"road", "railroad", "shoreline", "water polygon", "exclusion rectangle", "library object",
                          "extrusion bridge", "land class", "water class"})
      List->Items()->Add(S);
    List->OnClick = TNotifyEvent(this, &TDropDown::Chosen);
  }
  ~TDropDown() override { delete Popup; }
  TcxCustomPopupWindow* Popup;
  TcxContainer* Choices;
  TcxCustomInnerListBox* List;

protected:
  void MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y) override {
    TcxContainer::MouseDown(Button, Shift, X, Y);
    if (Button != mbLeft || IsPopupOpen(Popup)) return;
    Popup->SetAnchorParent(this);
    Popup->SetAnchorRect(TRect{0, 0, Width(), Height()});
    Popup->Popup(List);
  }
  void Paint() override {
    TcxContainer::Paint();
    TCanvas* C = TCustomControl::Canvas();
    C->Brush()->SetStyle(bsClear);
    const int I = List->ItemIndex();
    C->TextOut(4, 3, I >= 0 ? List->Items()->Get(I) : String("(choose a feature)"));
  }

private:
  void Chosen(TObject*) { Invalidate(); }
};

}  // namespace fdemo
