# KGAME.COM, the timed IQ-4 game of kelda: included by the DOS project when
# it builds its test programs, and put beside them.
com_program(kgame ${DOS_TEST_DIR} ${reversi_sources} ${ROOT}/tests/reversi/plain_search.cpp
            ${CMAKE_CURRENT_LIST_DIR}/kelda_game_bench.cpp)
