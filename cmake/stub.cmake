# The installer stub: a freestanding static program built small, since it
# must fit ArchiveOffset bytes. Included from the top-level file, which sets
# INSTALLER_SOURCES and GENERATED.

# The budget is the archive offset of the package block, written there as a
# plain number so that the build can read it.
file(STRINGS ${CMAKE_SOURCE_DIR}/format/package_block.h offset_line REGEX "ArchiveOffset = [0-9]")
string(REGEX REPLACE ".*ArchiveOffset = ([^;\\]*).*" "\\1" STUB_BUDGET "${offset_line}")
if(NOT STUB_BUDGET MATCHES "^[0-9]+$")
  message(FATAL_ERROR "format/package_block.h: ArchiveOffset must be a plain number of bytes, not \"${STUB_BUDGET}\"")
endif()
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/format/package_block.h)

# The stub's name among mox-pack's targets.
set(STUB_TARGET_NAME_x86_64 linux-x86-64)
set(STUB_TARGET_NAME_aarch64 linux-arm64)
set(STUB_TARGET_NAME ${STUB_TARGET_NAME_${CMAKE_SYSTEM_PROCESSOR}})

# For every source of the stub.
set(STUB_COMPILE_OPTIONS
  # Smallest code first.
  -Oz
  # A function called once stays a function of its own: inlining the long
  # steps of the main sequence into it costs more in register moves than the
  # calls.
  -fno-inline-functions-called-once
  # The inliner counts what a call costs as one instruction, as it does in
  # bytes here, where arguments are mostly in registers already.
  --param=uninlined-function-insns=1
  # The limit for inlining a function that the inliner expects much from,
  # raised: at this value several steps called from one place are inlined
  # there, their arguments and results kept in the caller's registers. The
  # size jumps with the value (130 and 160 win nothing), so it is measured
  # again after larger changes.
  --param=max-inline-insns-single=150
  # Functions not declared inline are inlined only when they are a handful of
  # instructions: a larger body copied into each caller costs more than the
  # call. From 5 to 8 the size is the same; 12 and above win nothing.
  --param=max-inline-insns-auto=6
  # Values computed once before a loop, and loads and stores moved out of
  # it, take registers that the calls in the loop then save and restore.
  -fno-move-loop-invariants
  -fno-tree-loop-im
  # Tails that two paths share stay in each path: merging them costs a jump
  # and the moves that bring both paths' values into the same registers.
  -fno-tree-tail-merge
  # A loop's final value is not computed again after it from its count: that
  # makes longer instructions here than the value already at hand.
  -fno-tree-scev-cprop
  # Common subexpressions are not followed across jumps, which keeps values
  # in registers across the calls that end most blocks.
  -fno-cse-follow-jumps
  # Before register allocation, instructions move to shorten the ranges in
  # which values live, so fewer of them are saved and restored around calls.
  -flive-range-shrinkage
  # A value is not substituted into the instructions that use it on RTL:
  # here that makes longer addressing forms in several places than the
  # register already holding it.
  -fno-forward-propagate
  # The optimisations that cost compile time, here bytes too.
  -fno-expensive-optimizations
  # Computations that two branches share stay in each branch: hoisted above
  # the branch, their values take registers across the calls in both.
  -fno-code-hoisting
  # Constant character arrays go with the strings, where they pack without
  # padding; nothing here compares the addresses of two constants.
  -fmerge-all-constants
  # The stub throws nothing, asks no types, and unwinds no stack.
  -fno-exceptions
  -fno-rtti
  -fno-asynchronous-unwind-tables
  # There is no C library to report a smashed stack to, where a compiler
  # turns the protector on by default.
  -fno-stack-protector
  # Linked at a fixed address: no position-independent code.
  -fno-pie
  # One thread, and no C++ run-time library to guard local statics with.
  -fno-threadsafe-statics
  # No C library beside it: the compiler may call only memmove, memcpy,
  # memset, memcmp and strlen, which platform/linux/start.cpp gives.
  -ffreestanding
  # Calls keep values in the registers that calls preserve, and every function
  # saves them at its start: fewer moves around calls.
  -fno-caller-saves
  -fno-shrink-wrap
  -Wall -Wextra)
if(CMAKE_SYSTEM_PROCESSOR STREQUAL "x86_64")
  list(APPEND STUB_COMPILE_OPTIONS
    # Nothing in the stub needs a stack aligned to more than 8 bytes, and no C
    # library beside it assumes more: no padding of each frame.
    -mpreferred-stack-boundary=3
    # Data aligned as the ABI needs it, not to cache lines.
    -malign-data=abi)
elseif(CMAKE_SYSTEM_PROCESSOR STREQUAL "aarch64")
  list(APPEND STUB_COMPILE_OPTIONS
    # The compiler makes unwind tables for every function on this processor
    # unless told not to; the stub unwinds nothing.
    -fno-unwind-tables)
endif()

# Everything but the package block is optimised across files. The block
# stays out of it: otherwise its values are folded into the code that reads
# them, and the packer would patch one copy of the picture of two.
set(STUB_LTO_OPTIONS -flto -flto-partition=one)

# The stub's layout: its ELF header and two program headers, the package
# block, the inflater with the compressed program, and from the archive
# offset on the room in which the program is inflated, at the addresses to
# which it is linked. The tests read the base from here.
set(STUB_BASE 0x400000)
set(STUB_HEADER_BYTES 176)
file(STRINGS ${CMAKE_SOURCE_DIR}/format/package_block.h block_line REGEX "sizeof\\(PackageBlock\\) == [0-9]+")
string(REGEX REPLACE ".*== ([0-9]+).*" "\\1" STUB_BLOCK_BYTES "${block_line}")
math(EXPR STUB_INFLATER_AT "${STUB_BASE} + ${STUB_HEADER_BYTES} + ${STUB_BLOCK_BYTES}" OUTPUT_FORMAT HEXADECIMAL)

set(STUB_LINK_OPTIONS
  # A static program with its own entry point and no C run-time files.
  -static
  -nostdlib
  -nostartfiles
  # No page of the linker's headers among the loaded bytes: the stub's own
  # headers are written by pack-stub.
  -Wl,-N
  -Wl,--no-warn-rwx-segments
  # No build identifier note: nothing looks the stub up by one.
  -Wl,--build-id=none)

# The start and memory functions must not be turned into calls of themselves.
set_source_files_properties(${CMAKE_SOURCE_DIR}/platform/linux/start.cpp PROPERTIES COMPILE_OPTIONS
  "-fno-tree-loop-distribute-patterns")

add_library(mox-stub-block OBJECT format/package_data.cpp)
add_dependencies(mox-stub-block default-picture)
target_include_directories(mox-stub-block PRIVATE ${CMAKE_SOURCE_DIR} ${GENERATED} ${TARGET_FOLDER})
target_compile_options(mox-stub-block PRIVATE ${STUB_COMPILE_OPTIONS} -g)

# The program, at its link addresses: addr2line reads this one.
set(STUB_CODE_SOURCES ${INSTALLER_SOURCES} installer/main.cpp platform/linux/start.cpp ${TARGET_FOLDER}/entry.cpp)
list(REMOVE_ITEM STUB_CODE_SOURCES ${CMAKE_SOURCE_DIR}/format/package_data.cpp)
set(STUB_PROGRAM_SCRIPT ${CMAKE_SOURCE_DIR}/platform/linux/stub.ld)
add_executable(mox-stub-unstripped ${STUB_CODE_SOURCES} $<TARGET_OBJECTS:mox-stub-block>)
add_dependencies(mox-stub-unstripped default-picture)
target_include_directories(mox-stub-unstripped PRIVATE ${CMAKE_SOURCE_DIR} ${GENERATED} ${TARGET_FOLDER})
# Debug information stays in the program, for addr2line.
target_compile_options(mox-stub-unstripped PRIVATE ${STUB_COMPILE_OPTIONS} ${STUB_LTO_OPTIONS} -g)
target_link_options(mox-stub-unstripped PRIVATE ${STUB_COMPILE_OPTIONS} ${STUB_LTO_OPTIONS} ${STUB_LINK_OPTIONS}
  -Wl,-T,${STUB_PROGRAM_SCRIPT} -Wl,--defsym=StubBase=${STUB_BASE} -Wl,--defsym=StubHeaderBytes=${STUB_HEADER_BYTES}
  -Wl,--defsym=StubProgramAt=${STUB_BUDGET})
set_target_properties(mox-stub-unstripped PROPERTIES LINK_DEPENDS ${STUB_PROGRAM_SCRIPT})
# Linked as C: the stub needs nothing of the C++ library.
set_target_properties(mox-stub-unstripped PROPERTIES LINKER_LANGUAGE C)

set(STUB_PACKED ${GENERATED}/stub_packed.inc)
add_custom_command(
  OUTPUT ${STUB_PACKED}
  COMMAND pack-stub compress $<TARGET_FILE:mox-stub-unstripped> ${STUB_PACKED}
  DEPENDS mox-stub-unstripped pack-stub
  VERBATIM)

# The inflater, the stub's entry, linked right after the package block with
# the compressed program in its constants.
set(STUB_INFLATER_SCRIPT ${CMAKE_SOURCE_DIR}/platform/linux/inflate/inflater.ld)
add_executable(mox-stub-inflater platform/linux/inflate/inflate.cpp platform/linux/inflate/nrv2b.cpp
  platform/linux/inflate/start_${CMAKE_SYSTEM_PROCESSOR}.cpp ${STUB_PACKED})
target_include_directories(mox-stub-inflater PRIVATE ${CMAKE_SOURCE_DIR} ${GENERATED})
target_compile_options(mox-stub-inflater PRIVATE ${STUB_COMPILE_OPTIONS} ${STUB_LTO_OPTIONS} -g)
target_link_options(mox-stub-inflater PRIVATE ${STUB_COMPILE_OPTIONS} ${STUB_LTO_OPTIONS} ${STUB_LINK_OPTIONS}
  -Wl,-T,${STUB_INFLATER_SCRIPT} -Wl,--defsym=InflaterAt=${STUB_INFLATER_AT})
set_target_properties(mox-stub-inflater PROPERTIES LINK_DEPENDS ${STUB_INFLATER_SCRIPT} LINKER_LANGUAGE C)
# The compiler's own helpers: the cache maintenance after the inflation, on aarch64.
target_link_libraries(mox-stub-inflater PRIVATE gcc)

set(STUB ${CMAKE_BINARY_DIR}/stub/mox-stub)
file(MAKE_DIRECTORY ${CMAKE_BINARY_DIR}/stub)
add_custom_command(
  OUTPUT ${STUB}
  COMMAND pack-stub join $<TARGET_FILE:mox-stub-unstripped> $<TARGET_FILE:mox-stub-inflater> ${STUB}
  COMMAND ${CMAKE_COMMAND} -DSTUB=${STUB} -DBUDGET=${STUB_BUDGET} -DNAME=${STUB_TARGET_NAME} -DSTRICT=1
          -P ${CMAKE_SOURCE_DIR}/cmake/stub-size.cmake
  DEPENDS mox-stub-unstripped mox-stub-inflater pack-stub ${CMAKE_SOURCE_DIR}/cmake/stub-size.cmake
  VERBATIM)
add_custom_target(mox-stub ALL DEPENDS ${STUB})
