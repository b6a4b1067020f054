# The front-end core's sources, one list for the host build and the game
# pages: plain C++ without SDL or a browser API (core.h says what each
# piece does).
set(frontend_core_sources
    ${CMAKE_CURRENT_LIST_DIR}/gamepad.cpp
    ${CMAKE_CURRENT_LIST_DIR}/idle_policy.cpp
    ${CMAKE_CURRENT_LIST_DIR}/key_repeat.cpp
    ${CMAKE_CURRENT_LIST_DIR}/paced_host.cpp
    ${CMAKE_CURRENT_LIST_DIR}/pc_keyboard.cpp
    ${CMAKE_CURRENT_LIST_DIR}/pointer_input.cpp
    ${CMAKE_CURRENT_LIST_DIR}/program_clock.cpp
    ${CMAKE_CURRENT_LIST_DIR}/session.cpp
    ${CMAKE_CURRENT_LIST_DIR}/text_screen.cpp
    ${CMAKE_CURRENT_LIST_DIR}/tick_clock.cpp
    ${CMAKE_CURRENT_LIST_DIR}/type_ahead.cpp)
