// A text longer than 255 characters typed into an edit item's window is committed whole, by
// every way that commits: Enter, Tab, and leaving the editor with AlwaysSaveText.

#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "ui/bars/BarsTestUtil.h"

using namespace bartest;

namespace {

class EditLongTextTest : public BarsTest {};

TEST_F(EditLongTextTest, EveryWayOfCommittingTakesTheWholeText) {
  struct TWay {
    const char* Name;
    bool AlwaysSave;
    std::function<void(TForm*)> Commit;
  };
  const TWay ways[] = {
      {"Enter", false, [this](TForm*) { Key(VK_RETURN); }},
      {"Tab", false, [this](TForm*) { Key(VK_TAB); }},
      {"leaving with AlwaysSaveText", true, [this](TForm* AForm) { ClickAt(AForm->ClientToScreen(TPoint{300, 200})); }},
  };
  for (const TWay& w : ways) {
    SCOPED_TRACE(w.Name);
    TForm* form = MakeMenuForm();
    FMenu.Manager->SetAlwaysSaveText(w.AlwaysSave);
    auto* edit = new TdxBarEdit(form);
    edit->SetCaption("Fi&nd");
    edit->SetShowCaption(true);
    edit->SetWidth(90);
    auto* next = new TdxBarEdit(form);
    next->SetWidth(60);
    TdxBar* bar = FMenu.Manager->Bars()->Add();
    bar->SetCaption("Find");
    TdxBarItemLink* link = bar->ItemLinks()->AddItem(edit);
    bar->ItemLinks()->AddItem(next);
    const TPoint at = form->ClientToScreen(TPoint{8, 40});
    bar->SetFloatLeft(at.x);
    bar->SetFloatTop(at.y);
    bar->SetDockingStyle(dsNone);
    bar->SetVisible(true);
    Pump();
    const TRect r = link->ItemRect();
    ClickAt(link->BarControl()->ClientToScreen(TPoint{r.right - 30, (r.top + r.bottom) / 2}));
    auto* control = dynamic_cast<TdxBarEditControl*>(link->Control());
    ASSERT_TRUE(control && control->Editing());
    const std::string text = std::string(250, 'q') + "-and-the-end-past-255-" + std::string(40, 'z');
    SetWindowText(control->Window(), text.c_str());
    w.Commit(form);
    EXPECT_EQ(edit->Text(), text);
    FForms.clear();
    dxBarFinalize();
  }
}

}  // namespace
