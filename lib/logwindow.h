// The client side of a log viewer: finds the viewer's window and types text into it. The viewer is looked for
// again with every text, so it may come and go while the program runs.
#pragma once

#include "platform/types.h"

class CLogWindow {
public:
    int Find();
    // These return 0, and drop the text, when there is no viewer.
    int SendChar(WCHAR unit) const;
    int SendText(const WCHAR* text);

private:
    HWND hwnd_log = nullptr;
};

extern CLogWindow g_log_window;
