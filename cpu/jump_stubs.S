// Jumps to a guest address that is known only when the code runs. Every return from a function is one.
#include "cpu/stub_macros.inc"

// Goes to the block that the jump cache has for the key in r1. Goes to lr instead, with r0 unchanged, when it
// has none, when the cycle budget is spent, or when fp is not 0.
.macro JUMP_THROUGH_CACHE
    ADDRESS_OF r10, jump_cache
    eor     r2, r1, r1, lsr #JUMP_CACHE_FOLD
    ubfx    r2, r2, #1, #JUMP_CACHE_BITS
    add     r2, r10, r2, lsl #JUMP_ENTRY_SHIFT
    ldr     r10, [r2, #JUMP_ENTRY_KEY]
    eor     r1, r1, r10
    orr     fp, fp, r1
    mvn     r1, ip
    orr     fp, fp, r1, lsr #31
    IS_ZERO fp

    // The BIOS is readable or protected as the target needs. After a miss the lookup puts this right.
    ADDRESS_OF r10, read_page_map
    ldr     r1, [r2, #JUMP_ENTRY_BIOS_PAGE]
    str     r1, [r10]

    ldr     r2, [r2, #JUMP_ENTRY_CODE]
    KEEP_OR r2, fp, lr
    bx      r2
.endm

// lr := `change_state` when fp is 1, else the lookup.
.macro ON_MISS change_state
    adr     lr, \change_state
    adr     r2, look_up
    KEEP_OR lr, fp, r2
.endm

// An exit without a link finds its target in its own data word, `distance` bytes before the return address.
// So does the entry of a block that has been thrown away, right at the return address.
.macro UNLINKED name, distance, jump
STUB \name
    ldr     r0, [lr, #-\distance]
    b       \jump
.endm

    .p2align 10 // all on one page, where an emulated host can chain the branches between them

STUB stub_bx_from_arm
    and     fp, r0, #1
    ON_MISS enter_thumb_state
    orr     r1, r0, #JUMP_KEY_ARM
    JUMP_THROUGH_CACHE

STUB stub_bx_from_thumb
    and     fp, r0, #1
    eor     fp, fp, #1
    ON_MISS enter_arm_state
    mov     r1, r0
    JUMP_THROUGH_CACHE

enter_arm_state:
    THUMB_MAPPING str
    ARM_MAPPING ldr
    ldr     r1, [sp, #FRAME_CPSR]
    bic     r1, r1, #STUB_THUMB_BIT
    str     r1, [sp, #FRAME_CPSR]
STUB stub_jump_arm
    mov     fp, #0
    adr     lr, look_up
    bic     r1, r0, #JUMP_KEY_THUMB
    orr     r1, r1, #JUMP_KEY_ARM
    JUMP_THROUGH_CACHE

enter_thumb_state:
    ARM_MAPPING str
    THUMB_MAPPING ldr
    ldr     r1, [sp, #FRAME_CPSR]
    orr     r1, r1, #STUB_THUMB_BIT
    str     r1, [sp, #FRAME_CPSR]
STUB stub_jump_thumb
    mov     fp, #0
    adr     lr, look_up
    orr     r1, r0, #JUMP_KEY_THUMB
    JUMP_THROUGH_CACHE

look_up:
    SERVICE serve_jump

UNLINKED stub_unlinked_branch_arm, 0, stub_jump_arm
UNLINKED stub_unlinked_branch_thumb, 0, stub_jump_thumb
UNLINKED stub_unlinked_idle_arm, 8, stub_jump_arm
UNLINKED stub_unlinked_idle_thumb, 8, stub_jump_thumb
UNLINKED stub_reenter_arm, 0, stub_jump_arm
UNLINKED stub_reenter_thumb, 0, stub_jump_thumb
