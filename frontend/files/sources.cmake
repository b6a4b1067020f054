# The sources of what the front ends read and write, for the host build and
# the game pages.
#
# frontend_files_sources: plain C++ that every front end takes: the words
# of the command line and of messages, the command line's scanner, the key
# script's reader and its runner (the replay of a script or a recording),
# the program's virtual clock and the lines of a recording.
set(frontend_files_sources command_line.cpp record_lines.cpp script.cpp script_runner.cpp virtual_clock.cpp
    words.cpp)
# frontend_files_writing_sources: the files written on the host's disk
# (the safe writer, snapshots and PNG pictures), with POSIX and libpng.
set(frontend_files_writing_sources output_file.cpp snapshot.cpp)
# frontend_files_not_writing_sources: what stands in for them where no file
# is written (the page).
set(frontend_files_not_writing_sources no_files.cpp)
foreach(list frontend_files_sources frontend_files_writing_sources frontend_files_not_writing_sources)
    list(TRANSFORM ${list} PREPEND ${CMAKE_CURRENT_LIST_DIR}/)
endforeach()
