# The Debian package: `cpack -G DEB` in a release build folder makes
# pcgames_VERSION_ARCH.deb with everything `cmake --install` installs,
# under /usr, the programs in /usr/games as Debian has it. Its dependencies come from the shared libraries the programs
# actually link (dpkg-shlibdeps).
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME pcgames)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_VENDOR "${PCGAMES_COPYRIGHT_HOLDER}")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "three small keyboard games of the DOS days")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION games)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_MAINTAINER "${PCGAMES_MAINTAINER}")
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# Below the summary line; CPack indents it and marks the empty line.
set(CPACK_DEBIAN_PACKAGE_DESCRIPTION
    "kelda plays Reversi against you on boards of 4 to 19 squares, with ten grid
patterns and a look-ahead of one to four moves; lorim plays five in a row on
a Go board of 7 to 19 points, with a variant in which four in a line loses;
skarn is a one-screen action game in which Kiro collects hearts while mines
fall.

The games run on an emulated PC, in a window with the PC speaker's sound or
headless from a key script. The package also holds the same games as DOS
programs, to copy to a DOS disk.")
set(CPACK_PRE_BUILD_SCRIPTS ${CMAKE_CURRENT_LIST_DIR}/debian/games_dir.cmake)
set(CPACK_PCGAMES_PROGRAMS ${PCGAMES_PROGRAMS})
include(CPack)
