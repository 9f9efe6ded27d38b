// The main window by the keyboard: Tab and Shift+Tab through every control of each page, and
// Ctrl+Tab from page to page.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "MainFormTestUtil.h"
#include "app/uMainFormInternal.h"
#include "app/uQor_XMLTreelist.h"
#include "platform/vcl/Controls.h"
#include "platform/win/Keys.h"
#include "ui/editorset/cxCheckBoxEdit.h"
#include "ui/editorset/cxDropDownEditComboBox.h"
#include "ui/grids/cxTL.h"
#include "ui/grids/cxTLViewInfo.h"
#include "ui/grids/cxVGrid.h"
#include "platform/win/Screen.h"

namespace {

using apptest::MainFormTest;

class MainFormKeyboardTest : public MainFormTest {
protected:
  void SetUp() override {
    MainFormTest::SetUp();
    CopySample("brelvox_tags.xml");
    const std::string Lakeside = CopySample("project/Lakeside.kml");
    F = Start();
    F->AddProjectFile(Lakeside, true);
    F->UpdateButtons();
    Pump();
  }
  // The control that has the focus, named by the first named control that holds it.
  std::string FocusName() const {
    for (TWinControl* C = TWinControl::FindControl(GetFocus()); C; C = C->Parent())
      if (!C->Name().empty()) return C->Name();
    return "(none)";
  }
  void Press(UINT AKey, UINT AModifier = 0) {
    if (AModifier) InjectKey(AModifier, true);
    InjectKeyPress(AKey);
    if (AModifier) InjectKey(AModifier, false);
    Pump();
  }
  TMainForm* F = nullptr;
};

// Tab walks every control of the shown page in layout order and comes back to the page tabs;
// Shift+Tab walks the same way back; Ctrl+Tab shows the next page.
TEST_F(MainFormKeyboardTest, TabWalksEveryPageAndCtrlTabChangesPages) {
  const std::vector<std::vector<std::string>> Pages = {
      {"tlProject", "tlKML1", "pcKMLItem", "vgProperties"},
      {"eFSXFolder", "butOpenFSXFolder", "butChooseFSXFolder", "eTerrainSDKFolder", "butChooseTerrainSDKFolder",
       "eBGLCompSDKFolder", "butChooseBGLCompSDKFolder", "eFWToolsFolder", "butChooseFWToolsFolder", "eOutputFolder",
       "butOpenOutputFolder", "butChooseOutputFolder", "cbAutoReverse", "cbRunSDKTools", "cbCopyToFSX", "butBuild",
       "memLog"},
      {"tlTags1"},
  };
  const std::vector<TcxTabSheet*> Sheets = {F->tsProject, F->tsBuild, F->tsOptions};
  // At start the page tabs have the focus.
  bx_app::PageParent(F->tsProject)->Parent()->SetFocus();
  Pump();
  for (size_t P = 0; P < Pages.size(); ++P) {
    SCOPED_TRACE(bx_app::PageParent(Sheets[P])->Name());
    ASSERT_TRUE(bx_app::IsActivePage(Sheets[P]));
    ASSERT_EQ(FocusName(), "cxPageControl1");
    std::vector<std::string> Walk, Back;
    for (size_t I = 0; I <= Pages[P].size(); ++I) {
      Press(VK_TAB);
      Walk.push_back(FocusName());
    }
    for (size_t I = 0; I <= Pages[P].size(); ++I) {
      Press(VK_TAB, VK_SHIFT);
      Back.push_back(FocusName());
    }
    std::vector<std::string> Expected = Pages[P];
    Expected.push_back("cxPageControl1");
    EXPECT_EQ(Walk, Expected);
    std::vector<std::string> Reversed(Pages[P].rbegin(), Pages[P].rend());
    Reversed.push_back("cxPageControl1");
    EXPECT_EQ(Back, Reversed);
    Press(VK_TAB, VK_CONTROL);
    EXPECT_TRUE(bx_app::IsActivePage(Sheets[(P + 1) % Sheets.size()]));
    EXPECT_EQ(FocusName(), "cxPageControl1");
  }
}

// On the Build page, after a click on a box, Tab goes on from the box to the Build button.
TEST_F(MainFormKeyboardTest, TabGoesOnFromAClickedBox) {
  bx_app::ActivatePage(F->tsBuild);
  Pump();
  const TPoint P = F->cbRunSDKTools->ClientToScreen(TPoint{8, F->cbRunSDKTools->Height() / 2});
  InjectClick(P.x, P.y, 0);
  Pump();
  ASSERT_FALSE(F->cbRunSDKTools->Checked());
  EXPECT_EQ(FocusName(), "cbRunSDKTools");
  Press(VK_TAB);  // the copy box is off with the tools
  EXPECT_EQ(FocusName(), "butBuild");
  Press(VK_TAB);
  EXPECT_EQ(FocusName(), "memLog");
}

// Alt+Down, Alt+Up and F4 open the list of a drop-down cell, whether its editor is shown yet or
// not, and close it again, in the KML tree (the tag) and in the property grid (a value list);
// the focused row stays.
TEST_F(MainFormKeyboardTest, DropDownCellsToggleTheirListByKeys) {
  TcxTreeList* Kml = F->tlKML1->TreeList();
  TcxEditingControl* Grids[] = {Kml, F->vgProperties};
  auto Focus = [&](int AGrid) {
    if (AGrid == 0) {
      Kml->SetFocus();
      Kml->SetFocusedNode(Kml->FindNodeByText("Aussichtspunkt", Kml->GetColumn(0)));
      Kml->SetFocusedColumn(Kml->GetColumn(1));
    } else {
      Kml->SetFocusedNode(Kml->FindNodeByText("A3 beide Richtungen", Kml->GetColumn(0)));
      Pump();
      F->vgProperties->SetFocus();
      F->vgProperties->SetFocusedRow(F->vgProperties->GetRowByCaption("TrafficDirection"));
    }
    Pump();
  };
  auto Combo = [&](int AGrid) {
    return dynamic_cast<TcxCustomComboBox*>(Grids[AGrid]->Controller()->EditingController()->Edit());
  };
  for (int G = 0; G < 2; ++G)
    for (bool Shown : {false, true})
      for (UINT Key : {UINT(VK_DOWN), UINT(VK_UP), UINT(VK_F4)}) {
        SCOPED_TRACE(std::string(G == 0 ? "tree" : "property grid") + (Shown ? ", editor shown" : ", editor not shown") +
                     ", key " + std::to_string(Key));
        Focus(G);
        const std::string Row = Kml->GetFocusedNode()->GetText(0);
        if (Shown) {
          Press(VK_F2);
          ASSERT_NE(Combo(G), nullptr);
        } else {
          ASSERT_FALSE(Grids[G]->Controller()->EditingController()->IsEditing());
        }
        const UINT Modifier = Key == VK_F4 ? 0 : VK_MENU;
        Press(Key, Modifier);
        ASSERT_NE(Combo(G), nullptr);
        EXPECT_TRUE(Combo(G)->DroppedDown());
        EXPECT_EQ(Kml->GetFocusedNode()->GetText(0), Row);
        Press(Key, Modifier);
        ASSERT_NE(Combo(G), nullptr);
        EXPECT_FALSE(Combo(G)->DroppedDown());
        Press(VK_ESCAPE);
        Press(VK_ESCAPE);
      }
  // A plain Down still moves to the next row.
  Focus(1);
  Kml->SetFocus();
  Kml->SetFocusedNode(Kml->GetItem(0));
  Kml->SetFocusedColumn(Kml->GetColumn(1));
  Pump();
  Press(VK_DOWN);
  EXPECT_EQ(Kml->GetFocusedNode(), Kml->GetItem(0)->GetNext());
}

}  // namespace
