// The command line as GNU programs take it, for every front end: long
// options given as --name VALUE or --name=VALUE, "--" ending the options,
// and each option at most once (a second one is refused, whatever its
// value, so that a typed line never means something other than it says).
// The programs take no operands: an argument that is not an option, and
// any after "--", is refused too.
#pragma once

#include <cstddef>
#include <functional>
#include <string>
#include <vector>

namespace cmdline {

struct Option {
    const char* name;        // "--scale"
    const char* needs;       // what the value must be ("a whole number from 1 to 16"); nullptr: no value
    char short_name = '\0';  // 'h' for -h, or none
};

// Walks argv[1..argc-1] against a table of options.
class Scanner {
public:
    Scanner(int argc, char** argv, const Option* options, size_t count);

    // The next option: true with its place in the table and its value (an
    // empty string for an option without one); false at the end, or at a
    // fault, with error() saying what is wrong.
    bool next(size_t& option, std::string& value);
    const std::string& error() const { return error_; }

private:
    bool fail(std::string message);

    int argc_;
    char** argv_;
    const Option* options_;
    size_t count_;
    int index_ = 1;
    bool options_ended_ = false;
    std::vector<bool> seen_;  // each option of the table met so far
    std::string error_;
};

// Reads the command line with the table, calling handle(name, value) for
// each option in turn; returns the first fault, the scanner's or one that
// handle returns (a message; empty for none), or an empty string.
using OptionHandler = std::function<std::string(const std::string& name, const std::string& value)>;
std::string scan(int argc, char** argv, const std::vector<Option>& options, const OptionHandler& handle);

// Whether the option called name is on the command line (before "--"), as
// the table reads it: a value that looks like it ("--record --script")
// is a value, not the option.
bool has_option(int argc, char** argv, const std::vector<Option>& options, const std::string& name);

}  // namespace cmdline
