// The page writes no files. The headless runner, which replays the page's
// records, can write snapshots and a sound log; the page asks it for
// neither (no sound log, and a key script's `snap` lines pass without
// effect), and these stand in for the file writing it would link.
#include "frontend/headless/output_file.h"
#include "frontend/headless/snapshot.h"

namespace headless {

std::string write_snapshot(const emu::Machine& machine, const std::string& dir, const std::string& name)
{
    (void)machine;
    (void)dir;
    (void)name;
    return "";
}

}  // namespace headless

namespace files {

bool OutputFile::write(const void* data, size_t size)
{
    (void)data;
    (void)size;
    return false;
}

}  // namespace files
