/* The real-DOS program: an MZ header of 32 bytes, then one segment that
   holds code, constants, data, zeroed data and an 8,192-byte stack, from
   offset 0, so that no relocation is needed. The header always announces
   ProgramBytes, the archive offset that the build passes in (23,520 bytes:
   46 pages, 480 in the last), so that DOS loads the program and not the
   archive behind it; the packer pads the program to that size. */
OUTPUT_FORMAT("elf32-i386")
ENTRY(_start)

HeaderBytes = 32;
LoadBytes = ProgramBytes - HeaderBytes;
StackBytes = 8192;

SECTIONS
{
  .header 0x10000 : AT(0) {
    SHORT(0x5A4D)
    SHORT(ProgramBytes % 512)
    SHORT((ProgramBytes + 511) / 512)
    SHORT(0)
    SHORT(HeaderBytes / 16)
    SHORT(__extra_paragraphs)
    SHORT(__extra_paragraphs)
    SHORT(0)
    SHORT(__stack_top)
    SHORT(0)
    SHORT(_start)
    SHORT(0)
    SHORT(0x1C)
    SHORT(0)
    FILL(0)
    . = HeaderBytes;
  }
  .text 0 : AT(HeaderBytes) {
    __executable_start = .;
    *(.text.start)
    *(.text .text.*)
  }
  .rodata : { *(.rodata .rodata.*) }
  .data : { *(.data .data.*) }
  __image_end = .;
  .bss (NOLOAD) : {
    __bss_start = .;
    *(.bss .bss.*) *(COMMON)
    __bss_end = .;
  }
  . = ALIGN(16);
  . = . + StackBytes;
  __stack_top = .;
  __extra_paragraphs = __stack_top > LoadBytes ? (__stack_top - LoadBytes + 15) / 16 : 0;
  /DISCARD/ : { *(.comment) *(.note*) *(.eh_frame*) *(.rel*) }
}
ASSERT(__stack_top < 0x10000, "the program and its stack outgrow one 64 KiB segment")
