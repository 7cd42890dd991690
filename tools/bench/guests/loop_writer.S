// How a mixer writes its loop and runs it: for each voice it writes the loop word by word, the code of each
// sample in one block transfer; then a fixed tail falls into the loop, whose last instruction branches back
// to take the next voice.
#include "tools/bench/guests/loop_writing.h"

    .syntax unified
    .arm
    .section .iwram_code, "ax", %progbits

// The most words of a loop: its head, the most samples and its tail.
#define MAX_LOOP_WORDS (2 + MIX_LOOP_MAX_UNROLL * 7 + 3)

// void write_mix_loop(u32* code, const MixLoopWords* words)
    .balign 4
    .type write_mix_loop, %function
write_mix_loop:
    push    {r4-r10}
    ldmia   r1!, {r2, r3}
    str     r2, [r0], #4
    str     r3, [r0], #4
    ldmia   r1!, {r4-r10}
    ldr     ip, [r1, #12]
1:  stmia   r0!, {r4-r10}
    subs    ip, ip, #1
    bne     1b
    ldmia   r1, {r2, r3, ip}
    str     r2, [r0], #4
    str     r3, [r0], #4
    str     ip, [r0], #4
    pop     {r4-r10}
    bx      lr
    .size write_mix_loop, . - write_mix_loop

// void mix_voices(const MixLoopWords* voices, u32 count, const s8* samples, s32* sums)
    .balign 4
    .global mix_voices
    .type mix_voices, %function
mix_voices:
    push    {r4-r11, lr}
    mov     r8, r0
    mov     r9, r1
    mov     r10, r2
    mov     r11, r3
    .global mix_next_voice
mix_next_voice:
    subs    r9, r9, #1
    popmi   {r4-r11, lr}
    bxmi    lr
    adr     r0, mix_loop
    mov     r1, r8
    bl      write_mix_loop
    add     r8, r8, #MIX_LOOP_WORDS_SIZE
    mov     r0, r10
    mov     r1, r11
    mov     r2, #0
    .global mix_loop
mix_loop:
    .space  MAX_LOOP_WORDS * 4
    .size mix_voices, . - mix_voices
