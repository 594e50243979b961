# What `cmake --install` puts below the prefix: the tool, which carries the
# stub and the default picture inside it, its manual page, and the documents
# a release maker starts from. Nothing installed refers back to the build tree.
include(GNUInstallDirs)

# The folders that the install makes are open to everyone whatever the umask
# of the one who installs, as `install -d` makes them (mkdir would apply the
# umask to CMake's default modes); folders that are there already keep their
# modes. Made here, parents first, before any file is installed.
set(INSTALL_FOLDERS .)
foreach(folder ${CMAKE_INSTALL_BINDIR} ${CMAKE_INSTALL_MANDIR}/man1 ${CMAKE_INSTALL_DOCDIR})
  set(path "")
  string(REPLACE "/" ";" parts ${folder})
  foreach(part ${parts})
    string(APPEND path "${part}")
    list(APPEND INSTALL_FOLDERS ${path})
    string(APPEND path "/")
  endforeach()
endforeach()
list(REMOVE_DUPLICATES INSTALL_FOLDERS)
install(CODE "set(INSTALL_FOLDERS ${INSTALL_FOLDERS})")
install(CODE [[
  foreach(folder ${INSTALL_FOLDERS})
    set(path "$ENV{DESTDIR}${CMAKE_INSTALL_PREFIX}/${folder}")
    if(NOT EXISTS "${path}")
      file(MAKE_DIRECTORY "${path}")
      file(CHMOD "${path}" PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE
           WORLD_READ WORLD_EXECUTE)
    endif()
  endforeach()
]])

# The manual page carries the project's version; it is installed compressed,
# as manual pages are on Debian.
set(MANUAL ${CMAKE_BINARY_DIR}/mox-pack.1)
configure_file(${CMAKE_SOURCE_DIR}/packer/mox-pack.1.in ${MANUAL} @ONLY)
find_program(GZIP gzip REQUIRED)
add_custom_command(
  OUTPUT ${MANUAL}.gz
  COMMAND ${GZIP} -9 -n -k -f ${MANUAL}
  DEPENDS ${MANUAL}
  VERBATIM)
add_custom_target(manual ALL DEPENDS ${MANUAL}.gz)

# The installed tool is stripped: its debug information would name the
# source and build folders.
install(CODE "set(CMAKE_INSTALL_DO_STRIP TRUE)")
install(TARGETS mox-pack RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
install(FILES ${MANUAL}.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
install(FILES ${CMAKE_SOURCE_DIR}/README.md DESTINATION ${CMAKE_INSTALL_DOCDIR})
install(FILES ${CMAKE_BINARY_DIR}/default-picture.bin DESTINATION ${CMAKE_INSTALL_DOCDIR})
