#pragma once
// A program's command line in the usual conventions. Options start with "-": long ones
// ("--tags FILE" or "--tags=FILE"), short ones of one letter ("-h"); they may stand anywhere
// before a "--", which ends them: everything after it is an argument, a folder named "-x"
// too. A lone "-" is an argument. An option the program does not know, a value missing, or a
// value given to an option that takes none is an error, which the program answers with its
// usage on standard error and status 2.

#include <utility>
#include <vector>

#include "platform/rtl/System.h"

struct TCommandLineOption {
  String Long;              // "--help"
  char Short = 0;           // 'h'; 0 for none
  bool TakesValue = false;  // the value is the next argument, or follows "=" in the long form
};

struct TCommandLine {
  // The options given, in order, by their long name, with their values (empty for an option
  // without one).
  std::vector<std::pair<String, String>> Options;
  std::vector<String> Arguments;
  // Why the command line is wrong ("unknown option '--frobnicate'"); empty when it is right.
  // The parse stops at the first error.
  String Error;

  bool Has(const String& Long) const;
  // The value of the option's last occurrence; empty when it is not given.
  String Value(const String& Long) const;
};

// Argv[0] is the program and is passed over.
TCommandLine ParseCommandLine(Integer Argc, const char* const* Argv, const std::vector<TCommandLineOption>& Known);
