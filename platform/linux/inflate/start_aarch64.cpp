// The entry on aarch64, the one part of the inflater for each processor: the
// program is started with the stack that the kernel gave, untouched.
asm(".text\n.globl _start\n_start:\n\tbl InflateProgram\n\tbr x0\n");
