#pragma once
// The hyperlink editor: a text editor whose text shows as a link and opens with the shell.

#include "platform/rtl/System.h"

inline constexpr char scxSEditHyperLinkPrefix[] = "http://";

// The text a link opens: with AutoComplete, a non-empty prefix and a non-blank text that does
// not start with the prefix (case-sensitive, blanks around ignored), the prefix followed by the
// trimmed text; otherwise the text exactly as given.
String cxHyperLinkText(const String& AText, bool AAutoComplete, const String& APrefix);
