// The program's start and end, and its message loops.
//
// There is one thread. While a game runs it owns the stack, and messages are served only by the pump passes
// of its two hand-offs. A pause is a message loop nested inside such a pass; when that loop ends, the
// interrupted frame goes on.
#pragma once

#include "platform/types.h"

// Everything up to the main window on the screen; and the release of it all, short of ending the process.
int StartUp();
int ShutDown();

int InitGlobals();
int CleanupGlobals();

// Drains the message queue, then runs the task manager once.
int PumpMessages();

// Loops may be nested. They share one flag, so a stop ends the innermost.
int RunMessageLoop();
int StopMessageLoop();

// Debug text goes to the log viewer, if one is running, and else to standard error.
int LogToWindowA(const char* text);
int LogToWindowW(const WCHAR* text);
