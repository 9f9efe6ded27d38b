#include "platform/rtl/CommandLine.h"

bool TCommandLine::Has(const String& Long) const {
  for (const auto& O : Options)
    if (O.first == Long) return true;
  return false;
}

String TCommandLine::Value(const String& Long) const {
  String V;
  for (const auto& O : Options)
    if (O.first == Long) V = O.second;
  return V;
}

TCommandLine ParseCommandLine(Integer Argc, const char* const* Argv, const std::vector<TCommandLineOption>& Known) {
  TCommandLine C;
  bool OptionsEnded = false;
  for (Integer I = 1; I < Argc; ++I) {
    const String A = Argv[I] ? Argv[I] : "";
    if (OptionsEnded || A.size() < 2 || A[0] != '-') {
      C.Arguments.push_back(A);
      continue;
    }
    if (A == "--") {
      OptionsEnded = true;
      continue;
    }
    // "--name", "--name=value" or "-x".
    const bool IsLong = A[1] == '-';
    const size_t Equals = IsLong ? A.find('=') : String::npos;
    const String Name = A.substr(0, Equals);
    const TCommandLineOption* Option = nullptr;
    for (const TCommandLineOption& K : Known)
      if (IsLong ? K.Long == Name : (K.Short != 0 && A.size() == 2 && A[1] == K.Short)) Option = &K;
    if (!Option) {
      C.Error = "unknown option '" + A + "'";
      return C;
    }
    String Value;
    if (Equals != String::npos) {
      if (!Option->TakesValue) {
        C.Error = "option '" + Option->Long + "' takes no value";
        return C;
      }
      Value = A.substr(Equals + 1);
    } else if (Option->TakesValue) {
      if (I + 1 >= Argc) {
        C.Error = "option '" + Option->Long + "' needs a value";
        return C;
      }
      Value = Argv[++I] ? Argv[I] : "";
    }
    C.Options.emplace_back(Option->Long, Value);
  }
  return C;
}
