# What `cmake --install` puts under the prefix (--prefix and DESTDIR apply);
# the Debian package (debian/) is the same install under /usr:
#
#   games/NAME, each game of games.txt          (add_game)
#   share/games/pcgames/*.spr                   (data/), found from games/ as ../share/games/pcgames
#   share/games/pcgames/dos/*.COM *.SPR         the DOS programs, to copy to a DOS disk
#   share/doc/pcgames/                          licence and user documents
#   share/man/man6/PROGRAM.6.gz
#   share/applications/ID.desktop, share/metainfo/ID.metainfo.xml
#   share/icons/hicolor/SIZExSIZE/apps/ID.png
#
# ID is the program's reverse-DNS name, PCGAMES_APP_ID_PREFIX.PROGRAM. The
# target uninstall removes what the last install from this build folder
# put in place (uninstall.cmake).

set(PCGAMES_APP_ID_PREFIX "io.github.pcgames")
set(PCGAMES_RELEASE_DATE "2026-12-22")
set(PCGAMES_ICON_SIZES 16 32 48 64 128 256)
set(PCGAMES_SCREENSHOT_URL "" CACHE STRING
    "Web address where the screenshots in <build>/screenshots are published; empty: none in the AppStream files")

set(PACKAGING_DIR ${CMAKE_CURRENT_LIST_DIR})
set(PACKAGING_OUT ${CMAKE_BINARY_DIR}/packaging)
set(PCGAMES_DOC_DIR ${CMAKE_INSTALL_DATADIR}/doc/pcgames)

# Who holds the copyright, as the licence names it: the AppStream files'
# developer.
file(READ ${PROJECT_SOURCE_DIR}/LICENSE license)
string(REGEX MATCH "\nCopyright \\(c\\) ([^\n]*)" unused "${license}")
string(REGEX REPLACE "^[0-9, -]+ " "" PCGAMES_COPYRIGHT_HOLDER "${CMAKE_MATCH_1}")

add_executable(screenshot ${PACKAGING_DIR}/screenshot.cpp)
target_link_libraries(screenshot PRIVATE host_frontend)
file(MAKE_DIRECTORY ${PACKAGING_OUT}/snapshots ${CMAKE_BINARY_DIR}/screenshots)

# add_gzip_command(FILE): FILE.gz made from FILE at build time.
find_program(GZIP gzip REQUIRED)
function(add_gzip_command file)
    get_filename_component(name ${file} NAME)
    add_custom_command(OUTPUT ${file}.gz
        COMMAND ${CMAKE_COMMAND} -DGZIP=${GZIP} -DFROM=${file} -DTO=${file}.gz -P ${PACKAGING_DIR}/gzip.cmake
        DEPENDS ${file} ${PACKAGING_DIR}/gzip.cmake
        COMMENT "Compressing ${name}"
        VERBATIM)
endfunction()

# Per game, from games.txt: the desktop entry, AppStream file, manual page,
# icons and screenshot.
foreach(program IN LISTS PCGAMES_GAMES)
    set(id ${PCGAMES_APP_ID_PREFIX}.${program})
    set(APP_ID ${id})
    set(APP_PROGRAM ${program})
    foreach(field NAME GENERIC_NAME SUMMARY CATEGORIES KEYWORDS)
        set(APP_${field} "${${program}_${field}}")
    endforeach()
    set(APP_DESCRIPTION "")
    foreach(paragraph IN LISTS ${program}_DESCRIPTION)
        string(APPEND APP_DESCRIPTION "    <p>${paragraph}</p>\n")
    endforeach()
    # What the content rating adds to the advertising all the games show.
    set(APP_CONTENT_ATTRIBUTES "")
    foreach(rating IN LISTS ${program}_CONTENT_RATING)
        if(NOT rating MATCHES "^([a-z-]+) ([a-z]+)$")
            message(FATAL_ERROR "games.txt: ${program}'s content-rating '${rating}' is not ATTRIBUTE VALUE")
        endif()
        string(APPEND APP_CONTENT_ATTRIBUTES
            "    <content_attribute id=\"${CMAKE_MATCH_1}\">${CMAKE_MATCH_2}</content_attribute>\n")
    endforeach()
    set(APP_SCREENSHOTS "")
    if(PCGAMES_SCREENSHOT_URL)
        set(APP_SCREENSHOTS
            "  <screenshots>\n    <screenshot type=\"default\">\n      <caption>A game of ${APP_NAME}</caption>\n      <image>${PCGAMES_SCREENSHOT_URL}/${program}.png</image>\n    </screenshot>\n  </screenshots>\n")
    endif()
    configure_file(${PACKAGING_DIR}/program.desktop.in ${PACKAGING_OUT}/${id}.desktop @ONLY)
    configure_file(${PACKAGING_DIR}/program.metainfo.xml.in ${PACKAGING_OUT}/${id}.metainfo.xml @ONLY)
    install(FILES ${PACKAGING_OUT}/${id}.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
    install(FILES ${PACKAGING_OUT}/${id}.metainfo.xml DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)

    # The manual page: the program's own part in a frame common to all.
    set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${PACKAGING_DIR}/man/${program}.6.part)
    file(READ ${PACKAGING_DIR}/man/${program}.6.part APP_MAN_PART)
    string(STRIP "${APP_MAN_PART}" APP_MAN_PART)
    string(TOUPPER ${program} APP_UPPER)
    set(others ${PCGAMES_GAMES})
    list(REMOVE_ITEM others ${program})
    list(TRANSFORM others APPEND " (6)")
    list(TRANSFORM others PREPEND ".BR ")
    string(REPLACE ";" ",\n" APP_SEE_ALSO "${others}")
    configure_file(${PACKAGING_DIR}/man/program.6.in ${PACKAGING_OUT}/man/${program}.6 @ONLY)
    add_gzip_command(${PACKAGING_OUT}/man/${program}.6)
    install(FILES ${PACKAGING_OUT}/man/${program}.6.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man6)

    # The icons, drawn from the program's own pictures.
    set(icons "")
    set(icon_arguments "")
    foreach(size ${PCGAMES_ICON_SIZES})
        set(icon ${PACKAGING_OUT}/icons/${size}x${size}/apps/${id}.png)
        list(APPEND icons ${icon})
        list(APPEND icon_arguments --icon ${size} ${icon})
        file(MAKE_DIRECTORY ${PACKAGING_OUT}/icons/${size}x${size}/apps)
        install(FILES ${icon} DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}x${size}/apps)
    endforeach()
    set(source ${PROJECT_SOURCE_DIR}/data/${program}.txt)
    add_custom_command(OUTPUT ${icons}
        COMMAND sprc ${source} ${icon_arguments}
        DEPENDS sprc ${source}
        COMMENT "Drawing the icons of ${program}"
        VERBATIM)

    # The screenshot: a snapshot of the headless runner in a game, as the
    # window shows it.
    set(shot ${CMAKE_BINARY_DIR}/screenshots/${program}.png)
    add_custom_command(OUTPUT ${shot}
        COMMAND ${program} --script ${PACKAGING_DIR}/screenshots/${program}.keys --snap-dir ${PACKAGING_OUT}/snapshots
        COMMAND screenshot ${PACKAGING_OUT}/snapshots/${program}.png ${shot}
        DEPENDS ${program} ${program}_sprites screenshot ${PACKAGING_DIR}/screenshots/${program}.keys
        COMMENT "Taking the screenshot of ${program}"
        VERBATIM)

    add_custom_target(${program}_installed_files ALL
        DEPENDS ${icons} ${shot} ${PACKAGING_OUT}/man/${program}.6.gz)
endforeach()

# The DOS programs beside their sprite files, as on a DOS disk.
if(PCGAMES_DOS)
    foreach(program IN LISTS PCGAMES_GAMES)
        string(TOUPPER ${program} upper)
        install(FILES ${DOS_DISK_DIR}/${upper}.COM ${DOS_DISK_DIR}/${upper}.SPR
                DESTINATION ${PCGAMES_DATA_DIR}/dos)
    endforeach()
endif()

install(FILES
    ${PROJECT_SOURCE_DIR}/LICENSE
    ${PROJECT_SOURCE_DIR}/README.md
    ${PROJECT_SOURCE_DIR}/docs/dos.md
    ${PROJECT_SOURCE_DIR}/docs/scripts.md
    DESTINATION ${PCGAMES_DOC_DIR})

# Where this install went, for the target uninstall: CMake lists the files
# it installed in install_manifest.txt under their prefix, but not the
# DESTDIR that staged them elsewhere. Two lines: DESTDIR (may be empty) and
# the prefix.
install(CODE "file(WRITE \"${CMAKE_BINARY_DIR}/install_root.txt\" \"\$ENV{DESTDIR}\\n\${CMAKE_INSTALL_PREFIX}\\n\")")
add_custom_target(uninstall
    COMMAND ${CMAKE_COMMAND} -DBUILD_DIR=${CMAKE_BINARY_DIR} -P ${PACKAGING_DIR}/uninstall.cmake
    COMMENT "Removing what the last install from ${CMAKE_BINARY_DIR} put in place"
    VERBATIM)
