// The libFuzzer entry of the three fuzz targets: the input bytes are a key
// stream (key_stream.h) for the program of the binary. A finding is printed
// with the stream as a key script, then the process aborts, so that
// libFuzzer keeps the input as a crash.
#include <cstdio>
#include <cstdlib>

#include "tests/fuzz/key_stream.h"
#include "tests/fuzz/program_run.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const fuzz::ProgramUnderTest& program = fuzz::program_under_test();
    std::vector<pcfiles::ScriptEvent> events = fuzz::decode_key_stream(data, size, program.stream_wait_ticks);
    const std::string script = fuzz::key_stream_script(events);
    fuzz::RunOptions options;
    options.sprite_dir = fuzz::default_sprite_dir();
    options.limits = program.limits;
    const fuzz::RunOutcome outcome = fuzz::run_key_stream(program, std::move(events), options);
    if (!outcome.finding.empty()) {
        std::fprintf(stderr, "%s: %s\nkey script of the stream:\n%s", program.name, outcome.finding.c_str(),
                     script.c_str());
        std::abort();
    }
    return 0;
}
