// Throwing translated code away. A cache is only ever emptied whole.
//
// The core may flush at any moment, also inside a store or the timing loop: the stubs notice it, and look the
// guest's next instruction up afresh in place of returning into their block.
#pragma once

void flush_ram_cache();
void flush_rom_cache();
void flush_bios_cache();
