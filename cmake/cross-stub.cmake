# The stub for the other processor (arm64 on an x86-64 machine, x86-64 on an
# arm64 one), from the same sources with its cross compiler, in a build of its
# own below this one (the top-level file with MOX_STUB_ONLY). That build runs
# every time, so that a change of any source reaches it, and then does only
# what changed.
include(ExternalProject)
set(OTHER_PROCESSOR_x86_64 aarch64)
set(OTHER_PROCESSOR_aarch64 x86_64)
set(OTHER_PROCESSOR ${OTHER_PROCESSOR_${CMAKE_SYSTEM_PROCESSOR}})
set(OTHER_TARGET ${STUB_TARGET_NAME_${OTHER_PROCESSOR}})
find_program(OTHER_CXX ${OTHER_PROCESSOR}-linux-gnu-g++)
if(NOT OTHER_CXX)
  string(REPLACE _ - package ${OTHER_PROCESSOR})
  message(FATAL_ERROR "the ${OTHER_PROCESSOR} installer stub needs ${OTHER_PROCESSOR}-linux-gnu-g++ (Debian: g++-${package}-linux-gnu)")
endif()
set(OTHER_STUB_BUILD ${CMAKE_BINARY_DIR}/stub-${OTHER_PROCESSOR})
set(OTHER_STUB ${OTHER_STUB_BUILD}/stub/mox-stub)
set(OTHER_PROGRAM ${OTHER_STUB_BUILD}/mox-stub-unstripped)
ExternalProject_Add(mox-stub-${OTHER_PROCESSOR}
  SOURCE_DIR ${CMAKE_SOURCE_DIR}
  BINARY_DIR ${OTHER_STUB_BUILD}
  CMAKE_ARGS -DCMAKE_TOOLCHAIN_FILE=${CMAKE_SOURCE_DIR}/cmake/${OTHER_PROCESSOR}-linux-gnu.cmake
             -DCMAKE_BUILD_TYPE=${CMAKE_BUILD_TYPE} -DMOX_STUB_ONLY=ON -DMOX_HOST_GENERATED=${GENERATED}
             -DMOX_PACK_STUB=$<TARGET_FILE:pack-stub>
  BUILD_ALWAYS ON
  BUILD_BYPRODUCTS ${OTHER_STUB} ${OTHER_PROGRAM}
  INSTALL_COMMAND ""
  DEPENDS pack-stub default-picture)

# Each processor's stub and the target that builds it, for mox-pack and the tests.
set(STUB_${CMAKE_SYSTEM_PROCESSOR} ${STUB})
set(STUB_TARGET_${CMAKE_SYSTEM_PROCESSOR} mox-stub)
set(STUB_${OTHER_PROCESSOR} ${OTHER_STUB})
set(STUB_TARGET_${OTHER_PROCESSOR} mox-stub-${OTHER_PROCESSOR})
