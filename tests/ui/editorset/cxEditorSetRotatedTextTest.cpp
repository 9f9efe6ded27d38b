// Rotated text of the label, the group box's side captions and the progress bar's vertical text:
// each paint makes its own rotated font and frees it again, so a hundred paints leave the number
// of live drawing objects where it was.

#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "ButtonTestUtil.h"
#include "platform/gdi/Objects.h"
#include "ui/editorset/cxGroupBox.h"
#include "ui/editorset/cxLabel.h"
#include "ui/editorset/cxProgressBar.h"

using namespace estest;

namespace {

class EditorSetRotatedTextTest : public EditorSetTest {};

TEST_F(EditorSetRotatedTextTest, AHundredPaintsLeaveNoDrawingObjectBehind) {
  TForm* F = MakeForm(0, 0, 400, 300);
  F->Show();
  struct TCase {
    const char* Name;
    std::function<TControl*(TForm*)> Make;
  };
  const TCase Cases[] = {
      {"label at 45 degrees",
       [](TForm* AForm) -> TControl* {
         auto* L = new TcxLabel(AForm);
         L->SetAutoSize(false);
         L->SetParent(AForm);
         L->SetBounds(10, 10, 120, 60);
         L->SetCaption("Turned");
         L->Properties()->SetAngle(45);
         return L;
       }},
      {"group box with a left caption",
       [](TForm* AForm) -> TControl* {
         auto* G = new TcxGroupBox(AForm);
         G->SetParent(AForm);
         G->SetBounds(10, 80, 140, 90);
         G->SetCaption("Side");
         G->SetAlignment(alLeftCenter);
         return G;
       }},
      {"group box with a right caption",
       [](TForm* AForm) -> TControl* {
         auto* G = new TcxGroupBox(AForm);
         G->SetParent(AForm);
         G->SetBounds(160, 80, 140, 90);
         G->SetCaption("Side");
         G->SetAlignment(alRightTop);
         return G;
       }},
      {"progress bar with vertical text",
       [](TForm* AForm) -> TControl* {
         auto* B = new TcxProgressBar(AForm);
         B->SetAutoSize(false);
         B->SetParent(AForm);
         B->SetBounds(320, 10, 30, 120);
         B->Properties()->SetOrientation(cxorVertical);
         B->Properties()->SetTextOrientation(cxorVertical);
         B->SetPosition(40);
         return B;
       }},
  };
  for (const TCase& C : Cases) {
    SCOPED_TRACE(C.Name);
    TControl* Control = C.Make(F);
    Pump();
    UpdateScreen();
    const int Live = GdiLiveObjectCount();
    for (int I = 0; I < 100; ++I) {
      // A new caption lays the control out again (the side caption's font is made anew) and
      // repaints it.
      Control->SetText(std::string("Text ") + std::to_string(I % 2));
      Control->Invalidate();
      Pump();
      UpdateScreen();
    }
    EXPECT_EQ(GdiLiveObjectCount(), Live);
    delete Control;
  }
}

}  // namespace
