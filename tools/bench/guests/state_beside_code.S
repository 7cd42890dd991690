// Sound routines that keep their state beside their code, as hand-written drivers do.
#include "tools/bench/guests/state_beside_code.h"

    .syntax unified
    .section .iwram_code, "ax", %progbits

// u32 beside_mix_chunk(s32* sums): adds a chunk of the voice to `sums`, moves its envelope and vibrato on,
// and returns the position it reached. The voice's words lie between the code and the instrument's address,
// which it loads PC-relative.
    .arm
    .balign 4
    .global beside_mix_chunk
    .type beside_mix_chunk, %function
beside_mix_chunk:
    push    {r4, r5, lr}
    ldr     r1, voice_position
    ldr     r2, voice_step
    ldr     r3, voice_volume
    ldr     ip, instrument
    mov     lr, #BESIDE_CHUNK
1:  mov     r4, r1, lsr #BESIDE_POSITION_FRACTION_BITS
    and     r4, r4, #BESIDE_INSTRUMENT_SIZE - 1
    ldrsb   r4, [ip, r4]
    ldr     r5, [r0]
    mla     r5, r4, r3, r5
    str     r5, [r0], #4
    add     r1, r1, r2
    subs    lr, lr, #1
    bne     1b
    sub     r3, r3, r3, lsr #4
    cmp     r3, #BESIDE_QUIET_VOLUME
    movlo   r3, #BESIDE_LOUD_VOLUME
    eor     r2, r2, #BESIDE_VIBRATO
    str     r1, voice_position
    str     r2, voice_step
    str     r3, voice_volume
    mov     r0, r1
    pop     {r4, r5, lr}
    bx      lr
voice_position:
    .word   BESIDE_START_POSITION
voice_step:
    .word   BESIDE_START_STEP
voice_volume:
    .word   BESIDE_START_VOLUME
instrument:
    .word   beside_instrument
    .size beside_mix_chunk, . - beside_mix_chunk

// u32 beside_tick(u32 tempo): moves the sequencer on by `tempo` and returns the whole beats so far. Its count
// lies between the code and the pool that holds the count's address.
    .thumb
    .balign 4
    .global beside_tick
    .type beside_tick, %function
    .thumb_func
beside_tick:
    ldr     r2, ticks_address
    ldr     r1, [r2]
    adds    r1, r1, r0
    str     r1, [r2]
    lsrs    r0, r1, #8
    bx      lr
    .balign 4
ticks:
    .word   0
ticks_address:
    .word   ticks
    .size beside_tick, . - beside_tick
