// The entry of a DOS program laid out in one segment from offset 0 (dos.ld):
// DOS enters with DS and ES at the program segment prefix and SS:SP as the
// header says. The code for 32-bit registers addresses the stack through all
// of ESP, so its upper half is cleared; the zeroed data is cleared by hand.
// The prefix's segment is left in BX for what follows.
#pragma once

#define DOS_PROGRAM_ENTRY                \
    ".section .text.start,\"ax\",@progbits\n" \
    ".globl _start\n"                    \
    "_start:\n"                          \
    "  movw %es, %bx\n"                  \
    "  movw %cs, %ax\n"                  \
    "  movw %ax, %ds\n"                  \
    "  movw %ax, %es\n"                  \
    "  movw %ax, %ss\n"                  \
    "  movl $__stack_top, %esp\n"        \
    "  cld\n"                            \
    "  movw $__bss_start, %di\n"         \
    "  movw $__bss_end, %cx\n"           \
    "  subw %di, %cx\n"                  \
    "  xorb %al, %al\n"                  \
    "  rep stosb\n"
