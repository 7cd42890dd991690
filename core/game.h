// Starting a game, and the names of the files that are kept beside its cartridge.
#pragma once

#include "core/file.h"

// "Pinball.gba" has "Pinball.sav", and "Pinball_1.sna" for slot 1.
std::string game_backup_path(const std::string& cartridge);
std::string game_state_path(const std::string& cartridge, int slot);

// Whether the cartridge can be started: it and its backup file, if it has one, are readable, and its save
// files can be named. Touches nothing, so it may be asked while another game runs.
FileResult game_check(const std::string& cartridge);

// Puts the machine at the cartridge's first instruction, for `enter_translated_code(cycles_to_event)`. The
// last game must have ended, and its backup been saved. Whatever `game_check` refuses is refused here before
// anything changes.
FileResult game_start(const std::string& cartridge);

// Called by the block lookup when the guest has jumped to where no code can be.
void bad_jump_resync();
