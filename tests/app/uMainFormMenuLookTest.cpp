// The main window's menu takes the visual-styles look while visual styles are on and the ultra
// flat look while they are off.

#include <gtest/gtest.h>

#include "MainFormTestUtil.h"
#include "platform/controls/UxTheme.h"
#include "ui/bars/dxBarManager.h"
#include "ui/bars/dxBarPainters.h"

namespace {

using apptest::MainFormTest;

TEST_F(MainFormTest, TheMenuFollowsTheVisualStyles) {
  CopySample("brelvox_tags.xml");
  TMainForm* Form = Start(TAppLook::Themed);
  ASSERT_TRUE(Form);
  EXPECT_EQ(Form->dxBarManager1->PainterClass(), TdxBarItemControlXPPainter::Instance());
  UxTheme::SetVisualStylesEnabledForSession(false);
  Pump();
  EXPECT_EQ(Form->dxBarManager1->PainterClass(), TdxBarItemControlFlatPainter::Instance());
  UxTheme::SetVisualStylesEnabledForSession(true);
  Pump();
  EXPECT_EQ(Form->dxBarManager1->PainterClass(), TdxBarItemControlXPPainter::Instance());
  Stop();
}

}  // namespace
