# The sources of what the front ends read and write, for the host build and
# the game pages.
#
# frontend_files_sources: plain C++ that every front end takes: the words
# of the command line and of messages, the command line's scanner, the key
# script's reader and its runner (the replay of a script or a recording),
# the program's virtual clock and the lines of a recording.
set(frontend_files_sources
    ${CMAKE_CURRENT_LIST_DIR}/command_line.cpp
    ${CMAKE_CURRENT_LIST_DIR}/record_lines.cpp
    ${CMAKE_CURRENT_LIST_DIR}/script.cpp
    ${CMAKE_CURRENT_LIST_DIR}/script_runner.cpp
    ${CMAKE_CURRENT_LIST_DIR}/virtual_clock.cpp
    ${CMAKE_CURRENT_LIST_DIR}/words.cpp)
# frontend_files_writing_sources: the files written on the host's disk
# (the safe writer, snapshots and PNG pictures), with POSIX and libpng.
set(frontend_files_writing_sources
    ${CMAKE_CURRENT_LIST_DIR}/output_file.cpp
    ${CMAKE_CURRENT_LIST_DIR}/snapshot.cpp)
# frontend_files_not_writing_sources: what stands in for them where no file
# is written (the page).
set(frontend_files_not_writing_sources
    ${CMAKE_CURRENT_LIST_DIR}/no_files.cpp)
