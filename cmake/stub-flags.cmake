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
  # The bytes each saves in the compressed stub with GCC 12 on x86-64, on
  # arm64 and with GCC 11, when it alone is taken out of the whole set. 32,
  # 132 and 67: a function called once stays a function of its own; inlining
  # the long steps of the main sequence into it costs more in register
  # moves.
  stub_flag(-fno-inline-functions-called-once)
  # 30, 0 and 61: the optimisations that cost compile time, here bytes too.
  stub_flag(-fno-expensive-optimizations)
  # 84, 44, 65 and 178, 180, 166: values computed once before a loop, and
  # loads and stores moved out of it, take registers that the calls in the
  # loop then save.
  stub_flag(-fno-tree-loop-im)
  stub_flag(-fno-move-loop-invariants)
  # 75, none on arm64, 55: nothing in the stub needs a stack aligned to more
  # than 8 bytes, and no C library beside it assumes more: no padding of
  # each frame.
  stub_flag(-mpreferred-stack-boundary=3)
  # 391, 176 and 311: instructions stay in the order in which they were
  # chosen after registers are given: the same steps then make the same
  # bytes in every place, which the compression finds again.
  stub_flag(-fno-schedule-insns2)
  # 94, 260 and 135: a function declared inline, or small enough, is inlined
  # up to this size: the steps called from one place keep their arguments in
  # the caller's registers.
  stub_flag(--param=max-inline-insns-single=400)
  # 20, 152, 47 and 43, -28, 23: each function saves the registers it uses
  # at its start, not on some paths only, and values live across calls in
  # the registers that calls keep: fewer moves around the calls.
  stub_flag(-fno-shrink-wrap)
  stub_flag(-fno-caller-saves)
  # 21, 112 and 19: a loop's final value is not computed again after it from
  # its count, with longer instructions than the value already at hand.
  stub_flag(-fno-tree-scev-cprop)
  # 58, -20 and 76: branches stay branches, not conditional moves of both
  # values.
  stub_flag(-fno-if-conversion)
  # 40, 0 and 22: a value is not folded into the addressing forms of its
  # uses, longer than the register already holding it.
  stub_flag(-fno-forward-propagate)
  # 17, 0, 38 and 18, -4, 20: what two paths share stays in each, and their
  # common tails are not merged: either takes moves that bring both paths'
  # values into the same registers.
  stub_flag(-fno-code-hoisting)
  stub_flag(-fno-tree-tail-merge)
  # 80 on arm64: GCC for aarch64 keeps a frame pointer at -Oz; nothing here
  # walks the stack. x86-64 omits it already.
  stub_flag(-fomit-frame-pointer)
  # 19 and 8, x86 only: leaf functions adjust the stack pointer rather than
  # address below it, in shorter forms.
  stub_flag(-mno-red-zone)
  # 480, aarch64 only: the whole stub lies within a megabyte of its base, so
  # one instruction reaches any of its symbols, not an address in two; a
  # stub that outgrew it would fail to link.
  stub_flag(-mcmodel=tiny)
  # Optimised across files as one unit.
  set(STUB_LTO_OPTIONS -flto -flto-partition=one)
  # The stub's one segment is writable and executable on purpose; binutils
  # from 2.39 on warn of it, unless told so.
  check_linker_flag(CXX -Wl,--no-warn-rwx-segments stub_ld_rwx_warning)
  if(stub_ld_rwx_warning)
    set(STUB_FAMILY_LINK_OPTIONS -Wl,--no-warn-rwx-segments)
  endif()
  # 15 on x86-64 and 4 on aarch64: the functions laid out in the order of
  # their names rather than as the compiler emits them, which compresses better.
  check_linker_flag(CXX -Wl,--sort-section=name stub_ld_sort_by_name)
  if(stub_ld_sort_by_name)
    list(APPEND STUB_FAMILY_LINK_OPTIONS -Wl,--sort-section=name)
  endif()
  set(STUB_MEMORY_FUNCTION_OPTIONS -fno-tree-loop-distribute-patterns)
elseif(CMAKE_CXX_COMPILER_ID STREQUAL "Clang")
  stub_flag(-Oz)
  # The bytes each saves with clang 19, taken out alone from the whole set.
  # 42: no vector registers: structures are copied through the general ones,
  # in shorter instructions.
  stub_flag(-mgeneral-regs-only)
  set(STUB_LTO_OPTIONS -flto)
  # Optimised across files by lld, which links LLVM's bitcode itself.
  set(STUB_FAMILY_LINK_OPTIONS -fuse-ld=lld)
else()
  message(FATAL_ERROR "the installer stub has no flags for ${CMAKE_CXX_COMPILER_ID} compilers (${CMAKE_CXX_COMPILER}): use GCC or Clang")
endif()
