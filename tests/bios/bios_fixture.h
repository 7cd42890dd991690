// Makes BIOS calls from a cartridge, through the recompiler. Each test runs from ARM code and from Thumb
// code.
#pragma once

#include "bios/abi.h"
#include "tests/cpu/guest_fixture.h"

#include <array>

constexpr u32 VRAM = region_start(REGION_VRAM);

// Free memory for a call's input and output.
constexpr u32 SOURCE = EWRAM + 0x1000;
constexpr u32 DEST = EWRAM + 0x20000;

class BiosTest : public GuestTest, public testing::WithParamInterface<InstructionSet> {
protected:
    using Arguments = std::array<s64, 4>; // r0-r3, signed or not

    void SetUp() override;

    // Runs the call to its end and returns r0. The test fails unless r2, r4-r14 and the CPSR are kept, and
    // little of the caller's stack is used.
    u32 call(BiosCall number, Arguments arguments = {});

    // Leaves the guest at the call, and returns the address at which it will spin afterwards.
    u32 prepare_call(BiosCall number, Arguments arguments = {});

    static Bytes bytes_at(u32 address, u32 size);
    static Bytes random_bytes(u32 size, u32 values = 256);

    template <class Record>
    static void place_record(u32 address, const Record& record)
    {
        place(address, {reinterpret_cast<const u8*>(&record), sizeof record});
    }
};

#define BIOS_TEST_SUITE(name)                                                                                \
    INSTANTIATE_TEST_SUITE_P(Bios, name, testing::Values(InstructionSet::Arm, InstructionSet::Thumb),        \
                             [](auto set) { return set.param == InstructionSet::Arm ? "Arm" : "Thumb"; })
