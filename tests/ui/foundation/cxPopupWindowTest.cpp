// The popup window: placement beside the anchor with flips and the work area, sizing around the
// children inside the frame, and closing when the application loses the user.

#include "ControlsTestUtil.h"

using namespace cxtest;

namespace {

class PopupWindowTest : public ControlsTest {
protected:
  void SetUp() override {
    ControlsTest::SetUp();
    Owner = MakeForm(0, 0, 800, 600);
    Owner->SetBorderStyle(bsNone);
    Owner->Show();
    Pump();
    Popup = std::make_unique<TcxPopupWindow>();
    Popup->SetAnchorParent(Owner);
  }
  void TearDown() override {
    Popup.reset();
    ControlsTest::TearDown();
  }
  TPoint Place(const TRect& AAnchor, int W, int H) {
    Popup->SetAnchorRect(AAnchor);
    Popup->SetBounds(0, 0, W, H);
    TPoint P{};
    Popup->ComputePopupPosition(P);
    return P;
  }
  TForm* Owner = nullptr;
  std::unique_ptr<TcxPopupWindow> Popup;
};

TEST_F(PopupWindowTest, PlacementFlipsAndStaysInsideTheWorkArea) {
  struct TCase {
    const char* Name;
    TcxPopupDirection Direction;
    TcxPopupPlacement Horz, Vert;
    TRect Anchor;
    int W, H;
    TPoint Expected;
  };
  const TCase Cases[] = {
      {"below, left edges aligned", pdVertical, ppBefore, ppAfter, {100, 100, 200, 120}, 150, 80, {100, 120}},
      {"right edges aligned", pdVertical, ppAfter, ppAfter, {100, 100, 200, 120}, 150, 80, {50, 120}},
      {"centred", pdVertical, ppCenter, ppAfter, {100, 100, 200, 120}, 150, 80, {75, 120}},
      {"above", pdVertical, ppBefore, ppBefore, {100, 100, 200, 120}, 150, 80, {100, 20}},
      {"flips up: more room above", pdVertical, ppBefore, ppAfter, {100, 500, 200, 520}, 150, 100, {100, 400}},
      {"no room above: flips back down", pdVertical, ppBefore, ppBefore, {100, 30, 200, 50}, 150, 100, {100, 50}},
      {"more room below: stays, pushed up", pdVertical, ppBefore, ppAfter, {100, 250, 200, 270}, 150, 400, {100, 200}},
      {"pushed left into the area", pdVertical, ppBefore, ppAfter, {700, 100, 780, 120}, 150, 80, {650, 120}},
      {"wider than the area", pdVertical, ppBefore, ppAfter, {100, 100, 200, 120}, 900, 80, {0, 120}},
      {"to the right", pdHorizontal, ppAfter, ppBefore, {100, 100, 200, 120}, 150, 80, {200, 100}},
      {"to the left", pdHorizontal, ppBefore, ppBefore, {300, 100, 400, 120}, 150, 80, {150, 100}},
      {"flips left", pdHorizontal, ppAfter, ppBefore, {600, 100, 700, 120}, 150, 80, {450, 100}},
      {"bottom aligned, pushed down", pdHorizontal, ppAfter, ppAfter, {100, 10, 200, 30}, 150, 80, {200, 0}},
  };
  for (const TCase& K : Cases) {
    Popup->SetOpenDirection(K.Direction);
    Popup->SetHorzPlacement(K.Horz);
    Popup->SetVertPlacement(K.Vert);
    EXPECT_EQ(Place(K.Anchor, K.W, K.H), K.Expected) << K.Name;
  }
  // Flips never change the stored placements.
  Popup->SetOpenDirection(pdVertical);
  Popup->SetHorzPlacement(ppBefore);
  Popup->SetVertPlacement(ppAfter);
  EXPECT_EQ(Place(TRect{100, 500, 200, 520}, 150, 100), (TPoint{100, 400}));
  EXPECT_EQ(Popup->VertPlacement(), ppAfter);
}

TEST_F(PopupWindowTest, TheAnchorIsInTheClientCoordinatesOfItsParent) {
  Owner->SetBounds(40, 30, 500, 400);
  Pump();
  EXPECT_EQ(Place(TRect{10, 10, 60, 30}, 100, 50), (TPoint{50, 60}));
}

TEST_F(PopupWindowTest, ChildrenSitInsideTheFrameAndStayThereWhenOpenedAgain) {
  auto* Child = new TProbe(Popup.get());
  Child->SetParent(Popup.get());
  Child->SetBounds(0, 0, 100, 40);
  struct TCase {
    int Style, Space, Offset;
  };
  const TCase Cases[] = {{0, 0, 0}, {1, 0, 1}, {2, 0, 1}, {3, 0, 2}, {3, 2, 4}};
  for (const TCase& K : Cases) {
    Popup->SetFrameStyle(K.Style);
    Popup->SetFrameSpace(K.Space);
    for (int Time = 0; Time < 2; ++Time) {
      Popup->SetAnchorRect(TRect{100, 100, 200, 120});
      Popup->Popup();
      Pump();
      EXPECT_EQ(Child->Left(), K.Offset) << K.Style << "/" << K.Space;
      EXPECT_EQ(Child->Top(), K.Offset);
      EXPECT_EQ(Popup->Width(), 100 + 2 * K.Offset);
      EXPECT_EQ(Popup->Height(), 40 + 2 * K.Offset);
      Popup->CloseUp();
    }
  }
}

TEST_F(PopupWindowTest, LosingTheApplicationClosesThePopupAndDimsTheOwnersCaption) {
  auto* Child = new TProbe(Popup.get());
  Child->SetParent(Popup.get());
  Owner->SetBorderStyle(bsSingle);
  Owner->SetActiveControl(nullptr);
  SetActiveWindow(Owner->Handle());
  Pump();
  Popup->SetAnchorRect(TRect{10, 10, 60, 30});
  Popup->Popup();
  Pump();
  ASSERT_TRUE(Popup->Visible());
  EXPECT_EQ(GetActiveWindow(), Popup->Handle());
  SetApplicationActive(false);
  Pump();
  EXPECT_FALSE(Popup->Visible());
  // The owner heard WM_NCACTIVATE 0 last: its caption is drawn inactive.
  EXPECT_FALSE(Owner->Active());
  SetApplicationActive(true);
  Pump();
}

}  // namespace
