# The installer's sources, one glob a folder. The portable part and the
# platform code that both builds share are the same files in both; each
# backend (the Linux virtual machine, real DOS) adds its own folder, and the
# Linux backend the folder of the processor it is built for, whose host_calls.h
# its include path finds.
file(GLOB PORTABLE_SOURCES CONFIGURE_DEPENDS
  ${CMAKE_SOURCE_DIR}/installer/*.cpp ${CMAKE_SOURCE_DIR}/package/*.cpp ${CMAKE_SOURCE_DIR}/screen/*.cpp
  ${CMAKE_SOURCE_DIR}/editor/*.cpp ${CMAKE_SOURCE_DIR}/format/*.cpp
  ${CMAKE_SOURCE_DIR}/platform/*.cpp ${CMAKE_SOURCE_DIR}/platform/pc/*.cpp ${CMAKE_SOURCE_DIR}/platform/dos/*.cpp)
set(TARGET_FOLDER ${CMAKE_SOURCE_DIR}/platform/linux/${CMAKE_SYSTEM_PROCESSOR})
if(NOT EXISTS ${TARGET_FOLDER}/host_calls.h)
  message(FATAL_ERROR "the Linux virtual machine has no host calls for the processor ${CMAKE_SYSTEM_PROCESSOR}")
endif()
file(GLOB_RECURSE LINUX_BACKEND_SOURCES CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/platform/linux/*.cpp)
# The stub's inflater runs before the program and is built apart from it.
list(FILTER LINUX_BACKEND_SOURCES EXCLUDE REGEX "/platform/linux/(x86_64|aarch64|inflate)/")
list(APPEND LINUX_BACKEND_SOURCES ${TARGET_FOLDER}/host.cpp)
file(GLOB REALDOS_BACKEND_SOURCES CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/platform/realdos/*.cpp)
# The Linux build's sources but the entry points (the installer's main, the
# stub's own start, its entry and copies), which the stub adds and the test
# library leaves out.
set(INSTALLER_SOURCES ${PORTABLE_SOURCES} ${LINUX_BACKEND_SOURCES})
list(REMOVE_ITEM INSTALLER_SOURCES ${CMAKE_SOURCE_DIR}/installer/main.cpp ${CMAKE_SOURCE_DIR}/platform/linux/start.cpp)
