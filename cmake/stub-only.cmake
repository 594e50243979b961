# The build of one stub for another processor, run by the main build
# (cmake/cross-stub.cmake), which hands over the host's tools it built and the
# default picture it drew: neither can run or be drawn by a cross compiler.
add_executable(pack-stub IMPORTED)
set_target_properties(pack-stub PROPERTIES IMPORTED_LOCATION ${MOX_PACK_STUB})
add_custom_command(
  OUTPUT ${GENERATED}/default_picture.inc
  COMMAND ${CMAKE_COMMAND} -E copy ${MOX_HOST_GENERATED}/default_picture.inc ${GENERATED}/default_picture.inc
  DEPENDS ${MOX_HOST_GENERATED}/default_picture.inc)
add_custom_target(default-picture DEPENDS ${GENERATED}/default_picture.inc)
include(cmake/stub.cmake)
