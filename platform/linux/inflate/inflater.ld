/* The inflater and the compressed program as one block of bytes, right
   after the stub's headers and the package block (InflaterAt, set by the
   build), ahead of the room that the inflated program takes. */
ENTRY(_start)
SECTIONS
{
  .inflater InflaterAt : { *(.text .text.*) *(.rodata .rodata.*) *(.data .data.*) *(.bss .bss.*) *(COMMON) }
  /DISCARD/ : { *(.comment) *(.note*) *(.eh_frame*) }
}
