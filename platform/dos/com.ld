/* Tiny-model .COM: code, data, bss and stack in one 64 KB segment, loaded at 100h. */
OUTPUT_FORMAT(elf32-i386)
ENTRY(_start)
STACK_SIZE = 4096;
SECTIONS
{
    . = 0x100;
    .text : { *(.startup) *(.text .text.*) }
    .rodata : { *(.rodata .rodata.*) }
    .data : {
        *(.data .data.*)
        __init_start = .;
        KEEP(*(.init_array .init_array.* .ctors .ctors.*))
        __init_end = .;
    }
    __file_end = .;
    .bss (NOLOAD) : { __bss_start = .; *(.bss .bss.* COMMON) __bss_end = .; }
    . = ALIGN(16);
    . = . + STACK_SIZE;
    __stack_top = .;
    ASSERT(__stack_top <= 0xFFF0, "program, data, bss and a 4 KB stack do not fit in 64 KB")
    ASSERT(__init_end == __init_start, "static constructors are not run: initialise state with constants")
    /DISCARD/ : { *(.comment) *(.note*) *(.eh_frame*) }
}
