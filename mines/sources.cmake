# skarn's game sources, one list for the host and the DOS builds; entry.cpp
# beside them holds program_main.
set(mines_sources game.cpp field.cpp display.cpp play.cpp title.cpp texts.cpp program.cpp)
list(TRANSFORM mines_sources PREPEND ${CMAKE_CURRENT_LIST_DIR}/)
