#pragma once
// The application's information and confirmation boxes.

#include <string>

// Information box: information icon, OK, caption "Information".
void qorMBInformation(const std::string& Text);
// Yes/No question with the application's title, owned by the active form; the question icon,
// or the warning icon when Warning is set; No is the default. True on Yes.
bool qorMBConfirmYesNo(const std::string& Text, bool Warning);
// Yes/No/Cancel question; DefaultButton 1, 2 or 3 picks the default. Yes gives true, No false;
// Cancel ends the calling action silently (EAbort).
bool qorMBConfirmYesNoCancel(const std::string& Text, int DefaultButton, bool Warning);
