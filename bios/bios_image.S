    .section .rodata
    .balign 4
    .global bios_image
bios_image:
    .incbin BIOS_FILE
    .size bios_image, . - bios_image

    .section .note.GNU-stack, "", %progbits
