# Run by CPack between staging and packing the Debian package: Debian keeps
# the programs of its games in /usr/games, so they move there from
# /usr/bin. They find their sprite files in ../share/pcgames from either.
set(staged ${CPACK_TEMPORARY_DIRECTORY}${CPACK_PACKAGING_INSTALL_PREFIX})
file(MAKE_DIRECTORY ${staged}/games)
foreach(program ${CPACK_PCGAMES_PROGRAMS})
    file(RENAME ${staged}/bin/${program} ${staged}/games/${program})
endforeach()
file(GLOB left ${staged}/bin/*)
if(NOT left)
    file(REMOVE_RECURSE ${staged}/bin)
endif()
