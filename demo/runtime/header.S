// The 192 bytes that open a cartridge. The console enters them in ARM state, with its stacks set up.

    .syntax unified
    .arm
    .section .header, "ax"

    .set    sum, 0

// A field of `size` bytes: the given ones, then zeros. Its bytes count towards the header's check.
    .macro  field size, bytes:vararg
1:  .irp    byte, \bytes
    .byte   \byte
    .set    sum, sum + \byte
    .endr
    .org    1b + \size
    .endm

    .global cartridge_header
cartridge_header:
    b       start
    .space  156                                     // the place of a logo
    field   12, 'K', 'E', 'S', 'T', 'R', 'E', 'L'   // title
    field   4, 'K', 'S', 'T', 'L'                   // game code
    field   2, '0', '0'                             // maker code
    field   11, 0x96                                // a fixed value; unit, device and version are 0
    .byte   -(sum + 0x19) & 0xFF
    .space  2
