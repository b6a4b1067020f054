// Every call the toolkit and the games make through the platform seam
// (pc_int10, pc_int21, pc_int33, the ports, video stores and tick reads) is passed on
// to a listener first. The binary is linked with --wrap for each seam
// function (see SEAM_WRAP_OPTIONS in CMakeLists.txt), so the emulator itself
// is not touched.
#pragma once

namespace fuzz {

class SeamListener {
public:
    virtual ~SeamListener() = default;
    virtual void seam_called() = 0;
};

// null: no one listens.
void set_seam_listener(SeamListener* listener);

}  // namespace fuzz
