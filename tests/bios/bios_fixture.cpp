/*
 * Places a tiny calling routine in the cartridge for every call number, then runs the guest
 * through one and checks what the call left behind. prepare_call() loads the registers and points
 * the guest at the routine; call() also runs it until it spins on the branch behind the call.
 * Registers without a meaning get random values, so that a call relying on them is likely to show.
 */
#include "tests/bios/bios_fixture.h"

#include "core/bus.h"

#include <random>

namespace {

// A call and a branch to itself, for each number.
constexpr u32 CALLERS = ROM + 0x10000;
// The ARM pair fills this; the Thumb pair is two halfwords in one word, with the call in the low
// half so that it runs first.
constexpr u32 CALLER_BYTES = 8;
constexpr u32 CALL_NUMBERS = 256;

constexpr u32 STACK_ALLOWANCE = 64;
constexpr u32 UNTOUCHED = 0x5AC3A53C;
constexpr int LONGEST_CALL_FRAMES = 20;

std::mt19937 generator;

} // namespace

void BiosTest::SetUp()
{
    GuestTest::SetUp();
    // The same seed for each test keeps its values independent of the tests run before.
    generator.seed(1);
    for (u32 number = 0; number < CALL_NUMBERS; number++) {
        const u32 caller = CALLERS + number * CALLER_BYTES;
        if (GetParam() == InstructionSet::Arm)
            place_words(caller, {0xEF000000 | number << 16, 0xEAFFFFFE});
        else
            place_words(caller, {0xE7FEDF00 | number});
    }
}

u32 BiosTest::prepare_call(BiosCall number, Arguments arguments)
{
    for (u32 slot = 0; slot < SLOT_PC; slot++)
        if (slot != SLOT_SP)
            r(slot) = slot < arguments.size() ? arguments[slot] : generator();
    // Only the condition flags are random. The other bits stay, so a test can set the interrupt
    // mask before the call.
    r(SLOT_CPSR) = (r(SLOT_CPSR) & ~PSR_FLAGS) | (generator() & PSR_FLAGS);

    const u32 caller = CALLERS + u32(number) * CALLER_BYTES;
    go_to(caller, GetParam());
    return caller + instruction_size(GetParam());
}

u32 BiosTest::call(BiosCall number, Arguments arguments)
{
    SCOPED_TRACE(testing::Message() << "call 0x" << std::hex << u32(number));
    const auto kept = [] {
        std::vector<u32> values(&r(4), &r(SLOT_PC));
        values.insert(values.end(), {r(2), r(SLOT_CPSR)});
        return values;
    };

    const u32 end = prepare_call(number, arguments);
    const std::vector<u32> before = kept();
    // The marked block lies from 128 to 64 bytes below the stack pointer. A call that pushes more
    // than 64 bytes runs into it.
    const u32 below_allowance = r(SLOT_SP) - 2 * STACK_ALLOWANCE;
    place_words(below_allowance, {UNTOUCHED}, STACK_ALLOWANCE / 4);
    const Bytes stack = bytes_at(below_allowance, STACK_ALLOWANCE);

    // Frames are run whole, so the guest usually spins for a while after the call, and interrupts
    // can still arrive then.
    for (int frame = 0; frame < LONGEST_CALL_FRAMES && r(SLOT_PC) != end; frame++)
        run_frames();

    EXPECT_EQ(r(SLOT_PC), end);
    EXPECT_EQ(kept(), before);
    EXPECT_EQ(bytes_at(below_allowance, STACK_ALLOWANCE), stack);
    return r(0);
}

Bytes BiosTest::bytes_at(u32 address, u32 size)
{
    Bytes bytes(size);
    for (u8& byte : bytes)
        byte = bus_read8(address++);
    return bytes;
}

Bytes BiosTest::random_bytes(u32 size, u32 values)
{
    Bytes bytes(size);
    for (u8& byte : bytes)
        byte = generator() % values;
    return bytes;
}
