#pragma once
// A program's command line in the usual conventions. Options start with "-": long ones
// ("--tags FILE" or "--tags=FILE"), short ones of one letter ("-h"); they may stand anywhere
// before a "--", which ends them: everything after it is an argument, a folder named "-x"
// too. A lone "-" is an argument. An option the program does not know, a value missing, or a
// value given to an option that takes none is an error, which the program answers with its
// usage on standard error and status 2.

#include <string>
#include <utility>
#include <vector>

struct TCommandLineOption {
  std::string Long;         // "--help"
  char Short = 0;           // 'h'; 0 for none
  bool TakesValue = false;  // the value is the next argument, or follows "=" in the long form
};

struct TCommandLine {
  // The options given, in order, by their long name, with their values (empty for an option
  // without one).
  std::vector<std::pair<std::string, std::string>> Options;
  std::vector<std::string> Arguments;
  // Why the command line is wrong ("unknown option '--frobnicate'"); empty when it is right.
  // The parse stops at the first error.
  std::string Error;

  bool Has(const std::string& Long) const;
  // The value of the option's last occurrence; empty when it is not given.
  std::string Value(const std::string& Long) const;
};

// Argv[0] is the program and is passed over.
TCommandLine ParseCommandLine(int Argc, const char* const* Argv, const std::vector<TCommandLineOption>& Known);
