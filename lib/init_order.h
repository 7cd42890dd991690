// The order in which the library's global objects are constructed. They come before every global of the
// program and are destroyed after them, so a global window can still leave the window map.
#pragma once

// The toolchain reserves the priorities up to 100.
enum InitOrder { INIT_TASK_MGR = 101, INIT_WND_MAP };
