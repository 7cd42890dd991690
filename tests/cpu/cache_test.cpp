// Translated code is thrown away when it must be, and never run afterwards.
#include "cpu/arm_insn.h"
#include "cpu/block_lookup.h"
#include "cpu/cache_flush.h"
#include "cpu/code_cache.h"
#include "cpu/tarn_port.h"
#include "lib/diag.h"
#include "tests/cpu/guest_fixture.h"

#include <algorithm>
#include <vector>

namespace {

constexpr u32 ADD_1_TO_R0 = 0xE2800001;
constexpr u32 ADD_16_TO_R0 = 0xE2800010;
constexpr u32 RETURN = 0xE12FFF1E;
constexpr u32 BRANCH_TO_NEXT = 0xEAFFFFFF;
constexpr u32 BRANCH_TO_ITSELF = 0xEAFFFFFE;

// stmeq sp, {r0-r12}: much host code, and no time spent in it while Z is clear.
constexpr u32 BULK = 0x088D1FFF;

class Caches : public GuestTest {
protected:
    static bool work_ram_is_untagged()
    {
        const auto is_untagged = [](const u8* page) {
            return std::all_of(page - RAM_TAG_DISTANCE, page, [](u8 tag) { return tag == 0; });
        };
        for (u32 offset = 0; offset < EWRAM_SIZE; offset += GUEST_PAGE_SIZE) {
            if (!is_untagged(ewram_byte(offset)))
                return false;
        }
        return is_untagged(iwram_byte(0));
    }
};

TEST_F(Caches, EveryKindOfStoreReplacesARoutineInAnyMirror)
{
    // Each calls the routine at r4, rewrites it through r5 with the word in r1, and calls it again.
#define REWRITE(stores) ARM_GUEST("mov lr, pc; bx r4;" stores "; mov lr, pc; bx r4")
    const GuestCode PROGRAMS[] = {
        REWRITE("str r1, [r5]"),
        REWRITE("strh r1, [r5]"),
        REWRITE("strb r1, [r5]"),
        // The flags set after them let the block make these stores itself.
        REWRITE("str r1, [r5]; movs r2, #0"),
        REWRITE("strh r1, [r5]; movs r2, #0"),
        REWRITE("strb r1, [r5]; movs r2, #0"),
        REWRITE("stmda r5, {r0, r1}"),
        REWRITE("swp r1, r1, [r5]; ldr r2, =0xE2800001; cmp r1, r2; bne ."),
        REWRITE("str r1, [sp]; ldr r3, =0x040000D4; mov r2, sp; ldr r6, =0x84000001; stm r3, {r2, r5, r6}"),
    };
#undef REWRITE
    const std::pair<u32, u32> MIRRORS[] = {{0x03FF8100, 0x03000100}, {0x02028000, 0x02FE8000}};
    for (const GuestCode& code : PROGRAMS) {
        for (const auto& [called, written] : MIRRORS) {
            restart();
            place_words(called, {ADD_1_TO_R0, RETURN});
            r(1) = ADD_16_TO_R0;
            r(4) = called;
            r(5) = written;
            run(code);
            EXPECT_EQ(r(0), 17u) << "program " << &code - PROGRAMS << " at " << std::hex << called;
        }
    }
}

TEST_F(Caches, AStoreOverAWordThatARoutineLoadsFromBesideItIsSeen)
{
    constexpr u32 ROUTINE = IWRAM + 0x1000;
    constexpr u32 OLD = 0x11111111, NEW = 0x2222AAAA;
    // Each calls the routine at r4, which returns its literal, keeps that in r7, rewrites the literal through
    // r5 with r1 and calls the routine again.
#define REWRITE(stores) ARM_GUEST("mov lr, pc; bx r4; mov r7, r0;" stores "; mov lr, pc; bx r4")
    const struct {
        GuestCode program;
        u32 result;
    } STORES[] = {
        {REWRITE("str r1, [r5]"), NEW},
        {REWRITE("strh r1, [r5]"), (OLD & 0xFFFF0000) | (NEW & 0xFFFF)},
        {REWRITE("str r1, [sp]; ldr r3, =0x040000D4; mov r2, sp; ldr r6, =0x84000001; stm r3, {r2, r5, r6}"),
         NEW},
    };
#undef REWRITE
    // ldr r0, [pc, #0] and bx lr, in each instruction set; the literal follows.
    const struct {
        std::initializer_list<u32> routine;
        u32 literal;
        u32 entry;
    } ROUTINES[] = {{{0xE59F0000, RETURN}, ROUTINE + 8, ROUTINE}, {{0x47704800}, ROUTINE + 4, ROUTINE | 1}};
    for (const auto& [program, result] : STORES) {
        for (const auto& [routine, literal, entry] : ROUTINES) {
            for (u32 mirror : {0u, 0x8000u}) {
                restart();
                place_words(ROUTINE, routine);
                place_words(literal, {OLD});
                r(1) = NEW;
                r(4) = entry;
                r(5) = literal + mirror;
                run(program);
                EXPECT_EQ(r(7), OLD);
                EXPECT_EQ(r(0), result) << std::hex << "over " << literal + mirror << " from " << entry;
            }
        }
    }
}

// A routine of one instruction, bx lr, which a store of the word at `ROUTINE` turns into a branch to pad j,
// and that returns j in r0. Register j holds that branch, so the result tells which register's word was
// stored.
class StoreOverRoutine : public Caches {
protected:
    static constexpr u32 ROUTINE = IWRAM + 0x1000;
    static constexpr u32 PADS = IWRAM + 0x1400;
    static constexpr u32 PROGRAM = IWRAM + 0x100;

    // Runs the transfer with its base register at `base`, then calls the routine; returns what that left in
    // r0. An instruction that sets N and Z between the two lets the block make the transfer's stores itself.
    static u32 run_transfer(InstructionSet set, u32 transfer, u32 base_register, u32 base, bool then_sets_nz)
    {
        flush_ram_cache();
        const bool is_arm = set == InstructionSet::Arm;
        for (u32 pad = 0; pad < 16; ++pad) {
            if (is_arm)
                place_words(PADS + 8 * pad, {0xE3A00000 | pad, RETURN});
            else
                place_words(PADS + 4 * pad, {0x47702000u | pad});
        }
        for (u32 guest = 0; guest < 15; ++guest)
            r(guest) =
                is_arm ? arm_branch(ROUTINE, PADS + 8 * guest) : thumb_branch(ROUTINE, PADS + 4 * guest);
        r(base_register) = base;

        if (is_arm) {
            constexpr u32 MOVS_R0_R0 = 0xE1B00000;
            const u32 call = PROGRAM + 4 + 4 * then_sets_nz;
            const u32 bl = 0xEB000000 | ((ROUTINE - call - 8) >> 2 & 0xFFFFFF);
            place_words(ROUTINE, {RETURN});
            if (then_sets_nz)
                place_words(PROGRAM, {transfer, MOVS_R0_R0, bl, BRANCH_TO_ITSELF});
            else
                place_words(PROGRAM, {transfer, bl, BRANCH_TO_ITSELF});
            lookup_arm_block(ROUTINE);
        } else {
            constexpr u32 MOVS_R0_R0 = 0x0000;
            const u32 call = PROGRAM + 2 + 2 * then_sets_nz;
            const u32 offset = ROUTINE - (call + 4);
            const u32 bl = (0xF800 | (offset >> 1 & 0x7FF)) << 16 | 0xF000 | (offset >> 12 & 0x7FF);
            place_words(ROUTINE, {0x47704770});
            if (then_sets_nz)
                place_words(PROGRAM, {MOVS_R0_R0 << 16 | transfer, bl, 0xE7FE});
            else
                place_words(PROGRAM, {bl << 16 | transfer, 0xE7FE0000 | bl >> 16});
            lookup_thumb_block(ROUTINE);
        }
        go_to(PROGRAM, set);
        run_budget(2000);
        return r(0);
    }

    static u32 arm_branch(u32 from, u32 to) { return 0xEA000000 | ((to - from - 8) >> 2 & 0xFFFFFF); }
    static u32 thumb_branch(u32 from, u32 to) { return 0xE000 | ((to - from - 4) >> 1 & 0x7FF); }
};

TEST_F(StoreOverRoutine, EveryWordOfABlockTransferIsSeen)
{
    constexpr u32 BASE = 13;
    for (const bool then_sets_nz : {false, true}) {
        for (const bool pre : {false, true}) {
            for (const bool up : {false, true}) {
                for (const bool writeback : {false, true}) {
                    for (u32 count = 1; count <= 16; ++count) {
                        const u32 list = (1u << count) - 1;
                        for (const u32 word : {0u, count / 2, count - 1}) {
                            // The registers that the routine does not branch with are stored elsewhere.
                            if (word > 12)
                                continue;
                            const u32 lowest = ROUTINE - 4 * word;
                            const u32 base = up ? lowest - 4 * pre : lowest + 4 * (count - 1) + 4 * pre;
                            const u32 stm =
                                0xE8000000 | pre << 24 | up << 23 | writeback << 21 | BASE << 16 | list;
                            ASSERT_EQ(run_transfer(InstructionSet::Arm, stm, BASE, base, then_sets_nz), word)
                                << std::hex << "stm " << stm << " over word " << word;
                        }
                    }
                }
            }
        }
    }
}

TEST_F(StoreOverRoutine, EveryWordOfAThumbPushOrStoreMultipleIsSeen)
{
    constexpr u32 BASE = 7;
    for (const bool then_sets_nz : {false, true}) {
        for (u32 count = 1; count <= 8; ++count) {
            const u32 list = (1u << count) - 1;
            for (u32 word = 0; word < count; ++word) {
                const u32 stmia = 0xC000 | BASE << 8 | list;
                const u32 sp = ROUTINE - 4 * word + 4 * count;
                if (word != BASE) {
                    EXPECT_EQ(
                        run_transfer(InstructionSet::Thumb, stmia, BASE, ROUTINE - 4 * word, then_sets_nz),
                        word)
                        << "stmia over word " << word << " of " << count;
                }
                EXPECT_EQ(run_transfer(InstructionSet::Thumb, 0xB400 | list, SLOT_SP, sp, then_sets_nz), word)
                    << "push over word " << word << " of " << count;
            }
        }
        for (u32 count = 0; count <= 8; ++count) {
            for (u32 word = 0; word <= count; ++word) {
                const u32 sp = ROUTINE - 4 * word + 4 * (count + 1);
                const u32 push = 0xB500 | ((1u << count) - 1);
                EXPECT_EQ(run_transfer(InstructionSet::Thumb, push, SLOT_SP, sp, then_sets_nz),
                          word == count ? SLOT_LR : word)
                    << "push with lr over word " << word << " of " << count + 1;
            }
        }
    }
}

TEST_F(Caches, RewritingARoutineTranslatesNothingElse)
{
    constexpr u32 ADD_2_TO_R0 = 0xE2800002;
    constexpr u32 NOP = 0xE1A00000;
    constexpr u32 ROUNDS = 100;
    constexpr u32 OTHER_ROUTINE_LENGTH = 300;

    // Each round stores a word over a routine, calls it and then another. The word changes, or stays the
    // same.
    const struct {
        u32 change;
        u32 sum;
        u32 translated_each_round;
    } CASES[] = {{ADD_1_TO_R0 ^ ADD_2_TO_R0, ROUNDS / 2 * 3, 2}, {0, ROUNDS * 2, 0}};
    for (const auto& [change, sum, translated_each_round] : CASES) {
        restart();
        place_words(EWRAM, {NOP}, OTHER_ROUTINE_LENGTH);
        place_words(EWRAM + 4 * OTHER_ROUTINE_LENGTH, {RETURN});
        place_words(IWRAM + 0x2000, {ADD_2_TO_R0, RETURN});
        r(1) = ADD_2_TO_R0;
        r(3) = change;
        r(4) = IWRAM + 0x2000;
        r(5) = EWRAM;
        r(6) = ROUNDS;

        const u32 translated_before = translated[u32(InstructionSet::Arm)].instructions;
        run(ARM_GUEST(R"(
        1:  str r1, [r4]
            mov lr, pc
            bx r4
            mov lr, pc
            bx r5
            eor r1, r1, r3
            subs r6, r6, #1
            bne 1b
        )"),
            IWRAM);
        EXPECT_EQ(r(0), sum);
        // The other routine and the loop itself are translated once.
        EXPECT_LT(translated[u32(InstructionSet::Arm)].instructions - translated_before,
                  OTHER_ROUTINE_LENGTH + 20 + ROUNDS * translated_each_round);
    }
}

TEST_F(Caches, ARoutineRewrittenBeforeEachCallTakesTheSameSpaceEachTime)
{
    const auto space_after = [this](u32 rounds) {
        restart();
        place_words(IWRAM, {ADD_1_TO_R0, RETURN});
        r(1) = ADD_16_TO_R0;
        r(3) = ADD_1_TO_R0 ^ ADD_16_TO_R0;
        r(4) = IWRAM;
        r(6) = rounds;
        run(ARM_GUEST("1: str r1, [r4]; mov lr, pc; bx r4; eor r1, r1, r3; subs r6, r6, #1; bne 1b"));
        EXPECT_EQ(r(0), rounds / 2 * 17 + rounds % 2 * 16);
        return code_cache(CACHE_RAM).cursor - code_cache(CACHE_RAM).words.data();
    };
    // From the second call on, the routine's immediate comes from the pool.
    EXPECT_EQ(space_after(51), space_after(2));
}

TEST_F(Caches, AConditionalCallIntoEmptyWorkRamTranslatesNothingThere)
{
    constexpr u32 CALLEE = IWRAM + 0x1000;
    constexpr u32 CMP_R0_R0 = 0xE1500000;
    place_words(IWRAM, {CMP_R0_R0, 0x1B000000 | (CALLEE - IWRAM - 12) >> 2, BRANCH_TO_ITSELF});
    go_to(IWRAM, InstructionSet::Arm);
    run_frames();
    const u8* const tags = iwram_byte(0) - RAM_TAG_DISTANCE;
    EXPECT_TRUE(std::all_of(tags + CALLEE - IWRAM, tags + IWRAM_SIZE, [](u8 tag) { return tag == 0; }));
}

TEST_F(Caches, AStoreCanChangeTheBlockThatMakesIt)
{
    // The third changes its code with a first word and stores its last beyond the code, and the last two do
    // it by DMA, which one of their unchecked words starts. PUSH with LR has no checked word, so there the
    // change shows after the next branch.
    const GuestCode PROGRAMS[] = {
        THUMB_GUEST("adr r2, 1f; strb r5, [r2]; .balign 4; 1: adds r0, #1"),
        THUMB_GUEST("adr r2, 1f; stmia r2!, {r5, r7}; .balign 4; 1: adds r0, #1"),
        THUMB_GUEST("adr r2, 1f; stm r6!, {r1-r4}; .balign 4; 1: adds r0, #1"),
        THUMB_GUEST(
            "adr r2, 1f; adds r6, #16; mov sp, r6; push {r1-r3, lr}; b 1f; .balign 4; 1: adds r0, #1"),
    };
    constexpr u32 THUMB_ADD_9_TO_R0 = 0x3009;
    for (const GuestCode& code : PROGRAMS) {
        restart();
        place_words(EWRAM, {THUMB_ADD_9_TO_R0});
        r(1) = EWRAM;
        r(3) = DMACNT_ENABLE << 16 | 1;
        r(5) = 0xE7FE0000 | THUMB_ADD_9_TO_R0; // and b .
        r(6) = region_start(REGION_IO) + REG_DMA0SAD + 3 * DMA_REG_STRIDE;
        run(code, IWRAM);
        EXPECT_EQ(r(0), 9u) << "program " << &code - PROGRAMS;
    }
}

TEST_F(Caches, AByteStoreNoticesABlockWhoseNumberHasAZeroByte)
{
    // Block numbers start at 0x101, so the 256th is 0x200.
    place_words(IWRAM, {ADD_1_TO_R0, RETURN}, 256);
    for (u32 block = 0; block < 256; ++block)
        lookup_arm_block(IWRAM + 8 * block);
    r(4) = IWRAM + 8 * 255;
    ASSERT_EQ(halfword_at(iwram_byte(r(4)) - RAM_TAG_DISTANCE), 0x200);

    run(ARM_GUEST("mov r1, #16; strb r1, [r4]; mov lr, pc; bx r4"));
    EXPECT_EQ(r(0), 16u);
}

TEST_F(Caches, AStoreFarIntoALongBlockIsSeenWhereverTheBlocksOverItStart)
{
    // 300 additions and a return: one block from its start, and one from its 257th word, far from the first.
    constexpr u32 ROUTINE = IWRAM + 0x2000;
    constexpr u32 ADDITIONS = 300;
    constexpr u32 MIDDLE = ROUTINE + 256 * 4;
    place_words(ROUTINE, {ADD_1_TO_R0}, ADDITIONS);
    place_words(ROUTINE + ADDITIONS * 4, {RETURN});
    lookup_arm_block(ROUTINE);
    lookup_arm_block(MIDDLE);

    r(1) = ADD_16_TO_R0;
    r(4) = ROUTINE;
    r(5) = ROUTINE + 288 * 4;
    r(7) = MIDDLE;
    run(ARM_GUEST("str r1, [r5]; mov r0, #0; mov lr, pc; bx r4; mov r6, r0; mov r0, #0; mov lr, pc; bx r7"));
    EXPECT_EQ(r(6), ADDITIONS - 1 + 16);
    EXPECT_EQ(r(0), ADDITIONS - 256 - 1 + 16);
}

TEST_F(Caches, NoBranchLeadsIntoAnotherCacheAfterItsFlush)
{
    // The target is translated behind another block, so that its dead code outlives the next translation.
    const auto translate_target = [](u32 address) {
        place_words(address + 0x100, {BULK, RETURN});
        lookup_arm_block(address + 0x100);
        lookup_arm_block(address);
    };

    // 1: bl EWRAM; str r1, [r2]; cmp r0, #1; beq 1b. Only from the BIOS does a branch reach work RAM.
    place_words(0x1000, {0xEB7FFBFE, 0xE5821000, 0xE3500001, 0x0AFFFFFB, BRANCH_TO_ITSELF});
    place_words(EWRAM, {ADD_1_TO_R0, RETURN});
    translate_target(EWRAM);
    r(1) = ADD_16_TO_R0;
    r(2) = EWRAM;
    go_to(0x1000, InstructionSet::Arm);
    run_frames();
    EXPECT_EQ(r(0), 17u);

    // A software interrupt from the cartridge, with the BIOS replaced in between.
    restart();
    place(VECTOR_SWI, ARM_GUEST("add r0, #1; movs pc, lr"));
    translate_target(VECTOR_SWI);
    run(THUMB_GUEST("swi 5"));
    place(VECTOR_SWI, ARM_GUEST("add r0, #16; movs pc, lr"));
    flush_bios_cache();
    run(THUMB_GUEST("swi 5"));
    EXPECT_EQ(r(0), 17u);
}

TEST_F(Caches, LinkingAnExitLeavesTheCodeThatRanAsItWas)
{
    // The routine branches to code in work RAM that nothing has translated when the routine is.
    constexpr u32 ROUTINE = IWRAM + 0x1000;
    constexpr u32 BRANCH_0X400_ON = 0xEA0000FE;
    place_words(ROUTINE, {ADD_1_TO_R0, BRANCH_0X400_ON});
    place_words(ROUTINE + 0x404, {ADD_16_TO_R0, RETURN});
    const u32* const code = lookup_arm_block(ROUTINE);
    const std::vector<u32> ran(code, static_cast<const u32*>(running_copy(code_cache(CACHE_RAM).cursor)));

    r(4) = ROUTINE;
    run(ARM_GUEST("mov lr, pc; bx r4; mov lr, pc; bx r4"));
    EXPECT_EQ(r(0), 34u);
    EXPECT_TRUE(std::equal(ran.begin(), ran.end(), code));
}

TEST_F(Caches, AnExitTakenOftenIsLinkedInPlaceWithTheOthersOnItsPage)
{
    // Each round of the loop leaves its first block through one of two exits that were linked in slots, as
    // nothing had run beyond them when the block was made. The budget, spent each time after the same path,
    // runs out at only one of them.
    place(IWRAM + 0x100, ARM_GUEST(R"(
    3:  tst r1, #1
        beq 1f
        add r0, r0, #1
        b 2f
        nop
    1:  add r0, r0, #2
    2:  add r1, r1, #1
        b 3b
    )"));
    go_to(IWRAM + 0x100, InstructionSet::Arm);
    run_frames(2);
    EXPECT_EQ(r(0), r(1) + (r(1) + 1) / 2);

    const std::span<const u32> slots = link_slots(CACHE_RAM);
    ASSERT_EQ(slots.size(), 2 * LINK_SLOT_WORDS);
    const CodeCache& cache = code_cache(CACHE_RAM);
    for (const u32* word = cache.words.data(); word < cache.cursor; ++word) {
        const ArmInsn insn{uintptr_t(running_copy(word)), *running_copy(word)};
        const uintptr_t target = insn.branch_target().address;
        EXPECT_FALSE(insn.form() == ArmForm::Branch && target >= uintptr_t(running_copy(slots.data())) &&
                     target < uintptr_t(running_copy(slots.data() + slots.size())))
            << "a branch to a slot at word " << word - cache.words.data();
    }
}

TEST_F(Caches, AFlushInsideTheTimingLoopEndsTheRunningBlock)
{
    // At the vertical blank, DMA replaces the loop's branch.
    place_words(EWRAM, {ADD_16_TO_R0});
    run(ARM_GUEST(R"(
        ldr r3, =0x040000D4
        mov r4, #0x02000000
        adr r5, 1f
        ldr r6, =0x94000001
        stm r3, {r4-r6}
        b 2f
        nop
    2:  nop
    1:  b 2b
        b .
    )"),
        IWRAM);
    EXPECT_EQ(r(0), 16u);
}

TEST_F(Caches, AFlushClearsTheTagsOfCodeInEveryMirrorAndPage)
{
    // Some lie lower in their memory than in the address space, and some run over a page's or a mirror's end.
    for (u32 address : {0x03007000, 0x03008100, 0x0300FFFC, 0x02028000, 0x02050000, 0x0201FFFC, 0x02FFFFFC}) {
        place_words(address, {ADD_1_TO_R0, ADD_1_TO_R0, RETURN});
        lookup_arm_block(address);
    }
    ASSERT_FALSE(work_ram_is_untagged());
    flush_ram_cache();
    EXPECT_TRUE(work_ram_is_untagged());
    EXPECT_EQ(word(0x02028000), ADD_1_TO_R0);
}

TEST_F(Caches, TheVariablesAtTheEndOfWorkRamAreNotTakenForCode)
{
    for (u32 stop : {IWRAM + 0x7FF0, EWRAM + 0x3FFF0}) {
        lookup_thumb_block(stop - 4);
        const u8* tags = read_page_map[page_of(stop)] + page_offset(stop) - RAM_TAG_DISTANCE;
        EXPECT_EQ(halfword_at(tags - 2), 0xFFFF);
        EXPECT_EQ(halfword_at(tags), 0);
    }
}

TEST_F(Caches, ABlockIsTranslatedOnce)
{
    place_words(ROM, {RETURN});
    const u32* code = lookup_arm_block(ROM);
    const u32* cursor = code_cache(CACHE_ROM).cursor;
    EXPECT_EQ(lookup_arm_block(ROM + 3), code);
    EXPECT_EQ(code_cache(CACHE_ROM).cursor, cursor);
}

TEST_F(Caches, CodeOfAnySizeAndShapeRunsToItsEnd)
{
    // stmia sp, {r0-r15}, which makes its own sixteen stores where adds sets N and Z after it.
    constexpr u32 STORE_ALL = 0xE88DFFFF;
    constexpr u32 ADDS_1_TO_R0 = 0xE2900001;
    const struct {
        const char* shape;
        u32 address;
        std::initializer_list<u32> piece;
        u32 count;
        bool outgrows_cache;
    } CASES[] = {
        {"a chain of linked blocks", ROM, {ADD_1_TO_R0, BRANCH_TO_NEXT}, 20000, false},
        {"a chain larger than its cache", EWRAM, {STORE_ALL, ADDS_1_TO_R0, BRANCH_TO_NEXT}, 6000, true},
        {"one block larger than its cache", EWRAM, {STORE_ALL, ADDS_1_TO_R0}, 6000, true},
        {"the same in the BIOS", 0, {BULK, BULK, BULK, ADD_1_TO_R0}, 1000, true},
        {"more exits than a block may have", ROM, {ADD_1_TO_R0, 0x0A001000}, 2000, false},
    };
    for (const auto& [shape, address, piece, count, outgrows_cache] : CASES) {
        restart();
        place_words(address, piece, count);
        place_words(address + 4 * piece.size() * count, {BRANCH_TO_ITSELF});
        go_to(address, InstructionSet::Arm);
        const u32 flushes = cache_flushes(cache_kind_of(address));
        run_frames(2);
        EXPECT_EQ(r(0), count) << shape;
        EXPECT_EQ(cache_flushes(cache_kind_of(address)) > flushes, outgrows_cache) << shape;
    }
}

TEST_F(Caches, TheLongestInstructionsAndAnExitFitInTheMarginOfACache)
{
    // Each makes its sixteen accesses itself, since movs sets N and Z after it.
    constexpr u32 MOVS_R2 = 0xE3B02000;
    for (const u32 transfer :
         {0xE881FFFFu, 0xE811FFFFu, 0xE891FFFFu, 0xE801FFFFu}) { // stmia, ldmda, ldmia, stmda
        place_words(EWRAM, {transfer, MOVS_R2, BRANCH_TO_NEXT});
        flush_ram_cache();
        lookup_arm_block(EWRAM);
        EXPECT_LE(u32(code_cache(CACHE_RAM).cursor - code_cache(CACHE_RAM).words.data()),
                  CodeCache::MARGIN_WORDS)
            << std::hex << transfer;
    }
}

TEST_F(Caches, TheGlueReportsWhatItCannotDo)
{
    static std::string reports;
    g_debug_callback = [](const char* text) { return int(reports.append(text).size()); };
    const auto reported = [](int result, const std::string& condition) {
        return result == 0 && std::exchange(reports, "").starts_with("assertion fail \"" + condition + "\"");
    };
    u32 words[2];

    EXPECT_EQ(cache_flush_span(words, words + 2), 1);
    EXPECT_TRUE(reported(cache_flush_span(words, words), "(end - begin) > 0"));
    EXPECT_TRUE(reported(cache_functions_load(), "hIst == NULL"));
    EXPECT_EQ(cache_functions_free(), 1);
    EXPECT_TRUE(reported(cache_functions_free(), "hIst != NULL"));
    EXPECT_TRUE(reported(cache_flush_range(words, sizeof words), "CacheRangeFlush"));
    EXPECT_EQ(cache_functions_load(), 1);
    g_debug_callback = nullptr;
}

} // namespace
