// The way into and out of translated code, and the stubs whose work is done in C++.
//
// The T bit of the CPSR's slot always says which guest registers are in r3-r8, so one routine serves both the
// ARM and the Thumb form of a stub.
#include "cpu/stub_macros.inc"

// void stub_enter(u32 budget). The ten saved registers keep the stack 8-byte aligned.
STUB stub_enter
    push    {r4-r11, ip, lr}
    sub     sp, sp, #FRAME_SIZE
    mvn     ip, r0
    stm     sp, {r0, r1, ip, lr}
    ADDRESS_OF r2, read_page_map
    str     r2, [sp, #FRAME_READ_PAGE_MAP]
    ADDRESS_OF r2, write_page_map
    str     r2, [sp, #FRAME_WRITE_PAGE_MAP]
    mov     r0, sp
    bl      serve_entry
    b       resume

// Completes the register file and calls the function in r2 with the StubCall at the start of the frame.
STUB call_service
    stm     sp, {r0, r1, ip, lr}
    mrs     r0, apsr
    ldr     r1, [sp, #FRAME_CPSR]
    lsr     r0, r0, #28
    bfi     r1, r0, #28, #4
    str     r1, [sp, #FRAME_CPSR]
    tst     r1, #STUB_THUMB_BIT
    bne     1f
    ARM_MAPPING str
    b       2f
1:  THUMB_MAPPING str
2:  mov     r0, sp
    blx     r2

// Goes on wherever the StubCall says, with whatever the register file holds.
resume:
    ldm     sp, {r0, r1, ip, lr}
    cmp     lr, #0
    beq     leave
    ldr     r2, [sp, #FRAME_CPSR]
    tst     r2, #STUB_THUMB_BIT
    bne     1f
    ARM_MAPPING ldr
    b       2f
1:  THUMB_MAPPING ldr
2:  msr     apsr_nzcvq, r2
    bx      lr

leave:
    add     sp, sp, #FRAME_SIZE
    pop     {r4-r11, ip, pc}

STUB stub_branch_timeout_arm
STUB stub_branch_timeout_thumb
    SERVICE serve_branch_timeout

STUB stub_idle_branch_arm
STUB stub_idle_branch_thumb
    SERVICE serve_idle_branch

// The target is the data word of the exit: after the call, or for an idle exit 8 bytes before its return.
STUB stub_link_branch
    ldr     r0, [lr]
    SERVICE serve_link_branch

STUB stub_link_idle
    ldr     r0, [lr, #-8]
    SERVICE serve_link_idle

STUB stub_exception_return
    SERVICE serve_exception_return

STUB stub_write_cpsr
    SERVICE serve_write_cpsr

STUB stub_write_spsr
    SERVICE serve_write_spsr

STUB stub_read_spsr
    SERVICE serve_read_spsr

STUB stub_read_user_register
    SERVICE serve_read_user_register

STUB stub_write_user_register
    SERVICE serve_write_user_register

STUB stub_swi_arm
STUB stub_swi_thumb
    SERVICE serve_swi

STUB stub_bios_div_arm
STUB stub_bios_div_thumb
    SERVICE bios_div
