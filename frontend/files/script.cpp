/*
 * Parses script text into events, with the codes and snapshot names they refer to kept in tables
 * beside them, and reads the file that holds the text. parse_script cuts out each line, parse_line
 * looks up the parser of its command, and the parser appends to the script or returns what is
 * wrong. The script object also carries what later lines depend on: the clock, the start ticks and
 * the earliest time allowed next. parse_at hands its argument to the same parsers and stamps the
 * time on the event they append.
 */
#include "frontend/files/script.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include <algorithm>
#include <cstddef>

#include "frontend/files/words.h"
#include "platform/emu/machine.h"

namespace pcfiles {

namespace {

struct NamedKey {
    const char* name;
    uint8_t code;
    bool extended;  // handed out as 0, then code
};

// Plain keys give their ASCII code alone. For the extended ones the code is the scan code, which
// key_codes puts after a 0.
constexpr NamedKey plain_and_cursor_keys[] = {
    {"Enter", 13, false}, {"Esc", 27, false},   {"Space", 32, false}, {"Backspace", 8, false},
    {"Tab", 9, false},    {"Ctrl-C", 3, false}, {"Up", 72, true},     {"Down", 80, true},
    {"Left", 75, true},   {"Right", 77, true},  {"Home", 71, true},   {"End", 79, true},
    {"PgUp", 73, true},   {"PgDn", 81, true},
};

// The number after prefix in name, when it lies in first..last; else 0.
int numbered_key(const std::string& name, const std::string& prefix, int first, int last)
{
    // A name equal to the prefix is refused too, so that digits below has at least one character
    // and digits[0] exists.
    if (name.size() <= prefix.size() || name.compare(0, prefix.size(), prefix) != 0) {
        return 0;
    }
    const std::string digits = name.substr(prefix.size());
    // One spelling for each number: "F01" and "F0" are no key names. Two digits at most also keep
    // n below 100.
    if (digits.size() > 2 || digits[0] == '0') {
        return 0;
    }
    int n = 0;
    for (char c : digits) {
        if (c < '0' || c > '9') {
            return 0;
        }
        n = n * 10 + (c - '0');
    }
    // 0 can stand for "no match" because the callers pass a first of 1.
    return n >= first && n <= last ? n : 0;
}

// The words of text between blanks (spaces, tabs and the other white
// space of the C locale). Without the stream library, which the page would
// have to carry.
std::vector<std::string> split_words(const std::string& text)
{
    static const char blanks[] = " \t\n\v\f\r";
    std::vector<std::string> words;
    size_t start = text.find_first_not_of(blanks);
    while (start != std::string::npos) {
        const size_t end = text.find_first_of(blanks, start);
        // When the last word runs to the end of the text, end is npos and substr cuts the huge
        // length down to what is left.
        words.push_back(text.substr(start, end - start));
        start = end == std::string::npos ? end : text.find_first_not_of(blanks, end);
    }
    return words;
}

bool is_snapshot_name(const std::string& name)
{
    // Refusing a leading dot rules out "." and "..", and the characters allowed below include no
    // slash, so a name cannot lead into another folder.
    if (name.empty() || name[0] == '.' || name.size() > max_snapshot_name) {
        return false;
    }
    for (char c : name) {
        const bool ok = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
                        c == '_' || c == '-' || c == '.';
        if (!ok) {
            return false;
        }
    }
    return true;
}

// The keys event of a line whose codes were appended from first on.
void add_keys_event(ParsedScript& script, int line, size_t first)
{
    // To be called after the codes are appended, since the count is whatever lies past first. No
    // command yields more codes than it has characters, so the size limit on a script keeps both
    // numbers within 32 bits.
    ScriptEvent event;
    event.kind = EventKind::keys;
    event.line = line;
    event.first = static_cast<uint32_t>(first);
    event.count = static_cast<uint32_t>(script.codes.size() - first);
    script.events.push_back(event);
}

// Each command parser appends its events and returns what is wrong with its
// argument text, or an empty string.

std::string parse_type(const std::string& text, int line, ParsedScript& script)
{
    if (text.empty()) {
        return "type needs the text to type";
    }
    const size_t first = script.codes.size();
    for (char c : text) {
        const auto code = static_cast<unsigned char>(c);
        // The cast to unsigned char above makes bytes over 127 compare as large, not negative. An
        // accented letter in UTF-8 is refused at its first byte, for example 195. The tab is the
        // one control character let through.
        if ((code < 32 && code != '\t') || code >= 127) {
            return "type cannot type the character with code " + std::to_string(code) + "; use code";
        }
        script.codes.push_back(code);
    }
    add_keys_event(script, line, first);
    return "";
}

std::string parse_key(const std::string& text, int line, ParsedScript& script)
{
    const std::vector<std::string> names = split_words(text);
    if (names.empty()) {
        return "key needs at least one key name";
    }
    const size_t first = script.codes.size();
    for (const std::string& name : names) {
        const std::vector<uint8_t> codes = key_codes(name);
        // The codes of the names before the unknown one stay in script.codes. That does no harm,
        // as parse_script empties the codes on any error.
        if (codes.empty()) {
            return "unknown key name " + words::quoted(name);
        }
        script.codes.insert(script.codes.end(), codes.begin(), codes.end());
    }
    add_keys_event(script, line, first);
    return "";
}

std::string parse_code(const std::string& text, int line, ParsedScript& script)
{
    const std::vector<std::string> numbers = split_words(text);
    if (numbers.empty()) {
        return "code needs at least one number";
    }
    const size_t first = script.codes.size();
    for (const std::string& word : numbers) {
        uint64_t value = 0;
        // The limit of 255 makes the cast to a byte below lossless. "code 0 59" yields the same
        // two codes as "key F1".
        if (!words::parse_decimal(word, 255, value)) {
            return "code " + words::quoted(word) + " is not a number from 0 to 255";
        }
        script.codes.push_back(static_cast<uint8_t>(value));
    }
    add_keys_event(script, line, first);
    return "";
}

std::string parse_wait(const std::string& text, int line, ParsedScript& script)
{
    const std::vector<std::string> numbers = split_words(text);
    uint64_t value = 0;
    // The count is tested first, so numbers[0] is read only when there is exactly one word. The
    // limit is the largest value that ticks can hold.
    if (numbers.size() != 1 || !words::parse_decimal(numbers[0], UINT32_MAX, value)) {
        return "wait needs one number of ticks from 0 to 4294967295";
    }
    ScriptEvent event;
    event.kind = EventKind::wait;
    event.line = line;
    event.ticks = static_cast<uint32_t>(value);
    script.events.push_back(event);
    return "";
}

std::string parse_snap(const std::string& text, int line, ParsedScript& script)
{
    const std::vector<std::string> names = split_words(text);
    if (names.size() != 1 || !is_snapshot_name(names[0])) {
        return "snap needs one name of up to " + std::to_string(max_snapshot_name) +
               " letters, digits, '_', '-' and '.' (not starting with '.')";
    }
    ScriptEvent event;
    event.kind = EventKind::snap;
    event.line = line;
    // The index has to be taken before the name is pushed. A name used twice gets two entries,
    // each with its own event.
    event.name = static_cast<uint32_t>(script.snap_names.size());
    script.snap_names.push_back(names[0]);
    script.events.push_back(event);
    return "";
}

std::string parse_end(const std::string& text, int line, ParsedScript& script)
{
    if (!split_words(text).empty()) {
        return "end takes nothing after it";
    }
    ScriptEvent event;
    event.kind = EventKind::end;
    event.line = line;
    script.events.push_back(event);
    return "";
}

// The tick count the run starts from, as a recording notes it: only before
// every other command, so that it holds from the first key on.
std::string parse_start_ticks(const std::string& text, int line, ParsedScript& script)
{
    (void)line;
    // Neither start-ticks nor clock live appends an event, so an empty event list does not show
    // that they came before; their flags have to be tested as well.
    if (script.has_start_ticks || !script.events.empty() || script.live_clock) {
        return "start-ticks may stand only once, before every other command";
    }
    const std::vector<std::string> numbers = split_words(text);
    uint64_t value = 0;
    // The tick count runs over one day, so ticks_per_day itself is already out of range.
    if (numbers.size() != 1 || !words::parse_decimal(numbers[0], emu::ticks_per_day - 1, value)) {
        return "start-ticks needs one tick count from 0 to " + std::to_string(emu::ticks_per_day - 1);
    }
    script.has_start_ticks = true;
    script.start_ticks = static_cast<uint32_t>(value);
    return "";
}

// How the program's clock runs: `clock live` as in a window, which its
// recording's `at` lines need. Only once, before every command but
// start-ticks.
std::string parse_clock(const std::string& text, int line, ParsedScript& script)
{
    (void)line;
    // Comparing the whole list of words refuses "clock" alone and "clock live now" in one test.
    if (split_words(text) != std::vector<std::string>{"live"}) {
        return "clock needs the word live";
    }
    // has_start_ticks is left out of this test on purpose of order: a start-ticks line may precede
    // this one, but not follow it.
    if (script.live_clock || !script.events.empty()) {
        return "clock live may stand only once, before every command but start-ticks";
    }
    script.live_clock = true;
    return "";
}

// [left|right] X Y, or only X Y for a move.
std::string parse_pointer(const std::string& command, EventKind kind, const std::string& text, int line,
                          ParsedScript& script)
{
    std::vector<std::string> words = split_words(text);
    ScriptEvent event;
    event.kind = kind;
    event.line = line;
    // With "click right 10 20" the button word sets code to 1 and is removed, leaving the two
    // numbers. A move keeps such a word, and so fails the count of two below. Without a button
    // word the code stays 0, the left button.
    if (kind != EventKind::move && !words.empty() && (words[0] == "left" || words[0] == "right")) {
        event.code = words[0] == "right" ? 1 : 0;
        words.erase(words.begin());
    }
    uint64_t x = 0, y = 0;
    // The local variable words does not hide the namespace here: a name before :: is looked up
    // only among namespaces and types. The two limits also keep x and y within 16 bits.
    if (words.size() != 2 || !words::parse_decimal(words[0], max_pointer_x, x) ||
        !words::parse_decimal(words[1], max_pointer_y, y)) {
        return command + " needs " + (kind == EventKind::move ? "" : "an optional left or right, then ") +
               "a pixel X Y (X from 0 to " + std::to_string(max_pointer_x) + ", Y from 0 to " +
               std::to_string(max_pointer_y) + ")";
    }
    event.x = static_cast<uint16_t>(x);
    event.y = static_cast<uint16_t>(y);
    script.events.push_back(event);
    return "";
}

std::string parse_click(const std::string& text, int line, ParsedScript& script)
{
    return parse_pointer("click", EventKind::click, text, line, script);
}

std::string parse_press(const std::string& text, int line, ParsedScript& script)
{
    return parse_pointer("press", EventKind::press, text, line, script);
}

std::string parse_release(const std::string& text, int line, ParsedScript& script)
{
    return parse_pointer("release", EventKind::release, text, line, script);
}

std::string parse_move(const std::string& text, int line, ParsedScript& script)
{
    return parse_pointer("move", EventKind::move, text, line, script);
}

using CommandParser = std::string (*)(const std::string&, int, ParsedScript&);

// Every parser has the same signature, even where it has no use for the line number, so that one
// table can hold them all.
struct Command {
    const char* word;
    CommandParser parse;
};

bool is_blank(char c)
{
    return c == ' ' || c == '\t';
}

// A line split into its command word and the argument text, which starts
// after the one blank that ends the word, so that `type` keeps any further
// spaces. False for a blank line or a comment.
bool split_command(const std::string& line, std::string& word, std::string& rest)
{
    size_t start = 0;
    while (start < line.size() && is_blank(line[start])) {
        ++start;
    }
    if (start == line.size() || line[start] == '#') {
        return false;
    }
    size_t word_end = start;
    while (word_end < line.size() && !is_blank(line[word_end])) {
        ++word_end;
    }
    word = line.substr(start, word_end - start);
    // Only one blank is dropped: "type", two spaces and "a" leaves " a" as the argument. If that
    // blank ends the line, word_end + 1 equals the size, for which substr returns an empty string
    // rather than throwing.
    rest = word_end < line.size() ? line.substr(word_end + 1) : "";
    return true;
}

// The largest time an `at` line may name: far beyond any run's clock
// limit, and safe from overflow.
constexpr uint64_t max_at_units = uint64_t{1} << 52;

// Declared ahead because the table below names it, while its body needs the second table, which
// follows.
std::string parse_at(const std::string& text, int line, ParsedScript& script);

// The clock entry is for the untimed "clock live" only. parse_at handles "clock V" and "closed"
// itself, so a bare "closed" line is an unknown command.
constexpr Command commands[] = {
    {"type", parse_type},
    {"key", parse_key},
    {"code", parse_code},
    {"wait", parse_wait},
    {"snap", parse_snap},
    {"end", parse_end},
    {"start-ticks", parse_start_ticks},
    {"click", parse_click},
    {"press", parse_press},
    {"release", parse_release},
    {"move", parse_move},
    {"clock", parse_clock},
    {"at", parse_at},
};

// What an `at` line may give at its time: the first timed_key_commands a
// keyboard read's key, the others what the pointer did at a read.
constexpr Command timed_commands[] = {
    {"type", parse_type},   {"key", parse_key},         {"code", parse_code}, {"click", parse_click},
    {"press", parse_press}, {"release", parse_release}, {"move", parse_move},
};
// Must match the order of the table above: the entries from this index on count as pointer
// commands in parse_at. A new key command has to go in front of them and raise this number.
constexpr ptrdiff_t timed_key_commands = 3;

// at U WHAT: WHAT at the program's call at time U, which is later than
// the time of the `at` line before it (or, after `clock`, no earlier than
// where the clock jumped to); pointer lines in a row may share a time, the
// one keyboard read that gave them all.
std::string parse_at(const std::string& text, int line, ParsedScript& script)
{
    if (!script.live_clock) {
        return "at needs a clock live line before it";
    }
    std::string number;
    std::string what;
    uint64_t at = 0;
    // split_command serves a second time here, with the time as the command word. What follows
    // keeps its spaces, so "at 100 type" can still type leading blanks.
    if (!split_command(text, number, what) || !words::parse_decimal(number, max_at_units, at)) {
        return "at needs a time (clock units from 0 to " + std::to_string(max_at_units) + ") and what comes then";
    }
    std::string word;
    std::string rest;
    // The result can be ignored: with nothing after the time, or a '#' there, word stays empty,
    // matches no command and ends in the error further down.
    split_command(what, word, rest);
    const Command* timed = std::find_if(std::begin(timed_commands), std::end(timed_commands),
                                        [&](const Command& command) { return word == command.word; });
    // The test for the end has to come first, since the end pointer would also pass the comparison
    // of positions.
    const bool pointer = timed != std::end(timed_commands) && timed - timed_commands >= timed_key_commands;
    // After "at 100 move 5 5" timed_from is 101, so "at 100 press 5 5" passes here as 100 + 1 is
    // 101. "at 100 key Enter" does not, being no pointer line, and neither does a pointer line at
    // 100 after a key at 100.
    const bool same_read = pointer && script.after_timed_pointer && at + 1 == script.timed_from;
    if (at < script.timed_from && !same_read) {
        return "at " + number + " is earlier than the time of the at line before it";
    }
    ScriptEvent event;
    event.line = line;
    event.timed = true;
    event.at = at;
    // Cannot overflow, as at is no larger than max_at_units.
    script.timed_from = at + 1;
    script.after_timed_pointer = pointer;
    if (word == "clock") {
        uint64_t to = 0;
        const std::vector<std::string> numbers = split_words(rest);
        if (numbers.size() != 1 || !words::parse_decimal(numbers[0], max_at_units, to) || to <= at) {
            return "at U clock V needs a time V later than U";
        }
        event.kind = EventKind::clock;
        event.to = to;
        // Replaces the at + 1 set above, without adding one: after "at 100 clock 500" the next
        // line may name 500 itself, but not 499.
        script.timed_from = to;
        script.events.push_back(event);
        return "";
    }
    // If anything follows closed, the line falls through to the error below, since closed is not
    // in timed_commands.
    if (word == "closed" && split_words(rest).empty()) {
        event.kind = EventKind::closed;
        script.events.push_back(event);
        return "";
    }
    if (timed == std::end(timed_commands)) {
        return "at " + number +
               " needs type, key, code, click, press, release, move, clock or closed after it";
    }
    // The local event is dropped from here on, as the parser builds its own. Each parser in
    // timed_commands appends exactly one event when it succeeds, so back() is the one to stamp. A
    // parser that appended none or several would break this.
    const std::string error = timed->parse(rest, line, script);
    if (error.empty()) {
        script.events.back().timed = true;
        script.events.back().at = at;
    }
    return error;
}

// One line without its line end; returns what is wrong or an empty string.
std::string parse_line(const std::string& line, int number, ParsedScript& script)
{
    std::string word;
    std::string rest;
    if (!split_command(line, word, rest)) {
        return "";
    }
    for (const Command& command : commands) {
        // The match is exact, so command words are case-sensitive like key names.
        if (word == command.word) {
            return command.parse(rest, number, script);
        }
    }
    return "unknown command " + words::quoted(word) +
           " (expected type, key, code, wait, snap, end, start-ticks, click, press, release, move, clock or "
           "at)";
}

}  // namespace

std::vector<uint8_t> key_codes(const std::string& name)
{
    for (const NamedKey& key : plain_and_cursor_keys) {
        if (name == key.name) {
            if (key.extended) {
                return {0, key.code};
            }
            return {key.code};
        }
    }
    // numbered_key returns 0 for a name that does not fit, which skips the branch. F1 gives scan
    // code 59 and F10 gives 68.
    if (int n = numbered_key(name, "F", 1, 10)) {
        return {0, static_cast<uint8_t>(58 + n)};
    }
    // Shift-F1 gives 84 and Shift-F10 gives 93, clear of the unshifted range.
    if (int n = numbered_key(name, "Shift-F", 1, 10)) {
        return {0, static_cast<uint8_t>(83 + n)};
    }
    // A digit of the keypad gives the plain character, so KP5 is the single code 53, the same as
    // typing 5. KP0 is not a name.
    if (int n = numbered_key(name, "KP", 1, 9)) {
        return {static_cast<uint8_t>('0' + n)};
    }
    return {};
}

ParsedScript parse_script(const std::string& text)
{
    ParsedScript script;
    if (text.size() > max_script_bytes) {
        const auto lines_before = std::count(text.begin(), text.begin() + max_script_bytes, '\n');
        script.error_line = static_cast<int>(lines_before) + 1;
        script.error = "the script goes on past " + std::to_string(max_script_bytes) +
                       " bytes, the most a script may hold";
        return script;
    }
    // Fewer lines than bytes: the count fits an int.
    int number = 0;
    size_t pos = 0;
    while (pos < text.size()) {
        size_t line_end = text.find('\n', pos);
        if (line_end == std::string::npos) {
            line_end = text.size();
        }
        std::string line = text.substr(pos, line_end - pos);
        // Takes off one CR at most. Without this, "type a" from such a file would be refused for
        // the code 13 at its end.
        if (!line.empty() && line.back() == '\r') {
            line.pop_back();  // a script saved with CR LF line ends
        }
        // Blank lines and comments count as well, so that error_line agrees with what an editor
        // shows.
        ++number;
        std::string error = parse_line(line, number, script);
        if (!error.empty()) {
            script.error_line = number;
            script.error = std::move(error);
            // The events of the good lines before the bad one go too, so that no part of a broken
            // script can be played.
            script.events.clear();
            script.codes.clear();
            script.snap_names.clear();
            script.has_start_ticks = false;
            script.start_ticks = 0;
            script.live_clock = false;
            return script;
        }
        // Steps over the line end. After a last line without one, pos is the size plus one, which
        // ends the loop as well; a line end at the very end starts no further line.
        pos = line_end + 1;
    }
    script.events.shrink_to_fit();
    script.codes.shrink_to_fit();
    return script;
}

std::vector<ScriptEvent> one_event_per_code(const ParsedScript& script)
{
    std::vector<ScriptEvent> events;
    for (const ScriptEvent& event : script.events) {
        // Events of other kinds are copied whole and keep their index into snap_names, so the
        // script is still needed to find a snapshot's name.
        if (event.kind != EventKind::keys) {
            events.push_back(event);
            continue;
        }
        for (uint32_t i = 0; i < event.count; ++i) {
            ScriptEvent key;
            key.line = event.line;
            key.code = script.codes[event.first + i];
            // The codes after the first have no time of their own: "at 100 type ab" becomes an a
            // timed at 100 and an untimed b with at left at 0.
            key.timed = event.timed && i == 0;
            key.at = key.timed ? event.at : 0;
            events.push_back(key);
        }
    }
    return events;
}

bool read_script_file(const std::string& path, std::string& text, std::string* why)
{
    const auto failed = [why](int error_number) {
        if (why != nullptr) {
            *why = std::strerror(error_number);
        }
        return false;
    };
    const int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        return failed(errno);
    }
    struct stat info {};
    // A folder can be opened for reading, so it has to be told apart here. Up to this point a
    // failure leaves the caller's text as it was; a read error later leaves in it what was read so
    // far.
    if (fstat(fd, &info) == 0 && S_ISDIR(info.st_mode)) {
        close(fd);
        return failed(EISDIR);
    }
    // One byte more than a script may hold tells that it is too long.
    text.clear();
    char chunk[64 * 1024];
    while (text.size() <= max_script_bytes) {
        // At least 1 while the loop runs, because text is no longer than the limit then. A read of
        // 0 bytes therefore means the end of the file, not an empty request.
        const size_t wanted = std::min(sizeof chunk, max_script_bytes + 1 - text.size());
        const ssize_t got = read(fd, chunk, wanted);
        if (got < 0 && errno == EINTR) {
            continue;
        }
        if (got < 0) {
            // Saved before close, which may change errno.
            const int error_number = errno;
            close(fd);
            return failed(error_number);
        }
        if (got == 0) {
            break;
        }
        text.append(chunk, static_cast<size_t>(got));
    }
    close(fd);
    return true;
}

std::string script_usage(const std::string& name)
{
    return "  " + name +
           " --script FILE [--snap-dir DIR] [--sound-log FILE]\n"
           "      [--start-ticks N] [--max-ticks N]\n"
           "The script's commands, key names and exit statuses: man " +
           name +
           ", and scripts.md\n"
           "in docs/ of the source or in share/doc/pcgames/ where it is installed.\n";
}

}  // namespace pcfiles
