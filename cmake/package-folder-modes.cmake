# Run by CPack on the package's staging tree before it is packed: every folder
# in the package is open to everyone, whatever the umask of the one who built
# it, as a Debian package's folders must be. The install makes its own folders
# so (cmake/install.cmake); this also covers the prefix, which CPack makes.
file(GLOB_RECURSE entries LIST_DIRECTORIES true "${CPACK_TEMPORARY_DIRECTORY}/*")
foreach(entry ${entries})
  if(IS_DIRECTORY "${entry}" AND NOT IS_SYMLINK "${entry}")
    file(CHMOD "${entry}" PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE
         WORLD_READ WORLD_EXECUTE)
  endif()
endforeach()
