// Runs small guest programs, written in place in assembly, on the whole emulator.
#pragma once

#include "core/memory.h"
#include "cpu/code_address.h"
#include "cpu/guest_state.h"
#include "tests/support/files.h"
#include "tests/support/test_host.h"

#include <gtest/gtest.h>
#include <span>

struct GuestCode {
    std::span<const u8> bytes;
    InstructionSet set;
};

// Assembles `text` for the ARM7TDMI, followed by a branch to itself and the literal pool. It runs at any
// address.
#define ARM_GUEST(text) GUEST_CODE(".arm", InstructionSet::Arm, text)
#define THUMB_GUEST(text) GUEST_CODE(".thumb", InstructionSet::Thumb, text)

#define GUEST_CODE(state, set, text)                                                                         \
    [] {                                                                                                     \
        const u8* begin;                                                                                     \
        const u8* end;                                                                                       \
        asm(".pushsection .text.guest; .arch armv4t; .syntax unified; .balign 4;" state ";.Lbegin%=:\n" text \
            "\n b .; .ltorg; .Lend%=: .popsection; .arm; .arch armv7-a; .fpu vfpv3-d16\n"                    \
            "movw %0, #:lower16:.Lbegin%=; movt %0, #:upper16:.Lbegin%=\n"                                   \
            "movw %1, #:lower16:.Lend%=; movt %1, #:upper16:.Lend%="                                         \
            : "=r"(begin), "=r"(end));                                                                       \
        return GuestCode{{begin, end}, set};                                                                 \
    }()

constexpr u32 EWRAM = region_start(REGION_EWRAM);
constexpr u32 IWRAM = region_start(REGION_IWRAM);
constexpr u32 ROM = region_start(REGION_ROM);

// What `cmp r0, r0` leaves in the CPSR.
constexpr u32 FLAG_Z_AND_C = 0x60000000;

// A machine at the start of a blank cartridge.
class GuestTest : public testing::Test {
protected:
    static constexpr u32 CARTRIDGE_SIZE = 512 * KB;

    void SetUp() override { restart(); }
    void restart();
    static void start_cartridge(const std::string& path);

    // These go round the bus, so they do not disturb translated code. The BIOS and the cartridge take them
    // too.
    static void place(u32 address, std::span<const u8> bytes);
    static void place(u32 address, GuestCode code) { place(address, code.bytes); }
    static void place_words(u32 address, std::initializer_list<u32> words, u32 times = 1);
    static u32 word(u32 address);

    static void go_to(u32 address, InstructionSet set);

    // Runs until the guest stops or that many frames have ended.
    static void run_frames(int count = 1);

    // Runs until the first call of the timing loop.
    static void run_budget(u32 cycles);

    // Places the code and runs it for a frame.
    static void run(GuestCode code, u32 address = ROM);

    static u32& r(unsigned slot) { return guest_slot(slot); }

private:
    TempDir folder;
};
