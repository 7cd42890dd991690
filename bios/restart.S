// SoftReset and HardReset: the calls that do not return.
#include "bios/constants.inc"

    .macro  reset_mode mode, stack
    msr     cpsr_c, #\mode | IRQ_MASKED
    ldr     sp, =\stack
    mov     lr, #0
    msr     spsr_fsxc, lr
    .endm

    .text

function hard_reset
    msr     cpsr_c, #MODE_SYSTEM | IRQ_MASKED
    ldr     sp, =SYSTEM_STACK
    mov     r0, #RESET_ALL
    bl      register_ram_reset
    mov     r4, #CARTRIDGE
    b       restart

function soft_reset
    msr     cpsr_c, #MODE_SYSTEM | IRQ_MASKED
    mov     r0, #IO
    ldrb    r0, [r0, #IO_TO_RESET_FLAG]
    cmp     r0, #0
    moveq   r4, #CARTRIDGE
    movne   r4, #EWRAM

// Enters the program at r4.
restart:
    mov     r0, #0
    ldr     r1, =BIOS_RAM
    mov     r2, #BIOS_RAM_WORDS
    bl      fill_blocks

    reset_mode MODE_SUPERVISOR, SUPERVISOR_STACK
    reset_mode MODE_IRQ, IRQ_STACK
    msr     cpsr_fc, #MODE_SYSTEM | IRQ_MASKED
    ldr     sp, =SYSTEM_STACK
    mov     lr, r4
    ldmdb   sp, {r0-r12}                // zeros, from the memory just cleared
    msr     cpsr_c, #MODE_SYSTEM
    bx      lr
