# Turns the staged files of the pages into the folder that is served:
#
#   cmake -DSTAGE=DIR -DOUT=DIR [-DLIST=FILE] -P site.cmake
#
# STAGE holds templates (NAME.in, giving NAME) and the files they name (the
# programs, scripts, style, sprite files, pictures). A template names a file
# as {{FILE}}, a file its page needs, or {{link:FILE}}, a file it only points
# others to (the preview of a shared link). Every named file that is not a
# template is served under a name that carries its content's hash,
# NAME.HASH.EXT, so that a browser never mixes the files of two builds; the
# pages, their app manifests and the service worker keep their names.
#
# Each page's group is the page and every file it needs, followed through the
# templates it names (a game page names its manifest, which names the
# icons, and the index page). sw.js is made from sw.js.in with the groups,
# each file with its SHA-256, and the build's version, the hash of them all.
#
# LIST keeps the names written last time: those this build no longer makes are
# removed from OUT, and nothing else there is touched.
cmake_minimum_required(VERSION 3.25)
if(NOT STAGE OR NOT OUT)
    message(FATAL_ERROR "usage: cmake -DSTAGE=DIR -DOUT=DIR [-DLIST=FILE] -P site.cmake")
endif()

file(GLOB staged LIST_DIRECTORIES false RELATIVE ${STAGE} ${STAGE}/*)
list(SORT staged)
if(NOT "sw.js.in" IN_LIST staged)
    message(FATAL_ERROR "site: ${STAGE} has no sw.js.in")
endif()
set(templates "")
foreach(name ${staged})
    if(name MATCHES "^(.+)\\.in$" AND NOT name STREQUAL "sw.js.in")
        list(APPEND templates ${CMAKE_MATCH_1})
    endif()
endforeach()

# The name a file is served under; a file that is neither a template nor
# staged stops the build.
set(served_files "")
function(served_name name from out)
    if(name IN_LIST templates)
        set(${out} ${name} PARENT_SCOPE)
        return()
    endif()
    if(NOT EXISTS ${STAGE}/${name} OR IS_DIRECTORY ${STAGE}/${name})
        message(FATAL_ERROR "site: ${from} names ${name}, which the build did not make")
    endif()
    file(SHA256 ${STAGE}/${name} sha)
    string(SUBSTRING ${sha} 0 10 short)
    if(name MATCHES "^(.+)(\\.[^.]+)$")
        set(served ${CMAKE_MATCH_1}.${short}${CMAKE_MATCH_2})
    else()
        set(served ${name}.${short})
    endif()
    set(sha_${served} ${sha} PARENT_SCOPE)
    set(${out} ${served} PARENT_SCOPE)
    list(APPEND served_files ${served})
    set(served_files ${served_files} PARENT_SCOPE)
    file(COPY_FILE ${STAGE}/${name} ${OUT}/${served} ONLY_IF_DIFFERENT)
endfunction()

# Writes text to OUT/name unless the file holds it already.
function(write_if_changed name text)
    if(EXISTS ${OUT}/${name})
        file(READ ${OUT}/${name} old)
        if(old STREQUAL text)
            return()
        endif()
    endif()
    file(WRITE ${OUT}/${name} "${text}")
endfunction()

file(MAKE_DIRECTORY ${OUT})
foreach(template ${templates})
    file(READ ${STAGE}/${template}.in text)
    string(REGEX MATCHALL "{{[^}]*}}" references "${text}")
    list(REMOVE_DUPLICATES references)
    set(needs_${template} "")
    foreach(reference ${references})
        string(REGEX REPLACE "^{{(link:)?(.*)}}$" "\\2" name "${reference}")
        served_name(${name} ${template}.in served)
        if(NOT reference MATCHES "^{{link:")
            list(APPEND needs_${template} ${served})
        endif()
        string(REPLACE "${reference}" "${served}" text "${text}")
    endforeach()
    write_if_changed(${template} "${text}")
    string(SHA256 sha_${template} "${text}")
endforeach()

# The groups, as JSON: {"PAGE": [["FILE", "SHA-256"], ...], ...}, the page
# first.
set(groups "")
set(version_text "")
foreach(page ${templates})
    if(NOT page MATCHES "\\.html$")
        continue()
    endif()
    set(group ${page})
    set(todo ${needs_${page}})
    while(todo)
        list(POP_FRONT todo name)
        if(NOT name IN_LIST group)
            list(APPEND group ${name})
            if(name IN_LIST templates)
                list(APPEND todo ${needs_${name}})
            endif()
        endif()
    endwhile()
    set(entries "")
    foreach(name ${group})
        list(APPEND entries "[\"${name}\", \"${sha_${name}}\"]")
    endforeach()
    list(JOIN entries ", " entries)
    list(APPEND groups "\"${page}\": [${entries}]")
endforeach()
list(JOIN groups ",\n    " GROUPS)
set(written ${templates} ${served_files} sw.js)
list(REMOVE_DUPLICATES written)
list(SORT written)
foreach(name ${written})
    if(NOT name STREQUAL "sw.js")
        string(APPEND version_text "${name} ${sha_${name}}\n")
    endif()
endforeach()
string(SHA256 VERSION "${version_text}")
string(SUBSTRING ${VERSION} 0 16 VERSION)
file(READ ${STAGE}/sw.js.in text)
string(CONFIGURE "${text}" text @ONLY)
write_if_changed(sw.js "${text}")

if(LIST)
    if(EXISTS ${LIST})
        file(STRINGS ${LIST} before)
        foreach(name ${before})
            if(NOT name IN_LIST written)
                file(REMOVE ${OUT}/${name})
            endif()
        endforeach()
    endif()
    list(JOIN written "\n" names)
    file(WRITE ${LIST} "${names}\n")
endif()
