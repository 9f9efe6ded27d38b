// The editor set's frames as the main window's form text holds them: the Project page with its
// two splitters (the panel dragged, closed and opened by the hot zone) and the "Paths" group
// with its five folder labels.

#include <memory>
#include <string>
#include <vector>

#include "ButtonTestUtil.h"
#include "platform/vcl/ExtCtrls.h"
#include "platform/vcl/Forms.h"
#include "platform/win/Screen.h"
#include "ui/editorset/cxGroupBox.h"
#include "ui/editorset/cxLabel.h"
#include "ui/editorset/cxSplitter.h"

using namespace estest;

namespace {

class TProjectPageForm : public TForm {
  BX_CLASS(TProjectPageForm, TForm)
public:
  explicit TProjectPageForm(TComponent* AOwner) : TForm(AOwner, 0) {}
};

// The Project page as the form text has it: the "KML Files" group on top, the horizontal
// splitter under it, and in "KML Details" the 300-pixel panel, the vertical splitter and the
// item pages; neither splitter names its control.
const char* const kProjectPage =
    "object ProjectPage: TProjectPageForm\n"
    "  ClientWidth = 760\n"
    "  ClientHeight = 520\n"
    "  object gbProjectDetails: TcxGroupBox\n"
    "    Align = alTop\n"
    "    Caption = 'KML Files'\n"
    "    Height = 150\n"
    "  end\n"
    "  object cxSplitter1: TcxSplitter\n"
    "    Top = 150\n"
    "    Height = 8\n"
    "    HotZoneClassName = 'TcxSimpleStyle'\n"
    "    AlignSplitter = salTop\n"
    "  end\n"
    "  object gbKMLDetails: TcxGroupBox\n"
    "    Align = alClient\n"
    "    Caption = 'KML Details'\n"
    "    object Panel1: TPanel\n"
    "      Align = alLeft\n"
    "      Width = 300\n"
    "    end\n"
    "    object cxSplitter2: TcxSplitter\n"
    "      Left = 300\n"
    "      Width = 8\n"
    "      HotZoneClassName = 'TcxSimpleStyle'\n"
    "    end\n"
    "    object pcKMLItem: TPanel\n"
    "      Align = alClient\n"
    "    end\n"
    "  end\n"
    "end\n";

class EditorSetFormsTest : public EditorSetTest {
protected:
  void TearDown() override {
    EditorSetTest::TearDown();
    cxFinalizeSplitter();
  }
  static TPoint HotZoneCentre(TcxSplitter* S) {
    const TRect R = S->HotZone()->CalculateHotZoneRect(S->ClientRect());
    return S->ClientToScreen(TPoint{(R.left + R.right) / 2, (R.top + R.bottom) / 2});
  }
  void Click(TPoint P) {
    InjectMouseMove(P.x, P.y);
    InjectMouseButton(0, true);
    InjectMouseButton(0, false);
    Pump();
  }
};

TEST_F(EditorSetFormsTest, TheProjectPageSplittersDragCloseAndOpenThePanel) {
  RegisterClass(TcxGroupBox::StaticClass());
  RegisterClass(TcxSplitter::StaticClass());
  RegisterClass(TPanel::StaticClass());
  RegisterFormResource("TProjectPageForm", kProjectPage);
  std::unique_ptr<TProjectPageForm> F(CreateFormOf<TProjectPageForm>(nullptr));
  F->Show();
  Pump();
  auto* Top = static_cast<TcxGroupBox*>(F->FindComponent("gbProjectDetails"));
  auto* Splitter1 = static_cast<TcxSplitter*>(F->FindComponent("cxSplitter1"));
  auto* Splitter2 = static_cast<TcxSplitter*>(F->FindComponent("cxSplitter2"));
  auto* Panel = static_cast<TPanel*>(F->FindComponent("Panel1"));
  ASSERT_TRUE(Top && Splitter1 && Splitter2 && Panel);
  EXPECT_EQ(Top->Height(), 150);
  EXPECT_EQ(Splitter1->AlignSplitter(), salTop);
  EXPECT_EQ(Splitter1->Top(), 150);
  EXPECT_EQ(Splitter2->AlignSplitter(), salLeft);
  EXPECT_EQ(Splitter2->HotZoneClassName(), "TcxSimpleStyle");
  EXPECT_EQ(Splitter2->Control(), Panel);  // none in the text: the neighbour is found
  EXPECT_EQ(Splitter2->Left(), Panel->Left() + 300);
  // Drag the splitter 100 pixels left, off its hot zone: the panel is 200 wide.
  const TPoint From = Splitter2->ClientToScreen(TPoint{3, 5});
  InjectMouseMove(From.x, From.y);
  InjectMouseButton(0, true);
  Pump();
  InjectMouseMove(From.x - 100, From.y);
  Pump();
  InjectMouseButton(0, false);
  Pump();
  EXPECT_EQ(Panel->Width(), 200);
  EXPECT_EQ(Splitter2->Left(), Panel->Left() + 200);
  // The hot zone closes the panel, and opens it again at the width it had.
  Click(HotZoneCentre(Splitter2));
  EXPECT_EQ(Panel->Width(), 0);
  EXPECT_EQ(Splitter2->State(), ssClosed);
  Click(HotZoneCentre(Splitter2));
  EXPECT_EQ(Panel->Width(), 200);
  EXPECT_EQ(Splitter2->State(), ssOpened);
  // The horizontal splitter closes the "KML Files" group the same way.
  Click(HotZoneCentre(Splitter1));
  EXPECT_EQ(Top->Height(), 0);
  Click(HotZoneCentre(Splitter1));
  EXPECT_EQ(Top->Height(), 150);
}

// The "Paths" group of the build page: five folder labels one under the other, each drawn in
// the group's client area.
TEST_F(EditorSetFormsTest, ThePathsGroupShowsItsFiveLabels) {
  TForm* F = MakeForm(0, 0, 520, 220);
  auto* Paths = new TcxGroupBox(F);
  Paths->SetParent(F);
  Paths->SetCaption("Paths");
  Paths->SetBounds(8, 8, 500, 180);
  const char* Names[] = {"FSX folder:", "Terrain SDK:", "BGL Compiler SDK:", "FW Tools:", "Output Folder:"};
  std::vector<TcxLabel*> Labels;
  for (int I = 0; I < 5; ++I) {
    auto* L = new TcxLabel(F);
    L->SetParent(Paths);
    L->SetCaption(Names[I]);
    L->SetLeft(10);
    L->SetTop(24 + I * 30);
    Labels.push_back(L);
  }
  F->Show();
  Pump();
  TRect Client = Paths->ClientRect();
  for (int I = 0; I < 5; ++I) {
    TcxLabel* L = Labels[size_t(I)];
    SCOPED_TRACE(Names[I]);
    EXPECT_EQ(L->Parent(), Paths);
    EXPECT_EQ(VarToStr(L->EditValue()), Names[I]);
    EXPECT_GE(L->Top(), Client.top);
    EXPECT_LE(L->Top() + L->Height(), Client.bottom);
    if (I > 0) {
      EXPECT_GE(L->Top(), Labels[size_t(I - 1)]->Top() + Labels[size_t(I - 1)]->Height());
    }
  }
  // Each label's text is on the screen: dark pixels inside its bounds.
  UpdateScreen();
  for (TcxLabel* L : Labels) {
    const TPoint O = L->ClientToScreen(TPoint{0, 0});
    int Dark = 0;
    for (int Y = 0; Y < L->Height(); ++Y)
      for (int X = 0; X < L->Width(); ++X)
        if ((ScreenPixel(O.x + X, O.y + Y) & 0xFFFFFF) < 0x404040) ++Dark;
    EXPECT_GT(Dark, 3) << L->Caption();
  }
}

}  // namespace
