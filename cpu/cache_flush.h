// Throwing translated code away. A cache is only ever emptied whole, but single blocks of work RAM can be
// forgotten, and their space is left unused until it is.
//
// The core may flush at any moment, also inside a store or the timing loop: the stubs notice it, and look the
// guest's next instruction up afresh in place of returning into their block.
#pragma once

void flush_ram_cache();
void flush_rom_cache();
void flush_bios_cache();

// Guest code from `start` up to `end`, in one work RAM, has changed. The blocks that hold it are forgotten,
// and whatever was linked to them looks them up again.
void discard_ram_code(u32 start, u32 end);
