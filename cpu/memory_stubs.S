// Guest loads and stores. The fast paths go through the page maps, and everything else through the bus.
//
// A fast path makes its access whether or not the map had the page: on a miss it is aimed at the first word
// of the host frame, which is spare.
#include "cpu/stub_macros.inc"

#define BEYOND_THE_MAPS 0xF0000000
#define VRAM_START 0x06000000
#define DATA_WORD 4
#define WORK_RAM_SHIFT 25 // EWRAM and IWRAM are the addresses that this shift leaves 1

// r2 := the host address of the guest address in r0; r10 := its page, or 0.
.macro LOOK_UP map
    ADDRESS_OF r10, \map
    ubfx    r2, r0, #STUB_PAGE_SHIFT, #STUB_PAGE_INDEX_BITS
    ldr     r10, [r10, r2, lsl #2]
    ubfx    r2, r0, #0, #STUB_PAGE_SHIFT
    add     r2, r2, r10
.endm

// As LOOK_UP, and fp := 1 if the page is mapped and the address has none of the bits of `forbidden`, else 0.
.macro FIND map, forbidden
    LOOK_UP \map
    IS_ZERO r10
    and     fp, r0, #\forbidden
    orr     fp, fp, r10
    IS_ZERO fp
.endm

// Returns to lr + `skip` when fp is 1, and goes to `label` when it is 0.
.macro RETURN_OR skip, label
    add     r2, lr, #\skip
    adr     r10, \label
    KEEP_OR r2, fp, r10
    bx      r2
.endm

// Keeps what a C++ function need not; r2 only pads the stack to 8 bytes.
.macro CALL function
    push    {r2, r3, ip, lr}
    bl      \function
    pop     {r2, r3, ip, lr}
.endm

.macro RECORD_PC
    ldr     r10, [lr]
    str     r10, [sp, #FRAME_PC]
.endm

.macro RETURN skip
    msr     apsr_nzcvq, fp
    add     pc, lr, #\skip
.endm

// A misaligned load takes the bus, which knows how the processor rotates it.
.macro LOAD name, access, size, bus_read, extend
STUB \name
    FIND    read_page_map, (BEYOND_THE_MAPS | (\size - 1))
    KEEP_OR r2, fp, sp
    mov     r1, r0
    \access r0, [r2]
    RETURN_OR DATA_WORD, 1f

// A block that looked the page up itself and did not find it comes here, rather than look again.
STUB \name\()_missed
    mov     r1, r0
1:  mrs     fp, apsr
    RECORD_PC
    mov     r0, r1
    CALL    \bus_read
    .ifnb \extend
    \extend r0, r0
    .endif
    RETURN  DATA_WORD
.endm

// Stores to work RAM, where no translated code holds the address. Leaves the host address in r2, and in fp
// whether it stored. A byte shares the tag of its halfword. With `unless`, a byte that is not 0 also stops it.
.macro STORE_TO_RAM access, size, tag_access, unless
    bic     r0, r0, #\size - 1
    FIND    write_page_map, BEYOND_THE_MAPS
    sub     r10, r2, #STUB_TAG_DISTANCE
    bic     r10, r10, #1
    KEEP_OR r10, fp, sp
    \tag_access r10, [r10]
    IS_ZERO r10
    and     fp, fp, r10
    .ifnb \unless
    ADDRESS_OF r10, \unless
    ldrb    r10, [r10]
    IS_ZERO r10
    and     fp, fp, r10
    .endif
    mov     r10, r2
    KEEP_OR r10, fp, sp
    \access r1, [r10]
.endm

// Video memory has no tags, so it is not in the write map; but halfwords and words go into it as they are.
.macro STORE_TO_VRAM access
    LOOK_UP read_page_map
    eor     fp, r0, #VRAM_START
    lsr     fp, fp, #24
    IS_ZERO fp
    KEEP_OR r2, fp, sp
    \access r1, [r2]
.endm

// r2 := the function that makes a store that the fast path did not. Work RAM is always mapped, so a store to
// it is here because translated code holds the address. Saves the flags in fp first.
.macro CHOOSE_WRITE bus_write, over_code
    mrs     fp, apsr
    lsr     r10, r0, #WORK_RAM_SHIFT
    cmp     r10, #1
    ADDRESS_OF r2, \bus_write
    bne     1f
    ADDRESS_OF r2, \over_code
1:
.endm

.macro STORE name, access, size, tag_access, bus_write, over_code, unless
STUB \name
    STORE_TO_RAM \access, \size, \tag_access, \unless
    RETURN_OR DATA_WORD, 1f
// A block that made the work-RAM test itself, and failed it, comes here.
STUB \name\()_missed
1:
    .if \size > 1
    STORE_TO_VRAM \access
    RETURN_OR DATA_WORD, 2f
    .endif
2:  CHOOSE_WRITE \bus_write, \over_code
    b       slow_store
.endm

// All on one page.
    .p2align 12

LOAD stub_load_u8, ldrb, 1, bus_read8
LOAD stub_load_s8, ldrsb, 1, bus_read8, sxtb
LOAD stub_load_u16, ldrh, 2, bus_read16
LOAD stub_load_s16, ldrsh, 2, bus_read16_signed, sxth
LOAD stub_load32, ldr, 4, bus_read32

STORE stub_store8, strb, 1, ldrh, bus_write8, write_over_code8
STORE stub_store16, strh, 2, ldrh, bus_write16, write_over_code16
STORE stub_store32, str, 4, ldr, bus_write32, write_over_code32
// The last word of a block transfer answers for the words before it too.
STORE stub_store32_last, str, 4, ldr, bus_write32, write_over_code32, code_was_discarded

slow_store:
    RECORD_PC
    CALL    store_through_bus

stub_store_slow_tail:
    cmp     r0, #0
    bne     1f
    RETURN  DATA_WORD
1:  cmp     r0, #STUB_ALERT_CODE_WRITTEN
    beq     stub_smc_flush
    msr     apsr_nzcvq, fp
    SERVICE serve_store_alert

stub_smc_flush:
    msr     apsr_nzcvq, fp
    SERVICE serve_code_written

// This store cannot leave its block: the transfer's last word sees to overwritten code, and with the budget
// spent, the next exit to an alert.
STUB stub_store32_nocheck
    STORE_TO_RAM str, 4, ldr
    RETURN_OR 0, 1f
1:  STORE_TO_VRAM str
    RETURN_OR 0, 2f

2:  CHOOSE_WRITE bus_write32, write_over_code32
    CALL    store_through_bus
    cmp     r0, #STUB_ALERT_CODE_WRITTEN
    cmpne   r0, #0
    movne   ip, #0
    RETURN  0

// A block that looks a page up itself, where the guest may still read N and Z, keeps the flags in fp first
// and comes here when the page map cannot serve it. One ALU result restores N, Z and C (with asr #30, from
// bit 29): all but N and Z both set, which no result shows, and only then does this pay for msr.
.macro FLAGS_IN_FP name
STUB \name\()_flags_in_fp
    and     r2, fp, fp, lsl #1
    movs    r2, r2, lsr #31
    bne     1f
    eor     r2, fp, #0x40000000
    movs    r2, r2, asr #30
    b       \name\()_missed
1:  msr     apsr_nzcvq, fp
    b       \name\()_missed
.endm

FLAGS_IN_FP stub_load_u8
FLAGS_IN_FP stub_load_s8
FLAGS_IN_FP stub_load_u16
FLAGS_IN_FP stub_load_s16
FLAGS_IN_FP stub_load32
FLAGS_IN_FP stub_store8
FLAGS_IN_FP stub_store16
FLAGS_IN_FP stub_store32
