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

include(cmake/stub-flags.cmake)

# The stub's layout: its ELF header and two program headers, the package
# block, the inflater with the compressed program, and from the archive
# offset on the room in which the program is inflated, at the addresses to
# which it is linked. The tests read the base from here; pack-stub writes
# the headers, and refuses a program whose block is not right after them.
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
  # No build identifier note: nothing looks the stub up by one.
  -Wl,--build-id=none
  ${STUB_FAMILY_LINK_OPTIONS})

# The start and memory functions must not be turned into calls of themselves
# (LLVM leaves functions of those names alone by itself).
set_source_files_properties(${CMAKE_SOURCE_DIR}/platform/linux/start.cpp ${TARGET_FOLDER}/copies.cpp
  PROPERTIES COMPILE_OPTIONS "${STUB_MEMORY_FUNCTION_OPTIONS}")

# Everything but the package block is optimised across files. The block
# stays out of it: otherwise its values are folded into the code that reads
# them, and the packer would patch one copy of the picture of two.
add_library(mox-stub-block OBJECT format/package_data.cpp)
add_dependencies(mox-stub-block default-picture)
target_include_directories(mox-stub-block PRIVATE ${CMAKE_SOURCE_DIR} ${GENERATED} ${TARGET_FOLDER})
target_compile_options(mox-stub-block PRIVATE ${STUB_COMPILE_OPTIONS} -g)

# The program, at its link addresses: addr2line reads this one.
set(STUB_CODE_SOURCES ${INSTALLER_SOURCES} installer/main.cpp platform/linux/start.cpp ${TARGET_FOLDER}/entry.cpp
  ${TARGET_FOLDER}/copies.cpp)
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
  platform/linux/inflate/start_${CMAKE_SYSTEM_PROCESSOR}.cpp platform/linux/inflate/calls_${CMAKE_SYSTEM_PROCESSOR}.cpp
  ${STUB_PACKED})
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
  DEPENDS mox-stub-unstripped mox-stub-inflater pack-stub
  VERBATIM)
# Every build says the stub's size and room, and fails while it is over.
add_custom_target(mox-stub ALL
  COMMAND ${CMAKE_COMMAND} -DSTUB=${STUB} -DBUDGET=${STUB_BUDGET} -DNAME=${STUB_TARGET_NAME} -DSTRICT=1
          "-DCOMPILER=${CMAKE_CXX_COMPILER_ID} ${CMAKE_CXX_COMPILER_VERSION}" -P ${CMAKE_SOURCE_DIR}/cmake/stub-size.cmake
  DEPENDS ${STUB}
  VERBATIM)
