# The installer as a real DOS program: the same installer, package, screen and
# editor sources and the PC core of platform/, over the real-DOS backend
# (platform/realdos/) instead of the virtual machine, built as 16-bit code in
# one segment and linked to an MZ program by platform/realdos/dos.ld.
set(DOS_SOURCES ${PORTABLE_SOURCES} ${REALDOS_BACKEND_SOURCES})

# -m16: 32-bit code with size prefixes, run in real mode. -march=i386 keeps
# out cmov, which DOSBox's processor lacks. Nothing of a C library or of the
# compiler's run-time: the backend has its own entry and memory functions.
set(DOS_COMPILE_OPTIONS -m16 -march=i386 -Os -ffreestanding -fno-exceptions -fno-rtti -fno-pic
  -fno-asynchronous-unwind-tables -fno-unwind-tables -fno-stack-protector -fno-threadsafe-statics
  -ffunction-sections -fdata-sections -g -Wall -Wextra)
# A stack aligned to 4 bytes, and memory functions that stay loops (LLVM
# leaves functions of their names alone by itself).
if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
  list(APPEND DOS_COMPILE_OPTIONS -mpreferred-stack-boundary=2 -fno-tree-loop-distribute-patterns)
else()
  list(APPEND DOS_COMPILE_OPTIONS -mstack-alignment=4)
endif()
add_library(mox-dos-objects OBJECT ${DOS_SOURCES})
add_dependencies(mox-dos-objects default-picture)
target_include_directories(mox-dos-objects PRIVATE ${CMAKE_SOURCE_DIR} ${GENERATED})
target_compile_options(mox-dos-objects PRIVATE ${DOS_COMPILE_OPTIONS})

# GCC builds the real-DOS program; a build with another compiler (CI's with
# clang, for the Linux stub) takes one that GCC built, from MOX_DOS_STUB.
set(MOX_DOS_STUB "" CACHE FILEPATH "the real-DOS program as another build made it, for a compiler that cannot make it")
# The real-DOS program is as long as the Linux one: the archive offset, read
# from format/package_block.h by cmake/stub.cmake, and given to the linker script.
set(DOS_STUB_BUDGET ${STUB_BUDGET})
if(MOX_DOS_STUB)
  set(DOS_STUB ${MOX_DOS_STUB})
  set(DOS_STUB_ELF ${MOX_DOS_STUB}.elf)
  add_custom_target(mox-dos-stub)
else()
  set(DOS_STUB ${CMAKE_BINARY_DIR}/stub/mox-dos-stub)
  set(DOS_STUB_ELF ${CMAKE_BINARY_DIR}/stub/mox-dos-stub.elf)
  set(DOS_LINKER_SCRIPT ${CMAKE_SOURCE_DIR}/platform/realdos/dos.ld)
  # The ELF keeps the debug information, for addr2line on a reported location.
  add_custom_command(
    OUTPUT ${DOS_STUB} ${DOS_STUB_ELF}
    COMMAND ld -m elf_i386 --no-warn-rwx-segments --defsym=ProgramBytes=${DOS_STUB_BUDGET} -T ${DOS_LINKER_SCRIPT} --gc-sections -nostdlib -o ${DOS_STUB_ELF}
            $<TARGET_OBJECTS:mox-dos-objects>
    COMMAND objcopy -O binary ${DOS_STUB_ELF} ${DOS_STUB}
    COMMAND ${CMAKE_COMMAND} -DSTUB=${DOS_STUB} -DBUDGET=${DOS_STUB_BUDGET} -DNAME=dos -P ${CMAKE_SOURCE_DIR}/cmake/stub-size.cmake
    DEPENDS mox-dos-objects $<TARGET_OBJECTS:mox-dos-objects> ${DOS_LINKER_SCRIPT} ${CMAKE_SOURCE_DIR}/cmake/stub-size.cmake
    COMMAND_EXPAND_LISTS
    VERBATIM)
  add_custom_target(mox-dos-stub ALL DEPENDS ${DOS_STUB})
endif()

# The sample release's information program for DOS, with the same tools.
set(DOS_INFO ${CMAKE_BINARY_DIR}/stub/MOX-INFO-DOS.EXE)
add_library(mox-dos-info-objects OBJECT ${CMAKE_SOURCE_DIR}/sample/dos-info/mox_info.cpp)
target_include_directories(mox-dos-info-objects PRIVATE ${CMAKE_SOURCE_DIR})
target_compile_options(mox-dos-info-objects PRIVATE ${DOS_COMPILE_OPTIONS})
add_custom_command(
  OUTPUT ${DOS_INFO}
  COMMAND ld -m elf_i386 --no-warn-rwx-segments -T ${CMAKE_SOURCE_DIR}/sample/dos-info/info.ld --gc-sections -nostdlib
          -o ${DOS_INFO}.elf $<TARGET_OBJECTS:mox-dos-info-objects>
  COMMAND objcopy -O binary ${DOS_INFO}.elf ${DOS_INFO}
  DEPENDS mox-dos-info-objects $<TARGET_OBJECTS:mox-dos-info-objects> ${CMAKE_SOURCE_DIR}/sample/dos-info/info.ld
  COMMAND_EXPAND_LISTS
  VERBATIM)
add_custom_target(mox-dos-info ALL DEPENDS ${DOS_INFO})
