// Reference images of the bars drawn with visual styles (the XP painter): a floating toolbar
// with its caption, close button and shadow, a toolbar docked at the left with its captions
// turned, and a menu taller than the screen with both scroll arrows. With
// BX_UPDATE_REFERENCES=1 the references are rewritten; a difference leaves the capture in the
// test output.

#include <gtest/gtest.h>

#include <string>

#include "ui/bars/BarsTestUtil.h"
#include "ui/bars/dxBarShadow.h"

using namespace bartest;

namespace {

class BarsThemedScreenshotTest : public BarsTest {
protected:
  void SetUp() override {
    BarsTest::SetUp();
    if (!std::filesystem::exists(TestFontFile())) GTEST_SKIP() << "test font missing";
  }
  // The main menu on a shown form, drawn by the XP painter.
  TForm* MakeThemedMenuForm() {
    UseVisualStyles(true);
    TForm* form = MakeForm(20, 20, 420, 260);
    form->SetCaption("Brelvox");
    MakeMainMenu(form);
    FMenu.Manager->LookAndFeel()->SetNativeStyle(true);
    form->Show();
    Pump();
    return form;
  }
  // A toolbar of two shown caption buttons, the second beginning a group when asked.
  TdxBar* AddTools(bool ASecondGroup) {
    TdxBar* tools = FMenu.Manager->Bars()->Add();
    tools->SetCaption("Tools");
    for (const char* caption : {"Build", "&Check"}) {
      TdxBarItemLink* l =
          tools->ItemLinks()->AddItem(Button(FMenu.Manager, caption + (caption[0] == '&'), caption, ivAlways));
      l->SetUserPaintStyle(psCaption);
    }
    tools->ItemLinks()->Items(1)->SetBeginGroup(ASecondGroup);
    return tools;
  }
};

}  // namespace

TEST_F(BarsThemedScreenshotTest, FloatingToolbarWithCaptionCloseButtonAndShadow) {
  TForm* form = MakeThemedMenuForm();
  ASSERT_EQ(FMenu.Manager->PainterClass(), TdxBarItemControlXPPainter::Instance());
  TdxBar* tools = AddTools(false);
  tools->SetFloatLeft(form->Left() + 60);
  tools->SetFloatTop(form->Top() + 90);
  tools->SetDockingStyle(dsNone);
  tools->SetVisible(true);
  Pump();
  ASSERT_TRUE(tools->Control());
  EXPECT_TRUE(tools->Control()->Shadow()->Visible());
  ExpectWindowShot(tools->Control()->Handle(), 8, "dxBarFloatingToolbarXP");
}

TEST_F(BarsThemedScreenshotTest, VerticalToolbarTurnsItsCaptions) {
  MakeThemedMenuForm();
  TdxBar* tools = AddTools(true);
  tools->SetDockingStyle(dsLeft);
  tools->SetVisible(true);
  Pump();
  TdxBarControl* control = tools->Control();
  ASSERT_TRUE(control);
  ASSERT_TRUE(control->IsVertical());
  const TRect check = tools->ItemLinks()->VisibleItems(1)->ItemRect();
  MoveTo(control->ClientToScreen(TPoint{(check.left + check.right) / 2, (check.top + check.bottom) / 2}));
  ExpectWindowShot(control->Handle(), 2, "dxBarVerticalToolbarXP");
}

TEST_F(BarsThemedScreenshotTest, ScrolledMenuShowsBothArrows) {
  TForm* form = MakeThemedMenuForm();
  for (int i = 0; i < 40; ++i) {
    auto* b = new TdxBarButton(form);
    b->SetCaption("Topic " + std::to_string(i));
    FMenu.Help->ItemLinks()->AddItem(b);
  }
  Key('H', {VK_MENU});
  TdxBarSubMenuControl* menu = MenuOf(FMenu.Help);
  ASSERT_TRUE(menu);
  for (int i = 0; i < 30; ++i) Key(VK_DOWN);
  ASSERT_TRUE(menu->CanScrollUp());
  ASSERT_TRUE(menu->CanScrollDown());
  ExpectWindowShot(menu->Handle(), 0, "dxBarScrolledMenuXP");
}
