// Runs kestrel-headless as its users do, in a scratch folder.
#pragma once

#include "tests/support/files.h"
#include "tests/support/waveform.h"

#include <gtest/gtest.h>

class HeadlessFixture : public testing::Test {
protected:
    // Returns the exit status.
    int run(const std::string& arguments);

    // One side of a sound file that the tool wrote: 0 is the left.
    Samples read_sound(std::string_view name, u32 side) const;

    TempDir folder;
    std::string output;
    std::string errors;
};
