// The stub's entry point on aarch64: the kernel's first stack to the start,
// which never returns.
asm(".text\n.globl _start\n_start:\n\tmov x0, sp\n\tb StartProgram\n");
