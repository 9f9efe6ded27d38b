// Dragging with the control base: internal drag and drop, DetectDrag, the platform drag started
// by the control, its copy cursor and drag images.

#include "ControlsTestUtil.h"

using namespace cxtest;

namespace {

std::vector<String>& DragLog() {
  static std::vector<String> Log;
  return Log;
}

class TLoggingDragObject : public TcxDragAndDropObject {
  BX_CLASS(TLoggingDragObject, TcxDragAndDropObject)
public:
  using TOwnerType = TcxControl;
  explicit TLoggingDragObject(TcxControl* AControl) : TcxDragAndDropObject(AControl) { DragLog().push_back("made"); }
  ~TLoggingDragObject() override { DragLog().push_back("freed"); }
  static bool Immediately;
  bool StartsImmediately() override { return Immediately; }
  void StartDragging() override {
    DragLog().push_back("start");
    TcxDragAndDropObject::StartDragging();
  }
  void DragTo(const TPoint& P, bool& Accepted) override {
    DragLog().push_back("to");
    Accepted = P.x > 50;
    if (MovesFeedback) SetDragImageStale(true);  // the old feedback goes before the move
    TcxDragAndDropObject::DragTo(P, Accepted);
  }
  // Each call flips the feedback on the screen (drawn by inverting).
  void DrawDragFeedback() override { FeedbackShown = !FeedbackShown; ++FeedbackDraws; }
  static bool MovesFeedback, FeedbackShown;
  static int FeedbackDraws;
  void FinishDragging(bool Accepted) override {
    DragLog().push_back(Accepted ? "finish accepted" : "finish refused");
    TcxDragAndDropObject::FinishDragging(Accepted);
  }
};
bool TLoggingDragObject::Immediately = false;
bool TLoggingDragObject::MovesFeedback = false;
bool TLoggingDragObject::FeedbackShown = false;
int TLoggingDragObject::FeedbackDraws = 0;

class TDragControl : public TcxControl {
  BX_CLASS(TDragControl, TcxControl)
public:
  explicit TDragControl(TComponent* AOwner) : TcxControl(AOwner) {
    SetDragAndDropObjectClass(TLoggingDragObject::StaticClass());
  }
  bool Internal = true, Images = false;
  TSize ImageSize{0, 0};
  bool CanStartInternalDrag(const TPoint&) override { return Internal; }
  bool HasDragImages() override { return Images; }
  TSize GetDragImagesSize() override { return ImageSize; }
  void DrawDragImage(TcxCanvas* ACanvas, const TRect& R) override { ACanvas->FillRect(R, clRed); }
};

class ControlDragTest : public ControlsTest {
protected:
  void SetUp() override {
    ControlsTest::SetUp();
    DragLog().clear();
    TLoggingDragObject::Immediately = false;
    Form = MakeForm(0, 0, 400, 300);
    C = new TDragControl(Form);
    C->SetParent(Form);
    C->SetBounds(10, 10, 200, 150);
    Form->Show();
    Pump();
  }
  void Press(int X, int Y) {
    const TPoint P = At(C, X, Y);
    InjectMouseMove(P.x, P.y);
    InjectMouseButton(0, true);
    Pump();
  }
  void MoveTo(int X, int Y) {
    const TPoint P = At(C, X, Y);
    InjectMouseMove(P.x, P.y);
    Pump();
  }
  TForm* Form = nullptr;
  TDragControl* C = nullptr;
};

TEST_F(ControlDragTest, APressBelowTheThresholdNeverStartsDragging) {
  Press(20, 20);
  EXPECT_EQ(C->DragAndDropState(), ddsStarting);
  MoveTo(22, 22);
  InjectMouseButton(0, false);
  Pump();
  EXPECT_EQ(DragLog(), (std::vector<String>{"made", "freed"}));
  EXPECT_EQ(C->DragAndDropState(), ddsNone);
}

// A feedback drawn by inverting (a sizing line): shown from the start, erased and drawn again
// by each move, and gone from the screen at the end.
TEST_F(ControlDragTest, TheFeedbackIsDrawnAgainAfterEachMoveAndRemovedAtTheEnd) {
  TLoggingDragObject::MovesFeedback = true;
  TLoggingDragObject::FeedbackShown = false;
  TLoggingDragObject::FeedbackDraws = 0;
  Press(20, 20);
  MoveTo(60, 20);
  EXPECT_TRUE(TLoggingDragObject::FeedbackShown);
  MoveTo(80, 20);
  EXPECT_TRUE(TLoggingDragObject::FeedbackShown);
  EXPECT_EQ(TLoggingDragObject::FeedbackDraws, 5);  // start, then erase and draw per move
  InjectMouseButton(0, false);
  Pump();
  EXPECT_FALSE(TLoggingDragObject::FeedbackShown);
  TLoggingDragObject::MovesFeedback = false;
}

TEST_F(ControlDragTest, DraggingEndsAcceptedOnReleaseAndRefusedOnEsc) {
  Press(20, 20);
  MoveTo(60, 20);
  EXPECT_EQ(C->DragAndDropState(), ddsInProcess);
  EXPECT_EQ(GetCapture(), C->Handle());
  EXPECT_EQ(Screen().Cursor(), crDrag);  // accepted right of x = 50
  MoveTo(30, 20);
  EXPECT_EQ(Screen().Cursor(), crNoDrop);
  InjectMouseButton(0, false);
  Pump();
  EXPECT_EQ(DragLog(), (std::vector<String>{"made", "start", "to", "to", "finish accepted", "freed"}));
  EXPECT_EQ(Screen().Cursor(), crDefault);

  // Esc: the cursor from before the drag comes back, capture goes, not accepted.
  DragLog().clear();
  Screen().SetCursor(crHourGlass);
  Wait(600);  // not a double click
  Press(20, 20);
  MoveTo(80, 20);
  InjectKeyPress(VK_ESCAPE);
  Pump();
  ASSERT_GE(DragLog().size(), 2u);
  EXPECT_EQ(DragLog().back(), "freed");
  EXPECT_EQ(DragLog()[DragLog().size() - 2], "finish refused");
  EXPECT_EQ(Screen().Cursor(), crHourGlass);
  EXPECT_NE(GetCapture(), C->Handle());
  EXPECT_EQ(C->DragAndDropState(), ddsNone);
  InjectMouseButton(0, false);
  Pump();
  Screen().SetCursor(crDefault);
}

TEST_F(ControlDragTest, AnImmediateObjectStartsOnThePressAndCancelModeRefuses) {
  TLoggingDragObject::Immediately = true;
  Press(20, 20);
  EXPECT_EQ(C->DragAndDropState(), ddsInProcess);
  SendMessage(C->Handle(), WM_CANCELMODE, 0, 0);
  EXPECT_EQ(DragLog(), (std::vector<String>{"made", "start", "finish refused", "freed"}));
  InjectMouseButton(0, false);
  Pump();
}

TEST_F(ControlDragTest, DetectDragTellsDragReleaseAndCancel) {
  struct TCase {
    const char* Name;
    std::function<void(TDragControl*)> Step;
    TcxDragDetect Result;
  };
  const TCase Cases[] = {
      {"moved out", [](TDragControl* C) { const TPoint P = VclTest::At(C, 40, 20); InjectMouseMove(P.x, P.y); }, ddDrag},
      {"right release", [](TDragControl*) { InjectMouseButton(1, false); }, ddReleased},
      {"Esc", [](TDragControl*) { InjectKeyPress(VK_ESCAPE); }, ddCancelled},
      {"capture taken", [](TDragControl*) { ReleaseCapture(); }, ddCancelled},
  };
  for (const TCase& K : Cases) {
    const TPoint P = At(C, 20, 20);
    InjectMouseMove(P.x, P.y);
    Pump();
    C->SetFocus();
    TIdleScript Script({[&] { K.Step(C); }});
    EXPECT_EQ(DetectDrag(C->Handle()), K.Result) << K.Name;
    EXPECT_NE(GetCapture(), C->Handle()) << K.Name;
  }
}

TEST_F(ControlDragTest, TheControlStartsThePlatformDragItselfWithTheCopyCursorUnderCtrl) {
  C->Internal = false;
  C->SetDragMode(dmAutomatic);
  TIdleScript Script({[&] { const TPoint P = At(C, 60, 20); InjectMouseMove(P.x, P.y); }});
  Press(20, 20);
  ASSERT_TRUE(Dragging());
  auto* Object = dynamic_cast<TcxDragControlObject*>(CurrentDragObject());
  ASSERT_NE(Object, nullptr);
  EXPECT_EQ(Object->GetDragCursor(true, 0, 0), crDrag);
  InjectKey(VK_CONTROL, true);
  EXPECT_EQ(Object->GetDragCursor(true, 0, 0), crDragCopy);
  EXPECT_EQ(Object->GetDragCursor(false, 0, 0), crNoDrop);
  EXPECT_NE(Screen().Cursors(crDragCopy), Screen().Cursors(crDefault));
  InjectKey(VK_CONTROL, false);
  InjectKeyPress(VK_ESCAPE);
  InjectMouseButton(0, false);
  Pump();
  EXPECT_FALSE(Dragging());
}

TEST_F(ControlDragTest, DragImagesOnlyWithASize) {
  EXPECT_EQ(C->GetDragImages(), nullptr);  // none asked for
  C->Images = true;
  EXPECT_EQ(C->GetDragImages(), nullptr);  // a (0, 0) size gives none
  auto* D = new TDragControl(Form);
  D->Images = true;
  D->ImageSize = TSize{10, 8};
  TDragImageList* List = D->GetDragImages();
  ASSERT_NE(List, nullptr);
  EXPECT_EQ(List->Count(), 1);
  EXPECT_EQ(List->Width(), 10);
  EXPECT_EQ(List->Height(), 8);
}

}  // namespace
