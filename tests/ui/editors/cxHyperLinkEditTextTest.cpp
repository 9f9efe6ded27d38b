#include <gtest/gtest.h>

#include "ui/editors/cxHyperLinkEdit.h"

TEST(cxHyperLinkEditText, LinkTexts) {
  struct Case {
    const char* text;
    bool autoComplete;
    const char* prefix;
    const char* link;
  };
  const Case cases[] = {
      {" example.org ", true, "http://", "http://example.org"},
      {" http://example.org ", true, "http://", " http://example.org "},  // exactly as typed
      {"HTTP://example.org", true, "http://", "http://HTTP://example.org"},  // case-sensitive
      {" example.org ", false, "http://", " example.org "},
      {"example.org", true, "", "example.org"},
      {"   ", true, "http://", "   "},
      {"files/a b", true, "file://", "file://files/a b"},
  };
  for (const Case& c : cases) EXPECT_EQ(cxHyperLinkText(c.text, c.autoComplete, c.prefix), c.link) << c.text;
}
