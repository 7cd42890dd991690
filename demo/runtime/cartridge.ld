/* A cartridge's layout. Variables live in internal work RAM; cartridge.h names the other sections. */
ENTRY(cartridge_header)

MEMORY
{
    ewram : ORIGIN = 0x02000000, LENGTH = 256K
    iwram : ORIGIN = 0x03000000, LENGTH = 32K - 2K /* the rest is left to the stacks */
    rom   : ORIGIN = 0x08000000, LENGTH = 32M
}

SECTIONS
{
    .text : {
        KEEP(*(.header))
        *(.text .text.*)
    } > rom

    .rodata : ALIGN(4) {
        *(.rodata .rodata.*)
        . = ALIGN(4);
        constructors_start = .;
        KEEP(*(.init_array))
        constructors_end = .;
    } > rom

    .iwram : ALIGN(4) {
        iwram_start = .;
        *(.iwram_code .data .data.*)
        . = ALIGN(4);
        iwram_end = .;
    } > iwram AT > rom
    iwram_image = LOADADDR(.iwram);

    .ewram : ALIGN(4) {
        ewram_start = .;
        *(.ewram_code .ewram_data)
        . = ALIGN(4);
        ewram_end = .;
    } > ewram AT > rom
    ewram_image = LOADADDR(.ewram);

    .ewram_bss (NOLOAD) : {
        *(.bss.ewram)
        . = ALIGN(4);
        ewram_bss_end = .;
    } > ewram

    .bss (NOLOAD) : {
        *(.bss .bss.* COMMON)
        . = ALIGN(4);
        iwram_bss_end = .;
    } > iwram

    /DISCARD/ : { *(.ARM.exidx* .ARM.extab*) }
}
