#pragma once
// The vertical grid on a shown form for the tests: a fixture that makes a grid, fills it with
// categories and text editor rows, and clicks and types into it.

#include <string>
#include <vector>

#include "platform/win/Keys.h"
#include "ui/editors/EditTestUtil.h"
#include "ui/editors/cxTextEdit.h"
#include "ui/grids/cxVGridController.h"

namespace vgtest {

class VGridTest : public edittest::EditTest {
protected:
  void TearDown() override {
    edittest::EditTest::TearDown();
    cxFinalizeInplaceContainer();
  }
  // A shown form with a focused grid of the given size.
  TcxVerticalGrid* MakeGrid(int AWidth = 300, int AHeight = 200) {
    if (!Form) {
      Form = MakeForm(0, 0, 420, 320);
      Form->Show();
    }
    auto* G = new TcxVerticalGrid(Form);
    G->LookAndFeel()->SetKind(lfStandard);
    G->SetParent(Form);
    G->SetBounds(10, 10, AWidth, AHeight);
    Pump();
    return G;
  }
  static TcxEditorRow* AddText(TcxVerticalGrid* G, TcxCustomRow* AParent, const std::string& ACaption,
                               const std::string& AValue = {}) {
    auto* R = G->AddChild<TcxEditorRow>(AParent);
    R->Properties()->SetCaption(ACaption);
    R->Properties()->SetEditPropertiesClass(TcxTextEditProperties::StaticClass());
    if (!AValue.empty()) R->Properties()->SetValue(Variant(AValue));
    return R;
  }
  static TcxCategoryRow* AddCategory(TcxVerticalGrid* G, TcxCustomRow* AParent, const std::string& ACaption) {
    auto* R = G->AddChild<TcxCategoryRow>(AParent);
    R->Properties()->SetCaption(ACaption);
    return R;
  }
  // The centre of a row's value (or of its header with AHeader).
  static TPoint RowPoint(TcxCustomRow* ARow, bool AHeader = false) {
    TcxCustomRowViewInfo* R = ARow->ViewInfo();
    const TRect B = AHeader ? R->HeaderInfo()->HeaderCellsBounds : R->ValueRect;
    return TPoint{(B.left + B.right) / 2, (B.top + B.bottom) / 2};
  }
  void ClickRow(TcxVerticalGrid* G, TcxCustomRow* ARow, bool AHeader = false) {
    const TPoint P = At(G, RowPoint(ARow, AHeader).x, RowPoint(ARow, AHeader).y);
    InjectClick(P.x, P.y);
    Pump();
  }
  void Key(UINT AKey) {
    InjectKeyPress(AKey);
    Pump();
  }
  void Type(const std::string& AText) {
    InjectText(AText);
    Pump();
  }
  static TcxCustomEdit* Editor(TcxVerticalGrid* G) { return G->Controller()->EditingController()->Edit(); }
};

}  // namespace vgtest
