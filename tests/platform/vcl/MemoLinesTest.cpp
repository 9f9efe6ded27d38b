// A memo's lines with a window: changed in place through the edit's messages, never by
// rewriting the whole text.

#include <vector>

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
  // An appended line leaves the caret at its start and the memo modified: the text was not
  // set again (that would have cleared the flag).
  EXPECT_EQ(m->SelStart(), int(Utf8Length("one\r\ntwo\r\n")));
  EXPECT_TRUE(m->Modified());
  ASSERT_EQ(lines->Count(), 3);
  EXPECT_EQ(lines->Get(2), "three");
  m->SetModified(false);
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

// A log of long lines in a memo without word wrap: after lines are added the memo shows the new
// last line from its first column (the caret at its start), not scrolled to a line's end, nor
// by what earlier lines stuck out.
TEST_F(MemoLinesTest, AddedLinesAreShownFromTheirFirstColumn) {
  TForm* f = MakeForm();
  auto* m = new TMemo(f);
  m->SetParent(f);
  m->SetWordWrap(false);
  m->SetScrollBars(ssBoth);
  m->SetBounds(0, 0, 160, 90);
  f->Show();
  Pump();
  const HWND h = m->Handle();
  TStrings* lines = m->Lines();
  auto overflow = [&] {
    SCROLLINFO info;
    info.fMask = SIF_RANGE | SIF_PAGE;
    GetScrollInfo(h, SB_HORZ, &info);
    return info.nMax + 1 - int(info.nPage);
  };
  // The shortest line that sticks out of the memo, by less than a character.
  String wide = "Writing ";
  for (;;) {
    m->SetText(wide);
    if (overflow() > 0) break;
    wide += "x";
    ASSERT_LT(wide.size(), 500u);
  }
  const String longLine = "Writing shapefile " + String(120, 'x') + ".shp";
  const struct {
    const char* what;
    std::vector<String> added;
    String before;  // the text before the lines are added
  } cases[] = {
      {"a long line", {longLine}, ""},
      {"a long line after a short one", {"ok", longLine}, ""},
      {"a short line after lines a little too wide", {wide, wide, "done"}, ""},
      {"two rows at once", {longLine + "\r\n" + longLine}, ""},
      {"after a line break at the end", {longLine}, "first\r\n"},
      {"many", std::vector<String>(40, longLine), ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    m->SetText(c.before);
    for (const String& line : c.added) lines->Add(line);
    Pump();
    ASSERT_GT(overflow(), 0);
    EXPECT_EQ(GetScrollPos(h, SB_HORZ), 0);
    const int rows = int(SendMessage(h, EM_GETLINECOUNT, 0, 0));
    const int lastStart = int(SendMessage(h, EM_LINEINDEX, WPARAM(rows - 1), 0));
    EXPECT_EQ(m->SelStart(), lastStart);
    // The last row is in view, at the left edge.
    RECT r;
    SendMessage(h, EM_GETRECT, 0, LPARAM(&r));
    const LRESULT at = SendMessage(h, EM_POSFROMCHAR, WPARAM(lastStart), 0);
    EXPECT_GE(short(HIWORD(at)), r.top);
    EXPECT_LT(short(HIWORD(at)), r.bottom);
    EXPECT_EQ(short(LOWORD(at)), r.left);
  }
}

}  // namespace
