# lorim's game sources, one list for the host and the DOS builds; entry.cpp
# beside them holds program_main.
set(fiverow_sources game.cpp board.cpp computer.cpp display.cpp play.cpp title.cpp texts.cpp program.cpp)
list(TRANSFORM fiverow_sources PREPEND ${CMAKE_CURRENT_LIST_DIR}/)
