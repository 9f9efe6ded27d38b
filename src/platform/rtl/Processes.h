#pragma once
// Starting other programs.
//
// A program is always started from an argument vector: no shell is involved, so every
// argument reaches the child exactly as given (quotes, "$", ";" and blanks included). The
// first argument names the program; a name without "/" is looked up in $PATH. Failures to
// start (missing program, not executable, bad working folder) raise EOSError with a message
// naming the program and the reason; once started, a child's exit code is reported, never
// raised.
//
// A Windows batch file (".bat" or ".cmd", any case) cannot run natively: it is run as
// "wine cmd /c <file> <arguments...>" when wine is installed, otherwise EOSError says that
// wine is needed.

#include <functional>
#include <vector>

#include "platform/rtl/System.h"

// Called while a start with waiting polls its child (at least every 100 ms). Return true to
// keep waiting, false to stop waiting and leave the child running (the application is
// terminating, for instance). Exceptions from the pump propagate; the child keeps running.
using TProcessPump = std::function<bool()>;

struct TProcessOptions {
  String WorkingDir;     // empty: the caller's current folder
  bool Wait = true;      // wait for the child's end
  TProcessPump Pump;     // called while waiting; none: just wait
};

struct TProcessResult {
  Integer Pid = 0;
  bool Finished = false;    // the child ended while we waited (false without Wait, or when the pump stopped it)
  Integer ExitCode = 0;     // the exit status when Finished; 128 + signal number when killed by a signal
  bool Signaled = false;    // killed by a signal
  Integer Signal = 0;
};

// Starts Argv (Argv[0] the program). Raises EOSError when it cannot be started, EInOutError
// for an empty vector. Children that are not waited for to the end are reaped in the
// background, so they never linger as zombies.
TProcessResult ExecuteProcess(const std::vector<String>& Argv, const TProcessOptions& Options = {});

// Starts and waits; returns the exit code (see TProcessResult::ExitCode), or -1 when the pump
// stopped the wait first.
Integer ExecuteAndWait(const std::vector<String>& Argv, const String& WorkingDir = String(),
                       const TProcessPump& Pump = TProcessPump());

// Starts without waiting; returns the child's process id.
Integer ExecuteNoWait(const std::vector<String>& Argv, const String& WorkingDir = String());

// Opens a file, folder or URL in the desktop's associated program: "xdg-open" with Target as
// its single argument, without waiting. EOSError when xdg-open is not installed.
void ShellOpen(const String& Target);

// Full path of an executable program: Name itself when it contains "/" (and is executable),
// else the first match in $PATH; empty when not found.
String FindProgram(const String& Name);

// True for names ending in ".bat" or ".cmd" (any case).
bool IsBatchFile(const String& FileName);

// The argument vector actually started for Argv: Argv itself, or the wine form for a batch
// file. Raises EOSError for a batch file when wine is not installed.
std::vector<String> ResolveCommand(const std::vector<String>& Argv);

// Splits a Windows-style command line into arguments, following the Windows rules: blanks and
// tabs separate arguments, double quotes group (and are removed), backslashes are literal
// except before a double quote (2n backslashes + quote -> n backslashes and a quote toggles
// grouping; 2n + 1 -> n backslashes and a literal quote). Nothing is expanded or interpreted.
std::vector<String> SplitCommandLine(const String& CommandLine);
