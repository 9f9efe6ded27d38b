// The main window by the keyboard: Tab and Shift+Tab through every control of each page, and
// Ctrl+Tab from page to page.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "MainFormTestUtil.h"
#include "app/uMainFormInternal.h"
#include "app/uQor_XMLTreelist.h"
#include "platform/gdi/Surface.h"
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

// Tab and Shift+Tab go round every control of the shown page and of the shown tab of the KML
// item's pages (hidden pages' controls are no stops), and each control shows that it has the
// focus: its pixels differ while it has it from when the next control has it. In both looks.
class MainFormFocusCycleTest : public MainFormKeyboardTest {
protected:
  // The control named N of the main window.
  TWinControl* Control(const std::string& AName) const {
    return dynamic_cast<TWinControl*>(F->FindComponent(AName));
  }
  static TRect ScreenRect(TWinControl* C) {
    const TPoint O = C->ClientToScreen(TPoint{0, 0});
    return TRect{O.x, O.y, O.x + C->Width(), O.y + C->Height()};
  }
  // The pixels of a control's rectangle, those of the other stops inside it (a page's
  // controls inside the page control) left out as 0.
  std::vector<uint32_t> Pixels(TWinControl* AControl, const std::vector<std::string>& AStops) const {
    const TRect R = ScreenRect(AControl);
    std::vector<TRect> Others;
    for (const std::string& S : AStops) {
      TWinControl* O = Control(S);
      bool Inside = false;
      for (TWinControl* P = O ? O->Parent() : nullptr; P && !Inside; P = P->Parent()) Inside = P == AControl;
      if (Inside && O->Showing()) Others.push_back(ScreenRect(O));
    }
    const Surface& Screen = ComposeScreen();
    std::vector<uint32_t> P;
    for (int Y = R.top; Y < R.bottom; ++Y)
      for (int X = R.left; X < R.right; ++X) {
        bool Inside = false;
        for (const TRect& O : Others) Inside = Inside || (X >= O.left && X < O.right && Y >= O.top && Y < O.bottom);
        P.push_back(Inside ? 0 : Screen.GetPixel32(X, Y) & 0xFFFFFFu);
      }
    return P;
  }
  void WalkEveryPage() {
    // A polygon focused, so that the vertex list has rows; a folder, so that it has none.
    TcxTreeList* Kml = F->tlKML1->TreeList();
    auto FocusElement = [&](const char* AName) {
      Kml->SetFocusedNode(Kml->FindNodeByText(AName, Kml->GetColumn(0)));
      Pump();
    };
    const std::vector<std::string> ProjectPage = {"tlProject", "tlKML1", "pcKMLItem"};
    auto Project = [&](const char* AStop) {
      std::vector<std::string> Stops = ProjectPage;
      if (*AStop) Stops.push_back(AStop);
      return Stops;
    };
    struct {
      TcxTabSheet* Page;
      TcxTabSheet* Tab;  // of the KML item's pages
      std::vector<std::string> Stops;
      const char* Element = "Zürichsee";  // focused in the KML tree
    } Cases[] = {
        {F->tsProject, F->tsProperties, Project("vgProperties")},
        {F->tsProject, F->tsVertices, Project("tlVertices")},
        {F->tsProject, F->tsVertices, Project("tlVertices"), "Straßen"},  // an empty list
        {F->tsProject, F->tsXML, Project("memXML")},
        {F->tsProject, F->tsShape, Project("")},
        {F->tsBuild, nullptr,
         {"eFSXFolder", "butOpenFSXFolder", "butChooseFSXFolder", "eTerrainSDKFolder", "butChooseTerrainSDKFolder",
          "eBGLCompSDKFolder", "butChooseBGLCompSDKFolder", "eFWToolsFolder", "butChooseFWToolsFolder",
          "eOutputFolder", "butOpenOutputFolder", "butChooseOutputFolder", "cbAutoReverse", "cbRunSDKTools",
          "cbCopyToFSX", "butBuild", "memLog"}},
        {F->tsOptions, nullptr, {"tlTags1"}},
    };
    for (const auto& C : Cases) {
      std::vector<std::string> Stops = C.Stops;
      SCOPED_TRACE(Stops.back() + ", " + C.Element + " focused");
      FocusElement(C.Element);
      bx_app::ActivatePage(C.Page);
      if (C.Tab) bx_app::ActivatePage(C.Tab);
      Pump();
      if (C.Tab == F->tsVertices) {
        ASSERT_EQ(F->tlVertices->GetCount() == 0, F->tlKML1->IsFolder());
      }
      bx_app::PageParent(F->tsProject)->Parent()->SetFocus();
      Pump();
      Stops.push_back("cxPageControl1");
      std::vector<std::string> Walk, Back;
      std::vector<std::string> Unmarked;
      for (size_t I = 0; I < Stops.size(); ++I) {
        Press(VK_TAB);
        Walk.push_back(FocusName());
        TWinControl* Focused = Control(FocusName());
        ASSERT_NE(Focused, nullptr) << FocusName();
        const std::vector<uint32_t> With = Pixels(Focused, Stops);
        Press(VK_TAB);
        const std::vector<uint32_t> Without = Pixels(Focused, Stops);
        Press(VK_TAB, VK_SHIFT);
        int Changed = 0;
        for (size_t K = 0; K < With.size(); ++K) Changed += With[K] != Without[K];
        if (Changed < 8) Unmarked.push_back(FocusName() + " (" + std::to_string(Changed) + " pixels)");
      }
      for (size_t I = 0; I < Stops.size(); ++I) {
        Press(VK_TAB, VK_SHIFT);
        Back.push_back(FocusName());
      }
      EXPECT_EQ(Walk, Stops);
      std::vector<std::string> Reversed(Stops.rbegin() + 1, Stops.rend());
      Reversed.push_back("cxPageControl1");
      EXPECT_EQ(Back, Reversed);
      EXPECT_EQ(Unmarked, std::vector<std::string>{}) << "controls that show no focus";
    }
  }
};

TEST_F(MainFormFocusCycleTest, EveryControlIsAStopAndShowsTheFocusClassic) { WalkEveryPage(); }

TEST_F(MainFormFocusCycleTest, EveryControlIsAStopAndShowsTheFocusThemed) {
  Stop();
  F = Start(TAppLook::Themed);
  F->AddProjectFile(FFolders->Path("Lakeside.kml"), true);
  F->UpdateButtons();
  Pump();
  WalkEveryPage();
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
