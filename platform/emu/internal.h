// Shared by the emulated PC's source files.
#pragma once

#include "platform/pc.h"

namespace emu {

// Ends the running program as DOS service 4Ch does: run_program returns
// with EndReason::program_ended and this code. Outside run_program the
// host process exits with the code.
[[noreturn]] void end_program(int code);

// The answer of a service before it sets its results: the registers it does
// not change keep their values, as on the real machine; carry clear.
PcAnswer unchanged_registers(const PcRegisters& in);

}  // namespace emu
