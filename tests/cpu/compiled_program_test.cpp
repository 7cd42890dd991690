// One C++ source, compiled for the guest in both instruction sets and for the host.
#include "tests/carts/arithmetic.h"
#include "tests/cpu/guest_fixture.h"

#include <cstring>

namespace {

#define PLACED
#include "tests/carts/arithmetic.inc"

// The parameter is both the ending of the cartridge's file name and the name of the test case, so
// it must suit both.
class CompiledProgram : public GuestTest, public testing::WithParamInterface<const char*> {};

TEST_P(CompiledProgram, ComputesWhatTheHostComputesFromEveryMemory)
{
    start_cartridge(std::string(TEST_CARTS "/arithmetic_") + GetParam() + ".gba");
    run_frames(60);

    ArithmeticReport report;
    std::memcpy(&report, vram_area, sizeof report);
    // This stops the test, so the rounds of a run that did not finish in its 60 frames are never
    // compared.
    ASSERT_TRUE(report.finished);
    EXPECT_EQ(test_host.frames_held, 0);
    u32 seed = 1;
    for (const ArithmeticReport::Round& round : report.rounds) {
        const u32 expected = compute(seed);
        EXPECT_EQ(round.from_cartridge, expected);
        EXPECT_EQ(round.from_iwram, expected);
        EXPECT_EQ(round.from_ewram, expected);
        // Round n must hold n here, counting from 1. The increment comes last because `expected`
        // needs the seed before it moves on.
        EXPECT_EQ(round.rewritten, seed++);
    }
}

INSTANTIATE_TEST_SUITE_P(, CompiledProgram, testing::Values("arm", "thumb"),
                         [](const auto& info) { return info.param; });

} // namespace
