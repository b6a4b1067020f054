# cmake -DBUILD_DIR=DIR -P uninstall.cmake (the target uninstall): removes
# what the last `cmake --install` from the build folder DIR put in place,
# wherever that was (a prefix, or a DESTDIR staging folder and the prefix
# inside it), as its install_manifest.txt lists it, and then the project's
# own folders there when they are left empty. It says where, and removes
# nothing when a listed file lies outside the prefix the install went to: a
# manifest that does not belong to that install.
set(manifest ${BUILD_DIR}/install_manifest.txt)
set(root_file ${BUILD_DIR}/install_root.txt)
if(NOT EXISTS ${manifest} OR NOT EXISTS ${root_file})
    message(FATAL_ERROR "Nothing to uninstall: no install from ${BUILD_DIR} is recorded there.")
endif()
file(STRINGS ${root_file} where)
list(LENGTH where lines)
if(lines EQUAL 1)
    set(destdir "")
    list(GET where 0 prefix)
elseif(lines EQUAL 2)
    list(GET where 0 destdir)
    list(GET where 1 prefix)
else()
    message(FATAL_ERROR "${root_file} does not say where the last install went; nothing was removed.")
endif()
string(REGEX REPLACE "/+$" "" destdir "${destdir}")
set(root "${destdir}${prefix}")

file(STRINGS ${manifest} files)
foreach(file IN LISTS files)
    cmake_path(IS_PREFIX prefix "${file}" NORMALIZE inside)
    if(NOT inside)
        message(FATAL_ERROR "${manifest} lists ${file}, outside ${prefix} where the last install went; "
                            "nothing was removed.")
    endif()
endforeach()

message(STATUS "Uninstalling from ${root}")
foreach(file IN LISTS files)
    set(path "${destdir}${file}")
    if(EXISTS "${path}" OR IS_SYMLINK "${path}")
        message(STATUS "Removing ${path}")
        file(REMOVE "${path}")
    endif()
endforeach()
# The folders only this project puts files in, innermost first.
foreach(folder share/games/pcgames/dos share/games/pcgames share/doc/pcgames)
    file(GLOB left "${root}/${folder}/*")
    if(IS_DIRECTORY "${root}/${folder}" AND NOT left)
        file(REMOVE_RECURSE "${root}/${folder}")
    endif()
endforeach()
file(REMOVE ${manifest} ${root_file})
