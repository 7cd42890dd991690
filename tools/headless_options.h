// The command line of the headless runner.
#pragma once

#include "core/types.h"

#include <map>
#include <span>
#include <string>

// A path that was not given is empty.
struct HeadlessOptions {
    std::string cartridge;
    u32 frames = 0;
    std::map<u32, u32> keys_from_frame;
    std::string picture;
    std::string sound;
    std::string load_state;
    std::string save_state;
};

extern const char HEADLESS_USAGE[];

// Returns what is wrong with the arguments, or an empty text.
std::string parse_options(std::span<char* const> arguments, HeadlessOptions& options);
