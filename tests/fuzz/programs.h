// Hostile cartridges. Pure noise soon jumps to where no code can be, so these are loops of random steps that
// mostly get somewhere: they aim registers at edges, set the hardware going and rewrite themselves.
#pragma once

#include "cpu/code_address.h"
#include "tests/fuzz/dice.h"
#include "tests/support/files.h"

// What a program's steps are mostly about.
enum class Theme { Instructions, Registers, Backup };

struct Program {
    Bytes cartridge;
    std::vector<CodeAddress> entries; // the start of each step, where it runs
};

Program random_program(Dice& dice, Theme theme, InstructionSet set);

// A few instructions that fill a whole work RAM, and so come round again and again.
Program wallpaper_program(Dice& dice, InstructionSet set);
