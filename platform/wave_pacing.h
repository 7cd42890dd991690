// What the message pump and the display need of the wave device, which sets the pace while it is open.
#pragma once

bool wave_device_is_open();
void close_wave_device();

void mark_played_blocks();

// Sleeps until the oldest block should have been played. False, at once, when the queue has room.
bool wait_while_wave_queue_is_full();
