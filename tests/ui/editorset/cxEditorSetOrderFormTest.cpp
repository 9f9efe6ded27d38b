// A form with the editors of this set working together as a user meets them: a radio group of
// valued items chosen by click and arrows, a currency editor taking typed amounts, an MRU editor
// keeping committed texts, and a calculator editor computing 200 + 10 % by mouse in its popup,
// Enter taking the result; every change event counted.

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>

#include "DropDownTestUtil.h"
#include "platform/rtl/FormatSettings.h"
#include "platform/rtl/Variants.h"
#include "ui/editors/cxCurrencyEdit.h"
#include "ui/editorset/cxCalc.h"
#include "ui/editorset/cxMRUEdit.h"
#include "ui/editorset/cxRadioGroup.h"

namespace {

class OrderFormTest : public ddtest::DropDownTest {
protected:
  void SetUp() override {
    DropDownTest::SetUp();
    TFormatSettings S = NeutralFormatSettings();
    S.DecimalSeparator = '.';
    S.ThousandSeparator = ',';
    S.CurrencyString = "$";
    S.CurrencyFormat = 0;
    S.CurrencyDecimals = 2;
    FSettings = std::make_unique<TFormatSettingsScope>(S);
    GetFormatController().RefreshFormats();
  }
  void TearDown() override {
    DropDownTest::TearDown();
    FSettings.reset();
    GetFormatController().RefreshFormats();
  }
  void Counted(TObject* Sender) { ++ChangesOf[Sender]; }
  void MakeOrderForm() {
    Form = MakeForm(0, 0, 420, 360);
    Form->Show();
    Priority = new TcxRadioGroup(Form);
    Priority->SetParent(Form);
    Priority->SetBounds(10, 10, 200, 100);
    Priority->SetCaption("Priority");
    for (int I = 0; I < 3; ++I) {
      TcxRadioGroupItem* Item = Priority->Properties()->Items()->Add();
      Item->SetCaption(String(I == 0 ? "Low" : I == 1 ? "Normal" : "High"));
      Item->SetValue(Variant(I + 1));
    }
    Priority->Properties()->OnChange = TNotifyEvent(this, &OrderFormTest::Counted);
    Amount = new TcxCurrencyEdit(Form);
    Amount->SetParent(Form);
    Amount->SetBounds(10, 120, 150, 21);
    Amount->Properties()->OnChange = TNotifyEvent(this, &OrderFormTest::Counted);
    Customer = new TcxMRUEdit(Form);
    Customer->SetParent(Form);
    Customer->SetBounds(10, 150, 150, 21);
    Customer->Properties()->SetMaxItemCount(3);
    Customer->Properties()->OnChange = TNotifyEvent(this, &OrderFormTest::Counted);
    Total = new TcxCalcEdit(Form);
    Total->SetParent(Form);
    Total->SetBounds(10, 180, 150, 21);
    Total->Properties()->OnChange = TNotifyEvent(this, &OrderFormTest::Counted);
    Total->Properties()->OnEditValueChanged = TNotifyEvent(this, &OrderFormTest::TotalValueChanged);
    Pump();
  }
  void TotalValueChanged(TObject*) { ++TotalValueChanges; }
  void ClickOn(TControl* C, int X, int Y) {
    const TPoint P = C->ClientToScreen(TPoint{X, Y});
    InjectClick(P.x, P.y);
    Pump();
  }
  static std::string List(TcxMRUEdit* E) {
    std::string S;
    for (int I = 0; I < E->Properties()->LookupItems()->Count(); ++I)
      S += (I ? "," : "") + E->Properties()->LookupItems()->Strings(I);
    return S;
  }
  std::unique_ptr<TFormatSettingsScope> FSettings;
  TcxRadioGroup* Priority = nullptr;
  TcxCurrencyEdit* Amount = nullptr;
  TcxMRUEdit* Customer = nullptr;
  TcxCalcEdit* Total = nullptr;
  std::map<TObject*, int> ChangesOf;
  int TotalValueChanges = 0;
};

TEST_F(OrderFormTest, AUserFillsTheForm) {
  MakeOrderForm();
  // The radio group: a click on "Normal", then the arrows.
  ClickOn(Priority->Buttons(1), 6, Priority->Buttons(1)->Height() / 2);
  EXPECT_EQ(Priority->ItemIndex(), 1);
  EXPECT_EQ(VarToStr(Priority->EditValue()), "2");
  Key(VK_DOWN);
  EXPECT_EQ(Priority->ItemIndex(), 2);
  EXPECT_EQ(VarToStr(Priority->EditValue()), "3");
  Key(VK_UP);
  Key(VK_UP);
  EXPECT_EQ(Priority->ItemIndex(), 0);
  EXPECT_EQ(ChangesOf[Priority], 4);
  // The currency editor: a typed amount, a refused letter and a third decimal, the value when
  // leaving shown in the currency format.
  ClickOn(Amount, 20, 10);
  Amount->SelectAll();
  Type("1234.5x67");
  EXPECT_EQ(Amount->Text(), "1234.56");
  Key(VK_TAB);
  EXPECT_EQ(Amount->Value(), 1234.56);
  EXPECT_EQ(Amount->Text(), "$1,234.56");
  EXPECT_GT(ChangesOf[Amount], 0);
  // The MRU editor: three customers committed by Enter, the first again, a fourth beyond the cap.
  Customer->SetFocus();
  Pump();
  for (const char* Name : {"Ann", "Bob", "Cy", "Ann", "Dee"}) {
    Customer->SelectAll();
    Type(Name);
    Key(VK_RETURN);
  }
  EXPECT_EQ(List(Customer), "Dee,Ann,Cy");
  // The calculator editor: 200 + 10 % by mouse in the popup, Enter takes it.
  Total->SetFocus();
  Pump();
  Key(VK_F4);
  ASSERT_TRUE(Total->DroppedDown());
  TcxPopupCalculator* C = Total->Calculator();
  auto Press = [&](int B) {
    const TRect R = C->ButtonRect(B);
    ClickOn(C, (R.left + R.right) / 2, (R.top + R.bottom) / 2);
  };
  for (int B : {int(cbNum0) + 2, int(cbNum0), int(cbNum0), int(cbAdd), int(cbNum0) + 1, int(cbNum0), int(cbPercent)})
    Press(B);
  EXPECT_EQ(Total->Text(), "220");
  Key(VK_RETURN);
  EXPECT_FALSE(Total->DroppedDown());
  EXPECT_DOUBLE_EQ(Total->Value(), 220);
  EXPECT_GE(TotalValueChanges, 1);
  EXPECT_GT(ChangesOf[Total], 0);
  // Every editor kept its value while the others were used.
  EXPECT_EQ(Priority->ItemIndex(), 0);
  EXPECT_EQ(Amount->Value(), 1234.56);
  EXPECT_EQ(Customer->Text(), "Dee");
}

}  // namespace
