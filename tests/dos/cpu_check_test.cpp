// The processor check at the start of every DOS program, run on its real
// bytes by a small interpreter of the 8086 instructions it may use, as an
// 8086, an 80286 and an 80386 would run them: they differ only in which
// FLAGS bits 12-15 a program can change. DOSBox emulates no processor older
// than the 386, so the refusal is tested here; the DOSBox walks show the
// 386 path.
//
// The interpreter knows only 8086 instructions: a 386 instruction (an
// operand-size or address-size prefix, a two-byte opcode) or any other
// byte it does not know stops it, so a run that goes past the check before
// it ends shows where the 386 code starts.
#include <gtest/gtest.h>

#include <cctype>
#include <cstdint>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace {

enum class Cpu { i8086, i80286, i80386 };

// What the flags register holds after POPF of value: the 8086 keeps bits
// 12-15 set, the 80286 in real mode keeps them clear, the 80386 lets bits
// 12-14 change; bit 1 is always set.
uint16_t flags_after_popf(Cpu cpu, uint16_t value)
{
    const uint16_t kept = value & 0x0FD5;
    switch (cpu) {
    case Cpu::i8086: return kept | 0xF002;
    case Cpu::i80286: return kept | 0x0002;
    case Cpu::i80386: break;
    }
    return (value & 0x7FD5) | 0x0002;
}

struct StartRun {
    std::string printed;      // what INT 21h AH=09h wrote
    int exit_code = -1;       // INT 21h AH=4Ch's AL; -1 when the program did not end
    uint16_t stopped_at = 0;  // the offset of the first byte not interpreted
    uint8_t stopped_on = 0;   // that byte
    uint16_t flags = 0;       // the flags register then
    int steps = 0;
};

constexpr uint16_t zero_flag = 0x0040;
constexpr uint16_t interrupt_flag = 0x0200;
constexpr uint16_t start_flags = 0x0202;  // interrupts on, as DOS starts a program

StartRun run_start(const std::vector<uint8_t>& com, Cpu cpu)
{
    std::vector<uint8_t> memory(0x10000, 0);
    for (size_t i = 0; i < com.size() && 0x100 + i < memory.size(); ++i) {
        memory[0x100 + i] = com[i];
    }
    uint16_t reg[8] = {0, 0, 0, 0, 0xFFFE, 0, 0, 0};  // AX CX DX BX SP BP SI DI
    uint16_t flags = flags_after_popf(cpu, start_flags);
    uint16_t ip = 0x100;
    StartRun run;
    auto byte = [&]() { return memory[ip++]; };
    auto word = [&]() {
        const uint16_t low = byte();
        return static_cast<uint16_t>(low | byte() << 8);
    };
    auto push = [&](uint16_t value) {
        reg[4] = static_cast<uint16_t>(reg[4] - 2);
        memory[reg[4]] = static_cast<uint8_t>(value);
        memory[static_cast<uint16_t>(reg[4] + 1)] = static_cast<uint8_t>(value >> 8);
    };
    auto pop = [&]() {
        const uint16_t value =
            static_cast<uint16_t>(memory[reg[4]] | memory[static_cast<uint16_t>(reg[4] + 1)] << 8);
        reg[4] = static_cast<uint16_t>(reg[4] + 2);
        return value;
    };
    auto set_zero = [&](uint16_t result) {
        flags = static_cast<uint16_t>(result == 0 ? flags | zero_flag : flags & ~zero_flag);
    };
    for (;; ++run.steps) {
        run.flags = flags;
        if (run.steps == 1000) {
            return run;
        }
        const uint16_t at = ip;
        const uint8_t op = byte();
        if (op == 0x9C) {
            push(flags);
        } else if (op == 0xFA) {
            flags = static_cast<uint16_t>(flags & ~interrupt_flag);
        } else if (op == 0x9D) {
            flags = flags_after_popf(cpu, pop());
        } else if (op >= 0x50 && op <= 0x57) {
            push(reg[op - 0x50]);
        } else if (op >= 0x58 && op <= 0x5F) {
            reg[op - 0x58] = pop();
        } else if (op >= 0xB8 && op <= 0xBF) {
            reg[op - 0xB8] = word();
        } else if (op == 0xB4) {
            reg[0] = static_cast<uint16_t>((reg[0] & 0x00FF) | byte() << 8);
        } else if (op == 0x89 && (memory[ip] & 0xC0) == 0xC0) {
            const uint8_t modrm = byte();
            reg[modrm & 7] = reg[(modrm >> 3) & 7];
        } else if (op == 0x25) {
            reg[0] = reg[0] & word();
            set_zero(reg[0]);
        } else if (op == 0x0D) {
            reg[0] = reg[0] | word();
            set_zero(reg[0]);
        } else if (op == 0x3D) {
            set_zero(static_cast<uint16_t>(reg[0] - word()));
        } else if (op == 0xA9) {
            set_zero(reg[0] & word());
        } else if (op == 0x74 || op == 0x75 || op == 0xEB) {
            const auto offset = static_cast<int8_t>(byte());
            const bool zero = (flags & zero_flag) != 0;
            if (op == 0xEB || (op == 0x74) == zero) {
                ip = static_cast<uint16_t>(ip + offset);
            }
        } else if (op == 0xCD && memory[ip] == 0x21) {
            ++ip;
            const uint8_t ah = static_cast<uint8_t>(reg[0] >> 8);
            if (ah == 0x09) {
                for (uint16_t p = reg[2]; memory[p] != '$' && run.printed.size() < 200; ++p) {
                    run.printed += static_cast<char>(memory[p]);
                }
            } else if (ah == 0x4C) {
                run.exit_code = reg[0] & 0xFF;
                return run;
            } else {
                ip = at;
                run.stopped_at = at;
                run.stopped_on = op;
                return run;
            }
        } else {
            run.stopped_at = at;
            run.stopped_on = op;
            return run;
        }
    }
    return run;
}

std::vector<uint8_t> read_program(const std::string& name)
{
    std::ifstream in(std::string(DOS_DISK_DIR) + "/" + name, std::ios::binary);
    return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// The game's program on the disk, NAME.COM: its name in capitals.
std::string upper_name(const char* program)
{
    std::string name(program);
    for (char& c : name) {
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    }
    return name;
}

// Each game by its name.
class CpuCheck : public ::testing::TestWithParam<const char*> {
protected:
    static std::string com_name() { return upper_name(GetParam()) + ".COM"; }
};

TEST_P(CpuCheck, An8086OrAn80286GetsOneLineAndErrorlevelOne)
{
    const std::vector<uint8_t> com = read_program(com_name());
    ASSERT_FALSE(com.empty()) << com_name() << " is not built";
    for (const Cpu cpu : {Cpu::i8086, Cpu::i80286}) {
        const StartRun run = run_start(com, cpu);
        EXPECT_EQ(run.exit_code, 1) << "stopped on byte " << int(run.stopped_on) << " at " << run.stopped_at;
        EXPECT_EQ(run.printed, "This program needs an 80386 processor or later.\r\n");
    }
}

TEST_P(CpuCheck, An80386GoesOnToThe386CodeWithFlagsAsTheyWere)
{
    const std::vector<uint8_t> com = read_program(com_name());
    ASSERT_FALSE(com.empty()) << com_name() << " is not built";
    const StartRun run = run_start(com, Cpu::i80386);
    EXPECT_EQ(run.exit_code, -1);
    EXPECT_EQ(run.printed, "");
    // Past the check and CLI, the first 386 instruction sets ESP (66 BC),
    // with the flags as DOS gave them, less the interrupts.
    EXPECT_EQ(run.stopped_on, 0x66) << "at " << run.stopped_at;
    EXPECT_EQ(com[run.stopped_at - 0x100 + 1], 0xBC);
    EXPECT_EQ(run.flags, start_flags & ~interrupt_flag);
    EXPECT_LT(run.steps, 40);
}

INSTANTIATE_TEST_SUITE_P(Programs, CpuCheck, ::testing::Values(PCGAMES_GAME_NAMES),
                         [](const ::testing::TestParamInfo<const char*>& program) {
                             return upper_name(program.param);
                         });

}  // namespace
