# The stub's compiler flags, for each compiler family that has a set here;
# configure refuses any other. Each flag that makes the stub smaller is
# probed and kept only where the compiler takes it; each has the bytes it
# saves in the compressed stub beside it, as measured when it was added.
include(CheckCXXCompilerFlag)
include(CheckLinkerFlag)

# What the stub is, with every compiler: a program without a C or C++
# run-time library, linked at a fixed address.
set(STUB_COMPILE_OPTIONS
  # No C library beside it: the compiler may call only memmove, memcpy,
  # memset, memcmp and strlen, which platform/linux/start.cpp gives.
  -ffreestanding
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
  -Wall -Wextra)

# Adds the first of the given flags that the compiler takes.
function(stub_flag)
  foreach(flag ${ARGN})
    string(MAKE_C_IDENTIFIER "stub_flag${flag}" probe)
    check_cxx_compiler_flag(${flag} ${probe})
    if(${probe})
      set(STUB_COMPILE_OPTIONS ${STUB_COMPILE_OPTIONS} ${flag} PARENT_SCOPE)
      return()
    endif()
  endforeach()
endfunction()

if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
  # Smallest code; GCC before 12 knows only -Os.
  stub_flag(-Oz -Os)
  # Data aligned as the ABI needs it, to 16 bytes at most, not to cache
  # lines: the package block follows the stub's 176 bytes of headers. An x86
  # flag: GCC for aarch64 aligns no more than the ABI asks at -Oz already.
  stub_flag(-malign-data=abi)
  # The bytes each saves with GCC 12, alone against -Oz and the flags above.
  # 77: a function called once stays a function of its own; inlining the
  # long steps of the main sequence into it costs more in register moves.
  stub_flag(-fno-inline-functions-called-once)
  # 82: the optimisations that cost compile time, here bytes too.
  stub_flag(-fno-expensive-optimizations)
  # 56 and 52: values computed once before a loop, and loads and stores
  # moved out of it, take registers that the calls in the loop then save.
  stub_flag(-fno-tree-loop-im)
  stub_flag(-fno-move-loop-invariants)
  # 53: nothing in the stub needs a stack aligned to more than 8 bytes, and
  # no C library beside it assumes more: no padding of each frame.
  stub_flag(-mpreferred-stack-boundary=3)
  # Optimised across files as one unit.
  set(STUB_LTO_OPTIONS -flto -flto-partition=one)
  # The stub's one segment is writable and executable on purpose; binutils
  # from 2.39 on warn of it, unless told so.
  check_linker_flag(CXX -Wl,--no-warn-rwx-segments stub_ld_rwx_warning)
  if(stub_ld_rwx_warning)
    set(STUB_FAMILY_LINK_OPTIONS -Wl,--no-warn-rwx-segments)
  endif()
  set(STUB_MEMORY_FUNCTION_OPTIONS -fno-tree-loop-distribute-patterns)
elseif(CMAKE_CXX_COMPILER_ID STREQUAL "Clang")
  stub_flag(-Oz)
  set(STUB_LTO_OPTIONS -flto)
  # Optimised across files by lld, which links LLVM's bitcode itself.
  set(STUB_FAMILY_LINK_OPTIONS -fuse-ld=lld)
else()
  message(FATAL_ERROR "the installer stub has no flags for ${CMAKE_CXX_COMPILER_ID} compilers (${CMAKE_CXX_COMPILER}): use GCC or Clang")
endif()
