/*
 * Time here depends on how often the program reads the clock or polls in vain, which makes a run
 * repeatable. A key read checks the limit, calls the hook and only then looks at the queue, so the
 * hook can still queue the key it hands out. fresh_pc must come before run_as_program, which
 * leaves the machine as it is.
 */
#include "tests/support/test_host.h"

namespace test_support {

double TestHost::elapsed_ticks()
{
    now += tick_read_cost;
    if (on_clock) {
        on_clock();
    }
    return now;
}

int TestHost::next_key()
{
    if (++key_reads > max_key_reads) {
        emu::stop_program(key_limit_stop);
    }
    if (before_key) {
        before_key();
    }
    // Queued gaps count as entries, so the stop waits until they are used up.
    if (keys.empty() && out_of_keys_stop) {
        emu::stop_program(*out_of_keys_stop);
    }
    if (keys.empty() || keys.front() == no_key) {
        if (!keys.empty()) {
            keys.pop_front();
        }
        now += idle_poll_cost;
        return -1;
    }
    int k = keys.front();
    keys.pop_front();
    return k;
}

void TestHost::type(const std::string& text)
{
    for (char c : text) {
        // Where char is signed, a plain 0xFF would become -1, the same as no_key.
        keys.push_back(static_cast<unsigned char>(c));
    }
}

void TestHost::extended(int scan_code)
{
    keys.push_back(0);
    keys.push_back(scan_code);
}

void TestHost::idle(int reads)
{
    keys.insert(keys.end(), static_cast<size_t>(reads), no_key);
}

std::vector<double> TestHost::notes() const
{
    std::vector<double> heard;
    for (const auto& [when, hz] : tones) {
        if (hz > 0) {
            heard.push_back(hz);
        }
    }
    return heard;
}

void fresh_pc(emu::Host& host, const ProgramSettings* program, int16_t adapter, uint32_t start_ticks)
{
    emu::machine().reset(start_ticks);
    emu::machine().set_host(&host);
    toolkit = ToolkitState{};
    toolkit.program = program;
    toolkit.adapter = adapter;
    pc_in = PcRegisters{};
}

emu::RunResult run_as_program(const std::function<void()>& body)
{
    static const std::function<void()>* current;
    current = &body;
    return emu::run_program([] { (*current)(); });
}

}  // namespace test_support
