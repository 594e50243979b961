// The stub's entry point on x86-64: the kernel's first stack to the start.
asm(".text\n.globl _start\n_start:\n\tmov %rsp, %rdi\n\tcall StartProgram\n");
