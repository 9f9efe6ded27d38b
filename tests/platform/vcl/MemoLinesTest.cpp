// A memo's lines with a window: changed in place through the edit's messages, never by
// rewriting the whole text.

#include "VclTestUtil.h"
#include "platform/controls/NativeControls.h"
#include "platform/rtl/Lists.h"
#include "platform/rtl/SysUtils.h"
#include "platform/vcl/StdCtrls.h"

namespace {

class MemoLinesTest : public VclTest {
protected:
  void SetUp() override {
    VclTest::SetUp();
    InitNativeControls();
  }
};

TEST_F(MemoLinesTest, LinesChangeTheTextInPlace) {
  TForm* f = MakeForm();
  auto* m = new TMemo(f);
  m->SetParent(f);
  m->SetWordWrap(false);
  f->Show();
  Pump();
  TStrings* lines = m->Lines();
  EXPECT_EQ(lines->Count(), 0);
  lines->Add("äb");
  EXPECT_EQ(m->Text(), "äb");
  m->SetText("one\r\ntwo");
  lines->Add("three");
  EXPECT_EQ(m->Text(), "one\r\ntwo\r\nthree");
  // An appended line leaves the caret after it: the text was not set again.
  EXPECT_EQ(m->SelStart(), int(Utf8Length(m->Text())));
  ASSERT_EQ(lines->Count(), 3);
  EXPECT_EQ(lines->Get(2), "three");
  lines->Insert(0, "zero");
  lines->Put(1, "ONE");
  lines->Delete(3);
  EXPECT_EQ(m->Text(), "zero\r\nONE\r\ntwo\r\n");
  EXPECT_EQ(lines->Count(), 3);  // the empty last row is no line
  lines->Add("x");
  EXPECT_EQ(m->Text(), "zero\r\nONE\r\ntwo\r\nx");
  EXPECT_THROW(lines->Insert(9, "y"), EListError);
  EXPECT_THROW(lines->Delete(-1), EListError);

  // Many lines: each Add appends its line.
  lines->Clear();
  for (int i = 0; i < 200; ++i) lines->Add(IntToStr(i));
  ASSERT_EQ(lines->Count(), 200);
  EXPECT_EQ(lines->Get(199), "199");
  EXPECT_EQ(lines->Get(0), "0");
}

}  // namespace
