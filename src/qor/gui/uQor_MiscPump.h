#pragma once
// The waiting launch of a program with windows: while qorExecuteAndWait waits, the
// application's messages keep being dispatched, so input, painting and timers go on.

#include "qor/uQor_Misc.h"

// Dispatches every pending message of the application; stops the wait (leaving the program
// running) once the application is terminating.
TQorWaitPump qorApplicationPump();
