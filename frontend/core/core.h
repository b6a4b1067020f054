// The front-end core: what every front end of the emulated PC that shows a
// program to a person shares, in plain C++ (no SDL, no browser API), so
// that the window and the browser page behave alike and the tests can run
// it on a fake clock.
//
//   Clock          real time in ms and a sleep that input may cut short;
//                  each front end implements it (SDL events, the page).
//   TickClock      real time in BIOS ticks from a Clock, standing still
//                  while paused.
//   IdlePolicy     told of every tick read and keyboard poll, it says when
//                  the program waits for the next tick.
//   ProgramClock   the program's own time, moved only by its calls (and
//                  the idle policy's jumps): the same in a window, a page
//                  and the replay of their recordings.
//   PacedHost      an emu::Host built from them: the program's clock paced
//                  against real time (and its jumps when it fell behind),
//                  type-ahead buffer, sleeping polls, pause when away
//                  (set_focused, set_shown, set_in_front), speaker state; a
//                  front end derives from it and supplies service(),
//                  ms_until_service(), play_speaker() and pause_changed().
//   FramePacer     a frame at most once per display frame; ms_until().
//   TypeAheadBuffer, PcKey   the BIOS keyboard buffer and its keys.
//   pointer_input.h  PointerEvent (what the hand did, at a machine pixel),
//                  machine_pixel (a host point on the picture as a machine
//                  pixel), TouchButtons (fingers as the mouse's buttons),
//                  hand_to_driver; PacedHost::queue_pointer hands them to
//                  the mouse driver at the program's keyboard reads.
//   gamepad.h      a gamepad's buttons and directions as the keys they
//                  stand for; PadKeys holds them through a front end's key
//                  repeat (KeyHolder).
//   KeyRepeat      a held key repeated at the PC's rate, not the host's.
//   text_screen.h  the text cursor: when it shows, its cell drawn over the
//                  picture, and the screen's changed areas with it.
//   session.h      program_name, file_search_dirs / use_file_search_dirs,
//                  time_of_day_ticks, run_on_host (power-on to exit
//                  status), console_leftovers.
#pragma once

#include "frontend/core/clock.h"
#include "frontend/core/frame_pacer.h"
#include "frontend/core/gamepad.h"
#include "frontend/core/idle_policy.h"
#include "frontend/core/key_repeat.h"
#include "frontend/core/paced_host.h"
#include "frontend/core/pc_key.h"
#include "frontend/core/pointer_input.h"
#include "frontend/core/program_clock.h"
#include "frontend/core/session.h"
#include "frontend/core/text_screen.h"
#include "frontend/core/tick_clock.h"
#include "frontend/core/type_ahead.h"
