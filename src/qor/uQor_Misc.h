#pragma once
// Starting other programs, with or without waiting for their end.
//
// A program is always started from an argument vector (the program, then its arguments);
// nothing passes through a shell, so no argument can change what is run. A Windows batch file
// runs through wine where it is installed.
//
// This unit needs no window system. A program with windows keeps them responding while it
// waits by passing the message pump of qor/gui/uQor_MiscPump.h.

#include <functional>
#include <string>
#include <vector>

// Called while a launch waits, at least every 100 ms; false stops the wait (the program keeps
// running), as when the application is terminating.
using TQorWaitPump = std::function<bool()>;

// Starts Argv. Without Wait: a program that cannot be started raises "File not found",
// "Path not found", "Invalid EXE" or "Out of memory or resources", two line breaks and the
// command line. With Wait: waits as qorExecuteAndWait and raises "Error running program: "
// and the command line when the program cannot be started.
void qorExecute(const std::vector<std::string>& Argv, bool Wait, const TQorWaitPump& Pump = {});

// Starts Argv in WorkingDir (empty: the current folder) and waits for its end, calling Pump
// (when given) at least every 100 ms. False when the program cannot be started.
bool qorExecuteAndWait(const std::vector<std::string>& Argv, const std::string& WorkingDir = {},
                       const TQorWaitPump& Pump = {});

// The argument vector as one command line for messages: arguments with blanks or quotes are
// quoted.
std::string qorCommandLineText(const std::vector<std::string>& Argv);
