/*
 * Builds a routine in a static page around the instructions under test and calls it. The routine
 * loads the flags and r0 to r14 from the variables in the next page, runs the code and stores them
 * all back. Writer emits it word by word, so the order of calls in run_on_host is the order of
 * execution. All runs share the one bench, so they must not overlap.
 */
#include "tests/cpu/host_processor.h"

#include "core/memory.h"
#include "cpu/guest_state.h"
#include "cpu/tarn_port.h"

#include <algorithm>
#include <cstdint>
#include <sys/mman.h>

namespace {

// With every register taken, only pc-relative addresses are left. So the variables lie close behind the code,
// on a page of their own.
struct alignas(HOST_PAGE_SIZE) Bench {
    u32 unused[HOST_PAGE_SIZE / 4 - 64];
    // The frame around the tested code takes 38 words, which leaves 26 for that code, or 23 for
    // Thumb with its three words of switching.
    u32 code[64];
    ProcessorState state;
    u32 host_sp;
} bench;

constexpr u32 LDR_PC_RELATIVE = 0xE59F0000;
constexpr u32 STR_PC_RELATIVE = 0xE58F0000;
constexpr u32 PUSH_CALLEE_SAVED = 0xE92D4FF0;
constexpr u32 POP_AND_RETURN = 0xE8BD8FF0;
constexpr u32 MSR_FLAGS_FROM_R0 = 0xE128F000;
constexpr u32 MRS_TO_R0 = 0xE10F0000;
constexpr u32 JUMP_TO_NEXT_WORD = 0xE51FF004;
constexpr u32 THUMB_NOPS = 0x46C046C0;
constexpr u32 THUMB_BX_PC = 0x46C04778;

class Writer {
public:
    void word(u32 value) { *cursor++ = value; }

    void access(u32 encoding, u32 reg, const u32& variable)
    {
        // The pc reads as the instruction's own address plus 8, hence cursor + 2. The encodings
        // add their offset, so the variable must lie 0 to 4095 bytes beyond that.
        word(encoding | reg << 12 | (uintptr_t(&variable) - uintptr_t(cursor + 2)));
    }

    void access_registers(u32 encoding)
    {
        for (u32 reg = 0; reg < bench.state.r.size(); ++reg)
            access(encoding, reg, bench.state.r[reg]);
    }

    void code(std::span<const u8> bytes, InstructionSet set)
    {
        if (set == InstructionSet::Thumb) {
            word(JUMP_TO_NEXT_WORD);
            word(uintptr_t(cursor + 1) | 1);
        }
        const u32 words = (bytes.size() + 3) / 4;
        // Six bytes of Thumb code take two words, and the last halfword stays a nop. So the bx pc
        // behind them is word-aligned and enters ARM state at the word after its own.
        std::fill_n(cursor, words, THUMB_NOPS);
        std::ranges::copy(bytes, reinterpret_cast<u8*>(cursor));
        cursor += words;
        if (set == InstructionSet::Thumb)
            word(THUMB_BX_PC);
    }

private:
    u32* cursor = bench.code;
};

void call_bench()
{
    static const bool is_executable = cache_make_executable(&bench, HOST_PAGE_SIZE);
    // If either step fails nothing runs, and the caller gets its own state back with the flags
    // masked.
    if (is_executable && cache_flush_range(bench.code, sizeof bench.code))
        reinterpret_cast<void (*)()>(bench.code)();
}

} // namespace

ProcessorState run_on_host(std::span<const u8> code, InstructionSet set, const ProcessorState& state)
{
    Writer writer;
    writer.word(PUSH_CALLEE_SAVED);
    writer.access(STR_PC_RELATIVE, SLOT_SP, bench.host_sp);
    // The flags pass through r0, so they go in before r0 is loaded and come out after it is
    // stored. The loads and stores in between do not change them.
    writer.access(LDR_PC_RELATIVE, 0, bench.state.flags);
    writer.word(MSR_FLAGS_FROM_R0);
    writer.access_registers(LDR_PC_RELATIVE);
    writer.code(code, set);
    writer.access_registers(STR_PC_RELATIVE);
    writer.word(MRS_TO_R0);
    writer.access(STR_PC_RELATIVE, 0, bench.state.flags);
    writer.access(LDR_PC_RELATIVE, SLOT_SP, bench.host_sp);
    writer.word(POP_AND_RETURN);

    bench.state = state;
    call_bench();
    bench.state.flags &= PSR_FLAGS;
    return bench.state;
}

u32 map_shared_addresses()
{
    // Any mirror will do, and the heap may be in the way of some.
    for (u32 mirror = region_start(REGION_IWRAM) - EWRAM_SIZE; region_of(mirror) == REGION_EWRAM;
         mirror -= EWRAM_SIZE) {
        const u32 boundary = mirror + GUEST_PAGE_SIZE;
        void* const wanted = reinterpret_cast<void*>(boundary - HOST_PAGE_SIZE);
        // Without MAP_FIXED the address is only a hint. A mapping that lands elsewhere is given
        // back, and the next mirror down is tried.
        void* const got =
            mmap(wanted, 2 * HOST_PAGE_SIZE, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
        if (got == wanted)
            return boundary;
        munmap(got, 2 * HOST_PAGE_SIZE);
    }
    return 0;
}
