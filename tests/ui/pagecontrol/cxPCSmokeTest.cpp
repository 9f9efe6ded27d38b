#include "PageControlTestUtil.h"
#include "platform/gdi/Png.h"

using namespace pctest;

TEST_F(PageControlTest, Smoke) {
  TForm* Form = MakeForm(50, 50, 400, 260);
  TcxPageControl* PC = MakePageControl(Form, {"Project", "Build", "Brelvox_Tags.XML"});
  PC->SetTabHeight(25);
  Form->Show();
  Pump();
  EXPECT_EQ(PC->ActivePage(), PC->Pages(0));
  SaveScreenPng(std::string(BX_TEST_OUTPUT_DIR) + "/ui_pagecontrol/smoke.png");
  ClickTab(PC, 1);
  EXPECT_EQ(PC->ActivePage(), PC->Pages(1));
  SaveScreenPng(std::string(BX_TEST_OUTPUT_DIR) + "/ui_pagecontrol/smoke2.png");
}
TEST_F(PageControlTest, SmokeRects) {
  TForm* Form = MakeForm(50, 50, 400, 260);
  TcxPageControl* PC = MakePageControl(Form, {"Project", "Build", "Brelvox_Tags.XML"});
  PC->SetTabHeight(25);
  Form->Show();
  Pump();
  for (int V = 0; V < 3; ++V) {
    TcxTab* T = PC->VisibleTabList()->GetTab(V);
    TRect B = T->GetBounds();
    printf("tab %d bounds %d %d %d %d nw %d\n", V, B.left, B.top, B.right, B.bottom, T->NormalWidth());
    PC->Painter()->CalculateTabContentLayout(V);
    TRect R = PC->Painter()->TabContentRects().TextRect;
    printf("   text %d %d %d %d\n", R.left, R.top, R.right, R.bottom);
  }
}
