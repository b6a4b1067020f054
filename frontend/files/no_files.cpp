// For a front end that writes no files (the page): the replay of key
// scripts and recordings can write snapshots and a sound log; such a front
// end asks for neither (no sound log, and a key script's `snap` lines pass
// without effect), and these stand in for the file writing it would link.
#include "frontend/files/output_file.h"
#include "frontend/files/snapshot.h"

namespace pcfiles {

std::string write_snapshot(const emu::Machine& machine, const std::string& dir, const std::string& name)
{
    (void)machine;
    (void)dir;
    (void)name;
    return "";
}

bool OutputFile::write(const void* data, size_t size)
{
    (void)data;
    (void)size;
    return false;
}

}  // namespace pcfiles
