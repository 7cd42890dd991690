/*
 * Requests the keypad interrupt when the keys now down satisfy the selection in KEYCNT.
 */
#include "core/keypad.h"

#include "core/memory.h"
#include "cpu/guest_state.h"

void check_keypad_interrupt(u32 pressed)
{
    const u32 control = io16(REG_KEYCNT);
    const u32 selected = control & KEY_ALL;
    const u32 held = selected & pressed;
    // With no key selected the all-keys test holds, as 0 == 0.
    const bool condition_met = control & KEYCNT_ALL_SELECTED ? held == selected : held != 0;
    if ((control & KEYCNT_IRQ) && condition_met)
        request_interrupt(IRQ_KEYPAD);
}
