// Short random programs that mean the same on the ARM7TDMI and on a later ARM processor: they do not name
// r15, their accesses are aligned, and they avoid what either architecture calls unpredictable.
#pragma once

#include "tests/cpu/host_processor.h"

#include <random>
#include <vector>

struct RandomProgram {
    std::vector<u32> instructions;
    ProcessorState start;
};

// A program's one memory instruction comes first, and stays within REACH bytes of `centre`.
class ProgramMaker {
public:
    static constexpr u32 REACH = 128;

    ProgramMaker(u32 seed, u32 centre) : random(seed), centre(centre) {}

    RandomProgram make(InstructionSet set);

private:
    u32 below(u32 limit) { return random() % limit; }
    u32 value();
    u32 reg(std::initializer_list<u32> taken = {}, u32 count = 15);
    u32 target(u32 size);

    u32 arm_condition();
    u32 arm_data_processing();
    u32 arm_multiply();
    u32 arm_single_transfer();
    u32 arm_halfword_transfer();
    u32 arm_block_transfer();
    void aim_arm_transfer(u32 word, u32 offset, u32 size);

    u32 thumb_computation();
    u32 thumb_transfer();
    u32 thumb_block_transfer();

    std::mt19937 random;
    u32 centre;
    ProcessorState state;
    u32 last_condition = 0;
};
