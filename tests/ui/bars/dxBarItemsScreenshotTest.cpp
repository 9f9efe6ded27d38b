// Reference images of edit and combo items on the headless screen, flat (visual styles off) and
// with visual styles: a floating toolbar with an edit showing its caption and a combo, idle, with the
// combo hot, with its list dropped down, and the same items inside the Options menu. With
// BX_UPDATE_REFERENCES=1 the references are rewritten; a difference leaves the capture in the
// test output.

#include <gtest/gtest.h>

#include "ui/bars/BarsTestUtil.h"

using namespace bartest;

namespace {

class BarItemsScreenshotTest : public BarsPictureTest {
protected:
  void SnapItemStates(TForm* AForm) {
    TdxBarManager* M = FMenu.Manager;
    auto* edit = new TdxBarEdit(AForm);
    edit->SetCaption("Fi&nd");
    edit->SetShowCaption(true);
    edit->SetWidth(80);
    edit->SetText("tower");
    auto* combo = new TdxBarCombo(AForm);
    combo->SetCaption("Fruit");
    combo->SetWidth(80);
    for (const char* s : {"Apple", "Banana", "Cherry"}) combo->Items()->Add(s);
    combo->SetItemIndex(1);
    TdxBar* bar = M->Bars()->Add();
    bar->SetCaption("Find");
    bar->ItemLinks()->AddItem(edit);
    bar->ItemLinks()->AddItem(combo);
    // Floating over the form, under the menu bar.
    const TPoint at = AForm->ClientToScreen(TPoint{8, 34});
    bar->SetFloatLeft(at.x);
    bar->SetFloatTop(at.y);
    bar->SetDockingStyle(dsNone);
    bar->SetVisible(true);
    FMenu.Options->ItemLinks()->AddItem(edit)->SetBeginGroup(true);
    FMenu.Options->ItemLinks()->AddItem(combo);
    Pump();
    FSheet.Snap(AForm);
    TdxBarItemLink* comboLink = bar->ItemLinks()->VisibleItems(1);
    MoveTo(Centre(comboLink));
    FSheet.Snap(AForm);
    auto* control = dynamic_cast<TdxBarComboControl*>(comboLink->Control());
    ASSERT_TRUE(control);
    control->SetDroppedDown(true);
    Pump();
    FSheet.Snap(AForm);
    control->SetDroppedDown(false);
    MoveTo(AForm->ClientToScreen(TPoint{300, 200}));
    Key('O', {VK_MENU});
    Key(VK_UP);
    FSheet.Snap(AForm);
  }
  TBarsSheet FSheet{300, 130};
};

}  // namespace

TEST_F(BarItemsScreenshotTest, EditAndComboItemsFlat) {
  TForm* form = MakeMenuForm();
  ASSERT_EQ(FMenu.Manager->PainterClass(), TdxBarItemControlFlatPainter::Instance());
  SnapItemStates(form);
  FSheet.ExpectMatches("dxBarEditItemsFlat");
}

TEST_F(BarItemsScreenshotTest, EditAndComboItemsWithVisualStyles) {
  TForm* form = MakeMenuForm(true);
  ASSERT_EQ(FMenu.Manager->PainterClass(), TdxBarItemControlXPPainter::Instance());
  SnapItemStates(form);
  FSheet.ExpectMatches("dxBarEditItemsXP");
}
