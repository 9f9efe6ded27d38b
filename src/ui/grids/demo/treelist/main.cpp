// The tree list's demonstration program: a KML object tree as the main window shows one (folders
// with their placemarks, a band over the name, tag and description columns, a note under each
// placemark that has one), shown in a desktop window through SDL2. Headers move by dragging them,
// a header click sorts, the keys move the focus.
//
//   grids_demo [--seconds N] [--scale N] [--save FILE.png] [--report]
//
// --seconds ends the program after N seconds (0 = run until the form is closed); --scale shows
// each screen pixel as N x N desktop pixels (default 1); --save writes the screen as PNG when it
// ends; --report prints every column header's and every row's centre on the screen ("header
// name at 60 52", "row Seestrasse at 60 90"), then "shown" once the form is on the screen, every
// focus change as it happens ("focused Dorfgasse") and, at the end, the column order ("columns
// tag name") and the focused row. F2 shows and hides the customizing window (hidden bands and
// columns, dragged back onto the headers).

#include <cstdio>
#include <memory>
#include <string>

#include "platform/vcl/demo/DemoRun.h"
#include "platform/win/Keys.h"
#include "ui/editors/cxTextEdit.h"
#include "ui/grids/cxTL.h"
#include "ui/grids/cxTLViewInfo.h"

namespace {

constexpr int ScreenWidth = 560, ScreenHeight = 400;

struct TDemo {
  TcxTreeList* Tree = nullptr;
  bool Report = false;

  void FocusedNodeChanged(TObject*, TcxTreeListNode*, TcxTreeListNode* ANode) {
    if (Report && ANode) std::printf("focused %s\n", VarToStr(ANode->GetValue(0)).c_str());
    std::fflush(stdout);
  }
  void KeyDown(TObject*, uint16_t& Key, TShiftState) {
    if (Key != VK_F2) return;
    Key = 0;
    Tree->Customizing()->SetVisible(!Tree->Customizing()->Visible());
  }
};

TcxTreeListNode* AddRow(TcxTreeList* ATree, TcxTreeListNode* AParent, const char* AName, const char* ATag,
                        const char* ANote) {
  TcxTreeListNode* N = AParent ? AParent->AddChild() : ATree->Add();
  N->SetValue(0, Variant(String(AName)));
  N->SetValue(1, Variant(String(ATag)));
  N->SetValue(3, Variant(String(ANote)));
  return N;
}

}  // namespace

int main(int argc, char** argv) {
  vcldemo::TDemoOptions opt;
  opt.Scale = 1;  // one desktop pixel per screen pixel unless asked: scripts drag reported points
  if (!vcldemo::ParseDemoOptions(argc, argv, opt)) return 2;
  return vcldemo::RunDemo("grids_demo", [&] {
    vcldemo::TDemoScreen screen;
    if (!screen.Open("Brelvox tree list", ScreenWidth, ScreenHeight, opt.Scale)) return 1;
    {
      TDemo demo;
      demo.Report = opt.Report;
      auto form = std::make_unique<TForm>(nullptr, 0);
      form->SetCaption("Lakeside.kml");
      form->SetBounds(10, 10, 520, 360);
      auto* T = new TcxTreeList(form.get());
      demo.Tree = T;
      T->SetParent(form.get());
      T->SetAlign(alClient);
      T->OptionsView()->SetBands(true);
      T->OptionsView()->SetIndicator(true);
      T->OptionsView()->SetGridLines(tlglHorz);
      T->Bands()->Add()->Caption()->SetText("Placemark");
      for (const char* name : {"name", "tag", "description", "note"}) {
        TcxTreeListColumn* C = T->CreateColumn();
        C->SetPropertiesClass(TcxTextEditProperties::StaticClass());
        C->Caption()->SetText(name);
        C->SetWidth(140);
      }
      T->Preview()->SetColumn(T->GetColumn(3));
      T->Preview()->SetVisible(true);
      T->BeginUpdate();
      TcxTreeListNode* roads = AddRow(T, nullptr, "Roads", "", "");
      AddRow(T, roads, "Seestrasse", "Road_2Lane", "along the shore");
      AddRow(T, roads, "Dorfgasse", "Road_1Lane", "");
      AddRow(T, roads, "A3", "Freeway", "");
      TcxTreeListNode* water = AddRow(T, nullptr, "Water", "", "");
      AddRow(T, water, "Lake", "Lake", "the lake and its islands");
      AddRow(T, water, "Harbour", "Exclusion", "");
      T->EndUpdate();
      T->FullExpand();
      T->OnFocusedNodeChanged = TcxTreeListFocusedChangedEvent(&demo, &TDemo::FocusedNodeChanged);
      form->SetKeyPreview(true);
      form->OnKeyDown = TKeyEvent(&demo, &TDemo::KeyDown);
      form->Show();
      T->SetFocus();
      Application().ProcessMessages();
      UpdateScreen();
      if (opt.Report) {
        // Where headers and rows are on the desktop screen, for scripts that drag and click them.
        for (TcxTreeListColumn* C : T->ShownColumns()) {
          const TRect r = C->ViewInfo()->Header->DisplayRect;
          const TPoint p = T->ClientToScreen(TPoint{(r.left + r.right) / 2, (r.top + r.bottom) / 2});
          std::printf("header %s at %d %d\n", C->Caption()->Text().c_str(), int(p.x), int(p.y));
        }
        TcxTreeListNodesViewInfo* rows = T->ViewInfo()->NodesViewInfo();
        for (int i = 0; i < rows->Count(); ++i) {
          const TRect r = rows->Row(i)->CellsRect;
          const TPoint p = T->ClientToScreen(TPoint{r.left + 30, (r.top + r.bottom) / 2});
          std::printf("row %s at %d %d\n", VarToStr(rows->Row(i)->Node->GetValue(0)).c_str(), int(p.x), int(p.y));
        }
      }
      vcldemo::RunMainForm(form.get(), opt.Seconds, opt.Report);
      vcldemo::SaveDemoScreen(opt.Save);
      if (opt.Report) {
        std::string order;
        for (TcxTreeListColumn* C : T->ShownColumns()) order += " " + C->Caption()->Text();
        std::printf("columns%s\n", order.c_str());
        TcxTreeListNode* f = T->GetFocusedNode();
        std::printf("focused row %s\n", f ? VarToStr(f->GetValue(0)).c_str() : "none");
      }
      std::fflush(stdout);
    }
    cxFinalizeInplaceContainer();
    return 0;
  });
}
