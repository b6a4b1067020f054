// Start-up of a tiny-model .COM program: DOS loads it at offset 100h with
// CS = DS = ES = SS and SP near the top of the segment. The 16-bit g++ code
// addresses the stack through ESP, so its high half must be zero.
//
// The compiled code needs an 80386 (32-bit registers and addressing), so
// the processor is checked first, in code the assembler accepts only as
// 8086 instructions: an 8086, 8088, 80186 or 80286 gets a line saying so
// and errorlevel 1 instead of an invalid instruction.
    .code16
    .arch i8086
    .section .startup, "ax"
    .globl _start
_start:
    // FLAGS bits 12-15 always read as set on the 8086 and 80186, and as
    // clear on the 80286 in real mode; an 80386 lets a program set bits
    // 12-14 (IOPL and NT), or shows IOPL set in virtual 8086 mode.
    pushfw
    popw %bx                // the flags as DOS left them
    movw %bx, %ax
    andw $0x0FFF, %ax
    pushw %ax
    popfw
    pushfw
    popw %ax
    andw $0xF000, %ax
    cmpw $0xF000, %ax
    je .Lnot_386
    movw %bx, %ax
    orw $0x7000, %ax
    pushw %ax
    popfw
    pushfw
    popw %ax
    pushw %bx
    popfw                   // the flags back as they were
    testw $0x7000, %ax
    jnz .Lstart_386
.Lnot_386:
    movw $.Lneeds_386, %dx
    movb $0x09, %ah         // write the $-terminated line
    int $0x21
    movw $0x4C01, %ax       // end with errorlevel 1
    int $0x21

.Lneeds_386:
    .ascii "This program needs an 80386 processor or later.\r\n$"

    // (The C preprocessor that reads this file defines i386 as 1.)
#undef i386
    .arch i386
.Lstart_386:
    cli
    movl $__stack_top, %esp
    sti
    cld
    // Zero the bss; DOS does not.
    movw $__bss_start, %di
    movw $__bss_end, %cx
    subw %di, %cx
    xorb %al, %al
    rep stosb
    calll _Z12program_mainv  // void program_main()
    // End the program (exit code 0) if the entry returns.
    movw $0x4C00, %ax
    int $0x21

    .section .note.GNU-stack, "", @progbits
