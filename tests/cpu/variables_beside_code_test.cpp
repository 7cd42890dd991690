// Routines that keep their variables in work RAM beside their code, as games do. A block holds its
// instructions and the literals that it took as constants, not the words between: a store to a variable
// there throws away at most the translation that took it for a constant, once.
#include "cpu/block_lookup.h"
#include "cpu/cache_flush.h"
#include "cpu/numbered_blocks.h"
#include "tests/cpu/guest_fixture.h"

namespace {

constexpr u32 ROUTINE = IWRAM + 0x2000;
constexpr u32 ELSEWHERE = EWRAM + 0x100;
constexpr u32 CALLS = 1000;

struct Routine {
    const char* text;
    GuestCode code;
    u32 instructions;
    u32 after_store; // instructions after the store of the variable, to the end
    u32 most_translations;
};

class VariablesBesideCode : public GuestTest {
protected:
    // Calls the routine at r4 (with r3 at a word elsewhere) as many times from code of the other instruction
    // set, so that what is translated of the routine's own set is the routine. Each call is to return the
    // number of calls so far; r7 counts those that did not.
    u32 call_many_times(const Routine& routine)
    {
        restart();
        place(ROUTINE, routine.code);
        const bool is_thumb = routine.code.set == InstructionSet::Thumb;
        r(3) = ELSEWHERE;
        r(4) = ROUTINE | (is_thumb ? 1 : 0);
        r(5) = CALLS;
        const u32 before = translated[u32(routine.code.set)].instructions;
        if (is_thumb) {
            run(ARM_GUEST(R"(
                mov r6, #0
                mov r7, #0
            1:  add r6, r6, #1
                mov lr, pc
                bx r4
                cmp r0, r6
                addne r7, r7, #1
                cmp r6, r5
                bne 1b
            )"));
        } else {
            run(THUMB_GUEST(R"(
                movs r6, #0
                movs r7, #0
            1:  adds r6, #1
                bl 3f
                cmp r0, r6
                beq 2f
                adds r7, #1
            2:  cmp r6, r5
                bne 1b
                b .
            3:  bx r4
            )"));
        }
        EXPECT_EQ(r(6), CALLS) << routine.text;
        return translated[u32(routine.code.set)].instructions - before;
    }
};

TEST_F(VariablesBesideCode, EachCallReturnsItsCountAndTheRoutineIsTranslatedAtMostTwice)
{
    const Routine ROUTINES[] = {
        // Taken for a constant at first; its first store makes it a variable, and throws the block away.
        {"ARM, its variable beside it, loaded and stored PC-relative", ARM_GUEST(R"(
            ldr r0, 2f
            add r0, r0, #1
            str r0, 2f
            bx lr
        2:  .word 0
         )"),
         4, 1, 2},
        // The variable lies between the code and a constant of its pool.
        {"ARM, its variable between its code and its pool", ARM_GUEST(R"(
            adr r2, 2f
            ldr r0, [r2]
            ldr r1, 3f
            add r0, r0, r1
            str r0, [r2]
            bx lr
        2:  .word 0
        3:  .word 1
         )"),
         6, 1, 1},
        {"Thumb, its variable between its code and its pool", THUMB_GUEST(R"(
            adr r2, 2f
            ldr r0, [r2]
            ldr r1, 3f
            adds r0, r0, r1
            str r0, [r2]
            bx lr
            .balign 4
        2:  .word 0
        3:  .word 1
         )"),
         6, 1, 1},
        {"ARM, its literal never written and its counter elsewhere", ARM_GUEST(R"(
            ldr r1, 2f
            ldr r0, [r3]
            add r0, r0, r1
            str r0, [r3]
            bx lr
        2:  .word 1
         )"),
         5, 1, 1},
    };
    for (const Routine& routine : ROUTINES) {
        const u32 translated = call_many_times(routine);
        EXPECT_EQ(r(7), 0u) << routine.text;
        // A store that throws its own block away goes on in a block of the instructions after it.
        const u32 most = routine.most_translations * routine.instructions +
                         (routine.most_translations - 1) * routine.after_store;
        EXPECT_LE(translated, most) << routine.text;
        EXPECT_GE(translated, routine.instructions) << routine.text;
    }
}

// A flush forgets which literals stores have changed, as a reset and a state load do with it.
TEST_F(VariablesBesideCode, AFlushMakesAVariableALiteralAgain)
{
    constexpr u32 VARIABLE = ROUTINE + 16;
    const auto tag = [] {
        return halfword_at(read_page_map[page_of(VARIABLE)] + page_offset(VARIABLE) - RAM_TAG_DISTANCE);
    };
    const Routine beside = {"", ARM_GUEST("ldr r0, 2f; add r0, r0, #1; str r0, 2f; bx lr; 2: .word 0"), 4, 1,
                            2};
    call_many_times(beside);
    EXPECT_EQ(tag(), TAG_NO_CODE);
    flush_ram_cache();
    lookup_arm_block(ROUTINE);
    EXPECT_EQ(tag(), TAG_LITERAL);
}

} // namespace
