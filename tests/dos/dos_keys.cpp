// dos_keys [--screens] SCRIPT OUTPUT [ANSWER]
//
// Turns a key script of the headless runner into the bytes that a DOS
// program reads from a redirected standard input: the code of every key
// event, in order (an extended key is already a 0 and its scan code). The
// characters of ANSWER, the reply to the graphics question, come first, so
// that one walk serves every adapter. wait, snap and end mean nothing to a
// redirected file (it hands out every key at once) and are left out, as
// are a recording's jumps of the clock and where its window closed.
//
// With --screens the input is for the screen test build of the programs
// (tests/dos/screen_capture.cpp), which reads the events too: FF 01 for a
// snap, FF 02 LO HI for a wait of that many ticks, FF FF for the code FF.
// An end stops the walk there. A pointer line (click, press, release,
// move) cannot reach a program through its standard input and is refused.
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "frontend/files/script.h"

namespace {

std::vector<uint8_t> key_bytes(const std::string& answer, const pcfiles::ParsedScript& script, bool screens)
{
    std::vector<uint8_t> bytes(answer.begin(), answer.end());
    for (const pcfiles::ScriptEvent& event : pcfiles::one_event_per_code(script)) {
        switch (event.kind) {
        case pcfiles::EventKind::key:
            bytes.push_back(event.code);
            if (screens && event.code == 0xFF) {
                bytes.push_back(0xFF);
            }
            break;
        case pcfiles::EventKind::keys: break;  // spelt out as key events above
        case pcfiles::EventKind::snap:
            if (screens) {
                bytes.insert(bytes.end(), {0xFF, 0x01});
            }
            break;
        case pcfiles::EventKind::wait:
            if (screens) {
                if (event.ticks > 0xFFFF) {
                    std::fprintf(stderr, "line %d: a wait of more than 65535 ticks\n", event.line);
                    std::exit(2);
                }
                bytes.insert(bytes.end(), {0xFF, 0x02, static_cast<uint8_t>(event.ticks),
                                           static_cast<uint8_t>(event.ticks >> 8)});
            }
            break;
        case pcfiles::EventKind::end:
            if (screens) {
                return bytes;
            }
            break;
        case pcfiles::EventKind::clock:
        case pcfiles::EventKind::closed: break;
        case pcfiles::EventKind::move:
        case pcfiles::EventKind::press:
        case pcfiles::EventKind::release:
        case pcfiles::EventKind::click:
            std::fprintf(stderr, "line %d: the pointer cannot come from a redirected input\n", event.line);
            std::exit(2);
        }
    }
    return bytes;
}

}  // namespace

int main(int argc, char** argv)
{
    bool screens = argc > 1 && std::string(argv[1]) == "--screens";
    if (screens) {
        --argc;
        ++argv;
    }
    if (argc < 3 || argc > 4) {
        std::fprintf(stderr, "usage: dos_keys [--screens] SCRIPT OUTPUT [ANSWER]\n");
        return 2;
    }
    std::string text;
    if (!pcfiles::read_script_file(argv[1], text)) {
        std::fprintf(stderr, "dos_keys: cannot read %s\n", argv[1]);
        return 2;
    }
    const pcfiles::ParsedScript script = pcfiles::parse_script(text);
    if (!script.ok()) {
        std::fprintf(stderr, "%s:%d: %s\n", argv[1], script.error_line, script.error.c_str());
        return 2;
    }
    const std::vector<uint8_t> bytes = key_bytes(argc == 4 ? argv[3] : "", script, screens);
    std::ofstream out(argv[2], std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    out.close();
    if (!out) {
        std::fprintf(stderr, "dos_keys: cannot write %s\n", argv[2]);
        return 2;
    }
    return 0;
}
