// Start-up of a tiny-model .COM program: DOS loads it at offset 100h with
// CS = DS = ES = SS and SP near the top of the segment. The 16-bit g++ code
// addresses the stack through ESP, so its high half must be zero.
    .code16
    .section .startup, "ax"
    .globl _start
_start:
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
