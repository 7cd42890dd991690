// How a mixer writes its loop: a fixed tail writes each voice's loop word by word, the code of each sample in
// one block transfer, and falls into it; the loop's last instruction branches back to the tail.
#include "tools/bench/guests/loop_writing.h"

    .syntax unified
    .arm
    .section .iwram_code, "ax", %progbits

// The most words of a loop: its head, the most samples and its tail.
#define MAX_LOOP_WORDS (2 + MIX_LOOP_MAX_UNROLL * 7 + 3)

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
    ldmia   r8!, {r2, r3}
    stmia   r0!, {r2, r3}
    ldmia   r8!, {r1-r7}
    ldr     ip, [r8, #12]
1:  stmia   r0!, {r1-r7}
    subs    ip, ip, #1
    bne     1b
    ldmia   r8!, {r1-r3}
    stmia   r0!, {r1-r3}
    add     r8, r8, #4
    mov     r0, r10
    mov     r1, r11
    mov     r2, #0
    .global mix_loop
mix_loop:
    .space  MAX_LOOP_WORDS * 4
    .size mix_voices, . - mix_voices
