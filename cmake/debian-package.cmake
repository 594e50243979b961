# The Debian package of what cmake/install.cmake installs: `cpack -G DEB` in
# the build folder, or the `package` target. Its dependencies are read from
# the shared libraries the tool links, by dpkg-shlibdeps (Debian dpkg-dev).
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME mox)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_CONTACT "mox maintainers <mox@example.org>" CACHE STRING
  "the Maintainer field of the Debian package: name <address>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "maker of self-extracting text-mode installers")
# Wrapped here: the control file keeps the lines as they are given.
set(CPACK_PACKAGE_DESCRIPTION
  "mox-pack turns eight files and folders into one executable installer. Run
in a terminal, the installer shows a full-screen 80x25 colour picture with
status lamps, asks for a destination directory, shows the release's name,
date and time, unpacks the package with a progress bar and a scrolling log,
and runs the release's information program. It is a DOS program at heart
and runs on Linux on a small virtual DOS machine of its own.

mox-pack also lists and checks a packed installer and renders its picture
as a PNG.")
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION devel)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# Stripped, as cmake --install strips it; folder modes made plain before packing.
set(CPACK_STRIP_FILES ON)
set(CPACK_PRE_BUILD_SCRIPTS ${CMAKE_SOURCE_DIR}/cmake/package-folder-modes.cmake)
include(CPack)
