#include <gtest/gtest.h>

#include "ui/editors/cxMemo.h"

TEST(cxMemoText, ReplacementLineBreaks) {
  struct Case {
    const char* text;
    const char* expected;
  };
  const Case cases[] = {
      {"A\n\rB", "A\r\n\r\nB"},
      {"A\r\nB", "A\r\nB"},
      {"A\nB\rC", "A\nB\rC"},
      {"xxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxx\n\r", "xxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxx\r\n\r\n"},
      {"\n\r\n\r", "\r\n\r\n\r\n\r\n"},
  };
  for (const Case& c : cases) EXPECT_EQ(cxMemoNormalizeLineBreaks(c.text), c.expected);
}

TEST(cxMemoText, CellTextIsTheFirstLineAndAtMost250Characters) {
  EXPECT_EQ(cxMemoCellText("first\r\nsecond", false), "first");
  EXPECT_EQ(cxMemoCellText("first\nsecond", false), "first");
  EXPECT_EQ(cxMemoCellText("first\r\nsecond", true), "first\r\nsecond");
  String wide;
  for (int i = 0; i < 300; ++i) wide += "é";  // two bytes a character
  const String cut = cxMemoCellText(wide, false);
  EXPECT_EQ(cut.size(), 500u);
  EXPECT_EQ(cxMemoCellText(wide, true).size(), 500u);
  EXPECT_EQ(cxMemoCellText(String(300, 'a'), false), String(250, 'a'));
}
