// Lines with windows. The line is cut into runs that lie in WIN0, in WIN1 or outside both, and each run is
// composed under the control of its region. WIN0 lies over WIN1, and both over the OBJ window.
#pragma once

#include "core/types.h"

void windows_line(u16* row, u32 dispcnt);
