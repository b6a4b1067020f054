# The front-end core's sources, one list for the host build and the game
# pages: plain C++ without SDL or a browser API (core.h says what each
# piece does).
set(frontend_core_sources gamepad.cpp idle_policy.cpp key_repeat.cpp paced_host.cpp pc_keyboard.cpp
    pointer_input.cpp program_clock.cpp session.cpp text_screen.cpp tick_clock.cpp type_ahead.cpp)
list(TRANSFORM frontend_core_sources PREPEND ${CMAKE_CURRENT_LIST_DIR}/)
