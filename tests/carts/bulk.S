// Routines that do nothing, but whose translations are larger than their caches.
    .syntax unified
    .arm

.macro BULK name, instructions
    .balign 4
    .global \name
    .type \name, %function
\name:
    cmp     r0, r0
    .rept \instructions
    stmne   sp, {r0-r12}
    .endr
    bx      lr
.endm

    .text
BULK bulk_in_cartridge, 16000

    .section .ewram_code, "ax", %progbits
BULK bulk_in_ewram, 3000
