// Guest loads and stores. The fast paths go through the page maps, and everything else through the bus.
//
// A fast path makes its access whether or not the map had the page: on a miss it is aimed at the first word
// of the host frame, which is spare.
#include "cpu/stub_macros.inc"

#define BEYOND_THE_MAPS 0xF0000000
#define VRAM_START 0x06000000
#define DATA_WORD 4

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

1:  mrs     fp, apsr
    RECORD_PC
    mov     r0, r1
    CALL    \bus_read
    .ifnb \extend
    \extend r0, r0
    .endif
    RETURN  DATA_WORD
.endm

// Stores to work RAM. Leaves the host address in r2, and in fp whether it did.
.macro STORE_TO_RAM access, size
    bic     r0, r0, #\size - 1
    FIND    write_page_map, BEYOND_THE_MAPS
    mov     r10, r2
    KEEP_OR r10, fp, sp
    \access r1, [r10]
.endm

// Clears fp if the store went over translated code. A byte shares the tag of its halfword.
.macro TEST_TAGS tag_access
    sub     r2, r2, #STUB_TAG_DISTANCE
    bic     r2, r2, #1
    KEEP_OR r2, fp, sp
    \tag_access r2, [r2]
    IS_ZERO r2
    and     fp, fp, r2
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

.macro STORE name, access, size, tag_access, bus_write
STUB \name
    STORE_TO_RAM \access, \size
    TEST_TAGS \tag_access
    RETURN_OR DATA_WORD, 1f
1:
    .if \size > 1
    STORE_TO_VRAM \access
    RETURN_OR DATA_WORD, 2f
    .endif
2:  ADDRESS_OF r2, \bus_write
    b       slow_store
.endm

    .p2align 11 // all on one page

LOAD stub_load_u8, ldrb, 1, bus_read8
LOAD stub_load_s8, ldrsb, 1, bus_read8, sxtb
LOAD stub_load_u16, ldrh, 2, bus_read16
LOAD stub_load_s16, ldrsh, 2, bus_read16_signed, sxth
LOAD stub_load32, ldr, 4, bus_read32

STORE stub_store8, strb, 1, ldrh, bus_write8
STORE stub_store16, strh, 2, ldrh, bus_write16
STORE stub_store32, str, 4, ldr, bus_write32

slow_store:
    mrs     fp, apsr
    RECORD_PC
    // Regions 2 and 3 are always mapped, so such a store was made, and is here because of its tags.
    lsr     r10, r0, #25
    cmp     r10, #1
    beq     stub_smc_flush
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

STUB stub_store32_nocheck
    STORE_TO_RAM str, 4
    RETURN_OR 0, 1f
1:  STORE_TO_VRAM str
    RETURN_OR 0, 2f

2:  mrs     fp, apsr
    ADDRESS_OF r2, bus_write32
    CALL    store_through_bus
    // This store cannot leave its block. With the budget spent, the next exit will see to the alert.
    cmp     r0, #0
    movne   ip, #0
    RETURN  0
