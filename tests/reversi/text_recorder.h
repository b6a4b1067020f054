// Records what the game writes through the toolkit's text output instead of
// showing it, so that a long search trace can be compared as a whole.
//
// The test binary is linked with the linker's --wrap for the text
// routines: every call from the game's code (and the tests') reaches the
// wrappers here, which pass it on to the toolkit unless a recording is
// running.
#pragma once

#include <string>

namespace kelda_test {

class TextRecording {
public:
    TextRecording();
    ~TextRecording();
    TextRecording(const TextRecording&) = delete;
    TextRecording& operator=(const TextRecording&) = delete;

    // Characters as written; a cursor move shows as "@column,row;" and a
    // colour change as "%colour;".
    const std::string& text() const { return text_; }

private:
    std::string text_;
};

}  // namespace kelda_test
