// Random instructions, run through the recompiler and directly on the host processor.
#include "tests/cpu/guest_fixture.h"
#include "tests/cpu/random_program.h"

#include <algorithm>
#include <sstream>

namespace {

constexpr u32 SEED = 20240229;
constexpr u32 PROGRAMS = 3000;

class Differential : public GuestTest {
protected:
    static void compare_programs(InstructionSet set)
    {
        static const u32 centre = map_shared_addresses();
        ASSERT_NE(centre, 0u);
        const u32 data_address = centre - ProgramMaker::REACH;
        const std::span data(reinterpret_cast<u8*>(data_address), 2 * ProgramMaker::REACH);
        std::ranges::generate(data, std::mt19937(SEED));
        place(data_address, data);

        ProgramMaker maker(SEED, centre);
        for (u32 index = 0; index < PROGRAMS && !HasFailure(); ++index) {
            const RandomProgram program = maker.make(set);
            const Bytes code = assemble(program.instructions, set);
            const ProcessorState expected = run_on_host(code, set, program.start);
            const ProcessorState actual = run_as_guest(ROM + 64 * index, code, set, program.start);

            EXPECT_EQ(actual.r, expected.r) << listing(program);
            EXPECT_EQ(actual.flags, expected.flags) << listing(program);
            for (u32 offset = 0; offset < data.size(); offset += 4)
                ASSERT_EQ(word(data_address + offset), word_at(&data[offset])) << listing(program);
        }
    }

private:
    static Bytes assemble(std::span<const u32> instructions, InstructionSet set)
    {
        Bytes code;
        for (u32 instruction : instructions) {
            for (u32 byte = 0; byte < instruction_size(set); ++byte)
                code.push_back(bits(instruction, 8 * byte, 8));
        }
        return code;
    }

    static std::string listing(const RandomProgram& program)
    {
        std::ostringstream text;
        for (u32 instruction : program.instructions)
            text << std::hex << instruction << ' ';
        return text.str();
    }

    static ProcessorState run_as_guest(u32 address, const Bytes& code, InstructionSet set,
                                       ProcessorState state)
    {
        place(address, code);
        place(address + code.size(), set == InstructionSet::Arm ? ARM_GUEST("") : THUMB_GUEST(""));
        std::ranges::copy(state.r, &r(0));
        r(SLOT_CPSR) = state.flags | PSR_MODE_SYSTEM;
        go_to(address, set);

        run_budget(0);
        std::copy_n(&r(0), state.r.size(), state.r.begin());
        state.flags = r(SLOT_CPSR) & PSR_FLAGS;
        return state;
    }
};

TEST_F(Differential, ArmInstructionsDoWhatTheHostProcessorDoes)
{
    compare_programs(InstructionSet::Arm);
}

TEST_F(Differential, ThumbInstructionsDoWhatTheHostProcessorDoes)
{
    compare_programs(InstructionSet::Thumb);
}

} // namespace
