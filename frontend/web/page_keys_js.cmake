# Writes the page's key constants from the program's page_keys.h and the
# kinds of screen from platform/pc.h, so that the page and the program read
# the same bits, events and screens from one source:
#
#   cmake -DHEADER=page_keys.h -DPC_HEADER=pc.h -DOUT=page_keys.js -P page_keys_js.cmake
#
# PcPageKeys.modifier holds each PageModifier (page_left_alt as leftAlt),
# PcPageKeys.event each PageKeyEvent (all_up as allUp), PcPageKeys.screen
# each PcScreenKind (pc_screen_question as question). An enum that is
# missing, empty or has a value other than a plain number stops the build.
cmake_minimum_required(VERSION 3.25)
if(NOT HEADER OR NOT PC_HEADER OR NOT OUT)
    message(FATAL_ERROR "usage: cmake -DHEADER=page_keys.h -DPC_HEADER=pc.h -DOUT=page_keys.js -P page_keys_js.cmake")
endif()

# js_members(FILE ENUM_PATTERN STRIP_PREFIX OUT): the enum's members as
# "name: value" lines, its names in camelCase without the prefix.
function(js_members file pattern prefix out)
    file(READ ${file} header)
    set(HEADER ${file})
    if(NOT header MATCHES "${pattern}[^{]*{([^}]*)}")
        message(FATAL_ERROR "${HEADER} has no ${pattern}")
    endif()
    string(REGEX REPLACE "//[^\n]*" "" body "${CMAKE_MATCH_1}")
    string(REGEX REPLACE "[ \t\n]" "" body "${body}")
    string(REPLACE "," ";" members "${body}")
    set(lines "")
    foreach(member ${members})
        if(NOT member MATCHES "^${prefix}([a-z_]+)=([0-9]+)$")
            message(FATAL_ERROR "${HEADER}: ${pattern} has ${member}, not NAME = NUMBER")
        endif()
        set(value ${CMAKE_MATCH_2})
        string(REGEX MATCHALL "[a-z]+" words "${CMAKE_MATCH_1}")
        list(POP_FRONT words name)
        foreach(word ${words})
            string(SUBSTRING ${word} 0 1 first)
            string(TOUPPER ${first} first)
            string(SUBSTRING ${word} 1 -1 rest)
            string(APPEND name ${first}${rest})
        endforeach()
        list(APPEND lines "        ${name}: ${value},")
    endforeach()
    if(NOT lines)
        message(FATAL_ERROR "${HEADER}: ${pattern} is empty")
    endif()
    list(JOIN lines "\n" lines)
    set(${out} "${lines}" PARENT_SCOPE)
endfunction()

js_members(${HEADER} "enum PageModifier" "page_" modifiers)
js_members(${HEADER} "enum class PageKeyEvent" "" events)
js_members(${PC_HEADER} "enum PcScreenKind" "pc_screen_" screens)
set(text "// The bits of a key's modifiers and what happened to it, as the program's
// page_keys.h has them, and the kinds of screen the program names, as
// platform/pc.h has them (written from them by the build).
\"use strict\";

var PcPageKeys = Object.freeze({
    modifier: Object.freeze({
${modifiers}
    }),
    event: Object.freeze({
${events}
    }),
    screen: Object.freeze({
${screens}
    }),
});
")
if(EXISTS ${OUT})
    file(READ ${OUT} old)
endif()
if(NOT old STREQUAL text)
    file(WRITE ${OUT} "${text}")
endif()
