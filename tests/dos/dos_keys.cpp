// dos_keys SCRIPT OUTPUT [ANSWER]
//
// Turns a key script of the headless runner into the bytes that a DOS
// program reads from a redirected standard input: the code of every key
// event, in order (an extended key is already a 0 and its scan code). The
// characters of ANSWER, the reply to the graphics question, come first, so
// that one walk serves every adapter. wait, snap and end mean nothing to a
// redirected file (it hands out every key at once) and are left out.
#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "frontend/headless/script.h"

namespace {

std::vector<uint8_t> key_bytes(const std::string& answer, const headless::ParsedScript& script)
{
    std::vector<uint8_t> bytes(answer.begin(), answer.end());
    for (const headless::ScriptEvent& event : headless::one_event_per_code(script)) {
        if (event.kind == headless::EventKind::key) {
            bytes.push_back(event.code);
        }
    }
    return bytes;
}

}  // namespace

int main(int argc, char** argv)
{
    if (argc < 3 || argc > 4) {
        std::fprintf(stderr, "usage: dos_keys SCRIPT OUTPUT [ANSWER]\n");
        return 2;
    }
    std::string text;
    if (!headless::read_script_file(argv[1], text)) {
        std::fprintf(stderr, "dos_keys: cannot read %s\n", argv[1]);
        return 2;
    }
    const headless::ParsedScript script = headless::parse_script(text);
    if (!script.ok()) {
        std::fprintf(stderr, "%s:%d: %s\n", argv[1], script.error_line, script.error.c_str());
        return 2;
    }
    const std::vector<uint8_t> bytes = key_bytes(argc == 4 ? argv[3] : "", script);
    std::ofstream out(argv[2], std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    out.close();
    if (!out) {
        std::fprintf(stderr, "dos_keys: cannot write %s\n", argv[2]);
        return 2;
    }
    return 0;
}
