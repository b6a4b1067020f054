# The DOS benchmarks, included by the DOS project (platform/dos) when it
# builds its test programs, and put beside them:
#   KBENCH.COM  one IQ-4 move of kelda's search on a crowded 19 x 19 board
#   KGAME.COM   every move of an IQ-4 game of kelda, timed
com_program(kbench ${DOS_TEST_DIR} ${reversi_sources} ${CMAKE_CURRENT_LIST_DIR}/kelda_bench_position.cpp
            ${CMAKE_CURRENT_LIST_DIR}/kelda_bench_dos.cpp ${CMAKE_CURRENT_LIST_DIR}/dos_output.cpp)
com_program(kgame ${DOS_TEST_DIR} ${reversi_sources} ${ROOT}/tests/reversi/plain_search.cpp
            ${CMAKE_CURRENT_LIST_DIR}/kelda_bench_position.cpp ${CMAKE_CURRENT_LIST_DIR}/kelda_game_bench.cpp
            ${CMAKE_CURRENT_LIST_DIR}/dos_output.cpp)
