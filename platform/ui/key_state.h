// The platform's side of the key state and the keyboard hook.
#pragma once

void set_key_down(int key, bool down);

// The character that the key types with the modifiers held now, or 0.
char16_t typed_character(int key);

bool hook_is_installed();
bool hook_swallows(int key, bool down);

void reset_keyboard();
