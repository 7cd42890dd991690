// Runs kestrel-headless as its users do, in a scratch folder.
#pragma once

#include "tests/support/files.h"
#include "tests/support/waveform.h"

#include <gtest/gtest.h>

class HeadlessFixture : public testing::Test {
protected:
    // Returns the exit status. `shell` runs first in the same shell, to set the tool's limits.
    int run(const std::string& arguments, const std::string& shell = "");

    // One side of a sound file that the tool wrote: 0 is the left.
    Samples read_sound(std::string_view name, u32 side) const;

    TempDir folder;
    std::string output;
    std::string errors;
    u64 peak_memory = 0; // in bytes, of the last run, as the system counted it
};
