// The view side of the frame: edit buttons per option pair, custom drawing, automatic cell
// heights, styles layered into view parameters, buffered painting, cell hints, auto-scrolling,
// the sizing drag and reference images of the grid in three looks.

#include <gtest/gtest.h>

#include <map>

#include "GridTestUtil.h"
#include "platform/vcl/StdCtrls.h"
#include "platform/win/ScreenReference.h"
#include "ui/editors/cxTextEdit.h"
#include "ui/editorset/cxDropDownEditComboBox.h"
#include "ui/foundation/ScreenSheet.h"
#include "ui/foundation/cxLookAndFeels.h"

namespace gridtest {
namespace {

class ViewTest : public GridTest {};

TEST_F(ViewTest, EditButtonsFollowTheItemAndControlOptions) {
  TTestGrid* G = MakeGrid(2, 3);
  G->OptionsBehavior()->SetImmediateEditor(false);
  ClickCell(G, 1, 0);
  struct Case {
    TcxEditItemShowEditButtons Item;
    TcxEditingControlEditShowButtons Control;
    TcxEditButtonTransparency Focused, Other;
  } Cases[] = {{eisbAlways, ecsbNever, ebtNone, ebtNone},
               {eisbNever, ecsbAlways, ebtHideInactive, ebtHideInactive},
               {eisbDefault, ecsbAlways, ebtNone, ebtNone},
               {eisbDefault, ecsbFocused, ebtNone, ebtHideInactive},
               {eisbDefault, ecsbNever, ebtHideInactive, ebtHideInactive}};
  for (const Case& C : Cases) {
    G->Column(0)->Options()->SetShowEditButtons(C.Item);
    G->OptionsView()->SetShowEditButtons(C.Control);
    EXPECT_EQ(G->GridViewInfo()->CellAt(1, 0)->GetButtonTransparency(), C.Focused) << int(C.Item) << int(C.Control);
    EXPECT_EQ(G->GridViewInfo()->CellAt(2, 0)->GetButtonTransparency(), C.Other) << int(C.Item) << int(C.Control);
  }
}

TEST_F(ViewTest, CustomDrawDoneSuppressesTheCellsPainting) {
  TTestGrid* G = MakeGrid(1, 2);
  G->Controller()->EditingController()->HideEdit(false);
  G->Column(0)->Styles()->SetContent(nullptr);
  struct THandler {
    int Calls = 0;
    void Draw(TObject*, TcxCanvas* ACanvas, TcxCustomViewInfoItem* AItem, bool& ADone) {
      ++Calls;
      ACanvas->FillRect(AItem->ClipRect, clLime);
      ADone = true;
    }
  } H;
  G->FOnCustomDrawCell = TcxecCellCustomDrawEvent(&H, &THandler::Draw);
  G->Invalidate();
  Pump();
  EXPECT_GT(H.Calls, 0);
  const TPoint P = At(G, G->CellCenter(1, 0).x, G->CellCenter(1, 0).y);
  EXPECT_EQ(ScreenPixel(P.x, P.y), 0x00FF00u);  // lime everywhere: the text was not drawn
  const TPoint Q = At(G, G->CellRect(1, 0).left + 4, G->CellCenter(1, 0).y);
  EXPECT_EQ(ScreenPixel(Q.x, Q.y), 0x00FF00u);
  G->FOnCustomDrawCell = nullptr;
}

TEST_F(ViewTest, StylesLayerAndDestroyedStylesAreSkipped) {
  TTestGrid* G = MakeGrid(1, 1);
  auto Column = std::make_unique<TcxStyle>(nullptr);
  TcxStyle Control(nullptr);
  Column->SetColor(clRed);
  Control.SetColor(clBlue);
  Control.SetTextColor(clYellow);
  TcxViewParams P;
  GetViewParamsFromStyles(G->Styles(), 0, nullptr, P, {Column.get(), &Control});
  EXPECT_EQ(P.Color, clRed);
  EXPECT_EQ(P.TextColor, clYellow);
  EXPECT_EQ(P.Font, G->Font());  // no style sets it: the control's font
  GetViewParamsFromStyles(G->Styles(), 0, nullptr, P, {nullptr, &Control});
  EXPECT_EQ(P.Color, clBlue);
  // The look-and-feel defaults for a style list that sets nothing.
  GetViewParamsFromStyles(G->Styles(), 3, nullptr, P, {});
  EXPECT_EQ(P.Color, clHighlight);
  EXPECT_EQ(P.TextColor, clHighlightText);
  GetViewParamsFromStyles(G->Styles(), 2, nullptr, P, {});
  EXPECT_EQ(P.Color, clBtnFace);
}

TEST_F(ViewTest, ControlStylesChangeTheView) {
  TTestGrid* G = MakeGrid(2, 3);
  G->Controller()->EditingController()->HideEdit(false);
  TcxStyle Background(nullptr);
  Background.SetColor(clAqua);
  G->Styles()->SetBackground(&Background);
  G->Styles()->SetContent(&Background);
  Pump();
  const TPoint P = At(G, 250, 150);  // below the rows
  EXPECT_EQ(ScreenPixel(P.x, P.y), 0x00FFFFu);
  EXPECT_EQ(ColorToRGB(G->ViewInfo()->BackgroundBrush()->Color()), ColorToRGB(clAqua));
  G->Styles()->SetBackground(nullptr);
  G->Styles()->SetContent(nullptr);
}

// Buffered and direct painting give the same pixels.
TEST_F(ViewTest, BufferedAndDirectPaintingAreEqual) {
  TTestGrid* G = MakeGrid(3, 6);
  G->Controller()->EditingController()->HideEdit(false);
  G->OptionsView()->SetShowEditButtons(ecsbAlways);
  G->Column(2)->Properties()->Buttons()->Add();
  G->Invalidate();
  Pump();
  std::vector<uint32_t> Direct;
  const TPoint O = At(G, 0, 0);
  for (int Y = 0; Y < G->Height(); ++Y)
    for (int X = 0; X < G->Width(); ++X) Direct.push_back(ScreenPixel(O.x + X, O.y + Y));
  G->SetBufferedPaint(true);
  G->LayoutChanged();
  Pump();
  int Differences = 0;
  for (int Y = 0; Y < G->Height(); ++Y)
    for (int X = 0; X < G->Width(); ++X)
      if (ScreenPixel(O.x + X, O.y + Y) != Direct[size_t(Y * G->Width() + X)]) ++Differences;
  EXPECT_EQ(Differences, 0);
  EXPECT_FALSE(G->IsLayoutChanged());  // the full repaint after a layout change cleared it
}

// ---- Hints ---------------------------------------------------------------------------------------------------

// Settings whose cells always want a hint with their record's text.
class THintViewInfo : public TcxCustomEditViewInfo {
  BX_CLASS(THintViewInfo, TcxCustomEditViewInfo)
public:
  using TOwnerType = TObject;
  explicit THintViewInfo(TObject* AOwner = nullptr) : TcxCustomEditViewInfo(AOwner) {}
  bool NeedShowHintEx(TcxCanvas&, const TPoint&, String& AText, TRect& ATextRect) override {
    AText = "hint at " + std::to_string(Origin.y);
    ATextRect = TRect{0, 0, 40, 16};
    return true;
  }
};

class THintProperties : public TTestEditProperties {
  BX_CLASS(THintProperties, TTestEditProperties)
public:
  using TOwnerType = TPersistent;
  explicit THintProperties(TPersistent* AOwner) : TTestEditProperties(AOwner) {}
  TClass GetViewInfoClass() override { return THintViewInfo::StaticClass(); }
};

TEST_F(ViewTest, HintsMoveFromCellToCellAndHideWhenTheyShould) {
  TTestGrid* G = MakeGrid(1, 4);
  G->Controller()->EditingController()->HideEdit(false);
  G->Column(0)->SetPropertiesClass(THintProperties::StaticClass());
  G->OptionsBehavior()->SetCellHints(true);
  TcxHotTrackController* H = G->Controller()->HotTrackController();
  Application().SetHintHidePause(1000);
  MoveTo(G, G->CellCenter(1, 0).x, G->CellCenter(1, 0).y);
  EXPECT_TRUE(H->HintVisible());
  EXPECT_EQ(H->HintElement(), G->GridViewInfo()->CellAt(1, 0));
  EXPECT_EQ(H->HintText, "hint at " + std::to_string(G->CellRect(1, 0).top));
  MoveTo(G, G->CellCenter(2, 0).x, G->CellCenter(2, 0).y);
  EXPECT_TRUE(H->HintVisible());
  EXPECT_EQ(H->HintElement(), G->GridViewInfo()->CellAt(2, 0));
  // Hidden after the hide pause.
  Wait(1100);
  EXPECT_FALSE(H->HintVisible());
  // None while a button is held.
  MoveTo(G, G->CellCenter(3, 0).x, G->CellCenter(3, 0).y);
  EXPECT_TRUE(H->HintVisible());
  InjectMouseButton(0, true);
  Pump();
  EXPECT_FALSE(H->HintVisible());
  MoveTo(G, G->CellCenter(1, 0).x, G->CellCenter(1, 0).y);
  EXPECT_FALSE(H->HintVisible());
  InjectMouseButton(0, false);
  Pump();
  // None while the form is inactive.
  G->Controller()->EditingController()->HideEdit(false);
  auto* Other = MakeForm(500, 400, 100, 100);
  Other->Show();
  Pump();
  MoveTo(G, G->CellCenter(2, 0).x, G->CellCenter(2, 0).y);
  EXPECT_FALSE(H->HintVisible());
}

// ---- Auto-scrolling --------------------------------------------------------------------------------------------

TEST_F(ViewTest, AutoScrollingStepsEvery50MillisecondsWithinTheRange) {
  TTestGrid* G = MakeGrid(1, 14);  // ten rows visible
  G->Controller()->EditingController()->HideEdit(false);
  ASSERT_TRUE(G->VScrollBar() && G->VScrollBar()->Visible());
  TcxControllerAutoScrollingObject A(G->Controller());
  A.SetBoundsParams(G->GetClientBounds(), false, 1, true);
  EXPECT_TRUE(A.Check(TPoint{50, G->GetClientBounds().bottom + 5}));
  EXPECT_TRUE(A.Directions.Contains(asdBottom));
  auto* C = G->GridController();
  C->Log.clear();
  Wait(50);
  EXPECT_EQ(C->Log, (std::vector<std::string>{"scroll 1 1"}));
  Wait(200);
  // The range ends at Max - PageSize + 1 (records 4..13 on screen): no scrolling past it.
  EXPECT_EQ(G->TopRecord, 4);
  EXPECT_EQ(C->Log.size(), 4u);
  EXPECT_FALSE(A.Check(TPoint{50, 50}));
  EXPECT_FALSE(A.Timer()->Enabled());
}

// ---- Sizing drag -------------------------------------------------------------------------------------------------

class TSizable : public TObject, public IcxDragSizing {
public:
  int Step = 10;
  bool Live = false;
  std::vector<int> Deltas;
  bool CanResize(int) override { return true; }
  TRect GetResizeBounds(int) override { return TRect{10, 0, 250, 200}; }
  int GetResizeStep(int) override { return Step; }
  bool IsLiveResize() override { return Live; }
  void ApplyResizeDelta(int, int ADelta) override { Deltas.push_back(ADelta); }
};

TEST_F(ViewTest, SizingDragsMoveByWholeSteps) {
  struct Case {
    int Step;
    bool Live;
    std::vector<int> Moves;
    bool Escape;
    std::vector<int> Deltas;
  } Cases[] = {{10, false, {14}, false, {1}},
               {10, false, {16}, false, {2}},
               {10, false, {16, 180}, false, {2}},  // beyond the bounds: the last position stays
               {10, false, {30}, true, {}},         // Esc leaves the size
               {10, true, {16, 29}, false, {1, 1}}, // live: truncated steps as the mouse moves
               {0, false, {3}, false, {3}}};        // a step below one pixel counts as one
  for (const Case& C : Cases) {
    TTestGrid* G = MakeGrid(2, 3);
    G->Controller()->EditingController()->HideEdit(false);
    G->OptionsBehavior()->SetImmediateEditor(false);
    Wait(int(GetDoubleClickTime()) + 10);  // each press is a first click
    TSizable S;
    S.Step = C.Step;
    S.Live = C.Live;
    G->GridController()->DragItem = &S;
    G->GridController()->DragClass = TcxSizingDragAndDropObject::StaticClass();
    const TPoint Start = At(G, 100, 50);
    InjectMouseMove(Start.x, Start.y);
    InjectMouseButton(0, true);
    Pump();
    for (int M : C.Moves) {
      InjectMouseMove(Start.x + M, Start.y);
      Pump();
    }
    if (C.Escape) Key(VK_ESCAPE);
    InjectMouseButton(0, false);
    Pump();
    EXPECT_EQ(S.Deltas, C.Deltas) << C.Step << " " << C.Live << " " << C.Moves.back();
    delete G;
  }
}

// The line is inverted at the snapped position (one pixel before it), stays there through a
// repaint of the grid, moves with the mouse by whole steps and is gone after the release.
TEST_F(ViewTest, TheSizingLineFollowsTheMouseAndLeavesNoTrace) {
  TTestGrid* G = MakeGrid(2, 3);
  G->Controller()->EditingController()->HideEdit(false);
  G->OptionsBehavior()->SetImmediateEditor(false);
  Wait(int(GetDoubleClickTime()) + 10);
  TSizable S;
  G->GridController()->DragItem = &S;
  G->GridController()->DragClass = TcxSizingDragAndDropObject::StaticClass();
  auto Column = [&](int X) {
    std::vector<uint32_t> Pixels;
    for (int Y = 5; Y < 150; ++Y) Pixels.push_back(ScreenPixel(At(G, X, Y).x, At(G, X, Y).y));
    return Pixels;
  };
  auto Inverted = [](const std::vector<uint32_t>& A, const std::vector<uint32_t>& B) {
    for (size_t I = 0; I < A.size(); ++I)
      if ((A[I] ^ B[I] ^ 0xFFFFFFu) & 0xFFFFFFu) return false;
    return true;
  };
  const TPoint Start = At(G, 100, 50);
  InjectMouseMove(Start.x, Start.y);
  InjectMouseButton(0, true);
  Pump();
  // The press may have repainted the row it focused: take the columns with the line at 99.
  const std::vector<uint32_t> At99 = Column(99), At129 = Column(129);
  InjectMouseMove(Start.x + 31, Start.y);
  Pump();
  const std::vector<uint32_t> Moved99 = Column(99), Moved129 = Column(129);
  EXPECT_TRUE(Inverted(At99, Moved99)) << "the old line stays";
  EXPECT_TRUE(Inverted(At129, Moved129)) << "no line at the new place";
  G->Invalidate();
  Pump();
  EXPECT_TRUE(Column(129) == Moved129) << "a repaint wiped the line";
  InjectMouseButton(0, false);
  Pump();
  EXPECT_TRUE(Column(129) == At129) << "the line stayed after the release";
  EXPECT_TRUE(Column(99) == Moved99);
  EXPECT_EQ(S.Deltas, std::vector<int>{3});
  G->GridController()->DragItem = nullptr;
  G->GridController()->DragClass = nullptr;
}

TEST_F(ViewTest, SizingWithoutASizableItemIsSilentlyRefused) {
  TTestGrid* G = MakeGrid(1, 2);
  G->GridController()->DragItem = nullptr;
  G->GridController()->DragClass = TcxSizingDragAndDropObject::StaticClass();
  const TPoint Start = At(G, 30, 30);
  InjectMouseMove(Start.x, Start.y);
  InjectMouseButton(0, true);
  Pump();
  InjectMouseMove(Start.x + 30, Start.y);
  InjectMouseButton(0, false);
  Pump();
  EXPECT_EQ(G->DragAndDropState(), ddsNone);
  G->GridController()->DragClass = nullptr;
}

// ---- Dragging a picture of an element ----------------------------------------------------------------------------

// Drags a red picture of the cell of record 1, column 0.
class TCellPictureDrag : public TcxCustomControlDragAndDropObject {
  BX_CLASS(TCellPictureDrag, TcxCustomControlDragAndDropObject)
public:
  using TOwnerType = TcxControl;
  explicit TCellPictureDrag(TcxControl* AControl) : TcxCustomControlDragAndDropObject(AControl) {}
  TRect GetDragImageBounds() override { return static_cast<TTestGrid*>(Control())->CellRect(1, 0); }
  void DrawDragImage() override {
    TcxCanvas* C = EditingControl()->ViewInfo()->Painter()->Canvas();
    C->FillRect(GetDragImageBounds(), clRed);
  }
  void StartDragging() override {
    TcxCustomControlDragAndDropObject::StartDragging();
    AddAutoScrollArea(TRect{0, 0, 300, 8}, true, scLineUp);
    AddAutoScrollArea(TRect{0, 0, 300, 40}, true, scLineDown);
  }
};

// The screen colour a pixel takes under the picture: red blended at 200 of 255 over it.
uint32_t BlendedOverRed(uint32_t ABackground) {
  TBitmap Back, Red, Dest;
  for (TBitmap* B : {&Back, &Red, &Dest}) {
    B->SetPixelFormat(pf24bit);
    B->SetSize(1, 1);
  }
  Back.Canvas()->SetPixels(0, 0, TColor(((ABackground & 0xFF) << 16) | (ABackground & 0xFF00) | (ABackground >> 16 & 0xFF)));
  Red.Canvas()->SetPixels(0, 0, clRed);
  BlendBitmapsWithAlpha(Dest, Back, Red, 200);
  const TColor C = Dest.Canvas()->Pixels(0, 0);
  return uint32_t(((C & 0xFF) << 16) | (C & 0xFF00) | (C >> 16 & 0xFF));
}

TEST_F(ViewTest, ThePictureOfADraggedElementFollowsTheMouseAndLeavesNoTraces) {
  TTestGrid* G = MakeGrid(3, 8);
  G->Controller()->EditingController()->HideEdit(false);
  G->OptionsBehavior()->SetImmediateEditor(false);
  Pump();
  const TPoint Origin = At(G, 0, 0);
  const TRect Area{Origin.x, Origin.y, Origin.x + 200, Origin.y + 120};
  auto Grab = [&] {
    std::vector<uint32_t> Pixels;
    for (int Y = Area.top; Y < Area.bottom; ++Y)
      for (int X = Area.left; X < Area.right; ++X) Pixels.push_back(ScreenPixel(X, Y) & 0xFFFFFF);
    return Pixels;
  };
  std::vector<uint32_t> Before;
  std::map<uint32_t, uint32_t> Blends;
  // Every pixel of the area: blended where the picture lies, as before elsewhere.
  auto ExpectPictureAt = [&](const TRect& AScreenRect, const char* AWhen) {
    const std::vector<uint32_t> Now = Grab();
    int Wrong = 0;
    for (int Y = Area.top; Y < Area.bottom; ++Y)
      for (int X = Area.left; X < Area.right; ++X) {
        const size_t I = size_t((Y - Area.top) * (Area.right - Area.left) + (X - Area.left));
        uint32_t Want = Before[I];
        if (X >= AScreenRect.left && X < AScreenRect.right && Y >= AScreenRect.top && Y < AScreenRect.bottom) {
          auto It = Blends.find(Want);
          if (It == Blends.end()) It = Blends.emplace(Want, BlendedOverRed(Want)).first;
          Want = It->second;
        }
        if (Now[I] != Want) ++Wrong;
      }
    EXPECT_EQ(Wrong, 0) << AWhen;
  };
  G->GridController()->DragClass = TCellPictureDrag::StaticClass();
  // The press lands in the middle of the cell of record 1; the drag begins at the first move
  // past the drag threshold, where the picture covers the cell and from where it keeps its
  // offset to the mouse.
  const TPoint Start = At(G, G->CellCenter(1, 0).x, G->CellCenter(1, 0).y);
  const TRect Cell = G->CellRect(1, 0);
  const TPoint Began{Start.x + 8, Start.y + 6};
  auto PictureFor = [&](const TPoint& AMouse) {
    return OffsetRectBy(Cell, Origin.x + AMouse.x - Began.x, Origin.y + AMouse.y - Began.y);
  };
  InjectMouseMove(Start.x, Start.y);
  InjectMouseButton(0, true);
  Pump();
  // The press focused the cell; the screen as it is now is what the picture must leave.
  Before = Grab();
  auto* D = dynamic_cast<TCellPictureDrag*>(G->DragAndDropObject());
  ASSERT_NE(D, nullptr);
  // The move that begins the drag, small moves in every direction, a jump to a far place, a
  // move back, a repaint of the control under the picture, then the release.
  const TPoint Moves[] = {Began,
                          {Began.x + 3, Began.y + 2},
                          {Began.x + 1, Began.y + 5},
                          {Began.x - 4, Began.y - 1},
                          {Began.x + 90, Began.y + 60},
                          {Began.x + 85, Began.y + 58}};
  for (const TPoint& M : Moves) {
    InjectMouseMove(M.x, M.y);
    Pump();
    ExpectPictureAt(PictureFor(M), "after a move");
  }
  G->Invalidate();
  Pump();
  ExpectPictureAt(PictureFor(Moves[5]), "after a repaint");
  // Over the second auto-scroll area only; a point in both: the first answers, the second is not asked.
  const TPoint InSecond = At(G, 20, 20), InBoth = At(G, 20, 3);
  InjectMouseMove(InSecond.x, InSecond.y);
  Pump();
  EXPECT_FALSE(D->AutoScrollObject(0)->Timer()->Enabled());
  EXPECT_TRUE(D->AutoScrollObject(1)->Timer()->Enabled());
  InjectMouseMove(InBoth.x, InBoth.y);
  Pump();
  EXPECT_TRUE(D->AutoScrollObject(0)->Timer()->Enabled());
  EXPECT_TRUE(D->AutoScrollObject(1)->Timer()->Enabled());
  EXPECT_FALSE(D->LastAccepted());  // the control's plain moves accept nothing
  EXPECT_EQ(D->CursorForAcceptance(true), crDefault);
  EXPECT_EQ(D->CursorForAcceptance(false), crcxNoDrop);
  InjectMouseMove(Moves[0].x, Moves[0].y);
  Pump();
  InjectMouseButton(0, false);
  Pump();
  EXPECT_EQ(G->DragAndDropState(), ddsNone);
  ExpectPictureAt(TRect{0, 0, 0, 0}, "after the release");
  G->GridController()->DragClass = nullptr;
}

// ---- Reference images ---------------------------------------------------------------------------------------------

// Three grids per look (focused with the combo box's button on the focused cell, inactive, and
// with edit buttons everywhere), their cells showing their texts: standard, ultra-flat and native.
TEST_F(ViewTest, GridsInThreeLooksMatchTheReference) {
  Form = MakeForm(0, 0, 800, 600);
  Form->SetColor(clBtnFace);
  Form->Show();
  struct Look {
    TcxLookAndFeelKind Kind;
    bool Native;
  } Looks[] = {{lfStandard, false}, {lfUltraFlat, false}, {lfStandard, true}};
  std::vector<TTestGrid*> Focusable;
  for (int L = 0; L < 3; ++L)
    for (int V = 0; V < 3; ++V) {
      auto* G = new TTestGrid(Form);
      G->SetParent(Form);
      G->SetBounds(10 + L * 260, 10 + V * 120, 250, 110);
      G->LookAndFeel()->SetKind(Looks[L].Kind);
      G->LookAndFeel()->SetNativeStyle(Looks[L].Native);
      G->OptionsBehavior()->SetImmediateEditor(false);
      // Two text columns and a combo box column, whose button the options show.
      G->AddColumn(TcxTextEditProperties::StaticClass(), 70);
      G->AddColumn(TcxTextEditProperties::StaticClass(), 70);
      G->AddColumn(TcxComboBoxProperties::StaticClass(), 90);
      G->OptionsView()->SetShowEditButtons(V == 2 ? ecsbAlways : ecsbFocused);
      G->SetRecords({{"alpha", "one", "x"}, {"beta", "two", "y"}, {"gamma", "three", "z"}, {"delta", "four", "w"}});
      G->DataController()->FocusRecord(1);
      G->Controller()->SetFocusedItem(G->Column(2));
      if (V == 0) Focusable.push_back(G);
    }
  Pump();
  // The last focused grid shows the active selection; the others the inactive one.
  Focusable[2]->SetFocus();
  Pump();
  ExpectScreenMatchesReference("tests/ui/grids", "ui_grids", "cxGridLooks");
}

// One column per look (standard, ultra-flat, native), one row per state of a grid of a text
// column and a combo box column: focused and active with the combo's button on the focused cell
// only; the same grid inactive with buttons on every cell; no buttons at all; the hint of a
// truncated cell; and the sizing line of a sizing drag 30 pixels to the right of the press.
TEST_F(ViewTest, FocusButtonsHintAndSizingLineMatchTheReference) {
  Form = MakeForm(0, 0, 420, 300);
  Form->SetColor(clBtnFace);
  Form->Show();
  auto* Other = new TButton(Form);  // takes the focus for the inactive picture
  Other->SetParent(Form);
  Other->SetBounds(300, 250, 60, 24);
  Application().SetHintPause(0);
  Application().SetHintHidePause(60000);
  constexpr int W = 200, H = 84, Gap = 6, Rows = 5;
  cxtest::TScreenSheet Sheet(3 * (W + Gap) + Gap, Rows * (H + Gap) + Gap);
  struct Look {
    TcxLookAndFeelKind Kind;
    bool Native;
  } Looks[] = {{lfStandard, false}, {lfUltraFlat, false}, {lfStandard, true}};
  for (int L = 0; L < 3; ++L) {
    auto* G = new TTestGrid(Form);
    G->SetParent(Form);
    G->SetBounds(10, 10, W, H);
    G->LookAndFeel()->SetKind(Looks[L].Kind);
    G->LookAndFeel()->SetNativeStyle(Looks[L].Native);
    G->OptionsBehavior()->SetImmediateEditor(false);
    G->OptionsBehavior()->SetCellHints(true);
    G->AddColumn(TcxTextEditProperties::StaticClass(), 70);
    G->AddColumn(TcxComboBoxProperties::StaticClass(), 110);
    G->SetRecords({{"Lakeside Marina", "water"}, {"Poplar", "tree"}, {"Runway", "road"}, {"Hangar", "building"}});
    const int X = Gap + L * (W + Gap);
    auto Paste = [&](int ARow) { Sheet.PasteControl(G, X, Gap + ARow * (H + Gap)); };
    // Focused, active; the button on the focused cell.
    G->OptionsView()->SetShowEditButtons(ecsbFocused);
    G->DataController()->FocusRecord(1);
    G->Controller()->SetFocusedItem(G->Column(1));
    G->SetFocus();
    Pump();
    Paste(0);
    // Inactive, buttons everywhere.
    G->OptionsView()->SetShowEditButtons(ecsbAlways);
    Other->SetFocus();
    Pump();
    Paste(1);
    // No buttons, active again.
    G->OptionsView()->SetShowEditButtons(ecsbNever);
    G->SetFocus();
    Pump();
    Paste(2);
    // The hint of the truncated first cell, over the grid.
    G->Controller()->EditingController()->HideEdit(false);
    MoveTo(G, 20, G->CellCenter(0, 0).y);
    Pump();
    EXPECT_TRUE(G->Controller()->HotTrackController()->HintVisible()) << L;
    const TPoint O = At(G, 0, 0);
    Sheet.Paste(TRect{O.x, O.y, O.x + W, O.y + H}, X, Gap + 3 * (H + Gap));
    MoveTo(G, W + 50, H + 50);
    G->Controller()->HotTrackController()->HideHint();
    Pump();
    // The sizing line, 30 pixels right of the press (three steps of ten).
    TSizable S;
    G->GridController()->DragItem = &S;
    G->GridController()->DragClass = TcxSizingDragAndDropObject::StaticClass();
    Wait(int(GetDoubleClickTime()) + 10);
    const TPoint Start = At(G, 70, 60);
    InjectMouseMove(Start.x, Start.y);
    InjectMouseButton(0, true);
    Pump();
    InjectMouseMove(Start.x + 30, Start.y);
    Pump();
    Sheet.Paste(TRect{O.x, O.y, O.x + W, O.y + H}, X, Gap + 4 * (H + Gap));
    Key(VK_ESCAPE);
    InjectMouseButton(0, false);
    Pump();
    G->GridController()->DragItem = nullptr;
    G->GridController()->DragClass = nullptr;
    EXPECT_TRUE(S.Deltas.empty());
    delete G;
  }
  Sheet.ExpectMatches("tests/ui/grids", "ui_grids", "cxGridStates");
}

}  // namespace
}  // namespace gridtest
