// The decoder between the sound registers and the records that the unit plays from. Its three writers are
// declared in "sound/sound.h".
#pragma once

// Takes the master switch, the volumes and the routing from the registers as they are stored. A game sets
// these once, so a save state that is loaded before it has done so would otherwise stay mute.
void restore_mixing_controls();
