// The processor's exception vectors.

    .syntax unified
    .arm
    .section .vectors, "ax"

    .global vectors
vectors:
    mov     pc, #0x08000000
    movs    pc, lr
    movs    pc, lr
    subs    pc, lr, #4
    subs    pc, lr, #4
    nop
    b       interrupt
    subs    pc, lr, #4

    .org    0x40
interrupt:
    push    {r0-r3, r12, lr}
    mov     r0, #0x04000000
    mov     lr, pc
    ldr     pc, [r0, #-4]
    pop     {r0-r3, r12, lr}
    subs    pc, lr, #4
