# kelda's game sources, one list for the host and the DOS builds; entry.cpp
# beside them holds program_main.
set(reversi_sources game.cpp board.cpp moves.cpp computer.cpp display.cpp play.cpp title.cpp texts.cpp program.cpp)
list(TRANSFORM reversi_sources PREPEND ${CMAKE_CURRENT_LIST_DIR}/)
