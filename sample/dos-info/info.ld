/* MOX ORBIT's information program for DOS: an MZ header of 32 bytes whose
   page counts follow the program's size, then one segment from offset 0:
   code, constants, data, zeroed data and a 2,048-byte stack. */
OUTPUT_FORMAT("elf32-i386")
ENTRY(_start)

HeaderBytes = 32;
StackBytes = 2048;

SECTIONS
{
  .header 0x10000 : AT(0) {
    SHORT(0x5A4D)
    SHORT((__image_end + HeaderBytes) % 512)
    SHORT((__image_end + HeaderBytes + 511) / 512)
    SHORT(0)
    SHORT(HeaderBytes / 16)
    SHORT((__stack_top - __image_end + 15) / 16)
    SHORT((__stack_top - __image_end + 15) / 16)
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
  /DISCARD/ : { *(.comment) *(.note*) *(.eh_frame*) *(.rel*) }
}
ASSERT(__stack_top < 0x10000, "the information program outgrows one segment")
