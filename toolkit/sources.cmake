# The toolkit's sources, one list for the host and the DOS builds.
set(toolkit_sources state.cpp timer.cpp screen.cpp sprites.cpp keyboard.cpp pointer.cpp random.cpp shell.cpp title.cpp board_play.cpp)
list(TRANSFORM toolkit_sources PREPEND ${CMAKE_CURRENT_LIST_DIR}/)
