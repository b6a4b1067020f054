# Reads games.txt, the one list of the games, for the host build, the DOS
# programs and the game pages (each project includes this file):
#
#   PCGAMES_GAMES          the programs, in the order of the file
#   PCGAMES_GAME_FOLDERS   their source folders, in the same order
#   NAME_FIELD             each field of the game NAME, its name in capitals
#                          with _ for - (kelda_FOLDER, kelda_PAGE_TITLE); a
#                          list field as a CMake list
#   FOLDER_sources         the game's sources with their paths, entry.cpp
#                          not among them
#   FOLDER_entry           its entry.cpp
#
# A line the file does not allow, or a game without a field it needs, stops
# the configure with the line or the field.
set(PCGAMES_REGISTRY ${CMAKE_CURRENT_LIST_DIR}/games.txt)
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${PCGAMES_REGISTRY})

set(pcgames_list_fields DESCRIPTION CONTENT_RATING PAGE_TITLE_KEY PAGE_PLAY_KEY)
set(pcgames_single_fields FOLDER SOURCES PLAY_HELP NAME GENERIC_NAME SUMMARY CATEGORIES KEYWORDS
    PAGE_TITLE PAGE_ABOUT PAGE_PLAY_CENTRE)
set(pcgames_optional_fields CONTENT_RATING)

# pcgames_registry_error(LINE_NUMBER MESSAGE...): stops the configure, naming
# the registry's line.
function(pcgames_registry_error line_number)
    string(JOIN "" text ${ARGN})
    message(FATAL_ERROR "${PCGAMES_REGISTRY}:${line_number}: ${text}")
endfunction()

# The file is cut into lines by hand: file(STRINGS) would join the lines
# between a [ and a ].
file(READ ${PCGAMES_REGISTRY} pcgames_text)
set(PCGAMES_GAMES "")
set(PCGAMES_GAME_FOLDERS "")
set(pcgames_game "")
set(pcgames_line_number 0)
while(NOT pcgames_text STREQUAL "")
    math(EXPR pcgames_line_number "${pcgames_line_number} + 1")
    string(FIND "${pcgames_text}" "\n" pcgames_end)
    if(pcgames_end EQUAL -1)
        set(pcgames_line "${pcgames_text}")
        set(pcgames_text "")
    else()
        string(SUBSTRING "${pcgames_text}" 0 ${pcgames_end} pcgames_line)
        math(EXPR pcgames_end "${pcgames_end} + 1")
        string(SUBSTRING "${pcgames_text}" ${pcgames_end} -1 pcgames_text)
    endif()
    if(pcgames_line STREQUAL "" OR pcgames_line MATCHES "^#")
        continue()
    endif()
    if(NOT pcgames_line MATCHES "^([a-z-]+) (.+)$")
        pcgames_registry_error(${pcgames_line_number} "not a field and its value: '${pcgames_line}'")
    endif()
    set(pcgames_value "${CMAKE_MATCH_2}")
    string(TOUPPER "${CMAKE_MATCH_1}" pcgames_field)
    string(REPLACE "-" "_" pcgames_field "${pcgames_field}")
    if(pcgames_field STREQUAL "GAME")
        if(NOT pcgames_value MATCHES "^[a-z][a-z0-9]*$" OR pcgames_value IN_LIST PCGAMES_GAMES)
            pcgames_registry_error(${pcgames_line_number} "'${pcgames_value}' is not a new game's name (lower-case letters and digits)")
        endif()
        set(pcgames_game ${pcgames_value})
        list(APPEND PCGAMES_GAMES ${pcgames_game})
        foreach(pcgames_field IN LISTS pcgames_list_fields pcgames_single_fields)
            set(${pcgames_game}_${pcgames_field} "")
        endforeach()
        continue()
    endif()
    if(pcgames_game STREQUAL "")
        pcgames_registry_error(${pcgames_line_number} "a field before the first game line")
    endif()
    if(pcgames_field IN_LIST pcgames_list_fields)
        if(pcgames_value MATCHES ";")
            pcgames_registry_error(${pcgames_line_number} "a list field's item may not hold a ';'")
        endif()
        list(APPEND ${pcgames_game}_${pcgames_field} "${pcgames_value}")
    elseif(pcgames_field IN_LIST pcgames_single_fields)
        if(NOT "${${pcgames_game}_${pcgames_field}}" STREQUAL "")
            pcgames_registry_error(${pcgames_line_number} "${pcgames_game} has a second '${CMAKE_MATCH_1}'")
        endif()
        set(${pcgames_game}_${pcgames_field} "${pcgames_value}")
    else()
        pcgames_registry_error(${pcgames_line_number} "no field is called '${CMAKE_MATCH_1}'")
    endif()
endwhile()
if(PCGAMES_GAMES STREQUAL "")
    message(FATAL_ERROR "${PCGAMES_REGISTRY} names no game")
endif()

foreach(pcgames_game IN LISTS PCGAMES_GAMES)
    foreach(pcgames_field IN LISTS pcgames_list_fields pcgames_single_fields)
        if("${${pcgames_game}_${pcgames_field}}" STREQUAL "" AND NOT pcgames_field IN_LIST pcgames_optional_fields)
            string(TOLOWER ${pcgames_field} pcgames_name)
            string(REPLACE "_" "-" pcgames_name ${pcgames_name})
            message(FATAL_ERROR "${PCGAMES_REGISTRY}: ${pcgames_game} has no '${pcgames_name}'")
        endif()
    endforeach()
    set(pcgames_folder ${${pcgames_game}_FOLDER})
    list(APPEND PCGAMES_GAME_FOLDERS ${pcgames_folder})
    separate_arguments(${pcgames_folder}_sources UNIX_COMMAND "${${pcgames_game}_SOURCES}")
    list(TRANSFORM ${pcgames_folder}_sources PREPEND ${CMAKE_CURRENT_LIST_DIR}/${pcgames_folder}/)
    set(${pcgames_folder}_entry ${CMAKE_CURRENT_LIST_DIR}/${pcgames_folder}/entry.cpp)
endforeach()

# The files of a role that every game has: in its folder, and beside the
# other games' elsewhere (NAME for the program's name).
set(PCGAMES_FOLDER_ROLE_FILES game.h game.cpp program.h program.cpp entry.cpp texts.h texts.cpp
    title.h title.cpp play.h play.cpp display.h display.cpp)
set(PCGAMES_ROLE_FILES data/NAME.txt packaging/man/NAME.6.part packaging/screenshots/NAME.keys)

# pcgames_require_role_files(ROLE_FILE...): stops the configure at the first
# game that lacks one of the files, paths from the source root with NAME
# for the game's name and FOLDER for its folder.
function(pcgames_require_role_files)
    foreach(game IN LISTS PCGAMES_GAMES)
        foreach(pattern IN LISTS ARGN)
            string(REPLACE "NAME" ${game} file ${pattern})
            string(REPLACE "FOLDER" ${${game}_FOLDER} file ${file})
            if(NOT EXISTS ${CMAKE_CURRENT_FUNCTION_LIST_DIR}/${file})
                message(FATAL_ERROR "The game ${game} lacks its ${file} (games.txt lists the game; "
                    "docs/architecture.md says what each file holds)")
            endif()
        endforeach()
    endforeach()
endfunction()
