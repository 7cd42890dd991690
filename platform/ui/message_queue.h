// What the platform itself needs to know of the message queue.
#pragma once

// A WM_CLOSE for the main window is waiting.
bool close_is_queued();

void clear_message_queue();
