/*
 * Turns the argument list into pairs of name and value, checked against a table of options. scan
 * drives a Scanner: each next() takes one option with its value, and the handler judges that
 * value. The first fault, from either of them, ends the walk and comes back as text. has_option
 * makes the same walk with a handler that accepts everything.
 */
#include "frontend/files/command_line.h"

#include "frontend/files/words.h"

namespace cmdline {

Scanner::Scanner(int argc, char** argv, const Option* options, size_t count)
    : argc_(argc), argv_(argv), options_(options), count_(count), seen_(count, false)
{}

bool Scanner::fail(std::string message)
{
    error_ = std::move(message);
    // Jumping to the end makes a later next() return false with the same error still set.
    index_ = argc_;
    return false;
}

bool Scanner::next(size_t& option, std::string& value)
{
    while (index_ < argc_) {
        const std::string arg = argv_[index_++];
        if (options_ended_ || arg.size() < 2 || arg[0] != '-') {
            return fail("unexpected argument " + words::quoted(arg));
        }
        if (arg == "--") {
            options_ended_ = true;
            continue;
        }
        const bool is_long = arg[1] == '-';
        // --scale=4 splits at position 7 into --scale and 4. A short option is matched whole, so
        // -h=4 is unknown.
        const size_t equals = is_long ? arg.find('=') : std::string::npos;
        const std::string name = arg.substr(0, equals);
        // count_, one past the table, stands for not found.
        option = count_;
        for (size_t i = 0; i < count_; ++i) {
            const Option& o = options_[i];
            if (is_long ? name == o.name
                        : (arg.size() == 2 && o.short_name != '\0' && arg[1] == o.short_name)) {
                option = i;
                break;
            }
        }
        if (option == count_) {
            return fail("unknown option " + words::quoted(is_long ? name : arg));
        }
        const Option& found = options_[option];
        if (seen_[option]) {
            return fail(std::string(found.name) + " is given twice; give it once");
        }
        seen_[option] = true;
        if (found.needs == nullptr) {
            if (equals != std::string::npos) {
                return fail(std::string(found.name) + " takes no value");
            }
            value.clear();
            return true;
        }
        if (equals != std::string::npos) {
            value = arg.substr(equals + 1);
        } else if (index_ < argc_) {
            // The following argument is taken as the value even if it begins with a dash.
            value = argv_[index_++];
        } else {
            return fail(std::string(found.name) + " needs " + found.needs);
        }
        return true;
    }
    return false;
}

std::string scan(int argc, char** argv, const std::vector<Option>& options, const OptionHandler& handle)
{
    Scanner scanner(argc, argv, options.data(), options.size());
    size_t option = 0;
    std::string value;
    while (scanner.next(option, value)) {
        std::string problem = handle(options[option].name, value);
        if (!problem.empty()) {
            return problem;
        }
    }
    return scanner.error();
}

bool has_option(int argc, char** argv, const std::vector<Option>& options, const std::string& name)
{
    bool found = false;
    // A fault ends the scan and its message is dropped: an option read before it is found, one
    // after it is not.
    scan(argc, argv, options, [&](const std::string& option, const std::string&) {
        found = found || option == name;
        return std::string();
    });
    return found;
}

}  // namespace cmdline
