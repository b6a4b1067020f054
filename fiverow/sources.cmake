# lorim's game sources, one list for the host and the DOS builds; entry.cpp
# beside them holds program_main.
set(fiverow_sources
    ${CMAKE_CURRENT_LIST_DIR}/game.cpp
    ${CMAKE_CURRENT_LIST_DIR}/board.cpp
    ${CMAKE_CURRENT_LIST_DIR}/computer.cpp
    ${CMAKE_CURRENT_LIST_DIR}/display.cpp
    ${CMAKE_CURRENT_LIST_DIR}/play.cpp
    ${CMAKE_CURRENT_LIST_DIR}/title.cpp
    ${CMAKE_CURRENT_LIST_DIR}/texts.cpp
    ${CMAKE_CURRENT_LIST_DIR}/program.cpp)
