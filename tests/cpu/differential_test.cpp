// Random instructions, run through the recompiler and directly on the host processor.
#include "tests/cpu/guest_fixture.h"
#include "tests/cpu/random_program.h"

#include <algorithm>
#include <sstream>

namespace {

constexpr u32 SEED = 20240229;
constexpr u32 PROGRAMS = 3000;
constexpr u32 BRANCHES_BUDGET = 200;

class Differential : public GuestTest {
protected:
    // Memory at the same addresses for host and guest, filled alike.
    static std::span<u8> shared_data()
    {
        static const u32 centre = map_shared_addresses();
        EXPECT_NE(centre, 0u);
        const u32 data_address = centre - ProgramMaker::REACH;
        const std::span data(reinterpret_cast<u8*>(data_address), 2 * ProgramMaker::REACH);
        std::ranges::generate(data, std::mt19937(SEED));
        place(data_address, data);
        return data;
    }

    static void compare_programs(InstructionSet set)
    {
        const std::span<u8> data = shared_data();
        ProgramMaker maker(SEED, uintptr_t(data.data()) + ProgramMaker::REACH);
        for (u32 index = 0; index < PROGRAMS && !HasFailure(); ++index)
            compare_program(ROM + 64 * index, maker.make(set), set, data);
    }

    // The host may run other instructions to the same effect, where the guest's would reach its hardware. A
    // program with branches needs a budget that outlasts them.
    static void compare_program(u32 address, const RandomProgram& program, InstructionSet set,
                                std::span<const u8> data, std::span<const u32> on_host = {}, u32 budget = 0)
    {
        const Bytes code = assemble(program.instructions, set);
        const Bytes host_code = on_host.empty() ? code : assemble(on_host, set);
        const ProcessorState expected = run_on_host(host_code, set, program.start);
        const ProcessorState actual = run_as_guest(address, code, set, program.start, budget);

        EXPECT_EQ(actual.r, expected.r) << listing(program);
        EXPECT_EQ(actual.flags, expected.flags) << listing(program);
        const u32 data_address = uintptr_t(data.data());
        for (u32 offset = 0; offset < data.size(); offset += 4)
            ASSERT_EQ(word(data_address + offset), word_at(&data[offset])) << listing(program);
    }

    // Each compare sets the flags that each access, made or skipped, must leave for each use. The first
    // compare keeps those of the start, among them N and Z both set, which no result shows.
    struct FlagForms {
        std::vector<u32> compares;
        std::vector<u32> accesses;
        std::vector<std::vector<u32>> uses;
    };

    static void compare_flag_forms(InstructionSet set, const FlagForms& forms)
    {
        const std::span<u8> data = shared_data();
        const u32 address = uintptr_t(data.data()) + ProgramMaker::REACH;
        u32 index = 0;
        for (u32 compare : forms.compares) {
            for (u32 access : forms.accesses) {
                for (const std::vector<u32>& use : forms.uses) {
                    for (const ProcessorState& start : flag_starts(address)) {
                        RandomProgram program{{compare, access}, start};
                        program.instructions.insert(program.instructions.end(), use.begin(), use.end());
                        compare_program(ROM + 64 * index++, program, set, data, {}, BRANCHES_BUDGET);
                    }
                }
            }
        }
    }

    // Every combination of the flags, with operands in r3 and r4 for a compare, r2 an address and r0 an
    // index.
    static std::vector<ProcessorState> flag_starts(u32 address)
    {
        constexpr std::pair<u32, u32> OPERANDS[] = {
            {0, 0}, {1, 2}, {0x80000000, 1}, {0x7FFFFFFF, 0xFFFFFFFF}, {0xFFFFFFFF, 1},
        };
        std::vector<ProcessorState> starts;
        for (u32 flags = 0; flags < 16; ++flags) {
            ProcessorState& start = starts.emplace_back();
            for (u32 reg = 0; reg < start.r.size(); ++reg)
                start.r[reg] = 0x01010101 * reg;
            start.r[0] = 2;
            start.r[2] = address;
            std::tie(start.r[3], start.r[4]) = OPERANDS[flags % std::size(OPERANDS)];
            start.flags = flags << 28;
        }
        return starts;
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
                                       ProcessorState state, u32 budget)
    {
        place(address, code);
        place(address + code.size(), set == InstructionSet::Arm ? ARM_GUEST("") : THUMB_GUEST(""));
        std::ranges::copy(state.r, &r(0));
        r(SLOT_CPSR) = state.flags | PSR_MODE_SYSTEM;
        go_to(address, set);

        run_budget(budget);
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

// The block looks work RAM's pages up itself here, and keeps the flags around its test.
TEST_F(Differential, ArmAccessesBetweenACompareAndItsUseKeepTheFlags)
{
    compare_flag_forms(
        InstructionSet::Arm,
        {
            .compares = {0xE1A00000,                                   // mov r0, r0
                         0xE3530000,                                   // cmp r3, #0
                         0xE1530004,                                   // cmp r3, r4
                         0xE1130004,                                   // tst r3, r4
                         0xE1730004,                                   // cmn r3, r4
                         0xE0535004},                                  // subs r5, r3, r4
            .accesses = {0xE5921000,                                   // ldr r1, [r2]
                         0xE5D21001,                                   // ldrb r1, [r2, #1]
                         0xE1D210B2,                                   // ldrh r1, [r2, #2]
                         0xE19210F0,                                   // ldrsh r1, [r2, r0]
                         0xE1D210D3,                                   // ldrsb r1, [r2, #3]
                         0xE5023008,                                   // str r3, [r2, #-8]
                         0xE5C23005,                                   // strb r3, [r2, #5]
                         0xE1C230B6,                                   // strh r3, [r2, #6]
                         0xE89200C0,                                   // ldmia r2, {r6, r7}
                         0xE81200C0,                                   // ldmda r2, {r6, r7}: two pages
                         0xE9020018,                                   // stmdb r2, {r3, r4}
                         0x15921000,                                   // ldrne r1, [r2]
                         0x05023008,                                   // streq r3, [r2, #-8]
                         0xC89200C0},                                  // ldmgt r2, {r6, r7}
            .uses = {{0x03A08001, 0x43A09001, 0x23A0A001, 0x63A0B001}, // moveq, movmi, movcs, movvs
                     {0xDA000000, 0xE3A0C001},                         // ble 1f; mov r12, #1; 1:
                     {0xC2818001},                                     // addgt r8, r1, #1
                     {0xE5924004, 0xE5C24007, 0x03A08001,
                      0x23A0A001}, // ldr r4, [r2, #4]; strb r4, [r2, #7]; ...
                     {0x0A000000, 0xE5921000, 0xE5023008,
                      0x03A08001}}, // beq 1f; ldr r1, [r2]; 1: str r3, ...
        });
}

// Thumb's compares set N and Z, so only a branch reads them here.
TEST_F(Differential, ThumbAccessesBetweenACompareAndItsUseKeepTheFlags)
{
    compare_flag_forms(
        InstructionSet::Thumb,
        {
            .compares = {0x46C0,  // mov r8, r8
                         0x2B00,  // cmp r3, #0
                         0x42A3,  // cmp r3, r4
                         0x4223,  // tst r3, r4
                         0x42E3}, // cmn r3, r4
            .accesses = {0x6811,  // ldr r1, [r2]
                         0x7851,  // ldrb r1, [r2, #1]
                         0x8851,  // ldrh r1, [r2, #2]
                         0x5E11,  // ldrsh r1, [r2, r0]
                         0x5611,  // ldrsb r1, [r2, r0]
                         0x6053,  // str r3, [r2, #4]
                         0x7153,  // strb r3, [r2, #5]
                         0x80D3,  // strh r3, [r2, #6]
                         0xCAC0,  // ldmia r2!, {r6, r7}
                         0xC218}, // stmia r2!, {r3, r4}
            // beq 1f; mov r8, r1; 1: and so on with bmi, bcs and bvs; or bhi and bge
            .uses = {{0xD000, 0x4688, 0xD400, 0x4689, 0xD200, 0x468A, 0xD600, 0x468B},
                     {0xD800, 0x4688, 0xDA00, 0x4689},
                     {0x6854, 0x71D4, 0xD000, 0x4688},          // ldr r4, [r2, #4]; strb r4, [r2, #7]; beq
                     {0xD000, 0x6811, 0x6053, 0xD000, 0x4688}}, // beq 1f; ldr r1, [r2]; 1: str r3, ...; beq
        });
}

// A store that the page maps do not serve goes through its stub, which leaves the flags for the use after it.
// An I/O register's write has its effect (a 1 clears a bit of IF), and one over the code that follows runs
// the new code; the host runs that code, and makes no store.
TEST_F(Differential, StoresToIoAndOverCodeBetweenACompareAndItsUseKeepTheFlags)
{
    const std::span<u8> data = shared_data();
    struct Case {
        InstructionSet set;
        bool over_code;
        std::vector<u32> guest;
        std::vector<u32> host;
    };
    const Case CASES[] = {
        {InstructionSet::Arm,
         false,
         {0xE1530004, 0xE1C210B0, 0x03A08001, 0x43A09001, 0x23A0A001,
          0x63A0B001}, // cmp r3, r4; strh r1, [r2]
         {0xE1530004, 0xE1A00000, 0x03A08001, 0x43A09001, 0x23A0A001, 0x63A0B001}},
        {InstructionSet::Arm,
         true,
         {0xE1530004, 0xE5825000, 0xE3A08001, 0x43A09001, 0x23A0A001, 0x63A0B001}, // str r5, [r2]; mov r8, #1
         {0xE1530004, 0xE1A00000, 0x03A08002, 0x43A09001, 0x23A0A001, 0x63A0B001}}, // moveq r8, #2
        {InstructionSet::Thumb,
         false,
         {0x42A3, 0x8011, 0xD000, 0x4688, 0xD400, 0x4689, 0xD200, 0x468A}, // cmp r3, r4; strh r1, [r2]
         {0x42A3, 0x46C0, 0xD000, 0x4688, 0xD400, 0x4689, 0xD200, 0x468A}},
        {InstructionSet::Thumb,
         true,
         {0x42A3, 0x8015, 0x4688, 0xD000, 0x4689, 0xD600, 0x468A},  // strh r5, [r2]; mov r8, r1
         {0x42A3, 0x46C0, 0x468B, 0xD000, 0x4689, 0xD600, 0x468A}}, // mov r11, r1
    };
    u32 index = 0;
    for (const Case& test : CASES) {
        const u32 size = instruction_size(test.set);
        for (u32 flags = 0; flags < 16 && !HasFailure(); ++flags) {
            SCOPED_TRACE(testing::Message() << "flags " << flags << ", case " << &test - CASES);
            const u32 address = EWRAM + 0x1000 + 64 * index++;
            ProcessorState start = flag_starts(0)[flags];
            start.r[1] = 1;
            start.r[2] = test.over_code ? address + 2 * size : region_start(REGION_IO) + REG_IF;
            start.r[5] = test.host[2];
            io16(REG_IF) = 0xFFFF;
            compare_program(address, {test.guest, start}, test.set, data, test.host, BRANCHES_BUDGET);
            if (!test.over_code) {
                EXPECT_EQ(io16(REG_IF), 0xFFFE);
            }
        }
    }
}

} // namespace
