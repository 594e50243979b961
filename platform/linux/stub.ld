/* The installer program at its link addresses: the package block right
   after the stub's headers (StubBase + StubHeaderBytes), where the stub's
   file holds it too, and the code, constants and data from the archive
   offset on (StubBase + StubProgramAt), above the file's inflater, where
   the inflater decodes them. The numbers are set by the build. */
ENTRY(_start)
SECTIONS
{
  __executable_start = StubBase;
  .package StubBase + StubHeaderBytes : { *package_data.cpp.o(.rodata .rodata.*) }
  .text StubBase + StubProgramAt : { *(.text .text.*) }
  .rodata : { *(.rodata .rodata.*) }
  .data : { *(.data .data.*) }
  .bss : { *(.bss .bss.*) *(COMMON) }
  /DISCARD/ : { *(.comment) *(.note*) *(.eh_frame*) }
}
