// How a mixer writes its loop: word by word, and the code of each sample in one block transfer.
    .syntax unified
    .arm
    .section .iwram_code, "ax", %progbits

// void write_mix_loop(u32* code, const MixLoopWords* words)
    .balign 4
    .global write_mix_loop
    .type write_mix_loop, %function
write_mix_loop:
    push    {r4-r10}
    ldmia   r1!, {r2, r3, ip}
    str     r2, [r0], #4
    str     r3, [r0], #4
    str     ip, [r0], #4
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
