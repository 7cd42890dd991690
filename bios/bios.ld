/* The BIOS is read-only and has no variables of its own. */
ENTRY(vectors)

MEMORY { bios : ORIGIN = 0, LENGTH = 16K }

SECTIONS
{
    .text : {
        KEEP(*(.vectors))
        *(.text .text.* .rodata .rodata.*)
        . = LENGTH(bios);
    } > bios

    /DISCARD/ : { *(.ARM.exidx* .data .data.* .bss .bss.*) }
}
