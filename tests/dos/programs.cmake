# The DOS test programs, included by the DOS project (platform/dos):
#   DEMO.COM                            the stand-in program of the shell tests
#   HALTS.COM                           the backend's halts counted (halt_counts.cpp)
#   KELDAS.COM and the like             each game in the screen test build, NAME + S
#   OVERSIZED.COM                       with DOS_SIZE_TEST only: too large to link
if(DOS_SIZE_TEST)
    com_program(oversized ${DOS_TEST_DIR} ${CMAKE_CURRENT_LIST_DIR}/oversized.cpp)
endif()
if(NOT DOS_TEST_PROGRAMS)
    return()
endif()

# How often the backend lets a tick wait read and a waiting screen poll in
# each tick, between its halts.
com_program(halts ${DOS_TEST_DIR} ${CMAKE_CURRENT_LIST_DIR}/halt_counts.cpp ${ROOT}/bench/dos/dos_output.cpp)
target_link_options(halts.elf PRIVATE -Wl,--wrap=_Z18pc_read_tick_countv)

# The stand-in program, with a one-byte sprite file (short files leave the
# pictures blank).
com_program(demo ${DOS_TEST_DIR} ${ROOT}/tests/shell/demo_program.cpp)
file(WRITE ${DOS_TEST_DIR}/DEMO.SPR "0")

# The screen test build runs in DOSBox as the headless runner runs the
# program and writes its screens to files (screen_capture.cpp). Its BIOS
# text is drawn with the emulated PC's fonts, BIOS_FONTS (the host build's
# generated platform/emu/fonts.cpp).
if(BIOS_FONTS)
    foreach(program IN LISTS PCGAMES_GAMES)
        set(folder ${${program}_FOLDER})
        com_program(${program}s ${DOS_TEST_DIR} ${${folder}_sources} ${${folder}_entry}
                    ${CMAKE_CURRENT_LIST_DIR}/screen_capture.cpp ${BIOS_FONTS})
        target_link_options(${program}s.elf PRIVATE -Wl,--wrap=_Z8pc_int10v -Wl,--wrap=_Z8pc_int21Pv
                            -Wl,--wrap=_Z18pc_read_tick_countv)
    endforeach()
endif()
