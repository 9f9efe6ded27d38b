// A combo measures its strings for the drop-down width once, and again only after its strings
// or the bar font changed.

#include <gtest/gtest.h>

#include "ui/bars/BarsTestUtil.h"

using namespace bartest;

namespace {

class TCountingCombo : public TdxBarCombo {
  BX_CLASS(TCountingCombo, TdxBarCombo)
public:
  explicit TCountingCombo(TComponent* AOwner) : TdxBarCombo(AOwner) {}
  int Measured = 0;
  void GetItemWidth(int Index, int& Width) override {
    ++Measured;
    TdxBarCombo::GetItemWidth(Index, Width);
  }
};

TEST_F(BarsTest, AComboMeasuresItsStringsOncePerChangeOfStringsOrFont) {
  TForm* form = MakeMenuForm();
  auto* combo = new TCountingCombo(form);
  for (const char* s : {"Apple", "Banana", "Cherry", "Damson", "Elderberry"}) combo->Items()->Add(s);
  const int first = combo->GetDropDownWidth();
  EXPECT_EQ(combo->Measured, 5);
  for (int i = 0; i < 3; ++i) EXPECT_EQ(combo->GetDropDownWidth(), first);
  EXPECT_EQ(combo->Measured, 5);
  // New strings: measured again, once.
  combo->Items()->Add("Elderberry and Fig and Grape");
  const int longer = combo->GetDropDownWidth();
  EXPECT_GT(longer, first);
  combo->GetDropDownWidth();
  EXPECT_EQ(combo->Measured, 11);
  // Another bar font: measured again, once.
  HFONT before = FMenu.Manager->BarFontHandle();
  FMenu.Manager->Font()->SetSize(FMenu.Manager->Font()->Size() + 6);
  ASSERT_NE(FMenu.Manager->BarFontHandle(), before);
  combo->GetDropDownWidth();
  combo->GetDropDownWidth();
  EXPECT_EQ(combo->Measured, 17);
}

}  // namespace
