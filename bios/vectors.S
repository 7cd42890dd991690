// The ways into the BIOS: the processor's exception vectors and the table of calls.
#include "bios/constants.inc"

    .section .vectors, "ax"

function vectors
    svc     CALL_HARD_RESET             // a call, because the jump here may come from user mode
    movs    pc, lr                      // undefined instruction
    b       software_interrupt
    subs    pc, lr, #4                  // prefetch abort
    subs    pc, lr, #4                  // data abort
    nop
    b       interrupt
    subs    pc, lr, #4                  // fast interrupt

    // The game table overwrites bytes 0x2C and 0x39.
    .org    0x40

interrupt:
    push    {r0-r3, r12, lr}
    mov     r0, #IO
    mov     lr, pc
    ldr     pc, [r0, #IO_TO_IRQ_HANDLER]
    pop     {r0-r3, r12, lr}
    subs    pc, lr, #4

// A call runs in system mode, so that an interrupt handler can make another. Its routine is an ordinary
// function of r0-r3. Each level of calls takes 12 of the supervisor stack's 64 bytes.
software_interrupt:
    push    {r12, lr}
    ldrb    r12, [lr, #-2]
    mrs     lr, spsr
    push    {lr}
    tst     lr, #IRQ_MASKED
    msreq   cpsr_c, #MODE_SYSTEM
    msrne   cpsr_c, #MODE_SYSTEM | IRQ_MASKED

    push    {r2, lr}
    adr     lr, calls
    cmp     r12, #(calls_end - calls) / 4
    ldrlo   r12, [lr, r12, lsl #2]
    movlo   lr, pc
    bxlo    r12
    pop     {r2, lr}

    msr     cpsr_c, #MODE_SUPERVISOR | IRQ_MASKED
    pop     {lr}
    msr     spsr_fsxc, lr
    pop     {r12, lr}
    movs    pc, lr

calls:
    .word   soft_reset                  // 0x00
    .word   register_ram_reset
    .word   halt
    .word   stop
    .word   intr_wait
    .word   vblank_intr_wait
    .word   divide
    .word   divide_swapped
    .word   square_root                 // 0x08
    .word   arc_tan
    .word   arc_tan2
    .word   cpu_set
    .word   cpu_fast_set
    .word   get_bios_checksum
    .word   bg_affine_set
    .word   obj_affine_set
    .word   bit_unpack                  // 0x10
    .word   lz77_to_wram
    .word   lz77_to_vram
    .word   huffman_unpack
    .word   run_length_to_wram
    .word   run_length_to_vram
    .word   differences8_to_wram
    .word   differences8_to_vram
    .word   differences16_unpack        // 0x18
    .word   sound_bias
    .word   do_nothing                  // SoundDriverInit
    .word   do_nothing                  // SoundDriverMode
    .word   do_nothing                  // SoundDriverMain
    .word   do_nothing                  // SoundDriverVSync
    .word   do_nothing                  // SoundChannelClear
    .word   midi_key_to_frequency
    .rept   5                           // 0x20
    .word   do_nothing                  // the music player
    .endr
    .word   multi_boot
    .word   hard_reset
    .word   custom_halt
    .word   sound_vsync_off             // 0x28
    .word   sound_vsync_on
    .word   sound_get_jump_list
calls_end:

    .text

function do_nothing
    bx      lr

// Halts change no register, and some games count on that.
halt:
    mov     r2, #0
custom_halt:
    mov     r12, #IO
    strb    r2, [r12, #REG_HALTCNT]
    bx      lr

stop:
    mov     r2, #HALTCNT_STOP
    b       custom_halt

// The recompiler carries out Div in place, so this call does not come back to the vector.
divide_swapped:
    mov     r12, r0
    mov     r0, r1
    mov     r1, r12
function divide
    svc     CALL_DIV
    bx      lr

// There is no link port, so no other console ever answers.
multi_boot:
    mov     r0, #1
    bx      lr
