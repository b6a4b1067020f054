// The fuzz target without libFuzzer: replays key streams and generates more
// from them, deterministically, so that the same command always runs the
// same streams. This is the short form the test suite runs; libFuzzer runs
// the same target for as long as one likes (docs/testing.md).
//
//   fuzz_PROGRAM [--generate N] [--seed S] [--start-ticks T] PATH...
//   fuzz_PROGRAM --write-corpus DIR PATH...   the streams as libFuzzer inputs, and a dictionary
//   fuzz_PROGRAM --print FILE                 an input as a key script
//
// A PATH is a file or a folder of files: key scripts (*.keys, the headless
// runner's format) or raw inputs (libFuzzer's crash files). Generated
// streams start with a piece of one of those and go on with keys the
// program acts on, held keys, waits and stray codes.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "tests/fuzz/key_stream.h"
#include "tests/fuzz/program_run.h"

namespace {

namespace fs = std::filesystem;

struct Input {
    std::string name;
    std::vector<uint8_t> bytes;
};

struct Options {
    std::vector<std::string> paths;
    uint64_t generate = 0;
    uint32_t seed = 1;
    uint32_t start_ticks = 0;
    std::string corpus_dir;
    std::string print_path;
};

// The files a run writes into the current folder are named after the
// program and the seed, so that runs side by side keep apart.
std::string file_prefix(const fuzz::ProgramUnderTest& program, uint32_t seed)
{
    return std::string(program.name) + "-seed" + std::to_string(seed);
}

bool read_bytes(const fs::path& path, std::vector<uint8_t>& bytes)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream content;
    content << in.rdbuf();
    const std::string text = content.str();
    bytes.assign(text.begin(), text.end());
    return static_cast<bool>(in);
}

// A key script becomes the bytes of its key stream; anything else is
// already one.
bool load_input(const fs::path& path, Input& input)
{
    input.name = path.string();
    if (!read_bytes(path, input.bytes)) {
        std::fprintf(stderr, "cannot read %s\n", input.name.c_str());
        return false;
    }
    if (path.extension() != ".keys") {
        return true;
    }
    const pcfiles::ParsedScript script =
        pcfiles::parse_script(std::string(input.bytes.begin(), input.bytes.end()));
    if (!script.ok()) {
        std::fprintf(stderr, "%s:%d: %s\n", input.name.c_str(), script.error_line, script.error.c_str());
        return false;
    }
    input.bytes = fuzz::encode_key_stream(pcfiles::one_event_per_code(script));
    return true;
}

bool load_inputs(const std::vector<std::string>& paths, std::vector<Input>& inputs)
{
    for (const std::string& name : paths) {
        std::vector<fs::path> files;
        if (fs::is_directory(name)) {
            for (const auto& entry : fs::directory_iterator(name)) {
                if (entry.is_regular_file()) {
                    files.push_back(entry.path());
                }
            }
            std::sort(files.begin(), files.end());
        } else {
            files.push_back(name);
        }
        for (const fs::path& file : files) {
            Input input;
            if (!load_input(file, input)) {
                return false;
            }
            inputs.push_back(std::move(input));
        }
    }
    return true;
}

class StreamGenerator {
public:
    StreamGenerator(const fuzz::ProgramUnderTest& program, const std::vector<Input>& seeds, uint32_t seed)
        : program_(program), seeds_(seeds), random_(seed)
    {}

    std::vector<uint8_t> next()
    {
        std::vector<uint8_t> bytes;
        if (!seeds_.empty()) {
            const std::vector<uint8_t>& seed = seeds_[below(seeds_.size())].bytes;
            bytes.assign(seed.begin(), seed.begin() + static_cast<std::ptrdiff_t>(below(seed.size() + 1)));
        }
        const size_t pieces = 1 + below(80);
        for (size_t i = 0; i < pieces; ++i) {
            append_piece(bytes);
        }
        return bytes;
    }

private:
    size_t below(size_t n) { return n == 0 ? 0 : static_cast<size_t>(random_() % n); }

    void append_key(std::vector<uint8_t>& bytes)
    {
        const std::string& key = program_.keys[below(program_.keys.size())];
        bytes.insert(bytes.end(), key.begin(), key.end());
    }

    void append_piece(std::vector<uint8_t>& bytes)
    {
        const size_t kind = below(100);
        if (kind < 70) {
            append_key(bytes);
        } else if (kind < 75) {
            // A held key: the keyboard repeats it.
            const size_t repeats = 3 + below(22);
            const size_t start = bytes.size();
            append_key(bytes);
            const std::vector<uint8_t> key(bytes.begin() + static_cast<std::ptrdiff_t>(start), bytes.end());
            for (size_t r = 1; r < repeats; ++r) {
                bytes.insert(bytes.end(), key.begin(), key.end());
            }
        } else if (kind < 89) {
            bytes.push_back(static_cast<uint8_t>(0x80 + below(16)));  // 1..16 ticks
        } else if (kind < 90) {
            bytes.push_back(static_cast<uint8_t>(0xC0 + below(4)));  // 64..256 ticks
        } else {
            const uint8_t code = static_cast<uint8_t>(below(256));
            if (code >= 0x80) {
                bytes.push_back(0xFF);
            }
            bytes.push_back(code);
        }
    }

    const fuzz::ProgramUnderTest& program_;
    const std::vector<Input>& seeds_;
    std::mt19937 random_;
};

bool parse_options(int argc, char** argv, Options& options)
{
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        const bool takes_value = arg == "--generate" || arg == "--seed" || arg == "--start-ticks" ||
                                 arg == "--write-corpus" || arg == "--print";
        if (!takes_value) {
            if (arg.rfind("--", 0) == 0) {
                std::fprintf(stderr, "unknown option %s\n", arg.c_str());
                return false;
            }
            options.paths.push_back(arg);
            continue;
        }
        if (i + 1 >= argc) {
            std::fprintf(stderr, "%s needs a value\n", arg.c_str());
            return false;
        }
        const std::string value = argv[++i];
        const bool number = arg == "--generate" || arg == "--seed" || arg == "--start-ticks";
        if (number && (value.empty() || value.find_first_not_of("0123456789") != std::string::npos ||
                       value.size() > 9)) {
            std::fprintf(stderr, "%s needs a number below 10^9\n", arg.c_str());
            return false;
        }
        if (arg == "--generate") {
            options.generate = std::stoull(value);
        } else if (arg == "--seed") {
            options.seed = static_cast<uint32_t>(std::stoul(value));
        } else if (arg == "--start-ticks") {
            options.start_ticks = static_cast<uint32_t>(std::stoul(value));
        } else if (arg == "--write-corpus") {
            options.corpus_dir = value;
        } else {
            options.print_path = value;
        }
    }
    return true;
}

// libFuzzer's dictionary format: one quoted key sequence per line.
std::string dictionary(const fuzz::ProgramUnderTest& program)
{
    std::string text;
    for (const std::string& key : program.keys) {
        text += "\"";
        for (unsigned char c : key) {
            char escaped[8];
            const bool plain = c >= 0x20 && c < 0x7F && c != '"' && c != '\\';
            std::snprintf(escaped, sizeof escaped, plain ? "%c" : "\\x%02X", c);
            text += escaped;
        }
        text += "\"\n";
    }
    return text;
}

int write_corpus(const fuzz::ProgramUnderTest& program, const std::vector<Input>& inputs,
                 const std::string& dir)
{
    fs::create_directories(dir);
    for (const Input& input : inputs) {
        std::ofstream out(fs::path(dir) / fs::path(input.name).stem(), std::ios::binary);
        out.write(reinterpret_cast<const char*>(input.bytes.data()),
                  static_cast<std::streamsize>(input.bytes.size()));
    }
    std::ofstream(fs::path(dir).string() + ".dict") << dictionary(program);
    std::printf("%zu inputs in %s, dictionary %s.dict\n", inputs.size(), dir.c_str(), dir.c_str());
    return 0;
}

class Replay {
public:
    // Each stream is written to PREFIX-current.keys as a key script before
    // it runs, so that after a sanitizer report (which ends the process) it
    // can be run again; a finding is kept in PREFIX-finding-N.keys.
    Replay(const fuzz::ProgramUnderTest& program, uint32_t start_ticks, std::string prefix)
        : program_(program), prefix_(std::move(prefix))
    {
        options_.sprite_dir = fuzz::default_sprite_dir();
        options_.limits = program.limits;
        options_.start_ticks = start_ticks;
    }

    void run(const std::string& name, const std::vector<uint8_t>& bytes)
    {
        std::vector<pcfiles::ScriptEvent> events =
            fuzz::decode_key_stream(bytes.data(), bytes.size(), program_.stream_wait_ticks);
        script_ = fuzz::key_stream_script(events);
        std::ofstream(current_file()) << "# " << name << "\n" << script_;
        const fuzz::RunOutcome outcome = fuzz::run_key_stream(program_, std::move(events), options_);
        figures_.add(outcome.figures);
        if (!outcome.finding.empty()) {
            report(name, outcome.finding);
        }
    }

    int summary(double seconds) const
    {
        fs::remove(current_file());
        std::printf(
            "%s: %llu key streams, %llu key reads, %llu virtual ticks, longest stretch without a key "
            "read %llu ticks and %llu seam calls, %d findings, %.1f s\n",
            program_.name, ull(figures_.runs), ull(figures_.key_reads), ull(figures_.ticks),
            ull(figures_.longest_stretch_ticks), ull(figures_.longest_stretch_calls), findings_, seconds);
        return findings_ == 0 ? 0 : 1;
    }

private:
    std::string current_file() const { return prefix_ + "-current.keys"; }

    static unsigned long long ull(uint64_t v) { return static_cast<unsigned long long>(v); }

    void report(const std::string& name, const std::string& finding)
    {
        ++findings_;
        const std::string file = prefix_ + "-finding-" + std::to_string(findings_) + ".keys";
        std::ofstream(file) << "# " << finding << "\n" << script_;
        std::fprintf(stderr, "FINDING in %s: %s\n  key script written to %s\n", name.c_str(), finding.c_str(),
                     file.c_str());
    }

    const fuzz::ProgramUnderTest& program_;
    const std::string prefix_;
    fuzz::RunOptions options_;
    fuzz::RunFigures figures_;
    std::string script_;  // of the stream being run
    int findings_ = 0;
};

}  // namespace

int main(int argc, char** argv)
{
    const fuzz::ProgramUnderTest& program = fuzz::program_under_test();
    Options options;
    if (!parse_options(argc, argv, options)) {
        return 2;
    }
    if (!options.print_path.empty()) {
        std::vector<uint8_t> bytes;
        if (!read_bytes(options.print_path, bytes)) {
            std::fprintf(stderr, "cannot read %s\n", options.print_path.c_str());
            return 2;
        }
        std::fputs(fuzz::key_stream_script(
                       fuzz::decode_key_stream(bytes.data(), bytes.size(), program.stream_wait_ticks))
                       .c_str(),
                   stdout);
        return 0;
    }
    std::vector<Input> inputs;
    if (!load_inputs(options.paths, inputs)) {
        return 2;
    }
    if (!options.corpus_dir.empty()) {
        return write_corpus(program, inputs, options.corpus_dir);
    }
    const auto started = std::chrono::steady_clock::now();
    Replay replay(program, options.start_ticks, file_prefix(program, options.seed));
    for (const Input& input : inputs) {
        replay.run(input.name, input.bytes);
    }
    StreamGenerator generator(program, inputs, options.seed);
    for (uint64_t i = 0; i < options.generate; ++i) {
        replay.run("generated stream " + std::to_string(i + 1), generator.next());
    }
    const std::chrono::duration<double> seconds = std::chrono::steady_clock::now() - started;
    return replay.summary(seconds.count());
}
