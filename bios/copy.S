// CpuSet and CpuFastSet: r0 is the source, r1 the destination, r2 the count and the flags.
//
// Nothing here is stored with STM. The recompiler checks only the last word of one against translated code,
// and games use these calls to replace code in work RAM.
#include "bios/constants.inc"

    .equ    BLOCK_WORDS, 8

// Leaves the count in r3, or returns if there is nothing to move. The BIOS does not give itself away.
    .macro  take_count
    tst     r0, #OUTSIDE_BIOS
    bxeq    lr
    lsls    r3, r2, #32 - CPU_SET_COUNT_BITS
    bxeq    lr
    lsr     r3, r3, #32 - CPU_SET_COUNT_BITS
    .endm

// Copies or fills r3 units of `size` bytes, and returns.
    .macro  move_units load, store, size
    bic     r0, r0, #\size - 1
    tst     r2, #CPU_SET_FILL
    bne     2f
1:  \load   r12, [r0], #\size
    \store  r12, [r1], #\size
    subs    r3, r3, #1
    bne     1b
    bx      lr

2:  \load   r12, [r0]
3:  \store  r12, [r1], #\size
    subs    r3, r3, #1
    bne     3b
    bx      lr
    .endm

    .text

function cpu_set
    take_count
    tst     r2, #CPU_SET_WORDS
    bne     move_words
    move_units ldrh, strh, 2
move_words:
    move_units ldr, str, 4

function cpu_fast_set
    take_count
    bic     r0, r0, #3
    tst     r2, #CPU_SET_FILL
    mov     r2, r3
    ldrne   r0, [r0]
    bne     fill_blocks

    push    {r4-r8, lr}
1:  ldmia   r0!, {r3-r8, r12, lr}
    .irp    word, r3, r4, r5, r6, r7, r8, r12, lr
    str     \word, [r1], #4
    .endr
    subs    r2, r2, #BLOCK_WORDS
    bgt     1b
    pop     {r4-r8, lr}
    bx      lr

// Stores r0 in r2 words from r1 on, rounded up to whole blocks. The loop takes two blocks a turn, so an odd
// number of them enters it half-way.
function fill_blocks
    sub     r2, r2, #1
    tst     r2, #BLOCK_WORDS
    beq     2f
1:  .rept   BLOCK_WORDS
    str     r0, [r1], #4
    .endr
2:  .rept   BLOCK_WORDS
    str     r0, [r1], #4
    .endr
    subs    r2, r2, #2 * BLOCK_WORDS
    bge     1b
    bx      lr
