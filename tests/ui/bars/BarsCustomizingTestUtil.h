#pragma once
// The fixture of the customizing tests: the main window's menu and under it the toolbar "Tools"
// with "Alpha" "Beta" | "Gamma" "Delta", customizing switched on through a stand-in for the
// customize dialog; drags with the injected mouse run their steps inside the drag's loop.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "ui/bars/BarsTestUtil.h"
#include "ui/bars/dxBarQuickCustomize.h"

namespace bartest {

// The customize dialog's stand-in: customizing switches on only while a dialog is registered.
inline void StubCustomizeForm(TdxBarManager*, bool) {}

class CustomizingTest : public BarsTest {
protected:
  void SetUp() override {
    BarsTest::SetUp();
    SetCustomizingFormHandler(&StubCustomizeForm);
  }
  void TearDown() override {
    if (FMenu.Manager) FMenu.Manager->SetCustomizing(false);
    SetCustomizingFormHandler(nullptr);
    BarsTest::TearDown();
  }
  // The menu and under it the toolbar "Tools" with "Alpha" "Beta" | "Gamma" "Delta" (a group
  // starts at Gamma), customizing.
  void MakeToolsForm() {
    TForm* form = MakeForm(20, 20, 420, 260);
    form->SetCaption("Brelvox");
    MakeMainMenu(form);
    FTools = FMenu.Manager->Bars()->Add();
    FTools->SetCaption("Tools");
    FTools->SetDockingStyle(dsTop);
    FTools->SetRow(1);
    FTools->SetOneOnRow(true);
    for (const char* caption : {"Alpha", "Beta", "Gamma", "Delta"}) {
      TdxBarButton* b = Button(FMenu.Manager, caption, caption, ivAlways);
      b->SetCategory(0);
      TdxBarItemLink* l = FTools->ItemLinks()->AddItem(b);
      l->SetUserPaintStyle(psCaption);
      l->SetBeginGroup(std::string(caption) == "Gamma");
    }
    form->Show();
    Pump();
    FTools->SetVisible(true);
    Pump();
    FMenu.Manager->SetCustomizing(true);
    Pump();
    ASSERT_TRUE(FMenu.Manager->IsCustomizing());
  }
  // The File menu shows every command (they are never shown in the plain menu).
  void ShowAllFileCommands() {
    for (TdxBarButton* b : {FMenu.NewProject, FMenu.OpenProject, FMenu.SaveProject}) b->SetVisible(ivAlways);
    Pump();
  }
  TdxBarItemLink* ToolLink(const std::string& ACaption) const {
    TdxBarItemLinks* links = FTools->ItemLinks();
    for (int i = 0; i < links->Count(); ++i)
      if (links->Items(i)->Caption() == ACaption) return links->Items(i);
    return nullptr;
  }
  static std::vector<std::string> Captions(TdxBarItemLinks* ALinks) {
    std::vector<std::string> result;
    for (int i = 0; i < ALinks->Count(); ++i)
      result.push_back((ALinks->Items(i)->BeginGroup() ? "|" : "") + ALinks->Items(i)->Caption());
    return result;
  }
  // A point of a link's item at the fraction AX of its width (AY of its height), on the screen.
  static TPoint At(TdxBarItemLink* ALink, double AX, double AY = 0.5) {
    const TRect r = ALink->ItemRect();
    return ALink->BarControl()->ClientToScreen(
        TPoint{r.left + int((r.right - r.left) * AX), r.top + int((r.bottom - r.top) * AY)});
  }
  // Presses at AFrom, moves to the first point (which starts the drag), then runs the steps
  // inside the drag and releases the button where the cursor is.
  // Steps that end with Esc leave the button down until the drag is over.
  void Drag(const TPoint& AFrom, const TPoint& AStart, cxtest::TSteps ASteps = {}, bool AEndsWithEscape = false) {
    if (!AEndsWithEscape) ASteps.push_back([] { InjectMouseButton(0, false); });
    cxtest::TIdleScript script(ASteps);
    InjectMouseMove(AFrom.x, AFrom.y);
    Pump();
    InjectMouseButton(0, true);
    Pump();
    InjectMouseMove(AStart.x, AStart.y);
    Pump();
    EXPECT_TRUE(script.Done());
    if (AEndsWithEscape) {
      InjectKey(VK_ESCAPE, false);
      InjectMouseButton(0, false);
      Pump();
    }
    EXPECT_FALSE(FMenu.Manager && FMenu.Manager->IsDragging());
    EXPECT_FALSE(GetCapture());
  }
  static cxtest::TSteps MoveTo(const TPoint& P) {
    return {[P] { InjectMouseMove(P.x, P.y); }};
  }
  TdxBar* FTools = nullptr;
};


}  // namespace bartest
