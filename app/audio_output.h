// Plays the sound unit's blocks. Waiting for the device to finish one is what holds a game with sound to the
// console's speed. `WriteSoundBuffer` itself is declared in core/host.h.
#pragma once

// Switches the sound unit on or off as the setting `sound_on` says, and opens the device for it.
void OpenSound();
void CloseSound();
