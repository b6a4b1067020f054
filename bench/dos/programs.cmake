# KGAME.COM, the timed IQ-4 game of kelda: included by the DOS project when
# it builds its test programs, and put beside them.
if(EXISTS ${ROOT}/reversi/entry.cpp)
    file(GLOB kgame_sources CONFIGURE_DEPENDS ${ROOT}/reversi/*.cpp)
    list(REMOVE_ITEM kgame_sources ${ROOT}/reversi/entry.cpp)
    com_program(kgame ${DOS_TEST_DIR} ${kgame_sources} ${ROOT}/tests/reversi/plain_search.cpp
                ${CMAKE_CURRENT_LIST_DIR}/kelda_game_bench.cpp)
endif()
